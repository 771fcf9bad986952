/*
 * Applies the orders that steer the game clock and the setup of a game. IsValid judges the sender
 * and, for the change of start date, whether play has begun; Execute then works on the current
 * game state or, through it, on the in-game controller, and does nothing when that is absent. No
 * Execute here asks IsValid, so a test that must hold in every case belongs in Execute too. A ping
 * also drives the lag handling: on the server it compares game dates and may slow or pause the
 * game.
 */
#include "commands/controlcommands.h"

#include "commands/chatmessage.h"
#include "commands/commandshape.h"
#include "events/victoryconditions.h"
#include "history/historydatabase.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>
#include <utility>
#include <vector>

// --- Hourly tick ---

CHourlyTickCommand::CHourlyTickCommand() : CCommand(KEYWORD_DAILY_TICK, false, 0, 0) {}

CHourlyTickCommand::CHourlyTickCommand(std::vector<int32_t> values)
    : CCommand(KEYWORD_DAILY_TICK, false, 0, 0), m_Values(std::move(values))
{
}

int32_t CHourlyTickCommand::GetType() const { return KEYWORD_DAILY_TICK; }

bool CHourlyTickCommand::IsValid() const { return IsSentByClockOwner(*this); }

void CHourlyTickCommand::Execute()
{
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->HourlyTick(m_Values);
}

void CHourlyTickCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  if (!m_Values.empty())
    WriteIntegerList(writer, KEYWORD_VALUE, m_Values);
}

void CHourlyTickCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_VALUE)
  {
    // A second "value" replaces the first: the list is the issuer's, never two of them run together.
    m_Values.clear();
    ReadIntegerList(reader, m_Values);
  }
  else
    CCommand::ReadMember(reader, key);
}

// --- Client ping ---

CClientPingCommand::CClientPingCommand() : CCommand(KEYWORD_CLIENT_PING, false, 0, 0)
{
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    m_Date = state->GetCurrentDate();
}

CClientPingCommand::CClientPingCommand(const CTorDate& date, int32_t machineId)
    : CCommand(KEYWORD_CLIENT_PING, false, 0, 0), m_Date(date), m_MachineId(machineId)
{
}

int32_t CClientPingCommand::GetType() const { return KEYWORD_CLIENT_PING; }

bool CClientPingCommand::IsValid() const { return m_MachineId == GetSenderMachineId(); }

void CClientPingCommand::Execute()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  CPlayer& player = state->FindPlayerByMachine(m_MachineId);
  // The lookup returns a reference and cannot answer null, so the entry's own machine id is
  // tested: -1 ends here, before the ping date, the checksum or the lag is touched.
  if (player.GetMachineId() == -1)
    return;
  player.SetLastPing(m_Date);
  // Without the flag, the zeros the members start with would be compared as if they were a real
  // checksum.
  if (m_HasStateChecksum)
    state->CompareStateChecksum(m_MachineId, m_StateHours, m_StateTotal);
  HandleLag(*state, player);
}

void CClientPingCommand::SetStateChecksum(int32_t hours, uint64_t total)
{
  m_HasStateChecksum = true;
  m_StateHours = hours;
  m_StateTotal = total;
}

namespace
{
// Lags of more days than these slow the game down, or pause it.
constexpr int32_t LAG_SLOW_DOWN_DAYS = 5;
constexpr int32_t LAG_PAUSE_DAYS = 10;
// The raw hour count of the day numbers' origin: 5,000 years of 365 days.
constexpr int32_t DAY_NUMBER_ORIGIN_HOURS = 43800000;

// Counts whole days, so a lag is the number of day changes between two dates, not their hours over
// 24. Hour 43800023 is day 0 and hour 43800048 is day 2: 25 hours apart, yet a lag of 2.
int32_t DayNumber(const CTorDate& date) { return (date.GetHours() - DAY_NUMBER_ORIGIN_HOURS) / 24; }

// Whether the level acts today: its first lag only arms it, and it acts at most once a game day.
bool PassLatch(CGameState::SLagLatch& latch, int32_t day)
{
  // Worked out before the two stores, which would otherwise make it false each time. A first lag
  // on day 100 gives no and stores 100, a second on day 100 gives no, and one on day 101 gives
  // yes.
  const bool acts = latch.set && latch.day != day;
  latch.set = true;
  latch.day = day;
  return acts;
}

// The notice to every player's chat: the key's text naming the lagging player, from the clock owner.
void PostLagNotice(CCurrentGameState& state, CSession& session, const CPlayer& lagging, const char* key)
{
  LocalisedText text = GetText(TEXT_TAG, key);
  text.SetArgument("PLAYER", lagging.GetName() + " (@" + lagging.GetCountry().GetTag() + ")");
  const CPlayer& local = state.GetLocalPlayer();
  const CCountryTag& country = local.GetCountry();
  auto item = std::make_unique<CCountryChatMessage>(country.GetIndex(), CString(country.GetTag()),
                                                    text.ToString(GetDisplayGrammar()), local.GetName(),
                                                    std::vector<CString>(), true);
  session.PostCommand(
      std::make_unique<CChatMessageCommand>(std::move(item), &state.GetChatBuffer(), session.GetName()));
}
} // namespace

// Only the server goes past the first test, so one lag gives one request and one notice instead of
// one from each machine. The latches live in the game state and are not kept per player: two
// players lagging at the same level on one day cause at most one action.
void CClientPingCommand::HandleLag(CCurrentGameState& state, const CPlayer& lagging) const
{
  CInGameIdler* idler = state.GetInGameIdler();
  CSession* session = idler != nullptr ? idler->GetSession() : nullptr;
  if (session == nullptr || !session->IsServer())
    return;
  const int32_t localDay = DayNumber(state.GetCurrentDate());
  const int32_t lag = localDay - DayNumber(m_Date);
  // The larger bound is tested first, since a lag above 10 is also above 5. A lag of 5 does
  // nothing, 6 to 10 slow the game and 11 pauses it; a negative lag, from a sender that is ahead,
  // matches neither. When the pause latch refuses, the call ends there and does not fall back to a
  // slow-down.
  if (lag > LAG_PAUSE_DAYS)
  {
    if (!PassLatch(state.GetLagPauseLatch(), localDay))
      return;
    // Posted so that it pauses a running game and leaves a paused one paused: a toggle would resume it.
    idler->RequestPause(true);
    PostLagNotice(state, *session, lagging, "LAG_PAUSE");
  }
  else if (lag > LAG_SLOW_DOWN_DAYS)
  {
    if (!PassLatch(state.GetLagSlowDownLatch(), localDay))
      return;
    idler->RequestSlowDown();
    PostLagNotice(state, *session, lagging, "LAG_DECREASE_SPEED");
  }
}

void CClientPingCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_DATE, m_Date.GetHours());
  writer.WriteMember(KEYWORD_MACHINEID, m_MachineId);
  // The 64-bit total travels as two 32-bit words, low one first: 0x0000000100000002 becomes 2 and
  // 1.
  if (m_HasStateChecksum)
    WriteIntegerList(writer, KEYWORD_CHECKSUM,
                     {m_StateHours, static_cast<int32_t>(static_cast<uint32_t>(m_StateTotal)),
                      static_cast<int32_t>(static_cast<uint32_t>(m_StateTotal >> 32))});
}

void CClientPingCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DATE:
  {
    // From the calendar's first hour on: the host counts a lag in days from the date, which an hour count
    // below 0 would take past the range of its arithmetic.
    int32_t hours = m_Date.GetHours();
    if (reader.ReadInt(hours, 0, INT32_MAX))
      m_Date.SetHours(hours);
    break;
  }
  case KEYWORD_MACHINEID:
    reader.ReadInt(m_MachineId);
    break;
  case KEYWORD_CHECKSUM:
  {
    // The day and the two words; a list of another length carries no checksum.
    std::vector<int32_t> values;
    ReadIntegerList(reader, values);
    if (values.size() != 3)
      break;
    // Each word goes through uint32_t before it is widened. A low word of 0xFFFFFFFF arrives as
    // -1, and widening that directly would fill the upper half with ones and spoil the high word.
    SetStateChecksum(values[0], static_cast<uint32_t>(values[1]) | static_cast<uint64_t>(static_cast<uint32_t>(values[2])) << 32);
    break;
  }
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

// --- Pause ---

CPauseGame::CPauseGame() : CCommand(KEYWORD_PAUSEGAME, false, 0, 0) {}

CPauseGame::CPauseGame(const CString& playerName, bool value, bool option)
    : CCommand(KEYWORD_PAUSEGAME, false, 0, 0), m_Name(playerName), m_Value(value), m_Option(option)
{
}

int32_t CPauseGame::GetType() const { return KEYWORD_PAUSEGAME; }

bool CPauseGame::MayPause(const CGameState& state, int32_t machineId)
{
  return machineId == CSession::FIRST_MACHINE_ID || state.HasPlayerOfMachine(machineId);
}

bool CPauseGame::IsValid() const { return IsSentInOwnPlayersName(*this, m_Name); }

void CPauseGame::Execute()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  // Decided when the command runs, not when it is posted: of two pause-only commands sent while
  // the game was still running, the first pauses it and the second finds it paused and stops here.
  if (idler == nullptr || (m_Option && idler->IsPaused()))
    return;
  idler->TogglePause(m_Value, m_Name);
}

void CPauseGame::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_NAME, m_Name);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
  writer.WriteMember(KEYWORD_OPTION, m_Option);
}

void CPauseGame::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
    reader.ReadString(m_Name);
    break;
  case KEYWORD_VALUE:
    reader.ReadBool(m_Value);
    break;
  case KEYWORD_OPTION:
    reader.ReadBool(m_Option);
    break;
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

// --- Speed steps ---

template <int32_t type, int32_t step> bool TGameSpeedCommand<type, step>::IsValid() const
{
  return IsSentByClockOwner(*this);
}

template <int32_t type, int32_t step> void TGameSpeedCommand<type, step>::Execute()
{
  // The step counts from the speed at the moment of running, so two queued increases are two
  // steps, not two requests for the same speed.
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->SetSpeed(state->GetSpeed() + step);
}

// The bodies above are visible only in this file, so each pair of type and step used elsewhere has
// to be instantiated here; a new one without its line fails to link.
template class TGameSpeedCommand<KEYWORD_INCREASE_GAME_SPEED, 1>;
template class TGameSpeedCommand<KEYWORD_DECREASE_GAME_SPEED, -1>;

// --- Automatic save ---

CAutosave::CAutosave() : CCommand(KEYWORD_DOAUTOSAVE, false, 0, 0) {}

CAutosave::CAutosave(bool start) : CCommand(KEYWORD_DOAUTOSAVE, false, 0, 0), m_Start(start) {}

int32_t CAutosave::GetType() const { return KEYWORD_DOAUTOSAVE; }

bool CAutosave::IsValid() const { return IsSentByClockOwner(*this); }

void CAutosave::Execute()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr)
    idler->RequestAutosave(m_Start);
}

void CAutosave::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_START, m_Start);
}

void CAutosave::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_START)
    reader.ReadBool(m_Start);
  else
    CCommand::ReadMember(reader, key);
}

// --- History date ---

CSetHistoryDate::CSetHistoryDate() : CCommand(KEYWORD_SETHISTORICALDATE, false, 0, 0)
{
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    m_Date = state->GetCurrentDate();
}

CSetHistoryDate::CSetHistoryDate(const CTorDate& date) : CCommand(KEYWORD_SETHISTORICALDATE, false, 0, 0), m_Date(date)
{
}

int32_t CSetHistoryDate::GetType() const { return KEYWORD_SETHISTORICALDATE; }

bool CSetHistoryDate::IsValid() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return IsSentByHost(*this) && state != nullptr && !state->GetActiveFlag();
}

void CSetHistoryDate::Execute()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || state->GetActiveFlag())
    return;
  // Needs the old game date as its starting point, so it runs before SetCurrentDate: the other way
  // round both ends would be m_Date and no span would be left. The countries are refreshed
  // afterwards, with the history applied and the new date set.
  GetHistoryDatabase()->ExecuteHistory(state->GetCurrentDate(), m_Date);
  state->SetCurrentDate(m_Date);
  state->RefreshAllCountries();
  // The map's colours and objects follow on the graphical map's next drawing. The choice draws from the
  // synchronised generator; the host's choice commands settle it when the game starts.
  state->GetVictoryConditions().ClearFinished();
  state->GetVictoryConditions().ChooseConditions();
}

void CSetHistoryDate::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // Written as a date, while the ping stores an hour count under the same key; each ReadMember
  // takes its own form.
  writer.WriteMember(KEYWORD_DATE, m_Date);
}

void CSetHistoryDate::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_DATE)
    reader.ReadDate(m_Date);
  else
    CCommand::ReadMember(reader, key);
}


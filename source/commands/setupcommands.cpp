/*
 * Carries out the commands that set up a game and its players: who plays which country, automation
 * switches, bookmark, random seed, options, start and reset. IsValid judges mainly by the sender,
 * most often admitting the host alone, while Execute does not repeat that check and guards only
 * against a game state, controller or lobby that is absent. The changes go into the current game
 * state or to the controller, and the setup room, when there is one, is told afterwards.
 * WriteMembers and ReadMember must agree on their keywords, and keys they don't know go to
 * CCommand.
 */
#include "commands/setupcommands.h"
#include "ai/ai.h"

#include "commands/commandshape.h"
#include "commands/lobbyinterface.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "ingame/toridler.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/player.h"


namespace
{
// With no controller running, the machine counts as the session's first one, so callers get an id
// they can compare in either case.
int32_t LocalMachineId()
{
  const CTorIdler* controller = CTorIdler::GetCurrent();
  return controller != nullptr ? controller->GetLocalMachineId() : CSession::FIRST_MACHINE_ID;
}

// Before play runs a machine chooses for its own player, the host for any; once it runs, who plays what is the
// host's alone to change.
bool IsSentForMachine(const CCommand& command, int32_t machineId)
{
  // The host passes before the game state is looked at, so for it neither the machine id nor a
  // started game matters.
  if (IsSentByHost(command))
    return true;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Until play starts: a save loaded in the setup room carries its active flag, and its players still pick.
  return command.GetSenderMachineId() == machineId && (state == nullptr || !state->IsGameStarted());
}

// Another machine's player plays the country; players whose machine left hold nothing.
bool IsHeldByAnotherMachine(const CCountryTag& country, int32_t machineId)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return false;
  // Machine id -1 marks a player without a machine. If machine 2 plays the country, a request for
  // machine 3 finds it held, while one for machine 2 itself does not.
  for (const CPlayer& player : state->GetPlayers())
    if (player.GetMachineId() != -1 && player.GetMachineId() != machineId && player.GetCountry() == country)
      return true;
  return false;
}
} // namespace

// --- Country controller ---

CSetCountryControllerCommand::CSetCountryControllerCommand() : CCommand(KEYWORD_SET_CONTROLLER, false, 0, 0) {}

CSetCountryControllerCommand::CSetCountryControllerCommand(const CCountryTag& country, const CCountryTag& other,
                                                           int32_t machineId)
    : CCommand(KEYWORD_SET_CONTROLLER, false, 0, 0), m_MachineId(machineId), m_Country(country), m_Other(other)
{
}

int32_t CSetCountryControllerCommand::GetType() const { return KEYWORD_SET_CONTROLLER; }

// A client's choice passes when it is for its own machine, play has not started and no other
// machine's player has the country. The form without a country skips these tests and needs the
// host.
bool CSetCountryControllerCommand::IsValid() const
{
  // The host frees the country of a player whose machine left: no country for the machine, the other given up.
  if (!m_Country.IsValid())
    return m_Other.IsValid() && IsSentByHost(*this);
  // The host may seat two machines' players at one country; a client may not take one from another machine.
  return IsSentForMachine(*this, m_MachineId) &&
         (IsSentByHost(*this) || !IsHeldByAnotherMachine(m_Country, m_MachineId));
}

// The order matters: the player's old primary mark goes first, then the country given up is
// settled, and only then is the new one assigned. A command that names no new country ends after
// the second step.
void CSetCountryControllerCommand::Execute()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  CPlayer& player = state->FindPlayerByMachine(m_MachineId);
  // Cleared before the search for a primary player below; otherwise a player choosing the same
  // country again would find its own mark and not be set anew.
  if (player.IsFirst())
  {
    player.SetFirst(false);
    KLOG(LOG_GAME) << "Human " << player.GetName() << " unset as primary local" << std::endl;
  }
  if (m_Other.IsValid())
  {
    // The player's entry may still name the country it gives up, so its own machine is left out of
    // the count. If machines 1 and 2 share the country and 1 leaves, 2 still holds it and the AI
    // does not take over.
    bool held = false;
    for (const CPlayer& entry : state->GetPlayers())
      held = held || (entry.GetMachineId() != m_MachineId && entry.GetCountry() == m_Other);
    if (!held)
    {
      state->SetController(m_Other, 0);
      KLOG(LOG_AI) << "AI will control " << m_Other.GetTag() << std::endl;
    }
    state->UpdateAll(-1, __FILE__, __LINE__);
  }
  if (!m_Country.IsValid())
    return;
  // The lookup yields a reference even when no player has the machine, and id -1 tells that case.
  // Without this stop the country would be written into an entry that stands for nobody.
  if (player.GetMachineId() == -1)
  {
    KLOG(LOG_ERROR) << "Attempted to assign " << m_Country.GetTag() << " to nonextistant human " << m_MachineId
                    << std::endl;
    return;
  }
  // Only one player of a country is primary: the first to take it gets the mark, and a second one
  // seated there by the host goes without while the first keeps it.
  bool primary = false;
  for (const CPlayer& entry : state->GetPlayers())
    primary = primary || (entry.GetCountry() == m_Country && entry.IsFirst());
  if (!primary)
  {
    player.SetFirst(true);
    KLOG(LOG_GAME) << "Human " << player.GetName() << " set as primary local" << std::endl;
  }
  player.SetCountry(m_Country);
  // The controller value differs between machines for the same command: 1 where the chosen player
  // sits, 2 on the others. The value 0, used above, stands for the AI.
  if (m_MachineId == LocalMachineId())
  {
    KLOG(LOG_AI) << "Local player will control " << m_Country.GetTag() << std::endl;
    state->SetController(m_Country, 1);
  }
  else
  {
    KLOG(LOG_AI) << "Remote player will control " << m_Country.GetTag() << std::endl;
    state->SetController(m_Country, 2);
  }
  // Told last, so that the room sees the player with its new country and mark.
  if (CLobbyInterface* room = CLobbyInterface::Find())
    room->OnCountryControllerSet(player);
}

void CSetCountryControllerCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_MACHINEID, m_MachineId);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  // The country given up is left out when there is none, and the reading side then keeps its
  // default.
  if (m_Other.IsValid())
    WriteCountryMember(writer, KEYWORD_OTHER, m_Other);
}

void CSetCountryControllerCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_MACHINEID:
    reader.ReadInt(m_MachineId);
    break;
  case KEYWORD_COUNTRY:
    ReadCountryMember(reader, m_Country);
    break;
  case KEYWORD_OTHER:
    ReadCountryMember(reader, m_Other);
    break;
  default:
    CCommand::ReadMember(reader, key);
  }
}

// --- Players ---

CAddPlayer::CAddPlayer() : CCommand(KEYWORD_ADDPLAYER, false, 0, 0) {}

CAddPlayer::CAddPlayer(const CString& name, int32_t machineId, bool value)
    : CCommand(KEYWORD_ADDPLAYER, false, 0, 0), m_Name(name), m_MachineId(machineId), m_Value(value)
{
}

int32_t CAddPlayer::GetType() const { return KEYWORD_ADDPLAYER; }

bool CAddPlayer::IsValid() const
{
  // Adding needs a real machine, so -1 is refused with a true value. Removing is not held to that,
  // which lets the host remove a player whose id is -1.
  return !m_Name.IsEmpty() && !(m_Value && m_MachineId == -1) && IsSentForMachine(*this, m_MachineId);
}

void CAddPlayer::Execute()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  // This entry is built from the name and machine id alone; for a removal it serves to name the
  // player to the state and the room, and is not the state's own entry.
  const CPlayer player(m_Name, m_MachineId);
  CLobbyInterface* room = CLobbyInterface::Find();
  if (m_Value)
  {
    state->AddPlayer(player);
    if (room != nullptr)
      room->OnPlayerAdded(player);
  }
  else
  {
    state->RemovePlayer(player);
    if (room != nullptr)
      room->OnPlayerRemoved(player);
  }
}

void CAddPlayer::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_NAME, m_Name);
  writer.WriteMember(KEYWORD_MACHINEID, m_MachineId);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
}

void CAddPlayer::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
    reader.ReadString(m_Name);
    break;
  case KEYWORD_MACHINEID:
    reader.ReadInt(m_MachineId);
    break;
  case KEYWORD_VALUE:
    reader.ReadBool(m_Value);
    break;
  default:
    CCommand::ReadMember(reader, key);
  }
}

// --- Automation ---

CSetAutomationCommand::CSetAutomationCommand() : CCommand(KEYWORD_AI, false, 0, 0) {}

CSetAutomationCommand::CSetAutomationCommand(int32_t machineId, int32_t area, int32_t value)
    : CCommand(KEYWORD_AI, false, 0, 0), m_MachineId(machineId), m_Area(area), m_Value(value)
{
}

int32_t CSetAutomationCommand::GetType() const { return KEYWORD_AI; }

// Unlike the choice of a country, this does not depend on whether play has started: a machine may
// switch its own player's automation during the game, and the host anyone's. The area is bounded
// here because it is read as a plain integer and goes on to SetAutomation unchanged.
bool CSetAutomationCommand::IsValid() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && (IsSentByHost(*this) || GetSenderMachineId() == m_MachineId) &&
         state->HasPlayerOfMachine(m_MachineId) && m_Area >= 0 && m_Area < CPlayer::AUTOMATION_AREA_COUNT &&
         (m_Value == 0 || m_Value == 1);
}

void CSetAutomationCommand::Execute()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The player is looked for again before the lookup by machine, since it may have been removed
  // after the command was checked.
  if (state == nullptr || !state->HasPlayerOfMachine(m_MachineId))
    return;
  CPlayer& player = state->FindPlayerByMachine(m_MachineId);
  player.SetAutomation(m_Area, m_Value);
  // The setup room shows each player's own switches.
  if (CLobbyInterface* room = CLobbyInterface::Find())
    room->RefreshOptionTexts();
  // The player's ministers run on its own machine alone: there they follow the switch as it runs.
  if (!state->HasLocalPlayer() || &state->GetLocalPlayer() != &player || !player.GetCountry().IsValid())
    return;
  // The switch is already stored by now, so a country or AI that is absent only means there are no
  // running ministers to update.
  if (const CCountry* country = player.GetCountry().GetCountry())
    if (CTorAI* ai = country->GetAI())
      ai->UpdateMinisterAutomation();
}

void CSetAutomationCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_MACHINEID, m_MachineId);
  writer.WriteMember(KEYWORD_AREA, m_Area);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
}

void CSetAutomationCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_MACHINEID:
    reader.ReadInt(m_MachineId);
    break;
  case KEYWORD_AREA:
    reader.ReadInt(m_Area);
    break;
  case KEYWORD_VALUE:
    reader.ReadInt(m_Value);
    break;
  default:
    CCommand::ReadMember(reader, key);
  }
}

// --- Bookmarks ---

CSelectBookmark::CSelectBookmark() : CCommand(KEYWORD_SELECTBOOKMARK, false, 0, 0) {}

CSelectBookmark::CSelectBookmark(const CBookmark& bookmark)
    : CCommand(KEYWORD_SELECTBOOKMARK, false, 0, 0), m_Bookmark(bookmark)
{
}

int32_t CSelectBookmark::GetType() const { return KEYWORD_SELECTBOOKMARK; }

bool CSelectBookmark::IsValid() const { return IsSentByHost(*this); }

void CSelectBookmark::Execute()
{
  // The pointer leads to this command's own member, so it is good only for as long as the command
  // lives.
  if (CTorIdler* controller = CTorIdler::GetCurrent())
    controller->SelectBookmark(&m_Bookmark);
}

void CSelectBookmark::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_BOOKMARK, m_Bookmark);
}

void CSelectBookmark::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_BOOKMARK)
  {
    // A second block replaces the first rather than add its countries to them.
    m_Bookmark = CBookmark();
    reader.ReadObject(m_Bookmark);
  }
  else
    CCommand::ReadMember(reader, key);
}

CClearBookmark::CClearBookmark() : CCommand(KEYWORD_CLEARBOOKMARK, false, 0, 0) {}

int32_t CClearBookmark::GetType() const { return KEYWORD_CLEARBOOKMARK; }

bool CClearBookmark::IsValid() const { return IsSentByHost(*this); }

void CClearBookmark::Execute()
{
  if (CTorIdler* controller = CTorIdler::GetCurrent())
    controller->ClearBookmark();
}

// --- Random seed ---

CSetRandomSeed::CSetRandomSeed() : CCommand(KEYWORD_SETRANDOM, false, 0, 0) {}

CSetRandomSeed::CSetRandomSeed(int32_t seed, int32_t count)
    : CCommand(KEYWORD_SETRANDOM, false, 0, 0), m_Seed(seed), m_Count(count)
{
}

// This form alone marks the AI seed as present. The flag is needed because every integer, 0
// included, can be a seed, so no value could mean that none was given.
CSetRandomSeed::CSetRandomSeed(int32_t seed, int32_t count, int32_t aiSeed)
    : CCommand(KEYWORD_SETRANDOM, false, 0, 0), m_Seed(seed), m_Count(count), m_HasAISeed(true), m_AISeed(aiSeed)
{
}

int32_t CSetRandomSeed::GetType() const { return KEYWORD_SETRANDOM; }

bool CSetRandomSeed::IsValid() const { return IsSentByHost(*this); }

// Seed and count are put in place before the random state is restored from them, and the checksums
// are read back after that. The generator is set even when there is no game state; the AI's own
// seed is applied to loaded games too.
void CSetRandomSeed::Execute()
{
  SetRandomSeed(m_Seed);
  SetRandomCount(m_Count);
  RestoreRandomState();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  // A loaded game's save holds the checksums its hour began with; the draws made since then are already in the
  // count, so taking the count here would part the loaded game from the one that kept running.
  if (!state->IsLoadedFromSave())
    state->SetChecksums(GetRandomCount(), GetRandomSeed());
  if (m_HasAISeed)
    state->SeedAIRandom(m_AISeed);
}

void CSetRandomSeed::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_SEED, m_Seed);
  writer.WriteMember(KEYWORD_COUNT, m_Count);
  if (m_HasAISeed)
    writer.WriteMember(KEYWORD_AI_SEED, m_AISeed);
}

void CSetRandomSeed::ReadMember(ScriptReader& reader, int32_t key)
{
  // The flag follows a successful read and, once set, stays set, so a later member that cannot be
  // read does not take back a seed already received.
  if (key == KEYWORD_SEED)
    reader.ReadInt(m_Seed);
  else if (key == KEYWORD_COUNT)
    reader.ReadInt(m_Count);
  else if (key == KEYWORD_AI_SEED)
    m_HasAISeed = reader.ReadInt(m_AISeed) || m_HasAISeed;
  else
    CCommand::ReadMember(reader, key);
}

// --- Game rules ---

CSetStatisticsCompression::CSetStatisticsCompression() : CCommand(KEYWORD_STATISTICS_COMPRESSION, false, 0, 0) {}

CSetStatisticsCompression::CSetStatisticsCompression(bool on)
    : CCommand(KEYWORD_STATISTICS_COMPRESSION, false, 0, 0), m_On(on)
{
}

int32_t CSetStatisticsCompression::GetType() const { return KEYWORD_STATISTICS_COMPRESSION; }

bool CSetStatisticsCompression::IsValid() const { return IsSentByHost(*this); }

void CSetStatisticsCompression::Execute()
{
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->GetGamePlaySettings().SetStatisticsCompression(m_On);
}

void CSetStatisticsCompression::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_VALUE, m_On);
}

void CSetStatisticsCompression::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_VALUE)
    reader.ReadBool(m_On);
  else
    CCommand::ReadMember(reader, key);
}

// --- Game-play options ---

bool CSetGamePlayOptions::IsValid() const { return IsSentByHost(*this) && m_Values.size() <= MAX_VALUES; }

// An empty list is valid but changes nothing, so the settings keep their values. Otherwise the
// settings are stored before the room refreshes its texts, which would show the old ones if the
// order were turned.
void CSetGamePlayOptions::Execute()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || m_Values.empty())
    return;
  state->GetGamePlaySettings().SetValues(m_Values);
  if (CLobbyInterface* room = CLobbyInterface::Find())
    room->RefreshOptionTexts();
}

// --- Start of play ---

CLobbyStartGame::CLobbyStartGame() : CCommand(KEYWORD_LOBBY_STARTGAME, false, 0, 0) {}

int32_t CLobbyStartGame::GetType() const { return KEYWORD_LOBBY_STARTGAME; }

bool CLobbyStartGame::IsValid() const { return IsSentByHost(*this); }

void CLobbyStartGame::Execute()
{
  if (CTorIdler* controller = CTorIdler::GetCurrent())
    controller->OnLobbyStartGameCommand();
}

bool CStartGame::IsValid() const { return IsSentByHost(*this); }

// One command serves two situations, and the controller's current screen decides which: launching
// from the front end, or letting an already loaded game run.
void CStartGame::Execute()
{
  CTorIdler* controller = CTorIdler::GetCurrent();
  if (controller == nullptr)
    return;
  // The front end launches the game it set up, as for "lobby_startgame"; the in-game screens let the game run.
  if (controller->IsFrontEnd())
    controller->OnLobbyStartGameCommand();
  else
    controller->StartMultiplayerHandler();
}

// --- Reset and controllers ---

bool CResetGame::IsValid() const { return IsSentByHost(*this); }

void CResetGame::Execute()
{
  if (CLobbyInterface* room = CLobbyInterface::Find())
    room->OnGameReset(m_Clear);
}

bool CClearAllControllersCommand::IsValid() const { return IsSentByHost(*this); }

// Both halves are needed. The first hands every country to the AI; the second empties the players'
// choices, without which IsHeldByAnotherMachine would go on refusing those countries to other
// clients.
void CClearAllControllersCommand::Execute()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  // The list can hold empty places, so each entry is tested before its tag is read.
  for (const CCountry* country : state->GetCountries())
    if (country != nullptr)
      state->SetController(country->GetCountryTag(), 0);
  // The entries change in place: the state offers its list only as a whole.
  for (const CPlayer& player : state->GetPlayers())
    const_cast<CPlayer&>(player).SetCountry(CCountryTag());
}

// --- The in-game lobby's arrivals ---

bool CPlayerConnected::IsValid() const
{
  if (m_Lobby.Resolve() == nullptr)
    return false;
  // A machine announces its own arrival and its own leaving; the host may announce only that
  // another left. For machine 3, a message from the host is refused with a true value and accepted
  // with a false one.
  return GetSenderMachineId() == m_MachineId || (!m_Value && IsSentByHost(*this));
}

void CPlayerConnected::Execute()
{
  // Resolved again, since the lobby found by IsValid may be gone by the time the command runs; the
  // command then does nothing.
  CIngameLobbyInterface* lobby = m_Lobby.Resolve();
  if (lobby == nullptr)
    return;
  if (m_Value)
    lobby->PlayerArrived(m_Name, m_MachineId);
  else
    lobby->PlayerLeft(m_Name, m_MachineId);
}

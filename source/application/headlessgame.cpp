#include "application/headlessgame.h"

#include "application/databaseloading.h"
#include "commands/controlcommands.h"
#include "core/exception.h"
#include "core/random.h"
#include "country/country.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "events/eventmanager.h"
#include "files/memoryfile.h"
#include "history/historydatabase.h"
#include "ingame/ingameidler.h"
#include "map/areas.h"
#include "map/map.h"
#include "net/session.h"
#include "province/province.h"
#include "script/id.h"
#include "script/lexer.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "script/version.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace
{
// How long a client that leaves waits for its host to let it go, in milliseconds.
constexpr int32_t LEAVE_MILLISECONDS = 1000;

// 64-bit FNV-1a: cheap, and spread enough to tell two states apart.
constexpr uint64_t HASH_OFFSET = 14695981039346656037ull;
constexpr uint64_t HASH_PRIME = 1099511628211ull;

void HashBytes(uint64_t& hash, const uint8_t* bytes, size_t count)
{
  for (size_t i = 0; i < count; ++i)
    hash = (hash ^ bytes[i]) * HASH_PRIME;
}

// A token of the binary form with the bytes it takes.
struct SSpannedToken
{
  int32_t type;
  CString text;
  size_t begin;
  size_t end;
};

std::vector<SSpannedToken> ReadSpannedTokens(CByteBlob& bytes)
{
  MemoryFile file(&bytes, false, FileStream::TYPE_BINARY, false);
  BinaryLexer lexer(&file, false);
  std::vector<SSpannedToken> tokens;
  size_t begin = 0;
  while (lexer.NextToken())
  {
    const auto end = static_cast<size_t>(file.GetPosition());
    const ScriptToken& token = lexer.GetToken();
    tokens.push_back({token.GetType(), token.IsType(TOKEN_STRING) ? token.GetString() : CString(), begin, end});
    begin = end;
  }
  return tokens;
}

// A member among tokens: its key, its tokens [first, last) and, for a block value, the tokens inside the
// braces [inner, innerEnd).
struct SMember
{
  int32_t keyType;
  CString keyText;
  size_t first;
  size_t last;
  size_t inner = 0;
  size_t innerEnd = 0;
};

// The members of tokens [from, to) at their own level: key, "=" and value, a block with all it holds; an
// element without "=" is a member of its own.
std::vector<SMember> SplitMembers(const std::vector<SSpannedToken>& tokens, size_t from, size_t to)
{
  std::vector<SMember> members;
  size_t i = from;
  while (i < to)
  {
    SMember member{tokens[i].type, tokens[i].text, i, i + 1};
    ++i;
    if (i < to && tokens[i].type == TOKEN_EQUALS)
    {
      ++i;
      if (i < to && tokens[i].type == TOKEN_OPEN_BLOCK)
      {
        member.inner = ++i;
        for (int32_t depth = 1; i < to && depth > 0; ++i)
          depth += tokens[i].type == TOKEN_OPEN_BLOCK ? 1 : tokens[i].type == TOKEN_CLOSE_BLOCK ? -1 : 0;
        member.innerEnd = i - 1;
      }
      else if (i < to)
        ++i;
    }
    member.last = i;
    members.push_back(member);
  }
  return members;
}

void HashMember(uint64_t& hash, const CByteBlob& bytes, const std::vector<SSpannedToken>& tokens, size_t first,
                size_t last)
{
  if (first < last)
    HashBytes(hash, bytes.GetData() + tokens[first].begin, tokens[last - 1].end - tokens[first].begin);
}

bool IsProvinceName(const CString& name)
{
  const char* text = name.GetCharPtr();
  return text[0] != '\0' && std::all_of(text, text + name.GetLength(), [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

std::vector<SObjectChecksum> ComputeObjectChecksums(const CGameState& state, const SChecksumExclusions& exclusions)
{
  CByteBlob bytes;
  {
    MemoryFile file(&bytes, true, FileStream::TYPE_BINARY, false);
    ScriptWriter writer(&file, false);
    state.WriteMembers(writer);
  }
  const std::vector<SSpannedToken> tokens = ReadSpannedTokens(bytes);
  std::vector<SObjectChecksum> checksums{{"game state", HASH_OFFSET}};
  for (const SMember& member : SplitMembers(tokens, 0, tokens.size()))
  {
    // Provinces and countries are the members named by a text; the game state's own have keywords.
    if (member.keyType != TOKEN_STRING)
    {
      const std::vector<int32_t>& left = exclusions.gameStateKeys;
      if (std::find(left.begin(), left.end(), member.keyType) == left.end())
        HashMember(checksums.front().value, bytes, tokens, member.first, member.last);
      continue;
    }
    if (IsProvinceName(member.keyText))
    {
      SObjectChecksum province{"province " + std::string(member.keyText.GetCharPtr()), HASH_OFFSET};
      HashMember(province.value, bytes, tokens, member.first, member.last);
      checksums.push_back(province);
      continue;
    }
    SObjectChecksum country{"country " + std::string(member.keyText.GetCharPtr()), HASH_OFFSET};
    // The name and the braces, then each member the machines share.
    HashMember(country.value, bytes, tokens, member.first, member.inner);
    for (const SMember& inner : SplitMembers(tokens, member.inner, member.innerEnd))
      if (!exclusions.isCountryKeyLeftOut || !exclusions.isCountryKeyLeftOut(inner.keyType))
        HashMember(country.value, bytes, tokens, inner.first, inner.last);
    HashMember(country.value, bytes, tokens, member.innerEnd, member.last);
    checksums.push_back(country);
  }
  return checksums;
}

// The in-game controller that also tells the driver when a game hour ends.
class CHeadlessGame::CIdler final : public CInGameIdler
{
public:
  using CInGameIdler::CInGameIdler;

  void OnHourPassed() override
  {
    CInGameIdler::OnHourPassed();
    if (m_HourEnd)
      m_HourEnd();
  }

  std::function<void()> m_HourEnd;
};

CHeadlessGame::CHeadlessGame(SHeadlessGameOptions options) : m_Session(std::move(options.session))
{
  if (m_Session == nullptr)
    m_Session = std::make_unique<CSession>("HeadlessSession", "NoAdress", SESSION_KIND_LOCAL, 666, 32, 0, 0,
                                           CVersion());
  m_Idler = std::make_unique<CIdler>(m_Session.get());
  if (!IdRegistry::IsInitialized())
  {
    IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
    m_OwnsIdRegistry = true;
  }
  ResetIdCounters();

  try
  {
    LoadGameDatabases(SDatabaseLoadHooks());
  }
  catch (const CException& exception)
  {
    m_Error = exception.GetText().c_str();
    return;
  }

  CCurrentGameState& state = GetGameState();
  state.SetCurrentDate(options.startDate);
  state.ReadGamePlaySettings();
  HistoryDatabase& history = *GetHistoryDatabase();
  history.ExecuteHistory(CTorDate::GetHistoryStartDate(), CTorDate::GetHistoryFirstPassEndDate());
  history.ExecuteHistory(CTorDate::GetHistoryFirstPassEndDate(), state.GetCurrentDate());
  SetRandomSeed(options.seed);
  SeedRandom();
  state.SetChecksums(GetRandomCount(), GetRandomSeed());

  state.SetInGameIdler(m_Idler.get());
  state.AssignControllers();
  state.InitProvincesAfterMapLoad();
  state.UpdateProvinceValues();
  state.UpdateConvoyAreas();
  // The latitude first: day, night and season rest on it.
  for (CProvince* province : state.GetProvinces())
  {
    if (province == nullptr)
      continue;
    province->UpdateLatitudeFactor();
    province->UpdateNightFlag();
    province->UpdateSeason();
  }
  for (const CCountry* country : state.GetCountries())
    CProvince::UpdateBlockadesOf(country->GetCountryTag());
  for (CCountry* country : state.GetCountries())
    country->CheckCapital();
  // The first screens show the day's income. The step adds the day's spies once more, so only a start that
  // every machine of the session runs may make it: this one is, a joining machine runs it too before it
  // replays the host's commands from here. Joining (ConnectToHost, EnterGame) never calls it.
  for (CCountry* country : state.GetCountries())
    country->UpdateIncome();
  const int32_t kind = m_Session->GetKind();
  state.SetMultiplayer(kind == SESSION_KIND_HOST || kind == SESSION_KIND_CLIENT);
  state.SetGameStarted(true);
  // Every machine starts the game here, so the flag turns on at the same game moment everywhere.
  state.SetActiveFlag(true);
}

CHeadlessGame::~CHeadlessGame()
{
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
  {
    state->SetInGameIdler(nullptr);
    // Deletes the game's units, which the registry alone holds.
    state->Reset();
  }
  CCurrentGameState::DestroyInstance();
  CWorldMarket::DestroyInstance();
  CEventManager::DestroyInstance();
  CEconomyGoodsTemplateDataBase::DestroyInstance();
  COwnerArea::ClearAllAreas();
  DestroyGameDatabases();
  m_Idler.reset();
  m_Session.reset();
  if (m_OwnsIdRegistry)
    IdRegistry::Shutdown();
}

CCurrentGameState& CHeadlessGame::GetGameState() const { return *CCurrentGameState::GetInstance(); }

CInGameIdler& CHeadlessGame::GetIdler() const { return *m_Idler; }

void CHeadlessGame::RunFrame(float seconds)
{
  // As the application pumps the game session.
  SetRandomModeFlag(false);
  m_Session->ExecuteCommands();
  m_Idler->UpdateFrame(seconds);
}

bool CHeadlessGame::AdvanceHours(int32_t hours)
{
  CTorDate target = GetGameState().GetCurrentDate();
  target.SetHours(target.GetHours() + hours);
  return AdvanceTo(target);
}

bool CHeadlessGame::AdvanceTo(const CTorDate& date)
{
  const CCurrentGameState& state = GetGameState();
  const int32_t target = date.GetHours();
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastHour = Clock::now();
  int32_t idleFrames = 0;
  while (state.GetCurrentDate().GetHours() < target)
  {
    if (m_Idler->IsPaused())
      return false;
    const int32_t before = state.GetCurrentDate().GetHours();
    RunFrame(CCurrentGameState::GetSecondsPerHour(state.GetSpeed()));
    if (state.GetCurrentDate().GetHours() != before)
    {
      idleFrames = 0;
      lastHour = Clock::now();
      continue;
    }
    if (m_Session->IsServer())
    {
      if (++idleFrames > MAX_IDLE_FRAMES)
        return false;
    }
    else if (m_Session->GetState() != SESSION_IN_GAME ||
             std::chrono::duration<double>(Clock::now() - lastHour).count() > NETWORK_WAIT_SECONDS)
      return false;
  }
  return true;
}

bool CHeadlessGame::RunFramesUntil(const std::function<bool()>& done, double seconds)
{
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  while (!done())
  {
    if (std::chrono::duration<double>(Clock::now() - start).count() > seconds)
      return done();
    RunFrame(0.0f);
  }
  return true;
}

// --- A game of several machines ---

bool CHeadlessGame::WaitForClient()
{
  return RunFramesUntil([this] { return m_Session->GetMachines().size() > 1; });
}

bool CHeadlessGame::ConnectToHost()
{
  return m_Session->Connect(0) && m_Session->GetState() == SESSION_AWAITING_GAME_STATE;
}

bool CHeadlessGame::EnterGame()
{
  m_Session->RequestSynch();
  if (m_Session->GetState() != SESSION_IN_GAME)
    return false;
  // The date it reached tells the host that this machine takes part.
  return m_Session->PostCommand(
      std::make_unique<CClientPingCommand>(GetGameState().GetCurrentDate(), m_Session->GetMachineId()));
}

bool CHeadlessGame::WaitForPlayers()
{
  const CCurrentGameState& state = GetGameState();
  return RunFramesUntil([this, &state]
  {
    for (const CPlayer& player : state.GetPlayers())
      if (player.GetMachineId() != m_Session->GetMachineId() && player.GetLastPing() != state.GetCurrentDate())
        return false;
    return true;
  });
}

void CHeadlessGame::RecordPlayers(const std::vector<SHeadlessPlayer>& players)
{
  CCurrentGameState& state = GetGameState();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (const SHeadlessPlayer& player : players)
  {
    CPlayer entry(player.name, player.machineId);
    const CCountryTag tag = countries.GetCountryByTag(player.country.GetCharPtr());
    entry.SetCountry(tag);
    entry.SetFirst(true);
    state.AddPlayer(entry);
    state.SetController(tag, player.machineId == m_Session->GetMachineId() ? 1 : 2);
  }
}

void CHeadlessGame::SetHourEndHandler(std::function<void()> handler) { m_Idler->m_HourEnd = std::move(handler); }

void CHeadlessGame::Leave() { m_Session->Disconnect(LEAVE_MILLISECONDS); }

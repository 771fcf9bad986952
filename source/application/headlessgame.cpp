#include "application/headlessgame.h"

#include "application/databaseloading.h"
#include "application/startup.h"
#include "commands/controlcommands.h"
#include "config/directorysettings.h"
#include "config/defines.h"
#include "core/exception.h"
#include "core/random.h"
#include "country/country.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "events/decision.h"
#include "events/mission.h"
#include "events/eventmanager.h"
#include "messages/messagehandler.h"
#include "files/memoryfile.h"
#include "lua/luainterface.h"
#include "history/historydatabase.h"
#include "ingame/ingameidler.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/theatre.h"
#include "net/session.h"
#include "province/province.h"
#include "province/rebelsatstart.h"
#include "script/id.h"
#include "script/lexer.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "script/version.h"
#include "state/consistencycheck.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"

#include <algorithm>
#include <chrono>
#include <optional>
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

// The tokens of the binary form one by one, each with the bytes it takes, and one token of look-ahead.
// The text of the look-ahead token is read only when asked for: the keys that name provinces and countries.
class CSpannedTokens
{
public:
  struct SToken
  {
    int32_t type = TOKEN_END;
    size_t begin = 0;
    size_t end = 0;
  };

  explicit CSpannedTokens(CByteBlob& bytes) : m_File(&bytes, false, FileStream::TYPE_BINARY, false), m_Lexer(&m_File, false)
  {
    Read();
  }

  bool AtEnd() const { return m_Next.type == TOKEN_END; }
  const SToken& Peek() const { return m_Next; }
  CString PeekText() { return m_Lexer.GetToken().GetString(); }
  SToken Take()
  {
    SToken taken = std::move(m_Next);
    Read();
    return taken;
  }

private:
  void Read()
  {
    m_Next = SToken();
    m_Next.begin = m_End;
    if (!m_Lexer.NextToken())
      return;
    m_End = static_cast<size_t>(m_File.GetPosition());
    const ScriptToken& token = m_Lexer.GetToken();
    m_Next.type = token.GetType();
    m_Next.end = m_End;
  }

  MemoryFile m_File;
  BinaryLexer m_Lexer;
  SToken m_Next;
  size_t m_End = 0;
};

// The rest of a member whose key was taken: "=" and its value, a block with all it holds, or nothing for an
// element without "="; answers where the member ends.
size_t TakeMemberRest(CSpannedTokens& tokens, size_t keyEnd)
{
  if (tokens.Peek().type != TOKEN_EQUALS)
    return keyEnd;
  tokens.Take();
  if (tokens.AtEnd())
    return keyEnd;
  CSpannedTokens::SToken value = tokens.Take();
  for (int32_t depth = value.type == TOKEN_OPEN_BLOCK ? 1 : 0; depth > 0 && !tokens.AtEnd();)
  {
    value = tokens.Take();
    depth += value.type == TOKEN_OPEN_BLOCK ? 1 : value.type == TOKEN_CLOSE_BLOCK ? -1 : 0;
  }
  return value.end;
}

bool IsProvinceName(const CString& name)
{
  const char* text = name.GetCharPtr();
  return text[0] != '\0' && std::all_of(text, text + name.GetLength(), [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

void WriteStateBytes(const CGameState& state, CByteBlob& bytes)
{
  bytes.Clear();
  MemoryFile file(&bytes, true, FileStream::TYPE_BINARY, false);
  ScriptWriter writer(&file, false);
  state.WriteMembers(writer);
}

std::vector<SObjectChecksum> ComputeObjectChecksums(const CGameState& state, const SChecksumExclusions& exclusions)
{
  // One buffer for every call: the state's bytes, megabytes on a large world, reuse its memory.
  thread_local CByteBlob bytes;
  WriteStateBytes(state, bytes);
  return ComputeObjectChecksums(bytes, exclusions);
}

std::vector<SObjectChecksum> ComputeObjectChecksums(const CByteBlob& stateBytes, const SChecksumExclusions& exclusions)
{
  // The lexer reads through a file that may not change what it reads.
  CByteBlob& bytes = const_cast<CByteBlob&>(stateBytes);
  // One pass over the tokens: the save of a large world holds millions of them.
  const uint8_t* data = bytes.GetData();
  const auto hash = [data](uint64_t& value, size_t from, size_t to) { HashBytes(value, data + from, to - from); };
  const std::vector<int32_t>& leftOut = exclusions.gameStateKeys;
  std::vector<SObjectChecksum> checksums{{"game state", HASH_OFFSET}};
  CSpannedTokens tokens(bytes);
  while (!tokens.AtEnd())
  {
    const CString text = tokens.Peek().type == TOKEN_STRING ? tokens.PeekText() : CString();
    const CSpannedTokens::SToken key = tokens.Take();
    // Provinces and countries are the members named by a text; the game state's own have keywords.
    if (key.type != TOKEN_STRING)
    {
      const size_t end = TakeMemberRest(tokens, key.end);
      if (std::find(leftOut.begin(), leftOut.end(), key.type) == leftOut.end())
        hash(checksums.front().value, key.begin, end);
      continue;
    }
    if (IsProvinceName(text))
    {
      SObjectChecksum province{"province " + std::string(text.GetCharPtr()), HASH_OFFSET};
      hash(province.value, key.begin, TakeMemberRest(tokens, key.end));
      checksums.push_back(province);
      continue;
    }
    SObjectChecksum country{"country " + std::string(text.GetCharPtr()), HASH_OFFSET};
    if (tokens.Peek().type != TOKEN_EQUALS)
    {
      hash(country.value, key.begin, key.end);
      checksums.push_back(country);
      continue;
    }
    const size_t equalsEnd = tokens.Take().end;
    if (tokens.Peek().type != TOKEN_OPEN_BLOCK)
    {
      hash(country.value, key.begin, tokens.AtEnd() ? equalsEnd : tokens.Take().end);
      checksums.push_back(country);
      continue;
    }
    // The name and the brace, then each member the machines share, then the closing brace.
    hash(country.value, key.begin, tokens.Take().end);
    while (!tokens.AtEnd() && tokens.Peek().type != TOKEN_CLOSE_BLOCK)
    {
      const CSpannedTokens::SToken inner = tokens.Take();
      const size_t end = TakeMemberRest(tokens, inner.end);
      if (!exclusions.isCountryKeyLeftOut || !exclusions.isCountryKeyLeftOut(inner.type))
        hash(country.value, inner.begin, end);
    }
    if (!tokens.AtEnd())
    {
      const CSpannedTokens::SToken close = tokens.Take();
      hash(country.value, close.begin, close.end);
    }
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

  void RequestAutosave(bool start) override
  {
    CInGameIdler::RequestAutosave(start);
    if (m_AutosaveRequest)
      m_AutosaveRequest(start);
  }

  std::function<void()> m_HourEnd;
  std::function<void(bool start)> m_AutosaveRequest;
};

CHeadlessGame::CHeadlessGame(SHeadlessGameOptions options) : m_Session(std::move(options.session))
{
  if (m_Session == nullptr)
    m_Session = std::make_unique<CSession>("HeadlessSession", "NoAdress", SESSION_KIND_LOCAL, 666, 32, 0, 0,
                                           CVersion());
  m_Idler = std::make_unique<CIdler>(m_Session.get());
  // The program's registration in every Lua state, the defines' among them.
  SetLuaRegistration(RegisterGameLua);
  // The factory scripts that the history's buildings ask, as the application sets them; the AI state starts
  // with the defines.
  ReleaseLuaAIState();
  SetLuaAIStartScript(GetAutoexecScriptPath);
  // The rules first, as the application reads them before its databases: without them every define is 0.
  LoadDefines();
  if (!IdRegistry::IsInitialized())
  {
    IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
    m_OwnsIdRegistry = true;
  }
  ResetIdCounters();

  try
  {
    LoadGameDatabases(SDatabaseLoadHooks());
    // Before the events, whose mission conditions name them.
    CMissionTable::Get().LoadMissions();
    CEventManager::GetInstance()->LoadEvents();
    CDecisionTable::Get().Load();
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
  history.ExecuteToStartDate(state.GetCurrentDate());
  // As the setup room refreshes its world before a start: the countries know their neighbours and partners
  // from the first hour on, as a loaded game's do.
  state.RefreshAllCountries();
  // Play begins: the wars, the diplomatic entries and the leaders go over to the game, where the in-game
  // controller's construction will hand them over once the front end starts games.
  history.TransferToGame(state.GetCurrentDate());
  // What the countries may build and their technology sums follow the levels the history gave.
  for (CCountry* country : state.GetCountries())
    if (country != nullptr)
      country->GetTechnologyStatus().RecalculateAll();
  SetRandomSeed(options.seed);
  SeedRandom();
  state.SetChecksums(GetRandomCount(), GetRandomSeed());
  state.SeedAIRandom(options.aiSeed);
  state.GetGamePlaySettings().SetStatisticsCompression(options.statisticsCompression);

  state.SetInGameIdler(m_Idler.get());
  state.AssignControllers();
  // A joining machine runs this start too before it replays the host's commands from here; joining
  // (ConnectToHost, EnterGame) never runs it again.
  state.PrepareWorld(true);
  for (CProvince* province : state.GetProvinces())
    if (province != nullptr)
      AdaptRebelsAtStart(*province);
  state.WarmUpWeather();
  // The staged start's supply and theatre stages.
  CSupplierArea::ChooseCommonSupplierProvinces();
  CTheatre::SetUpAllTheatres(true);
  const int32_t kind = m_Session->GetKind();
  state.SetMultiplayer(kind == SESSION_KIND_HOST || kind == SESSION_KIND_CLIENT);
  CheckConsistency(state);
  state.SetGameStarted(true);
  // Every machine starts the game here, so the flag turns on at the same game moment everywhere.
  state.SetActiveFlag(true);
  // The player sees the game's messages from its start on, unless the computer players are stopped.
  if (!state.IsAIStopped())
    CMessageHandler::Get().Enable();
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
  CDecisionTable::Get().Clear();
  CMissionTable::Release();
  CEconomyGoodsTemplateDataBase::DestroyInstance();
  COwnerArea::ClearAllAreas();
  DestroyGameDatabases();
  DestroyDefines();
  ReleaseLuaAIState();
  SetLuaAIStartScript(nullptr);
  SetLuaRegistration(nullptr);
  m_Idler.reset();
  m_Session.reset();
  if (m_OwnsIdRegistry)
    IdRegistry::Shutdown();
}

CCurrentGameState& CHeadlessGame::GetGameState() const { return *CCurrentGameState::GetInstance(); }

CInGameIdler& CHeadlessGame::GetIdler() const { return *m_Idler; }

void CHeadlessGame::StartAIOnce()
{
  if (m_AIStarted)
    return;
  m_AIStarted = true;
  GetGameState().StartAI();
}

void CHeadlessGame::RunFrame(float seconds)
{
  if (seconds > 0.0f)
    StartAIOnce();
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
  // A client's hours come in frames without time of its own.
  StartAIOnce();
  const CCurrentGameState& state = GetGameState();
  const int32_t target = date.GetHours();
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastHour = Clock::now();
  int32_t idleFrames = 0;
  std::optional<Clock::time_point> waitingSince;
  while (state.GetCurrentDate().GetHours() < target)
  {
    if (m_Idler->IsPaused())
      return false;
    // Each hour waits a while at most: a machine that stopped telling its date, or told an older one on purpose,
    // holds the game up by no more than that.
    if (m_Session->IsServer() && IsAPlayerBehind())
    {
      if (!waitingSince)
        waitingSince = Clock::now();
      if (std::chrono::duration<double>(Clock::now() - *waitingSince).count() < PLAYER_WAIT_SECONDS)
      {
        RunFrame(0.0f);
        continue;
      }
    }
    const int32_t before = state.GetCurrentDate().GetHours();
    RunFrame(CCurrentGameState::GetSecondsPerHour(state.GetSpeed()));
    if (state.GetCurrentDate().GetHours() != before)
    {
      idleFrames = 0;
      lastHour = Clock::now();
      waitingSince.reset();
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

bool CHeadlessGame::IsAPlayerBehind()
{
  const CCurrentGameState& state = GetGameState();
  const std::vector<int32_t>& machines = m_Session->GetMachines();
  const int32_t now = state.GetCurrentDate().GetHours();
  bool behind = false;
  for (const CPlayer& player : state.GetPlayers())
  {
    const int32_t machine = player.GetMachineId();
    if (machine == m_Session->GetMachineId() || std::find(machines.begin(), machines.end(), machine) == machines.end())
      continue;
    const auto [entry, added] = m_ReachedHours.try_emplace(machine, player.GetLastPing().GetHours());
    entry->second = std::max(entry->second, player.GetLastPing().GetHours());
    behind = behind || entry->second + MAX_PLAYER_LAG_HOURS < now;
  }
  return behind;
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

void CHeadlessGame::SetAutosaveRequestHandler(std::function<void(bool start)> handler)
{
  m_Idler->m_AutosaveRequest = std::move(handler);
}

void CHeadlessGame::Leave() { m_Session->Disconnect(LEAVE_MILLISECONDS); }

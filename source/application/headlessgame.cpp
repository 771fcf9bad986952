#include "application/headlessgame.h"

#include "config/directorysettings.h"
#include "core/random.h"
#include "country/country.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "events/eventmanager.h"
#include "ingame/ingameidler.h"
#include "map/areas.h"
#include "map/map.h"
#include "net/session.h"
#include "script/id.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/version.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"

#include <utility>

namespace
{
CString CommonPath(const char* file)
{
  const CDirectorySettings* directories = GetDirectorySettings();
  return directories != nullptr ? directories->ResolvePath(DATA_COMMON, file) : CString("common/") + file;
}

void ReadCountries()
{
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  {
    ScriptReader reader(new TextLexer(CommonPath("countries.txt")), ScriptReader::FALLBACK_FILE_NAME, true);
    table.ReadCountries(reader);
  }
  ScriptReader reader(new TextLexer(CommonPath("country_colors.txt")), ScriptReader::FALLBACK_FILE_NAME, true);
  table.ReadColors(reader);
}
} // namespace

CHeadlessGame::CHeadlessGame(SHeadlessGameOptions options) : m_Session(std::move(options.session))
{
  if (m_Session == nullptr)
    m_Session = std::make_unique<CSession>("HeadlessSession", "NoAdress", SESSION_KIND_LOCAL, 666, 32, 0, 0,
                                           CVersion());
  m_Idler = std::make_unique<CInGameIdler>(m_Session.get());
  if (!IdRegistry::IsInitialized())
  {
    IdRegistry::SetIdBase(0, CSession::FIRST_MACHINE_ID);
    m_OwnsIdRegistry = true;
  }
  ResetIdCounters();

  const SMapLoadResult map = LoadMap(nullptr);
  if (map.map == nullptr)
  {
    m_Error = map.error;
    return;
  }
  ReadCountries();

  CCurrentGameState& state = GetGameState();
  state.ReadGamePlaySettings();
  state.SetCurrentDate(options.startDate);
  SetRandomSeed(options.seed);
  SeedRandom();
  state.SetChecksums(GetRandomCount(), GetRandomSeed());

  state.SetInGameIdler(m_Idler.get());
  state.AssignControllers();
  state.InitProvincesAfterMapLoad();
  state.UpdateProvinceValues();
  state.UpdateConvoyAreas();
  state.SetGameStarted(true);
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
  delete GetMap();
  CCountryDataBase::DestroyInstance();
  m_Idler.reset();
  m_Session.reset();
  if (m_OwnsIdRegistry)
    IdRegistry::Shutdown();
}

CCurrentGameState& CHeadlessGame::GetGameState() const { return *CCurrentGameState::GetInstance(); }

void CHeadlessGame::RunFrame(float seconds)
{
  // As the application pumps the game session.
  SetRandomModeFlag(false);
  m_Session->ExecuteCommands();
  m_Idler->UpdateFrame(seconds);
}

bool CHeadlessGame::AdvanceHours(int32_t hours)
{
  const CCurrentGameState& state = GetGameState();
  const int32_t target = state.GetCurrentDate().GetHours() + hours;
  int32_t idleFrames = 0;
  while (state.GetCurrentDate().GetHours() < target)
  {
    if (m_Idler->IsPaused())
      return false;
    const int32_t before = state.GetCurrentDate().GetHours();
    RunFrame(CCurrentGameState::GetSecondsPerHour(state.GetSpeed()));
    idleFrames = state.GetCurrentDate().GetHours() == before ? idleFrames + 1 : 0;
    if (idleFrames > MAX_IDLE_FRAMES)
      return false;
  }
  return true;
}

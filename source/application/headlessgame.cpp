#include "application/headlessgame.h"

#include "application/databaseloading.h"
#include "core/exception.h"
#include "core/random.h"
#include "country/country.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "events/eventmanager.h"
#include "history/historydatabase.h"
#include "ingame/ingameidler.h"
#include "map/areas.h"
#include "map/map.h"
#include "net/session.h"
#include "province/province.h"
#include "script/id.h"
#include "script/version.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"

#include <utility>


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

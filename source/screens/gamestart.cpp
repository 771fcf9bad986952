// The in-game screen's staged start: the stages that bring a new or a loaded game to a playable state, each shown
// on the loading screen and timed, before the HUD is built (hudsetup.cpp).
#include "screens/ingamescreen.h"

#include "audio/sound.h"
#include "combat/battledisplay.h"
#include "combat/combat.h"
#include "combat/combatmanager.h"
#include "core/assert.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/construction.h"
#include "gfx/line.h"
#include "graphics/mapbattledisplay.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "map/alliedarea.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "orders/battleplanmanager.h"
#include "province/province.h"
#include "province/rebelsatstart.h"
#include "scene/graphics.h"
#include "scene/objecttype.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "state/provinceknowledge.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <cstddef>

namespace
{
// The slot of a country's global modifier that holds the experience new sub-units start with.
constexpr int32_t START_EXPERIENCE_SLOT = 96;
// A built share above this many percent, with more than this many days of progress, loses four days.
constexpr int32_t NEARLY_BUILT_PERCENT = 90;

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

void CInGameScreen::ShowStage(const char* key, const CString& suffix, bool advance)
{
  if (CTorGraphics* graphics = GetGraphics())
    graphics->ShowLoadingScreen(Localised(key) + suffix, true, advance);
}

void CInGameScreen::AdaptConstructionProgress(CConstruction& item)
{
  const CFixedPoint loaded = item.GetDuration();
  item.CalcCost();
  const CFixedPoint duration = item.GetDuration();
  CFixedPoint progress;
  if (loaded >= CFixedPoint())
    progress = duration - loaded;
  else
  {
    const CFixedPoint built = -loaded;
    progress = duration * built / 100;
    if (built > CFixedPoint(NEARLY_BUILT_PERCENT) && progress > CFixedPoint(10))
      progress = progress - CFixedPoint(4);
  }
  item.SetProgress(progress < CFixedPoint() ? CFixedPoint() : progress);
}

void CInGameScreen::StartGame()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const bool loaded = state.IsLoadedFromSave();
  s_CurrentSong = -1;
  SetMapMode(0);
  // The front end's last frame, drawn after this screen was made, gave the map the front end's camera, which went
  // with it: a pick before this screen's first drawing would read it.
  if (m_GraphicalMap != nullptr)
    m_GraphicalMap->SetCamera(GetMapCamera());
  m_StartUpClock.reset(GetSystem()->CreateClock());
  if (m_StartUpClock != nullptr)
  {
    m_StartUpClock->Start();
    m_TimingStamp = m_StartUpClock->GetTime();
  }
  RestartFrameClock();

  ShowStage("LOAD_GFX", CString(), true);
  if (g_Graphics != nullptr)
  {
    g_Graphics->UnloadObjectTypes(CObjectType::LOAD_FRONTEND);
    g_Graphics->LoadObjectTypes(CObjectType::LOAD_INGAME);
  }
  GetSoundDevice()->SetEnabled(false);
  // Battles show themselves on this screen's map until it stops.
  if (m_GraphicalMap != nullptr)
    CBattleDisplay::Set(&m_GraphicalMap->GetBattleDisplay());

  StartAdaptingHistory(loaded);
  StartAdaptingProvinces();
  StartSettingCaches();
  StartSettingSupply();
  if (!loaded)
    StartWarmingUp();
  StartCommonPart();
  StartSettingTheatres();
  BuildHud(loaded);
  m_StartUpClock.reset();
}

void CInGameScreen::StartAdaptingHistory(bool loaded)
{
  ShowStage("ADAPTING_HISTORY");
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (CProvince* province : state.GetProvinces())
    if (province != nullptr)
    {
      province->UpdateModifiers();
      province->UpdateSeason();
      province->SetSelected(false);
    }
  if (!loaded)
  {
    // What the countries may build follows the levels the history gave; then the world is prepared for play as
    // every start prepares it (a loaded game was prepared by its load): provinces, capitals, modifiers, the free
    // workers and raw goods, the first income.
    for (CCountry* country : state.GetCountries())
      if (country != nullptr)
        country->GetTechnologyStatus().RecalculateAll();
    state.PrepareWorld(true);
  }
  else
    // The load computed the views for whoever played in the setup room then; the nation chosen since sees its
    // own. The levels come out as the load left them, on every machine alike.
    RebuildProvinceKnowledgeAfterLoad(state);
  for (CCountry* country : state.GetCountries())
  {
    if (country == nullptr)
      continue;
    if (!loaded)
      for (CConstruction* item : country->GetConstructions())
        AdaptConstructionProgress(*item);
    const CFixedPoint startExperience =
        country->GetGlobalModifier().GetValueFlexible(static_cast<ModifierType>(START_EXPERIENCE_SLOT));
    for (CUnit* unit : country->GetUnits())
    {
      if (!loaded)
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
          if (subUnit->GetExperience() == CFixedPoint())
            subUnit->SetExperience(startExperience);
      if (unit->IsInCombat())
        unit->EnterCombat(false);
    }
    // The null country has no history of its own to tell.
    if (country->GetCountryTag().IsValid())
      ShowStage("ADAPTING_HISTORY_COUNTRY", country->GetCountryTag().GetTag());
  }
  for (CCombat* combat : state.GetCombatManager().GetCombats())
  {
    // Each side reaches the other through its battle; a battle without its attacking side is passed over.
    const CCombatant* _pAttacker = combat->GetAttacker();
    KESTREL_ASSERT(_pAttacker != NULL);
  }
  LogTiming("Countries initialized<");
}

void CInGameScreen::StartAdaptingProvinces()
{
  ShowStage("ADAPTING_PROVDATA");
  const bool loaded = CCurrentGameState::GetInstance()->IsLoadedFromSave();
  // A new game's free workers and raw goods were set with the world's preparation.
  for (CProvince* province : CCurrentGameState::GetInstance()->GetProvinces())
    if (province != nullptr)
      province->UpdateModifiers();
  // A loaded game's rebels and risks come from its save.
  if (!loaded)
    for (CProvince* province : CCurrentGameState::GetInstance()->GetProvinces())
      if (province != nullptr)
        AdaptRebelsAtStart(*province);
  LogTiming("provinces initialised<");
}

void CInGameScreen::StartSettingCaches()
{
  ShowStage("SETTING_CCACHE");
  for (CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr)
    {
      country->UpdateKnowledge();
      country->RecomputeModifiers();
    }
  LogTiming("information caches setup<");
}

void CInGameScreen::StartSettingSupply()
{
  ShowStage("SETTING_SUPPLY");
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.UpdateSupplyDistances();
  // A loaded game's provinces have their suppliers from the save.
  if (!state.IsLoadedFromSave())
    CSupplierArea::ChooseCommonSupplierProvinces();
  LogTiming("supply logic defined<");
  m_StartTimer.reset(GetSystem()->CreateClock());
  if (m_StartTimer != nullptr)
    m_StartTimer->Start();
  // A loaded game's majors, ranks, ratings and histories come from the save: rating it again here would rewrite
  // the month's record and could change the majors, and it would no longer equal the game that kept running.
  SetPaused(true);
}

void CInGameScreen::StartWarmingUp()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  ShowStage("SETTING_WEATHER");
  state.WarmUpWeather();
  LogTiming(" processed weather <");

  ShowStage("SETTING_INTEL");
  SetStartingUp(true);
  state.DailyUpdate();
  LogTiming(" processed intel setup <");

  for (const char* step : {"1/3", "2/3", "3/3"})
    ShowStage("SETTING_SUPPLY2", step);
  LogTiming(" processed supplies <");

  state.DailyUpdate();
  state.DailyUpdate();
  state.MonthlyUpdate();
  state.HourlyUpdate();
  state.DailyUpdate();
  LogTiming(" processed time init <");
  for (CCountry* country : state.GetCountries())
    if (country != nullptr)
      for (CUnit* unit : country->GetUnits())
        if (!unit->HasLeader())
          unit->PickBestLeader();
}

void CInGameScreen::StartCommonPart()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  SetStartingUp(false);
  const CCountry* player = GetPlayerTag().GetCountry();
  const CProvince* capital = player != nullptr ? player->GetActingCapitalLocation() : nullptr;
  const CProvinceTemplate* place = capital != nullptr ? capital->GetTemplate() : nullptr;
  CMapCamera& camera = *GetMapCamera();
  if (place != nullptr)
    camera.SetPosition(static_cast<float>(place->GetCenterX()), static_cast<float>(place->GetCenterY()));
  camera.SetHold(false);
  // The plans a save brought are this controller's from now on.
  GetBattlePlanManager(*this).AdoptLoadedPlans(state);
  state.SetGameStarted(true);
  // Every machine starts here, so the flag turns on at the same game moment everywhere.
  state.SetActiveFlag(true);
  if (m_Line == nullptr && g_Graphics != nullptr && g_Graphics->GetDevice() != nullptr)
    D3DXCreateLine(g_Graphics->GetDevice(), &m_Line);
}

void CInGameScreen::StartSettingTheatres()
{
  ShowStage("SETTING_THEATRES");
  // A loaded game's theatres were read: only what follows from them is made again.
  CTheatre::SetUpAllTheatres(!CCurrentGameState::GetInstance()->IsLoadedFromSave());
  for (CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr)
      country->UpdateKnowledge();
}

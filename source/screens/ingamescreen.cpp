/*
 * Sets up, runs and takes down the screen of a running game. The constructor ties the screen to
 * the game state, the map and the graphics device; Stop takes down the windows made since, and the
 * destructor gives back the ties. In between, the methods swap what a map mode draws, switch
 * country screens and side menus, and send a tooltip request to the part that owns the element.
 * They share m_GraphicalMap, which the application owns, and m_CurrentCountryView, which may name
 * a screen that is hidden or was never built. Most windows may be absent at a given moment, so
 * their pointers are tested before use.
 */
#include "screens/ingamescreen.h"

#include "screens/diplomacy/diplomacyview.h"
#include "screens/politics/politicsview.h"

#include "diplomacy/diplomessagehandler.h"
#include "screens/alerts/alertmanager.h"
#include "screens/chat/ingamechat.h"
#include "screens/chat/pausenotice.h"
#include "screens/gotobox/gotobox.h"
#include "screens/ledger/statisticsledger.h"
#include "screens/messagesettings/messagesettingsitem.h"
#include "screens/messagesettings/messagesettingspage.h"
#include "screens/settings/settingsscreen.h"
#include "screens/tutorial/tutorial.h"
#include "screens/multiplayer/multiplayerhandler.h"
#include "screens/oob/oobbrowserview.h"
#include "system/mouse.h"


#include "combat/battledisplay.h"
#include "config/settings.h"
#include "core/array.h"
#include "core/exception.h"
#include "messages/messagevalue.h"
#include "screens/editing/painttools.h"
#include "screens/editing/provinceediting.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "unit/unit.h"
#include "province/province.h"
#include "unit/unitorderfeedback.h"
#include "unit/unitplan.h"
#include "diplomacy/war.h"
#include "economy/building.h"
#include "economy/buildinghighlight.h"
#include "events/eventwindow.h"
#include "files/virtualfilesystem.h"
#include "graphics/frontlinerenderer.h"
#include "graphics/hierarchylines.h"
#include "graphics/minimap.h"
#include "graphics/provincegraphics.h"
#include "graphics/provincemanager.h"
#include "graphics/unitcounters.h"
#include "screens/messagelog/messagelog.h"
#include "screens/missionwindow/missionmapmodewindow.h"
#include "screens/nuclearwindow/nuclearmapmodewindow.h"
#include "screens/nuclearwindow/nucleartargetinfo.h"
#include "screens/spycards/spycardui.h"
#include "screens/painterbar/painterbar.h"
#include "screens/console/console.h"
#include "screens/resourcebar/resourcebar.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "graphics/unitarrow.h"
#include "graphics/unitarrowmaker.h"
#include "graphics/unitarrows.h"
#include "graphics/unitcounters.h"
#include "graphics/unitmapobject.h"
#include "gfx/line.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "history/historydatabase.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/map.h"
#include "orders/battleplanmanager.h"
#include "scene/3dobject.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "screens/battleplan/battleplanwindow.h"
#include "screens/brigadeview/brigadeview.h"
#include "screens/country/countryview.h"
#include "screens/elements.h"
#include "screens/ingamelobby/ingamelobby.h"
#include "screens/ingamescreen_local.h"
#include "screens/sidemenu/sidemenu.h"
#include "screens/provinceview/provinceview.h"
#include "screens/outliner/outliner.h"
#include "screens/topbar.h"
#include "screens/combat/combatview.h"
#include "screens/orders/ordersview.h"
#include "screens/unitpanel/multiunitpanel.h"
#include "screens/unitpanel/reorgpanel.h"
#include "screens/unitpanel/singleunitpanel.h"
#include "screens/unitpanel/unitview.h"
#include "screens/victory/triggeredmodifiersview.h"
#include "screens/victory/victoryview.h"
#include "state/alliedobjectiveicons.h"
#include "state/currentgamestate.h"
#include "system/clock.h"
#include "system/keyboard.h"
#include "system/systeminterface.h"

#include <exception>
#include <utility>

namespace
{
// The source the controller's "Timing" lines name.
constexpr const char* TIMING_SOURCE = "toridler";
// The modes that put range circles or icons on the map while they are shown.
constexpr int32_t RADAR_MAP_MODE = 6;
constexpr int32_t NUCLEAR_RANGE_MAP_MODE = 22;
constexpr int32_t AIR_MAP_MODE = 18;
constexpr int32_t NAVAL_MAP_MODE = 19;
// The supply mode's lines from the suppliers, the arrow mode's paths of the units no player commands.
constexpr int32_t SUPPLY_MAP_MODE = 4;
constexpr int32_t ARROW_MAP_MODE = 23;

// The allied objective icon on the map of the game's controller; false without a map or the province's entry.
bool ShowAlliedObjective(int32_t provinceId, const SAlliedObjectiveIcon& icon)
{
  // A plain function has no screen to ask, so it finds one through the game state. Each link may
  // be missing; a null is passed down the chain and tested once, at the province.
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  CTorGraphicalMap* map = idler != nullptr ? idler->GetGraphicalMap() : nullptr;
  CProvinceGraphics* province = map != nullptr ? map->GetProvinceObject(provinceId) : nullptr;
  if (province == nullptr)
    return false;
  province->ShowAlliedObjective(icon, map);
  return true;
}

// The high-ambient colour that lifts a selected building's model out of the map's lighting.
constexpr uint32_t BUILDING_HIGHLIGHT = 0xFF606060;

// The building's model on the map of the game's controller lit while it is selected; nothing without a model.
void HighlightBuildingModel(int32_t provinceId, int32_t buildingType, bool highlighted)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  CTorGraphicalMap* map = idler != nullptr ? idler->GetGraphicalMap() : nullptr;
  CProvinceGraphics* province = map != nullptr ? map->GetProvinceObject(provinceId) : nullptr;
  // Both directions go through this one call: 0 takes the highlight away again. The model is null
  // as well when the province was not found.
  if (C3dObject* model = province != nullptr ? province->GetBuildingModel(buildingType) : nullptr)
    model->SetHighAmbient(highlighted ? BUILDING_HIGHLIGHT : 0);
}
} // namespace

// The order of the steps matters. The map is fetched before the first SetMapMode, the history is
// handed over before the capitals are checked and the areas built, and the AI starts only after
// that. What is registered here under this screen's pointer has its counterpart in the destructor.
CInGameScreen::CInGameScreen(CTorGraphics* graphics, CTorGui* gui, CTorApplication* application, bool multiplayer,
                             const CLocalPlayerSetup& setup, CSession* session)
    : CInGameIdler(session, application, graphics), m_Gui(gui), m_LocalPlayerSetup(setup),
      m_FrontLines(std::make_unique<CFrontLineRenderer>()), m_HierarchyLines(std::make_unique<CHierarchyLines>())
{
  m_FrontLines->Init(graphics);
  m_HierarchyLines->Init(graphics);
  if (m_Gui != nullptr)
    m_Gui->SetLabel("click");
  // This clock serves only the LogTiming lines of the start-up and is freed at the end of the
  // constructor.
  m_StartUpClock.reset(GetSystem()->CreateClock());
  if (m_StartUpClock != nullptr)
  {
    m_StartUpClock->Start();
    // The first stamp, so that the first timing line counts from here and not from zero.
    m_TimingStamp = m_StartUpClock->GetTime();
  }
  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles(MUSIC_FOLDER, names, ".mp3");
  // The folder is put in front of each name found, giving the paths that UpdateMusic plays when
  // the song list is empty.
  for (const CString& name : names)
    m_MusicFiles.push_back(CString(MUSIC_FOLDER) + "/" + name);
  SetRandomModeFlag(false);
  if (graphics != nullptr)
    graphics->AddLostDeviceInterface(this);
  SetMultiplayer(multiplayer);

  // Fetched before SetMapMode below, which leaves the map's objects alone while this pointer is
  // null. The screen does not own the map.
  m_GraphicalMap = CTorIdler::GetGraphicalMap();
  if (m_GraphicalMap != nullptr)
    m_GraphicalMap->SetCamera(GetMapCamera());
  // The units' orders given on the map show at their targets on this screen's map.
  SetUnitOrderProjectionHook(this, [this](const CUnit& unit, const CProvince& target, const char* type)
  {
    // The hook holds a pointer to this screen, so the destructor must clear it under the same key.
    // The map is tested on each call, since a screen can exist without one.
    if (m_GraphicalMap != nullptr)
      m_GraphicalMap->GetProvinceManager().GetUnitCounters().ShowOrderProjection(unit, target, type);
  });
  // The game state decides the local player's allied objective icons; the screen's map shows them.
  SetAlliedObjectiveIconView(ShowAlliedObjective);
  // This view and the one above are plain functions that hold no pointer to the screen. They reach
  // its map only once SetInGameIdler has run further down.
  SetBuildingHighlightView(HighlightBuildingModel);
  SetMapMode(0);
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  options.SetLayerMask(START_LAYER_MASK);
  options.SetMode(0);
  options.SetMapModeFlag(false);
  const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  // The building types come from one shared database, so a factor set here holds for whoever reads
  // them, not just for this screen.
  for (int32_t index = 0; index < buildings.GetBuildingCount(); ++index)
    buildings.GetBuildingFromIndex(index)->SetFactor(1.0f);

  // Must come before the capitals and areas below, which work on the countries as the history or
  // the save left them.
  HandOverHistory();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // From here on, code that asks the game state for its controller gets this screen, though its
  // constructor is still running. UntieGame takes back this tie and the map's.
  state.SetInGameIdler(this);
  if (CMap* map = GetMap())
    map->SetIdler(this);
  if (m_GraphicalMap != nullptr)
    m_GraphicalMap->UpdateResourceIcons();
  // A loaded game's capitals were saved and stand until the next day's check, as in the running game: a missing
  // one is chosen again without entering the history.
  const bool newGame = !state.IsLoadedFromSave();
  for (CCountry* country : state.GetCountries())
    if (country != nullptr && (newGame || country->GetCapitalLocation() == nullptr))
      country->CheckCapital(newGame);
  COwnerArea::BuildAllAreas();
  if (newGame)
  {
    COwnerArea::RebuildAlliedAreas();
    COwnerArea::RebuildSupplierAreas();
  }
  else
    CSupplierArea::RebuildAfterLoad();
  LogTiming("Knowledge refreshment<");
  // Started only after the capitals are checked and the areas stand.
  state.StartAI();
  LogTiming("AI Started<");
  SetRandomModeFlag(false);

  if (m_Gui != nullptr)
  {
    // Made here: the front end's own menu goes with the front end.
    m_RightClickMenu = m_Gui->CreateWindow(RIGHT_CLICK_MENU);
    if (m_RightClickMenu != nullptr)
      m_RightClickMenu->Hide();
  }
  // Registered under two file names; the destructor has to remove the same two pairs.
  ReloadRegistry::Add(MENU_BAR_FILE, this);
  ReloadRegistry::Add(UNIT_PANEL_FILE, this);
  LogTiming("Final idler initialisation<");
  // From now on LogTiming has no clock and would report a difference of 0.
  m_StartUpClock.reset();
}

// Takes back what the constructor registered: the order hook, the reload entries, the lost-device
// entry and, last, the ties to the game state, the map and the camera. Windows closed by Stop are
// not handled again, apart from the lobby and the tutorial, whose reset does nothing if they have
// already gone.
CInGameScreen::~CInGameScreen()
{
  ClearUnitOrderProjectionHook(this);
  m_IngameLobby.reset();
  m_Tutorial.reset();
  ClearTemporaryMapObjects();
  m_AutomationArrows.clear();
  // The units' arrows stay with the map, which outlives the screen.
  if (m_GraphicalMap != nullptr)
    m_GraphicalMap->GetProvinceManager().GetUnitArrows().ClearAll();
  ReloadRegistry::Remove(MENU_BAR_FILE, this);
  ReloadRegistry::Remove(UNIT_PANEL_FILE, this);
  // An exception that leaves a destructor ends the program, so a failed save is logged and the
  // teardown goes on. CException has a branch of its own because its message comes from GetText.
  try
  {
    GetSettings()->Save();
  }
  catch (const CException& exception)
  {
    KLOG(LOG_ERROR) << "The settings could not be saved: " << exception.GetText() << std::endl;
  }
  catch (const std::exception& exception)
  {
    KLOG(LOG_ERROR) << "The settings could not be saved: " << exception.what() << std::endl;
  }
  if (g_Graphics != nullptr)
    g_Graphics->RemoveLostDeviceInterface(this);
  m_StartTimer.reset();
  // The line is given back with Release and not deleted; the pointer is then cleared so that it
  // cannot be released twice.
  if (m_Line != nullptr)
    m_Line->Release();
  m_Line = nullptr;
  Kill(m_RightClickMenu);
  UntieGame();
}

// Brings a new game's history into the game state, while a loaded game keeps what its save holds.
// Missing areas are created in both cases, after the transfer, so that whatever it brought in is
// there by then.
void CInGameScreen::HandOverHistory()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const bool loaded = state.IsLoadedFromSave();
  // A loaded game has its history from the save, the history's leaders among them: the save names each by id
  // where it serves or waits, with what play changed of it. Handing them over again would apply their history
  // once more (their ranks back to the history's) and bring back those that left play.
  if (!loaded)
    GetHistoryDatabase()->TransferToGame(state.GetCurrentDate());
  COwnerArea::CreateMissingAreas();
  LogTiming("Moving History to Gamestate<");
  // In a new game each active war is dated to the game's current day. A loaded war keeps its date,
  // which would otherwise jump to the day of loading.
  if (!loaded)
    for (CWar* war : state.GetActiveWars())
      war->SetDate(state.GetCurrentDate());
}

// Logs the time since the previous call and moves the stamp on, so each line covers one stretch of
// the start-up. The labels end in "<" and the closing ">" is added here: with stamps of 2.0 and
// 2.5, "AI Started<" becomes "AI Started<0.5>".
void CInGameScreen::LogTiming(const char* label)
{
  // Without a clock the old stamp stands in for the current time, which makes the difference 0.
  const double now = m_StartUpClock != nullptr ? m_StartUpClock->GetTime() : m_TimingStamp;
  KLOG_AT(TIMING_SOURCE, __LINE__, LOG_TIMING) << label << now - m_TimingStamp << ">" << std::endl;
  m_TimingStamp = now;
}

// Clears each tie only if it still points at this screen. If another screen has taken its place in
// the state or the map, that screen's pointer must stay.
void CInGameScreen::UntieGame()
{
  if (CCurrentGameState* state = CCurrentGameState::GetExisting(); state != nullptr && state->GetInGameIdler() == this)
    state->SetInGameIdler(nullptr);
  if (CMap* map = GetMap(); map != nullptr && map->GetIdler() == this)
    map->SetIdler(nullptr);
  // Only while the application still has the map it gave the camera to.
  CTorGraphicalMap* graphicalMap = CTorIdler::GetGraphicalMap();
  // The stored map pointer is only compared here; the calls go through the pointer just fetched
  // from the application. A camera set by someone else is left in place.
  if (graphicalMap != nullptr && graphicalMap == m_GraphicalMap && graphicalMap->GetCamera() == GetMapCamera())
    graphicalMap->SetCamera(nullptr);
}

// The base class deals with the event first. It is then kept in m_InputEvents whether or not the
// base class made use of it.
void CInGameScreen::HandleInput(CInputEvent& event)
{
  CInGameIdler::HandleInput(event);
  m_InputEvents.Append(event);
}

// Takes down the windows while the screen object itself lives on. The right-click menu, made in
// the constructor, stays until the destructor. The GUI is told that it is being purged for the
// whole length of the method.
void CInGameScreen::Stop()
{
  if (m_Gui != nullptr)
    m_Gui->SetPurging(true);
  CBattleDisplay::Set(nullptr);
  DetachButtons();
  // Its windows go while the GUI still knows them.
  m_Tutorial.reset();
  if (m_IngameLobby != nullptr)
  {
    // The window is fetched before the lobby object goes, because afterwards there is nothing left
    // to ask for it. It is then killed separately.
    CFixedWindow* lobby = m_IngameLobby->GetWindow();
    m_IngameLobby.reset();
    Kill(lobby);
  }
  // The map lets go of the view before the device deletes it, and the screen's own pointer is
  // cleared last. In another order the map would hold a deleted view for a moment.
  if (CRenderView* view = GetRenderView())
  {
    if (m_GraphicalMap != nullptr)
      m_GraphicalMap->SetView(nullptr);
    if (g_Graphics != nullptr)
      g_Graphics->DeleteRenderView(view);
    SetRenderView(nullptr);
  }
  m_TopBar.reset();
  m_PainterBar.reset();
  m_ResourceBar.reset();
  m_AlertManager.reset();
  m_Chat.reset();
  m_PauseNotice.reset();
  m_MultiplayerHandler.reset();
  m_GotoBox.reset();
  m_Console.reset();
  m_MissionWindow.reset();
  m_NuclearWindow.reset();
  m_SpyCardWindow.reset();
  m_ProvinceView.reset();
  m_VictoryView.reset();
  // The plan manager is not destroyed here, so its handler is emptied before the battle plan
  // window goes. Otherwise a later change of plans could still call a handler set for that window.
  if (CBattlePlanManager* plans = FindBattlePlanManager(this))
    plans->SetPlansChangedHandler({});
  m_BattlePlanWindow.reset();
  m_ShownProvinceId = 0;
  m_ShownProvinceCount = 0;
  m_OrdersView.reset();
  ShowCombatView(nullptr);
  m_OOBBrowser.reset();
  m_SideMenus.clear();
  m_SingleUnitPanel.reset();
  m_MultiUnitPanel.reset();
  m_ReorgPanel.reset();
  m_MessageLogView.reset();
  Kill(m_MenuBar);
  // The rows go with the list: their shields hold the device.
  if (m_ChatList != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_ChatList))
    m_ChatList->DeleteAllItems();
  Kill(m_ChatList);
  Kill(m_MainMenuBackground);
  Kill(m_Minimap);
  Kill(m_MinimapBackground);
  m_MessageSettingsPage.reset();
  m_SettingsScreen.reset();
  // The save list's rows name the screen's observer: they go first.
  if (CGuiListbox* saves = GetSaveList())
    saves->DeleteAllItems();
  Kill(m_InGameMenu);
  // Taken by reference, so that Kill gets the stored pointer itself and not a copy of it.
  for (CTextBox*& text : m_PauseTexts)
    Kill(text);
  Kill(m_MinimapOverlay);
  // The icons leave the row before it goes; their dialogs go unanswered.
  StartDiploMessages(nullptr);
  Kill(m_DiplomaticIcons);
  for (std::unique_ptr<CCountryView>& view : m_CountryViews)
    view.reset();
  // The base class stops after the screen's own windows have gone, and only then is the game
  // marked as no longer started.
  CInGameIdler::Stop();
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->SetGameStarted(false);
  // Ends the purging begun at the top. A return added anywhere in between would leave the GUI in
  // that state.
  if (m_Gui != nullptr)
    m_Gui->SetPurging(false);
}

// Works in two passes: the first clears by the old mode in m_MapMode, the second builds by the new
// one. Going from 6 to 18 clears the radar circles and spy icons, then shows the air icons. A mode
// without objects of its own, such as 0, only clears. Without a graphical map the mode is just
// stored and passed on.
void CInGameScreen::SetMapMode(int32_t mode)
{
  // What the mode left puts on the map goes; what the new one shows comes (the radar and the spy icons, the air
  // and the naval icons, the nuclear ranges, the supply lines, the arrow mode's arrows). Choosing the mode shown
  // again builds them anew.
  if (m_GraphicalMap != nullptr)
  {
    CProvinceManager& manager = m_GraphicalMap->GetProvinceManager();
    if (m_MapMode == RADAR_MAP_MODE)
    {
      manager.ClearRadarCircles();
      manager.ClearSpyIcons();
    }
    if (m_MapMode == AIR_MAP_MODE)
      manager.ClearAirIcons();
    if (m_MapMode == NAVAL_MAP_MODE)
      manager.ClearNavalIcons();
    if (m_MapMode == NUCLEAR_RANGE_MAP_MODE)
      manager.ClearNuclearRangeCircles();
    if (m_MapMode == SUPPLY_MAP_MODE)
      manager.GetUnitArrows().ClearSupplyArrowsOfAll();
    if (m_MapMode == ARROW_MAP_MODE)
      manager.ClearForeignUnitArrows();
    // Unlike the icons, the mission and nuclear windows are left alone when the same mode is
    // chosen again; they are hidden only when the mode really changes.
    if (m_MapMode == CMissionMapmodeWindow::MAP_MODE && mode != m_MapMode && m_MissionWindow != nullptr &&
        m_MissionWindow->IsVisible())
      m_MissionWindow->Hide();
    if (m_MapMode == CNuclearMapModeWindow::MAP_MODE && mode != m_MapMode && m_NuclearWindow != nullptr)
      m_NuclearWindow->Hide();
    if (mode == RADAR_MAP_MODE)
    {
      manager.CreateRadarStationObjects();
      manager.ShowSpyMissionIcons();
    }
    if (mode == AIR_MAP_MODE)
      manager.ShowAirIcons();
    if (mode == NAVAL_MAP_MODE)
      manager.ShowNavalIcons();
    if (mode == NUCLEAR_RANGE_MAP_MODE)
      manager.CreateNuclearRangeCircles();
    if (mode == SUPPLY_MAP_MODE)
      manager.CreateSupplyArrows();
    if (mode == ARROW_MAP_MODE)
      manager.CreateMovementArrows();
  }
  // Stored only now, because the clearing above has to see the mode that is being left.
  m_MapMode = mode;
  if (CMap* map = GetMap())
    map->SetMapMode(mode);
}

// Returns null without a map or a unit, so a caller has to test the result.
CUnitArrow* CInGameScreen::CreateUnitArrow(CUnit* unit, const std::vector<int32_t>& path, const CString& type)
{
  if (m_GraphicalMap == nullptr || unit == nullptr)
    return nullptr;
  return CreateUnitPathArrow(*m_GraphicalMap, *unit, path, type);
}

// The new arrow belongs to the list the caller passes in and goes when that list is cleared. If no
// arrow could be made, nothing is added, so the list gets no null entries from here.
void CInGameScreen::CreatePathArrow(const std::vector<int32_t>& provinces, const CString& type,
                                    std::vector<std::unique_ptr<CUnitArrow>>& owner)
{
  if (m_GraphicalMap == nullptr)
    return;
  if (CUnitArrow* arrow = CreateProvincePathArrow(*m_GraphicalMap, provinces, type))
    owner.emplace_back(arrow);
}

// Redraws the plans from nothing: old icons and arrows go first, then those of all the player's
// units under an agent are drawn, with the given unit set apart. Null or another country's unit
// leaves only the clearing. A unit of the player's without an agent gets its counter state and no
// plans.
void CInGameScreen::DrawPlanArrows(CUnit* unit)
{
  // The icons are hidden, not destroyed. Those still wanted are shown again by the loop over the
  // objectives below.
  if (m_GraphicalMap != nullptr)
    for (CProvinceGraphics* entry : m_GraphicalMap->GetProvinceManager().GetEntries())
      if (C3dObject* icon = entry != nullptr ? entry->GetObjectiveIcon() : nullptr; icon != nullptr && icon->IsVisible())
        icon->Hide();
  // The list owns its arrows, so clearing it also removes them from memory.
  m_AutomationArrows.clear();
  if (unit == nullptr || unit->GetOwner() != GetPlayerTag())
    return;
  // The unit's counters tell whether an agent commands it.
  const bool automated = unit->FindTopAIUnit() != nullptr;
  // Set before the return below, so that a unit without an agent gets its state too: 1, against 2
  // for one that an agent commands.
  if (m_GraphicalMap != nullptr)
    if (CUnitMapObject* object = m_GraphicalMap->GetProvinceManager().GetUnitCounters().GetMapObject(*unit))
      object->SetCounterState(automated ? 2 : 1);
  if (!automated)
    return;
  const CCountry* player = GetPlayerTag().GetCountry();
  if (player == nullptr)
    return;
  for (CUnit* own : player->GetUnits())
  {
    // The loop takes in each unit with an agent above it, not just the selected one.
    if (own == nullptr || own->FindTopAIUnit() == nullptr)
      continue;
    // Decides the look: the selected unit's icons get state 0 and the arrow type
    // "AutomationArrow", those of the other units state 1 and "OtherAutomationArrow".
    const bool selected = own == unit;
    const CUnitPlan& plan = own->GetPlan();
    // A front line needs both a place where the unit stands and an area of operations that is not
    // empty.
    if (own->GetLocation() != nullptr && !plan.GetOpsArea().IsEmpty())
      m_FrontLines->BuildFrontLine(*own);
    if (m_GraphicalMap != nullptr)
      for (const CObjective& objective : plan.GetObjectives())
        if (CProvinceGraphics* entry = m_GraphicalMap->GetProvinceObject(objective.GetProvince()))
          if (C3dObject* icon = entry->SetObjectiveIcon(m_GraphicalMap))
          {
            icon->SetState(selected ? 0 : 1);
            icon->Show();
          }
    // The test for an empty path also guards the call of front() below, which is undefined on an
    // empty container.
    if (own->IsArmy() && own->GetCompositionType() == 0 && !plan.GetPath().empty())
    {
      // The layer's two arrow lists each get one: the arrow and the arrow mode's copy.
      std::vector<int32_t> provinces;
      // The arrow has to start where the unit stands, but the path may begin with the next
      // province. A unit in 12 with the path 15, 18 gives 12, 15, 18; the path 12, 15, 18 is taken
      // as it is, so 12 does not appear twice.
      if (own->GetLocation() != nullptr && plan.GetPath().front() != own->GetLocation()->GetId())
        provinces.push_back(own->GetLocation()->GetId());
      provinces.insert(provinces.end(), plan.GetPath().begin(), plan.GetPath().end());
      const CString type(selected ? "AutomationArrow" : "OtherAutomationArrow");
      for (int copy = 0; copy < 2; ++copy)
        CreatePathArrow(provinces, type, m_AutomationArrows);
    }
  }
}

// The list holds plain pointers that this method must free: through the graphics device while
// there is one, otherwise directly. The list is emptied afterwards, so a second call finds nothing
// to free.
void CInGameScreen::ClearTemporaryMapObjects()
{
  for (C3dObject* object : m_TemporaryMapObjects)
    if (g_Graphics != nullptr)
      g_Graphics->DeleteObject(object, nullptr);
    else
      delete object;
  m_TemporaryMapObjects.clear();
  // Reset together with the objects, so that no record remains of what the removed convoy arrows
  // were made for.
  m_ConvoyArrowsMadeFor = -1;
}

// --- Country screens and side menus ---

void CInGameScreen::OnDecisionsReloaded()
{
  // A dynamic_cast of a null pointer gives null, so places whose screen was never built are passed
  // over without a test of their own.
  for (const std::unique_ptr<CCountryView>& view : m_CountryViews)
    if (auto* diplomacy = dynamic_cast<CDiplomacyView*>(view.get()))
      diplomacy->BuildDecisionList();
    else if (auto* politics = dynamic_cast<CPoliticsView*>(view.get()))
      politics->BuildDecisionList();
}

// An index out of range and a screen not yet built give the same answer, null. Callers can
// therefore pass m_CurrentCountryView without checking it first.
CCountryView* CInGameScreen::GetCountryView(int32_t index) const
{
  return index >= 0 && index < COUNTRY_VIEW_COUNT ? m_CountryViews[static_cast<size_t>(index)].get() : nullptr;
}

// Takes over the view and destroys the one that held the place before. With an index out of range
// the view handed in is destroyed on return, since nothing has taken it over.
void CInGameScreen::SetCountryView(int32_t index, std::unique_ptr<CCountryView> view)
{
  if (index >= 0 && index < COUNTRY_VIEW_COUNT)
    m_CountryViews[static_cast<size_t>(index)] = std::move(view);
}

bool CInGameScreen::IsCountryViewOpen(int32_t index) const
{
  const CCountryView* view = GetCountryView(index);
  return view != nullptr && view->IsShown();
}

bool CInGameScreen::IsAnyCountryViewOpen() const
{
  for (int32_t index = 0; index < COUNTRY_VIEW_COUNT; ++index)
    if (IsCountryViewOpen(index))
      return true;
  return false;
}

// Opens a country screen, or closes it if it is the one already open. With 2 open, asking for 2
// hides it and brings the minimap back; asking for 4 hides 2 and shows 4 in its place.
void CInGameScreen::ShowCountryView(int32_t index)
{
  bool toggle = false;
  if (IsAnyCountryViewOpen())
  {
    // Asked before the loop hides the screens; afterwards the answer would no longer tell a second
    // press from a first one.
    toggle = IsCountryViewOpen(index);
    for (const std::unique_ptr<CCountryView>& view : m_CountryViews)
      if (view != nullptr && view->IsShown())
      {
        view->OnLeave();
        view->Hide();
      }
    if (m_MainMenuBackground != nullptr)
      m_MainMenuBackground->Hide();
  }
  // Stored even if the screen is being closed or does not exist, which is why the readers of this
  // index also test for null and IsShown.
  m_CurrentCountryView = index;
  CloseSideMenus();
  CCountryView* current = GetCountryView(index);
  if (current == nullptr)
    KLOG(LOG_KERNEL_RELEASE) << "The country screen " << index << " is not built yet" << std::endl;
  if (toggle || current == nullptr)
    ShowMinimap(true);
  else
  {
    // The minimap and the country screens exclude each other: it goes here and returns in the
    // branch above when no screen comes up.
    ShowMinimap(false);
    FitMainMenuBackground();
    current->PrepareWindows();
    current->Show();
  }
  CloseTransientPanels();
}

void CInGameScreen::AddMessageLogEntry(std::unique_ptr<CMessage> message)
{
  if (message == nullptr)
    return;
  // The move leaves the local pointer empty, so the view below gets the message from the end of
  // the log. This relies on the base class having appended it there.
  CInGameIdler::AddMessageLogEntry(std::move(message));
  if (m_MessageLogView != nullptr)
    m_MessageLogView->OnMessageKept(*GetMessageLog().back());
}

void CInGameScreen::ToggleMessageLog()
{
  if (m_MessageLogView != nullptr)
    m_MessageLogView->Toggle();
}

bool CInGameScreen::ShowMessageSubject(CMessage* message)
{
  if (m_MissionWindow != nullptr)
    m_MissionWindow->Hide();
  return CInGameIdler::ShowMessageSubject(message);
}

// Carries out a requested refresh by leaving, hiding and showing the screen again, then updates
// it. Several requests between two updates cost only one such round, because they share one flag.
void CInGameScreen::UpdateCountryView()
{
  CCountryView* current = GetCountryView(m_CurrentCountryView);
  if (current == nullptr || !current->IsShown())
  {
    // With no screen shown the request is dropped, so a screen opened later does not close and
    // reopen for an old one.
    m_CountryViewRefreshPending = false;
    return;
  }
  if (m_CountryViewRefreshPending)
  {
    m_CountryViewRefreshPending = false;
    current->OnLeave();
    current->Hide();
    current->Show();
  }
  current->Update();
}

// Marks the screen to be shown anew at the next UpdateCountryView and also tells the view itself,
// even if it is hidden at the moment.
void CInGameScreen::RequestCountryViewRefresh()
{
  m_CountryViewRefreshPending = true;
  if (CCountryView* current = GetCountryView(m_CurrentCountryView))
    current->RequestRefresh();
}

// Asks the possible owners in a fixed order, and the first that answers ends the search. Some
// owners end it even with an empty text; others, such as the top bar and the chat, pass the
// element on if their title is empty. A new owner has to stand before the victory view, or it is
// not reached while that is shown.
void CInGameScreen::GetElementTooltip(SToolTipText& result, CGuiObject* element)
{
  // Details views float over the panels that open them, the event windows over everything.
  for (const std::unique_ptr<CUpdateable>& updateable : GetUpdateables())
    if ((dynamic_cast<CBrigadeView*>(updateable.get()) != nullptr ||
         dynamic_cast<CEventWindow*>(updateable.get()) != nullptr) &&
        updateable->OwnsGuiObject(element))
    {
      updateable->GetTooltip(result, element);
      return;
    }
  // The browser answers by the position of the mouse and not by the element, so it needs a mouse
  // as well as an element inside its window.
  if (element != nullptr && m_OOBBrowser != nullptr && m_OOBBrowser->IsOpen() && m_OOBBrowser->GetWindow() != nullptr &&
      m_OOBBrowser->GetWindow()->Contains(element) && GetMouse() != nullptr)
  {
    // Starts from an empty text, as the browser fills it in place. If it has no answer, the search
    // goes on.
    result = SToolTipText();
    if (m_OOBBrowser->GetToolTip(GetMouse()->GetPosition(), result))
      return;
  }
  // Many elements are matched by their scope, which names the part they belong to. The null test
  // comes first because GetScope is called on the element.
  if (element != nullptr && m_PainterBar != nullptr && element->GetScope() == CPainterBar::SCOPE)
  {
    result = m_PainterBar->GetToolTip(element);
    return;
  }
  if (element != nullptr && m_MissionWindow != nullptr && element->GetScope() == CMissionMapmodeWindow::SCOPE)
  {
    result = m_MissionWindow->GetToolTip(element);
    return;
  }
  if (element != nullptr && m_SpyCardWindow != nullptr && m_SpyCardWindow->IsVisible() &&
      element->GetScope() == CSpyCardUI::SCOPE)
  {
    result = m_SpyCardWindow->GetTooltip(element);
    return;
  }
  if (element != nullptr && m_NuclearWindow != nullptr && element->GetScope() == CNuclearMapModeWindow::SCOPE)
  {
    result = m_NuclearWindow->GetToolTip(element);
    return;
  }
  // The target info is reached through the nuclear window, so that window and the info itself are
  // both tested before the scope is compared.
  if (element != nullptr && m_NuclearWindow != nullptr && m_NuclearWindow->GetTargetInfo() != nullptr &&
      element->GetScope() == CNuclearTargetInfo::SCOPE)
  {
    result = m_NuclearWindow->GetTargetInfo()->GetToolTip(element);
    return;
  }
  if (element != nullptr && m_MessageSettingsPage != nullptr && m_MessageSettingsPage->IsOpen() &&
      element->GetScope() == CMessageSettingsItem::SCOPE)
  {
    result = m_MessageSettingsPage->GetTooltip(element);
    return;
  }
  if (element != nullptr && m_TopBar != nullptr && element->GetScope() == CTopBar::SCOPE)
  {
    result = m_TopBar->GetTooltip(element);
    if (!result.title.IsEmpty())
      return;
  }
  if (element != nullptr && m_Chat != nullptr && element->GetScope() == CInGameChat::SCOPE)
  {
    result = m_Chat->GetChatPlayerTooltip(element);
    if (!result.title.IsEmpty())
      return;
  }
  if (element != nullptr && element->GetScope() == CDiploMessageHandler::SCOPE)
  {
    result = GetDiploMessages().GetToolTip(element);
    return;
  }
  if (element != nullptr && m_AlertManager != nullptr && element->GetScope() == CAlertManager::SCOPE)
  {
    result = m_AlertManager->GetTooltip(element);
    return;
  }
  if (element != nullptr && m_ResourceBar != nullptr && element->GetScope() == CResourceBar::SCOPE)
  {
    result = m_ResourceBar->GetToolTip(element);
    return;
  }
  if (element != nullptr && element->GetScope() == COutLinerMember::SCOPE && m_TopBar != nullptr &&
      m_TopBar->GetOutLiner() != nullptr)
  {
    result = m_TopBar->GetOutLiner()->GetTooltip(element);
    return;
  }
  // The open check has to come first, since m_BattlePlanWindow is used here without a null test of
  // its own.
  if (IsBattlePlanWindowOpen() && m_BattlePlanWindow->OwnsElement(element))
  {
    result = m_BattlePlanWindow->GetTooltip(element);
    return;
  }
  if (m_CombatView != nullptr && m_CombatView->OwnsElement(element))
  {
    m_CombatView->GetTooltip(result, element);
    return;
  }
  // The open ledger answers for its own elements and the charts' marks.
  if (const CStatisticsLedger* ledger = m_TopBar != nullptr ? m_TopBar->GetLedger() : nullptr;
      ledger != nullptr && ledger->IsOpen())
  {
    result = ledger->GetTooltip(element);
    if (!result.title.IsEmpty() || !result.text.IsEmpty())
      return;
  }
  // The victory view answers every element while it is shown.
  if (m_VictoryView != nullptr && m_VictoryView->IsVisible())
  {
    result = m_VictoryView->GetTooltip(element);
    return;
  }
  // Reached only while the victory view itself is hidden. The modifiers view belongs to it but can
  // be visible on its own.
  if (const CTriggeredModifiersView* modifiers = m_VictoryView != nullptr ? m_VictoryView->GetTriggeredModifiersView() : nullptr;
      modifiers != nullptr && modifiers->IsVisible() && modifiers->GetTooltip(element, result))
    return;
  CCountryView* current = GetCountryView(m_CurrentCountryView);
  if (current != nullptr && current->IsShown())
  {
    // A country screen counts as having answered if any of its three texts is filled, so a tooltip
    // without a title still gets through.
    result = current->GetToolTip(element);
    if (!result.title.IsEmpty() || !result.text.IsEmpty() || !result.third.IsEmpty())
      return;
  }
  if (m_SingleUnitPanel != nullptr && m_SingleUnitPanel->IsVisible() && m_SingleUnitPanel->OwnsElement(element))
  {
    result = m_SingleUnitPanel->BuildToolTip(element);
    return;
  }
  // The unit views are asked before the panel that holds them, so the text of a single unit wins
  // over the panel's.
  if (m_MultiUnitPanel != nullptr && m_MultiUnitPanel->IsVisible())
    for (int32_t index = 0; index < m_MultiUnitPanel->GetViewCount(); ++index)
      if (CUnitView* view = m_MultiUnitPanel->GetView(index); view != nullptr && view->OwnsElement(element))
      {
        view->BuildToolTip(result, element);
        return;
      }
  if (m_MultiUnitPanel != nullptr && m_MultiUnitPanel->IsVisible() && m_MultiUnitPanel->OwnsElement(element))
  {
    result = m_MultiUnitPanel->BuildToolTip(element);
    return;
  }
  if (m_ProvinceView != nullptr && m_ProvinceView->IsVisible())
  {
    result = m_ProvinceView->GetTooltip(element);
    if (!result.title.IsEmpty())
      return;
  }
  // The last resort for what nobody else answered. It replaces whatever an earlier owner without a
  // proper answer left in the result.
  result = GetHudElementTooltip(element);
}

void CInGameScreen::ShowMinimap(bool show)
{
  // The three parts are shown and hidden together, and each may be missing. The loop over a braced
  // list needs one common element type, which the cast provides.
  for (CGuiObject* element : {static_cast<CGuiObject*>(m_Minimap), m_MinimapBackground, m_MinimapOverlay})
    if (element != nullptr)
    {
      if (show)
        element->Show();
      else
        element->Hide();
    }
}

void CInGameScreen::FitMainMenuBackground()
{
  if (m_MainMenuBackground != nullptr)
    m_MainMenuBackground->Show();
}

// The entries are used without a null test, here and in the methods below, because AddSideMenu
// refuses null.
bool CInGameScreen::IsAnySideMenuOpen() const
{
  for (const std::unique_ptr<CSideMenu>& menu : m_SideMenus)
    if (menu->IsOpen())
      return true;
  return false;
}

void CInGameScreen::CloseSideMenus()
{
  for (const std::unique_ptr<CSideMenu>& menu : m_SideMenus)
    if (menu->IsOpen())
      menu->Hide();
}

// Hides and shows each open menu so that it starts again as if newly opened. Closed menus stay
// closed.
void CInGameScreen::ReopenSideMenus()
{
  for (const std::unique_ptr<CSideMenu>& menu : m_SideMenus)
    if (menu->IsOpen())
    {
      menu->Hide();
      menu->Show();
      menu->BringToFront();
    }
}

// Closes whatever menu is open, then opens the one asked for unless it was just closed. With menu
// 1 open, index 1 only closes it, while index 2 closes 1 and opens 2.
void CInGameScreen::ToggleSideMenu(int32_t index)
{
  bool anyOpen = false;
  bool indexOpen = false;
  for (size_t place = 0; place < m_SideMenus.size(); ++place)
    if (m_SideMenus[place]->IsOpen())
    {
      anyOpen = true;
      indexOpen = indexOpen || static_cast<int32_t>(place) == index;
      m_SideMenus[place]->Hide();
    }
  if (anyOpen)
  {
    ShowElement(m_MainMenuBackground, false);
    if (m_MultiUnitPanel != nullptr)
      m_MultiUnitPanel->Hide();
    // The button closed its own menu: the unit panels come back with the selection, frame by frame.
    if (indexOpen)
      return;
  }
  // Tested only after the closing, so an index that names no menu, such as -1, still closes the
  // open one and opens nothing.
  if (index < 0 || index >= static_cast<int32_t>(m_SideMenus.size()))
    return;
  // The selection and the passing panels go before the menu is shown and brought to the front.
  Deselect(nullptr);
  CloseTransientPanels();
  CSideMenu& menu = *m_SideMenus[static_cast<size_t>(index)];
  menu.Show();
  menu.BringToFront();
}

CSideMenu* CInGameScreen::GetSideMenu(int32_t index) const
{
  return index >= 0 && index < static_cast<int32_t>(m_SideMenus.size()) ? m_SideMenus[static_cast<size_t>(index)].get()
                                                                        : nullptr;
}

// The order of adding gives each menu the index that ToggleSideMenu and GetSideMenu use. A null
// menu takes no place, so those added after it move up by one.
void CInGameScreen::AddSideMenu(std::unique_ptr<CSideMenu> menu)
{
  if (menu != nullptr)
    m_SideMenus.push_back(std::move(menu));
}

// Ends the lobby but keeps the object, since IsLobbyPermitting goes on asking it whether it has
// finished. The handler is made once; later calls keep the first. Its callback holds this screen,
// and Stop destroys the handler.
void CInGameScreen::StartMultiplayerHandler()
{
  if (m_IngameLobby == nullptr)
    return;
  m_IngameLobby->Finish();
  m_IngameLobby->Close();
  if (m_MultiplayerHandler == nullptr)
    m_MultiplayerHandler = std::make_unique<CMultiplayerHandler>(*this, m_Gui,
                                                                 [this]
                                                                 {
                                                                   ShowMainMenu();
                                                                   OpenSaveMenu();
                                                                 });
}

// Compares the state before and after the base class has acted, so the notice appears only when a
// running game really became paused. A further request during a pause leaves it alone, as does one
// the base class did not carry out.
void CInGameScreen::TogglePause(bool value, const CString& playerName)
{
  const bool paused = IsPaused();
  CInGameIdler::TogglePause(value, playerName);
  if (!paused && IsPaused() && m_PauseNotice != nullptr)
    m_PauseNotice->OnPauseBegun(playerName, GetTimer() != nullptr ? GetTimer()->GetTime() : 0.0);
}

// Every network game's start makes a lobby; a screen without one holds nothing back.
bool CInGameScreen::IsLobbyPermitting() const { return m_IngameLobby == nullptr || m_IngameLobby->IsFinished(); }

bool CInGameScreen::IsLocalControlAllowed() const { return IsLobbyPermitting(); }

void CInGameScreen::OnChatAllies()
{
  if (m_Chat != nullptr)
    m_Chat->SelectChatTargetAllies();
}

void CInGameScreen::OnChatEnemies()
{
  if (m_Chat != nullptr)
    m_Chat->SelectChatTargetEnemies();
}

void CInGameScreen::OnChatAll()
{
  if (m_Chat != nullptr)
    m_Chat->SelectChatTargetAll();
}

void CInGameScreen::OnChatNone()
{
  if (m_Chat != nullptr)
    m_Chat->SelectChatTargetNone();
}

// Does nothing outside a multiplayer game. The chat is handed the menu bar's message log window,
// or null while there is no menu bar.
void CInGameScreen::OpenChat()
{
  if (m_Chat != nullptr && IsMultiplayer())
    m_Chat->OpenChat(m_MenuBar != nullptr ? m_MenuBar->GetWindow("messagelog_window") : nullptr);
}

void CInGameScreen::CloseChat()
{
  if (m_Chat == nullptr)
    return;
  // The log the chat hid comes back.
  if (m_MessageLogView != nullptr && m_MessageLogView->IsOpen() && m_Chat->IsOpen())
    ToggleMessageLog();
  // Closed last, because the check above needs the chat to still report that it is open.
  m_Chat->CloseChat();
}

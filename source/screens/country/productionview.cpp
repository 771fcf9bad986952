/*
 * Runs the production screen: the construction queue, the AI's needs, the convoys and the
 * deployment pool as lists, the country's figures, and the builders and smaller windows opened
 * from it. Show fills most of this at once; Update then compares the lists with the country's data
 * each frame and rebuilds or refreshes rows. An open confirmation or designer takes over the frame
 * and the tooltips. The designers and convoy windows live as long as the screen, while the
 * confirmation is made per building. Observers and rows point back here, so they must go before
 * the windows or the screen do.
 */
#include "screens/country/productionview.h"

#include "ai/aistrategy.h"
#include "commands/setupcommands.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "map/convoyshipcount.h"
#include "map/theatre.h"
#include "net/session.h"
#include "nuclear/nuclearforces.h"
#include "screens/country/aineedentry.h"
#include "screens/country/buildqueueentry.h"
#include "screens/country/convoyfigures.h"
#include "screens/airbuilder/airbuilder.h"
#include "screens/brigadebuilder/brigadebuilder.h"
#include "screens/divisiondesigner/divisiondesigner.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/listsync.h"
#include "screens/production/confirmbuild.h"
#include "screens/production/convoydetails.h"
#include "screens/production/convoyentry.h"
#include "screens/production/convoysettings.h"
#include "screens/production/deploymentitem.h"
#include "screens/production/radaraawindow.h"
#include "screens/shipbuilder/shipbuilder.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/deployment.h"
#include "unit/unit.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString Number(int32_t value) { return CString(std::to_string(value)); }

// The goods whose income each resource figure's elements explain.
struct SResource
{
  // The element names are this prefix followed by "_icon", "_label" or "_value".
  const char* prefix;
  // The index handed to the country's income tooltip.
  int32_t goods;
};
constexpr SResource RESOURCES[] = {{"energy", 5}, {"metal", 4}, {"rm", 6}, {"oil", 3},
                                   {"supplies", 0}, {"money", 2}, {"fuel", 1}};

// Elements whose tooltip is one localised text.
struct SPlainTip
{
  // Compared with the whole element name, not a part of it.
  const char* element;
  const char* key;
};
// A caption and its number are separate elements, so such a pair takes two rows with the same key.
constexpr SPlainTip PLAIN_TIPS[] = {
    {"deploy_all", "DEP_POOL_FILTER_ALL"},
    {"deploy_land", "DEP_POOL_FILTER_LAND"},
    {"deploy_air", "DEP_POOL_FILTER_AIR"},
    {"deploy_naval", "DEP_POOL_FILTER_NAVAL"},
    {"deploy_home", "DEP_POOL_FILTER_BUILDINGS"},
    {"deploy_deploy_button", "DEP_DEPLOY_BUTTON_SMALL"},
    {"deploy_delete_button", "DEP_DEPLOY_DELETE_SMALL"},
    {"deploy_big_button", "DEP_DEPLOY_BUTTON_BIG"},
    {"theatres_assign_button", "THEATRE_ASSIGN_TROOPS_DESC"},
    {"prod_info_pop", "POPULATION_IRO"},
    {"prod_info_pop_value", "POPULATION_IRO"},
    {"prod_info_manpower", "manpower"},
    {"prod_info_manpower_value", "manpower"},
    {"prod_info_land", "PROD_LAND_DIVS"},
    {"prod_info_land_value", "PROD_LAND_DIVS"},
    {"prod_info_naval", "PROD_NAVAL_DIVS"},
    {"prod_info_naval_value", "PROD_NAVAL_DIVS"},
    {"prod_info_air", "PROD_AIR_DIVS"},
    {"prod_info_air_value", "PROD_AIR_DIVS"},
    {"prod_info_nuke", "PROD_NUKE_DIVS"},
    {"prod_info_nuke_value", "PROD_NUKE_DIVS"},
    {"prod_info_nuke_sub", "PROD_NUKE_SHIPS"},
    {"prod_info_nuke_sub_value", "PROD_NUKE_SHIPS"},
    {"prod_info_nuke_air", "PROD_NUKE_AIR"},
    {"prod_info_nuke_air_value", "PROD_NUKE_AIR"},
};

// The keys of the building types behind "aa_button" and "radar_button". Those buttons are not
// named after their type, so the general search for building buttons doesn't find them by key.
const char* const ANTI_AIR_BUILDING = "anti_air";
const char* const RADAR_BUILDING = "radar_station";

bool IsAvailable(const CCountry& country, const char* key)
{
  // A key the building data lacks counts as unavailable rather than as an error.
  const CBuilding* building = CBuildingDataBase::GetInstance()->GetBuilding(key);
  return building != nullptr && country.GetTechnologyStatus().IsBuildingAvailable(*building);
}

// The list emptied and filled again, its scroll kept where it was.
template <typename Fill> void Refill(CGuiListbox& list, Fill&& fill)
{
  // The value -1 marks a list without a scrollbar. The position has to be read before the rows go,
  // since an empty list has nothing to scroll.
  CScrollbar* bar = list.GetScrollbar();
  const int32_t scroll = bar != nullptr ? bar->GetValueThousandths() : -1;
  list.DeleteItemsFrom(0);
  fill();
  // The rows are laid out before the scroll is put back, so the old position is applied to the new
  // rows and not to the emptied list.
  list.Relayout();
  if (bar != nullptr && scroll > -1)
    bar->SetValue(scroll, false, false);
}
} // namespace

// The base has made the windows by the time this body runs, so the elements can be bound. The four
// designers and both convoy windows must all exist before the screen is first shown, hidden or
// asked whether it is shown: those methods use them without a null test. Only the confirmation may
// be null.
CProductionView::CProductionView(CInGameScreen* controller)
    : CCountryView(controller, "country_production", "topcolor_production", AUTOMATION_AREA)
{
  BindElements();
  m_DivisionDesigner = std::make_unique<CDivisionDesigner>(controller, CDivisionDesigner::WINDOW_TYPE, this);
  m_DivisionDesigner->Hide();
  m_AirBuilder = std::make_unique<CAirBuilder>(controller, CAirBuilder::WINDOW_TYPE, this);
  m_AirBuilder->Hide();
  m_BrigadeBuilder = std::make_unique<CBrigadeBuilder>(controller, CBrigadeBuilder::WINDOW_TYPE, this);
  m_BrigadeBuilder->Hide();
  m_ShipBuilder = std::make_unique<CShipBuilder>(controller, CShipBuilder::WINDOW_TYPE, this);
  m_ShipBuilder->Hide();
  m_ConvoyDetails = std::make_unique<CConvoyDetails>(controller, CConvoyDetails::WINDOW_TYPE);
  m_ConvoySettings = std::make_unique<CConvoySettings>(controller, CConvoySettings::WINDOW_TYPE);
}

CProductionView::~CProductionView()
{
  // The windows opened from this screen go first, while the screen they were given is still whole.
  m_ConfirmBuild.reset();
  m_ConvoyDetails.reset();
  m_ConvoySettings.reset();
  m_RadarAA.reset();
  m_DivisionDesigner.reset();
  m_AirBuilder.reset();
  m_BrigadeBuilder.reset();
  m_ShipBuilder.reset();
  // The main window still exists here, because the base destructor that removes it runs after this
  // body. That makes this the last moment to take the observers off its elements.
  m_Bindings.DetachAll(GetController() != nullptr ? GetController()->GetGui() : nullptr);
  const CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  // The GUI may have dropped the box already, and then the pointer must not be used.
  if (m_AutoDeploymentBox != nullptr && gui != nullptr && gui->IsKnownObject(m_AutoDeploymentBox))
    m_AutoDeploymentBox->RemoveObserver(&m_AutoDeployment);
  m_DeploymentFilter.ReleaseObservers();
  // The rows name this screen: they go before it.
  if (gui != nullptr && GetMainWindow() != nullptr && gui->IsKnownObject(GetMainWindow()))
    for (CGuiListbox* list : {GetQueueList(), GetNeedsList(), GetConvoyList(), GetDeploymentPool()})
      if (list != nullptr)
        list->DeleteAllItems();
}

// Looked up from the player's tag at each call and never stored, so the screen follows a change of
// the player's country. Callers must expect null.
CCountry* CProductionView::GetCountry() const
{
  return GetController() != nullptr ? GetController()->GetPlayerTag().GetCountry() : nullptr;
}

CGuiListbox* CProductionView::GetQueueList() const
{
  return GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("build_queue") : nullptr;
}

// Null as well when the row is of another class.
CBuildQueueEntry* CProductionView::GetQueueEntry(int32_t index) const
{
  CGuiListbox* queue = GetQueueList();
  return queue != nullptr ? dynamic_cast<CBuildQueueEntry*>(queue->GetItem(index)) : nullptr;
}

// Finds the elements of a freshly made main window and attaches the observers. It runs from the
// constructor and after each reload, so it starts by clearing what the previous binding collected.
// The pool is marked for rebuilding even when there is no window.
void CProductionView::BindElements()
{
  CFixedWindow* window = GetMainWindow();
  m_BuildingButtons.clear();
  m_RebuildPool = true;
  if (window == nullptr)
    return;
  // This window is part of the main window's layout rather than made by its type, so a reload
  // brings a new one.
  CFixedWindow* radar = window->GetWindow(CRadarAAWindow::WINDOW);
  if (radar != nullptr)
    radar->Hide();
  // Made whether or not the layout has the window, so code that uses it tests the window
  // separately from the object.
  m_RadarAA = std::make_unique<CRadarAAWindow>(CRadarAAWindow::MODE_ANTI_AIR, GetController(), radar, m_RadarAAOpen);
  // Stays null when the layout has no such box or one of another class; each later use tests for
  // that.
  m_AutoDeploymentBox = dynamic_cast<CCheckBox*>(window->GetCheckBox("auto_deployment_checkbox"));
  if (m_AutoDeploymentBox != nullptr)
    m_AutoDeploymentBox->AddObserver(&m_AutoDeployment);
  const std::pair<const char*, CButtonObserver*> buttons[] = {
      {"deploy_delete_button", &m_DeleteButton}, {"deploy_deploy_button", &m_DeployButton},
      {"radar_button", &m_RadarButton},          {"aa_button", &m_AntiAirButton},
      {"build_division_button", &m_DivisionButton}, {"build_air_button", &m_AirButton},
      {"build_ship_button", &m_ShipButton},      {"deploy_big_button", &m_BigDeployButton},
      {"convoy_settings_button", &m_ConvoySettingsButton}};
  for (const auto& [name, observer] : buttons)
    m_Bindings.Attach(window, name, *observer);
  // The kind filter's boxes: a window of their own, shared in layout with the deployment side menu's.
  if (CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr)
    if (CFixedWindow* boxes = gui->CreateWindow(DEPLOYMENT_CATEGORIES))
    {
      // The icon serves as a place marker: its position is packed in one value, from which x and y
      // are taken apart.
      if (const CIcon* place = window->GetIcon("deploy_units_categories_pos"))
        boxes->SetPositionXY(PackedX(place->GetPosition()), PackedY(place->GetPosition()));
      window->AddWindow(DEPLOYMENT_CATEGORIES, boxes);
      // Made shown: while the screen is closed it would stand over every other screen.
      ShowElement(boxes, window->IsVisible());
      // Has to follow each making of the boxes, since Reload releases the filter's observers
      // together with the old ones.
      m_DeploymentFilter.Bind(boxes);
    }
  // The building types the screen offers are those the layout gives a button under the type's key.
  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  // Starts at 1, so entry 0 of the building table is never offered.
  for (int32_t index = 1; index < buildings->GetBuildingCount(); ++index)
  {
    const CBuilding* building = buildings->GetBuildingFromIndex(index);
    // Attach tells whether the button was found, and only then is the type remembered. All these
    // buttons share one observer, which is why ConfirmBuilding works out the type from the
    // button's name.
    if (building != nullptr && m_Bindings.Attach(window, building->GetKey(), m_BuildingButton))
      m_BuildingButtons.push_back(building);
  }
}

// Undoes BindElements, lets the base replace the windows, then binds again. The first half has to
// run while the old elements still exist, since the base removes them.
bool CProductionView::Reload()
{
  const CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  m_Bindings.DetachAll(gui);
  m_RadarAA.reset();
  if (m_AutoDeploymentBox != nullptr && gui != nullptr && gui->IsKnownObject(m_AutoDeploymentBox))
    m_AutoDeploymentBox->RemoveObserver(&m_AutoDeployment);
  // Nulled here because BindElements returns early when there is no main window, and the old
  // pointer would otherwise stay behind.
  m_AutoDeploymentBox = nullptr;
  m_DeploymentFilter.ReleaseObservers();
  for (CGuiListbox* list : {GetQueueList(), GetConvoyList(), GetDeploymentPool()})
    if (list != nullptr)
      list->DeleteAllItems();
  // The base hides the screen through the virtual Hide, so an open designer or confirmation is
  // closed on the way.
  CCountryView::Reload();
  BindElements();
  return true;
}

void CProductionView::Show()
{
  // A requested refresh must not bring the lists up over an open designer or confirmation: the
  // request is used up and the method leaves. Without a pending request the screen is shown in
  // full even then.
  if (m_RefreshPending)
  {
    m_RefreshPending = false;
    if (IsSubWindowOpen())
      return;
  }
  CCountryView::Show();
  // Shown with the main window, the radar and anti-air window stays only while open.
  if (CFixedWindow* radar = m_RadarAA != nullptr ? m_RadarAA->GetWindow() : nullptr)
    ShowElement(radar, m_RadarAAOpen);
  // Filled here and not left to the next Update, so the screen opens with current rows.
  RebuildDeploymentPool();
  SynchronizeQueue();
  RebuildConvoyList();
  RefreshInformation();
  if (m_AutoDeploymentBox != nullptr)
  {
    // The box follows the game state, where any value but 0 means on. It is set silently because a
    // notification would pass for the player's own click.
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    if (state != nullptr && state->GetLocalPlayer().GetAutomation(DEPLOYMENT_AREA) != 0)
      m_AutoDeploymentBox->SetSilently();
    else
      m_AutoDeploymentBox->ClearSilently();
  }
  m_DeleteMode = false;
}

void CProductionView::RequestRefresh()
{
  // Only leaves a mark: the work is done by the next Show.
  m_RefreshPending = true;
  m_DeleteMode = false;
}

void CProductionView::Hide()
{
  // The designers are hidden along with the main window. Left open, they would make IsShown go on
  // answering true.
  CCountryView::Hide();
  CloseSubWindows();
  m_DeleteMode = false;
}

bool CProductionView::IsShown() const
{
  // A designer hides the main window while it is open, so the base's test alone would report the
  // screen as closed.
  return IsSubWindowOpen() || CCountryView::IsShown();
}

bool CProductionView::IsSubWindowOpen() const
{
  // The two convoy windows don't count: they stand beside the lists and don't replace them, so the
  // lists go on updating.
  return (m_ConfirmBuild != nullptr && m_ConfirmBuild->IsShown()) || m_DivisionDesigner->IsOpen() ||
         m_AirBuilder->IsOpen() || m_BrigadeBuilder->IsOpen() || m_ShipBuilder->IsOpen();
}

void CProductionView::CloseSubWindows()
{
  // The confirmation is destroyed, as it belongs to one building; the others are only hidden and
  // used again.
  m_ConfirmBuild.reset();
  m_DivisionDesigner->Hide();
  m_AirBuilder->Hide();
  m_BrigadeBuilder->Hide();
  m_ShipBuilder->Hide();
  m_ConvoyDetails->Hide();
  m_ConvoySettings->Hide();
}

void CProductionView::OpenConvoyDetails(const CConvoy& convoy)
{
  // Set before Show, so the window opens on the chosen convoy.
  m_ConvoyDetails->SetConvoy(&convoy);
  m_ConvoyDetails->Show();
}

void CProductionView::ShowConvoySettings() { m_ConvoySettings->Show(); }

void CProductionView::ShowInPlaceOfTheLists()
{
  // Closing everything first keeps at most one designer open, which Update depends on when it
  // picks the one to run.
  CloseSubWindows();
  CFixedWindow* window = GetMainWindow();
  if (window != nullptr)
  {
    // Hides the lists and figures with the window, then brings back the backdrop and the close
    // button one by one, so that the designer has a frame and the screen can still be closed.
    window->Hide();
    for (const char* name : {"bg_countryskin", "bg_mainshadow", "production_topitem"})
      ShowElement(window->GetIcon(name), true);
    ShowElement(window->GetButton("close_button"), true);
  }
}

void CProductionView::OpenDivisionDesigner()
{
  ShowInPlaceOfTheLists();
  m_DivisionDesigner->Show();
  // Opening a designer counts as leaving the lists, so delete mode ends.
  OnLeave();
}

void CProductionView::ReturnFromSubWindow()
{
  // Asking for the view already shown would close it, so the request is made only when nothing of
  // this screen is visible any more.
  if (GetController() != nullptr && !IsShown())
    GetController()->ShowCountryView(LIST_INDEX);
}

void CProductionView::OnLeave() { m_DeleteMode = false; }

void CProductionView::SetText(const char* name, const CString& text) const
{
  const CFixedWindow* window = GetMainWindow();
  if (window == nullptr)
    return;
  // The figures may sit in an inner panel or directly in the main window. The panel is used when
  // it holds a text box of either kind under this name; otherwise the main window is.
  if (const CFixedWindow* panel = window->GetWindow("production_info_part"))
    window = panel->GetInstantTextBox(name) != nullptr || panel->GetTextBox(name) != nullptr ? panel : window;
  SetElementText(window, name, text);
}

void CProductionView::RefreshInformation()
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  // Armies are counted by unit, ships and wings by sub-unit: a fleet of 6 ships adds 6, while an
  // army adds 1 whatever its size.
  int32_t armies = 0;
  int32_t ships = 0;
  int32_t wings = 0;
  for (const CUnit* unit : country->GetUnits())
  {
    if (unit == nullptr)
      continue;
    if (unit->IsArmy())
      ++armies;
    else if (unit->IsNavy())
      ships += unit->GetSubUnitCount();
    else if (unit->IsAir())
      wings += unit->GetSubUnitCount();
  }
  const CNuclearForces& nuclear = country->GetNuclearForces();
  SetText("prod_info_pop_value", FormatLargeNumber(country->GetTotalPopulation(), 2));
  // The first division takes the fixed-point thousandths away, the second goes from single units
  // to thousands, and both cut off the remainder: a raw 45,600,000 becomes 45,600 and then 45.
  SetText("prod_info_manpower_value", FormatLargeNumber(country->GetManpower().GetRaw() / 1000 / 1000, 2));
  SetText("prod_info_land_value", Number(armies));
  SetText("prod_info_naval_value", Number(ships));
  SetText("prod_info_air_value", Number(wings));
  SetText("prod_info_nuke_value", Number(nuclear.GetICBMs()));
  SetText("prod_info_nuke_sub_value", Number(nuclear.GetSLBMs()));
  SetText("prod_info_nuke_air_value", Number(nuclear.GetNukes()));
}

void CProductionView::UpdateModeButton(const char* name, bool on) const
{
  // The caller must have made sure of the main window; Update does so before its first call.
  CButton* button = GetMainWindow()->GetButton(name);
  if (button == nullptr)
    return;
  // While the mode is on, the state is set again at each call. Switched off, the button only stops
  // being sticky and its state is left alone.
  button->SetSticky(on);
  if (on)
    button->SetState(1);
}

void CProductionView::UpdateTransports(const CCountry& country)
{
  // Counted afresh from the active convoys at each call and kept in a member, because the
  // transport tooltip shows the same number. With 12 of its own and a count of 80 the text reads
  // "12 / 80".
  m_OwnTransports = 0;
  for (const auto& convoy : country.GetConvoyList())
    if (convoy != nullptr && IsConvoyActive(*convoy))
      m_OwnTransports += convoy->GetTransports();
  SetText("transports_value", Number(m_OwnTransports) + " / " + Number(CConvoyShipCount::GetInstance()->GetCount()));
}

// Called each frame, so a button becomes usable as soon as the technology is there, without
// reopening the screen. It needs a main window and doesn't test for one.
void CProductionView::UpdateBuildingButtons(const CCountry& country) const
{
  const CFixedWindow* window = GetMainWindow();
  for (const CBuilding* building : m_BuildingButtons)
    EnableButton(window->GetButton(building->GetKey()), country.GetTechnologyStatus().IsBuildingAvailable(*building));
  EnableButton(window->GetButton("radar_button"), IsAvailable(country, RADAR_BUILDING));
  EnableButton(window->GetButton("aa_button"), IsAvailable(country, ANTI_AIR_BUILDING));
}

// Refreshes the screen in layers. The buttons, the transports, the radar window and the deployment
// pool come first and run in each case. Then an open confirmation, or failing that an open
// designer, takes the rest of the frame; the queue, needs and convoy rows are reached only when
// neither is there.
void CProductionView::Update()
{
  CFixedWindow* window = GetMainWindow();
  CCountry* country = GetCountry();
  if (window == nullptr || country == nullptr)
    return;
  UpdateModeButton("deploy_deploy_button", m_DeployMode);
  UpdateModeButton("deploy_delete_button", m_DeleteMode);
  EnableButton(window->GetButton("deploy_big_button"), !country->GetDeployments().empty());
  UpdateTransports(*country);
  if (CFixedWindow* radar = m_RadarAA != nullptr ? m_RadarAA->GetWindow() : nullptr)
  {
    // Compared first, so the window's visibility is touched only when it differs from the flag.
    if (radar->IsVisible() != m_RadarAAOpen)
      ShowElement(radar, m_RadarAAOpen);
    if (m_RadarAAOpen)
      m_RadarAA->Refresh();
  }
  UpdateBuildingButtons(*country);
  // Only the number is compared. A change that leaves the number as it was needs m_RebuildPool or
  // a change of filter to show up.
  const int32_t deployments = static_cast<int32_t>(country->GetDeployments().size());
  if (deployments != m_LastDeploymentCount)
  {
    m_LastDeploymentCount = deployments;
    m_RebuildPool = true;
  }
  // Both asked each frame: the filter's answer clears it.
  const bool filterChanged = m_DeploymentFilter.TakeChanged();
  if (m_RebuildPool || filterChanged)
    RebuildDeploymentPool();
  if (m_ConfirmBuild != nullptr)
  {
    // Both lists make room for the confirmation; the loop further down shows them again once it is
    // gone.
    ShowElement(window->GetListbox("build_queue"), false);
    ShowElement(window->GetListbox("ai_need_queue"), false);
    // A true answer means the confirmation is finished. The lists return on the next frame, since
    // this one ends here either way.
    if (m_ConfirmBuild->Update())
      m_ConfirmBuild.reset();
    return;
  }
  if (IsSubWindowOpen())
  {
    // With a designer open only the queue gives way. The needs stay visible beside it, though
    // their rows are not refreshed meanwhile.
    ShowElement(window->GetListbox("build_queue"), false);
    ShowElement(window->GetListbox("ai_need_queue"), true);
    // The last branch needs no test: a designer is known to be open, the confirmation was dealt
    // with above, and the other three have been ruled out.
    if (m_DivisionDesigner->IsOpen())
      m_DivisionDesigner->Update();
    else if (m_AirBuilder->IsOpen())
      m_AirBuilder->Update();
    else if (m_ShipBuilder->IsOpen())
      m_ShipBuilder->Update();
    else
      m_BrigadeBuilder->Update();
    return;
  }
  // Shown again only when a designer hid them: a list's Show lays its rows out anew.
  for (const char* list : {"build_queue", "ai_need_queue"})
    if (CGuiListbox* box = window->GetListbox(list); box != nullptr && !box->IsVisible())
      box->Show();
  CGuiListbox* queue = GetQueueList();
  if (queue == nullptr)
    return;
  // Walked every frame, not only when the counts differ: a priority change reorders the queue without changing
  // its length, and the rows would go on showing the old order.
  SynchronizeQueue();
  UpdateQueueRows();
  UpdateNeedsRows();
  UpdateConvoyRows();
}

CGuiListbox* CProductionView::GetNeedsList() const
{
  CFixedWindow* window = GetMainWindow();
  return window != nullptr ? window->GetListbox("ai_need_queue") : nullptr;
}

CAIDivNeedEntry* CProductionView::GetNeedsEntry(int32_t index) const
{
  CGuiListbox* list = GetNeedsList();
  return list != nullptr ? dynamic_cast<CAIDivNeedEntry*>(list->GetItem(index)) : nullptr;
}

// The test must stay the same as in FillNeedsList, as the result is compared with the number of
// rows. Three theatres of which two have a unit give 2.
int32_t CProductionView::CountNeedsRows() const
{
  const CCountry* country = GetCountry();
  int32_t count = 0;
  if (country != nullptr)
    for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
      count += theatre->GetUnit() != nullptr ? 1 : 0;
  return count;
}

// The flag chooses the class of the rows; theatres without a unit get none. Each call replaces all
// the rows, so pointers to earlier rows are no longer valid afterwards.
void CProductionView::FillNeedsList(CGuiListbox& list, bool divisionNeeds) const
{
  const CCountry* country = GetCountry();
  Refill(list, [&] {
    if (country != nullptr)
      for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
      {
        if (theatre->GetUnit() == nullptr)
          continue;
        if (divisionNeeds)
          list.AddItem(std::make_unique<CAIDivNeedEntry>(GetController(), *theatre), false);
        else
          list.AddItem(std::make_unique<CAINeedEntry>(GetController(), *theatre), false);
      }
  });
}

void CProductionView::UpdateNeedsRows()
{
  CGuiListbox* list = GetNeedsList();
  const CCountry* country = GetCountry();
  if (list == nullptr || country == nullptr)
    return;
  // Counted by the theatres that have a headquarters, which alone get rows: counted by all theatres, a theatre
  // without one would rebuild the list every frame.
  if (list->GetItemCount() != CountNeedsRows())
  {
    // The fresh rows get their first Update on a later frame.
    FillNeedsList(*list, false);
    return;
  }
  // Rows that are not shown are skipped and catch up once they are visible again.
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (CAIDivNeedEntry* row = GetNeedsEntry(index); row != nullptr && row->IsShown())
      row->Update();
}

CGuiListbox* CProductionView::GetDeploymentPool() const
{
  CFixedWindow* window = GetMainWindow();
  return window != nullptr ? window->GetListbox("deployment_pool_listbox") : nullptr;
}

CDeploymentItem* CProductionView::GetDeploymentItem(int32_t index) const
{
  CGuiListbox* list = GetDeploymentPool();
  return list != nullptr ? dynamic_cast<CDeploymentItem*>(list->GetItem(index)) : nullptr;
}

void CProductionView::RebuildDeploymentPool()
{
  // Cleared before the list is looked for, so a layout without the list doesn't ask for a rebuild
  // on each frame.
  m_RebuildPool = false;
  CGuiListbox* list = GetDeploymentPool();
  if (list == nullptr)
    return;
  Refill(*list, [&] {
    if (const CCountry* country = GetCountry())
      for (const auto& deployment : country->GetDeployments())
      {
        // Deployments the filter turns down get no row, so the list can be shorter than the
        // country's deployments, and a row's index is not an index into them.
        if (deployment == nullptr || !m_DeploymentFilter.Matches(*deployment))
          continue;
        // The static cast is allowed only because IsUnitDeployment was asked first. A deployment
        // that is neither a unit nor a building gives a row with null for both.
        const CUnit* unit =
            deployment->IsUnitDeployment() ? static_cast<const CUnitDeployment&>(*deployment).GetUnit() : nullptr;
        const auto* building = dynamic_cast<const CBuildingDeployment*>(deployment.get());
        list->AddItem(std::make_unique<CDeploymentItem>(GetController(), unit, this,
                                                        building != nullptr ? building->GetBuilding() : nullptr),
                      false);
      }
  });
}

CGuiListbox* CProductionView::GetConvoyList() const
{
  CFixedWindow* window = GetMainWindow();
  return window != nullptr ? window->GetListbox("convoy_queue") : nullptr;
}

CConvoyEntry* CProductionView::GetConvoyEntry(int32_t index) const
{
  CGuiListbox* list = GetConvoyList();
  return list != nullptr ? dynamic_cast<CConvoyEntry*>(list->GetItem(index)) : nullptr;
}

// Rebuilds all rows from the country's convoys, keeping the scroll position. Rows hold on to the
// convoy they were made for, so the list has to follow when convoys come or go.
void CProductionView::RebuildConvoyList()
{
  CGuiListbox* list = GetConvoyList();
  if (list == nullptr)
    return;
  Refill(*list, [&] {
    if (const CCountry* country = GetCountry())
      for (const auto& convoy : country->GetConvoyList())
        if (convoy != nullptr)
          list->AddItem(std::make_unique<CConvoyEntry>(GetController(), this, *convoy), false);
  });
}

void CProductionView::UpdateConvoyRows()
{
  CGuiListbox* list = GetConvoyList();
  const CCountry* country = GetCountry();
  if (list == nullptr || country == nullptr)
    return;
  // Unlike the needs list, a rebuild doesn't end the method: the new rows are updated in the same
  // frame.
  if (list->GetItemCount() != static_cast<int32_t>(country->GetConvoyList().size()))
    RebuildConvoyList();
  // The two convoy windows are refreshed from here, so they stand still while a confirmation or a
  // designer has the frame.
  if (m_ConvoyDetails->IsOpen())
    m_ConvoyDetails->Update();
  if (m_ConvoySettings->IsOpen())
    m_ConvoySettings->Update();
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (CConvoyEntry* row = GetConvoyEntry(index); row != nullptr && row->IsShown())
      row->Update();
}

void CProductionView::UpdateQueueRows()
{
  // Not tested for null: Update calls this only after it has found the list.
  CGuiListbox* queue = GetQueueList();
  for (int32_t index = 0; index < queue->GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CBuildQueueEntry*>(queue->GetItem(index)); row != nullptr && row->IsShown())
      row->Update();
}

void CProductionView::SynchronizeQueue()
{
  CGuiListbox* queue = GetQueueList();
  const CCountry* country = GetCountry();
  if (queue == nullptr || country == nullptr)
    return;
  // Economy buildings are never listed here.
  std::vector<CConstruction*> items;
  // Collected in the country's own order, which is the order the rows have to take.
  for (const CList<CConstruction*>::Node* node = country->GetConstructions().GetHead(); node != nullptr;
       node = node->next)
    if (node->value != nullptr && !node->value->IsEconomyBuilding())
      items.push_back(node->value);
  // A row belongs to a construction when it finds that very object, compared by address, so two
  // orders for the same building keep separate rows. The second function makes the row for a
  // construction that has none.
  SynchronizeRows<CBuildQueueEntry>(
      *queue, items, [](const CBuildQueueEntry& row, CConstruction* item) { return row.FindConstruction() == item; },
      [this](CConstruction* item) { return std::make_unique<CBuildQueueEntry>(GetController(), *item, this); },
      MAX_NEW_ROWS);
}

// Any value but 0 counts as on and turns to 0, while 0 turns to 1. The new value comes from the
// game state and not from the box, whose mark is brought into line by the next Show.
void CProductionView::ToggleAutoDeployment()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CSession* session = GetController() != nullptr ? GetController()->GetSession() : nullptr;
  if (state == nullptr || session == nullptr)
    return;
  // Every machine's days read the switch: it changes through a command for this machine's player entry.
  const int32_t value = state->GetLocalPlayer().GetAutomation(DEPLOYMENT_AREA) != 0 ? 0 : 1;
  session->PostCommand(
      std::make_unique<CSetAutomationCommand>(GetController()->GetLocalMachineId(), DEPLOYMENT_AREA, value));
}

void CProductionView::OpenRadarWindow() { ToggleRadarAAWindow(CRadarAAWindow::MODE_RADAR); }

void CProductionView::OpenAntiAirWindow() { ToggleRadarAAWindow(CRadarAAWindow::MODE_ANTI_AIR); }

// Both buttons share one open flag, so a press flips it whichever mode it asks for. The mode is
// set first, so a window that opens already has the right contents.
void CProductionView::ToggleRadarAAWindow(int32_t mode)
{
  if (m_RadarAA == nullptr)
    return;
  m_RadarAA->SetMode(static_cast<CRadarAAWindow::EMode>(mode));
  m_RadarAAOpen = !m_RadarAAOpen;
  // The next frame hides it again when the press closed it.
  ShowElement(m_RadarAA->GetWindow(), true);
}

void CProductionView::OpenAirBuilder()
{
  // Has to come before the builder's Show, as it also closes the builders.
  ShowInPlaceOfTheLists();
  m_AirBuilder->Show();
  // A layout without the builder's elements leaves the screen as it was.
  if (!m_AirBuilder->IsOpen())
    ReturnFromSubWindow();
  OnLeave();
}

void CProductionView::OpenBrigadeBuilder()
{
  ShowInPlaceOfTheLists();
  m_BrigadeBuilder->Show();
  // When the builder didn't open, the main window is hidden and no designer is up. IsShown is then
  // false, and the screen is asked for again.
  if (!m_BrigadeBuilder->IsOpen())
    ReturnFromSubWindow();
  OnLeave();
}

void CProductionView::OpenShipDesigner()
{
  ShowInPlaceOfTheLists();
  m_ShipBuilder->Show();
  // The same fallback as for the other builders: without it, only the backdrop and the close
  // button would be left.
  if (!m_ShipBuilder->IsOpen())
    ReturnFromSubWindow();
  OnLeave();
}

void CProductionView::ConfirmBuilding(CButton* button)
{
  // The button carries the building type's key as its name. A name that matches no type does
  // nothing.
  const CBuilding* building =
      button != nullptr ? CBuildingDataBase::GetInstance()->GetBuilding(button->GetName()) : nullptr;
  if (building == nullptr)
    return;
  // The old confirmation is destroyed before the new one is made. The assignment alone would build
  // the new one first, and for a moment both would exist.
  m_ConfirmBuild.reset();
  m_ConfirmBuild = std::make_unique<CConfirmBuild>(GetController(), CConfirmBuild::WINDOW_TYPE,
                                                   CConfirmBuild::KIND_BUILDING, building);
  OnLeave();
}

void CProductionView::OpenDeploymentMenu()
{
  CloseScreen();
  CInGameScreen* controller = GetController();
  if (controller == nullptr)
    return;
  // Taken before the toggle, because a press that closes an open menu also leaves nothing open,
  // and that is no reason for the log line.
  const bool anyOpen = controller->IsAnySideMenuOpen();
  controller->ToggleSideMenu(DEPLOYMENT_SIDE_MENU);
  // Nothing open before or after: the screen has no deployment menu to show.
  if (!anyOpen && !controller->IsAnySideMenuOpen())
    KLOG(LOG_KERNEL_RELEASE) << "The deployment side menu is not built yet" << std::endl;
}

// Answers from the top layer down: the confirmation or designer, the convoy windows, the rows of
// the four lists, and last the screen's own elements by name. The order matters, since the first
// match ends the search. The text is empty without an element or a country, and when nothing
// matches.
SToolTipText CProductionView::GetToolTip(CGuiObject* element)
{
  SToolTipText tip;
  const CCountry* country = GetCountry();
  if (element == nullptr || country == nullptr)
    return tip;
  // The build confirmation or the shown designer answers for every element, the screen's own too.
  if (m_ConfirmBuild != nullptr)
    return m_ConfirmBuild->GetToolTip(element);
  if (m_DivisionDesigner->IsOpen())
    return m_DivisionDesigner->GetToolTip(element);
  if (m_AirBuilder->IsOpen())
    return m_AirBuilder->GetToolTip(element);
  if (m_BrigadeBuilder->IsOpen())
    return m_BrigadeBuilder->GetToolTip(element);
  if (m_ShipBuilder->IsOpen())
    return m_ShipBuilder->GetToolTip(element);
  // The convoy windows leave the lists in use, so they answer only for elements of their own.
  if (m_ConvoyDetails->IsOpen() && m_ConvoyDetails->GetWindow() != nullptr &&
      m_ConvoyDetails->GetWindow()->Contains(element))
    return m_ConvoyDetails->GetToolTip(element);
  if (m_ConvoySettings->IsOpen() && m_ConvoySettings->GetWindow() != nullptr &&
      m_ConvoySettings->GetWindow()->Contains(element))
    return m_ConvoySettings->GetToolTip(element);
  // The element under the mouse is usually a part of a row, so each row is asked whether it
  // contains it.
  if (CGuiListbox* queue = GetQueueList())
    for (int32_t index = 0; index < queue->GetItemCount(); ++index)
      if (CBuildQueueEntry* row = GetQueueEntry(index); row != nullptr && row->Contains(element))
        return row->GetToolTip(element);
  // Within a row, the element named "needs" has a text of its own; the rest of the row shares
  // another.
  if (CGuiListbox* needs = GetNeedsList())
    for (int32_t index = 0; index < needs->GetItemCount(); ++index)
      if (CAIDivNeedEntry* row = GetNeedsEntry(index); row != nullptr && row->Contains(element))
        return element->GetName() == "needs" ? row->GetNeedsToolTip() : row->GetToolTip();
  if (CGuiListbox* pool = GetDeploymentPool())
    for (int32_t index = 0; index < pool->GetItemCount(); ++index)
      if (CDeploymentItem* row = GetDeploymentItem(index); row != nullptr && row->Contains(element))
        return row->GetToolTip();
  if (CGuiListbox* convoys = GetConvoyList())
    for (int32_t index = 0; index < convoys->GetItemCount(); ++index)
      if (CConvoyEntry* row = GetConvoyEntry(index); row != nullptr && row->Contains(element))
        return row->GetToolTip();
  // From here on the element belongs to no row, and its name alone decides.
  const CString name = element->GetName();
  // For "oil_label" the fourth row matches with its second suffix, and the income text for goods 3
  // is shown.
  for (const SResource& resource : RESOURCES)
    for (const char* suffix : {"_icon", "_label", "_value"})
      if (name == CString(resource.prefix) + suffix)
      {
        tip.title = country->GetIncomeTooltip(resource.goods);
        return tip;
      }
  for (const SPlainTip& plain : PLAIN_TIPS)
    if (name == plain.element)
    {
      tip.title = Localised(plain.key);
      return tip;
    }
  if (name == "aa_button" || name == "radar_button")
  {
    // The text appears only while the building is unavailable; an available one gives an empty
    // tooltip, and the search ends in both cases.
    if (!IsAvailable(*country, name == "aa_button" ? ANTI_AIR_BUILDING : RADAR_BUILDING))
      tip.title = Localised("PV_NB_TECH");
    return tip;
  }
  if (name == "nuke_icon" || name == "nukes_label" || name == "nukes_value")
  {
    const CFixedPoint production = country->GetTechnologyStatus().GetNuclearProduction();
    // A default fixed-point number is zero, so any production at all is given with two decimals
    // and none gets a sentence of its own.
    if (production != CFixedPoint())
    {
      LocalisedText text = GetText(TEXT_TAG, "NUKE_PRODUCTION");
      text.SetArgument("AMOUNT", FormatFixedPoint(production, 2));
      tip.title = text.ToString(GetDisplayGrammar());
    }
    else
      tip.title = Localised("NO_NUKE_PRODUCTION");
    return tip;
  }
  if (name == "icon_transport_small" || name == "transports_value" || name == "available_label")
  {
    LocalisedText text = GetText(TEXT_TAG, "WORLD_CONVOY_INFO");
    const CDefines* defines = GetDefines();
    // Falls back to 0 when the defines are not loaded.
    text.SetArgument("TOTAL",
                     defines != nullptr ? defines->GetEconomy(DEFINE_ECONOMY_GLOBAL_TRANSPORT_CAPACITY).GetTruncated() : 0);
    text.SetArgument("AVAIL", CConvoyShipCount::GetInstance()->GetCount());
    text.SetArgument("USED", CountWorldConvoyTransports());
    // The number last counted by UpdateTransports, so the tooltip agrees with the figure on the
    // screen.
    text.SetArgument("USAGE", m_OwnTransports);
    text.SetArgument("MONEY", FormatFixedPoint(GetDailyConvoyLeasing(*country), 2));
    tip.title = text.ToString(GetDisplayGrammar());
    return tip;
  }
  for (const CBuilding* building : m_BuildingButtons)
    if (name == building->GetKey())
    {
      // Only a disabled button names the technology it waits for. An enabled one, or a type that
      // needs no technology, gets an empty tooltip.
      const auto* button = dynamic_cast<const CButton*>(element);
      if (button != nullptr && button->IsDisabledState() && building->GetTechnology() != nullptr)
        tip.title = Localised("NEED") + " \xA7Y" + building->GetTechnology()->GetName();
      return tip;
    }
  return tip;
}

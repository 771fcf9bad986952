/*
 * Sets up, refreshes and takes down the economy screen of the local player's country. BuildWindows
 * looks up the named elements and hooks observers to them, and UnbindElements undoes that from the
 * lists kept along the way, so the two must run in turn. The closing of the build panel and
 * refresh requests from the game only set flags, which Update turns into visible changes on its
 * next pass. The selected radio button decides which of three tab windows is shown, and Update
 * uses the remembered tab number to refresh that tab's content alone. Reload and the destructor
 * empty the lists before the element pointers are dropped.
 */
#include "screens/economy/economyview.h"

#include "core/log.h"
#include "country/country.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "graphics/torgraphics.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/listbox.h"
#include "gui/radiobuttongroup.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "map/region.h"
#include "province/province.h"
#include "screens/economy/economy_local.h"
#include "screens/economy/economyslider.h"
#include "screens/economy/factoryinfowindow.h"
#include "screens/economy/newfactoryitem.h"
#include "screens/economy/resourceitems.h"
#include "screens/economy/regionentries.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace economyview;

namespace
{
// Asks the GUI whether it still knows the pointer, without reading the object itself. Teardown
// relies on this, because elements may be gone before this view lets go of them.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

// The position in both arrays is the tab number, so the order must match TAB_SLIDERS,
// TAB_RESOURCES and TAB_AI.
constexpr const char* TAB_BOXES[] = {"slider_checkbox", "resource_checkbox", "ai_checkbox"};
constexpr const char* TAB_WINDOWS[] = {"slider_view", "resource_view", "ai_view"};
// Each pair holds the element's name, used to find the box, and then the key the box is renamed to
// and registered under in its group.
constexpr const char* AI_BUILDING_BOXES[][2] = {{"factories_option_check", "factories"},
                                                {"special_option_check", "special"},
                                                {"nuclear_option_check", "nuclear"},
                                                {"upgrade_option_check", "upgrade"}};
constexpr const char* AI_PRODUCTION_BOXES[][2] = {{"unit_option_check", "unit"},
                                                  {"installation_option_check", "installation"}};

// A name read as a decimal number; a name that is not one reads as 0.
int32_t DecimalName(const CString& name) { return static_cast<int32_t>(std::atoi(name.GetString().c_str())); }

// Reads 0 when there is no game state or no local player, so callers that compare with 1 treat
// that as not automated.
int32_t LocalAutomation(int32_t area)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && state->HasLocalPlayer() ? state->GetLocalPlayer().GetAutomation(area) : 0;
}

// Days counted from the epoch of the calendar, as the resource rows refresh by.
int64_t DayOf(const CTorDate& date) { return (int64_t{date.GetHours()} - 43800000) / 24; }
} // namespace

// Sets the scroll bar of a list box to its top, without telling anyone, and has the box laid out again.
void ResetListScroll(CGuiListbox* list)
{
  if (list == nullptr)
    return;
  if (CScrollbar* bar = list->GetScrollbar())
  {
    bar->SetValue(0, false, false);
    bar->SetRange(0, 1000, 100, 10);
  }
  list->Relayout();
}

// The group observers are added before BuildWindows, since that call already selects the first
// tab. The link is registered last, so a notice from the game finds the windows and lists in
// place.
CEconomyView::CEconomyView(CInGameScreen* controller)
    : CCountryView(controller, "country_economy", "topcolor_economy", AUTOMATION_AREA)
{
  // The groups draw nothing of their own: no graphics, so no registration with the device.
  CGui* gui = controller != nullptr ? controller->GetGui() : nullptr;
  m_TabGroup = std::make_unique<CRadioButtonGroup>(nullptr, nullptr, gui);
  m_AIBuildingGroup = std::make_unique<CRadioButtonGroup>(nullptr, nullptr, gui);
  m_AIProductionGroup = std::make_unique<CRadioButtonGroup>(nullptr, nullptr, gui);
  m_TabGroup->AddObserver(&m_TabObserver);
  m_AIBuildingGroup->AddObserver(&m_AIBuildingObserver);
  m_AIProductionGroup->AddObserver(&m_AIProductionObserver);
  BuildWindows();
  m_CollapsedRegions.clear();
  CEconomyViewObserver::Set(&m_Link);
}

// The observers are members of this view, so they must be taken off the boxes and groups here,
// before the members are destroyed.
CEconomyView::~CEconomyView()
{
  // Another economy view may have registered its own link in the meantime; that one is left in
  // place.
  if (CEconomyViewObserver::Get() == &m_Link)
    CEconomyViewObserver::Set(nullptr);
  m_FactoryInfo.reset();
  // The rows are touched only while the main window still exists. UnbindElements below runs either
  // way, as it checks each box by itself.
  if (IsLive(GetMainWindow()))
  {
    DropPendingRows();
    ClearLists();
  }
  UnbindElements();
  m_TabGroup->RemoveObserver(&m_TabObserver);
  m_AIBuildingGroup->RemoveObserver(&m_AIBuildingObserver);
  m_AIProductionGroup->RemoveObserver(&m_AIProductionObserver);
}

CCountry* CEconomyView::GetCountry() const
{
  return GetController() != nullptr && GetController()->GetPlayerTag().IsValid() ? GetController()->GetPlayerTag().GetCountry()
                                                                                 : nullptr;
}

// A null window name searches the main window itself. A missing window, a missing box or an
// element of another type gives null.
CCheckBox* CEconomyView::FindBox(const char* window, const char* name) const
{
  CFixedWindow* main = GetMainWindow();
  if (main == nullptr)
    return nullptr;
  CFixedWindow* holder = window != nullptr ? main->GetWindow(window) : main;
  return holder != nullptr ? dynamic_cast<CCheckBox*>(holder->GetCheckBox(name)) : nullptr;
}

// Remembers the box with its observer so that UnbindElements can separate them later. A null box
// is ignored, so the result of FindBox can be passed straight in.
void CEconomyView::ObserveBox(CCheckBox* box, CCheckBoxObserver& observer)
{
  if (box == nullptr)
    return;
  box->AddObserver(&observer);
  m_ObservedBoxes.push_back({box, &observer});
}

// Needs the cached list and window pointers, so it has to run before UnbindElements sets them to
// null.
void CEconomyView::ClearLists()
{
  CFixedWindow* main = GetMainWindow();
  if (main == nullptr)
    return;
  if (CFixedWindow* sliders = main->GetWindow("slider_view"))
    if (CGuiListbox* list = sliders->GetListbox("sliders_listbox"))
      list->DeleteAllItems();
  if (m_RegionsListbox != nullptr && IsLive(m_RegionsListbox))
    m_RegionsListbox->DeleteAllItems();
  if (m_ResourcesListbox != nullptr && IsLive(m_ResourcesListbox))
    m_ResourcesListbox->DeleteAllItems();
  if (m_BuildWindow != nullptr)
    if (CGuiListbox* list = m_BuildWindow->GetListbox("new_factory_listbox"))
      list->DeleteAllItems();
  if (CFixedWindow* ai = main->GetWindow("ai_view"))
    if (CGuiListbox* list = ai->GetListbox("ai_buildings"))
      list->DeleteAllItems();
}

// Runs from the constructor and again from Reload. It adds to the observer lists without emptying
// them, so elements bound earlier must have gone through UnbindElements first.
void CEconomyView::BuildWindows()
{
  m_FactoryInfo.reset();
  m_SelectedGoods = 0;
  m_DetailsShown = true;
  CFixedWindow* main = GetMainWindow();
  if (main == nullptr)
    return;
  m_RegionsListbox = main->GetListbox("regions_listbox");
  ResetListScroll(m_RegionsListbox);
  CFixedWindow* resources = main->GetWindow("resource_view");
  m_ResourcesListbox = resources != nullptr ? resources->GetListbox("resources_listbox") : nullptr;
  ResetListScroll(m_ResourcesListbox);
  if (m_ResourcesListbox != nullptr)
    m_ResourcesListbox->SetSingleChoice(true);
  m_DetailsWindow = main->GetWindow("factory_info");
  if (m_DetailsWindow != nullptr)
    m_FactoryInfo = std::make_unique<CFactoryInfoWindow>(m_DetailsWindow, GetController(), this);
  m_BuildWindow = main->GetWindow("factory_build");
  if (m_BuildWindow != nullptr)
  {
    m_Bindings.Attach(m_BuildWindow, "cancel", m_CancelObserver);
    // Names and observers are paired by position: "cost_button" at index 4 gets
    // m_BuildSortObservers[4], which calls OnSortNewFactoriesByCost. A change of order here needs
    // the same change in the header.
    const char* sorts[] = {"name_button", "input_button", "output_button", "workforce_button", "cost_button",
                           "time_button"};
    for (size_t index = 0; index < std::size(sorts); ++index)
      m_Bindings.Attach(m_BuildWindow, sorts[index], m_BuildSortObservers[index]);
  }
  // Paired by position as well: "DI_button" at index 1 leads to OnSortRegionsByDevelopment.
  const char* regionSorts[] = {"name_button", "DI_button", "population_button", "workers_button"};
  for (size_t index = 0; index < std::size(regionSorts); ++index)
    m_Bindings.Attach(main, regionSorts[index], m_RegionSortObservers[index]);
  ObserveBox(FindBox(nullptr, "empty_region_checkbox"), m_EmptyRegionsObserver);
  if (resources != nullptr)
  {
    m_Bindings.Attach(resources, "groups_button", m_GroupsObserver);
    m_Bindings.Attach(resources, "price_button", m_PriceObserver);
    m_Bindings.Attach(resources, "export_button", m_ExportObserver);
  }
  // The box shows the state before its observer is there to act on it.
  if (CCheckBox* automate = FindBox(nullptr, "automate_checkbox"))
  {
    if (LocalAutomation(AUTOMATION_AREA) == 1)
      automate->Check();
    ObserveBox(automate, m_AutomateObserver);
  }
  for (int32_t tab = 0; tab < 3; ++tab)
    if (CCheckBox* box = FindBox(nullptr, TAB_BOXES[tab]))
    {
      // The box takes its tab number as its name, which ShowSelectedTab later reads back as a
      // number: "resource_checkbox" becomes "1", that is TAB_RESOURCES.
      const CString key(std::to_string(tab));
      box->SetName(key);
      m_TabGroup->AddCheckBox(box, key);
      m_GroupBoxes.push_back(box);
    }
  m_TabGroup->Select(CString("0"));
  if (CCheckBox* first = FindBox(nullptr, TAB_BOXES[0]))
    m_TabGroup->OnClickChecked(first);
  if (CFixedWindow* sliders = main->GetWindow("slider_view"))
  {
    ObserveBox(FindBox("slider_view", "enable_extra_money"), m_ExtraMoneyObserver);
    ObserveBox(FindBox("slider_view", "enable_nuke_buy"), m_NukeBuyObserver);
    ObserveBox(FindBox("slider_view", "enable_sat_buy"), m_SatBuyObserver);
    m_Bindings.Attach(sliders, "slider_arrow_left", m_ArrowLeftObserver);
    m_Bindings.Attach(sliders, "slider_arrow_right", m_ArrowRightObserver);
    ObserveBox(FindBox("slider_view", "stock_ai"), m_StockAIObserver);
    NameScrollbar(sliders->GetScrollbar("supplies_scrollbar"), CString("S"));
    NameScrollbar(sliders->GetScrollbar("fuel_scrollbar"), CString("F"));
  }
  for (const auto& [box, key] : AI_BUILDING_BOXES)
    if (CCheckBox* found = FindBox("ai_view", box))
    {
      found->SetName(CString(key));
      m_AIBuildingGroup->AddCheckBox(found, CString(key));
      m_GroupBoxes.push_back(found);
    }
  // The choice of building focus is open only while the area's automation setting is 1. The
  // production group is not disabled here.
  if (LocalAutomation(AUTOMATION_AREA) != 1)
    m_AIBuildingGroup->DisableAll();
  for (const auto& [box, key] : AI_PRODUCTION_BOXES)
    if (CCheckBox* found = FindBox("ai_view", box))
    {
      found->SetName(CString(key));
      m_AIProductionGroup->AddCheckBox(found, CString(key));
      m_GroupBoxes.push_back(found);
    }
  m_Bindings.Attach(main, "close_button", m_CloseObserver);
  FillSliderList();
  RefreshFinanceToggles();
  ShowSelectedTab();
  RefreshAIOptions();
  // The tabs and rows shown on the way stay hidden with a closed screen.
  if (!IsShown())
    CCountryView::Hide();
}

// Leaves the view with no element pointers and empty groups, ready for BuildWindows. Boxes the GUI
// no longer knows are skipped and merely dropped from the lists.
void CEconomyView::UnbindElements()
{
  const CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  m_Bindings.DetachAll(gui);
  for (const SObservedBox& observed : m_ObservedBoxes)
    if (IsLive(observed.box))
      observed.box->RemoveObserver(observed.observer);
  m_ObservedBoxes.clear();
  for (CCheckBox* box : m_GroupBoxes)
    if (IsLive(box))
    {
      // The list does not record which group a box joined, so all three groups are removed from
      // it.
      box->RemoveObserver(m_TabGroup.get());
      box->RemoveObserver(m_AIBuildingGroup.get());
      box->RemoveObserver(m_AIProductionGroup.get());
    }
  m_GroupBoxes.clear();
  m_TabGroup->Clear();
  m_AIBuildingGroup->Clear();
  m_AIProductionGroup->Clear();
  m_RegionsListbox = nullptr;
  m_ResourcesListbox = nullptr;
  m_DetailsWindow = nullptr;
  m_BuildWindow = nullptr;
}

// Everything tied to the old elements goes first, then the base class reloads, then BuildWindows
// looks the elements up afresh. The rebuild happens even if the base reload reports failure, and
// that result is passed on.
bool CEconomyView::Reload()
{
  m_RegionSortDescending = false;
  m_FactoryInfo.reset();
  DropPendingRows();
  ClearLists();
  UnbindElements();
  const bool reloaded = CCountryView::Reload();
  BuildWindows();
  // The fresh list boxes are filled by a later Update: the regions on any tab, the resources once
  // their tab is current.
  m_RegionsDirty = true;
  m_ResourcesDirty = true;
  return reloaded;
}

void CEconomyView::Show()
{
  CCountryView::Show();
  m_RegionSortDescending = false;
  ShowSelectedTab();
}

// Without a selected box or a main window, the current tab stays as it was.
void CEconomyView::ShowSelectedTab()
{
  const CCheckBox* selected = m_TabGroup->GetSelected();
  CFixedWindow* main = GetMainWindow();
  if (selected == nullptr || main == nullptr)
    return;
  // For a box named "1", "resource_view" is shown while "slider_view" and "ai_view" are hidden. A
  // name that is no number reads as 0 and so means the slider tab.
  const int32_t tab = DecimalName(selected->GetName());
  if (tab >= TAB_SLIDERS && tab <= TAB_AI)
    for (int32_t other = 0; other < 3; ++other)
      ShowElement(main->GetWindow(TAB_WINDOWS[other]), other == tab);
  if (tab == TAB_AI)
    if (CCheckBox* box = FindBox(nullptr, "ai_checkbox"))
      box->SetText(Localised("AI"));
  m_CurrentTab = tab;
}

void CEconomyView::OnCloseClicked()
{
  // Posts the slider positions before the window is hidden.
  OnLeave();
  CCountryView::Hide();
}

void CEconomyView::OnCancelBuildClicked() { CloseBuildPanel(); }

// Changes the state only; the window itself is hidden by the next Update.
void CEconomyView::CloseBuildPanel()
{
  m_BuildPanelClosed = true;
  m_BuildRegion = nullptr;
}

// Choosing the same region again keeps the rows. Opening from the closed state raises no flag
// here, because Update raises it while the panel is closed.
void CEconomyView::OpenBuildPanel(const CRegion* region)
{
  // Another slot chosen while the panel is open: the rows are made again for that region.
  if (!m_BuildPanelClosed && region != m_BuildRegion)
    m_NewFactoryListDirty = true;
  m_BuildRegion = region;
  m_BuildPanelClosed = false;
}

void CEconomyView::Update()
{
  CFixedWindow* main = GetMainWindow();
  if (main == nullptr)
    return;
  if (m_BuildWindow != nullptr)
  {
    if (m_BuildPanelClosed)
    {
      // Kept raised while the panel is closed, so that the next opening fills the list anew for
      // its region.
      m_NewFactoryListDirty = true;
      m_BuildWindow->Hide();
      if (m_SelectedGoods > 0)
      {
        ShowPriceHistory(m_SelectedGoods);
        ClearOtherResourceSelections();
      }
    }
    else
    {
      m_BuildWindow->Show();
      if (m_NewFactoryListDirty)
        FillNewFactoryList();
      if (CGuiListbox* list = m_BuildWindow->GetListbox("new_factory_listbox"))
        for (int32_t index = 0; index < list->GetItemCount(); ++index)
          if (auto* row = dynamic_cast<CBuildNewFactoryItem*>(list->GetItem(index)))
            row->Update();
    }
  }
  // The region list belongs to the main window and not to a tab, so it is updated whichever tab is
  // current.
  if (m_RegionsListbox != nullptr)
    UpdateRegionList();
  if (m_CurrentTab == TAB_RESOURCES && m_ResourcesListbox != nullptr)
  {
    // The flag waits until the resource tab is current, so a hidden list is not rebuilt.
    if (m_ResourcesDirty)
    {
      BuildGroupedResourceList();
      m_ResourcesDirty = false;
    }
    // The rows are refreshed when the day number changes, not on each pass. Hours 43800024 to
    // 43800047 all give day 1, and 43800048 gives day 2.
    const int64_t today = DayOf(CCurrentGameState::GetInstance()->GetCurrentDate());
    if (today != m_LastResourceDay)
    {
      for (int32_t index = 0; index < m_ResourcesListbox->GetItemCount(); ++index)
        if (auto* row = dynamic_cast<CResourceListResourceItem*>(m_ResourcesListbox->GetItem(index)))
          row->Update();
      m_LastResourceDay = today;
    }
  }
  UpdateFactoryDetails();
  if (m_SelectedGoods > 0)
  {
    // Goods without a template leave the name text as it was.
    if (const CEconomyGoodsTemplate* goods = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplate(m_SelectedGoods))
      SetElementText(main, "resource_name", goods->GetLocalisedName());
    SetElementText(main, "resource_price",
                   CString(CWorldMarket::GetInstance()->GetPrice(m_SelectedGoods), 1) + "$");
  }
  if (m_CurrentTab == TAB_SLIDERS)
    UpdateSliderTab();
  if (m_CurrentTab == TAB_AI)
    UpdateAIPanel();
}

// Compares region names rather than pointers and passes over rows that are not titles. The index
// counts every row, so it can be handed to GetItem.
int32_t CEconomyView::FindRegionRow(const CRegion& region) const
{
  if (m_RegionsListbox == nullptr)
    return -1;
  const CString name = region.GetName();
  for (int32_t index = 0; index < m_RegionsListbox->GetItemCount(); ++index)
    if (const auto* title = dynamic_cast<const CSingleRegionEntryTitle*>(m_RegionsListbox->GetItem(index));
        title != nullptr && title->GetRegion() != nullptr && title->GetRegion()->GetName() == name)
      return index;
  return -1;
}

void CEconomyView::ScrollToRegion(const CRegion& region)
{
  // Rebuilt before the search, as the row index holds only for the list as it now stands.
  RebuildRegionList();
  const int32_t row = FindRegionRow(region);
  if (row == -1 || m_RegionsListbox == nullptr)
    return;
  CScrollbar* bar = m_RegionsListbox->GetScrollbar();
  // Starts from the top, where the list stays if all its rows fit into the visible height.
  if (bar != nullptr)
    bar->SetValue(0.0f, false, true);
  int64_t sum = 0;
  int64_t offset = 0;
  for (int32_t index = 0; index < m_RegionsListbox->GetItemCount(); ++index)
  {
    // The height is what remains of GetSize above its low 16 bits.
    const int64_t height = m_RegionsListbox->GetItem(index)->GetSize() >> 16;
    if (index < row)
      offset += height;
    sum += height;
  }
  const auto* type = dynamic_cast<const CListBoxType*>(m_RegionsListbox->GetType());
  const int64_t visible = type != nullptr ? type->GetKeys().size.y : 0;
  if (visible < sum && bar != nullptr)
  {
    // The value is the height above the row as a share of the height that can be scrolled, cut to
    // three decimals. With 1000 in total, 400 visible and 200 above the row, it is 200 / 600, cut
    // to 0.333. The check above keeps the divisor positive.
    const float value = std::trunc(static_cast<float>(offset) / static_cast<float>(sum - visible) * 1000.0f) / 1000.0f;
    if (value > -1.0f)
      bar->SetValue(value, false, true);
  }
}

// Raises flags only, so several requests between two updates cost one rebuild.
void CEconomyView::CGameLink::RequestRefresh()
{
  m_View.SetNewFactoryListDirty();
  m_View.SetRegionsDirty();
}

void CEconomyView::CGameLink::ShowRegion(const CRegion& region) { m_View.ScrollToRegion(region); }

// Changes to other countries, or while the screen is hidden, are ignored. The sliders are set from
// the model first, because the figures are worked out after them.
void CEconomyView::CGameLink::OnSlidersChanged(const CCountry& country)
{
  if (m_View.GetCountry() != &country || !m_View.IsShown())
    return;
  m_View.RefreshSlidersFromModel();
  m_View.UpdateSliderView();
}

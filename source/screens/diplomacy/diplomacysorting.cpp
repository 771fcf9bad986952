// The diplomacy screen's country list filters and sorts, its continent buttons, and the status panel's relation
// list.
#include "screens/diplomacy/diplomacyview.h"

#include "core/listsorted.h"
#include "gfx/color.h"
#include "country/country.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/textbutton.h"
#include "map/continent.h"
#include "map/map.h"
#include "politics/faction.h"
#include "province/province.h"
#include "screens/diplomacy/countrysorters.h"
#include "screens/diplomacy/relationentry.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"

#include <iterator>
#include <string>

namespace
{
// The alignment filters' buttons, in the order of their handlers.
constexpr const char* FILTER_BUTTONS[] = {"majors_button", "neighbours_button", "unaligned_button", "self_button",
                                          "all_button"};
// Paired by index with m_SortGlues in BindSortingWidgets, so the order here decides which handler
// a button reaches.
constexpr const char* SORT_BUTTONS[] = {"sortby_name_button",          "sortby_relations_button",
                                        "sortby_reputation_button",    "sortby_agreements_button",
                                        "sortby_alliances_button",     "sortby_organisations_button",
                                        "sortby_faction_alignment_button", "sortby_voting_button",
                                        "sortby_bias_button",          "sortby_biases_button"};
const CColor LIT{75.0f / 255.0f, 1.0f, 254.0f / 255.0f, 1.0f};
const CColor DARK{0.0f, 0.0f, 0.0f, 1.0f};

// Reads a named position from the layout; a missing one, or a name of another kind, gives the
// point 0, 0.
CPoint<int32_t> LayoutPoint(const CGui* gui, const char* name)
{
  const auto* position = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->GetType(CString(name))) : nullptr;
  if (position == nullptr)
    return {};
  // Sixteen-bit values, as the layout keeps them.
  return {static_cast<int16_t>(position->GetPosition().x), static_cast<int16_t>(position->GetPosition().y)};
}

CFixedWindow* Alignment(const CFixedWindow* window) { return window != nullptr ? window->GetWindow("alignment") : nullptr; }
} // namespace

CDiplomacyView::CContinentButtonContainer::CContinentButtonContainer(const CContinent& continent, CButton* button,
                                                                     CDiplomacyView& view)
    : m_Continent(continent), m_Button(button), m_View(view)
{
}

// The highlight is set here because FilterByContinent does not do it, unlike FilterCountries,
// which lights its own button.
void CDiplomacyView::CContinentButtonContainer::OnClick()
{
  m_View.HighlightFilterButton(m_Button);
  m_View.FilterByContinent(m_Continent);
}

// Connects the filter, sort and relation list buttons to their glues and collects the filter
// buttons for the highlight. Each sub-window is optional, and its buttons are left out when it is
// missing.
void CDiplomacyView::BindSortingWidgets()
{
  CFixedWindow* window = GetMainWindow();
  // Both lists are emptied even when there is no window, so no button of an earlier window stays
  // in them.
  m_FilterButtons.clear();
  m_ContinentButtons.clear();
  if (window == nullptr)
    return;
  // Only a button that was really attached joins the highlight list, so a layout lacking one
  // leaves no null entry.
  if (CFixedWindow* alignment = Alignment(window))
    for (size_t index = 0; index < std::size(FILTER_BUTTONS); ++index)
      if (m_Bindings.Attach(alignment, FILTER_BUTTONS[index], m_FilterGlues[index]))
        m_FilterButtons.push_back(alignment->GetButton(FILTER_BUTTONS[index]));
  for (size_t index = 0; index < std::size(SORT_BUTTONS); ++index)
    m_Bindings.Attach(window, SORT_BUTTONS[index], m_SortGlues[index]);
  if (CFixedWindow* info = GetCountryInfo())
  {
    // The glue's index picks the handler: 0 sorts by nation, 1 by relation and 2 toggles the list.
    m_Bindings.Attach(info, "toggle_diploview_button", m_RelationGlues[2]);
    if (CFixedWindow* relations = info->GetWindow("relation_list_window"))
    {
      m_Bindings.Attach(relations, "sortby_nation_button", m_RelationGlues[0]);
      m_Bindings.Attach(relations, "sortby_relation_button", m_RelationGlues[1]);
    }
  }
  // Adds to m_FilterButtons, so it has to run after the clearing above.
  BuildContinentButtons();
}

// Creates one button per continent that is not a lake and lays them out in rows. It only adds, so
// a second call without BindSortingWidgets clearing the lists would double the buttons.
void CDiplomacyView::BuildContinentButtons()
{
  CFixedWindow* window = GetMainWindow();
  CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  const CMap* map = GetMap();
  if (window == nullptr || gui == nullptr || map == nullptr)
    return;
  // The names differ from the use: continent_offset is the first button's place, continent_start
  // the step from one button to the next, and continent_end holds the x at which a row ends and
  // the extra y for the next row.
  const CPoint<int32_t> offset = LayoutPoint(gui, "continent_offset");
  const CPoint<int32_t> step = LayoutPoint(gui, "continent_start");
  const CPoint<int32_t> end = LayoutPoint(gui, "continent_end");
  CPoint<int32_t> at = offset;
  const std::vector<std::unique_ptr<CContinent>>& continents = map->GetContinentList();
  for (size_t index = 0; index < continents.size(); ++index)
  {
    const CContinent* continent = continents[index].get();
    if (continent == nullptr || !continent->IsNotLake())
      continue;
    CTextButton* button = gui->CreateButton(CString("continent_button"));
    if (button == nullptr)
      return;
    m_FilterButtons.push_back(button);
    button->SetPosition(PackPosition(at.x, at.y));
    button->SetText(continent->GetName());
    // The name carries the index in the map's list, so skipped lakes leave gaps in the numbering.
    window->AddObject(CString(("cont_button_" + std::to_string(index)).c_str()), button);
    // The window shows and hides it from now on; made while the screen is closed, it would take the map's clicks.
    if (!IsShown())
      button->Hide();
    // Held by pointer, so a container and the glue inside it keep their address while the vector
    // grows.
    m_ContinentButtons.push_back(std::make_unique<CContinentButtonContainer>(*continent, button, *this));
    m_Bindings.Attach(button, m_ContinentButtons.back()->GetGlue());
    at.x += step.x;
    at.y += step.y;
    // With a start of 10, 20, a step of 100, 0 and an end of 300, 25, buttons stand at x 10, 110
    // and 210; the next x of 310 passes the limit, and the fourth button goes to 10, 45.
    if (at.x >= end.x)
    {
      at.y += end.y;
      at.x = offset.x;
    }
  }
}

// Lights one button and darkens the rest, over alignment and continent filters alike. A null
// button darkens them all.
void CDiplomacyView::HighlightFilterButton(const CButton* button) const
{
  for (CButton* filter : m_FilterButtons)
  {
    auto* text = dynamic_cast<CTextButton*>(filter);
    if (text == nullptr)
      continue;
    text->SetTextColor(filter == button ? LIT : DARK);
    text->SetFrame(filter == button ? 2 : 1);
  }
}

// Reorders the current set and rebuilds the list from it; which countries are in the set does not
// change. Equal keys keep the order they had, so an earlier sort still shows among ties of the
// next one.
void CDiplomacyView::SortCountries(const CCountryTagComparer& sorter)
{
  if (CGuiListbox* list = GetList("country_listbox"))
  {
    list->Hide();
    list->DeleteAllItems();
  }
  // The handlers build their sorter from the flag before this flip, so the next click sorts the
  // other way. All sort buttons share the one flag: a click on another button also takes the
  // turned direction.
  m_SortFlag = !m_SortFlag;
  // Sorted into a second list, since the set is being walked meanwhile.
  CList<CCountryTag> sorted;
  for (const CCountryTag& tag : m_CountrySet)
    InsertSorted(sorted, tag, sorter);
  m_CountrySet = sorted;
  RebuildCountryList();
}

// Common path of the alignment filters. The take argument receives an add function and calls it
// for each candidate; add drops tags without a country and countries that do not exist, so the
// filters need not test for that.
template <typename Take> void CDiplomacyView::FilterCountries(const char* button, Take take)
{
  if (CFixedWindow* alignment = Alignment(GetMainWindow()))
    HighlightFilterButton(alignment->GetButton(button));
  m_CountrySet.RemoveAll();
  take([this](const CCountryTag& tag) {
    if (const CCountry* country = tag.GetCountry(); country != nullptr && country->Exists())
      m_CountrySet.Append(tag);
  });
  // SortCountries turns the flag to true, so the first sort click after a filter runs with true: a
  // key sorter then puts its largest key first, and the name sorter reverses the list just shown.
  m_SortFlag = false;
  SortCountries(CNameCompare(false));
}

namespace
{
// Every country of the table, by index, that the test takes.
template <typename Test, typename Add> void EachCountry(Test test, Add add)
{
  // Counting starts at 1, so index 0 is never offered. Countries that do not exist are offered
  // too; the callers sort them out.
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  for (int32_t index = 1; index < table.GetCountryCount(); ++index)
    if (const CCountry* country = table.GetCountry(index); country != nullptr && test(*country))
      add(country->GetCountryTag());
}
} // namespace

void CDiplomacyView::OnMajorsFilter()
{
  FilterCountries("majors_button", [](const auto& add) { EachCountry([](const CCountry& c) { return c.IsMajor(); }, add); });
}

// Without a controller or a player country nothing is added and the list comes out empty.
void CDiplomacyView::OnNeighboursFilter()
{
  const CCountry* player = GetController() != nullptr ? GetController()->GetPlayerTag().GetCountry() : nullptr;
  FilterCountries("neighbours_button", [player](const auto& add) {
    if (player != nullptr)
      for (const CCountryTag& tag : player->GetNeighbours())
        add(tag);
  });
}

void CDiplomacyView::OnUnalignedFilter()
{
  FilterCountries("unaligned_button", [](const auto& add) {
    // Compared by identity with the null faction's single object.
    EachCountry([](const CCountry& c) { return c.GetFaction() == CNullFaction::GetInstance(); }, add);
  });
}

void CDiplomacyView::OnSelfFilter()
{
  const CCountry* player = GetController() != nullptr ? GetController()->GetPlayerTag().GetCountry() : nullptr;
  FilterCountries("self_button", [player](const auto& add) {
    if (player == nullptr)
      return;
    // The side is collected first and then matched against the table, so each country is added at
    // most once even if the collected list names it twice.
    CList<CCountryTag> side;
    player->GetAlliesAndCobelligerents(side);
    EachCountry([&side](const CCountry& c) { return side.Contains(c.GetCountryTag()); }, add);
  });
}

void CDiplomacyView::OnAllFilter()
{
  FilterCountries("all_button", [](const auto& add) { EachCountry([](const CCountry&) { return true; }, add); });
}

// Takes the countries whose capital lies on the continent, wherever their other provinces are. It
// bypasses FilterCountries and so tests existence itself.
void CDiplomacyView::FilterByContinent(const CContinent& continent)
{
  m_CountrySet.RemoveAll();
  EachCountry(
      [&continent](const CCountry& c) {
        const CProvince* capital = c.GetCapitalLocation();
        // A country without a capital province belongs to no continent here. The continents are
        // compared by address, which works because the button holds a reference to the map's own
        // object.
        return c.Exists() && capital != nullptr && capital->GetContinent() == &continent;
      },
      [this](const CCountryTag& tag) { m_CountrySet.Append(tag); });
  // The same reset as in FilterCountries, so sort clicks behave alike after either kind of filter.
  m_SortFlag = false;
  SortCountries(CNameCompare(false));
}

void CDiplomacyView::OnSortByName() { SortCountries(CNameCompare(m_SortFlag)); }

void CDiplomacyView::OnSortByRelations() { SortCountries(CPlainRelationCompare(GetPlayerTagOrNull(), m_SortFlag)); }

void CDiplomacyView::OnSortByReputation() { SortCountries(CThreatCompare(GetPlayerTagOrNull(), m_SortFlag)); }

// The player is the reference and starts at -20; with at most five points it reaches -15, so it
// stands last when the largest score comes first.
void CDiplomacyView::OnSortByAgreements() { SortCountries(CAgreementsCompare(GetPlayerTagOrNull(), m_SortFlag)); }

void CDiplomacyView::OnSortByAlliances() { SortCountries(CAlliancesCompare(m_SortFlag)); }

void CDiplomacyView::OnSortByOrganisations() { SortCountries(COrganisationsCompare(m_SortFlag)); }

// The key is a distance, so with the flag set the countries farthest from the faction come first.
void CDiplomacyView::OnSortByFactionAlignment()
{
  const CCountry* player = GetPlayerTagOrNull().GetCountry();
  const CFaction* faction = player != nullptr ? player->GetFaction() : nullptr;
  // A country without a faction pointer at all (not even the null faction's) is measured against the allies.
  if (faction == nullptr)
    if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
      faction = state->GetFactionByName(CString("allies"));
  SortCountries(CFactionCompare(m_SortFlag, faction));
}

void CDiplomacyView::OnSortByVoting() { SortCountries(CVotingsCompare(m_SelectedOrganisation, m_SortFlag)); }

void CDiplomacyView::OnSortByBias()
{
  // The sorter takes its own copy of the table, as does the one in OnSortByBiases.
  SortCountries(CBiasCountryRelationCompare(GetPlayerTagOrNull(), m_SortFlag, m_CountryBias));
}

void CDiplomacyView::OnSortByBiases() { SortCountries(CBiasRelationCompare(GetPlayerTagOrNull(), m_SortFlag, m_BiasCounts)); }

// Gives the null tag without a controller, so callers can go on and test GetCountry instead.
CCountryTag CDiplomacyView::GetPlayerTagOrNull() const
{
  return GetController() != nullptr ? GetController()->GetPlayerTag() : CCountryTag();
}

// Refills the status panel's relation list in the given order with every existing country except
// the selected one. Each row shows a country against m_SelectedCountry, so a new selection needs a
// new fill.
void CDiplomacyView::FillRelationList(const CCountryTagComparer& order)
{
  CFixedWindow* info = GetCountryInfo();
  CFixedWindow* window = info != nullptr ? info->GetWindow("relation_list_window") : nullptr;
  CGuiListbox* list = window != nullptr ? window->GetListbox("domestictext_relationlist") : nullptr;
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  CList<CCountryTag> sorted;
  EachCountry([this](const CCountry& c) { return c.Exists() && c.GetCountryTag() != m_SelectedCountry; },
              [&sorted, &order](const CCountryTag& tag) { InsertSorted(sorted, tag, order); });
  for (const CCountryTag& tag : sorted)
    list->AddItem(std::make_unique<CRelationEntry>(GetController(), tag, m_SelectedCountry), false);
  list->Relayout();
  list->Show();
}

// The flag is turned before the sort, the reverse of SortCountries, so it holds the direction now
// shown and a call with false repeats it. Name and value each keep their own flag.
void CDiplomacyView::FillRelationListByName(bool toggle)
{
  if (toggle)
    m_RelationNameFlag = !m_RelationNameFlag;
  FillRelationList(CNameCompare(m_RelationNameFlag));
}

void CDiplomacyView::FillRelationListByValue(bool toggle)
{
  if (toggle)
    m_RelationValueFlag = !m_RelationValueFlag;
  // Relations are measured from the selected country, not from the player as in OnSortByRelations.
  FillRelationList(CPlainRelationCompare(m_SelectedCountry, m_RelationValueFlag));
}

// Swaps the relation list and the status list in the same panel, so that one is hidden while the
// other is shown.
void CDiplomacyView::ToggleRelationList()
{
  CFixedWindow* info = GetCountryInfo();
  CFixedWindow* relations = info != nullptr ? info->GetWindow("relation_list_window") : nullptr;
  if (relations == nullptr)
    return;
  CGuiListbox* status = info->GetListbox("diplostatus_list");
  if (relations->IsVisible())
  {
    relations->Hide();
    ShowElement(status, true);
    return;
  }
  // Emptied before the window appears, so it does not come up with the rows of an earlier
  // selection.
  if (CGuiListbox* list = relations->GetListbox("domestictext_relationlist"))
    list->DeleteAllItems();
  relations->Show();
  // False keeps the direction last used; opening the list does not count as a sort click.
  FillRelationListByValue(false);
  ShowElement(status, false);
}

/*
 * Runs the in-game outliner: a panel listing combats, units, revolts, deployments and the like in
 * groups, each with a title row. Refresh drives it: it reads the toggles into the groups' wanted
 * flags, gathers fresh object lists from the game state, and compares them with the rows on show.
 * If nothing differs the rows update in place, otherwise they are all deleted and rebuilt. The
 * groups own the rows and the list box merely displays them, so the list is emptied before rows
 * are deleted. The chosen groups and the panel's open mark share one number list in the settings.
 */
#include "screens/outliner/outliner.h"

#include "combat/combat.h"
#include "config/settings.h"
#include "country/country.h"
#include "economy/construction.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "map/theatre.h"
#include "ai/aistrategy.h"
#include "province/province.h"
#include "province/revoltrisk.h"
#include "screens/elements.h"
#include "screens/outliner/outlinercontent.h"
#include "state/currentgamestate.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <utility>

using namespace outliner;

namespace
{
// The order in which a refresh tests the groups for a change.
constexpr int32_t CHANGE_TEST_ORDER[] = {4, 11, 12, 13, 14, 10, 5, 6, 1, 2, 3, 8, 9, 7};
// Once this many provinces are held, a further one gets in only by displacing one with a lower
// risk.
constexpr int32_t MOST_REVOLTS = 10;

bool Contains(const std::vector<int32_t>& list, int32_t value)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Starts at the parent, so the unit's own AI unit does not count. GatherUnits calls it on a parent
// after testing that parent itself, and so covers the whole chain above the unit.
bool HasAgentAbove(const CUnit& unit)
{
  for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
    if (above->GetAIUnit() != nullptr)
      return true;
  return false;
}

// Rows compare equal to a gathered list when they show its objects in its order.
template <typename T> bool SameObjects(const std::vector<COutLinerMember*>& members, const CList<T*>& gathered)
{
  // The sizes are compared first because the loop below indexes the rows without a bounds check of
  // its own.
  if (static_cast<int32_t>(members.size()) != gathered.GetSize())
    return false;
  size_t index = 0;
  for (T* object : gathered)
    if (members[index++]->GetObject() != object)
      return false;
  return true;
}

// The types stay in sub-unit order, and GroupCompositions compares them as they are: {3, 5} and
// {5, 3} are two different compositions.
std::vector<int32_t> Composition(const CUnit& unit)
{
  std::vector<int32_t> types;
  for (const auto& subUnit : unit.GetSubUnits())
    types.push_back(subUnit->GetDefinition().GetIndex());
  return types;
}

// Null when no game state exists, so the callers test the result before counting or walking the
// requests.
const CList<SAlliedObjectiveRequest>* Requests(int32_t countryIndex, bool toUs)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return nullptr;
  return toUs ? state->GetRequestsTo(countryIndex) : state->GetRequestsFrom(countryIndex);
}
} // namespace

// Indexed by group number, so the entries must stay in step with the group constants. Slot 0 has
// no check box, and the loops over the names start at 1.
const char* const COutLiner::TOGGLE_NAMES[GROUP_OPEN] = {nullptr,
                                                         "outliner_view_landcombat",
                                                         "outliner_view_navalcombat",
                                                         "outliner_view_aircombat",
                                                         "outliner_view_landunits",
                                                         "outliner_view_navalunits",
                                                         "outliner_view_airunits",
                                                         "outliner_view_ao",
                                                         "outliner_view_bombonus",
                                                         "outliner_view_bombonthem",
                                                         "outliner_view_spy",
                                                         "outliner_view_revolts",
                                                         "outliner_view_deployment",
                                                         "outliner_view_theatre",
                                                         "outliner_view_building"};

// Deletes the rows the group owns. The list box must have let go of them before this is called, or
// it would be left holding pointers to deleted rows.
void SOutLinerGroup::DeleteMembers()
{
  // Moved out first, so the group already reads as empty while its rows are hidden and destroyed.
  std::vector<COutLinerMember*> gone = std::move(members);
  members.clear();
  for (COutLinerMember* member : gone)
  {
    member->Hide();
    member->DestroyWindow();
    delete member;
  }
}

// Adds the unit, then its subtree depth first, so children follow their parent directly. A
// collapsed unit is listed without its children; expanding it changes the gathered list, which
// HasChanged then sees. With landOnly a child that is no army is left out together with everything
// below it.
void SOutLinerContent::AddUnitTree(CList<CUnit*>& list, CUnit* unit, bool landOnly)
{
  list.Append(unit);
  if (unit->GetChildren().IsEmpty() || !IsExpanded(unit->GetId()))
    return;
  for (CUnit* child : unit->GetChildren())
    if (child != nullptr && (!landOnly || child->IsArmy()))
      AddUnitTree(list, child, landOnly);
}

// --- Configuration rows ---

CConfigMember::CConfigMember(COutLiner& panel, CGui* gui, int32_t group, bool checked)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_Panel(panel), m_Group(group)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  SetElementText(window, "outliner_list_text", GetOutlinerGroupTitle(group));
  m_Box = dynamic_cast<CCheckBox*>(window->GetCheckBox("outliner_checkbox"));
  if (m_Box == nullptr)
    return;
  // The box takes its state silently and before the observer is added, so building the row does
  // not call SetGroupWanted and write the settings.
  if (checked)
    m_Box->SetSilently();
  else
    m_Box->ClearSilently();
  m_Box->AddObserver(&m_Observer);
}

CConfigMember::~CConfigMember()
{
  // The GUI may have destroyed the box already, so the pointer is looked up among the known
  // objects before it is used.
  if (m_Box != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_Box))
    m_Box->RemoveObserver(&m_Observer);
}

// Both handlers change the group and the settings list at once; saving waits for
// OnConfigurationClose.
void CConfigMember::OnChecked() { m_Panel.SetGroupWanted(m_Group, true); }
void CConfigMember::OnUnchecked() { m_Panel.SetGroupWanted(m_Group, false); }

// --- The panel ---

int32_t COutLiner::MaxListHeight(int32_t screenHeight)
{
  // The integer division rounds down to whole rows. With a margin of 100 and a pitch of 20, for
  // example, a screen height of 768 gives 668 / 20 = 33 rows, or 660.
  const int32_t height = (screenHeight - HEIGHT_MARGIN) / ROW_PITCH * ROW_PITCH;
  // A screen with no room for one row beyond the margin still gets a list one row high.
  return height > 0 ? height : ROW_PITCH;
}

// Builds the groups, cleans the stored numbers, creates both windows and sets the boxes from the
// settings. Without a GUI the windows stay null and the other methods do without them. Opening
// comes last because it lays out rows by the group states set here.
COutLiner::COutLiner(CInGameIdler& controller) : m_Controller(controller)
{
  for (int32_t group = 0; group < GROUP_COUNT; ++group)
    m_Groups[static_cast<size_t>(group)] = std::make_unique<SOutLinerGroup>(group);
  CGui* gui = controller.GetGui();
  const CPoint<int32_t> screen = controller.GetScreenSize();
  m_MaxListHeight = MaxListHeight(screen.y);

  // Numbers that name no group, and repeats, leave the list; the next save writes it without them.
  std::vector<int32_t> stored;
  // Range and repeats are checked here because the numbers are used below as indices into the
  // groups, and because SetGroupWanted erases just one occurrence of a number.
  for (const int32_t number : GetSettings()->GetOutliner())
    if (number >= 0 && number < GROUP_COUNT && !Contains(stored, number))
      stored.push_back(number);
  GetSettings()->SetOutliner(stored);

  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  m_Configuration = gui != nullptr ? gui->CreateWindow(CONFIGURATION) : nullptr;
  if (m_Window != nullptr)
  {
    m_Window->Hide();
    m_Bottom = m_Window->GetButton("bottom");
    if (CGuiListbox* list = GetList())
      list->SetScope(COutLinerMember::SCOPE);
  }
  if (m_Configuration != nullptr)
    if (CButton* close = m_Configuration->GetButton("close_button"))
      close->AddObserver(&m_CloseObserver);

  bool open = false;
  for (const int32_t number : stored)
  {
    // This number stands in the same list as the groups but marks that the panel was open.
    if (number == GROUP_OPEN)
      open = true;
    else
      m_Groups[static_cast<size_t>(number)]->SetState(true);
  }
  // One row for each group that has a toggle, ticked if the settings list it.
  if (CGuiListbox* configuration = m_Configuration != nullptr ? m_Configuration->GetListbox("outliner_configuration_list") : nullptr)
    for (int32_t group = 1; group < GROUP_OPEN; ++group)
      configuration->AddOption(new CConfigMember(*this, gui, group, Contains(stored, group)), false);
  for (int32_t group = 1; group < GROUP_OPEN; ++group)
  {
    CCheckBox* toggle = m_Window != nullptr ? dynamic_cast<CCheckBox*>(m_Window->GetCheckBox(TOGGLE_NAMES[group])) : nullptr;
    // Stored even when null: a window or template without this box leaves an empty slot, which the
    // later loops skip.
    m_Toggles[static_cast<size_t>(group)] = toggle;
    if (toggle == nullptr)
      continue;
    toggle->SetScope(COutLinerMember::SCOPE);
    // No observer is attached to the toggles here; Refresh polls their state instead.
    if (Contains(stored, group))
      toggle->SetSilently();
    else
      toggle->ClearSilently();
  }
  if (m_Configuration != nullptr)
    m_Configuration->Hide();
  if (open)
    Open();
}

// Takes things down in the order list, rows, windows: the list box lets go of the rows, the groups
// delete them, and only then are the windows removed.
COutLiner::~COutLiner()
{
  CGui* gui = m_Controller.GetGui();
  // The GUI may have dropped the window earlier, so the pointer is checked against its known
  // objects before the list inside it is touched.
  const bool live = gui != nullptr && m_Window != nullptr && gui->IsKnownObject(m_Window);
  if (live)
    if (CGuiListbox* list = GetList())
      list->RemoveAllOptions();
  for (auto& group : m_Groups)
    group->DeleteMembers();
  if (m_Configuration != nullptr && gui != nullptr && gui->IsKnownObject(m_Configuration))
  {
    if (CButton* close = m_Configuration->GetButton("close_button"))
      close->RemoveObserver(&m_CloseObserver);
    m_Configuration->Remove();
  }
  if (live)
    m_Window->Remove();
}

// Null without a window, so the callers test the result.
CGuiListbox* COutLiner::GetList() const { return m_Window != nullptr ? m_Window->GetListbox(LIST) : nullptr; }

bool COutLiner::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

CCountry* COutLiner::PlayerCountry() const { return m_Controller.GetPlayerTag().GetCountry(); }

// Scans the title rows, which Open creates and Close deletes. Null when there is no title for the
// group; its rows are then listed without a heading.
const CTitleMember* COutLiner::FindTitle(int32_t group) const
{
  for (const COutLinerMember* member : m_Groups[GROUP_TITLES]->GetMembers())
    if (const auto* title = dynamic_cast<const CTitleMember*>(member); title != nullptr && title->GetGroup() == group)
      return title;
  return nullptr;
}

// Sets the wanted flag and keeps the settings list in step. Calling it again with the same value
// changes nothing in the list, which matters because Refresh calls it for each checked toggle on
// every pass.
void COutLiner::SetGroupWanted(int32_t group, bool wanted)
{
  if (group < 0 || group >= GROUP_COUNT)
    return;
  m_Groups[static_cast<size_t>(group)]->SetWanted(wanted);
  std::vector<int32_t> stored = GetSettings()->GetOutliner();
  const auto found = std::find(stored.begin(), stored.end(), group);
  // A number is added only when absent, which keeps the list free of repeats.
  if (wanted && found == stored.end())
    stored.push_back(group);
  else if (!wanted && found != stored.end())
    stored.erase(found);
  GetSettings()->SetOutliner(stored);
}

// Shows the panel, records that it is open, and fills it at once with titles, combats and any rows
// the groups still hold. Rows of other groups that are missing come with a later Refresh.
void COutLiner::Open()
{
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  m_Window->BringToFront();
  std::vector<int32_t> stored = GetSettings()->GetOutliner();
  // The mark in the settings makes the next constructed panel open itself.
  if (!Contains(stored, GROUP_OPEN))
  {
    stored.push_back(GROUP_OPEN);
    GetSettings()->SetOutliner(stored);
  }
  // Opened again (after a country screen hid it): the list lets go of the rows before they go.
  if (CGuiListbox* list = GetList())
    list->RemoveAllOptions();
  SOutLinerGroup& titles = *m_Groups[GROUP_TITLES];
  titles.DeleteMembers();
  // A title is made for each group whether it has rows or not; LayOut and AddGroupRows put it in
  // the list only along with rows.
  for (int32_t group = 0; group < GROUP_OPEN; ++group)
    titles.AddMember(new CTitleMember(m_Controller, group));
  if (const CCountry* country = PlayerCountry())
    for (const int32_t kind : {CCombat::KIND_LAND, CCombat::KIND_NAVAL, CCombat::KIND_AIR})
    {
      // The combat kind serves directly as the group number, here and in the row's constructor
      // function, so the two sets of constants must keep matching values.
      SOutLinerGroup& group = *m_Groups[static_cast<size_t>(kind)];
      group.DeleteMembers();
      CList<CCombat*> combats;
      GatherCombatsOfType(combats, *country, kind);
      for (CCombat* combat : combats)
        group.AddMember(CreateCombatOutlinerMember(m_Controller, combat, kind));
    }
  LayOut();
}

// Lists the rows that exist already, without gathering or creating any: for each shown group with
// rows, its title and then its members, in group order. The row heights are added up on the way
// for Size.
void COutLiner::LayOut()
{
  CGuiListbox* list = GetList();
  if (list == nullptr)
    return;
  list->RemoveAllOptions();
  int32_t height = 0;
  for (int32_t group = 0; group < GROUP_TITLES; ++group)
  {
    const SOutLinerGroup& record = *m_Groups[static_cast<size_t>(group)];
    if (!record.IsShown() || record.GetMembers().empty())
      continue;
    if (const CTitleMember* title = FindTitle(group))
    {
      // The cast only undoes the const of FindTitle; the row itself is owned by the titles group
      // and is not const.
      list->AddOption(const_cast<CTitleMember*>(title), false);
      height += title->GetRowHeight();
    }
    for (COutLinerMember* member : record.GetMembers())
    {
      list->AddOption(member, false);
      height += member->GetRowHeight();
    }
  }
  Size(height);
  list->Relayout();
  list->Show();
}

// Removes the open mark, hides the window and deletes the rows, titles included. The wanted flags
// and the group numbers in the settings stay, so the next Open works with the same choice of
// groups.
void COutLiner::Close()
{
  std::vector<int32_t> stored = GetSettings()->GetOutliner();
  stored.erase(std::remove(stored.begin(), stored.end(), static_cast<int32_t>(GROUP_OPEN)), stored.end());
  GetSettings()->SetOutliner(stored);
  if (m_Window != nullptr)
    m_Window->Hide();
  // Must come before the deletion below, while the rows the list points to still exist.
  if (CGuiListbox* list = GetList())
    list->RemoveAllOptions();
  for (int32_t group = 0; group <= GROUP_TITLES; ++group)
    if (group != GROUP_OPEN)
      m_Groups[static_cast<size_t>(group)]->DeleteMembers();
}

void COutLiner::OpenConfiguration()
{
  if (m_Configuration != nullptr)
  {
    m_Configuration->Show();
    m_Configuration->BringToFront();
  }
}

void COutLiner::OnConfigurationClose()
{
  if (m_Configuration != nullptr)
    m_Configuration->Hide();
  // SetGroupWanted makes no save itself, so the choices made in this window are saved here, when
  // it closes.
  GetSettings()->Save();
}

// Changes only the boxes; the groups follow at the next Refresh with the panel visible, which
// reads the boxes' state.
void COutLiner::SetAllToggles(bool on)
{
  for (CCheckBox* toggle : m_Toggles)
    if (toggle != nullptr)
    {
      if (on)
        toggle->Check();
      else
        toggle->Uncheck();
    }
}

// Finds the toggle by its element name. A name that matches none, or whose box is missing, does
// nothing.
void COutLiner::SetToggle(const CString& name, bool on)
{
  for (int32_t group = 1; group < GROUP_OPEN; ++group)
    if (CCheckBox* toggle = m_Toggles[static_cast<size_t>(group)]; toggle != nullptr && name == TOGGLE_NAMES[group])
    {
      if (on)
        toggle->Check();
      else
        toggle->Uncheck();
      return;
    }
}

// Toggles are tried first and answer with their group's title. Otherwise the list rows are asked;
// the loop does not stop at a match, so if several rows own the element the last one's text is
// returned.
SToolTipText COutLiner::GetTooltip(const CGuiObject* element) const
{
  SToolTipText result;
  if (element == nullptr)
    return result;
  for (int32_t group = 1; group < GROUP_OPEN; ++group)
    if (m_Toggles[static_cast<size_t>(group)] != nullptr && m_Toggles[static_cast<size_t>(group)] == element)
    {
      result.title = GetOutlinerGroupTitle(group);
      return result;
    }
  if (const CGuiListbox* list = GetList())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* member = dynamic_cast<COutLinerMember*>(list->GetItem(index)); member != nullptr && member->OwnsElement(element))
        result = member->GetTooltip(element);
  return result;
}

// --- Gathering ---

void COutLiner::GatherUnits(SOutLinerContent& content, const CCountry& country)
{
  for (CUnit* unit : country.GetUnits())
  {
    if (unit == nullptr)
      continue;
    const CUnit* parent = unit->GetParent();
    // A unit starts a tree of its own when it has no parent, or when it is an air or naval unit
    // attached to an army. AddUnitTree leaves such a unit out of the army list, so it appears in
    // its own branch's list instead. Other attached units are reached through their parent's tree.
    const bool separate = parent == nullptr || (parent->IsArmy() && (unit->IsAir() || unit->IsNavy()));
    if (!separate)
      continue;
    if (unit->IsAir())
    {
      if (unit->IsMissile())
        continue;
      // An attached wing is left out when its parent, or any unit above that, has an AI unit.
      if (parent != nullptr && (parent->GetAIUnit() != nullptr || HasAgentAbove(*parent)))
        continue;
      // Starts false for a unit with no sub-units, so an empty air unit is not taken for a carrier
      // group and stays listed.
      bool allCag = !unit->GetSubUnits().empty();
      for (const auto& subUnit : unit->GetSubUnits())
        allCag = allCag && subUnit->GetDefinition().IsCag();
      // Only a unit made up entirely of CAGs and based on a carrier is left out; one other
      // sub-unit, or a land base, keeps it in the list.
      if (allCag && unit->GetBase() != nullptr && unit->GetBase()->IsCarrier())
        continue;
      SOutLinerContent::AddUnitTree(content.airUnits, unit);
    }
    else if (unit->IsNavy())
    {
      if (parent != nullptr && (parent->GetAIUnit() != nullptr || HasAgentAbove(*parent)))
        continue;
      SOutLinerContent::AddUnitTree(content.navies, unit);
    }
    else if (parent == nullptr)
      SOutLinerContent::AddUnitTree(content.armies, unit, true);
  }
}

// Sorts the combats of the country's units into the five combat lists. Several units can share one
// combat, so the add helper drops repeats as well as nulls.
void COutLiner::GatherCombats(SOutLinerContent& content, const CCountry& country)
{
  const CCountryTag player = country.GetCountryTag();
  auto add = [](CList<CCombat*>& list, CCombat* combat) {
    if (combat != nullptr && !list.Contains(combat))
      list.Append(combat);
  };
  for (const CUnit* unit : country.GetUnits())
  {
    if (unit == nullptr || (!unit->IsInCombat() && !unit->IsInBombing()))
      continue;
    // Decides the side of a bombing: an air unit owned by this country puts it among ours, any
    // other unit among those on us.
    const bool flown = unit->GetOwner() == player && unit->IsAir();
    for (CCombat* combat : unit->GetCombats())
    {
      if (combat == nullptr)
        continue;
      switch (combat->GetKind())
      {
      case CCombat::KIND_LAND: add(content.landCombats, combat); break;
      case CCombat::KIND_NAVAL: add(content.navalCombats, combat); break;
      case CCombat::KIND_AIR: add(content.airCombats, combat); break;
      // Each kind other than the three above is treated as a bombing.
      default: add(flown ? content.bombingsOurs : content.bombingsOnUs, combat); break;
      }
    }
    // The unit's bombing may already have come in through its combats; the helper then ignores it.
    if (unit->IsInBombing())
      add(flown ? content.bombingsOurs : content.bombingsOnUs, unit->GetBombing());
  }
}

// Collects one kind for Open without filling a whole SOutLinerContent. Units and combats are
// walked in the same order as in GatherCombats, which matters because SameObjects compares order
// too.
void COutLiner::GatherCombatsOfType(CList<CCombat*>& list, const CCountry& country, int32_t kind)
{
  for (const CUnit* unit : country.GetUnits())
    if (unit != nullptr)
      for (CCombat* combat : unit->GetCombats())
        if (combat != nullptr && combat->GetKind() == kind && !list.Contains(combat))
          list.Append(combat);
}

// Returns positions in the given list, highest risk first. Example with all ten places taken by 5,
// 1 and eight 8s: a risk of 6 displaces the 5, which it meets first, while the 1 stays. The result
// is the eight 8s, then 6, then 1.
std::vector<size_t> COutLiner::HoldRevoltRisks(const std::vector<int64_t>& risks)
{
  std::vector<size_t> held;
  for (size_t index = 0; index < risks.size(); ++index)
  {
    const int64_t risk = risks[index];
    // Provinces without a positive risk are not listed, so the result can be empty.
    if (risk <= 0)
      continue;
    if (static_cast<int32_t>(held.size()) < MOST_REVOLTS)
    {
      held.push_back(index);
      continue;
    }
    // The first lower one gives way, not the lowest.
    const auto lower = std::find_if(held.begin(), held.end(), [&](size_t entry) { return risks[entry] < risk; });
    if (lower == held.end())
      continue;
    held.erase(lower);
    held.push_back(index);
  }
  // Stable, so equal risks keep the order in which they were held.
  std::stable_sort(held.begin(), held.end(), [&](size_t a, size_t b) { return risks[a] > risks[b]; });
  return held;
}

void COutLiner::GatherRevolts(SOutLinerContent& content)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || content.controlledProvinces == nullptr)
    return;
  // Two parallel lists: an id without a province is skipped in both, so a position from
  // HoldRevoltRisks picks the right province even though it is not the id.
  std::vector<CProvince*> provinces;
  std::vector<int64_t> risks;
  for (const int32_t id : *content.controlledProvinces)
    if (CProvince* province = state->GetProvince(id))
    {
      provinces.push_back(province);
      risks.push_back(GetRevoltRisk(*province).GetRaw());
    }
  for (const size_t index : HoldRevoltRisks(risks))
    content.revolts.Append(provinces[index]);
}

// Gives one pair per distinct composition: the position of its first unit and the number of units
// that share it. For {1, 2}, {3}, {1, 2} the result is (0, 2) and (1, 1).
std::vector<std::pair<size_t, int32_t>> COutLiner::GroupCompositions(const std::vector<std::vector<int32_t>>& units)
{
  std::vector<std::pair<size_t, int32_t>> rows;
  for (size_t index = 0; index < units.size(); ++index)
  {
    const auto same = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return units[row.first] == units[index]; });
    if (same != rows.end())
      ++same->second;
    else
      rows.emplace_back(index, 1);
  }
  return rows;
}

void COutLiner::GatherDeployments(SOutLinerContent& content, const CCountry& country)
{
  for (const auto& deployment : country.GetDeployments())
  {
    if (const auto* unit = dynamic_cast<const CUnitDeployment*>(deployment.get()))
    {
      // A deployment without a unit is left out, so the code that builds the rows can dereference
      // each gathered unit.
      if (unit->GetUnit() != nullptr)
        content.deploymentUnits.Append(unit->GetUnit());
    }
    else if (auto* building = dynamic_cast<CBuildingDeployment*>(deployment.get()))
      content.buildingDeployments.Append(building);
  }
}

void COutLiner::GatherConstructions(SOutLinerContent& content, const CCountry& country)
{
  for (CConstruction* construction : country.GetConstructions())
    if (construction != nullptr && construction->IsBuilding())
      content.constructions.Append(construction);
}

void COutLiner::GatherTheatres(SOutLinerContent& content, const CCountry& country)
{
  // A theatre without a unit leaves a null entry, which HasChanged and BuildMembers both test for
  // before use.
  for (const CTheatre* theatre : country.GetAIStrategy().GetTheatres())
    content.theatres.Append(theatre != nullptr ? theatre->GetUnit() : nullptr);
}

// Without a player country the content stays empty, and shown groups that still hold object rows
// then count as changed.
void COutLiner::Gather(SOutLinerContent& content) const
{
  const CCountry* country = PlayerCountry();
  if (country == nullptr)
    return;
  GatherUnits(content, *country);
  GatherCombats(content, *country);
  GatherRevolts(content);
  GatherDeployments(content, *country);
  GatherConstructions(content, *country);
  GatherTheatres(content, *country);
}

// Tells whether the group's rows no longer match the gathered content in number, objects or order.
// Changed values inside a row are no reason to rebuild, since Refresh updates the rows that stay.
bool COutLiner::HasChanged(int32_t group, const SOutLinerContent& content) const
{
  const std::vector<COutLinerMember*>& members = m_Groups[static_cast<size_t>(group)]->GetMembers();
  const CCountry* country = PlayerCountry();
  switch (group)
  {
  case GROUP_LAND_COMBAT: return !SameObjects(members, content.landCombats);
  case GROUP_NAVAL_COMBAT: return !SameObjects(members, content.navalCombats);
  case GROUP_AIR_COMBAT: return !SameObjects(members, content.airCombats);
  case GROUP_WE_BOMB: return !SameObjects(members, content.bombingsOurs);
  case GROUP_BOMBED: return !SameObjects(members, content.bombingsOnUs);
  case GROUP_ARMIES: return !SameObjects(members, content.armies);
  case GROUP_NAVIES: return !SameObjects(members, content.navies);
  case GROUP_AIR_UNITS: return !SameObjects(members, content.airUnits);
  case GROUP_REVOLTS: return !SameObjects(members, content.revolts);
  case GROUP_CONSTRUCTIONS: return !SameObjects(members, content.constructions);
  case GROUP_SPIES:
    // Spy rows are built by card index, so only the number of cards is compared.
    return country == nullptr || members.size() != country->GetSpyCards().size();
  case GROUP_ALLIED_OBJECTIVES:
  {
    int32_t count = 0;
    if (country != nullptr)
      for (const bool toUs : {true, false})
        if (const CList<SAlliedObjectiveRequest>* requests = Requests(country->GetCountryTag().GetIndex(), toUs))
          count += requests->GetSize();
    return static_cast<int32_t>(members.size()) != count;
  }
  case GROUP_DEPLOYMENT:
  {
    // Units with the same composition share a row, so rows cannot be counted one for one. A row
    // standing for three units weighs 3 and a building row 1; the sum must equal the number of
    // gathered deployments.
    const int32_t total = content.deploymentUnits.GetSize() + content.buildingDeployments.GetSize();
    int32_t weight = 0;
    for (const COutLinerMember* member : members)
    {
      const auto* unitRow = dynamic_cast<const CDeploymentMember*>(member);
      weight += unitRow != nullptr ? unitRow->GetWeight() : 1;
    }
    return weight != total || country == nullptr || static_cast<int32_t>(country->GetDeployments().size()) != total;
  }
  case GROUP_THEATRES:
  {
    std::vector<const CTheatreMember*> rows;
    for (const COutLinerMember* member : members)
      if (const auto* row = dynamic_cast<const CTheatreMember*>(member))
        rows.push_back(row);
    int32_t headings = 0;
    for (const CTheatreMember* row : rows)
      headings += row->IsHeading() ? 1 : 0;
    // Each theatre has exactly one heading row, so a different number of headings means a theatre
    // came or went.
    if (headings != content.theatres.GetSize())
      return true;
    for (const CUnit* unit : content.theatres)
    {
      if (unit == nullptr)
        return true;
      bool listed = false;
      std::vector<int32_t> shown;
      for (const CTheatreMember* row : rows)
        if (row->GetUnitId() == unit->GetId())
        {
          listed = true;
          if (!row->IsHeading())
            shown.push_back(row->GetSubUnitType());
        }
      if (!listed)
        return true;
      // The sub-unit types with a missing count above 0 must be the types listed under the
      // heading. Counts {0, 2, 0, 1} want rows {1, 3}. If the 2 drops to 1 the same rows still
      // fit; only a count reaching or leaving 0 changes them.
      std::vector<int32_t> counts;
      CTheatreMember::MissingCounts(*unit, counts);
      std::vector<int32_t> wanted;
      for (size_t index = 0; index < counts.size(); ++index)
        if (counts[index] > 0)
          wanted.push_back(static_cast<int32_t>(index));
      // The wanted types are built in ascending order, so the shown ones are sorted to compare
      // equal whatever their order in the list.
      std::sort(shown.begin(), shown.end());
      if (shown != wanted)
        return true;
    }
    return false;
  }
  default: return false;
  }
}

// Creates the group's rows from the gathered content and hands them to the group, which owns them
// from then on. It does not clear old rows, so the group must be empty when it is called, as
// Refresh sees to.
void COutLiner::BuildMembers(int32_t group, const SOutLinerContent& content)
{
  SOutLinerGroup& record = *m_Groups[static_cast<size_t>(group)];
  CInGameIdler& controller = m_Controller;
  const CCountry* country = PlayerCountry();
  switch (group)
  {
  case GROUP_LAND_COMBAT:
  case GROUP_NAVAL_COMBAT:
  case GROUP_AIR_COMBAT:
  {
    const CList<CCombat*>& combats = group == GROUP_LAND_COMBAT    ? content.landCombats
                                     : group == GROUP_NAVAL_COMBAT ? content.navalCombats
                                                                   : content.airCombats;
    for (CCombat* combat : combats)
      record.AddMember(CreateCombatOutlinerMember(controller, combat, group));
    break;
  }
  case GROUP_ARMIES:
    for (CUnit* unit : content.armies)
      record.AddMember(new CArmyMember(controller, unit));
    break;
  case GROUP_NAVIES:
  case GROUP_AIR_UNITS:
    for (CUnit* unit : group == GROUP_NAVIES ? content.navies : content.airUnits)
    {
      // A unit with a base is placed at the base's province; without a base, or a province for it,
      // its own location is used.
      CProvince* place = unit->GetBase() != nullptr && unit->GetBase()->GetProvince() != nullptr
                             ? unit->GetBase()->GetProvince()
                             : unit->GetLocation();
      if (group == GROUP_NAVIES)
        record.AddMember(new CNavyMember(controller, unit, place));
      else
        record.AddMember(new CAirMember(controller, unit, place));
    }
    break;
  case GROUP_ALLIED_OBJECTIVES:
    if (country != nullptr)
      for (const bool toUs : {true, false})
        if (const CList<SAlliedObjectiveRequest>* requests = Requests(country->GetCountryTag().GetIndex(), toUs))
          for (const SAlliedObjectiveRequest& request : *requests)
            record.AddMember(new CAlliedObjectiveMember(controller, request.provinceId, toUs));
    break;
  case GROUP_WE_BOMB:
  case GROUP_BOMBED:
    for (CCombat* bombing : group == GROUP_WE_BOMB ? content.bombingsOurs : content.bombingsOnUs)
      record.AddMember(new CBombCombatMember(controller, bombing));
    break;
  case GROUP_SPIES:
    if (country != nullptr)
      for (size_t index = 0; index < country->GetSpyCards().size(); ++index)
        record.AddMember(new CSpyMember(controller, static_cast<int32_t>(index)));
    break;
  case GROUP_REVOLTS:
    for (CProvince* province : content.revolts)
      record.AddMember(new CRevoltMember(controller, province));
    break;
  case GROUP_DEPLOYMENT:
  {
    // Identical compositions share a row, in the queue's order of their first unit.
    std::vector<const CUnit*> units;
    // Kept parallel to the units, so a position from GroupCompositions also finds the row's
    // representative unit.
    std::vector<std::vector<int32_t>> compositions;
    for (const CUnit* unit : content.deploymentUnits)
    {
      units.push_back(unit);
      compositions.push_back(Composition(*unit));
    }
    std::vector<std::pair<size_t, int32_t>> rows = GroupCompositions(compositions);
    // By the representative's id: a stable order that does not hang on the queue's.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
      const CID& first = units[a.first]->GetId();
      const CID& second = units[b.first]->GetId();
      return std::make_pair(first.GetType(), first.GetNumber()) < std::make_pair(second.GetType(), second.GetNumber());
    });
    for (const auto& [first, count] : rows)
      record.AddMember(new CDeploymentMember(controller, *units[first], count));
    for (const CBuildingDeployment* deployment : content.buildingDeployments)
      record.AddMember(new CBuildingDeploymentMember(controller, *deployment));
    break;
  }
  case GROUP_THEATRES:
    for (CUnit* unit : content.theatres)
    {
      if (unit == nullptr)
        continue;
      // The type -1 makes the theatre's heading row; the rows after it carry the index of a
      // missing sub-unit type.
      record.AddMember(new CTheatreMember(controller, *unit, -1));
      std::vector<int32_t> counts;
      CTheatreMember::MissingCounts(*unit, counts);
      for (size_t index = 0; index < counts.size(); ++index)
        if (counts[index] > 0)
          record.AddMember(new CTheatreMember(controller, *unit, static_cast<int32_t>(index)));
    }
    break;
  case GROUP_CONSTRUCTIONS:
    for (CConstruction* construction : content.constructions)
      record.AddMember(new CConstructionMember(controller, *construction));
    break;
  default: break;
  }
  // Rows come in with their values.
  for (COutLinerMember* member : record.GetMembers())
    member->Refresh();
}

// Puts a group's rows into the list and returns the height they add, title included when it is
// added. Into an empty list they go as title and members. Where the group already has rows
// followed by another group's, the new ones go in before that next row. Otherwise they go at the
// end.
int32_t COutLiner::AddGroupRows(int32_t group, const std::vector<COutLinerMember*>& members)
{
  CGuiListbox* list = GetList();
  if (members.empty() || list == nullptr)
    return 0;
  const CTitleMember* title = FindTitle(group);
  int32_t height = 0;
  auto append = [&](COutLinerMember* row) {
    list->AddOption(row, false);
    height += row->GetRowHeight();
  };
  if (list->GetItemCount() == 0)
  {
    if (title != nullptr)
      append(const_cast<CTitleMember*>(title));
    for (COutLinerMember* member : members)
      append(member);
    return height;
  }
  bool titlePresent = false;
  bool inRun = false;
  CStandardlistboxItem* after = nullptr;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
  {
    auto* row = dynamic_cast<COutLinerMember*>(list->GetItem(index));
    if (row == nullptr)
      continue;
    // A title already in the list must not be added a second time when the rows are appended
    // below.
    if (row == title)
      titlePresent = true;
    if (row->GetType() == group)
      inRun = true;
    else if (inRun)
    {
      after = row;
      break;
    }
  }
  if (after != nullptr)
  {
    for (COutLinerMember* member : members)
    {
      // The anchor is looked up anew for each row because each insertion moves it down by one.
      // With the anchor at 4, the first row lands at 4 and the second at 5, which keeps their
      // order.
      list->InsertOptionBefore(member, list->GetOptions().Find(after), false);
      height += member->GetRowHeight();
    }
    return height;
  }
  if (title != nullptr && !titlePresent)
    append(const_cast<CTitleMember*>(title));
  for (COutLinerMember* member : members)
    append(member);
  return height;
}

// Fits the list to its content up to the height limit. Beyond the limit the list keeps that height
// and the rest must be scrolled to.
void COutLiner::Size(int32_t height)
{
  CGuiListbox* list = GetList();
  if (list == nullptr)
    return;
  const int32_t shown = height < m_MaxListHeight ? height : m_MaxListHeight;
  m_ListHeight = shown;
  list->Resize(PackPosition(list->GetStackedContentSize().x, shown));
  if (m_Bottom != nullptr)
  {
    const uint32_t position = list->GetPosition();
    // Keeps the bottom piece directly under the list: a list at y 30 that is 200 high puts it at y
    // 230.
    m_Bottom->SetPosition(PackPosition(0, PackedY(position) + shown));
  }
}

// Brings the panel up to date; while it is hidden nothing is gathered, and toggle changes wait.
// Switching a toggle on sets wanted in one pass, and the end of that pass copies it to shown. The
// next pass then compares the group and builds its rows, unless another group's change has already
// forced a rebuild.
void COutLiner::Refresh()
{
  if (!IsVisible())
    return;
  for (int32_t group = 1; group < GROUP_OPEN; ++group)
    if (const CCheckBox* toggle = m_Toggles[static_cast<size_t>(group)])
    {
      if (toggle->IsChecked())
        SetGroupWanted(group, true);
      else if (m_Groups[static_cast<size_t>(group)]->IsShown())
        SetGroupWanted(group, false);
    }
  CGuiListbox* list = GetList();
  if (list == nullptr)
    return;
  // Kept as it is if nothing changed; a rebuild counts the height from 0 again.
  int32_t height = list->GetItemCount() > 0 ? list->GetStackedContentSize().y : 0;
  const CCountry* country = PlayerCountry();
  SOutLinerContent content(country != nullptr ? &country->GetControlledProvinces() : nullptr);
  Gather(content);
  bool changed = false;
  for (const int32_t group : CHANGE_TEST_ORDER)
  {
    const SOutLinerGroup& record = *m_Groups[static_cast<size_t>(group)];
    // A hidden group is not compared with the content, but rows left over from when it was shown
    // count as a change and have to go. The first change found ends the loop, since it leads to a
    // rebuild of all groups.
    changed = record.IsShown() ? HasChanged(group, content) : !record.GetMembers().empty();
    if (changed)
      break;
  }
  if (!changed)
  {
    for (int32_t group = 0; group < GROUP_OPEN; ++group)
      if (m_Groups[static_cast<size_t>(group)]->IsShown())
        for (COutLinerMember* member : m_Groups[static_cast<size_t>(group)]->GetMembers())
          member->Refresh();
  }
  else
  {
    height = 0;
    CScrollbar* bar = list->GetScrollbar();
    // The rebuild empties the list, so the scroll position is read beforehand; -1 means there was
    // no scrollbar to read.
    const int32_t scroll = bar != nullptr ? bar->GetValueThousandths() : -1;
    list->Hide();
    // The list lets go of all rows before the groups delete them. The title rows belong to their
    // own group, survive this, and are added again by AddGroupRows.
    list->RemoveAllOptions();
    for (int32_t group = 0; group < GROUP_OPEN; ++group)
      m_Groups[static_cast<size_t>(group)]->DeleteMembers();
    for (int32_t group = 0; group < GROUP_OPEN; ++group)
    {
      SOutLinerGroup& record = *m_Groups[static_cast<size_t>(group)];
      // Wanted rather than shown is tested, so a rebuild already reflects toggles changed in this
      // pass.
      if (!record.IsWanted())
        continue;
      BuildMembers(group, content);
      height += AddGroupRows(group, record.GetMembers());
    }
    if (scroll > -1 && list->GetScrollbar() != nullptr)
      list->GetScrollbar()->SetValue(scroll, false, true);
  }
  // Comes after the comparison and the rebuild, because the change test above relies on the shown
  // flags of the previous pass.
  for (auto& group : m_Groups)
    group->shown = group->wanted;
  Size(height);
  list->Relayout();
  if (IsVisible())
    list->Show();
}

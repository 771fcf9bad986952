/*
 * Keeps the window of the single selected unit in step with the selection. Update takes one of
 * three paths each frame: Hide when no single unit is selected, Rebuild for a new unit, Refresh
 * for the same one. Rebuild fills the list with blocks in a fixed order and records the unit's
 * shape; Refresh updates the blocks and rebuilds when the shape differs. The upgrade list is a
 * second window tied to a sub-unit by id, and both Hide and Rebuild close it because they delete
 * the row it was opened from.
 */
#include "screens/unitpanel/singleunitpanel.h"

#include "core/log.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "country/country.h"
#include "gui/packedposition.h"
#include "ingame/ingameidler.h"
#include "screens/ingamescreen.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "log/logcategories.h"
#include "combat/combat.h"
#include "screens/unitpanel/childunitswindow.h"
#include "screens/unitpanel/combatentry.h"
#include "screens/unitpanel/loadedunitswindow.h"
#include "screens/unitpanel/objectivespane.h"
#include "screens/unitpanel/parentunitentry.h"
#include "screens/unitpanel/selectupgradeentry.h"
#include "screens/unitpanel/stancepane.h"
#include "screens/unitpanel/subunitentry.h"
#include "screens/unitpanel/subunitswindow.h"
#include "screens/unitpanel/supportpane.h"
#include "screens/unitpanel/unitview.h"
#include "unit/unit.h"

#include <vector>

CSingleUnitPanel::CSingleUnitPanel(CInGameIdler& owner) : m_Owner(owner)
{
  CGui* gui = owner.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(TEMPLATE) : nullptr;
  if (m_Window == nullptr)
    return;
  m_Bindings.Attach(m_Window, "oob_button", m_OOB);
  // The blocks differ in height: the list stacks them by their own.
  if (CGuiListbox* list = GetList())
    list->SetSmoothScrolling();
  m_Window->Hide();
  m_UpgradeWindow = gui->CreateWindow("select_upgrade_window");
  if (m_UpgradeWindow != nullptr)
    m_UpgradeWindow->Hide();
}

CSingleUnitPanel::~CSingleUnitPanel()
{
  // The manager may have gone first, at the program's end.
  CGui* gui = g_Gui;
  if (m_Window == nullptr || gui == nullptr || !gui->IsKnownObject(m_Window))
    return;
  m_Bindings.DetachAll(gui);
  // Hide empties the list, which has to happen while the window that holds it still exists.
  Hide();
  m_Window->KillWindow();
  // This window is not a part of the panel's own, so it is checked and killed separately. Hide
  // leaves its rows in place, which is why they are deleted here.
  if (m_UpgradeWindow != nullptr && gui->IsKnownObject(m_UpgradeWindow))
  {
    if (CGuiListbox* list = m_UpgradeWindow->GetListbox("list"))
      list->DeleteAllItems();
    m_UpgradeWindow->KillWindow();
  }
}

CGuiListbox* CSingleUnitPanel::GetList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("list") : nullptr;
}

int32_t CSingleUnitPanel::GetEntryCount() const
{
  const CGuiListbox* list = GetList();
  return list != nullptr ? list->GetItemCount() : 0;
}

CUnitViewBaseEntry* CSingleUnitPanel::GetEntry(int32_t index) const
{
  const CGuiListbox* list = GetList();
  return list != nullptr ? dynamic_cast<CUnitViewBaseEntry*>(list->GetItem(index)) : nullptr;
}

CUnitView* CSingleUnitPanel::GetUnitView() const { return FindEntry<CUnitView>(); }

void CSingleUnitPanel::SetUnit(const CUnit* unit) { m_Unit = unit != nullptr ? unit->GetId() : CID(); }

CUnit* CSingleUnitPanel::GetUnit() const { return dynamic_cast<CUnit*>(IdRegistry::Find(m_Unit)); }

bool CSingleUnitPanel::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CSingleUnitPanel::Update()
{
  CSelection& selection = m_Owner.GetSelection();
  // A single selected object that is not a unit fails the cast and is treated like an empty
  // selection.
  CUnit* selected = selection.GetCount() == 1 ? dynamic_cast<CUnit*>(selection.GetList().GetHeadData()) : nullptr;
  if (selected == nullptr)
  {
    // After Hide the panel is neither visible nor filled, so the plan arrows are cleared once and
    // not on every frame without a unit.
    if (IsVisible() || GetEntryCount() > 0)
    {
      Hide();
      // The map's plan display follows the panel's unit.
      m_Owner.DrawPlanArrows(nullptr);
    }
  }
  else if (!IsVisible() || selected->GetId() != m_Unit)
  {
    // The id is set first because Rebuild reads the unit back through GetUnit.
    SetUnit(selected);
    Rebuild();
    m_Owner.DrawPlanArrows(selected);
  }
  else
    Refresh();
}

void CSingleUnitPanel::Rebuild()
{
  CGuiListbox* list = GetList();
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
  {
    Hide();
    return;
  }
  m_Window->Show();
  // The ancestors from the top down to the parent.
  std::vector<const CUnit*> ancestors;
  // Walking up meets the parent first, so each ancestor goes in at the front: for a unit under B,
  // itself under A, the vector is B, then A, B.
  for (const CUnit* above = unit->GetParent(); above != nullptr; above = above->GetParent())
    ancestors.insert(ancestors.begin(), above);
  for (const CUnit* ancestor : ancestors)
    list->AddOption(new CParentUnitEntry(m_Owner, *ancestor), false);
  list->AddOption(new CUnitView(*unit, m_Owner, true), false);
  list->AddOption(new CObjectivesPane(m_Owner, *unit), false);
  // ShapeOf records the ancestor count and whether there is an agent, so a change in either
  // rebuilds the panel and this choice is made again.
  if (unit->GetParent() == nullptr && unit->FindTopAIUnit() != nullptr)
    list->AddOption(new CStancePane(m_Owner, *unit), false);
  list->AddOption(new CSupportPane(m_Owner, *unit), false);
  list->AddOption(new CWindowForSubUnitsEntry(m_Owner, *unit, m_Expansion, this), false);
  if (unit->CountChildrenNotOnCarriers() > 0)
    list->AddOption(new CWindowForChildUnitsEntry(m_Owner, *unit, m_Expansion), false);
  if (unit->IsNavy() || unit->IsAir())
    list->AddOption(new CWindowForLoadedUnitsEntry(m_Owner, *unit, m_Expansion), false);
  for (const auto& [member, combat] : BattlesOf(*unit))
    list->AddOption(new CCombatEntry(m_Owner, *member, *combat), false);
  // The shape is taken from the same unit the blocks were just made for; Refresh measures later
  // changes against it.
  m_Shape = ShapeOf(*unit);
  m_Dirty = false;
  if (m_UpgradeWindow != nullptr)
    m_UpgradeWindow->Hide();
  // The id is cleared directly instead of through CloseUpgradeWindow, since the row whose button
  // that would enable was deleted above.
  m_UpgradeSubUnit = CID();
  list->Show();
  // Size changes noted while the blocks were made are dropped, because the layout below covers
  // them all; otherwise the next Refresh would stop early for them. Every row added above must be
  // a CUnitViewBaseEntry, as GetEntry gives null for other rows and the result is used directly.
  for (int32_t index = 0; index < GetEntryCount(); ++index)
    GetEntry(index)->TakeSizeChanged();
  list->Relayout();
}

std::vector<std::pair<const CUnit*, const CCombat*>> CSingleUnitPanel::BattlesOf(const CUnit& unit)
{
  std::vector<std::pair<const CUnit*, const CCombat*>> battles;
  for (const CCombat* combat : unit.GetCombats())
    if (combat != nullptr && CCombatEntry::IsActive(*combat))
      battles.emplace_back(&unit, combat);
  // A bombing is held apart from the unit's combats, so it is added on its own.
  if (const CCombat* bombing = unit.GetBombing(); bombing != nullptr && CCombatEntry::IsActive(*bombing))
    battles.emplace_back(&unit, bombing);
  // A carrier fleet's wings bomb from its decks.
  bool carrier = false;
  for (const auto& subUnit : unit.GetSubUnits())
    carrier = carrier || subUnit->GetDefinition().GetCarrierSize() > CFixedPoint();
  // The pair names the child and not the fleet, so the block made from it shows the wing that does
  // the bombing.
  if (unit.IsNavy() && carrier)
    for (const CUnit* child : unit.GetChildren())
      if (child != nullptr && child->IsAir() && child->GetBombing() != nullptr &&
          CCombatEntry::IsActive(*child->GetBombing()))
        battles.emplace_back(child, child->GetBombing());
  return battles;
}

CSingleUnitPanel::SShape CSingleUnitPanel::ShapeOf(const CUnit& unit)
{
  SShape shape;
  for (const CUnit* above = &unit; above != nullptr; above = above->GetParent())
  {
    // The walk starts at the unit itself, which counts for the agent but not as an ancestor: a
    // unit under B, itself under A, gives 2.
    shape.ancestors += above != &unit ? 1 : 0;
    shape.agent = shape.agent || above->GetAIUnit() != nullptr;
  }
  shape.battles = static_cast<int32_t>(BattlesOf(unit).size());
  // The lists refresh their rows but do not fill themselves anew: a unit that joins or leaves rebuilds the panel.
  shape.children = unit.GetChildren().GetSize();
  shape.subUnits = static_cast<int32_t>(unit.GetSubUnits().size());
  shape.carried = static_cast<int32_t>(CWindowForLoadedUnitsEntry::CarriedUnits(unit).size());
  return shape;
}

void CSingleUnitPanel::Refresh()
{
  if (!IsVisible())
    return;
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
  {
    Hide();
    return;
  }
  for (int32_t index = 0; index < GetEntryCount(); ++index)
  {
    CUnitViewBaseEntry* entry = GetEntry(index);
    entry->Refresh();
    if (entry->TakeSizeChanged())
    {
      // The rows after it are refreshed at the next frame.
      if (CGuiListbox* list = GetList())
        list->Relayout();
      break;
    }
  }
  // The rebuild waits until the loop is over, since it deletes the blocks the loop walks through.
  // A SetDirty made by a block during the loop is thus served in the same frame.
  if (m_Dirty || !(ShapeOf(*unit) == m_Shape))
    Rebuild();
  m_Dirty = false;
}

void CSingleUnitPanel::Hide()
{
  if (m_Window == nullptr)
    return;
  // m_Unit keeps its id. If the same unit is selected again, Update still rebuilds, because it
  // tests visibility before it compares ids.
  m_Window->Hide();
  if (m_UpgradeWindow != nullptr)
    m_UpgradeWindow->Hide();
  m_UpgradeSubUnit = CID();
  if (CGuiListbox* list = GetList())
    list->DeleteAllItems();
}

bool CSingleUnitPanel::OwnsElement(const CGuiObject* element) const
{
  return m_Window != nullptr && element != nullptr && m_Window->Contains(element);
}

SToolTipText CSingleUnitPanel::BuildToolTip(const CGuiObject* element) const
{
  SToolTipText result;
  for (int32_t index = 0; index < GetEntryCount(); ++index)
    if (CUnitViewBaseEntry* entry = GetEntry(index); entry != nullptr && entry->OwnsElement(element))
    {
      entry->BuildToolTip(result, element);
      break;
    }
  return result;
}

void CSingleUnitPanel::OnOOBButton()
{
  // The panel knows its owner only as a CInGameIdler; for an owner that is not the in-game screen
  // the button does nothing.
  if (auto* screen = dynamic_cast<CInGameScreen*>(&m_Owner))
    screen->ToggleOOBBrowser();
}

CSubUnitEntry* CSingleUnitPanel::FindSubUnitRow(const CID& subUnit) const
{
  const auto* rows = FindEntry<CWindowForSubUnitsEntry>();
  if (rows == nullptr || subUnit.IsNull())
    return nullptr;
  for (int32_t index = 0; index < rows->GetRowCount(); ++index)
    if (auto* row = dynamic_cast<CSubUnitEntry*>(rows->GetEntryRow(index)); row != nullptr && row->GetSubUnitId() == subUnit)
      return row;
  return nullptr;
}

void CSingleUnitPanel::OpenUpgradeWindow(CSubUnitEntry& row)
{
  // This must come before the new id is stored: CloseUpgradeWindow acts only on the id in
  // m_UpgradeSubUnit, and the other row would not get its button back.
  if (!m_UpgradeSubUnit.IsNull() && m_UpgradeSubUnit != row.GetSubUnitId())
    CloseUpgradeWindow(m_UpgradeSubUnit);
  m_UpgradeSubUnit = row.GetSubUnitId();
  const CSubUnit* subUnit = row.GetSubUnit();
  CGuiListbox* list = m_UpgradeWindow != nullptr ? m_UpgradeWindow->GetListbox("list") : nullptr;
  if (subUnit == nullptr || list == nullptr)
    return;
  list->DeleteAllItems();
  const CCountry* player = m_Owner.GetPlayerTag().GetCountry();
  for (const int32_t target : GetSubUnitDataBase()->GetUpgrades(subUnit->GetDefinition().GetIndex()))
    if (const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnitByIndex(target);
        type != nullptr && player != nullptr && player->GetTechnologyStatus().IsUnitAvailable(*type))
      list->AddOption(new CSelectUpgradeEntry(m_Owner, *this, target, m_UpgradeSubUnit), false);
  // The cancel row is added even when no type passes the filter, so the list can still be closed
  // from within.
  list->AddOption(new CSelectUpgradeEntry(m_Owner, *this, CSelectUpgradeEntry::CANCEL, m_UpgradeSubUnit), false);
  // Beside the row, right of it.
  if (const CFixedWindow* rowWindow = row.GetWindow())
  {
    int32_t x = 0;
    int32_t y = 0;
    rowWindow->GetScreenPosition(x, y);
    // The row's right edge in screen coordinates: a row at x 40 with a width of 300 puts the list
    // at x 340, level with the row's top.
    m_UpgradeWindow->SetPositionXY(x + rowWindow->GetSize().x, y);
  }
  list->Relayout();
  m_UpgradeWindow->Show();
  list->Show();
  m_UpgradeWindow->BringToFront();
}

// The id is taken by value on purpose. OpenUpgradeWindow passes m_UpgradeSubUnit itself, which is
// cleared below; a reference would be null by the time the row is looked up.
void CSingleUnitPanel::CloseUpgradeWindow(CID subUnit)
{
  if (subUnit.IsNull() || subUnit != m_UpgradeSubUnit)
    return;
  // The rows are only hidden, since the call can come from the click of one of them. The next
  // OpenUpgradeWindow or the destructor deletes them.
  if (m_UpgradeWindow != nullptr)
    m_UpgradeWindow->Hide();
  m_UpgradeSubUnit = CID();
  // The row may be missing when the panel now lists another unit's sub-units or none; the list is
  // closed all the same.
  if (CSubUnitEntry* row = FindSubUnitRow(subUnit))
    row->EnableUpgradeButton();
}

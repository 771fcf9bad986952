// The combat view's two side panels: land lists of the front and the reserve, ships with the fleet's
// positioning, planes and a raid's targets, and each side's commander and flag. Lists are rebuilt only when
// their count or a member changes; otherwise each row refreshes its bars.
#include "screens/combat/combatview.h"

#include "combat/battletext.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "core/numberformat.h"
#include "economy/building.h"
#include "economy/goodspool.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "ingame/ingameidler.h"
#include "orders/order.h"
#include "province/province.h"
#include "screens/combat/shipoption.h"
#include "screens/combat/unitoption.h"
#include "screens/combat/wingoption.h"
#include "screens/combat/combattooltips_local.h"
#include "screens/elements.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "types/flagshield.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitlist.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
CString Number(int64_t value) { return CString(std::to_string(value).c_str()); }

// What a ships or planes list should show, in order: a raid's targets, then every sub-unit of the side's units.
struct SRow
{
  // A ship or plane row sets the sub-unit alone. A target row leaves it null and sets just one of
  // the building, the production good and the stock good.
  CSubUnit* subUnit = nullptr;
  const CBuilding* building = nullptr;
  int32_t production = CWingOption::NO_GOOD;
  int32_t stock = CWingOption::NO_GOOD;
};

// Appends, so targets already in the rows stay in front. The rows only borrow the sub-units and
// are meant for the refresh that gathers them.
void AddSubUnits(const CCombatant& side, std::vector<SRow>& rows)
{
  for (const CUnit* unit : side.GetUnits())
    if (unit != nullptr)
      for (const auto& subUnit : unit->GetSubUnits())
        rows.push_back({subUnit.get()});
}

// The targets the first attacking unit's mission hits in the province: buildings standing, then per good its
// stock and its production where there is any.
void AddTargets(const CCombat& combat, std::vector<SRow>& rows)
{
  const CCombatant* attacker = combat.GetAttacker();
  CProvince* province = combat.GetProvince();
  if (attacker == nullptr || attacker->GetUnits().IsEmpty() || province == nullptr)
    return;
  // Only the head of the attacker's list is asked for its mission; when it has no order, there are
  // no targets, whatever the other units carry.
  const CUnit* first = attacker->GetUnits().GetHeadData();
  const COrder* mission = first != nullptr ? first->GetOrder() : nullptr;
  if (mission == nullptr)
    return;
  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  for (int32_t index = 0; index < buildings->GetBuildingCount(); ++index)
  {
    const CBuilding* type = buildings->GetBuildingFromIndex(index);
    if (type == nullptr || !type->IsValid() || !mission->IsTargetBuilding(type))
      continue;
    const CProvinceBuilding* record = province->GetBuilding(type);
    if (record != nullptr && record->GetMax() > CFixedPoint())
      rows.push_back({nullptr, type});
  }
  for (int32_t good = 0; good < GOODS_COUNT; ++good)
  {
    // One good can give two rows, stock before production. The stock row needs only the mission's
    // word, while the production row also needs the province to produce some.
    if (mission->IsTargetKind(good))
      rows.push_back({nullptr, nullptr, CWingOption::NO_GOOD, good});
    if (mission->IsTargetCategory(good) && province->GetMaxProducing().Get(good) > CFixedPoint())
      rows.push_back({nullptr, nullptr, good, CWingOption::NO_GOOD});
  }
}

// A row still stands for what it was made for: its object exists (refreshed) and its unit is still the side's;
// a target row while its building type is valid.
bool KeepsRow(CStandardlistboxItem* row, const CCombatant& side)
{
  // The check also does the update: a row that passes has had its bars refreshed, so KeepRows
  // needs no second pass. The object is looked up again after the refresh before its unit is
  // compared.
  if (auto* ship = dynamic_cast<CShipOption*>(row))
  {
    if (ship->Resolve() == nullptr)
      return false;
    ship->Refresh();
    const CSubUnit* subUnit = ship->Resolve();
    return subUnit != nullptr && side.GetUnits().Contains(subUnit->GetUnit());
  }
  auto* wing = dynamic_cast<CWingOption*>(row);
  if (wing == nullptr)
    return false;
  if (wing->IsTarget())
  {
    wing->Refresh();
    // A goods row has no building and so passes every time; only a building row can fail here.
    return wing->GetBuilding() == nullptr || wing->GetBuilding()->IsValid();
  }
  if (wing->Resolve() == nullptr)
    return false;
  wing->Refresh();
  const CSubUnit* subUnit = wing->Resolve();
  return subUnit != nullptr && side.GetUnits().Contains(subUnit->GetUnit());
}

void KeepRows(CGuiListbox* list, const CCombatant& side, const std::vector<SRow>& rows, bool ships, bool attacker,
              bool rebuild, CProvince* province, CGui* gui)
{
  if (list == nullptr)
    return;
  // The count alone would miss a sub-unit leaving just as another joins: 5 rows stay 5. The row of
  // the one that left then fails KeepsRow, and the list is rebuilt.
  if (!rebuild && list->GetItemCount() == static_cast<int32_t>(rows.size()))
  {
    bool flagged = false;
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (!KeepsRow(list->GetItem(index), side))
        flagged = true;
    if (!flagged)
      return;
  }
  list->DeleteAllItems();
  for (const SRow& row : rows)
  {
    if (ships)
      list->AddItem(std::make_unique<CShipOption>(row.subUnit, attacker, gui), false);
    else
      list->AddItem(std::make_unique<CWingOption>(row.subUnit != nullptr ? row.subUnit->GetId() : CID(), province,
                                                  row.building, row.production, row.stock, gui),
                    false);
  }
  list->Relayout();
}

// True only when the player's own country is among the side's countries; an ally fighting there is
// not enough.
bool FightsFor(const CCombatant& side, const CCountryTag& player)
{
  for (const CCountryTag& country : side.GetCountries())
    if (country.GetIndex() == player.GetIndex())
      return true;
  return false;
}

} // namespace

using combatview::Localised;

// Null when the window or that side's panel is absent, so callers must check the result.
CGuiListbox* CCombatView::GetSideList(bool attacker, const char* name) const
{
  const CFixedWindow* side = m_Window != nullptr ? m_Window->GetWindow(attacker ? "attacker" : "defender") : nullptr;
  return side != nullptr ? side->GetListbox(name) : nullptr;
}

void CCombatView::RefreshSides(bool first)
{
  if (m_Window == nullptr || m_Combat == nullptr)
    return;
  const CFixedPoint range = m_Combat->GetDistance();
  // The raw distance is cut to whole units, not rounded: 12500 shows as 12 km. Another kind of
  // battle, or a distance of 0, clears the text.
  SetElementText(m_Window, "ships_range",
                 m_Combat->GetKind() == CCombat::KIND_NAVAL && range > CFixedPoint()
                     ? CString("\xA7Y") + Number(range.GetRaw() / 1000) + CString("\xA7W km")
                     : CString());
  if (CCombatant* attacker = m_Combat->GetAttacker())
    RefreshSide(attacker, true, m_Window->GetWindow("attacker"), first);
  if (CCombatant* defender = m_Combat->GetDefender())
    RefreshSide(defender, false, m_Window->GetWindow("defender"), first);
}

// The unit count with the manpower in brackets, such as 3 units giving "3 (...)", between a colour
// code picked by side and the code that ends it.
CString CCombatView::GetListSummary(const CList<CUnit*>& units, bool playerSide)
{
  return CString(playerSide ? "\xA7I" : "\xA7H") + Number(units.GetSize()) + " (" +
         FormatManpower(GetTotalManpowerStrength(units)) + ")" + CString("\xA7!");
}

void CCombatView::SetListSummary(CFixedWindow* window, const char* name, const CList<CUnit*>& units, bool playerSide)
{
  SetElementText(window, name, GetListSummary(units, playerSide));
}

void CCombatView::UpdateUnitList(CGuiListbox* list, bool attacker, const CList<CUnit*>& units)
{
  if (list == nullptr)
    return;
  // Equal counts allow the rows to be kept, provided that each still finds its unit and that unit
  // is still in the list. One failed row is enough to rebuild them all.
  if (list->GetItemCount() == units.GetSize())
  {
    bool flagged = false;
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
    {
      auto* row = dynamic_cast<CUnitOption*>(list->GetItem(index));
      if (row == nullptr || row->Resolve() == nullptr)
      {
        flagged = true;
        continue;
      }
      row->Refresh();
      CUnit* unit = row->Resolve();
      // A unit that moved between the front and the reserve leaves this list.
      if (unit == nullptr || !units.Contains(unit))
        flagged = true;
    }
    if (!flagged)
      return;
  }
  list->DeleteAllItems();
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  for (CUnit* unit : units)
  {
    auto row = std::make_unique<CUnitOption>(unit, attacker, gui);
    // Refreshed before it goes in, so that a rebuilt list and a kept one have both had their rows
    // refreshed when this method returns.
    row->Refresh();
    list->AddItem(std::move(row), false);
  }
  list->Relayout();
}

// Fills the panel by the kind of battle: two unit lists on land, one ship list at sea, one plane
// list otherwise. The commander and flag follow for all kinds.
void CCombatView::RefreshSide(CCombatant* side, bool attacker, CFixedWindow* sideWindow, bool first)
{
  if (side == nullptr || sideWindow == nullptr)
    return;
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  const int32_t kind = m_Combat->GetKind();
  if (kind == CCombat::KIND_LAND)
  {
    const bool playerSide = m_Controller != nullptr && FightsFor(*side, m_Controller->GetPlayerTag());
    for (const char* icon : {"committed_icon", "reserves_icon"})
      if (CIcon* frame = sideWindow->GetIcon(icon))
        frame->SetFrame(playerSide ? 1 : 2);
    // Stands in for both lists when the side is not a land combatant, so the labels below show a
    // count of 0 and the unit lists are emptied without further checks.
    static const CList<CUnit*> none;
    const auto* land = dynamic_cast<const CLandCombatant*>(side);
    const CList<CUnit*>& committed = land != nullptr ? land->GetFront() : none;
    const CList<CUnit*>& reserves = land != nullptr ? land->GetReserves() : none;
    SetElementText(sideWindow, "combat_width_label", FormatFixedPoint(GetTotalCombatWidth(committed), 0));
    SetListSummary(sideWindow, "committed_summary_label", committed, playerSide);
    SetListSummary(sideWindow, "reserves_summary_label", reserves, playerSide);
    LocalisedText label = GetText(TEXT_TAG, CString("RESERVES_LABEL"));
    label.SetArgument(CString("COUNT"), reserves.GetSize());
    SetElementText(sideWindow, "reserves_label", label.ToString(GetDisplayGrammar()));
    UpdateUnitList(sideWindow->GetListbox("committed"), attacker, committed);
    UpdateUnitList(sideWindow->GetListbox("reserves"), attacker, reserves);
  }
  else if (kind == CCombat::KIND_NAVAL)
  {
    if (const auto* naval = dynamic_cast<const CNavalCombatant*>(side))
      SetElementText(sideWindow, "positioning",
                     FormatFixedPoint(CFixedPoint::FromSaturatedRaw(int64_t{naval->GetPositioning().GetRaw()} * 100), 1) +
                         "%");
    SetElementText(sideWindow, "ships_label",
                   CString("\xA7Y") + Number(GetTotalSubUnitCount(side->GetUnits())) + CString("\xA7W "));
    if (CIcon* icon = sideWindow->GetIcon("ship_icon"))
      icon->SetFrame(attacker ? 2 : 1);
    std::vector<SRow> rows;
    AddSubUnits(*side, rows);
    KeepRows(sideWindow->GetListbox("ships"), *side, rows, true, attacker, false, m_Combat->GetProvince(), gui);
  }
  else
  {
    std::vector<SRow> rows;
    // Whatever is neither land, naval nor air counts as a raid, and then the defender's list opens
    // with the targets.
    const bool bombing = kind != CCombat::KIND_AIR;
    if (bombing && !attacker)
      AddTargets(*m_Combat, rows);
    AddSubUnits(*side, rows);
    // In a raid the defender's rows include targets, so their number is not a count of planes and
    // the label is cleared. Elsewhere each row is a sub-unit and the size can be shown.
    SetElementText(sideWindow, "planes_label",
                   bombing && !attacker ? CString()
                                        : CString("\xA7Y") + Number(static_cast<int64_t>(rows.size())) +
                                              CString("\xA7W ") + Localised("PLANES_LABEL"));
    // Target rows are checked only for a valid building type, so an equal count could keep rows
    // made for other targets. The first refresh of a raid therefore rebuilds without comparing.
    KeepRows(sideWindow->GetListbox("planes"), *side, rows, false, attacker, bombing && first, m_Combat->GetProvince(),
             gui);
  }
  ShowCommander(*side, attacker, sideWindow);
}

// The flag comes from the owner of the commander's unit, else from the side's first country, else
// from whoever controls the province. The last case leaves the name as it is.
void CCombatView::ShowCommander(const CCombatant& side, bool attacker, CFixedWindow* sideWindow)
{
  CCountryTag flag;
  CLeader* commander = side.GetCommander();
  CID& remembered = attacker ? m_AttackerCommander : m_DefenderCommander;
  if (commander != nullptr && commander->GetUnit() != nullptr)
  {
    flag = commander->GetUnit()->GetOwner();
    // The id last shown is remembered for each side, so the name is written only when the
    // commander changes.
    if (commander->GetId() != remembered)
    {
      remembered = commander->GetId();
      SetElementText(sideWindow, "leader_name", commander->GetName());
    }
  }
  else if (!side.GetCountries().IsEmpty())
  {
    flag = side.GetCountries().GetHeadData();
    SetElementText(sideWindow, "leader_name", Localised("NO_COMMANDER"));
  }
  else if (const CProvince* province = m_Combat->GetProvince())
    flag = province->GetController();
  CIcon* shield = sideWindow->GetIcon("shield");
  // Without a valid country, or with a sprite that is no flag shield, the picture stays as it was.
  if (shield != nullptr && flag.IsValid())
    if (auto* sprite = dynamic_cast<IFlagShield*>(shield->GetSprite()))
      sprite->SetFlag(flag.GetIndex(), false);
}

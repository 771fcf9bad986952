// The order-of-battle row's tooltip: the unit's leader, name and place, its own brigades, ships or wings by type
// with each one's strength, and everything under its command counted by unit kind and by sub-unit type.
#include "screens/oob/oobbrowserview.h"
#include "screens/oob/oobunitentry.h"

#include "gui/fixedwindow.h"
#include "gui/packedposition.h"
#include "province/province.h"
#include "text/localisedtext.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The kinds' names, made at the first tooltip.
const std::array<CString, 6>& KindNames()
{
  // Indexed like the result of CountChildUnitsByKind, so the order must follow the unit kinds,
  // with the last slot for kinds out of range. Being static, the texts keep the language of the
  // first call.
  static const std::array<CString, 6> names = {CString(),           Localised("NUM_ARMIES"), Localised("NUM_DIVISONS"),
                                               Localised("NUM_SHIPS"), Localised("NUM_WINGS"), Localised("NUM_UNKNOWNS")};
  return names;
}

// The strength in tenths of the type's maximum.
int64_t Tenths(const CSubUnit& subUnit)
{
  // A raw ratio of 850 gives 8500000 / 1000 / 1000 = 8, and 1000 gives 10. The tenth is rounded
  // down, and a negative ratio counts as 0.
  const int64_t ratio = subUnit.GetStrengthRatio().GetRaw();
  return ratio < 0 ? 0 : ratio * 10000 / 1000 / 1000;
}

// Without a manpower or equipment maximum there is nothing to measure strength against, so the
// tooltip writes no strength mark for that sub-unit.
bool HasMaximum(const CSubUnit& subUnit)
{
  return subUnit.GetMaxManpowerStrength() > CFixedPoint() || subUnit.GetMaxEquipmentStrength() > CFixedPoint();
}

// Keeps the number after the brace at least two characters wide: 8 becomes 08, 10 stays as it is.
std::string Padded(int64_t value)
{
  std::string text = std::to_string(value);
  return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}
} // namespace

// Walks the tree with its own stack instead of recursion. The unit itself is not counted: one
// child with two children of its own gives three in all.
std::array<int32_t, 6> CountChildUnitsByKind(const CUnit& unit)
{
  std::array<int32_t, 6> counts{};
  std::vector<const CUnit*> open = {&unit};
  while (!open.empty())
  {
    const CUnit* next = open.back();
    open.pop_back();
    for (const CUnit* child : next->GetChildren())
    {
      const auto kind = static_cast<size_t>(child->GetUnitKind());
      // A kind outside the array goes into the last slot instead of writing past the end.
      ++counts[kind < counts.size() ? kind : counts.size() - 1];
      open.push_back(child);
    }
  }
  return counts;
}

// False only when the mouse is off the row. A row whose unit has gone still answers true, without
// text, so the browser's search ends there.
bool COOBUnitEntry::GetToolTip(const CPoint<int32_t>& mouse, SToolTipText& tip) const
{
  if (!IsMouseOver(mouse))
    return false;
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return true;
  std::string first;
  if (const CLeader* leader = unit->GetLeader())
    first += "\xA7Y" + leader->GetName().GetString() + "\xA7W\n";
  first += unit->GetName().GetString() + "\n";
  if (const CProvince* place = unit->GetLocation())
    first += place->GetName().GetString() + "\n";
  // The unit's own sub-units by the database's type order.
  std::map<int32_t, std::vector<const CSubUnit*>> byType;
  for (const auto& subUnit : unit->GetSubUnits())
    byType[subUnit->GetDefinition().GetIndex()].push_back(subUnit.get());
  // The map gives the types in ascending index order, and a group exists only once it has a
  // member, so front() is valid.
  for (const auto& [index, members] : byType)
  {
    first += std::to_string(members.size()) + " \xA3" + members.front()->GetDefinition().GetKey().GetString() + " ";
    for (const CSubUnit* member : members)
      if (HasMaximum(*member))
        first += "{" + Padded(Tenths(*member));
    first += "\n";
  }
  std::string second = Localised("OOB_UNDER_COMMAND").GetString();
  const std::array<int32_t, 6> kinds = CountChildUnitsByKind(*unit);
  for (size_t kind = 0; kind < kinds.size(); ++kind)
    if (kinds[kind] > 0)
      second += std::to_string(kinds[kind]) + " " + KindNames()[kind].GetString() + "\n";
  second += "\n";
  std::vector<CSubUnit*> all;
  unit->CollectSubUnitsInTree(all);
  std::map<int32_t, int32_t> counts;
  for (const CSubUnit* subUnit : all)
    ++counts[subUnit->GetDefinition().GetIndex()];
  // A type index that the database does not know is left out.
  for (const auto& [index, count] : counts)
    if (const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnitByIndex(index))
      second += std::to_string(count) + " \xA3" + type->GetKey().GetString() + "  ";
  // Appended, not assigned, so text already in the tip stays in front.
  tip.title += CString(first.c_str());
  tip.text += CString(second.c_str());
  return true;
}

bool COOBBrowserView::GetToolTip(const CPoint<int32_t>& mouse, SToolTipText& tip) const
{
  // LastVisibleRow is used as one past the last row, so an empty range asks none.
  for (int32_t index = FirstVisibleRow(); index < LastVisibleRow(); ++index)
    if (GetRow(index)->GetToolTip(mouse, tip))
      return true;
  return false;
}

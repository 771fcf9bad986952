#include "unit/unittexts.h"

#include "country/country.h"
#include "orders/order.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <vector>

namespace unittexts
{
namespace
{
constexpr const char* KIND_NAMES[] = {"UNIT_THEATHRE_NAME", "UNIT_ARMY_NAME", "UNIT_DIVISION_NAME", "UNIT_NAVY_NAME",
                                      "UNIT_AIR_NAME"};
constexpr const char* KIND_DESCRIPTIONS[] = {"UNIT_THEATHRE_DESC", "UNIT_ARMY_DESC", "UNIT_DIVISION_DESC",
                                             "UNIT_NAVY_DESC", "UNIT_AIR_DESC"};

CString Resolve(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString WithWhere(const char* key, const CProvince* where)
{
  LocalisedText text = GetText(TEXT_TAG, key);
  text.SetArgument(CString("WHERE"), where != nullptr ? where->GetName() : CString());
  return text.ToString(GetDisplayGrammar());
}

CString KindText(const char* const (&keys)[5], int32_t kind)
{
  return Resolve(kind >= 0 && kind < 5 ? keys[kind] : "NONE");
}

const CProvince* Province(int32_t id)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

CString NameOf(int32_t id)
{
  const CProvince* province = Province(id);
  return province != nullptr ? province->GetName() : CString();
}

// Points weigh most, then being the owner's capital, then the bases.
int32_t Importance(const CProvince& province)
{
  int32_t score = province.GetPoints() * 20000;
  if (province.GetAirBaseLevel() > CFixedPoint())
    score += 1000;
  if (province.GetNavalBaseLevel() > CFixedPoint())
    score += 1000;
  if (const CCountry* owner = province.GetOwner().GetCountry(); owner != nullptr && owner->GetCapitalId() == province.GetId())
    score += 10000;
  return score;
}
} // namespace

CString GetUnitKindName(int32_t kind) { return KindText(KIND_NAMES, kind); }

CString GetUnitKindDescription(int32_t kind) { return KindText(KIND_DESCRIPTIONS, kind); }

CString GetOrderStatusText(const CUnit& unit)
{
  const COrder* order = unit.GetOrder();
  const bool real = order != nullptr && dynamic_cast<const CNullOrder*>(order) == nullptr;
  const CString own = order != nullptr ? order->GetStatusText() : CString();
  if (real || !unit.IsArmy())
    return own;
  const std::vector<int32_t>& path = unit.GetPath();
  if (!path.empty())
  {
    const CProvince* next = Province(path.front());
    if (unit.IsRetreating())
      return WithWhere("RETREAT_TO_OI", next);
    return WithWhere(unit.IsInCombat() ? "ATTACKING_TO_OI" : "MOVE_ORDER_D", next);
  }
  if (unit.IsInCombat())
    return WithWhere("DEFENDING_OI", unit.GetLocation());
  const CFixedPoint most = unit.GetMaxStrength();
  const CFixedPoint ratio = most == CFixedPoint() ? CFixedPoint(-1) : unit.GetManpowerStrength() / most;
  if (ratio < unit.GetAttackThreshold())
    return Resolve("RECOVERING_OI");
  if (unit.GetFuelConsumption() > CFixedPoint() && unit.GetFuel() <= CFixedPoint())
    return Resolve("NEED_FUEL_OI");
  if (unit.GetSupplies() <= CFixedPoint() && unit.GetSupplyConsumption() > CFixedPoint())
    return Resolve("NEED_SUPPLIES_OI");
  return own;
}

CString GetObjectivesText(const CUnit& unit)
{
  const std::vector<CObjective>& objectives = unit.GetPlan().GetObjectives();
  if (objectives.empty())
    return CString();
  if (objectives.size() == 1)
    return NameOf(objectives[0].GetProvince());
  if (objectives.size() == 2)
    return NameOf(objectives[0].GetProvince()) + " & " + NameOf(objectives[1].GetProvince());
  const CProvince* best = nullptr;
  int32_t bestScore = -1000;
  for (const CObjective& objective : objectives)
    if (const CProvince* province = Province(objective.GetProvince()))
      if (const int32_t score = Importance(*province); best == nullptr || score > bestScore)
      {
        best = province;
        bestScore = score;
      }
  LocalisedText text = GetText(TEXT_TAG, "OBJ_AND_MORE");
  text.SetArgument(CString("NAME"), best != nullptr ? best->GetName() : CString());
  return text.ToString(GetDisplayGrammar());
}

CString GetObjectiveProvincesText(const CUnit& unit)
{
  CString text;
  for (const CObjective& objective : unit.GetPlan().GetObjectives())
  {
    if (!text.IsEmpty())
      text += ", ";
    text += NameOf(objective.GetProvince());
  }
  return text;
}
} // namespace unittexts

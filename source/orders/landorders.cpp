/*
 * Moves units to a neighbour or a province in range, into a neighbouring battle, or across the map
 * to a province not in enemy hands. IsValid judges an order; Start and Update then hand planned
 * paths to the unit, and Update returns false once the order is over. Timing follows the unit's
 * start date, not a date of the order. Start and Update use the unit without a null test, so it
 * must exist before they run.
 */
#include "orders/landorders.h"

#include "country/country.h"
#include "map/areas.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "orders/order_local.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

namespace
{
// The battle kind of a land battle.
constexpr int32_t LAND_BATTLE = 1;

bool IsNeighbour(const CProvince* from, const CProvince* to)
{
  return from != nullptr && to != nullptr && from->GetTemplate() != nullptr &&
         from->GetTemplate()->IsAdjacentTo(to->GetId());
}

CString StatusText(const char* key, const char* argument, const CProvince* target)
{
  LocalisedText text = GetText(TEXT_TAG, key);
  text.SetArgument(CString(argument), target != nullptr ? target->GetName() : CString());
  return text.ToString(GetDisplayGrammar());
}

// The province's controller is another country, an enemy of the unit's (the rebels always are).
bool IsInEnemyHands(const CUnit& unit, const CProvince& province)
{
  // Also false when the unit's owner has no country. CSupportAttackOrder needs true and
  // CStrategicRedeploymentOrder needs false, so a change here moves both rules at once.
  const CCountryTag& controller = province.GetController();
  const CCountry* country = unit.GetOwner().GetCountry();
  return controller.GetIndex() != unit.GetOwner().GetIndex() && country != nullptr && country->IsEnemy(controller);
}

// An owner area that holds a province or more.
bool IsInArea(const CProvince* province)
{
  const COwnerArea* area = province != nullptr ? province->GetOwnerArea() : nullptr;
  return area != nullptr && area->IsValid() && area->GetProvinceCount() >= 1;
}
} // namespace

// --- Move ---

int32_t CMoveOrder::GetType() const { return KEYWORD_MOVE_ORDER; }

bool CMoveOrder::IsTargetInRange() const
{
  const CUnit* unit = GetUnit();
  return unit == nullptr || !unit->IsNavy() || unit->IsProvinceInRange(GetProvince(), this);
}

bool CMoveOrder::IsValid() const
{
  const CUnit* unit = GetUnit();
  const CProvince* target = GetProvince();
  if (unit == nullptr || target == nullptr)
    return false;
  // Only an army must be out of battle and next to the target; other units need range alone before
  // the entry test.
  if (unit->IsArmy())
  {
    if (unit->IsInCombat() || !IsNeighbour(unit->GetLocation(), target))
      return false;
  }
  else if (!unit->IsProvinceInRange(target, this))
    return false;
  return unit->CanMoveInto(target);
}

void CMoveOrder::Start()
{
  if (!(GetOrderHour() < GetUnit()->GetStartDate()))
    PlanPath();
}

// With start hour 10, the order waits at 9, plans at 10 and stays alive whatever the search gave,
// and from 11 lasts while the unit moves. A failed search therefore ends it an hour later, unless
// the unit still walks an older path.
bool CMoveOrder::Update()
{
  const CUnit* unit = GetUnit();
  if (unit->GetLocation() == GetProvince())
    return false;
  const CTorDate now = GetOrderHour();
  if (now < unit->GetStartDate())
    return true;
  if (now == unit->GetStartDate())
  {
    PlanPath();
    return true;
  }
  return unit->IsMoving();
}

void CMoveOrder::PlanPath() { PlanUnitPath(CPathFind(), *GetUnit(), GetProvince()); }

CString CMoveOrder::GetStatusText() const { return StatusText("MOVE_ORDER_D", "WHERE", GetProvince()); }

// --- Support attack ---

int32_t CSupportAttackOrder::GetType() const { return KEYWORD_SUPPORT_ATTACK; }

// Written only when set, so a missing key leaves the default of false. Saving it keeps an order
// read back in mid-battle from adding the attack delay a second time.
void CSupportAttackOrder::WriteMembers(ScriptWriter& writer) const
{
  COrder::WriteMembers(writer);
  if (m_Combat)
    writer.WriteMember(KEYWORD_COMBAT, true);
}

void CSupportAttackOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_COMBAT)
    reader.ReadBool(m_Combat);
  else
    COrder::ReadMember(reader, key);
}

bool CSupportAttackOrder::IsValid() const
{
  const CUnit* unit = GetUnit();
  const CProvince* target = GetProvince();
  if (unit == nullptr || target == nullptr)
    return false;
  return IsInEnemyHands(*unit, *target) && !unit->IsInCombat() && IsNeighbour(unit->GetLocation(), target);
}

void CSupportAttackOrder::Start()
{
  if (GetUnit()->IsMoving())
    GetUnit()->Halt(false);
}

bool CSupportAttackOrder::Update()
{
  CUnit& unit = *GetUnit();
  if (GetOrderHour() < unit.GetStartDate())
    return true;
  if (unit.IsInCombat())
  {
    if (!m_Combat)
    {
      unit.DelayAfterAttack();
      m_Combat = true;
    }
    return true;
  }
  // The halts keep the order in place: the unit's hour replaces it once this step has returned.
  if (m_Combat)
  {
    // This case must come before the delay test below, or a delay still running from the battle
    // would keep the finished order waiting.
    unit.Halt(false);
    return false;
  }
  if (unit.GetAttackDelay() > CFixedPoint())
    return true;
  CProvince* target = GetProvince();
  if (target != nullptr && target->HasCombat(LAND_BATTLE))
  {
    // Planned only while the unit stands, so a path under way is not replaced each hour, and a
    // unit whose search failed tries again.
    if (!unit.IsMoving())
      PlanUnitPath(CPathFind(), unit, target);
    return true;
  }
  if (unit.IsMoving())
  {
    unit.Halt(false);
    return false;
  }
  return true;
}

CString CSupportAttackOrder::GetStatusText() const { return StatusText("SUPPORT_ATTACK_D", "WHERE", GetProvince()); }

// --- Strategic redeployment ---

int32_t CStrategicRedeploymentOrder::GetType() const { return KEYWORD_STRATEGIC_REDEPLOYMENT; }

bool CStrategicRedeploymentOrder::IsValid() const
{
  const CUnit* unit = GetUnit();
  const CProvince* target = GetProvince();
  if (unit == nullptr || target == nullptr)
    return false;
  return !IsInEnemyHands(*unit, *target) && !unit->IsInCombat() && IsInArea(unit->GetLocation()) && IsInArea(target);
}

bool CStrategicRedeploymentOrder::PlanPath()
{
  CUnit& unit = *GetUnit();
  if (GetOrderHour() < unit.GetStartDate())
    return true;
  const CProvince* target = GetProvince();
  if (unit.IsMoving() && !unit.GetPath().empty() && target != nullptr && unit.GetPath().back() == target->GetId())
    return true;
  return PlanUnitPath(CVerySafePathFind(), unit, GetProvince());
}

bool CStrategicRedeploymentOrder::Update()
{
  CUnit& unit = *GetUnit();
  if (unit.GetLocation() == GetProvince())
    return false;
  // Arrival was tested first, so the hour that finds the unit in the target adds no delay.
  unit.DelayAfterAttack();
  if (unit.IsInCombat())
    return false;
  if (unit.IsMoving())
    return true;
  // Before the start date PlanPath gives true without planning, which keeps a standing unit's
  // order alive until then.
  return PlanPath();
}

CString CStrategicRedeploymentOrder::GetStatusText() const
{
  return StatusText("STRAT_REDEP_D", "UNIT", GetProvince());
}

/*
 * Steers air units that hunt enemy aircraft or watch provinces, choosing a target at each step and
 * planning a path to it. CAirHuntMission holds the shared parts: Update runs Step before the base
 * order's update, FindQuarry picks the strongest enemy, and FlyTo sets the current target once a
 * path is found. Interception searches a widened area and can fly to a meeting point ahead of its
 * quarry. Air superiority cycles through its area and follows a quarry when it has one, and
 * surveillance goes for the province with the lowest intel level.
 */
#include "orders/airhunts.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "orders/order_local.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/provinceknowledge.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
// The value a candidate must exceed. A unit with strength 0 is valued at 0 and still beats it, so
// even a spent enemy can become the quarry.
constexpr int64_t NO_QUARRY = -10000;
constexpr int32_t STEPS_AHEAD = 3;

CProvince* StateProvince(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}

bool IsFogOfWar()
{
  // Without a game state the fog counts as on, the stricter case for FindQuarry.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state == nullptr || state->IsFogOfWar();
}

bool Contains(const std::vector<CProvince*>& list, const CProvince* province)
{
  return std::find(list.begin(), list.end(), province) != list.end();
}

bool IsOfNamedType(const CSubUnit& sub, ENamedSubUnit name)
{
  const CSubUnitDefinition* named = GetSubUnitDataBase()->GetNamedSubUnit(name);
  return named != nullptr && named->IsValid() && sub.GetDefinition().GetKey() == named->GetKey();
}

bool HoldsFighters(const CProvince& province)
{
  // Every unit in the province counts, whoever owns it; one fighter or multi-role sub-unit is
  // enough.
  for (const CUnit* unit : province.GetUnits())
    for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
      if (IsOfNamedType(*sub, NAMED_FIGHTER) || IsOfNamedType(*sub, NAMED_MULTI_ROLE))
        return true;
  return false;
}

std::vector<CProvince*> AreaOf(const CAirOrder& order)
{
  std::vector<CProvince*> area;
  for (CProvince* province : order.GetAreaProvinces())
    area.push_back(province);
  return area;
}

// The first province of the unit's way when it leads elsewhere than where it stands, else where it stands.
CProvince* NextOf(const CUnit& unit)
{
  // The front of a path can be the province the unit already stands in; then its location is
  // returned and not a next step.
  if (!unit.GetPath().empty() && (unit.GetLocation() == nullptr || unit.GetPath().front() != unit.GetLocation()->GetId()))
    return StateProvince(unit.GetPath().front());
  return unit.GetLocation();
}
} // namespace

// --- The family ---

void CAirHuntMission::Start()
{
  CAirOrder::Start();
  Step();
}

bool CAirHuntMission::Update()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr || unit->GetBase() == nullptr)
    return false;
  Step();
  return CAirOrder::Update();
}

CUnit* CAirHuntMission::GetQuarry() const
{
  // The quarry is kept as an id and looked up at each call, so an id that finds nothing, or
  // something other than a CUnit, gives null. Callers must test for it.
  return m_Quarry.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_Quarry));
}

void CAirHuntMission::SetQuarry(const CUnit* unit) { m_Quarry = unit != nullptr ? unit->GetId() : CID(); }

bool CAirHuntMission::IsAreaProvince(const CProvince* province) const
{
  return province != nullptr && GetAreaProvinces().Contains(const_cast<CProvince*>(province));
}

bool CAirHuntMission::FlyTo(CProvince* province)
{
  CUnit* unit = GetUnit();
  // The target changes only after a path was found, so a failure leaves the earlier one in place.
  if (unit == nullptr || province == nullptr || !PlanUnitPath(CPathFind(), *unit, province))
    return false;
  SetCurrentTarget(province);
  return true;
}

// Weighs the air units that have an order and whose country is at war with this unit's, in the
// watched provinces this unit may enter. Under the fog of war a province also needs an intel level
// of 2 or more. The highest summed strength wins, and on a tie the first one found stays.
SAirQuarry CAirHuntMission::FindQuarry(const std::vector<CProvince*>& watched, bool withPoint) const
{
  SAirQuarry best;
  const CUnit* own = GetUnit();
  if (own == nullptr)
    return best;
  const CCountryTag& tag = own->GetOwner();
  int64_t bestValue = NO_QUARRY;
  for (CProvince* province : watched)
  {
    if (!own->MayEnter(province) || (IsFogOfWar() && province->GetIntelLevel(tag) < 2))
      continue;
    for (CUnit* other : province->GetUnits())
    {
      const CCountry* country = other->GetOwner().GetCountry();
      if (!other->IsAir() || other->GetOrder() == nullptr || other->GetOwner() == tag || country == nullptr ||
          !country->GetRelation(tag).HasWar())
        continue;
      // Multiplied in 64 bits, so that a large raw strength does not overflow a 32-bit product.
      const int64_t value = 100 * static_cast<int64_t>(other->SumStrengthRatios().GetRaw());
      CProvince* point = nullptr;
      if (!IsAreaProvince(province))
      {
        // From outside the area a unit counts only while moving and when one of its next three
        // path provinces lies inside. With a path of A, B, C, D, an area holding only C makes C
        // the due province, and one holding only D rules the unit out.
        if (!other->IsMoving())
          continue;
        const std::vector<int32_t>& path = other->GetPath();
        CProvince* due = nullptr;
        for (size_t step = 0; step < path.size() && step < STEPS_AHEAD && due == nullptr; ++step)
          if (CProvince* ahead = StateProvince(path[step]); IsAreaProvince(ahead))
            due = ahead;
        if (due == nullptr)
          continue;
        point = withPoint ? due : nullptr;
      }
      if (value > bestValue)
      {
        bestValue = value;
        best = {other, point};
      }
    }
  }
  return best;
}

// --- Interception ---

int32_t CAirInterceptOrder::GetType() const { return KEYWORD_AIR_INTERCEPT; }

bool CAirInterceptOrder::IsValid() const { return GetUnit() != nullptr && GetUnit()->MayEnter(GetProvince()); }

void CAirInterceptOrder::Start()
{
  // Calls CAirOrder::Start and not the family's Start, which would run Step before the coverage is
  // built.
  CAirOrder::Start();
  BuildCoverage();
  Step();
}

bool CAirInterceptOrder::IsCovered(const CProvince* province) const { return Contains(m_Coverage, province); }

// Collects the area, its neighbours and, for each neighbour new to the list, that one's own
// neighbours. In a chain A-B-C-D with the area A, the coverage is A, B and C.
void CAirInterceptOrder::BuildCoverage()
{
  m_Coverage.clear();
  const auto add = [this](CProvince* province)
  {
    if (province == nullptr || IsCovered(province))
      return false;
    m_Coverage.push_back(province);
    return true;
  };
  for (CProvince* province : GetAreaProvinces())
  {
    add(province);
    if (province->GetTemplate() == nullptr)
      continue;
    for (const CAdjacency& near : province->GetTemplate()->GetAdjacencies())
    {
      CProvince* neighbour = StateProvince(near.neighbour);
      // add also answers false for null, which keeps the template access behind it away from a
      // missing neighbour.
      if (!add(neighbour) || neighbour->GetTemplate() == nullptr)
        continue;
      for (const CAdjacency& far : neighbour->GetTemplate()->GetAdjacencies())
        add(StateProvince(far.neighbour));
    }
  }
}

void CAirInterceptOrder::Hunt()
{
  // Quarry and point are replaced together, since the point lies on that quarry's path. A quarry
  // already inside the area comes without a point and is chased directly.
  const SAirQuarry quarry = FindQuarry(m_Coverage, true);
  SetQuarry(quarry.unit);
  m_Point = quarry.point;
}

void CAirInterceptOrder::Chase()
{
  CUnit* unit = GetUnit();
  // The meeting point goes before the quarry's own position: the unit flies there first, and once
  // it has arrived Step hunts again.
  if (m_Point != nullptr && m_Point != unit->GetLocation())
  {
    FlyTo(m_Point);
    return;
  }
  const CUnit* quarry = GetQuarry();
  if (quarry == nullptr)
    return;
  // Already bound for the quarry's next province, so the same path is not planned again.
  if (GetCurrentTarget() != nullptr && !quarry->GetPath().empty() &&
      GetCurrentTarget()->GetId() == quarry->GetPath().front())
    return;
  FlyTo(NextOf(*quarry));
}

void CAirInterceptOrder::Step()
{
  CUnit* unit = GetUnit();
  // Decisions are made only at rest and out of combat; a flight under way is not rerouted from
  // here.
  if (unit == nullptr || unit->IsMoving() || unit->IsInCombat())
    return;
  CheckMissionHour(*unit, GetTime(), unit->GetLocation());
  if (IsReturningToBase())
    return;
  if (unit->GetFuel() <= CFixedPoint())
  {
    ReturnToBase();
    return;
  }
  if (GetOrderHour() > GetDeathDate())
    ReturnToBase();
  // At the meeting point the search is repeated, because the quarry may have turned away since the
  // point was chosen.
  if (m_Point != nullptr && m_Point == unit->GetLocation())
  {
    Hunt();
    Chase();
  }
  const CProvince* base = GetBaseProvince(*unit);
  if (const CUnit* quarry = GetQuarry())
  {
    // A quarry outside the coverage is given up along with its point. One still covered is chased
    // until the unit stands in its province; then, with a base to go to, the unit turns home.
    if (!IsCovered(quarry->GetLocation()))
    {
      SetQuarry(nullptr);
      m_Point = nullptr;
      ReturnToBase();
    }
    else if (quarry->GetLocation() != unit->GetLocation() || base == nullptr)
      Chase();
    else
      ReturnToBase();
    return;
  }
  // Without a quarry, a new hunt needs the unit at its base and ready; anywhere else it is sent
  // back.
  if (base != nullptr && unit->GetLocation() == base)
  {
    if (IsReadyForAction())
    {
      Hunt();
      Chase();
    }
    return;
  }
  ReturnToBase();
}

// --- Air superiority ---

int32_t CAirPatrol::GetType() const { return KEYWORD_AIR_SUPERIORITY; }

bool CAirPatrol::IsValid() const { return GetUnit() != nullptr && GetUnit()->MayEnter(GetProvince()); }

// The next province of the area in a cycle. In an area A, B, C, the one after B is C and after C
// is A; null or a province outside the area gives A, and an empty area gives null.
CProvince* CAirPatrol::After(const CProvince* province) const
{
  const CList<CProvince*>& area = GetAreaProvinces();
  if (area.IsEmpty())
    return nullptr;
  for (auto at = area.begin(); at != area.end(); ++at)
    if (*at == province)
    {
      ++at;
      return at != area.end() ? *at : area.GetHeadData();
    }
  return area.GetHeadData();
}

SAirQuarry CAirPatrol::Search() const { return FindQuarry(AreaOf(*this), false); }

void CAirPatrol::Step()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr || IsReturningToBase())
    return;
  if (!IsReadyForAction())
    ReturnToBase();
  if (unit->IsInCombat() || unit->IsMoving())
    return;
  if (unit->GetFuel() <= CFixedPoint())
    ReturnToBase();
  const bool expired = GetOrderHour() > GetDeathDate();
  if (expired)
    ReturnToBase();
  if (!CheckMissionHour(*unit, GetTime(), unit->GetLocation()))
    return;
  const CProvince* base = GetBaseProvince(*unit);
  // A quarry that is no longer in the area is dropped first, so that the search below can replace
  // it in the same step if the unit is ready at its base.
  if (const CUnit* quarry = GetQuarry(); quarry != nullptr && !IsAreaProvince(quarry->GetLocation()))
    SetQuarry(nullptr);
  if (GetQuarry() == nullptr && base != nullptr && unit->GetLocation() == base && IsReadyForAction())
    SetQuarry(Search().unit);
  CUnit* quarry = GetQuarry();
  if (GetCurrentTarget() != nullptr || quarry != nullptr)
  {
    // The patrol point is reached, so the next one in the cycle becomes the target.
    if (GetCurrentTarget() != nullptr && GetCurrentTarget() == unit->GetLocation())
    {
      m_PatrolPoint = After(GetCurrentTarget());
      SetCurrentTarget(m_PatrolPoint);
    }
  }
  else
  {
    // With neither target nor quarry, the round is taken up after the last patrol point.
    m_PatrolPoint = After(m_PatrolPoint);
    SetCurrentTarget(m_PatrolPoint);
  }
  if (quarry != nullptr && quarry->GetLocation() == unit->GetLocation() && base != nullptr)
  {
    if (expired)
      ReturnToBase();
    else
    {
      // The quarry is met: another is sought and the target cleared, so that a later step without
      // a quarry chooses the next patrol point.
      SetQuarry(Search().unit);
      SetCurrentTarget(nullptr);
    }
    return;
  }
  CProvince* next = quarry != nullptr ? NextOf(*quarry) : nullptr;
  if (quarry != nullptr && next != GetCurrentTarget())
  {
    // A quarry on its way elsewhere moves the patrol point to its next province, and the round
    // later resumes from there. If that province lies outside the area, After begins at the first
    // one.
    if (FlyTo(next) && next != quarry->GetLocation())
      m_PatrolPoint = next;
    return;
  }
  if (GetCurrentTarget() != nullptr && GetCurrentTarget() != unit->GetLocation())
    FlyTo(GetCurrentTarget());
}

// --- Surveillance ---

int32_t CAirSurv::GetType() const { return KEYWORD_AIR_SURV; }

void CAirSurv::Start()
{
  CAirOrder::Start();
  // The watch starts afresh: nobody's sight reveals the target yet, from now on.
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state != nullptr && GetProvince() != nullptr)
  {
    CProvinceKnowledge::SSurveillance& surveillance = GetProvinceKnowledge(*state).Surveillance(GetProvince()->GetId());
    surveillance.sourceUnit = 0;
    surveillance.start = state->GetCurrentDate();
    surveillance.hours = 0;
  }
  Step();
}

// Picks the area province with the lowest intel level below the ceiling. With levels 5, 3 and 3
// the second is taken, as an equal level does not displace it.
CProvince* CAirSurv::PickTarget()
{
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return nullptr;
  const CCountryTag& tag = unit->GetOwner();
  const CCountry* country = tag.GetCountry();
  const bool fog = IsFogOfWar();
  // A province at level 8 is still a target with AWACS but not without. The starting best level of
  // 10 lies above both ceilings and so rules nothing out at first.
  const int32_t ceiling = unit->HasAwacs() ? 9 : 8;
  int32_t bestLevel = 10;
  CProvince* best = nullptr;
  for (CProvince* province : GetAreaProvinces())
  {
    if (!IsValidAreaProvince(province))
      continue;
    // Without the fog every province is seen alike: the first one that passes is taken and kept.
    const int32_t level = fog ? province->GetIntelLevel(tag) : 0;
    if (level >= bestLevel || level >= ceiling)
      continue;
    // An enemy's province with fighters in it is passed over; one whose owner has no country is
    // not tested for them.
    const CCountry* owner = province->GetOwner().GetCountry();
    if (owner != nullptr && country != nullptr && owner->IsAtWarWith(tag) && HoldsFighters(*province))
      continue;
    if (!fog)
      return province;
    best = province;
    bestLevel = level;
  }
  return best;
}

void CAirSurv::Step()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  // The target is chosen before the returning test, so a unit on its way home can get one too.
  if (GetCurrentTarget() == nullptr)
    SetCurrentTarget(PickTarget());
  if (GetCurrentTarget() == nullptr)
  {
    ReturnToBase();
    return;
  }
  if (IsReturningToBase())
    return;
  if (!IsReadyForAction())
    ReturnToBase();
  if (unit->IsInCombat())
    return;
  if (unit->GetFuel() <= CFixedPoint())
    ReturnToBase();
  if (GetOrderHour() > GetDeathDate())
    ReturnToBase();
  if (!CheckMissionHour(*unit, GetTime(), unit->GetLocation()))
    return;
  // On arrival a new target is picked at once. It can be the same province again while that still
  // has the lowest level.
  if (GetCurrentTarget() != unit->GetLocation())
  {
    if (unit->GetBase() != nullptr)
      FlyTo(GetCurrentTarget());
  }
  else
    SetCurrentTarget(PickTarget());
}

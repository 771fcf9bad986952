/*
 * Runs an air group's order hour by hour around one flag, m_Returning. Update checks flying hours
 * and range, brings the group home and, once it is back at its base, decides whether the order
 * goes on. The two sortie steps take targets from PickTarget and plan the flights, but do nothing
 * while the flag is set, so ReturnToBase also serves to end a sortie for a group already at its
 * base. The rest builds the mission area, whose fills mark visited flags on the provinces
 * themselves, and saves and reads that area with the wing quotas.
 */
#include "orders/airorder.h"

#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "orders/order_local.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace
{
constexpr float FULL_TURN = 6.2831855f;

// Without a database the count is 0, so the constructor makes an empty quota table and
// SetWingQuota then ignores what it is given.
int32_t SubUnitTypeCount()
{
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  return types != nullptr ? types->GetCount() : 0;
}

// The fill's distance in thousandths: floor((distance + 0.0005) × 1000).
int32_t ToThousandths(float distance) { return static_cast<int32_t>(std::floor((distance + 0.0005f) * 1000.0f)); }

// Null without a game state as well, so callers need to test only the result.
CProvince* StateProvince(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

// The defines of the stance: 0 aggressive, 2 passive, any other the defensive ones.
std::pair<CFixedPoint, CFixedPoint> StanceLimits(int32_t stance)
{
  // Strength comes first in the pair and organisation second; IsReadyForAction unpacks them in
  // that order.
  switch (stance)
  {
  case 0:
    return {GetDefine(DEFINE_MILITARY_AGGRESSIVE_STRENGTH_LIMIT), GetDefine(DEFINE_MILITARY_AGGRESSIVE_ORGANISATION_LIMIT)};
  case 2:
    return {GetDefine(DEFINE_MILITARY_PASSIVE_STRENGTH_LIMIT), GetDefine(DEFINE_MILITARY_PASSIVE_ORGANISATION_LIMIT)};
  default:
    return {GetDefine(DEFINE_MILITARY_DEFENSIVE_STRENGTH_LIMIT), GetDefine(DEFINE_MILITARY_DEFENSIVE_ORGANISATION_LIMIT)};
  }
}

// 1000 × part / whole in thousandths; -1 for a whole of 0.
int64_t Ratio(CFixedPoint part, CFixedPoint whole)
{
  // The -1 also keeps the division below from dividing by zero; it fails any limit of 0 or more.
  if (whole.GetRaw() == 0)
    return -1;
  // Widened before multiplying, so that the product is formed in 64 bits. Raw values 80000 of
  // 150000 give 533, that is 0.533, comparable with the raw value of a limit.
  return static_cast<int64_t>(part.GetRaw()) * 1000 / whole.GetRaw();
}

// The straight distance between the provinces against the group's range (thousandths).
bool IsWithinRange(const CUnit& unit, const CProvince& from, const CProvince& to)
{
  // The range is raw thousandths and the distance whole units, hence the factor: a range of 350
  // (raw 350000) still reaches a province at distance 350, but not one at 351.
  return static_cast<int64_t>(unit.GetAggregateType().GetRange().GetRaw()) >=
         static_cast<int64_t>(1000) * from.GetDistanceTo(&to);
}

void SendHome(CUnit& unit)
{
  // The cast reaches the air order's own ReturnToBase, which sets the m_Returning flag that Update
  // and the sortie steps read.
  if (auto* air = dynamic_cast<CAirOrder*>(unit.GetOrder()))
    air->ReturnToBase();
  else if (unit.GetOrder() != nullptr)
    unit.GetOrder()->ReturnToBase();
}
} // namespace

bool CheckMissionHour(CUnit& unit, int32_t time, const CProvince* province)
{
  // A null province counts as day: time 0 then passes and time 1 does not.
  const bool night = province != nullptr && province->IsNightAt(GetOrderHour().GetHours());
  if (time == 2 || (time == 0 && !night) || (time == 1 && night))
    return true;
  if (GetBaseProvince(unit) != unit.GetLocation())
    SendHome(unit);
  else if (unit.IsMoving())
    unit.Halt(false);
  // The caller learns only that the hour is wrong; a group standing still at its base is left as
  // it is.
  return false;
}

bool FlyWithArrivalTest(CAirOrder& order, CUnit& unit, CProvince* province)
{
  // The path has to be planned first, since the arrival date tested below is that of the planned
  // flight.
  if (province == nullptr || !PlanUnitPath(CPathFind(), unit, province))
    return false;
  const bool night = province->IsNightAt(unit.GetEstimatedArrivalDate().GetHours());
  if ((order.GetTime() == 0 && night) || (order.GetTime() == 1 && !night))
  {
    if (GetBaseProvince(unit) != unit.GetLocation())
      order.ReturnToBase();
    else if (unit.IsMoving())
      unit.Halt(false);
  }
  // True means that a path was found, even when the group has just been turned home or halted.
  return true;
}

// The table gets its size here and never grows. The max keeps a negative count from turning into a
// huge unsigned size.
CAirOrder::CAirOrder(CUnit* unit, CProvince* target)
    : COrder(unit, target), m_Quotas(static_cast<size_t>(std::max(SubUnitTypeCount(), 0)), 0)
{
}

// The flags sit on the provinces and would outlive the order; a fill passes over flagged
// provinces.
CAirOrder::~CAirOrder() { ClearVisited(); }

void CAirOrder::WriteMembers(ScriptWriter& writer) const
{
  COrder::WriteMembers(writer);
  // Has to follow the base's members, because ReadMember tells the two equal keys apart by their
  // order alone.
  writer.WriteMember(KEYWORD_RETURN_TO_BASE, m_Returning);
  writer.WriteMember(KEYWORD_PRIORITY, GetPriority());
  // The area is saved as its finished list of provinces; shape, direction, range and width are not
  // written here.
  for (const CProvince* province : m_Area)
    writer.WriteMember(KEYWORD_PROVINCES, province->GetId());
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  for (size_t index = 0; types != nullptr && index < m_Quotas.size(); ++index)
  {
    const CSubUnitDefinition* type = types->GetSubUnitByIndex(static_cast<int32_t>(index));
    // Saved under the type's key rather than its index, so reading finds the slot through the
    // database in use then.
    if (type != nullptr && type->IsAir())
      writer.WriteNamedFixedPoint(type->GetKey(), CFixedPoint(m_Quotas[index]));
  }
}

void CAirOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_RETURN_TO_BASE:
    // The order base's flag comes first, the air order's own after it; a block of the base alone gives both.
    if (m_ReturnKeysRead++ == 0)
    {
      // If the base's value is yes and the second key says no, the base's flag stays set while
      // m_Returning ends up false: a group that has come home once.
      COrder::ReadMember(reader, key);
      m_Returning = COrder::IsReturningToBase();
    }
    else
      reader.ReadBool(m_Returning);
    return;
  case KEYWORD_PROVINCES:
  {
    int32_t id = 0;
    if (!reader.ReadInt(id, INT32_MIN, INT32_MAX))
      return;
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    // Ids from 1 to the province count less 1 are accepted; 0 and negative ones are rejected
    // before the lookup.
    CProvince* province = state != nullptr && id > 0 && id < state->GetProvinceCount() ? state->GetProvince(id) : nullptr;
    // Appended directly, without the range and duplicate tests of AddAreaProvince, so the saved
    // list comes back as it was.
    if (province != nullptr)
      m_Area.Append(province);
    else
      KLOG(LOG_ERROR) << reader.GetLocation() << ": the mission area names no province " << id << std::endl;
    return;
  }
  default:
    break;
  }
  // Any other key is tried as a sub-unit type before the order base sees it, so a type's key wins
  // over a base key of the same name.
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  const CSubUnitDefinition* type = types != nullptr ? types->GetSubUnit(reader.GetKeyToken().GetString()) : nullptr;
  if (type == nullptr)
  {
    COrder::ReadMember(reader, key);
    return;
  }
  CFixedPoint quota;
  // Quotas are whole wings, so a fraction is cut off: 2.500 becomes 2. A failed read leaves the
  // quota as it was.
  if (reader.ReadFixedPoint(quota))
    SetWingQuota(type->GetIndex(), quota.GetTruncated());
}

void CAirOrder::Start()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr || unit->IsMissile())
    return;
  const CProvince* base = GetBaseProvince(*unit);
  if (base != nullptr && base != unit->GetLocation())
    ReturnToBase();
}

void CAirOrder::ReturnToBase()
{
  // Set before the tests below, so it holds even for a group already at its base, where no path is
  // planned. Update clears it there.
  m_Returning = true;
  CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  CProvince* base = GetBaseProvince(*unit);
  if (base != nullptr && base != unit->GetLocation())
    PlanUnitPath(CPathFind(), *unit, base);
}

bool CAirOrder::Update()
{
  CUnit* unit = GetUnit();
  const CProvince* base = unit != nullptr ? GetBaseProvince(*unit) : nullptr;
  if (base == nullptr)
    return false;
  // The result is not needed: a group sent home by this call has m_Returning set through its
  // order, which is why the flag is tested again below.
  if (!m_Returning)
    CheckMissionHour(*unit, GetTime(), unit->GetLocation());
  if (!m_Returning)
  {
    // A group that is fighting or bombing is not pulled away; the range is tested again on a later
    // call.
    if (!unit->IsInCombat() && !unit->IsInBombing() && unit->GetLocation() != nullptr &&
        !IsWithinRange(*unit, *base, *unit->GetLocation()))
    {
      ReturnToBase();
      return false;
    }
    return true;
  }
  if (unit->GetLocation() != base)
  {
    // Plans the way again when the group has stopped short of its base; during combat it waits.
    if (!unit->IsMoving() && !unit->IsInCombat())
      ReturnToBase();
    return true;
  }
  m_Returning = false;
  // A returning group at its base is where expiry ends the order. The hour equal to the death date
  // still counts as within it.
  return !(GetOrderHour() > GetDeathDate());
}

bool CAirOrder::IsReadyForAction() const
{
  const CUnit* unit = GetUnit();
  if (unit == nullptr || GetOrderHour() < GetStartDate())
    return false;
  const auto [strengthLimit, organisationLimit] = StanceLimits(GetStance());
  CFixedPoint equipment;
  CFixedPoint maximum;
  for (const auto& wing : unit->GetSubUnits())
  {
    // Summed over the wings before dividing, so large wings weigh more: 30 of 100 and 50 of 50
    // make 80 of 150, or 0.533, not the mean of 0.3 and 1. A group without wings gets Ratio's -1.
    equipment = equipment + wing->GetEquipmentStrength();
    maximum = maximum + wing->GetMaxEquipmentStrength();
  }
  if (Ratio(equipment, maximum) < strengthLimit.GetRaw())
    return false;
  const CFixedPoint organisation = unit->GetAggregateType().GetDefaultOrganisation();
  // Same outcome as Ratio's -1 would give: only a limit below 0 is met.
  if (organisation.GetRaw() == 0)
    return organisationLimit < CFixedPoint();
  return Ratio(unit->GetAverageOrganisation(), organisation) >= organisationLimit.GetRaw();
}

bool CAirOrder::IsAreaProvinceInRange(const CProvince* province) const
{
  const CUnit* unit = GetUnit();
  return unit != nullptr && unit->IsProvinceInRange(province, this);
}

void CAirOrder::AddAreaProvince(CProvince* province)
{
  // IsValidAreaProvince is virtual, so a mission can set its own condition for provinces added
  // here; the fills test range through IsAreaProvinceInRange instead.
  if (province != nullptr && IsValidAreaProvince(province) && !m_Area.Contains(province))
    m_Area.Append(province);
}

void CAirOrder::SetWingQuota(int32_t typeIndex, int32_t quota)
{
  if (typeIndex >= 0 && static_cast<size_t>(typeIndex) < m_Quotas.size())
    m_Quotas[static_cast<size_t>(typeIndex)] = quota;
}

std::vector<int32_t> CAirOrder::GetMissingWings() const
{
  // Works on a copy, so the quotas stay as set. A quota of 3 with 4 such wings gives -1, a surplus
  // of one.
  std::vector<int32_t> missing = m_Quotas;
  if (const CUnit* unit = GetUnit())
    for (const auto& wing : unit->GetSubUnits())
    {
      const int32_t index = wing->GetDefinition().GetIndex();
      if (index >= 0 && static_cast<size_t>(index) < missing.size())
        --missing[static_cast<size_t>(index)];
    }
  return missing;
}

// --- The mission area ---

float CAirOrder::GetBearing(const CProvince& from, const CProvince& to)
{
  const CProvinceTemplate* a = from.GetTemplate();
  const CProvinceTemplate* b = to.GetTemplate();
  if (a == nullptr || b == nullptr)
    return 0.0f;
  // The X difference is reversed, the Y difference is not. A province at the same Y and larger X
  // gives π + 3π/2 = 5π/2, which is π/2 modulo a full turn; one at the same X and larger Y gives
  // 2π, which is 0.
  return std::atan2(static_cast<float>(b->GetCenterY() - a->GetCenterY()),
                    static_cast<float>(a->GetCenterX() - b->GetCenterX())) +
         4.712389f;
}

bool CAirOrder::IsBearingInCone(float bearing, float direction, float width)
{
  // fmod keeps the dividend's sign: a lower edge below 0 stays below 0.
  const float low = std::fmod(direction - width / 2.0f, FULL_TURN);
  const float high = std::fmod(direction + width / 2.0f, FULL_TURN);
  const float at = std::fmod(bearing, FULL_TURN);
  if (high > low)
    return low <= at && at <= high;
  // The cone crosses the zero bearing. Direction 6.2 with width 1.047 gives low 5.68 and high
  // 0.44, so bearings 6.0 and 0.2 lie inside and 3.0 outside.
  return at >= low || at <= high;
}

void CAirOrder::ClearVisited()
{
  for (CProvince* province : m_Visited)
    province->SetSearchVisited(false);
  m_Visited.RemoveAll();
}

void CAirOrder::FloodArea(int32_t range, CProvince* start)
{
  const CUnit* unit = GetUnit();
  const CProvince* target = GetProvince();
  if (start == nullptr || unit == nullptr || target == nullptr)
    return;
  // Depth first as a recursion would go, each neighbour in adjacency order, with a stack of its own: a fill may
  // cross thousands of provinces.
  struct SFrame
  {
    CProvince* province;
    size_t next;
  };
  const auto enter = [this](CProvince* province)
  {
    // Flags the start without listing it in m_Visited, so the caller must append it there or its
    // flag would survive ClearVisited. The start is not tested for entry, distance or cone.
    province->SetSearchVisited(true);
    if (IsAreaProvinceInRange(province))
      m_Area.Append(province);
  };
  std::vector<SFrame> stack;
  enter(start);
  stack.push_back({start, 0});
  while (!stack.empty())
  {
    // The reference is valid only until the push_back below, which may move the frames; it is
    // fetched anew on each pass.
    SFrame& frame = stack.back();
    const CProvinceTemplate* shape = frame.province->GetTemplate();
    const auto& adjacencies = shape != nullptr ? shape->GetAdjacencies() : std::vector<CAdjacency>();
    if (shape == nullptr || frame.next >= adjacencies.size())
    {
      stack.pop_back();
      continue;
    }
    // The index advances before the descent, so the frame resumes with its next neighbour once the
    // deeper ones are done.
    CProvince* neighbour = StateProvince(adjacencies[frame.next++].neighbour);
    if (neighbour == nullptr || neighbour->GetSearchVisited())
      continue;
    // Flagged before the tests, so a rejected province is not tested again from another side. The
    // fill does not pass through it either: what lies behind is reached only by another way.
    neighbour->SetSearchVisited(true);
    m_Visited.Append(neighbour);
    if (!unit->CanMoveInto(neighbour) || !IsAreaProvinceInRange(neighbour) ||
        static_cast<int64_t>(target->GetDistanceTo(neighbour)) * 1000 > range)
      continue;
    if (m_Shape == SHAPE_CONE && !IsBearingInCone(GetBearing(*target, *neighbour), m_Direction, m_Width))
      continue;
    enter(neighbour);
    stack.push_back({neighbour, 0});
  }
}

void CAirOrder::SetAreaPoint(CProvince* province, bool add)
{
  CProvince* target = GetProvince();
  // Nothing changes for the target itself, so it cannot be toggled in or out of the area by hand.
  if (province == target)
    return;
  if (add)
  {
    if (!IsAreaProvinceInRange(province) || m_Area.Contains(province))
      m_Area.Remove(province);
    else
      m_Area.Append(province);
    return;
  }
  // Needed before a new fill, which would otherwise pass over the provinces flagged by the last
  // one.
  ClearVisited();
  m_Area.RemoveAll();
  m_Aim = province;
  float distance = m_Range;
  if (province != nullptr && target != nullptr)
  {
    distance = static_cast<float>(target->GetDistanceTo(province));
    const float cap = GetUnit() != nullptr ? GetUnit()->GetAggregateType().GetRange().Get() : distance;
    m_Range = std::min(distance, cap);
    // Set before the fill below, which reads the direction for a cone.
    m_Direction = GetBearing(*target, *province);
  }
  if (target == nullptr)
    return;
  const CRegion* region = target->GetRegion();
  switch (m_Shape)
  {
  case SHAPE_REGION:
    // A target without a region falls through to the point shape and gets an area of itself alone.
    if (region != nullptr)
    {
      for (const int32_t id : region->GetProvinces())
        if (CProvince* member = StateProvince(id); member != nullptr && IsAreaProvinceInRange(member))
          m_Area.Append(member);
      return;
    }
    [[fallthrough]];
  case SHAPE_POINT:
    if (IsAreaProvinceInRange(target))
      m_Area.Append(target);
    return;
  case SHAPE_CIRCLE:
  case SHAPE_CONE:
    m_Visited.Append(target);
    // The conversion rounds to the nearest thousandth: 100.0 becomes 100000, so a province at
    // distance 100 is still inside and one at 101 is not.
    FloodArea(ToThousandths(distance), target);
    return;
  default:
    return;
  }
}

// Fills as for a circle or cone, so the setters check the shape before calling. Provinces added
// singly to the area are lost.
void CAirOrder::Rebuild()
{
  CProvince* target = GetProvince();
  ClearVisited();
  m_Area.RemoveAll();
  if (target == nullptr)
    return;
  m_Visited.Append(target);
  FloodArea(ToThousandths(m_Range), target);
}

void CAirOrder::SetDirection(float angle)
{
  // Kept for other shapes too, but a later SetAreaPoint with an aim replaces direction and range;
  // the width stays.
  m_Direction = angle;
  if (m_Shape == SHAPE_CONE)
    Rebuild();
}

void CAirOrder::SetRange(float distance)
{
  m_Range = distance;
  if (m_Shape == SHAPE_CIRCLE || m_Shape == SHAPE_CONE)
    Rebuild();
}

void CAirOrder::SetWidth(float angle)
{
  m_Width = angle;
  if (m_Shape == SHAPE_CONE)
    Rebuild();
}

// --- Sorties ---

bool CAirOrder::IsTargetAtPeace(const CProvince* province) const
{
  const CUnit* unit = GetUnit();
  // Only land targets can be at peace; for a sea province the answer is false, and the mission
  // keeps its target.
  if (province == nullptr || unit == nullptr || province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand())
    return false;
  const CCountry* country = unit->GetOwner().GetCountry();
  // A group whose owner has no country has no enemies, so land counts as at peace.
  return country == nullptr || !country->IsEnemy(province->GetController());
}

void CAirOrder::FlyToCurrentTarget()
{
  // The caller must have made sure of both the unit and the current target; neither is tested
  // here.
  CUnit& unit = *GetUnit();
  PlanUnitPath(CPathFind(), unit, m_CurrentTarget);
  const bool night = m_CurrentTarget->IsNightAt(unit.GetEstimatedArrivalDate().GetHours());
  if ((GetTime() == 0 && night) || (GetTime() == 1 && !night))
  {
    // The current target stays set, so a group held at its base plans the flight again on later
    // steps until the arrival falls in the right part of the day.
    if (GetBaseProvince(unit) != unit.GetLocation())
      ReturnToBase();
    else if (unit.IsMoving())
      unit.Halt(false);
  }
}

void CAirOrder::StepBombingSortie()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr || m_Returning || unit->IsInCombat())
    return;
  if (unit->IsInBombing())
  {
    // Bombing uses up the target: afterwards the step finds none and, away from the base, sends
    // the group home.
    m_CurrentTarget = nullptr;
    return;
  }
  const bool ready = IsReadyForAction();
  if (!ready)
    ReturnToBase();
  // Readiness and fuel are checked before the movement test, so they turn back a group in flight;
  // attack delay and expiry come after it and wait until the group has stopped.
  if (unit->GetFuel() <= CFixedPoint())
  {
    ReturnToBase();
    return;
  }
  if (unit->IsMoving())
    return;
  if (unit->GetAttackDelay() > CFixedPoint() || GetOrderHour() > GetDeathDate())
    ReturnToBase();
  const CProvince* base = GetBaseProvince(*unit);
  const bool atBase = base != nullptr && base == unit->GetLocation();
  if (m_CurrentTarget == nullptr)
  {
    if (atBase && ready)
      m_CurrentTarget = PickTarget();
    else if (atBase)
      ReturnToBase();
    if (m_CurrentTarget == nullptr)
      ReturnToBase();
    // Choosing and flying take separate steps: a target picked now is flown to on the next one.
    return;
  }
  if (m_CurrentTarget != unit->GetLocation() || base == nullptr)
  {
    FlyToCurrentTarget();
    return;
  }
  // The group stands in its target province and is not bombing, so the sortie is over.
  ReturnToBase();
}

void CAirOrder::StepAttackSortie()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr || m_Returning || unit->IsInCombat() || unit->IsInBombing())
    return;
  const bool ready = IsReadyForAction();
  if (!ready)
    ReturnToBase();
  if (unit->GetFuel() <= CFixedPoint())
  {
    ReturnToBase();
    return;
  }
  if (unit->IsMoving())
    return;
  const bool expired = GetOrderHour() > GetDeathDate();
  if (expired)
    ReturnToBase();
  if (unit->GetAttackDelay() > CFixedPoint())
  {
    ReturnToBase();
    return;
  }
  const CProvince* base = GetBaseProvince(*unit);
  const bool atBase = base != nullptr && base == unit->GetLocation();
  if (m_CurrentTarget != nullptr && !IsTargetAtPeace(m_CurrentTarget))
  {
    if (m_CurrentTarget == unit->GetLocation() && base != nullptr)
    {
      // Goes on from target to target without landing: on reaching one, the group picks the next
      // and flies there on a later step. An expired order picks none and goes home.
      m_CurrentTarget = expired ? nullptr : PickTarget();
      if (m_CurrentTarget == nullptr)
        ReturnToBase();
      return;
    }
    FlyToCurrentTarget();
    return;
  }
  // Reached without a target or with one now at peace. A new one is picked only at the base;
  // elsewhere the null sends the group home.
  m_CurrentTarget = nullptr;
  if (atBase && ready)
    m_CurrentTarget = PickTarget();
  else if (atBase)
    ReturnToBase();
  if (m_CurrentTarget == nullptr)
  {
    ReturnToBase();
    return;
  }
  // The target stays set here, but the next active step finds it at peace and drops it above.
  if (IsTargetAtPeace(m_CurrentTarget))
    ReturnToBase();
}

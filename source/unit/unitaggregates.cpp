// What a unit answers from its sub-units: the aggregate type, averages, sums, extremes and counts by kind.
#include "country/country.h"
#include "map/areas.h"
#include "province/province.h"
#include "script/keywords.h"
#include "modifier/modifierdefinition.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitcombatstate.h"

#include <algorithm>

namespace
{
// 100000, set high so that a unit without sub-units does not pass for a weak one.
constexpr CFixedPoint NO_SUB_UNIT_WEAKEST = CFixedPoint::FromRaw(100000000);
constexpr CFixedPoint HALF = CFixedPoint::FromRaw(500);
constexpr CFixedPoint FAST = CFixedPoint(6);

// Sum × 1000 / (count × 1000), truncated; 0 without sub-units.
template <typename Value>
CFixedPoint Average(const std::vector<std::unique_ptr<CSubUnit>>& subUnits, Value&& value)
{
  if (subUnits.empty())
    return CFixedPoint();
  // Raw values are summed in 64 bits and divided once, so rounding does not pile up: 1, 0.500 and
  // 0.500 give 2000 / 3 = 666, or 0.666.
  int64_t sum = 0;
  for (const std::unique_ptr<CSubUnit>& subUnit : subUnits)
    sum += value(*subUnit).GetRaw();
  return CFixedPoint::FromSaturatedRaw(sum / static_cast<int64_t>(subUnits.size()));
}

// The sum is clamped to the fixed-point range at the end instead of wrapping round.
template <typename Value> CFixedPoint Sum(const std::vector<std::unique_ptr<CSubUnit>>& subUnits, Value&& value)
{
  int64_t sum = 0;
  for (const std::unique_ptr<CSubUnit>& subUnit : subUnits)
    sum += value(*subUnit).GetRaw();
  return CFixedPoint::FromSaturatedRaw(sum);
}

template <typename Test> bool Any(const std::vector<std::unique_ptr<CSubUnit>>& subUnits, Test&& test)
{
  return std::any_of(subUnits.begin(), subUnits.end(),
                     [&test](const std::unique_ptr<CSubUnit>& subUnit) { return test(*subUnit); });
}

// Compares keys, not addresses, so a sub-unit matches even if its definition is a separate object
// from the database's. A name the database cannot resolve matches nothing.
bool IsOfNamed(const CSubUnit& subUnit, ENamedSubUnit name)
{
  const CSubUnitDefinition* named = GetSubUnitDataBase()->GetNamedSubUnit(name);
  return named != nullptr && named->IsValid() && subUnit.GetDefinition().GetKey() == named->GetKey();
}

CFixedPoint OrganisationRatio(const CSubUnit& subUnit)
{
  return subUnit.GetOrganisation() / subUnit.GetMaxOrganisation();
}
} // namespace

// The pointer refers into the first sub-unit, so it is good only as long as that sub-unit keeps
// its definition.
const CSubUnitDefinition* CUnit::GetFirstSubUnitDefinition() const
{
  return m_SubUnitList.empty() ? nullptr : &m_SubUnitList.front()->GetDefinition();
}

// Rebuilds the aggregate type from nothing: base values, then each sub-unit's stats, then division
// by their number. Getters such as GetSoftness and GetTransportCapacity read this stored result,
// so they show a change in the sub-units only after this has run again.
void CUnit::RecalculateStats(bool applyTechnology)
{
  m_CommandRange = CFixedPoint();
  // The blank type resets what the last run summed; without it the stats would grow with each
  // call. If the database lacks it, a new empty definition takes its place.
  if (const CSubUnitDefinition* none = GetSubUnitDataBase()->GetSubUnit("---"))
    m_Aggregate->CopyFrom(*none);
  else
    m_Aggregate = std::make_unique<CSubUnitDefinition>("---", 0);
  for (size_t index = 0; index < m_SubUnitList.size(); ++index)
  {
    CSubUnit* subUnit = m_SubUnitList[index].get();
    // The definition must be brought up to date before its stats are read below.
    subUnit->UpdateDefinition(applyTechnology);
    const CSubUnitDefinition& type = subUnit->GetDefinition();
    // Speed and range are read before AddStats can touch them and written back after it, because a
    // unit goes at the pace of its slowest part: speeds 5, 3 and 4 leave 3. A stored 0 counts as
    // nothing taken yet.
    const CFixedPoint speed = m_Aggregate->GetMaximumSpeed();
    const CFixedPoint range = m_Aggregate->GetRange();
    // A land unit's support that holds no front and cannot fight adds nothing: its fitness as the hourly checks
    // last saw it (a new sub-unit's as it came), which a save keeps, so that a loaded unit sums as the kept one.
    if (!IsArmy() || type.GetCombatWidth() > CFixedPoint() || m_CombatState.WasSubUnitFit(index))
      m_Aggregate->AddStats(type);
    m_Aggregate->SetMaximumSpeed(type.GetMaximumSpeed() < speed || speed == CFixedPoint() ? type.GetMaximumSpeed()
                                                                                          : speed);
    m_Aggregate->SetRange(type.GetRange() < range || range == CFixedPoint() ? type.GetRange() : range);
  }
  if (!m_SubUnitList.empty())
  {
    // The divisor is the full number of sub-units, including support left out of the sum: with one
    // of four left out, the stats of three are divided by four.
    m_Aggregate->DivideStats(CFixedPoint(static_cast<int32_t>(m_SubUnitList.size())));
    m_CommandRange = m_SubUnitList.front()->GetDefinition().GetRadioStrength();
  }
  // The step holds values of the aggregate type made here.
  m_Ahead = SStepAhead();
}

// A plain mean in which each sub-unit weighs the same whatever its size; an empty unit gives 0, as
// with the other averages here.
CFixedPoint CUnit::GetAverageOrganisation() const
{
  return Average(m_SubUnitList, [](const CSubUnit& s) { return s.GetOrganisation(); });
}

CFixedPoint CUnit::GetAverageManpowerStrength() const
{
  return Average(m_SubUnitList, [](const CSubUnit& s) { return s.GetManpowerStrength(); });
}

CFixedPoint CUnit::GetAverageEquipmentStrength() const
{
  return Average(m_SubUnitList, [](const CSubUnit& s) { return s.GetEquipmentStrength(); });
}

CFixedPoint CUnit::GetAverageExperience() const
{
  return Average(m_SubUnitList, [](const CSubUnit& s) { return s.GetExperience(); });
}

CFixedPoint CUnit::GetAverageMorale() const
{
  return Average(m_SubUnitList, [](const CSubUnit& s) { return s.GetCurrentMorale(); });
}

// Whole units of capacity, with the fraction dropped: 2.900 gives 2.
int32_t CUnit::GetTransportCapacity() const { return m_Aggregate->GetTransportCapability().GetRaw() / 1000; }

int32_t CUnit::GetTransportWeight() const { return m_Aggregate->GetTransportWeight().GetRaw() / 1000; }

CFixedPoint CUnit::GetSoftness() const { return m_Aggregate->GetSoftness(); }

CFixedPoint CUnit::GetDefaultMorale() const { return m_Aggregate->GetDefaultMorale(); }

CFixedPoint CUnit::GetAverageStrengthRatio() const
{
  return Average(m_SubUnitList, [](const CSubUnit& s) { return s.GetStrengthRatio(); });
}

CFixedPoint CUnit::GetManpowerStrength() const
{
  return Sum(m_SubUnitList, [](const CSubUnit& s) { return s.GetManpowerStrength(); });
}

// Sums the highest manpower strengths, which CanMoveInto uses to measure losses.
// GetTotalMaxManpowerStrength sums a different sub-unit value, so the two must not be swapped.
CFixedPoint CUnit::GetMaxStrength() const
{
  return Sum(m_SubUnitList, [](const CSubUnit& s) { return s.GetHighestManpowerStrength(); });
}

CFixedPoint CUnit::SumStrengthRatios() const
{
  return Sum(m_SubUnitList, [](const CSubUnit& s) { return s.GetStrengthRatio(); });
}

CFixedPoint CUnit::GetEquipmentStrength() const
{
  return Sum(m_SubUnitList, [](const CSubUnit& s) { return s.GetEquipmentStrength(); });
}

CFixedPoint CUnit::GetTotalMaxEquipmentStrength() const
{
  return Sum(m_SubUnitList, [](const CSubUnit& s) { return s.GetMaxEquipmentStrength(); });
}

CFixedPoint CUnit::GetTotalMaxManpowerStrength() const
{
  return Sum(m_SubUnitList, [](const CSubUnit& s) { return s.GetMaxManpowerStrength(); });
}

CFixedPoint CUnit::GetHighestEquipmentStrengthSum() const
{
  return Sum(m_SubUnitList, [](const CSubUnit& s) { return s.GetHighestEquipmentStrength(); });
}

CFixedPoint CUnit::GetAverageOrganisationRatio() const { return Average(m_SubUnitList, OrganisationRatio); }

// The arguments are input as well as output: what they hold joins the sums before the division.
// Passed as 0, ratios of 0.800 and 0.600 give 0.700; passed as 0.200, they give 0.800. A unit
// without sub-units leaves both untouched.
void CUnit::GetAverageStrengthAndOrganisationRatios(CFixedPoint& strength, CFixedPoint& organisation) const
{
  if (m_SubUnitList.empty())
    return;
  int64_t strengthSum = strength.GetRaw();
  int64_t organisationSum = organisation.GetRaw();
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
  {
    strengthSum += subUnit->GetStrengthRatio().GetRaw();
    organisationSum += OrganisationRatio(*subUnit).GetRaw();
  }
  const auto count = static_cast<int64_t>(m_SubUnitList.size());
  strength = CFixedPoint::FromSaturatedRaw(strengthSum / count);
  organisation = CFixedPoint::FromSaturatedRaw(organisationSum / count);
}

// Strength and organisation both scale a sub-unit's value, with organisation taken out of 100: a
// value of 10 at half strength and organisation 40 counts 10 × 0.500 × 0.400 = 2.
CFixedPoint CUnit::GetCombatValue() const
{
  return Sum(m_SubUnitList, [](const CSubUnit& s)
  {
    const CFixedPoint value = s.GetDefinition().GetCombatValue() * s.GetStrengthRatio();
    return value * (s.GetOrganisation() / CFixedPoint(100));
  });
}

CFixedPoint CUnit::GetMaxOrganisation() const
{
  if (m_SubUnitList.empty())
    return CFixedPoint();
  // Built from the types' default organisation, then raised or lowered by the modifier: an average
  // of 50 with a modifier of 0.100 gives 55. Only an army passes itself on, so only armies add
  // their own modifiers to the country's.
  const CFixedPoint organisation =
      Average(m_SubUnitList, [](const CSubUnit& s) { return s.GetDefinition().GetDefaultOrganisation(); });
  const CFixedPoint modifier =
      GetOrganisationModifier(m_Owner.GetCountry(), IsArmy() ? this : nullptr, IsNavy(), IsAir());
  return organisation * (CFixedPoint::One() + modifier);
}

// Naval is tested before air, and neither means land. The land unit's share is added whichever
// slot was chosen, so a caller asking for ships or aircraft should pass null for it.
CFixedPoint GetOrganisationModifier(const CCountry* country, const CUnit* landUnit, bool naval, bool air)
{
  ModifierType slot = MODIFIER_LAND_ORGANISATION;
  if (naval)
    slot = MODIFIER_NAVAL_ORGANISATION;
  else if (air)
    slot = MODIFIER_AIR_ORGANISATION;
  CFixedPoint modifier = country != nullptr ? country->GetGlobalModifier().GetValueFlexible(slot) : CFixedPoint();
  if (landUnit != nullptr)
    modifier = modifier + landUnit->GetModifierSum().GetValueFlexible(MODIFIER_LAND_ORGANISATION);
  return modifier;
}

CFixedPoint CUnit::GetWeakestManpowerStrength() const
{
  CFixedPoint weakest = NO_SUB_UNIT_WEAKEST;
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    weakest = std::min(weakest, subUnit->GetManpowerStrength());
  return weakest;
}

// An empty unit answers 100 here but 0 from GetAverageOrganisation, so a test for low organisation
// treats it differently depending on the method used.
CFixedPoint CUnit::GetMinimumOrganisation() const
{
  if (m_SubUnitList.empty())
    return CFixedPoint(100);
  CFixedPoint lowest = m_SubUnitList.front()->GetOrganisation();
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    lowest = std::min(lowest, subUnit->GetOrganisation());
  return lowest;
}

// Returns a code for the unit's character, 9 if it has no sub-units. The first test that fits
// wins, so their order is part of the result: one headquarters brigade outweighs all else, and low
// average softness comes before militia, marines or speed.
int32_t CUnit::GetCompositionType() const
{
  if (m_SubUnitList.empty())
    return 9;
  const auto named = [this](ENamedSubUnit name)
  { return Any(m_SubUnitList, [name](const CSubUnit& s) { return IsOfNamed(s, name); }); };
  if (named(NAMED_HQ_BRIGADE))
    return 0;
  if (Average(m_SubUnitList, [](const CSubUnit& s) { return s.GetDefinition().GetSoftness(); }) < HALF)
    return 3;
  if (named(NAMED_POLICE_BRIGADE) || named(NAMED_MILITIA_BRIGADE))
    return 5;
  if (named(NAMED_BERGSJAEGER_BRIGADE))
    return 6;
  if (named(NAMED_MARINE_BRIGADE))
    return 7;
  if (Average(m_SubUnitList, [](const CSubUnit& s) { return s.GetDefinition().GetMaximumSpeed(); }) >= FAST)
    return 4;
  // Narrow sub-units, those with a combat width below 1, must be fewer than half for code 2: one
  // of four gives 2, two of four gives 1.
  const auto narrow = std::count_if(m_SubUnitList.begin(), m_SubUnitList.end(), [](const std::unique_ptr<CSubUnit>& s)
                                    { return s->GetDefinition().GetCombatWidth() < CFixedPoint::One(); });
  return narrow * 2 < static_cast<std::ptrdiff_t>(m_SubUnitList.size()) ? 2 : 1;
}

// Each ship is counted once, under the first class that fits, so a type flagged both capital and
// carrier counts as capital. The slots are capital, transport, submarine, carrier and the rest.
std::array<int32_t, 5> CUnit::CountShipsByClass() const
{
  std::array<int32_t, 5> counts{};
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
  {
    const CSubUnitDefinition& type = subUnit->GetDefinition();
    const size_t shipClass = type.IsCapital()     ? 0
                             : type.IsTransport() ? 1
                             : type.IsSub()       ? 2
                             : type.IsCarrier()   ? 3
                                                  : 4;
    ++counts[shipClass];
  }
  return counts;
}

// The class numbers differ from the slots of CountShipsByClass: 0 is a submarine here but a
// capital ship there. Each flag is also tested by itself, so one ship may answer to several
// classes. Unknown numbers give false.
bool CUnit::HasShipOfClass(int32_t shipClass) const
{
  return Any(m_SubUnitList, [shipClass](const CSubUnit& s)
  {
    const CSubUnitDefinition& type = s.GetDefinition();
    switch (shipClass)
    {
    case 0: return type.IsSub();
    case 1: return type.IsTransport();
    case 2: return !type.IsCarrier() && !type.IsCapital() && !type.IsTransport() && !type.IsSub();
    case 3: return type.IsCarrier();
    case 4: return type.IsCapital();
    default: return false;
    }
  });
}

bool CUnit::HasCarrier() const
{
  return Any(m_SubUnitList, [](const CSubUnit& s) { return s.GetDefinition().IsCarrier(); });
}

bool CUnit::HasSubmarine() const
{
  return Any(m_SubUnitList, [](const CSubUnit& s) { return s.GetDefinition().IsSub(); });
}

bool CUnit::CarriesNuclearWeapons() const
{
  // The wing test must come first, since the cast is valid only for a wing.
  return Any(m_SubUnitList, [](const CSubUnit& s) { return s.IsWing() && static_cast<const CWing&>(s).IsNuclear(); });
}

bool CUnit::HasMissileSubmarine() const
{
  return Any(m_SubUnitList, [](const CSubUnit& s) { return IsOfNamed(s, NAMED_BALLISTIC_MISSILE_SUBMARINE); });
}

bool CUnit::HasNuclearGuidedSubmarine() const
{
  return Any(m_SubUnitList, [](const CSubUnit& s) { return IsOfNamed(s, NAMED_NUCLEAR_GUIDED_SUBMARINE); });
}

bool CUnit::HasAwacs() const
{
  return Any(m_SubUnitList, [](const CSubUnit& s) { return IsOfNamed(s, NAMED_AWACS_AIR_PLANE); });
}

// Counts this unit and everything below it, but area, strength and the choice on headquarters
// apply to this unit only. A headquarters over three divisions gives 3 without headquarters, and 4
// with them if it passes the other tests.
int32_t CUnit::CountMatchingUnits(bool includeNonLand, bool includeHeadquarters, const COwnerArea* area,
                                  bool ignoreStrength) const
{
  const bool inArea =
      area == nullptr || !area->IsValid() || (m_Location != nullptr && m_Location->GetOwnerArea() == area);
  const bool matches = inArea && (IsArmy() || includeNonLand) && (m_Kind >= KIND_DIVISION || includeHeadquarters) &&
                       (ignoreStrength || GetAverageStrengthRatio() > HALF);
  int32_t count = matches ? 1 : 0;
  // Lower headquarters are never counted themselves, yet the call still goes on to their children.
  for (const CUnit* child : m_Children)
    count += child->CountMatchingUnits(includeNonLand, false, nullptr, true);
  return count;
}

int32_t CUnit::GetMaxIntelLevel() const
{
  int32_t level = 0;
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    level = std::max(level, subUnit->GetDefinition().GetIntelLevel());
  return level;
}

// The kind of weapon picks the sensor: surface radar, sonar or air radar. Other kinds leave the
// range at 0.
CFixedPoint CUnit::GetMaxSensorRange(int32_t weaponKind) const
{
  CFixedPoint range;
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
  {
    const CSubUnitDefinition& type = subUnit->GetDefinition();
    if (weaponKind == KEYWORD_NAVAL)
      range = std::max(range, type.GetSurfaceRadarRange());
    else if (weaponKind == KEYWORD_ASW)
      range = std::max(range, type.GetSonarRange());
    else if (weaponKind == KEYWORD_AIR)
      range = std::max(range, type.GetAirRadarRange());
  }
  return range;
}

CFixedPoint CUnit::GetMaxSubUnitStat(int32_t category) const
{
  CFixedPoint range;
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    range = std::max(range, subUnit->GetWorkingWeaponRange(category));
  return range;
}

CFixedPoint CUnit::GetMaxSurfaceDetection() const
{
  CFixedPoint detection;
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    detection = std::max(detection, subUnit->GetDefinition().GetSurfaceDetection());
  return detection;
}

bool CUnit::IsCarrierAirGroup() const
{
  const auto cag = [](const std::unique_ptr<CSubUnit>& s) { return s->GetDefinition().IsCag(); };
  // The test for an empty list is needed because all_of is true of an empty range.
  return !m_SubUnitList.empty() && std::all_of(m_SubUnitList.begin(), m_SubUnitList.end(), cag);
}

void CUnit::CountSubUnitsByType(std::vector<int32_t>& counts) const
{
  // Whatever the vector held is discarded and one slot is made for each type in the database; a
  // definition whose index lies outside is left out of the counts.
  counts.assign(static_cast<size_t>(GetSubUnitDataBase()->GetCount()), 0);
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
  {
    const int32_t index = subUnit->GetDefinition().GetIndex();
    if (index >= 0 && static_cast<size_t>(index) < counts.size())
      ++counts[static_cast<size_t>(index)];
  }
}

// Ships and aircraft stay fit while one sub-unit is. An army is judged by its averages: manpower
// of at least 0.100 and organisation of at least 1, the latter waived when it may not retreat.
bool CUnit::IsFitForCombat() const
{
  if (!IsArmy())
    return Any(m_SubUnitList, [](const CSubUnit& s) { return s.IsFitForCombat(); });
  return !m_SubUnitList.empty() && GetAverageManpowerStrength() >= CFixedPoint::FromRaw(100) &&
         (GetAverageOrganisation() >= CFixedPoint::One() || m_NoRetreat);
}

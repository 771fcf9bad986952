// The rules that bound and change a sub-unit's strengths, organisation, morale and experience, and what it gives
// to combat, reinforcement, supply and fuel. Every step truncates on its own, in the order written.
#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "technology/technologystatus.h"
#include "unit/leader.h"
#include "unit/organisationregain.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/traits.h"

#include <algorithm>

namespace
{
// 0.001, the smallest step of the type. As a floor for the maxima it keeps the ratios below from
// dividing by zero, and as a limit in IsDestroyedByPendingDamage it means that nothing is left.
constexpr CFixedPoint MIN_MAX_STRENGTH = CFixedPoint::FromRaw(1);
constexpr CFixedPoint READY_STRENGTH = CFixedPoint::FromRaw(100);
constexpr CFixedPoint MAX_EXPERIENCE = CFixedPoint(100);
constexpr CFixedPoint PRIDE_EXPERIENCE = CFixedPoint(10);
constexpr CFixedPoint HUNDREDTH = CFixedPoint::FromRaw(10);
// Shares of the maximum organisation, 0.25 and 0.75, outside which RegainedOrganisation changes
// the pace of recovery.
constexpr CFixedPoint LOW_ORGANISATION = CFixedPoint::FromRaw(250);
constexpr CFixedPoint HIGH_ORGANISATION = CFixedPoint::FromRaw(750);
constexpr CFixedPoint REGAIN_FACTOR = CFixedPoint::FromRaw(200);
constexpr CFixedPoint RAIN_FACTOR = CFixedPoint::FromRaw(-500);
// In percent; it leaves at least one roll in a hundred that hits, however good the defence.
constexpr CFixedPoint MAX_AVOID_CHANCE = CFixedPoint(99);
constexpr const char* RANDOM_SOURCE = "subunit";

// A quotient by the type's own maximum, which has no floor here: -0.001 for none.
CFixedPoint ShareOf(CFixedPoint value, CFixedPoint maximum) { return value / maximum; }

// A missing country counts as no bonus, which spares the callers a null check.
CFixedPoint StatisticOf(const CCountry* country, int32_t keyword)
{
  return country != nullptr ? country->GetTechnologyStatus().GetValue(keyword) : CFixedPoint();
}
} // namespace

// --- Strengths ---

CFixedPoint CSubUnit::GetMaxManpowerStrength() const
{
  return std::max(m_Type->GetMaxManpowerStrength(), MIN_MAX_STRENGTH);
}

CFixedPoint CSubUnit::GetMaxEquipmentStrength() const
{
  return std::max(m_Type->GetMaxEquipmentStrength(), MIN_MAX_STRENGTH);
}

// Weights men by softness and equipment by the rest: with softness 0.8, half the men and full
// equipment the ratio is 0.5 * 0.8 + 1 * 0.2 = 0.6.
CFixedPoint CRegiment::GetStrengthRatio() const
{
  const CFixedPoint equipment = GetEquipmentStrength() / GetMaxEquipmentStrength();
  const CFixedPoint manpower = GetManpowerStrength() / GetMaxManpowerStrength();
  const CFixedPoint softness = GetDefinition().GetSoftness();
  return manpower * softness + equipment * (CFixedPoint::One() - softness);
}

CFixedPoint CShip::GetStrengthRatio() const { return GetEquipmentStrength() / GetMaxEquipmentStrength(); }

CFixedPoint CWing::GetStrengthRatio() const { return GetEquipmentStrength() / GetMaxEquipmentStrength(); }

// Keeps the strength between zero and the type's maximum, so 120 with a maximum of 100 is stored
// as 100. NoteChange runs only when the bounded value differs from the old one, and the highest
// strength can rise here but never fall.
void CSubUnit::SetManpowerStrength(CFixedPoint strength)
{
  const CFixedPoint before = m_ManpowerStrength;
  m_ManpowerStrength = std::max(std::min(strength, GetMaxManpowerStrength()), CFixedPoint());
  if (m_ManpowerStrength != before)
    NoteChange(false);
  m_HighestManpowerStrength = std::max(m_HighestManpowerStrength, m_ManpowerStrength);
}

void CSubUnit::SetEquipmentStrength(CFixedPoint strength)
{
  const CFixedPoint before = m_EquipmentStrength;
  m_EquipmentStrength = std::max(std::min(strength, GetMaxEquipmentStrength()), CFixedPoint());
  if (m_EquipmentStrength != before)
    NoteChange(false);
  m_HighestEquipmentStrength = std::max(m_HighestEquipmentStrength, m_EquipmentStrength);
}

// Brings the highest marks up to the current strengths. ApplyPendingDamage needs it because it
// writes the strength fields directly instead of through the setters.
void CSubUnit::RaiseHighestStrength()
{
  m_HighestManpowerStrength = std::max(m_HighestManpowerStrength, m_ManpowerStrength);
  m_HighestEquipmentStrength = std::max(m_HighestEquipmentStrength, m_EquipmentStrength);
}

// --- Organisation and experience ---

CFixedPoint CSubUnit::SetOrganisation(CFixedPoint organisation)
{
  // Only zero bounds the value here; the maximum is not applied. The caller gets back what was
  // stored.
  m_Organisation = std::max(organisation, CFixedPoint());
  // Organisation below its maximum is the unit's hourly work.
  if (m_Unit != nullptr)
    m_Unit->WakeHourly();
  return m_Organisation;
}

// The pride's 10 is added on reading and is not part of m_Experience, so a stored 100 reads as
// 110. Passing this result back to SetExperience would store the bonus as if it had been earned.
CFixedPoint CSubUnit::GetExperience() const { return m_Pride ? m_Experience + PRIDE_EXPERIENCE : m_Experience; }

void CSubUnit::AddExperience(CFixedPoint experience)
{
  m_Experience = std::min(m_Experience + experience, MAX_EXPERIENCE);
}

void CSubUnit::SetExperience(CFixedPoint experience) { m_Experience = std::min(experience, MAX_EXPERIENCE); }

// Only the leader of an army counts: the sub-unit's own unit must be that army, or a division
// directly below it. With another level in between the bonus is zero. A skill of 4 with a chain
// factor of 0.5 gives 2.000.
CFixedPoint CSubUnit::GetLeaderOrganisationBonus() const
{
  if (m_Unit == nullptr)
    return CFixedPoint();
  const CUnit* army = nullptr;
  if (m_Unit->GetUnitKind() == CUnit::KIND_ARMY)
    army = m_Unit;
  else if (m_Unit->GetUnitKind() == CUnit::KIND_DIVISION && m_Unit->GetParent() != nullptr &&
           m_Unit->GetParent()->GetUnitKind() == CUnit::KIND_ARMY)
    army = m_Unit->GetParent();
  if (army == nullptr)
    return CFixedPoint();
  const CLeader* leader = army->GetLeader();
  // An army without a leader counts as skill 0, so its bonus is zero as well.
  const CFixedPoint skill(leader != nullptr ? leader->GetSkill() : 0);
  return skill * m_Unit->GetHQChainFactor(CUnit::KIND_ARMY);
}

CFixedPoint CSubUnit::GetMaxOrganisation() const { return CalcMaxOrganisation(GetLeaderOrganisationBonus()); }

// Takes the bonus as an argument so that a caller who already has it need not walk up to the army
// again; GetMaxOrganisation works it out afresh. In a running game a default of 30, a bonus of 2
// and a modifier of 0.1 give 32 * 1.1 = 35.2.
CFixedPoint CSubUnit::CalcMaxOrganisation(CFixedPoint bonus) const
{
  CFixedPoint organisation = m_Type->GetDefaultOrganisation();
  // The synchronised flag of a running game: before the start every machine sees the type's plain value.
  const CGameState* state = CCurrentGameState::GetExisting();
  // Leaves before both the bonus and the modifier, so they have no effect until the game is
  // active.
  if (state == nullptr || !state->GetActiveFlag())
    return organisation;
  if (m_Unit != nullptr)
    organisation = organisation + bonus;
  // The unit is handed over for regiments only; ships and wings are told apart by the two flags.
  const CFixedPoint modifier =
      GetOrganisationModifier(GetCountry(), IsRegiment() ? m_Unit : nullptr, IsShip(), IsWing());
  return organisation * (CFixedPoint::One() + modifier);
}

bool CSubUnit::IsFitForCombat() const
{
  // Ships and wings are judged by equipment, the others by men; either way 0.1 is the least that
  // can fight. Organisation must be at least 1 unless the unit may not retreat.
  const CFixedPoint strength = IsShip() || IsWing() ? m_EquipmentStrength : m_ManpowerStrength;
  if (strength < READY_STRENGTH)
    return false;
  return m_Organisation >= CFixedPoint::One() || (m_Unit != nullptr && m_Unit->IsNoRetreat());
}

// --- Combat values ---

bool CSubUnit::IsHit(CFixedPoint defence)
{
  if (m_Unit == nullptr)
    return false;
  // Drawn before the kind of unit is looked at, so every call with a unit takes two random
  // numbers. Drawing it only where it is needed would shift the sequence for whatever draws next.
  const int32_t roll = NextRandom(RandomLocation(RANDOM_SOURCE, 1999)) % 100;
  // The decimals of the defence are the percent chance of one more point: 2.350 gives 2 points and
  // a fraction of 35, so a roll below 35 makes it 3. Once 2 points are used, only such a roll
  // still leaves a point for this shot.
  const int32_t fraction = (defence.GetRaw() % 1000) / 10;
  const int32_t points = defence.GetRaw() / 1000;
  const bool noDefence = m_Unit->IsNavy() || m_Unit->IsAir() ||
                         points + (roll < fraction ? 1 : 0) - m_DefencePointsUsed < 1;
  CFixedPoint avoid;
  // Navy and air units take this branch every time and spend no defence points.
  if (noDefence)
    avoid = GetDefine(DEFINE_MILITARY_CHANCE_TO_AVOID_HIT_AT_NO_DEF);
  else
  {
    avoid = GetDefine(DEFINE_MILITARY_BASE_CHANCE_TO_AVOID_HIT);
    if (m_Unit->IsArmy())
      avoid = avoid + StatisticOf(m_Owner.GetCountry(), KEYWORD_GROUND_DEFENCE_EFFIENCY);
    ++m_DefencePointsUsed;
  }
  avoid = std::min(avoid, MAX_AVOID_CHANCE);
  // The decimals of the chance are dropped: 80.9 becomes 80, and rolls from 80 to 99 hit.
  const int32_t chance = avoid.GetRaw() / 1000;
  return NextRandom(RandomLocation(RANDOM_SOURCE, 2026)) % 100 >= chance;
}

CFixedPoint CSubUnit::GetTargetingScore() const
{
  const CCountry* country = GetCountry();
  const CLeader* leader = m_Unit != nullptr ? m_Unit->GetLeader() : nullptr;
  // No leader, or a skill below 1, counts as skill 1, so the score starts from 0.01 at least; a
  // skill of 3 gives 0.03. Regiments get nothing beyond this share.
  const CFixedPoint skill = std::max(CFixedPoint(leader != nullptr ? leader->GetSkill() : 0), CFixedPoint::One());
  CFixedPoint score = skill * HUNDREDTH;
  if (IsShip())
    score = score + StatisticOf(country, KEYWORD_TARGETING_CHOICE);
  else if (IsWing())
    score = score + StatisticOf(country, KEYWORD_FIGHTER_TARGETING) + StatisticOf(country, KEYWORD_BOMBER_TARGETING);
  return score;
}

CFixedPoint CSubUnit::GetDistance() const
{
  const CFixedPoint distance = m_Type->GetDistance();
  if (m_Unit == nullptr)
    return distance;
  const CProvince* location = m_Unit->GetLocation();
  const CFixedPoint rain = location != nullptr ? location->GetWeather().GetPrecipitation() : CFixedPoint();
  // Rain takes off up to half of the distance per 1.0 of precipitation: at 0.4 the factor is 1 -
  // 0.2 = 0.8, so a distance of 10 becomes 8. A unit without a location counts as dry.
  return distance * (CFixedPoint::One() + rain * RAIN_FACTOR);
}

// The longest range among the components of this category, knocked-out ones included, or zero when
// there are none. GetWorkingWeaponRange is the one that leaves out the knocked-out.
CFixedPoint CSubUnit::GetWeaponRange(int32_t category) const
{
  CFixedPoint range;
  for (const std::unique_ptr<CSubUnit>& component : m_SlotComponents)
    if (component->GetDefinition().GetWeaponCategory() == category)
      range = std::max(range, component->GetDefinition().GetRange());
  return range;
}

// Adds up the components where the range getters take the largest. The kind selects both which
// components count and which of their stats is read; a kind other than the three below gives zero.
CFixedPoint CSubUnit::GetModuleValue(int32_t kind) const
{
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& component : m_SlotComponents)
  {
    const CSubUnitDefinition& type = component->GetDefinition();
    if (component->IsKnockedOut() || type.GetWeaponCategory() != kind)
      continue;
    if (kind == KEYWORD_NAVAL)
      sum = sum + type.GetSurfaceRadarRange();
    else if (kind == KEYWORD_ASW)
      sum = sum + type.GetSonarRange();
    else if (kind == KEYWORD_AEW)
      sum = sum + type.GetAirDetection();
  }
  return sum;
}

CFixedPoint CSubUnit::GetWorkingWeaponRange(int32_t category) const
{
  CFixedPoint range;
  for (const std::unique_ptr<CSubUnit>& component : m_SlotComponents)
    if (!component->IsKnockedOut() && component->GetDefinition().GetWeaponCategory() == category)
      range = std::max(range, component->GetDefinition().GetRange());
  return range;
}

bool CSubUnit::HasSalvoInRange(CFixedPoint distance) const
{
  for (const std::unique_ptr<CSubUnit>& component : m_SlotComponents)
  {
    const CSubUnitDefinition& type = component->GetDefinition();
    // One component must meet all the conditions by itself. The ammunition is read from this
    // sub-unit's stores, not the component's, and a single round is enough whatever the salvo
    // size. A store number out of range reads as zero and so fails.
    if (type.GetWeaponCategory() == KEYWORD_NAVAL && type.GetRange() >= distance && type.GetDefaultSalvo() > 0 &&
        GetCurrentAmmunition(type.GetAmmoStore()) >= CFixedPoint::One())
      return true;
  }
  return false;
}

// --- Damage ---

void CSubUnit::AddOrganisationDamage(CFixedPoint damage)
{
  // Low morale raises the damage: at full morale the factor is 1, at half 1.5 and at zero 2, so
  // damage of 4 at half morale counts as 6.
  const CFixedPoint morale = m_CurrentMorale / m_Type->GetDefaultMorale();
  const CFixedPoint scaled = damage * (CFixedPoint(2) - morale);
  // A unit that will not give way loses men instead of organisation. Both sums just collect here
  // and take effect in ApplyPendingDamage.
  if (m_Unit != nullptr && (m_Unit->IsVictoryOrValhalla() || m_Unit->IsNoRetreat()))
    m_PendingManpowerDamage += scaled;
  else
    m_PendingOrganisationDamage += scaled;
}

// Tests the collected damage without applying it, so it has to be asked before ApplyPendingDamage
// sets the sums back to zero.
bool CSubUnit::IsDestroyedByPendingDamage() const
{
  if (IsRegiment())
    return m_ManpowerStrength - HUNDREDTH * m_PendingManpowerDamage < MIN_MAX_STRENGTH;
  return m_EquipmentStrength - m_PendingEquipmentDamage < MIN_MAX_STRENGTH;
}

CFixedPoint CSubUnit::ApplyPendingDamage()
{
  // The damage is first cut to what is left, so that the morale loss and the returned men count
  // real losses only: 50 pending against a strength of 30 becomes 30.
  m_PendingManpowerDamage = std::min(m_PendingManpowerDamage, m_ManpowerStrength);
  m_PendingEquipmentDamage = std::min(m_PendingEquipmentDamage, m_EquipmentStrength);
  const CFixedPoint equipmentBefore = m_EquipmentStrength;
  m_EquipmentStrength =
      std::max(std::min(m_EquipmentStrength - m_PendingEquipmentDamage, GetMaxEquipmentStrength()), CFixedPoint());
  // Runs before the men are taken off, so their highest mark still takes in the strength from
  // before the damage.
  RaiseHighestStrength();
  const CFixedPoint before = m_ManpowerStrength;
  m_ManpowerStrength =
      std::max(std::min(m_ManpowerStrength - m_PendingManpowerDamage, GetMaxManpowerStrength()), CFixedPoint());
  if (m_ManpowerStrength != before || m_EquipmentStrength != equipmentBefore)
    NoteChange(false);
  RaiseHighestStrength();
  // Morale falls by the share of the maximum men lost, times the define: 10 of 100 with a scale of
  // 0.5 costs 0.05. The result stays between zero and the type's default.
  const CFixedPoint loss =
      (m_PendingManpowerDamage / GetMaxManpowerStrength()) * GetDefine(DEFINE_MILITARY_MORALE_SCALE1);
  m_CurrentMorale = std::min(std::max(m_CurrentMorale - loss, CFixedPoint()), m_Type->GetDefaultMorale());
  m_PendingOrganisationDamage = std::min(m_PendingOrganisationDamage, m_Organisation);
  m_Organisation = m_Organisation - m_PendingOrganisationDamage;
  // Must be worked out before the pending sums are cleared below, since it is built from one of
  // them.
  const CFixedPoint men = m_PendingManpowerDamage * GetMenPerStrength();
  m_PendingManpowerDamage = CFixedPoint();
  m_PendingEquipmentDamage = CFixedPoint();
  m_PendingOrganisationDamage = CFixedPoint();
  return men;
}

// Works out the new organisation without storing it, so it can also be asked for as a forecast;
// RegainOrganisation does the storing.
CFixedPoint RegainedOrganisation(const CSubUnit& subUnit, CFixedPoint amount, CFixedPoint bonus)
{
  const CFixedPoint maximum = subUnit.CalcMaxOrganisation(bonus);
  const CFixedPoint organisation = subUnit.GetOrganisation();
  const CFixedPoint ratio = organisation / maximum;
  // Read at each use: a bonus kept for the process would outlive the defines of the game that read it.
  const CFixedPoint lowBonus = GetDefine(DEFINE_MILITARY_LOW_ORG_REGAIN_BONUS);
  // Exactly 0.25 and 0.75 belong to the middle, where the amount stays as it is. With a bonus of
  // 0.5, an amount of 1 becomes 1.5 below the band and 0.5 above it.
  if (ratio < LOW_ORGANISATION)
    amount = amount * (CFixedPoint::One() + lowBonus);
  else if (ratio > HIGH_ORGANISATION)
    amount = amount * (CFixedPoint::One() - lowBonus);
  // The mean of current and default morale scales the amount: 0.4 and 0.6 give 0.5, and after the
  // factor of 0.2 an amount of 1 gains 0.1.
  CFixedPoint gain = amount * ((subUnit.GetCurrentMorale() + subUnit.GetDefinition().GetDefaultMorale()) / CFixedPoint(2));
  gain = gain * REGAIN_FACTOR;
  const CUnit* unit = subUnit.GetUnit();
  // Redeployment can use up the gain but not turn it into a loss.
  if (subUnit.IsRegiment() && unit != nullptr && unit->IsOnStrategicRedeployment())
    gain = std::max(gain - GetDefine(DEFINE_MILITARY_STRAT_REDEP_ORG_LOSS), CFixedPoint());
  // Organisation already above the maximum, for example after the bonus shrank, is brought down to
  // it here.
  return std::max(std::min(organisation + gain, maximum), CFixedPoint());
}

void CSubUnit::RegainOrganisation(CFixedPoint amount, CFixedPoint bonus)
{
  m_Organisation = RegainedOrganisation(*this, amount, bonus);
}

// --- Reinforcement ---

bool CSubUnit::NeedsReinforcement() const
{
  const CFixedPoint maxManpower = GetMaxManpowerStrength();
  const CFixedPoint maxEquipment = GetMaxEquipmentStrength();
  // Being short of either men or equipment is enough to go on.
  if (m_ManpowerStrength >= maxManpower && m_EquipmentStrength >= maxEquipment)
    return false;
  if (maxManpower <= CFixedPoint() || maxEquipment <= CFixedPoint() || m_Unit == nullptr)
    return false;
  // Combat and transport hold back armies only, while a retreat stops every kind of unit.
  if (m_Unit->IsArmy() && m_Unit->IsInCombat())
    return false;
  if (m_Unit->IsRetreating())
    return false;
  if (m_Unit->IsArmy() && m_Unit->IsTransported())
    return false;
  if (IsShip())
  {
    // A ship is repaired in port.
    const CProvince* location = m_Unit->GetLocation();
    return location != nullptr && location->GetTemplate() != nullptr && location->GetTemplate()->IsLand();
  }
  return true;
}

// Multiplies the cost of the missing equipment by the factors that limit the repair: supplies,
// available manpower and the base. It is zero without a unit or country, when the unit cannot
// reinforce or when NeedsReinforcement says no.
CFixedPoint CSubUnit::GetReinforcementCost() const
{
  if (m_Unit == nullptr)
    return CFixedPoint();
  const CCountry* country = GetCountry();
  if (!m_Unit->CanReinforce() || country == nullptr)
    return CFixedPoint();
  // A repair modifier of 0.2 leaves 0.8 of the build time.
  const CFixedPoint repair = CFixedPoint::One() - country->GetGlobalModifier().GetValueFlexible(MODIFIER_UNIT_REPAIR);
  CFixedPoint baseFactor = CFixedPoint::One();
  const CUnitBase* base = m_Unit->GetBase();
  if (!m_Unit->IsArmy() && base != nullptr)
  {
    int64_t count = 0;
    for (const CUnit* based : base->GetUnits())
      count += static_cast<int64_t>(based->GetSubUnits().size());
    int64_t capacity = 1000;
    const CProvince* province = base->GetProvince();
    if (m_Unit->IsNavy())
      capacity = province != nullptr ? province->GetSupplyThroughput().GetRaw() : 0;
    else if (m_Unit->IsAir())
      capacity = province != nullptr ? province->GetAirBaseLevel().GetRaw() : 0;
    // Sub-units based here over capacity, in thousandths: 3 on a capacity of 6.000 give 3000000 /
    // 6000 = 500, or 0.5. A capacity of zero gives -0.001, which the bounds below turn into zero,
    // and the cost with it.
    baseFactor =
        capacity == 0 ? CFixedPoint::FromRaw(-1) : CFixedPoint::FromSaturatedRaw(count * 1000 * 1000 / capacity);
    baseFactor = std::max(std::min(baseFactor, CFixedPoint::One()), CFixedPoint());
  }
  if (!NeedsReinforcement())
    return CFixedPoint();
  const CSubUnitDefinition& type = *m_Type;
  const CFixedPoint money = std::max(type.GetUnitMoneyCost(), CFixedPoint::One());
  const CFixedPoint time = std::max(type.GetBuildTime() * repair, CFixedPoint::One());
  const CFixedPoint manpower = std::max(type.GetBuildCostManpower(), CFixedPoint());
  const CFixedPoint maximum = GetMaxEquipmentStrength();
  // Only missing equipment is priced, so a sub-unit that lacks nothing but men costs zero.
  const CFixedPoint missing = (maximum - m_EquipmentStrength) / maximum;
  const CFixedPoint perDay = manpower / time;
  // The share of a day's manpower that the country can pay, at most one: 20 men over 10 days need
  // 2 a day, so a country with 1 left gives 0.5.
  CFixedPoint available = country->GetManpower() / perDay;
  if (available >= CFixedPoint::One())
    available = CFixedPoint::One();
  CFixedPoint x = m_Unit->GetSupplies() * available;
  x = x * baseFactor;
  // A hundredth of the maximum, so 100 gives 1.000; the product is taken in 64 bits because raw
  // times 1000 can exceed 32.
  const CFixedPoint y = CFixedPoint::FromSaturatedRaw(int64_t{maximum.GetRaw()} * 1000 / 100000);
  x = y * x;
  const CFixedPoint z = missing * money;
  // With 0.25 missing, a money cost of 10 and x at 0.5 this is 2.5 * 0.5 = 1.25. Regrouping the
  // factors can change the last digit, as each product is cut to thousandths.
  return z * x;
}

// --- Supply and fuel ---

namespace
{
CFixedPoint UseFactor(const CSubUnit& subUnit, bool ignoreLeader)
{
  CFixedPoint leader = CFixedPoint::One();
  if (!ignoreLeader && subUnit.GetUnit() != nullptr)
    leader = std::max(CFixedPoint::One() + subUnit.GetUnit()->GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION),
                      CFixedPoint());
  return leader + HUNDREDTH * subUnit.GetTechnologyLevelSum();
}
} // namespace

CFixedPoint CSubUnit::GetSupplyConsumption(bool ignoreLeader) const
{
  CFixedPoint use = UseFactor(*this, ignoreLeader) * m_Type->GetSupplyConsumption();
  // Other sub-units eat in proportion to their men, while a ship draws its full supply whatever
  // its strength.
  if (!IsShip())
    use = ShareOf(m_ManpowerStrength, m_Type->GetMaxManpowerStrength()) * use;
  if (IsRegiment() && m_Unit != nullptr && m_Unit->IsOnStrategicRedeployment())
    use = use * GetDefine(DEFINE_MILITARY_STRAT_REDEP_SUPPLY_MOD);
  return use;
}

CFixedPoint CSubUnit::GetFuelConsumption(bool ignoreLeader) const
{
  // A regiment being redeployed burns no fuel, whereas its supply use is only scaled by a define.
  if (IsRegiment() && m_Unit != nullptr && m_Unit->IsOnStrategicRedeployment())
    return CFixedPoint();
  CFixedPoint use = UseFactor(*this, ignoreLeader) * m_Type->GetFuelConsumption();
  if (!IsShip())
    use = use * ShareOf(m_EquipmentStrength, m_Type->GetMaxEquipmentStrength());
  return use;
}

// --- Ammunition and levels ---

CFixedPoint CSubUnit::GetCurrentAmmunition(int32_t store) const
{
  return store >= 0 && store < AMMUNITION_STORES ? m_CurrentAmmunition[static_cast<size_t>(store)] : CFixedPoint();
}

CFixedPoint CSubUnit::GetAmmunitionCapacity(int32_t store) const
{
  return store >= 0 && store < AMMUNITION_STORES ? m_AmmunitionCapacity[static_cast<size_t>(store)] : CFixedPoint();
}

void CSubUnit::SetCurrentAmmunition(int32_t store, CFixedPoint amount)
{
  if (store >= 0 && store < AMMUNITION_STORES)
    m_CurrentAmmunition[static_cast<size_t>(store)] = amount;
}

void CSubUnit::SetAmmunitionCapacity(int32_t store, CFixedPoint amount)
{
  if (store >= 0 && store < AMMUNITION_STORES)
    m_AmmunitionCapacity[static_cast<size_t>(store)] = amount;
}

// Takes the amount off with no lower bound; keeping the store at zero or above is up to the
// caller.
void CSubUnit::UseAmmunition(int32_t store, CFixedPoint amount)
{
  if (store >= 0 && store < AMMUNITION_STORES)
    m_CurrentAmmunition[static_cast<size_t>(store)] = m_CurrentAmmunition[static_cast<size_t>(store)] - amount;
}

// The sum is a stored copy and does not follow m_Technologies by itself, so this has to run after
// levels change. UseFactor adds 0.01 to supply and fuel use for each level in it.
void CSubUnit::SumTechnologyLevels()
{
  int32_t sum = 0;
  for (const STechnologyEntry& entry : m_Technologies)
    sum += entry.level;
  if (sum != m_TechnologyLevelSum)
    NoteChange(false);
  m_TechnologyLevelSum = sum;
}

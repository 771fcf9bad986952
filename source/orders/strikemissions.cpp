/*
 * Chooses the targets of air missions and decides when they strike. Start and Update run either
 * the attack or the bombing sortie step around the common air order code, depending on what the
 * mission attacks. The missions differ mainly in which area provinces they accept and how
 * PickTarget scores them: bombings of places share PickBestPlace, while attacks on units run their
 * own loops over enemy armies, fleets or convoys. Several of those weigh the best score against
 * GetFollower, which goes round the area in order, and against the group's sortie delay. Scores
 * are integers that only rank provinces within one mission's search.
 */
#include "orders/strikemissions.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/convoy.h"
#include "economy/goodspool.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <climits>

namespace
{
CFixedPoint ModifierOf(const CProvince& province, int32_t slot)
{
  return province.GetProvinceModifier().GetValueFlexible(static_cast<ModifierType>(slot));
}

bool IsRebels(const CCountryTag& tag) { return tag == CCountryTag::Find("REB"); }

// Some area province has a base of the kind above level 0 under a controller other than the group's, at war
// with it (either of them the rebels counts).
bool HasEnemyBase(const CUnit& unit, const std::vector<CProvince*>& area, bool naval)
{
  const CCountry* own = unit.GetOwner().GetCountry();
  for (const CProvince* province : area)
  {
    if (province == nullptr || (naval ? province->GetNavalBaseLevel() : province->GetAirBaseLevel()) <= CFixedPoint())
      continue;
    const CCountryTag& controller = province->GetController();
    // The unit's own bases are passed over before the rebels test, otherwise a rebel unit would
    // find an enemy in its own base.
    if (controller == unit.GetOwner())
      continue;
    if (IsRebels(controller) || IsRebels(unit.GetOwner()) || (own != nullptr && own->IsEnemy(controller)))
      return true;
  }
  return false;
}

// A battle or bombing of the unit's has someone on the other side.
bool IsEngaged(const CUnit& unit)
{
  const auto engagedIn = [&unit](const CCombat* battle)
  {
    if (battle == nullptr || battle->GetAttacker() == nullptr || battle->GetDefender() == nullptr)
      return false;
    // The unit's side is read from the attacker's list; a unit not found there is taken as a
    // defender, and the opposite side must then hold at least one unit.
    const bool attacking = battle->GetAttacker()->GetUnits().Contains(const_cast<CUnit*>(&unit));
    return !(attacking ? battle->GetDefender() : battle->GetAttacker())->GetUnits().IsEmpty();
  };
  for (const CCombat* battle : unit.GetCombats())
    if (engagedIn(battle))
      return true;
  // The bombing is kept apart from the list of combats and may be null, which the lambda answers
  // with false.
  return engagedIn(unit.GetBombing());
}

// A plain function, so that its address can be passed to ArmyValue as the test for active units.
bool IsMovingUnit(const CUnit& unit) { return unit.IsMoving(); }

int32_t CountSubUnits(const CUnit& unit) { return static_cast<int32_t>(unit.GetSubUnits().size()); }
} // namespace

// --- The strike missions' common parts ---

const CCountry* CStrikeMission::GetCountry() const
{
  return GetUnit() != nullptr ? GetUnit()->GetOwner().GetCountry() : nullptr;
}

bool CStrikeMission::IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

bool CStrikeMission::IsAtWar(const CProvince* province) const
{
  if (province == nullptr || GetUnit() == nullptr)
    return false;
  // Tag index 0 is treated as having no controller, so such a province is at war with nobody.
  const CCountry* controller = province->GetController().GetIndex() != 0 ? province->GetController().GetCountry() : nullptr;
  return controller != nullptr && controller->IsEnemy(GetUnit()->GetOwner());
}

int64_t CStrikeMission::ByAntiAir(CFixedPoint value, const CProvince& province)
{
  // Widened to 64 bits before multiplying, as the raw value is scaled up twice. A raw value of
  // 2000 gives 2000000; against a raw anti-air of 4000 it becomes 2000000 * 1000 / 4000 = 500000.
  // Without anti-air the scaled value stands as it is, which also avoids dividing by zero.
  const int64_t scaled = static_cast<int64_t>(value.GetRaw()) * 1000;
  const int32_t antiAir = ModifierOf(province, MODIFIER_LOCAL_ANTI_AIR).GetRaw();
  return antiAir != 0 ? scaled * 1000 / antiAir : scaled;
}

// The score is a plain function pointer, so the lambdas passed in can't capture anything and get
// the mission as an argument instead.
CProvince* CStrikeMission::PickBestPlace(int64_t (*score)(const CStrikeMission&, const CProvince&)) const
{
  CProvince* best = nullptr;
  int64_t bestScore = 0;
  for (CProvince* province : GetAreaProvinces())
  {
    if (!IsValidAreaProvince(province))
      continue;
    const int64_t value = score(*this, *province);
    // The first valid province is taken whatever its score, so null comes back only when the area
    // has no valid province. Equal scores keep the earlier one.
    if (best == nullptr || value > bestScore)
    {
      best = province;
      bestScore = value;
    }
  }
  return best;
}

// The next area province after the current target, wrapping at the end: in A, B, C the follower of
// C is A. In an area of one province that is the target itself, and a target outside the area is
// returned unchanged, so callers compare the result with the current target to see whether there
// is another place to go.
CProvince* CStrikeMission::GetFollower() const
{
  const CList<CProvince*>& area = GetAreaProvinces();
  if (area.IsEmpty())
    return nullptr;
  CProvince* current = GetCurrentTarget();
  if (current == nullptr)
    return area.GetHeadData();
  for (auto at = area.begin(); at != area.end(); ++at)
    if (*at == current)
    {
      ++at;
      return at != area.end() ? *at : area.GetHeadData();
    }
  return current;
}

bool CStrikeMission::HasSortieDelay() const { return GetUnit() != nullptr && GetUnit()->GetAttackDelay() > CFixedPoint(); }

bool CStrikeMission::IsHidden(const CProvince& province) const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Without fog of war, or without a unit to look for, nothing is hidden; otherwise an intel level
  // of 0 or 1 hides the province.
  return state != nullptr && state->IsFogOfWar() && GetUnit() != nullptr &&
         province.GetIntelLevel(GetUnit()->GetOwner()) < 2;
}

void CStrikeMission::Start()
{
  // The common start runs first, then the first sortie step is taken at once instead of waiting
  // for the next update.
  CAirOrder::Start();
  if (AttacksUnits())
    StepAttackSortie();
  else
    StepBombingSortie();
}

bool CStrikeMission::Update()
{
  // A group that has lost its base ends the mission here, before any sortie step is taken.
  CUnit* unit = GetUnit();
  if (unit == nullptr || unit->GetBase() == nullptr)
    return false;
  if (AttacksUnits())
    StepAttackSortie();
  else
    StepBombingSortie();
  return CAirOrder::Update();
}

CString CStrikeMission::GetStatusText() const
{
  const CUnit* unit = GetUnit();
  LocalisedText text = GetText(TEXT_TAG, GetStatusKey());
  CString state;
  // Away means located outside the base's province. A group at home counts as attacking only when
  // it is ready for action.
  const bool away = unit != nullptr && unit->GetBase() != nullptr && unit->GetBase()->GetProvince() != unit->GetLocation();
  // The way home is tested first, since a returning group may still be away and have a target. An
  // away group without a target falls through to the waiting text, and a mission without an
  // attacking key leaves the state empty.
  if (IsReturningToBase())
    state = GetText(TEXT_TAG, "STRAT_BOMB_RETURNING").ToString(GetDisplayGrammar());
  else if ((away || IsReadyForAction()) && GetCurrentTarget() != nullptr)
  {
    if (const char* key = GetAttackingKey())
    {
      LocalisedText attacking = GetText(TEXT_TAG, key);
      attacking.SetArgument(CString("PROV"), GetCurrentTarget()->GetName());
      state = attacking.ToString(GetDisplayGrammar());
    }
  }
  else
    state = GetText(TEXT_TAG, "STRAT_BOMB_WAITING").ToString(GetDisplayGrammar());
  text.SetArgument(CString(GetStatusArgument()), state);
  return text.ToString(GetDisplayGrammar());
}

CString CStrikeMission::GetDescription() const
{
  return GetText(TEXT_TAG, GetDescriptionKey()).ToString(GetDisplayGrammar());
}

// --- Bombings of places ---

bool CPlaceStrikeMission::IsTargetBuilding(const CBuilding* building) const
{
  const CModifierDefinition* modifier = building != nullptr ? building->GetModifierDefinition() : nullptr;
  // Anti-air buildings count as targets of each bombing mission besides the building kind the
  // mission names.
  return modifier != nullptr &&
         (modifier->GetIndex() == GetBuildingModifier() || modifier->GetIndex() == MODIFIER_LOCAL_ANTI_AIR);
}

bool CPlaceStrikeMission::IsValid() const
{
  const CUnit* unit = GetUnit();
  // The ordered province must be enemy land, which is stricter than the area test below, where
  // provinces that are not land pass too.
  return unit != nullptr && IsLand(GetProvince()) && IsAtWar(GetProvince()) &&
         unit->GetAggregateType().GetStrategicAttack() > CFixedPoint();
}

bool CPlaceStrikeMission::IsValidAreaProvince(const CProvince* province) const
{
  return province != nullptr && (IsAtWar(province) || !IsLand(province));
}

int32_t CStrategicBombOrder::GetType() const { return KEYWORD_STRATEGIC_BOMB; }
int32_t CStrategicBombOrder::GetBuildingModifier() const { return MODIFIER_IC; }

CProvince* CStrategicBombOrder::PickTarget()
{
  return PickBestPlace([](const CStrikeMission&, const CProvince& province)
  {
    CFixedPoint value = ModifierOf(province, MODIFIER_IC);
    // The loop includes both ends, so it relies on the goods between crude oil and rare materials
    // being numbered without gaps. Their current production is added to the industry modifier
    // before anti-air is weighed in.
    for (int32_t goods = GOODS_CRUDE_OIL; goods <= GOODS_RARE_MATERIALS; ++goods)
      value = value + const_cast<CProvince&>(province).GetCurrentProducing().Get(goods);
    return ByAntiAir(value, province);
  });
}

int32_t CBombLogisiticsOrder::GetType() const { return KEYWORD_LOGISTICAL_STRIKE; }
int32_t CBombLogisiticsOrder::GetBuildingModifier() const { return MODIFIER_INFRASTRUCTURE; }

bool CBombLogisiticsOrder::IsValidAreaProvince(const CProvince* province) const
{
  // The common test comes first because it also rules out null, and the province is dereferenced
  // right after it.
  if (!CPlaceStrikeMission::IsValidAreaProvince(province))
    return false;
  const CGoodsPool& pool = province->GetPool();
  const CProvinceBuilding* infrastructure = province->GetInfrastructureBuilding();
  // Fuel alone makes a province valid, but PickTarget scores only supplies and infrastructure, so
  // a place with nothing but fuel ranks at zero.
  return pool.Get(GOODS_SUPPLIES) > CFixedPoint() || pool.Get(GOODS_FUEL) > CFixedPoint() ||
         (infrastructure != nullptr && infrastructure->IsBuilt());
}

CProvince* CBombLogisiticsOrder::PickTarget()
{
  return PickBestPlace([](const CStrikeMission&, const CProvince& province)
  {
    return ByAntiAir(province.GetPool().Get(GOODS_SUPPLIES) + ModifierOf(province, MODIFIER_INFRASTRUCTURE), province);
  });
}

int32_t CBombRunwayOrder::GetType() const { return KEYWORD_RUNWAY_CRATERING; }
int32_t CBombRunwayOrder::GetBuildingModifier() const { return MODIFIER_AIR_CAPACITY; }

bool CBombRunwayOrder::IsValidAreaProvince(const CProvince* province) const
{
  return CPlaceStrikeMission::IsValidAreaProvince(province) && province->GetAirBaseLevel() > CFixedPoint();
}

bool CBombRunwayOrder::IsValidForArea(std::vector<CProvince*> area) const
{
  const CUnit* unit = GetUnit();
  // The enemy air base may lie anywhere in the area, not just in the ordered province.
  return unit != nullptr && unit->GetAggregateType().GetStrategicAttack() > CFixedPoint() && HasEnemyBase(*unit, area, false);
}

CProvince* CBombRunwayOrder::PickTarget()
{
  return PickBestPlace([](const CStrikeMission&, const CProvince& province)
  {
    // Counts the units based at the air base, not their subunits. Where no valid province has any,
    // PickBestPlace still returns the first valid one.
    const int32_t based = const_cast<CProvince&>(province).GetAirBase().GetUnits().GetSize();
    return ByAntiAir(CFixedPoint(based * 1000), province);
  });
}

int32_t CBombInstallationOrder::GetType() const { return KEYWORD_INSTALLATION_STRIKE; }
int32_t CBombInstallationOrder::GetBuildingModifier() const { return MODIFIER_RADAR_LEVEL; }

CProvince* CBombInstallationOrder::PickTarget()
{
  return PickBestPlace([](const CStrikeMission&, const CProvince& province)
  { return ByAntiAir(ModifierOf(province, MODIFIER_RADAR_LEVEL), province); });
}

int32_t CPortStrikeOrder::GetType() const { return KEYWORD_PORT_STRIKE; }
int32_t CPortStrikeOrder::GetBuildingModifier() const { return MODIFIER_NAVAL_CAPACITY; }
// Neither a war with the controller nor strategic attack is asked for here; the enemy port is
// looked for over the whole area in IsValidForArea.
bool CPortStrikeOrder::IsValid() const { return GetUnit() != nullptr && IsLand(GetProvince()); }
bool CPortStrikeOrder::IsValidAreaProvince(const CProvince* province) const { return IsAtWar(province); }

bool CPortStrikeOrder::IsValidForArea(std::vector<CProvince*> area) const
{
  return GetUnit() != nullptr && HasEnemyBase(*GetUnit(), area, true);
}

CProvince* CPortStrikeOrder::PickTarget()
{
  return PickBestPlace([](const CStrikeMission& mission, const CProvince& province) -> int64_t
  {
    if (!static_cast<const CPortStrikeOrder&>(mission).IsAtWar(&province))
      return 0;
    int64_t ships = 0;
    for (const CUnit* unit : province.GetUnits())
      if (unit->IsNavy())
        ships += CountSubUnits(*unit);
    // Each naval subunit weighs 1000, whoever owns it, and the port's raw capacity is added: 4
    // subunits and a raw capacity of 5000 give 9000. Anti-air plays no part in this score.
    return 1000 * ships + ModifierOf(province, MODIFIER_NAVAL_CAPACITY).GetRaw();
  });
}

// --- Attacks on units ---

int64_t CUnitStrikeMission::ArmyValue(const CProvince& province, bool (*active)(const CUnit&)) const
{
  // Without a country of its own the group has no enemies here, and the value stays 0.
  const CCountry* own = GetCountry();
  int64_t value = 0;
  for (const CUnit* unit : province.GetUnits())
  {
    if (!unit->IsArmy() || own == nullptr || !own->IsEnemy(unit->GetOwner()))
      continue;
    value += 100 * static_cast<int64_t>(unit->SumStrengthRatios().GetRaw());
    if (!active(*unit))
      value /= 100;
  }
  return value;
}

int32_t CAirInterdictionOrder::GetType() const { return KEYWORD_INTERDICTION; }

bool CAirInterdictionOrder::IsValid() const { return GetUnit() != nullptr && IsLand(GetProvince()) && IsAtWar(GetProvince()); }

bool CAirInterdictionOrder::IsValidAreaProvince(const CProvince* province) const
{
  return province != nullptr && (IsAtWar(province) || !IsLand(province));
}

bool CAirInterdictionOrder::IsMissionTarget(const CProvince* province) const
{
  if (province == nullptr || IsHidden(*province) || province->GetUnits().IsEmpty())
    return false;
  // The current target remains accepted after its armies have stopped moving, as long as it is
  // visible and holds some unit. Other provinces need an enemy army on the move.
  if (province == GetCurrentTarget())
    return true;
  const CCountry* own = GetCountry();
  for (const CUnit* unit : province->GetUnits())
    if (unit->IsArmy() && own != nullptr && own->IsEnemy(unit->GetOwner()) && unit->IsMoving())
      return true;
  return false;
}

CProvince* CAirInterdictionOrder::PickTarget()
{
  CProvince* pick = nullptr;
  int64_t best = 0;
  for (CProvince* province : GetAreaProvinces())
  {
    if (!IsValidAreaProvince(province))
      continue;
    int64_t score = ArmyValue(*province, &IsMovingUnit);
    // The search starts from a best of 0, so -10000 keeps the current target out of the pick.
    // Being hidden is applied last and overrides every other score.
    if (province == GetCurrentTarget())
      score = -10000;
    if (IsHidden(*province))
      score = -20000;
    if (score > -1000 || score > best)
    {
      pick = province;
      best = score;
    }
  }
  CProvince* follower = GetFollower();
  return follower != GetCurrentTarget() && HasSortieDelay() ? follower : pick;
}

int32_t CGroundAttackOrder::GetType() const { return KEYWORD_GROUND_ATTACK; }

bool CGroundAttackOrder::IsValid() const { return GetUnit() != nullptr && IsLand(GetProvince()) && IsAtWar(GetProvince()); }

bool CGroundAttackOrder::IsValidAreaProvince(const CProvince* province) const { return IsLand(province); }

bool CGroundAttackOrder::IsMissionTarget(const CProvince* province) const
{
  if (province == nullptr)
    return false;
  // Tested before the emptiness and the fog, so the current target is kept even when it is empty
  // or hidden, unlike in interdiction.
  if (province == GetCurrentTarget())
    return true;
  if (province->GetUnits().IsEmpty() || IsHidden(*province))
    return false;
  const CCountry* own = GetCountry();
  for (const CUnit* unit : province->GetUnits())
    if (unit->IsArmy() && own != nullptr && own->IsEnemy(unit->GetOwner()) && IsEngaged(*unit))
      return true;
  return false;
}

CProvince* CGroundAttackOrder::PickTarget()
{
  const CUnit* group = GetUnit();
  if (group == nullptr)
    return nullptr;
  // Strength is counted as 1000 a subunit, the same unit as the planes added from other groups
  // below.
  const int64_t own = 1000 * static_cast<int64_t>(CountSubUnits(*group));
  CProvince* pick = nullptr;
  int64_t best = 0;
  for (CProvince* province : GetAreaProvinces())
  {
    if (!IsValidAreaProvince(province))
      continue;
    int64_t planes = own;
    // Only air units of the same owner already fighting there count, so that groups spread out
    // over the targets.
    for (const CUnit* unit : province->GetUnits())
      if (unit != group && unit->IsAir() && unit->GetOwner() == group->GetOwner() && unit->IsInCombat())
        planes += 1000 * static_cast<int64_t>(CountSubUnits(*unit));
    int64_t score = 0;
    const int64_t army = ArmyValue(*province, &IsEngaged);
    // More than ten subunits in all rule the province out, but only if other groups supply some of
    // them; a lone group of twelve is still let in. Otherwise the army value is shared among the
    // planes: 800000 against 4 subunits gives 800000 * 1000 / 400000 = 2000, and against 8 it
    // gives 1000. A group without subunits keeps score 0, which avoids dividing by zero.
    if (planes > 10000 && planes > own)
      score = -10000;
    else if (planes > 0)
      score = army * 1000 / (planes * 100);
    if (province == GetCurrentTarget())
      score = -10000;
    if (IsHidden(*province))
      score = -20000;
    // As best starts at 0, a province without a positive score is never picked, and the pick can
    // stay null.
    if (score > best && score >= -999)
    {
      pick = province;
      best = score;
    }
  }
  // No target is given while the group still has an attack delay, whatever the search found.
  if (HasSortieDelay())
    return nullptr;
  CProvince* follower = GetFollower();
  // The follower normally wins. The scored pick is used only when the follower is the current
  // target again, as with a target outside the area; if there is no pick either, the current
  // target is kept.
  return follower == GetCurrentTarget() && pick != nullptr ? pick : follower;
}

int32_t CNavalStrikeOrder::GetType() const { return KEYWORD_NAVAL_STRIKE; }

bool CNavalStrikeOrder::IsValid() const
{
  return GetUnit() != nullptr && GetProvince() != nullptr && GetProvince()->GetTemplate() != nullptr && !IsLand(GetProvince());
}

bool CNavalStrikeOrder::IsValidAreaProvince(const CProvince* province) const
{
  // Lakes are left out of the area, though IsValid does not test the ordered province for them.
  return province != nullptr && province->GetTemplate() != nullptr && !IsLand(province) && !province->GetTemplate()->IsLake();
}

CProvince* CNavalStrikeOrder::PickTarget()
{
  const CCountry* own = GetCountry();
  CProvince* pick = nullptr;
  int64_t best = 0;
  for (CProvince* province : GetAreaProvinces())
  {
    if (!IsValidAreaProvince(province))
      continue;
    int64_t score = 0;
    for (const CUnit* unit : province->GetUnits())
      if (unit->IsNavy() && own != nullptr && own->IsEnemy(unit->GetOwner()))
        score += 1000 * static_cast<int64_t>(CountSubUnits(*unit));
    // Neither the current target nor the province the group is in can be picked, since -10000
    // never beats a best that starts at 0. For the others each enemy naval subunit adds 1000, so 3
    // of them give 3000.
    if (province == GetCurrentTarget() || (GetUnit() != nullptr && province == GetUnit()->GetLocation()))
      score = -10000;
    if (IsHidden(*province))
      score = -20000;
    if (score > -1000 || score > best)
    {
      pick = province;
      best = score;
    }
  }
  CProvince* follower = GetFollower();
  return follower != GetCurrentTarget() && !HasSortieDelay() ? follower : pick;
}

int32_t CAirConvoyRaid::GetType() const { return KEYWORD_AIR_CONVOY_RAID; }

bool CAirConvoyRaid::IsValid() const
{
  return GetUnit() != nullptr && GetProvince() != nullptr && GetProvince()->GetTemplate() != nullptr && !IsLand(GetProvince());
}

CProvince* CAirConvoyRaid::PickTarget()
{
  const CUnit* group = GetUnit();
  const CCountry* own = GetCountry();
  CProvince* pick = nullptr;
  // The lowest possible start lets the first usable province win even without convoys. Null is
  // returned only when no area province is left after the validity and location tests.
  int64_t best = INT64_MIN;
  for (CProvince* province : GetAreaProvinces())
  {
    if (!IsValidAreaProvince(province) || group == nullptr || province == group->GetLocation())
      continue;
    // Every candidate begins at 1000 and gains 1000 for each enemy transport, so a zone with 5 of
    // them scores 6000. Equal zones keep the earlier one.
    int64_t score = 1000;
    for (const CConvoy* convoy : province->GetConvoys())
    {
      const CCountryTag& owner = convoy->GetOwner();
      // The owner test comes first so that a rebel group does not count its own convoys as prey.
      if (owner != group->GetOwner() &&
          (IsRebels(owner) || IsRebels(group->GetOwner()) || (own != nullptr && own->IsEnemy(owner))))
        score += 1000 * static_cast<int64_t>(convoy->GetTransports());
    }
    if (score > best)
    {
      pick = province;
      best = score;
    }
  }
  return pick;
}

bool CAirConvoyRaid::Update()
{
  CUnit* unit = GetUnit();
  // Cleared at each update, so the flag holds only for the update in which the raid falls.
  m_Raided = false;
  if (unit == nullptr || unit->GetBase() == nullptr)
    return false;
  // Counts down away from the target too and may go below zero, so a group arriving after a long
  // flight raids at its first update there.
  --m_RaidCountdown;
  if (GetCurrentTarget() != nullptr && unit->GetLocation() == GetCurrentTarget() && m_RaidCountdown <= 0)
  {
    // The raid on the sea zone's convoys comes with the units' convoy raiding.
    m_Raided = true;
    // Lowered by one before each test, it reaches 0 on the twelfth update after this one, which is
    // the earliest next raid.
    m_RaidCountdown = 12;
  }
  // The raid test above must read the target and location before this step, which carries the
  // sortie on and may change them.
  StepAttackSortie();
  return CAirOrder::Update();
}

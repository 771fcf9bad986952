// A naval side's hour of fire: missile salvoes and gunfire at the ships' targets, the escorts that guard a
// carrier, the closing of the distance and the fleets that break off afterwards.
#include "combat/battletext.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "config/defines.h"
#include "core/numberformat.h"
#include "core/random.h"
#include "country/country.h"
#include "events/eventscope.h"
#include "events/onactions.h"
#include "log/logcategories.h"
#include "map/pathfind.h"
#include "modifier/modifierdefinition.h"
#include "orders/order.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"
#include "unit/leader.h"
#include "unit/shipweapons.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/traits.h"
#include "unit/unit.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace
{
constexpr const char* RANDOM_SOURCE = "navalfire";

// The line argument goes into the random location and differs between the draw sites below. The
// result runs from 0 to modulo - 1, and modulo must be above 0, which is why GetGunneryDie has its
// floor of 1.
int32_t Draw(int32_t line, int32_t modulo)
{
  return static_cast<int32_t>(NextRandom(RandomLocation(RANDOM_SOURCE, line)) % static_cast<uint32_t>(modulo));
}

// The integer part, and one more on a draw below the first two decimals of the fraction.
int32_t WholeWithChance(CFixedPoint value, int32_t line)
{
  // 2.370 gives 2, and 3 on the draws 0 to 36, so 37 times in 100. The third decimal is dropped:
  // 2.009 gives 2 on every draw.
  const int32_t whole = value.GetTruncated();
  const int32_t hundredths = (value.GetRaw() % 1000) / 10;
  return whole + (Draw(line, 100) < hundredths ? 1 : 0);
}

// The fleets' summed hulls past the stacking limit, weighed by the penalty define.
CFixedPoint GetNavalStackingPenalty(const CCombatant& side)
{
  CFixedPoint hulls;
  for (const CUnit* unit : side.GetUnits())
    hulls = hulls + unit->GetAggregateType().GetHull();
  const CFixedPoint excess = std::max(hulls - GetDefine(DEFINE_MILITARY_NAVAL_STACK_POS_HULL_LIMIT), CFixedPoint());
  return excess * GetDefine(DEFINE_MILITARY_NAVAL_STACK_POS_PENALTY_HULL_MULT);
}

// A gunnery die: the define's size plus the enemy's stacking share; never below 1.
int32_t GetGunneryDie(EMilitaryDefine slot, CFixedPoint share, int32_t line)
{
  return std::max(GetDefine(slot).GetTruncated() + WholeWithChance(share, line), 1);
}

const CSubUnit* GetComponent(const CSubUnit& ship, int32_t index)
{
  const auto& components = ship.GetSlotComponents();
  return index >= 0 && static_cast<size_t>(index) < components.size() ? components[static_cast<size_t>(index)].get()
                                                                       : nullptr;
}

CString NameOf(const CSubUnit* sub)
{
  if (sub == nullptr)
    return CString();
  return sub->GetName().IsEmpty() ? sub->GetDefinition().GetKey() : sub->GetName();
}

template <typename T> std::vector<T> CopyOf(const CList<T>& list)
{
  // The copy lets the callers walk the fleets as they were at the start, even if the side's own
  // list changes on the way.
  std::vector<T> copy;
  for (const T& item : list)
    copy.push_back(item);
  return copy;
}

CString Number(int32_t value) { return CString(std::to_string(value).c_str()); }

void BookMoney(CCombat* battle, const CSubUnit& target, CFixedPoint money)
{
  if (battle == nullptr)
    return;
  CGreatBattle& record = battle->GetLossRecord(target.GetOwnerTag().GetIndex());
  record.SetMoneyLost(record.GetMoneyLost() + money.GetRounded());
}

// The ship's fleet has a living target left.
bool HasLivingTarget(const CUnit& fleet)
{
  // Pending damage counts here: a target that this hour's fire has already destroyed is not
  // living, though it may still be linked.
  for (const auto& ship : fleet.GetSubUnits())
    if (const CSubUnit* target = ship->GetLinkedSubUnit(); target != nullptr && !target->IsDestroyedByPendingDamage())
      return true;
  return false;
}
} // namespace

CSubUnit* CNavalCombatant::GetProtectedShip(const CSubUnit& escort) const
{
  // The pairs hold ids, not pointers, and the ship is looked up on each call. An entry that does
  // not resolve to a sub-unit yields null, which ProtectCarrier takes as an unassigned escort.
  for (const auto& [guard, ship] : m_Protected)
    if (guard == escort.GetId())
      return dynamic_cast<CSubUnit*>(IdRegistry::Find(ship));
  return nullptr;
}

void CNavalCombatant::SetProtectedShip(const CSubUnit& escort, const CSubUnit* ship)
{
  // The old entry goes first, so an escort guards at most one ship; a null ship just releases it.
  std::erase_if(m_Protected, [&escort](const auto& entry) { return entry.first == escort.GetId(); });
  if (ship != nullptr)
    m_Protected.emplace_back(escort.GetId(), ship->GetId());
}

CFixedPoint CNavalCombatant::ProtectCarrier(const CSubUnit& target, CFixedPoint fire)
{
  const bool logging = IsLogCategoryEnabled(LOG_COMBAT);
  CFixedPoint total;
  for (const CUnit* fleet : GetUnits())
    for (const auto& escort : fleet->GetSubUnits())
    {
      if (escort.get() == &target || escort->GetSlotComponents().empty())
        continue;
      const CSubUnit* guarded = GetProtectedShip(*escort);
      // An escort without a charge is bound to this target before its weapons are looked at, and
      // it will not help another ship while that entry resolves.
      if (guarded == nullptr)
      {
        SetProtectedShip(*escort, &target);
        guarded = &target;
      }
      if (guarded != &target || CountComponents(*escort, "mr_aa_complex") < 1 ||
          escort->GetOrganisation() <= CFixedPoint::FromRaw(500))
        continue;
      const CCountry* owner = fleet->GetOwner().GetCountry();
      const CFixedPoint bonus =
          owner != nullptr ? owner->GetGlobalModifier().GetValueFlexible(MODIFIER_FLEET_DEFENSE) : CFixedPoint();
      const CFixedPoint protection = (CFixedPoint::One() + bonus) * GetEscortAirDefence(*escort);
      total = total + protection;
      if (logging)
        KLOG(LOG_COMBAT) << "  escort protect: " << escort->GetName() << " " << FormatFixedPoint(protection, 3)
                         << std::endl;
      // The escort pays half of fire over protection: fire 12 against protection 4 costs it 1.500
      // organisation, so a strong air defence is worn down more slowly.
      escort->AddOrganisationDamage(fire / protection / CFixedPoint(2));
    }
  return total;
}

void CNavalCombatant::FireAt(CCombatant& enemy)
{
  CCombat* battle = GetCombat();
  if (battle == nullptr)
    return;
  const bool logging = IsLogCategoryEnabled(LOG_COMBAT);
  const bool longRange = battle->GetMission() == KEYWORD_LONG_RANGE_SHIP_ATTACK;

  // Skill 3 and a stacking penalty of 0.200 give 0.400 + 0.300 - 0.200 = 0.500; the floor is
  // 0.100. Positioning climbs by 0.020 a call while below the cap, so it can end a little above
  // it, and it is not lowered here when the cap falls.
  CFixedPoint cap = CFixedPoint::FromRaw(400);
  if (const CLeader* commander = GetCommander())
    cap = cap + CFixedPoint(commander->GetSkill()) * CFixedPoint::FromRaw(100);
  cap = std::max(cap - GetNavalStackingPenalty(*this), CFixedPoint::FromRaw(100));
  if (m_Positioning < cap)
    m_Positioning = m_Positioning + CFixedPoint::FromRaw(20);
  const CFixedPoint enemyPenalty = enemy.IsNaval() ? GetNavalStackingPenalty(enemy) : CFixedPoint();
  const CFixedPoint sideSpeed = GetAverageSpeed();

  for (CUnit* fleet : CopyOf(GetUnits()))
  {
    if (logging)
      KLOG(LOG_COMBAT) << "Searching targets for fleet " << fleet->GetName() << std::endl;
    for (const auto& owned : fleet->GetSubUnits())
    {
      CSubUnit& ship = *owned;
      if (logging)
        KLOG(LOG_COMBAT) << "Searching targets for ship " << ship.GetName() << std::endl;
      CSubUnit* target = CheckTarget(enemy, ship);
      if (target != nullptr)
      {
        SShipWeaponChoice weapon = ComputeWeaponAttack(ship, battle->GetDistance(), target);
        // A ship without slot components fires its own type's guns or depth charges.
        if (ship.GetSlotComponents().empty())
        {
          // Mode 3 adds the sub attack below and mode 1 the sea attack. The mode is written back
          // to the ship too, so that its attack kind agrees with the one set here.
          weapon.mode = target->GetDefinition().IsSub() ? 3 : 1;
          if (auto* firing = dynamic_cast<CShip*>(&ship))
            firing->SetAttackKind(weapon.mode);
        }
        if (weapon.mode == 1)
          weapon.attack = weapon.attack + ship.GetDefinition().GetSeaAttack();
        else if (weapon.mode == 3)
          weapon.attack = weapon.attack + ship.GetDefinition().GetSubAttack();
        // A ship without slot components counts as armed through its type alone; the others need a
        // chosen component. Dropping the link also matters to EndHour, which looks for linked
        // living targets.
        const bool armed = ship.GetSlotComponents().empty() || weapon.component >= 0;
        if (!armed || weapon.attack == CFixedPoint() || ship.GetOrganisation() <= CFixedPoint())
          ship.SetLinkedSubUnit(nullptr);
        else
        {
          const CSubUnitDefinition& aimed = target->GetDefinition();
          CFixedPoint fire = aimed.IsNaval() ? ship.GetDefinition().GetSeaAttack() : CFixedPoint();
          if (aimed.IsSub())
            fire = ship.GetDefinition().GetSubAttack() *
                   (CFixedPoint::One() + fleet->GetLeaderTraitValue(TRAIT_SUBMARINE_ATTACK));
          fire = fire * ship.GetOffenceMultiplier();
          // Drawn before the weapon's mode is looked at, so a missile salvo uses up this draw too,
          // although shots serves just FireGuns.
          const int32_t shots = WholeWithChance(fire, 1);
          if (logging)
            KLOG(LOG_COMBAT) << "  target: " << target->GetName() << std::endl
                             << "  our attack value: " << FormatFixedPoint(weapon.attack, 3) << std::endl;
          const bool hadWeapons = ship.GetAmmunitionCapacity(1) > CFixedPoint() || ship.GetAmmunitionCapacity(2) > CFixedPoint();
          if (hadWeapons && ship.GetCurrentAmmunition(1) <= CFixedPoint() && ship.GetCurrentAmmunition(2) <= CFixedPoint() &&
              weapon.mode == 0)
            AddBattleInfoLine(battle, "NAVALCOMBAT_NOAMMO", {{"SHIP", ship.GetName()}});
          if (weapon.mode == 2)
          {
            // False means that the missile does not yet reach the target. FireAt then ends at
            // once: the side's remaining ships, the shortening of the distance and EndHour are
            // skipped for this call.
            if (!FireSalvo(enemy, ship, *target, weapon, fire, sideSpeed))
              return;
          }
          else if (!longRange)
            FireGuns(ship, *target, weapon, shots, enemyPenalty);
          else
          {
            if (logging)
              KLOG(LOG_COMBAT) << "no more targets/ammo for " << ship.GetName() << std::endl;
            // In a long-range attack a ship that fires no missile lets go of its target, which in
            // turn lets EndHour end an attacking fleet's mission.
            ship.SetLinkedSubUnit(nullptr);
          }
        }
      }
      if (!longRange)
        Manoeuvre(ship, enemy, target, sideSpeed);
    }
    // Runs once per fleet, not once per call, and stops at 5: distance 40 and speed 15 with three
    // fleets give 25, 10 and 5.
    battle->SetDistance(std::max(battle->GetDistance() - sideSpeed, CFixedPoint(5)));
  }
  EndHour();
}

bool CNavalCombatant::FireSalvo(CCombatant& enemy, CSubUnit& ship, CSubUnit& target, const SShipWeaponChoice& weapon,
                                CFixedPoint fire, CFixedPoint sideSpeed)
{
  CCombat* battle = GetCombat();
  const bool logging = IsLogCategoryEnabled(LOG_COMBAT);
  const bool longRange = battle->GetMission() == KEYWORD_LONG_RANGE_SHIP_ATTACK;
  const CSubUnit* component = GetComponent(ship, weapon.component);
  const CSubUnitDefinition* missile = component != nullptr ? &component->GetDefinition() : nullptr;
  if (missile != nullptr)
  {
    AddBattleInfoLine(battle, "NAVALCOMBAT_FIRING",
            {{"SHIP", ship.GetName()}, {"ENEMY", target.GetName()}, {"MISSILE", NameOf(component)},
             {"MISSILES", Number(weapon.salvoes)}});
    if (logging)
      KLOG(LOG_COMBAT) << "firing state " << FormatFixedPoint(missile->GetMaximumSpeed(), 3) << " "
                       << FormatFixedPoint(battle->GetDistance(), 3) << " " << m_ApproachHours << std::endl;
    // A lambda, because the distance is read anew for the second test, after Manoeuvre may have
    // changed it. Distance 60 at speed 30 gives 2, which is out of reach.
    const auto flight = [&] { return battle->GetDistance() / missile->GetMaximumSpeed(); };
    if (flight() > CFixedPoint::One())
    {
      if (!longRange && m_ApproachHours > 0)
        Manoeuvre(ship, enemy, &target, sideSpeed);
      // The counter belongs to the whole side. When it falls from 1 to 0 the salvo is fired even
      // beyond reach; from 3 to 2 it waits, unless the distance has meanwhile come within reach.
      --m_ApproachHours;
      if (m_ApproachHours != 0 && flight() > CFixedPoint::One())
        return false;
    }
  }

  const CSubUnitDefinition& aimed = target.GetDefinition();
  CFixedPoint defence = aimed.GetSeaDefence();
  if (!target.GetSlotComponents().empty() && !aimed.IsSub())
    defence = defence + GetShipAirDefence(target);
  // Organisation scales the defence, and the fire is divided by it below: a target with defence 10
  // at half organisation counts 5 and takes twice the damage.
  defence = defence * target.GetDefenceMultiplier() * (target.GetOrganisation() / target.GetMaxOrganisation());
  if (logging)
    KLOG(LOG_COMBAT) << "  their defense value: " << FormatFixedPoint(defence, 3) << std::endl;

  const bool antiShip = target.IsShip() && missile != nullptr && missile->GetWeaponCategory() == KEYWORD_NAVAL;
  CFixedPoint evasion = antiShip ? GetShipAirDefence(target) / CFixedPoint(50) : CFixedPoint();
  // Escorts help a target with a carrier size, and their protection enters on the same scale as
  // the ship's own air defence: 50 points add one to the evasion before any weighting.
  if (aimed.GetCarrierSize() > CFixedPoint())
    if (auto* escorts = dynamic_cast<CNavalCombatant*>(&enemy))
      if (const CFixedPoint protection = escorts->ProtectCarrier(target, fire); protection > CFixedPoint())
      {
        AddBattleInfoLine(battle, "NAVALCOMBAT_PROTECT", {{"SHIP", target.GetName()}});
        evasion = evasion + protection / CFixedPoint(50);
      }
  const int32_t salvo = weapon.salvoes;
  if (antiShip)
  {
    // Example: one medium range, one short range and two ciws complexes weigh (1500 + 1200 + 1200
    // + 1000) / 2 = 2450, so an evasion of 0.800 becomes 1.960. Without any of them the weight is
    // 500 and halves it. The cap keeps the evaded count within the salvo.
    const int32_t shortRange = CountComponents(target, "sr_aa_complex");
    const int32_t closeIn = CountComponents(target, "ciws_complex");
    const int32_t mediumRange = CountComponents(target, "mr_aa_complex");
    // In thousandths: ((1.5 c + (1.2 a + 0.6 b)) + 1) × 0.5, rounded.
    const int32_t weight = (1500 * mediumRange + 1200 * shortRange + 600 * closeIn + 1000) / 2;
    if (logging)
      KLOG(LOG_COMBAT) << "Evading chance calc1 " << FormatFixedPoint(evasion, 3) << std::endl;
    evasion = std::min(evasion * CFixedPoint::FromRaw(weight), CFixedPoint(salvo));
    if (logging)
      KLOG(LOG_COMBAT) << "Evading chance calc " << FormatFixedPoint(evasion, 3) << std::endl;
  }
  if (missile != nullptr)
  {
    // A missile of speed 2500 divides the evasion by 2.5 and multiplies the fire by 1.5; up to
    // speed 1000 the evasion is untouched.
    const CFixedPoint speed = missile->GetMaximumSpeed();
    if (speed > CFixedPoint(1000))
      evasion = evasion / std::max(CFixedPoint::One(), speed / CFixedPoint(1000));
    fire = fire * (CFixedPoint::One() + speed / CFixedPoint(5000));
  }
  // Organisation suffers before the evasion is drawn, so a salvo evaded in full costs the target
  // just as much of it.
  target.AddOrganisationDamage(fire / defence);
  // A whole number from 0 to the rounded evasion is drawn: 1.960 gives 0, 1 or 2. The 1 added
  // keeps the modulo above zero when there is no evasion.
  const int32_t evaded = Draw(2, evasion.GetRounded() + 1);
  if (logging)
    KLOG(LOG_COMBAT) << "Evading: " << evaded << " Salvos: " << salvo << " Chance: " << FormatFixedPoint(evasion, 3)
                     << std::endl;
  if (evaded > 0)
    AddBattleInfoLine(battle, "NAVALCOMBAT_EVADED",
            {{"SHIP", ship.GetName()}, {"ENEMY", target.GetName()}, {"MISSILES", Number(evaded)}});

  const int32_t hits = salvo - evaded;
  CFixedPoint damage;
  // Fire 10 against defence 5 gives 3.600 a hit while the pending equipment damage is at most 1.
  // That pending damage stays the same through the loop, because the sum is applied after it.
  for (int32_t hit = 0; hit < hits; ++hit)
    damage = damage + fire / defence * std::max(CFixedPoint::One(), target.GetPendingEquipmentDamage()) *
                          CFixedPoint::FromRaw(1800);
  if (hits >= 3)
    damage = damage * (CFixedPoint::One() + CFixedPoint(hits / 10));
  if (logging)
    KLOG(LOG_COMBAT) << " hit: " << hits << " Strdam: " << FormatFixedPoint(damage, 3)
                     << " ODDS: " << FormatFixedPoint(fire / defence, 3) << std::endl;
  if (damage <= CFixedPoint())
    return true;

  AddBattleInfoLine(battle, "NAVALCOMBAT_MISSILE",
          {{"SHIP", ship.GetName()}, {"ENEMY", target.GetName()}, {"MISSILE", NameOf(component)},
           {"MISSILE2", Number(salvo)}, {"MISSILES", Number(hits)}});
  target.AddManpowerDamage(damage);
  target.AddEquipmentDamage(damage);
  CGreatBattle& record = battle->GetLossRecord(target.GetOwnerTag().GetIndex());
  const CFixedPoint men = aimed.GetBuildCostManpower() * damage;
  const CFixedPoint money = aimed.GetUnitMoneyCost() * damage;
  // Manpower is kept in thousandths, so the raw value goes in; money is kept in whole units, so it
  // is rounded. A manpower cost of 0.500 times damage 4 adds 2000.
  record.SetManpowerLost(record.GetManpowerLost() + men.GetRaw());
  record.SetMoneyLost(record.GetMoneyLost() + money.GetRounded());
  if (logging)
    KLOG(LOG_COMBAT) << " EQ: " << FormatFixedPoint(damage, 3) << " MP: " << FormatFixedPoint(men, 3)
                     << "combat loss " << money.GetRounded() << std::endl;
  // A ship is listed as damaged once, and is not added if this salvo destroyed it or it is already
  // among the sunk.
  if (!target.IsDestroyedByPendingDamage() && !enemy.GetSunkShips().Contains(&target) &&
      !enemy.GetDamagedShips().Contains(&target))
    enemy.AddDamagedShip(&target);
  if (damage > CFixedPoint(30) && !target.GetSlotComponents().empty())
  {
    const CString equipment = DamageRandomComponent(target);
    AddBattleInfoLine(battle, "NAVALCOMBAT_DAMAGED",
            {{"SHIP", ship.GetName()}, {"ENEMY", target.GetName()}, {"EQUIP", equipment}});
    if (logging)
      KLOG(LOG_COMBAT) << " for S:" << FormatFixedPoint(damage, 3) << " damages " << equipment
                       << "HIT: " << target.GetName() << std::endl;
  }
  if (target.IsDestroyedByPendingDamage())
  {
    target.SetSunkBy(&ship);
    AddBattleInfoLine(battle, "NAVALCOMBAT_SUNK", {{"SHIP", ship.GetName()}, {"ENEMY", target.GetName()}});
    if (logging)
      KLOG(LOG_COMBAT) << "SUNK: " << target.GetName() << std::endl;
  }
  ConsumeSalvo(ship, battle->GetDistance());
  return true;
}

void CNavalCombatant::FireGuns(CSubUnit& ship, CSubUnit& target, const SShipWeaponChoice& weapon, int32_t shots,
                               CFixedPoint enemyPenalty)
{
  CCombat* battle = GetCombat();
  const bool logging = IsLogCategoryEnabled(LOG_COMBAT);
  const CSubUnitDefinition& aimed = target.GetDefinition();
  if (aimed.IsSub() && !HasUsableWeapon(ship, KEYWORD_ASW))
  {
    ship.SetLinkedSubUnit(nullptr);
    return;
  }
  if (const CSubUnit* component = GetComponent(ship, weapon.component))
    AddBattleInfoLine(battle, "NAVALCOMBAT_NOAMMO_FIRING",
            {{"SHIP", ship.GetName()}, {"ENEMY", target.GetName()}, {"WEAPON", NameOf(component)}});
  if (logging)
    KLOG(LOG_COMBAT) << "GUN MODE: " << ship.GetName() << std::endl;
  const int32_t critical = GetDefine(DEFINE_MILITARY_NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE).GetTruncated();
  for (; shots > 0 && !target.IsDestroyedByPendingDamage(); --shots)
  {
    // Both dice are made anew for each shot and before the hit test, so a miss uses up their draws
    // as well. An enemy penalty of 0.300 adds 1.500 to the organisation die: 1, or 2 half the
    // time.
    const int32_t organisationDie =
        GetGunneryDie(DEFINE_MILITARY_NAVAL_COMBAT_ORG_DICE_SIZE, enemyPenalty * CFixedPoint(5), 3);
    const int32_t strengthDie =
        GetGunneryDie(DEFINE_MILITARY_NAVAL_COMBAT_STR_DICE_SIZE, enemyPenalty * CFixedPoint(3), 4);
    if (!target.IsHit(aimed.GetSeaDefence() * target.GetDefenceMultiplier()))
      continue;
    CFixedPoint organisation(1 + Draw(5, organisationDie));
    CFixedPoint strength(1 + Draw(6, strengthDie));
    // With a chance of 10 the draws 0 to 9 are critical. Just the strength is raised, not the
    // organisation.
    if (Draw(7, 100) < critical)
      strength = strength * GetDefine(DEFINE_MILITARY_NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_MUL);
    // A larger hull spreads the damage: strength 6 on hull 3 leaves 2. The test avoids a division
    // by zero for types without hull.
    if (aimed.GetHull() > CFixedPoint())
    {
      organisation = organisation / aimed.GetHull();
      strength = strength / aimed.GetHull();
    }
    const CFixedPoint strengthDamage = strength * GetDefine(DEFINE_MILITARY_NAVAL_COMBAT_STR_DAMAGE_MODIFIER);
    const CFixedPoint organisationDamage = organisation * GetDefine(DEFINE_MILITARY_NAVAL_COMBAT_ORG_DAMAGE_MODIFIER);
    if (logging)
      KLOG(LOG_COMBAT) << " for S:" << FormatFixedPoint(strengthDamage, 3) << " damages "
                       << FormatFixedPoint(organisationDamage, 3) << "GUN HIT: " << target.GetName() << std::endl;
    target.AddEquipmentDamage(strengthDamage);
    target.AddOrganisationDamage(organisationDamage);
    BookMoney(battle, target, aimed.GetUnitMoneyCost() * std::min(target.GetPendingEquipmentDamage(), strengthDamage));
    if (!target.IsDestroyedByPendingDamage())
      continue;
    target.SetSunkBy(&ship);
    if (logging)
      KLOG(LOG_COMBAT) << "SUNK FROM GUNFIRE: " << target.GetName() << std::endl;
    if (target.IsPride())
    {
      ship.AddExperience(CFixedPoint(5));
      // The same loss is told to both countries: each pair names the receiving one first and the
      // other as the country it comes from.
      for (const auto& [own, other] : {std::pair(ship.GetOwnerTag(), target.GetOwnerTag()),
                                       std::pair(target.GetOwnerTag(), ship.GetOwnerTag())})
      {
        CEventScope scope;
        scope.country = own;
        scope.fromCountry = other;
        COnActionTable::Get()->Fire(CString(own == ship.GetOwnerTag() ? "on_enemy_pride_sunk" : "on_our_pride_sunk"),
                                    scope);
      }
    }
  }
}

void CNavalCombatant::EndHour()
{
  CCombat* battle = GetCombat();
  const std::vector<CUnit*> fleets = CopyOf(GetUnits());
  // A long-range attacker's fleet keeps its mission while one of its ships has a living target.
  // The return leaves out the disengagement below.
  if (IsAttacker() && battle->GetMission() == KEYWORD_LONG_RANGE_SHIP_ATTACK)
  {
    for (CUnit* fleet : fleets)
      if (!HasLivingTarget(*fleet))
        fleet->SetOrder(CreateOrder(fleet, KEYWORD_NONE, nullptr));
    return;
  }
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  for (CUnit* fleet : fleets)
  {
    // A counter at zero stays at zero here; one that has been started goes up by one a call.
    if (fleet->GetDisengageCounter() > 0)
      fleet->SetDisengageCounter(fleet->GetDisengageCounter() + 1);
    CProvince* destination = state != nullptr ? state->GetProvince(fleet->GetPossibleRetreat()) : nullptr;
    if (!fleet->CanDisengage() || destination == nullptr || fleet->GetLocation() == nullptr)
      continue;
    CList<int32_t> found;
    if (CPathFind().FindPath(fleet, fleet->GetLocation(), destination, found))
    {
      fleet->SetPath(CopyOf(found), true);
    }
    if (state != nullptr)
    {
      fleet->SetStartDate(state->GetCurrentDate());
      fleet->SetEndDate(state->GetCurrentDate());
    }
    // The fleet gives up its mission once it can disengage and has a province to go to; without
    // such a province it keeps its order.
    fleet->SetOrder(CreateOrder(fleet, KEYWORD_NONE, nullptr));
  }
}

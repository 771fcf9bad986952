// A bombing's hour of fire: the bombers' wings attack the targets their orders choose and make their strategic
// passes over the province; the bombed side's anti-air answers at random wings.
#include "combat/battletext.h"
#include "combat/bombing.h"

#include "combat/combatant_local.h"
#include "core/numberformat.h"
#include "core/random.h"
#include "economy/building.h"
#include "economy/goodspool.h"
#include "log/logcategories.h"
#include "map/port.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/shipweapons.h"
#include "unit/subunitdefinition.h"
#include "unit/unitadjuster.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace
{
constexpr const char* RANDOM_SOURCE = "bombingfire";

// Gives a number from 0 to modulo - 1, the cast keeping the remainder unsigned. The modulo must be
// above zero, so whoever picks from a target list has to know that it is not empty. The line
// argument is a label that tells the draws apart and need not follow the code's own lines.
int32_t Draw(int32_t line, int32_t modulo)
{
  return static_cast<int32_t>(NextRandom(RandomLocation(RANDOM_SOURCE, line)) % static_cast<uint32_t>(modulo));
}

// A whole die from low to high.
CFixedPoint Die(int32_t line, int32_t low, int32_t high) { return CFixedPoint(Draw(line, high - low + 1) + low); }

// The integer part, and one more on a draw below the first two decimals of the fraction; the draw is made for
// every fire value, so that the draws stay in step whatever the value.
int32_t Shots(CFixedPoint fire, int32_t line)
{
  // The raw value counts thousandths. A fire of 2.570 leaves 570, or 57 hundredths, so two shots
  // are certain and the draws 0 to 56 add a third.
  const int32_t hundredths = (fire.GetRaw() % 1000) / 10;
  return fire.GetTruncated() + (Draw(line, 100) < hundredths ? 1 : 0);
}

CFixedPoint TechnologyValue(const CCountry* country, int32_t keyword)
{
  return country != nullptr ? country->GetTechnologyStatus().GetValue(keyword) : CFixedPoint();
}

CString NameOf(const CSubUnit& sub) { return sub.GetName().IsEmpty() ? sub.GetDefinition().GetKey() : sub.GetName(); }

void LogShot(const CSubUnit& shooter, const CSubUnit& target, bool hit)
{
  if (IsLogCategoryEnabled(LOG_COMBAT))
    KLOG(LOG_COMBAT) << "navalcombat bombing " << NameOf(target) << " by " << NameOf(shooter)
                     << (hit ? " hit" : " missed") << std::endl;
}

// An anti-air shot at a random wing of the side's list: on a hit, the organisation and strength dice by their
// factors, the strength by 10 on a critical draw of 10 in 100. The wing hit, or null; a shooter is logged.
struct SAntiAirDice
{
  int32_t orgLow, orgHigh;
  CFixedPoint orgFactor;
  int32_t strLow, strHigh;
  CFixedPoint strFactor;
};

CSubUnit* ShootAtWing(CCombatant& side, const SAntiAirDice& dice, const CSubUnit* shooter)
{
  // Each shot picks anew from the whole list, so one wing can be hit several times in an hour. An
  // empty list would make the draw divide by zero.
  CSubUnit* wing = side.GetTargets().Get(Draw(1, side.GetTargets().GetCount()));
  const bool hit = wing->IsHit(wing->GetDefinition().GetSurfaceDefence() * wing->GetDefenceMultiplier());
  if (shooter != nullptr)
    LogShot(*shooter, *wing, hit);
  if (!hit)
    return nullptr;
  const CFixedPoint organisation = Die(2, dice.orgLow, dice.orgHigh) * dice.orgFactor;
  // With a die of 2 and a factor of 0.3 the strength is 0.6, or 6 when the critical draw falls
  // between 0 and 9. The organisation is not raised by it.
  CFixedPoint strength = Die(3, dice.strLow, dice.strHigh) * dice.strFactor;
  if (Draw(4, 100) < 10)
    strength = strength * CFixedPoint(10);
  wing->AddEquipmentDamage(strength);
  wing->AddOrganisationDamage(organisation);
  return wing;
}

// Takes the smaller of what is there and the amount, never a negative one; answers what it took.
CFixedPoint TakeUpTo(CFixedPoint there, CFixedPoint amount) { return std::max(std::min(there, amount), CFixedPoint()); }

// Gives the caller a list of its own to walk, so that a change to the side's list cannot upset the
// loop. Of a list of pointers only the pointers are copied, and the objects still have to outlive
// the walk.
template <typename T> std::vector<T> CopyOf(const CList<T>& list)
{
  std::vector<T> copy;
  for (const T& item : list)
    copy.push_back(item);
  return copy;
}
} // namespace

// --- The bombers ---

void CBomberCombatant::FireAt(CCombatant& enemy)
{
  for (CUnit* unit : CopyOf(GetUnits()))
  {
    const COrder* order = unit->GetOrder();
    // The side has one target list, filled anew for each unit. Without this line a unit with no
    // ground support order would attack the targets left by the unit before it.
    GetTargets().Clear();
    if (order != nullptr && order->SupportsGroundCombat())
      CollectSupportTargets(*unit, enemy);
    // Also taken when a support order found nobody to support: the unit then falls back on the
    // targets of a plain strike.
    if (GetTargets().GetCount() == 0)
      CollectStrikeTargets(*unit, enemy);
    for (const auto& wing : unit->GetSubUnits())
    {
      WingAttack(*wing);
      StrategicAttack(*wing);
    }
  }
}

// Lists the sub-units of enemy armies in battle. Standing at the front of a land battle, on either
// side, decides which of the two technology values a unit is drawn against.
void CBomberCombatant::CollectSupportTargets(const CUnit& unit, const CCombatant& enemy)
{
  GetTargets().Clear();
  const CCountry* country = unit.GetOwner().GetCountry();
  // A value of 0.6 becomes 60 and lets the draws 0 to 60 through, 61 in 100. A value of 0, as for
  // an owner without a country, still passes on a draw of 0.
  const int32_t front = (TechnologyValue(country, KEYWORD_FRONTLINE_FOCUS) * CFixedPoint(100)).GetTruncated();
  const int32_t reserve = (TechnologyValue(country, KEYWORD_RESERVE_FOCUS) * CFixedPoint(100)).GetTruncated();
  for (const CUnit* target : enemy.GetUnits())
  {
    if (!target->IsArmy() || !target->IsInCombat())
      continue;
    bool atFront = false;
    for (const CCombat* battle : target->GetCombats())
    {
      if (battle->GetKind() != CCombat::KIND_LAND)
        continue;
      for (const CCombatant* side : {battle->GetAttacker(), battle->GetDefender()})
        if (const auto* land = dynamic_cast<const CLandCombatant*>(side))
          atFront = atFront || land->GetFront().Contains(const_cast<CUnit*>(target));
    }
    // One draw settles the whole unit, so its surviving sub-units come onto the list together or
    // not at all.
    if ((atFront ? front : reserve) < Draw(10, 100))
      continue;
    for (const auto& sub : target->GetSubUnits())
      if (!sub->IsDestroyedByPendingDamage())
        GetTargets().Add(sub.get());
  }
}

// Lists what a plain strike may hit. The enemy unit's kind selects the one test of the order it
// has to pass, and no order leaves the list empty.
void CBomberCombatant::CollectStrikeTargets(const CUnit& unit, const CCombatant& enemy)
{
  GetTargets().Clear();
  const COrder* order = unit.GetOrder();
  if (order == nullptr)
    return;
  const bool convoyRaid = order->GetType() == KEYWORD_AIR_CONVOY_RAID;
  const CCountry* country = unit.GetOwner().GetCountry();
  const CFixedPoint skill(unit.GetLeader() != nullptr ? unit.GetLeader()->GetSkill() : 0);
  // A leader of skill 3 with a technology value of 0.2 gives 3 * 10 * 1.2 = 36. Without a leader
  // the chance is 0, which only a draw of 0 still meets.
  const int32_t shipChance =
      (skill * CFixedPoint(10) * (CFixedPoint::One() + TechnologyValue(country, KEYWORD_NAVAL_AIR_TARGET_CHANCE)))
          .GetTruncated();
  for (const CUnit* target : enemy.GetUnits())
  {
    bool qualifies = false;
    if (target->IsAir())
      qualifies = order->AttacksAtBase() && order->IsMissionTarget(unit.GetLocation()) && target->IsAtBase();
    else if (target->IsArmy())
      qualifies = order->AttacksLandUnits();
    else if (target->IsNavy())
      qualifies = order->EngagesAtSea() || convoyRaid;
    if (!qualifies)
      continue;
    for (const auto& sub : target->GetSubUnits())
    {
      // Drawn for each ship, so a fleet can become a target in part. A convoy raid takes every
      // ship and makes no draw, as the condition stops before it.
      if (target->IsNavy() && !convoyRaid && shipChance < Draw(20, 100))
        continue;
      if (!sub->IsDestroyedByPendingDamage())
        GetTargets().Add(sub.get());
    }
  }
}

// The order decides which attack and defence values count, Shots turns the attack into a number of
// shots, and each hit's damage is scaled by the kind of target before it is added.
void CBomberCombatant::WingAttack(CSubUnit& wing)
{
  if (GetTargets().GetCount() == 0)
    return;
  // All the wing's shots go to this one target. Another wing may have destroyed it since the list
  // was made; the shot loop then ends before its first shot and the attack is spent.
  CSubUnit& target = *GetTargets().Get(Draw(30, GetTargets().GetCount()));
  const CUnit* unit = wing.GetUnit();
  const COrder* order = unit != nullptr ? unit->GetOrder() : nullptr;
  const CSubUnitDefinition& type = wing.GetDefinition();
  const CSubUnitDefinition& targetType = target.GetDefinition();
  const auto trait = [unit](int32_t kind) { return unit != nullptr ? unit->GetLeaderTraitValue(kind) : CFixedPoint(); };

  CFixedPoint attack;
  CFixedPoint defence;
  // The branches are tried in turn, so an order that attacks land units uses these values even if
  // it would fit a later branch too. One that fits none leaves the attack at 0.
  if (order != nullptr && order->AttacksLandUnits())
  {
    // Capped at 1, since a trait could otherwise push it higher and make the hard share, 1 -
    // softness, negative.
    const CFixedPoint softness =
        std::min(targetType.GetSoftness() * (CFixedPoint::One() + trait(TRAIT_DEFENDER_SOFTNESS)), CFixedPoint::One());
    CFixedPoint terrain;
    const CProvince* location = unit->GetLocation();
    if (location != nullptr && location->GetTemplate() != nullptr && location->GetTemplate()->GetTerrain() != nullptr)
      terrain = type.GetTerrainModifiers(*location->GetTemplate()->GetTerrain()).GetAttack();
    // Terrain changes only the hard part. Hard attack 4, soft attack 10, softness 0.75 and terrain
    // -0.2 give 4 * 0.25 * 0.8 + 10 * 0.75 = 8.3, which the trait then scales.
    attack = (type.GetHardAttack() * (CFixedPoint::One() - softness) * (CFixedPoint::One() + terrain) +
              type.GetSoftAttack() * softness) *
             (CFixedPoint::One() + trait(TRAIT_TACTICAL_ATTACK));
    defence = target.GetUnit() != nullptr ? target.GetUnit()->GetAggregateType().GetAirDefence() : CFixedPoint();
  }
  else if (order != nullptr && (order->EngagesAtSea() || order->GetType() == KEYWORD_AIR_CONVOY_RAID))
  {
    attack = type.GetSeaAttack() * (CFixedPoint::One() + trait(TRAIT_NAVAL_ATTACK));
    defence = targetType.GetAirDefence();
    if (target.IsShip() && !target.GetSlotComponents().empty())
      defence = defence + GetShipAirDefence(target);
  }
  else if (order != nullptr && order->AttacksAtBase())
    attack = type.GetHardAttack();

  int32_t regiments = 0;
  if (const CCombat* battle = GetCombat(); battle != nullptr && battle->GetDefender() != nullptr)
    for (const CUnit* defending : battle->GetDefender()->GetUnits())
      for (const auto& sub : defending->GetSubUnits())
        regiments += sub->IsRegiment() ? 1 : 0;
  // Every regiment of the defending side adds a hundredth, target or not: 12 regiments make 1.12.
  // A strength die of 2 against a regiment among them then does 2 * 1.12 * 0.4 = 0.896.
  const CFixedPoint crowding = CFixedPoint::One() + CFixedPoint::FromRaw(10) * CFixedPoint(regiments);

  const int32_t shots = Shots(attack * wing.GetOffenceMultiplier(), 31);
  bool anyHit = false;
  for (int32_t shot = 0; shot < shots && !target.IsDestroyedByPendingDamage(); ++shot)
  {
    defence = defence * target.GetDefenceMultiplier();
    const bool hit = target.IsHit(defence);
    LogShot(wing, target, hit);
    if (!hit)
      continue;
    anyHit = true;
    CFixedPoint organisation = Die(32, 3, 9);
    CFixedPoint strength = Die(33, 1, 3);
    if (Draw(34, 100) < 5)
      strength = strength * CFixedPoint(5);
    if (target.IsShip() && targetType.GetHull() > CFixedPoint())
    {
      strength = strength / targetType.GetHull();
      organisation = organisation / targetType.GetHull();
    }
    if (target.IsRegiment())
    {
      strength = strength * crowding * CFixedPoint::FromRaw(400);
      organisation = organisation * CFixedPoint::FromRaw(800);
    }
    else if (target.IsShip())
    {
      if (type.IsCag() && target.GetUnit() != nullptr && target.GetUnit()->IsInCombat())
      {
        strength = strength * CFixedPoint(3);
        organisation = organisation * CFixedPoint(3);
      }
      strength = strength * CFixedPoint::FromRaw(30);
      organisation = organisation * CFixedPoint::FromRaw(50);
    }
    else if (target.IsWing())
    {
      strength = strength * CFixedPoint::FromRaw(500);
      organisation = organisation * CFixedPoint::FromRaw(700);
    }
    target.AddEquipmentDamage(strength);
    target.AddOrganisationDamage(organisation);
    SetStrengthDamage(GetStrengthDamage() + strength);
    // The loop ends once the target is destroyed and later wings fire no shot at it, so this
    // hour's fire enters a ship among the sunk just once.
    if (target.IsShip() && target.IsDestroyedByPendingDamage() && type.IsCag())
    {
      // The cast holds only because IsCarrier was asked first. Without a carrier the sinking is
      // still recorded, but no ship is credited with it.
      if (const CUnitBase* base = unit != nullptr ? unit->GetBase() : nullptr; base != nullptr && base->IsCarrier())
      {
        const CSubUnit& carrier = static_cast<const CUnitBaseCarrier*>(base)->GetShip();
        if (carrier.GetUnit() != nullptr)
          target.SetSunkBy(&carrier);
      }
      AddSunkShip(&target);
    }
  }
  if (anyHit)
    AddBattleInfoLine(GetCombat(), "ATTACKING_CAG", {{"CAG", NameOf(wing)}, {"ENEMY", NameOf(target)}});
}

// Bombs the province's goods and buildings. The side's damage totals, kept by goods or building
// index, grow by what was really taken and not by what was aimed at.
void CBomberCombatant::StrategicAttack(CSubUnit& wing)
{
  const CUnit* unit = wing.GetUnit();
  const COrder* order = unit != nullptr ? unit->GetOrder() : nullptr;
  CProvince* province = GetCombat() != nullptr ? GetCombat()->GetProvince() : nullptr;
  const CFixedPoint trait = unit != nullptr ? unit->GetLeaderTraitValue(TRAIT_STRATEGIC_ATTACK) : CFixedPoint();
  // A wing with no strategic attack still makes one pass; a product of 2.7 gives two.
  const int32_t passes =
      std::max(CFixedPoint::One(), wing.GetDefinition().GetStrategicAttack() * (CFixedPoint::One() + trait) *
                                       wing.GetOffenceMultiplier())
          .GetTruncated();
  const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  for (int32_t pass = 0; pass < passes; ++pass)
  {
    // Drawn before the test for an order and a province, so that every pass makes its draw whether
    // or not it bombs anything.
    const CFixedPoint multiplier = Die(40, 1, 3);
    if (order == nullptr || province == nullptr)
      continue;
    const CFixedPoint resources = multiplier * GetDefine(DEFINE_MILITARY_BOMB_STRATEGIC_RESOURCES);
    const CFixedPoint production = multiplier * GetDefine(DEFINE_MILITARY_BOMB_STRATEGIC_PRODUCTION);
    const CFixedPoint building = multiplier * GetDefine(DEFINE_MILITARY_BOMB_STRATEGIC_BUILDINGS);
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    {
      if (order->IsTargetKind(goods))
      {
        CGoodsPool& pool = province->GetPool();
        // With 3 in the pool and 5 to take, 3 are taken and 0 remain. A pool already below zero is
        // left as it is.
        const CFixedPoint taken = TakeUpTo(pool.Get(goods), resources);
        pool.Set(goods, pool.Get(goods) - taken);
        GetStockpileDamage()[static_cast<size_t>(goods)] += taken;
      }
      if (order->IsTargetCategory(goods))
      {
        CGoodsPool& current = province->GetCurrentProducing();
        const CFixedPoint taken = TakeUpTo(current.Get(goods), production);
        current.Set(goods, current.Get(goods) - taken);
        GetProductionDamage()[static_cast<size_t>(goods)] += taken;
      }
    }
    for (int32_t index = 0; index < buildings.GetBuildingCount(); ++index)
    {
      const CBuilding* type = buildings.GetBuildingFromIndex(index);
      CProvinceBuilding* entry = type != nullptr ? province->GetBuilding(type) : nullptr;
      if (entry == nullptr || !order->IsTargetBuilding(type))
        continue;
      const CFixedPoint taken = TakeUpTo(entry->GetCurrent(), building);
      entry->SetLevels(entry->GetMax(), entry->GetCurrent() - taken);
      if (static_cast<size_t>(index) < GetBuildingDamage().size())
        GetBuildingDamage()[static_cast<size_t>(index)] += taken;
    }
  }
  if (province != nullptr)
  {
    const CFixedPoint ceiling = CFixedPoint(99999);
    province->GetPool().Clamp(ceiling);
    province->GetCurrentProducing().Clamp(ceiling);
  }
}

// --- The bombed ---

void CBombTargetCombatant::FireAntiAir(CCombatant&)
{
  // ShootAtWing needs a wing to draw. The FireAt methods below fill the list before they call
  // this.
  if (GetTargets().GetCount() == 0)
    return;
  const CCombat* battle = GetCombat();
  const CProvince* province = battle != nullptr ? battle->GetProvince() : nullptr;
  if (province == nullptr)
    return;
  // The null tag names a country object too, which every country without an overlord would count as a friend.
  const CCountry* controller =
      province->GetController().GetIndex() != 0 ? province->GetController().GetCountry() : nullptr;
  const auto friendly = [controller](const CUnit* unit) { return controller != nullptr && controller->IsFriend(unit->GetOwner(), false); };
  CFixedPoint units;
  for (const CUnit* unit : province->GetUnits())
    if (friendly(unit))
      units = units + unit->GetAggregateType().GetAirAttack();
  if (controller != nullptr && province->GetPort() != nullptr && province->GetNavalBaseLevel() > CFixedPoint())
    for (const CUnit* unit : province->GetPort()->GetUnits())
      if (friendly(unit))
        units = units + unit->GetAggregateType().GetAirAttack();
  const CFixedPoint local = province->GetProvinceModifier().GetValueFlexible(MODIFIER_LOCAL_ANTI_AIR) *
                            (CFixedPoint::One() + TechnologyValue(controller, KEYWORD_PROVINCIAL_AA_EFFICIENCY));
  // A local value of 2 and a summed air attack of 3 give 2 + 1.5 * 3 = 6.5: six shots, and a
  // seventh on half of the draws.
  const int32_t shots = Shots(local + CFixedPoint::FromRaw(1500) * units, 50);
  const SAntiAirDice dice{3, 9, CFixedPoint::FromRaw(2500), 1, 3, CFixedPoint::FromRaw(300)};
  for (int32_t shot = 0; shot < shots; ++shot)
    ShootAtWing(*this, dice, nullptr);
}

void CBombTargetCombatant::FireAt(CCombatant& enemy)
{
  CollectTargets(enemy);
  FireAntiAir(enemy);
}

void CLandTargetCombatant::FireAt(CCombatant& enemy)
{
  CollectTargets(enemy);
  if (GetTargets().GetCount() == 0)
    return;
  FireAntiAir(enemy);
  for (const CUnit* unit : GetUnits())
  {
    // On top of the province's fire each unit of the side shoots for itself, a hit costing 4 to 12
    // organisation and 2 to 5 strength before a critical draw.
    const int32_t shots = Shots(unit->GetAggregateType().GetAirAttack() * unit->GetOffenceMultiplier(), 60);
    for (int32_t shot = 0; shot < shots; ++shot)
      ShootAtWing(*this, SAntiAirDice{4, 12, CFixedPoint::One(), 2, 5, CFixedPoint::One()}, nullptr);
  }
}

void CNavalTargetCombatant::FireAt(CCombatant& enemy)
{
  CollectTargets(enemy);
  if (GetTargets().GetCount() == 0)
    return;
  FireAntiAir(enemy);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountryTag player = state != nullptr ? state->GetLocalCountry() : CCountryTag();
  for (const CUnit* fleet : GetUnits())
    for (const auto& ship : fleet->GetSubUnits())
    {
      const CFixedPoint value = ship->GetSlotComponents().empty() ? ship->GetDefinition().GetAirAttack()
                                                                  : GetEscortAirDefence(*ship);
      const int32_t shots = Shots(value * ship->GetOffenceMultiplier(), 70);
      for (int32_t shot = 0; shot < shots; ++shot)
      {
        const CSubUnit* wing =
            ShootAtWing(*this, SAntiAirDice{3, 9, CFixedPoint::One(), 1, 3, CFixedPoint::One()}, ship.get());
        // The local player decides only about this line; the shots and their draws are already
        // made. The index test keeps a missing player from matching a ship without an owner.
        if (wing != nullptr && wing->GetDefinition().IsCag() && player.GetIndex() != 0 && ship->GetOwnerTag() == player)
          AddBattleInfoLine(GetCombat(), "ATTACKED_CAG", {{"SHIP", NameOf(*ship)}, {"ENEMY", NameOf(*wing)}});
      }
    }
}

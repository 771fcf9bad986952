/*
 * Strikes distant provinces while the fleet stays where it is. For a missile attack, Launch takes
 * missiles from the ships and sets a countdown to the longest flight; Update counts it down, and
 * Impact spends the missiles on buildings or headquarters and tells the local player. A ship
 * attack looks for enemies in the target sea province and has the combat manager open a battle
 * there. Both orders pause while the fleet fights or returns to base.
 */
#include "orders/longrangeattacks.h"

#include "combat/combat.h"
#include "combat/combatmanager.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "orders/order_local.h"
#include "orders/transportorders.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"
#include "unit/shipweapons.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
constexpr const char* RANDOM_SOURCE = "longrangeattacks";

bool IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// Not the opposite of IsLand: a missing province or template is neither, so both orders refuse it
// as a target.
bool IsSea(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
}

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

bool IsFogOfWar()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state == nullptr || state->IsFogOfWar();
}

// The straight distance from the fleet's province to the province, as a whole number of fixed point.
CFixedPoint DistanceTo(const CUnit& fleet, const CProvince* province)
{
  const CProvince* here = fleet.GetLocation();
  return here != nullptr && province != nullptr ? CFixedPoint(here->GetDistance(province->GetId())) : CFixedPoint();
}

bool IsHeadquarters(const CSubUnitDefinition& type) { return type.GetKey() == "hq_brigade"; }

// A report line: the name, the separator, the share in red with one decimal, the tail in white.
CString DamageLine(const CString& name, const char* separator, CFixedPoint share, const char* tail)
{
  // A share of 0.25 reads 25.0. R and W are not hex digits, so the escape ends at A7; a letter
  // from A to F in their place would be swallowed by it.
  return name + separator + "\xA7R" + CString(share * CFixedPoint(100), 1) + "\xA7W" + tail;
}

// The building record loses the effect's share of its current level, not below 0.
void DamageBuildingLevel(CProvinceBuilding& record, CFixedPoint effect)
{
  // At level 4 an effect of 0.25 leaves 3, while an effect of 1.5 would leave -2 and is held at 0.
  // The maximum level stays.
  const CFixedPoint current = record.GetCurrent();
  record.SetLevels(record.GetMax(), std::max(current - effect * current, CFixedPoint()));
}
} // namespace

bool IsInWeaponRange(const CUnit& fleet, const CProvince* province, int32_t category)
{
  return province != nullptr && fleet.GetMaxSubUnitStat(category) >= DistanceTo(fleet, province);
}

bool HasWeaponStock(const CUnit& fleet, int32_t category)
{
  for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
    for (const std::unique_ptr<CSubUnit>& component : ship->GetSlotComponents())
      if (component->GetDefinition().GetWeaponCategory() == category && GetWholeAmmunition(*ship, *component) >= 1)
        return true;
  return false;
}

// Each unit is put in a list of its own so that the shared count can tell whether it is hostile;
// one that counts 0 is skipped along with its headquarters. A shared count of 4 with one
// headquarters brigade in those units gives 5.
int32_t CountHostileLandStrength(const CList<CUnit*>& units, const CCountryTag& tag)
{
  int32_t count = CountHostileLandSubUnits(units, tag);
  for (CUnit* unit : units)
  {
    CList<CUnit*> one;
    one.Append(unit);
    if (CountHostileLandSubUnits(one, tag) == 0)
      continue;
    for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
      if (IsHeadquarters(sub->GetDefinition()))
        ++count;
  }
  return count;
}

// --- Missile attack ---

int32_t CTLAMAttack::GetType() const { return KEYWORD_LONG_RANGE_TLAM_ATTACK; }

void CTLAMAttack::WriteMembers(ScriptWriter& writer) const
{
  CNavalOrder::WriteMembers(writer);
  writer.WriteMember(KEYWORD_AMOUNT, m_Missiles);
  writer.WriteMember(KEYWORD_TIME, m_Countdown);
}

// One keyword stands for two values, told apart by order: m_NavalKeysRead turns true after the
// targeting mode, and a time read later is the countdown. WriteMembers must therefore keep its own
// keys after those of the base class. The range begins at -1 so that an idle order can be read
// back.
void CTLAMAttack::ReadMember(ScriptReader& reader, int32_t key)
{
  // The order base saves its own "time" (day or night) before the naval keys.
  if (key == KEYWORD_TIME && m_NavalKeysRead)
    reader.ReadInt(m_Countdown, -1, INT32_MAX);
  else if (key == KEYWORD_AMOUNT)
    reader.ReadInt(m_Missiles, 0, INT32_MAX);
  else
  {
    CNavalOrder::ReadMember(reader, key);
    if (key == KEYWORD_TARGETING_MODE)
      m_NavalKeysRead = true;
  }
}

bool CTLAMAttack::IsTargetInRange() const
{
  return GetUnit() != nullptr && IsInWeaponRange(*GetUnit(), GetProvince(), KEYWORD_LAND);
}

bool CTLAMAttack::IsValid() const
{
  const CUnit* fleet = GetUnit();
  const CProvince* target = GetProvince();
  if (fleet == nullptr || fleet->IsInCombat() || !IsLand(target) || target == fleet->GetLocation())
    return false;
  if (IsFogOfWar() && target->GetIntelLevel(fleet->GetOwner()) < 1)
    return false;
  return HasWeaponStock(*fleet, KEYWORD_LAND) && fleet->GetMaxSubUnitStat(KEYWORD_LAND) >= DistanceTo(*fleet, target);
}

// A countdown of -1 means idle, while the field's default of 0 means that the impact is due.
// Without this reset a new order would skip its launch.
void CTLAMAttack::Start()
{
  m_Countdown = -1;
  m_Missiles = 0;
  m_Damage = CFixedPoint();
  m_Weapon = CString();
}

void CTLAMAttack::Launch(CUnit& fleet, CFixedPoint distance)
{
  int32_t fired = 0;
  for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
  {
    if (ship->GetWeaponRange(KEYWORD_LAND) < distance)
      continue;
    for (const std::unique_ptr<CSubUnit>& component : ship->GetSlotComponents())
    {
      const CSubUnitDefinition& module = component->GetDefinition();
      if (module.GetWeaponCategory() != KEYWORD_LAND)
        continue;
      const int32_t store = module.GetAmmoStore();
      const int32_t held = ship->GetCurrentAmmunition(store).GetTruncated();
      const int32_t salvo = module.GetDefaultSalvo();
      const CFixedPoint speed = module.GetMaximumSpeed();
      const int32_t flight = speed == CFixedPoint() ? 0 : (distance / speed + CFixedPoint::FromRaw(500)).GetTruncated();
      // One salvo stays in store; a store below one salvo fires what it holds.
      int32_t count = held - salvo >= salvo ? salvo : held - salvo;
      // With a salvo of 4, a store of 10 fires 4, 6 fires 2, 4 fires none and 3 fires 3. Without
      // this case a store of 3 would give -1.
      if (held < salvo)
        count = std::max(held, 0);
      // Only a flight longer than the countdown so far fires, so the countdown ends as the longest
      // one fired. Flights of 3, 3 and 5 fire the first and third component. The start at -1 lets
      // a flight of 0 fire too, as for a module with no speed.
      if (flight <= m_Countdown)
        continue;
      m_Countdown = flight;
      m_Missiles += count;
      ship->SetCurrentAmmunition(store, CFixedPoint(held - count));
      m_Weapon = component->GetName();
      m_Damage = CFixedPoint(count) * module.GetStrategicAttack();
      // The count is raised before the test: priority 0 lets one component fire, priority 2 lets
      // three.
      if (++fired > GetNavalPriority())
        break;
    }
    if (fired > GetNavalPriority())
      break;
  }
  if (IsLogCategoryEnabled(LOG_COMBAT))
    KLOG(LOG_COMBAT) << "ctlamattack " << m_Missiles << " " << fired << "/" << GetNavalPriority() << std::endl;
}

// The target province must exist; Update tests it before the call. The loop runs m_Missiles down
// to 0, so none is left in the air afterwards.
void CTLAMAttack::Impact(CUnit& fleet)
{
  CProvince* target = GetProvince();
  const CCountryTag attacker = fleet.GetOwner();
  const CCountry* country = attacker.GetCountry();
  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  CProvinceBuilding* antiAir =
      buildings->GetAntiAirBuilding() != nullptr ? target->GetBuilding(buildings->GetAntiAirBuilding()) : nullptr;
  // Anti-air of level 1 or more adds a flat 1, however high it is; enemy units other than air
  // units add their own defence. Level 3 and two units of 0.5 give 2, so a damage of 1 has an
  // effect of 0.5.
  const bool defended = target->GetAntiAirLevel() >= CFixedPoint::One();
  CFixedPoint defence = defended ? CFixedPoint::One() : CFixedPoint();
  for (const CUnit* unit : target->GetUnits())
    if (!unit->IsAir() && country != nullptr && country->IsEnemy(unit->GetOwner()))
      defence += unit->GetAggregateType().GetAirDefence();
  CString report;
  int32_t category = 0;
  for (; m_Missiles > 0; --m_Missiles)
  {
    // A set targeting mode holds for all the missiles; without one each missile draws anew. The
    // draw is taken modulo 3, so categories 3 and 4 need a set mode.
    category = GetTargetingMode() != 0 ? GetTargetingMode() : NextRandom(RandomLocation(RANDOM_SOURCE, 1)) % 3;
    const CFixedPoint effect = m_Damage / defence;
    if (category == 1)
    {
      if (defended && antiAir != nullptr && antiAir->GetCurrent() > CFixedPoint())
      {
        DamageBuildingLevel(*antiAir, effect);
        report += DamageLine(antiAir->GetBuilding()->GetName(), ": ", effect, "\n");
      }
    }
    else if (category == 2 || category == 3)
    {
      CProvinceEconomy& economy = target->GetProvinceEconomy();
      // The cast is not checked at run time: a null special building stays null and is caught
      // below, but a non-null one must be a CEconomyBuilding.
      CEconomyBuilding* building =
          category == 2 ? economy.GetEconomyBuilding() : static_cast<CEconomyBuilding*>(economy.GetSpecialBuilding());
      if (building != nullptr && effect > CFixedPoint() && building->GetCapacity() > CFixedPoint())
      {
        // The effect is an amount here, not a share of what is left: a capacity of 3 hit by 0.5
        // falls to 2.5.
        building->SetCapacity(std::max(building->GetCapacity() - effect, CFixedPoint()));
        report += DamageLine(building->GetName(), ": ", effect, "\n");
      }
    }
    else if (category == 4 && CountHostileLandStrength(target->GetUnits(), attacker) > 0)
    {
      CSubUnit* victim = nullptr;
      for (CUnit* unit : target->GetUnits())
      {
        if (unit->IsAir())
          continue;
        for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
          if (IsHeadquarters(sub->GetDefinition()) && !sub->IsDestroyedByPendingDamage() &&
              sub->GetStrengthRatio() > CFixedPoint::FromRaw(100))
          {
            defence += sub->GetDefinition().GetAirDefence();
            victim = sub.get();
          }
      }
      // Worked out again because headquarters found above raised the defence: a damage of 1
      // against a defence of 2 gives 0.5, where against 1 it gave 1.
      const CFixedPoint share = m_Damage / defence;
      if (victim != nullptr && share > CFixedPoint())
      {
        const CSubUnitDefinition& type = victim->GetDefinition();
        // A share of 0.5 costs half the default organisation and a quarter of the full manpower.
        victim->AddOrganisationDamage(share * type.GetDefaultOrganisation());
        victim->AddManpowerDamage(share / CFixedPoint(2) * type.GetMaxManpowerStrength());
        CUnit* owner = victim->GetUnit();
        CString line = DamageLine(owner != nullptr ? owner->GetName() + " / " + victim->GetName() : victim->GetName(),
                                  " ", share, "% ");
        if (victim->IsDestroyedByPendingDamage())
          line += Localised(CString("TARGET_KILLED"));
        report += line + "\n";
        // The report line and the owner are taken before this point, because removing destroyed
        // sub-units may take the victim with it.
        victim->ApplyPendingDamage();
        if (owner != nullptr)
          owner->RemoveDestroyedSubUnits(false);
      }
    }
  }
  if (report.IsEmpty())
    report = Localised(CString("NO_DAMAGE"));
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountryTag player = state != nullptr ? state->GetLocalCountry() : CCountryTag();
  const CCountryTag controller = target->GetController();
  const char* kind = nullptr;
  // The message depends on the local player: the attacker gets one kind, the target's controller
  // the other, and a player on neither side gets none.
  if (player.IsValid() && player == attacker)
    kind = "CRUISEMISSILEIMPACTTHEY";
  else if (player.IsValid() && player == controller)
    kind = "CRUISEMISSILEIMPACTUS";
  CCountry* playerCountry = player.GetCountry();
  if (kind == nullptr || playerCountry == nullptr || country == nullptr)
    return;
  TextVariableList variables = playerCountry->GetTextVariables();
  variables.push_back({CString("ACTOR"), CString(attacker.GetTag())});
  variables.push_back({CString("RECIPIENT"), CString(controller.GetTag())});
  variables.push_back({CString("MESSENGER"), Localised(CString("MESSAGE_HEAD_CHAN"))});
  variables.push_back({CString("UNIT"), fleet.GetName()});
  variables.push_back({CString("TARGET"), Localised(CString("LAND_TARGETING_") + CString(category))});
  variables.push_back({CString("PROV"), target->GetName()});
  variables.push_back({CString("WEAPON"), m_Weapon});
  variables.push_back({CString("DAMAGE"), report});
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(kind)), variables, attacker,
                                 country->GetActingCapitalLocation(), controller));
}

bool CTLAMAttack::Update()
{
  CUnit* fleet = GetUnit();
  if (fleet == nullptr || GetBaseProvince(*fleet) == nullptr)
    return false;
  // Returning before the countdown makes missiles already launched wait while the fleet fights or
  // sails home.
  if (fleet->IsInCombat() || IsReturningToBase())
    return true;
  const CFixedPoint distance = DistanceTo(*fleet, GetProvince());
  if (fleet->GetMaxSubUnitStat(KEYWORD_LAND) >= distance && m_Countdown == -1)
  {
    Launch(*fleet, distance);
    return true;
  }
  // For a flight of 3, the launch sets 3, the next three updates bring it to 0, and the fourth
  // runs the impact and ends the order.
  if (m_Countdown > 0)
  {
    --m_Countdown;
    return true;
  }
  if (GetProvince() != nullptr)
    Impact(*fleet);
  m_Countdown = -1;
  return false;
}

CString CTLAMAttack::GetStatusText() const { return Localised(CString("ORDER_LONG_RANGE_TLAM_ATTACK")); }

// --- Long-range ship attack ---

int32_t CLongRangeShipAttack::GetType() const { return KEYWORD_LONG_RANGE_SHIP_ATTACK; }

void CLongRangeShipAttack::WriteMembers(ScriptWriter& writer) const
{
  CNavalOrder::WriteMembers(writer);
  // The keyword carries a unit's id here, not a province. An id that no longer finds a unit is
  // left out.
  if (GetTargetFleet() != nullptr)
    writer.WriteMember(KEYWORD_PROVINCES, m_Target);
}

void CLongRangeShipAttack::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_PROVINCES)
    reader.ReadId(m_Target);
  else
    CNavalOrder::ReadMember(reader, key);
}

CUnit* CLongRangeShipAttack::GetTargetFleet() const
{
  return m_Target.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_Target));
}

bool CLongRangeShipAttack::IsTargetInRange() const
{
  return GetUnit() != nullptr && IsInWeaponRange(*GetUnit(), GetProvince(), KEYWORD_NAVAL);
}

bool CLongRangeShipAttack::IsValid() const
{
  const CUnit* fleet = GetUnit();
  const CProvince* target = GetProvince();
  if (fleet == nullptr || fleet->IsInCombat() || !IsSea(target) || target == fleet->GetLocation())
    return false;
  return !IsFogOfWar() || target->GetIntelLevel(fleet->GetOwner()) >= 2;
}

bool CLongRangeShipAttack::Update()
{
  CUnit* fleet = GetUnit();
  if (fleet == nullptr || GetBaseProvince(*fleet) == nullptr)
    return false;
  if (fleet->IsInCombat() || IsReturningToBase())
    return true;
  if (fleet->IsRetreating())
  {
    m_Target = CID();
    ReturnToBase();
  }
  CProvince* target = GetProvince();
  const CCountry* owner = fleet->GetOwner().GetCountry();
  // An empty province does not end the order: it stays and looks again at the next update.
  if (target == nullptr || target->GetUnits().IsEmpty() || owner == nullptr)
    return true;
  // The battle takes the enemies there; without one it is not made at all.
  CUnit* last = nullptr;
  for (CUnit* unit : target->GetUnits())
    if (owner->IsAtWarWith(unit->GetOwner()))
      last = unit;
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (last == nullptr || state == nullptr)
    return true;
  CCombat* battle = state->GetCombatManager().CreateCombat(target, CCombat::KIND_NAVAL, fleet, nullptr);
  if (battle == nullptr)
    return true;
  battle->SetMission(KEYWORD_LONG_RANGE_SHIP_ATTACK, fleet->GetLocation());
  // Recorded only once the battle exists. It is the last enemy in the province's list and serves
  // the save and the status text; CreateCombat was given the province, not this unit.
  m_Target = last->GetId();
  battle->SpotNavalBattle();
  return true;
}

CString CLongRangeShipAttack::GetStatusText() const
{
  LocalisedText text = GetText(TEXT_TAG, "ORDER_LONG_RANGE_SHIP_ATTACK_S");
  const CUnit* fleet = GetTargetFleet();
  // With no target recorded, or once it is gone, the argument is empty and the text names no
  // fleet.
  text.SetArgument(CString("UNIT"), fleet != nullptr ? CString("on ") + fleet->GetName() : CString());
  return text.ToString(GetDisplayGrammar());
}

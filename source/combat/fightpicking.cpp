// Fight picking: what a unit that enters or stands in a province joins, starts, takes or bombs there.
#include "combat/combatmanager.h"

#include "combat/combat.h"
#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "espionage/strategicwarfare.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "orders/order.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

namespace
{
bool IsLandProvince(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

bool SameCountry(const CCountryTag& a, const CCountryTag& b) { return a.GetIndex() == b.GetIndex(); }

// The debug lines' switch, this machine's own: it decides what is written, never what is done.
bool IsDebugLogOn() { return IsLogCategoryEnabled(LOG_VAK_DEBUG); }

// The faction's enemy test: the country of the tag is an enemy of every country the faction fights; true when
// it fights none.
bool IsEnemyOfTargets(const CRebelFaction& faction, const CCountryTag& tag)
{
  // A tag without a country fails on the first target, but with an empty target list the loop does
  // not run and even such a tag passes. TakeControl uses this result to hand a province to its
  // former controller or its owner.
  const CCountry* country = tag.GetCountry();
  for (const CCountryTag& target : faction.GetTargets())
    if (country == nullptr || !country->IsEnemy(target))
      return false;
  return true;
}

// An army aboard a fleet or an air unit stands in no battle of the ground.
bool IsCarried(const CUnit& unit) { return unit.GetTransportingUnit() != nullptr; }

// The country of the tag is an enemy of the unit's country.
bool IsEnemyOf(const CUnit& unit, const CCountryTag& tag)
{
  const CCountry* country = unit.GetOwner().GetCountry();
  return country != nullptr && country->IsEnemy(tag);
}

void AddThreat(const CUnit& unit, EMilitaryDefine define, const CProvince& province)
{
  if (CCountry* country = unit.GetOwner().GetCountry())
    country->AddThreat(GetDefine(define), CFixedPoint::One(), province.GetId());
}

// Another army there, of another country than the unit's, not retreating, on the ground and an enemy of the
// country that would take the province.
bool IsDefended(const CProvince& province, const CUnit& unit, const CCountryTag& taker)
{
  // Two countries are compared here: the same-country test uses the unit's owner, the enemy test
  // the taker. They differ when rebels take a province for somebody else, so other units under the
  // rebels' own tag do not count as defenders. A taker without a country meets no defence.
  const CCountry* country = taker.GetCountry();
  if (country == nullptr)
    return false;
  for (const CUnit* other : province.GetUnits())
    if (!SameCountry(other->GetOwner(), unit.GetOwner()) && !other->IsRetreating() &&
        country->IsEnemy(other->GetOwner()) && other->IsArmy() && !IsCarried(*other))
      return true;
  return false;
}

// "PROVINCELOST" to the player who lost the province.
void SendProvinceLost(CProvince& province, const CCountryTag& former)
{
  const CCountryTag taker = province.GetController();
  CCountry* loser = former.GetCountry();
  if (loser == nullptr)
    return;
  TextVariableList variables = loser->GetTextVariables();
  variables.push_back({CString("MESSENGER"), GetText(TEXT_TAG, CString("MESSAGE_HEAD_MARS")).ToString(GetDisplayGrammar())});
  variables.push_back({CString("PROV"), province.GetName()});
  CString name = taker.GetName();
  if (IsRebelTag(taker))
    if (const CRebelFaction* faction = CCurrentGameState::GetInstance()->FindRebelFactionOfProvince(province.GetId()))
      name = faction->GetName();
  bool named = false;
  for (STextVariable& variable : variables)
    if (variable.key == "COUNTRY")
    {
      variable.value = name;
      named = true;
    }
  if (!named)
    variables.push_back({CString("COUNTRY"), name});
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("PROVINCELOST")), variables, taker, &province, taker));
}
} // namespace

// Runs its steps in a fixed order: join a battle, start one, take the province, then bomb. The
// later steps read what the earlier ones did to the unit, so an army that has just been drawn into
// a battle does not occupy the province in the same call.
void CCombatManager::OnUnitEntersProvince(CUnit* unit, CProvince* province)
{
  if (unit == nullptr)
    return;
  // An army in an aircraft or on a moving fleet does nothing here. Aboard a fleet that lies still
  // it goes on and may join or start a fight.
  if (const CUnit* carrier = unit->GetTransportingUnit(); carrier != nullptr && unit->IsArmy())
    if (carrier->IsAir() || (carrier->IsNavy() && carrier->IsMoving()))
      return;
  if (province == nullptr || province->GetId() == 0)
    return;
  // Nothing would change, and the province's units are not read.
  if (IsQuiet(*unit, *province) && !(unit->IsAir() && unit->GetOrder()->IsMissionTarget(province)))
    return;
  CWork work(*this);
  if (!unit->IsFightingIn(province))
    JoinCombat(province, unit);
  if (!unit->IsFightingIn(province))
    TryToPickAFight(province, unit);
  if (unit->IsArmy() && !unit->IsInCombat() && !unit->IsDisplaced() && !unit->IsRetreating() &&
      unit->GetLocation() == province && IsLandProvince(province) && province->GetOwner().IsValid())
    TakeControl(province, unit);
  if (unit->IsAir() && unit->GetOrder()->IsMissionTarget(province))
  {
    JoinBombing(province, unit);
    if (!unit->IsInBombing())
      TryToStartBombing(province, unit);
  }
}

bool CCombatManager::IsQuiet(const CUnit& unit, const CProvince& province)
{
  // An army needs its own country as controller as well, because otherwise it may have a province
  // to take: where a foreign country holds the province and no battle or other unit is present, a
  // fleet is quiet and an army is not.
  const CCountryTag& owner = unit.GetOwner();
  return province.GetCombats().IsEmpty() && province.HoldsUnitsOfOnly(owner.GetIndex()) && !IsRebelTag(owner) &&
         (!unit.IsArmy() || SameCountry(owner, province.GetController()));
}

bool CCombatManager::MayPassQuietUnitsOf(const CCountryTag& owner) { return !IsRebelTag(owner); }

bool CCombatManager::IsQuietPlaceFor(int32_t ownerIndex, const CProvince& province)
{
  // Stricter than IsQuiet, since the controller must match for fleets and aircraft too. For an
  // owner that MayPassQuietUnitsOf accepts, a true result here implies IsQuiet for that owner's
  // units. A condition that makes IsQuiet stricter has to be added here as well.
  return province.GetCombats().IsEmpty() && province.HoldsUnitsOfOnly(ownerIndex) &&
         province.GetController().GetIndex() == ownerIndex;
}

void CCombatManager::TakeControl(CProvince* province, CUnit* unit)
{
  const CCountryTag former = province->GetController();
  CCountryTag taker = unit->GetOwner();
  if (IsRebelTag(taker))
    if (const CRebelFaction* faction = CCurrentGameState::GetInstance()->FindRebelFactionOfUnit(unit))
    {
      // The three choices overwrite one another, so the last that applies wins: the independence
      // tag if it owns at least one province, then the former controller, then the owner. If just
      // the controller is an enemy of the faction's targets, taker equals former and nothing
      // changes.
      const CCountryTag& independence = faction->GetIndependenceTag();
      const CCountry* free = independence.GetCountry();
      if (!faction->IsIndependenceType() && free != nullptr && free->GetNumberOfOwnedProvinces() >= 1)
        taker = independence;
      if (IsEnemyOfTargets(*faction, former))
        taker = former;
      if (IsEnemyOfTargets(*faction, province->GetOwner()))
        taker = province->GetOwner();
    }
  // Taken by its own controller the province stays as it is: nothing to occupy, nobody to tell.
  if (SameCountry(taker, former) || IsDefended(*province, *unit, taker))
    return;
  province->Occupy(taker);
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CCountryTag& local = state->GetLocalCountry();
  // The controller is compared again after Occupy, so the message goes out when the local player's
  // country held the province before and does not hold it now.
  if (local.IsValid() && SameCountry(former, local) && !SameCountry(province->GetController(), former))
    SendProvinceLost(*province, former);
}

int32_t CCombatManager::JoinCombat(CProvince* province, CUnit* unit)
{
  // A unit on cooldown joins nothing, and an aircraft needs an order that can scramble.
  // TryToPickAFight repeats both tests, so a unit refused here cannot start a battle instead.
  if (unit->GetAirCombatCooldown() > 0 || (unit->IsAir() && !unit->GetOrder()->CanScramble()))
    return 0;
  // Offering a unit changes no province's list of battles.
  for (CCombat* battle : province->GetCombats())
  {
    const int32_t kind = battle->GetKind();
    // Land, naval and air battles are offered to their own branch. A battle of another kind passes
    // this filter, and AddUnit decides.
    if ((kind == CCombat::KIND_LAND && !unit->IsArmy()) || (kind == CCombat::KIND_NAVAL && !unit->IsNavy()) ||
        (kind == CCombat::KIND_AIR && !unit->IsAir()))
      continue;
    if (battle->AddUnit(unit))
      return kind;
  }
  return 0;
}

int32_t CCombatManager::TryToPickAFight(CProvince* province, CUnit* unit)
{
  const bool debug = IsDebugLogOn();
  if (debug)
    KLOG(LOG_COMBAT) << " CCombatManager::TryToPickAFight " << unit->GetOwner().GetTag() << " " << unit->GetName()
                     << std::endl;
  if (unit->IsFightingIn(province) || unit->GetAirCombatCooldown() > 0 ||
      (unit->IsAir() && !unit->GetOrder()->CanScramble()))
    return 0;
  CUnit* opponent = nullptr;
  for (CUnit* other : province->GetUnits())
    if (unit->CanEngage(*other, false, province) && unit->WantsToFight(*other))
    {
      opponent = other;
      break;
    }
  int32_t kind = 0;
  // The opponent decides before the terrain: an air opponent gives an air battle over land and sea
  // alike. Against others at sea CheckInterception may draw random numbers, and a failed search
  // leaves kind at 0, so no battle starts on this call.
  if (opponent != nullptr)
    kind = opponent->IsAir()                  ? CCombat::KIND_AIR
           : IsLandProvince(province)         ? CCombat::KIND_LAND
           : CheckInterception(*unit, *opponent) ? CCombat::KIND_NAVAL
                                                 : 0;
  if (debug)
    KLOG(LOG_COMBAT) << " CCombatManager::TryToPickAFight " << kind << std::endl;
  // A battle of this kind already in the province prevents a second. The kind is returned all the
  // same, so a nonzero result does not mean that the unit is fighting.
  if (kind == 0 || province->HasCombat(kind))
    return kind;
  const CCountry* owner = province->GetOwner().GetCountry();
  if (!province->GetController().IsValid() || (owner != nullptr && owner->IsEnemy(unit->GetOwner())))
    AddThreat(*unit,
              kind == CCombat::KIND_LAND    ? DEFINE_MILITARY_LAND_COMBAT_THREAT_IMPACT
              : kind == CCombat::KIND_NAVAL ? DEFINE_MILITARY_NAVAL_COMBAT_THREAT_IMPACT
                                            : DEFINE_MILITARY_AIR_COMBAT_THREAT_IMPACT,
              *province);
  if (debug)
    KLOG(LOG_COMBAT) << " fight: " << opponent->GetOwner().GetTag() << " " << opponent->GetName() << std::endl;
  CreateCombat(province, kind, unit, opponent);
  return kind;
}

int32_t CCombatManager::JoinBombing(CProvince* province, CUnit* unit)
{
  CCombat* bombing = province->GetBombing();
  if (bombing == nullptr || unit->GetBombingCooldown() > 0 || unit->IsInBombing())
    return 0;
  const int32_t kind = bombing->GetKind();
  if ((unit->IsArmy() && kind != CCombat::KIND_LAND_BOMBING) || (unit->IsNavy() && kind != CCombat::KIND_NAVAL_BOMBING))
    return 0;
  return bombing->AddUnit(unit) ? kind : 0;
}

int32_t CCombatManager::TryToStartBombing(CProvince* province, CUnit* unit)
{
  if (unit->IsInBombing() || unit->GetBombingCooldown() > 0)
    return 0;
  const COrder& order = *unit->GetOrder();
  const bool land = IsLandProvince(province);
  int32_t kind = 0;
  CUnit* target = nullptr;
  // A strike against an enemy-held land province needs no unit as target, so target stays null and
  // the later code has to allow for that.
  if (land && order.IsStrikeMission() && IsEnemyOf(*unit, province->GetController()))
    kind = CCombat::KIND_GROUND_BOMBING;
  else
  {
    for (CUnit* other : province->GetUnits())
    {
      if (other->IsAir() && !(other->IsAtBase() && order.AttacksAtBase() && order.IsMissionTarget(unit->GetLocation())))
        continue;
      if ((other->IsNavy() && !order.EngagesAtSea()) || (other->IsArmy() && !order.AttacksLandUnits()))
        continue;
      // The detection test stands before CanEngage, so its random draws are also made for fleets
      // that are refused afterwards; changing the order changes the draws.
      if (!land && other->IsNavy() && !CheckInterception(*unit, *other))
        continue;
      if (unit->CanEngage(*other, true, province) && unit->WantsToFight(*other))
      {
        target = other;
        break;
      }
    }
    if (target == nullptr)
      return 0;
    kind = target->IsNavy() ? CCombat::KIND_NAVAL_BOMBING : CCombat::KIND_LAND_BOMBING;
  }
  if (province->GetBombing() != nullptr)
    return kind;
  CreateCombat(province, kind, unit, target);
  // Threat and the bombing entry are booked when the bombing is created. A unit that joins through
  // JoinBombing, or finds a bombing already in place, adds neither.
  if (order.GetType() == KEYWORD_STRATEGIC_BOMB)
  {
    AddThreat(*unit, DEFINE_MILITARY_BOMBING_THREAT_IMPACT, *province);
    const CCountryTag victim = target != nullptr ? target->GetOwner() : province->GetController();
    if (CCountry* country = victim.IsValid() ? victim.GetCountry() : nullptr)
      country->GetStrategicWarfare().AddBombing(GetDefine(DEFINE_MILITARY_STRAT_BOMBING_PENALTY),
                                                CCurrentGameState::GetInstance()->GetCurrentDate());
  }
  return kind;
}

/*
 * Lets a fleet or air unit hunt enemy convoys in its province. The raider's strength and detection
 * are summed up first, then a convoy is picked by random draws, and a raider that is too weak is
 * turned away. Otherwise a temporary fleet standing for part of the convoy fights a few hourly
 * steps against the raider. The damage done to that fleet is translated back into lost ships and
 * strategic damage, and the fleet is then deleted.
 */
#include "unit/convoyraid.h"

#include "combat/bombing.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "economy/convoy.h"
#include "espionage/strategicwarfare.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/combatexperience.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr const char* RANDOM_SOURCE = "unit";
constexpr int32_t RAID_STEPS = 5;
// A fifth of the route is the stretch the raider meets.
constexpr int32_t ROUTE_SHARE = 5;
constexpr CFixedPoint LOSS_FACTOR = CFixedPoint::FromRaw(20);
constexpr CFixedPoint LEAST_COUNTED_LOSS = CFixedPoint::FromRaw(300);

CString ProvinceName(int32_t id)
{
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(id);
  return province != nullptr ? province->GetName() : CString();
}

// To the nearest whole number, a half to the even one.
int32_t RoundHalfEven(CFixedPoint value)
{
  // 2.500 gives 2 and 3.500 gives 4, while 2.501 gives 3.
  const int32_t whole = value.GetRaw() / 1000;
  const int32_t rest = value.GetRaw() % 1000;
  return rest > 500 || (rest == 500 && whole % 2 != 0) ? whole + 1 : whole;
}

// The raider's strength against convoys: each sub-unit's convoy attack (a fleet's) or sea attack (an air
// unit's) by its strength and organisation, a hundredth of it; and its best surface detection.
void MeasureRaider(const CUnit& raider, CFixedPoint& strength, CFixedPoint& detection)
{
  for (const std::unique_ptr<CSubUnit>& subUnit : raider.GetSubUnits())
  {
    const CSubUnitDefinition& type = subUnit->GetDefinition();
    detection = std::max(detection, type.GetSurfaceDetection());
    CFixedPoint value = raider.IsNavy() ? type.GetConvoyAttack() : type.GetSeaAttack();
    value = value * subUnit->GetStrengthRatio();
    value = value * subUnit->GetOrganisation();
    // An attack of 5.000 at strength ratio 0.800 and organisation 50.000 makes 200.000, which
    // counts as 2.000. The product is taken in 64 bits because a raw value times 1000 can pass the
    // range of 32 bits.
    value = CFixedPoint::FromSaturatedRaw(int64_t{value.GetRaw()} * 1000 / 100000);
    strength += value;
  }
}

CConvoy* FindTarget(const CProvince& province, const CCountry& raiderCountry, CFixedPoint strength,
                    CFixedPoint detection)
{
  CConvoy* target = nullptr;
  for (CConvoy* convoy : province.GetConvoys())
  {
    // These tests come before the draw, so a convoy that is no possible target uses up no random
    // number. Those that pass cost one draw apiece, even when a target is already held; leaving
    // the loop early would shift later draws.
    if (convoy == nullptr || !raiderCountry.IsEnemy(convoy->GetOwner()) || convoy->GetTransports() <= 0)
      continue;
    const int32_t draw = NextRandom(RandomLocation(RANDOM_SOURCE, __LINE__));
    // A detection of 10.000 finds the convoy on remainders 0 to 9, that is 10 of the 50.
    if (draw % 50 >= detection.GetTruncated())
      continue;
    // With strength 3.000 and found convoys of escort strength 5.000, 2.000 and 4.000, the first
    // is held for want of another, the second replaces it and the third does not, so the second is
    // the target.
    if (strength >= convoy->GetEscortStrength() || target == nullptr)
      target = convoy;
  }
  return target;
}

void PostTooStrong(CCountry& raiderCountry, const CUnit& raider, CProvince& province, const CConvoy& convoy)
{
  TextVariableList variables = raiderCountry.GetTextVariables();
  variables.push_back({CString("PROV"), province.GetName()});
  variables.push_back({CString("LOCATION"), province.GetName()});
  variables.push_back(
      {CString("CONVOY"), ProvinceName(convoy.GetStartProvince()) + " - " + ProvinceName(convoy.GetEndProvince())});
  variables.push_back({CString("EVIL"), CString(convoy.GetOwner().GetTag())});
  variables.push_back({CString("UNIT"), raider.GetName()});
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("CONVOY_TOO_STRONG")), variables,
                                 raiderCountry.GetCountryTag(), &province, convoy.GetOwner()));
}

// A ship of the type at the convoy country's levels of the type's technologies.
std::unique_ptr<CSubUnit> ConvoyShip(const CSubUnitDefinition& type, const CCountry& country)
{
  std::unique_ptr<CSubUnit> ship = CreateSubUnit(type);
  // An entry without a technology keeps the level the new ship came with. The levels are set
  // before the sum and the definition update, which come after the whole list is done.
  for (CSubUnit::STechnologyEntry& entry : ship->GetTechnologyEntries())
    if (entry.technology != nullptr)
      entry.level = country.GetTechnologyStatus().GetLevel(entry.technology->GetIndex());
  ship->SumTechnologyLevels();
  ship->UpdateDefinition(false);
  ship->SetOwnerTag(country.GetCountryTag());
  return ship;
}
CFixedPoint Stretch(const CConvoy& convoy)
{
  // A path of 23 provinces gives 4.600; one of 3 gives 0.600 and is raised to 1.000. The lower
  // bound also keeps the division in ShareOf from meeting zero on an empty path.
  return std::max(CFixedPoint(static_cast<int32_t>(convoy.GetPath().size())) / CFixedPoint(ROUTE_SHARE),
                  CFixedPoint::One());
}

CFixedPoint ShareOf(int32_t ships, CFixedPoint stretch)
{
  const CFixedPoint value = CFixedPoint(ships) / stretch;
  // 2 ships over a stretch of 4.600 come to less than one and count as 1.000, while 7 ships stay
  // at about 1.521. No ships at all stay at 0.
  return value > CFixedPoint() && value < CFixedPoint::One() ? CFixedPoint::One() : value;
}

CFixedPoint EscortShare(const CConvoy& convoy) { return ShareOf(convoy.GetEscorts(), Stretch(convoy)); }
} // namespace

std::unique_ptr<CUnit> MakeConvoyFleet(const CConvoy& convoy)
{
  const CCountry* country = convoy.GetOwner().IsValid() ? convoy.GetOwner().GetCountry() : nullptr;
  if (country == nullptr)
    return nullptr;
  std::unique_ptr<CUnit> fleet = CreateUnit(CUnit::KIND_NAVY, convoy.GetOwner());
  if (const CGameState* state = CCurrentGameState::GetExisting())
    fleet->SetDisplay(state->GetInGameIdler());
  fleet->SetOwner(convoy.GetOwner());
  const CFixedPoint escorts = EscortShare(convoy);
  const CFixedPoint transports = ShareOf(convoy.GetTransports(), Stretch(convoy));
  const int32_t ships = RoundHalfEven(escorts + transports);
  const CSubUnitDataBase& types = *GetSubUnitDataBase();
  const CSubUnitDefinition* destroyer = types.GetSubUnit("destroyer");
  const CSubUnitDefinition* transport = types.GetSubUnit("transport_ship");
  // The escorts' fraction goes to the transports: 1.500 escorts and 2.000 transports sum to 3.500,
  // rounded to 4 ships, of which the first is a destroyer and the other three are transports. A
  // type that is null adds no ship, so the fleet can come out smaller than the count, or empty.
  for (int32_t i = 0; i < ships; ++i)
    if (const CSubUnitDefinition* type = i < escorts.GetTruncated() ? destroyer : transport)
      fleet->AddSubUnit(ConvoyShip(*type, *country));
  return fleet;
}

bool RaidConvoys(CUnit& raider)
{
  CProvince* province = raider.GetLocation();
  CCountry* raiderCountry = raider.GetOwner().IsValid() ? raider.GetOwner().GetCountry() : nullptr;
  if (province == nullptr || raiderCountry == nullptr || (!raider.IsNavy() && !raider.IsAir()))
    return false;
  CFixedPoint strength;
  CFixedPoint detection;
  MeasureRaider(raider, strength, detection);
  CConvoy* convoy = FindTarget(*province, *raiderCountry, strength, detection);
  // A raider without sub-units is turned back after the search, so the draws for it have been made
  // by then.
  if (convoy == nullptr || raider.GetSubUnits().empty())
    return false;
  CCountry* convoyCountry = convoy->GetOwner().IsValid() ? convoy->GetOwner().GetCountry() : nullptr;
  if (convoyCountry == nullptr)
    return false;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CTorDate today = state->GetCurrentDate();

  CFixedPoint damage = GetDefine(DEFINE_MILITARY_STRAT_CONVOY_DAMAGE);
  // The define's damage is spread over the country's convoys: with 4 of them a single raid counts
  // a quarter. An empty list leaves it whole and avoids a division by zero.
  const int32_t convoys = static_cast<int32_t>(convoyCountry->GetConvoyList().size());
  if (convoys > 0)
    damage = damage / CFixedPoint(convoys);
  // The factor for air units comes after the target is chosen, so FindTarget compares their plain
  // strength and the test below compares five times that.
  if (raider.IsAir())
    strength = strength * 5;
  if (convoy->GetEscortStrength() > strength)
  {
    if (IsLocalPlayersCountry(raider.GetOwner()))
      PostTooStrong(*raiderCountry, raider, *province, *convoy);
    // The amount is negative: a damage of 2.000 enters as -0.200.
    convoyCountry->GetStrategicWarfare().AddConvoy(-CFixedPoint::FromSaturatedRaw(int64_t{damage.GetRaw()} / 10),
                                                   today);
    return false;
  }

  // The fleet cannot be null here, because the convoy's country was found above by the same test
  // that MakeConvoyFleet makes.
  std::unique_ptr<CUnit> fleet = MakeConvoyFleet(*convoy);
  // Taken before OnAttacked reports the losses, so the halving below goes by the escorts the
  // convoy had when it was met.
  const bool escorted = EscortShare(*convoy) > CFixedPoint();
  if (!fleet->GetSubUnits().empty())
  {
    fleet->SetLocation(province);
    // Noted so that a bombing the raider was already in can be added again at the end, should it
    // no longer be the raider's current one.
    CCombat* bombing = raider.GetBombing();
    std::unique_ptr<CCombat> battle;
    if (raider.IsNavy())
      battle = std::make_unique<CNavalCombat>();
    else
      battle = std::make_unique<CNavalBombing>();
    battle->SetConvoy(true);
    battle->CreateCombatants();
    battle->SetProvince(province);
    battle->GetAttacker()->AddUnit(&raider);
    battle->GetDefender()->AddUnit(fleet.get());
    battle->Start();
    for (CUnit* side : {&raider, fleet.get()})
      for (const std::unique_ptr<CSubUnit>& subUnit : side->GetSubUnits())
        subUnit->SetCurrentDistance(CFixedPoint::One());
    // GainCombatExperience looks for enemies in the raider's own combats, so the battle has to be
    // entered there before the first step.
    raider.AddCombat(battle.get());
    for (int32_t step = 0; step < RAID_STEPS; ++step)
    {
      // The zero amount has the gain worked out from the enemy fleet as it stands before this
      // hour's fighting.
      GainCombatExperience(raider, CFixedPoint());
      battle->HourlyUpdate();
    }
    // The raider must let go of the battle before it is destroyed below, or it would keep a
    // dangling pointer.
    raider.RemoveCombat(battle.get());

    CFixedPoint lostTransports;
    CFixedPoint lostEscorts;
    for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
    {
      const CFixedPoint loss = ship->GetMaxEquipmentStrength() - ship->GetEquipmentStrength();
      (ship->GetDefinition().IsTransport() ? lostTransports : lostEscorts) += loss;
    }
    const CFixedPoint escortsLost = lostEscorts * LOSS_FACTOR;
    CFixedPoint transportsLost = lostTransports * LOSS_FACTOR;
    // A loss of 40.000 strength gives 0.800, which is raised to one whole transport; 15.000 gives
    // exactly 0.300 and is not. Escort losses get no such lift.
    if (transportsLost > LEAST_COUNTED_LOSS && transportsLost < CFixedPoint::One())
      transportsLost = CFixedPoint::One();
    if (escortsLost >= CFixedPoint::One() || transportsLost >= CFixedPoint::One())
    {
      convoy->OnAttacked(RoundHalfEven(transportsLost), RoundHalfEven(escortsLost), raider.GetOwner(), province);
      // The unrounded losses count here: damage 0.500 with 1.000 escorts and 2.000 transports lost
      // makes 1.500, or 0.750 for an escorted convoy.
      CFixedPoint struck = damage * (escortsLost + transportsLost);
      if (escorted)
        struck = struck / 2;
      convoyCountry->GetStrategicWarfare().AddConvoy(struck, today);
    }
    // The date is set after a battle even when no ship was lost.
    province->SetLastConvoyAttack(today);
    // The battle holds the temporary fleet as its defender, so it goes before that fleet is
    // deleted.
    battle.reset();
    if (bombing != nullptr && raider.GetBombing() != bombing)
      raider.AddCombat(bombing);
  }
  // A fleet made for the raid: its end costs its country no officers and sinks none of its ships.
  CUnit* left = fleet.release();
  // The pointer was released, so from here the fleet is removed through the game state and not by
  // a unique_ptr. This path is also taken when the fleet had no ships and no battle was fought,
  // and it still reports the convoy as engaged.
  convoyCountry->AddUnit(left);
  state->DeleteUnitWithoutRefund(left);
  return true;
}

// The nuclear forces' operations that read the map, the units and the game state: rank, reach, targets, the
// strike plan and its commands, the launch and impact notices, the impact itself and the hourly response.
#include "nuclear/nuclearforces.h"

#include "ai/aistrategy.h"
#include "commands/nuclearcommands.h"
#include "commands/unitordercommands.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "nuclear/nuclearstrikes.h"
#include "province/nuclearimpact.h"
#include "province/nuclearlaunch.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <map>

namespace
{
const char* const SOURCE = "nuclearforces.cpp";
// A target has had enough above this estimate.
const CFixedPoint ENOUGH = CFixedPoint::FromRaw(700);
// Missiles from submarines and silos count together towards this limit; bombs carried by wings are
// not held to it.
constexpr int32_t MOST_MISSILES_A_TARGET = 3;

// Null while no game state exists, so every user below tests the pointer before reading through
// it.
CCurrentGameState* State() { return CCurrentGameState::GetExisting(); }

CProvince* ProvinceOf(int32_t id)
{
  const CCurrentGameState* state = State();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

// An invalid tag is never asked for its country; it gives null, the same answer callers must
// handle for a missing country.
CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// range ≥ distance × 1000, range in thousandths.
bool InRange(CFixedPoint range, int32_t distance) { return int64_t{range.GetRaw()} >= int64_t{distance} * 1000; }

// The armed part of a submarine: its payload with a warhead in store.
const CSubUnit* ArmedPayload(const CSubUnit& ship)
{
  const CSubUnit* payload = ship.FindNuclearPayload();
  if (payload == nullptr || ship.GetCurrentAmmunition(payload->GetDefinition().GetAmmoStore()) <= CFixedPoint())
    return nullptr;
  return payload;
}

// The wing test has to come first: the static cast is only valid for a sub-unit that really is a
// CWing.
bool HasNuclearOption(const CSubUnit& sub) { return sub.IsWing() && static_cast<const CWing&>(sub).IsNuclear(); }

// The first controlled province of the target within range of the place.
bool ReachesAnyOf(const CCountryTag& target, const CProvince& from, CFixedPoint range)
{
  const CCountry* country = CountryOf(target);
  if (country == nullptr)
    return false;
  // Walks what the target controls rather than what it owns, so occupied land counts for its
  // occupier. One hit settles the answer, and a country controlling nothing is out of reach.
  for (const int32_t id : country->GetControlledProvinces())
    if (const CProvince* province = ProvinceOf(id); province != nullptr && InRange(range, from.GetDistanceTo(province)))
      return true;
  return false;
}

bool HasFriendlyUnits(const CProvince& province, const CCountry& country)
{
  for (const CUnit* unit : province.GetUnits())
    if (unit != nullptr && (unit->GetOwner().GetIndex() == country.GetCountryTag().GetIndex() ||
                            country.IsAlliedOrCobelligerent(unit->GetOwner())))
      return true;
  return false;
}

// Income plus services, raised for a finished type of economy building by income × cost / 1000.
// Both raw values are in thousandths, so an income of 2.000 and a cost of 500.000 give 2000 ×
// 500000 / 1000000 = 1000 raw, which adds 1.000. The product is formed in 64 bits because it can
// pass the 32-bit range. Cutting the fraction at the end turns a value below one into 0, which
// Collect then drops.
int32_t EconomicValue(const CProvince& province)
{
  const CProvinceEconomy& economy = province.GetProvinceEconomy();
  CFixedPoint value = economy.GetIncome() + economy.GetServices();
  const CEconomyBuilding* building = economy.GetEconomyBuilding();
  if (building != nullptr && building->GetTemplate() != nullptr &&
      building->GetTemplate()->GetType() == KEYWORD_ECONOMY_BUILDING)
    value += CFixedPoint::FromSaturatedRaw(int64_t{economy.GetIncome().GetRaw()} *
                                           building->GetTemplate()->GetCost().GetRaw() / 1000000);
  return value.GetTruncated();
}

// The target walk of one selection: candidates kept in descending order of their value, equal values in input
// order.
template <typename Value>
void Collect(const CCountry* country, const std::vector<int32_t>& input, std::vector<int32_t>& output, Value&& value)
{
  // Values run parallel to the output, entry for entry. Ids already in the output are valued again
  // so that new ones can be merged among them; this relies on the output arriving in descending
  // order.
  std::vector<int32_t> values;
  values.reserve(output.size());
  for (const int32_t id : output)
  {
    const CProvince* province = ProvinceOf(id);
    values.push_back(province != nullptr ? value(*province) : 0);
  }
  for (const int32_t id : input)
  {
    const CProvince* province = ProvinceOf(id);
    // Blast and fallout would strike the units standing there, so a province holding the country's
    // own or allied troops is no target. Without a country this test is left out.
    if (province == nullptr || (country != nullptr && HasFriendlyUnits(*province, *country)))
      continue;
    const int32_t own = value(*province);
    // Zero means nothing worth a warhead. Because of this filter and the null test above, every id
    // added here names an existing province with a value.
    if (own == 0)
      continue;
    // Searching from the back and stopping at the first value that is not smaller puts a newcomer
    // behind its equals. With 9, 5, 5 in the list, another 5 goes in last and a 7 goes to the
    // second place. Both vectors must receive the insertion at the same index.
    size_t at = values.size();
    while (at > 0 && values[at - 1] < own)
      --at;
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(at), own);
    output.insert(output.begin() + static_cast<std::ptrdiff_t>(at), id);
  }
}

// The weapon's name for the notices: the owner's nearest model of the unit's first sub-unit, "N/A" without one.
CString ModelName(const CUnit& unit)
{
  const CCountry* owner = CountryOf(unit.GetOwner());
  if (owner != nullptr && !unit.GetSubUnits().empty())
  {
    const CSubUnit& first = *unit.GetSubUnits().front();
    if (const CHistoricalModelList* models = owner->GetUnitTypeModels(first.GetDefinition().GetIndex()))
      if (const CHistoricalModel* model = models->FindBestModel(first.GetTechnologyLevels()))
        return model->GetDisplayName();
  }
  return CString("N/A");
}

// A bomber's bomb: the level the attacker has of the free-fall bomb.
CString BombName(const CCountryTag& attacker)
{
  const CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
  const CTechnology* bomb = technologies != nullptr ? technologies->GetTechnology(CString("nuclear_freefall_bomb")) : nullptr;
  const CCountry* country = CountryOf(attacker);
  if (bomb == nullptr || country == nullptr)
    return CString("N/A");
  const int32_t level = country->GetTechnologyStatus().GetLevel(bomb->GetIndex());
  // The key is built from tag and level: a tag of USA at level 3 looks up USA_NUCLEAR_BOMB_LEVEL3.
  return GetText(TEXT_TAG, CString(attacker.GetTag()) + "_NUCLEAR_BOMB_LEVEL" + CString(level)).ToString(GetDisplayGrammar());
}

// The notices start from the variables of the country played on this machine and append their own.
// Without such a country they start from an empty list.
TextVariableList PlayerVariables()
{
  const CCurrentGameState* state = State();
  CCountry* player = state != nullptr ? CountryOf(state->GetLocalCountry()) : nullptr;
  return player != nullptr ? player->GetTextVariables() : TextVariableList();
}

bool IsLocalCountry(const CCountryTag& tag)
{
  const CCurrentGameState* state = State();
  return state != nullptr && tag.IsValid() && state->GetLocalCountry().GetIndex() == tag.GetIndex();
}

// The country is handed over together with its acting capital as the place of the message; an
// unknown country leaves the place null.
void SendMessage(const char* type, const TextVariableList& variables, const CCountryTag& country)
{
  const CCountry* about = CountryOf(country);
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(type)), variables, country,
                                 about != nullptr ? about->GetActingCapitalLocation() : nullptr, country));
}

// "1.5" with the decimals, rounded half away from zero.
CString Decimals(CFixedPoint value, int32_t decimals) { return CString(value, decimals); }

// (killed / (total / 100)) / 100, capped at 1.000; 0 for no people.
CFixedPoint Share(int32_t killed, int32_t total)
{
  if (total <= 0)
    return CFixedPoint();
  // Dividing the total by 100 first keeps the numbers small: 5000 killed of 200000 gives 5000 /
  // 2000 = 2.5, then 0.025. The result is a fraction, so callers multiply by 100 to print a
  // percentage.
  const CFixedPoint share = CFixedPoint(killed) / CFixedPoint(total / 100) / 100;
  return std::min(share, CFixedPoint::One());
}

// The destroyed count comes first, then the damaged one. In these literals the hex escape ends at
// R, W or Y because those are not hex digits; a letter from A to F directly after it would be read
// as part of the escape.
CString DamageLine(const char* key, int32_t destroyed, int32_t damaged)
{
  return Localised(key) + "\xA7R" + CString(destroyed) + "\xA7W" + Localised("NUCLEAR_DAMAGE_KILL") + ", \xA7Y" +
         CString(damaged) + "\xA7W" + Localised("NUCLEAR_DAMAGE_DMG");
}

// The machine posts the commands of a step that every machine runs alike only when it issues the ticks.
bool IssuesTheClock()
{
  const CCurrentGameState* state = State();
  const CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  const CSession* session = idler != nullptr ? idler->GetSession() : nullptr;
  // A local session has no server to issue the ticks, so it counts as the issuer itself. Without a
  // session nobody does.
  return session != nullptr && (session->GetKind() == SESSION_KIND_LOCAL || session->IsServer());
}

// Takes ownership. Without a session the command is not queued for later but destroyed when the
// parameter goes out of scope.
void Post(std::unique_ptr<CCommand> command)
{
  const CCurrentGameState* state = State();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  if (CSession* session = idler != nullptr ? idler->GetSession() : nullptr)
    session->PostCommand(std::move(command));
}

// Null both for an id the registry does not know and for an object that is no sub-unit. The plan
// keeps ids rather than pointers, so a carrier that has gone is noticed here instead of being read
// through a dangling pointer.
CSubUnit* FindSubUnit(const CID& id)
{
  return dynamic_cast<CSubUnit*>(IdRegistry::Find(id));
}
} // namespace

// --- Rank and reach ---

int32_t CNuclearForces::GetNuclearRank() const
{
  const CCurrentGameState* state = State();
  if (state == nullptr)
    return 1;
  // (country index, power), strongest first; equal powers keep the country list's order.
  std::vector<std::pair<int32_t, CFixedPoint>> ranked;
  for (const CCountry* country : state->GetCountries())
  {
    if (country == nullptr)
      continue;
    const CFixedPoint power = country->GetNuclearForces().GetNuclearPower();
    // A power below one thousandth, the smallest step of the fixed-point type, leaves a country
    // out of the ranking altogether.
    if (power.GetRaw() < 1)
      continue;
    size_t at = ranked.size();
    while (at > 0 && ranked[at - 1].second < power)
      --at;
    ranked.insert(ranked.begin() + static_cast<std::ptrdiff_t>(at), {country->GetCountryTag().GetIndex(), power});
  }
  // The rank is the place counted from one. With powers 5, 3 and 3 the ranks are 1, 2 and 3, the
  // equal pair in list order, and a country without power gets 4, one behind the last ranked.
  for (size_t place = 0; place < ranked.size(); ++place)
    if (ranked[place].first == m_Owner.GetIndex())
      return static_cast<int32_t>(place) + 1;
  return static_cast<int32_t>(ranked.size()) + 1;
}

// Counts silos, not missiles: a silo whose building holds a sub-unit adds one, however much
// ammunition it has, if that sub-unit's range covers at least one province the target controls.
int32_t CNuclearForces::GetSilosReach(const CCountryTag& target) const
{
  const CCountry* country = CountryOf(m_Owner);
  if (country == nullptr)
    return 0;
  int32_t count = 0;
  for (const int32_t id : country->GetSiloProvinces())
  {
    const CProvince* silo = ProvinceOf(id);
    const CSpecialBuilding* building = silo != nullptr ? silo->GetSpecialBuilding() : nullptr;
    if (building == nullptr || building->GetSubUnit() == nullptr)
      continue;
    if (ReachesAnyOf(target, *silo, building->GetSubUnit()->GetDefinition().GetRange()))
      ++count;
  }
  return count;
}

// Counts armed ships, not warheads: a submarine with four warheads in store adds one. Range is
// asked once for the whole fleet from where it stands, so either all its armed ships count or none
// do. A fleet without a location is passed over, since there is no place to measure from.
int32_t CNuclearForces::GetBoomersReach(const CCountryTag& target) const
{
  const CCountry* country = CountryOf(m_Owner);
  if (country == nullptr)
    return 0;
  int32_t sum = 0;
  for (const CUnit* unit : country->GetUnits())
  {
    if (unit == nullptr || !unit->IsNavy() || !unit->HasMissileSubmarine() || unit->GetLocation() == nullptr)
      continue;
    int32_t armed = 0;
    for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
      armed += ArmedPayload(*ship) != nullptr ? 1 : 0;
    if (ReachesAnyOf(target, *unit->GetLocation(), unit->GetAggregateType().GetRange()))
      sum += armed;
  }
  return sum;
}

// Works like the count for submarines, but per wing: an air unit needs some strategic attack, and
// only its wings with the nuclear option are added. A unit with two such wings and one plain wing
// adds 2 when it reaches the target.
int32_t CNuclearForces::GetNuclearBombersReach(const CCountryTag& target) const
{
  const CCountry* country = CountryOf(m_Owner);
  if (country == nullptr)
    return 0;
  int32_t sum = 0;
  for (const CUnit* unit : country->GetUnits())
  {
    if (unit == nullptr || !unit->IsAir() || unit->GetAggregateType().GetStrategicAttack() <= CFixedPoint() ||
        unit->GetLocation() == nullptr)
      continue;
    int32_t armed = 0;
    for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
      armed += HasNuclearOption(*wing) ? 1 : 0;
    if (ReachesAnyOf(target, *unit->GetLocation(), unit->GetAggregateType().GetRange()))
      sum += armed;
  }
  return sum;
}

// --- Targets ---

void CNuclearForces::CollectEconomicTargets(const std::vector<int32_t>& input, std::vector<int32_t>& output) const
{
  // The owner goes along so that Collect can leave out provinces with friendly units; an unknown
  // owner passes null and so switches that test off.
  Collect(CountryOf(m_Owner), input, output, [](const CProvince& province) { return EconomicValue(province); });
}

void CNuclearForces::CollectMilitaryTargets(const std::vector<int32_t>& input, std::vector<int32_t>& output) const
{
  Collect(CountryOf(m_Owner), input, output, [](const CProvince& province) { return GetNuclearTargetValue(province); });
}

void CNuclearForces::CollectAllTargets(const std::vector<int32_t>& input, std::vector<int32_t>& output) const
{
  // Each part is a whole number before the sum, so a province valued 3 for its economy and 4 as a
  // military target ranks at 7, ahead of one with 6 from a single part.
  Collect(CountryOf(m_Owner), input, output,
          [](const CProvince& province) { return EconomicValue(province) + GetNuclearTargetValue(province); });
}

CString CNuclearForces::GetTargetSelectionText() const
{
  switch (m_TargetSelection)
  {
  case NUCLEAR_STRIKE_MILITARY: return Localised("SELECT_MILITARY");
  case NUCLEAR_STRIKE_ECONOMY: return Localised("SELECT_ECONOMY");
  case NUCLEAR_STRIKE_ALL: return Localised("SELECT_ALL");
  default: return CString();
  }
}

void CNuclearForces::UpdateBoomerTargets()
{
  // Cleared before the early return, so a country that has lost its last missile submarine does
  // not keep old targets.
  m_BoomerTargets.clear();
  const CCountry* country = CountryOf(m_Owner);
  const CCurrentGameState* state = State();
  if (m_Boomers == 0 || country == nullptr || state == nullptr)
    return;
  std::vector<int32_t> candidates;
  const auto appendOwned = [&candidates](const CCountry* other)
  {
    if (other != nullptr)
      for (const int32_t id : other->GetOwnedProvinces())
        candidates.push_back(id);
  };
  // The war targets of the country's strategy come first. Only when they yield no province at all
  // does the search widen to every country that is neither an ally nor a member of the same
  // faction.
  for (const std::unique_ptr<CCountryWarTargetValue>& target : country->GetAIStrategy().GetWarTargets())
    if (target != nullptr)
      appendOwned(CountryOf(target->GetCountryTag()));
  if (candidates.empty())
    for (const CCountry* other : state->GetCountries())
    {
      if (other == nullptr || other == country || country->GetRelation(other->GetCountryTag()).HasAlliance())
        continue;
      // Having a faction is tested first, otherwise two countries without one could compare as
      // equal and spare each other.
      if (country->HasFaction() && other->GetFaction() == country->GetFaction())
        continue;
      appendOwned(other);
    }
  std::vector<int32_t> best;
  CollectMilitaryTargets(candidates, best);
  for (const int32_t id : best)
  {
    // One target more than there are boomers: with 3 of them the list ends at 4, taken from the
    // front where the most valuable stand.
    if (static_cast<int32_t>(m_BoomerTargets.size()) >= m_Boomers + 1)
      break;
    m_BoomerTargets.push_back(id);
  }
}

// Gathers sea provinces along the routes to the boomer targets and draws one of them. The target
// tag is written only when a province is returned; with null the caller's value is left as it was.
CProvince* CNuclearForces::ChooseBoomerPatrolProvince(const CUnit& fleet, CCountryTag& target,
                                                       CSimpleRandom& random) const
{
  // Two steps: the fleet names its strongest carrier, and that ship names the weapon whose range
  // decides below.
  const CSubUnit* strongest = fleet.FindStrongestNuclearPayload();
  const CSubUnit* weapon = strongest != nullptr ? strongest->FindNuclearPayload() : nullptr;
  CProvince* location = fleet.GetLocation();
  if (weapon == nullptr || location == nullptr)
    return nullptr;
  const CFixedPoint range = weapon->GetDefinition().GetRange();
  // Each candidate sea province with the province it covers.
  std::vector<std::pair<CProvince*, const CProvince*>> candidates;
  for (const int32_t id : m_BoomerTargets)
  {
    const CProvince* covered = ProvinceOf(id);
    const COwnerArea* area = covered != nullptr ? covered->GetOwnerArea() : nullptr;
    CProvince* destination = area != nullptr ? area->GetFirstProvince() : nullptr;
    // A target's port is seldom one the fleet may enter: it then heads for the port's waters, or no route
    // would ever lead to an enemy.
    if (destination != nullptr && destination->GetTemplate() != nullptr && destination->GetTemplate()->IsLand() &&
        !fleet.MayEnter(destination))
      destination = ProvinceOf(destination->GetTemplate()->GetLinkedProvinceId());
    CList<int32_t> path;
    // A target that cannot be reached by the fleet's own pathfinding adds no candidates, but the
    // remaining targets are still tried.
    if (destination == nullptr || !CPathFind().FindPath(&fleet, location, destination, path))
      continue;
    for (const int32_t step : path)
    {
      CProvince* province = ProvinceOf(step);
      if (province == nullptr || province->GetTemplate() == nullptr)
        continue;
      CFixedPoint distance;
      location->GetNavalDistance(step, distance);
      // Land is let through this test and water with an owner is not, so the patrol keeps out of
      // waters that belong to somebody.
      const bool ownedSea = !province->GetTemplate()->IsLand() && province->GetOwner().IsValid();
      // The distance is measured from the fleet's present place to the step, and a province with
      // any unit in it is passed over. Routes to different targets may share steps; such a
      // province is then listed once for each target, which raises its chance in the draw and
      // keeps each target paired with it.
      if (distance <= range && !ownedSea && province->GetUnits().IsEmpty())
        candidates.emplace_back(province, covered);
    }
  }
  if (candidates.empty())
    return nullptr;
  // The cast to unsigned keeps the remainder from being negative, and the empty list has been
  // dealt with above, so the divisor is at least one. The draw advances the random generator
  // exactly once, and not at all when there is no candidate.
  const auto& [province, covered] =
      candidates[static_cast<uint32_t>(random.GetInteger()) % static_cast<uint32_t>(candidates.size())];
  target = covered->GetOwner();
  return province;
}

// --- The plan ---

void CNuclearForces::AllocateStrikes(int32_t icbms, int32_t slbms, int32_t bombers, const std::vector<int32_t>& provinces)
{
  // Every plan starts from nothing. This also means that each early return below leaves an empty
  // plan, which ExecuteLaunchPlan can run without effect.
  ClearLaunchPlan();
  std::vector<int32_t> candidates;
  switch (m_TargetSelection)
  {
  case NUCLEAR_STRIKE_MILITARY: CollectMilitaryTargets(provinces, candidates); break;
  case NUCLEAR_STRIKE_ECONOMY: CollectEconomicTargets(provinces, candidates); break;
  case NUCLEAR_STRIKE_ALL: CollectAllTargets(provinces, candidates); break;
  default: return;
  }
  const CCountry* country = CountryOf(m_Owner);
  if (candidates.empty() || country == nullptr)
    return;
  const int32_t n = static_cast<int32_t>(candidates.size());
  // Fixed here, before the three counts are run down; the bomber stage compares this first sum
  // with the number of targets, while the missile stages compare what is left of their own kind.
  const int32_t asked = icbms + slbms + bombers;
  // Runs on through all three stages, so no two launches of one plan share a key. The missile
  // commands carry it along; the order to a wing does not.
  int32_t key = 0;
  // Looked up by id only, never walked.
  std::map<int32_t, int32_t> warheadsPerTarget;
  // Holds the damage expected from the latest weapon assigned to a target. A further weapon
  // replaces the figure instead of adding to it.
  std::map<int32_t, CFixedPoint> estimate;
  // Launches planned so far per ship or wing. Nothing is taken from the stores while planning, so
  // these counts are what stops a carrier from being given more than it has.
  std::map<const CSubUnit*, int32_t> carrierLoad;
  std::map<const CSubUnit*, int32_t> siloLoad;
  // Works out the general damage of one weapon on the target as it stands now. The last argument
  // is true here, while ResolveImpact passes false for the strike that really happens. An unknown
  // province gives the untouched record's figure.
  const auto estimateOf = [](int32_t target, CFixedPoint yield)
  {
    SNuclearImpact record;
    if (CProvince* province = ProvinceOf(target))
      NuclearImpact(*province, record, yield, true);
    return record.generalDamage;
  };
  // Lists each struck owner once, in the order in which the plan first reaches it. Called only
  // after a launch has been entered, so a country whose provinces were merely considered does not
  // appear.
  const auto addTarget = [this](const CProvince& target)
  {
    const CCountryTag& owner = target.GetOwner();
    for (const CCountryTag& listed : m_TargetCountries)
      if (listed.GetIndex() == owner.GetIndex())
        return;
    m_TargetCountries.push_back(owner);
  };
  // Submarines go first, target by target from the most valuable down. Take two targets, 5
  // missiles, three ships in range with two warheads each, and an estimate of 0.8 a hit. The first
  // target takes 3, its limit. The second takes one from the first ship, leaving 1; as 1 is below
  // 2 and 0.8 is above 0.7, the last missile stays unplanned. A ship is met once per target, so it
  // never sends two missiles at the same one.
  for (const int32_t target : candidates)
  {
    // Used below without a null test: the candidates come from Collect, which keeps only ids that
    // name a province.
    const CProvince* province = ProvinceOf(target);
    for (const CUnit* unit : country->GetUnits())
    {
      if (slbms <= 0)
        break;
      if (unit == nullptr || !unit->IsNavy() || !unit->HasMissileSubmarine() || unit->GetSubUnits().empty() ||
          unit->GetLocation() == nullptr)
        continue;
      for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
      {
        if (slbms <= 0)
          break;
        const CSubUnit* payload = ship->FindNuclearPayload();
        if (payload == nullptr)
          continue;
        const CSubUnitDefinition& weapon = payload->GetDefinition();
        // The store belongs to the ship, although the kind of ammunition is named by its payload.
        const CFixedPoint store = ship->GetCurrentAmmunition(weapon.GetAmmoStore());
        // Only whole warheads count: a store of 2.500 is raw 2500 and allows two launches, and one
        // of 0.900 allows none, since the planned load of 0 already equals it. The last condition
        // lets a sufficiently hit target take more only while the missiles left are at least as
        // many as the targets.
        if (!InRange(weapon.GetRange(), province->GetDistanceTo(unit->GetLocation())) || store <= CFixedPoint() ||
            carrierLoad[ship.get()] == store.GetRaw() / 1000 || warheadsPerTarget[target] >= MOST_MISSILES_A_TARGET ||
            (estimate[target] > ENOUGH && slbms < n))
          continue;
        estimate[target] = estimateOf(target, weapon.GetNuclearAttack());
        ++warheadsPerTarget[target];
        m_CarrierLaunches.push_back({target, ship->GetId(), 0, key++});
        ++carrierLoad[ship.get()];
        --slbms;
        addTarget(*province);
      }
    }
  }
  // The second stage goes over the same targets from the top again. Warhead counts and estimates
  // carry over from the submarines, so a target that already has three missiles gets none from the
  // silos.
  for (const int32_t target : candidates)
  {
    const CProvince* province = ProvinceOf(target);
    for (const int32_t siloId : country->GetSiloProvinces())
    {
      if (icbms <= 0)
        break;
      const CProvince* silo = ProvinceOf(siloId);
      const CSpecialBuilding* building = silo != nullptr ? silo->GetSpecialBuilding() : nullptr;
      const CSubUnit* missile = building != nullptr ? building->GetSubUnit() : nullptr;
      // A silo's ammunition is a whole number and is compared directly, without the division
      // needed for a ship's store. As with ships, one silo gives at most one missile to a target
      // per plan, since each is met once in the walk.
      if (missile == nullptr || building->GetAmmo() <= 0 ||
          !InRange(missile->GetDefinition().GetRange(), province->GetDistanceTo(silo)) ||
          siloLoad[missile] == building->GetAmmo() || warheadsPerTarget[target] >= MOST_MISSILES_A_TARGET ||
          (estimate[target] > ENOUGH && icbms < n))
        continue;
      estimate[target] = estimateOf(target, missile->GetDefinition().GetNuclearAttack());
      ++warheadsPerTarget[target];
      // A silo launch is entered under its province with an empty carrier id, a carrier launch
      // under the carrier's id with province 0. Execution reads only the field that belongs to the
      // list it walks.
      m_SiloLaunches.push_back({target, CID(), siloId, key++});
      ++siloLoad[missile];
      --icbms;
      addTarget(*province);
    }
  }
  // Wings come last and see the estimates left by the missiles. Range is tested for the whole air
  // unit, so its wings share one answer.
  for (const int32_t target : candidates)
  {
    const CProvince* province = ProvinceOf(target);
    for (const CUnit* unit : country->GetUnits())
    {
      if (bombers <= 0)
        break;
      if (unit == nullptr || !unit->IsAir() || unit->GetAggregateType().GetStrategicAttack() <= CFixedPoint() ||
          unit->GetLocation() == nullptr ||
          !InRange(unit->GetAggregateType().GetRange(), province->GetDistanceTo(unit->GetLocation())) ||
          unit->GetSubUnits().empty())
        continue;
      for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
      {
        if (bombers <= 0)
          break;
        // A wing flies once per plan, hence any load at all rules it out. A target hit hard enough
        // is spared only when the whole request was smaller than the list of targets; with 6
        // weapons asked for 4 targets, bombers may still be added to it.
        if (!HasNuclearOption(*wing) || carrierLoad[wing.get()] != 0 || (estimate[target] > ENOUGH && asked < n))
          continue;
        estimate[target] = estimateOf(target, wing->GetDefinition().GetNuclearAttack());
        m_CarrierLaunches.push_back({target, wing->GetId(), 0, key++});
        ++carrierLoad[wing.get()];
        --bombers;
        addTarget(*province);
      }
    }
  }
}

// Turns the plan into commands for the session and empties it. Nothing is launched here directly,
// and units, stores and silos are left unchanged by this method.
void CNuclearForces::ExecuteLaunchPlan()
{
  const CCurrentGameState* state = State();
  if (state != nullptr)
  {
    const CTorDate today = state->GetCurrentDate();
    for (const SLaunch& launch : m_CarrierLaunches)
    {
      // Looked up afresh from the id. A carrier that is gone or belongs to no unit loses its own
      // launch, and the rest of the plan still goes out.
      const CSubUnit* carrier = FindSubUnit(launch.carrier);
      const CUnit* unit = carrier != nullptr ? carrier->GetUnit() : nullptr;
      if (unit == nullptr)
        continue;
      // Ships and wings share one list but need different commands: a ship's missile becomes a
      // strike of its own, starting from the fleet's province, while a wing's launch becomes a
      // mission for the entire air unit. Two wings of one unit therefore send that unit two
      // orders.
      if (carrier->IsShip())
      {
        const CSubUnit* payload = carrier->FindNuclearPayload();
        if (payload == nullptr || unit->GetLocation() == nullptr)
          continue;
        Post(std::make_unique<CCreateNuclearMissileStrikeCommand>(
            m_Owner, carrier->GetId(), unit->GetLocation()->GetId(), launch.target, 4, false, 0,
            payload->GetDefinition().GetKey(), payload->GetHistoricalModel(), 0, launch.strikeKey));
      }
      else if (carrier->IsWing())
        Post(std::make_unique<CSetOrderCommand>(unit, KEYWORD_NUKE_MISSION, launch.target, today, today, CID(),
                                                CCountryTag()));
    }
    for (const SLaunch& launch : m_SiloLaunches)
    {
      const CProvince* silo = ProvinceOf(launch.siloProvince);
      const CSpecialBuilding* building = silo != nullptr ? silo->GetSpecialBuilding() : nullptr;
      const CSubUnit* missile = building != nullptr ? building->GetSubUnit() : nullptr;
      if (missile == nullptr)
        continue;
      Post(std::make_unique<CCreateNuclearMissileStrikeCommand>(
          m_Owner, missile->GetId(), launch.siloProvince, launch.target, 4, false, 0, missile->GetDefinition().GetKey(),
          missile->GetHistoricalModel(), 0, launch.strikeKey));
    }
  }
  // Outside the state test, so the plan is emptied even when nothing could be posted. A second
  // call then finds nothing to send again.
  ClearLaunchPlan();
}

// --- The response ---

CNuclearForces::SResponse CNuclearForces::SplitResponse(int32_t slbms, int32_t icbms, int32_t nukes, int32_t total,
                                                        int32_t missiles)
{
  SResponse answer;
  // Guards the divisions below; without incoming missiles there is nothing to answer.
  if (total <= 0)
    return answer;
  // Division comes first and drops its fraction, so the order of the two operations matters. With
  // 2 SLBMs, 9 ICBMs, 4 missiles in flight altogether and 3 of them from this attacker, the shares
  // are (2 / 4) × 3 = 0 and (9 / 4) × 3 = 6. The 3 to be answered are fewer than 6, so the answer
  // is 3 ICBMs.
  const int32_t slbmShare = (slbms / total) * missiles;
  const int32_t icbmShare = (icbms / total) * missiles;
  const int32_t planeShare = (nukes / total) * missiles;
  // What is still unanswered. Every kind takes from it in turn, submarines before silos before
  // planes, so the answer as a whole never exceeds the attacker's missiles.
  int32_t left = missiles;
  if (slbmShare > 0)
  {
    if (left <= slbmShare)
    {
      answer.slbms = left;
      return answer;
    }
    answer.slbms = slbmShare;
    left -= slbmShare;
  }
  if (left > 0 && icbmShare > 0)
  {
    if (left <= icbmShare)
    {
      answer.icbms = left;
      return answer;
    }
    answer.icbms = icbmShare;
    left -= icbmShare;
  }
  if (left > 0 && planeShare > 0)
    answer.bombers = std::min(planeShare, left);
  return answer;
}

// Counts the missiles in flight from nuclear wars, splits an answer for each launching country and
// plans it against that country's own provinces. The detection is rebuilt from the strike
// assignments on each call, so no tally is carried from hour to hour.
void CNuclearForces::UpdateResponseAI()
{
  const CCountry* country = CountryOf(m_Owner);
  const CCurrentGameState* state = State();
  if (country == nullptr || state == nullptr)
    return;
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
  {
    KLOG_AT(SOURCE, __LINE__, LOG_VAK_DEBUG) << "nuclear response AI hourly " << m_Owner.GetTag() << country->GetDefcon()
                                             << " " << m_LastAttacker.GetTag() << std::endl;
    KLOG_AT(SOURCE, __LINE__, LOG_VAK_DEBUG) << "nuclear response AI activated " << m_Owner.GetTag() << std::endl;
  }
  // Launching country's index → its missiles counted in flight; a map, so the answers go out in index order.
  std::map<int32_t, int32_t> detected;
  int32_t total = 0;
  // The statuses with a war that bears the nuclear mark: those of the countries it is at war with, kept current by
  // the wars themselves, rather than every country's (this runs for every country every hour).
  for (const CCountryTag& tag : country->GetCurrentAtWarWith())
  {
    const CWar* war = country->GetRelation(tag).GetWar();
    const CCountry* enemy = CountryOf(tag);
    if (war == nullptr || !war->IsNuclear() || enemy == nullptr || enemy == country)
      continue;
    const CNuclearStrikes* strikes = FindNuclearStrikes(enemy->GetNuclearForces());
    if (strikes == nullptr)
      continue;
    // Assignments can outlast the object they name. An id that no longer leads to a unit is left
    // out of both the count per country and the total, which must agree for the split to hold.
    for (const auto& [strikeKey, id] : strikes->GetAssignments())
    {
      const CUnit* missile = dynamic_cast<const CUnit*>(IdRegistry::Find(id));
      if (missile == nullptr)
        continue;
      // Booked under the missile's own owner, which decides who is answered, and not under the
      // country whose assignments are being read.
      ++detected[missile->GetOwner().GetIndex()];
      ++total;
      if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
        KLOG_AT(SOURCE, __LINE__, LOG_VAK_DEBUG) << "nuclear response AI detected launch from "
                                                 << missile->GetOwner().GetTag() << " " << missile->GetName() << std::endl;
    }
  }
  if (total == 0)
    return;
  // Asked once before the loop, as the answer is the same for every attacker in this pass.
  const bool posts = IssuesTheClock();
  for (const auto& [index, missiles] : detected)
  {
    // Each attacker's part is worked out from the same force counts; an answer already planned for
    // another attacker is not deducted here.
    const SResponse answer = SplitResponse(m_SLBMs, m_ICBMs, m_Nukes, total, missiles);
    const int32_t slbm = answer.slbms;
    const int32_t icbm = answer.icbms;
    const int32_t plane = answer.bombers;
    const CCountry* enemy = state->GetCountry(index);
    if (enemy == nullptr)
      continue;
    if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
      KLOG_AT(SOURCE, __LINE__, LOG_VAK_DEBUG) << "nuclear response AI launched " << enemy->GetCountryTag().GetTag()
                                               << "slbm: " << slbm << "icbm: " << icbm << " plane: " << plane << std::endl;
    if (slbm + icbm + plane <= 0)
      continue;
    std::vector<int32_t> provinces;
    // Owned provinces are offered as targets, whoever controls them at present.
    for (const int32_t id : enemy->GetOwnedProvinces())
      provinces.push_back(id);
    // Picks targets by whatever selection is currently set; unlike NuclearAILaunch, this method
    // does not set one itself. With no selection that it knows, AllocateStrikes leaves the plan
    // empty.
    AllocateStrikes(icbm, slbm, plane, provinces);
    // Every machine plans alike; the one that issues the ticks posts, or each strike would go out once per machine.
    if (posts && !provinces.empty())
      ExecuteLaunchPlan();
    else
      ClearLaunchPlan();
  }
}

// Plans and posts in one go, without asking whether this machine issues the ticks; that question
// belongs to the caller here. An unknown target gives an empty province list, and with it an empty
// plan.
void CNuclearForces::NuclearAILaunch(const CCountryTag& target, NuclearTargetType selection, int32_t icbmPercent,
                                     int32_t slbmPercent, int32_t bomberPercent)
{
  std::vector<int32_t> provinces;
  if (const CCountry* country = CountryOf(target))
    for (const int32_t id : country->GetOwnedProvinces())
      provinces.push_back(id);
  // Has to be set before the allocation, which reads it to choose the kind of targets. It is not
  // put back afterwards, so later plans use it too.
  m_TargetSelection = selection;
  // Percentages are cut to whole weapons: 7 ICBMs at 50 percent give 350 / 100 = 3, and a single
  // one at 50 percent gives none.
  AllocateStrikes(m_ICBMs * icbmPercent / 100, m_SLBMs * slbmPercent / 100, m_Nukes * bomberPercent / 100, provinces);
  ExecuteLaunchPlan();
}

// --- Notices and the impact ---

void CNuclearForces::NotifyLaunch(const CCountryTag& tag, const CProvince& launch, const CProvince& target,
                                  const CString& weapon) const
{
  const CCurrentGameState* state = State();
  // Silent only when computers play both sides. One human, as the owner of these forces or in
  // control of the target, is enough for the notice.
  if (state == nullptr || (state->IsAIControlled(m_Owner) && state->IsAIControlled(target.GetController())))
    return;
  TextVariableList variables = PlayerVariables();
  variables.push_back({CString("ACTOR"), CString(tag.GetTag())});
  variables.push_back({CString("RECIPIENT"), CString(target.GetController().GetTag())});
  variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_CHAN")});
  variables.push_back({CString("PROVINCE"), launch.GetName()});
  variables.push_back({CString("TARGET"), target.GetName()});
  variables.push_back({CString("WEAPON"), weapon});
  // Every machine picks the text for its own player: one wording if that player's country
  // launched, another for everybody else.
  SendMessage(IsLocalCountry(tag) ? "NUCLEARLAUNCHUS" : "NUCLEARLAUNCDETECTED", variables, tag);
}

void CNuclearForces::NotifyInterception(const CProvince& target, const CUnit& missile) const
{
  const CCurrentGameState* state = State();
  // Here only the owner of these forces decides: if the computer plays it, no notice goes out,
  // even when a person controls the target or sent the missile.
  if (state == nullptr || CountryOf(m_Owner) == nullptr || state->IsAIControlled(m_Owner))
    return;
  // May be null, in which case the notice goes out with an empty site name instead of being
  // dropped.
  const CProvince* site = FindAntiMissileSite(target);
  TextVariableList variables = PlayerVariables();
  variables.push_back({CString("ACTOR"), CString(missile.GetOwner().GetTag())});
  variables.push_back({CString("RECIPIENT"), CString(target.GetController().GetTag())});
  variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_CHAN")});
  variables.push_back(
      {CString("PROVINCE"), missile.GetLocation() != nullptr ? missile.GetLocation()->GetName() : CString()});
  variables.push_back({CString("TARGET"), target.GetName()});
  variables.push_back({CString("WEAPON"), ModelName(missile)});
  variables.push_back({CString("ABM"), site != nullptr ? site->GetName() : CString()});
  SendMessage("NUCLEARMISSILEINTERCEPT", variables, missile.GetOwner());
}

// Strikes the target at full yield and its land neighbours with fallout, then reports and records
// both. Two records are kept apart: one for the target alone, which feeds the report and its
// owner's history, and one with everything added up, which feeds the war's tally. The order
// matters, because the report reads the list of neighbours that the fallout loop fills.
void CNuclearForces::ResolveImpact(CProvince& target, const CUnit& unit) const
{
  const CCurrentGameState* state = State();
  SNuclearImpact groundZero;
  SNuclearImpact total;
  // Taken before the impact is applied, so the report can set the dead against the people who
  // lived there beforehand.
  groundZero.provincePopulation = target.GetPopulation().GetTotalPopulation();
  // A missile is its own weapon and goes by its model. Anything else is a carrier, so the bomb is
  // named after the attacker's technology and not after the aircraft.
  const CString weapon = unit.IsAir() && unit.IsMissile() ? ModelName(unit) : BombName(m_Owner);
  const CFixedPoint yield = unit.GetAggregateType().GetNuclearAttack();
  NuclearImpact(target, groundZero, yield, false);
  groundZero.provincePopulation = std::max(groundZero.provincePopulation, 0);
  total.Add(groundZero);
  // A tenth of the yield, its thousandths cut.
  const CFixedPoint fallout = CFixedPoint::FromRaw(yield.GetRaw() / 10);
  if (const CProvinceTemplate* shape = target.GetTemplate(); shape != nullptr && state != nullptr)
    for (const CAdjacency& adjacency : shape->GetAdjacencies())
    {
      CProvince* neighbour = state->GetProvince(adjacency.neighbour);
      // Sea provinces take no fallout, and an adjacency leading back to the target must not strike
      // it a second time.
      if (neighbour == nullptr || neighbour == &target || neighbour->GetTemplate() == nullptr ||
          !neighbour->GetTemplate()->IsLand())
        continue;
      SNuclearImpact report;
      NuclearImpact(*neighbour, report, fallout, false);
      total.Add(report);
      // Only the id goes into the target's record; the neighbour's losses go to the total and to
      // its own history. The printed damage figures are thus those of the target alone, with the
      // neighbours merely listed.
      groundZero.affectedProvinces.push_back(neighbour->GetId());
      // Filed with the neighbour's owner, who may be a third country. A province without an owner
      // still suffers the fallout but gets no history entry.
      if (CCountry* owner = CountryOf(neighbour->GetOwner()))
        GetNuclearStrikes(owner->GetNuclearForces()).GetImpactHistory(neighbour->GetId()).Add(neighbour->GetId(), report);
    }
  // Sent after the loop, once the list of affected neighbours is complete.
  SendImpactReport(m_Owner, unit.GetLocation(), target, weapon, groundZero);
  if (CCountry* owner = CountryOf(target.GetOwner()))
    GetNuclearStrikes(owner->GetNuclearForces()).GetImpactHistory(target.GetId()).Add(target.GetId(), groundZero);
  // The strike and its fallout count for the war between the two.
  if (const CCountry* attacker = CountryOf(m_Owner); attacker != nullptr && CountryOf(target.GetOwner()) != nullptr)
    if (const CWar* war = attacker->GetRelation(target.GetOwner()).GetWar())
      GetNuclearStrikes(*this).GetWarDamage(war->GetName(), target.GetOwner().GetIndex()).Add(0, total);
  // Drawn only: the mark changes nothing of the game.
  ShowNuclearMark(target.GetId());
}

void CNuclearForces::SendImpactReport(const CCountryTag& attacker, const CProvince* unitProvince,
                                      const CProvince& target, CString weapon, const SNuclearImpact& groundZero) const
{
  const CCurrentGameState* state = State();
  if (state == nullptr || (state->IsAIControlled(m_Owner) && state->IsAIControlled(target.GetController())))
    return;
  const CCountry* owner = CountryOf(target.GetOwner());
  // Without an owner the total is passed as 0, for which Share answers 0, so the report still goes
  // out with an empty share of the country.
  const CFixedPoint countryShare = Share(groundZero.populationKilled, owner != nullptr ? owner->GetTotalPopulation() : 0);
  const CFixedPoint provinceShare = Share(groundZero.populationKilled, groundZero.provincePopulation);
  TextVariableList variables = PlayerVariables();
  variables.push_back({CString("ACTOR"), CString(attacker.GetTag())});
  variables.push_back({CString("RECIPIENT"), CString(target.GetController().GetTag())});
  variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_CHAN")});
  variables.push_back({CString("PROVINCE"), unitProvince != nullptr ? unitProvince->GetName() : CString()});
  variables.push_back({CString("TARGET"), target.GetName()});
  variables.push_back({CString("WEAPON"), weapon});
  variables.push_back(
      {CString("DAMAGE1"), Localised("NUCLEAR_DAMAGE_DISSENT") + "\xA7R" + Decimals(groundZero.dissent, 2) + "\xA7W"});
  variables.push_back({CString("DAMAGE2"), DamageLine("NUCLEAR_DAMAGE_BUILDINGS", groundZero.buildingsDestroyed,
                                                      groundZero.buildingsDamaged)});
  variables.push_back({CString("DAMAGE3"), DamageLine("NUCLEAR_DAMAGE_FACTORIES", groundZero.factoriesDestroyed,
                                                      groundZero.factoriesDamaged)});
  variables.push_back({CString("DAMAGE4"), DamageLine("NUCLEAR_DAMAGE_SPECIAL", groundZero.specialBuildingsDestroyed,
                                                      groundZero.specialBuildingsDamaged)});
  variables.push_back({CString("DAMAGE5"), DamageLine("NUCLEAR_DAMAGE_DIV", groundZero.divisionsDestroyed,
                                                      groundZero.divisionsDamaged)});
  variables.push_back(
      {CString("DAMAGE6"), DamageLine("NUCLEAR_DAMAGE_WING", groundZero.wingsDestroyed, groundZero.wingsDamaged)});
  variables.push_back(
      {CString("DAMAGE7"), DamageLine("NUCLEAR_DAMAGE_SHIP", groundZero.shipsDestroyed, groundZero.shipsDamaged)});
  // The province's share is printed first with one decimal, then the country's with two. The same
  // dead are set against different totals: 5000 of 200000 in the province prints 2.5, while 5000
  // of 10000000 in the country prints 0.05.
  variables.push_back({CString("DAMAGE8"), Localised("NUCLEAR_DAMAGE_POP") + " \xA7R" +
                                               CString(groundZero.populationKilled) + " (" +
                                               Decimals(provinceShare * 100, 1) + "%) " + " (\xA7Y" +
                                               Decimals(countryShare * 100, 2) + "\xA7W % " +
                                               Localised("NUCLEAR_DAMAGE_POP_PCT") + ")"});
  CString fallout;
  // The heading appears only when at least one neighbour was hit; otherwise the variable holds
  // nothing but the closing mark added after the loop.
  if (!groundZero.affectedProvinces.empty())
    fallout = CString("\n\n") + Localised("NUCLEAR_PARTIAL") + "\n\xA7Y";
  // The separator goes in front of every name but the first, so two neighbours read as "A, B". A
  // province that cannot be found leaves an empty name in its place.
  for (size_t at = 0; at < groundZero.affectedProvinces.size(); ++at)
  {
    const CProvince* province = ProvinceOf(groundZero.affectedProvinces[at]);
    fallout += CString(at > 0 ? ", " : "") + (province != nullptr ? province->GetName() : CString());
  }
  fallout += "\xA7W";
  variables.push_back({CString("DAMAGEx"), fallout});
  variables.push_back({CString("GENERAL"), Localised("NUCLEAR_DAMAGE_GENERAL") + "\xA7Y " +
                                               Decimals(groundZero.generalDamage * 100, 2) + "\xA7W %"});
  // The attacker's own player gets one wording and all others get the second, decided on each
  // machine by the country played there.
  SendMessage(IsLocalCountry(attacker) ? "NUCLEARIMPACTTHEY" : "NUCLEARIMPACTUS", variables, attacker);
}

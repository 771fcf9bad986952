// A rebel faction's daily campaign: retreats from hopeless battles, its end, provinces given back, the march of
// its armies on their targets and the hand-over to a supporter (politics/rebelfaction.h).
#include "politics/rebelfaction.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "events/eventscope.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <algorithm>
#include <vector>

namespace
{
// Runs one rebel faction's day and moves its armies. DailyUpdate first lets CheckForRetreats pull
// armies out of lost battles, then tests whether the faction is finished, prunes m_Provinces and
// m_Armies, and sends each idle army towards what ChooseTarget picks, and last hands bordering
// provinces to the supporter. IsValidTarget decides where an army may go in the target choice, the
// path cut and the retreat alike, and IsEnemyOfAllTargets marks owners the rebels do not fight.
// Ratios and strengths are fixed-point integers in thousandths, so 1000 stands for 1.0 and the
// order of multiplying and dividing affects rounding.
const char* const SOURCE = "rebelfaction.cpp";
// Average regiment strength in thousandths: below 0.66 a smart, reinforcing faction's army gets no
// target.
constexpr int64_t LEAST_SMART_STRENGTH = 660;
constexpr int32_t FARTHEST_TARGET = 500;
// Compared with the product of the strength ratio and the regiment ratio, so 5000 is 5.0 and not a
// plain five-to-one in men.
constexpr int64_t HOPELESS_ODDS = 5000;

CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

bool IsLogging() { return IsLogCategoryEnabled(LOG_REVOLT_RANDOM); }

CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The out parameter is meaningful only when this returns true: a sea neighbour still leaves its
// province there, an impassable one leaves null.
bool IsLandNeighbour(const CAdjacency& adjacency, CProvince*& province)
{
  province = adjacency.kind != ADJACENCY_IMPASSABLE ? State().GetProvince(adjacency.neighbour) : nullptr;
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

const std::vector<CAdjacency>& AdjacenciesOf(const CProvince& province)
{
  // Static, because the function returns a reference that must outlive the call when the province
  // has no template.
  static const std::vector<CAdjacency> none;
  return province.GetTemplate() != nullptr ? province.GetTemplate()->GetAdjacencies() : none;
}

int32_t RegimentsOf(const CList<CUnit*>& units)
{
  int32_t count = 0;
  for (const CUnit* unit : units)
    count += static_cast<int32_t>(unit->GetSubUnits().size());
  return count;
}

// What a unit weighs in battle: its manpower strength.
int64_t StrengthOf(const CList<CUnit*>& units)
{
  int64_t sum = 0;
  for (const CUnit* unit : units)
    sum += unit->GetManpowerStrength().GetRaw();
  return sum;
}

bool Contains(const CList<CCountryTag>& tags, const CCountryTag& tag)
{
  for (const CCountryTag& known : tags)
    if (known.GetIndex() == tag.GetIndex())
      return true;
  return false;
}

// The army's path towards the target cut at the first province it may take (its first step when none).
std::vector<int32_t> PathTowards(const CRebelFaction& faction, CUnit& army, CProvince* target)
{
  CList<int32_t> found;
  CPathFind().FindPath(&army, army.GetLocation(), target, found);
  std::vector<int32_t> path;
  for (const int32_t id : found)
  {
    path.push_back(id);
    // The valid province itself stays in the path. With 12, 15, 20 found and 15 valid, the army
    // gets 12, 15; with none valid it gets only 12, and a later day's update plans again from
    // there.
    if (faction.IsValidTarget(State().GetProvince(id)))
      return path;
  }
  if (!path.empty())
    path.resize(1);
  return path;
}
} // namespace

// The order matters: retreats come before the marches, since an army in battle or already moving
// is skipped there, and the lists are pruned before the test for an empty faction. Both places
// that set m_Finished return at once, so a finished faction neither marches nor hands anything
// over that day.
void CRebelFaction::DailyUpdate()
{
  CCurrentGameState& state = State();
  CheckForRetreats();

  const CCountry* country = CountryOf(m_Country);
  const bool areaWide = m_Type == nullptr || m_Type->IsAreaWide();
  const CCountry* nation = m_Independence.GetIndex() != 0 ? CountryOf(m_Independence) : nullptr;
  // A faction whose type is not area-wide ends when its country is gone or owns nothing; a missing
  // type counts as area-wide and skips that test. Whatever the type, it also ends once the nation
  // it wants independent owns a province.
  if ((!areaWide && (country == nullptr || country->GetNumberOfOwnedProvinces() <= 0)) ||
      (nation != nullptr && nation->GetNumberOfOwnedProvinces() > 0))
  {
    m_Finished = true;
    return;
  }

  // Provinces the rebels no longer hold; one they own but someone they do not fight controls goes to it.
  std::vector<CProvince*> retaken;
  // The loop walks a copy because it removes entries from m_Provinces on the way.
  const CList<int32_t> taken = m_Provinces;
  for (const int32_t id : taken)
  {
    CProvince* province = state.GetProvince(id);
    const bool held = province != nullptr && (IsRebelTag(province->GetOwner()) || IsRebelTag(province->GetController()));
    // Rebel ownership or rebel control is enough to keep a province, but one whose controller tag
    // has index 0 is dropped either way.
    if (!held || province->GetController().GetIndex() == 0)
    {
      m_Provinces.Remove(id);
      continue;
    }
    if (IsRebelTag(province->GetOwner()) && !IsRebelTag(province->GetController()) &&
        IsEnemyOfAllTargets(province->GetController()))
      retaken.push_back(province);
  }
  // Ownership changes only after the scan has finished, so every province above was judged by its
  // state before any of these transfers.
  for (CProvince* province : retaken)
  {
    province->ChangeOwner(province->GetController(), state.GetCurrentDate(), true, false);
    m_Provinces.Remove(province->GetId());
  }
  // Rebuilt after the ownership changes and before the marches, because ChooseTarget below
  // searches owner areas and their neighbours.
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();

  // Armies gone, or no longer the rebels' own.
  const CList<CID> armies = m_Armies;
  for (const CID& id : armies)
  {
    // Armies are kept as ids and looked up anew each day, so a deleted unit gives null here
    // instead of a dangling pointer. One that has passed to another owner is dropped as well.
    const CUnit* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id));
    if (unit == nullptr || unit->GetOwner().GetIndex() != m_RebelTag.GetIndex())
      m_Armies.Remove(id);
  }
  // Either list alone keeps the faction going: provinces without an army, or an army without a
  // province.
  if (m_Armies.IsEmpty() && m_Provinces.IsEmpty())
  {
    m_Finished = true;
    return;
  }

  CList<CUnit*> resolved;
  GetArmies(resolved);
  for (CUnit* army : resolved)
  {
    if (army->IsMoving() || army->IsRetreating() || army->IsInCombat() || army->GetLocation() == nullptr)
      continue;
    const bool holding = IsValidTarget(army->GetLocation());
    CProvince* target = ChooseTarget(*army);
    // Null means nothing worth taking or, for a smart reinforcing faction, an army too weak to
    // march. An army on a valid target then stays, any other heads home if home is a valid target.
    // Failing that, it is disbanded when the home's owner is one the rebels do not fight, and
    // otherwise waits where it is.
    if (target == nullptr)
    {
      if (holding)
        continue;
      if (IsValidTarget(m_HomeProvince))
        target = m_HomeProvince;
      else
      {
        if (m_HomeProvince != nullptr && IsEnemyOfAllTargets(m_HomeProvince->GetOwner()))
        {
          // The faction lets go of the army before the game state deletes it. The loop itself runs
          // over the separate resolved list, so this removal does not disturb it.
          RemoveArmy(army);
          state.DeleteUnit(army, false, 0);
        }
        continue;
      }
    }
    const std::vector<int32_t> path = PathTowards(*this, *army, target);
    if (!path.empty())
      army->SetPath(path, true);
    if (IsLogging())
      KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM) << "rebel unit move " << army->GetName() << " " << target->GetId()
                                                   << std::endl;
  }

  // Provinces next to the supporter's land pass to it with the rebels standing there.
  CCountry* supporter = m_Supporter.GetIndex() != 0 ? CountryOf(m_Supporter) : nullptr;
  if (m_Type == nullptr || !m_Type->IsUnitTransfer() || supporter == nullptr)
    return;
  const CList<int32_t> held = m_Provinces;
  for (const int32_t id : held)
  {
    CProvince* province = state.GetProvince(id);
    const CCountry* controller = province != nullptr ? CountryOf(province->GetController()) : nullptr;
    // Only provinces controlled by an enemy of the supporter pass over.
    if (controller == nullptr || !controller->IsEnemy(m_Supporter))
      continue;
    bool bordering = false;
    for (const int32_t own : supporter->GetControlledProvinces())
      bordering = bordering || (province->GetTemplate() != nullptr && province->GetTemplate()->IsAdjacentTo(own));
    if (!bordering)
      continue;
    province->Conquer(m_Supporter, state.GetCurrentDate(), true, true, false);
    province->UpdateModifiers();
    CCountry* rebels = CountryOf(m_RebelTag);
    // A copy, as the units change owner during the loop. Every rebel-owned unit in the province
    // goes over, whether or not it belongs to this faction. One of this faction's armies stays in
    // m_Armies until the next daily update drops it for its new owner.
    const CList<CUnit*> standing = province->GetUnits();
    for (CUnit* unit : standing)
      if (IsRebelTag(unit->GetOwner()))
      {
        if (rebels != nullptr)
          rebels->RemoveUnit(unit);
        unit->SetOwner(m_Supporter);
        supporter->AddUnit(unit);
      }
  }
}

// Returns the valid province of the highest worth, the first found on a tie, or null. Because the
// best value starts at 0, a province worth 0 or less is never chosen, and a faction without a type
// finds no target.
CProvince* CRebelFaction::ChooseTarget(CUnit& army)
{
  if (m_Type != nullptr && m_Type->IsReinforcing() && m_Type->IsSmart())
  {
    int64_t ratios = 0;
    const int64_t regiments = static_cast<int64_t>(army.GetSubUnits().size());
    for (const std::unique_ptr<CSubUnit>& regiment : army.GetSubUnits())
      ratios += regiment->GetStrengthRatio().GetRaw();
    // The mean strength ratio: regiments at 500, 700 and 720 give 640, below 660, so the army
    // stays out. No regiments gives -1, which also fails the test and avoids dividing by zero.
    const int64_t average = regiments > 0 ? ratios * 1000 / (regiments * 1000) : -1;
    if (average < LEAST_SMART_STRENGTH)
      return nullptr;
  }
  // One draw for the whole choice, put in the scope that all candidates are evaluated with; only
  // the scope's province changes between them. An army turned away above draws nothing.
  const int32_t seed = NextRandom(RandomLocation(SOURCE, __LINE__));
  CEventScope scope(seed);
  scope.rebelFaction = GetId();
  CProvince* location = army.GetLocation();
  const COwnerArea* area = location != nullptr ? location->GetOwnerArea() : nullptr;
  CProvince* best = nullptr;
  int64_t bestValue = 0;
  const auto value = [this, &scope, location](CProvince& candidate)
  {
    scope.province = candidate.GetId();
    int64_t worth = m_Type != nullptr ? m_Type->EvaluateMovement(scope).GetRaw() : 0;
    // A province not adjacent to the army counts for a tenth, so a worth of 5000 becomes 500 and
    // near targets usually win. The location is not null here, since the lambda runs only when an
    // owner area was found from it.
    if (location->GetTemplate() == nullptr || !location->GetTemplate()->IsAdjacentTo(candidate.GetId()))
      worth = worth * 100 / 1000;
    return worth;
  };
  if (area != nullptr && area->IsValid())
  {
    for (CProvince* candidate : area->GetProvinces())
      if (IsValidTarget(candidate))
        if (const int64_t worth = value(*candidate); worth > bestValue)
        {
          bestValue = worth;
          best = candidate;
        }
    for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
      for (CProvince* candidate : neighbour->area->GetProvinces())
      {
        // The distance limit and the random scaling apply to neighbouring areas only; provinces of
        // the army's own area are compared at full worth.
        if (!IsValidTarget(candidate) || location->GetDistanceTo(candidate) > FARTHEST_TARGET)
          continue;
        int64_t worth = value(*candidate);
        const int64_t fraction = NextRandomFrom(RandomLocation(SOURCE, __LINE__)).GetRaw();
        // 70% of the worth is certain and the other 30% is scaled by the random fraction: a
        // fraction of 500 and a worth of 2000 give 300 + 1400 = 1700.
        worth = (fraction * 300 / 1000) * worth / 1000 + 700 * worth / 1000;
        if (worth > bestValue)
        {
          bestValue = worth;
          best = candidate;
        }
      }
  }
  if (best != nullptr && IsLogging())
    KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM) << "rebel unit target " << best->GetId() << " random: " << seed
                                                 << std::endl;
  return best;
}

// Goes through the battles of each fighting army until one calls for a retreat that has somewhere
// to go. Faction types that are not resilient never retreat.
void CRebelFaction::CheckForRetreats()
{
  if (m_Type == nullptr || !m_Type->IsResilient())
    return;
  CList<CUnit*> resolved;
  GetArmies(resolved);
  CList<CUnit*> counted;
  for (CUnit* army : resolved)
  {
    // The counted list holds units already weighed on the rebel side of a smart faction's battle,
    // so a battle shared by several armies is not weighed again for each.
    if (!army->IsInCombat() || army->GetLocation() == nullptr || counted.Contains(army))
      continue;
    const CList<CCombat*> battles = army->GetCombats();
    for (CCombat* battle : battles)
    {
      CCombatant* attacker = battle->GetAttacker();
      CCombatant* defender = battle->GetDefender();
      if (attacker == nullptr || defender == nullptr)
        continue;
      const bool defending = Contains(defender->GetCountries(), m_RebelTag);
      CCombatant& own = defending ? *defender : *attacker;
      CCombatant& enemy = defending ? *attacker : *defender;
      // Copies of the combatants' lists: approaching units are appended below without joining the
      // battle itself.
      CList<CUnit*> ours = own.GetUnits();
      CList<CUnit*> theirs = enemy.GetUnits();

      bool retreat = false;
      // One opposing country that the rebels do not fight is reason enough to leave, whatever the
      // odds.
      for (const CCountryTag& country : enemy.GetCountries())
        retreat = retreat || IsEnemyOfAllTargets(country);
      if (!retreat && m_Type->IsSmart())
      {
        for (const CAdjacency& adjacency : AdjacenciesOf(*army->GetLocation()))
        {
          CProvince* from = nullptr;
          if (!IsLandNeighbour(adjacency, from))
            continue;
          // Units next door whose next step is this province count as if they had arrived. Every
          // unit that is not a rebel's is added to the enemy side.
          for (CUnit* coming : from->GetUnits())
            if (!coming->GetPath().empty() && coming->GetPath().front() == army->GetLocation()->GetId())
              (IsRebelTag(coming->GetOwner()) ? ours : theirs).Append(coming);
        }
        const int64_t ratio = int64_t{std::max(RegimentsOf(theirs), 0)} * 1000 / std::max(RegimentsOf(ours), 1);
        int64_t strengthOwn = StrengthOf(ours);
        int64_t strengthEnemy = StrengthOf(theirs);
        for (CUnit* unit : ours)
          if (!counted.Contains(unit))
            counted.Append(unit);
        // Keeps the division below from dividing by zero.
        if (strengthOwn == 0)
          strengthOwn = 10;
        // The side with the better dice is scaled up, but unevenly: an enemy lead of 4 multiplies
        // its strength by 1.222, a rebel lead of 4 multiplies theirs by 1.888. Rebels therefore
        // hold on longer when the dice favour them.
        const int64_t dice = int64_t{enemy.GetDice()} - own.GetDice();
        if (dice > 0)
          strengthEnemy = strengthEnemy * (1000 + dice * 1000000 / 18000) / 1000;
        else if (dice < 0)
          strengthOwn = strengthOwn * (1000 - dice * 1000000 / 4500) / 1000;
        // Both ratios multiply, so superiority counts twice: an enemy with double the strength and
        // double the regiments gives 4000 and the rebels stay, triple of both gives 9000 and they
        // retreat.
        retreat = strengthEnemy * 1000 / strengthOwn * ratio / 1000 > HOPELESS_ODDS;
      }
      if (!retreat)
        continue;

      CProvince* bestProvince = nullptr;
      // A refuge must score above -1000, so an empty province (0) will do but one with a single
      // foreign regiment will not, unless something offsets it.
      int64_t bestScore = -1000;
      for (const CAdjacency& adjacency : AdjacenciesOf(*army->GetLocation()))
      {
        CProvince* candidate = nullptr;
        if (!IsLandNeighbour(adjacency, candidate) || !IsValidTarget(candidate))
          continue;
        int64_t score = 0;
        for (const CUnit* unit : candidate->GetUnits())
          score += (IsRebelTag(unit->GetOwner()) ? 1000 : -1000) * static_cast<int64_t>(unit->GetSubUnits().size());
        // Rebel ownership outweighs up to three foreign regiments: 4000 - 3000 = 1000 still beats
        // an empty province at 0.
        if (IsRebelTag(candidate->GetOwner()))
          score += 4000;
        // Land of an owner the rebels do not fight needs at least ten rebel regiments more than
        // foreign ones to qualify: 10000 - 10000 = 0, while nine give exactly -1000 and fail.
        if (IsEnemyOfAllTargets(candidate->GetOwner()))
          score -= 10000;
        if (score > bestScore)
        {
          bestScore = score;
          bestProvince = candidate;
        }
      }
      // With no refuge the army fights on here, and its next battle is examined.
      if (bestProvince == nullptr)
        continue;
      for (CUnit* unit : ours)
      {
        // The list can hold rebel units of other factions; only this faction's own are given
        // orders.
        if (!HasUnit(unit))
          continue;
        // Units in the embattled province take the first step towards the refuge. Those still
        // approaching are halted instead, so they do not walk into the abandoned battle, unless
        // they are already retreating.
        if (unit->GetLocation() == army->GetLocation())
        {
          CList<int32_t> found;
          CPathFind().FindPath(unit, unit->GetLocation(), bestProvince, found);
          if (!found.IsEmpty())
            unit->SetPath({found.GetHeadData()}, true);
          if (IsLogging())
            KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM) << "CheckforRetreats " << unit->GetName() << " "
                                                         << bestProvince->GetId() << std::endl;
        }
        else if (!unit->IsRetreating())
          unit->Halt();
      }
      // The retreat is ordered, so the army's remaining battles are not examined and cannot
      // replace its path.
      break;
    }
  }
}

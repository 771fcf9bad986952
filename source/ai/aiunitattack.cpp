// The theatre agent's attack planning: enemy provinces along the front scored, divisions gathered around each
// target by score, the odds estimated with the modifiers and defines the combat rules apply, and attack,
// support-attack and stop orders given through the country AI. Candidate lists keep equal scores in arrival
// order and every walk goes in list or adjacency order, so that the host's orders depend on the game alone.
#include "ai/aiunit.h"
#include "ai/aiunitkept.h"

#include "ai/ai.h"
#include "ai/aiprovinces.h"
#include "ai/aistrategy.h"
#include "ai/aiunitland_local.h"
#include "ai/aiunitqueries.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/leader.h"
#include "unit/subunitdefinition.h"
#include "unit/traits.h"
#include "unit/unit.h"
#include "unit/unitadjuster.h"
#include "unit/unitplan.h"
#include "unit/unitqueries.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
using ai::IsAtWarOrRebel;
using ai::IsLand;
using ai::ProvinceById;

// Fixed-point numbers hold thousandths, so a raw 330 becomes 0.33. The estimates below work in
// float; defines, traits and unit figures pass through here first.
float Value(CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }

bool HasValidArea(const CProvince* province)
{
  return province != nullptr && province->GetOwnerArea() != nullptr && province->GetOwnerArea()->IsValid();
}

// Gives 0 for a null province or one without an area, and so such a province also passes the tests
// for a small area, such as AreaSize(target) < 6. Unlike HasValidArea it does not ask whether the
// area is valid.
int32_t AreaSize(const CProvince* province)
{
  return province != nullptr && province->GetOwnerArea() != nullptr ? province->GetOwnerArea()->GetProvinceCount() : 0;
}

bool SameCountry(const CCountryTag& first, const CCountryTag& second) { return first.GetIndex() == second.GetIndex(); }

// Held by the country or by one allied or co-belligerent with it.
bool IsOnSide(const CCountry& country, const CCountryTag& holder)
{
  // The validity test comes first, so an invalid holder is on nobody's side and is not passed on
  // to the alliance look-up.
  return holder.IsValid() && (SameCountry(holder, country.GetCountryTag()) || country.IsAlliedOrCobelligerent(holder));
}

// A province's template, controller and units lie on its first lines.
void PrefetchProvinceHead(const CProvince* province)
{
  if (province == nullptr)
    return;
  // Three lines of 64 bytes, the first 192 bytes of the record. This is a hint to the cache alone:
  // changing the count alters speed, not results.
  for (size_t line = 0; line < 3; ++line)
    PrefetchForRead(reinterpret_cast<const char*>(province) + 64 * line);
}

// Calls visit for every land neighbour across a passable adjacency, in adjacency order. The neighbours lie apart
// in memory: all are asked for before the first is read, so that they arrive together.
template <typename Visit> void ForEachLandNeighbour(const CProvince* province, Visit visit)
{
  if (province == nullptr || province->GetTemplate() == nullptr)
    return;
  const std::vector<CAdjacency>& adjacencies = province->GetTemplate()->GetAdjacencies();
  // Size of the fixed array below. A province with more adjacencies takes the plain loop instead,
  // which visits the same neighbours in the same order without the early fetch.
  constexpr size_t MOST = 16;
  if (adjacencies.size() > MOST)
  {
    for (const CAdjacency& adjacency : adjacencies)
      if (adjacency.kind != ADJACENCY_IMPASSABLE)
        if (CProvince* neighbour = ProvinceById(adjacency.neighbour); IsLand(neighbour))
          visit(neighbour);
    return;
  }
  // Left uninitialised on purpose of speed: just the first count entries are written, and the
  // second loop reads no further than that.
  std::array<CProvince*, MOST> neighbours;
  size_t count = 0;
  for (const CAdjacency& adjacency : adjacencies)
    if (adjacency.kind != ADJACENCY_IMPASSABLE)
      if (CProvince* neighbour = ProvinceById(adjacency.neighbour); neighbour != nullptr)
      {
        PrefetchProvinceHead(neighbour);
        // Whether the neighbour is land is not asked yet, since that would read its record before
        // it has arrived. Sea provinces are therefore stored too and dropped in the second loop.
        neighbours[count++] = neighbour;
      }
  for (size_t at = 0; at < count; ++at)
    if (IsLand(neighbours[at]))
      visit(neighbours[at]);
}

bool IsAdjacent(const CProvince* province, int32_t other)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsAdjacentTo(other);
}

template <typename T> bool Holds(const std::vector<T>& list, const T& item)
{
  return std::find(list.begin(), list.end(), item) != list.end();
}

void AppendOnce(CList<CUnit*>& list, CUnit* unit)
{
  if (!list.Contains(unit))
    list.Append(unit);
}

bool IsOnSideOf(const CCombatant* side, const CUnit& unit)
{
  // The cast is there because the list holds non-const pointers; the unit is compared by address
  // and not changed.
  return side != nullptr && side->GetUnits().Contains(const_cast<CUnit*>(&unit));
}

float AttackerShare(const CCombat& combat) { return Value(combat.GetAttackerShare()); }

// The terrain of the province and the division's modifiers for it; null terrain without a template or terrain.
const CTerrain* TerrainOf(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr ? province->GetTemplate()->GetTerrain() : nullptr;
}

// One division in the candidate list of a target.
struct SCandidate
{
  CUnit* unit = nullptr;
  float score = 0.0f;
  // Number of enemy provinces beside the division's own that are a threat and that no friendly
  // army is heading for. Above 0, the division may leave its province only if something else
  // covers it.
  float openThreats = 0.0f;
};

// Ascending by score, a new one behind those of equal score.
void InsertByScore(std::vector<SCandidate>& list, const SCandidate& candidate)
{
  // upper_bound finds the first entry with a greater score, which is what puts equals in arrival
  // order: a new 20 in the list 10, 20, 20, 30 goes in at index 3. lower_bound would put it at
  // index 1 and reverse the order of equals.
  const auto at = std::upper_bound(list.begin(), list.end(), candidate.score,
                                   [](float score, const SCandidate& listed) { return score < listed.score; });
  list.insert(at, candidate);
}
} // namespace

// --- The estimates ---

float CAIUnit::GetWantedOdds(int32_t mode) { return mode == 2 ? 5.0f : mode == 4 ? 3.0f : 4.0f; }
// Divisions whose average organisation or strength lies below these two floors are passed over
// when a target's attackers are picked, unless the target is one of the cases that waive the
// check. Mode 2 is the most demanding and mode 4 the least.
float CAIUnit::GetMinAttackOrganisation(int32_t mode) { return mode == 2 ? 0.7f : mode == 4 ? 0.5f : 0.6f; }
float CAIUnit::GetMinAttackStrength(int32_t mode) { return mode == 2 ? 0.75f : mode == 4 ? 0.5f : 0.6f; }

namespace
{
// The modifiers that attack and defence share: combined arms, experience, the leader, dissent, supply and the
// country's own combat modifier.
float CommonCombatValue(const CUnit& unit, bool attacking)
{
  // The result is a sum of modifiers around 0, not a factor: the caller adds its own base of 1
  // before multiplying. A term that does not apply adds nothing.
  const CSubUnitDefinition& type = unit.GetAggregateType();
  const CFixedPoint one = CFixedPoint::One();
  float value = 0.0f;
  // Combined arms counts for a mixed division, with softness from 0.33 to 0.67, both ends
  // included.
  if (type.GetSoftness() >= CFixedPoint::FromRaw(330) && type.GetSoftness() <= CFixedPoint::FromRaw(670))
    value += Value(GetDefine(DEFINE_MILITARY_COMBINED_ARMS_BONUS) + unit.GetLeaderTraitValue(TRAIT_COMBINED_ARMS_BONUS));
  // Experience is on a scale of 100: a value of 50 with a trait bonus of 0.2 adds 0.5 * 1.2 = 0.6.
  const float experience = Value(unit.GetAverageExperience()) / 100.0f;
  if (experience > 0.0f)
    value += experience * Value(unit.GetLeaderTraitValue(TRAIT_EXPERIENCE_BONUS) + one);
  const CLeader* leader = unit.GetLeader();
  // A leader whose rank does not suffice, or with a skill of 0, adds neither skill nor the offence
  // or defence trait.
  if (leader != nullptr && unit.IsLeaderRankSufficient() && leader->GetSkill() > 0)
    value += Value(GetDefine(DEFINE_MILITARY_COMBAT_LEADER_IMPACT) * CFixedPoint(leader->GetSkill()) +
                   unit.GetLeaderTraitValue(attacking ? TRAIT_OFFENCE_MODIFIER : TRAIT_DEFENCE_MODIFIER));
  const CCountry* country = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr;
  if (country != nullptr && country->GetDissent() != CFixedPoint())
    value -= Value(GetDefine(DEFINE_MILITARY_COMBAT_DISSENT_IMPACT)) * Value(country->GetDissent()) / 100.0f *
             Value(unit.GetLeaderTraitValue(TRAIT_DISSENT_IMPACT) + one);
  // The loss grows with the missing part of the supply: at supplies of 0.4 it is 0.6 of the
  // define, before the leader's trait scales it.
  if (unit.GetSupplies() != one)
    value -= Value(GetDefine(DEFINE_MILITARY_COMBAT_SUPPLY_LACK_IMPACT)) * (1.0f - Value(unit.GetSupplies())) *
             Value(unit.GetLeaderTraitValue(TRAIT_OUT_OF_SUPPLY_MODIFIER) + one);
  if (country != nullptr)
    value += Value(country->GetCombatDifficultyModifier());
  return value;
}

// The stacking penalty of n sub-units beyond three a province, less the theatre leader's skill; 0 or below.
float StackingValue(CUnit& unit, int32_t count)
{
  count = std::min(count, 100);
  const float step = 1.0f + Value(GetDefine(DEFINE_MILITARY_BASE_STACKING_PENALTY));
  float product = 1.0f;
  // Runs count - 1 times, so a count of 1 or less leaves the product at 1 and gives no penalty.
  // With a define of -0.1 and a count of 3 the product is 0.9 * 0.9 = 0.81, an excess of 0.19.
  for (int32_t i = 1; i < count && i < 100; ++i)
    product *= step;
  float excess = 1.0f - product;
  // Each point of the theatre leader's skill takes 0.01 off the excess: 0.19 at skill 5 leaves
  // 0.14, returned as -0.14. Skill can cancel the penalty but not turn it into a bonus.
  if (const CUnit* theatre = unit.GetTheatreUnit(); theatre != nullptr && theatre->GetLeader() != nullptr)
    excess -= 0.01f * static_cast<float>(theatre->GetLeader()->GetSkill());
  return excess > 0.0f ? -excess : 0.0f;
}
} // namespace

// Adds up the modifiers for an attack from the division's own location into the target.
// attackerSubUnits and attackerProvinces describe the whole attack, because stacking depends on
// all who take part; the three sub-units allowed for each province are taken off here.
float CAIUnit::GetUnitAttackValue(const CUnit& division, const CProvince* target, int32_t attackerSubUnits,
                                  int32_t attackerProvinces) const
{
  CUnit& unit = const_cast<CUnit&>(division);
  const CSubUnitDefinition& type = unit.GetAggregateType();
  float value = CommonCombatValue(unit, true);
  value += StackingValue(unit, attackerSubUnits - 3 * attackerProvinces);
  // Without a target the value holds just the general modifiers and stacking; crossing, terrain
  // and forts need a province.
  if (target == nullptr)
    return value;
  const CProvince* from = unit.GetLocation();
  bool landing = false;
  if (from != nullptr && from->GetTemplate() != nullptr)
  {
    const int32_t index = from->GetTemplate()->FindAdjacency(target->GetId());
    // Where the two provinces are not adjacent the way counts as plain, so no river or landing
    // penalty applies.
    const int32_t kind = index >= 0 ? from->GetTemplate()->GetAdjacency(index).kind : ADJACENCY_PLAIN;
    if (kind == ADJACENCY_RIVER)
    {
      const CFixedPoint river = type.GetRiver().GetAttack() + GetDefine(DEFINE_MILITARY_RIVER_CROSSING_PENALTY) +
                                unit.GetLeaderTraitValue(TRAIT_RIVER_ATTACK);
      // Type and trait bonuses may reduce the crossing penalty to nothing, but a sum above 0 is
      // dropped rather than counted as an advantage. The landing below follows the same rule.
      if (river < CFixedPoint())
        value += Value(river);
    }
    else if (kind == ADJACENCY_SEA)
    {
      landing = true;
      const CFixedPoint amphibious = type.GetAmphibious().GetAttack() +
                                     GetDefine(DEFINE_MILITARY_AMPHIBIOUS_LANDING_PENALTY) +
                                     unit.GetLeaderTraitValue(TRAIT_AMPH_ATTACK);
      if (amphibious < CFixedPoint())
        value += Value(amphibious);
    }
  }
  if (const CTerrain* terrain = TerrainOf(target))
    value += Value(terrain->GetAttack() + type.GetTerrainModifiers(*terrain).GetAttack());
  // An attack across the sea meets the coastal forts, any other attack the land forts; the two
  // levels are not added together.
  const int32_t forts = landing ? target->GetCoastalFortLevel() : target->GetFortLevel();
  value += Value(GetDefine(DEFINE_MILITARY_BASE_FORT_PENALTY)) * static_cast<float>(forts);
  return value;
}

// The counterpart of GetUnitAttackValue for a division defending where it stands. Here
// defendingSubUnits is the number already beyond the stacking allowance: CalcCombatOdds subtracts
// the allowance before the call, and it must not be taken off again.
float CAIUnit::GetUnitDefenceValue(const CUnit& division, int32_t defendingSubUnits, int32_t attackerProvinces) const
{
  CUnit& unit = const_cast<CUnit&>(division);
  const CSubUnitDefinition& type = unit.GetAggregateType();
  const CFixedPoint one = CFixedPoint::One();
  float value = Value(unit.GetLeaderTraitValue(TRAIT_FORT_DEFENCE)) + CommonCombatValue(unit, false);
  const CProvince* location = unit.GetLocation();
  if (const CTerrain* terrain = TerrainOf(location))
    value += Value(terrain->GetDefence() + type.GetTerrainModifiers(*terrain).GetDefence());
  // The combat rules subtract the encirclement and envelopment defines, which are given as sizes.
  if (HasValidArea(location) && location->GetOutOfSupplyDays() >= 1 && location->GetOwnerArea()->IsLandlocked())
    value -= std::max(0.0f, Value(GetDefine(DEFINE_MILITARY_ENCIRCLED_PENALTY)) *
                                Value(unit.GetLeaderTraitValue(TRAIT_ENCIRCLEMENT_BONUS) + one));
  value += StackingValue(unit, defendingSubUnits);
  // The first two attacking provinces are free: an attack from four counts the define twice. The
  // max with 0 keeps a strong trait from turning the penalty into a bonus. A defender with no
  // location is treated as standing on land.
  if (attackerProvinces > 2 && (location == nullptr || !ai::IsOpenSea(location->GetTemplate())))
    value -= std::max(0.0f, Value(GetDefine(DEFINE_MILITARY_ENVELOPMENT_PENALTY)) *
                                static_cast<float>(attackerProvinces - 2) *
                                Value(unit.GetLeaderTraitValue(TRAIT_ENVELOPMENT_BONUS) + one));
  return value;
}

// The question whether the province lies beside a hostile one is passed as a callable, so it is
// TerrainValue that decides when to ask it.
float CAIUnit::GetTerrainValue(const CProvince* province, const CUnit& division, bool attacking) const
{
  return ai::TerrainValue(province, division, attacking,
                          [this, province] { return ai::IsBesideHostile(GetStrategy(), province); });
}

namespace
{
// Whether an army standing in the province may be counted, by the province's count of its units by country: an
// enemy's (at war or a rebel, never the country's own) or a friend's of the tag. The armies themselves are read
// only where one may be.
bool MayHoldArmiesFor(const CProvince& province, const CCountry& country, const CCountryTag& tag, bool enemiesOnly)
{
  // A cheap filter ahead of the walk over the units. It may answer true where no army turns out to
  // count, but a false makes the caller skip the province altogether, so doubtful cases have to
  // answer true.
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (const CProvince::SUnitOwner& owner : province.GetUnitOwners())
  {
    if (owner.armies <= 0)
      continue;
    const CCountry* holder = countries.GetCountry(owner.country);
    if (!enemiesOnly)
    {
      // For friends, index 0 and an index without a country are passed over, since nobody can be
      // asked about friendship.
      if (owner.country != 0 && holder != nullptr && holder->IsFriend(tag, false))
        return true;
      continue;
    }
    if (owner.country == country.GetCountryTag().GetIndex())
      continue;
    // A country whose tag names another index (a tag change) is read from its units.
    if (holder == nullptr || holder->GetCountryTag().GetIndex() != owner.country ||
        IsAtWarOrRebel(country, holder->GetCountryTag()))
      return true;
  }
  return false;
}
} // namespace

// Appends to out the armies in neighbouring provinces whose next step is this province. With
// enemiesOnly false it collects friends of the tag instead of enemies, whatever the name suggests.
// Units already in out stay there; the caller supplies an empty list if it wants just these.
void CAIUnit::FindEnemiesEntering(const CProvince* province, CList<CUnit*>& out, const CCountryTag& tag,
                                  bool enemiesOnly) const
{
  const CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
  if (province == nullptr || province->GetTemplate() == nullptr || country == nullptr)
    return;
  // Most neighbours hold no unit at all: where the province is the map's, so are its neighbours, and the map's
  // count of each one's units tells so without the neighbour's record.
  const CMap* map = GetMap();
  const std::vector<int32_t>* unitCounts =
      map != nullptr && map->GetProvince(province->GetId()) == province ? &map->GetUnitCounts() : nullptr;
  // The neighbours lie apart: each one's owners of units and its unit list are asked for before the first is read.
  thread_local std::vector<const CProvince*> neighbours;
  // The buffer outlives the call to save allocations, one for each thread, so it must be emptied
  // first or the neighbours of the last province would be walked again.
  neighbours.clear();
  for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
  {
    const auto id = static_cast<size_t>(adjacency.neighbour);
    // An id outside the table falls through to the full look-up rather than being taken as empty.
    if (unitCounts != nullptr && id < unitCounts->size() && (*unitCounts)[id] == 0)
    {
      assert(ProvinceById(adjacency.neighbour) == nullptr || ProvinceById(adjacency.neighbour)->GetUnits().IsEmpty());
      continue;
    }
    const CProvince* neighbour = ProvinceById(adjacency.neighbour);
    if (neighbour == nullptr)
      continue;
    PrefetchForRead(&neighbour->GetUnitOwners());
    PrefetchForRead(&neighbour->GetUnits());
    neighbours.push_back(neighbour);
  }
  for (const CProvince* neighbour : neighbours)
  {
    if (!MayHoldArmiesFor(*neighbour, *country, tag, enemiesOnly))
      continue;
    for (CUnit* unit : neighbour->GetUnits())
    {
      // The front of the path is the next province entered. An army that will pass through this
      // province later, or that stands still, does not count.
      if (unit == nullptr || !unit->IsArmy() || unit->GetPath().empty() || unit->GetPath().front() != province->GetId())
        continue;
      const CCountry* other = unit->GetOwner().IsValid() ? unit->GetOwner().GetCountry() : nullptr;
      const bool counted = enemiesOnly ? IsAtWarOrRebel(*country, unit->GetOwner())
                                       : other != nullptr && other->IsFriend(tag, false);
      if (counted)
        out.Append(unit);
    }
  }
}

// Returns the damage the attackers are expected to deal divided by the damage they take: 2 means
// twice as much dealt as received. Fixed answers stand for the cases without a ratio: 0 with no
// attackers, 100 with no defenders, 50 when the defenders deal no damage. otherCombats decides
// whether battles the units already fight elsewhere are weighed in.
float CAIUnit::CalcCombatOdds(const CList<CUnit*>& attackers, SDefenders& defenders, const CProvince* province,
                              const CProvince* excluded, bool otherCombats) const
{
  if (attackers.IsEmpty())
    return 0.0f;
  if (defenders.units.IsEmpty())
    return 100.0f;
  int32_t subUnits = 0;
  std::vector<const CProvince*> provinces;
  for (const CUnit* attacker : attackers)
  {
    subUnits += attacker->GetSubUnitCount();
    const CProvince* location = attacker->GetLocation();
    // Each province of origin counts once however many divisions leave it. The number feeds both
    // the attackers' stacking allowance and the defenders' envelopment penalty.
    if (!Holds(provinces, location))
      provinces.push_back(location);
  }
  const auto from = static_cast<int32_t>(provinces.size());

  float softAttack = 0.0f;
  float hardAttack = 0.0f;
  float softness = 0.0f;
  float toughness = 0.0f;
  for (const CUnit* attacker : attackers)
  {
    float factor = 1.0f;
    if (otherCombats)
      for (const CCombat* combat : attacker->GetCombats())
        if (combat != nullptr && IsOnSideOf(combat->GetDefender(), *attacker))
        {
          // An attacker who is himself being attacked brings less. If the enemy's share in that
          // battle is 0.4 his factor is 0.6; at 0.7 the remaining 0.3 is below half and is applied
          // twice, giving 0.09. Several such battles multiply.
          const float share = 1.0f - AttackerShare(*combat);
          factor *= share;
          if (share < 0.5f)
            factor *= share;
        }
    // Manpower, equipment and organisation multiply the whole sum, so a division with any of them
    // at 0 adds no attack, although its softness and toughness still enter the averages.
    const float value = (GetUnitAttackValue(*attacker, province, subUnits, from) + factor) *
                        Value(attacker->GetAverageManpowerStrength()) *
                        Value(attacker->GetAverageEquipmentStrength()) * Value(attacker->GetAverageOrganisation());
    const CSubUnitDefinition& type = attacker->GetAggregateType();
    softAttack += value * Value(type.GetSoftAttack());
    hardAttack += value * Value(type.GetHardAttack());
    softness += Value(type.GetSoftness());
    toughness += Value(type.GetToughness()) * Value(attacker->GetOffenceMultiplier());
  }
  const auto count = static_cast<float>(attackers.GetSize());
  softness /= count;
  toughness /= count;

  // The defenders' sums are kept between calls, as PlanAttacks asks again after each division it
  // adds. Of the attackers they depend on just the number of provinces, so a change in that number
  // forces a new count. The struct belongs to one target: whoever adds units to it after the first
  // call must clear valid.
  if (!defenders.valid || defenders.attackerProvinces != from)
  {
    defenders.valid = true;
    defenders.attackerProvinces = from;
    defenders.defensiveness = 0.0f;
    defenders.softness = 0.0f;
    defenders.softDefence = 0.0f;
    defenders.hardDefence = 0.0f;
    // The total has to be complete before any defence value is worked out, since each defender's
    // stacking penalty uses it; hence two loops over the same units.
    defenders.subUnits = 0;
    for (const CUnit* defender : defenders.units)
      defenders.subUnits += defender->GetSubUnitCount();
    for (const CUnit* defender : defenders.units)
    {
      // A defender that is attacking elsewhere gets a bonus from how well that attack goes.
      float own = 0.0f;
      if (otherCombats)
        for (const CCombat* combat : defender->GetCombats())
          if (combat != nullptr && IsOnSideOf(combat->GetAttacker(), *defender))
          {
            const CProvince* there = combat->GetProvince();
            if (there != nullptr && there != excluded && combat->GetDefender() != nullptr)
            {
              SDefenders theirs;
              theirs.units = combat->GetDefender()->GetUnits();
              // Passing false for otherCombats stops the recursion after one level: the battle
              // elsewhere is judged on its own, without following its units into still further
              // battles.
              float odds = CalcCombatOdds(combat->GetAttacker()->GetUnits(), theirs, there, province, false);
              // The cap keeps the bonus at 1 or less: odds of 2 give 0.5, odds of 4 or more give
              // 1. Odds of 0 are raised to 0.01, so the bonus is then 0.0025.
              odds = std::min(odds, 4.0f);
              if (odds == 0.0f)
                odds = 0.01f;
              own = odds * 0.25f;
            }
            // The first battle in which the defender is an attacker settles the matter, even if it
            // gave no bonus; later ones are not looked at.
            break;
          }
      // On a base of 1, as the attack's: modifiers of 0 leave the defence at full weight, not at none.
      const float value = (1.0f + GetUnitDefenceValue(*defender, defenders.subUnits - 3 * from, from) + own) *
                          Value(defender->GetAverageManpowerStrength()) *
                          Value(defender->GetAverageEquipmentStrength()) * Value(defender->GetAverageOrganisation());
      const CSubUnitDefinition& type = defender->GetAggregateType();
      defenders.defensiveness += Value(type.GetDefensiveness()) * Value(defender->GetDefenceMultiplier());
      defenders.softness += Value(type.GetSoftness());
      // The defenders' fire is their soft and hard attack, as in the combat rules.
      defenders.softDefence += value * Value(type.GetSoftAttack());
      defenders.hardDefence += value * Value(type.GetHardAttack());
    }
    const auto defending = static_cast<float>(defenders.units.GetSize());
    defenders.defensiveness /= defending;
    defenders.softness /= defending;
  }

  // Fire is split by the softness of those it hits, and reduced by their toughness in per cent.
  // With hard fire 10, soft fire 20, attackers' toughness 20 and softness 0.5, the defenders deal
  // 10 * 0.8 * 0.5 + 20 * 0.8 * 0.5 = 12. The line below does the same for the attackers, with the
  // defenders' defensiveness.
  const float defenceDamage = defenders.hardDefence * (1.0f - toughness / 100.0f) * (1.0f - softness) +
                              defenders.softDefence * (1.0f - toughness / 100.0f) * softness;
  const float attackDamage = hardAttack * (1.0f - defenders.defensiveness / 100.0f) * (1.0f - defenders.softness) +
                             softAttack * (1.0f - defenders.defensiveness / 100.0f) * defenders.softness;
  // Guards the division. The 50 lies above every value of GetWantedOdds, so such a target counts
  // as won, yet below the 100 of an undefended one.
  if (defenceDamage <= 0.0f)
    return 50.0f;
  return attackDamage / defenceDamage;
}

// --- The phase ---

bool CAIUnit::PlanAttacks(bool full)
{
  // Works in three passes: score each enemy border province, then for each target gather divisions
  // and order, continue or call off the attack, and last take armies out of battles not worth
  // staying in. The second pass depends on the orders already given, as a division sent to one
  // target has an aim when the next is looked at.
  Step("CAIUnit::PlanAttacks");
  CUnit* own = GetUnit();
  const CCountry* country = GetCountry();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (m_AI == nullptr || country == nullptr || state == nullptr)
    return false;
  // In a theatre, an agent that has a parent and has no unit or leads the theatre unit itself does
  // not plan attacks.
  if ((own == nullptr || own->GetUnitKind() == CUnit::KIND_THEATRE) && m_TheatreId != 0 && GetParent() != nullptr)
    return false;
  if (own == nullptr || m_LineDivisions.IsEmpty() || !m_FrontAtWar || !m_OwnFront)
    return false;
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  const CCountryTag& tag = country->GetCountryTag();
  const CUnitPlan& plan = own->GetPlan();
  const int32_t stance = plan.GetStance();
  const bool arcade = state->GetGamePlaySettings().GetMode() > 0;
  // A null province counts as not enemy-held, so the callers below can pass an aim or a look-up
  // without testing it.
  const auto enemyHeld = [country](const CProvince* province)
  { return province != nullptr && country->IsEnemy(province->GetController()); };

  // The distances from the first front province's supply depot.
  const CProvince* depot = nullptr;
  float farthest = 0.0f;
  float range = 0.0f;
  if (!arcade && !m_OpsProvinces.IsEmpty())
  {
    depot = ProvinceById(m_OpsProvinces.GetHeadData()->GetSupplierProvince());
    if (depot != nullptr)
    {
      // With an empty border this start value stays and range comes out negative; the test range >
      // 0 below then leaves the distance out.
      float nearest = 1000000.0f;
      for (const CProvince* border : m_Kept->EnemyBorder(m_EnemyBorderProvinces))
      {
        const auto distance = static_cast<float>(depot->GetDistance(border->GetId()));
        farthest = std::max(farthest, distance);
        nearest = std::min(nearest, distance);
      }
      range = farthest - nearest;
    }
  }

  // --- Scoring ---
  CProvinceFloatList targets;
  // The border provinces lie apart in memory: each is asked for four on.
  const std::vector<CProvince*>& border = m_Kept->EnemyBorder(m_EnemyBorderProvinces);
  // Each target's neighbours, in lists kept from one target to the next rather than allocated for each.
  std::vector<CProvince*> enemies;
  std::vector<CProvince*> friends;
  for (size_t at = 0; at < border.size(); ++at)
  {
    if (at + 4 < border.size())
      PrefetchProvinceHead(border[at + 4]);
    CProvince* target = border[at];
    if (!enemyHeld(target))
      continue;
    float score = 1.0f;
    if (arcade)
      score = 100.0f;
    else if (range > 0.0f && depot != nullptr)
      score = (farthest - static_cast<float>(depot->GetDistance(target->GetId()))) * 500.0f / range;
    // Applied before the bonuses, so it doubles the distance score alone: 375 becomes 750, enough
    // by itself to reach the 500 that switches the target to mode 4.
    if (AreaSize(target) < 3)
      score *= 2.0f;
    enemies.clear();
    friends.clear();
    // Starts true and is cleared by the first friendly neighbour that is not cut off. A target
    // with no friendly neighbour also keeps it true, but that one is dropped as unreachable before
    // the flag is used.
    bool allCutOff = true;
    bool reachable = false;
    ForEachLandNeighbour(target, [&](CProvince* neighbour)
    {
      const CCountryTag& holder = neighbour->GetController();
      if (country->IsEnemy(holder))
      {
        enemies.push_back(neighbour);
        // Half the priority of a neighbouring objective, rounded down: 5 adds 2. The target's own
        // priority is added in full further down, for stances 3 and 4.
        score += std::floor(static_cast<float>(plan.GetObjectivePriority(neighbour->GetId())) / 2.0f);
      }
      else if (IsOnSide(*country, holder))
      {
        friends.push_back(neighbour);
        if (!m_CutOffProvinces.Contains(neighbour))
          allCutOff = false;
        // The attack must be able to start from land held by the country itself or by a partner
        // that the AI does not control. A target that borders just AI partners is left out.
        if (SameCountry(holder, tag) || !state->IsAIControlled(holder))
          reachable = true;
      }
    });
    if (!reachable)
      continue;
    if (stance == 3 || stance == 4)
    {
      score += static_cast<float>(plan.GetObjectivePriority(target->GetId()));
      // Every step of both plan paths counts: a path running through a neighbour, the target and
      // another neighbour adds 45 + 90 + 45 = 180.
      for (const std::vector<int32_t>* path : {&plan.GetPath(), &plan.GetPath2()})
        for (const int32_t id : *path)
        {
          if (id == target->GetId())
            score += 90.0f;
          else if (IsAdjacent(target, id))
            score += 45.0f;
        }
      if (allCutOff)
        score += 1000.0f;
      score += m_ObjectiveCloseness[target->GetId()];
    }
    // Each friendly neighbour beyond the first adds this much, as it is one more direction to
    // attack from. Three of them give 40 at stance 3, 20 at stance 4 and 100 at the others.
    const float share = stance == 3 ? 20.0f : stance == 4 ? 10.0f : 50.0f;
    score += share * static_cast<float>(static_cast<int32_t>(friends.size()) - 1);
    bool reconnect = false;
    for (const CProvince* lost : m_ReconnectTargets)
    {
      if (lost == target)
      {
        // Far above the 500 that selects mode 4. The flag also spares the target the
        // single-approach check below, which could drop it.
        score += 1000.0f;
        reconnect = true;
      }
      else if (IsAdjacent(target, lost->GetId()))
        score += 500.0f;
    }
    if (!reconnect)
    {
      // A single approach into a large area is worth little while another way in exists.
      if (friends.size() == 1 && AreaSize(target) > 5 && AreaSize(friends.front()) > 3)
      {
        const CProvince* approach = friends.front();
        int32_t ways = 0;
        // Counts the friendly provinces around the one approach, to tell whether an attack through
        // it has any breadth behind it.
        ForEachLandNeighbour(approach, [&](const CProvince* neighbour)
        { ways += IsOnSide(*country, neighbour->GetController()) ? 1 : 0; });
        bool sharedSea = false;
        if (target->IsCoastal())
          for (const CAdjacency& adjacency : approach->GetTemplate()->GetAdjacencies())
          {
            const CProvince* sea = ProvinceById(adjacency.neighbour);
            // A sea zone touching both approach and target also counts as a second way, and lifts
            // the restriction.
            sharedSea = sharedSea || (sea != nullptr && !IsLand(sea) && IsAdjacent(target, sea->GetId()));
          }
        if (ways < 3 && !sharedSea)
        {
          bool other = false;
          for (const CProvince* elsewhere : border)
          {
            if (other || elsewhere == target || elsewhere->GetOwnerArea() != target->GetOwnerArea() ||
                !enemyHeld(elsewhere))
              continue;
            // Looks for another enemy province of the same area that borders friendly land other
            // than this target's approach. If there is none, the poor approach is accepted at full
            // score.
            ForEachLandNeighbour(elsewhere, [&](CProvince* neighbour)
            { other = other || (IsOnSide(*country, neighbour->GetController()) && !Holds(friends, neighbour)); });
          }
          if (other)
          {
            // With two ways and a stance above 2 the target stays at a quarter or half of its
            // score; otherwise it is dropped, for this continue belongs to the loop over the
            // border.
            if (ways >= 2 && stance > 2)
              score *= stance == 3 ? 0.25f : 0.5f;
            else
              continue;
          }
        }
      }
      if (stance > 2)
      {
        for (const CProvince* enemy : enemies)
        {
          bool touchesFriend = false;
          int32_t held = 0;
          ForEachLandNeighbour(enemy, [&](const CProvince* neighbour)
          {
            touchesFriend = touchesFriend || IsOnSide(*country, neighbour->GetController());
            held += enemyHeld(neighbour) ? 1 : 0;
          });
          // A neighbouring enemy province that also touches friendly land and has fewer than three
          // enemy-held neighbours is nearly enclosed, and taking the target would leave it with
          // fewer still. The bonus is given once, however many such provinces there are.
          if (touchesFriend && held < 3)
          {
            score += stance == 3 ? 125.0f : 250.0f;
            break;
          }
        }
        if (friends.size() >= 2)
          for (const CProvince* first : friends)
          {
            bool apart = true;
            for (const CProvince* second : friends)
              apart = apart && (first == second || !IsAdjacent(first, second->GetId()));
            // A friendly neighbour that touches none of the others stands apart from them, and
            // taking the target would join them. This too counts once.
            if (apart)
            {
              score += stance == 3 ? 200.0f : 400.0f;
              break;
            }
          }
      }
    }
    // The level is in thousandths: a base of 3 adds 115, a damaged one of 0.5 still adds the flat
    // 100.
    if (const int32_t raw = target->GetNavalBaseLevel().GetRaw(); raw > 0)
      score += 5.0f * static_cast<float>(raw / 1000) + 100.0f;
    targets.Insert(target->GetId(), score);
  }

  // --- Gathering, selection and decision, best target first ---
  bool ordered = false;
  const bool pureAI = IsPureAI();
  std::vector<const COwnerArea*> areas;
  std::vector<SCandidate> candidates;
  for (const std::unique_ptr<CProvinceFloat>& entry : targets.GetEntries())
  {
    CProvince* target = ProvinceById(entry->GetProvince());
    if (target == nullptr)
      continue;
    const float targetScore = entry->GetValue();
    // From 500 on, a target is handled with the lower thresholds of mode 4, whatever the stance.
    // Below that the stance itself is the mode.
    const int32_t mode = targetScore >= 500.0f ? 4 : stance;
    const bool emptyOfArmies = ai::CountArmiesIn(target) == 0;
    friends.clear();
    areas.clear();
    ForEachLandNeighbour(target, [&](CProvince* neighbour)
    {
      if (!IsOnSide(*country, neighbour->GetController()))
        return;
      friends.push_back(neighbour);
      if (HasValidArea(neighbour) && !Holds(areas, static_cast<const COwnerArea*>(neighbour->GetOwnerArea())))
        areas.push_back(neighbour->GetOwnerArea());
    });
    // The target lies between at least two separate friendly areas, so taking it would join them.
    // This relaxes most of the conditions below, down to odds of 0.2.
    const bool severalAreas = areas.size() >= 2;
    // A target that is not allowed is still walked through: divisions already attacking it are
    // gathered so that the attack can be judged and called off, but no new candidates are taken.
    const bool allowed = stance > 1 || IsRebelTag(target->GetController()) || AreaSize(target) < 6 ||
                         (emptyOfArmies && mode > 2) || severalAreas;

    SDefenders defenders;
    CList<CUnit*> attackers;
    CList<CUnit*> exposed;
    candidates.clear();
    for (CProvince* neighbour : friends)
    {
      if (!HasValidArea(neighbour))
        continue;
      bool threatsFound = false;
      int32_t threats = 0;
      int32_t open = 0;
      for (CUnit* unit : neighbour->GetUnits())
      {
        // A unit with children is skipped, as its divisions are found in their own right; counting
        // both would count the same troops twice.
        if (unit == nullptr || !unit->IsArmy() || !unit->GetChildren().IsEmpty())
          continue;
        const CCountryTag& owner = unit->GetOwner();
        if (!SameCountry(owner, tag))
        {
          if (IsAtWarOrRebel(*country, owner))
          {
            // An enemy army passing through friendly land with the target as its next step is
            // counted among the defenders, since it would be there to meet the attack.
            if (!unit->GetPath().empty() && unit->GetPath().front() == target->GetId())
              AppendOnce(defenders.units, unit);
            continue;
          }
          if (!country->IsAlliedOrCobelligerent(owner))
            continue;
        }
        const CProvince* aim = m_AI->GetUnitTargetProvince(unit);
        if (aim == target)
        {
          // Already on its way to the target: it goes straight among the attackers, without the
          // checks a new candidate has to pass.
          AppendOnce(attackers, unit);
          continue;
        }
        if (aim != nullptr && IsAtWarOrRebel(*country, aim->GetController()))
          continue;
        if (aim != nullptr)
        {
          const SUnitAIRecord* record = m_AI->FindUnitRecord(*unit);
          // A division moving to a province that is not hostile may be redirected, but not if it
          // is a garrison or if its nearest agent is another one.
          if ((record != nullptr && record->garrison) || unit->FindNearestAIUnit() != this)
            continue;
        }
        if (!allowed)
          continue;
        // Troops in contact with the enemy stay where they are, except for a division without an
        // aim in a cut-off province when the attack would join separate areas: that is its way
        // out.
        if (HasEngagedEnemy(*unit, true) && (aim != nullptr || !severalAreas || !m_CutOffProvinces.Contains(neighbour)))
          continue;
        if (unit->GetFuelConsumption() > CFixedPoint() && unit->GetFuel() <= CFixedPoint())
          continue;
        const SUnitAIRecord* record = m_AI->FindUnitRecord(*unit);
        if (record != nullptr && record->reserve && !severalAreas)
          continue;
        if (IsCommittedToTransport(unit))
          continue;
        const CAIAgent* owning = unit->FindTopAIUnit();
        if (owning != this)
        {
          if (SameCountry(owner, tag))
          {
            // Of the country's own divisions led by another agent, just a theatre unit's agent may
            // take some, and none that have no agent at all.
            if (own->GetUnitKind() != CUnit::KIND_THEATRE || owning == nullptr)
              continue;
          }
          else if (!state->IsAIControlled(owner))
          {
            // A player's division only when the player handed it to an agent of the player's own AI: an active
            // plan alone (plans start active) would let another country's AI move the player's units.
            bool planned = false;
            for (const CUnit* above = unit; above != nullptr && !planned; above = above->GetParent())
              planned = above->GetPlan().IsActive();
            if (!planned || owning == nullptr)
              continue;
          }
        }
        if (m_CutOffProvinces.Contains(neighbour) && !severalAreas && targetScore < 500.0f)
          continue;

        // The enemy provinces around the division's own, and those no friendly unit already covers: the same for
        // every division of the province, so found for the first and kept for the rest.
        if (!threatsFound)
        {
          threatsFound = true;
          ForEachLandNeighbour(neighbour, [&](CProvince* enemy)
          {
            if (!HasValidArea(enemy) || !enemyHeld(enemy))
              return;
            // The target itself is counted here, but it is left out of the open threats: attacking
            // it is what the division would leave for.
            ++threats;
            if (enemy == target)
              return;
            bool threat = (neighbour->GetOwnerArea()->GetProvinceCount() == 1 && AreaSize(enemy) > 5) ||
                          !enemy->GetUnits().IsEmpty();
            if (!threat)
            {
              CList<CUnit*> entering;
              // False asks for friends, not enemies: an enemy province that friendly armies are
              // already marching into counts as a threat to this one.
              FindEnemiesEntering(enemy, entering, tag, false);
              threat = !entering.IsEmpty();
            }
            if (!threat)
              return;
            bool covered = false;
            for (const CUnit* other : neighbour->GetUnits())
              covered = covered || (other != nullptr && other->IsArmy() && IsOnSide(*country, other->GetOwner()) &&
                                    m_AI->GetUnitDestination(other) == enemy);
            // For the pressing targets of mode 4, any army of the country heading for the province
            // covers it, wherever it stands now.
            if (!covered && mode == 4)
              for (const CUnit* other : country->GetUnits())
                covered = covered || (other != nullptr && other->IsArmy() && m_AI->GetUnitDestination(other) == enemy);
            if (!covered)
              ++open;
          });
        }
        // A low score is tried first, so divisions facing few enemies and suited to the terrain go
        // before others. Three threats and a terrain value of 0.2 give 30 - 2 = 28.
        float score = 10.0f * static_cast<float>(threats) - 10.0f * GetTerrainValue(target, *unit, true);
        // The extra 100 puts divisions well suited to garrison duty at the back, to be used when
        // the others do not suffice.
        if (GetGarrisonSuitability(unit) > 95.0f)
          score += 100.0f;
        // Pulls the score towards 0: 50 becomes 5 for another agent's division and 10 for an
        // engaged one of this agent's.
        if (owning != this)
          score /= 10.0f;
        else if (m_AI->IsUnitEngaged(unit))
          score /= 5.0f;
        SUnitAIRecord& scores = m_AI->GetUnitRecord(*unit);
        scores.attackScore = score;
        scores.openThreats = static_cast<float>(open);
        InsertByScore(candidates, {unit, score, static_cast<float>(open)});
      }
    }
    // The defenders have to be complete before the first estimate, because CalcCombatOdds keeps
    // their sums from then on.
    for (CUnit* unit : target->GetUnits())
      if (unit != nullptr && unit->IsArmy() && IsAtWarOrRebel(*country, unit->GetOwner()))
        AppendOnce(defenders.units, unit);

    float odds = CalcCombatOdds(attackers, defenders, target, nullptr, true);
    // The odds of the attack as it stands, before any division is added. Calling it off later
    // needs both these and the improved odds to be poor.
    const float first = odds;
    for (const SCandidate& candidate : candidates)
    {
      CUnit* unit = candidate.unit;
      // The attack delay matters just against resistance; an undefended province can be entered
      // regardless.
      if ((unit->GetAttackDelay() > CFixedPoint() && !defenders.units.IsEmpty()) || unit->IsRetreating())
        continue;
      const CProvince* location = unit->GetLocation();
      if (odds >= GetWantedOdds(mode))
      {
        int32_t fronts = 0;
        ForEachLandNeighbour(location, [&](const CProvince* neighbour)
        { fronts += IsAtWarOrRebel(*country, neighbour->GetController()) ? 1 : 0; });
        // The wanted odds are reached, so a division that faces more than one hostile province is
        // kept for its own front. One that faces no more than one may still join.
        if (fronts > 1)
          continue;
      }
      if (IsCommittedToTransport(unit))
        continue;
      // Full strength and organisation are not required for a small area, for joining separate
      // areas, or for an undefended target in mode 3 or above.
      if (!(AreaSize(target) <= 5 || severalAreas || (emptyOfArmies && mode >= 3)))
      {
        float strength = 0.0f;
        float organisation = 0.0f;
        GetAverageStrengthAndOrganisation(*unit, strength, organisation);
        if (organisation < GetMinAttackOrganisation(mode) || strength < GetMinAttackStrength(mode))
          continue;
      }
      bool covered = true;
      if (candidate.openThreats > 0.0f && location != nullptr)
      {
        covered = false;
        // The province stays covered if another friendly army remains in it that is out of combat,
        // has no target, is not committed to a transport and is not already among the attackers.
        // So of two idle divisions in one province the first can leave covered, while the second
        // becomes exposed.
        for (const CUnit* other : location->GetUnits())
          covered = covered || (other != nullptr && other != unit && other->IsArmy() &&
                                IsOnSide(*country, other->GetOwner()) && !other->IsInCombat() &&
                                !IsCommittedToTransport(other) && other->GetCompositionType() != 0 &&
                                m_AI->GetUnitTargetProvince(other) == nullptr &&
                                !attackers.Contains(const_cast<CUnit*>(other)));
        // A cut-off province is not worth holding back for, so its divisions count as covered.
        covered = covered || m_CutOffProvinces.Contains(const_cast<CProvince*>(location));
      }
      attackers.Append(unit);
      if (!covered)
        exposed.Append(unit);
      // Each division is tried out by adding it and asking again. More troops can mean worse odds,
      // through stacking or through the averages of softness and toughness, and then it is taken
      // out of both lists. Equal odds keep it: against an undefended target each further division
      // still gives 100.
      const float raised = CalcCombatOdds(attackers, defenders, target, nullptr, true);
      if (raised < odds)
      {
        attackers.Remove(unit);
        exposed.Remove(unit);
      }
      else
        odds = raised;
    }

    // Less than GetWantedOdds asks for: gathering aims at 4 in stance 3, say, but 1.5 is enough to
    // attack.
    const float needed = severalAreas ? 0.2f : mode == 2 ? 3.0f : mode == 4 ? 1.1f : 1.5f;
    // Between the two limits nothing changes: with 0.7 at first, 1.0 after gathering and 1.5
    // needed, no attack is ordered but divisions already under way go on.
    const float calloff = severalAreas ? 0.01f : 0.8f;
    if (logging)
      KLOG(LOG_AI) << "PlanAttacks " << tag.GetTag() << " target " << target->GetId() << " score " << targetScore
                   << " odds " << odds << " attackers " << attackers.GetSize() << std::endl;
    // At least one attacker must be free to move in. If all were exposed there would be nothing
    // but support attacks, and no division to take the province.
    if (allowed && odds >= needed && exposed.GetSize() < attackers.GetSize())
    {
      for (CUnit* unit : attackers)
      {
        const CProvince* aim = m_AI->GetUnitTargetProvince(unit);
        // A division that already aims at a hostile province keeps its order instead of getting it
        // anew, so the return value reports new orders and not attacks still running.
        if ((aim != nullptr && IsAtWarOrRebel(*country, aim->GetController())) || unit->IsRetreating() ||
            (!pureAI && unit->FindTopAIUnit() == nullptr))
          continue;
        // An exposed division helps with a support attack instead of an order to move, since
        // leaving would open its own province.
        if (exposed.Contains(unit))
          m_AI->MoveUnitTo(KEYWORD_SUPPORT_ATTACK, unit, target->GetId());
        else
          m_AI->MoveUnit(unit, target->GetId(), 0, false, false, this);
        ordered = true;
      }
    }
    else if (first < calloff && odds < calloff && !attackers.IsEmpty())
      for (CUnit* unit : attackers)
        if (SameCountry(unit->GetOwner(), tag) && (pureAI || unit->FindTopAIUnit() != nullptr) &&
            m_AI->GetUnitTargetProvince(unit) == target && !unit->IsRetreating() &&
            (!unit->IsInCombat() || ai::CanLeaveCombat(*unit)))
          m_AI->StopUnit(unit);
  }

  // --- Out of battles that have become pointless ---
  // Each army's battles are read from memory: a cursor a few armies on asks for them first.
  const std::vector<CArmy*>& entries = m_Armies.GetEntries();
  for (size_t at = 0; at < entries.size(); ++at)
  {
    if (at + 4 < entries.size() && entries[at + 4] != nullptr)
      PrefetchForRead(&entries[at + 4]->GetCombats());
    CArmy* army = entries[at];
    if (army == nullptr)
      continue;
    // Most armies are in no battle: their aim, a look-up, is asked only of those that are.
    if (!army->IsInCombat())
      continue;
    const CProvince* aim = m_AI->GetUnitTargetProvince(army);
    if (!enemyHeld(aim) || m_ReconnectTargets.Contains(const_cast<CProvince*>(aim)))
      continue;
    const CProvince* location = army->GetLocation();
    // For an army in a cut-off province the course of the battle is not weighed. The attack goes
    // on as long as its aim borders friendly land in a different area, and so could lead out;
    // otherwise it is stopped. Either way the checks below are skipped.
    if (location != nullptr && m_CutOffProvinces.Contains(const_cast<CProvince*>(location)))
    {
      bool way = false;
      ForEachLandNeighbour(aim, [&](const CProvince* neighbour)
      {
        way = way || (country->IsFriend(neighbour->GetController(), false) &&
                      neighbour->GetOwnerArea() != location->GetOwnerArea());
      });
      if (!way)
        m_AI->StopUnit(army);
      continue;
    }
    for (const CCombat* combat : army->GetCombats())
    {
      if (combat == nullptr)
        continue;
      if (IsOnSideOf(combat->GetDefender(), *army))
      {
        // The army is attacked at home while aiming at an enemy province, and the attacker has
        // more than half of that battle. It gives up its own attack to defend.
        if (AttackerShare(*combat) > 0.5f && ai::CanLeaveCombat(*army))
        {
          m_AI->StopUnit(army);
          break;
        }
      }
      else if (IsOnSideOf(combat->GetAttacker(), *army) && army->GetOrderType() == KEYWORD_SUPPORT_ATTACK)
      {
        // A support attack is stopped once no unit on the attacking side is without an order. One
        // unit with KEYWORD_NONE is enough to keep it going.
        bool allOrdered = true;
        for (const CUnit* side : combat->GetAttacker()->GetUnits())
          allOrdered = allOrdered && side->GetOrderType() != KEYWORD_NONE;
        if (allOrdered)
        {
          m_AI->StopUnit(army);
          break;
        }
      }
    }
  }
  // True if at least one attack or support attack was ordered. Stopping units does not count.
  return ordered;
}

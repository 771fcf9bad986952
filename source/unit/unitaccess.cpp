// What a unit may do with a province before and while it moves: move, be ordered there, end a step there,
// attack it, fall back into it; the province it retreats to; its weapons' reach.
#include "combat/combat.h"
#include "config/defines.h"
#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "map/weather.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"
#include "unit/portwelcome.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

namespace
{
// An army of the enemies holding this much manpower strength or more bars a retreat.
constexpr CFixedPoint RETREAT_BARRING_STRENGTH = CFixedPoint::FromRaw(1000);
// A candidate must score strictly more than this 0.010, so a province that gathered no points is
// not chosen and the search can end with none.
constexpr CFixedPoint MINIMUM_RETREAT_SCORE = CFixedPoint::FromRaw(10);
// 0.300 lies below one neutral neighbour (0.500) but above the same one halved by an enemy
// neighbour (0.250), so an army takes to ships only when the land on offer is that poor.
constexpr CFixedPoint ARMY_SEA_RETREAT_SCORE = CFixedPoint::FromRaw(300);
// Weighed against waters scoring 1 plus 2 per port level: a port beats waters beside one level 4
// base (9) and loses to waters beside a level 5 base (11).
constexpr CFixedPoint NAVY_LAND_RETREAT_SCORE = CFixedPoint(10);
constexpr CFixedPoint NEUTRAL_NEIGHBOUR_SCORE = CFixedPoint::FromRaw(500);

// Null when no game exists as well as when the state has no such province, so results are tested
// or passed to IsLand.
CProvince* FindProvince(int32_t id)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

// A null province or one without a template counts as not land, so a false answer alone does not
// prove that the province is sea.
bool IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// The province must not be null; the callers below test it first.
bool HasValidOwnerArea(const CProvince* province)
{
  return province->GetOwnerArea() != nullptr && province->GetOwnerArea()->IsValid();
}

// A tag without a country has no enemies here, so the checks built on this treat such an owner as
// at peace.
bool IsEnemyOf(const CCountryTag& owner, const CCountryTag& other)
{
  const CCountry* country = owner.GetCountry();
  return country != nullptr && country->IsEnemy(other);
}
} // namespace

// The order decides: a retreating unit may move whatever else holds, and in combat the combat rule
// alone answers, before sub-units or transport are looked at. An army aboard a transport may move
// only when that transport is not an air unit and stands on land, as a fleet in port does.
bool CUnit::CanMove() const
{
  if (m_Retreating)
    return true;
  if (IsInCombat())
    return IsMovementAllowedInCombat();
  if (m_SubUnits < 1)
    return false;
  if (IsArmy() && m_Transport != nullptr)
    return !m_Transport->IsAir() && IsLand(m_Location);
  return true;
}

// Judges a single step, not a journey: general ability to move, right of entry, then the rules for
// armies at sea, combat, attack and fleets. CanMoveTo builds on it for distant targets, so a
// refusal added here also closes those.
bool CUnit::CanMoveInto(const CProvince* province) const
{
  if (province == nullptr || !CanMove() || !MayEnter(province))
    return false;
  const CProvinceTemplate* here = m_Location != nullptr ? m_Location->GetTemplate() : nullptr;
  // An army whose location is not land may only step on to adjacent land, never to another sea
  // zone by itself.
  if (IsArmy() && m_Location != nullptr && !IsLand(m_Location) &&
      (!IsLand(province) || here == nullptr || !here->IsAdjacentTo(province->GetId())))
    return false;
  // A step taken out of combat is a withdrawal, so the target must also pass the retreat rules on
  // adjacency, organisation and enemy armies.
  if (IsInCombat() && !CanRetreatInto(province))
    return false;
  const bool enemy = IsEnemyOf(m_Owner, province->GetController());
  if (IsArmy() && enemy)
  {
    // Strength is measured against the sub-units' highest manpower: 6 left of 10 gives 0.600,
    // which passes a threshold of 0.500. Without any maximum the ratio is 0, which also avoids a
    // division by zero.
    const CFixedPoint most = GetMaxStrength();
    const CFixedPoint ratio = most > CFixedPoint() ? GetManpowerStrength() / most : CFixedPoint();
    if (ratio < GetAttackThreshold())
      return false;
    // An army landing from a fleet is excused from the supply and fuel test. Otherwise an empty
    // stock bars the attack only if the unit consumes that good, so a unit that burns no fuel is
    // not stopped by having none.
    const bool afloat = m_Transport != nullptr && m_Transport->IsNavy();
    if (!afloat && ((m_Supplies <= CFixedPoint() && m_Aggregate->GetSupplyConsumption() > CFixedPoint()) ||
                    (m_Fuel <= CFixedPoint() && m_Aggregate->GetFuelConsumption() > CFixedPoint())))
      return false;
  }
  // This looks at the first step of the path already set, not at the province asked about: while
  // the unit fights in that next province, no step is granted.
  if (IsInCombat() && !m_Path.empty() && IsFightingIn(FindProvince(m_Path.front())))
    return false;
  if (IsNavy())
  {
    // A fleet in port is weighed from the waters outside.
    const CProvince* waters = IsLand(m_Location) ? FindProvince(m_Location->GetPortSeaZone()) : m_Location;
    const CCountry* country = m_Owner.GetCountry();
    if (country == nullptr || (waters != nullptr && waters->IsClosedStrait(m_Owner)) ||
        !country->CanEnterProvince(*province))
      return false;
    // A fleet waits while a unit it carries is itself moving, for instance one going ashore.
    for (const CUnit* carried : m_Carried)
      if (carried->IsMoving())
        return false;
  }
  return true;
}

// Flying weather is tested at the target, not at the place of departure; the common rules follow
// only if it allows flight.
bool CAir::CanMoveInto(const CProvince* province) const
{
  return province != nullptr && province->GetWeather().IsFlyingAllowed() && CUnit::CanMoveInto(province);
}

bool CUnit::MayEnterByRights(const CProvince* province) const
{
  // The qualified call keeps to the base rule. CArmy::MayEnter and CNavy::MayEnter both end in
  // this method, so dispatching to them from here would recurse without end.
  if (CUnit::MayEnter(province))
    return true;
  const CCountry* country = m_Owner.GetCountry();
  if (province == nullptr || country == nullptr)
    return false;
  if (IsAir() && country->IsFriend(province->GetController(), true))
    return true;
  if (country->CanEnterProvince(*province))
    return true;
  // A way out for a unit on land its country may no longer enter: it may still put out to the sea
  // zone of that province's port.
  return IsLand(m_Location) && !country->CanEnterProvince(*m_Location) &&
         province->GetId() == m_Location->GetPortSeaZone();
}

bool CArmy::MayEnter(const CProvince* province) const
{
  if (province == nullptr)
    return false;
  if (!IsLand(province))
  {
    // At sea an army needs a deck: one fleet already in the zone that can load it is enough, and
    // country rights are not asked.
    for (const CUnit* unit : province->GetUnits())
      if (const CNavy* fleet = unit->AsNavy(); fleet != nullptr && fleet->CanLoadUnit(*this))
        return true;
    return false;
  }
  // This comes before the displaced case, so even a stranded army cannot enter land without a
  // valid owner area.
  if (!HasValidOwnerArea(province))
    return false;
  // Stranded where its country may no longer stand, it may go anywhere its province's owner owns.
  if (IsDisplaced() && GetLocation() != nullptr && province->GetOwner().GetIndex() == GetLocation()->GetOwner().GetIndex())
    return true;
  return MayEnterByRights(province);
}

bool CNavy::MayEnter(const CProvince* province) const
{
  if (province == nullptr)
    return false;
  const CCountry* country = GetOwner().GetCountry();
  // Land means a port to a fleet: it needs an owner, a naval base of at least level 1, a
  // controller that welcomes the fleet's country and a valid owner area. The strait and the rights
  // of entry are then checked for land and sea alike.
  if (IsLand(province))
  {
    if (province->GetOwner().IsNull() || province->GetPort() == nullptr ||
        province->GetNavalBaseLevel() < CFixedPoint::One() || country == nullptr ||
        !IsPortWelcome(*country, province->GetController()) || !HasValidOwnerArea(province))
      return false;
  }
  if (province->IsClosedStrait(GetOwner()))
    return false;
  return MayEnterByRights(province);
}

// Answers for a whole journey. Staying put is allowed even in combat or retreat, but a retreating
// unit gets no new target although CanMove lets it go on. The safe flag matters only to fleets,
// checkEnemy only to armies; other units need just CanMoveInto.
bool CUnit::CanMoveTo(const CProvince* province, bool safe, bool checkEnemy) const
{
  if (province == nullptr)
    return false;
  if (province == m_Location)
    return true;
  if (m_Retreating || (IsInCombat() && !IsMovementAllowedInCombat()) || m_SubUnits < 1 || !CanMoveInto(province))
    return false;
  const CCountry* country = m_Owner.GetCountry();
  if (IsArmy())
  {
    if (IsInCombat() && HasEnemyArmyIn(province))
      return false;
    if (checkEnemy && IsEnemyOf(m_Owner, province->GetController()))
      return false;
    if (m_Location == nullptr || country == nullptr)
      return false;
    // Within one owner area no entrance or route has to be looked for.
    if (province->GetOwnerArea() == m_Location->GetOwnerArea())
      return true;
    // A way in from the location or from land the country may stand on, then the areas between.
    const CProvinceTemplate* record = province->GetTemplate();
    bool entrance = false;
    // The search stops at the first passable land neighbour that is the army's own location or
    // open to its country. Without such an entrance the target is refused before the costlier
    // reach test.
    for (int32_t i = 0; record != nullptr && i < record->GetAdjacencyCount() && !entrance; ++i)
    {
      const CAdjacency& adjacency = record->GetAdjacency(i);
      const CProvince* neighbour = FindProvince(adjacency.neighbour);
      entrance = adjacency.kind != ADJACENCY_IMPASSABLE && IsLand(neighbour) &&
                 (neighbour == m_Location || country->CanEnterProvince(*neighbour));
    }
    return entrance && country->CanReachProvince(*m_Location, *province, false);
  }
  if (IsNavy())
  {
    // Only whether a route exists matters; the path itself is dropped. The cast is there because
    // the path finder takes a non-const target, while this method promises not to change it.
    CList<int32_t> path;
    CProvince* target = const_cast<CProvince*>(province);
    return safe ? CSafePathFind().FindPath(this, m_Location, target, path)
                : CPathFind().FindPath(this, m_Location, target, path);
  }
  return true;
}

// True only for land or sea controlled by an enemy. Distance and adjacency are not looked at, so
// this does not replace CanMoveInto.
bool CUnit::CanEnter(const CProvince* province) const
{
  return province != nullptr && !IsInCombat() && !m_Retreating && m_SubUnits >= 1 &&
         IsEnemyOf(m_Owner, province->GetController());
}

// The unit's own province passes without the adjacency test, which lets a unit already there stay.
// Enemy-controlled ground needs an average organisation of at least 1.
bool CUnit::CanRetreatInto(const CProvince* province) const
{
  if (province == nullptr)
    return false;
  if (province != m_Location)
  {
    const CProvinceTemplate* here = m_Location != nullptr ? m_Location->GetTemplate() : nullptr;
    if (here == nullptr || !here->IsAdjacentTo(province->GetId()))
      return false;
  }
  if (IsEnemyOf(m_Owner, province->GetController()) && GetAverageOrganisation() < CFixedPoint::One())
    return false;
  CFixedPoint enemies;
  // Enemy armies are summed, not judged singly: two with 0.600 and 0.400 make 1.000 and bar the
  // way, though either alone would not.
  for (const CUnit* unit : province->GetUnits())
    if (unit->IsArmy() && IsEnemyOf(m_Owner, unit->GetOwner()))
      enemies = enemies + unit->GetManpowerStrength();
  return enemies < RETREAT_BARRING_STRENGTH;
}

// Scores each neighbour of the location and returns the best, or null if none scores enough. Sea
// and land are scored by different rules for armies, fleets and air units, but on one scale, so
// changing one score shifts the choice between them.
CProvince* CUnit::FindRetreatProvince() const
{
  // Rebels fall back only into what their faction holds or claims.
  const CRebelFaction* faction = nullptr;
  if (IsRebelTag(m_Owner))
  {
    const CGameState* state = CCurrentGameState::GetExisting();
    faction = state != nullptr ? state->FindRebelFactionOfUnit(this) : nullptr;
    if (faction == nullptr || faction->GetProvinces().IsEmpty())
      return nullptr;
  }
  const CProvinceTemplate* here = m_Location != nullptr ? m_Location->GetTemplate() : nullptr;
  const CCountry* country = m_Owner.GetCountry();
  CProvince* best = nullptr;
  CFixedPoint bestScore = MINIMUM_RETREAT_SCORE;
  for (int32_t i = 0; here != nullptr && country != nullptr && i < here->GetAdjacencyCount(); ++i)
  {
    const CAdjacency& adjacency = here->GetAdjacency(i);
    CProvince* candidate = FindProvince(adjacency.neighbour);
    // Enemy control rules a neighbour out here altogether, more strictly than CanRetreatInto,
    // which lets an organised unit in. A sea crossing also fails if the province it passes through
    // is closed to the country.
    if (candidate == nullptr || adjacency.kind == ADJACENCY_IMPASSABLE || country->IsEnemy(candidate->GetController()) ||
        !MayEnter(candidate) ||
        (adjacency.kind == ADJACENCY_SEA && adjacency.through != 0 && IsCrossingClosed(country, adjacency.through)))
      continue;
    CFixedPoint score;
    bool enemyNeighbour = false;
    const CProvinceTemplate* around = candidate->GetTemplate();
    if (!IsLand(candidate))
    {
      if (faction != nullptr)
        continue;
      if (IsArmy())
        score = ARMY_SEA_RETREAT_SCORE;
      else
      {
        // Waters off friendly ports draw a ship or an air group.
        score = CFixedPoint::One();
        // Each open port adds twice its whole base level: one port of level 2.700 counts as 2 and
        // lifts the score from 1 to 5.
        for (int32_t j = 0; around != nullptr && j < around->GetAdjacencyCount(); ++j)
        {
          const CAdjacency& shore = around->GetAdjacency(j);
          const CProvince* port = FindProvince(shore.neighbour);
          if (shore.kind != ADJACENCY_IMPASSABLE && IsLand(port) && port->GetNavalBaseLevel() >= CFixedPoint::One() &&
              MayEnter(port))
            score = score + CFixedPoint(2) * CFixedPoint(port->GetNavalBaseLevel().GetTruncated());
        }
      }
    }
    else
    {
      // From the water a unit can reach only a province whose port opens on this very sea zone.
      // The location is not null here, since the loop needs its template.
      if (!IsLand(m_Location) && m_Location->GetId() != candidate->GetPortSeaZone())
        continue;
      if (faction != nullptr && !faction->HasProvince(candidate->GetId()))
        continue;
      if (!CanRetreatInto(candidate))
        continue;
      if (IsArmy())
      {
        if (!HasValidOwnerArea(candidate))
          continue;
        // Friendly neighbours make a refuge: own, allied or co-belligerent land adds 1, neutral
        // land 0.500 and enemy land nothing.
        for (int32_t j = 0; around != nullptr && j < around->GetAdjacencyCount(); ++j)
        {
          const CAdjacency& link = around->GetAdjacency(j);
          const CProvince* neighbour = FindProvince(link.neighbour);
          if (link.kind == ADJACENCY_IMPASSABLE || !IsLand(neighbour) || neighbour == candidate)
            continue;
          const CCountryTag& controller = neighbour->GetController();
          if (controller.GetIndex() == m_Owner.GetIndex() || country->IsAlliedOrCobelligerent(controller))
            score = score + CFixedPoint::One();
          else if (country->IsEnemy(controller))
            enemyNeighbour = true;
          else
            score = score + NEUTRAL_NEIGHBOUR_SCORE;
        }
      }
      else if (IsNavy())
        score = NAVY_LAND_RETREAT_SCORE;
    }
    // The halving happens once, however many enemies adjoin: three friendly, one neutral and two
    // enemy neighbours give 3.500 / 2 = 1.750.
    if (enemyNeighbour)
      score = score / CFixedPoint(2);
    // The strict comparison keeps the earlier neighbour in adjacency order on a tie.
    if (score > bestScore)
    {
      bestScore = score;
      best = candidate;
    }
  }
  // Only when no neighbour qualified does an air unit fall back on its carrier, and the carrier's
  // province must still pass CanRetreatInto.
  if (best == nullptr && IsAir() && m_Base != nullptr && m_Base->IsCarrier())
  {
    CProvince* deck = m_Base->GetProvince();
    if (deck != nullptr && CanRetreatInto(deck))
      return deck;
  }
  return best;
}

// Fleets and air units answer yes without a search, so a true result does not promise them a
// province; FindRetreatProvince may still return null.
bool CUnit::CanRetreat() const { return IsNavy() || IsAir() || FindRetreatProvince() != nullptr; }

// Sums the link costs along the path found. 0 stands for a missing end or no path as well as for
// an empty path, so callers cannot tell these apart.
CFixedPoint CUnit::GetPathLength(CProvince* from, CProvince* to) const
{
  CList<int32_t> path;
  if (from == nullptr || to == nullptr || !CPathFind().FindPath(this, from, to, path))
    return CFixedPoint();
  CFixedPoint length;
  const CProvince* at = from;
  for (const int32_t id : path)
  {
    const CProvinceTemplate* record = at->GetTemplate();
    const int32_t index = record != nullptr ? record->FindAdjacency(id) : -1;
    // Costs are kept in thousandths: links of 1500 and 700 add up to 2.200. A step without a
    // recorded link adds nothing.
    if (index >= 0)
      length = length + CFixedPoint::FromRaw(record->GetAdjacency(index).cost);
    if (const CProvince* next = FindProvince(id))
      at = next;
  }
  return length;
}

// The share of strength an army needs to attack. Officers at 1.200 give 1 - 0.600 = 0.400, while
// 0.800 would give 0.600 and is capped at 0.500. Average experience of 10 and a leader of skill 3
// then take off 0.030 each: 0.400 becomes 0.340.
CFixedPoint CUnit::GetAttackThreshold() const
{
  const CCountry* officers = GetControllingCountry();
  const CFixedPoint ratio = officers != nullptr ? officers->GetOfficerRatio() : CFixedPoint();
  const CFixedPoint base =
      std::min(CFixedPoint::One() - CFixedPoint::FromRaw(500) * ratio, CFixedPoint::FromRaw(500));
  const CFixedPoint skill(GetLeader()->GetSkill());
  return base - CFixedPoint::FromRaw(3) * GetAverageExperience() - CFixedPoint::FromRaw(10) * skill;
}

// The ships' weapons, their ranges and missiles come with the ship-weapon rules; until then no ship reaches or
// fires anything.
bool CUnit::HasWeaponInRange(const CProvince* /*province*/, const COrder* /*order*/, int32_t /*weaponKind*/) const
{
  return false;
}

bool CUnit::HasUsableWeaponOfKind(int32_t /*weaponKind*/, bool /*needAmmunition*/) const { return false; }

// Returns the sub-unit that carries the payload, not the payload itself. Payloads are ranked by
// nuclear attack times range; a product of 0 is never picked and the first wins a tie.
CSubUnit* CUnit::FindStrongestNuclearPayload() const
{
  CSubUnit* strongest = nullptr;
  CFixedPoint highest;
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    if (const CSubUnit* payload = subUnit->FindNuclearPayload())
    {
      const CSubUnitDefinition& type = payload->GetDefinition();
      if (const CFixedPoint value = type.GetNuclearAttack() * type.GetRange(); value > highest)
      {
        strongest = subUnit.get();
        highest = value;
      }
    }
  return strongest;
}

// A sum, not an average: ratios of 1 and 0.500 give 150, so larger units count for more.
CFixedPoint CUnit::GetSafePathStrength() const
{
  CFixedPoint strength;
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    strength = strength + subUnit->GetStrengthRatio() * CFixedPoint(100);
  return strength;
}

void CAir::ParadropAll()
{
  const bool hostile = GetLocation() != nullptr && IsEnemyOf(GetOwner(), GetLocation()->GetController());
  // The loop runs over a copy, so unloading may change the unit's own list of carried units. Each
  // army is marked before it is unloaded, with one answer on hostility for all.
  const CList<CUnit*> carried = GetCarriedUnits();
  for (CUnit* army : carried)
  {
    army->SetParadropped(hostile);
    UnloadUnit(army, true);
  }
}

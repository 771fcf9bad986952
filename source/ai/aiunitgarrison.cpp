// The theatre agent's moves outside the front distribution: garrisons to their posts, the reserve back to the
// rear, defenders out of battles they are losing, and marches that run long or through enemy ground mended. As in
// the front movement, lists are walked in their order and the first of equal scores wins, and every move goes
// through the country AI.
#include "ai/aiunit.h"
#include "ai/aiunitkept.h"

#include "ai/ai.h"
#include "ai/aiprovinces.h"
#include "ai/aistrategy.h"
#include "ai/aiunitland_local.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/scratchlease.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/unit.h"
#include "unit/unitplan.h"
#include "unit/unitqueries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace
{
using ai::ForEachLandAdjacency;
using ai::HasValidArea;
using ai::IsLand;
using ai::IsSupplySource;
using ai::ProvinceById;
using ai::RecordAt;
using ai::SameCountry;
using ai::TopAgent;
using ai::Value;

constexpr int32_t COMPOSITION_POLICE_OR_MILITIA = 5;

// The divisions a province takes as a rear post, from its infrastructure: 10 at full, none below 0.05.
int32_t RearCapacity(const CProvince& province)
{
  // The raw value counts thousandths, so 1000 is full infrastructure. lround rounds halves away
  // from zero: raw 250 gives 2.5 and so 3 divisions, raw 50 gives 0.5 and so 1, raw 49 gives 0.
  const int32_t effective = province.GetEffectiveInfrastructure().GetRaw();
  return static_cast<int32_t>(std::lround(static_cast<double>(effective) / 1000.0 * 10.0));
}

// Only sea and river adjacencies count. The reserve pass uses this to hold a division facing
// hostile ground, the withdrawal pass both to call a retreat off and to favour a refuge.
bool IsCrossing(const CAdjacency& adjacency)
{
  return adjacency.kind == ADJACENCY_SEA || adjacency.kind == ADJACENCY_RIVER;
}

// An order object whose type is KEYWORD_NONE counts as no order, so a division carrying one can
// still be moved as reserve.
bool HasOtherOrder(const CUnit& unit) { return unit.GetOrder() != nullptr && unit.GetOrderType() != KEYWORD_NONE; }

// The garrison moves' count of the posts' holders: every land pass of every agent moves garrisons, and the list
// keeps its block on the thread.
struct SCountedGarrisons
{
  void Reset() { divisions.RemoveAll(); }
  TAgentUnitList<CArmy*> divisions;
};
} // namespace

// Works out a quota for each target in list order, then pulls in the nearest movable garrison of
// the same owner area until the quota is met or no candidate is left. The counts in the records
// are corrected after each move, so later targets see the effect of earlier ones. Returns true if
// at least one division was ordered to move.
bool CAIUnit::ProcessGarrisonMovement(const CList<CArmy*>& garrisons, const std::vector<CFrontRecord*>& targets,
                                      int32_t garrisonCount)
{
  const CCountry* country = GetCountry();
  if (country == nullptr || m_AI == nullptr || targets.empty() || garrisonCount <= 0)
    return false;
  const CCountryTag& tag = country->GetCountryTag();
  // A division on the march is judged by where it is going, not where it stands, so that it isn't
  // picked again for a post it is already heading to.
  const auto position = [this](const CUnit& unit) -> CProvince*
  {
    CProvince* destination = m_AI->GetUnitDestination(&unit);
    return destination != nullptr ? destination : unit.GetLocation();
  };

  // The player's own divisions that no agent commands hold their posts too.
  const TScratchLease<SCountedGarrisons> kept;
  // These divisions only raise the counts. The candidates for a move are taken from garrisons
  // alone, so the player's unattached divisions can fill a post but are not ordered about here.
  TAgentUnitList<CArmy*>& counted = kept->divisions;
  for (CArmy* garrison : garrisons)
    counted.Append(garrison);
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting();
      state != nullptr && SameCountry(state->GetLocalCountry(), tag))
    for (CUnit* unit : country->GetUnits())
      if (unit->IsArmy() && unit->GetUnitKind() == CUnit::KIND_DIVISION && TopAgent(*unit) == nullptr)
        if (CArmy* army = unit->AsArmy())
          counted.Append(army);
  // The walks below look up a division's post for every target it is weighed for.
  ai::CFrontRecordIndex records;
  for (CFrontRecord* target : targets)
  {
    // The records come from the caller, so both counts are cleared before the divisions are
    // counted into them. A target without a province is cleared too but not indexed.
    target->assigned = 0;
    target->present = 0;
    if (target->province != nullptr)
      records.Add(*target->province, target);
  }
  records.Seal();
  CountUnitsAtRecords(counted, records, true, false);

  // Limits a post to the stack at which the base penalty adds up to about one half: a define of
  // -0.1 gives 0.5 / 0.1 = 5 divisions. Without a negative define the limit is 20, which also
  // avoids dividing by zero.
  int32_t cap = 20;
  if (const float penalty = -Value(GetDefine(DEFINE_MILITARY_BASE_STACKING_PENALTY)); penalty > 0.0f)
    cap = static_cast<int32_t>(std::rint(0.5f / penalty));
  const auto count = static_cast<int32_t>(targets.size());
  // The garrisons are shared out evenly and the first targets take the remainder: 7 garrisons over
  // 3 targets make quotas of 3, 2 and 2. The empty check at the top keeps count above zero.
  const int32_t per = garrisons.GetSize() / count;
  int32_t rest = garrisons.GetSize() % count;
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  bool moved = false;
  for (CFrontRecord* target : targets)
  {
    CProvince* province = target->province;
    int32_t wanted = per;
    if (rest > 0)
    {
      ++wanted;
      --rest;
    }
    if (province == nullptr)
      continue;
    const bool threatened = m_ThreatenedProvinces.Contains(province);
    // A threatened post wants its normal share plus one division for each subunit of the enemies
    // found entering. The stacking limit is applied afterwards, so it bounds this sum as well.
    if (threatened)
    {
      CList<CUnit*> entering;
      FindEnemiesEntering(province, entering, tag, true);
      for (const CUnit* enemy : entering)
        wanted += enemy->GetSubUnitCount();
    }
    wanted = std::min(wanted, cap);
    const int32_t notSource = IsSupplySource(province) ? 0 : 1;
    const COwnerArea* area = province->GetOwnerArea();
    int32_t held = target->assigned;
    while (held < wanted)
    {
      CArmy* best = nullptr;
      float lowest = 10000000.0f;
      for (CArmy* division : garrisons)
      {
        if (HasEngagedEnemy(*division, false) || division->IsRetreating() ||
            !CanLeaveProvince(division, nullptr, false, false))
          continue;
        const CProvince* at = position(*division);
        // Help comes only from the same owner area, and not from a post that is itself threatened,
        // so one endangered province isn't stripped to save another.
        if (at == nullptr || at->GetOwnerArea() != area || at == province || country->IsEnemy(at->GetController()) ||
            m_ThreatenedProvinces.Contains(const_cast<CProvince*>(at)))
          continue;
        // A post of its own that would be left with nobody standing there keeps the division; a supply source
        // that has nobody yet may take a lone one.
        const CFrontRecord* post = threatened ? nullptr : records.At(at);
        const float postWeight = post != nullptr ? post->weight : 0.0f;
        // notSource is 0 for a supply source. A weighted post with one division present gives it
        // up only to a supply source with held still 0; once that source has one, the post must
        // have two present to release any.
        if (post != nullptr && postWeight > 0.0f && post->present < 2 &&
            !(post->present == 1 && notSource == 0 && held == 0))
          continue;
        // The score is distance, lowest first. A police or militia division leaving a heavier post
        // for a lighter one counts as twice as far away: at distance 40 it scores 80 and loses to
        // another division at 60.
        auto score = static_cast<float>(at->GetDistanceTo(province));
        if (!threatened && postWeight > 0.0f && postWeight > target->weight &&
            division->GetCompositionType() == COMPOSITION_POLICE_OR_MILITIA)
          score *= 2.0f;
        // CanMoveTo is asked last, so only for a division that would beat the best so far.
        if (score < lowest && division->CanMoveTo(province, true, true))
        {
          lowest = score;
          best = division;
        }
      }
      if (best == nullptr)
        break;
      // A marching division is counted in assigned at its destination only, a standing one in both
      // assigned and present where it is. The old post must lose exactly what it was credited
      // with, or later targets would misjudge whether it can spare a division.
      if (const CProvince* destination = m_AI->GetUnitDestination(best))
      {
        if (CFrontRecord* old = records.At(destination))
          --old->assigned;
      }
      else if (CFrontRecord* old = records.At(best->GetLocation()))
      {
        --old->assigned;
        --old->present;
      }
      m_AI->MoveUnit(best, province->GetId(), 0, true, true, nullptr);
      if (logging)
        KLOG(LOG_AI) << "ProcessGarrisonMovement " << best->GetName() << " " << province->GetId() << std::endl;
      // Only assigned rises. The division is merely on its way, so present stays as it is and
      // doesn't let another holder leave early.
      ++target->assigned;
      ++held;
      moved = true;
    }
  }
  return moved;
}

// Sends reserve divisions to the rear provinces when their present place is no rear post or is
// over capacity, unless they are needed to hold where they stand. Returns true if at least one
// move was ordered.
bool CAIUnit::ProcessReserveMovement()
{
  const CCountry* country = GetCountry();
  const CAIStrategy* strategy = GetStrategy();
  if (country == nullptr || strategy == nullptr || m_AI == nullptr)
    return false;
  // The map stores pointers into this vector, so it is sized once up front and must not grow
  // afterwards.
  std::vector<CFrontRecord> rear(static_cast<size_t>(m_RearProvinces.GetSize()));
  CFrontRecordMap map;
  size_t next = 0;
  for (CProvince* province : m_RearProvinces)
  {
    CFrontRecord& record = rear[next++];
    record.province = province;
    if (province == nullptr)
      continue;
    record.capacity = RearCapacity(*province);
    map.Set(province->GetId(), &record);
  }
  CountUnitsAtRecords(m_ReserveDivisions, map, true, false);

  const bool logging = IsLogCategoryEnabled(LOG_AI);
  bool moved = false;
  for (CArmy* division : m_ReserveDivisions)
  {
    const SUnitAIRecord* marks = m_AI->FindUnitRecord(*division);
    if (division->IsRetreating() || HasEngagedEnemy(*division, false) || HasOtherOrder(*division) ||
        (marks != nullptr && marks->garrison))
      continue;
    CProvince* at = division->GetLocation();
    CProvince* destination = m_AI->GetUnitDestination(division);
    CProvince* place = destination != nullptr ? destination : at;
    if (place == nullptr || at == nullptr)
      continue;
    // Each departure lowers assigned, so only the surplus goes: with a capacity of 3 and 5
    // assigned, two divisions may leave and the rest then pass this check and stay.
    if (const CFrontRecord* here = RecordAt(map, place); here != nullptr && here->assigned <= here->capacity)
      continue;

    bool hostile = false;
    bool crossing = false;
    int32_t enemies = 0;
    ForEachLandAdjacency(at, [&](const CProvince* neighbour, const CAdjacency& adjacency)
    {
      if (!strategy->IsHostile(neighbour->GetController()))
        return;
      hostile = true;
      crossing = IsCrossing(adjacency);
      for (const CUnit* unit : neighbour->GetUnits())
        if (unit->IsArmy() && strategy->IsHostile(unit->GetOwner()))
          ++enemies;
    });
    float strength = 0.0f;
    float organisation = 0.0f;
    GetAverageStrengthAndOrganisation(*division, strength, organisation);
    // A division at or below 0.3 in either average is not fit. The two holding rules that follow
    // don't apply to it, so it may go to the rear even with enemies next door.
    const bool fit = strength > 0.3f && organisation > 0.3f;
    // Fit enough, it holds a river, a coast or a fort.
    if (fit && hostile && (crossing || at->GetFortLevel() > 0))
      continue;
    // A fit division facing enemy armies leaves only if enough unengaged friendly divisions
    // remain. The halving is integer: 5 enemies need 2 others, while 1 enemy gives 0, which is why
    // at least one other is asked for separately.
    if (fit && enemies > 0)
    {
      int32_t others = 0;
      for (const CUnit* unit : at->GetUnits())
        if (unit != division && unit->IsArmy() && unit->GetUnitKind() == CUnit::KIND_DIVISION &&
            !m_AI->IsUnitEngaged(unit) && country->IsAlliedOrCobelligerent(unit->GetOwner()))
          ++others;
      if (others < 1 || others < enemies / 2)
        continue;
    }

    CFrontRecord* chosen = nullptr;
    float lowest = 1000000.0f;
    for (CFrontRecord& record : rear)
    {
      if (record.province == nullptr || record.province == place)
        continue;
      // The lowest score wins and may be negative. Each division already assigned costs 20, which
      // spreads the reserve, and each step nearer to supply is worth 30: distance 50, 2 assigned
      // and a supply distance of 3 against 8 here give 50 + 40 - 150 = -60.
      const auto score =
          static_cast<float>(record.province->GetDistanceTo(at) + 20 * record.assigned -
                             30 * (at->GetSupplyDistance() - record.province->GetSupplyDistance()));
      if (score < lowest && division->CanMoveTo(record.province, true, true))
      {
        lowest = score;
        chosen = &record;
      }
    }
    if (chosen == nullptr)
      continue;
    if (place == at)
    {
      if (CFrontRecord* old = RecordAt(map, at))
      {
        --old->present;
        --old->assigned;
      }
    }
    else if (CFrontRecord* old = RecordAt(map, place))
      --old->assigned;
    m_AI->MoveUnit(division, chosen->province->GetId(), 0, true, true, nullptr);
    if (logging)
      KLOG(LOG_AI) << "ProcessReserveMovement " << division->GetName() << " " << chosen->province->GetId()
                   << std::endl;
    // Raised at once, so the next division in this same pass already sees the post as fuller.
    ++chosen->assigned;
    moved = true;
  }
  return moved;
}

// Looks for land battles in the operations area that the country is defending and losing, ranks
// the neighbouring friendly provinces as refuges, and orders its own unengaged defenders out to
// them.
void CAIUnit::WithdrawFromLostBattles()
{
  Step("CAIUnit::WithdrawFromLostBattles");
  const CUnit* own = GetUnit();
  const CCountry* country = GetCountry();
  if (!m_FrontAtWar || own == nullptr || country == nullptr || m_AI == nullptr)
    return;
  const CCountryTag& tag = country->GetCountryTag();
  // A stance of 3 or more holds out longer: the battle must have run 25 days instead of 12 before
  // a withdrawal is considered.
  const int32_t days = own->GetPlan().GetStance() >= 3 ? 25 : 12;
  struct SWithdrawal
  {
    CProvince* province;
    float spare;
    float value;
  };
  const std::vector<CProvince*>& opsArea = m_Kept->OpsArea(m_OpsProvinces);
  for (CProvince* province : opsArea)
  {
    if (province == nullptr || IsSupplySource(province) || province->GetFortLevel() > 2)
      continue;
    // The moves are commands that run later: the battle list stays as it is meanwhile.
    for (const CCombat* combat : province->GetCombats())
    {
      const CCombatant* defender = combat->GetDefender();
      if (combat->GetKind() != CCombat::KIND_LAND || combat->GetDay() < days || defender == nullptr ||
          !defender->GetCountries().Contains(tag) || Value(combat->GetAttackerShare()) <= 0.7f)
        continue;
      // Heaviest first, a new record behind those of equal value.
      std::vector<SWithdrawal> records;
      int32_t arrivals = 0;
      bool rear = false;
      bool cut = false;
      ForEachLandAdjacency(province, [&](CProvince* neighbour, const CAdjacency& adjacency)
      {
        if (cut)
          return;
        const bool crossing = IsCrossing(adjacency);
        // An enemy across a sea or river adjacency calls the whole withdrawal off. The flag makes
        // the remaining neighbours return at once, and the battle is skipped after the walk.
        if (crossing && country->IsEnemy(neighbour->GetController()))
        {
          cut = true;
          return;
        }
        // One friendly army on its way into the province is enough to keep the defenders there, so
        // the search of this neighbour stops at the first.
        for (const CUnit* unit : neighbour->GetUnits())
          if (unit->IsArmy() && country->IsAlliedOrCobelligerent(unit->GetOwner()) &&
              m_AI->GetUnitDestination(unit) == province)
          {
            ++arrivals;
            break;
          }
        if (!country->IsAlliedOrCobelligerent(neighbour->GetController()))
          return;
        // Fort level 3 and infrastructure 0.5 give 6.5, or 16.5 behind a crossing. The supplier
        // province adds 100; otherwise a province inside the operations area is divided by 100, so
        // 6.5 falls to 0.065. The supplier is tested first, so it counts as rear even when it lies
        // in that area.
        float value = 2.0f * static_cast<float>(neighbour->GetFortLevel()) +
                      Value(neighbour->GetEffectiveInfrastructure()) + (crossing ? 10.0f : 0.0f);
        float spare = 0.0f;
        if (province->GetSupplierProvince() == neighbour->GetId())
        {
          value += 100.0f;
          rear = true;
        }
        else if (SKeptReads::Lists(opsArea, neighbour))
        {
          value /= 100.0f;
          spare = 10.0f;
        }
        else
          rear = true;
        const auto at = std::upper_bound(records.begin(), records.end(), value,
                                         [](float v, const SWithdrawal& listed) { return v > listed.value; });
        records.insert(at, SWithdrawal{neighbour, spare, value});
      });
      // The empty check also protects the loop below, which would never end with units waiting and
      // no record to send them to.
      if (cut || arrivals > 0 || records.empty())
        continue;
      // Only the country's own defenders are its to order.
      std::vector<CUnit*> leaving;
      for (CUnit* unit : defender->GetUnits())
        if (unit != nullptr && unit->IsArmy() && SameCountry(unit->GetOwner(), tag) && !m_AI->IsUnitEngaged(unit))
          leaving.push_back(unit);
      // Round the records, the last collected first, until a rear post is filled and only front posts remain.
      bool stop = false;
      while (!leaving.empty() && !stop)
        for (const SWithdrawal& record : records)
        {
          // With records rear A, rear B, front C and five units, A and B get one each, then C
          // stops the loop and three stay. With two front records and no rear one, the loop keeps
          // going round and the five split 3 and 2.
          if (rear && record.spare > 1.0f)
          {
            stop = true;
            break;
          }
          if (leaving.empty())
            break;
          CUnit* unit = leaving.back();
          leaving.pop_back();
          m_AI->MoveUnit(unit, record.province->GetId(), 0, false, false, nullptr);
          m_FullPass = true;
        }
    }
  }
}

// Goes over the armies that have a destination: long marches become strategic redeployments, and
// marches whose path leads through enemy ground are stopped or cut back to their first step.
void CAIUnit::ProcessMovementCorrection()
{
  Step("CAIUnit::ProcessMovementCorrection");
  const CCountry* country = GetCountry();
  if (country == nullptr || m_AI == nullptr)
    return;
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  // The orders are commands that run later: the list and the paths stay as they are meanwhile.
  for (CArmy* unit : m_Armies)
  {
    const CProvince* destination = m_AI->GetUnitDestination(unit);
    if (unit->IsRetreating() || destination == nullptr)
      continue;
    // A unit already under that order is left out, so the redeployment isn't ordered again on each
    // pass.
    if (unit->IsMoving() && unit->GetOrderType() != KEYWORD_STRATEGIC_REDEPLOYMENT &&
        m_AI->IsLongMove(unit, destination->GetId()))
      m_AI->MoveUnitTo(KEYWORD_STRATEGIC_REDEPLOYMENT, unit, destination->GetId());
    const std::vector<int32_t>& path = unit->GetPath();
    if (path.size() < 2)
      continue;
    const CProvince* first = ProvinceById(path.front());
    // A unit with an engaged enemy whose next step is enemy-held is halted, and the rest of its
    // path isn't looked at.
    if (HasEngagedEnemy(*unit, false) && first != nullptr && country->IsEnemy(first->GetController()))
    {
      m_AI->StopUnit(unit);
      continue;
    }
    // The last entry is left out, since the march may well be meant to end on enemy ground; only
    // the provinces passed on the way are checked.
    for (size_t i = 0; i + 1 < path.size(); ++i)
    {
      const CProvince* step = ProvinceById(path[i]);
      if (step == nullptr || !country->IsEnemy(step->GetController()))
        continue;
      if (unit->GetUnitKind() == CUnit::KIND_DIVISION)
      {
        // Enemy ground in an owner area of fewer than 4 provinces doesn't disturb a division: an
        // area of 3 is marched through, one of 4 cuts the march. The validity test must come
        // first, as the area is dereferenced right after it.
        if (!HasValidArea(step) || step->GetOwnerArea()->GetProvinceCount() < 4)
          continue;
        // Ordering the division to the front of its own path shortens the march to that one step
        // instead of halting it. Units of other kinds are simply stopped.
        m_AI->MoveUnit(unit, path.front(), 0, false, false, nullptr);
        if (logging)
          KLOG(LOG_AI) << "ProcessMovementCorrection " << unit->GetName() << " " << path.front() << std::endl;
      }
      else
        m_AI->StopUnit(unit);
    }
  }
}

// Where the theatre agent's headquarters stand and which units they lead: each subordinate headquarters is moved
// next to its divisions when they are out of its reach, when it may not stay where it is, or when it stands at a
// front at war; army headquarters are made or taken over for the divisions, and units re-attached to the nearest
// headquarters with room. Candidates are walked in list order and the first of equal scores wins.
#include "ai/aiunit.h"
#include "ai/aiunitkept.h"

#include "ai/ai.h"
#include "ai/aiprovinces.h"
#include "ai/aiunitland_local.h"
#include "ai/aiunitqueries.h"
#include "commands/hqcommands.h"
#include "commands/plancommands.h"
#include "commands/structurecommands.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "core/scratchlease.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "state/logswitches.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitroster.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using ai::BordersAny;
using ai::HasValidArea;
using ai::IsLand;
using ai::MustLeaveProvince;
using ai::ProvinceById;
using ai::SameCountry;
using ai::Value;

// A land neighbour across any adjacency is held by another controller.
bool HasForeignNeighbour(const CProvince& province)
{
  const CCountryTag& own = province.GetController();
  return ai::AnyLandNeighbourHolder<false>(&province, [&own](int32_t, const CCountryTag& holder)
                                           { return !SameCountry(holder, own); });
}

} // namespace

void CAIUnit::ProcessSubHQMovement()
{
  Step("CAIUnit::ProcessSubHQMovement");
  if (m_AI == nullptr)
    return;
  const CUnit* own = GetUnit();
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  // The moves are commands that run later: the list stays as it is meanwhile. Each headquarters is weighed long
  // enough for the next ones to come: its lines (children's list, retreat, place) are asked for two on, and the
  // first node of its children's list, which the weighing reads first, one on.
  const std::vector<CArmy*>& hqs = m_SubHQs.GetEntries();
  constexpr size_t HQ_AHEAD = 2;
  const auto askForHQ = [&hqs](size_t at)
  {
    if (at < hqs.size() && hqs[at] != nullptr)
    {
      PrefetchForRead(&hqs[at]->GetChildren());
      PrefetchForRead(&hqs[at]->GetOwner());
    }
  };
  const auto askForChildren = [&hqs](size_t at)
  {
    if (at < hqs.size() && hqs[at] != nullptr)
      if (const CList<CUnit*>::Node* first = hqs[at]->GetChildren().GetHead())
        PrefetchForRead(first);
  };
  for (size_t at = 0; at < HQ_AHEAD; ++at)
    askForHQ(at);
  for (size_t place = 0; place < hqs.size(); ++place)
  {
    askForHQ(place + HQ_AHEAD);
    askForChildren(place + 1);
    CArmy* hq = hqs[place];
    if (hq == nullptr || hq == own || hq->IsRetreating())
      continue;
    const CProvince* from = m_AI->GetUnitDestination(hq);
    if (from == nullptr)
    {
      bool outOfReach = false;
      for (const CUnit* child : hq->GetChildren())
        outOfReach = outOfReach || child->GetHQRangeFactor(*hq).GetRaw() < 1000;
      const CProvince* at = hq->GetLocation();
      if (!outOfReach && !MustLeaveProvince(*hq) && !(m_FrontAtWar && at != nullptr && at->IsFrontProvince(false)))
        continue;
      from = at;
    }
    CProvince* to = ChooseSubHQLocation(*hq);
    if (to == nullptr || to == from || !hq->CanMoveTo(to, true, true))
      continue;
    m_AI->MoveUnit(hq, to->GetId(), 0, true, true, nullptr);
    if (logging)
      KLOG(LOG_AI) << "ProcessSubHQMovement " << hq->GetName() << " " << to->GetId() << std::endl;
  }
}

CProvince* CAIUnit::ChooseSubHQLocation(const CUnit& headquarters) const
{
  if (m_AI == nullptr)
    return nullptr;
  const CCountry* country = GetCountry();
  const auto position = [this](const CUnit& unit) -> CProvince*
  {
    CProvince* destination = m_AI->GetUnitDestination(&unit);
    return destination != nullptr ? destination : unit.GetLocation();
  };
  const auto isGarrison = [this](const CUnit& unit)
  {
    const SUnitAIRecord* record = m_AI->FindUnitRecord(unit);
    return record != nullptr && record->garrison;
  };
  const CProvince* here = position(headquarters);
  if (here == nullptr || !HasValidArea(here) || country == nullptr)
    return nullptr;

  // Where the children are, and the land around them in their areas. A province coming again scores as it did the
  // first time, and only a lower score wins, so each is weighed once.
  // Asked for every headquarters every hour: the lists keep their blocks on the thread.
  // Children stand together: each place is weighed once with the number of children there, garrisons and
  // others apart, and only the first child at a place adds its candidates (the next ones would add none).
  struct SPlace
  {
    const CProvince* province;
    int32_t garrisons;
    int32_t others;
  };
  struct SLists
  {
    std::vector<CProvince*> candidates;
    std::vector<SPlace> places;
  };
  thread_local SLists lists;
  std::vector<CProvince*>& candidates = lists.candidates;
  std::vector<SPlace>& places = lists.places;
  candidates.clear();
  places.clear();
  bool free = false;
  const auto addCandidate = [&candidates](CProvince* province)
  {
    if (std::find(candidates.begin(), candidates.end(), province) == candidates.end())
      candidates.push_back(province);
  };
  // The children lie apart and each is read at once: their first lines (id, kind and place, and the order's pointer
  // a line on, beside the start date) are asked for in one walk over the list before the walk that reads them.
  for (const CUnit* child : headquarters.GetChildren())
  {
    PrefetchLinesForRead(child, &child->GetOwner());
    PrefetchForRead(&child->GetStartDate());
  }
  for (const CUnit* child : headquarters.GetChildren())
  {
    if (!child->IsArmy())
      continue;
    const bool garrison = isGarrison(*child);
    free = free || !garrison;
    CProvince* there = position(*child);
    if (there == nullptr)
      continue;
    const auto place = std::find_if(places.begin(), places.end(), [there](const SPlace& known) { return known.province == there; });
    const bool first = place == places.end();
    SPlace& counts = first ? places.emplace_back(SPlace{there, 0, 0}) : *place;
    ++(garrison ? counts.garrisons : counts.others);
    if (!first || !HasValidArea(there) || !IsLand(there))
      continue;
    if (country->CanReachProvince(*here, *there, true))
      addCandidate(there);
    // An area has one controller: only a neighbour held by the same one can lie in it, and only such is read.
    const CCountryTag& holder = there->GetController();
    const COwnerArea* area = there->GetOwnerArea();
    ai::AnyLandNeighbourHolder(there, [&](int32_t id, const CCountryTag& neighbourHolder)
    {
      if (SameCountry(neighbourHolder, holder))
        if (CProvince* neighbour = ProvinceById(id); neighbour->GetOwnerArea() == area)
          addCandidate(neighbour);
      return false;
    });
  }

  CProvince* best = headquarters.GetLocation();
  float lowest = 100000.0f;
  for (CProvince* candidate : candidates)
  {
    int64_t sum = 0;
    int32_t counted = 0;
    for (const SPlace& place : places)
    {
      const int32_t children = free ? place.others : place.garrisons + place.others;
      if (children == 0)
        continue;
      sum += int64_t{candidate->GetDistanceTo(place.province)} * children;
      counted += children;
    }
    if (counted == 0 || sum == 0)
      continue;
    float score = static_cast<float>(sum) / static_cast<float>(counted);
    if (candidate == here)
      score -= 6.0f;
    if (HasForeignNeighbour(*candidate))
      score += 1000.0f;
    if (score < lowest)
    {
      lowest = score;
      best = candidate;
    }
  }
  return best;
}

namespace
{
// Where the country AI sees the unit heading, else where it stands.
CProvince* PositionOf(const CTorAI& ai, const CUnit& unit)
{
  CProvince* destination = ai.GetUnitDestination(&unit);
  return destination != nullptr ? destination : unit.GetLocation();
}

int32_t CountChildrenBelow(const CUnit& headquarters)
{
  int32_t count = 0;
  for (const CUnit* child : headquarters.GetChildren())
    if (child->GetUnitKind() == headquarters.GetUnitKind() + 1)
      ++count;
  return count;
}

// The headquarters' command range in thousandths, by its level.
int64_t CommandReach(const CUnit& headquarters)
{
  CFixedPoint range = headquarters.GetCommandRange();
  if (headquarters.GetUnitKind() == CUnit::KIND_THEATRE)
    range = range * GetDefine(DEFINE_MILITARY_RADIO_THEATHRE_LEADER_DISTANCE);
  else if (headquarters.GetUnitKind() == CUnit::KIND_ARMY)
    range = range * GetDefine(DEFINE_MILITARY_RADIO_ARMY_LEADER_DISTANCE);
  return range.GetRaw();
}

// How far a unit at `from` lies beyond the reach of a headquarters at `to`, in thousandths; at or below 0 within it.
int64_t OutsideRange(const CProvince* from, const CProvince* to, int64_t reach)
{
  if (from == nullptr || to == nullptr)
    return 1000000000;
  return static_cast<int64_t>(from->GetDistanceTo(to)) * 1000 - reach;
}

// The same for the unit and the headquarters where the AI places them.
int64_t OutsideRange(const CTorAI& ai, const CUnit& unit, const CUnit& headquarters)
{
  return OutsideRange(PositionOf(ai, unit), PositionOf(ai, headquarters), CommandReach(headquarters));
}

int32_t ParentChainLength(const CUnit& unit)
{
  int32_t links = 0;
  for (const CUnit* at = unit.GetParent(); at != nullptr && links < 1000; at = at->GetParent())
    ++links;
  return links;
}

bool HasTransportTarget(const CUnit* unit)
{
  const CArmy* army = unit != nullptr ? unit->AsArmy() : nullptr;
  return army != nullptr && army->GetTargetProvince() > 0;
}
} // namespace

namespace
{
// Where the unit counts for a headquarters placement: as there (assigned and present) in the province it holds,
// or as assigned only in the one it heads for; nowhere while it retreats worn out or leaves for friendly ground.
struct SUnitCount
{
  const CProvince* there = nullptr;
  const CProvince* heading = nullptr;
};

SUnitCount CountOf(const CTorAI& ai, const CCountry& country, const CUnit& unit, bool anyKind)
{
  if (!unit.IsArmy() || (!anyKind && unit.GetUnitKind() != CUnit::KIND_DIVISION))
    return {};
  if (unit.IsRetreating() && Value(unit.GetAverageOrganisationRatio()) < 0.5f)
    return {};
  const CProvince* destination = ai.GetUnitDestination(&unit);
  // One whose destination is where it stands stays, as in the land movement's count.
  if (destination == nullptr || destination == unit.GetLocation() || country.IsEnemy(destination->GetController()))
    return {unit.GetLocation(), nullptr};
  return {nullptr, destination};
}

// Allied land units standing in the province that the country AI leaves free and that stay or head for the enemy.
int32_t CountAlliesAt(const CTorAI& ai, const CCountry& country, const CProvince& province)
{
  int32_t count = 0;
  for (const CUnit* unit : province.GetUnits())
  {
    if (!unit->IsArmy() || SameCountry(unit->GetOwner(), country.GetCountryTag()) ||
        !country.IsAlliedOrCobelligerent(unit->GetOwner()) || ai.IsUnitEngaged(unit))
      continue;
    const CProvince* destination = ai.GetUnitDestination(unit);
    if (destination == nullptr || country.IsEnemy(destination->GetController()))
      ++count;
  }
  return count;
}
} // namespace

void CAIUnit::CountUnitsAtProvince(const CProvince* province, const CList<CUnit*>& units, int32_t& assigned,
                                   int32_t& present, bool anyKind) const
{
  const CCountry* country = GetCountry();
  if (province == nullptr || country == nullptr || m_AI == nullptr)
    return;
  for (const CUnit* unit : units)
  {
    const SUnitCount count = CountOf(*m_AI, *country, *unit, anyKind);
    if (count.there == province)
    {
      ++assigned;
      ++present;
    }
    else if (count.heading == province)
      ++assigned;
  }
  const int32_t allies = CountAlliesAt(*m_AI, *country, *province);
  assigned += allies;
  present += allies;
}

CProvince* CAIUnit::ChooseHQLocation(int32_t kind) const
{
  const CUnit* unit = GetUnit();
  const CCountry* country = GetCountry();
  if (m_AI == nullptr || country == nullptr)
    return nullptr;
  const CList<CProvince*>* candidates = nullptr;
  if (const CTheatre* theatre = GetTheatre())
  {
    if (kind == CUnit::KIND_THEATRE)
      return theatre->FindHQProvince();
    candidates = &theatre->GetAllProvinces();
  }
  else
  {
    if (unit == nullptr)
      return nullptr;
    const CList<CProvince*>& area = unit->GetPlan().GetOpsArea();
    if (area.IsEmpty())
      return ChooseSubHQLocation(*unit);
    const COwnerArea* owner = area.GetHeadData()->GetOwnerArea();
    if (owner == nullptr || !owner->IsValid())
      return nullptr;
    candidates = &owner->GetProvinces();
  }
  CProvince* best = unit != nullptr && unit->GetLocation() != nullptr ? unit->GetLocation()
                    : candidates->IsEmpty()                          ? nullptr
                                                                     : candidates->GetHeadData();
  if (m_OpsProvinces.IsEmpty())
    return best;

  // The country's land units counted in one walk, as CountUnitsAtProvince counts them for each candidate.
  std::map<int32_t, int32_t> assignedAt;
  for (const CUnit* other : country->GetUnits())
  {
    const SUnitCount count = CountOf(*m_AI, *country, *other, true);
    if (const CProvince* at = count.there != nullptr ? count.there : count.heading)
      ++assignedAt[at->GetId()];
  }

  float bestScore = -1.0f;
  const std::vector<CProvince*>& opsArea = m_Kept->OpsArea(m_OpsProvinces);
  for (CProvince* candidate : *candidates)
  {
    bool inFront = false;
    bool adjacent = false;
    int64_t sum = 0;
    for (const CProvince* front : opsArea)
    {
      inFront = inFront || front == candidate;
      sum += candidate->GetDistanceTo(front);
    }
    adjacent = BordersAny(candidate, m_OpsProvinces);
    if (sum == 0)
      continue;
    const float mean = static_cast<float>(sum) / static_cast<float>(m_OpsProvinces.GetSize());
    float score = 100000.0f / mean;
    if ((kind == CUnit::KIND_ARMY) != adjacent)
      score /= 2.0f;
    if (HasForeignNeighbour(*candidate))
      score /= 2.0f;
    const auto found = assignedAt.find(candidate->GetId());
    const int32_t assigned =
        (found != assignedAt.end() ? found->second : 0) + CountAlliesAt(*m_AI, *country, *candidate);
    const float value = (1.0f - static_cast<float>(assigned) / 15.0f) * (inFront ? score * 0.01f : score);
    if (value > bestScore)
    {
      best = candidate;
      bestScore = value;
    }
  }
  return best;
}

bool CAIUnit::OrganiseUnits()
{
  Step("CAIUnit::OrganiseUnits");
  CUnit* own = GetUnit();
  if (own == nullptr || GetTheatre() == nullptr || m_AI == nullptr)
    return false;
  const bool allowed = IsPureAI() || own->GetPlan().IsHQReorganisationAllowed();
  if (allowed)
    EnsureArmyHQs();
  CList<CArmy*> units;
  CList<CArmy*> headquarters;
  for (CArmy* army : m_Armies)
  {
    if (SUnitAIRecord* record = m_AI->FindUnitRecord(*army))
      record->pendingAttachments = 0;
    if (army == own || army->IsTransported() || IsCommittedToTransport(army))
      continue;
    if (army->GetUnitKind() == CUnit::KIND_ARMY)
      headquarters.Append(army);
    else
      units.Append(army);
  }
  bool attached = false;
  if (allowed)
    for (CNavy* fleet : m_Navies)
      if (fleet->GetParent() != own)
      {
        Post(std::make_unique<CAttachUnitCommand>(fleet, own));
        attached = true;
      }
  return AttachToNearestHQ(units, headquarters) || attached;
}

bool CAIUnit::EnsureArmyHQs()
{
  const CCountry* country = GetCountry();
  const CUnit* own = GetUnit();
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  const CSubUnitDefinition* hqType = types != nullptr ? types->GetNamedSubUnit(NAMED_HQ_BRIGADE) : nullptr;
  if (country == nullptr || own == nullptr || m_AI == nullptr || hqType == nullptr ||
      country->GetManpower() < hqType->GetBuildCostManpower())
    return false;
  // The sort's count while no unit changed since: the walk would read every unit for its kind alone.
  int32_t armies = m_SortedArmyHQs;
  int32_t divisions = m_SortedDivisions;
  if (m_ArmyKindsVersion == 0 || m_ArmyKindsRoster != &country->GetUnitRoster() ||
      m_ArmyKindsVersion != country->GetUnitRoster().GetCommandVersion())
  {
    armies = 0;
    divisions = 0;
    for (const CArmy* army : m_Armies)
    {
      armies += army->GetUnitKind() == CUnit::KIND_ARMY ? 1 : 0;
      divisions += army->GetUnitKind() == CUnit::KIND_DIVISION ? 1 : 0;
    }
  }
  const int32_t wanted = divisions / 4 + 1;
  // Empty headquarters the other agents leave idle come over first. Posting changes nothing the picks read, so
  // one look at them takes every one there is.
  std::vector<const CUnit*> taken;
  if (IsPureAI() && own->GetLocation() != nullptr)
    for (const CAIUnit* other : m_AI->GetUnitAIs())
    {
      if (other == this || armies >= wanted)
        continue;
      for (CArmy* idle : other->GetSubHQs())
      {
        if (armies >= wanted)
          break;
        const SUnitAIRecord* record = m_AI->FindUnitRecord(*idle);
        if (idle->GetUnitKind() != CUnit::KIND_ARMY || !idle->GetChildren().IsEmpty() ||
            (record != nullptr && record->pendingAttachments >= 1) || !HasValidArea(idle->GetLocation()) ||
            std::find(taken.begin(), taken.end(), idle) != taken.end() ||
            !country->CanReachProvince(*idle->GetLocation(), *own->GetLocation(), true))
          continue;
        taken.push_back(idle);
        ++armies;
        Post(std::make_unique<CAttachUnitCommand>(idle, own));
      }
    }
  if (armies >= wanted)
    return false;
  // The rest are made above divisions out of battle, those nearest the top of the chain first and those of one
  // length in list order: each pick the first of the shortest chain among those left.
  std::vector<std::pair<int32_t, const CArmy*>> founders;
  for (const CArmy* army : m_Armies)
  {
    const CProvince* at = army->GetLocation();
    if (army->GetUnitKind() != CUnit::KIND_DIVISION || !IsLand(at) || army->IsInCombat() || at->HasCombat(1))
      continue;
    if (const int32_t links = ParentChainLength(*army); links < 1000)
      founders.emplace_back(links, army);
  }
  std::stable_sort(founders.begin(), founders.end(),
                   [](const auto& first, const auto& second) { return first.first < second.first; });
  bool made = false;
  for (const auto& founder : founders)
  {
    if (armies >= wanted)
      break;
    Post(std::make_unique<CCreateHigherCommand>(founder.second));
    ++armies;
    made = true;
  }
  return made;
}

namespace
{
struct SAttachCandidate
{
  CArmy* headquarters = nullptr;
  int32_t kind = 0;
  const CProvince* location = nullptr;
  const CProvince* position = nullptr;
  int64_t reach = 0;
  // The pending attachments, this unit and the children of the level below.
  int32_t count = 0;
};

// Every agent organises its units daily: the lists keep their blocks on the thread.
struct SAttachLists
{
  void Reset()
  {
    facts.clear();
    inOrder.clear();
  }
  std::vector<SAttachCandidate> facts;
  std::vector<CArmy*> inOrder;
};
} // namespace

bool CAIUnit::AttachToNearestHQ(const CList<CArmy*>& units, const CList<CArmy*>& candidates)
{
  const CUnit* own = GetUnit();
  if (m_AI == nullptr)
    return false;
  const bool allowed = IsPureAI() || (own != nullptr && own->GetPlan().IsHQReorganisationAllowed());
  const auto pending = [this](const CUnit& unit)
  {
    const SUnitAIRecord* record = m_AI->FindUnitRecord(unit);
    return record != nullptr ? record->pendingAttachments : 0;
  };
  // What each unit asks of every headquarters, once: nothing the picks read changes while they post, but for the
  // pending attachments, which follow each post.
  using SCandidate = SAttachCandidate;
  const TScratchLease<SAttachLists> lists;
  std::vector<SCandidate>& facts = lists->facts;
  facts.reserve(static_cast<size_t>(candidates.GetSize()));
  // The count reads the kind of every child, each apart: a candidate's children's kinds are asked for one
  // candidate on, the list (far in the headquarters) two on.
  std::vector<CArmy*>& inOrder = lists->inOrder;
  inOrder.reserve(static_cast<size_t>(candidates.GetSize()));
  for (CArmy* candidate : candidates)
    inOrder.push_back(candidate);
  for (size_t at = 0; at < inOrder.size(); ++at)
  {
    if (at + 2 < inOrder.size())
      PrefetchForRead(&inOrder[at + 2]->GetChildren());
    if (at + 1 < inOrder.size())
      for (const CUnit* child : inOrder[at + 1]->GetChildren())
        PrefetchForRead(&child->GetOwner());
    CArmy* candidate = inOrder[at];
    facts.push_back({candidate, candidate->GetUnitKind(), candidate->GetLocation(), PositionOf(*m_AI, *candidate),
                     CommandReach(*candidate), pending(*candidate) + 1 + CountChildrenBelow(*candidate)});
  }
  const auto countPending = [&facts](const CUnit* headquarters, int32_t change)
  {
    for (SCandidate& candidate : facts)
      if (candidate.headquarters == headquarters)
        candidate.count += change;
  };
  bool posted = false;
  for (CArmy* unit : units)
  {
    CUnit* parent = unit->GetParent();
    if (HasTransportTarget(unit) || HasTransportTarget(parent))
      continue;
    // How far the unit lies beyond its headquarters' reach, worked out when a test first needs it: most units stay
    // for reasons read before.
    std::optional<int64_t> beyondParent;
    const auto beyond = [&]
    {
      if (!beyondParent)
        beyondParent = parent != nullptr ? OutsideRange(*m_AI, *unit, *parent) : -1000;
      return *beyondParent;
    };
    if (parent != nullptr && parent->GetUnitKind() == unit->GetUnitKind() - 1)
    {
      if (!allowed || m_AI->IsUnitEngaged(unit))
        continue;
      // Within reach of a headquarters that is not overfull, the unit stays.
      if ((m_AI->IsUnitEngaged(parent) || beyond() < 1) && pending(*parent) + CountChildrenBelow(*parent) < 5)
        continue;
    }
    else if (parent != nullptr && !allowed)
      continue;
    const SUnitAIRecord* record = m_AI->FindUnitRecord(*unit);
    const bool garrison = record != nullptr && record->garrison;
    CArmy* winner = nullptr;
    float lowest = 1000000.0f;
    const CProvince* location = unit->GetLocation();
    const CProvince* position = PositionOf(*m_AI, *unit);
    for (const SCandidate& candidate : facts)
    {
      // A headquarters leads only units of lower levels: the command would be refused.
      if (candidate.kind >= unit->GetUnitKind() || candidate.location == nullptr || location == nullptr)
        continue;
      const int32_t count = candidate.count;
      if (count >= 6 || (count >= 5 && !(beyond() > 0 && !garrison) && candidate.headquarters != parent))
        continue;
      float score = static_cast<float>(candidate.location->GetDistanceTo(location));
      if (const int64_t outside = OutsideRange(position, candidate.position, candidate.reach); outside > 0)
        score += static_cast<float>(outside) / 1000.0f;
      if (candidate.headquarters == parent)
        score *= 0.85f;
      if (score < lowest)
      {
        lowest = score;
        winner = candidate.headquarters;
      }
    }
    if (winner == nullptr || winner == parent)
      continue;
    if (parent != nullptr)
    {
      --m_AI->GetUnitRecord(*parent).pendingAttachments;
      countPending(parent, -1);
    }
    ++m_AI->GetUnitRecord(*winner).pendingAttachments;
    countPending(winner, 1);
    Post(std::make_unique<CAttachUnitCommand>(unit, winner));
    posted = true;
  }
  return posted;
}

float CAIUnit::GetUnitDistanceToProvince(const CUnit* unit, int32_t province) const
{
  if (unit == nullptr)
    return 1000000.0f;
  const CProvince* target = ProvinceById(province);
  const CList<CProvince*>* area = &m_OpsProvinces;
  if (const CAIUnit* agent = AsUnitAI(unit->GetAIUnit()); agent != nullptr && agent->IsTheatreAI())
    area = &agent->m_OpsProvinces;
  if (!area->IsEmpty())
  {
    float nearest = 1000000.0f;
    for (const CProvince* from : *area)
      nearest = std::min(nearest, static_cast<float>(from->GetDistanceTo(target)));
    return nearest;
  }
  return unit->GetLocation() != nullptr ? static_cast<float>(unit->GetLocation()->GetDistanceTo(target)) : 1000000.0f;
}

bool CAIUnit::DistributeObjectives()
{
  Step("CAIUnit::DistributeObjectives");
  const CUnit* own = GetUnit();
  if (own == nullptr || m_AI == nullptr)
    return false;
  std::vector<CUnit*> armies;
  for (CUnit* child : own->GetChildren())
    if (child->IsArmy() && !child->GetChildren().IsEmpty())
      armies.push_back(child);
  if (armies.empty())
    return false;
  // The unit's objectives as the AI reads them; the plan's until a pass copied them.
  const SUnitAIRecord* ownRecord = m_AI->FindUnitRecord(*own);
  const std::vector<CObjective>& objectives = ownRecord != nullptr && !ownRecord->objectives.empty()
                                                  ? ownRecord->objectives
                                                  : own->GetPlan().GetObjectives();
  // Each army's share, worked out here: what the armies' records hold stays theirs.
  std::vector<std::vector<CObjective>> shares(armies.size());
  for (const CObjective& objective : objectives)
  {
    if (objective.GetInvasion() > 0)
      continue;
    size_t chosen = armies.size();
    float lowest = 10000000.0f;
    for (size_t index = 0; index < armies.size(); ++index)
    {
      const float score = static_cast<float>(shares[index].size()) * 20.0f +
                          GetUnitDistanceToProvince(armies[index], objective.GetProvince());
      if (score < lowest)
      {
        lowest = score;
        chosen = index;
      }
    }
    if (chosen < armies.size())
      shares[chosen].push_back(objective);
  }
  bool posted = false;
  for (size_t index = 0; index < armies.size(); ++index)
  {
    std::vector<CObjective>& share = shares[index];
    if (share.empty())
    {
      const CObjective* nearest = nullptr;
      float lowest = 0.0f;
      for (const CObjective& objective : objectives)
      {
        if (objective.GetInvasion() >= 1)
          continue;
        const float distance = GetUnitDistanceToProvince(armies[index], objective.GetProvince());
        if (nearest == nullptr || distance < lowest)
        {
          nearest = &objective;
          lowest = distance;
        }
      }
      if (nearest != nullptr)
        share.push_back(*nearest);
    }
    const std::vector<CObjective>& held = armies[index]->GetPlan().GetObjectives();
    bool same = held.size() == share.size();
    for (const CObjective& objective : held)
      same = same && std::any_of(share.begin(), share.end(), [&objective](const CObjective& mine)
                                 { return mine.GetProvince() == objective.GetProvince(); });
    if (same)
      continue;
    Post(std::make_unique<CSetPlanObjectivesCommand>(armies[index], share));
    posted = true;
  }
  return posted;
}

int32_t CAIUnit::GetCommandLevel() const
{
  const CUnit* unit = GetUnit();
  int32_t provinces = 0;
  if (unit != nullptr && unit->GetPlan().IsActive())
    provinces = unit->GetPlan().GetOpsArea().GetSize();
  else if (const CTheatre* theatre = GetTheatre())
    provinces = theatre->GetAllProvinces().GetSize();
  return provinces >= 30 ? 0 : 1;
}

bool CAIUnit::UpdateCommandLevel(bool force)
{
  Step(force ? "CAIUnit::UpdateCommandLevel forced" : "CAIUnit::UpdateCommandLevel");
  CUnit* unit = GetUnit();
  if (unit == nullptr || !unit->IsArmy() || unit->GetChildren().IsEmpty())
    return false;
  bool posted = false;
  const int32_t level = GetCommandLevel();
  if (GetParent() == nullptr && level < unit->GetUnitKind() && IsPureAI())
  {
    Post(std::make_unique<CSetCommandLevel>(unit, level));
    posted = true;
  }
  if (m_HQTarget == nullptr || force || (unit->GetLocation() != nullptr && ai::IsFrontPlace(*unit->GetLocation())))
    m_HQTarget = ChooseHQLocation(unit->GetUnitKind());
  return posted;
}

bool CAIUnit::MoveHQ()
{
  Step("CAIUnit::MoveHQ");
  CUnit* unit = GetUnit();
  if (unit == nullptr || m_AI == nullptr || m_HQTarget == nullptr)
    return false;
  // A theatre's agent below another leaves its headquarters to the theatre above.
  if (unit->GetUnitKind() == CUnit::KIND_THEATRE && m_TheatreId != 0 && GetParent() != nullptr)
    return false;
  if (unit->GetCompositionType() != 0 || IsCommittedToTransport(unit) || unit->IsRetreating() || unit->IsInCombat())
    return false;
  if (PositionOf(*m_AI, *unit) == m_HQTarget || !unit->CanMoveTo(m_HQTarget, true, true))
    return false;
  m_AI->MoveUnit(unit, m_HQTarget->GetId(), 0, true, true, nullptr);
  return true;
}

// The theatre agent's air force: the bases it may use, scored for each kind of air group, and the hourly air
// pass: rest, rebasing, splitting and joining of air groups, and their missions. Everything by command.
#include "ai/aiunit.h"
#include "ai/aiunitkept.h"

#include "ai/ai.h"
#include "ai/aineedsmemo.h"
#include "ai/aiprovincevalues.h"
#include "ai/aistrategy.h"
#include "ai/aiunitland_local.h"
#include "ai/aiunitqueries.h"
#include "ai/unittypekeys.h"
#include "commands/deploymentcommands.h"
#include "commands/structurecommands.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "core/scratchlease.h"
#include "core/stampedanswers.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/theatre.h"
#include "orders/airservice.h"
#include "province/province.h"
#include "script/id.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using ai::AreaOf;
using ai::IsLand;
using ai::ProvinceById;
using ai::SameCountry;

// The wings the air AI tells apart, by the sub-unit type registered under each key.
enum ERole : int32_t
{
  ROLE_TACTICAL,
  ROLE_CAS,
  ROLE_STRATEGIC,
  ROLE_MARITIME,
  ROLE_TRANSPORT,
  ROLE_INTERCEPTOR,
  ROLE_MULTI_ROLE,
  ROLE_CARRIER,
  ROLE_HELO_CAS,
  ROLE_HELO_GUNSHIP,
  // The role of a type under none of the keys below, and RoleOf's answer when a type's index falls
  // outside the table. In MustDetach it falls to the default case, together with multi-role wings.
  ROLE_OTHER,
  // Sizes SRoles, so it must stay last: a role added after it would index past the end of the
  // counts.
  ROLE_COUNT
};

struct SRoleKey
{
  const char* key;
  ERole role;
};
// The four cag_ keys share one role, so a single count tells whether a group holds carrier wings.
// Rebasing and reorganisation use that count to leave such groups alone.
constexpr SRoleKey ROLE_KEYS[] = {
    {"bomber_strike", ROLE_TACTICAL},    {"cas", ROLE_CAS},
    {"bomber_strategic", ROLE_STRATEGIC}, {"bomber_maritime", ROLE_MARITIME},
    {"transport_plane", ROLE_TRANSPORT},  {"fighter", ROLE_INTERCEPTOR},
    {"multi_role", ROLE_MULTI_ROLE},      {"cag_attack", ROLE_CARRIER},
    {"cag_fighter", ROLE_CARRIER},        {"cag_mltr", ROLE_CARRIER},
    {"cag_vtol", ROLE_CARRIER},           {"helo_cas", ROLE_HELO_CAS},
    {"helo_gunship", ROLE_HELO_GUNSHIP},
};

// A strategic attack above this (thousandths) makes a strategic bomber; from the deep value ground-attack units
// may strike deep.
constexpr int32_t STRATEGIC_ATTACK = 50000;
// In thousandths as well, so 1.0. It matters only at war with no operational provinces: a
// ground-attack group without carrier wings then goes to deep strikes from this value up, and
// stays with ground attack below it.
constexpr int32_t DEEP_STRIKE_ATTACK = 1000;
// Compared with GetAirDefenceValue, where anti-air level 4 gives 0.4: an invasion target may have
// level 4, while every other target must stay at or below 0.33, which level 3 meets and level 4
// does not.
constexpr float INVASION_AIR_DEFENCE = 0.4f;
constexpr float TARGET_AIR_DEFENCE = 0.33f;
constexpr int32_t INTERCEPTION_HOURS = 120;
constexpr int32_t STRIKE_HOURS = 24;
constexpr int32_t HOUR_ZERO = 43800000;

using SRoles = std::array<int32_t, ROLE_COUNT>;

using ai::CProvinceValues;

// The role of each sub-unit type of the table.
class CRoleTable
{
public:
  // Every type starts as ROLE_OTHER and the known keys overwrite their own entry. A key with no
  // registered type is passed over. Without a database the table stays empty, and RoleOf then
  // answers ROLE_OTHER for every wing.
  CRoleTable()
  {
    const CSubUnitDataBase* types = GetSubUnitDataBase();
    if (types == nullptr)
      return;
    m_Roles.assign(static_cast<size_t>(types->GetCount()), ROLE_OTHER);
    for (const SRoleKey& entry : ROLE_KEYS)
      if (const CSubUnitDefinition* type = ai::FindSubUnitType(entry.key);
          type != nullptr && type->GetIndex() >= 0 && static_cast<size_t>(type->GetIndex()) < m_Roles.size())
        m_Roles[static_cast<size_t>(type->GetIndex())] = entry.role;
  }
  ERole RoleOf(const CSubUnit& wing) const
  {
    const int32_t index = wing.GetDefinition().GetIndex();
    return index >= 0 && static_cast<size_t>(index) < m_Roles.size() ? m_Roles[static_cast<size_t>(index)] : ROLE_OTHER;
  }
  // Counts wings by role. Each wing falls under exactly one role, so the counts add up to the
  // number of wings in the group, which MustDetach and IsIllMatched rely on when they subtract
  // from Total.
  SRoles Count(const CUnit& unit) const
  {
    SRoles roles{};
    for (const std::unique_ptr<CSubUnit>& wing : unit.GetSubUnits())
      ++roles[RoleOf(*wing)];
    return roles;
  }

private:
  // Room kept from one pass to the next.
  struct SRoleList
  {
    void Reset() { roles.clear(); }
    std::vector<ERole> roles;
  };
  // Must be declared before m_Roles: members are initialised in order of declaration, and the
  // reference below is bound to the vector inside this lease.
  TScratchLease<SRoleList> m_List;
  std::vector<ERole>& m_Roles = m_List->roles;
};

// The air passes' lists, kept from one pass to the next: hundreds of agents run them every hour of a war, and
// each list took a block of its own each time.
struct SAirCandidate
{
  // One base of a scored list as the rebasing step sees it: the list's score (lower is better),
  // the air base level as capacity in wings, and the wings based there, which start at -1 and are
  // counted on first use.
  CProvince* province;
  float value;
  float capacity;
  int32_t based;
};
struct SAirScratch
{
  void Reset()
  {
    available.clear();
    handled.Clear();
    struck.Clear();
    for (auto& [list, candidates] : candidateLists)
    {
      // The slots are matched by the address of the agent's list. Were the address left in place,
      // a later pass over the same list would match it and take the old candidates without reading
      // the list again.
      list = nullptr;
      candidates.clear();
    }
    groundAttack.clear();
    deepStrike.clear();
    navalStrike.clear();
    interception.clear();
    multiRole.clear();
    patrolled.clear();
    logistical.clear();
    targets.clear();
    seaTargets.clear();
    portTargets.clear();
  }
  std::vector<CAir*> available;
  TNeedsAnswers<const CUnit*, bool> handled;
  TNeedsAnswers<const CUnit*, bool> struck;
  // One slot for each of the four base lists an agent keeps: general, strategic, maritime and
  // transport. A fifth kind of list would need a fifth slot, or candidatesOf would run into its
  // assert.
  std::array<std::pair<const CProvinceFloatList*, std::vector<SAirCandidate>>, 4> candidateLists{};
  std::vector<CAir*> groundAttack;
  std::vector<CAir*> deepStrike;
  std::vector<CAir*> navalStrike;
  std::vector<CAir*> interception;
  std::vector<CAir*> multiRole;
  std::vector<CProvince*> patrolled;
  std::vector<CProvince*> logistical;
  std::vector<CProvince*> targets;
  std::vector<CProvince*> seaTargets;
  std::vector<CProvince*> portTargets;
};

struct SBaseScratch
{
  void Reset() { candidates.clear(); }
  std::vector<CProvince*> candidates;
};

int32_t Sum(const SRoles& roles, std::initializer_list<ERole> which)
{
  int32_t sum = 0;
  for (const ERole role : which)
    sum += roles[role];
  return sum;
}

int32_t Total(const SRoles& roles)
{
  int32_t sum = 0;
  for (const int32_t count : roles)
    sum += count;
  return sum;
}

// Either sign is enough: one wing of the strategic role, or a combined strategic attack above 50.
// Called with empty roles, it tests the attack alone.
bool IsStrategicBomber(const CUnit& unit, const SRoles& roles)
{
  return roles[ROLE_STRATEGIC] > 0 || unit.GetAggregateType().GetStrategicAttack().GetRaw() > STRATEGIC_ATTACK;
}

// The wing leaves its group when the group (counted with the wing) holds too many of its kind or a kind that
// flies other missions.
bool MustDetach(ERole role, const SRoles& n, const CSubUnit& wing)
{
  // The counts must include the wing itself, and the caller lowers them after each wing that
  // leaves. With four strategic wings the first sees 4 > 3 and goes, the next sees 3 and stays.
  // With one tactical and one close-support wing, whichever is asked first leaves and the other
  // then has the group to itself.
  switch (role)
  {
  case ROLE_STRATEGIC:
    return n[ROLE_STRATEGIC] > 3;
  case ROLE_HELO_CAS:
    return n[ROLE_HELO_CAS] > 3;
  case ROLE_HELO_GUNSHIP:
    return n[ROLE_HELO_GUNSHIP] > 3;
  case ROLE_TACTICAL:
    return n[ROLE_TACTICAL] > 2 || Sum(n, {ROLE_STRATEGIC, ROLE_MARITIME, ROLE_TRANSPORT, ROLE_CAS}) > 0;
  case ROLE_MARITIME:
    return n[ROLE_MARITIME] > 2 || Sum(n, {ROLE_STRATEGIC, ROLE_TACTICAL, ROLE_TRANSPORT, ROLE_CAS}) > 0;
  case ROLE_TRANSPORT:
    return n[ROLE_TRANSPORT] > 1 || Sum(n, {ROLE_STRATEGIC, ROLE_TACTICAL, ROLE_MARITIME, ROLE_CAS}) > 0;
  case ROLE_CAS:
    return n[ROLE_CAS] > 2 || Sum(n, {ROLE_STRATEGIC, ROLE_TACTICAL, ROLE_MARITIME, ROLE_TRANSPORT}) > 0;
  case ROLE_INTERCEPTOR:
    // Interceptors tolerate only other interceptors and multi-role wings, and have no upper limit
    // here. In a mixed group of these two it is the multi-role wing that leaves, through the
    // default case.
    return Total(n) - n[ROLE_INTERCEPTOR] - n[ROLE_MULTI_ROLE] > 0;
  default:
    // Reached by multi-role and unlisted wings; groups with carrier wings are passed over before
    // this is asked. Here the wing's own strategic attack is tested, not that of the group.
    return wing.GetDefinition().GetStrategicAttack().GetRaw() > STRATEGIC_ATTACK || n[ROLE_MULTI_ROLE] > 1 ||
           Sum(n, {ROLE_STRATEGIC, ROLE_INTERCEPTOR, ROLE_CAS}) > 0;
  }
}

// Two groups whose wings together would fly ill together.
bool IsIllMatched(const SRoles& m)
{
  // Takes the summed counts of both groups, as they would be after the join. Tactical, maritime
  // and transport wings share one limit of two, so 1 tactical + 1 tactical passes, while 2 + 1
  // makes 3 and fails. Close support joins only its own kind, up to two wings.
  const int32_t bombers = Sum(m, {ROLE_TACTICAL, ROLE_MARITIME, ROLE_TRANSPORT});
  return m[ROLE_CARRIER] > 0 || m[ROLE_STRATEGIC] > 3 || bombers > 2 || (m[ROLE_STRATEGIC] > 0 && bombers > 0) ||
         (m[ROLE_TACTICAL] > 0 && Sum(m, {ROLE_MARITIME, ROLE_TRANSPORT}) > 0) ||
         (m[ROLE_MARITIME] > 0 && Sum(m, {ROLE_TACTICAL, ROLE_TRANSPORT}) > 0) ||
         (m[ROLE_TRANSPORT] > 0 && Sum(m, {ROLE_TACTICAL, ROLE_MARITIME}) > 0) || m[ROLE_TRANSPORT] > 1 ||
         m[ROLE_MULTI_ROLE] > 1 || (m[ROLE_MULTI_ROLE] > 0 && Sum(m, {ROLE_STRATEGIC, ROLE_INTERCEPTOR}) > 0) ||
         m[ROLE_INTERCEPTOR] > 3 || (m[ROLE_INTERCEPTOR] > 0 && m[ROLE_STRATEGIC] + bombers > 0) ||
         (m[ROLE_CAS] > 0 && Total(m) - m[ROLE_CAS] > 0) || m[ROLE_CAS] > 2 || m[ROLE_HELO_CAS] > 3 ||
         m[ROLE_HELO_GUNSHIP] > 2;
}

CProvince* BaseProvinceOf(const CUnit& unit)
{
  return unit.GetBase() != nullptr ? unit.GetBase()->GetProvince() : nullptr;
}

int32_t WingsOf(const CUnit& unit) { return static_cast<int32_t>(unit.GetSubUnits().size()); }

// The country's air bases that the filter lets in, each once, in list order.
template <typename Filter>
void AddBases(const CCountry* country, std::vector<CProvince*>& bases, Filter filter)
{
  // The search covers the whole vector, not just this call's additions, so a base already added
  // for another country is not added twice. Repeated calls on one vector thus build a union in
  // which earlier countries come first.
  if (country == nullptr)
    return;
  for (CProvince* base : country->GetAirBases())
    if (base != nullptr && filter(*base) && std::find(bases.begin(), bases.end(), base) == bases.end())
      bases.push_back(base);
}

CList<CProvince*> ProvincesOf(const std::vector<int32_t>& ids)
{
  CList<CProvince*> provinces;
  // Ids that name no province are dropped, so the result can be shorter than the input, or empty.
  for (const int32_t id : ids)
    if (CProvince* province = ProvinceById(id))
      provinces.Append(province);
  return provinces;
}
} // namespace

namespace ai
{
// A province's air defence from its anti-air: a level of 10 stands for full defence.
float GetAirDefenceValue(const CProvince& province)
{
  // Levels above 10 are capped at 1. Level 3 gives 0.3 and passes both limits used by the
  // missions; level 4 gives 0.4 and passes only the one for invasion targets.
  return std::min(1.0f, Value(province.GetAntiAirLevel()) / 10.0f);
}
} // namespace ai

// Lower is better, as the result serves as a base's score. An empty list falls back to the
// objectives of the unit's plan. With no province, or with neither list nor objectives, the answer
// is 10000, which ranks behind nearer bases but can still be chosen.
float CAIUnit::GetMeanDistance(const CProvince* province, const CList<CProvince*>& provinces) const
{
  if (province == nullptr)
    return 10000.0f;
  if (!provinces.IsEmpty())
  {
    float sum = 0.0f;
    for (const CProvince* other : provinces)
      sum += static_cast<float>(province->GetDistanceTo(other));
    // A base lying inside the listed area counts as twice as far, which makes places on the front
    // itself less attractive. With distances 0, 60 and 90 the mean would be 50; doubled, it is
    // 100.
    if (provinces.Contains(const_cast<CProvince*>(province)))
      sum *= 2.0f;
    return sum / static_cast<float>(provinces.GetSize());
  }
  if (const CUnit* unit = GetUnit(); unit != nullptr && !unit->GetPlan().GetObjectives().empty())
  {
    float sum = 0.0f;
    for (const CObjective& objective : unit->GetPlan().GetObjectives())
      sum += static_cast<float>(province->GetDistance(objective.GetProvince()));
    return sum / static_cast<float>(unit->GetPlan().GetObjectives().size());
  }
  return 10000.0f;
}

// Rebuilds the four scored base lists from the agent's present targets. The candidates are
// gathered once and then scored for each purpose, so a base can stand in several lists with
// different scores. An agent without unit or country leaves the old lists untouched.
void CAIUnit::RecalcAirBases()
{
  Step("CAIUnit::RecalcAirBases");
  const CUnit* own = GetUnit();
  const CCountry* country = GetCountry();
  if (own == nullptr || country == nullptr)
    return;
  const CTheatre* theatre = GetTheatre();
  // An agent that has no theatre of its own takes the one its unit stands in. If that finds none
  // either, the filter below lets in every base of the country.
  if (theatre == nullptr && own->GetLocation() != nullptr)
    theatre = dynamic_cast<const CTheatre*>(IdRegistry::Find(own->GetLocation()->GetTheatreId()));
  for (CProvinceFloatList* list : {&m_AirBases, &m_StrategicAirBases, &m_MaritimeAirBases, &m_AirTransportBases})
    list->Clear();

  const TScratchLease<SBaseScratch> scratch;
  std::vector<CProvince*>& candidates = scratch->candidates;
  AddBases(country, candidates,
           [theatre](const CProvince& base) { return theatre == nullptr || base.GetTheatreId() == theatre->GetId(); });
  const auto any = [](const CProvince&) { return true; };
  // Bases of the overlord, of vassals and of threatened protected countries are not limited to the
  // theatre; only the country's own are.
  if (country->IsPuppet())
    AddBases(country->GetOverlord().GetCountry(), candidates, any);
  for (const CCountryTag& vassal : country->GetVassals())
    AddBases(vassal.GetCountry(), candidates, any);
  const CCountryTag& tag = country->GetCountryTag();
  for (const std::unique_ptr<CCountryValue>& entry : country->GetAIStrategy().GetProtectList().GetEntries())
  {
    const CCountry* protege = entry->GetCountryTag().GetCountry();
    if (protege == nullptr)
      continue;
    // A protected country's bases are used only when one of its neighbours is at war with this
    // country or a rebel to it.
    bool threatened = false;
    for (const CCountryTag& neighbour : protege->GetNeighbours())
      if (const CCountry* next = neighbour.GetCountry())
        threatened = threatened || ai::IsAtWarOrRebel(*next, tag);
    if (threatened)
      AddBases(protege, candidates, any);
  }

  // The enemy air bases in the same area as the enemy's capital. They stand in for the front as
  // the place to be near when the agent has no front at war.
  CList<CProvince*> heartland;
  for (const CCountryTag& enemyTag : country->GetCurrentAtWarWith())
    if (const CCountry* enemy = enemyTag.GetCountry())
    {
      const COwnerArea* capital = enemy->GetCapitalArea();
      for (CProvince* base : enemy->GetAirBases())
        if (base != nullptr && capital != nullptr && base->GetOwnerArea() == capital && !heartland.Contains(base))
          heartland.Append(base);
    }

  if (IsLogCategoryEnabled(LOG_AI))
  {
    KLOG(LOG_AI) << "RecalcAirBases " << tag.GetTag() << std::endl;
    for (const CProvince* base : candidates)
      KLOG(LOG_AI) << base->GetId() << std::endl;
  }

  const CList<CProvince*> strategic = ProvincesOf(m_Targets.strategicTargets);
  for (CProvince* base : candidates)
  {
    // With no front at war the general score measures the way to the enemy's capital area instead.
    // If the chosen list is empty, GetMeanDistance falls back to the plan's objectives.
    float score = GetMeanDistance(base, m_FrontAtWar ? m_OpsProvinces : heartland);
    // Invasion targets outweigh the front three to one. A base 200 from the front and 400 from the
    // invasion scores 0.25 * 200 + 0.75 * 400 = 350.
    if (!m_InvasionTargets.IsEmpty())
      score = 0.25f * score + 0.75f * GetMeanDistance(base, m_InvasionTargets);
    // Every candidate enters the first three lists, best score first. Rebasing accepts only a
    // strictly lower score, so of two bases with equal final scores the earlier one wins.
    m_AirBases.InsertAscending(base->GetId(), score);
    m_StrategicAirBases.InsertAscending(base->GetId(), GetMeanDistance(base, strategic));
    m_MaritimeAirBases.InsertAscending(base->GetId(), GetMeanDistance(base, m_EnemyFleetLocations));
    const COwnerArea* area = AreaOf(base);
    // A transport base must be in the same area as an airborne division, or in one with the same
    // supplier area. The null test on the division's supplier matters: without it, two areas that
    // both lack a supplier would count as linked.
    bool reaches = false;
    for (const CArmy* division : m_AirborneDivisions)
      if (const COwnerArea* at = AreaOf(division->GetLocation());
          at != nullptr && area != nullptr &&
          (at == area || (at->GetSupplierArea() != nullptr && at->GetSupplierArea() == area->GetSupplierArea())))
        reaches = true;
    if (reaches)
      m_AirTransportBases.InsertAscending(base->GetId(), GetMeanDistance(base, m_InvasionTargets));
  }
  m_AirBasesValid = true;
}

void CAIUnit::MoveDetachedWings()
{
  // A move stays listed until the sub-unit is in its group: the phases of this pass see it still waiting in its
  // old unit, and do not detach it a second time.
  std::vector<std::pair<CID, CID>> moves = std::move(m_WingMoves);
  // A moved-from vector is only guaranteed to be in a valid state, not an empty one, and the loop
  // below appends to it.
  m_WingMoves.clear();
  for (const auto& [group, wing] : moves)
  {
    const auto* subUnit = dynamic_cast<const CSubUnit*>(IdRegistry::Find(wing));
    const auto* into = dynamic_cast<const CUnit*>(IdRegistry::Find(group));
    const CUnit* from = subUnit != nullptr ? subUnit->GetUnit() : nullptr;
    // Done, or no longer possible: the group was never made or they no longer stand together.
    if (into == nullptr || from == nullptr || from == into || from->GetLocation() != into->GetLocation())
      continue;
    // A fleet another agent has taken since, or one with troops aboard, keeps its ships.
    if (const CNavy* fleet = from->AsNavy();
        fleet != nullptr && (fleet->FindNearestAIUnit() != this || fleet->IsTransporting()))
      continue;
    // Posted again at each call for as long as the wing is still in its old unit. The move ends
    // when a later call finds the wing in its new group, or finds one of the conditions above
    // broken.
    Post(std::make_unique<CTransferSubUnitCommand>(group, subUnit, false));
    m_WingMoves.emplace_back(group, wing);
  }
}

CID CAIUnit::CreateUnit(int32_t kind, const CProvince* location, int32_t base)
{
  // The id is drawn before the unit exists, so the caller can refer to the unit at once, as the
  // wing moves do. The creation must have been carried out by the next MoveDetachedWings: a group
  // id that finds no unit there makes it drop the move.
  const CID id = IdRegistry::CreateId();
  Post(std::make_unique<CCreateUnitCommand>(GetCountryTag(), id, location != nullptr ? location->GetId() : -1, kind,
                                            false, base));
  NoteUnitRequested(id);
  return id;
}

// The phases run in order of priority over one list of free units. A unit given something to do is
// marked as handled, and later phases pass it over. The result is true when a rebase, split, join
// or mission was ordered; cancelled orders alone do not count.
bool CAIUnit::ProcessAirUnits(bool rebase)
{
  Step("CAIUnit::ProcessAirUnits");
  CCountry* country = GetCountry();
  const CUnit* own = GetUnit();
  if (m_AirUnitSet.IsEmpty() || country == nullptr || m_AI == nullptr || own == nullptr)
    return false;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountryTag& tag = country->GetCountryTag();
  const CUnitPlan& plan = own->GetPlan();
  const bool atWar = country->IsAtWar();
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  const int32_t now = state.GetCurrentDate().GetHours();
  const CTorDate today = CTorDate::FromHours(now);
  bool result = false;

  // Cancels by sending the unit, with no order type, to its base, or to where it stands when it
  // has none. A unit with neither is left as it is.
  const auto cancel = [this](CUnit& unit)
  {
    const CProvince* base = BaseProvinceOf(unit);
    const CProvince* at = base != nullptr ? base : unit.GetLocation();
    if (at != nullptr)
      m_AI->MoveUnitTo(KEYWORD_NONE, &unit, at->GetId());
  };
  const bool mayReorganise = IsPureAI() || plan.IsHQReorganisationAllowed();

  // At peace, outside a rebase and a pending reorganisation, every later step is skipped: of the first, only the
  // cancels of joins whose group is gone are left. Most hours of most agents end here, and the walk below reads
  // each unit's base as well.
  if (!atWar && !rebase && !(m_AirReorgPending && mayReorganise))
  {
    // Without a join order anywhere there is nothing to cancel, and the units' orders are not read at all.
    if (!CJoinAirOrder::AnyExists())
      return false;
    // The order first: it is read for every unit, the retreat only for a join.
    for (CAir* unit : m_AirUnitSet)
      if (unit->GetOrderType() == KEYWORD_JOIN_AIR && !unit->IsRetreating() &&
          dynamic_cast<const CUnit*>(IdRegistry::Find(unit->GetOrder()->GetTargetId())) == nullptr)
        cancel(*unit);
    return false;
  }
  const CRoleTable table;
  const TScratchLease<SAirScratch> scratch;
  SAirScratch& lists = *scratch;
  // Asked of each base for every unit that might fly from it: the answer holds for the pass.
  CProvinceValues<bool> entered;
  const auto enemiesEntering = [this, &tag, &entered](const CProvince* province)
  {
    const auto [at, added] = entered.TryAdd(province->GetId());
    // The neighbours' units are walked only at the first question about a province; the answer is
    // then kept for the rest of the pass, including a negative one.
    if (added)
    {
      CList<CUnit*> entering;
      FindEnemiesEntering(province, entering, tag, true);
      *at = !entering.IsEmpty();
    }
    return *at != 0;
  };

  // 1. Who is free.
  const bool lenient = plan.GetAirStance() == 2;
  std::vector<CAir*>& available = lists.available;
  // The pass's tables are looked up only, never walked: blocks in key order, where nodes were an allocation each.
  TNeedsAnswers<const CUnit*, bool>& handledUnits = lists.handled;
  const auto handle = [&handledUnits](const CUnit* unit) { handledUnits.TryAdd(unit); };
  const auto handled = [&handledUnits](const CUnit* unit) { return handledUnits.Find(unit) != nullptr; };
  // Each unit's base is an object of its own, read through its table of functions, and the walk waited for each:
  // the base a few units on is asked for first.
  constexpr int32_t BASES_AHEAD = 4;
  auto ahead = m_AirUnitSet.begin();
  const auto askAhead = [&ahead, this]()
  {
    if (ahead == m_AirUnitSet.end())
      return;
    if (const CUnitBase* base = (*ahead)->GetBase())
      PrefetchForRead(base);
    ++ahead;
  };
  // The iterator is moved four units ahead before the walk starts and one more at each step, so
  // while the first unit is examined the base of the fifth is asked for. Near the end of the set
  // it stops and asks for nothing.
  for (int32_t step = 0; step < BASES_AHEAD; ++step)
    askAhead();
  for (CAir* unit : m_AirUnitSet)
  {
    askAhead();
    if (unit->IsRetreating())
      continue;
    if (unit->GetOrderType() == KEYWORD_JOIN_AIR)
    {
      if (const CUnit* joined = dynamic_cast<const CUnit*>(IdRegistry::Find(unit->GetOrder()->GetTargetId())))
      {
        // Both sides of a running join are set aside, the target too. Otherwise the target could
        // be split, sent on a mission or joined elsewhere while the other group is on its way to
        // it.
        handle(joined);
        handle(unit);
        continue;
      }
      cancel(*unit);
    }
    const CProvince* base = BaseProvinceOf(*unit);
    // At peace, and for units without a base, neither strength nor organisation is examined: the
    // unit is free as it is.
    if (!atWar || base == nullptr)
    {
      available.push_back(unit);
      continue;
    }
    if (enemiesEntering(base))
    {
      // Turns rebasing on for the whole pass, so every free unit is weighed for a new base, not
      // only the endangered one. Such a unit is free even when weak or tired, since resting at a
      // threatened base is no option.
      rebase = true;
      if (unit->GetOrderType() != KEYWORD_NONE && unit->GetOrderType() != KEYWORD_REBASE_AIR)
        cancel(*unit);
      available.push_back(unit);
      continue;
    }
    const SRoles roles = table.Count(*unit);
    // One wing under a limit speaks for the whole group. Below weak, an idle group at its base
    // stays there to recover; below critical, a group with an order is called back. Interceptors
    // and carrier wings fly on at half the limits: 0.425 and 0.35 instead of 0.85 and 0.7.
    float weak = lenient ? 0.75f : 0.85f;
    float critical = lenient ? 0.5f : 0.7f;
    if (roles[ROLE_CARRIER] > 0 || roles[ROLE_INTERCEPTOR] > 0)
    {
      weak /= 2.0f;
      critical /= 2.0f;
    }
    bool weakWing = false;
    bool tired = false;
    bool isCritical = false;
    for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
    {
      const float strength = ai::Value(wing->GetStrengthRatio());
      const CFixedPoint maximum = wing->GetMaxOrganisation();
      // A wing with no maximum organisation counts as having none, which avoids a division by zero
      // and puts its group below both limits.
      const float organisation =
          maximum > CFixedPoint() ? ai::Value(wing->GetOrganisation()) / ai::Value(maximum) : 0.0f;
      weakWing = weakWing || strength < weak;
      tired = tired || organisation < weak;
      isCritical = isCritical || strength < critical || organisation < critical;
    }
    const bool ordered = unit->GetOrderType() != KEYWORD_NONE;
    // The recalled group is not added to the free units, so no later phase gives it a new order in
    // the same pass. A group that is weak but not critical keeps flying.
    if (isCritical && ordered)
    {
      cancel(*unit);
      continue;
    }
    if ((weakWing || tired) && !ordered && unit->IsAtBase())
      continue;
    if (m_AI->IsUnitEngaged(unit) || unit->IsInCombat())
      continue;
    available.push_back(unit);
  }

  // 2. Rebasing.
  CProvinceValues<int32_t> planned;
  // The wings based at a candidate, asked for every unit weighing it: the bases' lists hold for the pass.
  CProvinceValues<int32_t> basedWings;
  // Counts wings, not groups, because capacity is compared in wings. The units ordered away or in
  // during this pass are not in this number; they are kept apart in planned.
  const auto basedAt = [&basedWings](CProvince& base)
  {
    const auto [at, added] = basedWings.TryAdd(base.GetId());
    if (added)
      for (const CUnit* based : base.GetAirBase().GetUnits())
        *at += WingsOf(*based);
    return *at;
  };
  // Each list's candidates, read at the first unit that weighs the list: their provinces and their capacity hold for
  // the pass, as do the wings based there (-1 until asked for). A candidate enemies are about to enter is no
  // candidate; that is asked only of one that would be the best so far, as few are, where the walk over the
  // neighbours' units was made for every candidate.
  using SCandidate = SAirCandidate;
  auto& candidateLists = lists.candidateLists;
  const auto candidatesOf = [&](const CProvinceFloatList& list) -> std::vector<SCandidate>&
  {
    for (auto& [read, candidates] : candidateLists)
    {
      if (read == &list)
        return candidates;
      if (read != nullptr)
        continue;
      // The first free slot is taken for a list not met yet. Slots fill from the front, so an
      // empty one means the list has not been read in this pass.
      read = &list;
      for (const std::unique_ptr<CProvinceFloat>& record : list.GetEntries())
        if (CProvince* candidate = ProvinceById(record->GetProvince()); candidate != nullptr)
          candidates.push_back({candidate, record->GetValue(), ai::Value(candidate->GetAirBaseLevel()), -1});
      return candidates;
    }
    assert(false);
    return candidateLists.back().second;
  };
  // A claim is the last unit sent to a base. It outlives the pass, and a later unit sent to the
  // same base takes it over.
  const auto isClaimedBy = [this](const CProvince* base, const CAir& unit)
  {
    const auto claim = base != nullptr ? m_AirBaseClaims.find(base->GetId()) : m_AirBaseClaims.end();
    return claim != m_AirBaseClaims.end() && claim->second == unit.GetId();
  };
  if (rebase)
    for (CAir* unit : available)
    {
      const SRoles roles = table.Count(*unit);
      if (roles[ROLE_CARRIER] > 0)
        continue;
      const CProvinceFloatList* list = &m_AirBases;
      if (IsStrategicBomber(*unit, roles))
        list = &m_StrategicAirBases;
      else if (roles[ROLE_MARITIME] > 0)
        list = &m_MaritimeAirBases;
      else if (roles[ROLE_TRANSPORT] > 0)
      {
        if (!m_AirborneDivisions.IsEmpty())
          continue;
        list = &m_AirTransportBases;
      }
      CProvince* current = BaseProvinceOf(*unit);
      CProvince* best = current;
      // The present base starts without its own score and must win as a candidate like any other.
      // If it is not in the list, any acceptable base scoring under a million replaces it.
      float bestScore = 1000000.0f;
      const bool underHeadquarters =
          unit->GetParent() != nullptr && unit->GetParent()->GetUnitKind() != CUnit::KIND_THEATRE;
      // The claims stand through the walk: whether the best so far is claimed by the unit changes with the best.
      bool claimedByIt = isClaimedBy(best, *unit);
      // A unit that holds the claim on its present base finds no better one here, as nothing is
      // accepted while the best is claimed by it. This keeps units from moving back and forth
      // between bases of similar score.
      for (SCandidate& entry : candidatesOf(*list))
      {
        CProvince* candidate = entry.province;
        float score = entry.value;
        // Under a headquarters below theatre level, nearness to the agent's own unit counts for
        // half. A base 100 away with a list score of 300 gets 200.
        if (underHeadquarters && own->GetLocation() != nullptr)
          score = (static_cast<float>(candidate->GetDistanceTo(own->GetLocation())) + score) * 0.5f;
        if (roles[ROLE_TRANSPORT] == 0)
        {
          // The load is the wings based there, the change planned in this pass, and the unit's own
          // wings unless it is based there already and so counted. With capacity 4, four wings
          // based and a unit of two, the load is 6 and the score grows by 6 / 4 = 1.5.
          int32_t load = *planned.TryAdd(candidate->GetId()).first;
          if (entry.based < 0)
            entry.based = basedAt(*candidate);
          load += entry.based;
          if (candidate != current)
            load += WingsOf(*unit);
          const float capacity = entry.capacity;
          // A base without capacity that would hold any wings scores infinity, which never beats
          // the starting score. This also keeps the division below from a zero divisor.
          if (capacity <= 0.0f)
            score = load > 0 ? std::numeric_limits<float>::infinity() : score;
          else if (static_cast<float>(load) / capacity > 1.0f)
            score = score * static_cast<float>(load) / capacity;
        }
        if (score < bestScore && !claimedByIt && !enemiesEntering(candidate))
        {
          best = candidate;
          bestScore = score;
          claimedByIt = isClaimedBy(best, *unit);
        }
      }
      if (best == nullptr || best == current)
        continue;
      if (logging)
        KLOG(LOG_AI) << "ProcessAirUnits rebase " << unit->GetName() << " "
                     << (unit->GetLocation() != nullptr ? unit->GetLocation()->GetId() : 0) << " " << best->GetId()
                     << " " << unit->GetOrderType() << std::endl;
      m_AI->MoveUnitTo(KEYWORD_REBASE_AIR, unit, best->GetId());
      *planned.TryAdd(best->GetId()).first += WingsOf(*unit);
      if (current != nullptr)
        *planned.TryAdd(current->GetId()).first -= WingsOf(*unit);
      m_AirBaseClaims[best->GetId()] = unit->GetId();
      handle(unit);
      result = true;
    }

  // 3. Splitting and joining.
  const auto settled = [&](const CAir* unit)
  {
    return !unit->IsInCombat() && unit->IsAtBase() && !m_AI->IsUnitEngaged(unit) && !handled(unit);
  };
  if ((m_AirReorgPending || rebase) && mayReorganise)
  {
    // Cleared first and set again by every split or join below. Reorganisation therefore goes on
    // pass after pass until one finds nothing left to change.
    m_AirReorgPending = false;
    for (CAir* unit : available)
    {
      SRoles n = table.Count(*unit);
      if (!settled(unit) || n[ROLE_CARRIER] > 0)
        continue;
      bool detached = false;
      if (WingsOf(*unit) > 1)
        for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
        {
          const ERole role = table.RoleOf(*wing);
          if (!MustDetach(role, n, *wing))
            continue;
          const CProvince* base = BaseProvinceOf(*unit);
          // The new group is made where the old one stands, because MoveDetachedWings transfers a
          // wing only while both units share a location. The wing itself stays in its old unit
          // until then.
          const CID made = CreateUnit(CCreateUnitCommand::AIR, unit->GetLocation(), base != nullptr ? base->GetId() : -1);
          m_WingMoves.emplace_back(made, wing->GetId());
          // Without this the remaining wings would be judged by counts that still include those
          // leaving, and a group one wing too large would be taken apart entirely.
          --n[role];
          detached = true;
        }
      if (detached)
      {
        // Keeps the old group out of the joining below and out of the missions while its departing
        // wings are still counted in it.
        handle(unit);
        m_AirReorgPending = true;
        result = true;
        continue;
      }
      // Groups of three or more wings seek no partner, though they may be chosen as one. The empty
      // roles leave only the attack test, so a group of strategic wings with an attack of 50 or
      // less can still look for a partner.
      if (WingsOf(*unit) >= 3 || IsStrategicBomber(*unit, SRoles{}))
        continue;
      // Partners come from all air units of the agent, not only the free ones. The joining unit
      // must be settled; the partner only needs a location and must not be handled yet.
      for (CAir* other : m_AirUnitSet)
      {
        if (other == unit || handled(other) || other->GetLocation() == nullptr ||
            other->GetAggregateType().GetStrategicAttack().GetRaw() > STRATEGIC_ATTACK)
          continue;
        SRoles m = n;
        const SRoles theirs = table.Count(*other);
        for (size_t role = 0; role < m.size(); ++role)
          m[role] += theirs[role];
        if (IsIllMatched(m))
          continue;
        m_AirReorgPending = true;
        m_AI->IssueOrder(KEYWORD_JOIN_AIR, unit, other->GetLocation()->GetId(), CList<int32_t>(), today, today,
                         other->GetId());
        // Both are marked, so each group takes part in one join at most per pass and no chains of
        // joins arise.
        handle(other);
        handle(unit);
        result = true;
        break;
      }
    }
    // Missions wait while groups are being rearranged; they are handed out in a later pass, when
    // nothing was split or joined.
    if (m_AirReorgPending)
      return true;
  }

  // 4. Mission groups.
  if ((!rebase && !atWar) || plan.GetAirStance() == 0)
    return result;
  // Each threatened province draws up to four ground-attack groups with sea attack over to naval
  // strikes, so two provinces allow eight. Maritime groups go there anyway and do not use up the
  // allowance.
  int32_t navalBudget = 4 * m_ThreatenedProvinces.GetSize();
  std::vector<CAir*>& groundAttack = lists.groundAttack;
  std::vector<CAir*>& deepStrike = lists.deepStrike;
  std::vector<CAir*>& navalStrike = lists.navalStrike;
  std::vector<CAir*>& interception = lists.interception;
  std::vector<CAir*>& multiRole = lists.multiRole;
  for (CAir* unit : available)
  {
    if (!settled(unit))
      continue;
    const SRoles roles = table.Count(*unit);
    const int32_t strategicAttack = unit->GetAggregateType().GetStrategicAttack().GetRaw();
    // The order of these tests settles mixed groups: one ground-attack wing decides before a
    // strategic, maritime or fighter wing is looked at.
    if (Sum(roles, {ROLE_HELO_CAS, ROLE_HELO_GUNSHIP, ROLE_TACTICAL, ROLE_CAS, ROLE_CARRIER}) > 0)
    {
      if (navalBudget > 0 && unit->GetAggregateType().GetSeaAttack() > CFixedPoint())
      {
        --navalBudget;
        navalStrike.push_back(unit);
      }
      else if (!m_OpsProvinces.IsEmpty() || !atWar || strategicAttack < DEEP_STRIKE_ATTACK ||
               roles[ROLE_CARRIER] > 0)
        groundAttack.push_back(unit);
      else
        deepStrike.push_back(unit);
    }
    else if (IsStrategicBomber(*unit, roles))
      deepStrike.push_back(unit);
    else if (roles[ROLE_MARITIME] > 0)
      navalStrike.push_back(unit);
    else if (roles[ROLE_INTERCEPTOR] > 0)
      interception.push_back(unit);
    else if (roles[ROLE_MULTI_ROLE] > 0)
      multiRole.push_back(unit);
  }
  // Appended last because targets are taken in list order: the dedicated ground-attack groups
  // choose first, and multi-role groups get what is left.
  groundAttack.insert(groundAttack.end(), multiRole.begin(), multiRole.end());

  // HOUR_ZERO is a multiple of 24, so subtracting it keeps the hour of the day. The second modulo
  // is for times before it: one hour earlier gives -1, then 23.
  const int32_t hourOfDay = ((now - HOUR_ZERO) % 24 + 24) % 24;
  // The daylight hours left at the unit's base; 0 at night or with fewer than 3 left.
  const auto daylight = [hourOfDay](const CUnit& unit)
  {
    const CProvince* base = BaseProvinceOf(unit);
    if (base == nullptr)
      return 0;
    const int32_t sunset = base->GetSunsetHour();
    // The hours returned also become the length of the mission. With sunset at 18, hour 15 gives a
    // mission of 3 hours and hour 16 gives 0, meaning the group stays down.
    if (hourOfDay > sunset || hourOfDay < base->GetSunriseHour() || sunset - hourOfDay < 3)
      return 0;
    return sunset - hourOfDay;
  };
  const auto inRange = [](const CUnit& unit, const CProvince* target)
  {
    // Range is in thousandths, so the distance is multiplied by 1000 to match: a raw range of
    // 800000 reaches exactly 800. The product is taken in 64 bits because a long distance could
    // overflow 32. The way is measured from where the unit is, not from its base.
    return unit.GetLocation() != nullptr &&
           int64_t{unit.GetAggregateType().GetRange().GetRaw()} >=
               int64_t{1000} * unit.GetLocation()->GetDistance(target->GetId());
  };
  const auto ordersOn = [this](int32_t type, const CProvince* target)
  {
    int32_t count = 0;
    for (const CAir* other : m_AirUnitSet)
      count += other->GetOrderType() == type && other->GetOrder()->GetProvince() == target ? 1 : 0;
    return count;
  };
  const auto give = [&](int32_t type, CAir* unit, CProvince* target, const CList<int32_t>& path, int32_t hours)
  {
    // The whole path goes with the order, and target is the province the order is filed under;
    // callers pass the first province of the path. Marking the unit as handled keeps a second
    // mission from replacing this one.
    m_AI->IssueOrder(type, unit, target->GetId(), path, today, CTorDate::FromHours(now + hours), CID());
    handle(unit);
    result = true;
  };
  const auto single = [](const CProvince* target)
  {
    CList<int32_t> path;
    path.Append(target->GetId());
    return path;
  };

  // 5. Ground attack.
  CList<CProvince*> closeSupport;
  CList<CProvince*> interdiction;
  if (!groundAttack.empty() && (!m_InvasionTargets.IsEmpty() || !m_EnemyBorderProvinces.IsEmpty()))
  {
    if (logging)
      KLOG(LOG_AI) << "ProcessAirUnits missions " << std::endl;
    for (CProvince* province : m_Kept->EnemyBorder(m_EnemyBorderProvinces))
    {
      if (province->GetIntelLevel(tag) < 2)
        continue;
      for (const CUnit* standing : province->GetUnits())
        if (standing->IsArmy() && !standing->IsInBombing())
        {
          // The first army in the province not already being bombed decides its list, and the walk
          // stops there. One in combat calls for close support, one at rest for interdiction.
          if (standing->IsInCombat())
          {
            closeSupport.Append(province);
            if (logging)
              KLOG(LOG_AI) << " CAS " << province->GetId() << std::endl;
          }
          else
          {
            interdiction.Append(province);
            if (logging)
              KLOG(LOG_AI) << " Inter " << province->GetId() << std::endl;
          }
          break;
        }
    }
  }
  if (!groundAttack.empty() && (!m_InvasionTargets.IsEmpty() || !closeSupport.IsEmpty() || !interdiction.IsEmpty()))
    for (CAir* unit : groundAttack)
    {
      const int32_t hours = daylight(*unit);
      if (handled(unit) || hours == 0)
        continue;
      CProvince* target = nullptr;
      int32_t type = KEYWORD_GROUND_ATTACK;
      // Invasion targets come before the border lists and allow the higher air defence. They are
      // not taken off any list, so several groups can be sent to the same one in a single pass.
      for (CProvince* province : m_InvasionTargets)
      {
        int32_t brigades = 0;
        for (const CUnit* standing : province->GetUnits())
          if (standing->IsArmy() && country->IsEnemy(standing->GetOwner()))
            brigades += WingsOf(*standing);
        if (brigades > 0 && ai::GetAirDefenceValue(*province) <= INVASION_AIR_DEFENCE && inRange(*unit, province))
        {
          target = province;
          break;
        }
      }
      CList<CProvince*>* taken = nullptr;
      // Close support is tried before interdiction, and the first province that fits is taken.
      // Provinces with two groups of this agent already flying the same mission are passed over.
      for (const auto& [list, kind] :
           {std::pair<CList<CProvince*>*, int32_t>{&closeSupport, KEYWORD_GROUND_ATTACK}, {&interdiction, KEYWORD_INTERDICTION}})
        for (CProvince* province : *list)
        {
          if (target != nullptr)
            break;
          if (ai::GetAirDefenceValue(*province) <= TARGET_AIR_DEFENCE && ordersOn(kind, province) < 2 &&
              inRange(*unit, province))
          {
            target = province;
            type = kind;
            taken = list;
          }
        }
      if (target == nullptr)
        continue;
      if (logging)
        KLOG(LOG_AI) << "ProcessAirUnits bombing " << unit->GetName() << " " << target->GetId() << std::endl;
      give(type, unit, target, single(target), hours);
      // Done only after the search, so the list does not change under the loop. It leaves each
      // border province to one group per pass, as ordersOn may not count an order given a moment
      // ago.
      if (taken != nullptr)
        taken->Remove(target);
    }

  // 6. Interception.
  if (atWar && std::any_of(interception.begin(), interception.end(), [&](const CAir* unit) { return !handled(unit); }))
  {
    // What the country may patrol is the same for every group; only the reach differs.
    std::vector<CProvince*>& patrolled = lists.patrolled;
    // This walks every province of the map, which is why it is done once for all groups and only
    // when an interceptor group is still free. Air bases held by an enemy are kept out of the
    // patrol.
    for (int32_t id = 0; id < state.GetProvinceCount(); ++id)
      if (CProvince* province = state.GetProvince(id);
          province != nullptr && country->CanEnterProvince(*province) && province->GetIntelLevel(tag) >= 2 &&
          !(province->GetAirBaseLevel() > CFixedPoint() && country->IsEnemy(province->GetController())))
        patrolled.push_back(province);
    for (CAir* unit : interception)
    {
      if (handled(unit))
        continue;
      CList<int32_t> path;
      CProvince* first = nullptr;
      for (CProvince* province : patrolled)
      {
        if (!inRange(*unit, province))
          continue;
        if (first == nullptr)
          first = province;
        // The patrol covers all provinces in reach, in id order, and the first of them serves as
        // the order's target.
        path.Append(province->GetId());
      }
      if (first != nullptr)
        give(KEYWORD_AIR_INTERCEPT, unit, first, path, INTERCEPTION_HOURS);
    }
  }

  // 7. Deep strikes and naval strikes.
  if (plan.GetAirStance() != 2)
    return result;
  const auto strikePath = [&](CAir* unit, const std::vector<CProvince*>& targets)
  {
    CList<int32_t> path;
    // Targets too well defended or out of reach are left out, and the rest keep the order of the
    // list. An empty path means no mission; callers test for it before they take its first
    // province.
    for (const CProvince* target : targets)
      if (ai::GetAirDefenceValue(*target) <= TARGET_AIR_DEFENCE && inRange(*unit, target))
        path.Append(target->GetId());
    return path;
  };
  // A unit given a logistical strike may take a strategic order too: the later one holds.
  TNeedsAnswers<const CUnit*, bool>& struck = lists.struck;
  if (!deepStrike.empty())
  {
    // Only below a power ratio of 0.75 are the provinces behind the enemy's front struck.
    if (plan.GetPowerRatio().GetRaw() < 750)
    {
      std::vector<CProvince*>& logistical = lists.logistical;
      for (const CProvince* border : m_Kept->EnemyBorder(m_EnemyBorderProvinces))
      {
        if (!country->IsEnemy(border->GetController()))
          continue;
        // Called for what it collects, not for its answer: the callback returns false for every
        // neighbour and the result is dropped. Provinces that are themselves on the front are left
        // out, and one lying behind several border provinces is added once.
        ai::AnyLandNeighbourHolder(border,
                                   [&](int32_t id, const CCountryTag& holder)
                                   {
                                     if (!country->IsEnemy(holder))
                                       return false;
                                     CProvince* behind = ProvinceById(id);
                                     if (!behind->IsFrontProvince(false) &&
                                         std::find(logistical.begin(), logistical.end(), behind) == logistical.end())
                                       logistical.push_back(behind);
                                     return false;
                                   });
      }
      for (CAir* unit : deepStrike)
        if (!handled(unit))
          if (const CList<int32_t> path = strikePath(unit, logistical); !path.IsEmpty())
          {
            give(KEYWORD_LOGISTICAL_STRIKE, unit, ProvinceById(path.GetHeadData()), path, STRIKE_HOURS);
            struck.TryAdd(unit);
          }
    }
    if (!m_Targets.strategicTargets.empty())
    {
      const bool nuclear = country->GetNukes() >= CFixedPoint(1);
      std::vector<CProvince*>& targets = lists.targets;
      // With nuclear weapons at hand only provinces that are a core of their controller remain
      // targets, and the mission type below changes with it.
      for (CProvince* target : ProvincesOf(m_Targets.strategicTargets))
        if (country->IsEnemy(target->GetController()) && (!nuclear || target->IsCoreOf(target->GetController())))
          targets.push_back(target);
      for (CAir* unit : deepStrike)
      {
        // Units marked as handled are normally out, but those sent on a logistical strike just
        // above are let through.
        if (handled(unit) && struck.Find(unit) == nullptr)
          continue;
        if (const CList<int32_t> path = strikePath(unit, targets); !path.IsEmpty())
          give(nuclear ? KEYWORD_NUKE_MISSION : KEYWORD_STRATEGIC_BOMB, unit, ProvinceById(path.GetHeadData()), path,
               STRIKE_HOURS);
      }
    }
  }
  if (!navalStrike.empty() && !m_Targets.enemyFleets.empty())
  {
    std::vector<CProvince*>& seaTargets = lists.seaTargets;
    std::vector<CProvince*>& portTargets = lists.portTargets;
    for (const CID& id : m_Targets.enemyFleets)
    {
      const CUnit* fleet = dynamic_cast<const CUnit*>(IdRegistry::Find(id));
      CProvince* at = fleet != nullptr ? fleet->GetLocation() : nullptr;
      // Fleets that no longer exist, have no location or no longer belong to an enemy are dropped
      // here, because the target list holds ids only.
      if (at == nullptr || !country->IsEnemy(fleet->GetOwner()) || ai::GetAirDefenceValue(*at) > TARGET_AIR_DEFENCE)
        continue;
      if (IsLand(at))
        portTargets.push_back(at);
      else
      {
        // A moving fleet adds the next province on its way too, so the strike still covers it
        // after it has moved on.
        seaTargets.push_back(at);
        if (fleet->IsMoving())
          if (CProvince* next = ProvinceById(fleet->GetPath().front()))
            seaTargets.push_back(next);
      }
    }
    for (CAir* unit : navalStrike)
    {
      const int32_t hours = daylight(*unit);
      if (handled(unit) || hours == 0)
        continue;
      // Ships at sea come first; the ports are looked at only when no sea target is in reach and
      // weakly enough defended. Both kinds of strike last as long as the daylight does.
      if (const CList<int32_t> path = strikePath(unit, seaTargets); !path.IsEmpty())
        give(KEYWORD_NAVAL_STRIKE, unit, ProvinceById(path.GetHeadData()), path, hours);
      else if (const CList<int32_t> ports = strikePath(unit, portTargets); !ports.IsEmpty())
        give(KEYWORD_PORT_STRIKE, unit, ProvinceById(ports.GetHeadData()), ports, hours);
    }
  }
  return result;
}

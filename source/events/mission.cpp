/*
 * Reads missions into a table and draws one of them, with a target, for a country. ChooseMissions
 * passes each real mission to a CTargetCollector, which builds one scope per target, tests the
 * allow block in it and, if that holds, weighs the chance block in the same scope. The collectors
 * of one draw append to a shared candidate vector and running total, so the total is the sum of
 * the listed weights. One random number then picks a candidate, whose target is written into the
 * caller's scope. The table owns the missions it reads; its list and index hold plain pointers.
 */
#include "events/mission.h"

#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "events/activemission.h"
#include "events/datafiles.h"
#include "events/eventscope.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <cstdio>
#include <set>

namespace
{
const char* const RANDOM_SOURCE = "mission";

// A value outside the list gives MISSION_NO_TARGET, so such a mission is still weighed, once, with
// the scope as it stands.
int32_t TypeOf(int32_t keyword)
{
  switch (keyword)
  {
  case KEYWORD_OUR_PROVINCES: return MISSION_OUR_PROVINCES;
  case KEYWORD_NEIGHBOR_PROVINCES: return MISSION_NEIGHBOR_PROVINCES;
  case KEYWORD_EMPTY_PROVINCES: return MISSION_EMPTY_PROVINCES;
  case KEYWORD_ENEMY_PROVINCES: return MISSION_ENEMY_PROVINCES;
  case KEYWORD_SEA_ZONES: return MISSION_SEA_ZONES;
  case KEYWORD_NEIGHBOR_COUNTRIES: return MISSION_NEIGHBOR_COUNTRIES;
  case KEYWORD_RIVAL_COUNTRIES: return MISSION_RIVAL_COUNTRIES;
  case KEYWORD_THREAT_COUNTRIES: return MISSION_THREAT_COUNTRIES;
  case KEYWORD_WAR_COUNTRIES: return MISSION_WAR_COUNTRIES;
  default: return MISSION_NO_TARGET;
  }
}

// False also for null and for a province without a template, so a look-up result can be passed in
// unchecked.
bool IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// One mission paired with one target; country and province come from the scope the weight was
// worked out in, so a slot the mission's kind does not set keeps the caller's value.
struct SCandidate
{
  const CMission* mission;
  CCountryTag country;
  int32_t province;
  int64_t weight;
};

// Lists every target of a mission's kind for the holder and keeps those its allow block takes.
class CTargetCollector
{
public:
  CTargetCollector(const CMission& mission, const CEventScope& scope, const CCountry& holder,
                   std::vector<SCandidate>& candidates, int64_t& total)
      : m_Mission(mission), m_Scope(scope), m_Holder(holder), m_Candidates(candidates), m_Total(total)
  {
  }

  void Collect()
  {
    const CGameState& state = *CCurrentGameState::GetExisting();
    switch (m_Mission.GetType())
    {
    case MISSION_OUR_PROVINCES:
      for (const int32_t id : m_Holder.GetOwnedProvinces())
        OfferProvince(id);
      return;
    case MISSION_NEIGHBOR_PROVINCES: CollectNeighbourProvinces(state); return;
    case MISSION_EMPTY_PROVINCES:
    case MISSION_SEA_ZONES:
      for (int32_t id = 1; id < state.GetProvinceCount(); ++id)
      {
        const CProvince* province = state.GetProvince(id);
        if (province == nullptr)
          continue;
        // A sea zone is a province that is not land, whoever owns it; an empty one must be land
        // and have no valid owner.
        const bool wanted = m_Mission.GetType() == MISSION_SEA_ZONES
                                ? !IsLand(province)
                                : IsLand(province) && !province->GetOwner().IsValid();
        if (wanted)
          OfferProvince(id);
      }
      return;
    case MISSION_ENEMY_PROVINCES:
      for (const CCountryTag& enemy : m_Holder.GetCurrentAtWarWith())
        if (const CCountry* country = enemy.GetCountry())
          for (const int32_t id : country->GetOwnedProvinces())
            OfferProvince(id);
      return;
    case MISSION_NEIGHBOR_COUNTRIES:
    case MISSION_WAR_COUNTRIES:
    {
      const CCountryList& list = m_Mission.GetType() == MISSION_NEIGHBOR_COUNTRIES ? m_Holder.GetNeighbours()
                                                                                     : m_Holder.GetCurrentAtWarWith();
      for (const CCountryTag& tag : list)
        OfferCountry(tag, true);
      return;
    }
    case MISSION_RIVAL_COUNTRIES:
    case MISSION_THREAT_COUNTRIES:
    {
      const CCountryValueList& list = m_Mission.GetType() == MISSION_RIVAL_COUNTRIES
                                          ? m_Holder.GetAIStrategy().GetRivals()
                                          : m_Holder.GetAIStrategy().GetThreats();
      for (const auto& entry : list.GetEntries())
        OfferCountry(entry->GetCountryTag(), false);
      return;
    }
    default: Offer(CEventScope(m_Scope)); return;
    }
  }

private:
  void CollectNeighbourProvinces(const CGameState& state)
  {
    // A neighbour of two of the holder's provinces is weighed once, whatever the first look decided.
    std::set<int32_t> visited;
    for (const int32_t id : m_Holder.GetOwnedProvinces())
    {
      const CProvince* own = state.GetProvince(id);
      if (own == nullptr || own->GetTemplate() == nullptr)
        continue;
      for (const CAdjacency& adjacency : own->GetTemplate()->GetAdjacencies())
      {
        if (adjacency.kind == ADJACENCY_IMPASSABLE)
          continue;
        const CProvince* neighbour = state.GetProvince(adjacency.neighbour);
        // IsLand comes first because it rejects null before GetOwner is called. The insert answers
        // false for an id already in the set, which drops a province reached a second time.
        if (!IsLand(neighbour) || !neighbour->GetOwner().IsValid() ||
            neighbour->GetOwner() == m_Holder.GetCountryTag() || !visited.insert(adjacency.neighbour).second)
          continue;
        OfferProvince(adjacency.neighbour);
      }
    }
  }

  void OfferProvince(int32_t id)
  {
    // Each target gets a fresh copy of the caller's scope, so nothing set for one carries over to
    // the next.
    CEventScope scope(m_Scope);
    scope.province = id;
    Offer(scope);
  }

  void OfferCountry(const CCountryTag& tag, bool logged)
  {
    const CCountry* country = tag.GetCountry();
    if (country == nullptr || !country->Exists() || tag == m_Holder.GetCountryTag())
      return;
    const bool log = logged && IsLogCategoryEnabled(LOG_VAK_DEBUG);
    if (log)
      KLOG(LOG_VAK_DEBUG) << "evaluatin " << m_Mission.GetName() << " with " << tag.GetTag() << std::endl;
    CEventScope scope(m_Scope);
    // From here the allow and chance blocks see the target as the scope's country, no longer the
    // holder.
    scope.country = tag;
    const bool taken = Offer(scope);
    if (log)
      KLOG(LOG_VAK_DEBUG) << (taken ? "   woot all fine!" : " skipped..") << std::endl;
  }

  bool Offer(const CEventScope& scope)
  {
    if (!m_Mission.IsAllowed(scope))
      return false;
    // The chance is never below 0, so the total cannot shrink. A target of weight 0 is listed all
    // the same and can still be taken when no draw is made.
    const int64_t weight = m_Mission.GetChance(scope).GetRaw();
    m_Candidates.push_back({&m_Mission, scope.country, scope.province, weight});
    m_Total += weight;
    return true;
  }

  const CMission& m_Mission;
  const CEventScope& m_Scope;
  const CCountry& m_Holder;
  std::vector<SCandidate>& m_Candidates;
  int64_t& m_Total;
};
} // namespace

void CMission::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TYPE: m_Type = TypeOf(reader.GetValueToken().GetType()); return;
  case KEYWORD_CHANCE: reader.ReadObject(m_Chance); return;
  case KEYWORD_ABORT: reader.ReadObject(m_Abort); return;
  case KEYWORD_ALLOW: reader.ReadObject(m_Allow); return;
  case KEYWORD_SUCCESS: reader.ReadObject(m_Success); return;
  case KEYWORD_EFFECT: reader.ReadObject(m_Effect); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

bool CMission::IsAborted(const CEventScope& scope) const { return !m_Abort.IsEmpty() && m_Abort.IsTrue(scope); }

CNullMission::CNullMission() : CMission(CString(CActiveMission::NULL_MISSION)) {}

const CMission* CNullMission::GetInstance()
{
  // The table's constructor calls this, so the instance is complete before the static table is and
  // is destroyed after it.
  static const CNullMission instance;
  return &instance;
}

CMissionTable::CMissionTable() { Clear(); }

CMissionTable& CMissionTable::Get()
{
  static CMissionTable table;
  return table;
}

void CMissionTable::Release() { Get().Clear(); }

// Destroys the missions read so far, so pointers got earlier from FindMission, GetMissions or
// ChooseMissions dangle afterwards. The null mission must go back in first place, since
// HasRealMissions counts on it being in the list.
void CMissionTable::Clear()
{
  m_Index.clear();
  m_List.clear();
  m_Owned.clear();
  const CMission* none = CNullMission::GetInstance();
  m_Index[none->GetName()] = none;
  m_List.push_back(none);
}

void CMissionTable::LoadMissions()
{
  Clear();
  ReadDataFiles(DATA_MISSIONS, "Missions", [this](ScriptReader& reader) { return Read(reader); });
}

int32_t CMissionTable::Read(ScriptReader& reader)
{
  int32_t count = 0;
  while (reader.PeekType() != TOKEN_END && reader.PeekType() != TOKEN_CLOSE_BLOCK)
  {
    if (!reader.NextToken())
      break;
    const CString name = reader.GetKeyToken().GetString();
    if (!reader.HasUnreadBlock())
    {
      reader.ReportMalformed();
      continue;
    }
    m_Owned.push_back(std::make_unique<CMission>(name));
    CMission& mission = *m_Owned.back();
    reader.ReadObject(mission);
    // The plain pointer stays good while m_Owned grows, because the vector moves its unique_ptrs
    // and not the missions.
    m_List.push_back(&mission);
    m_Index[name] = &mission;
    ++count;
  }
  return count;
}

const CMission* CMissionTable::FindMission(const CString& name) const
{
  const auto found = m_Index.find(name);
  return found != m_Index.end() ? found->second : nullptr;
}

const CMission* CMissionTable::ChooseMissions(CEventScope& scope, const CString& excluded) const
{
  // On entry the scope's country is the holder; on return it may be the target, so a caller that
  // still needs the holder must keep it.
  const CCountry* holder = scope.country.GetCountry();
  if (holder == nullptr)
    return CNullMission::GetInstance();
  std::vector<SCandidate> candidates;
  int64_t total = 0;
  for (const CMission* mission : m_List)
  {
    // Compared by name, so two missions read under one excluded name are both left out.
    if (!mission->IsReal() || mission->GetName() == excluded)
      continue;
    CTargetCollector(*mission, scope, *holder, candidates, total).Collect();
  }
  if (candidates.empty())
    return CNullMission::GetInstance();

  const SCandidate* chosen = nullptr;
  // Ten times the total, in thousandths: a draw needs a total chance of 0.1 at least.
  const int64_t units = total * 10000 / 1000;
  if (units >= 1000)
  {
    const int64_t draw = NextRandom(SRandomLocation{RANDOM_SOURCE, 427});
    const bool log = IsLogCategoryEnabled(LOG_VAK_DEBUG);
    if (log)
      KLOG(LOG_VAK_DEBUG) << holder->GetCountryTag().GetTag() << " is looking at missions - #" << units / 1000
                          << " weight & " << candidates.size() << " missions. " << std::endl;
    // Weights of 1000 and 1500 give 25000 units, so 25 steps. A draw of 37 leaves 12 and remaining
    // starts at 12000; the first share of 10000 brings it to 2000, the second of 15000 takes it
    // below 0, and the second candidate is chosen.
    int64_t remaining = draw % (units / 1000) * 1000;
    for (const SCandidate& candidate : candidates)
    {
      const int64_t share = candidate.weight * 10000 / 1000;
      remaining -= share;
      if (log)
      {
        char figure[32];
        std::snprintf(figure, sizeof(figure), "%.3f", static_cast<double>(share) / 1000.0);
        KLOG(LOG_VAK_DEBUG) << candidate.mission->GetName() << " with " << candidate.country.GetTag() << " # "
                            << figure << std::endl;
      }
      // The shares add up to units and remaining starts below that, so the walk ends at some
      // candidate.
      if (remaining < 0)
      {
        chosen = &candidate;
        break;
      }
    }
  }
  // Reached when the total weight is under 100 thousandths: the first candidate in reading order
  // is taken and no random number is used up.
  if (chosen == nullptr)
    chosen = &candidates.front();
  scope.country = chosen->country;
  scope.province = chosen->province;
  return chosen->mission;
}

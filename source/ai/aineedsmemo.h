// The memo of the division estimates during one walk over owner areas (a theatre's needs, the transport's
// needs by area): every estimate of the walk reads the same border provinces, protected areas, plan and game, so
// an area's own part, the strategy's view of each border's holder and the garrison posts by area are worked out
// once. A scope on the walk's stack lends it out and takes it back emptied; outside a scope every estimate reads the
// game itself. Machine-local, never saved: an emptied memo keeps only its blocks, on the thread.
#pragma once

#include "ai/aiunit.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

class COwnerArea;
class CProvince;

// An area's estimate before it adds the other areas of its group.
struct SAreaNeeds
{
  int32_t objectives = 0;
  int32_t pressure = 0;
  // The enemy strength met on the area's border, added to the walk's total.
  int32_t strength = 0;
  int32_t garrison = 0;
  int32_t enemyProvinces = 0;
  int32_t enemySubUnits = 0;
  bool ownArea = false;
  // An own area other than the capital's beside an enemy area, with more than 3 enemy provinces on its border.
  bool exposed = false;
  // A hostile holder without a non-aggression pact on a weighed border: only then does the estimate with the
  // pacts weighed differ from the one without.
  bool readsPacts = false;
};

// An enemy border province whose area is valid: the facts every area's estimate reads of it first.
struct SNeedsBorder
{
  const CProvince* province = nullptr;
  const COwnerArea* area = nullptr;
  // Its holder is a potential enemy of the country.
  bool potentialEnemy = false;
};

// Answers by key, looked up only (never walked, so their order reaches nothing), in one sorted block that an
// emptied memo keeps: a walk notes a few hundred, and a node each cost more than the estimates they keep.
template <typename Key, typename Value> class TNeedsAnswers
{
public:
  Value* Find(const Key& key)
  {
    const auto at = LowerBound(key);
    return at != m_Entries.end() && at->first == key ? &at->second : nullptr;
  }
  // The key's value, made from the default when it was not there (then added is true); valid until the next add.
  std::pair<Value*, bool> TryAdd(const Key& key)
  {
    const auto at = LowerBound(key);
    if (at != m_Entries.end() && at->first == key)
      return {&at->second, false};
    return {&m_Entries.insert(at, {key, Value{}})->second, true};
  }
  void Clear() { m_Entries.clear(); }

private:
  typename std::vector<std::pair<Key, Value>>::iterator LowerBound(const Key& key)
  {
    return std::lower_bound(m_Entries.begin(), m_Entries.end(), key,
                            [](const std::pair<Key, Value>& entry, const Key& sought) { return entry.first < sought; });
  }
  std::vector<std::pair<Key, Value>> m_Entries;
};

// A stretch of one of the memo's shared stores.
struct SNeedsSpan
{
  uint32_t first = 0;
  uint32_t count = 0;
};

struct CAIUnit::SNeedsMemo
{
  // The agent's enemy border in its order, without provinces of no valid area or no template; read at the walk's
  // first estimate.
  std::vector<SNeedsBorder> borders;
  bool bordersRead = false;
  // The places in borders of those whose holder is a potential enemy, in their order: an estimate with no
  // objective beside its area weighs no other border, and most of the border is no potential enemy's.
  std::vector<uint32_t> potentialBorders;
  // The plan's objectives whose province exists, in their order: its owner area, and whether it lies in the
  // theatre (the plan's area of operations without a theatre). Read at the walk's first estimate.
  struct SObjective
  {
    const COwnerArea* area = nullptr;
    bool inTheatre = false;
  };
  std::vector<SObjective> objectives;
  bool objectivesRead = false;
  // By controller index, whether a neighbour's controller makes a garrison post worth its forts (the estimate's
  // weighing, not the detailed one): 0 not asked yet, 1 no, 2 yes.
  std::vector<int8_t> postThreats;
  // By area, its estimate with the pacts weighed ([1]) and without ([0]), each once found.
  struct SAreaAnswers
  {
    SAreaNeeds needs[2];
    bool known[2] = {false, false};
  };
  TNeedsAnswers<const COwnerArea*, SAreaAnswers> areas;
  // By country index: 0 not asked yet, 1 no, 2 yes.
  std::vector<int8_t> potentialEnemies;
  // The theatre's provinces (the plan's area of operations without a theatre) with their owner areas, by area
  // and within one area in their order (their place in the list), and each post's value as the estimate weighs
  // it (not the detailed one) once found: the same for an area weighed with pacts and without and for every walk
  // of a pass.
  struct SGarrisonPost
  {
    const COwnerArea* area = nullptr;
    uint32_t order = 0;
    const CProvince* province = nullptr;
    float value = 0.0f;
    bool valued = false;
  };
  std::vector<SGarrisonPost> garrisonPosts;
  bool postsRead = false;
  // By place in borders, each read at the first estimate that needs it: the areas its passable adjacencies lead
  // into (in areaStore), and the count and combat strength of the armies standing there that are not the
  // country's side. Every area's estimate asks them of the same borders.
  struct SBorderFacts
  {
    bool areasRead = false;
    uint32_t firstArea = 0;
    uint32_t areaCount = 0;
    bool armiesRead = false;
    int64_t count = 0;
    int64_t strength = 0;
  };
  std::vector<SBorderFacts> borderFacts;
  std::vector<const COwnerArea*> areaStore;
  // By enemy holder: the owner area each of its armies stands in, with its sub-units (in armyStore), read at the
  // first estimate that needs the holder.
  TNeedsAnswers<const CCountry*, SNeedsSpan> holderArmies;
  std::vector<std::pair<const COwnerArea*, int32_t>> armyStore;
  // What every garrison post's value reads of the agent alone, read at the first post the scope weighs.
  struct SPostContext
  {
    bool read = false;
    const CUnit* unit = nullptr;
    bool pureAI = false;
    // The country weighs its naval bases higher (two tags do): 0 not asked yet (it is asked only of a post with a
    // naval base), 1 no, 2 yes.
    int8_t weighsPorts = 0;
  };
  SPostContext postContext;

  // Everything forgotten, the blocks kept.
  void Clear();
};

// Lends the agent an empty memo of the thread's for the walk, and takes it back emptied. A walk inside another
// (the pass's, or a theatre's within the transport's) reads the outer one's memo: nothing changes between them.
class CAIUnit::CNeedsScope
{
public:
  explicit CNeedsScope(CAIUnit& agent);
  ~CNeedsScope();
  CNeedsScope(const CNeedsScope&) = delete;
  CNeedsScope& operator=(const CNeedsScope&) = delete;

private:
  CAIUnit& m_Agent;
  SNeedsMemo* m_Outer;
  SNeedsMemo* m_Memo;
};

// The memo of the division estimates during one walk over owner areas (a theatre's needs, the transport's
// needs by area): every estimate of the walk reads the same border provinces, protected areas, plan and game, so
// an area's own part, the strategy's view of each border's holder and the garrison posts by area are worked out
// once. A scope on the walk's stack makes it and drops it; outside a scope every estimate reads the game itself.
// Machine-local, never saved.
#pragma once

#include "ai/aiunit.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class COwnerArea;
class CProvince;
class CSupplierArea;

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
};

// An enemy border province whose area is valid: the facts every area's estimate reads of it first.
struct SNeedsBorder
{
  const CProvince* province = nullptr;
  const COwnerArea* area = nullptr;
  // Its holder is a potential enemy of the country.
  bool potentialEnemy = false;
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
  std::map<std::pair<const COwnerArea*, bool>, SAreaNeeds> areas;
  // By country index: 0 not asked yet, 1 no, 2 yes.
  std::vector<int8_t> potentialEnemies;
  // The theatre's provinces (the plan's area of operations without a theatre) by owner area, in their order.
  std::map<const COwnerArea*, std::vector<const CProvince*>> garrisonPosts;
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
  // By enemy holder: the owner area each of its armies stands in, with its sub-units, read at the first estimate
  // that needs the holder.
  std::map<const CCountry*, std::vector<std::pair<const COwnerArea*, int32_t>>> holderArmies;
  // By group of areas: whether its valid areas hold more than one province, asked once a walk.
  std::map<const CSupplierArea*, bool> groupsOfMore;
};

class CAIUnit::CNeedsScope
{
public:
  explicit CNeedsScope(CAIUnit& agent) : m_Agent(agent), m_Outer(agent.m_NeedsMemo) { agent.m_NeedsMemo = &m_Memo; }
  ~CNeedsScope() { m_Agent.m_NeedsMemo = m_Outer; }
  CNeedsScope(const CNeedsScope&) = delete;
  CNeedsScope& operator=(const CNeedsScope&) = delete;

private:
  CAIUnit& m_Agent;
  SNeedsMemo* m_Outer;
  SNeedsMemo m_Memo;
};

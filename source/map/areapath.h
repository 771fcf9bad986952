// The area path search: whether, and by which owner areas, a country gets from one area to another. A best-first
// search over the areas' neighbour records; a cost callback prices each area it considers, a negative price
// closing the area. An area is judged as a whole by its first province.
#pragma once

#include "core/list.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class CFaction;
class COwnerArea;
class CProvince;

// Every area costs 1.
class CAreaCostCallback
{
public:
  virtual ~CAreaCostCallback() = default;
  // A negative cost, or not a number, means the area may not be entered.
  virtual float Cost(const COwnerArea& area) const;
  // Cost, for an area whose first province (null when empty) and whether that is land the search already knows:
  // it keeps them for every area it meets, as the area's own lists lie far apart in memory.
  virtual float CostOfKnown(const COwnerArea& area, const CProvince* first, bool firstIsLand) const;
};

// Open where the asking country may enter the area's first province; an empty area is closed.
class CAccessAreaCostCallback : public CAreaCostCallback
{
public:
  explicit CAccessAreaCostCallback(const CCountryTag& asker) : m_Asker(asker) {}
  float Cost(const COwnerArea& area) const override;
  float CostOfKnown(const COwnerArea& area, const CProvince* first, bool firstIsLand) const override;

protected:
  CCountryTag m_Asker;
};

// As access, and closed besides where the area's owner is another country the asker is at war with, or either
// of the two is the rebels.
class CSafeAreaCostCallback : public CAccessAreaCostCallback
{
public:
  explicit CSafeAreaCostCallback(const CCountryTag& asker) : CAccessAreaCostCallback(asker) {}
  float Cost(const COwnerArea& area) const override;
  float CostOfKnown(const COwnerArea& area, const CProvince* first, bool firstIsLand) const override;
};

// For the AI's plans: 1 where the asker may enter, 0 where it owns the first province but may not enter, 2
// elsewhere; closed only for an empty area or a first province without owner. A search prices most of the map's
// areas, and whether the asker may enter a province depends, but for the straits, on its owner, its controller and
// whether it is land alone: the answer is kept for each while the callback lives, which is one search while
// nothing changes.
class CMilAccessAreaCostCallback : public CAccessAreaCostCallback
{
public:
  explicit CMilAccessAreaCostCallback(const CCountryTag& asker) : CAccessAreaCostCallback(asker) {}
  float Cost(const COwnerArea& area) const override;
  float CostOfKnown(const COwnerArea& area, const CProvince* first, bool firstIsLand) const override;
  // Whether the asker's relations give every answer it has kept (entry and closed straits) again now. While
  // GetAreaSearchSerial stays, the areas and their first provinces' holders are those it priced: a search it
  // priced then takes the same course again.
  bool AnswersHold() const;

private:
  // The pricing itself, which the several-target search calls directly (map/areapath.cpp).
  friend struct SMilAccessPricing;

  // By country index, the overlord's index and the faction.
  using Standings = std::vector<std::pair<int32_t, const CFaction*>>;
  static void ReadStandings(Standings& standings);

  // The search serial, the relation flags' and ties' counts and every country's standing when every answer kept
  // was last found to hold: while they stay, what the answers read is unchanged.
  mutable bool m_HeldKnown = false;
  mutable uint64_t m_SerialAt = 0;
  mutable uint64_t m_FlagsCountAt = 0;
  mutable uint64_t m_TiesCountAt = 0;
  mutable Standings m_Standings;
  // What it asked of the relations, with one province that put each question, in the order asked.
  struct SAsked
  {
    const CProvince* province;
    bool strait;
    bool answer;
  };
  mutable std::vector<SAsked> m_Asked;
  // By owner index, for land provinces their owner controls: 0 not yet asked, 1 closed, 2 open.
  mutable std::vector<uint8_t> m_HeldByOwner;
  // The rest by owner and controller, for sea and for land; looked up only.
  mutable std::array<std::unordered_map<uint64_t, bool>, 2> m_HeldByOther;
};

// True when the target can be reached from the start. The areas after the start up to the target, in travelling
// order, then go to the front of the path; nothing is added when the start is the target or on failure. An
// area counts as visited once pushed, so the first route to reach it fixes its cost; next to the start the
// callback alone decides, further on the target is entered at no cost.
bool FindAreaPath(COwnerArea* start, COwnerArea* target, const CAreaCostCallback& callback, CList<COwnerArea*>& path);

// FindAreaPath's answer for each of the targets, from one search: found[i] and paths[i] (areas after the start up
// to the target, in travelling order) are what FindAreaPath from the start to targets[i] gives. The search's order
// up to the point where a target is first reached does not depend on the target, so one walk serves them all.
void FindAreaPaths(COwnerArea* start, const std::vector<COwnerArea*>& targets, const CAreaCostCallback& callback,
                   std::vector<bool>& found, std::vector<CList<COwnerArea*>>& paths);

// FindAreaPaths' routes in one array, for a caller that searches often: target i's route, in travelling order,
// is areas[first[i]] up to areas[end[i]], empty when it was not found or is the start. Kept from one search to
// the next, the table grows no more once it has held the longest routes.
struct SAreaRoutes
{
  std::vector<bool> found;
  std::vector<uint32_t> first;
  std::vector<uint32_t> end;
  std::vector<COwnerArea*> areas;
};
void FindAreaRoutes(COwnerArea* start, const std::vector<COwnerArea*>& targets, const CAreaCostCallback& callback,
                    SAreaRoutes& routes);

// Every change of an owner area's neighbour records or province list calls this (an area's end too): the searches
// keep the records numbered and packed with each area's first province, and read them again after it.
void NoteAreaGraphChanged();
// Every change of a province's owner, controller or strait land calls this: the costs read them of each area's
// first province, and an owner can change while the areas stay as they are.
void NoteAreaCostsChanged();
// Moves on with each of the two notes above: a caller that keeps a search's routes keeps them while it stays.
uint64_t GetAreaSearchSerial();

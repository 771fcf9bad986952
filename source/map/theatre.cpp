/*
 * Keeps one theatre of a country: its provinces, the fronts cut from its areas' borders, and the
 * areas and naval bases derived from them. Provinces enter through AddProvince or as part of a
 * front, and both ways append to the all-provinces list and, unless the theatre is carried, stamp
 * the theatre's id on the province. RebuildProvinces derives naval bases and areas from that list,
 * and RebuildFront turns the areas' borders into ordered chains. Changes to the lists move version
 * or edit counters, on which the memos behind the ordered copies, the largest area and the
 * headquarters search rely. A new way of changing a list must therefore move its counter too.
 */
#include "map/theatre.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "core/integersqrt.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/adjacencywalk.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/walkmarks.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <algorithm>
#include <map>

namespace
{
// Null without a game state, for ids of zero or less, and for whatever the state itself does not
// find. Callers test the result, so a stale id in a front or a save is passed over.
CProvince* ProvinceOf(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}

// The list must hold no null entries, since each one is asked for its id.
std::vector<int32_t> IdsOf(const CList<CProvince*>& provinces)
{
  std::vector<int32_t> ids;
  ids.reserve(static_cast<size_t>(provinces.GetSize()));
  for (const CProvince* province : provinces)
    ids.push_back(province->GetId());
  return ids;
}

bool IsLand(const CProvince* province) { return province->GetTemplate() != nullptr && province->GetTemplate()->IsLand(); }

// Reads the adjacencies of the first province alone. A null province or one without a template has
// no neighbours.
bool IsNeighbourOf(const CProvince* province, int32_t id, bool passableOnly)
{
  const CProvinceTemplate* shape = province != nullptr ? province->GetTemplate() : nullptr;
  if (shape == nullptr)
    return false;
  for (const CAdjacency& adjacency : shape->GetAdjacencies())
    if (adjacency.neighbour == id && (!passableOnly || adjacency.kind != ADJACENCY_IMPASSABLE))
      return true;
  return false;
}

// Inserts after every entry whose whole naval base level is the same or higher.
void InsertByNavalBase(CList<CProvince*>& list, CProvince* province)
{
  // Levels are compared as whole numbers, so 3.9 ranks with 3. Inserting a 3 into 5, 3, 2 puts it
  // between the old 3 and the 2: the list runs from high to low, and equals stay in the order they
  // came.
  const int32_t level = province->GetNavalBaseLevel().GetTruncated();
  CList<CProvince*>::Node* before = list.GetHead();
  while (before != nullptr && before->value->GetNavalBaseLevel().GetTruncated() >= level)
    before = before->next;
  if (before == nullptr)
    list.Append(province);
  else
    list.InsertBefore(province, before);
}

bool IsCarryingFleet(const CUnit* unit)
{
  const auto* navy = unit->IsNavy() ? dynamic_cast<const CNavy*>(unit) : nullptr;
  return navy != nullptr && navy->IsTransporting();
}

bool IsHostile(const CCountry* country, const CCountryTag& self, const CCountryTag& other)
{
  // This comes first so that rebels are not hostile to their own tag. With a null country only the
  // rebel rule can make two tags hostile.
  if (other.GetIndex() == self.GetIndex())
    return false;
  return IsRebelTag(self) || IsRebelTag(other) || (country != nullptr && country->IsAtWarWith(other));
}

// Whether a unit standing in the province may be of a country hostile to the theatre's, by the province's count
// of its units by country: the units themselves are read only where one may be.
bool MayHoldHostileUnits(const CProvince& province, const CCountry* country, const CCountryTag& self)
{
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (const CProvince::SUnitOwner& owner : province.GetUnitOwners())
  {
    if (owner.country == self.GetIndex())
      continue;
    // A country whose tag names another index (a tag change) is read from its units.
    const CCountry* holder = countries.GetCountry(owner.country);
    // An owner that cannot be judged from the count alone gives true, which merely sends the
    // caller on to the units. True is a maybe, while false lets the caller skip the units
    // altogether.
    if (holder == nullptr || holder->GetCountryTag().GetIndex() != owner.country ||
        IsHostile(country, self, holder->GetCountryTag()))
      return true;
  }
  return false;
}
} // namespace

CTheatre::~CTheatre() = default;

bool CTheatre::IsOwnId(const CProvince* province) const { return province->GetTheatreId() == GetId(); }

// --- Provinces ---

void CTheatre::AddProvince(CProvince* province)
{
  if (province == nullptr)
    return;
  m_Provinces.Append(province);
  m_AllProvinces.Append(province);
  NoteProvincesChanged();
  // A carried theatre lists provinces without marking them, so their ids may go on naming another
  // theatre until SetCarried(false) stamps them all.
  if (!m_Carried)
    province->SetTheatreId(GetId());
}

void CTheatre::AddProvinces(const CList<CProvince*>& provinces)
{
  // A copy: the list may be this theatre's own.
  const CList<CProvince*> added = provinces;
  for (CProvince* province : added)
    AddProvince(province);
}

void CTheatre::AddKeyProvince(CProvince* province)
{
  if (province != nullptr)
    m_KeyProvinces.Append(province);
}

void CTheatre::AddKeyProvinces(const CList<CProvince*>& provinces)
{
  const CList<CProvince*> added = provinces;
  for (CProvince* province : added)
    m_KeyProvinces.Append(province);
}

void CTheatre::RemoveKeyProvince(CProvince* province) { m_KeyProvinces.Remove(province); }

// Clears the province's theatre id whichever theatre it names, unless this theatre is carried. The
// fronts' chains are not touched; ForgetProvince is the one that also takes the province out of
// those.
void CTheatre::RemoveProvince(CProvince* province)
{
  m_Provinces.Remove(province);
  m_AllProvinces.Remove(province);
  NoteProvincesChanged();
  m_KeyProvinces.Remove(province);
  if (!m_Carried)
    province->SetTheatreId(CID());
}

// Drops the province from the fronts and all lists but leaves its theatre id alone, so the id is
// the caller's to settle. The result tells whether the all-provinces list held it.
bool CTheatre::ForgetProvince(CProvince* province)
{
  for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
    std::erase(front->GetProvinces(), province->GetId());
  m_Provinces.Remove(province);
  m_KeyProvinces.Remove(province);
  NoteProvincesChanged();
  return m_AllProvinces.Remove(province);
}

void CTheatre::ForgetAllProvinces()
{
  // Only ids that still name this theatre are cleared: a province that another theatre has claimed
  // in the meantime keeps its new id. This has to happen before the list is emptied, as the list
  // is what leads to the provinces.
  for (CProvince* province : m_AllProvinces)
    if (!m_Carried && IsOwnId(province))
      province->SetTheatreId(CID());
  m_Fronts.clear();
  m_Provinces.RemoveAll();
  m_AllProvinces.RemoveAll();
  NoteProvincesChanged();
}

// Stamps the provinces controlled by the tag, even when the theatre is carried. The key provinces
// are filtered afterwards because the test reads the ids just written: one whose id still names
// another theatre is dropped.
void CTheatre::ClaimProvincesOf(const CCountryTag& tag)
{
  for (CProvince* province : m_AllProvinces)
    if (province->GetController().GetIndex() == tag.GetIndex())
      province->SetTheatreId(GetId());
  for (CList<CProvince*>::Node* node = m_KeyProvinces.GetHead(); node != nullptr;)
  {
    // Taken before the removal, since the node is not to be read once it has left the list.
    CList<CProvince*>::Node* next = node->next;
    if (!IsOwnId(node->value))
      m_KeyProvinces.RemoveAt(node);
    node = next;
  }
}

bool CTheatre::IsAdjacentTo(const CProvince* province) const
{
  bool adjacent = false;
  ForEachPassableNeighbour(province, [this, &adjacent](CProvince* neighbour)
                           { adjacent = adjacent || m_AllProvinces.Contains(neighbour); });
  return adjacent;
}

// --- Areas and front ---

void CTheatre::RebuildProvinces()
{
  m_NavalBases.RemoveAll();
  for (CProvince* province : m_AllProvinces)
    if (province->GetOwnerArea() != nullptr && province->GetOwnerArea()->IsValid() &&
        province->GetNavalBaseLevel().GetTruncated() >= 1)
      InsertByNavalBase(m_NavalBases, province);
  NoteNavalBasesChanged();
  // A generation that cannot match forces RefreshAreas to do its work. Afterwards the number is
  // the current one again, so the edit count is what tells GetLargestArea that the list was
  // rebuilt within the same generation.
  m_AreaGeneration = s_AreaGeneration - 1;
  ++m_AreasEdits;
  RefreshAreas();
}

void CTheatre::RefreshAreas() const
{
  // A locked list is being walked and must not change. The old generation stays in place, so the
  // first call after unlocking catches up.
  if (m_AreaGeneration == s_AreaGeneration || m_Areas.IsLocked())
    return;
  m_AreaGeneration = s_AreaGeneration;
  m_Areas.RemoveAll();
  // The areas in the order of their lowest province id here: an order by object address would differ between
  // machines, and the list's order changes with each front rebuild, which a loaded game did not see.
  std::vector<std::pair<int32_t, COwnerArea*>> seen;
  for (CProvince* province : m_AllProvinces)
  {
    COwnerArea* area = province->GetOwnerArea();
    if (area == nullptr || !area->IsValid())
      continue;
    // Each area keeps the lowest id met so far. If area A shows up with provinces 40 and 7 and
    // area B with 12, the entries become 7 and 12 and A comes first, whatever the order of the
    // province list.
    const auto listed = std::find_if(seen.begin(), seen.end(), [area](const auto& entry) { return entry.second == area; });
    if (listed == seen.end())
      seen.emplace_back(province->GetId(), area);
    else
      listed->first = std::min(listed->first, province->GetId());
  }
  std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [lowest, area] : seen)
    m_Areas.Append(area);
}

void CTheatre::AddArea(COwnerArea* area)
{
  if (area != nullptr && !m_Areas.Contains(area))
  {
    m_Areas.Append(area);
    ++m_AreasEdits;
  }
}

// Works from the current areas, so after a change of provinces RebuildProvinces belongs before it.
// The theatre is hot when at least one section that kept provinces says it is a front.
void CTheatre::RebuildFront()
{
  m_Hot = false;
  m_Fronts.clear();
  std::vector<std::unique_ptr<CAreaBorder>> sections;
  // A copy: a destroyed area would leave the list while it is walked.
  const CList<COwnerArea*> areas = GetAreas();
  for (const COwnerArea* area : areas)
  {
    if (area == nullptr || area->GetProvinceCount() == 0)
      continue;
    area->BuildFronts(sections, m_Country);
    for (std::unique_ptr<CAreaBorder>& section : sections)
    {
      // The theatre's own provinces move from its all-provinces list into the section; others leave it.
      std::erase_if(section->GetProvinces(),
                    [this](int32_t id)
                    {
                      CProvince* province = ProvinceOf(id);
                      if (province == nullptr || !IsOwnId(province))
                        return true;
                      // AddFront appends the province again below; without this removal it would
                      // be listed twice. It also means that front provinces end up at the back of
                      // the list, in chain order.
                      m_AllProvinces.Remove(province);
                      NoteProvincesChanged();
                      return false;
                    });
      if (section->GetProvinces().empty())
        continue;
      // Read before the move, which leaves the section pointer null.
      const bool front = section->IsFront();
      AddFront(std::move(section), true);
      m_Hot = m_Hot || front;
    }
  }
}

// Takes ownership of the front and enters its provinces in the theatre. With reorder the ids are
// arranged so that neighbours follow one another and the chain's two ends are the ends of the
// front, which SharesFrontWith relies on. Without it the order given is kept, as when a saved
// front is read or another theatre's is taken over.
void CTheatre::AddFront(std::unique_ptr<CAreaBorder> front, bool reorder)
{
  if (front == nullptr)
    return;
  std::vector<int32_t>& chain = front->GetProvinces();
  if (reorder && !chain.empty())
  {
    // Fronts are rebuilt with the territory: the copy keeps its block on the thread.
    thread_local std::vector<int32_t> t_Pool;
    const std::vector<int32_t>& pool = t_Pool;
    t_Pool = chain;
    chain.clear();
    auto inPool = [&pool](int32_t id) { return std::find(pool.begin(), pool.end(), id) != pool.end(); };
    auto chained = [&chain](int32_t id) { return std::find(chain.begin(), chain.end(), id) != chain.end(); };
    // One round handles one connected piece. For provinces A, B, C in a row, A has a single
    // neighbour in the pool, so the walk starts there and gives A, B, C. In a closed ring each has
    // two, so the first with the fewest is the start. Several pieces are placed one after another.
    while (chain.size() < pool.size())
    {
      // The start: the province with the fewest neighbours of its own area in the pool, one with fewer than
      // two at once.
      int32_t start = 0;
      int32_t fewest = 100;
      for (const int32_t id : pool)
      {
        if (chained(id))
          continue;
        const CProvince* province = ProvinceOf(id);
        int32_t count = 0;
        ForEachPassableNeighbour(province,
                                 [&](const CProvince* neighbour)
                                 {
                                   if (neighbour->GetOwnerArea() == province->GetOwnerArea() &&
                                       inPool(neighbour->GetId()))
                                     ++count;
                                 });
        if (count < 2)
        {
          start = id;
          break;
        }
        if (count < fewest)
        {
          fewest = count;
          start = id;
        }
      }
      // Nothing is left to start from. This also ends the loop when the pool holds an id twice:
      // the chain takes it once and so never reaches the pool's size.
      if (start == 0)
        break;
      // Depth-first from the start through the pool's provinces of the same area.
      WalkAdjacenciesDepthFirst(
          ProvinceOf(start),
          [&](const CProvince* from, const CAdjacency& adjacency, const CProvince* neighbour)
          {
            return adjacency.kind != ADJACENCY_IMPASSABLE && neighbour->GetOwnerArea() == from->GetOwnerArea() &&
                   !chained(neighbour->GetId()) && inPool(neighbour->GetId());
          },
          [&chain](const CProvince* province) { chain.push_back(province->GetId()); });
    }
  }
  for (const int32_t id : chain)
    if (CProvince* province = ProvinceOf(id))
    {
      if (!m_Carried)
        province->SetTheatreId(GetId());
      m_AllProvinces.Append(province);
    }
  NoteProvincesChanged();
  m_Fronts.push_back(std::move(front));
}

// Hands ownership to the caller, or gives null when the front is not held here. The provinces lose
// their theatre id unless the theatre is carried.
std::unique_ptr<CAreaBorder> CTheatre::RemoveFront(CAreaBorder* front)
{
  const auto found = std::find_if(m_Fronts.begin(), m_Fronts.end(),
                                  [front](const std::unique_ptr<CAreaBorder>& held) { return held.get() == front; });
  if (found == m_Fronts.end())
    return nullptr;
  std::unique_ptr<CAreaBorder> removed = std::move(*found);
  m_Fronts.erase(found);
  for (const int32_t id : removed->GetProvinces())
    if (CProvince* province = ProvinceOf(id); province != nullptr && !m_Carried)
      province->SetTheatreId(CID());
  return removed;
}

// Adds to what the list already holds and skips tags already in it, so one list can gather the
// enemies of several theatres. A theatre without a country adds nothing.
void CTheatre::GetFrontEnemies(CList<CCountryTag>& out) const
{
  const CCountry* country = m_Country.IsNull() ? nullptr : m_Country.GetCountry();
  for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
  {
    const CCountryTag& enemy = front->GetLocalEnemy();
    if (country == nullptr || !country->GetAIStrategy().IsPotentialEnemy(enemy))
      continue;
    bool listed = false;
    for (const CCountryTag& tag : out)
      listed = listed || tag.GetIndex() == enemy.GetIndex();
    if (!listed)
      out.Append(enemy);
  }
}

bool CTheatre::SharesFrontWith(const CTheatre& other, bool potentialEnemiesOnly) const
{
  const CCountry* country = m_Country.IsNull() ? nullptr : m_Country.GetCountry();
  auto counts = [country, potentialEnemiesOnly](const CAreaBorder& front)
  {
    // An empty front has no ends, and reading its first or last id below would be undefined.
    if (front.GetProvinces().empty())
      return false;
    return !potentialEnemiesOnly ||
           (country != nullptr && country->GetAIStrategy().IsPotentialEnemy(front.GetLocalEnemy()));
  };
  for (const std::unique_ptr<CAreaBorder>& mine : m_Fronts)
  {
    if (!counts(*mine))
      continue;
    for (const std::unique_ptr<CAreaBorder>& theirs : other.m_Fronts)
    {
      if (!counts(*theirs))
        continue;
      // Only the ends of two chains are compared, so fronts that touch somewhere in their middle
      // do not count. A chain of one province has the same id at both ends, which merely repeats
      // the test.
      for (const int32_t end : {mine->GetProvinces().front(), mine->GetProvinces().back()})
        for (const int32_t otherEnd : {theirs->GetProvinces().front(), theirs->GetProvinces().back()})
          if (IsNeighbourOf(ProvinceOf(end), otherEnd, true))
            return true;
    }
  }
  return false;
}

COwnerArea* CTheatre::GetLargestArea() const
{
  const CList<COwnerArea*>& areas = GetAreas();
  // A locked list is not refreshed and may hold removed entries: asked afresh.
  const bool keep = !areas.IsLocked();
  if (keep && m_LargestArea != nullptr && m_LargestAreaGeneration == s_AreaGeneration &&
      m_LargestAreaEdits == m_AreasEdits)
    return m_LargestArea;
  // An empty list gives the null area object rather than a null pointer. The count starts at -1 so
  // that even an area without provinces is preferred to it, and among equals the first in the list
  // stays.
  COwnerArea* largest = CNullOwnerArea::GetInstance();
  int32_t most = -1;
  for (COwnerArea* area : areas)
    if (area->GetProvinceCount() > most)
    {
      most = area->GetProvinceCount();
      largest = area;
    }
  if (keep)
  {
    m_LargestArea = largest;
    m_LargestAreaGeneration = s_AreaGeneration;
    m_LargestAreaEdits = m_AreasEdits;
  }
  return largest;
}

bool CTheatre::BordersArea(const COwnerArea* area) const
{
  for (const COwnerArea* own : GetAreas())
    for (const COwnerArea::SNeighbour* neighbour : own->GetNeighbours())
      if (neighbour->area == area)
        return true;
  return false;
}

// Holds a vote among theatres over the area's land borders. A land neighbour controlled by this
// country votes for the theatre it belongs to, once for every border province it touches, and an
// allied objective on or beside the border votes for this theatre. The winning count goes out
// through votes, and 0 means that nobody voted.
bool CTheatre::ClaimsArea(const COwnerArea* area, int32_t& votes) const
{
  const CCountry* country = m_Country.IsNull() ? nullptr : m_Country.GetCountry();
  // The AI's allied objectives stand for its province list.
  const CList<int32_t>* objectives =
      country != nullptr && country->HasAI() ? &country->GetAI()->GetAlliedObjectives() : nullptr;
  const auto own = static_cast<int32_t>(GetId().GetNumber());
  std::map<int32_t, int32_t> tally;
  for (const std::unique_ptr<CAreaBorder>& border : area->GetLandBorders())
    for (const int32_t id : border->GetProvinces())
    {
      if (objectives != nullptr && objectives->Contains(id))
        ++tally[own];
      ForEachPassableNeighbour(ProvinceOf(id),
                               [&](const CProvince* neighbour)
                               {
                                 if (!IsLand(neighbour))
                                   return;
                                 if (neighbour->GetController().GetIndex() == m_Country.GetIndex())
                                   ++tally[static_cast<int32_t>(neighbour->GetTheatreId().GetNumber())];
                                 if (objectives != nullptr && objectives->Contains(neighbour->GetId()))
                                   ++tally[own];
                               });
    }
  int32_t winner = 0;
  votes = 0;
  // The map runs in order of theatre number and only a higher count takes the lead, so a tie goes
  // to the lowest number: with 3 votes each for theatres 2 and 5, theatre 2 wins.
  for (const auto& [number, count] : tally)
    if (count > votes)
    {
      votes = count;
      winner = number;
    }
  return winner == own;
}

void CTheatre::CollectClaimedAreas(const CList<COwnerArea*>& areas, CList<COwnerArea*>& out) const
{
  const int32_t total = COwnerArea::GetTotalProvinceCount(areas);
  bool appended = true;
  while (appended && out.GetSize() < total)
  {
    appended = false;
    for (COwnerArea* area : areas)
    {
      if (area->GetOwnerTag().GetIndex() == m_Country.GetIndex() || out.Contains(area))
        continue;
      int32_t votes = 0;
      const bool claimed = ClaimsArea(area, votes);
      // An area without votes joins once something has been claimed. Since that may happen late in
      // a pass, passes repeat until one adds nothing: for A without votes and B claimed, the first
      // pass takes B and the second takes A.
      if (claimed || (votes == 0 && !out.IsEmpty()))
      {
        out.Append(area);
        appended = true;
      }
    }
  }
}

// Areas of the theatre's own country are always covered. For others the whole allied area is
// worked through, because whether an area without votes is covered depends on the others claimed
// beside it.
bool CTheatre::CoversArea(const COwnerArea* area) const
{
  if (area->GetOwnerTag().GetIndex() == m_Country.GetIndex())
    return true;
  const CAlliedArea* allied = area->GetAlliedArea();
  if (allied == nullptr)
    return false;
  CList<COwnerArea*> claimed;
  CollectClaimedAreas(allied->GetAreas(), claimed);
  return claimed.Contains(const_cast<COwnerArea*>(area));
}

// The other must be a different theatre, since this one's lists are emptied before the other's are
// read. The all-provinces list is not copied but grows again from the fronts and then the
// provinces, which also stamps this theatre's id on them unless it is carried. The other loses its
// fronts here and keeps its remaining lists.
void CTheatre::TakeOver(CTheatre& other)
{
  m_Hot = other.m_Hot;
  m_Fronts.clear();
  m_KeyProvinces.RemoveAll();
  m_Provinces.RemoveAll();
  m_AllProvinces.RemoveAll();
  NoteProvincesChanged();
  std::vector<std::unique_ptr<CAreaBorder>> fronts = std::move(other.m_Fronts);
  other.m_Fronts.clear();
  for (std::unique_ptr<CAreaBorder>& front : fronts)
    AddFront(std::move(front), false);
  AddProvinces(other.m_Provinces);
  AddKeyProvinces(other.m_KeyProvinces);
  m_Areas.RemoveAll();
  for (COwnerArea* area : other.m_Areas)
    if (area != nullptr)
      m_Areas.Append(area);
  // The areas count as being as fresh as they were in the other theatre, so they are not derived
  // again before the generation moves on.
  m_AreaGeneration = other.m_AreaGeneration;
  ++m_AreasEdits;
  m_NavalBases = other.m_NavalBases;
  NoteNavalBasesChanged();
  m_Priority = other.m_Priority;
  m_Weight = other.m_Weight;
}

// As TakeOver, but the other theatre is left empty, with its counters moved so that its memos do
// not outlive the lists they were made from.
void CTheatre::TakeContentsOf(CTheatre& other)
{
  TakeOver(other);
  // Lists alone: the provinces now carry this theatre's id.
  other.m_Fronts.clear();
  other.m_Provinces.RemoveAll();
  other.m_KeyProvinces.RemoveAll();
  other.m_AllProvinces.RemoveAll();
  other.NoteProvincesChanged();
  other.m_Areas.RemoveAll();
  ++other.m_AreasEdits;
  other.m_NavalBases.RemoveAll();
  other.NoteNavalBasesChanged();
  other.m_Hot = false;
  other.m_Priority = CFixedPoint();
  other.m_Weight = CFixedPoint();
}

void CTheatre::SetCarried(bool carried)
{
  m_Carried = carried;
  if (!carried)
    for (CProvince* province : m_AllProvinces)
      province->SetTheatreId(GetId());
}

// --- Distances and headquarters ---

int32_t CTheatre::GetDistanceTo(const CTheatre& other) const
{
  int64_t nearest = 100000000;
  const CMap* map = GetMap();
  if (map != nullptr && !m_AllProvinces.IsEmpty() && !other.m_AllProvinces.IsEmpty())
  {
    nearest = INT64_MAX;
    for (const CProvince* mine : m_AllProvinces)
      for (const CProvince* theirs : other.m_AllProvinces)
        nearest = std::min<int64_t>(nearest, map->GetProvinceDistanceSquared(mine->GetId(), theirs->GetId()));
  }
  // Newton's integer root from half the value, as every machine computes it.
  return static_cast<int32_t>(IntegerSqrt(nearest));
}

int32_t CTheatre::GetFrontDistance(const CProvince* province) const
{
  // Stays at 1000000 when no front has a province that can be found.
  int32_t nearest = 1000000;
  for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
    for (const int32_t id : front->GetProvinces())
      if (const CProvince* own = ProvinceOf(id))
        nearest = std::min(nearest, own->GetDistanceTo(province));
  return nearest;
}

// Copies the linked list into a vector when its version has moved. The reference shows the list as
// of this call; a later call after a change refills the same vector, so it should not be held
// across changes. GetAllProvincesInOrder works the same way.
const std::vector<CProvince*>& CTheatre::GetNavalBasesInOrder() const
{
  if (m_NavalBasesInOrderVersion != m_NavalBasesVersion)
  {
    m_NavalBasesInOrder.clear();
    for (CProvince* province : m_NavalBases)
      m_NavalBasesInOrder.push_back(province);
    m_NavalBasesInOrderVersion = m_NavalBasesVersion;
  }
  return m_NavalBasesInOrder;
}

const std::vector<CProvince*>& CTheatre::GetAllProvincesInOrder() const
{
  if (m_ProvincesInOrderVersion != m_ProvincesVersion)
  {
    m_ProvincesInOrder.clear();
    for (CProvince* province : m_AllProvinces)
      m_ProvincesInOrder.push_back(province);
    m_ProvincesInOrderVersion = m_ProvincesVersion;
  }
  return m_ProvincesInOrder;
}

// Picks the province with the lowest score, best when its average distance to the front provinces
// is 150. Lying beside or on a front or on a land border makes the score worse, and being the
// controller's capital makes it better. Cheap tests come first, and the neighbours and units are
// read only for a candidate that could still win. Null when no province qualifies.
CProvince* CTheatre::FindHQProvince() const
{
  const CCountry* country = m_Country.IsNull() ? nullptr : m_Country.GetCountry();
  // The fronts' provinces are also marked by id: whether a candidate lies on a front or beside one is then read
  // from its own adjacencies, not from every front province's.
  thread_local std::vector<const CProvince*> fronts;
  thread_local CWalkMarks onFront;
  fronts.clear();
  onFront.Clear();
  for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
    for (const int32_t id : front->GetProvinces())
      if (const CProvince* province = ProvinceOf(id))
      {
        fronts.push_back(province);
        onFront.Insert(static_cast<uint32_t>(id));
      }
  // The passes ask again and again with the same fronts: each candidate's sum is worked out once for them.
  SHQDistanceSums& kept = m_HQDistanceSums;
  const std::vector<CProvince*>& candidates = GetAllProvincesInOrder();
  // The sums are stored by position in the candidate list, so they hold only while that list's
  // version and the front ids, in their order, are unchanged. A value of -1 marks a sum not yet
  // worked out.
  bool same = kept.provincesVersion == m_ProvincesVersion && kept.fronts.size() == fronts.size();
  for (size_t at = 0; same && at < fronts.size(); ++at)
    same = kept.fronts[at] == fronts[at]->GetId();
  if (!same)
  {
    kept.fronts.clear();
    for (const CProvince* front : fronts)
      kept.fronts.push_back(front->GetId());
    kept.provincesVersion = m_ProvincesVersion;
    kept.sums.assign(candidates.size(), -1);
  }
  int64_t best = 10000000;
  CProvince* result = nullptr;
  // Each candidate lies apart: its infrastructure, template and controller (its first six lines) and its theatre
  // id are asked for eight on.
  const std::ptrdiff_t theatreIdAt = candidates.empty() ? 0 : PlaceIn(candidates[0], &candidates[0]->GetTheatreId());
  for (size_t place = 0; place < candidates.size(); ++place)
  {
    if (place + 8 < candidates.size())
    {
      const char* ahead = reinterpret_cast<const char*>(candidates[place + 8]);
      PrefetchLinesForRead(ahead, ahead + 6 * 64 - 1);
      PrefetchForRead(ahead + theatreIdAt);
    }
    CProvince* candidate = candidates[place];
    int64_t& keptSum = kept.sums[place];
    if (candidate->GetInfrastructure() < CFixedPoint::FromRaw(200) || !IsOwnId(candidate))
      continue;
    const CProvinceTemplate* shape = candidate->GetTemplate();
    if (keptSum < 0)
    {
      int64_t sum = 0;
      for (const CProvince* front : fronts)
        sum += candidate->GetDistanceTo(front);
      keptSum = sum;
    }
    const int64_t sum = keptSum;
    bool near = false;
    if (shape != nullptr)
      for (const CAdjacency& adjacency : shape->GetAdjacencies())
        near = near || (adjacency.neighbour > 0 && onFront.Contains(static_cast<uint32_t>(adjacency.neighbour)));
    const bool inFront = candidate->GetId() > 0 && onFront.Contains(static_cast<uint32_t>(candidate->GetId()));
    // Without fronts the average is 0, so every candidate starts from 150 and the factors below
    // decide between them.
    const int64_t average = fronts.empty() ? 0 : sum / static_cast<int64_t>(fronts.size());
    int64_t score = average > 150 ? average - 150 : 150 - average;
    if (near)
      score *= 4;
    const CCountry* holder = candidate->GetController().IsNull() ? nullptr : candidate->GetController().GetCountry();
    const bool capital = holder != nullptr && holder->GetCapitalId() == candidate->GetId();
    // An average of 210 gives 60, and lying beside a front makes it 240. A land border doubles
    // that to 480, a capital brings it down to 160, and a place on the front itself raises it to
    // 16000. The division drops fractions, so the order of the steps matters.
    const auto finish = [capital, inFront](int64_t partial, bool onLandBorder)
    {
      if (onLandBorder)
        partial *= 2;
      if (capital)
        partial /= 3;
      return inFront ? partial * 100 : partial;
    };
    // The first candidate is taken whatever its score; a later one only with a better score. A land border only
    // raises the score, so that a later candidate too poor without one is passed by before its neighbours, each
    // on lines of its own, are read.
    if (result != nullptr && finish(score, false) >= best)
      continue;
    bool onLandBorder = false;
    const int32_t controller = candidate->GetController().GetIndex();
    for (int32_t k = 0; shape != nullptr && !onLandBorder && k < shape->GetAdjacencyCount(); ++k)
      if (const CProvince* neighbour = ProvinceOf(shape->GetAdjacency(k).neighbour))
        onLandBorder = IsLand(neighbour) && neighbour->GetController().GetIndex() != controller;
    score = finish(score, onLandBorder);
    // Whether it may be taken at all reads the units about it: asked only of one that would be.
    if (result != nullptr && score >= best)
      continue;
    // No hostile army, nor a fleet carrying troops, next to it.
    bool threatened = false;
    for (int32_t k = 0; shape != nullptr && !threatened && k < shape->GetAdjacencyCount(); ++k)
      if (const CProvince* neighbour = ProvinceOf(shape->GetAdjacency(k).neighbour);
          neighbour != nullptr && MayHoldHostileUnits(*neighbour, country, m_Country))
        for (const CUnit* unit : neighbour->GetUnits())
          if (unit != nullptr && IsHostile(country, m_Country, unit->GetOwner()) &&
              (unit->IsArmy() || IsCarryingFleet(unit)))
          {
            threatened = true;
            break;
          }
    if (threatened || candidate->HasCombat(1))
      continue;
    if (result == nullptr)
    {
      result = candidate;
      // A first candidate scoring above the starting limit leaves the limit as it is, so a later
      // one replaces it only by coming in below the limit.
      if (score < best)
        best = score;
    }
    else
    {
      best = score;
      result = candidate;
    }
  }
  return result;
}

// Two theatres are linked when they share an area, or when the other theatre's unit can move to
// where this one's unit stands. The second test runs one way only, and fails when either unit is
// missing.
bool CTheatre::IsLinkedTo(const CTheatre& other) const
{
  for (const COwnerArea* area : GetAreas())
    if (other.GetAreas().Contains(const_cast<COwnerArea*>(area)))
      return true;
  const CUnit* mine = GetUnit();
  const CUnit* theirs = other.GetUnit();
  return mine != nullptr && theirs != nullptr && mine->GetLocation() != nullptr &&
         theirs->CanMoveTo(mine->GetLocation(), false, false);
}

CUnit* CTheatre::GetUnit() const
{
  return m_UnitLookup.Find(m_Unit);
}

// Any rebuilding comes first because it settles which theatres and provinces there are. Without it
// the existing theatres just claim their provinces again and derive their areas and naval bases;
// fronts are not rebuilt in this loop.
void CTheatre::SetUpAllTheatres(bool rebuild)
{
  const CCountryDataBase* countries = CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < countries->GetCountryCount(); ++index)
  {
    CCountry* country = countries->GetCountry(index);
    if (country == nullptr)
      continue;
    CAIStrategy& strategy = country->GetAIStrategy();
    if (rebuild)
    {
      strategy.RebuildTheatres(true);
      strategy.UpdateTheatres(true);
    }
    for (CTheatre* theatre : strategy.GetTheatres())
    {
      theatre->ClaimProvincesOf(theatre->GetCountry());
      theatre->RebuildProvinces();
    }
  }
}

// --- Saving ---

void CTheatre::WriteMembers(ScriptWriter& writer) const
{
  CReferenceObject::WriteMembers(writer);
  for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
    writer.WriteMember(KEYWORD_FRONT, *front);
  WriteIntegerList(writer, KEYWORD_PROVINCES, IdsOf(m_Provinces));
  if (!m_KeyProvinces.IsEmpty())
    WriteIntegerList(writer, KEYWORD_KEY, IdsOf(m_KeyProvinces));
  writer.WriteMember(KEYWORD_UNIT, m_Unit);
  writer.WriteMember(KEYWORD_COUNTRY, CString(m_Country.GetTag()));
  writer.WriteMember(KEYWORD_HOT, m_Hot);
}

void CTheatre::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_KEY:
    m_KeyProvinces.RemoveAll();
    for (const int32_t id : ReadSavedProvinceIds(reader))
      AddKeyProvince(ProvinceOf(id));
    return;
  case KEYWORD_PROVINCES:
  {
    const std::vector<int32_t> ids = ReadSavedProvinceIds(reader);
    // Only the provinces of the earlier list are taken out, so those entered by fronts already
    // read stay in the all-provinces list. AddProvince ignores ids that match no province and
    // stamps the others with the id the theatre has at that moment.
    for (CProvince* province : m_Provinces)
      m_AllProvinces.Remove(province);
    NoteProvincesChanged();
    m_Provinces.RemoveAll();
    for (const int32_t id : ids)
      AddProvince(ProvinceOf(id));
    return;
  }
  case KEYWORD_COUNTRY:
  {
    CString letters;
    if (reader.ReadString(letters))
      m_Country = CCountryTag::Find(letters.GetCharPtr());
    return;
  }
  case KEYWORD_UNIT: reader.ReadId(m_Unit); return;
  case KEYWORD_FRONT:
  {
    auto front = std::make_unique<CAreaBorder>();
    reader.ReadObject(*front);
    // The saved order is already that of the chain, so the front is added without being arranged
    // again.
    AddFront(std::move(front), false);
    return;
  }
  case KEYWORD_HOT: reader.ReadBool(m_Hot); return;
  default: CReferenceObject::ReadMember(reader, key); return;
  }
}

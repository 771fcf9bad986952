#include "map/areas.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "map/adjacencyrecord.h"
#include "map/adjacencywalk.h"
#include "map/alliedarea.h"
#include "map/areapath.h"
#include "map/arearebuild.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/theatre.h"
#include "province/province.h"
#include "province/supplyvalues.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <unordered_set>
#include <vector>

namespace
{
// Counts the changes made to the areas by anything but the rebuild of every area, which can then tell whether the
// areas are still those it made.
uint64_t g_AreaEdits = 0;
// A province's own update changes only the areas of the countries it names, which the next rebuild then makes
// afresh; inside it, changes are not counted.
int32_t g_ProvinceUpdates = 0;
std::vector<int32_t> g_LooseCountries;
SAreaRebuild g_LastRebuild;
void NoteAreasEdited()
{
  if (g_ProvinceUpdates == 0)
    ++g_AreaEdits;
}

// Owner areas change within the scope: the theatres work out their areas again when next asked, not from a state
// half way through the change.
struct SAreasChanged
{
  SAreasChanged()
  {
    NoteAreasEdited();
    CTheatre::NoteAreasChanged();
    NoteAreaGraphChanged();
  }
  ~SAreasChanged()
  {
    CTheatre::NoteAreasChanged();
    NoteAreaGraphChanged();
  }
  SAreasChanged(const SAreasChanged&) = delete;
  SAreasChanged& operator=(const SAreasChanged&) = delete;
};
constexpr int32_t FAR_AWAY = 1000000;

CProvince* ProvinceOf(int32_t id) { return CCurrentGameState::GetInstance()->GetProvince(id); }

bool IsLand(const CProvince* province)
{
  return province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

bool IsFree(const CProvince* province) { return !province->GetOwnerArea()->IsValid(); }

// The neighbours of the province in adjacency order, every kind included.
template <typename Visit> void ForEachNeighbour(const CProvince* province, Visit&& visit)
{
  const CProvinceTemplate* provinceTemplate = province->GetTemplate();
  if (provinceTemplate == nullptr)
    return;
  for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
    if (CProvince* neighbour = ProvinceOf(adjacency.neighbour))
      visit(neighbour);
}

// WalkAdjacenciesDepthFirst with joins asked of the neighbour alone.
template <typename Joins, typename Take> void WalkDepthFirst(CProvince* seed, Joins&& joins, Take&& take)
{
  WalkAdjacenciesDepthFirst(
      seed, [&joins](const CProvince*, const CAdjacency&, const CProvince* neighbour) { return joins(neighbour); }, take);
}

// Every country of the table, in table order.
template <typename Visit> void ForEachCountry(Visit&& visit)
{
  const CCountryDataBase* countries = CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < countries->GetCountryCount(); ++index)
    visit(*countries->GetCountry(index));
}

// Inserts after every entry whose value is the same or higher.
template <typename Value> void InsertByValue(CList<CProvince*>& list, CProvince* province, Value&& valueOf)
{
  const auto value = valueOf(province);
  CList<CProvince*>::Node* before = list.GetHead();
  while (before != nullptr && valueOf(before->value) >= value)
    before = before->next;
  if (before == nullptr)
    list.Append(province);
  else
    list.InsertBefore(province, before);
}
// The sea zone a coastal province's naval base opens onto; none for a province without one.
const CProvince* SeaZoneOf(const CProvince* province)
{
  const CProvinceTemplate* shape = province->GetTemplate();
  return shape != nullptr && shape->GetLinkedProvinceId() != 0 ? ProvinceOf(shape->GetLinkedProvinceId()) : nullptr;
}

bool IsCoastal(const CProvince* province) { return SeaZoneOf(province) != nullptr; }

// Both sea zones lie in no region, or they share one.
bool ShareSeaRegion(const CProvince* a, const CProvince* b)
{
  const std::vector<CRegion*>& first = a->GetRegions();
  const std::vector<CRegion*>& second = b->GetRegions();
  if (first.empty() && second.empty())
    return true;
  for (const CRegion* region : first)
    if (std::find(second.begin(), second.end(), region) != second.end())
      return true;
  return false;
}

// A coast group from the province, depth-first through the area's coastal provinces whose sea zones share a
// sea region with the one they are reached from; held tells a province some coast group already has.
template <typename Held, typename Take>
void FillCoast(const COwnerArea* area, CProvince* start, Held&& held, Take&& take)
{
  WalkAdjacenciesDepthFirst(
      start,
      [area, &held](const CProvince* from, const CAdjacency&, const CProvince* neighbour)
      {
        if (neighbour->GetOwnerArea() != area || held(neighbour))
          return false;
        const CProvince* sea = SeaZoneOf(neighbour);
        return sea != nullptr && ShareSeaRegion(SeaZoneOf(from), sea);
      },
      take);
}

// Mark records that a coast group took the province.
template <typename Held, typename Mark>
std::unique_ptr<CAreaBorder> MakeCoast(std::unique_ptr<CAreaBorder> coast, const COwnerArea* area, CProvince* start,
                                       Held&& held, Mark&& mark)
{
  coast->SetSea(true);
  // Gathered on the thread's list first, so that the group takes one block of its own size rather than one for
  // each doubling: a rebuild of every area makes thousands of groups.
  thread_local std::vector<int32_t> t_Provinces;
  std::vector<int32_t>& provinces = t_Provinces;
  provinces.clear();
  FillCoast(area, start, held,
            [&provinces, &mark](const CProvince* province)
            {
              mark(province);
              provinces.push_back(province->GetId());
            });
  coast->GetProvinces().assign(provinces.begin(), provinces.end());
  return coast;
}

// The group of the list that holds the province.
CAreaBorder* FindBorder(const std::vector<std::unique_ptr<CAreaBorder>>& borders, const CProvince* province)
{
  if (province == nullptr)
    return nullptr;
  for (const std::unique_ptr<CAreaBorder>& border : borders)
    if (std::find(border->GetProvinces().begin(), border->GetProvinces().end(), province->GetId()) !=
        border->GetProvinces().end())
      return border.get();
  return nullptr;
}
} // namespace

CNullOwnerArea* CNullOwnerArea::GetInstance()
{
  // Provinces point to it until the program ends, so it is never destroyed.
  static CNullOwnerArea* const instance = new CNullOwnerArea;
  return instance;
}

COwnerArea::~COwnerArea()
{
  const SAreasChanged changed;
  // Another area made where this one was would otherwise pass for it in the convoys' ports.
  CConvoyLists::NoteChange();
  if (!m_Forgotten)
  {
    COwnerAreaSet self;
    self.Assign({this});
    ForEachCountry(
        [this, &self](CCountry& country)
        {
          country.RemoveOwnerArea(this);
          for (CTheatre* theatre : country.GetAIStrategy().GetTheatres())
            theatre->GetAreas().Remove(this);
          if (country.HasAI())
            country.GetAI()->OnAreasRemoved(self);
        });
  }
  CAlliedArea::Forget(m_AlliedArea, this);
  CSupplierArea::Forget(m_SupplierArea, this);
  m_OutgoingConvoys.clear();
  m_IncomingConvoys.clear();
  m_Provinces.RemoveAll();
  NoteOwnerTagsChanged();
  ClearNeighbours();
  m_Ports.RemoveAll();
  m_AirBases.RemoveAll();
}

// --- Provinces ---

void COwnerArea::AddProvince(CProvince* province)
{
  const SAreasChanged changed;
  if (!m_Provinces.Contains(province))
    m_Provinces.Append(province);
  NoteOwnerTagsChanged();
  RebuildPortLists();
  UpdatePortFlags();
}

bool COwnerArea::RemoveProvince(CProvince* province)
{
  const SAreasChanged changed;
  const bool removed = m_Provinces.Remove(province);
  NoteOwnerTagsChanged();
  RebuildPortLists();
  UpdatePortFlags();
  return removed;
}

void COwnerArea::DetachProvinces()
{
  const SAreasChanged changed;
  for (CProvince* province : m_Provinces)
    province->SetOwnerArea(CNullOwnerArea::GetInstance());
  m_Provinces.RemoveAll();
  NoteOwnerTagsChanged();
  ClearNeighbours();
}

void COwnerArea::ClearNeighbours()
{
  NoteAreaGraphChanged();
  for (SNeighbour* neighbour : m_Neighbours)
    delete neighbour;
  m_Neighbours.RemoveAll();
}

// --- Whole map ---

namespace
{
// The borders and neighbour records of the areas a clear of every area lets go, for the whole rebuild that follows:
// a load clears and rebuilds some ten thousand areas, and each border given back and made again was two blocks of
// the heap freed and two taken, each neighbour record one. Whatever the rebuild leaves goes at its end.
#if defined(KESTREL_LIST_NODES_ON_HEAP)
// Under the address sanitizer, as the list nodes: a use of a cleared area's border or record is still caught.
constexpr bool KEEP_SPARES = false;
#else
constexpr bool KEEP_SPARES = true;
#endif
std::vector<std::unique_ptr<CAreaBorder>> g_SpareBorders;
// The spares are taken in the order they were given back, as their areas were made.
size_t g_SpareBordersTaken = 0;
// The same for the neighbour records, one block each.
std::vector<std::unique_ptr<COwnerArea::SNeighbour>> g_SpareNeighbours;
size_t g_SpareNeighboursTaken = 0;

void ForgetSpares()
{
  g_SpareBorders.clear();
  g_SpareBordersTaken = 0;
  g_SpareNeighbours.clear();
  g_SpareNeighboursTaken = 0;
}

// Takes the records off the list.
void KeepNeighbours(CList<COwnerArea::SNeighbour*>& neighbours)
{
  if (!KEEP_SPARES)
    return;
  for (COwnerArea::SNeighbour* neighbour : neighbours)
    g_SpareNeighbours.emplace_back(neighbour);
  neighbours.RemoveAll();
}

COwnerArea::SNeighbour* TakeNeighbour(COwnerArea* area)
{
  if (g_SpareNeighboursTaken == g_SpareNeighbours.size())
    return new COwnerArea::SNeighbour{area, 0};
  COwnerArea::SNeighbour* neighbour = g_SpareNeighbours[g_SpareNeighboursTaken++].release();
  *neighbour = COwnerArea::SNeighbour{area, 0};
  return neighbour;
}

void KeepBorders(std::vector<std::unique_ptr<CAreaBorder>>& borders)
{
  if (!KEEP_SPARES)
    return;
  for (std::unique_ptr<CAreaBorder>& border : borders)
    g_SpareBorders.push_back(std::move(border));
  borders.clear();
}

// A border as a new one is, only the room of its province list kept.
std::unique_ptr<CAreaBorder> TakeBorder()
{
  if (g_SpareBordersTaken == g_SpareBorders.size())
    return std::make_unique<CAreaBorder>();
  std::unique_ptr<CAreaBorder> border = std::move(g_SpareBorders[g_SpareBordersTaken++]);
  std::vector<int32_t> room = std::move(border->GetProvinces());
  *border = CAreaBorder();
  room.clear();
  border->GetProvinces() = std::move(room);
  return border;
}

// The areas lie apart in memory, each with blocks of its own that its deletion frees: the area four on and the
// first blocks of the one two on are asked for before the walk over them reaches them.
void AskForDoomedAhead(const std::vector<COwnerArea*>& doomed, size_t at)
{
  constexpr size_t FAR = 4;
  constexpr size_t NEAR = 2;
  if (at + FAR < doomed.size())
    PrefetchBytesForWrite(doomed[at + FAR], sizeof(COwnerArea));
  if (at + NEAR < doomed.size())
  {
    const COwnerArea& near = *doomed[at + NEAR];
    PrefetchForWrite(near.GetProvinces().GetHead());
    PrefetchForWrite(near.GetNeighbours().GetHead());
    PrefetchForWrite(near.GetLandBorders().data());
    PrefetchForWrite(near.GetCoastBorders().data());
  }
}
} // namespace

void COwnerArea::ClearAllAreas()
{
  const SAreasChanged changed;
  // The groupings name the areas: they go first.
  CAlliedArea::ClearAll();
  CSupplierArea::ClearAll();
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (int32_t id = 0; id < state->GetProvinceCount(); ++id)
    if (CProvince* province = state->GetProvince(id))
      province->SetOwnerArea(CNullOwnerArea::GetInstance());
  // Every list lets go of all the areas in one walk: destroying them one by one would walk every country's
  // lists for each area, which on a large map is most of a rebuild. The buffers stay for the next rebuild.
  static std::vector<COwnerArea*> doomed;
  static COwnerAreaSet areas;
  doomed.clear();
  ForEachCountry(
      [](CCountry& country)
      {
        for (COwnerArea* area : country.GetOwnerAreas())
          doomed.push_back(area);
      });
  areas.Assign({doomed.begin(), doomed.end()});
  ForEachCountry(
      [](CCountry& country)
      {
        country.RemoveOwnerAreas(areas);
        for (CTheatre* theatre : country.GetAIStrategy().GetTheatres())
          areas.RemoveFirstEntries(theatre->GetAreas());
        if (country.HasAI())
          country.GetAI()->OnAreasRemoved(areas);
      });
  for (size_t at = 0; at < doomed.size(); ++at)
  {
    AskForDoomedAhead(doomed, at);
    COwnerArea* area = doomed[at];
    KeepNeighbours(area->m_Neighbours);
    area->DetachProvinces();
    area->m_Forgotten = true;
    KeepBorders(area->m_LandBorders);
    KeepBorders(area->m_CoastBorders);
    delete area;
  }
}

void COwnerAreaSet::Assign(std::vector<const COwnerArea*> areas)
{
  m_Areas = std::move(areas);
  std::sort(m_Areas.begin(), m_Areas.end());
  m_Taken.assign(m_Areas.size(), 0);
}

bool COwnerAreaSet::Contains(const COwnerArea* area) const
{
  return std::binary_search(m_Areas.begin(), m_Areas.end(), area);
}

void COwnerAreaSet::RemoveFirstEntries(CList<COwnerArea*>& list) const
{
  for (CList<COwnerArea*>::Node* node = list.GetHead(); node != nullptr;)
  {
    CList<COwnerArea*>::Node* next = node->next;
    const auto found = std::lower_bound(m_Areas.begin(), m_Areas.end(), node->value);
    if (found != m_Areas.end() && *found == node->value)
    {
      const auto index = static_cast<size_t>(found - m_Areas.begin());
      if (m_Taken[index] == 0)
      {
        m_Taken[index] = 1;
        m_TakenAt.push_back(index);
        list.RemoveAt(node);
      }
    }
    node = next;
  }
  for (const size_t index : m_TakenAt)
    m_Taken[index] = 0;
  m_TakenAt.clear();
}

// Each province's controller, land flag and area, read once: the rebuild's walks then need not visit the
// provinces, which lie far apart in memory, once for each of their neighbours.
struct COwnerArea::SMapTables
{
  std::vector<int32_t> controller;
  std::vector<uint8_t> land;
  std::vector<COwnerArea*> area;
  // Whether a province lies on a land border: 0 not yet known, 1 no, 2 yes.
  std::vector<uint8_t> border;
  // The rebuild that last took the province into a border group.
  std::vector<uint32_t> held;
  std::vector<uint32_t> coastHeld;
  uint32_t walk = 0;
  // The ids the last fill took, in the area's province order.
  std::vector<int32_t> taken;
  // The border group being walked.
  std::vector<int32_t> group;

  bool IsKnown(int32_t id) const { return id >= 0 && static_cast<size_t>(id) < area.size(); }
  bool IsOnLandBorder(int32_t id, const CProvinceTemplate* shape)
  {
    uint8_t& known = border[static_cast<size_t>(id)];
    if (known == 0)
    {
      known = 1;
      for (int32_t next = 0; shape != nullptr && next < shape->GetAdjacencyCount() && known == 1; ++next)
      {
        const int32_t neighbour = shape->GetAdjacency(next).neighbour;
        if (IsKnown(neighbour) && land[static_cast<size_t>(neighbour)] != 0 &&
            controller[static_cast<size_t>(neighbour)] != controller[static_cast<size_t>(id)])
          known = 2;
      }
    }
    return known == 2;
  }

  // What the areas were last built from, so that the next rebuild can make afresh only the areas of the countries
  // whose provinces changed hands and leave the rest as a fresh build would make them again. Machine-local; any
  // doubt (another game, a changed country table, areas changed by anything else) makes the rebuild a whole one.
  bool recorded = false;
  uint64_t edits = 0;
  const CCurrentGameState* state = nullptr;
  std::vector<CProvince*> provinces;
  std::vector<const CProvinceTemplate*> shapes;
  std::vector<CCountry*> countries;
  // By country index: its controlled provinces and its areas as built.
  std::vector<std::vector<int32_t>> controlled;
  std::vector<std::vector<COwnerArea*>> lists;
  // By province, the provinces with an adjacency into it (from intoStart[id] to intoStart[id + 1]): an area whose
  // neighbours changed is found from them.
  std::vector<int32_t> intoStart;
  std::vector<int32_t> into;
  // The update's own lists, kept for the next one.
  std::vector<int32_t> changed;
  std::vector<int32_t> newController;
  std::vector<int32_t> mismatched;
  std::vector<uint8_t> dirty;
  std::vector<int32_t> moved;
  std::vector<COwnerArea*> made;
  std::vector<COwnerArea*> touched;
  // Every listed area as last recorded, sorted, and the update's sorted lists of them.
  std::vector<const COwnerArea*> listedSorted;
  std::vector<const COwnerArea*> gone;
  std::vector<const COwnerArea*> unchanged;
  std::vector<const COwnerArea*> doomed;
  COwnerAreaSet doomedSet;

  static SMapTables& Get();
  void BuildWhole();
  // False, having changed nothing outside the tables, when only a whole build can be sure to be right.
  bool Update(const std::vector<int32_t>& loose);
  void Record();
  void LetGoOfEveryArea();
  void FillCountry(CCountry& country);
};

COwnerArea::SMapTables& COwnerArea::SMapTables::Get()
{
  // The buffers stay for the next rebuild.
  static SMapTables tables;
  return tables;
}

// The areas of every country from the start, as the areas of the game's first rebuild were made.
void COwnerArea::SMapTables::BuildWhole()
{
  ClearAllAreas();
  const CCurrentGameState* now = CCurrentGameState::GetInstance();
  const auto count = static_cast<size_t>(std::max(now->GetProvinceCount(), 0));
  controller.assign(count, -1);
  land.assign(count, 0);
  area.assign(count, nullptr);
  border.assign(count, 0);
  held.resize(count, 0);
  coastHeld.resize(count, 0);
  for (size_t id = 0; id < count; ++id)
    if (const CProvince* province = now->GetProvince(static_cast<int32_t>(id)))
    {
      controller[id] = province->GetController().GetIndex();
      land[id] = IsLand(province) ? 1 : 0;
    }
  ForEachCountry([this](CCountry& country) { FillCountry(country); });
  ForEachCountry(
      [this](CCountry& country)
      {
        for (COwnerArea* built : country.GetOwnerAreas())
          built->BuildNeighbours(*this);
      });
}

void COwnerArea::SMapTables::FillCountry(CCountry& country)
{
  for (const int32_t id : country.GetControlledIds())
  {
    if (!IsKnown(id) || land[static_cast<size_t>(id)] == 0 || area[static_cast<size_t>(id)] != nullptr)
      continue;
    auto* built = new COwnerArea;
    built->FillFrom(id, *this);
    built->BuildBorders(*this);
    country.AddOwnerArea(built);
  }
}

void COwnerArea::SMapTables::Record()
{
  recorded = false;
  state = CCurrentGameState::GetInstance();
  const size_t count = area.size();
  provinces.resize(count);
  shapes.resize(count);
  for (size_t id = 0; id < count; ++id)
  {
    CProvince* province = state->GetProvince(static_cast<int32_t>(id));
    provinces[id] = province;
    shapes[id] = province != nullptr ? province->GetTemplate() : nullptr;
  }
  intoStart.assign(count + 1, 0);
  for (size_t id = 0; id < count; ++id)
    if (shapes[id] != nullptr)
      for (const CAdjacency& adjacency : shapes[id]->GetAdjacencies())
        if (IsKnown(adjacency.neighbour))
          ++intoStart[static_cast<size_t>(adjacency.neighbour) + 1];
  for (size_t id = 0; id < count; ++id)
    intoStart[id + 1] += intoStart[id];
  into.resize(static_cast<size_t>(intoStart[count]));
  moved.assign(intoStart.begin(), intoStart.end() - 1);
  for (size_t id = 0; id < count; ++id)
    if (shapes[id] != nullptr)
      for (const CAdjacency& adjacency : shapes[id]->GetAdjacencies())
        if (IsKnown(adjacency.neighbour))
          into[static_cast<size_t>(moved[static_cast<size_t>(adjacency.neighbour)]++)] = static_cast<int32_t>(id);
  moved.clear();
  const CCountryDataBase* table = CCountryDataBase::GetInstance();
  const auto countryCount = static_cast<size_t>(std::max(table->GetCountryCount(), 0));
  countries.resize(countryCount);
  controlled.resize(countryCount);
  lists.resize(countryCount);
  bool consistent = true;
  for (size_t index = 0; index < countryCount; ++index)
  {
    CCountry* country = table->GetCountry(static_cast<int32_t>(index));
    countries[index] = country;
    lists[index].clear();
    if (country == nullptr || country->GetCountryTag().GetIndex() != static_cast<int32_t>(index))
    {
      consistent = false;
      continue;
    }
    const std::span<const int32_t> ids = country->GetControlledIds();
    controlled[index].assign(ids.begin(), ids.end());
    // Every listed province held by the country: then the countries' areas are made apart from one another.
    for (const int32_t id : ids)
      consistent = consistent && IsKnown(id) && controller[static_cast<size_t>(id)] == static_cast<int32_t>(index);
    for (COwnerArea* listed : country->GetOwnerAreas())
      lists[index].push_back(listed);
  }
  listedSorted.clear();
  for (const std::vector<COwnerArea*>& list : lists)
    listedSorted.insert(listedSorted.end(), list.begin(), list.end());
  std::sort(listedSorted.begin(), listedSorted.end());
  recorded = consistent;
  edits = g_AreaEdits;
}

// Every list outside the countries lets go of every area, as it does when they are all destroyed (doomed holds
// them, sorted); so do the groupings. The theatres' lists are left: each is worked out afresh when next asked after
// any change of areas, and no walk holds one.
void COwnerArea::SMapTables::LetGoOfEveryArea()
{
  CAlliedArea::ClearAll();
  CSupplierArea::ClearAll();
  CConvoyLists::NoteChange();
  // Sorted already, so the set's sort has little to do; the set takes the block, which the next update makes again.
  doomedSet.Assign(std::move(doomed));
  doomed.clear();
  ForEachCountry(
      [this](CCountry& country)
      {
        if (country.HasAI())
          country.GetAI()->OnAreasRemoved(doomedSet);
      });
}

bool COwnerArea::SMapTables::Update(const std::vector<int32_t>& loose)
{
  const CCurrentGameState* now = CCurrentGameState::GetInstance();
  const size_t count = area.size();
  if (now != state || static_cast<size_t>(std::max(now->GetProvinceCount(), 0)) != count)
    return false;
  const CCountryDataBase* table = CCountryDataBase::GetInstance();
  const size_t countryCount = countries.size();
  if (static_cast<size_t>(std::max(table->GetCountryCount(), 0)) != countryCount)
    return false;
  for (size_t index = 0; index < countryCount; ++index)
    if (table->GetCountry(static_cast<int32_t>(index)) != countries[index])
      return false;
  changed.clear();
  newController.clear();
  mismatched.clear();
  for (size_t id = 0; id < count; ++id)
  {
    const CProvince* province = now->GetProvince(static_cast<int32_t>(id));
    if (province != provinces[id])
      return false;
    if (province == nullptr)
      continue;
    if (province->GetTemplate() != shapes[id])
      return false;
    const COwnerArea* expected = area[id] != nullptr ? area[id] : CNullOwnerArea::GetInstance();
    if (province->GetOwnerArea() != expected)
      mismatched.push_back(static_cast<int32_t>(id));
    const int32_t holder = province->GetController().GetIndex();
    if (holder != controller[id])
    {
      changed.push_back(static_cast<int32_t>(id));
      newController.push_back(holder);
    }
  }
  // The countries whose areas may differ: those that lost or took a province, whose areas a province's update
  // changed, or whose list changed.
  dirty.assign(countryCount, 0);
  auto mark = [this, countryCount](int32_t index)
  {
    if (index >= 0 && static_cast<size_t>(index) < countryCount)
      dirty[static_cast<size_t>(index)] = 1;
  };
  for (const int32_t index : loose)
    mark(index);
  for (size_t k = 0; k < changed.size(); ++k)
  {
    mark(controller[static_cast<size_t>(changed[k])]);
    mark(newController[k]);
  }
  for (size_t index = 0; index < countryCount; ++index)
  {
    const std::span<const int32_t> ids = countries[index]->GetControlledIds();
    const std::vector<int32_t>& before = controlled[index];
    if (dirty[index] == 0 && !std::equal(ids.begin(), ids.end(), before.begin(), before.end()))
      dirty[index] = 1;
  }
  auto isDirty = [this, countryCount](int32_t index)
  { return index >= 0 && static_cast<size_t>(index) < countryCount && dirty[static_cast<size_t>(index)] != 0; };
  // A province may have left its recorded area only for an area of a changed country.
  for (const int32_t id : mismatched)
    if (!isDirty(provinces[static_cast<size_t>(id)]->GetController().GetIndex()))
      return false;
  for (size_t index = 0; index < countryCount; ++index)
  {
    if (dirty[index] != 0)
      continue;
    const CList<COwnerArea*>& live = countries[index]->GetOwnerAreas();
    if (live.GetSize() != static_cast<int32_t>(lists[index].size()))
      return false;
    auto listed = lists[index].begin();
    for (const COwnerArea* kept : live)
      if (kept != *listed++)
        return false;
  }
  // The provinces of the changed countries' recorded areas are free again.
  moved.clear();
  for (size_t id = 0; id < count; ++id)
    if (area[id] != nullptr && isDirty(controller[id]))
    {
      area[id] = nullptr;
      moved.push_back(static_cast<int32_t>(id));
    }
  for (size_t k = 0; k < changed.size(); ++k)
    controller[static_cast<size_t>(changed[k])] = newController[k];
  for (size_t index = 0; index < countryCount; ++index)
  {
    if (dirty[index] == 0)
      continue;
    // A listed province held by another country would join that country's area: only a whole build makes that.
    for (const int32_t id : countries[index]->GetControlledIds())
      if (!IsKnown(id) || controller[static_cast<size_t>(id)] != static_cast<int32_t>(index))
        return false;
  }

  // Every listed area: those recorded, the changed countries' as they are now instead of as recorded.
  gone.clear();
  doomed.clear();
  for (size_t index = 0; index < countryCount; ++index)
    if (dirty[index] != 0)
    {
      gone.insert(gone.end(), lists[index].begin(), lists[index].end());
      for (const COwnerArea* listed : countries[index]->GetOwnerAreas())
        doomed.push_back(listed);
    }
  std::sort(gone.begin(), gone.end());
  std::sort(doomed.begin(), doomed.end());
  unchanged.clear();
  std::set_difference(listedSorted.begin(), listedSorted.end(), gone.begin(), gone.end(), std::back_inserter(unchanged));
  const size_t extra = doomed.size();
  doomed.insert(doomed.end(), unchanged.begin(), unchanged.end());
  std::inplace_merge(doomed.begin(), doomed.begin() + static_cast<std::ptrdiff_t>(extra), doomed.end());
  LetGoOfEveryArea();
  // The areas of the changed countries go; every other area stays as a fresh build would make it again, with the
  // state a new area starts with.
  for (size_t index = 0; index < countryCount; ++index)
  {
    if (dirty[index] == 0)
    {
      for (COwnerArea* kept : lists[index])
      {
        kept->m_UsedConvoyEfficiency.clear();
        kept->m_SupplyNode = SSupplyNode{};
        kept->m_ConvoyGeneration = 0;
        kept->m_OutgoingConvoys.clear();
        kept->m_IncomingConvoys.clear();
      }
      continue;
    }
    for (COwnerArea* gone : countries[index]->GetOwnerAreas())
    {
      for (CProvince* province : gone->m_Provinces)
        moved.push_back(province->GetId());
      gone->DetachProvinces();
      gone->m_Forgotten = true;
      delete gone;
    }
    countries[index]->ForgetOwnerAreas();
  }
  for (const int32_t id : moved)
    provinces[static_cast<size_t>(id)]->SetOwnerArea(CNullOwnerArea::GetInstance());
  for (const int32_t id : mismatched)
  {
    area[static_cast<size_t>(id)] = nullptr;
    provinces[static_cast<size_t>(id)]->SetOwnerArea(CNullOwnerArea::GetInstance());
    moved.push_back(id);
  }
  made.clear();
  for (size_t index = 0; index < countryCount; ++index)
  {
    if (dirty[index] == 0)
      continue;
    CCountry& country = *countries[index];
    FillCountry(country);
    lists[index].clear();
    for (COwnerArea* built : country.GetOwnerAreas())
    {
      lists[index].push_back(built);
      made.push_back(built);
      for (const CProvince* province : built->m_Provinces)
        moved.push_back(province->GetId());
    }
    const std::span<const int32_t> ids = country.GetControlledIds();
    controlled[index].assign(ids.begin(), ids.end());
  }
  // Neighbour records name the areas of the provinces next to the area's own: those of the new areas, and of every
  // kept area next to a province that changed area (either way along an adjacency), are counted again.
  std::sort(made.begin(), made.end());
  listedSorted.clear();
  std::merge(unchanged.begin(), unchanged.end(), made.begin(), made.end(), std::back_inserter(listedSorted));
  touched.clear();
  auto touch = [this](int32_t id)
  {
    COwnerArea* beside = IsKnown(id) ? area[static_cast<size_t>(id)] : nullptr;
    if (beside != nullptr && !std::binary_search(made.begin(), made.end(), beside))
      touched.push_back(beside);
  };
  for (const int32_t id : moved)
  {
    for (int32_t at = intoStart[static_cast<size_t>(id)]; at < intoStart[static_cast<size_t>(id) + 1]; ++at)
      touch(into[static_cast<size_t>(at)]);
    if (shapes[static_cast<size_t>(id)] != nullptr)
      for (const CAdjacency& adjacency : shapes[static_cast<size_t>(id)]->GetAdjacencies())
        touch(adjacency.neighbour);
  }
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (COwnerArea* built : made)
    built->BuildNeighbours(*this);
  for (COwnerArea* kept : touched)
    kept->BuildNeighbours(*this);
  // Ports, air bases and the flags read the provinces as they are now, for every kept area.
  for (size_t index = 0; index < countryCount; ++index)
    if (dirty[index] == 0)
      for (COwnerArea* kept : lists[index])
        kept->RefreshPorts();
  return true;
}

SAreaRebuild GetLastAreaRebuild() { return g_LastRebuild; }

void COwnerArea::BuildAllAreas()
{
  SMapTables& tables = SMapTables::Get();
  const bool untouched = tables.recorded && tables.edits == g_AreaEdits;
  const SAreasChanged changed;
  g_LastRebuild = {};
  if (untouched && tables.Update(g_LooseCountries))
    g_LastRebuild.made = static_cast<int32_t>(tables.made.size());
  else
  {
    tables.BuildWhole();
    tables.Record();
    g_LastRebuild.whole = true;
    for (const std::vector<COwnerArea*>& list : tables.lists)
      g_LastRebuild.made += static_cast<int32_t>(list.size());
  }
  g_LooseCountries.clear();
  tables.edits = g_AreaEdits;
  ForgetSpares();
}

namespace
{
// The depth-first walk of WalkDepthFirst over province ids, for the rebuild of every area: the seed is taken,
// then each neighbour that joins, as soon as it is reached.
template <typename Joins, typename Take> void WalkIdsDepthFirst(int32_t seed, Joins&& joins, Take&& take)
{
  struct SFrame
  {
    const CProvinceTemplate* shape;
    int32_t next;
  };
  static std::vector<SFrame> stack;
  stack.clear();
  stack.push_back({take(seed), 0});
  while (!stack.empty())
  {
    SFrame& top = stack.back();
    if (top.shape == nullptr || top.next >= top.shape->GetAdjacencyCount())
    {
      stack.pop_back();
      continue;
    }
    const int32_t id = top.shape->GetAdjacency(top.next++).neighbour;
    if (joins(id))
      stack.push_back({take(id), 0});
  }
}
} // namespace

void COwnerArea::FillFrom(int32_t seed, SMapTables& tables)
{
  // The searches keep each area's first province.
  NoteAreaGraphChanged();
  const int32_t controller = tables.controller[static_cast<size_t>(seed)];
  tables.taken.clear();
  WalkIdsDepthFirst(
      seed,
      [&tables, controller](int32_t id)
      {
        if (!tables.IsKnown(id))
          return false;
        const auto index = static_cast<size_t>(id);
        return tables.controller[index] == controller && tables.area[index] == nullptr && tables.land[index] != 0;
      },
      [this, &tables](int32_t id)
      {
        CProvince* province = ProvinceOf(id);
        m_Provinces.Append(province);
        NoteOwnerTagsChanged();
        province->SetOwnerArea(this);
        tables.area[static_cast<size_t>(id)] = this;
        tables.border[static_cast<size_t>(id)] = 0;
        tables.taken.push_back(id);
        return province->GetTemplate();
      });
  RefreshPorts();
}

void COwnerArea::BuildBorders(SMapTables& tables)
{
  m_LandBorders.clear();
  const uint32_t walk = ++tables.walk;
  for (const int32_t start : tables.taken)
  {
    if (tables.held[static_cast<size_t>(start)] == walk || !tables.IsOnLandBorder(start, ProvinceOf(start)->GetTemplate()))
      continue;
    std::unique_ptr<CAreaBorder> border = TakeBorder();
    // Gathered first, the group then takes one block of its own size.
    std::vector<int32_t>& provinces = tables.group;
    provinces.clear();
    WalkIdsDepthFirst(
        start,
        [this, &tables, walk](int32_t id)
        {
          if (!tables.IsKnown(id))
            return false;
          const auto index = static_cast<size_t>(id);
          return tables.area[index] == this && tables.held[index] != walk &&
                 tables.IsOnLandBorder(id, ProvinceOf(id)->GetTemplate());
        },
        [&tables, walk, &provinces](int32_t id)
        {
          const CProvince* province = ProvinceOf(id);
          tables.held[static_cast<size_t>(id)] = walk;
          provinces.push_back(province->GetId());
          return province->GetTemplate();
        });
    border->GetProvinces().assign(provinces.begin(), provinces.end());
    m_LandBorders.push_back(std::move(border));
  }
  m_CoastBorders.clear();
  for (const int32_t start : tables.taken)
  {
    CProvince* province = ProvinceOf(start);
    if (tables.coastHeld[static_cast<size_t>(start)] == walk || !IsCoastal(province))
      continue;
    m_CoastBorders.push_back(MakeCoast(
        TakeBorder(), this, province,
        [&tables, walk](const CProvince* p) { return tables.coastHeld[static_cast<size_t>(p->GetId())] == walk; },
        [&tables, walk](const CProvince* p) { tables.coastHeld[static_cast<size_t>(p->GetId())] = walk; }));
  }
}

void COwnerArea::BuildFrom(CProvince* seed)
{
  NoteAreasEdited();
  // The searches keep each area's first province.
  NoteAreaGraphChanged();
  const int32_t controller = seed->GetController().GetIndex();
  WalkDepthFirst(
      seed,
      [controller](const CProvince* neighbour)
      { return neighbour->GetController().GetIndex() == controller && IsFree(neighbour) && IsLand(neighbour); },
      [this](CProvince* province)
      {
        m_Provinces.Append(province);
        NoteOwnerTagsChanged();
        province->SetOwnerArea(this);
      });
  // Once every province points here, so that a capital anywhere in the area counts.
  RefreshPorts();
}

namespace
{
// A neighbour of any adjacency kind is land of another controller.
bool IsOnLandBorder(const CProvince* province)
{
  const int32_t controller = province->GetController().GetIndex();
  bool border = false;
  ForEachNeighbour(province, [controller, &border](const CProvince* neighbour)
                   { border = border || (IsLand(neighbour) && neighbour->GetController().GetIndex() != controller); });
  return border;
}
} // namespace

void COwnerArea::BuildBorders()
{
  NoteAreasEdited();
  m_LandBorders.clear();
  std::unordered_set<const CProvince*> held;
  for (CProvince* first : m_Provinces)
  {
    if (held.contains(first) || !IsOnLandBorder(first))
      continue;
    auto border = std::make_unique<CAreaBorder>();
    std::vector<int32_t>& provinces = border->GetProvinces();
    WalkDepthFirst(
        first,
        [this, &held](const CProvince* neighbour)
        { return neighbour->GetOwnerArea() == this && !held.contains(neighbour) && IsOnLandBorder(neighbour); },
        [&held, &provinces](const CProvince* province)
        {
          held.insert(province);
          provinces.push_back(province->GetId());
        });
    m_LandBorders.push_back(std::move(border));
  }
  m_CoastBorders.clear();
  std::unordered_set<const CProvince*> coastal;
  for (CProvince* first : m_Provinces)
    if (!coastal.contains(first) && IsCoastal(first))
      m_CoastBorders.push_back(MakeCoast(
          std::make_unique<CAreaBorder>(), this, first, [&coastal](const CProvince* p) { return coastal.contains(p); },
          [&coastal](const CProvince* p) { coastal.insert(p); }));
}

// --- Fronts ---

void COwnerArea::BuildFronts(std::vector<std::unique_ptr<CAreaBorder>>& out, const CCountryTag& tag) const
{
  out.clear();
  const CCountry* country = tag.IsNull() ? nullptr : tag.GetCountry();
  const CAIStrategy* strategy = country != nullptr ? &country->GetAIStrategy() : nullptr;
  auto isPotentialEnemy = [strategy](const CCountryTag& other)
  { return strategy != nullptr && strategy->IsPotentialEnemy(other); };
  std::vector<size_t> matches;
  // By id: the border groups' order is that of the area's history (provinces joined and left one by one), which a
  // loaded game, building its areas afresh, does not have; the fronts must come out the same in both.
  std::vector<int32_t> border;
  for (const std::unique_ptr<CAreaBorder>& group : m_LandBorders)
    border.insert(border.end(), group->GetProvinces().begin(), group->GetProvinces().end());
  std::sort(border.begin(), border.end());
  border.erase(std::unique(border.begin(), border.end()), border.end());
  for (const int32_t id : border)
  {
    const CProvince* province = ProvinceOf(id);
    const int32_t own = province->GetController().GetIndex();
    CCountryTag enemy;
    bool front = false;
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
      const CProvince* neighbour = ProvinceOf(adjacency.neighbour);
      if (adjacency.kind == ADJACENCY_IMPASSABLE || neighbour == nullptr || !IsLand(neighbour) ||
          neighbour->GetController().GetIndex() == own)
        continue;
      const CCountryTag& other = neighbour->GetController();
      // A potential enemy, once found, stays against later neighbours that are none.
      if (enemy.GetIndex() == 0 || isPotentialEnemy(other) || !isPotentialEnemy(enemy))
        enemy = other;
      if (tag.GetIndex() != other.GetIndex() &&
          ((country != nullptr && country->IsAtWarWith(other)) || IsRebelTag(other) || IsRebelTag(tag)))
      {
        front = true;
        break;
      }
    }
    matches.clear();
    for (size_t k = 0; k < out.size(); ++k)
      if (((front && out[k]->IsFront()) || out[k]->GetLocalEnemy().GetIndex() == enemy.GetIndex()) &&
          out[k]->IsAdjacentTo(province))
        matches.push_back(k);
    if (matches.empty())
    {
      auto section = std::make_unique<CAreaBorder>();
      section->GetProvinces().push_back(id);
      section->SetFront(front);
      section->SetLocalEnemy(enemy);
      out.push_back(std::move(section));
      continue;
    }
    // The sections the province links merge into the first of them, the last one first.
    CAreaBorder& first = *out[matches.front()];
    while (matches.size() > 1)
    {
      const size_t last = matches.back();
      matches.pop_back();
      std::vector<int32_t>& into = first.GetProvinces();
      into.insert(into.end(), out[last]->GetProvinces().begin(), out[last]->GetProvinces().end());
      first.SetFront(first.IsFront() || out[last]->IsFront());
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(last));
    }
    first.GetProvinces().push_back(id);
  }

  // Each front's enemy area: the foreign area its provinces touch most, the one met first on equal counts.
  std::vector<std::pair<COwnerArea*, int32_t>> counts;
  for (const std::unique_ptr<CAreaBorder>& section : out)
  {
    if (!section->IsFront())
      continue;
    counts.clear();
    for (const int32_t id : section->GetProvinces())
      for (const CAdjacency& adjacency : ProvinceOf(id)->GetTemplate()->GetAdjacencies())
      {
        const CProvince* neighbour = ProvinceOf(adjacency.neighbour);
        if (adjacency.kind == ADJACENCY_IMPASSABLE || neighbour == nullptr)
          continue;
        COwnerArea* area = neighbour->GetOwnerArea();
        if (!area->IsValid() || area == this)
          continue;
        auto found = std::find_if(counts.begin(), counts.end(), [area](const auto& entry) { return entry.first == area; });
        if (found == counts.end())
          counts.emplace_back(area, 1);
        else
          ++found->second;
      }
    COwnerArea* enemyArea = CNullOwnerArea::GetInstance();
    int32_t most = 0;
    for (const auto& [area, count] : counts)
      if (count > most)
      {
        most = count;
        enemyArea = area;
      }
    section->SetEnemyArea(enemyArea);
  }
  // Fronts against one enemy area become one section, wherever they lie.
  for (size_t k = 0; k < out.size();)
  {
    CAreaBorder& section = *out[k];
    CAreaBorder* into = nullptr;
    if (section.IsFront())
      for (const std::unique_ptr<CAreaBorder>& other : out)
        if (other.get() != &section && other->IsFront() && other->GetEnemyArea() == section.GetEnemyArea())
        {
          into = other.get();
          break;
        }
    if (into == nullptr)
    {
      ++k;
      continue;
    }
    into->GetProvinces().insert(into->GetProvinces().end(), section.GetProvinces().begin(), section.GetProvinces().end());
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

// --- Updates ---

void COwnerArea::CreateMissingAreas()
{
  const SAreasChanged changed;
  for (CProvince* province : CCurrentGameState::GetInstance()->GetProvinces())
    if (province != nullptr && province->GetOwner().IsValid() && !province->GetOwnerArea()->IsValid())
      UpdateForProvince(province, province->GetController(), province->GetController());
}

void COwnerArea::UpdateForProvince(CProvince* province, const CCountryTag& newTag, const CCountryTag& oldTag)
{
  if (province == nullptr)
  {
    NoteAreasEdited();
    return;
  }
  // The countries whose areas the update may change: the tags named, the province's controller and the owner of
  // the area it leaves, read from a province of that area other than itself.
  g_LooseCountries.push_back(newTag.GetIndex());
  g_LooseCountries.push_back(oldTag.GetIndex());
  g_LooseCountries.push_back(province->GetController().GetIndex());
  for (const CProvince* member : province->GetOwnerArea()->m_Provinces)
    if (member != province)
    {
      g_LooseCountries.push_back(member->GetController().GetIndex());
      break;
    }
  struct SProvinceUpdate
  {
    SProvinceUpdate() { ++g_ProvinceUpdates; }
    ~SProvinceUpdate() { --g_ProvinceUpdates; }
    SProvinceUpdate(const SProvinceUpdate&) = delete;
    SProvinceUpdate& operator=(const SProvinceUpdate&) = delete;
  } const inside;
  const SAreasChanged changed;
  const bool inArea = province->GetOwnerArea()->IsValid();
  if (oldTag.GetIndex() == newTag.GetIndex() && inArea)
    return;
  // Whatever old tag the caller names, a province never stays listed in an area it no longer points to.
  if (inArea)
    Leave(province);
  CCountry* controller = newTag.IsNull() ? nullptr : newTag.GetCountry();
  if (controller != nullptr && IsLand(province))
    Join(province, *controller);
}

void COwnerArea::Leave(CProvince* province)
{
  // The searches keep each area's first province.
  NoteAreaGraphChanged();
  COwnerArea* area = province->GetOwnerArea();
  ForEachNeighbour(province,
                   [area](const CProvince* neighbour)
                   {
                     COwnerArea* other = neighbour->GetOwnerArea();
                     if (!other->IsValid() || other == area)
                       return;
                     area->AdjustNeighbour(other, -1);
                     other->AdjustNeighbour(area, -1);
                   });
  area->m_Provinces.Remove(province);
  NoteOwnerTagsChanged();
  province->SetOwnerArea(CNullOwnerArea::GetInstance());
  if (area->m_Provinces.IsEmpty())
  {
    for (const SNeighbour* neighbour : area->m_Neighbours)
      neighbour->area->RemoveNeighbour(area);
    area->ClearNeighbours();
    delete area;
    return;
  }
  // The remaining provinces name the controller they share, even when the caller's old tag is wrong. A
  // split of an area that stays whole changes nothing, so it is spared when a short walk shows that.
  if (area->m_Provinces.GetSize() > 1 && !area->KeepsTogetherAround(province))
    area->Split(area->GetOwnerTag());
  area->RefreshPorts();
  area->BuildBorders();
}

bool COwnerArea::KeepsTogetherAround(const CProvince* gone) const
{
  // Long enough to go round the ring of provinces about one province; beyond it the split decides.
  constexpr size_t WALK_LIMIT = 48;
  std::vector<const CProvince*> ends;
  ForEachNeighbour(gone,
                   [this, &ends](const CProvince* neighbour)
                   {
                     if (neighbour->GetOwnerArea() == this &&
                         std::find(ends.begin(), ends.end(), neighbour) == ends.end())
                       ends.push_back(neighbour);
                   });
  if (ends.size() <= 1)
    return true;
  std::vector<const CProvince*> reached{ends.front()};
  size_t found = 1;
  for (size_t next = 0; next < reached.size() && found < ends.size(); ++next)
    ForEachNeighbour(reached[next],
                     [this, &reached, &ends, &found](const CProvince* neighbour)
                     {
                       if (neighbour->GetOwnerArea() != this || reached.size() >= WALK_LIMIT ||
                           std::find(reached.begin(), reached.end(), neighbour) != reached.end())
                         return;
                       reached.push_back(neighbour);
                       if (std::find(ends.begin(), ends.end(), neighbour) != ends.end())
                         ++found;
                     });
  return found == ends.size();
}

COwnerArea* COwnerArea::Join(CProvince* province, CCountry& controller)
{
  // The searches keep each area's first province.
  NoteAreaGraphChanged();
  const int32_t index = controller.GetCountryTag().GetIndex();
  COwnerArea* joined = nullptr;
  ForEachNeighbour(province,
                   [index, &joined](const CProvince* neighbour)
                   {
                     COwnerArea* area = neighbour->GetOwnerArea();
                     if (neighbour->GetController().GetIndex() != index || !area->IsValid() || area == joined)
                       return;
                     if (joined == nullptr)
                     {
                       joined = area;
                       return;
                     }
                     // The larger area takes the smaller in; on equal counts the one met first stays.
                     COwnerArea* kept = area->GetProvinceCount() > joined->GetProvinceCount() ? area : joined;
                     COwnerArea* taken = kept == area ? joined : area;
                     kept->Absorb(taken);
                     for (const SNeighbour* record : kept->m_Neighbours)
                       record->area->RemoveNeighbour(taken);
                     kept->RemoveNeighbour(taken);
                     delete taken;
                     joined = kept;
                   });
  const bool created = joined == nullptr;
  if (created)
    joined = new COwnerArea;
  if (!joined->m_Provinces.Contains(province))
    joined->m_Provinces.Append(province);
  NoteOwnerTagsChanged();
  province->SetOwnerArea(joined);
  ForEachNeighbour(province,
                   [joined](const CProvince* neighbour)
                   {
                     COwnerArea* other = neighbour->GetOwnerArea();
                     if (!other->IsValid() || other == joined)
                       return;
                     joined->AdjustNeighbour(other, 1);
                     other->AdjustNeighbour(joined, 1);
                   });
  if (created)
    controller.AddOwnerArea(joined);
  joined->RefreshPorts();
  joined->BuildBorders();
  return joined;
}

void COwnerArea::Absorb(COwnerArea* other)
{
  const SAreasChanged changed;
  if (other == nullptr || other == this || !other->IsValid())
    return;
  for (CProvince* province : other->m_Provinces)
  {
    m_Provinces.Append(province);
    NoteOwnerTagsChanged();
    province->SetOwnerArea(this);
  }
  other->m_Provinces.RemoveAll();
  NoteOwnerTagsChanged();
  for (const SNeighbour* neighbour : other->m_Neighbours)
  {
    COwnerArea* area = neighbour->area;
    if (area == this)
      continue;
    AdjustNeighbour(area, neighbour->weight);
    area->AdjustNeighbour(this, area->GetNeighbourWeight(other));
    area->RemoveNeighbour(other);
  }
  other->ClearNeighbours();
  RefreshPorts();
}

void COwnerArea::Split(const CCountryTag& controller)
{
  const SAreasChanged changed;
  if (m_Provinces.IsEmpty())
    return;
  const int32_t index = controller.GetIndex();
  std::vector<CProvince*> members;
  members.reserve(static_cast<size_t>(m_Provinces.GetSize()));
  for (CProvince* province : m_Provinces)
  {
    members.push_back(province);
    province->SetOwnerArea(CNullOwnerArea::GetInstance());
  }
  auto isOurs = [index](const CProvince* province)
  { return province->GetController().GetIndex() == index && IsFree(province); };

  // What the first province still reaches stays in this area.
  std::vector<CProvince*> queue{members.front()};
  members.front()->SetOwnerArea(this);
  for (size_t next = 0; next < queue.size(); ++next)
    ForEachNeighbour(queue[next],
                     [this, &queue, &isOurs](CProvince* neighbour)
                     {
                       if (!isOurs(neighbour) || !IsLand(neighbour))
                         return;
                       neighbour->SetOwnerArea(this);
                       queue.push_back(neighbour);
                     });

  // Every province left over starts a new area of everything it reaches; the weights toward the areas
  // around it move from this area to the new one.
  CCountry* country = controller.GetCountry();
  for (CProvince* seed : members)
  {
    if (!IsFree(seed))
      continue;
    auto* part = new COwnerArea;
    std::vector<CProvince*> stack;
    auto take = [this, part, &stack](CProvince* province)
    {
      province->SetOwnerArea(part);
      m_Provinces.Remove(province);
      part->m_Provinces.Append(province);
      NoteOwnerTagsChanged();
      stack.push_back(province);
    };
    take(seed);
    while (!stack.empty())
    {
      CProvince* top = stack.back();
      stack.pop_back();
      ForEachNeighbour(top,
                       [this, part, &take, &isOurs](CProvince* neighbour)
                       {
                         COwnerArea* area = neighbour->GetOwnerArea();
                         if (area == this || !IsLand(neighbour))
                           return;
                         if (isOurs(neighbour))
                         {
                           take(neighbour);
                           return;
                         }
                         if (!area->IsValid() || area == part)
                           return;
                         part->AdjustNeighbour(area, 1);
                         area->AdjustNeighbour(part, 1);
                         AdjustNeighbour(area, -1);
                         area->AdjustNeighbour(this, -1);
                       });
    }
    part->RefreshPorts();
    part->BuildBorders();
    if (country != nullptr)
      country->AddOwnerArea(part);
  }
}

// --- Neighbours ---

void COwnerArea::BuildNeighbours()
{
  NoteAreasEdited();
  ClearNeighbours();
  for (const CProvince* province : m_Provinces)
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
      const CProvince* neighbour = ProvinceOf(adjacency.neighbour);
      if (neighbour == nullptr)
        continue;
      COwnerArea* area = neighbour->GetOwnerArea();
      if (area->IsValid() && area != this)
        AdjustNeighbour(area, 1);
    }
}

void COwnerArea::BuildNeighbours(const SMapTables& tables)
{
  ClearNeighbours();
  // Runs of adjacencies lead into one area, so the record last counted is tried first.
  SNeighbour* last = nullptr;
  for (const CProvince* province : m_Provinces)
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
      const int32_t id = adjacency.neighbour;
      COwnerArea* area = tables.IsKnown(id) ? tables.area[static_cast<size_t>(id)] : nullptr;
      if (area == nullptr || area == this)
        continue;
      if (last == nullptr || last->area != area)
      {
        last = nullptr;
        for (SNeighbour* record : m_Neighbours)
          if (record->area == area)
          {
            last = record;
            break;
          }
        if (last == nullptr)
        {
          m_Neighbours.Append(TakeNeighbour(area));
          last = m_Neighbours.GetTailData();
        }
      }
      ++last->weight;
    }
}

void COwnerArea::RemoveNeighbour(const COwnerArea* area)
{
  NoteAreaGraphChanged();
  for (SNeighbour* neighbour : m_Neighbours)
    if (neighbour->area == area)
    {
      m_Neighbours.Remove(neighbour);
      delete neighbour;
      return;
    }
}

int32_t COwnerArea::GetNeighbourWeight(const COwnerArea* area) const
{
  for (const SNeighbour* neighbour : m_Neighbours)
    if (neighbour->area == area)
      return neighbour->weight;
  return 0;
}

void COwnerArea::AdjustNeighbour(COwnerArea* area, int32_t delta)
{
  NoteAreasEdited();
  NoteAreaGraphChanged();
  if (area == this)
    return;
  for (SNeighbour* neighbour : m_Neighbours)
  {
    if (neighbour->area != area)
      continue;
    neighbour->weight += delta;
    if (neighbour->weight <= 0)
    {
      m_Neighbours.Remove(neighbour);
      delete neighbour;
    }
    return;
  }
  if (delta > 0)
    m_Neighbours.Append(new SNeighbour{area, delta});
}

// --- Ports and flags ---

// RebuildPortLists and UpdatePortFlags in one pass: the updates of large areas spend most of their time here.
void COwnerArea::RefreshPorts()
{
  m_Ports.RemoveAll();
  m_AirBases.RemoveAll();
  m_Landlocked = true;
  m_SupplySource = false;
  int32_t askedController = -1;
  for (CProvince* province : m_Provinces)
  {
    if (FileBases(province))
    {
      m_Landlocked = false;
      m_SupplySource = true;
    }
    // Whether this is the controller's capital area depends on the controller alone.
    const CCountryTag& controller = province->GetController();
    if (m_SupplySource || controller.GetIndex() == askedController)
      continue;
    askedController = controller.GetIndex();
    const CCountry* country = controller.GetCountry();
    if (country != nullptr && !controller.IsNull() && country->GetCapitalArea() == this)
      m_SupplySource = true;
  }
  FollowBestPort();
}

bool COwnerArea::FileBases(CProvince* province)
{
  // The flag first: most provinces have no port.
  const bool port = province->HasPort() && province->HasUsablePort();
  if (port)
    InsertByValue(m_Ports, province, [](const CProvince* p) { return p->GetPortRankValue(); });
  if (province->GetAirBaseLevel().GetTruncated() > 0)
    InsertByValue(m_AirBases, province, [](const CProvince* p) { return p->GetAirBaseLevel().GetTruncated(); });
  return port;
}

void COwnerArea::RebuildPortLists()
{
  NoteAreasEdited();
  m_Ports.RemoveAll();
  m_AirBases.RemoveAll();
  for (CProvince* province : m_Provinces)
    FileBases(province);
  FollowBestPort();
}

void COwnerArea::FollowBestPort()
{
  m_SupplyNode.portId = GetMainPortId();
  m_SupplyNode.harbour = m_SupplyNode.portId != 0;
}

void COwnerArea::UpdatePortFlags()
{
  NoteAreasEdited();
  m_Landlocked = true;
  m_SupplySource = false;
  for (const CProvince* province : m_Provinces)
  {
    if (province->HasUsablePort())
    {
      m_Landlocked = false;
      m_SupplySource = true;
      return;
    }
    const CCountry* controller = province->GetController().GetCountry();
    if (controller != nullptr && !province->GetController().IsNull() && controller->GetCapitalArea() == this)
      m_SupplySource = true;
  }
}

// --- Queries ---

CAreaBorder* COwnerArea::FindLandBorder(const CProvince* province) const { return FindBorder(m_LandBorders, province); }

CAreaBorder* COwnerArea::FindCoastBorder(const CProvince* province) const
{
  return FindBorder(m_CoastBorders, province);
}

CCountryTag COwnerArea::FindOwnerTag() const
{
  m_OwnerTag = m_Provinces.IsEmpty() ? CCountryTag() : m_Provinces.GetHeadData()->GetController();
  m_OwnerTagStamp = s_OwnerTagStamp;
  return m_OwnerTag;
}

const std::vector<CConvoy*>& COwnerArea::NoConvoys()
{
  static const std::vector<CConvoy*> none;
  return none;
}

void COwnerArea::RemoveConvoy(CConvoy* convoy)
{
  if (!AreConvoysCurrent())
    return;
  CConvoyLists::NoteChange();
  m_OutgoingConvoys.erase(std::remove(m_OutgoingConvoys.begin(), m_OutgoingConvoys.end(), convoy),
                          m_OutgoingConvoys.end());
}

void COwnerArea::RemoveIncomingConvoy(CConvoy* convoy)
{
  if (!AreConvoysCurrent())
    return;
  CConvoyLists::NoteChange();
  m_IncomingConvoys.erase(std::remove(m_IncomingConvoys.begin(), m_IncomingConvoys.end(), convoy),
                          m_IncomingConvoys.end());
}

int32_t COwnerArea::GetMainPortId() const { return m_Ports.IsEmpty() ? 0 : m_Ports.GetHeadData()->GetId(); }

int32_t COwnerArea::GetBestConvoyPort() const
{
  for (const CProvince* port : m_Ports)
  {
    if (port->IsBlockaded())
      continue;
    if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
      KLOG(LOG_VAK_DEBUG) << "getbestconvoyport for " << GetOwnerTag().GetTag() << ": " << port->GetName()
                          << (port->GetPool().HasResources() ? " ok" : " ") << std::endl;
    return port->GetId();
  }
  return 0;
}

int32_t COwnerArea::GetFirstFreePort() const
{
  // The two flags first: most provinces have no port.
  for (const CProvince* province : m_Provinces)
    if (province->HasPort() && !province->IsBlockaded() && province->HasUsablePort())
      return province->GetId();
  return 0;
}

int32_t COwnerArea::FindNearestPort(const CCountryTag& tag, int32_t targetId, bool freeOnly) const
{
  if (m_Ports.IsEmpty() || targetId == 0)
    return 0;
  const CProvince* target = ProvinceOf(targetId);
  if (target == nullptr || target->GetTemplate() == nullptr)
    return 0;
  const CProvince* targetSea = ProvinceOf(target->GetTemplate()->GetLinkedProvinceId());
  int32_t nearest = 0;
  int64_t nearestDistance = int64_t{999999} * 1000;
  for (const CProvince* port : m_Ports)
  {
    if (freeOnly && port->IsBlockaded())
      continue;
    const CProvince* portSea = ProvinceOf(port->GetTemplate()->GetLinkedProvinceId());
    if (portSea == nullptr || targetSea == nullptr || !CanSailBetween(*portSea, tag, *targetSea) ||
        !portSea->IsSeaConnected(tag, targetSea))
      continue;
    const int64_t distance = int64_t{portSea->GetDistance(targetSea->GetId())} * 1000;
    if (distance < nearestDistance)
    {
      nearest = port->GetId();
      nearestDistance = distance;
    }
  }
  return nearest;
}

CFixedPoint COwnerArea::GetSupplyNeed() const
{
  return std::max(m_SupplyNode.needs[0], m_SupplyNode.needs[1]);
}

CFixedPoint COwnerArea::GetConvoyAreaEfficiency(int32_t tagIndex) const
{
  CFixedPoint total;
  for (const CProvince* province : m_Provinces)
    if (province->GetController().GetIndex() == tagIndex)
      total += province->GetSupplyThroughput();
  return total;
}

int32_t COwnerArea::GetSourcePort(int32_t targetId, const CCountryTag& tag) const
{
  const CProvince* target = targetId != 0 ? ProvinceOf(targetId) : nullptr;
  if (m_Provinces.IsEmpty() || target == nullptr)
    return 0;
  int32_t nearest = 0;
  int32_t nearestDistance = INT32_MAX;
  for (const CProvince* port : m_Ports)
  {
    if (port->IsBlockaded() || !CanSailBetween(*port, tag, *target) || !port->IsSeaConnected(tag, target))
      continue;
    const int32_t distance = port->GetDistance(targetId);
    if (distance < nearestDistance)
    {
      nearest = port->GetId();
      nearestDistance = distance;
    }
  }
  return nearest;
}

int32_t COwnerArea::GetNearestPort(const CCountryTag& tag, int32_t targetId) const
{
  return FindNearestPort(tag, targetId, false);
}

int32_t COwnerArea::GetNearestFreePort(const CCountryTag& tag, int32_t targetId) const
{
  return FindNearestPort(tag, targetId, true);
}

int32_t COwnerArea::GetPortDistance(const COwnerArea* other) const
{
  if (other == nullptr || m_Ports.IsEmpty() || other->m_Ports.IsEmpty())
    return FAR_AWAY;
  int32_t nearest = INT32_MAX;
  for (const CProvince* port : m_Ports)
    for (const CProvince* otherPort : other->m_Ports)
      nearest = std::min(nearest, port->GetDistanceTo(otherPort));
  return nearest;
}

int32_t COwnerArea::GetDistanceTo(const CProvince* province) const
{
  if (m_Provinces.IsEmpty())
    return FAR_AWAY;
  int32_t nearest = INT32_MAX;
  for (const CProvince* own : m_Provinces)
    nearest = std::min(nearest, own->GetDistanceTo(province));
  return nearest;
}

COwnerArea* COwnerArea::FindAdjacentArea(const CProvince* province, const CCountryTag& tag)
{
  if (province == nullptr || province->GetTemplate() == nullptr)
    return nullptr;
  for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
  {
    const CProvince* neighbour = ProvinceOf(adjacency.neighbour);
    if (neighbour != nullptr && neighbour->GetController().GetIndex() == tag.GetIndex() &&
        neighbour->GetOwnerArea()->IsValid())
      return neighbour->GetOwnerArea();
  }
  return nullptr;
}

bool COwnerArea::BordersCountry(const CCountryTag& tag) const
{
  for (const SNeighbour* neighbour : m_Neighbours)
    if (neighbour->area->GetOwnerTag().GetIndex() == tag.GetIndex())
      return true;
  return false;
}

bool COwnerArea::BordersEnemy() const
{
  const CCountryTag owner = GetOwnerTag();
  const CCountry* country = owner.GetCountry();
  for (const SNeighbour* neighbour : m_Neighbours)
  {
    const CCountryTag other = neighbour->area->GetOwnerTag();
    if (other.GetIndex() == owner.GetIndex())
      continue;
    if (IsRebelTag(owner) || IsRebelTag(other))
      return true;
    if (country != nullptr && country->IsAtWarWith(other))
      return true;
  }
  return false;
}

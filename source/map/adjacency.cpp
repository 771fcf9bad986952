// The world map's provinces, pixel table and adjacencies: which provinces border which, from the
// province-id bitmap and from the adjacencies file.
#include "core/log.h"
#include "economy/convoyroutestamps.h"
#include "files/linereader.h"
#include "files/virtualfilesystem.h"
#include "gfx/bitmap.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/map_local.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "province/province.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <memory>

// Replaces all templates and provinces with new ones, one of each per id from 0 up, then fills the
// per-province lists from the new provinces. The search graph is left empty here;
// RebuildSearchGraph fills it from the templates' adjacencies.
void CMap::CreateProvinces()
{
  // The graph's ids and records are those of the templates that go.
  m_SearchGraph = SSearchGraph();
  // The graph takes a new serial when it is emptied here, as it does when it is refilled in
  // RebuildSearchGraph.
  m_GraphSerial = NextGraphSerial();
  DropSeaParts();
  CConvoyRouteStamps::NoteWorld();
  m_Provinces.clear();
  m_Templates.clear();
  m_Centres.clear();
  const int32_t count = GetProvinceCount();
  m_Templates.reserve(static_cast<size_t>(count));
  for (int32_t id = 0; id < count; ++id)
    m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, static_cast<int32_t>(GetProvinceColour(id))));
  for (int32_t id = 0; id < count; ++id)
    m_Provinces.push_back(std::make_unique<CMapProvince>(id));
  m_ControllerIndices.clear();
  m_OwnerIndices.clear();
  m_UnitCounts.clear();
  m_SeaByController.clear();
  // A list told before names provinces that go.
  m_ListedProvinces = nullptr;
  // Both lists need their full size before the loop below, as OnQuietChanged passes over ids
  // beyond the end of m_QuietPlaces.
  m_QuietPlaces.assign(m_Provinces.size(), SQuietPlace());
  m_QuietCountries.assign(m_Provinces.size(), NOBODY_QUIET);
  // The provinces come in id order, so pushing back makes an entry's position the province's id.
  // The hooks below index these lists by id and rely on that.
  for (const auto& province : m_Provinces)
  {
    m_ControllerIndices.push_back(province->GetController().GetIndex());
    m_OwnerIndices.push_back(province->GetOwner().GetIndex());
    m_UnitCounts.push_back(province->GetNumberOfUnits());
    CountSea(province->GetId(), m_ControllerIndices.back(), 1);
    OnQuietChanged(*province);
  }
}

// Adds change to the controller's tally of provinces that are not land; lakes count too, since
// only IsLand is asked. A negative index is not tallied. The land test is made anew at each call,
// so the 1 added for a province and the 1 taken off later match only while its template gives the
// same answer.
void CMap::CountSea(int32_t id, int32_t controllerIndex, int32_t change)
{
  if (controllerIndex < 0 || GetTemplate(id) == nullptr || GetTemplate(id)->IsLand())
    return;
  // The tally grows on demand: with 3 entries, controller 5 makes it 6 long, the new ones starting
  // at 0.
  if (static_cast<size_t>(controllerIndex) >= m_SeaByController.size())
    m_SeaByController.resize(static_cast<size_t>(controllerIndex) + 1, 0);
  m_SeaByController[static_cast<size_t>(controllerIndex)] += change;
}

// Must be called after the province has its new controller: the old one is known only from
// m_ControllerIndices. If a sea province goes from controller 3 to controller 7, entry 3 of the
// tally loses 1 and entry 7 gains 1.
void CMap::OnControllerChanged(const CProvince& province)
{
  const int32_t id = province.GetId();
  // A province that merely carries the same id as one of the map's own fails the pointer
  // comparison and leaves the map's lists alone.
  if (GetProvince(id) == &province && static_cast<size_t>(id) < m_ControllerIndices.size())
  {
    CountSea(id, m_ControllerIndices[static_cast<size_t>(id)], -1);
    m_ControllerIndices[static_cast<size_t>(id)] = province.GetController().GetIndex();
    CountSea(id, m_ControllerIndices[static_cast<size_t>(id)], 1);
  }
  OnQuietChanged(province);
}

// Only the index list changes: the sea tally and the quiet state are worked out from the
// controller, not the owner.
void CMap::OnOwnerChanged(const CProvince& province)
{
  const int32_t id = province.GetId();
  if (GetProvince(id) == &province && static_cast<size_t>(id) < m_OwnerIndices.size())
    m_OwnerIndices[static_cast<size_t>(id)] = province.GetOwner().GetIndex();
}

// Refreshes the stored count, and the follow-up bit only when the province turns from empty to
// occupied or back: 0 to 2 and 2 to 0 do, 5 to 3 does not. The quiet state is worked out at every
// call, because it depends on whose units are there and not only on how many.
void CMap::OnUnitsChanged(const CProvince& province)
{
  const int32_t id = province.GetId();
  if (GetProvince(id) == &province && static_cast<size_t>(id) < m_UnitCounts.size())
  {
    // Units come and go by the hundred thousand a day: the follow-up's bit reads only whether there are any.
    int32_t& count = m_UnitCounts[static_cast<size_t>(id)];
    const int32_t now = province.GetNumberOfUnits();
    // The comparison needs the old count, so it stands before the line that overwrites it.
    if ((count == 0) != (now == 0))
      NoteFollowUp(province);
    count = now;
  }
  OnQuietChanged(province);
}

void CMap::OnBlockadeChanged(const CProvince& province) { NoteFollowUp(province); }

void CMap::OnBasedUnitsChanged(const CProvince& province) { NoteFollowUp(province); }

// Works the province's follow-up bit out again from its present state instead of just setting it,
// so the bit clears when the last reason for it has gone. Does nothing while no list is told, or
// for a province that is not the map's own.
void CMap::NoteFollowUp(const CProvince& province)
{
  const int32_t id = province.GetId();
  // Sixty-four ids share a word: id 130 is bit 2 of word 2.
  const size_t word = static_cast<size_t>(id) / 64;
  if (m_ListedProvinces == nullptr || GetProvince(id) != &province || word >= m_FollowUpIds.size())
    return;
  const uint64_t bit = uint64_t{1} << (static_cast<size_t>(id) % 64);
  // A list entry that is not the map's own province keeps its bit set whatever happens to the
  // map's province of that id.
  const bool foreign = word < m_ForeignIds.size() && (m_ForeignIds[word] & bit) != 0;
  // Based units are tallied with the province's own; most provinces hold neither.
  if (foreign || province.GetNumberOfUnits() > 0 || province.IsBlockaded() || province.HasBasedUnits())
    m_FollowUpIds[word] |= bit;
  else
    m_FollowUpIds[word] &= ~bit;
}

// Records which country the province is quiet for: its controller, if no combat is on and the
// units there are the controller's alone, otherwise NOBODY_QUIET. The place and the country list
// are kept up at all times, the bit set only while a list is told.
void CMap::OnQuietChanged(const CProvince& province)
{
  const int32_t id = province.GetId();
  if (GetProvince(id) != &province || static_cast<size_t>(id) >= m_QuietPlaces.size())
    return;
  const int32_t controller = province.GetController().GetIndex();
  SQuietPlace& place = m_QuietPlaces[static_cast<size_t>(id)];
  place.province = &province;
  place.country = province.GetCombats().IsEmpty() && province.HoldsUnitsOfOnly(controller) ? controller : NOBODY_QUIET;
  // A second copy of place.country, in a list of countries alone; the two must change together.
  m_QuietCountries[static_cast<size_t>(id)] = place.country;
  const size_t word = static_cast<size_t>(id) / 64;
  if (m_ListedProvinces == nullptr || word >= m_UnquietIds.size())
    return;
  const uint64_t bit = uint64_t{1} << (static_cast<size_t>(id) % 64);
  // m_ForeignIds is sized together with m_UnquietIds in OnProvincesListed, so the bound tested
  // above covers both.
  if (place.country == NOBODY_QUIET || (m_ForeignIds[word] & bit) != 0)
    m_UnquietIds[word] |= bit;
  else
    m_UnquietIds[word] &= ~bit;
}

// Takes a list of provinces and builds the three bit sets for it from nothing; the hooks above
// then keep the unquiet and follow-up bits current. The list's address is held, not a copy, so
// ForgetListedProvinces has to be called before the list goes. The foreign bits are set only here,
// so a list whose entries are replaced must be told again.
void CMap::OnProvincesListed(const std::vector<CProvince*>& provinces)
{
  m_ListedProvinces = &provinces;
  m_ListedCount = provinces.size();
  // The quiet and foreign bits cover only ids that both the list and the map have; the follow-up
  // bits further down cover the whole list.
  const size_t count = std::min(provinces.size(), m_QuietPlaces.size());
  // Rounds up to whole words: 130 ids take 3 words, 128 take 2.
  m_ForeignIds.assign((count + 63) / 64, 0);
  m_UnquietIds.assign((count + 63) / 64, 0);
  m_AnyForeign = false;
  for (size_t id = 0; id < count; ++id)
  {
    const uint64_t bit = uint64_t{1} << (id % 64);
    const SQuietPlace& place = m_QuietPlaces[id];
    // Foreign means that the list holds, at this id, some other object than the map's own
    // province, so what the map's hooks record does not speak for it.
    if (provinces[id] != GetProvince(static_cast<int32_t>(id)))
    {
      m_ForeignIds[id / 64] |= bit;
      m_AnyForeign = true;
    }
    // An entry never told has no province, and is read as not quiet.
    if (place.province == nullptr || place.country == NOBODY_QUIET || (m_ForeignIds[id / 64] & bit) != 0)
      m_UnquietIds[id / 64] |= bit;
  }
  // Ids past the map's provinces name provinces of the list's own: always read.
  m_FollowUpIds.assign((provinces.size() + 63) / 64, 0);
  for (size_t id = 0; id < provinces.size(); ++id)
  {
    const CProvince* own = id < count ? GetProvince(static_cast<int32_t>(id)) : nullptr;
    // The null test comes first because the later conditions read through own.
    if (own == nullptr || provinces[id] != own || own->GetNumberOfUnits() > 0 || own->IsBlockaded() ||
        own->HasBasedUnits())
      m_FollowUpIds[id / 64] |= uint64_t{1} << (id % 64);
  }
}

// A list other than the one told changes nothing. After a match the bit sets keep their last
// contents, but NoteFollowUp and OnQuietChanged no longer update them.
void CMap::ForgetListedProvinces(const std::vector<CProvince*>& provinces)
{
  if (&provinces == m_ListedProvinces)
    m_ListedProvinces = nullptr;
}

namespace
{
// A band of rows of the province-id bitmap: the pixel count and the box (min x, min y, max x, max y) of every
// id in it.
struct SPixelBand
{
  int32_t firstRow = 0;
  int32_t endRow = 0;
  std::vector<int32_t> counts;
  // Set on an id's first pixel in the band, and read only where the count is not 0: left uninitialised, so
  // that only the boxes of ids in the band touch memory.
  std::unique_ptr<std::array<int32_t, 4>[]> boxes;
};

// Bands of at least sixteen rows, at most sixty-four of them: the work of each is its own, and what they find
// is joined in band order, so the result is that of one walk row by row whatever runs in parallel.
std::vector<SPixelBand> MakeBands(int32_t height, size_t ids)
{
  // Below 32 rows there is a single band, also for a height of 0, whose band is then empty.
  const int32_t count = std::max(1, std::min(64, height / 16));
  std::vector<SPixelBand> bands(static_cast<size_t>(count));
  for (int32_t b = 0; b < count; ++b)
  {
    // Each band ends where the next begins, so no row is missed or taken twice. A height of 100
    // gives 6 bands starting at rows 0, 16, 33, 50, 66 and 83, the last ending at 100. The product
    // is taken in 64 bits so that it cannot overflow.
    bands[static_cast<size_t>(b)].firstRow = static_cast<int32_t>(int64_t{height} * b / count);
    bands[static_cast<size_t>(b)].endRow = static_cast<int32_t>(int64_t{height} * (b + 1) / count);
    bands[static_cast<size_t>(b)].counts.assign(ids, 0);
  }
  return bands;
}
} // namespace

// Calls visit for the pixels with a usable id, row by row and left to right within a band, while
// other bands run at the same time. A visit may therefore write only to its own band or to places
// that no other band writes. The caller checks HasIdRows first.
template <typename Band, typename Visit> void CMap::ForEachIdPixel(std::vector<Band>& bands, Visit&& visit) const
{
  const size_t count = m_Templates.size();
  tbb::parallel_for(size_t{0}, bands.size(),
                    [&](size_t b)
                    {
                      Band& band = bands[b];
                      for (int32_t y = band.firstRow; y < band.endRow; ++y)
                      {
                        const uint8_t* row = IdRow(y);
                        for (int32_t x = 0; x < m_Width; ++x)
                          // An id the definitions do not reach (a bitmap of another map) has no template.
                          if (const size_t id = IdInRow(row, x); id != 0 && id < count)
                            visit(band, x, y, id);
                      }
                    });
}

// Fills the templates' pixel lists in two walks over the same bands: the first counts, the second
// places. Between them each band is given its own stretch of every list, so the parallel writes
// never meet and the order is that of the rows. An id without pixels keeps its list as it was. Ids
// whose pixels did not all fit go into oversized, if it is given.
void CMap::CollectPixels(std::vector<int32_t>* oversized)
{
  if (!HasIdRows())
    return;
  const size_t count = m_Templates.size();
  std::vector<SPixelBand> bands = MakeBands(m_Height, count);
  // The pixels of each id in each band, so that every band knows where its pixels go in the lists.
  ForEachIdPixel(bands, [](SPixelBand& band, int32_t, int32_t, size_t id) { ++band.counts[id]; });
  // A list holds at most MAX_PROVINCE_PIXELS + 1 pixels; counts become each band's first place in the lists.
  for (size_t id = 0; id < count; ++id)
  {
    int32_t total = 0;
    for (SPixelBand& band : bands)
    {
      // Swaps the band's count for the number of pixels in the bands before it. With 3, 0 and 2
      // pixels in three bands, the counts become 0, 3 and 3 and the total 5, so the third band
      // writes places 3 and 4.
      const int32_t inBand = band.counts[id];
      band.counts[id] = total;
      total += inBand;
    }
    if (total == 0)
      continue;
    std::vector<CPoint<int32_t>>& pixels = m_Templates[id]->GetPixelList();
    const int32_t kept = std::min(total, MAX_PROVINCE_PIXELS + 1);
    // The list gets its final length before the second walk, as a list growing while several bands
    // write to it would move its pixels.
    pixels.assign(static_cast<size_t>(kept), CPoint<int32_t>{});
    if (total > kept && oversized != nullptr)
      oversized->push_back(static_cast<int32_t>(id));
  }
  ForEachIdPixel(bands,
                 [this](SPixelBand& band, int32_t x, int32_t y, size_t id)
                 {
                   std::vector<CPoint<int32_t>>& pixels = m_Templates[id]->GetPixelList();
                   // The count now serves as the band's next free place. It goes on rising past
                   // the cap, so what is left out of an oversized list is the end of the row
                   // order.
                   const int32_t place = band.counts[id]++;
                   if (place < static_cast<int32_t>(pixels.size()))
                     pixels[static_cast<size_t>(place)] = {x, y};
                 });
}

// Finds each id's pixel count and bounding box, band by band in parallel, then joins the bands and
// stores the result in the templates. While m_Rebuilding is set it also collects the pixel lists
// and logs the provinces too large for them.
void CMap::BuildPixelTable()
{
  // The table of each pixel's template is the id bitmap itself, read through the templates by id: a copy of
  // pointers would cost eight bytes a pixel to fill on every start.
  const size_t count = m_Templates.size();
  std::vector<SPixelBand> bands = MakeBands(m_Height, count);
  // Plain new without parentheses leaves the integers unset; std::make_unique would write zeros
  // over the whole array.
  for (SPixelBand& band : bands)
    band.boxes.reset(new std::array<int32_t, 4>[count]);
  if (HasIdRows())
    ForEachIdPixel(bands,
                   [](SPixelBand& band, int32_t x, int32_t y, size_t id)
                   {
                     // Rows are walked downwards, so the first pixel already has the smallest y
                     // and the latest one the largest; only x needs comparing.
                     std::array<int32_t, 4>& box = band.boxes[id];
                     if (band.counts[id]++ == 0)
                       box = {x, y, x, y};
                     else
                     {
                       box[0] = std::min(box[0], x);
                       box[2] = std::max(box[2], x);
                       box[3] = y;
                     }
                   });
  for (size_t id = 1; id < count; ++id)
  {
    int32_t total = 0;
    std::array<int32_t, 4> joined{};
    for (const SPixelBand& band : bands)
    {
      if (band.counts[id] == 0)
        continue;
      const std::array<int32_t, 4>& box = band.boxes[id];
      // Bands are joined from top to bottom, so the smallest y stays that of the first band with
      // the id and the largest is that of the last. Boxes from rows 10 to 15 and 16 to 20 join to
      // 10 to 20.
      joined = total == 0 ? box
                          : std::array<int32_t, 4>{std::min(joined[0], box[0]), joined[1], std::max(joined[2], box[2]),
                                                   box[3]};
      total += band.counts[id];
    }
    if (total == 0)
      continue;
    CProvinceTemplate& provinceTemplate = *m_Templates[id];
    if (provinceTemplate.GetPixelCount() > 0)
    {
      // Pixels counted before widen the box as CountPixel would.
      const int32_t* before = provinceTemplate.GetBoundingBox();
      joined = {std::min(joined[0], before[0]), std::min(joined[1], before[1]),
                std::max(joined[2], before[0] + before[2] - 1), std::max(joined[3], before[1] + before[3] - 1)};
    }
    // Turns the inclusive corners into a corner and a size: x from 4 to 9 is a width of 6.
    const int32_t box[4] = {joined[0], joined[1], joined[2] - joined[0] + 1, joined[3] - joined[1] + 1};
    // The total is added to the count the template already has, so the bitmap's pixels must not
    // have been counted there before.
    provinceTemplate.SetPixelExtent(provinceTemplate.GetPixelCount() + total, box);
  }
  if (!m_Rebuilding)
    return;
  std::vector<int32_t> oversized;
  CollectPixels(&oversized);
  for (const int32_t id : oversized)
    KLOG(LOG_ERROR) << "MAP error: Too large province " << id << std::endl;
}

void CMap::GatherPixelLists()
{
  // Every template is released first, because CollectPixels passes over ids without pixels and
  // would leave their old lists standing.
  for (const auto& provinceTemplate : m_Templates)
    provinceTemplate->ReleasePixels();
  CollectPixels(nullptr);
}

// Visits a province's pixels row by row, from its list if that is complete and otherwise by
// searching its bounding box in the bitmap. A list that was not gathered is shorter than the pixel
// count too, so callers get the same pixels either way, only more slowly.
template <typename Visit> void CMap::ForEachPixel(const CProvinceTemplate& provinceTemplate, Visit&& visit) const
{
  const std::vector<CPoint<int32_t>>& pixels = provinceTemplate.GetPixels();
  if (static_cast<int32_t>(pixels.size()) >= provinceTemplate.GetPixelCount())
  {
    for (const CPoint<int32_t>& pixel : pixels)
      visit(pixel.x, pixel.y);
    return;
  }
  // The list was capped: the bounding box gives the same pixels in the same order.
  const int32_t* box = provinceTemplate.GetBoundingBox();
  for (int32_t y = box[1]; y < box[1] + box[3]; ++y)
    for (int32_t x = box[0]; x < box[0] + box[2]; ++x)
      if (GetProvinceIdAt(x, y) == provinceTemplate.GetId())
        visit(x, y);
}

// Records a plain adjacency for every two provinces with pixels side by side or one above the
// other; touching at a corner does not count. The pixel counts and boxes of BuildPixelTable must
// be there first, since ForEachPixel depends on them.
void CMap::ComputeAdjacencies()
{
  static constexpr int32_t OFFSETS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const int32_t count = static_cast<int32_t>(m_Templates.size());
  // Each province's own scan: the ids its pixels touch, each once, in the order found. The scans only read the
  // bitmap, so they run in parallel; the records are then made in id order, as one scan after the other would.
  std::vector<std::vector<int32_t>> touched(static_cast<size_t>(count));
  // Each scan writes only to its own entry of touched, whose length is already fixed, so no lock
  // is needed. With no templates the upper bound of 1 makes the range empty.
  tbb::parallel_for(1, std::max(1, count),
                    [&](int32_t id)
                    {
                      std::vector<int32_t>& found = touched[static_cast<size_t>(id)];
                      ForEachPixel(*m_Templates[static_cast<size_t>(id)],
                                   [&](int32_t x, int32_t y)
                                   {
                                     for (const auto& offset : OFFSETS)
                                     {
                                       // The map is closed from east to west: in a width of 100,
                                       // the pixel right of x 99 is x 0 and the one left of x 0 is
                                       // x 99. Rows above the top and below the bottom do not
                                       // exist and are skipped.
                                       int32_t nx = x + offset[0];
                                       if (nx < 0)
                                         nx += m_Width;
                                       else if (nx >= m_Width)
                                         nx -= m_Width;
                                       const int32_t ny = y + offset[1];
                                       if (ny < 0 || ny >= m_Height)
                                         continue;
                                       const int32_t neighbour = GetProvinceIdAt(nx, ny);
                                       if (neighbour == 0 || neighbour == id || neighbour >= count ||
                                           std::find(found.begin(), found.end(), neighbour) != found.end())
                                         continue;
                                       found.push_back(neighbour);
                                     }
                                   });
                    });
  // Both sides of a pair are recorded at the lower id's turn. For 3 and 8, id 3 adds a record to
  // each; when 8 comes, 3 already knows it and nothing is added. This order also fixes the order
  // of records that RebuildSearchGraph copies.
  for (int32_t id = 1; id < count; ++id)
  {
    CProvinceTemplate& provinceTemplate = *m_Templates[static_cast<size_t>(id)];
    for (const int32_t neighbour : touched[static_cast<size_t>(id)])
    {
      CProvinceTemplate& other = *m_Templates[static_cast<size_t>(neighbour)];
      if (!other.IsAdjacentTo(id))
      {
        other.AddAdjacency({ADJACENCY_PLAIN, id, 0, 0, 0});
        provinceTemplate.AddAdjacency({ADJACENCY_PLAIN, neighbour, 0, 0, 0});
      }
    }
  }
  for (int32_t id = 0; id < count; ++id)
  {
    const CProvinceTemplate& provinceTemplate = *m_Templates[static_cast<size_t>(id)];
    CString line = "Adjacencies for " + CString(id) + " ==> ";
    if (provinceTemplate.GetAdjacencyCount() == 0)
      line += "NONE";
    for (const CAdjacency& adjacency : provinceTemplate.GetAdjacencies())
      line += CString(adjacency.neighbour) + " ";
    KLOG(LOG_SETUP) << line << std::endl;
  }
}

void CMap::ReadAdjacencyFile()
{
  RequireMapFileName(m_Definition.adjacencies, "adjacencies");
  CLineReader reader(new VirtualFile(m_Definition.adjacencies, FileStream::TYPE_TEXT, false));
  ReadAdjacencyFile(reader);
}

// Reads rows of from, to, type and through, and retypes or adds the adjacency on both provinces. A
// negative first number ends the reading, even if rows follow. A row 12, 15, sea, 40 makes 12 and
// 15 sea neighbours by way of 40 and marks 40 as a passage; a through of 0 means none.
void CMap::ReadAdjacencyFile(CLineReader& reader)
{
  const int32_t count = GetProvinceCount();
  // Id 0 is no province here. The range test has to pass before GetTemplate's results are used, as
  // they are dereferenced without a null test.
  auto isProvince = [count](int32_t id) { return id >= 1 && id < count; };
  reader.SkipLines(1);
  int32_t from = 0;
  bool more = reader.ReadInt(from);
  while (from >= 0 && more)
  {
    if (from == 0)
    {
      more = reader.ReadInt(from);
      continue;
    }
    int32_t to = 0;
    CString type;
    int32_t through = 0;
    reader.ReadInt(to);
    reader.ReadField(type);
    reader.ReadInt(through);
    // A type that matches none of the three words, an empty one included, counts as plain.
    const int32_t kind = type == "river" ? ADJACENCY_RIVER
                         : type == "sea" ? ADJACENCY_SEA
                         : type == "impassable" ? ADJACENCY_IMPASSABLE
                                                : ADJACENCY_PLAIN;
    // A province cannot border itself.
    if (isProvince(from) && isProvince(to) && from != to && (through == 0 || isProvince(through)))
    {
      CProvinceTemplate& first = *GetTemplate(from);
      CProvinceTemplate& second = *GetTemplate(to);
      // A pair already found in the bitmap gets its kind and passage changed instead of a second
      // record. Asking one side is enough, because ComputeAdjacencies and this method add records
      // to both sides together.
      if (first.IsAdjacentTo(to))
      {
        for (int32_t i = 0; i < first.GetAdjacencyCount(); ++i)
          if (first.GetAdjacency(i).neighbour == to)
            first.SetAdjacencyType(i, kind, through);
        for (int32_t i = 0; i < second.GetAdjacencyCount(); ++i)
          if (second.GetAdjacency(i).neighbour == from)
            second.SetAdjacencyType(i, kind, through);
      }
      else
      {
        first.AddAdjacency({kind, to, through, 0, 0});
        second.AddAdjacency({kind, from, through, 0, 0});
      }
      if (through != 0)
        GetTemplate(through)->SetPassage(true);
    }
    reader.SkipRestOfLine();
    more = reader.ReadInt(from);
  }
}

// Copies the templates' adjacencies, centres and terrain into flat arrays indexed by id. They are
// copies: an adjacency added or retyped afterwards shows in the graph only after another call.
void CMap::RebuildSearchGraph()
{
  DropSeaParts();
  CConvoyRouteStamps::NoteWorld();
  m_GraphSerial = NextGraphSerial();
  SSearchGraph& graph = m_SearchGraph;
  // One entry more than there are templates: the records of an id run from its own entry up to the
  // next id's. Templates with 0, 2 and 3 adjacencies give 0, 0, 2, 5.
  graph.firstRecord.assign(m_Templates.size() + 1, 0);
  graph.records.clear();
  graph.places.clear();
  graph.places.reserve(m_Templates.size());
  graph.openSea.assign(m_Templates.size(), 0);
  graph.land.assign(m_Templates.size(), 0);
  graph.terrainCount = 0;
  // Stays true only if every template and the province at the same index point to each other; a
  // single mismatch clears it for the whole graph.
  graph.mapProvinces = m_Provinces.size() == m_Templates.size();
  for (size_t id = 0; id < m_Templates.size(); ++id)
  {
    const CProvinceTemplate& provinceTemplate = *m_Templates[id];
    graph.firstRecord[id] = static_cast<int32_t>(graph.records.size());
    graph.records.insert(graph.records.end(), provinceTemplate.GetAdjacencies().begin(),
                         provinceTemplate.GetAdjacencies().end());
    const CTerrain* terrain = provinceTemplate.GetTerrain();
    // No terrain and a negative index both become -1, which leaves terrainCount alone, as -1 + 1
    // is 0. With a highest index of 6 the count is 7.
    const int32_t terrainIndex = terrain != nullptr && terrain->GetIndex() >= 0 ? terrain->GetIndex() : -1;
    graph.places.push_back({{provinceTemplate.GetCenterX(), provinceTemplate.GetCenterY()}, terrainIndex});
    graph.terrainCount = std::max(graph.terrainCount, terrainIndex + 1);
    graph.openSea[id] = !provinceTemplate.IsLand() && !provinceTemplate.IsLake() ? 1 : 0;
    graph.land[id] = provinceTemplate.IsLand() ? 1 : 0;
    if (graph.mapProvinces &&
        (provinceTemplate.GetProvince() == nullptr || provinceTemplate.GetProvince() != m_Provinces[id].get() ||
         m_Provinces[id]->GetTemplate() != &provinceTemplate))
      graph.mapProvinces = false;
  }
  graph.firstRecord[m_Templates.size()] = static_cast<int32_t>(graph.records.size());
  // Steps follow the records one for one, so firstRecord serves for both arrays.
  graph.steps.clear();
  graph.steps.reserve(graph.records.size());
  for (const CAdjacency& record : graph.records)
  {
    // The neighbour's id and the flags share one number. NEIGHBOUR is the mask that takes the id
    // out again and also stands in for an id that is negative or too large to fit.
    uint32_t link = record.neighbour >= 0 && static_cast<uint32_t>(record.neighbour) < SSearchGraph::SStep::NEIGHBOUR
                        ? static_cast<uint32_t>(record.neighbour)
                        : SSearchGraph::SStep::NEIGHBOUR;
    // A sea adjacency without a through province gets no flag.
    if (record.kind == ADJACENCY_IMPASSABLE)
      link |= SSearchGraph::SStep::CLOSED;
    else if (record.kind == ADJACENCY_SEA && record.through != 0)
      link |= SSearchGraph::SStep::CROSSING;
    graph.steps.push_back({link, record.cost, record.through});
  }
  graph.firstLandStep.assign(m_Templates.size() + 1, 0);
  graph.landSteps.clear();
  // Gathers, for each id, the steps that lead onto land, so that a walk over land need not test
  // closed steps or terrain again. The starting province is not tested, so a sea province has its
  // coasts here.
  for (size_t id = 0; id < m_Templates.size(); ++id)
  {
    graph.firstLandStep[id] = static_cast<int32_t>(graph.landSteps.size());
    for (int32_t record = graph.firstRecord[id]; record < graph.firstRecord[id + 1]; ++record)
    {
      const SSearchGraph::SStep& step = graph.steps[static_cast<size_t>(record)];
      const int32_t neighbour = static_cast<int32_t>(step.link & SSearchGraph::SStep::NEIGHBOUR);
      // The range test stands before the template is read, so a neighbour beyond the templates is
      // dropped and not looked up.
      if ((step.link & SSearchGraph::SStep::CLOSED) == 0 && neighbour != static_cast<int32_t>(id) &&
          static_cast<size_t>(neighbour) < m_Templates.size() && m_Templates[static_cast<size_t>(neighbour)]->IsLand())
        graph.landSteps.push_back(step);
    }
  }
  // The closing entry gives the last id an end to its steps, as in firstRecord.
  graph.firstLandStep[m_Templates.size()] = static_cast<int32_t>(graph.landSteps.size());
}

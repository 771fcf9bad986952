// The map's caches in the per-user write folder, under the cache folder of the map (its resolved data path):
// the stamp "time" and its out-of-date test, the province-id bitmap, the adjacencies, the naval distances, the
// climate values and the renderer's "map.bin". Every cache is checked whole before the map takes anything
// from it; a damaged one is logged once and made again.
#include "map/mapcache.h"

#include "core/byteblob.h"
#include "core/codepage.h"
#include "core/exception.h"
#include "core/log.h"
#include "files/filestream.h"
#include "files/virtualfilesystem.h"
#include "gfx/bitmap.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/map_local.h"
#include "map/provincetemplate.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// Does not own the cache. The CMapCache constructor points it at the new object, so the latest one
// made wins, and the destructor clears it only while it still points at the object being
// destroyed.
CMapCache* g_MapCache = nullptr;

// The cache version the stamp holds.
constexpr int32_t CACHE_VERSION = 17;
// Five 32-bit fields of four bytes: kind, neighbour, through, cost and direction, in the order
// WriteAdjacencyCache puts them. A further field would have to change this size, the reader and
// the writer together.
constexpr size_t ADJACENCY_RECORD_SIZE = 20;

std::filesystem::path DiscPath(const CString& path) { return std::filesystem::path(Cp1252ToUtf8(path.GetBuffer())); }

// The file of the path in the write folder, where every cache lives.
std::filesystem::path WriteFolderFile(const CString& path)
{
  // The path has to be relative: the / of std::filesystem::path drops its left side when the right
  // side is absolute, and the result would then lie outside the write folder.
  return DiscPath(VirtualFileSystem::GetWriteFolder()) / DiscPath(path);
}

// Answers false for an empty path, a missing file, a folder or a failed query. The error_code
// overloads keep std::filesystem from throwing, so a missing file is an ordinary answer the caller
// can act on. The time is meaningful only when the answer is true.
bool ModificationTime(const std::filesystem::path& file, std::filesystem::file_time_type& time)
{
  std::error_code error;
  if (file.empty() || !std::filesystem::is_regular_file(file, error))
    return false;
  time = std::filesystem::last_write_time(file, error);
  return !error;
}

// The callers return false straight after this, so a file with many bad records gives one line
// that names the first.
void LogDamaged(const CString& path, const std::string& reason)
{
  KLOG(LOG_ERROR) << "Map cache " << path << " is damaged (" << reason << "); it is made again." << std::endl;
}

// The Part of the loading that reads a cache the file system could not open.
void LogMissing(const CString& path)
{
  // Called by the adjacency and naval readers. The province, climate and renderer readers answer
  // false for a missing file without a line.
  KLOG(LOG_ERROR) << "File exception:\nCould not open file: " << path << std::endl;
}

int32_t Little32(const uint8_t* bytes)
{
  // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more would not
  // fit a signed int. The bytes 2C 01 00 00 give 300 and FE FF FF FF give -2, whatever the byte
  // order or alignment rules of the machine.
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

void PutLittle32(std::vector<uint8_t>& out, int32_t value)
{
  // The inverse of Little32. The conversion to unsigned keeps the bit pattern of a negative value,
  // so -2 goes out as FE FF FF FF and is read back as -2.
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// The width and height a Windows BMP file's header gives; false when the file cannot be read as one.
bool ReadBitmapSize(const CString& path, int32_t& width, int32_t& height)
{
  // Just enough of the file to reach the end of the height field: the width is the four bytes at
  // 18 and the height the four at 22. The pixels are never decoded, which keeps the size check
  // cheap on a start that uses the cache.
  uint8_t header[26];
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    // A shorter file is turned away before the read, so that no part of the header is used
    // uninitialised.
    if (file.GetLength() < static_cast<int32_t>(sizeof header))
      return false;
    file.Read(header, sizeof header);
  }
  catch (const CException&)
  {
    return false;
  }
  if (header[0] != 'B' || header[1] != 'M')
    return false;
  width = Little32(header + 18);
  height = Little32(header + 22);
  return true;
}
} // namespace

bool ReadCacheFile(const CString& path, CByteBlob& bytes)
{
  std::error_code error;
  const std::filesystem::path own = WriteFolderFile(path);
  const CString real = VirtualFileSystem::GetRealPath(path);
  // GetRealPath tells which file the search path would open. Only when that is the very file in
  // the write folder is it read; equivalent compares the files themselves, not the spelling of
  // their paths. A missing file sets the error and ends here too.
  if (real.IsEmpty() || !std::filesystem::equivalent(DiscPath(real), own, error) || error)
    return false;
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    file.ReadAll(bytes);
  }
  catch (const CException&)
  {
    return false;
  }
  return true;
}

void WriteCacheFile(const CString& path, const void* data, size_t size)
{
  bool written = true;
  try
  {
    // The file lives only inside the try block, so it is closed before its size is asked for
    // below. With the size taken while it was open, buffered data could be missing from the count.
    VirtualFile file(path, FileStream::TYPE_BINARY, true);
    if (size > 0)
      file.WriteData(data, static_cast<int32_t>(size));
  }
  catch (const CException&)
  {
    written = false;
  }
  // A part of the file (a full disc, noticed as late as the close) would be met as a damaged cache.
  std::error_code error;
  const std::filesystem::path own = WriteFolderFile(path);
  // A failed size query counts as a bad write as well. The same error variable takes the outcome
  // of the removal, which is ignored: with nothing to remove there is nothing left to do.
  if (!written || std::filesystem::file_size(own, error) != size || error)
    std::filesystem::remove(own, error);
}

// --- The stamp ---

std::vector<CString> CMap::GetCacheSourceFiles() const
{
  // The sources of all the caches the stamp speaks for. When one of these is newer than the stamp,
  // the whole set is made again, not just the cache that file feeds.
  return {m_DefaultMapPath,     m_Definition.positions, m_Definition.terrainDefinition, m_Definition.provinces,
          m_Definition.terrain, m_Definition.definitions, m_Definition.adjacencies};
}

std::vector<CString> CMap::GetMapCacheSourceFiles() const
{
  // The renderer's cache is dated by its own file, not by the stamp, so it has its own list. That
  // list has the continent and region files, which the stamp's list lacks, and leaves out the
  // default map file.
  return {m_Definition.positions,   m_Definition.provinces,         m_Definition.terrain,
          m_Definition.definitions, m_Definition.adjacencies,       m_Definition.terrainDefinition,
          m_Definition.continent,   m_Definition.region};
}

namespace
{
// Whether the cache in the write folder is missing, or a source file is missing or newer.
bool IsOlderThanSources(const CString& cache, const std::vector<CString>& sources)
{
  std::filesystem::file_time_type stamp;
  // Without a cache there is nothing to compare, so the sources are not looked at.
  if (!ModificationTime(WriteFolderFile(cache), stamp))
    return true;
  for (const CString& source : sources)
  {
    std::filesystem::file_time_type time;
    // Only a strictly newer source counts: one with the same time as the cache leaves it in use. A
    // source that cannot be found or dated counts as newer, so the doubt ends in a rebuild.
    if (!ModificationTime(DiscPath(VirtualFileSystem::GetRealPath(source)), time) || time > stamp)
      return true;
  }
  return false;
}
} // namespace

// Only the time of the stamp file is compared. The stamp has to be written after the caches it
// vouches for, as LoadMap does: a load that fails halfway leaves the old stamp, and the next start
// rebuilds again.
bool CMap::IsCacheOutOfDate() const { return IsOlderThanSources(m_CacheTimePath, GetCacheSourceFiles()); }

void CMap::WriteCacheVersion() const
{
  // Four bytes, 11 00 00 00 for version 17. Writing them again also renews the file's modification
  // time, which is what IsCacheOutOfDate compares with the sources.
  std::vector<uint8_t> bytes;
  PutLittle32(bytes, CACHE_VERSION);
  WriteCacheFile(m_CacheTimePath, bytes.data(), bytes.size());
}

// Sums the same four bytes the stamp file holds, without reading that file, so the result depends
// on CACHE_VERSION alone.
int32_t CMap::GetCacheVersionChecksum()
{
  std::vector<uint8_t> bytes;
  PutLittle32(bytes, CACHE_VERSION);
  CFileChecksum sums;
  sums.Add(bytes.data(), bytes.size());
  return static_cast<int32_t>(sums.GetValue());
}

// --- The province-id bitmap ---

bool CMap::ReadProvinceCache()
{
  CByteBlob bytes;
  if (!ReadCacheFile(m_ProvinceCachePath, bytes))
    return false;
  // Loaded into a local bitmap and moved into the map only after the last check, so a refused
  // cache leaves the map's ids and size untouched and MakeProvinceIds can start from there.
  auto ids = std::make_unique<CBitmap>();
  int32_t width = 0;
  int32_t height = 0;
  if (!ids->Load(bytes.GetData(), bytes.GetSize()) || ids->GetBitDepth() != 16)
  {
    LogDamaged(m_ProvinceCachePath, "no 16-bit bitmap");
    return false;
  }
  RequireMapFileName(m_Definition.provinces, "provinces");
  // The size comes from the header of the provinces bitmap itself. A cache made from a bitmap of
  // another size would put ids on the wrong pixels even if each id were valid.
  if (!ReadBitmapSize(m_Definition.provinces, width, height) || ids->GetWidth() != width ||
      ids->GetHeight() != height)
  {
    LogDamaged(m_ProvinceCachePath, "not the size of " + std::string(m_Definition.provinces.GetBuffer()));
    return false;
  }
  // The headers and the rows, each padded to four bytes, as the engine bitmap writes them.
  const size_t rowSize = (static_cast<size_t>(width) * 2 + 3) / 4 * 4;
  if (bytes.GetSize() != 54 + rowSize * static_cast<size_t>(height))
  {
    LogDamaged(m_ProvinceCachePath, std::to_string(bytes.GetSize()) + " bytes for its size");
    return false;
  }
  const int32_t count = GetProvinceCount();
  for (int32_t y = 0; y < height; ++y)
  {
    const uint8_t* row = ids->GetPixelAddress(0, y);
    // Ids are stored low byte first, so 2C 01 is 300. Each must be below the province count,
    // because later code uses them as indices. With a count of 0 the limit is 1, so that id 0, no
    // province, still passes.
    for (int32_t x = 0; x < width; ++x)
      if ((row[2 * x] | row[2 * x + 1] << 8) >= std::max(count, 1))
      {
        LogDamaged(m_ProvinceCachePath, "an id past the province count");
        return false;
      }
  }
  m_ProvinceIds = std::move(ids);
  m_Width = width;
  m_Height = height;
  return true;
}

void CMap::WriteProvinceCache() const
{
  std::vector<uint8_t> bytes;
  // With no bitmap, or one that cannot be saved, no file is written and the next start makes the
  // ids again.
  if (m_ProvinceIds && m_ProvinceIds->Save(bytes))
    WriteCacheFile(m_ProvinceCachePath, bytes.data(), bytes.size());
}

// --- Adjacencies ---

bool CMap::ReadAdjacencyCache()
{
  CByteBlob bytes;
  if (!ReadCacheFile(m_AdjacencyCachePath, bytes))
  {
    LogMissing(m_AdjacencyCachePath);
    return false;
  }
  const int32_t count = static_cast<int32_t>(m_Templates.size());
  const uint8_t* data = bytes.GetData();
  const size_t size = bytes.GetSize();
  size_t offset = 0;
  // Everything is gathered here first and given to the templates only after the whole file has
  // passed. A file refused at its last record therefore leaves no half-filled adjacency lists for
  // ComputeAdjacencies to add to.
  std::vector<std::vector<CAdjacency>> records(static_cast<size_t>(count));
  // For each neighbour, the last province that listed it. A second record with the same neighbour
  // finds the current id already there and is refused, and the table needs no clearing between
  // provinces; -1 matches no id.
  std::vector<int32_t> seen(static_cast<size_t>(count), -1);
  auto isProvince = [count](int32_t id) { return id >= 1 && id < count; };
  for (int32_t id = 0; id < count; ++id)
  {
    // The offset never passes the size, so this unsigned subtraction cannot wrap round.
    if (size - offset < 4)
    {
      LogDamaged(m_AdjacencyCachePath, "cut short at province " + std::to_string(id));
      return false;
    }
    const int32_t n = Little32(data + offset);
    offset += 4;
    // A province lists every other at most once.
    if (n < 0 || n > count - 1)
    {
      LogDamaged(m_AdjacencyCachePath, "a record count of " + std::to_string(n) + " for province " + std::to_string(id));
      return false;
    }
    // Dividing what is left, rather than multiplying the count, avoids overflow: with 50 bytes
    // left 50 / 20 = 2 records fit, and a count of 3 is refused before memory is reserved for it.
    if ((size - offset) / ADJACENCY_RECORD_SIZE < static_cast<size_t>(n))
    {
      LogDamaged(m_AdjacencyCachePath, "cut short at province " + std::to_string(id));
      return false;
    }
    std::vector<CAdjacency>& list = records[static_cast<size_t>(id)];
    list.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k, offset += ADJACENCY_RECORD_SIZE)
    {
      const CAdjacency record{Little32(data + offset), Little32(data + offset + 4), Little32(data + offset + 8),
                              Little32(data + offset + 12), Little32(data + offset + 16)};
      // The ids are tested before they index anything: isProvince stands ahead of the look-up in
      // seen. A through of 0 means the crossing passes no province, while a neighbour of 0 is
      // refused.
      const bool good = record.kind >= ADJACENCY_PLAIN && record.kind <= ADJACENCY_IMPASSABLE &&
                        isProvince(record.neighbour) && record.neighbour != id &&
                        seen[static_cast<size_t>(record.neighbour)] != id &&
                        (record.through == 0 || isProvince(record.through)) && record.cost >= 0 &&
                        record.direction >= 0 && record.direction <= 1000;
      if (!good)
      {
        LogDamaged(m_AdjacencyCachePath, "a record of province " + std::to_string(id) + " outside its ranges");
        return false;
      }
      seen[static_cast<size_t>(record.neighbour)] = id;
      list.push_back(record);
    }
  }
  // Bytes left over mean the file was made for another number of provinces, even if every record
  // read so far looked right.
  if (offset != size)
  {
    LogDamaged(m_AdjacencyCachePath, "longer than the provinces' records");
    return false;
  }
  for (int32_t id = 0; id < count; ++id)
    for (const CAdjacency& record : records[static_cast<size_t>(id)])
    {
      m_Templates[static_cast<size_t>(id)]->AddAdjacency(record);
      // The adjacencies file marks the provinces its crossings pass through: the records remember them.
      if (record.through != 0)
        m_Templates[static_cast<size_t>(record.through)]->SetPassage(true);
    }
  return true;
}

void CMap::WriteAdjacencyCache() const
{
  std::vector<uint8_t> bytes;
  for (const auto& provinceTemplate : m_Templates)
  {
    // One block per template in id order: the count, then its records. The reader relies on that
    // order, since no id is stored. The costs must already be calculated, because a start that
    // reads this file does not calculate them.
    PutLittle32(bytes, provinceTemplate->GetAdjacencyCount());
    for (const CAdjacency& record : provinceTemplate->GetAdjacencies())
      for (const int32_t field : {record.kind, record.neighbour, record.through, record.cost, record.direction})
        PutLittle32(bytes, field);
  }
  WriteCacheFile(m_AdjacencyCachePath, bytes.data(), bytes.size());
}

// --- Naval distances ---

bool CMap::ReadNavalDistanceCache()
{
  CByteBlob bytes;
  if (!ReadCacheFile(m_NavalDistanceCachePath, bytes))
  {
    LogMissing(m_NavalDistanceCachePath);
    return false;
  }
  const size_t entries = m_NavalDistances.size();
  // The file has no header, so its exact length is the only sign that it fits the current table,
  // which must have its size before this call.
  if (bytes.GetSize() != entries * 2)
  {
    LogDamaged(m_NavalDistanceCachePath, std::to_string(bytes.GetSize()) + " bytes for " + std::to_string(entries) +
                                             " entries");
    return false;
  }
  const uint8_t* data = bytes.GetData();
  // A province is no distance from itself.
  for (int32_t index = 0; index < m_SeaIndexCount; ++index)
  {
    // The diagonal is checked for all sea indices before the first entry is stored, so a refused
    // file leaves the table as it was.
    const size_t at = static_cast<size_t>(GetNavalDistanceIndex(index, index, m_SeaIndexCount)) * 2;
    if (data[at] != 0 || data[at + 1] != 0)
    {
      LogDamaged(m_NavalDistanceCachePath, "a distance from sea index " + std::to_string(index) + " to itself");
      return false;
    }
  }
  for (size_t k = 0; k < entries; ++k)
    m_NavalDistances[k] = static_cast<uint16_t>(data[2 * k] | data[2 * k + 1] << 8);
  return true;
}

void CMap::WriteNavalDistanceCache() const
{
  std::vector<uint8_t> bytes(m_NavalDistances.size() * 2);
  for (size_t k = 0; k < m_NavalDistances.size(); ++k)
  {
    // Low byte first, as the reader expects: a distance of 300 is written as 2C 01.
    bytes[2 * k] = static_cast<uint8_t>(m_NavalDistances[k]);
    bytes[2 * k + 1] = static_cast<uint8_t>(m_NavalDistances[k] >> 8);
  }
  WriteCacheFile(m_NavalDistanceCachePath, bytes.data(), bytes.size());
}

// --- Climate ---

bool CMap::ReadClimateCache(std::vector<int32_t>& values)
{
  CByteBlob bytes;
  if (!ReadCacheFile(m_ClimateCachePath, bytes))
    return false;
  const size_t count = m_Templates.size();
  if (bytes.GetSize() != count * 4)
  {
    LogDamaged(m_ClimateCachePath, std::to_string(bytes.GetSize()) + " bytes for " + std::to_string(count) +
                                       " provinces");
    return false;
  }
  // The caller's vector is filled while it is checked, so after a false answer it may hold some
  // values of the bad file; ApplyClimate clears it before filling it from the bitmap.
  values.resize(count);
  for (size_t id = 0; id < count; ++id)
  {
    values[id] = Little32(bytes.GetData() + 4 * id);
    if (values[id] < 0 || values[id] > 255)
    {
      LogDamaged(m_ClimateCachePath, "a value outside 0 to 255 for province " + std::to_string(id));
      return false;
    }
  }
  return true;
}

void CMap::WriteClimateCache(const std::vector<int32_t>& values) const
{
  std::vector<uint8_t> bytes;
  bytes.reserve(values.size() * 4);
  for (const int32_t value : values)
    PutLittle32(bytes, value);
  WriteCacheFile(m_ClimateCachePath, bytes.data(), bytes.size());
}

// --- The renderer's map cache ---

CMapCache* GetMapCache() { return g_MapCache; }

CMapCache::CMapCache(const CMap& map)
    : m_Map(map), m_Width(map.GetWidth()), m_Height(map.GetHeight()), m_Path(map.GetCacheFolder() + "map.bin")
{
  // Registered before the data exists, so GetMapCache already gives this object while the reading
  // or building below is still going on.
  g_MapCache = this;
  // The time test comes first, so a stale file is never opened. Read changes no member when it
  // fails, and Build then fills both tables from nothing. The result of Write is not needed: the
  // cache in memory is complete either way.
  if (!IsOlderThanSources(m_Path, map.GetMapCacheSourceFiles()) && Read())
    return;
  Build();
  Write();
}

CMapCache::~CMapCache()
{
  // Another cache may have been made since this one; its registration must survive the destruction
  // of the older object.
  if (g_MapCache == this)
    g_MapCache = nullptr;
}

void CMapCache::Build()
{
  m_Built = true;
  m_RiverPoints.clear();
  // Row by row from the top, left to right. Read insists on this order, so a change to the loops
  // would make every written file be refused.
  for (int32_t y = 0; y < m_Height; ++y)
    for (int32_t x = 0; x < m_Width; ++x)
      if (m_Map.GetRiverAt(x, y) == 0)
        m_RiverPoints.push_back({x, y});

  // One more cell than pixels in each direction. On a map 4 pixels wide a grid row has 5 cells, so
  // cell (2, 1) is at 2 + 1 * 5 = 7.
  const int32_t gridWidth = m_Width + 1;
  m_Grid.assign(static_cast<size_t>(gridWidth) * static_cast<size_t>(m_Height + 1), 0);
  auto cell = [this, gridWidth](int32_t x, int32_t y) -> uint8_t&
  { return m_Grid[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(gridWidth)]; };
  // Replaces the code in the low four bits and keeps the neighbour bits: the cell to the left may
  // have set LEFT_HAS_RIGHT_CUT here before this cell gets its own code.
  auto setCode = [&cell](int32_t x, int32_t y, uint8_t code) { cell(x, y) = (cell(x, y) & 0xF0) | code; };
  auto code = [&cell](int32_t x, int32_t y) { return cell(x, y) & 0x0F; };
  auto id = [this](int32_t x, int32_t y) { return m_Map.GetProvinceIdAt(x, y); };
  auto sea = [this](int32_t province) { return m_Map.IsSeaProvince(province); };
  auto land = [&sea](int32_t province) { return province > 0 && !sea(province); };
  // A row's cells take codes from its own ids and the rows beside it, and give bits to cells of the same row
  // only: the rows are independent.
  tbb::parallel_for(1, std::max(1, m_Height - 1),
                    [&](int32_t y)
                    {
                      for (int32_t x = 1; x < m_Width - 1; ++x)
                      {
                        const int32_t c = id(x, y);
                        const int32_t l = id(x - 1, y);
                        const int32_t ul = id(x - 1, y - 1);
                        const int32_t u = id(x, y - 1);
                        const int32_t ur = id(x + 1, y - 1);
                        const int32_t r = id(x + 1, y);
                        if (u <= 0)
                          continue;
                        // The pixel's left, upper left and upper neighbours share one province and
                        // the pixel has another. With c = 7 and the three at 5, all land, the cell
                        // becomes 2 and the cell to its left gains 0x20. Where one side is sea and
                        // the other land, no cut is made in this pass.
                        if (c != l && l == ul && ul == u && sea(u) == sea(c))
                        {
                          setCode(x, y, UPPER_LEFT_CUT);
                          cell(x - 1, y) |= RIGHT_HAS_LEFT_CUT;
                        }
                        if (c != u && u == ur && ur == r && sea(u) == sea(c))
                        {
                          setCode(x, y, UPPER_RIGHT_CUT);
                          cell(x + 1, y) |= LEFT_HAS_RIGHT_CUT;
                        }
                      }
                    });
  // The second pass asks for the first pass's cuts beside and below a cell: taken once the first pass is done,
  // since the second one writes codes of its own into those cells.
  std::vector<uint8_t> cuts(m_Grid.size());
  // The rows of the second pass also run at the same time, and each asks about the row below.
  // Reading that from m_Grid while another thread writes it would be a data race; this copy is
  // only read.
  for (size_t k = 0; k < m_Grid.size(); ++k)
    cuts[k] = (m_Grid[k] & 0x0F) == UPPER_LEFT_CUT || (m_Grid[k] & 0x0F) == UPPER_RIGHT_CUT;
  auto cut = [&cuts, gridWidth](int32_t x, int32_t y)
  { return cuts[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(gridWidth)] != 0; };
  tbb::parallel_for(1, std::max(1, m_Height - 1),
                    [&](int32_t y)
                    {
                      for (int32_t x = 1; x < m_Width - 1; ++x)
                      {
                        const int32_t c = id(x, y);
                        if (!land(c))
                          continue;
                        const int32_t l = id(x - 1, y);
                        const int32_t u = id(x, y - 1);
                        const int32_t r = id(x + 1, y);
                        const int32_t dr = id(x + 1, y + 1);
                        const int32_t d = id(x, y + 1);
                        const int32_t dl = id(x - 1, y + 1);
                        // The mirror of the first pass for the lower corners, for land against
                        // land. The pixel must still be whole, its upper and right neighbours its
                        // own province, and the cells below and to the left free of upper cuts.
                        // With c = u = r = 7 and l = dl = d = 5 the cell becomes 4.
                        if (code(x, y) == 0 && l != c && l == dl && dl == d && land(l) && u == c && r == c &&
                            !cut(x, y + 1) && !cut(x - 1, y))
                        {
                          setCode(x, y, LOWER_LEFT_CUT);
                          cell(x - 1, y) |= RIGHT_HAS_LEFT_CUT;
                        }
                        // The code is asked again, since the test above may just have given this
                        // cell its lower left cut; a cell takes one corner here.
                        if (code(x, y) == 0 && r != c && r == dr && dr == d && land(r) && u == c && l == c &&
                            !cut(x, y + 1) && !cut(x + 1, y))
                        {
                          setCode(x, y, LOWER_RIGHT_CUT);
                          cell(x + 1, y) |= LEFT_HAS_RIGHT_CUT;
                        }
                      }
                    });
}

bool CMapCache::Read()
{
  CByteBlob bytes;
  if (!ReadCacheFile(m_Path, bytes))
    return false;
  const uint8_t* data = bytes.GetData();
  const size_t size = bytes.GetSize();
  // The first 24 bytes are the 12 of MAGIC, two versions and the number of river points. The
  // length is tested first, so the comparisons stay inside the data.
  if (size < 24 || std::memcmp(data, MAGIC, sizeof MAGIC) != 0 || Little32(data + 12) != VERSION_A ||
      Little32(data + 16) != VERSION_B)
  {
    LogDamaged(m_Path, "no map cache of version 2, 3");
    return false;
  }
  // Taken in 64 bits, so that a huge count in a damaged file cannot overflow the sum below. A 4 by
  // 3 map with 2 river points has 5 * 4 = 20 cells and needs exactly 24 + 16 + 20 = 60 bytes.
  const int64_t points = Little32(data + 20);
  const int64_t cells = int64_t{m_Width + 1} * (m_Height + 1);
  if (points < 0 || points > int64_t{m_Width} * m_Height ||
      static_cast<int64_t>(size) != 24 + 8 * points + cells)
  {
    LogDamaged(m_Path, std::to_string(size) + " bytes for its river points and a grid of " + std::to_string(cells) +
                           " cells");
    return false;
  }
  std::vector<CPoint<int32_t>> rivers(static_cast<size_t>(points));
  for (size_t k = 0; k < rivers.size(); ++k)
  {
    rivers[k] = {Little32(data + 24 + 8 * k), Little32(data + 28 + 8 * k)};
    // Row by row, each pixel once, on the map.
    const bool inOrder = k == 0 || rivers[k].y > rivers[k - 1].y ||
                         (rivers[k].y == rivers[k - 1].y && rivers[k].x > rivers[k - 1].x);
    if (rivers[k].x < 0 || rivers[k].x >= m_Width || rivers[k].y < 0 || rivers[k].y >= m_Height || !inOrder)
    {
      LogDamaged(m_Path, "river point " + std::to_string(k) + " off the map or out of order");
      return false;
    }
  }
  const uint8_t* grid = data + 24 + 8 * points;
  for (int64_t k = 0; k < cells; ++k)
  {
    const uint8_t low = grid[k] & 0x0F;
    // Bits above the two neighbour flags are refused, and so is more than one corner code: for 4,
    // 4 & 3 is 0 and it passes; for 6, 6 & 5 is 4 and it does not. Zero, no cut, passes.
    if ((grid[k] & ~(0x0F | LEFT_HAS_RIGHT_CUT | RIGHT_HAS_LEFT_CUT)) != 0 || (low & (low - 1)) != 0)
    {
      LogDamaged(m_Path, "grid cell " + std::to_string(k) + " holds no code");
      return false;
    }
  }
  m_RiverPoints = std::move(rivers);
  m_Grid.assign(grid, grid + cells);
  return true;
}

bool CMapCache::Write() const
{
  // All 12 bytes of MAGIC go out, its closing zeros included, since Read compares the whole array.
  // The order from here on is the layout Read expects.
  std::vector<uint8_t> bytes(MAGIC, MAGIC + sizeof MAGIC);
  PutLittle32(bytes, VERSION_A);
  PutLittle32(bytes, VERSION_B);
  PutLittle32(bytes, static_cast<int32_t>(m_RiverPoints.size()));
  bytes.reserve(bytes.size() + m_RiverPoints.size() * 8 + m_Grid.size());
  for (const CPoint<int32_t>& point : m_RiverPoints)
  {
    PutLittle32(bytes, point.x);
    PutLittle32(bytes, point.y);
  }
  bytes.insert(bytes.end(), m_Grid.begin(), m_Grid.end());
  try
  {
    // A file cut short here does not get past Read, which compares the exact length with the
    // counts.
    VirtualFile file(m_Path, FileStream::TYPE_BINARY, true);
    file.WriteData(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  catch (const CException&)
  {
    return false;
  }
  return true;
}

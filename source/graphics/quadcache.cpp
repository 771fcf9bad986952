// The province manager's cache files of the quads, in the map's cache folder of the per-user write folder: the
// vertex layouts the quads were cached with ("quad_format.bin") and the provinces' corner lists
// ("border_adj.bin"). Little-endian, no gaps.
#include "graphics/provincemanager.h"

#include "core/byteblob.h"
#include "core/log.h"
#include "graphics/provincemanager_local.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/mapcache.h"

#include <cstring>
#include <string>
#include <utility>

namespace
{
constexpr const char* FORMAT_NAME = "quad_format.bin";
constexpr const char* CORNERS_NAME = "border_adj.bin";
constexpr size_t ELEMENT_SIZE = 8;

void PutBytes(std::vector<uint8_t>& out, uint32_t value, int count)
{
  for (int i = 0; i < count; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put32(std::vector<uint8_t>& out, int32_t value) { PutBytes(out, static_cast<uint32_t>(value), 4); }

// method, offset, stream, type, usage, usage index.
void PutElement(std::vector<uint8_t>& out, const D3DVERTEXELEMENT9& element)
{
  PutBytes(out, element.Method, 1);
  PutBytes(out, element.Offset, 2);
  PutBytes(out, element.Stream, 2);
  PutBytes(out, element.Type, 1);
  PutBytes(out, element.Usage, 1);
  PutBytes(out, element.UsageIndex, 1);
}

// Reads forward through a file's bytes; every read past the end fails and stays failed.
struct SReader
{
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool failed = false;

  uint32_t Bytes(int count)
  {
    if (failed || size - at < static_cast<size_t>(count))
    {
      failed = true;
      return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
      value |= static_cast<uint32_t>(data[at++]) << (8 * i);
    return value;
  }
  int32_t Int() { return static_cast<int32_t>(Bytes(4)); }
  size_t Left() const { return failed ? 0 : size - at; }
};

bool SameElement(SReader& reader, const D3DVERTEXELEMENT9& element)
{
  const uint32_t method = reader.Bytes(1);
  const uint32_t offset = reader.Bytes(2);
  const uint32_t stream = reader.Bytes(2);
  const uint32_t type = reader.Bytes(1);
  const uint32_t usage = reader.Bytes(1);
  const uint32_t usageIndex = reader.Bytes(1);
  return method == element.Method && offset == element.Offset && stream == element.Stream && type == element.Type &&
         usage == element.Usage && usageIndex == element.UsageIndex;
}
} // namespace

bool CProvinceManager::QuadDefinitionFileCorrect() const
{
  CByteBlob bytes;
  if (!ReadCacheFile(m_Map->GetCacheFolder() + FORMAT_NAME, bytes))
    return false;
  SReader reader{bytes.GetData(), bytes.GetSize()};
  const std::vector<D3DVERTEXELEMENT9> quad = GetMapVertexLayout(PROVINCE_LAYOUT);
  const std::vector<D3DVERTEXELEMENT9> beach = GetMapVertexLayout(BEACH_LAYOUT);
  bool same = reader.Int() == 3;
  for (size_t k = 0; same && k < 3; ++k)
    same = SameElement(reader, quad[k]);
  same = same && reader.Int() == 4;
  for (size_t k = 0; same && k < 3; ++k)
    same = SameElement(reader, beach[k]);
  // The fourth beach element is not the beach layout's: what it holds does not matter.
  reader.Bytes(4);
  reader.Bytes(4);
  same = same && reader.Int() == 1;
  return same && !reader.failed;
}

void CProvinceManager::WriteQuadDefinitionFile() const
{
  std::vector<uint8_t> bytes;
  Put32(bytes, 3);
  for (const D3DVERTEXELEMENT9& element : GetMapVertexLayout(PROVINCE_LAYOUT))
    PutElement(bytes, element);
  Put32(bytes, 4);
  for (const D3DVERTEXELEMENT9& element : GetMapVertexLayout(BEACH_LAYOUT))
    PutElement(bytes, element);
  PutElement(bytes, GetMapVertexLayout(WATER_FAR_LAYOUT)[0]);
  Put32(bytes, 1);
  WriteCacheFile(m_Map->GetCacheFolder() + FORMAT_NAME, bytes.data(), bytes.size());
}

bool CProvinceManager::ReadBorderAdjacency()
{
  const CString path = m_Map->GetCacheFolder() + CORNERS_NAME;
  CByteBlob bytes;
  if (!ReadCacheFile(path, bytes))
    return false;
  SReader reader{bytes.GetData(), bytes.GetSize()};
  const int32_t count = reader.Int();
  if (reader.failed || count <= 0)
    return false;
  // Another map's file, or one cut short, would give the provinces corners that are not theirs.
  auto damaged = [&path](const std::string& reason)
  {
    KLOG(LOG_ERROR) << "Map cache " << path << " is damaged (" << reason << "); it is made again." << std::endl;
    return false;
  };
  if (count != m_Map->GetProvinceCount())
    return damaged(std::to_string(count) + " lists for " + std::to_string(m_Map->GetProvinceCount()) + " provinces");
  std::vector<std::vector<CPoint<int32_t>>> lists(static_cast<size_t>(count));
  for (std::vector<CPoint<int32_t>>& list : lists)
  {
    const int32_t points = reader.Int();
    if (reader.failed || points < 0 || static_cast<size_t>(points) > reader.Left() / 8)
      return damaged("a list reaches past the end");
    list.resize(static_cast<size_t>(points));
    for (CPoint<int32_t>& point : list)
    {
      point.x = reader.Int();
      point.y = reader.Int();
      if (point.x < 0 || point.y < 0 || point.x >= m_Map->GetWidth() || point.y >= m_Map->GetHeight())
        return damaged("a point off the map");
    }
  }
  if (reader.Left() != 0)
    return damaged("bytes after the last list");
  m_CornerLists = std::move(lists);
  return true;
}

void CProvinceManager::WriteBorderAdjacency() const
{
  std::vector<uint8_t> bytes;
  Put32(bytes, static_cast<int32_t>(m_CornerLists.size()));
  for (const std::vector<CPoint<int32_t>>& list : m_CornerLists)
  {
    Put32(bytes, static_cast<int32_t>(list.size()));
    for (const CPoint<int32_t>& point : list)
    {
      Put32(bytes, point.x);
      Put32(bytes, point.y);
    }
  }
  WriteCacheFile(m_Map->GetCacheFolder() + CORNERS_NAME, bytes.data(), bytes.size());
}

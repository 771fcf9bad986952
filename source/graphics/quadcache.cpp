// The province manager's cache files of the quads, in the map's cache folder of the per-user write folder: the
// vertex layouts the quads were cached with ("quad_format.bin"), the provinces' corner lists ("border_adj.bin")
// and the quads' meshes: one block a quad with land in "all_quads.bin", its gzip copy "all_quads.bin.gz" (the
// one that is read) and their index "quad_index.bin". Little-endian, no gaps.
#include "graphics/provincemanager.h"

#include "core/byteblob.h"
#include "core/codepage.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "graphics/beachmanager.h"
#include "graphics/provincemanager_local.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/mapcache.h"
#include "map/provincetemplate.h"

#include <tbb/parallel_for.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <utility>

namespace
{
constexpr const char* FORMAT_NAME = "quad_format.bin";
constexpr const char* CORNERS_NAME = "border_adj.bin";
constexpr size_t ELEMENT_SIZE = 8;

// Writes the lowest byte first whatever the machine's own order, and drops the bytes above count:
// 0x0102 with count 2 gives 02, 01.
void PutBytes(std::vector<uint8_t>& out, uint32_t value, int count)
{
  for (int i = 0; i < count; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put32(std::vector<uint8_t>& out, int32_t value) { PutBytes(out, static_cast<uint32_t>(value), 4); }

// method, offset, stream, type, usage, usage index.
void PutElement(std::vector<uint8_t>& out, const D3DVERTEXELEMENT9& element)
{
  // Eight bytes in all (1 + 2 + 2 + 1 + 1 + 1). SameElement reads the same widths in the same
  // order, and QuadDefinitionFileCorrect passes over one element as two reads of four bytes, so a
  // changed width has to change in all three.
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
  // Borrowed, not copied: the bytes must outlive the reader.
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool failed = false;

  uint32_t Bytes(int count)
  {
    // The position never passes the size, so the subtraction cannot wrap. A failed read gives 0
    // and sets the flag for good, which lets a caller read several values in a row and test the
    // flag once.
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
  // A failed reader also answers 0, so a zero here means the end was reached cleanly only when
  // failed is known to be false.
  size_t Left() const { return failed ? 0 : size - at; }
};

bool SameElement(SReader& reader, const D3DVERTEXELEMENT9& element)
{
  // All six fields are read before any is compared: a comparison that stopped early would leave
  // the reader in the middle of the element, and separate statements fix the order of the reads.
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

// Tells whether the cached quads were made with today's vertex layouts. It expects what
// WriteQuadDefinitionFile writes: the count 3 and three elements, the count 4 and four elements,
// then 1, which is 4 + 24 + 4 + 32 + 4 = 68 bytes. A file that cannot be read or is too short
// counts as not correct.
bool CProvinceManager::QuadDefinitionFileCorrect() const
{
  CByteBlob bytes;
  if (!ReadCacheFile(m_Map->GetCacheFolder() + FORMAT_NAME, bytes))
    return false;
  SReader reader{bytes.GetData(), bytes.GetSize()};
  const std::vector<D3DVERTEXELEMENT9> quad = GetMapVertexLayout(PROVINCE_LAYOUT);
  const std::vector<D3DVERTEXELEMENT9> beach = GetMapVertexLayout(BEACH_LAYOUT);
  // Once something differs, the short circuits skip the later comparisons. Both layouts are
  // indexed up to 2, so each must have at least three elements.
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
  // The counts are fixed numbers, not taken from the layouts. A layout that gains or loses an
  // element needs a new count here and in QuadDefinitionFileCorrect, or the file will not match
  // when read back.
  Put32(bytes, 3);
  for (const D3DVERTEXELEMENT9& element : GetMapVertexLayout(PROVINCE_LAYOUT))
    PutElement(bytes, element);
  Put32(bytes, 4);
  for (const D3DVERTEXELEMENT9& element : GetMapVertexLayout(BEACH_LAYOUT))
    PutElement(bytes, element);
  // Fills the fourth place that the count 4 promises; the reader passes over it without comparing.
  PutElement(bytes, GetMapVertexLayout(WATER_FAR_LAYOUT)[0]);
  Put32(bytes, 1);
  WriteCacheFile(m_Map->GetCacheFolder() + FORMAT_NAME, bytes.data(), bytes.size());
}

// Builds the lists aside and moves them into m_CornerLists after the last check, so a false answer
// leaves the member as it was.
bool CProvinceManager::ReadBorderAdjacency()
{
  const CString path = m_Map->GetCacheFolder() + CORNERS_NAME;
  CByteBlob bytes;
  if (!ReadCacheFile(path, bytes))
    return false;
  SReader reader{bytes.GetData(), bytes.GetSize()};
  const int32_t count = reader.Int();
  // An empty file or one without lists is refused without a message; the errors logged below are
  // for files that have lists which do not fit this map.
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
    // A point takes eight bytes, so the bytes left bound the count before any memory is taken for
    // it: with 20 bytes left, a list of 3 points is refused. It also means that the reads in the
    // loop below cannot fail.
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

// The count of lists, then for each list its count of points and their x and y, all 32 bits wide.
// One list of two points takes 4 + 4 + 16 = 24 bytes. Lists carry no province number, so their
// order is what ties them to the provinces.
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

// --- The quad mesh cache ---

namespace
{
constexpr const char* BLOCKS_NAME = "all_quads.bin";
constexpr const char* PACKED_NAME = "all_quads.bin.gz";
constexpr const char* INDEX_NAME = "quad_index.bin";
// 4 MiB of unpacked bytes to a gzip member, and the most the stream reader asks for at a time.
// FindMembers takes the sizes from the members themselves, so files written with another value
// still read.
constexpr size_t CHUNK = 4194304;

// The path must be relative: joining an absolute one would replace the write folder instead of
// going below it.
std::filesystem::path WriteFolderFile(const CString& path)
{
  return std::filesystem::path(Cp1252ToUtf8(VirtualFileSystem::GetWriteFolder().GetBuffer())) /
         std::filesystem::path(Cp1252ToUtf8(path.GetBuffer()));
}

// Copies the items as they lie in memory, padding and byte order included, so T must be trivially
// copyable. The layout of each struct stored this way is part of the file format, and changing one
// makes existing blocks unreadable or wrongly read.
template <typename T> void PutAll(std::vector<uint8_t>& out, const std::vector<T>& items)
{
  const auto* bytes = reinterpret_cast<const uint8_t*>(items.data());
  out.insert(out.end(), bytes, bytes + items.size() * sizeof(T));
}

// The items in the bytes, after those the list holds.
template <typename T> bool TakeAll(SReader& reader, size_t bytes, std::vector<T>& items)
{
  // Refuses a length that ends inside an item or runs past the data, and takes nothing in that
  // case. The SIZE_MAX that ReadQuadBlock passes for a bad length is refused here as well.
  if (bytes % sizeof(T) != 0 || bytes > reader.Left())
    return false;
  const size_t held = items.size();
  items.resize(held + bytes / sizeof(T));
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (bytes > 0)
    std::memcpy(items.data() + held, reader.data + reader.at, bytes);
  reader.at += bytes;
  return true;
}

// Writes the whole file; false, with the reason, when it could not be written whole.
bool WriteWholeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& reason)
{
  std::error_code error;
  // The error is not looked at, because without the folder the open below fails and gives the
  // reason.
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out)
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the stream is tested after it; a test before would
  // miss a disk that fills up on the last write.
  out.close();
  if (!out)
  {
    reason = file.string() + " could not be written";
    return false;
  }
  return true;
}

// The gzip copy is a series of gzip members, one a chunk, each giving its own length in an extra field of its
// header ("KQ"): a reader finds every member without inflating those before it and inflates them side by side,
// and any gzip reader reads the series as one stream.
constexpr size_t MEMBER_HEADER = 20;
// The CRC-32 of the unpacked bytes and their count, four bytes each. The 20 bytes of the header
// are the 16 of MEMBER_HEAD and the four of the member's length.
constexpr size_t MEMBER_TRAILER = 8;
// Magic, deflate, an extra field, no time, no extra flags, an unknown system; the field's length, its id and
// its length; the member's length follows.
constexpr uint8_t MEMBER_HEAD[16] = {0x1F, 0x8B, 8, 4, 0, 0, 0, 0, 0, 0xFF, 8, 0, 'K', 'Q', 4, 0};

// Each byte is widened before its shift, as a promoted int could not take a high top byte shifted
// by 24.
uint32_t Get32(const uint8_t* at)
{
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

// Appends one complete member, or nothing when compression fails. The window bits of -15 ask zlib
// for bare deflate data, since the gzip header and trailer are put around it by hand.
bool PackMember(const uint8_t* data, size_t size, std::vector<uint8_t>& out)
{
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  // deflateBound gives the worst case for this stream's settings, so a single call with Z_FINISH
  // has room to reach the end; it has to be asked after deflateInit2.
  std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(size)));
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&stream, Z_FINISH);
  const size_t length = packed.size() - stream.avail_out;
  deflateEnd(&stream);
  if (result != Z_STREAM_END)
    return false;
  out.insert(out.end(), std::begin(MEMBER_HEAD), std::end(MEMBER_HEAD));
  // The whole member's length, header and trailer included, which is the step from this member to
  // the next in FindMembers. For 1000 packed bytes it is 1028.
  Put32(out, static_cast<int32_t>(MEMBER_HEADER + length + MEMBER_TRAILER));
  out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(length));
  Put32(out, static_cast<int32_t>(crc32(0, data, static_cast<uInt>(size))));
  Put32(out, static_cast<int32_t>(size));
  return true;
}
} // namespace

// Cuts the bytes into members of one chunk each, the last one shorter: 10000000 bytes give members
// of 4194304, 4194304 and 1611392. Exactly one chunk gives one member, with no empty one after it.
bool WritePacked(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& reason)
{
  std::vector<uint8_t> packed;
  bool made = true;
  // An empty cache is one empty member, a valid stream.
  for (size_t at = 0; made && (at < bytes.size() || at == 0); at += CHUNK)
    made = PackMember(bytes.data() + at, std::min(CHUNK, bytes.size() - at), packed);
  if (!made)
  {
    reason = file.string() + " could not be compressed";
    return false;
  }
  return WriteWholeFile(file, packed, reason);
}

namespace
{
// A member of the gzip copy: where it lies in the file, its length, and where its bytes go and how many.
struct SMember
{
  size_t at;
  size_t length;
  size_t to;
  size_t size;
};

// False for any file that is not such a series, which the stream reader then reads.
bool FindMembers(const uint8_t* file, size_t size, std::vector<SMember>& members, size_t& total)
{
  // Walks from header to header without inflating and adds up the unpacked sizes, so that each
  // member knows its place in the output. Members of 1000 and 600 bytes that hold 4194304 and 100
  // give the second at 1000, length 600, to 4194304, size 100. After a false answer the list may
  // hold the members found so far.
  total = 0;
  for (size_t at = 0; at < size;)
  {
    // Tested before the header is looked at, since the comparisons and the length below read its
    // first 20 bytes.
    if (size - at < MEMBER_HEADER + MEMBER_TRAILER)
      return false;
    const uint8_t* member = file + at;
    // The time, extra flags and system bytes are not the reader's business.
    if (std::memcmp(member, MEMBER_HEAD, 4) != 0 || std::memcmp(member + 10, MEMBER_HEAD + 10, 6) != 0)
      return false;
    // The lower limit keeps the trailer clear of the header and makes the loop move on each time;
    // the upper one keeps the member within the file.
    const size_t length = Get32(member + 16);
    if (length < MEMBER_HEADER + MEMBER_TRAILER || length > size - at)
      return false;
    // This is the member's own claim. ReadPacked compares the sum with the index before making
    // room, and InflateMember holds each member to its size.
    const size_t bytes = Get32(member + length - 4);
    members.push_back({at, length, total, bytes});
    total += bytes;
    at += length;
  }
  return !members.empty();
}

// Unpacks one member into exactly member.size bytes at its place. It touches nothing shared except
// the file's bytes, which it reads, so calls for different members can run side by side.
bool InflateMember(const uint8_t* file, const SMember& member, uint8_t* to)
{
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK)
    return false;
  stream.next_in = const_cast<Bytef*>(file + member.at + MEMBER_HEADER);
  stream.avail_in = static_cast<uInt>(member.length - MEMBER_HEADER - MEMBER_TRAILER);
  stream.next_out = to;
  stream.avail_out = static_cast<uInt>(member.size);
  int result = inflate(&stream, Z_FINISH);
  if (result != Z_STREAM_END && stream.avail_out == 0)
  {
    // Full: the end of the stream may still be to come, and nothing more may come out.
    uint8_t spare = 0;
    // One spare byte tells the two cases apart: if it stays unused the stream was just finishing,
    // and if it is filled the member holds more than its trailer says and is refused.
    stream.next_out = &spare;
    stream.avail_out = 1;
    result = inflate(&stream, Z_FINISH);
    if (stream.avail_out == 0)
      result = Z_DATA_ERROR;
  }
  // Compressed bytes left over mean that the stream ended before the place its header's length
  // gives, so the member is not taken as whole. The CRC is the first half of the trailer, eight
  // bytes from the member's end.
  const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  return whole && crc32(0, to, static_cast<uInt>(member.size)) == Get32(file + member.at + member.length - 8);
}

// The expected size is room made at once; a stream that holds more still reads whole.
bool ReadPackedStream(const std::filesystem::path& file, size_t expected, std::vector<uint8_t>& bytes)
{
  gzFile packed = gzopen(file.string().c_str(), "rb");
  if (packed == nullptr)
    return false;
  gzbuffer(packed, static_cast<unsigned>(CHUNK / 4));
  bytes.clear();
  bytes.reserve(expected);
  int read = 0;
  do
  {
    // Inflated straight into the list, a chunk at most at a time.
    const size_t held = bytes.size();
    // Fills the reserved room first and grows by a chunk when it is used up. With room for exactly
    // 5000000 bytes the reads ask for 4194304, then 805696, then a whole chunk that returns 0 and
    // ends the loop.
    const size_t room = bytes.capacity() > held ? std::min(bytes.capacity() - held, CHUNK) : CHUNK;
    bytes.resize(held + room);
    read = gzread(packed, bytes.data() + held, static_cast<unsigned>(room));
    // Cuts off the part that was not filled; an error's -1 counts as nothing read.
    bytes.resize(held + static_cast<size_t>(std::max(read, 0)));
  } while (read > 0);
  // A file cut short can end with a plain 0 from gzread, and the error code is what shows it. It
  // must be asked before gzclose, which frees the handle.
  int error = Z_OK;
  gzerror(packed, &error);
  const bool whole = read == 0 && error == Z_OK;
  gzclose(packed);
  return whole;
}

} // namespace

// Tries the members in parallel, and reads the file as one stream when it is no such series, its
// total differs from the expected one or a member fails. The stream may yield another length than
// expected and still succeed, so the caller compares the size.
bool ReadPacked(const CString& path, size_t expected, std::vector<uint8_t>& bytes)
{
  CByteBlob file;
  std::vector<SMember> members;
  size_t total = 0;
  // An expected size of 0 goes to the stream reader: the empty list's data pointer may be null,
  // and inflate does not accept that as output.
  if (expected > 0 && ReadCacheFile(path, file) && FindMembers(file.GetData(), file.GetSize(), members, total) &&
      total == expected)
  {
    bytes.resize(total);
    std::atomic<bool> whole = true;
    // The members' ranges in the output follow one another without overlap, so the tasks need no
    // lock and share just the flag.
    tbb::parallel_for(size_t{0}, members.size(), [&](size_t k) {
      if (!InflateMember(file.GetData(), members[k], bytes.data() + members[k].to))
        whole = false;
    });
    if (whole)
      return true;
  }
  return ReadPackedStream(WriteFolderFile(path), expected, bytes);
}

// Packs the built meshes into the form that is stored. Coordinates are cast to 16 bits, so they
// must lie between -32768 and 32767 to keep their value. Each point's value is split into two
// parts: 1000 becomes 232 and 3, as 3 * 256 + 232 = 1000.
SQuadBuffers CProvinceManager::ToQuadBuffers(int32_t quad, const SQuadMeshes& meshes) const
{
  SQuadBuffers buffers;
  buffers.vertices.reserve(meshes.points.size());
  for (size_t k = 0; k < meshes.points.size(); ++k)
    buffers.vertices.push_back({static_cast<int16_t>(meshes.points[k].x), static_cast<int16_t>(meshes.points[k].y),
                                static_cast<uint16_t>(meshes.values[k] % 256),
                                static_cast<uint16_t>(meshes.values[k] / 256)});
  buffers.ranges = meshes.ranges;
  buffers.indices = meshes.indices;
  buffers.cornerIndices = meshes.cornerIndices;
  for (const SBorderCornerVertex& vertex : meshes.cornerVertices)
    buffers.corners.push_back(PackBorderCornerVertex(vertex));
  buffers.beachVertices = meshes.beachVertices;
  buffers.beachIndices = meshes.beachIndices;
  if (m_BeachManager != nullptr)
    buffers.waves = m_BeachManager->GetBeachRecords(quad);
  return buffers;
}

// Appends one block and returns its length for the index. The order of the fields is the format:
// ReadQuadBlock takes them in the same order, and the block has no version to tell a changed one
// apart.
int32_t WriteQuadBlock(int32_t quad, const SQuadBuffers& buffers, std::vector<uint8_t>& out)
{
  const size_t start = out.size();
  Put32(out, quad);
  Put32(out, static_cast<int32_t>(buffers.vertices.size() * sizeof(SQuadVertex)));
  PutAll(out, buffers.vertices);
  Put32(out, static_cast<int32_t>(buffers.indices.size() * sizeof(uint16_t)));
  // The list holds the start of each range and the end of the last, so n ranges take n + 1
  // entries: {0, 6, 18} is two ranges, stored with lengths of 12 and 24 bytes. An empty range is
  // kept, with length 0.
  const size_t ranges = buffers.ranges.empty() ? 0 : buffers.ranges.size() - 1;
  Put32(out, static_cast<int32_t>(ranges));
  for (size_t k = 0; k < ranges; ++k)
  {
    const auto first = static_cast<size_t>(buffers.ranges[k]);
    const auto end = static_cast<size_t>(buffers.ranges[k + 1]);
    Put32(out, static_cast<int32_t>((end - first) * sizeof(uint16_t)));
    PutAll(out, std::vector<uint16_t>(buffers.indices.begin() + static_cast<ptrdiff_t>(first),
                                      buffers.indices.begin() + static_cast<ptrdiff_t>(end)));
  }
  Put32(out, static_cast<int32_t>(buffers.cornerIndices.size() * sizeof(uint16_t)));
  PutAll(out, buffers.cornerIndices);
  Put32(out, static_cast<int32_t>(buffers.corners.size() * sizeof(SPackedBorderCornerVertex)));
  PutAll(out, buffers.corners);
  Put32(out, static_cast<int32_t>(buffers.beachVertices.size() * sizeof(SBeachVertex)));
  PutAll(out, buffers.beachVertices);
  // The length of the beach indices is left out altogether without beach vertices, so the reader
  // has to make the same test or it would take the wave count for it.
  if (!buffers.beachVertices.empty())
  {
    Put32(out, static_cast<int32_t>(buffers.beachIndices.size() * sizeof(uint16_t)));
    PutAll(out, buffers.beachIndices);
  }
  // A count of waves, where the lists above store a length in bytes.
  Put32(out, static_cast<int32_t>(buffers.waves.size()));
  PutAll(out, buffers.waves);
  return static_cast<int32_t>(out.size() - start);
}

bool ReadQuadBlock(const uint8_t* data, size_t size, SQuadBuffers& buffers)
{
  // Emptied, not freed: one set of lists serves every block of a load.
  buffers.vertices.clear();
  buffers.ranges.clear();
  buffers.indices.clear();
  buffers.cornerIndices.clear();
  buffers.corners.clear();
  buffers.beachVertices.clear();
  buffers.beachIndices.clear();
  buffers.waves.clear();
  SReader reader{data, size};
  // The quad's number; ReadQuadCache compares it with the index entry before calling.
  reader.Int();
  auto length = [&reader]() -> size_t
  {
    // A negative or missing length becomes SIZE_MAX, which TakeAll refuses, so both end in the
    // same false answer.
    const int32_t value = reader.Int();
    return value < 0 || reader.failed ? SIZE_MAX : static_cast<size_t>(value);
  };
  if (!TakeAll(reader, length(), buffers.vertices))
    return false;
  // The length of all indices together; the ranges' own lengths below give the same lists, so it
  // is passed over.
  reader.Int();
  const int32_t ranges = reader.Int();
  // Each range has at least its four-byte length, so the bytes left bound the count before the
  // loop starts.
  if (reader.failed || ranges < 0 || static_cast<size_t>(ranges) > reader.Left() / 4)
    return false;
  buffers.ranges.push_back(0);
  for (int32_t k = 0; k < ranges; ++k)
  {
    if (!TakeAll(reader, length(), buffers.indices))
      return false;
    // The indices of all ranges go into one list, and its size after each range is where the next
    // one starts: lengths of 12 and 24 bytes give {0, 6, 18} back.
    buffers.ranges.push_back(static_cast<int32_t>(buffers.indices.size()));
  }
  if (!TakeAll(reader, length(), buffers.cornerIndices) || !TakeAll(reader, length(), buffers.corners) ||
      !TakeAll(reader, length(), buffers.beachVertices))
    return false;
  if (!buffers.beachVertices.empty() && !TakeAll(reader, length(), buffers.beachIndices))
    return false;
  const int32_t waves = reader.Int();
  if (reader.failed || waves < 0 || !TakeAll(reader, static_cast<size_t>(waves) * sizeof(SShoreWave), buffers.waves))
    return false;
  // Every index names a vertex of its own buffer.
  auto within = [](const std::vector<uint16_t>& indices, size_t count)
  { return std::all_of(indices.begin(), indices.end(), [count](uint16_t index) { return index < count; }); };
  // The block must be used up to its last byte. An empty index list passes, while any index into
  // an empty vertex list fails.
  return reader.Left() == 0 && within(buffers.indices, buffers.vertices.size()) &&
         within(buffers.cornerIndices, buffers.corners.size()) &&
         within(buffers.beachIndices, buffers.beachVertices.size());
}

// Builds the meshes of each quad and writes the blocks, their gzip copy and the index. Quads
// without land, or whose build gives no points, get no block and no entry, so a quad absent from
// the index is not an error.
bool CProvinceManager::WriteQuadCache()
{
  KLOG(LOG_KERNEL_RELEASE) << "REcreating quads" << std::endl;
  const double start = Now();
  std::vector<uint8_t> blocks;
  std::vector<std::pair<int32_t, int32_t>> entries;
  for (int32_t k = 0; k < m_QuadCount; ++k)
  {
    const std::vector<CProvinceGraphics*>& quadEntries = m_Quads[static_cast<size_t>(k)].Entries;
    auto isLand = [](const CProvinceGraphics* e) { return e->GetTemplate() != nullptr && e->GetTemplate()->IsLand(); };
    if (std::none_of(quadEntries.begin(), quadEntries.end(), isLand))
      continue;
    SQuadMeshes meshes;
    BuildQuad(k, meshes);
    if (meshes.points.empty())
      continue;
    KLOG(LOG_KERNEL_RELEASE) << "writing quad mesh " << k << std::endl;
    entries.push_back({k, WriteQuadBlock(k, ToQuadBuffers(k, meshes), blocks)});
  }
  std::vector<uint8_t> index;
  int32_t largest = 0;
  for (const auto& entry : entries)
    largest = std::max(largest, entry.second);
  // The count of blocks, their bytes together and the largest, then a quad and a size for each.
  // Blocks of 1200 and 800 bytes give 2, 2000, 1200 and two pairs, 28 bytes in all. No offsets are
  // stored: the reader adds up the sizes, so entries must stand in the order of the blocks.
  Put32(index, static_cast<int32_t>(entries.size()));
  Put32(index, static_cast<int32_t>(blocks.size()));
  Put32(index, largest);
  for (const auto& [quad, size] : entries)
  {
    Put32(index, quad);
    Put32(index, size);
  }
  const CString folder = m_Map->GetCacheFolder();
  std::string reason;
  // Stops at the first file that fails, so the reason logged is that file's.
  const bool written = WriteWholeFile(WriteFolderFile(folder + BLOCKS_NAME), blocks, reason) &&
                       WritePacked(WriteFolderFile(folder + PACKED_NAME), blocks, reason) &&
                       WriteWholeFile(WriteFolderFile(folder + INDEX_NAME), index, reason);
  if (!written)
  {
    // A half-written set would be met as a damaged cache on the next start.
    std::error_code error;
    for (const char* name : {BLOCKS_NAME, PACKED_NAME, INDEX_NAME})
      std::filesystem::remove(WriteFolderFile(folder + name), error);
    KLOG(LOG_ERROR) << "Quad cache not written: " << reason << std::endl;
  }
  KLOG(LOG_TIMING) << "Quad creation <" << Now() - start << ">" << std::endl;
  return written;
}

bool CProvinceManager::ReadQuadCache(std::string& reason)
{
  const CString folder = m_Map->GetCacheFolder();
  CByteBlob index;
  if (!ReadCacheFile(folder + INDEX_NAME, index))
  {
    reason = "no index";
    return false;
  }
  SReader reader{index.GetData(), index.GetSize()};
  const int32_t count = reader.Int();
  const int32_t total = reader.Int();
  const int32_t largest = reader.Int();
  // The pairs must fill the rest of the index exactly, at eight bytes each, so the reads of the
  // entries below cannot run out.
  if (reader.failed || count < 0 || reader.Left() != static_cast<size_t>(count) * 8 || total < 0 || largest < 0)
  {
    reason = "the index does not hold its blocks";
    return false;
  }
  std::vector<uint8_t> blocks;
  if (!ReadPacked(folder + PACKED_NAME, static_cast<size_t>(total), blocks))
  {
    reason = "the blocks cannot be read";
    return false;
  }
  if (blocks.size() != static_cast<size_t>(total))
  {
    reason = "the blocks hold " + std::to_string(blocks.size()) + " bytes, the index " + std::to_string(total);
    return false;
  }
  // Every block is checked before any quad takes one, then read again into the quads: the blocks are read twice
  // through one set of lists rather than all held at once.
  std::vector<std::pair<int32_t, size_t>> entries;
  entries.reserve(static_cast<size_t>(count));
  SQuadBuffers buffers;
  size_t at = 0;
  for (int32_t k = 0; k < count; ++k)
  {
    const int32_t quad = reader.Int();
    const int32_t size = reader.Int();
    // Sizes are checked against what is left after the blocks before, which keeps the position
    // within the data; four bytes is the least that can hold the quad's number.
    if (quad < 0 || quad >= m_QuadCount || size < 4 || size > largest || static_cast<size_t>(size) > blocks.size() - at)
    {
      reason = "entry " + std::to_string(k) + " does not fit the grid or the blocks";
      return false;
    }
    SReader head{blocks.data() + at, static_cast<size_t>(size)};
    if (head.Int() != quad || !ReadQuadBlock(blocks.data() + at, static_cast<size_t>(size), buffers))
    {
      reason = "the block of quad " + std::to_string(quad) + " is not its entry's";
      return false;
    }
    entries.push_back({quad, static_cast<size_t>(size)});
    at += static_cast<size_t>(size);
  }
  at = 0;
  for (const auto& [quad, size] : entries)
  {
    // The answer is not needed: the same bytes passed in the first loop.
    ReadQuadBlock(blocks.data() + at, size, buffers);
    at += size;
    LoadQuadBuffers(quad, buffers);
    PrepareLoadedQuadTexture(quad);
  }
  return true;
}

void CProvinceManager::LoadQuads()
{
  const CString folder = m_Map->GetCacheFolder();
  std::error_code error;
  std::filesystem::create_directories(WriteFolderFile(GetQuadTextureFolder(folder)), error);
  // The unpacked file is not asked for, since the reader uses the copy and the index alone. An
  // error from the file system gives false and so counts as missing.
  const bool missing = !std::filesystem::exists(WriteFolderFile(folder + PACKED_NAME), error) ||
                       !std::filesystem::exists(WriteFolderFile(folder + INDEX_NAME), error);
  if (missing || m_Map->IsCacheOutOfDate())
  {
    // The result is not tested here: a failed write tries to remove its files, and the two tests
    // below then find them gone and end the load.
    WriteQuadCache();
    if (!std::filesystem::exists(WriteFolderFile(folder + PACKED_NAME), error))
    {
      KLOG(LOG_ERROR) << "Quad file not created at: " << folder + PACKED_NAME << std::endl;
      return;
    }
    if (!std::filesystem::exists(WriteFolderFile(folder + INDEX_NAME), error))
    {
      KLOG(LOG_ERROR) << "Quad index file not created at: " << folder + INDEX_NAME << std::endl;
      return;
    }
  }
  std::string reason;
  if (ReadQuadCache(reason))
    return;
  // A damaged cache is made again once; the quads never take part of one.
  KLOG(LOG_ERROR) << "Quad cache " << folder + PACKED_NAME << " is damaged (" << reason << "); it is made again."
                  << std::endl;
  // A failed write has logged its own error, so this message is for a fresh cache that still
  // cannot be read. There is no third attempt.
  if (WriteQuadCache() && !ReadQuadCache(reason))
    KLOG(LOG_ERROR) << "Quad cache " << folder + PACKED_NAME << " cannot be read (" << reason << ")." << std::endl;
}

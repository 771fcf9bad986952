// The quads' cache files: the vertex layouts file, the provinces' corner lists and the quad mesh cache, and when
// world creation reads and writes them.
#include "graphics/provincemanager.h"

#include "graphics/beachmanager.h"
#include "graphics/bordermanager.h"
#include "graphics/provincemanager_local.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "source/graphics/samplemap.h"
#include "support/golden.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class QuadCacheTest : public SampleMapTest
{
protected:
  fs::path Cache(const char* name) const { return m_Root / "user" / "map" / "cache" / name; }
  void Write(const char* name, const std::string& bytes) const
  {
    std::ofstream(Cache(name), std::ios::binary) << bytes;
  }
  static std::string Int(int32_t value)
  {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
      bytes += static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    return bytes;
  }
  std::vector<std::string> Errors(const RecordingLog& log) const
  {
    std::vector<std::string> lines;
    for (const SLoggedLine& line : log.Lines())
      if (line.category == LOG_ERROR)
        lines.push_back(line.text);
    return lines;
  }
};
} // namespace

// The layouts file holds the province and beach layouts; a different fourth beach element still matches, a
// changed layout, a trailing value other than 1 or a cut file do not.
TEST_F(QuadCacheTest, TheLayoutsFileMatchesTheLayoutsInUse)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  EXPECT_FALSE(manager.QuadDefinitionFileCorrect()) << "no file";
  manager.CreateWorld(nullptr);
  const std::string written = ReadWholeFile(Cache("quad_format.bin"));
  ASSERT_EQ(written.size(), 68u);
  // Three province elements: SHORT2 POSITION at 0, SHORT2 TEXCOORD at 4, the end (stream 255, type 17).
  EXPECT_EQ(written.substr(0, 28), Int(3) + std::string("\0\0\0\0\0\x06\0\0", 8) +
                                       std::string("\0\x04\0\0\0\x06\x05\0", 8) +
                                       std::string("\0\0\0\xFF\0\x11\0\0", 8));
  EXPECT_TRUE(manager.QuadDefinitionFileCorrect());

  struct SCase
  {
    const char* name;
    size_t at;
    std::string bytes;
    bool matches;
  };
  const SCase cases[] = {
      {"another fourth beach element", 56, std::string("\0\x10\0\0\0\x02\x05\x01", 8), true},
      {"another beach colour usage", 46, "\x0B", false},
      {"another province offset", 13, "\x08", false},
      {"a trailing 2", 64, Int(2), false},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::string changed = written;
    changed.replace(c.at, c.bytes.size(), c.bytes);
    Write("quad_format.bin", changed);
    EXPECT_EQ(manager.QuadDefinitionFileCorrect(), c.matches);
  }
  Write("quad_format.bin", written.substr(0, 60));
  EXPECT_FALSE(manager.QuadDefinitionFileCorrect());
}

// The corner lists go to the file and come back; a file without lists, of another map or damaged leaves the
// lists as they are, the last two with one Error line.
TEST_F(QuadCacheTest, TheCornerListsAreWrittenAndReadBack)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  const int32_t count = map->GetProvinceCount();
  std::vector<std::vector<CPoint<int32_t>>> lists(static_cast<size_t>(count));
  lists[3] = {{32, 24}, {47, 39}};
  lists[5] = {{24, 40}};
  manager.GetCornerLists() = lists;
  manager.WriteBorderAdjacency();
  const std::string written = ReadWholeFile(Cache("border_adj.bin"));
  EXPECT_EQ(written.size(), size_t(4 + 4 * count + 8 * 3));
  manager.GetCornerLists().clear();
  ASSERT_TRUE(manager.ReadBorderAdjacency());
  EXPECT_EQ(manager.GetCornerLists(), lists);

  struct SCase
  {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const std::string path = (map->GetCacheFolder() + "border_adj.bin").GetStdString();
  auto damaged = [&path](const std::string& reason)
  { return "Map cache " + path + " is damaged (" + reason + "); it is made again.\n"; };
  std::string farPoint = written;
  farPoint.replace(4 + 4 * 4, 4, Int(128));
  const SCase cases[] = {
      {"no lists", Int(0), nullptr},
      {"another map's", Int(2) + Int(0) + Int(0), "2 lists for 14 provinces"},
      {"cut short", written.substr(0, written.size() - 4), "a list reaches past the end"},
      {"a point off the map", farPoint, "a point off the map"},
      {"bytes after the lists", written + Int(0), "bytes after the last list"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    RecordingLog log({LOG_ERROR});
    manager.GetCornerLists() = {{{1, 1}}};
    Write("border_adj.bin", c.bytes);
    EXPECT_FALSE(manager.ReadBorderAdjacency());
    EXPECT_EQ(manager.GetCornerLists(), (std::vector<std::vector<CPoint<int32_t>>>{{{1, 1}}}));
    const std::vector<std::string> expected = c.error != nullptr ? std::vector<std::string>{damaged(c.error)}
                                                                 : std::vector<std::string>{};
    EXPECT_EQ(Errors(log), expected);
  }
}

// World creation writes both files; with the map's caches current it reads the corner lists it finds.
TEST_F(QuadCacheTest, WorldCreationWritesBothFilesAndReadsTheListsWhenCurrent)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  {
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    EXPECT_TRUE(fs::exists(Cache("quad_format.bin")));
    // The corner lists the quads' meshes found.
    size_t corners = 0;
    for (const auto& list : manager.GetCornerLists())
      corners += list.size();
    EXPECT_GT(corners, 0u);
    EXPECT_EQ(ReadWholeFile(Cache("border_adj.bin")).size(), size_t(4 + 4 * map->GetProvinceCount()) + 8 * corners);
  }
  std::vector<std::vector<CPoint<int32_t>>> lists(static_cast<size_t>(map->GetProvinceCount()));
  lists[3] = {{40, 30}};
  {
    CProvinceManager writer(m_Graphics.get(), map, Layers());
    writer.GetCornerLists() = lists;
    writer.WriteBorderAdjacency();
  }
  // The first world creation wrote the stamp: the caches are current.
  ASSERT_FALSE(map->IsCacheOutOfDate());
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  manager.CreateWorld(nullptr);
  EXPECT_EQ(manager.GetCornerLists(), lists);
  EXPECT_TRUE(manager.GetBorderManager()->IsOnBorder(40, 30));
}

namespace
{
// Every quad's index ranges, the bytes of its device buffers and its shore waves.
std::string Snapshot(const CProvinceManager& manager)
{
  std::string text;
  auto bytes = [&text](const void* data, size_t size) { text.append(static_cast<const char*>(data), size); };
  for (int32_t k = 0; k < manager.GetQuadCount(); ++k)
  {
    const CTerrainQuad& quad = manager.GetQuad(k);
    text += "quad " + std::to_string(k) + ":";
    for (const int32_t start : quad.ProvinceIndexRanges)
      text += " " + std::to_string(start);
    for (const CPrimitivesContainer& mesh : quad.Meshes)
    {
      text += " [" + std::to_string(mesh.GetVertexCount()) + "/" + std::to_string(mesh.GetIndexCount()) + "]";
      void* data = nullptr;
      if (mesh.GetVertexBuffer() != nullptr && mesh.GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY) == D3D_OK)
      {
        bytes(data, static_cast<size_t>(mesh.GetVertexCount() * mesh.GetStride()));
        mesh.GetVertexBuffer()->Unlock();
      }
      if (mesh.GetIndexBuffer() != nullptr && mesh.GetIndexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY) == D3D_OK)
      {
        bytes(data, static_cast<size_t>(mesh.GetIndexCount()) * 2);
        mesh.GetIndexBuffer()->Unlock();
      }
    }
    const std::vector<SShoreWave>& waves = manager.GetBeachManager()->GetBeachRecords(k);
    bytes(waves.data(), waves.size() * sizeof(SShoreWave));
    text += "\n";
  }
  return text;
}

int Rebuilds(const RecordingLog& log)
{
  int rebuilds = 0;
  for (const SLoggedLine& line : log.Lines())
    rebuilds += line.text == "REcreating quads\n";
  return rebuilds;
}

std::string Unpacked(const fs::path& file)
{
  gzFile packed = gzopen(file.string().c_str(), "rb");
  std::string text;
  char chunk[4096];
  int read = 0;
  while (packed != nullptr && (read = gzread(packed, chunk, sizeof chunk)) > 0)
    text.append(chunk, static_cast<size_t>(read));
  if (packed != nullptr)
    gzclose(packed);
  return text;
}

void Pack(const fs::path& file, const std::string& text)
{
  gzFile packed = gzopen(file.string().c_str(), "wb");
  gzwrite(packed, text.data(), static_cast<unsigned>(text.size()));
  gzclose(packed);
}
} // namespace

// The first start builds the quads and writes the cache; later starts load it and their quads are the same;
// without the index both files are made again, without the uncompressed copy nothing is.
TEST_F(QuadCacheTest, TheFirstStartWritesTheQuadCacheAndLaterStartsLoadIt)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  RecordingLog log;
  std::string built;
  int32_t landQuads = 0;
  {
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    built = Snapshot(manager);
    for (int32_t k = 0; k < manager.GetQuadCount(); ++k)
    {
      const std::vector<CProvinceGraphics*>& entries = manager.GetQuad(k).Entries;
      landQuads += std::any_of(entries.begin(), entries.end(),
                               [](const CProvinceGraphics* e) { return e->GetTemplate()->IsLand(); });
    }
  }
  EXPECT_EQ(Rebuilds(log), 1);
  for (const char* name : {"all_quads.bin", "all_quads.bin.gz", "quad_index.bin"})
    EXPECT_TRUE(fs::exists(Cache(name))) << name;
  EXPECT_EQ(Unpacked(Cache("all_quads.bin.gz")), ReadWholeFile(Cache("all_quads.bin")));
  // A block for each quad with a land province.
  ASSERT_GT(landQuads, 0);
  const std::string index = ReadWholeFile(Cache("quad_index.bin"));
  ASSERT_EQ(index.size(), 12u + 8 * static_cast<size_t>(landQuads));
  EXPECT_EQ(index.substr(0, 8),
            Int(landQuads) + Int(static_cast<int32_t>(ReadWholeFile(Cache("all_quads.bin")).size())));

  auto start = [&]
  {
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    return Snapshot(manager);
  };
  log.Clear();
  EXPECT_EQ(start(), built);
  EXPECT_EQ(Rebuilds(log), 0);

  fs::remove(Cache("quad_index.bin"));
  log.Clear();
  EXPECT_EQ(start(), built);
  EXPECT_EQ(Rebuilds(log), 1);
  EXPECT_TRUE(fs::exists(Cache("quad_index.bin")));

  fs::remove(Cache("all_quads.bin"));
  log.Clear();
  EXPECT_EQ(start(), built);
  EXPECT_EQ(Rebuilds(log), 0);
}

// An index and blocks that do not agree are made again once, with one Error line, and the quads are those of a
// fresh build.
TEST_F(QuadCacheTest, ADamagedQuadCacheIsMadeAgainOnce)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  std::string built;
  {
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    built = Snapshot(manager);
  }
  const std::string index = ReadWholeFile(Cache("quad_index.bin"));
  const std::string packed = ReadWholeFile(Cache("all_quads.bin.gz"));
  const std::string blocks = Unpacked(Cache("all_quads.bin.gz"));
  auto withInt = [](std::string bytes, size_t at, int32_t value)
  { return bytes.replace(at, 4, Int(value)); };
  int32_t firstSize = 0;
  std::memcpy(&firstSize, index.data() + 16, 4);
  // A changed byte within the compressed data, past the member's header.
  std::string changed = packed;
  changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 0x5A);
  struct SCase
  {
    const char* name;
    std::string index;
    std::string blocks;
    // The gzip file as it is written, when not the blocks packed as one stream.
    std::string packedFile;
    const char* reason;
  };
  const SCase cases[] = {
      {"an entry one byte short", withInt(index, 16, firstSize - 1), blocks, {}, "the block of quad 0 is not its entry's"},
      {"a vertex length past the block", index, withInt(blocks, 4, 1 << 20), {},
       "the block of quad 0 is not its entry's"},
      {"a quad index of 10,000", withInt(index, 12, 10000), blocks, {}, "entry 0 does not fit the grid or the blocks"},
      {"a cut stream", index, blocks, packed.substr(0, packed.size() / 2), "the blocks cannot be read"},
      {"a changed byte in the stream", index, blocks, changed, "the blocks cannot be read"},
  };
  const std::string path = (map->GetCacheFolder() + "all_quads.bin.gz").GetStdString();
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Write("quad_index.bin", c.index);
    if (!c.packedFile.empty())
      Write("all_quads.bin.gz", c.packedFile);
    else
      Pack(Cache("all_quads.bin.gz"), c.blocks);
    map->WriteCacheVersion();
    RecordingLog log;
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    EXPECT_EQ(Snapshot(manager), built);
    EXPECT_EQ(Rebuilds(log), 1);
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Quad cache " + path + " is damaged (" + c.reason +
                                                    "); it is made again.\n"});
  }
}

// A map without land writes an index of no blocks and an empty, valid stream.
TEST_F(QuadCacheTest, AMapWithoutLandWritesAnEmptyCache)
{
  CProvinceManager manager(m_Graphics.get(), MakeBareMap(120, 60), Layers());
  manager.CreateWorld(nullptr);
  EXPECT_EQ(ReadWholeFile(Cache("quad_index.bin")), Int(0) + Int(0) + Int(0));
  ASSERT_TRUE(fs::exists(Cache("all_quads.bin.gz")));
  gzFile packed = gzopen(Cache("all_quads.bin.gz").string().c_str(), "rb");
  ASSERT_NE(packed, nullptr);
  char byte = 0;
  EXPECT_EQ(gzread(packed, &byte, 1), 0);
  int error = Z_OK;
  gzerror(packed, &error);
  EXPECT_EQ(error, Z_OK);
  gzclose(packed);
}

// The gzip copy is a series of 4 MB members: any gzip reader reads it whole, and the cache's reader inflates the
// members side by side into their places. A damaged member fails the read; an expected size that the file does
// not hold, or a file of one plain stream, is read as one stream.
TEST_F(QuadCacheTest, TheGzipCopyIsASeriesOfMembersReadSideBySide)
{
  // Nine megabytes that compress, unlike in every member.
  std::vector<uint8_t> bytes(9 * 1024 * 1024 + 123);
  uint32_t state = 1;
  for (size_t k = 0; k < bytes.size(); ++k)
  {
    state = state * 1103515245u + 12345u;
    bytes[k] = static_cast<uint8_t>(k % 251 < 200 ? k / 4096 : state >> 24);
  }
  const std::string text(bytes.begin(), bytes.end());
  fs::create_directories(Cache(""));
  std::string reason;
  ASSERT_TRUE(WritePacked(Cache("series.gz"), bytes, reason)) << reason;
  EXPECT_EQ(Unpacked(Cache("series.gz")), text);
  // Three members, each starting where the one before says it ends.
  const std::string file = ReadWholeFile(Cache("series.gz"));
  size_t members = 0;
  for (size_t at = 0; at + 20 <= file.size(); ++members)
  {
    ASSERT_EQ(file.substr(at, 2), "\x1F\x8B") << members;
    uint32_t length = 0;
    std::memcpy(&length, file.data() + at + 16, 4);
    at += length;
  }
  EXPECT_EQ(members, 3u);

  const CString path = "map/cache/series.gz";
  std::vector<uint8_t> read;
  EXPECT_TRUE(ReadPacked(path, bytes.size(), read));
  EXPECT_TRUE(read == bytes);
  EXPECT_TRUE(ReadPacked(path, bytes.size() - 1, read));
  EXPECT_TRUE(read == bytes);

  std::string damaged = file;
  damaged[file.size() / 2] = static_cast<char>(damaged[file.size() / 2] ^ 0x5A);
  Write("series.gz", damaged);
  EXPECT_FALSE(ReadPacked(path, bytes.size(), read));

  Pack(Cache("series.gz"), text);
  EXPECT_TRUE(ReadPacked(path, bytes.size(), read));
  EXPECT_TRUE(read == bytes);
}

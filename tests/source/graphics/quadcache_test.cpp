// The quads' cache files: the vertex layouts file and the provinces' corner lists, and when world creation
// reads and writes them.
#include "graphics/provincemanager.h"

#include "graphics/bordermanager.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "source/graphics/samplemap.h"
#include "support/golden.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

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

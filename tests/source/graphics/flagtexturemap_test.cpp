// The flag atlas on the recording back end: its grid, the cells' coordinates, the cache and its index, and
// the flags it refuses.
#include "graphics/flagtexturemap.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphics.h"
#include "script/keywords.h"
#include "support/logsettings.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The colour of a cell in which no flag was drawn.
constexpr uint32_t WHITE = 0xFFFFFFFF;

// A 32-bit TGA of one colour (A8R8G8B8), origin at the top left.
std::string FlatTga(uint32_t colour, int width = 4, int height = 2)
{
  // The header takes 18 bytes, so the default picture is 18 + 4 × 2 × 4 = 50 bytes long. Width and
  // height fill only their low bytes here, which limits each side to 255.
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = static_cast<char>(width);
  bytes[14] = static_cast<char>(height);
  bytes[16] = 32;
  bytes[17] = 0x28;
  // The lowest byte goes first, which gives blue, green, red, alpha: 0xFFFF0000 is written as 00
  // 00 FF FF.
  for (int i = 0; i < width * height; ++i)
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<char>((colour >> shift) & 0xFF));
  return bytes;
}

// Each test gets an empty folder of its own and two countries, while flags and organisations are
// left to the test. The country and organisation tables are shared by the whole process, so they
// are emptied before and after.
class FlagTextureMapTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    // The process id keeps test processes running side by side out of each other's folder.
    // Whatever an earlier run left under the same name is removed next.
    m_Folder = std::filesystem::path(testing::TempDir()) / ("flagtexturemap_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder / "gfx" / "flags");
    const CString folder(m_Folder.string());
    VirtualFileSystem::SetSearchPath(&folder, 1, nullptr, false, false);
    // The folder is both searched and written to, so the cache one atlas stores is found by the
    // next.
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(folder, true));
    CCountryDataBase& countries = *CCountryDataBase::GetInstance();
    countries.Clear();
    // ABC gets index 1 and DEF index 2. Index 0 counts as a slot too, so two added countries make
    // three.
    countries.AddCountry("ABC");
    countries.AddCountry("DEF");
    CDiplomaticOrganisationTable::Get()->Clear();
  }
  void TearDown() override
  {
    // The graphics object is released before the tables are emptied and the file system is shut
    // down.
    m_Graphics.reset();
    CCountryDataBase::GetInstance()->Clear();
    CDiplomaticOrganisationTable::Get()->Clear();
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Folder);
  }
  std::filesystem::path Flags() const { return m_Folder / "gfx" / "flags"; }
  void PutFlag(const std::string& name, const std::string& bytes) const
  {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(Flags() / name, std::ios::binary) << bytes;
  }
  // The three-flag fixture: ABC red, DEF green and the organisation xAB blue.
  void PutThreeFlags()
  {
    // The flag file is named after the definition's third argument, the one with the x, not after
    // its second.
    CDiplomaticOrganisationTable::Get()->AddDefinition(CDiplomaticOrganisationDefinition(1, "AB", "xAB"));
    PutFlag("ABC.tga", FlatTga(0xFFFF0000));
    PutFlag("DEF.tga", FlatTga(0xFF00FF00));
    PutFlag("xAB.tga", FlatTga(0xFF0000FF));
  }
  CTorGraphics& Graphics()
  {
    // Made on first use, so a test that only asks NeedsRebuild never creates a graphics object.
    if (!m_Graphics)
      m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    return *m_Graphics;
  }
  // A new start's atlas: the lines its load logged, and which of the two loading texts it showed.
  std::vector<std::string> Load(CFlagTextureMap& atlas)
  {
    // The two texts exist only during the load. They reach the log as it runs, which lets a test
    // tell whether the atlas was built or came from the cache.
    ScopedTexts texts("PROC_FLAGS;Processing flags;\r\nLOAD_FLAGS;Loading flags;\r\n");
    RecordingLog log;
    atlas.Load(*CCountryDataBase::GetInstance(), &Graphics());
    return log.TrimmedTexts();
  }
  std::string ReadFile(const std::filesystem::path& path) const
  {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // The atlas pixel at the cell's centre.
  uint32_t CellCentre(const CFlagTextureMap& atlas, int32_t column, int32_t row) const
  {
    IDirect3DTexture9* texture = atlas.GetTexture();
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    const auto [columns, rows] = atlas.GetGridSize();
    // The centre is found in whole numbers: column 1 of 2 in a width of 256 gives 3 × 256 / 4 =
    // 192. It lies far from the cell's edges, so blending with a neighbour does not matter.
    const UINT x = (2 * column + 1) * desc.Width / static_cast<UINT>(2 * columns);
    const UINT y = (2 * row + 1) * desc.Height / static_cast<UINT>(2 * rows);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The pitch is in bytes, so the row is found on a byte pointer and only then read as 32-bit
    // pixels.
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                             y * static_cast<UINT>(locked.Pitch))[x];
    texture->UnlockRect(0);
    return pixel;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& text)
  {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos)
        return true;
    return false;
  }

  RecordingBackEnd m_BackEnd;
  std::filesystem::path m_Folder;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
};
} // namespace

// The expected rows and columns are the square root rounded down and up, each raised to a power of
// two. For 17 slots, 4.12 gives 4 rows and 5, raised to 8, columns. A flag of 93 × 64 takes a cell
// of 128 × 64, hence 1024 × 256.
TEST(FlagTextureMapLayoutTest, TheGridFollowsTheSquareRootOfTheFlagSlots)
{
  struct SCase
  {
    int32_t total, rows, columns, width, height;
  };
  const SCase cases[] = {
      {1, 1, 1, 128, 64},    {3, 1, 2, 256, 64},    {5, 2, 4, 512, 128},
      {16, 4, 4, 512, 256},  {17, 4, 8, 1024, 256}, {210, 16, 16, 2048, 1024},
  };
  for (const SCase& c : cases)
  {
    const CFlagTextureMap::SLayout layout = CFlagTextureMap::GetLayout(c.total, 93, 64);
    EXPECT_EQ(layout.rows, c.rows) << c.total;
    EXPECT_EQ(layout.columns, c.columns) << c.total;
    EXPECT_EQ(layout.width, c.width) << c.total;
    EXPECT_EQ(layout.height, c.height) << c.total;
  }
}

TEST_F(FlagTextureMapTest, EachFlagHasTheCellOfItsIndexAndEveryOtherLookUpTheFirst)
{
  PutFlag("ABC.tga", FlatTga(0xFFFF0000));
  PutFlag("DEF.tga", FlatTga(0xFF00FF00));
  CFlagTextureMap atlas(93, 64);
  EXPECT_EQ(atlas.GetFlagUV(1, false), (std::pair<float, float>{0.0f, 0.0f})) << "before loading";
  Load(atlas);
  // Three slots fit in two cells, because index 0 has no cell of its own: ABC takes column 0 and
  // DEF column 1, at 1 / 2 = 0.5.
  EXPECT_EQ(atlas.GetGridSize(), (std::pair<int32_t, int32_t>{2, 1}));
  EXPECT_EQ(atlas.GetFlagUV(1, false), (std::pair<float, float>{0.0f, 0.0f}));
  EXPECT_EQ(atlas.GetFlagUV(2, false), (std::pair<float, float>{0.5f, 0.0f}));
  // Index 0, a negative one, one past the end and an organisation that does not exist all fall
  // back to the first cell.
  for (const auto& [index, organisation] : std::vector<std::pair<int32_t, bool>>{{0, false}, {-3, false}, {99, false}, {5, true}})
    EXPECT_EQ(atlas.GetFlagUV(index, organisation), (std::pair<float, float>{0.0f, 0.0f})) << index;

  ASSERT_NE(atlas.GetTexture(), nullptr);
  D3DSURFACE_DESC desc{};
  atlas.GetTexture()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 256u);
  EXPECT_EQ(desc.Height, 64u);
  EXPECT_EQ(CellCentre(atlas, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(CellCentre(atlas, 1, 0), 0xFF00FF00u);
}

// The cache is an index text and an atlas picture. It is valid while the index names exactly the
// expected flags, no flag is newer than it and the picture exists; the test breaks these
// conditions one at a time.
TEST_F(FlagTextureMapTest, AFirstStartWritesTheCacheThatTheNextLoadsUntilAFlagOrTheIndexChanges)
{
  PutThreeFlags();
  CFlagTextureMap first(93, 64);
  EXPECT_TRUE(first.NeedsRebuild());
  EXPECT_TRUE(Has(Load(first), "Load text  Processing flags"));
  // The index starts with a marker word, then names the countries' flags in order and the
  // organisations' after them.
  EXPECT_EQ(ReadFile(Flags() / "flagfiles.txt"), "PowerOf2 ABC.tga DEF.tga xAB.tga");
  ASSERT_TRUE(std::filesystem::exists(Flags() / "flagfiles.tga"));
  // The organisation's cell follows the countries': slot 3 of four.
  EXPECT_EQ(first.GetFlagUV(1, true), (std::pair<float, float>{0.0f, 0.5f}));
  // The organisation takes the third cell of a 2 × 2 grid, which is column 0 of row 1.
  EXPECT_EQ(CellCentre(first, 0, 1), 0xFF0000FFu);
  // The index is newer than the flags now: pretend they were written a while before it.
  const auto past = std::filesystem::last_write_time(Flags() / "flagfiles.txt") - std::chrono::seconds(10);
  for (const char* name : {"ABC.tga", "DEF.tga", "xAB.tga"})
    std::filesystem::last_write_time(Flags() / name, past);

  CFlagTextureMap second(93, 64);
  EXPECT_FALSE(second.NeedsRebuild());
  EXPECT_TRUE(Has(Load(second), "Load text  Loading flags"));
  ASSERT_NE(second.GetTexture(), nullptr);
  EXPECT_EQ(CellCentre(second, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(CellCentre(second, 1, 0), 0xFF00FF00u);
  EXPECT_EQ(CellCentre(second, 0, 1), 0xFF0000FFu);
  // The fourth cell belongs to no flag, and its white has to survive the cache as well.
  EXPECT_EQ(CellCentre(second, 1, 1), WHITE);
  EXPECT_EQ(second.GetFlagUV(2, false), first.GetFlagUV(2, false));

  // The exact text is kept so that the valid index can be put back after the altered ones.
  const std::string index = ReadFile(Flags() / "flagfiles.txt");
  const auto later = std::filesystem::last_write_time(Flags() / "flagfiles.txt") + std::chrono::seconds(10);
  std::filesystem::last_write_time(Flags() / "DEF.tga", later);
  EXPECT_TRUE(CFlagTextureMap(93, 64).NeedsRebuild()) << "a flag touched";
  // Setting the old time back makes the cache valid again, so the time alone caused the rebuild.
  // The next check is fatal because the index cases need a valid cache to start from.
  std::filesystem::last_write_time(Flags() / "DEF.tga", past);
  ASSERT_FALSE(CFlagTextureMap(93, 64).NeedsRebuild());

  // Rewriting the file would give it a new time, so the old one is put back and only the contents
  // differ.
  const auto rewriteIndex = [&](const std::string& text)
  {
    const auto time = std::filesystem::last_write_time(Flags() / "flagfiles.txt");
    std::ofstream(Flags() / "flagfiles.txt", std::ios::binary) << text;
    std::filesystem::last_write_time(Flags() / "flagfiles.txt", time);
  };
  // In turn: an expected flag is not named, the marker word is another one, and a flag is named
  // that is not expected.
  for (const std::string& text : {std::string("PowerOf2 ABC.tga DEF.tga"), std::string("Pow2 ABC.tga DEF.tga xAB.tga"),
                                  std::string("PowerOf2 ABC.tga DEF.tga xAB.tga GHI.tga")})
  {
    rewriteIndex(text);
    EXPECT_TRUE(CFlagTextureMap(93, 64).NeedsRebuild()) << text;
  }
  rewriteIndex(index);
  EXPECT_FALSE(CFlagTextureMap(93, 64).NeedsRebuild());
  std::filesystem::remove(Flags() / "flagfiles.tga");
  EXPECT_TRUE(CFlagTextureMap(93, 64).NeedsRebuild()) << "the atlas gone";
}

// The lines come from the cache check itself, without any load. The second organisation has no
// flag file and is named all the same.
TEST_F(FlagTextureMapTest, TheDebugLogNamesEveryOrganisationTheCacheCheckExpects)
{
  PutThreeFlags();
  CDiplomaticOrganisationTable::Get()->AddDefinition(CDiplomaticOrganisationDefinition(2, "CD", "xCD"));
  // Each line is cut at the match, so whatever the log puts in front of it does not enter the
  // comparison.
  const auto orgLines = [](const std::vector<std::string>& lines)
  {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line.find("flagfile org") != std::string::npos)
        found.push_back(line.substr(line.find("flagfile org")));
    return found;
  };
  {
    // This recording ends with its block, before the setting is changed, so the two checks do not
    // see each other's lines.
    RecordingLog log;
    CFlagTextureMap(93, 64).NeedsRebuild();
    EXPECT_TRUE(orgLines(log.TrimmedTexts()).empty()) << "debug_log is off";
  }
  const ScopedLogSettings settings("debug_log = yes");
  RecordingLog log;
  CFlagTextureMap(93, 64).NeedsRebuild();
  EXPECT_EQ(orgLines(log.TrimmedTexts()), (std::vector<std::string>{"flagfile org xAB", "flagfile org xCD"}));
}

TEST_F(FlagTextureMapTest, BadFlagsAreRefusedAndMissingOnesLeaveWhiteCells)
{
  // Two organisations of one orgtag, a long one and one whose tag is no organisation's: only the first drawn.
  CDiplomaticOrganisationTable& organisations = *CDiplomaticOrganisationTable::Get();
  // Ids 1 and 2 share the flag name xAB. The file is drawn once, in the cell of the first, and the
  // second cell stays white.
  organisations.AddDefinition(CDiplomaticOrganisationDefinition(1, "AB", "xAB"));
  organisations.AddDefinition(CDiplomaticOrganisationDefinition(2, "AB2", "xAB"));
  organisations.AddDefinition(CDiplomaticOrganisationDefinition(3, "CD", "ABCD"));
  organisations.AddDefinition(CDiplomaticOrganisationDefinition(4, "EF", "yEF"));
  // An organisation without a flag, and one whose id leaves the table's run.
  organisations.AddDefinition(CDiplomaticOrganisationDefinition(5, "GH", "xGH"));
  organisations.AddDefinition(CDiplomaticOrganisationDefinition(9, "IJ", "xIJ"));
  // Cut to 30 of its 50 bytes, the file keeps its whole header but only 12 of the 32 pixel bytes,
  // so the damage shows only when the pixels are read.
  PutFlag("ABC.tga", FlatTga(0xFFFF0000, 4, 2).substr(0, 30));
  PutFlag("xAB.tga", FlatTga(0xFF0000FF));
  PutFlag("ABCD.tga", FlatTga(0xFF00FF00));
  PutFlag("yEF.tga", FlatTga(0xFF00FF00));
  PutFlag("xIJ.tga", FlatTga(0xFF00FF00));

  CFlagTextureMap atlas(93, 64);
  const std::vector<std::string> lines = Load(atlas);
  // A truncated file is a missing one.
  EXPECT_TRUE(Has(lines, "Missing flag for ABC"));
  EXPECT_TRUE(Has(lines, "Missing flag for DEF"));
  EXPECT_TRUE(Has(lines, "Flag for none existant country xAB found!"));
  EXPECT_TRUE(Has(lines, "Flag for none existant country ABCD found!"));
  EXPECT_TRUE(Has(lines, "Flag for none existant country yEF found!"));
  EXPECT_TRUE(Has(lines, "xIJ"));
  EXPECT_FALSE(Has(lines, "xGH")) << "an organisation without a flag is white in silence";
  // 3 countries and 6 organisations: a grid of 4 × 4.
  ASSERT_EQ(atlas.GetGridSize(), (std::pair<int32_t, int32_t>{4, 4}));
  // Neither country has a usable flag: ABC's is cut short and DEF's does not exist, so both their
  // cells stay white.
  EXPECT_EQ(CellCentre(atlas, 0, 0), WHITE);
  EXPECT_EQ(CellCentre(atlas, 1, 0), WHITE);
  EXPECT_EQ(CellCentre(atlas, 2, 0), 0xFF0000FFu) << "the first xAB";
  // These are the cells of organisations 2 to 6, after two countries and the first organisation.
  // Cell 5, for example, is column 5 % 4 = 1 of row 5 / 4 = 1.
  for (int32_t cell = 3; cell < 8; ++cell)
    EXPECT_EQ(CellCentre(atlas, cell % 4, cell / 4), WHITE) << cell;
  // Id 9 lies beyond the run of six organisations, so its look-up gives the first cell, although
  // the organisation is defined and has a flag file.
  EXPECT_EQ(atlas.GetFlagUV(9, true), (std::pair<float, float>{0.0f, 0.0f}));
}

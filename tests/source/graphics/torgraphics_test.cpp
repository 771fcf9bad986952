// The game's graphics object on the recording back end: its factory of the game's types, the loading
// pictures and the loading screen's picture, text and quote.
#include "graphics/torgraphics.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "graphics/masked3dflag.h"
#include "graphics/weatherbillboard.h"
#include "scene/font.h"
#include "scene/scene.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A font that records what it is asked to draw; it wraps a text at each "|".
class CRecordingFont : public CFont
{
public:
  // The font keeps only a pointer to the fixture's list, so several fonts can write to one list
  // and the order of calls across fonts stays visible.
  CRecordingFont(const char* name, std::vector<std::string>* calls) : CFont(name), m_Calls(calls) {}
  void DrawString(const char* text, int32_t alignment, int32_t anchor, int32_t x, int32_t y, int32_t maxWidth,
                  int32_t extraKey, int32_t, int32_t, CPoint<int32_t>&) override
  {
    // A record reads name, quoted text, alignment, anchor, x, y, maximum width and extraKey. So
    // "Loading_Font 'LOADING' 2 0 320 128 368 40" has alignment 2, anchor 0, position (320, 128),
    // width 368 and extraKey 40. The unnamed parameters are left out of the record.
    m_Calls->push_back(GetName().GetStdString() + " '" + text + "' " + std::to_string(alignment) + " " +
                       std::to_string(anchor) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                       std::to_string(maxWidth) + " " + std::to_string(extraKey));
  }
  void WrapText(const char* text, CString& out, int32_t maxWidth, int32_t maxHeight, const CPoint<int32_t>&, bool,
                bool) const override
  {
    // Recording works in this const method because only the pointer is const here, not the list it
    // points to.
    m_Calls->push_back("wrap " + std::to_string(maxWidth) + " " + std::to_string(maxHeight));
    std::string wrapped = text;
    for (char& c : wrapped)
      if (c == '|')
        c = '\n';
    out = CString(wrapped.c_str());
  }

private:
  std::vector<std::string>* m_Calls;
};

// Gives each test a private data folder as the search path, and a graphics object whose device
// calls go to the recording back end and whose text goes to m_Drawn.
class TorGraphicsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    // The process id keeps test processes running side by side out of each other's folder; tests
    // within one process reuse the name, so it is emptied first.
    m_Folder = std::filesystem::path(testing::TempDir()) / ("torgraphics_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
    const CString folder(m_Folder.string());
    VirtualFileSystem::SetSearchPath(&folder, 1, nullptr, false, false);
  }
  void TearDown() override
  {
    // Left to the fixture's destructor, the graphics object would outlive the file system and
    // folder it was built on, so it goes first.
    m_Graphics.reset();
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Folder);
  }
  // The sample's three pictures under the names given; an empty source writes a broken file.
  void PutPictures(const std::vector<std::pair<std::string, std::string>>& pictures)
  {
    // Call this before Make: the tests read the slot count straight after construction, without
    // asking for another scan.
    const std::filesystem::path target = m_Folder / "gfx" / "loadingscreens";
    std::filesystem::create_directories(target);
    for (const auto& [name, source] : pictures)
    {
      // The copy throws when the source is missing or the target already exists, so a real
      // picture's name can be used only once per test; a broken file simply overwrites.
      if (source.empty())
        std::ofstream(target / name) << "not a picture";
      else
        std::filesystem::copy_file(std::filesystem::path(KESTREL_DATA_DIR) / "gfx" / "loadingscreens" / source,
                                   target / name);
    }
  }
  CTorGraphics& Make()
  {
    // On a second call the new object is built before the old one is destroyed, and references
    // returned earlier then dangle.
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    m_Graphics->GetFonts().Insert(new CRecordingFont("Loading_Font", &m_Drawn));
    m_Graphics->GetFonts().Insert(new CRecordingFont("Quotes_Font", &m_Drawn));
    // A fixed seed makes the choice of quote repeatable; tests about quotes set their own.
    m_Graphics->SetQuoteSeed([] { return 7; });
    return *m_Graphics;
  }
  // The picture each full-screen call bound, by slot number (-1 when nothing was bound, "null" a null slot).
  std::vector<int32_t> ShownPictures(CTorGraphics& graphics, const std::vector<bool>& advances)
  {
    std::vector<int32_t> shown;
    for (bool advance : advances)
    {
      graphics.ShowLoadingScreen("step", true, advance);
      // This is the slot the graphics object reports, not what reached the device; a test that
      // cares about the bound texture must look at the back end's SetTexture lines.
      shown.push_back(graphics.GetCurrentPicture());
    }
    return shown;
  }

  // Members are destroyed in reverse order, so the back end and the settings, declared before
  // m_Graphics, outlive it.
  RecordingBackEnd m_BackEnd;
  std::filesystem::path m_Folder;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
  std::vector<std::string> m_Drawn;
};
} // namespace

TEST_F(TorGraphicsTest, ThePicturesAdvanceToTheLastAndSkipEmptySlots)
{
  // The empty source gives d.tga unreadable content, but its extension already keeps it out of the
  // count.
  PutPictures({{"a.dds", "loading_1.dds"}, {"b.dds", "loading_2.dds"}, {"c.dds", "loading_3.dds"}, {"d.tga", ""}});
  CTorGraphics& graphics = Make();
  // Only "dds" files are listed.
  ASSERT_EQ(graphics.GetLoadingScreenCount(), 3);
  for (int32_t slot = 0; slot < 3; ++slot)
    EXPECT_NE(graphics.GetLoadingScreen(slot), nullptr);
  // The first call does not advance and shows slot 0; the next two move to 1 and 2, and further
  // advances stay on the last slot instead of wrapping.
  EXPECT_EQ(ShownPictures(graphics, {false, true, true, true, true}), (std::vector<int32_t>{0, 1, 2, 2, 2}));

  // Released, only the first stays: the next advancing call finds the last slot empty and wraps to it.
  graphics.ReleaseLoadingScreens();
  EXPECT_NE(graphics.GetLoadingScreen(0), nullptr);
  EXPECT_EQ(graphics.GetLoadingScreen(1), nullptr);
  EXPECT_EQ(graphics.GetLoadingScreen(2), nullptr);
  // Drops the binds of the five calls above, so that exactly one SetTexture line is expected from
  // the next call.
  m_BackEnd.record->Clear();
  EXPECT_EQ(ShownPictures(graphics, {true}), (std::vector<int32_t>{0}));
  const std::vector<std::string> bound = m_BackEnd.LinesStartingWith({"SetTexture("});
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound[0].find("null"), std::string::npos) << bound[0];
}

TEST_F(TorGraphicsTest, ABrokenPictureLeavesItsSlotEmptyAndIsPassedOver)
{
  PutPictures({{"a.dds", ""}, {"b.dds", "loading_2.dds"}});
  CTorGraphics& graphics = Make();
  ASSERT_EQ(graphics.GetLoadingScreenCount(), 2);
  // A file is listed by its extension, so a broken one still takes a slot and counts; only its
  // picture is null.
  EXPECT_EQ(graphics.GetLoadingScreen(0), nullptr);
  // Even the call that does not advance passes over empty slot 0 and shows 1; advancing from there
  // stays at 1, the last slot.
  EXPECT_EQ(ShownPictures(graphics, {false, true}), (std::vector<int32_t>{1, 1}));
}

TEST_F(TorGraphicsTest, WithoutPicturesTheScreenIsBlackWithItsTextAndPresented)
{
  // No folder, then a folder whose only picture is broken: nothing to show, the frame is drawn all the same.
  for (bool broken : {false, true})
  {
    SCOPED_TRACE(broken ? "broken" : "missing");
    // The broken file stays in the folder once written, so the pass without a folder has to come
    // first.
    if (broken)
      PutPictures({{"a.dds", ""}});
    CTorGraphics& graphics = Make();
    m_BackEnd.record->Clear();
    // The list belongs to the fixture and outlives each graphics object; uncleared, the second
    // pass would find the first pass's text at index 0.
    m_Drawn.clear();
    graphics.ShowLoadingScreen("LOADING", true, true);
    const std::vector<std::string> frame =
        m_BackEnd.LinesStartingWith({"BeginScene", "Clear(", "SetTexture(", "DrawPrimitiveUP", "EndScene", "Present"});
    // The frame is BeginScene, Clear, DrawPrimitiveUP, EndScene and Present; with a broken picture
    // a SetTexture line binding null comes in after the Clear.
    ASSERT_EQ(frame.size(), broken ? 6u : 5u);
    EXPECT_EQ(frame.front().rfind("BeginScene", 0), 0u);
    EXPECT_NE(frame[1].find("Clear(0, 0x7, 0xFF000000, 1, 0)"), std::string::npos) << frame[1];
    if (broken)
    {
      EXPECT_NE(frame[2].find("null"), std::string::npos) << frame[2];
    }
    // Counting from the end finds the draw in both cases: index 2 of five lines, index 3 of six.
    EXPECT_NE(frame[frame.size() - 3].find("TRIANGLEFAN, 2, 20"), std::string::npos) << frame[frame.size() - 3];
    EXPECT_EQ(frame.back().rfind("Present", 0), 0u);
    ASSERT_FALSE(m_Drawn.empty());
    EXPECT_EQ(m_Drawn[0], "Loading_Font 'LOADING' 2 0 320 128 368 40");
  }
}

TEST_F(TorGraphicsTest, ATextOnlyCallDrawsTheTextAlone)
{
  CTorGraphics& graphics = Make();
  // Opened after Make, so that lines logged during construction cannot disturb the exact
  // comparison below.
  RecordingLog log({LOG_KERNEL_RELEASE});
  m_BackEnd.record->Clear();
  graphics.ShowLoadingScreen("Loading sounds", false, true);
  EXPECT_EQ(m_Drawn, (std::vector<std::string>{"Loading_Font 'Loading sounds' 2 0 0 0 0 0"}));
  EXPECT_TRUE(m_BackEnd.LinesStartingWith({"BeginScene", "Clear(", "Present", "DrawPrimitiveUP"}).empty());
  EXPECT_EQ(graphics.GetCurrentQuote(), -1);
  EXPECT_EQ(log.TrimmedTexts(LOG_KERNEL_RELEASE), (std::vector<std::string>{"Load text  Loading sounds"}));
}

// With quotes_max 5 the index runs from 0 to 3 and stands for loading_quote_1 to loading_quote_4;
// the fifth text is never chosen.
TEST_F(TorGraphicsTest, TheQuoteIsOneOfQuotesMaxLessOneAndKeptUntilTheNextAdvance)
{
  ScopedTexts texts("quotes_max;5;\r\nloading_quote_1;One|first;\r\nloading_quote_2;Two|second;\r\n"
                    "loading_quote_3;Three|third;\r\nloading_quote_4;Four|fourth;\r\nloading_quote_5;Five;\r\n");
  CTorGraphics& graphics = Make();
  std::vector<int32_t> seen;
  for (int32_t seed = 0; seed < 40; ++seed)
  {
    // The seed is captured by value because the graphics object keeps the function after this
    // iteration's variable has changed or gone.
    graphics.SetQuoteSeed([seed] { return seed; });
    graphics.ShowLoadingScreen("step", true, true);
    seen.push_back(graphics.GetCurrentQuote());
    EXPECT_GE(seen.back(), 0);
    EXPECT_LE(seen.back(), 3);
  }
  // Seeing both ends of the range among the 40 seeds shows that it is no narrower than 0 to 3.
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), 3), seen.end());

  // A call that does not advance keeps the quote; its lines go one below the other, 14 pixels apart.
  graphics.SetQuoteSeed([] { return 1000; });
  // The index left by seed 39 is read back rather than written out, so the test does not depend on
  // how a seed is turned into an index.
  const int32_t kept = graphics.GetCurrentQuote();
  m_Drawn.clear();
  graphics.ShowLoadingScreen("again", true, false);
  EXPECT_EQ(graphics.GetCurrentQuote(), kept);
  const char* quotes[][2] = {{"One", "first"}, {"Two", "second"}, {"Three", "third"}, {"Four", "fourth"}};
  // The whole quote is wrapped once to 368 by 100, then each resulting line is drawn by itself:
  // index 0 gives "One" at y 580 and "first" at 594.
  EXPECT_EQ(m_Drawn, (std::vector<std::string>{
                         "Loading_Font 'again' 2 0 320 128 368 40", "wrap 368 100",
                         std::string("Quotes_Font '") + quotes[kept][0] + "' 0 0 320 580 368 14",
                         std::string("Quotes_Font '") + quotes[kept][1] + "' 0 0 320 594 368 14"}));
}

TEST_F(TorGraphicsTest, QuotesMaxBelowTwoOrMissingDrawsNoQuote)
{
  // A maximum of 1 leaves no index to choose from, since the range is one less than the maximum;
  // 0, a word and a missing key must end the same way.
  for (const char* table : {"quotes_max;1;\r\nloading_quote_1;One;\r\n", "quotes_max;0;\r\n",
                            "quotes_max;many;\r\n", "other;1;\r\n"})
  {
    SCOPED_TRACE(table);
    ScopedTexts texts(table);
    CTorGraphics& graphics = Make();
    m_Drawn.clear();
    graphics.ShowLoadingScreen("step", true, true);
    EXPECT_EQ(graphics.GetCurrentQuote(), -1);
    // Comparing the whole list also proves that no wrap was asked for.
    EXPECT_EQ(m_Drawn, (std::vector<std::string>{"Loading_Font 'step' 2 0 320 128 368 40"}));
  }
}

TEST_F(TorGraphicsTest, TheMaskedFlagAndWeatherBlocksAreReadAsTheGamesOwnTypesWithoutALine)
{
  RecordingLog log;
  CTorGraphics& graphics = Make();
  // The plain mesh type comes last to show that reading goes on correctly after the two special
  // blocks.
  const std::string text = "objectTypes = {\n"
                           "\tMasked3dFlag = { name = \"flag\" }\n"
                           "\tweatherBillboardType = { name = \"weather\" }\n"
                           "\tmeshType = { name = \"after\" xFile = \"gfx/models/none.x\" }\n"
                           "}\n";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // lexer opens the file.
  std::ofstream(m_Folder / "types.gfx") << text;
  ScriptReader reader(new TextLexer("types.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  graphics.ReadFile(reader);
  EXPECT_EQ(graphics.GetObjectTypes().GetCount(), 3);
  EXPECT_NE(graphics.FindObjectType("after"), nullptr);
  // The cast gives null both for a missing type and for one of another class, so one check covers
  // both.
  EXPECT_NE(dynamic_cast<CMasked3dFlagType*>(graphics.FindObjectType("flag")), nullptr);
  EXPECT_NE(dynamic_cast<CWeatherBillboardType*>(graphics.FindObjectType("weather")), nullptr);
  for (const std::string& line : log.Texts())
    EXPECT_EQ(line.find("Unexpected"), std::string::npos) << line;
}

TEST_F(TorGraphicsTest, AProjectionIsANewObjectOfItsTypeInTheSceneAndTheFlagsHaveACellPerCountry)
{
  CTorGraphics& graphics = Make();
  std::ofstream(m_Folder / "types.gfx") << "objectTypes = { meshType = { name = \"ring\" } }\n";
  ScriptReader reader(new TextLexer("types.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  graphics.ReadFile(reader);
  CScene scene;
  C3dObject target;
  C3dObject* projection = graphics.CreateProjection("ring", &scene, &target);
  ASSERT_NE(projection, nullptr);
  EXPECT_EQ(scene.GetObjects().size(), 1u);
  // No type of this name was read, so the result is null and the scene must not gain an object.
  EXPECT_EQ(graphics.CreateProjection("selection_projection", &scene, &target), nullptr);
  EXPECT_EQ(scene.GetObjects().size(), 1u);

  CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  // The country table is shared by the whole process; entries left by other tests would add cells
  // to the flag grid.
  countries.Clear();
  countries.AddCountry("AAA");
  countries.AddCountry("BBB");
  CDiplomaticOrganisationTable::Get()->Clear();
  graphics.LoadFlags();
  EXPECT_EQ(graphics.GetFlagTextureMap().GetGridSize(), (std::pair<int32_t, int32_t>{2, 1}))
      << "the cells of the two countries";
  // Leaves the shared table empty for the tests that follow.
  countries.Clear();
}

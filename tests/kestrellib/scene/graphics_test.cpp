/*
 * Runs the graphics object against a recording Direct3D back end, so that device creation, states,
 * presenting and table handling can be checked as text without a real device. Settings are parsed
 * from small script blocks and given to CGraphics by address, and the fixture's hooks catch window
 * moves, pauses, message boxes and fatal exits. Long call sequences are compared with golden
 * files, shorter ones by picking lines from the record. Tests that look at shutdown put the
 * graphics into an inner scope, because its destructor adds to the record, the log and the call
 * lists.
 */
#include "scene/graphics.h"

#include "gfx/graphicssettings.h"
#include "kestrellib/scene/loadrecordingtype.h"
#include "script/keywords.h"
#include "support/golden.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// A window move as the hook receives it. The defaulted comparison lets whole vectors of moves be
// compared with one EXPECT_EQ.
struct SMove
{
  int32_t x, y, width, height;
  bool fullScreen;
  bool operator==(const SMove&) const = default;
};

// Thrown by the fixture in place of ending the process, so that a test can catch the exit and read
// its status.
struct SFatalExit
{
  int status;
};

// Puts recording functions behind the global hooks for the length of one test. The settings a test
// makes must be declared before its CGraphics, which keeps a pointer to them.
class GraphicsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Needed before any script is read, since the readers recognise members by their keywords.
    BuildKeywordTable();
    // The multisample support is kept outside the settings and the graphics, so levels detected by
    // an earlier test would otherwise still count here.
    ResetMultiSampleSupport();
    SGraphicsHooks& hooks = GetGraphicsHooks();
    hooks.moveWindow = [this](HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool fullScreen)
    {
      EXPECT_EQ(window, Window());
      m_Moves.push_back({x, y, width, height, fullScreen});
    };
    // Only noted, so that the retry after a failed creation costs the test no time.
    hooks.sleep = [this](uint32_t milliseconds) { m_Sleeps.push_back(milliseconds); };
    SAdapterDetectionHooks& detection = GetAdapterDetectionHooks();
    detection.showMessageBox = [this](const CString& text, const CString&) { m_Boxes.push_back(text.GetStdString()); };
    // Throws because the code that asks for a fatal exit does not expect control to come back.
    detection.fatalExit = [](int status) { throw SFatalExit{status}; };
  }
  void TearDown() override
  {
    // The hooks are global and capture this fixture, so they must be emptied before it is
    // destroyed. A later call would otherwise reach a dead object.
    GetGraphicsHooks() = {};
    GetAdapterDetectionHooks() = {};
  }

  // The address of a member serves as a window handle that is unique and not null. It is only
  // passed on and compared, never used as a real window.
  HWND Window() { return reinterpret_cast<HWND>(&m_Moves); }
  // Settings read from a "graphics" block over the recording adapter's 1280 × 1024 desktop.
  static CGraphicsSettings Settings(const std::string& text)
  {
    // The desktop size is given here and not asked from the system, so the results do not depend
    // on the machine that runs the tests.
    CGraphicsSettings settings(1280, 1024);
    auto reader = MakeReader(text);
    settings.ReadFile(*reader);
    return settings;
  }
  // The record's lines that start with one of the prefixes.
  std::vector<std::string> Calls(std::initializer_list<const char*> prefixes) const
  {
    return m_BackEnd.LinesStartingWith(prefixes);
  }

  RecordingBackEnd m_BackEnd;
  std::vector<SMove> m_Moves;
  std::vector<uint32_t> m_Sleeps;
  std::vector<std::string> m_Boxes;
};

// Joins the lines as category, file and text. No line breaks are added, because the logged texts
// bring their own.
std::string LogText(const RecordingLog& log)
{
  std::string text;
  for (const SLoggedLine& line : log.Lines())
    text += std::to_string(line.category) + " " + line.file + ": " + line.text;
  return text;
}

// Adds one to the caller's counter when deleted, so that counter must outlive the table that holds
// the font.
struct SNamedFont : CFont
{
  SNamedFont(const char* name, int* deaths) : CFont(name), deaths(deaths) {}
  ~SNamedFont() override { ++*deaths; }
  int* deaths;
};

// A font of a description file: its name only.
struct SReadFont : CFont
{
  // A name that cannot be read leaves the font's name unchanged and is not passed on. All other
  // members go to the base class, which deals with those it does not know.
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    CString name;
    if (key == KEYWORD_NAME && reader.ReadString(name))
      SetName(name);
    else if (key != KEYWORD_NAME)
      CFont::ReadMember(reader, key);
  }
};

// Reads the file in binary mode so that its bytes arrive unchanged. A missing file gives an empty
// string, which shows up later as empty tables and not as an error here.
std::string ReadFixture(const char* name)
{
  std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The test types under "spriteType" and "lightType", fonts under "font", then the fixture read.
void ReadAllBlocks(CGraphics& graphics, std::vector<std::string>& calls)
{
  // The factories keep a reference to calls and the types they make write to it even when they are
  // deleted. The vector must therefore be declared before the graphics.
  for (int32_t keyword : {KEYWORD_SPRITETYPE, KEYWORD_LIGHTTYPE})
    graphics.RegisterElement(keyword, [&calls] { return new CLoadRecordingType(&calls); });
  graphics.RegisterElement(KEYWORD_FONT, [] { return new SReadFont; });
  // The file name given here is the one expected in the reports of unknown tokens.
  auto reader = MakeReader(ReadFixture("gfx/allblocks.gfx"), false, "interface/allblocks.gfx");
  graphics.ReadFile(*reader);
}
} // namespace

TEST_F(GraphicsTest, WindowedCreationWithoutVsyncOrMultisampling)
{
  CGraphicsSettings settings = Settings("fullScreen = no vsync = no multi_sampling = 0 size = { x = 1280 y = 1024 }");
  RecordingLog log;
  {
    // The inner scope ends before the golden comparison, so the golden text covers shutdown as
    // well as creation.
    CGraphics graphics(Window(), &settings);
    EXPECT_EQ(g_Graphics, &graphics);
    CPoint<int32_t> size;
    graphics.GetScreenSize(size);
    EXPECT_EQ(size, CPoint<int32_t>(1280, 1024));
    const D3DPRESENT_PARAMETERS& parameters = graphics.GetPresentParameters();
    EXPECT_EQ(parameters.PresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_IMMEDIATE));
    EXPECT_EQ(parameters.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(parameters.BackBufferFormat, D3DFMT_A8R8G8B8);
    EXPECT_EQ(parameters.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(parameters.hDeviceWindow, Window());
    // The back buffer format has 32 bits per pixel, which makes 4 bytes.
    EXPECT_EQ(graphics.GetBytesPerPixel(), 4);
    // Counting starts at 1, not 0, so the first Present leads to 2.
    EXPECT_EQ(graphics.GetFrameCount(), 1u);
    EXPECT_TRUE(graphics.IsDeviceAvailable());
    EXPECT_NE(graphics.GetRoot2d(), nullptr);
    EXPECT_NE(graphics.GetDefaultView(), nullptr);
    EXPECT_EQ(graphics.GetAnimationHandler().GetSettings(), &settings);
  }
  // The global pointer is set while the object lives and cleared by its destructor.
  EXPECT_EQ(g_Graphics, nullptr);
  ExpectGolden("gfx/graphics_creation.txt", m_BackEnd.record->GetText() + "--- log\n" + LogText(log));
  EXPECT_TRUE(m_Moves.empty());
}

TEST_F(GraphicsTest, PresentParametersFollowTheSettings)
{
  // The 75 Hz mode stands before the 60 Hz one, so a result of 60 cannot come from just taking the
  // first match.
  m_BackEnd.adapters[0].modes = {{1024, 768, 75, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_X8R8G8B8},
                                 {1280, 1024, 60, D3DFMT_X8R8G8B8}};
  struct SCase
  {
    const char* settings;
    UINT interval;
    UINT refresh;
    BOOL windowed;
    D3DMULTISAMPLE_TYPE samples;
    const char* line;
  };
  // A refresh rate of 0 picks the lowest rate of the size, 60. A rate of 72 becomes 75, which is 3
  // away where 60 is 12 away. Windowed modes pass 0, as Direct3D 9 demands for them. A sample
  // count of 1 means no multisampling, and vsync is on unless the settings turn it off.
  const SCase cases[] = {
      {"fullScreen = no", D3DPRESENT_INTERVAL_ONE, 0, TRUE, D3DMULTISAMPLE_NONE, "Not using multisampling.\n"},
      {"fullScreen = yes size = { x = 1024 y = 768 } refreshRate = 0", D3DPRESENT_INTERVAL_ONE, 60, FALSE,
       D3DMULTISAMPLE_NONE, "Not using multisampling.\n"},
      {"fullScreen = yes size = { x = 1024 y = 768 } refreshRate = 72 vsync = no", D3DPRESENT_INTERVAL_IMMEDIATE, 75,
       FALSE, D3DMULTISAMPLE_NONE, "Not using multisampling.\n"},
      {"fullScreen = no multi_sampling = 4", D3DPRESENT_INTERVAL_ONE, 0, TRUE, D3DMULTISAMPLE_4_SAMPLES,
       "Using multisampling: 4\n"},
      {"fullScreen = no multi_sampling = 1", D3DPRESENT_INTERVAL_ONE, 0, TRUE, D3DMULTISAMPLE_NONE,
       "Not using multisampling.\n"},
  };
  for (const SCase& c : cases)
  {
    CGraphicsSettings settings = Settings(c.settings);
    // The detection finds the adapter's levels.
    settings.DetectAdapter();
    // A new log for each case, so that a line from an earlier case cannot satisfy the check below.
    RecordingLog log;
    CGraphics graphics(Window(), &settings);
    const D3DPRESENT_PARAMETERS& parameters = graphics.GetPresentParameters();
    EXPECT_EQ(parameters.PresentationInterval, c.interval) << c.settings;
    EXPECT_EQ(parameters.FullScreen_RefreshRateInHz, c.refresh) << c.settings;
    EXPECT_EQ(parameters.Windowed, c.windowed) << c.settings;
    EXPECT_EQ(parameters.MultiSampleType, c.samples) << c.settings;
    EXPECT_EQ(parameters.BackBufferFormat, D3DFMT_A8R8G8B8) << c.settings;
    EXPECT_TRUE(log.Contains(c.line)) << c.settings;
    // The rate that was picked is written back to the settings, so 72 reads as 75 afterwards. For
    // windowed cases the settings' rate is not checked.
    if (c.refresh != 0)
    {
      EXPECT_EQ(settings.GetRefreshRate(), static_cast<int32_t>(c.refresh)) << c.settings;
    }
  }
}

TEST_F(GraphicsTest, APerfHudAdapterGetsTheReferenceDevice)
{
  // Added behind the standard adapter, so it has index 1. The creation must then name adapter 1
  // although the settings do not ask for it.
  m_BackEnd.adapters.push_back(CRecordingDirect3D::MakeAdapter("NVIDIA PerfHUD"));
  CGraphicsSettings settings = Settings("fullScreen = no");
  RecordingLog log;
  CGraphics graphics(Window(), &settings);
  const std::vector<std::string> creations = Calls({"CreateDevice"});
  ASSERT_EQ(creations.size(), 1u);
  // Compares only the start of the line: adapter, device type and flags, not the present
  // parameters after them.
  EXPECT_EQ(creations[0].rfind("CreateDevice(1, D3DDEVTYPE_REF, 0x40, ", 0), 0u) << creations[0];
  EXPECT_EQ(graphics.GetAdapter(), 1);
  EXPECT_TRUE(log.Contains("NVIDIA NVPerfHUD found... Using D3DDEVTYPE_REF.\n"));
  EXPECT_TRUE(log.Contains("hr: 0\n"));
}

TEST_F(GraphicsTest, AFailedFullScreenCreationRetriesOnceAtTheDesktopSize)
{
  m_BackEnd.adapters[0].modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}, {1280, 1024, 85, D3DFMT_X8R8G8B8},
                                 {1280, 1024, 70, D3DFMT_X8R8G8B8}};
  // The desktop runs at 85 Hz, but the retry is expected at 70, the lowest rate listed for its
  // size. This tells the default rate apart from the desktop's current one.
  m_BackEnd.adapters[0].currentMode = {1280, 1024, 85, D3DFMT_X8R8G8B8};
  // Holds one result, so the first creation fails and the second succeeds.
  m_BackEnd.script.createDevice = {D3DERR_NOTAVAILABLE};
  CGraphicsSettings settings = Settings("fullScreen = yes size = { x = 1024 y = 768 } refreshRate = 60");
  RecordingLog log;
  CGraphics graphics(Window(), &settings);
  const std::vector<std::string> creations = Calls({"CreateDevice"});
  ASSERT_EQ(creations.size(), 2u);
  EXPECT_NE(creations[0].find("{1024x768 "), std::string::npos) << creations[0];
  EXPECT_NE(creations[1].find("{1280x1024 "), std::string::npos) << creations[1];
  EXPECT_NE(creations[1].find("refresh 70,"), std::string::npos) << creations[1];
  // One pause of 100 milliseconds for the one retry.
  EXPECT_EQ(m_Sleeps, std::vector<uint32_t>{100});
  EXPECT_TRUE(log.Contains("Failed!  Trying desktop resolution: 1280x1024  and default refresh.\n"));
  EXPECT_TRUE(log.Contains("Failed!  Trying desktop resolution and default refresh!\n"));
  // The settings take over the size and rate of the retry, so they describe the device that was
  // really made and not the 1024 × 768 asked for.
  EXPECT_EQ(settings.GetWidth(), 1280);
  EXPECT_EQ(settings.GetRefreshRate(), 70);
  CPoint<int32_t> size;
  graphics.GetScreenSize(size);
  EXPECT_EQ(size, CPoint<int32_t>(1280, 1024));

  // A windowed creation that fails is not retried: the detection's box, then status 1.
  m_BackEnd.script.createDevice = {D3DERR_NOTAVAILABLE};
  // Cleared so that the count below holds only the windowed attempt and not the two creations
  // above.
  m_BackEnd.record->Clear();
  CGraphicsSettings windowed = Settings("fullScreen = no");
  int status = 0;
  try
  {
    // The fatal exit hook throws out of the constructor, so this object never comes into being and
    // its destructor does not run.
    CGraphics failed(Window(), &windowed);
  }
  catch (const SFatalExit& exit)
  {
    status = exit.status;
  }
  // Would still be 0 if the constructor had returned normally.
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Calls({"CreateDevice"}).size(), 1u);
  EXPECT_EQ(m_Boxes, std::vector<std::string>{"Failed to create a graphics device.\nExiting."});
}

TEST_F(GraphicsTest, TheWindowMovesOnlyWhenTheSizeChanges)
{
  struct SCase
  {
    const char* settings;
    std::vector<SMove> moves;
  };
  // A size that is accepted as it stands needs no move. A width of 1100 is replaced by 1024, so
  // the window is moved to fit, at 30, 30 when windowed. The height of 1000 becomes 1024 in full
  // screen, where the window starts at 0, 0.
  const SCase cases[] = {
      {"fullScreen = no size = { x = 1024 y = 768 }", {}},
      {"fullScreen = no size = { x = 1100 y = 768 }", {{30, 30, 1024, 768, false}}},
      {"fullScreen = yes size = { x = 1280 y = 1000 }", {{0, 0, 1280, 1024, true}}},
  };
  for (const SCase& c : cases)
  {
    // The hook keeps adding to this list, so the moves of the case before have to go first.
    m_Moves.clear();
    CGraphicsSettings settings = Settings(c.settings);
    CGraphics graphics(Window(), &settings);
    EXPECT_EQ(m_Moves, c.moves) << c.settings;
  }
}

TEST_F(GraphicsTest, StatesAndBlendsAreSetInTheirOrder)
{
  CGraphicsSettings settings = Settings("fullScreen = no");
  CGraphics graphics(Window(), &settings);
  CCallRecord& record = *m_BackEnd.record;
  std::string text;
  // Clearing before each part keeps the calls made by the constructor and by earlier parts out of
  // the golden text.
  record.Clear();
  graphics.SetDefaultStates();
  text += "--- default states\n" + record.GetText();
  // All four combinations of the two flags, in the order in which the golden file lists them.
  const struct
  {
    bool textured, multiply;
  } blends[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const auto& blend : blends)
  {
    record.Clear();
    graphics.SetColorBlendStates(0x80FF0000, blend.multiply, blend.textured);
    text += std::string("--- colour blend, ") + (blend.textured ? "textured" : "untextured") +
            (blend.multiply ? ", multiply\n" : ", add\n") + record.GetText();
  }
  record.Clear();
  graphics.RestoreBlendStates();
  text += "--- restore\n" + record.GetText();
  record.Clear();
  // The record is not cleared between these two calls, so the golden text shows whether the
  // default states keep the wireframe mode or overwrite it.
  graphics.SetWireframe(true);
  graphics.SetDefaultStates();
  text += "--- wireframe, then default states\n" + record.GetText();
  ExpectGolden("gfx/graphics_states.txt", text);
}

TEST_F(GraphicsTest, PresentCountsFramesAndStopsOnALostDevice)
{
  CGraphicsSettings settings = Settings("fullScreen = no");
  CGraphics graphics(Window(), &settings);
  // The cast gives access to SimulateLoss, which the plain device interface does not have.
  auto* device = static_cast<CRecordingDevice*>(graphics.GetDevice());
  CCallRecord& record = *m_BackEnd.record;
  EXPECT_TRUE(graphics.CheckDevice());
  // Leaves out creation and the device check, so the counts below are of presents alone.
  record.Clear();
  graphics.Present();
  EXPECT_EQ(graphics.GetFrameCount(), 2u);
  device->SimulateLoss();
  graphics.Present();
  // The loss is noticed by the Present that fails. That call still reached the device, which makes
  // two recorded calls.
  EXPECT_FALSE(graphics.IsDeviceAvailable());
  EXPECT_EQ(record.GetCount(), 2u);
  // Unavailable: counted, the device not called.
  graphics.Present();
  // Starting from 1, three presents give 4: frames are counted whether or not the picture could be
  // shown.
  EXPECT_EQ(graphics.GetFrameCount(), 4u);
  EXPECT_EQ(record.GetCount(), 2u);

  graphics.SetDeviceReset(true);
  EXPECT_TRUE(graphics.WasDeviceReset());
  graphics.SetAmbientColor(0.1f, 0.2f, 0.3f, 0.4f);
  // The components are kept in the order they were passed, so index 2 is the third argument.
  EXPECT_EQ(graphics.GetAmbientColor()[2], 0.3f);
}

TEST_F(GraphicsTest, GammaRampIsClampedAndScaled)
{
  CGraphicsSettings settings = Settings("fullScreen = no");
  CGraphics graphics(Window(), &settings);
  const struct
  {
    float gamma;
    // The gamma that gives the same ramp once the limits 0.1 and 1.9 are applied: 0.05 acts like
    // 0.1 and 2.5 like 1.9.
    float same;
  } cases[] = {{1.0f, 1.0f}, {0.05f, 0.1f}, {2.5f, 1.9f}, {0.5f, 0.5f}};
  for (const auto& c : cases)
  {
    graphics.SetGamma(c.gamma);
    D3DGAMMARAMP ramp;
    graphics.GetDevice()->GetGammaRamp(0, &ramp);
    // The value of the last entry before the cap, cut to a whole number: 0.5 gives 32767, and
    // entry 51 is then 51 * 32767 / 255 = 6553. For 1.9 it is 124516, so entry 153 would be 74709
    // and is held at 65535.
    const int64_t step = static_cast<int64_t>(c.same * 65535.0);
    // Steps of 51 test six entries and include both ends, 0 and 255.
    for (int i = 0; i < 256; i += 51)
    {
      EXPECT_EQ(ramp.red[i], static_cast<WORD>(std::min<int64_t>(i * step / 255, 65535))) << c.gamma << " " << i;
      EXPECT_EQ(ramp.blue[i], ramp.red[i]);
    }
    if (c.gamma == 1.0f)
    {
      EXPECT_EQ(ramp.green[255], 65535);
    }
  }
}

TEST_F(GraphicsTest, FontsBeforeBitmapFontsAndShutdownDeletesTheTables)
{
  CGraphicsSettings settings = Settings("fullScreen = no");
  // Declared outside the scope of the graphics because the fonts count into it while the graphics
  // is being destroyed.
  int deaths = 0;
  RecordingLog log;
  {
    CGraphics graphics(Window(), &settings);
    // Two fonts share a name, one in each table, which makes the search order visible. The tables
    // take over the fonts, so nothing is deleted here.
    auto* trueType = new SNamedFont("Loading_Font", &deaths);
    auto* bitmap = new SNamedFont("Loading_Font", &deaths);
    auto* onlyBitmap = new SNamedFont("FPS_Font", &deaths);
    graphics.GetFonts().Insert(trueType);
    graphics.GetBitmapFonts().Insert(bitmap);
    graphics.GetBitmapFonts().Insert(onlyBitmap);
    EXPECT_EQ(graphics.FindFont("Loading_Font"), trueType);
    // Found only in the second table, after the first search fails. The lookup respects upper and
    // lower case, so fps_font finds nothing.
    EXPECT_EQ(graphics.FindFont("FPS_Font"), onlyBitmap);
    EXPECT_EQ(graphics.FindFont("fps_font"), nullptr);
  }
  EXPECT_EQ(deaths, 3);
  std::vector<std::string> shutdown;
  for (const SLoggedLine& line : log.Lines())
    if (line.category == LOG_APPLICATION_DEBUG)
      shutdown.push_back(line.text);
  ASSERT_FALSE(shutdown.empty());
  // The list of remaining textures comes first in the shutdown log. With none loaded, the heading
  // is followed by an empty line.
  EXPECT_EQ(shutdown[0], "Textures still loaded when Graphics exists:\n\n");
}

TEST_F(GraphicsTest, DescriptionFileFillsEachTableAndReportsWhatItDoesNotKnow)
{
  CGraphicsSettings settings = Settings("fullScreen = no");
  std::vector<std::string> calls;
  RecordingLog log;
  {
    // The scope ends before calls is checked, since the deletions are recorded only when the
    // graphics goes.
    CGraphics graphics(Window(), &settings);
    ReadAllBlocks(graphics, calls);
    EXPECT_EQ(graphics.GetFonts().GetCount(), 1);
    EXPECT_NE(graphics.GetFonts().Find("Loading_Font"), nullptr);
    EXPECT_EQ(graphics.GetBitmapFonts().GetCount(), 1);
    EXPECT_NE(graphics.GetBitmapFonts().Find("FPS_Font"), nullptr);
    EXPECT_EQ(graphics.GetSpriteTypes().GetCount(), 2);
    EXPECT_EQ(graphics.GetObjectTypes().GetCount(), 3);
    EXPECT_EQ(graphics.GetLightTypes().GetCount(), 1);
    EXPECT_EQ(graphics.FindObjectType("nothing"), nullptr);
    EXPECT_EQ(graphics.FindObjectType("lost"), nullptr);
    EXPECT_EQ(graphics.FindSpriteType("ship"), nullptr);
    // A sprite keyword in the object block is an object type; the later of one name is found.
    ASSERT_NE(graphics.FindObjectType("ship"), nullptr);
    // The load phase tells which of the two types named ship was found.
    EXPECT_EQ(graphics.FindObjectType("ship")->GetLoadPhase(), CObjectType::LOAD_BACKEND);
    EXPECT_EQ(graphics.FindObjectType("ship")->GetKeyword(), KEYWORD_SPRITETYPE);
    ASSERT_NE(graphics.FindSpriteType("GFX_any"), nullptr);
    EXPECT_EQ(graphics.FindSpriteType("GFX_any")->GetLoadPhase(), CObjectType::LOAD_ANY);
    EXPECT_EQ(graphics.FindSpriteType("GFX_front")->GetLoadPhase(), CObjectType::LOAD_FRONTEND);
  }
  std::string reports;
  for (const SLoggedLine& line : log.Lines())
    if (line.category == LOG_KESTREL_ERROR)
      reports += line.text;
  EXPECT_NE(reports.find("interface/allblocks.gfx"), std::string::npos) << reports;
  EXPECT_NE(reports.find("Unexpected token: location, near line: 13"), std::string::npos) << reports;
  EXPECT_NE(reports.find("Unexpected token: location, near line: 17"), std::string::npos) << reports;
  // No deletion is recorded for lost, which fits with its not being in the table above. Both types
  // named ship are deleted, although only one can be found by name.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "delete lost"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "delete ship"), 2);
  // One deletion for each type in the tables: two sprite types, three object types and one light
  // type.
  EXPECT_EQ(calls.size(), 6u);
}

TEST_F(GraphicsTest, TypesLoadAndUnloadByLoadTypeOnceEach)
{
  CGraphicsSettings settings = Settings("fullScreen = no");
  std::vector<std::string> calls;
  RecordingLog log;
  CGraphics graphics(Window(), &settings);
  ReadAllBlocks(graphics, calls);
  // One call on the graphics with the entries it should add. The load type has no effect when the
  // step is "all".
  struct SStep
  {
    const char* what;
    int32_t loadType;
    std::vector<std::string> calls;
  };
  // The steps share one graphics, so each result depends on those before it and the order must
  // stay. Loading twice adds nothing the second time, and unloading 3 before it was loaded adds
  // nothing either. Load type 1 reaches GFX_front and 3 reaches ship, while 0 and 2 match nothing
  // here.
  const SStep steps[] = {
      {"all", 0, {"load tree", "parts tree", "load GFX_any"}},
      {"all", 0, {}},
      {"load", 1, {"load GFX_front"}},
      {"load", 1, {}},
      {"unload", 3, {}},
      {"load", 3, {"load ship", "parts ship"}},
      {"load", 2, {}},
      {"load", 0, {}},
      {"unload", 0, {}},
      {"unload", 2, {}},
      {"unload", 1, {"unload GFX_front"}},
      {"unload", 3, {"unload ship"}},
      {"unload", 3, {}},
  };
  for (const SStep& step : steps)
  {
    calls.clear();
    // Wrapped in a string because comparing the bare pointers would compare addresses and not
    // text.
    if (std::string(step.what) == "all")
      graphics.LoadAllObjectTypes();
    else if (std::string(step.what) == "load")
      graphics.LoadObjectTypes(step.loadType);
    else
      graphics.UnloadObjectTypes(step.loadType);
    EXPECT_EQ(calls, step.calls) << step.what << " " << step.loadType;
  }
  // Types for any phase, loaded by the first step, stay loaded through all the unloads that
  // follow.
  EXPECT_TRUE(graphics.FindSpriteType("GFX_any")->IsLoaded());
  EXPECT_TRUE(graphics.FindObjectType("tree")->IsLoaded());
  EXPECT_FALSE(graphics.FindObjectType("ship")->IsLoaded()); // BACKEND
}

TEST_F(GraphicsTest, TexturesThatCannotBeLoadedAreNullAndEmpty)
{
  CGraphicsSettings settings = Settings("fullScreen = no");
  RecordingLog log;
  CGraphics graphics(Window(), &settings);
  // Starts with values other than 0, so the checks prove that a failed load clears the size.
  CPoint<int32_t> size(5, 7);
  EXPECT_EQ(graphics.GetTexture("gfx/none/missing.dds", size), nullptr);
  EXPECT_EQ(size.x, 0);
  EXPECT_EQ(size.y, 0);
}

TEST_F(GraphicsTest, AnimationsAreHandedToTheRegistry)
{
  CGraphicsSettings settings = Settings("fullScreen = no");
  CGraphics graphics(Window(), &settings);
  // Folder and file name are joined as they are, so the folder has to end with its slash.
  graphics.LoadAnimations("gfx/anims/", {"walk.x", "run.x"});
  const std::vector<CString>& requested = graphics.GetAnimationHandler().GetRequested();
  ASSERT_EQ(requested.size(), 2u);
  EXPECT_EQ(requested[0], "gfx/anims/walk.x");
  EXPECT_EQ(requested[1], "gfx/anims/run.x");
}

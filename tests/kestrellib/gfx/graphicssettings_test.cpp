/*
 * Tests the graphics settings from their text form to the values a device is created with: reading
 * and correcting, writing back, adapter detection, and the choice of resolution and refresh rate.
 * Detection runs on recorded adapters, which the AdapterDetection fixture supplies through the
 * Direct3D factory, while hooks stand in for the window, cursor, message box and exit. Factory,
 * hooks and assert dialog are global, so whoever sets them clears them again before the objects
 * they refer to go away.
 */
#include "gfx/graphicssettings.h"

#include "core/assert.h"
#include "gfx/device.h"
#include "recording/recordingdirect3d.h"
#include "script/keywords.h"
#include "support/golden.h"
#include "support/countingassertdialog.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Starts from a desktop of 1920 by 1080, so keys absent from the text keep their defaults. That
// size is above the minimum, so construction logs nothing and the tests can count the lines caused
// by the text alone.
CGraphicsSettings Read(const std::string& text)
{
  CGraphicsSettings settings(1920, 1080);
  auto reader = MakeReader(text);
  settings.ReadFile(*reader);
  return settings;
}

// Gives the exact bytes WriteMembers produces, so tests can check key order and line breaks too.
std::string Written(const CGraphicsSettings& settings)
{
  MemoryWriter out(false);
  settings.WriteMembers(out.Writer());
  return out.Bytes();
}
} // namespace

// Values outside the range end at its bounds, 0 and -3 at 256 and 5000 at 4096. Inside it a size
// that is no power of two moves to one: 1000 becomes 1024.
TEST(GraphicsSettings, ShadowSizeIsClampedToAPowerOfTwo)
{
  const struct
  {
    const char* text;
    int32_t size;
  } cases[] = {{"shadowSize = 0", 256}, {"shadowSize = 5000", 4096}, {"shadowSize = 1000", 1024},
               {"shadowSize = 2048", 2048}, {"shadowSize = -3", 256}};
  for (const auto& c : cases)
    EXPECT_EQ(Read(c.text).GetShadowSize(), c.size) << c.text;
}

// Width and height are checked separately, each against its own minimum and with its own log line.
TEST(GraphicsSettings, SmallSizesAreRaisedWithALogLineEach)
{
  BuildKeywordTable(); // its first build logs a line of its own
  RecordingLog log;
  const CGraphicsSettings settings = Read("size = { x = 800 y = 600 }\n");
  EXPECT_EQ(settings.GetWidth(), 1024);
  EXPECT_EQ(settings.GetHeight(), 768);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "Resolution width to low. Setting it to 1024.\n");
  EXPECT_EQ(log.Lines()[1].text, "Resolution height to low. Setting it to 768.\n");
  EXPECT_EQ(log.Lines()[0].category, LOG_KESTREL_ERROR);

  log.Clear();
  // The size given to the constructor goes through the same minimum: 640 is raised to 1024 while
  // 1200 is kept, hence a single line.
  const CGraphicsSettings desktop(640, 1200);
  EXPECT_EQ(desktop.GetWidth(), 1024);
  EXPECT_EQ(desktop.GetHeight(), 1200);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(GraphicsSettings, OptionalKeysAreWrittenOnlyWhenTheyDifferFromTheDefault)
{
  const std::string defaults = Written(CGraphicsSettings(1280, 1024));
  // Comparing the whole text proves that adapter, vsync and debugmonitor are left out at their
  // defaults, and fixes the order and number format of the others.
  EXPECT_EQ(defaults, "size=\n{\nx=1280\ny=1024\n}\n\nrefreshRate=60\nfullScreen=yes\nshadows=no\nshadowSize=2048\n"
                      "multi_sampling=0\nanisotropic_filtering=0\ngamma=50.000000\n");

  const std::string changed = Written(Read("adapter = 1 vsync = no debugmonitor = yes\n"));
  EXPECT_NE(changed.find("adapter=1\nvsync=no\n"), std::string::npos);
  EXPECT_EQ(changed.find("debugmonitor"), std::string::npos); // only with adapter 0
  // The same key does appear once the adapter is left at its default.
  EXPECT_NE(Written(Read("debugmonitor = yes\n")).find("debugmonitor=yes\n"), std::string::npos);
}

// Retired keys must be read along with their values and have no effect, so that an old settings
// file loads without log lines.
TEST(GraphicsSettings, OldOptionsAreReadAndForgottenAndUnknownKeysReported)
{
  BuildKeywordTable();
  RecordingLog log;
  const CGraphicsSettings settings =
      Read("firstRun = yes\nuserAnisotropy = 4\nmultisampling = 2\nanisotropicFiltering = 2\ngamma = 40\n");
  // gamma comes last in the text, so its value also shows that the reader got past the old keys
  // correctly.
  EXPECT_EQ(settings.GetGamma(), 40.0f);
  // The old spelling multisampling = 2 must not reach the present multi_sampling option, which
  // stays 0.
  EXPECT_EQ(settings.GetConfiguredMultiSampling(), 0);
  EXPECT_TRUE(log.Lines().empty());

  Read("brightness = 3\n");
  // One unknown key costs two log lines; only the first, which names the key, is checked further.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[0].text.find("Unexpected token: brightness"), std::string::npos);
}

namespace
{
// The fatal exit of a detection that found no device.
struct SFatalExit
{
  // The status DetectAdapter handed to the exit hook, carried out to the test by the exception.
  int status;
};

// Detection over recorded adapters, with the platform's hooks counted.
class AdapterDetection : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    m_Adapters = {CRecordingDirect3D::MakeAdapter()};
    // The lambda reads m_Adapters and m_CreateResults when a Direct3D object is asked for, not
    // now, so a test can still change both after SetUp, up to its call of DetectAdapter.
    SetDirect3DFactory(
        [this](UINT) -> IDirect3D9*
        {
          auto* direct3d = new CRecordingDirect3D(m_Record, m_Adapters);
          // Results for successive CreateDevice calls. Each new object gets a fresh copy, so an
          // earlier detection does not use up the list.
          direct3d->GetScript().createDevice = m_CreateResults;
          return direct3d;
        });
    SAdapterDetectionHooks& hooks = GetAdapterDetectionHooks();
    hooks.createProbeWindow = [this](const char* title, int32_t width, int32_t height)
    {
      // m_Probe records the stage of the probe window: empty before creation, title and size while
      // it is open, "destroyed" afterwards. Its address doubles as the window handle, which is not
      // null and can be recognised when it comes back.
      m_Probe = std::string(title) + " " + std::to_string(width) + "x" + std::to_string(height);
      return reinterpret_cast<HWND>(&m_Probe);
    };
    hooks.destroyProbeWindow = [this](HWND window)
    {
      EXPECT_EQ(window, reinterpret_cast<HWND>(&m_Probe));
      m_Probe = "destroyed";
    };
    // Keeps the balance of shows and hides, so -1 means one more hide than show.
    hooks.showCursor = [this](bool show) { m_CursorCount += show ? 1 : -1; };
    hooks.showMessageBox = [this](const CString& text, const CString& caption)
    { m_Boxes.emplace_back(caption.GetStdString(), text.GetStdString()); };
    // Throwing takes control out of DetectAdapter at the point of the exit and lets the test go on
    // with the status.
    hooks.fatalExit = [](int status) { throw SFatalExit{status}; };
  }
  // The factory and the hooks hold lambdas that capture this fixture. Left in place, they would
  // point at a destroyed object when a later test used them.
  void TearDown() override
  {
    SetDirect3DFactory({});
    GetAdapterDetectionHooks() = {};
  }

  // Shared by all Direct3D objects of a test, so the recorded calls can still be read once
  // detection is over.
  std::shared_ptr<CCallRecord> m_Record = std::make_shared<CCallRecord>();
  std::vector<SRecordedAdapter> m_Adapters;
  // When left empty, device creation succeeds at the first attempt.
  std::deque<HRESULT> m_CreateResults;
  std::string m_Probe;
  int m_CursorCount = 0;
  std::vector<std::pair<std::string, std::string>> m_Boxes;
};

// Keeps one log category and puts the source file in front, so lines of other categories, such as
// errors about settings, do not enter the golden file. No line break is added, as the logged texts
// bring their own.
std::string KernelLines(const RecordingLog& log)
{
  std::string text;
  for (const SLoggedLine& line : log.Lines())
    if (line.category == LOG_KERNEL_RELEASE)
      text += line.file + ": " + line.text;
  return text;
}
} // namespace

TEST_F(AdapterDetection, LogsTheAdaptersAndCorrectsTheOptions)
{
  SRecordedAdapter second = CRecordingDirect3D::MakeAdapter("Second adapter");
  // This reference is valid only until the push_back below, which may move the vector's elements.
  // Further changes to the first adapter belong before that call.
  SRecordedAdapter& first = m_Adapters[0];
  // Direct3D packs the driver version in four 16-bit parts; this value reads 0, 6, 14 and 291.
  first.identifier.DriverVersion = (int64_t{6} << 32) | 0x000E0123;
  first.identifier.VendorId = 4318;
  first.identifier.DeviceId = 1234;
  first.identifier.SubSysId = 5;
  first.identifier.Revision = 161;
  first.identifier.DeviceIdentifier = {0xD7B71E3E, 0x4340, 0x11CF, {0x82, 0x1F, 0xAB, 0x7E, 0x0A, 0x01, 0xC2, 0x35}};
  first.caps.MaxAnisotropy = 8;
  first.caps.MaxVertexBlendMatrices = 4;
  first.caps.MaxVertexBlendMatrixIndex = 255;
  m_Adapters.push_back(second);
  // All three settings ask for more than the adapters offer: there are two adapters, so 5 falls
  // back to 0, and anisotropy 16 is cut to the cap of 8 set above.
  CGraphicsSettings settings = Read("adapter = 5 multi_sampling = 8 anisotropic_filtering = 16");
  RecordingLog log;
  settings.DetectAdapter();

  ExpectGolden("gfx/adapter_detection.txt", KernelLines(log));
  EXPECT_EQ(settings.GetAdapter(), 0);
  EXPECT_EQ(settings.GetConfiguredMultiSampling(), 2);
  EXPECT_EQ(settings.GetMultiSampling(), 2);
  EXPECT_EQ(settings.GetAnisotropicFiltering(), 8);
  EXPECT_EQ(settings.GetVideoMemory(), 1342);
  // Shader versions hold the major number in the second byte, so 0x300 is version 3.0.
  EXPECT_EQ(settings.GetPixelShaderVersion(), 0x300);
  EXPECT_EQ(settings.GetVertexShaderVersion(), 0x300);
  EXPECT_EQ(settings.GetVertexProcessing(), static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING));
  EXPECT_TRUE(settings.HasHardwareTnL());
  EXPECT_TRUE(settings.HasInstancing());
  EXPECT_EQ(m_Probe, "destroyed");
  // The cursor ends up hidden: detection leaves one hide without a matching show.
  EXPECT_EQ(m_CursorCount, -1);
  EXPECT_TRUE(m_Boxes.empty());
  EXPECT_TRUE(g_MultiSampleSupport[0].supported);
  EXPECT_TRUE(g_MultiSampleSupport[2].supported);
  EXPECT_FALSE(g_MultiSampleSupport[1].supported);
  // Index 2 holds four samples, so an index into this table is not the sample count itself.
  EXPECT_EQ(g_MultiSampleSupport[2].type, D3DMULTISAMPLE_4_SAMPLES);
}

// The value kept in the settings and the one in use can differ: 1 stays configured as 1 but is
// used as 0. A level that is not offered does not go to the next lower one: 8 ends at 2 even where
// 4 is offered.
TEST_F(AdapterDetection, MultiSamplingEndsAtALevelTheAdapterHas)
{
  struct SCase
  {
    const char* setting;
    // Sample types the adapter supports, each with its number of quality levels.
    std::vector<std::pair<D3DMULTISAMPLE_TYPE, DWORD>> offered;
    int32_t configured;
    int32_t used;
  };
  const SCase cases[] = {
      {"multi_sampling = 8", {{D3DMULTISAMPLE_2_SAMPLES, 1}, {D3DMULTISAMPLE_4_SAMPLES, 1}}, 2, 2},
      {"multi_sampling = 8", {}, 0, 0},
      {"multi_sampling = 4", {{D3DMULTISAMPLE_2_SAMPLES, 1}, {D3DMULTISAMPLE_4_SAMPLES, 3}}, 4, 4},
      // Above the highest supported level without being named as unsupported: lowered to it.
      {"multi_sampling = 16", {{D3DMULTISAMPLE_2_SAMPLES, 1}}, 2, 2},
      {"multi_sampling = 1", {{D3DMULTISAMPLE_2_SAMPLES, 1}}, 1, 0},
      {"multi_sampling = 0", {{D3DMULTISAMPLE_2_SAMPLES, 1}}, 0, 0},
  };
  for (const SCase& c : cases)
  {
    m_Adapters[0].multiSamples = c.offered;
    CGraphicsSettings settings = Read(c.setting);
    settings.DetectAdapter();
    EXPECT_EQ(settings.GetConfiguredMultiSampling(), c.configured) << c.setting << " " << c.offered.size();
    EXPECT_EQ(settings.GetMultiSampling(), c.used) << c.setting << " " << c.offered.size();
  }
  // The table reflects the last detection, where two samples had 1 quality level. Levels count
  // from 0, so the highest is 1 - 1 = 0.
  EXPECT_EQ(g_MultiSampleSupport[0].highestQuality, 0u);
}

// With debugmonitor on, the device is created on adapter 1, although the text sets no adapter.
TEST_F(AdapterDetection, SoftwareVertexProcessingWhenHardwareFailsAndTheDebugMonitorUsesAdapterOne)
{
  m_Adapters.push_back(CRecordingDirect3D::MakeAdapter("Monitor"));
  // The first result answers the hardware attempt, the second the software attempt that follows
  // it.
  m_CreateResults = {D3DERR_NOTAVAILABLE, D3D_OK};
  CGraphicsSettings settings = Read("debugmonitor = yes");
  RecordingLog log;
  settings.DetectAdapter();
  EXPECT_EQ(settings.GetVertexProcessing(), static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
  EXPECT_TRUE(log.Contains("Using Adapter [1]:\n"));
  EXPECT_TRUE(log.Contains("Failed to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING]... trying software.\n"));
  EXPECT_TRUE(log.Contains("Succeeded to create a device [D3DCREATE_SOFTWARE_VERTEXPROCESSING].\n"));
  std::vector<std::string> creations;
  for (const std::string& line : m_Record->GetLines())
    if (line.rfind("CreateDevice", 0) == 0)
      creations.push_back(line.substr(0, line.find(" {")));
  // The third argument holds the creation flags: 0x40 is hardware vertex processing and 0x20
  // software, which also fixes the order of the attempts.
  EXPECT_EQ(creations, (std::vector<std::string>{"CreateDevice(1, D3DDEVTYPE_HAL, 0x40,",
                                                 "CreateDevice(1, D3DDEVTYPE_HAL, 0x20,"}));
}

// The hint about adapter=1 makes sense only with a second adapter, so box and log carry it from
// two adapters on.
TEST_F(AdapterDetection, NoDeviceShowsTheBoxAndEndsWithStatusOne)
{
  const std::string advice =
      "This might be because you have more than one screen/graphics card.\nYou could try to write adapter=1 in the "
      "settings.txt file.";
  struct SCase
  {
    size_t adapters;
    std::string box;
  };
  const SCase cases[] = {
      {1, "Failed to create a graphics device.\nExiting."},
      {2, "Failed to create a graphics device.\n" + advice},
  };
  for (const SCase& c : cases)
  {
    m_Adapters.resize(c.adapters, CRecordingDirect3D::MakeAdapter());
    // Both attempts have to fail, hardware and then software, before detection gives up.
    m_CreateResults = {D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE};
    m_Boxes.clear();
    CGraphicsSettings settings;
    RecordingLog log;
    // Starts at 0, so a DetectAdapter that returned normally would fail the check for 1.
    int status = 0;
    try
    {
      settings.DetectAdapter();
    }
    catch (const SFatalExit& exit)
    {
      status = exit.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(m_Boxes, (std::vector<std::pair<std::string, std::string>>{{"Error", c.box}}));
    EXPECT_TRUE(log.Contains("Failed to create a device.\n"));
    EXPECT_EQ(log.Contains(advice + "\n"), c.adapters >= 2);
    // The probe window went before the end.
    EXPECT_EQ(m_Probe, "destroyed");
  }
}

TEST_F(AdapterDetection, WithoutADeviceLayerNothingIsExamined)
{
  // Takes away the factory SetUp installed. The setting must then stay at 8, uncorrected, and
  // neither the cursor nor the probe window may be touched.
  SetDirect3DFactory({});
  CGraphicsSettings settings = Read("multi_sampling = 8");
  settings.DetectAdapter();
  EXPECT_EQ(settings.GetConfiguredMultiSampling(), 8);
  EXPECT_EQ(m_CursorCount, 0);
  EXPECT_TRUE(m_Probe.empty());
}

// Four of the seven modes drop out: 800 by 600 and 1024 by 700 are too small, one has a 16-bit
// format and one runs at only 40. The other three make two entries, since both 1280 by 1024 modes
// share one, with their rates in the order found.
TEST(GraphicsSettings, ResolutionListKeepsUsableModesInOrder)
{
  auto record = std::make_shared<CCallRecord>();
  SRecordedAdapter adapter = CRecordingDirect3D::MakeAdapter();
  adapter.modes = {{800, 600, 60, D3DFMT_X8R8G8B8},    {1280, 1024, 75, D3DFMT_X8R8G8B8},
                   {1024, 768, 60, D3DFMT_X8R8G8B8},   {1280, 1024, 60, D3DFMT_X8R8G8B8},
                   {1280, 1024, 85, D3DFMT_R5G6B5},    {1600, 1200, 40, D3DFMT_X8R8G8B8},
                   {1024, 700, 60, D3DFMT_X8R8G8B8}};
  auto* direct3d = new CRecordingDirect3D(record, {adapter});
  CGraphicsSettings settings;
  RecordingLog log;
  settings.BuildResolutionList(direct3d);
  // The test owns this reference and drops it before looking at the list, so the entries must not
  // depend on the Direct3D object.
  direct3d->Release();
  ASSERT_EQ(settings.GetResolutions().size(), 2u);
  EXPECT_EQ(settings.GetResolutions()[0].width, 1280);
  EXPECT_EQ(settings.GetResolutions()[0].refreshRates, (std::vector<int32_t>{75, 60}));
  EXPECT_EQ(settings.GetResolutions()[1].height, 768);
  // One line for each mode kept, not for each entry: three modes, two sizes.
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].text, "Usable res: 1280 1024 75\n");
}

TEST(GraphicsSettings, ValidationChoosesTheNearestUsableSize)
{
  BuildKeywordTable();
  // The rates are partly unsorted and one entry has none, so that taking the first, the smallest
  // or the nearest rate gives different results.
  const std::vector<SResolution> list = {
      {1280, 1024, {60, 75}}, {1440, 900, {60}}, {1600, 900, {72, 59}}, {1024, 768, {}}, {1920, 1080, {60}}};
  struct SCase
  {
    int32_t width, height, refresh;
    bool desktop;
    int32_t outWidth, outHeight, outRefresh;
    bool logged;
  };
  // Without the desktop flag the nearest rate wins: for 66 the entry offers 72, which is 6 away,
  // and 59, which is 7 away, so 72 is taken. For equal widths 1520 is the example, 80 from both
  // 1440 and 1600.
  const SCase cases[] = {
      {1440, 900, 75, false, 1440, 900, 60, false},
      // The closest width among equal heights; the first of equals.
      {1500, 900, 70, false, 1440, 900, 60, false},
      {1520, 900, 70, false, 1440, 900, 60, false},
      {1580, 900, 66, false, 1600, 900, 72, false},
      // The closest height among equal widths: 1280 × 800 has no 800-high mode.
      {1280, 800, 70, false, 1280, 1024, 75, false},
      // A refresh rate of 0 stays 0 without the desktop fallback.
      {1280, 1024, 0, false, 1280, 1024, 0, false},
      // The desktop fallback takes the smallest rate, 60 without one.
      {1600, 900, 75, true, 1600, 900, 59, false},
      {1024, 768, 75, true, 1024, 768, 60, false},
      // Nothing near: 1024 × 768, the refresh rate untouched, one log line and no assertion (a screen may
      // list no such mode).
      {1366, 700, 75, false, 1024, 768, 75, true},
  };
  CountingAssertDialog dialog;
  SetAssertDialog(&dialog);
  for (const SCase& c : cases)
  {
    dialog.texts.clear();
    CGraphicsSettings settings;
    settings.SetResolutions(list);
    settings.SetRefreshRate(c.refresh);
    RecordingLog log;
    int32_t width = 0, height = 0;
    // The chosen size comes back through the first two arguments, while the refresh rate is
    // changed in the settings object, which is why it was set there beforehand.
    settings.ValidateResolution(width, height, c.width, c.height, c.desktop);
    EXPECT_EQ(width, c.outWidth) << c.width << "x" << c.height;
    EXPECT_EQ(height, c.outHeight) << c.width << "x" << c.height;
    EXPECT_EQ(settings.GetRefreshRate(), c.outRefresh) << c.width << "x" << c.height;
    EXPECT_TRUE(dialog.texts.empty()) << c.width << "x" << c.height;
    const std::string message = "The resolution \"1366x700\" (or something similar) isn't supported by your screen. "
                                "Please change resolution in settings.txt.";
    // The message quotes the size of the one row that logs. Another such row would need its own
    // text here.
    EXPECT_EQ(log.Contains(message + "\n"), c.logged);
  }
  // The dialog is a local variable, so the global pointer to it has to be cleared before the test
  // returns.
  SetAssertDialog(nullptr);
}

// Only a rate of 0 is replaced; 85 stays 85. For height 1024 the first entry gives 70, although a
// later entry of that height has 50. An entry without rates, or no entry at all, gives 60.
TEST(GraphicsSettings, SelectRefreshRateTakesTheSmallestOfTheFirstEntryOfThatHeight)
{
  const std::vector<SResolution> list = {{1440, 900, {75, 60}}, {1280, 1024, {85, 70}}, {1600, 1024, {50}},
                                         {1024, 768, {}}};
  struct SCase
  {
    int32_t height, refresh, selected;
  };
  const SCase cases[] = {{1024, 0, 70}, {900, 0, 60}, {768, 0, 60}, {720, 0, 60}, {1024, 85, 85}};
  for (const SCase& c : cases)
  {
    CGraphicsSettings settings;
    settings.SetResolutions(list);
    // No entry is 1920 wide, so a match can come from the height alone.
    settings.SetSize(1920, c.height);
    settings.SetRefreshRate(c.refresh);
    settings.SelectRefreshRate();
    EXPECT_EQ(settings.GetRefreshRate(), c.selected) << c.height;
  }
}

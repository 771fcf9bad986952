/*
 * Drives CGraphics through the loss and reset of a recording device and checks which calls it
 * makes, in what order, and who is told. Fonts, object types and buffer holders write into the
 * same call record as the device, so one text shows both sides interleaved. Most tests step the
 * device by hand with SimulateLoss, AllowReset or a scripted Reset result, then call Frame, which
 * draws only if CheckDevice agrees. Holders own real default-pool buffers of that device, so a
 * release that is skipped shows up as a Reset that fails. Waits go to a hook that notes their
 * length instead of sleeping.
 */
#include "scene/graphics.h"

#include "gfx/graphicssettings.h"
#include "script/keywords.h"
#include "support/golden.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A font and an object type that write what they are told into the device's record, so that their place
// among the device's calls shows.
struct SHookFont : CFont
{
  SHookFont(const char* name, CCallRecord& record) : CFont(name), record(record) {}
  void OnLostDevice() override { record.Add("font " + GetName().GetString() + ": lost"); }
  void OnResetDevice() override { record.Add("font " + GetName().GetString() + ": reset"); }
  CCallRecord& record;
};

struct SHookType : CObjectType
{
  SHookType(const char* name, CCallRecord& record) : record(record) { SetName(name); }
  // Loading and unloading do nothing, so the lines from this type in the record are its lost and
  // reset notices alone.
  void Load(CGraphics*) override {}
  void Unload(CGraphics*) override {}
  void OnLostDevice() override { record.Add("type " + GetName().GetString() + ": lost"); }
  void OnResetDevice() override { record.Add("type " + GetName().GetString() + ": reset"); }
  CCallRecord& record;
};

// A holder of one default-pool vertex buffer, registered while it lives. It can be made to keep the buffer
// through a loss (a fault) or to leave the registry when it hears of one.
class CBufferHolder : public CLostDeviceInterface
{
public:
  CBufferHolder(std::string name, CGraphics& graphics, CCallRecord& record)
      : m_Name(std::move(name)), m_Graphics(graphics), m_Record(record)
  {
    // The buffer exists before the holder enters the registry, so a notice finds it in a complete
    // state.
    Create();
    m_Graphics.AddLostDeviceInterface(this);
  }
  ~CBufferHolder()
  {
    // Leaving comes first, so that no notice can reach a holder whose buffer is already gone. One
    // call takes out one entry: a test that registers a holder a second time has to remove that
    // extra entry itself. For a holder that has already left, the call finds nothing to remove.
    m_Graphics.RemoveLostDeviceInterface(this);
    Free();
  }
  // A copy would hold the same raw buffer pointer and release it a second time, and it would not
  // be in the registry.
  CBufferHolder(const CBufferHolder&) = delete;
  CBufferHolder& operator=(const CBufferHolder&) = delete;

  void OnLostDevice() override
  {
    m_Record.Add("holder " + m_Name + ": lost");
    events.push_back("lost");
    // This changes the registry while CGraphics is walking it. The holder itself stays alive, so
    // the rest of this method may still use its members.
    if (leaveOnLoss)
      m_Graphics.RemoveLostDeviceInterface(this);
    // Direct3D 9 refuses to reset a device while a default-pool resource is still held, so keeping
    // the buffer here is enough to make Reset fail.
    if (!keepBuffer)
      Free();
  }
  void OnResetDevice() override
  {
    m_Record.Add("holder " + m_Name + ": reset");
    events.push_back("reset");
    // The check matters for a holder registered twice: it gets two reset notices in a row, and a
    // second Create would overwrite the pointer and leak the first buffer.
    if (m_Buffer == nullptr)
      Create();
  }
  bool HasBuffer() const { return m_Buffer != nullptr; }
  // May be called repeatedly, because the pointer is cleared after the release. That is needed
  // when a failed reset is tried again: the holder then hears "lost" twice with no "reset"
  // between.
  void Free()
  {
    if (m_Buffer != nullptr)
      m_Buffer->Release();
    m_Buffer = nullptr;
  }

  // The notices to this one holder, in order and without the device's calls. Tests clear it to
  // look at a single reset.
  std::vector<std::string> events;
  bool keepBuffer = false;
  bool leaveOnLoss = false;

private:
  void Create()
  {
    // The default pool is the point of the holder: managed resources survive a reset and need no
    // release, so they would not show whether the notices were sent.
    m_Graphics.GetDevice()->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_DEFAULT,
                                               &m_Buffer, nullptr);
  }

  std::string m_Name;
  CGraphics& m_Graphics;
  CCallRecord& m_Record;
  // One owned reference, or null while there is no buffer.
  IDirect3DVertexBuffer9* m_Buffer = nullptr;
};

using Events = std::vector<std::string>;

class GraphicsResetTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    // A fatal failure inside a helper only leaves the helper; the macro makes it end SetUp as
    // well.
    ASSERT_NO_FATAL_FAILURE(MountRoot("graphicsreset"));
    BuildKeywordTable();
    // Set before the graphics object is made, so no wait is slept in earnest.
    GetGraphicsHooks().sleep = [this](uint32_t milliseconds) { m_Sleeps.push_back(milliseconds); };
    m_Settings.ReadFile(*MakeReader("fullScreen = no vsync = yes"));
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
  }
  void TearDown() override
  {
    // The graphics object goes while the hook and the mounted folders are still there. The hooks
    // are cleared afterwards because the lambda holds this fixture's address, which is not valid
    // for the next test.
    m_Graphics.reset();
    GetGraphicsHooks() = {};
    Unmount();
  }

  CGraphics& Graphics() { return *m_Graphics; }
  CCallRecord& Record() { return *m_BackEnd.record; }
  // The cast holds because m_BackEnd, declared before m_Graphics, is already in place when
  // CGraphics creates its device.
  CRecordingDevice& Device() { return *static_cast<CRecordingDevice*>(m_Graphics->GetDevice()); }
  SRecordingScript& Script() { return static_cast<CRecordingDirect3D*>(m_Graphics->GetDirect3D())->GetScript(); }

  // A frame as the screen controllers draw it: nothing at all unless the device check allows it.
  bool Frame()
  {
    // CheckDevice also answers false on the frame in which it resets the device successfully, so
    // drawing starts one frame later.
    if (!m_Graphics->CheckDevice())
      return false;
    m_Graphics->BeginScene(false);
    m_Graphics->Clear();
    m_Graphics->EndScene();
    m_Graphics->Present();
    return true;
  }
  std::vector<std::string> Resets() const { return m_BackEnd.LinesStartingWith({"Reset("}); }
  size_t CountLines(const char* prefix) const { return m_BackEnd.LinesStartingWith({prefix}).size(); }

  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Settings{1280, 1024};
  std::unique_ptr<CGraphics> m_Graphics;
  std::vector<uint32_t> m_Sleeps;
};

// Adds no separator, since the logged texts bring their own line ends, as in "3: Reset
// occurred.\n".
std::string LogText(const RecordingLog& log)
{
  std::string text;
  for (const SLoggedLine& line : log.Lines())
    text += std::to_string(line.category) + ": " + line.text;
  return text;
}
} // namespace

TEST_F(GraphicsResetTest, ALossOverFourFramesIsWaitedOutThenResetInOrder)
{
  for (const char* name : {"colours.fx", "colours.fxh", "quad.fxh"})
    Put(std::string("gfx/FX/") + name, ReadWholeFile(std::filesystem::path(KESTREL_FIXTURES_DIR) / "gfx/FX" / name));
  ASSERT_EQ(Graphics().GetEffectHandler().Find("gfx/FX/colours.fx", "Tint", Graphics().GetDevice()), 1);
  Graphics().GetFonts().Insert(new SHookFont("Loading_Font", Record()));
  Graphics().GetSpriteTypes().Insert(new SHookType("GFX_button", Record()));
  Graphics().GetSpriteTypes().Insert(new SHookType("GFX_arrow", Record()));
  Graphics().GetObjectTypes().Insert(new SHookType("tree", Record()));
  CBufferHolder canvas("canvas", Graphics(), Record());
  CBufferHolder map("map", Graphics(), Record());
  // Drops what the setup recorded, so the golden text begins with the first frame.
  Record().Clear();
  RecordingLog log({LOG_KERNEL_RELEASE, LOG_KESTREL_ERROR});

  std::vector<bool> drawn;
  for (int frame = 1; frame <= 4; ++frame)
  {
    // Frames 1 and 2 find the device lost, frame 3 may reset it and does so without drawing, and
    // frame 4 draws. Hence false, false, false, true.
    if (frame == 1)
      Device().SimulateLoss();
    if (frame == 3)
      Device().AllowReset();
    Record().Add("--- frame " + std::to_string(frame));
    drawn.push_back(Frame());
  }
  EXPECT_EQ(drawn, (std::vector<bool>{false, false, false, true}));
  // Two frames pass while the device is lost, but the wait is made once for the loss, not once a
  // frame.
  EXPECT_EQ(m_Sleeps, std::vector<uint32_t>{1000});
  EXPECT_TRUE(Graphics().WasDeviceReset());
  EXPECT_TRUE(canvas.HasBuffer());
  ExpectGolden("gfx/graphics_loss.txt", Record().GetText() + "--- log\n" + LogText(log));
}

TEST_F(GraphicsResetTest, AResetThatFailsLeavesEverythingReleasedUntilTheNextTry)
{
  CBufferHolder holder("canvas", Graphics(), Record());
  RecordingLog log({LOG_KERNEL_RELEASE});
  // One scripted result: the first Reset fails with it and the next one succeeds.
  Script().reset = {D3DERR_DEVICELOST};
  Device().SimulateLoss();
  EXPECT_FALSE(Frame());
  Device().AllowReset();
  EXPECT_FALSE(Frame());
  // The loss was announced before the failed attempt. No reset notice follows a failure, so the
  // holder must not rebuild yet.
  EXPECT_EQ(holder.events, Events{"lost"});
  EXPECT_FALSE(holder.HasBuffer());
  EXPECT_FALSE(Graphics().IsDeviceAvailable());
  EXPECT_EQ(log.Lines().size(), 1u) << "the before line only";

  // Released a second time, harmlessly; then reset and rebuilt, and drawn on the frame after.
  EXPECT_FALSE(Frame());
  EXPECT_EQ(holder.events, (Events{"lost", "lost", "reset"}));
  EXPECT_TRUE(holder.HasBuffer());
  EXPECT_EQ(Resets().size(), 2u);
  EXPECT_TRUE(Frame());
  EXPECT_EQ(m_Sleeps, std::vector<uint32_t>{1000});
  std::vector<std::string> lines;
  for (const SLoggedLine& line : log.Lines())
    lines.push_back(line.text.substr(0, line.text.find(':')));
  EXPECT_EQ(lines, (std::vector<std::string>{"Used video memory before alt tab", "Used video memory before alt tab",
                                             "Used video memory after alt tab"}));
}

TEST_F(GraphicsResetTest, ResetDeviceSetsTheModeAndKeepsTheDefaultStates)
{
  struct SCase
  {
    bool fullscreen;
    bool vsync;
    CPoint<int32_t> size;
    int32_t refresh;
    UINT width, height, expectedRefresh;
    UINT interval;
  };
  // The order of the cases matters: the second passes 800x600 but expects 1024x768, the size the
  // first one left behind.
  const SCase cases[] = {
      {true, false, {1024, 768}, 75, 1024, 768, 75, D3DPRESENT_INTERVAL_IMMEDIATE},
      // Windowed: no refresh rate, and the back buffer keeps its size whatever is passed.
      {false, true, {800, 600}, 75, 1024, 768, 0, D3DPRESENT_INTERVAL_ONE},
      {true, true, {1280, 1024}, 60, 1280, 1024, 60, D3DPRESENT_INTERVAL_ONE},
  };
  CBufferHolder holder("canvas", Graphics(), Record());
  // Set once, before the loop, so each of the three resets has to carry it over.
  Graphics().SetWireframe(true);
  for (const SCase& c : cases)
  {
    // Vertical sync is not an argument of ResetDevice; it is taken from the settings at the time
    // of the reset.
    m_Settings.ReadFile(*MakeReader(c.vsync ? "vsync = yes" : "vsync = no"));
    Record().Clear();
    holder.events.clear();
    // Cleared so that the later check can only be met by this round's reset.
    Graphics().SetDeviceReset(false);
    RecordingLog log({LOG_KERNEL_RELEASE, LOG_KESTREL_ERROR});
    Graphics().ResetDevice(c.size, c.refresh, c.fullscreen);
    const D3DPRESENT_PARAMETERS& parameters = Graphics().GetPresentParameters();
    EXPECT_EQ(parameters.Windowed, c.fullscreen ? FALSE : TRUE) << c.size.x;
    EXPECT_EQ(parameters.BackBufferWidth, c.width) << c.size.x;
    EXPECT_EQ(parameters.BackBufferHeight, c.height) << c.size.x;
    EXPECT_EQ(parameters.FullScreen_RefreshRateInHz, c.expectedRefresh) << c.size.x;
    EXPECT_EQ(parameters.PresentationInterval, c.interval) << c.size.x;
    EXPECT_EQ(LogText(log), "3: Reset occurred.\n");
    EXPECT_EQ(holder.events, (Events{"lost", "reset"}));
    EXPECT_TRUE(Graphics().WasDeviceReset());
    EXPECT_TRUE(Graphics().IsDeviceAvailable());
    const std::vector<std::string> fills = m_BackEnd.LinesStartingWith({"SetRenderState(D3DRS_FILLMODE"});
    // The fill mode is set twice in a reset and the later call wins, so it is the second that must
    // say wireframe.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1], "SetRenderState(D3DRS_FILLMODE, 2)") << "wireframe stays on";
    // Unlike a reset made inside CheckDevice, one made by ResetDevice costs no frame: the next one
    // draws.
    EXPECT_TRUE(Frame());
  }
}

TEST_F(GraphicsResetTest, AFailedResetDeviceIsLoggedAndCheckDeviceRetriesWithTheNewMode)
{
  CBufferHolder holder("canvas", Graphics(), Record());
  Script().reset = {D3DERR_DEVICELOST};
  RecordingLog log({LOG_KESTREL_ERROR});
  Graphics().ResetDevice({1024, 768}, 75, true);
  ASSERT_EQ(log.Lines().size(), 1u);
  // The result is printed as a signed number: 0x88760868 is 2289436776 unsigned, and less
  // 4294967296 that gives -2005530520.
  EXPECT_EQ(log.Lines()[0].text, "Reset failed.  HRESULT: -2005530520   D3DERR_DEVICELOST\n");
  EXPECT_EQ(holder.events, Events{"lost"});
  EXPECT_FALSE(holder.HasBuffer());
  EXPECT_TRUE(Graphics().IsDeviceAvailable()) << "until the device is checked";
  EXPECT_FALSE(Graphics().WasDeviceReset());

  EXPECT_FALSE(Frame());
  EXPECT_EQ(m_Sleeps, std::vector<uint32_t>{1000});
  // The first frame only discovers the loss and waits. Holders are told again when the next frame
  // is about to reset.
  EXPECT_EQ(holder.events, Events{"lost"});
  Record().Clear();
  EXPECT_FALSE(Frame());
  EXPECT_EQ(holder.events, (Events{"lost", "lost", "reset"}));
  const std::vector<std::string> resets = Resets();
  ASSERT_EQ(resets.size(), 1u);
  // CheckDevice takes no mode, so these values can only be those kept from the failed ResetDevice;
  // the fixture itself started windowed at 1280x1024.
  EXPECT_NE(resets[0].find("{1024x768 "), std::string::npos) << resets[0];
  EXPECT_NE(resets[0].find("full screen"), std::string::npos) << resets[0];
  EXPECT_NE(resets[0].find("refresh 75,"), std::string::npos) << resets[0];
  EXPECT_TRUE(Frame());
  EXPECT_EQ(m_Sleeps.size(), 1u);
}

TEST_F(GraphicsResetTest, AHolderThatKeepsItsBufferMakesEveryResetFailAndNothingIsDrawn)
{
  CBufferHolder faulty("faulty", Graphics(), Record());
  faulty.keepBuffer = true;
  Record().Clear();
  RecordingLog log({LOG_KESTREL_ERROR});
  Graphics().ResetDevice({1280, 1024}, 0, false);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "Reset failed.  HRESULT: -2005530516   D3DERR_INVALIDCALL\n");
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_FALSE(Frame()) << frame;
  EXPECT_EQ(CountLines("BeginScene("), 0u);
  EXPECT_EQ(CountLines("Present("), 0u);
  // One attempt by ResetDevice and two by the three frames. Each was preceded by a loss notice,
  // which gives the three events below.
  EXPECT_EQ(Resets().size(), 3u);
  EXPECT_EQ(faulty.events, (Events{"lost", "lost", "lost"}));

  // Once the buffer goes, the next frame resets and the one after draws.
  faulty.Free();
  // Free releases the buffer whatever this flag says; clearing the flag lets the holder obey the
  // loss notice of the coming reset.
  faulty.keepBuffer = false;
  EXPECT_FALSE(Frame());
  EXPECT_TRUE(Frame());
  EXPECT_EQ(CountLines("Present("), 1u);
}

TEST_F(GraphicsResetTest, TheRegistryTellsEachEntryAndSurvivesAHolderThatLeavesInItsHook)
{
  // Registered twice: told twice; removed once: told once.
  CBufferHolder twice("twice", Graphics(), Record());
  // The constructor has already made the first entry.
  Graphics().AddLostDeviceInterface(&twice);
  Graphics().ResetDevice({1280, 1024}, 0, false);
  // Both loss notices precede both reset notices: the whole registry is walked once before Reset
  // and once after it.
  EXPECT_EQ(twice.events, (Events{"lost", "lost", "reset", "reset"}));
  Graphics().RemoveLostDeviceInterface(&twice);
  CBufferHolder stranger("stranger", Graphics(), Record());
  Graphics().RemoveLostDeviceInterface(&stranger);
  // Outside the registry this holder will not hear of the loss, so its buffer must go by hand or
  // the next Reset would fail.
  stranger.Free();
  Graphics().RemoveLostDeviceInterface(&stranger);
  twice.events.clear();
  Graphics().ResetDevice({1280, 1024}, 0, false);
  EXPECT_EQ(twice.events, (Events{"lost", "reset"}));

  // The first of two leaves while the walk is on: the second moves up into its place and is passed over,
  // and nothing past the registry's end is read.
  Graphics().RemoveLostDeviceInterface(&twice);
  twice.Free();
  auto leaver = std::make_unique<CBufferHolder>("leaver", Graphics(), Record());
  leaver->leaveOnLoss = true;
  CBufferHolder passed("passed", Graphics(), Record());
  // This holder will miss the loss notice, and a buffer still held would spoil the reset. It does
  // get the reset notice and creates a new one then.
  passed.Free();
  Graphics().ResetDevice({1280, 1024}, 0, false);
  EXPECT_EQ(leaver->events, Events{"lost"});
  EXPECT_EQ(passed.events, Events{"reset"});
  EXPECT_TRUE(Graphics().IsDeviceAvailable());
}

TEST_F(GraphicsResetTest, ADeviceThatComesBackByItselfIsDrawnOnWithoutARebuild)
{
  CBufferHolder holder("canvas", Graphics(), Record());
  Device().SimulateLoss();
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(Frame());
  // Ends the loss with no reset required, unlike AllowReset. The holder is therefore told nothing
  // and keeps the buffer it had.
  Device().EndLoss();
  EXPECT_TRUE(Frame());
  EXPECT_TRUE(holder.events.empty());
  EXPECT_TRUE(Resets().empty());
  EXPECT_FALSE(Graphics().WasDeviceReset());
  EXPECT_EQ(m_Sleeps, std::vector<uint32_t>{1000});
}

TEST_F(GraphicsResetTest, TextureFormatsAreAskedOfTheFirstAdapterAndTheReportNeedsADebugRuntime)
{
  Record().Clear();
  EXPECT_TRUE(Graphics().IsTextureFormatSupported(D3DFMT_DXT5));
  EXPECT_FALSE(Graphics().IsTextureFormatSupported(D3DFMT_L8));
  // A format the adapter accepts is recorded without a result; a refusal has its error appended
  // after the arrow.
  EXPECT_EQ(m_BackEnd.LinesStartingWith({"CheckDeviceFormat("}),
            (std::vector<std::string>{
                "CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0x0, 3, D3DFMT_DXT5)",
                "CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0x0, 3, D3DFMT_L8) -> D3DERR_NOTAVAILABLE"}));
  EXPECT_EQ(Graphics().WriteResourceReport(), "\n\tNeed to select debug runtime to be able to see used memory.\n");
}

TEST_F(GraphicsResetTest, FogTakesItsDistancesByModeAndVertexTexturesAreAskedForOneChannel)
{
  // Render states are DWORDs, so a float travels as its bit pattern, not as a converted number:
  // 10.0f is 0x41200000, recorded as 1092616192.
  const auto bits = [](float value) { return std::to_string(std::bit_cast<DWORD>(value)); };
  struct SCase
  {
    const char* name;
    D3DFOGMODE mode;
    bool rangeFog;
    std::vector<std::string> states;
  };
  // The lists are compared whole, so a state too many fails as well: linear fog must not set a
  // density, nor exponential fog a start or end.
  const SCase cases[] = {
      {"linear: start and end",
       D3DFOG_LINEAR,
       false,
       {"SetRenderState(D3DRS_FOGENABLE, 1)", "SetRenderState(D3DRS_FOGCOLOR, 4286611584)",
        "SetRenderState(D3DRS_FOGVERTEXMODE, 3)", "SetRenderState(D3DRS_FOGSTART, " + bits(10.0f) + ")",
        "SetRenderState(D3DRS_FOGEND, " + bits(200.0f) + ")"}},
      {"exponential with range fog: the density",
       D3DFOG_EXP2,
       true,
       {"SetRenderState(D3DRS_FOGENABLE, 1)", "SetRenderState(D3DRS_FOGCOLOR, 4286611584)",
        "SetRenderState(D3DRS_FOGVERTEXMODE, 2)", "SetRenderState(D3DRS_FOGDENSITY, " + bits(0.25f) + ")",
        "SetRenderState(D3DRS_RANGEFOGENABLE, 1)"}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Record().Clear();
    // Each call passes the density and both distances; the mode alone decides which of them reach
    // the device.
    Graphics().EnableFog(0xFF808080u, c.rangeFog, 0.25f, c.mode, 10.0f, 200.0f);
    EXPECT_EQ(m_BackEnd.LinesStartingWith({"SetRenderState("}), c.states);
  }

  Record().Clear();
  EXPECT_FALSE(Graphics().SupportsVertexTextures());
  // Gives the recorded adapter the single-channel format, so the same question now gets a yes.
  static_cast<CRecordingDirect3D*>(Graphics().GetDirect3D())->GetAdapters()[0].textureFormats.push_back(D3DFMT_L8);
  EXPECT_TRUE(Graphics().SupportsVertexTextures());
  // The usage 0x100000 is D3DUSAGE_QUERY_VERTEXTEXTURE. The question appears twice because each
  // call asks the adapter afresh, which is why the changed format list is noticed.
  const std::string asked = "CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0x100000, 3, D3DFMT_L8)";
  EXPECT_EQ(m_BackEnd.LinesStartingWith({"CheckDeviceFormat("}),
            (std::vector<std::string>{asked + " -> D3DERR_NOTAVAILABLE", asked}));
  // Neither back end can tell the video memory in use.
  EXPECT_EQ(Graphics().GetUsedVideoMemory(), -1);
}

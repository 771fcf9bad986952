// A layout of the grouping and showing controls drawn on the OpenGL back end at 1024 × 768, clicked through
// SDL's event queue: three check boxes made a radio group, an opened button menu, a pie chart and a ledger table
// sorted by its number column.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/color.h"
#include "gfx/graphicssettings.h"
#include "gui/buttonmenu.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/ledgertable.h"
#include "gui/piechart.h"
#include "gui/piecharttype.h"
#include "gui/radiobuttongroup.h"
#include "gui/scrollbar.h"
#include "gui/scrollbartype.h"
#include "gui/textbox.h"
#include "gui/textbutton.h"
#include "scene/graphics.h"
#include "support/bareidler.h"
#include "support/buttonrecorder.h"
#include "support/buttoncentre.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/sampleinterface.h"
#include "support/scriptio.h"
#include "support/sdlapplication.h"
#include "support/sdlqueuewindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t WIDTH = 1024;
constexpr uint32_t HEIGHT = 768;
// The corner the layout takes.
constexpr uint32_t SHOWN_WIDTH = 512;
constexpr uint32_t SHOWN_HEIGHT = 320;

const char* const LAYOUT = R"(guitypes = {
  windowType = {
    name = "controls"
    position = { x = 0 y = 0 }
    size = { x = 512 y = 320 }
    checkboxType = { name = "first" quadTextureSprite = "GFX_sample_strip" position = { x = 20 y = 20 } }
    checkboxType = { name = "second" quadTextureSprite = "GFX_sample_strip" position = { x = 60 y = 20 } }
    checkboxType = { name = "third" quadTextureSprite = "GFX_sample_strip" position = { x = 100 y = 20 } }
    instantTextBoxType = { name = "cell_0_0" font = "ui_font" maxWidth = 100 maxHeight = 20 position = { x = 20 y = 200 } }
    instantTextBoxType = { name = "cell_0_1" font = "ui_font" maxWidth = 60 maxHeight = 20 position = { x = 130 y = 200 } }
    instantTextBoxType = { name = "cell_1_0" font = "ui_font" maxWidth = 100 maxHeight = 20 position = { x = 20 y = 222 } }
    instantTextBoxType = { name = "cell_1_1" font = "ui_font" maxWidth = 60 maxHeight = 20 position = { x = 130 y = 222 } }
    instantTextBoxType = { name = "cell_2_0" font = "ui_font" maxWidth = 100 maxHeight = 20 position = { x = 20 y = 244 } }
    instantTextBoxType = { name = "cell_2_1" font = "ui_font" maxWidth = 60 maxHeight = 20 position = { x = 130 y = 244 } }
  }
  guiButtonType = { name = "menu_button" spriteType = "GFX_sample_strip" }
  windowType = { name = "menu_window" size = { x = 10 y = 10 } }
  scrollbarType = {
    name = "track_bar" track = "bar_track" slider = "bar_slider" leftButton = "bar_decrease" rightButton = "bar_increase"
    size = { x = 216 y = 16 } horizontal = yes
    minValue = 0 maxValue = 10 stepSize = 1 startValue = 0
    guiButtonType = { name = "bar_track" quadTextureSprite = "GFX_scrollbar_track" }
    guiButtonType = { name = "bar_slider" quadTextureSprite = "GFX_scrollbar_slider" }
    guiButtonType = { name = "bar_decrease" quadTextureSprite = "GFX_scrollbar_decrease" }
    guiButtonType = { name = "bar_increase" quadTextureSprite = "GFX_scrollbar_increase" }
  }
  windowType = {
    name = "bar_window" position = { x = 40 y = 120 } size = { x = 216 y = 16 }
    scrollbarType = { name = "bar" parent = "track_bar" position = { x = 0 y = 0 } }
  }
})";

class GroupNotes
{
public:
  explicit GroupNotes(std::vector<std::string>* notes) : m_Notes(notes) {}
  void OnSelectionChanged() { m_Notes->push_back("group:selection"); }

private:
  std::vector<std::string>* m_Notes;
};

// Each frame: the manager on the window's events, the button menus' step, then the drawing, which also picks
// for the next frame.
class CLayoutIdler : public CBareIdler
{
public:
  CLayoutIdler(CGui* gui, CGraphics* graphics) : m_Gui(gui), m_Graphics(graphics) {}
  void HandleInput(CInputEvent& event) override { m_Events.Append(event); }
  void Update(bool) override
  {
    m_Gui->Update(m_Mouse, m_Keyboard, m_Events);
    m_Events.RemoveAll();
    if (AreButtonMenusSetUp())
      GetButtonMenu()->Update(0.1f);
    m_Image = Draw2dLayerCorner(*m_Graphics, SHOWN_WIDTH, SHOWN_HEIGHT);
  }
  const SImage& GetImage() const { return m_Image; }

private:
  CGui* m_Gui;
  CGraphics* m_Graphics;
  CList<CInputEvent> m_Events;
  SImage m_Image;
};

class GLControlsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_SdlWindows.IsStarted()) << m_SdlWindows.GetError();
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    LoadSampleInterface(*m_Graphics);
    ScriptReader fonts(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(fonts);
    // The scroll bar's pictures.
    ScriptReader buttons(new TextLexer("interface/buttons.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(buttons);
    m_Graphics->LoadAllObjectTypes();
    RegisterPieChartType(*m_Graphics);
    m_Graphics->ReadFile(*MakeReader("objectTypes = { PieChartType = { name = \"pie\" size = 96 } }", false,
                                     "interface/pie.gfx"));
    // Picks need a view over the screen.
    m_Graphics->CreateRenderView({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.8f, 1.0f, 0.1f,
                                 100.0f, true, 0, (HEIGHT << 16) | WIDTH);
    m_Gui = std::make_unique<CGui>(m_Graphics.get());
    m_Gui->ReadFile(*MakeReader(LAYOUT, false, "interface/controls.gui"));
    m_Gui->ResolveAllTypes();
  }
  void TearDown() override
  {
    m_Application.reset();
    SetWindowInterface(nullptr);
    m_Group.reset();
    m_Chart.reset();
    m_Gui.reset();
    m_Graphics.reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  // The application on SDL's queue, its controller running the manager; two passes draw what the first pick
  // answers for.
  void StartApplication()
  {
    SetWindowInterface(&m_SdlWindows);
    m_System = std::make_unique<FakeSystem>(&m_Cursors, &m_Keys);
    m_Application = std::make_unique<TestApplication>(m_System.get(), &m_SystemSettings, "Title", "Build",
                                                      CVersion("Data 1"));
    m_Application->InitDevices();
    m_Idler = new CLayoutIdler(m_Gui.get(), m_Graphics.get());
    m_Application->SetIdler(m_Idler);
    m_Application->RunPass();
    m_Application->RunPass();
  }
  // The cursor over the point for a frame, then the press and release through SDL's queue and a frame.
  void ClickAt(CPoint<int32_t> point)
  {
    m_Cursors.cursor = point;
    m_Application->RunPass();
    ASSERT_TRUE(CSdlQueueWindows::PushLeftClick(point.x, point.y)) << SDL_GetError();
    m_Application->RunPass();
  }
  CCheckBox* Box(const char* name) const { return dynamic_cast<CCheckBox*>(m_Window->GetCheckBox(name)); }
  // The middle of the box's 16-pixel frame.
  CPoint<int32_t> BoxCentre(const char* name) const
  {
    const uint32_t at = Box(name)->GetDrawnPosition();
    return {static_cast<int16_t>(at & 0xFFFF) + 8, static_cast<int16_t>(at >> 16) + 8};
  }
  std::string Checked() const
  {
    std::string checked;
    for (const char* name : {"first", "second", "third"})
      checked += Box(name)->IsChecked() ? '1' : '0';
    return checked;
  }

  // Outlives the application, whose window procedure it holds.
  CSdlQueueWindows m_SdlWindows;
  std::shared_ptr<CEGLPlatform> m_Platform;
  CGraphicsSettings m_Settings{WIDTH, HEIGHT};
  std::unique_ptr<CGraphics> m_Graphics;
  std::unique_ptr<CGui> m_Gui;
  CFixedWindow* m_Window = nullptr;
  std::unique_ptr<CPieChartControl> m_Chart;
  std::vector<std::string> m_Notes;
  GroupNotes m_GroupNotes{&m_Notes};
  CRadioButtonGroupObserverGlue<GroupNotes> m_Glue{&m_GroupNotes, &GroupNotes::OnSelectionChanged};
  std::vector<std::unique_ptr<CheckBoxRecorder>> m_Recorders;
  std::unique_ptr<CRadioButtonGroup> m_Group;
  FakeCursors m_Cursors;
  HeldKeyState m_Keys;
  CSystemSettings m_SystemSettings;
  std::unique_ptr<FakeSystem> m_System;
  std::unique_ptr<TestApplication> m_Application;
  CLayoutIdler* m_Idler = nullptr;
};
} // namespace

TEST_F(GLControlsTest, ARadioGroupAButtonMenuAPieChartAndALedgerTableClickedThroughSdlsQueue)
{
  m_Window = m_Gui->CreateWindow("controls");
  ASSERT_NE(m_Window, nullptr);
  m_Group = std::make_unique<CRadioButtonGroup>(nullptr, m_Graphics.get(), m_Gui.get(), m_Window, 0,
                                                std::vector<CString>{"first", "second", "third"});
  m_Group->AddObserver(&m_Glue);
  for (const char* name : {"first", "second", "third"})
  {
    ASSERT_NE(Box(name), nullptr) << name;
    m_Recorders.push_back(std::make_unique<CheckBoxRecorder>(&m_Notes, name));
    Box(name)->AddObserver(m_Recorders.back().get());
  }

  // The ledger: rows by key, shown by money, most first.
  CLedgerTable ledger(std::vector<CString>{"country", "money"});
  ledger.AddRow("a", {CTableLedgerItem("Westmark", 0, 0, 0), CTableLedgerItem(120, "", 0, 0)}, true);
  ledger.AddRow("b", {CTableLedgerItem("Eastgate", 0, 0, 0), CTableLedgerItem(480, "", 0, 0)}, true);
  ledger.AddRow("c", {CTableLedgerItem("Norhaven", 0, 0, 0), CTableLedgerItem(75, "", 0, 0)}, true);
  ledger.SortByColumn("money", false);
  ASSERT_EQ(ledger.GetDisplayRows().size(), 3u);
  for (size_t row = 0; row < 3; ++row)
    for (size_t column = 0; column < 2; ++column)
    {
      const std::string name = "cell_" + std::to_string(row) + "_" + std::to_string(column);
      CInstantTextBox* cell = m_Window->GetInstantTextBox(name.c_str());
      ASSERT_NE(cell, nullptr) << name;
      cell->SetText(ledger.GetDisplayRows()[row][column].GetText());
    }
  EXPECT_EQ(ledger.GetDisplayRows()[0][0].GetText(), CString("Eastgate"));

  auto* pieType = dynamic_cast<CPieChartType*>(m_Graphics->FindObjectType("pie"));
  ASSERT_NE(pieType, nullptr);
  m_Chart.reset(pieType->CreateInstance(m_Graphics->GetRoot2d()));
  CPieChart chart;
  chart.SetSlices({{50.0f, CColor(0.9f, 0.2f, 0.2f, 1.0f)},
                   {30.0f, CColor(0.2f, 0.8f, 0.3f, 1.0f)},
                   {20.0f, CColor(0.9f, 0.8f, 0.2f, 1.0f)}},
                  false);
  m_Chart->SetChart(chart);
  m_Chart->SetPosition(320, 40);
  m_Chart->Show();
  m_Window->Show();

  SetupButtonMenus("menu_button", "menu_window", m_Gui.get());
  CButtonMenu* menu = GetButtonMenu();
  std::vector<std::string> ran;
  for (int32_t entry = 0; entry < 3; ++entry)
    ASSERT_NE(menu->AddButton([&ran](intptr_t value) { ran.push_back(std::to_string(value)); }, entry + 1, "entry",
                              false, CString(), 1, entry, false),
              nullptr);
  menu->SetSpacing(4.0f);

  StartApplication();
  ClickAt(BoxCentre("first"));
  EXPECT_EQ(Checked(), "100");
  m_Notes.clear();

  ClickAt(BoxCentre("second"));
  EXPECT_EQ(Checked(), "010");
  EXPECT_EQ(m_Group->GetSelected(), Box("second"));
  EXPECT_EQ(m_Notes, (std::vector<std::string>{"second:checked", "second:changed", "group:selection",
                                               "second:click-checked", "second:checked", "second:changed"}));

  // Opened after the clicks, whose releases ask every menu to close: three buttons fanned out to the right of
  // (200, 120).
  menu->OpenAt({200, 120});
  for (int32_t frame = 0; frame < 4; ++frame)
    m_Application->RunPass();
  EXPECT_FLOAT_EQ(menu->GetProgress(), 1.0f);
  EXPECT_TRUE(ran.empty());
  ExpectGoldenImage("gui/controls/layout.png", m_Idler->GetImage());

  // The release of a click on a menu button runs its action; the menu stays open as its flag says.
  ClickAt(ButtonCentre(*menu->GetWindow()->GetButton("ButtonMenuButton2")));
  EXPECT_EQ(ran, std::vector<std::string>{"2"});
  m_Application->RunPass();
  EXPECT_FALSE(menu->IsClosing());
  // A click on nothing closes it.
  ClickAt({900, 700});
  for (int32_t frame = 0; frame < 6; ++frame)
    m_Application->RunPass();
  EXPECT_TRUE(menu->IsClosing());
  EXPECT_FLOAT_EQ(menu->GetProgress(), 0.0f);
  EXPECT_EQ(Checked(), "010") << "a click away from the group changes nothing";
  ShutdownButtonMenus(nullptr);
}

// A window rebuilt between two frames while the cursor rests on its box: the click in the next frame reaches the new
// box, whose objects the last drawing never saw under the cursor.
TEST_F(GLControlsTest, ABoxRebuiltUnderTheRestingCursorTakesTheNextFramesClick)
{
  m_Window = m_Gui->CreateWindow("controls");
  ASSERT_NE(m_Window, nullptr);
  m_Window->Show();
  StartApplication();
  const CPoint<int32_t> point = BoxCentre("first");
  ClickAt(point);
  ASSERT_EQ(Checked(), "100");

  m_Window->Destroy();
  m_Window = m_Gui->CreateWindow("controls");
  ASSERT_NE(m_Window, nullptr);
  m_Window->Show();
  ASSERT_EQ(Checked(), "000");
  ASSERT_TRUE(CSdlQueueWindows::PushLeftClick(point.x, point.y)) << SDL_GetError();
  m_Application->RunPass();
  EXPECT_EQ(Checked(), "100");
  m_Application->RunPass();
  ClickAt(point);
  EXPECT_EQ(Checked(), "000") << "the next click at the same point unticks it";
}

// The track is drawn stretched between the arrows: a press anywhere along it, not only over its picture's own
// width at the left, moves the slider there.
TEST_F(GLControlsTest, APressOnAStretchedTrackMovesTheSliderToIt)
{
  m_Window = m_Gui->CreateWindow("bar_window");
  ASSERT_NE(m_Window, nullptr);
  CScrollbar* bar = m_Window->GetScrollbar("bar");
  ASSERT_NE(bar, nullptr);
  m_Window->Show();
  StartApplication();
  ASSERT_EQ(bar->GetValueThousandths(), 0);
  // (40, 120) is the bar's corner and its arrows 16 wide; the slider, 16 wide too, runs 168 pixels over ten steps.
  // The track's picture is one 16-pixel frame next to the left arrow.
  ClickAt({40 + 16 + 150, 128});
  EXPECT_EQ(bar->GetValueThousandths(), 9000);
  ClickAt({40 + 16 + 40, 128});
  EXPECT_EQ(bar->GetValueThousandths(), 2000);
  ExpectGoldenImage("gui/controls/stretched_track.png", m_Idler->GetImage());
}

// Windows built from window types: placement of the window and its children, look-ups by name, the order in
// which children are drawn, the bounds check, destruction, and what bad layout data leaves.
#include "gui/fixedwindow.h"

#include "audio/sound.h"
#include "gui/editbox.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/tooltipspritebutton.h"
#include "gui/windowtype.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "support/placedmouse.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scriptio.h"
#include "support/soundrecorder.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Starts the sample interface for each test and gives helpers to read more layout, run a frame and
// see what was drawn. Log lines from the start and from reading are cleared, so Errors() tells
// what the test itself caused.
class FixedWindowTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A fatal failure inside a helper function ends just that helper; the wrapper makes it end
    // SetUp too, before the pointers below are taken.
    ASSERT_NO_FATAL_FAILURE(m_Sample.StartWithSampleWindows());
    m_Graphics = m_Sample.graphics.get();
    m_Gui = m_Sample.gui.get();
    m_Log.Clear();
  }
  void TearDown() override { m_Sample.Stop(); }

  // Layout text read beside the sample's types.
  void Read(const std::string& types)
  {
    // The caller passes bare type blocks; the enclosing guitypes block is added here. The types
    // join those already read, so a test that reads several times gives each window type its own
    // name.
    m_Gui->ReadFile(*MakeReader("guitypes = {" + types + "}"));
    m_Gui->ResolveAllTypes();
    m_Log.Clear();
  }
  // One frame of the manager, then the drawing that places every shown sprite on the screen.
  void Frame()
  {
    CList<CInputEvent> none;
    // No mouse and no events: the update still does the manager's own work, such as deleting
    // objects that were marked for it.
    m_Gui->Update(nullptr, nullptr, none);
    m_Graphics->RenderScene(true);
  }
  static std::pair<int32_t, int32_t> ScreenPosition(const C2dObject* sprite)
  {
    float x = 0.0f;
    float y = 0.0f;
    sprite->GetPosition(x, y);
    // The cast cuts off fractions, so positions are compared as whole pixels.
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
  }
  Lines Errors() const { return m_Log.TrimmedTexts(LOG_KESTREL_ERROR); }
  // The objects of the last 2D pass below the screen's root.
  std::vector<C2dObject*> Drawn() const
  {
    // Works on a copy of the draw list, so taking the root out leaves the graphics object's list
    // as it was. The order is kept, and tests compare it.
    std::vector<C2dObject*> drawn = m_Graphics->GetDrawList2d();
    drawn.erase(std::remove(drawn.begin(), drawn.end(), m_Graphics->GetRoot2d()), drawn.end());
    return drawn;
  }

  RecordingBackEnd m_BackEnd;
  RecordingLog m_Log{LOG_KESTREL_ERROR};
  // Members are destroyed in reverse order, so the sample goes before the log and the back end
  // declared above it. The two pointers below are borrowed from it and are not deleted here.
  SampleGui m_Sample;
  CGraphics* m_Graphics = nullptr;
  CGui* m_Gui = nullptr;
};

using Position = std::pair<int32_t, int32_t>;
} // namespace

TEST_F(FixedWindowTest, TheSampleWindowStandsCentredWithItsChildrenAtTheirPlaces)
{
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(m_Gui->IsKnownObject(window));
  window->Show();
  // Sprites get their screen position while the scene is drawn, so a frame must pass before
  // ScreenPosition is asked.
  Frame();

  // CENTER with (-100, -50) on 1024 x 768; the root node is a plain object of height 0.
  EXPECT_EQ(PackedX(window->GetPosition()), 412);
  EXPECT_EQ(PackedY(window->GetPosition()), 334);
  // The screen centre is (512, 384), which gives 512 - 100 = 412 and 384 - 50 = 334. Screen y
  // grows downwards but the node's y grows upwards, hence the -334 in the matrix.
  C2dObject* root = window->GetRootObject();
  EXPECT_FLOAT_EQ(root->GetLocalMatrix().m[3][0], 412.0f);
  EXPECT_FLOAT_EQ(root->GetLocalMatrix().m[3][1], -334.0f);
  EXPECT_EQ(window->GetParentObject(), m_Graphics->GetRoot2d());

  CTooltipSpriteButton* background = window->GetBackground();
  ASSERT_NE(background, nullptr);
  ASSERT_NE(background->GetSprite(), nullptr);
  // Siblings are drawn from first to last, so being the first child puts the background behind
  // everything else in the window.
  EXPECT_EQ(root->GetFirstChild(), background->GetSprite());
  EXPECT_TRUE(background->IsWindow());
  // The background carries the address of its window as an integer, which is how code that holds
  // just the button can get back to the window.
  EXPECT_EQ(background->GetExtra(), reinterpret_cast<intptr_t>(window));
  EXPECT_EQ(ScreenPosition(background->GetSprite()), Position(412, 334));

  CIcon* icon = window->GetIcon("sample_icon");
  CButton* ok = window->GetButton("ok");
  CFixedWindow* inner = window->GetWindow("inner");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(inner, nullptr);
  // Child positions add to the window's corner: the icon's (10, 10) gives (422, 344), and the
  // button's (120, 60) gives (532, 394).
  EXPECT_EQ(ScreenPosition(icon->GetSprite()), Position(422, 344));
  EXPECT_EQ(ScreenPosition(ok->GetSprite()), Position(532, 394));
  // The sub-window stands at its own position in the outer window, its icon at its position in that.
  EXPECT_EQ(inner->GetParentObject(), root);
  CIcon* innerIcon = inner->GetIcon("inner_icon");
  ASSERT_NE(innerIcon, nullptr);
  EXPECT_EQ(ScreenPosition(innerIcon->GetSprite()), Position(412 + 100 + 5, 334 + 10 + 20));

  // The window's root node is picked as the window, over the window's size.
  bool recorded = false;
  // Other objects have records too, so one record that names both the window and its root node is
  // enough.
  for (const SCollisionRecord& record : m_Graphics->Get2dCollisionRecords())
    recorded = recorded || record.Names(window, root);
  EXPECT_TRUE(recorded);
  EXPECT_EQ(window->GetType(), m_Gui->GetType("sample_window"));
}

TEST_F(FixedWindowTest, ChildrenAreFoundByNameAsTheirKindWants)
{
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  CFixedWindow* inner = window->GetWindow("inner");
  ASSERT_NE(inner, nullptr);
  CIcon* icon = window->GetIcon("sample_icon");
  ASSERT_NE(icon, nullptr);
  // Cleared so that the one line checked below also proves something about the look-ups before it:
  // a button or icon that is not found logs nothing, while a missing sub-window does.
  m_Log.Clear();

  // Buttons and icons fold case; the background is no child; sub-windows are compared exactly.
  EXPECT_EQ(window->GetButton("OK"), window->GetButton("ok"));
  EXPECT_NE(window->GetButton("Ok"), nullptr);
  EXPECT_EQ(window->GetButton("sample_background"), nullptr);
  EXPECT_EQ(window->GetButton("sample_icon"), nullptr);
  EXPECT_EQ(window->GetIcon("SAMPLE_Icon"), icon);
  EXPECT_EQ(window->GetIcon("sample_ico"), nullptr);
  EXPECT_EQ(window->GetIcon("ok"), nullptr);
  EXPECT_EQ(window->GetWindow("Inner"), nullptr);
  EXPECT_EQ(Errors(), Lines{"Warning: Atempt to access nonexistant subwindow Inner in window 2 sample_window"});

  // FindChild passes over icons; Contains reaches into sub-windows.
  EXPECT_EQ(window->FindChild("sample_icon"), nullptr);
  // FindChild folds case for the button, as GetButton does.
  EXPECT_EQ(window->FindChild("OK"), window->GetButton("ok"));
  EXPECT_EQ(window->FindChild("inner"), inner);
  EXPECT_TRUE(window->Contains(icon));
  EXPECT_TRUE(window->Contains(inner));
  EXPECT_TRUE(window->Contains(inner->GetIcon("inner_icon")));
  EXPECT_FALSE(window->Contains(window->GetBackground()));
  EXPECT_FALSE(window->Contains(nullptr));
  // Contains looks downwards: the outer window's icon is not part of the sub-window.
  EXPECT_FALSE(inner->Contains(icon));

  EXPECT_EQ(window->GetName().GetString(), "sample_window");
  window->SetName("renamed");
  EXPECT_EQ(window->GetName().GetString(), "renamed");
  // A default CString takes the given name away, and GetName answers with the type's name again.
  window->SetName(CString());
  EXPECT_EQ(window->GetName().GetString(), "sample_window");
}

TEST_F(FixedWindowTest, TheBackgroundIsDrawnFirstThenTheChildrenInDeclarationOrder)
{
  // Both the first icon and the button are called "late", which sets up the duplicate-name case in
  // the second half of the test.
  Read("windowType = { name = \"twice\" background = \"bg\" size = { x = 200 y = 100 }"
       "  guiButtonType = { name = \"bg\" quadTextureSprite = \"GFX_sample_window_bg\" }"
       "  iconType = { name = \"late\" spriteType = \"GFX_sample_icon\" position = { x = 50 y = 5 } }"
       "  iconType = { name = \"early\" spriteType = \"GFX_sample_icon\" position = { x = 5 y = 5 } }"
       "  guiButtonType = { name = \"late\" quadTextureSprite = \"GFX_sample_block\" position = { x = 70 y = 5 } }"
       "}");
  CFixedWindow* overlap = m_Gui->CreateWindow("sample_overlap");
  ASSERT_NE(overlap, nullptr);
  overlap->Show();
  Frame();
  const std::vector<C2dObject*> expected = {overlap->GetBackground()->GetSprite(),
                                            overlap->GetIcon("under")->GetSprite(),
                                            overlap->GetIcon("over")->GetSprite()};
  EXPECT_EQ(Drawn(), expected);
  std::vector<CGuiObject*> children;
  for (CGuiObject* child : overlap->GetChildren())
    children.push_back(child);
  // The background is drawn with the window but is not listed among its children, so code that
  // walks GetChildren does not meet it.
  EXPECT_EQ(children, (std::vector<CGuiObject*>{overlap->GetIcon("under"), overlap->GetIcon("over")}));
  // The window has to be gone, with a frame to delete it, or its sprites would still be in the
  // draw list compared further down.
  overlap->KillWindow();
  Frame();

  // Two children of one name: the later type replaces the earlier, so no icon is built under it, and the name,
  // listed twice, attaches the button twice: it ends last among its siblings.
  m_Log.Clear();
  CFixedWindow* twice = m_Gui->CreateWindow("twice");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(Errors(), Lines{"Window type 'twice' has no icon type 'late'"});
  EXPECT_EQ(twice->GetIcon("late"), nullptr);
  CButton* button = twice->GetButton("late");
  ASSERT_NE(button, nullptr);
  twice->Show();
  Frame();
  // Attaching a node that is already attached moves it to the end. The button is placed first,
  // then "early", then the button again, so it is drawn once, above "early".
  const std::vector<C2dObject*> drawn = {twice->GetBackground()->GetSprite(), twice->GetIcon("early")->GetSprite(),
                                         button->GetSprite()};
  EXPECT_EQ(Drawn(), drawn);
  std::vector<CGuiObject*> listed;
  for (CGuiObject* child : twice->GetChildren())
    listed.push_back(child);
  // The list of children, unlike the node tree, keeps both entries. Whoever walks it meets the
  // same button twice and must be able to bear that.
  EXPECT_EQ(listed, (std::vector<CGuiObject*>{button, twice->GetIcon("early"), button}));
}

TEST_F(FixedWindowTest, AChildBeyondTheBackgroundIsLoggedAndStays)
{
  // The check is strictly greater than the size: x = 250 exceeds 200 and y = 101 exceeds 100,
  // while a child exactly at (200, 100) passes. Negative positions are not reported.
  const struct
  {
    const char* position;
    Lines expected;
  } cases[] = {
      {"x = 250 y = 10",
       {" Illegal object boundaries with x: 250 and y: 10 in a window with size x: 200 and y: 100"}},
      {"x = 10 y = 101",
       {" Illegal object boundaries with x: 10 and y: 101 in a window with size x: 200 and y: 100"}},
      {"x = 200 y = 100", {}},
      {"x = -40 y = -5", {}},
  };
  int32_t number = 0;
  for (const auto& c : cases)
  {
    // Types read in earlier rounds stay in the manager, so each round needs a new window name.
    const std::string name = "bounds" + std::to_string(number++);
    Read("windowType = { name = \"" + name +
         "\" background = \"bg\" size = { x = 200 y = 100 }"
         "  guiButtonType = { name = \"bg\" quadTextureSprite = \"GFX_sample_window_bg\" }"
         "  iconType = { name = \"child\" spriteType = \"GFX_sample_icon\" position = { " +
         c.position + " } }}");
    CFixedWindow* window = m_Gui->CreateWindow(name.c_str());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Errors(), c.expected) << c.position;
    // The log line is a warning to the layout's author; the child is built all the same.
    EXPECT_NE(window->GetIcon("child"), nullptr) << c.position;
  }
  // Without a background nothing is checked.
  Read("windowType = { name = \"bare\" size = { x = 10 y = 10 }"
       "  iconType = { name = \"child\" spriteType = \"GFX_sample_icon\" position = { x = 250 y = 10 } } }");
  // The icon at x = 250 lies far outside the window's width of 10, yet no line is logged.
  ASSERT_NE(m_Gui->CreateWindow("bare"), nullptr);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(FixedWindowTest, ADestroyedWindowGoesWithItsChildrenAtTheNextFrame)
{
  // Lets a frame settle what the start left to do, so that the counts taken next are a steady base
  // to return to.
  Frame();
  const int32_t guiObjects = CGuiObject::GetLiveCount();
  const int32_t drawnObjects = CGraphicalObject::GetLiveCount();
  const size_t records = m_Graphics->Get2dCollisionRecords().size();
  const size_t registered = m_Gui->GetObjects().size();

  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  // The window, its background, icon, button, sub-window, the sub-window's icon and the portrait.
  EXPECT_EQ(CGuiObject::GetLiveCount(), guiObjects + 7);
  // The registry grows by the same number as the live count: sub-windows and their children are
  // registered with the manager too, not just the outer window.
  EXPECT_EQ(m_Gui->GetObjects().size(), registered + 7);
  window->Show();
  Frame();

  window->Destroy();
  // Destroy only marks the window and what hangs below it. The objects can still be asked here,
  // but the pointers must not be used once the next frame has run.
  EXPECT_TRUE(window->IsPendingDeletion());
  EXPECT_TRUE(window->GetBackground()->IsPendingDeletion());
  EXPECT_TRUE(window->GetWindow("inner")->IsPendingDeletion());
  EXPECT_TRUE(window->GetWindow("inner")->GetIcon("inner_icon")->IsPendingDeletion());
  EXPECT_TRUE(window->GetButton("ok")->IsPendingDeletion());
  Frame();
  // Each total must be back at its base. A difference in one of them points at what was left
  // behind: an interface object, a drawn object, a pick record or a registry entry.
  EXPECT_EQ(CGuiObject::GetLiveCount(), guiObjects);
  EXPECT_EQ(CGraphicalObject::GetLiveCount(), drawnObjects);
  EXPECT_EQ(m_Graphics->Get2dCollisionRecords().size(), records);
  EXPECT_EQ(m_Gui->GetObjects().size(), registered);
  EXPECT_EQ(m_Graphics->GetRoot2d()->GetFirstChild(), nullptr);
}

TEST_F(FixedWindowTest, AnEditBoxChildStandsInItsWindowShowsAndGoesWithIt)
{
  Read("windowType = { name = \"entry_window\" position = { x = 100 y = 50 } size = { x = 300 y = 200 }"
       "  iconType = { name = \"mark\" spriteType = \"GFX_sample_icon\" position = { x = 5 y = 5 } }"
       "  editBoxType = { name = \"Name_Entry\" text = \"Anna\" position = { x = 20 y = -30 } size = { x = 120 y = 20 }"
       "                  orientation = \"LOWER_LEFT\" }"
       "}");
  // As for every count of live objects here, the base is taken after a frame.
  Frame();
  const int32_t guiObjects = CGuiObject::GetLiveCount();
  const int32_t drawnObjects = CGraphicalObject::GetLiveCount();
  CFixedWindow* window = m_Gui->CreateWindow("entry_window");
  ASSERT_NE(window, nullptr);
  CEditBox* box = window->GetEditBox("name_entry");
  ASSERT_NE(box, nullptr) << "found without regard to case";
  EXPECT_EQ(window->GetEditBox("NAME_ENTRY"), box);
  EXPECT_EQ(window->GetEditBox("mark"), nullptr);
  EXPECT_EQ(window->FindChild("Name_Entry"), box);
  EXPECT_TRUE(window->Contains(box));
  EXPECT_TRUE(m_Gui->IsKnownObject(box));
  EXPECT_EQ(box->GetText(), CString("Anna"));
  std::vector<CGuiObject*> children;
  for (CGuiObject* child : window->GetChildren())
    children.push_back(child);
  EXPECT_EQ(children, (std::vector<CGuiObject*>{window->GetIcon("mark"), box})) << "in declaration order";

  // Its lower-left orientation is taken in the window's 300 x 200, and it moves with the window.
  EXPECT_FALSE(box->IsVisible());
  window->Show();
  Frame();
  // The y of -30 counts from the window's bottom edge, so the box is drawn at (120, 220) for a
  // window at (100, 50).
  EXPECT_EQ(box->GetDrawnPosition(), PackPosition(100 + 20, 50 + 200 - 30));
  window->SetPosition(PackPosition(200, 60));
  // The drawn position is brought up to date by the frame. After the move to (200, 60) it is (220,
  // 230), the same offset as before.
  Frame();
  EXPECT_EQ(box->GetDrawnPosition(), PackPosition(200 + 20, 60 + 200 - 30));
  EXPECT_TRUE(box->IsVisible());
  m_Gui->SetFocus(box);
  EXPECT_TRUE(box->IsActive()) << "shown with its window, it takes the focus";
  window->Hide();
  // Hiding reaches the box at once, without a frame, and stops its cursor although nobody called
  // SetFocus(nullptr).
  EXPECT_FALSE(box->IsVisible());
  EXPECT_FALSE(box->IsCursorShown());

  window->Destroy();
  EXPECT_TRUE(box->IsPendingDeletion());
  Frame();
  EXPECT_EQ(CGuiObject::GetLiveCount(), guiObjects);
  EXPECT_EQ(CGraphicalObject::GetLiveCount(), drawnObjects);
}

TEST_F(FixedWindowTest, BadLayoutDataLeavesOutWhatItNamesAndBuildsTheRest)
{
  // Each window type has one thing wrong: a background that is not declared, a background that
  // names an icon, or sprites that do not exist. "no_background" also has a parent type, used at
  // the end of the test.
  Read("windowType = { name = \"base\""
       "  iconType = { name = \"inherited\" spriteType = \"GFX_sample_icon\" } }"
       "windowType = { name = \"no_background\" background = \"nothing\" parent = \"base\" size = { x = 9 y = 9 }"
       "  iconType = { name = \"icon\" spriteType = \"GFX_sample_icon\" } }"
       "windowType = { name = \"icon_background\" background = \"icon\""
       "  iconType = { name = \"icon\" spriteType = \"GFX_sample_icon\" } }"
       "windowType = { name = \"missing_sprites\""
       "  guiButtonType = { name = \"button\" quadTextureSprite = \"GFX_none\" }"
       "  iconType = { name = \"icon\" spriteType = \"GFX_nowhere\" } }");
  const struct
  {
    const char* window;
    // Compared in order. For "missing_sprites" the icon's line comes before the button's although
    // the button is declared first, so the order of building is not the order of declaration.
    Lines lines;
    bool hasIcon;
  } cases[] = {
      {"no_background", {"Window type 'no_background' has no button type 'nothing'"}, true},
      {"icon_background", {"Window type 'icon_background' has no button type 'icon'"}, true},
      {"missing_sprites",
       {"Icon type 'icon' names no such sprite 'GFX_nowhere'", "Button type 'button' names no such sprite 'GFX_none'"},
       true},
  };
  for (const auto& c : cases)
  {
    // The windows of earlier rounds are not destroyed, because the look-ups by name after the loop
    // need them; only the log starts afresh.
    m_Log.Clear();
    CFixedWindow* window = m_Gui->CreateWindow(c.window);
    ASSERT_NE(window, nullptr) << c.window;
    EXPECT_EQ(Errors(), c.lines) << c.window;
    EXPECT_EQ(window->GetIcon("icon") != nullptr, c.hasIcon) << c.window;
    window->Show();
    Frame();
  }
  CFixedWindow* missing = dynamic_cast<CFixedWindow*>(m_Gui->FindObjectByName("missing_sprites"));
  ASSERT_NE(missing, nullptr);
  ASSERT_NE(missing->GetButton("button"), nullptr);
  // A button whose sprite is missing still exists and has a null sprite, so code that takes a
  // button from a window must allow for that.
  EXPECT_EQ(missing->GetButton("button")->GetSprite(), nullptr);

  // The child builders look in the parent type's table too; a name that neither has gives null.
  auto* type = dynamic_cast<CWindowType*>(m_Gui->GetType("no_background"));
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(m_Gui->FindObjectByName("no_background"));
  ASSERT_NE(type, nullptr);
  ASSERT_NE(window, nullptr);
  m_Log.Clear();
  // "inherited" is declared in "base" alone, so finding it proves that the parent's table is
  // searched.
  EXPECT_NE(type->CreateIconChild("inherited", window, window->GetRootObject()), nullptr);
  EXPECT_EQ(type->CreateIconChild("unknown", window, window->GetRootObject()), nullptr);
  // "icon" does exist in this type, but as an icon. Look-ups go by kind, so it is not found as a
  // window type.
  EXPECT_EQ(type->CreateWindowChild("icon", window, window->GetRootObject()), nullptr);
  EXPECT_EQ(m_Gui->CreateWindow("unknown"), nullptr);
  EXPECT_EQ(Errors(), (Lines{"Window type 'no_background' has no icon type 'unknown'",
                             "Window type 'no_background' has no window type 'icon'", "No window type 'unknown'"}));
}

// --- Dragging, front and back, showing with sounds, input, run-time children ---

namespace
{
// Writes down what a window tells its observers. Several listeners can share one list, which then
// also shows the order in which they were told.
class CWindowListener : public CWindowObserver
{
public:
  // The list is borrowed and has to outlive the listener.
  CWindowListener(std::vector<std::string>* heard, const char* name) : m_Heard(heard), m_Name(name) {}
  void OnWindowClosed() override { m_Heard->push_back(m_Name + " closed"); }
  // std::to_string writes a float with six decimals, so -120 is heard as "wheel -120.000000".
  void OnMouseWheel(float amount) override { m_Heard->push_back(m_Name + " wheel " + std::to_string(amount)); }

private:
  std::vector<std::string>* m_Heard;
  std::string m_Name;
};

// Adds a mouse that tests place by hand, and frames that pass it to the manager, so that picking,
// pressing and dragging run the whole way from event to window.
class WindowBehaviourTest : public FixedWindowTest
{
protected:
  void SetUp() override
  {
    // The base part must come first, since it fills the graphics pointer used for the view.
    FixedWindowTest::SetUp();
    // Picks need a view over the screen.
    m_Graphics->CreateRenderView({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.8f, 1.0f, 0.1f,
                                 100.0f, true, 0, (768u << 16) | 1024u);
  }
  // One frame of the manager with the mouse where it stands, and the event when one is given.
  void MouseFrame(const CInputEvent* event = nullptr)
  {
    CList<CInputEvent> events;
    // Without an event the frame still runs with the mouse, which is how a move with the button
    // held is played.
    if (event != nullptr)
      events.Append(*event);
    m_Gui->Update(&m_Mouse, nullptr, events);
    m_Graphics->RenderScene(true);
  }
  // A press at from, a frame per step of the way, a release.
  void Drag(Position from, Position step, int32_t steps)
  {
    // A pick answers for the point of the frame before: the mouse comes to rest first.
    m_Mouse.position = {from.first, from.second};
    MouseFrame();
    // The button's state and the press event are two separate things: the state stays set through
    // the frames of the drag, while the event is sent in one frame.
    m_Mouse.left = true;
    CInputEvent press;
    press.InitMouseButton(&m_Mouse, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
    MouseFrame(&press);
    for (int32_t i = 0; i < steps; ++i)
    {
      // Each step gets its own frame, so the window is moved bit by bit as in a real drag and not
      // once at the end.
      m_Mouse.position.x += step.first;
      m_Mouse.position.y += step.second;
      MouseFrame();
    }
    m_Mouse.left = false;
    CInputEvent release;
    release.InitMouseButton(&m_Mouse, CInputEvent::ACTION_BUTTON_UP, CInputEvent::BUTTON_LEFT);
    MouseFrame(&release);
  }
  static Position At(const CFixedWindow& window)
  {
    return {PackedX(window.GetPosition()), PackedY(window.GetPosition())};
  }

  CPlacedMouse m_Mouse;
};
} // namespace

TEST_F(WindowBehaviourTest, TheWindowFollowsTheMouseHeldOnItsBackground)
{
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  window->Show();
  MouseFrame();
  // Three steps of (10, 5) make (30, 15), which takes the window from (412, 334) to (442, 349).
  Drag({450, 350}, {10, 5}, 3);
  EXPECT_EQ(At(*window), Position(442, 349));
  int32_t x = 0;
  int32_t y = 0;
  window->GetScreenPosition(x, y);
  EXPECT_EQ(Position(x, y), Position(442, 349));
  // The background's sprite must have moved with the window, not just the position the window
  // reports.
  EXPECT_EQ(ScreenPosition(window->GetBackground()->GetSprite()), Position(442, 349));
}

TEST_F(WindowBehaviourTest, ADragStopsAtTheScreensEdgesAndOnlyAMoveableWindowMoves)
{
  // The limits keep the whole window on the screen: x ends at 1024 - 200 = 824 and y at 768 - 100
  // = 668. For a window 1100 wide the right-hand limit is 1024 - 1100 = -76, and it wins over the
  // left edge at 0.
  struct SCase
  {
    const char* name;
    Position step;
    bool moveable;
    Position end;
    // The default is the sample window's own width, so just the row for the oversized window has
    // to give one.
    int16_t width = 200;
  };
  // The sample window, 200 x 100, stands at (412, 334) on 1024 x 768.
  const SCase cases[] = {
      {"far left", {-700, 0}, true, {0, 334}},
      {"past the right edge", {700, 0}, true, {824, 334}},
      {"past the bottom", {0, 600}, true, {412, 668}},
      {"far up", {0, -600}, true, {412, 0}},
      {"not moveable", {40, 40}, false, {412, 334}},
      {"wider than the screen", {-10, 0}, true, {-76, 334}, 1100},
  };
  for (const SCase& c : cases)
  {
    CFixedWindow* window = m_Gui->CreateWindow("sample_window");
    ASSERT_NE(window, nullptr);
    window->SetMoveable(c.moveable);
    // The width has to be set before the drag, because the limits are worked out from the window's
    // size.
    window->SetWindowSize(PackPosition(c.width, 100));
    EXPECT_EQ(window->GetWindowSize().x, c.width) << c.name;
    window->Show();
    MouseFrame();
    // One step carries the whole distance, so a single jump far past the edge must be stopped as
    // well.
    Drag({450, 350}, c.step, 1);
    EXPECT_EQ(At(*window), c.end) << c.name;
    int32_t x = 0;
    int32_t y = 0;
    window->GetScreenPosition(x, y);
    EXPECT_EQ(Position(x, y), c.end) << c.name;
    window->KillWindow();
    // The frame deletes the killed window, so the next round's press cannot land on it.
    MouseFrame();
  }
}

TEST_F(WindowBehaviourTest, ABackgroundHeldAndMovedDragsOnlyAWindowThatHasAMouse)
{
  for (bool withMouse : {false, true})
  {
    CFixedWindow* window = m_Gui->CreateWindow("sample_window");
    ASSERT_NE(window, nullptr);
    window->Show();
    CPlacedMouse mouse;
    mouse.position = {450, 350};
    mouse.left = true;
    // The mouse is also passed to the background's own calls below, so this shows that the window
    // needs one of its own before it can follow.
    if (withMouse)
      window->SetMouse(&mouse);
    // The background alone, held and moved, as the manager's frames would drive it.
    CTooltipSpriteButton* background = window->GetBackground();
    // The button has to know that the mouse is over it before the press arrives, and again after
    // the move; in a normal frame the pick tells it.
    background->OnCollision(0);
    CInputEvent press;
    press.InitMouseButton(&mouse, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
    background->HandleEvent(press, &mouse);
    mouse.position.x += 30;
    background->OnCollision(0);
    background->Update(&mouse);
    // The mouse moved 30 to the right, so the window with a mouse goes from 412 to 442, and the
    // one without stays.
    EXPECT_EQ(At(*window), withMouse ? Position(442, 334) : Position(412, 334)) << withMouse;
    // The mouse lives for one round of the loop, so the window that was given its address is
    // killed and deleted before the round ends.
    window->KillWindow();
    MouseFrame();
  }
}

TEST_F(WindowBehaviourTest, APressBringsAClickToFrontWindowOverTheOthers)
{
  Read("windowType = { name = \"front\" background = \"front_bg\" position = { x = 100 y = 100 } "
       "size = { x = 200 y = 100 } click_to_front = yes "
       "guiButtonType = { name = \"front_bg\" quadTextureSprite = \"GFX_sample_window_bg\" } }");
  // Two windows of one type begin at the same place, and the later one lies on top.
  CFixedWindow* lower = m_Gui->CreateWindow("front");
  CFixedWindow* upper = m_Gui->CreateWindow("front");
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  // Moved to (150, 150), the upper window leaves a strip of the lower one free: the point (110,
  // 110) used below is inside the lower window's area and outside the upper one's.
  upper->SetPositionXY(150, 150);
  lower->Show();
  upper->Show();
  MouseFrame();
  C2dObject* screen = m_Graphics->GetRoot2d();
  EXPECT_EQ(screen->GetLastChild(), upper->GetRootObject());
  // On the lower window's uncovered part.
  m_Mouse.position = {110, 110};
  // The pick needs a frame with the mouse at rest before the press, as in Drag.
  MouseFrame();
  CInputEvent press;
  press.InitMouseButton(&m_Mouse, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
  m_Mouse.left = true;
  MouseFrame(&press);
  EXPECT_EQ(screen->GetLastChild(), lower->GetRootObject());
  lower->SendToBack();
  // Sending to the back takes the window out from under the screen's root and puts it directly
  // before that root, so it is drawn before everything that hangs there.
  EXPECT_EQ(lower->GetRootObject()->GetNextSibling(), screen);
  EXPECT_EQ(lower->GetRootObject()->GetParent(), screen->GetParent());
  EXPECT_EQ(screen->GetLastChild(), upper->GetRootObject());
  // Must also work from outside the screen's root: the window is hung under it again, as the last
  // child.
  lower->BringToFront();
  EXPECT_EQ(screen->GetLastChild(), lower->GetRootObject());
  EXPECT_TRUE(lower->GetRootObject()->IsLinkConsistent());
}

TEST_F(WindowBehaviourTest, ShowAndHidePlayTheirSoundsOnlyWithSoundsOnAndHideTellsEveryObserver)
{
  std::vector<int32_t> played;
  SetSoundDevice(new CSoundRecorder(&played));
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  // The up sound, 3, is played when the window is shown and the down sound, 4, when it is hidden.
  window->SetUpSound(3);
  window->SetDownSound(4);
  std::vector<std::string> heard;
  CWindowListener first(&heard, "first");
  CWindowListener second(&heard, "second");

  window->Show();
  EXPECT_FALSE(window->GetRootObject()->IsVisible()) << "a window nobody observes is not shown as a node";
  EXPECT_TRUE(window->GetRootObject()->IsActive()) << "its children are drawn";
  window->Hide();
  EXPECT_EQ(played, (std::vector<int32_t>{3, 4}));
  EXPECT_FALSE(window->GetRootObject()->IsActive());
  EXPECT_FALSE(window->GetIcon("sample_icon")->IsVisible());

  window->AddObserver(&first);
  window->AddObserver(&second);
  // Sounds are still on here, which is where the third entry, a second 3, comes from. Now that the
  // window has observers, its own node is shown as well.
  window->Show();
  EXPECT_TRUE(window->GetRootObject()->IsVisible());
  window->SetSoundsEnabled(false);
  EXPECT_FALSE(window->GetBackground()->AreSoundsEnabled()) << "passed to the children";
  window->Hide();
  // Hiding twice is deliberate: the second call finds the window hidden and still reaches both
  // observers, so an observer must bear being told more than once.
  window->Hide();
  EXPECT_EQ(played, (std::vector<int32_t>{3, 4, 3})) << "no sound with sounds off";
  EXPECT_EQ(heard, (std::vector<std::string>{"first closed", "second closed", "first closed", "second closed"}))
      << "a hidden window tells them again";
  window->SetUpSound(-1);
  window->SetSoundsEnabled(true);
  window->Show();
  EXPECT_EQ(played, (std::vector<int32_t>{3, 4, 3})) << "index -1 plays nothing";
  // The listeners are locals, while the window is not destroyed in this test, so they are taken
  // off before they go out of scope.
  window->RemoveObserver(&first);
  window->RemoveObserver(&second);
  // The recorder writes into the local list, so it must not stay the sound device after the test.
  ClearSoundDevice();
}

TEST_F(WindowBehaviourTest, AWheelTurnReachesTheObserversAndAShownExclusiveWindowTakesEveryEvent)
{
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  std::vector<std::string> heard;
  CWindowListener listener(&heard, "listener");
  window->AddObserver(&listener);
  // The amount of the turn is read from the mouse, not from the event, which only says that the
  // wheel was used.
  m_Mouse.wheel = -120;
  CInputEvent wheel;
  wheel.InitMouseButton(&m_Mouse, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_WHEEL);
  window->HandleEvent(wheel, &m_Mouse);
  EXPECT_TRUE(wheel.handled);
  EXPECT_EQ(heard, std::vector<std::string>{"listener wheel -120.000000"});

  CInputEvent click;
  click.InitMouseButton(&m_Mouse, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
  window->SetExclusive(true);
  window->HandleEvent(click, &m_Mouse);
  EXPECT_FALSE(click.handled) << "a hidden exclusive window takes nothing";
  window->Show();
  // The same event can be offered again, because it was left unhandled the first time.
  window->HandleEvent(click, &m_Mouse);
  EXPECT_TRUE(click.handled);
  window->ClearExclusive();
  // The earlier click is already marked as handled, so a new event is needed to see that the
  // window no longer takes it.
  CInputEvent later;
  later.InitMouseButton(&m_Mouse, CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
  window->HandleEvent(later, &m_Mouse);
  EXPECT_FALSE(later.handled);
  window->RemoveObserver(&listener);
}

// Follows objects joined to a window after it was built. The steps build on each other: what is
// added, raised and made exclusive first is then forgotten, added again and finally destroyed.
TEST_F(WindowBehaviourTest, RunTimeChildrenAreAddedRaisedForgottenAndDestroyed)
{
  Read("iconType = { name = \"loose_icon\" spriteType = \"GFX_sample_icon\" position = { x = 150 y = 5 } }");
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  CFixedWindow* other = m_Gui->CreateWindow("sample_overlap");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(other, nullptr);
  // Made by the manager without a parent, so it belongs to no window until AddObject below.
  CIcon* added = m_Gui->CreateIcon("loose_icon", nullptr);
  ASSERT_NE(added, nullptr);
  // Builds the icon from the type and adds it in one call, under a name of its own, so the type's
  // name is not what finds it.
  CIcon* icon = window->AddIcon("loose_icon", "Extra");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(window->GetIcon("extra"), icon);
  EXPECT_EQ(window->GetChildren().GetTailData(), icon);
  added->SetName("Badge");
  window->AddObject("Badge", added);
  window->AddWindow("Panel", other);
  EXPECT_EQ(other->GetParentObject(), window->GetRootObject());
  EXPECT_EQ(window->GetWindow("Panel"), other) << "the pair keeps the name's case";
  EXPECT_EQ(window->FindChild("badge"), added);
  // Three additions were made but the count is two, so not every way of adding ends in this list.
  EXPECT_EQ(window->GetAddedObjects().GetSize(), 2);

  window->RaiseObject("ok");
  EXPECT_EQ(window->GetRootObject()->GetLastChild(), window->GetButton("ok")->GetSprite()) << "drawn last";
  // Raising also enters the button in the list of added objects, though the type placed it; that
  // is why it is removed again before the list is cleared.
  EXPECT_EQ(window->GetAddedObjects().GetTailData(), window->GetButton("ok"));

  EXPECT_TRUE(window->MakeChildExclusive("Badge"));
  EXPECT_TRUE(added->IsExclusive());
  // The search covers what was added at run time, so a true child of the window can still give
  // false here.
  EXPECT_FALSE(window->MakeChildExclusive("sample_icon")) << "a child the type placed is not searched";
  window->ClearExclusive();
  EXPECT_FALSE(added->IsExclusive());

  window->ClearWindows();
  EXPECT_FALSE(other->IsPendingDeletion()) << "forgotten, not deleted";
  // ClearWindows has dropped the window by name; this call takes it out as an object too, so what
  // follows does not touch it.
  window->RemoveObject(other);
  window->RemoveObject(window->GetButton("ok"));
  window->Show();
  // Forgetting empties the list and leaves the objects alone: the icon stays shown and alive, and
  // whoever holds it must see to it from here on.
  window->ForgetObjects();
  EXPECT_TRUE(added->IsVisible());
  EXPECT_FALSE(added->IsPendingDeletion());
  EXPECT_TRUE(window->GetAddedObjects().IsEmpty());

  // Added again, so that DestroyObjects can be set against ForgetObjects with the same icon: this
  // time it is hidden, marked for deletion and no longer found by name.
  window->AddObject("badge", added);
  window->DestroyObjects();
  EXPECT_FALSE(added->IsVisible());
  EXPECT_TRUE(added->IsPendingDeletion());
  EXPECT_EQ(window->FindChild("badge"), nullptr);
  // The window has let go of this one, so it is ended on its own; the frame after it deletes what
  // is marked.
  other->KillWindow();
  MouseFrame();
}

TEST_F(WindowBehaviourTest, PlacementFollowsTheOrientationOrTakesTheNodesOwnPosition)
{
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  // CENTER in 1024 x 768.
  window->SetAlignedPosition(PackPosition(-100, -50));
  // The offset counts from the screen's centre: 512 - 100 and 384 - 50.
  EXPECT_EQ(At(*window), Position(412, 334));
  // Taken as screen coordinates, without regard to the orientation. Unlike a drag it is not held
  // to the screen: x = -20 is left of it, and 700 + 100 passes the bottom at 768.
  window->SetPositionXY(-20, 700);
  int32_t x = 0;
  int32_t y = 0;
  window->GetScreenPosition(x, y);
  EXPECT_EQ(Position(x, y), Position(-20, 700));
  // The node's own position, without the screen-centre term that puts (0, 0) at the top-left corner.
  window->SetRawPosition(30, 40);
  EXPECT_EQ(At(*window), Position(30, 40));
  window->GetScreenPosition(x, y);
  // GetPosition and GetScreenPosition part here: the first gives back (30, 40), the second (-482,
  // -344). Code that mixes raw and normal placement must not treat the two as equal.
  EXPECT_EQ(Position(x, y), Position(30 - 1024 / 2, 40 - 768 / 2));
  // None of the three ways of placing changes the size.
  EXPECT_EQ(window->GetWindowSize().x, 200);
  EXPECT_EQ(window->GetWindowSize().y, 100);
}

TEST_F(WindowBehaviourTest, AFrameShowsAndHidesTheBackgroundAloneAndSubWindowsCloseTogether)
{
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  CFixedWindow* inner = window->GetWindow("inner");
  ASSERT_NE(inner, nullptr);
  std::vector<std::string> heard;
  CWindowListener listener(&heard, "inner");
  inner->AddObserver(&listener);
  // The frame is the window and its background; nothing is passed on to the children, unlike Show.
  window->ShowFrame();
  EXPECT_TRUE(window->IsVisible());
  EXPECT_TRUE(window->GetBackground()->IsVisible());
  EXPECT_FALSE(window->GetIcon("sample_icon")->IsVisible()) << "the children stay as they were";
  window->Show();
  // Acts on the sub-windows and not on this window: the inner window counts as hidden while its
  // icon is still shown.
  window->HideWindowFrames();
  EXPECT_FALSE(inner->IsVisible());
  EXPECT_TRUE(inner->GetIcon("inner_icon")->IsVisible());
  EXPECT_TRUE(heard.empty()) << "a frame tells no observer";
  // Closes the sub-windows fully, children included, and tells their observers, even though the
  // inner window's frame was already hidden.
  window->CloseWindows();
  EXPECT_FALSE(inner->GetIcon("inner_icon")->IsVisible());
  EXPECT_EQ(heard, std::vector<std::string>{"inner closed"});
  // The counterpart of ShowFrame: the background goes and the icon stays shown.
  window->HideFrame();
  EXPECT_FALSE(window->GetBackground()->IsVisible());
  EXPECT_TRUE(window->GetIcon("sample_icon")->IsVisible());
  // The listener is a local and the inner window is not destroyed in this test, so it is taken off
  // first.
  inner->RemoveObserver(&listener);
}

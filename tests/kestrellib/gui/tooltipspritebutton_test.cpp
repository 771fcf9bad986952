// The sprite button of window backgrounds and sliders: its input rules over frames of the GUI manager's object
// pass, its look, and buttons built from their element type by name.
#include "gui/tooltipspritebutton.h"


#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "support/buttonrecorder.h"
#include "support/guiobjectframe.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scriptio.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The test writes the public fields and the code under test reads them back through the mouse
// interface.
class MovingMouse : public CNullMouse
{
public:
  bool IsLeftDown() override { return left; }
  bool IsRightDown() override { return right; }
  CPoint<int32_t> GetPosition() override { return position; }
  bool left = false;
  bool right = false;
  CPoint<int32_t> position;
};

constexpr int32_t DOWN = CInputEvent::ACTION_BUTTON_DOWN;
constexpr int32_t UP = CInputEvent::ACTION_BUTTON_UP;
constexpr int32_t LEFT = CInputEvent::BUTTON_LEFT;
constexpr int32_t RIGHT = CInputEvent::BUTTON_RIGHT;

// One frame: over the button or not, the mouse's buttons and position at the events and the update.
struct SFrame
{
  // The held buttons are independent of the events: a press and release within one frame has left
  // false although the events contain a press.
  bool over;
  bool left;
  bool right;
  int32_t x;
  std::vector<CInputEvent> events;
};

// The notes collect what the button tells its observer, and the handled flags collect the answer
// to each event offered. Both grow over several calls of Run until a test clears them.
class TooltipButtonTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Sample.Start();
    // These are borrowed pointers into the sample, of no use once TearDown has stopped it.
    m_Graphics = m_Sample.graphics.get();
    m_Gui = m_Sample.gui.get();
  }
  void TearDown() override { m_Sample.Stop(); }

  // The position is packed with y in the upper 16 bits and x in the lower, so this one is x 10, y
  // 20. The observer is added last, so the recorder hears nothing of the steps before it. Tests
  // let go of a button through Destroy, not delete.
  CTooltipSpriteButton* Make(const char* tooltip = "")
  {
    auto* button = new CTooltipSpriteButton(nullptr, nullptr, m_Graphics, m_Gui, "GFX_sample_strip",
                                            tooltip, (20u << 16) | 10u);
    m_Gui->AddObject(button);
    button->Show();
    button->AddObserver(&m_Recorder);
    return button;
  }
  // The events as the manager offers them, then its object pass.
  void Run(CTooltipSpriteButton* button, const SFrame& frame)
  {
    // The mouse must be set before the frame is played, as the frame reads it. Its y stays at 25,
    // so x alone decides whether it has moved since the last frame.
    m_Mouse.left = frame.left;
    m_Mouse.right = frame.right;
    m_Mouse.position = {frame.x, 25};
    PlayObjectFrame(*m_Gui, *button, m_Mouse, frame.over, frame.events, &m_Handled);
  }

  // Members are built in this order and destroyed in reverse, so the back end and the log exist
  // before the sample and outlast it.
  RecordingBackEnd m_BackEnd;
  RecordingLog m_Log{LOG_KESTREL_ERROR};
  SampleGui m_Sample;
  CGraphics* m_Graphics = nullptr;
  CGui* m_Gui = nullptr;
  MovingMouse m_Mouse;
  // Declared ahead of the recorder, which is given its address and so must not outlive it.
  std::vector<std::string> m_Notes;
  ButtonRecorder m_Recorder{&m_Notes};
  std::vector<bool> m_Handled;
};
} // namespace

TEST_F(TooltipButtonTest, PressesReleasesAndDrags)
{
  // The notes and handled flags cover the whole run of frames, while the state is the one after
  // the last frame. There is one flag for each event, none for a frame without events.
  struct SCase
  {
    const char* name;
    std::vector<SFrame> frames;
    std::vector<std::string> notes;
    int32_t state;
    std::vector<bool> handled;
  };
  // A left press notes "held". While it stays down, a frame in which the mouse has moved notes
  // "click", even off the button: x going 15, 16, 16, 40 gives two. Letting go over the button
  // notes "click" and "click(b)", letting go elsewhere "release". A left release without a press
  // is handled but notes nothing; a right one is not even handled. The right-button cases end in
  // the up state although the mouse is over the button.
  const std::vector<SCase> cases = {
      {"press and release over it",
       {{true, true, false, 15, {MouseButtonEvent(DOWN, LEFT)}}, {true, false, false, 15, {MouseButtonEvent(UP, LEFT)}}},
       {"held", "click", "click(b)"},
       BUTTON_STATE_OVER,
       {true, true}},
      {"press and release within one frame",
       {{true, false, false, 15, {MouseButtonEvent(DOWN, LEFT), MouseButtonEvent(UP, LEFT)}}},
       {"held", "click", "click(b)"},
       BUTTON_STATE_OVER,
       {true, true}},
      {"press, move off, release",
       {{true, true, false, 15, {MouseButtonEvent(DOWN, LEFT)}}, {false, false, false, 300, {MouseButtonEvent(UP, LEFT)}}},
       {"held", "release"},
       BUTTON_STATE_UP,
       {true, true}},
      {"held over three frames, the mouse moving in two",
       {{true, true, false, 15, {MouseButtonEvent(DOWN, LEFT)}},
        {true, true, false, 16, {}},
        {true, true, false, 16, {}},
        {false, true, false, 40, {}}},
       {"held", "click", "click"},
       TOOLTIP_BUTTON_STATE_PRESSED,
       {true}},
      {"a release after a press elsewhere",
       {{true, false, false, 15, {MouseButtonEvent(UP, LEFT)}}},
       {},
       BUTTON_STATE_OVER,
       {true}},
      {"a right press and release",
       {{true, false, true, 15, {MouseButtonEvent(DOWN, RIGHT)}}, {true, false, false, 15, {MouseButtonEvent(UP, RIGHT)}}},
       {"right(b)"},
       BUTTON_STATE_UP,
       {true, true}},
      {"a right release without a right press",
       {{true, false, false, 15, {MouseButtonEvent(UP, RIGHT)}}},
       {},
       BUTTON_STATE_UP,
       {false}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A new button for each case, destroyed at its end, keeps a press left open by one case (the
    // dragging one ends pressed) out of the next.
    CTooltipSpriteButton* button = Make();
    // The vectors are emptied in place because the recorder goes on writing through the address it
    // was given.
    m_Notes.clear();
    m_Handled.clear();
    for (const SFrame& frame : c.frames)
      Run(button, frame);
    EXPECT_EQ(m_Notes, c.notes);
    EXPECT_EQ(button->GetState(), c.state);
    EXPECT_EQ(m_Handled, c.handled);
    button->Destroy();
  }
}

TEST_F(TooltipButtonTest, LookPositionAndOwnerValues)
{
  // "NOTOOLTIP" is a key with a meaning of its own: the button ends up with an empty one.
  CTooltipSpriteButton* button = Make("NOTOOLTIP");
  EXPECT_TRUE(button->GetTooltipKey().IsEmpty());
  EXPECT_EQ(button->GetSprite()->GetPixelX(), 10);
  EXPECT_EQ(button->GetSprite()->GetPixelY(), 20);
  EXPECT_EQ(button->GetSprite()->GetState(), 1);
  // Setting a frame has no effect on this kind of button; it goes on reporting -1.
  button->SetFrame(3);
  EXPECT_EQ(button->GetFrame(), -1);
  Run(button, {true, true, false, 15, {MouseButtonEvent(DOWN, LEFT)}});
  EXPECT_EQ(button->GetSprite()->GetState(), 2) << "pressed shows down";
  Run(button, {true, false, false, 15, {MouseButtonEvent(UP, LEFT)}});
  // The sprite's states follow the button: 1 at rest, 2 while pressed, 3 after a release with the
  // mouse still over it.
  EXPECT_EQ(button->GetSprite()->GetState(), 3);
  // From (10, 20) the move gives (15, 15), and the sprite has to follow the packed position.
  button->MoveBy(5, -5);
  EXPECT_EQ(button->GetPosition(), (15u << 16) | 15u);
  EXPECT_EQ(button->GetSprite()->GetPixelX(), 15);
  EXPECT_FALSE(button->IsWindow());
  // The extra value decides whether the button counts as a window's; its own address serves here
  // as a value that is not zero.
  button->SetExtra(reinterpret_cast<intptr_t>(button));
  EXPECT_TRUE(button->IsWindow());

  // Lowered, the sprite becomes its parent's first child; raised, its last.
  C2dObject* sprite = button->GetSprite();
  // The second button's sprite goes in last, which takes the first one off the end and gives
  // RaiseSprite something to change.
  CTooltipSpriteButton* other = Make();
  EXPECT_EQ(m_Graphics->GetRoot2d()->GetLastChild(), other->GetSprite());
  button->RaiseSprite();
  EXPECT_EQ(m_Graphics->GetRoot2d()->GetLastChild(), sprite);
  button->LowerSprite();
  EXPECT_EQ(m_Graphics->GetRoot2d()->GetFirstChild(), sprite);
}

TEST_F(TooltipButtonTest, ButtonsByTypeName)
{
  m_Gui->ReadFile(*MakeReader(R"(guitypes = {
    guiButtonType = { name = "slider" spriteType = "GFX_sample_icon" position = { x = 30 y = 40 } tooltip = "tip" }
    textBoxType = { name = "defaultTextBox" maxWidth = 100 }
  })",
                              false, "interface/buttons.gui"));
  // Types are resolved after the whole script is read and before a button is built from one.
  m_Gui->ResolveAllTypes();
  CTooltipSpriteButton* button = m_Gui->CreateIconButton("slider");
  ASSERT_NE(button, nullptr);
  // The manager already knows the button it returns, so there is no AddObject here as there is in
  // Make. It also starts hidden.
  EXPECT_TRUE(m_Gui->IsKnownObject(button));
  EXPECT_FALSE(button->IsVisible());
  EXPECT_EQ(button->GetSprite()->GetPixelX(), 30);
  EXPECT_EQ(button->GetSprite()->GetPixelY(), 40);
  EXPECT_EQ(button->GetTooltipKey(), "tip");
  // The tooltip box: hidden, beside the button, of the default type when its own is missing.
  CTextBox* tooltip = button->GetTooltipBox();
  ASSERT_NE(tooltip, nullptr);
  EXPECT_FALSE(tooltip->IsVisible());
  // The button is at (30, 40), so the box sits 30 to its right and 10 below its top.
  EXPECT_EQ(tooltip->GetPosition(), PackPosition(60, 50));
  // The text for the missing box type comes first, and the button's tooltip key follows it
  // directly.
  EXPECT_EQ(tooltip->GetText(), CString("ERROR: The textbox didn't existtip"));
  // An unknown name yields null and an error line. That line comes second in the log, after the
  // font line from building the first button's tooltip box.
  EXPECT_EQ(m_Gui->CreateIconButton("no_such_button"), nullptr);
  // The default type names no font this graphics object has: one line, and the box draws nothing.
  EXPECT_EQ(m_Log.TrimmedTexts(LOG_KESTREL_ERROR),
            (std::vector<std::string>{"Unknown font  in defaultTextBox", "No button type 'no_such_button'"}));
}

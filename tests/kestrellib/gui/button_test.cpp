// Buttons: the states and notifications of press, release, click, double and right presses and the shortcut,
// the disabled mask and exclusive mode, over frames of the GUI manager's object pass.
#include "gui/button.h"

#include "gui/gui.h"
#include "gui/inputevent.h"
#include "support/buttonrecorder.h"
#include "support/guiobjectframe.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Answers what the button polls during an update. This is separate from the events, so a frame
// with a press has to set both the flag and the event.
class HeldMouse : public CNullMouse
{
public:
  bool IsLeftDown() override { return left; }
  bool IsRightDown() override { return right; }
  bool left = false;
  bool right = false;
};

// Writes its own OnClicked into the same list as the observers, which puts the order between the
// two under test. The list is borrowed and has to outlive the button.
class TestButton : public CButton
{
public:
  TestButton(CGui* gui, std::vector<std::string>* notes) : CButton(nullptr, gui), m_Notes(notes) {}
  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }
  void RefreshLook(CMouse*) override {}
  void OnClicked() override { m_Notes->push_back("clicked"); }

private:
  std::vector<std::string>* m_Notes;
};

CInputEvent Key(int32_t code)
{
  CInputEvent event;
  event.InitKey(code, 256);
  return event;
}

constexpr int32_t DOWN = CInputEvent::ACTION_BUTTON_DOWN;
constexpr int32_t UP = CInputEvent::ACTION_BUTTON_UP;
constexpr int32_t DOUBLE = CInputEvent::ACTION_DOUBLE_CLICK;
constexpr int32_t LEFT = CInputEvent::BUTTON_LEFT;
constexpr int32_t RIGHT = CInputEvent::BUTTON_RIGHT;

// One frame: the mouse over the button or not, the buttons held at its update, the events routed to it.
struct SFrame
{
  bool over;
  bool left;
  bool right;
  std::vector<CInputEvent> events;
};

// Two recorders share one list, so a notification that reaches both leaves two equal notes in a
// row. After AddObject the tests end a button with Destroy and do not delete it.
class ButtonFrames : public ::testing::Test
{
protected:
  ButtonFrames()
  {
    m_Button = new TestButton(&m_Gui, &m_Notes);
    m_Gui.AddObject(m_Button);
    m_Button->Show();
    m_Button->AddObserver(&m_First);
    m_Button->AddObserver(&m_Second);
    Idle();
  }

  // Events reach the button as the manager offers them: the copy's handled flag comes back.
  void Run(const SFrame& frame)
  {
    // The polled flags must be set before the frame is played, because the button's update reads
    // them. The handled flags gather in m_Handled over several calls until a test clears them.
    m_Mouse.left = frame.left;
    m_Mouse.right = frame.right;
    PlayObjectFrame(m_Gui, *m_Button, m_Mouse, frame.over, frame.events, &m_Handled);
  }
  // Updates the manager alone, with no events, and leaves the mouse's held flags as the last Run
  // set them.
  void Idle()
  {
    CList<CInputEvent> none;
    m_Gui.Update(&m_Mouse, nullptr, none);
  }

  CGui m_Gui{nullptr};
  HeldMouse m_Mouse;
  std::vector<std::string> m_Notes;
  std::vector<bool> m_Handled;
  ButtonRecorder m_First{&m_Notes};
  ButtonRecorder m_Second{&m_Notes};
  TestButton* m_Button;
};

// The state is the one after the last frame, and handled has one entry for each event across all
// the frames, in order.
struct SButtonCase
{
  const char* name;
  std::function<void(TestButton&, CGui&)> setup;
  std::vector<SFrame> frames;
  std::vector<std::string> notes;
  int32_t state;
  std::vector<bool> handled;
};

// Doubles each name in place, because one notification goes to both observers before the next one
// starts: held, press(b) becomes held, held, press(b), press(b).
std::vector<std::string> Twice(std::initializer_list<const char*> names)
{
  std::vector<std::string> out;
  for (const char* name : names)
  {
    out.push_back(name);
    out.push_back(name);
  }
  return out;
}

// The first list is taken by value, so it can be extended and returned without touching the
// caller's.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
} // namespace

TEST_F(ButtonFrames, StatesAndNotificationsFollowTheMouse)
{
  const auto none = [](TestButton&, CGui&) {};
  // A press over the button gives held, press(b) and held again; the release gives click,
  // click(b), release and release(b). The closing "clicked" comes once because it is the button's
  // own method, not an observer's. A release only counts as a click after a press on the button.
  // In the case without double clicks, the right double press counts as the press that the next
  // right release completes, while the left one is left unhandled.
  const std::vector<SButtonCase> cases = {
      {"press and release over it",
       none,
       {{true, true, false, {MouseButtonEvent(DOWN, LEFT)}}, {true, false, false, {MouseButtonEvent(UP, LEFT)}}},
       Join(Twice({"held", "press(b)", "held", "click", "click(b)", "release", "release(b)"}), {"clicked"}),
       BUTTON_STATE_OVER,
       {true, true}},
      {"press, move off, release elsewhere",
       none,
       {{true, true, false, {MouseButtonEvent(DOWN, LEFT)}}, {false, true, false, {}}, {false, false, false, {MouseButtonEvent(UP, LEFT)}}},
       Twice({"held", "press(b)", "held"}),
       BUTTON_STATE_UP,
       {true, false}},
      {"release over it after a press elsewhere",
       none,
       {{true, false, false, {MouseButtonEvent(UP, LEFT)}}},
       Twice({"release", "release(b)"}),
       BUTTON_STATE_OVER,
       {true}},
      {"a sticky button stays down",
       [](TestButton& b, CGui&) { b.SetSticky(true); },
       {{true, true, false, {MouseButtonEvent(DOWN, LEFT)}}, {true, false, false, {MouseButtonEvent(UP, LEFT)}}, {false, false, false, {}}},
       Join(Join(Twice({"held", "press(b)", "held", "click", "click(b)", "release", "release(b)"}), {"clicked"}),
            Twice({"held"})),
       BUTTON_STATE_DOWN,
       {true, true}},
      {"a double press",
       none,
       {{true, false, false, {MouseButtonEvent(DOUBLE, LEFT)}}},
       Join(Twice({"double", "double(b)"}), {"clicked"}),
       BUTTON_STATE_OVER,
       {true}},
      {"without double clicks a right double press is a right press",
       [](TestButton& b, CGui&) { b.SetDoubleClickEnabled(false); },
       {{true, false, true, {MouseButtonEvent(DOUBLE, RIGHT)}}, {true, false, false, {MouseButtonEvent(UP, RIGHT), MouseButtonEvent(DOUBLE, LEFT)}}},
       Twice({"right(b)"}),
       BUTTON_STATE_OVER,
       {true, true, false}},
      {"a right release without a right press",
       none,
       {{true, false, false, {MouseButtonEvent(UP, RIGHT)}}},
       {},
       BUTTON_STATE_OVER,
       {false}},
      {"not clickable",
       [](TestButton& b, CGui&) { b.SetChildValue(false); },
       {{true, true, false, {MouseButtonEvent(DOWN, LEFT)}}},
       {},
       BUTTON_STATE_OVER,
       {false}},
      {"disabled with the mouse mask swallows all but the wheel",
       [](TestButton& b, CGui&) { b.Disable(); },
       {{true, true, false, {MouseButtonEvent(DOWN, LEFT), MouseButtonEvent(DOWN, CInputEvent::BUTTON_WHEEL), Key('A')}}},
       {},
       BUTTON_STATE_DISABLED,
       {true, false, false}},
      {"disabled with mask 0 swallows nothing",
       [](TestButton& b, CGui&) {
         // With mask 0 the same press comes back unhandled, though the button stays in the
         // disabled state; the case above keeps the mask it has and swallows the press.
         b.Disable();
         b.SetDisabledInputMask(0);
       },
       {{true, true, false, {MouseButtonEvent(DOWN, LEFT)}}},
       {},
       BUTTON_STATE_DISABLED,
       {false}},
      {"the shortcut sends the click pair alone",
       [](TestButton& b, CGui&) { b.SetShortcutKey(CKeyEvent('S', 256)); },
       {{false, false, false, {Key('X'), Key('S')}}},
       Twice({"click", "click(b)"}),
       BUTTON_STATE_UP,
       {false, true}},
      {"no shortcut while the manager turns them off",
       [](TestButton& b, CGui& gui) {
         // The key is set as in the case above, so the manager's switch is the only reason why S
         // is not handled.
         b.SetShortcutKey(CKeyEvent('S', 256));
         gui.SetShortcutsEnabled(false);
       },
       {{false, false, false, {Key('S')}}},
       {},
       BUTTON_STATE_UP,
       {false}},
      {"exclusive mode: a button that is not exclusive ignores events",
       [](TestButton&, CGui& gui) { gui.MakeExclusive("nothing of that name"); },
       {{true, true, false, {MouseButtonEvent(DOWN, LEFT)}}},
       {},
       BUTTON_STATE_OVER,
       {false}},
      {"outside exclusive mode an exclusive button swallows every event",
       [](TestButton& b, CGui&) { b.SetExclusive(true); },
       {{false, false, false, {MouseButtonEvent(DOWN, LEFT), Key('Q')}}},
       {},
       BUTTON_STATE_UP,
       {true, true}},
  };
  for (const SButtonCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Every case gets a new button, so that sticky, disabled or exclusive settings from the case
    // before cannot carry over.
    m_Button->Hide();
    m_Button->Destroy();
    m_Button = new TestButton(&m_Gui, &m_Notes);
    m_Gui.AddObject(m_Button);
    m_Button->Show();
    m_Button->AddObserver(&m_First);
    m_Button->AddObserver(&m_Second);
    c.setup(*m_Button, m_Gui);
    // Clearing after the setup leaves only what the frames themselves cause.
    m_Notes.clear();
    m_Handled.clear();
    for (const SFrame& frame : c.frames)
      Run(frame);
    EXPECT_EQ(m_Notes, c.notes);
    EXPECT_EQ(m_Button->GetState(), c.state);
    EXPECT_EQ(m_Handled, c.handled);
    // Exclusive mode and the shortcut switch belong to the manager, which all cases share, so
    // replacing the button does not reset them.
    m_Gui.ClearExclusiveMode();
    m_Gui.SetShortcutsEnabled(true);
  }
}

TEST_F(ButtonFrames, HeldEveryFrameWhileDownOverIt)
{
  Run({true, true, false, {MouseButtonEvent(DOWN, LEFT)}});
  Run({true, true, false, {}});
  Run({false, true, false, {}});
  // The first frame gives held, press(b), held; the second, still over the button, adds one held;
  // the third, with the mouse off it, adds nothing.
  EXPECT_EQ(m_Notes, Twice({"held", "press(b)", "held", "held"}));
  // Moving off does not lift the button while the left mouse button is still held.
  EXPECT_EQ(m_Button->GetState(), BUTTON_STATE_DOWN);
}

TEST_F(ButtonFrames, AnObserverRemovedDuringAClickMissesTheSecondPass)
{
  struct Leaver : ButtonRecorder
  {
    using ButtonRecorder::ButtonRecorder;
    void OnClick() override
    {
      // The note is written before the observer leaves, so the first pass still shows its click.
      ButtonRecorder::OnClick();
      button->RemoveObserver(this);
    }
    CButton* button = nullptr;
  };
  Leaver leaver(&m_Notes);
  leaver.button = m_Button;
  // Removing the second recorder and adding it again puts the leaver in the middle. An observer
  // then follows the one that leaves, and would lose its click if the removal disturbed the pass.
  m_Button->RemoveObserver(&m_Second);
  m_Button->AddObserver(&leaver);
  m_Button->AddObserver(&m_Second);
  Run({true, true, false, {MouseButtonEvent(DOWN, LEFT)}});
  m_Notes.clear();
  Run({true, false, false, {MouseButtonEvent(UP, LEFT)}});
  // Three clicks come from the first pass, with the leaver among them, and every later
  // notification reaches only the two that remain.
  EXPECT_EQ(m_Notes, (std::vector<std::string>{"click", "click", "click", "click(b)", "click(b)", "release",
                                               "release", "release(b)", "release(b)", "clicked"}));
}

TEST_F(ButtonFrames, DestructionTellsNoObserverAndStateOperations)
{
  // DisableState changes only the button's state, while Disable also sets the object's flag, which
  // EnableState cannot lift. Enable lifts it and brings the button back to up.
  m_Button->DisableState();
  EXPECT_TRUE(m_Button->IsDisabledState());
  m_Button->Disable();
  m_Button->EnableState();
  EXPECT_TRUE(m_Button->IsDisabledState()) << "the object's disabled flag keeps it disabled";
  m_Button->Enable();
  EXPECT_EQ(m_Button->GetState(), BUTTON_STATE_UP);
  EXPECT_TRUE(m_Button->HasObservers());
  m_Button->SetId(7);
  // The alias follows the id here, where none has been set separately.
  EXPECT_EQ(m_Button->GetIdAlias(), 7);
  m_Button->SuppressAndHide();
  EXPECT_FALSE(m_Button->IsVisible());
  // Unsuppress takes back only the owner's hiding; the button stays invisible until it is shown
  // again.
  m_Button->Unsuppress();
  EXPECT_FALSE(m_Button->IsHiddenByOwner());
  EXPECT_FALSE(m_Button->IsVisible());
  // Cleared here so that a note could only come from the destruction or the update after it, while
  // both observers are still attached.
  m_Notes.clear();
  m_Button->Destroy();
  Idle();
  EXPECT_TRUE(m_Notes.empty());
}

// The check box: its states and observer rounds over frames of the manager's object pass, its look and hover
// tooltip on a scripted clock, the silent setters and radio-group rules, and boxes built from their element type.
#include "gui/checkbox.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/textbox.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "support/buttonrecorder.h"
#include "support/guiobjectframe.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scopedtexts.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"
#include "system/clock.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int32_t DOWN = CInputEvent::ACTION_BUTTON_DOWN;
constexpr int32_t UP = CInputEvent::ACTION_BUTTON_UP;
constexpr int32_t LEFT = CInputEvent::BUTTON_LEFT;
constexpr int32_t RIGHT = CInputEvent::BUTTON_RIGHT;

// What one frame brings to the box: whether the mouse is over it, and the input events offered
// during that frame.
struct SFrame
{
  bool over;
  std::vector<CInputEvent> events;
};

// Gives each test a running sample interface, a clock it can set, and two recorders that write
// into one list of notes, so that the order between the observers can be checked as well as the
// notes themselves.
class CheckBoxTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The scripted system goes in before the interface starts, so that time is read from m_System
    // from the beginning.
    SetSystem(&m_System);
    m_Sample.Start();
    m_Graphics = m_Sample.graphics.get();
    m_Gui = m_Sample.gui.get();
    m_Gui->ReadFile(*MakeReader(R"(guitypes = {
      textBoxType = { name = "tip_box" maxWidth = 200 maxHeight = 40 }
      textBoxType = { name = "defaultTextBox" maxWidth = 100 }
    })",
                                false, "interface/tips.gui"));
    m_Gui->ResolveAllTypes();
  }
  // The interface stops first, while the scripted system is still in place, and the system is
  // taken out afterwards.
  void TearDown() override
  {
    m_Sample.Stop();
    SetSystem(nullptr);
  }

  // Makes a box that the manager knows and both recorders follow, "a" before "b". A position holds
  // y in the high 16 bits and x in the low ones, so this box stands at x 10, y 20. An empty
  // tooltip type makes a box without a tooltip.
  CCheckBox* Make(const char* tooltipType = "tip_box")
  {
    CCheckBox::SArgs args;
    args.spriteType = "GFX_sample_strip";
    args.position = (20u << 16) | 10u;
    args.tooltipType = tooltipType;
    args.tooltipText = "first";
    args.delayedTooltipText = "later";
    auto* box = new CCheckBox(nullptr, m_Graphics, m_Gui, args);
    m_Gui->AddObject(box);
    box->AddObserver(&m_First);
    box->AddObserver(&m_Second);
    return box;
  }
  // The layout text read, and its window "options" made.
  CFixedWindow* OpenOptions(const char* layout)
  {
    // The types must be resolved after each reading and before the window is made from them.
    m_Gui->ReadFile(*MakeReader(layout, false, "interface/options.gui"));
    m_Gui->ResolveAllTypes();
    return m_Gui->CreateWindow("options");
  }
  // The events as the manager offers them, then its object pass.
  void Run(CCheckBox* box, const SFrame& frame)
  {
    // The answers to the events are added to m_Handled, which is not emptied here. A test that
    // checks them clears the list first.
    PlayObjectFrame(*m_Gui, *box, m_Mouse, frame.over, frame.events, &m_Handled);
  }

  // Declared first and therefore destroyed last, so the system outlives the members that may still
  // ask it for the time.
  ScriptedSystem m_System;
  RecordingBackEnd m_BackEnd;
  RecordingLog m_Log{LOG_KESTREL_ERROR};
  SampleGui m_Sample;
  CGraphics* m_Graphics = nullptr;
  CGui* m_Gui = nullptr;
  CNullMouse m_Mouse;
  // Must stand before the two recorders, which are given its address when they are constructed.
  std::vector<std::string> m_Notes;
  CheckBoxRecorder m_First{&m_Notes, "a"};
  CheckBoxRecorder m_Second{&m_Notes, "b"};
  std::vector<bool> m_Handled;
};
} // namespace

// A round means that both observers hear one notice before either hears the next. The expected
// notes therefore alternate between "a" and "b" instead of listing one observer after the other.
TEST_F(CheckBoxTest, ClicksGoThroughTheStatesInObserverRounds)
{
  struct SCase
  {
    const char* name;
    // Set up before the frames.
    bool checked;
    // A box in a group cannot be unchecked by clicking it: the press is taken, but neither the
    // state nor the observers notice it.
    bool inGroup;
    bool clickable;
    bool inactive;
    std::vector<SFrame> frames;
    std::vector<std::string> notes;
    // The state and the look are checked apart because they can differ: an inactive box stays
    // CHECKBOX_UNCHECKED while its sprite shows 4.
    int32_t state;
    // The sprite's frame: 1 for unchecked, 2 for checked, 3 with the mouse over an unchecked box,
    // 4 for inactive.
    int16_t look;
    // One answer per event, true when the box took it. A box that is not clickable lets the press
    // go on to what lies below, whereas an inactive one takes it and does nothing.
    std::vector<bool> handled;
  };
  // Checking by a click sends one notice more than Check does, "click-checked", ahead of "checked"
  // and "changed". Unchecking has no such extra notice, and leaves the box hovered rather than
  // unchecked because the mouse is still over it.
  const std::vector<SCase> cases = {
      {"a left press on an unchecked box",
       false, false, true, false,
       {{true, {MouseButtonEvent(DOWN, LEFT)}}},
       {"a:click-checked", "b:click-checked", "a:checked", "b:checked", "a:changed", "b:changed"},
       CHECKBOX_CHECKED, 2, {true}},
      {"a left press on a checked box",
       true, false, true, false,
       {{true, {MouseButtonEvent(DOWN, LEFT)}}},
       {"a:unchecked", "b:unchecked", "a:changed", "b:changed"},
       CHECKBOX_HOVERED, 3, {true}},
      {"a checked box in a group keeps its state",
       true, true, true, false,
       {{true, {MouseButtonEvent(DOWN, LEFT)}}},
       {},
       CHECKBOX_CHECKED, 2, {true}},
      {"the release is not taken",
       false, false, true, false,
       {{true, {MouseButtonEvent(UP, LEFT)}}},
       {},
       CHECKBOX_HOVERED, 3, {false}},
      {"a right press, whatever the state",
       true, false, true, false,
       {{true, {MouseButtonEvent(DOWN, RIGHT)}}},
       {"a:right", "b:right"},
       CHECKBOX_CHECKED, 2, {true}},
      {"not clickable: the press goes on below",
       false, false, false, false,
       {{true, {MouseButtonEvent(DOWN, LEFT)}}},
       {},
       CHECKBOX_HOVERED, 3, {false}},
      {"inactive: the press is swallowed",
       false, false, true, true,
       {{true, {MouseButtonEvent(DOWN, LEFT)}}},
       {},
       CHECKBOX_UNCHECKED, 4, {true}},
      {"a press off the box",
       false, false, true, false,
       {{false, {MouseButtonEvent(DOWN, LEFT)}}},
       {},
       CHECKBOX_UNCHECKED, 1, {false}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CCheckBox* box = Make();
    // The starting state is set without notices and before the box joins the group, so the group's
    // rules do not affect the preparation.
    if (c.checked)
      box->SetSilently();
    box->SetInGroup(c.inGroup);
    // The case's clickable flag reaches the box through SetChildValue: with false, the box leaves
    // presses alone.
    box->SetChildValue(c.clickable);
    if (c.inactive)
      box->Deactivate();
    // Drops what the preparation may have noted, so that just the frames are judged.
    m_Notes.clear();
    m_Handled.clear();
    for (const SFrame& frame : c.frames)
      Run(box, frame);
    EXPECT_EQ(m_Notes, c.notes);
    EXPECT_EQ(box->GetState(), c.state);
    EXPECT_EQ(box->GetSprite()->GetState(), c.look);
    EXPECT_EQ(m_Handled, c.handled);
    EXPECT_FALSE(box->TakeGroupChange()) << "a click never marks a group change";
    // Each case works on a box of its own, and the used one is removed before the next is made at
    // the same place.
    box->Destroy();
  }
}

TEST_F(CheckBoxTest, SettersAndActivation)
{
  CCheckBox* box = Make();
  box->Check();
  // Check and Uncheck send the notices of the state and of the change, but not the one for a
  // click, so observers can tell a user's click from a call.
  EXPECT_EQ(m_Notes, (std::vector<std::string>{"a:checked", "b:checked", "a:changed", "b:changed"}));
  EXPECT_FALSE(box->TakeGroupChange());
  m_Notes.clear();
  box->Uncheck();
  EXPECT_EQ(m_Notes, (std::vector<std::string>{"a:unchecked", "b:unchecked", "a:changed", "b:changed"}));
  m_Notes.clear();
  box->SetSilently();
  EXPECT_TRUE(box->IsChecked());
  box->ClearSilently();
  EXPECT_FALSE(box->IsChecked());
  EXPECT_TRUE(m_Notes.empty());

  // In a group: Check marks the change once; an active box is not cleared silently, an inactive one is.
  box->SetInGroup(true);
  box->Check();
  // Taking the mark also clears it, so the second call answers false. Whoever looks after the
  // group must act on the first answer.
  EXPECT_TRUE(box->TakeGroupChange());
  EXPECT_FALSE(box->TakeGroupChange());
  // In a group an active box ignores the silent clearing, and a caller that wants to clear it has
  // to deactivate it first, as the next steps do.
  box->ClearSilently();
  EXPECT_TRUE(box->IsChecked());
  box->Deactivate();
  box->ClearSilently();
  EXPECT_FALSE(box->IsChecked());
  EXPECT_EQ(box->GetLastSetState(), CHECKBOX_UNCHECKED);

  // Reactivate does not undo Disable; Enable does.
  box->Disable();
  box->Reactivate();
  // Disable and Deactivate are kept apart: the box is inactive while either holds, and each is
  // lifted only by its own counterpart.
  EXPECT_TRUE(box->IsInactive());
  EXPECT_EQ(box->GetSprite()->GetState(), 4);
  box->Enable();
  EXPECT_FALSE(box->IsInactive());
  EXPECT_EQ(box->GetSprite()->GetState(), 1);
  box->Deactivate();
  box->Reactivate();
  EXPECT_FALSE(box->IsInactive());
}

// The frames lie just before and just after the limits of 0.5 and 2 seconds, at 0.4 and 0.6, then
// 1.9 and 2.1. The frame at 0.0 is the first under the mouse and starts the timer.
TEST_F(CheckBoxTest, TooltipAfterHalfASecondAndDelayedTextAfterTwo)
{
  struct SCase
  {
    const char* name;
    const char* tooltipType;
    bool checked;
    // Seconds after the first hovered frame, and what the tooltip box then shows ("" hidden).
    std::vector<std::pair<double, std::string>> frames;
  };
  const std::vector<SCase> cases = {
      {"unchecked", "tip_box", false, {{0.0, ""}, {0.4, ""}, {0.6, "first"}, {1.9, "first"}, {2.1, "later"}}},
      {"checked: never", "tip_box", true, {{0.0, ""}, {0.6, ""}, {2.1, ""}}},
      {"no tooltip type", "", false, {{0.0, ""}, {2.1, ""}}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CCheckBox* box = Make(c.tooltipType);
    if (c.checked)
      box->SetSilently();
    EXPECT_EQ(box->GetTooltipBox() != nullptr, *c.tooltipType != '\0');
    // Times count from here, since the clock runs on from case to case and is not set back to 0.
    const double start = m_System.now;
    for (const auto& [seconds, shown] : c.frames)
    {
      m_System.now = start + seconds;
      Run(box, {true, {}});
      EXPECT_EQ(box->GetSprite()->GetState(), c.checked ? 2 : 3) << seconds;
      CTextBox* tip = box->GetTooltipBox();
      // The case without a tooltip type has no tooltip box, so the checks of its text and place do
      // not apply.
      if (tip == nullptr)
        continue;
      EXPECT_EQ(tip->IsVisible(), !shown.empty()) << seconds;
      if (!shown.empty())
      {
        EXPECT_EQ(tip->GetText(), CString(shown.c_str())) << seconds;
        // Unpacked, this is x 40, y 30, while the check box itself stands at x 10, y 20.
        EXPECT_EQ(tip->GetPosition(), (30u << 16) | 40u);
      }
    }
    // Off the box the tooltip goes and the timer starts again.
    Run(box, {false, {}});
    if (box->GetTooltipBox() != nullptr)
    {
      EXPECT_FALSE(box->GetTooltipBox()->IsVisible());
    }
    box->Destroy();
    // Moves the clock well past the last frame, so that the next box's hovering starts at a time
    // of its own.
    m_System.now += 10.0;
  }
}

TEST_F(CheckBoxTest, OrientationPlacesTheSpriteInTheReferenceArea)
{
  struct SCase
  {
    int32_t orientation;
    int32_t x;
    int32_t y;
  };
  // The area is 100 by 50 and the given position is (10, 20). An orientation adds nothing, half or
  // the whole of each side: 4 gives 10 + 50 = 60 and 20 + 25 = 45, and 3 gives 110 and 70. The
  // unknown number 9 is placed like 0.
  const SCase cases[] = {{0, 10, 20}, {1, 110, 20}, {2, 10, 70}, {3, 110, 70},
                         {4, 60, 45}, {5, 60, 20},  {6, 60, 70}, {9, 10, 20}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.orientation);
    CCheckBox::SArgs args;
    args.spriteType = "GFX_sample_strip";
    args.position = (20u << 16) | 10u;
    args.orientation = c.orientation;
    args.referenceWidth = 100;
    args.referenceHeight = 50;
    // This box lives on the stack and is not added to the manager, so it must not be destroyed
    // through it. It ends with the turn of the loop.
    CCheckBox box(nullptr, m_Graphics, m_Gui, args);
    EXPECT_EQ(box.GetSprite()->GetPixelX(), c.x);
    EXPECT_EQ(box.GetSprite()->GetPixelY(), c.y);
    EXPECT_EQ(box.GetPosition(), args.position) << "the position keeps the given value";
  }
}

TEST_F(CheckBoxTest, WindowsBuildTheirCheckBoxesFromTheType)
{
  CFixedWindow* window = OpenOptions(R"(guitypes = {
    windowType = {
      name = "options"
      position = { x = 0 y = 0 }
      size = { x = 200 y = 100 }
      checkboxType = {
        name = "sound"
        quadTextureSprite = "GFX_sample_strip"
        position = { x = 8 y = 12 }
        tooltip = "tip_box"
        tooltipText = "Sound on"
      }
      checkboxType = { name = "music" quadTextureSprite = "GFX_sample_strip" tooltip = "NOTOOLTIP" }
    }
    guiButtonType = { name = "top_box" quadTextureSprite = "GFX_sample_strip" position = { x = 5 y = 6 } }
  })");
  ASSERT_NE(window, nullptr);
  // GetCheckBox answers with a more general type. The cast gives null both for a missing box and
  // for one of another class, and the assertion stops the test before the pointer is used.
  auto* sound = dynamic_cast<CCheckBox*>(window->GetCheckBox("sound"));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->GetPosition(), (12u << 16) | 8u);
  ASSERT_NE(sound->GetTooltipBox(), nullptr);
  EXPECT_EQ(sound->GetTooltipBox()->GetText(), CString("Sound on"));
  auto* music = dynamic_cast<CCheckBox*>(window->GetCheckBox("music"));
  ASSERT_NE(music, nullptr);
  // NOTOOLTIP as the tooltip's type means none, so no box is made, as with an empty type name.
  EXPECT_EQ(music->GetTooltipBox(), nullptr);

  // The manager can also build a check box from a guiButtonType that stands outside any window.
  CCheckBox* top = m_Gui->CreateCheckBox("top_box");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetSprite()->GetPixelX(), 5);
  EXPECT_EQ(m_Gui->CreateCheckBox("no_such_type"), nullptr);
  const std::vector<std::string> lines = m_Log.TrimmedTexts(LOG_KESTREL_ERROR);
  // Looks for this one line among the errors instead of comparing the whole log, so other lines do
  // not matter here.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "No button type 'no_such_type'"), lines.end());
}

TEST_F(CheckBoxTest, TheTypesTextIsLocalisedWhenReadAndItsTooltipTextsWhenABoxIsBuilt)
{
  // The texts must be in place before the layout is read, because the label is looked up during
  // the reading. They stay until the end of the test, which covers the tooltip's lookup when the
  // window builds its boxes.
  const ScopedTexts texts("SOUND_LABEL;Sound;\nSOUND_TIP;Sound on;\nSOUND_MORE;Plays the effects;\n");
  CFixedWindow* window = OpenOptions(R"(guitypes = {
    windowType = {
      name = "options"
      size = { x = 200 y = 100 }
      checkboxType = {
        name = "sound"
        quadTextureSprite = "GFX_sample_strip"
        font = "ui_font"
        text = "SOUND_LABEL"
        tooltip = "tip_box"
        tooltipText = "SOUND_TIP"
        delayedTooltipText = "SOUND_MORE"
      }
      checkboxType = { name = "music" quadTextureSprite = "GFX_sample_strip" buttonText = "NO_SUCH_KEY" }
    }
  })");
  ASSERT_NE(window, nullptr);
  auto* sound = dynamic_cast<CCheckBox*>(window->GetCheckBox("sound"));
  auto* music = dynamic_cast<CCheckBox*>(window->GetCheckBox("music"));
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(sound->GetText(), CString("Sound"));
  // The label comes from buttonText here and from text in the box above; both words set the same
  // text.
  EXPECT_EQ(music->GetText(), CString("NO_SUCH_KEY")) << "a key the texts lack shows itself";
  ASSERT_NE(sound->GetTooltipBox(), nullptr);
  EXPECT_EQ(sound->GetTooltipBox()->GetText(), CString("Sound on"));
  // The delayed text shows after two seconds under the mouse.
  m_System.now = 0.0;
  Run(sound, {true, {}});
  m_System.now = 2.5;
  // The frame before started the hover time at 0. This one jumps straight to 2.5 seconds, so the
  // delayed text appears without a frame in which the first text was shown.
  Run(sound, {true, {}});
  EXPECT_EQ(sound->GetTooltipBox()->GetText(), CString("Plays the effects"));
}

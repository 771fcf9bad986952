// The scroll bar control: values in thousandths snapped to the steps, the limits, the notifications, the arrows
// with the fast modifier and the hold repetition on a scripted clock, dragging, the track, the sizes and a bar
// whose type lacks a part.
#include "gui/scrollbar.h"

#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/scrollbartype.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"
#include "system/keyboard.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Both callbacks write into one list shared by the listeners, each note led by the listener's
// name, so a test sees the order between observers as well as within one. The list belongs to the
// test.
class Listener : public CScrollbarObserver
{
public:
  Listener(std::vector<std::string>* notes, const char* name) : m_Notes(notes), m_Name(name) {}
  void OnScroll() override { m_Notes->push_back(m_Name + ":scroll"); }
  // The value arrives in thousandths and is noted as it comes, so 3.0 on the bar reads "a:3000".
  void OnValueChanged(CScrollbarObservable*, int32_t value) override
  {
    m_Notes->push_back(m_Name + ":" + std::to_string(value));
  }

private:
  std::vector<std::string>* m_Notes;
  std::string m_Name;
};

// Shift is whatever the test last put in `down`. The keyboard is handed to the GUI in Frame(), so
// a test runs a frame after each change before it clicks.
class ShiftKeys : public CNullKeyboard
{
public:
  bool IsShiftDown() override { return down; }
  bool down = false;
};

class PointedMouse : public CNullMouse
{
public:
  CPoint<int32_t> GetPosition() override { return at; }
  CPoint<int32_t> at;
};

// A button's click, press-hold and release as the button tells its observers.
void Click(CButton* button)
{
  // The event goes straight to the button's observers without any hit test, so a test may "click"
  // the slider while the mouse stands far outside the bar.
  button->Notify([](CButtonObserver* observer) { observer->OnClick(); });
}
void Held(CButton* button)
{
  button->Notify([](CButtonObserver* observer) { observer->OnHeld(); });
}
void Release(CButton* button)
{
  button->Notify([](CButtonObserver* observer) { observer->OnRelease(); });
}

class ScrollbarTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The scripted system goes in before the sample GUI starts and comes out only after the sample
    // has stopped, so it is in place for the GUI's whole life.
    SetSystem(&m_System);
    m_Sample.Start();
    m_Gui = m_Sample.gui.get();
    // Read in binary mode, so the script reader gets the bytes of the file unchanged. If the file
    // can't be opened the text is empty, and Make() then reports each type by name.
    std::ifstream file(std::string(KESTREL_FIXTURES_DIR) + "/gui/scroll.gui", std::ios::binary);
    m_Gui->ReadFile(*MakeReader(std::string(std::istreambuf_iterator<char>(file), {}), false, "interface/scroll.gui"));
    m_Gui->ResolveAllTypes();
  }
  void TearDown() override
  {
    m_Sample.Stop();
    SetSystem(nullptr);
  }
  // Builds a bar from a named type, puts it at the type's own position and hands it to the GUI, so
  // tests don't delete it. A name that is no scroll bar type records a failure and gives null,
  // which is why tests assert the result before they use it.
  CScrollbar* Make(const char* name)
  {
    auto* type = dynamic_cast<CScrollbarType*>(m_Gui->GetType(name));
    EXPECT_NE(type, nullptr) << name;
    if (type == nullptr)
      return nullptr;
    auto* bar = new CScrollbar(type, m_Sample.graphics.get(), m_Gui,
                               PackPosition(type->GetKeys().position.x, type->GetKeys().position.y));
    m_Gui->AddObject(bar);
    bar->Update(&m_Mouse);
    return bar;
  }
  // One GUI frame without input events. It passes on the mouse and the shift state, and it is also
  // the moment when destroyed objects go.
  void Frame()
  {
    CList<CInputEvent> none;
    m_Gui->Update(&m_Mouse, &m_Keys, none);
  }
  // Swapping empties the list, so each check sees only the notes made since the last one.
  std::vector<std::string> Take()
  {
    std::vector<std::string> taken;
    taken.swap(m_Notes);
    return taken;
  }
  // Slider positions count from the bar's own corner: at the far left of a bar standing at x = 100
  // the slider's x is the width of the left arrow, not 100 more.
  static int32_t SliderY(const CScrollbar* bar) { return PackedY(bar->GetSlider()->GetPosition()); }
  static int32_t SliderX(const CScrollbar* bar) { return PackedX(bar->GetSlider()->GetPosition()); }

  RecordingBackEnd m_BackEnd;
  ScriptedSystem m_System;
  SampleGui m_Sample;
  CGui* m_Gui = nullptr;
  RecordingLog m_Log{LOG_KESTREL_ERROR};
  ShiftKeys m_Keys;
  PointedMouse m_Mouse;
  std::vector<std::string> m_Notes;
};
} // namespace

TEST_F(ScrollbarTest, ValuesSnapToTheStepsInsideTheLimitsInUse)
{
  CScrollbar* steps = Make("scroll_vertical");
  CScrollbar* fine = Make("scroll_horizontal");
  CScrollbar* limited = Make("scroll_base");
  ASSERT_NE(limited, nullptr);
  // The count includes both ends: 0 to 10000 by 1000 gives 10 steps and 11 positions, and 0 to
  // 1000 by 1 gives 1001.
  EXPECT_EQ(steps->GetRange().count, 11);
  EXPECT_EQ(fine->GetRange().count, 1001);
  EXPECT_EQ(limited->GetValueThousandths(), 4000) << "the start value";
  // 3.5 lies halfway between two steps and goes to the lower, 3000. 0.4567 is 456.7 thousandths
  // and rounds to 457. With the limits 2000 to 8000 in use, 9.0 ends at 8000; without them it
  // stays 9000, since the range itself reaches 10000.
  const struct
  {
    CScrollbar* bar;
    bool useLimits;
    float set;
    int32_t expected;
  } cases[] = {
      {steps, false, 3.4f, 3000},   {steps, false, 3.5f, 3000},     {steps, false, 12.0f, 10000},
      {steps, false, -1.0f, 0},     {fine, false, 0.4567f, 457},    {fine, false, 1.5f, 1000},
      {limited, true, 9.0f, 8000},  {limited, true, 1.0f, 2000},    {limited, true, 5.0f, 5000},
      {limited, false, 9.0f, 9000}, {limited, false, 1.0f, 1000},
  };
  for (const auto& c : cases)
  {
    // Set before the value, because SetValue clamps by the limits in force at that moment, and
    // `limited` runs through the table both ways.
    c.bar->SetUseRangeLimit(c.useLimits);
    c.bar->SetValue(c.set, false, false);
    EXPECT_EQ(c.bar->GetValueThousandths(), c.expected) << c.set;
  }
  // The sets in the table pass false as second argument, so none of them counts as the user's.
  EXPECT_FALSE(steps->WasChangedByUser());
  steps->SetValue(2.0f, true, false);
  EXPECT_TRUE(steps->WasChangedByUser());
  // The query resets the mark, so a caller gets one answer per change and has to keep it if it
  // needs it twice.
  EXPECT_FALSE(steps->WasChangedByUser()) << "reading clears it";
  steps->ResetToDefault();
  EXPECT_EQ(steps->GetValueThousandths(), 0);
}

TEST_F(ScrollbarTest, EveryNotifyingSetTellsEachObserverTheValueThenTheScroll)
{
  CScrollbar* bar = Make("scroll_vertical");
  ASSERT_NE(bar, nullptr);
  Listener a(&m_Notes, "a");
  Listener b(&m_Notes, "b");
  bar->AddObserver(&a);
  bar->AddObserver(&b);
  bar->SetValue(3.0f, true, true);
  // 3.2 snaps back to 3000, the value the bar already has. The observers are told again all the
  // same, so they can't take a call as proof of a change.
  bar->SetValue(3.2f, true, true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:3000", "b:3000", "a:scroll", "b:scroll", "a:3000", "b:3000",
                                               "a:scroll", "b:scroll"}))
      << "also when the value stays";
  // With false as third argument the set is silent. The check after NotifyScroll() finds only the
  // two scroll notes, which shows that neither this call nor SetRange() told anyone.
  bar->SetValue(4.0f, false, false);
  // Three positions, 0, 1000 and 2000, so the 4000 just set falls to the top one.
  bar->SetRange(0, 2000, 1000, 3);
  EXPECT_EQ(bar->GetValueThousandths(), 2000) << "clamped into the new range";
  bar->NotifyScroll();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:scroll", "b:scroll"}));
  // The listeners are locals and the bar lives on in the GUI, so they have to leave before the
  // test returns or the bar would keep pointers to dead objects.
  bar->RemoveObserver(&a);
  bar->RemoveObserver(&b);
}

TEST_F(ScrollbarTest, ArrowsStepTheValueAndTheFastModifierTenfold)
{
  CScrollbar* fine = Make("scroll_horizontal");
  CScrollbar* vertical = Make("scroll_vertical");
  ASSERT_NE(vertical, nullptr);
  // Gives the GUI the keyboard with shift up before the first click.
  Frame();
  fine->SetValue(0.5f, false, false);
  Click(fine->GetIncreaseButton());
  EXPECT_EQ(fine->GetValueThousandths(), 510) << "a continuous range steps by 0.010";
  m_Keys.down = true;
  Frame();
  // Tenfold means 0.100 here: 510 − 100 = 410.
  Click(fine->GetDecreaseButton());
  EXPECT_EQ(fine->GetValueThousandths(), 410);
  m_Keys.down = false;
  Frame();

  // The top arrow of a vertical bar lowers the value and the slider goes up with it.
  vertical->SetValue(5.0f, false, false);
  const int32_t middle = SliderY(vertical);
  // On a vertical bar the "increase" button is the top arrow and takes a step off: 5000 becomes
  // 4000. The "decrease" button below adds one.
  Click(vertical->GetIncreaseButton());
  EXPECT_EQ(vertical->GetValueThousandths(), 4000);
  EXPECT_LT(SliderY(vertical), middle);
  Click(vertical->GetDecreaseButton());
  Click(vertical->GetDecreaseButton());
  EXPECT_EQ(vertical->GetValueThousandths(), 6000);
  EXPECT_GT(SliderY(vertical), middle);

  // A disabled slider blocks the arrows.
  vertical->Lock();
  Click(vertical->GetDecreaseButton());
  EXPECT_EQ(vertical->GetValueThousandths(), 6000);
  vertical->Unlock();
  Click(vertical->GetDecreaseButton());
  // One step up from 6000, so the click made while the bar was locked was dropped and not kept for
  // later.
  EXPECT_EQ(vertical->GetValueThousandths(), 7000);
}

TEST_F(ScrollbarTest, AHeldArrowRepeatsAfterAPauseFasterTheLongerItIsHeld)
{
  CScrollbar* bar = Make("scroll_vertical");
  ASSERT_NE(bar, nullptr);
  // The bottom arrow of a vertical bar, so holding it raises the value.
  CTextButton* down = bar->GetDecreaseButton();
  // The values add up from row to row: 1000, then two steps more make 3000, then three more make
  // 6000. The time counts from the first hold at 1.00, not from the last step.
  const struct
  {
    double now;
    int32_t value;
  } frames[] = {
      {1.00, 0},    // the press starts the timer
      {1.10, 0},    {1.14, 0}, // not beyond 0.15 s yet
      {1.20, 1000}, // one step
      {1.40, 3000}, // 0.40 s held: two steps in one frame
      {1.50, 6000}, // 0.50 s: three
  };
  for (const auto& f : frames)
  {
    // The clock moves before the hold is reported, because the time held is measured against it in
    // that call.
    m_System.now = f.now;
    Held(down);
    EXPECT_EQ(bar->GetValueThousandths(), f.value) << f.now;
  }
  Release(down);
  m_System.now = 1.6;
  // Had the timer run on from 1.00, this hold would be 0.60 s old and would step. Instead it only
  // starts a new timer.
  Held(down);
  EXPECT_EQ(bar->GetValueThousandths(), 6000) << "a release stops the timer: the next hold starts over";
  bar->Lock();
  m_System.now = 3.0;
  Held(down);
  EXPECT_EQ(bar->GetValueThousandths(), 6000) << "nor while the slider is disabled";
}

TEST_F(ScrollbarTest, DraggingTheSliderAndClickingTheTrackFollowTheMouse)
{
  CScrollbar* bar = Make("scroll_horizontal");
  ASSERT_NE(bar, nullptr);
  // The slider's pixel starts after the left arrow of the bar at (100, 100). (The sprites measure 0 until a device
  // has loaded their textures.)
  const int32_t free = bar->GetFreeLength();
  const int32_t left = PackedX(bar->GetDecreaseButton()->GetSpriteSize());
  // The expected 250, 500 and 750 are fractions of this length, so it must be long enough for a
  // pixel to stand for a small part of the range. With 200 free pixels, for example, pixel 50
  // gives 250.
  ASSERT_GT(free, 100);
  Listener a(&m_Notes, "a");
  bar->AddObserver(&a);
  // The mouse is in screen coordinates and the slider in the bar's, so the bar's x of 100 is in
  // the mouse positions but not in the expected slider positions.
  const int32_t start = 100 + left;
  // The last two rows leave the bar on either side: 50 is left of it and gives 0, 900 is past its
  // end and gives 1000, with the slider held at the ends.
  const struct
  {
    int32_t mouseX;
    int32_t value;
    int32_t sliderX;
  } drags[] = {
      {start + free / 2, 500, left + free / 2}, {start + free / 4, 250, left + free / 4}, {50, 0, left},
      {900, 1000, left + free},
  };
  for (const auto& d : drags)
  {
    m_Mouse.at = {d.mouseX, 105};
    // Each step of a drag arrives as another OnClick; the release comes once, after the last.
    Click(bar->GetSlider());
    EXPECT_EQ(bar->GetValueThousandths(), d.value) << d.mouseX;
    EXPECT_EQ(SliderX(bar), d.sliderX) << d.mouseX;
  }
  Release(bar->GetSlider());
  // Four positions, each with a value note and a scroll note, make 8.
  EXPECT_EQ(Take().size(), 8u) << "a horizontal bar tells its observers at every step of the drag";

  m_Mouse.at = {start + free * 3 / 4, 105};
  Click(bar->GetTrack());
  EXPECT_EQ(bar->GetValueThousandths(), 750) << "a click on the track moves the slider to the mouse";
  Release(bar->GetTrack());

  // Switched off, a press on the track leaves the value; the slider still drags.
  bar->DisableTrackClick();
  Take();
  // A quarter of the way would give 250, so a track that still listened would show against the 750
  // the bar holds. The slider then takes the same mouse position and does move there.
  m_Mouse.at = {start + free / 4, 105};
  Click(bar->GetTrack());
  Release(bar->GetTrack());
  EXPECT_EQ(bar->GetValueThousandths(), 750) << "the track's press is ignored";
  EXPECT_TRUE(Take().empty()) << "and nobody hears of it";
  Click(bar->GetSlider());
  Release(bar->GetSlider());
  EXPECT_EQ(bar->GetValueThousandths(), 250) << "dragging the slider moves it still";
  bar->RemoveObserver(&a);

  // Without "drag" neither the slider nor the track takes the mouse.
  CScrollbar* stiff = Make("scroll_middle");
  ASSERT_NE(stiff, nullptr);
  // The value is set first to one inside the limits, so a move in either direction would show.
  stiff->SetValue(5.0f, false, false);
  m_Mouse.at = {10 + 16 + 150, 25};
  Click(stiff->GetSlider());
  Click(stiff->GetTrack());
  EXPECT_EQ(stiff->GetValueThousandths(), 5000);
}

TEST_F(ScrollbarTest, SizesPartsIndicatorsAndAPartTheTypeCannotBuild)
{
  CScrollbar* bar = Make("scroll_vertical");
  ASSERT_NE(bar, nullptr);
  // The rows build on each other. A side of −1 keeps its present length, so the third row still
  // has the height 120 and the fourth the width 30. The other negative sides, −5 and −7, give 40
  // whatever the side was before.
  const struct
  {
    int32_t width, height, expectedWidth, expectedHeight;
  } sizes[] = {{-1, 120, 16, 120}, {-5, 120, 40, 120}, {30, -1, 30, 120}, {-1, -7, 30, 40}};
  for (const auto& s : sizes)
  {
    bar->SetSize(PackPosition(s.width, s.height));
    EXPECT_EQ(PackedX(bar->GetSize()), s.expectedWidth) << s.width << "," << s.height;
    EXPECT_EQ(PackedY(bar->GetSize()), s.expectedHeight) << s.width << "," << s.height;
  }
  EXPECT_EQ(PackedY(bar->GetDecreaseButton()->GetPosition()), 40) << "the bottom arrow at the bar's new end";

  // The track fills the bar's length less its arrows (which measure 0 here: no device loads their textures), across
  // the whole bar.
  bar->SetSize(PackPosition(30, 200));
  EXPECT_EQ(bar->GetTrack()->GetSpriteSize(), PackPosition(30, 200));

  // The limit indicators show where the limits differ from the ends, and only while the bar is shown.
  CScrollbar* limited = Make("scroll_base");
  // The limits 2000 and 8000 differ from the ends 0 and 10000, so both indicators have something
  // to show, yet they wait for Show().
  ASSERT_NE(limited->GetLowerIndicator(), nullptr);
  EXPECT_FALSE(limited->GetLowerIndicator()->IsVisible());
  limited->Show();
  EXPECT_TRUE(limited->GetLowerIndicator()->IsVisible());
  EXPECT_TRUE(limited->GetUpperIndicator()->IsVisible());
  // A lower limit equal to the range's minimum limits nothing, so its indicator goes while the
  // upper one stays.
  limited->SetLowerLimit(0);
  EXPECT_FALSE(limited->GetLowerIndicator()->IsVisible());
  limited->SetUseRangeLimit(false);
  EXPECT_FALSE(limited->GetUpperIndicator()->IsVisible());
  // The recommended value has an indicator of its own, which doesn't depend on whether the limits
  // are in use.
  EXPECT_TRUE(limited->GetRecommendedIndicator()->IsVisible());
  limited->Hide();
  EXPECT_FALSE(limited->GetRecommendedIndicator()->IsVisible());

  // The type names an arrow no button type has: the bar goes without it, with one line.
  m_Log.Clear();
  CScrollbar* broken = Make("scroll_broken");
  ASSERT_NE(broken, nullptr);
  // A part may be null, so code that walks the parts has to check each one.
  EXPECT_EQ(broken->GetDecreaseButton(), nullptr);
  EXPECT_NE(broken->GetIncreaseButton(), nullptr);
  EXPECT_EQ(m_Log.TrimmedTexts(LOG_KESTREL_ERROR),
            std::vector<std::string>{"Scroll bar type 'scroll_broken' has no part type 'no_such_button'"});
  broken->Show();
  Click(broken->GetIncreaseButton());
  EXPECT_EQ(broken->GetValueThousandths(), 5000) << "the other arrow works";
  // Left of the bar altogether: the mouse asks for the lowest value, and the limit in use lifts 0
  // to 2000.
  m_Mouse.at = {0, 25};
  Click(broken->GetSlider());
  EXPECT_EQ(broken->GetValueThousandths(), 2000) << "so does the slider, down to the lower limit";
  // Resizing has to cope with the absent arrow too; the other one ends flush with the bar's new
  // right end.
  broken->SetSize(PackPosition(100, 16));
  EXPECT_EQ(PackedX(broken->GetIncreaseButton()->GetPosition()), 100 - PackedX(broken->GetIncreaseButton()->GetSpriteSize()));

  // Destroying the bar takes its parts and indicators with it in the next frame.
  const int32_t before = CGuiObject::GetLiveCount();
  limited->Destroy();
  Frame();
  // The bar itself, its track, slider and two arrows, and its three indicators make 8 objects.
  EXPECT_EQ(CGuiObject::GetLiveCount(), before - 8);
}

TEST_F(ScrollbarTest, AControlMadeFromItsTypeStandsAtTheLowSixteenBitsOfThePosition)
{
  // Without a type there is nothing to build, and the answer is null.
  EXPECT_EQ(CreateScrollbarFromType(nullptr, m_Sample.graphics.get(), m_Gui, nullptr), nullptr);
  // 70000 doesn't fit into sixteen bits and keeps only the remainder, 70000 − 65536 = 4464. −20
  // fits, sign included.
  m_Gui->ReadFile(*MakeReader(
      R"(guitypes = { scrollbarType = { name = "far_bar" parent = "scroll_base" position = { x = 70000 y = -20 } } })",
      false, "interface/far.gui"));
  // Types read later need a new resolve, or "far_bar" would lack the parts it takes from its
  // parent.
  m_Gui->ResolveAllTypes();
  CScrollbar* bar =
      CreateScrollbarFromType(dynamic_cast<CScrollbarType*>(m_Gui->GetType("far_bar")), m_Sample.graphics.get(), m_Gui,
                              nullptr);
  ASSERT_NE(bar, nullptr);
  m_Gui->AddObject(bar);
  // 70000 arrives as 4464; −20 unchanged.
  EXPECT_EQ(bar->GetPosition(), PackPosition(4464, -20));
}

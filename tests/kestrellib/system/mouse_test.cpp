/*
 * Runs CWindowsMouse against an in-memory cursor interface and checks its state, what its
 * observers hear and which cursor handles it applies. Buttons and the wheel arrive through
 * HandleMessage, while movement is found by Update, which reads the system cursor and compares it
 * with the tracked position. Screen positions become client positions and, once limits are set,
 * pixels of the picture the window shows. The null mouse and the global mouse mode are checked at
 * the end.
 */
#include "support/recordinglog.h"
#include "system/mouse.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Only the address matters: it serves as the handle of the arrow cursor.
const int ARROW = 0;

// Cursor handles here are addresses of the ints in the files map, whose entries stay in place
// while others are added. The set list keeps every applied handle in order, so its size counts the
// calls.
class FakeCursors : public CursorInterface
{
public:
  CPoint<int32_t> GetCursorPos() override { return cursor; }
  CPoint<int32_t> ScreenToClient(void*, CPoint<int32_t> p) override
  {
    return {p.x - windowOrigin.x, p.y - windowOrigin.y};
  }
  CPoint<int32_t> GetWindowSize(void*) override { return windowSize; }
  CPoint<int32_t> GetClientSize(void*) override { return clientSize; }
  CursorHandle LoadCursorFromFile(const CString& path) override
  {
    auto it = files.find(path.GetStdString());
    // A file that cannot be loaded gives a null handle, which LoadCursors has to replace with the
    // arrow.
    return it == files.end() ? nullptr : &it->second;
  }
  CursorHandle LoadArrowCursor() override { return &ARROW; }
  void SetCursor(CursorHandle c) override { set.push_back(c); }

  CPoint<int32_t> cursor;
  // Not at zero, so a screen position taken for a client position gives a wrong result.
  CPoint<int32_t> windowOrigin{100, 50};
  CPoint<int32_t> windowSize{800, 600};
  CPoint<int32_t> clientSize;
  std::map<std::string, int> files;
  std::vector<CursorHandle> set;
};

// Button events and their records are added in pairs, so records[i] always belongs to events[i].
struct SRecorder : CMouseButtonDownObserver,
                   CMouseButtonUpObserver,
                   CMouseDoubleClickObserver,
                   CMouseMoveObserver,
                   CMouseWheelObserver
{
  void OnButtonDown(const SMouseButtonRecord& r) override { events.push_back("down"), records.push_back(r); }
  void OnButtonUp(const SMouseButtonRecord& r) override { events.push_back("up"), records.push_back(r); }
  void OnDoubleClick(const SMouseButtonRecord& r) override { events.push_back("double"), records.push_back(r); }
  void OnMove(int32_t x, int32_t y) override { moves.emplace_back(x, y); }
  void OnWheel(int32_t w) override { wheels.push_back(w); }

  void Attach(CMouse& mouse)
  {
    mouse.AddObserver(this);
    mouse.AddButtonUpObserver(this);
    mouse.AddDoubleClickObserver(this);
    mouse.AddMoveObserver(this);
    mouse.AddWheelObserver(this);
  }

  std::vector<std::string> events;
  std::vector<SMouseButtonRecord> records;
  std::vector<CPoint<int32_t>> moves;
  std::vector<int32_t> wheels;
};

class MouseTest : public ::testing::Test
{
protected:
  FakeCursors cursors;
  // Takes the address of the cursors declared above it. The window handle is a mere token, which
  // the fake interface ignores.
  CWindowsMouse mouse{reinterpret_cast<void*>(1), false, &cursors};
  SRecorder recorder;
};
} // namespace

TEST_F(MouseTest, ButtonMessagesCarryTheClientPosition)
{
  recorder.Attach(mouse);
  EXPECT_TRUE(mouse.HandleMessage(WM_RBUTTONDOWN, MK_RBUTTON, MakePositionLParam(70, 65000)));
  EXPECT_TRUE(mouse.IsRightDown());
  EXPECT_TRUE(mouse.HasChanged());
  SMouseButtonRecord expected;
  // 65000 would be -536 if the half were read as a signed 16-bit number. The fields of the other
  // buttons keep their defaults.
  expected.rightX = 70;
  expected.rightY = 65000; // the halves are unsigned
  ASSERT_EQ(recorder.records.size(), 1u);
  EXPECT_EQ(recorder.records[0], expected);

  mouse.ClearChanged();
  EXPECT_TRUE(mouse.HandleMessage(WM_MBUTTONUP, 0, MakePositionLParam(1, 2)));
  EXPECT_EQ(recorder.records[1].middleX, 1);
  // A record holds a position only for the button of its message; the others stay at -1.
  EXPECT_EQ(recorder.records[1].leftX, -1);
  EXPECT_TRUE(mouse.HasChanged());

  mouse.ClearChanged();
  EXPECT_FALSE(mouse.HandleMessage(WM_NCLBUTTONDOWN, 0, 0));
  // A move message is not handled and changes nothing, since movement is picked up by Update.
  EXPECT_FALSE(mouse.HandleMessage(WM_MOUSEMOVE, 0, 0));
  EXPECT_FALSE(mouse.HasChanged());
}

TEST_F(MouseTest, DoubleClickSequenceEndsWithTheButtonUp)
{
  recorder.Attach(mouse);
  const LPARAM at = MakePositionLParam(10, 20);
  for (uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
    mouse.HandleMessage(message, 0, at);
  // Windows sends the double click in place of the second button-down, so observers hear no second
  // "down".
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"down", "up", "double", "up"}));
  EXPECT_EQ(recorder.records[2].leftX, 10);
  EXPECT_FALSE(mouse.IsLeftDown());
}

TEST_F(MouseTest, WheelNotchesLastUntilTheSecondUpdate)
{
  recorder.Attach(mouse);
  mouse.HandleMessage(WM_MOUSEWHEEL, MakeWheelWParam(120), 0);
  EXPECT_EQ(mouse.GetWheel(), 1);
  // Observers are called before the new value is stored, so the first notch is announced as 0.
  EXPECT_EQ(recorder.wheels, std::vector<int32_t>{0}); // observers hear the value from before
  mouse.Update();
  // The first Update keeps the notches so that code running after it can still read them; the
  // second clears them.
  EXPECT_EQ(mouse.GetWheel(), 1);
  mouse.Update();
  EXPECT_EQ(mouse.GetWheel(), 0);

  mouse.HandleMessage(WM_MOUSEWHEEL, MakeWheelWParam(-240), 0);
  EXPECT_EQ(mouse.GetWheel(), -2);
  mouse.HandleMessage(WM_MOUSEWHEEL, MakeWheelWParam(60), 0);
  // Half a notch, 60 / 120, rounds to 0 and replaces the -2 rather than adding to it.
  EXPECT_EQ(mouse.GetWheel(), 0);
  EXPECT_EQ(recorder.wheels, (std::vector<int32_t>{0, 0, -2}));
  // The total adds up whole notches and outlives the updates: 1 - 2 + 0 = -1.
  EXPECT_EQ(mouse.GetWheelTotal(), -1);
  mouse.SetWheelMultiplier(100);
  // The multiplier is applied when the total is read, so it covers notches turned before it was
  // set.
  EXPECT_EQ(mouse.GetWheelTotal(), -100);
}

TEST_F(MouseTest, SpeedLimitsAndClamping)
{
  EXPECT_EQ(mouse.GetSpeed(), 5);
  mouse.SetSpeed(0);
  mouse.SetSpeed(5);
  EXPECT_EQ(mouse.GetSpeed(), 5);
  mouse.SetSpeed(4);
  EXPECT_EQ(mouse.GetSpeed(), 4);

  mouse.SetLimits({800, 600});
  mouse.SetPosition({-5, 900});
  // Each axis is clamped by itself, and the limit is a valid position: x goes from -5 to 0, y from
  // 900 to 600.
  EXPECT_EQ(mouse.GetTrackedPosition(), CPoint<int32_t>(0, 600));
}

TEST_F(MouseTest, UpdateFollowsTheSystemCursorAndClampsEveryTime)
{
  recorder.Attach(mouse);
  mouse.SetLimits({800, 600});
  cursors.cursor = {30, 40};
  EXPECT_TRUE(mouse.Update());
  EXPECT_EQ(mouse.GetDelta(), CPoint<int32_t>(30, 40));
  EXPECT_FALSE(mouse.Update());
  EXPECT_EQ(mouse.GetDelta(), CPoint<int32_t>(0, 0));

  cursors.cursor = {900, 40}; // outside the limits
  EXPECT_TRUE(mouse.Update());
  EXPECT_EQ(mouse.GetTrackedPosition(), CPoint<int32_t>(800, 40));
  EXPECT_TRUE(mouse.Update()); // clamped again: told again
  // The delta is measured from the clamped position, 900 - 800, so a cursor held beyond the edge
  // gives the same 100 on every update.
  EXPECT_EQ(mouse.GetDelta(), CPoint<int32_t>(100, 0));
  // The update without movement told nobody; the other three each did.
  ASSERT_EQ(recorder.moves.size(), 3u);
  EXPECT_EQ(recorder.moves[2], CPoint<int32_t>(900, 40)); // as read, not clamped
}

TEST_F(MouseTest, PositionIsInClientCoordinatesAndInsideIsInclusive)
{
  cursors.cursor = {150, 80};
  EXPECT_EQ(mouse.GetPosition(), CPoint<int32_t>(50, 30));
  EXPECT_TRUE(mouse.IsInsideWindow());
  cursors.cursor = {900, 650}; // (800, 600): the far corner still counts
  EXPECT_TRUE(mouse.IsInsideWindow());
  // 99 - 100 = -1, one pixel left of the window.
  cursors.cursor = {99, 80};
  EXPECT_FALSE(mouse.IsInsideWindow());

  CWindowsMouse fullScreen(nullptr, true, &cursors);
  // The cursor is still at (99, 80), but a full-screen mouse counts as inside wherever it is.
  EXPECT_TRUE(fullScreen.IsInsideWindow());
}

TEST_F(MouseTest, PositionIsInThePicturesPixelsWhenTheWindowStretchesIt)
{
  // The cursor's position and a button message's client point are counted alike.
  // A 1024 x 768 picture (the limits) over client areas of other sizes; the window's origin is (100, 50).
  struct SCase
  {
    CPoint<int32_t> client, cursor, expected;
  };
  // A client point is scaled by picture size over client size: 640 * 1024 / 1280 = 512 and 512 *
  // 768 / 1024 = 384. The last client pixel must land on the last picture pixel, 1023.2 becoming
  // 1023. Results round down, not toward zero: -1 scales to -0.8 and has to give -1, or a point
  // just outside would count as inside.
  const SCase cases[] = {
      {{1280, 1024}, {100 + 640, 50 + 512}, {512, 384}},
      {{1280, 1024}, {100 + 1279, 50 + 1023}, {1023, 767}},
      {{1600, 1000}, {100 + 400, 50 + 250}, {256, 192}},
      // Left of and above the window stays outside the picture.
      {{1280, 1024}, {100 - 1, 50 - 1}, {-1, -1}},
      // The picture's own size, or a size not known, leaves the window's pixels.
      {{1024, 768}, {100 + 700, 50 + 500}, {700, 500}},
      {{0, 0}, {100 + 700, 50 + 500}, {700, 500}},
  };
  mouse.SetLimits({1024, 768});
  for (const SCase& c : cases)
  {
    cursors.clientSize = c.client;
    cursors.cursor = c.cursor;
    EXPECT_EQ(mouse.GetPosition(), c.expected) << c.client.x << "x" << c.client.y;
    // The window's origin is taken off by hand, since ClientToPicture starts from a client point
    // and GetPosition from a screen one.
    EXPECT_EQ(mouse.ClientToPicture({c.cursor.x - 100, c.cursor.y - 50}), c.expected) << c.client.x << "x" << c.client.y;
  }
  // Without limits there is no picture size to count in.
  CWindowsMouse unlimited(nullptr, false, &cursors);
  cursors.clientSize = {1280, 1024};
  cursors.cursor = {100 + 640, 50 + 512};
  EXPECT_EQ(unlimited.GetPosition(), CPoint<int32_t>(640, 512));
}

TEST_F(MouseTest, CursorSlotZeroIsAppliedEveryTimeOthersOnChange)
{
  mouse.SetCursor(0);
  mouse.SetCursor(0);
  EXPECT_EQ(cursors.set.size(), 2u);
  mouse.SetCursor(3);
  mouse.SetCursor(3);
  EXPECT_EQ(cursors.set.size(), 3u);
  EXPECT_EQ(mouse.GetCursorIndex(), 3);
  mouse.SetCursor(16);
  mouse.SetCursor(-1);
  // Slots run from 0 to 15. An index outside them is ignored, and the current slot stays 3.
  EXPECT_EQ(cursors.set.size(), 3u);
  EXPECT_EQ(mouse.GetCursorIndex(), 3);
}

TEST_F(MouseTest, LoadCursorsFillsEverySlot)
{
  RecordingLog log;
  // The numbers only fill the map; handles are told apart by address.
  cursors.files = {{"cursors/normal.cur", 1}, {"cursors/busy.ani", 2}};
  CList<CString> names;
  for (const char* name : {"cursors/normal.cur", "cursors/busy.ani", "cursors/missing.cur", ""})
    names.Append(name);
  // Together with the four names above this fills slots 0 to 12 and leaves 13 to 15 without a
  // name.
  for (int i = 4; i < 13; ++i)
    names.Append("cursors/normal.cur");
  mouse.LoadCursors(names);

  EXPECT_EQ(mouse.GetCursorSlot(0), &cursors.files["cursors/normal.cur"]);
  EXPECT_EQ(mouse.GetCursorSlot(1), &cursors.files["cursors/busy.ani"]);
  EXPECT_EQ(mouse.GetCursorSlot(2), &ARROW);
  EXPECT_EQ(mouse.GetCursorSlot(3), &ARROW);
  for (int i = 13; i < 16; ++i)
    EXPECT_EQ(mouse.GetCursorSlot(i), &ARROW);
  ASSERT_EQ(log.Lines().size(), 1u); // the empty name and the missing slots log nothing
  EXPECT_EQ(log.Lines()[0].text, "Error loading cursor: cursors/missing.cur\n");
  EXPECT_EQ(log.Lines()[0].category, LOG_KERNEL_RELEASE);
  EXPECT_EQ(log.Lines()[0].file, "directinput");
  EXPECT_TRUE(cursors.set.empty()); // loading does not change the cursor on screen

  mouse.SetCursor(1);
  // The handle in the slot reaches the screen only when SetCursor selects it.
  EXPECT_EQ(cursors.set.back(), &cursors.files["cursors/busy.ani"]);
}

TEST(NullMouseTest, AnswersNothingButInsideAndItsIndex)
{
  CNullMouse mouse;
  EXPECT_FALSE(mouse.HandleMessage(WM_LBUTTONDOWN, 0, 0));
  EXPECT_FALSE(mouse.Update());
  // Unlike its other yes-or-no answers, this one is true.
  EXPECT_TRUE(mouse.IsInsideWindow());
  EXPECT_EQ(mouse.GetCursorIndex(), 0);
  EXPECT_EQ(mouse.GetPosition(), CPoint<int32_t>());
  EXPECT_EQ(mouse.GetDoubleClickTime(), 0.2);
}

TEST(MouseModeTest, StartsAtZero)
{
  EXPECT_EQ(GetMouseMode(), 0);
  SetMouseMode(1);
  EXPECT_EQ(GetMouseMode(), 1);
  // The mode is global, so it is put back to the zero that this test itself expects at its start.
  SetMouseMode(0);
}

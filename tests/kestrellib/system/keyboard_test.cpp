/*
 * Feeds window messages to CWindowsKeyboard and checks what it then says about keys, with a set of
 * held codes playing the platform's key state. A key-down message marks a key at once; Update then
 * ends the fresh press and asks the key state whether the key is still held. The tests therefore
 * fill or clear that set before they call Update. CNullKeyboard is checked to answer nothing.
 */
#include "system/keyboard.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class FakeKeyState : public KeyStateInterface
{
public:
  bool GetAsyncKeyState(int32_t key) override { return held.count(key) != 0; }
  std::set<int32_t> held;
};

// One counter serves presses and releases, so a single zero shows that neither kind of observer
// was called.
class CountingObserver : public CKeyPressObserver, public CKeyReleaseObserver
{
public:
  void OnKeyPressed(int32_t) override { ++calls; }
  void OnKeyReleased(int32_t) override { ++calls; }
  int calls = 0;
};
} // namespace

TEST(KeyboardTest, KeyNames)
{
  struct SCase
  {
    const char* name;
    int32_t code;
    int32_t message;
  };
  // Named keys give a key-down (256) or a character (258), and a single character gives its own
  // code as a character. Names are case-sensitive, so "up" yields the empty event, as do unknown
  // names and the empty one. The byte 0xE9 is read as a signed char: 233 - 256 = -23.
  const SCase cases[] = {
      {"UP", 38, 256},         {"up", 0, 0},          {"a", 97, 258},      {"ENTER", 13, 258},
      {"SPACE", 32, 258},      {"F9", 0, 0},          {"", 0, 0},          {"F1", 112, 256},
      {"F8", 119, 256},        {"DEL", 46, 256},      {"PAGE_DOWN", 34, 256}, {"ESCAPE", 27, 256},
      {"RIGHT", 39, 256},      {"\xE9", -23, 258},    {"AB", 0, 0},
  };
  FakeKeyState state;
  CWindowsKeyboard keyboard(&state);
  CNullKeyboard null;
  for (const SCase& c : cases)
  {
    EXPECT_EQ(keyboard.KeyEventFromName(c.name), CKeyEvent(c.code, c.message)) << c.name;
    EXPECT_EQ(null.KeyEventFromName(c.name), CKeyEvent()) << c.name;
  }
}

TEST(KeyboardTest, KeyDownLastsUntilThePlatformReportsItUp)
{
  FakeKeyState state;
  CWindowsKeyboard keyboard(&state);
  EXPECT_TRUE(keyboard.HandleMessage(WM_KEYDOWN, 'A', 0));
  EXPECT_TRUE(keyboard.IsKeyDown('A'));
  EXPECT_TRUE(keyboard.WasPressed('A'));
  EXPECT_TRUE(keyboard.WasPressedOrReleased('A', false));
  EXPECT_TRUE(keyboard.AnyKeyPressed());

  // Must come before Update, which drops a key that the platform does not report as held.
  state.held.insert('A');
  EXPECT_TRUE(keyboard.Update());
  EXPECT_TRUE(keyboard.IsKeyDown('A'));
  // A press is fresh only until the next Update, while the key itself stays down.
  EXPECT_FALSE(keyboard.WasPressed('A'));
  EXPECT_FALSE(keyboard.AnyKeyPressed());

  state.held.clear();
  keyboard.Update();
  EXPECT_FALSE(keyboard.IsKeyDown('A'));
}

TEST(KeyboardTest, OtherMessagesChangeNothing)
{
  FakeKeyState state;
  CWindowsKeyboard keyboard(&state);
  EXPECT_TRUE(keyboard.HandleMessage(WM_KEYUP, 'A', 0));
  EXPECT_TRUE(keyboard.HandleMessage(WM_CHAR, 'a', 0));
  EXPECT_TRUE(keyboard.HandleMessage(WM_KEYDOWN, 300, 0)); // no such key: ignored, not stored
  EXPECT_FALSE(keyboard.AnyKeyPressed());
  // Codes run from 0 to 255; -1 and 256 are the nearest ones outside and answer false instead of
  // reading past the table.
  EXPECT_FALSE(keyboard.IsKeyDown(-1));
  EXPECT_FALSE(keyboard.WasPressed(256));
}

TEST(KeyboardTest, SystemKeyWithAltAlsoSetsAlt)
{
  FakeKeyState state;
  CWindowsKeyboard keyboard(&state);
  // The lParam flag says that Alt was held with the key, so one message marks two keys as down and
  // freshly pressed.
  keyboard.HandleMessage(WM_SYSKEYDOWN, VK_RETURN, KF_ALTDOWN_LPARAM);
  EXPECT_TRUE(keyboard.IsKeyDown(VK_RETURN));
  EXPECT_TRUE(keyboard.IsKeyDown(VK_MENU));
  EXPECT_TRUE(keyboard.WasPressed(VK_MENU));

  CWindowsKeyboard plain(&state);
  // Without the flag the message kind alone does not count as Alt. A second keyboard is used
  // because the first still has Alt marked.
  plain.HandleMessage(WM_SYSKEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(plain.IsKeyDown(VK_RETURN));
  EXPECT_FALSE(plain.IsKeyDown(VK_MENU));
}

TEST(KeyboardTest, ModifierQueries)
{
  FakeKeyState state;
  CWindowsKeyboard keyboard(&state);
  EXPECT_FALSE(keyboard.IsShiftDown());
  EXPECT_FALSE(keyboard.IsCtrlDown());
  EXPECT_FALSE(keyboard.IsAltDown());
  keyboard.HandleMessage(WM_KEYDOWN, VK_SHIFT, 0);
  keyboard.HandleMessage(WM_KEYDOWN, VK_CONTROL, 0);
  // The held set is empty here, so these two answers come from the messages alone.
  EXPECT_TRUE(keyboard.IsShiftDown());
  EXPECT_TRUE(keyboard.IsCtrlDown());
  // Alt itself rarely arrives as a message: the key state answers for it.
  state.held.insert(VK_MENU);
  // No message and no Update in between: IsAltDown asks the key state directly.
  EXPECT_TRUE(keyboard.IsAltDown());
}

TEST(KeyboardTest, WindowMessageFormNotifiesNobodyAndListsNothing)
{
  FakeKeyState state;
  CWindowsKeyboard keyboard(&state);
  CountingObserver observer;
  keyboard.AddObserver(&observer);
  keyboard.AddReleaseObserver(&observer);
  keyboard.HandleMessage(WM_KEYDOWN, 'B', 0);
  keyboard.Update();
  // Observers can be added and removed, but neither the key-down message nor Update calls them.
  EXPECT_EQ(observer.calls, 0);
  EXPECT_TRUE(keyboard.GetPressedKeys().empty());
  EXPECT_EQ(keyboard.GetClassObservable(), nullptr);
  EXPECT_TRUE(keyboard.RemoveObserver(&observer));
  EXPECT_TRUE(keyboard.RemoveReleaseObserver(&observer));
  // The first removal took the observer out, so a second finds nothing and returns false.
  EXPECT_FALSE(keyboard.RemoveReleaseObserver(&observer));
}

TEST(KeyboardTest, NullKeyboardAnswersFalse)
{
  CNullKeyboard keyboard;
  // The result differs from CWindowsKeyboard, which returns true for the same message.
  EXPECT_FALSE(keyboard.HandleMessage(WM_KEYDOWN, 'A', 0));
  EXPECT_FALSE(keyboard.Update());
  EXPECT_FALSE(keyboard.IsKeyDown('A'));
  EXPECT_FALSE(keyboard.AnyKeyPressed());
  EXPECT_TRUE(keyboard.GetPressedKeys().empty());
}

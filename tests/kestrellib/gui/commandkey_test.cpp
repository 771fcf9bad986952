/*
 * Feeds a table of key events to IsGuiKey and compares its answer with the one written in the row.
 * The event carries a key and a message, while the state of Shift and Control goes in as two
 * separate arguments. Rows for the same key differ in message or modifiers, so together they mark
 * where the answer changes.
 */
#include "gui/commandkey.h"

#include "system/windowmessages.h"

#include <gtest/gtest.h>

namespace
{
struct SCase
{
  // A virtual-key code for key messages but a character code for WM_CHAR. VK_LEFT is 37, which is
  // '%' as a character, so its WM_CHAR row expects false.
  int32_t key;
  uint32_t message;
  bool shift;
  bool control;
  bool command;
};
} // namespace

TEST(GuiKey, KeysThatSteerTheInterface)
{
  // Neighbouring rows show the borders: Delete counts alone but not with Shift, Insert needs a
  // modifier, and VK_F24 + 1 is already outside the function keys.
  const SCase cases[] = {
      {VK_TAB, WM_KEYDOWN, false, false, true},
      {VK_TAB, WM_CHAR, false, false, true},
      {VK_ESCAPE, WM_CHAR, false, false, false},
      {'A', WM_KEYDOWN, false, false, false},
      {'a', WM_CHAR, false, true, false},
      {VK_UP, WM_KEYDOWN, true, true, true},
      {VK_DOWN, WM_KEYDOWN, false, false, true},
      {VK_LEFT, WM_KEYDOWN, false, false, true},
      {VK_LEFT, WM_KEYDOWN, true, false, true},
      {VK_RIGHT, WM_KEYDOWN, false, true, true},
      // With Shift and Control both held too.
      {VK_RIGHT, WM_KEYDOWN, true, true, true},
      {VK_LEFT, WM_KEYDOWN, true, true, true},
      {VK_LEFT, WM_CHAR, false, false, false},
      // Any message but a character.
      {VK_UP, WM_KEYUP, false, false, true},
      {VK_F1 + 4, WM_SYSKEYUP, false, false, true},
      {VK_HOME, WM_KEYDOWN, false, false, true},
      {VK_END, WM_KEYDOWN, false, false, true},
      {VK_PRIOR, WM_KEYDOWN, false, false, true},
      {VK_NEXT, WM_KEYDOWN, false, false, true},
      {VK_DELETE, WM_KEYDOWN, false, false, true},
      {VK_DELETE, WM_KEYDOWN, true, false, false},
      {VK_INSERT, WM_KEYDOWN, false, false, false},
      {VK_INSERT, WM_KEYDOWN, false, true, true},
      {VK_INSERT, WM_KEYDOWN, true, false, true},
      {'V', WM_KEYDOWN, false, false, false},
      {'V', WM_KEYDOWN, false, true, true},
      {VK_SHIFT, WM_KEYDOWN, true, false, true},
      {VK_CONTROL, WM_KEYDOWN, false, true, true},
      {VK_PAUSE, WM_KEYDOWN, false, false, true},
      {VK_ESCAPE, WM_KEYDOWN, false, false, true},
      {VK_F1, WM_KEYDOWN, false, false, true},
      {VK_F24, WM_KEYDOWN, false, false, true},
      {VK_F24 + 1, WM_KEYDOWN, false, false, false},
      {VK_F10, WM_SYSKEYDOWN, false, false, true},
      {VK_RETURN, WM_SYSKEYDOWN, false, false, false},
      {VK_RETURN, WM_KEYDOWN, false, false, false},
      {VK_SPACE, WM_KEYDOWN, false, false, false},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(IsGuiKey(CKeyEvent(c.key, static_cast<int32_t>(c.message)), c.shift, c.control), c.command)
        << c.key << " " << c.message << " shift " << c.shift << " control " << c.control;
}

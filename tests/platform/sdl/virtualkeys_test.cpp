/*
 * Checks the translation from SDL scancodes to Windows virtual-key codes in both of its uses. One
 * is the code that a key press carries, which the CKeyEvent tests must then recognise; the other
 * is the question whether a virtual key is held, answered from an array of key states indexed by
 * scancode.
 */
#include "sdl/virtualkeys.h"
#include "system/keyevent.h"
#include "system/windowmessages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

TEST(VirtualKeysTest, ScancodesGiveTheKeyDownCodes)
{
  struct SCase
  {
    SDL_Scancode scancode;
    int32_t virtualKey;
  };
  // Several scancodes may share one code: both Return keys give VK_RETURN, and a left or right
  // Shift, Control or Alt gives the unsided code. A key without a counterpart gives 0.
  const SCase cases[] = {
      {SDL_SCANCODE_A, 'A'},          {SDL_SCANCODE_Z, 'Z'},           {SDL_SCANCODE_1, '1'},
      {SDL_SCANCODE_0, '0'},          {SDL_SCANCODE_F1, VK_F1},        {SDL_SCANCODE_F12, VK_F12},
      {SDL_SCANCODE_F24, VK_F24},     {SDL_SCANCODE_UP, VK_UP},        {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
      {SDL_SCANCODE_RETURN, VK_RETURN}, {SDL_SCANCODE_KP_ENTER, VK_RETURN}, {SDL_SCANCODE_KP_0, VK_NUMPAD0},
      {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9}, {SDL_SCANCODE_LSHIFT, VK_SHIFT}, {SDL_SCANCODE_RCTRL, VK_CONTROL},
      {SDL_SCANCODE_RALT, VK_MENU},   {SDL_SCANCODE_GRAVE, VK_OEM_3},  {SDL_SCANCODE_DELETE, VK_DELETE},
      {SDL_SCANCODE_UNKNOWN, 0},      {SDL_SCANCODE_MUTE, 0},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(VirtualKeyFromScancode(c.scancode), c.virtualKey) << SDL_GetScancodeName(c.scancode);
}

TEST(VirtualKeysTest, HeldKeysGenericAndSided)
{
  std::vector<uint8_t> state(SDL_NUM_SCANCODES, 0);
  // Only the right Shift is down, so the unsided VK_SHIFT and VK_RSHIFT are held while VK_LSHIFT
  // is not.
  state[SDL_SCANCODE_RSHIFT] = 1;
  state[SDL_SCANCODE_Q] = 1;
  const int count = static_cast<int>(state.size());
  EXPECT_TRUE(IsVirtualKeyHeld('Q', state.data(), count));
  EXPECT_FALSE(IsVirtualKeyHeld('W', state.data(), count));
  EXPECT_TRUE(IsVirtualKeyHeld(VK_SHIFT, state.data(), count));
  EXPECT_TRUE(IsVirtualKeyHeld(VK_RSHIFT, state.data(), count));
  EXPECT_FALSE(IsVirtualKeyHeld(VK_LSHIFT, state.data(), count));
  EXPECT_FALSE(IsVirtualKeyHeld(VK_MENU, state.data(), count));
  EXPECT_FALSE(IsVirtualKeyHeld('Q', nullptr, 0));
  // The count is an exclusive bound: with a count of SDL_SCANCODE_Q the last index that may be
  // read is the one before Q, so Q reads as not held although its entry is set.
  EXPECT_FALSE(IsVirtualKeyHeld('Q', state.data(), SDL_SCANCODE_Q)); // a short state array
}

TEST(VirtualKeysTest, SdlKeysGiveTheKeyEventsTheKeyTestsKnow)
{
  // The key-down message of an SDL key press carries the code the tests take; F1 to F24 are function keys.
  struct SCase
  {
    SDL_Scancode scancode;
    bool (CKeyEvent::*test)() const;
  };
  const SCase cases[] = {
      {SDL_SCANCODE_BACKSPACE, &CKeyEvent::IsBackspace}, {SDL_SCANCODE_LSHIFT, &CKeyEvent::IsShift},
      {SDL_SCANCODE_RSHIFT, &CKeyEvent::IsShift},        {SDL_SCANCODE_LCTRL, &CKeyEvent::IsControl},
      {SDL_SCANCODE_PAUSE, &CKeyEvent::IsPause},         {SDL_SCANCODE_END, &CKeyEvent::IsEnd},
      {SDL_SCANCODE_HOME, &CKeyEvent::IsHome},           {SDL_SCANCODE_UP, &CKeyEvent::IsUpArrow},
      {SDL_SCANCODE_DOWN, &CKeyEvent::IsDownArrow},      {SDL_SCANCODE_TAB, &CKeyEvent::IsTab},
      {SDL_SCANCODE_ESCAPE, &CKeyEvent::IsEscape},       {SDL_SCANCODE_PAGEUP, &CKeyEvent::IsPageUp},
      {SDL_SCANCODE_PAGEDOWN, &CKeyEvent::IsPageDown},
  };
  for (const SCase& c : cases)
  {
    const CKeyEvent event(VirtualKeyFromScancode(c.scancode), CKeyEvent::KEY_DOWN);
    EXPECT_TRUE((event.*c.test)()) << SDL_GetScancodeName(c.scancode);
    EXPECT_FALSE(event.IsCharacter());
  }
  // SDL numbers F1 to F12 and F13 to F24 in two separate runs, so one loop across both would take
  // in other keys.
  std::vector<SDL_Scancode> functionKeys;
  for (int scancode = SDL_SCANCODE_F1; scancode <= SDL_SCANCODE_F12; ++scancode)
    functionKeys.push_back(static_cast<SDL_Scancode>(scancode));
  for (int scancode = SDL_SCANCODE_F13; scancode <= SDL_SCANCODE_F24; ++scancode)
    functionKeys.push_back(static_cast<SDL_Scancode>(scancode));
  ASSERT_EQ(functionKeys.size(), 24u);
  for (size_t i = 0; i < functionKeys.size(); ++i)
  {
    const CKeyEvent event(VirtualKeyFromScancode(functionKeys[i]), CKeyEvent::KEY_DOWN);
    // The virtual-key codes have no such gap: F1 is 112, F13 at index 12 is 124 and F24 at index
    // 23 is 135.
    EXPECT_EQ(event.GetKeyCode(), 112 + static_cast<int32_t>(i)) << SDL_GetScancodeName(functionKeys[i]);
    EXPECT_TRUE(event.IsFunctionKey()) << SDL_GetScancodeName(functionKeys[i]);
  }
  // Codes outside 112 to 135 are no function keys, such as 65 for A and 13 for Return.
  for (SDL_Scancode other : {SDL_SCANCODE_A, SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_NUMLOCKCLEAR})
    EXPECT_FALSE(CKeyEvent(VirtualKeyFromScancode(other), CKeyEvent::KEY_DOWN).IsFunctionKey());
}

/*
 * Translates between SDL scancodes and Windows virtual-key codes in both directions.
 * VirtualKeyFromScancode computes the codes of contiguous runs and looks the rest up in KEYS.
 * IsVirtualKeyHeld goes the other way by running that translation over the held scancodes, so a
 * key added to KEYS is found by both. No state is kept here: the caller passes the keyboard array
 * in.
 */
#include "sdl/virtualkeys.h"

#include "system/windowmessages.h"

#include <SDL.h>

namespace
{
// One pairing, read from scancode to code in KEYS and from code to scancode in SIDED_KEYS.
struct SKey
{
  SDL_Scancode scancode;
  int32_t virtualKey;
};

// Keys whose code is not simply their letter, digit, function or keypad number.
constexpr SKey KEYS[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
};

// The sided codes only the key state knows.
constexpr SKey SIDED_KEYS[] = {
    {SDL_SCANCODE_LCTRL, VK_LCONTROL}, {SDL_SCANCODE_RCTRL, VK_RCONTROL}, {SDL_SCANCODE_LSHIFT, VK_LSHIFT},
    {SDL_SCANCODE_RSHIFT, VK_RSHIFT},  {SDL_SCANCODE_LALT, VK_LMENU},     {SDL_SCANCODE_RALT, VK_RMENU},
};

// A scancode past the end of a shorter state array counts as not held instead of being read.
bool Held(const uint8_t* state, int count, int scancode) { return scancode < count && state[scancode] != 0; }
} // namespace

int32_t VirtualKeyFromScancode(int scancode)
{
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return 'A' + (scancode - SDL_SCANCODE_A);
  // SDL puts 0 after 9, unlike ASCII, so 0 needs its own case; SDL_SCANCODE_3 gives '1' + 2 = '3'.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return '1' + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0)
    return '0';
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return VK_F1 + (scancode - SDL_SCANCODE_F1);
  // SDL's F13 does not follow its F12, while the virtual-key codes run on: F14 gives VK_F1 + 12 +
  // 1.
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
    return VK_F1 + 12 + (scancode - SDL_SCANCODE_F13);
  // The keypad also has its 0 after its 9, hence the offset of 1 and the separate case below.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
  if (scancode == SDL_SCANCODE_KP_0)
    return VK_NUMPAD0;
  for (const SKey& key : KEYS)
    if (key.scancode == scancode)
      return key.virtualKey;
  return 0;
}

bool IsVirtualKeyHeld(int32_t virtualKey, const uint8_t* keyboardState, int stateCount)
{
  // Code 0 must be refused: unmapped keys translate to 0, so a held one would match it.
  if (keyboardState == nullptr || virtualKey <= 0)
    return false;
  // VirtualKeyFromScancode never returns a sided code, so the walk below could not find these.
  for (const SKey& key : SIDED_KEYS)
    if (key.virtualKey == virtualKey)
      return Held(keyboardState, stateCount, key.scancode);
  // Several scancodes can share a code, so the walk goes on past keys that are up: with only
  // keypad Enter held, VK_RETURN is still found.
  for (int scancode = 0; scancode < stateCount && scancode < SDL_NUM_SCANCODES; ++scancode)
    if (keyboardState[scancode] != 0 && VirtualKeyFromScancode(scancode) == virtualKey)
      return true;
  return false;
}

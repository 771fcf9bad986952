#include "sdl/virtualkeys.h"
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
  EXPECT_FALSE(IsVirtualKeyHeld('Q', state.data(), SDL_SCANCODE_Q)); // a short state array
}

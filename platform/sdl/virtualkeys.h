// SDL keys as virtual-key codes, for the one place that turns SDL events into window messages and for the
// key state the keyboard asks.
#pragma once

#include <cstdint>

// The virtual-key code a key-down message carries for the key with this SDL scancode (both Shift keys give
// VK_SHIFT, and so on); 0 for keys without one.
int32_t VirtualKeyFromScancode(int scancode);

// Whether the key of a virtual-key code is held in SDL's keyboard state array. The generic codes (VK_SHIFT,
// VK_CONTROL, VK_MENU) answer for either side, the sided ones (VK_LSHIFT, ...) for their own.
bool IsVirtualKeyHeld(int32_t virtualKey, const uint8_t* keyboardState, int stateCount);

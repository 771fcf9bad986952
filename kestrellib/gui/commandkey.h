// The GUI's test for its keys: keys that steer the interface rather than type text, so that the window
// procedure hands them on as key-down events instead of waiting for their character.
#pragma once

#include "system/keyevent.h"

// Tab in any message; in any message but a character (WM_CHAR) also Up, Down, Left, Right, Home, End, Page Up,
// Page Down, Delete without Shift, Insert with Control or Shift, Control+V, Shift, Control, Pause, Escape and
// F1 to F24.
bool IsGuiKey(const CKeyEvent& event, bool shiftDown, bool controlDown);

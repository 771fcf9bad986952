// The GUI's test for command keys: keys that steer the interface rather than type text, so that the window
// procedure hands them on as key-down events instead of waiting for their character.
#pragma once

#include "system/keyevent.h"

// Tab in any message; for key-down messages (WM_KEYDOWN and WM_SYSKEYDOWN) also Up, Down, Left and Right
// (Left and Right alone, with Control or with Shift), Home, End, Page Up, Page Down, Delete without Shift,
// Control+Insert, Shift+Insert, Control+V, Shift, Control, Pause, Escape and F1 to F24.
bool IsCommandKey(const CKeyEvent& event, bool shiftDown, bool controlDown);

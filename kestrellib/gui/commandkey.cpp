/*
 * Sorts a key event by its code, its message and the passed-in Shift and Control states, keeping
 * nothing between calls.
 */
#include "gui/commandkey.h"

#include "system/windowmessages.h"

bool IsGuiKey(const CKeyEvent& event, bool shiftDown, bool controlDown)
{
  const int32_t key = event.GetKeyCode();
  if (key == VK_TAB)
    return true;
  // Character codes overlap key codes: 46 is a full stop here but VK_DELETE in a key message.
  if (event.GetMessage() == static_cast<int32_t>(WM_CHAR))
    return false;
  if (key >= VK_F1 && key <= VK_F24)
    return true;
  switch (key)
  {
  case VK_UP:
  case VK_DOWN:
  case VK_LEFT:
  case VK_RIGHT:
  case VK_HOME:
  case VK_END:
  case VK_PRIOR:
  case VK_NEXT:
  case VK_SHIFT:
  case VK_CONTROL:
  case VK_PAUSE:
  case VK_ESCAPE:
    return true;
  case VK_DELETE:
    return !shiftDown;
  case VK_INSERT:
    return shiftDown || controlDown;
  case 'V':
    return controlDown;
  default:
    return false;
  }
}

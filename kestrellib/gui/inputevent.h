// CInputEvent: one keyboard or mouse event as the window procedure hands it to the current screen controller,
// and as the GUI manager offers it to its objects: key (code), message (extra), isKey (kind: 1 keyboard, 0 mouse,
// others mouse-side), device (source), action (detail), button (value), and the handled and stamp flags.
#pragma once

#include "core/point.h"

#include <cstdint>

class CMouse;

class CInputEvent
{
public:
  enum EAction : int32_t
  {
    ACTION_NONE = 0,
    ACTION_BUTTON_DOWN = 3, // the wheel too
    ACTION_BUTTON_UP = 4,
    ACTION_DOUBLE_CLICK = 5,
  };

  enum EButton : int32_t
  {
    BUTTON_NONE = 0,
    BUTTON_LEFT = 1,
    BUTTON_RIGHT = 2,
    BUTTON_MIDDLE = 3,
    BUTTON_WHEEL = 4,
  };

  // A key event: a virtual-key code or a character with its window message.
  void InitKey(int32_t keyCode, int32_t windowMessage)
  {
    *this = CInputEvent();
    key = keyCode;
    message = windowMessage;
    isKey = 1;
  }

  void InitMouseButton(CMouse* mouse, int32_t buttonAction, int32_t whichButton)
  {
    *this = CInputEvent();
    device = mouse;
    action = buttonAction;
    button = whichButton;
  }

  // A button's message says where it went down or up, which can differ from where the pointer is by the time the
  // frame looks: the GUI offers the event at that place.
  void InitMouseButton(CMouse* mouse, int32_t buttonAction, int32_t whichButton, CPoint<int32_t> at)
  {
    InitMouseButton(mouse, buttonAction, whichButton);
    placed = true;
    position = at;
  }

  int32_t key = 0;
  int32_t message = 0;
  int32_t isKey = 0;
  CMouse* device = nullptr;
  int32_t action = ACTION_NONE;
  int32_t button = BUTTON_NONE;
  // Set when the event carries its own place, in the picture's pixels as CMouse::GetPosition counts them.
  bool placed = false;
  CPoint<int32_t> position;
  // Set by the handler that consumed the event.
  bool handled = false;
  // The GUI manager's event stamp, copied in when it hands the event on.
  bool stamp = false;
};

// The one place where SDL events become Windows-shaped window messages, so that the application's window
// procedure and the keyboard and mouse devices see what they were written for.
#pragma once

#include "app/windowinterface.h"

#include <SDL.h>

#include <deque>

// Appends the messages of one event for the window. modifiers: SDL's modifier state when the event is
// taken (text input carries none of its own).
//   SDL_QUIT, window close       WM_CLOSE
//   focus gained / lost          WM_ACTIVATE 1 / 0, then WM_ACTIVATEAPP 1 / 0
//   minimised                    WM_ACTIVATE with the minimised flag in the high word
//   pointer enters the window    WM_SETCURSOR
//   key down / up                WM_KEYDOWN / WM_KEYUP with the virtual-key code; WM_SYSKEYDOWN /
//                                WM_SYSKEYUP for F10, Alt itself and keys pressed with Alt but without
//                                Control. lParam: repeat count 1, the scancode in bits 16-23, bit 29 while
//                                Alt is held, bit 30 for a repeat (and a key up), bit 31 for a key up
//   Enter, Backspace, Tab, Esc   after their WM_KEYDOWN also WM_CHAR 13, 8, 9, 27 (without Control or
//                                Alt), the characters SDL's text input does not give
//   text input                   one WM_CHAR per Windows-1252 character (WM_SYSCHAR while left Alt is held
//                                without Control); characters the code page lacks come as "?"
//   mouse motion                 WM_SETCURSOR, then WM_MOUSEMOVE
//   left, right, middle button   WM_xBUTTONDOWN, WM_xBUTTONUP; the second click of a double click
//                                WM_xBUTTONDBLCLK in place of its WM_xBUTTONDOWN
//   wheel                        WM_MOUSEWHEEL, 120 per notch up
// Button and move messages carry the client position in lParam and the MK_ flags in wParam.
void TranslateSdlEvent(const SDL_Event& event, WindowHandle window, SDL_Keymod modifiers,
                       std::deque<SWindowMessage>& messages);

// The presses SDL holds (key downs, text, button downs, wheel turns, moves) and those among the messages are
// forgotten; releases stay.
void DropSdlPresses(std::deque<SWindowMessage>& messages);

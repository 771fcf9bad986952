// Window messages as the engine's devices and window procedure take them: Windows-shaped numbers, virtual-
// key codes and the packing of wParam and lParam. The platform turns its own events into these at one place.
#pragma once

#include <cstdint>

using WPARAM = uint64_t;
using LPARAM = int64_t;

enum : uint32_t
{
  WM_DESTROY = 0x0002,
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ACTIVATEAPP = 0x001C,
  WM_SETCURSOR = 0x0020,
  WM_NCMOUSEMOVE = 0x00A0,
  WM_NCLBUTTONDOWN = 0x00A1,
  WM_NCLBUTTONUP = 0x00A2,
  WM_NCLBUTTONDBLCLK = 0x00A3,
  WM_NCRBUTTONDOWN = 0x00A4,
  WM_NCRBUTTONUP = 0x00A5,
  WM_NCRBUTTONDBLCLK = 0x00A6,
  WM_NCMBUTTONDOWN = 0x00A7,
  WM_NCMBUTTONUP = 0x00A8,
  WM_NCMBUTTONDBLCLK = 0x00A9,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCHAR = 0x0106,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_RBUTTONDBLCLK = 0x0206,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MBUTTONDBLCLK = 0x0209,
  WM_MOUSEWHEEL = 0x020A,
};

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A' to 'Z', '0' to '9').
enum : int32_t
{
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_MBUTTON = 0x04,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_CLEAR = 0x0C,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12, // Alt
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21, // Page Up
  VK_NEXT = 0x22,  // Page Down
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SELECT = 0x29,
  VK_PRINT = 0x2A,
  VK_EXECUTE = 0x2B,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_HELP = 0x2F,
  VK_LWIN = 0x5B,
  VK_RWIN = 0x5C,
  VK_APPS = 0x5D,
  VK_SLEEP = 0x5F,
  VK_NUMPAD0 = 0x60, // to VK_NUMPAD9 = 0x69
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SEPARATOR = 0x6C,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70, // to VK_F24 = 0x87
  VK_F8 = 0x77,
  VK_F9 = 0x78,
  VK_F10 = 0x79,
  VK_F12 = 0x7B,
  VK_F24 = 0x87,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91,
  VK_LSHIFT = 0xA0,
  VK_RSHIFT = 0xA1,
  VK_LCONTROL = 0xA2,
  VK_RCONTROL = 0xA3,
  VK_LMENU = 0xA4,
  VK_RMENU = 0xA5,
  VK_OEM_1 = 0xBA,      // ";:"
  VK_OEM_PLUS = 0xBB,   // "=+"
  VK_OEM_COMMA = 0xBC,  // ",<"
  VK_OEM_MINUS = 0xBD,  // "-_"
  VK_OEM_PERIOD = 0xBE, // ".>"
  VK_OEM_2 = 0xBF,      // "/?"
  VK_OEM_3 = 0xC0,      // "`~"
  VK_OEM_4 = 0xDB,      // "[{"
  VK_OEM_5 = 0xDC,      // "\|"
  VK_OEM_6 = 0xDD,      // "]}"
  VK_OEM_7 = 0xDE,      // "'\""
  VK_OEM_102 = 0xE2,    // the extra key beside left Shift
};

// Mouse-message wParam flags.
enum : uint32_t
{
  MK_LBUTTON = 0x0001,
  MK_RBUTTON = 0x0002,
  MK_SHIFT = 0x0004,
  MK_CONTROL = 0x0008,
  MK_MBUTTON = 0x0010,
};

// One notch of the wheel.
constexpr int32_t WHEEL_DELTA = 120;

// Key messages: bit 29 of lParam is set while Alt is held.
constexpr LPARAM KF_ALTDOWN_LPARAM = LPARAM(1) << 29;

constexpr uint16_t LowWord(uint64_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t HighWord(uint64_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }
constexpr uint32_t MakeLong(uint16_t low, uint16_t high) { return uint32_t(low) | (uint32_t(high) << 16); }
// Button messages carry the client position as two 16-bit halves.
constexpr LPARAM MakePositionLParam(int32_t x, int32_t y)
{
  return static_cast<LPARAM>(MakeLong(static_cast<uint16_t>(x), static_cast<uint16_t>(y)));
}
// WM_MOUSEWHEEL carries the signed wheel delta in the high half of wParam, the MK_ flags in the low half.
constexpr WPARAM MakeWheelWParam(int32_t delta, uint32_t keys = 0)
{
  return static_cast<WPARAM>(MakeLong(static_cast<uint16_t>(keys), static_cast<uint16_t>(delta)));
}

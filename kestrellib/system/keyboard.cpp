/*
 * Converts between key names and key events, and tracks the keyboard from window messages.
 * HandleMessage marks keys as down and pressed; Update then drops the keys the platform reports up
 * and clears every pressed mark. Code that asks for presses must therefore do so after the
 * messages and before the next Update.
 */
#include "system/keyboard.h"
#include "system/keynames.h"

#include <cstring>

namespace
{
struct SNamedKey
{
  const char* name;
  int32_t code;
  int32_t message;
};

// Space and Enter are typed characters; the others are key-down records.
constexpr SNamedKey NAMED_KEYS[] = {
    {"RIGHT", VK_RIGHT, WM_KEYDOWN},   {"LEFT", VK_LEFT, WM_KEYDOWN},   {"UP", VK_UP, WM_KEYDOWN},
    {"DOWN", VK_DOWN, WM_KEYDOWN},     {"ESCAPE", VK_ESCAPE, WM_KEYDOWN}, {"SPACE", VK_SPACE, WM_CHAR},
    {"ENTER", VK_RETURN, WM_CHAR},     {"PAGE_UP", VK_PRIOR, WM_KEYDOWN}, {"PAGE_DOWN", VK_NEXT, WM_KEYDOWN},
    {"F1", VK_F1, WM_KEYDOWN},         {"F2", VK_F1 + 1, WM_KEYDOWN},   {"F3", VK_F1 + 2, WM_KEYDOWN},
    {"F4", VK_F1 + 3, WM_KEYDOWN},     {"F5", VK_F1 + 4, WM_KEYDOWN},   {"F6", VK_F1 + 5, WM_KEYDOWN},
    {"F7", VK_F1 + 6, WM_KEYDOWN},     {"F8", VK_F8, WM_KEYDOWN},       {"DEL", VK_DELETE, WM_KEYDOWN},
};

// Guards the 256-entry tables; a code outside them simply reads as not pressed.
bool IsKeyCode(int32_t key) { return key >= 0 && key < 256; }
} // namespace

CKeyEvent KeyEventFromKeyName(const CString& name)
{
  for (const SNamedKey& key : NAMED_KEYS)
    if (name == key.name)
      return CKeyEvent(key.code, static_cast<int32_t>(key.message));
  // Named keys were tried first, so a single character that is not in the table becomes a typed
  // character.
  if (name.GetLength() == 1)
    return CKeyEvent(static_cast<signed char>(name.GetAt(0)), WM_CHAR);
  return {};
}

CString KeyNameOfKeyEvent(const CKeyEvent& key)
{
  // Code and message must both match, because the codes overlap: 39 is the right arrow as a
  // key-down but an apostrophe as a typed character.
  for (const SNamedKey& named : NAMED_KEYS)
    if (key.GetKeyCode() == named.code && key.GetMessage() == named.message)
      return CString(named.name);
  const int32_t code = key.GetKeyCode();
  // Space is left out because the table already names it; control codes without a name give an
  // empty string.
  if (key.GetMessage() == static_cast<int32_t>(WM_CHAR) && code > ' ' && code < 256)
  {
    const char text[2] = {static_cast<char>(code), '\0'};
    return CString(text);
  }
  return CString();
}

CWindowsKeyboard::CWindowsKeyboard(KeyStateInterface* keyState) : m_KeyState(keyState) {}

void CWindowsKeyboard::SetDown(uint64_t key)
{
  // Codes beyond the tables are dropped.
  if (key < 256)
  {
    m_Down[key] = true;
    m_Pressed[key] = true;
  }
}

bool CWindowsKeyboard::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_KEYDOWN)
  {
    SetDown(wParam);
  }
  else if (message == WM_SYSKEYDOWN)
  {
    // Alt may be held without a message of its own arriving here, so its state is taken from the
    // flag in this one.
    if ((lParam & KF_ALTDOWN_LPARAM) != 0)
      SetDown(VK_MENU);
    SetDown(wParam);
  }
  return true;
}

bool CWindowsKeyboard::Update()
{
  // A key counts as held from its message until the platform reports it up.
  for (int32_t key = 0; key < 256; ++key)
  {
    // The poll only clears: a key the platform reports as held, but for which no message came,
    // does not become down.
    if (!m_KeyState->GetAsyncKeyState(key))
      m_Down[key] = false;
    m_Pressed[key] = false;
  }
  return true;
}

bool CWindowsKeyboard::WasPressed(int32_t key) { return IsKeyCode(key) && m_Pressed[key]; }
bool CWindowsKeyboard::WasPressedOrReleased(int32_t key, bool) { return WasPressed(key); }

bool CWindowsKeyboard::AnyKeyPressed()
{
  for (bool pressed : m_Pressed)
    if (pressed)
      return true;
  return false;
}

// Stays true over several updates while the key is held, unlike WasPressed.
bool CWindowsKeyboard::IsKeyDown(int32_t key) { return IsKeyCode(key) && m_Down[key]; }
bool CWindowsKeyboard::IsShiftDown() { return m_Down[VK_SHIFT]; }
bool CWindowsKeyboard::IsCtrlDown() { return m_Down[VK_CONTROL]; }

// The window procedure passes key messages of Alt itself on only in a few combinations, so the down table
// rarely knows Alt; the platform's key state does.
bool CWindowsKeyboard::IsAltDown()
{
  return m_Down[VK_LMENU] || m_Down[VK_RMENU] || m_KeyState->GetAsyncKeyState(VK_MENU);
}

CKeyEvent CWindowsKeyboard::KeyEventFromName(const CString& name) { return KeyEventFromKeyName(name); }

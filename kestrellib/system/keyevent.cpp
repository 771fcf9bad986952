/*
 * Recognises editing keys by joining an event's stored code with the modifier state at the moment
 * of the call, not when the key was pressed. Held-key tests share one file-wide pointer: while it
 * is null, Ctrl and Shift read as up, so plain arrows still pass and every shortcut with a
 * modifier fails.
 */
#include "system/keyevent.h"

#include "system/keyboard.h"

namespace
{
KeyStateInterface* s_KeyState = nullptr;

constexpr int32_t VIRTUAL_SHIFT = 16;
constexpr int32_t VIRTUAL_CONTROL = 17;
constexpr int32_t VIRTUAL_INSERT = 45;

bool IsHeld(int32_t virtualKey) { return s_KeyState != nullptr && s_KeyState->GetAsyncKeyState(virtualKey); }
bool IsShiftHeld() { return IsHeld(VIRTUAL_SHIFT); }
} // namespace

void SetKeyEventKeyState(KeyStateInterface* state) { s_KeyState = state; }

KeyStateInterface* GetKeyEventKeyState() { return s_KeyState; }

bool IsControlHeld() { return IsHeld(VIRTUAL_CONTROL); }

bool IsShiftUp() { return !IsShiftHeld(); }

bool CKeyEvent::IsPlainLeft() const { return m_KeyCode == 37 && !IsControlHeld() && !IsShiftHeld(); }

bool CKeyEvent::IsPlainRight() const { return m_KeyCode == 39 && !IsControlHeld() && !IsShiftHeld(); }

bool CKeyEvent::IsShiftLeft() const { return IsKey(37) && IsShiftHeld(); }

bool CKeyEvent::IsShiftRight() const { return IsKey(39) && IsShiftHeld(); }

bool CKeyEvent::IsCopy() const { return m_KeyCode == VIRTUAL_INSERT && IsControlHeld(); }

bool CKeyEvent::IsPaste() const
{
  return (m_KeyCode == VIRTUAL_INSERT && IsShiftHeld()) || (m_KeyCode == 'V' && IsControlHeld());
}

CString CKeyEvent::GetText() const
{
  if (!IsCharacter())
    return CString();
  // Only the low byte of the code survives: 321 (0x141) becomes 0x41, "A".
  const char character = static_cast<char>(m_KeyCode);
  return CString(std::string(1, character));
}

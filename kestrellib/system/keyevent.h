// CKeyEvent: a key as the window procedure and the GUI see it: a key code and the message it came with, and the
// tests by which every caller recognises keys.
#pragma once

#include "core/string.h"

#include <cstdint>

class KeyStateInterface;

class CKeyEvent
{
public:
  static constexpr int32_t KEY_DOWN = 256;
  static constexpr int32_t CHARACTER = 258;

  constexpr CKeyEvent() = default;
  // keyCode: a virtual-key code (key-down messages) or a character code (character messages).
  constexpr CKeyEvent(int32_t keyCode, int32_t message) : m_KeyCode(keyCode), m_Message(message) {}

  constexpr int32_t GetKeyCode() const { return m_KeyCode; }
  // 256 for a key-down message, 258 for a character message, 0 for none.
  constexpr int32_t GetMessage() const { return m_Message; }
  constexpr bool operator==(const CKeyEvent& other) const = default;

  constexpr bool IsCharacter() const { return m_Message == CHARACTER; }
  constexpr bool IsEmpty() const { return m_KeyCode == 0 && m_Message == 0; }
  // Keys of a key-down (or any but a character) message.
  constexpr bool IsBackspace() const { return IsKey(8); }
  constexpr bool IsShift() const { return IsKey(16); }
  constexpr bool IsControl() const { return IsKey(17); }
  constexpr bool IsPause() const { return IsKey(19); }
  constexpr bool IsEnd() const { return IsKey(35); }
  constexpr bool IsHome() const { return IsKey(36); }
  constexpr bool IsUpArrow() const { return IsKey(38); }
  constexpr bool IsDownArrow() const { return IsKey(40); }
  // A typed space, not the space bar's key-down.
  constexpr bool IsSpace() const { return m_KeyCode == 32 && IsCharacter(); }
  // Codes of either message kind: a typed "!" is also a page up, a typed '"' a page down, and Tab comes twice.
  constexpr bool IsTab() const { return m_KeyCode == 9; }
  constexpr bool IsEscape() const { return m_KeyCode == 27; }
  constexpr bool IsPageUp() const { return m_KeyCode == 33; }
  constexpr bool IsPageDown() const { return m_KeyCode == 34; }
  // F1 to F24.
  constexpr bool IsFunctionKey() const { return m_KeyCode >= 112 && m_KeyCode <= 135; }
  // These also read whether Ctrl and Shift are held now. Left and right without modifiers take a typed "%" and
  // "'" too.
  bool IsPlainLeft() const;
  bool IsPlainRight() const;
  bool IsShiftLeft() const;
  bool IsShiftRight() const;
  // Ctrl+Insert.
  bool IsCopy() const;
  // Shift+Insert or Ctrl+V.
  bool IsPaste() const;
  // Three tests of the family that no key passes.
  constexpr bool IsReservedA() const { return false; }
  constexpr bool IsReservedB() const { return false; }
  constexpr bool IsReservedC() const { return false; }

  void Clear() { *this = CKeyEvent(); }
  // The character of a character message; empty otherwise.
  CString GetText() const;

private:
  constexpr bool IsKey(int32_t code) const { return m_KeyCode == code && !IsCharacter(); }

  int32_t m_KeyCode = 0;
  int32_t m_Message = 0;
};

// The keyboard state the held-key tests read (the platform's; not owned). None: no key is held.
void SetKeyEventKeyState(KeyStateInterface* state);
KeyStateInterface* GetKeyEventKeyState();
bool IsControlHeld();
bool IsShiftUp();

// CKeyEvent: a key as the window procedure and the GUI see it: a key code and the message it came with.
#pragma once

#include <cstdint>

class CKeyEvent
{
public:
  constexpr CKeyEvent() = default;
  // keyCode: a virtual-key code (key-down messages) or a character code (character messages).
  constexpr CKeyEvent(int32_t keyCode, int32_t message) : m_KeyCode(keyCode), m_Message(message) {}

  constexpr int32_t GetKeyCode() const { return m_KeyCode; }
  // 256 for a key-down message, 258 for a character message, 0 for none.
  constexpr int32_t GetMessage() const { return m_Message; }
  constexpr bool operator==(const CKeyEvent& other) const = default;

private:
  int32_t m_KeyCode = 0;
  int32_t m_Message = 0;
};

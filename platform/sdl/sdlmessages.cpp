/*
 * Turns each SDL event into zero or more window messages at the end of the caller's queue.
 * TranslateSdlEvent branches on the event type and leaves keys, text and buttons to helpers, which
 * append through Push in the order the window is to see them. Nothing is remembered between calls:
 * keys carry their own modifiers, while text and mouse events use those the caller passes in.
 * DropSdlPresses clears input from both SDL's queue and the translated one.
 */
#include "sdl/sdlmessages.h"

#include "core/codepage.h"
#include "sdl/virtualkeys.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace
{
constexpr LPARAM PREVIOUS_STATE = LPARAM(1) << 30;
constexpr LPARAM TRANSITION_STATE = LPARAM(1) << 31;
// WM_ACTIVATE: the high word is non-zero for a minimised window.
constexpr WPARAM MINIMISED = WPARAM(1) << 16;

void Push(std::deque<SWindowMessage>& messages, WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
  messages.push_back(SWindowMessage{window, message, wParam, lParam});
}

// Alt has no MK_ flag, so it is not reported here.
WPARAM ModifierFlags(SDL_Keymod modifiers)
{
  WPARAM flags = 0;
  if ((modifiers & KMOD_SHIFT) != 0)
    flags |= MK_SHIFT;
  if ((modifiers & KMOD_CTRL) != 0)
    flags |= MK_CONTROL;
  return flags;
}

// The bits are mapped one by one because the two layouts differ: SDL's mask for the right button
// is 4, while MK_RBUTTON is 2.
WPARAM ButtonFlags(uint32_t buttons)
{
  WPARAM flags = 0;
  if ((buttons & SDL_BUTTON_LMASK) != 0)
    flags |= MK_LBUTTON;
  if ((buttons & SDL_BUTTON_RMASK) != 0)
    flags |= MK_RBUTTON;
  if ((buttons & SDL_BUTTON_MMASK) != 0)
    flags |= MK_MBUTTON;
  return flags;
}

// The characters that Windows makes of these keys and SDL's text input leaves out.
int32_t ControlCharacterOf(int32_t virtualKey)
{
  switch (virtualKey)
  {
  case VK_RETURN:
  case VK_BACK:
  case VK_TAB:
  case VK_ESCAPE:
    return virtualKey;
  default:
    return 0;
  }
}

void TranslateKey(const SDL_KeyboardEvent& key, WindowHandle window, std::deque<SWindowMessage>& messages)
{
  // A key without a virtual-key code produces no message at all.
  const int32_t virtualKey = VirtualKeyFromScancode(key.keysym.scancode);
  if (virtualKey == 0)
    return;
  const bool down = key.type == SDL_KEYDOWN;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
  // Alt together with Control counts as an ordinary key. Alt itself is tested by key code, since
  // on its release the modifier state may already lack it.
  const bool system = virtualKey == VK_F10 || virtualKey == VK_MENU || (alt && !control);
  // Bits 16-23 take the low byte of SDL's own scancode, which is not the PC keyboard's number.
  // Enter is 40 (0x28) in SDL, so a first press gives 0x00280001, a repeat 0x40280001 and a
  // release sets bits 30 and 31 as well.
  LPARAM lParam = 1 | (static_cast<LPARAM>(key.keysym.scancode & 0xFF) << 16);
  if (alt)
    lParam |= KF_ALTDOWN_LPARAM;
  if (!down)
    lParam |= PREVIOUS_STATE | TRANSITION_STATE;
  else if (key.repeat != 0)
    lParam |= PREVIOUS_STATE;
  const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  Push(messages, window, message, static_cast<WPARAM>(virtualKey), lParam);
  const int32_t character = ControlCharacterOf(virtualKey);
  // Repeats pass this test too, so a held Backspace keeps sending WM_CHAR after each WM_KEYDOWN.
  if (down && !system && !control && character != 0)
    Push(messages, window, WM_CHAR, static_cast<WPARAM>(character), lParam);
}

void TranslateText(const char* text, WindowHandle window, SDL_Keymod modifiers, std::deque<SWindowMessage>& messages)
{
  // Only left Alt counts, so characters typed with right Alt (AltGr) stay plain WM_CHAR.
  const bool system = (modifiers & KMOD_LALT) != 0 && (modifiers & KMOD_CTRL) == 0;
  const CString characters = Utf8ToCp1252(std::string_view(text));
  // The cast through unsigned char keeps codes above 127 positive: 0xE9 arrives as 233, not as a
  // sign-extended value.
  for (int i = 0; i < characters.GetLength(); ++i)
    Push(messages, window, system ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(characters[i]), 1);
}

void TranslateButton(const SDL_MouseButtonEvent& button, WindowHandle window, SDL_Keymod modifiers,
                     std::deque<SWindowMessage>& messages)
{
  // Down, up and double click of the left, right and middle button.
  static constexpr uint32_t LEFT[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
  static constexpr uint32_t RIGHT[] = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
  static constexpr uint32_t MIDDLE[] = {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
  const uint32_t* messageSet = nullptr;
  WPARAM flag = 0;
  switch (button.button)
  {
  case SDL_BUTTON_LEFT:
    messageSet = LEFT;
    flag = MK_LBUTTON;
    break;
  case SDL_BUTTON_RIGHT:
    messageSet = RIGHT;
    flag = MK_RBUTTON;
    break;
  case SDL_BUTTON_MIDDLE:
    messageSet = MIDDLE;
    flag = MK_MBUTTON;
    break;
  // Other buttons, such as the side buttons, produce no message.
  default:
    return;
  }
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  // SDL counts clicks in a row, so each even press is a double click: clicks 1, 2, 3, 4 give down,
  // double, down, double.
  const bool doubleClick = down && button.clicks >= 2 && button.clicks % 2 == 0;
  const uint32_t message = doubleClick ? messageSet[2] : down ? messageSet[0] : messageSet[1];
  // A press includes its own button's flag; a release leaves it out, since the button is no longer
  // held.
  Push(messages, window, message, ModifierFlags(modifiers) | (down ? flag : 0), MakePositionLParam(button.x, button.y));
}
} // namespace

void TranslateSdlEvent(const SDL_Event& event, WindowHandle window, SDL_Keymod modifiers,
                       std::deque<SWindowMessage>& messages)
{
  switch (event.type)
  {
  case SDL_QUIT:
    Push(messages, window, WM_CLOSE, 0, 0);
    break;
  case SDL_WINDOWEVENT:
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
      Push(messages, window, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Push(messages, window, WM_ACTIVATE, 1, 0);
      Push(messages, window, WM_ACTIVATEAPP, 1, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Push(messages, window, WM_ACTIVATE, 0, 0);
      Push(messages, window, WM_ACTIVATEAPP, 0, 0);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // The low word stays 0, meaning inactive, so wParam is 0x10000.
      Push(messages, window, WM_ACTIVATE, MINIMISED, 0);
      break;
    case SDL_WINDOWEVENT_ENTER:
      Push(messages, window, WM_SETCURSOR, 0, 0);
      break;
    default:
      break;
    }
    break;
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    TranslateKey(event.key, window, messages);
    break;
  case SDL_TEXTINPUT:
    TranslateText(event.text.text, window, modifiers, messages);
    break;
  case SDL_MOUSEMOTION:
    Push(messages, window, WM_SETCURSOR, 0, 0);
    Push(messages, window, WM_MOUSEMOVE, ModifierFlags(modifiers) | ButtonFlags(event.motion.state),
         MakePositionLParam(event.motion.x, event.motion.y));
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    TranslateButton(event.button, window, modifiers, messages);
    break;
  case SDL_MOUSEWHEEL:
  {
    // 64 bits keep both the negation and the multiplication by WHEEL_DELTA from overflowing for
    // any 32-bit wheel value.
    int64_t notches = event.wheel.y;
    // A flipped wheel reports the opposite sign; turning it back keeps positive as "up" for the
    // receiver.
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
      notches = -notches;
    // The delta has 16 bits in the message: a larger turn is clamped to whole notches, never wrapped into
    // the other direction.
    constexpr int64_t MAX_DELTA = INT16_MAX / WHEEL_DELTA * WHEEL_DELTA;
    // With WHEEL_DELTA 120 the limit is 273 notches, or 32760: 300 notches would be 36000 and are
    // cut to 32760.
    const int64_t delta = std::clamp<int64_t>(notches * WHEEL_DELTA, -MAX_DELTA, MAX_DELTA);
    // A purely horizontal turn has y 0 and sends nothing.
    if (notches != 0)
      Push(messages, window, WM_MOUSEWHEEL,
           MakeWheelWParam(static_cast<int32_t>(delta), static_cast<uint32_t>(ModifierFlags(modifiers))), 0);
    break;
  }
  default:
    break;
  }
}

void DropSdlPresses(std::deque<SWindowMessage>& messages)
{
  // Pumping first brings input still waiting in the system into SDL's queue, where the flush below
  // can reach it.
  SDL_PumpEvents();
  // SDL_KEYUP and SDL_MOUSEBUTTONUP are left out on purpose: a key held before the drop must still
  // deliver its release.
  for (const Uint32 type : {SDL_KEYDOWN, SDL_TEXTEDITING, SDL_TEXTINPUT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN,
                            SDL_MOUSEWHEEL})
    SDL_FlushEvent(type);
  // The messages that remain keep their order.
  std::erase_if(messages, [](const SWindowMessage& message) { return IsPressMessage(message.message); });
}

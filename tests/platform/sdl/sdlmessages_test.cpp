/*
 * Feeds hand-built SDL events to TranslateSdlEvent and compares the window messages it queues by
 * number, parameters and order. Small builders fill in the event fields a case needs, and
 * Translate runs one event through a fresh queue and drops the window handle after checking it.
 * The cases cover keys, text, mouse and window events. No window is opened and SDL is not started,
 * since the translation gets all its input as arguments.
 */
#include "sdl/sdlmessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Stands in for a window: its address serves as the handle and its value is not read.
int WINDOW = 0;
WindowHandle const Window = &WINDOW;

// A window message without its window, so that expected lists can be written in braces and
// compared as whole vectors.
struct SMessage
{
  uint32_t message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const SMessage&) const = default;
};

// googletest uses this to print the lists when a comparison fails. The base goes back to decimal
// at the end, or later numbers in the same stream would come out in hex.
std::ostream& operator<<(std::ostream& out, const SMessage& m)
{
  return out << "{0x" << std::hex << m.message << ", " << std::dec << m.wParam << ", 0x" << std::hex << m.lParam
             << std::dec << "}";
}

// The modifiers argument serves text and mouse events, for which the cases pass the held keys
// separately. Key events carry theirs in keysym.mod, so the key cases leave it at KMOD_NONE.
std::vector<SMessage> Translate(const SDL_Event& event, SDL_Keymod modifiers = KMOD_NONE)
{
  std::deque<SWindowMessage> queue;
  TranslateSdlEvent(event, Window, modifiers, queue);
  std::vector<SMessage> messages;
  for (const SWindowMessage& m : queue)
  {
    EXPECT_EQ(m.window, Window);
    messages.push_back({m.message, m.wParam, m.lParam});
  }
  return messages;
}

// Sets the scancode but no keycode (keysym.sym), so the expected virtual keys have to come from
// the scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE, Uint8 repeat = 0)
{
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = modifiers;
  return event;
}

SDL_Event TextEvent(const char* utf8)
{
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // Longer text is cut so that the last byte of the field is not written; after shorter text
  // strncpy fills up with zeros.
  std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
  return event;
}

SDL_Event WindowEvent(Uint8 which)
{
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  return event;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, Uint8 clicks, int x, int y)
{
  SDL_Event event{};
  event.type = type;
  event.button.type = type;
  event.button.button = button;
  event.button.clicks = clicks;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// Bits 0 to 15 hold a repeat count of 1, and the SDL scancode starts at bit 16. SDL_SCANCODE_A is
// 4, which gives 0x00040001, or 0x40040001 with REPEAT and 0xC0040001 with UP.
LPARAM KeyLParam(SDL_Scancode scancode, LPARAM flags = 0) { return 1 | (LPARAM(scancode) << 16) | flags; }

// Bit 30 says the key was already down and bit 31 that it is being released. A release therefore
// sets both.
constexpr LPARAM REPEAT = LPARAM(1) << 30;
constexpr LPARAM UP = (LPARAM(1) << 30) | (LPARAM(1) << 31);
} // namespace

// A letter gives a key message alone, because its character arrives as a separate text event.
// Enter, backspace, tab and escape produce no text event, so their WM_CHAR has to follow the key
// message here; a second one for letters would type them twice.
TEST(SdlMessages, KeysBecomeKeyMessagesWithTheCharactersTextInputLeavesOut)
{
  struct SCase
  {
    const char* name;
    SDL_Event event;
    std::vector<SMessage> messages;
  };
  // Control or Alt held with Enter drops the added character. Alt alone turns key messages into
  // their WM_SYS forms, also when X is released under it, while Control with Alt keeps the plain
  // form but still carries the Alt flag. F10 is a system key even without Alt, so its flag stays
  // clear. Right Control reports the common VK_CONTROL, and a key with no virtual code queues
  // nothing.
  const SCase cases[] = {
      {"letter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A),
       {{WM_KEYDOWN, 'A', KeyLParam(SDL_SCANCODE_A)}}},
      {"letter held", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE, 1),
       {{WM_KEYDOWN, 'A', KeyLParam(SDL_SCANCODE_A, REPEAT)}}},
      {"letter released", KeyEvent(SDL_KEYUP, SDL_SCANCODE_A),
       {{WM_KEYUP, 'A', KeyLParam(SDL_SCANCODE_A, UP)}}},
      {"control", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, KMOD_RCTRL),
       {{WM_KEYDOWN, VK_CONTROL, KeyLParam(SDL_SCANCODE_RCTRL)}}},
      {"enter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN),
       {{WM_KEYDOWN, VK_RETURN, KeyLParam(SDL_SCANCODE_RETURN)},
        {WM_CHAR, '\r', KeyLParam(SDL_SCANCODE_RETURN)}}},
      {"keypad enter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER),
       {{WM_KEYDOWN, VK_RETURN, KeyLParam(SDL_SCANCODE_KP_ENTER)},
        {WM_CHAR, '\r', KeyLParam(SDL_SCANCODE_KP_ENTER)}}},
      {"backspace", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE),
       {{WM_KEYDOWN, VK_BACK, KeyLParam(SDL_SCANCODE_BACKSPACE)},
        {WM_CHAR, '\b', KeyLParam(SDL_SCANCODE_BACKSPACE)}}},
      {"tab", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_TAB),
       {{WM_KEYDOWN, VK_TAB, KeyLParam(SDL_SCANCODE_TAB)}, {WM_CHAR, '\t', KeyLParam(SDL_SCANCODE_TAB)}}},
      {"escape", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE),
       {{WM_KEYDOWN, VK_ESCAPE, KeyLParam(SDL_SCANCODE_ESCAPE)},
        {WM_CHAR, 27, KeyLParam(SDL_SCANCODE_ESCAPE)}}},
      {"control and enter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LCTRL),
       {{WM_KEYDOWN, VK_RETURN, KeyLParam(SDL_SCANCODE_RETURN)}}},
      {"alt and enter", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT),
       {{WM_SYSKEYDOWN, VK_RETURN, KeyLParam(SDL_SCANCODE_RETURN, KF_ALTDOWN_LPARAM)}}},
      {"alt", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT),
       {{WM_SYSKEYDOWN, VK_MENU, KeyLParam(SDL_SCANCODE_LALT, KF_ALTDOWN_LPARAM)}}},
      {"alt released", KeyEvent(SDL_KEYUP, SDL_SCANCODE_X, KMOD_LALT),
       {{WM_SYSKEYUP, 'X', KeyLParam(SDL_SCANCODE_X, KF_ALTDOWN_LPARAM | UP)}}},
      {"control and alt", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_LALT),
       {{WM_KEYDOWN, 'Q', KeyLParam(SDL_SCANCODE_Q, KF_ALTDOWN_LPARAM)}}},
      {"f10", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F10), {{WM_SYSKEYDOWN, VK_F10, KeyLParam(SDL_SCANCODE_F10)}}},
      {"f11", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11), {{WM_KEYDOWN, VK_F1 + 10, KeyLParam(SDL_SCANCODE_F11)}}},
      {"a key without code", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_MUTE), {}},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(Translate(c.event), c.messages) << c.name;
}

TEST(SdlMessages, TextInputBecomesWindows1252Characters)
{
  // Characters from text events carry a repeat count of 1 and no scancode.
  EXPECT_EQ(Translate(TextEvent("a")), (std::vector<SMessage>{{WM_CHAR, 'a', 1}}));
  // One event can hold several characters, and each gets its own message. C3 A9 is U+00E9, which
  // keeps its value 0xE9; E2 82 AC is U+20AC, the euro sign, which the code page has at 0x80.
  EXPECT_EQ(Translate(TextEvent("\xC3\xA9\xE2\x82\xAC")),
            (std::vector<SMessage>{{WM_CHAR, 0xE9, 1}, {WM_CHAR, 0x80, 1}}));
  // A character the code page lacks.
  EXPECT_EQ(Translate(TextEvent("\xE4\xB8\xAD")), (std::vector<SMessage>{{WM_CHAR, '?', 1}}));
  EXPECT_EQ(Translate(TextEvent("x"), KMOD_LALT), (std::vector<SMessage>{{WM_SYSCHAR, 'x', 1}}));
  // Alt Gr types characters.
  EXPECT_EQ(Translate(TextEvent("@"), KMOD_RALT), (std::vector<SMessage>{{WM_CHAR, '@', 1}}));
  // Left Alt together with Control counts as Alt Gr, so this stays WM_CHAR and not WM_SYSCHAR.
  EXPECT_EQ(Translate(TextEvent("@"), SDL_Keymod(KMOD_LALT | KMOD_LCTRL)),
            (std::vector<SMessage>{{WM_CHAR, '@', 1}}));
}

TEST(SdlMessages, MouseEventsBecomeButtonMoveAndWheelMessages)
{
  const LPARAM at = MakePositionLParam(12, 34);
  EXPECT_EQ(Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 12, 34)),
            (std::vector<SMessage>{{WM_LBUTTONDOWN, MK_LBUTTON, at}}));
  // The button flags describe the state after the event: a press includes its own button, a
  // release no longer does.
  EXPECT_EQ(Translate(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 12, 34)),
            (std::vector<SMessage>{{WM_LBUTTONUP, 0, at}}));
  // The double click comes from SDL's click count, not from timing in the translation.
  EXPECT_EQ(Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 12, 34)),
            (std::vector<SMessage>{{WM_LBUTTONDBLCLK, MK_LBUTTON, at}}));
  // A third click starts a new pair.
  EXPECT_EQ(Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 12, 34)),
            (std::vector<SMessage>{{WM_LBUTTONDOWN, MK_LBUTTON, at}}));
  // Shift and Control come from the modifiers argument and are combined with the button flags;
  // left and right keys count alike.
  EXPECT_EQ(Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 12, 34), KMOD_LSHIFT),
            (std::vector<SMessage>{{WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, at}}));
  EXPECT_EQ(Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 12, 34)),
            (std::vector<SMessage>{{WM_RBUTTONDBLCLK, MK_RBUTTON, at}}));
  EXPECT_EQ(Translate(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 12, 34), KMOD_RCTRL),
            (std::vector<SMessage>{{WM_MBUTTONUP, MK_CONTROL, at}}));
  // The extra side buttons have no message here and are dropped.
  EXPECT_TRUE(Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 12, 34)).empty());

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 5;
  motion.motion.y = 6;
  // For motion the held buttons come from the event's own mask. WM_SETCURSOR has to come before
  // WM_MOUSEMOVE, as the comparison includes the order.
  motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK;
  EXPECT_EQ(Translate(motion), (std::vector<SMessage>{{WM_SETCURSOR, 0, 0},
                                                       {WM_MOUSEMOVE, MK_LBUTTON | MK_MBUTTON,
                                                        MakePositionLParam(5, 6)}}));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // One notch is a delta of 120, so -2 gives -240, and the flipped direction turns that into 240.
  wheel.wheel.y = 1;
  EXPECT_EQ(Translate(wheel), (std::vector<SMessage>{{WM_MOUSEWHEEL, MakeWheelWParam(120), 0}}));
  wheel.wheel.y = -2;
  EXPECT_EQ(Translate(wheel), (std::vector<SMessage>{{WM_MOUSEWHEEL, MakeWheelWParam(-240), 0}}));
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(Translate(wheel), (std::vector<SMessage>{{WM_MOUSEWHEEL, MakeWheelWParam(240), 0}}));
  // A turn beyond the 16 bits of the delta is clamped to whole notches in its own direction.
  const struct
  {
    int32_t y;
    bool flipped;
    // The delta is a signed 16-bit value, at most 32767. 273 notches give 32760 and still fit; 274
    // would give 32880, so it stays at 32760. INT32_MIN flipped has to come out positive although
    // its negation does not fit in 32 bits, so the limit must be applied without negating the raw
    // value as an int32_t.
    int32_t delta;
  } large[] = {
      {273, false, 32760},  {274, false, 32760},       {300, false, 32760},        {-300, false, -32760},
      {300, true, -32760},  {INT32_MAX, false, 32760}, {INT32_MIN, false, -32760}, {INT32_MIN, true, 32760},
  };
  for (const auto& c : large)
  {
    wheel.wheel.y = c.y;
    wheel.wheel.direction = c.flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    EXPECT_EQ(Translate(wheel), (std::vector<SMessage>{{WM_MOUSEWHEEL, MakeWheelWParam(c.delta), 0}})) << c.y;
  }
  // A purely horizontal turn queues nothing, not even a wheel message with delta 0.
  wheel.wheel.y = 0;
  wheel.wheel.x = 1;
  EXPECT_TRUE(Translate(wheel).empty());
}

TEST(SdlMessages, WindowEventsBecomeCloseActivationAndCursorMessages)
{
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Quitting the program and closing the window both end in the same WM_CLOSE.
  EXPECT_EQ(Translate(quit), (std::vector<SMessage>{{WM_CLOSE, 0, 0}}));
  EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE)), (std::vector<SMessage>{{WM_CLOSE, 0, 0}}));
  // The window's activation comes before the application's, for gain and loss alike.
  EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)),
            (std::vector<SMessage>{{WM_ACTIVATE, 1, 0}, {WM_ACTIVATEAPP, 1, 0}}));
  EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)),
            (std::vector<SMessage>{{WM_ACTIVATE, 0, 0}, {WM_ACTIVATEAPP, 0, 0}}));
  // The low word 0 means inactive and the nonzero high word means minimized. No WM_ACTIVATEAPP
  // goes with it.
  EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)), (std::vector<SMessage>{{WM_ACTIVATE, 0x10000, 0}}));
  // Entering the window asks for the cursor to be set again, as a mouse move does.
  EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_ENTER)), (std::vector<SMessage>{{WM_SETCURSOR, 0, 0}}));
  EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_MOVED)).empty());
}

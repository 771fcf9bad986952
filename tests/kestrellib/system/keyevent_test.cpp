// The key tests every caller recognises keys by: which codes and message kinds each accepts, and the ones that
// also read whether Ctrl and Shift are held.
#include "system/keyevent.h"

#include "system/keyboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The tests below put 16 for Shift and 17 for Ctrl into the set.
class FakeKeyState : public KeyStateInterface
{
public:
  bool GetAsyncKeyState(int32_t key) override { return held.count(key) != 0; }
  std::set<int32_t> held;
};

// The event tests that read nothing but the event, by name.
std::vector<std::string> Passed(const CKeyEvent& e)
{
  // Running an event through the whole table shows which tests reject it as well as which accept
  // it. Names come out in table order, so expected lists must keep that order, such as "character"
  // before "tab"; a new row here may add a name to existing cases.
  const struct
  {
    const char* name;
    bool (CKeyEvent::*test)() const;
  } tests[] = {
      {"character", &CKeyEvent::IsCharacter}, {"empty", &CKeyEvent::IsEmpty},
      {"backspace", &CKeyEvent::IsBackspace}, {"shift", &CKeyEvent::IsShift},
      {"control", &CKeyEvent::IsControl},     {"pause", &CKeyEvent::IsPause},
      {"space", &CKeyEvent::IsSpace},         {"end", &CKeyEvent::IsEnd},
      {"home", &CKeyEvent::IsHome},           {"up", &CKeyEvent::IsUpArrow},
      {"down", &CKeyEvent::IsDownArrow},      {"tab", &CKeyEvent::IsTab},
      {"escape", &CKeyEvent::IsEscape},       {"pageup", &CKeyEvent::IsPageUp},
      {"pagedown", &CKeyEvent::IsPageDown},   {"function", &CKeyEvent::IsFunctionKey},
      {"reservedA", &CKeyEvent::IsReservedA}, {"reservedB", &CKeyEvent::IsReservedB},
      {"reservedC", &CKeyEvent::IsReservedC},
  };
  std::vector<std::string> passed;
  for (const auto& t : tests)
    if ((e.*t.test)())
      passed.push_back(t.name);
  return passed;
}

// The same code means different things in the two kinds: 38 is the up arrow as a key-down and "&"
// as a character.
constexpr int32_t DOWN = CKeyEvent::KEY_DOWN;
constexpr int32_t CHAR = CKeyEvent::CHARACTER;
} // namespace

TEST(KeyEventTest, EachTestTakesItsCodeInTheMessageKindsItAccepts)
{
  using V = std::vector<std::string>;
  // Each row gives the full list of tests that pass, so an extra match fails too. Code 32 passes
  // nothing as a key-down but is a space as a character. The function keys are checked at both
  // ends of their range: 112 and 135 pass, 111 and 136 do not. Code 0 as a key-down is not empty;
  // only the default event is.
  const struct
  {
    CKeyEvent event;
    V passed;
  } cases[] = {
      {{}, {"empty"}},
      {{8, DOWN}, {"backspace"}},
      {{8, CHAR}, {"character"}},
      {{16, DOWN}, {"shift"}},
      {{17, DOWN}, {"control"}},
      {{19, DOWN}, {"pause"}},
      {{32, DOWN}, {}},
      {{32, CHAR}, {"character", "space"}},
      {{35, DOWN}, {"end"}},
      {{36, DOWN}, {"home"}},
      {{38, DOWN}, {"up"}},
      {{40, DOWN}, {"down"}},
      {{38, CHAR}, {"character"}},
      // Tab comes as a key-down and a character: both pass.
      {{9, DOWN}, {"tab"}},
      {{9, CHAR}, {"character", "tab"}},
      {{27, CHAR}, {"character", "escape"}},
      {{33, DOWN}, {"pageup"}},
      // A typed "!" and '"' pass the page tests: callers test for a character first.
      {{33, CHAR}, {"character", "pageup"}},
      {{34, CHAR}, {"character", "pagedown"}},
      {{111, DOWN}, {}},
      {{112, DOWN}, {"function"}},
      {{123, DOWN}, {"function"}},
      {{135, DOWN}, {"function"}},
      {{136, DOWN}, {}},
      {{0, DOWN}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Passed(c.event), c.passed) << c.event.GetKeyCode() << "/" << c.event.GetMessage();
}

TEST(KeyEventTest, HeldKeyTestsReadTheKeyboardStateAtTheMomentOfTheCall)
{
  FakeKeyState state;
  // The events keep no modifiers of their own. They are built once, while nothing is held, and
  // their answers change below as the held set changes.
  SetKeyEventKeyState(&state);
  const CKeyEvent left(37, DOWN);
  const CKeyEvent right(39, DOWN);
  // 37 is the left arrow as a key-down and "%" as a character.
  const CKeyEvent percent(37, CHAR);
  // Insert has two uses: with Shift it pastes, with Ctrl it copies.
  const CKeyEvent insert(45, DOWN);
  const CKeyEvent v('V', DOWN);

  EXPECT_TRUE(left.IsPlainLeft());
  EXPECT_TRUE(right.IsPlainRight());
  EXPECT_TRUE(percent.IsPlainLeft()) << "a typed % with no modifier passes";
  EXPECT_FALSE(left.IsShiftLeft());
  EXPECT_FALSE(insert.IsCopy());
  EXPECT_FALSE(insert.IsPaste());
  EXPECT_FALSE(v.IsPaste());
  EXPECT_FALSE(IsControlHeld());
  EXPECT_TRUE(IsShiftUp());

  state.held = {16};
  EXPECT_FALSE(left.IsPlainLeft());
  EXPECT_TRUE(left.IsShiftLeft());
  EXPECT_TRUE(right.IsShiftRight());
  EXPECT_FALSE(percent.IsShiftLeft()) << "no character passes the shifted arrows";
  EXPECT_TRUE(insert.IsPaste());
  EXPECT_FALSE(insert.IsCopy());
  EXPECT_FALSE(IsShiftUp());

  // Assigning replaces the whole set, so Shift is up again and only Ctrl is held.
  state.held = {17};
  EXPECT_FALSE(right.IsPlainRight());
  EXPECT_TRUE(insert.IsCopy());
  EXPECT_TRUE(v.IsPaste());
  // Ctrl with V passes as a paste, but Ctrl with C as a key-down does not pass as a copy.
  EXPECT_FALSE(CKeyEvent('C', DOWN).IsCopy());
  EXPECT_TRUE(IsControlHeld());

  // The key state is a local object reached through a global pointer, so the pointer has to be
  // cleared before the test ends.
  SetKeyEventKeyState(nullptr);
  EXPECT_FALSE(insert.IsCopy()) << "without a key state nothing is held";
  // A plain arrow needs no modifier held, so it still passes when there is no key state to ask.
  EXPECT_TRUE(left.IsPlainLeft());
}

TEST(KeyEventTest, TextClearAndEquality)
{
  CKeyEvent typed('a', CHAR);
  EXPECT_EQ(typed.GetText(), "a");
  // Code 233 gives back the single byte 0xE9, not a two-byte UTF-8 sequence.
  EXPECT_EQ(CKeyEvent(static_cast<int32_t>(0xE9), CHAR).GetText(), "\xE9");
  // Only characters have text; a key-down gives an empty string even for a letter's code.
  EXPECT_TRUE(CKeyEvent('A', DOWN).GetText().IsEmpty());
  // Equality compares the message kind as well as the code.
  EXPECT_NE(typed, CKeyEvent('a', DOWN));
  typed.Clear();
  EXPECT_TRUE(typed.IsEmpty());
  EXPECT_EQ(typed, CKeyEvent());
  EXPECT_EQ(Passed(typed), (std::vector<std::string>{"empty"}));
}

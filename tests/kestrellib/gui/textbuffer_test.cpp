// The editable text: wrapping to a width, typing and the editing keys, the cursor, selections with the clipboard, the
// limits, and what the observers hear.
#include "gui/textbuffer.h"

#include "gui/packedposition.h"
#include "scene/font.h"
#include "system/keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The same number means different things under the two messages: 36 sent as KEY moves the cursor
// to the start, while sent as CHAR it types "$".
constexpr int32_t KEY = 256;
constexpr int32_t CHAR = CTextBuffer::CHARACTER_MESSAGE;

// Every byte 8 pixels wide, lines 20 high.
class FixedFont : public CFont
{
public:
  FixedFont() { SetByteWidth(8); }
  int32_t GetLineHeight() const override { return 20; }
};

// A flag stays as set until the test resets it, so each one is cleared right after the press it is
// meant for; left on, it would go along with every later key.
class HeldKeys : public CNullKeyboard
{
public:
  bool IsShiftDown() override { return shift; }
  bool IsCtrlDown() override { return ctrl; }
  bool shift = false;
  bool ctrl = false;
};

class Counter : public CTextBufferObserver
{
public:
  void OnReserved() override {}
  void OnTextChanged() override { ++changed; }
  void OnReturn() override { ++returns; }
  int changed = 0;
  int returns = 0;
};

uint32_t At(int column, int line) { return PackPosition(column, line); }

class TextBufferTest : public ::testing::Test
{
protected:
  // Only m_Buffer is wired like this. The buffers that tests make for themselves have no keyboard
  // and no observer, and a clipboard only where one is passed.
  TextBufferTest()
  {
    m_Buffer.SetKeyboard(&m_Keys);
    m_Buffer.AddObserver(&m_Counter);
  }
  void Type(const std::string& text)
  {
    // One OnKey for each character, so five letters are five changes to the observers. The cast
    // keeps bytes above 127 from arriving as negative codes where char is signed.
    for (char c : text)
      m_Buffer.OnKey(static_cast<unsigned char>(c), CHAR);
  }
  void Press(int32_t key) { m_Buffer.OnKey(key, KEY); }

  FixedFont m_Font;
  CString m_Clipboard;
  HeldKeys m_Keys;
  Counter m_Counter;
  CTextBuffer m_Buffer{&m_Font, &m_Clipboard};
};
} // namespace

TEST_F(TextBufferTest, WrapsAtTheLastSpaceThatFitsAndCutsWordsWiderThanTheWidth)
{
  // At width 63 the rest "def ghi" is 56 pixels and would fit by itself, but one "O" more makes
  // 64, so "ghi" gets a line of its own. The word of ten letters falls into pieces of 4, 4 and 2.
  struct Case
  {
    int width;
    const char* text;
    const char* shown;
    int lines;
  } cases[] = {
      // "abc def " is 64 pixels, and one "O" more makes the width: the second space becomes the break.
      {72, "abc def ghi", "abc def\nghi", 2},
      {63, "abc def ghi", "abc\ndef\nghi", 3},
      // A word: cut after the first prefix that reaches the width less one "O" (40 - 8 = 32: four letters).
      {40, "abcdefghij", "abcd\nefgh\nij", 3},
      {200, "one\ntwo", "one\ntwo", 2},
      {200, "", "", 1},
  };
  for (const Case& c : cases)
  {
    CTextBuffer buffer(&m_Font);
    buffer.SetMaxLength(c.width, 2000);
    buffer.Clear(c.text);
    EXPECT_EQ(buffer.GetText(), CString(c.shown)) << c.width << " " << c.text;
    EXPECT_EQ(buffer.GetLineCount(), c.lines) << c.text;
    EXPECT_EQ(buffer.GetRawText(), c.text) << "wrapping never changes the raw text";
  }
}

TEST_F(TextBufferTest, AddedBreaksAreNotCountedInRawPositions)
{
  m_Buffer.SetMaxLength(40, 2000);
  m_Buffer.Clear("abcdefghij");
  EXPECT_EQ(m_Buffer.GetCursor(), At(2, 2)) << "after the last character";
  EXPECT_EQ(m_Buffer.GetCharacterAt(At(0, 1)), 'e');
  // This place is index 5 of the shown "abcd\nefgh\nij" but index 4 of the raw text. The X has to
  // go in at 4; counting the added break would put it behind the 'e'.
  m_Buffer.SetCursor(At(0, 1));
  Type("X");
  EXPECT_EQ(m_Buffer.GetRawText(), "abcdXefghij");
}

TEST_F(TextBufferTest, TypingInsertsAtTheCursorAndTheMovesStayInsideTheText)
{
  Type("hello");
  EXPECT_EQ(m_Buffer.GetCursor(), At(5, 0));
  Press(37);
  Press(37);
  Type("X");
  EXPECT_EQ(m_Buffer.GetRawText(), "helXlo");
  Press(36);
  EXPECT_EQ(m_Buffer.GetCursor(), At(0, 0)) << "Home as a key";
  Press(37);
  EXPECT_EQ(m_Buffer.GetCursor(), At(0, 0)) << "nothing before the start";
  Type("A");
  EXPECT_EQ(m_Buffer.GetRawText(), "AhelXlo") << "put in front";
  Press(35);
  Press(39);
  EXPECT_EQ(m_Buffer.GetCursor(), At(7, 0)) << "End as a key, and nothing after the end";
  // As characters, the codes of Home and End are "$" and "#".
  m_Buffer.OnKey(36, CHAR);
  m_Buffer.OnKey(35, CHAR);
  EXPECT_EQ(m_Buffer.GetRawText(), "AhelXlo$#");
  // Five letters of "hello", then X, A, "$" and "#" make nine; the cursor moves add nothing.
  EXPECT_EQ(m_Counter.changed, 9);
}

TEST_F(TextBufferTest, BackspaceAndDeleteRemoveAroundTheCursor)
{
  Type("abcd");
  Type("\b");
  EXPECT_EQ(m_Buffer.GetRawText(), "abc");
  EXPECT_EQ(m_Buffer.GetCursor(), At(3, 0));
  Press(36);
  Press(46);
  EXPECT_EQ(m_Buffer.GetRawText(), "bc") << "Delete takes the character at the cursor";
  // Read after the Delete that took the 'a', so the checks below cover only the Backspace at the
  // start, which is announced although it removes nothing, and the Delete at the end, which is
  // not.
  const int heard = m_Counter.changed;
  Type("\b");
  EXPECT_EQ(m_Buffer.GetRawText(), "bc") << "at the very start Backspace has nothing to take";
  EXPECT_EQ(m_Counter.changed, heard + 1);
  Press(35);
  Press(46);
  EXPECT_EQ(m_Buffer.GetRawText(), "bc") << "nothing to delete after the end";
  EXPECT_EQ(m_Counter.changed, heard + 1) << "Delete tells nobody";
}

TEST_F(TextBufferTest, BackspaceOverALineBreakLeavesTheCursorWhereTheLinesJoin)
{
  m_Buffer.SetMultiLine(true);
  Type("ab\rcd");
  ASSERT_EQ(m_Buffer.GetRawText(), "ab\ncd");
  m_Buffer.SetCursor(At(0, 1));
  Type("\b");
  EXPECT_EQ(m_Buffer.GetRawText(), "abcd");
  EXPECT_EQ(m_Buffer.GetCursor(), At(2, 0));
  EXPECT_EQ(m_Buffer.GetLineCount(), 1);
}

TEST_F(TextBufferTest, EnterTellsTheObserversAndBreaksTheLineOnlyInAMultiLineBuffer)
{
  Type("ab\r");
  EXPECT_EQ(m_Buffer.GetRawText(), "ab");
  EXPECT_EQ(m_Counter.returns, 1);
  m_Buffer.SetMultiLine(true);
  Type("\rc");
  EXPECT_EQ(m_Buffer.GetRawText(), "ab\nc");
  EXPECT_EQ(m_Buffer.GetCursor(), At(1, 1));
  EXPECT_EQ(m_Counter.returns, 2);
  // Shift with key 37 selects the "c". The Enter that follows neither replaces the selection nor
  // adds a break, and the observers are not told.
  m_Keys.shift = true;
  Press(37);
  m_Keys.shift = false;
  Type("\r");
  EXPECT_EQ(m_Counter.returns, 2) << "not while text is selected";
  EXPECT_EQ(m_Buffer.GetRawText(), "ab\nc");
}

TEST_F(TextBufferTest, ShiftSelectsAndTheClipboardTakesAndGivesTheSelection)
{
  Type("hello world");
  m_Keys.shift = true;
  for (int i = 0; i < 5; ++i)
    Press(37);
  m_Keys.shift = false;
  EXPECT_TRUE(m_Buffer.HasSelection());
  EXPECT_EQ(m_Buffer.GetSelectedText(), "world");
  m_Keys.ctrl = true;
  Press(45);
  m_Keys.ctrl = false;
  EXPECT_EQ(m_Clipboard, CString("world")) << "Ctrl+Insert copies";

  // Backspace over a selection made leftwards: the cursor stays at the start of what went.
  Type("\b");
  EXPECT_EQ(m_Buffer.GetRawText(), "hello ");
  EXPECT_EQ(m_Buffer.GetCursor(), At(6, 0));
  EXPECT_FALSE(m_Buffer.HasSelection());

  m_Keys.ctrl = true;
  Press(86);
  m_Keys.ctrl = false;
  EXPECT_EQ(m_Buffer.GetRawText(), "hello world") << "Ctrl+V pastes";
  m_Keys.shift = true;
  // Key 45 copied with Ctrl above and pastes with Shift. The first paste left the cursor at column
  // 11, so the second "world" lands behind it and replaces nothing.
  Press(45);
  m_Keys.shift = false;
  EXPECT_EQ(m_Buffer.GetRawText(), "hello worldworld") << "Shift+Insert pastes once";

  m_Buffer.SetCursor(At(0, 0));
  m_Buffer.SelectRight();
  m_Buffer.SelectRight();
  m_Buffer.Cut();
  EXPECT_EQ(m_Clipboard, CString("he"));
  EXPECT_EQ(m_Buffer.GetRawText(), "llo worldworld");
  EXPECT_EQ(m_Buffer.GetCursor(), At(0, 0));
  m_Buffer.MoveRight();
  EXPECT_TRUE(m_Buffer.GetSelectedText().empty());
}

TEST_F(TextBufferTest, WordMovesStopAfterSpacesAndExclamationMarks)
{
  Type("go on! now");
  m_Keys.ctrl = true;
  // An exclamation mark just before the cursor is stepped over alone.
  const struct
  {
    // In "go on! now" the spaces are at 2 and 6 and the mark at 5. Going left from 10, the stops
    // are 7 behind the space, 6 behind the mark, 5 before it, then 3 and 0. Going right they are
    // 3, 6, 7 and 10, so 5 is a stop in one direction only. The repeated 0 and 10 show that the
    // ends hold.
    int32_t key;
    int column;
  } steps[] = {{37, 7}, {37, 6}, {37, 5}, {37, 3}, {37, 0}, {37, 0}, {39, 3}, {39, 6}, {39, 7}, {39, 10}, {39, 10}};
  for (const auto& step : steps)
  {
    Press(step.key);
    EXPECT_EQ(m_Buffer.GetCursor(), At(step.column, 0)) << step.key << " to " << step.column;
  }
  m_Keys.ctrl = false;
}

TEST_F(TextBufferTest, UpAndDownKeepTheColumnInsideTheShorterLine)
{
  m_Buffer.SetMultiLine(true);
  Type("abcdef\rab\rabcd");
  m_Buffer.SetCursor(At(1, 2));
  Press(38);
  EXPECT_EQ(m_Buffer.GetCursor(), At(1, 1)) << "the column stays where it fits";
  m_Buffer.SetCursor(At(4, 0));
  Press(40);
  EXPECT_EQ(m_Buffer.GetCursor(), At(2, 1)) << "clamped to the shorter line";
  // The column lost to the short line is not remembered: "abcd" has room for column 4, but the
  // cursor arrives at 2. The second press finds no further line and changes nothing.
  Press(40);
  Press(40);
  EXPECT_EQ(m_Buffer.GetCursor(), At(2, 2)) << "nothing below the last line";
  m_Buffer.MoveToLastLine();
  EXPECT_EQ(m_Buffer.GetCursor(), At(4, 2));
}

TEST_F(TextBufferTest, LimitsRefuseCharactersAndLines)
{
  // The character limit holds after an insertion: the one that would pass it is cut to what fits.
  m_Buffer.SetMaxCharacters(4);
  m_Buffer.InsertText("abc");
  // There is room for one character of "de" and for none of "f", yet both calls count among the
  // four changes checked below.
  m_Buffer.InsertText("de");
  m_Buffer.InsertText("f");
  EXPECT_EQ(m_Buffer.GetRawText(), "abcd");
  m_Buffer.SetMaxCharacters(5);
  m_Buffer.InsertText("e");
  EXPECT_EQ(m_Buffer.GetRawText(), "abcde");
  EXPECT_EQ(m_Counter.changed, 4) << "a refused insertion still tells the observers";

  m_Buffer.AddExcludedCharacter('x');
  m_Buffer.AddExcludedCharacter('x');
  m_Buffer.SetMaxCharacters(100);
  m_Buffer.InsertText("x");
  EXPECT_EQ(m_Buffer.GetRawText(), "abcde");
  EXPECT_EQ(m_Counter.changed, 4) << "an excluded character tells nobody";
  m_Buffer.InsertText("xx");
  EXPECT_EQ(m_Buffer.GetRawText(), "abcdexx") << "only single characters are refused";

  // Height 64 over lines of 20 leaves 3.2: five lines lose characters until four remain.
  CTextBuffer lines(&m_Font);
  lines.SetUnlimited(false);
  lines.SetMultiLine(true);
  lines.SetMaxLength(200, 64);
  // Taking off the "5" leaves a fifth, empty line behind the last break, so that break has to go
  // as well. The fraction in 3.2 admits a fourth line, although four lines are 80 pixels high.
  lines.InsertText("1\n2\n3\n4\n5");
  EXPECT_EQ(lines.GetRawText(), "1\n2\n3\n4");
  EXPECT_EQ(lines.GetLineCount(), 4);
  lines.SetMaxLines(2);
  lines.InsertText("6");
  EXPECT_EQ(lines.GetLineCount(), 2);
  EXPECT_EQ(lines.GetRawText(), "1\n2");
}

// With insert mode off what is typed replaces the characters after the cursor, up to the end of its line, and the
// rest goes in; with unclipped off an insertion that would make the line wider than the box is refused.
TEST_F(TextBufferTest, OverwriteAndUnclippedModesChangeWhatAnInsertionDoes)
{
  // Each case turns off one mode and leaves the other on. Typing goes character by character: for
  // "xyz" at column 1 of "ab\ncd" the x replaces the b, then y and z meet the end of the line and
  // go in before the break, which is not overwritten. Width 36 holds four letters (32 pixels) but
  // not five (40), wherever the fifth is put.
  const struct
  {
    const char* what;
    const char* text;
    uint32_t cursor;
    bool insertMode;
    bool unclipped;
    int32_t width;
    const char* typed;
    const char* result;
  } cases[] = {
      {"overwrite at the start", "abc", At(0, 0), false, true, 256, "xy", "xyc"},
      {"overwrite in the middle", "abcd", At(1, 0), false, true, 256, "xy", "axyd"},
      {"overwrite past the line's end", "ab\ncd", At(1, 0), false, true, 256, "xyz", "axyz\ncd"},
      {"overwrite at a line's end inserts", "ab\ncd", At(2, 0), false, true, 256, "xy", "abxy\ncd"},
      {"overwrite at the end appends", "abc", At(3, 0), false, true, 256, "xy", "abcxy"},
      {"a line that fits takes the character", "abc", At(3, 0), true, false, 36, "d", "abcd"},
      {"a line that would be wider refuses it", "abcd", At(4, 0), true, false, 36, "e", "abcd"},
      {"in the middle as well", "abcd", At(1, 0), true, false, 36, "x", "abcd"},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE(test.what);
    CTextBuffer buffer(&m_Font);
    buffer.SetMultiLine(true);
    buffer.SetMaxLength(test.width, 2000);
    // The starting text and the cursor are set before the modes change, so only the typed
    // characters meet the mode under test.
    buffer.InsertText(test.text);
    buffer.SetCursor(test.cursor);
    buffer.SetInsertMode(test.insertMode);
    buffer.SetUnclipped(test.unclipped);
    for (const char c : std::string(test.typed))
      buffer.OnKey(static_cast<unsigned char>(c), CHAR);
    EXPECT_EQ(buffer.GetRawText(), test.result);
  }

  // An edit box of 250 characters that holds 248 takes two more of a six-character insertion, and a paste far
  // beyond the limit keeps the limit.
  CTextBuffer box(&m_Font);
  box.SetMaxCharacters(250);
  box.InsertText(std::string(248, 'x').c_str());
  box.InsertText("abcdef");
  EXPECT_EQ(box.GetRawText(), std::string(248, 'x') + "ab");
  CTextBuffer pasted(&m_Font, &m_Clipboard);
  pasted.SetMaxCharacters(250);
  m_Clipboard = std::string(100000, 'p').c_str();
  pasted.Paste();
  EXPECT_EQ(pasted.GetRawText().size(), 250u);
}

TEST_F(TextBufferTest, TheCursorPixelFollowsTheMeasuredColumn)
{
  m_Buffer.SetMultiLine(true);
  Type("abc\rde");
  // The cursor is behind "de": two letters of 8 pixels and a fixed 3 to the right, on a second
  // line that starts at 20.
  EXPECT_EQ(m_Buffer.GetCursorPixelPosition(), PackPosition(2 * 8 + 3, 20));
  m_Buffer.SetCursor(At(1, 0));
  EXPECT_EQ(m_Buffer.GetCursorPixelPosition(), PackPosition(8 + 3, 0));
  // Measures the cursor's column in the given text instead of the buffer's own; up to column 1
  // both are 8 pixels wide.
  EXPECT_EQ(m_Buffer.GetCursorPixelPositionIn("**"), PackPosition(8 + 3, 0));
}

TEST_F(TextBufferTest, LineRangesJoinTheWrappedLines)
{
  CTextBuffer buffer(&m_Font);
  buffer.SetMaxLength(40, 2000);
  buffer.Clear("aa bb cc dd");
  ASSERT_EQ(buffer.GetText(), CString("aa\nbb\ncc\ndd"));
  EXPECT_EQ(buffer.GetFirstLines(2), CString("aa\nbb\n..."));
  EXPECT_EQ(buffer.GetFirstLines(4), CString("aa\nbb\ncc\ndd"));
  EXPECT_EQ(buffer.GetLastLines(2), CString("cc\ndd"));
  EXPECT_EQ(buffer.GetLineRange(1, 3), CString("bb\ncc\n"));
  EXPECT_EQ(buffer.GetLineRange(2, 2), CString());
}

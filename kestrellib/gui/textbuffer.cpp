/*
 * Edits one raw text through a cursor that is held as a column and a line of the word-wrapped
 * display lines. Keys enter at OnKey, which hands them to the moving, selecting, inserting and
 * removing methods. An edit turns the cursor into a raw index with RawIndex, alters m_Text, calls
 * Changed so that the cached lines count as stale, and, where the cursor moves, places it again
 * with PlaceCursorAt. GetLines wraps the text again only when it is next asked for lines. Line
 * count and current line length are cached too, so the methods refresh them after changing the
 * text or the line.
 */
#include "gui/textbuffer.h"

#include "gui/packedposition.h"
#include "scene/font.h"
#include "system/keyboard.h"

#include <algorithm>

namespace
{
// Several of these numbers are also printable characters, such as 37 for Left and '%', so OnKey
// tells them apart by the message kind.
constexpr int32_t KEY_BACKSPACE = 8;
constexpr int32_t KEY_ENTER = 13;
constexpr int32_t KEY_END = 35;
constexpr int32_t KEY_HOME = 36;
constexpr int32_t KEY_LEFT = 37;
constexpr int32_t KEY_UP = 38;
constexpr int32_t KEY_RIGHT = 39;
constexpr int32_t KEY_DOWN = 40;
constexpr int32_t KEY_INSERT = 45;
constexpr int32_t KEY_DELETE = 46;
constexpr int32_t KEY_V = 86;

bool IsWordDelimiter(char c) { return c == ' ' || c == '!'; }

// Bounds last by the number of lines, so callers may pass a larger one; first at or beyond the end
// gives an empty string.
std::string Join(const std::vector<CTextBuffer::SLine>& lines, size_t first, size_t last)
{
  std::string joined;
  for (size_t i = first; i < last && i < lines.size(); ++i)
    joined += lines[i].text;
  return joined;
}
} // namespace

CTextBuffer::CTextBuffer(CFont* font, CString* clipboard) : m_Font(font), m_Clipboard(clipboard) {}

void CTextBuffer::SetNoWrap(bool on)
{
  m_NoWrap = on;
  Changed();
}

void CTextBuffer::AddExcludedCharacter(char c)
{
  if (std::find(m_Excluded.begin(), m_Excluded.end(), c) == m_Excluded.end())
    m_Excluded.push_back(c);
}

uint32_t CTextBuffer::GetCursor() const { return m_Column | (static_cast<uint32_t>(m_Line) << 16); }

// Neither half is checked against the text. RawIndex later limits a position beyond it to the end
// of the text.
void CTextBuffer::SetCursor(uint32_t packed)
{
  m_Column = static_cast<uint16_t>(packed & 0xFFFF);
  m_Line = static_cast<uint16_t>(packed >> 16);
  RefreshLineLength();
}

uint32_t CTextBuffer::GetSizeLimits() const { return m_WrapWidth | (static_cast<uint32_t>(m_HeightLimit) << 16); }

void CTextBuffer::SetSizeLimits(uint32_t packed)
{
  SetMaxLength(static_cast<int32_t>(packed & 0xFFFF), static_cast<int32_t>(packed >> 16));
}

// Both values are narrowed to 16 bits, so 65535 is the largest that is kept as given. The lines
// depend on the width, hence Changed.
void CTextBuffer::SetMaxLength(int32_t width, int32_t height)
{
  m_WrapWidth = static_cast<uint16_t>(width);
  m_HeightLimit = static_cast<uint16_t>(height);
  Changed();
}

// The count is limited to the text's length first, so a column beyond the end of a line measures
// the whole line.
int32_t CTextBuffer::Width(const std::string& text, size_t count) const
{
  count = std::min(count, text.size());
  if (m_Font == nullptr)
    return FIXED_CHARACTER_SIZE * static_cast<int32_t>(count);
  return m_Font->GetTextWidth(text.c_str(), static_cast<int32_t>(count));
}

int32_t CTextBuffer::LineHeight() const { return m_Font != nullptr ? m_Font->GetLineHeight() : FIXED_CHARACTER_SIZE; }

// Takes display lines off the front of a copy until the remainder fits. A line must leave room for
// one "O": with the fixed metrics and a width of 256 that is 15 characters, as 15 * 16 + 16 = 256.
// A cut at a space puts the break in the space's place and keeps the length; a cut inside a word
// adds a break and marks the line soft. RawIndex relies on that difference.
void CTextBuffer::WrapText(const std::string& text, std::vector<SLine>& lines) const
{
  lines.clear();
  std::string rest = text;
  const int32_t wrap = m_WrapWidth;
  const int32_t o = Width("O", 1);
  while (!m_NoWrap && !rest.empty())
  {
    // Only the piece up to the next line break is measured, so a break in the text always ends a
    // display line.
    const size_t brk = rest.find('\n');
    const size_t end = brk == std::string::npos ? rest.size() : brk;
    const int32_t width = Width(rest, end);
    if (width + o <= wrap)
    {
      if (brk == std::string::npos)
        break;
      lines.push_back(SLine{rest.substr(0, brk + 1), false});
      rest.erase(0, brk + 1);
      continue;
    }
    // Only an estimate of the capacity, made at the first piece that is too wide. A width of 320
    // with an "O" of 16 and a wrap of 256 gives 336 / 256 + 1 = 2, times 1.5, so 3 lines.
    if (lines.empty())
      lines.reserve(static_cast<size_t>(1.5 * ((width + o) / std::max(wrap, 1) + 1)));
    // The fit count: the fewest characters that reach the width less one "O", found by halving and stepping.
    size_t low = 0;
    size_t high = end;
    while (high - low > 1)
    {
      const size_t mid = (low + high) / 2;
      if (Width(rest, mid) >= wrap - o)
        high = mid;
      else
        low = mid;
    }
    // With 20 fixed-size characters and a wrap of 256 the halving ends at low = 14, which measures
    // 224; one step to 15 reaches the 240 sought.
    size_t fit = low;
    while (fit < end && Width(rest, fit) < wrap - o)
      ++fit;
    // At least one character per line, or a wrap narrower than "O" would never end.
    fit = std::max<size_t>(fit, 1);
    // The cut goes to a space only when the first word fits on a line by itself and a space lies
    // among the fitting characters. Otherwise the word itself is cut.
    const size_t firstSpace = rest.find(' ');
    const size_t lastSpace = rest.rfind(' ', fit - 1);
    if (firstSpace != std::string::npos && firstSpace < end && Width(rest, firstSpace) + o <= wrap &&
        lastSpace != std::string::npos)
    {
      lines.push_back(SLine{rest.substr(0, lastSpace) + "\n", false});
      rest.erase(0, lastSpace + 1);
    }
    else
    {
      lines.push_back(SLine{rest.substr(0, fit) + "\n", true});
      rest.erase(0, fit);
    }
  }
  // What is left is the last fitting piece or, without wrapping, the whole text, still split at
  // its own breaks. A closing break adds no empty line after it, so "ab\n" gives one line.
  size_t start = 0;
  while (start < rest.size())
  {
    const size_t brk = rest.find('\n', start);
    const size_t stop = brk == std::string::npos ? rest.size() : brk + 1;
    lines.push_back(SLine{rest.substr(start, stop - start), false});
    start = stop;
  }
}

// The reference is to the cached vector. A call after Changed refills it, so references to single
// lines do not outlive an edit.
const std::vector<CTextBuffer::SLine>& CTextBuffer::GetLines()
{
  if (m_Dirty)
  {
    WrapText(m_Text, m_Lines);
    m_Dirty = false;
  }
  return m_Lines;
}

CString CTextBuffer::GetText()
{
  const std::vector<SLine>& lines = GetLines();
  return CString(Join(lines, 0, lines.size()));
}

// A negative count gives all lines, 0 gives none.
CString CTextBuffer::GetLastLines(int32_t count)
{
  const std::vector<SLine>& lines = GetLines();
  const size_t first = count < 0 || static_cast<size_t>(count) >= lines.size() ? 0 : lines.size() - count;
  return CString(Join(lines, first, lines.size()));
}

CString CTextBuffer::GetLineRange(int32_t first, int32_t last)
{
  if (first < 0 || first >= last)
    return CString();
  return CString(Join(GetLines(), first, last));
}

// The last line taken keeps its break, so the "..." then stands on a row of its own. A count of 0
// or less gives just "..." when there are lines.
CString CTextBuffer::GetFirstLines(int32_t count)
{
  const std::vector<SLine>& lines = GetLines();
  const size_t last = std::max(count, 0);
  std::string joined = Join(lines, 0, last);
  if (last < lines.size())
    joined += "...";
  return CString(joined);
}

std::string CTextBuffer::GetDisplayLine(int32_t line)
{
  const std::vector<SLine>& lines = GetLines();
  if (line < 0 || static_cast<size_t>(line) >= lines.size())
    return std::string();
  std::string text = lines[line].text;
  if (!text.empty() && text.back() == '\n')
    text.pop_back();
  return text;
}

size_t CTextBuffer::RawIndex(uint16_t column, uint16_t line)
{
  const std::vector<SLine>& lines = GetLines();
  // The line after a closing break has no record of its own: it starts at the end of the text.
  if (line >= lines.size())
    return m_Text.size();
  size_t index = 0;
  for (size_t i = 0; i < line; ++i)
    index += lines[i].text.size() - (lines[i].soft ? 1 : 0);
  return std::min(index + column, m_Text.size());
}

void CTextBuffer::PlaceCursorAt(size_t index)
{
  std::string shown;
  if (index < m_Text.size())
  {
    std::vector<SLine> lines;
    WrapText(m_Text.substr(0, index), lines);
    shown = Join(lines, 0, lines.size());
  }
  else
    shown = GetText().GetStdString();
  const size_t lastBreak = shown.rfind('\n');
  m_Line = static_cast<uint16_t>(std::count(shown.begin(), shown.end(), '\n'));
  m_Column = static_cast<uint16_t>(lastBreak == std::string::npos ? shown.size() : shown.size() - lastBreak - 1);
}

// Also refreshes m_LineCount, which the test needs up to date.
bool CTextBuffer::IsAtEnd()
{
  RefreshLineCount();
  return m_Line >= m_LineCount - 1 && m_Column >= static_cast<int32_t>(GetDisplayLine(m_LineCount - 1).size());
}

// Counts the empty line after a closing break, which GetLines does not hold: "ab\n" has 2 lines
// here, and an empty text has 1.
void CTextBuffer::RefreshLineCount()
{
  const CString text = GetText();
  m_LineCount = text.Count('\n') + 1;
}

// The End key takes its column from this cached length, so it has to be refreshed whenever the
// cursor changes line or the line's text changes.
void CTextBuffer::RefreshLineLength() { m_CurrentLineLength = static_cast<int32_t>(GetDisplayLine(m_Line).size()); }

void CTextBuffer::TextChanged()
{
  Notify([](CTextBufferObserver* observer) { observer->OnTextChanged(); });
}

// Text and cursor are reset first so that InsertText sees an append to an empty text. The new text
// goes through the same limits as typing, and InsertText tells the observers.
void CTextBuffer::Clear(const CString& text)
{
  m_Text.clear();
  m_Column = 0;
  m_Line = 0;
  Changed();
  RefreshLineCount();
  InsertText(text);
}

char CTextBuffer::GetCharacterAt(uint32_t packed)
{
  const size_t index = RawIndex(static_cast<uint16_t>(packed & 0xFFFF), static_cast<uint16_t>(packed >> 16));
  return index < m_Text.size() ? m_Text[index] : '\0';
}

// Works in a fixed order: find the raw index, work out what is overwritten, cut to the character
// limit, check the width, replace, then trim to the height. Observers are told at the end even
// when nothing went in, except after an excluded character.
void CTextBuffer::InsertText(const CString& text)
{
  std::string s = text.GetStdString();
  // The exclusion holds for single characters only; a longer text may contain them.
  if (s.size() == 1 && std::find(m_Excluded.begin(), m_Excluded.end(), s[0]) != m_Excluded.end())
    return;
  const bool append = IsAtEnd();
  size_t index = 0;
  if (append)
    index = m_Text.size();
  else if (m_Column != 0 || m_Line != 0)
    index = CursorIndex();
  // Overwriting replaces what follows the cursor up to the end of its line; the rest goes in as inserted.
  size_t replaced = 0;
  if (!m_InsertMode)
  {
    const size_t lineEnd = RawIndex(static_cast<uint16_t>(GetDisplayLine(m_Line).size()), m_Line);
    replaced = std::min(s.size(), lineEnd > index ? lineEnd - index : 0);
  }
  // The limit holds after the insertion: a longer one is cut to what still fits.
  const size_t kept = m_Text.size() - replaced;
  // A maximum of 0 or less leaves no room at all. With a maximum of 10, a text of 10 and 3
  // characters overwritten, 7 are kept and 3 may go in.
  const size_t room = m_MaxCharacters <= 0 || kept >= static_cast<size_t>(m_MaxCharacters)
                          ? 0
                          : static_cast<size_t>(m_MaxCharacters) - kept;
  if (s.size() > room)
    s.resize(room);
  // The insertion may have been cut, and no more characters may be overwritten than go in.
  replaced = std::min(replaced, s.size());
  // A box that does not clip refuses what would make its line wider than the box.
  if (!m_Unclipped && !s.empty())
  {
    // Tries the insertion on a copy of the cursor's line, only up to the insertion's first break,
    // since the rest would land on later lines.
    std::string line = GetDisplayLine(m_Line);
    line.insert(std::min<size_t>(m_Column, line.size()), s.substr(0, s.find('\n')));
    if (Width(line, line.size()) > m_WrapWidth)
      s.clear();
  }
  const size_t inserted = s.size();
  if (inserted > 0)
  {
    // Changed has to come before the cursor is placed: at the end of the text PlaceCursorAt reads
    // the cached lines.
    m_Text.replace(index, replaced, s);
    Changed();
    PlaceCursorAt(index + inserted);
    if (append && m_NoWrap)
      m_Line = 0;
  }
  RefreshLineLength();
  RefreshLineCount();
  // The maximum number of lines is applied only here, so it has no effect on an unlimited box or
  // with a height limit of 0.
  if (!m_Unlimited && m_HeightLimit > 0)
  {
    // A limit of 64 with lines of 16 gives 4 rows. The test uses the line count less one, so 5
    // lines stay and a sixth starts the trimming.
    const float rows = static_cast<float>(m_HeightLimit) / static_cast<float>(LineHeight());
    while (!m_Text.empty() &&
           (static_cast<float>(m_LineCount - 1) > rows || (m_MaxLines >= 0 && m_LineCount > m_MaxLines)))
    {
      // Each pass takes the character before the cursor and refreshes m_LineCount for the loop's
      // test. A pass that removes nothing ends the loop, which would otherwise not stop.
      const size_t before = m_Text.size();
      RemoveBeforeCursor(true);
      if (m_Text.size() == before)
        break;
    }
  }
  TextChanged();
}

// The anchor may lie on either side of the cursor; the range comes out ordered, with end
// exclusive.
void CTextBuffer::GetSelectionRange(size_t& start, size_t& end)
{
  const size_t anchor = RawIndex(m_AnchorColumn, m_AnchorLine);
  const size_t cursor = CursorIndex();
  start = std::min(anchor, cursor);
  end = std::max(anchor, cursor);
}

void CTextBuffer::UpdateSelectedText()
{
  size_t start = 0;
  size_t end = 0;
  GetSelectionRange(start, end);
  m_SelectedText = m_Text.substr(start, end - start);
  m_Selecting = true;
}

bool CTextBuffer::IsShiftDown() const { return m_Keyboard != nullptr && m_Keyboard->IsShiftDown(); }
bool CTextBuffer::IsCtrlDown() const { return m_Keyboard != nullptr && m_Keyboard->IsCtrlDown(); }

// Home and End are handled first because their codes as typed characters are '$' and '#'. In key
// messages Ctrl is tested before Shift for Left, Right and Insert, so Ctrl wins when both are
// held.
void CTextBuffer::OnKey(int32_t code, int32_t kind)
{
  const bool character = kind == CHARACTER_MESSAGE;
  if (code == KEY_HOME || code == KEY_END)
  {
    if (character)
      InsertText(code == KEY_HOME ? "$" : "#");
    else if (code == KEY_HOME)
      m_Column = 0;
    else
      m_Column = static_cast<uint16_t>(m_CurrentLineLength);
    return;
  }
  const bool shift = IsShiftDown();
  const bool ctrl = IsCtrlDown();
  if (character)
  {
    if (code == KEY_BACKSPACE)
    {
      // With text selected, DeleteForward removes the selection and puts the cursor at its start.
      if (!m_SelectedText.empty())
        DeleteForward();
      else
        Backspace();
      RefreshLineLength();
    }
    else if (code == KEY_ENTER)
    {
      // Enter does nothing while text is selected. Otherwise the observers get OnReturn in a
      // single-line box as well, and in a multi-line box after the break has gone in.
      if (m_SelectedText.empty())
      {
        if (m_MultiLine)
          InsertText("\n");
        Notify([](CTextBufferObserver* observer) { observer->OnReturn(); });
      }
    }
    else
      InsertText(CString(static_cast<char>(code)));
  }
  else
  {
    if (code == KEY_DELETE && !shift)
    {
      DeleteForward();
      RefreshLineLength();
    }
    else if (code == KEY_DOWN)
      MoveDown();
    else if (code == KEY_UP)
      MoveUp();
    else if (code == KEY_RIGHT && !ctrl && !shift)
      MoveRight();
    else if (code == KEY_LEFT && !ctrl && !shift)
      MoveLeft();
    else if (code == KEY_LEFT && ctrl)
      MoveWordLeft();
    else if (code == KEY_RIGHT && ctrl)
      MoveWordRight();
    else if (code == KEY_LEFT && shift)
      SelectLeft();
    else if (code == KEY_RIGHT && shift)
      SelectRight();
    else if (code == KEY_INSERT && ctrl)
      Copy();
    else if (code == KEY_INSERT && shift)
      Paste();
  }
  if (code == KEY_V && ctrl)
    Paste();
}

void CTextBuffer::MoveLeft()
{
  m_SelectedText.clear();
  if (m_Column > 0)
    --m_Column;
  else if (m_Line > 0)
  {
    MoveUp();
    MoveToLineEnd();
  }
  // Replaces the -1 that MoveToLineEnd may just have set, so a step sideways ends the sticking to
  // line ends.
  m_PreferredColumn = m_Column;
  m_Selecting = false;
  RefreshLineLength();
}

void CTextBuffer::MoveRight()
{
  m_SelectedText.clear();
  if (!IsAtEnd())
    PlaceCursorAt(CursorIndex() + 1);
  m_PreferredColumn = m_Column;
  m_Selecting = false;
  RefreshLineLength();
}

void CTextBuffer::MoveUp()
{
  m_SelectedText.clear();
  if (m_Line == 0)
    return;
  --m_Line;
  m_Column = static_cast<uint16_t>(std::min<size_t>(m_Column, GetDisplayLine(m_Line).size()));
  RefreshLineLength();
}

void CTextBuffer::MoveDown()
{
  m_SelectedText.clear();
  if (m_Line + 1 >= m_LineCount)
    return;
  ++m_Line;
  m_Column = static_cast<uint16_t>(std::min<size_t>(m_Column, GetDisplayLine(m_Line).size()));
  RefreshLineLength();
  // After MoveToLineEnd the cursor keeps to the line ends while it goes down, however long the
  // lines are.
  if (m_PreferredColumn == -1)
    MoveToLineEnd();
}

void CTextBuffer::MoveToLineEnd()
{
  m_SelectedText.clear();
  m_Column = static_cast<uint16_t>(GetDisplayLine(m_Line).size());
  m_PreferredColumn = -1;
  RefreshLineLength();
}

void CTextBuffer::MoveToLineStart()
{
  m_SelectedText.clear();
  m_Column = 0;
}

void CTextBuffer::MoveToLastLine()
{
  m_Line = static_cast<uint16_t>(std::max(m_LineCount - 1, 0));
  MoveToLineEnd();
}

// Stops behind the next delimiter, or at the line's end without one: in "hello world" column 0
// goes to 6. From the line's end it goes to the start of the next line.
void CTextBuffer::MoveWordRight()
{
  m_SelectedText.clear();
  const std::string line = GetDisplayLine(m_Line);
  if (m_Column >= line.size())
  {
    if (m_Line + 1 < m_LineCount)
    {
      ++m_Line;
      m_Column = 0;
      RefreshLineLength();
    }
    return;
  }
  size_t next = m_Column;
  while (next < line.size() && !IsWordDelimiter(line[next]))
    ++next;
  m_Column = static_cast<uint16_t>(next < line.size() ? next + 1 : line.size());
}

// Goes to the start of the word before the cursor: in "hello world" column 11 goes to 6, then to
// 0. A '!' right before the cursor is a stop of its own.
void CTextBuffer::MoveWordLeft()
{
  m_SelectedText.clear();
  // Bounded by the number of lines: each pass either ends or goes up one line.
  for (int32_t pass = 0; pass <= m_LineCount; ++pass)
  {
    const std::string line = GetDisplayLine(m_Line);
    const size_t column = std::min<size_t>(m_Column, line.size());
    if (column > 0 && line[column - 1] == '!')
    {
      m_Column = static_cast<uint16_t>(column - 1);
      return;
    }
    // Starts two characters back to pass over a delimiter right before the cursor, which would
    // otherwise hold the cursor in place.
    for (size_t i = column >= 2 ? column - 2 : 0; i >= 1 && i < column; --i)
      if (IsWordDelimiter(line[i]))
      {
        m_Column = static_cast<uint16_t>(i + 1);
        return;
      }
    // The raw character before the line tells whether a word begins here. After a soft cut it
    // belongs to the same word, so the search goes on from the end of the line above.
    const size_t lineStart = RawIndex(0, m_Line);
    const char before = lineStart > 0 ? m_Text[lineStart - 1] : '\n';
    if (m_Line == 0 || before == '\t' || before == '\n' || IsWordDelimiter(before))
    {
      m_Column = 0;
      return;
    }
    --m_Line;
    m_Column = static_cast<uint16_t>(GetDisplayLine(m_Line).size());
    RefreshLineLength();
  }
}

// An active selection keeps its anchor, so repeated steps extend it.
void CTextBuffer::BeginSelection()
{
  if (m_Selecting)
    return;
  m_AnchorColumn = m_Column;
  m_AnchorLine = m_Line;
}

// The anchor is set before the move. MoveLeft drops the selection, and UpdateSelectedText turns it
// on again over the new range: from column 3 of "abcd" two calls select "bc".
void CTextBuffer::SelectLeft()
{
  BeginSelection();
  MoveLeft();
  UpdateSelectedText();
}

void CTextBuffer::SelectRight()
{
  BeginSelection();
  MoveRight();
  UpdateSelectedText();
}

void CTextBuffer::SelectToLineStart()
{
  BeginSelection();
  MoveToLineStart();
  UpdateSelectedText();
}

void CTextBuffer::Backspace() { RemoveBeforeCursor(false); }

// An active selection is removed in place of a single character.
void CTextBuffer::RemoveBeforeCursor(bool firstAtStart)
{
  if (m_Selecting)
    DeleteSelectionToStart();
  else if (m_Column == 0 && m_Line == 0)
  {
    // Typed at the start, Backspace has nothing before it to take; the trimming to the height limit takes the
    // first character.
    if (firstAtStart && !m_Text.empty())
    {
      m_Text.erase(0, 1);
      Changed();
    }
  }
  else
  {
    const size_t index = CursorIndex();
    if (index > 0)
    {
      m_Text.erase(index - 1, 1);
      Changed();
      // Placed by raw index: a removed line break joins two lines, which a column move would miss.
      PlaceCursorAt(index - 1);
    }
    m_PreferredColumn = m_Column;
    m_Selecting = false;
  }
  // The count must be fresh for the next test: a removal can leave fewer lines than the cursor's
  // line needs.
  RefreshLineCount();
  if (m_Line >= m_LineCount)
    MoveToLastLine();
  RefreshLineLength();
  m_SelectedText.clear();
  TextChanged();
}

// A single character is taken after the cursor, so the cursor's column and line stay as they are.
void CTextBuffer::DeleteForward()
{
  if (m_Selecting)
    DeleteSelectionToStart();
  else if (!IsAtEnd())
  {
    const size_t index = CursorIndex();
    if (index < m_Text.size())
    {
      m_Text.erase(index, 1);
      Changed();
    }
  }
  RefreshLineCount();
  m_SelectedText.clear();
}

void CTextBuffer::DeleteSelectionToStart()
{
  size_t start = 0;
  size_t end = 0;
  GetSelectionRange(start, end);
  DeleteSelection();
  // The range's start: an anchor after the cursor no longer lies inside the shortened text.
  PlaceCursorAt(start);
}

// Leaves the cursor's column and line alone; DeleteSelectionToStart adds that step.
void CTextBuffer::DeleteSelection()
{
  size_t start = 0;
  size_t end = 0;
  GetSelectionRange(start, end);
  m_Text.erase(start, end - start);
  Changed();
  m_SelectedText.clear();
  m_Selecting = false;
}

// With nothing selected the clipboard is set to an empty text.
void CTextBuffer::Copy()
{
  if (m_Clipboard != nullptr)
    *m_Clipboard = CString(m_SelectedText);
}

// Without a clipboard the selected text is still removed.
void CTextBuffer::Cut()
{
  if (m_Selecting)
  {
    if (m_Clipboard != nullptr)
      *m_Clipboard = CString(m_SelectedText);
    m_SelectedText.clear();
    size_t start = 0;
    size_t end = 0;
    GetSelectionRange(start, end);
    m_Text.erase(start, end - start);
    Changed();
    PlaceCursorAt(start);
    RefreshLineCount();
  }
  m_Selecting = false;
}

void CTextBuffer::Paste()
{
  // The selection ends before the insertion, because trimming to the height limit would otherwise
  // remove the selected range instead of one character.
  m_Selecting = false;
  if (m_Clipboard == nullptr || m_Clipboard->IsEmpty())
    return;
  const CString text = *m_Clipboard;
  InsertText(text);
}

uint32_t CTextBuffer::GetCursorPixelPosition()
{
  const uint32_t cursor = GetCursor();
  if (m_PixelCached && cursor == m_CachedPixelCursor)
    return m_CachedPixel;
  const int32_t x = Width(GetDisplayLine(m_Line), m_Column) + 3;
  const int32_t y = m_Unlimited ? m_Line * LineHeight() : 0;
  m_CachedPixel = PackPosition(x, y);
  m_CachedPixelCursor = cursor;
  m_PixelCached = true;
  return m_CachedPixel;
}

uint32_t CTextBuffer::GetCursorPixelPositionIn(const CString& display)
{
  return PackPosition(Width(display.GetStdString(), m_Column) + 3, m_Line * LineHeight());
}

// Without wrapping the width follows the raw length, so 20 characters give 320 by 64. With
// wrapping the height grows from the fifth line on: 4 breaks give 80.
uint32_t CTextBuffer::GetContentSize()
{
  const int32_t breaks = GetText().Count('\n');
  if (m_NoWrap)
    return PackPosition(FIXED_CHARACTER_SIZE * static_cast<int32_t>(m_Text.size()), 64);
  if (breaks > 2)
    return PackPosition(m_WrapWidth, FIXED_CHARACTER_SIZE * (breaks + 1));
  return PackPosition(m_WrapWidth, 64);
}

uint32_t CTextBuffer::GetScrollOffset()
{
  const int32_t breaks = GetText().Count('\n');
  if (m_NoWrap)
    return PackPosition(FIXED_CHARACTER_SIZE * static_cast<int32_t>(m_Text.size()) - 256, 64);
  if (breaks > 3)
    return PackPosition(0, FIXED_CHARACTER_SIZE * (m_Line - 3));
  return PackPosition(0, 0);
}

// CTextBuffer: editable text. One raw text, its word-wrapped display lines, a cursor, an optional selection, the
// editing keys, length and height limits, and observers told of changes. Controls embed it; screens also use it alone
// to wrap a text to a width (GetText returns the text with a line break at every wrap point).
#pragma once

#include "core/observable.h"
#include "core/string.h"
#include "gui/observers.h"

#include <cstdint>
#include <string>
#include <vector>

class CFont;
class CKeyboard;

class CTextBuffer : public CObservable<CTextBufferObserver>
{
public:
  // One display line. A soft line was cut inside a word: its closing break is not in the raw text.
  struct SLine
  {
    std::string text;
    bool soft = false;
  };

  // The window message of a typed character; any other kind is a key message with a virtual-key code.
  static constexpr int32_t CHARACTER_MESSAGE = 258;
  static constexpr int32_t DEFAULT_MAX_CHARACTERS = 1000000;
  // Without a font every character is this wide and a line this high.
  static constexpr int32_t FIXED_CHARACTER_SIZE = 16;

  // Neither is owned. Without a font the fixed 16-pixel metrics measure; without a clipboard, copy and paste do
  // nothing.
  explicit CTextBuffer(CFont* font = nullptr, CString* clipboard = nullptr);

  void SetFont(CFont* font) { m_Font = font; }
  void SetClipboard(CString* clipboard) { m_Clipboard = clipboard; }
  // Where Shift and Ctrl are read; without one neither is held.
  void SetKeyboard(CKeyboard* keyboard) { m_Keyboard = keyboard; }

  int32_t GetLineCount() const { return m_LineCount; }
  int32_t GetCurrentLineLength() const { return m_CurrentLineLength; }
  bool IsInsertMode() const { return m_InsertMode; }
  bool IsUnclipped() const { return m_Unclipped; }
  bool IsUnlimited() const { return m_Unlimited; }
  bool IsNoWrap() const { return m_NoWrap; }
  // Off: what is typed replaces the characters after the cursor up to the end of its line.
  void SetInsertMode(bool on) { m_InsertMode = on; }
  // Off: an insertion that would make the cursor's line wider than the wrap width is refused.
  void SetUnclipped(bool on) { m_Unclipped = on; }
  void SetUnlimited(bool on) { m_Unlimited = on; }
  void SetNoWrap(bool on);
  void SetMultiLine(bool on) { m_MultiLine = on; }
  // -1: no maximum.
  void SetMaxLines(int32_t lines) { m_MaxLines = lines; }
  void SetMaxCharacters(int32_t count) { m_MaxCharacters = count; }
  // A one-character insertion of the character is refused from now on.
  void AddExcludedCharacter(char c);

  // Column in the low, line in the high 16 bits.
  uint32_t GetCursor() const;
  void SetCursor(uint32_t packed);
  // Wrap width in the low, height limit in the high 16 bits.
  uint32_t GetSizeLimits() const;
  void SetSizeLimits(uint32_t packed);
  // The wrap width and the height limit in pixels.
  void SetMaxLength(int32_t width, int32_t height);
  // x in the low, y in the high 16 bits: the caret's pixel offset in the display lines.
  uint32_t GetCursorPixelPosition();
  // As GetCursorPixelPosition, x measured in the given display line (a masked one).
  uint32_t GetCursorPixelPositionIn(const CString& display);
  // Width in the low, height in the high 16 bits, in the fixed 16-pixel metrics.
  uint32_t GetContentSize();
  uint32_t GetScrollOffset();

  // The text replaced, the cursor at its start, then the new text inserted as typed.
  void Clear(const CString& text);
  const std::string& GetRawText() const { return m_Text; }
  // The raw character at a packed (column, line) position; 0 beyond the text.
  char GetCharacterAt(uint32_t packed);
  // code: a character or a virtual-key code, by kind.
  void OnKey(int32_t code, int32_t kind);
  void InsertText(const CString& text);

  // The display lines joined: the text with a break at every wrap point.
  CString GetText();
  CString GetLastLines(int32_t count);
  // Lines first up to last (exclusive).
  CString GetLineRange(int32_t first, int32_t last);
  // The first lines, followed by "..." when more lines exist.
  CString GetFirstLines(int32_t count);

  void SelectLeft();
  void MoveLeft();
  void SelectRight();
  void MoveRight();
  void MoveUp();
  void MoveDown();
  void MoveToLineEnd();
  void MoveToLineStart();
  void MoveToLastLine();
  void SelectToLineStart();
  void MoveHome() { MoveToLineStart(); }
  void MoveWordLeft();
  void MoveWordRight();

  // Nothing at the very start of the text.
  void Backspace();
  void DeleteForward();

  bool HasSelection() const { return m_Selecting; }
  const std::string& GetSelectedText() const { return m_SelectedText; }
  void Cut();
  void Paste();
  void DeleteSelection();
  void Copy();

  // Cuts the text into display lines at the wrap width.
  void WrapText(const std::string& text, std::vector<SLine>& lines) const;
  const std::vector<SLine>& GetLines();
  // Display line n without its break; "" beyond the lines.
  std::string GetDisplayLine(int32_t line);

private:
  int32_t Width(const std::string& text, size_t count) const;
  // Backspace; at the very start of the text it takes the first character when told to.
  void RemoveBeforeCursor(bool firstAtStart);
  int32_t LineHeight() const;
  size_t RawIndex(uint16_t column, uint16_t line);
  size_t CursorIndex() { return RawIndex(m_Column, m_Line); }
  void PlaceCursorAt(size_t index);
  bool IsAtEnd();
  void RefreshLineCount();
  void RefreshLineLength();
  void Changed()
  {
    m_Dirty = true;
    m_PixelCached = false;
  }
  void TextChanged();
  // The raw range between the selection anchor and the cursor.
  void GetSelectionRange(size_t& start, size_t& end);
  void UpdateSelectedText();
  // The anchor at the cursor unless a selection is active.
  void BeginSelection();
  // The selection removed and the cursor at its start.
  void DeleteSelectionToStart();
  bool IsShiftDown() const;
  bool IsCtrlDown() const;

  CFont* m_Font;
  CString* m_Clipboard;
  CKeyboard* m_Keyboard = nullptr;
  std::string m_Text;
  int32_t m_PreferredColumn = 0;
  uint16_t m_Column = 0;
  uint16_t m_Line = 0;
  int32_t m_LineCount = 1;
  int32_t m_CurrentLineLength = 0;
  uint16_t m_WrapWidth = 256;
  uint16_t m_HeightLimit = 64;
  bool m_InsertMode = true;
  std::string m_SelectedText;
  bool m_Selecting = false;
  uint16_t m_AnchorColumn = 0;
  uint16_t m_AnchorLine = 0;
  uint32_t m_CachedPixel = 0;
  uint32_t m_CachedPixelCursor = 0;
  bool m_PixelCached = false;
  std::vector<char> m_Excluded;
  bool m_MultiLine = false;
  bool m_Unclipped = true;
  bool m_Unlimited = true;
  bool m_NoWrap = false;
  int32_t m_MaxLines = -1;
  int32_t m_MaxCharacters = DEFAULT_MAX_CHARACTERS;
  std::vector<SLine> m_Lines;
  bool m_Dirty = true;
};

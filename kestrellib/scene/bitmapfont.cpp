/*
 * Loads a bitmap font's page texture and glyph metrics, then measures, shortens and wraps text
 * with them. Load fills the glyph table from the ".fnt" description, and the width calculations
 * add up Advance, which includes kerning. MeasureText, TruncateText and WrapText pass over in-text
 * codes through FittingCode, while GetTextWidth handles codes itself and only when m_Formatted is
 * set. Characters without a glyph take no width. Colour codes live in one table shared by the
 * fonts, not in the font whose script block defined them.
 */
#include "scene/bitmapfont.h"

#include "scene/bitmapfont_local.h"

#include "core/exception.h"
#include "gfx/primitivescontainer.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cstring>

using namespace bitmapfont;

namespace
{
// A slot counts as free while its code is UNDEFINED, so no separate flag is kept.
struct SColourCode
{
  uint8_t code = ColorCodeTable::UNDEFINED;
  CColor colour;
};

// With 256 slots, any uint8_t is a valid index and the callers need no range check.
std::array<SColourCode, 256>& ColourCodes()
{
  static std::array<SColourCode, 256> table;
  return table;
}

// The length of the "£" name starting at text[i].
int32_t NameLength(const char* text, int32_t i, int32_t length)
{
  int32_t end = i;
  while (end < length && IsNameLetter(text[end]))
    ++end;
  return end - i;
}

// The leading hexadecimal number of the text as "%x" takes it; false when anything else follows or no digit
// leads.
bool ParseHexPrefix(const char* text, uint32_t& value)
{
  // A "0x" with nothing behind it has no digits after the skip and is refused.
  const char* at = text;
  if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X'))
    at += 2;
  uint32_t parsed = 0;
  const char* digits = at;
  for (; *at != '\0'; ++at)
  {
    const char c = *at;
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      break;
    // Unsigned arithmetic wraps, so of more than eight digits only the last eight count.
    parsed = parsed * 16 + digit;
  }
  // The digits read so far are stored even when the answer is false because of what follows:
  // "FF80zz" stores 0xFF80. Without any digit the value stays as the caller set it.
  if (at != digits)
    value = parsed;
  return at != digits && *at == '\0';
}

// The positional reader of a ".fnt" description: single tokens and key-value pairs, no key compared.
class CDescriptionReader
{
public:
  explicit CDescriptionReader(Lexer& lexer) : m_Lexer(lexer) {}

  // Steps to the next token. The last token of the file is still delivered with true, but marks
  // the reader as ended, and later calls answer false without touching the lexer.
  bool Token()
  {
    if (m_Ended)
      return false;
    if (!m_Lexer.NextToken() && !m_Lexer.HasTokenAtEnd())
    {
      m_Ended = true;
      return false;
    }
    if (m_Lexer.HasTokenAtEnd())
      m_Ended = true;
    return true;
  }
  // A key, and its value when "=" follows; the token after a key without "=" is consumed all the same.
  int32_t Pair()
  {
    // The key's result can be ignored: if it could not be read, the reader has ended and the next
    // call fails too. A full pair takes three tokens and leaves the value current, not the word
    // after it.
    Token();
    if (!Token())
      return 0;
    if (!m_Lexer.GetToken().IsType(TOKEN_EQUALS))
      return 0;
    return Token() ? m_Lexer.GetToken().ToInt() : 0;
  }
  void Pairs(int32_t count)
  {
    for (int32_t i = 0; i < count; ++i)
      Pair();
  }
  void Tokens(int32_t count)
  {
    for (int32_t i = 0; i < count; ++i)
      Token();
  }
  bool IsWord(const char* word) const
  {
    // False once the reader has ended, which is what stops the record loops of ReadDescription on
    // a file that breaks off.
    return !m_Ended && std::strcmp(m_Lexer.GetToken().GetText(), word) == 0;
  }
  bool HasEnded() const { return m_Ended; }

private:
  Lexer& m_Lexer;
  bool m_Ended = false;
};
} // namespace

// The first definition of a code wins; a later one is refused with false and changes nothing until
// Reset.
bool ColorCodeTable::Define(uint8_t code, const CColor& colour)
{
  SColourCode& entry = ColourCodes()[code];
  if (entry.code != UNDEFINED)
    return false;
  entry.code = code;
  entry.colour = colour;
  return true;
}

// Leaves argb untouched when the code has no colour, so a caller can preset its fallback.
bool ColorCodeTable::Find(uint8_t code, uint32_t& argb)
{
  const SColourCode& entry = ColourCodes()[code];
  if (entry.code == UNDEFINED)
    return false;
  argb = entry.colour.ToArgb();
  return true;
}

// Frees the codes of all fonts at once, since the table is shared.
void ColorCodeTable::Reset() { ColourCodes().fill(SColourCode()); }

// Without graphics the font registers nowhere and keeps the initial screen size; the destructor
// checks the same pointer, so adding and removing stay paired.
CBitmapFont::CBitmapFont(CGraphics* graphics) : m_Graphics(graphics)
{
  if (m_Graphics == nullptr)
    return;
  m_Graphics->GetScreenSize(m_ScreenSize);
  m_Graphics->AddLostDeviceInterface(this);
}

CBitmapFont::~CBitmapFont()
{
  // Comes before the check on graphics, so the text cache is released in either case.
  ReleaseTextCache();
  if (m_Graphics == nullptr)
    return;
  if (m_PageTexture >= 0)
    m_Graphics->GetTextureHandler().Release(m_PageTexture);
  m_Graphics->RemoveLostDeviceInterface(this);
}

void CBitmapFont::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FONTNAME:
    reader.ReadString(m_FontFileName);
    break;
  case KEYWORD_COLOR:
  {
    // Starting from the current colour means that text without a leading digit leaves it as it
    // was, though the error is reported.
    uint32_t colour = m_Colour;
    if (!ParseHexPrefix(reader.GetValueToken().GetText(), colour))
      reader.ReportMalformed();
    // An alpha of zero is taken as not given and made opaque: "FF8000" becomes 0xFFFF8000, while
    // "80FF8000" keeps its alpha of 0x80. A fully transparent colour cannot be set this way.
    if ((colour & 0xFF000000u) == 0)
      colour |= 0xFF000000u;
    m_Colour = m_DefaultColour = colour;
    break;
  }
  case KEYWORD_COLORCODES:
    ReadColourCodes(reader);
    break;
  default:
    CFont::ReadMember(reader, key);
    break;
  }
}

// The local class only serves as a receiver: ReadObject hands it the keys of the block one by one,
// and its ReadMember stores each colour in the shared table. Nothing remains in the object
// afterwards.
void CBitmapFont::ReadColourCodes(ScriptReader& reader)
{
  class CCodes : public CPersistent
  {
  public:
    void ReadMember(ScriptReader& reader, int32_t key) override
    {
      // The key's first character, taken before the colour's block moves the reader on.
      const uint8_t code = static_cast<uint8_t>(reader.GetKeyToken().GetText()[0]);
      CColor colour;
      reader.ReadObject(colour);
      // An empty key has no character to serve as a code, so its colour is read and dropped.
      if (code != '\0')
        ColorCodeTable::Define(code, colour);
    }
  };
  CCodes codes;
  reader.ReadObject(codes);
}

void CBitmapFont::Load()
{
  const CString folder(FOLDER);
  if (m_Graphics != nullptr)
  {
    TextureHandler& textures = m_Graphics->GetTextureHandler();
    m_PageTexture = textures.Find(folder + m_FontFileName + ".tga");
    uint32_t width = 0;
    uint32_t height = 0;
    // The size is asked for only with an index inside the slot range; otherwise the page size
    // becomes 0 by 0.
    if (m_PageTexture >= 0 && m_PageTexture < TextureHandler::SLOT_COUNT)
      textures.GetTextureSize(m_PageTexture, width, height);
    m_PageSize = CPoint<int32_t>(static_cast<int32_t>(width), static_cast<int32_t>(height));
  }
  // Runs without graphics as well, so the glyph metrics are there even when no texture can be
  // loaded.
  ReadDescription(folder + m_FontFileName + ".fnt");
}

// A file that cannot be opened is passed over without an error and leaves the metrics as they
// were.
void CBitmapFont::ReadDescription(const CString& path)
{
  std::unique_ptr<TextLexer> lexer;
  try
  {
    lexer = std::make_unique<TextLexer>(path);
  }
  catch (const CFileException&)
  {
    return;
  }
  CDescriptionReader in(*lexer);
  // Fields are found by counting alone, so these numbers have to match the layout of the file
  // exactly; one field more or less would shift every value behind it.
  in.Tokens(1);
  in.Pairs(9);
  in.Tokens(6);
  in.Pairs(1);
  in.Tokens(3);
  const int32_t lineHeight = in.Pair();
  const int32_t base = in.Pair();
  in.Pairs(3);
  // Makes the word that opens the next record current, which is what the loop condition tests. The
  // loops below end with the same step for the same reason.
  in.Tokens(1);
  m_LineHeight = lineHeight;
  m_Base = base;
  while (in.IsWord("char"))
  {
    auto glyph = std::make_unique<BitmapGlyph>();
    const int32_t code = in.Pair();
    glyph->x = in.Pair();
    glyph->y = in.Pair();
    glyph->width = in.Pair();
    glyph->height = in.Pair();
    glyph->xOffset = in.Pair();
    glyph->yOffset = in.Pair();
    glyph->xAdvance = in.Pair();
    // The last pair of a record is read only to keep the position, and its value is dropped.
    in.Pair();
    // Height 0 marks the glyph as a word break; GetTextWidth and MeasureText test the height
    // rather than the character.
    if (code == ' ')
      glyph->height = 0;
    // A code outside the table is dropped only after its fields were consumed, so the following
    // record is still read from the right place. A repeated code replaces the earlier glyph.
    if (code >= 0 && code < GLYPH_COUNT)
      m_Glyphs[static_cast<size_t>(code)] = std::move(glyph);
    in.Tokens(1);
  }
  while (in.IsWord("kerning"))
  {
    const int32_t first = in.Pair();
    const int32_t second = in.Pair();
    const int32_t amount = in.Pair();
    // Pairs are stored with their first glyph, so the characters have to be read before the
    // kerning. A pair whose glyph is missing, or whose glyph already holds MAX_KERNING_PAIRS, is
    // dropped.
    if (first >= 0 && first < GLYPH_COUNT)
    {
      BitmapGlyph* glyph = m_Glyphs[static_cast<size_t>(first)].get();
      if (glyph != nullptr && glyph->kerning.size() < BitmapGlyph::MAX_KERNING_PAIRS)
        glyph->kerning.push_back({second, amount});
    }
    in.Tokens(1);
  }
}

// The width character i adds to its line: an xAdvance of 10 with a kerning of -2 towards the next
// character gives 8. The first matching pair decides, and the last character has no kerning. The
// cast to uint8_t keeps characters above 127 from becoming negative indices.
int32_t CBitmapFont::Advance(const char* text, int32_t i, int32_t length) const
{
  const BitmapGlyph* glyph = m_Glyphs[static_cast<uint8_t>(text[i])].get();
  if (glyph == nullptr)
    return 0;
  int32_t advance = glyph->xAdvance;
  if (i + 1 < length)
  {
    const int32_t next = static_cast<uint8_t>(text[i + 1]);
    for (const KerningPair& pair : glyph->kerning)
      if (pair.second == next)
      {
        advance += pair.amount;
        break;
      }
  }
  return advance;
}

int32_t CBitmapFont::GetTextWidth(const char* text, int32_t length) const
{
  if (text == nullptr)
    return 0;
  // Any negative length stands for the whole string up to its terminator.
  if (length < 0)
    length = static_cast<int32_t>(std::strlen(text));
  int32_t line = 0;
  int32_t widest = 0;
  for (int32_t i = 0; i < length; ++i)
  {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    // Without the flag the code characters are measured like ordinary ones, by their glyphs if
    // they have any.
    if (m_Formatted)
    {
      if (c == CODE_COLOUR)
      {
        // Skips the colour letter; the loop's own increment then moves past it, so the code adds
        // no width.
        ++i;
        continue;
      }
      if (c == '@')
      {
        line += GetTagIconWidth();
        // Together with the loop's increment this passes four bytes, the sign and three characters
        // of the tag.
        i += 3;
        continue;
      }
      if (c == CODE_NAMED_ICON)
      {
        line += GetNamedIconWidth();
        i += NameLength(text, i + 1, length);
        continue;
      }
      if (c == CODE_MONEY_ICON)
      {
        line += SMALL_ICON_WIDTH;
        continue;
      }
      if (c == '{')
      {
        line += SMALL_ICON_WIDTH;
        i += 2;
        continue;
      }
    }
    const BitmapGlyph* glyph = m_Glyphs[c].get();
    if (glyph == nullptr)
    {
      // A line feed without a glyph closes the line: with advances of 10, "AB" followed by a break
      // and "C" gives lines of 20 and 10, and the answer is 20.
      if (c == '\n')
      {
        widest = std::max(widest, line);
        line = 0;
      }
      continue;
    }
    line += Advance(text, i, length);
    if (glyph->height == 0)
      widest = std::max(widest, line);
  }
  return std::max(widest, line);
}

namespace
{
// The codes that the fitting operations skip whatever the font's flag: "§" and its letter, "{" and three
// characters, "@" and a tag, "£" and a name. Answers the width the code takes and moves i to its last byte;
// -1 when text[i] starts none.
int32_t FittingCode(const CBitmapFont& font, const char* text, int32_t& i, int32_t length)
{
  // Compared as unsigned because codes above 127 would be negative as plain char. A code cut short
  // by the end of the text can move i past length; the callers' loops then simply end.
  switch (static_cast<uint8_t>(text[i]))
  {
  case CODE_COLOUR:
    ++i;
    return 0;
  case '{':
    i += 3;
    return SMALL_ICON_WIDTH;
  case '@':
    i += 3;
    return font.GetTagIconWidth();
  case CODE_NAMED_ICON:
    i += NameLength(text, i + 1, length);
    return font.GetNamedIconWidth();
  default:
    return -1;
  }
}

// The beginning of the text up to its cut, its last four characters turned into " ...".
// A code at text[i] adds its width to the line and the word and is passed.
bool SkipFittingCode(const CBitmapFont& font, const char* text, int32_t& i, int32_t length, int32_t& line,
                     int32_t& word)
{
  const int32_t width = FittingCode(font, text, i, length);
  // Only a negative width means that there is no code. A colour code has width 0 and still has to
  // be skipped.
  if (width < 0)
    return false;
  line += width;
  word += width;
  return true;
}

CString CutWithDots(const char* text, int32_t cut)
{
  // The result is as long as the cut: a cut at 10 keeps 6 characters and adds the 4 of " ...".
  // Below 4 there is nothing to keep and plain dots remain.
  if (cut < 4)
    return CString("...");
  return CString(std::string(text, static_cast<size_t>(cut - 4)).c_str()) + " ...";
}

CString Part(const char* text, int32_t from, int32_t to)
{
  // The range excludes `to`. WrapText relies on the empty answer when no space was found and it
  // passes -1.
  if (to <= from)
    return CString();
  return CString(std::string(text + from, static_cast<size_t>(to - from)).c_str());
}
} // namespace

// Simulates wrapping without building the lines: `line` is the width of the current line and
// `word` the part of it since the last break point, which moves down when the line overflows. A
// maxWidth of 0 selects DEFAULT_WRAP_WIDTH, and the border is counted on both sides.
void CBitmapFont::MeasureText(const char* text, int32_t maxWidth, int32_t, const CPoint<int32_t>& border,
                              CPoint<int16_t>& outSize) const
{
  if (maxWidth == 0)
    maxWidth = DEFAULT_WRAP_WIDTH;
  const int32_t limit = maxWidth - 2 * border.x;
  const int32_t length = text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
  int32_t line = 0;
  int32_t word = 0;
  int32_t widest = 0;
  int32_t breaks = 0;
  for (int32_t i = 0; i < length; ++i)
  {
    if (SkipFittingCode(*this, text, i, length, line, word))
      continue;
    const BitmapGlyph* glyph = m_Glyphs[static_cast<uint8_t>(text[i])].get();
    if (glyph == nullptr)
    {
      if (text[i] == '\n' || text[i] == '\r')
      {
        widest = std::max(widest, line);
        ++breaks;
        line = word = 0;
      }
      continue;
    }
    const int32_t advance = Advance(text, i, length);
    line += advance;
    word += advance;
    if (glyph->height == 0)
    {
      // Overflow is noticed only at the break behind the word. With a maxWidth of 100, a line of
      // 110 ending in a word of 30 becomes one more break and a new line of 30; the 80 before it
      // was already noted at the previous break.
      if (line > maxWidth)
      {
        ++breaks;
        line = word;
      }
      word = 0;
      widest = std::max(widest, line);
    }
    else if (line >= limit && word > LONG_WORD_WIDTH)
    {
      // A word longer than LONG_WORD_WIDTH is not held back until a space comes: the break is
      // counted at once and the line taken as filled to the limit.
      ++breaks;
      line = word;
      word = 0;
      widest = limit;
    }
  }
  widest = std::max(widest, line);
  if (widest > maxWidth)
  {
    // The last word has no space behind it to trigger the check in the loop, so its overflow is
    // counted here.
    ++breaks;
    widest = maxWidth;
  }
  const int32_t width = std::min(widest, maxWidth) + 2 * border.x;
  // One line more than there are breaks: 2 breaks with a line height of 16 and a vertical border
  // of 4 give 3 * 16 + 8 = 56.
  const int32_t height = (breaks + 1) * m_LineHeight + 2 * border.y;
  outSize = CPoint<int16_t>(static_cast<int16_t>(width), static_cast<int16_t>(height));
}

void CBitmapFont::TruncateText(const char* text, CString& out, int32_t maxWidth, int32_t maxHeight,
                               const CPoint<int32_t>& border) const
{
  // The whole text is the answer unless the height runs out below. A null text becomes an empty
  // string of length 0, so the loop never reads the pointer.
  out = text != nullptr ? text : "";
  if (maxWidth == 0)
    maxWidth = DEFAULT_WRAP_WIDTH;
  const int32_t limit = maxWidth - 2 * border.x;
  const int32_t heightLimit = maxHeight - 2 * border.y;
  const int32_t length = out.GetLength();
  int32_t height = m_LineHeight;
  int32_t line = 0;
  int32_t word = 0;
  for (int32_t i = 0; i < length; ++i)
  {
    if (SkipFittingCode(*this, text, i, length, line, word))
      continue;
    if (m_Glyphs[static_cast<uint8_t>(text[i])] == nullptr)
    {
      if (text[i] != '\n' && text[i] != '\r')
        continue;
      line = word = 0;
      height += m_LineHeight;
      if (height > heightLimit)
      {
        // A text ending at a line break within its first characters is cut there without dots,
        // which would otherwise replace nearly all of it.
        out = i > 4 ? CutWithDots(text, i) : Part(text, 0, i);
        return;
      }
      continue;
    }
    const int32_t advance = Advance(text, i, length);
    line += advance;
    word += advance;
    if (line < limit)
      continue;
    line = word;
    height += m_LineHeight;
    if (height > heightLimit)
    {
      out = CutWithDots(text, i);
      return;
    }
    word = 0;
  }
}

// Has three ways to end when the height is used up: with insertBreaks, the lines finished so far;
// with cutAtSpace, the text up to the last space; otherwise the text up to the current character,
// ending in dots. A null text gives an empty result.
void CBitmapFont::WrapText(const char* text, CString& out, int32_t maxWidth, int32_t maxHeight,
                           const CPoint<int32_t>& border, bool cutAtSpace, bool insertBreaks) const
{
  out = CString();
  if (text == nullptr)
    return;
  if (maxWidth == 0)
    maxWidth = DEFAULT_WRAP_WIDTH;
  const int32_t limit = maxWidth - 2 * border.x;
  const int32_t heightLimit = maxHeight - 2 * border.y;
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  int32_t line = 0;
  int32_t word = 0;
  // Together with segment, the start of the line being built, this tells whether the line has a
  // space: lastSpace below segment means none yet.
  int32_t lastSpace = -1;
  int32_t segment = 0;
  int32_t height = m_LineHeight;
  // A line ends at `end`; answers true when the box is full and out is final.
  auto lineEnds = [&](int32_t end, int32_t current) {
    if (insertBreaks)
    {
      // Resuming behind `end` drops the space the break replaces: "hello world" broken at index 5
      // yields "hello" and a break, and the next line starts at index 6.
      int32_t next = end + 1;
      // A word longer than the line has no space to break at: the break falls before the current character.
      if (end < segment)
        end = next = current;
      out += Part(text, segment, end) + "\n";
      segment = next;
    }
    height += m_LineHeight;
    if (height <= heightLimit)
      return false;
    if (insertBreaks)
      return true;
    if (cutAtSpace)
    {
      out += Part(text, 0, lastSpace);
      return true;
    }
    out += Part(text, 0, current);
    // Shorter results are left as they are, because the dots would take the place of almost every
    // character.
    if (out.GetLength() >= 5)
      out = CutWithDots(out.GetCharPtr(), out.GetLength());
    return true;
  };
  for (int32_t i = 0; i < length; ++i)
  {
    if (SkipFittingCode(*this, text, i, length, line, word))
      continue;
    if (text[i] == ' ')
    {
      word = 0;
      lastSpace = i;
    }
    if (m_Glyphs[static_cast<uint8_t>(text[i])] == nullptr)
    {
      if (text[i] != '\n' && text[i] != '\r')
        continue;
      line = word = 0;
      // The line break counts as a break position; with insertBreaks, segment moves just behind
      // it, so the new line starts out without a space of its own.
      lastSpace = i;
      if (lineEnds(i, i))
        return;
      continue;
    }
    const int32_t advance = Advance(text, i, length);
    line += advance;
    word += advance;
    if (line < limit)
      continue;
    // A word broken where it overflows starts the next line with the character that overflowed.
    line = insertBreaks && lastSpace < segment ? advance : word;
    if (lineEnds(lastSpace, i))
      return;
    // The word now belongs to the new line and must not be carried over again at the next
    // overflow.
    word = 0;
  }
  // A text that fits keeps the breaks inserted into it.
  if (insertBreaks)
    out += Part(text, segment, length);
  else
    out = text;
}

// Changes the current colour only; m_DefaultColour keeps the value from the script. Unlike
// ReadMember, it does not turn an alpha of zero into an opaque one.
void CBitmapFont::SetColor(const CColor& colour) { m_Colour = colour.ToArgb(); }

CColor CBitmapFont::GetColor() const
{
  CColor colour;
  colour.SetArgb(m_Colour);
  return colour;
}

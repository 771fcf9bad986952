/*
 * Builds, converts, searches, cuts and rewrites 8-bit strings, with the text of each object held
 * in one std::string. Numbers become text in the constructors: CFixedPoint by integer arithmetic
 * on its raw value, the binary types through FormatDouble. Two sets of case rules stand side by
 * side: the Windows-1252 mapping behind ToLower, ToUpper and LowerFirst, and an ASCII-only folding
 * behind the name comparisons and the capitalising methods. Trim, Mid and the splitting methods
 * build new strings, while the case, replacement and accent methods change the text in place.
 */
#include "core/string.h"

#include "core/fixedpoint.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <stdexcept>

namespace
{
// Indexed by the number of decimals, so the range FormatDouble clamps to must match the entries
// here.
const char* const DECIMAL_FORMATS[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f", "%.6f"};

CString FormatDouble(double value, int decimals)
{
  decimals = std::clamp(decimals, 0, 6);
  // Room for the longest result: the largest double has 309 digits before the point, and sign,
  // point, six decimals and the closing zero bring it to 318 bytes.
  char buffer[400];
  std::snprintf(buffer, sizeof(buffer), DECIMAL_FORMATS[decimals], value);
  return CString(buffer);
}

// Plain letters for the bytes 0x80-0xFF; FoldAccents leaves the entries marked 0 unchanged.
struct SHighCharacter
{
  char plain;
  bool folds;
};

// The tests run in ascending order and each relies on those before it, so their order matters:
// 0xD8 reaches the 'O' line only because 0xD7, the multiplication sign, was taken out just above.
// One byte always gives one byte, which lets the callers rewrite a string in place; 0xDF therefore
// becomes a single 's'.
SHighCharacter HighCharacter(unsigned char c)
{
  if (c < 0xC0)
    return {'?', false};
  if (c <= 0xC6)
    return {'A', true};
  if (c == 0xC7)
    return {'C', true};
  if (c <= 0xCB)
    return {'E', true};
  if (c <= 0xCF)
    return {'I', true};
  if (c == 0xD0)
    return {'D', true};
  if (c == 0xD1)
    return {'N', true};
  if (c == 0xD7)
    return {'x', false};
  if (c <= 0xD8)
    return {'O', true};
  if (c <= 0xDC)
    return {'U', true};
  if (c == 0xDD)
    return {'Y', true};
  if (c == 0xDE)
    return {'?', false};
  if (c == 0xDF)
    return {'s', true};
  if (c <= 0xE6)
    return {'a', true};
  if (c == 0xE7)
    return {'c', true};
  if (c <= 0xEB)
    return {'e', true};
  if (c <= 0xEF)
    return {'i', true};
  if (c == 0xF0)
    return {'d', true};
  if (c == 0xF1)
    return {'n', true};
  if (c == 0xF7)
    return {'?', false};
  if (c <= 0xF8)
    return {'o', true};
  if (c <= 0xFC)
    return {'u', true};
  if (c == 0xFE)
    return {'?', false};
  return {'y', true}; // 0xFD, 0xFF
}

// The zero character is excluded because strchr would find the terminator of the set and report it
// as a member. A null set has no members.
bool Contains(const char* set, char c)
{
  return set != nullptr && c != '\0' && std::strchr(set, c) != nullptr;
}
} // namespace

unsigned char ToLowerCp1252(unsigned char c)
{
  if (c >= 'A' && c <= 'Z')
    return static_cast<unsigned char>(c + 32);
  // These letters lie outside the regular block: three pairs are 0x10 apart, and 0x9F has its
  // small form at 0xFF.
  switch (c)
  {
  case 0x8A:
  case 0x8C:
  case 0x8E:
    return static_cast<unsigned char>(c + 0x10);
  case 0x9F:
    return 0xFF;
  default:
    break;
  }
  // In this block the small letter lies 32 above the capital. 0xD7 is the multiplication sign;
  // shifting it would give 0xF7, the division sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return static_cast<unsigned char>(c + 32);
  return c;
}

// The inverse of ToLowerCp1252 for the letters that one maps. 0xDF stays as it is, since the code
// page has no capital for it and the block below starts at 0xE0.
unsigned char ToUpperCp1252(unsigned char c)
{
  if (c >= 'a' && c <= 'z')
    return static_cast<unsigned char>(c - 32);
  switch (c)
  {
  case 0x9A:
  case 0x9C:
  case 0x9E:
    return static_cast<unsigned char>(c - 0x10);
  case 0xFF:
    return 0x9F;
  default:
    break;
  }
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
    return static_cast<unsigned char>(c - 32);
  return c;
}

namespace
{
// Works on the unsigned value, so bytes from 0x80 up sort after ASCII whether or not char is
// signed.
unsigned char AsciiLower(char c)
{
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}
} // namespace

// The first differing folded byte decides, then the shorter name comes first. "ab" and "AB" tie on
// both counts, so the last line puts "AB" first (65 before 97).
bool LessAsciiCaseFolded(std::string_view a, std::string_view b)
{
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
  {
    const unsigned char ca = AsciiLower(a[i]);
    const unsigned char cb = AsciiLower(b[i]);
    if (ca != cb)
      return ca < cb;
  }
  if (a.size() != b.size())
    return a.size() < b.size();
  // Names equal but for case: order them byte-wise so the order is total.
  return a < b;
}

// Accented letters are not folded: 0xC4 and 0xE4 count as different here, although ToLowerCp1252
// joins them.
bool EqualsAsciiCaseFolded(std::string_view a, std::string_view b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i]))
      return false;
  return true;
}

// A null pointer counts as empty text, because std::string must not be built from one.
CString::CString(const char* text) : m_Text(text != nullptr ? text : "") {}
CString::CString(const char* text, size_t count) : m_Text(text, count) {}
CString::CString(const std::string& text) : m_Text(text) {}
CString::CString(std::string&& text) noexcept : m_Text(std::move(text)) {}
CString::CString(std::string_view text) : m_Text(text) {}
// A negative start is turned into length + 1, so that it throws std::out_of_range just like a
// start beyond the end. A start equal to the length gives an empty string.
CString::CString(const CString& source, int start, int count)
    : m_Text(source.m_Text, static_cast<size_t>(start < 0 ? source.m_Text.size() + 1 : start),
             count < 0 ? std::string::npos : static_cast<size_t>(count))
{
}
CString::CString(char c) : m_Text(1, c) {}
CString::CString(int32_t value) : m_Text(std::to_string(value)) {}

// The raw value counts thousandths, and trailing zeros are dropped. Raw -1250 gives "-", then "1",
// then the fraction "1250" becomes ".250" and is cut to ".25": "-1.25". Raw 2000 cuts the fraction
// down to its point, which is then left out: "2".
CString::CString(CFixedPoint value)
{
  int64_t v = value.GetRaw();
  if (v < 0)
  {
    m_Text = "-";
    v = -v;
  }
  m_Text += std::to_string(v / 1000);
  // The fraction as v % 1000 + 1000 with its leading "1" turned into the point.
  std::string fraction = std::to_string(v % 1000 + 1000);
  fraction[0] = '.';
  size_t keep = 4;
  while (keep > 1 && fraction[keep - 1] == '0')
    --keep;
  if (keep > 1)
    m_Text.append(fraction, 0, keep);
}

CString::CString(CFixedPoint value, int decimals)
{
  int64_t v = value.GetRaw();
  if (v < 0)
  {
    m_Text = "-";
    v = -v;
  }
  // Half a unit of the last digit shown: 500, 50, 5 and 0 thousandths for 0, 1, 2 and 3 decimals.
  // As the sign was taken off first, halves round away from zero. Raw 1996 with two decimals
  // becomes 2001 and prints "2.00", so the carry reaches the whole part.
  int64_t term = 500;
  for (int i = 0; i < decimals && term > 0; ++i)
    term /= 10;
  v += term;
  m_Text += std::to_string(v / 1000);
  if (decimals > 0)
  {
    std::string fraction = std::to_string(v % 1000 + 1000);
    m_Text += '.';
    // Starts at 1 to pass over the helper "1" of the fraction. There are only three digits to
    // give, so more than three decimals still print three.
    m_Text.append(fraction, 1, static_cast<size_t>(std::min(decimals, 3)));
  }
}

CString::CString(CFixedPoint64 value) : CString(value, 3) {}

// The raw value has 15 fraction bits: 49152 / 32768 gives 1.5. Rounding is left to the formatting
// of the double.
CString::CString(CFixedPoint64 value, int decimals)
    : CString(FormatDouble(static_cast<double>(value.GetRaw()) / 32768.0, decimals))
{
}

CString::CString(float value) : CString(static_cast<double>(value), 3) {}
CString::CString(float value, int decimals) : CString(static_cast<double>(value), decimals) {}
CString::CString(double value, int decimals) : m_Text(FormatDouble(value, decimals).m_Text) {}

CString& CString::operator=(const char* text)
{
  m_Text = text != nullptr ? text : "";
  return *this;
}

CString& CString::operator=(const std::string& text)
{
  m_Text = text;
  return *this;
}

char CString::GetAt(int index) const
{
  if (index < 0 || static_cast<size_t>(index) > m_Text.size())
    return '\0';
  return m_Text.c_str()[index];
}

// Order-sensitive and wrapping modulo 2^32: "A" gives 65 * 61 = 3965, "AB" gives (3965 + 66) * 61
// = 245891. The cast through signed char makes high bytes negative on every platform, so the
// result does not depend on the sign of plain char. std::hash<CString> does not use this value.
uint32_t CString::Hash() const
{
  uint32_t h = 0;
  for (char c : m_Text)
    h = (h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)))) * 61u;
  return h;
}

// These compare bytes as unsigned values with case kept, so "Z" comes before "a";
// LessAsciiCaseFolded gives the case-blind order.
bool CString::operator<(const CString& other) const { return m_Text < other.m_Text; }
bool CString::operator>(const CString& other) const { return m_Text > other.m_Text; }
bool CString::operator>=(const CString& other) const { return m_Text >= other.m_Text; }
bool CString::operator<=(const CString& other) const { return m_Text <= other.m_Text; }

// An empty string counts as blank, a tab or a newline does not.
bool CString::IsBlank() const
{
  return std::all_of(m_Text.begin(), m_Text.end(), [](char c) { return c == ' '; });
}

bool CString::HasHighCharacters() const
{
  return std::any_of(m_Text.begin(), m_Text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

int CString::Count(char c) const { return static_cast<int>(std::count(m_Text.begin(), m_Text.end(), c)); }

CString CString::operator+(const CString& other) const { return CString(m_Text + other.m_Text); }
CString CString::operator+(const char* other) const { return CString(m_Text + (other != nullptr ? other : "")); }

CString& CString::operator+=(const CString& other)
{
  m_Text += other.m_Text;
  return *this;
}

CString& CString::operator+=(const char* other)
{
  if (other != nullptr)
    m_Text += other;
  return *this;
}

CString& CString::operator+=(char c)
{
  m_Text += c;
  return *this;
}

CString operator+(const char* left, const CString& right)
{
  return CString(std::string(left != nullptr ? left : "") + right.GetStdString());
}

std::ostream& operator<<(std::ostream& stream, const CString& text)
{
  // Unformatted output: a field width set on the stream is ignored, and zero bytes inside the text
  // are written too.
  return stream.write(text.GetCharPtr(), text.GetLength());
}

const CString& GetEmptyString()
{
  // Made at the first call, so it can be used while other globals are still being initialised.
  static const CString empty;
  return empty;
}

int32_t CString::ToInt() const
{
  // atoi's behaviour, but an out-of-range number saturates instead of being undefined.
  errno = 0;
  // Reads leading white space, a sign and digits, and stops at the first other character: "12abc"
  // gives 12, "abc" gives 0, "3000000000" gives 2147483647.
  const long long v = std::strtoll(m_Text.c_str(), nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

float CString::ToFloat() const { return static_cast<float>(std::atof(m_Text.c_str())); }
double CString::ToDouble() const { return std::atof(m_Text.c_str()); }

int CString::Find(char c, int start) const
{
  if (start < 0 || static_cast<size_t>(start) >= m_Text.size())
    return -1;
  const size_t p = m_Text.find(c, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

// Unlike the search for a character, a start equal to the length is accepted, since an empty text
// is found there.
int CString::Find(const char* text, int start) const
{
  if (start < 0 || static_cast<size_t>(start) > m_Text.size())
    return -1;
  const size_t p = m_Text.find(text != nullptr ? text : "", static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

// Goes through the character pointer, so a search text with a zero byte inside is cut at that
// byte.
int CString::Find(const CString& text, int start) const { return Find(text.GetCharPtr(), start); }

// The end itself is not examined: in "a.b.c" an end of 3 answers 1, and the whole string answers
// 3.
int CString::ReverseFind(char c, int end) const
{
  const int length = GetLength();
  if (end < 0 || end > length)
    end = length;
  for (int p = end - 1; p >= 0; --p)
    if (m_Text[static_cast<size_t>(p)] == c)
      return p;
  return -1;
}

// Finds c outside brackets or quotes: '~' in "a(b~c)~d" with "(" and ")" is found at 6, not at 3.
// The test for c comes before the nesting tests, so c may itself be an opener.
int CString::FindUnnested(int start, char c, const char* openers, const char* closers) const
{
  int depth = 0;
  for (int p = std::max(start, 0); p < GetLength(); ++p)
  {
    const char ch = m_Text[static_cast<size_t>(p)];
    if (depth == 0 && ch == c)
      return p;
    // The parity decides which set is tried first, which matters when one character, such as a
    // quotation mark, is in both: at even depth it opens, at odd depth it closes. A closer at
    // depth 0 leads to -1, where the remainder is -1 and neither branch applies, so the search
    // then runs to the end and answers -1.
    const int r = depth % 2;
    if (r == 0)
    {
      if (Contains(openers, ch))
        ++depth;
      else if (Contains(closers, ch))
        --depth;
    }
    else if (r == 1)
    {
      if (Contains(closers, ch))
        --depth;
      else if (Contains(openers, ch))
        ++depth;
    }
  }
  return -1;
}

CString CString::Mid(int start, int end) const
{
  // A start equal to the length is valid and gives an empty string; SplitUnnested needs this when
  // the text ends in a separator.
  if (start < 0 || static_cast<size_t>(start) > m_Text.size())
    throw std::out_of_range("CString::Mid: start beyond the length");
  if (end < start || static_cast<size_t>(end) > m_Text.size())
    end = GetLength();
  return CString(m_Text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

CString CString::Trim() const
{
  const size_t first = m_Text.find_first_not_of("\n\t ");
  // Without this return the position npos would go to substr, which throws.
  if (first == std::string::npos)
    return CString();
  const size_t last = m_Text.find_last_not_of("\n\t ");
  return CString(m_Text.substr(first, last - first + 1));
}

// Differs from Trim in keeping newlines, so line breaks at either end survive and also shield the
// blanks behind them.
CString CString::TrimBlanks() const
{
  const size_t first = m_Text.find_first_not_of("\t ");
  if (first == std::string::npos)
    return CString();
  const size_t last = m_Text.find_last_not_of("\t ");
  return CString(m_Text.substr(first, last - first + 1));
}

// Gives one piece more than there are separators, empty ones included: "a,,b" gives "a", "" and
// "b", and an empty string gives one empty piece.
std::vector<CString> CString::Split(char separator) const
{
  std::vector<CString> pieces;
  size_t start = 0;
  for (;;)
  {
    const size_t p = m_Text.find(separator, start);
    if (p == std::string::npos)
    {
      pieces.emplace_back(m_Text.substr(start));
      return pieces;
    }
    pieces.emplace_back(m_Text.substr(start, p - start));
    start = p + 1;
  }
}

// The separator is '~'. Each search starts again at depth 0, which fits because the separator
// before it was itself found at depth 0.
std::vector<CString> CString::SplitUnnested(const char* openers, const char* closers) const
{
  std::vector<CString> pieces;
  int start = 0;
  for (;;)
  {
    const int p = FindUnnested(start, '~', openers, closers);
    if (p < 0)
    {
      pieces.push_back(Mid(start, GetLength()));
      return pieces;
    }
    pieces.push_back(Mid(start, p));
    start = p + 1;
  }
}

// Empty lines get no blanks, and newlines go only between the pieces, so their number stays the
// same: "a\n\nb" by 2 gives "  a\n\n  b".
CString CString::Indent(int blanks) const
{
  const std::vector<CString> lines = Split('\n');
  std::string result;
  for (size_t i = 0; i < lines.size(); ++i)
  {
    if (!lines[i].IsEmpty())
    {
      result.append(static_cast<size_t>(std::max(blanks, 0)), ' ');
      result += lines[i].m_Text;
    }
    if (i + 1 < lines.size())
      result += '\n';
  }
  return CString(std::move(result));
}

CString CString::StripColourCodes() const
{
  std::string result;
  result.reserve(m_Text.size());
  for (size_t i = 0; i < m_Text.size(); ++i)
  {
    if (m_Text[i] == COLOUR_SIGN)
    {
      // With a sign as the last byte this steps to the length and the loop ends, so the lone sign
      // is dropped too.
      ++i; // the colour letter goes with the sign
      continue;
    }
    result += m_Text[i];
  }
  return CString(std::move(result));
}

CString CString::WithoutAccents(const char* text)
{
  CString copy(text);
  copy.FoldAccents();
  return copy;
}

// Changes the first occurrence only. An empty search text is found at 0, so the replacement is
// then put in front.
bool CString::Replace(const CString& find, const CString& replacement)
{
  const size_t p = m_Text.find(find.m_Text);
  if (p == std::string::npos)
    return false;
  m_Text.replace(p, find.m_Text.size(), replacement.m_Text);
  return true;
}

// A null replacement deletes the matches. Neither pointer may point into this string's own text,
// which changes while they are still being read.
void CString::ReplaceAll(const char* find, const char* replacement)
{
  if (find == nullptr || *find == '\0')
    return;
  const size_t findLength = std::strlen(find);
  const size_t replacementLength = replacement != nullptr ? std::strlen(replacement) : 0;
  size_t position = 0;
  for (;;)
  {
    const size_t p = m_Text.find(find, position);
    if (p == std::string::npos)
      return;
    m_Text.replace(p, findLength, replacement != nullptr ? replacement : "");
    // Continues behind the inserted text, so a replacement that contains the search text is not
    // replaced again: "a" to "aa" ends instead of growing for ever.
    position = p + replacementLength;
  }
}

void CString::ToLower()
{
  for (char& c : m_Text)
    c = static_cast<char>(ToLowerCp1252(static_cast<unsigned char>(c)));
}

void CString::ToUpper()
{
  for (char& c : m_Text)
    c = static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(c)));
}

void CString::LowerFirst()
{
  if (!m_Text.empty())
    m_Text[0] = static_cast<char>(ToLowerCp1252(static_cast<unsigned char>(m_Text[0])));
}

namespace
{
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
} // namespace

// Only ASCII letters are raised, so an accented first letter stays small, whereas LowerFirst
// covers the whole code page.
void CString::CapitalizeFirst()
{
  if (!m_Text.empty())
    m_Text[0] = AsciiUpper(m_Text[0]);
}

// Only a blank starts a new word: letters after a hyphen, tab or newline stay, and capitals inside
// a word are not lowered.
void CString::CapitalizeWords()
{
  for (size_t i = 0; i < m_Text.size(); ++i)
    if (i == 0 || m_Text[i - 1] == ' ')
      m_Text[i] = AsciiUpper(m_Text[i]);
}

// Starts at 1 because a code needs its sign in front; the same letter elsewhere in the text is
// left alone.
void CString::ReplaceColourCode(char from, char to)
{
  for (size_t i = 1; i < m_Text.size(); ++i)
    if (m_Text[i - 1] == COLOUR_SIGN && m_Text[i] == from)
      m_Text[i] = to;
}

// Bytes without a plain letter stay as they are, so the result may still hold high characters.
void CString::FoldAccents()
{
  for (char& c : m_Text)
  {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x80)
      continue;
    const SHighCharacter h = HighCharacter(u);
    if (h.folds)
      c = h.plain;
  }
}

// Replaces every high byte, including those FoldAccents keeps: 0xD7 becomes 'x' and 0x80 becomes
// '?'. Afterwards HasHighCharacters answers false.
void CString::ReplaceHighCharacters()
{
  for (char& c : m_Text)
  {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80)
      c = HighCharacter(u).plain;
  }
}

// Gives the code as a decimal number, not the character: L'A' becomes "65".
CString ToString(wchar_t code) { return CString(static_cast<int32_t>(code)); }

// Keeps the low byte of each code, so 0x20AC becomes 0xAC, where ConvertWideString would give '?'.
// A null pointer gives an empty string.
CString TruncateWideString(const wchar_t* text)
{
  std::string result;
  for (; text != nullptr && *text != 0; ++text)
    result += static_cast<char>(static_cast<uint32_t>(*text) & 0xFF);
  return CString(std::move(result));
}

// Stops at length codes or at the first zero, whichever comes first, so the text needs no
// terminator when the length is exact.
CString ConvertWideString(const wchar_t* text, size_t length)
{
  // Codes of one byte map to themselves; others cannot be shown in the code page.
  std::string result;
  for (size_t i = 0; i < length && text[i] != 0; ++i)
  {
    const uint32_t code = static_cast<uint32_t>(text[i]);
    result += code < 256 ? static_cast<char>(code) : '?';
  }
  return CString(std::move(result));
}

CString ConvertWideString(const std::wstring& text) { return ConvertWideString(text.c_str(), text.size()); }

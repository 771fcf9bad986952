// CString: the engine's owned string of 8-bit (Windows-1252) characters with its text toolbox.
// Positions are zero-based; -1 means "not found".
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CFixedPoint;
class CFixedPoint64;

// The colour sign of displayed texts (the section sign of Windows-1252).
inline constexpr char COLOUR_SIGN = '\xA7';

class CString
{
public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(const char* text);
  CString(const char* text, size_t count);
  CString(const std::string& text);
  CString(std::string&& text) noexcept;
  CString(std::string_view text);
  // Substring of up to count characters from start; a negative count takes the rest.
  // A start beyond the length throws std::out_of_range.
  CString(const CString& source, int start, int count);
  explicit CString(char c);
  explicit CString(int32_t value);
  explicit CString(CFixedPoint value);
  CString(CFixedPoint value, int decimals);
  explicit CString(CFixedPoint64 value);
  CString(CFixedPoint64 value, int decimals);
  explicit CString(float value);
  CString(float value, int decimals);
  CString(double value, int decimals);

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char* text);
  CString& operator=(const std::string& text);

  const char* GetCharPtr() const { return m_Text.c_str(); }
  const char* GetBuffer() const { return m_Text.c_str(); }
  operator const char*() const { return m_Text.c_str(); }
  std::string GetString() const { return m_Text; }
  const std::string& GetStdString() const { return m_Text; }
  std::string& GetStdString() { return m_Text; }
  int GetLength() const { return static_cast<int>(m_Text.size()); }
  bool IsEmpty() const { return m_Text.empty(); }

  // Index equal to the length reads the terminating zero; beyond that answers 0.
  char GetAt(int index) const;
  // The index must lie below the length.
  template <typename I>
    requires std::is_integral_v<I>
  char& operator[](I index)
  {
    return m_Text[static_cast<size_t>(index)];
  }
  template <typename I>
    requires std::is_integral_v<I>
  char operator[](I index) const
  {
    return m_Text[static_cast<size_t>(index)];
  }

  uint32_t Hash() const;
  bool operator==(const CString& other) const { return m_Text == other.m_Text; }
  bool operator==(const char* other) const { return m_Text == other; }
  bool operator<(const CString& other) const;
  bool operator>(const CString& other) const;
  bool operator>=(const CString& other) const;
  bool operator<=(const CString& other) const;

  bool IsBlank() const;
  bool HasHighCharacters() const;
  int Count(char c) const;

  CString operator+(const CString& other) const;
  CString operator+(const char* other) const;
  CString& operator+=(const CString& other);
  CString& operator+=(const char* other);
  CString& operator+=(char c);

  int32_t ToInt() const;
  float ToFloat() const;
  double ToDouble() const;

  int Find(char c, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int Find(const CString& text, int start = 0) const;
  // Last position before end holding c; a negative end searches the whole string.
  int ReverseFind(char c, int end = -1) const;
  int FindUnnested(int start, char c, const char* openers, const char* closers) const;

  // Characters from start up to (not including) end; end is clipped; end below start takes the rest.
  CString Mid(int start, int end) const;
  CString Trim() const;
  CString TrimBlanks() const;
  std::vector<CString> Split(char separator) const;
  std::vector<CString> SplitUnnested(const char* openers, const char* closers) const;
  CString Indent(int blanks) const;
  CString StripColourCodes() const;
  static CString WithoutAccents(const char* text);

  bool Replace(const CString& find, const CString& replacement);
  // An empty search text leaves the string unchanged.
  void ReplaceAll(const char* find, const char* replacement);
  void ToLower();
  void ToUpper();
  void LowerFirst();
  void CapitalizeFirst();
  void CapitalizeWords();
  void ReplaceColourCode(char from, char to);
  void FoldAccents();
  void ReplaceHighCharacters();

  // The standard string's own operations the engine uses directly.
  size_t find_last_of(char c, size_t pos = std::string::npos) const { return m_Text.rfind(c, pos); }
  size_t find_first_not_of(const char* set, size_t pos = 0) const { return m_Text.find_first_not_of(set, pos); }
  size_t find_last_not_of(const char* set, size_t pos = std::string::npos) const
  {
    return m_Text.find_last_not_of(set, pos);
  }
  CString& replace(size_t pos, size_t count, const CString& text)
  {
    m_Text.replace(pos, count, text.m_Text);
    return *this;
  }
  CString& replace(size_t pos, size_t count, const char* text)
  {
    m_Text.replace(pos, count, text);
    return *this;
  }
  CString& append(const char* text, size_t count)
  {
    m_Text.append(text, count);
    return *this;
  }
  void resize(size_t count, char fill = '\0') { m_Text.resize(count, fill); }
  void reserve(size_t count) { m_Text.reserve(count); }

private:
  std::string m_Text;
};

CString operator+(const char* left, const CString& right);
std::ostream& operator<<(std::ostream& stream, const CString& text);

// The shared empty string.
const CString& GetEmptyString();

CString ToString(wchar_t code);
CString TruncateWideString(const wchar_t* text);
CString ConvertWideString(const wchar_t* text, size_t length);
CString ConvertWideString(const std::wstring& text);

// Windows-1252 case mapping (the whole code page, not the C locale).
unsigned char ToLowerCp1252(unsigned char c);
unsigned char ToUpperCp1252(unsigned char c);

// Byte-wise comparison after ASCII case folding: the order of every folder listing.
bool LessAsciiCaseFolded(std::string_view a, std::string_view b);
bool EqualsAsciiCaseFolded(std::string_view a, std::string_view b);

template <>
struct std::hash<CString>
{
  size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.GetStdString()); }
};

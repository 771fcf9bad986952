// ScriptToken: the smallest unit of the data language, a token type (punctuation, literal kind or keyword
// id) and up to 255 characters of text, with its conversions between text and values.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>
#include <cstring>

enum ETokenType : int32_t
{
  TOKEN_NONE = 0,
  TOKEN_EQUALS = 1,
  TOKEN_QUOTE = 2, // only inside the text lexer
  TOKEN_OPEN_BLOCK = 3,
  TOKEN_CLOSE_BLOCK = 4,
  TOKEN_OPEN_PARENTHESIS = 5,
  TOKEN_CLOSE_PARENTHESIS = 6,
  TOKEN_COMMA = 8,
  TOKEN_COMMENT = 9, // only inside the text lexer
  TOKEN_DYNAMIC_NAME = 10, // only in the binary form: a dynamic token by its name
  TOKEN_KEYWORD_ID = 11,
  TOKEN_INTEGER = 12,
  TOKEN_DECIMAL = 13,
  TOKEN_BOOL = 14,
  TOKEN_STRING = 15,
  TOKEN_NEWLINE = 16,
  TOKEN_TAB = 17,
  TOKEN_SPACE = 18,
  TOKEN_END = 19,
  TOKEN_UNSIGNED = 20,
  TOKEN_FIRST_KEYWORD = 21,
  TOKEN_FIXEDPOINT64 = 429, // also the keyword "long_float"
  TOKEN_LAST_KEYWORD = 2164,
  TOKEN_FIRST_DYNAMIC = 2165,
};

class ScriptToken
{
public:
  static constexpr int MAX_TEXT = 255;

  ScriptToken() : m_Type(TOKEN_NONE) {}
  ScriptToken(int32_t type, const CString& text) : ScriptToken(type, text.GetCharPtr(), text.GetLength()) {}
  ScriptToken(int32_t type, const char* text) : ScriptToken(type, text, text != nullptr ? std::strlen(text) : 0) {}
  ScriptToken(int32_t type, const char* text, size_t length) : m_Type(type) { SetText(text, length); }

  static ScriptToken FromInt(int32_t value);
  static ScriptToken FromInt64(int64_t value);
  static ScriptToken FromUnsigned(uint32_t value);
  static ScriptToken FromFloat(float value);
  static ScriptToken FromBool(bool value);
  static ScriptToken FromString(const CString& text) { return ScriptToken(TOKEN_STRING, text); }
  static ScriptToken FromString(const char* text) { return ScriptToken(TOKEN_STRING, text); }
  static ScriptToken FromFixedPoint(CFixedPoint value);
  static ScriptToken FromFixedPoint64(CFixedPoint64 value);

  int32_t GetType() const { return m_Type; }
  void SetType(int32_t type) { m_Type = type; }
  bool IsType(int32_t type) const { return m_Type == type; }
  const char* GetText() const
  {
    if (m_Held != HELD_TEXT)
      ShowValue();
    return m_Text;
  }
  int GetLength() const { return static_cast<int>(std::strlen(GetText())); }
  CString GetString() const { return CString(GetText()); }
  // Cut to MAX_TEXT characters; always terminated.
  void SetText(const char* text, size_t length);
  void SetText(const CString& text) { SetText(text.GetCharPtr(), static_cast<size_t>(text.GetLength())); }

  // A token that holds its value rather than its text, as the binary lexer reads them: the text is made only
  // when someone asks for it, and the conversions below give what they would give on that text. An integer
  // shows as its decimal digits; a decimal as "%.3f" of the float; a name as the keyword name of the type.
  void SetIntegerValue(int32_t type, int64_t value)
  {
    m_Type = type;
    m_Held = HELD_INTEGER;
    m_Integer = value;
  }
  void SetDecimalValue(float value)
  {
    m_Type = TOKEN_DECIMAL;
    m_Held = HELD_DECIMAL;
    m_Decimal = value;
  }
  void SetNameOfType(int32_t type)
  {
    m_Type = type;
    m_Held = HELD_NAME;
    m_Integer = type;
  }
  // The integer the token holds, when it holds one.
  bool GetIntegerValue(int64_t& value) const
  {
    if (m_Held != HELD_INTEGER)
      return false;
    value = m_Integer;
    return true;
  }

  // Plain decimal: leading white space and one sign, up to the first non-digit; 0 without a number.
  // Values beyond 32 bits saturate.
  int32_t ToInt() const;
  // The same into 64 bits.
  int64_t ToInt64() const;
  // Scans in the manner of "%i" (decimal, 0x hexadecimal, leading-0 octal), "%lld", "%u", "%x" and "%f".
  // False, and the output untouched, when no number could be read. Values wider than the output keep
  // their low bits.
  bool ToIntChecked(int32_t& value) const;
  bool ToInt64Checked(int64_t& value) const;
  bool ToUnsignedChecked(uint32_t& value) const;
  bool ToHexChecked(uint32_t& value) const;
  // Keeps the low 16 bits; on failure the output becomes 0.
  bool ToUShortChecked(uint16_t& value) const;
  bool ToFloat(float& value) const;
  // "yes" and "no" in any letter case; anything else answers false and leaves the output untouched.
  bool ToBool(bool& value) const;
  // The text as thousandths; never fails.
  CFixedPoint ToFixedPoint() const;
  // The text as thousandths, scanned in the manner of "%i"; false, the output untouched, without a number.
  bool ParseFixedPoint(CFixedPoint& value) const;
  // A TOKEN_FIXEDPOINT64 token holds the raw value; any other holds a decimal number. Never fails.
  CFixedPoint64 ToFixedPoint64() const;

private:
  friend class TextLexer;
  friend class ScriptReader;

  enum : uint8_t
  {
    HELD_TEXT,
    HELD_INTEGER,
    HELD_DECIMAL,
    HELD_NAME,
  };
  // Writes the text of the value held; the token holds its text from then on.
  void ShowValue() const;
  // The whole part of a decimal held, as its text "%.3f" reads as an integer, when the text need not be made
  // to know it.
  bool GetDecimalWholePart(int64_t& value) const;

  int32_t m_Type;
  mutable uint8_t m_Held = HELD_TEXT;
  union
  {
    int64_t m_Integer = 0;
    float m_Decimal;
  };
  // Every byte set: the readers copy texts in whole words, past the terminator.
  mutable char m_Text[MAX_TEXT + 1] = {};
};

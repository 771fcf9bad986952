#include "script/scriptreader.h"

#include "core/byteblob.h"
#include "core/date.h"
#include "core/log.h"
#include "core/numberscan.h"
#include "files/filestream.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/persistent.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace
{
// Whether one of the eight bytes is zero.
inline bool HasZeroByte(uint64_t word) { return ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0; }

} // namespace

// Most texts end within sixteen bytes: those are copied as two words, without measuring them; the few
// longer ones copy the rest of the buffer.
inline void ScriptReader::CopyToken(ScriptToken& to, const ScriptToken& from)
{
  to.m_Type = from.m_Type;
  to.m_Held = from.m_Held;
  // A value is copied as it is held: its text is made, when at all, from the copy.
  if (from.m_Held != ScriptToken::HELD_TEXT)
  {
    to.m_Integer = from.m_Integer;
    return;
  }
  uint64_t words[2];
  std::memcpy(words, from.m_Text, sizeof words);
  std::memcpy(to.m_Text, words, sizeof words);
  if (!HasZeroByte(words[0]) && !HasZeroByte(words[1]))
    std::memcpy(to.m_Text + sizeof words, from.m_Text + sizeof words, sizeof to.m_Text - sizeof words);
}

namespace
{
// The number fields of the block reads arrive as TOKEN_INTEGER; binary floats come as TOKEN_DECIMAL.
bool IsNumberToken(const ScriptToken& token, bool floatAllowed)
{
  return token.IsType(TOKEN_INTEGER) || (floatAllowed && token.IsType(TOKEN_DECIMAL));
}

// Whether a text begins with a number a decimal scan can take: sign, then a digit or a point and a digit.
bool StartsWithNumber(const char* text)
{
  while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
    ++text;
  if (*text == '-' || *text == '+')
    ++text;
  if (*text == '.')
    ++text;
  return *text >= '0' && *text <= '9';
}
} // namespace

ScriptReader::ScriptReader(Lexer* lexer, const CString& fileName, bool ownsLexer)
    : m_Lexer(lexer), m_FileName(fileName), m_OwnsLexer(ownsLexer), m_Binary(lexer->IsBinary())
{
}

ScriptReader::~ScriptReader()
{
  if (m_OwnsLexer)
    delete m_Lexer;
}

CString ScriptReader::GetFileName() const
{
  const FileStream* source = m_Lexer->GetSource();
  if (source != nullptr && !source->GetName().IsEmpty())
    return source->GetName();
  return m_FileName;
}

int32_t ScriptReader::GetLine() const { return m_Lexer->GetLine(); }

CString ScriptReader::GetLocation() const
{
  return " file: " + GetFileName() + " line: " + CString(GetLine());
}

CString ScriptReader::GetErrorText(int32_t first) const
{
  CString text;
  for (size_t i = static_cast<size_t>(std::max(first, 0)); i < m_Errors.size(); ++i)
  {
    const SError& error = m_Errors[i];
    text += error.message;
    text += " token: ";
    text += error.token;
    text += ", near line: ";
    text += CString(error.line);
    text += "\n";
  }
  return text;
}

void ScriptReader::ReportErrors(int32_t first)
{
  first = std::max(first, 0);
  if (static_cast<size_t>(first) >= m_Errors.size())
    return;
  const CString text = GetErrorText(first);
  const CString fileName = GetFileName();
  const int32_t line = GetLine();
  KLOG(LOG_KESTREL_ERROR) << "Error: \"" << text << "\" in file: \"" << fileName << "\" near line: " << line
                          << std::endl;
  KLOG(LOG_RANDOM) << "Error: \"" << text << "\" in file: \"" << fileName << "\" near line: " << line << std::endl;
  m_Errors.resize(static_cast<size_t>(first));
}

void ScriptReader::Record(const char* message, const CString& token)
{
  m_Errors.push_back(SError{message, GetLine(), token});
  ++m_TotalErrors;
}

bool ScriptReader::Malformed(const ScriptToken& token)
{
  Record("Malformed", token.GetString());
  return false;
}

bool ScriptReader::ReportMalformed() { return Malformed(m_MemberCurrent ? Value() : m_Lexer->GetToken()); }

// --- Moving through the input ---

bool ScriptReader::Advance()
{
  m_BlockPending = false;
  m_MemberCurrent = false;
  m_PlainValue = false;
  return m_Lexer->NextToken();
}

bool ScriptReader::NextToken()
{
  Lexer& lexer = *m_Lexer;
  m_MemberCurrent = false;
  // A one-character word that ends the input comes with false, and is a member all the same.
  if (!lexer.NextToken() && !lexer.HasTokenAtEnd())
  {
    lexer.GetToken().SetType(TOKEN_END); // as a peek shows the end
    return false;
  }
  CopyToken(m_Key, lexer.GetToken());
  m_MemberCurrent = true;
  // Without "=" the token after the key stays unread: it begins the next member, or closes the block.
  if (!lexer.NextTokenIf(TOKEN_EQUALS))
  {
    // Most members of a save are list elements, one after another: the two tokens are emptied in place, not
    // through a text copy each.
    for (ScriptToken* token : {&m_Equals, &m_Value})
    {
      token->m_Type = TOKEN_NONE;
      token->m_Held = ScriptToken::HELD_TEXT;
      token->m_Text[0] = '\0';
    }
    m_BlockPending = m_Key.IsType(TOKEN_OPEN_BLOCK);
    m_PlainValue = !m_BlockPending;
    return true;
  }
  if (!m_Equals.IsType(TOKEN_EQUALS))
  {
    m_Equals.m_Type = TOKEN_EQUALS;
    m_Equals.m_Held = ScriptToken::HELD_TEXT;
    m_Equals.m_Text[0] = '=';
    m_Equals.m_Text[1] = '\0';
  }
  const bool read = lexer.NextToken();
  if (!read && lexer.GetToken().IsType(TOKEN_EQUALS))
  {
    // "key =" at the very end: no value came, the lexer still holds the "=".
    m_Value.SetType(TOKEN_END);
    m_BlockPending = false;
    m_PlainValue = true;
    return false;
  }
  // Also when the lexer answered false: a value that is the input's last token is kept.
  CopyToken(m_Value, lexer.GetToken());
  m_BlockPending = m_Value.IsType(TOKEN_OPEN_BLOCK);
  m_PlainValue = !m_BlockPending;
  return read;
}

bool ScriptReader::EnterValueBlock()
{
  if (!ValueIsBlock() || !m_BlockPending)
    return Malformed(Value());
  m_BlockPending = false;
  m_MemberCurrent = false;
  m_PlainValue = false;
  return true;
}

bool ScriptReader::ValueIsBlock() const
{
  return m_Value.IsType(TOKEN_OPEN_BLOCK) || (m_Value.IsType(TOKEN_NONE) && m_Key.IsType(TOKEN_OPEN_BLOCK));
}

bool ScriptReader::SkipToBlockEnd()
{
  int32_t depth = 1;
  while (m_Lexer->NextToken())
  {
    const int32_t type = m_Lexer->GetToken().GetType();
    if (type == TOKEN_OPEN_BLOCK)
      ++depth;
    else if (type == TOKEN_CLOSE_BLOCK && --depth == 0)
      return true;
    else if (type == TOKEN_END)
      break;
  }
  return false;
}

void ScriptReader::SkipValue()
{
  Record("Unexpected", m_Key.GetString());
  SkipBlockTokens();
}

bool ScriptReader::SkipBlockTokens()
{
  if (!m_BlockPending || !ValueIsBlock())
    return false;
  m_BlockPending = false;
  m_PlainValue = false;
  m_MemberCurrent = false;
  return SkipToBlockEnd();
}

bool ScriptReader::BeginObjectBlock()
{
  if (m_ObjectDepth >= MAX_OBJECT_DEPTH)
  {
    Malformed(m_Lexer->GetToken());
    m_BlockPending = false;
    m_MemberCurrent = false;
    SkipToBlockEnd();
    return false;
  }
  ++m_ObjectDepth;
  return true;
}

void ScriptReader::ReadObject(CPersistent& object)
{
  if (m_PlainValue)
  {
    // Reading on would take the enclosing block's members for the object's.
    Malformed(Value());
    m_PlainValue = false;
    return;
  }
  m_BlockPending = false;
  m_MemberCurrent = false;
  object.ReadFile(*this);
}

bool ScriptReader::ReadNewObject(CPersistent*& out, CFactory& factory)
{
  if (AtBlockEnd())
    return false;
  NextToken();
  if (!m_MemberCurrent)
    return false;
  CPersistent* object = factory.CreateElement(*this, m_Key.GetType());
  if (object == nullptr)
    return false;
  out = object;
  ReadObject(*object);
  return true;
}

// --- Typed reads ---

bool ScriptReader::ReadString(CString& out, bool allowNewlines)
{
  if (!allowNewlines && std::strchr(Value().GetText(), '\n') != nullptr)
  {
    out = "Unreadable String";
    return Malformed(Value());
  }
  out = CString(Value().GetText(), static_cast<size_t>(Value().GetLength()));
  return true;
}

bool ScriptReader::ReadBool(bool& out) { return Value().ToBool(out) || Malformed(Value()); }

bool ScriptReader::ReadInt(int32_t& out)
{
  // Most numbers of a binary save arrive held as values: their low 32 bits, as the conversion keeps them.
  const ScriptToken& value = Value();
  if (value.m_Held == ScriptToken::HELD_INTEGER)
  {
    out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value.m_Integer)));
    return true;
  }
  return value.ToIntChecked(out) || Malformed(value);
}

bool ScriptReader::ReadUInt(uint32_t& out) { return Value().ToUnsignedChecked(out) || Malformed(Value()); }

bool ScriptReader::ReadHex(uint32_t& out) { return Value().ToHexChecked(out) || Malformed(Value()); }

bool ScriptReader::ReadUShort(uint16_t& out) { return Value().ToUShortChecked(out) || Malformed(Value()); }

bool ScriptReader::CheckRange(int64_t value, int64_t min, int64_t max)
{
  if (value >= min && value <= max)
    return true;
  return OutOfRange(CString(std::to_string(value).c_str()), min, max);
}

bool ScriptReader::OutOfRange(const CString& value, int64_t min, int64_t max)
{
  // "key = value (allowed min to max)"; a list element, or the number that keys a block, is its own key.
  CString shown;
  if (m_MemberCurrent && m_Equals.IsType(TOKEN_EQUALS) && !ValueIsBlock())
    shown = m_Key.GetString() + " = ";
  shown += value + " (allowed " + std::to_string(min).c_str() + " to " + std::to_string(max).c_str() + ")";
  Record("Malformed", shown);
  return false;
}

bool ScriptReader::ReadBounded(int64_t& out, bool detectBase, int64_t min, int64_t max)
{
  int64_t value = 0;
  bool outOfRange = false;
  // An integer the lexer holds as a value is what its digits read as.
  if (!Value().GetIntegerValue(value) && ScanInteger(Value().GetText(), detectBase, &value, &outOfRange) == 0)
    return Malformed(Value());
  // A number beyond 64 bits is shown as written: its wrapped value could lie in the range.
  if (outOfRange)
    return OutOfRange(Value().GetString(), min, max);
  if (!CheckRange(value, min, max))
    return false;
  out = value;
  return true;
}

bool ScriptReader::ReadInt(int32_t& out, int32_t min, int32_t max)
{
  int64_t value = 0;
  if (!ReadBounded(value, true, min, max))
    return false;
  out = static_cast<int32_t>(value);
  return true;
}

bool ScriptReader::ReadPlainInt(int32_t& out, int32_t min, int32_t max)
{
  // ToInt saturates: a number beyond 32 bits stays beyond the range.
  const int32_t value = Value().ToInt();
  if (!CheckRange(value, min, max))
    return false;
  out = value;
  return true;
}

bool ScriptReader::ReadUInt(uint32_t& out, uint32_t min, uint32_t max)
{
  int64_t value = 0;
  if (!ReadBounded(value, false, min, max))
    return false;
  out = static_cast<uint32_t>(value);
  return true;
}

bool ScriptReader::ReadDigit(uint8_t& out)
{
  const char first = Value().GetText()[0];
  if (first < '0' || first > '9')
    return Malformed(Value());
  out = static_cast<uint8_t>(first - '0');
  return true;
}

bool ScriptReader::ReadFloat(float& out) { return Value().ToFloat(out) || Malformed(Value()); }

bool ScriptReader::ConvertFixedPoint(const ScriptToken& token, CFixedPoint& out, bool record)
{
  bool converted = false;
  if (m_Binary)
  {
    int32_t raw = 0;
    converted = token.ToIntChecked(raw);
    if (converted)
      out = CFixedPoint::FromRaw(raw);
  }
  else
    converted = token.ParseFixedPoint(out);
  return converted || (record && Malformed(token));
}

bool ScriptReader::ReadFixedPoint(CFixedPoint& out)
{
  // The raw value of a binary save's number, as ConvertFixedPoint takes it, without its calls.
  const ScriptToken& value = Value();
  if (m_Binary && value.m_Held == ScriptToken::HELD_INTEGER)
  {
    out = CFixedPoint::FromRaw(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value.m_Integer))));
    return true;
  }
  return ConvertFixedPoint(value, out, true);
}

bool ScriptReader::ReadFixedPoint64(CFixedPoint64& out)
{
  if (m_Binary || Value().IsType(TOKEN_FIXEDPOINT64))
  {
    int64_t raw = 0;
    if (!Value().ToInt64Checked(raw))
      return Malformed(Value());
    out = CFixedPoint64::FromRaw(raw);
    return true;
  }
  if (!StartsWithNumber(Value().GetText()))
    return Malformed(Value());
  out = Value().ToFixedPoint64();
  return true;
}

bool ScriptReader::ReadDate(CTorDate& out)
{
  if (!StartsWithNumber(Value().GetText()))
    return Malformed(Value());
  out.ParseText(Value().GetText());
  return true;
}

bool ScriptReader::ReadId(CID& out)
{
  if (!EnterValueBlock())
    return false;
  uint32_t number = 0;
  uint16_t type = 0;
  bool good = true;
  while (!AtBlockEnd())
  {
    NextToken();
    const int32_t key = m_Key.GetType();
    if (key != KEYWORD_ID && key != KEYWORD_IDTYPE && key != KEYWORD_TYPE && key != KEYWORD_MACHINEID)
      good = Malformed(m_Key);
    else if (m_BlockPending)
      good = Malformed(m_Value);
    else
    {
      uint32_t value = 0;
      if (!m_Value.ToUnsignedChecked(value))
        good = Malformed(m_Value);
      else if (key == KEYWORD_ID)
        number = value;
      // A type beyond 16 bits names no type: cutting it would name another.
      else if (key != KEYWORD_MACHINEID && !CheckRange(value, 0, UINT16_MAX))
        good = false;
      else if (key != KEYWORD_MACHINEID)
        type = static_cast<uint16_t>(value);
    }
    // A block where a number belongs is passed whole, so the id's own closing brace still ends it.
    SkipBlockTokens();
  }
  Advance(); // the closing brace
  out = CID(type, number);
  return good;
}

bool ScriptReader::ReadByteBlob(CByteBlob& out)
{
  if (!EnterValueBlock())
    return false;
  CString text;
  bool good = true;
  int32_t depth = 0;
  for (;;)
  {
    const int32_t type = PeekType();
    if (type == TOKEN_END || (type == TOKEN_CLOSE_BLOCK && depth == 0))
      break;
    m_Lexer->NextToken();
    const ScriptToken& token = m_Lexer->GetToken();
    CopyToken(m_Value, token);
    if (type == TOKEN_OPEN_BLOCK || type == TOKEN_CLOSE_BLOCK)
    {
      // No brace belongs in the text; one that opens a block is matched, so the blob's own brace ends it.
      depth += type == TOKEN_OPEN_BLOCK ? 1 : -1;
      good = Malformed(token);
      continue;
    }
    if (std::strchr(token.GetText(), '\n') != nullptr)
    {
      good = Malformed(token);
      text += "Unreadable String";
      continue;
    }
    text.append(token.GetText(), static_cast<size_t>(token.GetLength()));
  }
  Advance(); // the closing brace
  if (!good)
    return false;
  CByteBlob decoded;
  try
  {
    decoded.FromBase64Text(text);
  }
  catch (const std::runtime_error&)
  {
    ScriptToken shown(TOKEN_STRING, text);
    return Malformed(shown);
  }
  out.Append(decoded);
  return true;
}

// --- Block reads ---

bool ScriptReader::LeaveValueBlock(bool good)
{
  // Anything before the closing brace is too much.
  while (PeekType() != TOKEN_CLOSE_BLOCK && PeekType() != TOKEN_END)
  {
    m_Lexer->NextToken();
    good = Malformed(m_Lexer->GetToken());
    if (m_Lexer->GetToken().IsType(TOKEN_OPEN_BLOCK))
      SkipToBlockEnd();
  }
  Advance();
  return good;
}

ScriptReader::EElement ScriptReader::NextElement(bool& good)
{
  const int32_t type = PeekType();
  if (type == TOKEN_END)
    return EElement::ENDED;
  if (type == TOKEN_CLOSE_BLOCK)
  {
    good = Malformed(m_Lexer->GetToken());
    return EElement::ENDED;
  }
  m_Lexer->NextToken();
  if (type == TOKEN_OPEN_BLOCK)
  {
    good = Malformed(m_Lexer->GetToken());
    SkipToBlockEnd();
    return EElement::NESTED;
  }
  return EElement::TOKEN;
}

bool ScriptReader::ReadNumberBlock(float* out, int count)
{
  if (!EnterValueBlock())
    return false;
  bool good = true;
  for (int i = 0; i < count; ++i)
  {
    const EElement element = NextElement(good);
    if (element == EElement::ENDED)
      break;
    if (element == EElement::NESTED)
      continue;
    const ScriptToken& token = m_Lexer->GetToken();
    const bool converted = token.ToFloat(out[i]);
    if (!converted || !IsNumberToken(token, true))
      good = Malformed(token);
  }
  return LeaveValueBlock(good);
}

bool ScriptReader::ReadVector3(float out[3]) { return ReadNumberBlock(out, 3); }

bool ScriptReader::ReadVector4(float out[4]) { return ReadNumberBlock(out, 4); }

template <typename Convert> bool ScriptReader::ReadPair(Convert convert)
{
  if (!EnterValueBlock())
    return false;
  // The expected tokens in order; 0 stands for a number.
  static constexpr int32_t EXPECTED[] = {KEYWORD_X, TOKEN_EQUALS, 0, KEYWORD_Y, TOKEN_EQUALS, 0};
  bool good = true;
  int number = 0;
  for (const int32_t expected : EXPECTED)
  {
    const EElement element = NextElement(good);
    if (element == EElement::ENDED)
      break;
    if (element == EElement::NESTED)
      continue;
    const ScriptToken& token = m_Lexer->GetToken();
    if (expected != 0)
    {
      if (!token.IsType(expected))
        good = Malformed(token);
      continue;
    }
    if (!convert(token, number++))
      good = false;
  }
  return LeaveValueBlock(good);
}

bool ScriptReader::ReadIntPoint(CPoint<int32_t>& out)
{
  return ReadPair(
      [&](const ScriptToken& token, int index)
      {
        const bool converted = token.ToIntChecked(index == 0 ? out.x : out.y);
        return (converted && IsNumberToken(token, false)) || Malformed(token);
      });
}

bool ScriptReader::ReadFloatPoint(CPoint<float>& out)
{
  return ReadPair(
      [&](const ScriptToken& token, int index)
      {
        const bool converted = token.ToFloat(index == 0 ? out.x : out.y);
        return (converted && IsNumberToken(token, true)) || Malformed(token);
      });
}

bool ScriptReader::ReadFixedPointPair(CPoint<CFixedPoint>& out)
{
  return ReadPair(
      [&](const ScriptToken& token, int index)
      {
        if (!IsNumberToken(token, false))
        {
          // Still converted, as the other block reads do; one report is enough.
          ConvertFixedPoint(token, index == 0 ? out.x : out.y, false);
          return Malformed(token);
        }
        return ConvertFixedPoint(token, index == 0 ? out.x : out.y, true);
      });
}

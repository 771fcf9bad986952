/*
 * Writes values, members, blocks and whole objects of the data language to a file, either as
 * indented text or as binary records. Member calls write a key and "=", then the value; the
 * commonest binary members are put together in a small buffer first, and the rest go through
 * tokens. Objects write themselves by calling back into the writer between BeginBlock and
 * EndBlock, which keep the depth that sets the indentation. A value that has no valid form is
 * logged, kept in the error list and replaced by an empty one, so writing continues and the caller
 * has to ask for the errors afterwards.
 */
#include "script/scriptwriter.h"

#include "core/byteblob.h"
#include "core/date.h"
#include "core/log.h"
#include "files/discfile.h"
#include "script/binaryform_local.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/persistent.h"
#include "script/scripttoken.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace
{
const ScriptToken EQUALS(TOKEN_EQUALS, "=");
const ScriptToken OPEN_BLOCK(TOKEN_OPEN_BLOCK, "{");
const ScriptToken CLOSE_BLOCK(TOKEN_CLOSE_BLOCK, "}");

// What the text lexer reads back as one word: no white space, delimiter or control character.
bool IsBareWord(std::string_view text)
{
  // An empty text is no word: a key written from it would leave a lone "=" in the file.
  if (text.empty() || text.size() > static_cast<size_t>(ScriptWriter::MAX_TOKEN_TEXT))
    return false;
  for (const char character : text)
  {
    // The unsigned cast lets bytes from 0x80 up pass as letters; as a signed char they would be
    // negative and fail the test against the space.
    const unsigned char c = static_cast<unsigned char>(character);
    switch (c)
    {
    case 0x7F: case '!': case '"': case '#': case '(': case ')': case ',': case ';': case '=': case '{': case '}':
      return false;
    default:
      if (c <= ' ')
        return false;
    }
  }
  return true;
}

bool IsBareWord(const CString& text)
{
  // The view takes its length from the string, so a zero byte inside it is seen and refused
  // instead of ending the check early.
  return IsBareWord(std::string_view(text.GetCharPtr(), static_cast<size_t>(text.GetLength())));
}

// For the log: a refused value can be long and hold line breaks.
CString Shortened(const CString& text)
{
  // Cut before the loop, so at most 43 characters are looked at and logged. Bytes from 0x80 up
  // stay as they are.
  CString shown = text.GetLength() > 40 ? CString(text, 0, 40) + "..." : text;
  for (int i = 0; i < shown.GetLength(); ++i)
    if (static_cast<unsigned char>(shown[i]) < ' ')
      shown[i] = '?';
  return shown;
}

// The text must hold no line break, since WriteData puts the bytes out untranslated; WriteNewline
// and WriteToken send line ends through WriteString for that reason.
void WriteTextTo(FileStream& file, const char* text, size_t length)
{
  // Only newlines need the file's line-end translation; a wide file converts every character itself.
  if (file.IsWide())
    file.WriteString(CString(text, length));
  else
    file.WriteData(text, static_cast<int32_t>(length));
}

// A fixed-point value: thousandths in binary, the decimal text in text form (no token between).
void WriteFixedPointTo(FileStream& file, bool binary, CFixedPoint value)
{
  if (binary)
  {
    // The record has the same type as a plain integer: 1.5 goes out as 1500. A reader has to know
    // from the key or position that the number is in thousandths.
    WriteBinaryNumber(file, TOKEN_INTEGER, value.GetRaw());
    return;
  }
  const CString text = value.ToScriptText();
  WriteTextTo(file, text.GetCharPtr(), static_cast<size_t>(text.GetLength()));
}

// The binary records of a member put together and handed to the file in one write: a command is some fifty
// records, and each write passes the file's and the blob's calls.
class CBinaryRecords
{
public:
  // Ids take two bytes, so a larger id would lose its high bits here.
  CBinaryRecords& Id(int32_t id) { return Little(static_cast<uint32_t>(id), 2); }
  // A bare key and "=".
  CBinaryRecords& Key(int32_t key) { return Id(key).Id(TOKEN_EQUALS); }
  CBinaryRecords& Little(uint64_t value, int bytes)
  {
    // Lowest byte first, whatever the byte order of the machine: 300 in four bytes becomes 2C 01
    // 00 00.
    for (int i = 0; i < bytes; ++i)
      *m_End++ = static_cast<uint8_t>(value >> (8 * i));
    return *this;
  }
  // An integer of 32 bits or an unsigned one: its low four bytes.
  CBinaryRecords& Number(int32_t type, int64_t value) { return Id(type).Little(static_cast<uint64_t>(value), 4); }
  // An id's block.
  CBinaryRecords& Block(uint32_t number, uint32_t type)
  {
    // 24 bytes in all: 2 for the opening brace, 10 for each of the two members and 2 for the
    // closing brace. WriteId's long way must produce the same members in the same order.
    Id(TOKEN_OPEN_BLOCK).Key(KEYWORD_ID).Number(TOKEN_UNSIGNED, number);
    return Key(KEYWORD_TYPE).Number(TOKEN_UNSIGNED, type).Id(TOKEN_CLOSE_BLOCK);
  }
  void WriteTo(FileStream& file) const { file.WriteData(m_Bytes, static_cast<int32_t>(m_End - m_Bytes)); }

private:
  // Little does not check for room. The longest chain built here, a key followed by an id's block,
  // takes 28 bytes; a longer chain must still fit.
  uint8_t m_Bytes[64];
  uint8_t* m_End = m_Bytes;
};

FileStream* OpenDiscFile(const CString& path, bool encoded, bool binary)
{
  // Binary takes precedence: encoded matters for the text form alone.
  const int32_t type = binary ? FileStream::TYPE_BINARY : (encoded ? FileStream::TYPE_WIDE : FileStream::TYPE_TEXT);
  return new DiscFile(path, type, true);
}
} // namespace

// The file must not be null, as it is asked for its form at once. The form is fixed from then on,
// and every later call chooses its layout by it.
ScriptWriter::ScriptWriter(FileStream* file, bool ownsFile)
    : m_Depth(0), m_File(file), m_Binary(file->IsBinary()), m_OwnsFile(ownsFile)
{
}

// A starting depth other than 0 lets the output continue inside an outer block, or begin like a
// game state with -1. The file is created here, so the writer owns it.
ScriptWriter::ScriptWriter(const CString& path, bool encoded, bool binary, int32_t depth)
    : m_Depth(depth), m_File(OpenDiscFile(path, encoded, binary)), m_Binary(binary), m_OwnsFile(true)
{
}

ScriptWriter::~ScriptWriter()
{
  if (m_OwnsFile)
    delete m_File;
}

CString ScriptWriter::GetErrorText() const
{
  CString text;
  for (const CString& error : m_Errors)
    text += error + "\n";
  return text;
}

// Records the problem but writes nothing: the caller must still put out a placeholder, or the key
// and "=" around it would lose their partner.
void ScriptWriter::Refuse(const CString& value, const char* reason)
{
  CString error = "Could not write \"" + Shortened(value) + "\": " + reason;
  KLOG(LOG_KESTREL_ERROR) << error << std::endl;
  m_Errors.push_back(std::move(error));
}

// --- Tokens and layout ---

void ScriptWriter::WriteText(const char* text, size_t length) { WriteTextTo(*m_File, text, length); }

void ScriptWriter::WriteNewline()
{
  // The binary form has no layout.
  if (m_Binary)
    return;
  static const CString LINE_END("\n");
  m_File->WriteString(LINE_END);
}

// Both arguments must name the same character: the binary form uses the token, the text form the
// character.
void ScriptWriter::WritePunctuation(const ScriptToken& token, char text)
{
  // The text form of a punctuation token is its one character: no token text to measure.
  if (m_Binary)
    WriteBinaryToken(*m_File, token);
  else
    WriteText(&text, 1);
}

void ScriptWriter::WriteIndentedPunctuation(const ScriptToken& token, char text)
{
  static constexpr char TABS[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
  // Depth 1 is the outermost block and has no indentation; depth 3 gives two tabs. Depths of 0 and
  // -1 give none.
  const int32_t tabs = m_Depth > 1 ? m_Depth - 1 : 0;
  // The line buffer has room for the tabs of TABS and one character; anything deeper is written in
  // pieces.
  if (m_Binary || tabs >= static_cast<int32_t>(sizeof TABS))
  {
    WriteIndent();
    WritePunctuation(token, text);
    return;
  }
  char line[sizeof TABS + 1];
  std::copy_n(TABS, tabs, line);
  line[tabs] = text;
  WriteText(line, static_cast<size_t>(tabs) + 1);
}

void ScriptWriter::WriteInteger(int64_t value, bool isUnsigned)
{
  // The sign flag affects the binary record alone. A uint32_t reaches this point widened to 64
  // bits, so 4294967295 keeps its value in the text form and does not turn into -1.
  if (m_Binary)
  {
    // The records of the digits a token would hold, without making one.
    if (isUnsigned)
      WriteBinaryNumber(*m_File, TOKEN_UNSIGNED, static_cast<uint32_t>(value));
    else
      WriteBinaryNumber(*m_File, TOKEN_INTEGER, static_cast<int32_t>(value));
    return;
  }
  // The digits the token would hold, without making one.
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  WriteText(digits, static_cast<size_t>(end - digits));
}

void ScriptWriter::WriteFixedPoint64(CFixedPoint64 value)
{
  // Text goes through WriteToken, which turns the raw number held by the token into its decimal
  // form.
  if (m_Binary)
    WriteBinaryNumber(*m_File, TOKEN_FIXEDPOINT64, value.GetRaw());
  else
    WriteToken(ScriptToken::FromFixedPoint64(value));
}

void ScriptWriter::WriteSpacing(const char* blanks)
{
  if (!m_Binary && blanks != nullptr)
    WriteText(blanks, std::strlen(blanks));
}

void ScriptWriter::WriteToken(const ScriptToken& token)
{
  if (m_Binary)
  {
    WriteBinaryToken(*m_File, token);
    return;
  }
  switch (token.GetType())
  {
  case TOKEN_NEWLINE:
  {
    static const CString LINE_END("\n");
    m_File->WriteString(LINE_END);
    return;
  }
  case TOKEN_FIXEDPOINT64:
  {
    // The text holds the raw value; the text form shows the number. The keyword of the same id stays a word.
    int64_t raw = 0;
    // A keyword's name has no leading digits, so "long_float" fails this conversion and is written
    // as a word below.
    if (token.ToInt64Checked(raw))
    {
      const CString text = CFixedPoint64::FromRaw(raw).ToScriptText();
      WriteText(text.GetCharPtr(), static_cast<size_t>(text.GetLength()));
      return;
    }
    break;
  }
  default:
    break;
  }
  WriteText(token.GetText(), static_cast<size_t>(token.GetLength()));
}

void ScriptWriter::WriteTokenId(int32_t id) { WriteToken(ScriptToken(id, GetTokenName(id))); }

void ScriptWriter::WriteTokenRepeated(const ScriptToken& token, int32_t count)
{
  for (int32_t i = 0; i < count; ++i)
    WriteToken(token);
}

void ScriptWriter::Indent(int32_t count)
{
  // The binary form keeps no layout; the text form takes the tabs in one piece rather than one by one.
  if (m_Binary)
    return;
  static constexpr char TABS[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
  constexpr int32_t PIECE = static_cast<int32_t>(sizeof TABS) - 1;
  // Takes at most PIECE tabs a round, with min trimming the last one. A count of zero or less
  // writes nothing, which WriteIndent relies on at depth -1.
  for (; count > 0; count -= PIECE)
    WriteText(TABS, static_cast<size_t>(std::min(count, PIECE)));
}

void ScriptWriter::WriteIndent()
{
  if (!m_Binary && m_Depth != 0)
    Indent(m_Depth - 1);
}

void ScriptWriter::WriteKey(int32_t key) { WriteKeyAndValue(key, {}); }

// The value is finished text, written as it stands without quotes or checks. It is meant for the
// text form; binary callers leave it empty and write their value record afterwards.
void ScriptWriter::WriteKeyAndValue(int32_t key, std::string_view value)
{
  // TOKEN_INTEGER and TOKEN_STRING head a value record in the binary form, so as keys they cannot
  // be written as a bare id: a reader would take the bytes after them as the number or text. A
  // real literal is written as the key instead.
  if (key == TOKEN_INTEGER)
  {
    WriteIndent();
    WriteInteger(LITERAL_INTEGER_KEY, false);
    WritePunctuation(EQUALS, '=');
    if (!value.empty())
      WriteText(value.data(), value.size());
    return;
  }
  if (key == TOKEN_STRING)
  {
    WriteNameKey(CString(LITERAL_STRING_KEY), true);
    if (!value.empty())
      WriteText(value.data(), value.size());
    return;
  }
  if (m_Binary && value.empty() && IsBareBinaryId(key))
  {
    CBinaryRecords().Key(key).WriteTo(*m_File);
    return;
  }
  const std::string_view name = GetTokenNameView(key);
  const int32_t tabs = !m_Binary && m_Depth > 1 ? m_Depth - 1 : 0;
  // The text form's commonest piece in one write: a line's indentation, key, "=" and value.
  static constexpr char TABS[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
  // Room for the tabs, a name of up to 255 characters, "=" and a value of at most 31. The limit of
  // 32 in the test below belongs to the 32 here and must change with it.
  char line[sizeof TABS + ScriptToken::MAX_TEXT + 32];
  if (!m_Binary && tabs < static_cast<int32_t>(sizeof TABS) && value.size() < 32 && IsBareWord(name))
  {
    char* at = std::copy_n(TABS, tabs, line);
    at = std::copy(name.begin(), name.end(), at);
    *at++ = '=';
    at = std::copy(value.begin(), value.end(), at);
    WriteText(line, static_cast<size_t>(at - line));
    return;
  }
  // The long way, for deep nesting, long values, ids without a usable name and binary ids that
  // cannot stand bare.
  WriteIndent();
  if (m_Binary)
    WriteBinaryKey(*m_File, key, name);
  else if (IsBareWord(name))
    WriteText(name.data(), name.size());
  else
  {
    Refuse(CString(key), "the token id has no name");
    // An empty quoted key keeps the "key = value" shape, so what follows still reads as this
    // member's value.
    WriteToken(ScriptToken(TOKEN_STRING, "\"\""));
  }
  WritePunctuation(EQUALS, '=');
  if (!value.empty())
    WriteText(value.data(), value.size());
}

// Lets a caller test a name before WriteNameKey would refuse it. The rule is that of the text
// form; a binary name may also hold spaces.
bool ScriptWriter::IsNameKey(const CString& name) { return IsBareWord(name); }

void ScriptWriter::WriteNameKey(const CString& name, bool indent)
{
  if (indent)
    WriteIndent();
  if (m_Binary)
    WriteToken(StringToken(name, false));
  else if (IsBareWord(name))
    WriteText(name.GetCharPtr(), static_cast<size_t>(name.GetLength()));
  else
  {
    Refuse(name, "a name must be one word");
    WriteToken(ScriptToken(TOKEN_STRING, "\"\""));
  }
  WritePunctuation(EQUALS, '=');
}

// Depth -1 marks the top of a game state: the first block there writes no opening brace, and the
// depth goes straight to 1. Its EndBlock comes back to 0 and does write the closing brace.
void ScriptWriter::BeginBlock()
{
  if (m_Depth == -1)
    m_Depth = 0;
  else if (m_Binary)
    CBinaryRecords().Id(TOKEN_OPEN_BLOCK).WriteTo(*m_File);
  else
  {
    WriteNewline();
    WriteIndentedPunctuation(OPEN_BLOCK, '{');
    WriteNewline();
  }
  // Raised after the brace is written, so the brace stands at the parent's indentation: opened at
  // depth 2 it has one tab, and the members at depth 3 have two.
  ++m_Depth;
}

void ScriptWriter::EndBlock()
{
  // Lowered before the brace is written, so that it lines up with the opening one. Calls must pair
  // with BeginBlock; an unpaired one at depth 0 writes nothing but leaves the depth at -1.
  --m_Depth;
  if (m_Depth == -1)
    return;
  if (m_Binary)
  {
    CBinaryRecords().Id(TOKEN_CLOSE_BLOCK).WriteTo(*m_File);
    return;
  }
  WriteIndentedPunctuation(CLOSE_BLOCK, '}');
  WriteNewline();
}

void ScriptWriter::WriteGameState(const CPersistent& object)
{
  // Makes the first BeginBlock leave out its brace. WriteObject differs in keeping the current
  // depth.
  m_Depth = -1;
  object.Write(*this);
}

// --- Values ---

ScriptToken ScriptWriter::StringToken(const CString& value, bool quoted)
{
  // A token's length is measured up to the first zero byte, so the rest of such a value would be
  // lost silently.
  const bool hasZero = std::memchr(value.GetCharPtr(), '\0', static_cast<size_t>(value.GetLength())) != nullptr;
  // In the text form the placeholder needs its two quotes: with nothing after "=", the next key
  // would be read as the value.
  const char* empty = quoted && !m_Binary ? "\"\"" : "";
  if (m_Binary)
  {
    // A token holds no zero byte and at most 255 characters.
    if (hasZero || value.GetLength() > MAX_TOKEN_TEXT)
    {
      Refuse(value, hasZero ? "a zero byte cannot be carried" : "longer than 255 characters");
      return ScriptToken(TOKEN_STRING, empty);
    }
    return ScriptToken(TOKEN_STRING, value);
  }
  if (!quoted)
    return ScriptToken(TOKEN_STRING, value);
  // The text form has no escapes, and a token holds two quotes and 253 characters.
  if (hasZero || value.Find('"') >= 0 || value.Find('\n') >= 0 || value.Find('\r') >= 0)
  {
    Refuse(value, "a double quote, line break or zero byte has no text form");
    return ScriptToken(TOKEN_STRING, empty);
  }
  // A value of 254 characters would make 256 with its quotes, and the token would cut off the
  // closing one.
  if (value.GetLength() > MAX_QUOTED_TEXT)
  {
    Refuse(value, "longer than 253 characters");
    return ScriptToken(TOKEN_STRING, empty);
  }
  char text[MAX_TOKEN_TEXT + 1];
  text[0] = '"';
  std::memcpy(text + 1, value.GetCharPtr(), static_cast<size_t>(value.GetLength()));
  text[value.GetLength() + 1] = '"';
  return ScriptToken(TOKEN_STRING, text, static_cast<size_t>(value.GetLength()) + 2);
}

void ScriptWriter::Write(const CString& value)
{
  WriteToken(StringToken(value, true));
  WriteNewline();
}

void ScriptWriter::WriteMember(int32_t key, int32_t value) { WriteIntegerMember(key, value, false); }

void ScriptWriter::WriteMember(int32_t key, uint32_t value) { WriteIntegerMember(key, value, true); }

void ScriptWriter::WriteIntegerMember(int32_t key, int64_t value, bool isUnsigned)
{
  // One write of 10 bytes: key, "=" and type at two bytes each, then four for the number. Ids that
  // cannot stand bare take the route through WriteKey.
  if (m_Binary && IsBareBinaryId(key))
    CBinaryRecords().Key(key).Number(isUnsigned ? TOKEN_UNSIGNED : TOKEN_INTEGER, value).WriteTo(*m_File);
  else if (m_Binary)
  {
    WriteKey(key);
    WriteInteger(value, isUnsigned);
  }
  else
  {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    WriteKeyAndValue(key, std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  WriteNewline();
}

void ScriptWriter::WriteMember(int32_t key, bool value)
{
  if (m_Binary && IsBareBinaryId(key))
  {
    // The value is a single byte after its type. Returning here skips nothing, since WriteNewline
    // does nothing in the binary form.
    CBinaryRecords().Key(key).Id(TOKEN_BOOL).Little(value ? 1 : 0, 1).WriteTo(*m_File);
    return;
  }
  WriteKey(key);
  WriteToken(ScriptToken::FromBool(value));
  WriteNewline();
}

void ScriptWriter::WriteMember(int32_t key, float value)
{
  WriteKey(key);
  // The token holds the number as "%f", so both forms keep six decimals: 0.0000001 is written as
  // zero.
  WriteToken(ScriptToken::FromFloat(value));
  WriteNewline();
}

void ScriptWriter::WriteMember(int32_t key, CFixedPoint value)
{
  if (m_Binary && IsBareBinaryId(key))
    CBinaryRecords().Key(key).Number(TOKEN_INTEGER, value.GetRaw()).WriteTo(*m_File);
  else if (m_Binary)
  {
    WriteKey(key);
    WriteFixedPointTo(*m_File, m_Binary, value);
  }
  else
  {
    const CString text = value.ToScriptText();
    WriteKeyAndValue(key, std::string_view(text.GetCharPtr(), static_cast<size_t>(text.GetLength())));
  }
  WriteNewline();
}

void ScriptWriter::WriteMember(int32_t key, CFixedPoint64 value)
{
  if (m_Binary && IsBareBinaryId(key))
  {
    // The raw value takes eight bytes, unlike the four of a CFixedPoint, and has a token type of
    // its own.
    CBinaryRecords().Key(key).Id(TOKEN_FIXEDPOINT64).Little(static_cast<uint64_t>(value.GetRaw()), 8).WriteTo(*m_File);
    return;
  }
  WriteKey(key);
  WriteFixedPoint64(value);
  WriteNewline();
}

void ScriptWriter::WriteMember(int32_t key, const CString& value)
{
  WriteKey(key);
  Write(value);
}

void ScriptWriter::WriteMember(int32_t key, const CTorDate& value)
{
  const CString text = value.ToText();
  // A date's text is a few digits and points: no zero byte, never too long for a token.
  if (m_Binary && IsBareBinaryId(key))
  {
    const auto length = static_cast<uint32_t>(text.GetLength());
    // The length goes before the characters and there is no terminator, so the two writes must
    // follow each other directly.
    CBinaryRecords().Key(key).Id(TOKEN_STRING).Little(length, 2).WriteTo(*m_File);
    m_File->WriteData(text.GetCharPtr(), static_cast<int32_t>(length));
    return;
  }
  WriteKey(key);
  Write(text);
}

void ScriptWriter::WriteMember(int32_t key, const CID& value)
{
  // At depth -1 the short way would write an opening brace; WriteId goes through BeginBlock there,
  // which leaves it out and moves the depth on.
  if (m_Binary && IsBareBinaryId(key) && m_Depth != -1)
  {
    CBinaryRecords().Key(key).Block(value.GetNumber(), value.GetType()).WriteTo(*m_File);
    return;
  }
  WriteKey(key);
  WriteId(value);
}

void ScriptWriter::WriteMember(int32_t key, const CPersistent& value)
{
  WriteKey(key);
  value.Write(*this);
}

void ScriptWriter::WriteMember(int32_t key, const CByteBlob& value)
{
  WriteKey(key);
  // An empty blob gives empty text and so an empty block. The last piece may be shorter than the
  // others.
  const CString text = value.ToBase64Text();
  BeginBlock();
  // One piece per token; in text form each on a line of its own, since a word holds 255 characters.
  for (int32_t at = 0; at < text.GetLength(); at += BLOB_PIECE)
  {
    const int32_t length = std::min(BLOB_PIECE, text.GetLength() - at);
    WriteIndent();
    WriteToken(ScriptToken(TOKEN_STRING, text.GetCharPtr() + at, static_cast<size_t>(length)));
    WriteNewline();
  }
  EndBlock();
}

void ScriptWriter::WriteMemberToken(int32_t key, int32_t value)
{
  // Key and value must both be able to stand as bare ids; if either needs its name, the member is
  // written token by token.
  if (m_Binary && IsBareBinaryId(key) && IsBareBinaryId(value))
  {
    CBinaryRecords().Key(key).Id(value).WriteTo(*m_File);
    return;
  }
  WriteKey(key);
  WriteTokenId(value);
  WriteNewline();
}

void ScriptWriter::WriteElement(int32_t value)
{
  WriteIndent();
  WriteInteger(value, false);
  WriteNewline();
}

void ScriptWriter::WriteElement(CFixedPoint value)
{
  WriteIndent();
  WriteFixedPointTo(*m_File, m_Binary, value);
  WriteNewline();
}

void ScriptWriter::WriteElement(CFixedPoint64 value)
{
  WriteIndent();
  WriteFixedPoint64(value);
  WriteNewline();
}

void ScriptWriter::WriteSize(const CPoint<int32_t>& size)
{
  WriteKey(KEYWORD_SIZE);
  BeginBlock();
  WriteMember(KEYWORD_X, size.x);
  WriteMember(KEYWORD_Y, size.y);
  EndBlock();
  // EndBlock has already ended the line, so in the text form this leaves a blank line after the
  // block.
  WriteNewline();
}

void ScriptWriter::WriteFloatPoint(int32_t key, const CPoint<float>& point)
{
  WriteKey(key);
  BeginBlock();
  WriteMember(KEYWORD_X, point.x);
  WriteMember(KEYWORD_Y, point.y);
  EndBlock();
  WriteNewline();
}

void ScriptWriter::WriteFixedPointPair(int32_t key, const CPoint<CFixedPoint>& pair)
{
  WriteKey(key);
  BeginBlock();
  WriteMember(KEYWORD_X, pair.x);
  WriteMember(KEYWORD_Y, pair.y);
  EndBlock();
  WriteNewline();
}

void ScriptWriter::WriteFixedPointList(int32_t key, const CFixedPoint* values, size_t count)
{
  WriteKey(key);
  // The braces are written directly, not by BeginBlock, so the list stays on one line and the
  // depth is unchanged. With no values the text form is "{ }".
  WritePunctuation(OPEN_BLOCK, '{');
  for (size_t i = 0; i < count; ++i)
  {
    WriteSpacing(" ");
    WriteFixedPointTo(*m_File, m_Binary, values[i]);
  }
  WriteSpacing(" ");
  WritePunctuation(CLOSE_BLOCK, '}');
  WriteNewline();
}

void ScriptWriter::WriteNamedObject(const CString& name, const CPersistent& object)
{
  WriteNameKey(name, true);
  object.Write(*this);
}

void ScriptWriter::WriteNamedInt(const CString& name, int32_t value)
{
  WriteNameKey(name, true);
  WriteInteger(value, false);
  WriteNewline();
}

void ScriptWriter::WriteNamedFixedPoint(const CString& name, CFixedPoint value)
{
  WriteNameKey(name, true);
  WriteFixedPointTo(*m_File, m_Binary, value);
  WriteNewline();
}

void ScriptWriter::WriteNamedFixedPoint64(const CString& name, CFixedPoint64 value)
{
  WriteNameKey(name, true);
  WriteFixedPoint64(value);
  WriteNewline();
}

void ScriptWriter::WriteNamedNumbers(const CString& name, int32_t first, const CFixedPoint* rest, size_t count)
{
  WriteNameKey(name, true);
  WritePunctuation(OPEN_BLOCK, '{');
  WriteSpacing(" ");
  // The first number is a plain integer while the rest are fixed-point: in binary, 3 followed by
  // 1.5 gives two integer records, 3 and 1500, told apart by position alone.
  WriteInteger(first, false);
  for (size_t i = 0; i < count; ++i)
  {
    WriteSpacing(" ");
    WriteFixedPointTo(*m_File, m_Binary, rest[i]);
  }
  WriteSpacing(" ");
  WritePunctuation(CLOSE_BLOCK, '}');
  WriteNewline();
}

void ScriptWriter::WriteNamedToken(const CString& name, int32_t id)
{
  WriteNameKey(name, true);
  WriteTokenId(id);
  WriteNewline();
}

void ScriptWriter::WriteNamedString(const CString& name, const CString& value)
{
  // Unlike the other named members, the name is quoted here, so it may hold spaces, and the line
  // is not indented. A name that cannot be quoted becomes an empty string and the value is still
  // written.
  WriteToken(StringToken(name, true));
  WritePunctuation(EQUALS, '=');
  WriteToken(StringToken(value, true));
  WriteNewline();
}

void ScriptWriter::WriteId(const CID& id)
{
  // At the top of a game state the block has no opening brace.
  if (m_Binary && m_Depth != -1)
  {
    CBinaryRecords().Block(id.GetNumber(), id.GetType()).WriteTo(*m_File);
    return;
  }
  // Also the way for the binary form at the top of a game state, where BeginBlock must handle the
  // missing brace and leave depth -1.
  BeginBlock();
  WriteKey(KEYWORD_ID);
  WriteInteger(id.GetNumber(), true);
  WriteNewline();
  WriteKey(KEYWORD_TYPE);
  WriteInteger(id.GetType(), true);
  WriteNewline();
  EndBlock();
}

void ScriptWriter::WriteObject(const CPersistent& object) { object.Write(*this); }

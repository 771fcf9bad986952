// ScriptReader: reads the data language member by member from a lexer (text or binary form), converts
// values into typed data, skips what the caller does not know and collects errors with their lines. The
// errors of a block are reported once, at its end, by CPersistent::ReadFile.
#pragma once

#include "core/fixedpoint.h"
#include "core/point.h"
#include "core/string.h"
#include "script/lexer.h"
#include "script/scripttoken.h"

#include <cstdint>
#include <vector>

class CByteBlob;
class CFactory;
class CID;
class CPersistent;
class CTorDate;

class ScriptReader
{
public:
  // Object blocks nest at most this deep: input from a file or a peer cannot exhaust the stack.
  static constexpr int32_t MAX_OBJECT_DEPTH = 256;

  // The file name given where a reader's caller knows none better than its source's own.
  static constexpr const char* FALLBACK_FILE_NAME = "UNNAMED_SESSION";

  // The lexer must not be null. fileName names the input where the lexer's source has no name.
  ScriptReader(Lexer* lexer, const CString& fileName, bool ownsLexer);
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;
  // Deletes the lexer (and so its source) when owned.
  virtual ~ScriptReader();

  Lexer* GetLexer() const { return m_Lexer; }
  bool IsBinary() const { return m_Binary; }
  // The input held what no writer produces and ended there (Lexer::IsBad): what was read is incomplete. No
  // object finishes (AfterRead) once this is set; the caller refuses the whole input.
  bool IsBad() const { return m_Lexer->IsBad(); }
  // The source's own name (its path), else the name given at construction.
  CString GetFileName() const;
  int32_t GetLine() const;
  // " file: " + name + " line: " + line.
  CString GetLocation() const;

  // The latest member read by NextToken. A member without "=" (an element of a plain list) leaves the
  // equals and value tokens TOKEN_NONE.
  const ScriptToken& GetKeyToken() const { return m_Key; }
  const ScriptToken& GetEqualsToken() const { return m_Equals; }
  const ScriptToken& GetValueToken() const { return m_Value; }

  bool HasNoErrors() const { return m_Errors.empty(); }
  // Errors recorded and not yet cleared.
  int32_t GetErrorCount() const { return static_cast<int32_t>(m_Errors.size()); }
  // Every error recorded since construction, the cleared ones included.
  int32_t GetTotalErrorCount() const { return m_TotalErrors; }
  // Each error from the first-th on as message + " token: " + token + ", near line: " + line, followed by a
  // newline.
  CString GetErrorText(int32_t first = 0) const;
  void ClearErrors() { m_Errors.clear(); }
  // Logs the errors from the first-th on as one report, on LOG_KESTREL_ERROR and LOG_RANDOM, and clears them;
  // those recorded before stay for the enclosing block.
  void ReportErrors(int32_t first = 0);

  // Reads one member: the key, and when an "=" follows, the "=" and the value token. A token not followed
  // by "=" is a member on its own (one element of a plain list). False at the end of the input; also when
  // a value was read as the very last token.
  bool NextToken();
  // Whether the next token is "}" or the end of the input; consumes nothing.
  bool AtBlockEnd()
  {
    const int32_t type = PeekType();
    return type == TOKEN_CLOSE_BLOCK || type == TOKEN_END;
  }
  // The type of the next token, 19 at the end of the input; consumes nothing.
  int32_t PeekType() { return m_Lexer->PeekTokenType(); }
  // The lexer's next token, which becomes its current token (not copied into the reader).
  bool Advance();
  // Records the key as "Unexpected" and skips the member's value: a block to its matching brace.
  void SkipValue();
  // Skips the member's value when it is a block, to the brace that closes it (consumed); nested blocks and
  // lists of any length are passed whole. False when the input ended first (or the value is no block).
  bool SkipBlockTokens();
  // The latest member's value is a block that no read has entered; CPersistent::ReadFile skips it, so a
  // member reader that ignores a block cannot make the block's members its parent's.
  bool HasUnreadBlock() const { return m_BlockPending; }
  // Records "Malformed" for the current member's value (a list element's own token), or for the lexer's
  // current token when a read has moved on from the member; answers false.
  bool ReportMalformed();

  // Around an object's reading of its block (CPersistent::ReadFile). Too deep a block is recorded as
  // malformed and skipped whole; the object then reads nothing.
  bool BeginObjectBlock();
  void EndObjectBlock() { --m_ObjectDepth; }

  // Lets the object read the block of the current member, or the rest of the input at the top. A member
  // whose value is not a block is recorded as malformed and the object reads nothing.
  void ReadObject(CPersistent& object);
  // Reads the next member and lets the factory create the object for its key, which then reads the
  // member's block and is stored in out. When the factory makes nothing, out stays unchanged (the default
  // factory skips the value as "Unexpected"). False when no object was made.
  bool ReadNewObject(CPersistent*& out, CFactory& factory);

  // Typed reads of the value token, or of the element itself for a member without "=" (an element of a
  // plain list). A text that cannot be converted is recorded as "Malformed" and leaves the output
  // unchanged, except where said; each answers whether it converted.
  // A text holding a line feed gives "Unreadable String" unless allowNewlines is set.
  bool ReadString(CString& out, bool allowNewlines = false);
  // "yes" or "no" in any letter case.
  bool ReadBool(bool& out);
  // "%i": decimal, "0x" hexadecimal, leading-"0" octal.
  bool ReadInt(int32_t& out);
  bool ReadUInt(uint32_t& out);
  bool ReadHex(uint32_t& out);
  // The low 16 bits; 0 on failure.
  bool ReadUShort(uint16_t& out);
  // Bounded reads, for indexes, ids, counts and sizes from files, saves and peers: converted as the reads
  // above; a number outside [min, max] is recorded as "Malformed" naming the member's key and the range,
  // and leaves the output unchanged.
  bool ReadInt(int32_t& out, int32_t min, int32_t max);
  bool ReadUInt(uint32_t& out, uint32_t min, uint32_t max);
  // Plain decimal as ScriptToken::ToInt reads it (atoi: text without digits is 0, never malformed), then
  // the range.
  bool ReadPlainInt(int32_t& out, int32_t min, int32_t max);
  // The same check for a number the caller converted itself; answers whether it lies in [min, max].
  bool CheckRange(int64_t value, int64_t min, int64_t max);
  // The value of a digit.
  bool ReadDigit(uint8_t& out);
  bool ReadFloat(float& out);
  // Thousandths: binary form the raw value, text form a decimal number ("1.5" is 1500).
  bool ReadFixedPoint(CFixedPoint& out);
  // Binary form the raw value; text form a decimal number, or the raw value of a TOKEN_FIXEDPOINT64 token.
  bool ReadFixedPoint64(CFixedPoint64& out);
  // "%d.%d.%d.%d": year, month, day, hour.
  bool ReadDate(CTorDate& out);
  // A block of "id" (the number) and "type" (or "idtype", at most 65535); what the block lacks is 0. Reading
  // stops at the block's closing brace.
  bool ReadId(CID& out);
  // A block of Base64 text, in one or more pieces; the decoded bytes are appended.
  bool ReadByteBlob(CByteBlob& out);

  // Blocks of numbers: { n n n }, { n n n n } and { x = n y = n }. A token that does not match is recorded
  // as malformed and reading goes on; reading never passes the block's closing brace.
  bool ReadVector3(float out[3]);
  bool ReadVector4(float out[4]);
  bool ReadIntPoint(CPoint<int32_t>& out);
  bool ReadFloatPoint(CPoint<float>& out);
  // Each number as ReadFixedPoint converts a value.
  bool ReadFixedPointPair(CPoint<CFixedPoint>& out);

private:
  struct SError
  {
    const char* message;
    int32_t line;
    CString token;
  };

  static void CopyToken(ScriptToken& to, const ScriptToken& from);
  void Record(const char* message, const CString& token);
  // Records "Malformed" naming the member's key, the value's text and the range; answers false.
  bool OutOfRange(const CString& value, int64_t min, int64_t max);
  // "%i" (detectBase) or "%u" into 64 bits, then the range.
  bool ReadBounded(int64_t& out, bool detectBase, int64_t min, int64_t max);
  bool Malformed(const ScriptToken& token);
  // The current member's value is a block whose "{" was read, or the lexer stands inside one.
  bool ValueIsBlock() const;
  // The value token, or the key token of a member without "=".
  const ScriptToken& Value() const { return m_Value.IsType(TOKEN_NONE) ? m_Key : m_Value; }
  // Reads to the brace that closes the block the lexer stands in (consumed); false at the end of the input.
  bool SkipToBlockEnd();
  bool ConvertFixedPoint(const ScriptToken& token, CFixedPoint& out, bool record);
  // Passes the value's "{" for a block read; a value that is no block is recorded as malformed.
  bool EnterValueBlock();
  // Records what stands before the block's closing brace as malformed and passes it and the brace; answers good,
  // or false when anything was too much.
  bool LeaveValueBlock(bool good);
  // Takes the next element of a block of fixed length: ENDED when the block ends first (a closing brace is
  // recorded as malformed, the end of the input is not), NESTED for a block (recorded and skipped);
  // otherwise the element is the lexer's current token. A record clears good.
  enum class EElement
  {
    TOKEN,
    NESTED,
    ENDED,
  };
  EElement NextElement(bool& good);
  bool ReadNumberBlock(float* out, int count);
  // { x = n y = n }, each number handed to convert.
  template <typename Convert> bool ReadPair(Convert convert);

  std::vector<SError> m_Errors;
  int32_t m_TotalErrors = 0;
  Lexer* m_Lexer;
  ScriptToken m_Key;
  ScriptToken m_Equals;
  ScriptToken m_Value;
  CString m_FileName;
  bool m_OwnsLexer;
  bool m_Binary;
  // The latest member had a value that is not a block: no object may read it as one.
  bool m_PlainValue = false;
  // The latest member's value is a block that nothing has entered yet.
  bool m_BlockPending = false;
  // The lexer has not moved on from the latest member.
  bool m_MemberCurrent = false;
  int32_t m_ObjectDepth = 0;
};

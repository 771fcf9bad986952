// Lexers of the data language: they cut a FileStream into ScriptTokens. TextLexer reads the text form,
// BinaryLexer the binary token form (16-bit token ids followed by little-endian values).
#pragma once

#include "core/string.h"
#include "files/memoryfile.h"
#include "script/scripttoken.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <memory>
#include <string>

class FileStream;

class Lexer
{
public:
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;
  // Deletes the source when the lexer owns it.
  virtual ~Lexer();

  // Makes the next token the current one; false at the end of the input. After the first false every
  // further call answers false.
  bool NextToken();
  virtual bool IsBinary() const = 0;

  // A copy of the next token, left to be consumed by the next NextToken; TOKEN_END when there is none.
  ScriptToken PeekToken();
  // The type of the token PeekToken would give, without copying the token.
  int32_t PeekTokenType() { return m_PushedBack ? m_Token.GetType() : PeekNext(); }
  // Consumes the next token when it has the type (it becomes the current token); otherwise leaves it
  // peeked, to be read next.
  bool NextTokenIf(int32_t type)
  {
    if (PeekTokenType() != type)
      return false;
    m_PushedBack = false;
    return true;
  }
  // The input held what no writer produces (binary input: an id that is no token of this process, a record
  // cut off); the lexer ended there, as at the end of the input, and logged one line. Whoever reads a save or
  // a packet refuses the whole of such input.
  bool IsBad() const { return m_Bad; }
  // The latest read answered false and still made a token current: a one-character word that ends the
  // input. A peek shows that word rather than the end, so the readers keep it in every position.
  bool HasTokenAtEnd() const { return m_TokenAtEnd; }
  // The blocks that the tokens read so far (a peeked one included) opened and did not close; a "}" that
  // closes nothing is not counted. Above 0 once the input has ended: it ended inside a block, cut off.
  int32_t GetOpenBlockCount() const { return m_OpenBlocks; }
  ScriptToken& GetToken() { return m_Token; }
  const ScriptToken& GetToken() const { return m_Token; }
  // The source's line (stays at its start in binary input).
  int32_t GetLine() const;
  FileStream* GetSource() const { return m_Source; }

protected:
  // Builds the keyword table on first use. A null source reads as empty input.
  Lexer(FileStream* source, bool ownsSource);

  // Reads the next token from the source; none is pushed back.
  virtual bool ReadNext() = 0;
  // Reads the next token and leaves it pushed back; answers its type.
  int32_t PeekNext();
  // Counts a token read from the source, not one handed out again after a peek.
  void CountBlock(int32_t type)
  {
    if (type == TOKEN_OPEN_BLOCK)
      ++m_OpenBlocks;
    else if (type == TOKEN_CLOSE_BLOCK && m_OpenBlocks > 0)
      --m_OpenBlocks;
  }

  FileStream* m_Source;
  int32_t m_LastResult = 0;
  ScriptToken m_Token;
  bool m_PushedBack = false;
  bool m_TokenAtEnd = false;
  bool m_Bad = false;
  int32_t m_OpenBlocks = 0;
  bool m_OwnsSource;
  // A binary lexer over a memory file, not ended: most records are taken inline, without the virtual read.
  bool m_TakesInPlace = false;
};

class TextLexer : public Lexer
{
public:
  // Reads the whole file through the virtual file system into a memory file it owns, named by the path.
  // A file that cannot be opened throws CFileException.
  explicit TextLexer(const CString& path);
  // An owned MemoryFile is scanned straight from its bytes, which must not change while the lexer reads.
  TextLexer(FileStream* file, bool ownsFile);

  bool IsBinary() const override { return false; }

protected:
  bool ReadNext() override;

private:
  // Scans the unread bytes [begin, end) of the source straight from memory instead of a call per
  // character; the lexer then keeps the line and hands it to the source after every token. Only for a
  // source that nothing else reads while the lexer lives.
  void ScanInMemory(const uint8_t* begin, const uint8_t* end);

  struct SStreamReader;
  // The type of a word seen before, valid for one version of the keyword table.
  static constexpr size_t WORD_TEXT = 32;
  static constexpr size_t WORD_CACHE_SIZE = 256;
  struct SWordType
  {
    uint64_t head = 0;
    uint64_t tail = 0;
    uint32_t version = 0;
    int32_t type = 0;
    uint8_t length = 0;
    char text[WORD_TEXT] = {};
  };

  bool ReadToken(SStreamReader& in);
  bool ScanToken();
  void Classify(const uint8_t* window);
  const uint8_t* ReadFirst(const uint8_t* p, uint8_t& current, int32_t& line);
  const uint8_t* FindWordEnd(const uint8_t* p);
  // The type of the word in the token's text; bytes holds it too, with at least 32 bytes readable.
  int32_t ClassifyWord(const char* bytes, size_t length);
  // The same for a word that does not begin as a number.
  int32_t LookUpWord(const char* bytes, size_t length);

  std::unique_ptr<SWordType[]> m_WordCache;

  // The source holds a character we pushed back; it counts as input even when IsGood says the end.
  bool m_CharPushedBack = false;
  // The source tells its end before a read past it (a memory file), not only after.
  bool m_EndKnownAhead = false;
  // In-memory scanning: the next unread byte, the end, the last byte read and the line.
  const uint8_t* m_Next = nullptr;
  const uint8_t* m_End = nullptr;
  uint8_t m_Current = 0;
  int32_t m_Line = 1;
  bool m_InMemory = false;
  // In-memory scanning: the classes of the 64 bytes from m_Window, one bit a byte.
  const uint8_t* m_Window = nullptr;
  uint64_t m_SpaceBits = 0;
  uint64_t m_EndBits = 0;
  uint64_t m_FeedBits = 0;
};

class MemoryFile;

class BinaryLexer : public Lexer
{
public:
  // As TextLexer's: the whole file in an owned memory file.
  explicit BinaryLexer(const CString& path);
  BinaryLexer(FileStream* file, bool ownsFile);

  bool IsBinary() const override { return true; }

protected:
  bool ReadNext() override;

private:
  friend class Lexer;

  // The longest record of fixed length: an id and eight bytes of value.
  static constexpr int32_t LONGEST_FIXED_RECORD = 10;

  static uint32_t Little32(const uint8_t* b)
  {
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
  }
  // The record at the memory file's position, when its length is fixed and the file holds the longest such
  // record from there on, becomes the token, counted; false, nothing read, otherwise. It reads what ReadToken
  // reads of such a record, without a check for each piece.
  bool TakeFixedRecord();
  bool ReadToken();
  // Reads count bytes of the record, counting them.
  bool ReadBytes(void* buffer, int32_t count);
  // The next count bytes of the record, counted: in place from a memory file, else read into the buffer, which
  // holds at least count bytes; null where ReadBytes would fail.
  const uint8_t* TakeBytes(uint8_t* buffer, int32_t count);
  // Input no writer produces ends the input: the lexer becomes bad, logs what it met and where, the token
  // becomes TOKEN_END and no later call reads again.
  bool Malformed(const std::string& what);

  // The source when it is a memory file, whose bytes are taken in place rather than through a call per read.
  MemoryFile* m_Memory;
  bool m_Ended = false;
  // Bytes read so far, and where the record being read starts.
  uint32_t m_Offset = 0;
  uint32_t m_RecordStart = 0;
};

inline bool BinaryLexer::TakeFixedRecord()
{
  int32_t rest = 0;
  const uint8_t* at = m_Memory->GetRest(rest);
  if (rest < LONGEST_FIXED_RECORD)
    return false;
  const int32_t id = static_cast<int32_t>(at[0] | at[1] << 8);
  int32_t length = 2;
  // The keywords first: every member's key is one.
  if (id >= TOKEN_FIRST_KEYWORD && id <= TOKEN_LAST_KEYWORD && id != TOKEN_FIXEDPOINT64)
    m_Token.SetNameOfType(id);
  else
  {
    switch (id)
    {
    case TOKEN_INTEGER:
      m_Token.SetIntegerValue(TOKEN_INTEGER, static_cast<int32_t>(Little32(at + 2)));
      length = 6;
      break;
    case TOKEN_UNSIGNED:
      m_Token.SetIntegerValue(TOKEN_INTEGER, Little32(at + 2));
      length = 6;
      break;
    case TOKEN_DECIMAL:
    {
      const uint32_t bits = Little32(at + 2);
      float value;
      std::memcpy(&value, &bits, sizeof value);
      m_Token.SetDecimalValue(value);
      length = 6;
      break;
    }
    case TOKEN_BOOL:
      m_Token.SetType(TOKEN_BOOL);
      m_Token.SetText(at[2] != 0 ? "yes" : "no", at[2] != 0 ? 3 : 2);
      length = 3;
      break;
    case TOKEN_FIXEDPOINT64:
      m_Token.SetIntegerValue(TOKEN_FIXEDPOINT64,
                              static_cast<int64_t>(Little32(at + 2) | static_cast<uint64_t>(Little32(at + 6)) << 32));
      length = 10;
      break;
    case TOKEN_EQUALS:
    case TOKEN_OPEN_BLOCK:
    case TOKEN_CLOSE_BLOCK:
    case TOKEN_OPEN_PARENTHESIS:
    case TOKEN_CLOSE_PARENTHESIS:
    case TOKEN_COMMA:
    case TOKEN_KEYWORD_ID: // the keyword "id"
      m_Token.SetNameOfType(id);
      CountBlock(id);
      break;
    default:
      // The strings and names have lengths of their own; an id no writer writes is the general path's to refuse.
      return false;
    }
  }
  m_Memory->Pass(length);
  m_RecordStart = m_Offset;
  m_Offset += static_cast<uint32_t>(length);
  m_LastResult = true;
  return true;
}

inline bool Lexer::NextToken()
{
  if (m_PushedBack)
  {
    m_PushedBack = false;
    return m_LastResult != 0;
  }
  if (m_TakesInPlace && static_cast<BinaryLexer*>(this)->TakeFixedRecord())
    return true;
  return ReadNext();
}

// Writes one token in the binary token form: its 16-bit id and, for literals, the value. Layout tokens
// (TOKEN_NEWLINE, TOKEN_TAB, TOKEN_SPACE) write nothing.
void WriteBinaryToken(FileStream& file, const ScriptToken& token);
// The record WriteBinaryToken writes for the token of the id and its name, without the token: a keyword's or
// punctuation's id alone.
void WriteBinaryKey(FileStream& file, int32_t id, std::string_view name);
// The record WriteBinaryToken writes for the digits of the value in a token of the type, without the token:
// TOKEN_INTEGER of a 32-bit value, TOKEN_UNSIGNED of an unsigned one or TOKEN_FIXEDPOINT64 of a raw value.
void WriteBinaryNumber(FileStream& file, int32_t type, int64_t value);

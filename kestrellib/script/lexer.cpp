#include "script/lexer.h"

#include "core/byteblob.h"
#include "core/log.h"
#include "files/filestream.h"
#include "files/memoryfile.h"
#include "files/virtualfilesystem.h"
#include "script/binaryform_local.h"
#include "script/keywords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
enum : uint8_t
{
  CHAR_SPACE = 1,
  CHAR_DELIMITER = 2,
  CHAR_NUMBER = 4, // digits, points and minus signs
  CHAR_COMMENT = 8,
};

constexpr std::array<uint8_t, 256> MakeCharClasses()
{
  std::array<uint8_t, 256> classes{};
  for (char c : {'\t', '\n', '\v', '\f', '\r', ' '})
    classes[static_cast<uint8_t>(c)] |= CHAR_SPACE;
  for (char c : {'!', '"', '#', '(', ')', ',', ';', '=', '{', '}'})
    classes[static_cast<uint8_t>(c)] |= CHAR_DELIMITER;
  for (char c = '0'; c <= '9'; ++c)
    classes[static_cast<uint8_t>(c)] |= CHAR_NUMBER;
  classes['.'] |= CHAR_NUMBER;
  classes['-'] |= CHAR_NUMBER;
  for (char c : {'#', '!', ';'})
    classes[static_cast<uint8_t>(c)] |= CHAR_COMMENT;
  return classes;
}
constexpr std::array<uint8_t, 256> CHAR_CLASSES = MakeCharClasses();

// The token type of each one-character punctuation token; 0 for every other character.
constexpr std::array<uint8_t, 256> MakePunctuation()
{
  std::array<uint8_t, 256> types{};
  types['='] = TOKEN_EQUALS;
  types['{'] = TOKEN_OPEN_BLOCK;
  types['}'] = TOKEN_CLOSE_BLOCK;
  types['('] = TOKEN_OPEN_PARENTHESIS;
  types[')'] = TOKEN_CLOSE_PARENTHESIS;
  types[','] = TOKEN_COMMA;
  return types;
}
constexpr std::array<uint8_t, 256> PUNCTUATION = MakePunctuation();

// What the first character of a token makes of it.
enum : uint8_t
{
  FIRST_NAME, // a word that is not a number, or a keyword, by its text
  FIRST_NUMBER,
  FIRST_QUOTE,
  FIRST_PUNCTUATION,
  FIRST_COMMENT,
};

constexpr std::array<uint8_t, 256> MakeFirstActions()
{
  std::array<uint8_t, 256> actions{};
  for (char c = '0'; c <= '9'; ++c)
    actions[static_cast<uint8_t>(c)] = FIRST_NUMBER;
  actions['-'] = FIRST_NUMBER;
  actions['"'] = FIRST_QUOTE;
  for (char c : {'(', ')', ',', '=', '{', '}'})
    actions[static_cast<uint8_t>(c)] = FIRST_PUNCTUATION;
  for (char c : {'#', '!', ';'})
    actions[static_cast<uint8_t>(c)] = FIRST_COMMENT;
  return actions;
}
constexpr std::array<uint8_t, 256> FIRST_ACTIONS = MakeFirstActions();

bool IsSpace(uint8_t c) { return (CHAR_CLASSES[c] & CHAR_SPACE) != 0; }
bool IsWordEnd(uint8_t c) { return (CHAR_CLASSES[c] & (CHAR_SPACE | CHAR_DELIMITER)) != 0; }

// The baseline instruction set has no population count.
inline int32_t CountBits(uint64_t bits)
{
  bits -= (bits >> 1) & 0x5555555555555555ull;
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int32_t>((bits * 0x0101010101010101ull) >> 56);
}

// White space between two tokens mostly holds one line end.
inline int32_t CountFeeds(uint64_t feeds)
{
  const uint64_t more = feeds & (feeds - 1);
  return (feeds != 0) + (more != 0 ? CountBits(more) : 0);
}

#if defined(__SSE2__)
// The bytes of x in [low, low + span]: (x - low) as an unsigned byte is at most span exactly for those.
inline __m128i InRange(__m128i x, char low, char span)
{
  const __m128i shifted = _mm_sub_epi8(x, _mm_set1_epi8(low));
  return _mm_cmpeq_epi8(_mm_subs_epu8(shifted, _mm_set1_epi8(span)), _mm_setzero_si128());
}

inline uint64_t Bits(__m128i hit) { return static_cast<uint32_t>(_mm_movemask_epi8(hit)); }
#endif

// A bare word's type when it begins with neither a digit nor a minus sign.
int32_t ClassifyName(const char* text, size_t length)
{
  const int32_t keyword = FindKeyword(text);
  if (keyword >= 0)
    return keyword;
  for (size_t i = 0; i < length; ++i)
    if ((CHAR_CLASSES[static_cast<uint8_t>(text[i])] & CHAR_NUMBER) == 0)
      return TOKEN_STRING;
  return TOKEN_INTEGER;
}

// Words of up to 32 characters compared as two blocks of 16; both buffers hold at least 32 bytes.
bool SameWord(const char* a, const char* b, size_t length)
{
#if defined(__SSE2__)
  const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16));
  const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16));
  const uint32_t same = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a0, b0))) |
                        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a1, b1))) << 16;
  const uint32_t needed = length >= 32 ? ~0u : (1u << length) - 1;
  return (same & needed) == needed;
#else
  return std::memcmp(a, b, length) == 0;
#endif
}

// The first and the last eight characters: together they are the whole of a word of up to sixteen.
struct SWordEnds
{
  uint64_t head;
  uint64_t tail;

  // text holds at least eight readable bytes.
  SWordEnds(const char* text, size_t length)
  {
    std::memcpy(&head, text, 8);
    // Without a branch: word lengths vary from token to token.
    std::memcpy(&tail, text + ((length - 8) & -static_cast<size_t>(length >= 8)), 8);
    const uint64_t mask = ~0ull >> (8 * (8 - std::min<size_t>(length, 8)));
    head &= mask;
    tail &= mask;
  }
  uint32_t Hash(size_t length) const
  {
    return static_cast<uint32_t>(((head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ length) >> 56);
  }
};

// The whole file, read at once; the virtual file is closed before the lexing starts.
MemoryFile* ReadWholeFile(const CString& path, int32_t type)
{
  auto bytes = std::make_unique<CByteBlob>();
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    file.ReadAll(*bytes);
  }
  auto* memory = new MemoryFile(bytes.release(), false, type, true);
  memory->SetName(path);
  return memory;
}

uint32_t Little32(const uint8_t* b)
{
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

uint8_t* PutLittle(uint8_t* out, uint64_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    *out++ = static_cast<uint8_t>(value >> (8 * i));
  return out;
}
} // namespace

// --- Lexer ---

Lexer::Lexer(FileStream* source, bool ownsSource) : m_Source(source), m_OwnsSource(ownsSource) { BuildKeywordTable(); }

Lexer::~Lexer()
{
  if (m_OwnsSource)
    delete m_Source;
}

ScriptToken Lexer::PeekToken()
{
  PeekTokenType();
  return m_Token;
}

int32_t Lexer::PeekNext()
{
  m_LastResult = NextToken();
  if (m_LastResult == 0 && !m_TokenAtEnd)
    m_Token.SetType(TOKEN_END);
  m_PushedBack = true;
  return m_Token.GetType();
}

int32_t Lexer::GetLine() const { return m_Source != nullptr ? m_Source->GetLine() : 0; }

// --- TextLexer ---

// Reading through the stream. The end is told by the stream: a memory file answers IsGood false once its
// last byte was read, so every byte it gives is data, 0xFF included. Files on disc only know their end
// after a read past it, which gives 0xFF: from them, a 0xFF that leaves IsGood false is that read.
struct TextLexer::SStreamReader
{
  FileStream* source;
  bool& pushedBack;
  bool endKnownAhead;

  // The next character; false at the end of the input.
  bool Next(uint8_t& c)
  {
    const bool again = pushedBack;
    if (!again && !source->IsGood())
      return false;
    pushedBack = false;
    c = source->NextChar();
    return again || endKnownAhead || c != 0xFF || source->IsGood();
  }
  void PushBack()
  {
    source->PushBack();
    pushedBack = true;
  }
};

TextLexer::TextLexer(const CString& path) : TextLexer(ReadWholeFile(path, FileStream::TYPE_TEXT), true) {}

TextLexer::TextLexer(FileStream* file, bool ownsFile) : Lexer(file, ownsFile)
{
  auto* memory = dynamic_cast<MemoryFile*>(file);
  m_EndKnownAhead = memory != nullptr;
  // Nothing else reads a memory file the lexer owns, so the lexer may take its bytes without the calls.
  if (!ownsFile || memory == nullptr || memory->GetBlob() == nullptr || memory->GetPosition() < 0)
    return;
  const CByteBlob& bytes = *memory->GetBlob();
  const uint32_t position = std::min(static_cast<uint32_t>(memory->GetPosition()), bytes.GetSize());
  ScanInMemory(bytes.GetData() + position, bytes.GetData() + bytes.GetSize());
  m_Current = memory->GetCurrent();
}

void TextLexer::ScanInMemory(const uint8_t* begin, const uint8_t* end)
{
  m_InMemory = true;
  m_Next = begin;
  m_End = end;
  m_Current = 0;
  m_Line = m_Source != nullptr ? m_Source->GetLine() : 1;
  Classify(begin);
}

// Each byte is classified once, in a window of 64, instead of again for every search that passes it. Bytes
// past the end read as word ends that are not white space, so every search stops at the end.
void TextLexer::Classify(const uint8_t* window)
{
  m_Window = window;
  const size_t left = static_cast<size_t>(m_End - window);
#if defined(__SSE2__)
  if (left >= 64)
  {
    uint64_t space = 0, ends = 0, feeds = 0;
    for (int i = 0; i < 4; ++i)
    {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16 * i));
      const __m128i white = _mm_or_si128(InRange(x, '\t', 4), _mm_cmpeq_epi8(x, _mm_set1_epi8(' ')));
      __m128i wordEnd = _mm_or_si128(white, InRange(x, '!', 2)); // ! " #
      wordEnd = _mm_or_si128(wordEnd, InRange(x, '(', 1));        // ( )
      wordEnd = _mm_or_si128(wordEnd, _mm_cmpeq_epi8(x, _mm_set1_epi8(',')));
      wordEnd = _mm_or_si128(wordEnd, _mm_cmpeq_epi8(x, _mm_set1_epi8(';')));
      wordEnd = _mm_or_si128(wordEnd, _mm_cmpeq_epi8(x, _mm_set1_epi8('=')));
      wordEnd = _mm_or_si128(wordEnd, _mm_cmpeq_epi8(x, _mm_set1_epi8('{')));
      wordEnd = _mm_or_si128(wordEnd, _mm_cmpeq_epi8(x, _mm_set1_epi8('}')));
      space |= Bits(white) << (16 * i);
      ends |= Bits(wordEnd) << (16 * i);
      feeds |= Bits(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n'))) << (16 * i);
    }
    m_SpaceBits = space;
    m_EndBits = ends;
    m_FeedBits = feeds;
    return;
  }
#endif
  const size_t count = std::min<size_t>(left, 64);
  uint64_t space = 0, ends = count < 64 ? ~0ull << count : 0, feeds = 0;
  for (size_t i = 0; i < count; ++i)
  {
    space |= static_cast<uint64_t>(IsSpace(window[i])) << i;
    ends |= static_cast<uint64_t>(IsWordEnd(window[i])) << i;
    feeds |= static_cast<uint64_t>(window[i] == '\n') << i;
  }
  m_SpaceBits = space;
  m_EndBits = ends;
  m_FeedBits = feeds;
}

// Reads the white space from p and the byte after it, which it answers; at the end of the input, answers
// the end. Lines are counted as the file streams count them: every character read after a line feed starts
// a line. No branch on whether there is white space: that changes from token to token.
inline const uint8_t* TextLexer::ReadFirst(const uint8_t* p, uint8_t& current, int32_t& line)
{
  for (;;)
  {
    size_t at = static_cast<size_t>(p - m_Window);
    if (at >= 64)
    {
      Classify(p);
      at = 0;
    }
    const uint64_t other = ~m_SpaceBits >> at;
    const uint64_t feeds = m_FeedBits >> at;
    if (other == 0)
    {
      line += (current == '\n') + CountFeeds(feeds & ((1ull << (63 - at)) - 1));
      current = m_Window[63];
      p = m_Window + 64;
      continue;
    }
    const int skipped = std::countr_zero(other);
    const uint8_t* first = p + skipped;
    if (first == m_End)
    {
      if (skipped > 0)
      {
        line += (current == '\n') + CountFeeds(feeds & ((1ull << (skipped - 1)) - 1));
        current = first[-1];
      }
      return first;
    }
    line += (current == '\n') + CountFeeds(feeds & ((1ull << skipped) - 1));
    current = *first;
    return first;
  }
}

// The first white space or delimiter from p, or the end.
inline const uint8_t* TextLexer::FindWordEnd(const uint8_t* p)
{
  for (;;)
  {
    size_t at = static_cast<size_t>(p - m_Window);
    if (at >= 64)
    {
      Classify(p);
      at = 0;
    }
    const uint64_t ends = m_EndBits >> at;
    if (ends != 0)
      return p + std::countr_zero(ends);
    p = m_Window + 64;
  }
}

// Data files repeat the same few hundred keys: the lexer remembers the type of the words it has seen, as
// long as the keyword table has not changed since.
inline int32_t TextLexer::ClassifyWord(const char* bytes, size_t length)
{
  return FIRST_ACTIONS[static_cast<uint8_t>(bytes[0])] == FIRST_NUMBER ? TOKEN_INTEGER : LookUpWord(bytes, length);
}

inline int32_t TextLexer::LookUpWord(const char* bytes, size_t length)
{
  // The two ends hold a word of up to 16 characters whole; a longer one is compared in SameWord's 32 bytes.
  static_assert(sizeof(SWordEnds::head) + sizeof(SWordEnds::tail) == 16);
  static_assert(WORD_TEXT == 32 && sizeof(SWordType::text) == WORD_TEXT);
  if (length > WORD_TEXT)
    return ClassifyName(m_Token.m_Text, length);
  if (!m_WordCache)
    m_WordCache = std::make_unique<SWordType[]>(WORD_CACHE_SIZE);
  const SWordEnds ends(bytes, length);
  SWordType& known = m_WordCache[ends.Hash(length)];
  const uint32_t version = GetKeywordTableVersion();
  const uint64_t differ =
      (known.head ^ ends.head) | (known.tail ^ ends.tail) | (known.version ^ version) | (known.length ^ length);
  if (differ == 0 && (length <= 16 || SameWord(known.text, bytes, length)))
    return known.type;
  known.version = version;
  known.head = ends.head;
  known.tail = ends.tail;
  known.type = ClassifyName(m_Token.m_Text, length);
  known.length = static_cast<uint8_t>(length);
  std::memcpy(known.text, bytes, length);
  return known.type;
}

// The same token rules as ReadToken over bytes in memory. Lines are counted as the file streams count
// them: reading a character that follows a line feed starts the next line.
[[gnu::always_inline]] inline bool TextLexer::ScanToken()
{
  const uint8_t* p = m_Next;
  const uint8_t* const end = m_End;
  uint8_t current = m_Current;
  int32_t line = m_Line;
  auto store = [&]
  {
    m_Next = p;
    m_Current = current;
    m_Line = line;
  };

  char* text = m_Token.m_Text;
  for (;;)
  {
    const uint8_t* first = ReadFirst(p, current, line);
    if (first == end)
    {
      p = end;
      store();
      return false; // the current token stays as it was
    }
    const uint8_t ch = current;
    p = first + 1;
    // The first character tells the kind of token through one table: fewer tests that mispredict.
    switch (FIRST_ACTIONS[ch])
    {
    case FIRST_PUNCTUATION:
      text[0] = static_cast<char>(ch);
      text[1] = '\0';
      m_Token.m_Type = PUNCTUATION[ch];
      store();
      return true;
    case FIRST_QUOTE:
    {
      // As in ReadToken: a string left open keeps the rest of the input, its last byte included.
      const void* quote = std::memchr(p, '"', static_cast<size_t>(end - p));
      const uint8_t* stop = quote != nullptr ? static_cast<const uint8_t*>(quote) : end;
      const size_t length = std::min<size_t>(static_cast<size_t>(stop - p), ScriptToken::MAX_TEXT);
      std::memcpy(text, p, length);
      text[length] = '\0';
      // Every character read after a line feed starts a line: the closing quote counts, an open end does not.
      const uint8_t* lastRead = quote != nullptr ? stop : end - 1;
      if (p <= lastRead)
      {
        line += static_cast<int32_t>(std::count(p, lastRead, '\n'));
        current = *lastRead;
      }
      p = quote != nullptr ? stop + 1 : end;
      m_Token.m_Type = TOKEN_STRING;
      store();
      return true;
    }
    case FIRST_COMMENT:
      // Nothing inside a comment is a line feed, so only its last one moves the line, when read past.
      if (const void* lineEnd = std::memchr(p, '\n', static_cast<size_t>(end - p)))
      {
        current = '\n';
        p = static_cast<const uint8_t*>(lineEnd) + 1;
      }
      else if (p < end)
      {
        current = end[-1];
        p = end;
      }
      continue;
    default:
    {
      // A word holds no line feed; the white space that ends it is consumed, a delimiter is left for the
      // next token.
      const bool endsWithFirst = p == end;
      const uint8_t* start = p - 1;
      const uint8_t* stop = FindWordEnd(p);
      const size_t length = std::min<size_t>(static_cast<size_t>(stop - start), ScriptToken::MAX_TEXT);
      // The word is read from the input where 32 bytes are left: reading it back from the token's text just
      // written would wait for the copy.
      const char* bytes = text;
      static_assert(sizeof(m_Token.m_Text) >= 32, "the fixed-size copy below needs the room");
      if (length <= 32 && end - start >= 32)
      {
        std::memcpy(text, start, 32); // a fixed size copies without a call; the text has room
        bytes = reinterpret_cast<const char*>(start);
      }
      else
        std::memcpy(text, start, length);
      text[length] = '\0';
      // The bit of stop is in the window FindWordEnd left, and 0 past the end.
      const bool white = (m_SpaceBits >> (stop - m_Window)) & 1;
      current = stop[white - 1];
      p = stop + white;
      m_Token.m_Type = FIRST_ACTIONS[ch] == FIRST_NUMBER ? TOKEN_INTEGER : LookUpWord(bytes, length);
      store();
      m_TokenAtEnd = endsWithFirst;
      return !endsWithFirst;
    }
    }
  }
}

bool TextLexer::ReadNext()
{
  bool result = false;
  m_TokenAtEnd = false;
  if (m_InMemory)
  {
    // Scanning in memory needs a source.
    result = ScanToken();
    m_Source->SetLine(m_Line);
  }
  else if (m_Source != nullptr)
  {
    SStreamReader in{m_Source, m_CharPushedBack, m_EndKnownAhead};
    result = ReadToken(in);
  }
  if (result)
    CountBlock(m_Token.GetType());
  m_LastResult = result;
  return result;
}

bool TextLexer::ReadToken(SStreamReader& in)
{
  uint8_t ch;
  for (;;)
  {
    do
    {
      if (!in.Next(ch))
        return false; // the current token stays as it was
    } while (IsSpace(ch));
    if ((CHAR_CLASSES[ch] & CHAR_COMMENT) == 0)
      break;
    // A comment runs to the end of the line, its newline included.
    uint8_t c;
    while (in.Next(c) && c != '\n')
    {
    }
  }

  char* text = m_Token.m_Text;
  if (ch == '"')
  {
    // No escapes; a string left open takes the rest of the input, its last byte included: dropping that
    // byte, as a reader that expects a closing quote there would, loses text and gains nothing. What does
    // not fit is dropped.
    size_t length = 0;
    uint8_t c;
    while (in.Next(c) && c != '"')
    {
      if (length < ScriptToken::MAX_TEXT)
        text[length++] = static_cast<char>(c);
    }
    text[length] = '\0';
    m_Token.m_Type = TOKEN_STRING;
    return true;
  }
  if (PUNCTUATION[ch] != 0)
  {
    text[0] = static_cast<char>(ch);
    text[1] = '\0';
    m_Token.m_Type = PUNCTUATION[ch];
    return true;
  }

  // A bare word, ended by white space, a delimiter (read again as the next token) or the end of the input.
  // Characters beyond what a token holds are read and dropped, so the rest is not taken for a new word.
  // Only a word of the input's last character alone comes with false; a longer word that ends the input
  // comes with true, and the next call answers false.
  text[0] = static_cast<char>(ch);
  size_t length = 1;
  bool endsWithFirst = false;
  for (bool first = true;; first = false)
  {
    uint8_t c;
    if (!in.Next(c))
    {
      endsWithFirst = first;
      break;
    }
    if (IsWordEnd(c))
    {
      if (!IsSpace(c))
        in.PushBack();
      break;
    }
    if (length < ScriptToken::MAX_TEXT)
      text[length++] = static_cast<char>(c);
  }
  text[length] = '\0';
  m_Token.m_Type = ClassifyWord(text, length);
  m_TokenAtEnd = endsWithFirst;
  return !endsWithFirst;
}

// --- BinaryLexer ---

BinaryLexer::BinaryLexer(const CString& path) : BinaryLexer(ReadWholeFile(path, FileStream::TYPE_BINARY), true) {}

BinaryLexer::BinaryLexer(FileStream* file, bool ownsFile)
    : Lexer(file, ownsFile), m_Memory(dynamic_cast<MemoryFile*>(file))
{
  // Most records have a fixed length and lie far from the end of a memory file: those are read where they lie.
  m_TakesInPlace = m_Memory != nullptr;
}

namespace
{
// A dynamic token travels as its name (16-bit length, then the text) rather than as its id: each process
// numbers them in the order its definitions first asked for them, so an id means another name on another
// machine.
constexpr int32_t NAME_RECORD = TOKEN_DYNAMIC_NAME;

// What a writer puts in a stream with the id alone: punctuation and the keywords. Layout ids are never
// written, the end (19) is no token at all, and a dynamic token's id is this process's own.
bool IsWrittenBareId(int32_t id)
{
  switch (id)
  {
  case TOKEN_EQUALS:
  case TOKEN_OPEN_BLOCK:
  case TOKEN_CLOSE_BLOCK:
  case TOKEN_OPEN_PARENTHESIS:
  case TOKEN_CLOSE_PARENTHESIS:
  case TOKEN_COMMA:
  case KEYWORD_ID:
    return true;
  default:
    return id >= TOKEN_FIRST_KEYWORD && id <= TOKEN_LAST_KEYWORD;
  }
}

// A string record that lies whole in the memory file, its text within what a token keeps, becomes the token where
// it lies, as ReadToken reads it but without copying the text twice; answers its length, 0 (nothing read) for any
// other record.
int32_t TakeStringRecord(MemoryFile& memory, ScriptToken& token)
{
  int32_t rest = 0;
  const uint8_t* at = memory.GetRest(rest);
  if (rest < 4 || (at[0] | at[1] << 8) != TOKEN_STRING)
    return 0;
  const int32_t length = at[2] | at[3] << 8;
  if (length > ScriptToken::MAX_TEXT || length > rest - 4)
    return 0;
  token.SetType(TOKEN_STRING);
  token.SetText(reinterpret_cast<const char*>(at + 4), static_cast<size_t>(length));
  memory.Pass(4 + length);
  return 4 + length;
}
} // namespace

bool BinaryLexer::ReadNext()
{
  // The records of fixed length were tried inline; most others of a save are its strings.
  if (m_TakesInPlace)
    if (const int32_t length = TakeStringRecord(*m_Memory, m_Token); length > 0)
    {
      m_RecordStart = m_Offset;
      m_Offset += static_cast<uint32_t>(length);
      m_LastResult = true;
      return true;
    }
  const bool result = ReadToken();
  m_LastResult = result;
  if (result)
    CountBlock(m_Token.GetType());
  else
  {
    m_Ended = true;
    m_TakesInPlace = false;
  }
  return result;
}

bool BinaryLexer::ReadBytes(void* buffer, int32_t count)
{
  if (m_Memory != nullptr)
  {
    const uint8_t* bytes = m_Memory->Take(count);
    if (bytes == nullptr)
      return false;
    std::memcpy(buffer, bytes, static_cast<size_t>(count));
  }
  else if (!m_Source->Read(buffer, count))
    return false;
  m_Offset += static_cast<uint32_t>(count);
  return true;
}

const uint8_t* BinaryLexer::TakeBytes(uint8_t* buffer, int32_t count)
{
  const uint8_t* bytes = buffer;
  if (m_Memory != nullptr)
  {
    bytes = m_Memory->Take(count);
    if (bytes == nullptr)
      return nullptr;
  }
  else if (!m_Source->Read(buffer, count))
    return nullptr;
  m_Offset += static_cast<uint32_t>(count);
  return bytes;
}

bool BinaryLexer::Malformed(const std::string& what)
{
  m_Bad = true;
  m_Ended = true;
  m_TakesInPlace = false;
  m_Token = ScriptToken(TOKEN_END, "");
  KLOG(LOG_KESTREL_ERROR) << "Malformed binary input: " << what << " at byte " << m_RecordStart << " of \""
                          << m_Source->GetName() << "\"" << std::endl;
  return false;
}

bool BinaryLexer::ReadToken()
{
  if (m_Ended || m_Source == nullptr || !(m_Memory != nullptr ? m_Memory->IsGood() : m_Source->IsGood()))
    return false;
  m_RecordStart = m_Offset;
  // Each record is decoded where it lies in a memory file, not copied out first.
  uint8_t buffer[8];
  const uint8_t* bytes = TakeBytes(buffer, 2);
  if (bytes == nullptr)
    return Malformed("a token id cut off");
  const int32_t id = static_cast<int32_t>(bytes[0] | bytes[1] << 8);
  auto cutOff = [this, id] { return Malformed("the value of token id " + std::to_string(id) + " cut off"); };
  switch (id)
  {
  case TOKEN_INTEGER:
    if ((bytes = TakeBytes(buffer, 4)) == nullptr)
      return cutOff();
    m_Token.SetIntegerValue(TOKEN_INTEGER, static_cast<int32_t>(Little32(bytes)));
    return true;
  case TOKEN_DECIMAL:
  {
    if ((bytes = TakeBytes(buffer, 4)) == nullptr)
      return cutOff();
    const uint32_t bits = Little32(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    m_Token.SetDecimalValue(value);
    return true;
  }
  case TOKEN_BOOL:
    if ((bytes = TakeBytes(buffer, 1)) == nullptr)
      return cutOff();
    // Only 0 is "no": a writer never sends anything but 0 and 1.
    m_Token.SetType(TOKEN_BOOL);
    m_Token.SetText(bytes[0] != 0 ? "yes" : "no", bytes[0] != 0 ? 3 : 2);
    return true;
  case TOKEN_STRING:
  case NAME_RECORD:
  {
    if ((bytes = TakeBytes(buffer, 2)) == nullptr)
      return cutOff();
    int32_t length = bytes[0] | bytes[1] << 8;
    // The token keeps 255 characters; the rest is read past, so the next record starts where it should.
    char text[ScriptToken::MAX_TEXT];
    const int32_t kept = std::min<int32_t>(length, ScriptToken::MAX_TEXT);
    if (kept > 0 && !ReadBytes(text, kept))
      return cutOff();
    for (length -= kept; length > 0;)
    {
      char skipped[256];
      const int32_t n = std::min<int32_t>(length, static_cast<int32_t>(sizeof skipped));
      if (!ReadBytes(skipped, n))
        return cutOff();
      length -= n;
    }
    m_Token.SetType(TOKEN_STRING);
    m_Token.SetText(text, static_cast<size_t>(kept));
    // A name is this process's token of that name; one it does not know reads as the text lexer reads an
    // unknown word.
    if (id == NAME_RECORD)
      if (const int32_t known = FindKeyword(m_Token.GetText()); known >= 0)
        m_Token.SetType(known);
    return true;
  }
  case TOKEN_UNSIGNED:
    if ((bytes = TakeBytes(buffer, 4)) == nullptr)
      return cutOff();
    m_Token.SetIntegerValue(TOKEN_INTEGER, Little32(bytes));
    return true;
  case TOKEN_FIXEDPOINT64:
  {
    if ((bytes = TakeBytes(buffer, 8)) == nullptr)
      return cutOff();
    const uint64_t bits = Little32(bytes) | static_cast<uint64_t>(Little32(bytes + 4)) << 32;
    m_Token.SetIntegerValue(TOKEN_FIXEDPOINT64, static_cast<int64_t>(bits));
    return true;
  }
  default:
    if (!IsWrittenBareId(id))
      return Malformed("token id " + std::to_string(id));
    m_Token.SetNameOfType(id);
    return true;
  }
}

// --- Binary writing ---

void WriteBinaryKey(FileStream& file, int32_t id, std::string_view name)
{
  // A dynamic token's number is this process's own: it travels by its name. The literal types' records carry a
  // value read from the name.
  if (!IsBareBinaryId(id))
  {
    WriteBinaryToken(file, ScriptToken(id, name.data(), name.size()));
    return;
  }
  uint8_t record[2];
  file.WriteData(record, static_cast<int32_t>(PutLittle(record, static_cast<uint32_t>(id), 2) - record));
}

void WriteBinaryNumber(FileStream& file, int32_t type, int64_t value)
{
  uint8_t record[10];
  uint8_t* end = PutLittle(record, static_cast<uint32_t>(type), 2);
  end = PutLittle(end, static_cast<uint64_t>(value), type == TOKEN_FIXEDPOINT64 ? 8 : 4);
  file.WriteData(record, static_cast<int32_t>(end - record));
}

void WriteBinaryToken(FileStream& file, const ScriptToken& token)
{
  const int32_t type = token.GetType();
  if (type == TOKEN_NEWLINE || type == TOKEN_TAB || type == TOKEN_SPACE)
    return;
  uint8_t record[10];
  uint8_t* end = PutLittle(record, static_cast<uint32_t>(type >= TOKEN_FIRST_DYNAMIC ? NAME_RECORD : type), 2);
  if (type >= TOKEN_FIRST_DYNAMIC)
  {
    const std::string_view name = GetTokenNameView(type);
    end = PutLittle(end, static_cast<uint32_t>(name.size()), 2);
    file.WriteData(record, static_cast<int32_t>(end - record));
    file.WriteData(name.data(), static_cast<int32_t>(name.size()));
    return;
  }
  switch (type)
  {
  case TOKEN_INTEGER:
    end = PutLittle(end, static_cast<uint32_t>(token.ToInt()), 4);
    break;
  case TOKEN_DECIMAL:
  {
    // Through thousandths, as the value is kept: a float member keeps three decimals.
    const float thousandths = static_cast<float>(token.ToFixedPoint().GetRaw());
    const float value = static_cast<float>(static_cast<double>(thousandths) / 1000.0);
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    end = PutLittle(end, bits, 4);
    break;
  }
  case TOKEN_BOOL:
  {
    // Always one value byte, whatever the text: a missing byte would put every later record out of step.
    bool value = false;
    token.ToBool(value);
    *end++ = value ? 1 : 0;
    break;
  }
  case TOKEN_STRING:
  {
    const int length = token.GetLength();
    end = PutLittle(end, static_cast<uint32_t>(length), 2);
    file.WriteData(record, static_cast<int32_t>(end - record));
    file.WriteData(token.GetText(), length);
    return;
  }
  case TOKEN_UNSIGNED:
    end = PutLittle(end, static_cast<uint64_t>(token.ToInt64()), 4);
    break;
  case TOKEN_FIXEDPOINT64:
    end = PutLittle(end, static_cast<uint64_t>(token.ToInt64()), 8);
    break;
  default:
    break;
  }
  file.WriteData(record, static_cast<int32_t>(end - record));
}

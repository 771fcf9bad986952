#include "script/lexer.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "files/discfile.h"
#include "files/memoryfile.h"
#include "files/virtualfilesystem.h"
#include "script/keywords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

namespace
{
struct SToken
{
  int32_t type;
  std::string text;
  bool operator==(const SToken&) const = default;
};

void PrintTo(const SToken& t, std::ostream* os) { *os << "{" << t.type << ", \"" << t.text << "\"}"; }

struct SLexed
{
  std::vector<SToken> tokens; // every token, the one delivered with the final false included when new
  std::vector<bool> results;
};

MemoryFile* MemoryOf(const std::string& text)
{
  return new MemoryFile(new CByteBlob(text.data(), static_cast<uint32_t>(text.size())), false, FileStream::TYPE_TEXT,
                        true);
}

// A memory file the lexer does not own: read character by character through the stream.
struct SFileHolder
{
  std::unique_ptr<MemoryFile> file;
};

class StreamLexer : private SFileHolder, public TextLexer
{
public:
  explicit StreamLexer(const std::string& text)
      : SFileHolder{std::unique_ptr<MemoryFile>(MemoryOf(text))}, TextLexer(file.get(), false)
  {
  }
};

// Every text case runs both ways: through the stream's characters, and over the bytes of a memory file the
// lexer owns (as it reads a file it loaded itself).
bool s_InMemory = false;

std::unique_ptr<TextLexer> MakeLexer(const std::string& text)
{
  if (s_InMemory)
    return std::make_unique<TextLexer>(MemoryOf(text), true);
  return std::make_unique<StreamLexer>(text);
}

class TextLexerTest : public ::testing::TestWithParam<bool>
{
protected:
  void SetUp() override { s_InMemory = GetParam(); }
  void TearDown() override { s_InMemory = false; }
};

// Reads until NextToken answers false. A call that answers false counts as a token only when it changed
// the current token (a word ended by the end of the input).
SLexed Lex(const std::string& text)
{
  std::unique_ptr<TextLexer> owner = MakeLexer(text);
  TextLexer& lexer = *owner;
  SLexed out;
  ScriptToken before = lexer.GetToken();
  for (int guard = 0; guard < 10000; ++guard)
  {
    const bool result = lexer.NextToken();
    const ScriptToken& t = lexer.GetToken();
    const bool changed = result || t.GetType() != before.GetType() || std::string(t.GetText()) != before.GetText();
    if (changed)
    {
      out.tokens.push_back({t.GetType(), t.GetText()});
      out.results.push_back(result);
    }
    if (!result)
      break;
    before = t;
  }
  return out;
}

std::vector<SToken> Tokens(const std::string& text) { return Lex(text).tokens; }
} // namespace

TEST_P(TextLexerTest, MembersAndTheEndOfTheInput)
{
  // A one-character word that ends the input is delivered with false; the readers keep it.
  SLexed a = Lex("a=1");
  EXPECT_EQ(a.tokens, (std::vector<SToken>{{KEYWORD_A, "a"}, {TOKEN_EQUALS, "="}, {TOKEN_INTEGER, "1"}}));
  EXPECT_EQ(a.results, (std::vector<bool>{true, true, false}));

  // A longer one comes whole, with true; the next call answers false and changes nothing.
  SLexed b = Lex("a=12");
  EXPECT_EQ(b.tokens, (std::vector<SToken>{{KEYWORD_A, "a"}, {TOKEN_EQUALS, "="}, {TOKEN_INTEGER, "12"}}));
  EXPECT_EQ(b.results, (std::vector<bool>{true, true, true}));

  // White space at the end: the last word comes with true, then one call answers false.
  std::unique_ptr<TextLexer> owner = MakeLexer("size = 5\r\n");
  TextLexer& lexer = *owner;
  EXPECT_TRUE(lexer.NextToken());
  EXPECT_EQ(lexer.GetToken().GetType(), KEYWORD_SIZE);
  EXPECT_TRUE(lexer.NextToken());
  EXPECT_TRUE(lexer.NextToken());
  EXPECT_STREQ(lexer.GetToken().GetText(), "5");
  EXPECT_FALSE(lexer.NextToken());
  EXPECT_STREQ(lexer.GetToken().GetText(), "5") << "the end leaves the current token as it was";
  EXPECT_FALSE(lexer.NextToken());
}

TEST_P(TextLexerTest, EmptyInput)
{
  for (const char* text : {"", "   \r\n\t ", "# a { b }", "; only a comment\n! and another"})
  {
    std::unique_ptr<TextLexer> lexer = MakeLexer(text);
    EXPECT_FALSE(lexer->NextToken()) << text;
    EXPECT_EQ(lexer->GetToken().GetType(), TOKEN_NONE);
    EXPECT_FALSE(lexer->NextToken());
  }
  TextLexer noSource(nullptr, false);
  EXPECT_FALSE(noSource.NextToken());
  EXPECT_EQ(noSource.GetLine(), 0);
}

TEST_P(TextLexerTest, WordClassification)
{
  const struct
  {
    const char* word;
    int32_t type;
  } cases[] = {{"3dposition", TOKEN_INTEGER}, // a digit first: a number, not the keyword 210
               {"-abc", TOKEN_INTEGER},       {"12abc", TOKEN_INTEGER}, {".5", TOKEN_INTEGER},
               {"1.5", TOKEN_INTEGER},        {"...", TOKEN_INTEGER},   {"NAME", KEYWORD_NAME},
               {"yes", KEYWORD_YES},          {"No", KEYWORD_NO},       {"abc", TOKEN_STRING},
               {"a.b", TOKEN_STRING},         {"ITA", TOKEN_STRING},    {"\xE9t\xE9", TOKEN_STRING}};
  for (const auto& c : cases)
    EXPECT_EQ(Tokens(c.word), (std::vector<SToken>{{c.type, c.word}})) << c.word;
}

TEST_P(TextLexerTest, DelimitersEndWordsAndStartTokens)
{
  // Single letters: "a", "b" and "x" are keywords, "p", "q", "c" and "k" are not.
  EXPECT_EQ(Tokens("a=b"), (std::vector<SToken>{{KEYWORD_A, "a"}, {TOKEN_EQUALS, "="}, {KEYWORD_B, "b"}}));
  EXPECT_EQ(Tokens("p#q\nc"), (std::vector<SToken>{{TOKEN_STRING, "p"}, {TOKEN_STRING, "c"}}));
  EXPECT_EQ(Tokens("k={p}"), (std::vector<SToken>{{TOKEN_STRING, "k"},
                                                  {TOKEN_EQUALS, "="},
                                                  {TOKEN_OPEN_BLOCK, "{"},
                                                  {TOKEN_STRING, "p"},
                                                  {TOKEN_CLOSE_BLOCK, "}"}}));
  EXPECT_EQ(Tokens("(1,2)"), (std::vector<SToken>{{TOKEN_OPEN_PARENTHESIS, "("},
                                                  {TOKEN_INTEGER, "1"},
                                                  {TOKEN_COMMA, ","},
                                                  {TOKEN_INTEGER, "2"},
                                                  {TOKEN_CLOSE_PARENTHESIS, ")"}}));
  EXPECT_EQ(Tokens("p\"b c\"d"),
            (std::vector<SToken>{{TOKEN_STRING, "p"}, {TOKEN_STRING, "b c"}, {TOKEN_STRING, "d"}}));
  EXPECT_EQ(Tokens("p!q"), (std::vector<SToken>{{TOKEN_STRING, "p"}}));
  // A delimiter that is the last byte is still read after the word it ended.
  EXPECT_EQ(Tokens("p}"), (std::vector<SToken>{{TOKEN_STRING, "p"}, {TOKEN_CLOSE_BLOCK, "}"}}));
  EXPECT_EQ(Tokens("x = yes"), (std::vector<SToken>{{KEYWORD_X, "x"}, {TOKEN_EQUALS, "="}, {KEYWORD_YES, "yes"}}));
}

TEST_P(TextLexerTest, Comments)
{
  EXPECT_EQ(Tokens("a ; comment\nb"), (std::vector<SToken>{{KEYWORD_A, "a"}, {KEYWORD_B, "b"}}));
  EXPECT_EQ(Tokens("# { = }\r\n! x\n;;\nend"), (std::vector<SToken>{{KEYWORD_END, "end"}}));
  EXPECT_EQ(Tokens("\"p # not a comment\""), (std::vector<SToken>{{TOKEN_STRING, "p # not a comment"}}));
}

TEST_P(TextLexerTest, QuotedStrings)
{
  EXPECT_EQ(Tokens("\"two\nlines\""), (std::vector<SToken>{{TOKEN_STRING, "two\nlines"}}));
  EXPECT_EQ(Tokens("\"\""), (std::vector<SToken>{{TOKEN_STRING, ""}}));
  EXPECT_EQ(Tokens("\"yes\""), (std::vector<SToken>{{TOKEN_STRING, "yes"}})) << "quoted text is no keyword";
  // A string left open takes the rest of the input, all of it.
  EXPECT_EQ(Tokens("p = \"open end"),
            (std::vector<SToken>{{TOKEN_STRING, "p"}, {TOKEN_EQUALS, "="}, {TOKEN_STRING, "open end"}}));
}

TEST_P(TextLexerTest, HighBytesAreCharacters)
{
  // 0xFF is data wherever it stands; 0xA0 (a no-break space in cp1252) is no white space.
  EXPECT_EQ(Tokens("ab\xFF"
                   "cd = 1"),
            (std::vector<SToken>{{TOKEN_STRING, "ab\xFF"
                                                "cd"},
                                 {TOKEN_EQUALS, "="},
                                 {TOKEN_INTEGER, "1"}}));
  EXPECT_EQ(Tokens("k=\xFF"), (std::vector<SToken>{{TOKEN_STRING, "k"}, {TOKEN_EQUALS, "="}, {TOKEN_STRING, "\xFF"}}));
  EXPECT_EQ(Tokens("\xFF"), (std::vector<SToken>{{TOKEN_STRING, "\xFF"}}));
  EXPECT_EQ(Tokens("\"\xFF\xFF\""), (std::vector<SToken>{{TOKEN_STRING, "\xFF\xFF"}}));
  EXPECT_EQ(Tokens("a\xA0"
                   "b"),
            (std::vector<SToken>{{TOKEN_STRING, "a\xA0"
                                                "b"}}));
  EXPECT_EQ(Tokens("\x80\x85"), (std::vector<SToken>{{TOKEN_STRING, "\x80\x85"}}));
}

TEST_P(TextLexerTest, LongWordsAndStringsAreCut)
{
  const std::string word(300, 'w');
  const std::string text(1000, 's');
  const SLexed lexed = Lex(word + " = \"" + text + "\" next");
  ASSERT_EQ(lexed.tokens.size(), 4u);
  EXPECT_EQ(lexed.tokens[0], (SToken{TOKEN_STRING, word.substr(0, 255)}));
  EXPECT_EQ(lexed.tokens[1].type, TOKEN_EQUALS);
  EXPECT_EQ(lexed.tokens[2], (SToken{TOKEN_STRING, text.substr(0, 255)}));
  EXPECT_EQ(lexed.tokens[3], (SToken{TOKEN_STRING, "next"})) << "the cut rest is not taken for a new token";
  // A long word ended by a delimiter still gives the delimiter.
  EXPECT_EQ(Tokens(word + "}").back(), (SToken{TOKEN_CLOSE_BLOCK, "}"}));
}

TEST_P(TextLexerTest, LineNumbers)
{
  std::unique_ptr<TextLexer> owner = MakeLexer("a\nb\r\n\r\nc # note\n\"d\ne\" f");
  TextLexer& lexer = *owner;
  const std::vector<std::pair<std::string, int32_t>> expected = {{"a", 1}, {"b", 2}, {"c", 4}, {"d\ne", 6}, {"f", 6}};
  for (const auto& [text, line] : expected)
  {
    lexer.NextToken();
    EXPECT_EQ(lexer.GetToken().GetText(), text);
    EXPECT_EQ(lexer.GetLine(), line) << text;
  }
}

TEST_P(TextLexerTest, PeekLeavesTheTokenToBeRead)
{
  std::unique_ptr<TextLexer> owner = MakeLexer("p = q");
  TextLexer& lexer = *owner;
  EXPECT_FALSE(lexer.IsBinary());
  EXPECT_TRUE(lexer.NextToken());
  EXPECT_EQ(lexer.PeekToken().GetType(), TOKEN_EQUALS);
  EXPECT_EQ(lexer.PeekToken().GetType(), TOKEN_EQUALS) << "a second peek reads nothing";
  EXPECT_TRUE(lexer.NextToken());
  EXPECT_EQ(lexer.GetToken().GetType(), TOKEN_EQUALS);
  // A one-character word that ends the input comes with false, and a peek shows it all the same: the readers
  // keep it as a key or an element, not only as a value.
  const ScriptToken last = lexer.PeekToken();
  EXPECT_STREQ(last.GetText(), "q");
  EXPECT_EQ(last.GetType(), TOKEN_STRING);
  EXPECT_TRUE(lexer.HasTokenAtEnd());
  EXPECT_FALSE(lexer.NextToken());
  EXPECT_STREQ(lexer.GetToken().GetText(), "q");
  EXPECT_EQ(lexer.PeekToken().GetType(), TOKEN_END);
  EXPECT_FALSE(lexer.HasTokenAtEnd());
}

TEST_P(TextLexerTest, ConditionalReadTakesOnlyATokenOfTheType)
{
  std::unique_ptr<TextLexer> owner = MakeLexer("p = q }\n");
  TextLexer& lexer = *owner;
  EXPECT_TRUE(lexer.NextToken());
  EXPECT_FALSE(lexer.NextTokenIf(TOKEN_OPEN_BLOCK));
  EXPECT_EQ(lexer.PeekTokenType(), TOKEN_EQUALS);
  EXPECT_TRUE(lexer.NextTokenIf(TOKEN_EQUALS));
  EXPECT_EQ(lexer.GetToken().GetType(), TOKEN_EQUALS);
  EXPECT_TRUE(lexer.NextToken());
  EXPECT_STREQ(lexer.GetToken().GetText(), "q");
  EXPECT_TRUE(lexer.NextTokenIf(TOKEN_CLOSE_BLOCK));
  EXPECT_EQ(lexer.PeekTokenType(), TOKEN_END);
  EXPECT_FALSE(lexer.NextTokenIf(TOKEN_CLOSE_BLOCK));
  EXPECT_FALSE(lexer.NextToken());
}

TEST_P(TextLexerTest, CountsTheBlocksTheInputLeavesOpen)
{
  struct SCase
  {
    const char* text;
    int32_t open;
  };
  for (const SCase& c : {SCase{"a = { b = { c = 1 } }", 0}, SCase{"a = { b = { c = 1 }", 1}, SCase{"a = { b = {", 2},
                         SCase{"} } a = {", 1}, SCase{"a = \"{ inside a string\" # {\n", 0}, SCase{"{", 1}})
  {
    std::unique_ptr<TextLexer> lexer = MakeLexer(c.text);
    while (lexer->NextToken())
    {
    }
    EXPECT_EQ(lexer->GetOpenBlockCount(), c.open) << c.text;
  }
  // A peeked "{" counts once, however often it is peeked and then read.
  std::unique_ptr<TextLexer> lexer = MakeLexer("a = { }");
  lexer->NextToken();
  lexer->NextToken();
  EXPECT_EQ(lexer->PeekTokenType(), TOKEN_OPEN_BLOCK);
  EXPECT_EQ(lexer->PeekTokenType(), TOKEN_OPEN_BLOCK);
  EXPECT_EQ(lexer->GetOpenBlockCount(), 1);
  lexer->NextToken();
  EXPECT_EQ(lexer->GetOpenBlockCount(), 1);
  lexer->NextToken();
  EXPECT_EQ(lexer->GetOpenBlockCount(), 0);
}

TEST_P(TextLexerTest, BuildsTheKeywordTable)
{
  ReleaseKeywordTable();
  std::unique_ptr<TextLexer> lexer = MakeLexer("none");
  EXPECT_TRUE(IsKeywordTableBuilt());
  lexer->NextToken();
  EXPECT_EQ(lexer->GetToken().GetType(), 428);
}

TEST_P(TextLexerTest, DynamicTokensAreKeywords)
{
  const int32_t id = GetDynamicToken("lexer_test_idea", true);
  EXPECT_EQ(Tokens("LEXER_TEST_IDEA"), (std::vector<SToken>{{id, "LEXER_TEST_IDEA"}}));
}

INSTANTIATE_TEST_SUITE_P(BothWays, TextLexerTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "InMemory" : "ThroughTheStream"; });

namespace
{
// Both ways give the same results, tokens and lines for the text, and reach its end: every token takes a
// byte at least.
void ExpectBothWaysAgree(const std::string& text, const std::string& label)
{
  StreamLexer through(text);
  TextLexer inMemory(MemoryOf(text), true);
  for (size_t guard = 0; guard <= text.size(); ++guard)
  {
    const bool more = through.NextToken();
    ASSERT_EQ(more, inMemory.NextToken()) << label;
    ASSERT_EQ(through.GetToken().GetType(), inMemory.GetToken().GetType()) << label;
    ASSERT_STREQ(through.GetToken().GetText(), inMemory.GetToken().GetText()) << label;
    ASSERT_EQ(through.GetLine(), inMemory.GetLine()) << label;
    if (!more)
      return;
  }
  FAIL() << label << ": more tokens than bytes";
}
} // namespace

TEST(TextLexer, BothWaysAgreeOnLongInput)
{
  // Texts of some hundred bytes, with runs of white space, words, strings and comments long enough to reach
  // across the blocks the in-memory scan classifies at once.
  const std::vector<std::string> pieces = {"\r\n\t\t", std::string(70, ' '), std::string(70, '\n'), "key", "=", "{", "}",
                                           "12.500", "-3", "\"a string\nof two lines\"", "# comment\n", "; up to the end",
                                           std::string(100, 'w'), "\xFF", "\0"s, "\"" + std::string(90, 's') + "\n\""};
  std::mt19937 random(11u);
  for (int round = 0; round < 2000; ++round)
  {
    std::string text;
    const size_t count = random() % 60;
    for (size_t i = 0; i < count; ++i)
      text += pieces[random() % pieces.size()];
    ASSERT_NO_FATAL_FAILURE(ExpectBothWaysAgree(text, "round " + std::to_string(round)));
  }
}

TEST(TextLexer, BothWaysAgreeOnAnyInput)
{
  // Random text rich in what the rules turn on: white space, line ends, delimiters, quotes, comments,
  // 0xFF and other high bytes, and now and then a word too long for a token.
  const std::string alphabet = std::string("ab9-.= {}(),\"#!;\n\r\t\xFF\xA0\x80") + "\0"s;
  std::mt19937 random(5u);
  for (int round = 0; round < 3000; ++round)
  {
    std::string text;
    const size_t length = random() % 40;
    for (size_t i = 0; i < length; ++i)
    {
      if (random() % 97 == 0)
        text += std::string(250 + random() % 20, 'w');
      else
        text += alphabet[random() % alphabet.size()];
    }
    ASSERT_NO_FATAL_FAILURE(ExpectBothWaysAgree(text, "round " + std::to_string(round)));
  }
}

TEST(TextLexer, BothWaysAgreeOnEveryByte)
{
  // Each byte value inside a word, before a word and between spaces, with enough text behind it that the
  // in-memory scan takes its sixteen-byte steps.
  const std::string filler(40, ' ');
  for (int b = 0; b < 256; ++b)
  {
    const std::string c(1, static_cast<char>(b));
    for (const std::string& text : {"ab" + c + "cd" + filler + "ef", c + "word" + filler, "  " + c + filler + "\nz"})
      ASSERT_NO_FATAL_FAILURE(ExpectBothWaysAgree(text, "byte " + std::to_string(b)));
  }
}

TEST(TextLexer, FilesOnDiscEndWithoutAStray0xFF)
{
  // A disc file knows its end only after reading past it, which gives 0xFF: that is no character.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("lexer_test_" + std::to_string(getpid()) + ".txt");
  const struct
  {
    std::string text;
    const char* last;
  } cases[] = {{"size = 5\r\n", "5"},
               {"size = 55", "55"},
               {"size = \"5\"", "5"},
               {"size=5 # end", "5"},
               {"size=\xFF\xFF\n", "\xFF\xFF"}};
  for (const auto& c : cases)
  {
    std::ofstream(path, std::ios::binary) << c.text;
    for (int buffered = 0; buffered < 2; ++buffered)
    {
      std::unique_ptr<FileStream> file;
      if (buffered != 0)
        file = std::make_unique<BufferedDiscFile>(CString(path.string()));
      else
        file = std::make_unique<DiscFile>(CString(path.string()), false);
      TextLexer lexer(file.get(), false);
      std::vector<std::string> texts;
      for (bool more = true; more;)
      {
        more = lexer.NextToken();
        if (more || texts.back() != lexer.GetToken().GetText())
          texts.push_back(lexer.GetToken().GetText());
      }
      EXPECT_EQ(texts, (std::vector<std::string>{"size", "=", c.last})) << c.text << (buffered != 0 ? " buffered" : "");
    }
  }
  std::filesystem::remove(path);
}

TEST(TextLexer, ReadsAWholeFileByPath)
{
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("lexer_test_vfs_" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "common");
  std::ofstream(root / "common" / "defines.txt", std::ios::binary) << "name = \"x\"\r\nid = 7";
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  const CString data(root.string());
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);

  TextLexer lexer(CString("common/defines.txt"));
  EXPECT_EQ(lexer.GetSource()->GetName(), "common/defines.txt");
  std::vector<SToken> tokens;
  while (lexer.NextToken())
    tokens.push_back({lexer.GetToken().GetType(), lexer.GetToken().GetText()});
  tokens.push_back({lexer.GetToken().GetType(), lexer.GetToken().GetText()});
  EXPECT_EQ(tokens, (std::vector<SToken>{{KEYWORD_NAME, "name"},
                                         {TOKEN_EQUALS, "="},
                                         {TOKEN_STRING, "x"},
                                         {KEYWORD_ID, "id"},
                                         {TOKEN_EQUALS, "="},
                                         {TOKEN_INTEGER, "7"}}));
  EXPECT_EQ(lexer.GetLine(), 2);

  EXPECT_THROW(TextLexer(CString("common/missing.txt")), CFileException);
  EXPECT_THROW(BinaryLexer(CString("common/missing.txt")), CFileException);
  VirtualFileSystem::Shutdown();
  std::filesystem::remove_all(root);
}

/*
 * Takes localisation data from files to lookup. JoinTextFiles strings files together, CTextTable
 * cuts the bytes into keys and texts, and CreateTextDatabase turns the rows into entries whose
 * cells may hold several forms. CTextTable has two readers with different rules for unclosed
 * cells, Read and ParseTable, and each has its own test. The database is global, so the fixture
 * empties it after each test, and its recording log lets the tests compare warnings line by line.
 */
#include "text/textdatabase.h"

#include "core/byteblob.h"
#include "files/virtualfilesystem.h"
#include "support/recordinglog.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace
{
const STextGrammar ENGLISH{1, 0, 0, 0};

void Load(const std::string& table, int32_t language)
{
  CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), language);
}

// GetText registers a key it does not find, so rendering an unknown key raises the key count.
std::string Render(const char* key, const STextGrammar& grammar = ENGLISH)
{
  return GetText(TEXT_TAG, key).ToString(grammar).GetString();
}

class TextDatabaseTest : public ::testing::Test
{
protected:
  void TearDown() override { CreateTextDatabase(CByteBlob(), 1); }

  // The lines of the text log, without the header and the closing line.
  std::vector<std::string> TextWarnings() const
  {
    // The list must hold at least two lines before the first and last are cut off, or the
    // iterators below would cross. EXPECT_GE reports a failure but does not leave the function,
    // hence the separate test, and ASSERT_GE cannot be used in a function that returns a value.
    std::vector<std::string> lines = m_Log.Texts(LOG_TEXT_WARNINGS);
    EXPECT_GE(lines.size(), 2u);
    if (lines.size() >= 2)
      lines = std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
    return lines;
  }

  // Built before the test body and destroyed after TearDown, so it sees every load a test makes.
  RecordingLog m_Log;
};
} // namespace

TEST(CTextTableTest, RowsAndCells)
{
  struct Case
  {
    std::string text;
    int32_t language;
    std::vector<std::pair<std::string, std::string>> rows;
  };
  // Language n picks the text between the nth ";" and the one after it. The opening ";" must lie
  // on the row's own line, but the closing one may not: in "OPEN;en;" the second ";" opens the
  // cell and the next follows NEXT, so the text is "\nNEXT". NEXT still gets its own row. A last
  // line without a line end yields an empty text even when its cell is closed, reading stops at a
  // zero byte, and languages below 1 give empty texts.
  const Case cases[] = {
      {"KEY;text;\n", 1, {{"KEY", "text"}}},
      {"KEY;en;fr;\n", 2, {{"KEY", "fr"}}},
      {"KEY;en;fr;\r\n", 2, {{"KEY", "fr"}}},
      {"SHORT;en\nNEXT;a;b;\n", 2, {{"SHORT", ""}, {"NEXT", "b"}}},
      {"OPEN;en;\nNEXT;a;b;\n", 2, {{"OPEN", "\nNEXT"}, {"NEXT", "b"}}},
      // The cell opens on its line and closes at the next ";" wherever it lies.
      {"KEY;en;fr\nNEXT;a;b;\n", 2, {{"KEY", "fr\nNEXT"}, {"NEXT", "b"}}},
      {"KEY;en;fr", 2, {{"KEY", ""}}},
      {"LAST;no line end;", 1, {{"LAST", ""}}},
      // A line without ";" lends its key the next line's start.
      {"NOSEP\nA;b;\n", 1, {{"NOSEP\nA", ""}, {"A", "b"}}},
      {"NOSEP", 1, {{"NOSEP", ""}}},
      {"A;b;\n\0C;d;\n"s, 1, {{"A", "b"}}},
      {"KEY;en;\n", 0, {{"KEY", ""}}},
      {"KEY;en;\n", -1, {{"KEY", ""}}},
      {"", 1, {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    CTextTable table;
    table.Read(c.text, c.language);
    ASSERT_EQ(table.GetRowCount(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i)
    {
      EXPECT_EQ(table.GetKey(i).GetString(), c.rows[i].first);
      EXPECT_EQ(table.GetText(i).GetString(), c.rows[i].second);
    }
    // An index one past the last row is allowed and gives empty text.
    EXPECT_EQ(table.GetText(c.rows.size()).GetString(), "");
  }
}

TEST(CTextTableTest, LocalisationTableParsesByTheFieldsOfEachLine)
{
  struct Case
  {
    std::string text;
    int32_t column;
    std::vector<std::pair<std::string, std::string>> rows;
  };
  // Compare with Read above: an unclosed field gives an empty text instead of running on, a key
  // stops at its line end, and a last line without a line end keeps its text. A column beyond the
  // last field gives an empty text, not a missing row.
  const Case cases[] = {
      {"KEY;one;two;\n", 2, {{"KEY", "two"}}},
      {"KEY;one;two;\n", 3, {{"KEY", ""}}},
      {"KEY;one;two;\n", 1, {{"KEY", "one"}}},
      // A field not closed on its own line is no field: the next line is not borrowed.
      {"KEY;en;fr\nNEXT;a;b;\n", 2, {{"KEY", ""}, {"NEXT", "b"}}},
      {"NOSEP\nA;b;\n", 1, {{"NOSEP", ""}, {"A", "b"}}},
      {"LAST;no line end;", 1, {{"LAST", "no line end"}}},
      {"KEY;en;fr;\r\n", 2, {{"KEY", "fr"}}},
      {"", 1, {}},
  };
  for (const Case& c : cases)
  {
    // The column is part of the trace because the same text appears with several columns.
    SCOPED_TRACE(c.text + " column " + std::to_string(c.column));
    CTextTable table;
    table.ParseTable(c.text, c.column);
    ASSERT_EQ(table.GetRowCount(), c.rows.size());
    // However many columns the source has, a row keeps two, the key and the chosen text. A table
    // without rows has none.
    EXPECT_EQ(table.GetColumnCount(), c.rows.empty() ? 0u : 2u);
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(table.GetRow(i), (CTextTable::SRow{c.rows[i].first, c.rows[i].second}));
    // A row index past the end gives an empty row.
    EXPECT_EQ(table.GetRow(c.rows.size()), CTextTable::SRow{});
  }
}

TEST(CTextTableTest, LocalisationTableSortsSearchesAndWritesWhatItReadsBack)
{
  CTextTable table;
  // The rows are out of order on purpose, with comments at the top and in the middle, two keys
  // that differ only in case, and one key twice.
  table.ParseTable("#CODE;ENGLISH;FRENCH;\n"
                   "#note;keep;me;\n"
                   "ZULU;z;zz;\n"
                   "alpha;lower;l;\n"
                   "ALPHA;upper;u;\n"
                   "#late;comment;c;\n"
                   "MIKE;second;s;\n"
                   "MIKE;first;f;\n",
                   1);
  table.Sort();
  // Rows starting with "#" move to the front and keep the order they were read in, so "#late"
  // stays behind "#note". The others go by byte value, which puts upper case before lower case and
  // "alpha" last.
  const std::vector<std::string> keys = {"#CODE", "#note", "#late", "ALPHA", "MIKE", "MIKE", "ZULU", "alpha"};
  ASSERT_EQ(table.GetRowCount(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(table.GetKey(i).GetString(), keys[i]) << i;
  EXPECT_EQ(table.GetText(4), "first") << "rows of one key go by their text";
  EXPECT_EQ(table.GetText(5), "second");

  EXPECT_EQ(table.FindRow(0, "ALPHA"), 3);
  EXPECT_EQ(table.FindRow(0, "alpha"), 7);
  EXPECT_EQ(table.FindRow(0, "Alpha"), -1) << "exact case";
  // Column 1 searches the texts and column 0 the keys. The result is a row index, or -1 when
  // nothing matches or the column does not exist, as with column 2 below.
  EXPECT_EQ(table.FindRow(1, "second"), 5);
  EXPECT_EQ(table.FindRow(1, "missing"), -1);
  EXPECT_EQ(table.FindRow(2, "ALPHA"), -1);

  table.AppendRow({"NEW", "appended"});
  // A new row goes to the end and is not sorted in, so it follows the eight sorted rows as index
  // 8.
  EXPECT_EQ(table.FindRow(0, "NEW"), 8);
  const CString text = table.ToText();
  // The first 21 characters are the 15 of the header line and the 6 of "#note;". FRENCH is gone
  // because the table kept just the column it was parsed with.
  EXPECT_EQ(text.GetString().substr(0, 21), "#CODE;ENGLISH;\n#note;");
  CTextTable again;
  // The written text has a key and one text per line, so it is read back with column 1 whichever
  // column it came from. Column 2 would find no fields and give empty texts, as the last check
  // shows.
  again.ParseTable(text.GetString(), 1);
  EXPECT_TRUE(again.Equals(table));
  again.AppendRow({"MORE", ""});
  EXPECT_FALSE(again.Equals(table));
  CTextTable other;
  other.ParseTable(text.GetString(), 2);
  EXPECT_FALSE(other.Equals(table)) << "another column gives other texts";
}

TEST_F(TextDatabaseTest, RowsDuplicatesAndEmptyTexts)
{
  // One odd row after another: a comment, a "#" inside a key, a repeated key, an empty cell, a
  // missing key, keys differing in case, an escape next to an unknown one, a lone star, and a last
  // line without its line end.
  Load("#FILE HEADER;comment;\n"
       "A#B;hash inside;\n"
       "DUP;first;\n"
       "DUP;second;\n"
       "EMPTY;;\n"
       ";keyless;\n"
       "Text;lower;\n"
       "TEXT;upper;\n"
       "LINES;Line one\\nLine two\\x;\n"
       "STAR;*;\n"
       "LAST;no line end;",
       1);
  const CTextDatabase* database = GetTextDatabase();
  EXPECT_FALSE(database->HasKey("#FILE HEADER"));
  // A row whose key starts with "#" is kept apart from the keys, so it can be listed but not
  // looked up.
  ASSERT_EQ(database->GetCommentRows().size(), 1u);
  EXPECT_EQ(database->GetCommentRows()[0].key, "#FILE HEADER");
  EXPECT_EQ(database->GetCommentRows()[0].text, "comment");
  EXPECT_EQ(Render("A#B"), "hash inside");
  EXPECT_EQ(Render("DUP"), "first");
  EXPECT_EQ(Render("EMPTY"), "EMPTY");
  EXPECT_EQ(Render(""), "");
  EXPECT_EQ(Render("Text"), "lower");
  EXPECT_EQ(Render("TEXT"), "upper");
  // Only the backslash and "n" pair becomes a line break; the backslash before "x" stays.
  EXPECT_EQ(Render("LINES"), "Line one\nLine two\\x");
  EXPECT_EQ(Render("STAR"), "");
  EXPECT_EQ(Render("LAST"), "LAST");
  // The eight are A#B, DUP, EMPTY, Text, TEXT, LINES, STAR and LAST. DUP counts once, and neither
  // the comment nor the row without a key counts. The Render calls above add nothing, since their
  // keys exist already or are empty.
  EXPECT_EQ(database->GetKeyCount(), 8);

  // STAR shows nothing but gives no warning, because its cell is not empty. LAST is reported as
  // empty because its line has no line end.
  EXPECT_EQ(TextWarnings(), (std::vector<std::string>{
                                "Duplicate text-key \"DUP\".\n",
                                "Empty key \"EMPTY\" found.\n",
                                "Empty key \"LAST\" found.\n",
                            }));
  const std::vector<SLoggedLine>& lines = m_Log.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "Create table\n");
  EXPECT_EQ(lines[1].text, "Create text database\n");
  EXPECT_EQ(lines[2].text, "Text-log for language: ENGLISH\n\n");
  EXPECT_EQ(lines.back().text, "\n\n" + std::string(59, '*') + "\n\n\n");
}

TEST_F(TextDatabaseTest, TheFirstRowOfAKeyWinsAcrossFiles)
{
  // A duplicate in a later column does not count: only loaded forms (language above 0) do.
  Load("KEY;game;\nKEY;mod;\nOTHER;x;\n", 1);
  EXPECT_EQ(Render("KEY"), "game");
  EXPECT_EQ(TextWarnings(), (std::vector<std::string>{"Duplicate text-key \"KEY\".\n"}));
}

TEST_F(TextDatabaseTest, LanguageZeroShowsEveryKeyAsItself)
{
  // With language 0 no cell is read, so no row gets a form. The second KEY row is therefore
  // reported as empty and not as a duplicate.
  Load("KEY;English;\nKEY;again;\nOTHER;x;\n", 0);
  EXPECT_EQ(Render("KEY"), "KEY");
  EXPECT_EQ(Render("OTHER", STextGrammar{}), "OTHER");
  EXPECT_EQ(TextWarnings(), (std::vector<std::string>{
                                "Empty key \"KEY\" found.\n",
                                "Empty key \"KEY\" found.\n",
                                "Empty key \"OTHER\" found.\n",
                            }));
}

TEST_F(TextDatabaseTest, LanguageColumns)
{
  const std::string table = "KEY;English;French;German;\nONLY;English;\n";
  Load(table, 2);
  EXPECT_EQ(Render("KEY", STextGrammar{2, 0, 0, 0}), "French");
  // The row has no French cell, so the key itself is shown; the English text does not stand in for
  // it.
  EXPECT_EQ(Render("ONLY", STextGrammar{2, 0, 0, 0}), "ONLY");
  Load(table, 3);
  EXPECT_EQ(Render("KEY", STextGrammar{3, 0, 0, 0}), "German");

  const char* names[] = {"CODE",    "ENGLISH", "FRENCH",    "GERMAN", "POLISH",    "SPANISH", "ITALIAN",
                         "SWEDISH", "CZECH",   "HUNGARIAN", "DUTCH",  "PORTUGESE", "RUSSIAN", "FINNISH"};
  // The count comes from the library and indexes the array above, so a new language needs a new
  // name there. Index 0 is "CODE", the heading of the key column.
  for (int32_t i = 0; i < TEXT_LANGUAGE_COUNT; ++i)
    EXPECT_EQ(GetLanguageName(i).GetString(), names[i]);
  EXPECT_EQ(GetLanguageName(-1).GetString(), "");
  EXPECT_EQ(GetLanguageName(14).GetString(), "");
}

TEST_F(TextDatabaseTest, CellsSplitIntoForms)
{
  // "~" splits a cell into forms unless it lies inside a tag, so "$A~B$" stays one form while the
  // "~" in "$COUNT$ items~$X$" splits. "$" and \x80 can close each other, which keeps MIXED whole.
  // The literal is broken before FEMININE because F and E are hex digits and would otherwise
  // become part of the \xBD escape.
  Load("TWO;one~two;\n"
       "TAGGED;big\xBDMASCULINE~bigger\xBD"
       "FEMININE|PLURAL;\n"
       "SPLIT;$COUNT$ items~$X$;\n"
       "PAIRED;$A~B$;\n"
       "EURO;\x80x~y\x80;\n"
       "MIXED;$x~y\x80;\n"
       "INLINE;\x80Haus|NEUTER\x80;\n",
       1);
  // FindOrCreateEntry adds a key it does not find, so a misspelt key gives a count of 0 rather
  // than an error.
  const auto forms = [](const char* key) { return GetTextDatabase()->FindOrCreateEntry(key)->GetForms().size(); };
  EXPECT_EQ(forms("TWO"), 2u);
  EXPECT_EQ(Render("TWO"), "one");
  EXPECT_EQ(forms("TAGGED"), 2u);
  // The selector is language 1, taken from the load, then plural, no case, and feminine. The order
  // of the tags in the cell does not matter.
  EXPECT_EQ(GetTextDatabase()->FindOrCreateEntry("TAGGED")->GetForms()[1].selector, (STextGrammar{1, 1, 0, 1}));
  EXPECT_EQ(Render("TAGGED", STextGrammar{1, 1, 0, 1}), "bigger");
  EXPECT_EQ(Render("TAGGED"), "big");
  EXPECT_EQ(forms("SPLIT"), 2u);
  EXPECT_EQ(forms("PAIRED"), 1u);
  EXPECT_EQ(forms("EURO"), 1u);
  EXPECT_EQ(forms("MIXED"), 1u);
  // Tags inside \x80 marks describe the word itself. They set the grammar the text reports, with
  // language 0, and do not select a form.
  EXPECT_EQ(GetText(TEXT_TAG, "INLINE").GetGrammar(ENGLISH), (STextGrammar{0, 0, 0, 2}));
}

TEST_F(TextDatabaseTest, KeyTable)
{
  Load("ALPHA;a;\nBETA;b;\n", 1);
  CTextDatabase* database = GetTextDatabase();
  EXPECT_EQ(database->GetKeyCount(), 2);
  const char* alpha = database->GetKeyText("ALPHA");
  ASSERT_NE(alpha, nullptr);
  EXPECT_STREQ(alpha, "ALPHA");
  // The same address must come back, not just equal characters, because callers may hold on to the
  // pointer.
  EXPECT_EQ(database->GetKeyText("ALPHA"), alpha);
  EXPECT_EQ(database->GetKeyText("GAMMA"), nullptr);
  EXPECT_EQ(database->GetKeyText(nullptr), nullptr);
  EXPECT_FALSE(database->HasKey(""));

  // A key that GetText registers stays, with its own characters.
  EXPECT_EQ(Render("GAMMA"), "GAMMA");
  // The stored text is a copy, so it outlives the temporary string that GetText was given.
  EXPECT_STREQ(database->GetKeyText("GAMMA"), "GAMMA");
  EXPECT_EQ(database->GetKeyCount(), 3);

  // Many keys: the table grows its chains twice on the way; every key stays findable with its own entry and
  // pointers stay valid.
  const CTextEntry* first = database->FindOrCreateEntry(CString("K0\xE9"));
  for (int i = 0; i < 10000; ++i)
    database->FindOrCreateEntry(CString("K" + std::to_string(i)) + "\xE9");
  EXPECT_EQ(database->GetKeyCount(), 10003);
  for (int i = 0; i < 10000; i += 7)
    EXPECT_TRUE(database->HasKey(CString("K" + std::to_string(i)) + "\xE9")) << i;
  // Looking up an existing key gives the old entry and leaves the count as it was, even after the
  // table has grown.
  EXPECT_EQ(database->FindOrCreateEntry(CString("K0\xE9")), first);
  EXPECT_EQ(database->GetKeyCount(), 10003);
  EXPECT_EQ(database->GetKeyText("ALPHA"), alpha);
}

TEST_F(TextDatabaseTest, AnEmptyDatabaseShowsEveryKey)
{
  CreateTextDatabase(CByteBlob(), 1);
  EXPECT_EQ(GetTextDatabase()->GetKeyCount(), 0);
  EXPECT_EQ(Render("ANY_KEY"), "ANY_KEY");
  EXPECT_EQ(Render("ANY_KEY"), "ANY_KEY");
  // The first Render registered the key and the second found it, so the count is 1 and not 2.
  EXPECT_EQ(GetTextDatabase()->GetKeyCount(), 1);
}

TEST_F(TextDatabaseTest, FilesAreJoinedInTheOrderGiven)
{
  // The process id keeps test runs at the same time out of each other's directory, and remove_all
  // clears what an earlier run with the same id left.
  const fs::path root = fs::path(testing::TempDir()) / ("textdatabase_test_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "localisation");
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  const CString data(root.string());
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  // Binary mode keeps line ends as written, since the joined bytes are compared exactly. Each
  // stream is a temporary that closes at the end of its statement, so the data is on disk before
  // the files are joined.
  std::ofstream(root / "localisation/b.csv", std::ios::binary) << "B;b;\nHALF;one ";
  std::ofstream(root / "localisation/a.csv", std::ios::binary) << "A;a;\r\n";

  CArray<CString> paths;
  // "b" comes before "a" so that a join in sorted order would fail the comparison below.
  paths.push_back("localisation/b.csv");
  paths.push_back("localisation/missing.csv");
  paths.push_back("localisation/a.csv");
  CByteBlob blob;
  JoinTextFiles(paths, blob);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.GetData()), blob.GetSize()), "B;b;\nHALF;one A;a;\r\n");
  bool logged = false;
  // A missing file is reported and skipped, and the files after it are still joined.
  for (const SLoggedLine& line : m_Log.Lines())
    logged = logged || (line.category == LOG_KESTREL_ERROR && line.text.find("missing.csv") != std::string::npos);
  EXPECT_TRUE(logged);

  // A last line without its line end runs into the next file's first line.
  CreateTextDatabase(blob, 1);
  EXPECT_EQ(Render("B"), "b");
  // The joined bytes read "HALF;one A;a;", so the cell runs up to the ";" after A. No line starts
  // with A any more, and so that key does not exist.
  EXPECT_EQ(Render("HALF"), "one A");
  EXPECT_FALSE(GetTextDatabase()->HasKey("A"));

  // The file system is shut down before the directory it searches is removed.
  VirtualFileSystem::Shutdown();
  fs::remove_all(root);
}

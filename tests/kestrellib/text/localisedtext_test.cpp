/*
 * Follows a localised text from its table row to the string shown. GetText finds or registers the
 * key, SetArgument fills named slots, and ToString picks a form for the grammar and renders its
 * pieces. The fixture loads a small table into the global text database before each test and
 * empties it afterwards, while a recording log catches what parsing and rendering report.
 */
#include "text/localisedtext.h"

#include "core/byteblob.h"
#include "core/log.h"
#include "text/textdatabase.h"

#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const STextGrammar ENGLISH{1, 0, 0, 0};

class LocalisedTextTest : public ::testing::Test
{
protected:
  // The log member already exists when this runs, so messages from loading the table land in it as
  // well.
  void SetUp() override
  {
    Load("HELLO;Hello $NAME$!;Hallo $NAME$!;\n"
         "STAR;*;\n"
         "STARS;**;\n"
         "BLANK_STAR; *;\n"
         "OUTER;[$INNER$];\n"
         "STAR_ARGUMENT;<$X$>;\n"
         "UNCLOSED;Hello $NAME;\n"
         "COST;Cost: $;\n"
         "DOLLARS;$$;\n"
         "ESCAPED;100\\$;\n"
         "TWO_LINES;Line one\\nLine two;\n",
         1);
  }
  // The database outlives the test, so an empty one replaces it to keep these keys away from other
  // tests.
  void TearDown() override { CreateTextDatabase(CByteBlob(), 1); }

  static void Load(const std::string& table, int32_t language)
  {
    CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), language);
  }
  static std::string Render(const LocalisedText& text) { return text.ToString(ENGLISH).GetString(); }
  static std::string Render(const char* key) { return Render(GetText(TEXT_TAG, key)); }

  RecordingLog m_Log;
};
} // namespace

TEST_F(LocalisedTextTest, ArgumentsReplaceTheirTags)
{
  LocalisedText text = GetText(TEXT_TAG, "HELLO");
  text.SetArgument("NAME", "Ann");
  EXPECT_EQ(Render(text), "Hello Ann!");
  // No form exists for language 2, so the sole form is used and the text stays the same.
  EXPECT_EQ(text.ToString(STextGrammar{2, 0, 0, 0}).GetString(), "Hello Ann!");

  // Setting a name again replaces its value; no second argument is added.
  text.SetArgument("NAME", "Bob");
  EXPECT_EQ(Render(text), "Hello Bob!");
  // Names compare exactly.
  text.SetArgument("Name", "Eve");
  EXPECT_EQ(Render(text), "Hello Bob!");
  EXPECT_EQ(text.FindArgument("NAME")->ToString(ENGLISH).GetString(), "Bob");
  EXPECT_EQ(text.FindArgument("name"), nullptr);

  // An argument no tag uses changes nothing.
  text.SetArgument("UNUSED", 5);
  EXPECT_EQ(Render(text), "Hello Bob!");
}

TEST_F(LocalisedTextTest, MissingArgumentIsShownAndLogged)
{
  // The placeholder takes the place of the tag alone, and the text around it is kept.
  EXPECT_EQ(Render("HELLO"), "Hello NO_TEXT_FOR_KEY NAME!");
  ASSERT_FALSE(m_Log.Lines().empty());
  EXPECT_EQ(m_Log.Lines().back().category, LOG_KERNEL_DEBUG);
  EXPECT_NE(m_Log.Lines().back().text.find("Failed to find text key NAME"), std::string::npos);
}

TEST_F(LocalisedTextTest, TagsAndDollarSigns)
{
  // "$$" is a tag with an empty name and renders nothing. In the next check the backslash stays in
  // the output, because it keeps the dollar sign from opening a tag but is not removed.
  EXPECT_EQ(Render("DOLLARS"), "");
  EXPECT_EQ(Render("ESCAPED"), "100\\$");
  EXPECT_EQ(Render("COST"), "Cost: ");
  // The cell holds a backslash and an "n" as two characters, which become one line break.
  EXPECT_EQ(Render("TWO_LINES"), "Line one\nLine two");
  // Clearing here drops the reports from SetUp, which loaded the same faulty row, so the count
  // below sees just the second load.
  m_Log.Clear();
  EXPECT_EQ(Render("UNCLOSED"), "Hello NAME");
  // Parsing happens when the table is read, so the report came before; reading again reports once.
  Load("UNCLOSED;Hello $NAME;\n", 1);
  int reports = 0;
  for (const SLoggedLine& line : m_Log.Lines())
    reports += line.category == LOG_KESTREL_ERROR && line.text == "TEXT ERROR: The tag for $NAME  ";
  EXPECT_EQ(reports, 1);
}

TEST_F(LocalisedTextTest, AStarAloneShowsNothing)
{
  EXPECT_EQ(Render("STAR"), "");
  // The rule needs a cell that is exactly one "*"; two stars, or a blank before one, are shown as
  // written.
  EXPECT_EQ(Render("STARS"), "**");
  EXPECT_EQ(Render("BLANK_STAR"), " *");

  LocalisedText outer = GetText(TEXT_TAG, "STAR_ARGUMENT");
  outer.SetArgument("X", GetText(TEXT_TAG, "STAR"));
  EXPECT_EQ(Render(outer), "<>");
}

TEST_F(LocalisedTextTest, UnknownKeysShowThemselvesAndAreRegistered)
{
  // HasKey only looks, while rendering through GetText registers the key. The order of these three
  // lines matters.
  EXPECT_FALSE(GetTextDatabase()->HasKey("NO_SUCH_KEY"));
  EXPECT_EQ(Render("NO_SUCH_KEY"), "NO_SUCH_KEY");
  EXPECT_TRUE(GetTextDatabase()->HasKey("NO_SUCH_KEY"));
  EXPECT_EQ(Render("NO_SUCH_KEY"), "NO_SUCH_KEY");

  // A literal with a tag in it is rendered with the tag filled in.
  LocalisedText literal = GetText(TEXT_TAG, "Dear $NAME$");
  literal.SetArgument("NAME", "Ann");
  EXPECT_EQ(Render(literal), "Dear Ann");

  EXPECT_EQ(Render(""), "");
  // The empty key is the exception: it renders as nothing and is not registered.
  EXPECT_FALSE(GetTextDatabase()->HasKey(""));
}

TEST_F(LocalisedTextTest, ArgumentKinds)
{
  struct Case
  {
    int32_t value;
    // The expected grammatical number, where 0 is singular and 1 is plural.
    int32_t number;
    const char* text;
  };
  // Only the value 1 is singular, so 0 and -1 take the plural as 2 does.
  const Case cases[] = {{1, 0, "1"}, {0, 1, "0"}, {2, 1, "2"}, {-1, 1, "-1"}};
  for (const Case& c : cases)
  {
    const CTextIntegerArgument argument("N", c.value);
    EXPECT_EQ(argument.GetGrammar(ENGLISH).number, c.number) << c.value;
    EXPECT_EQ(argument.ToString(ENGLISH).GetString(), c.text);
    EXPECT_EQ(argument.ToInteger(), c.value);
  }
  // A string gives the number it starts with, after any blanks: "12abc" gives 12 and "abc" gives
  // 0. A nested text counts as 0.
  EXPECT_EQ(CTextStringArgument("S", "12abc").ToInteger(), 12);
  EXPECT_EQ(CTextStringArgument("S", "  -7").ToInteger(), -7);
  EXPECT_EQ(CTextStringArgument("S", "abc").ToInteger(), 0);
  EXPECT_EQ(CTextNestedArgument("T", GetText(TEXT_TAG, "HELLO")).ToInteger(), 0);
}

TEST_F(LocalisedTextTest, NestedTextsAreDeepCopies)
{
  LocalisedText inner = GetText(TEXT_TAG, "HELLO");
  inner.SetArgument("NAME", "Ann");
  LocalisedText outer = GetText(TEXT_TAG, "OUTER");
  outer.SetArgument("INNER", inner);
  // This change must not show in outer, which took its own copy of inner with "Ann" in it.
  inner.SetArgument("NAME", "Bob");
  EXPECT_EQ(Render(outer), "[Hello Ann!]");

  {
    auto source = std::make_unique<LocalisedText>(outer);
    LocalisedText copy(*source);
    LocalisedText assigned = GetText(TEXT_TAG, "STAR");
    assigned = *source;
    // Both copies are rendered after their source is destroyed, so arguments shared by pointer
    // instead of copied would dangle here.
    source.reset();
    EXPECT_EQ(Render(copy), "[Hello Ann!]");
    EXPECT_EQ(Render(assigned), "[Hello Ann!]");
  }
}

TEST_F(LocalisedTextTest, FormsAreChosenByScore)
{
  CTextEntry* entry = GetTextDatabase()->FindOrCreateEntry("BIG");
  entry->AddForm(STextGrammar{1, 0, 0, 0}, "big");
  entry->AddForm(STextGrammar{1, 0, 0, 1}, "bigger");
  entry->AddForm(STextGrammar{1, 0, 0, 1}, "biggest");
  // "bigger" and "biggest" have the same selector and tie; the form added first wins.
  EXPECT_EQ(GetText(TEXT_TAG, "BIG").ToString(STextGrammar{1, 0, 0, 1}).GetString(), "bigger");
  EXPECT_EQ(GetText(TEXT_TAG, "BIG").ToString(STextGrammar{1, 0, 0, 0}).GetString(), "big");
  // A language match counts 1000, or 999 more when the second grammar has language 0. An equal
  // number adds 100, and equal case and gender add 12 together. The second call has the same
  // language but another number, so it gets 1000 + 12.
  EXPECT_EQ(STextGrammar::Score(STextGrammar{1, 0, 0, 0}, STextGrammar{0, 0, 0, 0}), 999 + 112);
  EXPECT_EQ(STextGrammar::Score(STextGrammar{1, 1, 0, 0}, STextGrammar{1, 0, 0, 0}), 1000 + 12);
}

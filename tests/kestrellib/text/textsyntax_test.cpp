/*
 * Tests the small language inside a text: tags between "$" or \x80 marks, formats after ":",
 * agreement after "#", and grammar words after "|". Parsing happens when a form is added to an
 * entry and yields pieces, which rendering then fills from the arguments of the LocalisedText.
 * Syntax errors are therefore logged while parsing, and missing arguments while rendering. Tests
 * start from an empty global database and register their texts under generated keys.
 */
#include "text/textsyntax.h"

#include "core/byteblob.h"
#include "support/recordinglog.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const STextGrammar ENGLISH{1, 0, 0, 0};

class TextSyntaxTest : public ::testing::Test
{
protected:
  void SetUp() override { CreateTextDatabase(CByteBlob(), 1); }
  void TearDown() override { CreateTextDatabase(CByteBlob(), 1); }

  // A key of its own whose one form is the text, as a table row would give it.
  static LocalisedText Text(const std::string& text)
  {
    // A fresh number gives every call its own key. With a reused key, AddForm would add a second
    // form beside the first, and the older one would win the tie.
    static int serial = 0;
    const CString key("SYNTAX_TEST_" + std::to_string(++serial));
    GetTextDatabase()->FindOrCreateEntry(key)->AddForm(ENGLISH, CString(text));
    return GetText(TEXT_TAG, key);
  }

  // Parses without adding a form or an entry, so tests can look at the pieces and at what parsing
  // logs.
  static CParsedText Parsed(const std::string& text)
  {
    CParsedText parsed;
    parsed.Parse(GetTextDatabase(), CString(text));
    return parsed;
  }

  RecordingLog m_Log;
};
} // namespace

TEST_F(TextSyntaxTest, TagsAndLiterals)
{
  struct Case
  {
    const char* text;
    const char* rendered;
    const char* logged; // null: nothing logged
  };
  // A format works when it has one "%d" or "%s", with plain text or "%%" around it. Other uses of
  // "%" are shown behind "Unknown format: ", and a format with no "%" gives "UNKNOWN TEXT FORMAT".
  // In "$A:B$C$" the tag ends at the second "$" with the format "B", then "C" is plain text and
  // the last "$" opens an empty tag that shows nothing.
  const Case cases[] = {
      {"Hello $NAME$!", "Hello Ann!", nullptr},
      {"$$", "", nullptr},
      {"100\\$", "100\\$", nullptr},
      {"a\\", "a\\", nullptr},
      {"Hello $NAME", "Hello NAME", "TEXT ERROR: The tag for $NAME  "},
      {"Cost: $", "Cost: ", nullptr},
      {"$NAME#", "", nullptr},
      {"\x80unclosed", "unclosed", "TEXT ERROR: The tag for $unclosed  "},
      {"$N:%d$", "5", nullptr},
      {"$N:%d%%$", "5%", nullptr},
      {"$N:%d items$", "5 items", nullptr},
      {"$N:%5d$", "Unknown format: %5d", nullptr},
      {"$N:d$", "UNKNOWN TEXT FORMAT", nullptr},
      {"$N:$", "", nullptr},
      {"$NAME:%s$", "Ann", nullptr},
      {"$NAME:%s and %s$", "Unknown format: %s and %s", nullptr},
      {"$N:%x$", "Unknown format: %x", nullptr},
      {"$N:%f$", "Unknown format: %f", nullptr},
      {"$N:%i$", "Unknown format: %i", nullptr},
      {"$N:%n$", "Unknown format: %n", nullptr},
      {"$N:%d%$", "Unknown format: %d%", nullptr},
      {"$A#$", "", nullptr},
      {"$NOUN:%d#NAME$", "noun", nullptr},
      {"$NOUN#NAME$", "noun", nullptr},
      {"\x80\x80", "", nullptr},
      {"\x80word|\x80", "", nullptr},
      {"a\x80word\x80z", "awordz", nullptr},
      {"a\xBDword|NEUTER\x80z", "awordz", nullptr},
      {"$A:B$C$", "UNKNOWN TEXT FORMATC", nullptr},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    // The "#" cases need this key. Each pass adds the same form again, which changes nothing
    // because the first one wins a tie.
    GetTextDatabase()->FindOrCreateEntry("NOUN")->AddForm(ENGLISH, "noun");
    LocalisedText text = Text(c.text);
    text.SetArgument("NAME", "Ann");
    text.SetArgument("N", 5);
    m_Log.Clear();
    EXPECT_EQ(text.ToString(ENGLISH).GetString(), c.rendered);
    // Parsing happens once, when the form is added; parse again to see what it logs.
    m_Log.Clear();
    Parsed(c.text);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    if (c.logged == nullptr)
      EXPECT_TRUE(m_Log.Lines().empty()) << m_Log.Lines().front().text;
    else
    {
      // The assertion comes first because the next two lines read element 0.
      ASSERT_EQ(m_Log.Lines().size(), 1u);
      EXPECT_EQ(m_Log.Lines()[0].category, LOG_KESTREL_ERROR);
      EXPECT_EQ(m_Log.Lines()[0].text, c.logged);
    }
  }
}

TEST_F(TextSyntaxTest, FormatsNeverReachPrintf)
{
  // Conversions that printf would read past its argument list, or write through, come out as text.
  LocalisedText text = Text("$S:%s%s%s%s%n$ $D:%d%%%s$ $S:%s%$");
  text.SetArgument("S", "x");
  text.SetArgument("D", 7);
  // Each tag fails as a whole: the format is shown unchanged, and the argument does not appear
  // even where the format starts with a valid "%s".
  EXPECT_EQ(text.ToString(ENGLISH).GetString(),
            "Unknown format: %s%s%s%s%n Unknown format: %d%%%s Unknown format: %s%");

  // Results are cut at 4095 bytes.
  LocalisedText longText = Text("$S:%s!$");
  longText.SetArgument("S", CString(std::string(5000, 'a')));
  // The format makes 5001 characters, so the cut removes the last 905 letters and the "!" as well.
  EXPECT_EQ(longText.ToString(ENGLISH).GetString(), std::string(4095, 'a'));

  // A string gives its leading number to "%d".
  LocalisedText number = Text("$S:%d$");
  number.SetArgument("S", "12abc");
  EXPECT_EQ(number.ToString(ENGLISH).GetString(), "12");
  number.SetArgument("S", Text("nested"));
  // A nested text has no number to give, so "%d" prints 0.
  EXPECT_EQ(number.ToString(ENGLISH).GetString(), "0");
}

TEST_F(TextSyntaxTest, MissingArgumentsAreShownAndLogged)
{
  // A tag with a format must report the missing name in the same way as one without.
  for (const char* source : {"$X$", "$X:%d$"})
  {
    SCOPED_TRACE(source);
    m_Log.Clear();
    EXPECT_EQ(Text(source).ToString(ENGLISH).GetString(), "NO_TEXT_FOR_KEY X");
    ASSERT_FALSE(m_Log.Lines().empty());
    EXPECT_EQ(m_Log.Lines().back().category, LOG_KERNEL_DEBUG);
    EXPECT_EQ(m_Log.Lines().back().text, "Failed to find text key X");
  }
  // An agreement tag without its argument renders the key's text in the plain grammar.
  GetTextDatabase()->FindOrCreateEntry("WORD")->AddForm(ENGLISH, "word");
  // Nothing is shown as missing here: X would only supply the grammar, and without it the word is
  // still found under its own key.
  EXPECT_EQ(Text("[$WORD#X$]").ToString(ENGLISH).GetString(), "[word]");
}

TEST_F(TextSyntaxTest, PiecesGiveTheirSourceAndArguments)
{
  const CParsedText parsed = Parsed("a $B$ $C:%d$ $K#D$ \x80w|PLURAL|NEUTER|DIRECT_OBJECT\x80 \x80plain\x80");
  // The ten are "a ", B, C, K, w and plain, with the four single blanks between the tags.
  ASSERT_EQ(parsed.GetPieceCount(), 10u);
  // The source is put together again from the pieces. A word marked with \x80 but without grammar
  // tags comes back as plain text, without its marks.
  EXPECT_EQ(parsed.GetSource().GetString(), "a $B$ $C:%d$ $K#D$ \x80w|PLURAL|NEUTER|DIRECT_OBJECT\x80 plain");
  const std::vector<CString> names = parsed.GetArgumentNames();
  // K is a text key and D is used just for agreement, so neither is listed.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "B");
  EXPECT_EQ(names[1], "C");
  // Index 7 is the piece for "w". Its tags give plural as number 1, direct object as case 1 and
  // neuter as gender 2, while the language stays 0.
  EXPECT_EQ(parsed.GetPiece(7)->GetGrammar(), (STextGrammar{0, 1, 1, 2}));

  // A copy renders the same after the original is gone.
  auto original = std::make_unique<CParsedText>(Parsed("x$B$y"));
  const CParsedText copy = *original;
  // From here on the copy must live on pieces of its own.
  original.reset();
  // This text is empty and serves to carry the argument.
  LocalisedText arguments = Text("");
  arguments.SetArgument("B", "-");
  EXPECT_EQ(copy.Render(arguments, ENGLISH).GetString(), "x-y");
}

TEST_F(TextSyntaxTest, GrammarTags)
{
  STextGrammar grammar = STextGrammar::FromTags("PLURAL|FEMININE|INDIRECT_OBJECT|plural|NEUTER ||MASCULINE");
  // Tags of one kind overwrite each other, so the final MASCULINE sets the gender back to 0. Lower
  // case "plural" is not a tag.
  EXPECT_EQ(grammar, (STextGrammar{0, 1, 2, 0}));
  // Zero values are not written, so masculine leaves no word, and neither does the language
  // further down.
  EXPECT_EQ(grammar.ToText().GetString(), "PLURAL|INDIRECT_OBJECT");
  EXPECT_EQ(STextGrammar::FromTags("NEUTER|DIRECT_OBJECT").ToText().GetString(), "NEUTER|DIRECT_OBJECT");
  EXPECT_EQ(STextGrammar().ToText().GetString(), "");
  EXPECT_EQ((STextGrammar{3, 0, 0, 0}).ToText().GetString(), "");
  EXPECT_EQ(GetNumberName(1).GetString(), "PLURAL");
  EXPECT_EQ(GetCaseName(3).GetString(), "");
  EXPECT_EQ(GetGenderName(-1).GetString(), "");

  EXPECT_EQ(STextGrammar::Score(ENGLISH, STextGrammar{0, 0, 0, 0}), 999 + 112);
  EXPECT_EQ(STextGrammar::Score(ENGLISH, ENGLISH), 1112);
  EXPECT_EQ(STextGrammar::Score(STextGrammar{1, 1, 0, 0}, ENGLISH), 1000 + 12);
  EXPECT_EQ(STextGrammar::Score(STextGrammar{2, 0, 0, 0}, ENGLISH), 112);
  // Both languages are 0, so the match and the bonus for language 0 add up: 999 + 1000 + 112. A
  // form without a language thus scores above an exact match of 1112.
  EXPECT_EQ(STextGrammar::Score(STextGrammar{}, STextGrammar{}), 999 + 1000 + 112);
}

TEST_F(TextSyntaxTest, FormsAreChosenByScore)
{
  CTextEntry* entry = GetTextDatabase()->FindOrCreateEntry("BIG");
  entry->AddForm(STextGrammar{1, 0, 0, 0}, "big");
  entry->AddForm(STextGrammar{1, 0, 0, 1}, "bigger");
  entry->AddForm(STextGrammar{1, 0, 0, 1}, "biggest");
  entry->AddForm(STextGrammar{2, 0, 0, 1}, "grand");
  EXPECT_EQ(GetText(TEXT_TAG, "BIG").ToString(STextGrammar{1, 0, 0, 1}).GetString(), "bigger");
  EXPECT_EQ(GetText(TEXT_TAG, "BIG").ToString(STextGrammar{1, 0, 0, 0}).GetString(), "big");
  // The form for language 2 matches fully at 1112, while forms of language 1 miss the 1000 for the
  // language.
  EXPECT_EQ(GetText(TEXT_TAG, "BIG").ToString(STextGrammar{2, 0, 0, 1}).GetString(), "grand");
  // Nothing scores above 0 when the languages differ: the first form stays.
  EXPECT_EQ(GetText(TEXT_TAG, "BIG").ToString(STextGrammar{3, 1, 1, 2}).GetString(), "big");
}

TEST_F(TextSyntaxTest, AgreementFollowsTheArgumentsGrammar)
{
  CTextDatabase* database = GetTextDatabase();
  database->FindOrCreateEntry("HOUSE")->AddForm(ENGLISH, "\x80Haus|NEUTER\x80");
  database->FindOrCreateEntry("PLAIN_HOUSE")->AddForm(ENGLISH, "Haus");
  CTextEntry* adjective = database->FindOrCreateEntry("BIG");
  adjective->AddForm(STextGrammar{1, 0, 0, 0}, "grosser");
  adjective->AddForm(STextGrammar{1, 0, 0, 1}, "grosse");
  adjective->AddForm(STextGrammar{1, 0, 0, 2}, "grosses");
  CTextEntry* item = database->FindOrCreateEntry("ITEM");
  item->AddForm(STextGrammar{1, 0, 0, 0}, "item");
  item->AddForm(STextGrammar{1, 1, 0, 0}, "items");

  // The grammar comes from the tagged word inside the text, so the untagged twin reports the
  // default grammar.
  EXPECT_EQ(GetText(TEXT_TAG, "HOUSE").GetGrammar(ENGLISH), (STextGrammar{0, 0, 0, 2}));
  EXPECT_EQ(GetText(TEXT_TAG, "PLAIN_HOUSE").GetGrammar(ENGLISH), STextGrammar());

  LocalisedText phrase = Text("ein $BIG#THING$ $THING$");
  phrase.SetArgument("THING", GetText(TEXT_TAG, "HOUSE"));
  // THING reports gender 2, so the tag before "#" looks up BIG with language 1 and gender 2 and
  // finds "grosses". The untagged house has gender 0 and gets "grosser".
  EXPECT_EQ(phrase.ToString(ENGLISH).GetString(), "ein grosses Haus");
  phrase.SetArgument("THING", GetText(TEXT_TAG, "PLAIN_HOUSE"));
  EXPECT_EQ(phrase.ToString(ENGLISH).GetString(), "ein grosser Haus");

  LocalisedText count = Text("$N$ $ITEM#N$");
  // Only 1 reports the singular; 0 and -1 pick "items" through the number in their grammar.
  for (const auto& [n, rendered] : {std::pair{1, "1 item"}, {0, "0 items"}, {2, "2 items"}, {-1, "-1 items"}})
  {
    count.SetArgument("N", n);
    EXPECT_EQ(count.ToString(ENGLISH).GetString(), rendered);
  }

  // A key that no table holds renders nothing and is registered without forms.
  EXPECT_EQ(Text("[$NO_SUCH_WORD#N$]").ToString(ENGLISH).GetString(), "[]");
  // The lookup made an entry that has no form, which is why the brackets above stay empty.
  EXPECT_TRUE(database->HasKey("NO_SUCH_WORD"));
}

TEST_F(TextSyntaxTest, TextsThatLeadBackToThemselvesStop)
{
  // The text looks up its own key through the agreement tag, so rendering would never end without
  // a stop.
  GetTextDatabase()->FindOrCreateEntry("LOOP")->AddForm(ENGLISH, "a$LOOP#X$");
  LocalisedText text = GetText(TEXT_TAG, "LOOP");
  text.SetArgument("X", 1);
  const std::string rendered = text.ToString(ENGLISH).GetString();
  // The depth of the stop is left open: the result may hold nothing but "a", at least twice, which
  // shows that the text entered itself before it was cut off.
  EXPECT_EQ(rendered.find_first_not_of('a'), std::string::npos);
  EXPECT_GE(rendered.size(), 2u);
  EXPECT_TRUE(m_Log.Contains("TEXT ERROR: Text refers to itself: a$LOOP#X$"));
}

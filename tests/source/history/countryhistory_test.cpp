/*
 * Checks how country history text becomes a list of dated entries, how entries write themselves
 * back and what they leave behind once applied. Each test hands text to Read, which fills a
 * CCountryHistory for country AAA, then compares the entries, the log lines or the written bytes.
 * The technologies, the leader id counter and the history database are shared between tests, so
 * the fixture prepares them before each test and puts them back afterwards.
 */
#include "history/countryhistory.h"

#include "countryhistoryworld.h"

#include "history/countrychanges.h"
#include "history/historydatabase.h"
#include "log/logcategories.h"
#include "script/id.h"
#include "script/keywords.h"
#include "state/idcounters.h"
#include "support/golden.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "unit/leader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The world of the changes' tests with the rest of the look-ups: a technology category, technologies named
// like a date and like a keyword, and the heads of government and another position.
class CountryHistoryTest : public CountryHistoryWorld
{
protected:
  void SetUp() override
  {
    // Ministers and leaders are found by id.
    IdRegistry::SetIdBase(0, 0);
    CountryHistoryWorld::SetUp();
    // The counter outlives a test, so TearDown restores this value. Starting from 4000 lets a test
    // predict the id of a leader that names none.
    m_LeaderCounter = GetLeaderIdCounter();
    SetLeaderIdCounter(4000);
    CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
    technologies.AddCategory(CString("land_doctrine"), false);
    // 20mm_gun starts with digits as a date does, and capital is also a keyword, so the entry that
    // comes out tells which look-up won.
    m_Gun = technologies.AddTechnology(CString("20mm_gun"));
    m_Capital = technologies.AddTechnology(CString("capital"));
  }

  void TearDown() override
  {
    // Clearing deletes the leaders that were read and takes them out of their countries' lists, so
    // it comes before the base class destroys the countries.
    GetHistoryDatabase()->Clear();
    SetLeaderIdCounter(m_LeaderCounter);
    CountryHistoryWorld::TearDown();
  }

  static void Read(CCountryHistory& history, const std::string& text)
  {
    // The file name turns up in log texts that the tests compare, so changing it changes those
    // expectations too.
    history.ReadFile(*MakeReader(text, false, "AAA - Aland.txt"));
  }

  // One line per entry, in order: its date, its keyword and its written form (a leader: its number and name).
  static std::string Listing(const CCountryHistory& history)
  {
    std::string text;
    for (const std::unique_ptr<CHistoryEntry>& entry : history.GetEntries())
    {
      text += entry->GetDate().ToText().GetString() + " " + GetTokenName(entry->GetKeyword()).GetString() + " ";
      if (const auto* leader = dynamic_cast<const CLeaderChange*>(entry.get()))
        text += std::to_string(leader->GetLeader()->GetId().GetNumber()) + " " + leader->GetLeader()->GetName().GetString();
      else
        text += WrittenMembers(*entry);
      text += "\n";
    }
    return text;
  }

  int32_t m_LeaderCounter = 0;
  CTechnology* m_Gun = nullptr;
  CTechnology* m_Capital = nullptr;
};

TEST_F(CountryHistoryTest, TheFixtureFileGivesItsEntriesInOrderAndEveryErrorLine)
{
  const std::string input = ReadWholeFile(std::filesystem::path(KESTREL_FIXTURES_DIR) / "history/countryhistory.txt");
  CCountryHistory history(&Aaa());
  // Debug lines are recorded although their category is off, so a stray one would show in the
  // golden text and in the last check.
  RecordingLog log({LOG_ERROR, LOG_VAK_DEBUG});
  Read(history, input);
  std::string text = Listing(history) + "--- log\n";
  for (const std::string& line : log.TrimmedTexts())
    text += line + "\n";
  ExpectGolden("history/countryhistory_read.txt", text);
  EXPECT_TRUE(log.TrimmedTexts(LOG_VAK_DEBUG).empty()) << "debug lines only with the category on";
}

TEST_F(CountryHistoryTest, ThePoliticsGroupsWriteTheirDebugLinesWhenTheCategoryIsOn)
{
  const ScopedLogSettings settings("debug_log = yes");
  CCountryHistory history(&Aaa());
  RecordingLog log({LOG_VAK_DEBUG});
  // A law, an idea, a policy and an occupation policy, in that order. None is dated, so the
  // entries keep the order of the text and the idea is entry 1.
  Read(history, "press_laws = second army_idea = unknown_idea trade_policy = first full_occupation = BBB");
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{" setting law press_laws to second",
                                                          " setting idea army_idea to unknown_idea",
                                                          "policygroup changed trade_policy first",
                                                          "policy changed full_occupation BBB"}));
  ASSERT_EQ(history.GetEntries().size(), 4u);
  const auto* idea = dynamic_cast<const CNIdeaChange*>(history.GetEntries()[1].get());
  ASSERT_NE(idea, nullptr);
  EXPECT_EQ(idea->GetValue(), &GetNullPoliticsChoice(POLITICS_IDEAS)) << "an unknown idea is the null choice";
}

// A member's text, what it makes (the keyword of its one entry, or nothing) and the entry's date.
struct SEdge
{
  const char* text;
  // Zero means that no entry is made; the date is then left empty and not looked at.
  int32_t keyword;
  const char* date;
  bool reported;
};

TEST_F(CountryHistoryTest, EdgesOfKeysDatesAndBlocks)
{
  // 0950.1.1 drops its leading zero and dates the capital inside it 950.1.1, while 0.1.1 is
  // reported and gives nothing. A member outside a date block gets 1.1.1. Making no entry does not
  // imply an error: the empty popularity block passes silently, the unknown key with a block is
  // logged.
  const SEdge edges[] = {
      {"0.1.1 = 5", 0, "", true},
      {"0950.1.1 = { capital = 2 }", KEYWORD_CAPITAL, "950.1.1", false},
      {"20mm_gun = 1", KEYWORD_TECHNOLOGY, "1.1.1", false},
      {"mystery = { capital = 2 }", 0, "", true},
      {"popularity = { }", 0, "", false},
      {"theatre_commander = 5", 0, "", false},
      {"land_doctrine = { 1 }", 0, "", false},
      {"capital = 7", KEYWORD_CAPITAL, "1.1.1", false},
      {"oob = \"../x.txt\"", 0, "", true},
      {"oob = \"/etc/x.txt\"", 0, "", true},
      {"oob = \"oob/AAA.txt\"", KEYWORD_OOB, "1.1.1", false},
      {"rocketry = many", KEYWORD_TECHNOLOGY, "1.1.1", false},
  };
  for (const SEdge& edge : edges)
  {
    SCOPED_TRACE(edge.text);
    CCountryHistory history(&Aaa());
    RecordingLog log({LOG_ERROR});
    Read(history, edge.text);
    EXPECT_EQ(!log.Lines().empty(), edge.reported);
    if (edge.keyword == 0)
    {
      EXPECT_TRUE(history.GetEntries().empty());
      continue;
    }
    ASSERT_EQ(history.GetEntries().size(), 1u);
    EXPECT_EQ(history.GetEntries()[0]->GetKeyword(), edge.keyword);
    EXPECT_EQ(history.GetEntries()[0]->GetDate(), CTorDate::FromText(edge.date));
  }
}

TEST_F(CountryHistoryTest, AKeywordWinsOverATechnologyOfItsNameAndAnInnerDateIsNoBlock)
{
  CCountryHistory history(&Aaa());
  RecordingLog log({LOG_ERROR});
  Read(history, "capital = 7\n1950.1.1 = {\n 1951.1.1 = { capital = 9 }\n neutrality = 40\n}\nthreat = 2");
  // In date order: the undated ones first.
  ASSERT_EQ(history.GetEntries().size(), 3u);
  const auto* capital = dynamic_cast<const CCountryCapitalChange*>(history.GetEntries()[0].get());
  ASSERT_NE(capital, nullptr) << "the keyword, not the technology named capital";
  EXPECT_EQ(capital->GetValue(), 7);
  EXPECT_EQ(history.GetEntries()[1]->GetKeyword(), KEYWORD_THREAT);
  EXPECT_EQ(history.GetEntries()[1]->GetDate(), CTorDate()) << "the outer block ended at its own brace";
  EXPECT_EQ(history.GetEntries()[2]->GetKeyword(), KEYWORD_NEUTRALITY);
  EXPECT_EQ(history.GetEntries()[2]->GetDate(), CTorDate::FromText("1950.1.1")) << "keeps the outer date";
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"Unknown History Command ==>'1951.1.1'<==  for CountryAAA - "
                                                         "Aland.txt line: 3"});
}

TEST_F(CountryHistoryTest, ALeaderWithoutAnIdTakesTheNextOneAndLivesUntilTheDatabaseClears)
{
  // Declared outside the block so that it can still be compared once the history that read the
  // leader is destroyed.
  CLeader* leader = nullptr;
  {
    CCountryHistory history(&Aaa());
    Read(history, "1940.1.1 = { leader = { name = \"Colonel Brand\" type = land } }");
    ASSERT_EQ(history.GetEntries().size(), 1u);
    leader = dynamic_cast<const CLeaderChange&>(*history.GetEntries()[0]).GetLeader();
    EXPECT_EQ(leader->GetId(), CID(CLeader::ID_TYPE, 4000));
    // The leader took the counter's value, 4000, and the counter stepped on to 4001 for the next
    // one.
    EXPECT_EQ(GetLeaderIdCounter(), 4001);
    history.ApplyAll(true);
  }
  EXPECT_EQ(CLeader::Find(4000), leader) << "the reading's history is gone, the leader not";
  EXPECT_TRUE(Aaa().GetActiveLeaders().Contains(leader));
  GetHistoryDatabase()->Clear();
  // Looked up by number, because the pointer must not be followed from here on.
  EXPECT_EQ(CLeader::Find(4000), nullptr);
  // By id: the deleted leader's address may already be another's.
  for (const CLeader* active : Aaa().GetActiveLeaders())
    EXPECT_NE(active->GetId(), CID(CLeader::ID_TYPE, 4000)) << "the country lets it go first";
}

TEST_F(CountryHistoryTest, TheWrittenFormsOfEveryChangeReadBackIntoEqualEntries)
{
  for (const char* golden : {"history/countrychanges_written.txt", "history/countryforces_written.txt"})
  {
    SCOPED_TRACE(golden);
    const std::string written = ReadWholeFile(std::filesystem::path(KESTREL_FIXTURES_DIR) / golden);
    CCountryHistory history(&Aaa());
    RecordingLog log({LOG_ERROR});
    Read(history, written);
    // The files of expected output serve as input here. Writing the entries again must give the
    // same bytes, so a member that is lost or altered on the way in or out shows as a difference.
    MemoryWriter out(false);
    history.WriteMembers(out.Writer());
    EXPECT_EQ(out.Bytes(), written);
    // The null friend is written as the null tag's letters, which name no country.
    for (const std::string& line : log.TrimmedTexts())
      EXPECT_EQ(line, "Unknown country tag for --- historical friend change for AAA");
  }
}
} // namespace

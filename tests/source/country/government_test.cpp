/*
 * Checks how a country's government, laws, ideas, policies, ministers and history are changed,
 * read from script and handed over. The fixture builds small definitions first, then two countries
 * that refer to them, and the tests reach both through process-wide databases, so the order of
 * building and of taking down matters. Changes are made through setters or by feeding script text
 * to the country's own reader, then read back from the country, the minister counter or the
 * recorded log. Many checks compare addresses, because a country refers to the shared definitions
 * and ministers themselves.
 */
#include "country/government.h"

#include "country/country.h"
#include "history/countrychanges.h"
#include "history/historycontainer.h"
#include "log/logcategories.h"
#include "politics/minister.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/countryteardown.h"
#include "support/politicsgroups.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const CTorDate TODAY = CTorDate::FromText("1939.9.1.5");

class GovernmentTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    LoadGovernments("republic = { }\ndictatorship = { }\n");
    m_Republic = &FindGovernment("republic");
    m_Dictatorship = &FindGovernment("dictatorship");
    // Each kind gets a single group, which the tests reach at index 1, not 0.
    AddPoliticsGroups({{POLITICS_LAWS, "group0", {"first0", "second0"}},
                       {POLITICS_IDEAS, "group1", {"first1", "second1"}},
                       {POLITICS_POLICIES, "group2", {"first2", "second2"}}});
    // The countries size their political tables from the definitions.
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    table.Clear();
    for (const char* letters : {"AAA", "BBB"})
      table.AddCountry(letters);
    CCurrentGameState::GetInstance()->SetCountries(table);
    CCurrentGameState::GetInstance()->SetCurrentDate(TODAY);
    IdRegistry::SetIdBase(0, 1);
    // The one minister that exists before a test reads anything, so 1001 is an id that can be
    // found. It is made after the id base is set, and the counter is reset after it so that each
    // test starts from the same number.
    m_Known = std::make_unique<CMinister>(1001);
    ResetHighestMinisterNumber();
  }
  void TearDown() override
  {
    // The countries go first, since their lists may still point to m_Known and their political
    // tables to the definitions destroyed below. The id registry goes last, after the minister
    // that has an id in it.
    ResetEveryCountryAndDestroyGameState();
    ResetHighestMinisterNumber();
    m_Known.reset();
    DestroyPoliticsDatabases();
    CCountryDataBase::DestroyInstance();
    IdRegistry::Shutdown();
  }

  // The tests use indices 1 and 2 for the two countries added in SetUp.
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  // The log's reports of malformed values, joined.
  static std::string Malformed(const RecordingLog& log)
  {
    // Keeps only lines with the word "Malformed", so an empty result means no malformed value, not
    // that nothing was logged.
    std::string joined;
    for (const std::string& line : log.TrimmedTexts())
      if (line.find("Malformed") != std::string::npos)
        joined += line;
    return joined;
  }
  // The name stands for the file being read, and reports of malformed entries quote it.
  static void ReadInto(CCountry& country, const std::string& text, const char* name)
  {
    auto reader = MakeReader(text, false, name);
    country.ReadFile(*reader);
  }

  const CGovernment* m_Republic = nullptr;
  const CGovernment* m_Dictatorship = nullptr;
  std::unique_ptr<CMinister> m_Known;
};

TEST_F(GovernmentTest, OnlyARecordedGovernmentChangeEntersTheHistoryAndRecalculatesTheStrategy)
{
  CCountry& country = Country(1);
  // Taken as a baseline, so the test depends only on the difference each change makes.
  const int32_t recalculations = country.GetAIStrategy().GetRecalculationCount();
  country.SetGovernment(*m_Republic, false);
  EXPECT_EQ(&country.GetGovernment(), m_Republic);
  EXPECT_TRUE(country.GetHistory().GetEntries().empty());
  EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), recalculations);

  // The same setter with the flag on adds one entry under the current date and one recalculation.
  country.SetGovernment(*m_Dictatorship, true);
  EXPECT_EQ(&country.GetGovernment(), m_Dictatorship);
  ASSERT_EQ(country.GetHistory().GetEntries().size(), 1u);
  const CHistoryEntry& entry = *country.GetHistory().GetEntries()[0];
  EXPECT_EQ(entry.GetKeyword(), KEYWORD_GOVERNMENT);
  EXPECT_EQ(entry.GetDate(), TODAY);
  EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), recalculations + 1);
}

TEST_F(GovernmentTest, EveryChangeCostsNothingForHumanAndComputerCountries)
{
  CPlayer player;
  // Country 1 gets a player and country 2 none, so the loop covers both cases.
  player.SetCountry(Country(1).GetCountryTag());
  for (const int32_t index : {1, 2})
  {
    const CCountry& country = Country(index);
    // Starts at 7 so that the zero afterwards proves the call writes its reference parameter
    // besides returning the cost.
    CFixedPoint cost = CFixedPoint(7);
    EXPECT_EQ(GetLawChangeCost(country, cost, *GetPoliticsChoiceByIndex(POLITICS_LAWS, 1)),
              CFixedPoint());
    EXPECT_EQ(cost, CFixedPoint()) << index;
    cost = CFixedPoint(7);
    EXPECT_EQ(GetNIdeaChangeCost(country, cost, *GetPoliticsChoiceByIndex(POLITICS_IDEAS, 1)),
              CFixedPoint());
    EXPECT_EQ(cost, CFixedPoint()) << index;
    cost = CFixedPoint(7);
    EXPECT_EQ(GetPolicyChangeCost(country, cost, *GetPoliticsChoiceByIndex(POLITICS_POLICIES, 1)),
              CFixedPoint());
    EXPECT_EQ(cost, CFixedPoint()) << index;
  }
}

TEST_F(GovernmentTest, LawIdeaAndPolicyTakeTheirOwnGroupsPlace)
{
  CCountry& country = Country(1);
  const auto second = [&](EPoliticsKind kind) { return GetPoliticsGroup(kind, 1)->GetChoices()[1]; };
  SetLaw(country, *GetPoliticsGroup(POLITICS_LAWS, 1), *second(POLITICS_LAWS));
  EXPECT_EQ(&country.GetLawFromIndex(1), second(POLITICS_LAWS));
  // The idea and the policy go to the same index 1 as the law, so a table shared between the kinds
  // would lose the law read again at the end.
  SetNIdea(country, *GetPoliticsGroup(POLITICS_IDEAS, 1), *second(POLITICS_IDEAS));
  SetPolicy(country, *GetPoliticsGroup(POLITICS_POLICIES, 1), *second(POLITICS_POLICIES));
  EXPECT_EQ(&country.GetNIdeaFromIndex(1), second(POLITICS_IDEAS));
  EXPECT_EQ(&country.GetPolicyFromIndex(1), second(POLITICS_POLICIES));
  EXPECT_EQ(&country.GetLawFromIndex(1), second(POLITICS_LAWS)) << "the others leave the law";
}

TEST_F(GovernmentTest, MinisterEntriesSkipUnknownIdsRaiseTheCounterOnlyUpwardsAndReportMalformedOnes)
{
  CCountry& country = Country(1);
  RecordingLog log({LOG_KESTREL_ERROR, LOG_ERROR});
  ReadInto(country, "ministers = { 4242 1001 }\n", "save games/game.vak");
  ASSERT_EQ(country.GetPossibleMinisters().GetSize(), 1);
  EXPECT_EQ(country.GetPossibleMinisters().GetHeadData(), m_Known.get()) << "an id of no minister is left out";
  // Reading 1001 as a bare id leaves the counter at its starting 1; only the definitions read next
  // raise it.
  EXPECT_EQ(GetHighestMinisterNumber(), 1u) << "saved ids are no definitions";

  // The higher number comes first on purpose: 2005 raises the counter and 2003 must not lower it,
  // while both ministers are kept in the order read.
  ReadInto(country, "ministers = {\n  2005 = { name = \"Later\" }\n  2003 = { name = \"Earlier\" }\n}\n",
           "history/AAA.txt");
  EXPECT_EQ(GetHighestMinisterNumber(), 2005u) << "a smaller number leaves the counter";
  ASSERT_EQ(country.GetHistoricalMinisters().size(), 2u);
  EXPECT_EQ(country.GetHistoricalMinisters()[1]->GetName(), CString("Earlier"));
  EXPECT_EQ(Malformed(log), std::string());

  // Neither an id nor a definition: reported with the file and passed over.
  ReadInto(country, "ministers = {\n  1001\n  abc\n  0\n  2007 = 5\n}\n", "save games/bad.vak");
  // The valid 1001 in the bad list adds no second entry, and 2007 = 5 defines no minister, so the
  // counter does not rise to 2007.
  EXPECT_EQ(country.GetPossibleMinisters().GetSize(), 1);
  EXPECT_EQ(GetHighestMinisterNumber(), 2005u);
  const std::string report = Malformed(log);
  EXPECT_NE(report.find("save games/bad.vak"), std::string::npos) << report;
  for (const char* entry : {"abc, near line: 4", "0, near line: 5", "5, near line: 5"})
    EXPECT_NE(report.find(std::string("Malformed token: ") + entry), std::string::npos) << entry << "\n" << report;
}

TEST_F(GovernmentTest, AFixedPointListWritesNothingWhenEmptyAndReadsBackOtherwise)
{
  for (const bool binary : {false, true})
  {
    MemoryWriter empty(binary);
    // An empty list must leave out the key as well, in both forms.
    WriteFixedPointList(empty.Writer(), KEYWORD_SIZE, {});
    EXPECT_EQ(empty.Bytes(), std::string()) << binary;

    MemoryWriter out(binary);
    WriteFixedPointList(out.Writer(), KEYWORD_SIZE, {CFixedPoint::FromRaw(1500), CFixedPoint(-2)});
    if (!binary)
      EXPECT_EQ(out.Bytes(), "size={ 1.500 -2.000 }\n");
    auto reader = MakeReader(out.Bytes(), binary);
    // Steps onto the key before the elements are read.
    ASSERT_TRUE(reader->NextToken());
    EXPECT_EQ(reader->GetKeyToken().GetType(), KEYWORD_SIZE);
    std::vector<CFixedPoint> values;
    ReadListElements(*reader, [&](ScriptReader& in, int32_t)
    {
      CFixedPoint value;
      // A value that cannot be read is left out, which makes the comparison below fail.
      if (in.ReadFixedPoint(value))
        values.push_back(value);
    });
    EXPECT_EQ(values, (std::vector<CFixedPoint>{CFixedPoint::FromRaw(1500), CFixedPoint(-2)})) << binary;
  }
}

TEST_F(GovernmentTest, ATagChangeHandsTheOtherHistoryOverInOrderUnderItsDate)
{
  CCountry& country = Country(1);
  // Gives the country an entry of its own, so the two entries expected at the end show that the
  // handover replaces its history; appending would make three.
  country.SetGovernment(*m_Republic, true);
  CHistoryContainer other;
  for (const char* date : {"1937.1.1", "1938.6.1"})
  {
    auto change = std::make_unique<CGovernmentChange>(&country);
    // The fourth character of the date picks the government: 1937 gives the republic, 1938 the
    // dictatorship.
    change->SetValue(date[3] == '7' ? m_Republic : m_Dictatorship);
    change->SetDate(CTorDate::FromText(date));
    other.AddEntry(std::move(change));
  }
  other.SetEntryDates(CTorDate::FromText("1936.1.1"));
  // Remembered before the handover: finding the same address in the country afterwards shows that
  // the entries are moved, not copied, which also leaves the other container empty.
  const CHistoryEntry* first = other.GetEntries()[0].get();
  SetHistory(country, other);
  ASSERT_EQ(country.GetHistory().GetEntries().size(), 2u);
  EXPECT_EQ(country.GetHistory().GetEntries()[0].get(), first);
  EXPECT_EQ(country.GetHistory().GetDate(), CTorDate::FromText("1936.1.1"));
  EXPECT_TRUE(other.GetEntries().empty());
}
} // namespace

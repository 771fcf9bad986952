#include "country/government.h"

#include "country/country.h"
#include "history/countrychanges.h"
#include "history/historycontainer.h"
#include "log/logcategories.h"
#include "politics/politicsdatabase.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/countryteardown.h"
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
    CPoliticsDataBase* politics = CPoliticsDataBase::GetInstance();
    m_Republic = politics->AddGovernment(CString("republic"));
    m_Dictatorship = politics->AddGovernment(CString("dictatorship"));
    for (CPoliticsDataBase::EGroupKind kind :
         {CPoliticsDataBase::LAW_GROUPS, CPoliticsDataBase::IDEA_GROUPS, CPoliticsDataBase::POLICY_GROUPS})
    {
      CPoliticsGroup* group = politics->AddGroup(kind, CString("group") + CString(static_cast<int32_t>(kind)));
      group->AddChoice(CString("first") + CString(static_cast<int32_t>(kind)));
      group->AddChoice(CString("second") + CString(static_cast<int32_t>(kind)));
    }
    // The countries size their political tables from the definitions.
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    table.Clear();
    for (const char* letters : {"AAA", "BBB"})
      table.AddCountry(letters);
    CCurrentGameState::GetInstance()->SetCountries(table);
    CCurrentGameState::GetInstance()->SetCurrentDate(TODAY);
    IdRegistry::SetIdBase(0, 1);
    m_Known = std::make_unique<CMinister>(1001);
    ResetHighestMinisterNumber();
  }
  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    ResetHighestMinisterNumber();
    m_Known.reset();
    CPoliticsDataBase::DestroyInstance();
    CCountryDataBase::DestroyInstance();
    IdRegistry::Shutdown();
  }

  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  // The log's reports of malformed values, joined.
  static std::string Malformed(const RecordingLog& log)
  {
    std::string joined;
    for (const std::string& line : log.TrimmedTexts())
      if (line.find("Malformed") != std::string::npos)
        joined += line;
    return joined;
  }
  static void ReadInto(CCountry& country, const std::string& text, const char* name)
  {
    auto reader = MakeReader(text, false, name);
    country.ReadFile(*reader);
  }

  const CPoliticsChoice* m_Republic = nullptr;
  const CPoliticsChoice* m_Dictatorship = nullptr;
  std::unique_ptr<CMinister> m_Known;
};

TEST_F(GovernmentTest, OnlyARecordedGovernmentChangeEntersTheHistoryAndRecalculatesTheStrategy)
{
  CCountry& country = Country(1);
  const int32_t recalculations = country.GetAIStrategy().GetRecalculationCount();
  country.SetGovernment(*m_Republic, false);
  EXPECT_EQ(&country.GetGovernment(), m_Republic);
  EXPECT_TRUE(country.GetHistory().GetEntries().empty());
  EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), recalculations);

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
  player.SetCountry(Country(1).GetCountryTag());
  CPoliticsDataBase& politics = *CPoliticsDataBase::GetInstance();
  for (const int32_t index : {1, 2})
  {
    const CCountry& country = Country(index);
    CFixedPoint cost = CFixedPoint(7);
    EXPECT_EQ(GetLawChangeCost(country, cost, *politics.GetChoiceByIndex(CPoliticsDataBase::LAW_GROUPS, 1)),
              CFixedPoint());
    EXPECT_EQ(cost, CFixedPoint()) << index;
    cost = CFixedPoint(7);
    EXPECT_EQ(GetNIdeaChangeCost(country, cost, *politics.GetChoiceByIndex(CPoliticsDataBase::IDEA_GROUPS, 1)),
              CFixedPoint());
    EXPECT_EQ(cost, CFixedPoint()) << index;
    cost = CFixedPoint(7);
    EXPECT_EQ(GetPolicyChangeCost(country, cost, *politics.GetChoiceByIndex(CPoliticsDataBase::POLICY_GROUPS, 1)),
              CFixedPoint());
    EXPECT_EQ(cost, CFixedPoint()) << index;
  }
}

TEST_F(GovernmentTest, LawIdeaAndPolicyTakeTheirOwnGroupsPlace)
{
  CCountry& country = Country(1);
  CPoliticsDataBase& politics = *CPoliticsDataBase::GetInstance();
  const auto second = [&](CPoliticsDataBase::EGroupKind kind)
  { return politics.GetGroupByIndex(kind, 0)->GetChoices()[1].get(); };
  SetLaw(country, *politics.GetGroupByIndex(CPoliticsDataBase::LAW_GROUPS, 0), *second(CPoliticsDataBase::LAW_GROUPS));
  EXPECT_EQ(&country.GetLawFromIndex(0), second(CPoliticsDataBase::LAW_GROUPS));
  SetNIdea(country, *politics.GetGroupByIndex(CPoliticsDataBase::IDEA_GROUPS, 0), *second(CPoliticsDataBase::IDEA_GROUPS));
  SetPolicy(country, *politics.GetGroupByIndex(CPoliticsDataBase::POLICY_GROUPS, 0),
            *second(CPoliticsDataBase::POLICY_GROUPS));
  EXPECT_EQ(&country.GetNIdeaFromIndex(0), second(CPoliticsDataBase::IDEA_GROUPS));
  EXPECT_EQ(&country.GetPolicyFromIndex(0), second(CPoliticsDataBase::POLICY_GROUPS));
  EXPECT_EQ(&country.GetLawFromIndex(0), second(CPoliticsDataBase::LAW_GROUPS)) << "the others leave the law";
}

TEST_F(GovernmentTest, MinisterEntriesSkipUnknownIdsRaiseTheCounterOnlyUpwardsAndReportMalformedOnes)
{
  CCountry& country = Country(1);
  RecordingLog log({LOG_KESTREL_ERROR, LOG_ERROR});
  ReadInto(country, "ministers = { 4242 1001 }\n", "save games/game.vak");
  ASSERT_EQ(country.GetPossibleMinisters().GetSize(), 1);
  EXPECT_EQ(country.GetPossibleMinisters().GetHeadData(), m_Known.get()) << "an id of no minister is left out";
  EXPECT_EQ(GetHighestMinisterNumber(), 1u) << "saved ids are no definitions";

  ReadInto(country, "ministers = {\n  2005 = { name = \"Later\" }\n  2003 = { name = \"Earlier\" }\n}\n",
           "history/AAA.txt");
  EXPECT_EQ(GetHighestMinisterNumber(), 2005u) << "a smaller number leaves the counter";
  ASSERT_EQ(country.GetHistoricalMinisters().size(), 2u);
  EXPECT_EQ(country.GetHistoricalMinisters()[1]->GetName(), CString("Earlier"));
  EXPECT_EQ(Malformed(log), std::string());

  // Neither an id nor a definition: reported with the file and passed over.
  ReadInto(country, "ministers = {\n  1001\n  abc\n  0\n  2007 = 5\n}\n", "save games/bad.vak");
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
    WriteFixedPointList(empty.Writer(), KEYWORD_SIZE, {});
    EXPECT_EQ(empty.Bytes(), std::string()) << binary;

    MemoryWriter out(binary);
    WriteFixedPointList(out.Writer(), KEYWORD_SIZE, {CFixedPoint::FromRaw(1500), CFixedPoint(-2)});
    if (!binary)
      EXPECT_EQ(out.Bytes(), "size={ 1.500 -2.000 }\n");
    auto reader = MakeReader(out.Bytes(), binary);
    ASSERT_TRUE(reader->NextToken());
    EXPECT_EQ(reader->GetKeyToken().GetType(), KEYWORD_SIZE);
    std::vector<CFixedPoint> values;
    ReadListElements(*reader, [&](ScriptReader& in, int32_t)
    {
      CFixedPoint value;
      if (in.ReadFixedPoint(value))
        values.push_back(value);
    });
    EXPECT_EQ(values, (std::vector<CFixedPoint>{CFixedPoint::FromRaw(1500), CFixedPoint(-2)})) << binary;
  }
}

TEST_F(GovernmentTest, ATagChangeHandsTheOtherHistoryOverInOrderUnderItsDate)
{
  CCountry& country = Country(1);
  country.SetGovernment(*m_Republic, true);
  CHistoryContainer other;
  for (const char* date : {"1937.1.1", "1938.6.1"})
  {
    auto change = std::make_unique<CGovernmentChange>(&country);
    change->SetValue(date[3] == '7' ? m_Republic : m_Dictatorship);
    change->SetDate(CTorDate::FromText(date));
    other.AddEntry(std::move(change));
  }
  other.SetEntryDates(CTorDate::FromText("1936.1.1"));
  const CHistoryEntry* first = other.GetEntries()[0].get();
  SetHistory(country, other);
  ASSERT_EQ(country.GetHistory().GetEntries().size(), 2u);
  EXPECT_EQ(country.GetHistory().GetEntries()[0].get(), first);
  EXPECT_EQ(country.GetHistory().GetDate(), CTorDate::FromText("1936.1.1"));
  EXPECT_TRUE(other.GetEntries().empty());
}
} // namespace

// A new game's start of each country from its history, on the sample world: what a started game holds before
// its first hour, and the set-up run again on a country made to show one rule at a time.
#include "ai/scriptcalls.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "economy/goodspool.h"
#include "espionage/spypresence.h"
#include "log/logcategories.h"
#include "politics/minister.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A tag is looked up again at every call, so tests can use these helpers freely once the countries
// are loaded.
CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }

// The relation the script gives every pair, and the pairs asked.
int32_t g_ScriptRelation = 0;
// Filled by FixedRelation in the order of the calls and emptied by UseScriptRelation, so a test
// sees just the questions asked since then.
std::vector<std::string> g_Asked;
bool FixedRelation(CCountry* country, const CCountryTag& other, int32_t& relation)
{
  // The asking country comes first: WMA asking about LKL adds "WMALKL".
  g_Asked.push_back(std::string(country->GetCountryTag().GetTag()) + other.GetTag());
  relation = g_ScriptRelation;
  return true;
}

// Adds to the headless game two ways to bend the set-up: a fixed answer from the script, and wars
// dated back by months.
class NewGameSetUpTest : public HeadlessTest
{
protected:
  void TearDown() override
  {
    // The calls in use may point at m_Calls, which dies with this fixture, so they are let go
    // before anything else is torn down.
    SetScriptCallsForTest(nullptr);
    HeadlessTest::TearDown();
  }

  // Every later set-up asks the script for the relation given.
  void UseScriptRelation(int32_t relation)
  {
    g_ScriptRelation = relation;
    g_Asked.clear();
    // A copy of the current calls, so that everything except the relation still behaves as before.
    m_Calls = GetScriptCalls();
    m_Calls.generateNonHistoricalRelation = FixedRelation;
    SetScriptCallsForTest(&m_Calls);
  }

  static CTorDate MonthsAgo(int32_t months)
  {
    CTorDate date = State().GetCurrentDate();
    date.AddMonths(-months);
    return date;
  }

  // A war of the two begun, or begun and ended, months ago, as the history records it.
  static CWar* WarMonthsAgo(const char* attacker, const char* defender, int32_t months, bool ended)
  {
    const CTorDate today = State().GetCurrentDate();
    // The clock is moved back while the countries join, so that dates taken from it lie in the
    // past; it is put back before returning. Months of 0 leave the date as it is.
    State().SetCurrentDate(MonthsAgo(months));
    auto* war = new CWar(CString(attacker) + " against " + defender);
    (ended ? State().GetPreviousWars() : State().GetActiveWars()).Append(war);
    war->AddAttacker(Tag(attacker), true);
    war->AddDefender(Tag(defender), true);
    if (ended)
    {
      // The clock has not moved since the countries joined, so an ended war begins and ends on the
      // same day.
      war->RemoveAttacker(Tag(attacker), true);
      war->RemoveDefender(Tag(defender), true);
    }
    State().SetCurrentDate(today);
    return war;
  }

  // Handed over by address, so it has to live as long as the calls are in use.
  SScriptCalls m_Calls;
};
} // namespace

TEST_F(NewGameSetUpTest, AStartedGameHasEveryCountrysStocksAndRelationsBeforeItsFirstHourAndSavesAsItIs)
{
  Start();
  for (const char* letters : {"WMA", "LKL", "EGT", "DUN"})
  {
    SCOPED_TRACE(letters);
    CCountry& country = Country(letters);
    const int32_t controlled = country.GetNumberOfControlledProvinces();
    // Without land the money check below would compare zero with zero.
    ASSERT_GT(controlled, 0);
    EXPECT_EQ(country.GetPool().Get(GOODS_MONEY), CFixedPoint(75 * controlled));
    // The start's first income books the day after the set-up: the day's spies on top of the 10, a fresh home pool.
    EXPECT_GT(country.GetPool().Get(GOODS_SPIES), CFixedPoint(10));
    EXPECT_GE(country.GetPool().Get(GOODS_SUPPLIES), CFixedPoint(60)) << "(X + 2) x 30 at the least";
    EXPECT_EQ(country.GetRelation(Tag("REB")).GetValue(), CFixedPoint(25)) << "the rebels own no land";
    EXPECT_EQ(country.GetDiploInfluence(), CFixedPoint());
    EXPECT_EQ(country.GetLastElection().GetHours(), State().GetCurrentDate().GetHours());
  }
  EXPECT_EQ(Country("WMA").GetRelation(Tag("EGT")).GetValue(), CFixedPoint(-50)) << "set by the history, kept";

  // What is loaded from a save must save again to the same text. The binary pass starts from the
  // state the text pass loaded.
  for (const bool binary : {false, true})
  {
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "") << (binary ? "binary" : "text");
  }
}

// The wartime rows come to 50 raw units for a month of war: 14 x 50 = 700, 4 x 50 = 200 and 200 x
// 50 = 10000. The days of stock fall from 90 in peace to 70 after 4 months of war and 40 after 14.
TEST_F(NewGameSetUpTest, WarExhaustionAndTheDaysOfStockFollowTheMonthsOfWarOrPeace)
{
  Start();
  EndEveryWar();
  const struct
  {
    const char* what;
    int32_t months;
    bool atWar;
    bool ended;
    int32_t exhaustion;
    int32_t days;
  } cases[] = {
      {"at war for 14 months", 14, true, false, 700, 40},
      {"at war for 200 months", 200, true, false, 10000, 40},
      {"at war for 4 months", 4, true, false, 200, 70},
      {"at peace, the last war ended 20 months ago", 20, false, true, 2000, 90},
      {"at peace, the last war ended 60 months ago", 60, false, true, 0, 90},
      {"at peace without an ended war", 0, false, false, 0, 90},
  };
  CCountry& wma = Country("WMA");
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    EndEveryWar();
    // Ended wars of earlier cases would blur which one was the last, and the final case needs none
    // at all. A war leaves the list before it is deleted, so the list never holds a dead pointer.
    for (CList<CWar*>& ended = State().GetPreviousWars(); !ended.IsEmpty();)
    {
      CWar* war = ended.GetHeadData();
      ended.RemoveHead();
      delete war;
    }
    if (c.atWar || c.ended)
      WarMonthsAgo("WMA", "DUN", c.months, c.ended);
    ASSERT_EQ(wma.IsAtWar(), c.atWar);
    CProvince& capital = *wma.GetActingCapitalLocation();
    CFixedPoint perDay;
    CFixedPoint subUnits;
    // Two different sums: what the units consume goes into the reserves, while the consumption in
    // the subunits' definitions goes into the starting stock.
    for (const CUnit* unit : wma.GetUnits())
    {
      perDay += unit->GetSupplyConsumption();
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        subUnits += subUnit->GetDefinition().GetSupplyConsumption();
    }
    // With no consumption the reserves would be zero and the days could not be told apart.
    ASSERT_GT(perDay, CFixedPoint());
    wma.SetUpForNewGame();
    EXPECT_EQ(wma.GetWarExhaustion().GetRaw(), c.exhaustion);
    // With subunits of 4 in all, 5 a day and 40 days this is (4 + 2) x 30 + 5 x 40 = 380. Nothing
    // from the previous case is added, so a repeated set-up must replace the stock.
    EXPECT_EQ(capital.GetPool().Get(GOODS_SUPPLIES),
              (subUnits + CFixedPoint(2)) * CFixedPoint(30) + perDay * CFixedPoint(c.days))
        << "the starting stock, then the reserves for the days of stock";
  }
}

TEST_F(NewGameSetUpTest, MinistersAliveTodayDecisionsOfTheHistoryAndRelationsLeftAtZero)
{
  Start();
  CCountry& wma = Country("WMA");
  const CTorDate today = State().GetCurrentDate();
  // The two ministers sit on the edges of the rule: a start date of today counts as alive, a death
  // date of today does not.
  auto dying = std::make_unique<CMinister>(9001);
  dying->SetStartDate(MonthsAgo(12));
  dying->SetDeathDate(today);
  auto starting = std::make_unique<CMinister>(9002);
  starting->SetStartDate(today);
  CTorDate later = today;
  later.AddMonths(12);
  starting->SetDeathDate(later);
  // Taken before the moves below empty the owners; they serve just to recognise the ministers
  // later.
  const CMinister* dies = dying.get();
  const CMinister* starts = starting.get();
  wma.AddHistoricalMinister(std::move(dying));
  wma.AddHistoricalMinister(std::move(starting));
  wma.AddTakenDecision(CString("fortify_the_border"));
  wma.AddTakenDecision(CString("no_such_decision"));
  // A relation of zero is what the set-up fills in. EGT keeps its value to show that one already
  // set is left alone.
  for (CCountry* country : State().GetCountries())
    if (country != &wma && country->GetCountryTag() != Tag("EGT"))
      wma.GetRelation(country->GetCountryTag()).SetValue(CFixedPoint());
  UseScriptRelation(33);

  RecordingLog log({LOG_ERROR});
  wma.SetUpForNewGame();
  const int32_t controlled = wma.GetNumberOfControlledProvinces();
  EXPECT_EQ(wma.GetPool().Get(GOODS_MONEY), CFixedPoint(75 * controlled));
  // A tenth of the money in the pool: 4 provinces would give 300 and 30.
  EXPECT_EQ(wma.GetHomeProduced().Get(GOODS_MONEY), CFixedPoint(75 * controlled) / CFixedPoint(10));
  // Exactly 10 here, because no day passes after this set-up.
  EXPECT_EQ(wma.GetPool().Get(GOODS_SPIES), CFixedPoint(10));
  EXPECT_EQ(wma.GetRelation(CCountryTag()).GetValue(), CFixedPoint()) << "no relation toward the null tag";
  EXPECT_FALSE(wma.GetPossibleMinisters().Contains(const_cast<CMinister*>(dies))) << "dies on the start date";
  EXPECT_TRUE(wma.GetPossibleMinisters().Contains(const_cast<CMinister*>(starts))) << "starts on it";
  EXPECT_TRUE(wma.GetFlags().IsFlagSet(CString("border_fortified"))) << "the taken decision's effect ran";
  EXPECT_TRUE(log.Contains("WMA has unknown decision 'no_such_decision'\n"));
  EXPECT_EQ(log.Lines().size(), 1u);

  // EGT is among the pairs asked below, yet the answer of 33 does not replace its -50.
  EXPECT_EQ(wma.GetRelation(Tag("EGT")).GetValue(), CFixedPoint(-50)) << "the history's relation stays";
  EXPECT_EQ(wma.GetRelation(Tag("LKL")).GetValue(), CFixedPoint(33));
  EXPECT_EQ(wma.GetRelation(Tag("REB")).GetValue(), CFixedPoint(25)) << "not asked: the rebels own no land";
  const std::vector<std::string> asked = {"WMAWMA", "WMALKL", "WMAEGT", "WMADUN"};
  EXPECT_EQ(g_Asked, asked) << "the countries with land, in index order";
}

TEST_F(NewGameSetUpTest, AMinorAtWarOnItsContinentGivesTheSpyPriorityOfThePointsHalved)
{
  Start();
  CCountry& dun = Country("DUN");
  CCountry& egt = Country("EGT");
  ASSERT_EQ(dun.GetRelation(Tag("EGT")).GetWar() != nullptr, true) << "the sample's Eastern War";
  ASSERT_NE(dun.GetActingCapitalLocation()->GetContinent(), nullptr);
  ASSERT_EQ(dun.GetActingCapitalLocation()->GetContinent(), egt.GetActingCapitalLocation()->GetContinent());
  ASSERT_NE(&dun.GetRulingIdeology(), &egt.GetRulingIdeology());
  // Without factions the points come from the relation, the continent, the ideology and the war,
  // plus a possible border.
  dun.SetFaction(nullptr);
  egt.SetFaction(nullptr);
  UseScriptRelation(-150);
  for (const bool major : {false, true})
  {
    dun.SetMajor(major);
    dun.SetUpForNewGame();
    const bool neighbour = dun.GetNeighbourFlags()[static_cast<size_t>(Tag("EGT").GetIndex())] != 0;
    // Below -100 and below 0, the continent, the ideology and the war twice: 6, and 7 with a neighbour flag.
    const int32_t points = 6 + (neighbour ? 1 : 0);
    // The halving drops the remainder, so 6 and 7 points both give a minor 3, while a major keeps
    // the full 6 or 7.
    EXPECT_EQ(dun.GetSpyPresence(Tag("EGT"))->GetPriority(), major ? points : points / 2) << major;
    if (!major)
    {
      EXPECT_EQ(points / 2, 3) << "the example's minor";
    }
  }
}

TEST_F(NewGameSetUpTest, AScriptWithoutTheRelationFunctionPrintsOneErrorPerCallAndKeepsTwentyFive)
{
  // The sample's own script less its relation function.
  std::string script = ReadWholeFile(std::filesystem::path(KESTREL_DATA_DIR) / "script/ai_country.lua");
  const size_t at = script.find("function AI_GenerateNonHistoricalRelation");
  ASSERT_NE(at, std::string::npos);
  // Just the name changes, so the script still loads and the function is missing when it is
  // called.
  script.replace(at, std::string("function AI_GenerateNonHistoricalRelation").size(), "function Unused_Relation");
  Put("script/ai_country.lua", script);
  // Recording begins before Start, since the errors are printed while it runs.
  RecordingLog log;
  Start();
  int32_t errors = 0;
  for (const std::string& line : log.Texts())
    errors += line.find("LUA Error: attempt to call a nil value") != std::string::npos ? 1 : 0;
  // 4 x 4 = 16: a country also asks about itself and about those whose relation the history has
  // set.
  EXPECT_EQ(errors, 16) << "four countries with land ask for four each";
  EXPECT_EQ(Country("WMA").GetRelation(Tag("LKL")).GetValue(), CFixedPoint(25));
  EXPECT_EQ(Country("WMA").GetRelation(Tag("EGT")).GetValue(), CFixedPoint(-50));
}

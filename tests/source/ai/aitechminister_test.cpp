// The technology minister on a small technology world: the weights it builds from the country's units, when it
// rebuilds them, what it hands the research script once a day for a computer's country and for the player's, and
// the stop it posts for a withdrawn research.
#include "ai/ai.h"
#include "ai/aiministers.h"
#include "ai/scriptcalls.h"
#include "commands/commandprototypes.h"
#include "commands/researchcommands.h"
#include "country/controller.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "kestrellib/net/sessiontesting.h"
#include "source/technology/technologyworld_local.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/aiobject.h"
#include "support/countryteardown.h"
#include "technology/researchaioptions.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// AAA has index 1: its minister works at hour 4.
constexpr int32_t WORKING_HOUR = 4;

// What the script's tick was handed, one text per call.
std::vector<std::string> s_Ticks;

bool RecordTick(CAITechMinister*, bool first, bool second, float amount, bool player, bool nonGoals)
{
  char text[96];
  std::snprintf(text, sizeof text, "%d %d %.3f %d %d", first, second, static_cast<double>(amount), player, nonGoals);
  s_Ticks.emplace_back(text);
  return true;
}

// Rifles (which upgrade units) and drill (which do not) improve the infantry, both in f1; tanks improve the
// armour, in f2, and cost more money to start than the country has.
class TechMinisterTest : public TechnologyCountryTest
{
protected:
  void SetUp() override
  {
    TechnologyCountryTest::SetUp();
    Load({"rifles = { folder = f1 infantry_brigade = { soft_attack = 1 } }\n"
          "drill = { folder = f1 infantry_brigade = { soft_attack = 1 } can_upgrade = no }\n"
          "tanks = { folder = f2 initial_cost = { money = 5000 } armor_brigade = { soft_attack = 1 } }\n"
          "radar = { folder = f2 cost = 100 time = 100 }"});
    StartCountries({"AAA", "BBB"}, CSession::FIRST_MACHINE_ID);
    Country().GetStockpile().Set(GOODS_MONEY, CFixedPoint(1000));
    Status().SetCostBasis(Technology("radar").GetIndex(), CFixedPoint(40));
    s_Ticks.clear();
    m_Calls.techMinisterTick = RecordTick;
    SetScriptCallsForTest(&m_Calls);
    SetDate("1936.1.5.0");
  }
  void TearDown() override
  {
    SetScriptCallsForTest(nullptr);
    if (m_AI != nullptr)
      DeleteAIObject(m_AI);
    ClearAISubscriptions();
    TechnologyCountryTest::TearDown();
  }

  static void SetDate(const char* text) { CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText(text)); }
  CAITechMinister& Minister()
  {
    if (m_AI == nullptr)
      m_AI = GiveAIObject(Country().GetCountryTag());
    return *m_AI->GetTechMinister();
  }
  // A division of the country with one brigade of each type named.
  static void AddDivision(const std::vector<const char*>& types)
  {
    auto* division = new CArmy(Country().GetCountryTag());
    for (const char* type : types)
      division->AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type)));
    Country().AddUnit(division);
  }
  // The weights with three decimals by index, "null rifles drill tanks radar last | null f1 f2 last": each
  // table has an entry past the database's own.
  std::string Weights()
  {
    std::string text;
    const auto add = [&text](const CArray<float>& weights)
    {
      for (const float weight : weights)
      {
        char number[24];
        std::snprintf(number, sizeof number, " %.3f", static_cast<double>(weight));
        text += number;
      }
    };
    add(Minister().GetTechWeights());
    text += " |";
    add(Minister().GetFolderWeights());
    return text.substr(1);
  }

  SScriptCalls m_Calls;
  CTorAI* m_AI = nullptr;
};
} // namespace

TEST_F(TechMinisterTest, TheWeightsAreTheShareOfEachTechnologyAndFolderThatTheCountrysBrigadesName)
{
  ASSERT_EQ(CTechnologyDataBase::GetInstance()->GetTechnologyCount(), 5) << "with the null technology";
  ASSERT_EQ(CTechnologyDataBase::GetInstance()->GetFolderCount(), 3) << "with the null folder";
  const struct
  {
    std::vector<std::vector<const char*>> divisions;
    const char* weights;
  } cases[] = {
      // Without units every technology weighs nothing and every folder alike.
      {{}, "0.000 0.000 0.000 0.000 0.000 0.000 | 1.000 1.000 1.000 1.000"},
      // Rifles 1.0 and drill 0.3 of 1.3; the folder 1.0 and 0.2 of 1.2, all of it f1's.
      {{{"infantry_brigade"}}, "0.000 0.769 0.231 0.000 0.000 0.000 | 0.000 1.000 0.000 0.000"},
      // Tanks cannot be started (their money is not there): no technology weight, but their folder's 1.0 of 3.4.
      {{{"infantry_brigade", "armor_brigade"}, {"infantry_brigade"}},
       "0.000 0.769 0.231 0.000 0.000 0.000 | 0.000 0.706 0.294 0.000"},
      // Only tanks: no technology weight to share out, all 0.
      {{{"armor_brigade"}}, "0.000 0.000 0.000 0.000 0.000 0.000 | 0.000 0.000 1.000 0.000"},
  };
  for (const auto& c : cases)
  {
    std::vector<CUnit*> units;
    for (CUnit* unit : Country().GetUnits())
      units.push_back(unit);
    for (CUnit* unit : units)
    {
      Country().RemoveUnit(unit);
      delete unit;
    }
    for (const std::vector<const char*>& division : c.divisions)
      AddDivision(division);
    Minister().RebuildTechWeights();
    Minister().RebuildFolderWeights();
    EXPECT_EQ(Weights(), c.weights) << c.divisions.size() << " divisions";
  }
}

TEST_F(TechMinisterTest, TheFirstTickAndEachMonthsFirstRebuildTheWeightsAndTheScriptRunsAtTheCountrysHour)
{
  AddDivision({"infantry_brigade"});
  ASSERT_TRUE(Minister().GetTechWeights().empty());
  Minister().OnTick();
  EXPECT_EQ(Weights(), "0.000 0.769 0.231 0.000 0.000 0.000 | 0.000 1.000 0.000 0.000") << "the first tick, mid-month";
  EXPECT_TRUE(s_Ticks.empty()) << "not the country's hour";
  EXPECT_EQ(Minister().GetTickCountdown(), 1);

  AddDivision({"armor_brigade"});
  SetDate("1936.1.30.5");
  Minister().OnTick();
  EXPECT_EQ(Weights(), "0.000 0.769 0.231 0.000 0.000 0.000 | 0.000 1.000 0.000 0.000") << "later the same month";
  // 1000 × 0.3 less radar's 40 a day at speed 2.
  Country().SetAvailableBudget(CFixedPoint(1000));
  Country().SetResearch(Technology("radar").GetIndex(), 2);
  SetDate("1936.2.1.4");
  Minister().OnTick();
  EXPECT_EQ(Weights(), "0.000 0.769 0.231 0.000 0.000 0.000 | 0.000 0.545 0.455 0.000") << "a new month";
  ASSERT_EQ(s_Ticks.size(), 1u);
  EXPECT_EQ(s_Ticks[0], "1 1 260.000 0 1") << "a computer's country: 0.3 of its budget, less what research takes";

  // More than the money in stock: 0.3 of the money instead.
  Country().SetAvailableBudget(CFixedPoint(5000));
  Country().GetStockpile().Set(GOODS_MONEY, CFixedPoint(100));
  SetDate("1936.2.2.4");
  Minister().OnTick();
  ASSERT_EQ(s_Ticks.size(), 2u);
  EXPECT_EQ(s_Ticks[1], "1 1 30.000 0 1");
}

TEST_F(TechMinisterTest, ThePlayersCountryIsServedOnlyWhileResearchIsAutomatedWithItsFundShareAndPermission)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.SetLocalCountry(Country().GetCountryTag());
  state.GetLocalPlayer().SetAutomation(CPlayer::AUTOMATION_TECHNOLOGY, 1);
  AddDivision({"infantry_brigade"});
  CAITechMinister& minister = Minister();
  Country().GetPool(POOL_HOME).Set(GOODS_MONEY, CFixedPoint(400));
  CResearchAiOptions::Of(Status()).SetFundPercentage(CFixedPoint(25));
  CResearchAiOptions::Of(Status()).SetMayResearchNonGoals(false);
  Country().SetResearch(Technology("radar").GetIndex(), 1);
  SetDate("1936.1.5.4");
  minister.OnTick();
  ASSERT_EQ(s_Ticks.size(), 1u);
  EXPECT_EQ(s_Ticks[0], "1 1 80.000 1 0") << "a quarter of the day's 400, less radar's 20 at speed 1";

  // Handed back to the player, an existing minister calls no script but still rebuilds at the month's first.
  state.GetLocalPlayer().SetAutomation(CPlayer::AUTOMATION_TECHNOLOGY, 0);
  AddDivision({"armor_brigade"});
  SetDate("1936.2.1.4");
  minister.OnTick();
  EXPECT_EQ(s_Ticks.size(), 1u);
  EXPECT_EQ(Weights(), "0.000 0.769 0.231 0.000 0.000 0.000 | 0.000 0.545 0.455 0.000");
  CResearchAiOptions::Of(Status()).Reset();
}

TEST_F(TechMinisterTest, AWithdrawnResearchOfItsOwnCountryIsStoppedByCommand)
{
  const CTechnology& radar = Technology("radar");
  Country().SetResearch(radar.GetIndex(), 2);
  CCountry& other = *CCountryDataBase::GetInstance()->GetCountry(2);
  Minister().OnResearchWithdrawn(&other, const_cast<CTechnology*>(&radar));
  EXPECT_TRUE(TakeDueCommands(*m_Session).empty()) << "another country's";
  Minister().OnResearchWithdrawn(&Country(), const_cast<CTechnology*>(&radar));
  const std::vector<std::unique_ptr<CCommand>> posted = TakeDueCommands(*m_Session);
  ASSERT_EQ(posted.size(), 1u);
  const auto* stop = dynamic_cast<const CStopResearchCommand*>(posted[0].get());
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->GetCountry(), Country().GetCountryTag());
  EXPECT_EQ(stop->GetTechnology(), &radar);
}

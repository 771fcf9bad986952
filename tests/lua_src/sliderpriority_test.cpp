#include "sliderpriority.h"

#include "ai/ai.h"
#include "ai/scriptcalls.h"
#include "bindingfixture.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordinglog.h"

#include <luabind/class.hpp>
#include <luabind/function.hpp>
#include <luabind/raw_policy.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using kestrel_lua::FastNormalizeByPriority;

// Names the record's fields as the scripts do, and the function as the CAI static.
void BindSliderFunction(lua_State* state)
{
  luabind::module(state)[(luabind::class_<CSliderValues>("CSliderValues")
                             .def(luabind::constructor<>())
                             .def_readwrite("vInvestment", &CSliderValues::vInvestment)
                             .def_readwrite("vUpkeep", &CSliderValues::vUpkeep)
                             .def_readwrite("vProduction", &CSliderValues::vProduction)
                             .def_readwrite("vInfra", &CSliderValues::vInfra)
                             .def_readwrite("vUpgrade", &CSliderValues::vUpgrade)
                             .def_readwrite("vReinforcement", &CSliderValues::vReinforcement)
                             .def_readwrite("vResearch", &CSliderValues::vResearch)
                             .def_readwrite("vMoneyPool", &CSliderValues::vMoneyPool),
                         luabind::class_<CCountry>("CCountry"),
                         luabind::class_<CTorAI>("CAI").scope[luabind::def(
                             "FastNormalizeByPriority", &FastNormalizeByPriority, luabind::raw(_1))])];
}

class SliderPriorityTest : public BindingTest
{
protected:
  void SetUp() override
  {
    BindingTest::SetUp();
    BindSliderFunction(m_State);
  }
};

struct SSliderCase
{
  const char* name;
  int32_t level;
  CSliderValues values;
  // Investment, production, infrastructure, reinforcement, upgrade, research, expenses, money left, 8.
  std::vector<double> results;
};

CSliderValues Needs(float total, float investment, float upkeep, float production, float infrastructure,
                    float reinforcement, float research)
{
  CSliderValues values;
  values.vMoneyPool = total;
  values.vInvestment = investment;
  values.vUpkeep = upkeep;
  values.vProduction = production;
  values.vInfra = infrastructure;
  values.vReinforcement = reinforcement;
  values.vResearch = research;
  return values;
}

// The script receives nine values; the shares to three decimals.
TEST_F(SliderPriorityTest, TheScriptReceivesTheSharesInOrderTheMoneyLeftAndEight)
{
  const SSliderCase cases[] = {
      {"no needs", 0, Needs(100, 0, 0, 0, 0, 0, 0), {0, 0, 0, 0, 0, 0, 0, 100, 8}},
      // Paid in pass 1 as a share of the total, then filled up against its own need.
      {"expenses alone", 0, Needs(100, 0, 20, 0, 0, 0, 0), {0, 0, 0, 0, 0, 0, 1, 64, 8}},
      {"weighted and filled", 1, Needs(100, 10, 20, 30, 0, 50, 40), {0.367, 1, 0, 0.166, 0, 0.126, 0.2, 0, 8}},
      // Infrastructure takes everything in pass 1, as a share of the total.
      {"infrastructure over the total", 3, Needs(100, 0, 0, 0, 150, 0, 0), {0, 0, 1, 0, 0, 0, 0, 0, 8}},
      // Expenses beyond the total: a share of their need, and nothing further runs.
      {"expenses over the total", 2, Needs(100, 5, 200, 5, 5, 5, 5), {0, 0, 0, 0, 0, 0, 0.5, 0, 8}},
  };
  ASSERT_TRUE(Run("function Shares(level, values)\n"
                  "  local results = { CAI.FastNormalizeByPriority(level, values, nil) }\n"
                  "  for n = 1, #results do results[n] = string.format('%.3f', results[n]) end\n"
                  "  return table.concat(results, ' ')\n"
                  "end\n"));
  for (const SSliderCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::string expected;
    char number[32];
    for (double value : c.results)
    {
      std::snprintf(number, sizeof(number), "%.3f", value);
      expected += (expected.empty() ? "" : " ") + std::string(number);
    }
    luabind::globals(m_State)["given"] = c.values;
    EXPECT_TRUE(Run("local got = Shares(" + std::to_string(c.level) + ", given)\n"
                    "assert(got == '" + expected + "', got)"));
  }
}

// A slot of no need keeps 0 and does not use up a weight: the second area with a need is offered 5/21.
TEST_F(SliderPriorityTest, AnAreaWithoutNeedKeepsNothingAndUsesUpNoWeight)
{
  // Level 4's row starts 5, 1, 4, 6: research and production are offered 6/21 and then 5/21 of what is left.
  const kestrel_lua::SSliderShares shares = kestrel_lua::DistributeByPriority(4, Needs(210, 0, 0, 1000, 0, 0, 1000));
  // Production is offered 5/21 of the 150 left, not 4/21: investment, without need, took no weight. Pass 3
  // then gives research the rest.
  EXPECT_FLOAT_EQ(shares.shares[6], 150.0f / 21.0f * 5.0f / 1000.0f);
  EXPECT_FLOAT_EQ(shares.shares[5], (60.0f + 150.0f / 21.0f * 16.0f) / 1000.0f);
  for (int32_t slot : {0, 1, 2, 3, 4})
    EXPECT_EQ(shares.shares[slot], 0.0f) << slot;
}

// A total of 0 divides by zero as floating point does, without an error.
TEST_F(SliderPriorityTest, AZeroTotalFollowsFloatingPointRules)
{
  const kestrel_lua::SSliderShares shares = kestrel_lua::DistributeByPriority(3, Needs(0, 0, 0, 0, 10, 0, 0));
  EXPECT_TRUE(std::isnan(shares.shares[0]));
  EXPECT_EQ(shares.left, 0.0f);
}

TEST_F(SliderPriorityTest, ALevelOutsideTheTableIsALuaErrorNamingTheFunction)
{
  ASSERT_TRUE(Run("values = CSliderValues() values.vMoneyPool = 100"));
  for (const char* level : {"5", "-1"})
    EXPECT_TRUE(Fails("FastNormalizeByPriority", std::string("CAI.FastNormalizeByPriority(") + level + ", values, nil)"));
  EXPECT_TRUE(Run("assert(select('#', CAI.FastNormalizeByPriority(4, values, nil)) == 9)"));
}

// The daily update's slider call with a script that divides by the request's level: a level outside the table
// fails the call, which is logged, and the sliders stay as they were.
CCountry* s_SliderCountry = nullptr;

void SetResearchShare(float share) { s_SliderCountry->GetSlider(CDistributionSetting::RESEARCH).SetPercentage(CFixedPoint64(share)); }

void RegisterSliderScriptApi(lua_State* state)
{
  luabind::open(state);
  BindSliderFunction(state);
  luabind::module(state)[luabind::def("SetResearchShare", &SetResearchShare)];
}

TEST(SliderPriorityHookTest, TheSlidersStayWhenTheScriptsLevelIsOutsideTheTable)
{
  ASSERT_TRUE(SearchSampleDataAndLoadDefines());
  MakeCountryTable({"AAA"});
  s_SliderCountry = CCountryDataBase::GetInstance()->GetCountry(1);
  ASSERT_NE(s_SliderCountry, nullptr);
  SetLuaRegistration(RegisterSliderScriptApi);
  CloseSliderScriptState();
  ASSERT_TRUE(LuaInterface::RunText(GetSliderScriptState(),
                                    "function BalanceProductionSliders(ai, country, request, given, bonus)\n"
                                    "  local values = CSliderValues()\n"
                                    "  values.vResearch = 400 values.vMoneyPool = 100\n"
                                    "  local _, _, _, _, _, research = CAI.FastNormalizeByPriority(request, values, nil)\n"
                                    "  SetResearchShare(research)\n"
                                    "end\n",
                                    "sliders"));
  CDistributionSetting& research = s_SliderCountry->GetSlider(CDistributionSetting::RESEARCH);
  research.SetPercentage(CFixedPoint64(0.5));
  {
    RecordingLog log;
    s_SliderCountry->BalanceProductionSliders(5);
    bool logged = false;
    for (const SLoggedLine& line : log.Lines())
      logged = logged || (line.text.rfind("\nLUA Error: ", 0) == 0 &&
                          line.text.find("FastNormalizeByPriority: level 5") != std::string::npos);
    EXPECT_TRUE(logged);
  }
  EXPECT_EQ(research.GetPercentage(), CFixedPoint64(0.5));
  // Research alone needs anything: all 100 of its need of 400.
  s_SliderCountry->BalanceProductionSliders(4);
  EXPECT_EQ(research.GetPercentage(), CFixedPoint64(0.25));

  CloseSliderScriptState();
  SetLuaRegistration(nullptr);
  s_SliderCountry = nullptr;
  ResetEveryCountryAndDestroyGameState();
  CCountryDataBase::DestroyInstance();
  DestroyDefines();
  VirtualFileSystem::Shutdown();
}
} // namespace

// The theatre agent's air force on the sample world: the bases Eastgate's agent may fly from and their order for
// each kind of group, and the air pass: rest, recall and rebasing when enemies close on a base, splitting and
// joining of groups, and the missions the stance and the hour allow; all read back from the posted commands.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "commands/deploymentcommands.h"
#include "commands/structurecommands.h"
#include "commands/unitordercommands.h"
#include "orders/orderdriver.h"
#include "script/keywords.h"
#include "source/ai/landfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <optional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace landtest;

namespace
{
const std::map<int32_t, std::string> ORDER_NAMES = {
    {KEYWORD_NONE, "none"},
    {KEYWORD_REBASE_AIR, "rebase_air"},
    {KEYWORD_JOIN_AIR, "join_air"},
    {KEYWORD_AIR_INTERCEPT, "air_intercept"},
    {KEYWORD_GROUND_ATTACK, "ground_attack"},
    {KEYWORD_INTERDICTION, "interdiction"},
    {KEYWORD_STRATEGIC_BOMB, "strategic_bomb"},
    {KEYWORD_LOGISTICAL_STRIKE, "logistical_strike"},
};

std::vector<int32_t> Provinces(const CProvinceFloatList& list)
{
  std::vector<int32_t> ids;
  for (const std::unique_ptr<CProvinceFloat>& entry : list.GetEntries())
    ids.push_back(entry->GetProvince());
  return ids;
}

bool IsAscending(const CProvinceFloatList& list)
{
  for (size_t i = 1; i < list.GetEntries().size(); ++i)
    if (list.GetEntries()[i - 1]->GetValue() > list.GetEntries()[i]->GetValue())
      return false;
  return true;
}

// Eastgate's army agent at war with Dunmere; Frosthold (7) and Greywall (8) get air bases beside Eastgate's (6).
class AIUnitAirTest : public AIArmyTest
{
protected:
  AIUnitAirTest() : AIArmyTest("Air ") {}
  void Prepare()
  {
    StartWar(Find("EGT"), Find("DUN"));
    for (const int32_t id : {7, 8})
    {
      Province(id)->SetAirBaseLevel(CFixedPoint(2));
      CountryOf("EGT").GetAirBases().Append(Province(id));
    }
  }
  // A group of the wings based where it stands, under the agent.
  CAir* Group(CAIUnit& agent, const std::vector<const char*>& wings, int32_t province)
  {
    auto* group = new CAir(Find("EGT"));
    group->RegisterId(NewUnitId());
    for (const char* type : wings)
    {
      std::unique_ptr<CSubUnit> wing = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type));
      wing->RegisterId(NewUnitId());
      group->AddSubUnit(std::move(wing));
    }
    group->SetLocation(Province(province));
    CountryOf("EGT").AddUnit(group);
    group->SetBase(&Province(province)->GetAirBase());
    group->SetAIUnit(&agent);
    return group;
  }
  // The pass after a sort and a fresh scoring of the bases: "order@province" per order, "create" and "transfer".
  std::vector<std::string> Run(CAIUnit& agent, bool rebase)
  {
    agent.SortUnits();
    agent.RecalcAirBases();
    TakeDueCommands(m_Game->GetSession());
    m_Result = agent.ProcessAirUnits(rebase);
    return PostedMoves(agent, ORDER_NAMES);
  }
  void SetHour(int32_t hour)
  {
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    const int32_t now = state.GetCurrentDate().GetHours();
    state.SetCurrentDate(CTorDate::FromHours(now - now % 24 + hour));
  }

  bool m_Result = false;
};
} // namespace

// The candidates: the country's bases, its overlord's when it is a puppet and its vassals'; each list stands
// lowest score first, the front list scored against the area of operations at war, the strategic one against the
// strategic targets.
TEST_F(AIUnitAirTest, TheBasesAreTheCountrysItsOverlordsAndItsVassalsEachListLowestFirst)
{
  const struct
  {
    const char* name;
    const char* overlord;
    const char* vassal;
    std::set<int32_t> bases;
  } cases[] = {
      {"its own", nullptr, nullptr, {6, 7, 8}},
      {"a puppet's overlord's too", "LKL", nullptr, {4, 6, 7, 8}},
      {"a vassal's too", nullptr, "WMA", {2, 6, 7, 8}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    Prepare();
    CCountry& egt = CountryOf("EGT");
    if (c.overlord != nullptr)
    {
      egt.SetOverlord(Find(c.overlord));
      egt.SetPuppet(true);
    }
    if (c.vassal != nullptr)
      egt.GetVassals().Append(Find(c.vassal));
    CAIUnit& agent = ArmyAgent();
    SetArea(agent, {6, 8});
    agent.GetTargets().strategicTargets = {9};
    agent.SortUnits();
    agent.RecalcAirBases();
    for (const CProvinceFloatList* list : {&agent.GetAirBases(), &agent.GetStrategicAirBases(), &agent.GetMaritimeAirBases()})
    {
      const std::vector<int32_t> ids = Provinces(*list);
      EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), c.bases);
      EXPECT_EQ(ids.size(), c.bases.size()) << "each once";
      EXPECT_TRUE(IsAscending(*list));
    }
    EXPECT_TRUE(agent.GetAirTransportBases().IsEmpty()) << "no airborne divisions";
    if (c.overlord == nullptr && c.vassal == nullptr)
    {
      // Frosthold, behind both front provinces, is nearest to them on average; Eastgate and Greywall, each in
      // the area, count their distance to the other twice and tie, in the country's order. Greywall borders
      // Dunmere, Frosthold lies furthest back.
      EXPECT_EQ(Provinces(agent.GetAirBases()), (std::vector<int32_t>{7, 6, 8}));
      EXPECT_EQ(Provinces(agent.GetStrategicAirBases()), (std::vector<int32_t>{8, 6, 7}));
    }
  }
}

// One group at a time; Eastgate fights Dunmere under air stance 2 at noon unless a row says otherwise.
TEST_F(AIUnitAirTest, TheAirPassRestsRecallsRebasesSplitsJoinsAndFliesAsTheStanceAndTheHourAllow)
{
  struct SGroup
  {
    std::vector<const char*> wings;
    int32_t base;
    int32_t organisation = 1000;
    int32_t order = KEYWORD_NONE;
  };
  const struct
  {
    const char* name;
    std::vector<SGroup> groups;
    std::vector<std::string> posted;
    bool rebase = false;
    int32_t airStance = 2;
    bool enemyEntering = false;
    bool atWar = true;
    bool claimed = false;
    // Whether the pass answers that something flies: whenever it posts, unless told otherwise.
    std::optional<bool> flies = std::nullopt;
    // An earlier pass did the reorganisation a new agent owes.
    bool settled = false;
    // With enemyEntering: where the enemy stands and the province it is about to enter.
    int32_t enemyFrom = 9;
    int32_t enemyInto = 6;
  } cases[] = {
      {"a fit fighter intercepts", {{{"fighter"}, 6}}, {"air_intercept@6"}},
      {"a tired fighter at its base rests", {{{"fighter"}, 6, 300}}, {}},
      {"air stance 0 flies nothing", {{{"fighter"}, 6}}, {}, false, 0},
      {"at peace nothing flies", {{{"fighter"}, 6}}, {}, false, 2, false, false},
      {.name = "at peace a join whose group is gone is called off, and nothing flies",
       .groups = {{{"fighter"}, 6, 1000, KEYWORD_JOIN_AIR}},
       .posted = {"none@6"},
       .atWar = false,
       .flies = false,
       .settled = true},
      {"with the flag a fighter moves to the best base", {{{"fighter"}, 8}}, {"rebase_air@7"}, true},
      {"a group that claimed its base this week stays there and flies from it",
       {{{"fighter"}, 8}},
       {"air_intercept@6"},
       true,
       2,
       false,
       true,
       true},
      {"enemies about to enter its base: recalled and sent to the best other base",
       {{{"fighter"}, 6, 1000, KEYWORD_AIR_INTERCEPT}},
       {"none@6", "rebase_air@7"},
       false,
       2,
       true},
      {.name = "enemies about to enter the best base: the fighter goes to the best other one",
       .groups = {{{"fighter"}, 8}},
       .posted = {"rebase_air@6"},
       .rebase = true,
       .enemyEntering = true,
       .enemyFrom = 6,
       .enemyInto = 7},
      {"a fighter flying with a strategic bomber leaves it for a group of its own",
       {{{"bomber_strategic", "fighter"}, 7}},
       {"create", "transfer"}},
      {"two lone fighters at one base: the first joins the second", {{{"fighter"}, 7}, {{"fighter"}, 7}}, {"join_air@7"}},
      {"a fighter does not join a strategic bomber", {{{"fighter"}, 7}, {{"bomber_strategic"}, 7}}, {"air_intercept@6"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Restart();
    Prepare();
    if (!c.atWar)
      EndWar(Find("EGT"), Find("DUN"));
    SetHour(12);
    CAIUnit& agent = ArmyAgent();
    m_Army->GetPlan().SetAirStance(c.airStance);
    SetArea(agent, {6, 8});
    std::vector<CAir*> groups;
    for (const SGroup& spec : c.groups)
    {
      CAir* group = Group(agent, spec.wings, spec.base);
      SetCondition(*group, 1000, spec.organisation);
      if (spec.order != KEYWORD_NONE)
      {
        SOrderSettings settings;
        settings.type = spec.order;
        settings.target = Province(spec.base);
        ASSERT_TRUE(GiveOrder(*group, settings));
      }
      groups.push_back(group);
      if (c.claimed)
        agent.GetAirBaseClaims()[spec.base] = group->GetId();
    }
    if (c.enemyEntering)
    {
      CUnit* enemy = MakeInfantryDivisions("DUN", {2}, "Dun ").front();
      enemy->SetLocation(Province(c.enemyFrom));
      enemy->SetPath({c.enemyInto}, true);
    }
    if (c.settled)
      Run(agent, c.rebase);
    EXPECT_EQ(Run(agent, c.rebase), c.posted);
    EXPECT_EQ(m_Result, c.flies.value_or(!c.posted.empty()));
  }
}

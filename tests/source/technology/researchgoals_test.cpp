// Research goals on a small technology world: goals added from script text, the walk that posts the starts of
// their prerequisites within a budget and then the goals themselves, its cost estimate, and the folder counts.
#include "technology/researchgoals.h"

#include "commands/commandprototypes.h"
#include "commands/researchcommands.h"
#include "country/controller.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "kestrellib/net/sessiontesting.h"
#include "log/logcategories.h"
#include "state/currentgamestate.h"
#include "source/technology/technologyworld_local.h"
#include "support/countryteardown.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "technology/researchaioptions.h"
#include "technology/technologystatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
class ResearchGoalsTest : public TechnologyCountryTest
{
protected:
  void SetUp() override
  {
    TechnologyCountryTest::SetUp();
    Load({"radar = { folder = f1 cost = 100 time = 100 max_level = 3 initial_cost = { money = 10 } }\n"
          "mills = { folder = f1 cost = 10 time = 10 }\n"
          "tower = { max_level = 2 allow = { radar = 2 mills = 1 } }\n"
          "lamp = { }"});
    StartCountries({"AAA"});
    Country().GetPool().Set(GOODS_MONEY, CFixedPoint(1000));
    // The daily money of speed 2 is the cost basis: radar 100, mills 10.
    Status().SetCostBasis(Index("radar"), CFixedPoint(100));
    Status().SetCostBasis(Index("mills"), CFixedPoint(10));
  }
  static int32_t Index(const char* key) { return Technology(key).GetIndex(); }
  static std::vector<std::pair<std::string, int32_t>> Goals()
  {
    std::vector<std::pair<std::string, int32_t>> goals;
    for (const auto& [index, priority] : Country().GetTechGoals())
      goals.emplace_back(CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(index)->GetKey().GetCharPtr(),
                         priority);
    return goals;
  }
  // The starts posted since the last call, as "key speed".
  std::vector<std::string> Posted() const
  {
    std::vector<std::string> posted;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(*m_Session))
    {
      const auto* start = dynamic_cast<const CStartResearchCommand*>(command.get());
      EXPECT_NE(start, nullptr);
      if (start != nullptr)
        posted.push_back(std::string(start->GetTechnology()->GetKey().GetCharPtr()) + " " +
                         std::to_string(start->GetStep()));
    }
    return posted;
  }

};
} // namespace

TEST_F(ResearchGoalsTest, GoalTextsGiveTheKeyAndPriorityAndAnUnknownKeyIsLoggedWhole)
{
  RecordingLog log({LOG_ERROR});
  for (const char* text : {"tower", "lamp|5", "mills|-3x", "radar|", "a|b|c", "tower|7", "nothing", "lamp|b|2"})
    Country().AddGoal(text);
  EXPECT_EQ(Goals(), (std::vector<std::pair<std::string, int32_t>>{{"tower", 7}, {"lamp", 5}, {"mills", -3}, {"radar", 0}}))
      << "in the order first added; a goal added again takes the new priority";
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"LUA tech error in country file AAA: a|b|c",
                                      "LUA tech error in country file AAA: nothing",
                                      "LUA tech error in country file AAA: lamp|b|2"}));

  // Fully researched is still added; a level beyond the top is not.
  Status().SetLevel(Index("mills"), 2);
  Country().AddGoal("mills|9");
  EXPECT_EQ(Goals()[2], (std::pair<std::string, int32_t>{"mills", -3}));
  Status().SetLevel(Index("mills"), 1);
  Country().AddGoal("mills|9");
  EXPECT_EQ(Goals()[2], (std::pair<std::string, int32_t>{"mills", 9}));
}

TEST_F(ResearchGoalsTest, AGoalWithEveryPrerequisiteInHandStartsAtSpeedTwoFreeOfCharge)
{
  Country().AddGoal("tower");
  // radar in research for the level the goal needs, mills done.
  Status().SetLevel(Index("radar"), 1);
  Country().SetResearch(Index("radar"), 3);
  Status().SetLevel(Index("mills"), 1);
  CResearchGoals goals(Country());
  EXPECT_EQ(goals.GetCost(), CFixedPoint());
  EXPECT_EQ(Posted(), std::vector<std::string>{}) << "the estimate posts nothing";
  EXPECT_EQ(Country().ResearchGoals(0.0f), 0.0f);
  EXPECT_EQ(Posted(), std::vector<std::string>{"tower 2"});
  EXPECT_EQ(goals.CountStarts(Technology("tower")), 1);

  // Two levels short, radar is missing even in research: it is started anew and paid for, a start that its own
  // test refuses (the technology is in research), here as the session sends it.
  Status().SetLevel(Index("radar"), 0);
  EXPECT_EQ(Country().ResearchGoals(500.0f), 400.0f);
  EXPECT_EQ(Posted(), std::vector<std::string>{});
  EXPECT_EQ(goals.CountStarts(Technology("tower")), 2);
  EXPECT_EQ(goals.GetCost(), CFixedPoint(100));

  // Complete: nothing more.
  Status().SetLevel(Index("tower"), 2);
  EXPECT_EQ(Country().ResearchGoals(500.0f), 500.0f);
  EXPECT_EQ(Posted(), std::vector<std::string>{});
  EXPECT_EQ(goals.GetCost(), CFixedPoint());
}

TEST_F(ResearchGoalsTest, TheBudgetChoosesEachMissingPrerequisitesSpeedAndPaysForItInTurn)
{
  Country().AddGoal("tower");
  const struct
  {
    float budget;
    std::vector<std::string> posted;
    float left;
  } cases[] = {
      {200.0f, {"radar 2", "mills 2"}, 90.0f},
      // radar at speed 1 costs half.
      {60.0f, {"radar 1", "mills 2"}, 0.0f},
      // Below half of radar's speed-2 money: speed 0, free.
      {40.0f, {"radar 0", "mills 2"}, 30.0f},
      {5.0f, {"radar 0", "mills 1"}, 0.0f},
      {0.0f, {"radar 0", "mills 0"}, 0.0f},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(Country().ResearchGoals(c.budget), c.left) << c.budget;
    EXPECT_EQ(Posted(), c.posted) << c.budget;
  }
  EXPECT_EQ(CResearchGoals(Country()).GetCost(), CFixedPoint(110)) << "speed 2 of each, the goal not counted";
  EXPECT_TRUE(Country().GetResearch().empty()) << "research changes only when the commands execute";

  // A prerequisite that may not be started now (its initial cost is short) is missing, and not posted.
  Country().GetPool().Set(GOODS_MONEY, CFixedPoint(5));
  EXPECT_EQ(Country().ResearchGoals(200.0f), 190.0f);
  EXPECT_EQ(Posted(), std::vector<std::string>{"mills 2"});
}

TEST_F(ResearchGoalsTest, GoalsAreWalkedFromTheHighestPriorityAndEqualOnesLaterAddedFirst)
{
  ScopedLogSettings debug("debug_log = yes");
  RecordingLog log({LOG_VAK_DEBUG});
  for (const char* text : {"radar|1", "mills|3", "lamp|3"})
    Country().AddGoal(text);
  EXPECT_EQ(Country().ResearchGoals(12.5f), 12.5f);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"lamp 2", "mills 2", "radar 2"}));
  EXPECT_EQ(log.TrimmedTexts(LOG_VAK_DEBUG),
            (std::vector<std::string>{"goal research AAA: 12.500", "goal item: lamp", "goal item: mills",
                                      "goal item: radar"}));
}

TEST_F(ResearchGoalsTest, FolderCountsSumTheLevelsDoneAndTheirShareOfTheTopLevels)
{
  Status().SetLevel(Index("radar"), 2);
  Status().SetLevel(Index("mills"), 1);
  Status().SetLevel(Index("tower"), 1);
  const struct
  {
    const char* folder;
    int32_t done;
    int32_t share;
  } cases[] = {
      {"f1", 3, 750},
      // All technologies: 4 of 3 + 1 + 2 + 1.
      {"", 4, 571},
      // A folder without technologies, and none at all.
      {"f2", 0, 0},
      {"nowhere", 0, 0},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(Country().GetNumOfTechnologiesDoneByFolder(c.folder), c.done) << c.folder;
    EXPECT_EQ(Country().GetPctOfTechnologiesDoneByFolder(c.folder).GetRaw(), c.share) << c.folder;
  }
}

TEST_F(ResearchGoalsTest, TheResearchAndGoalListsAreRefilledOnEachCall)
{
  EXPECT_TRUE(Country().GetCurrentResearch().empty());
  Country().SetResearch(Index("mills"), 1);
  Country().SetResearch(Index("radar"), 2);
  Country().AddGoal("lamp");
  Country().AddGoal("tower|4");
  const auto keys = [](const std::vector<CTechnology*>& technologies)
  {
    std::vector<std::string> keys;
    for (const CTechnology* technology : technologies)
      keys.push_back(technology->GetKey().GetCharPtr());
    return keys;
  };
  EXPECT_EQ(keys(Country().GetCurrentResearch()), (std::vector<std::string>{"radar", "mills"})) << "by index";
  EXPECT_EQ(keys(Country().GetCurrentGoals()), (std::vector<std::string>{"lamp", "tower"})) << "as added";
  // Both complete: nothing is kept from the call before.
  for (const char* key : {"mills", "radar"})
  {
    Country().StartResearch(Technology(key), 4);
    Status().SetProgress(Index(key), CFixedPoint(1000000));
  }
  Country().ProgressResearch();
  EXPECT_TRUE(Country().GetResearch().empty());
  EXPECT_TRUE(Country().GetCurrentResearch().empty());
}

TEST_F(ResearchGoalsTest, TheDayWalksTheGoalsOfThisMachinesCountryWithinTheAiFundShareOfTheDaysMoney)
{
  Country().AddGoal("tower");
  Country().GetPool(POOL_HOME).Set(GOODS_MONEY, CFixedPoint(200));
  CResearchAiOptions::Of(Status()).SetFundPercentage(CFixedPoint(50));
  EXPECT_EQ(CResearchGoals(Country()).GetBudget(), CFixedPoint(100));
  Country().ProgressResearch();
  EXPECT_EQ(Posted(), std::vector<std::string>{}) << "a country another machine steers";

  CCurrentGameState::GetInstance()->SetLocalCountry(Country().GetCountryTag());
  Country().ProgressResearch();
  EXPECT_EQ(Posted(), (std::vector<std::string>{"radar 2", "mills 0"})) << "radar takes the whole 100";

  // A goal ready and in research already is not started, nor noted, again each day.
  Country().AddGoal("lamp|4");
  Country().SetResearch(Index("lamp"), 2);
  const int32_t noted = CResearchGoals(Country()).CountStarts(Technology("lamp"));
  Country().ProgressResearch();
  EXPECT_EQ(Posted(), (std::vector<std::string>{"radar 2", "mills 0"}));
  EXPECT_EQ(CResearchGoals(Country()).CountStarts(Technology("lamp")), noted);

  CResearchGoals(Country()).DropGoal(Technology("tower"));
  CResearchGoals(Country()).DropGoal(Technology("lamp"));
  EXPECT_EQ(CResearchGoals(Country()).GetBudget(), CFixedPoint()) << "no goals, no budget";
  Country().ProgressResearch();
  EXPECT_EQ(Posted(), std::vector<std::string>{});
}

// The country, politics and diplomacy conditions in a started sample game: an event of the over-folder whose
// trigger holds for one country by the sample's history fires for that country alone, and a loaded copy of the
// game answers the trigger as the running one.
#include "country/country.h"
#include "events/event.h"
#include "source/state/headlessfixture.h"
#include "support/scriptio.h"
#include "trigger/grouptrigger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using ConditionsGameTest = HeadlessTest;

// Westmarch alone: ruled by an allied party, allied to Lakeland, at peace under a pact with Eastgate whom it
// guarantees and values below 0, owning a province, bordering someone, while Lakeland holds Dunmere as its vassal.
constexpr const char* EVENTS = R"(
country_event = {
	id = 9101
	trigger = {
		ideology_group = allies
		alliance_with = LKL
		non_aggression_pact = EGT
		guarantee = EGT
		war_with = REB
		NOT = { relation = { who = EGT value = 0 } war = yes }
		any_owned_province = { }
		LKL = { has_vassal = DUN }
		is_subject = no
		is_in_any_faction = no
	}
	mean_time_to_happen = { days = 1 }
	title = "EVT_9101_NAME"
	desc = "EVT_9101_DESC"
	immediate = { set_country_flag = conditions_met }
	option = { name = "EVT_9101_A" }
}
)";

std::vector<std::string> FlaggedCountries(const CCurrentGameState& state)
{
  std::vector<std::string> flagged;
  for (CCountry* country : state.GetCountries())
    if (country->GetFlags().IsFlagSet(CString("conditions_met")))
      flagged.push_back(country->GetCountryTag().GetTag());
  return flagged;
}

// Each country's answer to conditions that read the world, the continents' wars among them. The null
// country is left out: no save holds its statuses, whose last-war date a new game sets to its start.
std::vector<std::string> Answers(const CCurrentGameState& state)
{
  std::vector<std::unique_ptr<CAndTrigger>> conditions;
  for (const char* text : {"war_on_continent = yes", "war_on_continent_advanced = yes", "war_with = DUN",
                           "truce_with = WMA", "num_of_allies = 1", "is_embargoed = this", "can_create_vassals = yes"})
  {
    conditions.push_back(std::make_unique<CAndTrigger>());
    MakeReader(text)->ReadObject(*conditions.back());
  }
  std::vector<std::string> answers;
  for (CCountry* country : state.GetCountries())
  {
    CEventScope scope;
    scope.country = country->GetCountryTag();
    if (scope.country.IsNull())
      continue;
    std::string line = country->GetCountryTag().GetTag();
    for (const auto& condition : conditions)
      line += condition->IsTrue(scope) ? " 1" : " 0";
    answers.push_back(line);
  }
  return answers;
}

std::vector<std::string> Holding(const CCurrentGameState& state)
{
  std::vector<std::string> holding;
  const CEvent& event = *CEvent::Find(9101);
  for (CCountry* country : state.GetCountries())
  {
    CEventScope scope;
    scope.country = country->GetCountryTag();
    if (!scope.country.IsNull() && event.GetTrigger().IsTrue(scope))
      holding.push_back(country->GetCountryTag().GetTag());
  }
  return holding;
}
} // namespace

TEST_F(ConditionsGameTest, AnEventOfTheNewConditionsFiresForTheOneCountryTheyHoldForAndALoadedGameAgrees)
{
  std::filesystem::create_directories(m_Root / "over" / "events");
  std::ofstream(m_Root / "over" / "events" / "zz_conditions.txt", std::ios::binary) << EVENTS;
  CHeadlessGame& running = Start();
  ASSERT_NE(CEvent::Find(9101), nullptr);
  EXPECT_EQ(Holding(running.GetGameState()), (std::vector<std::string>{"WMA"}));
  EXPECT_TRUE(FlaggedCountries(running.GetGameState()).empty());
  // Candidates from the month's first day on, an even chance a day: the computer players' moves draw from the
  // game's generator too, so the days it takes depend on them.
  ASSERT_TRUE(running.AdvanceTo(CTorDate::FromText("1936.2.15.0")));
  EXPECT_EQ(FlaggedCountries(running.GetGameState()), (std::vector<std::string>{"WMA"}));

  const std::string saved = SaveBody(false);
  const std::vector<std::string> before = Holding(running.GetGameState());
  const std::vector<std::string> answers = Answers(running.GetGameState());
  CHeadlessGame& loaded = Start();
  ASSERT_TRUE(LoadBody(saved, false));
  EXPECT_EQ(Holding(loaded.GetGameState()), before);
  EXPECT_EQ(Answers(loaded.GetGameState()), answers);
  EXPECT_EQ(FlaggedCountries(loaded.GetGameState()), (std::vector<std::string>{"WMA"}));
  EXPECT_EQ(SaveBody(false), saved);
}

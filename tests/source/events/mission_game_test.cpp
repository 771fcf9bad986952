// The sample world's mission in a running game: every country with land is given "stand_firm" on the first day, it
// is done on the first daily check from 8 January 1936 and rewarded, or given up with its text once its abort holds;
// a game saved while it runs loads and saves the same bytes.
#include "events/activemission.h"

#include "country/country.h"
#include "events/mission.h"
#include "messages/messagehandler.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const CString MISSION("stand_firm");
// The country flag that the reward sets. The tests use it to tell success from an abort, since the
// last mission is recorded in both cases.
const CString REWARD("stood_firm");

using MissionGameTest = HeadlessTest;

// Collects the countries that hold land at the moment of the call, passing over index 0 and tags
// that are not real. The pointers are borrowed from the state, so the list must not be used after
// another game is started.
std::vector<CCountry*> Landed(CCurrentGameState& state)
{
  std::vector<CCountry*> landed;
  for (CCountry* country : state.GetCountries())
    if (country->GetCountryTag().IsReal() && country->GetCountryTag().GetIndex() != 0 && country->Exists())
      landed.push_back(country);
  return landed;
}

// The machine's player plays Westmarch.
void PlayWestmarch(CHeadlessGame& game)
{
  // Ties this session's machine to WMA. The tests that read messages do this before the first day
  // passes.
  game.RecordPlayers({SHeadlessPlayer{CString("Player"), game.GetSession().GetMachineId(), CString("WMA")}});
}

// The types of the messages handled for the country, with their "MISSION" text.
std::vector<std::string> MissionMessages(const CCountryTag& country)
{
  std::vector<std::string> found;
  // Messages are kept in the order they were handled, and one without a "MISSION" variable adds
  // nothing. The type is tested for null first because its name is read below.
  for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    if (message.GetFirstCountry() == country && message.GetType() != nullptr)
      for (const STextVariable& variable : message.GetTextVariables())
        if (variable.key == "MISSION")
          found.push_back(std::string(message.GetType()->GetName().GetString()) + " " + variable.value.GetString());
  return found;
}
} // namespace

TEST_F(MissionGameTest, TheSampleMissionIsDoneOnTheFirstDailyCheckItsSuccessHoldsAndGivesItsReward)
{
  CHeadlessGame& game = Start();
  PlayWestmarch(game);
  CCurrentGameState& state = game.GetGameState();
  ASSERT_NE(CMissionTable::Get().FindMission(MISSION), nullptr);
  ASSERT_TRUE(game.AdvanceDays(1));
  // Taken once, after the first day, and used again after the reward, so both checks cover the
  // same countries.
  const std::vector<CCountry*> landed = Landed(state);
  // Keeps the loops over the list from passing with nothing to check.
  ASSERT_GE(landed.size(), 3u);
  for (const CCountry* country : landed)
  {
    EXPECT_EQ(country->GetActiveMission().GetKey(), MISSION) << country->GetCountryTag().GetTag();
    EXPECT_EQ(country->GetActiveMission().GetTarget(), country->GetCountryTag());
  }
  EXPECT_EQ(MissionMessages(CCountryTag::Find("WMA")), std::vector<std::string>{"NEWMISSIONUS Stand Firm"});

  const CTorDate due = CTorDate::FromText("1936.1.8.0");
  CCountry& player = *CCountryTag::Find("WMA").GetCountry();
  // Advances by the hour so the loop ends as soon as the reward's flag appears. The date assertion
  // inside also bounds it: if no reward comes, the test fails on reaching the 8th instead of
  // running on.
  while (!player.GetFlags().IsFlagSet(REWARD))
  {
    ASSERT_LT(state.GetCurrentDate(), due) << "done by the day's check on the 8th";
    EXPECT_TRUE(player.GetActiveMission().IsActive()) << state.GetCurrentDate().ToText().GetString();
    ASSERT_TRUE(game.AdvanceHours(1));
  }
  EXPECT_LT(state.GetCurrentDate() - due, 24) << "the first check from the 8th";
  for (CCountry* country : landed)
  {
    EXPECT_TRUE(country->GetFlags().IsFlagSet(REWARD)) << country->GetCountryTag().GetTag();
    EXPECT_EQ(country->GetLastMission(), MISSION);
    EXPECT_FALSE(country->GetActiveMission().IsActive()) << "its flag keeps it from being given again";
  }
  EXPECT_EQ(MissionMessages(player.GetCountryTag()),
            (std::vector<std::string>{"NEWMISSIONUS Stand Firm", "MISSIONDONEUS Stand Firm"}));
}

TEST_F(MissionGameTest, AMissionWhoseAbortHoldsIsGivenUpWithItsText)
{
  CHeadlessGame& game = Start();
  PlayWestmarch(game);
  CCurrentGameState& state = game.GetGameState();
  ASSERT_TRUE(game.AdvanceDays(1));
  CCountry& player = *CCountryTag::Find("WMA").GetCountry();
  ASSERT_TRUE(player.GetActiveMission().IsActive());
  // Set by hand between two days, so that the next daily check finds the abort condition true.
  state.GetGlobalFlags().SetFlag(CString("stand_down"));
  ASSERT_TRUE(game.AdvanceDays(1));
  EXPECT_EQ(player.GetLastMission(), MISSION);
  EXPECT_FALSE(player.GetFlags().IsFlagSet(REWARD)) << "no reward";
  // All three messages stem from two days: given on the first, then failed and given again on the
  // second. The country lacks the reward's flag, so nothing stops the mission from returning.
  EXPECT_EQ(MissionMessages(player.GetCountryTag()),
            (std::vector<std::string>{"NEWMISSIONUS Stand Firm", "MISSIONFAILEDUS Stand Firm", "NEWMISSIONUS Stand Firm"}))
      << "given again at once: nobody cancelled it";
}

TEST_F(MissionGameTest, AGameSavedWithMissionsRunningLoadsAndSavesTheSameBytes)
{
  Start();
  // The missions are given on the first day; the second lets them run before the save.
  ASSERT_TRUE(m_Game->AdvanceDays(2));
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  // Without a mission in the save, the comparisons below would pass and prove nothing about
  // missions.
  ASSERT_NE(text.find("active_mission"), std::string::npos);
  // Each format is loaded into a newly started game and then saved in both, so a value lost by
  // either reader or either writer shows up.
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    Start();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    // Compared as a bool so that a failure does not print the binary bytes.
    EXPECT_TRUE(SaveBody(true) == binary);
    for (CCountry* country : Landed(*CCurrentGameState::GetInstance()))
    {
      const CActiveMission& mission = country->GetActiveMission();
      EXPECT_EQ(mission.GetKey(), MISSION) << country->GetCountryTag().GetTag();
      // Compares addresses, not contents: after loading, the root of the target scope must be this
      // mission's own holder scope, not an equal copy.
      EXPECT_EQ(&mission.GetTargetScope().GetRoot(), &mission.GetHolderScope());
      EXPECT_EQ(mission.GetHolderScope().country, country->GetCountryTag());
    }
  }
}

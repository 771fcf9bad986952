// Spy missions between the two machines of a network game, each in a process of its own.
#include "commands/espionagecommands.h"
#include "country/country.h"
#include "espionage/spycard.h"
#include "espionage/spypresence.h"
#include "map/region.h"
#include "messages/messagehandler.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
CSpyPresence& Presence(const char* owner, const char* target) { return *Country(owner).GetSpyPresence(Tag(target)); }

int32_t FirstProvinceOf(const char* letters)
{
  for (const int32_t id : Country(letters).GetOwnedProvinces())
    return id;
  return 0;
}

// The country whose research WMA's spies disrupt: one that does not count WMA a friend, so that its search at home
// (level 0) can never find them; chosen alike on both machines on day 1.
std::string& Disrupted()
{
  static std::string letters;
  return letters;
}

// What both machines set up at the start of day 1: LKL holds card 1, WMA card 2; WMA's network in the disrupted
// country stands at 2.500; WMA hunts at home with level 10, where EGT and DUN spy with level 10 on a hostile
// mission.
void SetUpSpies()
{
  for (const char* letters : {"DUN", "EGT", "LKL"})
    if (Disrupted().empty() && !Country(letters).IsFriend(Tag("WMA"), true))
      Disrupted() = letters;
  for (const auto& [owner, id] : {std::pair{"LKL", 1}, std::pair{"WMA", 2}})
  {
    auto card = std::make_unique<CSpyCard>(id);
    card->SetSkill(3);
    Country(owner).AddSpyCard(std::move(card));
  }
  if (!Disrupted().empty())
    Presence("WMA", Disrupted().c_str()).SetLevel(CFixedPoint::FromRaw(2500));
  Presence("WMA", "WMA").SetLevel(CFixedPoint(10));
  for (const char* spy : {"EGT", "DUN"})
  {
    Presence(spy, "WMA").SetLevel(CFixedPoint(10));
    Presence(spy, "WMA").SetMission(SPYMISSION_MILITARY);
  }
}

// The part of the disrupted research in the disrupted country's modifiers, in thousandths; "none" without it.
std::string Disruption()
{
  if (Disrupted().empty())
    return "no country to disrupt";
  for (const CModifier* contributor : Country(Disrupted().c_str()).GetGlobalModifier().GetContributors())
    if (const auto* named = dynamic_cast<const CStaticModifier*>(contributor);
        named != nullptr && named->GetKey() == "disrupt_research")
      return std::to_string(named->GetValueFlexible(MODIFIER_RESEARCH_EFFICIENCY).GetRaw());
  return "none";
}

std::string StateOf()
{
  const CSpyPresence& ours = Presence("LKL", "WMA");
  const CSpyPresence& theirs = Presence("WMA", Disrupted().empty() ? "LKL" : Disrupted().c_str());
  int64_t lost = 0;
  for (const char* spy : {"EGT", "DUN"})
    lost += CFixedPoint(10).GetRaw() - Presence(spy, "WMA").GetLevel().GetRaw();
  return "LKL in WMA: mission " + std::to_string(ours.GetMission()) + ", entries " +
         std::to_string(ours.GetCardCount()) + (Country("LKL").FindSpyCard(1)->IsOnMission() ? ", card out" : "") +
         "; WMA in " + Disrupted() + ": priority " + std::to_string(theirs.GetPriority()) + ", mission " +
         std::to_string(theirs.GetMission()) + ", level " + std::to_string(theirs.GetLevel().GetRaw()) +
         "; disruption " + Disruption() + "; surveyed " +
         (Country("LKL").GetFlags().IsFlagSet(CString("surveyed_from_orbit")) ? "yes" : "no") + "; caught " +
         std::to_string(Country("WMA").GetSpiesCaught()) + ", levels lost " + std::to_string(lost);
}

std::string MessagesOf(const char* type)
{
  int32_t count = 0;
  for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    if (message.GetType()->GetName() == type)
      ++count;
  return std::to_string(count);
}
} // namespace

// The host plays WMA, the client LKL. On day 1 the client sends card 1 on "sabotage_industry" (3 days) and tries a
// home-only mission against WMA; the host raises its priority in the disrupted country, gives its network there the
// mission "disrupt research", surveys LKL from orbit and tries a mission for LKL.
TEST_F(TwoMachineTest, SpyMissionsRunAlikeOnBothMachinesAndMissionsOutOfRightNowhere)
{
  constexpr int32_t DAYS = 6;
  const auto record = [](SMachineReport& report, int32_t day)
  {
    if (day == 1)
      SetUpSpies();
    report.notes["day " + std::to_string(day)] = StateOf();
    report.notes["WEDOSPYACTION"] = MessagesOf("WEDOSPYACTION");
    report.notes["THEYDOSPYACTION"] = MessagesOf("THEYDOSPYACTION");
    report.notes["SPIESFOUNDUS"] = MessagesOf("SPIESFOUNDUS");
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(report, day);
      if (day != 1)
        return;
      auto& session = game.GetSession();
      const CCountryTag disrupted = Tag(Disrupted().c_str());
      session.PostCommand(std::make_unique<CChangeSpyPriority>(Tag("WMA"), disrupted, 3));
      session.PostCommand(std::make_unique<CChangeSpyMission>(Tag("WMA"), disrupted, SPYMISSION_DISRUPT_RESEARCH));
      const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(FirstProvinceOf("LKL"));
      const CString region = province != nullptr && province->GetRegion() != nullptr ? province->GetRegion()->GetKey()
                                                                                       : CString();
      session.PostCommand(
          std::make_unique<CChangeSatelliteMission>(Tag("WMA"), Tag("LKL"), CString("satellite_survey"), region));
      session.PostCommand(std::make_unique<CChangeSpyMission>(Tag("LKL"), Tag("WMA"), SPYMISSION_MILITARY));
    });
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(report, day);
      if (day != 1)
        return;
      game.GetSession().PostCommand(std::make_unique<CChangeSpyMission>(
          Tag("LKL"), Tag("WMA"), SPYMISSION_SPY_ACTION, 1, 3, CString("sabotage_industry"), FirstProvinceOf("WMA")));
      game.GetSession().PostCommand(
          std::make_unique<CChangeSpyMission>(Tag("LKL"), Tag("WMA"), SPYMISSION_LOWER_NEUTRALITY));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
    for (int32_t day = 2; day <= DAYS; ++day)
      EXPECT_EQ(Note(*report, "day " + std::to_string(day)), Note(run.host, "day " + std::to_string(day))) << day;
  const std::string day2 = Note(run.host, "day 2");
  EXPECT_NE(day2.find("LKL in WMA: mission 14, entries 1, card out;"), std::string::npos)
      << day2 << ": neither the home-only mission nor the host's for LKL";
  const std::string last = Note(run.host, "day " + std::to_string(DAYS));
  EXPECT_NE(last.find("LKL in WMA: mission 0, entries 0;"), std::string::npos) << last << ": the action resolved";
  for (const std::string* note : {&day2, &last})
    EXPECT_NE(note->find(": priority 3, mission 9, level 2500; disruption -125; surveyed yes"), std::string::npos)
        << *note;
  // Each find costs a network one level and counts once.
  const size_t caught = last.find("; caught ");
  ASSERT_NE(caught, std::string::npos);
  const std::string counts = last.substr(caught + 9);
  EXPECT_EQ(std::stoi(counts) * 1000, std::stoi(counts.substr(counts.find("lost ") + 5))) << last;

  // Only the messages differ: the owner hears of its action, the played target of the other's, the hunter of
  // its finds.
  EXPECT_EQ(Note(run.client, "WEDOSPYACTION"), "1");
  EXPECT_EQ(Note(run.host, "WEDOSPYACTION"), "0");
  EXPECT_EQ(Note(run.host, "THEYDOSPYACTION"), "1");
  EXPECT_EQ(Note(run.client, "THEYDOSPYACTION"), "0");
  EXPECT_EQ(Note(run.host, "SPIESFOUNDUS"), std::to_string(std::stoi(counts)));
  EXPECT_EQ(Note(run.client, "SPIESFOUNDUS"), "0");
}

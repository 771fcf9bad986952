// The party and vassal commands between the two machines of a network game, each in a process of its own.
#include "commands/politicscommands.h"
#include "commands/vassalcommands.h"
#include "country/country.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
const CIdeology* Democrats() { return CIdeologyDataBase::GetInstance()->GetIdeology("social_democrat"); }
const CIdeology* Fascists() { return CIdeologyDataBase::GetInstance()->GetIdeology("fascistic"); }

std::string StateOf(const char* letters)
{
  const CCountry& country = *CCountryTag::Find(letters).GetCountry();
  std::string text = "owns";
  for (const int32_t id : country.GetOwnedProvinces())
    text += " " + std::to_string(id);
  text += std::string("; overlord ") + country.GetOverlord().GetTag();
  text += country.GetPopularity().IsOutlawed(Democrats()->GetIndex()) ? "; outlawed" : "";
  text += std::string("; leads ") + country.GetPopularity().GetLeadingIdeology().GetKey().GetCharPtr();
  return text;
}
} // namespace

// The host plays WMA, the client LKL. On day 1 both machines hand LKL's provinces to WMA alike; the host releases
// LKL as its puppet; the client outlaws a party of its own country and tries to outlaw one of the host's. The
// client also outlaws its leading party on day 2 and recalls it on day 3: while outlawed it leads no more.
TEST_F(TwoMachineTest, APuppetCreationAndAnOutlawingRunAlikeOnBothMachinesAndAClientsOutlawingForTheHostNowhere)
{
  constexpr int32_t DAYS = 4;
  const auto record = [](CHeadlessGame& game, SMachineReport& report, int32_t day)
  {
    report.notes["LKL on day " + std::to_string(day)] = StateOf("LKL");
    report.notes["WMA on day " + std::to_string(day)] = StateOf("WMA");
    if (day != 1)
      return;
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    for (const int32_t id : {3, 4, 5})
      state.GetProvince(id)->Conquer(CCountryTag::Find("WMA"), state.GetCurrentDate(), false, true, false);
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(game, report, day);
      if (day == 1)
        game.GetSession().PostCommand(
            std::make_unique<CCreateVassalCommand>(CCountryTag::Find("LKL"), CCountryTag::Find("WMA")));
    });
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(game, report, day);
      if (day == 2)
      {
        game.GetSession().PostCommand(std::make_unique<COutlawPartyCommand>(CCountryTag::Find("LKL"), Democrats()));
        game.GetSession().PostCommand(std::make_unique<COutlawPartyCommand>(CCountryTag::Find("WMA"), Democrats()));
        game.GetSession().PostCommand(std::make_unique<COutlawPartyCommand>(CCountryTag::Find("LKL"), Fascists()));
      }
      if (day == 3)
        game.GetSession().PostCommand(std::make_unique<CRecallPartyCommand>(CCountryTag::Find("LKL"), Fascists()));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "LKL on day 1"), "owns 3 4 5; overlord ---; leads fascistic");
    EXPECT_EQ(Note(*report, "LKL on day 2"), "owns 3 4 5 2; overlord WMA; leads fascistic")
        << "its cores WMA held but the capital";
    EXPECT_EQ(Note(*report, "LKL on day 3"), "owns 3 4 5 2; overlord WMA; outlawed; leads neutral");
    EXPECT_EQ(Note(*report, "LKL on day 4"), "owns 3 4 5 2; overlord WMA; outlawed; leads fascistic") << "recalled";
    EXPECT_EQ(Note(*report, "WMA on day 3"), "owns 1; overlord ---; leads social_democrat")
        << "the client's command for the host";
  }
}

// The client (LKL) supports a party of its own on day 1 and tries one for the host's country (WMA): both machines
// raise LKL's party and dissent alike, and WMA's nowhere.
TEST_F(TwoMachineTest, APartySupportedOnTheClientRisesAlikeOnBothMachinesAndOneForTheHostNowhere)
{
  constexpr int32_t DAYS = 3;
  const auto record = [](SMachineReport& report, int32_t day)
  {
    for (const char* letters : {"LKL", "WMA"})
    {
      const CCountry& country = *CCountryTag::Find(letters).GetCountry();
      report.notes[std::string(letters) + " on day " + std::to_string(day)] =
          std::to_string(country.GetPopularity().GetValue(Democrats()->GetIndex()).GetRaw()) + " dissent " +
          std::to_string(country.GetDissent().GetRaw());
    }
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  { PlayRecordedDays(game, report, DAYS, [&](int32_t day) { record(report, day); }); };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(report, day);
      if (day == 1)
      {
        game.GetSession().PostCommand(std::make_unique<CSupportPartyCommand>(CCountryTag::Find("LKL"), Democrats()));
        game.GetSession().PostCommand(std::make_unique<CSupportPartyCommand>(CCountryTag::Find("WMA"), Democrats()));
      }
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const char* letters : {"LKL", "WMA"})
    for (int32_t day = 1; day <= DAYS; ++day)
    {
      const std::string key = std::string(letters) + " on day " + std::to_string(day);
      EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
    }
  EXPECT_NE(Note(run.host, "LKL on day 1"), Note(run.host, "LKL on day 3")) << "supported";
  EXPECT_EQ(Note(run.host, "WMA on day 1"), Note(run.host, "WMA on day 3")) << "the client's support for the host";
}

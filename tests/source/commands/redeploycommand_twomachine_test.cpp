// The building redeployment between the two machines of a network game, each in a process of its own.
#include "commands/redeploycommand.h"
#include "country/country.h"
#include "economy/building.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "unit/deployment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
// The province is looked up anew at every use. This names the same province throughout only while
// the head of the controlled list stays the same, on both machines and on all days.
int32_t FirstControlled(const char* letters)
{
  return CCountryTag::Find(letters).GetCountry()->GetControlledProvinces().GetHeadData();
}

// The callers use the result at once, so the province needs a record for this building.
CProvinceBuilding* AntiAir(int32_t province)
{
  return CCurrentGameState::GetInstance()->GetProvince(province)->GetBuilding(
      CBuildingDataBase::GetInstance()->GetBuilding("anti_air"));
}

// The pooled anti-aircraft deployments with their ids and dates, as "id@date,...".
std::string Pool(const char* letters)
{
  std::string text;
  // The list mixes kinds of deployment, so the cast picks out those of buildings. A missing
  // building is ruled out before its key is read. Each entry ends in a comma, the last one too, so
  // the number of commas is the number of deployments.
  for (const auto& deployment : CCountryTag::Find(letters).GetCountry()->GetDeployments())
    if (const auto* building = dynamic_cast<const CBuildingDeployment*>(deployment.get());
        building != nullptr && building->IsInPool() && building->GetBuilding() != nullptr &&
        building->GetBuilding()->GetKey() == "anti_air")
      text += std::to_string(building->GetId().GetNumber()) + "@" + building->GetDate().ToText().GetCharPtr() + ",";
  return text;
}
} // namespace

// The host plays WMA, the client LKL; each province starts with 2.5 anti-aircraft sites. The client takes two of
// its own into the pool, then asks for two more than are left and for one of the host's; the host takes one of
// its own.
TEST_F(TwoMachineTest, ARedeploymentRunsOnBothMachinesAndOnlyForTheSendersOwnWholeSites)
{
  constexpr int32_t DAYS = 3;
  // Sets the levels directly, not by a command. Each machine runs it for both provinces before the
  // first day, so that the two games start out equal.
  const auto setUp = []
  {
    for (const char* letters : {"LKL", "WMA"})
    {
      CProvinceBuilding* record = AntiAir(FirstControlled(letters));
      // 2500 thousandths are 2.5 sites, for the maximum and the current level alike. The odd half
      // shows what happens to a part of a site: after two are taken, 0.5 stays in the province.
      record->SetLevels(CFixedPoint::FromRaw(2500), CFixedPoint::FromRaw(2500));
    }
  };
  const auto record = [](SMachineReport& report, int32_t day)
  {
    for (const char* letters : {"LKL", "WMA"})
    {
      const CProvinceBuilding* site = AntiAir(FirstControlled(letters));
      report.notes[std::string(letters) + " level on day " + std::to_string(day)] =
          std::to_string(site->GetMax().GetRaw()) + "/" + std::to_string(site->GetCurrent().GetRaw());
      report.notes[std::string(letters) + " pool on day " + std::to_string(day)] = Pool(letters);
    }
  };
  const MachineScript host = [&](CHeadlessGame& game, SMachineReport& report)
  {
    setUp();
    const CCountryTag wma = CCountryTag::Find("WMA");
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      // The state is noted before the day's command is posted, so a command shows in the notes of
      // the following day at the earliest.
      record(report, day);
      if (day == 2)
        game.GetSession().PostCommand(
            std::make_unique<CRedeployBuildingCommand>(wma, FirstControlled("WMA"), "anti_air", 1));
    });
  };
  const MachineScript client = [&](CHeadlessGame& game, SMachineReport& report)
  {
    setUp();
    const CCountryTag lkl = CCountryTag::Find("LKL");
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(report, day);
      CSession& session = game.GetSession();
      if (day == 1)
      {
        session.PostCommand(std::make_unique<CRedeployBuildingCommand>(lkl, FirstControlled("LKL"), "anti_air", 2));
        // The sender's country is LKL but the province is the host's. The command must change
        // nothing, which is why WMA still has 2500/2500 and an empty pool on day 2.
        session.PostCommand(std::make_unique<CRedeployBuildingCommand>(lkl, FirstControlled("WMA"), "anti_air", 1));
      }
      // Only 0.5 of a site is left by now and two are asked for. The whole request fails: on day 3
      // the level is still 500/500 and the pool still holds two.
      if (day == 2)
        session.PostCommand(std::make_unique<CRedeployBuildingCommand>(lkl, FirstControlled("LKL"), "anti_air", 2));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  // The texts hold ids and dates, so this is stricter than the table below, which only counts the
  // entries. Both machines must have given the new deployments the same ids.
  for (const std::string day : {"1", "2", "3"})
    EXPECT_EQ(Note(run.host, "LKL pool on day " + day), Note(run.client, "LKL pool on day " + day)) << day;
  // The client's two sites go from 2500 to 500 and give two pool entries by day 2, one for each
  // site. The host's single site goes from 2500 to 1500 and gives one entry by day 3.
  const struct
  {
    const char* day;
    const char* lklLevel;
    int32_t lklPooled;
    const char* wmaLevel;
    int32_t wmaPooled;
  } expected[] = {{"1", "2500/2500", 0, "2500/2500", 0},
                  {"2", "500/500", 2, "2500/2500", 0},
                  {"3", "500/500", 2, "1500/1500", 1}};
  for (const auto& e : expected)
    for (const SMachineReport* report : {&run.host, &run.client})
    {
      // The same checks run for six pairs of day and machine, and the trace tells which pair a
      // failure belongs to.
      SCOPED_TRACE(std::string("day ") + e.day + (report == &run.host ? " on the host" : " on the client"));
      const std::string day = std::string(" on day ") + e.day;
      EXPECT_EQ(Note(*report, "LKL level" + day), e.lklLevel);
      EXPECT_EQ(Note(*report, "WMA level" + day), e.wmaLevel);
      const std::string lkl = Note(*report, "LKL pool" + day);
      const std::string wma = Note(*report, "WMA pool" + day);
      EXPECT_EQ(std::count(lkl.begin(), lkl.end(), ','), e.lklPooled) << lkl;
      EXPECT_EQ(std::count(wma.begin(), wma.end(), ','), e.wmaPooled) << wma;
    }
}

// Production queues paid and completed on the two machines of a network game, each in a process of its own.
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// An item of the building type for the country, under the game's own unit counter (the same on both machines),
// costing nothing and taking the days per unit; in the country's first province unless placed is false.
void QueueBuilding(const char* letters, const char* type, int32_t size, int32_t days, bool placed)
{
  CCountry& country = *CCountryTag::Find(letters).GetCountry();
  auto* item = new CBuildingConstruction();
  item->RegisterId(NewUnitId());
  item->SetBuilding(CBuildingDataBase::GetInstance()->GetBuilding(CString(type)));
  item->SetSize(size);
  country.AddConstruction(item);
  item->SetDuration(CFixedPoint(days));
  if (placed)
    item->SetProvince(CCurrentGameState::GetInstance()->GetProvince(country.GetOwnedProvinces().GetHeadData()));
}

int32_t CountDone()
{
  const CMessageType* done = CMessageHandler::Get().FindMessageType(CString("BUILDING_DONE"));
  int32_t count = 0;
  for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    count += message.GetType() == done ? 1 : 0;
  return count;
}
} // namespace

// The host plays WMA, the client LKL; EGT is a computer country. Each queues a level of infrastructure in its
// first province, WMA also a capital type without a place (a deployment) and EGT a convoy, all done on one day
// (a completion gives the items still queued their real costs).
TEST_F(TwoMachineTest, QueuedItemsCompleteAlikeOnBothMachinesAndOnlyTheOwnersPlayerHearsOfThem)
{
  constexpr int32_t DAYS = 6;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      if (day == 1)
      {
        for (const char* letters : {"WMA", "LKL", "EGT"})
          QueueBuilding(letters, "infra", 1, 2, true);
        QueueBuilding("WMA", "industry", 1, 2, false);
        CCountry& egt = *CCountryTag::Find("EGT").GetCountry();
        auto* convoy = new CConvoyConstruction();
        convoy->RegisterId(NewUnitId());
        egt.AddConstruction(convoy);
        convoy->SetDuration(CFixedPoint(2));
      }
      const std::string suffix = " on day " + std::to_string(day);
      report.notes["done" + suffix] = std::to_string(CountDone());
      // The test's own items: EGT's computer orders units of its own.
      for (const char* letters : {"WMA", "LKL", "EGT"})
      {
        int32_t queued = 0;
        for (const CConstruction* item : CCountryTag::Find(letters).GetCountry()->GetConstructions())
          queued += item->IsMilitary() ? 0 : 1;
        report.notes[std::string(letters) + " queue" + suffix] = std::to_string(queued);
      }
      report.notes["deployments" + suffix] =
          std::to_string(CCountryTag::Find("WMA").GetCountry()->GetDeployments().size());
    });
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string last = " on day " + std::to_string(DAYS);
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "WMA queue on day 1"), "2");
    EXPECT_EQ(Note(*report, "EGT queue on day 1"), "2");
    for (const char* letters : {"WMA", "LKL", "EGT"})
      EXPECT_EQ(Note(*report, std::string(letters) + " queue" + last), "0") << letters;
    EXPECT_EQ(Note(*report, "deployments" + last), "1");
  }
  EXPECT_EQ(Note(run.host, "done" + last), "1") << "WMA's level";
  EXPECT_EQ(Note(run.client, "done" + last), "1") << "LKL's level";
}

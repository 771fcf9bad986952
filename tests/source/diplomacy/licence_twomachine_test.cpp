// A production licence bought between the players of a network game, each in a process of its own: the
// construction orders of an accepted licence reach both machines once.
#include "country/country.h"
#include "diplomacy/licenceaction.h"
#include "diplomacy/relation.h"
#include "economy/goodspool.h"
#include "net/session.h"
#include "source/state/headlessfixture.h"
#include "support/recordinglog.h"
#include "support/wars.h"
#include "unit/subunitdatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

// LKL's licence of WMA's infantry: two runs in parallel of one unit each, for 1.000 a unit.
std::unique_ptr<CLicenceTechnologyAction> Licence(CDiplomaticAction::EType type)
{
  // LKL comes first as the actor, the country that asks and pays; WMA is the recipient that grants
  // the licence.
  auto licence = std::make_unique<CLicenceTechnologyAction>(Find("LKL"), Find("WMA"));
  licence->SetSubunit(GetSubUnitDataBase()->GetSubUnit(CString("infantry_brigade")));
  licence->SetSerial(1);
  licence->SetParallel(2);
  licence->SetMoney(CFixedPoint(1));
  licence->SetType(type);
  return licence;
}
} // namespace

// The client's player asks on the first day, the host's player accepts on the second.
TEST_F(TwoMachineTest, AnAcceptedLicencesConstructionOrdersArePostedOnceAndRunOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto script = [](bool host) -> MachineScript
  {
    // The flag is captured by value because the returned script runs after the outer lambda has
    // ended.
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      // Stands before the days are played so that it hears every error line they log; the refused
      // commands are counted from it at the end.
      RecordingLog log({LOG_KESTREL_ERROR});
      // Lives outside the day callback, which sets it on day 1 and subtracts it on every day
      // after.
      size_t before = 0;
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        CCountry& buyer = *Find("LKL").GetCountry();
        if (day == 1)
        {
          // Both machines make these changes to their own game, outside any command. Made on one
          // side only, they would set the two worlds apart.
          game.GetGameState().SetAIStopped(true);
          EndEveryWar();
          for (const char* letters : {"LKL", "WMA"})
          {
            Find(letters).GetCountry()->SetDiploInfluence(CFixedPoint(20));
            Find(letters).GetCountry()->GetPool().Set(GOODS_MONEY, CFixedPoint(50));
          }
          before = buyer.GetConstructions().GetSize();
          // Only the client posts the request; a command travels to both machines, so a second
          // post would be a second request.
          if (!host)
          {
            const std::unique_ptr<CLicenceTechnologyAction> ask = Licence(CDiplomaticAction::PROPOSE);
            CString reason;
            // Level 3 is the one that lets the request be sent; at a lower one the reason goes
            // into the report.
            if (ask->IsAllowed(&reason) != 3)
              report.Fail(std::string("the licence is not allowed: ") + reason.GetCharPtr());
            game.GetSession().PostCommand(ask->CreateCommand());
          }
        }
        // The host builds its acceptance afresh from the same figures, with only the type changed,
        // and does not wait for the proposal to be handed to it.
        if (day == 2 && host)
          game.GetSession().PostCommand(Licence(CDiplomaticAction::ACCEPT)->CreateCommand());
        const std::string suffix = " on day " + std::to_string(day);
        // Orders LKL already had at the start are taken off, so day 1 gives 0 and the licence's
        // two parallel runs give 2.
        report.notes["orders" + suffix] = std::to_string(buyer.GetConstructions().GetSize() - before);
        report.notes["money LKL" + suffix] = CString(buyer.GetPool().Get(GOODS_MONEY), 3).GetCharPtr();
        report.notes["money WMA" + suffix] =
            CString(Find("WMA").GetCountry()->GetPool().Get(GOODS_MONEY), 3).GetCharPtr();
      });
      report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! ") +
                                               CountLines(log, "Atempted to execute invalid order"));
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string last = " on day " + std::to_string(DAYS);
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    EXPECT_EQ(Note(*report, "orders on day 1"), "0") << machine;
    // Two parallel runs make two orders. Had each machine posted its own, the count would come to
    // more than 2.
    EXPECT_EQ(Note(*report, "orders" + last), "2") << machine << ": one order a parallel run, from the host alone";
    EXPECT_EQ(Note(*report, "refused"), "0") << machine;
  }
  // Goes through the notes day by day, so that a failure names the figure and the day on which the
  // machines part.
  for (int32_t day = 1; day <= DAYS; ++day)
    for (const char* note : {"orders", "money LKL", "money WMA"})
    {
      const std::string key = std::string(note) + " on day " + std::to_string(day);
      EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
    }
}

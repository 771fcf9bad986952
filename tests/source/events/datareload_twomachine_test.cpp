// The console's reloads in a network game: each machine's line for its own player's country is refused on both
// machines (a game of several machines takes no cheats), so neither reads the changed files and the days stay
// equal.
#include "commands/consolecommand.h"
#include "events/event.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// The host plays WMA, the client LKL. On day 1 the host lays a changed harvest over the sample's events; on day 3
// each machine posts both reloads for its player's country.
TEST_F(TwoMachineTest, ReloadsPostedInANetworkGameAreRefusedOnBothMachinesAndTheDaysStayEqual)
{
  constexpr int32_t DAYS = 6;
  std::ifstream in(std::string(KESTREL_DATA_DIR) + "/events/sample.txt", std::ios::binary);
  std::string events((std::istreambuf_iterator<char>(in)), {});
  events.replace(events.find("EVT_1001_NAME"), 13, "EVT_1001_READ_AGAIN");
  const MachineScript play = [this, &events](CHeadlessGame& game, SMachineReport& report)
  {
    const bool host = game.GetSession().IsServer();
    const CCountryTag country = CCountryTag::Find(host ? "WMA" : "LKL");
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      if (host && day == 1)
        Put("events/sample.txt", events);
      if (day == 3)
        for (const char* word : {"reloadevents", "reloaddecisions"})
          game.GetSession().PostCommand(std::make_unique<CConsoleCommand>(country, CString(word)));
      if (day == 5)
        report.notes["harvest title"] = CEvent::Find(1001)->GetTitle().GetStdString();
    });
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.host, "harvest title"), "EVT_1001_NAME");
  EXPECT_EQ(Note(run.client, "harvest title"), "EVT_1001_NAME");
}

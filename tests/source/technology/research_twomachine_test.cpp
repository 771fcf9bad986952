// Research completing on the two machines of a network game, each in a process of its own.
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "ingame/tordialog.h"
#include "messages/messagehandler.h"
#include "source/state/headlessfixture.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
int32_t CountDialogs(const CHeadlessGame& game)
{
  int32_t dialogs = 0;
  // Not the message popups, such as those of the computer countries' event picks.
  for (const std::unique_ptr<CUpdateable>& updateable : game.GetIdler().GetUpdateables())
    dialogs += dynamic_cast<const CTorDialog*>(updateable.get()) != nullptr &&
                       dynamic_cast<const CMessageDialog<CMessageHandler>*>(updateable.get()) == nullptr
                   ? 1
                   : 0;
  return dialogs;
}

// Starts the technology for the country at the fastest speed with the progress that completes it on the given
// day after this one.
void StartCompletingAfter(const char* letters, const CTechnology& technology, int32_t days)
{
  CCountry& country = *CCountryTag::Find(letters).GetCountry();
  country.StartResearch(technology, 4);
  CTechnologyStatus& status = country.GetTechnologyStatus();
  const int32_t index = technology.GetIndex();
  const CFixedPoint step = CTechnologyStatus::GetResearchStep(4, status.GetCostBasis(index));
  status.SetProgress(index, status.GetCostBasis(index) * status.GetTimeFactor(index) - step * CFixedPoint(days) +
                                CFixedPoint::FromRaw(1));
}
} // namespace

// The host plays WMA, the client LKL; EGT is a computer country. EGT completes its level first, WMA later.
TEST_F(TwoMachineTest, ACompletedLevelChangesBothMachinesAlikeAndTellsOnlyThePlayerWhoseCountryItIs)
{
  constexpr int32_t DAYS = 7;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      const CTechnology& technology = *CTechnologyDataBase::GetInstance()->GetTechnology("basic_industry");
      if (day == 1)
      {
        StartCompletingAfter("EGT", technology, 2);
        StartCompletingAfter("WMA", technology, 4);
      }
      const std::string suffix = " on day " + std::to_string(day);
      for (const char* letters : {"EGT", "WMA"})
        report.notes[std::string(letters) + " level" + suffix] = std::to_string(
            CCountryTag::Find(letters).GetCountry()->GetTechnologyStatus().GetLevel(technology.GetIndex()));
      report.notes["dialogs" + suffix] = std::to_string(CountDialogs(game));
    });
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    // From the level 1 their histories give.
    EXPECT_EQ(Note(*report, "EGT level on day 2"), "1");
    EXPECT_EQ(Note(*report, "EGT level on day 4"), "2");
    EXPECT_EQ(Note(*report, "WMA level on day 4"), "1");
    EXPECT_EQ(Note(*report, "WMA level on day 6"), "2");
  }
  EXPECT_EQ(Note(run.host, "dialogs on day 4"), "0") << "a computer country's level tells no one";
  EXPECT_EQ(Note(run.host, "dialogs on day 6"), "1");
  EXPECT_EQ(Note(run.client, "dialogs on day 6"), "0");
}

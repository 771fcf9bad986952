// The computer ministers of the sample game on the two machines of a network game, the host running the AI: the
// politics minister fills EGT's empty posts and puts its press under the state at war, the nuclear minister of
// DUN answers EGT's strike, weighing the estimates of both forces. What they do reaches the game by commands
// only, and the machines stay alike.
#include "country/country.h"
#include "nuclear/nuclearforces.h"
#include "politics/governmentposition.h"
#include "politics/law.h"
#include "politics/minister.h"
#include "source/state/headlessfixture.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t DAYS = 10;

CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }

void AtWar(const char* letters, const char* enemy)
{
  Country(letters).GetCurrentAtWarWith().Append(CCountryTag::Find(enemy));
  Country(letters).SetAtWar(true);
}

// Westmarch's two ministers may serve EGT as well; EGT and DUN are at war, and EGT struck DUN, which has a silo
// and two missiles.
void Prepare()
{
  for (const uint32_t id : {102u, 103u})
    if (CMinister* minister = CMinister::Find(id))
      Country("EGT").AddPossibleMinister(minister);
  AtWar("EGT", "DUN");
  AtWar("DUN", "EGT");
  CNuclearForces& forces = Country("DUN").GetNuclearForces();
  forces.AddSilos(1);
  forces.AddICBMs(2);
  forces.SetLastNuclearAttacker(CCountryTag::Find("EGT"));
}

std::string HeadOfGovernment(const char* letters)
{
  const CGovernmentPosition* head =
      CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString("head_of_government"));
  const CMinister& minister = Country(letters).GetMinister(head->GetIndex());
  return minister.IsReal() ? std::to_string(minister.GetId().GetNumber()) : "none";
}

std::string Press(const char* letters)
{
  for (const CLawGroup* group : CLawDataBase::GetInstance()->GetGroups())
    if (group->GetKey() == CString("press_law"))
      return Country(letters).GetLaw(*group).GetKey().GetCharPtr();
  return "(no group)";
}
} // namespace

TEST_F(TwoMachineTest, TheComputerMinistersActByCommandAndBothMachinesStayAlike)
{
  const auto script = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    PlayRecordedDays(game, report, DAYS,
                     [&report](int32_t day)
                     {
                       if (day == 1)
                         Prepare();
                       const std::string on = " on day " + std::to_string(day);
                       report.notes["EGT head of government" + on] = HeadOfGovernment("EGT");
                       report.notes["EGT press" + on] = Press("EGT");
                       report.notes["DUN press" + on] = Press("DUN");
                       report.notes["DUN missiles" + on] =
                           std::to_string(Country("DUN").GetNuclearForces().GetNumberOfICBMs());
                     });
    report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! "));
  };
  const SRun run = RunTwoMachines(script, script);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string last = " on day " + std::to_string(DAYS);
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    // The posts are looked at on the 8th: Tom Reed, the first of the list who may lead the government.
    EXPECT_EQ(Note(*report, "EGT head of government on day 6"), "none") << machine;
    EXPECT_EQ(Note(*report, "EGT head of government" + last), "102") << machine;
    EXPECT_EQ(Note(*report, "EGT press" + last), "state_press") << machine;
    EXPECT_EQ(Note(*report, "DUN press" + last), "state_press") << machine;
    EXPECT_EQ(Note(*report, "refused"), "0") << machine;
  }
  ExpectTheClientNotedAsTheHost(run.host, run.client);
}

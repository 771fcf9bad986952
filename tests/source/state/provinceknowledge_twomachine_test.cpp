// Every country's knowledge of the provinces on the two machines of a network game, each in a process of its
// own, where each machine's local player is another country.
#include "country/country.h"
#include "espionage/spypresence.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/provinceknowledge.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }

std::string KnowledgeOf()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  std::string text = "digest " + std::to_string(GetProvinceKnowledge(state).GetDigest()) + "; surveyed";
  for (const CProvince* province : state.GetSurveillanceList())
    text += " " + std::to_string(province->GetId());
  int32_t lakeland = 0;
  for (const int32_t id : Tag("LKL").GetCountry()->GetOwnedProvinces())
  {
    lakeland = id;
    break;
  }
  return text + "; WMA on " + std::to_string(lakeland) + ": " +
         std::to_string(state.GetProvince(lakeland)->GetIntelLevel(Tag("WMA"))) + ";";
}
} // namespace

TEST_F(TwoMachineTest, EveryCountrysLevelsAndTheSurveillanceListAreAlikeWhicheverCountryEachMachinePlays)
{
  constexpr int32_t DAYS = 30;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      if (day == 1)
      {
        // A network in the other's land on both machines alike, as the spies' daily step would leave it.
        Tag("WMA").GetCountry()->GetSpyPresence(Tag("LKL"))->SetLevel(CFixedPoint(9));
        Tag("LKL").GetCountry()->GetSpyPresence(Tag("WMA"))->SetLevel(CFixedPoint(3));
      }
      report.notes["day " + std::to_string(day)] = KnowledgeOf();
    });
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 2; day <= DAYS; ++day)
    EXPECT_EQ(Note(run.client, "day " + std::to_string(day)), Note(run.host, "day " + std::to_string(day))) << day;
  const std::string last = Note(run.host, "day " + std::to_string(DAYS));
  const size_t level = last.rfind(": ");
  ASSERT_NE(level, std::string::npos) << last;
  EXPECT_GE(std::stoi(last.substr(level + 2)), 4) << last << ": a network of 9 gives level 4 at least";
}

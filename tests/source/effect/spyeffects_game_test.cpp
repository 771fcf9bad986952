// The sample world's event of the unit, spy and province economy effects (1131) and a spy's report on the nuclear
// sites of the country that holds Westmark's silo: run on the two machines of a network game, and across a save.
#include "country/country.h"
#include "country/publicsector.h"
#include "country/supportedideology.h"
#include "economy/building.h"
#include "effect/effect.h"
#include "espionage/spycard.h"
#include "espionage/spypresence.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "politics/ideology.h"
#include "province/nuclearsite.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "support/recordingeffect.h"
#include "support/recordinglog.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr uint32_t EVENT = 1131;

CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }
CProvince& Province(int32_t id) { return *CCurrentGameState::GetInstance()->GetProvince(id); }

void FireForEastgate()
{
  CEventScope scope(43);
  scope.country = Find("EGT");
  scope.fromCountry = Find("DUN");
  CEventManager::GetInstance()->FireEvent(*CEvent::Find(EVENT), scope);
}

// DUN's card 1 lays open the nuclear sites of the controller of Westmark (1), and backs a party there, as the
// card's action would run them: an entry of the card in DUN's network there while they run.
void SpyOnWestmark()
{
  const CCountryTag target = Province(1).GetController();
  CSpyPresence& presence = *Find("DUN").GetCountry()->GetSpyPresence(target);
  presence.AddCard(CString("sabotage_industry"), 1, 1, 0, CCurrentGameState::GetInstance()->GetCurrentDate());
  CEventScope scope;
  scope.country = target;
  scope.fromCountry = Find("DUN");
  scope.SetProvince(1);
  scope.value = 2;
  RunEffectBlock("show_nuclear = yes random_party_support = this", scope);
  presence.RemoveCardAt(presence.GetCardCount() - 1);
}

std::string Shown()
{
  std::string ids;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const CProvince* province : state.GetProvinces())
    if (province != nullptr && CNuclearSites::IsShown(province->GetId(), state.GetCurrentDate()))
      ids += std::to_string(province->GetId()) + " ";
  return ids.empty() ? "none" : ids;
}

// What the event and the spy changed, as text.
std::vector<std::pair<std::string, std::string>> Changes()
{
  const CCountry& egt = *Find("EGT").GetCountry();
  std::string skills;
  for (const auto& card : egt.GetSpyCards())
    skills += std::to_string(card->GetSkill()) + " ";
  size_t subUnits = 0;
  for (const CUnit* unit : Province(6).GetUnits())
    if (unit->GetOwner() == Province(6).GetController())
      subUnits += unit->GetSubUnits().size();
  const CProvinceBuilding* industry =
      Province(6).GetBuilding(CBuildingDataBase::GetInstance()->GetBuilding(CString("industry")));
  const CIdeology* supported = GetSupportedIdeology(Province(1).GetController().GetIndex());
  return {
      {"EGT public sector", CString(GetPublicSector(Find("EGT").GetIndex()), 3).GetCharPtr()},
      {"EGT spy skills", skills},
      {"EGT leaders", std::to_string(egt.GetActiveLeaders().GetSize())},
      {"Eastgate industry", industry != nullptr ? CString(industry->GetMax(), 3).GetCharPtr() : "none"},
      {"Eastgate sub-units", std::to_string(subUnits)},
      {"Eastgate people", std::to_string(Province(6).GetPopulation().GetTotalPopulation())},
      {"nuclear sites shown", Shown()},
      {"supported ideology", supported != nullptr ? supported->GetKey().GetCharPtr() : "none"},
  };
}
} // namespace

// The host plays WMA, the client LKL; EGT and DUN are computer countries on both. On the first day both machines
// fire the event for EGT, whose computer player picks its option by a command, and run DUN's spy.
TEST_F(TwoMachineTest, TheUnitAndSpyEffectsRunAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto script = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    PlayRecordedDays(game, report, DAYS,
                     [&report](int32_t day)
                     {
                       if (day == 1)
                       {
                         FireForEastgate();
                         SpyOnWestmark();
                       }
                       for (const auto& [name, value] : Changes())
                         report.notes[name + " on day " + std::to_string(day)] = value;
                     });
    report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! "));
  };
  const SRun run = RunTwoMachines(script, script);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string first = " on day 1";
  const std::string last = " on day " + std::to_string(DAYS);
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    EXPECT_EQ(Note(*report, "nuclear sites shown" + last), "1 ") << machine;
    EXPECT_EQ(Note(*report, "EGT public sector" + last), "0.400") << machine;
    EXPECT_NE(Note(*report, "supported ideology" + last), "none") << machine;
    EXPECT_NE(Note(*report, "Eastgate industry" + last), Note(*report, "Eastgate industry" + first)) << machine;
    EXPECT_NE(Note(*report, "Eastgate sub-units" + last), Note(*report, "Eastgate sub-units" + first)) << machine;
    EXPECT_EQ(Note(*report, "refused"), "0") << machine;
  }
  ExpectTheClientNotedAsTheHost(run.host, run.client);
}

using SpyEffectsGameTest = HeadlessTest;

// The shown sites, the supported ideology and the public sector are saved, as are the new brigade, the industry and the skills: the
// loaded game saves the same bytes and has them all.
TEST_F(SpyEffectsGameTest, AGameAfterTheSpyAndUnitEffectsLoadedSavesTheSameBytes)
{
  CHeadlessGame& running = Start();
  ASSERT_TRUE(running.AdvanceHours(1));
  FireForEastgate();
  SpyOnWestmark();
  ASSERT_TRUE(running.AdvanceHours(2));
  const auto made = Changes();
  EXPECT_EQ(made[0].second, "0.400");
  EXPECT_EQ(made[6].second, "1 ");
  EXPECT_NE(made[7].second, "none");
  ExpectLoadedGamesSaveTheSame([&made] { EXPECT_EQ(Changes(), made); });
}

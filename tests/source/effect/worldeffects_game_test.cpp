// The sample world's event of the province, capital, alert, clock and fog effects (1121), whose trigger reads
// the conditions of ownership, economy, forces, battles, spies and the nuclear state: fired in a running game on
// the two machines of a network game, and across a save.
#include "country/country.h"
#include "country/countrydate.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "nuclear/doomsdayclock.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr uint32_t EVENT = 1121;

CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }
CProvince& Province(int32_t id) { return *CCurrentGameState::GetInstance()->GetProvince(id); }

bool TriggerHoldsForEastgate()
{
  CEventScope scope;
  scope.country = Find("EGT");
  return CEvent::Find(EVENT)->GetTrigger().IsTrue(scope);
}

void FireForEastgate()
{
  CEventScope scope(41);
  scope.country = Find("EGT");
  scope.fromCountry = Find("DUN");
  CEventManager::GetInstance()->FireEvent(*CEvent::Find(EVENT), scope);
}

// What the event changed, as text.
std::vector<std::pair<std::string, std::string>> Changes()
{
  const CCountry& egt = *Find("EGT").GetCountry();
  std::string fog = "none";
  for (const auto& entry : Find("DUN").GetCountry()->GetRemoveFow())
    if (entry->GetId() == Find("EGT"))
      fog = entry->GetDate().ToText().GetCharPtr();
  return {
      {"Dunmere a core of EGT", Province(9).IsCoreOf(Find("EGT")) ? "yes" : "no"},
      {"EGT capital", std::to_string(egt.GetCapitalId())},
      {"EGT alert step", std::to_string(egt.GetDefcon())},
      {"doomsday clock", std::to_string(CDoomsdayClock::Get())},
      {"DUN's fog lifted for EGT until", fog},
      {"province 6", Province(6).GetName().GetCharPtr()},
      {"province 6 revolt risk", CString(Province(6).GetBaseRevoltRisk(), 3).GetCharPtr()},
  };
}

void ExpectTheEventRan(const std::vector<std::pair<std::string, std::string>>& changes, const std::string& machine)
{
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Dunmere a core of EGT", "yes"}, {"EGT capital", "7"},          {"EGT alert step", "2"},
      {"doomsday clock", "6"},         {"province 6", "New Eastgate"}, {"province 6 revolt risk", "2.000"}};
  for (const auto& [name, value] : expected)
  {
    const auto found = std::find_if(changes.begin(), changes.end(), [&](const auto& entry) { return entry.first == name; });
    ASSERT_NE(found, changes.end()) << name;
    EXPECT_EQ(found->second, value) << machine << ": " << name;
  }
  EXPECT_NE(changes[4].second, "none") << machine << ": the fog";
}
} // namespace

// The host plays WMA, the client LKL; EGT is a computer country on both. On the first day both machines fire the
// event for EGT, whose computer player picks its option by a command.
TEST_F(TwoMachineTest, TheWorldEffectsEventRunsAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto script = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    report.notes["trigger holds"] = TriggerHoldsForEastgate() ? "yes" : "no";
    PlayRecordedDays(game, report, DAYS,
                     [&report](int32_t day)
                     {
                       if (day == 1)
                         FireForEastgate();
                       for (const auto& [name, value] : Changes())
                         report.notes[name + " on day " + std::to_string(day)] = value;
                     });
    report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! "));
    CDoomsdayClock::Reset();
  };
  const SRun run = RunTwoMachines(script, script);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string last = " on day " + std::to_string(DAYS);
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    EXPECT_EQ(Note(*report, "trigger holds"), "yes") << machine;
    EXPECT_EQ(Note(*report, "EGT capital" + last), "7") << machine;
    EXPECT_EQ(Note(*report, "province 6" + last), "New Eastgate") << machine;
    EXPECT_EQ(Note(*report, "doomsday clock" + last), "6") << machine;
    EXPECT_EQ(Note(*report, "refused"), "0") << machine;
  }
  ExpectTheClientNotedAsTheHost(run.host, run.client);
}

using WorldEffectsGameTest = HeadlessTest;

// The cores, the capital, the alert, the clock, the fog and the renamed province are saved: the loaded game saves
// the same bytes and has them all.
TEST_F(WorldEffectsGameTest, AGameAfterTheWorldEffectsEventLoadedSavesTheSameBytes)
{
  CHeadlessGame& running = Start();
  ASSERT_TRUE(running.AdvanceHours(1));
  EXPECT_TRUE(TriggerHoldsForEastgate());
  FireForEastgate();
  ASSERT_TRUE(running.AdvanceHours(2));
  const auto made = Changes();
  ExpectTheEventRan(made, "running");
  EXPECT_FALSE(TriggerHoldsForEastgate()) << "the capital moved";
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);

  Start();
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    CDoomsdayClock::Reset();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
    EXPECT_EQ(Changes(), made);
  }
  CDoomsdayClock::Reset();
}

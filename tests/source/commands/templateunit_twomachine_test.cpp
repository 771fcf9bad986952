// Template units between the two machines of a network game, each in a process of its own: refused on both alike,
// whichever machine sends them for whichever country.
#include "commands/templateunitcommand.h"
#include "country/country.h"
#include "script/keywords.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "support/scriptio.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unittemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::shared_ptr<const CUnitTemplate> Army(const std::string& name, int32_t location)
{
  auto reader = MakeReader("army = { name = \"" + name + "\" location = " + std::to_string(location) +
                           " left = { type = infantry_brigade } center = { name = \"Guards\" type = infantry_brigade } }");
  reader->NextToken();
  return ReadUnitTemplate(*reader, KEYWORD_ARMY);
}

int32_t Capital(const char* letters) { return CCountryTag::Find(letters).GetCountry()->GetCapitalId(); }

// The country's units of the name as "id:sub-unit names", in list order.
std::string UnitsNamed(const char* letters, const std::string& name)
{
  std::string text;
  for (const CUnit* unit : CCountryTag::Find(letters).GetCountry()->GetUnits())
    if (unit->GetName() == name.c_str())
    {
      text += std::to_string(unit->GetId().GetNumber()) + ":";
      for (const auto& subUnit : unit->GetSubUnits())
        text += subUnit->GetName().GetStdString() + ",";
      text += ";";
    }
  return text;
}
} // namespace

// The host plays WMA, the client LKL, a multiplayer game on both machines as its set-up makes it. On day 1 the
// client places an army for LKL and one for WMA (which its machine does not act for); on day 2 the host places one
// for WMA. Ready-made units are a tutorial's, and a tutorial is a game of one machine: none of them appears.
TEST_F(TwoMachineTest, NoTemplateUnitAppearsInAMultiplayerGameWhoeverSendsIt)
{
  constexpr int32_t DAYS = 3;
  const auto record = [](SMachineReport& report, int32_t day)
  {
    const std::string on = " on day " + std::to_string(day);
    report.notes["LKL" + on] = UnitsNamed("LKL", "Client Corps");
    report.notes["WMA from the client" + on] = UnitsNamed("WMA", "Stolen Corps");
    report.notes["WMA" + on] = UnitsNamed("WMA", "Host Corps");
  };
  const MachineScript host = [&](CHeadlessGame& game, SMachineReport& report)
  {
    CCurrentGameState::GetInstance()->SetMultiplayer(true);
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(report, day);
      if (day == 2)
        game.GetSession().PostCommand(
            std::make_unique<CTemplateUnitCommand>(Army("Host Corps", Capital("WMA")), CCountryTag::Find("WMA")));
    });
  };
  const MachineScript client = [&](CHeadlessGame& game, SMachineReport& report)
  {
    CCurrentGameState::GetInstance()->SetMultiplayer(true);
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      record(report, day);
      if (day == 1)
      {
        CSession& session = game.GetSession();
        session.PostCommand(
            std::make_unique<CTemplateUnitCommand>(Army("Client Corps", Capital("LKL")), CCountryTag::Find("LKL")));
        session.PostCommand(
            std::make_unique<CTemplateUnitCommand>(Army("Stolen Corps", Capital("LKL")), CCountryTag::Find("WMA")));
      }
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    SCOPED_TRACE(report == &run.host ? "on the host" : "on the client");
    for (const char* day : {"1", "2", "3"})
      for (const char* name : {"LKL on day ", "WMA on day ", "WMA from the client on day "})
        EXPECT_EQ(Note(*report, std::string(name) + day), "") << name << day;
  }
}

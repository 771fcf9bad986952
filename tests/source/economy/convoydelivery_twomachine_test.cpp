// Convoys running their daily delivery and raided on the two machines of a network game, each in a process of its
// own, while one machine's player clicks the ports.
#include "country/country.h"
#include "economy/convoy.h"
#include "map/port.h"
#include "map/provincetemplate.h"
#include "map/selectable.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr const char* OWNERS[] = {"WMA", "LKL", "EGT"};
constexpr int32_t WESTMARK = 1;
constexpr int32_t MILLFORD = 5;

// WMA takes Millford, LKL's port, and runs a supply convoy there from its own port at Westmark, an area of its own.
CConvoy* StartConvoy()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountryTag wma = CCountryTag::Find("WMA");
  CProvince& millford = *state.GetProvince(MILLFORD);
  millford.ChangeOwner(wma, state.GetCurrentDate(), false, false);
  millford.ChangeController(wma, state.GetCurrentDate(), false, true, false);
  CCountry& country = *wma.GetCountry();
  country.CreateConvoy(static_cast<int32_t>(NewConvoyId().GetNumber()), *state.GetProvince(WESTMARK), millford, true);
  CConvoy& convoy = *country.GetConvoyList().back();
  convoy.SetTransports(10);
  convoy.SetEscorts(3);
  convoy.SetState(2);
  millford.SetSupplierProvince(MILLFORD);
  millford.SetDailyDemands(CFixedPoint(1), CFixedPoint(1));
  return &convoy;
}

// This machine's player clicks every port of its country, which picks a fleet lying there on this machine only.
void ClickPorts()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountry* country = state.GetLocalPlayer().GetCountry().GetCountry();
  if (country == nullptr)
    return;
  for (const int32_t id : country->GetControlledProvinces())
    if (CProvince* province = state.GetProvince(id); province != nullptr && province->HasPort())
    {
      CSelection selection;
      if (selection.CanAdd(*province->GetPort()))
        selection.Add(*province->GetPort());
      selection.Clear();
    }
}

std::string PortLists()
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  std::string text;
  for (const char* letters : OWNERS)
    for (const int32_t id : CCountryTag::Find(letters).GetCountry()->GetControlledProvinces())
      if (const CProvince* province = state.GetProvince(id); province != nullptr && province->HasPort())
        for (const CUnit* unit : province->GetPort()->GetUnits())
          text += std::to_string(unit->GetId().GetNumber()) + " ";
  return text;
}
} // namespace

// Every machine starts the same convoy on day 1 and raids it every seventh day; only the client clicks ports.
// The convoy is the game state's: the pointer stays good while its country keeps it, which the notes show.
TEST_F(TwoMachineTest, ConvoysDeliverAndAreRaidedAlikeOnBothMachinesWhileOneClicksThePorts)
{
  constexpr int32_t DAYS = 60;
  const auto script = [](bool clicks)
  {
    return [clicks](CHeadlessGame& game, SMachineReport& report)
    {
      CConvoy* convoy = nullptr;
      PlayRecordedDays(game, report, DAYS, [&convoy, &report, clicks](int32_t day)
      {
        if (day == 1)
          convoy = StartConvoy();
        if (convoy == nullptr)
          return;
        if (day % 7 == 3)
        {
          CCurrentGameState& state = *CCurrentGameState::GetInstance();
          CProvince* start = state.GetProvince(convoy->GetStartProvince());
          convoy->OnAttacked(1, 1, CCountryTag::Find("EGT"),
                             state.GetProvince(start->GetTemplate()->GetLinkedProvinceId()));
        }
        if (clicks)
          ClickPorts();
        const std::string suffix = " on day " + std::to_string(day);
        report.notes["delivered" + suffix] = convoy->GetDaily().Get(GOODS_SUPPLIES).ToScriptText().GetCharPtr();
        report.notes["ships" + suffix] =
            std::to_string(convoy->GetTransports()) + " " + std::to_string(convoy->GetEscorts());
        report.notes["path" + suffix] = std::to_string(convoy->GetPath().size());
        report.notes["raided" + suffix] = convoy->GetLastAttack().ToText().GetCharPtr();
        report.notes["ports" + suffix] = PortLists();
      });
    };
  };
  const SRun run = RunTwoMachines(script(false), script(true));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  ASSERT_EQ(Note(run.host, "ships on day 1"), "10 3");
  for (int32_t day = 1; day <= DAYS; ++day)
    for (const char* note : {"delivered", "ships", "path", "raided", "ports"})
    {
      const std::string name = std::string(note) + " on day " + std::to_string(day);
      EXPECT_EQ(Note(run.host, name), Note(run.client, name)) << name;
    }
  EXPECT_NE(Note(run.host, "ships on day 60"), "10 3") << "the raids took ships";
  EXPECT_NE(Note(run.host, "raided on day 60"), "1.1.1.0");
}

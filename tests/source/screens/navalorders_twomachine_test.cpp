// The naval order window's accept and the make-pride question's "yes" on a client of a network game: each posts one
// command, and the fleet's patrol and the ship's pride come about alike on both machines, each in a process of
// its own.
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "orders/order.h"
#include "province/province.h"
#include "screens/combat/confirmmakepride.h"
#include "screens/orders/navalordersview.h"
#include "source/state/headlessfixture.h"
#include "support/scriptio.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t DAYS = 3;

CUnit* FindLklFleet()
{
  for (CUnit* unit : CCountryTag::Find("LKL").GetCountry()->GetUnits())
    if (unit->GetName() == "Lakelander 1 Fleet")
      return unit;
  return nullptr;
}

// The window as the player leaves it: the patrol row chosen as a click chooses it.
class CChosenNavalOrders : public CNavalOrdersView
{
public:
  using CNavalOrdersView::CNavalOrdersView;
  void Choose(const CString& key)
  {
    SelectRow(key);
    OnMissionSelected();
  }
};

} // namespace

TEST_F(TwoMachineTest, TheNavalWindowsPatrolAndTheMakePrideYesOnAClientRunAlikeOnBothMachines)
{
  const auto play = [](bool orders)
  {
    return [orders](CHeadlessGame& game, SMachineReport& report)
    {
      // The fleet's first ship may be the pride in this program, alike on both machines: its own type is read again.
      if (CUnit* fleet = FindLklFleet(); fleet != nullptr && !fleet->GetSubUnits().empty())
        MakeReader("can_be_pride = yes\n")
            ->ReadObject(const_cast<CSubUnitDefinition&>(fleet->GetSubUnits().front()->GetDefinition()));
      PlayRecordedDays(game, report, DAYS, [&game, &report, orders](int32_t day)
      {
        CUnit* fleet = FindLklFleet();
        if (fleet == nullptr || fleet->GetBase() == nullptr || fleet->GetBase()->GetProvince() == nullptr ||
            fleet->GetSubUnits().empty())
          return report.Fail("the sample's fleet is not there");
        const CSubUnit& ship = *fleet->GetSubUnits().front();
        report.notes["day " + std::to_string(day)] = GetTokenName(fleet->GetOrderType()).GetStdString() + " stance " +
                                                     std::to_string(fleet->GetOrder()->GetStance()) + " priority " +
                                                     std::to_string(fleet->GetOrder()->GetPriority()) + " pride " +
                                                     (ship.IsPride() ? "yes" : "no");
        if (!orders || day != 1)
          return;
        CSelection& selection = game.GetIdler().GetSelection();
        if (selection.CanAdd(*fleet))
          selection.Add(*fleet);
        CProvince* sea = game.GetGameState().GetProvince(fleet->GetBase()->GetProvince()->GetTemplate()->GetLinkedProvinceId());
        // The window without a GUI: its rows are judged all the same.
        CChosenNavalOrders view(game.GetIdler(), fleet, sea);
        report.notes["patrol valid"] = view.IsValidOrder(CString("patrol")) ? "yes" : "no";
        view.Choose(CString("patrol"));
        view.OnDecreaseStance();
        view.OnIncreasePriority();
        view.OnIncreasePriority();
        view.OnIncreasePriority();
        view.OnAccept();
        CConfirmMakePride pride(&game.GetIdler(), ship);
        pride.OnAgree();
      });
    };
  };
  const SRun run = RunTwoMachines(play(false), play(true));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(Note(run.client, "patrol valid"), "yes");
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    const std::string key = "day " + std::to_string(day);
    EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
  }
  EXPECT_EQ(Note(run.client, "day 1").find("pride yes"), std::string::npos) << Note(run.client, "day 1");
  // The command carries the window's priority; a patrol takes none of it (only the long-range attacks do).
  EXPECT_EQ(Note(run.client, "day 2"), "patrol stance 2 priority 0 pride yes");
}

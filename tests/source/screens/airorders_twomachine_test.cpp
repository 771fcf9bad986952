// The air order window's accept on a client of a network game: a circle aimed by a map click becomes the air
// group's mission area on both machines alike, each in a process of its own.
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "orders/airorder.h"
#include "province/province.h"
#include "screens/orders/airordersview.h"
#include "source/state/headlessfixture.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The order is given on day 1, which leaves days 2 and 3 to show it on both machines.
constexpr int32_t DAYS = 3;

// Searched by name anew on each day, in each process, so no pointer is kept from one day to the
// next. Null when the country has no unit of that name.
CUnit* FindLklAirGroup()
{
  for (CUnit* unit : CCountryTag::Find("LKL").GetCountry()->GetUnits())
    if (unit->GetName() == "Lakelander 1 Air Group")
      return unit;
  return nullptr;
}

// The window as the player leaves it: the row chosen as a click chooses it.
class CChosenAirOrders : public CAirOrdersView
{
public:
  using CAirOrdersView::CAirOrdersView;
  // The row has to be selected first: OnMissionSelected is given no key and so depends on the
  // selection made before it.
  void Choose(const CString& key)
  {
    SelectRow(key);
    OnMissionSelected();
  }
};

// Puts the order into one line, so that comparing two strings compares type, stance, time and area
// at once. The provinces are written in the order's own sequence, so a different sequence counts
// as a difference too. A group without an order gives only the type's name.
std::string Describe(const CUnit& group)
{
  const COrder* order = group.GetOrder();
  std::string text = GetTokenName(group.GetOrderType()).GetStdString();
  if (order == nullptr)
    return text;
  text += " stance " + std::to_string(order->GetStance()) + " time " + std::to_string(order->GetTime()) + " area";
  if (const auto* air = dynamic_cast<const CAirOrder*>(order))
    for (const CProvince* province : air->GetAreaProvinces())
      text += " " + std::to_string(province->GetId());
  return text;
}
} // namespace

TEST_F(TwoMachineTest, TheAirWindowsCircleAimedOnAClientIsTheGroupsMissionAreaOnBothMachines)
{
  const auto play = [](bool orders)
  {
    // The flag is captured by value because the returned function runs after play has ended. The
    // host gets false and the client true, so whatever the host shows of the order has reached it
    // over the network.
    return [orders](CHeadlessGame& game, SMachineReport& report)
    {
      PlayRecordedDays(game, report, DAYS, [&game, &report, orders](int32_t day)
      {
        CUnit* group = FindLklAirGroup();
        if (group == nullptr || group->GetLocation() == nullptr)
          return report.Fail("the sample's air group is not there");
        // Noted before the order is given, so day 1 describes the group without it and day 2 is
        // the first to show it.
        report.notes["day " + std::to_string(day)] = Describe(*group);
        if (!orders || day != 1)
          return;
        CSelection& selection = game.GetIdler().GetSelection();
        if (selection.CanAdd(*group))
          selection.Add(*group);
        CProvince* home = group->GetLocation();
        CProvince* aim = nullptr;
        // The null test on aim keeps the first land neighbour found; the later ones are passed
        // over.
        for (const CAdjacency& adjacency : home->GetTemplate()->GetAdjacencies())
          if (CProvince* neighbour = game.GetGameState().GetProvince(adjacency.neighbour);
              aim == nullptr && neighbour != nullptr && neighbour->GetTemplate()->IsLand())
            aim = neighbour;
        if (aim == nullptr)
          return report.Fail("the group's province has no land neighbour");
        // The window without a GUI: its rows and its area are made all the same.
        CChosenAirOrders view(game.GetIdler(), group, home);
        report.notes["superiority valid"] = view.IsValidOrder(CString("air_superiority")) ? "yes" : "no";
        // The sequence is a player's: choose the mission, switch to aiming a circle, click the
        // province, then lower the stance.
        view.Choose(CString("air_superiority"));
        view.SelectCircleTarget();
        view.OnProvinceClicked(aim, false);
        view.OnDecreaseStance();
        // Read before accept in the same format as Describe, so that the note of day 2 can be
        // compared with it letter for letter.
        std::string area;
        if (const CAirOrder* mission = view.GetAirMission())
          for (const CProvince* province : mission->GetAreaProvinces())
            area += " " + std::to_string(province->GetId());
        report.notes["window area"] = area;
        view.OnAccept();
      });
    };
  };
  const SRun run = RunTwoMachines(play(false), play(true));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(Note(run.client, "superiority valid"), "yes");
  // An empty result means that no recorded day differs between the two games, not only the group's
  // notes compared below.
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    const std::string key = "day " + std::to_string(day);
    EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
  }
  const std::string area = Note(run.client, "window area");
  EXPECT_GT(area.size(), 4u) << "the circle reaches the aim and its centre: " << area;
  EXPECT_EQ(Note(run.client, "day 2"), "air_superiority stance 2 time 2 area" + area);
}

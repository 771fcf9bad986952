// The unit panel's commands on two machines: the client's player demobilises through the confirmation,
// reorganises two divisions through the reorganisation panel's rows and its close, assigns a leader through the
// leader selection's row and sends the objectives picked on the map; both machines end alike.
#include "country/country.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "screens/unitpanel/confirmdemobilize.h"
#include "screens/unitpanel/leaderassignmententry.h"
#include "screens/unitpanel/objectivespane.h"
#include "screens/unitpanel/reorgentry.h"
#include "screens/unitpanel/reorgpanel.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/infantrydivisions.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/leader.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Divisions of LKL made alike on both machines in its first land province.
std::vector<CUnit*> MakeDivisions(const std::vector<int32_t>& brigades)
{
  return MakeInfantryDivisions("LKL", brigades, "Panel division ");
}

std::string Standing(const CID& id)
{
  const auto* unit = dynamic_cast<const CUnit*>(IdRegistry::Find(id));
  if (unit == nullptr)
    return "gone";
  std::string text = std::to_string(unit->GetSubUnits().size());
  text += unit->IsPooled() ? " pooled" : "";
  text += unit->GetParent() != nullptr ? " under a parent" : " free";
  return text;
}
} // namespace

// Day 1, the client demobilises a division of an army (its pool move, then its detach) and moves both brigades of
// one division to another through the reorganisation rows; day 2 it closes the panel. Both machines pool the
// division off the army, and disband the emptied division only.
TEST_F(TwoMachineTest, ThePanelsDemobiliseAndReorganiseAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      CCountry& lkl = *CCountryTag::Find("LKL").GetCountry();
      CUnit* army = MakeArmyHeadquarters("LKL", "Panel army");
      const std::vector<CUnit*> under = MakeDivisions({1});
      army->SetLocation(under[0]->GetLocation());
      under[0]->SetParent(army);
      const std::vector<CUnit*> pair = MakeDivisions({2, 1});
      const CID pooled = under[0]->GetId();
      const CID left = pair[0]->GetId();
      const CID right = pair[1]->GetId();
      const CID armyId = army->GetId();
      const size_t deployments = lkl.GetDeployments().size();
      CReorgPanel panel(game.GetIdler());
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        if (host)
          return;
        if (day == 1)
        {
          CConfirmDemobilize(&game.GetIdler(), *under[0]).OnAgree();
          panel.SetUnits(pair[0], pair[1]);
          for (const std::unique_ptr<CSubUnit>& brigade : pair[0]->GetSubUnits())
            CReorgEntry(game.GetIdler(), *brigade, *pair[1], CReorgEntry::TEMPLATE_LEFT).OnTransfer();
        }
        else if (day == 2)
          panel.Close();
      });
      report.notes["pooled"] = Standing(pooled);
      report.notes["left"] = Standing(left);
      report.notes["right"] = Standing(right);
      const auto* armyUnit = dynamic_cast<const CUnit*>(IdRegistry::Find(armyId));
      report.notes["army"] = armyUnit == nullptr ? "gone" : std::to_string(armyUnit->GetChildren().GetSize());
      report.notes["entries"] = std::to_string(lkl.GetDeployments().size() - deployments);
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const char* note : {"pooled", "left", "right", "army", "entries"})
    EXPECT_EQ(Note(run.host, note), Note(run.client, note)) << note;
  EXPECT_EQ(Note(run.host, "pooled"), "1 pooled free");
  EXPECT_EQ(Note(run.host, "army"), "0");
  EXPECT_EQ(Note(run.host, "entries"), "1");
  EXPECT_EQ(Note(run.host, "left"), "gone");
  EXPECT_EQ(Note(run.host, "right"), "3 free");
}

// Day 1 the client's leader row assigns the general to a division, and the army's objectives are replaced by three
// provinces picked in the objective mode; day 2 the mode is left with none picked. On both machines the division
// has the general and the army's plan holds exactly the three, in the picked order.
TEST_F(TwoMachineTest, ALeaderRowAndThePickedObjectivesGoAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      CUnit* army = FindUnitNamed("LKL", "Lakelander 1 Army");
      CUnit* rifles = FindUnitNamed("LKL", "Lakelander 1 Rifles");
      CLeader* general = nullptr;
      for (CLeader* leader : CCountryTag::Find("LKL").GetCountry()->GetActiveLeaders())
        if (leader->GetName() == "Lakelander General")
          general = leader;
      if (army == nullptr || rifles == nullptr || general == nullptr)
        return report.Fail("the sample's army, division and general are not there");
      std::vector<int32_t> picked;
      for (int32_t id = 1; id < game.GetGameState().GetProvinceCount() && picked.size() < 3; ++id)
        if (const CProvince* province = game.GetGameState().GetProvince(id);
            province != nullptr && province->GetTemplate()->IsLand() && province->GetOwner() != army->GetOwner())
          picked.push_back(id);
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        if (host)
          return;
        if (day == 1)
        {
          CLeaderAssignmentEntry(game.GetIdler(), *general, *rifles, [] {}).OnAssign();
          CObjectivesPane::PostPickedObjectives(game.GetIdler(), *army, picked);
        }
        else if (day == 2)
          CObjectivesPane::PostPickedObjectives(game.GetIdler(), *army, {});
      });
      std::string objectives;
      for (const CObjective& objective : army->GetPlan().GetObjectives())
        objectives += std::to_string(objective.GetProvince()) + " ";
      std::string expected;
      for (const int32_t id : picked)
        expected += std::to_string(id) + " ";
      report.notes["objectives"] = objectives;
      report.notes["picked"] = expected;
      report.notes["leader"] = rifles->HasLeader() ? rifles->GetLeader()->GetName().GetString() : "-";
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const char* note : {"objectives", "leader"})
    EXPECT_EQ(Note(run.host, note), Note(run.client, note)) << note;
  EXPECT_EQ(Note(run.host, "leader"), "Lakelander General");
  EXPECT_EQ(Note(run.host, "objectives"), Note(run.host, "picked"));
  const std::string picked = Note(run.host, "picked");
  EXPECT_EQ(std::count(picked.begin(), picked.end(), ' '), 3) << picked;
}

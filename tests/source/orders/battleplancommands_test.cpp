// The plan commands on a machine where Ann plays LKL: their written forms, who may send them, a received plan
// standing at its position (appended, replacing, or after filler plans), deletions moving the later plans down,
// and the owner's send pass and deletion request.
#include "orders/battleplancommands.h"

#include "ingame/ingameidler.h"
#include "orders/battleplan.h"
#include "orders/battleplanmanager.h"
#include "source/commands/twoplayerstest.h"
#include "support/commandroundtrip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The sender number that stands for Bo's machine and may act for WMA. Commands of Ann, who plays
// LKL, carry m_Machine.
constexpr int32_t BO = 7;

// Commands are built from small plans, run as if they had come from a given sender, and judged by
// the lists the manager then holds. PlansOf returns a reference to the manager's own list, so each
// call shows the state at that moment.
class BattlePlanCommandsTest : public TwoPlayersTest
{
protected:
  CBattlePlanManager& Manager() { return GetBattlePlanManager(m_Game->GetIdler()); }
  std::vector<CBattlePlan*>& PlansOf(const char* letters) { return Manager().GetCountryPlans(CCountryTag::Find(letters)); }

  // A plan of the country with one arrow whose colour tells it apart.
  static std::unique_ptr<CBattlePlan> Plan(const char* letters, const char* name, int32_t colour, bool shared = false)
  {
    // The tests mostly pass this plan to a command as a temporary that is gone after the
    // statement. That works because a send command keeps its own copy.
    auto plan = std::make_unique<CBattlePlan>();
    plan->SetCountry(CCountryTag::Find(letters));
    plan->SetName(CString(name));
    plan->SetShared(shared);
    plan->GetArrowRecords() = {{{{0.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 4.5f}}, CString("ba_1"), colour, 10.0f, 20.0f,
                                CString("Go"), -1}};
    return plan;
  }

  // Received from Bo's machine and executed as the session would.
  void Receive(const CCommand& command, int32_t sender = BO) { Run(command, sender); }

  static std::vector<std::string> Names(const std::vector<CBattlePlan*>& plans)
  {
    std::vector<std::string> names;
    for (const CBattlePlan* plan : plans)
      names.push_back(plan->GetName().GetStdString());
    return names;
  }
};

TEST_F(BattlePlanCommandsTest, BothCommandsReadBackAsWrittenAndTheSentPlanCarriesNoVisibility)
{
  std::unique_ptr<CBattlePlan> plan = Plan("WMA", "North", 3, true);
  plan->SetVisible(true);
  const CBattlePlanSendCommand send(plan.get(), 2);
  // The trip is made by a full send command, by a deletion and, further down, by a send command
  // with no plan at all, which must be writable and readable as well.
  ExpectRoundTrip(send);
  const std::string text = TextOf(send);
  EXPECT_EQ(text.find("visibility"), std::string::npos) << text;
  EXPECT_EQ(text.find("index=2"), text.find("index"));
  EXPECT_LT(text.find("index=2"), text.find("battle_plan=")) << "its own members, then the base members";
  EXPECT_LT(text.find("battle_plan="), text.find("tickstamp"));
  ExpectRoundTrip(CBattlePlanDeleteCommand(CCountryTag::Find("WMA"), 1));
  ExpectRoundTrip(CBattlePlanSendCommand());

  // The text says nothing about visibility, so the true expected below comes from the arrival
  // itself and not from the sender's setting.
  const std::unique_ptr<CCommand> read = FromText(text);
  const auto* copy = dynamic_cast<const CBattlePlanSendCommand*>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetPlan()->IsVisible()) << "a plan that arrives is shown";
  EXPECT_EQ(copy->GetPlan()->GetArrowRecords(), plan->GetArrowRecords());
  EXPECT_EQ(copy->GetPlan()->GetName(), "North");
  EXPECT_TRUE(copy->GetPlan()->IsShared());
}

TEST_F(BattlePlanCommandsTest, OnlyTheMachineThatActsForThePlansCountryMaySendThem)
{
  const std::unique_ptr<CBattlePlan> wma = Plan("WMA", "North", 1);
  CBattlePlan noCountry;
  struct SCase
  {
    const char* what;
    std::unique_ptr<CCommand> command;
    int32_t sender;
    bool valid;
  };
  // The same command is valid or not depending on the sender: a plan of WMA passes from Bo and
  // fails from Ann. The remaining refusals come from Bo, so they rest on the content alone: no
  // plan, no country or a position below 0.
  SCase cases[] = {
      {"Bo's plan from Bo", std::make_unique<CBattlePlanSendCommand>(wma.get(), 0), BO, true},
      {"Bo's plan from Ann", std::make_unique<CBattlePlanSendCommand>(wma.get(), 0), m_Machine, false},
      {"no plan", std::make_unique<CBattlePlanSendCommand>(), BO, false},
      {"a plan of no country", std::make_unique<CBattlePlanSendCommand>(&noCountry, 0), BO, false},
      {"a position below 0", std::make_unique<CBattlePlanSendCommand>(wma.get(), -1), BO, false},
      {"Bo's deletion from Bo", std::make_unique<CBattlePlanDeleteCommand>(CCountryTag::Find("WMA"), 0), BO, true},
      {"Bo's deletion from Ann", std::make_unique<CBattlePlanDeleteCommand>(CCountryTag::Find("WMA"), 0), m_Machine,
       false},
      {"a deletion of no country", std::make_unique<CBattlePlanDeleteCommand>(CCountryTag(), 0), BO, false},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(Valid(*c.command, c.sender), c.valid) << c.what;

  // A refused command changes nothing where the session would have run it.
  Receive(CBattlePlanSendCommand(wma.get(), 0), m_Machine);
  EXPECT_TRUE(PlansOf("WMA").empty());
}

TEST_F(BattlePlanCommandsTest, AReceivedPlanStandsAtItsPositionWhateverCameBefore)
{
  Receive(CBattlePlanSendCommand(Plan("WMA", "First", 1).get(), 0));
  ASSERT_EQ(PlansOf("WMA").size(), 1u);
  // The list holds pointers, so this reference stays good when the list grows. It is used further
  // down to show that a later copy is written into the same object and does not put a new one in
  // its place.
  CBattlePlan& first = *PlansOf("WMA")[0];
  EXPECT_TRUE(first.IsVisible());
  EXPECT_FALSE(first.IsChanged());
  EXPECT_EQ(first.GetArrowRecords(), Plan("WMA", "First", 1)->GetArrowRecords());

  // Positions 1 and 2 never arrived: empty, unshared plans of the owner keep them.
  Receive(CBattlePlanSendCommand(Plan("WMA", "Fourth", 4, true).get(), 3));
  // The list had one plan and the new one names position 3, so positions 1 and 2 are filled first.
  // Without them the plan would land at 1, and later commands that name a position would hit the
  // wrong plan.
  ASSERT_EQ(Names(PlansOf("WMA")), (std::vector<std::string>{"First", "?", "?", "Fourth"}));
  for (const size_t filler : {1u, 2u})
  {
    EXPECT_TRUE(PlansOf("WMA")[filler]->IsEmpty());
    EXPECT_FALSE(PlansOf("WMA")[filler]->IsShared());
    EXPECT_EQ(PlansOf("WMA")[filler]->GetCountry(), CCountryTag::Find("WMA"));
  }

  // A later copy of a known plan replaces its drawings, name and sharing, and keeps its visibility.
  first.SetVisible(false);
  Receive(CBattlePlanSendCommand(Plan("WMA", "First again", 9, true).get(), 0));
  EXPECT_EQ(PlansOf("WMA")[0], &first);
  EXPECT_EQ(first.GetName(), "First again");
  EXPECT_EQ(first.GetArrowRecords()[0].colour, 9);
  EXPECT_TRUE(first.IsShared());
  EXPECT_FALSE(first.IsVisible());
  EXPECT_FALSE(first.IsChanged());

  // The owner's machine holds its own plans already.
  CBattlePlan* own = Plan("LKL", "Mine", 5).release();
  // The echo names position 0, where the owner's plan stands already. It is ignored, because
  // taking it over would overwrite what the player may have drawn since sending.
  Manager().AddPlan(own);
  Receive(CBattlePlanSendCommand(Plan("LKL", "Echo", 6).get(), 0), m_Machine);
  EXPECT_EQ(Names(PlansOf("LKL")), std::vector<std::string>{"Mine"});
  EXPECT_EQ(own->GetArrowRecords()[0].colour, 5);
}

TEST_F(BattlePlanCommandsTest, ThePlayerSeesOwnPlansThenThoseAnAllySharesWithIt)
{
  CCountry& wma = *CCountryTag::Find("WMA").GetCountry();
  // The game's start may have listed the alliance already.
  if (!wma.GetAllies().Contains(CCountryTag::Find("LKL")))
    wma.GetAllies().Append(CCountryTag::Find("LKL"));
  Manager().AddPlan(Plan("LKL", "Mine", 1).release());
  // The position is the list's present size, so each plan is appended: 0, 1 and 2 in turn.
  for (const auto& [name, shared] : {std::pair{"Shared", true}, std::pair{"Kept", false}, std::pair{"Also shared", true}})
    Receive(CBattlePlanSendCommand(Plan("WMA", name, 2, shared).get(), static_cast<int32_t>(PlansOf("WMA").size())));
  // Kept is in the list of WMA but missing here, as it is not shared. The others follow the
  // player's own plan in the order of their list.
  EXPECT_EQ(Names(Manager().GetCurrentPlans()), (std::vector<std::string>{"Mine", "Shared", "Also shared"}));
  const CList<CCountryTag> allies = PlansOf("WMA")[0]->GetSharedAllies();
  ASSERT_EQ(allies.GetSize(), 1);
  EXPECT_EQ(allies.GetHeadData(), CCountryTag::Find("LKL"));
  EXPECT_EQ(PlansOf("WMA")[1]->GetSharedAllies().GetSize(), 0) << "not shared";

  // Setting the flag it has clears changed; a new value sets it.
  CBattlePlan& kept = *PlansOf("WMA")[1];
  kept.SetChanged(true);
  kept.SetShared(false);
  EXPECT_FALSE(kept.IsChanged());
  kept.SetShared(true);
  EXPECT_TRUE(kept.IsChanged());
}

TEST_F(BattlePlanCommandsTest, ADeletionMovesTheLaterPlansDownAndAPositionOutsideTheListChangesNothing)
{
  for (const char* name : {"A", "B", "C"})
    Receive(CBattlePlanSendCommand(Plan("WMA", name, 1).get(), static_cast<int32_t>(PlansOf("WMA").size())));
  // With three plans the last position is 2, so 3 is the first one past the end; -1 lies before
  // the start. Both commands leave the list as it was.
  Receive(CBattlePlanDeleteCommand(CCountryTag::Find("WMA"), 3));
  Receive(CBattlePlanDeleteCommand(CCountryTag::Find("WMA"), -1));
  EXPECT_EQ(Names(PlansOf("WMA")), (std::vector<std::string>{"A", "B", "C"}));
  Receive(CBattlePlanDeleteCommand(CCountryTag::Find("WMA"), 0));
  // B has moved from 1 to 0 and C from 2 to 1. A sender that still used 2 for C would append a
  // second copy instead of replacing it.
  EXPECT_EQ(Names(PlansOf("WMA")), (std::vector<std::string>{"B", "C"}));
  // The next copy of C names its new position.
  Receive(CBattlePlanSendCommand(Plan("WMA", "C", 8).get(), 1));
  EXPECT_EQ(Names(PlansOf("WMA")), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(PlansOf("WMA")[1]->GetArrowRecords()[0].colour, 8);
}

TEST_F(BattlePlanCommandsTest, ACloneOwnsACopyOfItsOwn)
{
  // The plan given to the constructor is destroyed at the end of this statement, so the text taken
  // below already depends on the command's own copy. The clone must then outlive the command it
  // was made from, or it would read a plan that is gone.
  auto first = std::make_unique<CBattlePlanSendCommand>(Plan("WMA", "North", 4).get(), 0);
  const std::unique_ptr<CCommand> clone = first->Clone("session");
  const std::string text = TextOf(*first);
  first.reset();
  EXPECT_EQ(TextOf(*clone), text);
}

TEST_F(BattlePlanCommandsTest, TheOwnerSendsChangedPlansEveryTwoSecondsAndDeletesThroughTheCommand)
{
  CBattlePlan* first = Manager().NewPlan();
  CBattlePlan* second = Manager().NewPlan();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetCountry(), CCountryTag::Find("LKL"));
  EXPECT_TRUE(first->IsVisible());
  EXPECT_EQ(Manager().GetCurrentPlan(), second);
  // The pass runs when two seconds have gone by since the last one, counted from 0 at the start:
  // nothing at 1.5, a pass at 2.0, nothing at 3.5 and the next at 4.0. A plan that was sent is no
  // longer marked as changed.
  Manager().SendChangedPlans(1.5);
  EXPECT_TRUE(first->IsChanged()) << "within two seconds of the start";
  Manager().SendChangedPlans(2.0);
  EXPECT_FALSE(first->IsChanged());
  EXPECT_FALSE(second->IsChanged());
  second->SetName(CString("Renamed"));
  Manager().SendChangedPlans(3.5);
  EXPECT_TRUE(second->IsChanged());
  Manager().SendChangedPlans(4.0);
  EXPECT_FALSE(second->IsChanged());

  // The request only puts a command in line. The plan stays in the list until the frame below runs
  // it, and after that the pointer first must not be used.
  Manager().RequestDeletePlan(first);
  EXPECT_EQ(PlansOf("LKL").size(), 2u) << "until the command runs";
  m_Game->RunFrame(0.0f);
  EXPECT_EQ(PlansOf("LKL"), std::vector<CBattlePlan*>{second});
  EXPECT_EQ(Manager().GetCurrentPlans(), std::vector<CBattlePlan*>{second});
}

TEST_F(BattlePlanCommandsTest, DeletionsAskedForTogetherRemoveTheirOwnPlansAndTheSendPassWaitsForThem)
{
  std::vector<CBattlePlan*> plans;
  for (int32_t i = 0; i < 4; ++i)
    plans.push_back(Manager().NewPlan());
  Manager().SendChangedPlans(2.0);
  // Deletions go by position, and each one moves the later plans. Once plans[1] is gone, plans[2]
  // stands at 1 and no longer at 2, where its old number would hit plans[3]. The repeated request
  // must not cost another plan its place.
  Manager().RequestDeletePlan(plans[1]);
  Manager().RequestDeletePlan(plans[1]);
  Manager().RequestDeletePlan(plans[2]);
  plans[3]->SetChanged(true);
  // The time is far past the two seconds, so only the waiting deletions hold the pass back. Sent
  // now, plans[3] would go out with position 3, although it will stand at 1.
  Manager().SendChangedPlans(10.0);
  EXPECT_TRUE(plans[3]->IsChanged()) << "its position is about to move";
  m_Game->RunFrame(0.0f);
  EXPECT_EQ(PlansOf("LKL"), (std::vector<CBattlePlan*>{plans[0], plans[3]}));
  EXPECT_FALSE(Manager().IsDeletionPending());
  // With the deletions done, the change that was held back is still marked and goes out in this
  // pass.
  Manager().SendChangedPlans(12.0);
  EXPECT_FALSE(plans[3]->IsChanged());
}
} // namespace

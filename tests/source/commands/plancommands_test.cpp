// The ten plan commands on the sample world: their written forms, which are valid, and what each changes of the
// plan, in one process and on the two machines of a network game.
#include "commands/plancommands.h"

#include "commands/commandprototypes.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/logsettings.h"
#include "support/planobjectives.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A new army of the country in its list, standing in its first land province; the country's land provinces are
// appended to land.
CUnit* MakeArmy(const char* letters, std::vector<int32_t>& land)
{
  CCountry& country = *CCountryTag::Find(letters).GetCountry();
  CGameState& state = *CCurrentGameState::GetInstance();
  // The ids are appended, never cleared, so a vector passed twice holds the provinces twice; its
  // first entries stay the same and indexes taken earlier remain good.
  for (const int32_t id : country.GetOwnedProvinces())
    if (state.GetProvince(id)->GetTemplate()->IsLand())
      land.push_back(id);
  auto* army = new CArmy(country.GetCountryTag(), CUnit::KIND_ARMY);
  army->RegisterId(NewUnitId());
  army->SetName("Plan test army");
  // Needs at least one id in land, so the country must own a land province unless the caller's
  // vector already had entries.
  army->SetLocation(state.GetProvince(land[0]));
  country.AddUnit(army);
  return army;
}

// "Ann" on this machine plays LKL, "Bo" on machine 7 plays WMA.
class PlanCommandsTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    // The base SetUp has to run first, since the lookup of LKL and its provinces needs the sample
    // world.
    m_Army = MakeArmy("LKL", m_Land);
    // The tests index m_Land[0] to m_Land[2] freely. A fatal failure here keeps gtest from running
    // the test body at all.
    ASSERT_GE(m_Land.size(), 3u);
    m_Army->GetPlan().SetActive(true);
    // The starting plan has objectives on the second and third provinces and none on the first, so
    // tests can toggle both a new province and an existing one. The two differ in priority and in
    // free or hold, which makes a change of order or content visible in the text.
    m_Army->GetPlan().SetObjectives({CObjective(m_Land[1], 100, false, 2), CObjective(m_Land[2], 50, true, 0)});
  }
  // Executed as the session executes: read back from its written form first, then tested.
  void Run(const CCommand& command, int32_t sender = -1)
  {
    // Going through the bytes means that a member the command does not write is lost before it
    // executes, so the effect checks also cover the written form.
    std::unique_ptr<CCommand> read = FromBytes(WriteCommandBytes(command));
    ASSERT_NE(read, nullptr) << TextOf(command);
    // Any negative sender stands for this machine; tests pass 7 to speak as the other player.
    read->SetSenderMachineId(sender < 0 ? m_Machine : sender);
    // An invalid command is dropped without a test failure. A caller that expects a refusal must
    // compare the plan before and after.
    if (read->IsValid())
      read->Execute();
  }
  CUnitPlan& Plan() { return m_Army->GetPlan(); }

  // Not deleted by the fixture: MakeArmy added the unit to its country's list, and this only
  // points to it.
  CUnit* m_Army = nullptr;
  std::vector<int32_t> m_Land;
};
} // namespace

TEST_F(PlanCommandsTest, EachKindWritesItsOwnMembersFirstReadsBackEqualAndIsRegistered)
{
  CUnitPlan plan;
  plan.SetActive(true);
  plan.SetOpsAreaFromIds({m_Land[0]});
  const CUnitPlanCommand whole(m_Army, plan);
  const CActivateUnitPlanCommand activate(m_Army, true, true);
  // Default constructed on purpose: its text shows the values a command starts with, which the
  // stance and our_power checks below look for.
  const CSetPlanAttributesCommand attributes;
  const CSetPlanAxisCommand axis(m_Army, {m_Land[0], m_Land[1]}, {m_Land[2]});
  const CSetPlanForcesCommand forces(m_Army, {0, 1, 2});
  const CSetPlanOpsAreaCommand area(m_Army, {m_Land[1]}, true);
  const CSetPlanOpsAreaCommand noArea(m_Army, {}, false);
  const CSetPlanObjectivesCommand objectives(m_Army, {CObjective(m_Land[1], 10, true, 1)});
  const CTogglePlanObjectiveCommand toggle(m_Army, m_Land[1], 200);
  const CSetPlanTransportStateCommand transport(m_Army, m_Land[0], m_Land[1]);
  const CDeletePlanObjectives erase(m_Army);
  std::string texts;
  // The texts of all these commands are joined into one string, so the searches below count a key
  // across every kind at once.
  for (const CCommand* command : std::vector<const CCommand*>{&whole, &activate, &attributes, &axis, &forces, &area,
                                                              &noArea, &objectives, &toggle, &transport, &erase})
  {
    texts += TextOf(*command);
    ExpectRoundTrip(*command);
  }
  // First and last position are equal only if the key occurs at most once. Two area commands are
  // in the list, so the empty one wrote none. The leading newline keeps longer keys that merely
  // end in "area", such as ops_area, from counting.
  EXPECT_EQ(texts.find("\narea="), texts.rfind("\narea=")) << "an empty area is not written:\n" << texts;
  // The toggle was built with priority 200 but adds no such key to the text, so a toggle that has
  // been read back no longer knows its sender's priority.
  EXPECT_EQ(texts.find("priority"), texts.rfind("priority")) << "only the objective block's:\n" << texts;
  EXPECT_NE(texts.find("\nstance=5"), std::string::npos) << "the prototype's keeping values:\n" << texts;
  EXPECT_NE(texts.find("our_power=-1.000"), std::string::npos) << texts;
  // A clone, unlike the written form, still has the 200. The clone is a temporary that dies with
  // this statement, so its value has to be read inside it.
  EXPECT_EQ(static_cast<const CTogglePlanObjectiveCommand&>(*toggle.Clone("")).GetPriority(), 200);
}

TEST_F(PlanCommandsTest, EachCommandIsValidOnlyForAnExistingUnitItsSenderControls)
{
  // Appends LKL's provinces to m_Land a second time; entries 0 to 2, which the tests use, do not
  // move.
  CUnit* gone = MakeArmy("LKL", m_Land);
  // Has to be built while the unit exists. After DeleteUnitTree the pointer must not be used
  // again, so the case below clones this command instead of making a new one.
  const CSetPlanTransportStateCommand forGone(gone, 1, 2);
  CCountryTag::Find("LKL").GetCountry()->DeleteUnitTree(gone);
  // Each row after the first is refused for one reason: province 0, a deleted unit, a null unit,
  // or a sender who does not play LKL. A sender of -1 means this machine, as in Run.
  const struct
  {
    const char* what;
    std::function<std::unique_ptr<CCommand>()> make;
    int32_t sender;
    bool valid;
  } cases[] = {
      {"a toggle", [&] { return std::make_unique<CTogglePlanObjectiveCommand>(m_Army, m_Land[1]); }, -1, true},
      {"a toggle of province 0", [&] { return std::make_unique<CTogglePlanObjectiveCommand>(m_Army, 0); }, -1, false},
      {"a unit that is gone", [&] { return forGone.Clone(""); }, -1, false},
      {"no unit", [] { return std::make_unique<CDeletePlanObjectives>(nullptr); }, -1, false},
      {"another machine's country", [&] { return std::make_unique<CDeletePlanObjectives>(m_Army); }, 7, false},
  };
  for (const auto& c : cases)
  {
    std::unique_ptr<CCommand> command = c.make();
    command->SetSenderMachineId(c.sender < 0 ? m_Machine : c.sender);
    EXPECT_EQ(command->IsValid(), c.valid) << c.what;
  }
  // The whole written plan is compared, so a refused command that touched any written member would
  // show, not just one that removed the objectives.
  const std::string before = WrittenMembers(Plan());
  Run(CDeletePlanObjectives(m_Army), 7);
  Run(forGone);
  EXPECT_EQ(WrittenMembers(Plan()), before) << "skipped";
}

TEST_F(PlanCommandsTest, AttributesResetAnInactivePlanAndTakeOnlyTheValuesThatAreNotKept)
{
  // The prototype's values.
  Run(CSetPlanAttributesCommand(m_Army, false, 5, 3, 3, -CFixedPoint::One(), -CFixedPoint::One()));
  EXPECT_EQ(WrittenMembers(Plan()), WrittenMembers(CUnitPlan())) << "reset; 2, 1, 1 left";

  // The rows run on the same plan and build on each other, so their order matters. Row two sends
  // only keeping values and leaves row one's result. Row three changes stance to 4, naval to 1 and
  // our power to 1000, while air 0 and their power 2500 stay.
  const struct
  {
    const char* what;
    // The powers are raw fixed-point numbers, 1000 being 1.000. Any negative one keeps the old
    // value, even -1 (-0.001), whereas 0 is a real value and is stored, as row one shows.
    int32_t stance, air, naval, ours, theirs;
    const char* expected;
  } cases[] = {
      {"everything", 3, 0, 2, 0, 2500, "3 0 2 0 2500"},
      {"keeping values", 5, 3, 3, -1, -1000, "3 0 2 0 2500"},
      {"our power 1.000, theirs -0.001", 4, 3, 1, 1000, -1, "4 0 1 1000 2500"},
      {"a stance outside the table", 9, 3, 3, -1, -1, "9 0 1 1000 2500"},
  };
  for (const auto& c : cases)
  {
    // Active must be true in every row; false would reset the plan and lose what the earlier rows
    // left.
    Run(CSetPlanAttributesCommand(m_Army, true, c.stance, c.air, c.naval, CFixedPoint::FromRaw(c.ours),
                                  CFixedPoint::FromRaw(c.theirs)));
    const std::string got = std::to_string(Plan().GetStance()) + " " + std::to_string(Plan().GetAirStance()) + " " +
                            std::to_string(Plan().GetNavalStance()) + " " +
                            std::to_string(Plan().GetOurPower().GetRaw()) + " " +
                            std::to_string(Plan().GetTheirPower().GetRaw());
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_TRUE(Plan().IsActive());
  }
  // The last row left stance 9 in the plan: it is stored unchecked against the table, and the name
  // lookup answers with an empty string.
  EXPECT_TRUE(GetPlanStanceName(Plan().GetStance()).IsEmpty());
}

TEST_F(PlanCommandsTest, ATogglePutsAnObjectiveOnWithPriority400AndTakesTheFirstOff)
{
  const std::string before = ObjectivesText(Plan());
  // Twice on a new province: on (400, hold, whatever the sender's priority) and off again.
  Run(CTogglePlanObjectiveCommand(m_Army, m_Land[0], 200));
  EXPECT_EQ(ObjectivesText(Plan()), before + std::to_string(m_Land[0]) + "/400/hold/0 ");
  // The priority 270 matches neither the stored 400 nor the 200 sent before, yet the objective
  // goes: a toggle finds it by province alone.
  Run(CTogglePlanObjectiveCommand(m_Army, m_Land[0], 270));
  EXPECT_EQ(ObjectivesText(Plan()), before);
  // Twice on an existing one: off, then on again at the end.
  Run(CTogglePlanObjectiveCommand(m_Army, m_Land[1]));
  Run(CTogglePlanObjectiveCommand(m_Army, m_Land[1]));
  // Toggling off and on does not restore an objective. The second province had priority 100 and
  // was free at the front; it comes back behind the third one with 400 and hold.
  EXPECT_EQ(ObjectivesText(Plan()), std::to_string(m_Land[2]) + "/50/hold/0 " + std::to_string(m_Land[1]) + "/400/hold/0 ");
  // Province 0 makes the command invalid, so Run never executes it and both objectives remain.
  Run(CTogglePlanObjectiveCommand(m_Army, 0));
  EXPECT_EQ(Plan().GetObjectives().size(), 2u) << "province 0 does nothing";

  // Setting replaces the whole list and keeps duplicates: the same province stands twice, in the
  // order given, each with its own priority and hold flag.
  Run(CSetPlanObjectivesCommand(m_Army, {CObjective(m_Land[0], 7, false, 0), CObjective(m_Land[0], 8, true, 0)}));
  EXPECT_EQ(ObjectivesText(Plan()), std::to_string(m_Land[0]) + "/7/free/0 " + std::to_string(m_Land[0]) + "/8/hold/0 ");
  Run(CDeletePlanObjectives(m_Army));
  EXPECT_TRUE(Plan().GetObjectives().empty());
}

TEST_F(PlanCommandsTest, AWholePlanTakesItsOwnMembersAndLeavesTheOthersCommandsSet)
{
  // These four commands set members that the whole plan must leave alone. Stance 5 and the
  // negative powers below are keeping values, so the attributes command changes only air to 2 and
  // naval to 0.
  Run(CActivateUnitPlanCommand(m_Army, true, true));
  Run(CSetPlanAttributesCommand(m_Army, true, 5, 2, 0, CFixedPoint::FromRaw(-1), CFixedPoint::FromRaw(-1)));
  Run(CSetPlanOpsAreaCommand(m_Army, {m_Land[2]}, true));
  Run(CSetPlanTransportStateCommand(m_Army, m_Land[0], m_Land[1]));
  CUnitPlan carried;
  carried.SetActive(true);
  carried.SetStance(0);
  // Air 0 and naval 2 are deliberately unlike the 2 and 0 already in the plan; equal values would
  // hide a copy that should not happen.
  carried.SetAirStance(0);
  carried.SetNavalStance(2);
  carried.SetOpsAreaFromIds({m_Land[1]});
  carried.SetPath({m_Land[0]});
  carried.SetPath2({m_Land[1]});
  carried.SetOurPower(CFixedPoint::FromRaw(4000));
  Run(CUnitPlanCommand(m_Army, carried));
  EXPECT_EQ(Plan().GetStance(), 0);
  // The size is asserted first because the head of an empty list could not be read on the next
  // line.
  ASSERT_EQ(Plan().GetOpsArea().GetSize(), 1);
  EXPECT_EQ(Plan().GetOpsArea().GetHeadData()->GetId(), m_Land[1]);
  // The carried plan has no objectives, and its empty list replaces the two from SetUp.
  EXPECT_TRUE(Plan().GetObjectives().empty());
  EXPECT_EQ(Plan().GetPath2(), std::vector<int32_t>{m_Land[1]});
  EXPECT_EQ(Plan().GetOurPower().GetRaw(), 4000);
  // The carried plan was never given forces, yet the result has one entry for each sub-unit type
  // in the database.
  EXPECT_EQ(Plan().GetForces().size(), static_cast<size_t>(GetSubUnitDataBase()->GetCount()));
  // Left as the other commands set them.
  EXPECT_EQ(Plan().GetAirStance(), 2);
  EXPECT_EQ(Plan().GetNavalStance(), 0);
  ASSERT_EQ(Plan().GetFallbackLine().GetSize(), 1);
  EXPECT_EQ(Plan().GetFallbackLine().GetHeadData()->GetId(), m_Land[2]);
  EXPECT_TRUE(Plan().IsHQReorganisationAllowed());
  EXPECT_EQ(Plan().GetEmbark(), m_Land[0]);
  EXPECT_EQ(Plan().GetDebark(), m_Land[1]);
}

TEST_F(PlanCommandsTest, TheOperationsAreaFallbackLineAxisAndForcesAreReplacedWhole)
{
  // Four entries more than there are sub-unit types: with n types, n + 4 are sent and n are kept.
  std::vector<int32_t> forces(static_cast<size_t>(GetSubUnitDataBase()->GetCount()) + 4, 1);
  Run(CSetPlanForcesCommand(m_Army, forces));
  EXPECT_EQ(Plan().GetForces().size(), static_cast<size_t>(GetSubUnitDataBase()->GetCount())) << "cut";

  // The fallback line alone: the force table and the area stay.
  Run(CSetPlanOpsAreaCommand(m_Army, {m_Land[0], m_Land[1]}, false));
  ASSERT_EQ(Plan().GetOpsArea().GetSize(), 2);
  // A copy, not a reference, so the comparison below is against the table as it was before the
  // fallback line changed.
  const std::vector<int32_t> table = Plan().GetForces();
  // The last argument picks the target: true replaces the fallback line, false the operations
  // area.
  Run(CSetPlanOpsAreaCommand(m_Army, {m_Land[2]}, true));
  EXPECT_EQ(Plan().GetOpsArea().GetSize(), 2);
  EXPECT_EQ(Plan().GetFallbackLine().GetSize(), 1);
  EXPECT_EQ(Plan().GetForces(), table);
  // An empty area travels as no key at all and clears the area.
  Run(CSetPlanOpsAreaCommand(m_Army, {}, false));
  EXPECT_TRUE(Plan().GetOpsArea().IsEmpty());

  Run(CSetPlanAxisCommand(m_Army, {m_Land[0], m_Land[1]}, {m_Land[2]}));
  EXPECT_EQ(Plan().GetPath(), (std::vector<int32_t>{m_Land[0], m_Land[1]}));
  // Empty paths are not taken as "keep": they clear both axes.
  Run(CSetPlanAxisCommand(m_Army, {}, {}));
  EXPECT_TRUE(Plan().GetPath().empty());
  EXPECT_TRUE(Plan().GetPath2().empty());
}

TEST_F(PlanCommandsTest, ProvincesOutsideTheTableAreLeftOutOfAReadCommand)
{
  // Must exist before the text is read, because the error about the unknown province is logged
  // during the read or execution it watches.
  RecordingLog log({LOG_ERROR});
  const std::unique_ptr<CCommand> read = FromText(
      TextOf(CSetPlanOpsAreaCommand(m_Army, {m_Land[0], 999999}, false)));
  ASSERT_NE(read, nullptr);
  read->SetSenderMachineId(m_Machine);
  read->Execute();
  ASSERT_EQ(Plan().GetOpsArea().GetSize(), 1);
  EXPECT_EQ(Plan().GetOpsArea().GetHeadData()->GetId(), m_Land[0]);
  // One line for the one id that was dropped; the valid province beside it is kept and causes no
  // error.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PlanCommandsTest, WithTheDebugLogTheObjectiveCommandsNameTheUnitItsIdAndTheProvince)
{
  // Has to be in force before the commands run, as the messages are debug lines. It and the log
  // are scoped, so later tests see neither.
  const ScopedLogSettings settings("debug_log = yes");
  RecordingLog log({LOG_VAK_DEBUG});
  Run(CSetPlanObjectivesCommand(m_Army, {}));
  Run(CTogglePlanObjectiveCommand(m_Army, m_Land[0]));
  const std::string unit = "Plan test army : " + std::to_string(m_Army->GetId().GetNumber()) + "." +
                           std::to_string(m_Army->GetId().GetType());
  // The texts have no space after "for", so they begin "setting plan objective forPlan test army :
  // ", followed by the id's number and type joined by a dot.
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"setting plan objective for" + unit,
                                                          "toggling plan objective for" + unit + " Province: " +
                                                              std::to_string(m_Land[0])}));
  // The comparison above does not stop the test when it fails, so this guards the access to the
  // first line.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines()[0].file, "unitcommands");
}

TEST_F(PlanCommandsTest, AnAxisIsPostedOnlyForATheatreOrArmyWithSubUnits)
{
  EXPECT_FALSE(m_Army->PostPlanAxis(CCurrentGameState::GetInstance()->GetProvince(m_Land[1]), false))
      << "no sub-units";
  // A separate list, so that m_Land is not extended by this army.
  std::vector<int32_t> land;
  CUnit* army = MakeArmy("LKL", land);
  std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
  brigade->RegisterId(NewUnitId());
  army->AddSubUnit(std::move(brigade));
  // The same army with the same brigade is asked twice and only its kind changes, so the kind
  // alone decides between refusal and success.
  army->SetUnitKind(CUnit::KIND_DIVISION);
  EXPECT_FALSE(army->PostPlanAxis(CCurrentGameState::GetInstance()->GetProvince(m_Land[1]), false)) << "a division";
  army->SetUnitKind(CUnit::KIND_ARMY);
  EXPECT_TRUE(army->PostPlanAxis(CCurrentGameState::GetInstance()->GetProvince(m_Land[1]), false));
}

// The host plays WMA: on day 1 it sets an army's plan through its session; the client sees the same plan, and
// both machines' checksums agree day by day.
TEST_F(TwoMachineTest, APlanSetOnTheHostIsTheSameOnTheClientTheSameHourAndInTheSave)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool host)
  {
    // The returned script outlives the call to play, so it takes host by value.
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      std::vector<int32_t> land;
      // Both machines make the army in the same way before the first hour, because a command
      // posted on the host has to find the same unit on the client.
      CUnit* army = MakeArmy("WMA", land);
      const SChecksumExclusions exclusions = MachineLocalMembers();
      // The handler refers to locals of this script, so the game may advance only while the script
      // is running.
      game.SetHourEndHandler([&game, &report, army, &land, host, &exclusions]
      {
        const int32_t hours = HoursSinceStart(game);
        // Noted before anything is posted, so the host's note for hour 24 still shows the plan
        // without the commands.
        report.notes["plan at hour " + std::to_string(hours)] = WrittenMembers(army->GetPlan());
        // Only hours 24, 48 and 72 go on to the checksum; hour 25, for example, leaves a remainder
        // of 1 and returns.
        if (hours % 24 != 0 || hours / 24 < 1 || hours / 24 > DAYS)
          return;
        if (hours == 24 && host)
        {
          CSession& session = game.GetSession();
          session.PostCommand(std::make_unique<CSetPlanAttributesCommand>(
              army, true, 3, 2, 0, CFixedPoint::FromRaw(1500), CFixedPoint::FromRaw(500)));
          session.PostCommand(
              std::make_unique<CSetPlanOpsAreaCommand>(army, std::vector<int32_t>{land[0], land[1]}, false));
          session.PostCommand(std::make_unique<CSetPlanObjectivesCommand>(
              army, std::vector<CObjective>{CObjective(land[1], 300, true, 0)}));
        }
        report.days[hours / 24] = ComputeObjectChecksums(game.GetGameState(), exclusions);
      });
      if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
        report.Fail("stopped at " + DateText(game));
      // The text form is needed here, since the keys are searched for as plain strings.
      const std::string save = HeadlessTest::SaveBody(false);
      report.notes["plan in the save"] = save.find("stance=3") != std::string::npos &&
                                                 save.find("objective=") != std::string::npos
                                             ? "written"
                                             : "missing";
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  int32_t planned = 0;
  for (const auto& [key, plan] : run.host.notes)
  {
    // The notes also include the one about the save; only keys that begin with the prefix are
    // plans by hour.
    if (key.rfind("plan at hour", 0) != 0)
      continue;
    EXPECT_EQ(Note(run.client, key), plan) << key;
    planned += plan.find("ops_area") != std::string::npos ? 1 : 0;
  }
  // Two machines that both never received the plan would agree as well. At least one hour must
  // therefore show an operations area.
  EXPECT_GT(planned, 0) << "the plan arrived";
  for (const SMachineReport* report : {&run.host, &run.client})
    EXPECT_EQ(Note(*report, "plan in the save"), "written");
}

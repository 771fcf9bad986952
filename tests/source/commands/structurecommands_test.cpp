// The commands that change the order of battle's tree, on the sample world: their written forms, which are
// valid, and what merging, transferring, attaching, detaching and a new headquarters change.
#include "commands/structurecommands.h"

#include "ai/aistrategy.h"
#include "commands/commandprototypes.h"
#include "commands/disbandcommands.h"
#include "core/random.h"
#include "country/country.h"
#include "economy/construction.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/commands/twoplayerstest.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/infantrydivisions.h"
#include "support/sentcommands.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Builds units on the sample world, runs the tree commands on them and checks what is valid and
// what changed. In the single-machine tests Make supplies the units, Valid and Run take a command
// with an optional sender, and results are read from the unit pointers or, where a unit may be
// gone, from the id registry. The two-machine tests hand one play function per side to
// RunTwoMachines: both sides set up the same state in the same order, only the client posts
// commands, on day 1, and each side leaves text notes to be compared. That order matters because
// new ids are drawn from a running counter.
constexpr int32_t AUTOMATION_ASSIGN_LEADERS = 3;

// "Ann" on this machine plays LKL, "Bo" on machine 7 plays WMA; two land provinces of LKL and one of WMA.
class StructureCommandsTest : public TwoPlayersTest
{
protected:
  // The base comes first, since the lookups below need the countries and provinces in place.
  // Provinces are sorted by the first letter of the tag alone: L goes to m_Own, anything else to
  // m_Foreign, so a further country added to the loop would land in one of these two by its
  // letter.
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    for (const char* letters : {"LKL", "WMA"})
      for (const int32_t id : CCountryTag::Find(letters).GetCountry()->GetOwnedProvinces())
        if (State().GetProvince(id)->GetTemplate()->IsLand())
          (letters[0] == 'L' ? m_Own : m_Foreign).push_back(id);
    // Two provinces are needed because tests use m_Own[0] as the common ground and m_Own[1] as
    // another place. A fatal assertion in SetUp keeps the test body from running, so the bodies
    // index the lists without checking.
    ASSERT_GE(m_Own.size(), 2u);
    ASSERT_FALSE(m_Foreign.empty());
    // Every leader of LKL free, so that a pick finds one.
    for (CUnit* unit : Country("LKL").GetUnits())
      unit->SetLeader(GetNullLeader());
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }

  // A unit of the country in its list, of one sub-unit per type named.
  static CUnit* Make(const char* letters, CUnit::EKind kind, const std::vector<const char*>& types, int32_t province,
                     const char* name = "Test unit")
  {
    // The province need not belong to the country: tests put WMA units in a province of LKL, so
    // that the owner is the one thing that differs. The pointer returned is good only while the
    // unit lives; a test that merges or deletes the unit keeps its id instead.
    return MakeUnit(Country(letters), kind, types, province, name);
  }
  static std::vector<const char*> Brigades(int32_t count) { return std::vector<const char*>(count, "infantry_brigade"); }

  // Asks by id, not by pointer, because a pointer to a deleted unit may no longer be followed. The
  // id has to be copied before the command runs.
  static bool Exists(const CID& id) { return IdRegistry::Find(id) != nullptr; }

  // Land provinces only, in the order the country lists its own.
  std::vector<int32_t> m_Own;
  std::vector<int32_t> m_Foreign;
};
} // namespace

// The commands here are only built and written, not run, so the units stay as made and all seven
// commands can share the same three units.
TEST_F(StructureCommandsTest, EachKindWritesItsOwnMembersFirstReadsBackEqualAndIsRegistered)
{
  CUnit* first = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  CUnit* second = Make("LKL", CUnit::KIND_DIVISION, Brigades(2), m_Own[0]);
  CUnit* army = Make("LKL", CUnit::KIND_ARMY, {"hq_brigade"}, m_Own[0]);
  const CMergeCommand merge({first, second});
  const CReinforceCommand reinforce({second, first});
  const CTransferSubUnitCommand transfer(first->GetId(), second->GetSubUnits().front().get(), false);
  const CTransferSubUnitCommand clientOnly(first->GetId(), second->GetSubUnits().front().get(), true);
  const CAttachUnitCommand attach(first, army);
  const CDetachUnitCommand detach(first);
  const CCreateHigherCommand higher(first);
  for (const CCommand* command :
       std::vector<const CCommand*>{&merge, &reinforce, &transfer, &clientOnly, &attach, &detach, &higher})
  {
    ExpectRoundTrip(*command);
  }
  // The list keeps the order of its keys; the flag stands only where set.
  const std::string listed = TextOf(reinforce);
  // The command was given second before first. As second was made later, its number is the higher
  // one, so a list sorted by id would fail here.
  EXPECT_LT(listed.find("id=" + std::to_string(second->GetId().GetNumber())),
            listed.find("id=" + std::to_string(first->GetId().GetNumber())));
  // The flag is left out when false, not written as "no", so a text without it has to read back as
  // false; the round trip of transfer above covers that.
  EXPECT_EQ(TextOf(transfer).find("client_only"), std::string::npos);
  EXPECT_NE(TextOf(clientOnly).find("client_only=yes"), std::string::npos);
  // The creator reserves both ids, the regiment's right after the unit's: the next creator takes neither.
  EXPECT_FALSE(higher.GetNewUnitId().IsNull());
  // With a unit id numbered 500 the regiment gets 501, so the next creator may start at 502 at the
  // earliest, hence the 2. The check is a lower bound and does not ask that the numbers follow
  // without a gap.
  EXPECT_GE(CCreateHigherCommand(first).GetNewUnitId().GetNumber(), higher.GetNewUnitId().GetNumber() + 2);
}

// Read back where its ids were never reserved (a loaded save's command in flight), the command moves this machine's
// numbering past the numbers its reservation took, as in the game that reserved them; read back where they were,
// it changes nothing.
TEST_F(StructureCommandsTest, ACreatorReadBackNumbersOnPastTheIdsItCarries)
{
  CUnit* division = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  const CCreateHigherCommand higher(division);
  // The counter is noted after the constructor, so it already includes the two reserved numbers.
  // Reading the text back must leave the counter at this value in both situations below.
  const int32_t reserved = IdRegistry::GetCounter();
  const std::string text = TextOf(higher);
  ASSERT_NE(FromText(text), nullptr);
  EXPECT_EQ(IdRegistry::GetCounter(), reserved);
  // Sets the counter to the number before the unit's own, a state in which neither id of the pair
  // has been given out. If reading did not raise it again, the next unit made on this machine
  // would get an id that the command still means to use.
  IdRegistry::SetCounter(static_cast<int32_t>(higher.GetNewUnitId().GetNumber()) - 1);
  ASSERT_NE(FromText(text), nullptr);
  EXPECT_EQ(IdRegistry::GetCounter(), reserved);
  // The carried regiment id is the unit's number plus 1, so a new creator has to start beyond that
  // and not only beyond the unit's number.
  EXPECT_GT(CCreateHigherCommand(division).GetNewUnitId().GetNumber(), higher.GetNewUnitId().GetNumber() + 1);
}

// An unknown member makes the whole command unreadable: the reader gives back null, not a command
// with the member skipped, and says in the log which word it did not know.
TEST_F(StructureCommandsTest, ACommandWithAMemberNoKindKnowsIsReportedAndDropped)
{
  CUnit* unit = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  const std::string text = TextOf(CDetachUnitCommand(unit));
  const size_t open = text.find('{');
  ASSERT_NE(open, std::string::npos);
  // The extra member goes in right after the opening brace, in front of the command's own members.
  // The rest of the text stays as written, so foo is the one thing that can make the reading fail.
  const std::string extended = text.substr(0, open + 1) + " foo = { a = 1 } " + text.substr(open + 1);
  // The log is caught only from here on, after the command's text was made, so what is recorded
  // comes from the reading.
  RecordingLog log({LOG_KESTREL_ERROR});
  EXPECT_EQ(FromText(extended), nullptr);
  bool reported = false;
  for (const std::string& line : log.TrimmedTexts())
    reported = reported || line.find("Unexpected token: foo") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(StructureCommandsTest, AMergeIsValidOnlyForFreeDivisionsOfOneOwnerWithinTheDivisionSize)
{
  // The limit is read from the country, so the test follows whatever the sample world allows. It
  // must be at least 2, because the first case joins two divisions of one brigade each and expects
  // that to be valid.
  const int32_t most = Country("LKL").GetMaxBrigadesPerDivision();
  ASSERT_GE(most, 2);
  CUnit* one = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  CUnit* two = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  // Already full by itself: with a limit of 4, joining it to the one-brigade division would give
  // 5, one too many.
  CUnit* big = Make("LKL", CUnit::KIND_DIVISION, Brigades(most), m_Own[0]);
  CUnit* elsewhere = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[1]);
  CUnit* armyA = Make("LKL", CUnit::KIND_ARMY, {"hq_brigade"}, m_Own[0]);
  CUnit* armyB = Make("LKL", CUnit::KIND_ARMY, {"hq_brigade"}, m_Own[0]);
  CUnit* foreign = Make("WMA", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  CUnit* gone = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  // Built while the unit still lives, because the constructor takes unit pointers. The deletion
  // follows, so the command then names an id that nothing answers to, and its case returns a copy
  // of this command instead of building a new one.
  const CMergeCommand withGone({one, gone});
  State().DeleteUnit(gone, false, 0);
  CUnit* moving = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  // The division still stands in the same province as the others; only its path sets it apart, so
  // the case tests movement and not place.
  moving->SetPath({m_Own[1]}, true);

  // Each row differs from the first in one respect. The last row repeats the first row's two
  // divisions and changes only the sender: machine 7 plays WMA and so may not merge units of LKL.
  const struct
  {
    const char* what;
    std::function<CMergeCommand()> make;
    int32_t sender;
    bool valid;
  } cases[] = {
      {"two divisions in one province", [&] { return CMergeCommand({one, two}); }, -1, true},
      {"one unit", [&] { return CMergeCommand({one}); }, -1, false},
      {"two armies", [&] { return CMergeCommand({armyA, armyB}); }, -1, false},
      {"beyond the division size", [&] { return CMergeCommand({one, big}); }, -1, false},
      {"in two provinces", [&] { return CMergeCommand({one, elsewhere}); }, -1, false},
      {"one of them moving", [&] { return CMergeCommand({one, moving}); }, -1, false},
      {"another country's division", [&] { return CMergeCommand({one, foreign}); }, -1, false},
      {"a unit that no longer exists", [&] { return withGone; }, -1, false},
      {"sent by a machine that does not play LKL", [&] { return CMergeCommand({one, two}); }, 7, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Valid(c.make(), c.sender), c.valid) << c.what;
}

// The first unit of the list survives and keeps its own id. Each pass makes a new pair, since the
// merge deletes the second unit.
TEST_F(StructureCommandsTest, AMergeLeavesOneSurvivorWithBothSetsOfSubUnitsAndALeaderOnlyWhenAssigned)
{
  for (const bool assign : {false, true})
  {
    SCOPED_TRACE(assign ? "leaders assigned" : "leaders not assigned");
    Country("LKL").SetAutomation(AUTOMATION_ASSIGN_LEADERS, assign);
    CUnit* survivor = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
    CUnit* other = Make("LKL", CUnit::KIND_DIVISION, {"armor_brigade"}, m_Own[0]);
    const CID otherId = other->GetId();
    // Both ids are copied before the merge, as other must not be touched after it. Finding the
    // brigade under the same id afterwards shows that the sub-unit itself moved over and was not
    // replaced by a new one.
    const CID taken = other->GetSubUnits().front()->GetId();
    Run(CMergeCommand({survivor, other}));
    EXPECT_FALSE(Exists(otherId));
    ASSERT_EQ(survivor->GetSubUnits().size(), 2u);
    ASSERT_NE(IdRegistry::Find(taken), nullptr);
    EXPECT_EQ(static_cast<CSubUnit*>(IdRegistry::Find(taken))->GetUnit(), survivor);
    // Neither unit was given a leader here, and the fixture freed the country's leaders at the
    // start. A leader after the merge therefore comes from the automatic assignment, and without
    // the automation there must be none.
    EXPECT_EQ(survivor->HasLeader(), assign);
    // The province keeps its own list of units, apart from the id registry, so a deleted unit has
    // to be gone from both.
    int32_t standing = 0;
    for (const CUnit* unit : State().GetProvince(m_Own[0])->GetUnits())
      standing += unit->GetId() == otherId ? 1 : 0;
    EXPECT_EQ(standing, 0);
  }
}

TEST_F(StructureCommandsTest, ATransferKeepsTheRulesOfTheTreeAndLeavesTheRandomModeAsItWas)
{
  Country("LKL").SetAutomation(AUTOMATION_ASSIGN_LEADERS, false);
  CUnit* army = Make("LKL", CUnit::KIND_ARMY, {"hq_brigade", "infantry_brigade"}, m_Own[0]);
  CUnit* division = Make("LKL", CUnit::KIND_DIVISION, Brigades(2), m_Own[0]);
  CUnit* receiver = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0], "");
  CUnit* far = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[1]);
  CUnit* foreign = Make("WMA", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  // Valid and moves are separate on purpose. Taking an army's headquarters away or sending a
  // brigade to another province passes the validity check, yet running it changes nothing. The
  // invalid rows are run as well and must leave the sub-unit where it was.
  const struct
  {
    const char* what;
    std::function<CTransferSubUnitCommand()> make;
    bool valid;
    bool moves;
  } cases[] = {
      {"the army's headquarters", [&] { return CTransferSubUnitCommand(receiver->GetId(), army->GetSubUnits().front().get(), false); }, true, false},
      {"into a unit in another province", [&] { return CTransferSubUnitCommand(far->GetId(), division->GetSubUnits().front().get(), false); }, true, false},
      {"from another country's division", [&] { return CTransferSubUnitCommand(receiver->GetId(), foreign->GetSubUnits().front().get(), false); }, false, false},
      {"into another country's division", [&] { return CTransferSubUnitCommand(foreign->GetId(), division->GetSubUnits().front().get(), false); }, false, false},
      {"client only", [&] { return CTransferSubUnitCommand(receiver->GetId(), division->GetSubUnits().front().get(), true); }, false, false},
      {"into no unit", [&] { return CTransferSubUnitCommand(CID(), division->GetSubUnits().front().get(), false); }, false, false},
      {"a division's first brigade", [&] { return CTransferSubUnitCommand(receiver->GetId(), division->GetSubUnits().front().get(), false); }, true, true},
  };
  for (const bool mode : {false, true})
    for (const auto& c : cases)
    {
      SCOPED_TRACE(std::string(c.what) + (mode ? ", random mode on" : ", random mode off"));
      // Built anew on each pass, because the first sub-unit of the division may be another one
      // after a brigade has moved out and back.
      const CTransferSubUnitCommand command = c.make();
      const CSubUnit* subUnit = command.GetSubUnitRef().Resolve();
      ASSERT_NE(subUnit, nullptr);
      const CUnit* before = subUnit->GetUnit();
      EXPECT_EQ(Valid(command), c.valid);
      // Set just before the run and read just after it. Both values are tried, because a command
      // that simply left the mode off at its end would pass with off alone.
      SetRandomModeFlag(mode);
      Run(command);
      EXPECT_EQ(GetRandomModeFlag(), mode);
      EXPECT_EQ(subUnit->GetUnit() != before, c.moves);
      if (c.moves)
      {
        EXPECT_EQ(subUnit->GetUnit(), receiver);
        // Back, so that the next pass starts alike.
        Run(CTransferSubUnitCommand(division->GetId(), subUnit, false));
        // Fatal, because the later cases and the pass with the other mode need the division to
        // have its two brigades again.
        ASSERT_EQ(subUnit->GetUnit(), division);
      }
    }
  // The receiver named "" took a generated name.
  EXPECT_GE(receiver->GetName().GetLength(), 2);
}

// The automation is on throughout, so the division is left without a leader even where the country
// assigns leaders by itself. The fleet goes from two ships to one in the same way and keeps its
// leader.
TEST_F(StructureCommandsTest, ATransferTakesTheLeaderOfADivisionLeftWithOneOrNoSubUnitButNotOfAFleet)
{
  Country("LKL").SetAutomation(AUTOMATION_ASSIGN_LEADERS, true);
  CUnit* division = Make("LKL", CUnit::KIND_DIVISION, Brigades(2), m_Own[0]);
  CUnit* receiver = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  CUnit* fleet = Make("LKL", CUnit::KIND_NAVY, {"destroyer", "destroyer"}, m_Own[0]);
  CUnit* fleetReceiver = Make("LKL", CUnit::KIND_NAVY, {"destroyer"}, m_Own[0]);
  division->PickBestLeader();
  fleet->PickBestLeader();
  // Without a leader beforehand, the checks for a missing leader below would pass without showing
  // anything.
  ASSERT_TRUE(division->HasLeader());
  ASSERT_TRUE(fleet->HasLeader());

  Run(CTransferSubUnitCommand(receiver->GetId(), division->GetSubUnits().front().get(), false));
  EXPECT_EQ(division->GetSubUnits().size(), 1u);
  EXPECT_FALSE(division->HasLeader());
  Run(CTransferSubUnitCommand(fleetReceiver->GetId(), fleet->GetSubUnits().front().get(), false));
  EXPECT_EQ(fleet->GetSubUnits().size(), 1u);
  EXPECT_TRUE(fleet->HasLeader());

  // The last brigade out leaves an empty division, still in the game and in its province.
  Run(CTransferSubUnitCommand(receiver->GetId(), division->GetSubUnits().front().get(), false));
  EXPECT_TRUE(division->GetSubUnits().empty());
  EXPECT_FALSE(division->HasLeader());
  EXPECT_TRUE(Exists(division->GetId()));
  EXPECT_EQ(division->GetLocation(), State().GetProvince(m_Own[0]));
  // One brigade of its own and the two taken one after the other.
  EXPECT_EQ(receiver->GetSubUnits().size(), 3u);
}

TEST_F(StructureCommandsTest, AttachAndDetachHangAUnitUnderAHigherOneAndTakeItOff)
{
  CUnit* army = Make("LKL", CUnit::KIND_ARMY, {"hq_brigade"}, m_Own[0]);
  CUnit* division = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  CUnit* foreignArmy = Make("WMA", CUnit::KIND_ARMY, {"hq_brigade"}, m_Own[0]);
  EXPECT_FALSE(Valid(CAttachUnitCommand(army, division))) << "a division above an army";
  EXPECT_FALSE(Valid(CAttachUnitCommand(division, foreignArmy))) << "under another country's army";
  EXPECT_FALSE(Valid(CAttachUnitCommand(division, army), 7)) << "by a machine that does not play LKL";
  // A unit without a parent may still be detached; the command is valid and has nothing to undo.
  EXPECT_TRUE(Valid(CDetachUnitCommand(division))) << "no parent";

  Run(CAttachUnitCommand(division, army));
  EXPECT_EQ(division->GetParent(), army);
  // The link has two ends, the child's parent and the parent's list of children. Both are checked
  // after attaching and after detaching, since an update of only one would leave the tree at odds
  // with itself.
  EXPECT_TRUE(army->GetChildren().Contains(division));
  // Machine 7 does not play LKL, so running its command must leave the division under the army.
  // The same command from the player's own side then takes it off.
  Run(CDetachUnitCommand(division), 7);
  EXPECT_EQ(division->GetParent(), army);
  Run(CDetachUnitCommand(division));
  EXPECT_EQ(division->GetParent(), nullptr);
  EXPECT_FALSE(army->GetChildren().Contains(division));
}

TEST_F(StructureCommandsTest, ANewHeadquartersStandsOneLevelAboveItsUnitAndCostsATwentiethOfItsManpower)
{
  const CSubUnitDefinition& hq = *GetSubUnitDataBase()->GetNamedSubUnit(NAMED_HQ_BRIGADE);
  CCountry& lkl = Country("LKL");
  // The level above depends on the kind: a division gets an army, while an army and a fleet both
  // get a theatre.
  const struct
  {
    const char* what;
    CUnit::EKind kind;
    std::vector<const char*> types;
    CUnit::EKind higher;
  } cases[] = {
      {"a division", CUnit::KIND_DIVISION, Brigades(1), CUnit::KIND_ARMY},
      {"an army", CUnit::KIND_ARMY, {"hq_brigade"}, CUnit::KIND_THEATRE},
      {"a fleet", CUnit::KIND_NAVY, {"destroyer"}, CUnit::KIND_THEATRE},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Set again on each pass, so that the sum below always starts from 1000 and not from what the
    // case before left over.
    lkl.SetManpower(CFixedPoint(1000));
    CUnit* child = Make("LKL", c.kind, c.types, m_Own[0]);
    // Counted after the child is made and before the command runs, so a difference can come only
    // from the new headquarters.
    const int32_t theatres = lkl.GetAIStrategy().GetTheatres().GetSize();
    const CCreateHigherCommand command(child);
    const CFixedPoint cost = lkl.GetBuildCostMP(&hq, false);
    Run(command);
    auto* made = dynamic_cast<CUnit*>(IdRegistry::Find(command.GetNewUnitId()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetUnitKind(), c.higher);
    EXPECT_EQ(made->GetOwner(), lkl.GetCountryTag());
    EXPECT_EQ(child->GetParent(), made);
    EXPECT_EQ(made->GetLocation(), child->GetLocation());
    ASSERT_EQ(made->GetSubUnits().size(), 1u);
    const CSubUnit& regiment = *made->GetSubUnits().front();
    EXPECT_EQ(regiment.GetId(), CID(command.GetNewUnitId().GetType(), command.GetNewUnitId().GetNumber() + 1));
    EXPECT_EQ(regiment.GetDefinition().GetKey(), hq.GetKey());
    // Raw values are thousandths, so 1000 manpower is 1000000. With a build cost of 3, raw 3000,
    // the headquarters takes 150 and leaves 999850. The division is done in whole numbers and
    // drops any remainder, so the command has to round the same way.
    EXPECT_EQ(lkl.GetManpower().GetRaw(), 1000 * 1000 - cost.GetRaw() / 20);
    EXPECT_TRUE(lkl.GetUnits().Contains(made));
    // Only a new theatre enters the country's list of theatres, at its end; a new army leaves the
    // list as it was.
    const int32_t expected = theatres + (c.higher == CUnit::KIND_THEATRE ? 1 : 0);
    ASSERT_EQ(lkl.GetAIStrategy().GetTheatres().GetSize(), expected);
    if (c.higher == CUnit::KIND_THEATRE)
    {
      EXPECT_EQ(lkl.GetAIStrategy().GetTheatres().GetTailData()->GetUnitId(), made->GetId());
    }
    // The ids are taken now: the same command again builds nothing.
    EXPECT_FALSE(Valid(command));
  }
  // Manpower never falls below 0; an air unit gets no headquarters.
  lkl.SetManpower(hq.GetBuildCostManpower());
  CUnit* division = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  Run(CCreateHigherCommand(division));
  EXPECT_GE(lkl.GetManpower(), CFixedPoint());
  CUnit* air = Make("LKL", CUnit::KIND_AIR, {"fighter"}, m_Own[0]);
  EXPECT_FALSE(Valid(CCreateHigherCommand(air)));
  lkl.SetManpower(CFixedPoint());
  // The cost must be above 0, or having no manpower at all would still be enough. The command
  // below is a new one with ids of its own, so it is not refused for ids already taken.
  ASSERT_GT(hq.GetBuildCostManpower(), CFixedPoint());
  EXPECT_FALSE(Valid(CCreateHigherCommand(division))) << "without the manpower";
}

// Before the run the tree is theatre, army, division. The new headquarters is an army too, so it
// goes beside the old one: the theatre then has both, and the division has moved from the old to
// the new.
TEST_F(StructureCommandsTest, ANewHeadquartersTakesThePlaceOfTheChildUnderItsGrandparent)
{
  Country("LKL").SetManpower(CFixedPoint(1000));
  CUnit* theatre = Make("LKL", CUnit::KIND_THEATRE, {"hq_brigade"}, m_Own[0]);
  CUnit* army = Make("LKL", CUnit::KIND_ARMY, {"hq_brigade"}, m_Own[0]);
  CUnit* division = Make("LKL", CUnit::KIND_DIVISION, Brigades(1), m_Own[0]);
  army->SetParent(theatre);
  division->SetParent(army);
  const CCreateHigherCommand command(division);
  Run(command);
  auto* made = dynamic_cast<CUnit*>(IdRegistry::Find(command.GetNewUnitId()));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetParent(), theatre);
  EXPECT_EQ(division->GetParent(), made);
  EXPECT_FALSE(army->GetChildren().Contains(division));
}

namespace
{
// Divisions of LKL made alike on both machines in its first land province.
std::vector<CUnit*> MakeDivisions(const std::vector<int32_t>& brigades)
{
  // One division per entry, with that many brigades: {1, 1, 1, 2} makes four, the last of two
  // brigades.
  return MakeInfantryDivisions("LKL", brigades, "Division ");
}

// Type and number together, as in "4.81", so that ids which differ only in type do not look equal
// in the notes.
std::string IdText(const CID& id) { return std::to_string(id.GetType()) + "." + std::to_string(id.GetNumber()); }
} // namespace

// The client plays LKL and sends a new headquarters, a merge and a transfer of a last brigade on day 1: both
// machines build the same tree under the same ids, and their days stay equal.
TEST_F(TwoMachineTest, TreeCommandsOfTheClientBuildTheSameUnitsUnderTheSameIdsOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  // Gives the play function of one side. Everything outside the daily callback runs on both sides
  // in the same order, which is what makes the units' ids agree before the first command is sent.
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      CCountryTag::Find("LKL").GetCountry()->SetManpower(CFixedPoint(1000));
      const std::vector<CUnit*> divisions = MakeDivisions({1, 1, 1, 1, 1});
      // Copied before the days are played, since the merge deletes one of the divisions and its
      // pointer cannot be asked afterwards.
      const std::vector<CID> ids = [&divisions]
      {
        std::vector<CID> out;
        for (const CUnit* unit : divisions)
          out.push_back(unit->GetId());
        return out;
      }();
      PlayRecordedDays(game, report, DAYS, [&game, &divisions, host](int32_t day)
      {
        if (day != 1 || host)
          return;
        CSession& session = game.GetSession();
        // Only the client runs this constructor and so reserves the two new ids; the host has to
        // take them from the command, and its numbering has to move on past them.
        session.PostCommand(std::make_unique<CCreateHigherCommand>(divisions[0]));
        session.PostCommand(std::make_unique<CMergeCommand>(std::vector<const CUnit*>{divisions[1], divisions[2]}));
        session.PostCommand(std::make_unique<CTransferSubUnitCommand>(divisions[4]->GetId(),
                                                                       divisions[3]->GetSubUnits().front().get(), false));
      });
      const auto* first = dynamic_cast<CUnit*>(IdRegistry::Find(ids[0]));
      const CUnit* higher = first != nullptr ? first->GetParent() : nullptr;
      report.notes["higher"] = higher == nullptr ? "none"
                                                 : IdText(higher->GetId()) + " kind " +
                                                       std::to_string(higher->GetUnitKind()) + " regiment " +
                                                       IdText(higher->GetSubUnits().front()->GetId());
      std::string standing;
      for (const CID& id : ids)
      {
        const auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id));
        standing += unit == nullptr ? "gone " : std::to_string(unit->GetSubUnits().size()) + " ";
      }
      report.notes["divisions"] = standing;
      // Which of them the province lists, by their ids: the merged one is gone, the emptied one stays.
      std::string listed;
      const CProvince* province = first != nullptr ? first->GetLocation() : nullptr;
      // The outer loop goes over the ids, so the note follows the order in which the divisions
      // were made and does not depend on how the province orders its units.
      for (size_t i = 0; i < ids.size() && province != nullptr; ++i)
        for (const CUnit* unit : province->GetUnits())
          if (unit->GetId() == ids[i])
            listed += std::to_string(i + 1) + " ";
      report.notes["province"] = listed;
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const char* note : {"higher", "divisions", "province"})
    EXPECT_EQ(Note(run.host, note), Note(run.client, note)) << note;
  // The new unit above a division is an army, and the note holds that kind as a number, so
  // renumbering the kinds would change this text.
  EXPECT_NE(Note(run.host, "higher").find(" kind 1 regiment "), std::string::npos) << Note(run.host, "higher");
  // The merge kept the second division with both brigades; the transfer left the fourth empty.
  EXPECT_EQ(Note(run.host, "divisions"), "1 2 gone 0 2 ");
  EXPECT_EQ(Note(run.host, "province"), "1 2 4 5 ");
}

// The client sends the other tree and unit kinds on day 1: an attachment, a detachment, a reinforcement, a
// disband, a sub-unit's disband, renames (one a name only a byte blob carries) and a pride. Both machines
// keep the same units, names, manpower and dissent, and their days stay equal.
TEST_F(TwoMachineTest, UnitCommandsOfTheClientLeaveTheSameUnitsOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      CCountry& lkl = *CCountryTag::Find("LKL").GetCountry();
      lkl.SetManpower(CFixedPoint(1000));
      // Starts above 0, so that a change in either direction would show in the note.
      lkl.SetDissent(CFixedPoint(1));
      // A destroyer may be the pride in this program, alike on both machines.
      MakeReader("can_be_pride = yes\n")->ReadObject(*GetSubUnitDataBase()->GetSubUnit("destroyer"));
      const std::vector<CUnit*> divisions = MakeDivisions({1, 1, 1, 2});
      // From release() on no smart pointer owns the unit; it is handed to the country's list by
      // AddUnit below. Ids are drawn in a fixed order, army, its headquarters, fleet, ship, and
      // changing it on one side only would give the machines different ids.
      CUnit* army = CreateUnit(CUnit::KIND_ARMY, lkl.GetCountryTag()).release();
      army->RegisterId(NewUnitId());
      std::unique_ptr<CSubUnit> hq = CreateSubUnit(*GetSubUnitDataBase()->GetNamedSubUnit(NAMED_HQ_BRIGADE));
      hq->RegisterId(NewUnitId());
      army->AddSubUnit(std::move(hq));
      army->SetLocation(divisions[0]->GetLocation());
      lkl.AddUnit(army);
      // Put under the army before the days begin, so that the detachment sent later has a link to
      // undo.
      divisions[1]->SetParent(army);
      CUnit* fleet = CreateUnit(CUnit::KIND_NAVY, lkl.GetCountryTag()).release();
      fleet->RegisterId(NewUnitId());
      std::unique_ptr<CSubUnit> ship = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("destroyer"));
      ship->RegisterId(NewUnitId());
      fleet->AddSubUnit(std::move(ship));
      fleet->SetLocation(divisions[0]->GetLocation());
      lkl.AddUnit(fleet);
      // Takes the pride from every sub-unit of the country first, so that the "yes" expected at
      // the end can come only from the command.
      for (CUnit* unit : lkl.GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
          subUnit->SetPride(false);
      std::vector<CID> ids;
      for (const CUnit* unit : divisions)
        ids.push_back(unit->GetId());
      const CID armyId = army->GetId();
      const CID shipId = fleet->GetSubUnits().front()->GetId();
      const CID brigadeId = divisions[0]->GetSubUnits().front()->GetId();
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        if (day != 1 || host)
          return;
        CSession& session = game.GetSession();
        session.PostCommand(std::make_unique<CAttachUnitCommand>(divisions[0], army));
        session.PostCommand(std::make_unique<CDetachUnitCommand>(divisions[1]));
        session.PostCommand(std::make_unique<CReinforceCommand>(std::vector<const CUnit*>{divisions[0]}));
        session.PostCommand(std::make_unique<CDisbandCommand>(divisions[2]));
        session.PostCommand(std::make_unique<CDisbandRegimentCommand>(divisions[3]->GetSubUnits().back().get()));
        // 317 characters with quotes inside, to show that neither the length nor the quotes cut
        // the name short on its way to the other machine.
        session.PostCommand(std::make_unique<CRenameUnitCommand>(
            divisions[0], CString("The \"Iron\" Guard " + std::string(300, 'x'))));
        session.PostCommand(std::make_unique<CRenameSubUnitCommand>(divisions[0]->GetSubUnits().front().get(),
                                                                    CString("First \"brigade\"")));
        session.PostCommand(std::make_unique<CMakePrideCommand>(fleet->GetSubUnits().front().get()));
      });
      std::string standing;
      for (const CID& id : ids)
      {
        const auto* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id));
        standing += unit == nullptr ? "gone" : std::to_string(unit->GetSubUnits().size());
        if (unit != nullptr)
          standing += unit->GetParent() == nullptr ? " free" : unit->GetParent()->GetId() == armyId ? " under the army" : " elsewhere";
        standing += "; ";
      }
      report.notes["divisions"] = standing;
      const auto* first = dynamic_cast<CUnit*>(IdRegistry::Find(ids[0]));
      // Built from pointer and length, so the name is compared at the full length the game holds
      // for it.
      report.notes["name"] = first == nullptr ? "none" : std::string(first->GetName().GetCharPtr(), static_cast<size_t>(first->GetName().GetLength()));
      const auto* brigade = dynamic_cast<CSubUnit*>(IdRegistry::Find(brigadeId));
      report.notes["brigade"] = brigade == nullptr ? "none" : brigade->GetName().GetCharPtr();
      const auto* pride = dynamic_cast<CSubUnit*>(IdRegistry::Find(shipId));
      report.notes["pride"] = pride == nullptr ? "none" : pride->IsPride() ? "yes" : "no";
      report.notes["manpower"] = std::to_string(lkl.GetManpower().GetRaw());
      report.notes["dissent"] = std::to_string(lkl.GetDissent().GetRaw());
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  // Manpower and dissent are compared only between the machines; no amount is expected, so a
  // change in the game's costs does not break the test.
  for (const char* note : {"divisions", "name", "brigade", "pride", "manpower", "dissent"})
    EXPECT_EQ(Note(run.host, note), Note(run.client, note)) << note;
  // In order: the first was attached, the second detached, the third disbanded, and the fourth
  // lost one of its two brigades.
  EXPECT_EQ(Note(run.host, "divisions"), "1 under the army; 1 free; gone; 1 free; ");
  EXPECT_EQ(Note(run.host, "name"), "The \"Iron\" Guard " + std::string(300, 'x'));
  EXPECT_EQ(Note(run.host, "brigade"), "First \"brigade\"");
  EXPECT_EQ(Note(run.host, "pride"), "yes");
}

// The client upgrades a brigade of its division on day 1: the order it queues and the brigade that order will
// deliver carry the same ids on both machines, and their days stay equal.
TEST_F(TwoMachineTest, AClientsUpgradeQueuesTheSameOrderUnderTheSameIdsOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      CCountry& lkl = *CCountryTag::Find("LKL").GetCountry();
      lkl.SetManpower(CFixedPoint(1000));
      const std::vector<CUnit*> divisions = MakeDivisions({2});
      const CID divisionId = divisions[0]->GetId();
      const CSubUnitDefinition& infantry = *GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
      PlayRecordedDays(game, report, DAYS, [&game, &divisions, &infantry, host](int32_t day)
      {
        if (day != 1 || host)
          return;
        game.GetSession().PostCommand(
            std::make_unique<CUpgradeRegimentCommand>(divisions[0]->GetSubUnits().back().get(), infantry.GetIndex()));
      });
      std::string orders;
      // An item that is not military gives null here, and orders for other targets are passed
      // over. What is left is noted as, say, "4.90 delivers 4.91": the order's own id and that of
      // the brigade it will bring.
      for (CConstruction* item : lkl.GetConstructions())
        if (const CMilitaryConstruction* order = item->GetMilitary();
            order != nullptr && order->GetTarget() == divisionId)
          for (const auto& brigade : order->GetBrigades())
            orders += IdText(order->GetId()) + " delivers " + IdText(brigade->GetId()) + " ";
      report.notes["orders"] = orders.empty() ? "none" : orders;
      const auto* division = dynamic_cast<CUnit*>(IdRegistry::Find(divisionId));
      report.notes["division"] = division == nullptr ? "gone" : std::to_string(division->GetSubUnits().size());
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  // Checked apart from the comparison, because two machines that both queued nothing would agree
  // as well.
  EXPECT_NE(Note(run.host, "orders"), "none");
  EXPECT_EQ(Note(run.host, "orders"), Note(run.client, "orders"));
  // One of the two brigades has left the division, and its replacement is still on order when the
  // three days end.
  EXPECT_EQ(Note(run.host, "division"), "1");
  EXPECT_EQ(Note(run.client, "division"), "1");
}

// The disband, pride and rename commands on the sample world: their written forms, which are valid, and what
// each changes.
#include "commands/disbandcommands.h"

#include "ai/aistrategy.h"
#include "commands/commandprototypes.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/construction.h"
#include "map/provincetemplate.h"
#include "technology/technologystatus.h"
#include "map/theatre.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/scriptio.h"
#include "support/sentcommands.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// "Ann" on this machine plays LKL, "Bo" on machine 7 plays WMA; a land province of LKL.
class DisbandCommandsTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    // The base SetUp comes first, because Lkl() below looks up a country of the game it starts.
    TwoPlayersTest::SetUp();
    m_Land = FirstOwnedLand(Lkl());
    // Zero stands for no province. A fatal failure in SetUp keeps gtest from running the test
    // body, so the tests can use m_Land without checking it again.
    ASSERT_NE(m_Land, 0);
    // Takes the leaders off LKL's present units, so that they are free when a test calls
    // PickBestLeader.
    for (CUnit* unit : Lkl().GetUnits())
      unit->SetLeader(GetNullLeader());
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }
  CUnit* Make(CUnit::EKind kind, const std::vector<const char*>& types) const
  {
    return MakeUnit(Lkl(), kind, types, m_Land);
  }
  // Looks the object up by id, so a test can ask about a unit or sub-unit that a command has
  // deleted without touching its old pointer. The id has to be copied before the command runs.
  static bool Exists(const CID& id) { return IdRegistry::Find(id) != nullptr; }

  int32_t m_Land = 0;
};
} // namespace

TEST_F(DisbandCommandsTest, EachKindWritesItsOwnMembersFirstReadsBackEqualAndIsRegistered)
{
  CUnit* unit = Make(CUnit::KIND_DIVISION, {"infantry_brigade"});
  // The unit owns its sub-units through unique_ptr; this raw pointer is good as long as the
  // brigade stays in the unit.
  const CSubUnit* brigade = unit->GetSubUnits().front().get();
  const CString plain("The Iron Guard");
  // None of these commands is run here. They are just written and read back, so the 5 given to the
  // upgrade need not be a type that the brigade could become.
  const CDisbandCommand disband(unit);
  const CDisbandRegimentCommand regiment(brigade);
  const CMakePrideCommand pride(brigade);
  const CRenameUnitCommand rename(unit, plain);
  const CRenameSubUnitCommand renameSub(brigade, plain);
  const CRenameSubUnitCommand renameEmpty(brigade, CString());
  const CUpgradeRegimentCommand upgrade(brigade, 5);
  for (const CCommand* command :
       std::vector<const CCommand*>{&disband, &regiment, &pride, &rename, &renameSub, &renameEmpty, &upgrade})
  {
    ExpectRoundTrip(*command);
  }
  // The reader hands back a base pointer, so the dynamic_cast proves that it built the right kind
  // before the static_cast relies on it. The rename goes through bytes and the upgrade below
  // through text, which covers both forms.
  const std::unique_ptr<CCommand> back = FromBytes(WriteCommandBytes(rename));
  ASSERT_NE(dynamic_cast<const CRenameUnitCommand*>(back.get()), nullptr);
  EXPECT_EQ(static_cast<const CRenameUnitCommand&>(*back).GetNewName(), plain);
  const std::unique_ptr<CCommand> upgraded = FromText(TextOf(upgrade));
  ASSERT_NE(dynamic_cast<const CUpgradeRegimentCommand*>(upgraded.get()), nullptr);
  EXPECT_EQ(static_cast<const CUpgradeRegimentCommand&>(*upgraded).GetTarget(), 5);
}

namespace
{
// The order an upgrade leaves in the queue, and what it cost the owner's manpower.
struct SUpgraded
{
  // Points into the country's construction queue and owns nothing.
  const CMilitaryConstruction* order = nullptr;
  int64_t manpowerSpent = 0;
};
} // namespace

TEST_F(DisbandCommandsTest, AnUpgradeIsCreditedAtLeastAsAFullStrengthSubUnitAndOrdersItsSuccessor)
{
  const CSubUnitDefinition& infantry = *GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
  ASSERT_TRUE(Lkl().GetTechnologyStatus().IsUnitAvailable(infantry));
  // Raises a fresh division, upgrades its last brigade at the given percentage of full strength
  // and reports the result. The checks inside are EXPECTs because a gtest ASSERT returns without a
  // value, which a lambda returning SUpgraded does not allow; the null checks on the orders
  // therefore follow the two calls.
  const auto upgradeAt = [&](int32_t percent) -> SUpgraded
  {
    // Two brigades, so that one is left in the division to count after the upgraded one has gone.
    CUnit* unit = Make(CUnit::KIND_DIVISION, {"infantry_brigade", "infantry_brigade"});
    CSubUnit* old = unit->GetSubUnits().back().get();
    // Works on the raw value, in thousandths, and divides first: a maximum of 3, raw 3000, at 40
    // percent gives 3000 / 100 * 40 = 1200, that is 1.2.
    old->SetManpowerStrength(CFixedPoint::FromRaw(infantry.GetMaxManpowerStrength().GetRaw() / 100 * percent));
    old->SetEquipmentStrength(CFixedPoint::FromRaw(infantry.GetMaxEquipmentStrength().GetRaw() / 100 * percent));
    old->SetName("Old guard");
    // Copied now, because the upgrade destroys the sub-unit and with it the object that old points
    // to.
    const CID oldId = old->GetId();
    // Read after Make, so that the difference checked below holds just the ids drawn by the
    // upgrade.
    const int32_t counter = GetUnitIdCounter();
    // Both calls start from the same 500, which makes the amounts they spend comparable.
    Lkl().SetManpower(CFixedPoint(500));
    const CUpgradeRegimentCommand upgrade(old, infantry.GetIndex());
    EXPECT_TRUE(IsValidFrom(upgrade, m_Machine));
    Run(upgrade);
    EXPECT_FALSE(Exists(oldId)) << percent;
    EXPECT_EQ(unit->GetSubUnits().size(), 1u) << percent;
    // Four ids from the game's counter: the order, the delivered unit and its deployment, the brigade.
    EXPECT_EQ(GetUnitIdCounter(), counter + 4) << percent;
    // The new order is expected at the tail of the queue. On the second call the first order is
    // still ahead of it.
    const CMilitaryConstruction* order = Lkl().GetConstructions().IsEmpty() ? nullptr : Lkl().GetConstructions().GetTailData()->GetMilitary();
    EXPECT_NE(order, nullptr) << percent;
    if (order != nullptr)
    {
      EXPECT_EQ(order->GetTarget(), unit->GetId());
      EXPECT_EQ(order->GetId().GetType(), oldId.GetType());
      EXPECT_EQ(order->GetBrigades().size(), 1u);
      // The successor takes over the name of the brigade it replaces.
      EXPECT_EQ(order->GetBrigades().front()->GetName(), CString("Old guard"));
      EXPECT_EQ(order->GetBrigades().front()->GetType(), &infantry);
      EXPECT_GE(order->GetCost(), CFixedPoint());
      EXPECT_GE(order->GetDuration(), CFixedPoint());
    }
    // 500 is 500000 in raw thousandths, so the difference is what the upgrade took: with 498.5
    // left it would be 500000 - 498500 = 1500.
    return {order, int64_t{500000} - Lkl().GetManpower().GetRaw()};
  };
  // The first order must outlive the second upgrade, since weak.order is still read after both
  // calls.
  const SUpgraded weak = upgradeAt(40);
  const SUpgraded full = upgradeAt(100);
  ASSERT_NE(weak.order, nullptr);
  ASSERT_NE(full.order, nullptr);
  // Below full is credited as full, in manpower and in money.
  EXPECT_EQ(weak.manpowerSpent, full.manpowerSpent);
  EXPECT_EQ(weak.order->GetCost(), full.order->GetCost());
  EXPECT_EQ(weak.order->GetDuration(), full.order->GetDuration());
}

TEST_F(DisbandCommandsTest, AnUpgradeIsRefusedAwayFromABaseCutOffFromTheCapitalForAnotherMachineOrAnUnknownType)
{
  const int32_t infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade")->GetIndex();
  // A province of LKL's outside its capital's owner area, when it has one.
  int32_t cutOff = 0;
  // The loop does not stop at a match, so the last fitting province is kept. With none, cutOff
  // stays 0 and the case that needs it is skipped.
  for (const int32_t id : Lkl().GetOwnedProvinces())
  {
    const CProvince* province = State().GetProvince(id);
    if (province->GetOwnerArea() != Lkl().GetCapitalArea())
      cutOff = id;
  }
  CUnit* fleet = Make(CUnit::KIND_NAVY, {"destroyer"});
  CUnit* division = Make(CUnit::KIND_DIVISION, {"infantry_brigade"});
  const struct
  {
    const char* what;
    CUnit* unit;
    int32_t location;
    // GetCount() is used as the first index past the end and -1 as the one before the start, so
    // both edges of the range are tried.
    int32_t target;
    // -1 stands for this machine, which plays LKL; 7 is the other player's machine.
    int32_t sender;
  } cases[] = {
      {"a fleet at a province without a naval base", fleet, m_Land, infantry, -1},
      {"a type index outside the database", division, m_Land, GetSubUnitDataBase()->GetCount(), -1},
      {"a negative type index", division, m_Land, -1, -1},
      {"by a machine that does not play LKL", division, m_Land, infantry, 7},
      {"a unit outside the capital's owner area", division, cutOff, infantry, -1},
  };
  for (const auto& c : cases)
  {
    if (c.location == 0)
      continue;
    // The location is set anew for each case, because the division is shared by several of them
    // and the fleet has to stand at the land province.
    c.unit->SetLocation(State().GetProvince(c.location));
    const CSubUnit* subUnit = c.unit->GetSubUnits().front().get();
    if (c.unit->IsNavy())
    {
      // Checks the premise of the fleet case: with a naval base here, a refusal would have to come
      // from something else.
      ASSERT_LE(State().GetProvince(c.location)->GetNavalBaseLevel(), CFixedPoint());
    }
    // A refusal has to leave both sides alone: the sub-unit still exists under this id, and the
    // queue has not grown.
    const CID id = subUnit->GetId();
    const int32_t queued = Lkl().GetConstructions().GetSize();
    Run(CUpgradeRegimentCommand(subUnit, c.target), c.sender);
    EXPECT_TRUE(Exists(id)) << c.what;
    EXPECT_EQ(Lkl().GetConstructions().GetSize(), queued) << c.what;
  }
  // The last case may have left the division in the cut-off province. Back home the same division
  // passes, which shows that the refusals came from the changed condition and not from the
  // division itself.
  division->SetLocation(State().GetProvince(m_Land));
  EXPECT_TRUE(IsValidFrom(CUpgradeRegimentCommand(division->GetSubUnits().front().get(), infantry), m_Machine))
      << "the same sub-unit from its owner's machine, at home";
}

TEST_F(DisbandCommandsTest, ADisbandReturnsTheShareOfTheManpowerCostItsStrengthHoldsAndTheLeaderOnLand)
{
  Lkl().SetManpower(CFixedPoint(10));
  CUnit* unit = Make(CUnit::KIND_DIVISION, {"infantry_brigade", "infantry_brigade"});
  const CSubUnitDefinition& aggregate = unit->GetAggregateType();
  ASSERT_GT(aggregate.GetMaxManpowerStrength(), CFixedPoint());
  // Half of the aggregate's strength.
  const int64_t half = int64_t{aggregate.GetMaxManpowerStrength().GetRaw()} / 2;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    subUnit->SetManpowerStrength(CFixedPoint::FromRaw(static_cast<int32_t>(half / 2)));
  // The unit needs a leader before it is disbanded, or there would be none to find among the
  // active ones afterwards.
  unit->PickBestLeader();
  ASSERT_TRUE(unit->HasLeader());
  CLeader* leader = unit->GetLeader();
  const CID id = unit->GetId();
  // The expected refund is worked out while the unit still exists. The ratio is in thousandths:
  // 3000 * 1000 / 6000 = 500, and a build cost of 4000 raw then gives back 4000 * 500 / 1000 =
  // 2000. The 64-bit type keeps the products from overflowing.
  const int64_t ratio = int64_t{unit->GetManpowerStrength().GetRaw()} * 1000 / aggregate.GetMaxManpowerStrength().GetRaw();
  const int64_t refund = int64_t{aggregate.GetBuildCostManpower().GetRaw()} * ratio / 1000;
  // Allows one thousandth either way, since the halvings and the ratio cut off remainders.
  EXPECT_NEAR(static_cast<double>(ratio), 500.0, 1.0);

  // The refused attempt goes first, on the same unit, so that the unit is still there for the
  // owner's command to remove.
  Run(CDisbandCommand(unit), 7);
  ASSERT_TRUE(Exists(id)) << "a machine that does not play LKL";
  Run(CDisbandCommand(unit));
  EXPECT_FALSE(Exists(id));
  // 10000 is the raw form of the 10 set at the start, so the refund is added to the stock and does
  // not replace it.
  EXPECT_EQ(Lkl().GetManpower().GetRaw(), 10000 + refund);
  EXPECT_GT(refund, 0);
  EXPECT_TRUE(Lkl().GetActiveLeaders().Contains(leader));
  // The leader outlives the unit and must not keep a pointer to it.
  EXPECT_EQ(leader->GetUnit(), nullptr);
}

TEST_F(DisbandCommandsTest, ATheatreLevelUnitTakesItsTheatreAlongOnlyWhileTheTheatreHoldsNoProvinces)
{
  for (const bool holding : {false, true})
  {
    SCOPED_TRACE(holding ? "holding a province" : "holding none");
    CUnit* unit = Make(CUnit::KIND_THEATRE, {"hq_brigade"});
    auto* theatre = new CTheatre(Lkl().GetCountryTag());
    theatre->RegisterId(NewTheatreId());
    // The link between the two is the unit's id; GetOwnerTheatre has to find the theatre through
    // it before the disband is tried.
    theatre->SetUnitId(unit->GetId());
    // Kept as an id because the disband may destroy the theatre. From there on the test does not
    // follow the theatre pointer.
    const CID theatreId = theatre->GetId();
    Lkl().GetAIStrategy().GetTheatres().Append(theatre);
    if (holding)
      theatre->AddProvince(State().GetProvince(m_Land));
    ASSERT_EQ(unit->GetOwnerTheatre(), theatre);
    Run(CDisbandCommand(unit));
    EXPECT_EQ(Exists(theatreId), holding);
    bool listed = false;
    // Being gone from the registry is not enough: a removed theatre must leave the country's list
    // too, and one that holds a province must stay in both.
    for (const CTheatre* kept : Lkl().GetAIStrategy().GetTheatres())
      listed = listed || kept->GetId() == theatreId;
    EXPECT_EQ(listed, holding);
  }
}

TEST_F(DisbandCommandsTest, ADisbandedRegimentLeavesItsUnitAndTheGame)
{
  CUnit* unit = Make(CUnit::KIND_DIVISION, {"infantry_brigade", "armor_brigade"});
  const CSubUnit* gone = unit->GetSubUnits().back().get();
  const CID id = gone->GetId();
  Run(CDisbandRegimentCommand(gone), 7);
  ASSERT_TRUE(Exists(id));
  // Set to a known amount right before the valid command. Disbanding a whole unit gives manpower
  // back, while a single regiment leaves this 3 as it is.
  Lkl().SetManpower(CFixedPoint(3));
  Run(CDisbandRegimentCommand(gone));
  EXPECT_FALSE(Exists(id));
  EXPECT_EQ(unit->GetSubUnits().size(), 1u);
  EXPECT_EQ(Lkl().GetManpower(), CFixedPoint(3)) << "nothing refunded";
}

// A carrier disbanded leaves its air group in the game with a base of its own: not the ship's, its owner's
// nearest air base when it has one, and the null order in place of its carrier duty.
TEST_F(DisbandCommandsTest, ADisbandedCarriersAirGroupTakesABaseOfItsOwnAndTheNullOrder)
{
  CUnit* fleet = Make(CUnit::KIND_NAVY, {"carrier"});
  // The carrier base is reached through CShip, not through the general sub-unit, hence the cast.
  auto* carrier = dynamic_cast<CShip*>(fleet->GetSubUnits().front().get());
  ASSERT_NE(carrier, nullptr);
  ASSERT_TRUE(carrier->GetDefinition().IsCarrier());
  CUnit* air = Make(CUnit::KIND_AIR, {"cag_fighter"});
  // Puts the air group into the state of one on carrier duty, with its base on the ship and its
  // order protecting it, which the disband then has to undo.
  air->SetBase(&carrier->GetCarrierBase());
  air->SetOrder(CreateOrder(air, KEYWORD_CARRIER_PROTECTION, air->GetLocation()));
  ASSERT_EQ(air->GetOrderType(), KEYWORD_CARRIER_PROTECTION);
  const CID airId = air->GetId();
  CProvince* where = air->GetLocation();
  // The day's knowledge lists the bases; before it, the one LKL is given here.
  CProvince* airfield = State().GetProvince(m_Land);
  // With the list emptied first, the airfield is the one candidate, so the base expected at the
  // end is certain.
  Lkl().GetAirBases().RemoveAll();
  Lkl().GetAirBases().Append(airfield);

  Run(CDisbandRegimentCommand(carrier));
  ASSERT_TRUE(fleet->GetSubUnits().empty());
  // Checks the pointer against the registry before the lines below use it.
  ASSERT_EQ(IdRegistry::Find(airId), air) << "the air group stays";
  EXPECT_EQ(air->GetOrderType(), KEYWORD_NONE);
  // A new base does not move the air group: it stays where it was.
  EXPECT_EQ(air->GetLocation(), where);
  ASSERT_NE(air->GetBase(), nullptr);
  EXPECT_EQ(air->GetBase(), &airfield->GetAirBase());
}

TEST_F(DisbandCommandsTest, AShipOfATypeThatCannotBeThePrideIsRefused)
{
  CUnit* fleet = Make(CUnit::KIND_NAVY, {"destroyer"});
  const CSubUnit* ship = fleet->GetSubUnits().front().get();
  ASSERT_FALSE(ship->GetDefinition().CanBePride());
  // Shows that the command arrives and can be read, so the refusal below comes from its validity
  // check and not from a failed reading.
  ASSERT_NE(ReceivedFrom(CMakePrideCommand(ship), m_Machine), nullptr);
  EXPECT_FALSE(IsValidFrom(CMakePrideCommand(ship), m_Machine));
}

// The sample's destroyer may not be the pride: here it may, for as long as the test runs. The first pride costs
// nothing, the same ship again the full base dissent, another of the same model and hull the full base too, and
// the mark stands on one ship only.
TEST_F(DisbandCommandsTest, ThePrideMarkMovesToTheNamedShipForTheRedesignationsDissent)
{
  // The definition is shared through the database, so a change to it reaches every destroyer, in
  // later tests as well unless it is put back.
  CSubUnitDefinition& destroyer = *GetSubUnitDataBase()->GetSubUnit("destroyer");
  CSubUnitDefinition saved;
  saved.CopyFrom(destroyer);
  // A shared_ptr built from nullptr and a deleter still calls the deleter, so the definition is
  // restored on any way out of the test, a failed ASSERT included. Since saved is declared
  // earlier, it is destroyed later and is still there when the deleter copies from it.
  const std::shared_ptr<void> restore(nullptr, [&destroyer, &saved](void*) { destroyer.CopyFrom(saved); });
  MakeReader("can_be_pride = yes\n")->ReadObject(destroyer);
  ASSERT_TRUE(destroyer.CanBePride());
  const auto fleetOf = [this] { return Make(CUnit::KIND_NAVY, {"destroyer"})->GetSubUnits().front().get(); };
  CSubUnit* first = fleetOf();
  CSubUnit* second = fleetOf();
  ASSERT_TRUE(first->GetDefinition().CanBePride());
  // Clears marks that LKL's ships may already carry; otherwise the first step would count as a
  // redesignation and cost dissent.
  for (CUnit* unit : Lkl().GetUnits())
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      subUnit->SetPride(false);
  const CFixedPoint base = GetDefine(DEFINE_MILITARY_PRIDE_BASE_REDESIGNATION_DISSENT);
  ASSERT_GT(base, CFixedPoint());
  Lkl().SetDissent(CFixedPoint(1));
  const struct
  {
    const char* what;
    CSubUnit* ship;
    int32_t sender;
    // The total expected after the step, not its price: with a base of 2, the four steps would end
    // at 1, 1, 3 and 5.
    CFixedPoint dissent;
    CSubUnit* pride;
  } steps[] = {
      {"by a machine that does not play LKL", first, 7, CFixedPoint(1), nullptr},
      {"the first pride", first, -1, CFixedPoint(1), first},
      {"the same ship again", first, -1, CFixedPoint(1) + base, first},
      {"another ship of the same model and hull", second, -1, CFixedPoint(1) + base + base, second},
  };
  // The steps share one country and must run in this order, as each expects the dissent and the
  // mark that the step before it left.
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.what);
    Run(CMakePrideCommand(step.ship), step.sender);
    EXPECT_EQ(Lkl().GetDissent(), step.dissent);
    EXPECT_EQ(first->IsPride(), step.pride == first);
    EXPECT_EQ(second->IsPride(), step.pride == second);
  }
}

TEST_F(DisbandCommandsTest, RenamesTakeTheNameAsGivenAndOnlyFromTheOwnersMachine)
{
  CUnit* unit = Make(CUnit::KIND_DIVISION, {"infantry_brigade"});
  CSubUnit* brigade = unit->GetSubUnits().front().get();
  brigade->SetName("First brigade");
  const struct
  {
    const char* what;
    CString name;
    int32_t sender;
    bool taken;
  } cases[] = {
      {"by a machine that does not play LKL", CString("Iron Guard"), 7, false},
      {"a plain name", CString("Iron Guard"), -1, true},
      {"a name with a quote", CString("The \"Iron\" Guard"), -1, true},
      {"a name of 10,000 characters", CString(std::string(10000, 'x')), -1, true},
      {"a name with a line break", CString("Iron\nGuard"), -1, true},
      {"the empty name", CString(), -1, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Taken afresh in each case, because accepted names stay in place for the next one. A refused
    // rename must leave exactly these.
    const CString unitBefore = unit->GetName();
    const CString brigadeBefore = brigade->GetName();
    Run(CRenameUnitCommand(unit, c.name), c.sender);
    Run(CRenameSubUnitCommand(brigade, c.name), c.sender);
    EXPECT_EQ(unit->GetName(), c.taken ? c.name : unitBefore);
    EXPECT_EQ(brigade->GetName(), c.taken ? c.name : brigadeBefore);
  }
}

// Names a player gave survive the save in both forms, also in the order an upgrade queues, and the loaded
// game saves the same bytes.
TEST_F(DisbandCommandsTest, GivenNamesOfAnyLengthOrWithQuotesSurviveTheSave)
{
  const CString quoted("The \"Iron\" Guard");
  const CString longName(std::string(10000, 'x'));
  CUnit* unit = Make(CUnit::KIND_DIVISION, {"infantry_brigade", "infantry_brigade"});
  const CID unitId = unit->GetId();
  // The front brigade stays in the division while the back one is replaced, so this id still finds
  // a sub-unit after the upgrade.
  const CID kept = unit->GetSubUnits().front()->GetId();
  Run(CRenameUnitCommand(unit, quoted));
  Run(CRenameSubUnitCommand(unit->GetSubUnits().front().get(), longName));
  // Renamed before the upgrade, because the name has to pass from the old brigade to the one in
  // the order.
  Run(CRenameSubUnitCommand(unit->GetSubUnits().back().get(), quoted));
  Lkl().SetManpower(CFixedPoint(500));
  Run(CUpgradeRegimentCommand(unit->GetSubUnits().back().get(),
                              GetSubUnitDataBase()->GetSubUnit("infantry_brigade")->GetIndex()));
  // One brigade left means that the upgrade went through, so the tail of the queue is its order.
  ASSERT_EQ(unit->GetSubUnits().size(), 1u);
  const CID order = Lkl().GetConstructions().GetTailData()->GetId();
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    // Saved anew in each pass, so the binary pass saves the game that was just loaded from text,
    // and a loss in either form shows up.
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    // Loading builds the objects anew, so they are looked up by the ids noted before and not
    // through the earlier pointers.
    const auto* loaded = dynamic_cast<const CUnit*>(IdRegistry::Find(unitId));
    const auto* brigade = dynamic_cast<const CSubUnit*>(IdRegistry::Find(kept));
    auto* construction = dynamic_cast<CConstruction*>(IdRegistry::Find(order));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(brigade, nullptr);
    ASSERT_NE(construction, nullptr);
    ASSERT_NE(construction->GetMilitary(), nullptr);
    EXPECT_EQ(loaded->GetName(), quoted);
    EXPECT_EQ(brigade->GetName(), longName);
    ASSERT_EQ(construction->GetMilitary()->GetBrigades().size(), 1u);
    EXPECT_EQ(construction->GetMilitary()->GetBrigades().front()->GetName(), quoted);
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "");
  }
}

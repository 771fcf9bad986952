// The deploy and remove-deployment commands on the sample world: their written forms, which are valid, and
// what a deployment to a province, onto a unit and its removal change.
#include "commands/deploymentcommands.h"

#include "commands/commandprototypes.h"
#include "commands/productioncommands.h"
#include "config/defines.h"
#include "economy/construction.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/sentcommands.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// "Ann" on this machine plays LKL, "Bo" on machine 7 plays WMA; LKL holds a division of one brigade waiting in
// its deployment list and a building deployment, and 1000 men.
class DeploymentCommandsTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    // The base class sets up the world and the two players first; the capital, the pool and the
    // provinces below are read from that world.
    TwoPlayersTest::SetUp();
    m_Capital = Lkl().GetActingCapitalLocation();
    ASSERT_NE(m_Capital, nullptr);
    // Enough men for every deployment here.
    Lkl().SetManpower(CFixedPoint(1000));
    m_Unit = Pool(Brigade());
    auto building = std::make_unique<CBuildingDeployment>(Lkl().GetCountryTag());
    building->RegisterId(NewUnitId());
    // The id is read before the deployment is moved into the list, as the local pointer is null
    // afterwards. The same order is kept in Pool.
    m_Building = building->GetId();
    Lkl().AddDeployment(std::move(building));
    // The last land province in WMA's list wins. Sea provinces are passed over so that a refusal
    // there comes from the owner and not from the terrain.
    for (const int32_t id : CCountryTag::Find("WMA").GetCountry()->GetOwnedProvinces())
      if (State().GetProvince(id)->GetTemplate()->IsLand())
        m_Foreign = id;
    ASSERT_NE(m_Foreign, 0);
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }
  // Division and brigade are registered under ids of their own, which lets a test find either of
  // them through IdRegistry after a command has moved it.
  static std::unique_ptr<CUnit> Brigade(const char* letters = "LKL")
  {
    auto division = std::make_unique<CArmy>(CCountryTag::Find(letters));
    division->RegisterId(NewUnitId());
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    brigade->RegisterId(NewUnitId());
    division->AddSubUnit(std::move(brigade));
    return division;
  }
  // The unit waits in LKL's list; the deployment's id is answered.
  static CID Pool(std::unique_ptr<CUnit> unit)
  {
    auto deployment = std::make_unique<CUnitDeployment>(Lkl().GetCountryTag());
    deployment->RegisterId(NewUnitId());
    // The deployment takes the unit over, so from here on the unit is reached through the
    // deployment or through its own id.
    deployment->SetUnit(std::move(unit));
    const CID id = deployment->GetId();
    Lkl().AddDeployment(std::move(deployment));
    return id;
  }
  static CUnit* Placed(std::unique_ptr<CUnit> unit, const char* letters, CProvince* where)
  {
    // The country receives the unit as a plain pointer, and the pointer handed back is for looking
    // at it, not for deleting it.
    CUnit* raw = unit.release();
    raw->SetLocation(where);
    CCountryTag::Find(letters).GetCountry()->AddUnit(raw);
    return raw;
  }
  static bool Listed(const CID& id) { return FindCountryDeployment(CCountryTag::Find("LKL"), id) != nullptr; }

  CProvince* m_Capital = nullptr;
  // The id of the deployment, not of the unit waiting inside it, which has a different id. The
  // deploy and remove commands name the deployment.
  CID m_Unit;
  CID m_Building;
  // Stays 0 when WMA owns no land province, which SetUp refuses.
  int32_t m_Foreign = 0;
};
} // namespace

TEST_F(DeploymentCommandsTest, EachKindWritesItsOwnMembersFirstReadsBackEqualAndIsRegistered)
{
  // An empty target id together with a province places the unit on the map; a target id together
  // with province 0 joins it to a unit.
  const CDeployUnitCommand deploy(CCountryTag::Find("LKL"), m_Unit, CID(), m_Capital->GetId());
  const CRemoveDeploymentCommand remove(CCountryTag::Find("LKL").GetIndex(), m_Unit);
  for (const CCommand* command : std::vector<const CCommand*>{&deploy, &remove})
  {
    ExpectRoundTrip(*command);
  }
  // The deploy command names its country by letters, the removal by its index.
  EXPECT_NE(TextOf(deploy).find("country=\"LKL\""), std::string::npos) << TextOf(deploy);
  EXPECT_NE(TextOf(remove).find("country=" + std::to_string(CCountryTag::Find("LKL").GetIndex())),
            std::string::npos)
      << TextOf(remove);
  // A country index outside the table does not read.
  std::string outside = TextOf(remove);
  // The count of countries is one past the last index, so putting it in place of LKL's index gives
  // the smallest number outside the table.
  const std::string index = "country=" + std::to_string(CCountryTag::Find("LKL").GetIndex());
  outside.replace(outside.find(index), index.size(), "country=" + std::to_string(State().GetCountryCount()));
  EXPECT_EQ(FromText(outside), nullptr);
}

TEST_F(DeploymentCommandsTest, ADeploymentIsValidOnlyForItsOwnCountryWhereItMayGo)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  // Both units stand in LKL's capital, so the place is the same and the owner alone separates the
  // accepted target from the refused one.
  CUnit* own = Placed(Brigade(), "LKL", m_Capital);
  CUnit* foreign = Placed(Brigade("WMA"), "WMA", m_Capital);
  const int32_t capital = m_Capital->GetId();
  const struct
  {
    const char* what;
    // The command is built when its case is checked, from the ids the fixture holds at that time.
    std::function<CDeployUnitCommand()> make;
    // Machine 7 plays WMA, and -1 is used where the sender is to be LKL's own machine. The case
    // for WMA's list is sent by 7, so that the missing entry refuses it and not a wrong sender.
    int32_t sender;
    bool valid;
  } cases[] = {
      {"to the capital", [&] { return CDeployUnitCommand(lkl, m_Unit, CID(), capital); }, -1, true},
      {"onto an own unit", [&] { return CDeployUnitCommand(lkl, m_Unit, own->GetId(), 0); }, -1, true},
      {"by a machine that does not play LKL", [&] { return CDeployUnitCommand(lkl, m_Unit, CID(), capital); }, 7, false},
      {"to province 0", [&] { return CDeployUnitCommand(lkl, m_Unit, CID(), 0); }, -1, false},
      {"to another country's province", [&] { return CDeployUnitCommand(lkl, m_Unit, CID(), m_Foreign); }, -1, false},
      {"for a country whose list lacks it", [&] { return CDeployUnitCommand(CCountryTag::Find("WMA"), m_Unit, CID(), capital); }, 7, false},
      {"onto another country's unit", [&] { return CDeployUnitCommand(lkl, m_Unit, foreign->GetId(), 0); }, -1, false},
      {"a building, which cannot be placed yet", [&] { return CDeployUnitCommand(lkl, m_Building, CID(), capital); }, -1, false},
      {"a building onto a unit", [&] { return CDeployUnitCommand(lkl, m_Building, own->GetId(), 0); }, -1, false},
      {"an id the list lacks", [&] { return CDeployUnitCommand(lkl, own->GetId(), CID(), capital); }, -1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Valid(c.make(), c.sender), c.valid) << c.what;
  // The removal follows the same two rules: the sender must play the country, and the country's
  // own list must hold the deployment.
  EXPECT_TRUE(Valid(CRemoveDeploymentCommand(lkl.GetIndex(), m_Unit)));
  EXPECT_FALSE(Valid(CRemoveDeploymentCommand(lkl.GetIndex(), m_Unit), 7));
  EXPECT_FALSE(Valid(CRemoveDeploymentCommand(CCountryTag::Find("WMA").GetIndex(), m_Unit), 7));
}

TEST_F(DeploymentCommandsTest, ADeployedUnitStandsInItsProvinceOrJoinsItsTargetAndLeavesTheList)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  const auto* first = dynamic_cast<CUnitDeployment*>(FindCountryDeployment(lkl, m_Unit));
  ASSERT_NE(first, nullptr);
  // The unit's id is kept because the deployment leaves the list when the command runs, and the
  // pointer to it must not be used after that.
  const CID unitId = first->GetUnit()->GetId();
  Run(CDeployUnitCommand(lkl, m_Unit, CID(), m_Capital->GetId()));
  EXPECT_FALSE(Listed(m_Unit));
  auto* placed = dynamic_cast<CUnit*>(IdRegistry::Find(unitId));
  ASSERT_NE(placed, nullptr);
  // The placement is recorded in three places that must agree: the country's units, the unit's
  // location and the province's units.
  EXPECT_TRUE(Lkl().GetUnits().Contains(placed));
  EXPECT_EQ(placed->GetLocation(), m_Capital);
  EXPECT_TRUE(m_Capital->GetUnits().Contains(placed));

  // A division of one brigade onto a division hands its brigade over.
  const CID second = Pool(Brigade());
  const auto* waiting = dynamic_cast<CUnitDeployment*>(FindCountryDeployment(lkl, second));
  ASSERT_NE(waiting, nullptr);
  // The brigade's id is taken while it still waits, to prove later that the same brigade moved
  // across and was not made anew.
  const CID brigade = waiting->GetUnit()->GetSubUnits().front()->GetId();
  Run(CDeployUnitCommand(lkl, second, placed->GetId(), 0));
  EXPECT_FALSE(Listed(second));
  // One brigade from the first division and one handed over make two.
  EXPECT_EQ(placed->GetSubUnits().size(), 2u);
  ASSERT_NE(IdRegistry::Find(brigade), nullptr);
  EXPECT_EQ(static_cast<CSubUnit*>(IdRegistry::Find(brigade))->GetUnit(), placed);

  // A building given a target stays in the list.
  Run(CDeployUnitCommand(lkl, m_Building, placed->GetId(), 0));
  EXPECT_TRUE(Listed(m_Building));
}

// The men a division of one brigade stands for are charged at the initial strength when it is deployed, which
// LKL's pool must hold; the division starts without organisation and LKL's player is told. A fleet needs a naval
// base where it goes.
TEST_F(DeploymentCommandsTest, ADeployedDivisionPaysItsMenStartsDisorganisedAndIsAnnounced)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  const auto* first = dynamic_cast<CUnitDeployment*>(FindCountryDeployment(lkl, m_Unit));
  ASSERT_NE(first, nullptr);
  const CSubUnit& brigade = *first->GetUnit()->GetSubUnits().front();
  // The share of full strength times the build cost. The result is a value of its own, so it stays
  // usable after the brigade has left the deployment.
  const CFixedPoint men = (brigade.GetManpowerStrength() / brigade.GetDefinition().GetMaxManpowerStrength()) *
                          brigade.GetDefinition().GetBuildCostManpower();
  ASSERT_GT(men, CFixedPoint());
  const CID unitId = first->GetUnit()->GetId();
  const int32_t capital = m_Capital->GetId();
  // The smallest step of the fixed-point type, 0.001, below the need is enough to refuse the
  // command, so the pool must cover the full amount.
  Lkl().SetManpower(men - CFixedPoint::FromRaw(1));
  EXPECT_FALSE(Valid(CDeployUnitCommand(lkl, m_Unit, CID(), capital))) << "a man short";
  // A round pool known in advance makes the charge below exact: 500 less the men times the initial
  // strength. Validity asks for the full men, while the charge is scaled by that define.
  Lkl().SetManpower(CFixedPoint(500));
  // Messages from earlier steps would otherwise be added to the announced list.
  CMessageHandler::Get().ClearHandledMessages();
  Run(CDeployUnitCommand(lkl, m_Unit, CID(), capital));
  auto* placed = dynamic_cast<CUnit*>(IdRegistry::Find(unitId));
  ASSERT_NE(placed, nullptr);
  EXPECT_FALSE(placed->IsPooled()) << "a placed unit draws its supplies";
  EXPECT_EQ(placed->GetSubUnits().front()->GetOrganisation(), CFixedPoint());
  EXPECT_EQ(Lkl().GetManpower(),
            CFixedPoint(500) - men * GetDefine(DEFINE_MILITARY_INITIAL_UNIT_MANPOWER_STRENGTH));
  // Comparing the whole list proves three things at once: one announcement was made, the unit's
  // name comes before the location's, and both texts are right.
  std::vector<std::string> announced;
  for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    if (message.GetType() != nullptr && message.GetType()->GetName() == CString("UNITDEPLOYED"))
      for (const auto& variable : message.GetTextVariables())
        if (variable.key == CString("UNIT") || variable.key == CString("LOCATION"))
          announced.emplace_back(variable.value.GetCharPtr());
  EXPECT_EQ(announced, (std::vector<std::string>{placed->GetName().GetCharPtr(), m_Capital->GetName().GetCharPtr()}));

  auto fleet = std::make_unique<CNavy>(lkl);
  fleet->RegisterId(NewUnitId());
  fleet->AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("destroyer")));
  const CID ships = Pool(std::move(fleet));
  int32_t port = 0;
  int32_t inland = 0;
  for (const int32_t id : Lkl().GetControlledProvinces())
  {
    const CProvince* province = State().GetProvince(id);
    // Provinces in another owner area than the capital are skipped, so that the naval base is what
    // tells the two candidates apart.
    if (province->GetOwnerArea() != m_Capital->GetOwnerArea())
      continue;
    // The reference picks which of the two results this province may fill, and the first province
    // found of each sort is kept.
    int32_t& slot = province->GetNavalBaseLevel() > CFixedPoint() ? port : inland;
    if (slot == 0)
      slot = id;
  }
  ASSERT_NE(inland, 0);
  EXPECT_FALSE(Valid(CDeployUnitCommand(lkl, ships, CID(), inland)));
  // The refusal inland is always checked. The accepted case needs a controlled province with a
  // naval base in the capital's area, and is left out when there is none.
  if (port != 0)
    EXPECT_TRUE(Valid(CDeployUnitCommand(lkl, ships, CID(), port)));
}

namespace
{
// A serial of the type for LKL, run as every machine runs it, its current unit's work at that share of 100 days.
CMilitaryConstruction* Queued(int32_t machine, const char* type, int32_t size, int32_t thousandths)
{
  CConstructUnitCommand order(CCountryTag::Find("LKL"), {GetSubUnitDataBase()->GetSubUnit(type)}, -1, size, false,
                              CCountryTag(), CID(), -1);
  order.SetSenderMachineId(machine);
  // A refused order gives null, which the caller must check before using the item.
  if (!order.IsValid())
    return nullptr;
  order.Execute();
  auto* item = dynamic_cast<CConstruction*>(IdRegistry::Find(order.GetItemId()));
  if (item == nullptr)
    return nullptr;
  // Raw values are thousandths, so the duration is 100 days. A share of 600 gives a raw progress
  // of 60000, which is 60 of those days.
  item->SetDuration(CFixedPoint::FromRaw(100000));
  item->SetProgress(CFixedPoint::FromRaw(thousandths * 100));
  return item->GetMilitary();
}

// The unit of a deployment of LKL's list; null when it holds none.
const CUnit* PooledUnit(const CID& unit)
{
  // The match is on the id of the unit inside, unlike FindCountryDeployment, which is given the
  // deployment's id. Building deployments fail the cast and are passed over.
  for (const std::unique_ptr<CDeployment>& entry : CCountryTag::Find("LKL").GetCountry()->GetDeployments())
    if (const auto* held = dynamic_cast<const CUnitDeployment*>(entry.get());
        held != nullptr && held->GetUnit() != nullptr && held->GetUnit()->GetId() == unit)
      return held->GetUnit();
  return nullptr;
}
} // namespace

// A division item whose current unit has the "MINIMUM_DEPLOY" share of its work done is completed by the deploy
// command naming it: the unit waits in the pool at the strength of that share, the serial's next unit starts at
// full strength, and the last unit takes the item out of the queue.
TEST_F(DeploymentCommandsTest, AQueuedDivisionDoneFromTheMinimumShareOnIsCompletedEarlyAtThatStrength)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  // The shares below are chosen around this 0.500: 499 lies one thousandth under it and 600 well
  // above. If the define changes, the test stops here instead of failing in the cases.
  ASSERT_EQ(GetDefine(DEFINE_MILITARY_MINIMUM_DEPLOY).GetRaw(), 500);
  CMilitaryConstruction* below = Queued(m_Machine, "infantry_brigade", 1, 499);
  CMilitaryConstruction* serial = Queued(m_Machine, "infantry_brigade", 2, 600);
  // At 90 % the ship is far past the minimum share, so its kind and not its progress must refuse
  // it.
  CMilitaryConstruction* ship = Queued(m_Machine, "destroyer", 1, 900);
  ASSERT_NE(below, nullptr);
  ASSERT_NE(serial, nullptr);
  ASSERT_NE(ship, nullptr);
  CUnit* own = Placed(Brigade(), "LKL", m_Capital);
  const struct
  {
    const char* what;
    CID item;
    CID target;
    const char* letters;
    int32_t sender;
    bool valid;
  } cases[] = {
      {"at 60 %", serial->GetId(), CID(), "LKL", -1, true},
      {"at 49.9 %", below->GetId(), CID(), "LKL", -1, false},
      {"by a machine that does not play LKL", serial->GetId(), CID(), "LKL", 7, false},
      {"for a country whose queue lacks it", serial->GetId(), CID(), "WMA", 7, false},
      {"onto a unit", serial->GetId(), own->GetId(), "LKL", -1, false},
      {"a ship", ship->GetId(), CID(), "LKL", -1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Valid(CDeployUnitCommand(CCountryTag::Find(c.letters), c.item, c.target, 0), c.sender), c.valid) << c.what;

  // The unit id is read before the command runs, because the serial then goes on to its next unit.
  const CID first = serial->GetUnitId();
  const CSubUnitDefinition& infantry = *GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
  Run(CDeployUnitCommand(lkl, serial->GetId(), CID(), 0));
  const CUnit* early = PooledUnit(first);
  ASSERT_NE(early, nullptr) << "the unit waits in the pool under the item's unit id";
  ASSERT_EQ(early->GetSubUnits().size(), 1u);
  // The strength is worked out on raw values, maximum times 600 divided by 1000, and the integer
  // division drops the remainder.
  EXPECT_EQ(early->GetSubUnits().front()->GetEquipmentStrength(),
            CFixedPoint::FromRaw(infantry.GetMaxEquipmentStrength().GetRaw() * 600 / 1000));
  EXPECT_EQ(serial->GetSize(), 1);
  // The finished unit takes a whole duration from the progress: 60000 - 100000 = -40000, or 40
  // days of debt. Deploying early therefore brings the unit forward but saves no work.
  EXPECT_EQ(serial->GetProgress(), CFixedPoint::FromRaw(-40000)) << "the work not done is owed by the next unit";
  EXPECT_EQ(serial->GetManpowerFactor(), CFixedPoint::One());
  EXPECT_EQ(serial->GetEquipmentFactor(), CFixedPoint::One());
  // With progress below zero the share is far under the minimum, so the command cannot be repeated
  // at once to empty the serial.
  EXPECT_FALSE(Valid(CDeployUnitCommand(lkl, serial->GetId(), CID(), 0))) << "the next unit has its work ahead";

  // The last unit done in full: the item leaves the queue.
  const CID item = serial->GetId();
  const CID last = serial->GetUnitId();
  // Progress equal to the duration is a share of one, which is why the unit below has the full
  // equipment strength.
  serial->SetProgress(serial->GetDuration());
  Run(CDeployUnitCommand(lkl, item, CID(), 0));
  EXPECT_EQ(IdRegistry::Find(item), nullptr);
  const CUnit* full = PooledUnit(last);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->GetSubUnits().front()->GetEquipmentStrength(), infantry.GetMaxEquipmentStrength());
}

TEST_F(DeploymentCommandsTest, ARemovedDeploymentLeavesTheListWithItsUnit)
{
  const auto* waiting = dynamic_cast<CUnitDeployment*>(FindCountryDeployment(CCountryTag::Find("LKL"), m_Unit));
  ASSERT_NE(waiting, nullptr);
  const CID unit = waiting->GetUnit()->GetId();
  const size_t before = Lkl().GetDeployments().size();
  // Machine 7 does not play LKL, so this first attempt must leave the list as it was.
  Run(CRemoveDeploymentCommand(CCountryTag::Find("LKL").GetIndex(), m_Unit), 7);
  EXPECT_TRUE(Listed(m_Unit));
  Run(CRemoveDeploymentCommand(CCountryTag::Find("LKL").GetIndex(), m_Unit));
  EXPECT_FALSE(Listed(m_Unit));
  EXPECT_EQ(Lkl().GetDeployments().size(), before - 1);
  // Removal destroys the waiting unit together with its deployment, whereas a deployed unit lives
  // on under its id.
  EXPECT_EQ(IdRegistry::Find(unit), nullptr);
}

TEST_F(DeploymentCommandsTest, AnEmptyUnitIsMadeOnlyForAControlledCountryInAProvinceUnderAFreeId)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  const int32_t capital = m_Capital->GetId();
  // The command brings the id of the unit it will make, so the id has to be unused until the
  // command runs.
  const CID free(41, 91000);
  const CCreateUnitCommand army(lkl, free, capital, CCreateUnitCommand::ARMY, false, capital);
  const CCreateUnitCommand clientOnly(lkl, free, capital, CCreateUnitCommand::ARMY, true, -1);
  for (const CCommand* command : std::vector<const CCommand*>{&army, &clientOnly})
  {
    ExpectRoundTrip(*command);
  }
  // The member is written when it is set and left out when it is not, so an absent client_only
  // reads back as no.
  EXPECT_NE(TextOf(clientOnly).find("client_only=yes"), std::string::npos);
  EXPECT_EQ(TextOf(army).find("client_only"), std::string::npos);

  const struct
  {
    const char* what;
    // The commands are held by value here, as their arguments are known before the table is built.
    CCreateUnitCommand command;
    int32_t sender;
    bool valid;
  } cases[] = {
      {"an army in the capital", army, -1, true},
      {"client only", clientOnly, -1, false},
      {"for tag ZZZ", CCreateUnitCommand(CCountryTag::Find("ZZZ"), free, capital, 0, false, -1), -1, false},
      {"in province -1", CCreateUnitCommand(lkl, free, -1, 0, false, -1), -1, false},
      {"under a taken id", CCreateUnitCommand(lkl, m_Unit, capital, 0, false, -1), -1, false},
      {"under no id", CCreateUnitCommand(lkl, CID(), capital, 0, false, -1), -1, false},
      {"of kind 3", CCreateUnitCommand(lkl, free, capital, 3, false, -1), -1, false},
      {"by a machine that does not play LKL", army, 7, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Valid(c.command, c.sender), c.valid) << c.what;

  // An army ignores its base; a fleet takes the base province's naval base.
  Run(army);
  auto* made = dynamic_cast<CUnit*>(IdRegistry::Find(free));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsArmy());
  EXPECT_EQ(made->GetOwner(), lkl);
  EXPECT_EQ(made->GetLocation(), m_Capital);
  EXPECT_TRUE(Lkl().GetUnits().Contains(made));
  EXPECT_EQ(made->GetBase(), nullptr);
  // The first id now belongs to the army, and a taken id is refused, so the fleet needs another.
  const CID fleetId(41, 91001);
  Run(CCreateUnitCommand(lkl, fleetId, capital, CCreateUnitCommand::NAVY, false, capital));
  auto* fleet = dynamic_cast<CUnit*>(IdRegistry::Find(fleetId));
  ASSERT_NE(fleet, nullptr);
  EXPECT_TRUE(fleet->IsNavy());
  // The addresses are compared: the fleet points to the naval base inside the province itself.
  EXPECT_EQ(fleet->GetBase(), &m_Capital->GetNavalBase());
}

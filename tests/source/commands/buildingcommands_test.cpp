// The building commands on the sample world: their written forms, who may send them, a building order that
// extends the queued item of its type and province up to the type's maximum, and the clearing of a province's
// buildings, and the economy-building orders: what they pay, queue and raise.
#include "commands/buildingcommands.h"
#include "commands/convoycommands.h"
#include "commands/deploymentcommands.h"
#include "commands/productioncommands.h"
#include "commands/unitordercommands.h"

#include "country/constructionbudget.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "nuclear/nuclearforces.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace
{
// LKL, played on this machine, controls Amberton (3), Fenwick (4, with a munitions plant) and Millford (5).
class BuildingCommandsTest : public TwoPlayersTest
{
protected:
  // Fixes the facts that later expected numbers rest on: the industry building exists, LKL has
  // researched it, and it stops at level 10. If the sample data changes, the failure shows up here
  // and not as an odd queue size further on.
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    m_Industry = CBuildingDataBase::GetInstance()->GetBuilding("industry");
    ASSERT_NE(m_Industry, nullptr);
    ASSERT_TRUE(Lkl().GetTechnologyStatus().IsBuildingAvailable(*m_Industry)) << "LKL's industry research";
    ASSERT_EQ(m_Industry->GetMaxLevel(), 10);
  }
  static CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }
  static CProvince& Province(int32_t id) { return *CCurrentGameState::GetInstance()->GetProvince(id); }
  // Builds the command without running it. The constructor already reserves an id, so a call moves
  // the numbering on even when the order is then refused. The sender is set to this machine, so a
  // test about senders has to overwrite it.
  CConstructBuildingCommand Order(int32_t province, int32_t amount) const
  {
    CConstructBuildingCommand command(CCountryTag::Find("LKL"), m_Industry, province, amount);
    command.SetSenderMachineId(m_Machine);
    return command;
  }
  // Asks validity first and executes just what passes, so false means refused with nothing done.
  // True means the command ran, not that it changed anything: an expansion at its maximum also
  // returns true.
  static bool Run(CCommand&& command)
  {
    if (!command.IsValid())
      return false;
    command.Execute();
    return true;
  }
  // The province's industry record at the levels given, whole levels.
  void SetLevels(int32_t province, int32_t built, int32_t current)
  {
    CProvinceBuilding* record = Province(province).GetBuilding(m_Industry);
    // A fatal assertion in a helper leaves just the helper. The calling test goes on, with the
    // failure recorded.
    ASSERT_NE(record, nullptr);
    record->SetLevels(CFixedPoint(built), CFixedPoint(current));
  }
  // The sizes of LKL's building items, with their provinces ("4@3"; "4@-" without one).
  static std::vector<std::string> Items()
  {
    // Sizes are listed in queue order, so the comparisons against this list also check where a new
    // item lands: behind the item already there.
    std::vector<std::string> items;
    for (const CConstruction* item : Lkl().GetConstructions())
      if (item->IsBuilding())
        items.push_back(std::to_string(item->GetSize()) + "@" +
                        (item->GetProvince() != nullptr ? std::to_string(item->GetProvince()->GetId()) : "-"));
    return items;
  }
  // Empties the whole queue, whatever the kind of item. The head is fetched anew on each round, so
  // no position in the list outlives a removal, and an item is unlinked before it is deleted so
  // that the queue does not hold a dead pointer.
  static void ClearQueue()
  {
    while (!Lkl().GetConstructions().IsEmpty())
    {
      CConstruction* item = Lkl().GetConstructions().GetHeadData();
      Lkl().RemoveConstruction(item);
      delete item;
    }
  }

  const CBuilding* m_Industry = nullptr;
};
} // namespace

TEST_F(BuildingCommandsTest, EachKindWritesItsMembersAfterTheBaseAndReadsBackTheSame)
{
  const CConstructBuildingCommand order = Order(3, 2);
  const CRemoveAllBuildingsCommand clear(4);
  for (const CCommand* command : std::vector<const CCommand*>{&order, &clear})
    ExpectRoundTrip(*command);
  const std::string text = TextOf(order);
  // Each search starts where the previous key was found, so the loop passes just when the keys
  // stand in this order. The leading newline ties a key to the start of its line, which keeps a
  // short one such as "id" from matching the tail of a longer word.
  size_t at = 0;
  for (const char* key : {"country", "building", "id", "amount", "province"})
  {
    const size_t found = text.find("\n" + std::string(key) + "=", at);
    ASSERT_NE(found, std::string::npos) << key << " after the others in " << text;
    at = found;
  }
  EXPECT_NE(text.find("country=\"LKL\""), std::string::npos) << text;
  EXPECT_NE(text.find("building=" + std::to_string(m_Industry->GetIndex())), std::string::npos) << text;
  // The id is there although the order has not been executed, because it is taken at construction.
  EXPECT_FALSE(order.GetId().IsNull());
  // A command naming a province past the table is not read.
  std::string far = TextOf(clear);
  // The 10 characters of "province=4" give way to a number past the table. Were the key absent,
  // find would return npos and replace would throw, so the test cannot pass on unchanged text.
  far.replace(far.find("province=4"), 10, "province=4000");
  EXPECT_EQ(FromText(far), nullptr);
}

// With levels built (and those usable) and an item of 2 queued in Amberton, an order of some levels there extends the
// item within the maximum of 10 and never shrinks it; elsewhere, or for province 0, a new item is queued.
TEST_F(BuildingCommandsTest, AnOrderExtendsTheQueuedItemUpToTheMaximumOrQueuesANewOne)
{
  struct Case
  {
    int32_t built;
    int32_t current;
    int32_t ordered;
    int32_t province;
    std::vector<std::string> items;
  };
  // The item grows by the smaller of the ordered levels and the room left under 10. With 6 built
  // and 2 queued the room is 2, so an order of 3 gives 4 and an order of 1 gives 3. With 2 built
  // and 2 queued the room is 6, so all 5 go in and make 7. With 9 built and 2 queued there is no
  // room left, and the item stays at 2.
  for (const Case& c : {Case{6, 6, 3, 3, {"4@3"}}, Case{6, 6, 1, 3, {"3@3"}}, Case{2, 2, 5, 3, {"7@3"}},
                        // Damaged levels let the order through, but the built ones already reach the maximum.
                        Case{9, 5, 3, 3, {"2@3"}}, Case{6, 6, 3, 4, {"2@3", "3@4"}},
                        Case{6, 6, 3, 0, {"2@3", "3@-"}}})
  {
    SCOPED_TRACE(std::to_string(c.built) + "/" + std::to_string(c.current) + " built, " + std::to_string(c.ordered) +
                 " ordered in " + std::to_string(c.province));
    // Each case needs an empty queue, as an item left by the previous one would be extended by the
    // first order below.
    ClearQueue();
    SetLevels(3, c.built, c.current);
    // Province 4 gets the same levels because one case orders there. Its 3 levels on top of 6 stay
    // under 10.
    SetLevels(4, c.built, c.current);
    // The starting item of 2 in province 3, which the case's own order then extends or leaves
    // alone.
    ASSERT_TRUE(Run(Order(3, 2)));
    ASSERT_EQ(Items(), std::vector<std::string>{"2@3"});
    CConstructBuildingCommand order = Order(c.province, c.ordered);
    // The id is copied out before the order is moved from, since it is looked up after the command
    // has run.
    const CID id = order.GetId();
    ASSERT_TRUE(Run(std::move(order)));
    EXPECT_EQ(Items(), c.items);
    // Two expected items mean that the second order queued its own. When it extends the first item
    // instead, that item keeps the id it had and the order's reserved id stays unregistered.
    const bool queued = c.items.size() == 2;
    EXPECT_EQ(IdRegistry::Find(id) != nullptr, queued) << "a new item takes the command's id";
  }
  ClearQueue();
}

TEST_F(BuildingCommandsTest, OrdersAndClearingsThatCannotRunAreRefused)
{
  // Levels of 2 leave room below 10, so the refusals that follow come from the one thing changed
  // in each order and not from the maximum.
  SetLevels(3, 2, 2);
  const auto refused = [this](CConstructBuildingCommand command) { return !command.IsValid(); };
  // The plain order has to be accepted first. Without this, the refusals below could all share
  // some unrelated cause.
  EXPECT_FALSE(refused(Order(3, 1)));
  CConstructBuildingCommand client = Order(3, 1);
  // Machine 7 is where WMA is played, so the sender is a real player who does not control LKL.
  client.SetSenderMachineId(7);
  EXPECT_TRUE(refused(client)) << "another machine's player";
  EXPECT_TRUE(refused(Order(3, 0))) << "no level";
  EXPECT_TRUE(refused(Order(3, -2))) << "levels taken away";
  EXPECT_TRUE(refused(Order(-1, 1))) << "no province";
  EXPECT_TRUE(refused(Order(1, 1))) << "WMA's province";
  CConstructBuildingCommand none(CCountryTag::Find("LKL"), nullptr, 3, 1);
  none.SetSenderMachineId(m_Machine);
  EXPECT_TRUE(refused(none)) << "no building type";
  CConstructBuildingCommand first = Order(3, 1);
  // A copy carries the same id as its source. Once the first has run, that id belongs to the
  // queued item, and the second must not be allowed to claim it.
  const CConstructBuildingCommand again = first;
  ASSERT_TRUE(Run(std::move(first)));
  ASSERT_NE(IdRegistry::Find(again.GetId()), nullptr);
  EXPECT_TRUE(refused(again)) << "its id is taken";
  ClearQueue();
  // Both levels are at 10 here. A damaged record such as 9 built and 5 usable would still let an
  // order through.
  SetLevels(3, 10, 10);
  EXPECT_TRUE(refused(Order(3, 1))) << "at the maximum";

  // Checks validity without executing, so the buildings in the sample stay as they are.
  const auto clears = [](int32_t province, int32_t sender)
  {
    CRemoveAllBuildingsCommand clear(province);
    clear.SetSenderMachineId(sender);
    return clear.IsValid();
  };
  EXPECT_TRUE(clears(3, m_Machine)) << "the host";
  EXPECT_FALSE(clears(3, 7)) << "a client";
  // Province 0 is refused here, while a building order accepts it and queues an item without a
  // province.
  EXPECT_FALSE(clears(0, m_Machine));
  EXPECT_FALSE(clears(-1, m_Machine));
  // The count itself is one past the last usable index, so this is the first number beyond the
  // map.
  EXPECT_FALSE(clears(CCurrentGameState::GetInstance()->GetProvinceCount(), m_Machine));
}

TEST_F(BuildingCommandsTest, ClearingAProvincesBuildingsSetsBothLevelsOfEveryRecordToZeroAndTouchesNoQueue)
{
  // Two different levels, so that a clearing which reset just one of them, or copied one to the
  // other, would be noticed.
  SetLevels(3, 6, 4);
  SetLevels(4, 5, 5);
  // Queued before the clearing, to show below that construction under way survives the loss of the
  // standing buildings.
  ASSERT_TRUE(Run(Order(3, 2)));
  CRemoveAllBuildingsCommand clear(3);
  clear.SetSenderMachineId(m_Machine);
  ASSERT_TRUE(Run(std::move(clear)));
  // The records are held per building type and a slot may be null, hence the check. The loop
  // covers the other building types too, not just the industry set above.
  for (const std::unique_ptr<CProvinceBuilding>& record : Province(3).GetBuildings())
    if (record != nullptr)
    {
      EXPECT_EQ(record->GetMax(), CFixedPoint());
      EXPECT_EQ(record->GetCurrent(), CFixedPoint());
    }
  EXPECT_EQ(Province(4).GetBuilding(m_Industry)->GetMax(), CFixedPoint(5)) << "another province keeps its own";
  EXPECT_EQ(Items(), std::vector<std::string>{"2@3"});
  ClearQueue();
}

namespace
{
// Adds economy buildings to the fixture. These hang on a province's economy, one ordinary and one
// special slot, and are named by template, unlike the levelled province buildings tested above.
class EconomyBuildingCommandsTest : public BuildingCommandsTest
{
protected:
  void SetUp() override
  {
    BuildingCommandsTest::SetUp();
    m_Mill = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("textile_mill");
    m_Plant = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("munitions_plant");
    ASSERT_NE(m_Mill, nullptr);
    ASSERT_NE(m_Plant, nullptr);
  }
  // A textile mill of a level's maximum in the province, at the level given.
  CEconomyBuilding& Mill(int32_t province, CFixedPoint current)
  {
    CProvinceEconomy& economy = Province(province).GetProvinceEconomy();
    // Whatever stands in the slot is cleared first, so the mill returned is a fresh one even in a
    // province that had a building.
    economy.SetEconomyBuilding(nullptr);
    economy.ConstructBuilding(m_Mill);
    CEconomyBuilding& mill = *economy.GetEconomyBuilding();
    mill.ResetGoodsStocks();
    // The level is set directly and is not held to the maximum, which lets a test place a mill of
    // maximum 1 at level 2. The returned reference belongs to the province's economy and dies when
    // the slot is cleared.
    mill.SetCurrent(current);
    return mill;
  }
  template <class Kind> Kind Sent(const CEconomyBuildingTemplate* buildingTemplate, int32_t province,
                                  const char* country = "LKL", int32_t sender = -1) const
  {
    // These commands take the template's index, so the pointer must not be null; a missing
    // template is expressed with the database's null template. A negative sender stands for this
    // machine.
    Kind command(CCountryTag::Find(country), buildingTemplate->GetIndex(), province);
    command.SetSenderMachineId(sender >= 0 ? sender : m_Machine);
    return command;
  }

  // Not const, because constructing a building in a province's economy takes a mutable template.
  CEconomyBuildingTemplate* m_Mill = nullptr;
  CEconomyBuildingTemplate* m_Plant = nullptr;
};
} // namespace

// Each command that reserves ids when it is made, read back where they were never reserved (a loaded save's command
// in flight), moves this machine's numbering past every number its reservation took; read back where they were, it
// changes nothing.
TEST_F(EconomyBuildingCommandsTest, EachReservingCommandReadBackNumbersOnPastTheIdsItCarries)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  const CSubUnitDefinition* infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
  ASSERT_NE(infantry, nullptr);
  // The pool case at the end of the table needs an existing unit to move.
  ASSERT_FALSE(Lkl().GetUnits().IsEmpty());
  const CUnit* unit = Lkl().GetUnits().GetHeadData();
  const struct
  {
    const char* name;
    // A function and not a finished command, since ids are reserved in the constructor. Making the
    // commands in the table would take all their ids before the counter is first read.
    std::function<std::unique_ptr<CCommand>()> make;
  } cases[] = {
      {"units of two brigades",
       [&] { return std::make_unique<CConstructUnitCommand>(lkl, std::vector{infantry, infantry}, -1, 2, false,
                                                             CCountryTag(), CID(), 0); }},
      {"a single brigade", [&] { return std::make_unique<CConstructSingleUnitCommand>(lkl, infantry, -1, 3,
                                                                                        std::vector<int32_t>{}, CID()); }},
      {"convoys", [&] { return std::make_unique<CConstructConvoyCommand>(lkl, false, 4); }},
      {"building levels", [&] { return std::make_unique<CConstructBuildingCommand>(lkl, m_Industry, -1, 2); }},
      {"an economy building", [&] { return std::make_unique<CConstructEconomyBuildingCommand>(lkl, m_Mill, -1, 2, false); }},
      {"a deployed unit",
       [&] { return std::make_unique<CCreateUnitCommand>(lkl, IdRegistry::CreateId(), -1, CCreateUnitCommand::ARMY, false,
                                                         CCreateUnitCommand::NO_PROVINCE); }},
      {"a pool entry", [&] { return std::make_unique<CMoveToPoolCommand>(unit, false, lkl); }},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The gap between this reading and the next is what the command reserved, including any id
    // created for its arguments.
    const int32_t before = IdRegistry::GetCounter();
    const std::unique_ptr<CCommand> made = c.make();
    const int32_t reserved = IdRegistry::GetCounter();
    ASSERT_GT(reserved, before);
    const std::string text = TextOf(*made);
    ASSERT_NE(FromText(text), nullptr) << text;
    // On the machine that made the command the counter already stands past the ids, so reading
    // must not reserve them a second time.
    EXPECT_EQ(IdRegistry::GetCounter(), reserved);
    // Winding the counter back plays the part of a machine that never made the reservation.
    // Reading the same text has to bring it to the very number reached before.
    IdRegistry::SetCounter(before);
    ASSERT_NE(FromText(text), nullptr) << text;
    EXPECT_EQ(IdRegistry::GetCounter(), reserved) << text;
    // An id handed out next must lie above the carried ones. Otherwise a new object could share a
    // number with one the command has still to create.
    EXPECT_GT(int64_t{IdRegistry::CreateId().GetNumber()}, int64_t{reserved});
  }
}

// Read back with its amount after its id, or with an amount no reservation can take, a command still numbers on
// past what it names and never wraps the numbering.
TEST_F(EconomyBuildingCommandsTest, AReservationReadBackInAnyOrderOrOutOfRangeKeepsTheNumberingSound)
{
  const int32_t before = IdRegistry::GetCounter();
  const CConstructConvoyCommand convoy(CCountryTag::Find("LKL"), false, 4);
  const int32_t reserved = IdRegistry::GetCounter();
  std::string text = TextOf(convoy);
  // The amount is cut from its usual place after the id is reserved, then added again just before
  // the closing brace. The reader therefore meets the id first and learns only later how many ids
  // it stands for.
  const size_t amount = text.find("amount=4");
  ASSERT_NE(amount, std::string::npos) << text;
  text.erase(amount, 8);
  IdRegistry::SetCounter(before);
  ASSERT_NE(FromText(text.substr(0, text.rfind('}')) + " amount=4 }"), nullptr) << text;
  // The order of the keys must not matter: an amount read last still counts the whole reservation
  // of four.
  EXPECT_EQ(IdRegistry::GetCounter(), reserved);
  IdRegistry::SetCounter(before);
  ASSERT_NE(FromText(text.substr(0, text.rfind('}')) + " amount=2000000000 }"), nullptr);
  // The first reserved id is the counter plus one. With an amount of 2000000000 the reader takes
  // account of that single id and does not move the counter by the amount.
  EXPECT_EQ(IdRegistry::GetCounter(), before + 1) << "the id alone is known taken";
}

TEST_F(EconomyBuildingCommandsTest, AnExpansionRaisesTheBuildingOfItsTemplateOneLevelWithinItsMaximum)
{
  CEconomyBuilding& mill = Mill(3, CFixedPoint());
  // The steps below count on a maximum of 1: one expansion fills the mill, and the next has
  // nothing to add.
  ASSERT_EQ(mill.GetMaxLevel(), CFixedPoint(1));
  // The command is valid and runs, but the building standing there is a mill, so an order naming
  // the plant leaves its level at 0.
  ASSERT_TRUE(Run(Sent<CExpandEconomyBuildingCommand>(m_Plant, 3)));
  EXPECT_EQ(mill.GetCurrent(), CFixedPoint()) << "another template's";
  ASSERT_TRUE(Run(Sent<CExpandEconomyBuildingCommand>(m_Mill, 3)));
  EXPECT_EQ(mill.GetCurrent(), CFixedPoint(1));
  ASSERT_TRUE(Run(Sent<CExpandEconomyBuildingCommand>(m_Mill, 3)));
  EXPECT_EQ(mill.GetCurrent(), CFixedPoint(1)) << "at the maximum";
  // Level 2 with a maximum of 1 tells a skipped raise from a clamped one: limiting the result to
  // the maximum would pull the mill down to 1.
  mill.SetCurrent(CFixedPoint(2));
  ASSERT_TRUE(Run(Sent<CExpandEconomyBuildingCommand>(m_Mill, 3)));
  EXPECT_EQ(mill.GetCurrent(), CFixedPoint(2)) << "past its maximum, left alone";
  ASSERT_TRUE(Run(Sent<CExpandEconomyBuildingCommand>(m_Mill, 5))) << "a province without one";
  EXPECT_EQ(Province(5).GetProvinceEconomy().GetEconomyBuilding(), nullptr);
  Province(3).GetProvinceEconomy().SetEconomyBuilding(nullptr);
}

TEST_F(EconomyBuildingCommandsTest, ASuspensionSwitchesTheProvincesEconomyBuildingAndOnlyItsCountryMaySendIt)
{
  CEconomyBuilding& mill = Mill(3, CFixedPoint(1));
  ASSERT_FALSE(mill.IsSuspended());
  ASSERT_TRUE(Run(Sent<CSuspendEconomyBuildingCommand>(m_Mill, 3)));
  EXPECT_TRUE(mill.IsSuspended());
  // Each run flips the state, so this second one ends the suspension. It names the plant while a
  // mill stands there: a suspension ignores the template, whereas an expansion has to match it.
  ASSERT_TRUE(Run(Sent<CSuspendEconomyBuildingCommand>(m_Plant, 3))) << "the template is not asked";
  EXPECT_FALSE(mill.IsSuspended());
  EXPECT_TRUE(Run(Sent<CSuspendEconomyBuildingCommand>(m_Mill, 5))) << "nothing to switch";
  EXPECT_EQ(Province(5).GetProvinceEconomy().GetEconomyBuilding(), nullptr);
  for (const bool expand : {false, true})
  {
    // One checker for both commands, since they share the same rules on sender, owner, template
    // and province. It stops at validity, so the mill is not switched or raised by the loop.
    const auto valid = [this, expand](const CEconomyBuildingTemplate* buildingTemplate, int32_t province,
                                      const char* country, int32_t sender)
    {
      return expand ? Sent<CExpandEconomyBuildingCommand>(buildingTemplate, province, country, sender).IsValid()
                    : Sent<CSuspendEconomyBuildingCommand>(buildingTemplate, province, country, sender).IsValid();
    };
    SCOPED_TRACE(expand ? "expand" : "suspend");
    EXPECT_TRUE(valid(m_Mill, 3, "LKL", m_Machine));
    EXPECT_FALSE(valid(m_Mill, 3, "LKL", 7)) << "another machine's player";
    // The two cases on province 1 fail for different reasons: LKL does not hold it, and WMA, which
    // does, is not played on the sending machine.
    EXPECT_FALSE(valid(m_Mill, 1, "LKL", m_Machine)) << "WMA's province";
    EXPECT_FALSE(valid(m_Mill, 1, "WMA", m_Machine)) << "WMA is played elsewhere";
    EXPECT_FALSE(valid(CEconomyBuildingTemplateDataBase::GetNullTemplate(), 3, "LKL", m_Machine)) << "no template";
    EXPECT_FALSE(valid(m_Mill, -1, "LKL", m_Machine));
    EXPECT_FALSE(valid(m_Mill, CCurrentGameState::GetInstance()->GetProvinceCount(), "LKL", m_Machine));
  }
  Province(3).GetProvinceEconomy().SetEconomyBuilding(nullptr);
}

// Tearing down: an economy building goes whatever its template; a silo goes, and a nuclear wing aboard takes back
// what arming it gave the country (strength, missiles, the silo); a wing of another kind changes no nuclear count.
TEST_F(EconomyBuildingCommandsTest, ATearDownRemovesTheBuildingAndASilosNuclearWingTakesItsForcesWithIt)
{
  ASSERT_NE(Province(4).GetProvinceEconomy().GetEconomyBuilding(), nullptr) << "the sample's munitions plant";
  // The order names the mill although a munitions plant stands here, which shows that the template
  // does not have to match.
  ASSERT_TRUE(Run(Sent<CDemolishEconomyBuildingCommand>(m_Mill, 4)));
  EXPECT_EQ(Province(4).GetProvinceEconomy().GetEconomyBuilding(), nullptr);
  EXPECT_TRUE(Run(Sent<CDemolishEconomyBuildingCommand>(m_Mill, 4))) << "nothing left to tear down";
  EXPECT_FALSE(Sent<CDemolishEconomyBuildingCommand>(m_Mill, 1).IsValid()) << "WMA's province";
  EXPECT_FALSE(Sent<CDemolishEconomyBuildingCommand>(m_Mill, 4, "LKL", 7).IsValid()) << "another machine's player";

  const CEconomyBuildingTemplate* siloTemplate = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("silo");
  ASSERT_NE(siloTemplate, nullptr);
  CNuclearForces& forces = Lkl().GetNuclearForces();
  for (const char* type : {"icbm_complex", "v2_rocket"})
  {
    SCOPED_TRACE(type);
    const CSubUnitDefinition* definition = GetSubUnitDataBase()->GetSubUnit(type);
    ASSERT_NE(definition, nullptr);
    // Strength, missiles and silos are noted before anything is added. The teardown must bring
    // them back to exactly these values, whichever wing was aboard.
    const CFixedPoint strength = forces.GetNuclearPower();
    const int32_t missiles = forces.GetICBMs();
    const int32_t silos = forces.GetSilos();
    CProvinceEconomy& economy = Province(5).GetProvinceEconomy();
    economy.ConstructSpecialBuilding(const_cast<CEconomyBuildingTemplate*>(siloTemplate));
    CSpecialBuilding& silo = *economy.GetSpecialBuilding();
    // The new wing is handed to the silo and the test keeps no pointer to it, so it is not deleted
    // here.
    silo.SetSubUnit(CreateSubUnit(*definition));
    // The same 5 that is added as missiles below, because the teardown takes back what the silo
    // holds. With a wing that is not nuclear, this ammunition must leave the missile count alone.
    silo.SetAmmo(5);
    if (definition->IsNuclear())
    {
      // Does by hand what arming a nuclear wing adds. Both terms multiply first, in 64 bits, and
      // drop their own remainder before the sum: a raw attack of 250 gives 2 and a raw range of
      // 5500 gives 5, together 7 and not the 8 of a sum rounded down once from 8.0. Rounding in
      // another order could leave a small remainder of strength after the teardown.
      forces.AddNuclearPower(CFixedPoint::FromSaturatedRaw(int64_t{definition->GetNuclearAttack().GetRaw()} * 1000 / 100000 +
                                                       int64_t{definition->GetRange().GetRaw()} * 1000 / 1000000));
      forces.AddICBMs(5);
      Lkl().AddSiloProvince(5);
      forces.AddSilos(1);
    }
    ASSERT_TRUE(Run(Sent<CDemolishEconomyBuildingCommand>(siloTemplate, 5)));
    // Asked through the economy again, because the reference taken above names a building that is
    // now gone.
    EXPECT_EQ(economy.GetSpecialBuilding(), nullptr);
    EXPECT_EQ(forces.GetNuclearPower(), strength);
    EXPECT_EQ(forces.GetICBMs(), missiles);
    EXPECT_EQ(forces.GetSilos(), silos);
    EXPECT_FALSE(Lkl().GetSiloProvinces().Contains(5));
  }
}

// Cancelling an economy building's construction: the item leaves the queue and goes with the building it raises;
// a standing building of its template stays, and an id naming another kind of item changes nothing.
TEST_F(EconomyBuildingCommandsTest, ACancelledConstructionTakesItsItemAndTheBuildingItRaisesAndNothingElse)
{
  const CEconomyBuildingTemplate* siloTemplate = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("silo");
  ASSERT_NE(siloTemplate, nullptr);
  // Queues an item by hand instead of through an order, so that a case can pair it with a standing
  // building. An order would always raise one under construction.
  const auto queue = [this](const CEconomyBuildingTemplate* buildingTemplate)
  {
    auto* item = new CEconomyBuildingConstruction();
    // The cancelling command knows the item just by its id, so the id has to be registered for the
    // item to be found.
    item->RegisterId(IdRegistry::CreateId());
    item->SetEconomyBuildingTemplate(const_cast<CEconomyBuildingTemplate*>(buildingTemplate));
    item->SetSize(1);
    Lkl().AddConstruction(item);
    item->SetProvince(&Province(5));
    return item->GetId();
  };
  const auto cancel = [this](const CID& id, int32_t sender = -1)
  {
    CCancelSpecBuildingConstructionCommand command(CCountryTag::Find("LKL"), id);
    command.SetSenderMachineId(sender >= 0 ? sender : m_Machine);
    return Run(std::move(command));
  };
  CProvinceEconomy& economy = Province(5).GetProvinceEconomy();
  struct Case
  {
    const CEconomyBuildingTemplate* buildingTemplate;
    bool special;
    bool inProgress;
  };
  // The mill appears twice to show that the progress flag alone decides whether the building goes.
  // The silo shows the same removal in the special slot.
  for (const Case& c : {Case{m_Mill, false, true}, Case{m_Mill, false, false}, Case{siloTemplate, true, true}})
  {
    SCOPED_TRACE(std::string(c.special ? "silo" : "mill") + (c.inProgress ? " under construction" : " standing"));
    auto* buildingTemplate = const_cast<CEconomyBuildingTemplate*>(c.buildingTemplate);
    c.special ? economy.ConstructSpecialBuilding(buildingTemplate) : economy.ConstructBuilding(buildingTemplate);
    CEconomyBuilding* building = c.special ? economy.GetSpecialBuilding() : economy.GetEconomyBuilding();
    building->SetInProgress(c.inProgress);
    const CID item = queue(c.buildingTemplate);
    // A refusal must leave the item in place, as the next line cancels that same item.
    EXPECT_FALSE(cancel(item, 7)) << "another machine's player";
    ASSERT_TRUE(cancel(item));
    EXPECT_EQ(IdRegistry::Find(item), nullptr);
    EXPECT_TRUE(Lkl().GetConstructions().IsEmpty());
    const CEconomyBuilding* left = c.special ? economy.GetSpecialBuilding() : economy.GetEconomyBuilding();
    EXPECT_EQ(left != nullptr, !c.inProgress);
    // The standing mill survives its case, so both slots are emptied before the next one builds.
    economy.SetEconomyBuilding(nullptr);
    economy.SetSpecialBuilding(nullptr);
  }
  // A province building's item is no economy building's.
  CConstructBuildingCommand order(CCountryTag::Find("LKL"), m_Industry, 3, 1);
  order.SetSenderMachineId(m_Machine);
  const CID other = order.GetId();
  ASSERT_TRUE(Run(std::move(order)));
  // This id is registered, but to a province building's item. The command is refused as invalid,
  // so the item stays in the queue, as checked below.
  EXPECT_FALSE(cancel(other));
  EXPECT_FALSE(cancel(CID()));
  EXPECT_EQ(Items(), std::vector<std::string>{"1@3"});
  ClearQueue();
}

namespace
{
// LKL's economy-building orders: Millford (5) holds no economy building in the sample.
class EconomyBuildingOrderTest : public EconomyBuildingCommandsTest
{
protected:
  // Takes the template itself and not its index, so a null template can be passed. The amount is
  // fixed at 1, and a test that needs another has to build its command directly.
  CConstructEconomyBuildingCommand Ordered(const CEconomyBuildingTemplate* buildingTemplate, int32_t province,
                                           bool pool = false, const char* country = "LKL", int32_t sender = -1) const
  {
    CConstructEconomyBuildingCommand command(CCountryTag::Find(country), buildingTemplate, province, 1, pool);
    command.SetSenderMachineId(sender >= 0 ? sender : m_Machine);
    return command;
  }
  static std::vector<const CEconomyBuildingConstruction*> EconomyItems()
  {
    std::vector<const CEconomyBuildingConstruction*> items;
    // The kind is checked before the cast, which makes the static cast sound. The pointers still
    // belong to the queue and are dead once it is cleared.
    for (const CConstruction* item : Lkl().GetConstructions())
      if (item->IsEconomyBuilding())
        items.push_back(static_cast<const CEconomyBuildingConstruction*>(item));
    return items;
  }
};
} // namespace

TEST_F(EconomyBuildingOrderTest, AnOrderIsWrittenWithItsMembersAndOnlyItsCountrysMachineMaySendItForAProvinceItHolds)
{
  // Both the pool and the finish flag are set, so the round trip covers their values other than
  // the default too.
  CConstructEconomyBuildingCommand finished = Ordered(m_Mill, 5, true);
  finished.SetFinished();
  for (const CConstructEconomyBuildingCommand& order : {Ordered(m_Mill, 5), finished})
    ExpectRoundTrip(order);
  const std::string text = TextOf(finished);
  size_t at = 0;
  for (const char* key : {"country", "building", "id", "amount", "province", "pool", "finish"})
  {
    const size_t found = text.find("\n" + std::string(key) + "=", at);
    ASSERT_NE(found, std::string::npos) << key << " after the others in " << text;
    at = found;
  }
  EXPECT_NE(TextOf(Ordered(m_Mill, 5)).find("\nfinish=no"), std::string::npos) << "always written";

  struct SCase
  {
    const char* what;
    CConstructEconomyBuildingCommand command;
    bool valid;
  };
  CConstructEconomyBuildingCommand none(CCountryTag::Find("LKL"), m_Mill, 5, 0, false);
  none.SetSenderMachineId(m_Machine);
  // Differs from the accepted WMA order in the finish flag alone. A player may order in his own
  // province, but an order already finished is accepted just from the host.
  CConstructEconomyBuildingCommand playerFinished = Ordered(m_Mill, 1, false, "WMA", 7);
  playerFinished.SetFinished();
  const SCase cases[] = {
      {"LKL's own province", Ordered(m_Mill, 5), true},
      {"finished by the host", finished, true},
      {"WMA's own, from its player", Ordered(m_Mill, 1, false, "WMA", 7), true},
      {"finished by a player", playerFinished, false},
      {"WMA's province", Ordered(m_Mill, 1), false},
      {"for LKL from WMA's player", Ordered(m_Mill, 5, false, "LKL", 7), false},
      {"no template", Ordered(nullptr, 5), false},
      {"no units", none, false},
      {"no province", Ordered(m_Mill, -1), false},
      {"past the map", Ordered(m_Mill, CCurrentGameState::GetInstance()->GetProvinceCount()), false},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.command.IsValid(), c.valid) << c.what;

  // A peer's order naming a template past the table reads, and is refused.
  std::string past = TextOf(Ordered(m_Mill, 5));
  const std::string mill = "building=" + std::to_string(m_Mill->GetIndex());
  ASSERT_NE(past.find(mill), std::string::npos) << past;
  // The template count is one past the last index. Unlike a clearing with a province past its
  // table, which cannot be read at all, this text does give a command, and validity has to stop
  // it.
  past.replace(past.find(mill), mill.size(),
               "building=" + std::to_string(CEconomyBuildingTemplateDataBase::GetInstance()->GetTemplateCount()));
  const std::unique_ptr<CCommand> read = FromText(past);
  ASSERT_NE(read, nullptr) << past;
  // The sender is set after reading, so that the refusal comes from the template and not from a
  // missing sender.
  read->SetSenderMachineId(m_Machine);
  EXPECT_FALSE(read->IsValid()) << past;
}

TEST_F(EconomyBuildingOrderTest, AnOrderPaysTheFirstCostsQueuesTheItemAndRaisesTheBuildingUnderConstructionAtOnce)
{
  const CEconomyBuildingTemplate* furniture =
      CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("furniture_factory");
  ASSERT_NE(furniture, nullptr);
  struct SCase
  {
    const char* what;
    const CEconomyBuildingTemplate* buildingTemplate;
    int32_t money;  // thousandths, before
    int32_t metal;  // thousandths, before
    bool pool;
    bool finish;
    bool built;
    int32_t moneyAfter;
    int32_t metalAfter;
    int32_t budgetAfter;
  };
  // In thousandths, the mill costs 50000 money and the furniture factory 80000 money and 10000
  // metal, so 90000 money leaves 10000. Payment is all or nothing: with metal at 9999 the money
  // stays untouched. A pool order charges the money to the budget, which may go below zero, yet
  // still takes the metal from the country's stock.
  const SCase cases[] = {
      {"the mill's money exactly", m_Mill, 50000, 0, false, false, true, 0, 0, 0},
      {"0.001 short of it", m_Mill, 49999, 0, false, false, false, 49999, 0, 0},
      {"money and metal", furniture, 90000, 10000, false, false, true, 10000, 0, 0},
      {"short of metal", furniture, 90000, 9999, false, false, false, 90000, 9999, 0},
      {"from the budget, without money", m_Mill, 0, 0, true, false, true, 0, 0, -50000},
      {"the budget pays only the money", furniture, 0, 10000, true, false, true, 0, 0, -80000},
      {"finished, paying nothing", m_Mill, 0, 0, false, true, true, 0, 0, 0},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    ClearQueue();
    Province(5).GetProvinceEconomy().SetEconomyBuilding(nullptr);
    // The budget outlives a single order, so it is forgotten here; the expected budgets are totals
    // from zero and not differences.
    CConstructionBudget::ForgetAll();
    CGoodsPool& pool = Lkl().GetPool();
    pool.Set(GOODS_MONEY, CFixedPoint::FromRaw(c.money));
    pool.Set(GOODS_METAL, CFixedPoint::FromRaw(c.metal));
    CConstructEconomyBuildingCommand order = Ordered(c.buildingTemplate, 5, c.pool);
    if (c.finish)
      order.SetFinished();
    const CID id = order.GetId();
    // An order the country cannot pay for is still valid and runs. The cost is weighed during
    // execution, which then changes nothing.
    ASSERT_TRUE(Run(std::move(order)));
    EXPECT_EQ(pool.Get(GOODS_MONEY).GetRaw(), c.moneyAfter);
    EXPECT_EQ(pool.Get(GOODS_METAL).GetRaw(), c.metalAfter);
    EXPECT_EQ(CConstructionBudget::Get(Lkl().GetCountryTag().GetIndex()).GetRaw(), c.budgetAfter);
    const CEconomyBuilding* building = Province(5).GetProvinceEconomy().GetEconomyBuilding();
    if (!c.built)
    {
      EXPECT_EQ(building, nullptr);
      EXPECT_TRUE(EconomyItems().empty());
      continue;
    }
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->GetTemplate(), c.buildingTemplate);
    EXPECT_EQ(building->IsInProgress(), !c.finish) << "a finished order stands at once";
    // A finished order has no construction to follow, so the item checks below do not apply to it.
    if (c.finish)
      continue;
    ASSERT_EQ(EconomyItems().size(), 1u);
    const CEconomyBuildingConstruction& item = *EconomyItems().front();
    EXPECT_EQ(IdRegistry::Find(id), &item) << "under the id the order reserved";
    EXPECT_EQ(item.GetEconomyBuildingTemplate(), c.buildingTemplate);
    EXPECT_EQ(item.GetProvince(), &Province(5));
    // The item remembers whether the budget paid for it, and this flag mirrors the order's pool
    // argument.
    EXPECT_EQ(item.IsAI(), c.pool);
  }
  ClearQueue();
  Province(5).GetProvinceEconomy().SetEconomyBuilding(nullptr);
}

TEST_F(EconomyBuildingOrderTest, AnOrderedBuildingItsItemAndTheBudgetComeBackFromASaveAsTheyWere)
{
  ClearQueue();
  Province(5).GetProvinceEconomy().SetEconomyBuilding(nullptr);
  // With no money in stock the order can go through just by way of the budget, which leaves the
  // balance of -50000 expected after each load.
  Lkl().GetPool().Set(GOODS_MONEY, CFixedPoint());
  ASSERT_TRUE(Run(Ordered(m_Mill, 5, true)));
  // The id and the country index are plain values and stay usable across a load. The item and the
  // building are looked up again each time, since pointers from before it may no longer hold.
  const CID id = EconomyItems().at(0)->GetId();
  const int32_t index = Lkl().GetCountryTag().GetIndex();
  // The second round saves what the first one loaded, so the binary form is also tested on a state
  // that came from text.
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    ASSERT_EQ(EconomyItems().size(), 1u);
    EXPECT_EQ(EconomyItems().front()->GetId(), id);
    EXPECT_EQ(EconomyItems().front()->GetEconomyBuildingTemplate(), m_Mill);
    EXPECT_TRUE(EconomyItems().front()->IsAI());
    const CEconomyBuilding* building = Province(5).GetProvinceEconomy().GetEconomyBuilding();
    ASSERT_NE(building, nullptr);
    EXPECT_TRUE(building->IsInProgress());
    EXPECT_EQ(CConstructionBudget::Get(index).GetRaw(), -50000);
    // Saving again must give the same content as the first save, which catches differences in
    // state that the single checks above do not ask about.
    EXPECT_EQ(SaveBody(binary), saved);
  }
}

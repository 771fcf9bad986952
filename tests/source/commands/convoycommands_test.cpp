// The convoy commands on the sample world: a convoy opened and cancelled by command, ships moved between it and its country's
// spare ones, the goods it carries; each automation toggle flips its own switch, and only the country's machine
// may send any of them.
#include "commands/convoycommands.h"

#include "commands/buildingcommands.h"
#include "commands/economycommands.h"
#include "economy/building.h"

#include "country/country.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "economy/goodspool.h"
#include "map/convoyshipcount.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "types/idtypes.h"
#include "source/commands/twoplayerstest.h"
#include "support/commandio.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using ConvoyCommandsTest = TwoPlayersTest;

// Looks the country up on every call, so after a new game is started or loaded the caller gets
// that game's LKL and not a reference into the old one. The country must exist in the sample
// world, as the result is dereferenced unchecked.
CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }

// A copy of all four switches at this moment. Comparing the whole array shows a toggle that flips
// a wrong switch, including index 3, which none of the three toggles below may touch.
std::array<bool, 4> Switches()
{
  return {Lkl().GetAutomation(0), Lkl().GetAutomation(1), Lkl().GetAutomation(2), Lkl().GetAutomation(3)};
}
} // namespace

TEST_F(ConvoyCommandsTest, EachToggleFlipsItsOwnSwitchAndReadsBackTheSame)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  // The order matters: a toggle's position in this list is the index of the switch it is expected
  // to flip.
  std::vector<std::unique_ptr<CCommand>> toggles;
  toggles.push_back(std::make_unique<CToggleAutoMaintainConvoysCommand>(lkl));
  toggles.push_back(std::make_unique<CToggleAutoSupplyConvoysCommand>(lkl));
  toggles.push_back(std::make_unique<CToggleAutoResourceConvoysCommand>(lkl));
  for (size_t index = 0; index < toggles.size(); ++index)
  {
    CCommand& toggle = *toggles[index];
    SCOPED_TRACE(index);
    const std::string text = TextOf(toggle);
    EXPECT_NE(text.find("country=\"LKL\""), std::string::npos) << text;
    // The elements of an initializer list are const and a unique_ptr cannot be copied, so the loop
    // takes them by reference; both live until the loop ends.
    for (const std::unique_ptr<CCommand>& read : {FromText(text), FromBytes(WriteCommandBytes(toggle))})
    {
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(TextOf(*read), text);
    }
    toggle.SetSenderMachineId(7);
    EXPECT_FALSE(toggle.IsValid()) << "another machine's player";
    toggle.SetSenderMachineId(m_Machine);
    ASSERT_TRUE(toggle.IsValid());
    // Taken before Execute, then changed at one index only, so the test does not depend on which
    // switches are on at the start.
    std::array<bool, 4> expected = Switches();
    expected[index] = !expected[index];
    toggle.Execute();
    EXPECT_EQ(Switches(), expected);
    expected[index] = !expected[index];
    toggle.Execute();
    EXPECT_EQ(Switches(), expected) << "again, back";
  }
  // An empty tag names no country, so even the machine that plays LKL may not send it.
  CToggleAutoSupplyConvoysCommand none{CCountryTag()};
  none.SetSenderMachineId(m_Machine);
  EXPECT_FALSE(none.IsValid());
}

namespace
{
// A convoy of LKL opened by command between Amberton and Millford; LKL holds 10 spare transports and 3 escorts.
class ConvoyChangesTest : public ConvoyCommandsTest
{
protected:
  void SetUp() override
  {
    ConvoyCommandsTest::SetUp();
    Lkl().SetConvoys(10);
    Lkl().SetEscorts(3);
    // Read before the convoy is created, as creating it moves the counter on: this is the id the
    // convoy should get.
    m_Next = static_cast<uint32_t>(GetConvoyIdCounter());
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null convoy.
    ASSERT_TRUE(Run(CCreateConvoyCommand(3, 5, false)));
    ASSERT_EQ(Lkl().GetConvoyList().size(), 1u);
    m_Convoy = Lkl().GetConvoyList().back().get();
  }
  // Sends a command as LKL's machine would: sets the sender, asks IsValid and executes only if it
  // is valid. False therefore means Execute was not called. The rvalue parameter admits
  // temporaries; nothing is moved out of the command here.
  bool Run(CCommand&& command) const
  {
    command.SetSenderMachineId(m_Machine);
    if (!command.IsValid())
      return false;
    command.Execute();
    return true;
  }

  uint32_t m_Next = 0;
  // Not owned: it points into the country's convoy list and dangles once the convoy is cancelled
  // or another game is started.
  CConvoy* m_Convoy = nullptr;
};
} // namespace

TEST_F(ConvoyChangesTest, AConvoyOpensUnderTheGamesNextIdForTheStartsControllerWithTheRawMaterials)
{
  EXPECT_EQ(static_cast<uint32_t>(m_Convoy->GetId()), m_Next);
  EXPECT_EQ(FindConvoy(CID(CONVOY_ID_TYPE, m_Next)), m_Convoy);
  EXPECT_EQ(m_Convoy->GetOwner(), CCountryTag::Find("LKL"));
  EXPECT_EQ(m_Convoy->GetStartProvince(), 3);
  EXPECT_EQ(m_Convoy->GetEndProvince(), 5);
  // A convoy made without the supply flag starts with the range from GOODS_CRUDE_OIL to
  // GOODS_RARE_MATERIALS, both ends included, and nothing else.
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    EXPECT_EQ(m_Convoy->CarriesGoods(goods), goods >= GOODS_CRUDE_OIL && goods <= GOODS_RARE_MATERIALS) << goods;
  ASSERT_TRUE(Run(CCreateConvoyCommand(4, 3, true)));
  ASSERT_EQ(Lkl().GetConvoyList().size(), 2u);
  const CConvoy& supply = *Lkl().GetConvoyList().back();
  EXPECT_EQ(static_cast<uint32_t>(supply.GetId()), m_Next + 1);
  EXPECT_TRUE(supply.CarriesSupplies());
  EXPECT_TRUE(supply.CarriesFuel());
  // Refused: WMA's start, played on another machine; a province past the table; the null province.
  EXPECT_FALSE(Run(CCreateConvoyCommand(1, 2, false)));
  // Provinces count from 0, so the count itself is the first number past the table.
  EXPECT_FALSE(Run(CCreateConvoyCommand(3, CCurrentGameState::GetInstance()->GetProvinceCount(), false)));
  EXPECT_FALSE(Run(CCreateConvoyCommand(0, 3, false)));
  EXPECT_EQ(Lkl().GetConvoyList().size(), 2u);
  // Each pointer is converted to the base type by hand, since the list needs elements of one type
  // and the commands are of four kinds.
  for (const std::unique_ptr<CCommand>& command :
       {std::unique_ptr<CCommand>(std::make_unique<CCreateConvoyCommand>(3, 5, true)),
        std::unique_ptr<CCommand>(std::make_unique<CChangeTransportsInConvoyCommand>(m_Convoy, -2)),
        std::unique_ptr<CCommand>(std::make_unique<CChangeEscortsInConvoyCommand>(m_Convoy, 1)),
        std::unique_ptr<CCommand>(std::make_unique<CChangeResourcesInConvoyCommand>(m_Convoy, std::vector<int32_t>{1, 0, 1}))})
  {
    const std::string text = TextOf(*command);
    for (const std::unique_ptr<CCommand>& read : {FromText(text), FromBytes(WriteCommandBytes(*command))})
    {
      ASSERT_NE(read, nullptr) << text;
      EXPECT_EQ(TextOf(*read), text);
    }
    EXPECT_EQ(TextOf(*command->Clone("")), text);
  }
}

TEST_F(ConvoyChangesTest, ShipsMoveBetweenTheConvoyAndTheSpareOnesOnlyAsFarAsEitherHolds)
{
  // The world's count of ships is the baseline: transports put into a convoy are taken off it, and
  // those given back are added again.
  const int32_t world = CConvoyShipCount::GetInstance()->GetCount();
  ASSERT_TRUE(Run(CChangeTransportsInConvoyCommand(m_Convoy, 4)));
  EXPECT_EQ(m_Convoy->GetTransports(), 4);
  EXPECT_EQ(Lkl().GetConvoys(), 6);
  EXPECT_EQ(CConvoyShipCount::GetInstance()->GetCount(), world - 4);
  // Ten spare less the four moved leaves six, so seven is refused. Taking five out is refused too,
  // as the convoy holds four.
  EXPECT_FALSE(Run(CChangeTransportsInConvoyCommand(m_Convoy, 7))) << "6 spare";
  EXPECT_FALSE(Run(CChangeTransportsInConvoyCommand(m_Convoy, -5))) << "4 in the convoy";
  ASSERT_TRUE(Run(CChangeTransportsInConvoyCommand(m_Convoy, -4)));
  EXPECT_EQ(m_Convoy->GetTransports(), 0);
  EXPECT_EQ(Lkl().GetConvoys(), 10);
  EXPECT_EQ(CConvoyShipCount::GetInstance()->GetCount(), world);

  // Escorts follow the same rule with their own numbers: of three spare, two go into the convoy
  // and one is left. Taking out three or adding two more must then fail.
  ASSERT_TRUE(Run(CChangeEscortsInConvoyCommand(m_Convoy, 2)));
  EXPECT_EQ(m_Convoy->GetEscorts(), 2);
  EXPECT_EQ(Lkl().GetEscorts(), 1);
  EXPECT_FALSE(Run(CChangeEscortsInConvoyCommand(m_Convoy, -3))) << "more escorts than the convoy holds";
  EXPECT_FALSE(Run(CChangeEscortsInConvoyCommand(m_Convoy, 2))) << "one spare";
  // The negation of INT32_MIN does not fit into an int32_t, so this value would slip past a check
  // that simply compares the negated change with the ships held.
  EXPECT_FALSE(Run(CChangeEscortsInConvoyCommand(m_Convoy, INT32_MIN)));
  EXPECT_EQ(m_Convoy->GetEscorts(), 2);

  CChangeTransportsInConvoyCommand elsewhere(m_Convoy, 1);
  elsewhere.SetSenderMachineId(7);
  EXPECT_FALSE(elsewhere.IsValid()) << "another machine's player";
  CChangeTransportsInConvoyCommand gone(nullptr, 1);
  gone.SetSenderMachineId(m_Machine);
  EXPECT_FALSE(gone.IsValid()) << "no convoy";
}

TEST_F(ConvoyChangesTest, ACancelledConvoyGivesItsShipsBackAndIsGoneForLaterCommands)
{
  const int32_t world = CConvoyShipCount::GetInstance()->GetCount();
  ASSERT_TRUE(Run(CChangeTransportsInConvoyCommand(m_Convoy, 4)));
  ASSERT_TRUE(Run(CChangeEscortsInConvoyCommand(m_Convoy, 2)));
  // The id is copied out now, because the convoy cannot be asked for it after the cancel.
  const CID id(CONVOY_ID_TYPE, static_cast<uint32_t>(m_Convoy->GetId()));
  // Made while the convoy stands; each names it by its id only.
  CCancelConvoyCommand cancel(m_Convoy);
  std::vector<std::unique_ptr<CCommand>> later;
  later.push_back(std::make_unique<CChangeTransportsInConvoyCommand>(m_Convoy, -1));
  later.push_back(std::make_unique<CChangeEscortsInConvoyCommand>(m_Convoy, 1));
  later.push_back(std::make_unique<CChangeResourcesInConvoyCommand>(m_Convoy, std::vector<int32_t>{1}));
  later.push_back(std::make_unique<CCancelConvoyCommand>(m_Convoy));
  const std::string text = TextOf(cancel);
  for (const std::unique_ptr<CCommand>& read : {FromText(text), FromBytes(WriteCommandBytes(cancel))})
  {
    ASSERT_NE(read, nullptr) << text;
    EXPECT_EQ(TextOf(*read), text);
  }

  CCancelConvoyCommand elsewhere(m_Convoy);
  elsewhere.SetSenderMachineId(7);
  EXPECT_FALSE(elsewhere.IsValid()) << "another machine's player";
  // Executed without regard to the failed IsValid: Execute must refuse a wrong sender by itself,
  // and the convoy stays in the list.
  elsewhere.Execute();
  ASSERT_EQ(Lkl().GetConvoyList().size(), 1u);

  // Cleared first, as the cancel destroys the convoy this points to.
  m_Convoy = nullptr;
  ASSERT_TRUE(Run(std::move(cancel)));
  EXPECT_TRUE(Lkl().GetConvoyList().empty());
  EXPECT_EQ(FindConvoy(id), nullptr);
  EXPECT_EQ(Lkl().GetConvoys(), 10);
  EXPECT_EQ(Lkl().GetEscorts(), 3);
  EXPECT_EQ(CConvoyShipCount::GetInstance()->GetCount(), world) << "the transports are the world's again";
  // All four were made from a live convoy, but their id now finds nothing. They must be invalid,
  // and executing them anyway must leave the counts alone, or ships would be returned twice.
  for (const std::unique_ptr<CCommand>& command : later)
  {
    command->SetSenderMachineId(m_Machine);
    EXPECT_FALSE(command->IsValid()) << TextOf(*command);
    command->Execute();
  }
  EXPECT_EQ(Lkl().GetConvoys(), 10);
  EXPECT_EQ(Lkl().GetEscorts(), 3);
  EXPECT_EQ(CConvoyShipCount::GetInstance()->GetCount(), world);
}

TEST_F(ConvoyChangesTest, TheGoodsFlagsReplaceTheConvoysInGoodsOrderMissingOnesClearAndFurtherOnesAreIgnored)
{
  // Three flags switch on goods 0 and 2. The raw materials set when the convoy opened are cleared,
  // also those past the end of the list.
  ASSERT_TRUE(Run(CChangeResourcesInConvoyCommand(m_Convoy, {1, 0, 1})));
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    EXPECT_EQ(m_Convoy->CarriesGoods(goods), goods == 0 || goods == 2) << goods;
  // Every flag but the one at index 1 is set. Entries whose index reaches GOODS_COUNT belong to no
  // goods and must be dropped.
  std::vector<int32_t> twelve(12, 1);
  twelve[1] = 0;
  ASSERT_TRUE(Run(CChangeResourcesInConvoyCommand(m_Convoy, twelve)));
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    EXPECT_EQ(m_Convoy->CarriesGoods(goods), goods != 1) << goods;
}

// A game with a convoy, a queued building item and changed finance and stock settings, all made by command, saves,
// loads and saves again with the same bytes in both forms; a convoy opened after the load takes the next id.
TEST_F(ConvoyChangesTest, AGameOfCommandsMadeStateSavesLoadsAndSavesTheSameBytesAndGoesOnWithFreshConvoyIds)
{
  ASSERT_TRUE(Run(CChangeTransportsInConvoyCommand(m_Convoy, 3)));
  ASSERT_TRUE(Run(CChangeEscortsInConvoyCommand(m_Convoy, 2)));
  ASSERT_TRUE(Run(CChangeResourcesInConvoyCommand(m_Convoy, {0, 0, 0, 1})));
  ASSERT_TRUE(Run(CConstructBuildingCommand(CCountryTag::Find("LKL"), CBuildingDataBase::GetInstance()->GetBuilding("industry"),
                                            3, 2)));
  ASSERT_TRUE(Run(CChangeFinanceCommand(CCountryTag::Find("LKL"), true, true, false)));
  ASSERT_TRUE(Run(CChangeStockCommand(CCountryTag::Find("LKL"), 5.5f, 0.0f)));
  // Taken after all commands have run, so it is the number the loaded game has to continue from.
  const int32_t next = GetConvoyIdCounter();
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    Start();
    // The new game has to be told again who plays what; without LKL on this machine the command
    // that opens a convoy below would be refused.
    m_Game->RecordPlayers({{"Ann", m_Machine, "LKL"}, {"Bo", 7, "WMA"}});
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    // Each round saves in both forms, so a game loaded from text must also give the same binary,
    // and the other way round.
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary saves.
    EXPECT_TRUE(SaveBody(true) == binary);
    ASSERT_EQ(Lkl().GetConvoyList().size(), 1u);
    const CConvoy& convoy = *Lkl().GetConvoyList().front();
    EXPECT_EQ(convoy.GetTransports(), 3);
    EXPECT_EQ(convoy.GetEscorts(), 2);
    EXPECT_TRUE(convoy.CarriesGoods(3));
    EXPECT_EQ(GetConvoyIdCounter(), next);
    ASSERT_TRUE(Run(CCreateConvoyCommand(4, 5, true)));
    EXPECT_EQ(Lkl().GetConvoyList().back()->GetId(), next) << "a fresh id after the load";
  }
}

TEST_F(ConvoyChangesTest, ShipsOrderedGoIntoTheQueueUnderTheCreatorsIdAtTheCountrysCostAndWholeDays)
{
  for (const bool escorts : {false, true})
  {
    SCOPED_TRACE(escorts ? "escorts" : "transports");
    CConstructConvoyCommand order(CCountryTag::Find("LKL"), escorts, 3);
    // The command has its id from its construction, before it runs, and the item it queues is
    // registered under that id.
    const CID id = order.GetId();
    // Copied before the order runs, so it carries the same id and can later stand for the same
    // order sent twice.
    const CConstructConvoyCommand again = order;
    ASSERT_TRUE(Run(std::move(order)));
    const auto* item = dynamic_cast<const CConvoyConstruction*>(IdRegistry::Find(id));
    ASSERT_NE(item, nullptr);
    // The cast is there only for the parameter type of Contains; the item is not changed.
    EXPECT_TRUE(Lkl().GetConstructions().Contains(const_cast<CConvoyConstruction*>(item)));
    EXPECT_EQ(item->IsEscort(), escorts);
    EXPECT_EQ(item->GetSize(), 3);
    // The cost stays the country's build cost for the kind of ship; it is not multiplied by the
    // three ordered.
    EXPECT_EQ(item->GetCost(), escorts ? Lkl().GetEscortBuildCost() : Lkl().GetConvoyBuildCost());
    const CFixedPoint time = escorts ? Lkl().GetEscortBuildTime() : Lkl().GetConvoyBuildTime();
    // Integer division drops the part below a whole day: a raw time of 12345 becomes 12000.
    EXPECT_EQ(item->GetDuration().GetRaw(), time.GetRaw() / 1000 * 1000);
    EXPECT_FALSE(Run(CConstructConvoyCommand(again))) << "its id is taken";
    const std::string text = TextOf(again);
    for (const std::unique_ptr<CCommand>& read : {FromText(text), FromBytes(WriteCommandBytes(again))})
    {
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(TextOf(*read), text);
    }
  }
  EXPECT_FALSE(Run(CConstructConvoyCommand(CCountryTag::Find("LKL"), false, 0))) << "no ship";
  CConstructConvoyCommand elsewhere(CCountryTag::Find("LKL"), false, 1);
  elsewhere.SetSenderMachineId(7);
  EXPECT_FALSE(elsewhere.IsValid()) << "another machine's player";
}

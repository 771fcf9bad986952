// The commands of the production queue on the sample world: their written forms in text and binary, who may send
// them, and what each does to the queue; a queue made by command survives a save and its load byte for byte.
#include "commands/productioncommands.h"

#include "commands/commandprototypes.h"
#include "country/country.h"
#include "economy/construction.h"
#include "script/keywords.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/golden.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/deployment.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The sample world running; "Ann" on this machine (the host) plays LKL, "Bo" on machine 7 plays WMA.
class ProductionCommandsTest : public HeadlessTest
{
protected:
  static constexpr int32_t CLIENT = 7;

  void SetUp() override
  {
    HeadlessTest::SetUp();
    CHeadlessGame& game = Start();
    // The host's id is taken from the running session, so it must be read after Start and before
    // the players are recorded.
    m_Host = game.GetSession().GetMachineId();
    game.RecordPlayers({{"Ann", m_Host, "LKL"}, {"Bo", CLIENT, "WMA"}});
    m_Infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
    m_Armour = GetSubUnitDataBase()->GetSubUnit("armor_brigade");
    ASSERT_NE(m_Infantry, nullptr);
    ASSERT_NE(m_Armour, nullptr);
    // Later tests index GetTechnologies()[0] without looking, so an empty list has to stop the
    // test here.
    ASSERT_FALSE(m_Infantry->GetTechnologies().empty()) << "infantry weapons improve the infantry";
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  // Takes the command by value, stamps the sender and gives it back, so a test can build, stamp
  // and run or check a command in one expression.
  template <typename Kind> static Kind Sent(Kind command, int32_t sender)
  {
    command.SetSenderMachineId(sender);
    return command;
  }
  // A serial of the types for the country, at the given levels, sent by its player.
  CConstructUnitCommand Serial(const char* letters, std::vector<const CSubUnitDefinition*> types, int32_t amount = 1,
                               int32_t level = 0) const
  {
    // The amount becomes the size of the queued item. The level is what the brigades are recorded
    // at; the default of 0 is the starting point of the upgrade test, while -1 asks for the
    // country's own levels.
    return CConstructUnitCommand(Tag(letters), types, -1, amount, false, CCountryTag(), CID(), level);
  }
  CConstructSingleUnitCommand Single() const
  {
    return CConstructSingleUnitCommand(Tag("LKL"), m_Infantry, -1, 1, {}, CID());
  }
  // Slots and models are paired by index. The hull here is the infantry type, so the cases that
  // use this helper turn on the lengths of the two lists and not on what the hull can carry.
  CConstructShipCommand Ship(const std::vector<CString>& slots, const std::vector<int32_t>& models) const
  {
    return CConstructShipCommand(Tag("LKL"), m_Infantry, -1, 1, {}, CID(), slots, models);
  }
  // The command run as every machine runs it: valid, then executed.
  static bool Run(CCommand&& command)
  {
    // An invalid command returns before Execute, so false also means that the command changed
    // nothing.
    if (!command.IsValid())
      return false;
    command.Execute();
    return true;
  }
  // The queue of LKL, as the items' ids.
  static std::vector<CID> Queue(const char* letters = "LKL")
  {
    // The ids come in the order of the country's construction list, which is the order the
    // priority command rearranges.
    std::vector<CID> ids;
    for (const CConstruction* item : Country(letters).GetConstructions())
      ids.push_back(item->GetId());
    return ids;
  }
  // Three single infantry serials of LKL queued; their ids in queue order.
  std::vector<CID> QueueThree()
  {
    // Each command has its item id from construction, so the id can be noted before the command
    // runs and still names the queued item. The check is EXPECT_TRUE because an ASSERT cannot be
    // used in a function that returns a value.
    std::vector<CID> ids;
    for (int32_t i = 0; i < 3; ++i)
    {
      CConstructUnitCommand command = Sent(Serial("LKL", {m_Infantry}), m_Host);
      ids.push_back(command.GetItemId());
      EXPECT_TRUE(Run(std::move(command)));
    }
    return ids;
  }
  // Looks the item up afresh through the registry on each call. The result is null when the id is
  // unknown or names something other than a construction, so tests check it before use wherever
  // the item might be absent.
  static CMilitaryConstruction* Item(const CID& id)
  {
    auto* item = dynamic_cast<CConstruction*>(IdRegistry::Find(id));
    return item != nullptr ? item->GetMilitary() : nullptr;
  }
  // The item's fittings as "<component>/<model>" words.
  static std::string Fittings(const CMilitaryConstruction& item)
  {
    // Each word ends in a space, the last one too, so expected strings need the trailing space:
    // "sr_gun_complex/2 mr_aa_complex/1 ". No fittings give an empty string.
    std::string text;
    for (const CMilitaryConstruction::SFitting& fitting : item.GetSlotData())
      text += std::string(fitting.slot->GetComponent()->GetKey().GetCharPtr()) + "/" +
              std::to_string(fitting.slot->GetLevel()) + " ";
    return text;
  }

  int32_t m_Host = 0;
  const CSubUnitDefinition* m_Infantry = nullptr;
  const CSubUnitDefinition* m_Armour = nullptr;
};
} // namespace

TEST_F(ProductionCommandsTest, EachKindWritesTheSameTextAndBytesWhenReadBack)
{
  // The id belongs to no queued item. That is enough here, since the commands are only written and
  // read, not validated or run.
  const CID item = IdRegistry::CreateId();
  // Two brigades, an amount of 2, a second country and a level of 1 differ from what Serial passes
  // by default, so a field lost on the way through the stream has something to show.
  const CConstructUnitCommand serial(Tag("LKL"), {m_Infantry, m_Armour}, -1, 2, true, Tag("WMA"), CID(), 1);
  const CConstructSingleUnitCommand single(Tag("LKL"), m_Infantry, -1, 1, {2}, CID());
  const CConstructShipCommand ship(Tag("LKL"), m_Infantry, -1, 1, {0}, CID(), {"destroyer"}, {3});
  const CCancelUnitConstructionCommand cancel(Tag("LKL"), item);
  const CChangePriorityCommand priority(Tag("LKL"), item, -2);
  const CChangeSerialCommand size(Tag("LKL"), item, 4);
  const CUpgradeSerialCommand upgrade(Tag("LKL"), item);
  std::string texts;
  // The texts are joined in this order into one golden file, so a new kind added anywhere but at
  // the end shifts the text after it.
  for (const CCommand* command :
       std::vector<const CCommand*>{&serial, &single, &ship, &cancel, &priority, &size, &upgrade})
  {
    texts += TextOf(*command);
    ExpectRoundTrip(*command);
  }
  // A single unit read back is the ship kind with no fittings; it writes what the single kind wrote.
  const std::unique_ptr<CCommand> read = FromText(TextOf(single));
  EXPECT_NE(dynamic_cast<const CConstructShipCommand*>(read.get()), nullptr);
  ExpectGolden("commands/productionkinds.txt", texts);
}

TEST_F(ProductionCommandsTest, OnlyTheCountrysMachineOrTheHostMayOrderAndAnItemMustBeInThatCountrysQueue)
{
  const std::vector<CID> queued = QueueThree();
  // Cancelling the third item gives an id that was once real but is no longer in the queue, a
  // different thing from an id that never existed.
  const CID gone = queued[2];
  ASSERT_TRUE(Run(Sent(CCancelUnitConstructionCommand(Tag("LKL"), gone), m_Host)));
  // The lambdas build their command only when the loop calls them, and they capture queued and
  // gone by reference. They ask IsValid without executing, so the queue is the same for each case
  // and the order of the cases does not matter. The host may order a serial for WMA, but the
  // client may not order one for LKL.
  const struct
  {
    const char* what;
    std::function<bool()> valid;
    bool expected;
  } cases[] = {
      {"a serial of LKL by its machine", [&] { return Sent(Serial("LKL", {m_Infantry}), m_Host).IsValid(); }, true},
      {"a serial of WMA by its machine", [&] { return Sent(Serial("WMA", {m_Infantry}), CLIENT).IsValid(); }, true},
      {"a serial of LKL by a client that plays WMA",
       [&] { return Sent(Serial("LKL", {m_Infantry}), CLIENT).IsValid(); }, false},
      {"a serial of WMA by the host: a licence", [&] { return Sent(Serial("WMA", {m_Infantry}), m_Host).IsValid(); },
       true},
      {"a serial without brigades", [&] { return Sent(Serial("LKL", {}), m_Host).IsValid(); }, false},
      {"a serial of size 0", [&] { return Sent(Serial("LKL", {m_Infantry}, 0), m_Host).IsValid(); }, false},
      {"a single unit", [&] { return Sent(Single(), m_Host).IsValid(); }, true},
      {"a ship with a model for each slot", [&] { return Sent(Ship({"a", "b"}, {1, 2}), m_Host).IsValid(); }, true},
      {"a ship with fewer models than slots", [&] { return Sent(Ship({"a", "b"}, {1}), m_Host).IsValid(); }, false},
      {"priority on a queued item",
       [&] { return Sent(CChangePriorityCommand(Tag("LKL"), queued[0], 1), m_Host).IsValid(); }, true},
      {"priority on an item no longer there",
       [&] { return Sent(CChangePriorityCommand(Tag("LKL"), gone, 1), m_Host).IsValid(); }, false},
      {"priority on LKL's item named for WMA",
       [&] { return Sent(CChangePriorityCommand(Tag("WMA"), queued[0], 1), CLIENT).IsValid(); }, false},
      {"priority on LKL's item by WMA's machine",
       [&] { return Sent(CChangePriorityCommand(Tag("LKL"), queued[0], 1), CLIENT).IsValid(); }, false},
      {"a serial size of 1",
       [&] { return Sent(CChangeSerialCommand(Tag("LKL"), queued[0], 1), m_Host).IsValid(); }, true},
      {"a serial size of 0",
       [&] { return Sent(CChangeSerialCommand(Tag("LKL"), queued[0], 0), m_Host).IsValid(); }, false},
      {"a cancel of a queued item",
       [&] { return Sent(CCancelUnitConstructionCommand(Tag("LKL"), queued[1]), m_Host).IsValid(); }, true},
      {"an upgrade of an item no longer there",
       [&] { return Sent(CUpgradeSerialCommand(Tag("LKL"), gone), m_Host).IsValid(); }, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.valid(), c.expected) << c.what;
  // A refused size leaves the item as it was.
  EXPECT_FALSE(Run(Sent(CChangeSerialCommand(Tag("LKL"), queued[0], 0), m_Host)));
  // The serials were queued with the default amount of 1, so 1 is the size from before the refused
  // change to 0.
  EXPECT_EQ(Item(queued[0])->GetSize(), 1);
}

TEST_F(ProductionCommandsTest, ASerialTakesItsCreatorsIdsItsNamesAndItsCost)
{
  CConstructUnitCommand division = Sent(Serial("LKL", {m_Infantry, m_Armour}, 2), m_Host);
  // Both ids are read before the command is given up to Run; afterwards they are the only handle
  // on the queued item and its unit.
  const CID item = division.GetItemId();
  const CID units = division.GetUnitIds();
  ASSERT_FALSE(item.IsNull());
  // The creator reserved the ids: running the command draws none.
  const CID before = IdRegistry::CreateId();
  ASSERT_TRUE(Run(std::move(division)));
  // Ids are numbered one after another. If the id drawn before the run was 100, this one is 101
  // only when Execute drew none in between; a single draw would make it 102. Machines that run the
  // same command therefore stay in step on the next id.
  EXPECT_EQ(IdRegistry::CreateId().GetNumber(), before.GetNumber() + 1);
  ASSERT_EQ(Queue(), std::vector<CID>{item});
  const CMilitaryConstruction& queued = *Item(item);
  EXPECT_EQ(queued.GetUnitId(), units);
  EXPECT_EQ(queued.GetSize(), 2);
  EXPECT_EQ(queued.GetBuilder(), Tag("LKL"));
  // Checked with ASSERT because the brigades are indexed below.
  ASSERT_EQ(queued.GetBrigades().size(), 2u);
  EXPECT_FALSE(queued.GetBrigades()[0]->GetName().IsEmpty());
  EXPECT_GT(queued.GetCost(), CFixedPoint());
  EXPECT_GT(queued.GetDuration(), CFixedPoint());
  // Two brigades or more make a division with a name of its own; one brigade goes by the brigade's name.
  EXPECT_NE(queued.GetName(), queued.GetBrigades()[0]->GetName());
  CConstructUnitCommand lone = Sent(Serial("LKL", {m_Infantry}), m_Host);
  const CID loneItem = lone.GetItemId();
  ASSERT_TRUE(Run(std::move(lone)));
  EXPECT_EQ(Item(loneItem)->GetName(), Item(loneItem)->GetBrigades()[0]->GetName());
  // A level of -1 takes the country's own levels.
  CCountry& lkl = Country("LKL");
  const int32_t weapons = m_Infantry->GetTechnologies()[0]->GetIndex();
  lkl.GetTechnologyStatus().SetLevel(weapons, 3);
  // The level is settled when the command is built: the brigade already shows 3 although the
  // command is never run. The country's level must therefore be set before this line.
  const CConstructUnitCommand current = Serial("LKL", {m_Infantry}, 1, -1);
  EXPECT_EQ(current.GetBrigades()[0]->GetModel()[0], 3);
}

TEST_F(ProductionCommandsTest, PriorityMovesAnItemSerialSizesItCancelRemovesItAndUpgradeRaisesOneLevelAtATime)
{
  const std::vector<CID> ids = QueueThree();
  const CID a = ids[0], b = ids[1], c = ids[2];
  // The moves build on one another, each starting from the queue the previous one left. From {a,
  // b, c}, moving c by -5 stops at the front: {c, a, b}. Moving b by -1 swaps it with a: {c, b,
  // a}; 1 swaps it back, and another 1 leaves it at the end. Moving c by 2 takes it from the front
  // to the end: {a, b, c}. Inserting or reordering a row changes what the later rows must expect.
  const struct
  {
    CID item;
    int32_t direction;
    std::vector<CID> queue;
  } moves[] = {
      {c, -5, {c, a, b}}, {c, -1, {c, a, b}}, {b, -1, {c, b, a}}, {b, 1, {c, a, b}},
      {b, 1, {c, a, b}},  {c, 0, {c, a, b}},  {c, 2, {a, b, c}},
  };
  for (const auto& move : moves)
  {
    // A move that changes nothing, because the item is already at that end or the direction is 0,
    // is still valid and runs.
    EXPECT_TRUE(Run(Sent(CChangePriorityCommand(Tag("LKL"), move.item, move.direction), m_Host)));
    EXPECT_EQ(Queue(), move.queue) << "direction " << move.direction;
  }

  EXPECT_TRUE(Run(Sent(CChangeSerialCommand(Tag("LKL"), b, 5), m_Host)));
  EXPECT_EQ(Item(b)->GetSize(), 5);

  // Levels recorded at 0 against the country's 2: each upgrade raises by one, never past the country's.
  CCountry& lkl = Country("LKL");
  // Raised only after the items were queued, so the recorded levels of 0 lag behind the country
  // and leave the upgrades something to do.
  lkl.GetTechnologyStatus().SetLevel(m_Infantry->GetTechnologies()[0]->GetIndex(), 2);
  // The first command takes the level from 0 to 1, the second from 1 to 2. The third finds it
  // equal to the country's level, is still accepted, and leaves it at 2.
  for (const int32_t expected : {1, 2, 2})
  {
    EXPECT_TRUE(Run(Sent(CUpgradeSerialCommand(Tag("LKL"), a), m_Host)));
    EXPECT_EQ(Item(a)->GetBrigades()[0]->GetModel()[0], expected);
  }

  EXPECT_TRUE(Run(Sent(CCancelUnitConstructionCommand(Tag("LKL"), a), m_Host)));
  // The remaining items keep their order when the first one is taken out.
  EXPECT_EQ(Queue(), (std::vector<CID>{b, c}));
  // The id leaves the registry along with the item, so a later command that still carries it finds
  // nothing. A pointer taken from Item(a) earlier must not be used from here on.
  EXPECT_EQ(IdRegistry::Find(a), nullptr) << "the cancelled item is destroyed";
  EXPECT_FALSE(Run(Sent(CChangePriorityCommand(Tag("LKL"), a, -2), m_Host))) << "refused once it is gone";
}

TEST_F(ProductionCommandsTest, AQueueMadeByCommandIsSavedLoadedAndSavedAgainWithTheSameBytes)
{
  QueueThree();
  ASSERT_TRUE(Run(Sent(CConstructSingleUnitCommand(Tag("LKL"), m_Armour, -1, 2, {1}, CID()), m_Host)));
  // Three slots with the middle one empty: the slot stays in the lists so that keys and models
  // remain paired, but it yields no fitting, which is why only two are expected below.
  CConstructShipCommand ship(Tag("WMA"), GetSubUnitDataBase()->GetSubUnit("destroyer"), -1, 1, {}, CID(),
                             {"sr_gun_complex", "empty", "mr_aa_complex"}, {2, 0, 1});
  const CID designed = ship.GetItemId();
  ASSERT_TRUE(Run(Sent(std::move(ship), CLIENT)));
  // The binary pass starts from the game that the text pass loaded, so whatever a load gets wrong
  // carries over into the next save.
  for (const bool binary : {false, true})
  {
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    // The three infantry serials and the armour unit make four; the ship was ordered for WMA and
    // stands in that country's queue.
    EXPECT_EQ(Queue().size(), 4u);
    // The id noted before saving has to find the ship after loading, so ids must come back with
    // the same numbers. The item is looked up anew because the load rebuilds the game's objects.
    ASSERT_NE(Item(designed), nullptr);
    EXPECT_EQ(Fittings(*Item(designed)), "sr_gun_complex/2 mr_aa_complex/1 ") << "the design's fittings are saved";
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "") << (binary ? "binary" : "text");
  }
}

// The designer's keys and model numbers fit the ship, not the country's model of the hull: each key that names a
// component of the hull, at a model the country has, is one fitting, and the finished ship carries them.
TEST_F(ProductionCommandsTest, AShipOrderedToADesignIsQueuedAndBuiltWithTheDesignsFittings)
{
  const CSubUnitDefinition* destroyer = GetSubUnitDataBase()->GetSubUnit("destroyer");
  ASSERT_NE(destroyer, nullptr);
  // Keys and models that do not fit are dropped slot by slot, without refusing the order. In the
  // second case "empty" is skipped and the anti-air complex keeps its own model of 1. Models 99
  // and -1 lie on either side of what the country has, and both slots are left out.
  const struct
  {
    const char* what;
    const CSubUnitDefinition* hull;
    std::vector<CString> keys;
    std::vector<int32_t> models;
    std::string fittings;
  } cases[] = {
      {"a gun and a refitted anti-air complex", destroyer, {"sr_gun_complex", "mr_aa_complex"}, {2, 1},
       "sr_gun_complex/2 mr_aa_complex/1 "},
      {"an empty slot fits nothing", destroyer, {"empty", "mr_aa_complex"}, {0, 1}, "mr_aa_complex/1 "},
      {"a brigade is no component of the hull", destroyer, {"infantry_brigade", "sr_gun_complex"}, {0, 0},
       "sr_gun_complex/0 "},
      {"a model the country lacks", destroyer, {"sr_gun_complex", "mr_aa_complex"}, {99, -1}, ""},
      {"a land type has no slots", m_Infantry, {"sr_gun_complex"}, {1}, ""},
  };
  for (const auto& c : cases)
  {
    CConstructShipCommand ship(Tag("WMA"), c.hull, -1, 1, {}, CID(), c.keys, c.models);
    const CID item = ship.GetItemId();
    // An order from which no fitting remains is accepted as well and still puts an item in the
    // queue.
    ASSERT_TRUE(Run(Sent(std::move(ship), CLIENT))) << c.what;
    ASSERT_NE(Item(item), nullptr) << c.what;
    // Earlier cases leave their ships in the same queue, so the item is found by its id and not by
    // its place.
    EXPECT_EQ(Fittings(*Item(item)), c.fittings) << c.what;
  }

  CConstructShipCommand ship(Tag("WMA"), destroyer, -1, 1, {}, CID(), {"sr_gun_complex", "mr_aa_complex"}, {2, 1});
  // Two ids are needed: the item's id finds the entry in the queue, the unit's id finds the
  // finished ship once it has left production.
  const CID unit = ship.GetUnitIds();
  const CID item = ship.GetItemId();
  ASSERT_TRUE(Run(Sent(std::move(ship), CLIENT)));
  // Finishes one unit of the item directly, so the test need not run the game until the ship is
  // done.
  ASSERT_TRUE(Item(item)->CompleteOne());
  const CUnit* built = nullptr;
  // The pool can hold deployments of other kinds and ones without a unit, hence the cast and the
  // null check before the ids are compared.
  for (const std::unique_ptr<CDeployment>& deployment : Country("WMA").GetDeployments())
    if (const auto* pooled = dynamic_cast<const CUnitDeployment*>(deployment.get()))
      if (pooled->GetUnit() != nullptr && pooled->GetUnit()->GetId() == unit)
        built = pooled->GetUnit();
  ASSERT_NE(built, nullptr) << "the ship waits in the pool";
  ASSERT_EQ(built->GetSubUnits().size(), 1u);
  std::string carried;
  // The components hang on the single hull, in the same key/level form that Fittings writes, so
  // the design in the queue and the finished ship can be held to the same string.
  for (const std::unique_ptr<CSubUnit>& component : built->GetSubUnits().front()->GetSlotComponents())
    carried += std::string(component->GetDefinition().GetKey().GetCharPtr()) + "/" +
               std::to_string(component->GetSlotLevel()) + " ";
  EXPECT_EQ(carried, "sr_gun_complex/2 mr_aa_complex/1 ");
}

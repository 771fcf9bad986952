/*
 * Checks what follows when a province changes its controller or owner: province lists, areas,
 * blockades, supply, goods, based units, silos, radar, buildings, history, script events and AI
 * notices. Most tests set up ownership, clear the flags and records that the set-up raised, make
 * one change through ChangeController, ChangeOwner, Conquer or Occupy, and compare the state on
 * both sides. The third argument of ChangeController separates a full change from a quiet one, and
 * the last keeps the goods where they are. A second group checks FindStaleUnitEntries, which names
 * lists that still hold units unknown to the id registry. The world, databases and game state are
 * shared singletons, so table-driven tests put back what the previous row moved.
 */
#include "province/province.h"

#include "ai/aiagent.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "ingame/ingameidler.h"
#include "lua/luainterface.h"
#include "map/areas.h"
#include "map/mapnames.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "orders/airservice.h"
#include "orders/rebaseorder.h"
#include "script/keywords.h"
#include "politics/faction.h"
#include "politics/occupationpolicy.h"
#include "politics/rebelfaction.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/onactionrecorder.h"
#include "support/areapicture.h"
#include "support/scriptio.h"
#include "support/values.h"
#include "unit/subunit.h"
#include "support/unittypes.h"
#include "unit/unit.h"
#include "support/inbattle.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The keys inside a building are modifiers; the radar station adds one radar level per level
// built, which the radar test relies on.
const char* const BUILDINGS = "infrastructure = { infrastructure = 0.1 }\n"
                              "radar_station = { radar_level = 1 }\n";

const char* const STATIC_MODIFIERS = "guerrillas_support = { attrition = 1 }\n"
                                     "guerrillas_conquer = { attrition = 2 }\n"
                                     "cold = { attrition = 3 }\n";

CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The sample world with the west (1 to 5, its acting capital Amberton, 3, a port on the Middle Sea, 11) at war
// with the east (6 to 9); the north is at peace with both and owns nothing. The defines are the sample
// world's, the game has not started.
class ControllerChangeTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    // The modifier definitions come first because the buildings and static modifiers read below
    // are written in terms of them; TearDown destroys them last for the same reason.
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(*MakeReader(BUILDINGS));
    SampleWorldTest::SetUp();
    ASSERT_TRUE(LoadDefines());
    ReadStaticModifiers(*GetStaticModifiers(), *MakeReader(STATIC_MODIFIERS));
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    m_North = AddCountry("NOR");
    m_Rebels = AddCountry("REB");
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
    Province(3).CreatePort(11);
    West().SetActingCapitalId(3);
    StartWar(West().GetCountryTag(), m_East);
    COwnerArea::BuildAllAreas();
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    // The recorder starts, and the map names are cleared, only after the provinces are handed out
    // and the war is begun, so that a test sees nothing of the set-up's own effects.
    m_OnActions = std::make_unique<OnActionRecorder>();
    ClearInvalidatedMapNames();
  }

  void TearDown() override
  {
    // What points into the world goes before the world: the recorder, the agents and the units are
    // released while the countries and provinces still exist.
    m_OnActions.reset();
    m_Listeners.clear();
    m_Units.clear();
    // The countries hold plain pointers to factions that the fixture owns, so a pointer to one of
    // them is reset before the factions die with the fixture.
    for (const std::unique_ptr<CFaction>& faction : m_Factions)
      for (CCountry* country : {&West(), &East(), &North()})
        if (country->GetFaction() == faction.get())
          country->SetFaction(nullptr);
    // The game state lists the rebel factions by address while m_RebelFactions owns them, so the
    // list is emptied here.
    State().GetRebelFactions().RemoveAll();
    COccupationPolicyDataBase::GetInstance()->Clear();
    CEconomyBuildingTemplateDataBase::GetInstance()->Clear();
    DestroySubUnitDataBase();
    DestroyStaticModifiers();
    SampleWorldTest::TearDown();
    DestroyDefines();
    ReleaseLuaAIState();
    CModifierDefinition::DestroyAll();
  }

  CCountry& West() { return *m_West.GetCountry(); }

  std::unique_ptr<OnActionRecorder> m_OnActions;
  CCountry& East() { return *m_East.GetCountry(); }
  CCountry& North() { return *m_North.GetCountry(); }
  CTorDate Today() const { return State().GetCurrentDate(); }

  // Makes a unit that stands in the given province. It gets no id and is not added to its
  // country's unit list, so the registry does not know it until a test registers it. The reference
  // stays valid as more units are made, since the vector holds pointers to them.
  CUnit& Unit(CUnit::EKind kind, const CCountryTag& owner, int32_t at)
  {
    m_Units.push_back(std::make_unique<CUnit>(kind, owner));
    m_Units.back()->MoveTo(&Province(at));
    return *m_Units.back();
  }
  // Membership has two sides, the faction's member list and the country's pointer to its faction,
  // and both are set here. The order of the members matters: the occupation test expects the first
  // one to act as the leader.
  CFaction& Faction(const char* name, std::initializer_list<CCountryTag> members)
  {
    m_Factions.push_back(std::make_unique<CFaction>(CString(name)));
    for (const CCountryTag& member : members)
    {
      m_Factions.back()->AddMember(member);
      member.GetCountry()->SetFaction(m_Factions.back().get());
    }
    return *m_Factions.back();
  }
  // The fixture owns the rebel faction and the game state only lists it, in the order of creation.
  CRebelFaction& RebelFaction()
  {
    m_RebelFactions.push_back(std::make_unique<CRebelFaction>());
    State().GetRebelFactions().Append(m_RebelFactions.back().get());
    return *m_RebelFactions.back();
  }
  // An agent that writes down the controller changes and conquests it hears of.
  class CListeningAgent : public CAIAgent
  {
  public:
    explicit CListeningAgent(std::vector<std::string>& heard) : CAIAgent(CCountryTag()), m_Heard(heard) {}
    void OnProvinceControllerChanged(CCountry* country, CProvince* province) override { Hear(country, province); }
    void OnProvinceConquered(CCountry* country, CProvince* province) override { Hear(country, province); }

  private:
    // Both notices end up here in one format; a province that had no controller before would show
    // as "none".
    void Hear(const CCountry* country, const CProvince* province)
    {
      const std::string tag = country != nullptr ? country->GetCountryTag().GetTag() : "none";
      m_Heard.push_back(tag + ":" + std::to_string(province->GetId()));
    }
    std::vector<std::string>& m_Heard;
  };
  // The calls an agent subscribed to the category hears, as "old country tag:province id".
  std::vector<std::string>& Listen(int32_t category)
  {
    m_Heard.emplace_back();
    m_Listeners.push_back(std::make_unique<CListeningAgent>(m_Heard.back()));
    m_Listeners.back()->Subscribe(category);
    return m_Heard.back();
  }
  int32_t HistoryEntries(int32_t id) { return Province(id).GetHistory().GetEntryCount(); }

  CCountryTag m_West;
  CCountryTag m_East;
  CCountryTag m_North;
  CCountryTag m_Rebels;
  std::vector<std::unique_ptr<CUnit>> m_Units;
  std::vector<std::unique_ptr<CFaction>> m_Factions;
  std::vector<std::unique_ptr<CRebelFaction>> m_RebelFactions;
  // A list and not a vector of logs: agents and tests keep references to its elements, which a
  // growing vector would invalidate.
  std::list<std::vector<std::string>> m_Heard;
  std::vector<std::unique_ptr<CListeningAgent>> m_Listeners;
};

// The call is a full change, which would otherwise leave traces in all the places checked below;
// naming the present controller has to end it before any of them is touched.
TEST_F(ControllerChangeTest, TheSameControllerAgainChangesNothing)
{
  State().SetGameStarted(true);
  const std::vector<std::string>& heard = Listen(AI_CONTROLLER_CHANGED);
  // The set-up raised these flags, so they are lowered first; a flag that stands afterwards can
  // only come from the call under test.
  West().SetAreaChanged(false);
  State().SetSupplyDistancesOutdated(false);
  West().GetAIStrategy().SetTheatresDirty(false);
  const std::string areas = DescribeAreas();
  // Another tag object of the same country.
  const CCountryTag west = CCountryDataBase::GetInstance()->GetCountryByTag("WES");
  Province(2).ChangeController(west, Today(), true, true, false);

  EXPECT_EQ(HistoryEntries(2), 0);
  EXPECT_TRUE(m_OnActions->GetFired().empty());
  EXPECT_TRUE(GetInvalidatedMapNames().empty());
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(Values(West().GetControlledProvinces()), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(State().AreSupplyDistancesOutdated());
  EXPECT_FALSE(West().IsAreaChanged());
  EXPECT_FALSE(West().GetAIStrategy().IsTheatresDirty());
  EXPECT_EQ(DescribeAreas(), areas);
}

// The east takes Amberton, the west's acting capital, with a west air wing on its air base and west ships
// in the Middle Sea; the policy "military_government" is the first of the database.
TEST_F(ControllerChangeTest, ReplayFlagsMoveListsAreasPolicyBlockadeAndSupplyButNothingAPlayerSees)
{
  struct SCase
  {
    const char* name;
    bool full;
    bool keepGoods;
    bool touched;
  };
  const SCase cases[] = {
      {"history replay", false, false, false},
      {"save reading", false, true, false},
      {"occupation", true, false, true},
  };
  // The first policy is the default; "civil_war", whose condition holds for any two countries here, wins over it.
  COccupationPolicyDataBase::GetInstance()->AddPolicy("military_government");
  const COccupationPolicy* policy = COccupationPolicyDataBase::GetInstance()->AddPolicy("civil_war");
  // The port needs a naval base to be blockaded. Once the east holds it, the west fleet placed in
  // the sea zone below is an enemy fleet outside the port.
  Province(3).SetNavalBaseLevel(CFixedPoint(1));
  Province(3).SetAirBaseLevel(CFixedPoint(1));
  ASSERT_GT(Province(3).GetAirBaseLevel(), CFixedPoint());
  Unit(CUnit::KIND_NAVY, m_West, 11);
  for (const SCase& c : cases)
  {
    // Undoes the previous row: the province returns to the west, the areas are rebuilt, the policy
    // is unset and the seat goes back to 3, since losing the seat moves it elsewhere.
    Give(m_West, {3});
    COwnerArea::BuildAllAreas();
    East().GetRelation(m_West).SetOccupationPolicy(nullptr);
    West().SetActingCapitalId(3);
    // The seat's move can carry stock into another western province, so all five pools are emptied
    // before the money is set.
    for (int32_t id = 1; id <= 5; ++id)
      Province(id).GetPool().Clear();
    West().GetPool().Set(GOODS_MONEY, CFixedPoint(100));
    East().GetPool().Set(GOODS_MONEY, CFixedPoint());
    // A new wing for each row, as the wing of the full change loses its base and is queued for
    // deletion. It is entered on both sides, in the base's list and as the unit's own base.
    CUnit& wing = Unit(CUnit::KIND_AIR, m_West, 3);
    Province(3).GetAirBase().AddUnit(&wing);
    wing.SetBase(&Province(3).GetAirBase());
    // The deletion queue and the history grow from row to row, so the checks compare the growth
    // and not the totals.
    const int32_t deletions = State().GetQueuedUnitDeletionCount();
    const int32_t entries = HistoryEntries(3);
    State().SetSupplyDistancesOutdated(false);
    m_OnActions->Clear();
    ClearInvalidatedMapNames();

    Province(3).ChangeController(m_East, CTorDate::FromText("1938.6.2.3"), c.full, false, c.keepGoods);

    EXPECT_EQ(Province(3).GetController(), m_East) << c.name;
    EXPECT_EQ(Province(3).GetOwner(), m_West) << c.name;
    // The lost province leaves the west's list without disturbing the rest, and joins the end of
    // the east's.
    EXPECT_EQ(Values(West().GetControlledProvinces()), (std::vector<int32_t>{1, 2, 4, 5})) << c.name;
    EXPECT_EQ(Values(East().GetControlledProvinces()), (std::vector<int32_t>{6, 7, 8, 9, 3})) << c.name;
    EXPECT_EQ(GetInvalidatedMapNames(), (std::vector<int32_t>{m_West.GetIndex(), m_East.GetIndex()})) << c.name;
    EXPECT_EQ(DescribeAreas(), DescribeFreshAreas()) << c.name;
    EXPECT_EQ(East().GetRelation(m_West).GetOccupationPolicy(), policy) << c.name;
    EXPECT_TRUE(Province(3).IsBlockaded()) << c.name;
    EXPECT_TRUE(State().AreSupplyDistancesOutdated()) << c.name;
    EXPECT_TRUE(West().IsAreaChanged() && East().IsAreaChanged()) << c.name;

    // A full change that takes the seat moves a quarter of the money: of 100 the taker gets 25 and
    // the west keeps 75. The two quiet rows leave 100 and 0.
    EXPECT_EQ(West().GetPool().Get(GOODS_MONEY), c.touched ? CFixedPoint(75) : CFixedPoint(100)) << c.name;
    EXPECT_EQ(East().GetPool().Get(GOODS_MONEY), c.touched ? CFixedPoint(25) : CFixedPoint()) << c.name;
    // No air base has been entered in the west's list, so in the full change the wing has nowhere
    // to go: it loses its base and is queued for deletion. In the quiet rows it stays based in the
    // province that has changed hands.
    EXPECT_EQ(wing.GetBase() == nullptr, c.touched) << c.name;
    EXPECT_EQ(State().GetQueuedUnitDeletionCount() - deletions, c.touched ? 1 : 0) << c.name;
    EXPECT_EQ(HistoryEntries(3) - entries, c.touched ? 1 : 0) << c.name;
    const std::vector<OnActionRecorder::SFired>& fired = m_OnActions->GetFired();
    // An assertion that stops the test, because the entries are read by index below.
    ASSERT_EQ(fired.size(), c.touched ? 2u : 0u) << c.name;
    if (c.touched)
    {
      EXPECT_EQ(fired[0].name, CString("on_province_controller_changed"));
      EXPECT_TRUE(fired[0].all);
      EXPECT_EQ(fired[1].name, CString("on_province_controller_changed_first"));
      EXPECT_FALSE(fired[1].all);
      EXPECT_EQ(fired[1].scope.country, m_East);
      const auto* entry = dynamic_cast<const CControllerChange*>(Province(3).GetHistory().GetEntries().back().get());
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->GetTag(), m_East);
      EXPECT_EQ(entry->GetDate(), CTorDate::FromText("1938.6.2.3"));
    }
    // In the quiet rows the wing is still in the base, and it must not be there when the next row
    // makes its own.
    Province(3).GetAirBase().RemoveAllUnits();
  }
}

// Goods move only when all three conditions meet: the province is the seat, the change is full and
// the goods are not to be kept. Each of the other rows breaks one of them.
TEST_F(ControllerChangeTest, TakingTheActingCapitalMovesAQuarterOfGoodsTwoToTenSuppliesAndFuelStay)
{
  struct SCase
  {
    const char* name;
    int32_t province;
    bool full;
    bool keepGoods;
    bool moved;
  };
  const SCase cases[] = {
      {"the acting capital", 3, true, false, true},
      {"goods kept", 3, true, true, false},
      {"another province", 2, true, false, false},
      {"history replay", 3, false, false, false},
  };
  for (const SCase& c : cases)
  {
    Give(m_West, {2, 3});
    // The seat is put back before the stock is filled, because a country's pool is the one in its
    // acting capital; the other order would fill the pool of the province the seat had moved to.
    West().SetActingCapitalId(3);
    for (int32_t id = 1; id <= 5; ++id)
      Province(id).GetPool().Clear();
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    {
      // The amounts are raw thousandths that differ from good to good, so a mix-up of two goods
      // shows. The east starts with 1 of each, so a stock that is overwritten instead of added to
      // shows too.
      West().GetPool().Set(goods, CFixedPoint::FromRaw(10003 * (goods + 1)));
      East().GetPool().Set(goods, CFixedPoint(1));
    }

    Province(c.province).ChangeController(m_East, Today(), c.full, false, c.keepGoods);

    // Read where the stock is now: a seat that moved took it along.
    const CGoodsPool& west = West().GetPool();
    const CGoodsPool& east = East().GetPool();

    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    {
      const CFixedPoint before = CFixedPoint::FromRaw(10003 * (goods + 1));
      // Goods with an index below GOODS_MONEY never move, not even with the seat.
      const bool share = c.moved && goods >= GOODS_MONEY;
      // The quarter is cut to whole raw units: index 2 holds 30009, a quarter of it is 7502.25, so
      // 7502 moves and 22507 stays. Index 3 holds 40012 and divides evenly into 10003.
      const CFixedPoint taken = share ? CFixedPoint::FromRaw(10003 * (goods + 1) / 4) : CFixedPoint();
      EXPECT_EQ(west.Get(goods), before - taken) << c.name << " goods " << goods;
      EXPECT_EQ(east.Get(goods), CFixedPoint(1) + taken) << c.name << " goods " << goods;
    }
  }
}

// The stock sits in the acting capital's pool, which the day's reset empties once the province is no seat: a
// country that lost its seat lost its whole stock overnight.
TEST_F(ControllerChangeTest, TheStockFollowsTheActingCapitalWhenTheSeatIsTaken)
{
  struct SCase
  {
    const char* name;
    bool sharedSeat;  // another country keeps its stock in the taken province
    bool exile;
    bool carried;
  };
  const SCase cases[] = {
      {"a new seat of its own", false, false, true},
      {"the seat is another country's too", true, false, false},
      {"a government in exile keeps its own pool", false, true, false},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Give(m_West, {1, 2, 3, 4, 5});
    West().SetActingCapitalId(3);
    // Zero stands for no acting capital. With 3 the north has its seat in the same province, and
    // the stock there must not leave with the west.
    North().SetActingCapitalId(c.sharedSeat ? 3 : 0);
    West().SetGovernmentInExile(c.exile);
    for (int32_t id = 1; id <= 5; ++id)
      Province(id).GetPool().Clear();
    // Filled through the province and not through the country, since a government in exile does
    // not keep its goods in the seat's pool.
    CGoodsPool& seat = Province(3).GetPool();
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
      seat.Set(goods, CFixedPoint::FromRaw(1000 * (goods + 1)));

    Province(3).ChangeController(m_East, Today(), true, false, true);

    const int32_t moved = West().GetActingCapitalId();
    // The two guards make the pool checks meaningful: with an unmoved seat, the old and the new
    // pool would be the same one.
    ASSERT_NE(moved, 3) << "the west left the taken province";
    ASSERT_EQ(Province(moved).GetController(), m_West);
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    {
      const CFixedPoint held = CFixedPoint::FromRaw(1000 * (goods + 1));
      // Both ends are checked, so a copy that leaves the old pool full fails just as a loss does.
      // For index 2 the new seat has to hold 3000 raw and the taken province none, or the reverse
      // when nothing is carried.
      EXPECT_EQ(Province(moved).GetPool().Get(goods), c.carried ? held : CFixedPoint()) << "goods " << goods;
      EXPECT_EQ(Province(3).GetPool().Get(goods), c.carried ? CFixedPoint() : held) << "goods " << goods;
    }
  }
  West().SetGovernmentInExile(false);
  North().SetActingCapitalId(0);
}

// When a province is lost, a based unit of an enemy of the taker leaves the base in one of three
// ways: it gets a new base, it is queued for deletion, or it stays alive without a base because it
// is moving or fighting.
TEST_F(ControllerChangeTest, EnemyAirUnitsAndShipsGoToTheNearestBaseOfTheOldControllerOrItsFactionOrAreDeleted)
{
  Province(3).SetNavalBaseLevel(CFixedPoint(1));
  Province(3).SetAirBaseLevel(CFixedPoint(1));
  struct SCase
  {
    const char* name;
    CUnit::EKind kind;
    // Run after the unit has been based in the province, so that a row can move it or put it into
    // battle without losing the base.
    std::function<void(CUnit&)> setUp;
    // The province of the expected new base; 0 means that there is none.
    int32_t target;
    bool ordered;
    bool deleted;
  };
  // Millford (5) lies nearer to Amberton than Westmark (1).
  const SCase cases[] = {
      {"the nearest air base", CUnit::KIND_AIR,
       [&](CUnit&)
       {
         // The farther base is entered first, so taking simply the first of the list would fail.
         West().GetAirBases().Append(&Province(1));
         West().GetAirBases().Append(&Province(5));
       },
       5, true, false},
      {"a faction member's base", CUnit::KIND_AIR,
       [&](CUnit&)
       {
         // The west's own list is empty here, so the search has to go on to the lists of its
         // faction's members.
         Faction("allies", {m_North, m_West});
         North().GetAirBases().Append(&Province(1));
       },
       1, true, false},
      {"a unit away from the province is moved without an order", CUnit::KIND_AIR,
       [&](CUnit& unit)
       {
         West().GetAirBases().Append(&Province(5));
         // The unit stands in province 2 while its base is in 3. Its base changes all the same,
         // but no rebase order is given.
         unit.MoveTo(&Province(2));
       },
       5, false, false},
      {"no base, idle", CUnit::KIND_AIR, [](CUnit&) {}, 0, false, true},
      {"no base, moving", CUnit::KIND_AIR, [](CUnit& unit) { unit.SetMoving(true); }, 0, false, false},
      {"no base, fighting", CUnit::KIND_AIR, [](CUnit& unit) { SetFighting(unit, true); }, 0, false, false},
      {"ships to the nearest naval base", CUnit::KIND_NAVY,
       [&](CUnit&) { West().GetNavalBases().Append(&Province(5)); }, 5, true, false},
  };
  for (const SCase& c : cases)
  {
    // The previous row lost the province and left bases and factions behind; a base left in a list
    // would give a later row a target it should not have.
    Give(m_West, {3});
    West().GetAirBases().RemoveAll();
    West().GetNavalBases().RemoveAll();
    North().GetAirBases().RemoveAll();
    West().SetFaction(nullptr);
    North().SetFaction(nullptr);
    const bool air = c.kind == CUnit::KIND_AIR;
    CUnitBaseProvince& base = air ? Province(3).GetAirBase() : Province(3).GetNavalBase();
    CUnit& unit = Unit(c.kind, m_West, 3);
    // A control: the north is at peace with the east, so its unit in the same base has to be left
    // alone.
    CUnit& neutral = Unit(c.kind, m_North, 3);
    for (CUnit* based : {&unit, &neutral})
    {
      base.AddUnit(based);
      based->SetBase(&base);
    }
    c.setUp(unit);
    const int32_t deletions = State().GetQueuedUnitDeletionCount();

    Province(3).ChangeController(m_East, Today(), true, false, false);

    // The air base and the naval base of a province are separate lists, so the target is picked by
    // the kind of unit.
    CUnitBaseProvince* target = c.target == 0 ? nullptr
                                : air         ? &Province(c.target).GetAirBase()
                                              : &Province(c.target).GetNavalBase();
    EXPECT_EQ(unit.GetBase(), target) << c.name;
    EXPECT_FALSE(base.GetUnits().Contains(&unit)) << c.name;
    if (target != nullptr)
    {
      EXPECT_TRUE(target->GetUnits().Contains(&unit)) << c.name;
    }
    // A unit may have no order at all, so the type is read only after the null check. Wings are
    // expected to carry the air variant of the rebase order and ships the plain one.
    const COrder* order = unit.GetOrder();
    const bool rebase = order != nullptr && (order->GetType() == KEYWORD_REBASE_AIR || order->GetType() == KEYWORD_REBASE);
    EXPECT_EQ(rebase, c.ordered) << c.name;
    if (rebase)
    {
      EXPECT_EQ(order->GetProvince() != nullptr ? order->GetProvince()->GetId() : 0, c.target) << c.name;
      EXPECT_EQ(dynamic_cast<const CRebaseAirOrder*>(order) != nullptr, air) << c.name;
      EXPECT_EQ(order->GetType(), air ? KEYWORD_REBASE_AIR : KEYWORD_REBASE) << c.name;
    }
    EXPECT_EQ(State().GetQueuedUnitDeletionCount() - deletions, c.deleted ? 1 : 0) << c.name;
    EXPECT_EQ(neutral.GetBase(), &base) << c.name << ": a country at peace with the taker stays";
    // The units live until TearDown, so both bases are emptied by hand; otherwise the neutral unit
    // would meet the next row's change as well.
    base.RemoveAllUnits();
    if (target != nullptr)
      target->RemoveAllUnits();
  }
}

// A wing based in Amberton goes to Millford's air base when the east takes Amberton; it dies there, and then
// the east takes Millford: the capture walks Millford's list, which must not name the wing any more.
TEST_F(ControllerChangeTest, ARebasedUnitThatDiesLeavesItsBaseBeforeTheNextCapture)
{
  struct SCase
  {
    const char* name;
    std::function<void(CUnit*)> kill;
  };
  // Three ways for a unit to die. The last takes it off its country's list first and then deletes
  // it directly, so the base has to be left without help from the country.
  const SCase cases[] = {
      {"deleted by the game state (shattered, merged)", [](CUnit* unit) { State().DeleteUnit(unit, false, 0); }},
      {"deleted with its country's tree", [&](CUnit* unit) { West().DeleteUnitTree(unit); }},
      {"deleted by a reset's walk of the ids, after its country's reset",
       [&](CUnit* unit)
       {
         West().RemoveUnit(unit);
         delete unit;
       }},
  };
  IdRegistry::SetIdBase(0, 1);
  Province(3).SetAirBaseLevel(CFixedPoint(1));
  Province(5).SetAirBaseLevel(CFixedPoint(1));
  for (const SCase& c : cases)
  {
    Give(m_West, {3, 5});
    West().GetAirBases().RemoveAll();
    West().GetAirBases().Append(&Province(5));
    // Held by no fixture list, since the kill step deletes it; an owner here would delete it a
    // second time.
    auto* wing = new CUnit(CUnit::KIND_AIR, m_West);
    // The id and the entry in the country's list make it a unit known to the registry, so the
    // check for stale entries has nothing to report while it lives.
    wing->RegisterId(NewUnitId());
    wing->MoveTo(&Province(3));
    West().AddUnit(wing);
    Province(3).GetAirBase().AddUnit(wing);
    wing->SetBase(&Province(3).GetAirBase());

    Province(3).ChangeController(m_East, Today(), true, false, false);
    // Confirms that the first capture did rebase the wing; without that, an empty base in province
    // 5 after its death would prove nothing.
    ASSERT_EQ(wing->GetBase(), &Province(5).GetAirBase()) << c.name;
    ASSERT_TRUE(Province(5).GetAirBase().GetUnits().Contains(wing)) << c.name;

    c.kill(wing);
    EXPECT_TRUE(Province(5).GetAirBase().GetUnits().IsEmpty()) << c.name;
    EXPECT_EQ(State().FindStaleUnitEntries(), std::vector<std::string>{}) << c.name;
    // Under the address sanitizer a list that kept the wing fails here.
    Province(5).ChangeController(m_East, Today(), true, false, false);
    // The second capture found no wing to rebase or delete, so nothing was queued.
    EXPECT_EQ(State().GetQueuedUnitDeletionCount(), 0) << c.name;
  }
  IdRegistry::Shutdown();
}

// Two units are placed alike and only one has an id. The lists of province 3 hold the registered
// one and must not be named.
TEST_F(ControllerChangeTest, TheHourlyCheckNamesAListThatHoldsAUnitTheRegistryDoesNotKnow)
{
  IdRegistry::SetIdBase(0, 1);
  CUnit& known = Unit(CUnit::KIND_AIR, m_West, 3);
  known.RegisterId(NewUnitId());
  CUnit& unknown = Unit(CUnit::KIND_NAVY, m_West, 11);
  Province(3).GetAirBase().AddUnit(&known);
  Province(5).GetNavalBase().AddUnit(&unknown);
  // The fleet shows up three times: in the naval base it was added to, and in the two lists of
  // province 11 that it entered by moving there.
  EXPECT_EQ(State().FindStaleUnitEntries(),
            (std::vector<std::string>{"province 5 naval base", "province 11 units", "province 11 unit order"}));
  Province(5).GetNavalBase().RemoveAllUnits();
  IdRegistry::Shutdown();
}

// Each list of a country and of its live units that the hourly check walks names a unit the registry does not know:
// the check names it, the country's own lists first, then what its live units name.
TEST_F(ControllerChangeTest, TheHourlyCheckNamesEachCountryAndUnitListThatHoldsAUnitTheRegistryDoesNotKnow)
{
  // The check walks the countries of the game state, so the database's countries are handed to it
  // first.
  State().SetCountries(*CCountryDataBase::GetInstance());
  std::vector<std::unique_ptr<CUnit>> units;
  // Only known units get an id. The vector owns both sorts, so the rows can link them freely and
  // the loop below can release them together.
  const auto unit = [this, &units](CUnit::EKind kind, bool known) -> CUnit&
  {
    units.push_back(std::make_unique<CUnit>(kind, m_West));
    if (known)
      units.back()->RegisterId(NewUnitId());
    return *units.back();
  };
  // Puts a registered unit into the country's list, without which the check would not reach the
  // unit's children, parent or carrier, and returns the start of the entry expected for it.
  const auto listed = [this](CUnit& of)
  {
    West().AddUnit(&of);
    return "country WES unit " + std::to_string(of.GetId().GetNumber());
  };
  struct SCase
  {
    const char* name;
    // Puts units where the check looks; the entries it should name.
    std::function<std::vector<std::string>()> place;
  };
  const SCase cases[] = {
      {"the country's units",
       [&]
       {
         West().AddUnit(&unit(CUnit::KIND_ARMY, false));
         return std::vector<std::string>{"country WES units"};
       }},
      {"the units it lent",
       [&]
       {
         West().AddSentExpeditionaryUnit(&unit(CUnit::KIND_ARMY, false));
         return std::vector<std::string>{"country WES lent units"};
       }},
      {"the units waiting to deploy",
       [&]
       {
         West().GetUnitsToDeploy().Append(&unit(CUnit::KIND_ARMY, false));
         return std::vector<std::string>{"country WES units to deploy"};
       }},
      {"a live unit's children",
       [&]
       {
         CUnit& army = unit(CUnit::KIND_ARMY, true);
         // The child alone is unknown; its parent is registered and listed, so the entry is
         // reported under the parent.
         unit(CUnit::KIND_DIVISION, false).SetParent(&army);
         return std::vector<std::string>{listed(army) + " children"};
       }},
      {"a live unit's parent",
       [&]
       {
         CUnit& division = unit(CUnit::KIND_DIVISION, true);
         // The reverse of the previous row: the listed division is registered and names a parent
         // that is not.
         division.SetParent(&unit(CUnit::KIND_ARMY, false));
         return std::vector<std::string>{listed(division) + " parent or carrier"};
       }},
      {"a live unit's carrier",
       [&]
       {
         CUnit& division = unit(CUnit::KIND_DIVISION, true);
         division.SetTransportingUnit(&unit(CUnit::KIND_NAVY, false));
         return std::vector<std::string>{listed(division) + " parent or carrier"};
       }},
      {"all of them at once",
       [&]
       {
         CUnit& army = unit(CUnit::KIND_ARMY, true);
         CUnit& division = unit(CUnit::KIND_DIVISION, true);
         // The army is listed before the division, and the expected entries follow that order. The
         // unknown army added between them is reported as an entry of the country's list, not as a
         // live unit.
         const std::string armyName = listed(army);
         West().AddUnit(&unit(CUnit::KIND_ARMY, false));
         const std::string divisionName = listed(division);
         unit(CUnit::KIND_DIVISION, false).SetParent(&army);
         division.SetTransportingUnit(&unit(CUnit::KIND_NAVY, false));
         West().AddSentExpeditionaryUnit(&unit(CUnit::KIND_ARMY, false));
         West().GetUnitsToDeploy().Append(&unit(CUnit::KIND_ARMY, false));
         return std::vector<std::string>{"country WES units", "country WES lent units", "country WES units to deploy",
                                         armyName + " children", divisionName + " parent or carrier"};
       }},
  };
  for (const SCase& c : cases)
  {
    // Opened before the row places its units, since the known ones take their ids from the
    // registry.
    IdRegistry::SetIdBase(0, 1);
    const std::vector<std::string> named = c.place();
    EXPECT_EQ(State().FindStaleUnitEntries(), named) << c.name;
    // Takes the units off all three country lists without asking which row put them there. The
    // links between the units remain, but no listed unit leads to them any more, so the check
    // comes back empty.
    for (const std::unique_ptr<CUnit>& placed : units)
    {
      West().RemoveUnit(placed.get());
      West().RemoveSentExpeditionaryUnit(placed.get());
      West().GetUnitsToDeploy().Remove(placed.get());
    }
    EXPECT_EQ(State().FindStaleUnitEntries(), std::vector<std::string>{}) << c.name << ": the lists let go";
    // The units die while the registry is still open, and only then is it shut down for the next
    // row.
    units.clear();
    IdRegistry::Shutdown();
  }
}

// The check keeps the registry's objects from one hour to the next: an entry made or lost between two checks
// changes what the second finds.
TEST_F(ControllerChangeTest, TheHourlyCheckFollowsTheRegistryBetweenTwoChecks)
{
  IdRegistry::SetIdBase(0, 1);
  CUnit& fleet = Unit(CUnit::KIND_NAVY, m_West, 11);
  Province(5).GetNavalBase().AddUnit(&fleet);
  const std::vector<std::string> named = {"province 5 naval base", "province 11 units", "province 11 unit order"};
  EXPECT_EQ(State().FindStaleUnitEntries(), named);
  // The lists stay as they were; the fleet merely gets an id, and that alone must clear all three
  // entries.
  fleet.RegisterId(NewUnitId());
  EXPECT_EQ(State().FindStaleUnitEntries(), std::vector<std::string>{}) << "entered since the first check";
  // Restarting the registry drops the fleet's id while the fleet itself lives on in its lists, so
  // the same three entries have to return.
  IdRegistry::Shutdown();
  IdRegistry::SetIdBase(0, 1);
  EXPECT_EQ(State().FindStaleUnitEntries(), named) << "forgotten since the second check";
  Province(5).GetNavalBase().RemoveAllUnits();
  IdRegistry::Shutdown();
}

TEST_F(ControllerChangeTest, AnUnownedProvinceTakenBeforeTheStartGetsThatOwnerAfterTheStartItIsRefused)
{
  // The controller is removed before the owner, leaving a province that belongs to nobody.
  Province(9).ChangeController(NULL_COUNTRY_TAG, Today(), false, false, false);
  Province(9).SetOwner(NULL_COUNTRY_TAG);
  ASSERT_TRUE(Province(9).GetOwner().IsNull() && Province(9).GetController().IsNull());

  State().SetGameStarted(true);
  // Refused although it is a full change by an ordinary country: once the game has started, a
  // province without owner cannot be taken this way.
  Province(9).ChangeController(m_West, Today(), true, false, false);
  EXPECT_TRUE(Province(9).GetController().IsNull());
  EXPECT_FALSE(West().GetControlledProvinces().Contains(9));

  State().SetGameStarted(false);
  // The rebels may control the province but do not become its owner, so it is still unowned when
  // the west takes it next and becomes both.
  Province(9).ChangeController(m_Rebels, Today(), false, false, false);
  EXPECT_EQ(Province(9).GetController(), m_Rebels);
  EXPECT_TRUE(Province(9).GetOwner().IsNull()) << "the rebels never own";
  Province(9).ChangeController(m_West, Today(), false, false, false);
  EXPECT_EQ(Province(9).GetController(), m_West);
  EXPECT_EQ(Province(9).GetOwner(), m_West);
  EXPECT_TRUE(West().GetOwnedProvinces().Contains(9));
  EXPECT_EQ(HistoryEntries(9), 0);
}

// The started game matters here: a save is read after the start and its changes still have to go
// through.
TEST_F(ControllerChangeTest, ASavedOwnerAndControllerAreReadAsChangesThatKeepTheGoods)
{
  State().SetGameStarted(true);
  // Clears the province's owner and controller, so that both lines of the text are real changes.
  Province(3).Reset();
  West().GetPool().Set(GOODS_MONEY, CFixedPoint(100));
  // The owner comes first, so the province already has one when the controller is read and is not
  // refused as unowned.
  auto reader = MakeReader("province = {\nowner = WES\ncontroller = EAS\n}\n");
  reader->NextToken();
  reader->ReadObject(Province(3));

  EXPECT_EQ(Province(3).GetOwner(), m_West);
  EXPECT_EQ(Province(3).GetController(), m_East);
  EXPECT_TRUE(West().GetOwnedProvinces().Contains(3));
  EXPECT_FALSE(West().GetControlledProvinces().Contains(3));
  EXPECT_TRUE(East().GetControlledProvinces().Contains(3));
  // The province is the west's seat, where a full capture would have taken 25 of the 100.
  EXPECT_EQ(West().GetPool().Get(GOODS_MONEY), CFixedPoint(100));
  EXPECT_EQ(HistoryEntries(3), 0);
  EXPECT_TRUE(m_OnActions->GetFired().empty());
}

// The third argument decides whether the change is written into the history, the fourth whether
// the countries' lists of owned provinces are left alone.
TEST_F(ControllerChangeTest, AnOwnerChangeKeepsTheListsAndGivesAProvinceWithoutControllerOne)
{
  Province(2).ChangeOwner(m_Rebels, Today(), true, false);
  EXPECT_EQ(Province(2).GetOwner(), m_West) << "the rebels never own";

  Province(2).ChangeOwner(m_East, CTorDate::FromText("1938.7.1.0"), true, false);
  EXPECT_EQ(Province(2).GetOwner(), m_East);
  // Ownership and control are separate: the west goes on holding the province it no longer owns.
  EXPECT_EQ(Province(2).GetController(), m_West);
  EXPECT_FALSE(West().GetOwnedProvinces().Contains(2));
  EXPECT_EQ(Values(East().GetOwnedProvinces()), (std::vector<int32_t>{6, 7, 8, 9, 2}));
  ASSERT_EQ(HistoryEntries(2), 1);
  const auto* entry = dynamic_cast<const COwnerChange*>(Province(2).GetHistory().GetEntries().front().get());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetTag(), m_East);

  // Skipping the lists leaves them as they were.
  Province(2).ChangeOwner(m_North, Today(), false, true);
  EXPECT_EQ(Province(2).GetOwner(), m_North);
  EXPECT_TRUE(East().GetOwnedProvinces().Contains(2));
  EXPECT_FALSE(North().GetOwnedProvinces().Contains(2));
  EXPECT_EQ(HistoryEntries(2), 1);

  // With no controller left, the new owner becomes the controller as well; further up the west's
  // control outlasted the change of owner.
  Province(9).ChangeController(NULL_COUNTRY_TAG, Today(), false, false, false);
  Province(9).ChangeOwner(m_West, Today(), false, false);
  EXPECT_EQ(Province(9).GetController(), m_West);
}

// Occupy does not simply hand the province to the occupier. Each row gives an occupier and the
// country that should end up in control, starting from province 2 under the west, which is at war
// with the east.
TEST_F(ControllerChangeTest, OccupationGoesToTheOccupierItsWarringOverlordsAllyOwnersOrAnAllyNextDoor)
{
  const CCountryTag puppet = AddCountry("PUP");
  const CCountryTag second = AddCountry("SEC");
  State().SetCountries(*CCountryDataBase::GetInstance());
  auto country = [](const CCountryTag& tag) -> CCountry& { return *tag.GetCountry(); };
  struct SCase
  {
    const char* name;
    std::function<void()> setUp;
    CCountryTag occupier;
    CCountryTag expected;
  };
  const SCase cases[] = {
      {"an enemy takes the province", [] {}, m_East, m_East},
      {"a country at peace with the controller takes nothing", [] {}, m_North, m_West},
      {"the controller itself", [] {}, m_West, m_West},
      {"an ally's province held by the enemy returns to its owner",
       [&]
       {
         // A quiet change, so that it writes no history and the single entry counted below belongs
         // to Occupy. The same holds for the other changes made in this table.
         Province(2).ChangeController(m_East, Today(), false, false, false);
         StartWar(North().GetCountryTag(), m_East);
       },
       m_North, m_West},
      {"unless the owner is in exile",
       [&]
       {
         Province(2).ChangeController(m_East, Today(), false, false, false);
         StartWar(North().GetCountryTag(), m_East);
         West().SetGovernmentInExile(true);
       },
       m_North, m_North},
      {"a puppet's capture climbs to its overlord at war with the controller",
       [&]
       {
         // The puppet takes the province, its overlord is at war with the west as well, and so the
         // claim climbs one step to the east.
         country(puppet).SetPuppet(true);
         country(puppet).SetOverlord(m_East);
         StartWar(country(puppet).GetCountryTag(), m_West);
       },
       puppet, m_East},
      {"and stops at an overlord at peace with it",
       [&]
       {
         country(puppet).SetPuppet(true);
         // The north is at peace with the west, so the climb ends before it and the puppet keeps
         // its capture.
         country(puppet).SetOverlord(m_North);
         StartWar(country(puppet).GetCountryTag(), m_West);
       },
       puppet, puppet},
      {"a government in exile's capture goes to its faction's leader",
       [&]
       {
         // The north is named first and so leads the faction; it gets the province without being
         // at war with the west itself.
         Faction("allies", {m_North, m_East});
         East().SetGovernmentInExile(true);
       },
       m_East, m_North},
      {"an ally of the occupier next door takes it",
       [&]
       {
         // Province 1 lies next to 2, which makes the north the neighbour. The relation is set
         // from both sides, as each country keeps its own.
         Province(1).ChangeController(m_North, Today(), false, false, false);
         StartWar(North().GetCountryTag(), m_West);
         North().GetRelation(m_East).SetFightingWarTogether(true);
         East().GetRelation(m_North).SetFightingWarTogether(true);
       },
       m_East, m_North},
  };
  for (const SCase& c : cases)
  {
    Give(m_West, {1, 2});
    // Wipes the politics of the previous row for all pairs of countries: puppets, exile, factions
    // and common wars.
    for (const CCountryTag& tag : {m_West, m_East, m_North, puppet, second})
    {
      country(tag).SetPuppet(false);
      country(tag).SetOverlord(NULL_COUNTRY_TAG);
      country(tag).SetGovernmentInExile(false);
      country(tag).SetFaction(nullptr);
      for (const CCountryTag& other : {m_West, m_East, m_North, puppet, second})
        if (!(other == tag))
        {
          country(tag).GetRelation(other).SetFightingWarTogether(false);
          // The war between west and east belongs to the fixture and is spared in both directions;
          // the others are ended.
          if (!(tag == m_West && other == m_East) && !(tag == m_East && other == m_West))
            EndWar(country(tag).GetCountryTag(), other);
        }
    }
    c.setUp();
    // A copy, because the call below changes the province's controller and the old one is needed
    // afterwards.
    const CCountryTag before = Province(2).GetController();
    const int32_t oldUpdates = before.GetCountry()->GetKnowledgeUpdateCount();
    const int32_t newUpdates = c.expected.GetCountry()->GetKnowledgeUpdateCount();

    Province(2).Occupy(c.occupier);

    EXPECT_EQ(Province(2).GetController(), c.expected) << c.name;
    EXPECT_EQ(DescribeAreas(), DescribeFreshAreas()) << c.name;
    // In the rows where control stays with the west there is nothing further to count.
    if (!(before == c.expected))
    {
      // Both sides update their knowledge exactly once, even where the province passes over the
      // occupier to a third country.
      EXPECT_EQ(before.GetCountry()->GetKnowledgeUpdateCount(), oldUpdates + 1) << c.name;
      EXPECT_EQ(c.expected.GetCountry()->GetKnowledgeUpdateCount(), newUpdates + 1) << c.name;
      EXPECT_EQ(HistoryEntries(2), 1) << c.name << ": a full change";
    }
    Province(2).GetHistory().Clear();
  }

  // A cycle of overlords ends: control stays within it.
  Give(m_West, {2});
  country(puppet).SetPuppet(true);
  country(puppet).SetOverlord(second);
  country(second).SetPuppet(true);
  country(second).SetOverlord(puppet);
  StartWar(country(puppet).GetCountryTag(), m_West);
  StartWar(country(second).GetCountryTag(), m_West);
  Province(2).Occupy(puppet);
  EXPECT_TRUE(Province(2).GetController() == puppet || Province(2).GetController() == second);
}

// Conquest changes owner and controller together. The north holds province 9 alone, so losing it
// leaves the country without land and out of its faction.
TEST_F(ControllerChangeTest, ConquestSetsNationalismDisplacesUnitsLeavesEmptyFactionsAndDropsTimedModifiers)
{
  const std::vector<std::string>& heard = Listen(AI_PROVINCE_CONQUERED);
  Faction("league", {m_North, m_West});
  Give(m_North, {9});
  Province(9).AddTimedModifier("cold", 30);
  CUnit& northern = Unit(CUnit::KIND_ARMY, m_North, 9);
  // A rebel army beside the northern one shows that only the loser's unit is displaced.
  CUnit& rebel = Unit(CUnit::KIND_ARMY, m_Rebels, 9);
  const CFixedPoint years = GetDefines()->GetCountry(DEFINE_COUNTRY_YEARS_OF_NATIONALISM);
  ASSERT_GT(years, CFixedPoint());

  // Before the start the timed modifiers stay.
  Province(9).Conquer(m_East, Today(), false, false, false);
  EXPECT_EQ(Province(9).GetOwner(), m_East);
  EXPECT_EQ(Province(9).GetController(), m_East);
  EXPECT_EQ(Province(9).GetNationalism(), years);
  EXPECT_EQ(heard, (std::vector<std::string>{"NOR:9"}));
  EXPECT_TRUE(northern.IsDisplaced());
  EXPECT_FALSE(rebel.IsDisplaced());
  EXPECT_FALSE(North().HasFaction());
  EXPECT_EQ(Values(m_Factions.back()->GetMembers()), (std::vector<CCountryTag>{m_West}));
  EXPECT_EQ(Province(9).GetTimedModifiers().size(), 1u);
  EXPECT_EQ(HistoryEntries(9), 0);

  // Once started they go; a full conquest writes both entries.
  State().SetGameStarted(true);
  // Set to zero so that the second conquest has to set it again; the value left by the first would
  // hide a missing step.
  Province(9).SetNationalism(CFixedPoint());
  Province(9).Conquer(m_West, Today(), true, false, false);
  EXPECT_EQ(Province(9).GetOwner(), m_West);
  EXPECT_TRUE(Province(9).GetTimedModifiers().empty());
  EXPECT_EQ(Province(9).GetNationalism(), years);
  // One entry for the owner and one for the controller.
  EXPECT_EQ(HistoryEntries(9), 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"NOR:9", "EAS:9"}));
  EXPECT_TRUE(West().HasFaction()) << "the west still owns provinces";
}

// Checks the list of silo provinces and the nuclear totals together, since both follow the
// controller and both have to be undone when the province goes back.
TEST_F(ControllerChangeTest, ASiloStandsOnceInItsControllersListAndPassesBackAndForth)
{
  CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
  templates.Load(MakeReader("silo = { type = special_building }"));
  const CSubUnitDefinition& missile =
      *LoadUnitTypes({"icbm_complex = { iscomplex = yes nuclear = yes nuclear_attack = 250.999 range = 1.5 }"})
           .GetSubUnit("icbm_complex");
  auto building = std::make_unique<CSpecialBuilding>(templates.FindTemplate("silo"));
  building->SetCountry(m_West);
  building->SetSubUnit(CreateSubUnit(missile));
  building->SetAmmo(3);
  Province(4).GetProvinceEconomy().SetSpecialBuilding(std::move(building));
  // Enters the province in the list but adds nothing to the west's totals, which therefore start
  // at zero.
  West().AddSiloProvince(4);
  // 250.999 / 100 and 1.500 / 1000, each truncated to thousandths.
  const CFixedPoint strength = CFixedPoint::FromRaw(2509 + 1);

  // Two rounds, with a quiet change one way and a full one back, so an entry that is doubled or
  // left behind would pile up and show.
  for (int32_t round = 0; round < 2; ++round)
  {
    Province(4).ChangeController(m_East, Today(), false, false, false);
    EXPECT_EQ(Values(East().GetSiloProvinces()), std::vector<int32_t>{4});
    EXPECT_TRUE(West().GetSiloProvinces().IsEmpty());
    Province(4).ChangeController(m_West, Today(), true, false, false);
    EXPECT_EQ(Values(West().GetSiloProvinces()), std::vector<int32_t>{4});
    EXPECT_TRUE(East().GetSiloProvinces().IsEmpty()) << "no stale silo after the change back";
  }
  // Leaving and returning cancel out: the west loses 2.510 and gets it back in each round.
  EXPECT_EQ(West().GetNuclearForces().GetSiloStrength(), CFixedPoint());
  EXPECT_EQ(East().GetNuclearForces().GetICBMs(), 0);
  Province(4).ChangeController(m_East, Today(), false, false, false);
  EXPECT_EQ(East().GetNuclearForces().GetSiloStrength(), strength);
  // The totals move by differences, so the west goes from zero to minus 2.510 and from no missiles
  // to minus 3, while the east gains the same amounts.
  EXPECT_EQ(West().GetNuclearForces().GetSiloStrength(), -strength);
  EXPECT_EQ(East().GetNuclearForces().GetICBMs(), 3);
  EXPECT_EQ(West().GetNuclearForces().GetICBMs(), -3);
}

// Even the quiet change used here destroys the buildings whose template asks for it; the farm,
// without that line, passes to the new controller.
TEST_F(ControllerChangeTest, BuildingsDestroyedOnOccupationGoWithAnyChange)
{
  CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
  templates.Load(MakeReader("mill = { type = economy_building on_occupy_destroy = yes }\n"
                            "bunker = { type = special_building on_occupy_destroy = yes }\n"
                            "farm = { type = economy_building }\n"));
  CProvinceEconomy& economy = Province(4).GetProvinceEconomy();
  economy.SetEconomyBuilding(std::make_unique<CEconomyBuilding>(templates.FindTemplate("mill")));
  economy.SetSpecialBuilding(std::make_unique<CSpecialBuilding>(templates.FindTemplate("bunker")));
  economy.GetSpecialBuilding()->SetCountry(m_West);
  // The special building stands in the west's silo list, so its destruction has to remove that
  // entry and must not add one for the east.
  West().AddSiloProvince(4);
  Province(5).GetProvinceEconomy().SetEconomyBuilding(
      std::make_unique<CEconomyBuilding>(templates.FindTemplate("farm")));

  Province(4).ChangeController(m_East, Today(), false, false, false);
  Province(5).ChangeController(m_East, Today(), false, false, false);
  EXPECT_EQ(economy.GetEconomyBuilding(), nullptr);
  EXPECT_EQ(economy.GetSpecialBuilding(), nullptr);
  EXPECT_TRUE(West().GetSiloProvinces().IsEmpty());
  EXPECT_TRUE(East().GetSiloProvinces().IsEmpty());
  EXPECT_NE(Province(5).GetProvinceEconomy().GetEconomyBuilding(), nullptr);
}

TEST_F(ControllerChangeTest, TheControllerListsARadarProvinceAfterEveryKindOfChange)
{
  CBuilding* radar = CBuildingDataBase::GetInstance()->GetBuilding("radar_station");
  // Building the station enters the province in its controller's radar list at once.
  Province(2).BuildBuilding(radar, CFixedPoint(1), true);
  ASSERT_EQ(Values(West().GetRadarProvinces()), std::vector<int32_t>{2});

  Province(2).ChangeController(m_East, Today(), false, false, true);
  EXPECT_TRUE(West().GetRadarProvinces().IsEmpty());
  EXPECT_EQ(Values(East().GetRadarProvinces()), std::vector<int32_t>{2});
  // The province remembers the level it was last listed with. As that is already 1 after the
  // change, the modifier update below must not enter it a second time.
  EXPECT_EQ(Province(2).GetKnownRadarLevel(), CFixedPoint(1));
  // The modifier update finds nothing to do.
  Province(2).UpdateModifiers();
  EXPECT_EQ(Values(East().GetRadarProvinces()), std::vector<int32_t>{2});

  // The west is at war with the east, so Occupy gives it the province by a full change, and the
  // list has to follow here too.
  Province(2).Occupy(m_West);
  EXPECT_EQ(Values(West().GetRadarProvinces()), std::vector<int32_t>{2});
  EXPECT_TRUE(East().GetRadarProvinces().IsEmpty());

  Province(2).Reset();
  EXPECT_TRUE(West().GetRadarProvinces().IsEmpty());
}

TEST_F(ControllerChangeTest, RebelsTakingAProvinceHandItToTheirFactionAndForgetItWhenTheyLoseIt)
{
  // The faction without a band is created first, so handing the province to the first faction of
  // the list would fail.
  CRebelFaction& idle = RebelFaction();
  CRebelFaction& rising = RebelFaction();
  CUnit& band = Unit(CUnit::KIND_ARMY, m_Rebels, 2);
  // An eastern army in the same province belongs to no rebel faction and must not confuse the
  // search for the rebels' one.
  Unit(CUnit::KIND_ARMY, m_East, 2);
  // A faction names its armies by id.
  band.AssignNewId();
  rising.AddUnit(&band);

  Province(2).ChangeController(m_Rebels, Today(), true, true, false);
  EXPECT_EQ(Values(rising.GetProvinces()), std::vector<int32_t>{2});
  EXPECT_TRUE(idle.GetProvinces().IsEmpty());
  // The rebels control the province, but the west remains its owner.
  EXPECT_EQ(Province(2).GetOwner(), m_West);

  Province(2).ChangeController(m_West, Today(), true, true, false);
  EXPECT_TRUE(rising.GetProvinces().IsEmpty());
}

// Two listeners with different rules: after the start the agent hears of gains and losses alike,
// while the player's panel is refreshed for gains only and not under a blocking dialog.
TEST_F(ControllerChangeTest, AfterTheStartTheAIHearsOfEveryChangeAndThePlayersPanelOfItsGains)
{
  const std::vector<std::string>& heard = Listen(AI_CONTROLLER_CHANGED);
  CInGameIdler idler;
  State().SetInGameIdler(&idler);
  idler.SetPanelCount(6);
  State().SetCountries(*CCountryDataBase::GetInstance());
  // Makes the east the local player's country, so the changes to the east below count as the
  // player's gains.
  State().SetController(m_East, 1);
  ASSERT_EQ(State().GetLocalCountry(), m_East);

  Province(2).ChangeController(m_East, Today(), false, false, false);
  EXPECT_TRUE(heard.empty()) << "before the start";
  EXPECT_EQ(idler.GetSixthPanelRefreshes(), 0);

  State().SetGameStarted(true);
  Province(1).ChangeController(m_East, Today(), false, false, false);
  // The agent still hears of this change; only the panel has to stay as it is.
  idler.SetBlocking(true);
  Province(4).ChangeController(m_East, Today(), false, false, false);
  idler.SetBlocking(false);
  // A loss for the player: it is heard with the east as the old controller but does not refresh
  // the panel, so the count stays at the 1 from province 1.
  Province(1).ChangeController(m_West, Today(), false, false, false);
  EXPECT_EQ(heard, (std::vector<std::string>{"WES:1", "WES:4", "EAS:1"}));
  EXPECT_EQ(idler.GetSixthPanelRefreshes(), 1) << "a gain of the player's outside a blocking dialog";
  // The screen is a local of this test, so the game state must not keep its address.
  State().SetInGameIdler(nullptr);
}

TEST_F(ControllerChangeTest, TheOldAndTheNewControllerRebuildTheirTheatres)
{
  // The flags are lowered for all three countries, so that the north, which has no part in the
  // change, can show that it is left out.
  for (CCountry* country : {&West(), &East(), &North()})
    country->GetAIStrategy().SetTheatresDirty(false);
  Province(2).ChangeController(m_East, Today(), false, false, false);
  EXPECT_TRUE(West().GetAIStrategy().IsTheatresDirty());
  EXPECT_TRUE(East().GetAIStrategy().IsTheatresDirty());
  EXPECT_FALSE(North().GetAIStrategy().IsTheatresDirty());
}

TEST_F(ControllerChangeTest, TheNeighboursOfAnOwnerAreMarkedAsTheirAreasChange)
{
  for (CCountry* country : {&West(), &East(), &North()})
    country->SetAreaChanged(false);
  Give(m_North, {9});
  // Lowered again because handing province 9 to the north may raise the flag by itself, which
  // would hide whether the change of province 6 did.
  North().SetAreaChanged(false);
  // Eastgate (6) borders Frosthold, Greywall (east) and Dunmere (north); no western province.
  Province(6).ChangeController(m_West, Today(), false, false, false);
  EXPECT_TRUE(West().IsAreaChanged());
  EXPECT_TRUE(East().IsAreaChanged());
  EXPECT_TRUE(North().IsAreaChanged());
}

// The sender is forgotten once the support has expired, except while the rebels hold the province.
// The two guerrilla modifiers go only while the support runs and the sender itself is in control;
// "cold" has nothing to do with it and stays.
TEST_F(ControllerChangeTest, GuerrillaSupportEndsWhenExpiredAndItsModifiersGoWhenTheSenderHoldsTheProvince)
{
  struct SCase
  {
    const char* name;
    CCountryTag sender;
    const char* expiry;
    CCountryTag controller;
    CCountryTag senderAfter;
    std::vector<std::string> modifiersAfter;
  };
  // The current date is 1938.6.1.12, so an expiry in January 1938 has passed and one in January
  // 1939 is still ahead.
  const SCase cases[] = {
      {"no sender", NULL_COUNTRY_TAG, "1938.1.1.0", m_West, NULL_COUNTRY_TAG,
       {"guerrillas_support", "cold", "guerrillas_conquer"}},
      {"expired", m_East, "1938.1.1.0", m_West, NULL_COUNTRY_TAG, {"guerrillas_support", "cold", "guerrillas_conquer"}},
      {"expired under the rebels", m_East, "1938.1.1.0", m_Rebels, m_East,
       {"guerrillas_support", "cold", "guerrillas_conquer"}},
      {"running, the sender holds it", m_East, "1939.1.1.0", m_East, m_East, {"cold"}},
      {"running, another holds it", m_East, "1939.1.1.0", m_West, m_East,
       {"guerrillas_support", "cold", "guerrillas_conquer"}},
  };
  for (const SCase& c : cases)
  {
    // Clears the sender, the expiry and the modifiers of the previous row before the province goes
    // back to the west.
    Province(2).Reset();
    Give(m_West, {2});
    Province(2).ChangeController(c.controller, Today(), false, false, false);
    for (const char* name : {"guerrillas_support", "cold", "guerrillas_conquer"})
      Province(2).AddTimedModifier(name, 400);
    Province(2).SetGuerrillasSender(c.sender);
    Province(2).SetGuerrillasExpiry(CTorDate::FromText(c.expiry));

    Province(2).UpdateGuerrillas();

    EXPECT_EQ(Province(2).GetGuerrillasSender(), c.senderAfter) << c.name;
    // The names are collected in the order they were added, so a removal that shuffles the
    // remaining modifiers would show as well.
    std::vector<std::string> names;
    for (const std::unique_ptr<CTimedModifier>& timed : Province(2).GetTimedModifiers())
      names.push_back(timed->GetModifier()->GetKey().GetBuffer());
    EXPECT_EQ(names, c.modifiersAfter) << c.name;
  }
}

// The follow-up is run by hand for single provinces. In the sea zone it refreshes the ports around
// it, but only with ships there, so the first call leaves the port open.
TEST_F(ControllerChangeTest, ASeaZoneWithShipsRefreshesTheBlockadesAroundItEveryHour)
{
  Province(3).SetNavalBaseLevel(CFixedPoint(1));
  Province(11).HourlyFollowUp();
  EXPECT_FALSE(Province(3).IsBlockaded());

  // The fleet's arrival alone does not blockade the port; the next follow-up of the sea zone does.
  Unit(CUnit::KIND_NAVY, m_East, 11);
  Province(3).HourlyFollowUp();
  EXPECT_FALSE(Province(3).IsBlockaded()) << "a land province refreshes nothing around it";
  Province(11).HourlyFollowUp();
  EXPECT_TRUE(Province(3).IsBlockaded());
  // The east is at war with the port's controller, and its fleet is the only one in the zone.
  EXPECT_EQ(Values(Province(3).GetBlockaders()), std::vector<CCountryTag>{m_East});
}
} // namespace

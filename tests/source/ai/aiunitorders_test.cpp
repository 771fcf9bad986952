// The country AI's unit orders and queries on the sample world: what each order posts through the session and
// when the AI destination is set, and what the queries answer from the destination and the unit's order.
#include "ai/ai.h"

#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "commands/disbandcommands.h"
#include "commands/plancommands.h"
#include "commands/structurecommands.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "orders/order.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "types/idtypes.h"
#include "support/aiobject.h"
#include "support/commandio.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// LKL, played on this machine, with an AI object of its own and a division of one brigade in its capital; a land
// province next to the capital and one that is not.
class AIUnitOrdersTest : public TwoPlayersTest
{
protected:
  // The base set-up runs first, since the country, its capital and the provinces are all read from
  // the game state it leaves. The loop then keeps the first matching province of each kind, and
  // the commands posted along the way are dropped at the end.
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    m_AI = GiveAIObject(CCountryTag::Find("LKL"));
    m_Capital = Lkl().GetActingCapitalLocation();
    ASSERT_NE(m_Capital, nullptr);
    // Walks the provinces in list order and fills two slots, the first land province next to the
    // capital and the first one that is not. Later matches change nothing.
    for (const CProvince* province : State().GetProvinces())
    {
      // The list may hold null entries and provinces without a template, so both are tested before
      // IsLand() is asked. Id 0 has to be left out because 0 marks a slot that is still empty.
      if (province == nullptr || province == m_Capital || province->GetId() == 0 || province->GetTemplate() == nullptr ||
          !province->GetTemplate()->IsLand())
        continue;
      // The reference picks which field this province could fill, so one test on the slot serves
      // both. A slot is written while it is 0 and then stays as it is.
      int32_t& slot = m_Capital->GetTemplate()->IsAdjacentTo(province->GetId()) ? m_Neighbour : m_Far;
      if (slot == 0)
        slot = province->GetId();
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests may use both ids
    // without checking them again.
    ASSERT_NE(m_Neighbour, 0);
    ASSERT_NE(m_Far, 0);
    m_Division = MakeDivision({"infantry_brigade"});
    // Empties the session of whatever the set-up posted, so that the first Posted() of a test
    // returns the test's own commands.
    Posted();
  }
  void TearDown() override
  {
    // The AI object goes while the game made by the base set-up still stands, so this has to come
    // before the base tear-down.
    DeleteAIObject(m_AI);
    TwoPlayersTest::TearDown();
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }
  // Builds an army with one brigade for each key and puts it in the capital and in LKL's unit
  // list. An empty list of keys is allowed and gives a division without brigades, whose maximum
  // speed is zero. m_Capital must be set before the call.
  CUnit* MakeDivision(const std::vector<const char*>& types) const
  {
    auto made = std::make_unique<CArmy>(CCountryTag::Find("LKL"));
    made->RegisterId(NewUnitId());
    for (const char* key : types)
    {
      std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(key));
      // Brigades and divisions draw their ids from the same counter, so an id stands for one or
      // the other and never for both.
      brigade->RegisterId(NewUnitId());
      brigade->SetName("Test brigade");
      made->AddSubUnit(std::move(brigade));
    }
    // Gives up ownership before the unit enters the country's list. From here on nothing in this
    // helper frees it, and a test that wants it gone calls State().DeleteUnit.
    CUnit* unit = made.release();
    unit->SetName("Test division");
    unit->SetLocation(m_Capital);
    Lkl().AddUnit(unit);
    return unit;
  }
  // Puts the order straight on the unit instead of sending a command through the session, so a
  // test can fix the starting order and then look at what the AI posts by itself. The null order
  // takes a null target.
  static void GiveOrder(CUnit& unit, int32_t type, CProvince* target)
  {
    unit.SetOrder(CreateOrder(&unit, type, target));
  }
  // LKL's theatre headed by the sample's theatre unit, which a new game leaves without one.
  static CUnit* LinkTheatre()
  {
    CUnit* headquarters = nullptr;
    // There is no break, so with several theatre units the last one in the list becomes the
    // headquarters.
    for (CUnit* unit : Lkl().GetUnits())
      if (unit->GetUnitKind() == CUnit::KIND_THEATRE)
        headquarters = unit;
    // Null tells the caller that LKL has no theatre unit or no theatre to link. The tests assert
    // on the result before they use it.
    if (headquarters == nullptr || Lkl().GetAIStrategy().GetTheatres().IsEmpty())
      return nullptr;
    // The theatre names its headquarters by unit id and not by pointer. Once this is set,
    // GetOwnerTheatre() on the unit finds the theatre.
    Lkl().GetAIStrategy().GetTheatres().GetHeadData()->SetUnitId(headquarters->GetId());
    return headquarters;
  }
  // What the AI posted since the last call.
  std::vector<std::unique_ptr<CCommand>> Posted() { return TakeDueCommands(m_Game->GetSession()); }

  // Made by SetUp and deleted by TearDown. The unit AIs that the tests create hang in its list.
  CTorAI* m_AI = nullptr;
  CProvince* m_Capital = nullptr;
  // 0 means not found yet. After SetUp this and m_Far both hold a real province id.
  int32_t m_Neighbour = 0;
  int32_t m_Far = 0;
  CUnit* m_Division = nullptr;
};
} // namespace

TEST_F(AIUnitOrdersTest, AnOrderIsOneSetOrderCommandAndSetsTheDestinationAtOnceExceptForASupportAttack)
{
  const struct
  {
    const char* what;
    int32_t type;
    bool retreating;
    size_t posted;
    // A factor and not an id: the check multiplies it by m_Far, so 1 expects m_Far as the
    // destination and 0 expects none.
    int32_t destination;
  } cases[] = {
      {"a support attack", KEYWORD_SUPPORT_ATTACK, false, 1, 0},
      {"a plain move", KEYWORD_NONE, false, 1, 1},
      {"a strategic redeployment", KEYWORD_STRATEGIC_REDEPLOYMENT, false, 1, 1},
      {"a retreating unit", KEYWORD_NONE, true, 0, 0},
  };
  for (const auto& c : cases)
  {
    // Clears what the case before left behind. Without it the retreating unit would still show the
    // m_Far set by the redeployment, and its expected 0 would fail.
    m_AI->SetAIDestination(*m_Division, 0);
    m_Division->SetRetreating(c.retreating);
    m_AI->MoveUnitTo(c.type, m_Division, m_Far);
    std::vector<std::unique_ptr<CCommand>> posted = Posted();
    // Has to be fatal, because the code below takes the front of the list as the one command. The
    // retreating case expects an empty list and leaves the loop after the destination check.
    ASSERT_EQ(posted.size(), c.posted) << c.what;
    EXPECT_EQ(m_AI->GetAIDestination(*m_Division), c.destination * m_Far) << c.what;
    if (posted.empty())
      continue;
    const auto* order = dynamic_cast<const CSetOrderCommand*>(posted.front().get());
    ASSERT_NE(order, nullptr) << c.what;
    EXPECT_EQ(order->GetWhich(), c.type);
    EXPECT_EQ(order->GetProvince(), m_Far);
    EXPECT_EQ(order->GetStance(), 1);
    EXPECT_EQ(order->GetOpsArea().GetIndex(), 0);
    // The objectives are checked in the written form of the command, where the target province
    // appears as its objective.
    EXPECT_NE(TextOf(*order).find("objectives=" + std::to_string(m_Far)), std::string::npos) << TextOf(*order);
  }
}

TEST_F(AIUnitOrdersTest, AnInvasionFlagsEveryUnitAIForReplanningEvenForARetreatingUnit)
{
  // A unit AI can be made without a unit. Both land in the AI's list, which is why the size is 2
  // at the end.
  CAIUnit* first = m_AI->CreateUnitAI(nullptr);
  CAIUnit* second = m_AI->CreateUnitAI(nullptr);
  // A retreating unit gets no order from a plain move. With the flag set here, the replan flags
  // below show that the invasion case is handled before or apart from that refusal.
  m_Division->SetRetreating(true);
  m_AI->MoveUnitTo(KEYWORD_INVASION, m_Division, m_Far);
  EXPECT_TRUE(Posted().empty());
  EXPECT_TRUE(first->IsReplanFlagged());
  EXPECT_TRUE(second->IsReplanFlagged());
  EXPECT_EQ(m_AI->GetUnitAIs().GetSize(), 2);
}

// Each row fixes an order and a destination and gives the three answers. A set destination wins
// over the order's province, except that a support attack has no unit destination at all while its
// target is still the province it heads for. Carrier protection names a province but does not
// count as engaged.
TEST_F(AIUnitOrdersTest, TheQueriesAnswerFromTheDestinationAndTheUnitsOrder)
{
  CProvince* far = State().GetProvince(m_Far);
  const struct
  {
    const char* what;
    int32_t order;
    int32_t destination;
    CProvince* destinationAnswer;
    CProvince* targetAnswer;
    bool engaged;
  } cases[] = {
      {"a support attack heading for a province", KEYWORD_SUPPORT_ATTACK, m_Far, nullptr, far, true},
      {"the null order without a destination", KEYWORD_NONE, 0, nullptr, nullptr, false},
      {"carrier protection without a destination", KEYWORD_CARRIER_PROTECTION, 0, m_Capital, m_Capital, false},
      {"a move without a destination", KEYWORD_MOVE_ORDER, 0, m_Capital, m_Capital, true},
      {"the null order with a destination", KEYWORD_NONE, m_Far, far, far, true},
  };
  for (const auto& c : cases)
  {
    // Orders point at the capital and destinations at m_Far, so an answer shows its source:
    // m_Capital can come from the order alone, and far from the destination alone.
    GiveOrder(*m_Division, c.order, c.order == KEYWORD_NONE ? nullptr : m_Capital);
    m_AI->SetAIDestination(*m_Division, c.destination);
    EXPECT_EQ(m_AI->GetUnitDestination(m_Division), c.destinationAnswer) << c.what;
    EXPECT_EQ(m_AI->GetUnitTargetProvince(m_Division), c.targetAnswer) << c.what;
    EXPECT_EQ(m_AI->IsUnitEngaged(m_Division), c.engaged) << c.what;
  }
  // A null unit is a valid question and gives no destination and no engagement.
  EXPECT_EQ(m_AI->GetUnitDestination(nullptr), nullptr);
  EXPECT_FALSE(m_AI->IsUnitEngaged(nullptr));
}

// The queries tell an active order by the type the unit keeps, never asking the order: every type a unit can be
// given, only the null order idle.
TEST_F(AIUnitOrdersTest, EveryOrderTypeButTheNullOrderCountsAsActive)
{
  // Goes through the whole table of order types by index, so a type added to the table is tested
  // without a change here.
  for (int32_t index = 0; index < ORDER_TYPE_COUNT; ++index)
  {
    const int32_t type = GetOrderTypeToken(index);
    GiveOrder(*m_Division, type, type == KEYWORD_NONE ? nullptr : m_Capital);
    // With no destination set, the answers below rest on the order alone.
    m_AI->SetAIDestination(*m_Division, 0);
    const COrder* order = m_Division->GetOrder();
    ASSERT_NE(order, nullptr) << index;
    const bool active = type != KEYWORD_NONE;
    EXPECT_EQ(order->IsActive(), active) << index;
    EXPECT_EQ(m_Division->GetOrderType(), order->GetType()) << index;
    EXPECT_EQ(m_AI->GetUnitTargetProvince(m_Division), active ? order->GetProvince() : nullptr) << index;
    // Being active is not enough to be engaged: a support attack and carrier protection are active
    // orders, yet without a destination the unit counts as free.
    EXPECT_EQ(m_AI->IsUnitEngaged(m_Division),
              active && type != KEYWORD_SUPPORT_ATTACK && type != KEYWORD_CARRIER_PROTECTION)
        << index;
  }
  GiveOrder(*m_Division, KEYWORD_NONE, nullptr);
}

namespace
{
// An agent that asks what its pass needs: the queries inside a real pass of the AI.
class CAskingUnitAI : public CAIUnit
{
public:
  // Hands the AI and its country to the base class, as a unit AI of that AI, and keeps the
  // callback for OnTick().
  CAskingUnitAI(CTorAI& ai, std::function<void()> ask) : CAIUnit(ai.GetCountryTag(), &ai), m_Ask(std::move(ask)) {}
  // Runs the callback in place of a unit AI's own work, so the queries in it are made while
  // CTorAI::Tick() is under way.
  void OnTick() override { m_Ask(); }

private:
  // The test passes a lambda that holds its locals by reference, so no pass may tick this agent
  // after the test body has ended.
  std::function<void()> m_Ask;
};
} // namespace

// Within a pass a unit is asked about again and again: a destination the pass sets or clears shows in the next
// answer, and an order changed between two passes shows in the second.
TEST_F(AIUnitOrdersTest, TheQueriesSeeEveryDestinationSetDuringAPassAndEveryOrderChangedBetweenPasses)
{
  CProvince* far = State().GetProvince(m_Far);
  // One answer of the two queries taken together. The defaulted comparison lets whole passes be
  // compared as vectors.
  struct SAnswer
  {
    CProvince* destination;
    bool engaged;
    bool operator==(const SAnswer&) const = default;
  };
  std::vector<SAnswer> seen;
  const auto ask = [&]
  { seen.push_back({m_AI->GetUnitDestination(m_Division), m_AI->IsUnitEngaged(m_Division)}); };
  bool setDestination = false;
  // Asks twice to see that a repeated question gives the same answer. With setDestination on, it
  // then sets m_Far, asks, clears it and asks again, so a pass gives two answers or four.
  auto* asking = new CAskingUnitAI(*m_AI,
                                   [&]
                                   {
                                     ask();
                                     ask();
                                     if (!setDestination)
                                       return;
                                     m_AI->SetAIDestination(*m_Division, m_Far);
                                     ask();
                                     m_AI->SetAIDestination(*m_Division, 0);
                                     ask();
                                   });
  // The agent is started and put in the AI's own list, since Tick() reaches it through that list.
  asking->Start();
  m_AI->GetUnitAIs().Append(asking);
  // The passes begin with no set-up pending and, by the next line, no theatres marked as changed,
  // so they run as ordinary passes.
  m_AI->SetSetupPending(false);
  Lkl().GetAIStrategy().SetTheatresDirty(false);
  // One full pass: forgets the old answers, asks for a tick of the agent, runs the AI and drops
  // what it posted. The answers are returned as a copy, because the next pass clears the vector.
  const auto pass = [&]
  {
    seen.clear();
    asking->RequestTick();
    m_AI->Tick();
    Posted();
    return seen;
  };

  GiveOrder(*m_Division, KEYWORD_NONE, nullptr);
  const SAnswer idle{nullptr, false};
  EXPECT_EQ(pass(), (std::vector<SAnswer>{idle, idle}));
  GiveOrder(*m_Division, KEYWORD_MOVE_ORDER, m_Capital);
  const SAnswer moving{m_Capital, true};
  EXPECT_EQ(pass(), (std::vector<SAnswer>{moving, moving})) << "the order changed between the passes";
  GiveOrder(*m_Division, KEYWORD_NONE, nullptr);
  setDestination = true;
  EXPECT_EQ(pass(), (std::vector<SAnswer>{idle, idle, {far, true}, idle})) << "destinations set within the pass";
  GiveOrder(*m_Division, KEYWORD_MOVE_ORDER, m_Capital);
  // The order stays a move to the capital throughout. Setting m_Far covers it for the third
  // answer, and clearing the destination brings the capital back for the fourth.
  EXPECT_EQ(pass(), (std::vector<SAnswer>{moving, moving, {far, true}, moving}));
  // Outside a pass nothing is kept.
  GiveOrder(*m_Division, KEYWORD_NONE, nullptr);
  EXPECT_EQ(m_AI->GetUnitDestination(m_Division), nullptr);
  EXPECT_FALSE(m_AI->IsUnitEngaged(m_Division));
}

TEST_F(AIUnitOrdersTest, AMoveIsLongOnlyBeyondItsNeighboursAndTheDistanceTheSpeedCoversAtPeace)
{
  EXPECT_FALSE(m_AI->IsLongMove(m_Division, m_Neighbour)) << "a neighbour";
  EXPECT_FALSE(m_AI->IsLongMove(m_Division, m_Capital->GetId())) << "where it stands";
  // A division without brigades has speed zero, so the distance it can cover is zero as well and
  // any province that is not a neighbour or its own counts as far.
  CUnit* still = MakeDivision({});
  ASSERT_EQ(still->GetAggregateType().GetMaximumSpeed(), CFixedPoint());
  EXPECT_TRUE(m_AI->IsLongMove(still, m_Far)) << "a unit that cannot move far";
  // At peace a march is long from speed x 0.25 x 600 map units on.
  const int64_t distance = m_Capital->GetDistance(m_Far);
  const int64_t speed = m_Division->GetAggregateType().GetMaximumSpeed().GetRaw();
  // With speed 0 the comparison below would hold for every distance and prove nothing.
  ASSERT_GT(speed, 0);
  // The expected value uses the factor for peace, so it holds while LKL is not at war.
  ASSERT_FALSE(Lkl().IsAtWar());
  // The raw speed is the speed times 1000, so speed x 0.25 x 600 becomes raw x 600 / 4000, written
  // without the division. For example, raw 4000 is speed 4 and gives 600 map units: at 600 both
  // sides are 2400000 and the move is long, at 599 it is not.
  EXPECT_EQ(m_AI->IsLongMove(m_Division, m_Far), distance * 4000 >= speed * 600) << distance << " " << speed;
}

TEST_F(AIUnitOrdersTest, AStopOrdersTheNullOrderWhereTheUnitStandsClearsTheDestinationAndCancelsTheMove)
{
  // The order aims at m_Far while the unit stands in the capital, so the province in the stop
  // order shows which of the two StopUnit takes.
  GiveOrder(*m_Division, KEYWORD_MOVE_ORDER, State().GetProvince(m_Far));
  m_AI->SetAIDestination(*m_Division, m_Far);
  m_AI->StopUnit(m_Division);
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  // Two commands in a fixed order: first the null order, then the cancelled movement.
  ASSERT_EQ(posted.size(), 2u);
  const auto* order = dynamic_cast<const CSetOrderCommand*>(posted[0].get());
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->GetWhich(), KEYWORD_NONE);
  EXPECT_EQ(order->GetProvince(), m_Capital->GetId());
  EXPECT_NE(dynamic_cast<const CCancelMovementCommand*>(posted[1].get()), nullptr);
  EXPECT_EQ(m_AI->GetAIDestination(*m_Division), 0);

  // A unit already without an order is only cancelled.
  GiveOrder(*m_Division, KEYWORD_NONE, nullptr);
  m_AI->StopUnit(m_Division);
  posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_NE(dynamic_cast<const CCancelMovementCommand*>(posted[0].get()), nullptr);
}

// The steps build on one another, as each call starts from the destination the one before it left.
// The third argument decides whether the move is posted: 0 posts a command, 1 sets the destination
// and posts nothing.
TEST_F(AIUnitOrdersTest, AMoveToWhereTheUnitStandsOrIsHeadingPostsNoMoveOrder)
{
  m_AI->MoveUnit(m_Division, m_Capital->GetId(), 0, false, false, nullptr);
  EXPECT_TRUE(Posted().empty()) << "where it stands, not engaged";
  m_AI->MoveUnit(m_Division, m_Neighbour, 0, false, false, nullptr);
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  const auto* move = dynamic_cast<const CMoveCommand*>(posted[0].get());
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->GetProvince(), m_Neighbour);
  EXPECT_TRUE(move->IsClear());
  EXPECT_EQ(m_AI->GetAIDestination(*m_Division), m_Neighbour);
  // The same call as above. The difference is the destination it recorded, which now equals the
  // target.
  m_AI->MoveUnit(m_Division, m_Neighbour, 0, false, false, nullptr);
  EXPECT_TRUE(Posted().empty()) << "heading there already";
  m_AI->MoveUnit(m_Division, m_Far, 1, false, false, nullptr);
  EXPECT_TRUE(Posted().empty()) << "recorded only";
  EXPECT_EQ(m_AI->GetAIDestination(*m_Division), m_Far);
}

TEST_F(AIUnitOrdersTest, AUnitAIMadeForATheatreHeadquartersTakesItsTheatre)
{
  CUnit* theatreUnit = LinkTheatre();
  ASSERT_NE(theatreUnit, nullptr);
  ASSERT_NE(theatreUnit->GetOwnerTheatre(), nullptr);
  CAIUnit* unitAI = m_AI->CreateUnitAI(theatreUnit);
  EXPECT_EQ(unitAI->GetTheatreId(), static_cast<int32_t>(theatreUnit->GetOwnerTheatre()->GetId().GetNumber()));
  EXPECT_TRUE(unitAI->IsActive());
  EXPECT_TRUE(m_AI->GetUnitAIs().Contains(unitAI));
  // An ordinary division gets a unit AI too, but its theatre id stays 0.
  EXPECT_EQ(m_AI->CreateUnitAI(m_Division)->GetTheatreId(), 0);
}

// Takes the reasons for not attaching one at a time: no province, a top unit that is no theatre,
// the right theatre already, and no full control. One attachment that does go through stands
// between the last two.
TEST_F(AIUnitOrdersTest, OnlyAUnitUnderATheatreAndNotYetInTheProvincesTheatreIsAttachedToIt)
{
  m_AI->AttachUnitToProvinceTheatre(m_Division, nullptr);
  EXPECT_TRUE(Posted().empty()) << "no province";
  m_AI->AttachUnitToProvinceTheatre(m_Division, m_Capital);
  EXPECT_TRUE(Posted().empty()) << "its top unit is no theatre";
  ASSERT_NE(LinkTheatre(), nullptr);
  CUnit* army = nullptr;
  // Looks for an army whose topmost parent is a theatre unit. Such an army has an owner theatre
  // only after LinkTheatre() has given the theatre its headquarters.
  for (CUnit* unit : Lkl().GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_ARMY && unit->GetRootUnit()->GetUnitKind() == CUnit::KIND_THEATRE)
      army = unit;
  ASSERT_NE(army, nullptr);
  ASSERT_NE(army->GetOwnerTheatre(), nullptr);
  m_AI->AttachUnitToProvinceTheatre(army, m_Capital);
  EXPECT_TRUE(Posted().empty()) << "already in that theatre";

  // The capital given to a second theatre with a headquarters of its own: the army goes under it.
  CUnit* second = CreateUnit(CUnit::KIND_THEATRE, Lkl().GetCountryTag()).release();
  second->RegisterId(NewUnitId());
  second->SetName("Second theatre");
  second->SetLocation(m_Capital);
  Lkl().AddUnit(second);
  auto* theatre = new CTheatre(Lkl().GetCountryTag());
  theatre->RegisterId(NewTheatreId());
  // The new theatre must name its headquarters before the attach call, since the posted command
  // carries that unit's id.
  theatre->SetUnitId(second->GetId());
  Lkl().GetAIStrategy().GetTheatres().Append(theatre);
  // This moves the capital to the second theatre, while the army is still under the first. That
  // difference is what makes the next call post a command.
  theatre->AddProvince(m_Capital);
  m_AI->AttachUnitToProvinceTheatre(army, m_Capital);
  std::vector<std::unique_ptr<CCommand>> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  const auto* attach = dynamic_cast<const CAttachUnitCommand*>(posted[0].get());
  ASSERT_NE(attach, nullptr);
  EXPECT_NE(TextOf(*attach).find("id=" + std::to_string(second->GetId().GetNumber())), std::string::npos)
      << TextOf(*attach);
  // The same call has just posted a command, and as commands are taken from the session and not
  // carried out, the army still stands under the first theatre. The missing full control alone
  // keeps it silent now.
  m_AI->SetFullControl(false);
  m_AI->AttachUnitToProvinceTheatre(army, m_Capital);
  EXPECT_TRUE(Posted().empty()) << "without full control";
}

// --- The chain of command ---

TEST_F(AIUnitOrdersTest, TheSetUpAttachesEachFreeBranchTopToItsTheatresHeadquartersButNoCarrierAirGroup)
{
  CUnit* headquarters = LinkTheatre();
  ASSERT_NE(headquarters, nullptr);
  // An air group whose wing flies from a carrier, beside a plain one.
  auto decks = std::make_unique<CAir>(CCountryTag::Find("LKL"));
  decks->RegisterId(NewUnitId());
  std::unique_ptr<CSubUnit> wing = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("cag_fighter"));
  wing->RegisterId(NewUnitId());
  wing->SetName("Deck wing");
  decks->AddSubUnit(std::move(wing));
  CUnit* carrierGroup = decks.release();
  carrierGroup->SetName("Deck group");
  carrierGroup->SetLocation(m_Capital);
  // The group stands on the capital's own air base, as a land-based one could, and is still
  // missing from the attached names below.
  carrierGroup->SetBase(&m_Capital->GetAirBase());
  Lkl().AddUnit(carrierGroup);

  m_AI->AttachUnitsToTheatres(false);
  std::vector<std::string> attached;
  for (const std::unique_ptr<CCommand>& command : Posted())
  {
    const auto* attach = dynamic_cast<const CAttachUnitCommand*>(command.get());
    ASSERT_NE(attach, nullptr) << TextOf(*command);
    const CUnit* unit = attach->GetUnitRef().Resolve();
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(TextOf(*attach).find("id=" + std::to_string(headquarters->GetId().GetNumber())), std::string::npos)
        << TextOf(*attach);
    // Names are gathered in posting order, so the comparison below checks the order as well as the
    // choice of units.
    attached.emplace_back(unit->GetName().GetCharPtr());
  }
  // The sample's own fleet and air group stand free too; the army and its divisions sit under the theatre.
  EXPECT_EQ(attached, (std::vector<std::string>{"Lakelander 1 Fleet", "Lakelander 1 Air Group", "Test division"}));
}

// The second argument of UpdateTheatreAI tells a theatre that is gone (true) from one that is new
// or changed (false). The test walks one theatre through its life: removed without an agent,
// changed, changed again, removed with an agent.
TEST_F(AIUnitOrdersTest, ATheatresUnitAIIsToldOfItsChangeAndGoesWithItWhileATheatreWithoutOneGetsOne)
{
  CUnit* headquarters = LinkTheatre();
  ASSERT_NE(headquarters, nullptr);
  CTheatre* theatre = headquarters->GetOwnerTheatre();
  ASSERT_NE(theatre, nullptr);
  // None serves it yet: one is made, a removed theatre gets none.
  m_AI->UpdateTheatreAI(theatre, true);
  EXPECT_TRUE(m_AI->GetUnitAIs().IsEmpty());
  m_AI->UpdateTheatreAI(theatre, false);
  ASSERT_EQ(m_AI->GetUnitAIs().GetSize(), 1);
  CAIUnit* made = m_AI->GetUnitAIs().GetHeadData();
  EXPECT_EQ(made->GetTheatreId(), static_cast<int32_t>(theatre->GetId().GetNumber()));
  EXPECT_TRUE(made->IsTheatreChanged());
  EXPECT_TRUE(made->IsActive());
  // Lowers the flag, so that finding it raised below can come from the second call alone.
  made->SetTheatreChanged(false);
  // Changed again: the same one is told, nothing is made.
  m_AI->UpdateTheatreAI(theatre, false);
  EXPECT_EQ(m_AI->GetUnitAIs().GetSize(), 1);
  EXPECT_TRUE(made->IsTheatreChanged());
  // Gone: its unit AI goes with it.
  m_AI->UpdateTheatreAI(theatre, true);
  EXPECT_TRUE(m_AI->GetUnitAIs().IsEmpty());
}

namespace
{
// The units that the posted commands of the kind name, in posting order.
template <typename Kind>
std::vector<const CUnit*> NamedBy(const std::vector<std::unique_ptr<CCommand>>& posted)
{
  // Commands of other kinds are passed over. Kind must offer GetUnitRef(), and the result points
  // at the units themselves, so read it before they are deleted.
  std::vector<const CUnit*> units;
  for (const std::unique_ptr<CCommand>& command : posted)
    if (const auto* kind = dynamic_cast<const Kind*>(command.get()))
      units.push_back(kind->GetUnitRef().Resolve());
  return units;
}
} // namespace

// The headquarters loses its agent in all four cases. It is disbanded when the country is played
// by the computer or the game has not started, and spared when a player leads a running game. The
// return value follows neither: it tells whether the orphan had units under it.
TEST_F(AIUnitOrdersTest, AHeadquartersNoTheatreHoldsLosesItsAgentAndIsDisbandedUnlessAPlayerLeadsTheRunningGame)
{
  const struct
  {
    const char* what;
    bool computer;
    bool started;
    bool children;
    bool disbanded;
  } cases[] = {
      {"a computer country's, with a division under it", true, true, true, true},
      {"a computer country's, alone", true, true, false, true},
      {"a player's while the game runs", false, true, true, false},
      {"a player's before the game runs", false, false, true, true},
  };
  // Controller and game state belong to the whole game and are changed by each case, so the old
  // values are kept here and put back at the end of each round.
  const CCountryTag lkl = Lkl().GetCountryTag();
  const int32_t controller = State().GetController(lkl);
  const bool started = State().IsGameStarted();
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    CUnit* orphan = CreateUnit(CUnit::KIND_THEATRE, lkl).release();
    orphan->RegisterId(NewUnitId());
    orphan->SetName("Orphaned theatre");
    orphan->SetLocation(m_Capital);
    Lkl().AddUnit(orphan);
    ASSERT_EQ(orphan->GetOwnerTheatre(), nullptr);
    CUnit* child = c.children ? MakeDivision({"infantry_brigade"}) : nullptr;
    if (child != nullptr)
      child->SetParent(orphan);
    // Its own agent: a theatre AI that took it as its headquarters.
    CTheatre* theatre = Lkl().GetAIStrategy().GetTheatres().GetHeadData();
    ASSERT_NE(theatre, nullptr);
    // Makes a theatre AI if none serves the theatre. The list was emptied at the end of the round
    // before, so each case gets a fresh one.
    m_AI->UpdateTheatreAI(theatre, false);
    ASSERT_FALSE(m_AI->GetUnitAIs().IsEmpty());
    CAIUnit* agent = m_AI->GetUnitAIs().GetTailData();
    agent->AssignUnit(orphan);
    ASSERT_EQ(orphan->GetAIUnit(), agent);
    // Controller 0 makes LKL a computer country. Otherwise the player from the start of the test
    // keeps it.
    State().SetController(lkl, c.computer ? 0 : controller);
    State().SetGameStarted(c.started);

    EXPECT_EQ(m_AI->DisbandOrphanedHeadquarters(), c.children) << "the pass ends early after one with children";
    EXPECT_EQ(orphan->GetAIUnit(), nullptr) << "its agent goes in every case";
    const std::vector<const CUnit*> disbanded = NamedBy<CDisbandCommand>(Posted());
    // Counts the orphan instead of comparing the whole list, as the pass may name other
    // headquarters that no theatre holds.
    EXPECT_EQ(std::count(disbanded.begin(), disbanded.end(), orphan), c.disbanded ? 1 : 0);
    for (const CUnit* unit : disbanded)
      for (const CTheatre* held : Lkl().GetAIStrategy().GetTheatres())
        EXPECT_FALSE(unit->GetId() == held->GetUnitId()) << "a held headquarters stays: " << unit->GetName().GetCharPtr();

    State().SetController(lkl, controller);
    State().SetGameStarted(started);
    // Agents are removed before the units they may refer to, and the division below goes before
    // its parent, so nothing is left pointing at a deleted unit.
    while (!m_AI->GetUnitAIs().IsEmpty())
      m_AI->RemoveAgent(m_AI->GetUnitAIs().GetHeadData());
    if (child != nullptr)
      State().DeleteUnit(child, false, 0);
    State().DeleteUnit(orphan, false, 0);
  }
}


// A check that found every headquarters held is passed by while nothing it read changed: a change of the
// theatres' heads or of a chain makes the next one look again.
TEST_F(AIUnitOrdersTest, AHeadquartersFoundHeldIsDisbandedOnceItsChainOrItsTheatreNoLongerHoldsIt)
{
  CUnit* head = LinkTheatre();
  ASSERT_NE(head, nullptr);
  CTheatre* theatre = Lkl().GetAIStrategy().GetTheatres().GetHeadData();
  const CCountryTag lkl = Lkl().GetCountryTag();
  const int32_t controller = State().GetController(lkl);
  // As a computer country LKL disbands even while the game runs. A player's country would keep the
  // headquarters and hide the change under test.
  State().SetController(lkl, 0);
  const struct
  {
    const char* what;
    // Plain function pointers, so the lambdas cannot capture and get the theatre and the units as
    // arguments.
    void (*change)(CTheatre& theatre, CUnit& held);
    void (*undo)(CTheatre& theatre, CUnit& held, CUnit& head);
  } cases[] = {
      {"its theatre names another head", [](CTheatre& t, CUnit&) { t.SetUnitId(CID(UNIT_ID_TYPE, 999999)); },
       [](CTheatre& t, CUnit&, CUnit& h) { t.SetUnitId(h.GetId()); }},
      {"it leaves its parent", [](CTheatre&, CUnit& held) { held.SetParent(nullptr); },
       [](CTheatre&, CUnit&, CUnit&) {}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    CUnit* held = CreateUnit(CUnit::KIND_THEATRE, lkl).release();
    held->RegisterId(NewUnitId());
    held->SetName("Held theatre");
    held->SetLocation(m_Capital);
    Lkl().AddUnit(held);
    // No theatre names this unit. It is held because its parent is the head of one, which is why
    // either change, to the theatre or to the parent, sets it loose.
    held->SetParent(head);
    Posted();
    // The first pass makes the check and the second meets an unchanged state. Both must leave the
    // unit alone before the change is made.
    for (int pass = 0; pass < 2; ++pass)
    {
      EXPECT_FALSE(m_AI->DisbandOrphanedHeadquarters());
      EXPECT_TRUE(NamedBy<CDisbandCommand>(Posted()).empty()) << "pass " << pass;
    }
    c.change(*theatre, *held);
    m_AI->DisbandOrphanedHeadquarters();
    const std::vector<const CUnit*> disbanded = NamedBy<CDisbandCommand>(Posted());
    // Counts the one unit, because in the first case its parent has lost its theatre too and may
    // be named beside it.
    EXPECT_EQ(std::count(disbanded.begin(), disbanded.end(), held), 1);
    // Gives the theatre its head back for the next case. Leaving the parent needs no undoing, as
    // the unit itself is deleted next.
    c.undo(*theatre, *held, *head);
    State().DeleteUnit(held, false, 0);
    Posted();
  }
  State().SetController(lkl, controller);
}
TEST_F(AIUnitOrdersTest, TheRepairOnlyAdoptsWhileAUnitAIIsNotReadyThenAttachesAFreeDivisionToItsTheatre)
{
  CUnit* headquarters = LinkTheatre();
  ASSERT_NE(headquarters, nullptr);
  CTheatre* theatre = headquarters->GetOwnerTheatre();
  ASSERT_NE(theatre, nullptr);
  // The division stands in the capital, so the capital's theatre decides which headquarters it
  // must be attached to.
  ASSERT_EQ(m_Capital->GetTheatreId(), theatre->GetId());
  m_AI->UpdateTheatreAI(theatre, false);
  ASSERT_EQ(m_AI->GetUnitAIs().GetSize(), 1);
  CAIUnit* unitAI = m_AI->GetUnitAIs().GetHeadData();
  ASSERT_FALSE(unitAI->IsReady());

  m_AI->RepairChainOfCommand();
  {
    // The adoption makes the headquarters' plan active; nothing is attached while the unit AI sets up.
    const std::vector<std::unique_ptr<CCommand>> adopted = Posted();
    // The new unit AI had a theatre but had not taken a unit. The repair gave it the theatre's
    // headquarters.
    EXPECT_EQ(unitAI->GetUnit(), headquarters);
    EXPECT_TRUE(NamedBy<CAttachUnitCommand>(adopted).empty()) << "a unit AI still setting up holds the repair back";
    EXPECT_EQ(NamedBy<CActivateUnitPlanCommand>(adopted), std::vector<const CUnit*>{headquarters});
  }

  // Readiness is the one thing changed between the two repairs, so the attachments that follow are
  // due to it.
  unitAI->SetReady(true);
  m_AI->RepairChainOfCommand();
  const std::vector<std::unique_ptr<CCommand>> posted = Posted();
  const std::vector<const CUnit*> attached = NamedBy<CAttachUnitCommand>(posted);
  // Other free units may be attached in the same pass, so the division is counted by itself and
  // its command is picked out below.
  ASSERT_EQ(std::count(attached.begin(), attached.end(), m_Division), 1);
  for (const std::unique_ptr<CCommand>& command : posted)
  {
    const auto* attach = dynamic_cast<const CAttachUnitCommand*>(command.get());
    if (attach == nullptr || attach->GetUnitRef().Resolve() != m_Division)
      continue;
    EXPECT_NE(TextOf(*attach).find("id=" + std::to_string(headquarters->GetId().GetNumber())), std::string::npos)
        << TextOf(*attach);
  }
  EXPECT_TRUE(NamedBy<CDisbandCommand>(posted).empty()) << "a player's country disbands nothing";
}

// A unit of another country found in the country's list is only logged, once a pass, and left where it stands: the
// repair goes on with the country's own units.
TEST_F(AIUnitOrdersTest, AForeignUnitInTheListIsLoggedAndLeftWhileTheRepairGoesOn)
{
  CUnit* headquarters = LinkTheatre();
  ASSERT_NE(headquarters, nullptr);
  m_AI->UpdateTheatreAI(headquarters->GetOwnerTheatre(), false);
  ASSERT_EQ(m_AI->GetUnitAIs().GetSize(), 1);
  // A unit AI that is not ready would hold back every attachment, and the check on the own
  // division would fail for that reason.
  m_AI->GetUnitAIs().GetHeadData()->SetReady(true);
  // The test keeps ownership of the stray through this pointer while the country's list refers to
  // it.
  auto foreign = std::make_unique<CArmy>(CCountryTag::Find("WMA"));
  foreign->RegisterId(NewUnitId());
  foreign->SetName("Stray division");
  // Ahead of the own division, so that the pass meets it first.
  std::vector<CUnit*> before;
  // RemoveUnit changes the list, so the units are copied first and removed by way of the copy.
  // Adding them again from the copy keeps their old order behind the stray.
  for (CUnit* unit : Lkl().GetUnits())
    before.push_back(unit);
  for (CUnit* unit : before)
    Lkl().RemoveUnit(unit);
  Lkl().AddUnit(foreign.get());
  // Listing a unit makes it the country's: the stray keeps the owner a list gone wrong would leave it.
  foreign->SetOwner(CCountryTag::Find("WMA"));
  for (CUnit* unit : before)
    Lkl().AddUnit(unit);
  {
    // The inner scope ends the recording and the log setting before the checks on the posted
    // commands.
    RecordingLog log({LOG_AI});
    const ScopedLogSettings on("ai_log = yes");
    m_AI->RepairChainOfCommand();
    // The repair's own lines; the agent it hands the headquarters to logs its area of operations beside them.
    std::vector<std::string> lines = log.TrimmedTexts(LOG_AI);
    // Keeps the lines that begin with the repair's own name. The full comparison below then shows
    // that the stray is logged exactly once.
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("CTorAI::RepairChainOfCommand"); });
    EXPECT_EQ(lines,
              std::vector<std::string>{"CTorAI::RepairChainOfCommand Stray division of WMA stands in the unit list of LKL"});
  }
  const std::vector<std::unique_ptr<CCommand>> posted = Posted();
  const std::vector<const CUnit*> named = NamedBy<CAttachUnitCommand>(posted);
  EXPECT_EQ(std::count(named.begin(), named.end(), foreign.get()), 0);
  EXPECT_EQ(std::count(named.begin(), named.end(), m_Division), 1) << "the own division is still attached";
  EXPECT_TRUE(NamedBy<CDisbandCommand>(posted).empty());
  EXPECT_TRUE(Lkl().GetUnits().Contains(foreign.get())) << "this machine alone does not change the list";
  EXPECT_EQ(foreign->GetOwner(), CCountryTag::Find("WMA"));
  // The stray must leave the list before its owning pointer runs out at the end of the test, or
  // the country would keep a pointer to a deleted unit.
  Lkl().RemoveUnit(foreign.get());
}

// The repair passes by the units under a parent or an agent without reading them again while none of the country's
// units changes its place in the chain of command: each change frees or binds the division at the next pass, and an
// agent removed during a pass frees a division later in the list within the same pass.
TEST_F(AIUnitOrdersTest, TheRepairSeesEveryChangeOfADivisionsParentOrAgentAtOnceEvenDuringThePass)
{
  CUnit* headquarters = LinkTheatre();
  ASSERT_NE(headquarters, nullptr);
  m_AI->UpdateTheatreAI(headquarters->GetOwnerTheatre(), false);
  ASSERT_EQ(m_AI->GetUnitAIs().GetSize(), 1);
  CAIUnit* unitAI = m_AI->GetUnitAIs().GetHeadData();
  unitAI->SetReady(true);
  // Runs one repair and returns how many attach commands name the unit. The commands are taken and
  // not carried out, so a free division stays free and gives 1 again at the next pass.
  const auto attachedAfterAPass = [this](const CUnit* unit)
  {
    m_AI->RepairChainOfCommand();
    const std::vector<const CUnit*> named = NamedBy<CAttachUnitCommand>(Posted());
    return std::count(named.begin(), named.end(), unit);
  };
  ASSERT_EQ(attachedAfterAPass(m_Division), 1);
  // Kept for the last step, which turns the theatre unit back into a division.
  const CUnit::EKind kind = m_Division->GetUnitKind();
  const struct
  {
    const char* what;
    // Needs std::function, as some of the steps capture the headquarters, the agent or the saved
    // kind.
    std::function<void(CUnit& division)> change;
    int attached;
  } steps[] = {
      {"under the headquarters", [&](CUnit& d) { d.SetParent(headquarters); }, 0},
      {"free again", [](CUnit& d) { d.SetParent(nullptr); }, 1},
      {"its own agent", [&](CUnit& d) { d.SetAIUnit(unitAI); }, 0},
      {"without it", [](CUnit& d) { d.SetAIUnit(nullptr); }, 1},
      {"a theatre unit", [](CUnit& d) { d.SetUnitKind(CUnit::KIND_THEATRE); }, 0},
      {"its kind again", [&](CUnit& d) { d.SetUnitKind(kind); }, 1},
  };
  // The steps run on the same division and each starts from what the one before left, so their
  // order matters: every change that binds it is followed by the one that frees it.
  for (const auto& step : steps)
  {
    SCOPED_TRACE(step.what);
    step.change(*m_Division);
    EXPECT_EQ(attachedAfterAPass(m_Division), step.attached);
    // The second pass finds nothing changed, so it checks that passing by unchanged units gives
    // the same answer as reading them.
    EXPECT_EQ(attachedAfterAPass(m_Division), step.attached) << "the pass after gives the same";
  }

  // An orphaned theatre unit ahead of a division bound to the orphan's agent: the pass removes the agent, which
  // frees the division before the pass reaches it.
  CUnit* orphan = CreateUnit(CUnit::KIND_THEATRE, Lkl().GetCountryTag()).release();
  orphan->RegisterId(NewUnitId());
  orphan->SetName("Orphaned theatre");
  orphan->SetLocation(m_Capital);
  // The orphan enters the list before the division below is made, which is what puts it ahead in
  // the pass.
  Lkl().AddUnit(orphan);
  ASSERT_EQ(orphan->GetOwnerTheatre(), nullptr);
  CUnit* bound = MakeDivision({"infantry_brigade"});
  // Replaces the agent that has taken the headquarters with a fresh one that has no unit yet, so
  // that it can be assigned to the orphan.
  m_AI->RemoveAgent(unitAI);
  m_AI->UpdateTheatreAI(headquarters->GetOwnerTheatre(), false);
  ASSERT_EQ(m_AI->GetUnitAIs().GetSize(), 1);
  CAIUnit* orphanAgent = m_AI->GetUnitAIs().GetHeadData();
  orphanAgent->SetReady(true);
  ASSERT_TRUE(orphanAgent->AssignUnit(orphan));
  // The division is tied to the agent although the agent's own unit is the orphan. Removing the
  // agent has to clear this tie as well.
  bound->SetAIUnit(orphanAgent);
  // One pass does it all: it finds the orphan, removes its agent, and so reaches the division as a
  // free unit and attaches it. Had the pass settled which units are bound before it began, this
  // would be 0.
  EXPECT_EQ(attachedAfterAPass(bound), 1);
  EXPECT_EQ(orphan->GetAIUnit(), nullptr);
  EXPECT_EQ(bound->GetAIUnit(), nullptr);
  State().DeleteUnit(bound, false, 0);
  State().DeleteUnit(orphan, false, 0);
}

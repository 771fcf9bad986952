// The nuclear missions: bombers that arm their wings for uranium, fly to an enemy province and hand the strike to
// their forces (the province and its land neighbours keep the damage; the players hear by whose hand), and a
// missile that flies to its target, where a missile defence of the region may shoot it down by one draw, and is
// used up either way.
#include "orders/nuclearmissions.h"

#include "core/random.h"
#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "map/region.h"
#include "map/weathersettings.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "province/nuclearlaunch.h"
#include "script/membervisitor.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/orders/ordersworld.h"
#include "state/idcounters.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/subunitdefinition.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The generator at the start of the seed's sequence.
void Reseed(int32_t seed)
{
  // After this the draws start over and their count is back at zero. A test can look at a seed's
  // first draw, reseed, and have the mission meet the same draw.
  SetRandomSeed(seed);
  RestoreRandomState();
}

std::string Written(const CPersistent& object)
{
  MemoryWriter out(false);
  object.WriteMembers(out.Writer());
  return out.Bytes();
}

// Gives AAA the provinces 4 and 5 and its enemy BBB the provinces 6 and 7, so that 6 is a target
// with land neighbours on both sides. Bombers and Missile build the two kinds of carrier, and Nuke
// gives a group its mission. The tests drive the orders through Update and read the result from
// the strike records of the countries and from the handled messages.
class NuclearMissionsTest : public OrdersWorldTest
{
protected:
  void SetUp() override
  {
    OrdersWorldTest::SetUp();
    GetWeatherSettings().CopyFrom(*GetDefines());
    // A nuclear mission ends when its target is at peace with the owner, so the war has to stand
    // before an order is tried.
    StartWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
    for (const int32_t id : {6, 7})
    {
      Province(id)->SetOwner(CCountryTag::Find("BBB"));
      Province(id)->SetController(CCountryTag::Find("BBB"));
    }
    auto& bomber = const_cast<CSubUnitDefinition&>(Type("bomber"));
    bomber.SetRange(CFixedPoint(40));
    bomber.SetMaximumSpeed(CFixedPoint(10));
    // The air defence of 2 is what the interception test works from: with no defence modifier it
    // gives the value 50.
    bomber.ReadFile(*MakeReader("strategic_attack = 5 nuclear_attack = 20 air_defence = 2"));
    for (const char* kind : {"NUKE_ON_US", "WE_NUKE", "NUKE_ON_OTHER", "NUCLEARMISSILEINTERCEPT", "NUCLEARIMPACTUS",
                             "NUCLEARIMPACTTHEY"})
      CMessageHandler::Get().AddMessageType(CString(kind));
    // The modifier keys are shared by the whole process. Whether there were none has to be asked
    // before CreateAll, so that TearDown destroys them only if this fixture made them.
    m_MadeKeys = CModifierDefinition::GetCount() == 0;
    CModifierDefinition::CreateAll();
  }
  void TearDown() override
  {
    if (m_MadeKeys)
      CModifierDefinition::DestroyAll();
    CMessageHandler::DestroyInstance();
    CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag());
    // The strike records are cleared country by country, so that a strike in one test is not
    // counted in the next.
    for (const char* tag : {"AAA", "BBB"})
      ForgetNuclearStrikes(Country(tag).GetNuclearForces());
    EndEveryWar();
    GetWeatherSettings().Clear();
    OrdersWorldTest::TearDown();
  }
  // A group of nuclear-capable bomber wings based at 4, the first `armed` of them carrying a weapon.
  CAir& Bombers(int32_t at, int32_t wings, int32_t armed = 0)
  {
    CAir& air = AirGroup(at);
    // The group comes with one wing already, so the count starts at 1.
    for (int32_t i = 1; i < wings; ++i)
      Held(air, "bomber");
    int32_t index = 0;
    for (const std::unique_ptr<CSubUnit>& sub : air.GetSubUnits())
    {
      auto& wing = static_cast<CWing&>(*sub);
      wing.SetNuclear(true);
      // With three wings and one armed, the wings carry 1, 0 and 0 weapons.
      wing.SetNukes(index++ < armed ? 1 : 0);
    }
    // Taken once all wings are added and marked, so that the group's figures include them.
    air.RecalculateStats(false);
    air.RegisterId(NewUnitId());
    // The base is 4 wherever the group is placed, so a group can be put straight over its target
    // and still have a home.
    air.SetBase(&Province(4)->GetAirBase());
    return air;
  }
  CNukeMission& Nuke(CUnit& group, int32_t target, int32_t nukes)
  {
    std::unique_ptr<COrder> order = CreateOrder(&group, KEYWORD_NUKE_MISSION, Province(target));
    auto& mission = dynamic_cast<CNukeMission&>(*order);
    group.SetOrder(std::move(order));
    // Giving the order arms the wings and sets a count of its own, as the arming test shows. The
    // count wanted here is therefore set afterwards, or it would be overwritten.
    mission.SetNukes(nukes);
    return mission;
  }
  static int32_t Armed(const CUnit& group)
  {
    int32_t armed = 0;
    // The cast is unchecked, so this may be asked of air groups only.
    for (const std::unique_ptr<CSubUnit>& sub : group.GetSubUnits())
      armed += static_cast<const CWing&>(*sub).GetNukes();
    return armed;
  }
  static CNuclearStrikes& Strikes(const char* owner) { return GetNuclearStrikes(Country(owner).GetNuclearForces()); }
  static const SNuclearImpactHistory* History(const char* owner, int32_t province)
  {
    // Null means that the province has no record at all, which the tests take as not struck.
    return Strikes(owner).FindImpactHistory(province);
  }
  static std::vector<std::string> MessageTypes()
  {
    std::vector<std::string> types;
    // A message without a type is listed as "?", so the comparison fails readably and no null
    // pointer is followed.
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
      types.emplace_back(message.GetType() != nullptr ? message.GetType()->GetName().GetCharPtr() : "?");
    return types;
  }
  // A missile of AAA at 4 on its way to 6, risen from the silo at 4.
  CAir& Missile(CNuclearStrikeOrder*& order)
  {
    CAir& missile = AirGroup(4);
    // Marking the group as a missile is what lets the order strike; an ordinary air group ends it
    // without one.
    missile.SetMissile(true);
    missile.RecalculateStats(false);
    missile.RegisterId(NewUnitId());
    auto made = std::make_unique<CNuclearStrikeOrder>(&missile, Province(6));
    made->SetLaunchSite(4);
    // The pointer is taken before the order is moved into the unit, which owns it from then on.
    // The caller's pointer is good only as long as the unit keeps this order.
    order = made.get();
    missile.SetOrder(std::move(made));
    // The assignment holds the missile's id, so the id has to be registered first.
    Strikes("AAA").AssignStrike(0, missile.GetId());
    return missile;
  }
  // A missile defence site at the first province of 6's region.
  void DefendRegionOf6()
  {
    // The region and the building type are members because the province and the site are given
    // bare pointers to them.
    m_Region = std::make_unique<CRegion>(CString("test_region"));
    m_Region->ReadFile(*MakeReader("7 6"));
    Province(6)->AddRegion(m_Region.get());
    m_Defence = std::make_unique<CEconomyBuildingTemplate>("abm", 1);
    m_Defence->ReadFile(*MakeReader("type = special_building modifier = { sdi_missile_defense = 1 }"));
    PlaceDefenceAt7();
  }
  void PlaceDefenceAt7()
  {
    // Replaces whatever stands at 7, so a site damaged by an earlier strike can be renewed by
    // calling this again.
    auto site = std::make_unique<CSpecialBuilding>(m_Defence.get());
    site->SetCountry(CCountryTag::Find("BBB"));
    Province(7)->GetProvinceEconomy().SetSpecialBuilding(std::move(site));
  }
  void ForgetDefence()
  {
    // Takes the site away while the building type it points to is still alive.
    Province(7)->GetProvinceEconomy().SetSpecialBuilding(nullptr);
  }

  bool m_MadeKeys = false;
  std::unique_ptr<CRegion> m_Region;
  std::unique_ptr<CEconomyBuildingTemplate> m_Defence;
};

TEST_F(NuclearMissionsTest, ArmingTakesOneUraniumForEachCapableWingNotYetArmedAndTheMissionStaysAtTheBase)
{
  CAir& group = Bombers(4, 3, 1);
  CGoodsPool& pool = Country("AAA").GetPool();
  // One of the three wings is armed already, so two are left to arm and the stock goes from 5 to
  // 3.
  pool.Set(GOODS_URANIUM, CFixedPoint(5));
  // Made as the set-order command makes it, without a count: it carries what its wings carry once armed.
  group.SetOrder(CreateOrder(&group, KEYWORD_NUKE_MISSION, Province(6)));
  auto& mission = dynamic_cast<CNukeMission&>(*group.GetOrder());
  EXPECT_EQ(pool.Get(GOODS_URANIUM), CFixedPoint(3)) << "two wings armed";
  EXPECT_EQ(Armed(group), 3);
  EXPECT_EQ(mission.GetNukes(), 3);
  // The path appears only with the first Update, so a player can still change the order at the
  // base.
  EXPECT_TRUE(group.GetPath().empty()) << "it does not set off at its start";
  EXPECT_TRUE(mission.IsNuclearMission());
  EXPECT_TRUE(mission.IsValid());
  EXPECT_TRUE(mission.IsTargetShapeAllowed(CAirOrder::SHAPE_POINT));
  EXPECT_FALSE(mission.IsTargetShapeAllowed(CAirOrder::SHAPE_CIRCLE));
  EXPECT_FALSE(mission.IsMission());

  // This order is never given to the group, it is only asked whether it would be valid.
  std::unique_ptr<COrder> own = CreateOrder(&group, KEYWORD_NUKE_MISSION, Province(5));
  EXPECT_FALSE(own->IsValid()) << "a province of its own";
  CAir& plain = AirGroup(4);
  plain.RecalculateStats(false);
  std::unique_ptr<COrder> unarmed = CreateOrder(&plain, KEYWORD_NUKE_MISSION, Province(6));
  EXPECT_FALSE(unarmed->IsValid()) << "no nuclear-capable wing";
}

TEST_F(NuclearMissionsTest, AMissionEndsWithoutWeaponsOrOnceTheTargetIsAtPeaceWithTheWingsLeftArmed)
{
  CAir& group = Bombers(4, 1);
  // The wing may have been armed when the order was given, but the mission goes by its own count,
  // which is set to 0 here.
  CNukeMission& empty = Nuke(group, 6, 0);
  EXPECT_FALSE(empty.Update()) << "nothing to deliver";

  CNukeMission& mission = Nuke(group, 6, 1);
  // Peace comes after the order was given, so it is Update and not the giving that has to notice
  // it.
  EndEveryWar();
  EXPECT_FALSE(mission.Update());
  EXPECT_EQ(Armed(group), 1);
  EXPECT_EQ(History("BBB", 6), nullptr) << "no strike";
}

TEST_F(NuclearMissionsTest, TheBombersFlyToTheTargetAndTheStrikeMarksItAndItsLandNeighboursOnce)
{
  CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag::Find("AAA"));
  CAir& group = Bombers(4, 2);
  CNukeMission& mission = Nuke(group, 6, 2);
  // The group is entered for a strike, so that the delivery has an entry to remove.
  Strikes("AAA").AssignStrike(3, group.GetId());
  EXPECT_TRUE(mission.Update());
  ASSERT_FALSE(group.GetPath().empty()) << "off to the target";
  EXPECT_EQ(group.GetPath().back(), 6);
  // The flight itself is not played. The path is dropped and the group set down at 6, so the next
  // Update finds it there and delivers.
  group.SetPath({}, true);
  group.SetLocation(Province(6));
  EXPECT_FALSE(mission.Update()) << "delivered";
  EXPECT_EQ(Armed(group), 0);
  EXPECT_EQ(mission.GetNukes(), 0);
  EXPECT_TRUE(Strikes("AAA").GetAssignments().empty());
  const SNuclearImpactHistory* target = History("BBB", 6);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->strikes, 1);
  EXPECT_EQ(target->key, 6);
  // Records are kept with the owner of the province struck, so the fallout on 5 is found with the
  // attacker itself and the one on 7 with the enemy.
  for (const auto& [owner, id] : {std::pair{"AAA", 5}, std::pair{"BBB", 7}})
  {
    const SNuclearImpactHistory* fallout = History(owner, id);
    ASSERT_NE(fallout, nullptr) << id;
    EXPECT_EQ(fallout->strikes, 1) << id;
  }
  EXPECT_EQ(History("AAA", 9), nullptr) << "the sea beyond gets nothing";
  // Three provinces are marked, but the player hears of one strike.
  EXPECT_EQ(MessageTypes(), std::vector<std::string>{"WE_NUKE"});
}

TEST_F(NuclearMissionsTest, TheStrikeMessageIsTheTargetsOwnTheNukersOrAThirdPartysByTheLocalCountry)
{
  struct SCase
  {
    const char* local;
    const char* expected;
  };
  for (const SCase& c : {SCase{"BBB", "NUKE_ON_US"}, SCase{"AAA", "WE_NUKE"}, SCase{"REB", "NUKE_ON_OTHER"}})
  {
    // A new handler has no messages from the case before, but it has lost its message types too,
    // so they are added again.
    CMessageHandler::DestroyInstance();
    for (const char* kind : {"NUKE_ON_US", "WE_NUKE", "NUKE_ON_OTHER"})
      CMessageHandler::Get().AddMessageType(CString(kind));
    CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag::Find(c.local));
    // The group starts over the target with its wing armed, so the first Update strikes.
    CAir& group = Bombers(6, 1, 1);
    CNukeMission& mission = Nuke(group, 6, 1);
    EXPECT_FALSE(mission.Update()) << c.local;
    EXPECT_EQ(MessageTypes(), std::vector<std::string>{c.expected}) << c.local;
  }
}

TEST_F(NuclearMissionsTest, AnAirGroupThatIsNoMissileEndsTheMissileOrderWithoutAStrike)
{
  // The group is already at 6 and armed, so only its not being a missile can be what ends the
  // order. Its wing must survive.
  CAir& group = Bombers(6, 1, 1);
  group.SetOrder(std::make_unique<CNuclearStrikeOrder>(&group, Province(6)));
  EXPECT_FALSE(group.GetOrder()->Update());
  EXPECT_EQ(History("BBB", 6), nullptr);
  EXPECT_EQ(group.GetSubUnits().size(), 1u);
}

TEST_F(NuclearMissionsTest, TheInterceptionValueRoundsTheTenthsHalvesToEven)
{
  struct SCase
  {
    int32_t defence;
    int32_t airDefence;
    int32_t expected;
  };
  // (s + 1000) × 1000 / d: 500 → 50; 1000 → 100; 25 → 2; 35 → 4; 36 → 4; d 0: -1 → 0.
  for (const SCase& c : {SCase{0, 2000, 50}, SCase{0, 1000, 100}, SCase{-975, 1000, 2}, SCase{-965, 1000, 4},
                         SCase{-964, 1000, 4}, SCase{500, 3000, 50}, SCase{0, 0, 0}})
    EXPECT_EQ(CNuclearStrikeOrder::GetInterceptionValue(CFixedPoint::FromRaw(c.defence),
                                                        CFixedPoint::FromRaw(c.airDefence)),
              c.expected)
        << c.defence << " " << c.airDefence;
}

TEST_F(NuclearMissionsTest, AMissileWithoutADefenceInTheRegionStrikesWithoutADrawAndIsUsedUp)
{
  CNuclearStrikeOrder* order = nullptr;
  CAir& missile = Missile(order);
  // A second entry for some other unit, which must still be there after this missile has struck.
  Strikes("AAA").AssignStrike(1, CID(1, 999));
  EXPECT_EQ(order->GetCurrentTarget(), Province(6));
  EXPECT_TRUE(order->Update());
  ASSERT_FALSE(missile.GetPath().empty());
  EXPECT_EQ(missile.GetPath().back(), 6);
  // The distance is summed along the path by way of 5, not straight from 4 to 6, and is given in
  // thousandths.
  EXPECT_EQ(order->GetFlightDistance(),
            int64_t{1000} * (Province(4)->GetDistanceTo(Province(5)) + Province(5)->GetDistanceTo(Province(6))));
  missile.SetPath({}, true);
  missile.SetLocation(Province(6));
  // The impact alone draws what it draws: the missile adds no draw of its own.
  SetRandomSeed(7);
  // A trial impact, made only to count its draws. It leaves records with both countries, so both
  // are cleared, and since that drops the assignments as well, they are entered again before the
  // real strike.
  RecordNuclearLaunch(Country("AAA").GetNuclearForces(), *Province(6), missile);
  const int32_t impactDraws = GetRandomCount();
  ForgetNuclearStrikes(Country("BBB").GetNuclearForces());
  ForgetNuclearStrikes(Country("AAA").GetNuclearForces());
  // The same seed as for the trial, so the two counts can be compared.
  SetRandomSeed(7);
  Strikes("AAA").AssignStrike(0, missile.GetId());
  Strikes("AAA").AssignStrike(1, CID(1, 999));
  EXPECT_FALSE(order->Update());
  EXPECT_EQ(GetRandomCount(), impactDraws) << "no defence, no draw";
  EXPECT_EQ(Strikes("AAA").GetAssignments(),
            (std::map<int32_t, CID>{{1, CID(1, 999)}}))
      << "the missile's own entry goes";
  ASSERT_NE(History("BBB", 6), nullptr);
  EXPECT_EQ(History("BBB", 6)->strikes, 1);
  EXPECT_TRUE(missile.GetSubUnits().empty());
  // The unit is queued for deletion and not destroyed at once, which is why missile can still be
  // read here.
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetQueuedUnitDeletionCount(), 1);
}

TEST_F(NuclearMissionsTest, ADefenceInTheRegionShootsTheMissileDownWhenTheDrawExceedsTheValue)
{
  CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag::Find("AAA"));
  CCurrentGameState::GetInstance()->SetController(CCountryTag::Find("AAA"), 1);
  DefendRegionOf6();
  EXPECT_EQ(FindAntiMissileSite(*Province(6)), Province(7));
  // Air defence 2.000 against no defence modifier: 50, so draws of 51 to 99 intercept.
  ASSERT_EQ(Type("bomber").GetAirDefence(), CFixedPoint(2));
  // The value of 50 holds only without a modifier: (0 + 1000) × 1000 / 2000 is 500, in tenths 50.
  // Should the world's setup change, this stops the test before the seeds are sorted by a wrong
  // limit.
  ASSERT_EQ(Country("BBB").GetGlobalModifier().GetValueFlexible(MODIFIER_SDI_MISSILE_DEFENSE), CFixedPoint());
  int32_t through = -1;
  int32_t downed = -1;
  // Looks for one seed whose first draw lets the missile through and one whose draw downs it, so
  // the test does not depend on particular seeds. A draw of exactly 50 still goes through, 51 does
  // not.
  for (int32_t seed = 1; seed < 200 && (through < 0 || downed < 0); ++seed)
  {
    Reseed(seed);
    // The draw must use the same modulus as the interception, or the seeds would be sorted
    // wrongly.
    const int32_t draw = NextRandom(KESTREL_RANDOM_LOCATION) % 100;
    (draw > 50 ? downed : through) = seed;
  }
  ASSERT_GE(through, 0);
  ASSERT_GE(downed, 0);
  // The seed that gets through comes first and leaves strike records behind, so they are cleared
  // on each pass. Otherwise the missile shot down would seem to have hit.
  for (const int32_t seed : {through, downed})
  {
    CMessageHandler::Get().ClearHandledMessages();
    ForgetNuclearStrikes(Country("BBB").GetNuclearForces());
    CNuclearStrikeOrder* order = nullptr;
    CAir& missile = Missile(order);
    // Set down at the target, so that the first Update decides the interception.
    missile.SetLocation(Province(6));
    // The fallout of a strike may have struck the site: a fresh one.
    PlaceDefenceAt7();
    // Seeded last, so that no draw made while setting up can come before the one that decides.
    Reseed(seed);
    EXPECT_FALSE(order->Update());
    const bool intercepted = seed == downed;
    if (intercepted)
    {
      EXPECT_EQ(GetRandomCount(), 1) << "one draw and no impact";
    }
    // A missile shot down leaves no record at 6, and one that gets through must leave one.
    EXPECT_EQ(History("BBB", 6) == nullptr, intercepted) << seed;
    // Through, the impact report (the attacker's own when this machine plays it).
    const char* report =
        CCurrentGameState::GetInstance()->GetLocalCountry() == CCountryTag::Find("AAA") ? "NUCLEARIMPACTTHEY" : "NUCLEARIMPACTUS";
    EXPECT_EQ(MessageTypes(), intercepted ? std::vector<std::string>{"NUCLEARMISSILEINTERCEPT"}
                                          : std::vector<std::string>{report})
        << seed;
    // Hit or shot down, the missile is spent.
    EXPECT_TRUE(missile.GetSubUnits().empty());
  }
  // TearDown resets the local country but not the controller set by this test, so it is put back
  // here.
  CCurrentGameState::GetInstance()->SetController(CCountryTag::Find("AAA"), 0);
  ForgetDefence();
}

TEST_F(NuclearMissionsTest, TheMissionsAndTheForcesStrikeRecordReadBackAsTheyWereWritten)
{
  CAir& group = Bombers(4, 1, 1);
  // The count of 2 differs from the group's single wing, so a mission that counted its wings again
  // in place of reading the value would be caught.
  CNukeMission& mission = Nuke(group, 6, 2);
  const std::string nuke = Written(mission);
  EXPECT_NE(WrittenMembers(mission).find("nukes=2;"), std::string::npos) << nuke;
  // Made without a target, so the province has to come from the text as well.
  std::unique_ptr<COrder> read = CreateOrder(&group, KEYWORD_NUKE_MISSION, nullptr);
  read->ReadFile(*MakeReader(nuke));
  EXPECT_EQ(Written(*read), nuke);

  CNuclearStrikeOrder* order = nullptr;
  CAir& missile = Missile(order);
  // One Update sets the missile on its way, so the text written next is that of an order in
  // progress.
  order->Update();
  const std::string strike = Written(*order);
  CAir& loaded = AirGroup(4);
  std::unique_ptr<COrder> again = CreateOrder(&loaded, KEYWORD_NUCLEAR_MISSILE_STRIKE, nullptr);
  again->ReadFile(*MakeReader(strike));
  EXPECT_EQ(Written(*again), strike);
  EXPECT_TRUE(loaded.IsMissile()) << "the order flies its unit as a missile";
  EXPECT_EQ(dynamic_cast<CNuclearStrikeOrder&>(*again).GetCurrentTarget(), Province(6));
  EXPECT_EQ(dynamic_cast<CNuclearStrikeOrder&>(*again).GetLaunchSite(), 4);
  (void)missile;

  CNuclearForces& forces = Country("AAA").GetNuclearForces();
  // Asking for a record this way makes it if there is none, unlike the Find function used by
  // History.
  GetNuclearStrikes(forces).GetImpactHistory(6).casualties = 12;
  GetNuclearStrikes(forces).GetImpactHistory(6).strikes = 2;
  // Province 3 has a loss but no strike, so a record with a strike count of zero must be written
  // too.
  GetNuclearStrikes(forces).GetImpactHistory(3).wingsDestroyed = 1;
  ASSERT_TRUE(HasNuclearStrikesToWrite(forces));
  MemoryWriter out(false);
  forces.WriteMembers(out.Writer());
  CNuclearForces copy(CCountryTag::Find("AAA"));
  std::unique_ptr<ScriptReader> reader = MakeReader(out.Bytes());
  // The copy takes one entry at a time, so the reader hands it each key it meets together with the
  // key's text.
  ReadFileMembers(*reader, [&copy](ScriptReader& in, const ScriptToken& key) { copy.ReadHistoryEntry(in, key.GetType(), key.GetString()); });
  EXPECT_EQ(GetNuclearStrikes(copy).GetAssignments(), GetNuclearStrikes(forces).GetAssignments());
  EXPECT_EQ(GetNuclearStrikes(copy).GetImpactHistories(), GetNuclearStrikes(forces).GetImpactHistories());
  // The record is reached through a free function and not through a member, so it is dropped by
  // hand before copy goes out of scope.
  ForgetNuclearStrikes(copy);
  CCountry& unarmed = Country("BBB");
  GetNuclearStrikes(unarmed.GetNuclearForces()).GetImpactHistory(7).strikes = 1;
  // Resetting the country must take its strike record along, or a new game would begin with the
  // damage of the last.
  unarmed.Reset();
  EXPECT_FALSE(HasNuclearStrikesToWrite(unarmed.GetNuclearForces())) << "nothing outlives the game";
}
} // namespace

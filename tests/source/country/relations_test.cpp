/*
 * Tests how countries stand toward one another: friendship, realms, relation values, diplomats,
 * claims, neutrality, factions, naval strength, annexation and fog of war. The fixture fills the
 * global country table, hands it to the game state together with four provinces, and takes these
 * singletons down again after each test. Tests reach a country by its table index and write
 * directly to its one-directional statuses, then ask the country a question and compare the
 * answer. Several tests run a table of cases over the same six countries, so they call
 * ResetCountries first in each pass to keep one case from leaking into the next.
 */
#include "country/country.h"

#include "config/defines.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "files/virtualfilesystem.h"
#include "lua/luainterface.h"
#include "map/continent.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include "support/countryworld.h"
#include "support/relations.h"
#include "support/wars.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Six countries (index 6 the rebels) in the game state, the sample world's defines current, and four
// provinces: 1 and 3 on one continent, 2 on another, 4 on none.
class RelationsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A failed assertion here ends SetUp and skips the test body, but TearDown still runs, so
    // TearDown has to cope with a half-built world.
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    // The table is a singleton. Emptying it first makes AAA take index 1 and REB index 6, which
    // Tag() and the literal indexes in the tests rely on; index 0 stays with the null country.
    table.Clear();
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE", "REB"})
      m_Tags.push_back(table.AddCountry(letters)->GetCountryTag());
    State().SetCountries(table);
    // Five provinces are made so that a province's id is also its position in the vector. Number 0
    // is only a filler, and m_Provinces[2] is province 2.
    for (int32_t id = 0; id <= 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    m_Provinces[1]->SetContinent(&m_Europe);
    m_Provinces[3]->SetContinent(&m_Europe);
    m_Provinces[2]->SetContinent(&m_America);
    HandProvincesToGameState(m_Provinces);
    // A fixed current date, which the diplomat, claim and fog of war tests measure from.
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
  }

  // The order matters: the game state goes first, while the provinces and the country table it was
  // given still exist. The defines and the Lua state follow once the countries are gone.
  void TearDown() override
  {
    CCurrentGameState::DestroyInstance();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  // 1 AAA, 2 BBB, 3 CCC, 4 DDD, 5 EEE, 6 REB.
  const CCountryTag& Tag(int32_t index) const { return m_Tags[static_cast<size_t>(index - 1)]; }
  CCountry& Country(int32_t index) const { return *Tag(index).GetCountry(); }
  // The status held by one country about another. Status(1, 2) and Status(2, 1) are separate
  // objects, so a test can set one side and leave the other untouched.
  CDiplomacyStatus& Status(int32_t from, int32_t to) const { return Country(from).GetRelation(Tag(to)); }
  // Every country back to no relations.
  void ResetCountries() const
  {
    for (const CCountryTag& tag : m_Tags)
      tag.GetCountry()->Reset();
    // The null country at index 0 is not in m_Tags, so it needs a reset of its own.
    CCountryDataBase::GetInstance()->GetCountry(0)->Reset();
  }

  // Position 0 holds index 1, hence the subtraction in Tag().
  std::vector<CCountryTag> m_Tags;
  // The provinces point at these continents without owning them. Members are destroyed in reverse
  // order, so the continents must stay declared before m_Provinces.
  CContinent m_Europe{CString("europe")};
  CContinent m_America{CString("america")};
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  // Countries keep a plain pointer to their faction. TearDown destroys the countries before these
  // members go.
  CFaction m_Axis{CString("axis")};
  CFaction m_Allies{CString("allies")};
};

// Joins the tags with single spaces in list order, so one string comparison checks both content
// and order. An empty list gives an empty string.
std::string Letters(const CList<CCountryTag>& tags)
{
  std::string text;
  for (const CCountryTag& tag : tags)
    text += std::string(text.empty() ? "" : " ") + tag.GetTag();
  return text;
}

TEST_F(RelationsTest, FriendsAreFoundByEachTestAndAccessCountsOnlyWhenAsked)
{
  struct SCase
  {
    const char* name;
    // Run after the reset and before the question, so it describes only what differs from a world
    // without relations.
    std::function<void()> setUp;
    CCountryTag other;
    bool friendWithoutAccess;
    bool friendWithAccess;
  };
  // Held by one of the two statuses only, as no relation would leave it.
  CAlliance lone;
  // Every question is put to AAA. The military access rows show the direction: the flag in AAA's
  // status toward BBB counts when access is asked for, while the flag in BBB's status toward AAA
  // does not. The lambdas capture by reference, so they must run inside this test body.
  const SCase cases[] = {
      {"itself", [] {}, Tag(1), true, true},
      {"the null tag of a country without overlord", [] {}, NULL_COUNTRY_TAG, true, true},
      {"the null tag of a subject", [&] { Country(1).SetOverlord(Tag(3)); }, NULL_COUNTRY_TAG, false, false},
      {"its subject", [&] { Country(2).SetOverlord(Tag(1)); }, Tag(2), true, true},
      {"its overlord", [&] { Country(1).SetOverlord(Tag(2)); }, Tag(2), true, true},
      {"a fellow subject without the subject flag",
       [&]
       {
         Country(1).SetOverlord(Tag(3));
         Country(2).SetOverlord(Tag(3));
       },
       Tag(2), true, true},
      {"a member of its faction",
       [&]
       {
         Country(1).SetFaction(&m_Axis);
         Country(2).SetFaction(&m_Axis);
       },
       Tag(2), true, true},
      {"a member of another faction",
       [&]
       {
         Country(1).SetFaction(&m_Axis);
         Country(2).SetFaction(&m_Allies);
       },
       Tag(2), false, false},
      {"both outside every faction",
       [&]
       {
         Country(1).SetFaction(nullptr);
         Country(2).SetFaction(CNullFaction::GetInstance());
       },
       Tag(2), false, false},
      {"both given the null faction",
       [&]
       {
         Country(1).SetFaction(CNullFaction::GetInstance());
         Country(2).SetFaction(CNullFaction::GetInstance());
       },
       Tag(2), false, false},
      {"allied to it", [&] { MakeRelation<CAlliance>(Tag(2), Tag(1)); }, Tag(2), true, true},
      {"an alliance it holds alone", [&] { Status(1, 2).SetAlliance(&lone); }, Tag(2), false, false},
      {"fighting beside it", [&] { Status(2, 1).SetFightingWarTogether(true); }, Tag(2), true, true},
      {"given military access", [&] { Status(1, 2).SetMilitaryAccess(true); }, Tag(2), false, true},
      {"giving military access", [&] { Status(2, 1).SetMilitaryAccess(true); }, Tag(2), false, false},
      {"a stranger", [] {}, Tag(2), false, false},
      {"the rebels", [] {}, Tag(6), false, false},
  };
  for (const SCase& c : cases)
  {
    ResetCountries();
    c.setUp();
    EXPECT_EQ(Country(1).IsFriend(c.other, false), c.friendWithoutAccess) << c.name;
    EXPECT_EQ(Country(1).IsFriend(c.other, true), c.friendWithAccess) << c.name;
  }
}

TEST_F(RelationsTest, RealmsAndCobelligerentsNeverTakeTheNullTagOrTheRebels)
{
  // Fighting beside the rebels, as a subject whose overlord is the null tag: still not of its realm.
  Status(1, 6).SetFightingWarTogether(true);
  for (const CCountryTag& other : {NULL_COUNTRY_TAG, Tag(6)})
  {
    EXPECT_FALSE(Country(1).IsSameRealm(other)) << other.GetTag();
    EXPECT_FALSE(Country(1).IsAlliedOrCobelligerent(other)) << other.GetTag();
  }
  EXPECT_FALSE(Country(6).IsSameRealm(Tag(6))) << "not even the rebels' own tag";
  EXPECT_FALSE(Country(6).IsAlliedOrCobelligerent(Tag(6)));
  EXPECT_TRUE(Country(1).IsSameRealm(Tag(1)));

  // Two subjects of CCC share a realm only as the asking subject sees it with its flag set.
  Country(1).SetOverlord(Tag(3));
  Country(2).SetOverlord(Tag(3));
  EXPECT_FALSE(Country(1).IsSameRealm(Tag(2)));
  Country(1).SetPuppet(true);
  EXPECT_TRUE(Country(1).IsSameRealm(Tag(2)));
  EXPECT_FALSE(Country(2).IsSameRealm(Tag(1))) << "the other's flag is clear";
  EXPECT_TRUE(Country(3).IsSameRealm(Tag(1))) << "the overlord";
  EXPECT_TRUE(Country(1).IsSameRealm(Tag(3)));

  // An alliance alone makes no co-belligerent; fighting beside does.
  MakeRelation<CAlliance>(Tag(4), Tag(5));
  EXPECT_FALSE(Country(4).IsAlliedOrCobelligerent(Tag(5)));
  Status(4, 5).SetFightingWarTogether(true);
  EXPECT_TRUE(Country(4).IsAlliedOrCobelligerent(Tag(5)));
}

TEST_F(RelationsTest, AlliesAndCobelligerentsAreListedInIndexOrderWithTheCountryItself)
{
  // BBB gets one partner of each kind, set out of index order: DDD as subject, EEE as
  // co-belligerent, CCC as mere ally and the rebels fighting beside it. Only DDD and EEE may join
  // BBB in the result.
  Country(4).SetOverlord(Tag(2));
  Status(2, 5).SetFightingWarTogether(true);
  MakeRelation<CAlliance>(Tag(2), Tag(3));
  Status(2, 6).SetFightingWarTogether(true);
  CList<CCountryTag> out;
  // A stale entry for a country that does not belong in the result, so a list that was not emptied
  // would show CCC.
  out.Append(Tag(3));
  EXPECT_EQ(Letters(Country(2).GetAlliesAndCobelligerents(out)), "BBB DDD EEE");
  EXPECT_EQ(Letters(out), "BBB DDD EEE") << "the list is emptied first";

  Country(2).GetAllies().Append(Tag(3));
  EXPECT_TRUE(Country(2).CalculateIsAllied(Tag(3)));
  EXPECT_FALSE(Country(2).CalculateIsAllied(Tag(5))) << "the list of allies alone counts";
}

TEST_F(RelationsTest, RelationValuesAreTheSameOnBothSidesAndStayWithinTwoHundred)
{
  struct SCase
  {
    int32_t startRaw;
    int32_t deltaRaw;
    int32_t expectedRaw;
  };
  // Raw values are thousandths, so 200000 stands for 200. In the second row 150000 + 80000 =
  // 230000 is held at 200000. The rows with INT32_MAX and INT32_MIN have sums outside 32 bits, so
  // a plain int32_t addition before the limit would overflow.
  const SCase cases[] = {
      {10000, 5500, 15500},         {150000, 80000, 200000},  {-150000, -80000, -200000},
      {190000, INT32_MAX, 200000},  {-190000, INT32_MIN, -200000}, {200000, -400000, -200000},
  };
  for (const SCase& c : cases)
  {
    ResetCountries();
    Status(1, 2).SetValue(CFixedPoint::FromRaw(c.startRaw));
    // Cleared after the start value is set, so that a raised flag at the end can only come from
    // AddRelationValue.
    Status(2, 1).SetChanged(false);
    Country(1).AddRelationValue(Tag(2), CFixedPoint::FromRaw(c.deltaRaw));
    EXPECT_EQ(Status(1, 2).GetValue().GetRaw(), c.expectedRaw) << c.startRaw << " + " << c.deltaRaw;
    EXPECT_EQ(Status(2, 1).GetValue().GetRaw(), c.expectedRaw) << c.startRaw << " + " << c.deltaRaw;
    EXPECT_TRUE(Status(2, 1).IsChanged());
  }
  // SetValue keeps the limit by itself, not only AddRelationValue.
  Status(3, 4).SetValue(CFixedPoint(-500));
  EXPECT_EQ(Status(3, 4).GetValue(), CFixedPoint(-200));
}

TEST_F(RelationsTest, ADiplomatIsUnderWayUntilTheLastHourOfItsSeventhDay)
{
  const CTorDate sent = State().GetCurrentDate();
  Country(1).SetDiplomatEnroute(Tag(2).GetIndex(), sent);
  // The caller passes the date of sending, and the country stores the arrival: 7 days of 24 hours
  // make 168.
  EXPECT_EQ(Country(1).GetDiplomatEnrouteDate(Tag(2).GetIndex()), CTorDate::FromHours(sent.GetHours() + 168));
  struct SCase
  {
    int32_t hoursLater;
    bool enroute;
  };
  // The arrival hour still counts as under way: 168 hours later is true, 169 is false.
  for (const SCase& c : {SCase{0, true}, SCase{167, true}, SCase{168, true}, SCase{169, false}})
  {
    State().SetCurrentDate(CTorDate::FromHours(sent.GetHours() + c.hoursLater));
    EXPECT_EQ(Country(1).HasDiplomatEnroute(Tag(2)), c.enroute) << c.hoursLater;
    EXPECT_FALSE(Country(1).HasDiplomatEnroute(Tag(3))) << "none sent there";
  }
  // Index 99 has no country behind it. Both the setter and the query have to take it without
  // reaching past the table.
  Country(1).SetDiplomatEnroute(99, sent);
  EXPECT_FALSE(Country(1).HasDiplomatEnroute(CCountryTag("ZZZ", 99))) << "outside the table";
}

TEST_F(RelationsTest, AClaimIsKeptByTheRelationAndByTheGameDiplomacy)
{
  Country(1).AddCasusBelli(Tag(2));
  const CDiplomacyStatus& status = Status(1, 2);
  EXPECT_TRUE(status.HasCasusBelli());
  EXPECT_EQ(status.GetCasusBelliList().GetSize(), 1);
  EXPECT_FALSE(Status(2, 1).HasCasusBelli()) << "a claim is one-sided";
  // A reference to the live list, so the later size check sees whatever the two rejected claims
  // would have added.
  const CList<CRelation*>& relations = State().GetDiplomacy().GetRelations();
  // Has to be an assertion that stops the test, because the head element is dereferenced next.
  ASSERT_EQ(relations.GetSize(), 1);
  const CRelation* claim = relations.GetHeadData();
  // Compares pointers: both lists hold the same claim object, not two equal ones.
  EXPECT_EQ(status.GetCasusBelliList().GetHeadData(), claim);
  EXPECT_EQ(claim->GetFirst(), Tag(1));
  EXPECT_EQ(claim->GetSecond(), Tag(2));
  EXPECT_EQ(claim->GetStartDate(), State().GetCurrentDate());

  Country(1).AddCasusBelli(Tag(1));
  Country(1).AddCasusBelli(CCountryTag("ZZZ", 40));
  EXPECT_EQ(relations.GetSize(), 1) << "nothing against itself or outside the table";

  // A new game forgets the claims.
  State().Reset();
  // The list is fetched again through State() instead of through the earlier reference, and the
  // claim pointer is not used after the reset.
  EXPECT_TRUE(State().GetDiplomacy().GetRelations().IsEmpty());
  EXPECT_FALSE(Status(1, 2).HasCasusBelli());
}

TEST_F(RelationsTest, TheNeutralityLimitForWarAddsThreatClaimsAndFactionAndNeverFallsBelowZero)
{
  // The sample world's defines: 5 for a claim, 10 for another continent.
  ASSERT_EQ(GetDefines()->GetDiplomacy(DEFINE_DIPLOMACY_NEUT_REDUCTION_AT_CLAIMS), CFixedPoint(5));
  ASSERT_EQ(GetDefines()->GetDiplomacy(DEFINE_DIPLOMACY_NEUT_INCREASE_DIFF_CONTINENT), CFixedPoint(10));
  struct SCase
  {
    const char* name;
    int32_t other;
    std::function<void()> setUp;
    int32_t expected;
  };
  // The limit is the larger threat, plus 5 for the country's own claim, plus the faction bonus,
  // minus 10 for a capital on another continent unless the two are neighbours, and at least 0. The
  // threat and claim row gives 20 + 5 - 10 = 15; the faction bonus row gives 15 - 10 = 5.
  const SCase cases[] = {
      {"same continent, nothing else", 3, [] {}, 0},
      {"another continent, nothing else", 2, [] {}, 0},
      {"another continent with the faction bonus", 2, [&] { m_Axis.SetNeutralityForWarBonus(CFixedPoint(15)); }, 5},
      {"another continent but a neighbour", 2,
       [&]
       {
         m_Axis.SetNeutralityForWarBonus(CFixedPoint(15));
         Country(1).SetNeighbour(Tag(2), true);
       },
       15},
      {"the larger threat of the two", 3,
       [&]
       {
         Status(1, 3).SetThreat(CFixedPoint(30));
         Status(3, 1).SetThreat(CFixedPoint(40));
       },
       40},
      {"negative threats count as none", 3,
       [&]
       {
         Status(1, 3).SetThreat(CFixedPoint(-30));
         Status(3, 1).SetThreat(CFixedPoint(-40));
       },
       0},
      {"a claim", 3, [&] { Country(1).AddCasusBelli(Tag(3)); }, 5},
      {"a claim held by the other", 3, [&] { Country(3).AddCasusBelli(Tag(1)); }, 0},
      {"threat, a claim and another continent", 2,
       [&]
       {
         Status(2, 1).SetThreat(CFixedPoint(20));
         Country(1).AddCasusBelli(Tag(2));
       },
       15},
      {"a capital on no continent", 4, [] {}, 0},
  };
  for (const SCase& c : cases)
  {
    ResetCountries();
    // The bonus belongs to the faction, which ResetCountries does not touch, so it has to be
    // cleared by hand between cases.
    m_Axis.SetNeutralityForWarBonus(CFixedPoint());
    Country(1).SetFaction(&m_Axis);
    // Capital id equals country index, so AAA and CCC sit on one continent, BBB on the other and
    // DDD on none.
    for (int32_t index = 1; index <= 4; ++index)
      Country(index).SetCapitalId(index);
    c.setUp();
    EXPECT_EQ(Country(1).GetMaxNeutralityForWarWith(c.other), CFixedPoint(c.expected)) << c.name;
  }
  Country(1).SetFaction(nullptr);
  EXPECT_EQ(CNullFaction::GetInstance()->GetNeutralityForWarBonus(), CFixedPoint());
  EXPECT_EQ(Country(1).GetMaxNeutralityForWarWith(99), CFixedPoint()) << "outside the table";
}

TEST_F(RelationsTest, FactionNeighboursAndTheirWarsWithTheLeader)
{
  // Membership has two sides, set separately: the faction's member list and the country's own
  // faction pointer. EEE is the sole member of this faction and acts as its leader below.
  m_Axis.AddMember(Tag(5));
  Country(5).SetFaction(&m_Axis);
  Country(2).SetFaction(&m_Allies);
  Country(1).GetNeighbours().Append(Tag(3));
  Country(1).GetNeighbours().Append(Tag(2));
  EXPECT_FALSE(Country(1).HasNeighborInFaction(&m_Axis));
  EXPECT_FALSE(Country(1).IsNeighbourToFactionHostile(&m_Axis, false));

  CFaction empty{CString("empty")};
  Country(3).SetFaction(&empty);
  EXPECT_FALSE(Country(1).HasNeighborInFaction(&empty)) << "a faction without members";
  EXPECT_FALSE(Country(1).HasNeighborInFaction(CNullFaction::GetInstance()));
  // BBB already points at this faction, but a faction without members never matches. Adding DDD,
  // which is no neighbour of AAA, is enough to make BBB count.
  m_Allies.AddMember(Tag(4));
  EXPECT_TRUE(Country(1).HasNeighborInFaction(&m_Allies));

  // A war with the leader counts; only a limited one when only those are asked for.
  CWar* war = StartWar(Tag(2), Tag(5));
  EXPECT_TRUE(Country(1).IsNeighbourToFactionHostile(&m_Axis, false));
  EXPECT_FALSE(Country(1).IsNeighbourToFactionHostile(&m_Axis, true));
  war->SetLimited(true);
  EXPECT_TRUE(Country(1).IsNeighbourToFactionHostile(&m_Axis, true));
  // Ended so that BBB's war cannot make the remaining questions true.
  EndWar(Tag(2), Tag(5));
  EXPECT_FALSE(Country(2).GetRelation(Tag(5)).HasWar());

  // A neighbour outside every faction is not asked.
  StartWar(Tag(3), Tag(5));
  // CCC now fights the leader but has no faction, so its war is passed over. This also drops its
  // pointer to the local faction before that goes out of scope.
  Country(3).SetFaction(nullptr);
  EXPECT_FALSE(Country(1).IsNeighbourToFactionHostile(&m_Axis, false));
  EXPECT_FALSE(Country(1).IsNeighbourToFactionHostile(&empty, false));
}

TEST_F(RelationsTest, TheDiplomacyRatingCountsPartnersPrestigeAndTheMeansOfTheTable)
{
  // Seven entries (the null country and itself included): 70 in one relation makes a mean of 10.
  CCountry& country = Country(1);
  country.SetNumOfAllies(2);
  country.SetNumOfVassals(1);
  country.SetPrestige(CFixedPoint(5));
  Status(1, 2).SetValue(CFixedPoint(70));
  Status(1, 3).SetThreat(CFixedPoint(140));
  EXPECT_EQ(country.GetAverageRelationValue(), CFixedPoint(10));
  EXPECT_EQ(country.GetAverageThreat(), CFixedPoint(20));
  // Allies and subjects give 2 + 1 = 3 and prestige 5. The means count for a tenth: relation 10
  // adds 1 and threat 20 takes away 2, which makes 7.
  EXPECT_EQ(country.CalcDiplomacyRatingValue(), CFixedPoint(3 + 5 + 1 - 2));
  // The calculation also stores its result, and this getter reads the stored value, so the call
  // above has to come first.
  EXPECT_EQ(country.GetDiplomacyRating(), CFixedPoint(7));

  // 3 - 100 + 1 - 2 is far below zero, so both the returned and the stored value stop at 0.
  country.SetPrestige(CFixedPoint(-100));
  EXPECT_EQ(country.CalcDiplomacyRatingValue(), CFixedPoint());
  EXPECT_EQ(country.GetDiplomacyRating(), CFixedPoint()) << "a negative rating is stored as 0";
}

TEST_F(RelationsTest, NavalSuperiorityWeighsTheFleetsOfAllEnemies)
{
  struct SCase
  {
    int32_t own;
    int32_t enemy;
    bool atWar;
    bool superior;
  };
  // Being level or slightly ahead is not enough: ten ships are superior to 8 but not to 9. A
  // country without ships still passes against 2 but not against 3, and at peace it passes
  // whatever others have.
  const SCase cases[] = {{0, 10, false, true}, {0, 2, true, true},  {0, 3, true, false},
                         {10, 9, true, false}, {10, 8, true, true}, {1, 3, true, false}};
  for (const SCase& c : cases)
  {
    ResetCountries();
    // The countries delete their units when they are reset.
    auto fleet = [](CUnit::EKind kind, int32_t ships, const CCountryTag& tag)
    {
      // No ships means no unit at all, not a unit with a count of zero.
      if (ships == 0)
        return;
      auto* unit = new CUnit(kind, tag);
      unit->SetSubUnitCount(ships);
      tag.GetCountry()->AddUnit(unit);
    };
    fleet(CUnit::KIND_NAVY, c.own, Tag(1));
    // Armies on both sides must not be counted as ships; these 50 would otherwise turn the failing
    // rows around.
    fleet(CUnit::KIND_ARMY, 50, Tag(1));
    // The enemy's ships are split between two enemies; a third country at peace has more.
    fleet(CUnit::KIND_NAVY, c.enemy / 2, Tag(2));
    // The odd ship goes here: 9 splits into 4 and 5. Neither part alone would deny superiority to
    // ten ships, so the row fails only if the enemies are added up.
    fleet(CUnit::KIND_NAVY, c.enemy - c.enemy / 2, Tag(3));
    fleet(CUnit::KIND_ARMY, 50, Tag(3));
    fleet(CUnit::KIND_NAVY, 100, Tag(4));
    if (c.atWar)
    {
      // The list of enemies is filled directly, without a war behind it.
      Country(1).GetCurrentAtWarWith().Append(Tag(2));
      Country(1).GetCurrentAtWarWith().Append(Tag(3));
    }
    EXPECT_EQ(Country(1).HasNavalSuperiority(), c.superior) << c.own << " against " << c.enemy;
  }
  // Lets the countries delete the last case's units before the teardown starts.
  ResetCountries();
}

TEST_F(RelationsTest, AnnexationNeedsAWarNoControlledProvinceAndTheCapitalInHand)
{
  struct SCase
  {
    const char* name;
    bool war;
    int32_t capitalController;
    bool controlsAnother;
    bool annexable;
  };
  const SCase cases[] = {
      {"at war, capital held", true, 1, false, true},
      {"at peace", false, 1, false, false},
      {"capital held by a third", true, 3, false, false},
      {"still controlling a province", true, 1, true, false},
  };
  for (const SCase& c : cases)
  {
    ResetCountries();
    Country(2).SetCapitalId(2);
    // Resetting the countries does not reset the provinces, so both controllers are set anew in
    // every case.
    m_Provinces[2]->SetController(Tag(c.capitalController));
    m_Provinces[3]->SetController(c.controlsAnother ? Tag(2) : Tag(3));
    // Passed the flag in either direction, so the peace row explicitly asks for no war.
    SetWarBetween(Country(1).GetCountryTag(), Tag(2), c.war);
    EXPECT_EQ(Country(1).CanAnnex(Tag(2)), c.annexable) << c.name;
  }
}

TEST_F(RelationsTest, AFogOfWarEntryOfACountryDecidesAndASecondRemovalForItMovesItsDate)
{
  const CTorDate today = State().GetCurrentDate();
  // An entry must end later than the current date to count: one hour ahead is enough, the current
  // hour itself is not.
  Country(1).AddRemoveFow(Tag(2), CTorDate::FromHours(today.GetHours() + 1));
  Country(1).AddRemoveFow(Tag(3), today);
  EXPECT_TRUE(Country(1).IsFogOfWarRemovedFor(Tag(2).GetIndex()));
  EXPECT_FALSE(Country(1).IsFogOfWarRemovedFor(Tag(3).GetIndex())) << "the entry ends today";
  Country(1).AddRemoveFow(Tag(3), CTorDate::FromHours(today.GetHours() + 24));
  EXPECT_TRUE(Country(1).IsFogOfWarRemovedFor(Tag(3).GetIndex())) << "moved to tomorrow";
  // Still two entries after three calls. The second call for CCC found its entry and changed the
  // date, leaving it at position 1 behind BBB.
  ASSERT_EQ(Country(1).GetRemoveFow().size(), 2u);
  EXPECT_EQ(Country(1).GetRemoveFow()[1]->GetId(), Tag(3)) << "in its place";
  EXPECT_FALSE(Country(1).IsFogOfWarRemovedFor(Tag(4).GetIndex()));
}
} // namespace

#include "country/country.h"

#include "commands/leadercommands.h"
#include "country/activeleaders.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedmodifier.h"
#include "politics/faction.h"
#include "province/province.h"
#include "source/unit/unitworld.h"
#include "state/currentgamestate.h"
#include "unit/deployment.h"
#include "unit/leader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class HourlyUnitsTest : public UnitWorldTest
{
protected:
  // The momentum test makes its own modifier definitions and static modifiers: none outlives the test.
  void TearDown() override
  {
    DestroyStaticModifiers();
    UnitWorldTest::TearDown();
    CModifierDefinition::DestroyAll();
  }
  static void Later(int32_t hours)
  {
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    CTorDate date = state.GetCurrentDate();
    date.SetHours(date.GetHours() + hours);
    state.SetCurrentDate(date);
  }
  static int32_t Count(const CUnit& unit, const char* name)
  {
    int32_t count = 0;
    for (const auto& timed : unit.GetTimedModifiers())
      count += timed->GetModifier() != nullptr && timed->GetModifier()->GetName() == CString(name) ? 1 : 0;
    return count;
  }
};
} // namespace

// Own units, the sub-units of a unit waiting in a deployment and the start pool count; a unit another country
// lent without a shared faction does not. With no officers the ratio falls to 0; with enough, to the cap.
TEST_F(HourlyUnitsTest, TheOfficersNeededAreCountedEveryHourOverTheUnitsTheCountryLeads)
{
  CCountry& aaa = Country("AAA");
  CUnit& division = Unit(CUnit::KIND_DIVISION, 4);
  Held(division, "infantry_brigade");
  Held(division, "armor_brigade");
  CUnit& lent = Unit(CUnit::KIND_DIVISION, 4);
  Held(lent, "armor_brigade");
  lent.SetExpeditionaryOwner(CCountryTag::Find("BBB"));
  aaa.AddUnit(&division);
  aaa.AddUnit(&lent);
  auto deployment = std::make_unique<CUnitDeployment>(aaa.GetCountryTag());
  auto waiting = std::make_unique<CUnit>(CUnit::KIND_DIVISION, aaa.GetCountryTag());
  Held(*waiting, "infantry_brigade");
  deployment->SetUnit(std::move(waiting));
  aaa.AddDeployment(std::move(deployment));

  aaa.SetOfficers(CFixedPoint());
  aaa.HourlyUnitUpdate();
  EXPECT_EQ(aaa.GetNeededOfficers(), CFixedPoint(2 + 5 + 2));
  EXPECT_EQ(aaa.GetUnitSizeTotal(), CFixedPoint(3));
  EXPECT_EQ(aaa.GetOfficerRatio(), CFixedPoint()) << "no officers";
  aaa.SetOfficers(CFixedPoint(9));
  aaa.HourlyUnitUpdate();
  EXPECT_EQ(aaa.GetOfficerRatio(), CFixedPoint::One());
  aaa.SetOfficers(CFixedPoint(900));
  aaa.HourlyUnitUpdate();
  EXPECT_EQ(aaa.GetOfficerRatio(), GetDefine(DEFINE_MILITARY_MAX_OFFICERS));

  aaa.RemoveUnit(&division);
  aaa.RemoveUnit(&lent);
}

// The hour counts a country's units again only after a change: after each change of the table the kept figures
// of both countries equal a full count, and the change did move the count of the country it names.
TEST_F(HourlyUnitsTest, TheKeptOfficerCountEqualsAFullCountAfterEveryKindOfUnitChange)
{
  CCountry& aaa = Country("AAA");
  CCountry& bbb = Country("BBB");
  CUnit& division = Unit(CUnit::KIND_DIVISION, 4);
  Held(division, "infantry_brigade");
  CUnit& other = Unit(CUnit::KIND_DIVISION, 5, "BBB");
  Held(other, "infantry_brigade");
  CUnit& lent = Unit(CUnit::KIND_DIVISION, 4);
  Held(lent, "armor_brigade");
  CUnit& pooled = Unit(CUnit::KIND_DIVISION, 4);
  aaa.AddUnit(&division);
  aaa.AddUnit(&lent);
  bbb.AddUnit(&other);
  CFaction faction(CString("test_faction"));
  CUnitDeployment* waiting = nullptr;
  CUnit* deployed = nullptr;

  const struct
  {
    const char* change;
    CCountry* moved;
    std::function<void()> step;
  } changes[] = {
      {"a brigade joins a division", &aaa, [&] { Held(division, "armor_brigade"); }},
      {"a brigade leaves it", &aaa, [&] { division.RemoveSubUnit(division.GetSubUnits().back().get()); }},
      {"a brigade goes to the other country's division", &bbb,
       [&] { other.AddSubUnit(division.RemoveSubUnit(division.GetSubUnits().front().get())); }},
      {"a brigade is upgraded", &bbb, [&] { other.GetSubUnits().back()->ChangeDefinition(Type("armor_brigade")); }},
      {"a division is lent", &aaa, [&] { lent.Lend(bbb.GetCountryTag(), CTorDate::FromText("1940.1.1")); }},
      {"lender and borrower join one faction", &bbb,
       [&]
       {
         aaa.JoinFaction(&faction, false, false);
         bbb.JoinFaction(&faction, false, false);
       }},
      {"the lender leaves it", &bbb, [&] { aaa.LeaveFaction(false); }},
      {"the lent division comes back", &aaa, [&] { bbb.ReturnExpeditionaryForce(&lent); }},
      {"a unit waits in a deployment", &aaa,
       [&]
       {
         auto deployment = std::make_unique<CUnitDeployment>(aaa.GetCountryTag());
         deployment->SetUnit(std::make_unique<CUnit>(CUnit::KIND_DIVISION, aaa.GetCountryTag()));
         Held(*deployment->GetUnit(), "infantry_brigade");
         waiting = deployment.get();
         aaa.AddDeployment(std::move(deployment));
       }},
      {"the waiting unit gains a brigade", &aaa, [&] { Held(*waiting->GetUnit(), "armor_brigade"); }},
      {"the waiting unit deploys and leaves the queue", &aaa,
       [&]
       {
         deployed = waiting->GetUnit();
         Held(*deployed, "infantry_brigade");
         waiting->Deploy(Province(4));
         aaa.RemoveDeployment(waiting);
       }},
      {"a unit joins the start pool", &aaa, [&] { aaa.GetUnitsToDeploy().Append(&pooled); }},
      {"the start pool's unit gains a brigade", &aaa, [&] { Held(pooled, "infantry_brigade"); }},
      {"a division's size is set", &aaa, [&] { division.SetSubUnitCount(4); }},
      {"a division leaves the country", &aaa, [&] { aaa.RemoveUnit(&division); }},
  };
  const auto kept = [](const CCountry& country)
  { return CCountry::SUnitCount{country.GetUnitSizeTotal(), country.GetNeededOfficers(), country.GetLandBrigadeCount()}; };
  aaa.HourlyUnitUpdate();
  bbb.HourlyUnitUpdate();
  for (const auto& row : changes)
  {
    const CCountry::SUnitCount before = row.moved->CountUnits();
    row.step();
    aaa.HourlyUnitUpdate();
    bbb.HourlyUnitUpdate();
    EXPECT_FALSE(row.moved->CountUnits() == before) << row.change << ": the change moves nothing";
    for (const CCountry* country : {&aaa, &bbb})
    {
      const CCountry::SUnitCount full = country->CountUnits();
      const CCountry::SUnitCount now = kept(*country);
      EXPECT_TRUE(now == full) << row.change << ", " << country->GetCountryTag().GetTag() << ": kept "
                               << now.officers.GetRaw() << " officers, counted " << full.officers.GetRaw();
    }
  }

  aaa.GetUnitsToDeploy().RemoveAll();
  aaa.RemoveUnit(&lent);
  bbb.RemoveUnit(&lent);
  bbb.RemoveUnit(&other);
  aaa.RemoveUnit(deployed);
  delete deployed;
  bbb.LeaveFaction(false);
}

// After "MOMENTUM_BATTLES_WON" wins in a row a ranked leader gains momentum: his unit the temporary trait, and
// at his first momentum every unit in his province and next to it the first-time effect; the momentum ends
// after "MOMENTUM_EFFECT_DAYS" and a second one brings only the trait. A leader without rank never gains it.
TEST_F(HourlyUnitsTest, ALeadersWinsInARowGiveMomentumForItsDaysAndTheFirstOneSpreadsToTheNeighbours)
{
  CModifierDefinition::DestroyAll();
  CModifierDefinition::CreateAll();
  ReadStaticModifiers(*GetStaticModifiers(),
                      *MakeReader("momentum_temporary_trait = { land_organisation = 0.1 }\n"
                                  "momentum_first_time = { national_unity = 0.2 }\n"));
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.SetCurrentDate(CTorDate::FromText("1936.1.1.12"));
  CCountry& aaa = Country("AAA");
  CUnit& army = Unit(CUnit::KIND_ARMY, 4);
  CUnit& beside = Unit(CUnit::KIND_ARMY, 4, "BBB");
  CUnit& far = Unit(CUnit::KIND_ARMY, 8);
  ASSERT_NE(Province(4)->GetTemplate(), nullptr);
  Province(4)->GetTemplate()->AddAdjacency(CAdjacency{ADJACENCY_PLAIN, 5});
  CUnit& neighbour = Unit(CUnit::KIND_ARMY, 5, "BBB");

  CLeader leader(900, 3, CFixedPoint());
  leader.SetRank(1);
  leader.SetCountryTag(aaa.GetCountryTag());
  army.SetLeader(&leader);
  CLeader unranked(901, 3, CFixedPoint());
  unranked.SetCountryTag(aaa.GetCountryTag());
  aaa.AddLeader(&leader, false);
  aaa.AddLeader(&unranked, false);
  const int32_t wins = GetDefine(DEFINE_MILITARY_MOMENTUM_BATTLES_WON).GetTruncated();
  const int32_t days = GetDefine(DEFINE_MILITARY_MOMENTUM_EFFECT_DAYS).GetTruncated();
  ASSERT_GT(wins, 0);
  ASSERT_GT(days, 0);

  leader.SetRowWins(wins - 1);
  unranked.SetRowWins(wins);
  aaa.HourlyUnitUpdate();
  EXPECT_FALSE(leader.HasMomentum());
  EXPECT_FALSE(unranked.HasMomentum()) << "no rank";

  leader.SetRowWins(wins);
  aaa.HourlyUnitUpdate();
  ASSERT_TRUE(leader.HasMomentum());
  EXPECT_EQ(leader.GetRowWins(), 0);
  EXPECT_EQ(leader.GetDate(), state.GetCurrentDate());
  EXPECT_FALSE(leader.IsFirstTimeMomentum());
  EXPECT_EQ(Count(army, "momentum_temporary_trait"), 1);
  EXPECT_EQ(Count(army, "momentum_first_time"), 1);
  EXPECT_EQ(Count(beside, "momentum_first_time"), 1) << "in the province, whoever owns it";
  EXPECT_EQ(Count(neighbour, "momentum_first_time"), 1) << "next to it";
  EXPECT_EQ(Count(far, "momentum_first_time"), 0);
  EXPECT_EQ(Count(beside, "momentum_temporary_trait"), 0);

  Later(days * 24 - 1);
  aaa.HourlyUnitUpdate();
  EXPECT_TRUE(leader.HasMomentum()) << "its last hour";
  Later(1);
  aaa.HourlyUnitUpdate();
  EXPECT_FALSE(leader.HasMomentum());

  leader.SetRowWins(wins);
  aaa.HourlyUnitUpdate();
  EXPECT_TRUE(leader.HasMomentum());
  EXPECT_EQ(Count(army, "momentum_temporary_trait"), 2);
  EXPECT_EQ(Count(army, "momentum_first_time"), 1) << "only the first time";

  army.SetLeader(nullptr);
  aaa.RemoveLeader(&leader);
  aaa.RemoveLeader(&unranked);
}

// Only the leaders serving the country when the hour comes are weighed: one that left its service, or every one
// after the country's reset, gains no momentum, while the others keep theirs in their turn. More leaders than the
// walk asks ahead.
TEST_F(HourlyUnitsTest, OnlyTheLeadersStillServingGainMomentum)
{
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1936.1.1.12"));
  CCountry& aaa = Country("AAA");
  const int32_t wins = GetDefine(DEFINE_MILITARY_MOMENTUM_BATTLES_WON).GetTruncated();
  std::vector<std::unique_ptr<CLeader>> leaders;
  for (int32_t n = 0; n < 12; ++n)
  {
    leaders.push_back(std::make_unique<CLeader>(910 + n, 3, CFixedPoint()));
    leaders.back()->SetRank(1);
    leaders.back()->SetCountryTag(aaa.GetCountryTag());
    aaa.AddLeader(leaders.back().get(), false);
  }
  const std::vector<size_t> gone = {0, 5, 11};
  for (const size_t n : gone)
    ASSERT_TRUE(aaa.RemoveLeader(leaders[n].get()));
  aaa.AddLeader(leaders[5].get(), false);
  for (const std::unique_ptr<CLeader>& leader : leaders)
    leader->SetRowWins(wins);
  aaa.HourlyUnitUpdate();
  for (size_t n = 0; n < leaders.size(); ++n)
    EXPECT_EQ(leaders[n]->HasMomentum(), n != 0 && n != 11) << n;

  aaa.Reset();
  for (const std::unique_ptr<CLeader>& leader : leaders)
    if (!leader->HasMomentum())
      leader->SetRowWins(wins);
  aaa.HourlyUnitUpdate();
  EXPECT_FALSE(leaders[0]->HasMomentum() || leaders[11]->HasMomentum()) << "after the reset";
  for (const std::unique_ptr<CLeader>& leader : leaders)
    aaa.RemoveLeader(leader.get());
}

// The walk passes a country whose leaders did not change until the first momentum runs out: every change between
// two walks that can give or end one is seen by the next. Leaders r (ranked, one win short), u (unranked, enough
// wins) and m (with momentum since the first walk's day) serve AAA; the first walk toggles nothing.
TEST_F(HourlyUnitsTest, AChangeBetweenTwoMomentumWalksIsSeenByTheSecond)
{
  CCountry& aaa = Country("AAA");
  const int32_t wins = GetDefine(DEFINE_MILITARY_MOMENTUM_BATTLES_WON).GetTruncated();
  const int32_t days = GetDefine(DEFINE_MILITARY_MOMENTUM_EFFECT_DAYS).GetTruncated();
  ASSERT_GT(days, 1);
  struct SLeaders
  {
    CLeader& r;
    CLeader& u;
    CLeader& m;
    CLeader& joining;
  };
  struct SCase
  {
    const char* name;
    std::function<void(SLeaders&)> change;
    // The momentum of r, u, m and the joining leader after the second walk.
    const char* momentum;
  };
  const SCase cases[] = {
      {"nothing", [](SLeaders&) {}, "--+-"},
      {"a day later", [](SLeaders&) { Later(24); }, "--+-"},
      {"r wins once more", [&](SLeaders& l) { l.r.SetRowWins(wins); }, "+-+-"},
      {"u given a rank", [](SLeaders& l) { l.u.SetRank(1); }, "-++-"},
      {"a ranked leader with his wins joins", [&](SLeaders& l) { aaa.AddLeader(&l.joining, false); }, "--++"},
      {"m's momentum read as begun long before", [](SLeaders& l) { MakeReader("date = 1935.1.1")->ReadObject(l.m); },
       "----"},
      {"m's days run out", [&](SLeaders&) { Later(days * 24); }, "----"},
      {"m's momentum lost in the field and his wins enough again", [&](SLeaders& l)
       {
         l.m.ClearMomentum();
         l.m.SetRowWins(wins);
       },
       "--+-"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1936.1.1.12"));
    std::vector<std::unique_ptr<CLeader>> made;
    for (uint32_t n = 0; n < 4; ++n)
    {
      made.push_back(std::make_unique<CLeader>(930 + n, 3, CFixedPoint()));
      made.back()->SetCountryTag(aaa.GetCountryTag());
    }
    SLeaders l{*made[0], *made[1], *made[2], *made[3]};
    l.r.SetRank(1);
    l.r.SetRowWins(wins - 1);
    l.u.SetRowWins(wins);
    l.m.SetRank(1);
    l.m.ToggleMomentum(CCurrentGameState::GetInstance()->GetCurrentDate());
    l.joining.SetRank(1);
    l.joining.SetRowWins(wins);
    for (CLeader* leader : {&l.r, &l.u, &l.m})
      aaa.AddLeader(leader, false);
    aaa.HourlyUnitUpdate();
    ASSERT_FALSE(l.r.HasMomentum() || l.u.HasMomentum());
    ASSERT_TRUE(l.m.HasMomentum());
    Later(1);
    c.change(l);
    aaa.HourlyUnitUpdate();
    std::string momentum;
    for (const CLeader* leader : {&l.r, &l.u, &l.m, &l.joining})
      momentum += leader->HasMomentum() ? "+" : "-";
    EXPECT_EQ(momentum, c.momentum);
    for (const std::unique_ptr<CLeader>& leader : made)
      aaa.RemoveLeader(leader.get());
  }
}

// The toggle travels with its leader's reference, first-time flag and date; a received one acts only for a real
// leader.
TEST_F(HourlyUnitsTest, TheMomentumToggleKeepsItsMembersOnTheWire)
{
  CLeader leader(902, 1, CFixedPoint());
  leader.SetRank(2);
  leader.SetCountryTag(CCountryTag::Find("AAA"));
  const CTorDate date = CTorDate::FromText("1937.5.6.7");
  for (const bool binary : {false, true})
  {
    CToggleLeaderMomentumCommand sent(&leader, true, date);
    MemoryWriter out(binary);
    sent.WriteMembers(out.Writer());
    CToggleLeaderMomentumCommand read;
    read.ReadFile(*MakeReader(out.Bytes(), binary, "wire"));
    EXPECT_EQ(read.GetLeaderRef().GetId(), leader.GetId()) << binary;
    EXPECT_TRUE(read.IsFirstTime()) << binary;
    EXPECT_EQ(read.GetDate(), date) << binary;
  }
  CToggleLeaderMomentumCommand none(nullptr, false, date);
  EXPECT_FALSE(none.IsValid());
  none.Apply();
  CToggleLeaderMomentumCommand real(&leader, false, date);
  real.Apply();
  EXPECT_TRUE(leader.HasMomentum());
  EXPECT_EQ(leader.GetDate(), date);
}

// The momentum memo takes the list's version for its leaders: every change of them or their order moves it, and
// no two lists (a copy neither) share one.
TEST(ActiveLeadersTest, TheVersionMovesWithEveryChangeOfTheLeadersAndNoTwoListsShareOne)
{
  CLeader a(941, 1, CFixedPoint());
  CLeader b(942, 1, CFixedPoint());
  CLeader c(943, 1, CFixedPoint());
  CLeader absent(944, 1, CFixedPoint());
  struct SCase
  {
    const char* name;
    std::function<void(CActiveLeaders&)> change;
    // The leaders after the change: a, b and c as 1, 2 and 3.
    std::string leaders;
  };
  const SCase cases[] = {
      {"one joins", [&](CActiveLeaders& l) { l.Append(&c); }, "123"},
      {"the first leaves", [&](CActiveLeaders& l) { EXPECT_TRUE(l.Remove(&a)); }, "2"},
      {"the last leaves", [&](CActiveLeaders& l) { EXPECT_TRUE(l.Remove(&b)); }, "1"},
      {"the first leaves and joins again at the end", [&](CActiveLeaders& l)
       {
         l.Remove(&a);
         l.Append(&a);
       },
       "21"},
      {"all leave", [](CActiveLeaders& l) { l.RemoveAll(); }, ""},
      {"all leave and the same join again", [&](CActiveLeaders& l)
       {
         l.RemoveAll();
         l.Append(&a);
         l.Append(&b);
       },
       "12"},
      {"another list's copy of the same leaders", [&](CActiveLeaders& l)
       {
         CActiveLeaders other;
         other.Append(&a);
         other.Append(&b);
         l = other;
         EXPECT_NE(l.GetVersion(), other.GetVersion());
       },
       "12"},
  };
  for (const SCase& step : cases)
  {
    SCOPED_TRACE(step.name);
    CActiveLeaders leaders;
    leaders.Append(&a);
    leaders.Append(&b);
    const uint64_t before = leaders.GetVersion();
    EXPECT_FALSE(leaders.Remove(&absent)) << "no leader to remove";
    EXPECT_EQ(leaders.GetVersion(), before) << "a removal that finds nobody changes nothing";
    step.change(leaders);
    EXPECT_NE(leaders.GetVersion(), before);
    std::string ids;
    for (const CLeader* leader : leaders.GetArray())
      ids += leader == &a ? '1' : leader == &b ? '2' : leader == &c ? '3' : '?';
    EXPECT_EQ(ids, step.leaders);
    EXPECT_EQ(leaders.GetList().GetSize(), static_cast<int32_t>(ids.size()));
    const CActiveLeaders copy(leaders);
    EXPECT_NE(copy.GetVersion(), leaders.GetVersion());
    EXPECT_NE(CActiveLeaders().GetVersion(), CActiveLeaders().GetVersion());
  }
}

#include "country/country.h"

#include "source/unit/unitworld.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
using UnitChecksTest = UnitWorldTest;

CList<CUnit*> ListOf(std::initializer_list<CUnit*> units)
{
  CList<CUnit*> list;
  for (CUnit* unit : units)
    list.Append(unit);
  return list;
}
} // namespace

// Two divisions of one brigade each, standing together, may merge; each case changes one thing of the second (or
// the pair) and the merge is refused, for the general rule and for the pair's.
TEST_F(UnitChecksTest, UnitsMergeOnlyWhenFreeAlikeTogetherAndWithinTheBrigadeLimit)
{
  const CCountry& aaa = Country("AAA");
  const int32_t limit = aaa.GetMaxBrigadesPerDivision();
  ASSERT_GE(limit, 2);
  struct SCase
  {
    const char* what;
    std::function<void(CUnit& second)> change;
    bool merges;
    bool pairMerges;
  };
  const SCase cases[] = {
      {"alike", [](CUnit&) {}, true, true},
      {"moving", [](CUnit& u) { u.SetMoving(true); }, false, false},
      {"retreating", [](CUnit& u) { u.SetRetreating(true); }, false, false},
      {"delayed", [](CUnit& u) { u.SetAttackDelay(CFixedPoint(1)); }, false, false},
      {"lent", [](CUnit& u) { u.SetExpeditionaryOwner(CCountryTag::Find("BBB")); }, false, false},
      {"elsewhere", [this](CUnit& u) { u.MoveTo(Province(5)); }, false, true},
      {"over the limit",
       [limit](CUnit& u)
       {
         for (int32_t i = 1; i < limit; ++i)
           Held(u, "infantry_brigade");
       },
       false, true},
      {"at the limit",
       [limit](CUnit& u)
       {
         for (int32_t i = 2; i < limit; ++i)
           Held(u, "infantry_brigade");
       },
       true, true},
  };
  for (const SCase& c : cases)
  {
    CUnit& first = Unit(CUnit::KIND_DIVISION, 4);
    CUnit& second = Unit(CUnit::KIND_DIVISION, 4);
    Held(first, "infantry_brigade");
    Held(second, "infantry_brigade");
    c.change(second);
    EXPECT_EQ(aaa.CanMergeUnits(ListOf({&first, &second})), c.merges) << c.what;
    EXPECT_EQ(aaa.CanMergeUnitPair(ListOf({&first, &second})), c.pairMerges) << c.what;
  }

  CUnit& one = Unit(CUnit::KIND_DIVISION, 4);
  EXPECT_FALSE(aaa.CanMergeUnits(ListOf({&one}))) << "one unit";
  EXPECT_FALSE(aaa.CanMergeUnitPair(ListOf({&one, &one, &one}))) << "three for a pair";
  for (const CUnit::EKind kind : {CUnit::KIND_THEATRE, CUnit::KIND_ARMY})
  {
    CUnit& a = Unit(kind, 4);
    CUnit& b = Unit(kind, 4);
    EXPECT_FALSE(aaa.CanMergeUnits(ListOf({&a, &b}))) << "kind " << kind;
    EXPECT_TRUE(aaa.CanMergeUnitPair(ListOf({&a, &b}))) << "kind " << kind;
  }
  CUnit& navy = Unit(CUnit::KIND_NAVY, 9);
  CUnit& air = Unit(CUnit::KIND_AIR, 9);
  EXPECT_FALSE(aaa.CanMergeUnits(ListOf({&navy, &air}))) << "two kinds";
  CUnit& group = Unit(CUnit::KIND_AIR, 9);
  CUnit& wings = Unit(CUnit::KIND_AIR, 9);
  Held(group, "cag");
  Held(wings, "bomber");
  EXPECT_FALSE(aaa.CanMergeUnits(ListOf({&group, &wings}))) << "a carrier air group and other wings";
  EXPECT_FALSE(aaa.CanMergeUnitPair(ListOf({&group, &wings})));
}

// A carrier air group takes only carrier wings, and on its carrier no more than the carrier's size holds.
TEST_F(UnitChecksTest, ACarrierAirGroupTakesCarrierWingsAsFarAsItsCarrierHolds)
{
  const CCountry& aaa = Country("AAA");
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  CSubUnit& carrier = Held(fleet, "carrier");
  ASSERT_TRUE(carrier.IsShip());
  const int32_t size = carrier.GetDefinition().GetCarrierSize().GetTruncated();
  ASSERT_EQ(size, 1);
  CUnit& group = Unit(CUnit::KIND_AIR, 9);
  Held(group, "cag");
  CUnit& other = Unit(CUnit::KIND_AIR, 9);
  CSubUnit& wing = Held(other, "cag");
  Held(other, "cag");
  CUnit& bombers = Unit(CUnit::KIND_AIR, 9);
  CSubUnit& bomber = Held(bombers, "bomber");
  Held(bombers, "bomber");
  EXPECT_FALSE(aaa.CanTransferSubUnit(&bomber, &group, true)) << "no carrier wing";
  EXPECT_TRUE(aaa.CanTransferSubUnit(&wing, &group, true)) << "no carrier yet";
  group.SetBase(&static_cast<CShip&>(carrier).GetCarrierBase());
  EXPECT_FALSE(aaa.CanTransferSubUnit(&wing, &group, true)) << "the carrier holds one wing, the group's";
  group.SetBase(nullptr);
}

/*
 * Checks how the areas of owners are joined into allied areas and supply groups, and which
 * supplier province a group hands to its provinces. A test draws a grid of provinces numbered row
 * by row from 1, lays it out with one letter per country, sets capitals, subjects or wars, and
 * builds the areas and both groupings from that state. Later changes reach the groupings either
 * through an explicit rebuild or through the updates that wars and province changes bring with
 * them.
 */
#include "map/alliedarea.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "map/areas.h"
#include "province/province.h"
#include "source/map/drawnworld.h"
#include "support/provincetestaccess.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class AreaGroupTest : public DrawnAreaWorldTest
{
protected:
  void TearDown() override
  {
    EndEveryWar();
    DrawnAreaWorldTest::TearDown();
  }

  // Owners follow the controllers, so that ports are usable.
  void Hand(const std::string& layout)
  {
    Lay(layout, false);
    for (int32_t id = 1; id <= m_Land; ++id)
      Province(id).SetOwner(Province(id).GetController());
  }
  // The areas and both groupings.
  static void Group()
  {
    // The groupings are made of areas, so the areas must be built first.
    COwnerArea::BuildAllAreas();
    COwnerArea::RebuildAlliedAreas();
    COwnerArea::RebuildSupplierAreas();
  }
  void Build(const std::string& layout)
  {
    Hand(layout);
    Group();
  }

  CCountry& Country(char letter) { return *TagOf(letter).GetCountry(); }
  void SetCapital(char letter, int32_t id)
  {
    Country(letter).SetCapitalId(id);
    Country(letter).SetActingCapitalId(id);
  }
  void MakeSubject(char subject, char overlord)
  {
    Country(subject).SetOverlord(TagOf(overlord));
    Country(subject).SetPuppet(true);
  }
  void FightTogether(char a, char b)
  {
    // Each country holds its own relation to the other, so the flag is set on both.
    Country(a).GetRelation(TagOf(b)).SetFightingWarTogether(true);
    Country(b).GetRelation(TagOf(a)).SetFightingWarTogether(true);
  }

  // The groups' areas named by their first provinces, in order.
  template <typename Group> static std::vector<int32_t> FirstIds(const Group* group)
  {
    // An area goes by the id of its first province; a null group gives an empty list.
    std::vector<int32_t> ids;
    if (group != nullptr)
      for (const COwnerArea* area : group->GetAreas())
        ids.push_back(area->GetFirstProvince()->GetId());
    return ids;
  }
  // Every allied area's areas by their first provinces, each group and the groups sorted.
  static std::vector<std::vector<int32_t>> Groupings()
  {
    std::vector<std::vector<int32_t>> groups;
    for (const CAlliedArea* allied : CAlliedArea::GetAll())
    {
      // Sorting removes the order of building, so that groupings made in different ways can be
      // compared.
      groups.push_back(FirstIds(allied));
      std::sort(groups.back().begin(), groups.back().end());
    }
    std::sort(groups.begin(), groups.end());
    return groups;
  }
  std::vector<int32_t> Suppliers(const std::vector<int32_t>& ids)
  {
    std::vector<int32_t> suppliers;
    for (const int32_t id : ids)
      suppliers.push_back(Province(id).GetSupplierProvince());
    return suppliers;
  }
};

//  1  2  3  4
//  5  6  7  8
//  9 10 11 12
TEST_F(AreaGroupTest, AnOverlordAndItsSubjectShareASupplyGroupUnderTheOverlordsCapital)
{
  Draw(4, 3, {}, {});
  Hand("AABC"
       "AABC"
       "AABC");
  SetCapital('A', 1);
  SetCapital('B', 3);
  SetCapital('C', 4);
  MakeSubject('B', 'A');
  StartWar(TagOf('A'), TagOf('C'))->AddAttacker(TagOf('B'));
  Group();

  const CSupplierArea* home = AreaOf(1)->GetSupplierArea();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(FirstIds(home), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(AreaOf(3)->GetSupplierArea(), home);
  EXPECT_EQ(home->GetCommonSupplierProvince(), 1) << "the non-puppet capital before the subject's";
  EXPECT_EQ(Suppliers({1, 2, 5, 6, 9, 10, 3, 7, 11}), std::vector<int32_t>(9, 1));
  const CSupplierArea* enemy = AreaOf(4)->GetSupplierArea();
  ASSERT_NE(enemy, home);
  EXPECT_EQ(FirstIds(enemy), (std::vector<int32_t>{4}));
  EXPECT_EQ(Suppliers({4, 8, 12}), std::vector<int32_t>(3, 4));

  EXPECT_EQ(FirstIds(AreaOf(1)->GetAlliedArea()), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(FirstIds(AreaOf(4)->GetAlliedArea()), (std::vector<int32_t>{4}));
  EXPECT_EQ(CAlliedArea::GetAll().GetSize(), 2);
  EXPECT_EQ(CSupplierArea::GetAll().GetSize(), 2);
  // Each country lists the groupings it takes part in, once.
  EXPECT_EQ(CCountryAreaGroups::For(Country('B')).GetSupplierAreas().GetSize(), 1);
  EXPECT_EQ(CCountryAreaGroups::For(Country('B')).GetSupplierAreas().GetHeadData(), home);
  EXPECT_EQ(CCountryAreaGroups::For(Country('C')).GetAlliedAreas().GetHeadData(), AreaOf(4)->GetAlliedArea());

  const CList<COwnerArea*>& allied = AreaOf(1)->GetAlliedArea()->GetAreas();
  EXPECT_EQ(COwnerArea::GetTotalProvinceCount(allied), 9);
  EXPECT_TRUE(COwnerArea::BordersEnemyInList(allied));
  // Both A and B have a capital area in this group, but only the column of B stands next to C, so
  // B leads although A is the overlord.
  EXPECT_EQ(COwnerArea::GetLeaderTag(allied, TagOf('A')), TagOf('B')) << "the capital area on the front";
  EXPECT_EQ(COwnerArea::GetLeaderTag(AreaOf(4)->GetAlliedArea()->GetAreas(), TagOf('A')), TagOf('A'))
      << "an enemy's areas do not count";

  // A rebuild after the war makes the same groups afresh: nothing is left of the old ones.
  EndWar(TagOf('A'), TagOf('C'));
  // home, enemy and allied belong to the groups from before this rebuild, so the checks after it
  // look the groups up again.
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();
  EXPECT_EQ(CSupplierArea::GetAll().GetSize(), 2);
  EXPECT_EQ(CCountryAreaGroups::For(Country('A')).GetSupplierAreas().GetSize(), 1);
  EXPECT_FALSE(COwnerArea::BordersEnemyInList(AreaOf(1)->GetAlliedArea()->GetAreas()));
}

//  1  2  3  4  5
//  6  7  8  9 10
// 11 12 13 14 15
TEST_F(AreaGroupTest, ACoBelligerentsLandlockedAreaHangsOnItsNeighboursSupplyGroup)
{
  struct SCase
  {
    const char* name;
    bool together;
    int32_t capital;
    bool joins;
  };
  const SCase cases[] = {
      {"landlocked, away from its capital", true, 5, true},
      {"holding its capital", true, 3, false},
      {"not fighting on the same side", false, 5, false},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Each case draws the world anew. The third one relies on this: the flags for fighting
    // together set in the second must be gone.
    Draw(5, 3, {}, {}, 4);
    // The dashes cut D in two, {3, 8, 13} beside A and {5, 10, 15} beyond. Capital 5 thus lies
    // outside the area under test and capital 3 inside it.
    Hand("AAD-D"
         "AAD-D"
         "AAD-D");
    SetCapital('A', 1);
    SetCapital('D', c.capital);
    if (c.together)
      FightTogether('A', 'D');
    // No province of this grid has the id 77, so finding it later shows that the grouping left the
    // province alone.
    for (const int32_t id : {3, 8, 13})
      Province(id).SetSupplierProvince(77);
    Group();

    const CSupplierArea* group = AreaOf(3)->GetSupplierArea();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group == AreaOf(1)->GetSupplierArea(), c.joins);
    // The allied area depends only on whether the two fight together: in the second case D shares
    // it with A and still keeps a supply group of its own.
    EXPECT_EQ(AreaOf(3)->GetAlliedArea() == AreaOf(1)->GetAlliedArea(), c.together);
    // A lone area without port or capital has no common supplier province; its provinces keep theirs.
    const int32_t supplier = c.joins ? 1 : c.together ? 3 : 77;
    // The result is 1 when the area joins A's group, 3 when D supplies itself from its capital,
    // and the untouched 77 in the third case, where the group itself reports 0.
    EXPECT_EQ(Suppliers({3, 8, 13}), std::vector<int32_t>(3, supplier));
    EXPECT_EQ(group->GetCommonSupplierProvince(), supplier == 77 ? 0 : supplier);
  }
}

// 1 2 3 4 5 6
TEST_F(AreaGroupTest, MembershipIsJudgedAgainstTheSeedsOwner)
{
  Draw(6, 1, {}, {}, 4);
  // A is tied to B and B to D, but nothing ties A to D. Were membership passed along from area to
  // area, all three would end in one group.
  MakeSubject('B', 'A');
  FightTogether('B', 'D');
  Build("AABBDD");
  EXPECT_EQ(FirstIds(AreaOf(1)->GetAlliedArea()), (std::vector<int32_t>{1, 3})) << "D is on B's side, not A's";
  EXPECT_EQ(FirstIds(AreaOf(5)->GetAlliedArea()), (std::vector<int32_t>{5}));
}

//  1  2  3  4
// A group takes a neighbour's supplier only when it is cut off from its own owner's capital area: the capital
// of the owner of each group in turn, not of the group before.
TEST_F(AreaGroupTest, EachGroupIsJudgedByItsOwnOwnersCapital)
{
  Draw(4, 1, {}, {});
  Hand("AABB");
  SetCapital('A', 1);
  SetCapital('B', 4);
  Country('A').GetRelation(TagOf('B')).SetMilitaryAccess(true);
  Country('B').GetRelation(TagOf('A')).SetMilitaryAccess(true);
  Group();
  // Measured against the capital of A at 1, the provinces 3 and 4 would seem cut off and could
  // take supplier 1; their own capital at 4 keeps them on 4.
  EXPECT_EQ(Suppliers({1, 2, 3, 4}), (std::vector<int32_t>{1, 1, 4, 4}));
  CSupplierArea::ChooseCommonSupplierProvinces();
  EXPECT_EQ(Suppliers({1, 2, 3, 4}), (std::vector<int32_t>{1, 1, 4, 4})) << "chosen again";
}

//  1  2  3  4  5  6
TEST_F(AreaGroupTest, TheSidesOfTheWarsGroupTheAreasAsALoadedGameGroupsThem)
{
  Draw(6, 1, {}, {}, 4);
  Build("AABBCC");
  using SGroups = std::vector<std::vector<int32_t>>;
  // The groupings the running game holds, beside those a loaded game builds afresh from its wars.
  const auto expectGroups = [](const SGroups& expected, const char* step)
  {
    // Taken before the rebuild, which would hide a grouping that the change in the war had not
    // updated.
    const SGroups running = Groupings();
    EXPECT_EQ(running, expected) << step;
    COwnerArea::RebuildAlliedAreas();
    EXPECT_EQ(Groupings(), running) << step << ": rebuilt";
  };
  // D holds no land in this layout, so it does not appear among the expected groups.
  CWar* first = StartWar(TagOf('A'), TagOf('D'));
  first->AddAttacker(TagOf('B'));
  expectGroups({{1, 3}, {5}}, "B joins A's side");
  first->AddDefender(TagOf('C'));
  expectGroups({{1, 3}, {5}}, "C joins the other side");
  first->RemoveAttacker(TagOf('B'));
  expectGroups({{1}, {3}, {5}}, "B leaves");
}

//  1  2  3
//  4  5  6
TEST_F(AreaGroupTest, ADestroyedAreaLeavesItsGroupings)
{
  Draw(3, 2, {}, {});
  Hand("AAB"
       "ABB");
  SetCapital('A', 1);
  SetCapital('B', 3);
  Group();
  ASSERT_EQ(CAlliedArea::GetAll().GetSize(), 2);
  // B's area is taken whole: its groupings, left without areas, leave every list.
  for (const int32_t id : {3, 6, 5})
  {
    // In the order 3, 6, 5 the rest of B stays in one piece, {5, 6} and then {5}, until nothing is
    // left.
    CProvince& province = Province(id);
    // Read before the change, since UpdateForProvince is given the former controller as well.
    const CCountryTag old = province.GetController();
    ProvinceTestAccess::SetController(province, TagOf('A'));
    COwnerArea::UpdateForProvince(&province, TagOf('A'), old);
  }
  EXPECT_EQ(CAlliedArea::GetAll().GetSize(), 1);
  EXPECT_EQ(CSupplierArea::GetAll().GetSize(), 1);
  EXPECT_TRUE(CCountryAreaGroups::For(Country('B')).GetAlliedAreas().IsEmpty());
  EXPECT_TRUE(CCountryAreaGroups::For(Country('B')).GetSupplierAreas().IsEmpty());
  EXPECT_EQ(FirstIds(AreaOf(1)->GetAlliedArea()), (std::vector<int32_t>{1}));
  // Clearing the areas also empties the groupings and the lists kept for each country.
  COwnerArea::ClearAllAreas();
  EXPECT_TRUE(CAlliedArea::GetAll().IsEmpty());
  EXPECT_TRUE(CCountryAreaGroups::For(Country('A')).GetSupplierAreas().IsEmpty());
}

// Each pass over the groups gives every province its group's supplier, whatever an earlier pass gave it.
TEST_F(AreaGroupTest, TheStartAndEveryRebuildPickTheSuppliersAgain)
{
  Draw(4, 3, {}, {});
  Hand("AAAA"
       "AAAA"
       "AAAA");
  SetCapital('A', 6);
  Group();
  EXPECT_EQ(Province(12).GetSupplierProvince(), 6);
  const std::pair<const char*, void (*)()> passes[] = {
      {"the start", &CSupplierArea::ChooseCommonSupplierProvinces},
      {"a rebuild", &COwnerArea::RebuildSupplierAreas},
      {"the start again", &CSupplierArea::ChooseCommonSupplierProvinces},
  };
  for (const auto& [name, pass] : passes)
  {
    // Capital and area are as they were, so a pass that wrote suppliers only when the group's
    // choice changed would leave the 0 here.
    Province(12).SetSupplierProvince(0);
    pass();
    EXPECT_EQ(Province(12).GetSupplierProvince(), 6) << name;
  }
}
} // namespace

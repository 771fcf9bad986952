/*
 * Lays out small letter maps, one letter per holding country, and checks which supplier province
 * an update picks. The layout gives owners and controllers, from which the owner areas are built,
 * then the alliance and supplier groupings on top of them. A test that changes capitals, subjects
 * or wars afterwards has to rebuild the groupings that depend on them before it asks for a
 * supplier. Every question goes through one helper, which also checks the outdated flag and the
 * days out of supply.
 */
#include "province/province.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "source/map/drawnworld.h"
#include "state/currentgamestate.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

class SupplierTest : public DrawnAreaWorldTest
{
protected:
  void TearDown() override
  {
    EndEveryWar();
    DrawnAreaWorldTest::TearDown();
  }

  // Owned by their controllers, the areas and both groupings built.
  void Build(const std::string& layout)
  {
    Lay(layout, false);
    for (int32_t id = 1; id <= m_Land; ++id)
      Province(id).SetOwner(Province(id).GetController());
    // The groupings are made from the areas, so the areas come first. The supplier areas also
    // depend on the capitals: those set after this call count only once the supplier areas are
    // rebuilt.
    COwnerArea::BuildAllAreas();
    COwnerArea::RebuildAlliedAreas();
    COwnerArea::RebuildSupplierAreas();
  }
  CCountry& Country(char letter) { return *TagOf(letter).GetCountry(); }
  void SetCapital(char letter, int32_t id)
  {
    Country(letter).SetCapitalId(id);
    Country(letter).SetActingCapitalId(id);
  }
  // The access is kept in the receiver's relation with the giver, not the other way round.
  void GrantAccess(char to, char by, bool access) { Country(to).GetRelation(TagOf(by)).SetMilitaryAccess(access); }

  // The supplier found after the province's earlier supplier and days are set as given.
  int32_t Update(int32_t id, int32_t before = 77, int32_t days = 4)
  {
    Province(id).SetSupplierProvince(before);
    Province(id).SetOutOfSupplyDays(days);
    // Cleared first, so that finding it set afterwards proves this call set it.
    State().SetSupplyDistancesOutdated(false);
    Province(id).UpdateSupplierProvince();
    EXPECT_TRUE(State().AreSupplyDistancesOutdated()) << "every call asks for the distances";
    // With 4 days before, a supplier brings the count to 0 and none brings it to 5.
    EXPECT_EQ(Province(id).GetOutOfSupplyDays(), Province(id).GetSupplierProvince() != 0 ? 0 : days + 1);
    return Province(id).GetSupplierProvince();
  }
};

// 1 2 3 4
// 5 6 7 8
// 9 10 11 12
TEST_F(SupplierTest, AnAreaSuppliedWithOthersOrWithASourceOfItsOwnTakesTheCommonSupplierWithoutASearch)
{
  Draw(4, 3, {}, {});
  Build("AABC"
        "AABC"
        "AABC");
  SetCapital('A', 1);
  SetCapital('B', 3);
  SetCapital('C', 4);
  Country('B').SetOverlord(TagOf('A'));
  Country('B').SetPuppet(true);
  StartWar(TagOf('A'), TagOf('C'))->AddAttacker(TagOf('B'));
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();
  ASSERT_EQ(AreaOf(7)->GetSupplierArea(), AreaOf(1)->GetSupplierArea());

  EXPECT_EQ(Update(7), 1) << "the subject's area shares its overlord's capital";
  EXPECT_EQ(Update(12), 4) << "a lone capital area is a source of its own";
}

// 1 2 3 4
// 5 6 7 8
TEST_F(SupplierTest, ALoneAreaWithoutASourceSearchesThenTakesTheNearestCommonSupplierOfAnAreaThatGrantsAccess)
{
  struct SCase
  {
    const char* name;
    bool accessByA;
    bool accessByB;
    int32_t supplier;
  };
  // Every province lies at the map's origin: the two neighbouring areas are equally far.
  const SCase cases[] = {
      {"no access", false, false, 0},
      {"access by both: the first neighbour met", true, true, 1},
      {"access by the second alone", false, true, 4},
  };
  for (const SCase& c : cases)
  {
    Draw(4, 2, {}, {}, 4);
    // Set before the build, so the supplier areas already see both capitals. D gets none and so
    // has no source of its own.
    SetCapital('A', 1);
    SetCapital('B', 4);
    Build("ADDB"
          "ADDB");
    ASSERT_EQ(AreaOf(1)->GetSupplierArea()->GetCommonSupplierProvince(), 1) << c.name;
    ASSERT_EQ(AreaOf(4)->GetSupplierArea()->GetCommonSupplierProvince(), 4) << c.name;
    // The case with access by both expects 1 only because A's area heads this list.
    ASSERT_EQ(AreaOf(2)->GetNeighbours().GetHeadData()->area, AreaOf(1)) << c.name;
    GrantAccess('D', 'A', c.accessByA);
    GrantAccess('D', 'B', c.accessByB);

    EXPECT_EQ(Update(2), c.supplier) << c.name;
  }
}

// 1 2 3
TEST_F(SupplierTest, AProvinceWithoutOwnerKeepsItsSupplierAndCountsTheDaysWithoutOne)
{
  Draw(3, 1, {}, {});
  Build("A-A");
  SetCapital('A', 1);
  COwnerArea::RebuildSupplierAreas();
  // The 77 is no province of this map, and it is kept all the same: nothing is looked up for land
  // without an owner. With 0 the supplier stays 0 and the days go from 4 to 5.
  EXPECT_EQ(Update(2, 77, 4), 77);
  EXPECT_EQ(Update(2, 0, 4), 0);
}
} // namespace

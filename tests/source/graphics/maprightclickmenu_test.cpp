// Whether the right-click menu's build lines may be chosen: only in a province the country controls, with the
// manpower an entry takes, and while no land battle is fought there.
#include "graphics/maprightclickmenu.h"

#include "combat/combat.h"
#include "country/country.h"
#include "province/province.h"
#include "source/map/sampleworld.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using BuildUnitsItemTest = SampleWorldTest;

// Inherits the base constructors, so the flag given at construction alone tells the two entries of
// the test apart; the name is the same for both.
class CTestEntry : public CBuildableEntry
{
public:
  using CBuildableEntry::CBuildableEntry;
  CString GetDisplayName() const override { return CString("Infantry"); }
};
} // namespace

TEST_F(BuildUnitsItemTest, AnEntryMayBeBuiltWhereTheCountryControlsWithItsManpowerAndNoLandBattle)
{
  const CCountryTag west = AddCountry("WES");
  const CCountryTag east = AddCountry("EAS");
  Give(west, {6});
  CCountry& country = *west.GetCountry();
  // The flag decides whether manpower counts: in the second step the entry made with true is
  // refused and the one made with false still passes.
  const CTestEntry men(true);
  const CTestEntry guns(false);
  CLandCombat battle;
  CAirCombat dogfight;
  struct SStep
  {
    const char* name;
    std::function<void()> change;
    bool men;
    bool guns;
  };
  // The steps build on each other, so their order matters: the manpower of 5 set in the third
  // still holds in the last two, where a refusal therefore can't come from a shortage.
  const SStep steps[] = {
      {"controlled, with manpower", [&] { country.SetManpower(CFixedPoint(1)); }, true, true},
      {"short of one manpower", [&] { country.SetManpower(CFixedPoint::FromRaw(999)); }, false, true},
      {"an air battle above", [&] { country.SetManpower(CFixedPoint(5)); Province(6).AddCombat(&dogfight); }, true, true},
      {"a land battle", [&] { Province(6).AddCombat(&battle); }, false, false},
      {"the battle over, the province held by another", [&]
       {
         // With the land battle gone first, the change of controller alone accounts for the
         // refusal; the air battle is still there but did not block the third step.
         Province(6).RemoveCombat(&battle);
         Province(6).SetController(east);
       },
       false, false},
  };
  for (const SStep& step : steps)
  {
    step.change();
    EXPECT_EQ(CanBuildUnitIn(country, Province(6), men), step.men) << step.name;
    EXPECT_EQ(CanBuildUnitIn(country, Province(6), guns), step.guns) << step.name;
  }
  // The air battle was added by address and is a local, so it is taken off the province before it
  // goes out of scope.
  Province(6).RemoveCombat(&dogfight);
}

// A country's province lists keep the order conquests gave them through a save and its load: a loaded game walks
// and picks from them as the game that kept running does; the arrays of ids beside them follow every change.
#include "core/listvalues.h"
#include "country/country.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace
{
using ProvinceOrderTest = HeadlessTest;

// The arrays of ids that the day's walks read hold every country's lists, in their order.
void ExpectArraysFollowLists(const CCurrentGameState& state)
{
  for (const CCountry* country : state.GetCountries())
  {
    const std::span<const int32_t> owned = country->GetOwnedIds();
    const std::span<const int32_t> controlled = country->GetControlledIds();
    EXPECT_EQ(std::vector<int32_t>(owned.begin(), owned.end()), ListValues(country->GetOwnedProvinces()))
        << country->GetCountryTag().GetTag();
    EXPECT_EQ(std::vector<int32_t>(controlled.begin(), controlled.end()), ListValues(country->GetControlledProvinces()))
        << country->GetCountryTag().GetTag();
  }
}
} // namespace

TEST_F(ProvinceOrderTest, ListsOutOfIdOrderComeBackInTheirOrderAndListsInOrderWriteNothing)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const std::string inOrder = SaveBody(false);
  CCountry& eastgate = *CCountryTag::Find("EGT").GetCountry();
  ASSERT_EQ(ListValues(eastgate.GetOwnedProvinces()), (std::vector<int32_t>{6, 7, 8}));
  state.GetProvince(5)->Conquer(CCountryTag::Find("EGT"), state.GetCurrentDate(), true, true, false);
  state.GetProvince(3)->SetController(CCountryTag::Find("EGT"));
  const std::vector<int32_t> owned = ListValues(eastgate.GetOwnedProvinces());
  const std::vector<int32_t> controlled = ListValues(eastgate.GetControlledProvinces());
  ASSERT_EQ(owned, (std::vector<int32_t>{6, 7, 8, 5}));
  ASSERT_EQ(controlled, (std::vector<int32_t>{6, 7, 8, 5, 3}));
  ExpectArraysFollowLists(state);
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    Start();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    CCountry& loaded = *CCountryTag::Find("EGT").GetCountry();
    EXPECT_EQ(ListValues(loaded.GetOwnedProvinces()), owned);
    EXPECT_EQ(ListValues(loaded.GetControlledProvinces()), controlled);
    ExpectArraysFollowLists(*CCurrentGameState::GetInstance());
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
  }
  // A save whose lists are in id order, as a load builds them, carries no order of its own.
  Start();
  ASSERT_TRUE(LoadBody(inOrder, false));
  EXPECT_EQ(FirstDifference(inOrder, SaveBody(false)), "");
  EXPECT_EQ(inOrder.find("provinces=\n\t{\n\t\towner="), std::string::npos);
  EXPECT_NE(text.find("owner=\n"), std::string::npos);
}

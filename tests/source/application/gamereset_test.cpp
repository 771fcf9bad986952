/*
 * Dirties a small world of three countries on the sample map, resets it to the start date and
 * checks what is left. The fixture supplies the countries and the defines, which give the start
 * date. The test runs two rounds over one world, the first keeping the players and the second
 * clearing them, so the second also starts from what the first left.
 */
#include "application/gamereset.h"

#include "config/defines.h"
#include "history/historydatabase.h"
#include "lua/luainterface.h"
#include "province/province.h"
#include "source/state/statefixtures.h"
#include "state/idcounters.h"
#include "state/player.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class GameResetTest : public StateTest
{
protected:
  void SetUp() override
  {
    StateTest::SetUp();
    for (const char* tag : {"AAA", "BBB", "CCC"})
      CCountryDataBase::GetInstance()->AddCountry(tag);
    State().SetCountries(*CCountryDataBase::GetInstance());
    ASSERT_TRUE(LoadDefines());
  }

  void TearDown() override
  {
    // Defines and script state outlive a test unless released here, and another test in the
    // process may expect none.
    DestroyDefines();
    ReleaseLuaAIState();
    StateTest::TearDown();
  }
};
} // namespace

TEST_F(GameResetTest, TheWorldGoesBackToTheStartDateWithTheCountersAtOne)
{
  const CCountryTag bbb = CCountryDataBase::GetInstance()->GetCountryByTag("BBB");
  State().SetProvinces(*LoadSampleMap());
  for (const bool clearPlayers : {false, true})
  {
    // Two provinces of one country make an area that must not outlive the reset.
    for (const int32_t id : {1, 2})
    {
      State().GetProvince(id)->SetOwner(bbb);
      State().GetProvince(id)->SetController(bbb);
    }
    COwnerArea::BuildAllAreas();
    // Without an area here, the check for none after the reset would prove nothing.
    ASSERT_FALSE(bbb.GetCountry()->GetOwnerAreas().IsEmpty());
    SetRebelIdCounter(5);
    SetUnitIdCounter(6);
    SetConvoyIdCounter(7);
    SetTheatreIdCounter(8);
    // Were this not set back, the 16 leaders read again would leave it at 916 instead of 17.
    SetLeaderIdCounter(900);
    State().SetCurrentDate(CTorDate::FromText("1950.5.5"));
    State().SetLoadedFromSave();
    CPlayer player("Ann", 1);
    player.SetCountry(bbb);
    State().AddPlayer(player);
    State().SetController(bbb, 1);

    ResetGameToStartDate(clearPlayers);
    EXPECT_EQ(GetRebelIdCounter(), 1);
    EXPECT_EQ(GetUnitIdCounter(), 1);
    EXPECT_EQ(GetConvoyIdCounter(), 1);
    EXPECT_EQ(GetTheatreIdCounter(), 1);
    // The leader files are read again from number 1 on: 16 sample leaders.
    EXPECT_EQ(GetLeaderIdCounter(), 1 + static_cast<int32_t>(GetHistoryDatabase()->GetLeaders().size()))
        << "no counter of the game before reaches the next";
    EXPECT_EQ(GetHistoryDatabase()->GetLeaders().size(), 16u);
    EXPECT_EQ(State().GetCurrentDate(), GetDefines()->GetStartDate());
    // Pinned as text too, since the line above holds for whatever date the defines give.
    EXPECT_EQ(State().GetCurrentDate(), CTorDate::FromText("1936.1.1.1"));
    EXPECT_FALSE(State().IsLoadedFromSave());
    EXPECT_TRUE(bbb.GetCountry()->GetOwnerAreas().IsEmpty());
    // A province without an area answers the shared null area, not a null pointer.
    EXPECT_EQ(State().GetProvince(1)->GetOwnerArea(), CNullOwnerArea::GetInstance());
    if (clearPlayers)
    {
      EXPECT_TRUE(State().GetPlayers().IsEmpty());
      // Four entries for three added tags: the null country has one too.
      EXPECT_EQ(State().GetControllers(), (std::vector<int32_t>{0, 0, 0, 0}));
    }
    else
    {
      EXPECT_EQ(State().GetPlayers().GetSize(), 1);
      EXPECT_EQ(State().GetController(bbb), 1);
    }
  }
}

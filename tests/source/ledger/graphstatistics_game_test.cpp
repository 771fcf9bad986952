// The graph statistics of a running sample game: a nation-size point per country at each turn of the year, kept
// exactly by a save and its load.
#include "country/country.h"
#include "ledger/graphstatistics.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST_F(HeadlessTest, TwoTurnsOfTheYearGiveEachCountryTwoNationSizePointsThatASaveKeeps)
{
  SHeadlessGameOptions options;
  options.startDate = CTorDate::FromText("1936.12.31.23");
  CHeadlessGame& running = Start(std::move(options));
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  std::vector<CString> tags;
  for (const CCountry* country : state.GetCountries())
    tags.emplace_back(country->GetCountryTag().GetTag());
  // The placeholders are drawn before the countries are listed, and the reset of the new game clears them.
  EXPECT_TRUE(state.GetIncomeStatistics().GetSeries().empty());
  EXPECT_TRUE(state.GetNationSizeStatistics().GetSeries().empty());

  ASSERT_TRUE(running.AdvanceHours(1));
  state.SetCurrentDate(CTorDate::FromText("1937.12.31.23"));
  ASSERT_TRUE(running.AdvanceHours(1));
  ASSERT_EQ(state.GetCurrentDate().GetYear(), 1938);
  const auto& sizes = state.GetNationSizeStatistics().GetSeries();
  ASSERT_EQ(sizes.size(), tags.size());
  for (size_t index = 0; index < tags.size(); ++index)
  {
    const CCountry& country = *state.GetCountries()[index];
    EXPECT_EQ(sizes[index]->name, tags[index]);
    EXPECT_EQ(sizes[index]->x, (std::vector<int32_t>{1937, 1938})) << tags[index].GetString();
    ASSERT_EQ(sizes[index]->y.size(), 2u);
    EXPECT_EQ(sizes[index]->y.back(), country.GetOwnedProvinces().GetSize()) << tags[index].GetString();
  }

  // A loaded game's series are the saved ones alone.
  ExpectLoadedGamesSaveTheSame(
      [&]
      {
        CCurrentGameState& loaded = *CCurrentGameState::GetInstance();
        ASSERT_EQ(loaded.GetNationSizeStatistics().GetSeries().size(), tags.size());
        EXPECT_EQ(loaded.GetNationSizeStatistics().GetSeries().back()->x, (std::vector<int32_t>{1937, 1938}));
        EXPECT_TRUE(loaded.GetIncomeStatistics().GetSeries().empty());
      });
}

#include "application/headlessgame.h"

#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "events/onactions.h"
#include "files/virtualfilesystem.h"
#include "history/historydatabase.h"
#include "ingame/ingameidler.h"
#include "lua/luainterface.h"
#include "net/session.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "support/areapicture.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using HeadlessGameTest = HeadlessTest;

// Each country whose owned or controlled list is not exactly the provinces whose tag names it, each id once.
std::string ListFaults(const CCurrentGameState& state)
{
  std::string faults;
  for (const CCountry* country : state.GetCountries())
  {
    const CCountryTag& tag = country->GetCountryTag();
    if (tag.IsNull())
      continue;
    for (const bool owned : {true, false})
    {
      std::vector<int32_t> listed = Values(owned ? country->GetOwnedProvinces() : country->GetControlledProvinces());
      std::sort(listed.begin(), listed.end());
      std::vector<int32_t> held;
      for (const CProvince* province : state.GetProvinces())
        if (province != nullptr && (owned ? province->GetOwner() : province->GetController()) == tag)
          held.push_back(province->GetId());
      if (listed != held)
        faults += std::string(tag.GetTag()) + (owned ? " owned " : " controlled ") +
                  ::testing::PrintToString(listed) + " for " + ::testing::PrintToString(held) + "\n";
    }
  }
  return faults;
}
} // namespace

TEST_F(HeadlessGameTest, StartsTheGameAsFarAsItIsBuilt)
{
  SHeadlessGameOptions options;
  options.seed = 77;
  CHeadlessGame& game = Start(std::move(options));
  CCurrentGameState& state = game.GetGameState();
  EXPECT_EQ(state.GetCurrentDate().ToText(), "1936.1.1.0");
  EXPECT_TRUE(state.IsGameStarted());
  EXPECT_EQ(state.GetInGameIdler(), &game.GetIdler());
  EXPECT_EQ(game.GetIdler().GetSession(), &game.GetSession());
  EXPECT_TRUE(game.GetSession().IsServer());
  ASSERT_GE(state.GetCountryCount(), 5);
  for (const CCountry* country : state.GetCountries())
    EXPECT_EQ(country->GetInGameIdler(), &game.GetIdler());
  EXPECT_EQ(state.GetControllers(), std::vector<int32_t>(static_cast<size_t>(state.GetCountryCount()), 0));
  EXPECT_EQ(state.GetProvinceCount(), 14);
  EXPECT_EQ(GetRandomSeed(), 77);
  EXPECT_EQ(state.GetChecksums()[1], 77);
}

TEST_F(HeadlessGameTest, AdvancesByHoursAndDaysOneHourAFrame)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  ASSERT_TRUE(game.AdvanceHours(5));
  EXPECT_EQ(state.GetCurrentDate().ToText(), "1936.1.1.5");
  ASSERT_TRUE(game.AdvanceDays(2));
  EXPECT_EQ(state.GetCurrentDate().ToText(), "1936.1.3.5");
  // At the fastest speed too.
  state.SetSpeed(4);
  ASSERT_TRUE(game.AdvanceHours(3));
  EXPECT_EQ(state.GetCurrentDate().ToText(), "1936.1.3.8");
}

TEST_F(HeadlessGameTest, AWorldWithoutItsFilesDoesNotLoad)
{
  // The file system again, with an empty folder alone.
  ASSERT_TRUE(VirtualFileSystem::Shutdown());
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  const CString empty((m_Root / "over").string());
  VirtualFileSystem::SetSearchPath(&empty, 1, nullptr, false, false);
  CHeadlessGame game;
  EXPECT_FALSE(game.IsLoaded());
  // The first stage that opens a file stops the loading.
  EXPECT_NE(game.GetError().GetString().find("ideologies.txt"), std::string::npos) << game.GetError();
}

TEST_F(HeadlessGameTest, TheStartGivesEveryProvinceItsLatitudeNightAndSeason)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const int32_t now = state.GetCurrentDate().GetHours();
  bool anyOffTheMiddle = false;
  for (CProvince* province : state.GetProvinces())
  {
    if (province == nullptr)
      continue;
    const CFixedPoint latitude = province->GetLatitudeFactor();
    EXPECT_GE(latitude.GetRaw(), 0) << province->GetId();
    EXPECT_LE(latitude.GetRaw(), 1000) << province->GetId();
    anyOffTheMiddle = anyOffTheMiddle || latitude > CFixedPoint::FromRaw(250);
    EXPECT_EQ(province->IsNightNow(), province->IsNightAt(now)) << province->GetId();
    EXPECT_GE(province->GetSeason(), 1) << province->GetId();
    EXPECT_LE(province->GetSeason(), 4) << province->GetId();
  }
  EXPECT_TRUE(anyOffTheMiddle);
}

TEST_F(HeadlessGameTest, ProvincesUpdateTheirWeatherEveryThirdHourAndEndAReveal)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  CProvince& province = *state.GetProvince(1);
  province.SetRevealed(state.GetCurrentDate(), 5);
  std::vector<int32_t> updatedAt;
  std::vector<bool> revealed;
  int32_t count = province.GetWeather().GetUpdateCount();
  for (int32_t hour = 0; hour < 24; ++hour)
  {
    ASSERT_TRUE(game.AdvanceHours(1));
    if (province.GetWeather().GetUpdateCount() != count)
    {
      EXPECT_EQ(province.GetWeather().GetUpdateCount(), count + 1);
      updatedAt.push_back(CProvince::GetGlobalHour());
    }
    count = province.GetWeather().GetUpdateCount();
    EXPECT_EQ(province.IsNightNow(), province.IsNight()) << hour;
    revealed.push_back(province.IsRevealed());
  }
  EXPECT_EQ(updatedAt, (std::vector<int32_t>{3, 6, 9, 12, 15, 18, 21, 0}));
  // Revealed for its five hours and through the hour they end; gone the hour after.
  EXPECT_EQ(std::vector<bool>(revealed.begin(), revealed.begin() + 7),
            (std::vector<bool>{true, true, true, true, true, false, false}));
}

TEST_F(HeadlessGameTest, AfterAConquestAndAnOccupationTheListsAndAreasStayInStepForAMonth)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  const CCountryTag westmarch = countries.GetCountryByTag("WMA");
  const CCountryTag lakeland = countries.GetCountryByTag("LKL");
  const CCountryTag eastgate = countries.GetCountryByTag("EGT");
  ASSERT_EQ(state.GetProvince(3)->GetOwner(), lakeland);
  ASSERT_EQ(state.GetProvince(9)->GetOwner(), countries.GetCountryByTag("DUN"));
  EXPECT_EQ(ListFaults(state), "");
  EXPECT_EQ(DescribeAreas(), DescribeFreshAreas());

  // A peace hands Dunmere to Eastgate; Westmarch, at war with Lakeland, takes Amberton.
  state.GetProvince(9)->Conquer(eastgate, state.GetCurrentDate(), true, false, false);
  westmarch.GetCountry()->SetAtWarWith(lakeland, true);
  state.GetProvince(3)->Occupy(westmarch);
  ASSERT_EQ(state.GetProvince(9)->GetOwner(), eastgate);
  ASSERT_EQ(state.GetProvince(3)->GetController(), westmarch);
  ASSERT_EQ(state.GetProvince(3)->GetOwner(), lakeland);

  ASSERT_TRUE(game.AdvanceDays(30));
  EXPECT_EQ(state.GetCurrentDate().ToText(), "1936.1.31.0");
  EXPECT_EQ(ListFaults(state), "");
  EXPECT_EQ(DescribeAreas(), DescribeFreshAreas());
  EXPECT_EQ(state.GetProvince(3)->GetController(), westmarch);
}

TEST_F(HeadlessGameTest, ReplayedOwnerChangesMoveListsAndNationalismButNothingAPlayerSees)
{
  // The defines of the sample world, as the application's start-up loads them.
  struct SDefines
  {
    SDefines() { EXPECT_TRUE(LoadDefines()); }
    ~SDefines()
    {
      DestroyDefines();
      CloseLuaAIState();
    }
  } defines;
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  const CCountryTag lakeland = countries.GetCountryByTag("LKL");
  COnActionTable::Get()->ClearFired();

  // Every province's history passes it on 1945.1.1; Westmark goes to Lakeland.
  GetHistoryDatabase()->ExecuteHistory(state.GetCurrentDate(), CTorDate::FromText("1946.1.1.0"));

  CProvince& westmark = *state.GetProvince(1);
  EXPECT_EQ(westmark.GetOwner(), lakeland);
  EXPECT_EQ(westmark.GetController(), lakeland);
  EXPECT_EQ(westmark.GetNationalism(), GetDefines()->GetCountry(DEFINE_COUNTRY_YEARS_OF_NATIONALISM));
  EXPECT_GT(westmark.GetNationalism(), CFixedPoint());
  EXPECT_FALSE(westmark.GetHistory().HasEntries());
  EXPECT_TRUE(COnActionTable::Get()->GetFired().empty());
  EXPECT_EQ(ListFaults(state), "");
  EXPECT_EQ(DescribeAreas(), DescribeFreshAreas());
}

// The hour's walk over the provinces: between the weather's steps it steps only the provinces whose step can
// change anything, and each of them ends the hour as a full walk would leave it.
#include "province/hourwalk.h"

#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/weatherkeypass.h"
#include "province/province.h"
#include "source/map/maptestaccess.h"
#include "state/currentgamestate.h"
#include "support/countryworld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t COLUMNS = 24;
constexpr int32_t ROWS = 6;

class ProvinceHourWalkTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The weather's keys are picked under the sample limits.
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    m_Map = std::make_unique<CMap>();
    // One province per pixel: every hour offset, rows from the pole to the middle and beyond.
    MapTestAccess::Define(*m_Map, COLUMNS * ROWS, {});
    std::vector<std::string> rows(ROWS, std::string(COLUMNS, '0'));
    MapTestAccess::SetProvinceIds(*m_Map, rows);
    m_Map->CreateProvinces();
    for (int32_t id = 0; id < COLUMNS * ROWS; ++id)
    {
      CProvince& province = *m_Map->GetProvince(id);
      province.GetTemplate()->SetPosition(CPoint<int32_t>(id % COLUMNS, id / COLUMNS));
      province.InitAfterMapLoad();
      province.UpdateLatitudeFactor();
      m_Provinces.push_back(&province);
    }
    CProvinceHourWalk::Get().Forget();
  }
  void TearDown() override
  {
    CProvinceHourWalk::Get().Forget();
    m_Provinces.clear();
    m_Map.reset();
    CCurrentGameState::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  // The hour of the day's walk in the month; answers whether it stepped every province.
  bool Walk(int32_t hour, int32_t month)
  {
    CProvince::SetGlobalTime(hour, month);
    const CWeatherKeyPass keys;
    CProvinceHourWalk::Get().Step(m_Provinces);
    return CProvinceHourWalk::Get().WasFull();
  }

  // Every province's night flag as its own step would have set it at the global time.
  void ExpectNightsAsAsked(const std::string& when) const
  {
    for (const CProvince* province : m_Provinces)
      ASSERT_EQ(province->IsNightNow(), province->IsNight()) << "province " << province->GetId() << " " << when;
  }

  std::unique_ptr<CMap> m_Map;
  std::vector<CProvince*> m_Provinces;
};

TEST_F(ProvinceHourWalkTest, NightsBeginAndEndAsEveryProvincesStepWouldHaveThemThroughDaysAndMonths)
{
  for (const int32_t month : {0, 5, 6, 11})
    for (int32_t hour = 0; hour < 48; ++hour)
    {
      const bool full = Walk(hour % 24, month);
      ExpectNightsAsAsked("hour " + std::to_string(hour) + " month " + std::to_string(month));
      // A new month's first walk steps every province; the hours between weather steps after it do not.
      if (hour % 3 != 0 && hour > 0)
      {
        EXPECT_FALSE(full) << hour;
        EXPECT_LT(CProvinceHourWalk::Get().GetSteppedCount(), m_Provinces.size()) << hour;
      }
      else
        EXPECT_TRUE(full) << hour;
    }
}

TEST_F(ProvinceHourWalkTest, AWalkTakesTheHourAsTheGlobalTimeStandsEvenOutOfTurn)
{
  // A question of the night at another date moves the global time: the next walk follows it from there.
  for (const int32_t hour : {0, 1, 2, 7, 5, 3, 4, 22, 23, 20, 0, 13, 14})
  {
    Walk(hour, 3);
    ExpectNightsAsAsked("hour " + std::to_string(hour));
  }
}

TEST_F(ProvinceHourWalkTest, ChangesBetweenTwoWalksAreStepped)
{
  // Rain everywhere to start with, outside a weather step.
  for (CProvince* province : m_Provinces)
  {
    CWeather::SValues values = province->GetWeather().GetValues();
    values.precipitation = CFixedPoint::One();
    values.temperature = CFixedPoint(20);
    province->GetWeather().SetValues(values);
  }
  int32_t hour = 1;
  Walk(hour, 4);
  // The next hour between weather steps.
  const auto next = [&hour] { return hour = hour % 3 == 2 ? hour + 2 : hour + 1; };
  CProvince& moved = *m_Provinces[40];
  CProvince& cleared = *m_Provinces[50];
  CProvince& touched = *m_Provinces[60];
  CProvince& flipped = *m_Provinces[30];
  struct SCase
  {
    const char* what;
    std::function<void()> change;
  };
  // Reveals of no hours end at the next step; a province moved to the pole keeps other nights; one moved across
  // the middle row has its seasons turned with its latitude kept; a weather cleared has its key changed.
  const SCase cases[] = {
      {"reveal",
       [this]
       {
         for (CProvince* province : m_Provinces)
           province->SetRevealed(CTorDate::FromHours(0), 0);
       }},
      {"latitude",
       [&moved]
       {
         moved.GetTemplate()->SetPosition(CPoint<int32_t>(moved.GetHourOffset(), 0));
         moved.UpdateLatitudeFactor();
       }},
      {"hemisphere",
       [&flipped]
       {
         ASSERT_TRUE(flipped.IsNorthern());
         flipped.GetTemplate()->SetPosition(CPoint<int32_t>(flipped.GetHourOffset(), ROWS - 2));
         ASSERT_TRUE(flipped.IsSouthern());
       }},
      {"weather",
       [&cleared]
       {
         CWeather::SValues values = cleared.GetWeather().GetValues();
         values.precipitation = values.cloudCoverage = CFixedPoint();
         cleared.GetWeather().SetValues(values);
       }},
  };
  for (const SCase& c : cases)
  {
    hour = 1;
    Walk(hour, 4);
    cleared.TakeWeatherChanged();
    c.change();
    Walk(next(), 4);
    for (const CProvince* province : m_Provinces)
      ASSERT_FALSE(province->IsRevealed()) << c.what << " " << province->GetId();
    EXPECT_EQ(cleared.TakeWeatherChanged(), c.what == std::string("weather")) << c.what;
    // The nights of the day after it, most of them walked in part.
    while (hour < 23)
    {
      Walk(next() % 24, 4);
      ExpectNightsAsAsked(std::string(c.what) + " hour " + std::to_string(hour));
    }
  }

  // A front's touch is told to the walk, which steps the province without a full walk: wind that a front
  // carries into rain makes a thunderstorm.
  Walk(hour = 1, 4);
  touched.TakeWeatherChanged();
  CWeather source;
  source.SetWindSpeed(CFixedPoint(100));
  source.SpreadTo({&touched.GetWeather()});
  ASSERT_GT(touched.GetWeather().GetWindSpeed(), CFixedPoint(20));
  NoteWeatherTouched(touched.GetId());
  Walk(next(), 4);
  EXPECT_FALSE(CProvinceHourWalk::Get().WasFull());
  EXPECT_TRUE(touched.TakeWeatherChanged());
}
} // namespace

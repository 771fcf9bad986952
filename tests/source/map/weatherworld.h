// A test fixture for the weather: a row of provinces drawn on a tiny map (1 to 5 land, 6 and 7 sea) with the
// sample world's defines current and copied into the weather's working settings, a plains and an ocean terrain
// of known humidity and precipitation, and every unit point on the middle row, where it is always summer.
#pragma once

#include "config/defines.h"
#include "core/random.h"
#include "files/virtualfilesystem.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "map/weather.h"
#include "map/weathersettings.h"
#include "source/map/maptestaccess.h"
#include "province/province.h"
#include "support/scriptio.h"
#include "state/currentgamestate.h"
#include "support/countryworld.h"

#include <gtest/gtest.h>

#include <memory>

class WeatherWorldTest : public ::testing::Test
{
protected:
  static constexpr int32_t PROVINCES = 8;
  static constexpr int32_t MAP_HEIGHT = 1000;

  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    GetWeatherSettings().CopyFrom(*GetDefines());
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1936.7.1.0"));
    m_Plains = MakeTerrain("plains", 0, "humidity = 0.200 precipitation = 5");
    m_Ocean = MakeTerrain("ocean", 1, "is_water = yes humidity = 1 precipitation = 0");
    m_Map = std::make_unique<CMap>();
    MapTestAccess::Build(*m_Map, PROVINCES, {6, 7}, {"1234567"});
    MapTestAccess::SetSize(*m_Map, 7, MAP_HEIGHT);
    MapTestAccess::CalculateCenters(*m_Map);
    for (int32_t id = 1; id < PROVINCES; ++id)
    {
      CProvinceTemplate& provinceTemplate = *m_Map->GetTemplate(id);
      provinceTemplate.SetTerrain(provinceTemplate.IsLand() ? m_Plains.get() : m_Ocean.get());
      PlaceAtLatitude(id, CFixedPoint());
    }
    SetRandomSeed(1);
    RestoreRandomState();
  }

  void TearDown() override
  {
    CCurrentGameState::DestroyInstance();
    m_Map.reset();
    DestroyDefines();
    GetWeatherSettings().Clear();
    SetRandomSeed(0);
    RestoreRandomState();
    VirtualFileSystem::Shutdown();
  }

  static std::unique_ptr<CTerrain> MakeTerrain(const char* key, int32_t index, const std::string& values)
  {
    auto terrain = std::make_unique<CTerrain>(CString(key), index);
    terrain->ReadFile(*MakeReader(values));
    return terrain;
  }

  CProvince& Province(int32_t id) { return *m_Map->GetProvince(id); }
  CWeather& Weather(int32_t id) { return Province(id).GetWeather(); }

  // The unit point at the latitude (0 the middle row, 1 the top edge: the north), and the latitude, night flag
  // and season that follow from it and the date.
  void PlaceAtLatitude(int32_t id, CFixedPoint latitude, bool south = false)
  {
    const int32_t half = MAP_HEIGHT / 2;
    const int32_t offset = (latitude * CFixedPoint(half)).GetTruncated();
    // The middle row itself is the south's.
    m_Map->GetTemplate(id)->SetPosition({id, south ? half + offset : half - offset - 1});
    Province(id).UpdateLatitudeFactor();
    Province(id).UpdateSeason();
  }

  // The weather's values, each given in thousandths; the climate taken as a game's start takes it.
  void SetWeather(int32_t id, const CWeather::SValues& values)
  {
    Weather(id).InitClimate(Province(id));
    Weather(id).SetValues(values);
  }

  std::unique_ptr<CTerrain> m_Plains;
  std::unique_ptr<CTerrain> m_Ocean;
  std::unique_ptr<CMap> m_Map;
};

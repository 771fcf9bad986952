// Fills a world map's tables directly, as the map loading would, so that look-ups can be tested on tiny
// maps drawn in the test.
#pragma once

#include "gfx/bitmap.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/terrain.h"
#include "map/tree.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct MapTestAccess
{
  // Province count and sea list, then the sea flags as the loading's first step makes them.
  static void Define(CMap& map, int32_t provinceCount, const std::vector<int32_t>& seaStarts)
  {
    map.m_Definition.provinceCount = provinceCount;
    map.m_Definition.seaStarts.RemoveAll();
    for (const int32_t id : seaStarts)
      map.m_Definition.seaStarts.Append(id);
    map.MakeSeaFlags();
    map.m_Colours.assign(static_cast<size_t>(provinceCount) + 1, 0);
  }

  static void SetColour(CMap& map, int32_t id, uint8_t red, uint8_t green, uint8_t blue)
  {
    map.m_Colours[static_cast<size_t>(id)] = red * 65536u + green * 256u + blue;
    map.m_ColourBuckets[(red + green + blue) % CMap::COLOUR_BUCKET_COUNT].Append(id);
  }

  // Rows of province ids, one character per pixel: '0' to '9', then 'a' to 'z' for 10 to 35.
  static void SetProvinceIds(CMap& map, const std::vector<std::string>& rows)
  {
    const int32_t height = static_cast<int32_t>(rows.size());
    const int32_t width = static_cast<int32_t>(rows[0].size());
    auto bitmap = std::make_unique<CBitmap>(width, height, 16);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
      {
        const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        const int32_t id = c >= 'a' ? c - 'a' + 10 : c - '0';
        uint8_t* pixel = bitmap->GetPixelAddress(x, y);
        pixel[0] = static_cast<uint8_t>(id);
        pixel[1] = static_cast<uint8_t>(id >> 8);
      }
    map.m_ProvinceIds = std::move(bitmap);
    map.m_Width = width;
    map.m_Height = height;
  }

  // One pixel of the province bitmap made to hold the id.
  static void SetProvinceIdAt(CMap& map, int32_t x, int32_t y, int32_t id)
  {
    uint8_t* pixel = map.m_ProvinceIds->GetPixelAddress(x, y);
    pixel[0] = static_cast<uint8_t>(id);
    pixel[1] = static_cast<uint8_t>(id >> 8);
  }

  // Rows of bytes of an 8-bit bitmap.
  static std::unique_ptr<CBitmap> Bytes(const std::vector<std::vector<uint8_t>>& rows)
  {
    auto bitmap = std::make_unique<CBitmap>(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), 8);
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x)
        *bitmap->GetPixelAddress(static_cast<int32_t>(x), static_cast<int32_t>(y)) = rows[y][x];
    return bitmap;
  }
  static void SetTerrainBitmap(CMap& map, std::unique_ptr<CBitmap> bitmap) { map.m_TerrainBitmap = std::move(bitmap); }
  static void SetRiversBitmap(CMap& map, std::unique_ptr<CBitmap> bitmap) { map.m_RiversBitmap = std::move(bitmap); }
  static void SetClimateBitmap(CMap& map, std::unique_ptr<CBitmap> bitmap) { map.m_ClimateBitmap = std::move(bitmap); }

  // The loading's steps up to the adjacencies on a map drawn as rows of ids: templates and province
  // objects, then the pixel table with the pixel lists.
  static void Build(CMap& map, int32_t provinceCount, const std::vector<int32_t>& seaStarts,
                    const std::vector<std::string>& rows)
  {
    Define(map, provinceCount, seaStarts);
    SetProvinceIds(map, rows);
    map.CreateProvinces();
    // As the start-up does once the databases are loaded: the game state finds the provinces by id.
    CCurrentGameState::GetInstance()->SetProvinces(map);
    map.SetRebuildingCaches(true);
    map.BuildPixelTable();
  }

  // Centres of every template, as the loading makes them after the adjacencies.
  static void CalculateCenters(CMap& map)
  {
    for (int32_t id = 0; id < map.GetProvinceCount(); ++id)
      map.GetTemplate(id)->CalculateCenter();
    map.KeepCentres();
  }

  // A region at the position of the region list (the end for a position past it).
  static CRegion* InsertRegion(CMap& map, size_t position, const char* key)
  {
    position = std::min(position, map.m_Regions.size());
    CRegion* region = map.m_Regions.insert(map.m_Regions.begin() + static_cast<std::ptrdiff_t>(position),
                                           std::make_unique<CRegion>(key))->get();
    map.m_RegionIndex[CString(key).Hash() % CMap::REGION_BUCKET_COUNT].AddHead(region);
    return region;
  }

  static CRegion* AddRegion(CMap& map, const char* key)
  {
    map.m_Regions.push_back(std::make_unique<CRegion>(key));
    CRegion* region = map.m_Regions.back().get();
    map.m_RegionIndex[CString(key).Hash() % CMap::REGION_BUCKET_COUNT].AddHead(region);
    return region;
  }
  static CContinent* AddContinent(CMap& map, const char* key)
  {
    map.m_Continents.push_back(std::make_unique<CContinent>(key));
    return map.m_Continents.back().get();
  }
  static void AddTree(CMap& map, const char* key) { map.m_Trees.push_back(std::make_unique<CTree>(key)); }

  static void SetSeaIndexCount(CMap& map, int32_t count) { map.m_SeaIndexCount = count; }
  // The path SavePositions writes, in the write folder.
  static void SetPositionsFile(CMap& map, const char* path) { map.m_Definition.positions = path; }

  // The naval-distance table made again by the searches one after the other, in template order.
  static void SearchNavalDistancesInOrder(CMap& map)
  {
    std::fill(map.m_NavalDistances.begin(), map.m_NavalDistances.end(), uint16_t{0});
    map.SearchNavalDistances(false);
  }

  static bool HasTerrainBitmaps(const CMap& map)
  {
    return map.m_TerrainBitmap || map.m_RiversBitmap || map.m_ClimateBitmap;
  }
  // The bitmap's size and the renderer's height lists, as "default.map" and the bitmaps would set them.
  static void SetSize(CMap& map, int32_t width, int32_t height)
  {
    map.m_Width = width;
    map.m_Height = height;
  }
  // The weather's zones, as "default.map" lists them.
  static void SetPressureZones(CMap& map, const std::vector<int32_t>& high,
                               const std::vector<std::pair<int32_t, int32_t>>& low)
  {
    map.m_Definition.highPressureZones.RemoveAll();
    for (const int32_t id : high)
      map.m_Definition.highPressureZones.Append(id);
    map.m_Definition.lowPressureZones = low;
  }
  static void SetRendererHeights(CMap& map, std::vector<int32_t> terrainSheets, std::vector<int32_t> borders)
  {
    map.m_Definition.terrainSheetHeights = std::move(terrainSheets);
    map.m_Definition.borderHeights = std::move(borders);
  }
};

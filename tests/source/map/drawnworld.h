// A drawn grid world for the owner-area tests: land provinces in rows and columns, extra links, sea zones off
// chosen coasts, and a few countries that a layout string hands the provinces to.
#pragma once

#include "country/country.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/map/maptestaccess.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A drawn grid of land provinces with sea zones along its edge, and the countries "AAA", "BBB", "CCC" (and "DDD", "EEE" when asked for).
// Provinces list their neighbours left, right, above, below, then any extra links, then their sea zones.
class DrawnAreaWorldTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    COwnerArea::ClearAllAreas();
    m_Map.reset();
    CCountryDataBase::GetInstance()->Clear();
    CCurrentGameState::DestroyInstance();
  }

  void Draw(int32_t columns, int32_t rows, const std::vector<std::pair<int32_t, int32_t>>& extraLinks,
            const std::vector<std::vector<int32_t>>& seaCoasts, int32_t countries = 3)
  {
    // A second drawing in one test lets go of the first one's areas first.
    COwnerArea::ClearAllAreas();
    CCountryDataBase::GetInstance()->Clear();
    m_Tags.clear();
    for (const char* tag : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      if (static_cast<int32_t>(m_Tags.size()) < countries)
        m_Tags.push_back(CCountryDataBase::GetInstance()->AddCountry(tag)->GetCountryTag());
    m_Land = columns * rows;
    std::vector<int32_t> seas;
    for (size_t k = 0; k < seaCoasts.size(); ++k)
      seas.push_back(m_Land + 1 + static_cast<int32_t>(k));
    m_Map = std::make_unique<CMap>();
    MapTestAccess::Define(*m_Map, m_Land + 1 + static_cast<int32_t>(seas.size()), seas);
    m_Map->CreateProvinces();
    CCurrentGameState::GetInstance()->SetProvinces(*m_Map);
    auto link = [this](int32_t from, int32_t to)
    { m_Map->GetTemplate(from)->AddAdjacency({ADJACENCY_PLAIN, to, 0, 0, 0}); };
    for (int32_t id = 1; id <= m_Land; ++id)
    {
      const int32_t x = (id - 1) % columns;
      const int32_t y = (id - 1) / columns;
      if (x > 0)
        link(id, id - 1);
      if (x + 1 < columns)
        link(id, id + 1);
      if (y > 0)
        link(id, id - columns);
      if (y + 1 < rows)
        link(id, id + columns);
    }
    for (const auto& [from, to] : extraLinks)
    {
      link(from, to);
      link(to, from);
    }
    for (size_t k = 0; k < seaCoasts.size(); ++k)
      for (const int32_t coast : seaCoasts[k])
      {
        link(coast, seas[k]);
        link(seas[k], coast);
      }
  }

  CProvince& Province(int32_t id) { return *m_Map->GetProvince(id); }
  COwnerArea* AreaOf(int32_t id) { return Province(id).GetOwnerArea(); }
  // 'A' on name the countries, anything else no controller.
  CCountryTag TagOf(char letter) const
  {
    const auto index = static_cast<size_t>(letter - 'A');
    return letter >= 'A' && index < m_Tags.size() ? m_Tags[index] : CCountryTag();
  }

  // The controllers of the land provinces by id, handed out from the first id or from the last: a
  // country's first province seeds its first area.
  void Lay(const std::string& layout, bool fromTheLast)
  {
    for (int32_t id = 1; id < m_Map->GetProvinceCount(); ++id)
      Province(id).SetController(CCountryTag());
    COwnerArea::ClearAllAreas();
    for (int32_t k = 0; k < m_Land; ++k)
    {
      const int32_t id = fromTheLast ? m_Land - k : k + 1;
      Province(id).SetController(TagOf(layout[static_cast<size_t>(id - 1)]));
    }
  }

  // Laid from the first province, each province owned by its controller with the infrastructure given, and the
  // areas built.
  void LayOwned(const std::string& layout, CFixedPoint infrastructure)
  {
    Lay(layout, false);
    for (int32_t id = 1; id <= m_Land; ++id)
    {
      Province(id).SetOwner(Province(id).GetController());
      Province(id).SetInfrastructure(infrastructure);
    }
    COwnerArea::BuildAllAreas();
  }

  std::unique_ptr<CMap> m_Map;
  std::vector<CCountryTag> m_Tags;
  int32_t m_Land = 0;
};


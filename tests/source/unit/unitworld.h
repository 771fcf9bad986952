// The unit tests' world: unit types, technologies, two countries and the rebels, and a small map.
#pragma once

#include "config/defines.h"
#include "core/random.h"
#include "country/country.h"
#include "map/map.h"
#include "state/currentgamestate.h"
#include "source/map/maptestaccess.h"
#include "state/idcounters.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "technology/technology.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Infantry, a destroyer with a gun complex in its slots, a carrier, a nuclear-carrying bomber; guns change the infantry (and
// more at levels 1 and 2) and the destroyer, drill only the infantry, hulls are no model-changing technology. A map
// of nine provinces in a row, 4 quarter-pixels apart, the last a sea. Armour and headquarters brigades have
// priorities 3 and 1 and speeds 6 and 2; infantry needs 2 officers, armour 5.
class UnitWorldTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    LoadUnitTypes({"infantry_brigade = { type = land max_strength = 3 default_organisation = 30 default_morale = 0.5 "
                   "softness = 0.25 soft_attack = 2 supply_consumption = 1 fuel_consumption = 2 officers = 2 }\n"
                   "destroyer = { type = naval max_strength = 10 default_organisation = 20 default_morale = 1 "
                   "transport = yes }\n"
                   "bomber = { type = air max_strength = 5 nuclear_carrier = yes }\n"
                   "gun_complex = { iscomplex = yes ammo_store = 1 sea_attack = 1 }\n"
                   "armor_brigade = { type = land priority = 3 maximum_speed = 6 softness = 0.1 max_strength = 2 "
                   "combat_width = 1 radio_strength = 5 default_organisation = 40 officers = 5 }\n"
                   "hq_brigade = { type = land priority = 1 maximum_speed = 2 radio_strength = 3 max_strength = 1 }\n"
                   "cag = { type = air is_cag = yes }\n"
                   "ballistic_missile_submarine = { type = naval is_sub = yes surface_radar_range = 5 sonar_range = 7 "
                   "air_radar_range = 3 }\n"
                   "awacs_air_plane = { type = air }\n"
                   "small_warhead = { iscomplex = yes nuclear = yes nuclear_attack = 2 range = 10 }\n"
                   "big_warhead = { iscomplex = yes nuclear = yes nuclear_attack = 4 range = 10 }\n"
                   "even_warhead = { iscomplex = yes nuclear = yes nuclear_attack = 5 range = 8 }\n"
                   "dud_warhead = { iscomplex = yes nuclear = yes range = 10 }\n"
                   "carrier = { type = naval max_strength = 10 carrier_size = 1 }"});
    CTechnologyDataBase& database = *CTechnologyDataBase::GetInstance();
    database.ReadTopObject(MakeReader("folders = { f1 }", false, "technology.txt"));
    CArray<CString> paths;
    paths.push_back("technologies/0.txt");
    database.Load(paths, [](const CString& path)
    {
      return MakeReader("guns = { max_level = 3 infantry_brigade = { soft_attack = 1 } destroyer = { sea_attack = 1 } "
                        "level_effect = { 1 = { infantry_brigade = { soft_attack = 0.5 } } "
                        "2 = { infantry_brigade = { soft_attack = 0.25 } } } }\n"
                        "drill = { infantry_brigade = { max_strength = -1 default_organisation = -10 } }\n"
                        "hulls = { max_level = 3 change = no destroyer = { hull = 1 } }\n"
                        "sights = { gun_complex = { sea_attack = 1 } }",
                        false, path.GetCharPtr());
    });
    MakeCountryTable({"AAA", "BBB", "REB"});
    m_Map = std::make_unique<CMap>();
    MapTestAccess::Define(*m_Map, 10, {9});
    MapTestAccess::SetProvinceIds(*m_Map, {"0123456789", "0123456789", "0123456789"});
    m_Map->CreateProvinces();
    m_Map->SetRebuildingCaches(true);
    m_Map->BuildPixelTable();
    MapTestAccess::CalculateCenters(*m_Map);
    CCurrentGameState::GetInstance()->SetProvinces(*m_Map);
    ResetIdCounters();
    IdRegistry::SetIdBase(0, 0);
  }
  void TearDown() override
  {
    m_Units.clear();
    CCurrentGameState::GetInstance()->SetActiveFlag(false);
    ResetEveryCountryAndDestroyGameState();
    m_Map.reset();
    CCountryDataBase::DestroyInstance();
    CTechnologyDataBase::DestroyInstance();
    DestroySubUnitDataBase();
    DestroyDefines();
    ResetIdCounters();
    SetRandomSeed(0);
    RestoreRandomState();
    IdRegistry::Shutdown();
    VirtualFileSystem::Shutdown();
  }

  static CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }
  static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase()->GetSubUnit(key); }
  static const CTechnology& Technology(const char* key)
  {
    return *CTechnologyDataBase::GetInstance()->GetTechnology(key);
  }
  CProvince* Province(int32_t id) const { return m_Map->GetProvince(id); }
  // A unit of the test's length, of AAA by default.
  CUnit& Unit(CUnit::EKind kind, int32_t at, const char* owner = "AAA")
  {
    m_Units.push_back(std::make_unique<CUnit>(kind, CCountryTag::Find(owner)));
    m_Units.back()->MoveTo(Province(at));
    return *m_Units.back();
  }
  // A division of one infantry brigade.
  CUnit& Infantry(int32_t at, const char* owner = "AAA")
  {
    CUnit& unit = Unit(CUnit::KIND_DIVISION, at, owner);
    Held(unit, "infantry_brigade");
    return unit;
  }
  // Provinces 1 to 8 in AAA's hands, its capital province 1.
  void GiveTheStripToAAA()
  {
    for (int32_t id = 1; id <= 8; ++id)
      Province(id)->SetController(CCountryTag::Find("AAA"));
    Country("AAA").SetActingCapitalId(1);
  }
  // The unit deletions the game queued, taken off the queue in order.
  static std::vector<CID> TakeQueuedDeletions()
  {
    std::vector<CID> ids;
    CID id;
    while (CCurrentGameState::GetInstance()->PopUnitDeletion(id))
      ids.push_back(id);
    return ids;
  }
  // A sub-unit of the type held by the unit; the unit owns it.
  static CSubUnit& Held(CUnit& unit, const char* type)
  {
    unit.AddSubUnit(CreateSubUnit(Type(type)));
    return *unit.GetSubUnits().back();
  }
  static int32_t Level(const CSubUnit& subUnit, const char* technology)
  {
    for (const CSubUnit::STechnologyEntry& entry : subUnit.GetTechnologyEntries())
      if (entry.technology == &Technology(technology))
        return entry.level;
    return -1;
  }
  static void SetLevel(CSubUnit& subUnit, const char* technology, int32_t level)
  {
    for (CSubUnit::STechnologyEntry& entry : subUnit.GetTechnologyEntries())
      if (entry.technology == &Technology(technology))
        entry.level = level;
  }
  static std::string Write(const CSubUnit& subUnit, bool binary)
  {
    MemoryWriter out(binary);
    subUnit.WriteMembers(out.Writer());
    return out.Bytes();
  }
  static void Read(CSubUnit& subUnit, const std::string& bytes, bool binary = false)
  {
    subUnit.ReadFile(*MakeReader(bytes, binary, "save.txt"));
  }

  std::unique_ptr<CMap> m_Map;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};


// The technology tests' world: the sample defines, three unit types (armour inactive), the industry building, two
// economy-building templates and two combat events, and a loader of technology files from texts.
#pragma once

#include "combat/combatevent.h"
#include "config/defines.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "modifier/modifierdefinition.h"
#include "support/countryworld.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "technology/technology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TechnologyWorldTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    ASSERT_EQ(GetDefine(DEFINE_COUNTRY_MAXLEVEL_TECHNOLOGY), CFixedPoint(10));
    LoadUnitTypes({"infantry_brigade = { } armor_brigade = { active = no } fighter = { }"});
    CBuildingDataBase::GetInstance()->AddBuilding("industry", false);
    CEconomyBuildingTemplateDataBase::GetInstance()->Load(MakeReader("textile_mill = { } steel_mill = { }"));
    CCombatEventTable::Get().Load(MakeReader("shock = { } move_order = { }"));
  }
  void TearDown() override
  {
    CTechnologyDataBase::DestroyInstance();
    CCombatEventTable::Destroy();
    CEconomyBuildingTemplateDataBase::DestroyInstance();
    CBuildingDataBase::GetInstance()->Clear();
    DestroySubUnitDataBase();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  // "technology.txt", then one technology file per text, named "technologies/<n>.txt".
  static CTechnologyDataBase& Load(const std::vector<std::string>& files,
                                   const std::string& top = "theoretical = { t1 } practical = { p1 } folders = { f1 f2 }")
  {
    CTechnologyDataBase& database = *CTechnologyDataBase::GetInstance();
    database.ReadTopObject(MakeReader(top, false, "technology.txt"));
    CArray<CString> paths;
    for (size_t i = 0; i < files.size(); ++i)
      paths.push_back(CString("technologies/" + std::to_string(i) + ".txt"));
    database.Load(paths, [&files](const CString& path)
    {
      const std::string name(path.GetCharPtr());
      return MakeReader(files[std::stoul(name.substr(13))], false, name.c_str());
    });
    return database;
  }
  static const CTechnology& Technology(const char* key)
  {
    const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(key);
    EXPECT_NE(technology, nullptr) << key;
    return technology != nullptr ? *technology : *GetNullTechnology();
  }
};

// The technology tests' world: the sample defines, three unit types (armour inactive), the industry building, two
// economy-building templates and two combat events, and a loader of technology files from texts; and that world
// with a table of countries, the first controlled from a local session.
#pragma once

#include "combat/combatevent.h"
#include "commands/commandprototypes.h"
#include "config/defines.h"
#include "country/controller.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "kestrellib/net/sessiontesting.h"
#include "modifier/modifierdefinition.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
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

class TechnologyCountryTest : public TechnologyWorldTest
{
protected:
  // The countries of the tags (the first has index 1) with the command prototypes; the first is controlled from a
  // local session, given the machine id when one is.
  void StartCountries(std::initializer_list<const char*> tags, int32_t machineId = -1)
  {
    MakeCountryTable(tags);
    RegisterCommandPrototypes();
    m_Session = MakeLocalSession();
    if (machineId >= 0)
      m_Session->SetMachineId(machineId);
    m_Controller = std::make_unique<CController>(m_Session.get());
    Country().SetController(m_Controller.get());
  }
  void TearDown() override
  {
    Country().SetController(nullptr);
    m_Controller.reset();
    m_Session.reset();
    ClearCommandPrototypes();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    TechnologyWorldTest::TearDown();
  }

  static CCountry& Country() { return *CCountryDataBase::GetInstance()->GetCountry(1); }
  static CTechnologyStatus& Status() { return Country().GetTechnologyStatus(); }

  std::unique_ptr<CSession> m_Session;
  std::unique_ptr<CController> m_Controller;
};

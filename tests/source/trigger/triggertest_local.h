// What the condition tests share: the sample world's defines, two technologies, the countries AAA and BBB,
// provinces 1 (no owner) and 2 (owned by BBB), the texts of the block headers and the first conditions, and
// blocks read from text.
#pragma once

#include "province/province.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "technology/technology.h"
#include "trigger/grouptrigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TriggerTestBase : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A fatal failure here only leaves this function. A derived SetUp has to check for it before
    // it builds on this world.
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    LoadUnitTypes({});
    CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
    technologies.AddTechnology("radar");
    technologies.AddTechnology("rockets");
    MakeCountryTable({"AAA", "BBB"});
    m_Aaa = CCountryTag::Find("AAA");
    m_Bbb = CCountryTag::Find("BBB");
    // Ids start at 0 so that an index into m_Provinces equals the province's id. Index 2 below is
    // therefore province 2, and province 1 stays without an owner.
    for (int32_t id = 0; id <= 2; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    m_Provinces[2]->SetOwner(m_Bbb);
    HandProvincesToGameState(m_Provinces);
    m_Scope.country = m_Aaa;
  }
  void TearDown() override
  {
    // The countries are reset and the game state is destroyed before the provinces handed to it
    // are freed.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    CTechnologyDataBase::DestroyInstance();
    DestroySubUnitDataBase();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  // The returned block is the implicit outer "and": "always = yes" gives a block with one child,
  // not the bare condition.
  static std::unique_ptr<CAndTrigger> Read(const std::string& text)
  {
    auto trigger = std::make_unique<CAndTrigger>();
    MakeReader(text)->ReadObject(*trigger);
    return trigger;
  }
  static std::string Description(const CTrigger& trigger, const CEventScope& scope)
  {
    CString out;
    // The text is copied into the returned string, so it outlives the local buffer.
    return trigger.GetDescription(out, scope).GetCharPtr();
  }

  ScopedTexts m_Texts{"IS;is;\nIS_NOT;is not;\nALWAYS_TRUE;always;\nALWAYS_FALSE;never;\n"
                      "AND_TRIGGER_STARTS;all of;\nOR_TRIGGER_STARTS;one of;\n"};
  CCountryTag m_Aaa;
  CCountryTag m_Bbb;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  // Conditions are tested from AAA's point of view unless a test passes another scope.
  CEventScope m_Scope;
};

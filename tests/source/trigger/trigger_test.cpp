#include "trigger/trigger.h"

#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <gtest/gtest.h>

namespace
{
class TriggerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    LoadUnitTypes({});
    CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
    technologies.AddTechnology("radar");
    technologies.AddTechnology("rockets");
    MakeCountryTable({"AAA"});
    m_Scope.country = CCountryTag::Find("AAA");
    ASSERT_NE(m_Scope.country.GetCountry(), nullptr);
  }
  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    CTechnologyDataBase::DestroyInstance();
    DestroySubUnitDataBase();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static std::unique_ptr<CAndTrigger> Read(const std::string& text)
  {
    auto trigger = std::make_unique<CAndTrigger>();
    MakeReader(text)->ReadObject(*trigger);
    return trigger;
  }
  void SetLevel(const char* key, int32_t level)
  {
    m_Scope.country.GetCountry()->GetTechnologyStatus().SetLevel(
        CTechnologyDataBase::GetInstance()->GetTechnology(key)->GetIndex(), level);
  }

  CEventScope m_Scope;
};

TEST_F(TriggerTest, BlocksOfTechnologyConditionsHoldOnTheScopesCountryLevels)
{
  SetLevel("radar", 2);
  struct Case
  {
    const char* block;
    bool holds;
  };
  const Case cases[] = {
      {"", true},
      {"radar = 2", true},
      {"radar = 3", false},
      {"radar = 1 rockets = 1", false},
      {"or = { radar = 3 rockets = 0 }", true},
      {"or = { radar = 3 rockets = 1 }", false},
      {"not = { rockets = 1 }", true},
      {"not = { radar = 1 rockets = 1 }", false},
      {"and = { radar = 2 not = { radar = 3 } }", true},
      // Conditions of other kinds hold until they are read.
      {"war = yes ai = { tag = AAA }", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Read(c.block)->IsTrue(m_Scope), c.holds) << c.block;
}

TEST_F(TriggerTest, TheSetTestStillDecidesABlockAndATechnologyNeedsACountry)
{
  std::unique_ptr<CAndTrigger> trigger = Read("radar = 0");
  EXPECT_TRUE(trigger->IsTrue(m_Scope));
  EXPECT_FALSE(trigger->IsTrue(CEventScope{}));
  trigger = Read("");
  trigger->SetTest([](const CEventScope& scope) { return scope.province == 7; });
  EXPECT_FALSE(trigger->IsTrue(m_Scope));
  m_Scope.province = 7;
  EXPECT_TRUE(trigger->IsTrue(m_Scope));
}
} // namespace

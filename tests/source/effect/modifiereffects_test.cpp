/*
 * Puts timed modifiers on countries and provinces through script blocks, takes them off again and
 * compares end dates and tooltips with a game day fixed at 1 June 1938. Run and Describe parse a
 * block afresh and apply it to a scope of one country and one province; Ends then reads the result
 * out of the timed lists. The game state works on the provinces kept in m_Provinces, so they have
 * to be handed over again when one is replaced.
 */
#include "effect/modifiereffects.h"

#include "config/defines.h"
#include "country/country.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedmodifier.h"
#include "province/province.h"
#include "province/provincemodifier.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordingeffect.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// AAA and BBB, provinces 1 and 2, and the static modifier "riots"; the game's day is 1938.6.1.
class ModifierEffectTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    // The static modifiers read next use names such as ic and fort_level, so the definitions come
    // first here and outlive the static modifiers in TearDown.
    CModifierDefinition::CreateAll();
    ReadStaticModifiers(*GetStaticModifiers(), *MakeReader("riots = { ic = -1 }\ncalm = { fort_level = 1 }\n"));
    MakeCountryTable({"AAA", "BBB"});
    // Index equals id, so m_Provinces[1] is province 1. Province 0 is there for scopes that name
    // no real province.
    for (int32_t id = 0; id <= 2; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.6.1.0"));
  }
  void TearDown() override
  {
    // The countries and the game state go while the provinces still exist, as the state refers to
    // them. The rest comes down against the order of SetUp.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static CCountry& Country(const char* tag) { return *CCountryTag::Find(tag).GetCountry(); }
  static CEventScope Scope(const char* country, int32_t province)
  {
    CEventScope scope;
    scope.country = CCountryTag::Find(country);
    scope.SetProvince(province);
    return scope;
  }
  // The parsed block is a temporary and gone when the call returns, so a modifier found afterwards
  // must not depend on it. The scope is a copy, so changes to it stay in here.
  static void Run(const std::string& script, CEventScope scope) { ReadEffectBlock(script)->Execute(scope, 0); }
  static std::string Describe(const std::string& script, CEventScope scope)
  {
    CString out;
    ReadEffectBlock(script)->FormatDescription(out, scope, 0, CString(), 0);
    return out.GetCharPtr();
  }
  static const CStaticModifier* Riots() { return FindStaticModifier(*GetStaticModifiers(), CString("riots")); }
  // The end dates of the timed modifiers of one static modifier.
  static std::vector<std::string> Ends(const std::vector<std::unique_ptr<CTimedModifier>>& timed,
                                       const CStaticModifier* modifier)
  {
    // Modifiers are matched by address. A second entry of the same modifier would add a second
    // date, which is how the tests notice one put on twice.
    std::vector<std::string> ends;
    for (const std::unique_ptr<CTimedModifier>& entry : timed)
      if (entry->GetModifier() == modifier)
        ends.emplace_back(entry->GetDate().ToText().GetCharPtr());
    return ends;
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(ModifierEffectTest, AModifierGoesOnOnceForItsDaysAndARunningOneIsNotRenewed)
{
  struct SCase
  {
    const char* name;
    const char* script;
    // The end dates expected in the country's and the province's timed lists; an empty vector
    // means the list has no riots.
    std::vector<std::string> country;
    std::vector<std::string> province;
  } cases[] = {
      {"the country's, for 30 days", "add_country_modifier = { name = riots duration = 30 }", {"1938.7.1.0"}, {}},
      {"twice in a block: the first holds",
       "add_country_modifier = { name = riots duration = 30 } add_country_modifier = { name = riots duration = 5 }",
       {"1938.7.1.0"},
       {}},
      {"the province's, for 10 days", "add_province_modifier = { name = riots duration = 10 }", {}, {"1938.6.11.0"}},
      {"a name of no modifier does nothing", "add_country_modifier = { name = nothing duration = 30 }", {}, {}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A case starts without riots: the country drops its entries and the province is replaced as a
    // whole. The game state then needs the new object, because the assignment has destroyed the
    // old one. Ends count from 1 June: 30 days give 1 July, as June has 30, and 10 days give 11
    // June.
    Country("AAA").RemoveTimedModifier(Riots());
    m_Provinces[1] = std::make_unique<CProvince>(1, nullptr);
    HandProvincesToGameState(m_Provinces);
    Run(c.script, Scope("AAA", 1));
    EXPECT_EQ(Ends(Country("AAA").GetTimedModifiers(), Riots()), c.country);
    EXPECT_EQ(Ends(m_Provinces[1]->GetTimedModifiers(), Riots()), c.province);
    EXPECT_TRUE(Country("BBB").GetTimedModifiers().empty());
    // Run again later: the running one keeps its end.
    Run(c.script, Scope("AAA", 1));
    EXPECT_EQ(Ends(Country("AAA").GetTimedModifiers(), Riots()), c.country);
    EXPECT_EQ(Ends(m_Provinces[1]->GetTimedModifiers(), Riots()), c.province);
  }

  // A province carrying the modifier some other way still gets its timed one.
  m_Provinces[2]->GetProvinceModifier().Add(*Riots());
  Run("add_province_modifier = { name = riots duration = 10 }", Scope("AAA", 2));
  EXPECT_EQ(Ends(m_Provinces[2]->GetTimedModifiers(), Riots()), std::vector<std::string>{"1938.6.11.0"});
}

TEST_F(ModifierEffectTest, RemovingTakesEveryTimedOneOffAndAnExpiredOneGoesOnAnew)
{
  // This one is the control: it goes on beside riots and must survive the removal.
  const CStaticModifier* calm = FindStaticModifier(*GetStaticModifiers(), CString("calm"));
  Run("add_country_modifier = { name = riots duration = 30 } add_country_modifier = { name = calm duration = 30 }"
      "add_province_modifier = { name = riots duration = 10 } add_province_modifier = { name = calm duration = 10 }",
      Scope("AAA", 1));
  Run("add_country_modifier = { name = riots duration = 30 }", Scope("BBB", 2));
  Run("remove_country_modifier = riots remove_province_modifier = riots remove_country_modifier = nothing",
      Scope("AAA", 1));
  EXPECT_TRUE(Ends(Country("AAA").GetTimedModifiers(), Riots()).empty());
  EXPECT_TRUE(Ends(m_Provinces[1]->GetTimedModifiers(), Riots()).empty());
  EXPECT_EQ(Ends(Country("AAA").GetTimedModifiers(), calm).size(), 1u) << "another modifier stays";
  EXPECT_EQ(Ends(m_Provinces[1]->GetTimedModifiers(), calm).size(), 1u);
  EXPECT_EQ(Ends(Country("BBB").GetTimedModifiers(), Riots()).size(), 1u) << "only the scope's";
  Run("remove_country_modifier = riots remove_province_modifier = riots", Scope("---", 0));

  // After its days the province's modifier is gone and the effect puts it on again from that day.
  Run("add_province_modifier = { name = riots duration = 10 }", Scope("AAA", 2));
  // The end, 11 June, is a day past, and UpdateModifiers clears the entry out. Put on again from
  // 12 June, ten days reach 22 June.
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.6.12.0"));
  m_Provinces[2]->UpdateModifiers();
  EXPECT_TRUE(Ends(m_Provinces[2]->GetTimedModifiers(), Riots()).empty());
  Run("add_province_modifier = { name = riots duration = 10 }", Scope("AAA", 2));
  EXPECT_EQ(Ends(m_Provinces[2]->GetTimedModifiers(), Riots()), std::vector<std::string>{"1938.6.22.0"});
}

TEST_F(ModifierEffectTest, TheDescriptionSaysWhereWhatAndUntilWhenAndNothingForARunningModifier)
{
  // The modifier's own key fills $WHAT$ and its desc_ key fills $EFFECT$. A scope without a
  // country takes the SPY_ text, which has no $WHERE$.
  ScopedTexts texts{"riots;Riots;\ndesc_riots;Less industry;\n"
                    "MODIFIER_ADDED;$WHERE$: $WHAT$ until $DATE$ ($EFFECT$);\n"
                    "SPY_MODIFIER_ADDED;$WHAT$ until $DATE$ ($EFFECT$);\n"};
  const std::string country = "add_country_modifier = { name = riots duration = 30 }";
  const std::string province = "add_province_modifier = { name = riots duration = 10 }";
  // The expected dates go through ToLongText as well, so the test does not pin the date format.
  const std::string july = CTorDate::FromText("1938.7.1.0").ToLongText().GetCharPtr();
  const std::string june = CTorDate::FromText("1938.6.11.0").ToLongText().GetCharPtr();
  const std::string end = GetDefines()->GetEndDate().ToLongText().GetCharPtr();
  EXPECT_EQ(Describe(country, Scope("BBB", 1)), "   BBB: Riots until " + july + " (Less industry)");
  EXPECT_EQ(Describe(country, Scope("---", 1)), "   Riots until " + july + " (Less industry)") << "a spy's scope";
  EXPECT_EQ(Describe("add_country_modifier = { name = riots }", Scope("BBB", 1)),
            "   BBB: Riots until " + end + " (Less industry)")
      << "no days: the end of the game";
  EXPECT_EQ(Describe(province, Scope("AAA", 1)),
            "   " + std::string(m_Provinces[1]->GetName().GetCharPtr()) + ": Riots until " + june + " (Less industry)");

  Run(country, Scope("BBB", 1));
  Run(province, Scope("AAA", 1));
  EXPECT_EQ(Describe(country, Scope("BBB", 1)), "");
  EXPECT_EQ(Describe(province, Scope("AAA", 1)), "");
}
} // namespace

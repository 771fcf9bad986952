// What the tests of the country, politics and diplomacy conditions share: the sample world's defines, the
// countries AAA, BBB, CCC and REB (politics read before them, so that they size their choices), provinces 0 to 6
// with shapes that can be linked, a scope of AAA, and blocks read and described from text. Texts of keys a test
// does not give show as the keys themselves.
#pragma once

#include "ai/aistrategy.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "support/wars.h"
#include "trigger/grouptrigger.h"
#include "unit/subunitdatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ConditionWorldTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    LoadDefinitions();
    MakeCountryTable({"AAA", "BBB", "CCC", "REB"});
    for (int32_t id = 0; id <= 6; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    m_Scope.country = Tag("AAA");
  }
  void TearDown() override
  {
    EndEveryWar();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefinitions();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }
  // The definitions the countries are made after, and their end.
  virtual void LoadDefinitions() {}
  virtual void DestroyDefinitions() {}

  static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }
  void Link(int32_t a, int32_t b)
  {
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}})
    {
      CAdjacency adjacency;
      adjacency.neighbour = to;
      m_Templates[static_cast<size_t>(from)]->AddAdjacency(adjacency);
    }
  }
  // Controlled and owned by the country, in its lists of both (an owner alone would control without the list).
  void Hold(int32_t id, const char* letters)
  {
    Province(id).SetController(Tag(letters));
    Province(id).SetOwner(Tag(letters));
  }

  static std::unique_ptr<CAndTrigger> Read(const std::string& text)
  {
    auto trigger = std::make_unique<CAndTrigger>();
    MakeReader(text)->ReadObject(*trigger);
    return trigger;
  }
  bool Holds(const std::string& text) const { return Read(text)->IsTrue(m_Scope); }
  bool HoldsOn(const std::string& text, const CEventScope& scope) const { return Read(text)->IsTrue(scope); }
  // The tooltip of the block, and of the block inside "not".
  std::string Description(const std::string& text) const
  {
    CString out;
    return Read(text)->GetDescription(out, m_Scope).GetCharPtr();
  }
  std::string NegatedDescription(const std::string& text) const { return Description("not = { " + text + " }"); }
  static std::string Name(const char* letters) { return Tag(letters).GetName().GetCharPtr(); }
  static CEventScope ScopeOf(const char* country, const char* from = "---", int32_t province = 0)
  {
    CEventScope scope;
    scope.country = Tag(country);
    scope.fromCountry = Tag(from);
    scope.province = province;
    return scope;
  }

  // Whether a condition holds on a scope of the country, with the from-country and the province.
  struct SHolds
  {
    const char* country;
    const char* from;
    int32_t province;
    std::string condition;
    bool holds;
  };
  void ExpectHolds(const std::vector<SHolds>& cases) const
  {
    for (const SHolds& c : cases)
      EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country, c.from, c.province)), c.holds)
          << c.country << " in " << c.province << ": " << c.condition;
  }

  // A condition's tooltip on the fixture's scope, plain or inside "not".
  struct SDescribed
  {
    const char* condition;
    bool negated;
    std::string text;
  };
  void ExpectDescriptions(const std::vector<SDescribed>& cases) const
  {
    for (const SDescribed& c : cases)
      EXPECT_EQ(c.negated ? NegatedDescription(c.condition) : Description(c.condition), c.text)
          << c.condition << (c.negated ? " inside not" : "");
  }

  // What a computer player takes from a pair condition on a scope, towards the other country.
  struct SPairHint
  {
    const char* strategyCountry;
    const char* scopeCountry;
    const char* condition;
    bool negated;
    const char* other;
    int32_t antagonism;
    int32_t friendliness;
  };
  static void ExpectPairHints(const std::vector<SPairHint>& cases, int32_t weight)
  {
    for (const SPairHint& c : cases)
    {
      CAIStrategy strategy(Tag(c.strategyCountry));
      Read(c.condition)->UpdateAIStrategy(strategy, ScopeOf(c.scopeCountry), c.negated, weight);
      EXPECT_EQ(strategy.GetAntagonism(Tag(c.other)), c.antagonism) << c.strategyCountry << ": " << c.condition;
      EXPECT_EQ(strategy.GetFriendliness(Tag(c.other)), c.friendliness) << c.strategyCountry << ": " << c.condition;
    }
  }

  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  CEventScope m_Scope;
};

// The world with units, sub-units and leaders found by their ids, the modifier definitions and the unit types
// the fixture names.
class ForcesWorldTest : public ConditionWorldTest
{
protected:
  void LoadDefinitions() override
  {
    m_HadRegistry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(0, 0);
    CModifierDefinition::CreateAll();
    if (const std::string types = UnitTypes(); !types.empty())
      LoadUnitTypes({types});
  }
  void DestroyDefinitions() override
  {
    DestroySubUnitDataBase();
    CModifierDefinition::DestroyAll();
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
  }
  // A text in the form of a unit file; none by default.
  virtual std::string UnitTypes() const { return ""; }

private:
  bool m_HadRegistry = false;
};

// The status signs of a tooltip line.
inline const std::string HOLDS = "(\xA7G*\xA7!)";
inline const std::string FAILS = "(\xA7R*\xA7!)";

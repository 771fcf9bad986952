#include "events/eventscope.h"

#include "country/country.h"
#include "province/province.h"
#include "script/keywords.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class EventScopeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB", "CCC"});
    m_Aaa = CCountryTag::Find("AAA");
    m_Bbb = CCountryTag::Find("BBB");
    for (int32_t id = 0; id <= 3; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    m_Provinces[2]->SetOwner(m_Bbb);
    HandProvincesToGameState(m_Provinces);
  }
  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static CEventScope Switch(CEventScope& current, const ScriptToken& key) { return SScopeTarget(key).MakeScope(current); }

  CCountryTag m_Aaa;
  CCountryTag m_Bbb;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(EventScopeTest, AFreshScopeIsEmptyValidAndItsOwnRoot)
{
  const CEventScope scope(77);
  EXPECT_TRUE(scope.country.IsNull());
  EXPECT_TRUE(scope.fromCountry.IsNull());
  EXPECT_EQ(scope.province, 0);
  EXPECT_EQ(scope.seed, 77);
  EXPECT_EQ(scope.random.state, 77u);
  EXPECT_TRUE(scope.valid);
  EXPECT_FALSE(scope.unknownTarget);
  EXPECT_EQ(scope.lookAhead, 0);
  EXPECT_TRUE(scope.IsOwnRoot());
  EXPECT_TRUE(scope.GetCountry().IsNull());
}

TEST_F(EventScopeTest, ACopyKeepsItsRootAndTheCountryFallsBackToTheRootsProvinceOwner)
{
  CEventScope root;
  root.province = 2;
  EXPECT_EQ(root.GetCountry(), m_Bbb) << "the owner of the root's province";
  root.lookAhead = 30;
  CEventScope copy(root);
  copy.country = m_Aaa;
  copy.province = 1;
  EXPECT_EQ(&copy.GetRoot(), &root);
  EXPECT_EQ(copy.GetCountry(), m_Bbb) << "a copy answers for its root";
  EXPECT_EQ(copy.lookAhead, 30);
  CEventScope copyOfCopy(copy);
  EXPECT_EQ(&copyOfCopy.GetRoot(), &root);
  root.country = m_Aaa;
  EXPECT_EQ(copy.GetCountry(), m_Aaa) << "a country set in the root wins over its province";

  // A scope handed on by value from its own root, or one an owner keeps, stands on its own.
  auto make = [this]
  {
    CEventScope made;
    made.country = m_Bbb;
    return made;
  };
  const CEventScope handed = make();
  EXPECT_TRUE(handed.IsOwnRoot());
  EXPECT_EQ(handed.GetCountry(), m_Bbb);
  copy.MakeOwnRoot();
  EXPECT_EQ(copy.GetCountry(), m_Aaa);
  std::vector<CEventScope> kept(3, handed);
  for (CEventScope& scope : kept)
    scope.MakeOwnRoot();
  kept.resize(40);
  EXPECT_EQ(kept[0].GetCountry(), m_Bbb) << "moved with the vector";
}

TEST_F(EventScopeTest, TargetsSwitchTheScopeAndAWordNoRowKnowsIsAnUnknownTarget)
{
  CEventScope current;
  current.country = m_Aaa;
  current.fromCountry = m_Bbb;
  current.fromProvince = 3;
  current.province = 2;
  struct Case
  {
    ScriptToken key;
    int32_t country;
    int32_t province;
    bool valid;
    bool unknown;
  };
  const Case cases[] = {
      {ScriptToken(TOKEN_STRING, "bbb"), m_Bbb.GetIndex(), 0, true, false},
      {ScriptToken(TOKEN_INTEGER, "3"), 0, 3, true, false},
      {ScriptToken(KEYWORD_OWNER, "owner"), m_Bbb.GetIndex(), 0, true, false},
      {ScriptToken(KEYWORD_FROM, "from"), m_Bbb.GetIndex(), 3, true, false},
      {ScriptToken(KEYWORD_THIS, "this"), m_Aaa.GetIndex(), 2, true, false},
      {ScriptToken(KEYWORD_ALLY, "ally"), m_Aaa.GetIndex(), 2, false, false},
      {ScriptToken(KEYWORD_LOCAL_ENEMY, "local_enemy"), m_Aaa.GetIndex(), 2, false, false},
      {ScriptToken(TOKEN_STRING, "ZZZ"), m_Aaa.GetIndex(), 2, false, true},
      {ScriptToken(KEYWORD_YES, "yes"), m_Aaa.GetIndex(), 2, false, true},
  };
  for (const Case& c : cases)
  {
    const CEventScope scope = Switch(current, c.key);
    EXPECT_EQ(scope.country.GetIndex(), c.country) << c.key.GetText();
    EXPECT_EQ(scope.province, c.province) << c.key.GetText();
    EXPECT_EQ(scope.valid, c.valid) << c.key.GetText();
    EXPECT_EQ(scope.unknownTarget, c.unknown) << c.key.GetText();
    EXPECT_EQ(&scope.GetRoot(), &current) << c.key.GetText();
  }

  // "this" reads the root, even inside a switched scope.
  CEventScope switched = Switch(current, ScriptToken(TOKEN_STRING, "BBB"));
  const CEventScope back = Switch(switched, ScriptToken(KEYWORD_THIS, "this"));
  EXPECT_EQ(back.country, m_Aaa);
  EXPECT_EQ(back.province, 2);
}

TEST_F(EventScopeTest, AnAllyIsDrawnFromTheCurrentScopesRandomState)
{
  CCountry& aaa = *m_Aaa.GetCountry();
  aaa.GetAllies().Append(m_Bbb);
  aaa.GetAllies().Append(CCountryTag::Find("CCC"));
  CEventScope current(5);
  current.country = m_Aaa;
  const uint32_t before = current.random.state;
  const CEventScope picked = Switch(current, ScriptToken(KEYWORD_ALLY, "ally"));
  EXPECT_TRUE(picked.valid);
  EXPECT_NE(current.random.state, before) << "the current scope's generator advances";
  EXPECT_EQ(picked.random.state, before) << "the new scope keeps the state from before the draw";
  SQuickRandom replay{before};
  EXPECT_EQ(picked.country.GetIndex(), static_cast<int32_t>(1 + NextQuickRandom(replay) % 2) + 1);
  aaa.GetAllies().RemoveAll();
}
} // namespace

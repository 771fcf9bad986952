/*
 * Runs and describes blocks that hand their children another country or province, by walking a
 * list, drawing at random, or naming a tag, ally or region. Two recording effects stand in for
 * prestige and money: one writes down the scope it was given, the other moves provinces to BBB, so
 * a test sees both the order of the visits and how a walk copes with changes under it. Scopes
 * carry a seeded random stream; tooltip and run must draw from it equally often, or the tooltip
 * would name another target than the run takes. The order of the lists built in SetUp decides the
 * expected results.
 */
#include "effect/scopeeffects.h"

#include "diplomacy/organisation.h"
#include "effect/floweffects.h"
#include "map/region.h"
#include "script/keywords.h"
#include "source/map/sampleworld.h"
#include "support/recordingeffect.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Records the scope it runs in ("THIS province FROM integer text slot") and describes itself by THIS and the
// province.
class SeenEffect : public CEffect
{
public:
  // The list is not owned. It must outlive the effect, which keeps the pointer.
  explicit SeenEffect(std::vector<std::string>* seen) : m_Seen(seen) {}
  // An entry reads like "AAA 3 --- 7 ": the last part is the text slot, so a blank at the end of
  // an expected string means that slot was empty.
  void Execute(CEventScope& scope, int32_t value) const override
  {
    m_Seen->push_back(std::string(scope.country.GetTag()) + " " + std::to_string(scope.province) + " " +
                      scope.fromCountry.GetTag() + " " + std::to_string(value) + " " +
                      scope.prevCountry.GetCharPtr());
  }
  // Ignores the indent and text passed in, so leading blanks in the expected tooltips come from
  // the blocks around it.
  CString& Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const override
  {
    out += CString(scope.country.GetTag()) + " " + CString(scope.province) + "\n";
    return out;
  }

private:
  std::vector<std::string>* m_Seen;
};

// Gives the province of the scope, or the one of its value, to BBB.
class GiveAwayEffect : public CIntEffect
{
public:
  // The amount is stored in thousandths, so "money = 3" arrives as 3000 and names province 3. An
  // amount of 0 means the province of the scope.
  void Execute(CEventScope& scope, int32_t) const override
  {
    const int32_t id = m_Amount != 0 ? m_Amount / 1000 : scope.province;
    CCurrentGameState::GetInstance()->GetProvince(id)->SetOwner(CCountryTag::Find("BBB"));
  }
};

// The sample world: AAA owns 2, 1 and 3 in that order, BBB 4 and 5, CCC 6; 7, 8 and 9 have no owner. AAA's
// neighbours are CCC, itself and BBB, its allies BBB and CCC; the organisation ACC holds all three.
class ScopeEffectTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_Aaa = AddCountry("AAA");
    m_Bbb = AddCountry("BBB");
    m_Ccc = AddCountry("CCC");
    m_Reb = AddCountry("REB");
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    state.SetCountries(*CCountryDataBase::GetInstance());
    Give(m_Aaa, {2, 1, 3});
    Give(m_Bbb, {4, 5});
    Give(m_Ccc, {6});
    // AAA stands in its own neighbour list. The neighbour cases expect it to be passed over,
    // leaving CCC and BBB in list order.
    Aaa().GetNeighbours().Append(m_Ccc);
    Aaa().GetNeighbours().Append(m_Aaa);
    Aaa().GetNeighbours().Append(m_Bbb);
    Aaa().GetAllies().Append(m_Bbb);
    Aaa().GetAllies().Append(m_Ccc);
    // The definition goes in before the organisations are created from the table, as number 3 is
    // fetched right after to receive its members.
    CDiplomaticOrganisationTable::Get()->AddDefinition({3, "ACC", "Accord", "ACCORD_NAME"});
    state.CreateDiplomaticOrganisations();
    for (const CCountryTag& member : {m_Aaa, m_Bbb, m_Ccc})
      state.GetDiplomaticOrganisation(3)->SetMember(member.GetIndex(), true);
  }
  // Undoes what lies outside the fixture's own members: the local country, the organisation table
  // and the state of the countries. The base class is torn down last.
  void TearDown() override
  {
    CCurrentGameState::GetInstance()->SetLocalCountry(NULL_COUNTRY_TAG);
    CDiplomaticOrganisationTable::Destroy();
    for (int32_t index = 0; index < CCountryDataBase::GetInstance()->GetCountryCount(); ++index)
      CCountryDataBase::GetInstance()->GetCountry(index)->Reset();
    SampleWorldTest::TearDown();
  }

  CCountry& Aaa() const { return *m_Aaa.GetCountry(); }
  // The seed fixes each later pick, so two scopes built with the same seed draw the same values.
  CEventScope Scope(int32_t province, int32_t seed = 123) const
  {
    CEventScope scope(seed);
    scope.country = m_Aaa;
    scope.province = province;
    return scope;
  }
  static std::unique_ptr<CEffect> Read(const std::string& text) { return ReadEffectBlock(text); }
  // Describing can draw from the scope's random stream and so moves it on. Tests that also run the
  // block describe with a copy of the scope.
  static std::string Describe(const CEffect& effect, CEventScope& scope)
  {
    CString out;
    return effect.FormatDescription(out, scope, 0, CString(), 0).GetCharPtr();
  }
  // The seeded stream's first draws, each modulo its count.
  static std::vector<uint32_t> Draws(uint32_t seed, std::vector<uint32_t> counts)
  {
    // The counts are overwritten one by one with the draws and returned. No count may be 0, as it
    // is the divisor. A count of 1 yields 0 but still uses up a draw.
    SQuickRandom random{seed};
    for (uint32_t& count : counts)
      count = NextQuickRandom(random) % count;
    return counts;
  }

  // Declared before the rows below, so it is destroyed after them; the prestige row makes effects
  // that point to it.
  std::vector<std::string> m_Seen;
  ScopedEffectRow m_Prestige{KEYWORD_PRESTIGE, EEffectForm::VALUE, [this](const ScriptReader&) -> std::unique_ptr<CEffect>
                             { return std::make_unique<SeenEffect>(&m_Seen); }};
  ScopedEffectRow m_Money{KEYWORD_MONEY, EEffectForm::VALUE, MakeEffect<GiveAwayEffect>()};
  CCountryTag m_Aaa;
  CCountryTag m_Bbb;
  CCountryTag m_Ccc;
  CCountryTag m_Reb;
};

TEST_F(ScopeEffectTest, EachTargetIsVisitedInOrderWithTheScopeItsChildrenSee)
{
  ASSERT_EQ(Draws(123, {2, 3}), (std::vector<uint32_t>{1, 1})) << "the picks at 123 below";
  struct Case
  {
    const char* script;
    int32_t province;
    std::vector<std::string> seen;
  };
  // The walks keep AAA as the country when they visit provinces, even in BBB's province 5. The
  // organisation block keeps AAA too and puts each other member in FROM. Province 9 has no owner,
  // so it turns up for the empty neighbour pick but not in the neighbour walk. The tag block
  // clears the province and copies FROM's tag into the text slot. The children of the chance and
  // tag blocks receive 0 and not the 7 passed in.
  const Case cases[] = {
      {"any_country = { prestige = 1 }", 3, {"BBB 3 --- 7 ", "CCC 3 --- 7 ", "REB 3 --- 7 "}},
      {"any_country = { limit = { tag = CCC } prestige = 1 }", 3, {"CCC 3 --- 7 "}},
      {"any_country = { limit = { tag = AAA } prestige = 1 }", 3, {}},
      {"any_neighbor_country = { prestige = 1 }", 3, {"CCC 3 --- 7 ", "BBB 3 --- 7 "}},
      {"any_org_member = { orgtag = ACC limit = { tag = ZZZ } prestige = 1 }", 3, {"AAA 3 BBB 7 ", "AAA 3 CCC 7 "}},
      {"any_org_member = { orgtag = NONE prestige = 1 }", 3, {}},
      {"any_owned = { prestige = 1 }", 3, {"AAA 2 --- 7 ", "AAA 1 --- 7 ", "AAA 3 --- 7 "}},
      {"any_neighbor_province = { prestige = 1 }", 3, {"AAA 2 --- 7 ", "AAA 5 --- 7 "}},
      {"any_neighbor_province = { prestige = 1 }", 99, {}},
      {"any_nearby = { distance = 100 prestige = 1 }", 1, {"AAA 2 --- 7 ", "AAA 1 --- 7 "}},
      {"any_nearby = { distance = 0 prestige = 1 }", 1, {"AAA 1 --- 7 "}},
      {"random_country = { prestige = 1 }", 3, {"CCC 3 --- 7 "}},
      {"random_owned = { prestige = 1 }", 3, {"AAA 1 --- 7 "}},
      {"random_neighbor_province = { prestige = 1 }", 3, {"AAA 5 --- 7 "}},
      {"random_empty_neighbor_province = { prestige = 1 }", 3, {"AAA 9 --- 7 "}},
      {"random_empty_neighbor_province = { prestige = 1 }", 1, {}},
      {"westmark_region = { prestige = 1 }", 3, {"AAA 1 --- 7 ", "AAA 2 --- 7 "}},
      {"random = { chance = 100 prestige = 1 }", 3, {"AAA 3 --- 0 "}},
      {"BBB = { prestige = 1 }", 3, {"BBB 0 CCC 0 CCC"}},
  };
  for (const Case& c : cases)
  {
    m_Seen.clear();
    CEventScope scope = Scope(c.province);
    // Only the case that starts with BBB gets a FROM country, so that its text slot has something
    // to show.
    scope.fromCountry = c.script[0] == 'B' ? m_Ccc : NULL_COUNTRY_TAG;
    Read(c.script)->Execute(scope, 7);
    EXPECT_EQ(m_Seen, c.seen) << c.script;
    // Whatever the children saw, the caller's scope must come back with its own country and
    // province.
    EXPECT_EQ(scope.country, m_Aaa) << c.script;
    EXPECT_EQ(scope.province, c.province) << c.script;
  }
}

TEST_F(ScopeEffectTest, AChildThatGivesProvincesAwayChangesTheWalkOnlyForWhatHasLeft)
{
  // Each visited province leaves the list while the walk goes on: each is visited once.
  Read("any_owned = { prestige = 1 money = 0 }")->Execute(*std::make_unique<CEventScope>(Scope(3)), 0);
  EXPECT_EQ(m_Seen, (std::vector<std::string>{"AAA 2 --- 0 ", "AAA 1 --- 0 ", "AAA 3 --- 0 "}));
  // All three provinces went to BBB during the walk, yet none was skipped or visited twice.
  EXPECT_EQ(Aaa().GetOwnedProvinces().GetSize(), 0);

  // A province given away before its turn is not visited; the limits after see the new owner.
  Give(m_Aaa, {2, 1, 3});
  m_Seen.clear();
  CEventScope scope = Scope(3);
  // While at province 2, money moves province 3 to BBB before its turn, so the walk goes on to 1
  // and ends there.
  Read("any_owned = { money = 3 prestige = 1 }")->Execute(scope, 0);
  EXPECT_EQ(m_Seen, (std::vector<std::string>{"AAA 2 --- 0 ", "AAA 1 --- 0 "}));
}

TEST_F(ScopeEffectTest, ARandomPickDrawsOnceAndItsTooltipNamesWhatItWillRun)
{
  const std::unique_ptr<CEffect> pick = Read("random_owned = { prestige = 1 }");
  CEventScope scope = Scope(3);
  CEventScope tooltip(scope);
  EXPECT_EQ(Describe(*pick, tooltip), "      AAA 1\n") << "candidate 1 of 2, 1, 3";
  // A second stream from the same seed, moved on once, gives the state that exactly one draw
  // leaves behind.
  SQuickRandom once{123};
  NextQuickRandom(once);
  EXPECT_EQ(tooltip.random.state, once.state) << "one draw";
  // Goes back to the seed, so the run takes the same first value as the tooltip.
  scope.ResetRandom();
  pick->Execute(scope, 0);
  EXPECT_EQ(m_Seen, (std::vector<std::string>{"AAA 1 --- 0 "}));
  EXPECT_EQ(scope.random.state, once.state);

  // Two picks in a row draw successive values, in the tooltip as in the run.
  const std::vector<uint32_t> draws = Draws(77, {3, 2});
  const std::unique_ptr<CEffect> two = Read("random_owned = { prestige = 1 } random_country = { prestige = 1 }");
  CEventScope twice = Scope(3, 77);
  CEventScope described(twice);
  const int32_t owned[] = {2, 1, 3};
  // The candidates for random_country: neither AAA, the scope's own country, nor REB is among
  // them, so the draw is taken modulo 2.
  const char* const countries[] = {"BBB", "CCC"};
  EXPECT_EQ(Describe(*two, described), "      AAA " + std::to_string(owned[draws[0]]) + "\n   (" +
                                           countries[draws[1]] + "):\n      AAA 3\n");
  m_Seen.clear();
  two->Execute(twice, 0);
  EXPECT_EQ(m_Seen, (std::vector<std::string>{"AAA " + std::to_string(owned[draws[0]]) + " --- 0 ",
                                              std::string(countries[draws[1]]) + " 3 --- 0 "}));
  // Equal states mean that tooltip and run drew equally often.
  EXPECT_EQ(twice.random.state, described.random.state);

  // The chance blocks take their draw in the tooltip too, so a pick after them names what the run takes.
  const std::unique_ptr<CEffect> after =
      Read("random = { chance = 100 } random_list = { 1 = { } } random_owned = { prestige = 1 }");
  // The first two draws belong to the chance block and the list. A count of 1 just uses them up,
  // and the third, modulo 3, picks the province.
  const std::vector<uint32_t> third = Draws(77, {1, 1, 3});
  CEventScope run = Scope(3, 77);
  CEventScope shown(run);
  const std::string named = "      AAA " + std::to_string(owned[third[2]]) + "\n";
  const std::string text = Describe(*after, shown);
  // Only the end of the text is compared, because the chance blocks write their own lines before
  // it.
  EXPECT_EQ(text.substr(text.size() - named.size()), named) << text;
  m_Seen.clear();
  after->Execute(run, 0);
  EXPECT_EQ(m_Seen, (std::vector<std::string>{"AAA " + std::to_string(owned[third[2]]) + " --- 0 "}));
  EXPECT_EQ(run.random.state, shown.random.state);

  // No candidate, no draw, no text.
  CEventScope nowhere = Scope(3);
  // REB owns no province, so there is nothing to pick from. The stream must stay at its seed, or
  // later picks would shift.
  nowhere.country = m_Reb;
  EXPECT_EQ(Describe(*pick, nowhere), "");
  pick->Execute(nowhere, 0);
  EXPECT_EQ(nowhere.random.state, 123u);
}

TEST_F(ScopeEffectTest, TheBlocksDescribeThemselvesWithTheirTargetsAndChances)
{
  // CCC is the local country, so its tag block is written without a header, while BBB's has one.
  CCurrentGameState::GetInstance()->SetLocalCountry(m_Ccc);
  struct Case
  {
    const char* script;
    int32_t province;
    std::string text;
  };
  // List chances are shares of the summed weights: 1 and 2 of 3 show as 33% and 67%. An empty
  // outcome says that nothing happens. A region or chance block lays out one child differently
  // from two. The organisation tag matches in lower case, and an unknown tag or organisation gives
  // no text.
  const Case cases[] = {
      {"any_country = { prestige = 1 }", 3, "(BBB): \n      BBB 3\n(CCC): \n      CCC 3\n"},
      {"any_neighbor_country = { limit = { tag = BBB } prestige = 1 }", 3, "(BBB): \n      BBB 3\n"},
      {"any_owned = { limit = { tag = AAA } prestige = 1 }", 3, "      AAA 2\n      AAA 1\n      AAA 3\n"},
      {"any_nearby = { distance = 100 prestige = 1 }", 2, "In every province within 100 of here:       AAA 2\n       AAA 1\n       AAA 3\n"},
      {"any_org_member = { orgtag = acc prestige = 1 }", 3, "For every member of ACCORD_NAME:\n      AAA 3\n\n"},
      {"any_org_member = { orgtag = NONE prestige = 1 }", 3, ""},
      {"westmark_region = { prestige = 1 }", 3, "Westmark Hills:          AAA 3\n"},
      {"westmark_region = { prestige = 1 prestige = 1 }", 3, "Westmark Hills: \n         AAA 3\n         AAA 3\n"},
      {"random = { chance = 25 prestige = 1 }", 3, "25% chance:      AAA 3\n\n"},
      {"random = { chance = 25 prestige = 1 prestige = 2 }", 3, "25% chance: (\n      AAA 3\n   AAA 3\n)\n"},
      {"random_list = { 25 = { prestige = 1 } 75 = { } }", 3,
       "   One of 2 outcomes:25% chance:AAA 3\n\n75% chance:Nothing happens\n"},
      {"random_list = { 1 = { } 2 = { } }", 3, "   One of 2 outcomes:33% chance:Nothing happens\n67% chance:Nothing happens\n"},
      {"BBB = { prestige = 1 }", 3, "   (BBB):\n      BBB 0\n"},
      {"CCC = { prestige = 1 }", 3, "      CCC 0\n"},
      {"ZZZ = { prestige = 1 }", 3, ""},
  };
  for (const Case& c : cases)
  {
    CEventScope scope = Scope(c.province);
    EXPECT_EQ(Describe(*Read(c.script), scope), c.text) << c.script;
  }

  // An empty region: its name alone, and nothing runs.
  CRegion empty(CString("empty_region"));
  CRegionScopeEffect nothing(empty);
  nothing.AddChild(new SeenEffect(&m_Seen));
  CEventScope scope = Scope(3);
  CString out;
  EXPECT_EQ(std::string(nothing.FormatDescription(out, scope, 0, CString(), 0).GetCharPtr()),
            std::string(empty.GetName().GetCharPtr()) + ": ");
  nothing.Execute(scope, 0);
  EXPECT_TRUE(m_Seen.empty());
}

TEST_F(ScopeEffectTest, WeightedBlocksRunByTheirShareAndAZeroWeightNever)
{
  // With weights 0 and 3 the whole range belongs to the second block, so each of the 20 seeds must
  // run prestige.
  const std::unique_ptr<CEffect> list = Read("random_list = { 0 = { money = 1 } 3 = { prestige = 1 } }");
  for (uint32_t seed = 0; seed < 20; ++seed)
  {
    CEventScope scope = Scope(3, static_cast<int32_t>(seed));
    list->Execute(scope, 5);
  }
  EXPECT_EQ(m_Seen.size(), 20u);
  EXPECT_EQ(m_Seen.front(), "AAA 3 --- 0 ");
  // The weight 0 block would have given province 1 to BBB, so AAA still owning it shows that it
  // did not run.
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetProvince(1)->GetOwner(), m_Aaa) << "the weight 0 block never ran";
  m_Seen.clear();
  CEventScope scope = Scope(3);
  // The weights sum to -2 + 1 = -1, so not even the block with the positive weight runs, and no
  // draw is taken.
  Read("random_list = { -2 = { prestige = 1 } 1 = { prestige = 1 } }")->Execute(scope, 0);
  EXPECT_TRUE(m_Seen.empty()) << "a total of 0 or less runs nothing";
  EXPECT_EQ(scope.random.state, 123u);
}

TEST_F(ScopeEffectTest, AnAllySwitchNamesAndRunsTheSameAllyWithOneDrawEach)
{
  const std::unique_ptr<CEffect> ally = Read("ally = { prestige = 1 }");
  CEventScope scope = Scope(3);
  CEventScope tooltip(scope);
  // The allies are BBB and CCC in that order, and the first draw at 123 modulo 2 is 1, which is
  // CCC.
  EXPECT_EQ(Describe(*ally, tooltip), "   (CCC):\n      CCC 3\n") << "the second of two at 123";
  scope.ResetRandom();
  ally->Execute(scope, 4);
  // Unlike the tag block, the ally switch keeps province 3. The child gets 0 and not the 4 passed
  // in, and the text slot holds FROM's tag, here the empty country's.
  EXPECT_EQ(m_Seen, (std::vector<std::string>{"CCC 3 --- 0 ---"}));
  EXPECT_EQ(scope.random.state, tooltip.random.state) << "one draw each";

  // The local player's own country gets no header.
  CCurrentGameState::GetInstance()->SetLocalCountry(m_Ccc);
  // A new scope with the same seed picks CCC again, so the missing header is the only difference
  // from the first text.
  CEventScope local = Scope(3);
  EXPECT_EQ(Describe(*ally, local), "      CCC 3\n");
}
} // namespace

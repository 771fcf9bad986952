/*
 * Parses short script texts into effect trees, runs them on a scope and checks what changed in
 * countries, provinces, global state or fired events. Prestige acts as the counter in the chance
 * tests: a block that runs adds a recognisable amount, which is then read back. Random outcomes
 * are pinned by the scope's seed, so a draw can be predicted by stepping a second stream from the
 * same start. The event fixture extends the flow fixture and swaps the prestige effect for one
 * that captures scopes while its events are read. Game state, country table and defines are
 * shared, so SetUp builds them and TearDown takes them down.
 */
#include "effect/floweffects.h"

#include "config/flags.h"
#include "config/variables.h"
#include "effect/effectfactory.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordingeffect.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Gives a test a small world of two countries and three provinces. The fixture owns the provinces;
// the game state only works with them, which fixes the order of the teardown.
class FlowEffectTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    // The table has to exist before the tags can be looked up by name.
    MakeCountryTable({"AAA", "BBB"});
    m_Aaa = CCountryTag::Find("AAA");
    m_Bbb = CCountryTag::Find("BBB");
    // Ids run from 0 so that an index into m_Provinces equals the province id. Entry 0 is the null
    // province, which leaves 1 and 2 as the real ones.
    for (int32_t id = 0; id <= 2; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
  }
  void TearDown() override
  {
    // The game state goes before the provinces it was handed are freed, and the country database
    // stays until the countries have been reset.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static std::unique_ptr<CEffect> Read(const std::string& text) { return ReadEffectBlock(text); }
  // The scope's stream set so that its next quick draw answers the given value modulo 100.
  static CEventScope ScopeDrawing(uint32_t wanted, uint32_t modulo, CCountryTag country)
  {
    // The search has no upper limit, so wanted must be below modulo, or no seed would ever match.
    // Callers pass 100 for a chance and the total weight for a list.
    for (uint32_t seed = 1;; ++seed)
    {
      // The trial draw is made on a separate stream. The returned scope starts afresh from the
      // same seed, so the matching value is still its next draw.
      SQuickRandom probe{seed};
      if (NextQuickRandom(probe) % modulo == wanted)
      {
        CEventScope scope(static_cast<int32_t>(seed));
        scope.country = country;
        return scope;
      }
    }
  }
  CCountry& Aaa() const { return *m_Aaa.GetCountry(); }
  // Writes an object as one member and reads it back into loaded, in the text or the binary form.
  // The key is only a label here: variables go through under the flags key as well.
  template <typename T> static void RoundTrip(const T& saved, T& loaded, bool binary)
  {
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_FLAGS, saved);
    auto reader = MakeReader(out.Bytes(), binary);
    // The key stands first in the written bytes, so it is taken off before the object is read.
    reader->NextToken();
    reader->ReadObject(loaded);
  }
  CFixedPoint Prestige() const { return Aaa().GetPrestige(); }

  CCountryTag m_Aaa;
  CCountryTag m_Bbb;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  // Makes prestige usable in the scripts. As a member it is in place before SetUp runs and lasts
  // until after TearDown.
  ScopedEffectRow m_Prestige{KEYWORD_PRESTIGE, EEffectForm::VALUE, MakeEffect<PrestigeEffect>()};
};

// The children run when the draw modulo 100 is below the chance: with chance 30, a draw of 29 runs
// them and a draw of 30 does not. A chance of 0 thus never fires, and 150 behaves like 100.
TEST_F(FlowEffectTest, RandomRunsItsChildrenBelowTheChance)
{
  struct Case
  {
    int32_t chance;
    uint32_t draw;
    bool runs;
  };
  for (const Case& test : {Case{30, 29, true}, Case{30, 30, false}, Case{100, 99, true}, Case{0, 0, false},
                           Case{150, 99, true}})
  {
    const std::unique_ptr<CEffect> effect =
        Read("random = { chance = " + std::to_string(test.chance) + " prestige = 1 }");
    // The prestige effect adds to what is there, so the sum of the previous case has to go first.
    Aaa().SetPrestige(CFixedPoint());
    CEventScope scope = ScopeDrawing(test.draw, 100, m_Aaa);
    const uint32_t before = scope.random.state;
    effect->Execute(scope, 0);
    EXPECT_EQ(Prestige(), CFixedPoint(test.runs ? 1 : 0)) << test.chance << " at " << test.draw;
    // Stepping a copy of the earlier state once must land on the scope's state. This holds for
    // chances of 0 and 150 too, so the outcome never shifts the draws that follow.
    SQuickRandom once{before};
    NextQuickRandom(once);
    EXPECT_EQ(scope.random.state, once.state) << "one draw";
  }
}

TEST_F(FlowEffectTest, ARandomOfChanceOneFiresOnAboutOneDrawInAHundred)
{
  const std::unique_ptr<CEffect> effect = Read("random = { chance = 1 prestige = 1 }");
  Aaa().SetPrestige(CFixedPoint());
  CEventScope scope(20261219);
  scope.country = m_Aaa;
  for (int i = 0; i < 100000; ++i)
    effect->Execute(scope, 0);
  // 100000 runs at 1 in 100 give about 1000 hits, and the band allows 200 either way. The seed is
  // fixed, so the count is the same on every run.
  EXPECT_GE(Prestige(), CFixedPoint(800));
  EXPECT_LE(Prestige(), CFixedPoint(1200));
}

TEST_F(FlowEffectTest, RandomListPicksOneBlockByWeight)
{
  // With three weights of 1 the draw is taken modulo 3, and draws 0, 1 and 2 pick the blocks in
  // script order. The amounts are powers of ten, so running two blocks would show up as a sum such
  // as 11.
  const std::unique_ptr<CEffect> three = Read("random_list = { 1 = { prestige = 1 } 1 = { prestige = 10 } "
                                              "1 = { prestige = 100 } }");
  for (const uint32_t draw : {0u, 1u, 2u})
  {
    Aaa().SetPrestige(CFixedPoint());
    CEventScope scope = ScopeDrawing(draw, 3, m_Aaa);
    three->Execute(scope, 0);
    EXPECT_EQ(Prestige(), CFixedPoint(draw == 0 ? 1 : draw == 1 ? 10 : 100)) << draw;
  }

  const std::unique_ptr<CEffect> single = Read("random_list = { 10 = { prestige = 1 } }");
  // Neither a weight of 0 nor a negative one can be picked, so this list has nothing to choose
  // from and must leave the stream untouched.
  const std::unique_ptr<CEffect> none = Read("random_list = { 0 = { prestige = 1 } -3 = { prestige = 1 } }");
  Aaa().SetPrestige(CFixedPoint());
  CEventScope scope(7);
  scope.country = m_Aaa;
  for (int i = 0; i < 20; ++i)
  {
    single->Execute(scope, 0);
    const uint32_t before = scope.random.state;
    none->Execute(scope, 0);
    EXPECT_EQ(scope.random.state, before) << "no draw for a total of 0 or less";
  }
  // All 20 points come from the single-block list; a block run from the other list would push the
  // sum higher.
  EXPECT_EQ(Prestige(), CFixedPoint(20));

  // One seed, one sequence of picks.
  const std::unique_ptr<CEffect> halves = Read("random_list = { 50 = { prestige = 1 } 50 = { prestige = 1000 } }");
  std::vector<CFixedPoint> runs;
  for (int pass = 0; pass < 2; ++pass)
  {
    Aaa().SetPrestige(CFixedPoint());
    CEventScope seeded(99);
    seeded.country = m_Aaa;
    for (int i = 0; i < 1000; ++i)
      halves->Execute(seeded, 0);
    runs.push_back(Prestige());
  }
  EXPECT_EQ(runs[0], runs[1]);
  // Recovers the number of first picks from the sum. With s second picks the prestige is (1000 -
  // s) + 1000 * s = 1000 + 999 * s. An even split gives 500500, and (500500 - 1000) / 999 = 500.
  // The raw value counts thousandths, hence the first division.
  const int32_t firsts = 1000 - (runs[0].GetRaw() / 1000 - 1000) / 999;
  EXPECT_GT(firsts, 400);
  EXPECT_LT(firsts, 600);
}

TEST_F(FlowEffectTest, ARandomListReportsAKeyThatIsNoWeightAndReadsTheNextBlock)
{
  // The recorder is set up before the script is read, because the bad key is reported during
  // reading and not when the effect runs.
  RecordingLog log({LOG_ERROR});
  const std::unique_ptr<CEffect> effect =
      Read("random_list = { abc = { prestige = 5 } 4 = { prestige = 1 } }");
  EXPECT_EQ(log.Lines().size(), 1u);
  const auto& list = dynamic_cast<const CRandomListEffect&>(*effect->GetChildren().GetHeadData());
  // The block under the bad key is dropped whole: it adds no weight, and its prestige of 5 can't
  // be picked. The total of 4 belongs to the second block alone.
  EXPECT_EQ(list.GetWeights(), std::vector<int32_t>{4});
  EXPECT_EQ(list.GetTotal(), 4);
  CEventScope scope(3);
  scope.country = m_Aaa;
  effect->Execute(scope, 0);
  EXPECT_EQ(Prestige(), CFixedPoint(1));
}

TEST_F(FlowEffectTest, FlagsAreSetAndClearedAndSurviveTheSavedForms)
{
  const std::unique_ptr<CEffect> effect =
      Read("set_country_flag = plan\nset_country_flag = gone\nclr_country_flag = gone\n"
           "set_province_flag = bridge\nset_global_flag = crisis\nset_global_flag = over\nclr_global_flag = over\n"
           "set_variable = { which = x value = 2.5 }\nchange_variable = { which = x value = -1 }\n"
           "change_variable = { which = fresh value = 0.25 }");
  // One scope carries both a country and a province, so each flag effect finds its own holder.
  // Effects run in script order, which is why "gone" and "over" end up cleared.
  CEventScope scope;
  scope.country = m_Aaa;
  scope.province = 1;
  effect->Execute(scope, 0);
  CFlags& global = CCurrentGameState::GetInstance()->GetGlobalFlags();
  EXPECT_TRUE(Aaa().GetFlags().IsFlagSet(CString("plan")));
  EXPECT_FALSE(Aaa().GetFlags().IsFlagSet(CString("gone")));
  EXPECT_TRUE(m_Provinces[1]->GetFlags().IsFlagSet(CString("bridge")));
  EXPECT_TRUE(global.IsFlagSet(CString("crisis")));
  EXPECT_FALSE(global.IsFlagSet(CString("over")));
  // 2.5 - 1 leaves 1.5, held as 1500 thousandths.
  EXPECT_EQ(Aaa().GetVariables().GetVariable(CString("x")), CFixedPoint::FromRaw(1500));
  EXPECT_EQ(Aaa().GetVariables().GetVariable(CString("fresh")), CFixedPoint::FromRaw(250)) << "from 0";

  for (const bool binary : {false, true})
  {
    CFlags flags;
    CVariables variables;
    RoundTrip(Aaa().GetFlags(), flags, binary);
    RoundTrip(Aaa().GetVariables(), variables, binary);
    // Comparing the written forms covers the whole set of flags, including one that should not be
    // there, while the checks below look up single names.
    EXPECT_EQ(WrittenMembers(flags, binary), WrittenMembers(Aaa().GetFlags(), binary));
    EXPECT_TRUE(flags.IsFlagSet(CString("plan")));
    EXPECT_FALSE(flags.IsFlagSet(CString("gone")));
    EXPECT_EQ(variables.GetVariable(CString("x")), CFixedPoint::FromRaw(1500)) << binary;
    EXPECT_EQ(variables.GetVariable(CString("fresh")), CFixedPoint::FromRaw(250)) << binary;
  }
}

TEST_F(FlowEffectTest, FlagsAndVariablesLeaveTheNullEntriesAlone)
{
  const std::unique_ptr<CEffect> effect =
      Read("set_country_flag = plan\nset_province_flag = bridge\nset_variable = { which = x value = 1 }\n"
           "change_variable = { which = y value = 1 }");
  // Without a country set, the scope stands on the null country, and province 0 is the null
  // province.
  CEventScope scope;
  scope.province = 0;
  effect->Execute(scope, 0);
  CEventScope outside;
  // The ids end at 2, so 3 names no province at all; the run has to get past that without a holder
  // for the flag.
  outside.province = 3;
  effect->Execute(outside, 0);
  CCountry& nobody = *CCountryDataBase::GetInstance()->GetCountry(0);
  // Entry 0 of the database must still write out exactly like a freshly made, empty object.
  EXPECT_EQ(WrittenMembers(nobody.GetFlags()), WrittenMembers(CFlags()));
  EXPECT_EQ(WrittenMembers(nobody.GetVariables()), WrittenMembers(CVariables()));
  EXPECT_FALSE(m_Provinces[0]->GetFlags().IsFlagSet(CString("bridge")));
}

TEST_F(FlowEffectTest, ChangeVariableHoldsAtTheBounds)
{
  const int32_t top = std::numeric_limits<int32_t>::max();
  const int32_t bottom = std::numeric_limits<int32_t>::min();
  CVariables& variables = Aaa().GetVariables();
  // Both start 10 raw units from their limit, while a change of 1 is 1000 raw units. The sum would
  // pass the limit by 990, so the value has to stop there instead of wrapping round.
  variables.SetVariable(CString("up"), CFixedPoint::FromRaw(top - 10));
  variables.SetVariable(CString("down"), CFixedPoint::FromRaw(bottom + 10));
  const std::unique_ptr<CEffect> effect =
      Read("change_variable = { which = up value = 1 }\nchange_variable = { which = down value = -1 }");
  CEventScope scope;
  scope.country = m_Aaa;
  effect->Execute(scope, 0);
  EXPECT_EQ(variables.GetVariable(CString("up")).GetRaw(), top);
  EXPECT_EQ(variables.GetVariable(CString("down")).GetRaw(), bottom);
}

TEST_F(FlowEffectTest, GlobalVariablesAreSetChangedAndClearedWithoutTouchingFlags)
{
  RecordingLog log({LOG_ERROR});
  const int32_t top = std::numeric_limits<int32_t>::max();
  CVariables& global = CCurrentGameState::GetInstance()->GetGlobalVariables();
  CFlags& flags = CCurrentGameState::GetInstance()->GetGlobalFlags();
  global.SetVariable(CString("high"), CFixedPoint::FromRaw(top - 10));
  // The flag shares its name with a variable below, which shows that neither store reaches into
  // the other.
  flags.SetFlag(CString("tension"));
  const std::unique_ptr<CEffect> effect = Read("set_global_var = { name = tension value = 1.5 }\n"
                                               "chg_global_var = { name = tension value = 0.25 }\n"
                                               "chg_global_var = { name = fresh value = -2 }\n"
                                               "chg_global_var = { name = high value = 1 }\n"
                                               "set_global_var = { name = later value = 3 which = x }\n"
                                               "clr_global_var = later\n");
  EXPECT_EQ(effect->GetChildren().GetSize(), 6) << "a strange key inside makes no child";
  CEventScope scope;
  effect->Execute(scope, 0);
  EXPECT_EQ(global.GetVariable(CString("tension")), CFixedPoint::FromRaw(1750));
  EXPECT_EQ(global.GetVariable(CString("fresh")), CFixedPoint::FromRaw(-2000)) << "made with the change";
  EXPECT_EQ(global.GetVariable(CString("high")).GetRaw(), top) << "held at the bound";
  // A cleared variable reads as 0, the same as one that was never set.
  EXPECT_EQ(global.GetVariable(CString("later")), CFixedPoint());
  EXPECT_TRUE(flags.IsFlagSet(CString("tension"))) << "variables and flags are apart";
  EXPECT_EQ(Aaa().GetVariables().GetVariable(CString("tension")), CFixedPoint()) << "no country's";

  for (const bool binary : {false, true})
  {
    CVariables loaded;
    RoundTrip(global, loaded, binary);
    EXPECT_EQ(loaded.GetVariable(CString("tension")), CFixedPoint::FromRaw(1750)) << binary;
    EXPECT_EQ(loaded.GetVariable(CString("fresh")), CFixedPoint::FromRaw(-2000)) << binary;
  }
}

TEST_F(FlowEffectTest, AKnownTargetWithABlockRunsItsChildrenInTheSwitchedScope)
{
  RecordingLog log({LOG_ERROR});
  const std::unique_ptr<CEffect> effect = Read("BBB = { prestige = 2 }\nconjure = { prestige = 7 }");
  EXPECT_EQ(log.Lines().size(), 1u) << "an unknown word is reported";
  ASSERT_EQ(effect->GetChildren().GetSize(), 2) << "and switches to no target";
  EXPECT_EQ(dynamic_cast<const CContextEffect&>(*effect->GetChildren().GetHeadData()).GetTarget().country, m_Bbb);
  CEventScope scope;
  scope.country = m_Aaa;
  effect->Execute(scope, 0);
  EXPECT_EQ(m_Bbb.GetCountry()->GetPrestige(), CFixedPoint(2));
  // AAA stays at 0 although the scope began there: the 2 went to BBB, and the 7 under the unknown
  // word did not fall back to the starting country.
  EXPECT_EQ(Prestige(), CFixedPoint());
}
// Keeps a copy of every scope it runs on, its own root.
class ScopeCaptureEffect : public CEffect
{
public:
  // The vector is borrowed, not owned, and must outlive every effect that writes to it.
  explicit ScopeCaptureEffect(std::vector<CEventScope>* scopes) : m_Scopes(scopes) {}
  void Execute(CEventScope& scope, int32_t) const override
  {
    m_Scopes->push_back(scope);
    // The copy outlives the run it was taken from, so it must not go on depending on that run's
    // root.
    m_Scopes->back().MakeOwnRoot();
  }

private:
  std::vector<CEventScope>* m_Scopes;
};

// Events 7 (no condition) and 8 (a false one) are entered; 9 is not. The immediate blocks keep the scopes
// they fire with.
class EventEffectTest : public FlowEffectTest
{
protected:
  void SetUp() override
  {
    FlowEffectTest::SetUp();
    // Noted before the id base is set, so that TearDown shuts the registry down only if this
    // fixture brought it up.
    m_HadRegistry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(0, 0);
    // The capturing row lasts only for this function. The two events are read while it is in force
    // and keep the effects built from it; scripts read later in a test get the ordinary prestige
    // effect again.
    const ScopedEffectRow capture(KEYWORD_PRESTIGE, EEffectForm::VALUE,
                                  [this](const ScriptReader&) -> std::unique_ptr<CEffect>
                                  { return std::make_unique<ScopeCaptureEffect>(&m_Fired); });
    m_Open = std::make_unique<CEvent>(7);
    MakeReader("immediate = { prestige = 1 }")->ReadObject(*m_Open);
    m_Barred = std::make_unique<CEvent>(8);
    MakeReader("trigger = { always = no } immediate = { prestige = 1 }")->ReadObject(*m_Barred);
  }
  void TearDown() override
  {
    // The events are released while the manager still exists, and the base fixture's world goes
    // last, in the reverse of the order of SetUp.
    m_Open.reset();
    m_Barred.reset();
    CEventManager::DestroyInstance();
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
    FlowEffectTest::TearDown();
  }
  const std::vector<CEventScope>& Fired() const { return m_Fired; }

  bool m_HadRegistry = false;
  std::vector<CEventScope> m_Fired;
  std::unique_ptr<CEvent> m_Open;
  std::unique_ptr<CEvent> m_Barred;
};

TEST_F(EventEffectTest, ACountryEventInASwitchedScopeReachesThatCountryFromTheRootsCountry)
{
  // The event that can fire comes last, so its seed also shows whether the two before it used up a
  // draw.
  const std::unique_ptr<CEffect> effect =
      Read("BBB = { country_event = 9 country_event = 8 country_event = 7 }");
  CEventScope scope(5);
  scope.country = m_Aaa;
  scope.province = 2;
  effect->Execute(scope, 0);
  ASSERT_EQ(Fired().size(), 1u) << "an absent event and a false condition fire nothing";
  const CEventScope& fired = Fired().front();
  EXPECT_EQ(fired.country, m_Bbb);
  EXPECT_EQ(fired.GetCountry(), m_Bbb) << "the fired scope is its own root";
  // FROM is taken from the root scope, AAA, and not from BBB, where the effect was run.
  EXPECT_EQ(fired.fromCountry, m_Aaa);
  EXPECT_EQ(fired.fromProvince, 0);
  EXPECT_EQ(fired.province, 0) << "only the country is handed on";
  // Each of the three effects drew once from the switched copy of the scope, which started at seed 5.
  SQuickRandom probe{5};
  NextQuickRandom(probe);
  NextQuickRandom(probe);
  // Events 9 and 8 fire nothing but still take the first two draws, which leaves the third as the
  // seed of event 7.
  EXPECT_EQ(fired.seed, static_cast<int32_t>(NextQuickRandom(probe)));
}

TEST_F(EventEffectTest, ASpawnedEventIsNamedByItsTitleAsTheFiredEventSeesIt)
{
  ScopedTexts texts{"SPAWN_EVENT;fires: $WHICH$;\nEVT_SEVEN;$FROMCOUNTRY$ asks $THISCOUNTRY$;\n"};
  MakeReader("title = EVT_SEVEN")->ReadObject(*m_Open);
  CEventScope scope(3);
  scope.country = m_Aaa;
  // FROM is set to a country other than the scope's own, so the texts below show which of the two
  // a description used.
  scope.fromCountry = m_Bbb;
  const std::string aaa = m_Aaa.GetName().GetCharPtr();
  const auto describe = [&scope](const std::string& script)
  {
    CString out;
    ReadEffectBlock(script)->FormatDescription(out, scope, 0, CString(), 0);
    return std::string(out.GetCharPtr());
  };
  EXPECT_EQ(describe("country_event = 7"), "   fires: " + aaa + " asks " + aaa) << "FROM is the firing country";
  // The fraction is cut off, not rounded: 7.9 still names event 7.
  EXPECT_EQ(describe("country_event = 7.9"), "   fires: " + aaa + " asks " + aaa) << "a whole number";
  EXPECT_EQ(scope.fromCountry, m_Bbb) << "the scope keeps its own FROM";
  const std::string bbb = m_Bbb.GetName().GetCharPtr();
  // A province event's title is filled in with the scope's own FROM, so BBB appears here where the
  // country event showed AAA.
  EXPECT_EQ(describe("province_event = 7"), "   fires: " + bbb + " asks " + aaa) << "the scope as it is";
  EXPECT_EQ(describe("country_event = 9"), "   fires: NO_TEXT_FOR_KEY WHICH") << "no event, no name";
  EXPECT_TRUE(Fired().empty()) << "describing fires nothing";
}

TEST_F(EventEffectTest, AProvinceEventFromARootWithoutACountryComesFromItsProvince)
{
  const std::unique_ptr<CEffect> effect = Read("province_event = 7");
  CEventScope scope;
  scope.province = 2;
  effect->Execute(scope, 0);
  ASSERT_EQ(Fired().size(), 1u);
  const CEventScope& fired = Fired().front();
  EXPECT_EQ(fired.province, 2);
  // With no country at the root, the province is the only origin to report, so it is both the
  // place of the event and its FROM.
  EXPECT_EQ(fired.fromProvince, 2);
  EXPECT_TRUE(fired.country.IsNull());
  EXPECT_TRUE(fired.fromCountry.IsNull());
}
} // namespace

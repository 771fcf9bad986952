/*
 * Checks CEventScope against a small fixed world: which country and province a scope answers with,
 * how a script key switches it to a new scope, when its random state moves, and what survives
 * writing and reading. The fixture rebuilds countries, provinces and units for each test, and
 * Switch turns a key into a new scope through SScopeTarget. Text, Bytes and ReadInto pass a scope
 * through the writer and the reader. A copied scope keeps referring to the root it came from, so
 * that root must outlive it unless the copy calls MakeOwnRoot.
 */
#include "events/eventscope.h"

#include "country/country.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "support/binarytokens.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/unit.h"
#include "support/inbattle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Three countries and the rebels; provinces 1 to 6: AAA holds 1 (its capital), 3 (coastal on the sea zone 6) and
// 4, where BBB and CCC fight beside a quiet REB unit and an AAA unit in combat; BBB holds 2, controlled by CCC.
// BBB is AAA's vassal, BBB and CCC its allies.
class EventScopeTest : public ::testing::Test
{
protected:
  // Ids run from 0 to 6, so 7 is the nearest id outside the table; the tests below use it as the
  // tightest bad value.
  static constexpr int32_t PROVINCES = 7;

  void SetUp() override
  {
    // A failed ASSERT leaves SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB", "CCC", "REB"});
    m_Aaa = CCountryTag::Find("AAA");
    m_Bbb = CCountryTag::Find("BBB");
    m_Ccc = CCountryTag::Find("CCC");
    m_Reb = CCountryTag::Find("REB");
    // Id 0 gets an entry too, so that a vector index equals the province id; in a scope 0 means
    // that no province is set.
    for (int32_t id = 0; id < PROVINCES; ++id)
    {
      // The province takes a raw pointer to its template, so the template has to exist first and
      // be destroyed later.
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    for (const int32_t id : {1, 3, 4})
      m_Provinces[id]->SetOwner(m_Aaa);
    m_Provinces[2]->SetOwner(m_Bbb);
    m_Provinces[2]->SetController(m_Ccc);
    m_Templates[3]->SetLinkedProvinceId(6);
    HandProvincesToGameState(m_Provinces);
    Aaa().SetActingCapital(1);
    // The order counts: a pick uses the draw modulo the list size as index, so BBB answers
    // remainder 0 and CCC remainder 1.
    Aaa().GetAllies().Append(m_Bbb);
    Aaa().GetAllies().Append(m_Ccc);
    m_Bbb.GetCountry()->SetOverlord(m_Aaa);
    // The order of the units fixes the list of local enemies seen from AAA: without the quiet REB
    // unit and AAA's own it is BBB, CCC, BBB.
    Place(m_Bbb, true);
    Place(m_Reb, false);
    Place(m_Aaa, true);
    Place(m_Ccc, true);
    Place(m_Bbb, true);
  }
  void TearDown() override
  {
    // Units go first, while their owners and province 4 still exist; then the game state that was
    // handed the provinces, then the provinces, and last the templates they point to.
    m_Units.clear();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  CCountry& Aaa() const { return *m_Aaa.GetCountry(); }
  void Place(const CCountryTag& owner, bool inCombat)
  {
    // m_Units owns the unit and the province receives only a raw pointer.
    m_Units.push_back(std::make_unique<CUnit>(CUnit::KIND_ARMY, owner));
    SetFighting(*m_Units.back(), inCombat);
    m_Provinces[4]->AddUnit(m_Units.back().get(), false);
  }
  // The current scope is not const because a pick advances its random state.
  static CEventScope Switch(CEventScope& current, const ScriptToken& key) { return SScopeTarget(key).MakeScope(current); }

  CCountryTag m_Aaa;
  CCountryTag m_Bbb;
  CCountryTag m_Ccc;
  CCountryTag m_Reb;
  // Members are destroyed in reverse order of declaration, which gives units, provinces,
  // templates, as in TearDown.
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

TEST_F(EventScopeTest, TheCountryComesFromTheRootItsProvinceOrACopysSource)
{
  const CEventScope fresh(77);
  EXPECT_TRUE(fresh.country.IsNull());
  EXPECT_TRUE(fresh.fromCountry.IsNull());
  EXPECT_EQ(fresh.province, 0);
  EXPECT_EQ(fresh.seed, 77);
  // The generator starts at the seed itself, without a draw in between.
  EXPECT_EQ(fresh.random.state, 77u);
  EXPECT_TRUE(fresh.valid);
  EXPECT_FALSE(fresh.unknownTarget);
  EXPECT_EQ(fresh.value, 0);
  EXPECT_EQ(fresh.spyValue, 0);
  EXPECT_EQ(fresh.lookAhead, 0);
  EXPECT_TRUE(fresh.IsOwnRoot());
  EXPECT_TRUE(fresh.GetCountry().IsNull());

  CEventScope root;
  root.province = 2;
  EXPECT_EQ(root.GetCountry(), m_Bbb) << "the owner of the root's province";
  root.lookAhead = 30;
  CEventScope copy(root);
  // The copy's own values point elsewhere (CCC, and province 1 owned by AAA), so an answer of BBB
  // can only come from the root's province 2.
  copy.country = m_Ccc;
  copy.province = 1;
  EXPECT_EQ(&copy.GetRoot(), &root);
  EXPECT_EQ(copy.GetCountry(), m_Bbb) << "a copy answers for its source";
  EXPECT_EQ(copy.lookAhead, 30);
  // A copy of a copy reports the first root, not the scope in the middle.
  CEventScope copyOfCopy(copy);
  EXPECT_EQ(&copyOfCopy.GetRoot(), &root);
  // The root changes after the copy was made and the copy's answer follows, so the root is
  // consulted at the call and not remembered.
  root.country = m_Aaa;
  EXPECT_EQ(copy.GetCountry(), m_Aaa) << "a country set in the root wins over its province";
  copy.MakeOwnRoot();
  EXPECT_EQ(copy.GetCountry(), m_Ccc) << "a re-rooted copy answers for itself";

  // A scope handed on by value from its own root, or one an owner keeps, stands on its own, also once its
  // source is gone and it was moved.
  auto make = [this]
  {
    CEventScope made;
    made.country = m_Bbb;
    return made;
  };
  const CEventScope handed = make();
  EXPECT_TRUE(handed.IsOwnRoot());
  EXPECT_EQ(handed.GetCountry(), m_Bbb);
  std::vector<CEventScope> kept;
  {
    // The source copies root while root.country is AAA, so each kept scope carries AAA itself once
    // it is re-rooted.
    auto source = std::make_unique<CEventScope>(root);
    kept.assign(3, *source);
    for (CEventScope& scope : kept)
      scope.MakeOwnRoot();
  }
  // Growing from 3 to 40 elements normally moves them to new storage; a scope that remembered its
  // own old address as root would then point to freed memory.
  kept.resize(40);
  EXPECT_EQ(kept[0].GetCountry(), m_Aaa) << "moved with the vector after its source died";
}

TEST_F(EventScopeTest, EveryTargetSwitchesTheScopeFromTheCurrentOnesMembers)
{
  // Root, current scope and FROM hold three different pairs (CCC and 2, AAA and 4, BBB and 3), so
  // reading the wrong one shows in the result.
  CEventScope root;
  root.country = m_Ccc;
  root.province = 2;
  CEventScope current(root);
  current.country = m_Aaa;
  current.province = 4;
  current.fromCountry = m_Bbb;
  current.fromProvince = 3;
  CEventScope coast(current);
  coast.province = 3;
  // REB has no ally and province 1 no units, so both picks fail here. AAA controls province 1,
  // which shows that the controller comes from the province and not from the scope's country.
  CEventScope lonely(current);
  lonely.country = m_Reb;
  lonely.province = 1;
  CEventScope noFrom(current);
  noFrom.fromCountry = NULL_COUNTRY_TAG;
  noFrom.fromProvince = 0;
  // Country and province are those expected in the new scope. Not valid with unknown false is a
  // target that was understood but gave nothing; unknown true is a key that is no target at all.
  struct Case
  {
    CEventScope* from;
    ScriptToken key;
    CCountryTag country;
    int32_t province;
    bool valid;
    bool unknown;
  };
  // A failed pick or an unknown key keeps the current country and province, while a number outside
  // 1 to 6 clears both. A missing FROM or overlord is no failure: the scope stays valid with the
  // null tag. The lower-case "bbb" finds BBB, so the case of a tag does not matter.
  const Case cases[] = {
      {&current, ScriptToken(TOKEN_STRING, "bbb"), m_Bbb, 0, true, false},
      {&current, ScriptToken(TOKEN_INTEGER, "6"), NULL_COUNTRY_TAG, 6, true, false},
      {&current, ScriptToken(TOKEN_INTEGER, "7"), NULL_COUNTRY_TAG, 0, false, false},
      {&current, ScriptToken(TOKEN_INTEGER, "-5"), NULL_COUNTRY_TAG, 0, false, false},
      {&current, ScriptToken(KEYWORD_OWNER, "owner"), m_Aaa, 0, true, false},
      {&lonely, ScriptToken(KEYWORD_CONTROLLER, "controller"), m_Aaa, 0, true, false},
      {&current, ScriptToken(KEYWORD_FROM, "from"), m_Bbb, 3, true, false},
      {&noFrom, ScriptToken(KEYWORD_FROM, "from"), NULL_COUNTRY_TAG, 0, true, false},
      {&current, ScriptToken(KEYWORD_THIS, "this"), m_Ccc, 2, true, false},
      {&current, ScriptToken(KEYWORD_CAPITAL_SCOPE, "capital_scope"), NULL_COUNTRY_TAG, 1, true, false},
      {&coast, ScriptToken(KEYWORD_SEA_ZONE, "sea_zone"), NULL_COUNTRY_TAG, 6, true, false},
      {&current, ScriptToken(KEYWORD_OVERLORD, "overlord"), NULL_COUNTRY_TAG, 0, true, false},
      {&lonely, ScriptToken(KEYWORD_ALLY, "ally"), m_Reb, 1, false, false},
      {&lonely, ScriptToken(KEYWORD_LOCAL_ENEMY, "local_enemy"), m_Reb, 1, false, false},
      {&current, ScriptToken(TOKEN_STRING, "ZZZ"), m_Aaa, 4, false, true},
      {&current, ScriptToken(KEYWORD_YES, "yes"), m_Aaa, 4, false, true},
  };
  for (const Case& c : cases)
  {
    const CEventScope scope = Switch(*c.from, c.key);
    EXPECT_EQ(scope.country, c.country) << c.key.GetText();
    EXPECT_EQ(scope.province, c.province) << c.key.GetText();
    EXPECT_EQ(scope.valid, c.valid) << c.key.GetText();
    EXPECT_EQ(scope.unknownTarget, c.unknown) << c.key.GetText();
    // Even a failed switch stays tied to the outer root.
    EXPECT_EQ(&scope.GetRoot(), &root) << c.key.GetText();
  }
  // The controller of 2, the overlord of a vassal.
  CEventScope two(current);
  // Province 2 has owner BBB and controller CCC, so the two targets cannot be confused.
  two.province = 2;
  EXPECT_EQ(Switch(two, ScriptToken(KEYWORD_CONTROLLER, "controller")).country, m_Ccc);
  CEventScope vassal(current);
  vassal.country = m_Bbb;
  EXPECT_EQ(Switch(vassal, ScriptToken(KEYWORD_OVERLORD, "overlord")).country, m_Aaa);

  // The picks: an ally of AAA, a foreign owner of a fighting unit in 4 (one entry per unit, the quiet REB unit
  // and AAA's own left out), the province kept.
  for (int32_t seed = 0; seed < 40; ++seed)
  {
    CEventScope picking(current);
    picking.random.state = static_cast<uint32_t>(seed);
    // The replay starts from the same state and draws once for each pick, in the same order; the
    // enemy check therefore fails if the ally pick drew more or less than once.
    SQuickRandom replay{static_cast<uint32_t>(seed)};
    const CEventScope ally = Switch(picking, ScriptToken(KEYWORD_ALLY, "ally"));
    EXPECT_EQ(ally.country, (NextQuickRandom(replay) % 2 == 0 ? m_Bbb : m_Ccc)) << seed;
    EXPECT_EQ(ally.province, 4);
    const CEventScope enemy = Switch(picking, ScriptToken(KEYWORD_LOCAL_ENEMY, "local_enemy"));
    // BBB stands twice because it has two fighting units, so it is picked for two of the three
    // remainders.
    const CCountryTag enemies[] = {m_Bbb, m_Ccc, m_Bbb};
    EXPECT_EQ(enemy.country, enemies[NextQuickRandom(replay) % 3]) << seed;
    EXPECT_EQ(enemy.province, 4);
    EXPECT_TRUE(ally.valid && enemy.valid);
  }
}

TEST_F(EventScopeTest, APickDrawsOnceFromTheCurrentScopeAndTheNewScopeKeepsTheStateBefore)
{
  SQuickRandom golden{123};
  // The draw joins two parts: 440 * 32768 + 19053 = 14436973, the larger part sitting above the 15
  // low bits.
  EXPECT_EQ(NextQuickRandom(golden), 14436973u) << "440 above 19053, not their product 8383320";
  EXPECT_EQ(golden.state, 3396176589u);

  // REB goes to index 2 behind BBB and CCC, which makes the modulus 3.
  Aaa().GetAllies().Append(m_Reb);
  CEventScope current(123);
  current.country = m_Aaa;
  const CEventScope picked = Switch(current, ScriptToken(KEYWORD_ALLY, "ally"));
  EXPECT_EQ(picked.country, m_Ccc) << "14436973 mod 3 = 1: the second of three";
  EXPECT_EQ(current.random.state, 3396176589u);
  // The new scope starts from the state before the draw, so a pick made inside it would draw
  // 14436973 again.
  EXPECT_EQ(picked.random.state, 123u);

  // No candidate, no draw.
  CEventScope alone(123);
  alone.country = m_Reb;
  EXPECT_FALSE(Switch(alone, ScriptToken(KEYWORD_ALLY, "ally")).valid);
  EXPECT_EQ(alone.random.state, 123u);
  current.ResetRandom();
  EXPECT_EQ(current.random.state, 123u);
}

std::string Text(const CEventScope& scope) { return WrittenMembers(scope); }

std::string Bytes(const CEventScope& scope)
{
  // True selects the binary form, the same flag the round trip below runs through.
  MemoryWriter out(true);
  scope.WriteMembers(out.Writer());
  return out.Bytes();
}

// The scope read back from its members written in one form; the reader's errors stay countable.
std::unique_ptr<ScriptReader> ReadInto(CEventScope& scope, const std::string& members, bool binary)
{
  auto reader = MakeReader(members, binary);
  // Members absent from the input keep the value the scope already had.
  scope.ReadFile(*reader);
  return reader;
}

TEST_F(EventScopeTest, AFreshScopeWritesTheSeedTheTwoLiteralKeysAndTheAction)
{
  const CEventScope fresh(123);
  // Null tags, zero provinces and an unset rebel faction are left out, while seed, value (key 0),
  // prevCountry (key "string") and action are written even when empty or zero.
  EXPECT_EQ(Text(fresh), "seed=123;0=0;string=\"\";action=\"\";");
  // In binary the two literal keys are a plain integer and a plain string, whereas seed and action
  // use keyword ids.
  EXPECT_EQ(Bytes(fresh), Member(KEYWORD_SEED, Int(123)) + Int(0) + Id(TOKEN_EQUALS) + Int(0) + Str("string") +
                              Id(TOKEN_EQUALS) + Str("") + Member(KEYWORD_ACTION, Str("")));
}

TEST_F(EventScopeTest, AFilledScopeRoundTripsInBothFormsAndDrawsTheSameAfterAReset)
{
  CEventScope filled(991);
  filled.country = m_Aaa;
  filled.province = 4;
  filled.fromCountry = m_Ccc;
  filled.fromProvince = 2;
  // The first argument is written as type and the second as id, with id first in the text.
  filled.rebelFaction = CID(3, 17);
  filled.value = -42;
  filled.prevCountry = "BBB";
  filled.action = "steal_tech";
  // Moves the generator off its seed before writing: the record below holds only seed=991, so the
  // advanced state is not saved.
  NextQuickRandom(filled.random);
  EXPECT_EQ(Text(filled), "country=\"AAA\";province=4;from_country=\"CCC\";from_province=2;rebel_faction=;{;id=17;"
                          "type=3;};seed=991;0=-42;string=\"BBB\";action=\"steal_tech\";");
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    filled.WriteMembers(out.Writer());
    // Seed 5 differs from the saved 991, which separates what the record sets from what the scope
    // had before.
    CEventScope read(5);
    const auto reader = ReadInto(read, out.Bytes(), binary);
    EXPECT_EQ(reader->GetTotalErrorCount(), 0) << binary;
    MemoryWriter again(binary);
    read.WriteMembers(again.Writer());
    EXPECT_EQ(again.Bytes(), out.Bytes()) << binary;
    EXPECT_EQ(read.random.state, 5u) << "the generator moves only with a reset";
    // Two executions, each after a reset, draw what the saved scope drew from its seed.
    SQuickRandom fromSeed{991};
    const uint32_t first = NextQuickRandom(fromSeed);
    for (int run = 0; run < 2; ++run)
    {
      read.ResetRandom();
      EXPECT_EQ(NextQuickRandom(read.random), first) << binary << run;
    }
  }
}

TEST_F(EventScopeTest, HostileMembersAreMalformedOneByOneAndTheRestIsKept)
{
  const std::string longText(300, 'x');
  struct Case
  {
    const char* name;
    std::string members;
  };
  // Each input puts one bad member before a good seed; reading seed 8 proves that the reader found
  // its place again after the error.
  const Case cases[] = {
      {"negative province", "province=-5 seed=8"},
      {"province beyond the table", "province=1000000 seed=8"},
      {"from-province beyond the table", "from_province=7 seed=8"},
      {"unknown country", "country=\"ZZZ\" seed=8"},
      {"over-long action", "action=\"" + longText + "\" seed=8"},
      {"block for a number", "province={ 3 } seed=8"},
  };
  for (const Case& c : cases)
  {
    CEventScope read;
    // A preset action shows that an over-long text is dropped whole, neither shortened nor
    // replaced by an empty one.
    read.action = "kept";
    const auto reader = ReadInto(read, c.members, false);
    EXPECT_EQ(reader->GetTotalErrorCount(), 1) << c.name;
    EXPECT_EQ(read.seed, 8) << c.name;
    EXPECT_EQ(read.province, 0) << c.name;
    EXPECT_EQ(read.fromProvince, 0) << c.name;
    EXPECT_TRUE(read.country.IsNull()) << c.name;
    EXPECT_EQ(read.action, "kept") << c.name;
  }

  // A binary record cut inside its text: what came before is kept.
  const std::string cut = Member(KEYWORD_SEED, Int(8)) + Member(KEYWORD_PROVINCE, Int(4)) + Id(KEYWORD_ACTION) +
                          Id(TOKEN_EQUALS) + Id(TOKEN_STRING) + Id(40) + "stea";
  // The record announces a text of 40 characters but only the four of "stea" follow.
  CEventScope read;
  // The log must be in place before the read that reports the error.
  RecordingLog log({LOG_KESTREL_ERROR});
  const auto reader = ReadInto(read, cut, true);
  EXPECT_TRUE(reader->IsBad());
  ASSERT_EQ(log.Lines().size(), 1u);
  // A match of rfind at position 0 means that the line starts with this prefix; the rest of the
  // message is left open.
  EXPECT_EQ(log.Lines()[0].text.rfind("Malformed binary input: ", 0), 0u) << log.Lines()[0].text;
  EXPECT_EQ(read.seed, 8);
  EXPECT_EQ(read.province, 4);
  // The four characters that did arrive are not stored as a shortened action.
  EXPECT_TRUE(read.action.IsEmpty());
}

TEST_F(EventScopeTest, TheLuaFaceNamesTheTwoProperties)
{
  const SLuaClass& luaClass = GetEventScopeLuaClass();
  EXPECT_STREQ(luaClass.name, "CEventScope");
  // An ASSERT, because the next lines index both members.
  ASSERT_EQ(luaClass.memberCount, 2u);
  EXPECT_STREQ(luaClass.members[0].name, "_Country");
  EXPECT_STREQ(luaClass.members[1].name, "_nProvince");
  CEventScope scope;
  // Ids 1 to 6 are accepted in this world; anything else leaves the province at 0.
  for (const int32_t id : {-1, 0, 7, 1000000})
  {
    scope.SetProvince(id);
    EXPECT_EQ(scope.province, 0) << id;
  }
  scope.SetProvince(6);
  EXPECT_EQ(scope.province, 6);
}
} // namespace

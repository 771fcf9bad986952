/*
 * Runs diplomatic effect scripts against a small built world of five countries and checks what
 * each leaves behind in provinces, wars, factions and relations. A test changes the fixture's
 * start position where it needs to, parses a one-line script into an effect block, and then asks
 * the block for its description or executes it in a scope of two countries. The description is
 * checked apart from the run, because the two can differ in when they have something to show or
 * do. Texts come before runs where both are checked, since a run changes the state the text
 * depends on. The later fixtures reuse the first one's world, so a change to its SetUp reaches the
 * tests of annexation, release and liberation too.
 */
#include "effect/diplomaticeffects.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "diplomacy/traderoute.h"
#include "diplomacy/war.h"
#include "map/areas.h"
#include "politics/faction.h"
#include "politics/minister.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "support/recordingeffect.h"
#include "support/relations.h"
#include "support/scopedtexts.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// AAA, the overlord to be, owns 1 and 2 and leads the faction "axis"; BBB owns 3, 4 and 5, leads "comintern" and
// attacks CCC beside DDD. 3 and 4 carry AAA's core, 3 held by BBB, 4 by AAA; 5 carries it too but CCC holds it.
class CreateVassalTest : public SampleWorldTest
{
protected:
  // The order matters: countries must exist before they get land, land before its cores and
  // controllers are changed, and both sides before the war. The controllers come after Give, so
  // that 4 and 5 end up with an owner and a controller that differ.
  void SetUp() override
  {
    // A fatal failure in a called function ends that function alone. The wrapper makes it end this
    // one too, so nothing below works on a half-built world.
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      AddCountry(letters);
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1939.3.15.12"));
    Give(Tag("AAA"), {1, 2});
    Give(Tag("BBB"), {3, 4, 5});
    for (const int32_t id : {3, 4, 5})
      Province(id).AddCore(Tag("AAA"), false);
    Province(4).SetController(Tag("AAA"));
    Province(5).SetController(Tag("CCC"));
    Join(m_Axis, "AAA");
    Join(m_Comintern, "BBB");
    Country("AAA").SetGovernment(m_Monarchy);
    Country("BBB").SetGovernment(m_Republic);
    m_War = StartWar(Tag("BBB"), Tag("CCC"));
    m_War->AddAttacker(Tag("DDD"));
    CCurrentGameState::GetInstance()->SetCountries(*CCountryDataBase::GetInstance());
  }
  // The countries point to factions that are members of the fixture. The pointers are cleared
  // first, so that no country still refers to a faction once the fixture is destroyed.
  void TearDown() override
  {
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      Country(letters).SetFaction(nullptr);
    SampleWorldTest::TearDown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  // Membership is held twice, in the faction's list and in the country's pointer, and both must be
  // set. The tests read either side: GetMembers for the faction left, GetFaction for the one
  // joined.
  static void Join(CFaction& faction, const char* letters)
  {
    faction.AddMember(Tag(letters));
    Country(letters).SetFaction(&faction);
  }
  // "self" becomes the scope's own country and "from" the FROM country. Passing "---" gives a
  // scope without a FROM country.
  static CEventScope Scope(const char* self, const char* from)
  {
    CEventScope scope;
    scope.country = Tag(self);
    scope.fromCountry = Tag(from);
    return scope;
  }
  // Each call parses the script anew and starts with a fresh scope, so nothing carries over
  // between two runs except the world itself. A test that follows the random state has to keep a
  // scope of its own.
  static void Run(const std::string& script, const char* self, const char* from)
  {
    CEventScope scope = Scope(self, from);
    ReadEffectBlock(script)->Execute(scope, 0);
  }
  // Gives the text without executing the block. A line written by the block starts with three
  // spaces, which the expected strings include; an effect with nothing to say gives an empty
  // string.
  static std::string Describe(const std::string& script, const char* self, const char* from)
  {
    CEventScope scope = Scope(self, from);
    CString out;
    ReadEffectBlock(script)->FormatDescription(out, scope, 0, CString(), 0);
    return out.GetCharPtr();
  }

  CFaction m_Axis{CString("axis")};
  CFaction m_Comintern{CString("comintern")};
  // Governments are compared by address: a vassal must refer to its overlord's very object, and an
  // equal copy would fail the checks.
  CGovernment m_Monarchy{CString("monarchy"), 1};
  CGovernment m_Republic{CString("republic"), 2};
  // Set by StartWar and not freed by the fixture.
  CWar* m_War = nullptr;
};

// The overlord is the FROM country, AAA, and not the scope's country, CCC. The target starts with
// ties to a war ally, to its overlord and to an outsider, so that each kind of bond has something
// to end or replace.
TEST_F(CreateVassalTest, TheTargetHandsBackItsOverlordsCoresLeavesItsWarsAndTreatiesAndIsBoundToTheOverlord)
{
  MakeRelation<CAlliance>(Tag("BBB"), Tag("DDD"));
  MakeRelation<CAlliance>(Tag("AAA"), Tag("BBB"));
  MakeRelation<CNap>(Tag("BBB"), Tag("EEE"));
  // This guarantee runs towards BBB, while the pact above starts from it. With military access
  // granted both ways as well, the test covers treaties in which the target is the second country.
  MakeRelation<CGuarantee>(Tag("EEE"), Tag("BBB"));
  Country("BBB").GetRelation(Tag("EEE")).SetMilitaryAccess(true);
  Country("EEE").GetRelation(Tag("BBB")).SetMilitaryAccess(true);
  Country("BBB").GetRelation(Tag("DDD")).SetAllowDebts(true);
  // Copied before the run. Read afterwards, it would also match if the overlord had been moved to
  // the vassal's place instead of the reverse.
  const CPoint<CFixedPoint> cord = Country("AAA").GetAlignmentCord();
  const int32_t knowledge = Country("BBB").GetKnowledgeUpdateCount();

  Run("create_vassal = BBB", "CCC", "AAA");

  // AAA has a core on all three, so the controller decides: 3 is held by BBB and 4 by AAA, and
  // both change owner, while 5 is held by CCC and stays with BBB. AAA then owns 1, 2, 3 and 4.
  for (const auto& [id, owner] : {std::pair{3, "AAA"}, std::pair{4, "AAA"}, std::pair{5, "BBB"}})
    EXPECT_EQ(Province(id).GetOwner(), Tag(owner)) << id << ": a core held by a third country stays";
  EXPECT_EQ(Country("AAA").GetOwnedProvinces().GetSize(), 4);
  EXPECT_FALSE(m_War->IsPartOfWar(Tag("BBB")));
  EXPECT_TRUE(m_War->IsAttacker(Tag("DDD"))) << "the war goes on";
  // The war's list of participants and the pointer in the relation are separate records, and
  // leaving the war has to clear both.
  EXPECT_EQ(Country("BBB").GetRelation(Tag("CCC")).GetWar(), nullptr);

  const CDiplomacyStatus& toDdd = Country("BBB").GetRelation(Tag("DDD"));
  const CDiplomacyStatus& toEee = Country("BBB").GetRelation(Tag("EEE"));
  EXPECT_EQ(toDdd.GetAlliance(), nullptr);
  EXPECT_FALSE(toDdd.AllowDebts());
  EXPECT_EQ(toEee.GetNap(), nullptr);
  EXPECT_EQ(toEee.GetGuarantee(), nullptr);
  EXPECT_FALSE(toEee.HasMilitaryAccess());
  EXPECT_FALSE(Country("EEE").GetRelation(Tag("BBB")).HasMilitaryAccess());
  // By its kind and its two countries: the ended guarantee is gone, and another relation may take its place in
  // memory.
  bool guaranteeHeld = false;
  for (const CRelation* relation : CCurrentGameState::GetInstance()->GetDiplomacy().GetRelations())
    guaranteeHeld = guaranteeHeld || (relation->GetRelationType() == KEYWORD_GUARANTEE &&
                                      relation->GetFirst() == Tag("EEE") && relation->GetSecond() == Tag("BBB"));
  EXPECT_FALSE(guaranteeHeld) << "an ended guarantee would come back with a loaded game";

  const CDiplomacyStatus& bond = Country("AAA").GetRelation(Tag("BBB"));
  // Fatal, because the lines below dereference the alliance.
  ASSERT_NE(bond.GetAlliance(), nullptr);
  EXPECT_EQ(bond.GetAlliance()->GetFirst(), Tag("AAA"));
  EXPECT_EQ(bond.GetAlliance()->GetStartDate(), CTorDate::FromText("1939.3.15.12")) << "a new alliance, of today";
  ASSERT_NE(bond.GetDependency(), nullptr);
  EXPECT_TRUE(bond.IsTargetDependencySecond());
  EXPECT_TRUE(Country("AAA").GetVassals().Contains(Tag("BBB")));
  // From any start of -300 or more, adding 500 reaches the limit of 200, so the exact value before
  // the run does not matter.
  EXPECT_EQ(bond.GetValue(), CFixedPoint(200)) << "+500 within the limit";
  EXPECT_EQ(Country("BBB").GetFaction(), &m_Axis);
  EXPECT_FALSE(m_Comintern.GetMembers().Contains(Tag("BBB")));
  EXPECT_EQ(Country("BBB").GetAlignmentCord().x, cord.x);
  EXPECT_EQ(Country("BBB").GetAlignmentCord().y, cord.y);
  EXPECT_EQ(&Country("BBB").GetGovernment(), &m_Monarchy);
  EXPECT_GT(Country("BBB").GetKnowledgeUpdateCount(), knowledge);
  // An exact total, unlike the knowledge count above: however many bonds the run cuts and makes,
  // each side's relations are refreshed once.
  EXPECT_EQ(Country("AAA").GetRelationRefreshCount(), 1);
  EXPECT_EQ(Country("BBB").GetRelationRefreshCount(), 1);
}

TEST_F(CreateVassalTest, WithAnOverlordInNoFactionTheVassalEndsInNone)
{
  // This clears the country's pointer alone and leaves AAA in the member list of m_Axis. The
  // effect must therefore go by the overlord's own faction, and BBB loses the comintern without
  // gaining another.
  Country("AAA").SetFaction(nullptr);
  Run("create_vassal = BBB", "CCC", "AAA");
  EXPECT_FALSE(Country("BBB").HasFaction());
  EXPECT_TRUE(Country("AAA").GetVassals().Contains(Tag("BBB")));
}

// No line and no change: a vassal of the scope's country already, a country of no province, no FROM country, or
// a country made its own vassal.
TEST_F(CreateVassalTest, AStopLeavesEverythingAsItWasAndDescribesNothing)
{
  ScopedTexts texts{"CREATE_VASSAL_EFFECT;$TARGET_COUNTRY$ under $COUNTRY$;\n"};
  // Sets up the first case, in which BBB is already bound to the scope's country. The knowledge
  // update follows the new relation, as the check on CCC's vassals below counts on it.
  MakeRelation<CVassal>(Tag("CCC"), Tag("BBB"));
  Country("CCC").UpdateKnowledge();
  struct SCase
  {
    const char* script;
    const char* self;
    const char* from;
    // Whether a line is shown and whether the run acts are separate questions. The first two cases
    // give no line, the last two still give one, and none of the four changes the world.
    bool describes;
  };
  for (const SCase& c : {SCase{"create_vassal = BBB", "CCC", "AAA", false},
                         SCase{"create_vassal = EEE", "CCC", "AAA", false},
                         SCase{"create_vassal = BBB", "AAA", "---", true},
                         SCase{"create_vassal = this", "BBB", "BBB", true}})
  {
    SCOPED_TRACE(std::string(c.script) + " in " + c.self + " from " + c.from);
    // The line names the scope's country as overlord, not the FROM country. Both cases that show
    // it have BBB as target, the last one through "this".
    const std::string line = "   " + std::string(Tag("BBB").GetName().GetCharPtr()) + " under " + Tag(c.self).GetName().GetCharPtr();
    EXPECT_EQ(Describe(c.script, c.self, c.from), c.describes ? line : "");
    // The cases share one world. That works because each must leave it untouched, so the checks
    // below hold for the start of the next case as well.
    Run(c.script, c.self, c.from);
    EXPECT_EQ(Province(3).GetOwner(), Tag("BBB"));
    EXPECT_TRUE(m_War->IsAttacker(Tag("BBB")));
    EXPECT_EQ(Country("BBB").GetFaction(), &m_Comintern);
    EXPECT_TRUE(Country("CCC").GetVassals().Contains(Tag("BBB")));
    EXPECT_EQ(&Country("BBB").GetGovernment(), &m_Republic);
  }
}
} // namespace

namespace
{
using AnnexEffectTest = CreateVassalTest;

// CCC, at war with BBB and DDD, annexes BBB: its own province goes to CCC, the one AAA holds to AAA, the one CCC
// holds stays CCC's; surrendering, DDD, fighting CCC beside BBB, occupies the one next to its land.
TEST_F(AnnexEffectTest, InheritAnnexesTheTargetAndSurrenderHandsItsLandToItsWarAllies)
{
  struct SCase
  {
    const char* script;
    const char* description;
    // The expected owner and controller of province 3, in the form the holder lambda builds.
    const char* amberton;
  };
  for (const SCase& c : {SCase{"inherit = BBB", "is annexed", "CCC/CCC"},
                         SCase{"surrender_inherit = BBB", "surrenders and is annexed", "CCC/DDD"}})
  {
    SCOPED_TRACE(c.script);
    // An annexation uses up the target's land, so each pass rebuilds the world. The pass ends with
    // the world set up, which leaves the framework's own TearDown its usual work.
    TearDown();
    SetUp();
    // DDD gets its land before the areas are built, and BBB's knowledge is refreshed after that.
    // The surrender depends on the war allies BBB knows, which the assertion checks before the
    // effect runs.
    Give(Tag("DDD"), {9});
    COwnerArea::BuildAllAreas();
    Country("BBB").RefreshKnowledge();
    ASSERT_TRUE(Country("BBB").GetWarAllies().Contains(Tag("DDD")));
    // The byte A7 starts a colour code, Y for the name and W to return to white. A hex escape
    // takes in every hex digit that follows, so a letter from A to F straight after it would
    // change the byte; Y and W end it.
    EXPECT_EQ(Describe(c.script, "CCC", "---"), std::string("   \xA7YBBB\xA7W ") + c.description);
    Run(c.script, "CCC", "---");
    // Writes owner and controller as two tags: "CCC/DDD" is a province owned by CCC and occupied
    // by DDD.
    const auto holder = [this](int32_t id)
    { return std::string(Province(id).GetOwner().GetTag()) + "/" + Province(id).GetController().GetTag(); };
    EXPECT_EQ(holder(3), c.amberton);
    EXPECT_EQ(holder(4), "AAA/AAA");
    EXPECT_EQ(holder(5), "CCC/CCC");
    EXPECT_TRUE(Country("BBB").GetOwnedProvinces().IsEmpty());
    EXPECT_FALSE(m_War->IsAttacker(Tag("BBB")));
  }
}

// EEE, without land, has its capital and cores in BBB's provinces: released, it takes those BBB owns and
// controls, never BBB's capital, and what it withheld from others or they from it ends.
TEST_F(AnnexEffectTest, TheReleasedCountryTakesTheCoresItsReleaserOwnsAndControlsButNotTheCapital)
{
  ScopedTexts texts{"RELEASE_VASSAL_EFFECT;$TARGET$ goes free;\n"};
  // Takes back the control the fixture gave CCC. BBB now owns and controls 5, which leaves its
  // being the capital as the one reason for it to stay.
  Province(5).SetController(Tag("BBB"));
  for (const int32_t id : {3, 4, 5})
    Province(id).AddCore(Tag("EEE"), false);
  Country("BBB").SetCapitalId(5);
  Country("EEE").SetCapitalId(3);
  // While this relation stands, AAA does not recognise EEE, as the next line confirms. The release
  // has to end it, so the same query gives true at the end of the test.
  MakeRelation<CRecognise>(Tag("AAA"), Tag("EEE"));
  ASSERT_FALSE(Country("AAA").GetRelation(Tag("EEE")).RecognisesTarget());
  // Builds the effect directly instead of parsing a script, so its text comes without the block's
  // three leading spaces. It describes before it executes, while the target is still without land.
  const auto release = [](const char* target, const char* self)
  {
    CReleaseCountryEffect effect;
    effect.SetTarget(Tag(target));
    CEventScope scope = Scope(self, "---");
    CString out;
    effect.Describe(out, scope, CString(), 0);
    effect.Execute(scope, 0);
    return std::string(out.GetCharPtr());
  };

  // The text appears even though AAA cannot release EEE; the run is what checks the possible
  // puppets.
  EXPECT_EQ(release("EEE", "AAA"), "\xA7YEEE\xA7W goes free");
  EXPECT_EQ(Province(3).GetOwner(), Tag("BBB")) << "not a possible puppet of AAA: nothing";
  ASSERT_TRUE(Country("BBB").GetPossiblePuppets().Contains(Tag("EEE")));
  release("EEE", "BBB");
  EXPECT_EQ(Province(3).GetOwner(), Tag("EEE"));
  EXPECT_EQ(Province(3).GetController(), Tag("EEE"));
  EXPECT_EQ(Province(4).GetOwner(), Tag("BBB")) << "AAA holds it";
  EXPECT_EQ(Province(5).GetOwner(), Tag("BBB")) << "the releaser's capital";
  EXPECT_TRUE(Country("AAA").GetRelation(Tag("EEE")).RecognisesTarget());
  EXPECT_FALSE(Country("BBB").GetPossiblePuppets().Contains(Tag("EEE"))) << "it owns land now";
}
} // namespace

namespace
{
using ReleaseEffectTest = CreateVassalTest;

// EEE, without land, has its cores in 3, 4 and 5, all owned by BBB, 4 held by AAA and 5 by CCC; BBB's capital is
// 5. Released as BBB's vassal, it takes 3 alone and BBB's alignment, faction and government.
TEST_F(ReleaseEffectTest, AReleasedVassalTakesTheCoresItsOverlordOwnsAndHoldsAndFollowsItsOverlord)
{
  ScopedTexts texts{"RELEASE_VASSAL_EFFECT;$TARGET$ goes free;\n"};
  for (const int32_t id : {3, 4, 5})
    Province(id).AddCore(Tag("EEE"), false);
  Country("BBB").SetCapitalId(5);
  Country("EEE").SetCapitalId(3);
  MakeRelation<CRecognise>(Tag("AAA"), Tag("EEE"));
  EXPECT_EQ(Describe("release_vassal = EEE", "BBB", "---"), "   \xA7YEEE\xA7W goes free");

  // The same script from the wrong country comes first: had it acted, 3 would already have left
  // BBB.
  Run("release_vassal = EEE", "AAA", "---");
  EXPECT_EQ(Province(3).GetOwner(), Tag("BBB")) << "not a possible puppet of AAA";
  Run("release_vassal = EEE", "BBB", "---");
  // Of the three cores, 3 alone is both owned and held by BBB. 4 is held by AAA, and 5 is held by
  // CCC besides being BBB's capital, so both keep their owner and their occupier.
  for (const auto& [id, holder] : {std::pair{3, "EEE/EEE"}, std::pair{4, "BBB/AAA"}, std::pair{5, "BBB/CCC"}})
    EXPECT_EQ(std::string(Province(id).GetOwner().GetTag()) + "/" + Province(id).GetController().GetTag(), holder)
        << id;
  EXPECT_TRUE(Country("BBB").GetVassals().Contains(Tag("EEE")));
  EXPECT_NE(Country("BBB").GetRelation(Tag("EEE")).GetDependency(), nullptr);
  EXPECT_EQ(Country("EEE").GetFaction(), &m_Comintern);
  EXPECT_EQ(&Country("EEE").GetGovernment(), &m_Republic);
  EXPECT_EQ(Country("EEE").GetAlignmentCord().x, Country("BBB").GetAlignmentCord().x);
  EXPECT_TRUE(Country("AAA").GetRelation(Tag("EEE")).RecognisesTarget());
}

TEST_F(ReleaseEffectTest, ARandomReleaseDrawsOnceForItsTooltipAndOnceForItsRunAndFindsNothingWithoutPuppets)
{
  ScopedTexts texts{"RELEASE_VASSAL_EFFECT;$TARGET$ goes free;\n"};
  for (const int32_t id : {3, 4})
    Province(id).AddCore(Tag("EEE"), false);
  Country("EEE").SetCapitalId(3);
  CEventScope scope = Scope("BBB", "---");
  const auto block = ReadEffectBlock("release_vassal = random");
  // The pointer refers to a child of the block, so the block has to stay alive while it is used.
  const auto* effect = dynamic_cast<const CReleaseVassalEffect*>(block->GetChildren().GetHeadData());
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->IsRandom());
  // A tag that matches no country is read as a random release, not as an effect without a target.
  // The parsed block is a temporary that lasts until the end of this expression, so its child must
  // not be kept.
  EXPECT_TRUE(dynamic_cast<const CReleaseVassalEffect*>(ReadEffectBlock("release_vassal = ZZZ")->GetChildren().GetHeadData())
                  ->IsRandom())
      << "a tag of no country";
  const uint32_t before = scope.random.state;
  CString line;
  block->FormatDescription(line, scope, 0, CString(), 0);
  EXPECT_EQ(std::string(line.GetCharPtr()), "   \xA7YEEE\xA7W goes free") << "EEE is the one possible puppet";
  EXPECT_NE(scope.random.state, before);
  // The description has already moved the scope's random state, so it is reset before the run.
  // With EEE as the one candidate, the outcome is the same whatever is drawn.
  scope.ResetRandom();
  block->Execute(scope, 0);
  EXPECT_EQ(Province(3).GetOwner(), Tag("EEE"));

  // The cores of EEE lay in 3 and 4, and AAA owns neither, though it holds 4. It keeps its own 1
  // and 2.
  Run("release_vassal = random", "AAA", "---");
  EXPECT_EQ(Country("AAA").GetOwnedProvinces().GetSize(), 2) << "no possible puppet: nothing";
}

TEST_F(ReleaseEffectTest, SecedeAndReleaseHandOverWhatTheScopesCountryOwns)
{
  ScopedTexts texts{"SECEDE_PROVINCE;$WHERE$ to $WHO$;\nRELEASE;$WHO$ is free;\n"};
  // 4: AAA's core, owned by BBB, held by AAA. From AAA's side it is BBB's to take back.
  CEventScope scope = Scope("AAA", "---");
  scope.SetProvince(4);
  CString line;
  // The target already owns the province, so there is no transfer to describe and the line is
  // empty. The run still has an effect, as it returns control.
  ReadEffectBlock("secede_province = BBB")->FormatDescription(line, scope, 0, CString(), 0);
  EXPECT_EQ(std::string(line.GetCharPtr()), "");
  ReadEffectBlock("secede_province = BBB")->Execute(scope, 0);
  EXPECT_EQ(Province(4).GetController(), Tag("BBB")) << "the owner takes back control";

  scope.country = Tag("BBB");
  scope.SetProvince(3);
  CString given;
  ReadEffectBlock("secede_province = DDD")->FormatDescription(given, scope, 0, CString(), 0);
  EXPECT_EQ(std::string(given.GetCharPtr()), std::string("   \xA7Y") + Province(3).GetName().GetCharPtr() + "\xA7W to \xA7YDDD\xA7W");
  // The three effects run in order on the same province. The first gives 3 to DDD, so the scope's
  // country no longer owns it when the other two run, and they must leave DDD's ownership and
  // control alone.
  ReadEffectBlock("secede_province = DDD secede_province = yes secede_province = REB")->Execute(scope, 0);
  EXPECT_EQ(Province(3).GetOwner(), Tag("DDD"));
  EXPECT_EQ(Province(3).GetController(), Tag("DDD"));

  // EEE's cores 2 (AAA's) and 5 (BBB's, held by CCC).
  Province(2).AddCore(Tag("EEE"), false);
  Province(5).AddCore(Tag("EEE"), false);
  EXPECT_EQ(Describe("release = EEE", "BBB", "---"), "   \xA7YEEE\xA7W is free");
  // Unlike release_vassal, this release does not ask who controls a core: 5, held by CCC, goes to
  // EEE.
  Run("release = EEE", "BBB", "---");
  EXPECT_EQ(Province(5).GetOwner(), Tag("EEE")) << "an occupied core goes too";
  EXPECT_EQ(Province(2).GetOwner(), Tag("AAA")) << "only what the scope's country owns";
  EXPECT_EQ(Describe("release = EEE", "BBB", "---"), "") << "EEE owns land now";
}
} // namespace

namespace
{
// BBB, of the comintern, owns 3, 4 and 5; AAA of the axis holds 4, CCC (in no faction) 5. EEE owns 6.
class LiberationEffectTest : public CreateVassalTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(CreateVassalTest::SetUp());
    // The embargo's costs.
    ASSERT_TRUE(LoadDefines());
    // Gives EEE land, so that one bystander can recognise a liberated country while DDD, still
    // without land, cannot.
    Give(Tag("EEE"), {6});
    Country("BBB").SetGovernmentInExile(true);
  }
  void TearDown() override
  {
    DestroyDefines();
    CreateVassalTest::TearDown();
  }
  // Direction counts: the first country is the one that recognises. It reads the game's list of
  // relations, not the status kept between two countries.
  static bool Recognises(const char* first, const char* second)
  {
    for (const CRelation* relation : CCurrentGameState::GetInstance()->GetDiplomacy().GetRelations())
      if (relation->GetRelationType() == KEYWORD_RECOGNITION && relation->GetFirst() == Tag(first) &&
          relation->GetSecond() == Tag(second))
        return true;
    return false;
  }
  // Counts instead of stopping at the first match, so a relation made twice shows up as 2. The
  // conditional binds more loosely than &&, so the whole comparison decides between 1 and 0.
  static int32_t CountRelations(int32_t type, const char* first, const char* second)
  {
    int32_t count = 0;
    for (const CRelation* relation : CCurrentGameState::GetInstance()->GetDiplomacy().GetRelations())
      count += relation->GetRelationType() == type && relation->GetFirst() == Tag(first) &&
                       relation->GetSecond() == Tag(second)
                   ? 1
                   : 0;
    return count;
  }
};

TEST_F(LiberationEffectTest, ALiberatedCountryTakesBackWhatItsLiberatorsSideHoldsAndIsBoundOutsideItsFaction)
{
  ScopedTexts texts{"LIBERATE_EFFECT;$COUNTRY$ frees $TARGET_COUNTRY$;\n"};
  const std::string aaa = Tag("AAA").GetName().GetCharPtr();
  const std::string bbb = Tag("BBB").GetName().GetCharPtr();
  EXPECT_EQ(Describe("liberate = BBB", "AAA", "---"), "   " + aaa + " frees " + bbb);
  EXPECT_EQ(Describe("liberate = DDD", "AAA", "---"), "") << "a target without land";
  const CFixedPoint before = Country("AAA").GetRelation(Tag("BBB")).GetValue();

  // 4 is held by AAA, of the axis, and returns to BBB. 5 is held by CCC, which is in no faction,
  // and stays occupied.
  Run("liberate = BBB", "AAA", "---");
  EXPECT_EQ(Province(4).GetController(), Tag("BBB")) << "held by the liberator's faction";
  EXPECT_EQ(Province(5).GetController(), Tag("CCC")) << "held outside it";
  EXPECT_TRUE(Country("AAA").GetVassals().Contains(Tag("BBB")));
  EXPECT_EQ(Country("BBB").GetFaction(), &m_Axis);
  EXPECT_GT(Country("AAA").GetRelation(Tag("BBB")).GetValue(), before) << "500 better, within the bounds";
  EXPECT_FALSE(Country("BBB").IsGovernmentInExile());
  EXPECT_TRUE(Recognises("EEE", "BBB")) << "a country with land";
  EXPECT_FALSE(Recognises("DDD", "BBB")) << "one without";
  EXPECT_FALSE(Recognises("AAA", "BBB")) << "nor the liberator";
  EXPECT_EQ(Describe("liberate = BBB", "AAA", "---"), "") << "a vassal of the liberator";
}

TEST_F(LiberationEffectTest, ALiberatedPuppetLeavesItsOverlordItsFactionAndItsWars)
{
  ScopedTexts texts{"LIBERATE_EFFECT;$COUNTRY$ frees $TARGET_COUNTRY$;\n"};
  // The bond to be undone is made by the effect itself, which also takes BBB out of its first war.
  // A new war is started below so that the liberation has one to end.
  Run("create_vassal = BBB", "CCC", "AAA");
  ASSERT_TRUE(Country("AAA").GetVassals().Contains(Tag("BBB")));
  Country("AAA").GetRelation(Tag("BBB")).SetMilitaryAccess(true);
  Country("BBB").GetRelation(Tag("AAA")).SetMilitaryAccess(true);
  StartWar(Tag("BBB"), Tag("EEE"));
  // Read after the bond, the access and the war are in place, so the difference of 75 comes from
  // the liberation alone: 200 would become 125.
  const CFixedPoint before = Country("BBB").GetRelation(Tag("AAA")).GetValue();
  EXPECT_EQ(Describe("liberate_puppet = BBB", "AAA", "---"),
            "   " + std::string(Tag("AAA").GetName().GetCharPtr()) + " frees " + Tag("BBB").GetName().GetCharPtr());

  Run("liberate_puppet = BBB", "AAA", "---");
  EXPECT_FALSE(Country("AAA").GetVassals().Contains(Tag("BBB")));
  EXPECT_EQ(Country("AAA").GetRelation(Tag("BBB")).GetAlliance(), nullptr);
  EXPECT_FALSE(Country("BBB").HasFaction());
  // Goes through the wars still active instead of keeping the pointer from StartWar, since that
  // war may not outlast the departure of the country that began it.
  for (const CWar* war : CCurrentGameState::GetInstance()->GetActiveWars())
    EXPECT_FALSE(war->IsPartOfWar(Tag("BBB")));
  EXPECT_FALSE(Country("AAA").GetRelation(Tag("BBB")).HasMilitaryAccess());
  EXPECT_FALSE(Country("BBB").GetRelation(Tag("AAA")).HasMilitaryAccess());
  EXPECT_EQ(Country("BBB").GetRelation(Tag("AAA")).GetValue(), before - CFixedPoint(75));
  EXPECT_TRUE(Recognises("EEE", "BBB"));
}

TEST_F(LiberationEffectTest, RecognitionAndEmbargoAreMadeBetweenTheScopesCountryAndItsTarget)
{
  ScopedTexts texts{"RECOGNISE_EFFECT;$COUNTRY$ recognises $TARGET_COUNTRY$;\n"
                    "EMBARGO_EFFECT;$COUNTRY$ embargoes $TARGET_COUNTRY$;\n"};
  const std::string aaa = Tag("AAA").GetName().GetCharPtr();
  const std::string eee = Tag("EEE").GetName().GetCharPtr();
  EXPECT_EQ(Describe("recognize = EEE", "AAA", "---"), "   " + aaa + " recognises " + eee);
  EXPECT_EQ(Describe("recognize = DDD", "AAA", "---"), "") << "a target without land";
  Run("recognize = EEE", "AAA", "---");
  EXPECT_EQ(CountRelations(KEYWORD_RECOGNITION, "AAA", "EEE"), 1);
  EXPECT_NE(Country("AAA").GetRelation(Tag("EEE")).GetRecognition(), nullptr);

  // The description names the FROM country; the run has the scope's own country embargo.
  EXPECT_EQ(Describe("embargo = EEE", "AAA", "CCC"),
            "   " + std::string(Tag("CCC").GetName().GetCharPtr()) + " embargoes " + eee);
  // One route in each direction, because an embargo by AAA has to end the trade on both sides.
  MakeRelation<CTradeRoute>(Tag("AAA"), Tag("EEE"));
  MakeRelation<CTradeRoute>(Tag("EEE"), Tag("AAA"));
  // Less influence than the embargo costs, so the charge stops at 0 and the embargo is still made.
  Country("AAA").SetDiploInfluence(CFixedPoint::FromRaw(100));
  Run("embargo = EEE", "AAA", "CCC");
  EXPECT_EQ(CountRelations(KEYWORD_EMBARGO, "AAA", "EEE"), 1);
  EXPECT_TRUE(Country("AAA").GetRelation(Tag("EEE")).HasEmbargo());
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint()) << "never below 0";
  EXPECT_TRUE(Country("AAA").GetRelation(Tag("EEE")).GetTradeRoutes().IsEmpty());
  EXPECT_TRUE(Country("EEE").GetRelation(Tag("AAA")).GetTradeRoutes().IsEmpty());
  // Taken after the first embargo. The repeat must add no second relation, leave the 5 influence
  // uncharged and not lower this value again.
  const CFixedPoint relation = Country("AAA").GetRelation(Tag("EEE")).GetValue();
  Country("AAA").SetDiploInfluence(CFixedPoint(5));
  Run("embargo = EEE", "AAA", "CCC");
  EXPECT_EQ(CountRelations(KEYWORD_EMBARGO, "AAA", "EEE"), 1) << "one embargo";
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(5)) << "charged once";
  EXPECT_EQ(Country("AAA").GetRelation(Tag("EEE")).GetValue(), relation);
  // The value started at 0, so after one embargo it equals the configured change itself. This is
  // where the loaded defines are needed.
  EXPECT_EQ(relation, GetDefine(DEFINE_DIPLOMACY_EMBARGO_RELATION_CHANGE)) << "from 0";
}
} // namespace

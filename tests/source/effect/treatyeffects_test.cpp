/*
 * Runs treaty, embargo, relation and threat effects from script text in a small world and checks
 * what they do to the standing between two countries. A status belongs to an ordered pair, so the
 * tests often read both directions to see whether a change is mutual. A scope names the acting
 * country and, where needed, a FROM country; the block is then executed or only described, and the
 * result is read from the status, the relation register or the world market. Several tests build
 * each step on what the one before left, so their order matters.
 */
#include "effect/treatyeffects.h"

#include "diplomacy/diplomacystatus.h"
#include "diplomacy/organisation.h"
#include "diplomacy/relation.h"
#include "economy/worldmarket.h"
#include "messages/messagehandler.h"
#include "source/diplomacy/relationworld.h"
#include "support/recordingeffect.h"
#include "log/logcategories.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/scopedtexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The relation tests' three countries and DDD; the alliance's messages are known.
class TreatyEffectTest : public RelationTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(RelationTest::SetUp());
    for (const char* type : {"MILALLACCEPT", "MILALLWEACCEPT", "MILLALLINVACCEPTOTHER"})
      CMessageHandler::Get().AddMessageType(CString(type));
  }
  void TearDown() override
  {
    CMessageHandler::DestroyInstance();
    // The embargo test leaves a market behind that has been asked about its countries; dropped
    // here so that the next test starts with a new one.
    CWorldMarket::DestroyInstance();
    RelationTest::TearDown();
    // Goes after the world, whose organisations are created from the definitions in this table.
    CDiplomaticOrganisationTable::Destroy();
  }
  // A missing FROM country becomes the null tag "---", under which an effect that acts for FROM
  // has nobody to act for.
  static CEventScope Scope(const char* self, const char* from = "---")
  {
    CEventScope scope;
    scope.country = Tag(self);
    scope.fromCountry = Tag(from);
    return scope;
  }
  // The scope is taken by value, so nothing a block does to it reaches the caller. The block
  // itself lives only for this one statement.
  static void Run(const std::string& script, CEventScope scope) { ReadEffectBlock(script)->Execute(scope, 0); }
  static void Run(const std::string& script, const char* self, const char* from = "---")
  {
    Run(script, Scope(self, from));
  }
  // Counts across the whole register and not for one pair. An upper limit of 1 is a fair check in
  // the agreements test because AAA and BBB are the only two that make any there.
  static int32_t Registered(int32_t type)
  {
    int32_t count = 0;
    for (const CRelation* relation : Register().GetRelations())
      count += relation->GetRelationType() == type ? 1 : 0;
    return count;
  }
};

// A guarantee is ended only by the country that gave it: BBB's attempt in the third row changes
// nothing, AAA's in the sixth does. A pact can be ended from either side, here by BBB though AAA
// asked for it again in between. Rows that repeat an agreement, from the same side or the other,
// must not add a second one.
TEST_F(TreatyEffectTest, AgreementsAreMadeOnceAndEndedOnlyWhenTheyHold)
{
  struct SCase
  {
    const char* script;
    const char* self;
    const char* aaaToBbb;
  };
  // Each step on what the ones before left.
  for (const SCase& c : {SCase{"guarantee = BBB", "AAA", "guarantee "},
                         SCase{"guarantee = BBB", "AAA", "guarantee "},
                         SCase{"end_guarantee = AAA", "BBB", "guarantee "},
                         SCase{"non_aggression_pact = AAA", "BBB", "guarantee nap "},
                         SCase{"non_aggression_pact = BBB", "AAA", "guarantee nap "},
                         SCase{"end_guarantee = BBB", "AAA", "nap "},
                         SCase{"create_alliance = BBB", "AAA", "alliance nap "},
                         SCase{"create_alliance = AAA", "BBB", "alliance nap "},
                         SCase{"end_non_aggression_pact = AAA", "BBB", "alliance "},
                         SCase{"leave_alliance = BBB", "AAA", ""},
                         SCase{"leave_alliance = BBB end_guarantee = BBB", "AAA", ""}})
  {
    Run(c.script, c.self);
    // Both directions must list the same agreements, even a guarantee, which runs from one country
    // to the other.
    EXPECT_EQ(Agreements(Status("AAA", "BBB")), c.aaaToBbb) << c.script << " by " << c.self;
    EXPECT_EQ(Agreements(Status("BBB", "AAA")), c.aaaToBbb) << c.script << " by " << c.self;
    EXPECT_LE(Registered(KEYWORD_GUARANTEE), 1);
    EXPECT_LE(Registered(KEYWORD_NAP), 1);
    EXPECT_LE(Registered(KEYWORD_ALLIANCE), 1);
  }
  // By now no agreement is left, so an empty register afterwards means that none of these lines
  // made one. The null country is tried as the target here and as the acting side in the next
  // line.
  Run("guarantee = --- non_aggression_pact = AAA create_alliance = ---", "AAA");
  Run("guarantee = BBB", "---");
  EXPECT_EQ(Register().GetRelations().GetSize(), 0) << "nothing with the null country or with itself";
}

TEST_F(TreatyEffectTest, AccessIsGrantedToThisCountryOrEveryMemberOfTheOrganisationAndRevoked)
{
  Run("military_access = BBB", "AAA");
  // Access is one-sided, unlike the agreements above: AAA gets the right towards BBB, and BBB gets
  // none in return.
  EXPECT_TRUE(Status("AAA", "BBB").HasMilitaryAccess());
  EXPECT_FALSE(Status("BBB", "AAA").HasMilitaryAccess());
  Run("end_military_access = BBB", "AAA");
  EXPECT_FALSE(Status("AAA", "BBB").HasMilitaryAccess());

  // The definition has to be in the table before the world creates its organisations; the next
  // line but one dereferences number 4 without a check.
  CDiplomaticOrganisationTable::Get()->AddDefinition({4, "LEA", "League"});
  State().CreateDiplomaticOrganisations();
  CDiplomaticOrganisation& league = *State().GetDiplomaticOrganisation(4);
  league.AddMember(Tag("AAA"));
  league.AddMember(Tag("CCC"));
  const auto block = ReadEffectBlock("military_access = BBB");
  CEffect& grant = *block->GetChildren().GetHeadData();
  // The script line alone speaks for a single country. The mark and the id are set on the effect
  // after reading, which turns the same line into a grant to each member of the League.
  grant.SetForOrganisation(true);
  grant.SetOrganisationId(4);
  CEventScope scope = Scope("AAA");
  block->Execute(scope, 0);
  for (const char* member : {"AAA", "CCC"})
  {
    EXPECT_TRUE(Status(member, "BBB").HasMilitaryAccess()) << member;
    // The status also remembers through which organisation the access came, here 4.
    EXPECT_EQ(Status(member, "BBB").GetMilitaryAccessOrganisation(), 4) << member;
  }
}

TEST_F(TreatyEffectTest, EmbargoesMarkTheEmbargoingSidesStatusWithTheScopesSlotAndStopTradeBothWays)
{
  struct SCase
  {
    const char* script;
    const char* embargoing;
    const char* embargoed;
  };
  // The scope's own country is BBB, its FROM country AAA.
  for (const SCase& c : {SCase{"trade_embargo = yes", "AAA", "BBB"}, SCase{"trade_embargo = this", "AAA", "BBB"},
                         SCase{"trade_embargo = from", "BBB", "AAA"}, SCase{"trade_embargo = CCC", "AAA", "CCC"},
                         SCase{"arms_embargo = from", "BBB", "AAA"}})
  {
    // Clears both kinds of embargo for all nine ordered pairs, so that a mark found after the run
    // comes from this case alone.
    for (const char* a : {"AAA", "BBB", "CCC"})
      for (const char* b : {"AAA", "BBB", "CCC"})
      {
        Status(a, b).SetEmbargo(false, 0);
        Status(a, b).SetArmsEmbargo(false, 0);
      }
    // Dropped together with the marks, so that the answers on trade below come from a market made
    // after the last case was wiped.
    CWorldMarket::DestroyInstance();
    // With "yes", "this" or a tag the embargoing side is the FROM country, AAA, against BBB or the
    // named country. With "from" the sides swap: BBB acts against AAA.
    CEventScope scope = Scope("BBB", "AAA");
    // Any number other than 0 would do: it has to turn up as the organisation on the marked
    // status, while the other eight pairs keep 0.
    scope.value = 7;
    Run(c.script, scope);
    const bool arms = std::string(c.script).starts_with("arms");
    for (const char* a : {"AAA", "BBB", "CCC"})
      for (const char* b : {"AAA", "BBB", "CCC"})
      {
        const bool marked = std::string(a) == c.embargoing && std::string(b) == c.embargoed;
        EXPECT_EQ(arms ? Status(a, b).HasArmsEmbargo() : Status(a, b).HasEmbargo(), marked)
            << c.script << ": " << a << " towards " << b;
        EXPECT_EQ(arms ? Status(a, b).GetArmsEmbargoOrganisation() : Status(a, b).GetEmbargoOrganisation(),
                  marked ? 7 : 0);
      }
    const CWorldMarket& market = *CWorldMarket::GetInstance();
    const int32_t x = Tag(c.embargoing).GetIndex();
    const int32_t y = Tag(c.embargoed).GetIndex();
    // Only the embargoing side's status carries the mark, but the market must refuse the trade
    // whichever of the two asks.
    EXPECT_FALSE(arms ? market.CanArmsTradeWith(x, y) : market.CanTradeWith(x, y)) << c.script;
    EXPECT_FALSE(arms ? market.CanArmsTradeWith(y, x) : market.CanTradeWith(y, x)) << c.script;
  }

  // The last case left BBB's arms embargo against AAA standing, and the second effect in this line
  // ends it.
  Run("trade_embargo_cancel = this arms_embargo_cancel = from", Scope("BBB", "AAA"));
  EXPECT_FALSE(Status("AAA", "BBB").HasEmbargo());
  EXPECT_FALSE(Status("BBB", "AAA").HasArmsEmbargo());
  EXPECT_TRUE(CWorldMarket::GetInstance()->CanTradeWith(Tag("AAA").GetIndex(), Tag("BBB").GetIndex()));
  Run("trade_embargo = CCC", Scope("BBB"));
  EXPECT_FALSE(Status("BBB", "CCC").HasEmbargo()) << "a tag without a FROM country embargoes nothing";
}

TEST_F(TreatyEffectTest, RelationMovesBothDirectionsFromTheTargetsValueAndThreatNeverFallsBelowZero)
{
  // The two directions start apart to show which one counts: 100 - 50 gives 50 for both, while a
  // start from AAA's own 90 would give 40.
  Status("BBB", "AAA").SetValue(CFixedPoint(100));
  Status("AAA", "BBB").SetValue(CFixedPoint(90));
  Run("relation = { who = BBB value = -50 }", "AAA");
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), CFixedPoint(50));
  EXPECT_EQ(Status("BBB", "AAA").GetValue(), CFixedPoint(50));
  // FROM is BBB here, so the same pair moves again: 50 + 12.5 is 62.5, raw 62500.
  Run("relation = { who = from value = 12.5 }", "AAA", "BBB");
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), CFixedPoint::FromRaw(62500));
  Run("relation = { who = BBB value = -100000 }", "AAA");
  EXPECT_LT(Status("AAA", "BBB").GetValue(), CFixedPoint());
  EXPECT_GT(Status("AAA", "BBB").GetValue(), CFixedPoint(-100000)) << "held within the game's bounds";

  // Threat is kept in one direction, in the status of the country that feels threatened: 5 + 3
  // makes 8 for BBB, and AAA's side stays at zero.
  Status("BBB", "AAA").SetThreat(CFixedPoint(5));
  Run("threat = { who = BBB value = 3 }", "AAA");
  EXPECT_EQ(Status("BBB", "AAA").GetThreat(), CFixedPoint(8)) << "BBB's threat from AAA";
  EXPECT_EQ(Status("AAA", "BBB").GetThreat(), CFixedPoint());
  // The key "which" names the target just as "who" does. 8 - 20 would be -12, and the value stops
  // at zero.
  Run("threat = { which = BBB value = -20 }", "AAA");
  EXPECT_EQ(Status("BBB", "AAA").GetThreat(), CFixedPoint());
}

// The reader keeps the report of a key no block knows, which its file's loader logs.
TEST_F(TreatyEffectTest, AnUnknownKeyInARelationOrThreatBlockIsReportedWithItsLineAndTheBlockReadsOn)
{
  Status("BBB", "AAA").SetValue(CFixedPoint(10));
  // The two blocks stand on separate lines so that each report can be told by its line number. One
  // unknown key has a plain value and the other a block, and both have to be passed over for the
  // value after them to be read.
  const auto reader = MakeReader("relation = { who = BBB colour = red value = 5 }\n"
                                 "threat = { who = BBB size = { 1 } value = 2 }\n");
  CEffect block;
  // Starts before ReadObject, as the reports come while the text is read. The whole text is
  // compared, with the line break that follows the inner line number.
  RecordingLog log({LOG_KESTREL_ERROR});
  reader->ReadObject(block);
  EXPECT_EQ(log.TrimmedTexts(),
            (std::vector<std::string>{
                "Error: \"Unexpected token: colour, near line: 1\n\" in file: \"test.txt\" near line: 1",
                "Error: \"Unexpected token: size, near line: 2\n\" in file: \"test.txt\" near line: 2"}));
  CEventScope scope = Scope("AAA");
  block.Execute(scope, 0);
  // Both blocks still work in spite of the unknown key: BBB's 10 + 5 gives 15, and the threat
  // rises from 0 to 2.
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), CFixedPoint(15));
  EXPECT_EQ(Status("BBB", "AAA").GetThreat(), CFixedPoint(2));
}

TEST_F(TreatyEffectTest, AnAllianceDescribesItsTargetUnlessTheTwoAreAlliedAlready)
{
  const ScopedTexts texts("ALLIANCE_EFFECT;Alliance with $WHO$;\n");
  const auto describe = [](const char* script)
  {
    CEventScope scope = Scope("AAA");
    CString out;
    ReadEffectBlock(script)->FormatDescription(out, scope, 0, CString(), 0);
    return std::string(out.GetCharPtr());
  };
  EXPECT_EQ(describe("create_alliance = BBB"), "   Alliance with \xA7YBBB\xA7W");
  // Really runs the effect, where the calls around it only describe. The same script then has
  // nothing left to change, so its description is empty.
  Run("create_alliance = BBB", "AAA");
  EXPECT_EQ(describe("create_alliance = BBB"), "");
}

TEST_F(TreatyEffectTest, AnEmbargoFlagNamesTheEmbargoingSideAndItsTarget)
{
  const ScopedTexts texts("TRADEEMBARGO_EFFECT;trade: $COUNTRY$ > $TARGET_COUNTRY$;\n"
                          "WEAPONEMBARGO_EFFECT;arms: $COUNTRY$ > $TARGET_COUNTRY$;\n"
                          "TRADEEMBARGO_CANCEL_EFFECT;trade off: $COUNTRY$ > $TARGET_COUNTRY$;\n"
                          "WEAPONEMBARGO_CANCEL_EFFECT;arms off: $COUNTRY$ > $TARGET_COUNTRY$;\n");
  CDiplomaticOrganisationTable::Get()->AddDefinition({4, "LEA", "League"});
  State().CreateDiplomaticOrganisations();
  // Taken from the created organisation rather than written out, so the expected lines follow
  // whatever name the world gives it.
  const std::string league = State().GetDiplomaticOrganisation(4)->GetLocalisedName().GetCharPtr();
  const auto name = [](const char* letters) { return std::string(Tag(letters).GetName().GetCharPtr()); };
  // With "yes" the embargoing side is named by the organisation in the scope's slot. Slot 0 has
  // none, so the name stays empty and two spaces remain before the arrow. The forms "this", "from"
  // and a tag name a country, with the sides the same as when the embargo is run.
  struct SCase
  {
    const char* script;
    int32_t slot;
    std::string line;
  } cases[] = {
      {"trade_embargo = yes", 4, "trade: " + league + " > " + name("BBB")},
      {"trade_embargo = yes", 0, "trade:  > " + name("BBB")},
      {"trade_embargo = this", 0, "trade: " + name("AAA") + " > " + name("BBB")},
      {"arms_embargo = from", 0, "arms: " + name("BBB") + " > " + name("AAA")},
      {"trade_embargo_cancel = CCC", 0, "trade off: " + name("AAA") + " > " + name("CCC")},
      {"arms_embargo_cancel = CCC", 0, "arms off: " + name("AAA") + " > " + name("CCC")},
  };
  for (const SCase& c : cases)
  {
    CEventScope scope = Scope("BBB", "AAA");
    scope.value = c.slot;
    CString out;
    ReadEffectBlock(c.script)->FormatDescription(out, scope, 0, CString(), 0);
    EXPECT_EQ(std::string(out.GetCharPtr()), "   " + c.line) << c.script << " " << c.slot;
  }
}

TEST_F(TreatyEffectTest, AgreementsThreatAndRelationDescribeTheChangeTheyWouldMake)
{
  const ScopedTexts texts("START_GUARANTEE_EFFECT;$COUNTRY$ guards $TARGET_COUNTRY$;\n"
                          "END_GUARANTEE_EFFECT;$COUNTRY$ stops guarding $TARGET_COUNTRY$;\n"
                          "GRANT_MILITARY_ACCESS_EFFECT;$COUNTRY$ passes $TARGET_COUNTRY$;\n"
                          "START_NON_AGGRESSION_PACT_EFFECT;$COUNTRY$ pact $TARGET_COUNTRY$;\n"
                          "LEAVE_ALLIANCE_EFFECT;$COUNTRY$ leaves $TARGET_COUNTRY$;\n"
                          "ADD_THREAT_EFFECT;+$VALUE$ $TARGET_COUNTRY$ from $COUNTRY$;\n"
                          "REMOVE_THREAT_EFFECT;-$VALUE$ $TARGET_COUNTRY$ from $COUNTRY$;\n"
                          "RELATION_CHANGE_SHORT;$PASSIVE$ $MUCH$;\nRELATION_CHANGE;$ACTIVE$ $PASSIVE$ $MUCH$;\n");
  const auto describe = [](const char* script, const char* self = "AAA")
  {
    CEventScope scope = Scope(self);
    CString out;
    ReadEffectBlock(script)->FormatDescription(out, scope, 0, CString(), 0);
    return std::string(out.GetCharPtr());
  };
  const auto name = [](const char* letters) { return std::string(Tag(letters).GetName().GetCharPtr()); };
  const std::string aaa = name("AAA");
  const std::string bbb = name("BBB");
  // The relation text depends on the local country: when AAA is the one acting, the short text
  // without its name is used. For CCC, further down, the long text names both.
  State().SetLocalCountry(Tag("AAA"));
  // Nothing has been agreed yet, so the lines that would end an agreement are empty. A threat of 0
  // counts as a removal and shows as "-0". The colour follows the exact amount and the figure the
  // rounded one: 0.4 is a green 0, 0.5 a green 1, and only a true 0 is yellow.
  struct SCase
  {
    const char* script;
    std::string line;
  } cases[] = {
      {"guarantee = BBB", "   " + aaa + " guards " + bbb},
      {"end_guarantee = BBB", ""},
      {"military_access = BBB", "   " + aaa + " passes " + bbb},
      {"non_aggression_pact = BBB", "   " + aaa + " pact " + bbb},
      {"leave_alliance = BBB", ""},
      {"threat = { who = all value = 0 }", "   -0 ALL from " + aaa},
      {"threat = { who = BBB value = 3 }", "   +3 " + bbb + " from " + aaa},
      {"relation = { who = BBB value = -10 }", "   " + bbb + " \xA7R-10\xA7W"},
      {"relation = { who = BBB value = 0.4 }", "   " + bbb + " \xA7G" "0\xA7W"},
      {"relation = { who = BBB value = 0.5 }", "   " + bbb + " \xA7G" "1\xA7W"},
      {"relation = { who = BBB value = 0 }", "   " + bbb + " \xA7Y" "0\xA7W"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(describe(c.script), c.line) << c.script;
  EXPECT_EQ(describe("relation = { who = BBB value = -10 }", "CCC"),
            "   " + name("CCC") + " " + bbb + " \xA7R-10\xA7W") << "another than the player's country";

  // Once made, the agreement shows no line; its end does.
  Run("guarantee = BBB military_access = BBB", "AAA");
  EXPECT_EQ(describe("guarantee = BBB"), "");
  EXPECT_EQ(describe("military_access = BBB"), "");
  EXPECT_EQ(describe("end_guarantee = BBB"), "   " + aaa + " stops guarding " + bbb);
  // Set back so that the choice of AAA does not outlast this test.
  State().SetLocalCountry(NULL_COUNTRY_TAG);
}
} // namespace

// The diplomatic kinds that make, answer and end the pair's agreements: alliance, guarantee, pact, recognition,
// military access both ways and embargo, each run as its command runs it; and the defence pledge's wars.
#include "config/rule.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/allianceaction.h"
#include "diplomacy/diplomaticactioncommand.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/embargoaction.h"
#include "diplomacy/guaranteeaction.h"
#include "diplomacy/militaryaccessaction.h"
#include "diplomacy/napaction.h"
#include "diplomacy/recognitionaction.h"
#include "diplomacy/sharetechnologyaction.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "economy/worldmarket.h"
#include "politics/faction.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/scriptio.h"
#include "support/technologies.h"
#include "text/localisedtext.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// SetUp and TearDown walk this list, so a country added to the table in SetUp needs its letters
// here as well to get the same start values and the same cleanup.
const char* const LETTERS[] = {"AAA", "BBB", "CCC", "DDD"};

// SetUp registers these names with the message handler; the tests compare the types of handled
// messages against them.
const char* const MESSAGE_TYPES[] = {
    "MILALLACCEPT",  "MILALLWEACCEPT",  "MILLALLINVACCEPTOTHER", "MILALLREJECT",      "MILALLWEREJECT",
    "MILLALLJOINREJECTOTHER", "MILALLWEBAN", "MILALLBAN",   "MILALLBANOTHER",    "WEGUARAT",
    "GUARATOUS",     "GUARATOOTHER",    "GUARACANCELTOTHEM",     "GUARACANCELTOUS",   "WENAP",
    "THEYNAP",       "OTHERNAP",        "THEYREJECTNAP",         "WEREJECTNAP",       "OTHERREJECTNAP",
    "WECANCELNAP",   "THEYCANCELNAP",   "OTHERCANCELNAP",        "WERECOGNISE",       "RECOGNISEOTHER",
    "ACCMILUS",      "WEACCMIL",        "ACCMILOTHER",           "DECMILUS",          "WEDECMIL",
    "DECMILOTHER",   "WECANMIL",        "CANCMILUS",             "CANMILOTHE",        "OFFACCMILUS",
    "WEOFFACCMIL",   "OFFACCMILOTHER",  "OFFDECMILUS",           "WEDECOFFMIL",       "DECOFFMILOTHER",
    "WEEMBARGO",     "THEYEMBARGO",     "OTHEREMBARGO",          "WECANCELEMBARGO",   "THEYCANCELEMBARGO",
    "OTHERCANCELEMBARGO",
};

// Four countries with 10 influence and no neutrality each, no diplomat under way, the sample world's diplomacy texts and defines.
class AgreementActionsTest : public DiplomacyWorldTest
{
protected:
  // Several tests call TearDown and SetUp themselves to get a fresh world for each case, so the
  // two must stay exact counterparts that can run many times within one test.
  void SetUp() override
  {
    DiplomacyWorldTest::SetUp();
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD"});
    LoadSampleTexts({"localisation/diplomacy.csv"});
    for (const char* type : MESSAGE_TYPES)
      CMessageHandler::Get().AddMessageType(CString(type));
    // Tests compare the whole list of handled messages, some expecting it to be empty, so nothing
    // may be left over from the setup.
    CMessageHandler::Get().ClearHandledMessages();
    for (const char* letters : LETTERS)
    {
      Country(letters).SetDiploInfluence(CFixedPoint(10));
      Country(letters).SetNeutrality(CFixedPoint());
      // No diplomat under way, whatever day a test sets.
      for (const char* other : LETTERS)
        Status(letters, other).SetLastSendDiplomatDate(CTorDate::FromText("1900.1.1.0"));
    }
  }

  // Tests give countries pointers to factions and rules that are local variables of the test body.
  // Those are gone by the time the framework calls this, so the pointers are cleared before the
  // rest of the world is taken down.
  void TearDown() override
  {
    for (const char* letters : LETTERS)
    {
      Country(letters).SetFaction(nullptr);
      Country(letters).SetRules(nullptr);
    }
    EndEveryWar();
    CWorldMarket::DestroyInstance();
    // Puts a database built from an empty blob in place of the sample texts loaded by SetUp.
    CreateTextDatabase(CByteBlob(), 1);
    CMessageHandler::DestroyInstance();
    DiplomacyWorldTest::TearDown();
  }

  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }

  // Builds one action of the given kind. A value of true asks for or makes the agreement, false
  // breaks, cancels, revokes or lifts it. For an answer the type is ACCEPT or DECLINE, while actor
  // and recipient stay as in the proposal: the recipient's acceptance is still written with the
  // proposer first.
  template <typename Kind>
  static std::unique_ptr<Kind> Action(const char* actor, const char* recipient, bool value = true,
                                      CDiplomaticAction::EType type = CDiplomaticAction::PROPOSE)
  {
    auto action = std::make_unique<Kind>(Tag(actor), Tag(recipient));
    action->SetValue(value);
    action->SetType(type);
    return action;
  }

  // As its command runs it: only at level 3, the proposal sending the diplomat.
  static void Run(std::unique_ptr<CDiplomaticAction> action)
  {
    // The command takes ownership of the action. A refused action leaves no error here, so callers
    // check the effects. Tests that propose a second time for the same pair first set the last
    // diplomat date back to 1900.
    CDiplomaticActionCommand(std::move(action)).ExecuteAtOnce();
  }

  // Joins the level and its reason into one string, so that a case can state both at once. "3"
  // means allowed, "1 " followed by a text means refused with that reason, and "0" means not
  // available, without a reason.
  template <typename Kind> static std::string Level(const Kind& action)
  {
    CString reason;
    const int32_t level = action.IsAllowed(&reason);
    return std::to_string(level) + (reason.IsEmpty() ? "" : " " + std::string(reason.GetCharPtr()));
  }

  // Counts the registered relations of one type with exactly this first and second country. The
  // order matters: a guarantee of BBB for AAA is not counted when asked for AAA and BBB. Each
  // comparison adds 0 or 1.
  static int32_t Count(int32_t type, const char* first, const char* second)
  {
    int32_t count = 0;
    for (const CRelation* relation : Register().GetRelations())
      count += relation->GetRelationType() == type && relation->GetFirst() == Tag(first) &&
               relation->GetSecond() == Tag(second);
    return count;
  }

  static std::string Text(const char* key) { return LocaliseKey(key).GetCharPtr(); }
};

TEST_F(AgreementActionsTest, AnAllianceNeedsNoCommonOrRivalFactionAndBreaksOnlyInPeace)
{
  // Both factions outlive the loop below, because the prepare functions capture them by reference
  // and countries keep pointers to them.
  CFaction allies{CString("allies")};
  CFaction axis{CString("axis")};
  struct SCase
  {
    const char* name;
    // Runs on a freshly built world, just before the level is asked for.
    std::function<void()> prepare;
    bool value;
    std::string level;
  };
  // The case "a break while the actor fights" puts both sides at war, and only the actor's reason
  // is expected: the actor is tested before the recipient. The puppet cases differ only in the
  // overlord, since a country may offer an alliance to its own puppet but not to another's.
  const std::vector<SCase> cases = {
      {"an offer between countries at peace", [] {}, true, "3"},
      {"a faction member offers an outsider", [&] { Country("AAA").SetFaction(&allies); }, true, "3"},
      {"an outsider offers a faction member", [&] { Country("BBB").SetFaction(&allies); }, true, "3"},
      {"one faction", [&] { Country("AAA").SetFaction(&allies), Country("BBB").SetFaction(&allies); }, true, "0"},
      {"two factions", [&] { Country("AAA").SetFaction(&allies), Country("BBB").SetFaction(&axis); }, true, "0"},
      {"already allied", [] { Make<CAlliance>(Tag("AAA"), Tag("BBB"), Today()); }, true, "0"},
      {"a government in exile", [] { Country("AAA").SetGovernmentInExile(true); }, true, "0"},
      {"another's puppet", [] { Country("BBB").SetPuppet(true), Country("BBB").SetOverlord(Tag("CCC")); }, true, "0"},
      {"its own puppet", [] { Country("BBB").SetPuppet(true), Country("BBB").SetOverlord(Tag("AAA")); }, true, "3"},
      {"a break without an alliance", [] {}, false, "0"},
      {"a break at peace", [] { Make<CAlliance>(Tag("AAA"), Tag("BBB"), Today()); }, false, "3"},
      {"a break while the actor fights", [] { Make<CAlliance>(Tag("AAA"), Tag("BBB"), Today()), StartWar(Tag("AAA"), Tag("CCC")), StartWar(Tag("BBB"), Tag("DDD")); },
       false, "1 MISSING LOC for actor is at war"},
      {"a break while the recipient fights", [] { Make<CAlliance>(Tag("AAA"), Tag("BBB"), Today()), StartWar(Tag("BBB"), Tag("DDD")); },
       false, "1 MISSING LOC for recipient is at war"},
      {"a break with a subject", [] { Make<CAlliance>(Tag("AAA"), Tag("BBB"), Today()), Country("BBB").SetPuppet(true), Country("BBB").SetOverlord(Tag("AAA")); },
       false, "1 MISSING LOC for recipient is a subject"},
  };
  for (const SCase& c : cases)
  {
    // The framework has already run SetUp once, so each case first tears that world down and then
    // builds its own. The last world is left to the framework's own TearDown.
    TearDown();
    SetUp();
    c.prepare();
    EXPECT_EQ(Level(*Action<CAllianceAction>("AAA", "BBB", c.value)), c.level) << c.name;
    // TearDown clears factions and rules but not this flag, so it is taken back here.
    Country("AAA").SetGovernmentInExile(false);
  }
  // Both too neutral: the actor's test speaks first.
  TearDown();
  SetUp();
  Country("AAA").SetNeutrality(CFixedPoint(100));
  Country("BBB").SetNeutrality(CFixedPoint(100));
  const auto offer = Action<CAllianceAction>("AAA", "BBB");
  int32_t level = 3;
  CString actorReason;
  // The expected reason comes from the check itself instead of a text written out here. With
  // neutrality at 100 the check must report a refusal, and the full level must then show that
  // reason alone, with nothing added for the recipient.
  ASSERT_TRUE(offer->CheckActorNeutrality(&level, &actorReason, DEFINE_DIPLOMACY_ALLIANCE_NEUTRALITY_LIMIT));
  EXPECT_EQ(Level(*offer), "1 " + std::string(actorReason.GetCharPtr()));
}

TEST_F(AgreementActionsTest, AnOfferCostsOnProposalAndOnlyItsAcceptanceMakesTheAllianceAndRaisesTheRelation)
{
  // Message types depend on who the local player is; here it is the proposer.
  State().SetLocalCountry(Tag("AAA"));
  // The cost falls due with the proposal, whatever the answer will be, and no alliance exists yet.
  Run(Action<CAllianceAction>("AAA", "BBB"));
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_JOIN_ALLIANCE_DIPLO_COST));
  EXPECT_EQ(Status("AAA", "BBB").GetAlliance(), nullptr);

  // Read after the proposal, so that the comparisons below measure only what the answers change.
  const CFixedPoint before = Status("AAA", "BBB").GetValue();
  Run(Action<CAllianceAction>("AAA", "BBB", true, CDiplomaticAction::DECLINE));
  EXPECT_EQ(Status("AAA", "BBB").GetAlliance(), nullptr);
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), before) << "a refusal costs no relation";

  Run(Action<CAllianceAction>("AAA", "BBB", true, CDiplomaticAction::ACCEPT));
  ASSERT_NE(Status("AAA", "BBB").GetAlliance(), nullptr);
  // Both directions must return the same relation object, not two copies.
  EXPECT_EQ(Status("BBB", "AAA").GetAlliance(), Status("AAA", "BBB").GetAlliance());
  EXPECT_EQ(Count(KEYWORD_ALLIANCE, "AAA", "BBB"), 1);
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), before + GetDefine(DEFINE_DIPLOMACY_ALLIANCE_RELATION_CHANGE));
  // The refusal comes first, then the acceptance; the proposal itself adds no message for the
  // proposer's own player.
  EXPECT_EQ(MessageTypes(), (std::vector<std::string>{"MILALLREJECT", "MILALLACCEPT"}));

  // The break: both relation drops and the cost.
  const CFixedPoint allied = Status("AAA", "BBB").GetValue();
  // Influence is filled up to 10 again, so that the check below sees only the cost of leaving.
  Country("AAA").SetDiploInfluence(CFixedPoint(10));
  // The proposal above sent a diplomat between this pair. With the date set back, the break is not
  // held up by that journey.
  Status("AAA", "BBB").SetLastSendDiplomatDate(CTorDate::FromText("1900.1.1.0"));
  Run(Action<CAllianceAction>("AAA", "BBB", false));
  EXPECT_EQ(Status("AAA", "BBB").GetAlliance(), nullptr);
  EXPECT_EQ(Status("BBB", "AAA").GetAlliance(), nullptr);
  EXPECT_EQ(Count(KEYWORD_ALLIANCE, "AAA", "BBB"), 0);
  // The break lowers the relation twice: by the define for a rejected alliance and by a fixed 30.
  EXPECT_EQ(Status("AAA", "BBB").GetValue(),
            allied + GetDefine(DEFINE_DIPLOMACY_ALLIANCE_REJECT_RELATION_CHANGE) - 30);
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_LEAVE_ALLIANCE_DIPLO_COST));
  // Only the last entry is compared, because the list still holds the two answers from above.
  EXPECT_EQ(MessageTypes().back(), "MILALLWEBAN");
}

TEST_F(AgreementActionsTest, TheMessageOfAnAllianceFollowsTheLocalPlayersPart)
{
  // The same acceptance is seen by the proposer, by the country that accepts and by a third
  // country. Each local player must get exactly one message, of the type for that part.
  const std::pair<const char*, const char*> cases[] = {{"AAA", "MILALLACCEPT"}, {"BBB", "MILALLWEACCEPT"},
                                                       {"CCC", "MILLALLINVACCEPTOTHER"}};
  for (const auto& [local, type] : cases)
  {
    TearDown();
    SetUp();
    State().SetLocalCountry(Tag(local));
    Run(Action<CAllianceAction>("AAA", "BBB", true, CDiplomaticAction::ACCEPT));
    EXPECT_EQ(MessageTypes(), std::vector<std::string>{type}) << local;
  }
}

TEST_F(AgreementActionsTest, AGuaranteeIsGivenOnceAndUnderTheRuleByEveryFactionMember)
{
  // The guarantee runs from BBB to AAA. It stops AAA from guaranteeing BBB with a reason at level
  // 1, while BBB's own second guarantee is simply unavailable at level 0.
  Make<CGuarantee>(Tag("BBB"), Tag("AAA"), Today());
  EXPECT_EQ(Level(*Action<CGuaranteeAction>("AAA", "BBB")), "1 " + Text("THEYGUARANT"));
  EXPECT_EQ(Level(*Action<CGuaranteeAction>("BBB", "AAA")), "0") << "guaranteeing twice";
  // With no guarantee between the pair, the war test runs last.
  StartWar(Tag("AAA"), Tag("CCC"));
  EXPECT_EQ(Level(*Action<CGuaranteeAction>("AAA", "CCC")), "1 " + Text("WEWAR"));
  // Without influence the level is still 1, but the reason must no longer be the war. Only the
  // first character is compared, as the influence text is not spelled out here.
  Country("AAA").SetDiploInfluence(CFixedPoint());
  EXPECT_EQ(Level(*Action<CGuaranteeAction>("AAA", "CCC")).substr(0, 1), "1");
  EXPECT_NE(Level(*Action<CGuaranteeAction>("AAA", "CCC")), "1 " + Text("WEWAR")) << "the influence comes first";
  EndEveryWar();

  // A faction of AAA, CCC and DDD under the rule guarantees BBB... once the old guarantee is gone.
  Register().EndRelation(Status("AAA", "BBB").GetGuarantee());
  Country("AAA").SetDiploInfluence(CFixedPoint(10));
  CFaction allies{CString("allies")};
  // Membership is set on both sides: in the faction's member list and as the faction pointer of
  // each country.
  for (const char* letters : {"AAA", "CCC", "DDD"})
  {
    allies.AddMember(Tag(letters));
    Country(letters).SetFaction(&allies);
  }
  CRule rules;
  rules.SetValue(RULE_ALLIANCE_GUARANTEE, true);
  // The rules are a local object that the country only points to, and the pointer is taken back
  // further down.
  Country("AAA").SetRules(&rules);
  // Find gives -1 when the text is not there, so the request must contain the faction line while
  // the rule holds.
  EXPECT_NE(Action<CGuaranteeAction>("AAA", "BBB")->GetRequestText().Find(LocaliseKey("ALLIES_GUARANT")), -1);
  State().SetLocalCountry(Tag("AAA"));
  Run(Action<CGuaranteeAction>("AAA", "BBB"));
  // One action by AAA creates three guarantees. Those of CCC and DDD are marked as given through
  // the alliance, AAA's own is not.
  for (const char* guarantor : {"AAA", "CCC", "DDD"})
  {
    EXPECT_EQ(Count(KEYWORD_GUARANTEE, guarantor, "BBB"), 1) << guarantor;
    EXPECT_TRUE(Status(guarantor, "BBB").IsGuaranting()) << guarantor;
    EXPECT_EQ(Status(guarantor, "BBB").IsAllianceGuarantee(), std::string(guarantor) != "AAA") << guarantor;
  }
  // The cost is charged once and to the actor alone, although three guarantees came into being.
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_GUARANTEE_DIPLO_COST));
  EXPECT_EQ(MessageTypes(), std::vector<std::string>{"WEGUARAT"}) << "the members guarantee silently";

  // Without the rule only the actor guarantees; the request text then has no faction line.
  Country("AAA").SetRules(nullptr);
  EXPECT_EQ(Action<CGuaranteeAction>("AAA", "CCC")->GetRequestText().Find(LocaliseKey("ALLIES_GUARANT")), -1);
}

TEST_F(AgreementActionsTest, ARevokeEndsTheActorsOwnGuaranteeAndWithoutOneDoesNothing)
{
  const CFixedPoint before = Status("AAA", "BBB").GetValue();
  // With no guarantee in place, relation, influence and messages must all stay as they were.
  Run(Action<CGuaranteeAction>("AAA", "BBB", false));
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), before);
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10));
  EXPECT_TRUE(MessageTypes().empty());

  // A guarantee of the actor: the revoke's own test finds it and refuses (the variant is not looked at).
  Make<CGuarantee>(Tag("AAA"), Tag("BBB"), Today());
  EXPECT_EQ(Level(*Action<CGuaranteeAction>("AAA", "BBB", false)), "0");
  auto revoke = Action<CGuaranteeAction>("AAA", "BBB", false);
  // Called directly and not through Run, because the command would stop at level 0 and the effect
  // of a revoke could not be seen.
  revoke->Execute();
  EXPECT_EQ(Status("AAA", "BBB").GetGuarantee(), nullptr);
  EXPECT_EQ(Count(KEYWORD_GUARANTEE, "AAA", "BBB"), 0);
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), before + GetDefine(DEFINE_DIPLOMACY_REVOKE_GUARANTEE_RELATION_CHANGE));
}

TEST_F(AgreementActionsTest, APactIsSignedOnAcceptanceAndItsRefusalCostsRelation)
{
  struct SCase
  {
    const char* name;
    std::function<void()> prepare;
    const char* recipient;
    std::string level;
  };
  // In "bound already" the existing pact has BBB as its first country and still bars AAA's
  // proposal, so a pact counts for both directions. As with alliances, a country's own puppet is
  // allowed and another's is not.
  const std::vector<SCase> cases = {
      {"at peace", [] {}, "BBB", "3"},
      {"allied", [] { Make<CAlliance>(Tag("AAA"), Tag("BBB"), Today()); }, "BBB", "0"},
      {"at war", [] { StartWar(Tag("AAA"), Tag("BBB")); }, "BBB", "0"},
      {"bound already", [] { Make<CNap>(Tag("BBB"), Tag("AAA"), Today()); }, "BBB", "0"},
      {"the overlord's puppet", [] { Country("BBB").SetPuppet(true), Country("BBB").SetOverlord(Tag("AAA")); }, "BBB", "3"},
      {"another's puppet", [] { Country("BBB").SetPuppet(true), Country("BBB").SetOverlord(Tag("CCC")); }, "BBB", "0"},
  };
  for (const SCase& c : cases)
  {
    TearDown();
    SetUp();
    c.prepare();
    EXPECT_EQ(Level(*Action<CNapAction>("AAA", c.recipient)), c.level) << c.name;
  }
  TearDown();
  SetUp();
  // Both answers below are measured from this one value, and their changes add up: first the
  // rejection, then the signing on top of it.
  const CFixedPoint before = Status("AAA", "BBB").GetValue();
  Run(Action<CNapAction>("AAA", "BBB"));
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_NAP_JOIN_DIPLO_COST));
  // Unlike the refusal of an alliance, this one changes the relation.
  Run(Action<CNapAction>("AAA", "BBB", true, CDiplomaticAction::DECLINE));
  EXPECT_FALSE(Status("AAA", "BBB").HasNap());
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), before + GetDefine(DEFINE_DIPLOMACY_NAP_REJECT_RELATION_CHANGE));
  Run(Action<CNapAction>("AAA", "BBB", true, CDiplomaticAction::ACCEPT));
  // The pact is looked up from BBB's side to show that it binds both, while its first country
  // remains the proposer AAA.
  ASSERT_TRUE(Status("BBB", "AAA").HasNap());
  EXPECT_EQ(Status("AAA", "BBB").GetNap()->GetFirst(), Tag("AAA"));
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), before + GetDefine(DEFINE_DIPLOMACY_NAP_REJECT_RELATION_CHANGE) +
                                                 GetDefine(DEFINE_DIPLOMACY_NAP_RELATION_CHANGE));
  EXPECT_EQ(Level(*Action<CNapAction>("AAA", "CCC", false)), "0") << "no pact to cancel";
}

TEST_F(AgreementActionsTest, APactCannotBeCancelledWhileYoungThenOnlyByTheSideStrongEnoughInEachWindow)
{
  // Fixes the numbers that the cases below rely on: no cancelling for 12 months, then two windows
  // of 6 months that demand a balance of 1.5 and 1.0, and 0.4 after those. If loading fails, the
  // test stops here.
  ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"NAP_UNBREAKABLE_MONTHS", "12"}, {"NAP_FORCE_BALANCE_RULE_MONTHS", "6"},
                                           {"NAP_BREAK_FORCE_BALANCE_1", "1.5"}, {"NAP_BREAK_FORCE_BALANCE_2", "1.0"},
                                           {"NAP_BREAK_FORCE_BALANCE_3", "0.4"}, {"LEAVE_NAP_DIPLO_COST", "1"}}));
  // As a save holds it: the balance 2.000 as the pact was signed, AAA first.
  auto read = std::make_unique<CNap>();
  read->ReadFile(*MakeReader("first = \"AAA\" second = \"BBB\" start_date = \"1936.1.1.0\" balance = 2.000\n"));
  // Restore follows the reading and comes before the pact is registered, so that the register
  // receives a finished relation.
  read->Restore();
  // The plain pointer is taken before ownership moves to the register, which keeps the pact alive
  // for the check below.
  CNap* pact = read.get();
  Register().AddRelation(std::move(read));
  // A balance of 2 means AAA counts as twice as strong as BBB. Seen from BBB it is 1 / 2 = 0.5,
  // the 50 percent in the refusals below.
  ASSERT_EQ(pact->GetBalance(), CFixedPoint(2));
  struct SCase
  {
    const char* today;
    const char* actor;
    const char* other;
    std::string level;
  };
  // Builds the expected refusal from the localised text, with the limit and the current balance in
  // percent: a limit of 1.5 is shown as 150.
  const auto tooLow = [](const char* limit, const char* current)
  {
    LocalisedText text = GetText(TEXT_TAG, "CANCELNAP_TOO_LOW_BALANCE");
    text.SetArgument(CString("LIMIT_PERC"), CString(limit));
    text.SetArgument(CString("CURR_PERC"), CString(current));
    return "1 " + std::string(text.ToString(GetDisplayGrammar()).GetCharPtr());
  };
  LocalisedText soon = GetText(TEXT_TAG, "CANCELNAP_TOO_SOON_DESC");
  soon.SetArgument(CString("MONTHS"), CString("12"));
  const std::string tooSoon = "1 " + std::string(soon.ToString(GetDisplayGrammar()).GetCharPtr());
  // One day short of 12 months even the stronger AAA is refused. On 1937.1.1 AAA's 2.0 meets the
  // limit of 1.5, but BBB's 0.5 does not. On 1937.7.1 the limit is 1.0, still too high for BBB.
  // From 1938.1.1 it is 0.4, which 0.5 meets, and it stays so half a year later.
  const SCase cases[] = {
      {"1936.12.31.0", "AAA", "BBB", tooSoon},
      {"1937.1.1.0", "AAA", "BBB", "3"},
      {"1937.1.1.0", "BBB", "AAA", tooLow("150", "50")},
      {"1937.7.1.0", "BBB", "AAA", tooLow("100", "50")},
      {"1938.1.1.0", "BBB", "AAA", "3"},
      {"1938.7.1.0", "BBB", "AAA", "3"},
  };
  for (const SCase& c : cases)
  {
    State().SetCurrentDate(CTorDate::FromText(c.today));
    EXPECT_EQ(Level(*Action<CNapAction>(c.actor, c.other, false)), c.level) << c.today << " " << c.actor;
  }
  // Set again so that the cancellation does not depend on which case happens to stand last in the
  // table.
  State().SetCurrentDate(CTorDate::FromText("1938.7.1.0"));
  const CFixedPoint before = Status("BBB", "AAA").GetValue();
  State().SetLocalCountry(Tag("BBB"));
  // The weaker side cancels, and the pact it ends is registered with AAA as the first country.
  Run(Action<CNapAction>("BBB", "AAA", false));
  EXPECT_FALSE(Status("AAA", "BBB").HasNap());
  EXPECT_EQ(Count(KEYWORD_NAP, "AAA", "BBB"), 0);
  EXPECT_EQ(Status("BBB", "AAA").GetValue(), before + GetDefine(DEFINE_DIPLOMACY_LEAVE_NAP_RELATION_CHANGE));
  // The 9 is the 10 from SetUp less the leaving cost of 1 defined at the start of this test.
  EXPECT_EQ(Country("BBB").GetDiploInfluence(), CFixedPoint(9));
  EXPECT_EQ(MessageTypes(), std::vector<std::string>{"WECANCELNAP"});
}

TEST_F(AgreementActionsTest, RecognitionWorksAtWarAndWithoutInfluenceAndLeavesBothRecognising)
{
  // This relation stands for recognition that is withheld: BBB does not recognise AAA, while AAA
  // recognises BBB. Recognising therefore ends a relation and does not add one.
  Make<CRecognise>(Tag("BBB"), Tag("AAA"), Today());
  ASSERT_FALSE(Status("AAA", "BBB").RecognisesTarget() && Status("BBB", "AAA").RecognisesTarget());
  EXPECT_EQ(Level(*Action<CRecognitionAction>("AAA", "BBB")), "0") << "AAA recognises BBB already";
  // A country cannot recognise itself.
  EXPECT_EQ(Level(*Action<CRecognitionAction>("BBB", "BBB")), "0");
  // War and an empty influence account are set up on purpose, as both bar other kinds of action;
  // recognition must remain at level 3.
  StartWar(Tag("AAA"), Tag("BBB"));
  Country("BBB").SetDiploInfluence(CFixedPoint());
  EXPECT_EQ(Level(*Action<CRecognitionAction>("BBB", "AAA")), "3");

  const CFixedPoint before = Status("BBB", "AAA").GetValue();
  State().SetLocalCountry(Tag("AAA"));
  Run(Action<CRecognitionAction>("BBB", "AAA"));
  EXPECT_TRUE(Status("AAA", "BBB").RecognisesTarget());
  EXPECT_TRUE(Status("BBB", "AAA").RecognisesTarget());
  EXPECT_TRUE(Status("AAA", "BBB").IsRecognisedByTarget());
  // The relation rises by a fixed 1, not by a define.
  EXPECT_EQ(Status("BBB", "AAA").GetValue(), before + 1);
  EXPECT_EQ(Level(*Action<CRecognitionAction>("BBB", "AAA")), "0");
  EXPECT_TRUE(MessageTypes().empty()) << "the recipient's player hears nothing";
}

TEST_F(AgreementActionsTest, AccessAskedIsPaidAndRefundedOnRefusalAndAccessOfferedIsFreeAndRevokedBothWays)
{
  CFaction allies{CString("allies")};
  Country("AAA").SetFaction(&allies);
  Country("BBB").SetFaction(&allies);
  EXPECT_EQ(Level(*Action<CMilitaryAccessAction>("AAA", "BBB")), "0") << "one faction";
  EXPECT_EQ(Level(*Action<COfferMilitaryAccessAction>("AAA", "BBB")), "0") << "one faction";
  // AAA stays in the faction. It is enough that the two no longer share one.
  Country("BBB").SetFaction(nullptr);
  EXPECT_EQ(Level(*Action<CMilitaryAccessAction>("AAA", "BBB", false)), "0") << "no access to give up";

  // Asked between two computer countries: the refusal refunds and leaves the relation.
  const CFixedPoint before = Status("AAA", "BBB").GetValue();
  Run(Action<CMilitaryAccessAction>("AAA", "BBB"));
  // The price is taken when access is asked for; the refusal that follows brings the influence
  // back to exactly 10.
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_MILACCESS_DIPLO_COST));
  Run(Action<CMilitaryAccessAction>("AAA", "BBB", true, CDiplomaticAction::DECLINE));
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10));
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), before);
  // With a player on one side the refusal also costs relation.
  State().SetController(Tag("BBB"), 1);
  Run(Action<CMilitaryAccessAction>("AAA", "BBB", true, CDiplomaticAction::DECLINE));
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), before + GetDefine(DEFINE_DIPLOMACY_MILACC_DECLINE_RELATION_CHANGE));
  Run(Action<CMilitaryAccessAction>("AAA", "BBB", true, CDiplomaticAction::ACCEPT));
  // Access holds in one direction: AAA may enter BBB's land, but not the other way round.
  EXPECT_TRUE(Status("AAA", "BBB").HasMilitaryAccess());
  EXPECT_FALSE(Status("BBB", "AAA").HasMilitaryAccess());

  // BBB offers AAA nothing new (AAA holds access into BBB already)... but AAA offers BBB access into its land.
  EXPECT_EQ(Level(*Action<COfferMilitaryAccessAction>("BBB", "AAA")), "0");
  // Read afresh and not assumed to be 10, because another refusal and an acceptance have run since
  // the last check.
  const CFixedPoint influence = Country("AAA").GetDiploInfluence();
  Run(Action<COfferMilitaryAccessAction>("AAA", "BBB"));
  Run(Action<COfferMilitaryAccessAction>("AAA", "BBB", true, CDiplomaticAction::ACCEPT));
  // An offer gives access to the recipient, so here the direction is the reverse of the access
  // asked for above.
  EXPECT_TRUE(Status("BBB", "AAA").HasMilitaryAccess());
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), influence) << "an offer costs nothing";
  // Revoking ends both accesses; the offer's diplomat has arrived.
  Status("AAA", "BBB").SetLastSendDiplomatDate(CTorDate::FromText("1900.1.1.0"));
  const CFixedPoint offered = Status("AAA", "BBB").GetValue();
  // AAA takes back its offer, and the access it once asked of BBB ends as well.
  Run(Action<COfferMilitaryAccessAction>("AAA", "BBB", false));
  EXPECT_FALSE(Status("BBB", "AAA").HasMilitaryAccess());
  EXPECT_FALSE(Status("AAA", "BBB").HasMilitaryAccess());
  // A revoke costs a fixed 20 of relation, counted from the value read just before it.
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), offered - 20);
}

TEST_F(AgreementActionsTest, AnEmbargoClosesTheMarketAsARelationOnlyItsMakerLifts)
{
  // A market sized by this test's country table.
  CWorldMarket::DestroyInstance();
  CWorldMarket& market = *CWorldMarket::GetInstance();
  // Trade must be open to begin with, otherwise the closed market below would prove nothing.
  ASSERT_TRUE(market.CanTradeWith(Tag("AAA").GetIndex(), Tag("BBB").GetIndex()));
  Make<CAlliance>(Tag("AAA"), Tag("CCC"), Today());
  EXPECT_EQ(Level(*Action<CEmbargoAction>("AAA", "CCC")), "0") << "an ally";
  EXPECT_EQ(Level(*Action<CEmbargoAction>("AAA", "BBB", false)), "0") << "nothing to lift";
  // With AAA as overlord the same puppet gives two answers: its overlord may embargo it, BBB may
  // not.
  Country("DDD").SetPuppet(true);
  Country("DDD").SetOverlord(Tag("AAA"));
  EXPECT_EQ(Level(*Action<CEmbargoAction>("AAA", "DDD")), "3") << "its own puppet";
  EXPECT_EQ(Level(*Action<CEmbargoAction>("BBB", "DDD")), "0") << "another's puppet";

  const CFixedPoint before = Status("AAA", "BBB").GetValue();
  Run(Action<CEmbargoAction>("AAA", "BBB"));
  // One embargo closes trade in both directions, although only AAA declared it.
  EXPECT_FALSE(market.CanTradeWith(Tag("AAA").GetIndex(), Tag("BBB").GetIndex()));
  EXPECT_FALSE(market.CanTradeWith(Tag("BBB").GetIndex(), Tag("AAA").GetIndex()));
  EXPECT_TRUE(Status("AAA", "BBB").HasEmbargo());
  EXPECT_EQ(Count(KEYWORD_EMBARGO, "AAA", "BBB"), 1);
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), before + GetDefine(DEFINE_DIPLOMACY_EMBARGO_RELATION_CHANGE));
  EXPECT_EQ(Country("AAA").GetDiploInfluence(), CFixedPoint(10) - GetDefine(DEFINE_DIPLOMACY_EMBARGO_DIPLO_COST));
  const std::string request = Action<CEmbargoAction>("AAA", "CCC")->GetRequestText().GetCharPtr();
  // Two line breaks mean three lines of text.
  EXPECT_EQ(std::count(request.begin(), request.end(), '\n'), 2) << "the request, its cost and its threat";

  EXPECT_EQ(Level(*Action<CEmbargoAction>("BBB", "AAA", false)), "0") << "the embargoed country cannot lift it";
  Status("AAA", "BBB").SetLastSendDiplomatDate(CTorDate::FromText("1900.1.1.0"));
  // AAA's diplomat from the embargo is reset just above, so the level shows only whether the
  // embargo may be lifted.
  EXPECT_EQ(Level(*Action<CEmbargoAction>("AAA", "BBB", false)), "3");
  Run(Action<CEmbargoAction>("AAA", "BBB", false));
  // Lifting must open the market again in addition to removing the relation; both are checked
  // because trade and relation are asked for in different places.
  EXPECT_TRUE(market.CanTradeWith(Tag("AAA").GetIndex(), Tag("BBB").GetIndex()));
  EXPECT_FALSE(Status("AAA", "BBB").HasEmbargo());
  EXPECT_FALSE(Status("BBB", "AAA").HasEmbargo());
  EXPECT_EQ(Count(KEYWORD_EMBARGO, "AAA", "BBB"), 0);
}

TEST_F(AgreementActionsTest, ADefencePledgeTakesTheDefenderIntoTheWarsItIsNotInAtOnce)
{
  // BBB fights CCC and DDD; AAA already fights DDD.
  StartWar(Tag("CCC"), Tag("BBB"));
  StartWar(Tag("DDD"), Tag("BBB"));
  StartWar(Tag("AAA"), Tag("DDD"));
  // Counted after the three wars above, so that only what the pledge declares is measured.
  const int32_t wars = State().GetActiveWars().GetSize();
  // Making the relation is what triggers the declaration; no action or day has to run. DDD is
  // skipped, as AAA fights it already, which leaves CCC as the one new enemy.
  Make<CDefend>(Tag("AAA"), Tag("BBB"), Today());
  EXPECT_TRUE(Status("AAA", "BBB").IsDefending());
  EXPECT_TRUE(Status("BBB", "AAA").IsDefended());
  EXPECT_EQ(State().GetActiveWars().GetSize(), wars + 1) << "one declaration";
  const CWar* war = Status("AAA", "CCC").GetWar();
  ASSERT_NE(war, nullptr);
  // AAA enters as the attacker in a war of its own against CCC, not as a member of BBB's war.
  EXPECT_TRUE(war->IsAttacker(Tag("AAA")));
  EXPECT_TRUE(war->IsDefender(Tag("CCC")));
  EXPECT_FALSE(war->IsPartOfWar(Tag("BBB"))) << "the defended country is no enemy";
  EXPECT_EQ(Status("AAA", "BBB").GetWar(), nullptr);

  // A pledge for a country at peace declares nothing.
  TearDown();
  // A fresh world without wars, so the count below can be compared with zero.
  SetUp();
  Make<CDefend>(Tag("CCC"), Tag("AAA"), Today());
  EXPECT_TRUE(Status("CCC", "AAA").IsDefending());
  EXPECT_EQ(State().GetActiveWars().GetSize(), 0);
}
TEST_F(AgreementActionsTest, SharingIsSwitchedOffAndOnlyAStopOfAnAlliesSharingApplies)
{
  // The alliance gets the pair past the test for allies or a common faction, so the refusals below
  // must have another cause. AAA and CCC have no such tie.
  Make<CAlliance>(Tag("AAA"), Tag("BBB"), Today());
  EXPECT_EQ(Level(*Action<CShareTechnologyAction>("AAA", "BBB")), "0") << "no technology may be shared";
  EXPECT_EQ(Level(*Action<CShareTechnologyAction>("AAA", "BBB", false)), "0") << "nothing shared to stop";
  EXPECT_EQ(Level(*Action<CShareTechnologyAction>("AAA", "CCC", false)), "0") << "neither allied nor in one faction";

  // The technology is saved by its index, only when one is set; an index outside the table is refused.
  CTechnologyDataBase& technologies = LoadTechnologies("first = { rifles = { soft_attack = 1 } }");
  const CTechnology* first = technologies.GetTechnology("first");
  auto share = Action<CShareTechnologyAction>("AAA", "BBB");
  // Without a technology the member is left out altogether; no placeholder index is written.
  EXPECT_EQ(WrittenMembers(*share).find("technology"), std::string::npos);
  share->SetTechnology(first);
  const std::string written = WrittenMembers(*share);
  EXPECT_NE(written.find("technology=" + std::to_string(first->GetIndex())), std::string::npos) << written;
  // The first text reads the index back to the same technology object. The second names index 7,
  // which the small table loaded above does not reach, and must leave the action without a
  // technology.
  for (const auto& [text, expected] :
       {std::pair<std::string, const CTechnology*>{"technology = " + std::to_string(first->GetIndex()), first},
        std::pair<std::string, const CTechnology*>{"technology = 7", nullptr}})
  {
    CShareTechnologyAction read;
    read.ReadFile(*MakeReader(text + "\n"));
    EXPECT_EQ(read.GetTechnology(), expected) << text;
  }
  // Done last, because the pointer to the first technology and the action that holds it refer to
  // this database. This class's TearDown does not destroy it.
  CTechnologyDataBase::DestroyInstance();
}
} // namespace

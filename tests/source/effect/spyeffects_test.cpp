/*
 * Runs spy effects from script text against a small world and checks what each one changes, what
 * its tooltip says and what it reports. Most tests go through Resolve, which puts an entry of
 * AAA's card 3 into AAA's network in the target country, lets the network resolve it and hands
 * back the text that the entry then holds. Others run or describe an effect block directly under a
 * scope, outside the resolving of a card entry. Buildings, cards, messages and the always-succeed
 * switch live in shared instances, so the fixture sets them up before each test and takes them
 * down after it.
 */
#include "effect/spyeffects.h"

#include "core/random.h"
#include "country/supportedideology.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "espionage/spyswitches.h"
#include "messages/messagehandler.h"
#include "politics/ideology.h"
#include "province/intellevels.h"
#include "province/nuclearsite.h"
#include "source/trigger/conditionworld_local.h"
#include "state/provinceknowledge.h"
#include "support/recordingeffect.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Card 3's actions, one of each family; every one succeeds at once.
const char* const CARDS =
    "spy_card = { id = 3 desc = agent gender = male skillmin = 0 skillmax = 10\n"
    "  action = { desc = bribe_diplomat time = 0 chance = 100 mission_duration = 30\n"
    "             effect = { bribe_diplomat = { who = from value = 10 } } }\n"
    "  action = { desc = watch time = 0 chance = 100 effect = { surveillance_country = { who = this value = 6 duration = 90 } } }\n"
    "  action = { desc = sabotage time = 0 chance = 100 effect = { sabotage_building = factory } }\n"
    "  action = { desc = strike time = 0 chance = 100 effect = { assassinate_hog = yes } }\n"
    "  action = { desc = blueprint time = 0 chance = 100 effect = { steal_blueprint = yes } }\n"
    "  action = { desc = drain time = 0 chance = 100 effect = { reduce_fuel = 25 } }\n"
    "  action = { desc = thin time = 0 chance = 100 effect = { make_desert = 0.5 } }\n"
    "  action = { desc = hunt time = 0 chance = 100 effect = { expose_spy = yes } }\n"
    "  action = { desc = turn time = 0 chance = 100 effect = { convience_spy = yes } }\n"
    "  action = { desc = party time = 0 chance = 100 effect = { random_party_support = this } }\n"
    "  action = { desc = stir time = 0 chance = 100 effect = { revolt_risk = 2 } }\n"
    "  action = { desc = vanish time = 0 chance = 100 effect = { kill_spy = current } }\n"
    "  action = { desc = peek time = 0 chance = 100 mission_duration = 12 effect = { reveal_fog = 2.5 } }\n"
    "  action = { desc = peek_far time = 0 chance = 100 mission_duration = 12 effect = { reveal_fog = 14 } }\n"
    "  action = { desc = nukes time = 0 chance = 100 mission_duration = 20 effect = { show_nuclear = yes } } }\n"
    "spy_card = { id = 5 desc = mole gender = female skillmin = 0 skillmax = 10\n"
    "  action = { desc = listen time = 9 chance = 100 effect = { set_country_flag = listened } } }\n";

// AAA (played here) holds 1, BBB 2 and CCC 3. AAA has card 3 at skill 4, CCC card 5; the building type factory.
class SpyEffectTest : public ConditionWorldTest
{
protected:
  // Before the provinces, which make a record of each type.
  void LoadDefinitions() override
  {
    // The sabotage action in CARDS and Factory() both look this type up by its key, so the key has
    // to stay the same in all three places.
    CBuildingDataBase::GetInstance()->Load(*MakeReader("factory = { }\n"));
    // This template is what lets the effect "silo = yes" put a special building into a province;
    // the nuclear site test makes its four sites that way.
    CEconomyBuildingTemplateDataBase::GetInstance()->Load(
        MakeReader("silo = { type = special_building }\n", false, "economy_buildings.txt"));
  }
  // The building database is emptied but kept, the template database is dropped altogether. Both
  // are shared by all tests of the program, so what stayed behind would meet the next test's load.
  void DestroyDefinitions() override
  {
    CEconomyBuildingTemplateDataBase::DestroyInstance();
    CBuildingDataBase::GetInstance()->Clear();
  }
  void SetUp() override
  {
    // A fatal failure inside the base class's SetUp only returns from that function. Without this
    // check the lines below would go on in a world that was not fully built.
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    Hold(1, "AAA");
    Hold(2, "BBB");
    Hold(3, "CCC");
    CCurrentGameState::GetInstance()->SetController(Tag("AAA"), 1);
    // Registered before the first Resolve, as ReportedResult reads the messages that a resolved
    // action leaves in the handler.
    for (const char* type : {"WEDOSPYACTION", "THEYDOSPYACTION"})
      CMessageHandler::Get().AddMessageType(CString(type));
    // Definitions come before the cards, since Give builds a card from nothing but its id. Ids 6
    // and 7, which two tests give out later, are not defined in CARDS and serve only for checks of
    // skill and ownership.
    CSpyCardDatabase::AccessInstance().Load(*MakeReader(CARDS));
    Give("AAA", 3, 4);
    Give("CCC", 5, 2);
    // Takes luck out of whether an action succeeds, so that a failed expectation points to the
    // effect. The switch is not part of the world, which is why TearDown has to set it back
    // itself.
    SetSpiesAlwaysSucceed(true);
  }
  void TearDown() override
  {
    SetSpiesAlwaysSucceed(false);
    // The handled messages go with the handler. ReportedResult takes the newest one, so a message
    // left over here could answer for the next test.
    CMessageHandler::DestroyInstance();
    CSpyCardDatabase::DestroyInstance();
    ConditionWorldTest::TearDown();
  }

  // The name has two halves parted by a slash, and the expected reports show only the first:
  // "Mole" for "Mole/Shade". Every id other than 5 gets the second name, so tests that tell spies
  // apart by name need card 5. The country owns the card afterwards.
  static void Give(const char* country, int32_t id, int32_t skill)
  {
    auto card = std::make_unique<CSpyCard>(id);
    card->SetName(CString(id == 5 ? "Mole/Shade" : "Ash/Grey"));
    card->SetSkill(skill);
    Country(country).AddSpyCard(std::move(card));
  }
  // Gives the network itself and not a copy, so what Place and Resolve do to it stays for the rest
  // of the test. The pointer is not checked: the owner must have a network in the target country,
  // which may be its own, as when AAA hunts spies at home.
  static CSpyPresence& Presence(const char* owner, const char* target)
  {
    return *Country(owner).GetSpyPresence(Tag(target));
  }
  // A card entry of the owner in the target's province, its network on a card mission.
  static void Place(const char* owner, const char* target, const char* action, int32_t card, int32_t province,
                    int32_t missionValue = 0)
  {
    Presence(owner, target).AddCard(CString(action), card, province, missionValue, CTorDate());
    Presence(owner, target).SetMission(SPYMISSION_SPY_ACTION);
  }
  // AAA's card 3 carries out the action in the target's province; the text its entry reported.
  static std::string Resolve(const char* action, const char* target, int32_t province, int32_t missionValue = 0)
  {
    CSpyPresence& presence = Presence("AAA", target);
    // Cleared so that the entry placed next has index 0, the one that is resolved and read below.
    // In a test with a table of cases, the entry of the case before would otherwise stand in front
    // of it. Only the acting country's network is emptied; a spy that CCC has placed in the same
    // target stays.
    presence.ClearCards();
    Place("AAA", target, action, 3, province, missionValue);
    presence.ResolveCardAction(0, Tag("AAA"), Tag(target));
    // The entry outlives its spy: after "vanish" card 3 is gone from AAA, yet its report is still
    // read here. An action that writes no report, such as "blueprint", gives an empty text.
    return presence.GetCardResults()[0].GetCharPtr();
  }
  // Looks only at the newest handled message, so it has to be called before another action
  // reports. The two bracketed texts keep a missing message apart from a message without a RESULT
  // variable when a comparison fails.
  static std::string ReportedResult()
  {
    const auto& messages = CMessageHandler::Get().GetHandledMessages();
    if (messages.empty())
      return "<no message>";
    for (const STextVariable& variable : messages.back().GetTextVariables())
      if (variable.key == "RESULT")
        return variable.value.GetCharPtr();
    return "<no result>";
  }
  // The pointer is borrowed from the country's list and is null when no key matches. An entry
  // without a modifier behind it is passed over before its key is read.
  static CTimedModifier* TimedModifier(const char* country, const char* key)
  {
    for (const std::unique_ptr<CTimedModifier>& timed : Country(country).GetTimedModifiers())
      if (timed->GetModifier() != nullptr && timed->GetModifier()->GetKey() == key)
        return timed.get();
    return nullptr;
  }
  static CBuilding* Factory() { return CBuildingDataBase::GetInstance()->GetBuilding(CString("factory")); }
  // A province without a record of the type and one whose level is zero both give zero, so a
  // caller can't tell them apart.
  CFixedPoint FactoryLevel(int32_t province)
  {
    const CProvinceBuilding* record = Province(province).GetBuilding(Factory());
    return record != nullptr ? record->GetCurrent() : CFixedPoint();
  }

  // Each entry is a key, a semicolon, the text and a semicolon. Several keys are built from the
  // desc of an action in CARDS, such as hunt_result, turn_result, stir_result and thin_title, so
  // renaming a desc there needs the same change here. The bare key _effect serves foil_spy, which
  // is described outside a card action. Reports are compared whole, down to the line break that
  // some of them end with.
  ScopedTexts m_Texts{
      "BIAS_CHANGE;$ACTIVE$ likes $PASSIVE$ by $MUCH$;\nBIAS_CHANGE_SHORT;we like $PASSIVE$ by $MUCH$;\n"
      "surveillance_country_effect;watching $COUNTRY$;\nAny;anyone;\nany;anywhere;\n"
      "sabotage_building_result;$TYPE$ in $PROVINCE$: $DAMAGE$ of $MAX$;\n"
      "sabotage_building_effect;sabotage $NAME$ of $COUNTRY$;\nsabotage_anytype;any building;\n"
      "assassinate_hos_hog_fail;nobody to kill;\nassassinate_hog_effect;kill the $NAME$ of $COUNTRY$;\n"
      "reduce_fuel_result;$COUNTRY$ lost $FUEL$ fuel;\nreduce_fuel_effect;burn $COUNTRY$'s fuel;\n"
      "make_desert_result;$NUM$ thinned in $PROV$;\nmake_desert_effect;thin $COUNTRY$ in $PROV$;\n"
      "spy_mission_no_effect;$MISSION$ did nothing in $PROV$;\nthin_title;Thinning;\n"
      "hunt_result;$NAME$ ($LEVEL$) of $COUNTRY$ in $PROVINCE$ on $MISSION$;\nturn_result;turned $NAME$ of $COUNTRY$;\n"
      "spy_mission_no_target;no spy there;\nlisten_title;Listening;\n"
      "support_random_party_result;$COUNTRY$ backs $IDOLG$;\n"
      "SUPPORT_RANDOM_PARTY_EFFECT;a party of $TARGET_COUNTRY$;\n"
      "stir_result;risk $OLDVALUE$ to $NEWVALUE$ in $PROVINCE$;\n"
      "kill_own_spy_result;$NAME$ lost in $COUNTRY$;\nagent_card;the agent;\n"
      "_effect;foiling in $COUNTRY$;\nSPYCARD_MINSKILL_EFFECT;spies at least $VALUE$;\n"
      "detect_spy_effect;hunting in $COUNTRY$;\n"
      "reveal_fog_result;$NAME$ seen at $LEVEL$ for $DAYS$ days;\nreveal_fog_effect;look into $COUNTRY$ at $LEVEL$;\n"
      "show_nuclear_result;the silos of $COUNTRY$;\n"};
};
} // namespace

// Amounts are compared raw, in thousandths, so 2.5 is 2500. GetTarget is asked under a scope of
// CCC, which makes CCC the answer for "this" alone; a number or an unknown word leaves the null
// tag "---", and a word or tag leaves the amount at 0.
TEST_F(SpyEffectTest, TheValueIsACountryThisFromOrANumber)
{
  struct Case
  {
    const char* script;
    int32_t amount;
    const char* target;
    bool isThis;
  };
  const Case cases[] = {
      {"sabotage_equipment = 3", 3000, "---", false},
      {"sabotage_equipment = 2.5", 2500, "---", false},
      {"reduce_supply = this", 0, "---", true},
      // A word that begins with a tag is that country, digits and all.
      {"reduce_fuel = BBB12", 0, "BBB", false},
      {"reduce_fuel = words", 0, "---", false},
  };
  for (const Case& c : cases)
  {
    const std::unique_ptr<CEffect> block = ReadEffectBlock(c.script);
    // The effect belongs to the block, so the block is kept in a variable for as long as the
    // pointer is used.
    const auto* spy = dynamic_cast<const CSpyEffect*>(block->GetChildren().GetHeadData());
    ASSERT_NE(spy, nullptr) << c.script;
    EXPECT_EQ(spy->GetAmount().GetRaw(), c.amount) << c.script;
    EXPECT_STREQ(spy->GetTarget(ScopeOf("CCC")).GetTag(), c.isThis ? "CCC" : c.target) << c.script;
  }

  // Every card of the scope's country below the skill rises to it; "this" is no number.
  Give("AAA", 5, 1);
  Give("AAA", 6, 9);
  // The skills stand at 4, 1 and 9 before this runs. Only the 1 is below 3 and rises; the better
  // spies are not pulled down to it.
  RunEffectBlock("spy_card_skill = 3", ScopeOf("AAA"));
  std::vector<int32_t> skills;
  for (const std::unique_ptr<CSpyCard>& card : Country("AAA").GetSpyCards())
    skills.push_back(card->GetSkill());
  EXPECT_EQ(skills, (std::vector<int32_t>{4, 3, 9}));
  // "this" leaves the amount at 0, as in the table above. No skill is below 0, so card 5 keeps the
  // 3 it has just been given.
  RunEffectBlock("spy_card_skill = this", ScopeOf("AAA"));
  EXPECT_EQ(Country("AAA").FindSpyCard(5)->GetSkill(), 3);
}

TEST_F(SpyEffectTest, TooltipsFollowTheKeyTextOrTheirOwnKey)
{
  const std::string bbb = Name("BBB");
  const std::string aaa = Name("AAA");
  struct Case
  {
    const char* script;
    const char* country;
    std::string text;
  };
  // FROM is AAA in each case, so "who = from" names AAA. The short form "we like" appears when the
  // scope's country is AAA, the played one; another country is named in full. The letter after
  // \xA7 is a colour, red below zero, green above and yellow at zero, with W going back to white.
  // The bribe of -2.5 is shown as -3, a half rounded away from zero.
  const Case cases[] = {
      {"sabotage_building = factory", "BBB",
       "   sabotage " + std::string(Factory()->GetName().GetCharPtr()) + " of " + bbb},
      {"sabotage_building = nothing_of_the_kind", "BBB", "   sabotage any building of " + bbb},
      {"reduce_fuel = 10", "BBB", "   burn " + bbb + "'s fuel"},
      {"make_desert = 0.5", "BBB", "   thin " + bbb + " in anywhere"},
      {"foil_spy = yes", "BBB", "   foiling in " + bbb},
      {"detect_spy = yes", "BBB", "   hunting in " + bbb},
      // The acting spy's own text, whose arguments only the run knows.
      {"kill_spy = current", "BBB", "   NO_TEXT_FOR_KEY NAME lost in NO_TEXT_FOR_KEY COUNTRY"},
      {"random_party_support = BBB", "AAA", "   a party of " + bbb},
      {"random_party_support = nobody", "AAA", "   a party of anywhere"},
      {"spy_card_skill = 4", "AAA", "   spies at least 4"},
      {"bribe_diplomat = { who = from value = -2.5 }", "BBB", "   " + bbb + " likes " + aaa + " by \xA7R-3\xA7W"},
      {"bribe_diplomat = { who = CCC value = 4 }", "AAA", "   we like " + Name("CCC") + " by \xA7G" "4\xA7W"},
      {"bribe_diplomat = { who = XYZ value = 0 }", "BBB", "   " + bbb + " likes anyone by \xA7Y" "0\xA7W"},
      {"surveillance_country = { who = nobody }", "BBB", "   watching anyone"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DescribeEffectBlock(c.script, ScopeOf(c.country, "AAA")), c.text) << c.script;
}

TEST_F(SpyEffectTest, ACardActionOfEachFamilyChangesItsTargetAndReportsToBothCountries)
{
  CGoodsPool& fuel = Country("BBB").GetPool();
  // Chosen for round numbers: a loss of 25 percent of 400 is 100, which the report names, and 300
  // remain for the check.
  fuel.Set(GOODS_FUEL, CFixedPoint(400));
  struct Case
  {
    const char* family;
    const char* action;
    const char* target;
    int32_t province;
    std::function<void()> arrange;
    std::function<void()> check;
    std::string result;
  };
  const std::string two = Province(2).GetName().GetCharPtr();
  const std::string one = Province(1).GetName().GetCharPtr();
  // The cases share one world and run in order, so what one changes is still there for the next.
  // The expected texts are built together with the table, before any action has run. The party is
  // drawn only when its action runs, so "<party>" is a marker that the loop below replaces by the
  // drawn one.
  const Case cases[] = {
      {"bribery", "bribe_diplomat", "BBB", 2, [] {},
       []
       {
         // The bias is held by BBB, whose opinion changes, and its key names AAA. Surveillance
         // lies the other way round: AAA, which watches, holds a modifier whose key names BBB.
         const CTimedModifier* bias = TimedModifier("BBB", "country_bias_towards_AAA");
         ASSERT_NE(bias, nullptr);
         CTorDate end = CCurrentGameState::GetInstance()->GetCurrentDate();
         EXPECT_GT(bias->GetDate(), end) << "for the action's 30 days";
       },
       Name("BBB") + " likes " + Name("AAA") + " by \xA7G" "10\xA7W"},
      {"surveillance", "watch", "BBB", 2, [] {},
       [] { EXPECT_NE(TimedModifier("AAA", "country_surveillance_BBB"), nullptr); }, "watching " + Name("BBB")},
      {"sabotage", "sabotage", "BBB", 2, [this] { Province(2).BuildBuilding(Factory(), CFixedPoint(1), true); },
       [this] { EXPECT_EQ(FactoryLevel(2), CFixedPoint()); },
       std::string(Factory()->GetName().GetCharPtr()) + " in " + two + ": 3 of 1\n"},
      {"assassination without a holder", "strike", "BBB", 2, [] {}, [] {}, "nobody to kill"},
      {"intelligence", "blueprint", "BBB", 2, [] {}, [] {}, ""},
      {"subversion", "drain", "BBB", 2, [] {},
       [] { EXPECT_EQ(Country("BBB").GetPool().Get(GOODS_FUEL), CFixedPoint(300)); }, Name("BBB") + " lost 100 fuel\n"},
      {"subversion without hostile units", "thin", "BBB", 2, [] {}, [] {}, "Thinning did nothing in " + two + "\n"},
      {"counter-espionage", "hunt", "AAA", 1, [] { Place("CCC", "AAA", "listen", 5, 1); },
       [] { EXPECT_TRUE(Country("CCC").FindSpyCard(5)->IsExposed()); },
       "Mole (2) of " + Name("CCC") + " in " + one + " on Listening"},
      {"counter-espionage without a spy", "hunt", "AAA", 2, [] {}, [] {}, "no spy there"},
      {"party support", "party", "BBB", 2, [] {},
       []
       {
         // The draw is expected to avoid the ruling ideology, which can be asked for only if there
         // is a second one to choose.
         const CIdeology* supported = GetSupportedIdeology(Tag("BBB").GetIndex());
         if (CIdeologyDataBase::GetInstance()->GetIdeologyCount() >= 2)
           EXPECT_NE(supported, &Country("BBB").GetRulingIdeology());
       },
       "<party>"},
      {"revolt risk", "stir", "BBB", 2, [] {}, [this] { EXPECT_EQ(Province(2).GetBaseRevoltRisk(), CFixedPoint(2)); },
       "risk 0 to 2 in " + two},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.family);
    c.arrange();
    // Each case gets the mission value 25, though not each one shows it. For the sabotage it
    // triples the damage: the one level that can be drawn from a factory of level 1 becomes 3,
    // hence "3 of 1" in the report while the level itself stops at zero.
    const std::string result = Resolve(c.action, c.target, c.province, 25);
    // An ASSERT inside a check leaves only that lambda; the comparisons of the report below still
    // run for the same case.
    c.check();
    if (c.result == "<party>")
    {
      const CIdeology* supported = GetSupportedIdeology(Tag("BBB").GetIndex());
      ASSERT_NE(supported, nullptr);
      EXPECT_EQ(result, Name("BBB") + " backs " + supported->GetPartyName(Tag("BBB")).GetCharPtr());
    }
    else
      EXPECT_EQ(result, c.result);
    // The players hear what the entry holds once the action has run.
    EXPECT_EQ(ReportedResult().substr(0, result.size()), result);
    // Card 3 serves all the cases, so it has to be home again after each one. It also has to exist
    // still, which is why kill_spy has a test of its own: that action takes the card from AAA, and
    // this look-up would then give null.
    EXPECT_FALSE(Country("AAA").FindSpyCard(3)->IsOnMission());
  }
}

TEST_F(SpyEffectTest, ASabotageDrawsTheDamageAndNeverLeavesLessThanNothing)
{
  Province(2).BuildBuilding(Factory(), CFixedPoint::FromRaw(4500), true);
  // Fixes the draw, so each run of the test sees the same damage. The bounds below don't depend on
  // which damage the seed gives.
  SetRandomSeed(7);
  SeedRandom();
  const std::string result = Resolve("sabotage", "BBB", 2);
  const CFixedPoint left = FactoryLevel(2);
  // Damage comes in whole levels while the building starts at 4.5, so the half is left over and
  // the division is exact: a damage of 3 leaves 1500, and (4500 - 1500) / 1000 is 3.
  const int32_t damage = (4500 - left.GetRaw()) / 1000;
  EXPECT_GE(damage, 1);
  EXPECT_LE(damage, 4);
  EXPECT_EQ(result, std::string(Factory()->GetName().GetCharPtr()) + " in " + Province(2).GetName().GetCharPtr() +
                        ": " + std::to_string(damage) + " of 4\n");

  // A mission value of 25 triples the damage: three levels of a single one leave none, not minus two.
  Province(2).BuildBuilding(Factory(), CFixedPoint(1), true);
  Resolve("sabotage", "BBB", 2, 25);
  EXPECT_EQ(FactoryLevel(2), CFixedPoint());
}

TEST_F(SpyEffectTest, TurnedAndKilledSpiesChangeHandsOrLeaveAndTheirLookUpsFollow)
{
  // Two networks in AAA are at work here: CCC's holds the spy to be turned, AAA's own holds the
  // card that turns it. Resolve clears only the second, so this entry survives until the action
  // finds it.
  Place("CCC", "AAA", "listen", 5, 1);
  const std::string turned = Resolve("turn", "AAA", 1);
  EXPECT_EQ(turned, "turned Mole of " + Name("CCC"));
  EXPECT_EQ(Country("CCC").FindSpyCard(5), nullptr);
  ASSERT_NE(Country("AAA").FindSpyCard(5), nullptr);
  EXPECT_EQ(Country("AAA").FindSpyCard(5)->GetSkill(), 2);
  // The entry has to leave CCC's network along with the card, or it would name a card that CCC no
  // longer has.
  EXPECT_EQ(Presence("CCC", "AAA").GetCardCount(), 0);

  // Without an entry of the acting card there is no slot: the spy is turned all the same, nothing is written.
  Give("CCC", 7, 1);
  Place("CCC", "AAA", "listen", 7, 1);
  CEventScope scope = ScopeOf("AAA", "AAA", 1);
  // An index past the end: AAA's network at home holds at most the single entry that Resolve
  // placed there.
  scope.value = 4;
  RunEffectBlock("convience_spy = yes", scope);
  EXPECT_NE(Country("AAA").FindSpyCard(7), nullptr);

  // The acting spy itself: gone from its country, the report added to its entry.
  const std::string vanished = Resolve("vanish", "BBB", 2);
  // The report calls the spy by the text agent_card, formed from the desc of card 3, and not by
  // its own name "Ash".
  EXPECT_EQ(vanished, "the agent lost in " + Name("BBB") + "\n");
  EXPECT_EQ(Country("AAA").FindSpyCard(3), nullptr);
}

TEST_F(SpyEffectTest, RevoltRiskWithoutACardChangesTheProvinceAndWritesNoResult)
{
  // The entry is there on purpose: it could take a result, so an empty text at the end shows that
  // the effect left it alone and not that there was nowhere to write.
  Place("AAA", "BBB", "stir", 3, 2);
  RunEffectBlock("revolt_risk = 1.5", ScopeOf("BBB", "AAA", 2));
  EXPECT_EQ(Province(2).GetBaseRevoltRisk(), CFixedPoint::FromRaw(1500));
  EXPECT_EQ(Presence("AAA", "BBB").GetCardResults()[0], CString());
}

TEST_F(SpyEffectTest, AFogRevealGrantsTheRoundedLevelWithinTheScaleForTheActionsDays)
{
  const std::string two = Province(2).GetName().GetCharPtr();
  struct Case
  {
    const char* action;
    int32_t level;
  };
  // Both actions reveal the same province to the same country. The second runs while the reveal of
  // the first is still recorded, and its level of 10 must be the one found afterwards.
  for (const Case& c : {Case{"peek", 2}, Case{"peek_far", 10}})
  {
    const std::string result = Resolve(c.action, "BBB", 2);
    const CProvinceKnowledge::SReveal* reveal =
        GetProvinceKnowledge(*CCurrentGameState::GetInstance()).FindReveal(2, Tag("AAA").GetIndex());
    ASSERT_NE(reveal, nullptr) << c.action;
    // A half goes to the even neighbour here: 2.5 gives 2, while the 3.5 of the tooltip below
    // gives 4. The 14 of "peek_far" is held at 10, the top of the scale.
    EXPECT_EQ(reveal->level, c.level) << c.action;
    // The action's mission_duration counts days, the reveal keeps hours: 12 days are 288 hours,
    // and the report turns them back into days.
    EXPECT_EQ(reveal->hours, 12 * 24) << c.action;
    EXPECT_EQ(reveal->start, CCurrentGameState::GetInstance()->GetCurrentDate()) << c.action;
    EXPECT_EQ(result, two + " seen at " + GetIntelLevelText(c.level).GetCharPtr() + " for 12 days\n") << c.action;
  }
  EXPECT_EQ(DescribeEffectBlock("reveal_fog = 3.5", ScopeOf("BBB", "AAA")), "   look into " + Name("BBB") + " at 4");
}

TEST_F(SpyEffectTest, NuclearSitesAreWalkedByTheGamesGeneratorFromTheFirstAndShownForTheActionsDays)
{
  for (const int32_t id : {2, 4, 5, 6})
  {
    Hold(id, "BBB");
    RunEffectBlock("silo = yes", ScopeOf("BBB", "---", id));
    // The building carries a country of its own beside the holder of the province, so it is set
    // here as well.
    Province(id).GetProvinceEconomy().GetSpecialBuilding()->SetCountry(Tag("BBB"));
    ASSERT_NE(Province(id).GetSpecialBuilding(), nullptr) << id;
  }
  // Province 3 belongs to CCC and has no silo. It is asked about too, so that a site shown by
  // mistake would turn up in the list.
  const auto shown = []
  {
    std::vector<int32_t> ids;
    for (const int32_t id : {2, 3, 4, 5, 6})
      if (CNuclearSites::IsShown(id, CCurrentGameState::GetInstance()->GetCurrentDate()))
        ids.push_back(id);
    return ids;
  };
  // Skill 4 of four sites: a stride of one, so the walk steps by one or two.
  for (int32_t run = 0; run < 2; ++run)
  {
    // Shown sites stay remembered after an action. Without this the second run would still see
    // those of the first, and equal lists would prove nothing about the seed.
    CNuclearSites::ForgetAll();
    SetRandomSeed(11);
    SeedRandom();
    Resolve("nukes", "BBB", 2);
    EXPECT_EQ(shown().front(), 2) << "the first is always shown";
    // Static so that the list of run 0 is still there in run 1; a plain local would start empty on
    // each pass of the loop.
    static std::vector<int32_t> first;
    if (run == 0)
      first = shown();
    else
      EXPECT_EQ(shown(), first) << "one seed, one walk";
  }
  EXPECT_EQ(Presence("AAA", "BBB").GetCardResults()[0], CString("the silos of ") + Tag("BBB").GetName());
  // Skill 1: no stride, every site.
  CNuclearSites::ForgetAll();
  Country("AAA").FindSpyCard(3)->SetSkill(1);
  Resolve("nukes", "BBB", 2);
  EXPECT_EQ(shown(), (std::vector<int32_t>{2, 4, 5, 6}));
  const SNuclearSite* site = CNuclearSites::Find(6);
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->days, 20);
  CTorDate later = CCurrentGameState::GetInstance()->GetCurrentDate();
  // The site was shown for 20 days, so 21 days on it is past its time, whether or not the last day
  // itself still counts.
  later.AddDays(21);
  EXPECT_FALSE(CNuclearSites::IsShown(6, later));
}

TEST_F(SpyEffectTest, TheSatellitesGlobalViewSeesEveryProvinceAtTheHighestLevel)
{
  // After the day's first recompute, as the day's spy and satellite actions come.
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  RecomputeProvinceKnowledge(state);
  // The scope's country is BBB, but the one that gains the view is the FROM country, AAA. Province
  // 3 is CCC's, so checking it shows that the view is not limited to the scope's country.
  RunEffectBlock("sat_global_view = yes", ScopeOf("BBB", "AAA"));
  CProvinceKnowledge& knowledge = GetProvinceKnowledge(state);
  for (const int32_t id : {2, 3, 6})
  {
    const CProvinceKnowledge::SReveal* reveal = knowledge.FindReveal(id, Tag("AAA").GetIndex());
    ASSERT_NE(reveal, nullptr) << id;
    EXPECT_EQ(reveal->level, 10) << id;
    // The reveal is the grant, GetLevel what AAA sees. Both are read without another recompute, so
    // the grant has to take effect at once.
    EXPECT_EQ(knowledge.GetLevel(id, Tag("AAA").GetIndex()), 10) << id;
  }
  EXPECT_EQ(knowledge.FindReveal(0, Tag("AAA").GetIndex()), nullptr) << "province 0 is none";
}

TEST_F(SpyEffectTest, AnUnknownKeyInABriberyBlockIsOneErrorLineAndTheBlockReadsOn)
{
  // Recording starts before the block is read, since the error is reported while reading.
  RecordingLog log({LOG_ERROR});
  const std::unique_ptr<CEffect> block =
      ReadEffectBlock("bribe_diplomat = { who = from colour = { 3 } value = 2 duration = 9 }");
  const auto* bribe = dynamic_cast<const CBiasChangeEffect*>(block->GetChildren().GetHeadData());
  ASSERT_NE(bribe, nullptr);
  EXPECT_EQ(bribe->GetValue(), CFixedPoint(2));
  EXPECT_EQ(bribe->GetDuration(), 9);
  EXPECT_TRUE(bribe->IsFrom());
  const std::vector<std::string> errors = log.TrimmedTexts(LOG_ERROR);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("colour"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("test.txt"), std::string::npos) << errors[0];
}

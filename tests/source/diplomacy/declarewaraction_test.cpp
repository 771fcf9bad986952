/*
 * Tests a war declaration up to the moment it would be carried out: its names, copies, list of
 * aggressors, permission levels with their reasons, player texts and saved form. The fixture keeps
 * five countries in a world that Restart tears down and rebuilds, so each row of a case table
 * starts from the same state. Declaration builds an action through the factory from a keyword,
 * sets both countries and generates the list at once. Wars, pacts and factions therefore have to
 * be in place before it is called, or the list has to be generated again. Longer texts are
 * gathered into one string and compared with a golden file.
 */
#include "diplomacy/declarewaraction.h"

#include "config/rule.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "politics/faction.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string ReadData(const char* path) { return ReadWholeFile(std::string(KESTREL_DATA_DIR) + "/" + path); }

// Gives the tests a std::string, which joins with + and compares by content in the expectations.
std::string Str(const CString& text) { return text.GetString(); }

// Five countries with influence to spare and no neutrality; AAA plays by the limited war rule. A declaration
// costs 10 influence, and a neutrality above 50 (60 for a limited defensive war) forbids one.
class DeclareWarTest : public DiplomacyWorldTest
{
public:
  // A fatal failure inside a called function only leaves that function. The wrappers make SetUp
  // stop as well, so no world is built on defines that failed to load.
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(DiplomacyWorldTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"WARDEC_DIPLO_COST", "10"},
                                             {"WARDEC_BELIGERENCY", "2.5"},
                                             {"NEUTRALITY_CHANCE_DOW", "50"},
                                             {"NEUTRALITY_CHANCE_DEFENSIVE_WAR", "60"}}));
    // The database is made from one blob, so both files are joined first. Blocking reasons can
    // spell out a date, such as "10 June, 1938", next to the diplomacy texts.
    const std::string texts = ReadData("localisation/diplomacy.csv") + ReadData("localisation/calendar.csv");
    CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
    Restart();
  }

  // The world goes first, while the fixture's factions, rules, unit and province still exist,
  // because the countries hold plain pointers to them.
  void TearDown() override
  {
    ClearWorld();
    CreateTextDatabase(CByteBlob(), 1);
    DiplomacyWorldTest::TearDown();
  }

  // Expects a cleared state: it makes the countries again and gives each the same influence,
  // neutrality and land, so a case only has to state what differs.
  void MakeWorld()
  {
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD", "EEE"});
    // The cases choose their dates around this one: a last war on 1 May 1938 is a month old and
    // still a truce, and a pact from 1930 is old enough to break.
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    m_Rules.SetValue(RULE_LIMITED_WAR, true);
    // Incremented before use, so the five countries own provinces 101 to 105, one each and none
    // shared.
    int32_t province = 100;
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
    {
      Country(letters).SetDiploInfluence(CFixedPoint(20));
      Country(letters).SetNeutrality(CFixedPoint());
      // A province of its own: it exists, and its knowledge of the others is kept.
      Country(letters).GetOwnedProvinceList().Append(++province);
    }
    // AAA only borrows the fixture's rule set. The other four get none here, which is enough
    // because AAA is the actor in the permission cases.
    Country("AAA").SetRules(&m_Rules);
  }

  // Takes the world apart from the users to the used: pointers to an object are dropped before the
  // object is destroyed. It also runs before the first world is made, hence the null checks on
  // country and unit.
  void ClearWorld()
  {
    // Countries let go of their factions here because the factions themselves are destroyed
    // further down.
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      if (Tag(letters).GetCountry() != nullptr)
        Country(letters).SetFaction(nullptr);
    if (m_Unit != nullptr)
    {
      // The unit is taken out of AAA's list and out of its province before it is freed. The
      // province may go only after that, since the unit points to it.
      Country("AAA").RemoveUnit(m_Unit.get());
      m_Unit->SetLocation(nullptr);
      m_Unit.reset();
    }
    m_Province.reset();
    // Without this, a limited war right granted by a faction in one case would still be in the set
    // when the next case begins. The other set needs no clearing, as MakeWorld writes its one
    // value again.
    m_OwnRules.Clear();
    for (auto& faction : m_Factions)
      faction.reset();
    // Comes last because the steps above still reach the countries through their tags.
    ResetEveryCountryAndDestroyGameState();
  }

  // The next world: countries, relations and wars made anew.
  void Restart()
  {
    ClearWorld();
    MakeWorld();
  }

  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }

  // A war of the game state, which owns it.
  static CWar& War(std::initializer_list<const char*> attackers, std::initializer_list<const char*> defenders,
                   bool defensiveLimited = false)
  {
    auto* war = new CWar(CString("war"));
    State().GetActiveWars().Append(war);
    for (const char* letters : attackers)
      war->AddAttacker(Tag(letters));
    for (const char* letters : defenders)
      war->AddDefender(Tag(letters));
    war->SetDefensiveLimited(defensiveLimited);
    // Each country keeps its own view of whom it fights. It is refreshed once both sides and the
    // flag are complete, otherwise a list generated next would work from the earlier state.
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      Country(letters).UpdateAtWar();
    return *war;
  }

  // A faction whose members are the letters in order, the first its leader.
  void Faction(int32_t slot, std::initializer_list<const char*> members)
  {
    // Filling a slot again destroys the faction it held while countries may still point to it, so
    // a slot is used once per world. Slot 0 is named axis, slot 1 allies.
    m_Factions[slot] = std::make_unique<CFaction>(CString(slot == 0 ? "axis" : "allies"));
    for (const char* letters : members)
    {
      // Membership has two halves, the country's pointer and the faction's member list, and both
      // are set.
      Country(letters).SetFaction(m_Factions[slot].get());
      m_Factions[slot]->AddMember(Tag(letters));
    }
  }

  // AAA's own set rebuilt from a faction of its own whose definition grants limited wars, then, unless it
  // stays, rebuilt again after leaving it.
  void RulesFromFaction(bool stays)
  {
    // AAA is moved off the set in which MakeWorld switched limited wars on, so the right can only
    // come from the faction.
    Country("AAA").SetRules(&m_OwnRules);
    Faction(1, {"AAA"});
    m_Factions[1]->ReadFile(*MakeReader("tag = allies rule = { limited_war = yes }"));
    Country("AAA").UpdateRules();
    // Shows that the right really was granted. Otherwise the variant that leaves the faction could
    // pass without having lost anything.
    ASSERT_TRUE(m_OwnRules.GetValue(RULE_LIMITED_WAR));
    if (stays)
      return;
    Country("AAA").SetFaction(nullptr);
    Country("AAA").UpdateRules();
  }

  static void Ally(const char* first, const char* second) { Make<CAlliance>(Tag(first), Tag(second), Today()); }

  // Being a puppet takes both the flag and the overlord's tag.
  static void Puppet(const char* puppet, const char* overlord)
  {
    Country(puppet).SetPuppet(true);
    Country(puppet).SetOverlord(Tag(overlord));
  }

  // An army of AAA standing in a province that the letters' country controls.
  void ArmyIn(const char* controller, CUnit::EKind kind = CUnit::KIND_ARMY)
  {
    // The province belongs to the fixture and not to the game state. It is kept in a member
    // because the unit goes on pointing to it after this helper returns.
    m_Province = std::make_unique<CProvince>(7);
    m_Province->SetController(Tag(controller));
    m_Unit = std::make_unique<CUnit>(kind, Tag("AAA"));
    m_Unit->SetLocation(m_Province.get());
    Country("AAA").AddUnit(m_Unit.get());
  }

  // Goes through the factory and not a constructor, so the keyword alone decides value and flag.
  static std::unique_ptr<CDeclareWarAction> Declaration(const char* actor, const char* recipient, int32_t keyword)
  {
    std::unique_ptr<CDiplomaticAction> made(DiplomaticActionFactory(keyword));
    auto* war = dynamic_cast<CDeclareWarAction*>(made.get());
    EXPECT_NE(war, nullptr);
    // Ownership passes from the base pointer to the derived one. Without the release both smart
    // pointers would delete the same object.
    made.release();
    std::unique_ptr<CDeclareWarAction> declaration(war);
    declaration->SetActor(Tag(actor));
    declaration->SetRecipient(Tag(recipient));
    // Needs actor and recipient, so it follows both setters. The result is a snapshot: a war
    // started later shows up only after another call.
    declaration->GenerateLimitedDefendedList();
    return declaration;
  }

  // Joins the tags in list order with single spaces: an empty list gives "", CCC and DDD give "CCC
  // DDD", and the null tag appears as "---".
  static std::string Defended(const CDeclareWarAction& action)
  {
    std::string letters;
    for (const CCountryTag& tag : action.GetLimitedDefended())
      letters += std::string(letters.empty() ? "" : " ") + tag.GetTag();
    return letters;
  }

  // Writes the action under its kind keyword, the token from which Read chooses the class to
  // create.
  static std::string Saved(const CDiplomaticAction& action, bool binary)
  {
    MemoryWriter out(binary);
    out.Writer().WriteMember(action.GetKindKeyword(), action);
    return out.Bytes();
  }

  // Reads the first token, lets the factory make an action for it and fills that from the block.
  // The keyword is the same for all three war variants, so which one it was has to come back from
  // the fields.
  static std::unique_ptr<CDiplomaticAction> Read(const std::string& bytes, bool binary = false)
  {
    auto reader = MakeReader(bytes, binary, "save.eug");
    reader->NextToken();
    std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(reader->GetKeyToken().GetType()));
    reader->ReadObject(*action);
    return action;
  }

  // Lent to AAA by MakeWorld, with limited wars allowed.
  CRule m_Rules;
  // Used by RulesFromFaction only, to follow a right that comes and goes with membership.
  CRule m_OwnRules;
  std::unique_ptr<CFaction> m_Factions[2];
  // Declared before the unit, so that it is destroyed after the unit standing in it.
  std::unique_ptr<CProvince> m_Province;
  std::unique_ptr<CUnit> m_Unit;
};

// The kind keyword cannot tell the variants apart; value and flag do. Value true without the flag
// is WAR, value true with it is LIMITED_DEFENSIVE, and value false is LIMWAR.
TEST_F(DeclareWarTest, TheThreeVariantsShareTheirKeywordAndNameThemselvesByValueAndFlag)
{
  struct SCase
  {
    int32_t keyword;
    const char* shortName;
  };
  const SCase cases[] = {
      {KEYWORD_DECLAREWAR, "WAR"},
      {KEYWORD_LIMITED_WAR, "LIMWAR"},
      {KEYWORD_LIMITED_DEFENSIVE_WAR, "LIMITED_DEFENSIVE"},
  };
  for (const SCase& c : cases)
  {
    const std::unique_ptr<CDeclareWarAction> action = Declaration("AAA", "BBB", c.keyword);
    EXPECT_EQ(action->GetKindKeyword(), KEYWORD_DECLAREWAR) << c.shortName;
    EXPECT_EQ(Str(action->GetShortName()), c.shortName);
    EXPECT_EQ(Str(action->GetTitle()), Str(GetText(TEXT_TAG, CString(c.shortName) + "TITLE").ToString(GetDisplayGrammar())));
    // The comparison before this would also hold if both sides were the bare key, so this one
    // makes sure that a real text was found.
    EXPECT_NE(Str(action->GetTitle()), std::string(c.shortName) + "TITLE") << "the title has its text";
    EXPECT_EQ(action->GetAIAcceptance(), 0) << c.shortName;
    EXPECT_FALSE(action->RequiresAnswer()) << c.shortName;
  }
  // A limited war that took the flag is still named by its value.
  CDeclareWarAction limited(Tag("AAA"), Tag("BBB"));
  limited.SetValue(false);
  // The value is looked at before the flag: with value false the flag changes nothing in the name.
  limited.SetLimitedDefensive(true);
  EXPECT_EQ(Str(limited.GetShortName()), "LIMWAR");
}

TEST_F(DeclareWarTest, ACopyTakesTheListAndTheSourcesDateButNoWorkingList)
{
  // Differs from today, so a date wrongly taken from the calendar would show.
  const CTorDate made = CTorDate::FromText("1937.3.4.5");
  CDeclareWarAction source(Tag("AAA"), Tag("BBB"), made, true);
  EXPECT_EQ(source.GetDate(), made);
  EXPECT_EQ(source.GetLastCommandDate(), made);
  EXPECT_TRUE(source.IsLimitedDefensive());
  EXPECT_TRUE(source.GetValue());
  // Leaving out the date means today, and leaving out the flag means an ordinary war.
  EXPECT_EQ(CDeclareWarAction(Tag("AAA"), Tag("BBB")).GetDate(), Today());
  EXPECT_FALSE(CDeclareWarAction(Tag("AAA"), Tag("BBB"), made).IsLimitedDefensive());

  War({"CCC"}, {"BBB"});
  source.GenerateLimitedDefendedList();
  ASSERT_EQ(Defended(source), "CCC");
  // Moves the command date away from the creation date. Only then can the test tell that the copy
  // takes both of its dates from the creation date.
  source.SetLastCommandDate(Today());
  source.GetJoinedAttackers().Append(Tag("DDD"));
  source.GetJoinedDefenders().Append(Tag("EEE"));
  const std::unique_ptr<CDiplomaticAction> clone = source.Clone();
  auto& copy = dynamic_cast<CDeclareWarAction&>(*clone);
  EXPECT_TRUE(copy.IsLimitedDefensive());
  EXPECT_EQ(Defended(copy), "CCC");
  EXPECT_EQ(copy.GetDate(), made);
  EXPECT_EQ(copy.GetLastCommandDate(), made) << "both dates from the source's date";
  EXPECT_TRUE(copy.GetJoinedAttackers().IsEmpty());
  EXPECT_TRUE(copy.GetJoinedDefenders().IsEmpty());
}

// Follows one action through changing wars, since the list is rebuilt in full at each call and
// does not follow the world by itself.
TEST_F(DeclareWarTest, TheDefendedListHoldsTheRecipientsAggressorsThatTheActorMayFight)
{
  // BBB at peace: nothing, and an earlier list is emptied.
  const std::unique_ptr<CDeclareWarAction> peace = Declaration("AAA", "BBB", KEYWORD_LIMITED_DEFENSIVE_WAR);
  EXPECT_EQ(Defended(*peace), "");
  War({"CCC"}, {"BBB"});
  peace->GenerateLimitedDefendedList();
  ASSERT_EQ(Defended(*peace), "CCC");
  // The only war of this world is at the head of the list. Removing the attacker changes the war
  // alone, so both countries are refreshed before the list is built again.
  State().GetActiveWars().GetHeadData()->RemoveAttacker(Tag("CCC"));
  for (const char* letters : {"BBB", "CCC"})
    Country(letters).UpdateAtWar();
  peace->GenerateLimitedDefendedList();
  EXPECT_EQ(Defended(*peace), "") << "a recipient at peace again empties the list";

  Restart();
  // BBB defends against CCC (no faction) and DDD (in a faction, not allied with AAA), attacks EEE.
  War({"CCC", "DDD"}, {"BBB"});
  War({"BBB"}, {"EEE"});
  Faction(0, {"DDD"});
  const std::unique_ptr<CDeclareWarAction> war = Declaration("AAA", "BBB", KEYWORD_LIMITED_DEFENSIVE_WAR);
  EXPECT_EQ(Defended(*war), "CCC") << "an aggressor in a faction only when allied to the actor; a victim never";
  Ally("DDD", "AAA");
  // What DDD knows of its allies is brought up to date before the list is generated again.
  Country("DDD").RefreshKnowledge();
  war->GenerateLimitedDefendedList();
  EXPECT_EQ(Defended(*war), "CCC DDD");
  // The actor already fighting an aggressor leaves it out.
  War({"CCC"}, {"AAA"});
  // CCC now fights AAA in a war of its own and drops out, so "CCC DDD" becomes "DDD".
  war->GenerateLimitedDefendedList();
  EXPECT_EQ(Defended(*war), "DDD");
  // Another variant lists nothing.
  const std::unique_ptr<CDeclareWarAction> plain = Declaration("AAA", "BBB", KEYWORD_DECLAREWAR);
  EXPECT_EQ(Defended(*plain), "");
}

// Level 0 means the declaration is not offered at all, and 3 that it may be made. The level
// between, offered but blocked with a reason, belongs to the next test.
TEST_F(DeclareWarTest, ADeclarationIsNotOfferedAtWarToAlliesToOnesFactionOrWithoutItsRuleOrList)
{
  struct SCase
  {
    const char* name;
    std::function<void(DeclareWarTest&)> make;
    // The levels of the declaration, the limited war and the limited defensive war.
    int32_t levels[3];
  };
  // The limited defensive war stands at 0 wherever nobody attacks BBB, because its list is then
  // empty. Only the row with CCC attacking and no tie between AAA and BBB brings it to 3.
  const std::vector<SCase> cases = {
      {"nothing in the way", [](DeclareWarTest&) {}, {3, 3, 0}},
      {"at war", [](DeclareWarTest&) { War({"AAA"}, {"BBB"}); }, {0, 0, 0}},
      {"allied", [](DeclareWarTest&) { Ally("AAA", "BBB"); }, {0, 0, 0}},
      {"one faction", [](DeclareWarTest& t) { t.Faction(0, {"AAA", "BBB"}); }, {0, 0, 0}},
      {"one faction, led by the recipient", [](DeclareWarTest& t) { t.Faction(0, {"BBB", "AAA"}); }, {0, 0, 0}},
      {"without the limited war rule", [](DeclareWarTest&) { Country("AAA").SetRules(nullptr); }, {3, 0, 0}},
      {"the rule from its faction", [](DeclareWarTest& t) { t.RulesFromFaction(true); }, {3, 3, 0}},
      {"the rule from a faction it left", [](DeclareWarTest& t) { t.RulesFromFaction(false); }, {3, 0, 0}},
      {"the recipient defending", [](DeclareWarTest&) { War({"CCC"}, {"BBB"}); }, {3, 3, 3}},
      {"allied, the recipient defending", [](DeclareWarTest&)
       {
         // The list would hold CCC here, so the zeros come from the alliance and not from an empty
         // list.
         War({"CCC"}, {"BBB"});
         Ally("AAA", "BBB");
       },
       {0, 0, 0}},
  };
  // Same order as the levels in each row, which are read by this index.
  const int32_t keywords[] = {KEYWORD_DECLAREWAR, KEYWORD_LIMITED_WAR, KEYWORD_LIMITED_DEFENSIVE_WAR};
  for (const SCase& c : cases)
  {
    Restart();
    c.make(*this);
    for (size_t i = 0; i < 3; ++i)
    {
      const std::unique_ptr<CDeclareWarAction> action = Declaration("AAA", "BBB", keywords[i]);
      // A marker that has to survive: with level 0 the caller's string stays as it was.
      CString reason("given");
      EXPECT_EQ(action->IsAllowed(&reason), c.levels[i]) << c.name << ", " << Str(action->GetShortName());
      if (c.levels[i] == 0)
      {
        EXPECT_EQ(Str(reason), "given") << c.name << ": nothing to say where nothing is offered";
      }
    }
  }
  // The null tag on either side.
  EXPECT_EQ(Declaration("AAA", "---", KEYWORD_DECLAREWAR)->IsAllowed(nullptr), 0);
  EXPECT_EQ(Declaration("---", "BBB", KEYWORD_DECLAREWAR)->IsAllowed(nullptr), 0);
}

// Only one reason is reported, so the order of the checks matters. The rows with two obstacles fix
// it: truce before diplomat, diplomat before pact, pact before influence, influence before
// military access.
TEST_F(DeclareWarTest, TheFirstReasonThatHoldsBlocksAndReplacesTheText)
{
  // A hex escape swallows every hex digit that follows it. Y, W and ! are none, so each string is
  // the byte A7 and one character.
  const std::string yellow = "\xA7Y";
  const std::string white = "\xA7W";
  // Two closings are needed: the reason about allies who attack the recipient ends its name with
  // the white mark, the one about allies who defend it with this one.
  const std::string plain = "\xA7!";
  const auto text = [](const char* key) { return Str(GetText(TEXT_TAG, key).ToString(GetDisplayGrammar())); };
  const std::string bbb = Str(Tag("BBB").GetName());
  const std::string ccc = Str(Tag("CCC").GetName());
  const std::string truce = text("HAS_TRUCE_WITH") + yellow + bbb + white;
  struct SCase
  {
    const char* name;
    int32_t keyword;
    std::function<void(DeclareWarTest&)> make;
    std::string reason; // empty: allowed
  };
  // Dated today, so the pact is too young to be broken and blocks the war.
  const auto pact = [](DeclareWarTest&) { Make<CNap>(Tag("AAA"), Tag("BBB"), Today()); };
  // The first name leads, so AAA is an ordinary member here, under CCC.
  const auto member = [](DeclareWarTest& t) { t.Faction(0, {"CCC", "AAA"}); };
  const std::vector<SCase> cases = {
      {"self", KEYWORD_DECLAREWAR, [](DeclareWarTest&) {}, text("ACT_NO_SELF")},
      {"a truce", KEYWORD_DECLAREWAR,
       [](DeclareWarTest&) { Status("AAA", "BBB").SetLastWarDate(CTorDate::FromText("1938.5.1.0")); }, truce},
      {"a truce and a diplomat en route", KEYWORD_DECLAREWAR, [](DeclareWarTest&)
       {
         Status("AAA", "BBB").SetLastWarDate(CTorDate::FromText("1938.5.1.0"));
         Country("AAA").SetDiplomatEnroute(Tag("BBB").GetIndex(), CTorDate::FromText("1938.6.3.0"));
       },
       truce},
      {"a diplomat en route and a pact", KEYWORD_DECLAREWAR, [pact](DeclareWarTest& t)
       {
         // The reason names an arrival seven days after the date set here: 3 June gives 10 June.
         pact(t);
         Country("AAA").SetDiplomatEnroute(Tag("BBB").GetIndex(), CTorDate::FromText("1938.6.3.0"));
       },
       "Our diplomat is still travelling and arrives at 0:00, 10 June, 1938."},
      {"a pact that holds", KEYWORD_DECLAREWAR, pact, text("NO_WAR_NAP")},
      {"a pact and no influence", KEYWORD_DECLAREWAR, [pact](DeclareWarTest& t)
       {
         // Influence 9 is one short of the cost of 10, yet the pact is what gets reported.
         pact(t);
         Country("AAA").SetDiploInfluence(CFixedPoint(9));
       },
       text("NO_WAR_NAP")},
      {"military access and no influence", KEYWORD_DECLAREWAR, [](DeclareWarTest&)
       {
         // Both obstacles hold again, and this time the missing influence is named before the
         // access.
         Status("AAA", "BBB").SetMilitaryAccess(true);
         Country("AAA").SetDiploInfluence(CFixedPoint(9));
       },
       "We need at least 10.00 diplomatic influence."},
      {"military access", KEYWORD_DECLAREWAR, [](DeclareWarTest&) { Status("AAA", "BBB").SetMilitaryAccess(true); },
       text("NO_WAR_MILITARY_ACCESS")},
      {"another's puppet", KEYWORD_DECLAREWAR, [](DeclareWarTest&) { Puppet("BBB", "CCC"); },
       "MISSING LOC for no war on other puppets if not at war with overlord"},
      {"another's puppet, at war with its overlord", KEYWORD_DECLAREWAR, [](DeclareWarTest&)
       {
         // War with the overlord CCC lifts the protection of its puppet BBB.
         Puppet("BBB", "CCC");
         War({"AAA"}, {"CCC"});
       },
       ""},
      {"one's own puppet", KEYWORD_DECLAREWAR, [](DeclareWarTest&) { Puppet("BBB", "AAA"); },
       "MISSING LOC for no war on other puppets if not at war with overlord"},
      {"a subject against another", KEYWORD_DECLAREWAR, [](DeclareWarTest&) { Puppet("AAA", "CCC"); },
       "MISSING LOC for if puppet, no war on other overlords"},
      {"a subject against its overlord", KEYWORD_DECLAREWAR, [](DeclareWarTest&) { Puppet("AAA", "BBB"); }, ""},
      {"neutral above the declaration's limit", KEYWORD_DECLAREWAR,
       [](DeclareWarTest&) { Country("AAA").SetNeutrality(CFixedPoint(55)); },
       "Our neutrality of 55.00 is above the limit of 50."},
      {"neutral, a limited defensive war", KEYWORD_LIMITED_DEFENSIVE_WAR, [](DeclareWarTest&)
       {
         // 55 lies between the two limits: above 50, which blocks a plain declaration, and below
         // 60, so a limited defensive war goes through.
         Country("AAA").SetNeutrality(CFixedPoint(55));
         War({"CCC"}, {"BBB"});
       },
       ""},
      {"neutral above a limited defensive war's limit", KEYWORD_LIMITED_DEFENSIVE_WAR, [](DeclareWarTest&)
       {
         Country("AAA").SetNeutrality(CFixedPoint(65));
         War({"CCC"}, {"BBB"});
       },
       "Our neutrality of 65.00 is above the limit of 60."},
      {"a faction member's war", KEYWORD_DECLAREWAR, member, text("MEMBERS_CANT_DOW")},
      {"a faction member's limited war", KEYWORD_LIMITED_WAR, member, text("MEMBERS_CANT_DOW")},
      {"a faction member's limited defensive war", KEYWORD_LIMITED_DEFENSIVE_WAR, [member](DeclareWarTest& t)
       {
         // Members are barred from the plain and the limited war but not from this one. DDD's
         // attack is needed to give it a list at all.
         member(t);
         War({"DDD"}, {"BBB"});
       },
       ""},
      {"a faction leader's war", KEYWORD_DECLAREWAR, [](DeclareWarTest& t) { t.Faction(0, {"AAA", "CCC"}); }, ""},
      {"defending against an ally", KEYWORD_LIMITED_DEFENSIVE_WAR, [](DeclareWarTest&)
       {
         // DDD attacks as well but has no tie with AAA, so only the ally CCC is named.
         War({"DDD", "CCC"}, {"BBB"});
         Ally("AAA", "CCC");
       },
       text("DEFENSE_WAR_INVALID") + " (" + yellow + ccc + white + ")"},
      {"defending against a faction friend", KEYWORD_LIMITED_DEFENSIVE_WAR, [](DeclareWarTest& t)
       {
         // DDD counts as a friend through the shared faction alone, without an alliance.
         War({"CCC"}, {"BBB"});
         War({"DDD"}, {"BBB"});
         t.Faction(0, {"DDD", "AAA"});
       },
       text("DEFENSE_WAR_INVALID") + " (" + yellow + Str(Tag("DDD").GetName()) + white + ")"},
      {"defending against an ally in a limited defensive war", KEYWORD_LIMITED_DEFENSIVE_WAR, [](DeclareWarTest&)
       {
         // CCC attacks BBB too, but in a war marked as limited defensive, and such an ally does
         // not block the declaration. DDD remains as the aggressor to fight.
         War({"DDD"}, {"BBB"});
         War({"CCC"}, {"BBB"}, true);
         Ally("AAA", "CCC");
       },
       ""},
      {"declaring on a country an ally defends", KEYWORD_DECLAREWAR, [](DeclareWarTest&)
       {
         // BBB and CCC defend side by side in a limited defensive war, so attacking BBB would go
         // against the ally CCC. The next row has the same sides without the mark and is allowed.
         War({"DDD"}, {"BBB", "CCC"}, true);
         Ally("AAA", "CCC");
       },
       text("DOW_INVALID_DEFENSIVE") + " (" + yellow + ccc + plain + ")"},
      {"declaring on a country an ally defends outright", KEYWORD_DECLAREWAR, [](DeclareWarTest&)
       {
         War({"DDD"}, {"BBB", "CCC"});
         Ally("AAA", "CCC");
       },
       ""},
      {"an army where the recipient controls", KEYWORD_DECLAREWAR, [](DeclareWarTest& t) { t.ArmyIn("BBB"); },
       text("DOW_UNITS_IN_OTHER_TERRITORY")},
      {"a division where the recipient controls", KEYWORD_LIMITED_WAR,
       [](DeclareWarTest& t) { t.ArmyIn("BBB", CUnit::KIND_DIVISION); }, text("DOW_UNITS_IN_OTHER_TERRITORY")},
      {"an air force where the recipient controls", KEYWORD_DECLAREWAR,
       [](DeclareWarTest& t) { t.ArmyIn("BBB", CUnit::KIND_AIR); }, ""},
      {"an army elsewhere", KEYWORD_DECLAREWAR, [](DeclareWarTest& t) { t.ArmyIn("CCC"); }, ""},
  };
  for (const SCase& c : cases)
  {
    Restart();
    c.make(*this);
    const char* recipient = std::string(c.name) == "self" ? "AAA" : "BBB";
    const std::unique_ptr<CDeclareWarAction> action = Declaration("AAA", recipient, c.keyword);
    // Must come back unchanged when the war is allowed and be replaced, not extended, when it is
    // blocked.
    CString reason("an earlier reason");
    const int32_t level = action->IsAllowed(&reason);
    EXPECT_EQ(level, c.reason.empty() ? 3 : 1) << c.name;
    EXPECT_EQ(Str(reason), c.reason.empty() ? "an earlier reason" : c.reason) << c.name;
    EXPECT_EQ(action->IsAllowed(nullptr), level) << c.name << ": the same without a reason to write";
  }
}

// The texts are collected in a fixed order with a separator line between them, so reordering or
// adding a step changes the golden file.
TEST_F(DeclareWarTest, TheDescriptionsNameTheDefendedAndThePactThatBreaks)
{
  // BBB fights CCC and DDD as a defender and EEE as an attacker; EEE is its last enemy.
  War({"CCC"}, {"BBB"});
  War({"DDD"}, {"BBB"});
  War({"BBB"}, {"EEE"});
  std::string texts;
  for (const int32_t keyword : {KEYWORD_DECLAREWAR, KEYWORD_LIMITED_WAR, KEYWORD_LIMITED_DEFENSIVE_WAR})
    texts += Str(Declaration("AAA", "BBB", keyword)->GetDescription()) + "\n--\n";
  // DDD is the last selected; EEE follows it among the enemies, so DDD's name keeps its comma.
  ASSERT_EQ(Str(Country("BBB").GetCurrentAtWarWith().GetTailData().GetName()), Str(Tag("EEE").GetName()));

  Restart();
  // Without the war against EEE, DDD is the last enemy as well as the last one selected, the other
  // side of the comma case above.
  War({"CCC"}, {"BBB"});
  War({"DDD"}, {"BBB"});
  texts += Str(Declaration("AAA", "BBB", KEYWORD_LIMITED_DEFENSIVE_WAR)->GetDescription()) + "\n--\n";

  // A pact old enough to break is named; one that holds is not (the declaration is blocked by it instead).
  Restart();
  CNap* old = Make<CNap>(Tag("AAA"), Tag("BBB"), CTorDate::FromText("1930.1.1.0"));
  ASSERT_NE(old, nullptr);
  // Checks the premise, so that the golden text really shows a breakable pact.
  ASSERT_TRUE(Country("AAA").CanBreakNAPWith(Tag("BBB")));
  texts += Str(Declaration("AAA", "BBB", KEYWORD_DECLAREWAR)->GetDescription()) + "\n--\n";
  Restart();
  Make<CNap>(Tag("AAA"), Tag("BBB"), Today());
  texts += Str(Declaration("AAA", "BBB", KEYWORD_LIMITED_WAR)->GetDescription()) + "\n";
  ExpectGolden("diplomacy/declarewar_descriptions.txt", texts);
}

TEST_F(DeclareWarTest, TheRequestWarnsOfAlliesAndGuarantorsAndTellsCostAndThreat)
{
  Ally("BBB", "CCC");
  Ally("BBB", "DDD");
  Make<CGuarantee>(Tag("EEE"), Tag("BBB"), Today());
  // The ally and guarantor lists are read from what BBB knows, so this has to follow the relations
  // made above.
  Country("BBB").RefreshKnowledge();
  ASSERT_EQ(Country("BBB").GetAllies().GetSize(), 2);
  ASSERT_EQ(Country("BBB").GetGuaranteePartners().GetSize(), 1);
  CProvinceTemplate shape(12, 0);
  shape.SetName(CString("Stonehaven"));
  CProvince capital(12, &shape);
  // Province ids are indexes into this table: id 12 needs 13 entries, and the others stay null.
  std::vector<CProvince*> provinces(13, nullptr);
  provinces[12] = &capital;
  State().SetProvinces(provinces);
  Country("BBB").SetActingCapitalId(12);
  std::string texts;
  for (const int32_t keyword : {KEYWORD_DECLAREWAR, KEYWORD_LIMITED_WAR})
    texts += Str(Declaration("AAA", "BBB", keyword)->GetRequestText()) + "\n--\n";
  // Gives the defensive variant an aggressor to list. The two requests above were taken while BBB
  // was at peace.
  War({"CCC"}, {"BBB"});
  texts += Str(Declaration("AAA", "BBB", KEYWORD_LIMITED_DEFENSIVE_WAR)->GetRequestText()) + "\n--\n";

  // The capital is a local of this test. The state has to drop its pointer to it before the world
  // is torn down and the local ends.
  State().SetProvinces(std::vector<CProvince*>());

  // Fighting a faction's leader while in a faction, the text ends with the cost.
  Restart();
  Faction(0, {"AAA"});
  Faction(1, {"CCC"});
  War({"AAA"}, {"CCC"});
  texts += Str(Declaration("AAA", "BBB", KEYWORD_DECLAREWAR)->GetRequestText()) + "\n";
  ExpectGolden("diplomacy/declarewar_requests.txt", texts);
}

TEST_F(DeclareWarTest, TheFlagAndTheListAreSavedOnlyWhenSetAndReadBackAsTheSameKind)
{
  War({"CCC"}, {"BBB"});
  War({"DDD"}, {"BBB"});
  struct SCase
  {
    int32_t keyword;
    bool flag;
    bool list;
  };
  const SCase cases[] = {
      {KEYWORD_DECLAREWAR, false, false},
      {KEYWORD_LIMITED_WAR, false, false},
      {KEYWORD_LIMITED_DEFENSIVE_WAR, true, true},
  };
  std::string texts;
  for (const SCase& c : cases)
  {
    const std::unique_ptr<CDeclareWarAction> action = Declaration("AAA", "BBB", c.keyword);
    // A fixed date other than today, so the golden file shows the action's own date.
    action->SetDate(CTorDate::FromText("1938.5.2.3"));
    const std::string text = Saved(*action, false);
    EXPECT_EQ(text.find("is_def_limited") != std::string::npos, c.flag) << text;
    EXPECT_EQ(text.find("limited_defended") != std::string::npos, c.list) << text;
    texts += text;
    for (const bool binary : {false, true})
    {
      const std::string saved = Saved(*action, binary);
      const std::unique_ptr<CDiplomaticAction> read = Read(saved, binary);
      ASSERT_NE(dynamic_cast<CDeclareWarAction*>(read.get()), nullptr) << text;
      // Writing the read action again and comparing the bytes covers all saved fields at once.
      // Read generates no list, so the defended countries can only have come from the saved data.
      EXPECT_EQ(Saved(*read, binary), saved) << text << binary;
    }
  }
  ExpectGolden("diplomacy/declarewar_saved.txt", texts);

  // The flag with an empty list writes the flag alone.
  CDeclareWarAction flagged(Tag("AAA"), Tag("CCC"), Today(), true);
  // The constructor leaves the list empty and nothing generates it here, so there is no block to
  // write.
  const std::string flaggedText = Saved(flagged, false);
  EXPECT_NE(flaggedText.find("is_def_limited=yes"), std::string::npos) << flaggedText;
  EXPECT_EQ(flaggedText.find("limited_defended"), std::string::npos) << flaggedText;
}

TEST_F(DeclareWarTest, AReadListTakesUnknownTagsAsTheNullTagAndIsCutAtTheCountryCount)
{
  {
    // XYZ is not among the countries. It keeps its place in the list as the null tag and is not
    // skipped, so the entries after it do not shift.
    const std::unique_ptr<CDiplomaticAction> read =
        Read("declarewar = { actor = \"AAA\" recipient = \"BBB\" is_def_limited = yes "
             "limited_defended = { \"CCC\" \"XYZ\" \"---\" \"DDD\" } }");
    const auto& war = dynamic_cast<const CDeclareWarAction&>(*read);
    EXPECT_TRUE(war.IsLimitedDefensive());
    EXPECT_EQ(Defended(war), "CCC --- --- DDD") << "each entry in order, an unknown one the null tag";
  }
  // More entries than countries: a peer's command cannot make the list grow without bound.
  const int32_t count = CCountryDataBase::GetInstance()->GetCountryCount();
  std::string block = "declarewar = { actor = \"AAA\" recipient = \"BBB\" limited_defended = {";
  // Three entries too many, all the same tag. Duplicates count as entries of their own, so the
  // list fills up to the country count and the rest is dropped.
  for (int32_t i = 0; i < count + 3; ++i)
    block += " \"CCC\"";
  block += " } }";
  // Has to exist before the read, which is when the error is logged.
  RecordingLog log;
  const std::unique_ptr<CDiplomaticAction> read = Read(block);
  const auto& war = dynamic_cast<const CDeclareWarAction&>(*read);
  EXPECT_EQ(war.GetLimitedDefended().GetSize(), count);
  // One error for the whole list, not one for each of the three surplus entries.
  EXPECT_EQ(log.Texts(LOG_ERROR).size(), 1u);
  EXPECT_EQ(Str(war.GetRecipient().GetName()), Str(Tag("BBB").GetName())) << "the rest of the block is read";
}

} // namespace

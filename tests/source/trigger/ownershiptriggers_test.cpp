/*
 * Checks the conditions on who owns, controls or has a core on a province, on capitals, and on the
 * share of national provinces a country has lost. The fixture lays out five provinces in which
 * owner, controller and core differ on purpose, and the tests read truth values, descriptions and
 * the conquest wishes that a condition gives a computer player. Rebel causes get a test of their
 * own, because there the country tested depends on the faction's type. That test needs the id
 * registry, which the fixture sets up before the world and shuts down after it if it was not
 * running before.
 */
#include "trigger/ownershiptriggers.h"

#include "ai/aistrategy.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "source/trigger/conditionworld_local.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// AAA holds 1 (its capital, a core) and 2, owns 3 (a core) that BBB controls; BBB holds 4 (its capital, a core
// of CCC); 5 has neither owner nor controller and is a core of REB. CCC has no capital.
class OwnershipTriggerTest : public ConditionWorldTest
{
protected:
  void SetUp() override
  {
    // The rebel factions are found by their ids.
    m_HadRegistry = IdRegistry::IsInitialized();
    // The earlier state has to be recorded before this call; afterwards a registry that was
    // already running could not be told from one brought up here, and TearDown would not know
    // whether to shut it down.
    IdRegistry::SetIdBase(0, 0);
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    Hold(1, "AAA");
    Hold(2, "AAA");
    Province(3).SetOwner(Tag("AAA"));
    Province(3).SetController(Tag("BBB"));
    Hold(4, "BBB");
    // CCC is left without a capital, which reads as province 0, so "capital = 0" holds for it.
    Country("AAA").SetCapital(1, false);
    Country("BBB").SetCapital(4, false);
    Province(1).AddCore(Tag("AAA"), false);
    Province(3).AddCore(Tag("AAA"), false);
    Province(4).AddCore(Tag("CCC"), false);
    // Lets "reb" and "REB" give different answers on province 5: the first is read as a tag and
    // finds this core, the second asks for the cause of a rebel faction, and that scope has none.
    Province(5).AddCore(Tag("REB"), false);
    // Follows all changes of holders, capitals and cores, so that what the countries know is taken
    // from the finished layout.
    for (const char* letters : {"AAA", "BBB", "CCC"})
      Country(letters).RefreshKnowledge();
  }
  void TearDown() override
  {
    // The world is taken down while the registry still stands, so whatever in it carries an id can
    // be released first.
    ConditionWorldTest::TearDown();
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
  }
  std::string ProvinceName(int32_t id) { return Province(id).GetName().GetCharPtr(); }

  ScopedTexts m_Texts{"IS_COUNTRY_CORE;a $COUNTRYADJ$ core;\n"
                      "LOST_NATIONAL_PROVINCES_ATLEAST_TRIGGER;$COUNTRY$ lost $VALUE$;\n"};
  bool m_HadRegistry = false;
};

TEST_F(OwnershipTriggerTest, EachConditionReadsTheHoldersAndCoresOfItsProvince)
{
  // The columns are scope country, FROM, scope province, condition and result. Province 5 has
  // "---" as both owner and controller, so they count as equal, but with province 0 there is
  // nothing to compare and the result is false. For is_core a value of 0 falls back to the scope's
  // province, while 99 does not: it fails although AAA has a core on the scope's province 1. AAA
  // has lost control of one of its two cores, 1 / 2 = 0.5, so 0.5 is reached and 0.501 is not.
  ExpectHolds({
      {"AAA", "---", 1, "owned_by = AAA", true},
      {"AAA", "---", 4, "owned_by = AAA", false},
      {"AAA", "---", 1, "owned_by = this", true},
      {"AAA", "---", 0, "owned_by = this", false},
      {"BBB", "AAA", 3, "owned_by = from", true},
      // A tag no country has is "---": provinces without an owner.
      {"AAA", "---", 5, "owned_by = XYZ", true},
      {"AAA", "---", 3, "controlled_by = BBB", true},
      {"AAA", "BBB", 3, "controlled_by = from", true},
      {"AAA", "---", 3, "controlled_by = owner", false},
      {"AAA", "---", 1, "controlled_by = owner", true},
      {"AAA", "---", 5, "controlled_by = owner", true},
      {"AAA", "---", 0, "controlled_by = owner", false},
      {"AAA", "---", 0, "owns = 3", true},
      {"AAA", "---", 0, "owns = 4", false},
      {"---", "---", 0, "owns = 5", true},
      {"AAA", "---", 0, "owns = 99", false},
      {"---", "---", 0, "owns = this", true},
      {"AAA", "---", 0, "controls = 3", false},
      {"BBB", "---", 0, "controls = 3", true},
      {"BBB", "---", 0, "controls = -4", false},
      // A stated province against the scope's own country, a tag against the scope's province.
      {"AAA", "---", 2, "is_core = 1", true},
      {"BBB", "---", 1, "is_core = 3", false},
      {"BBB", "---", 4, "is_core = CCC", true},
      {"BBB", "---", 4, "is_core = ccc", true},
      {"CCC", "---", 4, "is_core = 0", true},
      {"AAA", "---", 4, "is_core = 0", false},
      {"BBB", "AAA", 1, "is_core = from", true},
      {"AAA", "---", 3, "is_core = this", true},
      {"AAA", "---", 1, "is_core = 99", false},
      // Lower-case letters are a tag, not the rebels' cause.
      {"AAA", "---", 5, "is_core = reb", true},
      {"AAA", "---", 5, "is_core = REB", false},
      {"AAA", "---", 0, "capital = 1", true},
      {"AAA", "---", 0, "capital = 4", false},
      {"CCC", "---", 0, "capital = 0", true},
      {"---", "---", 1, "is_capital = yes", true},
      {"---", "---", 2, "is_capital = yes", false},
      {"---", "---", 5, "is_capital = no", true},
      {"AAA", "---", 0, "is_capital = no", true},
      {"AAA", "---", 0, "lost_national = 0.5", true},
      {"AAA", "---", 0, "lost_national = 0.501", false},
      {"CCC", "---", 0, "lost_national = 0", true},
      {"CCC", "---", 0, "lost_national = 1", false},
  });
}

TEST_F(OwnershipTriggerTest, TheRebelsCauseIsTheNationTheyFreeAndNoneForOtherTypes)
{
  struct Case
  {
    const char* type;
    bool holds;
    // The whole expected description; an empty string means that no line is written at all.
    std::string text;
  };
  const std::string cccCore = HOLDS + "a \xA7Y" + Tag("CCC").GetAdjective().GetCharPtr() + "\xA7W core\n";
  const std::string bbbCore = FAILS + "a \xA7Y" + Tag("BBB").GetAdjective().GetCharPtr() + "\xA7W core\n";
  // Province 4 is a core of CCC only. An independence type tests the independence tag CCC and
  // holds; a type with neither cause falls back to the faction's own country BBB and fails.
  const Case cases[] = {
      {"independence = yes", true, cccCore},
      // A defecting faction stands for no country yet: no line.
      {"defection = yes", false, ""},
      {"independence = none defection = none", false, bbbCore},
  };
  // Raised for every faction so that no two share an id. It stays far below 9999, which is used
  // further down as an id that no faction has.
  uint32_t number = 9100;
  for (const Case& c : cases)
  {
    // Declared before the faction, which is given a pointer to it. Locals are destroyed in reverse
    // order, so the type outlives the faction.
    CRebelType type(CString("t"), 0);
    MakeReader(c.type)->ReadObject(type);
    CRebelFaction faction(CID(1, ++number));
    faction.SetType(&type);
    faction.SetIndependenceTag(Tag("CCC"));
    faction.SetCountry(Tag("BBB"));
    CEventScope scope = ScopeOf("AAA", "---", 4);
    // The scope carries only the id, so the condition has to look the faction up while it is alive
    // in this pass of the loop.
    scope.rebelFaction = faction.GetId();
    EXPECT_EQ(HoldsOn("is_core = REB", scope), c.holds) << c.type;
    CString out;
    EXPECT_EQ(Read("is_core = REB")->GetDescription(out, scope).GetCharPtr(), c.text) << c.type;
  }
  CEventScope scope = ScopeOf("AAA", "---", 4);
  // With an id that finds nothing, the condition falls back to the scope's country: the text names
  // AAA, which has no core on 4.
  scope.rebelFaction = CID(1, 9999);
  EXPECT_FALSE(HoldsOn("is_core = REB", scope)) << "no faction";
  CString out;
  EXPECT_EQ(Read("is_core = REB")->GetDescription(out, scope).GetCharPtr(),
            FAILS + "a \xA7Y" + Tag("AAA").GetAdjective().GetCharPtr() + "\xA7W core\n");
}

TEST_F(OwnershipTriggerTest, DescriptionsNameTheProvinceOrTheHolder)
{
  // FROM is set to AAA as well because the lost_national text takes its country from there, while
  // its result is read for the scope's country.
  m_Scope = ScopeOf("AAA", "AAA", 1);
  // Conditions that state a province name that one and not the scope's province 1; an unknown
  // number such as 99 leaves the name empty. "is_capital = no" inside "not" turns back into the
  // positive text.
  ExpectDescriptions({
      {"owned_by = BBB", false, FAILS + "OWNED_BY\xA7Y" + Name("BBB") + "\xA7W\n"},
      {"owned_by = this", true, FAILS + "NOT_OWNED_BY\xA7Y" + Name("AAA") + "\xA7W\n"},
      {"controlled_by = owner", false, HOLDS + "CONTROLLED_BY\xA7YITS_OWNER\xA7W\n"},
      {"controlled_by = CCC", true, HOLDS + "NOT_CONTROLLED_BY\xA7Y" + Name("CCC") + "\xA7W\n"},
      {"owns = 3", false, HOLDS + "OWNS\xA7Y" + ProvinceName(3) + "\xA7!\n"},
      {"owns = 99", false, FAILS + "OWNS\xA7Y\xA7!\n"},
      {"owns = 4", true, HOLDS + "DO_NOT_OWN\xA7Y" + ProvinceName(4) + "\xA7!\n"},
      {"controls = 3", true, HOLDS + "HAVENT_CONTROL_OVER\xA7Y" + ProvinceName(3) + "\xA7!\n"},
      {"controls = 2", false, HOLDS + "HAVE_CONTROL_OVER\xA7Y" + ProvinceName(2) + "\xA7!\n"},
      {"is_core = 3", false, HOLDS + "HAVE_CORE_IN\xA7Y" + ProvinceName(3) + "\xA7!\n"},
      {"is_core = 4", true, HOLDS + "HAVENT_CORE\xA7Y" + ProvinceName(4) + "\xA7!\n"},
      {"is_core = CCC", false, FAILS + "a \xA7Y" + Tag("CCC").GetAdjective().GetCharPtr() + "\xA7W core\n"},
      {"is_core = this", true, FAILS + "IS_NOT_COUNTRY_CORE\n"},
      {"capital = 4", false, FAILS + "THE_CAPITAL_IS\xA7Y" + ProvinceName(4) + "\xA7W\n"},
      {"capital = 1", true, FAILS + "THE_CAPITAL_IS_NOT\xA7Y" + ProvinceName(1) + "\xA7W\n"},
      {"is_capital = yes", false, HOLDS + "\xA7Y" + ProvinceName(1) + "\xA7WIS_CAPITAL\n"},
      {"is_capital = no", false, FAILS + "\xA7Y" + ProvinceName(1) + "\xA7WIS_NOT_CAPITAL\n"},
      {"is_capital = no", true, HOLDS + "\xA7Y" + ProvinceName(1) + "\xA7WIS_CAPITAL\n"},
      // The value and the FROM country's share, as percentages; no line break.
      {"lost_national = 0.3", false, HOLDS + Name("AAA") + " lost 30.0/50.00"},
      {"lost_national = 0.3", true, FAILS + "LOST_NATIONAL_PROVINCES_NOT_TRIGGER"},
  });
  // Neither the scope nor the unknown tag gives a country here, so the description is empty
  // instead of a failing line.
  m_Scope = ScopeOf("---");
  ExpectDescriptions({{"is_core = XYZ", false, ""}});
}

TEST_F(OwnershipTriggerTest, AComputerPlayerWantsTheProvincesItMustOwnOrControl)
{
  // The country whose strategy is updated is kept apart from the scope's country, because a
  // condition must only stir the computer player it concerns.
  struct Case
  {
    const char* strategyCountry;
    const char* scopeCountry;
    int32_t scopeProvince;
    const char* condition;
    bool negated;
    int32_t wanted;
    int32_t value;
  };
  // AAA lacks province 4 and gets the full 50 for it, but 0 for province 1, which it already owns.
  // "owned_by = BBB" inside "not" also gives AAA 50, since taking the province would end BBB's
  // ownership; BBB itself gets 0. "owns = 4" inside "not" gives nothing, as conquest would not
  // help, and "owns = 5" is a matter for the scope's AAA and so leaves BBB's strategy at 0.
  const Case cases[] = {
      {"AAA", "---", 4, "owned_by = AAA", false, 4, 50},
      {"AAA", "---", 1, "owned_by = AAA", false, 1, 0},
      {"AAA", "---", 4, "owned_by = BBB", true, 4, 50},
      {"BBB", "---", 4, "owned_by = BBB", true, 4, 0},
      {"AAA", "AAA", 0, "owned_by = this", false, 0, 0},
      {"AAA", "AAA", 0, "owns = 4", false, 4, 50},
      {"AAA", "AAA", 0, "owns = 4", true, 4, 0},
      {"BBB", "AAA", 0, "owns = 5", false, 5, 0},
      {"AAA", "AAA", 0, "controls = 4", false, 4, 50},
      {"AAA", "AAA", 0, "controls = 2", false, 2, 0},
      // The strategy passes over a province its country owns, controlled or not.
      {"AAA", "AAA", 0, "controls = 3", false, 3, 0},
  };
  for (const Case& c : cases)
  {
    // A new strategy for each case keeps the value of one condition from adding to the next.
    CAIStrategy strategy(Tag(c.strategyCountry));
    // The last argument is the weight, and it reappears unchanged as the conquer value when the
    // province is wanted.
    Read(c.condition)->UpdateAIStrategy(strategy, ScopeOf(c.scopeCountry, "---", c.scopeProvince), c.negated, 50);
    EXPECT_EQ(strategy.GetConquerValue(c.wanted), c.value)
        << c.strategyCountry << ": " << c.condition << (c.negated ? " inside not" : "");
  }
}
} // namespace

/*
 * Builds a small world of three countries with known armies, fleets, air wings and convoys and
 * checks the conditions that count them. Condition text is read into triggers, which are then
 * tested for truth, for errors at reading, for what they ask of a computer player's strategy and
 * for their tooltip line. The unit types are supplied as text, and SetUp hands out provinces and
 * units, so the numbers in the tables follow from SetUp: a unit added there shifts the rows that
 * count it.
 */
#include "trigger/forcetriggers.h"

#include "ai/aistrategy.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "source/trigger/conditionworld_local.h"
#include "state/idcounters.h"
#include "support/recordinglog.h"
#include "support/unittypes.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// AAA: a division of two infantry brigades, a lone brigade, a division of a headquarters and a brigade, a fleet
// of a destroyer and a battleship, an air wing of one fighter, 4 convoys; it owns 1 and 2. BBB: three brigades
// in one division and three destroyers; it owns 3. CCC: two fighters and no province.
class ForceTriggerTest : public ForcesWorldTest
{
protected:
  std::string UnitTypes() const override
  {
    // Only the battleship is marked capital, so AAA has one capital ship and BBB's three
    // destroyers count as none. The land strength of 3 does not show up in the sums: a brigade at
    // full strength still counts 100, so AAA's 2 + 1 + 1 infantry brigades give 400.
    return "infantry_brigade = { type = land max_strength = 3 }\n"
           "hq_brigade = { type = land max_strength = 3 }\n"
           "destroyer = { type = naval max_strength = 10 }\n"
           "battleship = { type = naval capital = yes max_strength = 10 }\n"
           "fighter = { type = air max_strength = 1 }\n";
  }
  void SetUp() override
  {
    // A fatal assertion inside the base SetUp only leaves that function. The wrapper makes this
    // one return as well, so that no units are given out in a half-built world.
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    Hold(1, "AAA");
    Hold(2, "AAA");
    Hold(3, "BBB");
    // These three armies hold five land sub-units but count as 2 divisions and 4 brigades: the
    // lone brigade is no division, and the headquarters is no brigade.
    Give<CArmy>("AAA", {"infantry_brigade", "infantry_brigade"});
    Give<CArmy>("AAA", {"infantry_brigade"});
    Give<CArmy>("AAA", {"hq_brigade", "infantry_brigade"});
    Give<CNavy>("AAA", {"destroyer", "battleship"});
    Give<CAir>("AAA", {"fighter"});
    Country("AAA").SetConvoys(4);
    Give<CArmy>("BBB", {"infantry_brigade", "infantry_brigade", "infantry_brigade"});
    Give<CNavy>("BBB", {"destroyer", "destroyer", "destroyer"});
    Give<CAir>("CCC", {"fighter", "fighter"});
  }
  // The country owns the unit.
  template <typename T> static void Give(const char* letters, const std::vector<const char*>& types)
  {
    // The unit is a bare pointer until AddUnit at the end hands it to the country, so nothing here
    // deletes it.
    auto* unit = new T(Tag(letters));
    unit->RegisterId(NewUnitId());
    for (const char* key : types)
    {
      std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(Type(key));
      subUnit->RegisterId(NewUnitId());
      // The unit takes over the sub-unit; the local pointer is empty afterwards and must not be
      // used again.
      unit->AddSubUnit(std::move(subUnit));
    }
    Country(letters).AddUnit(unit);
  }
  // The result of the lookup is dereferenced at once, so the key must be one of those listed in
  // UnitTypes.
  static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase()->GetSubUnit(CString(key)); }

  // Each line is a key and its text. Keys left out here, such as TOTAL_NUM_OF_SHIPS_MORE, show up
  // in the expected descriptions as the bare key.
  ScopedTexts m_Texts{"AMOUNT_OF_DIVISIONS_IS_ATLEAST_TRIGGER;$COUNTRY$ has $VALUE$ divisions;\n"
                      "AMOUNT_OF_BRIGADES_IS_NOT_TRIGGER;$COUNTRY$ has fewer than $VALUE$ brigades;\n"
                      "CURRENT_NUMBER_OF_DIVISIONS; (now $CURRENT$);\n"
                      "COMPARE_AMOUNT_OF_BRIGADES;$NAME1$ against $NAME2$ at $VALUE$;\n"
                      "TOTAL_NUM_OF_UNITS_MORE;$VALUE$ of $UNIT$;\n"};
};

TEST_F(ForceTriggerTest, EachConditionCountsTheForcesOfItsCountry)
{
  struct Case
  {
    const char* country;
    const char* condition;
    bool holds;
  };
  // Thresholds mean "at least". A ship threshold loses its fraction: 2.9 becomes 2, which AAA's
  // two ships meet, and 0.5 becomes 0, which CCC meets with none. The comparison sets the first
  // country's brigades against the second's: BBB against AAA is 3 / 4 = 0.75, so a value of 0.75
  // just holds. A first country without brigades fails even at 0, a second one without brigades
  // lets the first win even at 9, and a comparison lacking its first country fails.
  const Case cases[] = {
      {"AAA", "total_amount_of_divisions = 2", true},
      {"AAA", "total_amount_of_divisions = 3", false},
      {"CCC", "total_amount_of_divisions = this", true},
      // Headquarters, ships and planes are no brigades.
      {"AAA", "total_amount_of_brigades = 4", true},
      {"AAA", "total_amount_of_brigades = 5", false},
      {"AAA", "biggest_army = yes", true},
      {"BBB", "biggest_army = yes", false},
      {"BBB", "biggest_army = no", true},
      {"BBB", "biggest_naval = yes", true},
      {"CCC", "biggest_air = yes", true},
      {"AAA", "biggest_air = yes", false},
      {"AAA", "total_amount_of_ships = 2.9", true},
      {"AAA", "total_amount_of_ships = 3", false},
      {"CCC", "total_amount_of_ships = 0.5", true},
      {"AAA", "num_of_capital_ships = 1", true},
      {"BBB", "num_of_capital_ships = 1", false},
      {"CCC", "total_amount_of_planes = 2", true},
      {"AAA", "total_amount_of_planes = 2", false},
      {"AAA", "num_of_convoys = 4", true},
      {"AAA", "num_of_convoys = 5", false},
      {"BBB", "num_of_units_destroyer = 3", true},
      {"AAA", "num_of_units_destroyer = 2", false},
      // A threshold of 0 needs one sub-unit of any type.
      {"CCC", "num_of_units_destroyer = 0", true},
      {"REB", "num_of_units_destroyer = 0", false},
      // Ships count 1 each, land sub-units 100 at full strength.
      {"BBB", "destroyer = 3", true},
      {"AAA", "destroyer = 2", false},
      {"AAA", "infantry_brigade = 400", true},
      {"AAA", "infantry_brigade = 401", false},
      {"BBB", "destroyer = this", true},
      {"AAA", "destroyer = from", true},
      {"AAA", "compare_total_amount_of_brigades = { first = AAA second = BBB }", true},
      {"AAA", "compare_total_amount_of_brigades = { first = BBB second = AAA }", false},
      {"AAA", "compare_total_amount_of_brigades = { first = BBB second = AAA value = 0.75 }", true},
      {"AAA", "compare_total_amount_of_brigades = { first = this second = BBB value = 0.5 }", true},
      {"AAA", "compare_total_amount_of_brigades = { first = CCC second = BBB value = 0 }", false},
      {"AAA", "compare_total_amount_of_brigades = { first = BBB second = CCC value = 9 }", true},
      {"AAA", "compare_total_amount_of_brigades = { second = BBB }", false},
  };
  // The country and the condition are printed with a failure, since the loop gives the same source
  // position for every row.
  for (const Case& c : cases)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country)), c.holds) << c.country << ": " << c.condition;
}

TEST_F(ForceTriggerTest, AUnitCountWithoutAKnownTypeIsReportedAtReadingAndDropped)
{
  RecordingLog log({LOG_ERROR});
  // The type is what follows the prefix num_of_units_. It is empty in the first condition and not
  // in UnitTypes in the second; neither leaves a child in the block.
  EXPECT_TRUE(Read("num_of_units_ = 1 num_of_units_cruiser = 1")->GetChildren().empty());
  // The log must exist before the reading, as the errors are raised there and not when the
  // condition is tested.
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), (std::vector<std::string>{"Unknown trigger-type num_of_units_ in test.txt Line: 1",
                                                                   "Unknown trigger-type num_of_units_cruiser in test.txt Line: 1"}));
}

TEST_F(ForceTriggerTest, AComputerPlayerWantsTheSubUnitsItLacks)
{
  struct Case
  {
    const char* strategyCountry;
    const char* condition;
    bool negated;
    int32_t wanted;
  };
  // AAA has one destroyer. Asking for 5 sets the wish to the full 5 and not to the missing 4.
  // Nothing is wished for under negation, for a strategy of a country other than the scope's, or
  // when the one destroyer already meets the threshold.
  for (const Case& c : {Case{"AAA", "destroyer = 5", false, 5}, Case{"AAA", "destroyer = 5", true, 0},
                        Case{"BBB", "destroyer = 5", false, 0}, Case{"AAA", "destroyer = 1", false, 0}})
  {
    CAIStrategy strategy(Tag(c.strategyCountry));
    // Negation is passed as an argument, because a "not" block would hand nothing on to its
    // children.
    Read(c.condition)->UpdateAIStrategy(strategy, ScopeOf("AAA"), c.negated, 50);
    EXPECT_EQ(strategy.GetWantedSubUnits(&Type("destroyer")), c.wanted)
        << c.strategyCountry << ": " << c.condition << (c.negated ? " inside not" : "");
  }
}

TEST_F(ForceTriggerTest, DescriptionsGiveTheValueAndWhatTheCountryHas)
{
  const std::string destroyer = Type("destroyer").GetName().GetCharPtr();
  // The flag in each row asks for the negated line, and the status is that of the negated
  // condition: AAA has 4 brigades, so "fewer than 5" holds. The ship threshold 2.9 is printed as
  // the 2 it is tested with, and the ratio 0.5 with two decimals. The comparison has one wording
  // for both directions, so only its status changes. With "this" as the threshold the country's
  // name stands in place of a number.
  ExpectDescriptions({
      {"total_amount_of_divisions = 3", false, FAILS + Name("AAA") + " has 3 divisions (now 2)"},
      {"total_amount_of_brigades = 5", true, HOLDS + Name("AAA") + " has fewer than 5 brigades (now 4)"},
      {"compare_total_amount_of_brigades = { first = this second = BBB value = 0.5 }", true,
       FAILS + Name("AAA") + " against " + Name("BBB") + " at 0.50"},
      {"biggest_air = yes", false, FAILS + "BIGGEST_ARMY\n"},
      {"biggest_air = yes", true, HOLDS + "TOO_SMALL_ARMY\n"},
      {"biggest_naval = no", false, HOLDS + "TOO_SMALL_NAVAL\n"},
      {"total_amount_of_ships = 2.9", false, HOLDS + "TOTAL_NUM_OF_SHIPS_MORE\xA7Y" "2\xA7W\n"},
      {"num_of_convoys = 5", true, HOLDS + "TOTAL_NUM_OF_CONVOYS_LESS\xA7Y" "5\xA7W\n"},
      {"num_of_units_destroyer = 3", false, FAILS + "3 of " + destroyer},
      {"destroyer = 2", false, FAILS + "HAVE_MORE \xA7Y" + destroyer + "\xA7W THAN\xA7Y" "2\xA7W\n"},
      {"destroyer = this", true, FAILS + "HAVE_LESS \xA7Y" + destroyer + "\xA7W THAN\xA7Y" + Name("AAA") + "\xA7W\n"},
  });
}
} // namespace

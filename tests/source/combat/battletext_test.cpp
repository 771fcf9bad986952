#include "combat/battlemodifier.h"
#include "combat/battletext.h"
#include "combat/combat.h"
#include "source/combat/combatworld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class BattleTextTest : public CombatWorldTest
{
protected:
  static std::string Text(const CString& text) { return text.GetCharPtr(); }
};

TEST_F(BattleTextTest, AListJoinsItsLastTwoEntriesWithAnd)
{
  EXPECT_EQ(Text(JoinBattleList({})), "");
  EXPECT_EQ(Text(JoinBattleList({CString("a")})), "a");
  EXPECT_EQ(Text(JoinBattleList({CString("a"), CString("b")})), "a AND b");
  EXPECT_EQ(Text(JoinBattleList({CString("a"), CString("b"), CString("c")})), "a, b AND c");

  CList<CUnit*> units;
  for (const char* owner : {"AAA", "BBB", "AAA", "REB"})
    units.Append(&Army(3, owner));
  const std::string expected = Text(Country("AAA").GetName()) + ", " + Text(Country("BBB").GetName()) + " AND " +
                               Text(Country("REB").GetName());
  EXPECT_EQ(Text(FormatCountryNames(units)), expected) << "each country once, in the units' order";
}

TEST_F(BattleTextTest, ASubUnitStandsAsItsFlagTypeAndName)
{
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer", "destroyer"});
  CList<CSubUnit*> ships;
  for (const auto& ship : fleet.GetSubUnits())
    ships.Append(ship.get());
  const std::string first = Text(ships.GetHeadData()->GetName());
  const std::string second = Text(fleet.GetSubUnits()[1]->GetName());
  EXPECT_EQ(Text(FormatSubUnitList(ships)),
            "@AAA \xA3" "destroyer \xA7Y" + first + "\xA7W AND @AAA \xA3" "destroyer \xA7Y" + second + "\xA7W");
  EXPECT_EQ(Text(FormatSubUnitListPlain(ships)),
            "@AAA \xA3" "destroyer " + first + " AND @AAA \xA3" "destroyer " + second);
}

TEST_F(BattleTextTest, AModifierLineIsColouredByTheSignOfItsWeighedValue)
{
  struct SCase
  {
    int32_t value;
    int32_t weight;
    const char* expected;
  };
  const SCase cases[] = {
      {-250, 1000, "Lead: \xA7R-0.25\xA7W%"},
      {0, 1000, "Lead: \xA7Y" "0.00\xA7W%"},
      {100, 1000, "Lead: \xA7G+0.10\xA7W%"},
      {100, -1000, "Lead: \xA7R+0.10\xA7W%"},
      {-250, -1000, "Lead: \xA7G-0.25\xA7W%"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(Text(FormatModifierLine(CString("Lead"), CFixedPoint::FromRaw(c.value), CFixedPoint::FromRaw(c.weight))),
              c.expected)
        << c.value << " " << c.weight;
}

TEST_F(BattleTextTest, EachKindOfModifierHasItsKeyAndDescriptionAndAnyOtherNone)
{
  struct SCase
  {
    int32_t kind;
    const char* key;
  };
  for (const SCase& c : {SCase{BM_DISSENT, "BM_DISSENT"}, SCase{BM_ENVELOPMENT_PENALTY, "BM_ENVELOPMENT_PENALTY"},
                         SCase{BM_SURPRISE_BONUS, "BM_SURPRISE_BONUS"}, SCase{BM_KIND_COUNT, "none"},
                         SCase{-1, "none"}})
  {
    const SBattleModifier modifier{c.kind, CFixedPoint::FromRaw(-250), CFixedPoint()};
    EXPECT_EQ(Text(modifier.GetText()), c.key) << "an unknown key reads as itself";
    EXPECT_EQ(Text(modifier.GetDescription()), std::string(c.key) + "_desc");
  }
}

TEST_F(BattleTextTest, AnInfoLineIsStampedOnceAnHourAndKeptOnlyForTheLocalPlayersBattles)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.SetCurrentDate(CTorDate::FromHours(CTorDate::EPOCH_HOURS + 24 * 500 + 8));
  state.SetLocalCountry(Tag("BBB"));
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  battle.AddAttackingUnit(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}));
  battle.AddDefendingUnit(&Unit(CUnit::KIND_NAVY, 9, "BBB", {"destroyer"}));
  battle.SetDistance(CFixedPoint::FromRaw(12500));
  battle.AddInfoLine(CString("contact"));
  battle.AddInfoLine(CString("fire"));
  std::vector<std::string> lines;
  for (const CString& line : battle.GetInfoLines())
    lines.push_back(Text(line));
  EXPECT_EQ(lines, (std::vector<std::string>{"\xA7G" "08:00\xA7W DISTANCE: \xA7Y" "12.50\xA7W km",
                                             "          contact", "          fire"}));

  state.SetLocalCountry(Tag("CCC"));
  CNavalCombat& other = Battle<CNavalCombat>(9);
  other.AddAttackingUnit(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}));
  other.AddInfoLine(CString("contact"));
  EXPECT_TRUE(other.GetInfoLines().IsEmpty()) << "CCC does not fight in it";
}
} // namespace

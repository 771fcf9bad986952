/*
 * Checks the texts that battles show: lists of units and ships, manpower, modifier lines, info
 * lines, sighting reports and bombing targets. Each test builds units and provinces through the
 * CombatWorldTest fixture, calls a formatter or a battle, and compares the whole string, colour
 * and icon codes included. ScopedTexts supplies short templates where the wording would otherwise
 * hide the values. The current game state is shared by the battles, so the local country, date,
 * fog and intel must be set before the call that reads them.
 */
#include "combat/battlemodifier.h"
#include "combat/battletext.h"
#include "combat/combat.h"
#include "core/numberformat.h"
#include "economy/building.h"
#include "economy/goodspool.h"
#include "orders/order.h"
#include "province/province.h"
#include "source/combat/combatworld.h"
#include "support/scopedtexts.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A bombing order that targets the industry, the production of fuel and metal and the stocks of supplies.
class CTargetingOrder : public COrder
{
public:
  using COrder::COrder;
  bool IsValid() const override { return true; }
  void Start() override {}
  bool Update() override { return false; }
  CString GetStatusText() const override { return CString(); }
  int32_t GetType() const override { return 0; }
  // Matches by name, so the order picks out the one building the bombing test changes.
  bool IsTargetBuilding(const CBuilding* building) const override { return building->GetName() == "industry"; }
  bool IsTargetCategory(int32_t goods) const override { return goods == GOODS_FUEL || goods == GOODS_METAL; }
  bool IsTargetKind(int32_t goods) const override { return goods == GOODS_SUPPLIES && stocks; }
  // The bombing test clears this after handing the order over, to drop the stocks while the other
  // targets stay.
  bool stocks = true;
};

class BattleTextTest : public CombatWorldTest
{
protected:
  std::string ExtraUnitTypes() const override
  {
    // The flags give each ship or plane one class to be counted in. The last three differ in
    // reach: the cruiser beats the picket by radar, 250 to 80, but loses by sonar, 20 to 30, so
    // the sighting test can tell which range was used.
    return "battleship = { type = naval capital = yes max_strength = 10 default_organisation = 20 hull = 3 }\n"
           "transport = { type = naval transport = yes max_strength = 10 default_organisation = 20 }\n"
           "submarine = { type = naval is_sub = yes max_strength = 10 default_organisation = 20 }\n"
           "bomber = { type = air is_bomber = yes max_strength = 5 default_organisation = 30 }\n"
           "rocket = { type = air is_rocket = yes max_strength = 5 default_organisation = 30 }\n"
           "picket = { type = naval surface_radar_range = 80 sonar_range = 30 max_strength = 10 }\n"
           "cruiser = { type = naval surface_radar_range = 250 sonar_range = 20 max_strength = 10 }\n"
           "lookout = { type = naval surface_radar_range = 5000 max_strength = 10 }";
  }
  // Turns the text into a std::string, so that comparisons go by content and a failure prints it.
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
  // The fleet keeps owning its ships; the list only borrows their pointers, so the fleet must
  // outlive it.
  for (const auto& ship : fleet.GetSubUnits())
    ships.Append(ship.get());
  const std::string first = Text(ships.GetHeadData()->GetName());
  const std::string second = Text(fleet.GetSubUnits()[1]->GetName());
  // The literals break after \xA3 because a hex escape takes in every hex digit that follows: the
  // "de" of "destroyer" would become part of it. The coloured form puts \xA7Y before the name and
  // \xA7W after it; the plain form has neither.
  EXPECT_EQ(Text(FormatSubUnitList(ships)),
            "@AAA \xA3" "destroyer \xA7Y" + first + "\xA7W AND @AAA \xA3" "destroyer \xA7Y" + second + "\xA7W");
  EXPECT_EQ(Text(FormatSubUnitListPlain(ships)),
            "@AAA \xA3" "destroyer " + first + " AND @AAA \xA3" "destroyer " + second);
}

TEST_F(BattleTextTest, ManpowerStandsAsMenInFullThenInThousandsThenInMillions)
{
  struct SCase
  {
    int32_t raw;
    const char* expected;
  };
  // A raw value is ten times the number of men, and the remainder is cut, not rounded: 9995 gives
  // 999. Up to 99,999 men are written in full with a comma, from 100,000 in thousands, and from
  // 2,000,000 in millions with two decimals. The pairs 999990 and 1000000, and 19999990 and
  // 20000000, stand on either side of those steps.
  const SCase cases[] = {{0, "0"},          {9500, "950"},       {9995, "999"},         {10000, "1,000"},
                         {10005, "1,000"},  {10050, "1,005"},    {10500, "1,050"},      {120450, "12,045"},
                         {999990, "99,999"}, {1000000, "100K"},  {19999990, "1999K"},   {20000000, "2.00M"},
                         {25000000, "2.50M"}};
  for (const SCase& c : cases)
    EXPECT_EQ(Text(FormatManpower(CFixedPoint::FromRaw(c.raw))), c.expected) << c.raw;
}

TEST_F(BattleTextTest, UnitNamesStandOneALineUpToTheLimitOrJoinedBeyondIt)
{
  CList<CUnit*> armies;
  for (int32_t i = 0; i < 9; ++i)
  {
    // Even numbers belong to AAA and odd ones to BBB, so a wrong flag or order shows in the lines.
    CUnit& army = Army(3, i % 2 == 0 ? "AAA" : "BBB");
    army.SetName(CString((std::string("Division of the far north ") + std::to_string(i)).c_str()));
    armies.Append(&army);
  }
  std::string expected;
  // "Division of the far " is exactly 20 characters with its last space, so the cut drops "north"
  // and the number and leaves the space before the line break.
  for (int32_t i = 0; i < 6; ++i)
    expected += std::string("@") + (i % 2 == 0 ? "AAA" : "BBB") + " \xA3infantry_brigade Division of the far \n";
  EXPECT_EQ(Text(CCombat::FormatUnitNames(armies, 6)), expected + "AND_MORE") << "six lines, names cut to 20";
  CList<CUnit*> two;
  // Armies 0 and 8 are both AAA, and their cut names are equal; only the joined form below tells
  // them apart.
  two.Append(armies.GetHeadData());
  two.Append(armies.GetTailData());
  EXPECT_EQ(Text(CCombat::FormatUnitNames(two, 6)), "@AAA \xA3infantry_brigade Division of the far \n"
                                                      "@AAA \xA3infantry_brigade Division of the far \n")
      << "no AND_MORE within the limit";
  // The limit chooses the layout, not just the length: the same two armies take a line each at 6,
  // but are joined with their full names at 21.
  EXPECT_EQ(Text(CCombat::FormatUnitNames(two, 21)), "@AAA \xA3infantry_brigade Division of the far north 0 AND "
                                                       "@AAA \xA3infantry_brigade Division of the far north 8")
      << "a limit of 21 joins the whole names";

  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "BBB", {"battleship", "destroyer"});
  CList<CUnit*> fleets;
  fleets.Append(&fleet);
  const std::string battleship = Text(fleet.GetSubUnits()[0]->GetName());
  const std::string destroyer = Text(fleet.GetSubUnits()[1]->GetName());
  EXPECT_EQ(Text(CCombat::FormatUnitNames(fleets, 999999)),
            "@BBB \xA3" "battleship " + battleship + " AND @BBB \xA3" "destroyer " + destroyer)
      << "a fleet by its ships";
}

TEST_F(BattleTextTest, UnitsInfoCountsTheFirstUnitsKind)
{
  // Each count gets its own letter, so a number that lands in the wrong class shows up.
  const ScopedTexts texts("UNIT_ATTACK_INFO_NAVY;C$CAP$ S$SCR$ T$TRA$ U$SUB$;\n"
                          "UNIT_ATTACK_INFO_ARMY;$MEN$ men $UNIT$ units $BRIG$ brigades;\n"
                          "UNIT_ATTACK_INFO_AIR;F$FIG$ B$BOM$ R$ROC$;\n");
  CList<CUnit*> fleets;
  fleets.Append(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"battleship", "destroyer", "destroyer"}));
  fleets.Append(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"transport", "submarine", "destroyer", "battleship"}));
  // Counted by ship over both fleets: two battleships, three destroyers, one transport and one
  // submarine. The submarine goes to U alone and does not raise S.
  EXPECT_EQ(Text(CCombat::FormatUnitsInfo(fleets, false)), "C2 S3 T1 U1\n");

  CList<CUnit*> armies;
  CUnit& first = Army(3, "AAA", {"infantry_brigade", "armor_brigade"});
  CUnit& second = Army(3, "AAA");
  armies.Append(&first);
  armies.Append(&second);
  // The strengths are added before formatting, since the text cuts fractions and two cut numbers
  // could add up to less. The brigades are 2 + 1, against two units.
  const CFixedPoint men = first.GetManpowerStrength() + second.GetManpowerStrength();
  EXPECT_EQ(Text(CCombat::FormatUnitsInfo(armies, false)), Text(FormatManpower(men)) + " men 2 units 3 brigades\n");
  CList<CUnit*> one;
  one.Append(&second);
  EXPECT_EQ(Text(CCombat::FormatUnitsInfo(one, true)),
            Text(CCombat::FormatUnitNames(one, 999999)) + "\n" + Text(FormatManpower(second.GetManpowerStrength())) +
                " men 1 units 1 brigades\n")
      << "the names first";

  CList<CUnit*> air;
  air.Append(&Unit(CUnit::KIND_AIR, 3, "BBB", {"interceptor", "bomber"}));
  air.Append(&Unit(CUnit::KIND_AIR, 3, "BBB", {"rocket", "interceptor", "bomber"}));
  // Counted by plane type over both units: two interceptors, two bombers and one rocket.
  EXPECT_EQ(Text(CCombat::FormatUnitsInfo(air, false)), "F2 B2 R1\n");
  // With no first unit there is no kind to choose a template by, so the text is empty, without
  // even a line break.
  EXPECT_EQ(Text(CCombat::FormatUnitsInfo(CList<CUnit*>(), false)), "") << "nothing to count";
}

TEST_F(BattleTextTest, AModifierLineIsColouredByTheSignOfItsWeighedValue)
{
  struct SCase
  {
    int32_t value;
    int32_t weight;
    const char* expected;
  };
  // The sign of value times weight picks the colour, while the number printed is the value alone.
  // 100 with a weight of -1000 still reads +0.10 but turns red, and -250 with -1000 reads -0.25 in
  // green. Zero is yellow and has no sign.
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
  // BM_KIND_COUNT and -1 lie just outside the two ends of the valid kinds; both must fall back to
  // "none" rather than index past a table.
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
  // Whole days plus 8 hours, which the stamp shows as 08:00.
  state.SetCurrentDate(CTorDate::FromHours(CTorDate::EPOCH_HOURS + 24 * 500 + 8));
  state.SetLocalCountry(Tag("BBB"));
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  battle.AddAttackingUnit(&Unit(CUnit::KIND_NAVY, 9, "AAA", {"destroyer"}));
  battle.AddDefendingUnit(&Unit(CUnit::KIND_NAVY, 9, "BBB", {"destroyer"}));
  // Set before the first line, because the stamp carries the distance: raw 12500 is 12.5 km,
  // written 12.50.
  battle.SetDistance(CFixedPoint::FromRaw(12500));
  battle.AddInfoLine(CString("contact"));
  // Added in the same hour, so it gets no second stamp: two calls leave three lines, the stamp and
  // the two indented texts.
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
TEST_F(BattleTextTest, TheFleetsOfANavalBattleSightEachOtherAtTheAttackersReachWithinTheProvincesSize)
{
  const ScopedTexts texts("NAVALCOMBAT_SPOTTED;$SHIP$ at $RANGE$;\nNAVALCOMBAT_FRIENDLY;friend;\n");
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // Saved here and put back after the cases, since the game state is a singleton that later tests
  // may share.
  const bool fog = state.IsFogOfWar();
  state.SetLocalCountry(Tag("AAA"));
  // The fixture's provinces are not measured: the smallest class, no way between them.
  ASSERT_EQ(Province(9)->GetTemplate()->GetSizeClass(), 0);
  // The furthest sighting in a province of this class, in km: the lookout's 5000 is held to 100,
  // while the picket's 80 passes unchanged. A long-range attack adds the distance from the
  // mission's province to the battle's.
  const int32_t sighting = 100;
  const int32_t fromOrigin = 100 + Province(2)->GetDistance(9);
  struct SCase
  {
    std::vector<const char*> attackers; // one fleet a type
    const char* defender;
    bool fog;
    int32_t intel;
    bool longRange;
    int32_t expected; // km
    const char* ship; // "" for the fleet of the greatest reach
  };
  // Against the fleet with a submarine sonar counts, so the picket's 30 wins over the cruiser's 20
  // despite the cruiser's radar. Destroyers alone sight at 0. Under fog, intel 7 names the
  // sighting fleet and intel 8 gives the friendly text; without fog, or on the long-range mission,
  // that text comes even at intel 0.
  const SCase cases[] = {
      {{"picket"}, "destroyer", false, 0, false, std::min(80, sighting), "friend"},
      {{"picket", "lookout"}, "destroyer", false, 0, false, sighting, "friend"},
      {{"picket", "cruiser"}, "submarine", false, 0, false, std::min(30, sighting), "friend"},
      {{"destroyer"}, "destroyer", false, 0, false, 0, "friend"},
      {{"picket", "lookout", "cruiser"}, "destroyer", true, 7, false, sighting, ""},
      {{"picket", "lookout"}, "destroyer", true, 8, false, sighting, "friend"},
      {{"lookout"}, "destroyer", true, 0, true, std::min(5000, fromOrigin), "friend"},
  };
  for (const SCase& c : cases)
  {
    state.SetFogOfWar(c.fog);
    Province(9)->SetIntelLevel(Tag("AAA"), c.intel);
    CNavalCombat& battle = Battle<CNavalCombat>(9);
    CUnit* spotter = nullptr;
    for (const char* type : c.attackers)
    {
      CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "AAA", {type});
      // The lookout has the greatest reach, so it replaces the first fleet as the expected
      // spotter. In the case that prints the name it stands second of three, so taking simply the
      // first or the last fleet would fail.
      if (spotter == nullptr || std::string(type) == "lookout")
        spotter = &fleet;
      battle.AddAttackingUnit(&fleet);
    }
    CUnit& defender = Unit(CUnit::KIND_NAVY, 9, "BBB", {c.defender, "destroyer"});
    battle.AddDefendingUnit(&defender);
    if (c.longRange)
      battle.SetMission(KEYWORD_LONG_RANGE_SHIP_ATTACK, Province(2));
    // Comes after the fleets, intel and mission are in place, since the result depends on all of
    // them.
    battle.SpotNavalBattle();

    EXPECT_EQ(battle.GetDistance(), CFixedPoint(c.expected)) << c.attackers.size() << " " << c.defender;
    const std::string ship = *c.ship != 0 ? c.ship : Text(spotter->GetName());
    ASSERT_FALSE(battle.GetInfoLines().IsEmpty());
    // The sighting is the last line of the battle's report; a stamp may stand before it, so only
    // the tail is compared.
    EXPECT_EQ(Text(battle.GetInfoLines().GetTailData()), "          " + ship + " at " +
                                                             Text(FormatFixedPoint(CFixedPoint(c.expected), 2)));
    // The battle itself may stand at 0 km, but its ships may not: in the destroyer case the
    // battle's distance is 0 and each ship's is 1.
    for (const CCombatant* side : {battle.GetAttacker(), battle.GetDefender()})
      for (const CUnit* unit : side->GetUnits())
        for (const auto& sub : unit->GetSubUnits())
          EXPECT_EQ(sub->GetCurrentDistance(), CFixedPoint(std::max(1, c.expected))) << "every ship, 1 km at least";
  }
  state.SetFogOfWar(fog);
}
TEST_F(BattleTextTest, ABombingNamesTheBuiltBuildingsTheProductionAndTheStocksTheOrderTargets)
{
  const ScopedTexts texts("BOMB_PROD_OFF;Production:;\nBOMB_POOL_OFF;Stocks:;\n");
  CProvince& province = *Province(3);
  CUnit& bomber = Unit(CUnit::KIND_AIR, 3, "AAA", {"interceptor"});
  auto order = std::make_unique<CTargetingOrder>(&bomber, &province);
  // Taken before the move: the bomber then owns the order, but the object stays where it is, so
  // the reference can still switch the stocks off later.
  CTargetingOrder& targeting = *order;
  bomber.SetOrder(std::move(order));
  CAirCombat& battle = Battle<CAirCombat>(3);
  battle.AddAttackingUnit(&bomber);
  CProvinceBuilding& industry = *province.GetBuilding(CBuildingDataBase::GetInstance()->GetBuilding("industry"));
  const std::string industryName = Text(industry.GetName());
  const std::string fuel = Text(CGoodsPool::GetGoodsName(GOODS_FUEL));
  const std::string metal = Text(CGoodsPool::GetGoodsName(GOODS_METAL));
  const std::string supplies = Text(CGoodsPool::GetGoodsName(GOODS_SUPPLIES));

  // The second number is the level that counts here: 2 of 3 keeps the industry in the text, and 0
  // of 3 further down removes it.
  industry.SetLevels(CFixedPoint(3), CFixedPoint(2));
  province.GetCurrentProducing().Set(GOODS_FUEL, CFixedPoint(5));
  province.GetCurrentProducing().Set(GOODS_METAL, CFixedPoint(1));
  // Energy is produced but the order does not target it, so it must not appear beside fuel and
  // metal.
  province.GetCurrentProducing().Set(GOODS_ENERGY, CFixedPoint(4));
  EXPECT_EQ(Text(battle.GetBombingTargetsText()), industryName + ". Production: " + fuel + " AND " + metal +
                                                      ". Stocks: " + supplies + ".");

  // Without a building the text starts with the space that leads the production part, and a single
  // kind of goods needs no AND.
  industry.SetLevels(CFixedPoint(3), CFixedPoint());
  province.GetCurrentProducing().Set(GOODS_METAL, CFixedPoint());
  targeting.stocks = false;
  EXPECT_EQ(Text(battle.GetBombingTargetsText()), " Production: " + fuel + ".")
      << "a building knocked down to 0, goods not produced and stocks not targeted are left out";
}
} // namespace

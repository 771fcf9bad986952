/*
 * Pins the table that ties each order type's token to its index, its text keys and the class
 * CreateOrder makes for it. TYPES is the expected table, and its row number is the index, so the
 * order of its rows matters as much as their contents. The world test loads made-up texts built
 * from the table and walks it row by row, then tries tokens and indices outside it. The last test
 * uses the same keys to search the sample world's localisation file.
 */
#include "orders/ordertype.h"

#include "log/logcategories.h"
#include "orders/order.h"
#include "script/keywords.h"
#include "source/orders/ordersworld.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
struct SType
{
  int32_t token;
  const char* name;
  // Kept beside the name because it does not follow from it: ORDER_AIR_CONVOY_RAID goes with
  // AIR_CONVOY_DESC, and the null order uses NO_ORDERS for both.
  const char* description;
};

// The table in index order.
const SType TYPES[] = {
    {KEYWORD_NONE, "NO_ORDERS", "NO_ORDERS"},
    {KEYWORD_SUPPORT_ATTACK, "SUPPORT_ATTACK", "SUPPORT_ATTACK_DESC"},
    {KEYWORD_STRATEGIC_REDEPLOYMENT, "ORDER_STRATEGIC_REDEPLOYMENT", "ORDER_STRATEGIC_REDEPLOYMENT_DESC"},
    {KEYWORD_MOVE_ORDER, "MOVE_ORDER", "MOVE_ORDER_DESC"},
    {KEYWORD_REBASE, "ORDER_REBASE", "ORDER_REBASE_DESC"},
    {KEYWORD_RESERVES, "ORDER_RESERVE", "ORDER_RESERVE_DESC"},
    {KEYWORD_PATROL, "ORDER_PATROL", "ORDER_PATROL_DESC"},
    {KEYWORD_INTERCEPT, "ORDER_INTERCEPT", "ORDER_INTERCEPT_DESC"},
    {KEYWORD_SORTIE, "ORDER_SORTIE", "ORDER_SORTIE_DESC"},
    {KEYWORD_CONVOY_ESCORT, "ORDER_CONVOY_ESCORT", "ORDER_CONVOY_ESCORT_DESC"},
    {KEYWORD_CONVOY_RAID, "ORDER_CONVOY_RAID", "ORDER_CONVOY_RAID_DESC"},
    {KEYWORD_AIR_CONVOY_RAID, "ORDER_AIR_CONVOY_RAID", "AIR_CONVOY_DESC"},
    {KEYWORD_TRANSPORT, "ORDER_TRANSPORT", "ORDER_TRANSPORT_DESC"},
    {KEYWORD_INVASION, "ORDER_INVADE", "ORDER_INVADE_DESC"},
    {KEYWORD_STRATEGIC_BOMB, "STRAT_BOMB", "STRAT_BOMB_DESC"},
    {KEYWORD_LOGISTICAL_STRIKE, "LOG_BOMB", "LOG_BOMB_DESC"},
    {KEYWORD_RUNWAY_CRATERING, "AIRFIELD_BOMB", "AIRFIELD_BOMB_DESC"},
    {KEYWORD_INSTALLATION_STRIKE, "INSTALLATION_BOMB", "INSTALLATION_BOMB_DESC"},
    {KEYWORD_GROUND_ATTACK, "GROUNDATTACK_BOMB", "GROUNDATTACK_BOMB_DESC"},
    {KEYWORD_INTERDICTION, "INTERDICT_BOMB", "INTERDICT_BOMB_DESC"},
    {KEYWORD_AIR_INTERCEPT, "INTERCEPT", "INTERCEPT_DESC"},
    {KEYWORD_CARRIER_PROTECTION, "CAG_DUTY", "CAG_DUTY_DESC"},
    {KEYWORD_PARADROP_MISSION, "PARADROP_MISSION", "PARADROP_MISSION_DESC"},
    {KEYWORD_PORT_STRIKE, "PORTSTRIKE_BOMB", "PORTSTRIKE_BOMB_DESC"},
    {KEYWORD_NAVAL_STRIKE, "NAVALSTRIKE_BOMB", "NAVALSTRIKE_BOMB_DESC"},
    {KEYWORD_REBASE_TO_CARRIER, "REBASE_TO_CAG_MISSION", "REBASE_TO_CAG_MISSION_DESC"},
    {KEYWORD_NUKE_MISSION, "NUKE_MISSION", "NUKE_MISSION_DESC"},
    {KEYWORD_TRANSPORT_SUPPLIES_MISSION, "TRANS_SUP_MISSION", "TRANS_SUP_MISSION_DESC"},
    {KEYWORD_REBASE_AIR, "ORDER_AIR_REBASE", "ORDER_AIR_REBASE_DESC"},
    {KEYWORD_AIR_RESERVE, "ORDER_AIR_RESERVE", "ORDER_AIR_RESERVE_DESC"},
    {KEYWORD_AIR_SUPERIORITY, "AIRSUP", "AIRSUP_DESC"},
    {KEYWORD_JOIN_FLEET, "ORDER_JOIN_FLEET", "ORDER_JOIN_FLEET_DESC"},
    {KEYWORD_JOIN_AIR, "ORDER_JOIN_AIR", "ORDER_JOIN_AIR_DESC"},
    {KEYWORD_LONG_RANGE_SHIP_ATTACK, "ORDER_LONG_RANGE_SHIP_ATTACK", "ORDER_LONG_RANGE_SHIP_ATTACK_DESC"},
    {KEYWORD_LONG_RANGE_TLAM_ATTACK, "ORDER_LONG_RANGE_TLAM_ATTACK", "ORDER_LONG_RANGE_TLAM_ATTACK_DESC"},
    {KEYWORD_AIR_SURV, "ORDER_AIR_SURV", "ORDER_LONG_RANGE_AIR_SURV_DESC"},
    {KEYWORD_NUCLEAR_MISSILE_STRIKE, "ORDER_NUCLEAR_BALLISTIC", "ORDER_NUCLEAR_BALLISTIC_DESC"},
};

// Each key's text is the key in brackets.
std::string BracketedTexts()
{
  // A set, because NO_ORDERS is both a name and a description and should give one row. A row looks
  // like "MOVE_ORDER;[MOVE_ORDER];".
  std::set<std::string> keys;
  for (const SType& type : TYPES)
    keys.insert({type.name, type.description});
  std::string table;
  for (const std::string& key : keys)
    table += key + ";[" + key + "];\n";
  return table;
}

// The text expected for a key. The brackets tell a text that was looked up from a bare key handed
// back.
std::string Bracketed(const char* key) { return std::string("[") + key + "]"; }

using OrderTypeWorldTest = OrdersWorldTest;

TEST_F(OrderTypeWorldTest, EveryTypeHasItsIndexClassAndTextKeysAndAnyOtherTokenNone)
{
  // A type added on one side alone stops the build here, before the loop could run past the end of
  // TYPES.
  static_assert(sizeof(TYPES) / sizeof(TYPES[0]) == ORDER_TYPE_COUNT);
  // Has to be in place before the first name is asked for, and stays until the test ends.
  const ScopedTexts texts(BracketedTexts());
  CProvince* const somewhere = Province(2);
  CUnit& unit = Division(1, {});
  for (int32_t index = 0; index < ORDER_TYPE_COUNT; ++index)
  {
    const SType& type = TYPES[index];
    const std::string keyword = GetTokenName(type.token).GetStdString();
    EXPECT_EQ(GetOrderTypeIndex(type.token), index) << keyword;
    EXPECT_EQ(GetOrderTypeToken(index), type.token) << keyword;
    EXPECT_EQ(GetOrderName(index).GetStdString(), Bracketed(type.name)) << keyword;
    EXPECT_EQ(GetOrderDescription(index).GetStdString(), Bracketed(type.description)) << keyword;
    const std::unique_ptr<COrder> order = CreateOrder(&unit, type.token, somewhere);
    // An assertion that ends the test, as the lines after it dereference the order.
    ASSERT_NE(order, nullptr) << keyword;
    EXPECT_EQ(order->GetType(), type.token) << keyword;
    EXPECT_EQ(order->GetProvince(), index == 0 ? nullptr : somewhere) << keyword << ": the null order has none";
    EXPECT_EQ(order->IsActive(), index != 0) << keyword;
    EXPECT_EQ(order->GetName().GetStdString(), Bracketed(type.name)) << keyword;
    // Every type makes an order of its own class: none is left to a stand-in.
    EXPECT_EQ(dynamic_cast<const CStandInOrder*>(order.get()), nullptr) << keyword;
  }
  // The loop compares the code with the table, so moving a type in both would pass it. These two
  // fixed numbers would still fail.
  EXPECT_EQ(GetOrderTypeIndex(KEYWORD_MOVE_ORDER), 3);
  EXPECT_EQ(GetOrderTypeIndex(KEYWORD_JOIN_FLEET), 31);
  // An unknown token gives the count itself, one past the last index. The loop below shows that
  // this index has empty texts, so the two calls can be chained without a check between them.
  for (const int32_t token : {static_cast<int32_t>(KEYWORD_ATTACKER), 0, -1})
  {
    EXPECT_EQ(GetOrderTypeIndex(token), ORDER_TYPE_COUNT) << token;
    EXPECT_EQ(CreateOrder(&unit, token, somewhere), nullptr) << token;
  }
  for (const int32_t index : {ORDER_TYPE_COUNT, -1, 100})
  {
    EXPECT_EQ(GetOrderName(index), CString()) << index;
    EXPECT_EQ(GetOrderDescription(index), CString()) << index;
    // The way back is not symmetrical: an unknown token becomes ORDER_TYPE_COUNT, and that index
    // turns into KEYWORD_NONE, not into the token it came from.
    EXPECT_EQ(GetOrderTypeToken(index), KEYWORD_NONE) << index;
  }
}

TEST(OrderTypeTest, TheStancesAreNamedAndAnyOtherIsReportedOnce)
{
  const ScopedTexts texts("STAN_AGGRESSIVE;Bold;\nSTAN_DEFENSIVE;Steady;\nSTAN_PASSIVE;Quiet;\n");
  EXPECT_EQ(GetStanceName(0).GetStdString(), "Bold");
  EXPECT_EQ(GetStanceName(1).GetStdString(), "Steady");
  EXPECT_EQ(GetStanceName(2).GetStdString(), "Quiet");
  RecordingLog log({LOG_ERROR});
  EXPECT_EQ(GetStanceName(5), CString());
  // The whole list is compared, so a second report or any change in the wording fails.
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"Getting name of non-existant stance"});
}

TEST(OrderTypeTest, TheSampleWorldHasEveryOrderStanceAndStatusText)
{
  // Reads the real file from the data directory, unlike the tests above, which bring their own
  // texts.
  const std::string table = ReadWholeFile(std::string(KESTREL_DATA_DIR) + "/localisation/orders.csv");
  std::set<std::string> keys;
  for (const SType& type : TYPES)
    keys.insert({type.name, type.description});
  // Keys that TYPES does not hold: the three stances and the status texts of the move, the support
  // attack and the redeployment.
  keys.insert(
      {"STAN_AGGRESSIVE", "STAN_DEFENSIVE", "STAN_PASSIVE", "MOVE_ORDER_D", "SUPPORT_ATTACK_D", "STRAT_REDEP_D"});
  for (const std::string& key : keys)
    EXPECT_NE(table.find("\n" + key + ";"), std::string::npos) << key;
  // The semicolons on both sides require the text to fill its field, with the placeholder spelled
  // exactly so.
  EXPECT_NE(table.find(";Moving to $WHERE$;"), std::string::npos);
  EXPECT_NE(table.find(";Redeploying to $UNIT$;"), std::string::npos);
}
} // namespace

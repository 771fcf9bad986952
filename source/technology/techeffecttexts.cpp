/*
 * Turns a record of technology statistics into one coloured, localised text by walking two
 * constant tables and adding a line for each value that is not 0. DescribeEffects drives the work:
 * it hands each table to AppendLines, which scales and formats the value, while Sign picks the
 * colour and the plus. The flags, the prestige, the combat events and the order types do not fit a
 * table row, so DescribeEffects writes them itself. The order of rows and of calls is the order of
 * the lines shown. Nothing is kept between calls.
 */
#include "technology/techeffecttexts.h"

#include "combat/combatevent.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "technology/techstatistics.h"
#include "text/localisedtext.h"

namespace
{
CString Text(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The colour tells whether the change is good, not whether the number is positive, so each row has
// to name the direction that helps.
enum ESign : int32_t
{
  // The prefix holds the colour; no "+".
  SIGN_NONE,
  // Green with "+" above 0, else red.
  SIGN_MORE_IS_BETTER,
  // Green below 0, else red with "+".
  SIGN_LESS_IS_BETTER,
};

// One printable statistic: which value to ask for and how to write it. The strings are bare
// pointers, so a row must point at literals or other text that outlives the table.
struct SLine
{
  // The keyword that CTechStatistics::GetValue is asked with.
  int32_t member;
  const char* key;
  // Multiplies the number by 100. It does not write the "%", which has to come from the suffix.
  bool percent;
  int32_t decimals;
  const char* prefix;
  ESign sign;
  // Closes the line. A nullptr makes AppendLines build an ending from the hours text instead.
  const char* suffix;
};

// The escape ends at G because G is no hex digit. A colour letter from A to F written straight
// after \xA7 would be taken into the escape and change the byte.
const char* const GREEN = ": \xA7G";
const char* const PLAIN = ": ";
// The W code ends the colour set before the number, so the next line does not start in green or
// red.
const char* const PERCENT_END = "%\xA7W\n";
const char* const END = "\xA7W\n";

// The attack delay's suffix carries a text of its own, so its line is built apart (member 0 marks it).
const SLine LINES[] = {
    {KEYWORD_GROUND_DEFENCE_EFFIENCY, "GDE_FROM_TECH", true, 2, GREEN, SIGN_NONE, PERCENT_END},
    {KEYWORD_DIG_IN_CAP, "DIGIN_FROM_TECH", false, 0, GREEN, SIGN_NONE, END},
    {KEYWORD_ATTACK_DELAY, "ATTACK_DELAY_FROM_TECH", false, 0, GREEN, SIGN_NONE, nullptr},
    {KEYWORD_DIVISION_SIZE, "DIVISION_SIZE_FROM_TECH", false, 0, PLAIN, SIGN_MORE_IS_BETTER, END},
    {KEYWORD_SUPPLY_TRANSFER_COST, "SUPPLY_TRANSFER_COST_TECH", false, 2, PLAIN, SIGN_LESS_IS_BETTER, END},
    {KEYWORD_SUPPLY_THROUGHPUT, "SUPPLY_THROUGHPUT_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_REFINERY_EFFICIENCY, "REFINERY_EFFICIENCY_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_RADAR_EFFICIENCY, "RADAR_EFFICIENCY_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, END},
    {KEYWORD_RADIO_STRENGTH, "RADIO_STRENGTH_TECH", false, 0, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_DECRYPTION, "DECRYPTION_TECH", false, 1, PLAIN, SIGN_MORE_IS_BETTER, END},
    {KEYWORD_ENCRYPTION, "ENCRYPTION_TECH", false, 1, PLAIN, SIGN_MORE_IS_BETTER, END},
    {KEYWORD_CONVOY_BUILD_COST, "CONVOY_COST_TECH", false, 0, PLAIN, SIGN_MORE_IS_BETTER, END},
    {KEYWORD_CONVOY_BUILD_TIME, "CONVOY_TIME_TECH", false, 0, PLAIN, SIGN_MORE_IS_BETTER, END},
    {KEYWORD_ESCORT_BUILD_COST, "ESCORT_COST_TECH", false, 0, PLAIN, SIGN_MORE_IS_BETTER, END},
    {KEYWORD_ESCORT_BUILD_TIME, "ESCORT_TIME_TECH", false, 0, PLAIN, SIGN_MORE_IS_BETTER, END},
    {KEYWORD_ATTACK_MOVEMENT_SPEED, "ATTACK_MOVEMENT_SPEED_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_REINFORCE_CHANCE, "REINFORCE_CHANCE_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_COMBINED_ARMS_BONUS, "COMBINED_ARMS_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_UNIT_COOPERATION, "UNIT_COOP_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_NAVAL_BASE_EFFICIENCY, "NAVAL_BASE_EFF_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_TARGETING_CHANCE, "TARGET_CHANCE_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_TARGETING_CHOICE, "TARGET_CHOICE_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_ESCORT_EFFICIENCY, "ESCORT_EFFICIENCY_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
};
// After the two flags.
const SLine LATER_LINES[] = {
    {KEYWORD_CASUALTY_TRICKLEBACK, "CASUALTY_TRICKLEBACK_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_MAXIMUM_ATTRITION, "MAX_ATTRITION_TECH", true, 2, PLAIN, SIGN_LESS_IS_BETTER, PERCENT_END},
    {KEYWORD_MANPOWER_GAIN, "MANPOWER_GAIN_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_ENERGY_TO_OIL_CONVERSION, "ENERGY_TO_OIL_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_PROVINCIAL_AA_EFFICIENCY, "PROV_AA_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_COMBAT_EFFICIENCY, "COMBAT_EFF_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_RESEARCH_EFFICIENCY, "RESEARC_EFF_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_METAL_PRODUCTION, "METAL_PROD_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_RARES_PRODUCTION, "RARES_PROD_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_ENERGY_PRODUCTION, "ENERGY_PROD_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_NUCLEAR_PRODUCTION, "NUKE_PROD_GAIN_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_RADAR_IMPACT, "RADAR_IMPACT_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_REPAIR_RATE, "REPAIR_RATE_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_BOMBER_TARGETING, "BOMBER_TARGET_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_FIGHTER_TARGETING, "FIGHTER_TARGET_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_FRONTLINE_FOCUS, "FRONTLINE_FOCUS_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_RESERVE_FOCUS, "RESERVE_FOCUS_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER, PERCENT_END},
    {KEYWORD_NAVAL_AIR_TARGET_CHANCE, "NAVAL_AIR_TARGET_CHANCE_TECH", true, 2, PLAIN, SIGN_MORE_IS_BETTER,
     PERCENT_END},
    {KEYWORD_RECON_SATELLITE_LEVEL, "RECON_SATELLITE_TECH", false, 1, PLAIN, SIGN_MORE_IS_BETTER, END},
};

CString Sign(ESign sign, CFixedPoint value)
{
  switch (sign)
  {
  case SIGN_MORE_IS_BETTER: return CString(value > CFixedPoint() ? "\xA7G+" : "\xA7R");
  case SIGN_LESS_IS_BETTER: return CString(value < CFixedPoint() ? "\xA7G" : "\xA7R+");
  default: return CString();
  }
}

// Writes the rows in table order. For example, a percent row with value 0.05 over 3 levels becomes
// 0.15, then 15, and is written with the row's decimals between its sign and its suffix.
void AppendLines(CString& out, const CTechStatistics& statistics, const SLine* lines, size_t count, CFixedPoint levels)
{
  for (size_t i = 0; i < count; ++i)
  {
    const SLine& line = lines[i];
    const CFixedPoint value = statistics.GetValue(line.member);
    // Tested before any text is looked up, so a statistic the technology does not touch leaves no
    // trace.
    if (value == CFixedPoint())
      continue;
    CFixedPoint shown = value * levels;
    if (line.percent)
      shown = shown * 100;
    const CString suffix = line.suffix != nullptr ? CString(line.suffix) : CString(" ") + Text("AD_HOURS") + END;
    // Sign gets the value before scaling, so the colour fits the number shown as long as the level
    // count is positive.
    out += Text(line.key) + line.prefix + Sign(line.sign, value) + CString(shown, line.decimals) + suffix;
  }
}
} // namespace

// The level count multiplies the table values, the combat events and the order values. The flags
// are written once, whatever the count.
CString DescribeEffects(const CTechStatistics& statistics, int32_t levels)
{
  // Converted once, so that all the products below are made in fixed point.
  const CFixedPoint count(levels);
  CString out;
  AppendLines(out, statistics, LINES, std::size(LINES), count);
  if (statistics.IsAllowEscorts())
    out += Text("ALLOW_ESCORTS_TECH") + END;
  if (statistics.HasListeningStation())
    out += Text("LISTENING_STATION_TECH") + END;
  AppendLines(out, statistics, LATER_LINES, std::size(LATER_LINES), count);
  // Prestige is written as the record holds it, without the level count.
  if (const CFixedPoint prestige = statistics.GetPrestigeGain(); prestige != CFixedPoint())
    out += Text("PRESTIGE_GAIN_TECH") + PLAIN + Sign(SIGN_MORE_IS_BETTER, prestige) + CString(prestige, 2) + END;

  // One index serves both the statistics and the event table, so the two must number the events
  // alike. The values are already in percent: 5 over 2 levels shows as +10%.
  for (int32_t event = 0; event < statistics.GetCombatEventCount(); ++event)
    if (const CFixedPoint value = statistics.GetCombatEventValue(event); value != CFixedPoint())
      out += CCombatEventTable::Get().GetByIndex(event)->GetName() + ": \xA7G+" + CString(value * count, 0) +
             PERCENT_END;
  // Order values are fractions, unlike the event values: 0.05 over 2 levels gives 0.05 * 2 * 100 =
  // 10, written with one decimal.
  for (int32_t order = 0; order < ORDER_TYPE_COUNT; ++order)
  {
    if (const CFixedPoint value = statistics.GetOrderEfficiency(order); value != CFixedPoint())
      out += GetOrderName(order) + Text("ORD_EFF") + (value > CFixedPoint() ? " \xA7G+" : " \xA7R") +
             CString(value * count * 100, 1) + PERCENT_END;
    // The colours are turned round against the efficiency above: a reduction over 0 is red with
    // "+", one below 0 is green.
    if (const CFixedPoint value = statistics.GetOrderReduction(order); value != CFixedPoint())
      out += GetOrderName(order) + Text("ORD_RED") + (value > CFixedPoint() ? " \xA7R+" : " \xA7G") +
             CString(value * count * 100, 1) + PERCENT_END;
  }
  return out;
}

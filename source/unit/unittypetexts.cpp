/*
 * Builds the display texts of a unit type from localised keys and from the numbers of its
 * definition. The stat table is driven by data: each row of a constant array pairs a label key
 * with a getter and its formatting, and the tooltip walks that array, turns each value into a
 * coloured line and then adds the adjuster and terrain lines. Nothing is cached or shared between
 * calls, so a text follows the definition, the display grammar and the loaded map at the moment of
 * the call.
 */
#include "unit/unittypetexts.h"

#include "map/map.h"
#include "map/terrain.h"
#include "scene/font.h"
#include "script/keywords.h"
#include "text/localisedtext.h"
#include "unit/subunitdefinition.h"
#include "unit/unitadjuster.h"

#include <string>

namespace
{
CString Text(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// One line of the stat table. Label and suffix hold keys, not shown texts, so the table can be
// constant while the lookup happens on each call.
struct SStatRow
{
  const char* label;
  // A plain function pointer, which a lambda converts to only while it captures nothing.
  CFixedPoint (*value)(const CSubUnitDefinition&);
  int32_t decimals;
  // True when a higher value helps the unit; it picks green or red, not whether the line appears.
  bool good;
  // Null for no suffix, "%" taken literally, anything else a key to look up.
  const char* suffix;
};

// Fits getters whose result is shown unscaled. DEFAULT_MORALE is written out below because it
// multiplies by 100: 0.3 becomes 30 with "%".
#define KESTREL_STAT(label, getter, decimals, good, suffix)                                                          \
  SStatRow                                                                                                           \
  {                                                                                                                  \
    label, [](const CSubUnitDefinition& type) { return type.getter(); }, decimals, good, suffix                     \
  }

// The order here is the order of the lines in the tooltip.
const SStatRow STAT_ROWS[] = {
    KESTREL_STAT("MAX_STRENGTH", GetMaxManpowerStrength, 0, true, nullptr),
    KESTREL_STAT("NEEDED_OFFICERS", GetOfficers, 0, true, nullptr),
    KESTREL_STAT("DEFAULT_ORG", GetDefaultOrganisation, 1, true, nullptr),
    SStatRow{"DEFAULT_MORALE", [](const CSubUnitDefinition& type) { return type.GetDefaultMorale() * 100; }, 1, true,
             "%"},
    KESTREL_STAT("BUILD_COST_MP", GetBuildCostManpower, 2, false, nullptr),
    KESTREL_STAT("BUILD_TIME", GetBuildTime, 0, false, "DAYS"),
    KESTREL_STAT("MAXIMUM_SPEED", GetMaximumSpeed, 2, true, "KPH"),
    KESTREL_STAT("TRANSPORT_WEIGHT", GetTransportWeight, 2, false, nullptr),
    KESTREL_STAT("SUPPLY_CONSUMPTION", GetSupplyConsumption, 2, false, nullptr),
    KESTREL_STAT("FUEL_CONSUMPTION", GetFuelConsumption, 2, false, nullptr),
    KESTREL_STAT("DEFENSIVENESS", GetDefensiveness, 2, true, nullptr),
    KESTREL_STAT("TOUGHNESS", GetToughness, 2, true, nullptr),
    KESTREL_STAT("SOFTNESS", GetSoftness, 2, false, nullptr),
    KESTREL_STAT("AIR_DEFENCE", GetAirDefence, 2, true, nullptr),
    KESTREL_STAT("SUPPRESSION", GetSuppression, 2, true, nullptr),
    KESTREL_STAT("SOFT_ATTACK", GetSoftAttack, 2, true, nullptr),
    KESTREL_STAT("HARD_ATTACK", GetHardAttack, 2, true, nullptr),
    KESTREL_STAT("AIR_ATTACK", GetAirAttack, 2, true, nullptr),
    KESTREL_STAT("COMBAT_WIDTH", GetCombatWidth, 2, false, nullptr),
    KESTREL_STAT("TRANSPORT_CAPABILITY", GetTransportCapability, 2, true, nullptr),
    KESTREL_STAT("RANGE", GetRange, 0, true, "KM"),
    KESTREL_STAT("DISTANCE", GetDistance, 1, true, "KM"),
    KESTREL_STAT("SURFACE_DETECTION", GetSurfaceDetection, 2, true, nullptr),
    KESTREL_STAT("AIR_DETECTION", GetAirDetection, 2, true, nullptr),
    KESTREL_STAT("SUB_DETECTION", GetSubDetection, 2, true, nullptr),
    KESTREL_STAT("SURFACERADAR_RANGE", GetSurfaceRadarRange, 2, true, nullptr),
    KESTREL_STAT("AIRRADAR_RANGE", GetAirRadarRange, 2, true, nullptr),
    KESTREL_STAT("SONAR_RANGE", GetSonarRange, 2, true, nullptr),
    KESTREL_STAT("VISIBILITY", GetVisibility, 2, false, nullptr),
    KESTREL_STAT("SEA_DEFENCE", GetSeaDefence, 2, true, nullptr),
    KESTREL_STAT("CONVOY_ATTACK", GetConvoyAttack, 2, true, nullptr),
    KESTREL_STAT("SEA_ATTACK", GetSeaAttack, 2, true, nullptr),
    KESTREL_STAT("SUB_ATTACK", GetSubAttack, 2, true, nullptr),
    KESTREL_STAT("SHORE_BOMBARDMENT", GetShoreBombardment, 2, true, nullptr),
    KESTREL_STAT("SURFACE_DEFENCE", GetSurfaceDefence, 2, true, nullptr),
    KESTREL_STAT("STRATEGIC_ATTACK", GetStrategicAttack, 2, true, nullptr),
    KESTREL_STAT("RADIO_STRENGTH", GetRadioStrength, 2, false, nullptr),
    KESTREL_STAT("HULL", GetHull, 2, true, nullptr),
    KESTREL_STAT("POSITIONING", GetPositioning, 2, true, nullptr),
    KESTREL_STAT("CARRIER_CAPACITY", GetCarrierSize, 2, true, nullptr),
    KESTREL_STAT("UNIT_MONEY_COST", GetUnitMoneyCost, 2, false, nullptr),
    KESTREL_STAT("NUCLEAR_ATTACK", GetNuclearAttack, 2, true, nullptr),
};
#undef KESTREL_STAT
// Adding or removing a row fails the build until this count is changed too.
static_assert(std::size(STAT_ROWS) == 42);

void AppendAdjuster(CString& out, const CString& label, const CUnitAdjuster& adjuster)
{
  // The adjuster writes its own text; if that stays empty, the label is dropped with it.
  CString text;
  adjuster.BuildText(text);
  if (!text.IsEmpty())
    out += label + ": " + text + "\n";
}
} // namespace

CString GetShortName(const CSubUnitDefinition& type) { return Text(type.GetKey() + "_short"); }

// No underscore before the ending, unlike the short name: a key "tank" gives "tankDESCR" but
// "tank_short".
CString GetTypeDescription(const CSubUnitDefinition& type) { return Text(type.GetKey() + "DESCR"); }

CString GetKeyText(const CString& key) { return Text(key); }

// Returns the line and leaves the appending to the caller.
CString AppendStatLine(const CString& prefix, bool showPlus, const char* label, CFixedPoint value, bool positiveIsGood,
                       int32_t decimals, const CString& suffix, bool neutral)
{
  if (value == CFixedPoint())
    return CString();
  CString line = prefix + Text(CString(label));
  // Neutral wins over the sign. Otherwise the sign is flipped where less is better: -2 on a cost
  // becomes 2, which is above 0 and so green.
  if (neutral)
    line += " \xA7Y";
  else
    line += ((positiveIsGood ? value : -value) > CFixedPoint()) ? " \xA7G" : " \xA7R";
  if (showPlus && value > CFixedPoint())
    line += "+";
  line += CString(value, decimals);
  // The colour goes back to white before the suffix, so only the number is coloured.
  line += CString("\xA7W ") + suffix + " \n";
  return line;
}

CString BuildToolTip(const CSubUnitDefinition& type, const CString& prefix, bool showPlus)
{
  CString out;
  for (const SStatRow& row : STAT_ROWS)
  {
    // Compared as a std::string because == on two char pointers would compare addresses, not
    // characters.
    const CString suffix = row.suffix == nullptr ? CString()
                           : std::string(row.suffix) == "%" ? CString("%")
                                                             : Text(CString(row.suffix));
    out += AppendStatLine(prefix, showPlus, row.label, row.value(type), row.good, row.decimals, suffix, false);
  }
  AppendAdjuster(out, Text(CString("NIGHT_ADJUSTER")), type.GetNight());
  AppendAdjuster(out, Text(CString("FORT_ADJUSTER")), type.GetFort());
  AppendAdjuster(out, Text(CString("RIVER_ADJUSTER")), type.GetRiver());
  AppendAdjuster(out, Text(CString("AMPH_ADJUSTER")), type.GetAmphibious());
  // Without a map the tooltip simply ends after the four fixed adjusters.
  if (const CMap* map = GetMap())
    for (int32_t index = 0; index < map->GetTerrainCategoryCount(); ++index)
      if (const CTerrain* terrain = map->GetTerrainCategory(index))
        AppendAdjuster(out, terrain->GetName(), type.GetTerrainModifiers(*terrain));
  return out;
}

CString GetNameFittingWidth(const CSubUnitDefinition& type, const CFont& font, int32_t width)
{
  const std::string name(type.GetName().GetCharPtr());
  std::string current = name;
  size_t length = name.size();
  bool shortened = false;
  while (!current.empty() && font.GetTextWidth(current.c_str(), static_cast<int32_t>(current.size())) >= width)
  {
    // Cut from the full name each time. The first pass still takes the whole name: "Tank" is tried
    // at 4, 3, 2 and 1 characters, then becomes empty, which ends the loop and leaves just "..".
    current = name.substr(0, length);
    // Keeps the unsigned length from wrapping around below 0.
    if (length > 0)
      --length;
    shortened = true;
  }
  // The dots come after the measuring, so the width bounds the name without them.
  if (shortened)
    current += "..";
  return CString(current.c_str());
}

CString FormatStatValue(CFixedPoint value)
{
  // Negative values do not take this branch: -5.5 goes on to the distance test and gets two
  // decimals.
  if (value >= CFixedPoint(2))
    return CString(value, 0);
  // Abs is needed because rounding up makes the difference negative: 0.95 - 1 is -0.05. Raw units
  // are thousandths, so 0.95 gives 50 and no decimals, while 1.25 gives 250 and two.
  const CFixedPoint distance = (value - CFixedPoint(value.GetRounded())).Abs();
  return CString(value, distance.GetRaw() > 90 ? 2 : 0);
}

// Carries no unit, and can show fewer decimals than the tooltip's speed row, which asks for two.
CString GetSpeedText(const CSubUnitDefinition& type) { return FormatStatValue(type.GetMaximumSpeed()); }

CString GetWeaponCategoryName(const CSubUnitDefinition& type)
{
  switch (type.GetWeaponCategory())
  {
  case KEYWORD_WING: return Text(CString("CATEGORY_WING"));
  case KEYWORD_LAND: return Text(CString("CATEGORY_LAND"));
  case KEYWORD_NAVAL: return Text(CString("CATEGORY_NAVAL"));
  case KEYWORD_ASW: return Text(CString("CATEGORY_ASW"));
  case KEYWORD_AEW: return Text(CString("CATEGORY_AEW"));
  // Returns before any lookup, so an unlisted category shows nothing rather than a bare key.
  default: return CString();
  }
}

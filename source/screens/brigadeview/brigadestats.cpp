/*
 * Turns a brigade, ship or air unit into rows of label and value text for display. The statistics
 * come from one table that names, for each row, the kind of unit it applies to, how to read the
 * value and how to print it; the builder walks it in order and drops the rows of other kinds. A
 * second builder lists the combat adjusters by condition and terrain, followed by the unit's
 * technologies. All numbers pass through fixed point in thousandths, which is why fractions are
 * multiplied by 100 before they are printed as percentages.
 */
#include "screens/brigadeview/brigadestats.h"

#include "combat/battletext.h"
#include "core/fixedpoint.h"
#include "country/modelnames.h"
#include "map/map.h"
#include "map/terrain.h"
#include "screens/unitpanel/unitfigures.h"
#include "technology/technology.h"
#include "types/countrytag.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/subunittexts.h"
#include "unit/unitadjuster.h"

#include <cstdint>
#include <string>

using unitpanel::Localised;

namespace
{
// Selects which units a table row applies to; InGroup does the test against the unit's definition.
enum class EGroup
{
  All,
  Land,
  Naval,
  Air
};

// The digit is the number of decimals. The percent formats scale by 100 but add no sign, which
// comes from the row's suffix.
enum class EFormat
{
  Fixed0,
  Fixed1,
  Fixed2,
  Percent0,
  Percent1,
  Whole,
  Manpower
};

// One table row. The getter is a plain function pointer, so a lambda used for it cannot capture
// anything.
struct SStat
{
  EGroup group;
  const char* label;
  CFixedPoint (*value)(const CSubUnit&);
  EFormat format;
  // A text key that follows the number directly, or "%".
  const char* suffix = nullptr;
};

// A fraction of 0.3 is raw 300 and becomes raw 30000, which is 30. The multiplication is done in
// 64 bits before the result is brought back to the raw type by Wrap.
CFixedPoint Times100(CFixedPoint value) { return CFixedPoint::FromRaw(CFixedPoint::Wrap(int64_t{value.GetRaw()} * 100)); }

CString Format(CFixedPoint value, EFormat format)
{
  switch (format)
  {
  case EFormat::Fixed0: return CString(value, 0);
  case EFormat::Fixed1: return CString(value, 1);
  case EFormat::Fixed2: return CString(value, 2);
  case EFormat::Percent0: return CString(Times100(value), 0);
  case EFormat::Percent1: return CString(Times100(value), 1);
  // Undoes Whole: a count of 4 is carried as raw 4000 and printed as 4.
  case EFormat::Whole: return CString(value.GetTruncated());
  case EFormat::Manpower: return FormatManpower(value);
  }
  // Reached only by a value outside the enumeration, since every enumerator returns above.
  return CString();
}

// Integers carried as whole fixed points, so that one table holds every row.
CFixedPoint Whole(int64_t value) { return CFixedPoint::FromRaw(CFixedPoint::Wrap(value * 1000)); }

// Reads a getter of the unit's own definition. Getters with arguments, or those on the unit itself
// such as its experience, need a lambda written out in the table.
#define TYPE_VALUE(getter) [](const CSubUnit& s) { return s.GetDefinition().getter(); }

// The order here is the order on screen. A label may occur in several groups, as AIR_DEFENCE does
// for land, naval and air, and each occurrence has its own format and place. A new row therefore
// has to go among those of its group, and a statistic shared by two groups needs a row in each.
const SStat STATS[] = {
    {EGroup::All, "BV_EXPERIENCE", [](const CSubUnit& s) { return s.GetExperience(); }, EFormat::Fixed1},
    {EGroup::Land, "MAX_STRENGTH", TYPE_VALUE(GetMaxManpowerStrength), EFormat::Manpower},
    {EGroup::All, "DEFAULT_ORG", TYPE_VALUE(GetDefaultOrganisation), EFormat::Fixed1},
    {EGroup::All, "DEFAULT_MORALE", TYPE_VALUE(GetDefaultMorale), EFormat::Percent1, "%"},
    {EGroup::All, "RADIO_STRENGTH", TYPE_VALUE(GetRadioStrength), EFormat::Fixed2},
    {EGroup::All, "MAXIMUM_SPEED", TYPE_VALUE(GetMaximumSpeed), EFormat::Fixed2, "KPH"},
    {EGroup::All, "SUPPLY_CONSUMPTION", [](const CSubUnit& s) { return s.GetSupplyConsumption(false); },
     EFormat::Fixed2},
    {EGroup::All, "FUEL_CONSUMPTION", [](const CSubUnit& s) { return s.GetFuelConsumption(false); }, EFormat::Fixed2},
    {EGroup::Land, "TRANSPORT_WEIGHT", TYPE_VALUE(GetTransportWeight), EFormat::Fixed2},
    {EGroup::Land, "DEFENSIVENESS", TYPE_VALUE(GetDefensiveness), EFormat::Fixed2},
    {EGroup::Land, "TOUGHNESS", TYPE_VALUE(GetToughness), EFormat::Fixed2},
    {EGroup::Land, "SOFTNESS", TYPE_VALUE(GetSoftness), EFormat::Percent0, "%"},
    {EGroup::Land, "AIR_DEFENCE", TYPE_VALUE(GetAirDefence), EFormat::Fixed2},
    {EGroup::Land, "SUPPRESSION", TYPE_VALUE(GetSuppression), EFormat::Fixed2},
    {EGroup::Land, "SOFT_ATTACK", TYPE_VALUE(GetSoftAttack), EFormat::Fixed2},
    {EGroup::Land, "HARD_ATTACK", TYPE_VALUE(GetHardAttack), EFormat::Fixed2},
    {EGroup::Land, "AIR_ATTACK", TYPE_VALUE(GetAirAttack), EFormat::Fixed2},
    {EGroup::Land, "COMBAT_WIDTH", TYPE_VALUE(GetCombatWidth), EFormat::Fixed2},
    {EGroup::Naval, "RANGE", TYPE_VALUE(GetRange), EFormat::Fixed0, "KM"},
    {EGroup::Naval, "DISTANCE", TYPE_VALUE(GetDistance), EFormat::Fixed1, "KM"},
    {EGroup::Naval, "SURFACE_DETECTION", TYPE_VALUE(GetSurfaceDetection), EFormat::Fixed2},
    {EGroup::Naval, "AIR_DETECTION", TYPE_VALUE(GetAirDetection), EFormat::Fixed2},
    {EGroup::Naval, "SUB_DETECTION", TYPE_VALUE(GetSubDetection), EFormat::Fixed2},
    {EGroup::Naval, "SURFACERADAR_RANGE", TYPE_VALUE(GetSurfaceRadarRange), EFormat::Fixed0, "KM"},
    {EGroup::Naval, "AIRRADAR_RANGE", TYPE_VALUE(GetAirRadarRange), EFormat::Fixed0, "KM"},
    {EGroup::Naval, "SONAR_RANGE", TYPE_VALUE(GetSonarRange), EFormat::Fixed0, "KM"},
    {EGroup::Naval, "VISIBILITY", TYPE_VALUE(GetVisibility), EFormat::Fixed2},
    {EGroup::Naval, "SEA_DEFENCE", TYPE_VALUE(GetSeaDefence), EFormat::Fixed2},
    {EGroup::Naval, "AIR_DEFENCE", TYPE_VALUE(GetAirDefence), EFormat::Fixed2},
    {EGroup::Naval, "AIR_ATTACK", TYPE_VALUE(GetAirAttack), EFormat::Fixed2},
    {EGroup::Naval, "CONVOY_ATTACK", TYPE_VALUE(GetConvoyAttack), EFormat::Fixed2},
    {EGroup::Naval, "SEA_ATTACK", TYPE_VALUE(GetSeaAttack), EFormat::Fixed2},
    {EGroup::Naval, "SUB_ATTACK", TYPE_VALUE(GetSubAttack), EFormat::Fixed2},
    {EGroup::Naval, "SHORE_BOMBARDMENT", TYPE_VALUE(GetShoreBombardment), EFormat::Fixed2},
    {EGroup::Naval, "HULL", TYPE_VALUE(GetHull), EFormat::Fixed2},
    {EGroup::Naval, "POSITIONING", TYPE_VALUE(GetPositioning), EFormat::Fixed2},
    {EGroup::Naval, "TRANSPORT_CAPABILITY", TYPE_VALUE(GetTransportCapability), EFormat::Fixed2},
    {EGroup::Naval, "CARRIER_CAPACITY", TYPE_VALUE(GetCarrierSize), EFormat::Fixed2},
    {EGroup::Naval, "SLOT_NUMBER",
     [](const CSubUnit& s) { return Whole(static_cast<int64_t>(s.GetSlotComponents().size())); }, EFormat::Whole},
    {EGroup::Air, "SURFACE_DEFENCE", TYPE_VALUE(GetSurfaceDefence), EFormat::Fixed2},
    {EGroup::Air, "AIR_DEFENCE", TYPE_VALUE(GetAirDefence), EFormat::Fixed2},
    {EGroup::Air, "STRATEGIC_ATTACK", TYPE_VALUE(GetStrategicAttack), EFormat::Fixed2},
    {EGroup::Air, "SOFT_ATTACK", TYPE_VALUE(GetSoftAttack), EFormat::Fixed2},
    {EGroup::Air, "HARD_ATTACK", TYPE_VALUE(GetHardAttack), EFormat::Fixed2},
    {EGroup::Air, "TRANSPORT_CAPABILITY", TYPE_VALUE(GetTransportCapability), EFormat::Fixed2},
    {EGroup::Air, "AIR_ATTACK", TYPE_VALUE(GetAirAttack), EFormat::Fixed2},
    {EGroup::Air, "SEA_ATTACK", TYPE_VALUE(GetSeaAttack), EFormat::Fixed2},
    {EGroup::Air, "SURV_LEVEL", [](const CSubUnit& s) { return Whole(s.GetDefinition().GetIntelLevel()); },
     EFormat::Whole},
    {EGroup::Air, "RANGE", TYPE_VALUE(GetRange), EFormat::Fixed0, "KM"},
};

#undef TYPE_VALUE

// A value outside the enumeration matches no unit, so its row would be left out.
bool InGroup(const CSubUnitDefinition& type, EGroup group)
{
  switch (group)
  {
  case EGroup::All: return true;
  case EGroup::Land: return type.IsLand();
  case EGroup::Naval: return type.IsNaval();
  case EGroup::Air: return type.IsAir();
  }
  return false;
}

// One row per component in the ship's order, a knocked-out one's name in red.
void AddComponentRows(std::vector<brigadeview::SStatRow>& rows, const CSubUnit& ship)
{
  for (const std::unique_ptr<CSubUnit>& component : ship.GetSlotComponents())
  {
    // Empty slots get no row, yet they count in the SLOT_NUMBER figure above: five slots with one
    // empty show 5 followed by four component rows.
    if (component == nullptr)
      continue;
    const CString name = component->GetName();
    // The R code starts the red and the W code ends it, so the colour does not run on past the
    // name. Starting from a CString makes the plus signs join text instead of adding pointers.
    rows.push_back({Localised(component->GetDefinition().GetKey()),
                    component->IsKnockedOut() ? CString("\xA7R") + name + "\xA7W" : name});
  }
}

// The slot's technology must not be null, as it is used without a test; BuildAdjusterAndModelRows
// filters such slots out before calling. The text is built from left to right: a colour code if
// the technology can be upgraded, then the model name or a yes or no, then the bonus.
CString TechnologyValue(const CSubUnit& subUnit, const CSubUnit::STechnologyEntry& slot)
{
  CString value = slot.technology->CanUpgrade() ? CString("\xA7Y") : CString();
  if (slot.technology->IsMultilevel())
  {
    // Model names depend on the country, so a multilevel technology gets no name when the tag
    // leads to no country.
    if (const CCountry* country = subUnit.GetBuilderOrOwnerTag().GetCountry())
      value += GetModelName(*country, subUnit.GetDefinition(), slot.level);
  }
  else
    value += Localised(slot.level > 0 ? "YES" : "NO");
  // Only a positive bonus is shown: 0.05 becomes 5 and is appended as (+5.00%). The W code in
  // front also ends the upgrade colour, so the bonus is not tinted with it.
  if (slot.value > CFixedPoint())
    value += CString(" \xA7W(+") + CString(Times100(slot.value), 2) + "%)";
  return value;
}
} // namespace

namespace brigadeview
{
// Starts with a heading and the strength, which is ready-made text and so has no place in the
// table of numbers. The rest follows the table.
std::vector<SStatRow> BuildStatRows(const CSubUnit& subUnit)
{
  const CSubUnitDefinition& type = subUnit.GetDefinition();
  std::vector<SStatRow> rows;
  rows.push_back({Localised("UNIT_STATS"), CString()});
  rows.push_back({Localised("BV_STRENGTH"), GetSubUnitStrengthText(subUnit)});
  for (const SStat& stat : STATS)
  {
    // Tested before the value is read, so a getter is not called for a unit outside its group.
    if (!InGroup(type, stat.group))
      continue;
    CString value = Format(stat.value(subUnit), stat.format);
    // The percent sign is appended as it is, while any other suffix is a text key to be
    // translated. Wrapping it in std::string compares the characters, not the addresses of two
    // literals.
    if (stat.suffix != nullptr)
      value += std::string(stat.suffix) == "%" ? CString("%") : Localised(stat.suffix);
    rows.push_back({Localised(stat.label), value});
    // The components must follow their count directly, so they are added inside the loop. The
    // match is on the label's text: renaming SLOT_NUMBER in the table alone would silently lose
    // these rows.
    if (std::string(stat.label) == "SLOT_NUMBER")
      AddComponentRows(rows, subUnit);
  }
  return rows;
}

// Appends up to four rows to the caller's list, and none when all four values are zero, so a
// condition without effect leaves no trace on screen.
void AddAdjusterRows(std::vector<SStatRow>& rows, const CString& prefix, const CUnitAdjuster& adjuster)
{
  const struct
  {
    const char* kind;
    CFixedPoint value;
    // Tells whether the value is a fraction that still needs scaling. Attrition is printed
    // unscaled, though it gets a percent sign like the others.
    bool percent;
  } values[] = {{"UA_ATTACK", adjuster.GetAttack(), true},
                {"UA_DEFENCE", adjuster.GetDefence(), true},
                {"UA_MOVEMENT", adjuster.GetMovement(), true},
                {"UA_ATTRITION", adjuster.GetAttrition(), false}};
  for (const auto& v : values)
  {
    if (v.value == CFixedPoint())
      continue;
    // An attack value of -0.25 is scaled to -25 and shown with two decimals, while an attrition of
    // 1.5 stays 1.5 and becomes +1.50%.
    const CString number(v.percent ? Times100(v.value) : v.value, 2);
    // Only positive values are given a sign here, because a negative number brings its own.
    rows.push_back({prefix + " " + Localised(v.kind), (v.value > CFixedPoint() ? CString("+") : CString()) + number + "%"});
  }
}

// The rows are meant to stand below those of BuildStatRows, so they open with an empty row as a
// spacer. Another one separates the adjusters from the models.
std::vector<SStatRow> BuildAdjusterAndModelRows(const CSubUnit& subUnit)
{
  const CSubUnitDefinition& type = subUnit.GetDefinition();
  std::vector<SStatRow> rows;
  rows.push_back({});
  AddAdjusterRows(rows, Localised("NIGHT_ADJUSTER"), type.GetNight());
  AddAdjusterRows(rows, Localised("FORT_ADJUSTER"), type.GetFort());
  AddAdjusterRows(rows, Localised("RIVER_ADJUSTER"), type.GetRiver());
  AddAdjusterRows(rows, Localised("AMPH_ADJUSTER"), type.GetAmphibious());
  // Without a map the terrain rows are left out and the models still follow. Categories come in
  // the map's index order, and a missing one is skipped.
  if (const CMap* map = GetMap())
    for (int32_t index = 0; index < map->GetTerrainCategoryCount(); ++index)
      if (const CTerrain* terrain = map->GetTerrainCategory(index))
        AddAdjusterRows(rows, terrain->GetName(), type.GetTerrainModifiers(*terrain));
  rows.push_back({});
  rows.push_back({Localised("UNIT_MODELS"), CString()});
  // The test for a technology is what lets TechnologyValue use the slot's pointer directly.
  for (const CSubUnit::STechnologyEntry& slot : subUnit.GetTechnologyEntries())
    if (slot.technology != nullptr)
      rows.push_back({slot.technology->GetName(), TechnologyValue(subUnit, slot)});
  return rows;
}
} // namespace brigadeview

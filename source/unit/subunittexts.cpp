/*
 * Turns a sub-unit's numbers, names and technology entries into display strings, reading the
 * sub-unit and its type without changing either. Decimals does the number work with integer
 * arithmetic on raw thousandths, and the two trimming helpers build on it. BuildDetailsText takes
 * the longest path: it joins the model line, strength, organisation, experience and a ship's stat
 * lines with the result of GetTechnologyText, then writes the whole into the caller's record. Both
 * functions pick the country that names models through NamingCountry, so they agree on it, and
 * both allow for a null country.
 */
#include "unit/subunittexts.h"

#include "combat/battletext.h"
#include "country/country.h"
#include "country/modelnames.h"
#include "ingame/tooltiptext.h"
#include "technology/technology.h"
#include "text/localisedtext.h"
#include "unit/model.h"
#include "unit/shipweaponranges.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unittypetexts.h"

#include <string>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The thousandths with the decimals given (0 to 3), rounded half away from zero, in full (no thousands' letters).
CString Decimals(CFixedPoint value, int32_t decimals)
{
  // Works on the magnitude and puts the sign back at the end, so that rounding is the same on both
  // sides of zero.
  int64_t raw = value.GetRaw();
  const bool negative = raw < 0;
  raw = negative ? -raw : raw;
  int64_t divisor = 1;
  for (int32_t i = decimals; i < 3; ++i)
    divisor *= 10;
  int64_t scale = 1;
  for (int32_t i = 0; i < decimals; ++i)
    scale *= 10;
  // Half the divisor is added before dividing: 12.345 with two decimals has divisor 10 and scale
  // 100, so (12345 + 5) / 10 = 1235, split into 12 and 35. With three decimals the divisor is 1
  // and nothing is rounded.
  const int64_t rounded = (raw + divisor / 2) / divisor;
  std::string text = std::to_string(rounded / scale);
  if (decimals > 0)
  {
    std::string fraction = std::to_string(rounded % scale);
    // The remainder loses its leading zeros as a number, so they are put back: 3.050 with two
    // decimals leaves 5, which must read "3.05" and not "3.5".
    text += "." + std::string(static_cast<size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  // The sign depends on the rounded value, so -0.004 with two decimals shows "0.00" rather than
  // "-0.00".
  return CString(((negative && rounded != 0 ? "-" : "") + text).c_str());
}

// Three decimals without the trailing zeros (and point): 12.500 gives "12.5", 3.000 "3".
CString FixedText(CFixedPoint value)
{
  std::string text = Decimals(value, 3).GetCharPtr();
  if (text.find('.') != std::string::npos)
  {
    // Zeros go first and the point after them; the other way round, "3.000" would end as "3.".
    while (!text.empty() && text.back() == '0')
      text.pop_back();
    if (!text.empty() && text.back() == '.')
      text.pop_back();
  }
  return CString(text.c_str());
}

// The builder's country when the sub-unit records one, else the owner's.
const CCountry* NamingCountry(const CSubUnit& subUnit)
{
  // Tag index 0 counts as no builder recorded. The result may be null, which both callers check.
  return (subUnit.GetBuilderTag().GetIndex() != 0 ? subUnit.GetBuilderTag() : subUnit.GetOwnerTag()).GetCountry();
}
} // namespace

CString FormatFixedTrimmed(CFixedPoint value)
{
  // Only an exact multiple of 1000 thousandths counts as whole, so 12.001 still gets two decimals
  // and shows "12.00". The product is taken in 64 bits to keep large values from overflowing.
  const bool whole = value.GetRaw() - int64_t{1000} * value.GetRounded() == 0;
  return Decimals(value, whole ? 0 : 2);
}

CString GetMaximumSpeedText(const CSubUnitDefinition& type) { return FormatFixedTrimmed(type.GetMaximumSpeed()); }

CString GetSubUnitStrengthText(const CSubUnit& subUnit)
{
  if (subUnit.IsRegiment())
    return FormatManpower(subUnit.GetManpowerStrength());
  // Equipment strength is printed as a percentage as it stands, without dividing by the maximum:
  // 87.500 gives "88%".
  return Decimals(subUnit.GetEquipmentStrength(), 0) + "%";
}

CString GetSubUnitSizeText(const CSubUnit& subUnit)
{
  // A sub-unit that is neither regiment nor ship gets the empty text too, so the code below has
  // just those two cases to tell apart.
  if (subUnit.IsWing() || (!subUnit.IsRegiment() && !subUnit.IsShip()))
    return CString();
  LocalisedText size = GetText(TEXT_TAG, "REGIMENT_SIZE");
  size.SetArgument(CString("SIZE"), GetSubUnitStrengthText(subUnit));
  CString text = subUnit.GetName() + "\n" + size.ToString(GetDisplayGrammar());
  const CSubUnitDefinition& type = subUnit.GetDefinition();
  if (subUnit.IsRegiment())
    return text + BuildToolTip(type, CString(), false);
  LocalisedText category = GetText(TEXT_TAG, "CATEGORY");
  category.SetArgument(CString("TYPE"), type.GetName());
  return text + category.ToString(GetDisplayGrammar());
}

CString GetTechnologyText(const CSubUnit& subUnit)
{
  const CCountry* country = NamingCountry(subUnit);
  CString text;
  for (const CSubUnit::STechnologyEntry& entry : subUnit.GetTechnologyEntries())
  {
    // An entry without a technology has no name to show and gets no line.
    if (entry.technology == nullptr)
      continue;
    text = text + entry.technology->GetName() + " : \xA7Y";
    if (entry.technology->IsMultilevel())
      // The country names the models of the sub-unit's type; a multilevel technology's level is its model.
      text = text + (country != nullptr ? GetModelName(*country, subUnit.GetDefinition(), entry.level) : CString());
    else
      text = text + Localised(entry.level >= 1 ? "YES" : "NO");
    // The value is a fraction of one: 0.125 becomes "(+12.50%)". Zero or less adds nothing.
    if (entry.value > CFixedPoint())
      text = text + "\xA7W(+" + Decimals(entry.value * CFixedPoint(100), 2) + "%)";
    text = text + "\xA7W\n";
  }
  return text;
}

CString GetStatText(const CSubUnit& subUnit, const CString& key)
{
  const CSubUnitDefinition& type = subUnit.GetDefinition();
  // This key and SALVO_SIZE are answered before the table because they do not fit its one
  // fixed-point value per key: with slot components sea attack is a pair such as "4.5 / 2", and
  // the salvo is printed as an integer.
  if (key == "SEA_ATTACK")
  {
    if (subUnit.GetSlotComponents().empty())
      return FixedText(type.GetSeaAttack());
    return FixedText(GetSeaAttackOfWeapons(subUnit, false)) + " / " + FixedText(GetSeaAttackOfWeapons(subUnit, true));
  }
  if (key == "SALVO_SIZE")
    return CString(std::to_string(type.GetDefaultSalvo()).c_str());
  struct SStat
  {
    const char* key;
    CFixedPoint value;
  };
  // The values are all worked out on each call, before the key is compared, so a costly getter
  // added here is paid for by every key that reaches the table.
  const SStat stats[] = {
      {"DEFAULT_ORG", type.GetDefaultOrganisation()},
      {"RANGE", type.GetRange()},
      {"MAXIMUM_SPEED", type.GetMaximumSpeed()},
      {"HULL", type.GetHull()},
      {"VISIBILITY", type.GetVisibility()},
      {"TRANSPORT_CAPABILITY", type.GetTransportCapability()},
      {"FUEL_CONSUMPTION", type.GetFuelConsumption()},
      {"SUPPLY_CONSUMPTION", type.GetSupplyConsumption()},
      {"SEA_DEFENCE", type.GetSeaDefence()},
      {"AIR_ATTACK", GetAirAttackOfWeapons(subUnit)},
      {"AIR_DEFENCE", type.GetAirDefence()},
      {"LAND_ATTACK", GetStrategicAttackOfWeapons(subUnit)},
      {"SUB_ATTACK", GetSubAttackOfWeapons(subUnit)},
      {"SURFACERADAR_RANGE", type.GetSurfaceRadarRange()},
      {"AIRRADAR_RANGE", type.GetAirRadarRange()},
      {"SONAR_RANGE", type.GetSonarRange()},
      {"PRIMARY_AMMO", subUnit.GetAmmunitionCapacity(1)},
      {"SECONDARY_AMMO", subUnit.GetAmmunitionCapacity(2)},
  };
  for (const SStat& stat : stats)
    if (key == stat.key)
      return FixedText(stat.value);
  return CString();
}

void BuildDetailsText(const CSubUnit& subUnit, SToolTipText& record)
{
  CString text;
  const CCountry* country = NamingCountry(subUnit);
  // Null here, for want of a country or of a model list, just drops the model line; the rest of
  // the tooltip is still built.
  const CHistoricalModelList* models =
      country != nullptr ? country->GetUnitTypeModels(subUnit.GetDefinition().GetIndex()) : nullptr;
  if (models != nullptr)
  {
    const TechnologyLevels levels = subUnit.GetTechnologyLevels();
    const CHistoricalModel* exact = models->FindExactModel(levels);
    if (const CHistoricalModel* best = models->FindBestModel(levels))
    {
      text = text + "(\xA7Y" + best->GetDisplayName();
      // With a builder recorded the line names the origin by its tag. Otherwise "+*" marks a best
      // model that is not the exact match for the levels, which includes the case where no exact
      // model exists.
      if (subUnit.GetBuilderTag().GetIndex() != 0)
        text = text + "\xA7W)" + Localised("COUNTRY_ORIGIN") + " \xA7G" + subUnit.GetBuilderTag().GetTag() + "\xA7W";
      else
        text = text + (best != exact ? "+*" : "") + "\xA7W)";
      text = text + "\n";
    }
  }
  if (subUnit.IsPride())
    text = text + Localised("PRIDE_OF_FLEET") + "\n";
  text = text + Localised("SUBTT_STRENGTH") + ": \xA7Y" + GetSubUnitStrengthText(subUnit) + "\xA7W/";
  if (subUnit.IsRegiment())
    text = text + FormatManpower(subUnit.GetMaxManpowerStrength()) + "\n";
  else
    text = text + Decimals(subUnit.GetMaxManpowerStrength(), 0) + "%\n";
  text = text + Localised("SUBTT_ORG") + ": \xA7Y" + FixedText(subUnit.GetOrganisation()) + "\xA7W/" +
         FixedText(subUnit.GetMaxOrganisation()) + "\xA7W\n";
  // The sub-unit's experience holds the pride's 10.000 already.
  text = text + Localised("SUBTT_EXP") + ": \xA7Y" + Decimals(subUnit.GetExperience(), 3) + "\xA7W%\n";
  if (subUnit.IsShip())
  {
    const CSubUnitDefinition& type = subUnit.GetDefinition();
    text = text + AppendStatLine(CString(), false, "MAXIMUM_SPEED", type.GetMaximumSpeed(), true, 2, Localised("KPH"), true);
    text = text + AppendStatLine(CString(), false, "RANGE", type.GetRange(), true, 2, Localised("KM"), true);
  }
  // Technologies come last because each of their lines ends with its own break. Every field set
  // here is overwritten, so nothing a reused record held in them remains.
  record.title = text + GetTechnologyText(subUnit);
  record.text = CString();
  record.third = CString();
  record.number = 0;
  record.flag = 1;
}

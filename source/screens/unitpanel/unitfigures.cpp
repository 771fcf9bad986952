/*
 * Turns the state of units and sub-units into what the panels show: bar frames, counter icons and
 * text. The bars are computed into a small struct first and then written to the icons by name, so
 * the numbers can be had without a window. Most values are fixed point with 1000 raw steps to one,
 * hence the divisions by 1000. Softness is the share of strength that manpower stands for, the
 * rest being equipment, and both bars and tooltips weigh the two by it. Missing icons and sprites
 * are passed over silently.
 */
#include "screens/unitpanel/unitfigures.h"

#include "combat/battletext.h"
#include "core/numberformat.h"
#include "graphics/unitcounters.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "orders/order.h"
#include "scene/graphics.h"
#include "text/localisedtext.h"
#include "country/country.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <cmath>
#include <string>

namespace unitpanel
{
namespace
{
// A maximum of zero or less gives 0 instead of a division by zero. The raw scale cancels out, so
// no factor is needed.
float Ratio(CFixedPoint value, CFixedPoint maximum)
{
  if (maximum.GetRaw() <= 0)
    return 0.0f;
  return static_cast<float>(value.GetRaw()) / static_cast<float>(maximum.GetRaw());
}

void SetFrame(const CFixedWindow* window, const char* name, int32_t frame)
{
  if (CIcon* icon = window != nullptr ? window->GetIcon(name) : nullptr)
    icon->SetFrame(frame);
}

// Indexed by the unit's kind, so the order must follow that enumeration. The spellings are part of
// the text keys and have to match them.
const char* const KIND_KEYS[] = {"THEATHRE", "ARMY", "DIVISION", "NAVY", "AIR"};

CString KindText(const CUnit& unit, const char* suffix)
{
  // As an unsigned number a negative kind becomes huge, so the one comparison below catches both
  // ends.
  const auto kind = static_cast<size_t>(unit.GetUnitKind());
  if (kind >= std::size(KIND_KEYS))
    return Localised("NONE");
  return Localised(CString("UNIT_") + KIND_KEYS[kind] + suffix);
}
} // namespace

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The search starts at the parent, so an agent on the unit itself does not count.
bool HasAgentAbove(const CUnit& unit)
{
  for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
    if (above->GetAIUnit() != nullptr)
      return true;
  return false;
}

CString KindName(const CUnit& unit) { return KindText(unit, "_NAME"); }

CString Decimals(CFixedPoint value, int decimals) { return FormatFixedPoint(value, decimals); }

// Up to three decimals with the trailing zeros cut: 0.500 becomes 0.5 and 2.000 becomes 2.
CString Plain(CFixedPoint value)
{
  std::string text = FormatFixedPoint(value, 3).GetString();
  // Without this test a text such as 100 would lose its own zeros.
  if (text.find('.') != std::string::npos)
  {
    while (!text.empty() && text.back() == '0')
      text.pop_back();
    if (!text.empty() && text.back() == '.')
      text.pop_back();
  }
  return CString(text.c_str());
}

float ManpowerRatio(const CUnit& unit)
{
  return Ratio(unit.GetManpowerStrength(), unit.GetTotalMaxManpowerStrength());
}

float EquipmentRatio(const CUnit& unit)
{
  return Ratio(unit.GetEquipmentStrength(), unit.GetTotalMaxEquipmentStrength());
}

float Softness(const CUnit& unit) { return static_cast<float>(unit.GetSoftness().GetRaw()) / 1000.0f; }

SStrengthBars ComputeStrengthBars(const CUnit& unit)
{
  const float soft = Softness(unit);
  const float manpower = soft * 100.0f * ManpowerRatio(unit);
  SStrengthBars bars;
  bars.manpower = static_cast<int32_t>(manpower);
  // The equipment bar is stacked on the manpower bar. With softness 0.75 and both ratios at 0.5,
  // manpower is 37.5 and shows frame 37, while equipment adds 12.5 and shows 50. The unrounded
  // manpower is added, since 37 + 12 would lose a frame.
  bars.equipment = static_cast<int32_t>((1.0f - soft) * 100.0f * EquipmentRatio(unit) + manpower);
  bars.organisation =
      static_cast<int32_t>(static_cast<float>(unit.GetAverageOrganisationRatio().GetRaw()) / 1000.0f * 100.0f);
  return bars;
}

void WriteStrengthBars(const CFixedWindow* window, const CUnit& unit)
{
  const SStrengthBars bars = ComputeStrengthBars(unit);
  SetFrame(window, "man_bar", bars.manpower);
  SetFrame(window, "eqp_bar", bars.equipment);
  SetFrame(window, "org_bar", bars.organisation);
}

SStrengthBars ComputeSubUnitBars(const CSubUnit& subUnit)
{
  // A missing maximum gives -1 here, not the 0 of Ratio, so a sub-unit without a maximum
  // organisation gets -100 for that bar.
  const auto ratio = [](CFixedPoint value, CFixedPoint maximum)
  { return maximum.GetRaw() > 0 ? static_cast<float>(value.GetRaw()) / static_cast<float>(maximum.GetRaw()) : -1.0f; };
  const float soft = static_cast<float>(subUnit.GetDefinition().GetSoftness().GetRaw()) / 1000.0f;
  const float manpower = ratio(subUnit.GetManpowerStrength(), subUnit.GetMaxManpowerStrength()) * soft * 100.0f;
  SStrengthBars bars;
  bars.manpower = static_cast<int32_t>(manpower);
  bars.equipment = static_cast<int32_t>(
      manpower + ratio(subUnit.GetEquipmentStrength(), subUnit.GetMaxEquipmentStrength()) * (1.0f - soft) * 100.0f);
  bars.organisation = static_cast<int32_t>(ratio(subUnit.GetOrganisation(), subUnit.GetMaxOrganisation()) * 100.0f);
  return bars;
}

void WriteSubUnitBars(const CFixedWindow* window, const CSubUnit& subUnit)
{
  const SStrengthBars bars = ComputeSubUnitBars(subUnit);
  SetFrame(window, "man_bar", bars.manpower);
  SetFrame(window, "eqp_bar", bars.equipment);
  SetFrame(window, "org_bar", bars.organisation);
}

CString SubUnitStrengthText(const CSubUnit& subUnit)
{
  const CUnit* unit = subUnit.GetUnit();
  // A sub-unit without a unit is treated as land and shows its men; naval and air ones show a
  // percentage.
  if (unit == nullptr || unit->IsArmy())
    return FormatManpower(subUnit.GetManpowerStrength());
  const CFixedPoint maximum = subUnit.GetMaxEquipmentStrength();
  // Widened to 64 bits because the product can pass the 32-bit range: a strength of 3000 is
  // 3000000 raw, and times 1000 that is 3000000000.
  const int64_t ratio = maximum.GetRaw() > 0 ? int64_t{subUnit.GetEquipmentStrength().GetRaw()} * 1000 / maximum.GetRaw() : 0;
  // Thousandths are rounded to whole percent: 876 gives 881 / 10, so 88%.
  return CString(std::to_string((ratio + 5) / 10).c_str()) + "%";
}

namespace
{
// The manpower line when the type is soft at all, the equipment line when it is not wholly soft.
CString StrengthLines(CFixedPoint soft, float manpowerRatio, float equipmentRatio)
{
  CString text;
  if (soft > CFixedPoint())
  {
    LocalisedText line = GetText(TEXT_TAG, "CURR_COMB_STR_MAN");
    const float percent = static_cast<float>(soft.GetRaw()) / 1000.0f * manpowerRatio * 100.0f;
    line.SetArgument("PERCENT", Decimals(CFixedPoint(percent), 1) + "%");
    text = text + line.ToString(GetDisplayGrammar()) + "\n";
  }
  if (soft < CFixedPoint::One())
  {
    LocalisedText line = GetText(TEXT_TAG, "CURR_COMB_STR_EQUIP");
    const float hard = static_cast<float>((CFixedPoint::One() - soft).GetRaw()) / 1000.0f;
    line.SetArgument("PERCENT", Decimals(CFixedPoint(hard * equipmentRatio * 100.0f), 1) + "%");
    text = text + line.ToString(GetDisplayGrammar()) + "\n";
  }
  return text;
}

CString OrganisationLines(CFixedPoint organisation, CFixedPoint morale, CFixedPoint standard)
{
  return Localised("CURR_COMB_ORG") + "\xA7Y" + Decimals(organisation, 1) + "\xA7W\n" + Localised("CURR_MORALE") +
         "\xA7Y" + Plain(morale) + "\xA7W\n" + Localised("DEF_MORALE") + "\xA7Y" + Plain(standard) + "\xA7W\n";
}
} // namespace

CString StrengthBarTooltip(const CUnit& unit)
{
  return StrengthLines(unit.GetSoftness(), ManpowerRatio(unit), EquipmentRatio(unit));
}

int32_t SubUnitModelLevel(const CSubUnit& subUnit)
{
  const CCountry* owner = subUnit.GetCountry();
  const CHistoricalModelList* models =
      owner != nullptr ? owner->GetUnitTypeModels(subUnit.GetDefinition().GetIndex()) : nullptr;
  const CHistoricalModel* best = models != nullptr ? models->FindBestModel(subUnit.GetTechnologyLevels()) : nullptr;
  // Levels count from 1 while model indices count from 0. Without an owner, a model list or a
  // fitting model the level is 1, the same as for index 0.
  return best != nullptr ? best->GetIndex() + 1 : 1;
}

CString SubUnitStrengthBarTooltip(const CSubUnit& subUnit)
{
  return StrengthLines(subUnit.GetDefinition().GetSoftness(),
                       Ratio(subUnit.GetManpowerStrength(), subUnit.GetMaxManpowerStrength()),
                       Ratio(subUnit.GetEquipmentStrength(), subUnit.GetMaxEquipmentStrength()));
}

CString SubUnitOrganisationTooltip(const CSubUnit& subUnit)
{
  const CFixedPoint maximum = subUnit.GetMaxOrganisation();
  // The factor 100000 yields a percentage in raw form: 30000 of 60000 gives 50000, which is 50.0.
  // The product alone is 3000000000, too large for 32 bits, so only the quotient is narrowed. A
  // maximum of zero or less gives -1.
  const CFixedPoint percent =
      maximum.GetRaw() > 0 ? CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{subUnit.GetOrganisation().GetRaw()} *
                                                                       100000 / maximum.GetRaw()))
                           : -CFixedPoint::One();
  return OrganisationLines(percent, subUnit.GetCurrentMorale(), subUnit.GetDefinition().GetDefaultMorale());
}

CString OrganisationTooltip(const CUnit& unit)
{
  // The organisation's hourly change is the unit model's to tell; until it does, the line names no value.
  return OrganisationLines(unit.GetAverageOrganisation(), unit.GetAverageMorale(),
                           unit.GetAggregateType().GetDefaultMorale()) +
         Localised("ORG_CHANGE") + "\xA7Y";
}

CString StrengthText(const CUnit& unit)
{
  if (unit.IsArmy())
    return FormatManpower(unit.GetManpowerStrength());
  // For naval and air units the figure is the number of sub-units, not a strength.
  return CString(std::to_string(unit.GetSubUnits().size()).c_str());
}

CString StrengthValue(const CUnit& unit)
{
  if (unit.IsArmy())
    return CString("\xA7I") + FormatManpower(unit.GetManpowerStrength());
  const CFixedPoint maximum = unit.GetTotalMaxEquipmentStrength();
  // A maximum of 0 gives the ratio -0.001, as the organisation ratio does.
  const int64_t ratio =
      maximum.GetRaw() > 0 ? int64_t{unit.GetEquipmentStrength().GetRaw()} * 1000 / maximum.GetRaw() : -1;
  // Rounds half away from zero on both sides, because integer division cuts towards zero: 876
  // gives 88 and -15 gives -2. The -1 of a missing maximum becomes -(6 / 10), so the text reads
  // 0%.
  const int64_t percent = ratio >= 0 ? (ratio + 5) / 10 : -((-ratio + 5) / 10);
  return CString("\xA7I") + CString(std::to_string(percent).c_str()) + "%";
}

CString CounterTypeTooltip(const CUnit& unit)
{
  CString text;
  for (const auto& subUnit : unit.GetSubUnits())
    text = text + "\xA3" + subUnit->GetDefinition().GetKey() + " " + subUnit->GetName() + "\n";
  return text;
}

int32_t CounterSizeSymbols(const CUnit& unit) { return CUnitCounters::GetEchelonLevel(unit); }

void WriteCounter(const CFixedWindow* window, const CUnit& unit)
{
  if (window == nullptr)
    return;
  // The first sub-unit stands for the whole unit. A unit without sub-units, or a type whose sprite
  // is not known, leaves the icon as it was, so a reused window keeps its former picture.
  if (CIcon* type = window->GetIcon("counter_type"); type != nullptr && !unit.GetSubUnits().empty())
  {
    const CString sprite = "GFX_counter_" + unit.GetSubUnits().front()->GetDefinition().GetKey();
    const CGraphics* graphics = g_Gui != nullptr ? g_Gui->GetGraphics() : nullptr;
    if (graphics != nullptr && graphics->FindSpriteType(sprite) != nullptr)
      type->SetSpriteType(sprite);
  }
  // Frames start at 1 and echelon levels at 0.
  SetFrame(window, "counter_size", CounterSizeSymbols(unit) + 1);
}

void WriteSubUnitCounter(const CFixedWindow* window, const CSubUnit& subUnit)
{
  if (window == nullptr)
    return;
  if (CIcon* type = window->GetIcon("counter_type"))
  {
    const CString sprite = "GFX_counter_" + subUnit.GetDefinition().GetKey();
    const CGraphics* graphics = g_Gui != nullptr ? g_Gui->GetGraphics() : nullptr;
    if (graphics != nullptr && graphics->FindSpriteType(sprite) != nullptr)
      type->SetSpriteType(sprite);
  }
  // A single sub-unit gets the frame that level 0 has in the unit's counter.
  SetFrame(window, "counter_size", 1);
}

void CounterSizeTooltip(const CUnit& unit, CString& title, CString& text)
{
  // Level 0 is described as a brigade whatever the unit's kind; above it the kind supplies both
  // texts.
  if (CounterSizeSymbols(unit) > 0)
  {
    title = KindText(unit, "_NAME");
    text = KindText(unit, "_DESC");
  }
  else
  {
    title = Localised("UNIT_BRIGADE_NAME");
    text = Localised("UNIT_BRIGADE_DESC");
  }
}
} // namespace unitpanel

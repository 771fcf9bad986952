/*
 * Builds the revolt risk text block by block into one string: likely rebels, stored partisan
 * support, the country's and then the province's modifiers, the guerrillas' extra, suppression and
 * minimum. Labels pass through L and numbers through F2, and each coloured value switches back to
 * white. GetControllerModifier chooses the country by the rule CalcRevoltRisk follows, so that the
 * text and the figure speak of the same one.
 */
#include "province/revoltrisktooltip.h"

#include "country/country.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedmodifier.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "province/provincemodifier.h"
#include "text/localisedtext.h"

#include <algorithm>

namespace
{
// A hex escape swallows every hex digit after it; Y, W, G and R are none, so each stays a letter
// of its own.
constexpr const char* YELLOW = "\xA7Y";
constexpr const char* WHITE = "\xA7W";
constexpr const char* GREEN = "\xA7G";
constexpr const char* RED = "\xA7R";

CString L(const CString& key)
{
  return GetText(STextLookupTag{"province.cpp", __LINE__}, key).ToString(GetDisplayGrammar());
}
CString L(const char* key) { return L(CString(key)); }

CString F2(CFixedPoint value) { return CString(value, 2); }
} // namespace

const CModifier* GetControllerModifier(const CProvince& province)
{
  const CCountryTag& tag = IsRebelTag(province.GetController()) ? province.GetOwner() : province.GetController();
  const CCountry* country = tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
  return country != nullptr ? &country->GetGlobalModifier() : nullptr;
}

CString GetRevoltRiskTooltip(const CProvince& province)
{
  CString text;
  if (const CRebelType* rebels = CRebelTypeDataBase::GetInstance()->SelectRebelType(province))
    // The type's title is its key's localised text.
    text += L("LIKELY_REBELS") + ": " + YELLOW + L(rebels->GetKey()) + WHITE + "\n";
  const CFixedPoint stored = province.GetBaseRevoltRisk();
  if (stored > CFixedPoint())
    text += L("PARTISAN_SUPPORT") + ": " + RED + "+" + F2(stored) + WHITE + "\n";
  if (const CModifier* country = GetControllerModifier(province))
    text += country->BuildFullTooltip();
  // Trimming before adding the break leaves one break between blocks, however the modifiers' text
  // ended. With nothing written yet a lone "\n" remains, which a later Trim takes away.
  text = text.Trim() + "\n";
  const CProvinceModifier& modifier = province.GetProvinceModifier();
  text += modifier.BuildFullTooltip();
  text = text.Trim() + "\n";

  const CStaticModifier* guerrillas = GetStaticModifiers()->GetNamed(STATIC_GUERRILLAS_SUPPORT);
  const auto& timed = province.GetTimedModifiers();
  if (guerrillas != nullptr && std::any_of(timed.begin(), timed.end(), [guerrillas](const auto& entry)
                                           { return entry->GetModifier() == guerrillas; }))
  {
    // The points GetRevoltRisk adds to CalcRevoltRisk before the minimum: a percentage of 0.5 on a
    // risk of 8 shows +4.00%.
    const CFixedPoint value =
        modifier.GetValueFlexible(MODIFIER_LOCAL_REVOLT_RISK_PERCENTAGE) * province.CalcRevoltRisk();
    text += L("LOCAL_REVOLT_RISK_PERCENTAGE") + ": " + RED + "+" + F2(value) + "%" + WHITE + "\n";
  }
  const CFixedPoint suppression = province.GetRevoltRiskSuppression();
  if (suppression != CFixedPoint())
    text += L("SUPPRESSION") + ": " + GREEN + "-" + F2(suppression) + WHITE + "\n";
  const CModifierDefinition* minimum = CModifierDefinition::FindByName("minimum_revolt_risk");
  text += (minimum != nullptr ? minimum->GetLocalisedName() : CString("minimum_revolt_risk")) + ": " + YELLOW +
          F2(modifier.GetValueFlexible(MODIFIER_MINIMUM_REVOLT_RISK)) + "%" + WHITE + "\n";
  return text.Trim();
}

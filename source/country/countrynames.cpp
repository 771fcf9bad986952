// The names a country proposes for its units and sub-units: its predefined lists first where the kind has
// them, then numbered names from the localised texts, each free among the names its units bear.
#include "country/country.h"
#include "country/subunitnames.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "map/theatre.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "script/id.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <array>

namespace
{
// By unit kind; any other kind is named as a division.
constexpr std::array<const char*, 5> KIND_KEYS = {"THEATRE_NAME", "ARMY_NAME", "DIVISION_NAME", "NAVY_NAME",
                                                  "AIR_NAME"};

CString Render(const LocalisedText& text) { return text.ToString(GetDisplayGrammar()); }

LocalisedText ShortTypeName(const CSubUnitDefinition* type)
{
  return GetText(TEXT_TAG, type != nullptr ? type->GetKey() + "_short" : CString("_short"));
}

// The province of the theatre with the most victory points, a naval base counting half a point; the first
// of equal ones. Null without a theatre or provinces.
const CProvince* MostValuableProvinceOfTheatre(const CProvince& province)
{
  const CID& id = province.GetTheatreId();
  const auto* theatre = id.IsNull() ? nullptr : dynamic_cast<const CTheatre*>(IdRegistry::Find(id));
  if (theatre == nullptr)
    return nullptr;
  const CProvince* best = nullptr;
  int64_t bestScore = 0;
  for (const CProvince* candidate : theatre->GetProvinces())
  {
    const int64_t score =
        int64_t{candidate->GetPoints()} * 10000 + (candidate->GetNavalBaseLevel() > CFixedPoint() ? 5000 : 0);
    if (best == nullptr || score > bestScore)
    {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}
// Whether a sub-unit of one of the faction's units bears the name.
bool BearsName(const CRebelFaction& rebels, const CString& name)
{
  return rebels.HasSubUnitNamed(name);
}
} // namespace

CString CCountry::GetOrdinalSuffixKey(int32_t number)
{
  if (number >= 11 && number <= 13)
    return CString("TH");
  switch (number % 10)
  {
  case 1: return CString("ST");
  case 2: return CString("ND");
  case 3: return CString("RD");
  default: return CString("TH");
  }
}

CString CCountry::GetUnitName(const CSubUnitDefinition* type, int32_t kind, const CProvince* province)
{
  const auto used = [this](const CString& name) { return IsUnitNameUsed(name); };
  if (kind == CUnit::KIND_DIVISION && type != nullptr)
  {
    CString predefined = m_UnitNames.TakeFreeName(type->GetIndex(), used);
    if (!predefined.IsEmpty())
      return predefined;
  }
  const char* key = kind >= 0 && kind < static_cast<int32_t>(KIND_KEYS.size()) ? KIND_KEYS[static_cast<size_t>(kind)]
                                                                                : "DIVISION_NAME";
  CString first;
  for (int32_t number = 1;; ++number)
  {
    LocalisedText text = GetText(TEXT_TAG, CString(key));
    text.SetArgument(CString("NUM"), GetText(TEXT_TAG, CString(number)));
    text.SetArgument(CString("ORDER"), GetText(TEXT_TAG, GetOrdinalSuffixKey(number)));
    text.SetArgument(CString("TYPE"), ShortTypeName(type));
    if (kind == CUnit::KIND_THEATRE && province != nullptr && number == 1)
      if (const CProvince* named = MostValuableProvinceOfTheatre(*province))
      {
        text = GetText(TEXT_TAG, CString("NAMED_THEATHRE"));
        text.SetArgument(CString("PROV"), named->GetName());
      }
    const CString candidate = Render(text);
    if (!IsUnitNameUsed(candidate))
      return candidate;
    // A text that no number changes (its key has no text) would be searched for ever: it is taken as it is.
    if (number == 1)
      first = candidate;
    else if (candidate == first)
      return candidate;
  }
}

CString CCountry::GetSubUnitName(const CSubUnitDefinition* type, const CProvince* home)
{
  return ::GetSubUnitName(*this, type, home, nullptr);
}

CString GetSubUnitName(CCountry& country, const CSubUnitDefinition* type, const CProvince* home,
                       const CRebelFaction* rebels)
{
  const auto used = [&country](const CString& name) { return country.IsUnitNameUsed(name); };
  if (type != nullptr && !type->IsLand())
  {
    CString predefined = country.GetUnitNames().TakeFreeName(type->GetIndex(), used);
    if (!predefined.IsEmpty())
      return predefined;
  }
  // The rebels' country holds every faction's units: a faction's names need only differ among its own.
  const auto taken = [&](const CString& name) { return rebels != nullptr ? BearsName(*rebels, name) : used(name); };
  const bool land = type != nullptr && type->IsLand();
  CString first;
  for (int32_t number = 1;; ++number)
  {
    LocalisedText text = GetText(TEXT_TAG, CString(land ? "REGIMENT_NAME" : "SUBUNIT_NAME"));
    if (land && home != nullptr)
      text.SetArgument(CString("HOME"), home->GetName());
    text.SetArgument(CString("TYPE"), Render(ShortTypeName(type)));
    text.SetArgument(CString("NUM"), number);
    text.SetArgument(CString("ORDER"), Render(GetText(TEXT_TAG, CCountry::GetOrdinalSuffixKey(number))));
    const CString candidate = Render(text);
    if (candidate.IsEmpty() || candidate == "REGIMENT_NAME" || candidate == "aa")
      return candidate;
    if (!taken(candidate))
      return candidate;
    if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
      KLOG(LOG_VAK_DEBUG) << candidate << " for " << country.GetCountryTag().GetTag() << " Used, cache size is "
                          << country.GetUsedUnitNameCount() << std::endl;
    if (number == 1)
      first = candidate;
    else if (candidate == first)
      return candidate;
  }
}

CString CCountry::GetNameForUnit(const CUnit& unit, const CProvince* province)
{
  if (unit.GetSubUnits().empty())
    return CString();
  return GetUnitName(&unit.GetSubUnits().front()->GetDefinition(), unit.GetUnitKind(), province);
}

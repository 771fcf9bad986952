#include "country/modelnames.h"

#include "country/country.h"
#include "text/localisedtext.h"
#include "unit/subunitdefinition.h"

#include <optional>

namespace
{
CString Localise(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The text of the country's own key for the model, else of the type's; none when neither key has a text
// (a missing text renders as its key).
std::optional<CString> FindModelText(const CCountry& country, const CSubUnitDefinition& type, int32_t model)
{
  const CString common = type.GetModelKey() + "_" + CString(model);
  const CString own = CString(country.GetCountryTag().GetTag()) + "_" + common;
  for (const CString& key : {own, common})
    if (CString text = Localise(key); text != key)
      return text;
  return std::nullopt;
}
} // namespace

CString GetModelName(const CCountry& country, const CSubUnitDefinition& type, int32_t model)
{
  if (model == 0 && !type.GetTechnologies().empty())
    return Localise("NO");
  if (std::optional<CString> text = FindModelText(country, type, model))
    return *text;
  if (model != 0)
    return Localise("MODEL_TAG");
  return Localise(type.HasModelNames() ? "Default" : "NO");
}

CString GetModelLabel(const CCountry& country, const CSubUnitDefinition& type, int32_t model)
{
  if (std::optional<CString> text = FindModelText(country, type, model))
    return *text;
  if (type.HasModelNames())
    return type.GetName() + ": " + CString(model);
  return type.GetName();
}

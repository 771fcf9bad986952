#include "combat/battletext.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

namespace
{
CString FormatSubUnits(const CList<CSubUnit*>& subUnits, bool coloured)
{
  std::vector<CString> entries;
  for (const CSubUnit* sub : subUnits)
  {
    CString entry("@");
    entry += sub->GetOwnerTag().GetTag();
    entry += " \xA3";
    entry += sub->GetDefinition().GetKey();
    entry += coloured ? " \xA7Y" : " ";
    entry += sub->GetName();
    if (coloured)
      entry += "\xA7W";
    entries.push_back(entry);
  }
  return JoinBattleList(entries);
}
} // namespace

CString JoinBattleList(const std::vector<CString>& entries)
{
  CString text;
  for (size_t i = 0; i < entries.size(); ++i)
  {
    if (i > 0 && i + 1 == entries.size())
    {
      text += " ";
      text += GetText(TEXT_TAG, CString("AND")).ToString(GetDisplayGrammar());
      text += " ";
    }
    else if (i > 0)
      text += ", ";
    text += entries[i];
  }
  return text;
}

CString FormatCountryNames(const CList<CUnit*>& units)
{
  std::vector<CString> names;
  CList<int32_t> seen;
  for (const CUnit* unit : units)
  {
    const CCountryTag& owner = unit->GetOwner();
    if (seen.Contains(owner.GetIndex()))
      continue;
    seen.Append(owner.GetIndex());
    const CCountry* country = owner.GetCountry();
    names.push_back(country != nullptr ? country->GetName() : CString(owner.GetTag()));
  }
  return JoinBattleList(names);
}

CString FormatModifierLine(const CString& label, CFixedPoint value, CFixedPoint weight)
{
  const CFixedPoint weighed = value * weight;
  CString text = label;
  text += ": ";
  text += weighed < CFixedPoint() ? "\xA7R" : weighed == CFixedPoint() ? "\xA7Y" : "\xA7G";
  if (value > CFixedPoint())
    text += "+";
  text += FormatFixedPoint(value, 2);
  text += "\xA7W%";
  return text;
}

CString FormatSubUnitList(const CList<CSubUnit*>& subUnits) { return FormatSubUnits(subUnits, true); }

CString FormatSubUnitListPlain(const CList<CSubUnit*>& subUnits) { return FormatSubUnits(subUnits, false); }

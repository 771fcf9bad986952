#include "country/countrylisttext.h"

CString GetCountryListText(const CList<CCountryTag>& countries)
{
  CString text;
  bool first = true;
  for (const CCountryTag& tag : countries)
  {
    if (!first)
      text += ", ";
    text += tag.GetName();
    first = false;
  }
  return text;
}

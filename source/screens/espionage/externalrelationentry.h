// CExternalRelationEntry: a row of the espionage screen's relation list: a country, its flag and the selected
// country's relation towards it.
#pragma once

#include "gui/listbox.h"
#include "types/countrytag.h"

class CInGameIdler;
class CInstantTextBox;

// A name wider than its box would be drawn on a second line, over the next row: it is cut to fit, ending in "..".
CString FittedName(const CInstantTextBox* box, const CString& name);

class CExternalRelationEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "external_relation_entry";

  CExternalRelationEntry(CInGameIdler* controller, const CCountryTag& selected, const CCountryTag& country);

  const CCountryTag& GetCountry() const { return m_Country; }

private:
  CCountryTag m_Country;
};

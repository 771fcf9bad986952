// CExternalRelationEntry: a row of the espionage screen's relation list: a country, its flag and the selected
// country's relation towards it.
#pragma once

#include "gui/listbox.h"
#include "types/countrytag.h"

class CInGameIdler;

class CExternalRelationEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "external_relation_entry";

  CExternalRelationEntry(CInGameIdler* controller, const CCountryTag& selected, const CCountryTag& country);

  const CCountryTag& GetCountry() const { return m_Country; }

private:
  CCountryTag m_Country;
};

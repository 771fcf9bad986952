// CRelationEntry: a line of the status panel's relation list: a listed country's flag and name and the relation
// of the panel's country towards it.
#pragma once

#include "gui/listbox.h"
#include "types/countrytag.h"

class CInGameIdler;

class CRelationEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "domesticpanel_relation_entry";

  CRelationEntry(CInGameIdler* controller, const CCountryTag& listed, const CCountryTag& shown);

  const CCountryTag& GetListed() const { return m_Listed; }
  const CCountryTag& GetShown() const { return m_Shown; }

private:
  CCountryTag m_Listed;
  CCountryTag m_Shown;
};

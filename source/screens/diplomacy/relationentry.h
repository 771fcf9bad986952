// CRelationEntry: a line of the status panel's relation list: a listed country's flag and name and the relation
// of the panel's country towards it, explained by its yearly change.
#pragma once

#include "gui/listbox.h"
#include "ingame/tooltiptext.h"
#include "types/countrytag.h"

class CInGameIdler;

class CRelationEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "domesticpanel_relation_entry";

  CRelationEntry(CInGameIdler* controller, const CCountryTag& listed, const CCountryTag& shown);

  bool ContainsElement(const CGuiObject* element) const { return Contains(element); }
  // The shown country's relation drift towards the listed one a year, green unless falling, and its reasons.
  SToolTipText GetTooltip() const;

  const CCountryTag& GetListed() const { return m_Listed; }
  const CCountryTag& GetShown() const { return m_Shown; }

private:
  CCountryTag m_Listed;
  CCountryTag m_Shown;
};

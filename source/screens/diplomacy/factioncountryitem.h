// CFactionCountryItem: a row of the diplomacy screen's faction and organisation lists: the country's flag and name
// (white for a fellow member, yellow for a member of another side), the player's relation towards it, how it voted
// in the organisation's current voting, whether a diplomat threatens it, and the member it leans towards.
#pragma once

#include "screens/diplomacy/countrylistitem.h"

class CDiplomaticOrganisation;
class CCountryTag;

class CFactionCountryItem : public CCountryListItemBase
{
public:
  static constexpr const char* TEMPLATE = "diplomatic_country_entry_faction";

  // orgMode: a row of the first organisation's list, else of the player's faction's.
  CFactionCountryItem(bool orgMode, CInGameIdler* controller, const CCountryTag& country, CDiplomacyView& view);

  void Show() override;
  bool RefreshCountry() override;
  // The vote and bias icons again from the organisation's voting or, without a vote, from the country's leaning.
  void RefreshVoteIcons();
  // "thumb_threaten": the threat's weight; "bias_icon": why the country leans towards the member it shows, and
  // towards the player's country; "faction_button": the faction of the icon, what it gives and its victory
  // conditions met; else the base's.
  SToolTipText GetToolTip(const CGuiObject* element) const override;

  bool IsOrganisationMode() const { return m_OrgMode; }

private:
  // The organisation the row belongs to; null when the row's country is no member of it.
  const CDiplomaticOrganisation* FindOrganisation() const;
  // The organisation the row's tooltips explain, a member or not: the first one's, else the player's faction's.
  const CDiplomaticOrganisation* FindTooltipOrganisation() const;
  SToolTipText GetBiasToolTip(const CDiplomaticOrganisation& organisation, const CCountryTag& major) const;

  bool m_OrgMode;
};

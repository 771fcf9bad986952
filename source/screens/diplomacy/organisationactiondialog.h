// CStandardOrganisationActionDialog: the player confirms an action of an organisation that goes to a vote, proposed
// by the player's country about a country (or about no single one: the organisation's emblem stands for it). Agree
// announces the voting in an information dialog and posts the proposal as a command; Decline and Close drop it.
#pragma once

#include "ingame/tordialog.h"
#include "types/countrytag.h"

#include <cstdint>

class CDiplomacyView;

class CStandardOrganisationActionDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultDiplomacyDialog";

  // The action is the definition's id in the table; neither the owner nor the view is owned.
  CStandardOrganisationActionDialog(CInGameIdler* owner, int32_t action, CDiplomacyView* view,
                                    const CCountryTag& target, int32_t organisation);
  ~CStandardOrganisationActionDialog() override;

  void Show() override;
  // Closes unsent once the screen that opened it is gone.
  bool Update() override;
  void OnAgree() override;
  void OnDecline() override;
  // While the diplomacy screen is shown; membership and the vote's rules are the command's to check.
  bool IsValid() const override;

  int32_t GetAction() const { return m_Action; }
  const CCountryTag& GetTarget() const { return m_Target; }
  int32_t GetOrganisation() const { return m_Organisation; }

private:
  void HideChance() const;

  int32_t m_Action;
  CDiplomacyView* m_View;
  CCountryTag m_Target;
  int32_t m_Organisation;
  bool m_RequiresVote = true;
};

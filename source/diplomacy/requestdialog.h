// CRequestDialog: the local player's request dialog for a proposal made to the player's country: it keeps a
// copy of the proposal, and agreeing posts the copy as accepted, declining or closing as declined, once.
#pragma once

#include "diplomacy/diplomaticaction.h"
#include "ingame/tordialog.h"

#include <memory>

class CRequestDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultDiplomacyDialog";

  // Titled, described and shielded as the proposal is.
  CRequestDialog(CInGameIdler* idler, const CDiplomaticAction& proposal);
  void OnAgree() override { Answer(CDiplomaticAction::ACCEPT); }
  void OnDecline() override { Answer(CDiplomaticAction::DECLINE); }
  const CDiplomaticAction& GetProposal() const { return *m_Proposal; }

private:
  void Answer(CDiplomaticAction::EType type);

  std::unique_ptr<CDiplomaticAction> m_Proposal;
  bool m_Answered = false;
};

// The action's command, posted through the idler's session; nothing without one.
void PostDiplomaticAction(CInGameIdler* idler, CDiplomaticAction& action);

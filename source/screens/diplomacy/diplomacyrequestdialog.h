// CStandadDiplomacyDialogue: the player confirms a proposal of the player's country to another before it is sent:
// both shields, the proposal's title and description and, for a proposal that waits for an answer, how likely the
// recipient is to accept. Agree posts the proposal as a command (the only way it reaches the game); Decline and
// Close drop it. The dialog works on its own copy of the proposal.
#pragma once

#include "core/string.h"
#include "ingame/tordialog.h"

#include <cstdint>
#include <memory>

class CDiplomacyView;
class CDiplomaticAction;

class CStandadDiplomacyDialogue : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultDiplomacyDialog";

  // Neither the owner nor the view is owned; the view may be null (nothing is told then).
  CStandadDiplomacyDialogue(CInGameIdler* owner, const CDiplomaticAction& proposal, CDiplomacyView* view);
  ~CStandadDiplomacyDialogue() override;

  void Show() override;
  // Open while the proposal may still be sent from the shown view; one that may not closes unsent.
  bool Update() override;
  // Dated today and posted once, then closed.
  void OnAgree() override;
  void OnDecline() override;
  // The view is shown, the recipient still owns a province and the proposal still applies (level above 0).
  bool IsValid() const override;

  const CDiplomaticAction& GetProposal() const { return *m_Proposal; }
  const CString& GetChanceText() const { return m_ChanceText; }

private:
  void TellView() const;
  void HideEmptyChance() const;

  std::unique_ptr<CDiplomaticAction> m_Proposal;
  CDiplomacyView* m_View;
  CString m_ChanceText;
};

// A proposal dialog's window: the chance text, its two elements hidden while it is empty, the localised "ACCEPT"
// and "DECLINE" on the buttons, and the window fixed in place.
void SetUpProposalWindow(const CTorDialog& dialog, const CString& chance);
// The chance's text and its background hidden.
void HideProposalChance(const CTorDialog& dialog);

// The proposal dated today and posted as its command, as a proposal dialog's Agree sends it.
void PostDatedProposal(CInGameIdler* idler, CDiplomaticAction& proposal);

// The localisation key of an acceptance score's band: below 1 impossible, then 1-9, 10-19, 20-59, 60-79 and 80 up.
const char* GetAcceptanceChanceKey(int32_t score);
// In words, how ready the recipient is to accept; empty for a proposal that waits for no answer. The score is this
// machine's estimate only: nothing of the game changes by asking.
CString GetAcceptanceChanceText(const CDiplomaticAction& proposal);

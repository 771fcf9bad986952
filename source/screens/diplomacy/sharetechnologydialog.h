// CShareTechnologyDialog: the player picks a technology to share with another country. No technology may be
// shared (CanShareTechnology), so the list stays empty, the description asks for a choice, Agree stays disabled
// and the dialog can only be closed; nothing is posted.
#pragma once

#include "ingame/tordialog.h"

#include <memory>

class CDiplomacyView;
class CDiplomaticAction;
class CShareTechnologyAction;

class CShareTechnologyDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "ShareTechnologyDialog";
  static constexpr const char* LIST = "tech_list";

  // Works on its own copy of the proposal; neither the owner nor the view (which may be null) is owned.
  CShareTechnologyDialog(CInGameIdler* owner, const CShareTechnologyAction& proposal, CDiplomacyView* view);
  ~CShareTechnologyDialog() override;

  // Nothing to send without a chosen technology: the action list is given back and the dialog closes.
  void OnAgree() override;
  // The view hears of the recipient again; nothing is sent.
  void OnDecline() override;

  const CShareTechnologyAction& GetProposal() const { return *m_Proposal; }
  // The rows the list was given: the technologies that may be shared.
  int32_t GetOfferedCount() const { return m_Offered; }

private:
  void FillTechList();
  void Refresh();

  std::unique_ptr<CShareTechnologyAction> m_Proposal;
  CDiplomacyView* m_View;
  int32_t m_Offered = 0;
};

#include "ingame/selectcountrydialog.h"

#include "commands/setupcommands.h"
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "politics/faction.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>

CSelectCountryPlayDialogDialogue::CSelectCountryPlayDialogDialogue(CInGameIdler* idler, const CFaction* faction)
    : CTorDialog(idler, CString(TEMPLATE))
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountryTag lost = state.GetLocalCountry();
  SetLeftShield(lost);
  SetRightShield(lost);
  SetTitle(lost.GetName());
  SetDescription(GetText(TEXT_TAG, CString("CONTINUE_PLAY")).ToString(GetDisplayGrammar()));
  if (faction == nullptr)
    return;
  for (const CCountryTag& member : faction->GetMembers())
    if (state.IsAIControlled(member) && member.GetIndex() != lost.GetIndex() && !IsRebelTag(member))
      m_Offered.Append(member);
}

void CSelectCountryPlayDialogDialogue::Pick(const CCountryTag& country)
{
  if (m_Offered.Contains(country))
    m_Picked = country;
}

void CSelectCountryPlayDialogDialogue::Answered()
{
  if (CCountry* lost = CCurrentGameState::GetInstance()->GetLocalCountry().GetCountry())
    lost->SetSelectCountryPending(false);
}

void CSelectCountryPlayDialogDialogue::OnAgree()
{
  CInGameIdler* idler = GetIdler();
  CSession* session = idler != nullptr ? idler->GetSession() : nullptr;
  if (m_Picked.IsValid() && session != nullptr)
  {
    const CCountryTag lost = CCurrentGameState::GetInstance()->GetLocalCountry();
    session->PostCommand(
        std::make_unique<CSetCountryControllerCommand>(m_Picked, lost, idler->GetLocalMachineId()));
  }
  Answered();
  CTorDialog::OnAgree();
}

void CSelectCountryPlayDialogDialogue::OnDecline()
{
  Answered();
  CTorDialog::OnDecline();
}

/*
 * Builds the dialog round a private clone of the proposal, counts the technologies the actor could
 * share with the recipient, and leaves the text asking for a choice with Agree disabled. Neither
 * button sends the proposal: both first tell the view, when there is one, and then let the base
 * dialog finish.
 */
#include "screens/diplomacy/sharetechnologydialog.h"

#include "diplomacy/sharetechnologyaction.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "screens/diplomacy/diplomacyrequestdialog.h"
#include "screens/diplomacy/diplomacyview.h"
#include "technology/technology.h"
#include "text/localisedtext.h"

namespace
{
CString Text(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

// Clone() returns an owning pointer to a base type, so it is released and cast down before
// m_Proposal takes it over.
CShareTechnologyDialog::CShareTechnologyDialog(CInGameIdler* owner, const CShareTechnologyAction& proposal,
                                               CDiplomacyView* view)
    : CTorDialog(owner, CString(TEMPLATE)),
      m_Proposal(static_cast<CShareTechnologyAction*>(proposal.Clone().release())), m_View(view)
{
  SetLeftShield(m_Proposal->GetActor());
  SetRightShield(m_Proposal->GetRecipient());
  SetTitle(m_Proposal->GetTitle());
  SetUpProposalWindow(*this, CString());
  FillTechList();
  Refresh();
}

CShareTechnologyDialog::~CShareTechnologyDialog() = default;

// The count restarts from zero, so a second call does not add to the first. It stays zero when
// either tag has no country or there is no technology database.
void CShareTechnologyDialog::FillTechList()
{
  const CCountry* actor = m_Proposal->GetActor().GetCountry();
  const CCountry* recipient = m_Proposal->GetRecipient().GetCountry();
  const CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
  m_Offered = 0;
  if (actor != nullptr && recipient != nullptr && technologies != nullptr)
    for (int32_t index = 0; index < technologies->GetTechnologyCount(); ++index)
      m_Offered += CanShareTechnology(technologies->GetTechnologyByIndex(index), *actor, *recipient) ? 1 : 0;
  if (CGuiListbox* list = GetListBox(CString(LIST)))
    list->Relayout();
}

void CShareTechnologyDialog::Refresh()
{
  SetDescription(Text("TS_NO_SELECTED"));
  if (CButton* agree = GetAgreeButton())
    agree->DisableState();
}

void CShareTechnologyDialog::OnAgree()
{
  if (m_View != nullptr)
    m_View->EnableActionList();
  CTorDialog::OnAgree();
}

void CShareTechnologyDialog::OnDecline()
{
  if (m_View != nullptr)
    m_View->OnCountryChanged(m_Proposal->GetRecipient());
  CTorDialog::OnDecline();
}

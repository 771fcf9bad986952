/*
 * Fills a dialog with the countries that the local player may continue as and turns the chosen one
 * into a session command. The dialog's constructor builds the offer and one row for each offered
 * country. A click on a row's flag goes through the row to Pick, which stores the country and
 * enables the agree button. OnAgree then marks the lost country and posts the change of
 * controller, while OnDecline clears the mark and posts nothing.
 */
#include "ingame/selectcountrydialog.h"

#include "commands/setupcommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "politics/faction.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The mark goes on whatever country the local player holds at the time of the call, so call this
// while that is still the lost one.
void SetContinuedElsewhere(bool continued)
{
  if (CCountry* lost = CCurrentGameState::GetInstance()->GetLocalCountry().GetCountry())
    lost->SetSelectCountryPending(continued);
}
} // namespace

CSelectCountryPlayEntry::CSelectCountryPlayEntry(CInGameIdler* idler, CSelectCountryPlayDialogDialogue* dialog,
                                                 const CCountryTag& country)
    : CStandardlistboxItem(idler != nullptr ? idler->GetGui() : nullptr, 0, CString(TEMPLATE)),
      m_FlagObserver(this, &CSelectCountryPlayEntry::OnClick), m_Country(country),
      m_Gui(idler != nullptr ? idler->GetGui() : nullptr), m_Dialog(dialog)
{
  if (CButton* flag = GetFlagButton())
  {
    flag->AddObserver(&m_FlagObserver);
    // The flag sprite has its frames in the order of country indices.
    flag->EnableAndSetFrame(country.GetIndex());
  }
  if (GetWindow() != nullptr)
    if (CTextBox* name = GetWindow()->GetTextBox(CString("name")))
      name->SetText(country.GetName());
}

// The observer is a member and dies with the row, so a button that outlives the row must let go of
// it. The button may already be gone, hence the question to the GUI first.
CSelectCountryPlayEntry::~CSelectCountryPlayEntry()
{
  CButton* flag = GetFlagButton();
  if (flag != nullptr && m_Gui != nullptr && m_Gui->IsKnownObject(flag))
    flag->RemoveObserver(&m_FlagObserver);
}

CButton* CSelectCountryPlayEntry::GetFlagButton() const
{
  return GetWindow() != nullptr ? GetWindow()->GetButton(CString("flag")) : nullptr;
}

void CSelectCountryPlayEntry::OnClick()
{
  if (m_Dialog != nullptr)
    m_Dialog->Pick(m_Country);
}

CSelectCountryPlayDialogDialogue::CSelectCountryPlayDialogDialogue(CInGameIdler* idler, const CFaction* faction)
    : CTorDialog(idler, CString(TEMPLATE))
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountryTag lost = state.GetLocalCountry();
  SetLeftShield(lost);
  SetRightShield(lost);
  SetTitle(lost.GetName());
  if (CFixedWindow* window = GetWindow())
    if (CInstantTextBox* headline = window->GetInstantTextBox(CString("Headline")))
      headline->SetText(Localised("YOU_LOST"));
  SetDescription(Localised("CONTINUE_PLAY"));
  // Nothing to go on as until a row is picked.
  if (CButton* agree = GetAgreeButton())
  {
    agree->SetText(Localised("CONTINUE"));
    agree->DisableState();
  }
  if (CButton* decline = GetDeclineButton())
    decline->SetText(Localised("SCORES"));
  if (CFixedWindow* window = GetWindow())
    window->SetMoveable(false);
  // With members 3, 5 and 8, where 3 was lost and a player controls 8, only 5 is offered.
  if (faction != nullptr)
    for (const CCountryTag& member : faction->GetMembers())
      if (state.IsAIControlled(member) && member.GetIndex() != lost.GetIndex() && !IsRebelTag(member))
        m_Offered.Append(member);
  if (CGuiListbox* list = GetListBox(CString(LIST)))
  {
    for (const CCountryTag& member : m_Offered)
      list->AddItem(std::make_unique<CSelectCountryPlayEntry>(idler, this, member), false);
    // One layout after the loop serves all the rows.
    list->Relayout();
  }
  Show();
}

// A later pick replaces the earlier one; a country outside the offer leaves the earlier pick
// standing.
void CSelectCountryPlayDialogDialogue::Pick(const CCountryTag& country)
{
  if (!m_Offered.Contains(country))
    return;
  m_Picked = country;
  if (CButton* agree = GetAgreeButton())
    agree->EnableState();
  OnCountryPicked(country);
}

void CSelectCountryPlayDialogDialogue::OnCountryPicked(const CCountryTag& country)
{
  // Y and W are no hex digits, so each escape ends before them; a letter from A to F would be read
  // as part of it.
  m_Info = Localised("CONTINUE_PICKED") + "\xA7Y" + country.GetName() + "\xA7W";
  if (CFixedWindow* window = GetWindow())
    if (CInstantTextBox* info = window->GetInstantTextBox(CString("Info")))
      info->SetText(m_Info);
}

void CSelectCountryPlayDialogDialogue::OnAgree()
{
  if (!m_Picked.IsValid())
    return;
  // Marked before the command is posted, while the local country is still the lost one.
  SetContinuedElsewhere(true);
  CInGameIdler* idler = GetIdler();
  CSession* session = idler != nullptr ? idler->GetSession() : nullptr;
  if (m_Picked.IsValid() && session != nullptr)
  {
    const CCountryTag lost = CCurrentGameState::GetInstance()->GetLocalCountry();
    session->PostCommand(
        std::make_unique<CSetCountryControllerCommand>(m_Picked, lost, idler->GetLocalMachineId()));
  }
  CTorDialog::OnAgree();
}

void CSelectCountryPlayDialogDialogue::OnDecline()
{
  SetContinuedElsewhere(false);
  CTorDialog::OnDecline();
}

/*
 * Fills the confirmation template with the save's name and shows it in front as soon as it is
 * constructed; on agreement the controller writes the save.
 */
#include "ingame/confirmsave.h"

#include "gui/fixedwindow.h"
#include "ingame/ingameidler.h"
#include "ingame/saving.h"
#include "text/localisedtext.h"

CConfirmSave::CConfirmSave(CInGameIdler* idler, const CString& fileName)
    : CTorDialog(idler, CString(TEMPLATE)), m_FileName(fileName), m_Owner(idler)
{
  SetTitle(GetText(TEXT_TAG, CString("CONFIRMSAVETITLE")).ToString(GetDisplayGrammar()));
  LocalisedText description = GetText(TEXT_TAG, CString("CONFIRMSAVETEXT"));
  description.SetArgument("NAME", fileName);
  SetDescription(description.ToString(GetDisplayGrammar()));
  if (idler != nullptr)
    CentreOnScreen(idler->GetScreenSize());
  Show();
  BringToFront();
}

void CConfirmSave::OnAgree()
{
  // Without a controller nothing is written, but the base dialog still handles the agreement.
  if (m_Owner != nullptr)
    m_Owner->SaveGameToFile(GetSavePath(m_FileName));
  CTorDialog::OnAgree();
}

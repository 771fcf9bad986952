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
  if (const CFixedWindow* window = GetWindow(); window != nullptr && idler != nullptr)
  {
    const CPoint<int32_t> screen = idler->GetScreenSize();
    const CPoint<int16_t> size = window->GetSize();
    SetPosition(static_cast<int16_t>(screen.x / 2 - size.x / 2), static_cast<int16_t>(screen.y / 2 - size.y / 2));
  }
  Show();
  BringToFront();
}

void CConfirmSave::OnAgree()
{
  if (m_Owner != nullptr)
    m_Owner->SaveGameToFile(GetSavePath(m_FileName));
  CTorDialog::OnAgree();
}

#include "screens/battleplan/battleplandialogs.h"

#include "ingame/ingameidler.h"
#include "screens/battleplan/battleplanwindow.h"
#include "text/localisedtext.h"

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

void ShowCentred(CTorDialog& dialog, CInGameIdler* idler)
{
  if (idler != nullptr)
    dialog.CentreOnScreen(idler->GetScreenSize());
  dialog.Show();
  dialog.BringToFront();
}
} // namespace

CConfirmSavePlan::CConfirmSavePlan(CInGameIdler* idler, CBattlePlanWindow* window, const CString& path)
    : CTorDialog(idler, TEMPLATE), m_Window(window), m_Path(path)
{
  SetDescription(Localised("BP_SAVE_PLAN_PROMPT"));
  ShowCentred(*this, idler);
}

void CConfirmSavePlan::OnAgree()
{
  if (m_Window != nullptr)
    m_Window->SavePlanToFile(m_Path);
  CTorDialog::OnAgree();
}

CConfirmDeletePlan::CConfirmDeletePlan(CInGameIdler* idler, CBattlePlanWindow* window, CBattlePlan* plan, bool inPlay)
    : CTorDialog(idler, TEMPLATE), m_Window(window), m_Plan(plan), m_InPlay(inPlay)
{
  SetDescription(Localised(inPlay ? "BP_DELETE_CURRENT_PLAN_PROMPT" : "BP_DELETE_SAVED_PLAN_PROMPT"));
  ShowCentred(*this, idler);
}

void CConfirmDeletePlan::OnAgree()
{
  if (m_Window != nullptr)
  {
    if (m_InPlay)
      m_Window->RequestDeletePlan(m_Plan);
    else
      m_Window->DeleteSavedPlanFile();
  }
  CTorDialog::OnAgree();
}

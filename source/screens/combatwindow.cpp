// The in-game screen's one combat view: made for the battle selected on the map, and gone when it is deselected,
// when another is selected, or when the battle is over.
#include "screens/combat/combatview.h"
#include "screens/ingamescreen.h"

void CInGameScreen::ShowCombatView(CCombat* combat)
{
  if (m_CombatView != nullptr && m_CombatView->GetCombat() == combat)
    return;
  if (m_CombatView != nullptr)
  {
    m_CombatView->Release();
    m_CombatView.reset();
  }
  if (combat != nullptr)
    m_CombatView = std::make_unique<CCombatView>(combat, this);
}

void CInGameScreen::CloseCombatView(const CCombat* combat)
{
  if (m_CombatView != nullptr && m_CombatView->GetCombat() == combat)
    ShowCombatView(nullptr);
}

void CInGameScreen::AddCombatLogLine(const CCombat* combat, const CString& line)
{
  if (m_CombatView != nullptr && m_CombatView->GetCombat() == combat)
    m_CombatView->AddLogLine(line);
}

// The in-game screen's order-of-battle browser: opened and closed beside the single-unit panel, which moves aside
// by the browser's width while it is open.
#include "screens/ingamescreen.h"
#include "screens/oob/oobbrowserview.h"
#include "screens/unitpanel/singleunitpanel.h"

#include "gui/fixedwindow.h"
#include "gui/packedposition.h"

COOBBrowser* CInGameScreen::GetOOBBrowser() const { return m_OOBBrowser.get(); }

void CInGameScreen::ToggleOOBBrowser()
{
  if (m_OOBBrowser == nullptr)
    return;
  CFixedWindow* panel = m_SingleUnitPanel != nullptr ? m_SingleUnitPanel->GetWindow() : nullptr;
  if (panel == nullptr)
  {
    m_OOBBrowser->Close();
    return;
  }
  int32_t x = PackedX(panel->GetPosition());
  const int32_t y = PackedY(panel->GetPosition());
  if (m_OOBBrowser->IsOpen())
  {
    x -= m_OOBBrowser->GetWidth();
    m_OOBBrowser->Close();
  }
  else
  {
    x += m_OOBBrowser->GetWidth();
    m_OOBBrowser->Show();
    m_OOBBrowser->ScrollToUnit(m_SingleUnitPanel->GetUnit());
  }
  panel->SetPositionXY(x, y);
}

// CIntelActionConfirmDialog: asks before the spy or satellite action that the spy card window set up is ordered;
// agreeing posts the mission and the cost.
#pragma once

#include "ingame/tordialog.h"

class CInGameScreen;
class CSpyCardUI;

class CIntelActionConfirmDialog : public CTorDialog
{
public:
  // The action, its target and the spy named; shown 150 pixels right of and below the dialog's own place.
  CIntelActionConfirmDialog(CInGameScreen& screen, CSpyCardUI& window);
  void OnAgree() override;

private:
  CInGameScreen& m_Screen;
  CSpyCardUI& m_Window;
};

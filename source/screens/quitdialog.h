// CQuitDialog: the in-game menu's quit and resign asked again. Agreeing to "QUIT" ends the program, to "RESIGN"
// leaves the game for the front end; declining goes on playing.
#pragma once

#include "core/string.h"
#include "ingame/tordialog.h"

class CInGameIdler;

class CQuitDialog : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultDialog";
  static constexpr const char* QUIT = "QUIT";
  static constexpr const char* RESIGN = "RESIGN";

  // Titled and described by the kind's texts, kind + "_TITLE" and kind + "_DESC".
  CQuitDialog(CInGameIdler* idler, const CString& kind);

  void OnAgree() override;
  const CString& GetKind() const { return m_Kind; }

private:
  CInGameIdler* m_Owner;
  CString m_Kind;
};

class CInGameScreen;

// The dialog of the kind made beside the screen's other updateables, both shields the player's.
void OpenQuitDialog(CInGameScreen& screen, const char* kind);

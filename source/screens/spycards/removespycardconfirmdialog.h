// CRemoveSpyCardConfirmDialog: asks before a spy card is disbanded; agreeing posts the disband command.
#pragma once

#include "ingame/tordialog.h"

#include <cstdint>

class CInGameScreen;
class CSpyCard;

class CRemoveSpyCardConfirmDialog : public CTorDialog
{
public:
  // Centred and shown; the card's kind named, the player's shield on both sides.
  CRemoveSpyCardConfirmDialog(CInGameScreen& screen, const CSpyCard& card);
  void OnAgree() override;

private:
  CInGameScreen& m_Screen;
  int32_t m_Card = 0;
};

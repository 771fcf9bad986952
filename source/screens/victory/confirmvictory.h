// CConfirmVictoryConditionResign: the game has finished; asks the player whether to end it now, telling a victory
// from a defeat by whether the leading faction is the player's. Agreeing leaves the game for the front end;
// declining goes on playing.
#pragma once

#include "ingame/tordialog.h"

class CFaction;
class CInGameIdler;

class CConfirmVictoryConditionResign : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "VCConfirm";

  // Titled and described by the leading faction (the window type's own texts without one), centred.
  explicit CConfirmVictoryConditionResign(CInGameIdler* idler);

  void OnAgree() override;

  // The first faction of the game whose share of the world's strength is above every one before it and above
  // 0; null when none holds any.
  static const CFaction* FindLeadingFaction();

private:
  CInGameIdler* m_Owner;
};

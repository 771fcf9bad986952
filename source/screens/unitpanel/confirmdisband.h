// CConfirmDisband: the question before a unit is disbanded. The unit is named by id: one destroyed before the
// answer makes the dialog invalid, and agreeing then posts a command every machine refuses.
#pragma once

#include "ingame/tordialog.h"
#include "script/id.h"

class CUnit;

class CConfirmDisband : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultConfirm";

  CConfirmDisband(CInGameIdler* idler, const CUnit& unit);

  // The disband command, the player's orphaned headquarters disbanded by its AI, then the open country screen
  // rebuilt at the next frame.
  void OnAgree() override;
  bool IsValid() const override;

private:
  CID m_Unit;
};

// CConfirmMakePride: the question before a ship becomes its country's pride of the fleet, with what the change
// brings and costs. The ship is named by id; "yes" posts the command through the session, so the pride changes on
// every machine, and a ship gone meanwhile makes a command every machine refuses.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "ingame/tordialog.h"
#include "script/id.h"

class CSubUnit;

class CConfirmMakePride : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultConfirm";

  // The caller registers the dialog with the controller.
  CConfirmMakePride(CInGameIdler* controller, const CSubUnit& ship);

  void OnAgree() override;
  bool IsValid() const override;
  const CString& GetEffects() const { return m_Effects; }

  // What the change gives: the experience bonus and the sunk-ship line, then the old pride's loss and the dissent
  // when the owner has a pride already.
  static CString BuildEffects(const CSubUnit& ship);

private:
  CID m_Ship;
  CString m_ShipName;
  CString m_Effects;
};

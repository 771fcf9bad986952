// CConfirmDemobilize: the question before units leave the map, land units for the pool, fleets and air units for
// the strategic reserve. The units are named by id; one gone before the answer is left to the commands to refuse.
#pragma once

#include "ingame/tordialog.h"
#include "script/id.h"

#include <vector>

class CUnit;

class CConfirmDemobilize : public CTorDialog
{
public:
  static constexpr const char* TEMPLATE = "DefaultConfirm";

  CConfirmDemobilize(CInGameIdler* idler, const CUnit& unit);

  // For each unit in order: a land unit's move to the player's pool, then its detach; any other unit's strategic
  // reserve command. Then the dialog closes.
  void OnAgree() override;

  const std::vector<CID>& GetUnits() const { return m_Units; }

private:
  std::vector<CID> m_Units;
};

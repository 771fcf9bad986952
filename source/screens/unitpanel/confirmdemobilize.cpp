/*
 * Asks for confirmation before a unit is taken off the map, then posts the commands that carry it
 * out. The constructor picks title and description by the unit's arm and keeps only the unit's id.
 * OnAgree looks that id up again, because the unit may be gone by the time the player answers; an
 * id that no longer resolves is passed over and nothing is posted for it.
 */
#include "screens/unitpanel/confirmdemobilize.h"

#include "commands/hqcommands.h"
#include "commands/structurecommands.h"
#include "commands/unitordercommands.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

CConfirmDemobilize::CConfirmDemobilize(CInGameIdler* idler, const CUnit& unit)
    : CTorDialog(idler, TEMPLATE), m_Units{unit.GetId()}
{
  const bool land = unit.IsArmy();
  SetTitle(GetText(TEXT_TAG, land ? "CONFIRM_POOL_TITLE" : "CONFIRM_RESERVE_TITLE").ToString(GetDisplayGrammar()));
  LocalisedText description = GetText(TEXT_TAG, land ? "CONFIRM_POOL_DESC" : "CONFIRM_RESERVE_DESC");
  description.SetArgument("NAME", unit.GetName());
  SetDescription(description.ToString(GetDisplayGrammar()));
  Show();
  BringToFront();
}

void CConfirmDemobilize::OnAgree()
{
  CInGameIdler* idler = GetIdler();
  if (CSession* session = idler != nullptr ? idler->GetSession() : nullptr)
    for (const CID& id : m_Units)
    {
      const auto* unit = dynamic_cast<const CUnit*>(IdRegistry::Find(id));
      if (unit == nullptr)
        continue;
      if (unit->IsArmy())
      {
        // The order matters to the queue: the move to the pool is posted ahead of the detach, both
        // for the same unit.
        session->PostCommand(std::make_unique<CMoveToPoolCommand>(unit, true, idler->GetPlayerTag()));
        session->PostCommand(std::make_unique<CDetachUnitCommand>(unit));
      }
      else if (unit->IsAir() || unit->IsNavy())
        session->PostCommand(std::make_unique<CStrategicReserveCommand>(unit));
    }
  CTorDialog::OnAgree();
}

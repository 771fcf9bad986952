/*
 * Asks for confirmation before a unit is disbanded, then acts on the answer. Only the unit's id
 * survives the constructor, so IsValid and OnAgree each look the unit up afresh. Agreeing runs in
 * a fixed order: command, headquarters clean-up, the base dialog's own handling, then the refresh
 * of the country view.
 */
#include "screens/unitpanel/confirmdisband.h"

#include "ai/ai.h"
#include "commands/disbandcommands.h"
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

CConfirmDisband::CConfirmDisband(CInGameIdler* idler, const CUnit& unit)
    : CTorDialog(idler, TEMPLATE), m_Unit(unit.GetId())
{
  SetTitle(GetText(TEXT_TAG, "CONFIRM_DISBAND_TITLE").ToString(GetDisplayGrammar()));
  LocalisedText description = GetText(TEXT_TAG, "CONFIRM_DISBAND_DESC");
  description.SetArgument("NAME", unit.GetName());
  SetDescription(description.ToString(GetDisplayGrammar()));
  Show();
  BringToFront();
}

bool CConfirmDisband::IsValid() const { return IdRegistry::Find(m_Unit) != nullptr; }

void CConfirmDisband::OnAgree()
{
  CInGameIdler* idler = GetIdler();
  if (CSession* session = idler != nullptr ? idler->GetSession() : nullptr)
    session->PostCommand(std::make_unique<CDisbandCommand>(dynamic_cast<const CUnit*>(IdRegistry::Find(m_Unit))));
  // The player's headquarters left without units go too; the AI only posts, and only where the clock is issued.
  if (CCountry* player = idler != nullptr ? idler->GetPlayerTag().GetCountry() : nullptr)
    if (CTorAI* ai = player->GetAI())
      ai->DisbandOrphanedHeadquarters();
  // From here on only the local idler is used, no member of the dialog, so the refresh does not
  // depend on what the base call does to it.
  CTorDialog::OnAgree();
  if (idler != nullptr)
    idler->RefreshCurrentCountryView(true);
}

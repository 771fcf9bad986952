#include "screens/unitpanel/confirmdisband.h"

#include "commands/disbandcommands.h"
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
  CTorDialog::OnAgree();
  if (idler != nullptr)
    idler->RefreshCurrentCountryView(true);
}

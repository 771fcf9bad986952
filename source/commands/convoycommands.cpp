#include "commands/convoycommands.h"

#include "country/country.h"

template <class Kind, int32_t type, int32_t automation>
void TToggleConvoyAutomationCommand<Kind, type, automation>::Execute()
{
  if (!IsValid())
    return;
  CCountry* country = m_Country.GetCountry();
  country->SetAutomation(automation, !country->GetAutomation(automation));
}

template class TToggleConvoyAutomationCommand<CToggleAutoSupplyConvoysCommand, KEYWORD_AUTO_SUPPLY_CONVOY,
                                              AUTOMATION_SUPPLY_CONVOYS>;
template class TToggleConvoyAutomationCommand<CToggleAutoResourceConvoysCommand, KEYWORD_AUTO_RESOURCE_CONVOY,
                                              AUTOMATION_RESOURCE_CONVOYS>;
template class TToggleConvoyAutomationCommand<CToggleAutoMaintainConvoysCommand, KEYWORD_AUTO_MAINTAIN_CONVOY,
                                              AUTOMATION_MAINTAIN_CONVOYS>;

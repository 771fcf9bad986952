/*
 * Applies two orders that store script state on a country. Both share one validity check, and both
 * look the country up again in Execute and do nothing if it has none. A flag becomes a named,
 * dated history entry, whereas a variable is written directly.
 */
#include "commands/flagcommands.h"

#include "config/variables.h"
#include "country/country.h"
#include "history/countrychanges.h"
#include "state/currentgamestate.h"

#include <memory>

namespace
{
bool IsValidFor(const CCommand& command, const CCountryTag& country, const CString& name)
{
  return country.GetIndex() != 0 && country.GetCountry() != nullptr && !name.IsEmpty() &&
         IsSentForCountry(command, country);
}
} // namespace

bool CSetFlagCommand::IsValid() const { return IsValidFor(*this, m_Country, m_Flag); }

void CSetFlagCommand::Execute()
{
  CCountry* country = m_Country.GetIndex() != 0 ? m_Country.GetCountry() : nullptr;
  if (country == nullptr)
    return;
  // The value picks the kind of change; name and date are set through the common base, and must be
  // set before the entry is handed over.
  std::unique_ptr<CFlagChange> change;
  if (m_Value)
    change = std::make_unique<CAddCountryFlagChange>(country);
  else
    change = std::make_unique<CRemoveCountryFlagChange>(country);
  change->SetName(m_Flag);
  change->SetDate(CCurrentGameState::GetInstance()->GetCurrentDate());
  country->GetHistory().AddEntry(std::move(change));
}

bool CSetVariableCommand::IsValid() const { return IsValidFor(*this, m_Country, m_Name); }

void CSetVariableCommand::Execute()
{
  if (CCountry* country = m_Country.GetIndex() != 0 ? m_Country.GetCountry() : nullptr)
    country->GetVariables().SetVariable(m_Name, m_Value);
}

/*
 * Applies three economy settings that arrive as commands. Each Execute runs IsValid first, so
 * values are range-checked before they reach a country or a player. Two commands need a sender who
 * speaks for the country; the automation one goes by machine and also accepts the host.
 */
#include "commands/economyautomationcommands.h"

#include "country/country.h"
#include "economy/distributionsetting.h"
#include "state/currentgamestate.h"
#include "state/player.h"

bool CSetAIFocusCommand::IsValid() const
{
  if (m_Country.GetCountry() == nullptr || !IsSentForCountry(*this, m_Country))
    return false;
  if (m_Setting == CDistributionSetting::INVESTMENT)
    return m_Focus >= 1 && m_Focus <= 4;
  return m_Setting == CDistributionSetting::PRODUCTION && (m_Focus == 1 || m_Focus == 2);
}

void CSetAIFocusCommand::Execute()
{
  if (!IsValid())
    return;
  // The cast holds because IsValid lets only INVESTMENT and PRODUCTION through.
  m_Country.GetCountry()->GetSlider(static_cast<CDistributionSetting::EKind>(m_Setting)).SetAIFocus(m_Focus);
}

bool CSetEconomyAutomationCommand::IsValid() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The player must be known to exist here, as Execute takes the result of FindPlayerByMachine as
  // a reference with no null to test.
  if (state == nullptr || !(IsSentByHost(*this) || GetSenderMachineId() == m_MachineId) ||
      !state->HasPlayerOfMachine(m_MachineId))
    return false;
  if (m_Area == SLIDERS)
    return m_Value >= 0 && m_Value <= CPlayer::MAX_SLIDERS_AUTOMATION;
  return m_Area == STOCKPILE && (m_Value == 0 || m_Value == 1);
}

void CSetEconomyAutomationCommand::Execute()
{
  if (!IsValid())
    return;
  CPlayer& player = CCurrentGameState::GetExisting()->FindPlayerByMachine(m_MachineId);
  if (m_Area == SLIDERS)
    player.SetSlidersAutomation(m_Value);
  else
    player.SetStockSlidersAutomated(m_Value == 1);
}

bool CSetEconomyPriorityCommand::IsValid() const
{
  return m_Country.GetCountry() != nullptr && IsSentForCountry(*this, m_Country) && m_Priority >= 0 &&
         m_Priority <= CPlayer::MAX_SLIDERS_AUTOMATION;
}

void CSetEconomyPriorityCommand::Execute()
{
  if (IsValid())
    m_Country.GetCountry()->SetSliderRequest(m_Priority);
}

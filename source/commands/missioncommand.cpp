/*
 * Ends a country's active mission, after a message on the one machine whose local country it is.
 * Execute guards only against a tag without a country; the sender and active-mission checks live
 * in IsValid alone.
 */
#include "commands/missioncommand.h"

#include "commands/commandshape.h"
#include "country/country.h"
#include "country/espionagequeries.h"
#include "events/activemission.h"
#include "messages/messagehandler.h"
#include "state/currentgamestate.h"

bool CCancelMissionCommand::IsValid() const
{
  // Index 0 counts as no country and is refused before the tag is resolved.
  CCountry* country = m_Country.GetIndex() != 0 ? m_Country.GetCountry() : nullptr;
  return country != nullptr && country->GetActiveMission().IsActive() && IsSentForCountry(*this, m_Country);
}

void CCancelMissionCommand::Execute()
{
  CCountry* country = m_Country.GetCountry();
  if (country == nullptr)
    return;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Only the message depends on the machine. The cancellation stays outside this branch, or the
  // machines' game states would differ.
  if (state->GetLocalCountry().GetIndex() == m_Country.GetIndex())
  {
    // The missions' rewards are the game's own functions, not effect blocks read from a file: none has a
    // description to give.
    const TextVariableList variables{{"COUNTRY", m_Country.GetName()},
                                     {"MISSION", country->GetActiveMission().GetTitle()},
                                     {"DESC", CString()}};
    CMessageHandler& handler = CMessageHandler::Get();
    handler.HandleMessage(
        CMessage(handler.FindMessageType(CString("MISSIONCANCELUS")), variables, m_Country, nullptr, CCountryTag()));
  }
  CancelMission(*country);
}

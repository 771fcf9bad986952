/*
 * Walks the units in the scout's province and hands the message handler one message per enemy
 * unit. Nothing is sent when the scout has no province, its owner has no country, no game exists
 * or the message type is not found.
 */
#include "unit/spottingreport.h"

#include "country/country.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

void ReportSpottedUnits(const CUnit& scout)
{
  CProvince* province = scout.GetLocation();
  CCountry* scoutCountry = scout.GetOwner().GetCountry();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (province == nullptr || scoutCountry == nullptr || state == nullptr)
    return;
  CMessageHandler& handler = CMessageHandler::Get();
  const CMessageType* type = handler.FindMessageType(CString("SPOTTEDBYRECON"));
  if (type == nullptr)
    return;
  CCountry* local = state->GetLocalCountry().GetCountry();
  for (const CUnit* spotted : province->GetUnits())
  {
    if (spotted == nullptr || spotted == &scout)
      continue;
    const CCountry* spottedCountry = spotted->GetOwner().GetCountry();
    if (spottedCountry == nullptr || !spottedCountry->IsEnemy(scout.GetOwner()))
      continue;
    // The list is built afresh for each spotted unit, starting from the local country's variables
    // if there is one, so that one report's names do not pile up in the next.
    TextVariableList variables = local != nullptr ? local->GetTextVariables() : TextVariableList();
    variables.push_back({CString("PROV"), province->GetName()});
    variables.push_back({CString("WE"), scout.GetName()});
    variables.push_back({CString("UNIT"), spotted->GetName()});
    handler.HandleMessage(CMessage(type, variables, scout.GetOwner(), province, spotted->GetOwner()));
  }
}

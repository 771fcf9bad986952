/*
 * Tells the local player of a unit's arrival through the message handler, changing nothing on the
 * unit. A run of early returns drops the cases that deserve no message, and what remains is packed
 * into text variables and one message built around the unit's id.
 */
#include "unit/unitarrival.h"

#include "messages/messagehandler.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }
} // namespace

void NotifyArrival(const CUnit& unit)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CProvince* location = unit.GetLocation();
  if (state == nullptr || location == nullptr || !state->HasLocalPlayer())
    return;
  const CCountryTag& player = state->GetLocalPlayer().GetCountry();
  if (player.GetIndex() != unit.GetOwner().GetIndex())
    return;
  // An air group with no base stays silent, as does one over any province but its base's. A
  // carrier's province is where its fleet stands, so landing aboard at sea counts.
  if (unit.IsAir() && (unit.GetBase() == nullptr || unit.GetBase()->GetProvince() != location))
    return;
  const int32_t order = unit.GetOrderType();
  if (order == KEYWORD_PATROL || order == KEYWORD_CONVOY_ESCORT || order == KEYWORD_CONVOY_RAID)
    return;
  // Whatever is neither army nor navy takes the air texts.
  const char* type = unit.IsArmy() ? "UNITARRIVED_LAND" : unit.IsNavy() ? "UNITARRIVED_NAVAL" : "UNITARRIVED_AIR";
  const char* kind = unit.IsArmy() ? "ARMY" : unit.IsNavy() ? "NAVY" : "EXP_SQUADRON";
  TextVariableList variables;
  variables.push_back({CString("MESSENGER"), Localised("MESSAGE_HEAD_MARS")});
  variables.push_back({CString("NAME"), unit.GetName()});
  variables.push_back({CString("PROV"), location->GetName()});
  variables.push_back({CString("TYPE"), Localised(kind)});
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(
      CMessage(handler.FindMessageType(CString(type)), variables, player, location, player, CString(), unit.GetId()));
}

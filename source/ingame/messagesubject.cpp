// Where a message the player answered takes the player: the diplomacy view for an expired relation, the province of
// a finished building.
#include "ingame/messagesubject.h"

#include "ingame/ingameidler.h"

#include "country/country.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "province/province.h"
#include "state/currentgamestate.h"

namespace
{
// Null for a tag with index 0, for a tag without a country and while no game state exists.
CProvince* ActingCapital(const CCountryTag& tag)
{
  const CCountry* country = tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return country != nullptr && state != nullptr ? state->GetProvince(country->GetActingCapitalId()) : nullptr;
}
} // namespace

void HandleSubjectMessage(const CMessage& message)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  CMessageHandler& handler = CMessageHandler::Get();
  if (idler != nullptr)
    handler.HandleMessage(message, idler, &CInGameIdler::ShowMessageSubject);
  else
    handler.HandleMessage(message);
}

// Open panels and the old selection go first, even for a null message. Each path returns true.
bool CInGameIdler::ShowMessageSubject(CMessage* message)
{
  CloseTransientPanels();
  ClearSelection();
  if (message == nullptr)
    return true;
  if (message->GetText() == CString("open_diplomacy"))
  {
    // The selection was just emptied, so the province is added on its own. Without a province, or
    // with one that cannot be added, the country view still opens.
    if (CProvince* province = message->GetProvince(); province != nullptr && m_Selection.CanAdd(*province))
      m_Selection.Add(*province);
    ShowCountryView(0);
    return true;
  }
  const CMessageType* type = message->GetType();
  if (type != nullptr && type->GetName() == CString("BUILDING_DONE"))
  {
    // The message's own province comes first. Without one, the first country's acting capital is
    // used, and the second country's only when the first tag has index 0; a first country without
    // a capital does not fall through to the second. If none is found the camera stays put.
    CProvince* province = message->GetProvince();
    if (province == nullptr)
      province = message->GetFirstCountry().GetIndex() != 0 ? ActingCapital(message->GetFirstCountry())
                                                             : ActingCapital(message->GetSecondCountry());
    if (province != nullptr)
      CenterOnProvince(province);
  }
  return true;
}

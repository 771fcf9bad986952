/*
 * Turns the in-game screen to a battle or a bombing of a province. The two message handlers fetch
 * the running screen and give up without one; the free functions pick the combat and share one
 * routine that selects it and centres the map.
 */
#include "province/combatfocus.h"

#include "combat/combat.h"
#include "ingame/ingameidler.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "province/province.h"
#include "state/currentgamestate.h"

namespace
{
void Focus(CProvince& province, CCombat& combat, CInGameIdler& idler)
{
  idler.ClearUnitSelection();
  CSelection& selection = idler.GetSelection();
  // The unit selection is already cleared here, so a combat that cannot be added leaves it gone,
  // and the map is still centred.
  if (selection.CanAdd(combat, false))
    selection.Add(combat);
  idler.CenterOnProvince(combat.GetProvince() != nullptr ? combat.GetProvince() : &province);
}

CInGameIdler* RunningIdler()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetInGameIdler() : nullptr;
}
} // namespace

bool GoToCombat(CProvince& province, const CMessage& message, CInGameIdler& idler)
{
  const CMessageType* type = message.GetType();
  // A message without a type gets an empty name, which matches neither air type, so the province's
  // first combat of any kind is taken.
  const CString name = type != nullptr ? type->GetName() : CString();
  const bool airOnly = name == CString("AIRATTACKTHEM") || name == CString("AIRATTACKUS");
  for (CCombat* combat : province.GetCombats())
  {
    if (airOnly && combat->GetKind() != CCombat::KIND_AIR)
      continue;
    Focus(province, *combat, idler);
    return true;
  }
  return false;
}

bool GoToActiveCombat(CProvince& province, CInGameIdler& idler)
{
  CCombat* bombing = province.GetBombing();
  if (bombing == nullptr)
    return false;
  Focus(province, *bombing, idler);
  return true;
}

bool CProvince::SelectCombatForMessage(CMessage* message)
{
  CInGameIdler* idler = RunningIdler();
  return idler != nullptr && message != nullptr && GoToCombat(*this, *message, *idler);
}

// The message is not read, so a null one makes no difference here.
bool CProvince::SelectBombingForMessage(CMessage*)
{
  CInGameIdler* idler = RunningIdler();
  return idler != nullptr && GoToActiveCombat(*this, *idler);
}

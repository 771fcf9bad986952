// CIngameLobbyInterface: what the player-connected command tells the in-game lobby, found under a fixed id so that
// a command posted by any machine names the lobby of every machine alike.
#pragma once

#include "core/string.h"
#include "script/id.h"

#include <cstdint>

class CIngameLobbyInterface : public CReferenceObject
{
public:
  static const CID FIXED_ID;

  // Entered under the fixed id when the id registry has its tables and no other lobby holds it.
  CIngameLobbyInterface();

  // A machine announced its player, or lost it.
  virtual void PlayerArrived(const CString& name, int32_t machineId) = 0;
  virtual void PlayerLeft(const CString& name, int32_t machineId) = 0;

  // The lobby, when one is entered under the id; null otherwise.
  static CIngameLobbyInterface* Find();
};

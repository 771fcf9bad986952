// CLocalPlayerSetup: what the front end sets up for the player at this machine, and the in-game controller
// copies whole when it is built: the player's display name and the session configuration.
#pragma once

#include "core/string.h"
#include "net/sessionconfiguration.h"

struct CLocalPlayerSetup
{
  // The name is the localised "FE_PLAYER"; the configuration a default one.
  CLocalPlayerSetup();

  CString name;
  CSessionConfiguration configuration;
  bool flag = false;
};

#include "commands/ingamelobbyinterface.h"

#include "script/keywords.h"

// A scripted id's type that no data file uses, beside the setup room's.
const CID CIngameLobbyInterface::FIXED_ID(KEYWORD_PLAYERCONNECTED, 1);

CIngameLobbyInterface::CIngameLobbyInterface()
{
  if (IdRegistry::IsInitialized() && IdRegistry::Find(FIXED_ID) == nullptr)
    RegisterId(FIXED_ID);
}

CIngameLobbyInterface* CIngameLobbyInterface::Find()
{
  return IdRegistry::IsInitialized() ? dynamic_cast<CIngameLobbyInterface*>(IdRegistry::Find(FIXED_ID)) : nullptr;
}

#include "commands/lobbyinterface.h"

#include "script/keywords.h"

// A scripted id's type that no data file uses, so that it outlives the run-time ids of a game.
const CID CLobbyInterface::FIXED_ID(KEYWORD_LOBBY_STARTGAME, 1);

CLobbyInterface::CLobbyInterface()
{
  // One room at a time: a second keeps no id rather than take the first one's.
  if (IdRegistry::IsInitialized() && IdRegistry::Find(FIXED_ID) == nullptr)
    RegisterId(FIXED_ID);
}

CLobbyInterface* CLobbyInterface::Find()
{
  return IdRegistry::IsInitialized() ? dynamic_cast<CLobbyInterface*>(IdRegistry::Find(FIXED_ID)) : nullptr;
}

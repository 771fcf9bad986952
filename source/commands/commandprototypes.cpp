#include "commands/commandprototypes.h"

#include "commands/controlcommands.h"
#include "net/command.h"

#include <memory>

namespace
{
template <typename... Kinds> void RegisterKinds(CCommandPrototypeTable& table)
{
  (table.Register(std::make_unique<Kinds>()), ...);
}
} // namespace

void RegisterCommandPrototypes()
{
  // Every command kind of the game is named here: a kind missing here can never be received.
  RegisterKinds<CPauseGame, CHourlyTickCommand, CClientPingCommand>(GetCommandPrototypeTable());
}

void ClearCommandPrototypes() { GetCommandPrototypeTable().DeleteAll(); }

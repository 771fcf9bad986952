#include "commands/commandprototypes.h"

#include "commands/controlcommands.h"
#include "net/command.h"

#include <memory>

void RegisterCommandPrototypes()
{
  CCommandPrototypeTable& table = GetCommandPrototypeTable();
  table.Register(std::make_unique<CPauseGame>());
  table.Register(std::make_unique<CHourlyTickCommand>());
  table.Register(std::make_unique<CClientPingCommand>());
}

void ClearCommandPrototypes() { GetCommandPrototypeTable().DeleteAll(); }

#include "application/commandprototypes.h"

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
  // Every command kind of the game is named here, in any order: each has its own type.
  RegisterKinds<>(GetCommandPrototypeTable());
}

void ClearCommandPrototypes() { GetCommandPrototypeTable().Clear(); }

// The game's command kinds in their fixed order, and their registration in the command prototype table at
// program start, so that a command read from a session can be made from its type keyword alone.
#pragma once

#include "net/command.h"

#include <cstdint>
#include <memory>
#include <span>

// One kind: its class, its type keyword and that keyword's token, whether it steers the session (a control
// command), and what makes its prototype, null while the kind is not built.
struct SCommandKind
{
  const char* className;
  const char* keyword;
  int32_t token;
  bool control;
  std::unique_ptr<CCommand> (*create)();
};

// The kinds of the game, the session and the lobby server; the project's own kinds follow them.
inline constexpr int32_t GAME_COMMAND_KIND_COUNT = 183;
inline constexpr int32_t PROJECT_COMMAND_KIND_COUNT = 17;

// Every kind in its order of registration.
std::span<const SCommandKind> GetCommandKinds();

// Registers the prototype of every kind that is built, in the order of the kinds; a later kind of the same
// token hides an earlier one.
void RegisterCommandPrototypes();
// Deletes every registered prototype (program end).
void ClearCommandPrototypes();

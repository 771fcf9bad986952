// The registration of the game's command kinds in the command prototype table, at program start, so that a
// command read from a session can be made from its type keyword alone.
#pragma once

// Registers the prototype of every command kind that exists, in the fixed order of the kinds.
void RegisterCommandPrototypes();
// Deletes every registered prototype (program end).
void ClearCommandPrototypes();

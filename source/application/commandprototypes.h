// The game's command kinds in the process's command prototype table: a command arriving from a session is
// made from the prototype of its type, so a kind missing here can never be received.
#pragma once

// Registers one prototype of every command kind; the program start calls it once.
void RegisterCommandPrototypes();
// Deletes every registered prototype and empties the table (program end).
void ClearCommandPrototypes();

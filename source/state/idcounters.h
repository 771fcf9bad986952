// The counters of the ids the game hands out itself while it runs, saved with the game state: units and
// their sub-units share one ("unit"), then leaders, rebel factions, convoys and theatres. Each holds the
// number the next id takes.
#pragma once

#include "script/id.h"
#include "types/idtypes.h"

#include <cstdint>

int32_t GetUnitIdCounter();
void SetUnitIdCounter(int32_t next);
int32_t GetLeaderIdCounter();
void SetLeaderIdCounter(int32_t next);
int32_t GetRebelIdCounter();
void SetRebelIdCounter(int32_t next);
int32_t GetConvoyIdCounter();
void SetConvoyIdCounter(int32_t next);
int32_t GetTheatreIdCounter();
void SetTheatreIdCounter(int32_t next);

// The id of the counter's number, after which the counter moves on by one.
CID NewUnitId();
CID NewConvoyId();
CID NewRebelFactionId();
CID NewTheatreId();
// The AI's agents exist only where the AI runs: their counter is neither saved nor reset, so that a save
// never changes with the AI and no two agents of a process share an id.
CID NewAIAgentId();

// Every counter back to 1 before a game is set up or loaded: a counter that a save or the game before
// moved on would otherwise reach the next game. The game state exists afterwards.
void ResetIdCounters();

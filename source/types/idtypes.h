// The id types under which the game's objects are entered in the id registry and named in saves and commands:
// one table, so that no two kinds of object share a type.
#pragma once

#include <cstdint>

inline constexpr uint32_t LEADER_ID_TYPE = 37;
inline constexpr uint32_t MINISTER_ID_TYPE = 38;
inline constexpr uint32_t REBEL_FACTION_ID_TYPE = 39;
inline constexpr uint32_t EVENT_ID_TYPE = 40;
inline constexpr uint32_t UNIT_ID_TYPE = 41;
inline constexpr uint32_t CONVOY_ID_TYPE = 42;
inline constexpr uint32_t THEATRE_ID_TYPE = 45;
// The AI's agents, numbered by a counter of the AI's own: never saved or sent.
inline constexpr uint32_t AI_AGENT_ID_TYPE = 46;

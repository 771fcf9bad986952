/*
 * Hands out ids by pairing a type constant with that kind's counter, which is read and then
 * advanced. The getters and setters let the next number be stored and put back; the setters check
 * nothing, and a reset wipes what they set, so restored numbers must be set after ResetIdCounters.
 * The counters are process-wide variables, so calls must not overlap between threads.
 */
#include "state/idcounters.h"

#include "state/currentgamestate.h"

namespace
{
int32_t g_UnitCounter = 1;
// No function here advances this one: it moves only through its setter and the reset.
int32_t g_LeaderCounter = 1;
int32_t g_RebelCounter = 1;
int32_t g_ConvoyCounter = 1;
int32_t g_TheatreCounter = 1;
int32_t g_AIAgentCounter = 1;
} // namespace

int32_t GetUnitIdCounter() { return g_UnitCounter; }
void SetUnitIdCounter(int32_t next) { g_UnitCounter = next; }
int32_t GetLeaderIdCounter() { return g_LeaderCounter; }
void SetLeaderIdCounter(int32_t next) { g_LeaderCounter = next; }
int32_t GetRebelIdCounter() { return g_RebelCounter; }
void SetRebelIdCounter(int32_t next) { g_RebelCounter = next; }
int32_t GetConvoyIdCounter() { return g_ConvoyCounter; }
void SetConvoyIdCounter(int32_t next) { g_ConvoyCounter = next; }
int32_t GetTheatreIdCounter() { return g_TheatreCounter; }
void SetTheatreIdCounter(int32_t next) { g_TheatreCounter = next; }

CID NewUnitId() { return CID(UNIT_ID_TYPE, static_cast<uint32_t>(g_UnitCounter++)); }

CID NewConvoyId() { return CID(CONVOY_ID_TYPE, static_cast<uint32_t>(g_ConvoyCounter++)); }

CID NewRebelFactionId() { return CID(REBEL_FACTION_ID_TYPE, static_cast<uint32_t>(g_RebelCounter++)); }

CID NewTheatreId() { return CID(THEATRE_ID_TYPE, static_cast<uint32_t>(g_TheatreCounter++)); }

CID NewAIAgentId() { return CID(AI_AGENT_ID_TYPE, static_cast<uint32_t>(g_AIAgentCounter++)); }

void ResetIdCounters()
{
  g_RebelCounter = 1;
  g_UnitCounter = 1;
  g_LeaderCounter = 1;
  CCurrentGameState::GetInstance();
  g_ConvoyCounter = 1;
  g_TheatreCounter = 1;
}

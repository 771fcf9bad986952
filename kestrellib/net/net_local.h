// What the session's transports share inside the networking folder.
#pragma once

#include "core/log.h"
#include "system/clock.h"
#include "system/systeminterface.h"

#include <memory>

// The transports' log lines name their source "server".
#define SERVER_LOG(category) KLOG_AT("server", __LINE__, (category))

// An engine clock, running from 0: the transports time their waits with it.
inline std::unique_ptr<CClock> StartStopwatch()
{
  std::unique_ptr<CClock> clock(GetSystem()->CreateClock());
  clock->Reset();
  clock->Start();
  return clock;
}

// Rounds of a wait that sleeps at least the step each round, enough for the limit: a clock that does not run
// (the null system's) cannot keep the wait going for ever.
inline int32_t RoundsFor(double limitSeconds, uint32_t stepMilliseconds)
{
  return static_cast<int32_t>(limitSeconds * 1000.0 / stepMilliseconds) + 2;
}

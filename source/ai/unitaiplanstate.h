// SUnitAIPlanState: what a theatre agent holds for the country AI's transport and plan-attribute tasks: where its
// transport fleets gather, the lift it wants and what its current target needs, its front factor and the threat
// the country AI last weighed for it. Kept where the agent lives, in no checksum; that machine's saves carry it
// (ai/aiprogress.h).
#pragma once

#include <cstdint>

struct SUnitAIPlanState
{
  // A province id; 0 for none.
  int32_t baseProvince = 0;
  int32_t wantedTransport = 0;
  // The lift the target province needs, counted only while the target is hostile.
  float neededTransport = 0.0f;
  int32_t targetProvince = 0;
  float frontFactor = 0.0f;
  float threat = 0.0f;
  // What the invasions planned for the agent lacked at the last planning: transport ships and divisions.
  int32_t transportsLacking = 0;
  int32_t divisionsLacking = 0;
};

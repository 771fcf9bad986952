// SUnitAIRecord: what the country AI notes of one unit for itself: its attack score and open threats, whether it
// stands in reserve or as a garrison, whether a fleet was ordered to load, the attachments under way to a
// headquarters, and an army's objectives as the AI works through them. Kept on the machine that runs the AI, by
// unit id; in no checksum and read by AI code alone. That machine's saves carry the marks, counts and scores
// (ai/aiprogress.h); the objectives come again from the plans.
#pragma once

#include "script/id.h"
#include "unit/unitplan.h"

#include <cstdint>
#include <vector>

struct SUnitAIRecord
{
  float attackScore = 0.0f;
  float openThreats = 0.0f;
  bool reserve = false;
  bool garrison = false;
  bool loading = false;
  // Units on their way under this headquarters by the AI's attachments, less those it is losing.
  int32_t pendingAttachments = 0;
  std::vector<CObjective> objectives;
};

class CTorAI;

// Where an agent found its unit's record last: kept while no record of any AI was taken out since.
struct SUnitAIRecordMemo
{
  const CTorAI* ai = nullptr;
  CID unit;
  uint64_t erasures = 0;
  SUnitAIRecord* record = nullptr;
};

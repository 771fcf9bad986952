// SUnitAITargets: the naval and air targets the country AI hands a theatre agent once a day: enemy convoys (with
// the transports of those it is best placed for), enemy, threatening and friendly fleets by unit id, the strategic
// provinces of enemy capital areas, and sea zones where friendly convoys were raided. Kept where the agent lives,
// in no checksum; that machine's saves carry it (ai/aiprogress.h).
#pragma once

#include "script/id.h"

#include <cstdint>
#include <vector>

struct SUnitAITargets
{
  // Convoy ids.
  std::vector<int32_t> convoys;
  int32_t convoyLoad = 0;
  std::vector<CID> enemyFleets;
  std::vector<CID> threatFleets;
  std::vector<CID> friendlyFleets;
  // Province ids.
  std::vector<int32_t> strategicTargets;
  std::vector<int32_t> raidedZones;

  // Emptied for the next day's hand-out, each list keeping its block: the lists come to much the same length daily.
  void Clear()
  {
    convoys.clear();
    convoyLoad = 0;
    enemyFleets.clear();
    threatFleets.clear();
    friendlyFleets.clear();
    strategicTargets.clear();
    raidedZones.clear();
  }
  bool IsEmpty() const
  {
    return convoys.empty() && convoyLoad == 0 && enemyFleets.empty() && threatFleets.empty() &&
           friendlyFleets.empty() && strategicTargets.empty() && raidedZones.empty();
  }
};

// What the computer players' country AIs and theatre agents carry from one hour to the next about their units:
// the AI destinations, the units' reserve, garrison and loading marks with their attack scores, and each agent's
// flags and sorted lists. The machine that runs the AI writes it into its saves, so that a loaded game's AI goes
// on where the saved one stood rather than sorting and planning afresh in hours the kept game did not. Nothing
// else on any machine reads it: it is no part of the game's checksums.
#pragma once

#include "script/id.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CGameState;
class ScriptReader;
class ScriptWriter;

// One theatre agent, in the country AI's order.
struct SSavedAgent
{
  // The land lists, then the fleets', then the air units', in the agent's order.
  enum EList : int32_t
  {
    LIST_ARMIES,
    LIST_DIVISIONS,
    LIST_LINE,
    LIST_SUB_HQS,
    LIST_RESERVE,
    LIST_AIRBORNE,
    LIST_NAVIES,
    LIST_TRANSPORT_NAVIES,
    LIST_AIR_UNIT_SET,
    LIST_AIR_UNITS,
    LIST_COUNT
  };
  int32_t theatre = 0;
  CID unit;
  uint32_t flags = 0;
  int32_t divisionsAbroad = 0;
  std::array<std::vector<CID>, LIST_COUNT> lists;
  std::vector<int32_t> invasionTargets;
};

// A unit's marks as the country AI keeps them; the scores as their exact bits.
struct SSavedUnitRecord
{
  static constexpr uint32_t RESERVE = 1;
  static constexpr uint32_t GARRISON = 2;
  static constexpr uint32_t LOADING = 4;
  CID unit;
  uint32_t marks = 0;
  float attackScore = 0.0f;
  float openThreats = 0.0f;
};

struct SSavedCountryAI : CPersistent
{
  int32_t country = 0;
  // In the unit ids' order.
  std::vector<std::pair<CID, int32_t>> destinations;
  std::vector<SSavedUnitRecord> records;
  std::vector<SSavedAgent> agents;

  bool IsEmpty() const { return destinations.empty() && records.empty() && agents.empty(); }
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
};

// The block of the save body: the live country AIs' progress, and what a loaded game still holds for countries
// whose AI is not made yet. Nothing when there is none.
void WriteAIProgress(const CGameState& state, ScriptWriter& writer);
// The block's countries, held until the loaded game's AIs are made; a country index outside the world drops its
// entry.
void ReadAIProgress(CGameState& state, ScriptReader& reader);
// The loaded game's AIs, just made, take up what the save held for their countries; the rest is dropped.
void RestoreAIProgress(CGameState& state);
void ForgetAIProgress(const CGameState& state);

// What the computer players' country AIs and theatre agents carry from one hour to the next about their units:
// the AI destinations, the units' reserve, garrison and loading marks, pending attachments and attack scores,
// and each agent's flags and sorted lists. The machine that runs the AI writes it into its saves, so that a
// loaded game's AI goes on where the saved one stood rather than sorting and planning afresh in hours the kept
// game did not. Nothing else on any machine reads it: it is no part of the game's checksums.
#pragma once

#include "ai/unitaiplanstate.h"
#include "ai/unitaitargets.h"
#include "script/id.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CDiplomaticAction;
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
  // The provinces of the front the agent last worked out, by id, in its order.
  enum EProvinceList : int32_t
  {
    FRONT_OPS,
    FRONT_REAR,
    FRONT_ENEMY_BORDER,
    FRONT_RECONNECT,
    FRONT_CUT_OFF,
    FRONT_LIST_COUNT
  };
  // A front or defence record; "mapped" where the agent finds the province's record by it (of two records of one
  // province, the later one weighed).
  struct SRecord
  {
    int32_t province = 0;
    float spare = 0.0f;
    float weight = 0.0f;
    int32_t wanted = 0;
    int32_t assigned = 0;
    int32_t present = 0;
    int32_t capacity = 0;
    bool mapped = true;
  };
  // The flag of a saved front.
  static constexpr uint32_t FRONT_KEPT = 1u << 15;
  int32_t theatre = 0;
  CID unit;
  uint32_t flags = 0;
  int32_t divisionsAbroad = 0;
  // Where the agent's headquarters is to go, by province id; 0 for nowhere yet.
  int32_t hqTarget = 0;
  std::array<std::vector<CID>, LIST_COUNT> lists;
  std::vector<int32_t> invasionTargets;
  // The front as last worked out: between two work-outs the world changes under it, so a loaded game takes it up
  // rather than working it out afresh. Present only with the flag that says so (see aiprogress.cpp).
  std::array<std::vector<int32_t>, FRONT_LIST_COUNT> front;
  // Each protected area by its first province.
  std::vector<int32_t> protectAreas;
  std::vector<std::pair<int32_t, float>> closeness;
  float totalWeight = 0.0f;
  float weightSpare = 0.0f;
  // Heaviest first, as the agent holds them.
  std::vector<SRecord> frontRecords;
  std::vector<SRecord> defenceRecords;
  // The garrison candidates heaviest first, by province id and value, and the provinces enemy landings head for:
  // both are worked out only every few days.
  std::vector<std::pair<int32_t, float>> garrisonValues;
  std::vector<int32_t> threatened;
  // The transport and plan-attribute figures (ai/unitaiplanstate.h).
  SUnitAIPlanState planState;
  // The day's naval and air targets (ai/unitaitargets.h).
  SUnitAITargets targets;
  // The four air-base score lists (front, strategic, maritime, air transport), lowest first, by province id and
  // score; the bases claimed this week; the wings waiting for the groups made for them.
  std::array<std::vector<std::pair<int32_t, float>>, 4> airBases;
  std::vector<std::pair<int32_t, CID>> airClaims;
  std::vector<std::pair<CID, CID>> wingMoves;
  // Where the enemy fleets stood at the last force planning, by province id: the air bases are scored by them.
  std::vector<int32_t> enemyFleetLocations;
  // The enemy's and the agent's free naval strength as the last full naval run summed them: the transport fleets
  // read them between two runs.
  float enemyNavalStrength = 0.0f;
  float ownNavalStrength = 0.0f;
};

// A unit's marks as the country AI keeps them; the scores as their exact bits.
struct SSavedUnitRecord
{
  static constexpr uint32_t RESERVE = 1;
  static constexpr uint32_t GARRISON = 2;
  static constexpr uint32_t LOADING = 4;
  // The attachments under way to the unit, as a signed 16-bit count in the marks' upper half.
  static constexpr uint32_t PENDING_SHIFT = 16;
  static uint32_t PackPending(int32_t pending)
  {
    return static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(pending))) << PENDING_SHIFT;
  }
  static int32_t UnpackPending(uint32_t marks) { return static_cast<int16_t>(marks >> PENDING_SHIFT); }
  CID unit;
  uint32_t marks = 0;
  float attackScore = 0.0f;
  float openThreats = 0.0f;
};

// One invasion, in the country AI's order: its ports by province id, its tick countdown, its flags and units,
// and where it sent each army.
struct SSavedInvasion
{
  static constexpr uint32_t FINISHED = 1;
  static constexpr uint32_t MADE_FOR_FULL_CONTROL = 2;
  int32_t target = 0;
  int32_t stagingPort = 0;
  int32_t pickupPort = 0;
  int32_t countdown = 0;
  uint32_t flags = 0;
  std::vector<CID> armies;
  std::vector<CID> fleets;
  std::vector<CID> air;
  std::vector<std::pair<CID, int32_t>> embarkPorts;
};

// A landing area by a province of it, its value and distance.
struct SSavedLandingArea
{
  int32_t province = 0;
  int32_t value = 0;
  int32_t distance = 0;
};

struct SSavedCountryAI : CPersistent
{
  int32_t country = 0;
  // The AIs had run their pass of the save's hour: the loaded game does not run it a second time.
  bool ranThisHour = false;
  // The AI's ranking of enemy provinces to strike, best first: (province, score).
  std::vector<std::pair<int32_t, float>> provinceScores;
  // The plan attributes were settled: they are worked out again only at the country's third hour slot.
  bool settled = false;
  // In the unit ids' order.
  std::vector<std::pair<CID, int32_t>> destinations;
  std::vector<SSavedUnitRecord> records;
  std::vector<SSavedAgent> agents;
  std::vector<SSavedInvasion> invasions;
  // Best first; the areas no invasion is planned for, each by a province of it.
  std::vector<SSavedLandingArea> landingAreas;
  std::vector<int32_t> exclusions;
  // Each minister's tick countdown in the country AI's order, then 1 when the foreign minister still skips its
  // first tick.
  std::vector<int32_t> ministers;
  // The foreign minister's stored proposal (none when null) and its score, the war it would declare (a country
  // index, 0 for none) and that score: a loaded game's minister that stored none would send no proposal the kept
  // game sends.
  std::shared_ptr<const CDiplomaticAction> proposal;
  float proposalScore = 0.0f;
  int32_t warTarget = 0;
  float warScore = 0.0f;
  // The run-time id counter of the machine that runs the AI, in the first country's entry only (0 elsewhere): the
  // units the AI has made and lost since still used their numbers up, which the ids of the living units alone would
  // not tell the loaded game.
  int32_t idCounter = 0;

  bool HasProposals() const;
  bool IsEmpty() const
  {
    return destinations.empty() && records.empty() && agents.empty() && ministers.empty() && !HasProposals() &&
           !settled && provinceScores.empty() && invasions.empty() && landingAreas.empty() && exclusions.empty();
  }
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
};

// The block of the save body: the live country AIs' progress, and what a loaded game still holds for countries
// whose AI is not made yet. Nothing when there is none.
void WriteAIProgress(const CGameState& state, ScriptWriter& writer);
// The block's countries, held until the loaded game's AIs are made; a country index outside the world drops its
// entry.
void ReadAIProgress(CGameState& state, ScriptReader& reader);
// The loaded game's AIs, just made, take up what the save held for their countries, and the hour's pass stays done
// where the saved game's AIs had run it; the rest is dropped.
void RestoreAIProgress(CGameState& state);
void ForgetAIProgress(const CGameState& state);

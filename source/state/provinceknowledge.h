// What every country knows of every province under the fog of war: its intelligence level there (0..10), the
// local player's side's view of each province (the level the map draws it with), each province's surveillance
// (the unit whose sight reveals it, its start and length), the countries' timed reveals and the surveillance
// list (the game state's) of provinces whose timed sight has not ended yet. A record of its own beside the game state, so that
// the province and game state records stay as they are for the many files that include them.
//
// Lock-step: every country's levels are computed on every machine alike (the AI and combat read them); only
// the view levels follow the local player.
#pragma once

#include "core/date.h"
#include "types/countrytag.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CGameState;
class CProvince;
class ScriptReader;
class ScriptWriter;
template <typename T> class CList;

class CProvinceKnowledge
{
public:
  static constexpr int32_t MAX_LEVEL = 10;

  struct SSurveillance
  {
    // The id number of the unit whose sight reveals the province; 0 for none.
    uint32_t sourceUnit = 0;
    CTorDate start;
    // 0: the define's default length.
    int32_t hours = 0;
    bool operator==(const SSurveillance&) const = default;
  };
  struct SReveal
  {
    int32_t level = 0;
    CTorDate start;
    int32_t hours = 0;
    bool operator==(const SReveal&) const = default;
  };

  // 0 without an entry.
  int32_t GetLevel(int32_t province, int32_t country) const;
  // Kept within 0..10: a large radar or a decryption far above the encryption would reach past the scale.
  void SetLevel(int32_t province, int32_t country, int32_t level);
  // Sets the level when it is higher than the one there.
  void RaiseLevel(int32_t province, int32_t country, int32_t level);
  // Each country's level raised to the one of its index, if higher.
  void RaiseLevels(int32_t province, const std::vector<uint8_t>& levels);
  void ClearLevels();
  // Room for the levels of so many provinces and countries, every new entry 0.
  void Reserve(int32_t provinces, int32_t countries)
  {
    if (provinces > 0 && countries > 0)
      Grow(provinces - 1, countries - 1);
  }

  int32_t GetViewLevel(int32_t province) const;
  // Whether any recompute gave the views: the front end's and the set-up room's worlds have none.
  bool HasViews() const { return !m_Views.empty(); }
  void RaiseViewLevel(int32_t province, int32_t level);
  // Flags the province for the map's redraw.
  void FlagRedraw(int32_t province);
  // The flagged provinces in id order; the flags are cleared.
  std::vector<int32_t> TakeRedraws();
  void ClearRedraws();
  // Every view level 0, every province flagged.
  void ClearViews(int32_t provinces);

  SSurveillance GetSurveillance(int32_t province) const;
  SSurveillance& Surveillance(int32_t province);

  // A country's timed reveal of a province; the level 0 and the current date without one (never added by a
  // look-up).
  const SReveal* FindReveal(int32_t province, int32_t country) const;
  void SetReveal(int32_t province, int32_t country, const SReveal& reveal);
  void RemoveReveal(int32_t province, int32_t country) { m_Reveals.erase({province, country}); }
  // The province's reveals by country index, in index order.
  std::vector<std::pair<int32_t, SReveal>> RevealsOf(int32_t province) const;
  // Every reveal of the province but the kept country's.
  void RemoveRevealsOf(int32_t province, int32_t keptCountry);

  // Everything forgotten, as before a game.
  void Reset();
  // A digest of every level, view, surveillance and reveal, for the checks that machines agree.
  uint64_t GetDigest() const;

  // The saved part as one block: each province's surveillance, the reveals, the state's surveillance list and
  // each country's levels (the hours since the day's recompute raised some of them: a recompute cannot give them).
  void Write(ScriptWriter& writer, const CGameState& state) const;
  // The block Write wrote; a reveal of an unknown country tag or province is reported once with file and line
  // and skipped. The levels are kept aside until the load's recompute is done.
  void Read(ScriptReader& reader, CGameState& state);
  // The levels and the surveillance outside the list that Read kept aside replace the recomputed ones; false (the
  // levels unchanged) for a save without levels. They
  // stay aside until the next game or load: the game's start rebuilds the views after the nation is chosen, and
  // its levels must come out as the load left them.
  bool RestoreReadLevels();

private:
  void Grow(int32_t province, int32_t country);
  // One "intel_level" block of Read's; a block of an unknown tag or with a digit outside the scale is reported
  // with file and line and skipped.
  void ReadLevelsOf(ScriptReader& reader, const CGameState& state);

  // Province-major, m_Stride countries a province.
  std::vector<uint8_t> m_Levels;
  int32_t m_Stride = 0;
  std::vector<uint8_t> m_Views;
  std::vector<bool> m_Redraw;
  // Every province has an entry once the levels were computed: by id, with a flag for each entry there, so that
  // the daily pass finds a province's without a search. A deque keeps the references Surveillance gave while it
  // grows; ids outside the dense range keep theirs in the map.
  std::deque<SSurveillance> m_Surveillance;
  std::vector<uint8_t> m_HasSurveillance;
  std::map<int32_t, SSurveillance> m_OtherSurveillance;
  std::map<std::pair<int32_t, int32_t>, SReveal> m_Reveals;
  // Read's levels by country index, one digit (0..a) a province id, until the next game or load.
  std::map<int32_t, std::string> m_ReadLevels;
  bool m_HasReadLevels = false;
  // Read's surveillance of provinces outside the surveillance list, by id, until the next game or load.
  std::map<int32_t, SSurveillance> m_ReadSurveillance;
};

// The game state's record, made on first use and forgotten with the game state.
CProvinceKnowledge& GetProvinceKnowledge(const CGameState& state);
void ForgetProvinceKnowledge(const CGameState& state);

// Both tags name one country; or the first's country is in a real faction with the second's; or the first is
// allied to the second.
bool IsSameSide(const CCountryTag& first, const CCountryTag& second);

// The countries' surveillance that has run its hours: each such province of the surveillance list is queued
// for the hour's update and leaves the list.
void ExpireProvinceKnowledge(CGameState& state);
// Every province's levels afresh from its controller, its units, spies, reveals, neighbours and radar.
void RecomputeProvinceKnowledge(CGameState& state);
// The recompute of a loaded game: the levels afresh, the surveillance list and its provinces' surveillance as
// the save gave them.
void RebuildProvinceKnowledgeAfterLoad(CGameState& state);
// The hour's update over the queued ids: all of it after a -1 in front, else each province up to the first
// negative id, without its levels cleared first.
void UpdateProvinceKnowledge(CGameState& state, const CList<int32_t>& ids);

// A country's reveal of the province: its level (0 without one), its start (the current date without one)
// and its hours (0 without one).
int32_t GetRevealLevel(const CProvince& province, const CCountryTag& tag);
CTorDate GetRevealDate(const CProvince& province, const CCountryTag& tag);
int32_t GetRevealDuration(const CProvince& province, const CCountryTag& tag);
// Whether the reveal is still in force on the date: a level above 0 and its start plus its hours (the
// define's default length for hours below 1) not before the date.
bool IsRevealInForce(const CProvinceKnowledge::SReveal& reveal, const CTorDate& date);
// The define's default surveillance length in whole hours.
int32_t GetDefaultSurveillanceHours();

/*
 * Answers scripts' questions about the running game, mostly by forwarding to the one game-state
 * object, which State() fetches anew at the call. Ids and tags are tested before a table is read:
 * a bad province id raises an error, a bad tag in GetRelation answers null.
 */
#include "wrappers_gamestate.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "nuclear/doomsdayclock.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "wrappers_checks.h"

#include <cstddef>

namespace kestrel_lua
{
namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
} // namespace

const CTorDate& GetCurrentDate() { return State().GetCurrentDate(); }

const std::vector<CCountry*>& GetCountries() { return State().GetCountries(); }

CList<CCountryTag>& GetNuclearPowers() { return State().GetNuclearList(); }

CList<CFaction*>& GetFactions() { return State().GetFactions(); }

CFaction* GetFaction(const char* name) { return State().GetFactionByName(CString(name)); }

int32_t GetAIRand() { return State().GetAIRandom(); }

CProvince* GetProvince(int32_t id)
{
  // Id 0 is the table's empty first entry.
  if (id == 0)
    ThrowWrapperError("GetProvince", "province id 0 names no province");
  // Needed besides the test for 0, which this range would let through; with a count of 100, ids 1
  // to 99 remain.
  CheckWrapperIndex("GetProvince", id, State().GetProvinceCount());
  return State().GetProvince(id);
}

const CCountryTag& GetPlayer() { return State().GetLocalCountry(); }

bool IsGlobalFlagSet(const CString& name) { return State().GetGlobalFlags().IsFlagSet(name); }

bool IsAIControlledForPlayer(int32_t area) { return State().GetLocalPlayer().GetAutomation(area) == 1; }

int32_t GetDoomsDayClockMinutes()
{
  CDoomsdayClock::GetClock();
  return CDoomsdayClock::Get();
}

const CDiplomacyStatus* GetRelation(const CTorAI&, const CCountryTag& country, const CCountryTag& other)
{
  const CCountry* first = country.GetCountry();
  // The order matters: the pointer is tested before its diplomacy list is read, and the index is
  // known not to be negative before it becomes a size_t.
  if (country.IsNull() || first == nullptr || other.GetIndex() < 0 ||
      static_cast<size_t>(other.GetIndex()) >= first->GetDiplomacyList().size())
    return nullptr;
  return &first->GetRelation(other);
}
} // namespace kestrel_lua

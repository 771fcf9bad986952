// CNuclearStrikes: what a country's nuclear forces keep of the strikes under way and suffered: the air unit
// made for each strike of a launch (by strike key) and the damage each of its provinces took from strikes.
// A record of its own beside the forces (whose header the country's includes), saved inside their
// "nuclear_history" block.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "script/id.h"

#include <cstdint>
#include <map>

class CNuclearForces;
class ScriptReader;
class ScriptWriter;
struct SNuclearImpact;

// The damage strikes did to one province (or, later, to one country in a war), summed strike by strike.
struct SNuclearImpactHistory
{
  int32_t casualties = 0;
  int32_t equipmentLost = 0;
  int32_t key = 0;
  int32_t divisionsDestroyed = 0;
  int32_t wingsDestroyed = 0;
  int32_t shipsDestroyed = 0;
  int32_t strikes = 0;
  // The default date: set when the history is made and never changed.
  CTorDate created;

  // One more strike: the people killed count by thousands, the manpower lost in full. Defined with the
  // province's nuclear impact (province/nuclearlaunch.cpp).
  void Add(int32_t newKey, const SNuclearImpact& report);
  bool operator==(const SNuclearImpactHistory&) const = default;
};

class CNuclearStrikes
{
public:
  // The unit that carries the strike of the key.
  void AssignStrike(int32_t strikeKey, const CID& unit) { m_Assignments[strikeKey] = unit; }
  // The strike of the unit is over: its entry goes (none is fine).
  void RemoveAssignmentOf(const CID& unit);
  const std::map<int32_t, CID>& GetAssignments() const { return m_Assignments; }

  // Made (empty) when the province has none yet.
  SNuclearImpactHistory& GetImpactHistory(int32_t province) { return m_Impacts[province]; }
  // Null for a province never struck.
  const SNuclearImpactHistory* FindImpactHistory(int32_t province) const;
  const std::map<int32_t, SNuclearImpactHistory>& GetImpactHistories() const { return m_Impacts; }

  // The damage the forces' strikes did to a country in a war, by the war's name (war names stay unique); made
  // (empty) when there is none yet. The war's own record belongs to the wars: the table is kept here, with the
  // strikes that made it.
  SNuclearImpactHistory& GetWarDamage(const CString& war, int32_t victim) { return m_WarDamage[war][victim]; }
  // Null when the forces struck the country in no such war.
  const SNuclearImpactHistory* FindWarDamage(const CString& war, int32_t victim) const;

  // Nothing is kept from one game to the next.
  void Reset();
  bool IsEmpty() const { return m_Assignments.empty() && m_Impacts.empty() && m_WarDamage.empty(); }
  // "unit" = { key unit } for each assignment, "history" = { province date data } for each struck province,
  // "war" = { name country date data } for each war and country struck.
  void Write(ScriptWriter& writer) const;
  // One of those members; a bad one is reported and skipped.
  void ReadMember(ScriptReader& reader, int32_t key);

private:
  std::map<int32_t, CID> m_Assignments;
  std::map<int32_t, SNuclearImpactHistory> m_Impacts;
  std::map<CString, std::map<int32_t, SNuclearImpactHistory>> m_WarDamage;
};

// The record of the forces, made on first use. The country forgets it when it resets or replaces its forces and
// when it goes, so that no record outlives its game.
CNuclearStrikes& GetNuclearStrikes(const CNuclearForces& forces);
// Null while the forces have none.
const CNuclearStrikes* FindNuclearStrikes(const CNuclearForces& forces);
void ForgetNuclearStrikes(const CNuclearForces& forces);
// The forces have a record with something in it.
bool HasNuclearStrikesToWrite(const CNuclearForces& forces);

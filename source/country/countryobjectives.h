// A country's objectives: the objects (units, theatres, anything found by id) it has given a goal at a province,
// in the order they were given. The unit screens look up the objective of the object they show. The lists
// belong to the running game, by country index: the game state forgets them all at its reset and its end.
#pragma once

#include "script/id.h"

#include <cstdint>
#include <vector>

class CCountry;

struct SCountryObjective
{
  CID target;
  int32_t province = 0;
};

class CCountryObjectives
{
public:
  // The list of the country of that index, made empty on first use; a negative index has none (null).
  static CCountryObjectives* Of(int32_t countryIndex);
  // The list when the country has one; never makes one.
  static const CCountryObjectives* Find(int32_t countryIndex);
  // Every country's list gone.
  static void ForgetAll();

  // Appended, after any earlier objective of the same target.
  void Add(const SCountryObjective& objective) { m_Entries.push_back(objective); }
  void Clear() { m_Entries.clear(); }
  const std::vector<SCountryObjective>& GetEntries() const { return m_Entries; }
  // The first entry whose target is the object; null when none is, and for the null id.
  const SCountryObjective* FindObjectiveFor(const CID& object) const;

private:
  std::vector<SCountryObjective> m_Entries;
};

// The country's objective for the object; null when it has none.
const SCountryObjective* FindObjectiveFor(const CCountry& country, const CID& object);

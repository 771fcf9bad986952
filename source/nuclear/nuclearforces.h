// CNuclearForces: a country's nuclear forces as far as its save block carries them: the history of its
// nuclear stock, one entry per day it changed, written into the block "nuclear_history". Strikes and the
// weekly step come with nuclear warfare.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "country/countrytag.h"
#include "script/persistent.h"

#include <vector>

class CNuclearForces
{
public:
  struct SHistoryEntry
  {
    CTorDate date;
    CFixedPoint nukes;
    bool operator==(const SHistoryEntry&) const = default;
  };

  explicit CNuclearForces(const CCountryTag& owner) : m_Owner(owner) {}

  const CCountryTag& GetOwner() const { return m_Owner; }
  const std::vector<SHistoryEntry>& GetHistory() const { return m_History; }
  void AddHistory(const CTorDate& date, CFixedPoint nukes) { m_History.push_back({date, nukes}); }
  bool HasHistoryToWrite() const { return !m_History.empty(); }
  // No history.
  void Reset() { m_History.clear(); }

  // The entries of the "nuclear_history" block, each "nukes" = { date = ... value = ... }.
  void WriteHistory(ScriptWriter& writer) const;
  // One member of the block; what is not an entry is reported and skipped.
  void ReadHistoryEntry(ScriptReader& reader, int32_t key);

private:
  CCountryTag m_Owner;
  std::vector<SHistoryEntry> m_History;
};

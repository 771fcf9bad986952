// CStrategicWarfare: a country's strategic warfare record: the month's effects of convoy raiding, of the
// allies' raids and of bombing on its national unity, and the dated entries battles make of each, saved as its
// block "strategic_warfare".
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <vector>

class CStrategicWarfare : public CPersistent
{
public:
  enum EImpact : int32_t
  {
    CONVOY = 0,
    ALLIES = 1,
    BOMBING = 2,
    IMPACT_COUNT = 3,
  };

  struct SEntry
  {
    CTorDate date;
    CFixedPoint amount;
    friend bool operator==(const SEntry&, const SEntry&) = default;
  };

  explicit CStrategicWarfare(const CCountryTag& owner) : m_Owner(owner) {}

  const CCountryTag& GetOwner() const { return m_Owner; }
  CFixedPoint GetImpact(EImpact impact) const { return m_Impacts[static_cast<size_t>(impact)]; }
  void SetImpact(EImpact impact, CFixedPoint value) { m_Impacts[static_cast<size_t>(impact)] = value; }
  // No effects and no entries.
  void Clear();

  // A dated entry at the end of the kind's list, oldest first.
  void AddConvoyEntry(CFixedPoint amount, const CTorDate& date) { AddEntry(CONVOY, amount, date); }
  void AddAllianceEntry(CFixedPoint amount, const CTorDate& date) { AddEntry(ALLIES, amount, date); }
  void AddGroundBombingEntry(CFixedPoint amount, const CTorDate& date) { AddEntry(BOMBING, amount, date); }
  void AddEntry(EImpact impact, CFixedPoint amount, const CTorDate& date);
  // The penalty of a strategic bombing, a bombing entry of the hour.
  void AddPenalty(CFixedPoint amount, const CTorDate& hour) { AddEntry(BOMBING, amount, hour); }
  const std::vector<SEntry>& GetEntries(EImpact impact) const { return m_Entries[static_cast<size_t>(impact)]; }

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CCountryTag m_Owner;
  void ReadEntries(ScriptReader& reader, EImpact impact);

  std::array<CFixedPoint, IMPACT_COUNT> m_Impacts{};
  std::array<std::vector<SEntry>, IMPACT_COUNT> m_Entries;
};

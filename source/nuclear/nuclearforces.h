// CNuclearForces: a country's nuclear forces as far as its save block carries them: the history of its
// nuclear stock, one entry per day it changed, written into the block "nuclear_history". Strikes and the
// weekly step come with nuclear warfare.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "script/persistent.h"
#include "types/countrytag.h"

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
  // No history, no silo strength, no missiles.
  void Reset()
  {
    m_History.clear();
    m_SiloStrength = CFixedPoint();
    m_ICBMs = 0;
    m_Strength = CFixedPoint();
    m_Silos = 0;
    m_Boomers = 0;
    m_SLBMs = 0;
    m_Bombs = 0;
  }

  // What the silos of captured or lost provinces add or take; no monthly record is made here. Kept until
  // nuclear warfare works with them.
  CFixedPoint GetSiloStrength() const { return m_SiloStrength; }
  void AddSiloStrength(CFixedPoint strength) { m_SiloStrength = m_SiloStrength + strength; }
  int32_t GetICBMs() const { return m_ICBMs; }
  void AddICBMs(int32_t count) { m_ICBMs += count; }
  // The nuclear strength total and the silos that completed silo items add.
  CFixedPoint GetStrength() const { return m_Strength; }
  void AddStrength(CFixedPoint strength) { m_Strength = m_Strength + strength; }
  int32_t GetSilos() const { return m_Silos; }
  void AddSilos(int32_t count) { m_Silos += count; }
  // Submarines finished with nuclear missiles aboard.
  int32_t GetBoomers() const { return m_Boomers; }
  void AddBoomers(int32_t count) { m_Boomers += count; }
  // The sea-launched missiles and the bombs (warheads) the country holds; nothing adds to them until nuclear
  // warfare works with them.
  int32_t GetSLBMs() const { return m_SLBMs; }
  void AddSLBMs(int32_t count) { m_SLBMs += count; }
  int32_t GetBombs() const { return m_Bombs; }
  void AddBombs(int32_t count) { m_Bombs += count; }

  // The hourly step and the refresh that the daily update runs weekly and the monthly update monthly: recording
  // stand-ins until nuclear warfare works; the counts are neither saved nor checksummed.
  void HourlyUpdate() { ++m_HourlySteps; }
  void Refresh() { ++m_Refreshes; }
  int32_t GetHourlyStepCount() const { return m_HourlySteps; }
  int32_t GetRefreshCount() const { return m_Refreshes; }

  // The entries of the "nuclear_history" block, each "nukes" = { date = ... value = ... }.
  void WriteHistory(ScriptWriter& writer) const;
  // One member of the block; what is not an entry is reported and skipped.
  void ReadHistoryEntry(ScriptReader& reader, int32_t key);

private:
  CCountryTag m_Owner;
  std::vector<SHistoryEntry> m_History;
  CFixedPoint m_SiloStrength;
  int32_t m_ICBMs = 0;
  CFixedPoint m_Strength;
  int32_t m_Silos = 0;
  int32_t m_Boomers = 0;
  int32_t m_SLBMs = 0;
  int32_t m_Bombs = 0;
  int32_t m_HourlySteps = 0;
  int32_t m_Refreshes = 0;
};

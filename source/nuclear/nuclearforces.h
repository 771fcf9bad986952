// CNuclearForces: a country's nuclear forces as far as its save block carries them: the history of its
// nuclear stock, one entry per day it changed, and the strikes record, written into the block
// "nuclear_history"; the launches that reach their target or are intercepted. The weekly step comes with
// nuclear warfare.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "nuclear/nuclearstrikes.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <vector>

class CProvince;
class CUnit;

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
  bool HasHistoryToWrite() const { return !m_History.empty() || !m_Strikes.IsEmpty(); }
  // No history, no silo strength, no missiles, no strikes.
  void Reset()
  {
    m_History.clear();
    m_Strikes.Reset();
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

  CNuclearStrikes& GetStrikes() { return m_Strikes; }
  const CNuclearStrikes& GetStrikes() const { return m_Strikes; }
  // These two and FindAntiMissileSite are defined with the province's nuclear impact (province/nuclearlaunch.cpp).
  // A weapon of these forces reaches the province: the province and its land neighbours (a tenth of the yield
  // each) take the impact of the unit's nuclear attack, and their owners' forces add it to the provinces'
  // histories.
  void RecordLaunch(CProvince& target, const CUnit& unit);
  // A missile of these forces was shot down over the province: the players involved hear of it.
  void RecordInterception(const CProvince& target, const CUnit& missile);

  // The entries of the "nuclear_history" block, each "nukes" = { date = ... value = ... }, then the strikes
  // record's.
  void WriteHistory(ScriptWriter& writer) const;
  // One member of the block; what is no entry of either is reported and skipped.
  void ReadHistoryEntry(ScriptReader& reader, int32_t key);

private:
  CCountryTag m_Owner;
  std::vector<SHistoryEntry> m_History;
  CNuclearStrikes m_Strikes;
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

// The first province of the target's first region whose special building gives a missile defence; null for
// none.
CProvince* FindAntiMissileSite(const CProvince& target);

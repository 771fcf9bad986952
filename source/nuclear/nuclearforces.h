// CNuclearForces: a country's nuclear forces: its warheads by carrier, its platforms, its nuclear power, the
// month-by-month record of their changes (the save's "nuclear_history" block), its targeting state and the plan
// of the strike being ordered. The operations that need the map, the units or the commands (reach, targets,
// allocation, the launch, the impact, the response to enemy launches) are defined with the provinces
// (province/nuclearwar*.cpp): this folder sees none of them.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/id.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <vector>

class CProvince;
class CSimpleRandom;
class CUnit;
class ScriptReader;
class ScriptWriter;
struct SNuclearImpact;

enum NuclearTargetType : int32_t
{
  NUCLEAR_STRIKE_MILITARY = 0,
  NUCLEAR_STRIKE_ECONOMY = 1,
  NUCLEAR_STRIKE_PREEMPTIVE = 2,
  NUCLEAR_STRIKE_ALL = 3,
};

// Writes nothing for an empty list, else name = { a b c }.
void WriteIntVectorByName(ScriptWriter& writer, const CString& name, const std::vector<int32_t>& values);

class CNuclearForces
{
public:
  // The entries of a monthly record, one per counter.
  enum ERecordEntry : int32_t
  {
    RECORD_ICBMS = 0,
    RECORD_SLBMS,
    RECORD_NUKES,
    RECORD_SILOS,
    RECORD_BOOMERS,
    RECORD_BOMBERS,
    RECORD_POWER,
    RECORD_ENTRIES
  };

  // One warhead of the plan: the carrier is a sub-unit (a submarine or a bomber wing) named by its id, or for a
  // silo launch the province whose special building holds the missile (carrier null).
  struct SLaunch
  {
    int32_t target = 0;
    CID carrier;
    int32_t siloProvince = 0;
    int32_t strikeKey = 0;
    bool operator==(const SLaunch&) const = default;
  };

  explicit CNuclearForces(const CCountryTag& owner) : m_Owner(owner) {}

  const CCountryTag& GetOwner() const { return m_Owner; }
  // Everything cleared: nothing of one game outlives it.
  void Reset();

  // The running totals. Each adds a signed amount; with a date the amount is also booked in that month's record
  // (the nuclear power rounded to the nearest whole). Nothing clamps them.
  int32_t GetICBMs() const { return m_ICBMs; }
  int32_t GetNumberOfICBMs() const { return m_ICBMs; }
  void AddICBMs(int32_t count, const CTorDate* record = nullptr);
  int32_t GetSLBMs() const { return m_SLBMs; }
  int32_t GetNumberOfSLBMs() const { return m_SLBMs; }
  void AddSLBMs(int32_t count, const CTorDate* record = nullptr);
  // Armed bomber wings: those whose nuclear option is on.
  int32_t GetNukes() const { return m_Nukes; }
  void AddNukes(int32_t count, const CTorDate* record = nullptr);
  void AddNuclearCarriers(int32_t count) { AddNukes(count); }
  int32_t GetSilos() const { return m_Silos; }
  void AddSilos(int32_t count, const CTorDate* record = nullptr);
  int32_t GetBoomers() const { return m_Boomers; }
  void AddBoomers(int32_t count, const CTorDate* record = nullptr);
  int32_t GetBombers() const { return m_Bombers; }
  void AddBombers(int32_t count, const CTorDate* record = nullptr);
  CFixedPoint GetNuclearPower() const { return m_NuclearPower; }
  void AddNuclearPower(CFixedPoint power, const CTorDate* record = nullptr);
  int32_t GetWarheads() const { return m_ICBMs + m_SLBMs + m_Nukes; }
  int32_t GetTotalPlatforms() const { return m_Silos + m_Boomers + m_Bombers; }

  // What the silos of captured or lost provinces add or take; no monthly record is made here.
  CFixedPoint GetSiloStrength() const { return m_SiloStrength; }
  void AddSiloStrength(CFixedPoint strength) { m_SiloStrength = m_SiloStrength + strength; }

  // The month key of a date: year × 100 + month (0 for January).
  static int32_t GetMonthKey(const CTorDate& date);
  // The record of the date's month, made of seven zeros when there is none.
  std::vector<int32_t>& GetMonthlyRecord(const CTorDate& date);
  const std::map<int32_t, std::vector<int32_t>>& GetMonthlyRecords() const { return m_MonthlyRecords; }
  bool HasHistoryToWrite() const { return !m_MonthlyRecords.empty() || m_LastAttacker.IsValid(); }
  // One member "196203 = { ... }" per record, the last attacker ("attacker") and the strike record.
  void WriteMembers(ScriptWriter& writer) const;
  // The member named by the month key: its list, completed with zeros to seven entries, replaces the month's.
  void ReadMonthlyRecord(ScriptReader& reader, const CString& name);
  // One member of the "nuclear_history" block: a monthly record or a member of the strike record.
  void ReadHistoryEntry(ScriptReader& reader, int32_t key, const CString& name);

  NuclearTargetType GetTargetSelection() const { return m_TargetSelection; }
  void SetTargetSelection(NuclearTargetType selection) { m_TargetSelection = selection; }

  // The plan of the strike being ordered.
  const std::vector<SLaunch>& GetCarrierLaunches() const { return m_CarrierLaunches; }
  const std::vector<SLaunch>& GetSiloLaunches() const { return m_SiloLaunches; }
  const std::vector<CCountryTag>& GetTargetCountries() const { return m_TargetCountries; }
  void ClearLaunchPlan();
  // The distinct target provinces of the plan, those of the silo launches first.
  std::vector<int32_t> GetPlannedTargetProvinces() const;

  // Launches made against the country of the tag; an absent entry is made with 0.
  int32_t NumOfMissilesLaunchedTo(const CCountryTag& target);
  bool HasLaunchedTo(const CCountryTag& target) const;
  void CountLaunchAgainst(const CCountryTag& target) { ++m_LaunchesAgainst[target.GetIndex()]; }
  const std::map<int32_t, int32_t>& GetLaunchesAgainst() const { return m_LaunchesAgainst; }

  // The country that last ordered a nuclear attack on this one.
  const CCountryTag& GetLastNuclearAttacker() const { return m_LastAttacker; }
  void SetLastNuclearAttacker(const CCountryTag& attacker) { m_LastAttacker = attacker; }

  // Provinces the missile submarines should stay in range of.
  const std::vector<int32_t>& GetBoomerTargets() const { return m_BoomerTargets; }

  // --- Defined with the provinces (province/nuclearwar.cpp) ---
  // The country's rank by nuclear power among the game's countries, 1 for the strongest.
  int32_t GetNuclearRank() const;
  // The silos, armed submarines and armed bomber wings that reach one or more provinces the target controls.
  int32_t GetSilosReach(const CCountryTag& target) const;
  int32_t GetBoomersReach(const CCountryTag& target) const;
  int32_t GetNuclearBombersReach(const CCountryTag& target) const;
  // The candidates of the input appended to the output, best first (equal values keep the input order).
  void CollectEconomicTargets(const std::vector<int32_t>& input, std::vector<int32_t>& output) const;
  void CollectMilitaryTargets(const std::vector<int32_t>& input, std::vector<int32_t>& output) const;
  void CollectAllTargets(const std::vector<int32_t>& input, std::vector<int32_t>& output) const;
  // Rebuilt weekly, monthly and at game start.
  void UpdateBoomerTargets();
  // A sea province for the fleet to patrol and the owner of the target it covers; the draw comes from the given
  // generator (the machine-local AI's). Null for none.
  CProvince* ChooseBoomerPatrolProvince(const CUnit& fleet, CCountryTag& target, CSimpleRandom& random) const;
  // The plan of given numbers of each kind against the provinces, by the target selection.
  void AllocateStrikes(int32_t icbms, int32_t slbms, int32_t bombers, const std::vector<int32_t>& provinces);
  // Posts the plan's commands (through the game's session, when there is one) and empties the plan.
  void ExecuteLaunchPlan();
  // The hourly answer to enemy missiles in flight; its commands are posted only on the machine that issues the
  // ticks.
  void UpdateResponseAI();
  // The answer to one enemy: its missiles in flight of all counted, shared from the stock by kind, submarines
  // first, then silos, then bombers (each share (stock ÷ total) × missiles, the division first).
  struct SResponse
  {
    int32_t slbms = 0;
    int32_t icbms = 0;
    int32_t bombers = 0;
    bool operator==(const SResponse&) const = default;
  };
  static SResponse SplitResponse(int32_t slbms, int32_t icbms, int32_t nukes, int32_t total, int32_t missiles);
  void NuclearAILaunch(const CCountryTag& target, NuclearTargetType selection, int32_t icbmPercent,
                       int32_t slbmPercent, int32_t bomberPercent);
  // The notices and the impact of a strike; the forces are the attacker's.
  void NotifyLaunch(const CCountryTag& tag, const CProvince& launch, const CProvince& target,
                    const CString& weapon) const;
  void SendLaunchMessage(const CCountryTag& tag, const CProvince& launch, const CProvince& target,
                         const CString& weapon) const
  {
    NotifyLaunch(tag, launch, target, weapon);
  }
  void NotifyInterception(const CProvince& target, const CUnit& missile) const;
  void ResolveImpact(CProvince& target, const CUnit& unit) const;
  void SendImpactReport(const CCountryTag& attacker, const CProvince* unitProvince, const CProvince& target,
                        CString weapon, const SNuclearImpact& groundZero) const;
  CString GetTargetSelectionText() const;

  // The hourly step and the refresh that the daily update runs weekly and the monthly update monthly; the counts
  // are neither saved nor checksummed.
  void HourlyUpdate()
  {
    ++m_HourlySteps;
    UpdateResponseAI();
  }
  void Refresh()
  {
    ++m_Refreshes;
    UpdateBoomerTargets();
  }
  int32_t GetHourlyStepCount() const { return m_HourlySteps; }
  int32_t GetRefreshCount() const { return m_Refreshes; }

private:
  friend class CNuclearPlanner;
  void Book(ERecordEntry entry, int32_t amount, const CTorDate* record);

  CCountryTag m_Owner;
  CFixedPoint m_NuclearPower;
  int32_t m_ICBMs = 0;
  int32_t m_SLBMs = 0;
  int32_t m_Nukes = 0;
  int32_t m_Silos = 0;
  int32_t m_Boomers = 0;
  int32_t m_Bombers = 0;
  CFixedPoint m_SiloStrength;
  NuclearTargetType m_TargetSelection = NUCLEAR_STRIKE_ALL;
  std::vector<SLaunch> m_CarrierLaunches;
  std::vector<SLaunch> m_SiloLaunches;
  std::vector<CCountryTag> m_TargetCountries;
  std::map<int32_t, std::vector<int32_t>> m_MonthlyRecords;
  std::map<int32_t, int32_t> m_LaunchesAgainst;
  std::vector<int32_t> m_BoomerTargets;
  CCountryTag m_LastAttacker;
  int32_t m_HourlySteps = 0;
  int32_t m_Refreshes = 0;
};

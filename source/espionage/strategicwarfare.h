// CStrategicWarfare: a country's record of the strategic warfare events that concern it: convoys, alliance,
// ground bombing, guerrilla warfare and nuclear strikes. Each event is entered with its date and an amount
// weighed by the country's economy rating; the recent events of a kind add up to an impact value within the cap,
// which the daily update reads. Convoy, allies and bombing events leave a week after their date and are saved as
// the block "strategic_warfare".
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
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
    // The kinds before this one are pruned daily, saved, and read by the daily update.
    IMPACT_COUNT = 3,
    GUERRILLA = 3,
    NUKE = 4,
    KIND_COUNT = 5,
  };

  struct SEntry
  {
    CTorDate date;
    CFixedPoint amount;
    friend bool operator==(const SEntry&, const SEntry&) = default;
  };

  static constexpr CFixedPoint CAP = CFixedPoint::FromRaw(2000);
  // How long an event of the pruned kinds counts.
  static constexpr int32_t KEPT_HOURS = 168;

  explicit CStrategicWarfare(const CCountryTag& owner) : m_Owner(owner) {}

  const CCountryTag& GetOwner() const { return m_Owner; }
  CFixedPoint GetImpact(EImpact impact) const { return m_Impacts[static_cast<size_t>(impact)]; }
  CFixedPoint GetConvoyImpact() const { return GetImpact(CONVOY); }
  CFixedPoint GetAlliesImpact() const { return GetImpact(ALLIES); }
  CFixedPoint GetBombingImpact() const { return GetImpact(BOMBING); }
  CFixedPoint GetGuerrillaImpact() const { return GetImpact(GUERRILLA); }
  CFixedPoint GetNukeImpact() const { return GetImpact(NUKE); }
  // No convoy, allies or bombing entries and their values 0; guerrilla and nuke stay.
  void Clear();

  // An event: its amount weighed by the owner's economy rating goes to the end of the kind's list and into its
  // value, within the cap.
  void AddConvoy(CFixedPoint amount, const CTorDate& date) { AddEvent(CONVOY, amount, date); }
  void AddAllies(CFixedPoint amount, const CTorDate& date) { AddEvent(ALLIES, amount, date); }
  void AddBombing(CFixedPoint amount, const CTorDate& date) { AddEvent(BOMBING, amount, date); }
  void AddGuerrilla(CFixedPoint amount, const CTorDate& date) { AddEvent(GUERRILLA, amount, date); }
  void AddNuke(CFixedPoint amount, const CTorDate& date) { AddEvent(NUKE, amount, date); }
  void AddEvent(EImpact impact, CFixedPoint amount, const CTorDate& date);
  // The weight of an event, 0.100 .. 10.000, from an economy rating.
  static CFixedPoint GetWeight(CFixedPoint economyRating);
  const std::vector<SEntry>& GetEntries(EImpact impact) const { return m_Entries[static_cast<size_t>(impact)]; }

  // Entries of the pruned kinds older than KEPT_HOURS leave from the front of their lists; their values become
  // the capped sums of what is left.
  void Update(const CTorDate& now);
  // The politics screen's explanation of a kind's value.
  CString GetTooltip(EImpact impact) const;

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void AfterRead() override;

private:
  void ReadEntries(ScriptReader& reader, EImpact impact);
  void Recompute(EImpact impact);

  CCountryTag m_Owner;
  std::array<CFixedPoint, KIND_COUNT> m_Impacts{};
  std::array<std::vector<SEntry>, KIND_COUNT> m_Entries;
};

// The Lua class "CStrategicWarfare": the five impact getters.
const SLuaClass& GetStrategicWarfareLuaClass();

// CUnitCombatState: what a unit keeps of its fighting from one hour or day to the next: how far it has dug in,
// whether it is cut off, when it last entered a battle, the fitness its support sub-units had when the hourly
// checks last looked, the military AI's two cached estimates, and whether its map object must be made again.
// Saved with the unit under keys of its own; a save without them leaves the defaults.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CSubUnit;
class CUnit;
class ScriptReader;
class ScriptWriter;

class CUnitCombatState
{
public:
  // Everything back to a new unit's: not dug in, not cut off, never in battle, both estimates stale.
  void Reset();
  // "dig_in" above 0, "encircled" when set, "last_combat" once it has fought, "support_fit" for a land unit
  // with support sub-units (one 0 or 1 a sub-unit, in the unit's order).
  void Write(ScriptWriter& writer, const CUnit& unit) const;
  // Those keys; false for any other. A fitness list of another length than the unit's sub-units is reported
  // and dropped (the sub-units keep the fitness they were read with).
  bool ReadMember(ScriptReader& reader, int32_t key, const CUnit& unit);

  // Entrenchment: +1.000 a day of standing still at war, up to the country's cap; lost by moving or at peace.
  CFixedPoint GetDigIn() const { return m_DigIn; }
  void SetDigIn(CFixedPoint digIn) { m_DigIn = digIn; }
  // Cut off from retreat; cleared once a way back opens.
  bool IsEncircled() const { return m_Encircled; }
  void SetEncircled(bool encircled) { m_Encircled = encircled; }
  // The day the unit last entered a battle (not a bombing); unset before its first.
  const CTorDate& GetLastCombatDate() const { return m_LastCombat; }
  void SetLastCombatDate(const CTorDate& date) { m_LastCombat = date; }

  // The fitness of each sub-unit as the hourly checks last saw it, in the unit's sub-unit order; kept in step
  // as sub-units come and go (a new one as it is).
  bool WasSubUnitFit(size_t index) const { return index < m_SubUnitFit.size() && m_SubUnitFit[index] != 0; }
  void SetSubUnitFit(size_t index, bool fit);
  void InsertSubUnit(size_t index, bool fit);
  void EraseSubUnit(size_t index);
  size_t GetSubUnitFitCount() const { return m_SubUnitFit.size(); }

  // The military AI's attack score and open threats of the unit, each good for the game hour it was stored in
  // (stale from the next hour on, whether the unit sleeps through its hours or not). Never saved: stale after a
  // load.
  float GetAttackScore() const { return m_AttackScore; }
  bool IsAttackScoreStale(const CTorDate& now) const { return m_AttackScoreHour != now.GetHours(); }
  void SetAttackScore(float score, const CTorDate& now)
  {
    m_AttackScore = score;
    m_AttackScoreHour = now.GetHours();
  }
  float GetOpenThreats() const { return m_OpenThreats; }
  bool IsOpenThreatsStale(const CTorDate& now) const { return m_OpenThreatsHour != now.GetHours(); }
  void SetOpenThreats(float threats, const CTorDate& now)
  {
    m_OpenThreats = threats;
    m_OpenThreatsHour = now.GetHours();
  }

  // The map object must be made again at the unit's next hour; a display matter, never saved.
  bool IsGraphicsStale() const { return m_GraphicsStale; }
  void SetGraphicsStale(bool stale) { m_GraphicsStale = stale; }

private:
  // What every hour reads comes first, so that it mostly lies on one line.
  CFixedPoint m_DigIn;
  bool m_Encircled = false;
  bool m_GraphicsStale = false;
  std::vector<uint8_t> m_SubUnitFit;
  CTorDate m_LastCombat;
  // No hour: stale.
  int64_t m_AttackScoreHour = INT64_MIN;
  int64_t m_OpenThreatsHour = INT64_MIN;
  float m_AttackScore = 0.0F;
  float m_OpenThreats = 0.0F;
};

// A sub-unit that holds no front (a combat width of 0): a land unit's aggregate type counts it only while it is
// fit.
bool IsSupportSubUnit(const CSubUnit& subUnit);

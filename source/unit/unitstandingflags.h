// CUnitStandingFlags: the standing flags of a unit that its branch toggles set together and that production
// reads: whether the unit is reinforced first and whether its sub-units take upgrades. Saved with the unit.
#pragma once

#include <cstdint>

class ScriptReader;
class ScriptWriter;

class CUnitStandingFlags
{
public:
  // Not prioritized, upgraded.
  void Reset();
  // "is_prioritized" and "can_upgrade", both always.
  void Write(ScriptWriter& writer) const;
  // Those two keys; false for any other.
  bool ReadMember(ScriptReader& reader, int32_t key);

  bool IsPrioritized() const { return m_Prioritized; }
  void SetPrioritized(bool prioritized) { m_Prioritized = prioritized; }
  bool CanUpgrade() const { return m_CanUpgrade; }
  void SetCanUpgrade(bool canUpgrade) { m_CanUpgrade = canUpgrade; }

private:
  bool m_Prioritized = false;
  bool m_CanUpgrade = true;
};

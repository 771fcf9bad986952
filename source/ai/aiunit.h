// CAIUnit: the military AI's agent for one unit, as far as the unit asks of it: whether it is active, the two
// reorganisation flags the order of battle raises, and dropping a unit from what it commands. The military AI
// owns its agents; a unit only names one.
#pragma once

class CProvince;
class CUnit;

class CAIUnit
{
public:
  CAIUnit() = default;
  CAIUnit(const CAIUnit&) = delete;
  CAIUnit& operator=(const CAIUnit&) = delete;
  virtual ~CAIUnit() = default;

  bool IsActive() const { return m_Active; }
  void SetActive(bool active) { m_Active = active; }
  // The hierarchy below the agent changed: its forces are to be regrouped, air forces on their own flag.
  void FlagReorganise() { m_Reorganise = true; }
  void FlagAirReorganise() { m_AirReorganise = true; }
  bool IsReorganiseFlagged() const { return m_Reorganise; }
  bool IsAirReorganiseFlagged() const { return m_AirReorganise; }
  // The unit left the agent's command; nothing to forget until the military AI keeps its units.
  virtual void DropUnit(CUnit* unit) {}
  // An army came aboard a fleet the agent commands, or left it at the province; nothing to plan until the
  // military AI plans.
  virtual void OnUnitLoaded(CUnit* army) {}
  virtual void OnUnitUnloaded(CUnit* army, CProvince* province) {}
  // A unit below the agent arrived in a province; an army of its theatre was sent alone onto the enemy's waters.
  virtual void OnUnitArrived(CUnit* unit) {}
  virtual void OnEnemyWatersTargeted(CProvince* sea) {}

private:
  bool m_Active = true;
  bool m_Reorganise = false;
  bool m_AirReorganise = false;
};

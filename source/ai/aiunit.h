// CAIUnit: the military AI's agent for a theatre or a single unit, as far as the units and the country AI ask
// of it: its headquarters unit, the theatre it serves, its ready and replan flags, the two reorganisation flags
// the order of battle raises, dropping a unit from what it commands, the owner areas it works in and its
// counters by sub-unit type. The military AI owns its agents; a
// unit only names one.
#pragma once

#include "ai/aiagent.h"

#include <cstdint>
#include <vector>

class COwnerArea;

class CAIUnit : public CAIAgent
{
public:
  explicit CAIUnit(CCountryTag country = CCountryTag()) : CAIAgent(country) {}

  bool IsUnitAI() const override { return true; }
  // The unit it leads; null for none.
  CUnit* GetUnit() const { return m_Unit; }
  void SetUnit(CUnit* unit) { m_Unit = unit; }
  int32_t GetTheatreId() const { return m_TheatreId; }
  void SetTheatre(int32_t theatreId) { m_TheatreId = theatreId; }
  bool IsReady() const { return m_Ready; }
  void SetReady(bool ready) { m_Ready = ready; }
  // Re-plans at its next update, which clears the flag.
  bool IsReplanFlagged() const { return m_Replan; }
  void SetReplan(bool replan) { m_Replan = replan; }
  // The theatre it serves changed: it re-reads it at its next update.
  bool IsTheatreChanged() const { return m_TheatreChanged; }
  void SetTheatreChanged(bool changed) { m_TheatreChanged = changed; }
  // It serves a theatre: it has one, and no headquarters or a theatre's.
  bool IsTheatreAI() const;
  // The hierarchy below the agent changed: its forces are to be regrouped, air forces on their own flag.
  void FlagReorganise() { m_Reorganise = true; }
  void FlagAirReorganise() { m_AirReorganise = true; }
  bool IsReorganiseFlagged() const { return m_Reorganise; }
  bool IsAirReorganiseFlagged() const { return m_AirReorganise; }
  // The unit left the agent's command; nothing to forget until the military AI keeps its units.
  virtual void DropUnit(CUnit* unit) {}
  // Its walks lock the list, so that an area destroyed meanwhile only has its entry flagged.
  CList<COwnerArea*>& GetAreas() { return m_Areas; }
  // One counter for each sub-unit type; the country AI zeroes them once a day.
  std::vector<int32_t>& GetSubUnitTypeCounters() { return m_SubUnitTypeCounters; }
  void ClearSubUnitTypeCounters() { m_SubUnitTypeCounters.assign(m_SubUnitTypeCounters.size(), 0); }

private:
  CUnit* m_Unit = nullptr;
  int32_t m_TheatreId = 0;
  bool m_Ready = false;
  bool m_Replan = false;
  bool m_TheatreChanged = false;
  bool m_Reorganise = false;
  bool m_AirReorganise = false;
  CList<COwnerArea*> m_Areas;
  std::vector<int32_t> m_SubUnitTypeCounters;
};

// The agent as a unit AI; null for any other agent.
inline CAIUnit* AsUnitAI(CAIAgent* agent)
{
  return agent != nullptr && agent->IsUnitAI() ? static_cast<CAIUnit*>(agent) : nullptr;
}

// CAlignment: a country's position between the faction poles, saved as its block "alignment"; the periodic
// drift toward and away from the poles is CAlignmentDrift's (country/alignmentdrift.h).
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

#include <cstdint>
#include <vector>

class CFaction;

class CAlignment : public CPersistent
{
public:
  CFixedPoint GetX() const { return m_X; }
  CFixedPoint GetY() const { return m_Y; }
  void SetPosition(CFixedPoint x, CFixedPoint y)
  {
    m_X = x;
    m_Y = y;
  }
  // The centre, between all poles.
  void Reset() { SetPosition(CFixedPoint(), CFixedPoint()); }
  // Closer to the position of the faction's ideology group than the defines' FACTION_JOIN_DIST; never for a
  // faction outside every group.
  bool IsWithinJoinDistance(const CFaction& faction) const;
  // The ideology groups' weights in the latest drift step (CAlignmentDrift's), by the group's index; 0 before
  // one. Not saved: the next step makes them again.
  CFixedPoint GetLastDrift(int32_t group) const
  {
    return group >= 0 && static_cast<size_t>(group) < m_LastDrift.size() ? m_LastDrift[static_cast<size_t>(group)]
                                                                          : CFixedPoint();
  }
  std::vector<CFixedPoint>& GetLastDriftWeights() { return m_LastDrift; }

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CFixedPoint m_X;
  CFixedPoint m_Y;
  std::vector<CFixedPoint> m_LastDrift;
};

// CAlignment: a country's position between the faction poles, saved as its block "alignment"; the periodic
// drift toward and away from the poles is CAlignmentDrift's (country/alignmentdrift.h).
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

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

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CFixedPoint m_X;
  CFixedPoint m_Y;
};

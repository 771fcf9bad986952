// CAlignment: a country's position between the faction poles, saved as its block "alignment". The drift
// toward the poles comes with the factions.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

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

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CFixedPoint m_X;
  CFixedPoint m_Y;
};

// CAlignment: a country's position between the faction poles, saved as its block "alignment". The drift
// toward the poles comes with the factions.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

class CFaction;

class CCountry;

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
  // The periodic drift toward the poles of the country's politics; it comes with the factions. Counts its
  // calls.
  void Drift(const CCountry& country) { ++m_Drifts; }
  int32_t GetDriftCount() const { return m_Drifts; }

  // Closer to the position of the faction's ideology group than the defines' FACTION_JOIN_DIST; never for a
  // faction outside every group.
  bool IsWithinJoinDistance(const CFaction& faction) const;

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CFixedPoint m_X;
  CFixedPoint m_Y;
  int32_t m_Drifts = 0;
};

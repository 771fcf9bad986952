// CStrategicWarfare: a country's strategic warfare record: the month's effects of convoy raiding, of the
// allies' raids and of bombing on its national unity, saved as its block "strategic_warfare".
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>

class CStrategicWarfare : public CPersistent
{
public:
  enum EImpact : int32_t
  {
    CONVOY = 0,
    ALLIES = 1,
    BOMBING = 2,
    IMPACT_COUNT = 3,
  };

  explicit CStrategicWarfare(const CCountryTag& owner) : m_Owner(owner) {}

  const CCountryTag& GetOwner() const { return m_Owner; }
  CFixedPoint GetImpact(EImpact impact) const { return m_Impacts[static_cast<size_t>(impact)]; }
  void SetImpact(EImpact impact, CFixedPoint value) { m_Impacts[static_cast<size_t>(impact)] = value; }
  // No effects.
  void Clear() { m_Impacts.fill(CFixedPoint()); }

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CCountryTag m_Owner;
  std::array<CFixedPoint, IMPACT_COUNT> m_Impacts{};
};

// CAreaBorder: an ordered group of provinces of one owner area that face something together, the country
// they face and whether that country fights the theatre's country; a theatre keeps its fronts as these.
#pragma once

#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CAreaBorder : public CPersistent
{
public:
  std::vector<int32_t>& GetProvinces() { return m_Provinces; }
  const std::vector<int32_t>& GetProvinces() const { return m_Provinces; }
  bool IsSea() const { return m_Sea; }
  void SetSea(bool sea) { m_Sea = sea; }
  const CCountryTag& GetLocalEnemy() const { return m_LocalEnemy; }
  void SetLocalEnemy(const CCountryTag& enemy) { m_LocalEnemy = enemy; }
  bool IsFront() const { return m_Front; }
  void SetFront(bool front) { m_Front = front; }

  // "provinces" always, "local_enemy" only for a country, then "front" and "sea".
  void WriteMembers(ScriptWriter& writer) const override;
  // Province ids that name no province of the running game are left out; letters that name no country
  // read as the null tag.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::vector<int32_t> m_Provinces;
  bool m_Sea = false;
  CCountryTag m_LocalEnemy;
  bool m_Front = false;
};

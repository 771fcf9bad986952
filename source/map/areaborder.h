// CAreaBorder: an ordered group of provinces of one owner area that face something together, the country
// they face and whether that country fights the theatre's country; a theatre keeps its fronts as these.
#pragma once

#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class COwnerArea;
class CProvince;

class CAreaBorder : public CPersistent
{
public:
  // Province ids in order: ids stay valid when provinces change hands, and they are what the save holds.
  std::vector<int32_t>& GetProvinces() { return m_Provinces; }
  const std::vector<int32_t>& GetProvinces() const { return m_Provinces; }
  bool IsSea() const { return m_Sea; }
  void SetSea(bool sea) { m_Sea = sea; }
  const CCountryTag& GetLocalEnemy() const { return m_LocalEnemy; }
  void SetLocalEnemy(const CCountryTag& enemy) { m_LocalEnemy = enemy; }
  bool IsFront() const { return m_Front; }
  void SetFront(bool front) { m_Front = front; }
  // For a front section, the foreign owner area its provinces touch most; not saved, none after reading.
  COwnerArea* GetEnemyArea() const { return m_EnemyArea; }
  void SetEnemyArea(COwnerArea* area) { m_EnemyArea = area; }
  bool HoldsProvince(int32_t id) const;
  // One of the province's adjacencies, "impassable" ones excepted, leads into the group.
  bool IsAdjacentTo(const CProvince* province) const;

  // "provinces" always, "local_enemy" only for a country, then "front" and "sea".
  void WriteMembers(ScriptWriter& writer) const override;
  // Province ids that name no province of the running game are reported (file and line) and left out;
  // letters that name no country read as the null tag; an unknown member is reported and skipped whole.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::vector<int32_t> m_Provinces;
  bool m_Sea = false;
  CCountryTag m_LocalEnemy;
  bool m_Front = false;
  COwnerArea* m_EnemyArea = nullptr;
};

// Province ids of a saved list: those beyond the running game's province table are reported with the
// reader's file and line and left out.
std::vector<int32_t> ReadSavedProvinceIds(ScriptReader& reader);

#include "unit/unit.h"

#include "country/country.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "province/province.h"

CUnit::~CUnit()
{
  if (m_Location != nullptr)
    m_Location->RemoveUnit(this, false);
}

void CUnit::MoveTo(CProvince* province)
{
  if (m_Location != nullptr)
    m_Location->RemoveUnit(this, false);
  m_Location = province;
  if (m_Location != nullptr)
    m_Location->AddUnit(this, false);
}

void CUnit::SetStrength(CFixedPoint strength, CFixedPoint maximum)
{
  m_Strength = strength;
  m_MaxStrength = maximum;
}

void CUnit::SetStrengthRatios(CFixedPoint sum, CFixedPoint safety)
{
  m_StrengthRatios = sum;
  m_SafetyStrength = safety;
}

void CUnit::SetSupply(CFixedPoint use, CFixedPoint left)
{
  m_SupplyUse = use;
  m_Supplies = left;
}

void CUnit::SetFuel(CFixedPoint use, CFixedPoint left)
{
  m_FuelUse = use;
  m_Fuel = left;
}

CFixedPoint CUnit::GetTerrainMovementModifier(const CProvinceTemplate& provinceTemplate) const
{
  const CTerrain* terrain = provinceTemplate.GetTerrain();
  return terrain != nullptr ? GetTerrainMovementModifier(terrain->GetIndex()) : CFixedPoint();
}

void CUnit::SetTerrainMovementModifier(int32_t terrainIndex, CFixedPoint modifier)
{
  if (terrainIndex < 0)
    return;
  if (static_cast<size_t>(terrainIndex) >= m_TerrainModifiers.size())
    m_TerrainModifiers.resize(static_cast<size_t>(terrainIndex) + 1);
  m_TerrainModifiers[static_cast<size_t>(terrainIndex)] = modifier;
}

bool CUnit::MayEnter(const CProvince* province) const
{
  if (province == nullptr)
    return false;
  if (m_Missile)
  {
    const CCountry* country = m_Owner.GetCountry();
    return country != nullptr && country->CanEnterProvince(*province);
  }
  return m_Location != nullptr && province->GetController().GetIndex() == m_Location->GetController().GetIndex();
}

SUnitPathRules CUnit::GetPathRules() const { return UnitPathRulesOf<CUnit>(); }

int32_t CUnit::GetUnitKind() const
{
  if (m_UnitKind >= 0)
    return m_UnitKind;
  return IsNavy() ? 3 : IsAir() ? 4 : 1;
}

bool CUnit::IsInTheField() const
{
  if (IsAir())
    return !m_AtBase;
  if (IsNavy())
    return m_Location == nullptr || m_Location->GetTemplate() == nullptr || !m_Location->GetTemplate()->IsLand();
  return !m_Transported && !m_AirTransported;
}

bool CUnit::IsHostileTo(const CProvince* province) const
{
  if (province == nullptr || m_InCombat || m_Retreating || m_SubUnits < 1)
    return false;
  const CCountry* country = m_Owner.GetCountry();
  return country != nullptr && country->IsEnemy(province->GetController());
}

int32_t GetEnemyNavalStrength(const CList<CUnit*>& units, const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  int64_t strength = 0;
  for (const CUnit* unit : units)
    if (unit->IsNavy() && country != nullptr && country->IsEnemy(unit->GetOwner()))
      strength += unit->GetEquipmentStrength().GetRaw();
  return static_cast<int32_t>(strength / 1000 / 1000);
}

int32_t GetTotalNumOfWarShips(const CList<CUnit*>& units)
{
  int32_t ships = 0;
  for (const CUnit* unit : units)
    if (unit->IsNavy())
      ships += unit->GetSubUnitCount();
  return ships;
}

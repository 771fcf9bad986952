#include "unit/deployment.h"

#include "country/country.h"
#include "economy/building.h"
#include "map/areas.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "unit/unit.h"

std::unique_ptr<CDeployment> CDeployment::Create(int32_t keyword, const CCountryTag& country)
{
  switch (keyword)
  {
  case KEYWORD_UNIT_DEPLOYMENT: return std::make_unique<CUnitDeployment>(country);
  case KEYWORD_BUILDING_DEPLOYMENT: return std::make_unique<CBuildingDeployment>(country);
  default: return nullptr;
  }
}

CDeployment::CDeployment(int32_t keyword, const CCountryTag& country) : m_Country(country) { SetKeyword(keyword); }

CDeployment::~CDeployment() = default;

void CDeployment::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, m_Id);
  if (m_InPool)
    writer.WriteMember(KEYWORD_POOL, true);
}

void CDeployment::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: reader.ReadInt(m_Id, 0, INT32_MAX); return;
  case KEYWORD_POOL: reader.ReadBool(m_InPool); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

CUnitDeployment::CUnitDeployment(const CCountryTag& country) : CDeployment(KEYWORD_UNIT_DEPLOYMENT, country) {}

CUnitDeployment::~CUnitDeployment() = default;

void CUnitDeployment::SetUnit(std::unique_ptr<CUnit> unit) { m_Unit = std::move(unit); }

bool CUnitDeployment::CanDeployIn(const CProvince* province) const
{
  const CCountry* country = GetCountry().GetCountry();
  if (m_Unit == nullptr || province == nullptr || country == nullptr ||
      province->GetController().GetIndex() != GetCountry().GetIndex())
    return false;
  if (m_Unit->IsNavy() && province->GetNavalBaseLevel() <= CFixedPoint())
    return false;
  if (m_Unit->IsAir() && province->GetAirBaseLevel() <= CFixedPoint())
    return false;
  const CProvince* capital = country->GetActingCapitalLocation();
  return capital != nullptr && capital->GetOwnerArea()->IsValid() && capital->GetOwnerArea() == province->GetOwnerArea();
}

void CUnitDeployment::Deploy(CProvince* province)
{
  CCountry* country = GetCountry().GetCountry();
  if (m_Unit == nullptr || province == nullptr || country == nullptr)
    return;
  CUnit* unit = m_Unit.release();
  country->AddUnit(unit);
  unit->MoveTo(province);
}

void CUnitDeployment::WriteMembers(ScriptWriter& writer) const
{
  CDeployment::WriteMembers(writer);
  if (m_Unit != nullptr)
    writer.WriteMember(m_Unit->GetKindToken(), *m_Unit);
}

void CUnitDeployment::ReadMember(ScriptReader& reader, int32_t key)
{
  CUnit::EKind kind = CUnit::KIND_ARMY;
  if (!CUnit::GetKindOfToken(key, kind))
  {
    CDeployment::ReadMember(reader, key);
    return;
  }
  auto unit = std::make_unique<CUnit>(kind, GetCountry());
  unit->SetLoading(true);
  reader.ReadObject(*unit);
  unit->SetLoading(false);
  m_Unit = std::move(unit);
}

CBuildingDeployment::CBuildingDeployment(const CCountryTag& country)
    : CDeployment(KEYWORD_BUILDING_DEPLOYMENT, country)
{
}

void CBuildingDeployment::WriteMembers(ScriptWriter& writer) const
{
  CDeployment::WriteMembers(writer);
  if (m_Building != nullptr)
    writer.WriteMember(KEYWORD_BUILDING, m_Building->GetKey());
}

void CBuildingDeployment::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_BUILDING)
  {
    CDeployment::ReadMember(reader, key);
    return;
  }
  CBuildingDataBase::GetInstance()->ReadBuilding(reader, m_Building);
}

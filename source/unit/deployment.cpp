#include "unit/deployment.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "ai/aiagent.h"
#include "country/country.h"
#include "economy/building.h"
#include "map/areas.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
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

CDeployment::CDeployment(int32_t keyword, const CCountryTag& country)
    : m_Country(country), m_Date(CCurrentGameState::GetInstance()->GetCurrentDate())
{
  SetKeyword(keyword);
}

CDeployment::~CDeployment() = default;

void CDeployment::WriteMembers(ScriptWriter& writer) const
{
  CReferenceObject::WriteMembers(writer);
  writer.WriteMember(KEYWORD_POOL, m_InPool);
  writer.WriteMember(KEYWORD_DATE, m_Date);
}

void CDeployment::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_POOL: reader.ReadBool(m_InPool); return;
  case KEYWORD_DATE: reader.ReadDate(m_Date); return;
  default: CReferenceObject::ReadMember(reader, key); return;
  }
}

void CDeployment::AfterRead()
{
  // Another object under the same id would leave one of them unreachable.
  if (!GetId().IsNull() && !TryRegisterId(GetId()))
  {
    KLOG(LOG_ERROR) << "Deployment id " << static_cast<int32_t>(GetId().GetNumber()) << " of type "
                    << static_cast<int32_t>(GetId().GetType()) << " is another object's; the deployment is dropped"
                    << std::endl;
    Refuse();
  }
}

CUnitDeployment::CUnitDeployment(const CCountryTag& country) : CDeployment(KEYWORD_UNIT_DEPLOYMENT, country) {}

CUnitDeployment::~CUnitDeployment() = default;

void CUnitDeployment::SetUnit(std::unique_ptr<CUnit> unit)
{
  m_Unit = std::move(unit);
  if (m_Unit != nullptr)
  {
    m_Unit->SetPooled(true);
    m_Unit->SetWaiting(true);
  }
  if (CCountry* country = GetCountry().GetCountry())
    country->NoteUnitsChanged();
}

std::unique_ptr<CUnit> CUnitDeployment::ReleaseUnit() { return std::move(m_Unit); }

void CUnitDeployment::SetDisplay(CInGameIdler* display)
{
  if (m_Unit != nullptr)
    m_Unit->SetDisplay(display);
}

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
  NotifyUnitCreated(unit);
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
  std::unique_ptr<CUnit> unit = CreateUnit(kind, GetCountry());
  unit->SetLoading(true);
  reader.ReadObject(*unit);
  unit->SetLoading(false);
  SetUnit(std::move(unit));
}

CBuildingDeployment::CBuildingDeployment(const CCountryTag& country)
    : CDeployment(KEYWORD_BUILDING_DEPLOYMENT, country)
{
}

void CBuildingDeployment::WriteMembers(ScriptWriter& writer) const
{
  CDeployment::WriteMembers(writer);
  if (m_Building != nullptr)
    writer.WriteMember(KEYWORD_BUILDING, m_Building->GetIndex());
  writer.WriteMember(KEYWORD_COUNT, m_Count);
}

void CBuildingDeployment::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_BUILDING:
  {
    const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
    int32_t index = 0;
    // The null building at index 0 is no type to deploy.
    if (reader.ReadInt(index, 1, buildings->GetBuildingCount() - 1))
      m_Building = buildings->GetBuildingFromIndex(index);
    else
      Refuse();
    return;
  }
  case KEYWORD_COUNT: reader.ReadInt(m_Count, 0, INT32_MAX); return;
  default: CDeployment::ReadMember(reader, key); return;
  }
}

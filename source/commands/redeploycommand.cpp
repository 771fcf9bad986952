#include "commands/redeploycommand.h"

#include "commands/commandshape.h"
#include "country/country.h"
#include "economy/building.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/deployment.h"

namespace
{
CProvinceBuilding* FindRecord(int32_t provinceId, const CString& key)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CProvince* province = state != nullptr ? state->GetProvince(provinceId) : nullptr;
  const CBuilding* building = CBuildingDataBase::GetInstance()->GetBuilding(key);
  return province != nullptr && building != nullptr ? province->GetBuilding(building) : nullptr;
}
} // namespace

bool CRedeployBuildingCommand::IsValid() const
{
  if (m_Country.GetIndex() == 0 || m_Country.GetCountry() == nullptr || m_Count < 1 ||
      !IsProvinceMember(m_Province, PROVINCE_ONLY) || !IsSentForCountry(*this, m_Country))
    return false;
  const CProvinceBuilding* record = FindRecord(m_Province, m_Building);
  // The menu may have stood open while the province changed hands or lost levels: no more leave than stand there.
  return record != nullptr && record->GetProvince()->GetOwner().GetIndex() == m_Country.GetIndex() &&
         record->GetCurrent().GetRaw() / 1000 >= m_Count;
}

void CRedeployBuildingCommand::Execute()
{
  if (!IsValid())
    return;
  CProvinceBuilding* record = FindRecord(m_Province, m_Building);
  const CFixedPoint left = CFixedPoint::FromRaw(record->GetCurrent().GetRaw() - m_Count * 1000);
  record->SetLevels(left, left);
  CCountry* country = m_Country.GetCountry();
  for (int32_t site = 0; site < m_Count; ++site)
  {
    auto deployment = std::make_unique<CBuildingDeployment>(m_Country);
    // The game's own counter: every machine hands out the same ids.
    deployment->RegisterId(NewUnitId());
    deployment->SetBuilding(record->GetBuilding());
    deployment->SetCount(1);
    deployment->SetInPool(true);
    // Finished, as a completed construction leaves its deployment.
    deployment->SetFlag(true);
    country->AddDeployment(std::move(deployment));
  }
}

#include "commands/provincecommands.h"

#include "commands/commandshape.h"
#include "province/province.h"
#include "state/currentgamestate.h"

bool CConquerProvinceCommand::IsValid() const
{
  return m_Owner.GetIndex() != 0 && m_Owner.GetCountry() != nullptr && IsProvinceMember(m_Province, PROVINCE_ONLY) &&
         IsSentByHost(*this);
}

void CConquerProvinceCommand::Execute()
{
  if (!IsValid())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.GetProvince(m_Province)->Conquer(m_Owner, state.GetCurrentDate(), true, true, false);
}

bool CSetProvincePriorityCommand::IsValid() const
{
  if (m_Country.GetIndex() == 0 || m_Country.GetCountry() == nullptr || !IsProvinceMember(m_Province, PROVINCE_ONLY) ||
      !IsSentForCountry(*this, m_Country))
    return false;
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(m_Province);
  return province != nullptr && province->GetController().GetIndex() == m_Country.GetIndex();
}

void CSetProvincePriorityCommand::Execute()
{
  if (IsValid())
    CCurrentGameState::GetInstance()->GetProvince(m_Province)->SetPriority(m_Priority != 0);
}

#include "commands/provincecommands.h"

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

/*
 * Checks and applies one change to a province's economy, on the country's behalf. Execute runs the
 * whole of IsValid again before it touches the province, so its own lookups of province and
 * template need no further null checks. Both reach the template through FindTemplate, which looks
 * the stored key up anew on each call.
 */
#include "commands/provinceeconomycommand.h"

#include "commands/commandshape.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "province/province.h"
#include "state/currentgamestate.h"

namespace
{
// The bounds the daily update holds the index in.
const CFixedPoint LOWEST_DVI = CFixedPoint::FromRaw(10);
// Both bounds are allowed values, and IsValid refuses what lies outside them without clamping: raw
// 10, which is 0.010, passes and raw 9 does not.
const CFixedPoint HIGHEST_DVI = CFixedPoint(1);
} // namespace

CEconomyBuildingTemplate* CProvinceEconomyCommand::FindTemplate() const
{
  CEconomyBuildingTemplate* found = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(m_Building);
  // One database is searched for both operations, so the type decides: a special building's key
  // sent with CONSTRUCT_BUILDING is found, fails the comparison and gives null, which makes the
  // command invalid.
  const int32_t type = m_Operation == CONSTRUCT_SPECIAL_BUILDING ? KEYWORD_SPECIAL_BUILDING : KEYWORD_ECONOMY_BUILDING;
  return found != nullptr && found->GetType() == type ? found : nullptr;
}

bool CProvinceEconomyCommand::IsValid() const
{
  if (m_Country.GetIndex() == 0 || m_Country.GetCountry() == nullptr || !IsProvinceMember(m_Province, PROVINCE_ONLY) ||
      !IsSentForCountry(*this, m_Country))
    return false;
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(m_Province);
  if (province == nullptr || province->GetOwner().GetIndex() != m_Country.GetIndex())
    return false;
  const CProvinceEconomy& economy = province->GetProvinceEconomy();
  switch (m_Operation)
  {
  case SET_DVI:
    return m_Amount >= LOWEST_DVI && m_Amount <= HIGHEST_DVI;
  case CONSTRUCT_BUILDING:
    return economy.GetEconomyBuilding() == nullptr && FindTemplate() != nullptr;
  case CONSTRUCT_SPECIAL_BUILDING:
    return economy.GetSpecialBuilding() == nullptr && FindTemplate() != nullptr;
  default:
    return false;
  }
}

void CProvinceEconomyCommand::Execute()
{
  if (!IsValid())
    return;
  CProvinceEconomy& economy = CCurrentGameState::GetInstance()->GetProvince(m_Province)->GetProvinceEconomy();
  if (m_Operation == SET_DVI)
    economy.SetDVI(m_Amount);
  else if (m_Operation == CONSTRUCT_BUILDING)
    economy.ConstructBuilding(FindTemplate());
  else
    economy.ConstructSpecialBuilding(FindTemplate());
}

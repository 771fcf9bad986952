// Where a country's reach ends: its ports' blockades so far.
#include "country/country.h"

#include "map/areas.h"
#include "province/province.h"
#include "state/currentgamestate.h"

CFixedPoint CCountry::UpdateBlockadedPortShare()
{
  const CGameState& state = *CCurrentGameState::GetInstance();
  const CProvince* capital = m_ActingCapital != 0 ? state.GetProvince(m_ActingCapital) : nullptr;
  int32_t ports = 0;
  int32_t lost = 0;
  if (capital != nullptr)
    for (const int32_t id : m_OwnedProvinces)
    {
      const CProvince* province = state.GetProvince(id);
      if (province == nullptr || province->GetOwner().IsNull() || !province->HasPort() ||
          province->GetNavalBaseLevel() < 1)
        continue;
      const COwnerArea* area = capital->GetOwnerArea();
      const bool inArea = area->IsValid() && province->GetOwnerArea() == area;
      const CContinent* continent = capital->GetContinent();
      const bool onContinent = continent != nullptr && province->GetContinent() == continent;
      if (!inArea && !onContinent)
        continue;
      ++ports;
      if (province->IsBlockaded() || !(province->GetController() == province->GetOwner()))
        ++lost;
    }
  m_BlockadedPortShare =
      ports > 0 ? CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{lost} * 1000 / ports)) : CFixedPoint();
  return m_BlockadedPortShare;
}

// The country's new and dissolved convoys and the trade routes it takes part in.
#include "country/country.h"

#include "diplomacy/traderoute.h"
#include "economy/convoy.h"
#include "map/areas.h"
#include "map/convoyshipcount.h"
#include "province/province.h"
#include "state/currentgamestate.h"

void CCountry::CreateConvoy(int32_t id, CProvince& from, CProvince& to, bool supply)
{
  m_ConvoyList.push_back(std::make_unique<CConvoy>(m_Tag));
  CConvoy& convoy = *m_ConvoyList.back();
  if (supply)
    convoy.SetSupplyCargo();
  else
  {
    for (const int32_t goods : {GOODS_CRUDE_OIL, GOODS_METAL, GOODS_ENERGY, GOODS_RARE_MATERIALS})
      convoy.SetCarriesGoods(goods, true);
  }
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  convoy.SetId(id);
  convoy.SetRoute(from.GetId(), to.GetId());
  convoy.SetCreationDate(state->GetCurrentDate());
  convoy.SetTransports(0);
  convoy.SetAutomatic(false);
  convoy.RecalculatePath();
  convoy.UpdateDesiredTransports();
  from.AddConvoy(&convoy);
  to.AddConvoy(&convoy);
  // The game state's flag rather than a screen's: every machine makes the convoy alike.
  if (state->GetFillNewConvoys())
  {
    convoy.SetTransports(convoy.GetDesiredTransports());
    convoy.SetAutomatic(true);
  }
  if (COwnerArea* area = from.GetOwnerArea(); area->IsValid())
    area->AddConvoy(&convoy);
  if (COwnerArea* area = to.GetOwnerArea(); area->IsValid())
    area->AddIncomingConvoy(&convoy);
}

void CCountry::DissolveConvoy(size_t index)
{
  CConvoy& convoy = *m_ConvoyList[index];
  m_Convoys += convoy.GetTransports();
  m_Escorts += convoy.GetEscorts();
  CConvoyShipCount::GetInstance()->Add(convoy.GetTransports());
  convoy.ReleaseRoute();
  m_ConvoyList.erase(m_ConvoyList.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<CTradeRoute*>& CCountry::AIGetTradeRoutes()
{
  m_TradeRoutes.clear();
  for (const std::unique_ptr<CDiplomacyStatus>& status : m_Diplomacy)
    for (CTradeRoute* route : status->GetTradeRoutes())
      m_TradeRoutes.push_back(route);
  return m_TradeRoutes;
}

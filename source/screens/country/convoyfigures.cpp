/*
 * Computes convoy totals and finds a player's convoy by walking the countries' convoy lists anew
 * on each call. Nothing is cached, and empty list slots are skipped throughout.
 */
#include "screens/country/convoyfigures.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/convoy.h"
#include "economy/goodspool.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"

bool IsConvoyActive(const CConvoy& convoy) { return !convoy.IsUnestablished() && !convoy.IsDissolving(); }

int32_t CountWorldConvoyTransports()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  int32_t transports = 0;
  if (state != nullptr)
    for (const CCountry* country : state->GetCountries())
      if (country != nullptr)
        for (const auto& convoy : country->GetConvoyList())
          if (convoy != nullptr)
            transports += convoy->GetTransports();
  return transports;
}

CFixedPoint GetDailyConvoyLeasing(const CCountry& country)
{
  CFixedPoint carried;
  for (const auto& convoy : country.GetConvoyList())
  {
    if (convoy == nullptr || !IsConvoyActive(*convoy))
      continue;
    CFixedPoint goods;
    // Just the positive amounts count, so goods moving the other way don't offset them: daily
    // figures of 3, -2 and 1.5 give 4.5.
    for (int32_t index = 0; index < GOODS_COUNT; ++index)
      if (convoy->GetDaily().Get(index) > CFixedPoint())
        goods += convoy->GetDaily().Get(index);
    // Those 4.5 goods over a path of 4 provinces add 18; an empty path adds nothing.
    carried += goods * static_cast<int>(convoy->GetPath().size());
  }
  const CDefines* defines = GetDefines();
  return defines != nullptr ? carried * defines->GetEconomy(DEFINE_ECONOMY_CONVOY_LEASING_COST) : CFixedPoint();
}

// The pointer belongs to the country's list, so look the convoy up again by id instead of keeping
// it.
CConvoy* FindPlayerConvoy(const CInGameScreen* controller, int32_t id)
{
  const CCountryTag tag = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  const CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
  if (country != nullptr)
    for (const auto& convoy : country->GetConvoyList())
      if (convoy != nullptr && convoy->GetId() == id)
        return convoy.get();
  return nullptr;
}

/*
 * Searches a country's owned provinces for those under foreign control that have a core of the
 * enemy or of its side in the war. Where the enemy itself controls the province, it is the
 * receiver; where one of its allies does, the first core holder on that side is. The receiver is
 * written on the province, so the call changes game state as well as returning a list.
 */
#include "country/handover.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/war.h"
#include "province/province.h"
#include "state/currentgamestate.h"

std::vector<CProvince*> GetProvincesToHandOver(const CCountry& country, const CCountryTag& enemy)
{
  std::vector<CProvince*> result;
  const CWar* war = country.GetRelation(enemy).GetWar();
  if (war == nullptr)
    return result;
  const CCountryTag& own = country.GetCountryTag();
  const bool defending = war->IsDefender(own);
  // Sides are relative to the country: for a defender the others are the attackers, otherwise the
  // defenders.
  const auto onOtherSide = [war, defending](const CCountryTag& tag)
  { return defending ? war->IsAttacker(tag) : war->IsDefender(tag); };
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const int32_t id : country.GetOwnedProvinces())
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr || province->GetController() == province->GetOwner())
      continue;
    const CCountryTag controller = province->GetController();
    std::vector<CCountryTag> candidates;
    const auto handTo = [province, &result](const CCountryTag& receiver)
    {
      province->SetHandoverTag(receiver);
      result.push_back(province);
    };
    for (const CCountryTag& core : province->GetCores())
    {
      if (core == own)
        continue;
      if (core == enemy || onOtherSide(core))
      {
        if (controller == enemy)
          handTo(enemy);
        else if (onOtherSide(controller))
        {
          // With cores of A and then B, both on the other side, A receives the province; B makes
          // two candidates, so nothing more is handed on and the tag stays A.
          candidates.push_back(core);
          if (candidates.size() == 1)
          {
            handTo(core);
            continue;
          }
        }
      }
      // A single candidate hands the province on again for each later core that does not name another.
      if (candidates.size() == 1)
        handTo(candidates.front());
    }
  }
  return result;
}

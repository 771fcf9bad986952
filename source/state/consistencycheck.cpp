/*
 * Walks the provinces once and then the pairs of countries, logging what contradicts and carrying
 * on. The two passes are independent: neither uses what the other found.
 */
#include "state/consistencycheck.h"

#include "core/log.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "state/gamestate.h"

#include <vector>

void CheckConsistency(const CGameState& state)
{
  // Only reported: a start that finds one goes on with the data as it is.
  const CString date = state.GetCurrentDate().ToText();
  for (const CProvince* province : state.GetProvinces())
  {
    if (province == nullptr)
      continue;
    if (!province->HasPort() && province->GetNavalBaseLevel() > CFixedPoint())
      KLOG(LOG_ERROR) << date << " : Navalbase defined for #" << province->GetId()
                      << " but no port is set in this province. " << std::endl;
    const CCountryTag& owner = province->GetOwner();
    const CCountryTag& controller = province->GetController();
    if (owner.GetIndex() == controller.GetIndex())
      continue;
    const CCountry* holder = state.GetCountry(controller.GetIndex());
    // The controller is asked, not the owner: with owner 5 and controller 7, country 7 must count
    // 5 as an enemy. A controller without a country object is reported too.
    if (holder == nullptr || !holder->IsEnemy(owner))
      KLOG(LOG_ERROR) << date << " : Inconsistency in owner/controller for #" << province->GetId() << " ("
                      << province->GetName() << " )   (Owner = " << owner.GetTag() << " ) (Controller = "
                      << controller.GetTag() << " ) when not at war." << std::endl;
  }
  const std::vector<CCountry*>& countries = state.GetCountries();
  for (size_t a = 1; a < countries.size(); ++a)
  {
    const CCountry* first = countries[a];
    if (first == nullptr || first->GetOwnedProvinces().IsEmpty())
      continue;
    // Starts at 1 again rather than at a + 1, because only the first country of a pair must own
    // land: a war between landed 3 and landless 2 is seen only as (3, 2). Two landed countries are
    // met in both orders and can be logged twice.
    for (size_t b = 1; b < countries.size(); ++b)
    {
      const CCountry* second = countries[b];
      if (second == nullptr)
        continue;
      const CDiplomacyStatus& status = first->GetRelation(second->GetCountryTag());
      if (!status.HasWar())
        continue;
      // Tested first, so a relation with both an alliance and a dependency gives one line, for the
      // alliance.
      if (status.HasAlliance())
        KLOG(LOG_ERROR) << date << " " << first->GetCountryTag().GetTag() << " and " << second->GetCountryTag().GetTag()
                        << " has an alliance when at WAR." << std::endl;
      else if (status.HasDependency())
        KLOG(LOG_ERROR) << date << " " << first->GetCountryTag().GetTag() << " and " << second->GetCountryTag().GetTag()
                        << " has a vassal-relationship when at WAR." << std::endl;
    }
  }
}

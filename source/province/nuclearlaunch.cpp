/*
 * Carries the outcome of a nuclear weapon's flight onwards: a hit or an interception is handed to
 * the launching forces, which do the actual work. Beside that it adds strike reports into a
 * running history, searches a target's region for a missile defence, and passes the map mark to a
 * replaceable callback.
 */
#include "province/nuclearlaunch.h"

#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "province/nuclearimpact.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"


void SNuclearImpactHistory::Add(int32_t newKey, const SNuclearImpact& report)
{
  ++strikes;
  // People killed are turned into thousands and truncated for each report before the manpower is
  // added: 250999 killed and 12 manpower give 262, while two reports of 900 killed add nothing.
  casualties += report.populationKilled / 1000 + report.manpowerLost;
  equipmentLost += report.equipmentLost;
  divisionsDestroyed += report.divisionsDestroyed;
  wingsDestroyed += report.wingsDestroyed;
  shipsDestroyed += report.shipsDestroyed;
  // Unlike the sums above, the key is overwritten, so it is the one given with the latest report.
  key = newKey;
}

CProvince* FindAntiMissileSite(const CProvince& target)
{
  if (target.GetRegions().empty() || target.GetRegions().front() == nullptr)
    return nullptr;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return nullptr;
  // The region's own province order decides between several sites, and the target itself can be
  // the answer.
  for (const int32_t id : target.GetRegions().front()->GetProvinces())
  {
    CProvince* province = state->GetProvince(id);
    const CSpecialBuilding* special = province != nullptr ? province->GetSpecialBuilding() : nullptr;
    const CEconomyBuildingTemplate* type = special != nullptr ? special->GetTemplate() : nullptr;
    if (type != nullptr && type->GetModifier() != nullptr &&
        type->GetModifier()->GetValueFlexible(MODIFIER_SDI_MISSILE_DEFENSE) > CFixedPoint())
      return province;
  }
  return nullptr;
}

void RecordNuclearLaunch(const CNuclearForces& forces, CProvince& target, const CUnit& unit)
{
  forces.ResolveImpact(target, unit);
}

void RecordNuclearInterception(const CNuclearForces& forces, const CProvince& target, const CUnit& missile)
{
  forces.NotifyInterception(target, missile);
}

namespace
{
// Null until a maker is set; setting null again turns the marks off.
NuclearMarkMaker g_NuclearMarkMaker = nullptr;
} // namespace

void SetNuclearMarkMaker(NuclearMarkMaker maker) { g_NuclearMarkMaker = maker; }

void ShowNuclearMark(int32_t provinceId)
{
  if (g_NuclearMarkMaker != nullptr)
    g_NuclearMarkMaker(provinceId);
}

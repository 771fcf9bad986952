/*
 * Turns an army's loss into changes to its controlling country's manpower and officer pools.
 * CUnit's pending damage methods call in here once the loss is summed.
 */
#include "unit/unitcasualties.h"

#include "config/defines.h"
#include "country/country.h"
#include "script/keywords.h"
#include "technology/technologystatus.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>

void ReturnCasualties(CUnit& army, CFixedPoint loss)
{
  CCountry* country = army.GetControllingCountry();
  if (country == nullptr)
    return;
  const CSubUnitDefinition& type = army.GetAggregateType();
  CFixedPoint cost = type.GetBuildCostManpower() * loss;
  // With a build cost of 10, a loss of 6 and a full strength of 30, the cost is 2; a trickle-back
  // of 25 returns 0.5. The check avoids dividing by zero.
  if (type.GetMaxManpowerStrength() > CFixedPoint())
    cost = cost / type.GetMaxManpowerStrength();
  const CFixedPoint returned =
      cost * country->GetTechnologyStatus().GetValue(KEYWORD_CASUALTY_TRICKLEBACK) / CFixedPoint(100);
  country->SetManpower(std::max(country->GetManpower() + returned, CFixedPoint()));
}

void LoseOfficersOfType(CUnit& army, CFixedPoint loss)
{
  // The count is a divisor, so an army without sub-units must stop here.
  const int32_t count = static_cast<int32_t>(army.GetSubUnits().size());
  if (loss > CFixedPoint() && count > 0)
    LoseOfficers(army, loss * army.GetAggregateType().GetOfficers() / (CFixedPoint(100) * CFixedPoint(count)) *
                           GetDefine(DEFINE_MILITARY_OFFICER_COMBAT_LOSS));
}

void LoseOfficers(CUnit& army, CFixedPoint amount)
{
  if (CCountry* country = army.GetControllingCountry())
    country->SetOfficers(std::max(country->GetOfficers() - amount, CFixedPoint()));
}

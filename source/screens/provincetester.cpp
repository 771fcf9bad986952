/*
 * Finds the deployment afresh on each call, so once it cannot be found every province is refused.
 */
#include "screens/provincetester.h"

#include "commands/deploymentcommands.h"
#include "unit/deployment.h"

bool CDeploymentTester::Accepts(const CProvince& province) const
{
  const CDeployment* deployment = FindCountryDeployment(m_Country, GetUnitId());
  return deployment != nullptr && deployment->CanDeployIn(&province);
}

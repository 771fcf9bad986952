// CProvinceTester: a test of the provinces the player may pick on the map for one of the player's waiting units
// (target picking), and the tester of a deployment waiting in the player's list.
#pragma once

#include "script/id.h"
#include "types/countrytag.h"

class CProvince;

class CProvinceTester
{
public:
  // unit: the identifier a pick posts, the deployment's.
  explicit CProvinceTester(const CID& unit) : m_Unit(unit) {}
  virtual ~CProvinceTester() = default;

  virtual bool Accepts(const CProvince& province) const = 0;
  const CID& GetUnitId() const { return m_Unit; }

private:
  CID m_Unit;
};

// Accepts the provinces the country's deployment may be placed in, while it waits in the country's list: the
// pick then posts nothing that the command would refuse.
class CDeploymentTester : public CProvinceTester
{
public:
  CDeploymentTester(const CCountryTag& country, const CID& deployment)
      : CProvinceTester(deployment), m_Country(country)
  {
  }
  bool Accepts(const CProvince& province) const override;

private:
  CCountryTag m_Country;
};

// CRebaseOrder: a fleet moves its base to another friendly port at once and sails there from its start hour.
#pragma once

#include "orders/navalorder.h"

#include <cstdint>

class CRebaseOrder : public CNavalOrder
{
public:
  CRebaseOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target) {}
  // The id of the province whose base the unit makes for; 0 for none.
  int32_t GetTargetProvince() const;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  bool IsTargetInRange() const override { return true; }
  // Out of battle, to a friendly naval base the fleet may enter.
  bool IsValid() const override;
  // From its start hour on: the plain way to the target.
  void Start() override;
  // The base moves to the target at once; done at the target, or once the fleet stopped short of it after its
  // start hour.
  bool Update() override;
  // The plain way from where the fleet is to the target, in place of its path.
  void PlanPath();
};

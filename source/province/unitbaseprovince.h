// CUnitBaseProvince: one of the two unit bases of a province, its air base or its naval base, selectable on
// the map like the units based there.
#pragma once

#include "map/selectable.h"
#include "script/id.h"
#include "unit/unitbase.h"

#include <cstdint>

class CUnitBaseProvince : public CUnitBase, public CSelectable
{
public:
  explicit CUnitBaseProvince(CProvince* province) : m_Province(province) {}

  CProvince* GetProvince() const override { return m_Province; }

  int32_t GetSelectionKind() const override { return SELECTION_UNIT_BASE; }
  bool CanSelect() const override { return true; }
  // The first based unit's; empty with none.
  CString GetTooltip() const override;
  // A click leaves the base out of the selection and selects one of the local player's units based here, the
  // next of them on each click. The unit picked last is this machine's alone: the list of based units, which game
  // logic walks, keeps its order on every machine.
  void OnSelect(CSelection& selection) override;
  void OnDeselect() override {}
  void ReceiveOrder(CProvince*, bool, bool) override {}
  CString GetName() const override { return CString(); }

private:
  CProvince* m_Province;
  CID m_LastPicked;
};

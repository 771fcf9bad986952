// CUnitBaseProvince: one of the two unit bases of a province, its air base or its naval base, selectable on
// the map like the units based there.
#pragma once

#include "map/selectable.h"
#include "unit/unitbase.h"

class CUnitBaseProvince : public CUnitBase, public CSelectable
{
public:
  explicit CUnitBaseProvince(CProvince* province) : m_Province(province) {}

  CProvince* GetProvince() const override { return m_Province; }

  int32_t GetSelectionKind() const override { return SELECTION_UNIT_BASE; }
  bool CanSelect() const override { return true; }
  CString GetTooltip() const override { return GetName(); }
  void OnSelect(CSelection&) override {}
  void OnDeselect() override {}
  void ReceiveOrder(CProvince*, bool, bool) override {}
  // The province's name.
  CString GetName() const override;

private:
  CProvince* m_Province;
};

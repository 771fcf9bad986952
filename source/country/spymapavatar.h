// CSpyMapAvatar: a map object that stands for one spy card action of a spy presence in the province where the spy
// works; it cannot be selected, and its tooltip names the action and the day it is due. Nothing places one yet.
#pragma once

#include "core/string.h"
#include "map/selectable.h"

#include <cstdint>

class CProvince;
class CSpyPresence;

class CSpyMapAvatar : public CSelectable
{
public:
  CSpyMapAvatar(const CProvince& province, const CSpyPresence& presence) : m_Province(province), m_Presence(presence)
  {
  }

  int32_t GetSelectionKind() const override { return SELECTION_SPY; }
  bool CanSelect() const override { return false; }
  // The tooltip for the avatar's own province.
  CString GetTooltip() const override { return GetTooltipFor(m_Province); }
  // "SPY_AVATAR_TIP" with the province, the action's title and its due date; an empty action and date when the
  // presence has no card entry there or its action is unknown.
  CString GetTooltipFor(const CProvince& province) const;
  void OnSelect(CSelection&) override {}
  void OnDeselect() override {}
  void ReceiveOrder(CProvince*, bool, bool) override {}
  CString GetName() const override { return CString("spy"); }
  int32_t GetProvinceId() const;

private:
  const CProvince& m_Province;
  const CSpyPresence& m_Presence;
};

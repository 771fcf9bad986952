// CNavalOrdersView: the order window of fleets. It offers the naval missions against the clicked province and one
// escort row per own convoy there, a stance (or, for the long-range attacks, a targeting option) and a priority
// (or the ammunition they spend), and posts one set-order command per selected fleet, starting at the date the
// window opened.
#pragma once

#include "core/date.h"
#include "gui/observers.h"
#include "screens/orders/ordersview.h"

#include <memory>
#include <vector>

class CNavalOrdersView : public COrdersView
{
public:
  static constexpr const char* TEMPLATE = "naval_unit_order";
  // The stance buttons' modes: the stance, the land or the naval targeting of the long-range attacks.
  static constexpr int32_t MODE_STANCE = 0;
  static constexpr int32_t MODE_LAND_TARGETING = 1;
  static constexpr int32_t MODE_NAVAL_TARGETING = 2;

  CNavalOrdersView(CInGameIdler& owner, CUnit* unit, CProvince* province);
  ~CNavalOrdersView() override;

  int32_t GetKind() const override { return KIND_NAVAL; }
  // Accept enabled while a row is selected; the labels by the selected mission. The open flag.
  bool Update() override;
  SToolTipText GetToolTip(CGuiObject* element) const override;

  // The player selected a row: its mission made anew, the stance mode and priority by its type.
  void OnMissionSelected();
  void OnDecreasePriority();
  void OnIncreasePriority();
  void OnDecreaseStance();
  void OnIncreaseStance();
  // The value given to every candidate that takes it, and shown.
  void UpdatePriorityText();
  void UpdateStanceText();

  int32_t GetPriority() const { return m_Priority; }
  int32_t GetStance() const { return m_Stance; }
  int32_t GetTargetingIndex() const { return m_TargetingIndex; }
  int32_t GetStanceMode() const { return m_StanceMode; }
  const COrder* GetSelectedMission() const { return m_SelectedMission.get(); }
  bool IsValidOrder(const CString& keyword) const;

  // Missions carry the window's stance and priority; plain moves, rebasing and transport do not.
  static bool TakesStanceAndPriority(const COrder& order);

protected:
  void AcceptOrders() override;
  // Every row but rebasing and the long-range attacks must lie within each fleet's range.
  bool IsRangeTested(const COrder& order) const override;

private:
  void AddRow(std::unique_ptr<COrder> order);

  CTorDate m_Opened;
  CRadioButtonGroupObserverGlue<CNavalOrdersView> m_GroupObserver;
  CButtonObserverGlue<CNavalOrdersView> m_DecreasePriority;
  CButtonObserverGlue<CNavalOrdersView> m_IncreasePriority;
  CButtonObserverGlue<CNavalOrdersView> m_DecreaseStance;
  CButtonObserverGlue<CNavalOrdersView> m_IncreaseStance;
  int32_t m_Priority = 0;
  int32_t m_Stance = 0;
  int32_t m_TargetingIndex = 0;
  int32_t m_StanceMode = MODE_STANCE;
  std::vector<CString> m_ValidOrders;
  std::unique_ptr<COrder> m_SelectedMission;
};

// CAirOrdersView: the order window of air units: the air missions valid for the selected group against the
// clicked province, a default mission picked by the group's roles and the province, a stance and a priority,
// and one set-order command per selected air unit on accept. The settings of the last window closed come back
// in the next one.
#pragma once

#include "core/date.h"
#include "gui/observers.h"
#include "screens/orders/ordersview.h"

#include <cstdint>
#include <vector>

struct SAirOrderSettings
{
  int32_t priority = 0;
  int32_t stance = 0;
  int32_t shape = 0;
  // The mission's keyword; -1 for none.
  int32_t mission = -1;
};

class CAirOrdersView : public COrdersView
{
public:
  static constexpr const char* TEMPLATE = "air_unit_order";
  static constexpr int32_t NO_MISSION = -1;

  struct SWingRoles
  {
    int32_t fighters = 0;
    int32_t tactical = 0;
    int32_t strategic = 0;
  };

  CAirOrdersView(CInGameIdler& owner, CUnit* unit, CProvince* province);
  ~CAirOrdersView() override;

  int32_t GetKind() const override { return KIND_AIR; }
  // Accept enabled while a row is selected. The open flag.
  bool Update() override;
  SToolTipText GetToolTip(CGuiObject* element) const override;

  // The rows for the unit and the target province, the preferred mission kept when it is offered.
  void BuildMissionList(CUnit* unit, int32_t preferred);
  void ClearMissionList();
  void OnMissionSelected() {}
  void OnDecreasePriority();
  void OnIncreasePriority();
  void OnDecreaseStance();
  void OnIncreaseStance();
  void UpdatePriorityText();
  void UpdateStanceText();
  SAirOrderSettings SaveSettings() const;
  void RestoreSettings(const SAirOrderSettings& settings);

  // Fighters are wings of no bomber type; a bomber is tactical while its ground attack is not below its
  // strategic attack.
  static SWingRoles CountWingRoles(const CUnit& unit);
  int32_t GetPriority() const { return m_Priority; }
  int32_t GetStance() const { return m_Stance; }
  bool IsValidOrder(const CString& keyword) const;
  const CString& GetFirstValidMission() const { return m_FirstValidMission; }

  // The controller's record of the last air window closed; this machine's own.
  static SAirOrderSettings& GetRememberedSettings() { return s_Remembered; }

protected:
  void AcceptOrders() override;
  // Every row but the two rebasing ones must lie within each unit's range.
  bool IsRangeTested(const COrder& order) const override;

private:
  // One row; true when it is valid.
  bool AddRow(CUnit* unit, const char* keyword);

  CTorDate m_Opened;
  CButtonObserverGlue<CAirOrdersView> m_DecreasePriority;
  CButtonObserverGlue<CAirOrdersView> m_IncreasePriority;
  CButtonObserverGlue<CAirOrdersView> m_DecreaseStance;
  CButtonObserverGlue<CAirOrdersView> m_IncreaseStance;
  int32_t m_Priority = 0;
  int32_t m_Stance = 0;
  int32_t m_Shape = 0;
  std::vector<CString> m_ValidOrders;
  CString m_FirstValidMission;
  static SAirOrderSettings s_Remembered;
};

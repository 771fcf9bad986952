// CAirOrdersView: the order window of air units: the air missions valid for the selected group against the
// clicked province, a default mission picked by the group's roles and the province, the mission's target area
// (a point, a region, a circle or a cone, aimed and extended by map clicks and tinted on the map), the time of
// day, a stance, a priority and the dates, and one set-order command per selected air unit on accept. The
// settings of the last window closed come back in the next one.
#pragma once

#include "core/date.h"
#include "gui/observers.h"
#include "screens/orders/ordersview.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAirOrder;
class COrder;
class CDateWidget;
class CScrollbar;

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
  static constexpr const char* DATE_TEMPLATE = "datewidget_air";
  static constexpr const char* START_POSITION = "mission_timewidget_start";
  static constexpr const char* STOP_POSITION = "mission_timewidget_stop";
  static constexpr int32_t NO_MISSION = -1;
  static constexpr int32_t SHAPE_POINT = 0;
  static constexpr int32_t SHAPE_CIRCLE = 2;
  static constexpr int32_t SHAPE_CONE = 3;
  static constexpr int32_t SHAPE_REGION = 4;
  static constexpr int32_t TIME_DAY = 0;
  static constexpr int32_t TIME_NIGHT = 1;
  static constexpr int32_t TIME_ALWAYS = 2;

  struct SWingRoles
  {
    int32_t fighters = 0;
    int32_t tactical = 0;
    int32_t strategic = 0;
  };

  CAirOrdersView(CInGameIdler& owner, CUnit* unit, CProvince* province);
  ~CAirOrdersView() override;

  int32_t GetKind() const override { return KIND_AIR; }
  // The sliders read (a change under 5 % of the new value is ignored), accept enabled while the mission may
  // strike its area, the time of day kept to one box, the date pickers hidden while continuous; the map tint is
  // redrawn once no knob is held. The open flag.
  bool Update() override;
  // Circle and cone aim the area at the province (additive: toggle it); point and region add to the area when
  // additive, else the province becomes the target and the rows are rebuilt for it.
  void OnProvinceClicked(CProvince* province, bool additive) override;
  SToolTipText GetToolTip(CGuiObject* element) const override;

  // The rows for the unit and the target province, the preferred mission kept when it is offered.
  void BuildMissionList(CUnit* unit, int32_t preferred);
  void ClearMissionList();
  // The current mission anew for the selected row, with the window's shape, aim, angle, width and range.
  void OnMissionSelected();
  void SelectPointTarget() { SelectShape(SHAPE_POINT); }
  void SelectRegionTarget() { SelectShape(SHAPE_REGION); }
  void SelectCircleTarget() { SelectShape(SHAPE_CIRCLE); }
  void SelectConeTarget() { SelectShape(SHAPE_CONE); }
  // 0 point, 2 circle, 3 cone, anything else region.
  void SelectTargetShape(int32_t shape);
  void UpdateShapeTexts();
  void UpdateTimeOfDay();
  // The area tinted on the map while there is a mission.
  void RedrawOrderRange();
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
  int32_t GetShape() const { return m_Shape; }
  int32_t GetTimeOfDay() const { return m_TimeOfDay; }
  float GetRange() const { return m_Range; }
  float GetAngle() const { return m_Angle; }
  float GetWidth() const { return m_Width; }
  // The mission of the selected row; an order that keeps no target area (the rebase) aims at the province alone.
  COrder* GetMission() const { return m_Mission.get(); }
  CAirOrder* GetAirMission() const;
  CDateWidget* GetStartPicker() const { return m_StartPicker.get(); }
  CDateWidget* GetEndPicker() const { return m_EndPicker.get(); }
  // Whether the mission may be given: a row, a mission with a target area it accepts.
  bool IsAcceptable() const;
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
  void SelectShape(int32_t shape);
  CScrollbar* GetSlider(const char* name) const;
  // The flags the area's fill left on the provinces go: they are this machine's view, and the fills of the
  // units' own orders must not meet them.
  void SettleFill() const;
  // The date window made from the template at the layout's place, under the placeholder's name.
  CFixedWindow* MakeDateWindow(const char* position, const char* placeholder);

  CTorDate m_Opened;
  CProvince* m_SecondTarget = nullptr;
  std::unique_ptr<COrder> m_Mission;
  CFixedWindow* m_StartWindow = nullptr;
  CFixedWindow* m_EndWindow = nullptr;
  std::unique_ptr<CDateWidget> m_StartPicker;
  std::unique_ptr<CDateWidget> m_EndPicker;
  CRadioButtonGroupObserverGlue<CAirOrdersView> m_GroupObserver;
  CButtonObserverGlue<CAirOrdersView> m_PointButton;
  CButtonObserverGlue<CAirOrdersView> m_RegionButton;
  CButtonObserverGlue<CAirOrdersView> m_CircleButton;
  CButtonObserverGlue<CAirOrdersView> m_ConeButton;
  CButtonObserverGlue<CAirOrdersView> m_DecreasePriority;
  CButtonObserverGlue<CAirOrdersView> m_IncreasePriority;
  CButtonObserverGlue<CAirOrdersView> m_DecreaseStance;
  CButtonObserverGlue<CAirOrdersView> m_IncreaseStance;
  int32_t m_Priority = 0;
  int32_t m_Stance = 0;
  int32_t m_Shape = SHAPE_POINT;
  float m_Range = 0.0f;
  float m_Angle = 0.0f;
  float m_Width = 0.0f;
  bool m_Changed = false;
  int32_t m_TimeOfDay = TIME_ALWAYS;
  bool m_MapModePushed = false;
  std::vector<CString> m_ValidOrders;
  CString m_FirstValidMission;
  static SAirOrderSettings s_Remembered;
};

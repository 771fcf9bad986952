// CLandOrdersView: the order window of armies: move, support attack and strategic redeployment against the
// clicked province, a start date, and for a move the synchronised arrival, which holds every army back until
// the last of them could be there and gives each order that arrival as its end.
#pragma once

#include "core/date.h"
#include "screens/orders/ordersview.h"

#include <memory>

class CDateWidget;

class CLandOrdersView : public COrdersView
{
public:
  static constexpr const char* TEMPLATE = "land_unit_order";
  static constexpr const char* DATE_TEMPLATE = "datewidget_land";
  static constexpr const char* DATE_POSITION = "land_mission_timewidget_start";

  CLandOrdersView(CInGameIdler& owner, CUnit* unit, CProvince* province);
  ~CLandOrdersView() override;

  int32_t GetKind() const override { return KIND_LAND; }
  // The synchronisation flag from its box; accept enabled with a selected row; the box and its title shown for a
  // move; with both, the date never earlier than the latest arrival. The open flag.
  bool Update() override;
  bool IsMoveOrderSelected() const;
  // The latest arrival of the selected units at the target; the null date without one.
  CTorDate GetLatestArrival() const;
  // When the unit could stand in the target at the earliest: its path's length at its type's speed there, in
  // whole hours rounded up, after the current date, plus its attack delay's whole hours.
  static CTorDate GetArrival(const CUnit& unit, const CProvince& target, const CTorDate& now);
  CDateWidget* GetDateWidget() const { return m_DateWidget.get(); }

  // Outlives the window, as the box's state on the screen does; it starts false with the program.
  static bool IsSynchronised() { return s_Synchronised; }
  static void SetSynchronised(bool synchronised) { s_Synchronised = synchronised; }

protected:
  // One set-order command per selected army, with the widget's start date, or with synchronisation the null
  // start and the latest arrival as end.
  void AcceptOrders() override;

private:
  void OnSelectionChanged() {}

  CFixedWindow* m_DateWindow = nullptr;
  std::unique_ptr<CDateWidget> m_DateWidget;
  CRadioButtonGroupObserverGlue<CLandOrdersView> m_GroupObserver;
  static bool s_Synchronised;
};

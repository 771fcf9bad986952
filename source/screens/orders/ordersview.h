// COrdersView: what the land, naval and air order windows share. The window lists the candidate orders for the
// selected units and a clicked province as one exclusive row of check boxes each, enabled where every selected
// unit may take the order, and on accept posts one set-order command per selected unit of its branch. The
// orders it makes are probes for names and validity: each unit's real order is made by the command on every
// machine. The controller owns the one window there is; the window never deletes itself.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"

#include <cstdint>
#include <memory>
#include <vector>

class CButton;
class CCommand;
class CCheckBox;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameIdler;
class COrder;
class CProvince;
class CRadioButtonGroup;
class CUnit;

class COrdersView
{
public:
  static constexpr int32_t KIND_NAVAL = 0;
  static constexpr int32_t KIND_AIR = 1;
  static constexpr int32_t KIND_LAND = 2;
  // The type an unknown keyword of a key turns into; the command refuses it when it runs.
  static constexpr int32_t UNKNOWN_ORDER_TYPE = 12;
  static constexpr const char* ENTRY_TEMPLATE = "order_entry";

  struct SOrderKey
  {
    int32_t type = UNKNOWN_ORDER_TYPE;
    CID target;
  };

  COrdersView(const COrdersView&) = delete;
  COrdersView& operator=(const COrdersView&) = delete;
  // The rows, the probe orders, the group and the main window go; units and provinces are not owned.
  virtual ~COrdersView();

  virtual int32_t GetKind() const = 0;
  // Once a frame; false once accept or cancel was pressed, and the controller closes the window.
  virtual bool Update() = 0;
  virtual bool IsShown() const;
  virtual void OnProvinceClicked(CProvince* province, bool additive) {}
  // Whether the screen point lies on the main window.
  virtual bool HitTest(const CPoint<int32_t>& point) const;
  virtual SToolTipText GetToolTip(CGuiObject* element) const { return SToolTipText(); }

  // The type's keyword; with a target, "*", its id's first and "*", its second number appended.
  static CString MakeOrderKey(const COrder& order);
  // The inverse: the target only when both numbers are above 0; an unknown keyword gives UNKNOWN_ORDER_TYPE.
  static SOrderKey ParseOrderKey(const CString& key);

  CFixedWindow* GetWindow() const { return m_Window; }
  bool IsOpen() const { return m_Open; }
  CProvince* GetTargetProvince() const { return m_Province; }
  // The unit the window was opened for, looked up by id: null once it has gone.
  CUnit* GetUnit() const;
  // The rows' check boxes in row order, and the key of the selected one (empty without one).
  const std::vector<CCheckBox*>& GetCheckBoxes() const { return m_Boxes; }
  CCheckBox* FindCheckBox(const CString& key) const;
  CString GetSelectedKey() const;
  CRadioButtonGroup* GetOrderGroup() const { return m_Group.get(); }
  void OnAccept() { AcceptOrders(); }
  void OnCancel() { m_Open = false; }

protected:
  // The main window from the template, "accept" and "cancel" bound, "title" the province's name.
  COrdersView(CInGameIdler& owner, CUnit* unit, CProvince* province, const char* windowTemplate);

  virtual void AcceptOrders() = 0;
  // Whether the row's order must also lie within each unit's range; land rows need not.
  virtual bool IsRangeTested(const COrder&) const { return false; }
  // One row for the probe order, which the window keeps; true when every selected unit may take it.
  bool AddOrderEntry(std::unique_ptr<COrder> order);
  // The selected units in selection order.
  std::vector<CUnit*> GetSelectedUnits() const;
  void PostCommand(std::unique_ptr<CCommand> command) const;
  CInGameIdler& GetOwner() const { return m_Owner; }
  // The probe orders in row order.
  const std::vector<std::unique_ptr<COrder>>& GetCandidateOrders() const { return m_Orders; }
  void Show();
  void SetOpen(bool open) { m_Open = open; }
  void SetTargetProvince(CProvince* province) { m_Province = province; }
  // The row's box checked without notice; without a GUI the window keeps the key itself.
  void SelectRow(const CString& key);
  // Every row and probe order goes; the group is emptied.
  void ClearRows();

private:
  CInGameIdler& m_Owner;
  CID m_Unit;
  CString m_UnitName;
  CProvince* m_Province;
  CFixedWindow* m_Window = nullptr;
  bool m_Open = false;
  std::vector<std::unique_ptr<COrder>> m_Orders;
  std::vector<CCheckBox*> m_Boxes;
  std::vector<CString> m_Keys;
  CString m_ChosenWithoutBoxes;
  std::unique_ptr<CRadioButtonGroup> m_Group;
  CButtonObserverGlue<COrdersView> m_AcceptHandler;
  CButtonObserverGlue<COrdersView> m_CancelHandler;
};

// One step of a setting's stepper buttons over 0 … last: past either end it comes round to the other.
inline int32_t StepAround(int32_t value, int32_t step, int32_t last)
{
  value += step;
  return value < 0 ? last : value > last ? 0 : value;
}


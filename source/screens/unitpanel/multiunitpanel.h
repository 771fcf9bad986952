// CMultiUnitPanel: while two or more units are selected, the window "multiunit_panel" lists a view of each in the
// compact layout, in the selection's order, whose buttons take it out of the selection or keep it alone. The
// panel's own controls (merging, reorganisation, loading, the flags) are still to come.
#pragma once

#include "script/id.h"

#include <cstdint>
#include <vector>

class CFixedWindow;
class CGuiListbox;
class CInGameIdler;
class CUnitView;

class CMultiUnitPanel
{
public:
  static constexpr const char* TEMPLATE = "multiunit_panel";

  explicit CMultiUnitPanel(CInGameIdler& owner);
  CMultiUnitPanel(const CMultiUnitPanel&) = delete;
  CMultiUnitPanel& operator=(const CMultiUnitPanel&) = delete;
  ~CMultiUnitPanel();

  // The frame's step: with two or more units selected the rows follow the selection and refresh; else hidden.
  void Update();
  void Hide();
  bool IsVisible() const;
  CFixedWindow* GetWindow() const { return m_Window; }
  CGuiListbox* GetList() const;
  int32_t GetViewCount() const;
  CUnitView* GetView(int32_t index) const;

private:
  // The selected units' ids in the selection's order.
  std::vector<CID> SelectedUnits() const;

  CInGameIdler& m_Owner;
  CFixedWindow* m_Window = nullptr;
  std::vector<CID> m_Shown;
};

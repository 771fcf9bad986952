// CUnitAttachmentPanel: the window "attachment_selection_panel" the support pane's "attach_button" opens: a row
// for every unit of the owner the selected unit may go below, the nearest of a kind first, each with the button
// that puts it there. It does not refresh while open; "back_button" or an assignment hides it.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"

#include <vector>

class CFixedWindow;
class CGuiListbox;
class CInGameIdler;
class CUnit;

class CUnitAttachmentPanel
{
public:
  static constexpr const char* TEMPLATE = "attachment_selection_panel";

  CUnitAttachmentPanel(CInGameIdler& controller, const CUnit& unit);
  CUnitAttachmentPanel(const CUnitAttachmentPanel&) = delete;
  CUnitAttachmentPanel& operator=(const CUnitAttachmentPanel&) = delete;
  ~CUnitAttachmentPanel();

  // The units the unit may go below, in the list's order: walking back from the last placed, a candidate goes
  // after the first that is of its kind or before it (for a land unit a lower or equal kind, else a higher or
  // equal one) and no farther; first when none is.
  static std::vector<const CUnit*> OrderCandidates(const CUnit& unit);
  // Between the two units' provinces; 0 when either has none.
  static int32_t Distance(const CUnit& from, const CUnit& to);

  void Hide();
  bool IsVisible() const;
  CFixedWindow* GetWindow() const { return m_Window; }
  CGuiListbox* GetList() const;

private:
  CFixedWindow* m_Window = nullptr;
  CButtonObserverGlue<CUnitAttachmentPanel> m_Back{this, &CUnitAttachmentPanel::Hide};
  CButtonBindings m_Bindings;
};

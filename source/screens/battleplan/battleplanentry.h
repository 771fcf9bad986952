// CBattlePlanEntry: one plan of the battle plan window's list: its name, its country's flag, a file entry's file
// name, and the toggles that show the plan on this machine's map and share it with the owner's allies. Only the
// player's own plans can be picked, shared and edited; any plan can be shown or hidden.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

class CBattlePlan;
class CBattlePlanWindow;
class CButton;
class CCheckBox;
class CGuiObject;
class CInGameIdler;

class CBattlePlanEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "battleplan_entry";
  static constexpr const char* SAVED_TEMPLATE = "battleplan_saved_entry";

  // The plan and the window are not owned; the window drops its entries before either goes.
  CBattlePlanEntry(CInGameIdler* idler, CBattlePlan* plan, CBattlePlanWindow* window, bool saved);
  ~CBattlePlanEntry() override;

  // The box usable for the player's own plans only, the title, the flag, the two toggles' frames.
  void Refresh() override;
  // Picked or dropped by the list: the box unchecked, the tool back to select, the drawing on the current plan
  // cancelled, then the window's current plan from the list.
  void SetSelected(bool selected) override;
  void OnSelectionSet(bool selected);
  void OnBackgroundClicked();
  void OnVisibilityClicked();
  void OnShareClicked();
  // The share button's and the visibility button's texts; empty for anything else.
  SToolTipText GetTooltip(const CGuiObject* element) const;

  CBattlePlan* GetPlan() const { return m_Plan; }
  CCheckBox* GetBackgroundBox() const { return m_Background; }
  CButton* GetVisibilityButton() const { return m_Visibility; }
  CButton* GetShareButton() const { return m_Share; }
  // A file entry's file name without folders and from its first "." on.
  static CString ShownFileName(const CString& path);

private:
  CInGameIdler* m_Idler;
  CBattlePlan* m_Plan;
  CBattlePlanWindow* m_Manager;
  CCheckBox* m_Background = nullptr;
  CButton* m_Visibility = nullptr;
  CButton* m_Share = nullptr;
  CCheckBoxObserverGlue<CBattlePlanEntry> m_BackgroundGlue{this, nullptr, &CBattlePlanEntry::OnBackgroundClicked,
                                                          &CBattlePlanEntry::OnBackgroundClicked, nullptr, nullptr,
                                                          nullptr};
  CButtonObserverGlue<CBattlePlanEntry> m_VisibilityGlue{this, &CBattlePlanEntry::OnVisibilityClicked};
  CButtonObserverGlue<CBattlePlanEntry> m_ShareGlue{this, &CBattlePlanEntry::OnShareClicked};
};

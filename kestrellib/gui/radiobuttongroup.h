// CRadioButtonGroup: check boxes of a window made into a one-of-many choice. A click that checks a member
// clears the others and tells the group's observers; the boxes stay their window's children and draw themselves.
#pragma once

#include "core/observable.h"
#include "core/string.h"
#include "gui/guiobject.h"
#include "gui/observers.h"
#include "script/ternary.h"

#include <vector>

class CCheckBox;
class CGraphics;
class TWindow;

class TCheckBoxTable
{
public:
  virtual ~TCheckBoxTable() = default;
  virtual CCheckBox* GetCheckBox(const CString& name) const = 0;
};

class CRadioButtonGroup : public CGuiObject,
                          public TCheckBoxTable,
                          public CCheckBoxObserver,
                          public CObservable<CRadioButtonGroupObserver>
{
public:
  // The window's check boxes of those names become the members; a name the window lacks is skipped.
  CRadioButtonGroup(CGuiType* type, CGraphics* graphics, CGui* gui, TWindow* window, int32_t priority,
                    const std::vector<CString>& names);
  // An empty group that a screen fills with AddCheckBox.
  CRadioButtonGroup(CGuiType* type, CGraphics* graphics, CGui* gui);
  // The boxes are their window's; they keep the group as an observer, so none may be clicked afterwards.
  ~CRadioButtonGroup() override = default;

  CCheckBox* GetCheckBox(const CString& name) const override { return m_Boxes.Find(name); }
  // Unchecks the box with notification and makes it a member; null does nothing.
  void AddCheckBox(CCheckBox* box, const CString& name);
  // The boxes keep the group as observer and their member flags.
  void Clear();
  // Checks that member without telling anyone; a name outside the group leaves every member unchecked.
  void Select(const CString& name);
  CCheckBox* GetSelected() const { return m_Selected; }
  void DisableAll();
  // Members disabled as GUI objects stay inactive.
  void EnableAll();
  void SetPriority(int32_t priority) { SetDepth(static_cast<float>(priority)); }
  int32_t GetMemberCount() const { return m_Boxes.GetCount(); }

  void HandleEvent(CInputEvent&, CMouse*) override {}
  void Update(CMouse*) override {}
  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }
  bool HasObservers() const override { return GetObserverCount() != 0; }

  void OnReserved() override;
  void OnChecked() override {}
  void OnUnchecked() override {}
  void OnClickChecked(CCheckBox* box) override;
  void OnRightClick(CCheckBox*) override {}
  void OnChanged(CCheckBox*) override {}

private:
  // Active members and boxes outside any group; a disabled member keeps its state.
  void ClearMembersSilently();

  CTernary<CCheckBox*> m_Boxes;
  CGraphics* m_Graphics;
  TWindow* m_Window = nullptr;
  CCheckBox* m_Selected = nullptr;
};

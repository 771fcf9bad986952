/*
 * Makes check boxes exclusive by observing them: a clicked box calls OnClickChecked, which clears
 * the members, checks that box and notifies the group's own observers. Select does the same from
 * code, but without notification. The group holds plain pointers to the boxes.
 */
#include "gui/radiobuttongroup.h"

#include "gui/checkbox.h"
#include "gui/fixedwindow.h"

CRadioButtonGroup::CRadioButtonGroup(CGuiType* type, CGraphics* graphics, CGui* gui, TWindow* window,
                                     int32_t priority, const std::vector<CString>& names)
    : CGuiObject(type, gui), m_Graphics(graphics), m_Window(window)
{
  for (const CString& name : names)
  {
    if (m_Window != nullptr)
      AddCheckBox(dynamic_cast<CCheckBox*>(m_Window->GetCheckBox(name)), name);
  }
  SetPriority(priority);
}

CRadioButtonGroup::CRadioButtonGroup(CGuiType* type, CGraphics* graphics, CGui* gui)
    : CGuiObject(type, gui), m_Graphics(graphics)
{
}

void CRadioButtonGroup::AddCheckBox(CCheckBox* box, const CString& name)
{
  if (box == nullptr)
    return;
  // Unchecked before the group observes it, so the group does not hear of this change.
  box->Uncheck();
  box->SetInGroup(true);
  box->AddObserver(this);
  m_Boxes.Insert(name, box);
}

void CRadioButtonGroup::Clear()
{
  m_Boxes.Clear();
  m_Selected = nullptr;
}

void CRadioButtonGroup::ClearMembersSilently()
{
  m_Boxes.ForEachValue([](CCheckBox* box) {
    if (box->IsInGroup())
    {
      // The box's own silent clear refuses active members: the group alone may clear them.
      if (!box->IsInactive())
        box->ClearForGroup();
    }
    else
      box->ClearSilently();
  });
}

void CRadioButtonGroup::Select(const CString& name)
{
  ClearMembersSilently();
  // An unknown name leaves m_Selected null, after the members have been cleared.
  m_Selected = m_Boxes.Find(name);
  if (m_Selected != nullptr)
    m_Selected->SetSilently();
}

void CRadioButtonGroup::DisableAll()
{
  m_Boxes.ForEachValue([](CCheckBox* box) { box->Deactivate(); });
}

void CRadioButtonGroup::EnableAll()
{
  m_Boxes.ForEachValue([](CCheckBox* box) { box->Reactivate(); });
}

void CRadioButtonGroup::OnClickChecked(CCheckBox* box)
{
  // Set before the notification, so that observers asking GetSelected get the new box.
  m_Selected = box;
  ClearMembersSilently();
  // The clicked box is a member too and may just have been cleared, so it is checked after the
  // clearing, not before.
  box->Check();
  Notify([](CRadioButtonGroupObserver* observer) { observer->OnSelectionChanged(); });
}

void CRadioButtonGroup::OnReserved()
{
  m_Boxes.ForEachValue([](CCheckBox* box) {
    if (!box->TakeGroupChange())
      box->Uncheck();
  });
}

#include "screens/unitpanel/multiunitpanel.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "screens/unitpanel/unitview.h"
#include "unit/unit.h"

CMultiUnitPanel::CMultiUnitPanel(CInGameIdler& owner) : m_Owner(owner)
{
  CGui* gui = owner.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(TEMPLATE) : nullptr;
  if (m_Window == nullptr)
    return;
  if (CGuiListbox* list = GetList())
    list->SetSmoothScrolling();
  m_Window->Hide();
}

CMultiUnitPanel::~CMultiUnitPanel()
{
  // The manager may have gone first, at the program's end.
  if (m_Window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(m_Window))
    return;
  Hide();
  m_Window->KillWindow();
}

CGuiListbox* CMultiUnitPanel::GetList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("list") : nullptr;
}

int32_t CMultiUnitPanel::GetViewCount() const
{
  const CGuiListbox* list = GetList();
  return list != nullptr ? list->GetItemCount() : 0;
}

CUnitView* CMultiUnitPanel::GetView(int32_t index) const
{
  const CGuiListbox* list = GetList();
  return list != nullptr ? dynamic_cast<CUnitView*>(list->GetItem(index)) : nullptr;
}

bool CMultiUnitPanel::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

std::vector<CID> CMultiUnitPanel::SelectedUnits() const
{
  std::vector<CID> units;
  for (const CSelectable* object : m_Owner.GetSelection().GetList())
    if (const auto* unit = dynamic_cast<const CUnit*>(object))
      units.push_back(unit->GetId());
  return units;
}

void CMultiUnitPanel::Hide()
{
  if (m_Window == nullptr)
    return;
  m_Window->Hide();
  if (CGuiListbox* list = GetList())
    list->DeleteAllItems();
  m_Shown.clear();
}

void CMultiUnitPanel::Update()
{
  CGuiListbox* list = GetList();
  const std::vector<CID> selected = SelectedUnits();
  if (list == nullptr || selected.size() < 2)
  {
    if (IsVisible() || !m_Shown.empty())
      Hide();
    return;
  }
  if (selected != m_Shown || !IsVisible())
  {
    list->DeleteAllItems();
    m_Window->Show();
    for (const CID& id : selected)
      if (const auto* unit = dynamic_cast<const CUnit*>(IdRegistry::Find(id)))
        list->AddOption(new CUnitView(*unit, m_Owner, false), false);
    list->Show();
    list->Relayout();
    m_Shown = selected;
    return;
  }
  for (int32_t index = 0; index < GetViewCount(); ++index)
    if (CUnitView* view = GetView(index))
      view->Refresh();
}

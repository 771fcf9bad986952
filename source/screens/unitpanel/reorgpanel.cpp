/*
 * Fills and refreshes a window with two lists, one per unit, whose rows move sub-units and child
 * units across. SetUnits only stores the ids and marks the panel dirty; Rebuild resolves them and
 * fills both lists through FillList, each against the unit of the other. Refresh calls Rebuild
 * when the panel is dirty or a row count no longer fits its unit, which is how a finished transfer
 * reaches the lists. Close hides the window and posts the disbands.
 */
#include "screens/unitpanel/reorgpanel.h"

#include "commands/disbandcommands.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "gui/scrollbar.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/elements.h"
#include "screens/unitpanel/armyreorganisationentry.h"
#include "screens/unitpanel/reorgentry.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <algorithm>
#include <vector>

CReorgPanel::CReorgPanel(CInGameIdler& controller) : m_Controller(controller)
{
  CGui* gui = controller.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(TEMPLATE) : nullptr;
  if (m_Window == nullptr)
    return;
  m_Bindings.Attach(m_Window, "closebutton", m_CloseObserver);
  m_Window->Hide();
}

CReorgPanel::~CReorgPanel()
{
  CGui* gui = g_Gui;
  // The global manager is asked, and the window is used only while the manager still knows it,
  // because either may be gone before the panel.
  if (m_Window == nullptr || gui == nullptr || !gui->IsKnownObject(m_Window))
    return;
  m_Bindings.DetachAll(gui);
  // The rows go before the window does: both lists are looked up through the window, so they
  // cannot be reached once it is killed.
  for (CGuiListbox* list : {GetLeftList(), GetRightList()})
    if (list != nullptr)
      list->DeleteAllItems();
  m_Window->KillWindow();
}

CGuiListbox* CReorgPanel::GetLeftList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("left_list") : nullptr;
}

CGuiListbox* CReorgPanel::GetRightList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("right_list") : nullptr;
}

// An id that no longer resolves, or that names something other than a unit, gives null, so callers
// test the result each time.
CUnit* CReorgPanel::GetFirst() const { return dynamic_cast<CUnit*>(IdRegistry::Find(m_First)); }

CUnit* CReorgPanel::GetSecond() const { return dynamic_cast<CUnit*>(IdRegistry::Find(m_Second)); }

void CReorgPanel::SetUnits(const CUnit* first, const CUnit* second)
{
  m_First = first != nullptr ? first->GetId() : CID();
  m_Second = second != nullptr ? second->GetId() : CID();
  m_Dirty = true;
}

bool CReorgPanel::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CReorgPanel::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

int32_t CReorgPanel::RowCountOf(const CUnit& unit)
{
  // The cap must match the one in FillList. A unit with 100 sub-units and 40 children counts as
  // 128, the number of rows it gets; uncapped, 140 would never equal 128 and Refresh would rebuild
  // every frame.
  return std::min(static_cast<int32_t>(unit.GetSubUnits().size()) + unit.GetChildren().GetSize(), MAX_ROWS);
}

void CReorgPanel::FillList(CGuiListbox* list, const CUnit& unit, const CUnit& other, const char* subUnitTemplate)
{
  if (list == nullptr)
    return;
  CScrollbar* bar = list->GetScrollbar();
  // -1 marks a list without a scrollbar, and the position is then not restored.
  const float position = bar != nullptr ? bar->GetValue() : -1.0f;
  // What the rows stand for, in order: each sub-unit, then each unit under it, all against the other unit.
  std::vector<CID> wanted;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    wanted.push_back(subUnit->GetId());
  for (const CUnit* child : unit.GetChildren())
    wanted.push_back(child->GetId());
  if (wanted.size() > static_cast<size_t>(MAX_ROWS))
    wanted.resize(static_cast<size_t>(MAX_ROWS));
  // Only the leading run of matching rows survives. With rows A, B, C, D and wanted A, C, D, the
  // loop stops at 1: B, C and D are deleted, then C and D are made again.
  int32_t kept = 0;
  for (; kept < list->GetItemCount() && kept < static_cast<int32_t>(wanted.size()); ++kept)
  {
    const auto* row = list->GetItem(kept);
    const auto* subUnitRow = dynamic_cast<const CReorgEntry*>(row);
    const auto* unitRow = dynamic_cast<const CArmyReorganisationEntry*>(row);
    // The destination is compared as well, since a row keeps the id of the unit it sends to: the
    // same sub-unit shown against another unit needs a new row.
    const bool same = subUnitRow != nullptr ? subUnitRow->GetSubUnitId() == wanted[static_cast<size_t>(kept)] &&
                                                  subUnitRow->GetDestinationId() == other.GetId()
                      : unitRow != nullptr ? unitRow->GetUnitId() == wanted[static_cast<size_t>(kept)] &&
                                                 unitRow->GetDestinationId() == other.GetId()
                                           : false;
    if (!same)
      break;
  }
  list->DeleteItemsFrom(kept);
  for (size_t index = static_cast<size_t>(kept); index < wanted.size(); ++index)
  {
    // The id alone does not tell a sub-unit from a unit, so both casts are tried; an id that
    // resolves to neither adds no row.
    if (const auto* subUnit = dynamic_cast<const CSubUnit*>(IdRegistry::Find(wanted[index])))
      list->AddOption(new CReorgEntry(m_Controller, *subUnit, other, subUnitTemplate), false);
    else if (const auto* child = dynamic_cast<const CUnit*>(IdRegistry::Find(wanted[index])))
      list->AddOption(new CArmyReorganisationEntry(m_Controller, *child, other), false);
  }
  list->Relayout();
  if (bar != nullptr && position > -1.0f)
    bar->SetValue(position, false, true);
}

void CReorgPanel::Rebuild()
{
  const CUnit* first = GetFirst();
  const CUnit* second = GetSecond();
  // Returning here leaves m_Dirty set, so the request for a rebuild is not lost.
  if (m_Window == nullptr || first == nullptr || second == nullptr)
    return;
  FillList(GetLeftList(), *first, *second, CReorgEntry::TEMPLATE_LEFT);
  FillList(GetRightList(), *second, *first, CReorgEntry::TEMPLATE_RIGHT);
  SetElementText(m_Window, "unitname_1", first->GetName());
  SetElementText(m_Window, "unitname_2", second->GetName());
  m_Dirty = false;
  m_Window->Show();
  m_Window->BringToFront();
}

bool CReorgPanel::Refresh()
{
  const CUnit* first = GetFirst();
  const CUnit* second = GetSecond();
  if (first == nullptr || second == nullptr || first->GetLocation() != second->GetLocation())
    return false;
  SetElementText(m_Window, "unitname_1", first->GetName());
  SetElementText(m_Window, "unitname_2", second->GetName());
  const CGuiListbox* left = GetLeftList();
  const CGuiListbox* right = GetRightList();
  // A list of 4 rows whose unit now has 3 items is enough to rebuild both sides. Rebuild also
  // shows the window and brings it to the front.
  if (m_Dirty || (left != nullptr && left->GetItemCount() != RowCountOf(*first)) ||
      (right != nullptr && right->GetItemCount() != RowCountOf(*second)))
    Rebuild();
  return true;
}

void CReorgPanel::Close()
{
  Hide();
  // The window is hidden by now, so a missing session only skips the disbands. The test below
  // looks at sub-units alone: a unit with child units but no sub-unit gets the command too.
  CSession* session = m_Controller.GetSession();
  if (session == nullptr)
    return;
  // A unit that no longer resolves is left alone: its command would name nothing.
  for (const CUnit* unit : {GetFirst(), GetSecond()})
    if (unit != nullptr && unit->GetSubUnits().empty())
      session->PostCommand(std::make_unique<CDisbandCommand>(unit));
}

void CReorgPanel::OnCloseButton() { m_Controller.ApplyReorganisation(); }

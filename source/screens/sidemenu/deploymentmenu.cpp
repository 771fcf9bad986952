/*
 * Drives the deployment menu: the player's deployments are split by their flag into a queue and a
 * list of chosen items, with like items sharing a row. Clicks flip flags, and Refresh notices the
 * mark, a new count or a changed filter and rebuilds both lists from the country's data. Deploying
 * the chosen items gives the screen one province tester per item and starts target mode. The lists
 * then stand still until the screen has no testers left.
 */
#include "screens/sidemenu/deploymentmenu.h"

#include "country/country.h"
#include "economy/building.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/provincetester.h"
#include "screens/sidemenu/deploymententry.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <memory>

namespace
{
// The two units' sub-unit types pair for pair to the end of the shorter list.
bool SameMakeUp(const CUnit& a, const CUnit& b)
{
  const auto& left = a.GetSubUnits();
  const auto& right = b.GetSubUnits();
  // A score of exactly one is needed for each pair. Sub-units past the shorter list are not
  // compared: infantry, infantry, artillery matches infantry, infantry, and a unit without
  // sub-units matches any other.
  for (size_t index = 0; index < left.size() && index < right.size(); ++index)
    if (left[index]->GetDefinition().GetMatchScore(right[index]->GetDefinition()) != CFixedPoint::One())
      return false;
  return true;
}

// Takes a null list as empty and skips items that are not deployment rows. The action must not add
// or delete rows, since the walk goes by index.
void ForEachRow(CGuiListbox* list, const auto& action)
{
  for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CDeploymentEntry*>(list->GetItem(index)))
      action(*row);
}
} // namespace

CSideMenuDeploy::CSideMenuDeploy(CInGameScreen* screen)
    : CSideMenu(screen, TEMPLATE), m_CloseObserver(this, &CSideMenuDeploy::OnClose),
      m_DeployObserver(this, &CSideMenuDeploy::OnDeploySelected), m_Screen(screen)
{
  Attach();
  // The base version is enough here; this class's own Hide would also end a highlight the screen
  // may be showing.
  CSideMenu::Hide();
}

CSideMenuDeploy::~CSideMenuDeploy() { Detach(); }

// Called by the constructor and after each reload; every call needs a Detach before the next, or
// the observers would be added twice.
void CSideMenuDeploy::Attach()
{
  CFixedWindow* window = GetWindow();
  CGui* gui = m_Screen != nullptr ? m_Screen->GetGui() : nullptr;
  if (window == nullptr || gui == nullptr)
    return;
  if (CFixedWindow* boxes = gui->CreateWindow(CATEGORIES))
  {
    // The icon serves as a place marker for the category window.
    if (const CIcon* place = window->GetIcon("deploy_units_categories_pos"))
      boxes->SetPositionXY(PackedX(place->GetPosition()), PackedY(place->GetPosition()));
    window->AddWindow(CATEGORIES, boxes);
    m_Filter.Bind(boxes);
  }
  if (CButton* close = window->GetButton("close"))
    close->AddObserver(&m_CloseObserver);
  if (CButton* deploy = window->GetButton("deploy_selected"))
    deploy->AddObserver(&m_DeployObserver);
}

void CSideMenuDeploy::Detach()
{
  // Done before the window check, so the filter lets go of its buttons even when the window has
  // gone.
  m_Filter.ReleaseObservers();
  CFixedWindow* window = GetWindow();
  if (window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(window))
    return;
  if (CButton* close = window->GetButton("close"))
    close->RemoveObserver(&m_CloseObserver);
  if (CButton* deploy = window->GetButton("deploy_selected"))
    deploy->RemoveObserver(&m_DeployObserver);
}

bool CSideMenuDeploy::Reload()
{
  // The observers leave the old elements before the base reloads, and Attach then looks the
  // elements up afresh.
  Detach();
  CSideMenu::Reload();
  Attach();
  return true;
}

CGuiListbox* CSideMenuDeploy::GetQueue() const
{
  return GetWindow() != nullptr ? GetWindow()->GetListbox("deployment_queue") : nullptr;
}

CGuiListbox* CSideMenuDeploy::GetSelected() const
{
  return GetWindow() != nullptr ? GetWindow()->GetListbox("selected_queue") : nullptr;
}

void CSideMenuDeploy::Show()
{
  CSideMenu::Show();
  m_TargetMode = false;
  // Zero differs from the size of a list that is not empty, so the Refresh below is sure to
  // rebuild.
  m_CountedDeployments = 0;
  SetElementText(GetWindow(), "title_view_deploy", GetText(TEXT_TAG, "DEPLOY_UNITS").ToString(GetDisplayGrammar()));
  const CCountry* player = m_Screen != nullptr ? m_Screen->GetPlayerTag().GetCountry() : nullptr;
  if (player != nullptr && !player->GetDeployments().empty())
    Refresh();
  else
    Hide();
}

void CSideMenuDeploy::Hide()
{
  CSideMenu::Hide();
  // Also ends a target choice still in progress, so no testers stay on the map after the menu has
  // closed.
  if (m_Screen != nullptr)
    EndDeploymentMode(*m_Screen);
  m_TargetMode = false;
}

void CSideMenuDeploy::Refresh()
{
  if (m_TargetMode)
  {
    // While testers remain, nothing is updated or rebuilt. When the last one has gone the mode
    // ends and this same call goes on to the lists.
    if (m_Screen != nullptr && GetPendingDeployments(*m_Screen) != 0)
      return;
    m_TargetMode = false;
  }
  const CCountry* player = m_Screen != nullptr ? m_Screen->GetPlayerTag().GetCountry() : nullptr;
  const int32_t count = player != nullptr ? static_cast<int32_t>(player->GetDeployments().size()) : 0;
  // When the last deployment goes, the count changes from 1 to 0 and this branch clears the lists;
  // the next call, with equal counts, gets to the closing step at the end.
  if (m_CountedDeployments != count || m_Filter.TakeChanged())
  {
    RebuildLists();
    return;
  }
  ForEachRow(GetQueue(), [](CDeploymentEntry& row) { row.Update(); });
  ForEachRow(GetSelected(), [](CDeploymentEntry& row) { row.Update(); });
  CDeploymentEntry* changed = nullptr;
  for (CGuiListbox* list : {GetQueue(), GetSelected()})
    ForEachRow(list,
               [&changed](CDeploymentEntry& row)
               {
                 // Stops at the first marked row. Marks on other rows need no reading, as the
                 // rebuild deletes those rows and reads the flags of all items anew.
                 if (changed == nullptr && row.TakeSelectionChanged())
                   changed = &row;
               });
  // Waits until both walks are over, because the rebuild deletes the rows being walked, and the
  // pointer is not used afterwards.
  if (changed != nullptr)
    RebuildLists();
  if (count == 0 && m_Screen != nullptr)
    m_Screen->CloseSideMenus();
}

CDeploymentEntry* CSideMenuDeploy::FindGroup(CGuiListbox& list, const CDeployment& item)
{
  const auto* unit = dynamic_cast<const CUnitDeployment*>(&item);
  const auto* building = dynamic_cast<const CBuildingDeployment*>(&item);
  for (int32_t index = 0; index < list.GetItemCount(); ++index)
  {
    auto* row = dynamic_cast<CDeploymentEntry*>(list.GetItem(index));
    const std::vector<CDeployment*> items = row != nullptr ? row->GetItems() : std::vector<CDeployment*>();
    // A row whose items have all gone has nothing to compare with and is passed over.
    if (items.empty())
      continue;
    if (unit != nullptr)
    {
      // Only the group's first living item is compared. The cast fails on a building row, so units
      // and buildings never share one.
      const auto* first = dynamic_cast<const CUnitDeployment*>(items.front());
      if (first != nullptr && first->GetUnit() != nullptr && unit->GetUnit() != nullptr &&
          SameMakeUp(*first->GetUnit(), *unit->GetUnit()))
        return row;
    }
    else if (building != nullptr)
    {
      const auto* first = dynamic_cast<const CBuildingDeployment*>(items.front());
      if (first != nullptr && first->GetBuilding() != nullptr && building->GetBuilding() != nullptr &&
          first->GetBuilding()->GetName() == building->GetBuilding()->GetName())
        return row;
    }
  }
  return nullptr;
}

void CSideMenuDeploy::RebuildLists()
{
  if (m_TargetMode)
    return;
  CGuiListbox* queue = GetQueue();
  CGuiListbox* selected = GetSelected();
  if (queue == nullptr || selected == nullptr)
    return;
  // Both lists stay hidden while they are emptied and filled.
  queue->Hide();
  selected->Hide();
  queue->DeleteAllItems();
  selected->DeleteAllItems();
  m_CountedDeployments = 0;
  const CCountry* player = m_Screen != nullptr ? m_Screen->GetPlayerTag().GetCountry() : nullptr;
  if (player != nullptr)
    for (const std::unique_ptr<CDeployment>& item : player->GetDeployments())
    {
      CGuiListbox& target = item->GetFlag() ? *selected : *queue;
      // Counted before the filter. If filtered items were left out, the count would differ from
      // the country's at each Refresh and the lists would be rebuilt every time.
      ++m_CountedDeployments;
      // Chosen items ignore the filter, so changing a category cannot drop them from the selected
      // list.
      if (!item->GetFlag() && !m_Filter.Matches(*item))
        continue;
      // Rows stand in the order of their first item: infantry, tank, infantry gives an infantry
      // row of two, then a tank row.
      if (CDeploymentEntry* group = FindGroup(target, *item))
      {
        group->AddItem(*item);
        if (group->GetItemCount() >= 2)
          group->RenameGroup();
      }
      else
        target.AddItem(std::make_unique<CDeploymentEntry>(m_Screen, *item), false);
    }
  // The groups' counts at once, not a frame later.
  ForEachRow(queue, [](CDeploymentEntry& row) { row.Update(); });
  ForEachRow(selected, [](CDeploymentEntry& row) { row.Update(); });
  queue->Show();
  selected->Show();
}

void CSideMenuDeploy::OnClose()
{
  // Items in this list carry a set flag, so flipping it returns them to the queue for the next
  // opening.
  ForEachRow(GetSelected(),
             [](CDeploymentEntry& row)
             {
               for (CDeployment* item : row.GetItems())
                 item->SetFlag(!item->GetFlag());
             });
  // Needed before the menus close, so the map does not keep highlighting targets for items that
  // are no longer chosen.
  if (m_TargetMode && m_Screen != nullptr)
    EndDeploymentMode(*m_Screen);
  m_TargetMode = false;
  if (m_Screen != nullptr)
    m_Screen->CloseSideMenus();
}

void CSideMenuDeploy::OnDeploySelected()
{
  CGuiListbox* selected = GetSelected();
  if (selected == nullptr || selected->GetItemCount() == 0 || m_Screen == nullptr)
    return;
  std::vector<CDeployment*> items;
  ForEachRow(selected,
             [&items](CDeploymentEntry& row)
             {
               for (CDeployment* item : row.GetItems())
                 items.push_back(item);
               // Hidden, not deleted: the rows stay until the first rebuild after target mode.
               row.Hide();
             });
  StartDeploymentMode(*m_Screen, items);
  // If no tester could be started, the next Refresh finds none pending and leaves the mode again.
  m_TargetMode = true;
}

// Searches the queue alone, so chosen rows have no tooltip. The first shown row that contains the
// point wins.
CDeploymentEntry* CSideMenuDeploy::RowAt(const CPoint<int32_t>& position) const
{
  CDeploymentEntry* found = nullptr;
  ForEachRow(GetQueue(),
             [&](CDeploymentEntry& row)
             {
               const CFixedWindow* window = row.GetWindow();
               if (found != nullptr || window == nullptr || !row.IsShown())
                 return;
               int32_t x = 0;
               int32_t y = 0;
               window->GetScreenPosition(x, y);
               const uint32_t size = row.GetSize();
               // The far edges are outside: a row at x 10 with width 100 covers 10 to 109, so rows
               // that touch do not both claim a point.
               if (position.x >= x && position.y >= y && position.x < x + PackedX(size) && position.y < y + PackedY(size))
                 found = &row;
             });
  return found;
}

bool CSideMenuDeploy::HasTooltipAt(const CPoint<int32_t>& position) const { return RowAt(position) != nullptr; }

SToolTipText CSideMenuDeploy::GetTooltip(const CPoint<int32_t>& position)
{
  // No tooltip during target mode.
  CDeploymentEntry* row = m_TargetMode ? nullptr : RowAt(position);
  return row != nullptr ? row->BuildTooltip() : SToolTipText();
}

void CSideMenuDeploy::StartDeploymentMode(CInGameScreen& screen, const std::vector<CDeployment*>& items)
{
  std::vector<std::unique_ptr<CProvinceTester>> testers;
  // Each tester gets the item's id, not its pointer, so it does not hold on to an item that may
  // go.
  for (const CDeployment* item : items)
    if (item != nullptr)
      testers.push_back(std::make_unique<CDeploymentTester>(screen.GetPlayerTag(), item->GetId()));
  // An empty list leaves the current map mode alone.
  if (!testers.empty())
    screen.ShowHighlightMapMode(std::move(testers));
}

void CSideMenuDeploy::EndDeploymentMode(CInGameScreen& screen)
{
  // Hide calls this on every closing, so the map mode is touched only when there are testers to
  // drop; the empty list replaces them.
  if (!screen.GetTargetTesters()->empty())
    screen.ShowHighlightMapMode({});
}

// Counts all of the screen's testers, without asking who set them.
size_t CSideMenuDeploy::GetPendingDeployments(const CInGameScreen& screen) { return screen.GetTargetTesters()->size(); }

/*
 * Fills the unit browsers' list boxes with rows for the player's units, and keeps them in step
 * with the game. Each browser supplies FillList and CountAll, which walk the same data by the same
 * rules: one makes the rows, the other only counts them. Refresh compares that count with the list
 * and then either rebuilds the list or updates its rows. The set of expanded unit ids is held by
 * shared pointer and decides in both walks whether a unit's children follow it.
 */
#include "screens/sidemenu/unitbrowsers.h"

#include "country/country.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "ingame/ingameidler.h"
#include "province/province.h"
#include "province/unitbaseprovince.h"
#include "types/countrytag.h"
#include "unit/unit.h"

#include <memory>

// Without a shared set the browser makes its own, so m_Expanded is not null and the walks use it
// unchecked.
CUnitBrowser::CUnitBrowser(CInGameIdler* controller, const char* windowTemplate,
                           std::shared_ptr<ExpandedUnits> expanded)
    : CSideMenu(controller, windowTemplate), m_Expanded(expanded != nullptr ? std::move(expanded)
                                                                            : std::make_shared<ExpandedUnits>())
{
}

// Looked up on each call and not kept, since Reload replaces the window and the list box with it.
CGuiListbox* CUnitBrowser::GetList() const { return GetWindow() != nullptr ? GetWindow()->GetListbox(LIST) : nullptr; }

const CCountry* CUnitBrowser::GetPlayer() const
{
  return GetController() != nullptr ? GetController()->GetPlayerTag().GetCountry() : nullptr;
}

bool CUnitBrowser::Reload()
{
  // The base shows the menu again only when it was open. The new window's list needs its rows in
  // the closed case as well, hence the rebuild here.
  CSideMenu::Reload();
  RebuildList();
  return true;
}

void CUnitBrowser::Show()
{
  CSideMenu::Show();
  RebuildList();
}

void CUnitBrowser::Refresh()
{
  CGuiListbox* list = GetList();
  if (list == nullptr)
    return;
  // With two top-level armies, the first expanded over three unexpanded children, the count is 5.
  // Collapsing that army makes it 2, which no longer matches the list and forces a rebuild.
  if (list->GetItemCount() != CountRows())
  {
    RebuildList();
    return;
  }
  UpdateRows(*list);
}

void CUnitBrowser::RebuildList()
{
  CGuiListbox* list = GetList();
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  FillList(*list);
  list->Relayout();
  // The layout placed every row at the list's edge: the rows indent themselves again.
  UpdateRows(*list);
}

void CUnitBrowser::UpdateRows(CGuiListbox& list)
{
  for (int32_t index = 0; index < list.GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CUnitBrowserEntry*>(list.GetItem(index)))
      row->Update();
}

int32_t CUnitBrowser::CountRows() const { return CountAll(); }

void CUnitBrowser::AddUnitRows(CGuiListbox& list, const CList<CUnit*>& units, int32_t depth)
{
  for (CUnit* unit : units)
  {
    // The parent and type tests apply at depth 0 only. Children and the units at a base start
    // deeper, so they are listed whatever TakesTopLevel says.
    if (unit == nullptr || (depth == 0 && (!unit->IsTopLevel() || !TakesTopLevel(*unit))))
      continue;
    list.AddItem(std::make_unique<CUnitBrowserEntry>(GetController(), *m_Expanded, unit, depth, Indents()), false);
    if (m_Expanded->count(unit->GetId()) != 0)
      AddUnitRows(list, unit->GetChildren(), depth + 1);
  }
}

int32_t CUnitBrowser::CountUnitRows(const CList<CUnit*>& units, int32_t depth) const
{
  int32_t count = 0;
  for (const CUnit* unit : units)
  {
    // Must skip exactly what AddUnitRows skips. If the two differ, the count never matches the
    // list and an open browser rebuilds on every Refresh.
    if (unit == nullptr || (depth == 0 && (!unit->IsTopLevel() || !TakesTopLevel(*unit))))
      continue;
    ++count;
    if (m_Expanded->count(unit->GetId()) != 0)
      count += CountUnitRows(unit->GetChildren(), depth + 1);
  }
  return count;
}

CSideMenuArmy::CSideMenuArmy(CInGameIdler* controller, std::shared_ptr<ExpandedUnits> expanded)
    : CUnitBrowser(controller, TEMPLATE, std::move(expanded))
{
}

bool CSideMenuArmy::TakesTopLevel(const CUnit& unit) const { return unit.IsArmy(); }

void CSideMenuArmy::FillList(CGuiListbox& list)
{
  if (const CCountry* player = GetPlayer())
    AddUnitRows(list, player->GetUnits(), 0);
}

int32_t CSideMenuArmy::CountAll() const
{
  const CCountry* player = GetPlayer();
  return player != nullptr ? CountUnitRows(player->GetUnits(), 0) : 0;
}

CBaseUnitBrowser::CBaseUnitBrowser(CInGameIdler* controller, const char* windowTemplate,
                                   std::shared_ptr<ExpandedUnits> expanded, bool naval)
    : CUnitBrowser(controller, windowTemplate, std::move(expanded)), m_Naval(naval)
{
}

const CList<CProvince*>* CBaseUnitBrowser::GetBases() const
{
  const CCountry* player = GetPlayer();
  if (player == nullptr)
    return nullptr;
  return m_Naval ? &player->GetNavalBases() : &player->GetAirBases();
}

void CBaseUnitBrowser::FillList(CGuiListbox& list)
{
  if (const CList<CProvince*>* bases = GetBases())
    for (CProvince* province : *bases)
    {
      if (province == nullptr)
        continue;
      // The base's row goes in before its units, which start at depth 1 and so read as belonging
      // to it.
      list.AddItem(std::make_unique<CBaseBrowserEntry>(GetController(), *province, m_Naval), false);
      AddUnitRows(list, (m_Naval ? province->GetNavalBase() : province->GetAirBase()).GetUnits(), 1);
    }
}

// Each base counts as one row even when empty: two bases with three and no units, none expanded,
// give (1 + 3) + (1 + 0) = 5.
int32_t CBaseUnitBrowser::CountAll() const
{
  int32_t count = 0;
  if (const CList<CProvince*>* bases = GetBases())
    for (CProvince* province : *bases)
      if (province != nullptr)
        count += 1 + CountUnitRows((m_Naval ? province->GetNavalBase() : province->GetAirBase()).GetUnits(), 1);
  return count;
}

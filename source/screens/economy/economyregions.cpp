// The economy screen's region list: the regions of the player's provinces, their sorts, the rows opened and
// closed between frames, and the factory details that follow the selected factory.
#include "screens/economy/economyview.h"

#include "country/country.h"
#include "economy/economybuilding.h"
#include "gui/fixedwindow.h"
#include "screens/ingamescreen.h"
#include "gui/listbox.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "province/province.h"
#include "screens/economy/economycomparers.h"
#include "screens/economy/factoryinfowindow.h"
#include "screens/economy/regionentries.h"
#include "screens/elements.h"
#include "state/currentgamestate.h"

#include <algorithm>

namespace
{
// The regions of the country's provinces in the order of the first province of each; land provinces alone unless
// any province counts, and with the player's factories unless empty regions are shown.
template <typename Place> void CollectRegions(const CCountry& country, bool landOnly, bool withEmpty, Place&& place)
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  std::vector<const CRegion*> seen;
  for (const int32_t id : country.GetOwnedProvinces())
  {
    const CProvince* province = state.GetProvince(id);
    // The first region of a province is the one that counts; a province without one cannot place a
    // row.
    if (province == nullptr || province->GetRegions().empty() || province->GetRegions().front() == nullptr)
      continue;
    // A province without a template is treated as not being land. The test comes before the region
    // is marked as seen, so a region first met through a sea province can still enter through a
    // later land province.
    if (landOnly && (province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand()))
      continue;
    const CRegion* region = province->GetRegions().front();
    if (std::find(seen.begin(), seen.end(), region) != seen.end())
      continue;
    // Marked before the factory test, so a region that fails it is not counted again for each
    // further province the country owns there.
    seen.push_back(region);
    if (!withEmpty)
    {
      int32_t factories = 0;
      // The country's own provinces alone are counted: a factory another country owns in the same
      // region does not keep the region in the list.
      for (const int32_t member : region->GetProvinces())
        if (const CProvince* other = state.GetProvince(member);
            other != nullptr && other->GetOwner() == country.GetCountryTag() && HasFactory(*other))
          ++factories;
      if (factories == 0)
        continue;
    }
    place(*region);
  }
}
} // namespace

// Must run before the listbox is emptied, because it asks the listbox which rows it still owns.
// Run afterwards, it would find a destroyed row no longer held and delete it a second time.
void CEconomyView::DropPendingRows()
{
  // Rows the list still holds go with it; a row queued for insertion is the view's alone.
  for (CSingleRegionEntryFactories* row : m_PendingRemovals)
  {
    bool held = false;
    for (int32_t index = 0; m_RegionsListbox != nullptr && index < m_RegionsListbox->GetItemCount(); ++index)
      held = held || m_RegionsListbox->GetItem(index) == row;
    if (!held)
      delete row;
  }
  m_PendingRemovals.clear();
  for (auto& [title, row] : m_PendingInsertions)
    delete row;
  m_PendingInsertions.clear();
  // The details may point at a slot of a row that is about to be destroyed; FillRegionList sets
  // the entry again when it finds the selected factory.
  if (m_FactoryInfo != nullptr)
    m_FactoryInfo->SetCurrentEntry(nullptr);
}

void CEconomyView::RebuildRegionList()
{
  DropPendingRows();
  // The list is emptied before the country is looked up, so without a country it ends up empty
  // rather than out of date.
  if (m_RegionsListbox != nullptr)
    m_RegionsListbox->DeleteAllItems();
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  std::vector<const CRegion*> regions;
  // Land provinces alone lead to a region here, whereas the sorts pass false and also take in
  // regions reached through other provinces.
  CollectRegions(*country, true, m_ShowEmptyRegions, [&regions](const CRegion& region) { regions.push_back(&region); });
  FillRegionList(regions);
}

void CEconomyView::SortRegionList(const CRegionComparer& comparer)
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  std::vector<const CRegion*> regions;
  // Regions are inserted as they are met, so for the number keys equal regions stay in the order
  // of the country's provinces.
  CollectRegions(*country, false, m_ShowEmptyRegions,
                 [&](const CRegion& region) { InsertSorted(regions, region, comparer); });
  FillRegionList(regions);
  // One flag serves all four region sorts, so a click on any of them reverses the direction of the
  // next, whichever it is.
  m_RegionSortDescending = !m_RegionSortDescending;
}

void CEconomyView::FillRegionList(const std::vector<const CRegion*>& regions)
{
  if (m_RegionsListbox == nullptr)
    return;
  // Needed for the sorts, which come here directly; after RebuildRegionList the queues are already
  // empty and this has nothing left to delete.
  DropPendingRows();
  m_RegionsListbox->DeleteAllItems();
  for (const CRegion* region : regions)
  {
    auto title = std::make_unique<CSingleRegionEntryTitle>(GetController(), this, *region);
    // Ownership moves into the list on the next line, so the plain pointer is taken first; it
    // stays valid while the list holds the row.
    CSingleRegionEntryTitle* row = title.get();
    m_RegionsListbox->AddItem(std::move(title), false);
    // A collapsed region gets its title alone, with no factories row made or linked. The record is
    // kept by region and not by row, so it outlives every refill.
    if (IsCollapsed(region))
    {
      row->SetShowSprite(false);
      continue;
    }
    row->SetShowSprite(true);
    auto factories = std::make_unique<CSingleRegionEntryFactories>(*region, this, GetController());
    CSingleRegionEntryFactories* made = factories.get();
    row->SetFactoriesRow(made);
    m_RegionsListbox->AddItem(std::move(factories), false);
    if (m_FactoryInfo == nullptr)
      continue;
    // With nothing selected, the first factory met becomes the selection. Otherwise the rows are
    // new and the old slot is gone, so the details are pointed at the slot that now holds the
    // selected building.
    if (m_SelectedFactory == nullptr && made->GetEntryCount() > 0)
    {
      m_SelectedFactory = made->GetEntry(0)->GetBuilding();
      m_FactoryInfo->SetCurrentEntry(made->GetEntry(0));
    }
    else if (m_SelectedFactory != nullptr)
      for (int32_t index = 0; index < made->GetEntryCount(); ++index)
        if (made->GetEntry(index)->GetBuilding() == m_SelectedFactory)
          m_FactoryInfo->SetCurrentEntry(made->GetEntry(index));
  }
  m_RegionsListbox->Relayout();
}

void CEconomyView::OnSortRegionsByName() { SortRegionList(CRegionNameSort(m_RegionSortDescending)); }
void CEconomyView::OnSortRegionsByDevelopment() { SortRegionList(CDevelopmentIndexSort(m_RegionSortDescending)); }
void CEconomyView::OnSortRegionsByPopulation() { SortRegionList(CPeopleNumberSort(m_RegionSortDescending, false)); }
void CEconomyView::OnSortRegionsByWorkers() { SortRegionList(CPeopleNumberSort(m_RegionSortDescending, true)); }

void CEconomyView::OnEmptyRegionsClicked()
{
  m_ShowEmptyRegions = !m_ShowEmptyRegions;
  // The list is only marked here and rebuilt by the next UpdateRegionList, in province order, so
  // an earlier sort does not carry over.
  m_RegionsDirty = true;
}

void CEconomyView::SetSelectedFactory(const CEconomyBuilding* factory)
{
  m_SelectedFactory = factory;
  if (GetMainWindow() != nullptr)
    ShowElement(GetMainWindow()->GetWindow("economy_paper"), factory != nullptr);
}

void CEconomyView::QueueRegionItemRemoval(CSingleRegionEntryFactories* row)
{
  // A row may be queued once only: the first pass over it in UpdateRegionList destroys it, and a
  // second entry would then reach a dead row.
  if (row != nullptr && std::find(m_PendingRemovals.begin(), m_PendingRemovals.end(), row) == m_PendingRemovals.end())
    m_PendingRemovals.push_back(row);
}

// The view owns the row from here until UpdateRegionList gives it to the list or deletes it. A
// title has at most one waiting row, so a newer one replaces and deletes the older.
void CEconomyView::QueueRegionItemInsert(CSingleRegionEntryTitle* title, CSingleRegionEntryFactories* row)
{
  auto found = m_PendingInsertions.find(title);
  if (found != m_PendingInsertions.end())
  {
    delete found->second;
    found->second = row;
  }
  else
    m_PendingInsertions.emplace(title, row);
}

// Repeated regions are not filtered out here; RemoveCollapsedRegion erases every copy, so a single
// removal is enough to open the region.
void CEconomyView::AddCollapsedRegion(const CRegion* region) { m_CollapsedRegions.push_back(region); }

void CEconomyView::RemoveCollapsedRegion(const CRegion* region)
{
  m_CollapsedRegions.erase(std::remove(m_CollapsedRegions.begin(), m_CollapsedRegions.end(), region),
                           m_CollapsedRegions.end());
}

bool CEconomyView::IsCollapsed(const CRegion* region) const
{
  return std::find(m_CollapsedRegions.begin(), m_CollapsedRegions.end(), region) != m_CollapsedRegions.end();
}

void CEconomyView::UpdateRegionList()
{
  // The rebuild comes first because it discards both queues. Rows opened or closed in the meantime
  // are not lost by that, as FillRegionList goes by m_CollapsedRegions.
  if (m_RegionsDirty)
  {
    RebuildRegionList();
    m_RegionsDirty = false;
  }
  for (CSingleRegionEntryFactories* row : m_PendingRemovals)
  {
    // The details may still point at one of the row's slots.
    if (m_FactoryInfo != nullptr)
      for (int32_t index = 0; index < row->GetEntryCount(); ++index)
        if (m_FactoryInfo->GetCurrentEntry() == row->GetEntry(index))
          m_FactoryInfo->SetCurrentEntry(nullptr);
    // A row the list held comes back as an owning pointer and dies at the end of this block. An
    // empty result means the list did not own it, so it is deleted by hand.
    if (std::unique_ptr<CStandardlistboxItem> owned = m_RegionsListbox->RemoveItem(row, false))
    {
      owned->Hide();
      owned->DestroyWindow();
    }
    else
      delete row;
  }
  m_PendingRemovals.clear();
  if (!m_PendingInsertions.empty())
  {
    // In list order, so that the outcome does not depend on where the rows live in memory.
    for (int32_t index = 0; index < m_RegionsListbox->GetItemCount(); ++index)
    {
      auto* title = dynamic_cast<CSingleRegionEntryTitle*>(m_RegionsListbox->GetItem(index));
      auto found = title != nullptr ? m_PendingInsertions.find(title) : m_PendingInsertions.end();
      if (found == m_PendingInsertions.end())
        continue;
      // The factories row goes directly behind its title and now belongs to the list. The loop
      // meets it at the next index, where the cast to a title fails and it is passed over.
      m_RegionsListbox->InsertOptionAfter(found->second, m_RegionsListbox->GetOptions().Find(title), false);
      // Erased once handed over, so that the clean-up below deletes only the rows that found no
      // title.
      m_PendingInsertions.erase(found);
    }
    // A title no longer in the list takes no row.
    for (auto& [title, row] : m_PendingInsertions)
      delete row;
    m_PendingInsertions.clear();
    m_RegionsListbox->Relayout();
  }
  for (int32_t index = 0; index < m_RegionsListbox->GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CSingleRegionEntry*>(m_RegionsListbox->GetItem(index)))
      row->Update();
}

void CEconomyView::UpdateFactoryDetails()
{
  if (m_FactoryInfo == nullptr)
    return;
  if (m_SelectedFactory == nullptr)
  {
    m_FactoryInfo->HideFactory();
    return;
  }
  // The selected factory is named by the slots that hold it: one gone from every province is dropped.
  bool standing = false;
  // The selected pointer is merely compared, not followed, until a province is found that still
  // holds it, since the building may already be destroyed. Without a country it counts as gone.
  const CCountry* country = GetCountry();
  if (country != nullptr)
    for (const int32_t id : country->GetOwnedProvinces())
      if (const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(id);
          province != nullptr && province->GetProvinceEconomy().GetEconomyBuilding() == m_SelectedFactory)
        standing = true;
  if (!standing)
  {
    SetSelectedFactory(nullptr);
    m_FactoryInfo->HideFactory();
    // The rebuilt list no longer shows the lost factory, and FillRegionList may pick a new
    // selection from it.
    m_RegionsDirty = true;
    return;
  }
  // A factory with nothing standing and nothing in progress leaves the details window as it was.
  if (m_SelectedFactory->GetCurrent() > CFixedPoint() || m_SelectedFactory->IsInProgress())
  {
    m_FactoryInfo->ShowFactory(m_SelectedFactory);
    m_FactoryInfo->Update();
  }
}

void CEconomyView::ClearOtherFactorySelections(const CStandardlistboxItem* keep) const
{
  if (m_RegionsListbox == nullptr)
    return;
  // Passing null for the slot to keep clears the selection of every slot in the list.
  for (int32_t index = 0; index < m_RegionsListbox->GetItemCount(); ++index)
    if (const auto* row = dynamic_cast<const CSingleRegionEntryFactories*>(m_RegionsListbox->GetItem(index)))
      for (int32_t entry = 0; entry < row->GetEntryCount(); ++entry)
        if (CSingleFactoryEntry* slot = row->GetEntry(entry); slot != nullptr && slot != keep)
          slot->ClearSelection();
}

void CEconomyView::OnFactoryRemoved(int32_t province, bool showBuildImage)
{
  if (m_RegionsListbox != nullptr)
    for (int32_t index = 0; index < m_RegionsListbox->GetItemCount(); ++index)
      if (const auto* row = dynamic_cast<const CSingleRegionEntryFactories*>(m_RegionsListbox->GetItem(index)))
        for (int32_t entry = 0; entry < row->GetEntryCount(); ++entry)
          if (CSingleFactoryEntry* slot = row->GetEntry(entry); slot != nullptr && slot->GetProvince() == province)
          {
            if (showBuildImage)
              slot->ShowBuildImage();
            // The slot stays in its row but must let go of the building, which it would otherwise
            // go on pointing at after the removal.
            slot->ForgetBuilding();
          }
  SetSelectedFactory(nullptr);
}

// The economy screen's build panel (the factory templates that can be ordered in the chosen region, and their
// sorts) and resource tab (the traded goods by category or sorted, and the chosen goods' price history).
#include "screens/economy/economyview.h"

#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "gui/fixedwindow.h"
#include "screens/ingamescreen.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "scene/linechartobject.h"
#include "screens/economy/economycomparers.h"
#include "screens/economy/newfactoryitem.h"
#include "screens/economy/resourceitems.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"

#include <vector>

namespace
{
bool IsOffered(const CEconomyBuildingTemplate& buildingTemplate)
{
  return buildingTemplate.GetType() == KEYWORD_ECONOMY_BUILDING;
}

// Goods that refer to a pool goods get no row in the grouped list or in the sorted one.
bool IsTraded(const CEconomyGoodsTemplate& goods) { return goods.GetPoolGoods() == CEconomyGoodsTemplate::NO_POOL_GOODS; }

// The goods sort of the resource tab: by price, or by the player's production of the day before.
class CResourceComparer
{
public:
  CResourceComparer(bool descending, bool byExport, int32_t country)
      : m_Descending(descending), m_ByExport(byExport), m_Country(country)
  {
  }
  // Equal keys count as ascending, so the answer for a tie is m_Descending itself. Ascending, a
  // tie stays behind the goods already placed; descending, it moves in front of them, and goods of
  // one price come out in reverse index order. Descending with 5 in the list and 7 arriving gives
  // true, and 7 goes ahead.
  bool Compare(const CEconomyGoodsTemplate& existing, const CEconomyGoodsTemplate& candidate) const
  {
    const bool ascending = Key(existing) <= Key(candidate);
    return ascending ? m_Descending : !m_Descending;
  }

private:
  int32_t Key(const CEconomyGoodsTemplate& goods) const
  {
    const CWorldMarket& market = *CWorldMarket::GetInstance();
    return (m_ByExport ? market.GetHistoricalSupplyCountry(m_Country, goods.GetIndex()) : market.GetPrice(goods.GetIndex()))
        .GetRaw();
  }

  bool m_Descending;
  bool m_ByExport;
  // Read for the export key alone; the price key does not depend on a country.
  int32_t m_Country;
};

// The colour of the price line: red 0.7, green 0.9, blue 0.4, opaque.
constexpr D3DCOLOR PRICE_LINE_COLOUR = (255u << 24) | (178u << 16) | (229u << 8) | 102u;
} // namespace

// --- Build panel ---

void CEconomyView::FillNewFactoryList()
{
  // Without the window or its listbox nothing is filled and m_NewFactoryListDirty keeps its value,
  // so the list still counts as out of date.
  CGuiListbox* list = m_BuildWindow != nullptr ? m_BuildWindow->GetListbox("new_factory_listbox") : nullptr;
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  const CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
  // The unsorted order is that of the template indices, starting at 1 as in SortNewFactoryList, so
  // both ways of filling the list draw on the same templates.
  for (int32_t index = 1; index < templates.GetTemplateCount(); ++index)
    if (const CEconomyBuildingTemplate* buildingTemplate = templates.GetTemplate(index);
        buildingTemplate != nullptr && IsOffered(*buildingTemplate))
      list->AddItem(std::make_unique<CBuildNewFactoryItem>(GetController(), *buildingTemplate, this, m_BuildRegion), false);
  list->Relayout();
  list->Show();
  if (m_BuildWindow->IsVisible())
    list->Show();
  m_NewFactoryListDirty = false;
}

// Sorts all templates from index 1 on and leaves the IsOffered test to ShowNewFactoryList, so the
// comparer also sees templates that get no row.
void CEconomyView::SortNewFactoryList(const CBuildComparer& comparer)
{
  std::vector<const CEconomyBuildingTemplate*> sorted;
  const CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
  for (int32_t index = 1; index < templates.GetTemplateCount(); ++index)
    if (const CEconomyBuildingTemplate* buildingTemplate = templates.GetTemplate(index))
      InsertSorted(sorted, *buildingTemplate, comparer);
  ShowNewFactoryList(sorted);
  // Turned after the sort, so the next sort click runs the other way. The flag is shared by all
  // the build sorts: a click on name followed by one on cost also changes direction. The comparer
  // holds its own copy of the old value and is not affected.
  m_BuildSortDescending = !m_BuildSortDescending;
}

void CEconomyView::ShowNewFactoryList(const std::vector<const CEconomyBuildingTemplate*>& templates)
{
  CGuiListbox* list = m_BuildWindow != nullptr ? m_BuildWindow->GetListbox("new_factory_listbox") : nullptr;
  if (list == nullptr)
    return;
  // The list is hidden while its rows are replaced and comes back below only if the build window
  // itself is visible.
  list->Hide();
  list->DeleteAllItems();
  for (const CEconomyBuildingTemplate* buildingTemplate : templates)
    if (IsOffered(*buildingTemplate))
      list->AddItem(std::make_unique<CBuildNewFactoryItem>(GetController(), *buildingTemplate, this, m_BuildRegion), false);
  list->Relayout();
  if (m_BuildWindow->IsVisible())
    list->Show();
  m_NewFactoryListDirty = false;
}

// The comparer is a temporary that lives until SortNewFactoryList returns, which is long enough
// because the sort keeps no reference to it.
void CEconomyView::OnSortNewFactoriesByName() { SortNewFactoryList(CFactoryNameSort(m_BuildSortDescending)); }
void CEconomyView::OnSortNewFactoriesByInput() { SortNewFactoryList(CFactoryResourcesSort(m_BuildSortDescending, true)); }
void CEconomyView::OnSortNewFactoriesByOutput() { SortNewFactoryList(CFactoryResourcesSort(m_BuildSortDescending, false)); }
void CEconomyView::OnSortNewFactoriesByWorkforce() { SortNewFactoryList(CFactoryWorkforceSort(m_BuildSortDescending)); }

void CEconomyView::OnSortNewFactoriesByCost()
{
  // Cost and build time depend on the country that builds. Without one there is no sort, and the
  // direction is not turned either.
  if (const CCountry* country = GetCountry())
    SortNewFactoryList(CFactoryCostSort(m_BuildSortDescending, *country));
}

void CEconomyView::OnSortNewFactoriesByTime()
{
  if (const CCountry* country = GetCountry())
    SortNewFactoryList(CFactoryTimeSort(m_BuildSortDescending, *country));
}

// --- Resources ---

void CEconomyView::BuildGroupedResourceList()
{
  if (m_ResourcesListbox == nullptr)
    return;
  m_ResourcesListbox->DeleteAllItems();
  const CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
  for (const std::unique_ptr<CEconomyGoodsGroup>& group : goods.GetGroups())
  {
    if (group == nullptr)
      continue;
    // The heading goes in before the members are tested, so a group without any traded goods still
    // shows its heading.
    m_ResourcesListbox->AddItem(std::make_unique<CResourceListCategoryItem>(*group, GetController()), false);
    for (const int32_t index : group->GetMembers())
      if (const CEconomyGoodsTemplate* member = goods.GetTemplate(index); member != nullptr && index > 0 && IsTraded(*member))
        m_ResourcesListbox->AddItem(std::make_unique<CResourceListResourceItem>(*member, GetController(), this), false);
  }
  m_ResourcesListbox->Relayout();
}

void CEconomyView::OnGroupsClicked()
{
  BuildGroupedResourceList();
  // The grouped list does not read the flag, but the click turns it all the same: a price sort, a
  // click on the groups and another price sort give the same direction twice.
  m_ResourceSortDescending = !m_ResourceSortDescending;
}

void CEconomyView::SortResourcesByPrice() { SortResources(false); }

void CEconomyView::SortResourcesByExport() { SortResources(true); }

void CEconomyView::SortResources(bool byExport)
{
  if (m_ResourcesListbox == nullptr)
    return;
  m_ResourcesListbox->Hide();
  m_ResourcesListbox->DeleteAllItems();
  // The direction is copied into the comparer here, so turning the flag further down cannot
  // disturb this sort.
  const CResourceComparer comparer(m_ResourceSortDescending, byExport,
                                   CCurrentGameState::GetInstance()->GetLocalCountry().GetIndex());
  const CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
  std::vector<const CEconomyGoodsTemplate*> sorted;
  for (int32_t index = 1; index < goods.GetTemplateCount(); ++index)
    InsertSorted(sorted, *goods.GetTemplate(index), comparer);
  // Pool goods took part in the sorting and are dropped here; the order of the remaining goods is
  // unaffected.
  for (const CEconomyGoodsTemplate* member : sorted)
    if (IsTraded(*member))
      m_ResourcesListbox->AddItem(std::make_unique<CResourceListResourceItem>(*member, GetController(), this), false);
  m_ResourceSortDescending = !m_ResourceSortDescending;
  m_ResourcesListbox->Relayout();
  m_ResourcesListbox->Show();
}

void CEconomyView::ScalePriceHistory(std::vector<float>& values) const
{
  CFixedWindow* view = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("resource_view") : nullptr;
  CIcon* chart = view != nullptr ? view->GetIcon("resources_linechart") : nullptr;
  // The upper 16 bits of the packed sprite size serve as the height. A missing chart gives 0, and
  // the scaling below then flattens positive prices to 0.
  const float height = chart != nullptr ? static_cast<float>(chart->GetSpriteSize() >> 16) : 0.0f;
  float highest = -1.0f;
  for (const float value : values)
    highest = value > highest ? value : highest;
  // Returning here leaves the values as they are and keeps the division below from meeting a zero.
  if (values.empty() || highest <= 0.0f)
    return;
  // The highest price lands at 45 percent of the chart height and the others keep their proportion
  // to it. With height 200 and highest 8 the factor is 90 / 8 = 11.25, so a price of 4 is drawn at
  // 45.
  for (float& value : values)
    value = value * ((height * 0.45f) / highest);
}

void CEconomyView::ShowPriceHistory(int32_t goods)
{
  if (goods <= 0)
    return;
  CFixedWindow* view = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("resource_view") : nullptr;
  CIcon* icon = view != nullptr ? view->GetIcon("resources_linechart") : nullptr;
  // An icon whose sprite is of another kind fails the cast and is left alone, like a missing
  // window or icon.
  auto* chart = icon != nullptr ? dynamic_cast<CLineChartObject*>(icon->GetSprite()) : nullptr;
  if (chart == nullptr)
    return;
  std::vector<float> values;
  // Raw prices are thousandths: 2500 becomes 2.5. They must be converted and scaled before the
  // samples are built, because the samples copy the values.
  for (const CFixedPoint price : CWorldMarket::GetInstance()->GetPriceHistory(goods))
    values.push_back(static_cast<float>(price.GetRaw()) / 1000.0f);
  ScalePriceHistory(values);
  // A history shorter than the market keeps draws the points it has, spread over the chart as 30 would be.
  std::vector<TLineChartSample<float>> samples;
  const float last = static_cast<float>(CWorldMarket::PRICE_HISTORY_LENGTH - 1);
  for (size_t index = 0; index < values.size(); ++index)
  {
    TLineChartSample<float> sample;
    sample.value = values[index];
    // The divisor is the full history length less one, not the number of points at hand. With 30
    // kept, the thirtieth point sits at 29 / 29 = 1, while a history of ten ends at 9 / 29, about
    // 0.31.
    sample.c0 = static_cast<float>(index) / last;
    sample.c1 = LineChartColour(PRICE_LINE_COLOUR);
    samples.push_back(sample);
  }
  chart->SetPoints(samples);
}

void CEconomyView::ClearOtherResourceSelections()
{
  if (m_ResourcesListbox == nullptr)
    return;
  // Category headings fail the cast and are skipped. The row to be kept is found through
  // m_SelectedGoods, so that must already name the new choice when this is called.
  for (int32_t index = 0; index < m_ResourcesListbox->GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CResourceListResourceItem*>(m_ResourcesListbox->GetItem(index));
        row != nullptr && row->GetGoods().GetIndex() != m_SelectedGoods)
      row->ClearBackground();
}

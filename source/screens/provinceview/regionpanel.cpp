// The province view's lower part: the shown province's region with its figures and its factories' pips.
#include "screens/provinceview/provinceview.h"

#include "config/defines.h"
#include "core/numberformat.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "map/region.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/provinceview/factorypluppentry.h"
#include "screens/provinceview/specialbuildings.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The sums over a region's provinces.
struct SRegionFigures
{
  int64_t population = 0;
  // The population total before the current one; RefreshRegion shows the difference between the
  // two as the region's growth or loss.
  int64_t previous = 0;
  CFixedPoint income;
  CFixedPoint services;
  CFixedPoint consumption;
  // A sum of raw fixed-point values, a thousand to the unit, and not of whole units; RefreshRegion
  // turns the average back with FromRaw.
  int64_t development = 0;
  int64_t workers = 0;
  // Counts the provinces actually found in the state, since it serves as the divisor of the
  // development average.
  int32_t provinces = 0;
  int32_t factories = 0;
};

// Walks the region's province ids once and adds up everything the panel and its tooltips need.
// Nothing is cached, so each call reads the state anew; without a state all sums stay zero.
SRegionFigures SumRegion(const CRegion& region)
{
  SRegionFigures figures;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  for (const int32_t id : region.GetProvinces())
  {
    // An id without a province is left out of every sum and of the province count, so it does not
    // pull the average down.
    const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
    if (province == nullptr)
      continue;
    const CPopulationPyramid& population = province->GetPopulation();
    figures.population += population.GetTotalPopulation();
    figures.previous += population.GetPreviousTotal();
    figures.workers += population.GetWorkers();
    CProvinceEconomy& economy = const_cast<CProvince*>(province)->GetProvinceEconomy();
    figures.income = figures.income + economy.GetIncome();
    figures.services = figures.services + economy.GetServices();
    figures.consumption = figures.consumption + economy.GetConsumption();
    figures.development += economy.GetDevelopmentIndex().GetValue().GetRaw();
    const CEconomyBuilding* factory = economy.GetEconomyBuilding();
    // A factory counts once some part of it stands, that is, when its current size is above zero.
    // The type test keeps other kinds of economy building out of the figure.
    if (factory != nullptr && factory->GetCurrent() > CFixedPoint() &&
        factory->GetTemplate()->GetType() == KEYWORD_ECONOMY_BUILDING)
      ++figures.factories;
    ++figures.provinces;
  }
  return figures;
}

// The value is narrowed to 32 bits for FormatLargeNumber, so callers must pass amounts that fit.
CString Large(int64_t value, int decimals) { return FormatLargeNumber(static_cast<int32_t>(value), decimals); }
} // namespace

const CRegion* CProvinceView::GetRegion() const
{
  // A province may belong to several regions; the first one in its list is the one shown. Null
  // stands both for no province and for a province without a region, and callers must test for it.
  return m_Province != nullptr && !m_Province->GetRegions().empty() ? m_Province->GetRegions().front() : nullptr;
}

// Fills the lower part from scratch for the shown province's region: first the name, then emptied
// boxes, then the summed figures, and last the rows of the boxes. Without a region or a folder the
// elements keep their former contents.
void CProvinceView::RefreshRegion()
{
  const CRegion* region = GetRegion();
  if (region == nullptr || m_Folder == nullptr)
    return;
  CString name = region->GetName();
  name.ToUpper();
  SetElementText(m_Folder, "region_text", name);
  // The boxes are looked up in both windows, and one that is missing is passed over. Emptying them
  // is what forces new rows: the two box refreshes compare only numbers, so going from a region
  // with three factories to another with three would otherwise keep the old pips.
  for (CFixedWindow* window : {m_Folder, m_Window})
    for (const char* list : {"region_factory_box", "region_spec_building_box"})
      if (CGuiListbox* box = window != nullptr ? window->GetListbox(list) : nullptr)
        box->DeleteAllItems();

  const SRegionFigures figures = SumRegion(*region);
  // With no province found the divisor becomes 1, which gives an average of 0 instead of a
  // division by zero.
  const int32_t provinces = figures.provinces == 0 ? 1 : figures.provinces;
  const int32_t free = region->GetFreeWorkers();
  // The share of free workers among all of the region's workers, with 0 when there are none. For
  // 300 free of 2000 the ratio is 0.15, shown as 15%.
  const double ratio = figures.workers == 0 ? 0.0 : static_cast<double>(free) / static_cast<double>(figures.workers);
  // The string is split before the d because d is a hexadecimal digit and would be read as part of
  // the escape; R is not one, so the red code needs no split.
  const char* share = ratio < 0.0 ? "\xA7R" : "\xA7" "d";
  SetElementText(m_Folder, "region_workers_val",
                 Large(free, 1) + share + " (" + CString(static_cast<int32_t>(std::nearbyint(ratio * 100.0))) + "%)" +
                     "\xA7!");
  // A shrinking region turns red: from 1250 down to 1200 people the bracket holds -50 in red. An
  // unchanged population takes the other colour.
  const char* change = figures.population < figures.previous ? "\xA7R" : "\xA7" "d";
  SetElementText(m_Folder, "region_pop_val",
                 Large(figures.population, 1) + change + " (" + Large(figures.population - figures.previous, 1) +
                     change + ")" + "\xA7!");
  // The average is still a raw value. Raw indices of 300, 600 and 900 add up to 1800, divided by 3
  // give 600, which is 0.6 and is shown as 60 percent.
  const int32_t average = static_cast<int32_t>(figures.development / provinces);
  SetElementText(m_Folder, "region_di_val", CString(CFixedPoint::FromRaw(average) * 100, 1) + "%");
  if (CIcon* arrow = m_Folder->GetIcon("icon_arrow"))
    arrow->SetFrame(average < 0 ? 2 : 1);
  const CFixedPoint income = figures.income + figures.services + figures.consumption;
  // Raw thousandths are rounded to whole units, so 12600 becomes 13. The colour below is chosen
  // from the raw sum, so -400 rounds to zero and is still red.
  const auto whole = static_cast<int32_t>(std::nearbyint(static_cast<double>(income.GetRaw()) / 1000.0));
  SetElementText(m_Folder, "region_income",
                 CString(income.GetRaw() < 0 ? "\xA7R" : "\xA7" "d") + FormatLargeNumber(whole, 2));
  // Factories standing against the number allowed in a region; the define is fixed-point, hence
  // the division by 1000, which makes 5000 read as 5.
  SetElementText(m_Folder, "region_industry_text",
                 CString(figures.factories) + "/" +
                     CString(GetDefine(DEFINE_ECONOMY_FACTORIES_PER_REGION).GetRaw() / 1000));
  if (CGuiListbox* slots = m_Window != nullptr ? m_Window->GetListbox("region_spec_building_box") : nullptr)
    slots->Relayout();
  RefreshSpecialBuildingBox(*region);
  RefreshFactoryBox(*region);
  RefreshSpecialBuildingBox(*region);
}

void CProvinceView::RefreshFactoryBox(const CRegion& region)
{
  CGuiListbox* box = m_Folder != nullptr ? m_Folder->GetListbox("region_factory_box") : nullptr;
  if (box == nullptr)
    return;
  std::vector<CEconomyBuilding*> factories;
  region.CollectBuildings(factories, KEYWORD_ECONOMY_BUILDING);
  // Counts the pips that stand for a factory, leaving out the empty ones. If that number equals
  // the region's factories the rows are kept, and with no factories a box of empty pips passes
  // too; only a box without rows is then filled.
  int32_t shown = 0;
  for (int32_t index = 0; index < box->GetItemCount(); ++index)
    if (const auto* pip = dynamic_cast<const CFactoryPluppEntry*>(box->GetItem(index)); pip != nullptr &&
                                                                                      pip->GetFactory() != nullptr)
      ++shown;
  // The overlays show the factories as they were when the row was built.
  if (shown == static_cast<int32_t>(factories.size()) && box->GetItemCount() > 0)
    return;
  box->DeleteAllItems();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  for (const CEconomyBuilding* factory : factories)
  {
    // The id of the province whose economy holds this very factory, found by comparing pointers;
    // it stays 0 if none of the region's provinces does.
    int32_t site = 0;
    for (const int32_t id : region.GetProvinces())
      if (const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
          province != nullptr && province->GetProvinceEconomy().GetEconomyBuilding() == factory)
        site = id;
    box->AddItem(std::make_unique<CFactoryPluppEntry>(&m_Screen,
                                                      CString("GFX_factory_plupp_") + factory->GetTemplate()->GetKey(),
                                                      factory, site, *this),
                 false);
  }
  // Empty pips fill the row up to FACTORY_PIPS. A region with more factories than that keeps a pip
  // for each, since the loop then adds nothing.
  while (box->GetItemCount() < FACTORY_PIPS)
    box->AddItem(
        std::make_unique<CFactoryPluppEntry>(&m_Screen, CString("GFX_factory_plupp_nofactory"), nullptr, 0, *this),
        false);
  box->Relayout();
}

// Picks the text by the name of the element under the pointer; an icon and its value share one
// tooltip. A name that is not listed here gives an empty tip.
SToolTipText CProvinceView::GetRegionTooltip(const CString& name) const
{
  SToolTipText tip;
  const CRegion* region = GetRegion();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (name == "region_text")
  {
    if (region == nullptr)
      return tip;
    tip.title = Localised("REGION") + " \xA7Y" + region->GetName() + "\xA7W";
    for (const int32_t id : region->GetProvinces())
      if (const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr)
        tip.title = tip.title + "\n" + province->GetName();
  }
  else if (name == "region_pop" || name == "region_pop_val")
    tip.title = Localised("PV_REGION_POP_IRO");
  else if (name == "region_workers" || name == "region_workers_val")
  {
    tip.title = Localised("PV_REGION_WORKERS_IRO");
    if (region != nullptr)
      tip.text = Localised("WORKFORCE_DELAYED") + "\xA7G" + CString(static_cast<int32_t>(SumRegion(*region).workers)) +
                 "\xA7W / \xA7Y" + CString(region->GetFreeWorkers()) + "\xA7W";
  }
  else if (name == "region_di" || name == "region_di_val")
    tip.title = Localised("PV_REGION_DI_IRO");
  else if (name == "region_industry_icon" || name == "region_industry_text")
    tip.title = Localised("PV_REGION_INDUSTRY_IRO");
  else if (name == "big_dollar" || name == "region_income" || name == "region_income_label")
  {
    tip.title = Localised("PV_REGION_INCOME_IRO") + "\n";
    if (region != nullptr)
    {
      // Shows separately the three parts that RefreshRegion adds up into the one income figure.
      const SRegionFigures figures = SumRegion(*region);
      tip.title = tip.title + Localised("SERVICE_VALUE") + ": \xA7Y" + CString(figures.services, 2) + "\xA7W$\n" +
                  Localised("ECO_INCOME") + ": \xA7Y" + CString(figures.income, 2) + "\xA7W$\n" +
                  Localised("CONSUMPTION_VALUE") + ": \xA7Y" + CString(figures.consumption, 2) + "\xA7W$\n" +
                  Localised("REGIONRANK") + ": \xA7Y" + CString(region->GetEconomyRank()) + "\xA7W";
    }
    tip.text = Localised("REGION_INCOME_DRO");
  }
  return tip;
}

void CProvinceView::BuildSpecialBuildingCatalogue()
{
  CGuiListbox* catalogue = m_SpecialBuildings != nullptr ? m_SpecialBuildings->GetListbox("new_spec_buildings") : nullptr;
  if (catalogue == nullptr)
    return;
  catalogue->DeleteAllItems();
  const CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
  // Starts at 1 because a slot row uses template index 0 to mean that it has no building.
  for (int32_t index = 1; index < templates.GetTemplateCount(); ++index)
    if (const CEconomyBuildingTemplate* kind = templates.GetTemplate(index);
        kind != nullptr && kind->GetType() == KEYWORD_SPECIAL_BUILDING)
      catalogue->AddItem(std::make_unique<CNewSpecBuildingEntry>(&m_Screen, *kind, *this), false);
  catalogue->Relayout();
}

// Keeps one row for each of the player's special buildings in the region, plus at most one vacant
// row for a new one, and sets the flag that tells whether one is under construction.
void CProvinceView::RefreshSpecialBuildingBox(const CRegion& region)
{
  CGuiListbox* slots = m_Window != nullptr ? m_Window->GetListbox("region_spec_building_box") : nullptr;
  if (slots == nullptr || m_Province == nullptr)
    return;
  std::vector<CEconomyBuilding*> buildings;
  // Only the player's own buildings are listed, whereas the factory box takes those of the whole
  // region.
  region.CollectBuildingsOfCountry(buildings, KEYWORD_SPECIAL_BUILDING, m_Screen.GetPlayerTag());
  int32_t filled = 0;
  m_SpecialBuildingInProgress = false;
  for (int32_t index = 0; index < slots->GetItemCount(); ++index)
    if (const auto* slot = dynamic_cast<const CSpecBuildingEntry*>(slots->GetItem(index));
        slot != nullptr && slot->GetBuilding() != nullptr)
    {
      ++filled;
      m_SpecialBuildingInProgress = m_SpecialBuildingInProgress || slot->GetBuilding()->IsInProgress();
    }
  const bool controlled = IsControlledByPlayer();
  // Rows are rebuilt when their number no longer fits, for example one filled row against two
  // buildings. The second test covers a region without buildings, whose empty box must still
  // receive its vacant row.
  if (filled != static_cast<int32_t>(buildings.size()) || (filled == 0 && slots->GetItemCount() == 0))
  {
    slots->DeleteAllItems();
    int32_t added = 0;
    for (const CEconomyBuilding* building : buildings)
    {
      slots->AddItem(std::make_unique<CSpecBuildingEntry>(&m_Screen, building->GetProvince(), building, *this), false);
      ++added;
    }
    const int32_t limit = GetDefine(DEFINE_ECONOMY_FACTORIES_PER_REGION).GetRaw() / 1000;
    // With a limit of 5, four buildings leave a vacant row and five do not. The test for zero
    // gives one even if the limit is 0, but in each case only where the player controls the shown
    // province.
    if ((added < limit || added == 0) && controlled)
      slots->AddItem(std::make_unique<CSpecBuildingEntry>(&m_Screen, m_Province->GetId(), nullptr, *this), false);
    slots->Relayout();
    // The rows just made decide at once, not a frame later.
    m_SpecialBuildingInProgress = std::any_of(buildings.begin(), buildings.end(),
                                              [](const CEconomyBuilding* building) { return building->IsInProgress(); });
  }
}

void CProvinceView::OpenSpecialBuildings()
{
  ShowElement(m_Folder, false);
  ShowElement(m_SpecialBuildings, true);
}

// Asks the rows of the slot box and not the region, so the answer covers the player's buildings as
// of the last refresh of that box.
bool CProvinceView::HasSpecialBuildingOf(const CEconomyBuildingTemplate& buildingTemplate) const
{
  CGuiListbox* slots = m_Window != nullptr ? m_Window->GetListbox("region_spec_building_box") : nullptr;
  if (slots == nullptr)
    return false;
  for (int32_t index = 0; index < slots->GetItemCount(); ++index)
    if (const auto* slot = dynamic_cast<const CSpecBuildingEntry*>(slots->GetItem(index));
        slot != nullptr && slot->GetBuilding() != nullptr &&
        slot->GetBuilding()->GetTemplate()->GetIndex() == buildingTemplate.GetIndex())
      return true;
  return false;
}

void CProvinceView::RemoveSpecialBuildingSlot(int32_t province, int32_t templateIndex)
{
  CGuiListbox* slots = m_Window != nullptr ? m_Window->GetListbox("region_spec_building_box") : nullptr;
  if (slots == nullptr)
    return;
  for (int32_t index = 0; index < slots->GetItemCount(); ++index)
    if (auto* slot = dynamic_cast<CSpecBuildingEntry*>(slots->GetItem(index));
        slot != nullptr && slot->GetBuilding() != nullptr && slot->GetProvince() == province &&
        slot->GetBuilding()->GetTemplate()->GetIndex() == templateIndex)
    {
      // The search ends with the removal, because the slot and the positions in the list no longer
      // hold after it.
      slots->RemoveItem(slot, true);
      return;
    }
}

/*
 * Builds the economy screen's region rows: a title with figures summed over the region's
 * provinces, and a row of factory slots that the title's button opens and closes. Opening creates
 * the factories row, which fills its list with the player's factories and pads it with empty
 * slots. Updates and tooltip requests pass from that row to its slots. A slot keeps a plain
 * pointer to its building, so its Update, click and tooltip code first check that the province
 * still holds that building. Clicks go to the view, which selects the factory or opens the build
 * panel for the region.
 */
#include "screens/economy/regionentries.h"

#include "config/defines.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "economy/construction.h"
#include "economy/economybuilding.h"
#include "economy/economybuildingtooltip.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "graphics/torgraphics.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "map/region.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "screens/economy/economy_local.h"
#include "screens/economy/economyview.h"
#include "screens/economy/factoryinfowindow.h"
#include "screens/economy/factoryplupps.h"
#include "screens/elements.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <string>

using namespace economyview;

namespace
{
bool HasSprite(CInGameIdler* controller, const CString& name)
{
  return controller != nullptr && controller->GetGraphics() != nullptr &&
         controller->GetGraphics()->FindSpriteType(name) != nullptr;
}

// A building at level zero still counts while it is in progress, so a factory under its first
// construction occupies its slot instead of looking empty.
bool IsPresent(const CEconomyBuilding* building)
{
  return building != nullptr && (building->GetCurrent() > CFixedPoint() || building->IsInProgress());
}
} // namespace

// Presence alone is not enough: a building of another template type, or one without a template,
// does not count as a factory here.
bool HasFactory(const CProvince& province)
{
  const CEconomyBuilding* building = province.GetProvinceEconomy().GetEconomyBuilding();
  return IsPresent(building) && building->GetTemplate() != nullptr &&
         building->GetTemplate()->GetType() == KEYWORD_ECONOMY_BUILDING;
}

// Compares addresses and does not read through the building pointer, so it can be asked about a
// building that may no longer exist. A null building or an unknown province gives false, which
// also covers the empty slots created with province 0.
bool StandsIn(const CEconomyBuilding* building, int32_t province)
{
  const CProvince* found = building != nullptr ? CCurrentGameState::GetInstance()->GetProvince(province) : nullptr;
  return found != nullptr && found->GetProvinceEconomy().GetEconomyBuilding() == building;
}

// --- Title ---

CSingleRegionEntryTitle::CSingleRegionEntryTitle(CInGameIdler* controller, CEconomyView* view, const CRegion& region)
    : CSingleRegionEntry(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Region(region),
      m_View(view), m_Controller(controller)
{
  if (CFixedWindow* window = GetWindow())
  {
    SetElementText(window, "region_name", region.GetName());
    m_Bindings.Attach(window, "show_button", m_ShowObserver);
  }
}

CSingleRegionEntryTitle::~CSingleRegionEntryTitle()
{
  // The button was bound to an observer belonging to this title, so the binding has to be undone
  // before the title is destroyed.
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

void CSingleRegionEntryTitle::SetShowSprite(bool open)
{
  if (CButton* button = GetWindow() != nullptr ? GetWindow()->GetButton("show_button") : nullptr)
    button->SetSpriteType(CString(open ? "GFX_region_minus" : "GFX_region_plus"));
}

void CSingleRegionEntryTitle::Update()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || !IsShown())
    return;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // The sums are 64-bit so that adding up many provinces does not overflow before the results are
  // narrowed for display.
  int64_t count = 0;
  int64_t development = 0;
  int64_t population = 0;
  int64_t workers = 0;
  for (const int32_t id : m_Region.GetProvinces())
  {
    ++count;
    if (const CProvince* province = state.GetProvince(id))
    {
      development += province->GetProvinceEconomy().GetDVI().GetRaw();
      population += province->GetPopulation().GetTotalPopulation();
      workers += province->GetPopulation().GetWorkers();
    }
  }
  // Raw values are thousandths. Two provinces with raw 400 and 601 sum to 1001, the integer
  // division gives 500, which is 0.5, and the label reads "50%". A region without provinces shows
  // zero instead of dividing by it.
  const CFixedPoint mean = CFixedPoint::FromSaturatedRaw(count != 0 ? development / count : 0);
  SetElementText(window, "DI_number", CString(mean * 100, 0) + "%");
  SetElementText(window, "population_number",
                 FormatColouredValue(static_cast<int32_t>(population), CString(), CString("\xA7!"), false));
  if (workers < 1)
    SetElementText(window, "workers_number", CString("0"));
  else
  {
    const int64_t free = m_Region.GetFreeWorkers();
    // The ratio is taken in 1/32768 steps and then scaled to percent, rounding down. With 250 free
    // of 1000 workers, 250 * 32768 / 1000 is 8192, times 100 is 819200, and the shift by 15 gives
    // 25. The branch above keeps the divisor at 1 or more, and the result is capped at 100.
    int64_t percent = (free * 32768 / workers) * 100 >> 15;
    if (percent > 100)
      percent = 100;
    SetElementText(window, "workers_number",
                   FormatColouredValue(static_cast<int32_t>(free), CString(), CString("\xA7!"), false) + " (" +
                       CString(static_cast<int32_t>(percent)) + "%)");
  }
}

void CSingleRegionEntryTitle::OnShowButton()
{
  if (m_View == nullptr)
    return;
  // A non-null m_Factories means the region is open. On closing, the row is handed to the view for
  // removal and the pointer is cleared at once, so the next click takes the opening path and
  // creates a new row. The selected factory is reset as well, and the view's record of collapsed
  // regions is kept in step with the button's sprite.
  if (m_Factories != nullptr)
  {
    SetShowSprite(false);
    m_View->QueueRegionItemRemoval(m_Factories);
    m_Factories = nullptr;
    m_View->SetSelectedFactory(nullptr);
    m_View->AddCollapsedRegion(&m_Region);
  }
  else
  {
    SetShowSprite(true);
    m_Factories = new CSingleRegionEntryFactories(m_Region, m_View, m_Controller);
    m_View->QueueRegionItemInsert(this, m_Factories);
    m_View->RemoveCollapsedRegion(&m_Region);
  }
}

SToolTipText CSingleRegionEntryTitle::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CString name = LayoutName(element);
  if (name == "DI_number" || name == "DI_icon")
    tip.title = Localised("ECO_DI_SHORT");
  else if (name == "population_number" || name == "population_icon")
    tip.title = Localised("ECO_POP_SHORT");
  else if (name == "workers_number" || name == "workers_icon")
    tip.title = Localised("WORKFORCE_FREE_REGION");
  else if (name == "show_button")
    tip.title = Localised("SHOW_HIDE_SHORT");
  return tip;
}

// --- Factories row ---

CSingleRegionEntryFactories::CSingleRegionEntryFactories(const CRegion& region, CEconomyView* view,
                                                         CInGameIdler* controller)
    : CSingleRegionEntry(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Region(region),
      m_View(view), m_Controller(controller)
{
  m_Box = GetWindow() != nullptr ? GetWindow()->GetListbox("factory_box") : nullptr;
  if (m_Box != nullptr)
    FillFactories();
}

CSingleRegionEntryFactories::~CSingleRegionEntryFactories()
{
  // The slots are deleted through the list while the GUI still knows it; if the list has already
  // gone, it must not be touched.
  if (m_Box != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_Box))
    m_Box->DeleteAllItems();
}

// Rebuilds the whole list, so entry pointers taken from it earlier are invalid afterwards.
// Provinces of other owners are skipped, then the list is padded up to the number of slots that
// the define grants per region, whose raw value is in thousandths: 5000 means 5 slots.
void CSingleRegionEntryFactories::FillFactories()
{
  if (m_Box == nullptr)
    return;
  m_Box->DeleteAllItems();
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountry* country = m_View != nullptr ? m_View->GetCountry() : nullptr;
  const CCountryTag tag = country != nullptr ? country->GetCountryTag() : CCountryTag();
  const int64_t perRegion = GetDefine(DEFINE_ECONOMY_FACTORIES_PER_REGION).GetRaw();
  int32_t taken = 0;
  int32_t owned = 0;
  for (const int32_t id : m_Region.GetProvinces())
  {
    const CProvince* province = state.GetProvince(id);
    if (province == nullptr || province->GetOwner() != tag)
      continue;
    // Counted before the factory test, because owned provinces without a factory are what decide
    // how many empty slots may be used.
    ++owned;
    if (!HasFactory(*province) || int64_t{taken} * 1000 > perRegion)
      continue;
    ++taken;
    m_Box->AddItem(std::make_unique<CSingleFactoryEntry>(id, province->GetProvinceEconomy().GetEconomyBuilding(),
                                                         m_Controller, m_View, m_Box, m_Region),
                   false);
  }
  const int32_t slots = static_cast<int32_t>(perRegion / 1000);
  while (m_Box->GetItemCount() < slots)
  {
    auto empty = std::make_unique<CSingleFactoryEntry>(0, nullptr, m_Controller, m_View, m_Box, m_Region);
    // A slot is usable while its position, counted from 1, does not exceed the number of owned
    // provinces. With 5 slots, 4 owned provinces and 2 factories, the third and fourth slots are
    // enabled and the fifth is disabled.
    empty->EnableSlot(m_Box->GetItemCount() + 1 <= owned);
    m_Box->AddItem(std::move(empty), false);
  }
  m_Box->Relayout();
}

int32_t CSingleRegionEntryFactories::GetEntryCount() const { return m_Box != nullptr ? m_Box->GetItemCount() : 0; }

CSingleFactoryEntry* CSingleRegionEntryFactories::GetEntry(int32_t index) const
{
  // Gives null for a missing list or an item of another type, which is why the loops below test
  // each entry before using it.
  return m_Box != nullptr ? dynamic_cast<CSingleFactoryEntry*>(m_Box->GetItem(index)) : nullptr;
}

void CSingleRegionEntryFactories::Update()
{
  for (int32_t index = 0; index < GetEntryCount(); ++index)
    if (CSingleFactoryEntry* entry = GetEntry(index))
      entry->Update();
}

bool CSingleRegionEntryFactories::ContainsElement(const CGuiObject* element) const
{
  for (int32_t index = 0; index < GetEntryCount(); ++index)
    if (const CSingleFactoryEntry* entry = GetEntry(index); entry != nullptr && entry->Contains(element))
      return true;
  return false;
}

SToolTipText CSingleRegionEntryFactories::GetToolTip(const CGuiObject* element) const
{
  // The first slot that contains the element answers; an element outside all slots gets an empty
  // tooltip.
  for (int32_t index = 0; index < GetEntryCount(); ++index)
    if (const CSingleFactoryEntry* entry = GetEntry(index); entry != nullptr && entry->Contains(element))
      return entry->GetToolTip(element);
  return SToolTipText();
}

// --- One slot ---

CSingleFactoryEntry::CSingleFactoryEntry(int32_t province, const CEconomyBuilding* building, CInGameIdler* controller,
                                         CEconomyView* view, CGuiListbox* box, const CRegion& region)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Province(province),
      m_Building(building), m_Controller(controller), m_View(view), m_Box(box), m_Region(region)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  m_LevelBox = window->GetListbox("factory_lvl_listbox");
  m_CheckBox = dynamic_cast<CCheckBox*>(window->GetCheckBox("factory_checkbox"));
  // The building is read here without a check against its province, so the caller must pass one
  // that currently exists, as FillFactories does by taking it straight from the province, or null
  // for an empty slot.
  if (IsPresent(m_Building))
  {
    SetFactoryImage();
    if (m_LevelBox != nullptr)
    {
      m_LevelBox->DeleteAllItems();
      m_LevelBox->AddItem(std::make_unique<CFactoryLevelPlupps>(controller, *m_Building, false), true);
    }
  }
  else
    ShowBuildImage();
  if (m_CheckBox != nullptr)
    m_CheckBox->AddObserver(&m_BoxObserver);
}

CSingleFactoryEntry::~CSingleFactoryEntry()
{
  // The checkbox holds the address of this entry's observer, so it is removed while the GUI still
  // knows the checkbox. The level list is emptied under the same condition.
  if (m_CheckBox != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_CheckBox))
    m_CheckBox->RemoveObserver(&m_BoxObserver);
  if (m_LevelBox != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_LevelBox))
    m_LevelBox->DeleteAllItems();
}

bool CSingleFactoryEntry::HasPresentBuilding() const { return IsPresent(m_Building); }

void CSingleFactoryEntry::SetFactoryImage()
{
  if (m_CheckBox == nullptr)
    return;
  // A slot without a present building, or whose building has no template to name a picture, falls
  // back to the build image.
  if (!IsPresent(m_Building) || m_Building->GetTemplate() == nullptr)
  {
    ShowBuildImage();
    return;
  }
  const CString sprite = CString("GFX_") + m_Building->GetTemplate()->GetKey() + "_image";
  if (HasSprite(m_Controller, sprite))
    m_CheckBox->SetSpriteType(sprite);
  m_CheckBox->Show();
}

void CSingleFactoryEntry::ShowBuildImage()
{
  if (m_CheckBox == nullptr)
    return;
  if (HasSprite(m_Controller, CString("GFX_factory_build_image")))
    m_CheckBox->SetSpriteType(CString("GFX_factory_build_image"));
  m_CheckBox->Show();
}

void CSingleFactoryEntry::ShowSuspendedImage()
{
  if (m_CheckBox == nullptr)
    return;
  if (HasSprite(m_Controller, CString("GFX_suspended_image")))
    m_CheckBox->SetSpriteType(CString("GFX_suspended_image"));
  m_CheckBox->Show();
}

// FillFactories calls this for the empty slots, to show whether the region has an owned province
// left for them.
void CSingleFactoryEntry::EnableSlot(bool enable)
{
  if (m_CheckBox == nullptr)
    return;
  if (enable)
    m_CheckBox->Enable();
  else
    m_CheckBox->Disable();
}

void CSingleFactoryEntry::ClearSelection()
{
  if (m_CheckBox != nullptr)
    m_CheckBox->ClearSilently();
}

// Drops the building pointer once the province no longer holds that building, and must run before
// the building is read. The view is marked dirty just once per loss, because later calls leave at
// the null test. Returns true only while the building is still in place.
bool CSingleFactoryEntry::CheckBuilding()
{
  if (m_Building == nullptr)
    return false;
  if (StandsIn(m_Building, m_Province))
    return true;
  m_Building = nullptr;
  if (m_View != nullptr)
    m_View->SetRegionsDirty();
  return false;
}

void CSingleFactoryEntry::Update()
{
  CFixedWindow* window = GetWindow();
  // Runs before the visibility test, so a hidden slot also lets go of a building that has
  // disappeared.
  CheckBuilding();
  if (window == nullptr || !IsShown())
    return;
  // Empties the level list and, when asked, puts one new row in it. Adding dereferences the
  // building, so true may be passed only after the null case below has returned.
  const auto level = [this, window](bool add)
  {
    if (m_LevelBox == nullptr)
      return;
    m_LevelBox->DeleteAllItems();
    if (add)
    {
      m_LevelBox->AddItem(std::make_unique<CFactoryLevelPlupps>(m_Controller, *m_Building, false), true);
      for (int32_t index = 0; index < m_LevelBox->GetItemCount(); ++index)
        if (auto* row = dynamic_cast<CFactoryLevelPlupps*>(m_LevelBox->GetItem(index)))
          row->Update();
    }
  };
  if (m_Building == nullptr)
  {
    ShowElement(window->GetIcon("income_val_icon"), false);
    ShowElement(window->GetInstantTextBox("income_number"), false);
    // The level row keeps a reference to its building, so it has to leave the list once the
    // building is gone.
    level(false);
    ShowElement(window->GetIcon("suspended_icon"), false);
    ShowElement(window->GetIcon("factory_colorbar"), false);
    ShowElement(window->GetIcon("construction_progress"), false);
    ShowElement(window->GetInstantTextBox("build_progress_text"), false);
    ShowBuildImage();
    return;
  }
  // Tested before suspension, so a suspended building that is also in progress is shown as under
  // construction.
  if (m_Building->IsInProgress())
  {
    ShowElement(window->GetIcon("income_val_icon"), false);
    ShowElement(window->GetInstantTextBox("income_number"), false);
    int64_t progress = 0;
    const CCountry* country = m_View != nullptr ? m_View->GetCountry() : nullptr;
    if (const CConstruction* item = country != nullptr ? country->FindEconomyConstruction(*m_Building) : nullptr)
    {
      // A queue item of no duration shows no progress rather than a negative one.
      const int64_t duration = item->GetDuration().GetRaw();
      // Progress is in thousandths of the whole. Raw values of 15000 out of 60000 give 250, which
      // selects frame 25 of the bar; below, 250 * 100 is raw 25000, or 25, and the text reads
      // "25%". Without a matching construction the progress stays at 0.
      progress = duration != 0 ? int64_t{item->GetProgress().GetRaw()} * 1000 / duration : 0;
    }
    if (CIcon* bar = window->GetIcon("construction_progress"))
    {
      bar->SetFrame(static_cast<int32_t>(static_cast<double>(progress) / 1000.0 * 100.0));
      bar->Show();
    }
    SetElementText(window, "build_progress_text", CString(CFixedPoint::FromSaturatedRaw(progress * 100), 0) + "%");
    ShowElement(window->GetInstantTextBox("build_progress_text"), true);
    level(false);
    if (CIcon* icon = window->GetIcon("suspended_icon"))
    {
      // One icon element serves both construction and suspension, so each of the two branches sets
      // its sprite before showing it.
      icon->SetSpriteType(CString("GFX_eco_underbuilding_icon"));
      icon->Show();
    }
    return;
  }
  ShowElement(window->GetIcon("construction_progress"), false);
  ShowElement(window->GetInstantTextBox("build_progress_text"), false);
  if (m_Building->IsSuspended())
  {
    ShowElement(window->GetIcon("income_val_icon"), false);
    ShowElement(window->GetInstantTextBox("income_number"), false);
    level(true);
    if (CIcon* image = window->GetIcon("factory_image"))
    {
      image->SetSpriteType(CString("GFX_suspended_image"));
      image->Show();
    }
    if (CIcon* icon = window->GetIcon("suspended_icon"))
    {
      icon->SetSpriteType(CString("GFX_eco_suspended_icon"));
      icon->Show();
    }
    return;
  }
  const CFixedPoint net = m_Building->GetIncome() - m_Building->GetLoss();
  // The literal is split because F is a hexadecimal digit: written together, it would be read as
  // part of the \xA7 escape instead of as the colour letter.
  SetElementText(window, "income_number", CString("\xA7" "F") + CString(net, 2));
  ShowElement(window->GetInstantTextBox("income_number"), true);
  if (CIcon* icon = window->GetIcon("income_val_icon"))
  {
    // Frame 2 stands for a net loss; breaking even exactly uses frame 1, the same as a profit.
    icon->SetFrame(net < CFixedPoint() ? 2 : 1);
    icon->Show();
  }
  // The integer division keeps whole levels only: raw 999 gives 0 and no level row, raw 1000 gives
  // 1 and shows it.
  level(m_Building->GetCurrent().GetRaw() / 1000 != 0);
  ShowElement(window->GetIcon("suspended_icon"), false);
  if (CIcon* bar = window->GetIcon("factory_colorbar"))
  {
    if (m_Building->GetTemplate() != nullptr)
      bar->SetSpriteType(CString("GFX_factory_colorbar_") + m_Building->GetTemplate()->GetColor());
    bar->Show();
  }
}

// The building is checked first, so a slot whose factory has vanished behaves as an empty one. A
// present building becomes the view's selection and fills the details window, while an empty slot
// opens the region's build panel and hides the details. In both cases the details window, if there
// is one, is told which entry is current.
void CSingleFactoryEntry::OnFactoryClicked()
{
  if (m_View == nullptr)
    return;
  CheckBuilding();
  m_View->ClearOtherFactorySelections(this);
  CFactoryInfoWindow* details = m_View->GetFactoryInfo();
  if (IsPresent(m_Building))
  {
    m_View->SetSelectedFactory(m_Building);
    if (details != nullptr)
    {
      details->ShowFactory(m_Building);
      details->Update();
    }
  }
  else
  {
    m_View->OpenBuildPanel(&m_Region);
    if (details != nullptr)
      details->HideFactory();
  }
  if (details != nullptr)
    details->SetCurrentEntry(this);
}

SToolTipText CSingleFactoryEntry::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  // This method is const and cannot clear a lost pointer as CheckBuilding does, so it repeats the
  // province test itself. It must come before the first read of the building.
  if (m_Building == nullptr || !StandsIn(m_Building, m_Province))
  {
    LocalisedText text = GetText(TEXT_TAG, "ECO_BUILD_NEW_TIP");
    text.SetArgument("REGION", m_Region.GetName());
    tip.title = text.ToString(GetDisplayGrammar());
    return tip;
  }
  if (m_Building->IsInProgress())
  {
    // A level other than zero during construction means an existing factory is being expanded; at
    // level zero it is being built for the first time and gets the longer text with its name.
    if (m_Building->GetCurrent() != CFixedPoint())
    {
      tip.title = Localised("ECO_EXPAND_TIP");
      return tip;
    }
    LocalisedText text = GetText(TEXT_TAG, "ECO_UNDER_CONSTRUCTION_TIP_INSTANT");
    text.SetArgument("FACTORY", m_Building->GetName());
    tip.title = text.ToString(GetDisplayGrammar());
    const CCountry* country = m_View != nullptr ? m_View->GetCountry() : nullptr;
    // The completion date is added only if the country's queue holds a construction for this
    // building; otherwise the title stands alone.
    if (const CConstruction* item = country != nullptr ? country->FindEconomyConstruction(*m_Building) : nullptr)
    {
      LocalisedText delayed = GetText(TEXT_TAG, "ECO_UNDER_CONSTRUCTION_TIP_DELAYED");
      delayed.SetArgument("DATE", item->GetEstimatedCompletionText(CCurrentGameState::GetInstance()->GetCurrentDate()));
      tip.text = delayed.ToString(GetDisplayGrammar());
    }
    return tip;
  }
  if (m_Building->IsSuspended())
  {
    tip.title = Localised("ECO_SUSPENDED_TIP");
    return tip;
  }
  LocalisedText income = GetText(TEXT_TAG, "ECO_INCOME_FACTORY");
  income.SetArgument("INCOME", FormatFixedPoint(m_Building->GetIncome(), 2));
  income.SetArgument("LOSS", FormatFixedPoint(m_Building->GetLoss(), 2));
  const CString line = income.ToString(GetDisplayGrammar());
  const CString name = LayoutName(element);
  // The income elements show just the income and loss line. Other elements of a working factory
  // get the building's full tooltip with that same line appended to its title.
  if (name == "income_number" || name == "income_val_icon" || name == "build_progress_text")
  {
    tip.title = line;
    return tip;
  }
  tip = GetEconomyTooltip(*m_Building);
  tip.title += CString("\n") + line;
  return tip;
}

/*
 * Runs the province panel: Reload creates the windows and binds the buttons, Refresh takes a
 * province and fills what depends on the choice, and Update redraws what changes with time, such
 * as weather, population and the militia button. Show calls both, and Release takes everything
 * down before a rebuild or at the end. Supporting guerrillas and toggling the priority go out as
 * session commands and leave the province untouched here; the other handlers open screens, switch
 * the map mode or change the selection. Showing a window also shows its elements, so hiding single
 * elements has to come after it.
 */
#include "screens/provinceview/provinceview.h"

#include "commands/militiacommands.h"
#include "commands/provincecommands.h"
#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "core/numberformat.h"
#include "economy/building.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "files/virtualfilesystem.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/selectable.h"
#include "map/terrain.h"
#include "map/weather.h"
#include "net/session.h"
#include "province/province.h"
#include "province/provincemodifier.h"
#include "province/revoltrisk.h"
#include "province/revoltrisktooltip.h"
#include "scene/graphics.h"
#include "scene/spritetype.h"
#include "screens/diplomacy/diplomacyview.h"
#include "screens/elements.h"
#include "screens/provinceview/adjmember.h"
#include "screens/provinceview/buildingmember.h"
#include "screens/provinceview/factorypluppentry.h"
#include "screens/provinceview/specialbuildings.h"
#include "screens/economy/economyview.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/flagshield.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{
const char* const HIGHLIGHT = "\xA7H";
const char* const INDIGO = "\xA7I";
const char* const RED = "\xA7R";
const char* const GREEN = "\xA7G";
const char* const YELLOW = "\xA7Y";
// The literal is split because F is a hexadecimal digit: written in one piece, the escape would
// swallow it and no longer give the two characters meant here.
const char* const FAINT = "\xA7" "F";
const char* const PLAIN = "\xA7!";

const char* const WHITE = "\xA7W";

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The provinces whose guerrillas may always be supported, reach and costs aside.
constexpr int32_t ALWAYS_SUPPORTED[] = {4794, 4961, 5013, 5068, 5120, 5171, 5231};

// A stored pointer can outlast its element, so the GUI is asked whether it still knows the object
// before anything is called on it. Null counts as not live.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

void SetFlag(CIcon* icon, int32_t countryIndex)
{
  // Only a sprite that implements IFlagShield can take a country; with another sprite, or without
  // an icon, the call does nothing.
  if (auto* shield = icon != nullptr ? dynamic_cast<IFlagShield*>(icon->GetSprite()) : nullptr)
    shield->SetFlag(countryIndex, false);
}

void SetFlag(CIcon* icon, const CCountryTag& country) { SetFlag(icon, country.GetIndex()); }

// The countries that asked the player for help at the province, in the order they asked; null for none.
const CList<int32_t>* FindCooperation(int32_t player, int32_t provinceId)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CList<SAlliedObjectiveRequest>* requests = state != nullptr ? state->GetRequestsTo(player) : nullptr;
  if (requests != nullptr)
    for (const SAlliedObjectiveRequest& request : *requests)
      if (request.provinceId == provinceId)
        return &request.countries;
  return nullptr;
}

void SetFrame(const CFixedWindow* window, const char* name, int32_t frame)
{
  if (CIcon* icon = window != nullptr ? window->GetIcon(name) : nullptr)
    icon->SetFrame(frame);
}

// The element of the name in the window or its folder, a window's element first.
CGuiObject* FindIn(const CFixedWindow* window, const char* name)
{
  if (window == nullptr)
    return nullptr;
  // The kinds are tried one after the other and the first hit wins, so a name shared by an icon
  // and a text box answers with the icon.
  if (CIcon* icon = window->GetIcon(name))
    return icon;
  if (CButton* button = window->GetButton(name))
    return button;
  if (CGuiObject* text = window->GetInstantTextBox(name))
    return text;
  if (CGuiObject* text = window->GetTextBox(name))
    return text;
  if (CGuiObject* list = window->GetListbox(name))
    return list;
  return window->GetCheckBox(name);
}
} // namespace

CProvinceView::CProvinceView(CInGameScreen& screen) : CReloadableInterface(WINDOW), m_Screen(screen) { Reload(); }

CProvinceView::~CProvinceView() { Release(); }

// Observers are detached first, then the list rows go, then the windows, and the pointers are
// cleared at the end. Reload calls this before it has created a window too, so each step has to
// cope with null pointers.
void CProvinceView::Release()
{
  CGui* gui = m_Screen.GetGui();
  m_Bindings.DetachAll(gui);
  if (IsLive(m_PriorityBox))
    m_PriorityBox->RemoveObserver(&m_PriorityGlue);
  m_PriorityBox = nullptr;
  if (IsLive(m_Window))
  {
    // Rows such as CBuildingMember detach their own button observers when they are destroyed, so
    // they are deleted while their windows still exist.
    for (const char* name : {"claims", "building_list", "region_factory_box"})
      if (CGuiListbox* list = m_Folder != nullptr && IsLive(m_Folder) ? m_Folder->GetListbox(name) : nullptr)
        list->DeleteAllItems();
    for (const char* name : {"adj", "region_spec_building_box"})
      if (CGuiListbox* list = m_Window->GetListbox(name))
        list->DeleteAllItems();
    if (CGuiListbox* catalogue = IsLive(m_SpecialBuildings) ? m_SpecialBuildings->GetListbox("new_spec_buildings") : nullptr)
      catalogue->DeleteAllItems();
  }
  // The rows that took these letters are gone, so the next ones choose from all letters again.
  m_BuildingLetters.clear();
  for (CFixedWindow** window : {&m_Window, &m_SpecialBuildings})
  {
    if (IsLive(*window))
      (*window)->Remove();
    *window = nullptr;
  }
  // The folder was found inside m_Window, so it needs no Remove of its own; only the pointer has
  // to be cleared.
  m_Folder = nullptr;
  m_HiddenOccupierFlag = nullptr;
}

bool CProvinceView::Reload()
{
  // Read before Release, which clears m_Window and would make IsVisible answer false.
  const bool shown = IsVisible();
  Release();
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  // Without a window the view stays empty: Show, Refresh and Update return at once on the null
  // pointer.
  if (m_Window == nullptr)
    return true;
  m_Window->SetScope(SCOPE);
  m_Folder = m_Window->GetWindow("folder_view");
  if (m_Folder != nullptr)
    m_Folder->SetScope(SCOPE);
  m_SpecialBuildings = gui->CreateWindow(SPECIAL_BUILDINGS);
  if (m_SpecialBuildings != nullptr)
    m_SpecialBuildings->SetScope(SCOPE);
  // Bind searches the folder and both windows, so it has to wait until all three pointers are set.
  Bind();
  BuildSpecialBuildingCatalogue();
  m_Window->Hide();
  if (m_SpecialBuildings != nullptr)
    m_SpecialBuildings->Hide();
  // Both windows have just been hidden; a panel that was open before the reload is opened again
  // and filled from the province it still holds.
  if (shown)
    Show();
  return true;
}

void CProvinceView::Bind()
{
  m_Bindings.Attach(m_Window, "close_button", m_CloseGlue);
  for (const char* name : {"owner_flag", "occupier_flag"})
    if (CIcon* flag = m_Window->GetIcon(name))
      m_Bindings.Attach(flag, m_FlagGlue);
  // The check box is observed outside m_Bindings, so DetachAll does not cover it and Release
  // removes this observer itself.
  m_PriorityBox = dynamic_cast<CCheckBox*>(m_Window->GetCheckBox("prio_star"));
  if (m_PriorityBox != nullptr)
    m_PriorityBox->AddObserver(&m_PriorityGlue);
  if (m_SpecialBuildings != nullptr)
    m_Bindings.Attach(m_SpecialBuildings, "new_building_close_button", m_SpecialCloseGlue);
  // The special-building catalogue comes with its entries.
  const std::pair<const char*, CButtonObserverGlue<CProvinceView>*> icons[] = {
      {"draft_militia", &m_MilitiaGlue},
      {"icon_resource", &m_ResourceGlue},
      {"icon_revolt_risk", &m_RevoltRiskGlue},
      {"region_industry_icon", &m_RegionGlue},
      {"big_dollar", &m_RegionGlue}};
  for (const auto& [name, glue] : icons)
  {
    // The folder is searched first, and the window only if the folder has no such element. A name
    // found in neither, or one that is not a button, is passed over without a binding.
    CGuiObject* element = FindIn(m_Folder, name);
    if (element == nullptr)
      element = FindIn(m_Window, name);
    if (auto* button = dynamic_cast<CButton*>(element))
      m_Bindings.Attach(button, *glue);
  }
}

bool CProvinceView::IsVisible() const { return IsLive(m_Window) && m_Window->IsVisible(); }

void CProvinceView::Show()
{
  if (m_Window == nullptr)
    return;
  // The window is shown first because CloseSpecialBuildings, Refresh and ShowPicture ask whether
  // it is visible.
  m_Window->Show();
  // Before the refresh: showing the folder shows every element of it, which the refresh hides again as it must.
  CloseSpecialBuildings();
  // The showing brought the occupier's flag back too. The pointer is set only if the owner also
  // controls the province, and then the second flag has to go again.
  ShowElement(m_HiddenOccupierFlag, false);
  if (m_Province != nullptr)
    Refresh(m_Province);
  RefreshRegion();
  Update();
}

void CProvinceView::Hide()
{
  ShowElement(m_Window, false);
  ShowElement(m_SpecialBuildings, false);
}

void CProvinceView::CloseSpecialBuildings()
{
  ShowElement(m_SpecialBuildings, false);
  // The folder follows the window's visibility, so closing the catalogue of a hidden panel does
  // not bring the folder up alone.
  ShowElement(m_Folder, m_Window != nullptr && m_Window->IsVisible());
  ShowElement(FindIn(m_Folder, "coop_label"), false);
  if (CGuiListbox* cooperation = m_Folder != nullptr ? m_Folder->GetListbox("cooperation_list") : nullptr)
    cooperation->DeleteAllItems();
  ShowElement(FindIn(m_Folder, "cooperation_bg"), false);
}

void CProvinceView::Refresh(CProvince* province)
{
  // Stored before the tests, so a null province also replaces the old one, and Update then returns
  // at once.
  m_Province = province;
  if (m_Window == nullptr || province == nullptr)
    return;
  // Runs ahead of the branch for several provinces, so the building rows get their province in
  // that case too.
  RefreshBuildingList();
  const bool shown = m_Window->IsVisible();
  // Showing an open window again brings back what an earlier refresh hid, for example the flags
  // after a multiple selection; this refresh then hides its own.
  if (shown)
    m_Window->Show();
  const int32_t selected = m_Screen.GetSelection().GetCount();
  // Several provinces have no single name, owner or list of neighbours, so the title carries their
  // number and the elements that describe one province are hidden or emptied.
  if (selected > 1)
  {
    ShowElement(FindIn(m_Window, "day_night"), false);
    LocalisedText title = GetText(TEXT_TAG, CString("PROV_VIEW_MULTI"));
    title.SetArgument(CString("NUM"), CString(selected));
    SetElementText(m_Window, "text_title", title.ToString(GetDisplayGrammar()));
    for (const char* name : {"owner_flag", "occupier_flag", "temperature_txt", "wind_status"})
      ShowElement(FindIn(m_Window, name), false);
    for (const char* name : {"text_revolt_risk", "text_pop"})
      ShowElement(FindIn(m_Folder, name), false);
    if (CGuiListbox* adjacencies = m_Window->GetListbox("adj"))
      adjacencies->DeleteAllItems();
    ShowElement(m_Folder != nullptr ? m_Folder->GetListbox("claims") : nullptr, false);
    m_HiddenOccupierFlag = nullptr;
    Update();
    return;
  }
  SetElementText(m_Window, "text_title", province->GetName());

  m_Owner = province->GetOwner();
  m_Controller = province->GetController();
  SetFlag(m_Window->GetIcon("owner_flag"), m_Owner);
  CIcon* occupier = m_Window->GetIcon("occupier_flag");
  // An owner who also controls the province needs no second flag. The hidden icon is remembered
  // because each showing of the window brings it back and it must be hidden anew.
  if (m_Controller.GetIndex() == m_Owner.GetIndex())
  {
    ShowElement(occupier, false);
    m_HiddenOccupierFlag = occupier;
  }
  else
  {
    m_HiddenOccupierFlag = nullptr;
    SetFlag(occupier, m_Controller);
  }

  ShowPicture();

  const CProvinceEconomy& economy = province->GetProvinceEconomy();
  const CFixedPoint income = economy.GetIncome() + economy.GetServices() + economy.GetConsumption();
  // A sum of exactly 0 counts as not negative and gets the INDIGO colour and frame 3.
  const bool negative = income.GetRaw() < 0;
  SetElementText(m_Folder, "text_income", CString(negative ? HIGHLIGHT : INDIGO) + FormatFixedPoint(income, 2));
  SetFrame(m_Folder, "icon_income", negative ? 2 : 3);

  UpdateRevoltRisk();

  if (m_Window->IsVisible())
    m_Window->Show();
  ShowElement(m_HiddenOccupierFlag, false);
  // After the showing, which shows the rows the list keeps hidden beyond its height too.
  RefreshAdjacencies();
  // The showing above also brought back the terrain icon, so m_PictureShown decides once more
  // whether it stays.
  ShowElement(m_Window->GetIcon("terrain"), m_PictureShown && m_Window->IsVisible());

  RefreshClaims();
  ShowElement(FindIn(m_Folder, "coop_label"), false);
  if (CGuiListbox* cooperation = m_Folder != nullptr ? m_Folder->GetListbox("cooperation_list") : nullptr)
    cooperation->DeleteAllItems();
  ShowElement(FindIn(m_Folder, "cooperation_bg"), false);
  if (m_Folder != nullptr)
    m_Folder->SetScope(SCOPE);
  Update();
}

void CProvinceView::RefreshBuildingList()
{
  CGuiListbox* list = m_Folder != nullptr ? m_Folder->GetListbox("building_list") : nullptr;
  if (list == nullptr)
    return;
  // The rows are built once and then reused for each province. Release empties the list, and the
  // next refresh builds them again.
  if (list->GetItemCount() == 0)
  {
    m_BuildingLetters.clear();
    // The order matters for the shortcuts: each new row takes a letter out of m_BuildingLetters,
    // so earlier types have the first choice. A type the database does not find gets no row.
    for (const char* key : CBuildingMember::TYPES)
      if (const CBuilding* type = CBuildingDataBase::GetInstance()->GetBuilding(CString(key)))
        list->AddItem(std::make_unique<CBuildingMember>(m_Screen, type, m_BuildingLetters), false);
    list->Relayout();
  }
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (auto* member = dynamic_cast<CBuildingMember*>(list->GetItem(index)))
      member->SetProvince(m_Province);
}

void CProvinceView::RefreshAdjacencies()
{
  CGuiListbox* list = m_Window->GetListbox("adj");
  const CProvinceTemplate* map = m_Province->GetTemplate();
  if (list == nullptr)
    return;
  const int32_t count = map != nullptr ? map->GetAdjacencyCount() : 0;
  // The list is fitted to the record instead of being rebuilt: going from 6 neighbours to 4 drops
  // the rows from index 4 on. A row keeps its index for life, so rows may only be removed at the
  // end.
  if (list->GetItemCount() > count)
    list->DeleteItemsFrom(count);
  // The item count before the addition becomes the new row's index, which ties row n to adjacency
  // n. From 4 rows to 6, the new ones get 4 and 5.
  while (list->GetItemCount() < count)
    list->AddItem(std::make_unique<CAdjMember>(m_Screen.GetGui(), list->GetItemCount()), false);
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (auto* member = dynamic_cast<CAdjMember*>(list->GetItem(index)))
      member->SetProvince(m_Province);
  list->Relayout();
}

void CProvinceView::ShowPicture()
{
  CIcon* terrain = m_Window->GetIcon("terrain");
  // Reset before the first return, so a window without a terrain icon does not keep the previous
  // province's picture on record.
  m_PictureFile = CString();
  m_PictureShown = false;
  if (terrain == nullptr)
    return;
  const CString file((PICTURE_PREFIX + std::to_string(m_Province->GetId()) + ".dds").c_str());
  CGraphics* graphics = g_Graphics;
  auto* plains = graphics != nullptr ? dynamic_cast<CSpriteType*>(graphics->FindSpriteType("GFX_terrainimg_plains"))
                                     : nullptr;
  bool shown = false;
  // The province's own picture wins over the general terrain sprite. It also needs the plains
  // sprite type, which is handed to the new sprite, so without that the terrain's sprite is used
  // even if the file exists.
  if (VirtualFileSystem::Exists(file) && plains != nullptr)
  {
    CPoint<int32_t> screen;
    graphics->GetScreenSize(screen);
    terrain->ReplaceSprite(new CPictureSprite(PackPosition(screen.x, screen.y), file, plains, graphics));
    m_PictureFile = file;
    shown = true;
  }
  else
  {
    const CProvinceTemplate* map = m_Province->GetTemplate();
    const CTerrain* ground = map != nullptr ? map->GetTerrain() : nullptr;
    const CString sprite = ground != nullptr ? CString("GFX_terrainimg_") + ground->GetKey() : CString();
    // Without a terrain there is no sprite name to try, and SetSpriteType is not called.
    shown = !sprite.IsEmpty() && terrain->SetSpriteType(sprite);
    // Once for the province while it stays without one: the panel refreshes it at each showing.
    if (!shown && m_UnpicturedProvince != m_Province->GetId())
      KLOG(LOG_ERROR) << "No picture for province " << m_Province->GetId() << ": no " << file << " and no sprite "
                      << sprite << std::endl;
  }
  // 0 records that a picture was found. Otherwise the number is kept, so showing the same province
  // again logs nothing, while a different province in between makes it log once more.
  m_UnpicturedProvince = shown ? 0 : m_Province->GetId();
  m_PictureShown = shown;
  ShowElement(terrain, shown && m_Window->IsVisible());
}

void CProvinceView::UpdateRevoltRisk() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const int32_t risk = m_Province->CalcRevoltRisk().GetRaw();
  // Above an intel level of 9 the icon takes part in the display as well as the figure; with no
  // game state the province counts as known.
  const bool visible = state == nullptr || m_Province->GetIntelLevel(m_Screen.GetPlayerTag()) > 9;
  const CString figure = CString(CFixedPoint::FromRaw(risk), 1) + "%";
  if (visible)
  {
    // The risk is a raw value in thousandths, so low means zero or less, not less than one
    // percent: a risk of 0.5 is 500 and already shows red.
    const bool low = risk < 1;
    SetElementText(m_Folder, "text_revolt_risk", CString(low ? INDIGO : RED) + figure);
    SetFrame(m_Folder, "icon_revolt_risk", low ? 3 : 2);
  }
  else
    SetElementText(m_Folder, "text_revolt_risk", CString(risk > 0 ? RED : "") + figure);
}

void CProvinceView::RefreshAlliedCooperation()
{
  CGuiListbox* list = m_Folder != nullptr ? m_Folder->GetListbox("allied_cooperation") : nullptr;
  if (list == nullptr || m_Province == nullptr)
    return;
  list->DeleteAllItems();
  // A province without a record counts 0, so its empty list is not rebuilt every frame.
  m_CooperationCount = 0;
  // The number of countries and the province are stored together because UpdateAlliedCooperation
  // compares both to decide whether the list has to be rebuilt.
  m_CooperationProvince = m_Province->GetId();
  if (const CList<int32_t>* countries = FindCooperation(m_Screen.GetPlayerTag().GetIndex(), m_Province->GetId()))
  {
    m_CooperationCount = countries->GetSize();
    // The rows follow the order of the record, since GetElementTooltip pairs flag and country by
    // position.
    for (const int32_t country : *countries)
    {
      auto entry = std::make_unique<CStandardlistboxItem>(m_Screen.GetGui(), 0, CLAIM_ENTRY);
      if (CFixedWindow* window = entry->GetWindow())
        SetFlag(window->GetIcon("flag"), country);
      list->AddItem(std::move(entry), false);
    }
  }
  list->Relayout();
  list->Show();
}

// Update calls this after it has ruled out a null province, which the first line relies on.
void CProvinceView::UpdateAlliedCooperation()
{
  const CList<int32_t>* countries = FindCooperation(m_Screen.GetPlayerTag().GetIndex(), m_Province->GetId());
  const int32_t count = countries != nullptr ? countries->GetSize() : 0;
  // Another province's flags would stay while its record is as long as this one's.
  if (count != m_CooperationCount || m_CooperationProvince != m_Province->GetId())
    RefreshAlliedCooperation();
}

void CProvinceView::RefreshClaims()
{
  CGuiListbox* claims = m_Folder != nullptr ? m_Folder->GetListbox("claims") : nullptr;
  if (claims == nullptr)
    return;
  // Rebuilt from nothing, one row for each core in the order of GetCores. GetElementTooltip counts
  // along the same order to find a flag's country, so no core may be left out here.
  claims->DeleteAllItems();
  // A core on the province is its country's claim.
  for (const CCountryTag& claimant : m_Province->GetCores())
  {
    auto entry = std::make_unique<CStandardlistboxItem>(m_Screen.GetGui(), 0, CLAIM_ENTRY);
    if (CFixedWindow* window = entry->GetWindow())
      if (CIcon* flag = window->GetIcon("flag"))
      {
        SetFlag(flag, claimant);
        // No handler is attached to a claim's flag, so it is disabled as a button.
        flag->Disable();
      }
    claims->AddItem(std::move(entry), false);
  }
  claims->Relayout();
  claims->Show();
}

int32_t CProvinceView::GetWeatherFrame(const CString& key)
{
  constexpr std::pair<const char*, int32_t> FRAMES[] = {{"weather_snow_storm", 7}, {"weather_snow", 6},
                                                        {"weather_thunderstorm", 5}, {"weather_rain", 4},
                                                        {"weather_cloud", 3},        {"weather_partialcloud", 2}};
  for (const auto& [name, frame] : FRAMES)
    if (key == name)
      return frame;
  // A key that is not in the table gets frame 1, just as the tooltip falls back to the clear sky.
  return 1;
}

int32_t CProvinceView::GetWindFrame(int32_t thousandths)
{
  // The range 0 to 30000 is mapped onto 0 to 100: 15000 gives 15000 * 100 / 30000 = 50. A speed of
  // 45000 is capped at 30000 and gives 100, a negative one gives 0, and so does anything below
  // 300, because the division cuts.
  const int64_t capped = std::clamp<int64_t>(thousandths, 0, 30000);
  return static_cast<int32_t>(capped * 100 / 30000);
}

CString CProvinceView::FormatTemperature(int32_t thousandths)
{
  // A plus has to be added by hand, while the minus comes with the number itself: 5500 becomes a
  // green +5.5C and -3000 a red -3.0C. Exactly zero is yellow and has no sign.
  const char* prefix = thousandths > 0 ? "\xA7G+" : thousandths < 0 ? RED : YELLOW;
  return CString(prefix) + CString(CFixedPoint::FromRaw(thousandths), 1) + "C";
}

// Works on the province that Refresh stored and sets frames, texts and rows from its present
// state. It can be called again at any time, and without a window or a province it does nothing.
void CProvinceView::Update()
{
  if (m_Window == nullptr || m_Province == nullptr)
    return;
  const CWeather& weather = m_Province->GetWeather();
  SetFrame(m_Window, "weather_icon", GetWeatherFrame(weather.GetStateKey()));
  // Frost outranks mud: if both are present, frame 2 is chosen. Mud alone gives 3 and dry ground
  // 1. The tooltip of this icon tests in the same order.
  SetFrame(m_Window, "ground_status_icon",
           weather.GetFrozen().GetRaw() >= 1 ? 2 : weather.GetMud().GetRaw() >= 1 ? 3 : 1);
  SetFrame(m_Window, "day_night", m_Province->IsNight() ? 2 : 1);
  SetFrame(m_Window, "wind_status", GetWindFrame(weather.GetWindSpeed().GetRaw()));
  SetElementText(m_Window, "temperature_txt", FormatTemperature(weather.GetTemperature().GetRaw()));
  // The answer depends on the player's manpower and stocks, which change while the same province
  // stays open, so the button is judged anew at each update.
  EnableButton(m_Folder != nullptr ? m_Folder->GetButton("draft_militia") : nullptr, MayDraftMilitia());
  // While the catalogue stands in the folder's place, nothing of the folder is shown again.
  const bool folderShown = m_Folder != nullptr && m_Folder->IsVisible();
  if (CGuiListbox* buildings = folderShown ? m_Folder->GetListbox("building_list") : nullptr)
    for (int32_t index = 0; index < buildings->GetItemCount(); ++index)
      buildings->GetItem(index)->Refresh();
  // The boxes first: a building a command removed leaves its row before the rows refresh.
  if (const CRegion* region = GetRegion())
  {
    RefreshFactoryBox(*region);
    RefreshSpecialBuildingBox(*region);
  }
  // Both names are tried in both windows, so a list is found wherever it stands, and a window
  // without it is passed over.
  for (CFixedWindow* window : {m_Window, m_SpecialBuildings})
    for (const char* name : {"region_spec_building_box", "new_spec_buildings"})
      if (CGuiListbox* list = window != nullptr ? window->GetListbox(name) : nullptr)
        for (int32_t index = 0; index < list->GetItemCount(); ++index)
          list->GetItem(index)->Refresh();
  // Skipped while the folder is hidden, because a rebuild of the cooperation list ends by showing
  // it.
  if (folderShown)
    UpdateAlliedCooperation();
  UpdatePopulation();
  UpdatePriority();
  const CCountryTag& supporter = m_Province->GetGuerrillasSender();
  SetElementText(m_Folder, "text_supporter", supporter.IsNull() ? CString("-") : CString(supporter.GetTag()));
  // UpdateResource shows and hides elements of the folder, so it too has to wait until the folder
  // is visible.
  if (folderShown)
    UpdateResource();
  // Infrastructure is a share of 1, so 0.75 is written as 75%.
  SetElementText(m_Folder, "text_infra", CString(m_Province->GetInfrastructure() * 100, 0) + "%");
}

void CProvinceView::UpdatePopulation() const
{
  const CPopulationPyramid& population = m_Province->GetPopulation();
  const int32_t now = population.GetTotalPopulation();
  const int32_t before = population.GetPreviousTotal();
  // A province without people shows a dash and no change, whatever its previous total was.
  if (now == 0)
  {
    SetElementText(m_Folder, "text_pop", CString("-"));
    return;
  }
  // Only a falling total is marked: with 9000 now and 10000 before, the difference of -1000 stands
  // in red. An equal or growing total keeps the FAINT colour throughout.
  const char* colour = now < before ? RED : FAINT;
  SetElementText(m_Folder, "text_pop", CString(FAINT) + FormatLargeNumber(now, 1) + colour + " (" +
                                           FormatLargeNumber(now - before, 0) + colour + ")" + PLAIN);
}

void CProvinceView::UpdateResource() const
{
  const auto& resources = m_Province->GetProvinceEconomy().GetResources();
  if (resources.empty())
  {
    ShowElement(FindIn(m_Folder, "icon_no_resource"), true);
    SetFrame(m_Folder, "icon_resource", 1);
    ShowElement(FindIn(m_Folder, "text_resource"), false);
    return;
  }
  ShowElement(FindIn(m_Folder, "text_resource"), true);
  ShowElement(FindIn(m_Folder, "icon_no_resource"), false);
  // With several resources the icon shows the first one.
  const CEconomyGoodsTemplate* goods = resources.front()->GetTemplate();
  // The frame is the goods' index plus 1, so index 3 gives frame 4. GetElementTooltip subtracts
  // the 1 again to find the goods, so the two places have to change together.
  SetFrame(m_Folder, "icon_resource", goods != nullptr ? goods->GetIndex() + 1 : 1);
  // Several resources make no single figure (the production answers 0).
  SetElementText(m_Folder, "text_resource", CString(m_Province->GetProvinceEconomy().GetResourceProduction(), 1));
}

bool CProvinceView::IsInMilitiaReach() const
{
  const int32_t player = m_Screen.GetPlayerTag().GetIndex();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (m_Province == nullptr || state == nullptr)
    return false;
  // Tells whether a neighbour of the given province is owned by the player. Ownership counts here,
  // not control, so land the player merely occupies gives no reach. A null province answers false.
  const auto borders = [&](const CProvince* province) {
    const CProvinceTemplate* map = province != nullptr ? province->GetTemplate() : nullptr;
    if (map == nullptr)
      return false;
    for (const CAdjacency& adjacency : map->GetAdjacencies())
      if (const CProvince* neighbour = state->GetProvince(adjacency.neighbour);
          neighbour != nullptr && neighbour->GetOwner().GetIndex() == player)
        return true;
    return false;
  };
  // The province itself is tried first, and the search widens to its regions only if that fails.
  if (borders(m_Province))
    return true;
  // A single province on the player's border puts its whole region in reach, so the chosen
  // province may lie well away from that border.
  for (const CRegion* region : m_Province->GetRegions())
    if (region != nullptr)
      for (const int32_t id : region->GetProvinces())
        if (borders(state->GetProvince(id)))
          return true;
  return false;
}

CFixedPoint CProvinceView::GetMilitiaSupplyCost() const
{
  const int32_t units = m_Province != nullptr ? GetGuerrillaCount(*m_Province) : 0;
  // The product is subtracted from zero, which turns its sign: a define of -2 with 3 units gives 0
  // - (-6) = 6, a positive amount to compare with the pool. Without a province there are 0 units
  // and the cost is 0.
  return CFixedPoint() - GetDefine(DEFINE_MILITARY_MILITIA_DRAFT_SUPPLY_COST) * units;
}

CFixedPoint CProvinceView::GetMilitiaMoneyCost() const
{
  const int32_t units = m_Province != nullptr ? GetGuerrillaCount(*m_Province) : 0;
  // The sign is turned as in the supply cost, but with the define for money.
  return CFixedPoint() - GetDefine(DEFINE_MILITARY_GUERRILLA_SUPPORT_MONEY_COST) * units;
}

bool CProvinceView::MayDraftMilitia() const
{
  const CCountry* player = m_Screen.GetPlayerTag().GetCountry();
  // Tested before the fixed list, so a listed province that the player controls is refused as
  // well.
  if (m_Province == nullptr || player == nullptr || IsControlledByPlayer())
    return false;
  // A listed province skips the tests for manpower, supplies, money and reach that follow.
  if (std::find(std::begin(ALWAYS_SUPPORTED), std::end(ALWAYS_SUPPORTED), m_Province->GetId()) !=
      std::end(ALWAYS_SUPPORTED))
    return true;
  // Dividing and multiplying again cuts the raw value to whole units: 2500 / 1000 * 1000 = 2000,
  // so a manpower of 2000 is enough there.
  const int32_t minimum = GetDefine(DEFINE_MILITARY_MILITIA_DRAFT_MIN_MP).GetRaw() / 1000 * 1000;
  const CGoodsPool& pool = player->GetPool();
  // The reach comes last because it may walk through each province of the regions; the plain
  // comparisons before it spare that when one of them fails.
  return player->GetManpower().GetRaw() >= minimum && pool.Get(GOODS_SUPPLIES) >= GetMilitiaSupplyCost() &&
         pool.Get(GOODS_MONEY) >= GetMilitiaMoneyCost() && IsInMilitiaReach();
}

CString CProvinceView::GetMilitiaEndDate() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return CString();
  CTorDate end = state->GetCurrentDate();
  // The define is a fixed-point value and only whole days are added: a raw 30500 adds 30 days.
  end.AddDays(GetDefine(DEFINE_COUNTRY_GUERRILLAS_BASE_REBEL_DURATION).GetRaw() / 1000);
  // Day and month count from 0 in the date, so both are raised by 1 for display: day 0 of month 0
  // reads 1.1.
  return CString((std::to_string(end.GetDayOfMonth() + 1) + "." + std::to_string(end.GetMonthOfYear() + 1) + "." +
                  std::to_string(end.GetYear()))
                     .c_str());
}

SToolTipText CProvinceView::GetMilitiaTooltip() const
{
  SToolTipText tip;
  const CCountryTag& supporter = m_Province->GetGuerrillasSender();
  const auto withArguments = [](const char* key, std::initializer_list<std::pair<const char*, CString>> arguments) {
    LocalisedText text = GetText(TEXT_TAG, CString(key));
    for (const auto& [name, value] : arguments)
      text.SetArgument(CString(name), value);
    return text.ToString(GetDisplayGrammar());
  };
  const CString date = GetMilitiaEndDate();
  const CString supplies(GetMilitiaSupplyCost());
  const CString money(GetMilitiaMoneyCost());
  // A support that is already running is reported before the chances of a new one, since
  // OnDraftMilitia posts nothing while a sender is set.
  if (!supporter.IsNull() && supporter.GetIndex() == m_Screen.GetPlayerTag().GetIndex())
  {
    tip.title = Localised("PV_DRAFT_SUPPORTER_PLAYER_IRO");
    tip.text = withArguments("PV_DRAFT_SUPPORTER_PLAYER_DRO", {{"DATE", date}});
  }
  else if (!supporter.IsNull())
    tip.title = Localised("PV_DRAFT_MILITIA_SUPPORTED_IRO");
  else if (MayDraftMilitia())
  {
    tip.title = Localised("PV_DRAFT_MILITIA_IRO");
    tip.text = withArguments("PV_DRAFT_MILITIA_DRO", {{"SUP_COST", supplies},
                                                      {"MON_COST", money},
                                                      {"UNITS", CString(GetGuerrillaCount(*m_Province))},
                                                      {"DATE", date}});
  }
  else if (IsInMilitiaReach())
  {
    tip.title = Localised("PV_DRAFT_NOT_ENOUGH_MONEY_IRO");
    tip.text = withArguments("PV_DRAFT_NOT_ENOUGH_MONEY_DRO", {{"SUPPLIES", supplies}, {"MONEY", money}});
  }
  else
    tip.title = Localised("PV_DRAFT_MILITIA_NOT_POSSIBLE_IRO");
  return tip;
}

void CProvinceView::OnDraftMilitia()
{
  CSession* session = m_Screen.GetSession();
  // A province takes one supporter at a time: while a sender is recorded, whether the player or
  // another country, no further command is posted.
  if (m_Province == nullptr || session == nullptr || IsControlledByPlayer() || !m_Province->GetGuerrillasSender().IsNull())
    return;
  // The costs and the reach are the button's to test; every machine applies the support.
  session->PostCommand(std::make_unique<CSupportGuerrillasCommand>(m_Screen.GetPlayerTag(), m_Province->GetId()));
  Update();
}

// Answers by the element's name alone. GetTooltip has ruled out a null element and a null province
// beforehand, and an empty title tells it to go on and ask the next source.
SToolTipText CProvinceView::GetElementTooltip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CString name = element->GetName();
  const auto named = [](const char* key, const char* argument, const CString& value) {
    LocalisedText text = GetText(TEXT_TAG, CString(key));
    text.SetArgument(CString(argument), value);
    return text.ToString(GetDisplayGrammar());
  };
  const CWeather& weather = m_Province->GetWeather();
  if (name == "terrain" || name == "overlay")
  {
    const CProvinceTemplate* map = m_Province->GetTemplate();
    if (const CTerrain* ground = map != nullptr ? map->GetTerrain() : nullptr)
    {
      tip.title = ground->GetName();
      tip.text = ground->GetModifierTooltip();
    }
  }
  else if (name == "text_title")
  {
    // The modifiers are shown only to the province's controller; for others the title has no tip
    // from here.
    if (IsControlledByPlayer())
    {
      tip.title = Localised("PROVINCE_MODIFIERS");
      tip.text = m_Province->GetProvinceModifier().BuildTooltip(100);
    }
  }
  else if (name == "weather_icon")
  {
    constexpr std::pair<const char*, const char*> KINDS[] = {
        {"weather_snow_storm", "WEATHER_SNOW_STORM"}, {"weather_snow", "WEATHER_SNOW"},
        {"weather_thunderstorm", "WEATHER_STORM"},     {"weather_rain", "WEATHER_RAIN"},
        {"weather_cloud", "WEATHER_CLOUD"},           {"weather_partialcloud", "WEATHER_PARTIAL_CLOUD"}};
    // Stands unless a key below matches. GetWeatherFrame lists the same keys, so a new kind of
    // weather needs an entry in both places to get its own picture and text.
    const char* key = "WEATHER_CLEAR_SKY";
    for (const auto& [kind, text] : KINDS)
      if (weather.GetStateKey() == kind)
        key = text;
    tip.title = Localised(key);
  }
  else if (name == "ground_status_icon")
    tip.title = Localised(weather.GetFrozen().GetRaw() >= 1 ? "WEATHER_FROZEN"
                          : weather.GetMud().GetRaw() < 1  ? "WEATHER_DRY"
                                                           : "WEATHER_MUDDY");
  else if (name == "wind_status" || name == "wind_icon")
    tip.title = named("WEATHER_WIND", "SPEED", CString(weather.GetWindSpeed(), 1));
  else if (name == "temperature_txt")
    tip.title = Localised("WEATHER_TEMPERATURE");
  else if (name == "owner_flag")
    tip.title = named("PV_OWNER", "NAME", m_Owner.GetName());
  else if (name == "occupier_flag")
    tip.title = named("PV_OCC", "NAME", m_Controller.GetName());
  else if (name == "flag")
  {
    // A claim's flag shows the core of its row.
    CGuiListbox* claims = m_Folder != nullptr ? m_Folder->GetListbox("claims") : nullptr;
    // RefreshClaims adds one row for each core in this same order, so counting along pairs each
    // row with its country.
    int32_t index = 0;
    for (const CCountryTag& claimant : m_Province->GetCores())
    {
      const CStandardlistboxItem* row = claims != nullptr ? claims->GetItem(index++) : nullptr;
      if (row != nullptr && row->Contains(element))
        tip.title = named("PV_HAS_CLAIM", "NAME", claimant.GetName());
    }
    // So does a cooperating country's, while its row still stands for the record.
    CGuiListbox* cooperation = m_Folder != nullptr ? m_Folder->GetListbox("allied_cooperation") : nullptr;
    const CList<int32_t>* countries = FindCooperation(m_Screen.GetPlayerTag().GetIndex(), m_Province->GetId());
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    // The rows of the second list are numbered on their own, so the count starts again.
    index = 0;
    if (cooperation != nullptr && countries != nullptr && state != nullptr)
      for (const int32_t country : *countries)
      {
        const CStandardlistboxItem* row = cooperation->GetItem(index++);
        const CCountry* object = state->GetCountry(country);
        if (row != nullptr && row->Contains(element) && object != nullptr)
          tip.title = named("PV_HAS_CLAIM", "NAME", object->GetName());
      }
  }
  else if (name == "text_pop" || name == "icon_pop")
    tip.title = GetPopulationTooltip();
  else if (name == "icon_no_resource")
    tip.title = Localised("PV_NO_RESOURCE_IRO");
  else if (name == "prio_star")
  {
    tip.title = Localised("PV_PRIORITY_IRO");
    tip.text = tip.text + Localised("PV_PRIORITY_DRO");
  }
  else if (name == "icon_income" || name == "text_income")
  {
    const CProvinceEconomy& economy = m_Province->GetProvinceEconomy();
    tip.title = Localised("ECO_INCOME") + ": " + YELLOW + CString(economy.GetIncome(), 2) + WHITE + "$\n" +
                Localised("SERVICE_VALUE") + ": " + YELLOW + CString(economy.GetServices(), 2) + WHITE + "$\n" +
                Localised("CONSUMPTION_VALUE") + ": " + YELLOW + CString(economy.GetConsumption(), 2) + WHITE + "$";
  }
  else if (name == "icon_RGO" || name == "text_RGO")
    tip.title = Localised("PV_RGO_IRO");
  else if (name == "icon_resource" || name == "text_resource")
  {
    // The goods are read back from the frame that UpdateResource set, so the tip names what the
    // icon shows: frame 4 leads to index 3.
    const CIcon* icon = FindIn(m_Folder, "icon_resource") != nullptr
                            ? dynamic_cast<const CIcon*>(FindIn(m_Folder, "icon_resource"))
                            : nullptr;
    const CEconomyGoodsTemplate* goods =
        icon != nullptr ? CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplate(icon->GetFrame() - 1) : nullptr;
    if (goods != nullptr)
      tip.title = goods->GetName();
  }
  return tip;
}

CString CProvinceView::GetPopulationTooltip() const
{
  const CPopulationPyramid& population = m_Province->GetPopulation();
  const CPopulationTemplateDataBase& ages = *CPopulationTemplateDataBase::GetInstance();
  const int32_t granularity = ages.GetGranularity();
  // The total is divided in whole numbers, so 12999 people read as 12.
  CString text = Localised("PV_MANPOWER") + ": " + YELLOW + CString(population.GetTotalPopulation() / 1000) + WHITE +
                 "\n\n" + Localised("OLDESTAGE") + ": " + YELLOW + CString(ages.GetMaxAge()) + WHITE + "\n" +
                 Localised("GRANULARITY") + ": " + YELLOW + CString(granularity) + WHITE + "\n" +
                 Localised("AGEDISTRIBUTION") + ": ";
  const std::vector<int32_t>& bands = population.GetBands();
  for (size_t band = 0; band < bands.size(); ++band)
  {
    // Each band starts where the one before it ended: with a granularity of 5, band 2 is labelled
    // 10-14.
    const int32_t from = static_cast<int32_t>(band) * granularity;
    text = text + "\n  " + CString(from) + "-" + CString(from + granularity - 1) + ": " + YELLOW + CString(bands[band]) +
           WHITE;
  }
  CProvinceEconomy& economy = m_Province->GetProvinceEconomy();
  return text + "\n" + Localised("DI_SORT") + ": " + YELLOW +
         CString(economy.GetDevelopmentIndex().GetValue() * 100, 2) + "%" + WHITE;
}

SToolTipText CProvinceView::GetBuildingTooltip(const char* list, const CGuiObject* element) const
{
  SToolTipText tip;
  CGuiListbox* members = m_Window != nullptr ? m_Window->GetListbox(list) : nullptr;
  // The window is asked first and then the folder, which is where RefreshBuildingList looks for
  // building_list.
  if (members == nullptr && m_Folder != nullptr)
    members = m_Folder->GetListbox(list);
  if (members == nullptr)
    return tip;
  for (int32_t index = 0; index < members->GetItemCount(); ++index)
    if (const auto* member = dynamic_cast<const CBuildingMember*>(members->GetItem(index));
        member != nullptr && member->Contains(element))
      tip = member->GetTooltip(element);
  return tip;
}

bool CProvinceView::IsControlledByPlayer() const
{
  // Control counts, not ownership: an owner whose province is occupied can neither set its
  // priority nor open the region's economy from here.
  return m_Province != nullptr && m_Province->GetController().GetIndex() == m_Screen.GetPlayerTag().GetIndex();
}

void CProvinceView::UpdatePriority() const
{
  if (m_PriorityBox == nullptr)
    return;
  if (!IsControlledByPlayer())
  {
    m_PriorityBox->Disable();
    return;
  }
  m_PriorityBox->Enable();
  // The box shows the flag; setting it quietly tells no observer.
  if (m_Province->IsPriority())
    m_PriorityBox->SetSilently();
  else
    m_PriorityBox->ClearSilently();
}

SToolTipText CProvinceView::GetTooltip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr || m_Province == nullptr || !IsVisible())
    return tip;
  const CString name = element->GetName();
  if (name == "draft_militia")
    return GetMilitiaTooltip();
  // The sources are asked in turn, and an empty title means that this one has nothing to say about
  // the element. The text alone does not count, so a source has to set a title to be heard.
  if (SToolTipText region = GetRegionTooltip(name); !region.title.IsEmpty())
    return region;
  if (SToolTipText plain = GetElementTooltip(element); !plain.title.IsEmpty())
    return plain;
  // Seven characters leave room for exactly one after the prefix: plupp_3 passes, while plupp_10
  // has eight and is not taken for a building pip.
  if (name == "building_icon" || (name.GetLength() == 7 && std::string(name.GetString()).rfind("plupp_", 0) == 0))
    return GetBuildingTooltip("building_list", element);
  // The element itself is compared, not just its name, so an element of the same name elsewhere
  // gets no revolt tip.
  for (const char* name : {"icon_revolt_risk", "text_revolt_risk"})
    for (const CFixedWindow* window : {m_Folder, m_Window})
      if (window != nullptr && FindIn(window, name) == element)
      {
        tip.title = GetRevoltRiskTooltip(*m_Province);
        return tip;
      }
  // The rows can be of two classes, so each item is tried as both, and the first one that contains
  // the element answers.
  for (CFixedWindow* window : {m_Window, m_SpecialBuildings})
    for (const char* list : {"region_spec_building_box", "new_spec_buildings"})
      if (CGuiListbox* entries = window != nullptr ? window->GetListbox(list) : nullptr)
        for (int32_t index = 0; index < entries->GetItemCount(); ++index)
        {
          if (const auto* slot = dynamic_cast<const CSpecBuildingEntry*>(entries->GetItem(index));
              slot != nullptr && slot->Contains(element))
            return slot->GetTooltip(element);
          if (const auto* type = dynamic_cast<const CNewSpecBuildingEntry*>(entries->GetItem(index));
              type != nullptr && type->Contains(element))
            return type->GetTooltip(element);
        }
  if (CGuiListbox* pips = m_Folder != nullptr ? m_Folder->GetListbox("region_factory_box") : nullptr)
    for (int32_t index = 0; index < pips->GetItemCount(); ++index)
      if (const auto* pip = dynamic_cast<const CFactoryPluppEntry*>(pips->GetItem(index));
          pip != nullptr && pip->OwnsElement(element))
        return pip->GetTooltip(element);
  return tip;
}

// Closing works through the selection: it is cleared on the screen, and nothing is hidden here
// directly.
void CProvinceView::OnClose() { m_Screen.Deselect(nullptr); }

CCountryTag CProvinceView::GetFlagCountry(const CButton*) const { return m_Controller; }

void CProvinceView::OnFlagClicked(CButton* button)
{
  if (button == nullptr)
    return;
  // The owner's flag leaves the selection as it is. The other flag first moves it to the
  // occupier's capital, so the diplomacy screen opens with that province selected.
  if (button->GetName() != "owner_flag")
  {
    const CCountry* occupier = GetFlagCountry(button).GetCountry();
    m_Screen.Deselect(nullptr);
    CCurrentGameState* state = CCurrentGameState::GetExisting();
    // A capital number of 0 or less means there is none to select; the selection then stays empty
    // and the diplomacy screen opens all the same.
    CProvince* capital = occupier != nullptr && state != nullptr && occupier->GetCapital() > 0
                             ? state->GetProvince(occupier->GetCapital())
                             : nullptr;
    if (capital != nullptr)
      m_Screen.GetSelection().Add(*capital);
  }
  m_Screen.ShowCountryView(CDiplomacyView::LIST_INDEX);
}

void CProvinceView::OnPriorityToggled()
{
  CSession* session = m_Screen.GetSession();
  // Every machine's province changes only through the command; the box follows the flag at the next frame.
  if (m_Province == nullptr || session == nullptr || !IsControlledByPlayer())
    return;
  // The new value is the opposite of the province's own flag and not the state of the box, which
  // the click may already have changed.
  session->PostCommand(std::make_unique<CSetProvincePriorityCommand>(m_Screen.GetPlayerTag(), m_Province->GetId(),
                                                                     !m_Province->IsPriority()));
}

void CProvinceView::OnResourceIcon() { m_Screen.SelectMapMode(RESOURCE_MAP_MODE); }

void CProvinceView::OnRevoltRiskIcon() { m_Screen.SelectMapMode(REVOLT_RISK_MAP_MODE); }

void CProvinceView::OnRegionEconomy()
{
  const CRegion* region = GetRegion();
  // Factory pips come here through CFactoryPluppEntry::OnPressed, so this test covers them too: a
  // press in a province held by another country does nothing.
  if (region == nullptr || !IsControlledByPlayer())
    return;
  if (!m_Screen.IsCountryViewOpen(CEconomyView::LIST_INDEX))
    m_Screen.ShowCountryView(CEconomyView::LIST_INDEX);
  // Fetched once the economy screen has been opened, and scrolled even if it was open before, so a
  // press there still moves it to this region.
  if (auto* economy = dynamic_cast<CEconomyView*>(m_Screen.GetCountryView(CEconomyView::LIST_INDEX)))
    economy->ScrollToRegion(*region);
}

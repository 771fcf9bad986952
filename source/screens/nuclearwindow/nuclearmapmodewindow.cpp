/*
 * Turns slider positions, painted provinces and a target type into a strike plan and launches it.
 * The plan itself lives in the player's CNuclearForces: Plan writes it from the silo, submarine
 * and plane sliders, and OnLaunch and the tooltip read it back. The map tools' highlight list is
 * the target selection, set up by SetSelectionScope; when it is empty under the global scope,
 * launching and the target list take every enemy province instead. Update fits the slider ranges
 * to the stock and plans again after changes. Bind must be undone before the window is removed and
 * redone after a new one is made.
 */
#include "screens/nuclearwindow/nuclearmapmodewindow.h"

#include "commands/nuclearcommands.h"
#include "commands/setupcommands.h"
#include "country/country.h"
#include "country/countryvalues.h"
#include "diplomacy/diplomacystatus.h"
#include "gfx/color.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/listbox.h"
#include "gui/scrollbar.h"
#include "net/session.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/nuclearwindow/enemylaunchentry.h"
#include "screens/nuclearwindow/nucleartargetinfo.h"
#include "screens/outliner/outliner.h"
#include "screens/topbar.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace
{
// The slot of the player's automation settings that the constructor reads and OnAutomate writes;
// both must use the same one.
constexpr int32_t NUCLEAR_AUTOMATION_AREA = 7;
// The lowest level that allows a launch: 4 passes and 3 does not. PlayerDefcon gives 0 without a
// country, which never passes.
constexpr int32_t LAUNCH_DEFCON = 4;
constexpr const char* WARHEADS = "warheads_scrollbar";
constexpr const char* SILO = "silo_scrollbar";
constexpr const char* SUB = "sub_scrollbar";
constexpr const char* PLANE = "plane_scrollbar";
// UpdateScopeButtons uses the scope's value as an index here, so the order must follow the
// NuclearSelectionScope values: province 0, region 1, country 2, global 3.
constexpr const char* SCOPE_BUTTONS[] = {"btn_province_select", "btn_region_select", "btn_country_select",
                                         "btn_global_select"};

// Starts a colour code in displayed text; the letter that follows it picks the colour.
const CString COLOUR = CString("\xA7");

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// Puts a colour code before the text and a second one after it, so that what follows does not keep
// the first colour. Coloured("C", "5", "W") gives the mark, C, 5, the mark, W.
CString Coloured(const char* colour, const CString& text, const char* after)
{
  return COLOUR + colour + text + COLOUR + after;
}

// A free function because its result goes to the base class, which is constructed before any
// member of the window exists. Empty without a GUI or without the window's type.
CString WindowFile(const CInGameScreen& screen)
{
  const CGui* gui = screen.GetGui();
  const CGuiType* type = gui != nullptr ? gui->GetType(CNuclearMapModeWindow::WINDOW) : nullptr;
  return type != nullptr ? type->GetSourceFile() : CString();
}

CCountryTag PlayerTag()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry() : CCountryTag();
}

// The tag is tested before it is resolved, as PlayerTag returns a default one when there is no
// game.
CCountry* PlayerCountry()
{
  const CCountryTag tag = PlayerTag();
  return tag.IsValid() ? tag.GetCountry() : nullptr;
}

int32_t PlayerDefcon()
{
  const CCountry* country = PlayerCountry();
  return country != nullptr ? DefconLevelFromValue(country->GetDefcon()) : 0;
}

// The provinces of every country other than the player's at war with it, in the country list's order.
std::vector<int32_t> CollectEnemyProvinces()
{
  std::vector<int32_t> provinces;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* player = PlayerCountry();
  if (state == nullptr || player == nullptr)
    return provinces;
  for (const CCountry* country : state->GetCountries())
    if (country != nullptr && country != player && player->GetRelation(country->GetCountryTag()).HasWar())
      for (const int32_t id : country->GetOwnedProvinces())
        provinces.push_back(id);
  return provinces;
}
} // namespace

// Looked up anew on each call instead of being kept, so a change of the player's country cannot
// leave a stale pointer here. Callers must expect null when there is no game or no valid country.
CNuclearForces* CNuclearMapModeWindow::GetPlayerForces()
{
  CCountry* country = PlayerCountry();
  return country != nullptr ? &country->GetNuclearForces() : nullptr;
}

// The entries of m_Buttons and m_Sliders are paired by position with the names in Bind: entry 0,
// OnAbort, belongs to "btn_abort" and entry 13, OnAllocateAll, to "warheads_nuke". An entry added
// or moved here needs the same change there.
CNuclearMapModeWindow::CNuclearMapModeWindow(CInGameScreen& screen)
    : CReloadableInterface(WindowFile(screen)), m_Screen(screen),
      m_Buttons{{{this, &CNuclearMapModeWindow::OnAbort},
                 {this, &CNuclearMapModeWindow::OpenCover},
                 {this, &CNuclearMapModeWindow::CloseCover},
                 {this, &CNuclearMapModeWindow::OnLaunch},
                 {this, &CNuclearMapModeWindow::OnGlobalSelect},
                 {this, &CNuclearMapModeWindow::OnCountrySelect},
                 {this, &CNuclearMapModeWindow::OnRegionSelect},
                 {this, &CNuclearMapModeWindow::OnProvinceSelect},
                 {this, &CNuclearMapModeWindow::OnTargetList},
                 {this, &CNuclearMapModeWindow::OnMissionList},
                 {this, &CNuclearMapModeWindow::OnTargetEconomy},
                 {this, &CNuclearMapModeWindow::OnTargetMilitary},
                 {this, &CNuclearMapModeWindow::OnTargetAll},
                 {this, &CNuclearMapModeWindow::OnAllocateAll}}},
      m_Sliders{{{this, &CNuclearMapModeWindow::OnWarheadsScroll},
                 {this, &CNuclearMapModeWindow::OnSiloScroll},
                 {this, &CNuclearMapModeWindow::OnSubScroll},
                 {this, &CNuclearMapModeWindow::OnPlaneScroll}}},
      m_Automate(this, nullptr, nullptr, nullptr, nullptr, nullptr, &CNuclearMapModeWindow::OnAutomate)
{
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window != nullptr)
  {
    m_Window->Hide();
    m_Window->SetScope(SCOPE);
  }
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  auto* box = m_Window != nullptr ? dynamic_cast<CCheckBox*>(m_Window->GetCheckBox("automate_checkbox")) : nullptr;
  // The tick is set silently and before Bind attaches the observer, so that showing the stored
  // setting does not post a command through OnAutomate.
  if (box != nullptr && state != nullptr && state->GetLocalPlayer().GetAutomation(NUCLEAR_AUTOMATION_AREA) == 1)
    box->SetSilently();
  Bind(true);
  // The type goes into the forces and the scope into m_Scope before the two button updates, which
  // read them back from there.
  if (CNuclearForces* forces = GetPlayerForces())
    forces->SetTargetSelection(NUCLEAR_STRIKE_ALL);
  SetSelectionScope(NUCLEAR_SCOPE_GLOBAL);
  UpdateTargetTypeButtons();
  UpdateScopeButtons();
  // The box shows the AI's setting; the player changes it elsewhere.
  if (box != nullptr)
  {
    box->Disable();
    box->Show();
  }
  // Made last, once the window it is given a reference to is set up. Until then m_TargetInfo is
  // null, so UpdateTargetTypeButtons above neither plans nor fills a list.
  m_TargetInfo = std::make_unique<CNuclearTargetInfo>(m_Screen, *this);
}

CNuclearMapModeWindow::~CNuclearMapModeWindow()
{
  // The tools belong to the map and outlive this window, so they are switched off here; otherwise
  // the map would go on taking clicks for a selection nobody uses.
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
  {
    map->GetTools().SetActive(false);
    map->GetTools().SetChanged(true);
  }
  // It was given a reference to this window, so it goes while the window's own members still
  // stand.
  m_TargetInfo.reset();
  Bind(false);
  if (m_Window != nullptr && m_Screen.GetGui() != nullptr && m_Screen.GetGui()->IsKnownObject(m_Window))
  {
    if (CGuiListbox* attackers = m_Window->GetListbox("attackers_listbox"))
      attackers->DeleteAllItems();
    m_Window->Remove();
  }
  m_Window = nullptr;
}

// Buttons are attached in the loop but detached through m_Bindings, which needs only the GUI.
// Sliders and the box have to be reached through the window, so when detaching, a window the GUI
// no longer knows is left alone: the pointer may already be dangling.
void CNuclearMapModeWindow::Bind(bool on)
{
  static constexpr const char* BUTTONS[] = {"btn_abort",          "btn_cover",          "btn_cover_open",
                                            "btn_launch",         "btn_global_select",  "btn_country_select",
                                            "btn_region_select",  "btn_province_select", "btn_targetlist",
                                            "btn_missionlist",    "btn_target_eco",     "btn_target_mil",
                                            "btn_target_all",     "warheads_nuke"};
  static constexpr const char* SLIDERS[] = {WARHEADS, SILO, SUB, PLANE};
  const CGui* gui = m_Screen.GetGui();
  if (!on)
  {
    m_Bindings.DetachAll(gui);
    if (m_Window == nullptr || gui == nullptr || !gui->IsKnownObject(m_Window))
      return;
  }
  if (m_Window == nullptr)
    return;
  // The index ties a name to its observer, so BUTTONS needs at least as many names as m_Buttons
  // has entries; the same holds for SLIDERS below.
  for (size_t index = 0; on && index < m_Buttons.size(); ++index)
    m_Bindings.Attach(m_Window, BUTTONS[index], m_Buttons[index]);
  for (size_t index = 0; index < m_Sliders.size(); ++index)
    if (CScrollbar* slider = Slider(SLIDERS[index]))
    {
      if (on)
        slider->AddObserver(&m_Sliders[index]);
      else
        slider->RemoveObserver(&m_Sliders[index]);
    }
  if (auto* box = dynamic_cast<CCheckBox*>(m_Window->GetCheckBox("automate_checkbox")))
  {
    if (on)
      box->AddObserver(&m_Automate);
    else
      box->RemoveObserver(&m_Automate);
  }
}

// The old window is hidden and unbound while it still exists, then replaced, and only then are the
// observers attached to the new one. The new window stays hidden until Show. The result is true
// even when no window could be made.
bool CNuclearMapModeWindow::Reload()
{
  Hide();
  Bind(false);
  CGui* gui = m_Screen.GetGui();
  if (m_Window != nullptr && gui != nullptr && gui->IsKnownObject(m_Window))
  {
    if (CGuiListbox* attackers = m_Window->GetListbox("attackers_listbox"))
      attackers->DeleteAllItems();
    m_Window->Remove();
  }
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window != nullptr)
  {
    m_Window->Hide();
    m_Window->SetScope(SCOPE);
  }
  Bind(true);
  if (m_TargetInfo != nullptr)
    m_TargetInfo->Reload();
  return true;
}

bool CNuclearMapModeWindow::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CNuclearMapModeWindow::Show()
{
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  // While the window plans, the province tooltip tells the silos.
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
    map->SetNuclearTargeting(true);
  CloseCover();
  Update();
}

// Painted provinces and the state of the map tools are left as they are; OnAbort is the method
// that drops them as well.
void CNuclearMapModeWindow::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
  if (m_TargetInfo != nullptr)
    m_TargetInfo->Hide();
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
    map->SetNuclearTargeting(false);
}

CScrollbar* CNuclearMapModeWindow::Slider(const char* name) const
{
  return m_Window != nullptr ? m_Window->GetScrollbar(name) : nullptr;
}

// A missing slider counts as 0, so sums over the three carriers work with a window that lacks one.
int32_t CNuclearMapModeWindow::GetSalvoes(const char* slider) const
{
  const CScrollbar* bar = Slider(slider);
  return bar != nullptr ? static_cast<int32_t>(bar->GetValue()) : 0;
}

// Sliders are set in thousandths but read in whole units: 5 salvoes are set as 5000, and
// GetSalvoes then gives 5.
void CNuclearMapModeWindow::SetSlider(const char* name, int32_t salvoes)
{
  if (CScrollbar* slider = Slider(name))
    slider->SetValue(salvoes * 1000, true, true);
}

// The number is read back from the slider, so the slider must be set before its text.
void CNuclearMapModeWindow::SetValueText(const char* text, const char* slider)
{
  SetElementText(m_Window, text, Coloured("C", CString(GetSalvoes(slider)), "W"));
}

// --- Scope and target selection ---

void CNuclearMapModeWindow::SetSelectionScope(NuclearSelectionScope scope)
{
  // The scope is stored before the map is looked for, so the buttons and the global fallback
  // follow it even without a map.
  m_Scope = scope;
  CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
  if (map == nullptr)
    return;
  CMapTools& tools = map->GetTools();
  // Earlier painting is dropped on each call, even when the same scope is chosen again, so
  // provinces picked under one scope do not carry over into the next.
  tools.ClearHighlightList();
  tools.ClearPickedRegions();
  tools.SetKeyword(KEYWORD_NONE, 0);
  // The global scope needs no painting, so the tools are switched off and the empty highlight list
  // stands for all enemies.
  if (scope == NUCLEAR_SCOPE_GLOBAL)
  {
    tools.SetActive(false);
    tools.SetChanged(true);
    return;
  }
  static const CColor COLOURS[] = {CColor(0.7f, 0.7f, 0.5f, 1.0f), CColor(0.7f, 0.7f, 0.6f, 1.0f),
                                   CColor(0.7f, 0.7f, 0.7f, 1.0f)};
  // There are three colours for scopes 0 to 2; the global scope, 3, has returned above and must
  // not reach this line.
  tools.SetHighlightColor(COLOURS[scope]);
  // Every painting scope takes the player's clicks: our map input picks in this click mode alone.
  tools.SetClickMode(CMapTools::CLICK_HIGHLIGHT);
  // The scope's value is passed on unchanged, so the tools' granularities must be numbered like
  // the scopes.
  tools.SetGranularity(scope);
  // The filter receives the player's tag as it is now; after a change of country the scope has to
  // be set again for the filter to follow.
  tools.SetFilter(CMapTools::FILTER_ENEMY_LAND, PlayerTag());
  tools.SetActive(true);
  tools.SetChanged(true);
  map->RefreshMapColors(true);
}

// All four go back to frame 1 first, so that only the button of the current scope ends up with
// frame 2.
void CNuclearMapModeWindow::UpdateScopeButtons()
{
  if (m_Window == nullptr)
    return;
  for (const char* name : SCOPE_BUTTONS)
    if (CButton* button = m_Window->GetButton(name))
      button->SetFrame(1);
  if (CButton* global = m_Window->GetButton("btn_global_select"))
    global->SetText(Localised("SELECT_GLOBAL"));
  if (CButton* current = m_Window->GetButton(SCOPE_BUTTONS[m_Scope]))
    current->SetFrame(2);
}

// The buttons are reset to plain captions before the chosen one is coloured, which also takes the
// colour off the previous choice. A target list on view is then planned and filled again.
void CNuclearMapModeWindow::UpdateTargetTypeButtons()
{
  static constexpr std::pair<const char*, const char*> BUTTONS[] = {
      {"btn_target_mil", "SELECT_MILITARY"}, {"btn_target_eco", "SELECT_ECONOMY"}, {"btn_target_all", "SELECT_ALL"}};
  const CNuclearForces* forces = GetPlayerForces();
  for (const auto& [name, key] : BUTTONS)
    if (CButton* button = m_Window != nullptr ? m_Window->GetButton(name) : nullptr)
    {
      button->SetText(Localised(key));
      button->SetFrame(1);
    }
  const int32_t selection = forces != nullptr ? forces->GetTargetSelection() : -1;
  // Translates the strike type into a position in BUTTONS: economy gives 1 and so
  // "btn_target_eco". Without forces, or with another type, it stays -1 and no button is marked.
  const int32_t shown = selection == NUCLEAR_STRIKE_MILITARY ? 0
                        : selection == NUCLEAR_STRIKE_ECONOMY ? 1
                        : selection == NUCLEAR_STRIKE_ALL     ? 2
                                                              : -1;
  if (shown >= 0 && m_Window != nullptr)
    if (CButton* button = m_Window->GetButton(BUTTONS[shown].first))
    {
      button->SetText(Coloured("R", Localised(BUTTONS[shown].second), "b"));
      button->SetFrame(2);
    }
  // A new target type changes neither the number of painted provinces nor the total of salvoes,
  // the two figures Update watches, so an open target list has to be planned again here. Planning
  // comes first.
  if (m_TargetInfo != nullptr && m_TargetInfo->IsVisible())
  {
    CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
    Plan(map != nullptr ? map->GetTools().GetHighlightList() : std::vector<int32_t>());
    m_TargetInfo->RebuildTargetList();
  }
}

void CNuclearMapModeWindow::OnGlobalSelect()
{
  SetSelectionScope(NUCLEAR_SCOPE_GLOBAL);
  UpdateScopeButtons();
}

void CNuclearMapModeWindow::OnCountrySelect()
{
  SetSelectionScope(NUCLEAR_SCOPE_COUNTRY);
  UpdateScopeButtons();
}

void CNuclearMapModeWindow::OnRegionSelect()
{
  SetSelectionScope(NUCLEAR_SCOPE_REGION);
  UpdateScopeButtons();
}

void CNuclearMapModeWindow::OnProvinceSelect()
{
  SetSelectionScope(NUCLEAR_SCOPE_PROVINCE);
  UpdateScopeButtons();
}

// The type must be stored before the update, which reads it back from the forces to mark the
// button and to plan. Without forces no button is marked.
void CNuclearMapModeWindow::OnTargetMilitary()
{
  if (CNuclearForces* forces = GetPlayerForces())
    forces->SetTargetSelection(NUCLEAR_STRIKE_MILITARY);
  UpdateTargetTypeButtons();
}

void CNuclearMapModeWindow::OnTargetEconomy()
{
  if (CNuclearForces* forces = GetPlayerForces())
    forces->SetTargetSelection(NUCLEAR_STRIKE_ECONOMY);
  UpdateTargetTypeButtons();
}

void CNuclearMapModeWindow::OnTargetAll()
{
  if (CNuclearForces* forces = GetPlayerForces())
    forces->SetTargetSelection(NUCLEAR_STRIKE_ALL);
  UpdateTargetTypeButtons();
}

// --- Targets, plan and launch ---

std::vector<int32_t> CNuclearMapModeWindow::GatherTargets(bool& fallback) const
{
  CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
  std::vector<int32_t> provinces = map != nullptr ? map->GetTools().GetHighlightList() : std::vector<int32_t>();
  // Tells the caller that the provinces were not painted but stand for all enemies. An empty
  // selection is true under the global scope; under the region scope it is false and the list
  // stays empty.
  fallback = m_Scope == NUCLEAR_SCOPE_GLOBAL && provinces.empty();
  if (fallback)
    provinces = CollectEnemyProvinces();
  return provinces;
}

// Only the three carrier sliders count; the total of the warheads slider is not passed on. They
// are read at the moment of the call, so they must have their final values by then.
void CNuclearMapModeWindow::Plan(const std::vector<int32_t>& provinces)
{
  if (CNuclearForces* forces = GetPlayerForces())
    forces->AllocateStrikes(GetSalvoes(SILO), GetSalvoes(SUB), GetSalvoes(PLANE), provinces);
}

void CNuclearMapModeWindow::ClearPainting()
{
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
  {
    map->GetTools().ClearHighlightList();
    map->GetTools().ClearPickedRegions();
  }
}

void CNuclearMapModeWindow::OnAbort()
{
  if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
  {
    map->GetTools().SetActive(false);
    map->GetTools().SetChanged(true);
  }
  ClearPainting();
  Hide();
  // The map mode is changed only while the nuclear one is still on, so that closing the window
  // late does not throw the player out of another mode.
  if (m_Screen.GetMapMode() == MAP_MODE)
    m_Screen.SelectMapMode(0);
}

// Launching takes two steps: the cover has to be opened before the launch button is enabled here.
// CloseCover swaps the two cover buttons back, so after either method just one of them is shown.
// The DEFCON level is not looked at here; Update applies it.
void CNuclearMapModeWindow::OpenCover()
{
  if (m_Window == nullptr)
    return;
  CButton* cover = m_Window->GetButton("btn_cover");
  EnableButton(cover, false);
  ShowElement(cover, false);
  CButton* open = m_Window->GetButton("btn_cover_open");
  EnableButton(open, true);
  ShowElement(open, true);
  CButton* launch = m_Window->GetButton("btn_launch");
  EnableButton(launch, true);
  ShowElement(launch, true);
}

void CNuclearMapModeWindow::CloseCover()
{
  if (m_Window == nullptr)
    return;
  CButton* cover = m_Window->GetButton("btn_cover");
  ShowElement(cover, true);
  EnableButton(cover, true);
  CButton* open = m_Window->GetButton("btn_cover_open");
  ShowElement(open, false);
  EnableButton(open, false);
  CButton* launch = m_Window->GetButton("btn_launch");
  EnableButton(launch, false);
  ShowElement(launch, true);
}

// Switches the panel to its target list, then gathers, plans and only then rebuilds, because the
// list shows the plan just made.
void CNuclearMapModeWindow::OnTargetList()
{
  if (m_TargetInfo == nullptr)
    return;
  m_TargetInfo->SetMissionMode(false);
  m_TargetInfo->ShowLists(true, false);
  bool fallback = false;
  const std::vector<int32_t> provinces = GatherTargets(fallback);
  // Provinces taken by the fallback are painted as well. From then on the highlight list is no
  // longer empty, so the next GatherTargets returns them as an ordinary selection with the
  // fallback false.
  if (fallback)
    if (CTorGraphicalMap* map = m_Screen.GetGraphicalMap())
    {
      for (const int32_t id : provinces)
        map->GetTools().HighlightProvince(id);
      map->RefreshMapColors(false);
    }
  Plan(provinces);
  m_TargetInfo->RebuildTargetList();
  m_TargetInfo->RefreshHeader();
  if (CTopBar* bar = m_Screen.GetTopBar(); bar != nullptr && bar->GetOutLiner() != nullptr)
    bar->GetOutLiner()->Close();
}

void CNuclearMapModeWindow::OnMissionList()
{
  if (m_TargetInfo == nullptr)
    return;
  m_TargetInfo->SetMissionMode(true);
  m_TargetInfo->RefreshHeader();
  m_TargetInfo->ShowLists(false, true);
}

// The order matters: the targets are copied out of the map tools, planned, announced to the
// countries hit, launched and recorded, and only at the end is the painting cleared.
void CNuclearMapModeWindow::OnLaunch()
{
  CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
  std::vector<int32_t> provinces = map != nullptr ? map->GetTools().GetHighlightList() : std::vector<int32_t>();
  if (map != nullptr)
  {
    // Painting stops with the launch, though m_Scope keeps its value; SetSelectionScope switches
    // the tools on again when the player picks a painting scope.
    map->GetTools().SetActive(false);
    map->GetTools().SetChanged(true);
  }
  if (m_Scope == NUCLEAR_SCOPE_GLOBAL && provinces.empty())
    provinces = CollectEnemyProvinces();
  // Planned again even if Update has just done so: Update plans with the painted provinces alone,
  // while an empty global selection has been filled with the enemies' provinces here.
  Plan(provinces);
  CNuclearForces* forces = GetPlayerForces();
  CSession* session = m_Screen.GetSession();
  const CCountryTag player = PlayerTag();
  const CCountry* country = PlayerCountry();
  // With no launch in the plan no country is told of an attack. The target countries come from the
  // plan, so this has to follow Plan, and it is done before the plan is carried out.
  if (forces != nullptr && country != nullptr &&
      (!forces->GetCarrierLaunches().empty() || !forces->GetSiloLaunches().empty()))
    for (const CCountryTag& target : forces->GetTargetCountries())
    {
      const CCountryTag& tag = country->GetRelation(target).GetTarget();
      if (session != nullptr)
        session->PostCommand(std::make_unique<CNuclearAttackCommand>(tag, player, 5));
    }
  if (forces != nullptr)
    forces->ExecuteLaunchPlan();
  if (m_TargetInfo != nullptr)
  {
    // The launched missions are recorded before OnMissionList switches the panel over to them.
    m_TargetInfo->RecordLaunchedMissions();
    m_TargetInfo->RebuildTargetList();
    OnMissionList();
  }
  ClearPainting();
}

// --- Sliders ---

void CNuclearMapModeWindow::SumCarrierSalvoes()
{
  // Keeps the total equal to its parts: 3 from silos, 2 from submarines and 1 from planes set it
  // to 6. With both sides equal, OnWarheadsScroll has nothing to move.
  SetSlider(WARHEADS, GetSalvoes(SILO) + GetSalvoes(SUB) + GetSalvoes(PLANE));
}

void CNuclearMapModeWindow::OnSiloScroll()
{
  SetValueText("silo_text", SILO);
  SumCarrierSalvoes();
}

void CNuclearMapModeWindow::OnSubScroll()
{
  SetValueText("sub_text", SUB);
  SumCarrierSalvoes();
}

void CNuclearMapModeWindow::OnPlaneScroll()
{
  SetValueText("plane_text", PLANE);
  SumCarrierSalvoes();
}

// Works the other way round from SumCarrierSalvoes: the player moves the total and the carriers
// follow, one salvo at a time. Raising it fills silos, then submarines, then planes; lowering it
// empties them in the reverse order.
void CNuclearMapModeWindow::OnWarheadsScroll()
{
  SetValueText("warheads_text", WARHEADS);
  const auto sum = [this] { return GetSalvoes(SILO) + GetSalvoes(SUB) + GetSalvoes(PLANE); };
  const auto moveFirst = [this](std::initializer_list<const char*> order, int32_t by)
  {
    for (const char* name : order)
    {
      const CScrollbar* slider = Slider(name);
      if (slider == nullptr)
        continue;
      const int32_t value = GetSalvoes(name);
      // A slider already at its end is passed over. With silos at 4 of 4 and submarines at 2 of 3,
      // a step up skips the silos and sets the submarines to 3.
      const bool room = by > 0 ? static_cast<int32_t>(slider->GetMaxValue()) > value
                               : static_cast<int32_t>(slider->GetMinValue()) < value;
      if (room)
      {
        SetSlider(name, value + by);
        return true;
      }
    }
    return false;
  };
  if (GetSalvoes(WARHEADS) > sum())
  {
    // Both sides are read again on each turn. The break is needed because the total can ask for
    // more than the carriers can give, for instance when a slider is missing; the loop would then
    // never end.
    while (GetSalvoes(WARHEADS) > sum())
      if (!moveFirst({SILO, SUB, PLANE}, 1))
        break;
  }
  else
    while (GetSalvoes(WARHEADS) < sum())
      if (!moveFirst({PLANE, SUB, SILO}, -1))
        break;
}

// Each slider goes to its own maximum. Update sets these from the stock, with the total's as the
// sum of the other three, so all four agree afterwards. The texts come last because they are read
// from the sliders.
void CNuclearMapModeWindow::OnAllocateAll()
{
  for (const char* name : {WARHEADS, SILO, SUB, PLANE})
    if (const CScrollbar* slider = Slider(name))
      SetSlider(name, static_cast<int32_t>(slider->GetMaxValue()));
  SetValueText("warheads_text", WARHEADS);
  SetValueText("silo_text", SILO);
  SetValueText("sub_text", SUB);
  SetValueText("plane_text", PLANE);
}

// Posts 1 for a ticked box and 0 for an empty one; the constructor ticks the box when the stored
// value is 1.
void CNuclearMapModeWindow::OnAutomate(CCheckBox* box)
{
  // Every machine's days read the switch, so it changes through a command for this machine's player entry.
  if (CSession* session = m_Screen.GetSession(); session != nullptr && box != nullptr)
    session->PostCommand(std::make_unique<CSetAutomationCommand>(m_Screen.GetLocalMachineId(),
                                                                 NUCLEAR_AUTOMATION_AREA, box->IsChecked() ? 1 : 0));
}

// --- The frame ---

bool CNuclearMapModeWindow::Update()
{
  // Without a window or a country there is nothing to refresh. The result is false on every path.
  const CNuclearForces* forces = GetPlayerForces();
  if (m_Window == nullptr || forces == nullptr)
    return false;
  const int32_t icbms = forces->GetICBMs();
  const int32_t slbms = forces->GetSLBMs();
  const int32_t nukes = forces->GetNukes();
  const int32_t warheads = icbms + slbms + nukes;
  CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
  const std::vector<int32_t> painted = map != nullptr ? map->GetTools().GetHighlightList() : std::vector<int32_t>();
  const auto maximum = [this](const char* name)
  {
    const CScrollbar* slider = Slider(name);
    return slider != nullptr ? static_cast<int32_t>(slider->GetMaxValue()) : 0;
  };
  // These are the ranges from the last run, read before any is changed below. They serve to detect
  // a change in the stock, and reading them later would compare new values with themselves.
  const int32_t siloMax = maximum(SILO);
  const int32_t subMax = maximum(SUB);
  const int32_t planeMax = maximum(PLANE);
  SetElementText(m_Window, "warheads_text_max", Coloured("Y", CString(warheads), "W"));
  SetElementText(m_Window, "silo_text_max", Coloured("C", CString(icbms), "W"));
  SetElementText(m_Window, "sub_text_max", Coloured("C", CString(slbms), "W"));
  SetElementText(m_Window, "plane_text_max", Coloured("C", CString(nukes), "W"));
  // Works in thousandths throughout: a stock of 6 gives a maximum of 6000 with a step of 1000, one
  // salvo. The value is read before the range changes and put back afterwards, so the player's
  // setting is carried over.
  const auto reRange = [this](const char* name, int32_t top)
  {
    CScrollbar* slider = Slider(name);
    if (slider == nullptr)
      return;
    const int32_t minimum = CScrollbar::ToThousandths(slider->GetMinValue());
    const int32_t value = CScrollbar::ToThousandths(slider->GetValue());
    const CScrollbar::SRange range = CScrollbar::MakeRange(minimum, top * 1000, 1000);
    slider->SetRange(range.minimum, range.maximum, range.step, range.count);
    slider->SetValue(value, true, true);
  };
  // The total is compared with the sum of the old carrier ranges, not with its own maximum. If
  // these were 4, 3 and 2 and a fifth silo salvo arrives, 9 differs from 10 and both the total and
  // the silo slider get new ranges.
  if (siloMax + subMax + planeMax != warheads || !m_RangesInitialised)
    reRange(WARHEADS, warheads);
  if (siloMax != icbms || !m_RangesInitialised)
    reRange(SILO, icbms);
  if (subMax != slbms || !m_RangesInitialised)
    reRange(SUB, slbms);
  if (planeMax != nukes || !m_RangesInitialised)
    reRange(PLANE, nukes);
  // On the first run only, the sliders start at 0; later runs must not do this, or they would wipe
  // out the player's allocation. The flag is set further down, after its last use.
  if (!m_RangesInitialised)
    for (const char* name : {SILO, SUB, PLANE, WARHEADS})
      SetSlider(name, 0);
  if (CButton* launch = m_Window->GetButton("btn_launch"))
  {
    const bool allowed = PlayerDefcon() >= LAUNCH_DEFCON;
    if (launch->IsDisabledState() && allowed)
      launch->EnableState();
    else if (!launch->IsDisabledState() && !allowed)
      launch->DisableState();
  }
  m_RangesInitialised = true;
  const int32_t paintedCount = static_cast<int32_t>(painted.size());
  // Planning and rebuilding the list run only when the number of painted provinces or the total of
  // salvoes differs from the last run, for example when a third province joins two, and not on
  // every call.
  if (paintedCount != m_LastPaintedCount || GetSalvoes(WARHEADS) != m_LastWarheads)
  {
    Plan(painted);
    if (m_TargetInfo != nullptr)
      m_TargetInfo->RebuildTargetList();
    m_LastWarheads = GetSalvoes(WARHEADS);
    m_LastPaintedCount = paintedCount;
  }
  if (const CCountry* country = PlayerCountry(); country != nullptr && country->IsAtWar())
    RefreshEnemyLaunches();
  return false;
}

// Builds the list anew on each run from the assigned strikes of every country at war with the
// player, so rows never have to be matched with earlier ones.
void CNuclearMapModeWindow::RefreshEnemyLaunches()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* player = PlayerCountry();
  CGuiListbox* list = m_Window != nullptr ? m_Window->GetListbox("attackers_listbox") : nullptr;
  if (state == nullptr || player == nullptr || list == nullptr)
    return;
  // Keyed by country index, and a std::map iterates in key order, so rows come sorted: 3 strikes
  // by country 12 and 1 by country 5 give the row of 5 first.
  std::map<int32_t, int32_t> counts;
  std::map<int32_t, int32_t> flags;
  for (const CCountry* country : state->GetCountries())
  {
    if (country == nullptr)
      continue;
    const CDiplomacyStatus& status = player->GetRelation(country->GetCountryTag());
    if (!status.HasWar())
      continue;
    const CCountry* enemy = status.GetTarget().GetCountry();
    const CNuclearStrikes* strikes = enemy != nullptr ? FindNuclearStrikes(enemy->GetNuclearForces()) : nullptr;
    if (strikes == nullptr)
      continue;
    const int32_t index = status.GetTarget().GetIndex();
    for (const auto& [key, id] : strikes->GetAssignments())
    {
      ++counts[index];
      flags[index] = !id.IsNull() && IdRegistry::Find(id) != nullptr ? 1 : 0;
    }
  }
  list->DeleteAllItems();
  // An enemy gets into the counts only through an assignment, so one without strikes has no row.
  for (const auto& [index, count] : counts)
    list->AddItem(std::make_unique<CEnemyLaunchEntry>(m_Screen, index, count, flags[index] == 1 ? 2 : 1), true);
}

// --- Tooltips ---

SToolTipText CNuclearMapModeWindow::GetToolTip(const CGuiObject* element) const
{
  // The title comes from the table by the element's name; the launch, warheads and target list
  // buttons then get what depends on the state. An element with no match gives an empty tip.
  SToolTipText tip;
  if (element == nullptr || m_Window == nullptr)
    return tip;
  // Several elements share a text on purpose of the lookup: the carrier's picture and its maximum
  // give the same title. Names must match those of the window's elements, and each occurs once
  // here.
  static constexpr std::pair<const char*, const char*> KEYS[] = {
      {"btn_cover", "OPEN_COVER"},
      {"btn_cover_open", "CLOSE_COVER"},
      {"warheads_nuke", "TOTAL_WARHEAD_SALVOES"},
      {"btn_targetlist", "NUCLEAR_TARGETING_MODE"},
      {"btn_missionlist", "NUCLEAR_MISSION_MODE"},
      {"warheads_text_max", "TOTAL_WARHEAD_SALVOES"},
      {"silo_nuke", "TOTAL_ICBM_SALVOES"},
      {"silo_text_max", "TOTAL_ICBM_SALVOES"},
      {"sub_nuke", "TOTAL_SLBM_SALVOES"},
      {"sub_text_max", "TOTAL_SLBM_SALVOES"},
      {"plane_nuke", "TOTAL_BOMBER_NUKE_SALVOES"},
      {"plane_text_max", "TOTAL_BOMBER_NUKE_SALVOES"},
      {"warheads_text", "ALLOC_WARHEAD_SALVOES"},
      {"silo_text", "ALLOC_ICBM_SALVOES"},
      {"sub_text", "ALLOC_SLBM_SALVOES"},
      {"plane_text", "ALLOC_BOMBER_NUKE_SALVOES"},
      {WARHEADS, "NUCLEAR_WARHEAD_SCROLLBAR"},
      {SILO, "NUCLEAR_SILO_SCROLLBAR"},
      {SUB, "NUCLEAR_SUB_SCROLLBAR"},
      {PLANE, "NUCLEAR_PLANE_SCROLLBAR"},
      {"btn_target_eco", "SELECT_ECONOMY_DESC"},
      {"btn_target_mil", "SELECT_MILITARY_DESC"},
      {"btn_target_all", "SELECT_ALL_DESC"},
      {"btn_global_select", "NUCLEAR_SELECT_GLOBAL"},
      {"btn_country_select", "NUCLEAR_SELECT_COUNTRY"},
      {"btn_region_select", "NUCLEAR_SELECT_REGION"},
      {"btn_province_select", "NUCLEAR_SELECT_PROVINCE"},
      {"automate_checkbox", "NUCLEAR_AI_SETTING"},
  };
  const CString& name = element->GetName();
  for (const auto& [elementName, key] : KEYS)
    if (name == elementName)
      tip.title = Localised(key);
  const CNuclearForces* forces = GetPlayerForces();
  // Missing from the table because its title depends on the state. A low DEFCON level is named
  // before an empty plan, so the player sees the first thing that stops the launch.
  if (name == "btn_launch")
  {
    if (PlayerDefcon() < LAUNCH_DEFCON)
      tip.title = Localised("DEFCON_LOW");
    else if (forces == nullptr || (forces->GetCarrierLaunches().empty() && forces->GetSiloLaunches().empty()))
      tip.title = Localised("NO_MISSILES_AVAIL");
    else
      tip.title = Localised("LAUNCH_BUTTON");
  }
  if (name == "warheads_nuke")
    tip.text = Localised("NUCLEAR_ALLOC_ALL");
  // An empty selection is named before sliders at 0; with both in order the tip keeps its title
  // and has no text.
  if (name == "btn_targetlist")
  {
    CTorGraphicalMap* map = m_Screen.GetGraphicalMap();
    if (map == nullptr || map->GetTools().GetHighlightList().empty())
      tip.text = Coloured("R", Localised("NUCLEAR_TARGET_NOAVAIL"), "W");
    else if (GetSalvoes(WARHEADS) == 0)
      tip.text = Coloured("R", Localised("NUCLEAR_TARGET_NOSLIDER"), "W");
  }
  // An element inside an attacker's row gives an empty tip, even if its name happened to match one
  // in the table. That is why this check comes last and returns a new tip instead of the one
  // filled above.
  if (const CGuiListbox* attackers = m_Window->GetListbox("attackers_listbox"))
    for (int32_t index = 0; index < attackers->GetItemCount(); ++index)
      if (const CStandardlistboxItem* row = attackers->GetItem(index);
          row != nullptr && row->GetWindow() != nullptr && row->GetWindow()->Contains(element))
        return SToolTipText();
  return tip;
}

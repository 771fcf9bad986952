/*
 * Runs the settings window with its four tabs, from loading the stored settings into the controls
 * to saving the player's choices. Refresh copies the settings into members and controls, the
 * observers attached by Hook change the members as the player clicks, and OnApply writes the
 * members back, saves and refreshes again. Volume and gamma take effect while their sliders move,
 * so OnBackButton has to put the volumes back. A new resolution or refresh rate is kept as a
 * pending mode in two file-wide variables, which outlive the screen object, and the mode texts
 * show it in brackets beside the selected one.
 */
#include "screens/settings/settingsscreen.h"

#include "config/settings.h"
#include "core/exception.h"
#include "gfx/graphicssettings.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "ingame/tordialog.h"
#include "scene/graphics.h"
#include "screens/ingamescreen.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <string>

namespace
{
// Each position goes with the same index in m_Tabs and with the tab number passed to Tab(), so the
// three orders must change together.
const char* const TAB_BUTTONS[] = {"settings_tab_1", "settings_tab_2", "settings_tab_3", "settings_tab_4"};
// In the order of m_SavedVolumes: master, effects, music. Refresh, OnVolumeChanged and OnApply
// rely on these positions.
const char* const VOLUME_SLIDERS[] = {"mastervolume_slider", "effectvolume_slider", "musicvolume_slider"};
// Paired by index with m_ModeSteps in Hook. Refresh also picks the two multisample buttons as
// entries 4 and 5.
const char* const MODE_BUTTONS[] = {"decrease_resolution_button",  "increase_resolution_button",
                                    "decrease_refreshrate_button", "increase_refreshrate_button",
                                    "decrease_multisample_button", "increase_multisample_button"};
// The pending video mode of the whole run.
int32_t g_PendingResolution = -1;
// An index into the pending resolution's own list of rates, not into that of the resolution being
// shown. In both variables -1 means that nothing is pending.
int32_t g_PendingRefreshRate = -1;

// Wraps a single step past either end: with a count of 5, index 5 becomes 0 and -1 becomes 4. An
// empty list gives 0, so callers must still test for emptiness before indexing.
int32_t Wrapped(int32_t index, int32_t count) { return count <= 0 ? 0 : (index < 0 ? count - 1 : (index >= count ? 0 : index)); }

std::string Number(int32_t value) { return std::to_string(value); }
// The counter distance's slider runs 0 to 100 over distances 0 to 500.
constexpr float COUNTER_DISTANCE_SCALE = 500.0f / 100.0f;

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Refresh sets the matching member itself, so it uses the silent calls here and does not depend on
// the toggle observers.
void SetBox(CCheckBox* box, bool checked)
{
  if (box == nullptr)
    return;
  if (checked)
    box->SetSilently();
  else
    box->ClearSilently();
}

// Attaches or detaches one observer. A null control is skipped, so a window template may leave
// controls out.
template <typename TControl, typename TObserver> void Toggle(TControl* control, TObserver* observer, bool on)
{
  if (control == nullptr)
    return;
  if (on)
    control->AddObserver(observer);
  else
    control->RemoveObserver(observer);
}
} // namespace

// A null controller gives a null GUI and null graphics, and then no window is created. The
// initialiser order inside m_Tabs, m_ModeSteps and m_Toggles matters, because Hook pairs their
// entries with controls by index.
CSettingsScreen::CSettingsScreen(CTorIdler* controller, const char* windowTemplate)
    : m_Controller(controller), m_Gui(controller != nullptr ? controller->GetGui() : nullptr),
      m_Graphics(controller != nullptr ? controller->GetGraphics() : nullptr), m_Back(this, &CSettingsScreen::OnBackButton),
      m_Apply(this, &CSettingsScreen::OnApply),
      m_Tabs{{{this, &CSettingsScreen::SelectGameTab},
              {this, &CSettingsScreen::SelectVideoTab},
              {this, &CSettingsScreen::SelectAudioTab},
              {this, &CSettingsScreen::SelectControlsTab}}},
      m_PrevAutosave(this, &CSettingsScreen::OnPrevAutosave), m_NextAutosave(this, &CSettingsScreen::OnNextAutosave),
      m_ModeSteps{{{this, &CSettingsScreen::OnPrevResolution},
                   {this, &CSettingsScreen::OnNextResolution},
                   {this, &CSettingsScreen::OnPrevRefreshRate},
                   {this, &CSettingsScreen::OnNextRefreshRate},
                   {this, &CSettingsScreen::OnPrevMultisample},
                   {this, &CSettingsScreen::OnNextMultisample}}},
      m_Toggles{{{this, nullptr, &CSettingsScreen::OnArrowTooltipToggled, &CSettingsScreen::OnArrowTooltipToggled,
                  nullptr, nullptr, nullptr},
                 {this, nullptr, &CSettingsScreen::OnTreesToggled, &CSettingsScreen::OnTreesToggled, nullptr, nullptr,
                  nullptr},
                 {this, nullptr, &CSettingsScreen::OnWaterToggled, &CSettingsScreen::OnWaterToggled, nullptr, nullptr,
                  nullptr},
                 {this, nullptr, &CSettingsScreen::OnHierarchyToggled, &CSettingsScreen::OnHierarchyToggled, nullptr,
                  nullptr, nullptr},
                 {this, nullptr, &CSettingsScreen::OnUnitNamesToggled, &CSettingsScreen::OnUnitNamesToggled, nullptr,
                  nullptr, nullptr}}},
      m_Gamma(this, &CSettingsScreen::OnGammaChanged),
      m_CounterDistanceObserver(this, &CSettingsScreen::OnCounterDistanceChanged),
      m_CounterScaleObserver(this, &CSettingsScreen::OnCounterScaleChanged),
      m_Volume(this, nullptr, &CSettingsScreen::OnVolumeChanged)
{
  if (m_Gui != nullptr)
    m_Window = m_Gui->CreateWindow(windowTemplate);
  // No tab has been chosen yet, so the first SelectTab has no earlier tab to hide.
  m_CurrentTab = -1;
  Hook(true);
}

CSettingsScreen::~CSettingsScreen()
{
  // A GUI manager that went first took the window and its controls with it.
  if (m_Window != nullptr && m_Gui != nullptr && m_Gui->IsKnownObject(m_Window))
  {
    // The observers are members of this object, so they must leave the controls before they are
    // destroyed with it.
    Hook(false);
    m_Window->Hide();
    m_Window->Destroy();
  }
}

// The tab number indexes TABS directly and must be 0 to 3. Null means that the window or the tab
// is missing, and Box and Slider pass that on.
CFixedWindow* CSettingsScreen::Tab(int32_t tab) const
{
  return m_Window != nullptr ? m_Window->GetWindow(TABS[tab]) : nullptr;
}

// The cast also gives null for a control of another kind, so callers have one null test for every
// way a box can be missing.
CCheckBox* CSettingsScreen::Box(int32_t tab, const char* name) const
{
  CFixedWindow* window = Tab(tab);
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr;
}

CScrollbar* CSettingsScreen::Slider(int32_t tab, const char* name) const
{
  CFixedWindow* window = Tab(tab);
  return window != nullptr ? window->GetScrollbar(name) : nullptr;
}

CButton* CSettingsScreen::TabButton(int32_t tab) const
{
  return m_Window != nullptr ? m_Window->GetButton(TAB_BUTTONS[tab]) : nullptr;
}

// One list serves both attaching and detaching, so a control added here is also released by the
// destructor. The counters box and the scroll and zoom sliders have no observer; OnApply reads
// them directly.
void CSettingsScreen::Hook(bool on)
{
  if (m_Window == nullptr)
    return;
  Toggle(m_Window->GetButton("BackButton"), &m_Back, on);
  Toggle(m_Window->GetButton("ApplyButton"), &m_Apply, on);
  for (int32_t tab = 0; tab < 4; ++tab)
    Toggle(TabButton(tab), &m_Tabs[static_cast<size_t>(tab)], on);
  if (CFixedWindow* game = Tab(TAB_GAME))
  {
    Toggle(game->GetButton("decrease_autosave_button"), &m_PrevAutosave, on);
    Toggle(game->GetButton("increase_autosave_button"), &m_NextAutosave, on);
  }
  Toggle(Box(TAB_GAME, "unitarrowtooltip_checkbox"), &m_Toggles[0], on);
  if (CFixedWindow* video = Tab(TAB_VIDEO))
    for (size_t index = 0; index < std::size(MODE_BUTTONS); ++index)
      Toggle(video->GetButton(MODE_BUTTONS[index]), &m_ModeSteps[index], on);
  const char* const videoBoxes[] = {"trees_checkbox", "water_checkbox", "hierarchy_checkbox", "unit_name_checkbox"};
  // Entry 0 is the arrow tooltip's toggle, so the video boxes start at 1: trees 1, water 2,
  // hierarchy 3, unit names 4. The names above must keep that order.
  for (size_t index = 0; index < std::size(videoBoxes); ++index)
    Toggle(Box(TAB_VIDEO, videoBoxes[index]), &m_Toggles[index + 1], on);
  Toggle(Slider(TAB_VIDEO, "gamma_slider"), &m_Gamma, on);
  Toggle(Slider(TAB_VIDEO, "counter_slider"), &m_CounterDistanceObserver, on);
  Toggle(Slider(TAB_VIDEO, "counter_scale_slider"), &m_CounterScaleObserver, on);
  for (const char* name : VOLUME_SLIDERS)
    Toggle(Slider(TAB_AUDIO, name), &m_Volume, on);
}

void CSettingsScreen::ShowWindow(bool shown) const
{
  if (m_Window == nullptr)
    return;
  if (shown)
    m_Window->Show();
  else
    m_Window->Hide();
  // The tabs are hidden whether the window opens or closes, so after opening it stays without a
  // page until SelectTab shows one.
  for (int32_t tab = 0; tab < 4; ++tab)
    if (CFixedWindow* window = Tab(tab))
      window->Hide();
}

// The controls are filled before the first tab is shown, and the tab is chosen after ShowWindow
// because that call hides all four.
void CSettingsScreen::ShowScreen()
{
  ShowWindow(true);
  Refresh();
  SelectGameTab();
  m_Visible = true;
}

void CSettingsScreen::HideScreen()
{
  ShowWindow(false);
  m_Visible = false;
}

void CSettingsScreen::SelectTab(int32_t tab)
{
  // Frame 1 is the look of a tab that is not chosen and frame 2 that of the chosen one. All four
  // are reset first, so just one ends up highlighted.
  for (int32_t other = 0; other < 4; ++other)
    if (CButton* button = TabButton(other))
      button->SetFrame(1);
  if (CButton* button = TabButton(tab))
    button->SetFrame(2);
  // Hiding comes before showing: when the current tab is chosen again, the reverse order would
  // leave it hidden.
  if (m_CurrentTab >= 0)
    if (CFixedWindow* current = Tab(m_CurrentTab))
      current->Hide();
  m_CurrentTab = tab;
  if (CFixedWindow* chosen = Tab(tab))
    chosen->Show();
}

void CSettingsScreen::ShowAutosave() const
{
  if (CFixedWindow* game = Tab(TAB_GAME))
    if (CTextBox* label = game->GetTextBox("autosave_value"))
      label->SetText(Localised(AutosaveIntervalName(m_Autosave)));
}

// Loads the stored settings into the members and the controls, dropping choices that were not
// applied. The members are set even where a control is missing, so OnApply has a value to write
// back for them.
void CSettingsScreen::Refresh()
{
  CSettings& settings = *GetSettings();
  const CMapRenderingOptions& options = settings.GetMapRenderingOptions();
  // A stored interval outside the table is pulled to its nearest end, for example -1 to 0, because
  // ShowAutosave looks up the name by this number.
  m_Autosave = std::clamp(settings.GetAutosaveInterval(), 0, AUTOSAVE_INTERVAL_COUNT - 1);
  ShowAutosave();
  m_ArrowTooltip = settings.IsArrowTooltip();
  SetBox(Box(TAB_GAME, "unitarrowtooltip_checkbox"), m_ArrowTooltip);
  FindRunningMode(m_Resolution, m_RefreshRate);
  m_Multisample = settings.GetGraphics().GetMultiSampling();
  ShowMultisample();
  bool anySupported = false;
  for (const SMultiSampleSupport& level : g_MultiSampleSupport)
    anySupported = anySupported || level.supported;
  // With no supported level, off is the only place a step could end, so both buttons are disabled.
  if (!anySupported)
    if (CFixedWindow* video = Tab(TAB_VIDEO))
      for (const char* name : {MODE_BUTTONS[4], MODE_BUTTONS[5]})
        if (CButton* button = video->GetButton(name))
          button->Disable();
  // The stored gamma reaches the device through the slider's observer.
  if (CScrollbar* gamma = Slider(TAB_VIDEO, "gamma_slider"))
    gamma->SetValue(settings.GetGraphics().GetGamma(), false, true);
  // The setting is a distance and the member a slider position: 250 / 5 gives 50, and OnApply
  // multiplies by 5 again.
  m_CounterDistance = options.GetCounterDistance() / COUNTER_DISTANCE_SCALE;
  m_CounterScale = options.GetCounterScale();
  if (CScrollbar* counter = Slider(TAB_VIDEO, "counter_slider"))
    counter->SetValue(m_CounterDistance, false, true);
  if (CScrollbar* scale = Slider(TAB_VIDEO, "counter_scale_slider"))
    scale->SetValue(m_CounterScale, false, true);
  // The option stores the opposite of what the box shows, so it is inverted here and once more in
  // OnApply.
  m_Water = !options.IsSimpleWater();
  m_Hierarchy = options.IsRenderHierarchy();
  m_UnitNames = options.IsShowUnitNames();
  m_Trees = options.IsRenderTrees();
  SetBox(Box(TAB_VIDEO, "water_checkbox"), m_Water);
  SetBox(Box(TAB_VIDEO, "hierarchy_checkbox"), m_Hierarchy);
  SetBox(Box(TAB_VIDEO, "unit_name_checkbox"), m_UnitNames);
  SetBox(Box(TAB_VIDEO, "trees_checkbox"), m_Trees);
  UpdateModeTexts();
  SetBox(Box(TAB_VIDEO, "counters_checkbox"), options.IsAlwaysCounters());
  // Read before the sliders are set below: setting a slider runs OnVolumeChanged, which overwrites
  // the stored volumes that Back has to restore.
  m_SavedVolumes[0] = settings.GetMasterVolume();
  m_SavedVolumes[1] = settings.GetSoundEffectsVolume();
  m_SavedVolumes[2] = settings.GetMusicVolume();
  // A slider reports its value like a move, which writes its range-limited value back.
  for (size_t index = 0; index < std::size(VOLUME_SLIDERS); ++index)
    if (CScrollbar* slider = Slider(TAB_AUDIO, VOLUME_SLIDERS[index]))
      slider->SetValue(m_SavedVolumes[index], false, true);
  if (settings.GetMasterVolume() < -0.01f)
    for (const char* name : VOLUME_SLIDERS)
      if (CScrollbar* slider = Slider(TAB_AUDIO, name))
        slider->Lock();
  if (CScrollbar* scroll = Slider(TAB_CONTROLS, "scrollspeed_slider"))
    scroll->SetValue(settings.GetScrollSpeed(), false, true);
  if (CScrollbar* zoom = Slider(TAB_CONTROLS, "zoomspeed_slider"))
    zoom->SetValue(settings.GetZoomSpeed(), false, true);
}

const std::vector<SResolution>& CSettingsScreen::Modes() const { return GetSettings()->GetGraphics().GetResolutions(); }

// Turns the screen size and the stored refresh rate into list indices. Whatever is not found
// becomes index 0, and with no modes at all both are 0, so the result can index the list only when
// that list is not empty. With rates 60, 75 and 85, a stored 75 gives rate index 1.
void CSettingsScreen::FindRunningMode(int32_t& resolution, int32_t& rate) const
{
  CPoint<int32_t> screen;
  if (m_Graphics != nullptr)
    m_Graphics->GetScreenSize(screen);
  const std::vector<SResolution>& modes = Modes();
  resolution = 0;
  for (size_t index = 0; index < modes.size(); ++index)
    if (modes[index].width == screen.x && modes[index].height == screen.y)
    {
      resolution = static_cast<int32_t>(index);
      break;
    }
  rate = 0;
  if (modes.empty())
    return;
  const std::vector<int32_t>& rates = modes[static_cast<size_t>(resolution)].refreshRates;
  const auto found = std::find(rates.begin(), rates.end(), GetSettings()->GetGraphics().GetRefreshRate());
  if (found != rates.end())
    rate = static_cast<int32_t>(found - rates.begin());
}

// Writes the selected mode and, in brackets, the pending one, such as "1024x768 (1280x1024)". With
// an empty mode list the labels keep their old text; a mode without rates shows 0 Hz.
void CSettingsScreen::UpdateModeTexts() const
{
  CFixedWindow* video = Tab(TAB_VIDEO);
  const std::vector<SResolution>& modes = Modes();
  if (video == nullptr || modes.empty())
    return;
  const SResolution& mode = modes[static_cast<size_t>(Wrapped(m_Resolution, static_cast<int32_t>(modes.size())))];
  const int32_t rate = mode.refreshRates.empty()
                           ? 0
                           : mode.refreshRates[static_cast<size_t>(
                                 Wrapped(m_RefreshRate, static_cast<int32_t>(mode.refreshRates.size())))];
  std::string size = Number(mode.width) + "x" + Number(mode.height);
  std::string hertz = Number(rate) + " Hz";
  // The pending indices outlive this screen, so they are checked against the current lists before
  // use; -1 fails the test and adds no brackets.
  if (g_PendingResolution >= 0 && g_PendingResolution < static_cast<int32_t>(modes.size()))
  {
    const SResolution& pending = modes[static_cast<size_t>(g_PendingResolution)];
    size += " (" + Number(pending.width) + "x" + Number(pending.height) + ")";
    if (g_PendingRefreshRate >= 0 && g_PendingRefreshRate < static_cast<int32_t>(pending.refreshRates.size()))
      hertz += " (" + Number(pending.refreshRates[static_cast<size_t>(g_PendingRefreshRate)]) + " Hz)";
  }
  if (CTextBox* label = video->GetTextBox("resolution_value"))
    label->SetText(CString(size));
  if (CTextBox* label = video->GetTextBox("refreshrate_value"))
    label->SetText(CString(hertz));
}

void CSettingsScreen::ShowMultisample() const
{
  if (CFixedWindow* video = Tab(TAB_VIDEO))
    if (CTextBox* label = video->GetTextBox("multisample_value"))
      label->SetText(CString(Number(m_Multisample)));
}

void CSettingsScreen::StepResolution(int32_t direction)
{
  m_Resolution = Wrapped(m_Resolution + direction, static_cast<int32_t>(Modes().size()));
  // Each resolution has its own list of rates, so the old index would mean another rate or lie
  // past the end.
  m_RefreshRate = 0;
  UpdateModeTexts();
}

void CSettingsScreen::StepRefreshRate(int32_t direction)
{
  const std::vector<SResolution>& modes = Modes();
  if (modes.empty())
    return;
  // m_Resolution is used unwrapped: FindRunningMode and StepResolution keep it within a list that
  // is not empty. A mode without rates leaves the rate index at 0.
  m_RefreshRate = Wrapped(m_RefreshRate + direction,
                          static_cast<int32_t>(modes[static_cast<size_t>(m_Resolution)].refreshRates.size()));
  UpdateModeTexts();
}

// Moves to the next supported sample count in the given direction, passing through off at either
// end. If only 2, 4 and 8 are supported, a step up from 4 starts at position 2, skips 3 to 5 and
// stops at 6, which is 8 samples; the next step up finds nothing more and ends at off.
void CSettingsScreen::StepMultisample(int32_t direction)
{
  // Positions 0 … 14 are the counts 2 … 16, position 15 is off; a value outside the table counts as the first.
  constexpr int32_t OFF = MULTI_SAMPLE_LEVELS;
  int32_t position = m_Multisample == 0 ? OFF : m_Multisample - 2;
  if (position < 0 || position > OFF)
    position = 0;
  do
  {
    // Leaving off enters the table at its near end: going up at the first position, going down at
    // the last.
    if (position == OFF)
      position = direction > 0 ? 0 : OFF - 1;
    else
      position += direction;
    // Must come before the loop's condition, which would otherwise read the table outside its
    // range. It also ends the search when no level is supported.
    if (position < 0 || position >= OFF)
    {
      position = OFF;
      break;
    }
  } while (!g_MultiSampleSupport[position].supported);
  m_Multisample = position == OFF ? 0 : position + 2;
  ShowMultisample();
}

void CSettingsScreen::OnPrevMultisample() { StepMultisample(-1); }

void CSettingsScreen::OnNextMultisample() { StepMultisample(1); }

int32_t CSettingsScreen::GetPendingResolution() { return g_PendingResolution; }

int32_t CSettingsScreen::GetPendingRefreshRate() { return g_PendingRefreshRate; }

void CSettingsScreen::ClearPendingMode()
{
  g_PendingResolution = -1;
  g_PendingRefreshRate = -1;
}

void CSettingsScreen::OnPrevAutosave()
{
  m_Autosave = m_Autosave <= 0 ? AUTOSAVE_INTERVAL_COUNT - 1 : m_Autosave - 1;
  ShowAutosave();
}

void CSettingsScreen::OnNextAutosave()
{
  m_Autosave = m_Autosave + 1 >= AUTOSAVE_INTERVAL_COUNT ? 0 : m_Autosave + 1;
  ShowAutosave();
}

// Previews the gamma on the device only; the setting is written in OnApply. Slider positions 0 to
// 100 become factors 0 to 2, so 50 gives 1.0.
void CSettingsScreen::OnGammaChanged()
{
  CScrollbar* gamma = Slider(TAB_VIDEO, "gamma_slider");
  if (gamma != nullptr && m_Graphics != nullptr)
    m_Graphics->SetGamma(std::clamp(gamma->GetValue(), 0.0f, 100.0f) / 50.0f);
}

// Only the member changes here, in slider units; the map option waits for OnApply.
void CSettingsScreen::OnCounterDistanceChanged()
{
  if (CScrollbar* counter = Slider(TAB_VIDEO, "counter_slider"))
    m_CounterDistance = std::clamp(counter->GetValue(), 0.0f, 100.0f);
}

void CSettingsScreen::OnCounterScaleChanged()
{
  if (CScrollbar* scale = Slider(TAB_VIDEO, "counter_scale_slider"))
    m_CounterScale = std::clamp(scale->GetValue(), 0.0f, 2.0f);
}

// One observer serves three sliders, so the sender is told apart by its address. The value arrives
// in thousandths: 750 becomes a volume of 0.75, which goes straight into the settings without
// being saved to disk.
void CSettingsScreen::OnVolumeChanged(CScrollbarObservable* slider, int32_t value)
{
  CSettings& settings = *GetSettings();
  const float volume = static_cast<float>(value) / 1000.0f;
  if (slider == static_cast<CScrollbarObservable*>(Slider(TAB_AUDIO, VOLUME_SLIDERS[0])))
    settings.SetMasterVolume(volume);
  else if (slider == static_cast<CScrollbarObservable*>(Slider(TAB_AUDIO, VOLUME_SLIDERS[1])))
    settings.SetSoundEffectsVolume(volume);
  else if (slider == static_cast<CScrollbarObservable*>(Slider(TAB_AUDIO, VOLUME_SLIDERS[2])))
    settings.SetMusicVolume(volume);
}

// Moving a slider has already changed the volumes in the settings, so the ones remembered by
// Refresh or the last OnApply are restored before leaving.
void CSettingsScreen::OnBackButton()
{
  CSettings& settings = *GetSettings();
  settings.SetMasterVolume(m_SavedVolumes[0]);
  settings.SetSoundEffectsVolume(m_SavedVolumes[1]);
  settings.SetMusicVolume(m_SavedVolumes[2]);
  OnBack();
}

// Writes the members and the controls without observers into the settings, works out whether a
// restart is needed, saves, reports and refreshes. The mode comparison has to come before the new
// mode is stored.
void CSettingsScreen::OnApply()
{
  CSettings& settings = *GetSettings();
  CMapRenderingOptions& options = settings.GetMapRenderingOptions();
  options.SetRenderTrees(m_Trees);
  options.SetSimpleWater(!m_Water);
  options.SetRenderHierarchy(m_Hierarchy);
  options.SetShowUnitNames(m_UnitNames);
  options.SetCounterDistance(m_CounterDistance * COUNTER_DISTANCE_SCALE);
  options.SetCounterScale(m_CounterScale);
  settings.SetAutosaveInterval(m_Autosave);
  settings.SetArrowTooltip(m_ArrowTooltip);
  if (CScrollbar* gamma = Slider(TAB_VIDEO, "gamma_slider"))
  {
    const float value = std::clamp(gamma->GetValue(), 0.0f, 100.0f);
    settings.GetGraphics().SetGamma(value);
    if (m_Graphics != nullptr)
      m_Graphics->SetGamma(value / 50.0f);
  }
  // The applied volumes become the ones Back restores. Where a slider is missing, the remembered
  // volume stays and is written back unchanged.
  float* volumes[] = {&m_SavedVolumes[0], &m_SavedVolumes[1], &m_SavedVolumes[2]};
  for (size_t index = 0; index < std::size(VOLUME_SLIDERS); ++index)
    if (CScrollbar* slider = Slider(TAB_AUDIO, VOLUME_SLIDERS[index]))
      *volumes[index] = slider->GetValue();
  settings.SetMasterVolume(m_SavedVolumes[0]);
  settings.SetSoundEffectsVolume(m_SavedVolumes[1]);
  settings.SetMusicVolume(m_SavedVolumes[2]);
  if (CScrollbar* scroll = Slider(TAB_CONTROLS, "scrollspeed_slider"))
    settings.SetScrollSpeed(scroll->GetValue());
  if (CScrollbar* zoom = Slider(TAB_CONTROLS, "zoomspeed_slider"))
    settings.SetZoomSpeed(zoom->GetValue());
  if (CCheckBox* counters = Box(TAB_VIDEO, "counters_checkbox"))
    options.SetAlwaysCounters(counters->IsChecked());
  // Every province's map display is rebuilt at once: the borders, the map's textures and the labels.
  if (CTorGraphicalMap* map = GetTorGraphicalMap())
    map->RefreshProvinces(3, {-1});
  // The chosen mode is written at once and runs from the next start; one equal to the running mode is no
  // longer pending.
  CGraphicsSettings& graphics = settings.GetGraphics();
  // Looked up before SetRefreshRate below, because FindRunningMode reads the stored rate and would
  // otherwise find the new one.
  int32_t runningResolution = 0;
  int32_t runningRate = 0;
  FindRunningMode(runningResolution, runningRate);
  bool restart = false;
  // Compared with the stored count, so applying without changing it does not ask for a restart on
  // its account.
  if (graphics.GetMultiSampling() != m_Multisample)
  {
    restart = true;
    graphics.SetMultiSampling(m_Multisample);
  }
  if (m_Resolution == runningResolution && m_RefreshRate == runningRate)
    ClearPendingMode();
  else
  {
    g_PendingResolution = m_Resolution;
    g_PendingRefreshRate = m_RefreshRate;
    restart = true;
  }
  const std::vector<SResolution>& modes = Modes();
  if (!modes.empty())
  {
    const SResolution& mode = modes[static_cast<size_t>(m_Resolution)];
    graphics.SetSize(mode.width, mode.height);
    if (!mode.refreshRates.empty())
      graphics.SetRefreshRate(mode.refreshRates[static_cast<size_t>(m_RefreshRate)]);
  }
  bool saved = true;
  // Only a file error is turned into a message; other exceptions leave the method. The new values
  // stay in the settings in memory even when writing them fails.
  try
  {
    settings.Save();
  }
  catch (const CFileException&)
  {
    saved = false;
  }
  // Disabled and enabled again within the call: the two buttons return to their plain look.
  EnableButtons(false);
  // A failed save takes precedence: its warning appears in place of the restart notice.
  if (saved && restart)
    ShowDialog("RESTART_REQ", "RESTART_REQ_DESC");
  else if (!saved)
    ShowDialog("SM_ALERT", "SM_WP");
  EnableButtons(true);
  // After a successful save the controls are reloaded and the mode texts pick up the pending mode.
  // After a failure the player's choices stay as they are on the screen.
  if (saved)
    Refresh();
}

// A missing window or button is skipped, so this can be called whatever the template contains.
void CSettingsScreen::EnableButtons(bool enabled) const
{
  for (const char* name : {"BackButton", "ApplyButton"})
    if (CButton* button = m_Window != nullptr ? m_Window->GetButton(name) : nullptr)
    {
      if (enabled)
        button->Enable();
      else
        button->Disable();
    }
}

// Ownership of the dialog passes to the controller, so nothing here may use it after the move.
// Without a controller no message is shown.
void CSettingsScreen::ShowDialog(const char* title, const char* description) const
{
  if (m_Controller == nullptr)
    return;
  auto dialog = std::make_unique<CTorDialog>(m_Controller, "DefaultInfoDialog");
  dialog->SetTitle(Localised(title));
  dialog->SetDescription(Localised(description));
  m_Controller->AddUpdateable(std::move(dialog));
}

// The same screen is passed twice: the base uses it as the controller that supplies the GUI and
// the graphics, and m_Screen keeps its own type for OnBack.
CIngameSettingsScreen::CIngameSettingsScreen(CInGameScreen* screen) : CSettingsScreen(screen, WINDOW), m_Screen(screen) {}

// Reached from OnBackButton once the volumes are restored; it hands control back to the in-game
// screen.
void CIngameSettingsScreen::OnBack()
{
  if (m_Screen != nullptr)
    m_Screen->BackToGameMenu();
}

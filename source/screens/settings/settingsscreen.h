// CSettingsScreen: the options window over the settings object, in the tabs GAME, VIDEO, AUDIO and CONTROLS:
// what a control changes is copied into the settings on Apply, which writes settings.txt; gamma and the
// volumes act at once, and Back gives the volumes back. CIngameSettingsScreen is the in-game menu's.
#pragma once

#include "gui/observers.h"

#include <array>
#include <cstdint>
#include <vector>

struct SResolution;

class CCheckBox;
class CFixedWindow;
class CGraphics;
class CGui;
class CScrollbar;
class CTorIdler;

class CSettingsScreen
{
public:
  static constexpr const char* TABS[] = {"menu_settings_GAME", "menu_settings_VIDEO", "menu_settings_AUDIO",
                                         "menu_settings_CONTROLS"};
  static constexpr int32_t TAB_GAME = 0;
  static constexpr int32_t TAB_VIDEO = 1;
  static constexpr int32_t TAB_AUDIO = 2;
  static constexpr int32_t TAB_CONTROLS = 3;

  // The window of the template, from the controller's GUI, and its controls hooked; the controller (not owned)
  // also takes the dialogs of Apply.
  CSettingsScreen(CTorIdler* controller, const char* windowTemplate);
  CSettingsScreen(const CSettingsScreen&) = delete;
  CSettingsScreen& operator=(const CSettingsScreen&) = delete;
  // Unhooks every control and releases the window.
  virtual ~CSettingsScreen();

  // The window with the settings in its controls, on the GAME tab.
  virtual void ShowScreen();
  virtual void HideScreen();
  bool IsScreenVisible() const { return m_Visible; }
  // Back's own step once the volumes are given back.
  virtual void OnBack() = 0;

  void OnBackButton();
  void OnApply();
  void SelectGameTab() { SelectTab(TAB_GAME); }
  void SelectVideoTab() { SelectTab(TAB_VIDEO); }
  void SelectAudioTab() { SelectTab(TAB_AUDIO); }
  void SelectControlsTab() { SelectTab(TAB_CONTROLS); }
  void OnPrevAutosave();
  void OnNextAutosave();
  // Through the display modes and the chosen mode's refresh rates, wrapping; a new mode starts at its first
  // rate.
  void OnPrevResolution() { StepResolution(-1); }
  void OnNextResolution() { StepResolution(1); }
  void OnPrevRefreshRate() { StepRefreshRate(-1); }
  void OnNextRefreshRate() { StepRefreshRate(1); }
  // Through the supported sample counts 2 to 16, with off one place past the last.
  void OnPrevMultisample();
  void OnNextMultisample();
  void OnGammaChanged();
  void OnCounterDistanceChanged();
  void OnCounterScaleChanged();
  void OnVolumeChanged(CScrollbarObservable* slider, int32_t value);
  void OnTreesToggled() { m_Trees = !m_Trees; }
  void OnWaterToggled() { m_Water = !m_Water; }
  void OnHierarchyToggled() { m_Hierarchy = !m_Hierarchy; }
  void OnUnitNamesToggled() { m_UnitNames = !m_UnitNames; }
  void OnArrowTooltipToggled() { m_ArrowTooltip = !m_ArrowTooltip; }

  CFixedWindow* GetWindow() const { return m_Window; }
  // -1 before the first tab is chosen.
  int32_t GetCurrentTab() const { return m_CurrentTab; }
  int32_t GetAutosave() const { return m_Autosave; }
  int32_t GetResolution() const { return m_Resolution; }
  int32_t GetRefreshRate() const { return m_RefreshRate; }
  int32_t GetMultisample() const { return m_Multisample; }

  // The mode an Apply chose that differs from the one running: resolution and rate indices, -1 for none. It
  // lasts until the program ends, across screens.
  static int32_t GetPendingResolution();
  static int32_t GetPendingRefreshRate();
  static void ClearPendingMode();

private:
  // Settings into the controls.
  void Refresh();
  void SelectTab(int32_t tab);
  void ShowAutosave() const;
  void UpdateModeTexts() const;
  void ShowMultisample() const;
  // The mode index equal to the back buffer's size and the configured rate's index in it, 0 for none.
  void FindRunningMode(int32_t& resolution, int32_t& rate) const;
  const std::vector<SResolution>& Modes() const;
  void StepResolution(int32_t direction);
  void StepRefreshRate(int32_t direction);
  void StepMultisample(int32_t direction);
  // The window shown or hidden, its tab windows hidden.
  void ShowWindow(bool shown) const;
  CFixedWindow* Tab(int32_t tab) const;
  CCheckBox* Box(int32_t tab, const char* name) const;
  CScrollbar* Slider(int32_t tab, const char* name) const;
  CButton* TabButton(int32_t tab) const;
  // Each control's observer on or off; the same list both ways.
  void Hook(bool on);
  // "BackButton" and "ApplyButton".
  void EnableButtons(bool enabled) const;
  // An info dialog with the texts of the two keys, updated by the controller.
  void ShowDialog(const char* title, const char* description) const;

  CTorIdler* m_Controller;
  CGui* m_Gui;
  CGraphics* m_Graphics;
  CFixedWindow* m_Window = nullptr;
  int32_t m_CurrentTab = -1;
  bool m_Visible = false;
  int32_t m_Autosave = 0;
  int32_t m_Resolution = 0;
  int32_t m_RefreshRate = 0;
  int32_t m_Multisample = 0;
  bool m_Trees = false;
  bool m_Water = false;
  bool m_Hierarchy = false;
  bool m_UnitNames = false;
  bool m_ArrowTooltip = false;
  float m_CounterDistance = 0.0f;
  float m_CounterScale = 0.0f;
  // As the last refresh found them, for Back.
  float m_SavedVolumes[3] = {};
  CButtonObserverGlue<CSettingsScreen> m_Back;
  CButtonObserverGlue<CSettingsScreen> m_Apply;
  std::array<CButtonObserverGlue<CSettingsScreen>, 4> m_Tabs;
  CButtonObserverGlue<CSettingsScreen> m_PrevAutosave;
  CButtonObserverGlue<CSettingsScreen> m_NextAutosave;
  // Resolution, refresh rate and multisampling: down, then up.
  std::array<CButtonObserverGlue<CSettingsScreen>, 6> m_ModeSteps;
  // Arrow tooltip, trees, water, hierarchy, unit names.
  std::array<CCheckBoxObserverGlue<CSettingsScreen>, 5> m_Toggles;
  CScrollbarObserverGlue<CSettingsScreen> m_Gamma;
  CScrollbarObserverGlue<CSettingsScreen> m_CounterDistanceObserver;
  CScrollbarObserverGlue<CSettingsScreen> m_CounterScaleObserver;
  CScrollbarObserverGlue<CSettingsScreen> m_Volume;
};

class CInGameScreen;

class CIngameSettingsScreen : public CSettingsScreen
{
public:
  static constexpr const char* WINDOW = "menu_settings_ingame";

  // Built hidden; the screen (not owned) shows it from its menu.
  explicit CIngameSettingsScreen(CInGameScreen* screen);

  // The menu's main page.
  void OnBack() override;

private:
  CInGameScreen* m_Screen;
};

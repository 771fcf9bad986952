// CNuclearMapModeWindow: the nuclear map mode's window ("nuclear_mapmode_window"), in which the player picks how a
// click on the map selects targets, what the strike aims at, how many salvoes each carrier kind fires (four
// coupled sliders), sees the plan in the target list window and launches behind a cover. The in-game screen makes
// it the first time the mode is chosen, runs its Update every frame while it shows and hides it when the mode
// is left.
#pragma once

#include "app/reloadregistry.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CButton;
class CCheckBox;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;
class CNuclearForces;
class CNuclearTargetInfo;
class CScrollbar;

enum NuclearSelectionScope : int32_t
{
  NUCLEAR_SCOPE_PROVINCE = 0,
  NUCLEAR_SCOPE_REGION = 1,
  NUCLEAR_SCOPE_COUNTRY = 2,
  NUCLEAR_SCOPE_GLOBAL = 3,
};

class CNuclearMapModeWindow : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW = "nuclear_mapmode_window";
  static constexpr const char* SCOPE = "nuclear_mapmode_window";
  static constexpr int32_t MAP_MODE = 22;

  explicit CNuclearMapModeWindow(CInGameScreen& screen);
  ~CNuclearMapModeWindow() override;

  // Hidden, the window anew with its observers, the target list window's too; true.
  bool Reload();
  bool OnFileChanged() override { return Reload(); }
  // Shown with the launch cover closed, then updated.
  void Show();
  void Hide();
  // The per-frame refresh: maxima, slider ranges, the launch button by the DEFCON level, a new plan when the
  // painted count or the warheads value changed, the attackers while at war. False.
  bool Update();
  SToolTipText GetToolTip(const CGuiObject* element) const;
  bool IsVisible() const;

  // The element handlers.
  void OnAbort();
  void OpenCover();
  void CloseCover();
  void OnLaunch();
  void OnGlobalSelect();
  void OnCountrySelect();
  void OnRegionSelect();
  void OnProvinceSelect();
  void OnTargetList();
  void OnMissionList();
  void OnTargetMilitary();
  void OnTargetEconomy();
  void OnTargetAll();
  void OnAllocateAll();
  void OnWarheadsScroll();
  void OnSiloScroll();
  void OnSubScroll();
  void OnPlaneScroll();
  void OnAutomate(CCheckBox* box);

  // The painting settings of the scope on the map; the painted targets are dropped.
  void SetSelectionScope(NuclearSelectionScope scope);
  void UpdateScopeButtons();
  void UpdateTargetTypeButtons();
  // The enemies at war with the player and their strikes under way, one row each in "attackers_listbox".
  void RefreshEnemyLaunches();

  NuclearSelectionScope GetSelectionScope() const { return m_Scope; }
  CFixedWindow* GetWindow() const { return m_Window; }
  CNuclearTargetInfo* GetTargetInfo() const { return m_TargetInfo.get(); }
  CInGameScreen& GetScreen() const { return m_Screen; }
  // The slider's value in whole salvoes (truncated); 0 without the slider.
  int32_t GetSalvoes(const char* slider) const;
  // The player's forces; null without a player's country.
  static CNuclearForces* GetPlayerForces();

private:
  void Build();
  void Bind(bool on);
  CScrollbar* Slider(const char* name) const;
  // Notifying, as a player's move does.
  void SetSlider(const char* name, int32_t salvoes);
  void SumCarrierSalvoes();
  void SetValueText(const char* text, const char* slider);
  // The map's painted provinces; in the global scope with none, every province of every enemy at war.
  std::vector<int32_t> GatherTargets(bool& fallback) const;
  void Plan(const std::vector<int32_t>& provinces);
  void ClearPainting();

  CInGameScreen& m_Screen;
  CFixedWindow* m_Window = nullptr;
  std::unique_ptr<CNuclearTargetInfo> m_TargetInfo;
  std::array<CButtonObserverGlue<CNuclearMapModeWindow>, 14> m_Buttons;
  std::array<CScrollbarObserverGlue<CNuclearMapModeWindow>, 4> m_Sliders;
  CCheckBoxObserverGlue<CNuclearMapModeWindow> m_Automate;
  CButtonBindings m_Bindings;
  NuclearSelectionScope m_Scope = NUCLEAR_SCOPE_GLOBAL;
  int32_t m_LastWarheads = 0;
  int32_t m_LastPaintedCount = 0;
  bool m_RangesInitialised = false;
};

// CMissionMapmodeWindow: the allied-mission map mode's window ("allied_mission_window"): the player's allies and
// the player's own country, one row each with a box to tick, and how many of each one's units already work on
// the provinces the player asked for and how many it has free. "start" lets the player click provinces on the
// map, "finish" asks every ticked ally for each of them by command (unless it was asked already) and tints
// them. The in-game screen makes it the first time the mode is chosen and hides it when the mode is left.
#pragma once

#include "app/reloadregistry.h"
#include "core/list.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "ingame/tooltiptext.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <vector>

class CButton;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameScreen;

class CMissionMapmodeWindow : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW = "allied_mission_window";
  static constexpr const char* SCOPE = "allied_mission_window";
  static constexpr int32_t MAP_MODE = 20;

  explicit CMissionMapmodeWindow(CInGameScreen& screen);
  ~CMissionMapmodeWindow() override;

  // Hidden, then the window anew; true.
  bool Reload();
  bool OnFileChanged() override { return Reload(); }
  bool IsVisible() const;
  SToolTipText GetToolTip(const CGuiObject* element) const;
  // Back to idle without asking anyone (the provinces clicked so far dropped), then hidden.
  void Hide();
  void Show();
  void Refresh();

  void OnSelectAll();
  void OnCancelAll();
  // Nothing while a selection runs: the map's tool picks single provinces the player controls or fights for.
  void OnStart();
  // Nothing while idle: every clicked province for every ticked country, asked by command.
  void OnFinish();

  // A row's box: the country ticked, or its first tick taken back.
  void AddCheckedCountry(const CCountryTag& country);
  void RemoveCheckedCountry(const CCountryTag& country);

  bool IsRunning() const { return m_Running; }
  const CList<CCountryTag>& GetCheckedCountries() const { return m_CheckedCountries; }
  CFixedWindow* GetWindow() const { return m_Window; }
  CInGameScreen& GetScreen() const { return m_Screen; }
  // The figures of the last summary by country index: assigned, then available.
  struct SFigures
  {
    int32_t assigned = 0;
    int32_t available = 0;
  };
  const std::map<int32_t, SFigures>& GetFigures() const { return m_Figures; }

private:
  // Ordered by the country index, greater first.
  struct SByIndexDescending
  {
    bool operator()(const CCountryTag& a, const CCountryTag& b) const { return a.GetIndex() > b.GetIndex(); }
  };

  void Build();
  void DetachAll();
  void ClearList();
  void RebuildList();
  void RefreshSummary();
  void ResetSelection();
  void AddProvince(int32_t province);
  void CommitObjectives();
  CGuiListbox* GetList() const;

  CInGameScreen& m_Screen;
  std::map<CCountryTag, std::vector<int32_t>, SByIndexDescending> m_Assignments;
  CFixedWindow* m_Window = nullptr;
  CButtonObserverGlue<CMissionMapmodeWindow> m_SelectAll;
  CButtonObserverGlue<CMissionMapmodeWindow> m_CancelAll;
  CButtonObserverGlue<CMissionMapmodeWindow> m_Finish;
  CButtonObserverGlue<CMissionMapmodeWindow> m_Start;
  CButtonBindings m_Bindings;
  bool m_Running = false;
  CList<CCountryTag> m_CheckedCountries;
  std::map<int32_t, SFigures> m_Figures;
};

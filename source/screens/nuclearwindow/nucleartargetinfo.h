// CNuclearTargetInfo: the nuclear map mode's target list window ("nuclear_mapmode_targetlist"), beside the map
// mode window: the rows of the current strike plan (or one placeholder saying why there is none) and, after a
// launch, the rows of the missiles in flight, each gone once its missile's unit is.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>

class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameScreen;
class CNuclearMapModeWindow;

class CNuclearTargetInfo
{
public:
  static constexpr const char* WINDOW = "nuclear_mapmode_targetlist";
  static constexpr const char* SCOPE = "nuclear_mapmode_target_window";

  // Made hidden, in targets mode.
  CNuclearTargetInfo(CInGameScreen& screen, CNuclearMapModeWindow& owner);
  ~CNuclearTargetInfo();

  // The window anew; its rows go with the old one.
  void Reload();
  // Shown, with the header of the mode and of the rows the lists hold.
  void RefreshHeader();
  // The target rows from the player's plan: carrier launches first, then silo launches; a placeholder when
  // there is none.
  void RebuildTargetList();
  // Every planned row copied into the mission list.
  void RecordLaunchedMissions();
  // The mission rows whose missile's unit no longer exists go.
  void PruneMissions();
  SToolTipText GetToolTip(const CGuiObject* element) const;

  void SetMissionMode(bool missions) { m_MissionMode = missions; }
  bool IsMissionMode() const { return m_MissionMode; }
  void Hide();
  bool IsVisible() const;
  void ShowLists(bool targets, bool missions) const;
  CFixedWindow* GetWindow() const { return m_Window; }
  CGuiListbox* GetTargetList() const;
  CGuiListbox* GetMissionList() const;

  // The yield text of a weapon of the nuclear attack: " §R" + the number with one decimal + " §YKt" or " §YMt".
  static CString YieldText(CFixedPoint yield);

private:
  void Build();
  // The bindings and the window go, its rows first; nothing when the GUI no longer knows the window.
  void TakeDownWindow();
  void Close();
  void ClearLists();
  CString TargetsHeader() const;

  CInGameScreen& m_Screen;
  CNuclearMapModeWindow& m_Owner;
  CFixedWindow* m_Window = nullptr;
  CButtonObserverGlue<CNuclearTargetInfo> m_CloseObserver;
  CButtonBindings m_Bindings;
  bool m_MissionMode = false;
};

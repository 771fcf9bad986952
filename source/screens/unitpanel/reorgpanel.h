// CReorgPanel: the window "reorg_window" in which the player moves sub-units, and units under them, between two
// selected units: "left_list" holds the first unit's rows, "right_list" the second's. The two units are held by id,
// so one destroyed while the window is open leaves nothing dangling. Closing disbands a unit left without
// sub-units. The in-game screen owns one panel for the game.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "script/id.h"

#include <cstdint>

class CFixedWindow;
class CGuiListbox;
class CInGameIdler;
class CUnit;

class CReorgPanel
{
public:
  static constexpr const char* TEMPLATE = "reorg_window";
  // The rows a list is filled with at most.
  static constexpr int32_t MAX_ROWS = 128;

  explicit CReorgPanel(CInGameIdler& controller);
  CReorgPanel(const CReorgPanel&) = delete;
  CReorgPanel& operator=(const CReorgPanel&) = delete;
  ~CReorgPanel();

  void SetUnits(const CUnit* first, const CUnit* second);
  // Both lists filled for the two units, each against the other, their scroll positions kept; then shown.
  void Rebuild();
  // The frame's step while shown: false once the units are gone or no longer share a province (the caller hides
  // the window). The names, then a rebuild when asked for or when a list's rows no longer match its unit.
  bool Refresh();
  // Hidden; a disband for the first unit when it holds no sub-unit, then for the second.
  void Close();
  void Hide();
  bool IsVisible() const;

  CUnit* GetFirst() const;
  CUnit* GetSecond() const;
  CFixedWindow* GetWindow() const { return m_Window; }
  CGuiListbox* GetLeftList() const;
  CGuiListbox* GetRightList() const;

private:
  void OnCloseButton();
  // The list's rows for the unit against the other: its sub-units, then the units under it, at most MAX_ROWS.
  // Rows that still stand for the first items are kept; the rest are made anew.
  void FillList(CGuiListbox* list, const CUnit& unit, const CUnit& other, const char* subUnitTemplate);
  static int32_t RowCountOf(const CUnit& unit);

  CInGameIdler& m_Controller;
  CFixedWindow* m_Window = nullptr;
  CID m_First;
  CID m_Second;
  bool m_Dirty = true;
  CButtonObserverGlue<CReorgPanel> m_CloseObserver{this, &CReorgPanel::OnCloseButton};
  CButtonBindings m_Bindings;
};

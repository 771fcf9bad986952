// CCombatView: the window of the one battle the player has selected on the map: its name, a picture of the
// battlefield, the balance of strength, the combat width and a panel per side; its retreat button takes the
// player's own units out by command. The controller owns the one view there is, refreshes it every frame and
// closes it; the view reads the battle and never deletes itself.
#pragma once

#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

#include <cstdint>

class CCombat;
class CFixedWindow;
class CGuiObject;
class CInGameIdler;

class CCombatView
{
public:
  static constexpr const char* TEMPLATE = "combat";
  static constexpr const char* NAME = "combat_view";
  // The battlefield picture of a province: this, its id and ".dds".
  static constexpr const char* PICTURE_PREFIX = "gfx/interface/prov_pictures/provimg_";

  CCombatView(CCombat* combat, CInGameIdler* controller);
  CCombatView(const CCombatView&) = delete;
  CCombatView& operator=(const CCombatView&) = delete;
  ~CCombatView();

  // Once a frame: the labels, the retreat button, the end test (false: the controller closes the view), the
  // sides' places; a close asked for clears the selection, which closes the view through the controller.
  bool Refresh();
  // The window goes and no later click reaches the view.
  void Release();
  CFixedWindow* GetWindow() const { return m_Window; }
  CCombat* GetCombat() const { return m_Combat; }
  void OnClose() { m_CloseRequested = true; }
  // One retreat command for the player's units of both sides.
  void OnRetreat();
  // The side panels' figures and the fleets' range; the panels' lists come with their entries.
  void RefreshSides(bool first);
  // The tooltips of the view's elements are not built: empty.
  SToolTipText& GetTooltip(SToolTipText& out, CGuiObject* element) const { return out; }

  // The attacker's share of thousandths as the bar's 0 to 100.
  static int32_t GetProgressValue(int32_t share);
  int32_t GetShownProgress() const { return m_Progress; }
  bool IsCloseRequested() const { return m_CloseRequested; }
  // The picture file shown, empty when the terrain's sprite is (or nothing).
  const CString& GetPictureFile() const { return m_PictureFile; }

private:
  void ShowBattlefield();
  bool IsOver() const;

  CFixedWindow* m_Window = nullptr;
  CCombat* m_Combat;
  CButtonObserverGlue<CCombatView> m_CloseObserver;
  CButtonObserverGlue<CCombatView> m_RetreatObserver;
  bool m_CloseRequested = false;
  CInGameIdler* m_Controller;
  int32_t m_Progress = 0;
  CString m_PictureFile;
  bool m_HasPicture = false;
};

// CCombatView: the window of the one battle the player has selected on the map: its name, a picture of the
// battlefield, the balance of strength, the combat width and a panel per side; its retreat button takes the
// player's own units out by command. The controller owns the one view there is, refreshes it every frame and
// closes it; the view reads the battle and never deletes itself.
#pragma once

#include "core/list.h"
#include "core/random.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"

#include <cstdint>

class CCombat;
class CCombatant;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameIdler;
class CUnit;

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
  // The fleets' range and both side panels.
  void RefreshSides(bool first);
  // One panel by the battle's kind: land lists, ships or planes and targets, then commander and shield.
  void RefreshSide(CCombatant* side, bool attacker, CFixedWindow* sideWindow, bool first);
  // "§I" on the player's side, else "§H", the count and the summed manpower in brackets.
  static CString GetListSummary(const CList<CUnit*>& units, bool playerSide);
  static void SetListSummary(CFixedWindow* window, const char* name, const CList<CUnit*>& units, bool playerSide);
  // The land list kept in step with its units: refreshed in place while count and members agree, else rebuilt.
  void UpdateUnitList(CGuiListbox* list, bool attacker, const CList<CUnit*>& units);
  // A naval battle's new log line at the end of "combatinfo".
  void AddLogLine(const CString& line);
  // The battle modifier icons: rebuilt when the count of kinds set on either side changes.
  void UpdateModifierIcons();
  // The next battle sound once the last one has ended; the pick is the view's own draw.
  void UpdateSound();
  // The sound name of the battle's kind for a draw.
  static CString GetSoundName(int32_t kind, int32_t draw);
  int32_t GetPlayingSound() const { return m_PlayingSound; }
  // The view's own generator: tests seed it.
  CSimpleRandom& GetSoundRandom() { return m_SoundRandom; }
  // The hovered element's tooltip: the battle's figures, a row of a side list or the log, a commander; empty
  // for anything else.
  SToolTipText& GetTooltip(SToolTipText& out, const CGuiObject* element) const;
  // The element is the view's window or inside it, its rows' included.
  bool OwnsElement(const CGuiObject* element) const;

  // The attacker's share of thousandths as the bar's 0 to 100.
  static int32_t GetProgressValue(int32_t share);
  int32_t GetShownProgress() const { return m_Progress; }
  bool IsCloseRequested() const { return m_CloseRequested; }
  // The picture file shown, empty when the terrain's sprite is (or nothing).
  const CString& GetPictureFile() const { return m_PictureFile; }

private:
  void ShowBattlefield();
  bool IsOver() const;
  void FillLog();
  void ShowCommander(const CCombatant& side, bool attacker, CFixedWindow* sideWindow);
  CGuiListbox* GetSideList(bool attacker, const char* name) const;

  CFixedWindow* m_Window = nullptr;
  CCombat* m_Combat;
  CButtonObserverGlue<CCombatView> m_CloseObserver;
  CButtonObserverGlue<CCombatView> m_RetreatObserver;
  bool m_CloseRequested = false;
  CInGameIdler* m_Controller;
  int32_t m_Progress = 0;
  CString m_PictureFile;
  bool m_HasPicture = false;
  // The commanders last written, by id: only compared, never followed.
  CID m_AttackerCommander;
  CID m_DefenderCommander;
  int32_t m_PlayingSound = -1;
  // Battle sounds are this machine's alone: never the game's generator.
  CSimpleRandom m_SoundRandom;
};

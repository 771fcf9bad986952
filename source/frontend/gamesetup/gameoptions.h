// CGameOptions: the setup room's option window. The game's difficulty and mode travel to every machine in
// "setgameplayoptions", which only the host (or a single player) posts; each player's automation switches travel
// in the automation command for that player's machine. Every change is announced in the room's chat log.
#pragma once

#include "core/string.h"
#include "gui/observers.h"
#include "state/player.h"

#include <array>
#include <cstdint>
#include <vector>

class CButton;
class CFixedWindow;
class CGameSetup;

class CGameOptions
{
public:
  static constexpr const char* WINDOW = "option_window";
  // The areas with a label, buttons and a box; the player entry holds AREA_COUNT switches.
  static constexpr int32_t SHOWN_AREAS = 5;
  static constexpr int32_t AREA_COUNT = CPlayer::AUTOMATION_AREA_COUNT;

  // One option: its localised values, the index shown, and its localised label.
  struct SOption
  {
    std::vector<CString> values;
    int32_t index = 0;
    CString label;

    const CString& GetValueText() const;
    // Forward or back by one, wrapping at either end.
    void Step(bool forward);
  };
  struct SAutomation
  {
    CButton* next = nullptr;
    CButton* prev = nullptr;
    SOption option;
  };

  // The texts are looked up once, here.
  explicit CGameOptions(CGameSetup* room);
  // The window goes with the options.
  ~CGameOptions();

  // The window made anew from its template, its buttons bound; the old one, if any, closed first.
  void CreateWindow();
  void CloseWindow();
  void BindOptionButtons();
  // The indexes from the game state, the window in front, then the texts.
  void RefreshOptions();
  void RefreshOptionTexts();
  // Announces what differs from the game state and sends it: the automation switches as this machine's player's
  // commands, the difficulty and mode as "setgameplayoptions" in single player and as host.
  void ApplyOptions();
  // The window shown in front, or hidden.
  void Show();
  void Hide();

  void OnDifficultyPrev();
  void OnDifficultyNext();
  void OnArcadePrev();
  void OnArcadeNext();
  void OnAutomationNext(CButton* button);
  void OnAutomationPrev(CButton* button);

  CFixedWindow* GetWindow() const { return m_Window; }
  const SOption& GetDifficulty() const { return m_Difficulty; }
  const SOption& GetArcade() const { return m_Arcade; }
  const SAutomation& GetAutomation(int32_t area) const { return m_Automation[static_cast<size_t>(area)]; }

private:
  void AnnounceOptionChange(const SOption& option) const;
  void TakeIndexes();
  void OnAutomation(CButton* button, bool forward);
  void EnableGameButtons() const;

  CGameSetup* m_Room;
  CFixedWindow* m_Window = nullptr;
  SOption m_Difficulty;
  SOption m_Arcade;
  std::array<SAutomation, AREA_COUNT> m_Automation;
  CButtonObserverGlue<CGameOptions> m_DifficultyPrevObserver;
  CButtonObserverGlue<CGameOptions> m_DifficultyNextObserver;
  CButtonObserverGlue<CGameOptions> m_ArcadePrevObserver;
  CButtonObserverGlue<CGameOptions> m_ArcadeNextObserver;
  CButtonObserverGlue<CGameOptions> m_AutomationNextObserver;
  CButtonObserverGlue<CGameOptions> m_AutomationPrevObserver;
};

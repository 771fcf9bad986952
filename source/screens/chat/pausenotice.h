// CPauseNotice: while a network game is paused, the text under the pause sign names the player who paused and
// counts down the seconds in which only that player may resume.
#pragma once

#include "core/string.h"

#include <cstdint>

class CTextBox;

class CPauseNotice
{
public:
  static constexpr int32_t SECONDS = 30;

  // The box is not owned; null where the layouts lack "PauseText_2".
  explicit CPauseNotice(CTextBox* text) : m_Text(text) {}

  // A pause began at the time (seconds of the screen's timer) by the player's command.
  void OnPauseBegun(const CString& player, double now);
  // Every frame: hidden unless a network game is paused; else the player's name and the seconds left, the count
  // falling by at most one a frame as the seconds pass. At 0 it stays up while the pause lasts.
  void Update(bool paused, bool multiplayer, double now);

  int32_t GetCountdown() const { return m_Countdown; }
  const CString& GetPlayer() const { return m_Player; }
  // The box goes with the HUD; the notice keeps its count.
  void SetTextBox(CTextBox* text) { m_Text = text; }

private:
  CTextBox* m_Text;
  CString m_Player;
  double m_Start = 0.0;
  int32_t m_Countdown = SECONDS;
  // A new pause's text replaces the one shown.
  bool m_Stale = false;
};

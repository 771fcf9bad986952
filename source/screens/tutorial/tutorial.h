// CTutorial: the chapters of the tutorial folder, one of which runs inside a game.
#pragma once

class CTutorial
{
public:
  CTutorial() = default;
  CTutorial(const CTutorial&) = delete;
  CTutorial& operator=(const CTutorial&) = delete;
  ~CTutorial() = default;
  // One frame; true when the chapters have ended.
  bool Update() { return true; }
};

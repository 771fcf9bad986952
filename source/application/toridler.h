// CTorIdler: the base of the game's screen controllers, and the blank controller that stands where the
// front end will be: it draws nothing, so the main loop runs with nothing on screen.
#pragma once

#include "app/idler.h"

class CTorIdler : public CIdler
{
public:
  // Keeps the devices.
  void Init(CMouse* mouse, CKeyboard* keyboard) override;
  // The tooltip window joins these with the GUI.
  void Start() override {}
  void Stop() override {}

  CMouse* GetMouse() const { return m_Mouse; }
  CKeyboard* GetKeyboard() const { return m_Keyboard; }

protected:
  CMouse* m_Mouse = nullptr;
  CKeyboard* m_Keyboard = nullptr;
};

class CBlankIdler : public CTorIdler
{
public:
  // Polls the keyboard and the mouse, as every controller does once a frame, so that released keys and the
  // cursor's moves are seen.
  void Update(bool frame) override;
};

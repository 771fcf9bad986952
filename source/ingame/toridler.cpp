#include "ingame/toridler.h"

void CTorIdler::Init(CMouse* mouse, CKeyboard* keyboard)
{
  m_Mouse = mouse;
  m_Keyboard = keyboard;
}

#include "application/toridler.h"

#include "system/keyboard.h"
#include "system/mouse.h"

void CBlankIdler::Update(bool)
{
  if (m_Keyboard != nullptr)
    m_Keyboard->Update();
  if (m_Mouse != nullptr)
    m_Mouse->Update();
}

#include "application/toridler.h"

#include "app/application.h"
#include "system/keyboard.h"
#include "system/mouse.h"

void CBlankIdler::Update(bool)
{
  // Every controller lets the sessions run their commands once a frame.
  if (CApplication* application = GetApplication())
    application->UpdateSessions();
  if (m_Keyboard != nullptr)
    m_Keyboard->Update();
  if (m_Mouse != nullptr)
    m_Mouse->Update();
}

#include "application/toridler.h"

#include "app/application.h"
#include "application/torapplication.h"
#include "graphics/torgraphics.h"
#include "messages/messagehandler.h"
#include "scene/graphics.h"
#include "system/keyboard.h"
#include "system/mouse.h"

CBlankIdler::CBlankIdler() { CMessageHandler::Get().Disable(); }

void CBlankIdler::Update(bool)
{
  // Every controller lets the sessions run their commands once a frame.
  if (CApplication* application = ::GetApplication())
    application->UpdateSessions();
  if (m_Keyboard != nullptr)
    m_Keyboard->Update();
  if (m_Mouse != nullptr)
    m_Mouse->Update();
  DrawFrame(false, nullptr, nullptr);
}

CTorGraphics* CBlankIdler::GetGraphics() const { return GetTorGraphics(); }

CTorApplication* CBlankIdler::GetApplication() const { return GetTorApplication(); }

void CBlankIdler::Start()
{
  // The map is made once, on the first start of the front end.
  if (CTorApplication* application = GetTorApplication())
    application->InitGraphicalMap();
  if (g_Graphics == nullptr)
    return;
  g_Graphics->UnloadObjectTypes(CObjectType::LOAD_INGAME);
  g_Graphics->LoadObjectTypes(CObjectType::LOAD_FRONTEND);
}

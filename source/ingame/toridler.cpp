#include "ingame/toridler.h"

#include "scene/graphics.h"
#include "system/mouse.h"

void CTorIdler::Init(CMouse* mouse, CKeyboard* keyboard)
{
  m_Mouse = mouse;
  m_Keyboard = keyboard;
}

void CTorIdler::DrawFrame(bool inGame, CRenderView* view, CScene* scene, int32_t red, int32_t green, int32_t blue)
{
  CGraphics* graphics = g_Graphics;
  if (graphics == nullptr)
    return;
  if (graphics->WasDeviceReset())
  {
    if (m_Mouse != nullptr)
      m_Mouse->SetCursor(m_Mouse->GetCursorIndex());
    graphics->SetDeviceReset(false);
  }
  if (!graphics->CheckDevice())
    return;
  graphics->BeginScene(false);
  if (inGame)
    graphics->ClearToColor(red, green, blue);
  else
    graphics->Clear();
  if (view != nullptr && scene != nullptr)
    graphics->RenderView(view, scene, false);
  graphics->RenderScene(false);
  graphics->Render2d(false);
  graphics->EndScene();
  graphics->Present();
  graphics->UpdateTimedObjects();
}

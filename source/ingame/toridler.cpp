#include "ingame/toridler.h"

#include "scene/graphics.h"
#include "system/mouse.h"

#include <utility>

CTorIdler::~CTorIdler() { CTorIdler::Stop(); }

void CTorIdler::Stop()
{
  // Taken out first: a dialog's destructor may ask the controller for its updateables.
  std::vector<std::unique_ptr<CUpdateable>> updateables = std::move(m_Updateables);
  m_Updateables.clear();
  for (std::unique_ptr<CUpdateable>& updateable : updateables)
    updateable.reset();
}

void CTorIdler::AddUpdateable(std::unique_ptr<CUpdateable> updateable)
{
  if (updateable != nullptr)
    m_Updateables.push_back(std::move(updateable));
}

void CTorIdler::UpdateUpdateables()
{
  std::vector<std::unique_ptr<CUpdateable>> finished;
  const size_t count = m_Updateables.size();
  for (size_t i = 0; i < count; ++i)
    if (!m_Updateables[i]->Update())
      finished.push_back(std::move(m_Updateables[i]));
  std::erase_if(m_Updateables, [](const std::unique_ptr<CUpdateable>& updateable) { return updateable == nullptr; });
  for (std::unique_ptr<CUpdateable>& updateable : finished)
    updateable.reset();
}

void CTorIdler::GetUpdateableTooltip(SToolTipText& result, CGuiObject* object)
{
  result = SToolTipText();
  for (const std::unique_ptr<CUpdateable>& updateable : m_Updateables)
    if (updateable->OwnsGuiObject(object))
    {
      updateable->GetTooltip(result, object);
      return;
    }
}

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

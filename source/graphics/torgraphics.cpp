#include "graphics/torgraphics.h"

#include <memory>

namespace
{
std::unique_ptr<CTorGraphics>& TheGraphics()
{
  static std::unique_ptr<CTorGraphics> graphics;
  return graphics;
}
} // namespace

CTorGraphics::CTorGraphics(HWND window, CGraphicsSettings* settings) : CGraphics(window, settings) {}

CPersistent* CTorGraphics::CreateElement(ScriptReader& reader, int32_t key)
{
  return CGraphics::CreateElement(reader, key);
}

CTorGraphics* CreateTorGraphics(HWND window, CGraphicsSettings& settings)
{
  std::unique_ptr<CTorGraphics>& graphics = TheGraphics();
  graphics.reset();
  if (!HasDirect3DFactory())
    return nullptr;
  graphics = std::make_unique<CTorGraphics>(window, &settings);
  return graphics.get();
}

CTorGraphics* GetTorGraphics() { return TheGraphics().get(); }

void DestroyTorGraphics() { TheGraphics().reset(); }

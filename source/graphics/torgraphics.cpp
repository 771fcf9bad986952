#include "graphics/torgraphics.h"

#include "graphics/torbitmapfont.h"
#include "script/keywords.h"

#include <memory>
#include <utility>

namespace
{
std::unique_ptr<CTorGraphics>& TheGraphics()
{
  static std::unique_ptr<CTorGraphics> graphics;
  return graphics;
}

TorGraphicsMaker& TheMaker()
{
  static TorGraphicsMaker maker;
  return maker;
}
} // namespace

CTorGraphics::CTorGraphics(HWND window, CGraphicsSettings* settings) : CGraphics(window, settings) {}

CPersistent* CTorGraphics::CreateElement(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_BITMAPFONT)
  {
    auto* font = new CTorBitmapFont(this);
    font->SetKeyword(key);
    return font;
  }
  return CGraphics::CreateElement(reader, key);
}

CTorGraphics* CreateTorGraphics(HWND window, CGraphicsSettings& settings)
{
  std::unique_ptr<CTorGraphics>& graphics = TheGraphics();
  graphics.reset();
  if (!HasDirect3DFactory())
    return nullptr;
  if (const TorGraphicsMaker& maker = TheMaker())
    graphics.reset(maker(window, settings));
  else
    graphics = std::make_unique<CTorGraphics>(window, &settings);
  return graphics.get();
}

void SetTorGraphicsMaker(TorGraphicsMaker maker) { TheMaker() = std::move(maker); }

CTorGraphics* GetTorGraphics() { return TheGraphics().get(); }

void DestroyTorGraphics() { TheGraphics().reset(); }

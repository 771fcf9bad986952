/*
 * Prepares what a map line is drawn with, handing a declaration, an effect and a texture index
 * back through reference parameters.
 */
#include "graphics/maplineresources.h"

#include "config/directorysettings.h"
#include "core/log.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "log/logcategories.h"
#include "scene/graphics.h"

namespace
{
constexpr int32_t DATA_KIND = 2;

// Without directory settings the file name is used as given.
CString InData(const CDirectorySettings* folders, const char* file)
{
  return folders != nullptr ? folders->ResolvePath(DATA_KIND, file) : CString(file);
}
}

void MakeMapLineResources(CGraphics& graphics, const D3DVERTEXELEMENT9* elements, const char* declarationName,
                          const char* effectFile, const char* effectPool, const char* textureFile,
                          IDirect3DVertexDeclaration9*& declaration, ID3DXEffect*& effect, int32_t& texture)
{
  IDirect3DDevice9* device = graphics.GetDevice();
  if (device == nullptr)
    return;
  if (declaration != nullptr)
    declaration->Release();
  // Cleared straight after the release, so the caller is never left with a pointer to a released
  // declaration.
  declaration = nullptr;
  // A failure does not end the call: the effect and the texture are still looked up, and the null
  // declaration tells the caller.
  if (FAILED(device->CreateVertexDeclaration(elements, &declaration)))
  {
    declaration = nullptr;
    KLOG(LOG_ERROR) << "CreateVertexDeclaration failed!! (" << declarationName << ")" << std::endl;
  }
  const CDirectorySettings* folders = GetDirectorySettings();
  EffectHandler& effects = graphics.GetEffectHandler();
  effects.Reload(effectPool, device);
  effect = effects.GetEffect(effects.Find(InData(folders, effectFile), effectPool, device));
  texture = graphics.GetTextureHandler().Find(InData(folders, textureFile), true, false);
}

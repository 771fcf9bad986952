#include "screens/screenshot.h"

#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "gfx/texturefile.h"
#include "log/logcategories.h"
#include "scene/graphics.h"

#include <string>

CString FindScreenshotName()
{
  for (int32_t number = 1; number <= 9999; ++number)
  {
    const CString name = CString("Screenshots/Vak_") + CString(std::to_string(number).c_str()) + ".png";
    if (!VirtualFileSystem::Exists(name))
      return name;
  }
  return CString();
}

bool SaveScreenshot(CGraphics* graphics)
{
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return false;
  const CString name = FindScreenshotName();
  if (name.IsEmpty())
    return false;
  VirtualFileSystem::MakeDirectories(name);
  // The copy holds the game's picture: the back buffer's size.
  const D3DPRESENT_PARAMETERS& parameters = graphics->GetPresentParameters();
  IDirect3DSurface9* surface = nullptr;
  const char* reason = "CreateOffscreenPlainSurface failed: ";
  HRESULT result = device->CreateOffscreenPlainSurface(parameters.BackBufferWidth, parameters.BackBufferHeight,
                                                       D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface, nullptr);
  if (result == D3D_OK)
  {
    reason = "GetFrontBufferData failed: ";
    result = device->GetFrontBufferData(0, surface);
  }
  if (result == D3D_OK)
  {
    reason = "D3DXSaveSurfaceToFileA failed: ";
    result = D3DXSaveSurfaceToFileA(name.GetCharPtr(), D3DXIFF_PNG, surface, nullptr, nullptr);
  }
  if (surface != nullptr)
    surface->Release();
  if (result == D3D_OK)
    KLOG(LOG_KERNEL_RELEASE) << "Screenshot taken: " << name.GetCharPtr() << std::endl;
  else
  {
    KLOG(LOG_KERNEL_RELEASE) << "Failed taking screenshot: " << DXGetErrorString(result) << std::endl;
    KLOG(LOG_KESTREL_ERROR) << "Screenshot error.  " << reason << DXGetErrorString(result) << std::endl;
  }
  return true;
}

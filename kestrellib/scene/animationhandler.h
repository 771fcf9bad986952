// AnimationHandler: the graphics object's registry of animations. It keeps the device and the graphics
// settings it is given once the device exists; the animation files of the asset lists become clips of the
// application's animation manager, while the X-file animations asked for are only noted until the animated
// X-file meshes come.
#pragma once

#include "core/string.h"

#include <vector>

class CGraphicsSettings;
class IDirect3DDevice9;

class AnimationHandler
{
public:
  // Neither is owned.
  void SetDevice(IDirect3DDevice9* device, CGraphicsSettings* settings)
  {
    m_Device = device;
    m_Settings = settings;
  }
  IDirect3DDevice9* GetDevice() const { return m_Device; }
  CGraphicsSettings* GetSettings() const { return m_Settings; }
  // The animations of those names in the folder: noted as folder + name until they can be read.
  void LoadAnimations(const CString& folder, const std::vector<CString>& names)
  {
    for (const CString& name : names)
      m_Requested.push_back(folder + name);
  }
  const std::vector<CString>& GetRequested() const { return m_Requested; }
  // Reads the animation file's clip into the application's animation manager under the name; false when it
  // made none (no manager, or a file without a clip).
  bool LoadAnimation(const CString& file, const CString& name);

private:
  IDirect3DDevice9* m_Device = nullptr;
  CGraphicsSettings* m_Settings = nullptr;
  std::vector<CString> m_Requested;
};

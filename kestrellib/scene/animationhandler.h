// AnimationHandler: the graphics object's registry of animations. So far it only keeps the device and the
// graphics settings it is given once the device exists; loading animation files comes with the animated
// meshes.
#pragma once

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

private:
  IDirect3DDevice9* m_Device = nullptr;
  CGraphicsSettings* m_Settings = nullptr;
};

// CGraphics: the one graphics device object, reached through g_Graphics (null until the game creates it).
// So far only what the application frame and the assertion dialog ask of it.
#pragma once

class CGraphicsSettings;

class CGraphics
{
public:
  // Becomes g_Graphics; the settings are not owned.
  explicit CGraphics(CGraphicsSettings* settings);
  CGraphics(const CGraphics&) = delete;
  CGraphics& operator=(const CGraphics&) = delete;
  // Clears g_Graphics.
  virtual ~CGraphics();

  CGraphicsSettings* GetGraphicsSettings() const { return m_Settings; }
  // False after a present found the device lost, true again once it is reset.
  bool IsDeviceAvailable() const { return m_DeviceAvailable; }
  void SetDeviceAvailable(bool available) { m_DeviceAvailable = available; }

private:
  CGraphicsSettings* m_Settings;
  bool m_DeviceAvailable = true;
};

extern CGraphics* g_Graphics;

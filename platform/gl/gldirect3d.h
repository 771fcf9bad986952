// The OpenGL 3.3 core back end of the device layer. One adapter, named by the renderer; its display modes
// come from the platform (a refresh rate of 0 counts as 60 Hz) unless a list is injected. The device draws
// into a framebuffer object (A8R8G8B8 with D24S8, multisampled when asked) that Present copies to the
// window; the fixed-function states become generated programs (glfixedfunction.h).
#pragma once

#include "gfx/devicebase.h"
#include "gl/glplatform.h"

#include <memory>
#include <optional>
#include <vector>

class CGLDirect3D : public TRefCounted<IDirect3D9>
{
public:
  explicit CGLDirect3D(std::shared_ptr<CGLPlatform> platform);

  // Replaces the platform's display modes and current mode (tests); their rates of 0 count as 60 Hz too.
  void InjectDisplayModes(std::vector<D3DDISPLAYMODE> modes, D3DDISPLAYMODE current);
  CGLPlatform& GetPlatform() { return *m_Platform; }
  const SGLFacts& GetFacts();

  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
  HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat, BOOL windowed,
                                     D3DMULTISAMPLE_TYPE type, DWORD* qualityLevels) override;
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviourFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;

  // The last creation failure's reason, for logs.
  const std::string& GetLastError() const { return m_LastError; }

private:
  std::vector<D3DDISPLAYMODE> Modes(D3DFORMAT format);

  std::shared_ptr<CGLPlatform> m_Platform;
  std::optional<SGLFacts> m_Facts;
  bool m_ProbeFailed = false;
  std::optional<std::vector<D3DDISPLAYMODE>> m_InjectedModes;
  D3DDISPLAYMODE m_InjectedCurrent;
  std::string m_LastError;
};

// Installs the OpenGL back end as the factory of Direct3DCreate9.
void InstallGLDirect3D(std::shared_ptr<CGLPlatform> platform);

// CShadowMap: the map's projected shadows. Each frame the shadow casters are drawn from the scene's first light
// into a square render-target texture, and the terrain's second pass projects it from the light, darkening what
// is drawn already. Held beside the graphics object (which it is told of device resets through); drawn only.
#pragma once

#include "scene/lostdevice.h"

#include <cstdint>

class CCamera;
class CGraphics;
class CLight;
class CScene;
class ID3DXEffect;
class IDirect3DTexture9;

class CShadowMap : public CLostDeviceInterface
{
public:
  static constexpr const char* EFFECT_FILE = "gfx/FX/shadowmap.fx";

  // With the setting "shadows" on, makes the resources; when shadows cannot be had, one Info line says so and
  // the setting is turned off. Registers with the graphics object (not owned).
  explicit CShadowMap(CGraphics* graphics);
  ~CShadowMap();
  CShadowMap(const CShadowMap&) = delete;
  CShadowMap& operator=(const CShadowMap&) = delete;

  // The render target of the setting "shadowSize" in the first format the device offers, and the effect with a
  // valid technique; answers whether shadows are supported.
  bool CreateShadowResources();
  // Leaves the supported flag as it is.
  void ReleaseShadowResources();
  // Draws the scene's objects from its first light into the shadow map; nothing when shadows are off or the
  // scene has no light. zoom: the camera's zoom as a fraction of the map's range.
  void RenderShadow(CScene* scene, float zoom);
  // Starts projecting the map onto the draws that follow; false (nothing changed) when shadows are off.
  bool RenderShadowToScene(const CCamera& camera, const CLight& light);
  void EndShadowToScene();
  // Null while shadows are unavailable.
  ID3DXEffect* GetShadowEffect() const { return m_Effect; }
  IDirect3DTexture9* GetShadowTexture() const { return m_Texture; }
  bool IsSupported() const { return m_Supported; }
  // Supported and switched on by the player's setting.
  bool IsOn() const;

  // The developers' dumps of the map, process-wide: the next render saves it as "Shadow.png"; a series saves each
  // of the next ten as "Shadow_" + n + ".png", n from 10 down to 1. PNG files in the user folder.
  static void RequestDump() { s_SingleDump = 1; }
  static void RequestDumpSeries() { s_SeriesDump = 10; }
  static int32_t GetSingleDumpCounter() { return s_SingleDump; }
  static int32_t GetSeriesDumpCounter() { return s_SeriesDump; }

  void OnLostDevice() override;
  void OnResetDevice() override;

private:
  // After a render: the dumps that are due, read back from the render target (which cannot be locked).
  void WriteDumps();
  // False, with one Error line, when the picture could not be read or written.
  bool SaveTexture(const char* path) const;

  static inline int32_t s_SingleDump = 0;
  static inline int32_t s_SeriesDump = 0;

  CGraphics* m_Graphics;
  bool m_Supported = false;
  IDirect3DTexture9* m_Texture = nullptr;
  ID3DXEffect* m_Effect = nullptr;
  bool m_WasSupported = false;
};

// CRiverManager: the rivers of the world map. Once, as the world is made, every river is traced through the
// rivers bitmap from its source and turned into a textured strip on the map surface (with a mouth quad where it
// meets the sea); every frame the strips in view are drawn with the river effect.
#pragma once

#include "core/point.h"
#include "core/random.h"
#include "gfx/device.h"
#include "gfx/effect.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CMap;
class CMapCamera;
class CPrimitivesContainer;
class CProvinceManager;
class CRenderView;
class CTorGraphics;

struct SRiverPoint
{
  int32_t X = 0;
  int32_t Y = 0;
  // The width class (0 to 20); Style picks the band of the body texture.
  int32_t Width = 0;
  int32_t Style = 0;
  bool operator==(const SRiverPoint&) const = default;
};

struct SRiverBounds
{
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const SRiverBounds&) const = default;
};

// What the tracing reads: the rivers bitmap's value (0 a source, 1 a junction, 2 to 22 a river of width class
// value - 2, which from 12 on also gives the mouth style value - 12) and whether a pixel's terrain is water.
// Outside the bitmaps there is no river and no water.
struct SRiverBitmap
{
  int32_t width = 0;
  int32_t height = 0;
  std::function<int32_t(int32_t, int32_t)> value;
  std::function<bool(int32_t, int32_t)> water;
  int32_t ValueAt(int32_t x, int32_t y) const;
  bool IsWaterAt(int32_t x, int32_t y) const;
};

using CRiver = std::deque<SRiverPoint>;

// The rivers of the sources in order, with each river's mouth style (-1 for none); a source next to no river
// pixel and no junction makes none. A walk ends at a pixel any walk of the call visited before, so a loop of river
// pixels ends too.
void FindRivers(const SRiverBitmap& bitmap, const std::vector<CPoint<int32_t>>& sources, std::deque<CRiver>& rivers,
                std::vector<int32_t>& mouthStyles);
// The walk from the river's last point; visited holds a byte per pixel of the bitmap.
void TraceRiver(const SRiverBitmap& bitmap, CRiver& river, std::vector<uint8_t>& visited, int32_t& mouthStyle);

// A river vertex: position, then the body (or mouth) and the movement textures' coordinates.
struct SRiverVertex
{
  float x, y, z;
  float u0, v0;
  float u1, v1;
};
constexpr DWORD RIVER_FVF = D3DFVF_XYZ | D3DFVF_TEX2;

// The strip of one river along a cardinal spline through its points, six vertices a segment; the mouth's four
// vertices when mouthStyle is 0 or more (cells mouthCellWidth wide); the rectangle round its points. height gives
// the map surface's height at a map point; random draws the widths' jitter, one number a cross-section.
struct SRiverGeometry
{
  std::vector<SRiverVertex> body;
  std::vector<SRiverVertex> mouth;
  SRiverBounds bounds;
};
SRiverGeometry BuildRiverGeometry(const CRiver& river, int32_t mouthStyle, float mouthCellWidth,
                                  const std::function<float(float, float)>& height, CSimpleRandom& random);

class CRiverManager
{
public:
  static constexpr const char* EFFECT_FILE = "FX/river.fx";
  static constexpr const char* EFFECT_NAME = "RiverShader";

  // Traces and builds every river of the map while its rivers bitmap is held.
  CRiverManager(CProvinceManager* provinces, CTorGraphics* graphics);
  ~CRiverManager();
  CRiverManager(const CRiverManager&) = delete;
  CRiverManager& operator=(const CRiverManager&) = delete;

  // The rivers whose rectangle meets the camera's view rectangle, bodies then mouths; time moves the water.
  void Render(const CMapCamera& camera, const CRenderView& view, float time);
  void ReloadEffect();

  int32_t GetRiverCount() const { return static_cast<int32_t>(m_Bounds.size()); }
  const SRiverBounds& GetBounds(int32_t river) const { return m_Bounds[static_cast<size_t>(river)]; }
  const CPrimitivesContainer& GetBodyMesh(int32_t river) const { return *m_BodyMeshes[static_cast<size_t>(river)]; }
  const CPrimitivesContainer& GetMouthMesh(int32_t river) const { return *m_MouthMeshes[static_cast<size_t>(river)]; }
  // Whether the rectangle meets the view rectangle of a camera at (x, y) seeing width by height.
  static bool IsInView(const SRiverBounds& bounds, float x, float y, int32_t width, int32_t height);

private:
  int32_t LoadRiverTexture(const char* name);
  void GetParameterHandles();
  void BuildRiverMesh(const CRiver& river, int32_t mouthStyle);

  CTorGraphics* m_Graphics;
  CProvinceManager* m_ProvinceManager;
  CMap* m_Map;
  float m_MouthCellWidth = 0.0f;
  std::vector<std::unique_ptr<CPrimitivesContainer>> m_BodyMeshes;
  std::vector<std::unique_ptr<CPrimitivesContainer>> m_MouthMeshes;
  std::vector<SRiverBounds> m_Bounds;
  int32_t m_Effect = -1;
  ID3DXEffect* m_RiverEffect = nullptr;
  CSimpleRandom m_Random;
  int32_t m_ColorMapWaterTexture = -1;
  int32_t m_BodyTexture = -1;
  int32_t m_MovementTexture = -1;
  int32_t m_MouthTexture = -1;
  int32_t m_ColorMapWidth = 0;
  int32_t m_ColorMapHeight = 0;
  D3DXHANDLE m_ColorMapHeightParam = nullptr;
  D3DXHANDLE m_ColorMapWidthParam = nullptr;
  D3DXHANDLE m_ColorMapTexHeightParam = nullptr;
  D3DXHANDLE m_ColorMapTexWidthParam = nullptr;
  D3DXHANDLE m_MapWidthParam = nullptr;
  D3DXHANDLE m_MapHeightParam = nullptr;
};

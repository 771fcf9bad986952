// CProvinceManager: the owner of the 3D world map. It cuts the map into 50 x 50-pixel quads, holds the
// per-province entries and the map's object layers, and builds the world once behind the loading screen.
// The province objects, borders, beaches, rivers, effects and the quad meshes come with their own managers;
// until then world creation runs every step with its log lines and loading screens around stand-ins.
#pragma once

#include "core/string.h"
#include "gfx/primitivescontainer.h"
#include "gfx/vectormath.h"
#include "graphics/provincegraphics.h"
#include "scene/3dobject.h"
#include "scene/lostdevice.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CClock;
class CFont;
class CLight;
class CMap;
class CGraphicalObject;
class CProvinceCollisionObject;
class CMapCamera;
class CRenderView;
class CScene;
class CTorGraphicalMap;
class CTorGraphics;
struct IDirect3DVertexDeclaration9;

// The name label of one province, kept with the quad the province's object stands in. Its position is
// relative to the quad's centre; slot is the one of the 250 label slots that draws it, -1 for none.
struct CProvinceLabel
{
  CString Text;
  int32_t ProvinceId = 0;
  bool Enabled = true;
  bool IsWater = false;
  int32_t Slot = -1;
  Vector3 Position;
  float Rotation = 0.0f;
  float Scale = 1.0f;
};

// One 50 x 50-pixel piece of the map: the provinces whose object stands in it, their labels, the quads drawn
// with it because a province of theirs reaches into it, and the pixel box of its land provinces.
struct CTerrainQuad
{
  struct SRect
  {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const SRect&) const = default;
  };

  std::vector<CProvinceGraphics*> Entries;
  std::deque<CProvinceLabel> Labels;
  bool Visible = false;
  Matrix4 World;
  // The province indices, the province vertices, the borders, the beach vertices and the beach indices.
  std::array<CPrimitivesContainer, 5> Meshes;
  std::vector<int32_t> DrawAlso;
  SRect TextureRect;
};

// One province's objects placed for the frame relative to the camera (x, 0, y): the root's translation
// wrapped into the window around the camera, then its children, when it is in view or occupied, with its
// visibility and, when the tint state meets a child's layer mask, the tint of the state (+1 fogged grey,
// -1 plain).
void PlaceProvinceObjectTree(const Vector3& camera, CProvinceCollisionObject* root, int32_t mapWidth, int32_t window,
                             int32_t tint);
void PlaceChildObjects(const Matrix4& parentWorld, CGraphicalObject* first, bool visible, int32_t tint);

class CProvinceManager : public CLostDeviceInterface
{
public:
  static constexpr int32_t QUAD_SIZE = 50;
  static constexpr int32_t LABEL_SLOTS = 250;
  static constexpr int32_t LAYER_COUNT = 19;
  // The graphical map's layers in the order they are handed over.
  static constexpr std::array<int32_t, LAYER_COUNT> ARGUMENT_LAYERS = {0,  12, 11, 5,  6,  7,  8,  24, 15, 17,
                                                                       19, 18, 9,  10, 16, 20, 21, 2,  22};
  // The graphical map's layer each slot of the manager holds.
  static constexpr std::array<int32_t, LAYER_COUNT> SLOT_LAYERS = {0,  5,  6,  7,  8,  12, 11, 24, 15, 16,
                                                                   17, 9,  10, 18, 19, 20, 21, 2,  22};

  // The layers in ARGUMENT_LAYERS order; none is owned, nor the graphics object or the map.
  CProvinceManager(CTorGraphics* graphics, CMap* map, const std::array<CScene*, LAYER_COUNT>& layers);
  virtual ~CProvinceManager();
  CProvinceManager(const CProvinceManager&) = delete;
  CProvinceManager& operator=(const CProvinceManager&) = delete;

  void SetGraphicalMap(CTorGraphicalMap* map) { m_GraphicalMap = map; }
  CTorGraphicalMap* GetGraphicalMap() const { return m_GraphicalMap; }
  // Builds the whole map once; the font is the caller's loading font, which nothing here draws with.
  void CreateWorld(CFont* font);

  void OnLostDevice() override {}
  void OnResetDevice() override;

  int32_t GetQuadsAcross() const { return m_QuadsAcross; }
  int32_t GetQuadsDown() const { return m_QuadsDown; }
  // The grid a map of that size is cut into: one quad more each way than whole quads fit.
  static int32_t QuadsFor(int32_t pixels) { return pixels / QUAD_SIZE + 1; }
  const std::vector<CProvinceGraphics*>& GetEntries() const { return m_Entries; }
  // The entry of the province id; null for an id without one.
  CProvinceGraphics* Get(int32_t id) const
  {
    return id >= 0 && id < static_cast<int32_t>(m_Entries.size()) ? m_Entries[static_cast<size_t>(id)] : nullptr;
  }
  // The entry of the province under the screen point: the mouse ray onto the ground, then the province
  // bitmap. Null without camera, off the map, or for a pixel of no province.
  CProvinceGraphics* PickProvince(float x, float y, const CRenderView* view) const;
  int32_t GetQuadCount() const { return m_QuadCount; }
  const CTerrainQuad& GetQuad(int32_t index) const { return m_Quads[static_cast<size_t>(index)]; }
  void SetCamera(CMapCamera* camera) { m_Camera = camera; }
  CMapCamera* GetCamera() const { return m_Camera; }
  // The frame's visible set: until the quads are built, placed objects only make every layer's draw queue
  // start again.
  void UpdateVisibleQuads(CMapCamera* camera, CRenderView* view, bool objectsMoved);
  CScene* GetScene(int32_t slot) const { return m_Scenes[static_cast<size_t>(slot)]; }
  const std::vector<int32_t>& GetTextureSheets() const { return m_TextureSheets; }
  const std::vector<int32_t>& GetBorderTextures() const { return m_BorderTextures; }
  // The light the map's effects take their light from; null without a map light type.
  CLight* GetMapLight() const { return m_MapLight; }
  float GetLastCameraHeight() const { return m_LastCameraHeight; }
  void SetLastCameraHeight(float height) { m_LastCameraHeight = height; }
  bool AreWavesEnabled() const { return m_WavesEnabled; }
  bool IsLabelSlotInUse(int32_t slot) const { return m_LabelSlots[static_cast<size_t>(slot)].inUse; }
  void UseLabelSlot(int32_t slot, float alpha) { m_LabelSlots[static_cast<size_t>(slot)] = {true, alpha}; }
  int32_t GetVertexDeclarationCount() const;

protected:
  // The texture handle of "terrain/<name>" in the map folder (the mod's first), through the texture handler.
  virtual int32_t LoadMapTexture(const CString& name);

private:
  struct SLabelSlot
  {
    bool inUse = false;
    float alpha = 0.0f;
  };

  void ClearLabelSlots();
  // The process's working set in kilobytes.
  static int64_t MemoryKilobytes();
  void LogMemory(const char* text, int64_t kilobytes) const;
  void LogUsedMemory() const { LogMemory("Used RAM  [", MemoryKilobytes()); }
  void LogVideoMemory(const char* text) const;
  double Now() const;
  // The step's line with the seconds since the mark, and a new mark.
  void LogTiming(const char* text);
  void ShowLoadingScreen(const char* key, bool advance);
  void LoadTerrainTextures();
  void CreateProvinceObjects();
  void CreateProvinceData();
  void AssignProvincesToQuads(std::vector<std::vector<CProvinceGraphics*>>& lists);
  void CreateProvinceTexts();
  void CreateMesh();
  void CreateVertexDeclarations();

  std::array<CScene*, LAYER_COUNT> m_Scenes{};
  CMapCamera* m_Camera = nullptr;
  CRenderView* m_View = nullptr;
  std::unique_ptr<CClock> m_Clock;
  double m_Mark = 0.0;
  std::vector<CProvinceGraphics*> m_Entries;
  CTorGraphics* m_Graphics;
  CMap* m_Map;
  std::deque<int32_t> m_VisibleQuads;
  std::unique_ptr<CTerrainQuad[]> m_Quads;
  int32_t m_QuadCount = 0;
  int32_t m_QuadsAcross = 0;
  int32_t m_QuadsDown = 0;
  int32_t m_QuadWidth = 0;
  int32_t m_QuadHeight = 0;
  std::vector<int32_t> m_TextureSheets;
  std::vector<int32_t> m_BorderTextures;
  int32_t m_OverlayTexture = 0;
  int32_t m_WaterBorderTexture = -1;
  int32_t m_WaterDiagBorderTexture = -1;
  int32_t m_SeaNormalTexture = 0;
  std::array<SLabelSlot, LABEL_SLOTS> m_LabelSlots{};
  CTorGraphicalMap* m_GraphicalMap = nullptr;
  CLight* m_MapLight = nullptr;
  float m_LastCameraHeight = 0.0f;
  CFont* m_NameFont = nullptr;
  CFont* m_NeutralFont = nullptr;
  CFont* m_CominternFont = nullptr;
  CFont* m_AxisFont = nullptr;
  CFont* m_AlliesFont = nullptr;
  // In creation order: province water, province, beach, border, water border, water far.
  std::array<IDirect3DVertexDeclaration9*, 6> m_VertexDeclarations{};
  std::vector<std::vector<int32_t>> m_CornerLists;
  bool m_WavesEnabled = true;
  bool m_HasBeachManager = false;
};

// CProvinceManager: the owner of the 3D world map. It cuts the map into 50 x 50-pixel quads, holds the
// per-province entries and the map's object layers, and builds the world once behind the loading screen.
// World creation makes the border and beach managers and the quads' meshes (through the quad cache); the
// rivers, effects, quad textures and the drawing come with their own parts, and until then those steps keep
// their log lines and loading screens around stand-ins.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gfx/effect.h"
#include "gfx/primitivescontainer.h"
#include "gfx/vectormath.h"
#include "graphics/beachgeometry.h"
#include "graphics/bordercorners.h"
#include "graphics/bordermanager.h"
#include "graphics/mapnames.h"
#include "graphics/provincegraphics.h"
#include "graphics/quadtexture.h"
#include "scene/3dobject.h"
#include "scene/lostdevice.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CAreaCircleObject;
class CBeachManager;
class CCountryTag;
class CBorderManager;
class CRiverManager;
class CViewsTextureManager;
class CClock;
class COrder;
class CUnit;
class CUnitArrows;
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
class CUnitCounters;
class CUnitStackObjects;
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
// What the meshes of one quad are made of, as they are built: the provinces' pixel-run meshes (points relative
// to the quad's centre, each with its province id; the index range of each province of the quad, then the end),
// the border corners and the beach.
struct SQuadMeshes
{
  std::vector<CPoint<int32_t>> points;
  std::vector<int32_t> values;
  std::vector<uint16_t> indices;
  std::vector<int32_t> ranges;
  std::vector<SBorderCornerVertex> cornerVertices;
  std::vector<uint16_t> cornerIndices;
  std::vector<SBeachVertex> beachVertices;
  std::vector<uint16_t> beachIndices;
};

// A province mesh vertex as the quads keep it: whole pixels from the quad's centre, the province id split in two.
struct SQuadVertex
{
  int16_t x;
  int16_t y;
  uint16_t u;
  uint16_t v;
};

// A quad's meshes as the quad cache holds them and its device buffers take them, with its shore waves.
struct SQuadBuffers
{
  std::vector<SQuadVertex> vertices;
  std::vector<int32_t> ranges;
  std::vector<uint16_t> indices;
  std::vector<uint16_t> cornerIndices;
  std::vector<SPackedBorderCornerVertex> corners;
  std::vector<SBeachVertex> beachVertices;
  std::vector<uint16_t> beachIndices;
  std::vector<SShoreWave> waves;
};

// Appends the quad's block to the bytes; answers its size.
int32_t WriteQuadBlock(int32_t quad, const SQuadBuffers& buffers, std::vector<uint8_t>& out);
// False when the bytes are not one whole block whose indices stay within their vertices.
bool ReadQuadBlock(const uint8_t* data, size_t size, SQuadBuffers& buffers);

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
  // The translation to the quad's centre, which the effects take as the absolute world matrix, and the one
  // that places the quad relative to the camera for the frame.
  Matrix4 World;
  Matrix4 Offset;
  Matrix4 OffsetInverse;
  // Offset × the view's view and projection, for the frame's visible quads.
  Matrix4 WorldViewProjection;
  // The province indices, the province vertices, the borders, the beach vertices and the beach indices.
  std::array<CPrimitivesContainer, 5> Meshes;
  // Where each province of the quad starts in the province indices, then their end.
  std::vector<int32_t> ProvinceIndexRanges;
  std::vector<int32_t> DrawAlso;
  SRect TextureRect;
  // Where the terrain offset texture lies on the map, and the texture (default pool), null without one.
  STexturePlacement TexturePlacement;
  IDirect3DTexture9* Texture = nullptr;
};

// One province's objects placed for the frame relative to the camera (x, 0, y): the root's translation
// wrapped into the window around the camera, then its children, when it is in view or occupied, with its
// visibility and, when the tint state meets a child's layer mask, the tint of the state (+1 fogged grey,
// -1 plain) and a place in its scene's draw queue.
void PlaceProvinceObjectTree(const Vector3& camera, CProvinceCollisionObject* root, int32_t mapWidth, int32_t window,
                             int32_t tint);
void PlaceChildObjects(const Matrix4& parentWorld, CGraphicalObject* first, bool visible, int32_t tint);
// The root's part of PlaceProvinceObjectTree: world is its placed matrix and visible whether it is drawn;
// answers whether its children are to be placed.
bool PlaceProvinceRoot(const Vector3& camera, CProvinceCollisionObject* root, int32_t mapWidth, int32_t window,
                       Matrix4& world, bool& visible);

class CProvinceManager : public CLostDeviceInterface
{
public:
  static constexpr int32_t QUAD_SIZE = 50;
  static constexpr int32_t LABEL_SLOTS = 250;
  // Below this camera height the labels take slots and fade in.
  static constexpr float LABEL_UPDATE_HEIGHT = 100.0f;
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

  // The quads' textures are in the default pool: they go with the device and come back from their files.
  void OnLostDevice() override;
  void OnResetDevice() override;

  int32_t GetQuadsAcross() const { return m_QuadsAcross; }
  int32_t GetQuadsDown() const { return m_QuadsDown; }
  // The grid a map of that size is cut into: one quad more each way than whole quads fit.
  static int32_t QuadsFor(int32_t pixels) { return pixels / QUAD_SIZE + 1; }
  const std::vector<CProvinceGraphics*>& GetEntries() const { return m_Entries; }
  CUnitCounters& GetUnitCounters() { return *m_UnitCounters; }
  // The shields and counter stacks of the provinces' unit stacks.
  CUnitStackObjects& GetUnitStackObjects() { return *m_UnitStackObjects; }
  CTorGraphics* GetGraphics() const { return m_Graphics; }
  // The entry of the province id; null for an id without one.
  CProvinceGraphics* Get(int32_t id) const
  {
    return id >= 0 && id < static_cast<int32_t>(m_Entries.size()) ? m_Entries[static_cast<size_t>(id)] : nullptr;
  }
  // The entry of the province under the screen point: the mouse ray onto the ground, then the province
  // bitmap. Null without camera, off the map, or for a pixel of no province.
  CProvinceGraphics* PickProvince(float x, float y, const CRenderView* view) const;
  CMap* GetMap() const { return m_Map; }
  int32_t GetQuadCount() const { return m_QuadCount; }
  const CTerrainQuad& GetQuad(int32_t index) const { return m_Quads[static_cast<size_t>(index)]; }
  void SetCamera(CMapCamera* camera) { m_Camera = camera; }
  CMapCamera* GetCamera() const { return m_Camera; }
  // Once a frame before the map is drawn. When the camera moved or changed height: which quads are in view (the
  // frustum, the map's wrap around the camera window, the quads drawn along with them), each quad placed relative
  // to the camera, the province objects shown with their quad and the label slots of quads out of view given
  // back. Then the entries' frame work; and when the view changed or force is set, the draw queues start again
  // with every province's objects placed around the camera. Before the quads are built only the queues follow
  // force.
  void UpdateVisibleQuads(CMapCamera* camera, CRenderView* view, bool force);
  // How many quads the last recomputation made ready.
  int32_t GetReadyQuadCount() const { return m_ReadyQuadCount; }
  // The quads the frame draws, in drawing order.
  const std::deque<int32_t>& GetVisibleQuads() const { return m_VisibleQuads; }
  CScene* GetScene(int32_t slot) const { return m_Scenes[static_cast<size_t>(slot)]; }
  const std::vector<int32_t>& GetTextureSheets() const { return m_TextureSheets; }
  const std::vector<int32_t>& GetBorderTextures() const { return m_BorderTextures; }
  // Null before world creation.
  CBorderManager* GetBorderManager() const { return m_BorderManager.get(); }
  CViewsTextureManager* GetViewsTextureManager() const { return m_ViewsTextureManager.get(); }
  // The entries' map-mode colours into the textures the passes bind, and the fog of war when asked.
  void RefreshMapColors(bool refreshFog);
  // The range circles of the player's country, each set made anew (its old circles deleted first): two round each
  // radar province; one round each air unit away from its base (kind 6) or up to three round each fleet (kind 19;
  // any other kind only clears); the reach of nuclear weapons, drawn while their provinces are hidden too.
  void CreateRadarStationObjects();
  void CreateUnitRangeCircles(int32_t kind);
  void CreateNuclearRangeCircles();
  void ClearRadarCircles() { ClearCircles(m_RadarCircles); }
  void ClearUnitRangeCircles() { ClearCircles(m_UnitRangeCircles); }
  void ClearNuclearRangeCircles() { ClearCircles(m_NuclearRangeCircles); }
  struct SMapCircleEntry
  {
    CAreaCircleObject* circle;
    int32_t province;
  };
  const std::vector<SMapCircleEntry>& GetRadarCircles() const { return m_RadarCircles; }
  const std::vector<SMapCircleEntry>& GetUnitRangeCircles() const { return m_UnitRangeCircles; }
  const std::vector<SMapCircleEntry>& GetNuclearRangeCircles() const { return m_NuclearRangeCircles; }
  // The icons of the air, naval and espionage modes as the player sees them: the week's ended air battles,
  // bombings and convoy battles counted per province by the player's side in them, the bases' large models by
  // their level (1 for a base the player sees too poorly to know it), and the spy-mission icon where the player's
  // spy actions run. The clears set every icon and model of their mode to 0.
  void ShowAirIcons();
  void ShowNavalIcons();
  void ShowSpyMissionIcons();
  void ClearAirIcons();
  void ClearNavalIcons();
  void ClearSpyIcons();
  // The map objects placed for a unit or a plan in a province (arrows, objectives): a province with registered
  // objects has its objects placed even while it is out of view. Registering an object again moves its entry
  // without lowering the old province's count; an object unknown, or registered with -1, changes nothing.
  void RegisterObject(int32_t entry, const CGraphicalObject* object);
  void UnregisterObject(const CGraphicalObject* object);
  int32_t GetObjectCount(int32_t province) const;
  // Every province entry destroyed, the null entry left alone in their place; the registry stays.
  void ClearEntries();
  // The units' arrows on this map (unitarrows.h).
  CUnitArrows& GetUnitArrows() { return *m_UnitArrows; }
  // The arrow map mode (movementarrows.cpp): every unit of the countries no player controls, and of the rebels,
  // gets an arrow along its path, typed by what it does, made by the in-game screen; their theatres' AI gets
  // one along each threatened border. Whatever arrows such a unit had go first.
  void CreateMovementArrows();
  // The arrows of the rebels' units and of those of countries no player controls go, with their path nodes.
  void ClearForeignUnitArrows();
  // The movement arrows of the player's own units go; a selected unit that still moves has its arrow made again by
  // the next frame's look at it.
  void ClearPlayerUnitArrows();
  // The supply mode: each army of the player's country outside its supplier's province gets a line from
  // the supplier, lines leaving one province drawn apart.
  void CreateSupplyArrows();
  // The map-mode colourings: each sets the two colours of every entry from index 1 on (index 0 is the null
  // entry) and leaves the textures to RefreshMapColors.
  // Owner's country colour as map colour, controller's as second colour; both grey without owner.
  void ColorDefault();
  // Land: owner's colour, the controller's as second colour, scaled by the visibility factor; an owned sea
  // province: the owner's at half as second colour, grey (or the occupier's at half) as map colour.
  void ColorPolitical();
  void ColorTerrain();
  // The province's first region's colour over a dark grey.
  void ColorRegions();
  void ColorRevoltRisk();
  void ColorInfrastructure();
  // Owned land by how frozen it is, the rest by its terrain; an owned sea's second colour grey.
  void ColorFrozen();
  // As ColorFrozen for owned provinces; every other one keeps, for the manager's life, the colour the first
  // of them had.
  void ColorFrozenStatic();
  void ColorIndustry();
  void ColorIntelligence();
  // Land provinces by the strength of the land units there (capped at 500), in the colour of the controller's
  // stance to the player; sea provinces keep their colours.
  void ColorUnitStrength();
  // The player's theatres in the region palette over dark grey.
  void ColorTheatres();
  // As ColorTheatres while no unit is selected on the map.
  void ColorUnitTheatre();
  void ColorSupply();
  // The two arguments of the espionage screen's switch are not read.
  void ColorCounterEspionage(const CCountryTag& country, int32_t value);
  void ColorNavalMissionAreas();
  // The owners' standing with the player; one "setallycolors" line per province.
  void ColorAlliances();
  void ColorEconomyIndex();
  // Green for the provinces the player asked others to take, red for the rest.
  void ColorMissionTargets();
  // Green for what the player controls (or the country owns), red for the rest; the graphical map's tool
  // value keeps the colour a province did not get.
  void ColorPlayerControlled();
  void ColorOwnedBy(int32_t countryIndex);
  void ColorAirMissionAreas();
  // The provinces the order reaches (its mission-target test) in the colour of their controller's stance to the
  // unit's country, the rest blank; the order's target in the target colour, or red when it is out of reach.
  void ColorAirOrderRange(const CUnit& unit, const COrder& order);
  // Nothing changes while the in-game screen holds no province conditions.
  void ColorByConditions();
  void ColorBaseValue();
  void ColorNuclearShare();
  // The map modes hide every entry's supply-depot model, and the two supply modes show them.
  void InvalidateProvinceObjects();
  void ShowSupplyDepotModels();
  // The font of the province labels and the map-wide names; the faction font of a faction's icon number (0 to 3),
  // null for others.
  CFont* GetNameFont() const { return m_NameFont; }
  CFont* GetFactionFont(int32_t icon) const
  {
    const std::array<CFont*, 4> fonts = {m_NeutralFont, m_CominternFont, m_AxisFont, m_AlliesFont};
    return icon >= 0 && icon < 4 ? fonts[static_cast<size_t>(icon)] : nullptr;
  }
  // The province's label shows the name from the next frame on.
  void SetProvinceName(int32_t id, const CString& name);
  // The text of the province's first label; empty when it has none.
  CString GetProvinceLabelText(int32_t id) const;
  // The province's hidden flags and labels after provinces changed: bit 0 the borders and the map's textures,
  // bit 1 the fog flags. Ids end at a -1; a first id of -1 means every province changed.
  void RefreshProvinces(uint32_t flags, const std::vector<int32_t>& ids);
  // Every province's fogged flag from the player's view of it (fogged below level 2), as the map modes' colours
  // read the views; all clear without a player.
  void RefreshFogFlags();
  // The rectangles RefreshProvinces redraws: each province's bounds grown by 2 and kept inside the map's
  // 1-pixel frame, or the whole map for an empty list, a first -1 or more than 100 ids.
  std::deque<CBorderManager::SDirtyRect> DirtyRectangles(const std::vector<int32_t>& ids, bool& allChanged) const;
  // The rectangles the last RefreshProvinces handed on, for its callers to see what a refresh covered.
  const std::deque<CBorderManager::SDirtyRect>& GetLastRefreshedRectangles() const { return m_LastRefreshed; }
  void RefreshFogOfWar();
  void RefreshMapColorsAndFogOfWar();
  // The packed colour of provinces without owner.
  static constexpr uint32_t UNOWNED_COLOR = 0x99999999u;
  // 1 when the fog of war is off or the player knows the province well enough (level 2 or more), else 0.5.
  static float VisibilityFactor(const CProvinceGraphics& entry);
  CBeachManager* GetBeachManager() const { return m_BeachManager.get(); }
  // Null before world creation.
  CRiverManager* GetRiverManager() const { return m_RiverManager.get(); }
  // The map surface's height at a map point: 0.02 on land and where no province lies, 0 on the sea.
  float GetTerrainHeight(float x, float z) const;
  // The province's land drawn again, brighter, in every visible quad that holds it; with setStates the highlight
  // sets its blending and texture states and leaves alpha blending on, without them it draws with the caller's.
  void DrawProvinceHighlight(int32_t id, bool setStates);
  // The first visible quad whose provinces hold it; null when none does.
  const CTerrainQuad* FindVisibleQuad(int32_t id) const;
  // The place for the frame of the first visible quad that holds the province (the world matrix its land is
  // drawn with); false when no visible quad holds it.
  bool GetProvinceMeshWorld(int32_t id, Matrix4& world) const;
  // The province's land in that quad, with the caller's effect and states (its vertex layout set here).
  void DrawProvinceMesh(int32_t id);
  // The quads' cache files in the map's cache folder: "quad_format.bin", the vertex layouts the quads were
  // cached with, and "border_adj.bin", the provinces' corner lists. True when the first holds the layouts in use
  // (its last beach element is not compared).
  bool QuadDefinitionFileCorrect() const;
  void WriteQuadDefinitionFile() const;
  // False, with the lists left as they were, when the file is missing, holds no list, or does not hold one list
  // per province id of points on the map (a damaged file is logged).
  bool ReadBorderAdjacency();
  void WriteBorderAdjacency() const;
  const std::vector<std::vector<CPoint<int32_t>>>& GetCornerLists() const { return m_CornerLists; }
  // Changing the lists has the adjacency texture read them again.
  std::vector<std::vector<CPoint<int32_t>>>& GetCornerLists();
  // The meshes of the quad's provinces from the map: their pixel-run meshes, border corners and beaches; fills
  // the corner lists, flags coastal provinces and gives the beach manager the quad's shore waves. Needs the
  // border manager's cells; a quad without provinces gives nothing.
  void BuildQuad(int32_t quad, SQuadMeshes& meshes);
  // The meshes in the cache's form, with the quad's shore waves.
  SQuadBuffers ToQuadBuffers(int32_t quad, const SQuadMeshes& meshes) const;
  // The quad's device buffers and index ranges from the buffers, and its shore waves in place of those it had.
  void LoadQuadBuffers(int32_t quad, const SQuadBuffers& buffers);
  // Builds every quad with land and writes the quad cache; false, with an Error line and no file left, when it
  // could not be written whole.
  bool WriteQuadCache();
  // Rebuilds the quad cache when a file is missing or the map's caches are out of date, then loads every block
  // into its quad. A cache whose index and blocks do not agree is made again once (one Error line).
  void LoadQuads();
  // Loads the cache after checking all of it; false, with the reason, when it does not hold whole blocks of the
  // grid's quads as its index says.
  bool ReadQuadCache(std::string& reason);
  // Whose corners were welded away and whose triangles dropped, over every quad built.
  int32_t GetWeldedCornerVertices() const { return m_WeldedCornerVertices; }
  int32_t GetDroppedCornerTriangles() const { return m_DroppedCornerTriangles; }
  // The border-corner step of one province of a quad: the geometry of its border pixels, appended up to the
  // quad's limits, and its corner pixels entered in its corner list. Reads the border manager's cells, which
  // exist until the point table is built.
  void BuildBorderCorners(const SProvinceTextureRecord& record, std::vector<SBorderCornerVertex>& vertices,
                          std::vector<uint16_t>& indices);
  // The quads' terrain offset textures, one file a quad in the folder of the map's cache:
  // "<folder>/quad_texture_<quad>.dds". Preparing places the texture, draws its file when there is none or the
  // map's caches are out of date, and loads it.
  static CString GetQuadTextureFolder(const CString& cacheFolder) { return cacheFolder + "quad_textures"; }
  static CString GetQuadTexturePath(const CString& folder, int32_t quad);
  void PrepareQuadTexture(int32_t quad, const std::vector<SProvinceTextureRecord>& records, const CString& folder);
  // Draws the texture of the records' pixels and writes its file; false, logged, when it could not be written:
  // no part of the file is left, and the quad takes its texture from the drawn bytes.
  bool CreateTerrainOffsetTexture(const CString& path, int32_t quad, const std::vector<SProvinceTextureRecord>& records);
  // Loads the quad's texture from its file unless it has one; without a file, or with one that cannot be
  // read, the quad has none.
  void LoadQuadTexture(int32_t quad);
  // The quad's texture from the bytes of a texture file, unless it has one; logged when they cannot be read.
  void CreateQuadTexture(int32_t quad, const std::vector<uint8_t>& bytes);
  void ResetTexturePlacement(int32_t quad);
  // One record a land province of the quad with the map pixels of its outline, in the quad's province order.
  std::vector<SProvinceTextureRecord> PrepareQuadTextureRecords(int32_t quad) const;
  // Hands the beach manager the shore waves of the land pixel for the quad.
  void AddShoreWaves(const CPoint<int32_t>& pixel, int32_t quad);
  // The water border quads of the quad; every quad has its container once the world is built.
  const CPrimitivesContainer& GetBorderMesh(int32_t quad) const { return m_BorderMeshes[static_cast<size_t>(quad)]; }
  // The light the map's effects take their light from; null without a map light type.
  CLight* GetMapLight() const { return m_MapLight; }
  float GetLastCameraHeight() const { return m_LastCameraHeight; }
  void SetLastCameraHeight(float height) { m_LastCameraHeight = height; }
  bool AreWavesEnabled() const { return m_WavesEnabled; }
  bool IsLabelSlotInUse(int32_t slot) const { return m_LabelSlots[static_cast<size_t>(slot)].inUse; }
  void UseLabelSlot(int32_t slot, int32_t alpha)
  {
    m_LabelSlots[static_cast<size_t>(slot)].inUse = true;
    m_LabelSlots[static_cast<size_t>(slot)].alpha = alpha;
  }
  // The opacity (0 to 255) of a slot and the name it draws.
  int32_t GetLabelSlotAlpha(int32_t slot) const { return m_LabelSlots[static_cast<size_t>(slot)].alpha; }
  const CMapName& GetLabelSlotMesh(int32_t slot) const { return m_LabelSlots[static_cast<size_t>(slot)].mesh; }
  // The frame's label step: the slots in use fade in (170 a second), then the labels of the visible quads without
  // a slot take the free ones in order, with their text laid out by the graphical map, until none is left.
  void UpdateLabels();
  // The labels holding a slot, each faded by its slot's opacity, with the depth test and writes as asked.
  void DrawLabels(bool depthTest);
  // The province's labels that hold a slot give it up and move to the point (relative to their quad), turned and
  // scaled; the next label to take a slot shows at once.
  void SetLabelPosition(int32_t id, const CPoint<int32_t>& point, float rotation, float scale);
  // Every slot free with its mesh gone, and no label holds one.
  void ReleaseLabelSlots();
  // Every label shows its province's present name (a game started or loaded on the same map).
  void RefreshProvinceNames();
  int32_t GetVertexDeclarationCount() const;

  // The map's three effects: their files in the graphics folder and the names they are registered under.
  static constexpr const char* TERRAIN_EFFECT_FILE = "FX/terrain_2_0.fx";
  static constexpr const char* TERRAIN_EFFECT_NAME = "TerrainShader";
  static constexpr const char* WATER_EFFECT_FILE = "FX/water.fx";
  static constexpr const char* WATER_EFFECT_NAME = "WaterShader";
  static constexpr const char* BORDER_EFFECT_FILE = "FX/borders_2_0.fx";
  static constexpr const char* BORDER_EFFECT_NAME = "Borders";
  // How many of the water handles are techniques; the vertex layout of the water's rectangles.
  static constexpr size_t WATER_TECHNIQUES = 6;
  static constexpr size_t WATER_FAR_DECLARATION = 5;
  // The water effect's techniques, then its parameters, in the order of GetWaterHandles.
  static constexpr std::array<const char*, 22> WATER_HANDLE_NAMES = {
      "WaterFar",      "WaterSimple",    "WaterNear",        "WaterFarColor",
      "WaterSimpleColor", "WaterNearColor", "tex0",          "tex1",
      "Time",          "WorldViewProjectionMatrix", "WorldMatrix", "CameraPosition",
      "LightPosition", "LightDirection", "MapWidth",         "MapHeight",
      "BorderWidth",   "BorderHeight",   "ColorMapHeight",   "ColorMapWidth",
      "ColorMapTextureHeight", "ColorMapTextureWidth"};

  // The level of an ascending height list for a camera height: how many entries lie strictly below it.
  static int32_t LevelFor(const std::vector<int32_t>& heights, float height);
  int32_t GetSheetLevel(float height) const;
  int32_t GetBorderLevel(float height) const;
  // Textures and effects read again while the game runs, every handle looked up again; the techniques stay
  // chosen per frame.
  void LoadShaders();
  // The map's passes over the visible quads, with m_Camera and m_View set; nothing without a device or effect.
  void DrawTerrain();
  void DrawBeaches();
  void DrawProvinceBorders();
  void DrawWaterBorders();
  // The sea: three rectangles of the map's size (the map and a copy each side, for the wrap) with the water
  // effect's technique for the camera height, the "simpleWater" option and the map rendering mode.
  void RenderWater();
  // "MinMaxUV" for a colour map of that size: half a texel in from each edge of the power-of-two texture it
  // is stored in.
  static std::array<float, 4> WaterMinMaxUv(int32_t width, int32_t height);
  // The near water's time for a timer reading in seconds: minus the reading, kept within -100 and 0.
  static float WaterTime(double seconds);
  void SetView(CRenderView* view) { m_View = view; }

  // The forests of the visible quads, one batch a quad: the batches' vertex buffers hold 16 × the batch size
  // vertices (four a tree), grouped by tree texture.
  struct STreeBatch
  {
    int32_t quad = -1;
    std::vector<int32_t> starts;
    std::vector<int32_t> counts;
  };
  static constexpr int32_t TREE_BATCH_COUNT = 32;
  static constexpr int32_t TREE_BATCH_SIZE = 64;
  static constexpr int32_t TREE_VERTEX_STRIDE = 20;
  // The pixels between two places a tree may stand on, each way.
  static constexpr int32_t TREE_SPACING = 3;
  // The tree pass's alpha (0 to 255) at the camera height for the map's tree value; 0 when no tree is drawn.
  static int32_t TreeAlpha(float height, int32_t treeValue);
  // The map's tree kinds' textures (-1 for a kind without one) and the batches, when a tree kind is planted.
  void CreateTrees();
  bool HaveTrees() const { return m_TreesExist; }
  const std::vector<int32_t>& GetTreeTextures() const { return m_TreeTextures; }
  const std::vector<STreeBatch>& GetTreeBatches() const { return m_TreeBatches; }
  const CPrimitivesContainer& GetTreeBuffer(int32_t batch) const { return m_TreeBuffers[static_cast<size_t>(batch)]; }
  void CreateTreeBatches();
  void ReleaseTreeBatches();
  // Gives each visible quad with trees a batch: a free one first, then one whose quad left the view; a quad
  // keeps its batch while it stays in view.
  void FillTreeBatches();
  // The quad's trees, four vertices each, grouped by tree kind: where a tree kind grows, one tree stands on a
  // spot of the TREE_SPACING grid when the spot's hash falls under the palette index's density.
  std::vector<std::vector<float>> PlantTrees(int32_t quad) const;
  void RenderTrees();
  // The frame's map for the camera and view: the terrain and beach passes, province borders below the map's
  // border cutoff, waves and water borders, the graphical map's name-set selector, then the object scenes, each
  // under the settings' visible layers and the camera height.
  void RenderView(CMapCamera* camera, CRenderView* view);
  // Keeps camera and view; with "shadows" on, projects the graphics object's shadow map from layer 0's first
  // light onto the receivers.
  void RenderShadows(CMapCamera* camera, CRenderView* view);
  // The visible quads' beaches and provinces as shadow receivers, through the shadow effect when there is one,
  // else under the device's world transform.
  void DrawShadowReceivers(ID3DXEffect* shadowEffect);
  int32_t GetTerrainEffectHandle() const { return m_TerrainEffectHandle; }
  int32_t GetWaterEffectHandle() const { return m_WaterEffectHandle; }
  ID3DXEffect* GetTerrainEffect() const { return m_TerrainEffect; }
  ID3DXEffect* GetWaterEffect() const { return m_WaterEffect; }
  ID3DXEffect* GetBorderEffect() const { return m_BorderEffect; }
  const std::array<D3DXHANDLE, 22>& GetWaterHandles() const { return m_WaterHandles; }
  int32_t GetColorMapWidth() const { return m_ColorMapWidth; }
  int32_t GetColorMapHeight() const { return m_ColorMapHeight; }
  // The texture handles of the map's textures, by file name ("base.dds", "colormap.dds", ...); -1 for others.
  int32_t GetMapTexture(const CString& name) const;

protected:
  // The texture handle of "terrain/<name>" in the map folder (the mod's first), through the texture handler.
  virtual int32_t LoadMapTexture(const CString& name);

private:
  // Each circle disabled, out of its province and deleted; the set empty.
  void ClearCircles(std::vector<SMapCircleEntry>& circles);
  // A circle of the colour and radius at (x, 0, z) from the province's object, raised onto it, in the layer.
  void PlaceCircle(std::vector<SMapCircleEntry>& circles, int32_t province, float x, float z, const CColor& colour,
                   float radius, int32_t layer, bool alwaysVisible);

  struct SLabelSlot
  {
    bool inUse = false;
    int32_t alpha = 0;
    float startTime = 0.0f;
    CMapName mesh;
  };

  void ClearLabelSlots();
  // ColorFrozenStatic's colour of provinces neither owned nor sea, once the first was coloured.
  bool m_HasStaticColor = false;
  uint32_t m_StaticColor = 0;
  void ReleaseQuadTextures();
  // After a block is loaded: the texture from its file, or drawn when there is none.
  void PrepareLoadedQuadTexture(int32_t quad);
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
  void LoadEffects();
  // The handles of the terrain, border and water effects, null where an effect lacks one.
  void LookUpHandles();
  // The view's matrices and the map light's direction, where the terrain effect has them.
  void SetViewParameters(ID3DXEffect* effect) const;
  // The view, projection, light and size parameters the terrain, beach and border passes share; the colour
  // map's texture size only where asked.
  void SetCommonParameters(ID3DXEffect* effect, bool textureSize) const;
  // The quad's offset texture and its placement, when asked and it has one, then its matrices.
  void SetQuadParameters(ID3DXEffect* effect, const CTerrainQuad& quad, bool offsetTexture, bool commit) const;
  IDirect3DBaseTexture9* Texture(int32_t handle) const;
  // The scene of the slot through the view, its draw queue first rebuilt from all its objects when asked.
  void RenderScene(int32_t slot, bool rebuild);
  void CreateProvinceObjects();
  void CreateProvinceData();
  void AssignProvincesToQuads(std::vector<std::vector<CProvinceGraphics*>>& lists);
  void CreateProvinceTexts();
  void CreateMesh();
  void CreateVertexDeclarations();

  std::array<CScene*, LAYER_COUNT> m_Scenes{};
  std::vector<SMapCircleEntry> m_RadarCircles;
  std::vector<SMapCircleEntry> m_UnitRangeCircles;
  std::vector<SMapCircleEntry> m_NuclearRangeCircles;
  // The registry: each object's entry index, and per province id the objects standing in it.
  std::map<const CGraphicalObject*, int32_t> m_ObjectProvinces;
  std::vector<int32_t> m_ObjectCounts;
  void AddObjectCount(int32_t province, int32_t delta);
  CMapCamera* m_Camera = nullptr;
  CRenderView* m_View = nullptr;
  std::unique_ptr<CClock> m_Clock;
  double m_Mark = 0.0;
  // Every unit's map counter; the entries' stacks name them.
  std::unique_ptr<CUnitCounters> m_UnitCounters;
  std::unique_ptr<CUnitStackObjects> m_UnitStackObjects;
  std::unique_ptr<CUnitArrows> m_UnitArrows;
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
  int32_t m_BaseTexture = -1;
  int32_t m_ColorMap = -1;
  int32_t m_PoliticalColorMap = -1;
  int32_t m_StripesTexture = -1;
  int32_t m_SheetBumpTexture = -1;
  int32_t m_WaterColorMap = -1;
  int32_t m_NoiseTexture = -1;
  int32_t m_ColorMapWidth = 0;
  int32_t m_ColorMapHeight = 0;
  int32_t m_TerrainEffectHandle = 0;
  int32_t m_WaterEffectHandle = 0;
  ID3DXEffect* m_TerrainEffect = nullptr;
  ID3DXEffect* m_WaterEffect = nullptr;
  ID3DXEffect* m_BorderEffect = nullptr;
  // The terrain effect's handles.
  D3DXHANDLE m_TerrainTex[4] = {};
  D3DXHANDLE m_TerrainWvp = nullptr;
  D3DXHANDLE m_TerrainWorld = nullptr;
  D3DXHANDLE m_TerrainView = nullptr;
  D3DXHANDLE m_TerrainProjection = nullptr;
  D3DXHANDLE m_TerrainLightDir = nullptr;
  D3DXHANDLE m_ColorMapHeightParam = nullptr;
  D3DXHANDLE m_ColorMapWidthParam = nullptr;
  D3DXHANDLE m_ColorMapTexHeightParam = nullptr;
  D3DXHANDLE m_ColorMapTexWidthParam = nullptr;
  D3DXHANDLE m_MapWidthParam = nullptr;
  D3DXHANDLE m_MapHeightParam = nullptr;
  D3DXHANDLE m_BorderWidthParam = nullptr;
  D3DXHANDLE m_BorderHeightParam = nullptr;
  D3DXHANDLE m_TechGraphical = nullptr;
  D3DXHANDLE m_TechGeneral = nullptr;
  D3DXHANDLE m_TechGeneralLow = nullptr;
  D3DXHANDLE m_TechBorder = nullptr;
  D3DXHANDLE m_TechBeachGraphical = nullptr;
  D3DXHANDLE m_TechBeachGeneral = nullptr;
  D3DXHANDLE m_TechBeachGeneralLow = nullptr;
  // The border effect's.
  D3DXHANDLE m_TechWaterBorder = nullptr;
  D3DXHANDLE m_BorderWvp = nullptr;
  std::array<D3DXHANDLE, 22> m_WaterHandles{};
  std::array<SLabelSlot, LABEL_SLOTS> m_LabelSlots{};
  // The next label to take a slot shows at full opacity.
  bool m_ShowTextsAtOnce = false;
  CTorGraphicalMap* m_GraphicalMap = nullptr;
  CLight* m_MapLight = nullptr;
  float m_LastCameraHeight = 0.0f;
  CPoint<float> m_LastCameraPosition{0.0f, 0.0f};
  int32_t m_ReadyQuadCount = 0;
  // The quad each entry's object stands in (by entry index, -1 for none), so that a frame's pass over the
  // entries shows and hides their objects without walking every quad's list.
  std::vector<int32_t> m_EntryQuads;
  // Each quad's own test of the last recomputation, apart from the quads that drew it along (0 or 1).
  std::vector<uint8_t> m_QuadInView;
  // The recomputation's lists, kept for their room.
  std::vector<int32_t> m_InViewList;
  std::vector<int32_t> m_ExtraList;
  CFont* m_NameFont = nullptr;
  CFont* m_NeutralFont = nullptr;
  CFont* m_CominternFont = nullptr;
  CFont* m_AxisFont = nullptr;
  CFont* m_AlliesFont = nullptr;
  // In creation order: province water, province, beach, border, water border, water far.
  std::array<IDirect3DVertexDeclaration9*, 6> m_VertexDeclarations{};
  // Per province id, the points where three provinces meet, in the order found.
  std::vector<std::vector<CPoint<int32_t>>> m_CornerLists;
  std::unique_ptr<CBorderManager> m_BorderManager;
  std::unique_ptr<CViewsTextureManager> m_ViewsTextureManager;
  std::unique_ptr<CPrimitivesContainer[]> m_BorderMeshes;
  std::vector<double> m_BeachExponents;
  int32_t m_LargestBeachVertexCount = 0;
  int32_t m_WeldedCornerVertices = 0;
  int32_t m_DroppedCornerTriangles = 0;
  bool m_WavesEnabled = true;
  std::unique_ptr<CBeachManager> m_BeachManager;
  std::unique_ptr<CRiverManager> m_RiverManager;
  std::deque<CBorderManager::SDirtyRect> m_LastRefreshed;
  std::vector<int32_t> m_TreeTextures;
  std::vector<STreeBatch> m_TreeBatches;
  std::unique_ptr<CPrimitivesContainer[]> m_TreeBuffers;
  CPrimitivesContainer m_TreeIndices{true};
  bool m_TreesExist = false;
  // Per quad, 1 once it was found to hold no tree.
  std::vector<uint8_t> m_TreelessQuads;
  D3DXHANDLE m_TechTree = nullptr;
};

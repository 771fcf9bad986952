// CTorGraphicalMap: the game's map layer. It owns the province manager and twenty-five object layers, builds
// the world once at construction, places objects on provinces and draws its layers by camera height and the
// map rendering options' layer mask.
#pragma once

#include "gfx/textblock.h"
#include "graphics/maptools.h"
#include "graphics/provincemanager.h"
#include "province/provincetooltip.h"
#include "scene/light.h"
#include "scene/scene.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CAnimatedMapTextType;
class CMapBattleDisplay;
class CCountryTag;
class CFont;
class CGraphicalObject;
class CMap;
class CMapCamera;
class CProvince;
class CRenderView;
class CSelectable;
class CSelection;
class CTorGraphics;

class CTorGraphicalMap
{
public:
  static constexpr int32_t LAYER_COUNT = 25;
  // Layer mask bits read here.
  static constexpr uint32_t MASK_SHADOWS = 0x4;
  static constexpr uint32_t MASK_OVERLAY = 0x400;
  static constexpr uint32_t MASK_COUNTERS = 0x800;
  // The map mode that shows the nuclear icons from afar.
  static constexpr int32_t NUCLEAR_MAP_MODE = 22;
  // The light type the map is lit with.
  static constexpr const char* MAP_LIGHT = "MapSetLight";

  // Builds the layers and the province manager on the map and creates the world behind the loading screen.
  CTorGraphicalMap(CTorGraphics* graphics, CMap* map);
  virtual ~CTorGraphicalMap();
  CTorGraphicalMap(const CTorGraphicalMap&) = delete;
  CTorGraphicalMap& operator=(const CTorGraphicalMap&) = delete;

  void SetView(CRenderView* view) { m_View = view; }
  void SetCamera(CMapCamera* camera);
  CMapCamera* GetCamera() const { return m_Camera; }
  int32_t SetCursorProvince(int32_t id) { return m_CursorProvince = id; }
  int32_t GetCursorProvince() const { return m_CursorProvince; }
  // The spy action whose target the player is choosing, as the espionage screens set it: the province tooltip
  // shows its chance.
  const SSpyTargeting& GetSpyTargeting() const { return m_SpyTargeting; }
  void SetSpyTargeting(const SSpyTargeting& targeting) { m_SpyTargeting = targeting; }
  // Whether the player is choosing a nuclear target: the province tooltip then tells the silo's state.
  bool IsNuclearTargeting() const { return m_NuclearTargeting; }
  void SetNuclearTargeting(bool targeting) { m_NuclearTargeting = targeting; }
  // A value the frame starts from: the in-game frame gives it 0 before the map is drawn.
  void SetFrameValue(float value) { m_FrameValue = value; }
  float GetFrameValue() const { return m_FrameValue; }
  // The map takes no input of its own.
  template <typename Events> void HandleInput(const Events&) {}

  // The frame: the visible world brought up to date, the shadows, the province manager's map pass, then the
  // map's own layers.
  void Render(CMapCamera* camera, CRenderView* view);
  void RenderShadows(CMapCamera* camera, CRenderView* view);
  void RenderView(CMapCamera* camera, CRenderView* view);
  void Draw(CMapCamera* camera, CRenderView* view);
  void ClearDrawQueues();

  CProvinceGraphics* GetProvinceObject(int32_t id) const { return m_ProvinceManager->Get(id); }
  // The province manager's pick, kept as the last picked entry.
  CProvinceGraphics* PickProvince(float x, float y, const CRenderView* view)
  {
    return m_LastPicked = m_ProvinceManager->PickProvince(x, y, view);
  }
  CProvinceGraphics* GetLastPicked() const { return m_LastPicked; }
  // What the player would pick at the screen point (mappicking.cpp): a unit through its counter in the province
  // under the point or in a neighbour's (adjacency order), else the province; null off every province. provinceId
  // names the province whose objects answered; hit tells whether a province lies under the point.
  CSelectable* PickUnit(float x, float y, const CSelection& selection, bool& hit, int32_t& provinceId);
  // The test within one entry; with exactly one selected unit whose counter is hit, the next unit of its stack.
  CSelectable* PickInProvince(CProvinceGraphics* entry, float x, float y, const CSelection& selection);
  // The object hangs under the province's object from now on, raised by 1 when asked.
  void PlaceObjectAtProvinceEntry(CProvinceGraphics* entry, CGraphicalObject* object, bool raise);
  // Null, and nothing placed, for an id without entry.
  CTorGraphicalMap* PlaceObjectAtProvince(int32_t id, CGraphicalObject* object, bool raise);
  bool HaveObjectsMoved() const { return m_ObjectsMoved; }

  int32_t GetMapWidth() const { return m_MapWidth; }
  int32_t GetMapHeight() const { return m_MapHeight; }
  // The ground's height at the pixel under (x + 0.5, y + 0.5): 0.02 but on sea, where it is 0.
  float GetGroundHeight(float x, float y) const;
  float GetGroundHeightAt(float x, float y) const;
  // The mean of the nine heights round the pixel.
  float GetSmoothedGroundHeight(int32_t x, int32_t y) const;

  // The province's land drawn again as a highlight, with the caller's blending.
  void DrawProvinceHighlight(int32_t id) { m_ProvinceManager->DrawProvinceHighlight(id, false); }
  const CTerrainQuad* FindVisibleQuad(int32_t id) const { return m_ProvinceManager->FindVisibleQuad(id); }
  // Every province's models rebuilt from its state for the current player (game start, load).
  void RefreshProvinceModels();
  // Every province's resource icon, as the in-game screen starts.
  void UpdateResourceIcons();
  // Every province coloured by the mode last switched on here, or by its default colours while none was (as
  // under the front end), and the map's textures and fog of war refilled.
  void RefreshAll();
  // The map as no mode left it: the model switches off, the depots hidden, the air, naval and spy icons and the
  // range circles gone, the provinces in their default colours (a history date applied, the front end's map).
  void ResetMapMode();
  // The map-mode switches: the mode's colouring, then the textures without the fog of war.
  void ShowMapMode0();
  void ShowMapMode1();
  void ShowMapMode2();
  void ShowMapMode3();
  void ShowMapMode4();
  void ShowMapMode5();
  void ShowMapMode6();
  // The espionage screen's mode 6; neither argument is read.
  void ShowMapMode6For(const CCountryTag& country, int32_t data);
  void ShowMapMode7();
  void ShowMapMode8();
  void ShowMapMode9();
  void ShowMapMode10();
  void ShowMapMode11();
  void ShowMapMode12();
  void ShowMapMode13();
  void ShowMapMode14();
  void ShowMapMode17();
  void ShowMapMode18();
  void ShowMapMode19();
  void ShowMapMode20();
  void ShowMapMode21();
  // Green for what the country owns.
  void ShowMapMode21For(int32_t value, int32_t countryIndex);
  void ShowMapMode22();
  void ShowMapMode23();
  // Forwards to the province manager's refresh after provinces changed.
  void RefreshProvinces(uint32_t flags, const std::vector<int32_t>& ids);
  void RefreshFogOfWar();
  void RefreshMapColorsAndFogOfWar();
  // The mode last switched on (6 and 21 for their variants too); -1 while none was.
  int32_t GetShownMapMode() const
  {
    return m_ShownMapMode == COUNTER_ESPIONAGE_MODE ? 6 : m_ShownMapMode == OWNED_BY_MODE ? 21 : m_ShownMapMode;
  }
  // The entries' map-mode colours rewritten into the map's textures, with the fog of war when asked.
  void RefreshMapColors(bool refreshFog);

  CScene& GetLayer(int32_t index) { return m_Layers[static_cast<size_t>(index)]; }
  CTorGraphics* GetGraphics() const { return m_Graphics; }
  // What the map modes show of the provinces' models: the depots, the weather, the special buildings, the silos.
  bool IsSupplyDepotSwitchOn() const { return m_SupplyDepots; }
  bool IsWeatherSwitchOn() const { return m_Weather; }
  bool IsSpecialBuildingSwitchOn() const { return m_SpecialBuildings; }
  bool IsSiloSwitchOn() const { return m_Silos; }
  CProvinceManager& GetProvinceManager() { return *m_ProvinceManager; }
  // The map tools' state and the province highlighting they draw with.
  CMapTools& GetTools() { return m_Tools; }
  // The battles' objects and texts on this map.
  CMapBattleDisplay& GetBattleDisplay() { return *m_BattleDisplay; }
  CFont* GetLoadingFont() const { return m_LoadingFont; }
  // The map-wide names (maplabels.cpp): name set 0 the countries' over their connected land, name set 1 the
  // regions'; each built once until ClearLabelsBuilt.
  void CreateCountryLabels();
  void CreateRegionLabels();
  void ClearLabelsBuilt();
  bool AreLabelsBuilt(int32_t set) const { return m_LabelsBuilt[static_cast<size_t>(set)]; }
  const std::vector<CMapName>& GetNameSet(int32_t set) const { return m_NameSets[static_cast<size_t>(set)]; }
  // The provinces reached from the start over adjacencies whose key (-1 for none) is the start's, start first.
  int32_t CollectConnectedProvinces(int32_t start, const std::function<int32_t(const CProvince&)>& key,
                                    std::vector<int32_t>& out) const;
  // The text laid over the one province with the name font into out (its buffer reused); false, with out empty,
  // for an empty text or where no name fits.
  bool PlaceProvinceLabel(int32_t id, const CString& text, CMapName& out);
  // 0 draws name set 0, 1 name set 1, any other none; the map pass writes it every frame.
  void SetNameSetSelector(int32_t selector) { m_NameSetSelector = selector; }
  int32_t GetNameSetSelector() const { return m_NameSetSelector; }
  int32_t GetToolValue() const { return m_ToolValue; }
  void SetToolValue(int32_t value) { m_ToolValue = value; }
  // The espionage screen's value for the counter-espionage mode; no screen sets it yet.
  int32_t GetToolState() const { return 0; }
  // Null when the description files have no map light.
  const CLight* GetMapLight(int32_t which) const { return m_MapLights[static_cast<size_t>(which)]; }

  // A floating text of the type showing the block over the province's object: at once beside the province's
  // running texts, or (wait) queued behind them. Until the map draws its texts they are kept, in order.
  struct SMapText
  {
    CProvinceGraphics* object;
    const CAnimatedMapTextType* type;
    bool waiting;
    CTextBlock block;
  };
  void CreateMapText(CProvinceGraphics* object, const CAnimatedMapTextType* type, bool wait, const CTextBlock& block);
  const std::vector<SMapText>& GetMapTexts() const { return m_MapTexts; }

protected:
  // Draws one layer into the view (tests see which).
  virtual void DrawLayer(int32_t index);

private:
  SMapNameContext MakeNameContext() const;
  void BuildNameSet(int32_t set, const std::function<bool(const CProvince&)>& starts,
                    const std::function<int32_t(const CProvince&)>& key,
                    const std::function<CString(const CProvince&)>& text);
  // The set the selector names, from the camera's whole-pixel position.
  void DrawNameSet(CMapCamera& camera);
  // The draw queue of the layer made again from all its objects, then the layer drawn.
  void RebuildAndDrawLayer(int32_t index);
  // The units' figures, with the meshes they queue.
  void DrawFigureLayer();
  void SetDepthTest(bool on);
  // Colours the provinces for the mode; false, with nothing coloured, for a mode without colouring.
  bool ColorForMode(int32_t mode);
  void ShowMapMode(int32_t mode);
  // Where the variants of modes 6 and 21 are kept apart, so that RefreshAll colours by the variant shown.
  static constexpr int32_t COUNTER_ESPIONAGE_MODE = 106;
  static constexpr int32_t OWNED_BY_MODE = 121;
  // The country ShowMapMode21For was given.
  int32_t m_OwnedByCountry = 0;

  CTorGraphics* m_Graphics;
  CMapCamera* m_Camera = nullptr;
  int32_t m_CursorProvince = 0;
  SSpyTargeting m_SpyTargeting;
  bool m_NuclearTargeting = false;
  float m_FrameValue = 0.0f;
  std::array<CScene, LAYER_COUNT> m_Layers;
  CRenderView* m_View = nullptr;
  CMap* m_Map;
  std::unique_ptr<CProvinceManager> m_ProvinceManager;
  CProvinceGraphics* m_LastPicked = nullptr;
  int32_t m_MapWidth = 0;
  int32_t m_MapHeight = 0;
  bool m_ObjectsMoved = false;
  CFont* m_LoadingFont = nullptr;
  bool m_SupplyDepots = true;
  bool m_Weather = false;
  int32_t m_NameSetSelector = 0;
  std::array<std::vector<CMapName>, 2> m_NameSets;
  std::array<bool, 2> m_LabelsBuilt{};
  bool m_SpecialBuildings = false;
  bool m_Silos = false;
  int32_t m_ToolValue = -1;
  // The two lights of the map, in layers 0 and 12.
  std::array<CLight*, 2> m_MapLights{};
  std::vector<SMapText> m_MapTexts;
  int32_t m_ShownMapMode = -1;
  // Goes before the layers that hold its objects.
  std::unique_ptr<CMapBattleDisplay> m_BattleDisplay;
  CMapTools m_Tools{*this};
};

// The map the application made last; null before and after it.
CTorGraphicalMap* GetTorGraphicalMap();

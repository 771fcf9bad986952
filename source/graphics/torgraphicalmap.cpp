/*
 * Drives the map's frame and its map modes on top of the province manager. Switching a mode sets
 * the model switches, has the manager colour the provinces, writes the colours into the textures
 * and flags the objects as moved; the next Render hands that flag on, so that objects are placed
 * even when the camera rests. Draw then picks layers by camera height, the options' layer mask and
 * the counter distance, and its order decides what covers what. The shown mode is remembered so
 * that RefreshAll can colour again after a game starts or is loaded. The newest map registers
 * itself for GetTorGraphicalMap.
 */
#include "graphics/torgraphicalmap.h"

#include "graphics/mapbattledisplay.h"

#include "config/settings.h"
#include "gfx/device.h"
#include "gfx/graphicssettings.h"
#include "graphics/mapbattledisplay.h"
#include "graphics/provincegraphics.h"
#include "graphics/provinceobjects.h"
#include "graphics/torgraphics.h"
#include "graphics/unitavatar.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "scene/graphicalobject.h"
#include "scene/meshqueue.h"
#include "scene/renderview.h"
#include "scene/shadowmap.h"
#include "types/countrytag.h"

#include <algorithm>

namespace
{
// Returns the pointer by reference so that the constructor and destructor can write it. Being
// local to the function, it is ready whenever it is first asked for.
CTorGraphicalMap*& TheMap()
{
  static CTorGraphicalMap* map = nullptr;
  return map;
}

// Map-wide labels are drawn below this height only for layer 0; the far layers start at the second.
constexpr float NEAR_HEIGHT = 150.0f;
constexpr float FAR_HEIGHT = 500.0f;
constexpr float SHADOW_HEIGHT = 100.0f;

const CMapRenderingOptions& Options() { return GetSettings()->GetMapRenderingOptions(); }
} // namespace

CTorGraphicalMap* GetTorGraphicalMap() { return TheMap(); }

CTorGraphicalMap::CTorGraphicalMap(CTorGraphics* graphics, CMap* map) : m_Graphics(graphics), m_Map(map)
{
  std::array<CScene*, CProvinceManager::LAYER_COUNT> layers{};
  // The manager takes its layers in its own order: its argument n is the map's layer
  // ARGUMENT_LAYERS[n], not layer n.
  for (size_t argument = 0; argument < layers.size(); ++argument)
    layers[argument] = &m_Layers[static_cast<size_t>(CProvinceManager::ARGUMENT_LAYERS[argument])];
  m_ProvinceManager = std::make_unique<CProvinceManager>(graphics, map, layers);
  // From here on GetTorGraphicalMap returns this map, although the battle display, the lights and
  // the world are made only below.
  TheMap() = this;
  m_ProvinceManager->SetGraphicalMap(this);
  m_BattleDisplay = std::make_unique<CMapBattleDisplay>(graphics, this);
  if (m_Graphics != nullptr)
    m_LoadingFont = m_Graphics->FindFont("Loading_Font");
  // The map's light, once in each of the two lit layers; the graphics object keeps them.
  for (size_t which = 0; which < m_MapLights.size(); ++which)
    if (m_Graphics != nullptr)
      if ((m_MapLights[which] = m_Graphics->CreateLight(MAP_LIGHT, &m_Layers[which == 0 ? 0 : 12])) != nullptr)
        m_MapLights[which]->Show();
  m_ObjectsMoved = false;
  // Runs last of the large steps, when the lights and the battle display exist. The font is null
  // when there are no graphics.
  m_ProvinceManager->CreateWorld(m_LoadingFont);
  if (m_Map != nullptr)
  {
    m_MapWidth = m_Map->GetWidth();
    m_MapHeight = m_Map->GetHeight();
  }
  m_NameSetSelector = 0;
  m_ToolValue = -1;
}

CTorGraphicalMap::~CTorGraphicalMap()
{
  // A newer map may have registered itself meanwhile; its pointer must survive the end of this
  // one.
  if (TheMap() == this)
    TheMap() = nullptr;
  // The display and the manager were both given pointers into this map, so they go while its
  // layers still exist. The lights belong to the graphics object and are only taken out of the
  // layers here.
  m_BattleDisplay.reset();
  for (CScene& layer : m_Layers)
    layer.ClearLights();
  m_ProvinceManager.reset();
}

void CTorGraphicalMap::SetCamera(CMapCamera* camera)
{
  m_Camera = camera;
  m_ProvinceManager->SetCamera(camera);
}

void CTorGraphicalMap::Render(CMapCamera* camera, CRenderView* view)
{
  // What the provinces' update places (the units' avatars and arrows) is queued by the next frame's placement.
  const bool moved = m_ObjectsMoved;
  m_ObjectsMoved = false;
  m_ProvinceManager->UpdateVisibleQuads(camera, view, moved);
}

void CTorGraphicalMap::RenderShadows(CMapCamera* camera, CRenderView*)
{
  // Shadows need a camera below 100, the graphics setting and the mask bit; if one is missing, the
  // pass does nothing.
  if (camera == nullptr || camera->GetHeight() >= SHADOW_HEIGHT || m_Graphics == nullptr)
    return;
  const CGraphicsSettings* settings = m_Graphics->GetGraphicsSettings();
  if (settings == nullptr || !settings->HasShadows() || (Options().GetVisibleLayers() & MASK_SHADOWS) == 0)
    return;
  // The objects stand relative to the camera, so the light's focus beside the origin follows the camera
  // without being moved.
  const auto range = static_cast<float>(camera->GetMaxHeight() - camera->GetMinHeight());
  // How far the camera is up its range, 0 at the lowest height: with heights from 20 to 1020, a
  // camera at 70 gives 0.05. An empty range gives 0 instead of a division by zero.
  const float zoom = range > 0.0f ? (camera->GetHeight() - static_cast<float>(camera->GetMinHeight())) / range : 0.0f;
  if (CShadowMap* shadows = m_Graphics->GetShadowMap())
    shadows->RenderShadow(&m_Layers[0], zoom);
}

void CTorGraphicalMap::RefreshMapColors(bool refreshFog) { m_ProvinceManager->RefreshMapColors(refreshFog); }

// Calls the one colouring that belongs to the mode. Modes 15 and 16 and the -1 of no mode reach
// the default and return false, on which RefreshAll falls back to the default colours.
bool CTorGraphicalMap::ColorForMode(int32_t mode)
{
  CProvinceManager& provinces = *m_ProvinceManager;
  switch (mode)
  {
  case 0: provinces.ColorFrozen(); return true;
  case 1: provinces.ColorPolitical(); return true;
  case 2: provinces.ColorAlliances(); return true;
  case 3: provinces.ColorRegions(); return true;
  case 4: provinces.ColorSupply(); return true;
  case 5: provinces.ColorInfrastructure(); return true;
  case 6: provinces.ColorIntelligence(); return true;
  case 7: provinces.ColorEconomyIndex(); return true;
  case 8: provinces.ColorTheatres(); return true;
  case 9: provinces.ColorUnitStrength(); return true;
  case 10: provinces.ColorIndustry(); return true;
  case 11: provinces.ColorFrozenStatic(); return true;
  case 12: provinces.ColorRevoltRisk(); return true;
  case 13: provinces.ColorTerrain(); return true;
  case 14: provinces.ColorByConditions(); return true;
  case 17: provinces.ColorUnitTheatre(); return true;
  case 18: provinces.ColorAirMissionAreas(); return true;
  case 19: provinces.ColorNavalMissionAreas(); return true;
  case 20: provinces.ColorMissionTargets(); return true;
  case 21: provinces.ColorPlayerControlled(); return true;
  case 22: provinces.ColorNuclearShare(); return true;
  case 23: provinces.ColorBaseValue(); return true;
  // Reads the stored country, so RefreshAll can repeat this colouring without the argument.
  case OWNED_BY_MODE: provinces.ColorOwnedBy(m_OwnedByCountry); return true;
  case COUNTER_ESPIONAGE_MODE: provinces.ColorCounterEspionage(CCountryTag(), 0); return true;
  default: return false;
  }
}

// All the numbered switches end here. Mode 0 leaves the depot switch as the previous mode set it,
// while the other three switches are set anew for every mode.
void CTorGraphicalMap::ShowMapMode(int32_t mode)
{
  // The models each mode shows; the periodic model update adds and removes them by these switches.
  if (mode != 0)
    m_SupplyDepots = mode == 4;
  m_Weather = mode == 0 || mode == 11;
  // Mode 13, for example, shows special buildings and silos but no weather; mode 4 has all three
  // off.
  m_SpecialBuildings = mode == 0 || mode == 3 || mode == 7 || mode == 13;
  m_Silos = mode == 0 || mode == 1 || mode == 3 || mode == 13 || mode == 22;
  // The supply modes show the depots; every other mode hides them, mode 7 only after its colouring.
  if (mode == 4 || mode == 19)
    m_ProvinceManager->ShowSupplyDepotModels();
  else if (mode != 7)
    m_ProvinceManager->InvalidateProvinceObjects();
  // The result is not used: a mode without colouring leaves the provinces' colours alone, yet is
  // still recorded and refreshed below.
  ColorForMode(mode);
  if (mode == 7)
    m_ProvinceManager->InvalidateProvinceObjects();
  m_ShownMapMode = mode;
  // Must follow the colouring, since it copies the entries' colours into the textures. The fog of
  // war is not refilled here.
  RefreshMapColors(false);
  // The colours read the views: the fogged flags follow them here too, so that a game started or loaded after
  // the front end's views draws its objects as its colours.
  m_ProvinceManager->RefreshFogFlags();
  // Makes the next Render place the objects again, so that changed fog flags show without a camera
  // move.
  m_ObjectsMoved = true;
}

void CTorGraphicalMap::ShowMapMode0() { ShowMapMode(0); }
void CTorGraphicalMap::ShowMapMode1() { ShowMapMode(1); }
void CTorGraphicalMap::ShowMapMode2() { ShowMapMode(2); }
void CTorGraphicalMap::ShowMapMode3() { ShowMapMode(3); }
void CTorGraphicalMap::ShowMapMode4() { ShowMapMode(4); }
void CTorGraphicalMap::ShowMapMode5() { ShowMapMode(5); }
void CTorGraphicalMap::ShowMapMode6() { ShowMapMode(6); }
void CTorGraphicalMap::ShowMapMode6For(const CCountryTag&, int32_t) { ShowMapMode(COUNTER_ESPIONAGE_MODE); }
void CTorGraphicalMap::ShowMapMode7() { ShowMapMode(7); }
void CTorGraphicalMap::ShowMapMode8() { ShowMapMode(8); }
void CTorGraphicalMap::ShowMapMode9() { ShowMapMode(9); }
void CTorGraphicalMap::ShowMapMode10() { ShowMapMode(10); }
void CTorGraphicalMap::ShowMapMode11() { ShowMapMode(11); }
void CTorGraphicalMap::ShowMapMode12() { ShowMapMode(12); }
void CTorGraphicalMap::ShowMapMode13() { ShowMapMode(13); }
void CTorGraphicalMap::ShowMapMode14() { ShowMapMode(14); }
void CTorGraphicalMap::ShowMapMode17() { ShowMapMode(17); }
void CTorGraphicalMap::ShowMapMode18() { ShowMapMode(18); }
void CTorGraphicalMap::ShowMapMode19() { ShowMapMode(19); }
void CTorGraphicalMap::ShowMapMode20() { ShowMapMode(20); }
void CTorGraphicalMap::ShowMapMode21() { ShowMapMode(21); }
void CTorGraphicalMap::ShowMapMode21For(int32_t, int32_t countryIndex)
{
  // Stored before the switch because ColorForMode reads it during the call.
  m_OwnedByCountry = countryIndex;
  ShowMapMode(OWNED_BY_MODE);
}
void CTorGraphicalMap::ShowMapMode22() { ShowMapMode(22); }
void CTorGraphicalMap::ShowMapMode23() { ShowMapMode(23); }

void CTorGraphicalMap::RefreshProvinces(uint32_t flags, const std::vector<int32_t>& ids)
{
  m_ProvinceManager->RefreshProvinces(flags, ids);
  // The fogged flags tint the province objects only where they are placed: the next frame places them all, so
  // the tint follows the views on the frame after the refresh, not on the next camera move.
  if ((flags & 2u) != 0)
    m_ObjectsMoved = true;
}
void CTorGraphicalMap::RefreshFogOfWar() { m_ProvinceManager->RefreshFogOfWar(); }
void CTorGraphicalMap::RefreshMapColorsAndFogOfWar() { m_ProvinceManager->RefreshMapColorsAndFogOfWar(); }

void CTorGraphicalMap::RefreshAll()
{
  // A game starts or is loaded: the names follow its owners and regions, the labels its provinces' names.
  ClearLabelsBuilt();
  m_ProvinceManager->RefreshProvinceNames();
  // With -1, as after ResetMapMode, this takes the default colours; with OWNED_BY_MODE it repeats
  // the last country's colouring.
  if (!ColorForMode(m_ShownMapMode))
    m_ProvinceManager->ColorDefault();
  // Comes after the colouring, whose result it writes into the textures, here together with the
  // fog of war.
  RefreshMapColors(true);
  m_ProvinceManager->RefreshFogFlags();
  m_ObjectsMoved = true;
}

void CTorGraphicalMap::ResetMapMode()
{
  m_SupplyDepots = false;
  m_Weather = false;
  m_SpecialBuildings = false;
  m_Silos = false;
  CProvinceManager& provinces = *m_ProvinceManager;
  provinces.InvalidateProvinceObjects();
  provinces.ClearAirIcons();
  provinces.ClearNavalIcons();
  provinces.ClearSpyIcons();
  provinces.ClearRadarCircles();
  provinces.ClearUnitRangeCircles();
  provinces.ClearNuclearRangeCircles();
  provinces.ColorDefault();
  // Forgets the mode, so a later RefreshAll keeps to the default colours instead of bringing the
  // old mode back.
  m_ShownMapMode = -1;
}

void CTorGraphicalMap::RenderView(CMapCamera* camera, CRenderView* view)
{
  m_ProvinceManager->RenderView(camera, view);
}

// Draws into m_View, so nothing appears until SetView or Draw has supplied one. The index is not
// checked and must be from 0 to 24.
void CTorGraphicalMap::DrawLayer(int32_t index)
{
  if (m_Graphics != nullptr && m_View != nullptr)
    m_Graphics->RenderObjects(m_View, &m_Layers[static_cast<size_t>(index)]);
}

void CTorGraphicalMap::DrawFigureLayer()
{
  // The figures' meshes queue themselves as their layer is drawn; the map's pass has drawn its own queue already.
  ClearMeshQueue(0);
  DrawLayer(unitavatar::FIGURE_LAYER);
  if (m_Graphics == nullptr || m_View == nullptr)
    return;
  // The meshes take the camera's combined matrix, which the map's camera does not keep up by itself.
  m_View->GetCamera().UpdateViewProjection();
  m_Graphics->DrawMeshQueue(m_View);
}

void CTorGraphicalMap::RebuildAndDrawLayer(int32_t index)
{
  CScene& layer = m_Layers[static_cast<size_t>(index)];
  // Emptied first, so that the queue holds just what the layer contains now and nothing from an
  // earlier frame.
  layer.ClearDrawList();
  layer.QueueAllObjects();
  DrawLayer(index);
}

// Switches depth testing and depth writing together. Turning it on sets both to TRUE rather than
// restoring what was there before.
void CTorGraphicalMap::SetDepthTest(bool on)
{
  if (IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr)
  {
    device->SetRenderState(D3DRS_ZENABLE, on ? TRUE : FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, on ? TRUE : FALSE);
  }
}

// With a counter distance of 200, all mask bits set and counters not forced, a camera at 120 draws
// layer 12, the names, 0, 7, the figures, 1, 10, 14, the shadows if enabled, 19 and 23. At 300 it
// draws 12, the names, 7, 3, 9 and 19.
void CTorGraphicalMap::Draw(CMapCamera* camera, CRenderView* view)
{
  if (camera == nullptr)
    return;
  // A null view keeps the one from before, and the layers are drawn into that.
  if (view != nullptr)
    m_View = view;
  const float height = camera->GetHeight();
  const CMapRenderingOptions& options = Options();
  const float counterDistance = options.GetCounterDistance();
  const uint32_t mask = options.GetVisibleLayers();
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device != nullptr)
  {
    // The first layer is drawn opaque; without this, it would take over whatever blending earlier
    // drawing left on.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  }
  DrawLayer(12);
  DrawNameSet(*camera);
  if (height < NEAR_HEIGHT)
    DrawLayer(0);
  // Asks the map itself for its mode, not m_ShownMapMode, and only from a height of 500 up.
  if (height >= FAR_HEIGHT && m_Map != nullptr && m_Map->GetMapMode() == NUCLEAR_MAP_MODE)
    DrawLayer(2);
  if (height < counterDistance)
  {
    if ((mask & MASK_COUNTERS) != 0)
    {
      if (options.IsAlwaysCounters())
      {
        RebuildAndDrawLayer(8);
        // Layer 4 is drawn over everything so far, whatever its depth; testing is back on before
        // layer 10.
        SetDepthTest(false);
        DrawLayer(4);
        SetDepthTest(true);
      }
      else
      {
        RebuildAndDrawLayer(7);
        DrawFigureLayer();
        DrawLayer(1);
      }
      DrawLayer(10);
    }
    if ((mask & MASK_OVERLAY) != 0)
      DrawLayer(14);
  }
  else if (height < FAR_HEIGHT)
  {
    // In this middle band layer 7 is drawn whatever the mask says; the counter bit decides only
    // about layer 3.
    RebuildAndDrawLayer(7);
    if ((mask & MASK_COUNTERS) != 0)
    {
      // Without the depth test layer 3 cannot be hidden by the objects of layer 7. It goes back on
      // for the layers that follow.
      if (device != nullptr)
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
      DrawLayer(3);
      if (device != nullptr)
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
    }
    DrawLayer(9);
  }
  // The map's objects drawn above are projected onto the ground they stand on.
  if (height < counterDistance && (mask & MASK_SHADOWS) != 0 && m_Graphics != nullptr &&
      m_Graphics->GetGraphicsSettings() != nullptr && m_Graphics->GetGraphicsSettings()->HasShadows())
    m_ProvinceManager->RenderShadows(camera, m_View);
  // Drawn after the shadow pass, so the shadows do not fall over this layer.
  if (height < FAR_HEIGHT)
    DrawLayer(19);
  if (height < counterDistance && (mask & MASK_OVERLAY) != 0)
  {
    // Clearing the depth lets layer 23 cover all that was drawn before it while its own objects
    // still hide one another.
    if (m_Graphics != nullptr)
      m_Graphics->ClearDepth();
    DrawLayer(23);
  }
}

void CTorGraphicalMap::ClearDrawQueues()
{
  // Empties only the queues; the objects stay in their layers and can be queued again.
  for (CScene& layer : m_Layers)
    layer.ClearDrawList();
}

void CTorGraphicalMap::RefreshProvinceModels()
{
  // Taken once before the loop, so every province is rebuilt for the same viewer.
  const CProvinceGraphics::SViewer viewer = CProvinceGraphics::GetCurrentViewer();
  for (CProvinceGraphics* entry : m_ProvinceManager->GetEntries())
    if (entry != nullptr)
      entry->RefreshModels(m_Graphics, this, viewer);
}

void CTorGraphicalMap::UpdateResourceIcons()
{
  const CProvinceGraphics::SViewer viewer = CProvinceGraphics::GetCurrentViewer();
  for (CProvinceGraphics* entry : m_ProvinceManager->GetEntries())
    if (entry != nullptr)
      entry->UpdateResourceIcons(this, viewer);
}

// Hangs the object under the province and gives it its world matrix at once, without waiting for a
// later update. A null entry or object changes nothing.
void CTorGraphicalMap::PlaceObjectAtProvinceEntry(CProvinceGraphics* entry, CGraphicalObject* object, bool raise)
{
  if (entry == nullptr || object == nullptr)
    return;
  if (raise)
  {
    Matrix4 local = object->GetLocalMatrix();
    // Row 3 of the matrix holds the translation, so this lifts the object by 1. The lift goes into
    // the object's own local matrix and adds up: placing it twice with raise lifts it by 2.
    local.m[3][1] += 1.0f;
    object->SetLocalMatrix(local);
  }
  C3dObject& province = entry->GetProvinceObject();
  // Local first, then the province's world matrix: vectors are rows here, and the swapped product
  // would turn the offset into the wrong space.
  object->SetWorldMatrix(object->GetLocalMatrix() * province.GetWorldMatrix());
  object->AttachTo(&province);
  m_ObjectsMoved = true;
}

// Null means only that the id has no entry. With an entry but a null object, this map is returned
// although nothing was placed.
CTorGraphicalMap* CTorGraphicalMap::PlaceObjectAtProvince(int32_t id, CGraphicalObject* object, bool raise)
{
  CProvinceGraphics* entry = GetProvinceObject(id);
  if (entry == nullptr)
    return nullptr;
  PlaceObjectAtProvinceEntry(entry, object, raise);
  return this;
}

float CTorGraphicalMap::GetGroundHeightAt(float x, float y) const
{
  if (m_Map == nullptr)
    return 0.0f;
  // The casts cut towards zero, so 10.9 asks for pixel 10. Without a map the ground is flat at 0.
  return m_Map->IsWaterAt(static_cast<int32_t>(x), static_cast<int32_t>(y)) ? 0.0f : 0.02f;
}

// The added half turns the cut into rounding for positive positions: 10.6 becomes 11.1 and reads
// pixel 11, while 10.0 still reads pixel 10.
float CTorGraphicalMap::GetGroundHeight(float x, float y) const { return GetGroundHeightAt(x + 0.5f, y + 0.5f); }

// Softens the step at the coast: with three of the nine pixels on water the result is 6 * 0.02 /
// 9, about 0.0133.
float CTorGraphicalMap::GetSmoothedGroundHeight(int32_t x, int32_t y) const
{
  float sum = 0.0f;
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx)
      sum += GetGroundHeight(static_cast<float>(x + dx), static_cast<float>(y + dy));
  return sum / 9.0f;
}

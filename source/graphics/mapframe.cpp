// The frame's map draw: the terrain passes, the borders, water and waves, the name sets and the object scenes in
// their order under the layer mask and the camera height, and the quads' part of the shadow pass.
#include "graphics/provincemanager.h"
#include "graphics/provincemanager_local.h"

#include "config/settings.h"
#include "gfx/device.h"
#include "gfx/graphicssettings.h"
#include "graphics/beachmanager.h"
#include "graphics/rivermanager.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "scene/meshqueue.h"
#include "scene/particletype.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "scene/shadowmap.h"
#include "system/systeminterface.h"

namespace
{
constexpr uint32_t BIT_TREES = 0x1;
constexpr uint32_t BIT_BORDERS = 0x2;
constexpr uint32_t BIT_LABELS = 0x8;
constexpr uint32_t BIT_COUNTERS = 0x10;
constexpr uint32_t BIT_BUILDINGS = 0x20;
constexpr uint32_t BIT_RIVERS = 0x80;
constexpr uint32_t BIT_WATER = 0x100;
constexpr uint32_t BIT_WATER_BORDERS = 0x200;
constexpr uint32_t BIT_WEATHER = 0x1000;
constexpr float CLOSE_HEIGHT = 90.0f;
constexpr float BUILDING_HEIGHT = 500.0f;
constexpr float COUNTRY_LABEL_HEIGHT = 880.0f;
constexpr float REGION_LABEL_HEIGHT = 300.0f;
} // namespace

void CProvinceManager::RenderScene(int32_t slot, bool rebuild)
{
  CScene* scene = m_Scenes[static_cast<size_t>(slot)];
  if (scene == nullptr || m_Graphics == nullptr || m_View == nullptr)
    return;
  if (rebuild)
  {
    scene->ClearDrawList();
    scene->QueueAllObjects();
  }
  m_Graphics->RenderObjects(m_View, scene);
}

void CProvinceManager::RenderView(CMapCamera* camera, CRenderView* view)
{
  const CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  const uint32_t mask = options.GetVisibleLayers();
  m_Camera = camera;
  m_View = view;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr || camera == nullptr || view == nullptr || m_Map == nullptr)
    return;
  // The mesh objects of the frame's scenes queue themselves as the scenes are drawn, the emitters likewise for the
  // particle batch that ends the frame.
  ClearMeshQueue(0);
  ClearAllParticleEmitters();
  // The counters, arrows and meshes of this pass take their camera from the device's current view: drawing the
  // emptied queue makes the view the current one and draws nothing.
  m_Graphics->DrawMeshQueue(view);
  const float height = camera->GetHeight();
  const bool close = height < CLOSE_HEIGHT;

  const D3DVIEWPORT9 viewport = view->GetViewport();
  device->SetViewport(&viewport);
  const Matrix4 identity = Matrix4::Identity();
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &view->GetCamera().GetViewMatrix());
  device->SetTransform(D3DTS_PROJECTION, &view->GetCamera().GetProjectionMatrix());
  for (DWORD stage = 0; stage < 2; ++stage)
  {
    device->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  }
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // The sea goes down first and the land over it: the water's colour map covers land and sea alike.
  if ((mask & BIT_WATER) != 0)
    RenderWater();
  DrawTerrain();
  DrawBeaches();

  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  if ((mask & BIT_RIVERS) != 0 && m_RiverManager != nullptr)
    m_RiverManager->Render(*camera, *view, GetTime());
  if (m_BorderManager != nullptr && m_Map->GetBorderCutoff() > height && (mask & BIT_BORDERS) != 0)
    DrawProvinceBorders();

  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  if (m_WavesEnabled && m_BeachManager != nullptr)
    m_BeachManager->DrawWaves(*this, camera, view, m_VisibleQuads);
  if ((mask & BIT_WATER_BORDERS) != 0 && m_BorderManager != nullptr)
    DrawWaterBorders();
  if ((mask & BIT_TREES) != 0 && close)
  {
    FillTreeBatches();
    RenderTrees();
  }

  // The map's name sets: the selector says which one the graphical map draws, each built the first time it is
  // asked for.
  if (m_GraphicalMap != nullptr)
  {
    m_GraphicalMap->SetNameSetSelector(3);
    if (GetSheetLevel(height) > 0 && options.GetMode() != 0)
    {
      m_GraphicalMap->SetNameSetSelector(0);
      m_GraphicalMap->CreateCountryLabels();
    }
    if (height >= COUNTRY_LABEL_HEIGHT)
    {
      m_GraphicalMap->SetNameSetSelector(0);
      m_GraphicalMap->CreateCountryLabels();
    }
    if (close)
      m_GraphicalMap->SetNameSetSelector(2);
    else if (height <= REGION_LABEL_HEIGHT)
    {
      m_GraphicalMap->SetNameSetSelector(1);
      m_GraphicalMap->CreateRegionLabels();
    }
  }

  const float counterDistance = options.GetCounterDistance();
  if ((mask & BIT_COUNTERS) != 0 && counterDistance > height)
    RenderScene(2, true);
  if ((mask & BIT_COUNTERS) != 0)
    RenderScene(1, true);
  if (close)
  {
    if ((mask & BIT_LABELS) != 0)
      DrawLabels(false);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
  }
  RenderScene(18, true);
  // The provinces' models and icons are queued afresh as they are drawn: nothing else queues them.
  if ((mask & BIT_BUILDINGS) != 0)
  {
    RenderScene(15, true);
    RenderScene(16, true);
  }
  if (height < BUILDING_HEIGHT)
  {
    if ((mask & BIT_BUILDINGS) != 0)
      RenderScene(8, true);
    // The resource mode's extra layer: the resource icons.
    if (options.IsMapModeFlag())
      RenderScene(13, true);
  }
  if ((mask & BIT_WEATHER) != 0)
    RenderScene(10, false);
  if (mask != 0)
    RenderScene(9, true);
  m_Graphics->DrawMeshQueue(view);
  RenderAllParticles(m_Graphics, device, view->GetCamera());
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
}

void CProvinceManager::RenderShadows(CMapCamera* camera, CRenderView* view)
{
  m_Camera = camera;
  m_View = view;
  const CGraphicsSettings* settings = m_Graphics != nullptr ? m_Graphics->GetGraphicsSettings() : nullptr;
  if (settings == nullptr || !settings->HasShadows() || view == nullptr || m_Scenes[0] == nullptr)
    return;
  const std::vector<CLight*>& lights = m_Scenes[0]->GetLights();
  CShadowMap* shadows = m_Graphics->GetShadowMap();
  if (shadows == nullptr || lights.empty() || lights.front() == nullptr ||
      !shadows->RenderShadowToScene(view->GetCamera(), *lights.front()))
    return;
  DrawShadowReceivers(shadows->GetShadowEffect());
  shadows->EndShadowToScene();
}

void CProvinceManager::DrawShadowReceivers(ID3DXEffect* shadowEffect)
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr || m_View == nullptr)
    return;
  const Matrix4& view = m_View->GetCamera().GetViewMatrix();
  for (int32_t index : m_VisibleQuads)
  {
    const CTerrainQuad& quad = m_Quads[static_cast<size_t>(index)];
    if (shadowEffect != nullptr)
    {
      // Lifted a little off the ground, so that the receivers do not fight the terrain for depth.
      Matrix4 world = quad.Offset;
      world.m[3][1] += 0.001f;
      Matrix4 worldView;
      Matrix4::Multiply(world, view, worldView);
      shadowEffect->SetMatrix("WorldViewMatrix", &worldView);
      shadowEffect->CommitChanges();
    }
    else
      device->SetTransform(D3DTS_WORLD, &quad.Offset);
    // The beach strip is drawn through its own indices, as the beach pass draws it.
    if (quad.Meshes[3].GetVertexCount() > 0 && quad.Meshes[4].GetIndexCount() > 0)
    {
      device->SetVertexDeclaration(m_VertexDeclarations[2]);
      quad.Meshes[3].DrawWithIndicesOf(device, quad.Meshes[4]);
    }
    if (quad.Meshes[0].GetIndexCount() > 0)
    {
      device->SetVertexDeclaration(m_VertexDeclarations[1]);
      quad.Meshes[1].DrawWithIndicesOf(device, quad.Meshes[0]);
    }
  }
}

/*
 * Builds the drawable map at start and works out on each frame which parts of it are in view.
 * CreateWorld runs the loading steps in an order they depend on: province entries first, then the
 * quads that group them, then labels, rivers, meshes and trees. Two indexings tie it together: an
 * entry's position in m_Entries is its province id, and a quad's number is its column plus its row
 * times m_QuadsAcross. UpdateVisibleQuads turns the camera position into a list of visible quads
 * with camera-relative offsets, which the label and highlight drawing read, and then places and
 * queues the provinces' objects. PickProvince goes the other way, from a screen point to an entry.
 */
#include "graphics/provincemanager.h"
#include "graphics/unitarrows.h"
#include "graphics/rivermanager.h"
#include "graphics/provincemanager_local.h"

#include "config/directorysettings.h"
#include "config/settings.h"
#include "core/log.h"
#include "gfx/device.h"
#include "graphics/beachmanager.h"
#include "graphics/bordermanager.h"
#include "gfx/graphicssettings.h"
#include "graphics/provinceobjects.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/unitcounters.h"
#include "graphics/unitstackobjects.h"
#include "graphics/viewstexturemanager.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "map/provinceunitstacks.h"
#include "scene/renderview.h"
#include "graphics/torgraphics.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
using Elements = std::vector<D3DVERTEXELEMENT9>;

// One element in stream 0 with usage index 0; a second or third texture coordinate set has to be
// written out in full with its own index.
D3DVERTEXELEMENT9 Element(WORD offset, BYTE type, BYTE usage)
{
  return {0, offset, type, D3DDECLMETHOD_DEFAULT, usage, 0};
}

struct SDeclaration
{
  const char* name;
  Elements elements;
};

// The map meshes' vertex layouts in creation order, each with the name its failure reports (the beach
// layout reports as the province one, as it always has).
std::vector<SDeclaration> Declarations()
{
  // The position in this list is the index into m_VertexDeclarations and the one
  // GetMapVertexLayout takes, so reordering it would hand meshes the wrong layout. Offsets are in
  // bytes and add up from the sizes before them: three floats fill 0 to 11, so the first texture
  // pair starts at 12, the next at 20 and the last at 28. D3DDECL_END must close each list,
  // because Direct3D reads elements until it meets it.
  return {
      {"ProvinceWaterVertexDecl",
       {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION), Element(12, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD),
        {0, 20, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
        {0, 28, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2}, D3DDECL_END()}},
      {"ProvinceVertexDecl",
       {Element(0, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_POSITION), Element(4, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD),
        D3DDECL_END()}},
      {"ProvinceVertexDecl",
       {Element(0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_POSITION), Element(8, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR),
        D3DDECL_END()}},
      {"BorderVertexDecl",
       {Element(0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION), Element(8, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR),
        D3DDECL_END()}},
      {"WaterBorderDecl",
       {Element(0, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_POSITION), Element(4, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_TEXCOORD),
        D3DDECL_END()}},
      {"WaterFarDecl", {Element(0, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION), D3DDECL_END()}},
  };
}

} // namespace

// Builds the whole list on each call and returns a copy of one layout. The index is not checked
// and must be from 0 to 5.
std::vector<D3DVERTEXELEMENT9> GetMapVertexLayout(size_t index) { return Declarations()[index].elements; }

// A map that cannot be drawn ends the program as a start that failed: the box, then status 1 through the
// graphics' fatal end (every log line is already on disc: the log files write each line out as it comes).
void EndWithoutMap(const CString& text)
{
  KLOG(LOG_ERROR) << text << std::endl;
  SAdapterDetectionHooks& hooks = GetAdapterDetectionHooks();
  if (hooks.showMessageBox)
    hooks.showMessageBox(text, "ERROR");
  if (hooks.fatalExit)
    hooks.fatalExit(1);
  // Reached when no fatalExit hook is set or when the hook returns, so this function doesn't come
  // back to its caller.
  std::exit(1);
}

// The graphics may be null, and then no device registration, light or fonts are set up. Neither
// the graphics nor the map is deleted by the manager. The world itself is not built here but in
// CreateWorld.
CProvinceManager::CProvinceManager(CTorGraphics* graphics, CMap* map, const std::array<CScene*, LAYER_COUNT>& layers)
    : m_UnitCounters(std::make_unique<CUnitCounters>(graphics)),
      m_UnitStackObjects(std::make_unique<CUnitStackObjects>(graphics, this)),
      m_UnitArrows(std::make_unique<CUnitArrows>(this)), m_Graphics(graphics), m_Map(map)
{
  // The caller passes the scenes in ARGUMENT_LAYERS order, while m_Scenes is kept in SLOT_LAYERS
  // order. Each layer of the first list must occur in the second, since the position found there
  // is used as the index.
  for (size_t argument = 0; argument < ARGUMENT_LAYERS.size(); ++argument)
  {
    const auto slot = std::find(SLOT_LAYERS.begin(), SLOT_LAYERS.end(), ARGUMENT_LAYERS[argument]);
    m_Scenes[static_cast<size_t>(slot - SLOT_LAYERS.begin())] = layers[argument];
  }
  ClearLabelSlots();
  // From here on OnResetDevice can be called on this object, until the destructor takes it off the
  // list.
  if (m_Graphics != nullptr)
    m_Graphics->AddLostDeviceInterface(this);
  m_ViewsTextureManager = std::make_unique<CViewsTextureManager>(m_Graphics, this);
  // Province ids start at 1. The empty entry 0 makes an entry's index equal to its province id.
  m_Entries.push_back(nullptr);
  m_Clock.reset(GetSystem()->CreateClock());
  if (m_Clock)
    m_Clock->Start();
  if (m_Graphics != nullptr)
  {
    m_MapLight = m_Graphics->CreateLight(CTorGraphicalMap::MAP_LIGHT);
    m_NameFont = m_Graphics->FindFont("tahoma_60");
    m_NeutralFont = m_Graphics->FindFont("neutral_country");
    m_CominternFont = m_Graphics->FindFont("comintern_country");
    m_AxisFont = m_Graphics->FindFont("axis_country");
    m_AlliesFont = m_Graphics->FindFont("allies_country");
  }
}

CProvinceManager::~CProvinceManager()
{
  m_UnitArrows->ClearAll();
  // The units' avatars and arrows leave the registry and the stacks while both live.
  m_UnitCounters->Clear();
  ClearRadarCircles();
  ClearUnitRangeCircles();
  ClearNuclearRangeCircles();
  // Done before the textures and managers go, so that a device reset can't call into a
  // half-dismantled manager.
  if (m_Graphics != nullptr)
    m_Graphics->RemoveLostDeviceInterface(this);
  TextureHandler* textures = m_Graphics != nullptr ? &m_Graphics->GetTextureHandler() : nullptr;
  // A negative handle stands for a texture that was not loaded, as FindMapTexture returns -1
  // without graphics.
  auto release = [textures](int32_t handle) {
    if (textures != nullptr && handle >= 0)
      textures->Release(handle);
  };
  release(m_WaterBorderTexture);
  release(m_WaterDiagBorderTexture);
  ReleaseQuadTextures();
  m_Clock.reset();
  m_BorderManager.reset();
  m_BeachManager.reset();
  m_RiverManager.reset();
  for (int32_t handle : m_TextureSheets)
    release(handle);
  for (int32_t handle : m_BorderTextures)
    release(handle);
  for (int32_t handle : m_TreeTextures)
    release(handle);
  release(m_SeaNormalTexture);
  release(m_OverlayTexture);
  for (int32_t handle : {m_BaseTexture, m_ColorMap, m_PoliticalColorMap, m_StripesTexture, m_SheetBumpTexture,
                         m_WaterColorMap, m_NoiseTexture})
    release(handle);
  // The entries go while the unit stack objects and the counters they worked with still exist;
  // those two follow right after.
  ClearEntries();
  m_UnitStackObjects.reset();
  m_UnitCounters.reset();
  // Each declaration is a COM object with a reference held here, which has to be given back.
  // Layouts that were not created are null and skipped.
  for (IDirect3DVertexDeclaration9*& declaration : m_VertexDeclarations)
    if (declaration != nullptr)
    {
      declaration->Release();
      declaration = nullptr;
    }
}

// Runs in two depths. A moved camera, or force, places and queues the provinces' objects again,
// and the quad tests run again for a moved camera alone. The border refresh, views textures,
// labels and unit counters are updated on each call that has a camera and quads, because they
// change while the camera stands still.
void CProvinceManager::UpdateVisibleQuads(CMapCamera* camera, CRenderView* view, bool force)
{
  m_Camera = camera;
  m_View = view;
  // Without a camera or quads there is nothing to place, but a forced call still empties the draw
  // queues, so that objects queued earlier are not drawn on.
  if (camera == nullptr || m_QuadCount == 0)
  {
    if (force && m_GraphicalMap != nullptr)
      m_GraphicalMap->ClearDrawQueues();
    return;
  }
  const CPoint<float> position = camera->GetPosition();
  const float height = camera->GetHeight();
  // An exact comparison is meant here: any change at all moves the camera-relative offsets.
  // OnResetDevice sets the last height to 0 to make this true again.
  const bool recompute =
      position.x != m_LastCameraPosition.x || position.y != m_LastCameraPosition.y || height != m_LastCameraHeight;
  const int32_t mapWidth = m_Map->GetWidth();
  if (recompute)
  {
    camera->ComputeFrustum();
    m_ReadyQuadCount = 0;
    const auto width = static_cast<float>(mapWidth);
    // Half the view width is how far the window reaches to each side of the camera. A quad farther
    // off than the map's width less that half lies in the window as its copy from the other side.
    const int32_t half = camera->GetViewWidth() / 2;
    const float reach = static_cast<float>(mapWidth - half);
    std::vector<int32_t>& visible = m_InViewList;
    std::vector<int32_t>& extra = m_ExtraList;
    visible.clear();
    extra.clear();
    for (int32_t k = 0; k < m_QuadCount; ++k)
    {
      CTerrainQuad& quad = m_Quads[static_cast<size_t>(k)];
      quad.Visible = false;
      // The centre of quad k in map coordinates; dx and dz are the same centre seen from the
      // camera, and x0 to z1 are the quad's edges seen from the camera.
      const int32_t cx = k % m_QuadsAcross * QUAD_SIZE + QUAD_SIZE / 2;
      const int32_t cz = k / m_QuadsAcross * QUAD_SIZE + QUAD_SIZE / 2;
      float dx = static_cast<float>(cx) - position.x;
      const float dz = static_cast<float>(cz) - position.y;
      const auto x0 = static_cast<int32_t>(static_cast<float>(cx - QUAD_SIZE / 2) - position.x);
      const auto x1 = static_cast<int32_t>(static_cast<float>(cx + QUAD_SIZE / 2) - position.x);
      const auto z0 = static_cast<int32_t>(static_cast<float>(cz - QUAD_SIZE / 2) - position.y);
      const auto z1 = static_cast<int32_t>(static_cast<float>(cz + QUAD_SIZE / 2) - position.y);
      bool inView = false;
      // Out of the window on this side of the map, the quad may be in it as its copy one map width over.
      auto outside = [half](int32_t x) { return x < -half || x > half; };
      // Both edges have to be outside, so a quad that straddles the window's border is left to the
      // box test. With a map 1000 wide and a view of 400, half is 200 and reach 800. For a camera
      // at 50 and a quad centred on 950, dx is 900; 940 is above 800, so the quad counts as in
      // view and moves to dx = -100. Such a quad skips the box test.
      if (outside(x0) && outside(x1))
      {
        if (dx + 40.0f > reach)
        {
          inView = true;
          dx -= width;
        }
        else if (-reach > dx - 40.0f)
        {
          inView = true;
          dx += width;
        }
      }
      // A result of 1 is taken as out of view. The box is relative to the camera like the offsets,
      // and it extends from 10 below the ground plane to 50 above it, leaving room for what stands
      // on the land.
      if (!inView)
        inView = camera->ClassifyBox({static_cast<float>(x0), -10.0f, static_cast<float>(z0)},
                                     {static_cast<float>(x1), 50.0f, static_cast<float>(z1)}) != 1;
      // The quad's objects and labels follow this test alone: a later quad may still draw it along.
      m_QuadInView[static_cast<size_t>(k)] = inView ? 1 : 0;
      if (inView)
      {
        quad.Visible = true;
        visible.push_back(k);
        // DrawAlso lists the quads with land reaching into this one. They must be drawn even when
        // their own area is out of view, or that land would be missing here. They are collected
        // apart and merged after the loop.
        for (int32_t also : quad.DrawAlso)
          if (also >= 0 && also < m_QuadCount)
          {
            extra.push_back(also);
            m_Quads[static_cast<size_t>(also)].Visible = true;
          }
      }
      // Worked out for all quads, in view or not, because a quad drawn along with another needs
      // its offset too. A wrapped quad's shift by one map width is already in dx.
      D3DXMatrixTranslation(&quad.Offset, dx, 0.0f, dz);
      D3DXMatrixInverse(&quad.OffsetInverse, nullptr, &quad.Offset);
    }
    // Labels take slots only in quads of the visible list, and a quad that keeps its own test stays in the list:
    // the quads of the last list are the only ones whose labels may hold a slot.
    for (int32_t k : m_VisibleQuads)
      if (m_QuadInView[static_cast<size_t>(k)] == 0)
        for (CProvinceLabel& label : m_Quads[static_cast<size_t>(k)].Labels)
          if (label.Slot >= 0)
          {
            m_LabelSlots[static_cast<size_t>(label.Slot)].inUse = false;
            label.Slot = -1;
          }
    // A quad can be in view itself and also be named by several others. Sorting brings the
    // duplicates together, which std::unique needs, since it drops equal neighbours only: 3, 7 and
    // 7, 4 become 3, 4, 7. Without this a quad would be drawn twice.
    visible.insert(visible.end(), extra.begin(), extra.end());
    std::sort(visible.begin(), visible.end());
    visible.erase(std::unique(visible.begin(), visible.end()), visible.end());
    m_VisibleQuads.assign(visible.begin(), visible.end());
    Matrix4 viewProjection;
    if (view != nullptr)
      Matrix4::Multiply(view->GetCamera().GetViewMatrix(), view->GetCamera().GetProjectionMatrix(), viewProjection);
    // The offset comes first in the product: from the quad's own space to the camera-relative
    // world, then through view and projection.
    for (int32_t k : m_VisibleQuads)
    {
      ++m_ReadyQuadCount;
      CTerrainQuad& quad = m_Quads[static_cast<size_t>(k)];
      Matrix4::Multiply(quad.Offset, viewProjection, quad.WorldViewProjection);
    }
  }
  if (m_BorderManager != nullptr)
    m_BorderManager->RefreshAfterReset();
  m_ViewsTextureManager->Update();
  if (height < LABEL_UPDATE_HEIGHT)
    UpdateLabels();
  m_LastCameraPosition = position;
  m_LastCameraHeight = height;
  // Counters are drawn from nearer than the counter distance; units not seen in any province lose theirs.
  const bool far = height > GetSettings()->GetMapRenderingOptions().GetCounterDistance();
  const CProvinceGraphics::SViewer viewer = CProvinceGraphics::GetCurrentViewer();
  // The entries report their units between BeginFrame and EndFrame, so every entry's Update has to
  // lie between the two calls.
  m_UnitCounters->BeginFrame();
  for (size_t id = 1; id < m_Entries.size(); ++id)
    if (m_Entries[id] != nullptr)
      m_Entries[id]->Update(m_Graphics, m_GraphicalMap, *m_UnitCounters, viewer, far);
  m_UnitCounters->EndFrame();
  // Neither moved nor forced: the world matrices and draw queues from the last placement still
  // hold.
  if (!recompute && !force)
    return;
  // The queues are emptied before the loop below fills them, otherwise each object would be queued
  // again on top of its earlier entry.
  if (m_GraphicalMap != nullptr)
    m_GraphicalMap->ClearDrawQueues();
  // The camera's height is left at 0 so that the objects are shifted in x and z and keep their own
  // height.
  const Vector3 eye{position.x, 0.0f, position.y};
  // One pass over the entries: nothing between the quads' tests and here looks at the objects' visibility, so
  // they are shown or hidden where they are placed, and the fog is read only where children are placed.
  for (size_t id = 1; id < m_Entries.size(); ++id)
    if (CProvinceGraphics* entry = m_Entries[id])
    {
      CProvinceCollisionObject& object = entry->GetProvinceObject();
      // m_QuadInView changes in a recompute alone, so a forced call with a still camera leaves the
      // objects' visibility as it is. An entry without a quad has -1 and is neither shown nor
      // hidden here.
      if (recompute)
        if (const int32_t quad = m_EntryQuads[id]; quad >= 0)
        {
          if (m_QuadInView[static_cast<size_t>(quad)] != 0)
            object.Show();
          else
            object.Hide();
        }
      // Objects registered in the province (arrows that leave it) are placed while it is out of view.
      object.SetOccupied(GetObjectCount(static_cast<int32_t>(id)) > 0);
      Matrix4 world;
      bool visible = false;
      // True also for a hidden but occupied province, whose children still need world matrices.
      // The window of 800 means 400 to the left of the camera before an object wraps around.
      if (PlaceProvinceRoot(eye, &object, mapWidth, 800, world, visible))
      {
        // The tint is 1 for a fogged province and -1 for a clear one; PlaceChildObjects uses it
        // both as a layer mask and to pick the colour.
        const CProvinceTemplate* provinceTemplate = entry->GetTemplate();
        PlaceChildObjects(world, object.GetFirstChild(), visible,
                          provinceTemplate != nullptr && provinceTemplate->IsFogged() ? 1 : -1);
      }
    }
}

void CProvinceManager::OnResetDevice()
{
  ClearLabelSlots();
  // The files stay on disc through a reset.
  for (int32_t k = 0; k < m_QuadCount; ++k)
    LoadQuadTexture(k);
  // The batches are built again, while the quads' meshes stay, being in the managed pool.
  CreateTreeBatches();
  // No longer equal to the camera's height, so the next UpdateVisibleQuads works out the quads
  // again even if the camera hasn't moved.
  m_LastCameraHeight = 0.0f;
}

void CProvinceManager::RefreshMapColors(bool refreshFog) { m_ViewsTextureManager->RefreshMapColors(m_Entries, refreshFog); }

int32_t CProvinceManager::GetVertexDeclarationCount() const
{
  return static_cast<int32_t>(
      std::count_if(m_VertexDeclarations.begin(), m_VertexDeclarations.end(), [](auto* d) { return d != nullptr; }));
}

// Whole kilobytes, rounded down: 1536 bytes give 1.
int64_t CProvinceManager::MemoryKilobytes() { return static_cast<int64_t>(GetSystem()->GetMemoryInUse() / 1024); }

// The text has to bring the opening square bracket that " KB]" closes.
void CProvinceManager::LogMemory(const char* text, int64_t kilobytes) const
{
  KLOG(LOG_MEMORY) << text << kilobytes << " KB]" << std::endl;
}

void CProvinceManager::LogVideoMemory(const char* text) const
{
  KLOG(LOG_MEMORY) << text << (m_Graphics != nullptr ? m_Graphics->WriteResourceReport() : CString()) << std::endl;
}

double CProvinceManager::Now() const { return m_Clock ? m_Clock->GetTime() : 0.0; }

// Logs the time since m_Mark and moves the mark to now, so calls in a row time one step after
// another. To time a single step, set m_Mark to Now() right before it. The text brings the opening
// angle bracket.
void CProvinceManager::LogTiming(const char* text)
{
  const double now = Now();
  KLOG(LOG_TIMING) << text << now - m_Mark << ">" << std::endl;
  m_Mark = now;
}

void CProvinceManager::ShowLoadingScreen(const char* key, bool advance)
{
  if (m_Graphics != nullptr)
    m_Graphics->ShowLoadingScreen(GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()), true, advance);
}

// Returns -1 without graphics, which the destructor's release step passes over.
int32_t FindMapTexture(CGraphics* graphics, const CString& name)
{
  if (graphics == nullptr)
    return -1;
  return graphics->GetTextureHandler().Find(GetDirectorySettings()->ResolvePath(DATA_MAP, name));
}

int32_t CProvinceManager::LoadMapTexture(const CString& name) { return FindMapTexture(m_Graphics, "terrain/" + name); }

// Fills m_Entries in id order. Each pass must push exactly one item, a null where there is no
// usable province, because the index is taken as the province id everywhere else. It relies on the
// empty entry 0 pushed by the constructor.
void CProvinceManager::CreateProvinceObjects()
{
  ShowLoadingScreen("CREATING_PROVINCE", false);
  try
  {
    for (int32_t id = 1; id < m_Map->GetProvinceCount(); ++id)
    {
      CProvinceTemplate* provinceTemplate = m_Map->GetTemplate(id);
      if (provinceTemplate == nullptr)
      {
        // A map without a template for the id: its slot stays empty, so that later entries keep index = id.
        m_Entries.push_back(nullptr);
        continue;
      }
      const int32_t x = provinceTemplate->GetCenterX();
      const int32_t y = provinceTemplate->GetCenterY();
      CProvinceCollisionObject* object = nullptr;
      // Water needs no province interface. Land without one is logged and leaves its slot empty,
      // and loading goes on.
      if (!provinceTemplate->IsLand())
        object = new CProvinceWaterObject(nullptr, m_Graphics, x, y, id);
      else if (provinceTemplate->GetProvince() == nullptr)
      {
        KLOG(LOG_ERROR) << "Province " << id << " is without interface" << std::endl;
        m_Entries.push_back(nullptr);
        continue;
      }
      else
        object = new CProvinceObject(nullptr, m_Graphics, x, y, id);
      // Enabled but hidden: the objects stay out of sight until the first recompute in
      // UpdateVisibleQuads shows those whose quad is in view.
      object->SetEnabled(true);
      object->Hide();
      auto* entry = new CProvinceGraphics(provinceTemplate, provinceTemplate->GetProvince(), object);
      // The colour key is made opaque by setting the top byte: 0x00112233 becomes 0xFF112233.
      entry->SetMapColor(0xFF000000u | static_cast<uint32_t>(provinceTemplate->GetColourKey()));
      m_Entries.push_back(entry);
      CProvinceUnitStacks::Attach(*provinceTemplate, m_UnitStackObjects.get(), m_Map);
    }
  }
  catch (...)
  {
    // The error is logged and passed on, not handled: entries made so far stay in m_Entries, where
    // ClearEntries deals with them.
    KLOG(LOG_ERROR) << "Fatal error while creating provinces!" << std::endl;
    throw;
  }
}

// Needs the grid size and the entries, so it runs after CreateProvinceObjects. Allocating the
// quads drops any earlier ones together with their labels and meshes.
void CProvinceManager::CreateProvinceData()
{
  KLOG(LOG_KERNEL_RELEASE) << "Creating province data" << std::endl;
  m_QuadCount = m_QuadsAcross * m_QuadsDown;
  m_Quads = std::make_unique<CTerrainQuad[]>(static_cast<size_t>(m_QuadCount));
  for (int32_t k = 0; k < m_QuadCount; ++k)
  {
    CTerrainQuad& quad = m_Quads[static_cast<size_t>(k)];
    const int32_t column = k % m_QuadsAcross;
    const int32_t row = k / m_QuadsAcross;
    // The quad's fixed place on the map, at its centre. Offset, in contrast, is relative to the
    // camera and changes as it moves.
    D3DXMatrixTranslation(&quad.World, static_cast<float>(column * QUAD_SIZE + QUAD_SIZE / 2), 0.0f,
                          static_cast<float>(row * QUAD_SIZE + QUAD_SIZE / 2));
    // Written once from the quad cache and never locked again: in the managed pool they outlive a device reset,
    // where dynamic buffers in the default pool would keep the device from resetting.
    for (CPrimitivesContainer& mesh : quad.Meshes)
      mesh.SetManaged(true);
  }
  std::vector<std::vector<CProvinceGraphics*>> lists(static_cast<size_t>(m_QuadCount));
  // Indexed like m_Entries; -1 marks an entry that lies in no quad. This has to be set up before
  // AssignProvincesToQuads, which writes into it.
  m_EntryQuads.assign(m_Entries.size(), -1);
  m_QuadInView.assign(static_cast<size_t>(m_QuadCount), 0);
  AssignProvincesToQuads(lists);
  for (int32_t k = 0; k < m_QuadCount; ++k)
    if (!lists[static_cast<size_t>(k)].empty())
      m_Quads[static_cast<size_t>(k)].Entries = std::move(lists[static_cast<size_t>(k)]);
}

// A province belongs to the one quad that holds its map position, even if its land reaches
// farther. For land it also widens the quad's texture rectangle over the bounding box and notes
// the quad with its neighbours, so that it is drawn whenever they are.
void CProvinceManager::AssignProvincesToQuads(std::vector<std::vector<CProvinceGraphics*>>& lists)
{
  for (size_t index = 1; index < m_Entries.size(); ++index)
  {
    CProvinceGraphics* entry = m_Entries[index];
    if (entry == nullptr)
      continue;
    const CPoint<int32_t> position = entry->GetProvinceObject().GetMapPosition();
    const int32_t column = position.x / QUAD_SIZE;
    const int32_t row = position.y / QUAD_SIZE;
    const int32_t q = column + m_QuadsAcross * row;
    // The column is checked by itself, because one past the right edge would still give a valid
    // number: with 10 quads across, column 10 of row 0 is 10, the first quad of row 1. A province
    // outside the grid stays at -1 and goes into no quad.
    if (column < 0 || column >= m_QuadsAcross || q < 0 || q >= m_QuadCount)
      continue;
    lists[static_cast<size_t>(q)].push_back(entry);
    m_EntryQuads[index] = q;
    const CProvinceTemplate* provinceTemplate = entry->GetTemplate();
    // Water is listed in its quad but adds nothing to the texture rectangle or to the neighbours.
    if (provinceTemplate == nullptr || !provinceTemplate->IsLand())
      continue;
    const int32_t* box = provinceTemplate->GetBoundingBox();
    const int32_t bx = box[0];
    const int32_t by = box[1];
    const int32_t bw = box[2];
    const int32_t bh = box[3];
    CTerrainQuad::SRect& rect = m_Quads[static_cast<size_t>(q)].TextureRect;
    // Zero width and height mean that no province has been added yet, so the first box is taken as
    // it is; merging with the zeros would drag the rectangle to the map's origin.
    if (rect.width == 0 && rect.height == 0)
      rect = {bx, by, bw, bh};
    else
    {
      // Moving the left edge also widens the rectangle, so its right edge stays put and the next
      // test can compare with it. From x0 100 and width 50, a box at 80 with width 100 first gives
      // x0 80 and width 70, ending at 150, and then width 100, ending at 180. The rows work the
      // same way.
      if (bx < rect.x0)
      {
        rect.width += rect.x0 - bx;
        rect.x0 = bx;
      }
      if (rect.x0 + rect.width < bx + bw)
        rect.width = bx + bw - rect.x0;
      if (by < rect.y0)
      {
        rect.height += rect.y0 - by;
        rect.y0 = by;
      }
      if (rect.y0 + rect.height < by + bh)
        rect.height = by + bh - rect.y0;
    }
    // It is the neighbour that gets q in its list, not the other way round: when the neighbour is
    // in view, this quad is drawn too.
    auto drawAlso = [this, q](int32_t other) { m_Quads[static_cast<size_t>(other)].DrawAlso.push_back(q); };
    // Goes left one column at a time while the box still starts left of the column last covered.
    // If QUAD_SIZE were 100, a box starting at 150 for a province in column 3 would reach columns
    // 2 (150 is below 300) and 1 (150 is below 200) and stop there. The loops after it do the same
    // to the right, up and down.
    for (int32_t j = 1; bx < QUAD_SIZE * (column - j + 1) && q - j >= 0; ++j)
      drawAlso(q - j);
    for (int32_t j = 1; QUAD_SIZE * (column + j) < bx + bw && q + j < m_QuadCount; ++j)
      drawAlso(q + j);
    for (int32_t j = 1; by < QUAD_SIZE * (row - j + 1) && q - j * m_QuadsAcross >= 0; ++j)
      drawAlso(q - j * m_QuadsAcross);
    for (int32_t j = 1; QUAD_SIZE * (row + j) < by + bh && q + j * m_QuadsAcross < m_QuadCount; ++j)
      drawAlso(q + j * m_QuadsAcross);
  }
}

// Makes one label for each entry of each quad, so the entries must already be spread over the
// quads. The labels start without a laid-out mesh; UpdateLabels gives them a slot and the text's
// glyphs when their quad comes into view.
void CProvinceManager::CreateProvinceTexts()
{
  for (int32_t k = 0; k < m_QuadCount; ++k)
  {
    CTerrainQuad& quad = m_Quads[static_cast<size_t>(k)];
    const float centreX = static_cast<float>((k % m_QuadsAcross) * QUAD_SIZE + QUAD_SIZE / 2);
    const float centreZ = static_cast<float>((k / m_QuadsAcross) * QUAD_SIZE + QUAD_SIZE / 2);
    for (CProvinceGraphics* entry : quad.Entries)
    {
      const CProvinceTemplate* provinceTemplate = entry->GetTemplate();
      CProvinceLabel label;
      label.Text = provinceTemplate->GetName();
      label.ProvinceId = entry->GetProvinceId();
      label.IsWater = !provinceTemplate->IsLand();
      const CMapPoint& text = provinceTemplate->GetTextPosition();
      // Relative to the quad's centre, as SetLabelPosition stores it too: with the centre at 350,
      // a text at 360 gets 10.
      label.Position = {text.x - centreX, 0.52f, text.y - centreZ};
      label.Rotation = provinceTemplate->GetTextRotation();
      label.Scale = provinceTemplate->GetTextScale();
      quad.Labels.push_back(label);
    }
  }
}

// Turns the screen point into a ray, cuts it with the ground plane and looks up the province at
// that map position. It returns null when there is no hit on the map, and also when the province
// has an empty entry. m_Camera is the one last given to UpdateVisibleQuads, so before the first
// such call nothing can be picked.
CProvinceGraphics* CProvinceManager::PickProvince(float x, float y, const CRenderView* view) const
{
  if (m_Camera == nullptr || view == nullptr || m_Map == nullptr)
    return nullptr;
  const CCamera& camera = view->GetCamera();
  const D3DVIEWPORT9 viewport = view->GetViewport();
  // With an identity world matrix the points come out in the space the quads are drawn in, which
  // has the camera position as its origin; the position is added further down. Depth 0 is the near
  // plane and depth 1 the far one.
  const Matrix4 identity;
  const Vector3 screenNear = {x, y, 0.0f};
  const Vector3 screenFar = {x, y, 1.0f};
  Vector3 nearPoint;
  Vector3 farPoint;
  if (D3DXVec3Unproject(&nearPoint, &screenNear, &viewport, &camera.GetProjectionMatrix(), &camera.GetViewMatrix(),
                        &identity) == nullptr ||
      D3DXVec3Unproject(&farPoint, &screenFar, &viewport, &camera.GetProjectionMatrix(), &camera.GetViewMatrix(),
                        &identity) == nullptr)
    return nullptr;
  // The ground plane y = 0; a ray along it meets it nowhere.
  const float rise = farPoint.y - nearPoint.y;
  if (rise == 0.0f)
    return nullptr;
  // The share of the way from the near to the far point at which y is 0. With the near point at y
  // = 30 and the far one at -90, rise is -120 and t is 0.25.
  const float t = -nearPoint.y / rise;
  const double hitX = nearPoint.x + t * (farPoint.x - nearPoint.x);
  const double hitZ = nearPoint.z + t * (farPoint.z - nearPoint.z);
  const CPoint<float> position = m_Camera->GetPosition();
  const double columnValue = static_cast<double>(position.x) + hitX;
  const double rowValue = static_cast<double>(position.y) + hitZ;
  // Far outside the 32-bit range there is no map either.
  if (!(std::fabs(columnValue) < 1.0e9) || !(std::fabs(rowValue) < 1.0e9))
    return nullptr;
  int32_t column = static_cast<int32_t>(columnValue);
  const int32_t row = static_cast<int32_t>(rowValue);
  const int32_t width = m_Map->GetWidth();
  // The map wraps in x: with a width of 1000, column -30 becomes 970 and column 1020 becomes 20.
  // One width is added or taken off at most, and anything still outside is refused below. Rows
  // don't wrap.
  if (column < 0)
    column += width;
  if (column >= width)
    column -= width;
  if (row < 0 || row >= m_Map->GetHeight() || column < 0 || column >= width)
    return nullptr;
  const CProvinceTemplate* provinceTemplate = m_Map->GetTemplate(m_Map->GetProvinceIdAt(column, row));
  if (provinceTemplate == nullptr)
    return nullptr;
  const int32_t index = provinceTemplate->GetId();
  // The template's id is the index into m_Entries, which may be shorter than the id asks for while
  // the world isn't built yet.
  if (index < 0 || index >= static_cast<int32_t>(m_Entries.size()))
    return nullptr;
  return m_Entries[static_cast<size_t>(index)];
}

// Places a root and its children with one call and a tint known in advance. UpdateVisibleQuads
// calls the two halves itself, as it looks up the tint in between.
void PlaceProvinceObjectTree(const Vector3& camera, CProvinceCollisionObject* root, int32_t mapWidth, int32_t window,
                             int32_t tint)
{
  if (root == nullptr)
    return;
  Matrix4 world;
  bool visible = false;
  if (PlaceProvinceRoot(camera, root, mapWidth, window, world, visible))
    PlaceChildObjects(world, root->GetFirstChild(), visible, tint);
}

// Places a root relative to the camera, on the nearer side of the wrapping map, and queues it if
// it can be drawn. visible tells whether it is drawn; the result tells whether its children need
// placing.
bool PlaceProvinceRoot(const Vector3& camera, CProvinceCollisionObject* root, int32_t mapWidth, int32_t window,
                       Matrix4& world, bool& visible)
{
  // A copy: the local matrix keeps the map position, and only the world matrix is moved to the
  // camera's frame.
  world = root->GetLocalMatrix();
  float tx = world.m[3][0] - camera.x;
  const auto width = static_cast<float>(mapWidth);
  // On a map narrower than the window the objects right of the camera would all land a map's width to its left.
  const float half = mapWidth > 0 ? std::min(static_cast<float>(window / 2), width / 2) : static_cast<float>(window / 2);
  // Brings tx into the range from -half to width - half. With a width of 1000 and a window of 800,
  // half is 400, so an object 700 to the right is placed 300 to the left. A width of 0 must skip
  // this, because the loops would add or subtract nothing and not end.
  if (mapWidth > 0)
  {
    while (tx > width - half)
      tx -= width;
    while (tx < -half)
      tx += width;
  }
  world.SetTranslation({tx, world.m[3][1] - camera.y, world.m[3][2] - camera.z});
  root->SetWorldMatrix(world);
  visible = root->IsDrawable();
  if (visible)
    if (CScene* scene = root->GetOwner())
      scene->QueueForDrawing(root);
  // Objects registered in a hidden province still need their world matrices.
  return visible || root->IsOccupied();
}

// Walks the siblings and goes down into each one's children, passing on the world matrix just
// made. Local matrices are relative to the parent, so a parent has to be placed before its
// children.
void PlaceChildObjects(const Matrix4& parentWorld, CGraphicalObject* first, bool visible, int32_t tint)
{
  static const CColor FOGGED(0.6f, 0.6f, 0.6f, 1.0f);
  static const CColor PLAIN(1.0f, 1.0f, 1.0f, 1.0f);
  for (CGraphicalObject* child = first; child != nullptr; child = child->GetNextSibling())
  {
    Matrix4 world;
    Matrix4::Multiply(child->GetLocalMatrix(), parentWorld, world);
    child->SetWorldMatrix(world);
    // Children follow the province's visibility: in a hidden but occupied province they get a
    // world matrix but are disabled and not queued.
    child->SetEnabled(visible);
    // The layers drawn without rebuilding their queues draw what is queued here, until the next placement.
    if (visible && (static_cast<uint32_t>(tint) & child->GetLayerMask()) != 0)
    {
      child->SetColor(tint == 1 ? FOGGED : PLAIN, true);
      if (CScene* scene = child->GetOwner())
        scene->QueueForDrawing(child);
    }
    // Outside the mask test on purpose of reach: a child that isn't queued can still have children
    // on a layer that is.
    PlaceChildObjects(world, child->GetFirstChild(), visible, tint);
  }
}

// Builds the world step by step, logging time and memory around the steps. The order is binding:
// the grid size is used by the beach and border managers and by the quads, the quads need the
// entries, the labels need the quads, and CreateMesh needs the border manager and the quads.
void CProvinceManager::CreateWorld(CFont*)
{
  KLOG(LOG_MEMORY) << "     --------------------======================------------------" << std::endl;
  LogMemory("Used RAM before World is created [", MemoryKilobytes());
  m_QuadWidth = QUAD_SIZE;
  m_QuadHeight = QUAD_SIZE;
  m_QuadsAcross = QuadsFor(m_Map->GetWidth());
  m_QuadsDown = QuadsFor(m_Map->GetHeight());
  LogVideoMemory("Used video memory before World is created: ");
  KLOG(LOG_SETUP) << "CTorMapCache creation." << std::endl;
  m_Mark = Now();
  const int64_t beforeCache = MemoryKilobytes();
  // A map cache that already exists is used as it is.
  if (m_Map->GetMapCache() == nullptr)
    m_Map->MakeMapCache();
  LogTiming("CTorMapCache creation <");
  const int64_t cacheGrowth = MemoryKilobytes() - beforeCache;
  LogMemory("[RAM usage] CTorMapCache. [", cacheGrowth);
  LogUsedMemory();

  int64_t before = MemoryKilobytes();
  LoadEffects();
  LogMemory("[RAM usage] loading .fx [", MemoryKilobytes() - before);
  LogUsedMemory();

  before = MemoryKilobytes();
  LoadTerrainTextures();
  LogMemory("[RAM usage] terrain textures. [", MemoryKilobytes() - before);
  LogUsedMemory();

  KLOG(LOG_SETUP) << "Creating beach manager." << std::endl;
  m_Mark = Now();
  before = MemoryKilobytes();
  m_BeachManager = std::make_unique<CBeachManager>(m_Graphics, m_QuadWidth, m_QuadHeight, m_QuadsAcross, m_QuadsDown);
  LogTiming("Finished creating beach manager <");
  LogMemory("[RAM usage] Beach manager. [", MemoryKilobytes() - before);
  LogUsedMemory();

  KLOG(LOG_SETUP) << "Creating province collision data." << std::endl;
  m_Mark = Now();
  before = MemoryKilobytes();
  CreateProvinceObjects();
  KLOG(LOG_SETUP) << "Finished creating province collision data." << std::endl;
  LogTiming("Province collision meshes <");
  LogMemory("[RAM usage] Province collision meshes [", MemoryKilobytes() - before);
  LogUsedMemory();

  ShowLoadingScreen("CREATING_BORDERS", false);
  LogVideoMemory("Used video memory before CreateBorders(): ");
  m_Mark = Now();
  before = MemoryKilobytes();
  m_BorderManager = std::make_unique<CBorderManager>(m_Graphics, m_Map, m_QuadWidth, m_QuadHeight, m_QuadsAcross,
                                                     m_QuadsDown);
  LogTiming("Creating borders <");
  LogMemory("[RAM usage] CreateBorders() [", MemoryKilobytes() - before);
  LogUsedMemory();

  // Comes after the province objects, whose map positions decide the quads, and before the labels,
  // which are made from the quads' entries.
  CreateProvinceData();

  ShowLoadingScreen("CREATING_TEXTS", true);
  LogVideoMemory("Used video memory before CreateProvinceTexts(): ");
  m_Mark = Now();
  before = MemoryKilobytes();
  CreateProvinceTexts();
  ClearLabelSlots();
  LogTiming("Creating texts <");
  LogMemory("[RAM usage] CreateProvinceTexts() [", MemoryKilobytes() - before);
  LogUsedMemory();

  ShowLoadingScreen("CREATING_RIVERS", false);
  LogVideoMemory("Used video memory before CreateRivers(): ");
  m_Mark = Now();
  before = MemoryKilobytes();
  m_RiverManager = std::make_unique<CRiverManager>(this, m_Graphics);
  LogTiming("Creating rivers <");
  LogMemory("[RAM usage] CreateRivers() [", MemoryKilobytes() - before);
  LogUsedMemory();

  ShowLoadingScreen("CREATING_THE_WORLD", true);
  LogVideoMemory("Used video memory before CreateMesh(): ");
  before = MemoryKilobytes();
  // CreateMesh moves m_Mark with its own timing lines, so the start is kept aside and put back
  // afterwards; otherwise the line below would time just the last part.
  const double meshStart = Now();
  CreateMesh();
  m_Mark = meshStart;
  LogTiming("Creating the world <");
  LogMemory("[RAM usage] CreateMesh() [", MemoryKilobytes() - before);
  LogUsedMemory();

  ShowLoadingScreen("MAP_PROPERLY_INIT", false);
  LogVideoMemory("Used video memory after World is created: ");

  m_Mark = Now();
  // CreateMesh asks whether the cache is out of date, so the version is written after it has
  // finished.
  m_Map->WriteCacheVersion();
  LogTiming("Writing timefile for map<");

  LogTiming("Cleaning up provincemanager<");
  before = MemoryKilobytes();
  const int64_t cleanup = before - MemoryKilobytes();
  LogMemory("[RAM usage] DeleteInitData() [", cleanup);
  LogMemory("[RAM usage] TorMapCache memory usage after cleanup [", cacheGrowth - cleanup);
  LogMemory("Used RAM after World is created [", MemoryKilobytes());
  CreateTrees();
}

// A pixel can yield several waves or none. They are collected first, with the map answering which
// neighbours are water, and then handed to the beach manager under the given quad.
void CProvinceManager::AddShoreWaves(const CPoint<int32_t>& pixel, int32_t quad)
{
  if (m_BeachManager == nullptr)
    return;
  std::vector<SShoreWave> waves;
  AppendShoreWaves(pixel.x, pixel.y, m_Map->GetWidth(), m_Map->GetHeight(),
                   [this](int32_t x, int32_t y) { return m_Map->IsWaterAt(x, y); }, waves);
  for (const SShoreWave& wave : waves)
    m_BeachManager->AddShoreWave(quad, wave);
}

// Fills m_VertexDeclarations in the order of Declarations(). Without a device nothing is created;
// with one, a single failure ends the program, so whatever draws later can count on all the
// layouts being there.
void CProvinceManager::CreateVertexDeclarations()
{
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return;
  const std::vector<SDeclaration> declarations = Declarations();
  for (size_t index = 0; index < declarations.size(); ++index)
    if (FAILED(device->CreateVertexDeclaration(declarations[index].elements.data(), &m_VertexDeclarations[index])))
      EndWithoutMap(CString("CreateVertexDeclaration failed!! (") + declarations[index].name + ")");
}

// Creates the layouts, the border meshes and the quads, then the border adjacency and its texture,
// and the waves last. It needs the quads of CreateProvinceData and the border manager.
void CProvinceManager::CreateMesh()
{
  KLOG(LOG_KERNEL_RELEASE) << "Creating meshes" << std::endl;
  // A negative count is raised to 0, since as a size_t it would turn into a huge size.
  m_CornerLists.assign(static_cast<size_t>(std::max(0, m_Map->GetProvinceCount())), {});
  CreateVertexDeclarations();
  KLOG(LOG_KERNEL_RELEASE) << "vertex declarations done" << std::endl;
  // The terrain textures and tables come with the terrain effects.
  m_Mark = Now();
  LogTiming("Creating terrain textures <");
  LogMemory("Used RAM (Create terrain textures) [", MemoryKilobytes());
  m_Mark = Now();
  LogTiming("Creating visible from <");
  m_BorderMeshes = std::make_unique<CPrimitivesContainer[]>(static_cast<size_t>(m_QuadCount));
  // One border mesh per quad under the same index. Each is set to managed before it is filled and
  // covers its quad's square, given as origin and size.
  for (int32_t k = 0; k < m_QuadCount; ++k)
  {
    m_BorderMeshes[static_cast<size_t>(k)].SetManaged(true);
    const int32_t column = k % m_QuadsAcross;
    const int32_t row = k / m_QuadsAcross;
    const int32_t x0 = column * QUAD_SIZE;
    const int32_t y0 = row * QUAD_SIZE;
    m_BorderManager->BuildBorderQuads(x0, y0, QUAD_SIZE * (column + 1) - x0, QUAD_SIZE * (row + 1) - y0,
                                      m_BorderMeshes[static_cast<size_t>(k)]);
  }
  // The answer is taken before LoadQuads and kept, because the definition file is not written
  // until the quads have been loaded.
  const bool formatCorrect = QuadDefinitionFileCorrect();
  LogMemory("Used RAM (QuadDefinitionFileCorrect) [", MemoryKilobytes());
  LoadQuads();
  LogMemory("Used RAM (Load Quads) [", MemoryKilobytes());
  KLOG(LOG_KERNEL_RELEASE) << "done quads" << std::endl;
  if (!formatCorrect)
    WriteQuadDefinitionFile();
  LogMemory("Used RAM (Write quad definition) [", MemoryKilobytes());
  LogTiming("Creating meshes from <");
  // With an outdated cache the read isn't even tried and the adjacency is written anew. With a
  // current one, a failed read leads to the same writing.
  if (m_Map->IsCacheOutOfDate() || !ReadBorderAdjacency())
    WriteBorderAdjacency();
  LogMemory("Used RAM (Border adjacency) [", MemoryKilobytes());
  KLOG(LOG_KERNEL_RELEASE) << "border adjacencies done" << std::endl;
  // The point table is built from the corner lists, so this stands after the steps that load the
  // quads and the adjacency; a table that is already there is kept.
  if (!m_BorderManager->IsTableBuilt())
  {
    m_BorderManager->BuildPointTable(m_CornerLists);
    LogMemory("Used RAM (corner cache) [", MemoryKilobytes());
  }
  // The callback holds this. That is sound because the destructor drops m_BorderManager while
  // m_ViewsTextureManager is still alive.
  m_BorderManager->SetBorderTextureRefresh([this] { m_ViewsTextureManager->UpdateAdjacencyTexture(); });
  // Forgetting the layout first makes the update work from the current corner lists and not from
  // one remembered earlier.
  m_ViewsTextureManager->ForgetAdjacencyLayout();
  m_ViewsTextureManager->UpdateAdjacencyTexture();
  const CSettings* settings = GetSettings();
  // Missing settings count as waves switched on; without a beach manager there are none.
  if (m_BeachManager && (settings == nullptr || settings->GetMapRenderingOptions().IsWaves()))
  {
    m_WavesEnabled = true;
    m_Mark = Now();
    ShowLoadingScreen("CREATE_WAVES", false);
    LogVideoMemory("Used video memory before waves are created: ");
    const int64_t before = MemoryKilobytes();
    m_BeachManager->CreateWaves();
    LogMemory("[RAM usage] Creating waves. [", MemoryKilobytes() - before);
    LogUsedMemory();
    LogTiming("Creating waves <");
  }
  KLOG(LOG_KERNEL_RELEASE) << "Create meshes done" << std::endl;
}

// The caller gets the lists themselves and may change them, so the remembered adjacency layout is
// dropped on each call, before any change is made. A reference kept and changed later would not
// drop it again.
std::vector<std::vector<CPoint<int32_t>>>& CProvinceManager::GetCornerLists()
{
  if (m_ViewsTextureManager)
    m_ViewsTextureManager->ForgetAdjacencyLayout();
  return m_CornerLists;
}

// Takes map coordinates, not camera-relative ones; without a map the ground is level at 0.
float CProvinceManager::GetTerrainHeight(float x, float z) const
{
  return m_Map != nullptr ? m_Map->GetSurfaceHeight(x, z) : 0.0f;
}

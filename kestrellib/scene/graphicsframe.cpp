// The frame of the graphics object: beginning, clearing and ending a scene, the 3D pass of a render view
// with its parts batched by texture, and the two 2D passes with their effects opened only on a change.
#include "scene/2dobject.h"
#include "scene/batchedmapobjects.h"
#include "scene/billboard.h"
#include "scene/graphics.h"
#include "scene/light.h"
#include "scene/meshqueue.h"
#include "scene/particletype.h"
#include "scene/renderstate.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "scene/shadermaterial.h"
#include "scene/treeedits_local.h"
#include "system/clock.h"

#include <cmath>
#include <map>

namespace
{
constexpr D3DCOLOR OPAQUE_BLACK = 0xFF000000;
constexpr DWORD CLEAR_ALL = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
// RenderObjects binds no texture for a batch whose index is negative or above this limit, so index
// 9999 is looked up while -1 and 10000 draw untextured.
constexpr int32_t LAST_TEXTURE_INDEX = 9999;
constexpr uint32_t MEASUREMENT_MILLISECONDS = 1000;
// Each object in the draw list adds 1000 to the counter and each drawable one adds 1 more, so 3
// listed objects of which 2 are drawable give 3002.
constexpr int32_t OBJECT_LIST_WEIGHT = 1000;

// A missing list and an empty one both count as having no parts. SQueues::Add dereferences the
// part list unchecked, so this test must pass before an object is queued.
bool HasParts(CGraphicalObject* object)
{
  CPartList* parts = object->GetParts();
  return parts != nullptr && !parts->IsEmpty();
}

// Reorders the floats from red, green, blue, alpha into the ARGB layout of D3DCOLOR. Channels are
// truncated, not rounded: {1, 0.5, 0, 1} gives 0xFFFF7F00, as 127.5 becomes 127. The mask does not
// clamp, so the values are expected within 0 to 1.
DWORD PackAmbient(const float* colour)
{
  auto channel = [](float value) { return static_cast<DWORD>(value * 255.0f) & 0xFF; };
  return (channel(colour[3]) << 24) | (channel(colour[0]) << 16) | (channel(colour[1]) << 8) | channel(colour[2]);
}

// The objects of a walk of a scene's draw list, sorted the way the parts are drawn.
struct SQueues
{
  // Keyed by texture index, so a walk sets each texture once. An object whose parts use several
  // textures appears under several keys, and within a key the pairs keep draw list order.
  std::map<int32_t, std::vector<std::pair<CGraphicalObject*, CShaderMaterial*>>> batches;
  std::vector<CGraphicalObject*> transparent;
  std::vector<CGraphicalObject*> onTop;

  // Transparency is tested first, so an object that is both transparent and drawn last goes to the
  // transparent list. Only the remaining opaque objects are split into parts; the other two lists
  // keep whole objects in draw list order.
  void Add(CGraphicalObject* object)
  {
    if (object->IsTransparent())
      transparent.push_back(object);
    else if (object->IsDrawLast())
      onTop.push_back(object);
    else
      for (CShaderMaterial* part : *object->GetParts())
        batches[part->GetTextureIndex()].emplace_back(object, part);
  }
};
} // namespace

// The installed callback wins over the clock, whose seconds are scaled to milliseconds. With
// neither, the time stays 0 and the frame rate in RenderView is never updated.
uint32_t CGraphics::GetMilliseconds() const
{
  if (m_Milliseconds)
    return m_Milliseconds();
  return m_Clock != nullptr ? static_cast<uint32_t>(m_Clock->GetTime() * 1000.0) : 0;
}

// The counters restart even when nothing is cleared, so they cover what is drawn from this call
// on. A caller that opens the scene itself and passes ownScene as false to several passes gets
// their sum.
void CGraphics::BeginScene(bool clear)
{
  ResetRenderCounters();
  m_Device->BeginScene();
  if (clear)
    Clear();
}

void CGraphics::Clear() { m_Device->Clear(0, nullptr, CLEAR_ALL, OPAQUE_BLACK, 1.0f, 0); }

// Each channel keeps its low 8 bits, so (16, 32, 48) clears to 0xFF102030 and 256 wraps to 0.
// Depth and stencil are cleared too.
void CGraphics::ClearToColor(int32_t red, int32_t green, int32_t blue)
{
  m_Device->Clear(0, nullptr, CLEAR_ALL, 0xFF000000u | (static_cast<D3DCOLOR>(red & 0xFF) << 16) | (static_cast<D3DCOLOR>(green & 0xFF) << 8) | static_cast<D3DCOLOR>(blue & 0xFF), 1.0f, 0);
}

// Leaves the picture in place, so what is drawn next covers it regardless of the earlier depths.
// The colour argument is ignored without the target flag.
void CGraphics::ClearDepth() { m_Device->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0); }

void CGraphics::EndScene() { m_Device->EndScene(); }

void CGraphics::RenderView(CRenderView* view, CScene* objects, bool ownScene)
{
  if (ownScene)
    BeginScene(false);
  // The view's drawing registers the emitters it reaches; their particles follow in one batch.
  ClearAllParticleEmitters();
  RenderObjects(view, objects);
  if (view != nullptr)
    RenderAllParticles(this, m_Device, view->GetCamera());
  if (ownScene)
    EndScene();

  const uint32_t now = GetMilliseconds();
  if (!m_Measuring)
  {
    // The first frame starts the measurement, so the first rate is not taken over the time before it.
    m_Measuring = true;
    m_LastMeasurement = now;
  }
  ++m_FramesCounted;
  // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00 to
  // 0x00000100 it gives 512.
  const uint32_t elapsed = now - m_LastMeasurement;
  // The rate is an average over a little more than a second: 61 frames in 1016 ms give about
  // 60.04. Until the first interval has passed, the rate keeps its previous value.
  if (elapsed > MEASUREMENT_MILLISECONDS)
  {
    m_FramesPerSecond = static_cast<float>(m_FramesCounted) * 1000.0f / static_cast<float>(elapsed);
    m_FramesCounted = 0;
    m_LastMeasurement = now;
  }
}

// Shared start of both 2D passes. It switches the depth test off and leaves it off, so each caller
// turns it back on when done. View and projection are replaced as well, and RenderObjects sets its
// own again.
void CGraphics::Setup2dPass()
{
  IDirect3DDevice9* device = m_Device;
  const D3DVIEWPORT9 viewport = m_DefaultView->GetViewport();
  device->SetViewport(&viewport);
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  const Matrix4 identity = Matrix4::Identity();
  device->SetTransform(D3DTS_VIEW, &identity);
  Matrix4 projection;
  // The projection is centred: x runs from minus half to plus half the screen width and y points
  // up. Being right-handed with planes 0 and 1, it shows z from 0 down to -1.
  D3DXMatrixOrthoRH(&projection, static_cast<float>(m_ScreenWidth), static_cast<float>(m_ScreenHeight), 0.0f, 1.0f);
  device->SetTransform(D3DTS_PROJECTION, &projection);
}

void CGraphics::RenderScene(bool ownScene)
{
  if (ownScene)
    BeginScene(false);
  Setup2dPass();
  m_Device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  m_PickCandidates2d.clear();
  // The pick position is copied before the walk, because Collect2dObjects tests against the copy.
  // The candidate list thus belongs to one fixed position even if the pick position changes later.
  m_CandidatesX = m_PickX;
  m_CandidatesY = m_PickY;
  treeedits::MarkGathered(this);
  m_Drawn2dObjects.clear();
  m_DrawList2d.clear();
  Collect2dObjects(Matrix4::Identity(), m_Root2d);
  Draw2dList();
  // The strips follow the objects with the depth test off, so they cover them.
  for (const SStripRecord& strip : m_Strips)
  {
    // A strip of n vertices holds n - 2 triangles, so 6 vertices draw 4 and fewer than 3 draw
    // none.
    if (strip.vertexCount < 3)
      continue;
    m_Device->SetStreamSource(0, strip.vertexBuffer, 0, strip.stride);
    m_Device->SetFVF(strip.fvf);
    m_Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, strip.vertexCount - 2);
  }
  m_Device->SetRenderState(D3DRS_ZENABLE, TRUE);
  m_Device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  if (ownScene)
    EndScene();
}

// Only the draw list is cleared here. Pick candidates and drawn objects are added to those of the
// last RenderScene, and tested against the position it copied, so this pass belongs after
// RenderScene; in the other order RenderScene would discard its entries.
void CGraphics::Render2d(bool ownScene)
{
  if (ownScene)
    BeginScene(false);
  Setup2dPass();
  m_DrawList2d.clear();
  Collect2dObjects(Matrix4::Identity(), m_OverlayRoot2d);
  Draw2dList();
  m_Device->SetRenderState(D3DRS_ZENABLE, TRUE);
  if (ownScene)
    EndScene();
}

// Walks siblings in order and each parent before its children, so children are drawn over their
// parent and later siblings over earlier ones. With draw false, world matrices and pick candidates
// are still refreshed, but nothing is updated, counted or queued for drawing.
void CGraphics::Collect2dObjects(const Matrix4& parent, CGraphicalObject* first, bool draw)
{
  for (CGraphicalObject* node = first; node != nullptr; node = node->GetNextSibling())
  {
    // The 2D layers hold 2D objects only.
    auto* object = static_cast<C2dObject*>(node);
    // Shown by Show, and not switched off as a 2D object.
    const bool shown = object->IsVisible() && object->IsActive();
    // Independent of the object's own visibility: a hidden object can still have its children
    // walked, and its world matrix is then computed for them.
    const bool descend = object->GetFirstChild() != nullptr && object->AreChildrenVisible();
    if (!shown && !descend)
      continue;
    Matrix4 world = parent;
    const Matrix4& local = object->GetLocalMatrix();
    // Only the x and y offsets of the local matrix are added; its rotation and scale do not reach
    // the world matrix. A parent at (100, 50) with a child at (10, -5) places the child at (110,
    // 45).
    world.m[3][0] += local.m[3][0];
    world.m[3][1] += local.m[3][1];
    // Every 2D object is put at z -1, the far limit of the projection from Setup2dPass. With the
    // depth test off, list order alone decides what covers what.
    world.m[3][2] = -1.0f;
    world.m[3][3] = 1.0f;
    object->SetWorldMatrix(world);
    if (shown && draw)
    {
      ++s_Rendered2dObjects;
      object->UpdateTechnique();
      object->Update();
      m_DrawList2d.push_back(object);
      m_Drawn2dObjects.push_back(object);
    }
    if (shown && Is2dPickCandidate(object, m_CandidatesX, m_CandidatesY))
      m_PickCandidates2d.push_back(object);
    if (descend)
      Collect2dObjects(world, object->GetFirstChild(), draw);
  }
}

// Any distance other than 0 is a hit. Objects marked as always picked are candidates without a
// hit, but not while the GUI blocks; a real hit counts even then.
bool CGraphics::Is2dPickCandidate(C2dObject* object, int32_t x, int32_t y) const
{
  const float hit =
      object->PickDistance(static_cast<float>(x), static_cast<float>(y), nullptr, 0.0f, 0.0f, 0.0f, nullptr, false);
  return hit != 0.0f || (object->IsAlwaysPicked() && !m_GuiBlocking);
}

// Keeps an effect open across neighbouring objects that share both effect and technique. Three
// objects using A, A and B open two effects, while A, B, A opens three, since the list is never
// reordered.
void CGraphics::Draw2dList()
{
  IDirect3DDevice9* device = m_Device;
  ID3DXEffect* current = nullptr;
  CString currentTechnique;
  for (C2dObject* object : m_DrawList2d)
  {
    ID3DXEffect* effect = object->GetEffectiveEffect();
    const CString& technique = object->GetEffectiveTechnique();
    if (effect != nullptr)
    {
      if (effect != current || technique != currentTechnique)
      {
        // The open pass and effect must be ended before another Begin, even when only the
        // technique differs.
        if (current != nullptr)
        {
          current->EndPass();
          current->End();
        }
        D3DXHANDLE handle = effect->GetTechniqueByName(technique.GetCharPtr());
        // An unknown technique name falls back to the first valid technique. The requested name is
        // what gets remembered, so the next object asking for the same name does not reopen the
        // effect.
        if (handle == nullptr)
          effect->FindNextValidTechnique(nullptr, &handle);
        if (handle != nullptr)
          effect->SetTechnique(handle);
        UINT passes = 0;
        effect->Begin(&passes, 0);
        // Only the first pass is run, however many the technique reports.
        effect->BeginPass(0);
        current = effect;
        currentTechnique = technique;
      }
    }
    else if (current != nullptr)
    {
      current->EndPass();
      current->End();
      current = nullptr;
      currentTechnique = CString();
    }
    if (current == nullptr)
      device->SetTransform(D3DTS_WORLD, &object->GetWorldMatrix());
    // The scissor test is switched on for this object alone, so clipping does not leak to the next
    // one. All clipped objects share one rectangle.
    const bool clip = object->HasClipping();
    if (clip)
    {
      device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
      device->SetScissorRect(&m_ClipRect);
    }
    object->Render(this, device, &object->GetWorldMatrix(), object->GetTime(), object->GetFrame(), 0);
    if (clip)
      device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
  }
  // The loop closes an effect only on a change, so the last one is still open here.
  if (current != nullptr)
  {
    current->EndPass();
    current->End();
  }
}

// RenderObjects calls this twice: before the walk and again before the batched parts, because the
// drawing in between may have changed these states.
void CGraphics::SetViewStates()
{
  IDirect3DDevice9* device = m_Device;
  device->SetTexture(0, nullptr);
  SetModulatingFirstStage();
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// The block is shared by all parts of a view and only its world matrix changes per call. With
// ownTechnique false the object is updated for each of its parts and may override their technique;
// with true, both steps are skipped.
void CGraphics::DrawPart(CGraphicalObject* object, CShaderMaterial* part, SRenderStateBlock& block, bool ownTechnique)
{
  m_Device->SetTransform(D3DTS_WORLD, &object->GetWorldMatrix());
  block.world = object->GetWorldMatrix();
  if (ownTechnique)
    part->ApplyTechnique();
  else
  {
    object->Update();
    const CString& override = object->GetTechniqueOverride();
    // An override needs an effect to select from; a part without one applies its own technique.
    if (!override.IsEmpty() && part->GetEffect() != nullptr)
      part->SelectTechnique(override.GetCharPtr());
    else
      part->ApplyTechnique();
  }
  part->Draw(block, this, object->GetColor(), object->IsColorUsed());
}

// Objects without parts are drawn during the walk, followed by map objects, billboards and the
// queued objects. Parts wait until after that: opaque ones by texture, then transparent ones, then
// those on top. Both pointers must be valid.
void CGraphics::RenderObjects(CRenderView* view, CScene* objects)
{
  IDirect3DDevice9* device = m_Device;
  m_CurrentView = view;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  const D3DVIEWPORT9 viewport = view->GetViewport();
  device->SetViewport(&viewport);
  const CCamera& camera = view->GetCamera();
  device->SetTransform(D3DTS_VIEW, &camera.GetViewMatrix());
  device->SetTransform(D3DTS_PROJECTION, &camera.GetProjectionMatrix());
  SetViewStates();

  if (m_AmbientColor[0] != 0.0f && m_AmbientColor[1] != 0.0f && m_AmbientColor[2] != 0.0f &&
      m_AmbientColor[3] != 0.0f)
    device->SetRenderState(D3DRS_AMBIENT, PackAmbient(m_AmbientColor));

  const Matrix4 identity = Matrix4::Identity();
  device->SetTransform(D3DTS_WORLD, &identity);
  const bool lit = objects->ApplyLights(device) > 0;
  // With no light applied, lighting is off and vertex colours show directly; lit without lights,
  // only ambient and emissive colour would remain.
  device->SetRenderState(D3DRS_LIGHTING, lit ? TRUE : FALSE);
  device->SetRenderState(D3DRS_SPECULARENABLE, lit ? TRUE : FALSE);

  // Effects do not follow the device's transforms by themselves, so view and projection are handed
  // to each once per view. A null handle means the effect has no such parameter.
  for (ID3DXEffect* effect : m_EffectHandler.GetEffects())
  {
    if (effect == nullptr)
      continue;
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "ViewMatrix"); handle != nullptr)
      effect->SetMatrix(handle, &camera.GetViewMatrix());
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "ProjectionMatrix"); handle != nullptr)
      effect->SetMatrix(handle, &camera.GetProjectionMatrix());
  }

  SQueues queues;
  bool depthTest = true;
  for (CGraphicalObject* object : objects->GetDrawList())
  {
    s_RenderedObjects += OBJECT_LIST_WEIGHT;
    if (!object->IsDrawable())
      continue;
    ++s_RenderedObjects;
    if (HasParts(object))
    {
      queues.Add(object);
      continue;
    }
    device->SetTransform(D3DTS_WORLD, &object->GetWorldMatrix());
    // The last state is remembered so the device is touched only on a change. Draw-last objects
    // without parts ignore depth but keep their place in the list.
    const bool wantDepth = !object->IsDrawLast();
    if (wantDepth != depthTest)
    {
      device->SetRenderState(D3DRS_ZENABLE, wantDepth ? TRUE : FALSE);
      depthTest = wantDepth;
    }
    // Blending is forced on for the object and then put back. TRUE is what gets restored if the
    // query fails to write a value.
    DWORD blending = TRUE;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    object->Update();
    object->Render(this, device, &object->GetWorldMatrix(), object->GetTime(), object->GetFrame(), 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blending);
  }
  if (!depthTest)
    device->SetRenderState(D3DRS_ZENABLE, TRUE);

  BatchedMapObjects& batched = BatchedMapObjects::Get();
  batched.Draw(this, device);
  // Emptied after drawing, so the next view does not draw the same entries again.
  batched.Clear();
  // The billboards queued themselves as the view reached them; the game's queues follow.
  CBillboardType::RenderAll(this);
  RenderQueuedObjects();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);

  SRenderStateBlock block;
  block.view = camera.GetViewMatrix();
  block.projection = camera.GetProjectionMatrix();
  const std::vector<CLight*>& lights = objects->GetLights();
  // Only the first light feeds the block; without one, the block keeps its initial light values.
  if (!lights.empty() && lights.front() != nullptr)
  {
    const D3DLIGHT9 light = lights.front()->GetLightRecord();
    const Vector3 direction{light.Direction.x, light.Direction.y, light.Direction.z};
    D3DXVec3Normalize(&block.lightDirection, &direction);
    block.lightColor = {light.Diffuse.r, light.Diffuse.g, light.Diffuse.b};
    block.lightAmbient = {light.Ambient.r, light.Ambient.g, light.Ambient.b};
  }
  block.fogStart = m_ShadowValues[0];
  block.fogEnd = m_ShadowValues[1];
  SetViewStates();

  // The map yields ascending texture indices, and each texture is bound once for all parts in its
  // batch.
  for (auto& [index, pairs] : queues.batches)
  {
    IDirect3DBaseTexture9* texture = index < 0 || index > LAST_TEXTURE_INDEX ? nullptr
                                                                             : m_TextureHandler.GetTexture(index);
    device->SetTexture(0, texture);
    for (auto& [object, part] : pairs)
      DrawPart(object, part, block, false);
  }

  // Transparent parts come after the opaque ones so they blend with what is already behind them.
  // They are not sorted by distance; draw list order decides.
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  for (CGraphicalObject* object : queues.transparent)
    for (CShaderMaterial* part : *object->GetParts())
      DrawPart(object, part, block, true);

  // With the depth test off these cover everything drawn before, and a later one covers an earlier
  // one.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  for (CGraphicalObject* object : queues.onTop)
    for (CShaderMaterial* part : *object->GetParts())
      DrawPart(object, part, block, true);
  // Restores the depth test and releases the texture stage, so neither setting carries over into
  // later drawing.
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetTexture(0, nullptr);
}

// Draws a scene's geometry with the caller's effect, or with none. CommitChanges works on an
// active pass, so the caller must have begun one. Unlike RenderObjects it binds no textures,
// applies no part techniques and does not update objects or the counters.
void CGraphics::RenderObjectList(CScene* objects, const Matrix4& view, const Matrix4& projection,
                                 ID3DXEffect* effect, int32_t pass)
{
  const CScene::CDrawList& list = objects->GetDrawList();
  if (list.empty())
    return;
  IDirect3DDevice9* device = m_Device;
  D3DXHANDLE worldView = nullptr;
  if (effect != nullptr)
  {
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "ProjectionMatrix"); handle != nullptr)
      effect->SetMatrix(handle, &projection);
    worldView = effect->GetParameterByName(nullptr, "WorldViewMatrix");
  }
  auto place = [&](CGraphicalObject* object)
  {
    device->SetTransform(D3DTS_WORLD, &object->GetWorldMatrix());
    if (worldView != nullptr)
    {
      // Row vectors are used, so world comes first: a point goes to world space and then to view
      // space.
      const Matrix4 product = object->GetWorldMatrix() * view;
      effect->SetMatrix(worldView, &product);
    }
  };
  SQueues queues;
  for (CGraphicalObject* object : list)
  {
    if (!object->IsDrawable())
      continue;
    if (HasParts(object))
    {
      queues.Add(object);
      continue;
    }
    place(object);
    object->Draw(this, pass);
  }
  auto drawAll = [&](CGraphicalObject* object)
  {
    for (CShaderMaterial* part : *object->GetParts())
    {
      place(object);
      // Parameters set inside an active pass reach the device only on a commit; without it the
      // part would be drawn with the previous object's matrix.
      if (effect != nullptr)
        effect->CommitChanges();
      part->DrawSubset();
    }
  };
  for (auto& [index, pairs] : queues.batches)
    for (auto& [object, part] : pairs)
    {
      place(object);
      if (effect != nullptr)
        effect->CommitChanges();
      part->DrawSubset();
    }
  for (CGraphicalObject* object : queues.transparent)
    drawAll(object);
  for (CGraphicalObject* object : queues.onTop)
    drawAll(object);
}

// Each value is set only if the effect declares a parameter of that name, so effects may use any
// subset.
void CGraphics::SetCameraParameters(ID3DXEffect* effect, const CCamera& camera, const CRenderView*)
{
  if (effect == nullptr)
    return;
  const auto set = [effect](const char* name, auto apply)
  {
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, name); handle != nullptr)
      apply(handle);
  };
  const Vector3& eye = camera.GetEyePosition();
  const Vector4 position{eye.x, eye.y, eye.z, 1.0f};
  // Two names are tried for the same eye position, and an effect with both gets both.
  for (const char* name : {"vCamPos", "CameraPosition"})
    set(name, [&](D3DXHANDLE handle) { effect->SetVector(handle, &position); });
  // The camera's axes are the rows of its camera-to-world matrix.
  const Matrix4& toWorld = camera.GetInverseViewMatrix();
  const std::pair<const char*, int> axes[] = {{"vCamRightDir", 0}, {"vCamUpDir", 1}, {"vCamLookAtDir", 2}};
  for (const auto& [name, row] : axes)
  {
    // The fourth component is 0 because this is a direction, which a matrix must not translate;
    // the eye position uses 1.
    const Vector4 axis{toWorld.m[row][0], toWorld.m[row][1], toWorld.m[row][2], 0.0f};
    set(name, [&](D3DXHANDLE handle) { effect->SetVector(handle, &axis); });
  }
  const std::pair<const char*, const Matrix4*> matrices[] = {
      {"ViewMatrix", &camera.GetViewMatrix()},
      {"InvViewMatrix", &camera.GetInverseViewMatrix()},
      {"ViewProjectionMatrix", &camera.GetViewProjectionMatrix()},
      {"InvViewProjMatrix", &camera.GetInverseViewProjectionMatrix()}};
  for (const auto& [name, matrix] : matrices)
    set(name, [&](D3DXHANDLE handle) { effect->SetMatrix(handle, matrix); });
}

// Does nothing without a view. The view is made current before the queue is drawn, and the leading
// :: is needed to reach the free function instead of this member.
void CGraphics::DrawMeshQueue(CRenderView* view)
{
  if (view == nullptr)
    return;
  m_CurrentView = view;
  ::DrawMeshQueue(this, m_Device, &view->GetCamera(), 0);
}

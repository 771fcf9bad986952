/*
 * Projects a texture straight down onto a province's mesh or, at sea, onto a flat square, with
 * side, opacity and spin worked out afresh from the clock at each draw. The type is shared and
 * keeps nothing about a single projection: each object passes its start time, pulse reference and
 * done flag into DrawProjection, and ComputeFrame updates the last two. Load has to have found the
 * effect, and for the sea the vertex layout, before anything appears. CreateProvinceProjection
 * ties an object to its layer, registry and province; Render then draws it until the done flag
 * comes back set, and the owner deletes it.
 */
#include "graphics/projection.h"

#include "core/log.h"
#include "gfx/device.h"
#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "gfx/vectormath.h"
#include "graphics/provincegraphics.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphics.h"
#include "graphics/torgraphicalmap.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Serves the pulse and the spin alike: a spin of 1 turns the texture 3.14 radians, about half a
// turn, per unit of the clock.
constexpr float PI_APPROX = 3.14f;
// The side a growing square begins with. The orthographic projection divides by the side, so
// growth cannot begin at zero.
constexpr float START_SIZE = 0.1f;
// The projector looks straight down from this far above the centre, and sees this deep.
constexpr float PROJECTOR_HEIGHT = 50.0f;
// Measured from the projector: with a height of 50 the visible depth runs from 49 above the centre
// to 20 below it.
constexpr float PROJECTOR_NEAR = 1.0f;
constexpr float PROJECTOR_FAR = 70.0f;
// The square drawn under a projection at sea.
constexpr float SEA_SQUARE[4][2] = {{-10.0f, -10.0f}, {-10.0f, 10.0f}, {10.0f, 10.0f}, {10.0f, -10.0f}};
} // namespace

// --- The type ---

CProjectionType::~CProjectionType()
{
  // Unload sets the index back to -1 and the layout to null, so a type unloaded earlier does not
  // give its references back twice.
  if (m_TextureIndex >= 0 && m_Graphics != nullptr)
    m_Graphics->GetTextureHandler().Release(m_TextureIndex);
  if (m_Declaration != nullptr)
    m_Declaration->Release();
}

// A key that is not read leaves the member's default, so a type without a duration keeps 0 and its
// projections do not end by the clock.
void CProjectionType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TEXTUREFILE: reader.ReadString(m_TextureFile); break;
  case KEYWORD_SIZE: reader.ReadFloat(m_Size); break;
  case KEYWORD_EXPANDING: reader.ReadFloat(m_Expanding); break;
  case KEYWORD_PULSATING: reader.ReadBool(m_Pulsating); break;
  case KEYWORD_PULSELOWEST: reader.ReadFloat(m_PulseLowest); break;
  case KEYWORD_PULSESPEED: reader.ReadFloat(m_PulseSpeed); break;
  case KEYWORD_SPIN: reader.ReadFloat(m_Spin); break;
  case KEYWORD_DURATION: reader.ReadFloat(m_Duration); break;
  case KEYWORD_FADEOUT: reader.ReadFloat(m_Fadeout); break;
  case KEYWORD_ADDITATIVE: reader.ReadBool(m_Additive); break;
  default: C3dObjectType::ReadMember(reader, key); break;
  }
}

void CProjectionType::Load(CGraphics* graphics)
{
  // A null argument keeps the graphics object from the constructor or an earlier load.
  if (graphics != nullptr)
    m_Graphics = graphics;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  // Nothing has been fetched yet at this point, so a later call with a device can still load
  // everything.
  if (device == nullptr)
    return;
  // A second load keeps the first one's reference.
  if (m_TextureIndex < 0 && !m_TextureFile.IsEmpty())
    m_TextureIndex = m_Graphics->GetTextureHandler().Find(m_TextureFile, true, false);
  if (m_EffectHandle < 0)
    m_EffectHandle = m_Graphics->GetEffectHandler().Find(EFFECT_FILE, EFFECT_NAME, device);
  if (m_Declaration == nullptr)
  {
    // Two floats for each vertex, the same layout as the pairs in SEA_SQUARE; the two have to
    // change together.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        D3DDECL_END(),
    };
    if (FAILED(device->CreateVertexDeclaration(elements, &m_Declaration)))
    {
      // Null marks the layout as missing: DrawProjection then skips projections at sea, and the
      // next Load tries again.
      m_Declaration = nullptr;
      KLOG(LOG_ERROR) << "CreateVertexDeclaration failed!! (WaterVertexDecl, projection)" << std::endl;
    }
  }
}

// The effect handle stays, so a Load after this fetches only the texture and the layout again.
void CProjectionType::Unload(CGraphics*)
{
  if (m_TextureIndex >= 0 && m_Graphics != nullptr)
    m_Graphics->GetTextureHandler().Release(m_TextureIndex);
  m_TextureIndex = -1;
  if (m_Declaration != nullptr)
    m_Declaration->Release();
  m_Declaration = nullptr;
}

CProjectionType::SFrame CProjectionType::ComputeFrame(float now, float start, float& pulseReference, bool& done) const
{
  SFrame frame;
  if (done)
    return frame;
  const float elapsed = now - start;
  // With a size of 2.1 and an expanding time of 4, the side at elapsed 1 is 0.1 + 0.25 * 2.0 =
  // 0.6. Once now has reached start, an expanding time of 0 does not enter here, so the division
  // by it is not reached.
  if (now < start + m_Expanding)
  {
    // Moving the reference along holds the wave at phase zero, so the pulse sets out from its
    // middle value when the growth ends.
    pulseReference = now;
    frame.size = START_SIZE + (elapsed / m_Expanding) * (m_Size - START_SIZE);
  }
  else
    frame.size = m_Size;
  // The sine is brought to 0..1 and then to the range from the lowest pulse to 1: with a lowest of
  // 0.4 the opacity is 0.7 at phase zero, 1.0 at the crest and 0.4 in the trough.
  const float wave = (std::sin((now - pulseReference) * PI_APPROX * m_PulseSpeed) + 1.0f) * 0.5f;
  const float pulsed = m_PulseLowest + wave * (1.0f - m_PulseLowest);
  if (m_Duration > 0.0f && elapsed > m_Duration)
  {
    // With a duration of 10 and a fade-out of 4, elapsed 11 leaves a factor of 0.75; from 14 on
    // the projection is over.
    if (m_Fadeout > 0.0f && elapsed < m_Duration + m_Fadeout)
      frame.alpha = pulsed * (1.0f - (elapsed - m_Duration) / m_Fadeout);
    else
    {
      // The flag belongs to the caller, so each later call returns at the top without drawing.
      done = true;
      return frame;
    }
  }
  else if (frame.size >= m_Size && m_Pulsating)
    frame.alpha = pulsed;
  frame.spinAngle = elapsed * PI_APPROX * m_Spin;
  frame.draw = true;
  return frame;
}

void CProjectionType::DrawProjection(CTorGraphicalMap* map, int32_t provinceId, bool land, const Vector3& centre,
                                     float now, float start, float& pulseReference, bool& done)
{
  // Runs ahead of the checks below, so the pulse reference and the done flag move on, and the
  // projection ends in time, even when there is no effect or view to draw with.
  const SFrame frame = ComputeFrame(now, start, pulseReference, done);
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  const CRenderView* view = m_Graphics != nullptr ? m_Graphics->GetCurrentView() : nullptr;
  ID3DXEffect* effect = m_Graphics != nullptr ? m_Graphics->GetEffectHandler().GetEffect(m_EffectHandle) : nullptr;
  if (!frame.draw || map == nullptr || device == nullptr || view == nullptr || effect == nullptr)
    return;
  Matrix4 world;
  Vector3 point = centre;
  if (land)
  {
    if (!map->GetProvinceManager().GetProvinceMeshWorld(provinceId, world))
      return;
    // The province's quad may be drawn one map width over from the province's objects.
    const auto width = static_cast<float>(map->GetMapWidth());
    // With a map width of 1000, a centre at x 990 and a mesh at x 20 lie 970 apart, more than half
    // the width, so the centre moves to -10, beside the mesh. A width of 0 has to be kept out, as
    // the loops would then not end.
    if (width > 0.0f)
    {
      while (point.x - world.m[3][0] > width * 0.5f)
        point.x -= width;
      while (world.m[3][0] - point.x > width * 0.5f)
        point.x += width;
    }
  }
  else
  {
    if (m_Declaration == nullptr)
      return;
    // The square lies at height 0 whatever the height of the centre; only x and z are taken from
    // it.
    world = Matrix4::Identity();
    world.SetTranslation({point.x, 0.0f, point.z});
  }
  // The projector looks along the vertical axis, so its up vector has to be horizontal; turning
  // that vector turns the texture. Angle 0 points it along +z.
  const Vector3 up{std::sin(frame.spinAngle), 0.0f, std::cos(frame.spinAngle)};
  const Vector3 eye{point.x, point.y + PROJECTOR_HEIGHT, point.z};
  const Vector3 at{point.x, point.y + PROJECTOR_HEIGHT - 1.0f, point.z};
  Matrix4 projectorView;
  Matrix4 projectorProjection;
  D3DXMatrixLookAtLH(&projectorView, &eye, &at, &up);
  D3DXMatrixOrthoLH(&projectorProjection, frame.size, frame.size, PROJECTOR_NEAR, PROJECTOR_FAR);
  // Takes x and y from -1..1 to texture coordinates 0..1. The second is flipped because texture
  // rows run downwards: y of 1 becomes 0 and y of -1 becomes 1.
  const Matrix4 bias = Matrix4::FromRows({0.5f, 0.0f, 0.0f, 0.0f}, {0.0f, -0.5f, 0.0f, 0.0f},
                                         {0.0f, 0.0f, FLT_MAX, 0.0f}, {0.5f, 0.5f, FLT_MIN, 1.0f});
  // Vectors are rows here, so the factors apply from left to right; another order would give a
  // different projection.
  const Matrix4 projector = projectorView * projectorProjection * bias;

  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, m_Additive ? D3DBLEND_ONE : D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, m_Additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
  // On land the texture goes over the province's own mesh at equal depth. Without the depth test
  // it cannot flicker against that surface, and what covers what follows from the order of drawing
  // alone.
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);

  const Matrix4& cameraView = view->GetCamera().GetViewMatrix();
  const Matrix4 textureMatrix = world * projector;
  const Matrix4 worldView = world * cameraView;
  effect->SetMatrix("TextureMatrix", &textureMatrix);
  effect->SetFloat("Alpha", frame.alpha);
  effect->SetMatrix("WorldViewMatrix", &worldView);
  effect->SetMatrix("WorldMatrix", &world);
  effect->SetMatrix("ViewMatrix", &cameraView);
  effect->SetMatrix("ProjectionMatrix", &view->GetCamera().GetProjectionMatrix());
  // The effect may lack the parameter. Without a texture null is set, so that none from an earlier
  // draw stays in the shared effect.
  if (effect->GetParameterByName(nullptr, "tex0") != nullptr)
    effect->SetTexture("tex0", m_TextureIndex >= 0 ? m_Graphics->GetTextureHandler().GetTexture(m_TextureIndex) : nullptr);
  UINT passes = 0;
  if (SUCCEEDED(effect->Begin(&passes, 0)))
  {
    for (UINT pass = 0; pass < passes; ++pass)
    {
      effect->BeginPass(pass);
      if (land)
        map->GetProvinceManager().DrawProvinceMesh(provinceId);
      else
      {
        device->SetVertexDeclaration(m_Declaration);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, SEA_SQUARE, sizeof SEA_SQUARE[0]);
      }
      effect->EndPass();
    }
    effect->End();
  }
  // End restores only what the effect itself changed, so the states set by hand above are put back
  // here, to fixed values and not to those found on entry.
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// --- The object ---

CProjectionObject::CProjectionObject(CProjectionType* type, CTorGraphicalMap* map, int32_t provinceId, bool land)
    : C3dVisibleObject(type), m_Type(type), m_Map(map), m_ProvinceId(provinceId), m_Land(land),
      m_StartTime(GetTime()), m_PulseReference(m_StartTime)
{
}

CProjectionObject::~CProjectionObject()
{
  // The object leaves the registry, its layer and its parent while it is still whole, so that none
  // of them goes on using a deleted object.
  if (m_Registry != nullptr)
    m_Registry->UnregisterObject(this);
  if (CScene* layer = GetOwner())
    layer->RemoveObject(this);
  Detach();
}

// Uses the same limits as ComputeFrame: a duration of 10 and a fade-out of 4 give 14. A negative
// fade-out counts as none, and without a duration the clock alone does not end it.
bool CProjectionObject::HasExpired(float now) const
{
  if (m_Done || IsFinished())
    return true;
  return m_Type != nullptr && m_Type->GetDuration() > 0.0f &&
         now - m_StartTime >= m_Type->GetDuration() + std::max(m_Type->GetFadeout(), 0.0f);
}

void CProjectionObject::Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t)
{
  if (m_Type == nullptr)
    return;
  const Matrix4& world = GetWorldMatrix();
  m_Type->DrawProjection(m_Map, m_ProvinceId, m_Land, {world.m[3][0], world.m[3][1], world.m[3][2]}, GetTime(),
                         m_StartTime, m_PulseReference, m_Done);
  // Its owner deletes it: the graphics object's timed list would outlive a map that goes in between.
  if (m_Done && !IsFinished())
  {
    Hide();
    SetFinished(true);
  }
}

CProjectionObject* CreateProvinceProjection(CTorGraphicalMap& map, const CString& type, int32_t provinceId, float x,
                                            float z)
{
  CTorGraphics* graphics = map.GetGraphics();
  auto* projectionType = graphics != nullptr ? dynamic_cast<CProjectionType*>(graphics->FindObjectType(type)) : nullptr;
  CProvinceGraphics* entry = map.GetProvinceObject(provinceId);
  const CProvinceTemplate* provinceTemplate = entry != nullptr ? entry->GetTemplate() : nullptr;
  // Everything that may be missing is checked before the object is made, so a null result leaves
  // nothing to clean up.
  if (projectionType == nullptr || entry == nullptr || provinceTemplate == nullptr)
    return nullptr;
  auto* projection = new CProjectionObject(projectionType, &map, provinceId, provinceTemplate->IsLand());
  projection->SetOwner(&map.GetLayer(PROJECTION_LAYER));
  projection->SetRegistry(&map.GetProvinceManager());
  projection->SetTranslation(Vector3{x, 0.0f, z});
  projection->UpdateWorldMatrix();
  projection->SetEnabled(true);
  projection->Show();
  map.PlaceObjectAtProvinceEntry(entry, projection, false);
  map.GetProvinceManager().RegisterObject(provinceId, projection);
  return projection;
}

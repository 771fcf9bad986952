/*
 * Turns an animated mesh asset into one vertex buffer holding all frames end to end, and draws the
 * frame that the last SetTime chose. Load fills the asset from cache or text; the first AddRef
 * builds the buffers and the last Release frees them, while a lost device drops them until it is
 * reset. Drawing relies on the time and world matrix stored just before, as these are shared by
 * all instances. Missing buffers make each draw method return early, so a failed build shows
 * nothing.
 */
#include "scene/animatedtype.h"

#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "gfx/device.h"
#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/animatedobject.h"
#include "scene/graphics.h"
#include "scene/light.h"
#include "scene/renderview.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr const char* LIGHT_TYPE = "MapSetLight";
constexpr const char* EFFECT_FILE = "gfx/FX/specular.fx";
// Dynamic buffers live in the default pool, which does not survive a device reset; hence
// OnLostDevice and OnResetDevice. Being write-only, they are filled from the asset and not read
// back.
constexpr DWORD BUFFER_USAGE = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;

Vector4 ColorVector(const D3DCOLORVALUE& c) { return {c.r, c.g, c.b, c.a}; }

// The slab test of a ray against an axis-aligned box.
bool RayMeetsBox(const Vector3& origin, const Vector3& direction, const Vector3& minimum, const Vector3& maximum)
{
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  const float lo[3] = {minimum.x, minimum.y, minimum.z};
  const float hi[3] = {maximum.x, maximum.y, maximum.z};
  // The stretch of the ray inside the box, in multiples of the direction. It starts as the whole
  // line, and each axis can only narrow it.
  float nearest = -std::numeric_limits<float>::max();
  float farthest = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis)
  {
    // A ray parallel to this pair of planes never crosses them and would divide by zero, so only
    // the origin's place between them counts.
    if (d[axis] == 0.0f)
    {
      if (o[axis] < lo[axis] || o[axis] > hi[axis])
        return false;
      continue;
    }
    // With origin -5, direction 1 and a box from -1 to 1, the ray enters at 4 and leaves at 6. A
    // negative direction meets the high plane first, which the swap puts right.
    float t1 = (lo[axis] - o[axis]) / d[axis];
    float t2 = (hi[axis] - o[axis]) / d[axis];
    if (t1 > t2)
      std::swap(t1, t2);
    nearest = std::max(nearest, t1);
    farthest = std::min(farthest, t2);
    // The ray leaves one slab before it enters another, so no point of it lies in all three.
    if (nearest > farthest)
      return false;
  }
  // A box wholly behind the origin has a negative exit and is missed; an origin inside the box has
  // a negative entry but still hits.
  return farthest >= 0.0f;
}
} // namespace

CAnimatedType::CAnimatedType(CGraphics* graphics, EffectHandler* effects) : m_Graphics(graphics), m_Effects(effects)
{
  if (m_Graphics != nullptr)
    m_Light = m_Graphics->CreateLight(LIGHT_TYPE);
  // Hidden because it serves only as a source of values here: SetEffectParameters reads its record
  // and direction itself.
  if (m_Light != nullptr)
    m_Light->Hide();
  else
    KLOG(LOG_KESTREL_ERROR) << "No light type \"" << LIGHT_TYPE << "\" for the animated meshes: they are drawn unlit"
                            << std::endl;
  // A fixed seed makes the instances' time offsets repeat from run to run when they are created in
  // the same order.
  m_Random.Seed(42);
}

CAnimatedType::~CAnimatedType() { ReleaseBuffers(); }

void CAnimatedType::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_XFILE)
  {
    if (reader.ReadString(m_XFile))
      m_XFile.ReplaceAll("\\", "/");
    return;
  }
  C3dObjectType::ReadMember(reader, key);
}

void CAnimatedType::Load(CGraphics* graphics)
{
  // A null argument keeps the graphics object given to the constructor.
  if (graphics != nullptr)
    m_Graphics = graphics;
  m_CurrentFrame = 0;
  // Stays 0 until BuildBuffers runs, so SetTime holds frame 0 up to then.
  m_FrameCount = 0;
  m_Device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  if (m_XFile.IsEmpty())
    return;
  // A second load starts afresh rather than appending a second copy of the frames.
  m_Asset = CAnimatedMeshAsset();

  // A cache older than its asset would show the mesh before the asset was edited: it is read only when newer.
  const CString cache = m_XFile + "b";
  const int64_t assetTime = VirtualFileSystem::GetLastModTime(m_XFile);
  const int64_t cacheTime = VirtualFileSystem::GetLastModTime(cache);
  // Equal times count as stale, so an asset and a cache both stamped 100 lead to the text form.
  // With a negative asset time the cache only has to exist.
  const bool fresh = VirtualFileSystem::Exists(cache) && (assetTime < 0 || cacheTime > assetTime);
  // A cache that cannot be read falls through to the text form below, which then writes a new one.
  if (fresh && m_Asset.ReadCache(cache))
    KLOG(LOG_KERNEL_RELEASE) << "Read the mesh cache " << cache << std::endl;
  else if (!VirtualFileSystem::Exists(m_XFile))
    KLOG(LOG_KESTREL_ERROR) << "Could not open the animated mesh " << m_XFile << std::endl;
  else
  {
    ScriptReader reader(new TextLexer(m_XFile), m_XFile, true);
    m_Asset.ReadFile(reader);
    if (m_Asset.GetFrameCount() == 0)
      KLOG(LOG_KESTREL_ERROR) << "The animated mesh " << m_XFile << " has no frames: it is not drawn" << std::endl;
    else if (WriteCache())
      KLOG(LOG_KERNEL_RELEASE) << "Wrote the mesh cache " << cache << std::endl;
  }

  m_SpecularEffect = nullptr;
  if (m_Effects != nullptr && m_Device != nullptr)
  {
    // Handle 0 means no effect: Render then uses the fixed-function stages and RenderColored draws
    // nothing.
    const int32_t handle = m_Effects->Find(EFFECT_FILE, "spec", m_Device);
    m_SpecularEffect = handle != 0 ? m_Effects->GetEffect(handle) : nullptr;
  }
  // Users that came before the frames get their buffers now.
  if (GetRefCount() > 0)
    BuildBuffers();
}

void CAnimatedType::Unload(CGraphics*)
{
  // With both at 0, SetTime stays on frame 0 and IsLastFrame is false, so the remaining users go
  // on drawing the first frame from the buffers they still hold.
  m_CurrentFrame = 0;
  m_FrameCount = 0;
  m_Asset.ClearFrames();
}

C3dObject* CAnimatedType::CreateInstance() { return new CAnimatedObject(this, m_Graphics); }

bool CAnimatedType::WriteCache() const { return !m_XFile.IsEmpty() && m_Asset.WriteCache(m_XFile + "b"); }

void CAnimatedType::BuildBuffers()
{
  // A second Load comes here with buffers in place; without this their pointers would be
  // overwritten and the buffers leaked.
  ReleaseBuffers();
  if (m_Asset.GetFrameCount() == 0 || m_Device == nullptr)
    return;
  // Frame 0 sets the vertex count and the triangles for the whole animation. All frames get the
  // same size in the buffer, which is what lets BindFrame find one by multiplication.
  const CAnimatedMeshFrame& first = *m_Asset.GetFrame(0);
  m_FrameCount = m_Asset.GetFrameCount();
  m_TriangleCount = static_cast<float>(first.GetTriangleCount());
  m_VertexCount = static_cast<float>(first.GetVertexCount());
  const auto vertexCount = static_cast<size_t>(m_VertexCount);
  const std::vector<uint16_t>& indices = first.GetIndices();
  if (vertexCount == 0 || indices.empty())
    return;

  // 100 vertices in 20 frames take 100 × 20 × 32 = 64000 bytes.
  const auto bytes = static_cast<UINT>(vertexCount * static_cast<size_t>(m_FrameCount) * VERTEX_SIZE);
  void* data = nullptr;
  if (FAILED(m_Device->CreateVertexBuffer(bytes, BUFFER_USAGE, VERTEX_FORMAT, D3DPOOL_DEFAULT, &m_VertexBuffer, nullptr)) ||
      FAILED(m_VertexBuffer->Lock(0, 0, &data, D3DLOCK_DISCARD)))
  {
    KLOG(LOG_KESTREL_ERROR) << "No vertex buffer for the animated mesh " << m_XFile << std::endl;
    ReleaseBuffers();
    return;
  }
  auto* out = static_cast<float*>(data);
  for (int32_t f = 0; f < m_FrameCount; ++f)
  {
    const std::vector<float>& source = m_Asset.GetFrame(f)->GetVertices();
    // Eight floats are 32 bytes, one VERTEX_SIZE, so the output pointer runs on from one frame
    // into the next without gaps.
    for (size_t v = 0; v < vertexCount; ++v, out += 8)
    {
      // A frame shorter than frame 0 leaves its missing vertices at the origin rather than reading past its end.
      float in[CAnimatedMeshFrame::FLOATS_PER_VERTEX] = {};
      const size_t at = v * CAnimatedMeshFrame::FLOATS_PER_VERTEX;
      if (at + CAnimatedMeshFrame::FLOATS_PER_VERTEX <= source.size())
        std::memcpy(in, source.data() + at, sizeof in);
      // The asset's x runs the other way, and its v from the bottom.
      const float vertex[8] = {-in[0], in[1], in[2], -in[4], in[5], in[6], in[7], 1.0f - in[8]};
      // The fourth input float has no place in the vertex format and is dropped. The normal's x is
      // negated along with the position's, or the lighting would come from the wrong side; a v of
      // 0.25 is stored as 0.75.
      std::memcpy(out, vertex, sizeof vertex);
      // The box grows over the vertices of all frames, so picking tests the space the whole
      // animation sweeps, not the current pose.
      m_BoxMax = {std::max(m_BoxMax.x, vertex[0]), std::max(m_BoxMax.y, vertex[1]), std::max(m_BoxMax.z, vertex[2])};
      m_BoxMin = {std::min(m_BoxMin.x, vertex[0]), std::min(m_BoxMin.y, vertex[1]), std::min(m_BoxMin.z, vertex[2])};
    }
  }
  m_VertexBuffer->Unlock();
  SetBounds({m_BoxMin.x, m_BoxMin.y, m_BoxMin.z, 1.0f}, {m_BoxMax.x, m_BoxMax.y, m_BoxMax.z, 1.0f});

  // One index list serves all frames: its numbers count from the start of a frame, and only the
  // stream offset moves.
  const auto indexBytes = static_cast<UINT>(indices.size() * sizeof(uint16_t));
  if (FAILED(m_Device->CreateIndexBuffer(indexBytes, BUFFER_USAGE, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &m_IndexBuffer,
                                         nullptr)) ||
      FAILED(m_IndexBuffer->Lock(0, 0, &data, D3DLOCK_DISCARD)))
  {
    KLOG(LOG_KESTREL_ERROR) << "No index buffer for the animated mesh " << m_XFile << std::endl;
    // Frees the finished vertex buffer too, so the type never keeps half a pair.
    ReleaseBuffers();
    return;
  }
  // An index beyond the frame's vertices would read another frame's vertices: it is drawn as vertex 0.
  auto* target = static_cast<uint16_t*>(data);
  for (size_t i = 0; i < indices.size(); ++i)
    target[i] = indices[i] < vertexCount ? indices[i] : 0;
  m_IndexBuffer->Unlock();
}

void CAnimatedType::ReleaseBuffers()
{
  if (m_VertexBuffer != nullptr)
    m_VertexBuffer->Release();
  if (m_IndexBuffer != nullptr)
    m_IndexBuffer->Release();
  // Cleared pointers make a repeated call harmless and are what the draw methods test.
  m_VertexBuffer = nullptr;
  m_IndexBuffer = nullptr;
}

void CAnimatedType::AddRef()
{
  C3dObjectType::AddRef();
  // A count of 1 after the base call means it has just risen from 0; later users find the buffers
  // ready.
  if (GetRefCount() == 1)
    BuildBuffers();
}

void CAnimatedType::Release()
{
  // Taken before the base call lowers it, so 1 marks the last user.
  const int32_t before = GetRefCount();
  C3dObjectType::Release();
  if (before == 1)
    ReleaseBuffers();
}

void CAnimatedType::OnLostDevice()
{
  // The count is left alone, so OnResetDevice knows whether anyone still needs the buffers.
  // Without users there are none to free.
  if (GetRefCount() > 0)
    ReleaseBuffers();
}

void CAnimatedType::OnResetDevice()
{
  if (GetRefCount() > 0)
    BuildBuffers();
}

void CAnimatedType::SetTime(float seconds)
{
  // At speed 10 and 3.75 seconds the position is 37.5; its whole part 37 in a loop of 20 frames
  // gives frame 17. Negative times are held at 0, and the test below also keeps fmod from dividing
  // by a frame count of 0.
  m_Position = std::max(m_Asset.GetSpeed() * seconds, 0.0f);
  if (m_Position < 1.0f || m_FrameCount <= 0)
    m_CurrentFrame = 0;
  else
    m_CurrentFrame = static_cast<int32_t>(std::fmod(std::floor(m_Position), static_cast<float>(m_FrameCount)));
}

float CAnimatedType::PickDistance(const Vector3& origin, const Vector3& direction, SPickRecord*, bool)
{
  // The box is built from untransformed vertices and m_World is not applied, so the ray has to be
  // given in the mesh's own space. The 1.0 only says "hit" and cannot be used to sort hits by
  // distance.
  return RayMeetsBox(origin, direction, m_BoxMin, m_BoxMax) ? 1.0f : -1.0f;
}

void CAnimatedType::BindFrame(IDirect3DDevice9* device) const
{
  // Frame 3 of a mesh with 100 vertices starts 3 × 100 × 32 = 9600 bytes in.
  const auto offset =
      static_cast<UINT>(static_cast<size_t>(m_CurrentFrame) * static_cast<size_t>(m_VertexCount) * VERTEX_SIZE);
  device->SetStreamSource(0, m_VertexBuffer, offset, VERTEX_SIZE);
  device->SetFVF(VERTEX_FORMAT);
  device->SetIndices(m_IndexBuffer);
}

void CAnimatedType::DrawFrame(IDirect3DDevice9* device) const
{
  // The base vertex stays 0 because the stream offset already points at the frame; adding the
  // frame here as well would shift it twice.
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(m_VertexCount), 0,
                               static_cast<UINT>(m_TriangleCount));
}

void CAnimatedType::Draw(CGraphics*, int32_t)
{
  if (m_Device == nullptr || m_VertexBuffer == nullptr || m_IndexBuffer == nullptr)
    return;
  BindFrame(m_Device);
  DrawFrame(m_Device);
}

void CAnimatedType::SetEffectParameters(CGraphics* graphics) const
{
  // Used without a null test: both callers check the effect before they come here.
  ID3DXEffect* effect = m_SpecularEffect;
  Matrix4 view;
  Matrix4 projection;
  Vector3 eye;
  if (CRenderView* current = graphics != nullptr ? graphics->GetCurrentView() : nullptr)
  {
    view = current->GetCamera().GetViewMatrix();
    projection = current->GetCamera().GetProjectionMatrix();
    eye = current->GetCamera().GetEyePosition();
  }
  // Vectors are multiplied from the left, so the order is world, view, projection; swapping the
  // factors would give a different transform.
  const Matrix4 worldView = m_World * view;
  const Matrix4 worldViewProjection = worldView * projection;
  effect->SetMatrix("WorldViewProjectionMatrix", &worldViewProjection);
  effect->SetMatrix("WorldViewMatrix", &worldView);
  effect->SetMatrix("WorldMatrix", &m_World);
  if (m_Light != nullptr)
  {
    const D3DLIGHT9 light = m_Light->GetLightRecord();
    Vector3 direction = m_Light->GetDirection();
    // Scaled to length 1 in the local copy, which leaves the light itself unchanged.
    D3DXVec3Normalize(&direction, &direction);
    const Vector4 lightDirection{direction.x, direction.y, direction.z, 1.0f};
    const Vector4 color = ColorVector(light.Diffuse);
    const Vector4 ambient = ColorVector(light.Ambient);
    effect->SetVector("LightDirection", &lightDirection);
    effect->SetVector("LightColor", &color);
    effect->SetVector("LightAmbient", &ambient);
  }
  const Vector4 camera{eye.x, eye.y, eye.z, 1.0f};
  effect->SetVector("CameraPosition", &camera);
}

void CAnimatedType::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4*, float, uint16_t,
                           int32_t texture)
{
  if (device == nullptr || m_VertexBuffer == nullptr || m_IndexBuffer == nullptr)
    return;
  // Without a graphics object or with a negative index the mesh is drawn with no texture bound.
  IDirect3DBaseTexture9* image =
      graphics != nullptr && texture >= 0 ? graphics->GetTextureHandler().GetTexture(texture) : nullptr;
  BindFrame(device);
  if (m_SpecularEffect != nullptr)
  {
    ID3DXEffect* effect = m_SpecularEffect;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    effect->SetTechnique("spec");
    SetEffectParameters(graphics);
    effect->SetTexture("tex0", image);
    UINT passes = 0;
    // The parameters are set before Begin so that each pass sees them. Flag 0 makes the effect
    // save the device state here and restore it in End.
    effect->Begin(&passes, 0);
    for (UINT pass = 0; pass < passes; ++pass)
    {
      effect->BeginPass(pass);
      effect->CommitChanges();
      DrawFrame(device);
      effect->EndPass();
    }
    effect->End();
    // Blending is switched on whatever it was before, so code drawing afterwards can count on
    // TRUE, not on its own earlier setting.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    return;
  }
  // Colour is the texture times the lit vertex colour, while alpha comes from the second argument
  // alone, so the texture's alpha has no effect on this draw.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->SetTexture(0, image);
  DrawFrame(device);
  // Puts stage 0 back to multiplying the alphas, so that what is drawn next gets its texture's
  // alpha again.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void CAnimatedType::RenderColored(const float* colors, IDirect3DBaseTexture9* texture0, IDirect3DBaseTexture9* texture1)
{
  // Unlike Render there is no fixed-function fallback, as blending in three colours by a mask is
  // left to the technique. The stored device is used because the caller passes none.
  if (m_SpecularEffect == nullptr || m_Device == nullptr || m_VertexBuffer == nullptr || m_IndexBuffer == nullptr)
    return;
  ID3DXEffect* effect = m_SpecularEffect;
  BindFrame(m_Device);
  m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  effect->SetTechnique("spec_color");
  SetEffectParameters(m_Graphics);
  effect->SetTexture("tex0", texture0);
  effect->SetTexture("tex1", texture1);
  const char* const names[3] = {"Color1", "Color2", "Color3"};
  for (int i = 0; i < 3; ++i)
  {
    // The caller must supply 12 floats; the third colour is read from 8 to 11.
    const Vector4 color{colors[i * 4], colors[i * 4 + 1], colors[i * 4 + 2], colors[i * 4 + 3]};
    effect->SetVector(names[i], &color);
  }
  UINT passes = 0;
  effect->Begin(&passes, 0);
  for (UINT pass = 0; pass < passes; ++pass)
  {
    effect->BeginPass(pass);
    effect->CommitChanges();
    DrawFrame(m_Device);
    effect->EndPass();
  }
  effect->End();
  m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
}

bool CAnimatedType::HasLocator(const CString& name) const
{
  // Tests the asset's own frame count, not m_FrameCount, so locators can be found before any
  // buffers exist. With no frames the comparison 0 < 0 fails and GetFrame is not reached.
  return m_CurrentFrame < m_Asset.GetFrameCount() && m_Asset.GetFrame(m_CurrentFrame)->HasLocator(name);
}

const Matrix4& CAnimatedType::GetLocatorMatrix(const CString& name) const
{
  // The lookup below throws for an absent name, so this test has to come first. The result refers
  // to a member or into the asset, so it must not be kept across a Load or Unload.
  if (!HasLocator(name))
    return m_Identity;
  return m_Asset.GetFrame(m_CurrentFrame)->GetLocators().at(name);
}

const Matrix4& CAnimatedType::GetLocatorOfFrame(const CString& name, int32_t frame)
{
  // The frame comes from the caller, so asking for it leaves the shared current frame alone.
  if (frame < 0 || frame >= m_Asset.GetFrameCount())
    return m_Identity;
  return m_Asset.GetFrame(frame)->GetLocator(name);
}

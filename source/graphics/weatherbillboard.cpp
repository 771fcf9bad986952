/*
 * Builds and draws two-layer weather quads for the map. Load turns the texture names gathered by
 * ReadMember into texture indices, a vertex declaration and up to two overlapping quads, which
 * Render later draws turned towards the camera, the lower one first. Objects wait in a single
 * queue shared by every instance of the type until DrawWeatherBillboards passes it to the engine's
 * batch renderer. Load has to run before drawing, and Unload keeps the file names, so that a later
 * Load can rebuild everything from them.
 */
#include "graphics/weatherbillboard.h"

#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>

namespace
{
constexpr float PI = 3.14159265f;

// Holds bare pointers and owns nothing, so a queued object must stay alive until the queue is
// drawn.
std::vector<CBillboardObject*> s_WeatherQueue;

// The layout must agree with the declaration made in Load: the position at byte 0 and the texture
// coordinates at byte 12, 20 bytes in all.
struct SWeatherVertex
{
  float x, y, z;
  float u, v;
};

// Scale s, offset o, u width uw, v height vh, aspect a.
std::unique_ptr<CPrimitivesContainer> MakeQuad(IDirect3DDevice9* device, float s, float o, float uw, float vh, float a)
{
  // The quad is returned even when its buffers could not be made, so a non-null result does not
  // prove that there is geometry in it.
  auto quad = std::make_unique<CPrimitivesContainer>(true, CPrimitivesContainer::PRIMITIVE_LIST);
  if (device == nullptr || !quad->CreateVertices(device, 4, sizeof(SWeatherVertex), 0) ||
      !quad->CreateIndices(device, 6, true))
    return quad;
  // The quad is 2s high and centred at height 3 - o. With s = 1 the upper quad (o = 0) spans 2 to
  // 4, and the lower one (o = 1.7) spans 0.3 to 2.3, which gives the overlap of 0.3. v grows
  // downwards, so the bottom corners take vh and the top ones 0.
  const SWeatherVertex vertices[4] = {{-s * a, 3.0f - s - o, 0.0f, 0.0f, vh},
                                      {-s * a, 3.0f + s - o, 0.0f, 0.0f, 0.0f},
                                      {s * a, 3.0f - s - o, 0.0f, uw, vh},
                                      {s * a, 3.0f + s - o, 0.0f, uw, 0.0f}};
  // Both triangles share the diagonal from corner 1 to corner 2 and wind the same way, so culling
  // treats the two halves alike.
  const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
  if (void* out = quad->LockVertices())
  {
    std::copy(vertices, vertices + 4, static_cast<SWeatherVertex*>(out));
    quad->UnlockVertices();
  }
  if (void* out = quad->LockIndices())
  {
    std::copy(indices, indices + 6, static_cast<uint16_t*>(out));
    quad->UnlockIndices();
  }
  return quad;
}
} // namespace

CWeatherBillboardType::CWeatherBillboardType(CGraphics* graphics) : CBillboardType(graphics)
{
  // Each instance registers the same address, since the queue belongs to the whole type and not to
  // one object.
  RegisterQueue(&s_WeatherQueue);
}

CWeatherBillboardType::~CWeatherBillboardType()
{
  // After an Unload the index list is empty and the declaration null, so nothing is released twice
  // here.
  ReleaseTextures();
  if (m_WeatherDeclaration != nullptr)
    m_WeatherDeclaration->Release();
}

void CWeatherBillboardType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TEXTUREFILE:
  {
    CString file;
    // A failed read adds no entry. The number of entries matters later, because Render chooses its
    // way of drawing the lower layer by it.
    if (reader.ReadString(file))
      m_TextureFiles.push_back(file);
    break;
  }
  case KEYWORD_ANIMATION:
    reader.ReadFloat(m_Animation);
    break;
  case KEYWORD_SIMPLE:
    reader.ReadBool(m_Simple);
    break;
  default:
    CBillboardType::ReadMember(reader, key);
    break;
  }
}

void CWeatherBillboardType::ReleaseTextures()
{
  CGraphics* graphics = GetGraphics();
  // Negative indices stand for textures that were not found and hold nothing to release. Clearing
  // the list afterwards makes a second call harmless.
  for (int32_t index : m_TextureIndices)
    if (index >= 0 && graphics != nullptr)
      graphics->GetTextureHandler().Release(index);
  m_TextureIndices.clear();
}

void CWeatherBillboardType::Unload(CGraphics*)
{
  ReleaseTextures();
  if (m_WeatherDeclaration != nullptr)
    m_WeatherDeclaration->Release();
  m_WeatherDeclaration = nullptr;
  m_Upper.reset();
  m_Lower.reset();
}

void CWeatherBillboardType::Load(CGraphics* graphics)
{
  // Without this a repeated Load would append a second set of indices behind the first and lose
  // the only pointer to the old declaration.
  Unload(graphics);
  CGraphics* owner = GetGraphics();
  IDirect3DDevice9* device = owner->GetDevice();
  TextureHandler& textures = owner->GetTextureHandler();
  m_WeatherEffect = owner->GetEffectHandler().Find(GetEffectFile(), GetEffectName(), device);
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
      D3DDECL_END(),
  };
  if (device != nullptr && FAILED(device->CreateVertexDeclaration(elements, &m_WeatherDeclaration)))
    m_WeatherDeclaration = nullptr;
  float offset = 0.0f;
  for (size_t i = 0; i < m_TextureFiles.size(); ++i)
  {
    const int32_t index = textures.Find(m_TextureFiles[i], true);
    // A failed lookup is stored too, which keeps index i in step with file i; Render then binds a
    // null texture for it.
    m_TextureIndices.push_back(index);
    uint32_t w = 0;
    uint32_t h = 0;
    if (index >= 0)
      textures.GetTextureSize(index, w, h);
    // The share of the texture's width that one frame covers, allowing for padding up to a power
    // of two. An image 300 wide in a 512 texture with 2 frames gives 300 / 512 / 2, about 0.29. An
    // unknown size gives 0 and avoids dividing by zero below.
    const float uw = w == 0 ? 0.0f
                            : static_cast<float>(w) / static_cast<float>(NextPowerOfTwo(w)) /
                                  static_cast<float>(GetFrameCount());
    const float vh = h == 0 ? 0.0f : static_cast<float>(h) / static_cast<float>(NextPowerOfTwo(h));
    const float aspect = h == 0 ? 0.0f : static_cast<float>(w) / static_cast<float>(h);
    m_FrameWidth = uw;
    if (i == 0)
    {
      m_Upper = MakeQuad(device, GetScale(), 0.0f, uw, vh, aspect);
      // Both of the looks that "simple" chooses between lie 0.3 into the upper quad.
      offset = 2.0f * GetScale() - 0.3f;
    }
    else if (i == 1)
      m_Lower = MakeQuad(device, GetScale(), offset, uw, vh, aspect);
  }
  // The lower quad is null when there are fewer than two textures.
  for (CPrimitivesContainer* quad : {m_Upper.get(), m_Lower.get()})
    if (quad != nullptr)
      quad->SetVertexDeclaration(m_WeatherDeclaration);
}

void CWeatherBillboardType::ReloadResources()
{
  CGraphics* owner = GetGraphics();
  owner->GetEffectHandler().Reload(GetEffectName(), owner->GetDevice());
  // The indices themselves stay as they are, so neither the list nor the quads need rebuilding.
  for (int32_t index : m_TextureIndices)
    if (index >= 0)
      owner->GetTextureHandler().LoadTexture(index, false);
}

void CWeatherBillboardType::BeginBillboards(CGraphics*)
{
  if (m_WeatherDeclaration != nullptr && GetGraphics()->GetDevice() != nullptr)
    GetGraphics()->GetDevice()->SetVertexDeclaration(m_WeatherDeclaration);
}

void CWeatherBillboardType::QueueBillboard(CBillboardObject* object) { s_WeatherQueue.push_back(object); }

std::vector<CBillboardObject*>& CWeatherBillboardType::GetWeatherQueue() { return s_WeatherQueue; }

void CWeatherBillboardType::DrawBillboard(int32_t animationFrame, CGraphics* graphics, IDirect3DDevice9* device,
                                          const Matrix4& world, float time, int32_t, int32_t, int32_t column,
                                          bool flip, float, const CColor&, float)
{
  // The animation frame picks the texture of the lower layer, while the column picks the frame
  // within the texture.
  Render(animationFrame, graphics, device, world, time, column, flip);
}

void CWeatherBillboardType::Render(int32_t textureIndex, CGraphics*, IDirect3DDevice9* device, const Matrix4& world,
                                   float time, int32_t frame, bool flip)
{
  CGraphics* owner = GetGraphics();
  ID3DXEffect* effect = owner->GetEffectHandler().GetEffect(m_WeatherEffect);
  CRenderView* view = owner->GetCurrentView();
  // Without textures there is no quad to draw.
  if (effect == nullptr || device == nullptr || view == nullptr || m_Upper == nullptr)
    return;
  effect->SetTechnique(effect->GetTechniqueByName(GetEffectName().GetCharPtr()));
  const Matrix4& viewMatrix = view->GetCamera().GetViewMatrix();
  const Matrix4 viewProjection = viewMatrix * view->GetCamera().GetProjectionMatrix();
  effect->SetMatrix(effect->GetParameterByName(nullptr, "ViewProjectionMatrix"), &viewProjection);
  Matrix4 placed = FacingMatrix(viewMatrix, world);
  // With row vectors the left matrix applies first, so the half turn happens about the quad's own
  // vertical axis before it is turned to the camera and placed.
  if (flip)
    placed = Matrix4::RotationY(PI) * placed;
  effect->SetMatrix(effect->GetParameterByName(nullptr, "WorldMatrix"), &placed);
  // Shifts the texture by whole frames: a width of 0.25 and frame 2 give 0.5. A negative frame
  // counts as the first.
  effect->SetFloat(effect->GetParameterByName(nullptr, "vXOffset"), m_FrameWidth * static_cast<float>(std::max(frame, 0)));
  effect->SetFloat(effect->GetParameterByName(nullptr, "vFlip"), flip ? -1.0f : 1.0f);
  D3DXHANDLE texture = effect->GetParameterByName(nullptr, "tex0");
  D3DXHANDLE timing = effect->GetParameterByName(nullptr, "vTime");
  TextureHandler& textures = owner->GetTextureHandler();
  // An index past the list or a texture that was not found yields null instead of reading out of
  // range.
  const auto textureOf = [&](size_t i)
  {
    const int32_t index = i < m_TextureIndices.size() ? m_TextureIndices[i] : -1;
    return index >= 0 ? textures.GetTexture(index) : nullptr;
  };
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  const int32_t count = GetTextureCount();
  // With exactly two textures the second is drawn with the running time, whatever textureIndex
  // says. From three on textureIndex selects the texture and time is held at 0; index 0 then draws
  // no lower layer, as that texture already belongs to the upper one.
  if (m_Lower != nullptr && count == 2)
  {
    effect->SetFloat(timing, time);
    effect->SetTexture(texture, textureOf(1));
    // Parameters changed between BeginPass and EndPass reach the device only through
    // CommitChanges, so each draw needs its own call after its last setting.
    effect->CommitChanges();
    m_Lower->Draw(device);
  }
  else if (m_Lower != nullptr && count >= 3 && textureIndex > 0)
  {
    effect->SetTexture(texture, textureOf(static_cast<size_t>(textureIndex)));
    effect->SetFloat(timing, 0.0f);
    effect->CommitChanges();
    m_Lower->Draw(device);
  }
  effect->SetTexture(texture, textureOf(0));
  // Time must be set back to 0, or the upper layer would inherit the value left by the lower one.
  effect->SetFloat(timing, 0.0f);
  effect->CommitChanges();
  m_Upper->Draw(device);
  effect->EndPass();
  effect->End();
}

void DrawWeatherBillboards(CGraphics* graphics)
{
  CBillboardType::RenderQueued(graphics, CWeatherBillboardType::GetWeatherQueue(), 0, 15);
}

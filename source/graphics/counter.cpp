/*
 * Draws the map's counters with their shields and texts, and tests whether a screen point hits
 * one. A counter type reads its settings from script, then builds the textures, effect and quad
 * that all its counter objects share. Rendering a counter, alone or through a stack, only stores
 * its matrix and appends it to one queue common to all counters. DrawQueuedCounters has to follow,
 * since it draws the queue and empties it: first the counters, then the shields, then the texts.
 * Place in the queue sets the depth bias, so later counters lie over earlier ones.
 */
#include "graphics/counter.h"

#include "config/maprenderingoptions.h"
#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "graphics/shield.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "scene/camera.h"
#include "scene/font.h"
#include "scene/renderview.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// The layout has to match the vertex declaration in CreateDeviceResources: position at byte 0,
// texture coordinates at byte 12.
struct SCounterVertex
{
  float x, y, z;
  float u, v;
};
// Five floats of four bytes. The size also serves as the vertex stride, so padding would break the
// match with the declaration.
static_assert(sizeof(SCounterVertex) == 20);

// The queue holds plain pointers and owns none of them, which is why the destructor of a counter
// takes it out. Nothing locks it, so queueing, drawing and destroying counters belong on one
// thread.
std::vector<CCounterObject*>& Queue()
{
  static std::vector<CCounterObject*> queue;
  return queue;
}

void SetDepthBias(IDirect3DDevice9* device, float bias)
{
  // Direct3D 9 takes this float state as a DWORD holding the float's bits. A numeric conversion
  // would turn the small fractions used here into 0.
  device->SetRenderState(D3DRS_DEPTHBIAS, std::bit_cast<DWORD>(bias));
}

// 0 and 1 both give 1, so the result can be divided by even when a texture has no size.
float PowerOfTwoAtLeast(uint32_t value) { return static_cast<float>(value < 2 ? 1u : NextPowerOfTwo(value)); }

// A 3-vector of its length 1; the zero vector stays.
Vector3 Normalised(const Vector3& v)
{
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? Vector3{v.x / length, v.y / length, v.z / length} : v;
}

// The camera that picks on the map: the graphical map's, else that of the graphics object's default view.
const CCamera* PickCamera(CGraphics* graphics)
{
  if (CTorGraphicalMap* map = GetTorGraphicalMap(); map != nullptr && map->GetCamera() != nullptr)
    return map->GetCamera();
  if (graphics != nullptr && graphics->GetDefaultView() != nullptr)
    return &graphics->GetDefaultView()->GetCamera();
  // Without a camera PickDistance reports a miss.
  return nullptr;
}
} // namespace

CCounterType::CCounterType(CTorGraphics* graphics) : m_Graphics(graphics) {}

// Textures go back through the graphics object, so that object has to outlive the type.
CCounterType::~CCounterType() { InvalidateDeviceObjects(); }

void CCounterType::ReadMember(ScriptReader& reader, int32_t key)
{
  float block[3] = {0.0f, 0.0f, 0.0f};
  switch (key)
  {
  case KEYWORD_SCALE:
    reader.ReadFloat(m_Scale);
    break;
  case KEYWORD_TEXTUREFILE:
    reader.ReadString(m_TextureFiles[0]);
    break;
  case KEYWORD_TEXTUREFILE2:
    reader.ReadString(m_TextureFiles[1]);
    break;
  case KEYWORD_TEXTUREFILE3:
    reader.ReadString(m_TextureFiles[2]);
    break;
  case KEYWORD_TEXTUREFILE4:
    reader.ReadString(m_TextureFiles[3]);
    break;
  case KEYWORD_EFFECT:
    reader.ReadString(m_EffectName);
    break;
  case KEYWORD_EFFECTFILE:
    reader.ReadString(m_EffectFile);
    break;
  case KEYWORD_FONT:
    reader.ReadString(m_FontName);
    break;
  case KEYWORD_NOOFFRAMES:
    // At least one frame: the frame width divides by it.
    reader.ReadInt(m_FrameCount, 1, 4096);
    break;
  case KEYWORD_OFFSET:
  case KEYWORD_OFFSET2:
  case KEYWORD_OFFSET3:
  {
    // The three keys share one path. The block starts with the present values, so a component the
    // reader does not write keeps its value.
    Vector3& offset = key == KEYWORD_OFFSET ? m_Offset : key == KEYWORD_OFFSET2 ? m_Offset2 : m_Offset3;
    block[0] = offset.x;
    block[1] = offset.y;
    block[2] = offset.z;
    reader.ReadVector3(block);
    offset = {block[0], block[1], block[2]};
    break;
  }
  case KEYWORD_SHIELDTYPE:
    // Only the first two components are used, as width and height; the third is dropped. The key's
    // mere presence turns the shield on for this type.
    block[0] = m_ShieldWidth;
    block[1] = m_ShieldHeight;
    reader.ReadVector3(block);
    m_ShieldWidth = block[0];
    m_ShieldHeight = block[1];
    m_HasShield = true;
    break;
  case KEYWORD_LEVEL_SCALE:
    reader.ReadFloat(m_LevelScale);
    break;
  case KEYWORD_SIZE:
    reader.ReadFloat(m_TextSize);
    break;
  case KEYWORD_COLOR1:
    reader.ReadObject(m_Colour1);
    break;
  case KEYWORD_COLOR2:
    reader.ReadObject(m_Colour2);
    break;
  default:
    CObjectType::ReadMember(reader, key);
    break;
  }
}

// The caller owns the new object. It keeps a pointer to this type, so the type has to live longer
// than its counters.
C3dObject* CCounterType::CreateInstance() { return new CCounterObject(this, m_Graphics); }

// Can be called again after InvalidateDeviceObjects or on top of existing resources: textures,
// effect and declaration are made only where missing, while the sizes, the quad and the font are
// renewed each time. The script has to be read first, since scale, file names and frame count all
// enter here.
void CCounterType::CreateDeviceResources()
{
  if (m_Graphics == nullptr)
    return;
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  // A file that does not load leaves no index, so that nothing of another texture is bound in its place.
  for (size_t i = 0; i < 4; ++i)
    if (m_Textures[i] < 0 && !m_TextureFiles[i].IsEmpty())
    {
      m_Textures[i] = textures.Find(m_TextureFiles[i], true, false);
      // An index alone does not prove that the texture loaded, so the texture itself is checked
      // and the index handed back if there is none.
      if (m_Textures[i] >= 0 && textures.GetTexture(m_Textures[i]) == nullptr)
      {
        textures.Release(m_Textures[i]);
        m_Textures[i] = -1;
      }
    }
  // An effect without a name of its own is looked up under its file name.
  if (m_EffectName.IsEmpty())
    m_EffectName = m_EffectFile;
  if (m_EffectIndex < 0 && !m_EffectFile.IsEmpty() && device != nullptr)
    m_EffectIndex = m_Graphics->GetEffectHandler().Find(m_EffectFile, m_EffectName, device);

  m_BackgroundWidth = 0;
  m_BackgroundHeight = 0;
  if (m_Textures[0] >= 0)
    textures.GetTextureSize(m_Textures[0], m_BackgroundWidth, m_BackgroundHeight);
  // With no background texture both sides count as 1, which gives a square quad and avoids a
  // division by zero.
  const float w = static_cast<float>(std::max(m_BackgroundWidth, 1u));
  const float h = static_cast<float>(std::max(m_BackgroundHeight, 1u));
  // The scale is half the quad's height, and the width follows the picture's proportions. With
  // scale 2 and a 128 x 64 background the half height is 2 and the half width 2 * 128 / 64 = 4.
  const float halfHeight = m_Scale;
  const float halfWidth = m_Scale * w / h;
  // The picture's share of a texture whose sides are rounded up to powers of two: a width of 300
  // in 512 gives u = 0.586, so the quad does not show the unused rest.
  const float u = w / PowerOfTwoAtLeast(static_cast<uint32_t>(w));
  const float v = h / PowerOfTwoAtLeast(static_cast<uint32_t>(h));
  uint32_t sizeWidth = 0;
  uint32_t sizeHeight = 0;
  if (m_Textures[2] >= 0)
    textures.GetTextureSize(m_Textures[2], sizeWidth, sizeHeight);
  // Width of one frame in texture coordinates, the frames lying side by side. A 300 wide picture
  // with 4 frames gives 300 / 512 / 4 = 0.146. Draw passes this on with the frame number. Without
  // a size texture it is 0.
  m_FrameWidth = sizeWidth == 0 ? 0.0f
                                : static_cast<float>(sizeWidth) / PowerOfTwoAtLeast(sizeWidth) /
                                      static_cast<float>(std::max(m_FrameCount, 1));

  if (device != nullptr)
  {
    m_Quad = std::make_unique<CPrimitivesContainer>(false, CPrimitivesContainer::PRIMITIVE_LIST);
    if (m_Declaration == nullptr)
    {
      const D3DVERTEXELEMENT9 elements[] = {
          {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
          {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
          D3DDECL_END(),
      };
      if (FAILED(device->CreateVertexDeclaration(elements, &m_Declaration)))
        m_Declaration = nullptr;
    }
    // Each step needs the one before it. If any fails the quad is dropped, and Draw then does
    // nothing for this type.
    if (m_Declaration != nullptr &&
        m_Quad->CreateVerticesWithDeclaration(m_Declaration, device, 4, static_cast<int32_t>(sizeof(SCounterVertex)),
                                              0, true) &&
        m_Quad->CreateIndices(device, 6, true))
    {
      // Order: lower left, upper left, lower right, upper right. Texture v grows downwards, so the
      // lower corners get v and the upper ones 0.
      const SCounterVertex vertices[4] = {{-halfWidth, -halfHeight, 0.0f, 0.0f, v},
                                          {-halfWidth, halfHeight, 0.0f, 0.0f, 0.0f},
                                          {halfWidth, -halfHeight, 0.0f, u, v},
                                          {halfWidth, halfHeight, 0.0f, u, 0.0f}};
      if (void* locked = m_Quad->LockVertices())
      {
        std::copy(std::begin(vertices), std::end(vertices), static_cast<SCounterVertex*>(locked));
        m_Quad->UnlockVertices();
      }
      // Two triangles sharing the edge from corner 1 to corner 2, both wound the same way, so
      // culling treats them alike.
      static constexpr uint16_t INDICES[6] = {0, 1, 2, 2, 1, 3};
      if (void* locked = m_Quad->LockIndices())
      {
        std::copy(std::begin(INDICES), std::end(INDICES), static_cast<uint16_t*>(locked));
        m_Quad->UnlockIndices();
      }
    }
    else
      m_Quad.reset();
  }
  // Without a font DrawTexts leaves out both texts, while counter and shield are still drawn.
  m_Font = m_FontName.IsEmpty() ? nullptr : m_Graphics->FindFont(m_FontName);
}

// May run more than once, as it does when the destructor follows an earlier call: each released
// item is marked as gone, so nothing is released twice. The effect index is kept, so a later
// CreateDeviceResources does not look the effect up again.
void CCounterType::InvalidateDeviceObjects()
{
  if (m_Graphics != nullptr)
    for (int32_t& texture : m_Textures)
    {
      if (texture >= 0)
        m_Graphics->GetTextureHandler().Release(texture);
      // No texture rather than the handler's first slot, which belongs to another.
      texture = -1;
    }
  if (m_Declaration != nullptr)
    m_Declaration->Release();
  m_Declaration = nullptr;
  m_Quad.reset();
}

// Opens the effect for a run of counters of this type. What is the same for the whole run, the
// declaration and the camera's matrix, is set once here; Draw sets what differs by counter.
// EndDraw has to close the run before another type begins.
void CCounterType::BeginDraw(CGraphics* graphics)
{
  IDirect3DDevice9* device = graphics->GetDevice();
  ID3DXEffect* effect = graphics->GetEffectHandler().GetEffect(m_EffectIndex);
  if (device == nullptr || effect == nullptr)
    return;
  if (m_Declaration != nullptr)
    device->SetVertexDeclaration(m_Declaration);
  if (const CRenderView* view = graphics->GetCurrentView() != nullptr ? graphics->GetCurrentView()
                                                                       : graphics->GetDefaultView())
  {
    Matrix4 viewProjection;
    Matrix4::Multiply(view->GetCamera().GetViewMatrix(), view->GetCamera().GetProjectionMatrix(), viewProjection);
    effect->SetMatrix(effect->GetParameterByName(nullptr, "ViewProjectionMatrix"), &viewProjection);
  }
  UINT passes = 0;
  // With flags 0 the effect saves the device state and restores it at End, so its settings do not
  // carry over to the shields and texts. Only the first pass is used.
  if (SUCCEEDED(effect->Begin(&passes, 0)))
    effect->BeginPass(0);
}

// Must run between BeginDraw and EndDraw. The scale goes to the effect as a parameter and is not
// multiplied into the matrix.
void CCounterType::Draw(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4& world, int32_t frame,
                        int32_t counterTexture, const CColor& countryColour, int32_t selection, float scale)
{
  ID3DXEffect* effect = graphics->GetEffectHandler().GetEffect(m_EffectIndex);
  if (effect == nullptr || m_Quad == nullptr)
    return;
  TextureHandler& textures = graphics->GetTextureHandler();
  // A missing texture is passed as null, which clears what the previous counter bound there.
  const auto texture = [&textures](int32_t index) { return index >= 0 ? textures.GetTexture(index) : nullptr; };
  effect->SetTexture(effect->GetParameterByName(nullptr, "BackgroundTex"), texture(m_Textures[0]));
  effect->SetTexture(effect->GetParameterByName(nullptr, "MaskTex"), texture(m_Textures[1]));
  effect->SetTexture(effect->GetParameterByName(nullptr, "SizeTex"), texture(m_Textures[2]));
  effect->SetTexture(effect->GetParameterByName(nullptr, "CounterTex"), texture(counterTexture));
  effect->SetFloat(effect->GetParameterByName(nullptr, "SizeOffset"), m_FrameWidth);
  effect->SetFloat(effect->GetParameterByName(nullptr, "SizeFrame"), static_cast<float>(frame));
  const ColorValues country = countryColour.GetComponents();
  const Vector4 countryVector{country.red, country.green, country.blue, country.alpha};
  effect->SetVector(effect->GetParameterByName(nullptr, "CountryColor"), &countryVector);
  const D3DXHANDLE selectionColour = effect->GetParameterByName(nullptr, "SelectionColor");
  const auto setColour = [&](const CColor& colour)
  {
    const ColorValues values = colour.GetComponents();
    const Vector4 vector{values.red, values.green, values.blue, values.alpha};
    effect->SetVector(selectionColour, &vector);
  };
  if (selection == CCounterObject::SELECTION_WHITE)
    setColour(CColor(1.0f, 1.0f, 1.0f, 1.0f));
  else if (selection == CCounterObject::SELECTION_COLOUR1)
    setColour(m_Colour1);
  else if (selection == CCounterObject::SELECTION_COLOUR2)
    setColour(m_Colour2);
  if (const D3DXHANDLE selected = effect->GetParameterByName(nullptr, "Selected"))
    effect->SetFloat(selected, selection >= 1 && selection <= 3 ? 1.0f : 0.0f);
  // Flat on the map: the quad's y runs up the map, its normal up.
  Matrix4 placed = world;
  placed.m[1][0] = 0.0f;
  placed.m[1][1] = 0.0f;
  placed.m[1][2] = 1.0f;
  placed.m[1][3] = 0.0f;
  placed.m[2][0] = 0.0f;
  placed.m[2][1] = -1.0f;
  placed.m[2][2] = 0.0f;
  placed.m[2][3] = 0.0f;
  effect->SetMatrix(effect->GetParameterByName(nullptr, "WorldMatrix"), &placed);
  // Pulses between 0.5 and 1: the absolute sine peaks every pi / 2, about 1.57 units of GetTime.
  if (const D3DXHANDLE intensity = effect->GetParameterByName(nullptr, "SelectionIntensity"))
    effect->SetFloat(intensity, std::fabs(std::sin(2.0f * GetTime())) * 0.5f + 0.5f);
  if (const D3DXHANDLE counterScale = effect->GetParameterByName(nullptr, "CounterScale"))
    effect->SetFloat(counterScale, scale);
  // Parameters changed inside an open pass reach the device only through this call; without it the
  // quad would be drawn with the previous counter's values.
  effect->CommitChanges();
  m_Quad->Draw(device);
}

void CCounterType::EndDraw(CGraphics* graphics)
{
  ID3DXEffect* effect = graphics->GetEffectHandler().GetEffect(m_EffectIndex);
  if (effect == nullptr)
    return;
  effect->EndPass();
  effect->End();
}

// Projects a camera-facing rectangle at the counter's position to the screen, then refines a hit
// inside it by the mask texture. Of the world matrix only the position counts; the size comes from
// the type's scale times the given one. The texel is written only when the point is inside and a
// mask with a size exists.
bool CCounterType::HitTest(float x, float y, const Matrix4& world, float scale, const CCamera& camera,
                           CPoint<int32_t> screen, CPoint<uint16_t>* texel) const
{
  Matrix4 billboard = camera.GetInverseViewMatrix();
  // The inverse view matrix brings the camera's axes in its first three rows; its own position is
  // replaced by the counter's.
  billboard.m[0][3] = billboard.m[1][3] = billboard.m[2][3] = 0.0f;
  billboard.m[3][0] = world.m[3][0];
  billboard.m[3][1] = world.m[3][1];
  billboard.m[3][2] = world.m[3][2];
  billboard.m[3][3] = 1.0f;
  Matrix4 viewProjection;
  Matrix4::Multiply(camera.GetViewMatrix(), camera.GetProjectionMatrix(), viewProjection);
  Matrix4 transform;
  Matrix4::Multiply(billboard, viewProjection, transform);
  const float w = static_cast<float>(std::max(m_BackgroundWidth, 1u));
  const float h = static_cast<float>(std::max(m_BackgroundHeight, 1u));
  const float halfHeight = m_Scale * scale;
  const float halfWidth = halfHeight * w / h;
  const auto project = [&](float cx, float cy)
  {
    // The corner's z is 0, so row 2 of the matrix plays no part.
    const float px = cx * transform.m[0][0] + cy * transform.m[1][0] + transform.m[3][0];
    const float py = cx * transform.m[0][1] + cy * transform.m[1][1] + transform.m[3][1];
    const float pw = cx * transform.m[0][3] + cy * transform.m[1][3] + transform.m[3][3];
    const float divisor = pw != 0.0f ? pw : 1.0f;
    // Maps -1 to 1 onto the screen, with y turned over because screen rows count downwards. On a
    // screen 800 wide, 0.5 becomes (0.5 + 1) * 800 * 0.5 = 600.
    return CPoint<float>((px / divisor + 1.0f) * static_cast<float>(screen.x) * 0.5f,
                         (1.0f - py / divisor) * static_cast<float>(screen.y) * 0.5f);
  };
  // The rectangle is parallel to the screen, so two opposite corners are enough to give its
  // bounds.
  const CPoint<float> low = project(-halfWidth, -halfHeight);
  const CPoint<float> high = project(halfWidth, halfHeight);
  const float x1 = std::min(low.x, high.x);
  const float x2 = std::max(low.x, high.x);
  const float top = std::min(low.y, high.y);
  const float bottom = std::max(low.y, high.y);
  // Strict comparisons: a point on the edge misses, and an empty rectangle never passes, so the
  // divisions below cannot be by zero.
  if (!(x1 < x && x < x2 && top < y && y < bottom))
    return false;
  IDirect3DTexture9* mask =
      m_Graphics != nullptr && m_Textures[1] >= 0
          ? dynamic_cast<IDirect3DTexture9*>(m_Graphics->GetTextureHandler().GetTexture(m_Textures[1]))
          : nullptr;
  D3DSURFACE_DESC desc{};
  // Without a readable mask the whole rectangle counts as hit. The same holds below for other
  // pixel formats and for a failed lock.
  if (mask == nullptr || FAILED(mask->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0)
    return true;
  const auto tx = static_cast<uint32_t>(std::floor((x - x1) / (x2 - x1) * static_cast<float>(desc.Width)));
  const auto ty = static_cast<uint32_t>(std::floor((y - top) / (bottom - top) * static_cast<float>(desc.Height)));
  if (texel != nullptr)
    *texel = CPoint<uint16_t>(static_cast<uint16_t>(tx), static_cast<uint16_t>(ty));
  if (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8)
    return true;
  D3DLOCKED_RECT locked{};
  if (FAILED(mask->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return true;
  // Rows are Pitch bytes apart, which may exceed width * 4. The clamp catches a quotient that
  // rounds up to the texture's full size.
  const auto* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(std::min(ty, desc.Height - 1)) *
                                                                    static_cast<size_t>(locked.Pitch);
  // Blue, green, red, alpha in memory: red is the third byte.
  const uint8_t red = row[static_cast<size_t>(std::min(tx, desc.Width - 1)) * 4 + 2];
  // The red value is copied out first, because the locked memory may not be read after this call.
  mask->UnlockRect(0);
  return red != 0;
}

CCounterObject::CCounterObject(CCounterType* type, CTorGraphics* graphics)
    : C3dVisibleObject(type), m_Type(type), m_Graphics(graphics)
{
  Show();
  if (graphics != nullptr && type != nullptr)
  {
    // The shield is sized in the type's scale, like the quad. It is made even if the type shows
    // none; DrawQueuedCounters checks that.
    m_Shield = std::make_unique<CShield3dObject>(graphics, &graphics->GetFlagTextureMap(), nullptr, true,
                                                 type->GetShieldWidth() * type->GetScale(),
                                                 type->GetShieldHeight() * type->GetScale());
    // If no such object type is found, the arrow stays null and Render leaves it out.
    if (auto* arrowType = dynamic_cast<C3dObjectType*>(graphics->FindObjectType("counter_arrow")))
      m_Arrow.reset(arrowType->CreateInstance());
  }
}

CCounterObject::~CCounterObject()
{
  // A counter that dies before its queue is drawn leaves it.
  auto& queue = Queue();
  // Takes out every entry of this counter, since one rendered twice before the drawing is queued
  // twice.
  queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
}

const std::vector<CCounterObject*>& CCounterObject::GetQueue() { return Queue(); }

void CCounterObject::ClearQueue() { Queue().clear(); }

// Queues the counter instead of drawing it; the arrow alone is rendered at once. The matrix is
// stored in the object and read when the queue is drawn, so a second call before then moves both
// entries.
void CCounterObject::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time,
                            uint16_t frame, int32_t reserved)
{
  if (!IsVisible() || world == nullptr)
    return;
  SetWorldMatrix(*world);
  Queue().push_back(this);
  // A counter rendered on its own is on top. A stack corrects this right after the call.
  m_OnTop = true;
  if (m_ShowArrow && m_Arrow != nullptr)
  {
    m_Arrow->SetWorldMatrix(*world);
    m_Arrow->SetScale(GetScaleFactor());
    m_Arrow->Render(graphics, device, world, time, frame, reserved);
  }
}

// Tests against the matrix stored by the last Render. A miss gives -1; a hit gives 1.1 for stack
// index 0, 1.2 for index 1 and so on.
float CCounterObject::PickDistance(float x, float y, const Matrix4*, float, float, float, SPickRecord*, bool)
{
  const CCamera* camera = PickCamera(m_Graphics);
  if (m_Type == nullptr || camera == nullptr || m_Graphics == nullptr)
    return -1.0f;
  CPoint<int32_t> screen;
  m_Graphics->GetScreenSize(screen);
  if (!m_Type->HitTest(x, y, GetWorldMatrix(), GetScaleFactor(), *camera, screen))
    return -1.0f;
  return 1.0f + 0.1f * static_cast<float>(m_StackIndex + 1);
}

void CCounterObject::SetShieldFlag(int32_t flagKey)
{
  if (m_Shield != nullptr)
    m_Shield->SetFlag(flagKey);
}

// Level 1 gives 1, and each further level adds the same step. With a level scale of 0.1 and a
// counter scale of 1, level 3 gives 2 * 0.1 + 1 = 1.2.
float CCounterObject::GetScaleFactor() const
{
  const float levelScale = m_Type != nullptr ? m_Type->GetLevelScale() : 0.0f;
  return static_cast<float>(m_Level - 1) * levelScale * GetCounterScale() + 1.0f;
}

void CCounterObject::DrawCounter(CGraphics* graphics, IDirect3DDevice9* device)
{
  if (m_Type != nullptr)
    m_Type->Draw(graphics, device, GetWorldMatrix(), m_Level, m_CounterTexture, m_CountryColour, m_Selection,
                 GetScaleFactor());
}

void CCounterObject::DrawTexts(CGraphics* graphics, IDirect3DDevice9* device)
{
  if (!m_OnTop || (m_Text1.IsEmpty() && m_Text2.IsEmpty()) || m_Type == nullptr || m_Type->GetFont() == nullptr)
    return;
  const CRenderView* view = graphics->GetCurrentView() != nullptr ? graphics->GetCurrentView() : graphics->GetDefaultView();
  if (view == nullptr)
    return;
  const Matrix4& viewMatrix = view->GetCamera().GetViewMatrix();
  // The view matrix holds the camera's up axis in column 1 and its right axis in column 0.
  const Vector3 up = Normalised({viewMatrix.m[0][1], viewMatrix.m[1][1], viewMatrix.m[2][1]});
  const Vector3 right = Normalised({viewMatrix.m[0][0], viewMatrix.m[1][0], viewMatrix.m[2][0]});
  device->SetTransform(D3DTS_WORLD, &GetWorldMatrix());
  // Offsets and text sizes are in tenths of the type's scale and grow with the level, so the texts
  // keep their place on a larger counter.
  const float h = m_Type->GetScale() * 0.1f;
  const float k = GetScaleFactor();
  const auto scaled = [h, k](const Vector3& offset) { return Vector3{offset.x * h * k, offset.y * h * k, offset.z * h * k}; };
  CFont* font = m_Type->GetFont();
  if (!m_Text1.IsEmpty())
    font->DrawText3d(m_Text1.GetCharPtr(), 0, 320.0f, scaled(m_Type->GetOffset2()), up, right,
                     h * m_Type->GetTextSize() * k, 1.0f, 0, 15);
  // The axes are turned a quarter: right stands in for up, and down for right. This text's size is
  // fixed at 3.5, while the first takes the type's.
  if (!m_Text2.IsEmpty())
    font->DrawText3d(m_Text2.GetCharPtr(), 0, 320.0f, scaled(m_Type->GetOffset3()), right,
                     Vector3{-up.x, -up.y, -up.z}, h * 3.5f * k, 1.0f, 0, 15);
}

// The new counter goes to the end of the list, which is the top of the stack. A unit has one
// counter, so an earlier one is taken out first. The stack does not own the counters; a null
// counter changes nothing.
void CCounterStack::AddCounter(int32_t unitId, int32_t counterStyle, CCounterObject* counter)
{
  if (counter == nullptr)
    return;
  RemoveCounter(unitId);
  counter->SetCounterStyle(counterStyle);
  m_Counters.push_back(counter);
  m_ByUnit[unitId] = counter;
}

void CCounterStack::RemoveCounter(int32_t unitId)
{
  const auto found = m_ByUnit.find(unitId);
  if (found == m_ByUnit.end())
    return;
  // The list entry goes first, because the map entry holds the pointer to look for.
  m_Counters.remove(found->second);
  m_ByUnit.erase(found);
}

// Puts the highest stack index last, on top. Render does not sort, so this has to be called after
// indices change.
void CCounterStack::SortCounters()
{
  // std::list::sort is stable.
  m_Counters.sort([](const CCounterObject* a, const CCounterObject* b) { return a->GetStackIndex() < b->GetStackIndex(); });
}

bool CCounterStack::IsTopCounter(const CCounterObject* counter) const
{
  return !m_Counters.empty() && m_Counters.back() == counter;
}

// Queues the topmost counters from the lowest shown to the top one, so that the top one is drawn
// last. A collapsed stack of 4 skips positions 0 to 2 and shows only the last.
void CCounterStack::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time,
                           uint16_t frame, int32_t reserved)
{
  if (world == nullptr)
    return;
  const auto count = static_cast<int32_t>(m_Counters.size());
  const int32_t shown = m_Expanded ? std::min(count, EXPANDED_COUNT) : std::min(count, 1);
  Matrix4 placed = *world;
  placed.m[3][1] += 2.0f;
  placed.m[3][3] = 1.0f;
  int32_t position = 0;
  for (CCounterObject* counter : m_Counters)
  {
    if (position++ < count - shown)
      continue;
    counter->Render(graphics, device, &placed, time, frame, reserved);
    // Has to come after Render, which marks the counter as on top. The flag is read when the queue
    // is drawn and keeps the shields and texts of covered counters away.
    counter->SetOnTop(false);
    // Fans the stack out: the third counter shown lies 0.6 lower in x and 0.6 higher in z than the
    // first.
    placed.m[3][0] -= 0.3f;
    placed.m[3][2] += 0.3f;
  }
  if (!m_Counters.empty())
    m_Counters.back()->SetOnTop(true);
}

void DrawQueuedCounters(CGraphics* graphics)
{
  std::vector<CCounterObject*>& queue = Queue();
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  if (queue.empty() || device == nullptr)
  {
    // Emptied even when nothing can be drawn, so entries do not pile up from frame to frame.
    queue.clear();
    return;
  }
  // Each counter is drawn inside a begin and end of its own type's effect.
  CCounterType* begun = nullptr;
  for (size_t i = 0; i < queue.size(); ++i)
  {
    CCounterObject* counter = queue[i];
    // Neighbours of one type share a begin and end. The queue is not sorted by type, as its order
    // decides what covers what: types A, A, B, A take three begins.
    if (counter->GetCounterType() != begun)
    {
      if (begun != nullptr)
        begun->EndDraw(graphics);
      begun = counter->GetCounterType();
      if (begun != nullptr)
        begun->BeginDraw(graphics);
    }
    // A more negative bias is nearer the viewer, so later entries win where counters lie at the
    // same depth.
    SetDepthBias(device, -0.0001f * static_cast<float>(i));
    counter->DrawCounter(graphics, device);
  }
  if (begun != nullptr)
    begun->EndDraw(graphics);

  for (size_t i = 0; i < queue.size(); ++i)
  {
    CCounterObject* counter = queue[i];
    // Half a step in front of its own counter and behind the next: counter 2 has -0.0002, its
    // shield and texts -0.00025, counter 3 -0.0003.
    SetDepthBias(device, -0.00005f - 0.0001f * static_cast<float>(i));
    CCounterType* type = counter->GetCounterType();
    if (!counter->IsOnTop() || type == nullptr || !type->HasShield() || counter->GetShield() == nullptr)
      continue;
    Matrix4 placed = counter->GetWorldMatrix();
    // The same unit as in DrawTexts. With type scale 2 and factor 1.5 the step is 0.3, so an
    // offset of 10 moves the shield by 3.
    const float step = type->GetScale() * 0.1f * counter->GetScaleFactor();
    placed.m[3][0] += type->GetOffset().x * step;
    placed.m[3][1] += type->GetOffset().y * step;
    placed.m[3][2] += type->GetOffset().z * step;
    counter->GetShield()->Render(graphics, device, &placed, 0.0f, counter->GetShield()->GetFrame(), 0);
  }

  for (size_t i = 0; i < queue.size(); ++i)
  {
    SetDepthBias(device, -0.00005f - 0.0001f * static_cast<float>(i));
    queue[i]->DrawTexts(graphics, device);
  }
  // The bias is device state and would otherwise shift whatever is drawn next.
  SetDepthBias(device, 0.0f);
  queue.clear();
}

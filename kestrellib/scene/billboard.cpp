/*
 * Billboards gathered during the scene pass are drawn later in one batch. Load prepares what the
 * billboards of a type share: texture, effect, vertex declaration, label font and a quad cut to
 * one frame of the strip. The object holds its own state, such as rotation, flip and animation
 * frame. Render appends the object to a queue, and RenderQueued draws that queue between
 * BeginBillboards and EndBillboards, then the labels. DrawBillboard relies on the pass being open.
 * Picking takes another route: it projects the square to the screen and reads the alpha of the
 * texel that was hit.
 */
#include "scene/billboard.h"

#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/camera.h"
#include "scene/font.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr float HALF_PI = 1.5707964f;

// Holds plain pointers without owning them; a billboard takes itself out in its destructor.
std::vector<CBillboardObject*> s_Queue;
// The list is built on the first call, so a queue registered during static initialisation
// elsewhere still finds it ready, with s_Queue as its first entry.
std::vector<std::vector<CBillboardObject*>*>& Queues()
{
  static std::vector<std::vector<CBillboardObject*>*> queues{&s_Queue};
  return queues;
}
// Each billboard's generator its own seed.
uint32_t s_NextSeed = 1;

// Three floats and then two, 20 bytes in all. Load's vertex declaration puts the texture
// coordinate at offset 12, so the order and types here have to change together with it.
struct SBillboardVertex
{
  float x, y, z;
  float u, v;
};

// Answers false and leaves both matrices untouched when there is no graphics object or no current
// view.
bool CurrentCamera(CGraphics* graphics, Matrix4& view, Matrix4& projection)
{
  CRenderView* current = graphics != nullptr ? graphics->GetCurrentView() : nullptr;
  if (current == nullptr)
    return false;
  view = current->GetCamera().GetViewMatrix();
  projection = current->GetCamera().GetProjectionMatrix();
  return true;
}

// A zero vector comes back unchanged, which avoids dividing by its length.
Vector3 Normalised(Vector3 v)
{
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? Vector3{v.x / length, v.y / length, v.z / length} : v;
}
} // namespace

// Vectors are rows here, so the columns of the view's rotation part are the camera's axes
// expressed in world space. They can be read off without inverting the matrix.
void CameraAxes(const Matrix4& view, Vector3& up, Vector3& right)
{
  up = Normalised({view.m[0][1], view.m[1][1], view.m[2][1]});
  right = Normalised({view.m[0][0], view.m[1][0], view.m[2][0]});
}

CBillboardType::CBillboardType(CGraphics* graphics) : m_Graphics(graphics) {}

// After Unload the texture index is -1 and the declaration null, so neither is released a second
// time here.
CBillboardType::~CBillboardType()
{
  ReleaseDeclaration();
  delete m_Quad;
  if (m_TextureIndex >= 0 && m_Graphics != nullptr)
    m_Graphics->GetTextureHandler().Release(m_TextureIndex);
}

// Setting the pointer to null lets Load, Unload and the destructor call this in any order without
// a double release.
void CBillboardType::ReleaseDeclaration()
{
  if (m_Declaration != nullptr)
    m_Declaration->Release();
  m_Declaration = nullptr;
}

void CBillboardType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NOOFFRAMES:
    // The frame step divides by the count.
    reader.ReadInt(m_FrameCount, 1, 0xFFFF);
    break;
  case KEYWORD_FONT:
    reader.ReadString(m_FontName);
    break;
  case KEYWORD_TEXTUREFILE:
    reader.ReadString(m_TextureFile);
    break;
  case KEYWORD_EFFECT:
    reader.ReadString(m_EffectName);
    break;
  case KEYWORD_EFFECTFILE:
    reader.ReadString(m_EffectFile);
    break;
  case KEYWORD_SCALE:
    reader.ReadFloat(m_Scale);
    break;
  case KEYWORD_OFFSET:
    reader.ReadFloat(m_Offset);
    break;
  case KEYWORD_OFFSET2:
    reader.ReadVector3(m_TextOffset);
    break;
  case KEYWORD_FONT_SIZE:
  {
    float size = 0.0f;
    char rest = 0;
    // The extra %c catches trailing characters: "12.5" converts one field and is accepted, "12px"
    // converts two and "abc" none, and both of those are reported as malformed while the old size
    // stays.
    if (std::sscanf(reader.GetValueToken().GetText(), "%f%c", &size, &rest) == 1)
      m_FontSize = size;
    else
      reader.ReportMalformed();
    break;
  }
  default:
    C3dObjectType::ReadMember(reader, key);
    break;
  }
}

// May run again on a loaded type: a texture index already held is kept, while the declaration and
// the quad are released and built anew.
void CBillboardType::Load(CGraphics* graphics)
{
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  if (m_TextureIndex < 0 && !m_TextureFile.IsEmpty())
    m_TextureIndex = textures.Find(m_TextureFile, true);
  m_EffectHandle = m_Graphics->GetEffectHandler().Find(m_EffectFile, m_EffectName, device);
  ReleaseDeclaration();
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
      D3DDECL_END(),
  };
  if (device != nullptr && FAILED(device->CreateVertexDeclaration(elements, &m_Declaration)))
    m_Declaration = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  if (m_TextureIndex >= 0)
    textures.GetTextureSize(m_TextureIndex, width, height);
  // The step is the share of the padded texture width that one frame covers. A strip 300 wide with
  // 4 frames is padded to 512, giving 300 / 512 / 4, about 0.146. The lower bound of 1 keeps the
  // divisor above zero when there is no texture, and the step is then 0.
  const float padded = static_cast<float>(std::max(NextPowerOfTwo(width), 1u));
  m_FrameStep = static_cast<float>(width) / padded / static_cast<float>(m_FrameCount);
  delete m_Quad;
  m_Quad = new CPrimitivesContainer(true, CPrimitivesContainer::PRIMITIVE_LIST);
  if (device == nullptr || !m_Quad->CreateVertices(device, 4, sizeof(SBillboardVertex), 0) ||
      !m_Quad->CreateIndices(device, 6, true))
    return;
  m_Quad->SetVertexDeclaration(m_Declaration);
  const float s = m_Scale;
  // A square of side 2 * m_Scale around the origin, listed bottom left, top left, bottom right,
  // top right. The v coordinate is 0 at the top edge, and u spans the first frame only;
  // DrawBillboard passes the shift to other columns to the effect.
  const SBillboardVertex vertices[4] = {
      {-s, -s, 0.0f, 0.0f, 1.0f}, {-s, s, 0.0f, 0.0f, 0.0f}, {s, -s, 0.0f, m_FrameStep, 1.0f}, {s, s, 0.0f, m_FrameStep, 0.0f}};
  // Two triangles sharing the diagonal between corners 1 and 2, both wound clockwise so that
  // culling treats them alike.
  const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
  if (void* out = m_Quad->LockVertices())
  {
    std::copy(vertices, vertices + 4, static_cast<SBillboardVertex*>(out));
    m_Quad->UnlockVertices();
  }
  if (void* out = m_Quad->LockIndices())
  {
    std::copy(indices, indices + 6, static_cast<uint16_t*>(out));
    m_Quad->UnlockIndices();
  }
  m_Font = m_FontName.IsEmpty() ? nullptr : m_Graphics->FindFont(m_FontName);
}

// Resetting the index to -1 makes the next Load look the texture up again.
void CBillboardType::Unload(CGraphics* graphics)
{
  if (m_TextureIndex >= 0)
    m_Graphics->GetTextureHandler().Release(m_TextureIndex);
  m_TextureIndex = -1;
  ReleaseDeclaration();
}

C3dObject* CBillboardType::CreateInstance() { return new CBillboardObject(this, m_Graphics); }

// Goes through SetType so that the object's base class and its own m_Type change together.
void CBillboardType::Assign(C3dObject* object)
{
  if (object != nullptr)
    object->SetType(this);
}

void CBillboardType::QueueBillboard(CBillboardObject* object) { s_Queue.push_back(object); }

std::vector<CBillboardObject*>& CBillboardType::GetQueue() { return s_Queue; }

// A queue registered twice is kept once. Only its address is stored, so it has to outlive the
// billboards, whose destructors walk the whole list.
void CBillboardType::RegisterQueue(std::vector<CBillboardObject*>* queue)
{
  if (std::find(Queues().begin(), Queues().end(), queue) == Queues().end())
    Queues().push_back(queue);
}

// The inverse of the view is the camera's own placement, and its rotation lays the quad parallel
// to the screen. Only the position is taken from the world matrix, so its rotation and scale have
// no effect. A view that cannot be inverted leaves the quad unturned. The last column is forced to
// 0, 0, 0, 1 to keep the matrix affine.
Matrix4 CBillboardType::FacingMatrix(const Matrix4& view, const Matrix4& world)
{
  Matrix4 facing = view;
  if (!facing.Invert())
    facing.SetIdentity();
  facing.m[3][0] = world.m[3][0];
  facing.m[3][1] = world.m[3][1];
  facing.m[3][2] = world.m[3][2];
  facing.m[3][3] = 1.0f;
  facing.m[0][3] = 0.0f;
  facing.m[1][3] = 0.0f;
  facing.m[2][3] = 0.0f;
  return facing;
}

// Sets what the whole batch shares: the declaration, the technique and the view-projection matrix.
// The matrices of single billboards follow in DrawBillboard. Only pass 0 is run, whatever number
// Begin reports.
void CBillboardType::BeginBillboards(CGraphics* graphics)
{
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  ID3DXEffect* effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectHandle);
  Matrix4 view;
  Matrix4 projection;
  if (device == nullptr || effect == nullptr || !CurrentCamera(m_Graphics, view, projection))
    return;
  device->SetVertexDeclaration(m_Declaration);
  effect->SetTechnique(effect->GetTechniqueByName("standard"));
  const Matrix4 viewProjection = view * projection;
  effect->SetMatrix(effect->GetParameterByName(nullptr, "ViewProjectionMatrix"), &viewProjection);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
}

// The current view is asked for again, so it should stay in place from BeginBillboards until here
// for the pass to be closed.
void CBillboardType::EndBillboards()
{
  ID3DXEffect* effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectHandle);
  Matrix4 view;
  Matrix4 projection;
  if (effect == nullptr || !CurrentCamera(m_Graphics, view, projection))
    return;
  effect->EndPass();
  effect->End();
}

void CBillboardType::DrawBillboard(int32_t, CGraphics* graphics, IDirect3DDevice9* device, const Matrix4& world,
                                   float, int32_t highlight, int32_t, int32_t column, bool flip, float rotation,
                                   const CColor&, float scale)
{
  ID3DXEffect* effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectHandle);
  Matrix4 view;
  Matrix4 projection;
  if (effect == nullptr || device == nullptr || m_Quad == nullptr || !CurrentCamera(m_Graphics, view, projection))
    return;
  effect->SetFloat(effect->GetParameterByName(nullptr, "vMultiplier"), highlight == 1 ? 1.5f : 1.0f);
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  effect->SetTexture(effect->GetParameterByName(nullptr, "tex0"),
                     m_TextureIndex >= 0 ? textures.GetTexture(m_TextureIndex) : nullptr);
  Matrix4 local;
  D3DXMatrixTranslation(&local, m_Offset, 0.0f, 0.0f);
  // With row vectors the leftmost matrix applies first: the quad is shifted along x, then spun
  // around the anchor, then turned to the camera. The shift therefore swings with the rotation;
  // after a quarter turn it runs along the screen's vertical.
  const Matrix4 turned = local * Matrix4::RotationZ(rotation);
  const Matrix4 placed = turned * FacingMatrix(view, world);
  effect->SetMatrix(effect->GetParameterByName(nullptr, "WorldMatrix"), &placed);
  // A negative column counts as 0. With a step of 0.25, column 2 gives an offset of 0.5.
  effect->SetFloat(effect->GetParameterByName(nullptr, "vXOffset"), m_FrameStep * static_cast<float>(std::max(column, 0)));
  effect->SetFloat(effect->GetParameterByName(nullptr, "vScale"), scale);
  effect->SetFloat(effect->GetParameterByName(nullptr, "vFlip"), flip ? -1.0f : 1.0f);
  // Parameters changed inside an open pass reach the device only through this call; without it the
  // quad would be drawn with the preceding values.
  effect->CommitChanges();
  m_Quad->Draw(device);
}

bool CBillboardType::HitTest(float x, float y, const Matrix4& world, int32_t frame, float scale)
{
  Matrix4 view;
  Matrix4 projection;
  if (!CurrentCamera(m_Graphics, view, projection) || m_TextureIndex < 0)
    return false;
  const Matrix4 k = FacingMatrix(view, world) * view * projection;
  uint32_t width = 0;
  uint32_t height = 0;
  m_Graphics->GetTextureHandler().GetTextureSize(m_TextureIndex, width, height);
  if (height == 0)
    return false;
  // One frame's width sets the proportions. A strip of 128 by 64 texels with 4 frames has frames
  // 32 wide, so the half width is 32 / 64, half of the half height. The test on height above keeps
  // this division defined.
  const uint32_t frameWidth = width / static_cast<uint32_t>(m_FrameCount);
  const float h = m_Scale * scale;
  const float v = h * static_cast<float>(frameWidth) / static_cast<float>(height);
  CPoint<int32_t> screen;
  m_Graphics->GetScreenSize(screen);
  // Maps a corner to pixels: after the division by w the range -1 to 1 spans the screen, with y
  // turned over because pixels count downwards. On an 800 by 600 screen, (0.5, 0.5) lands on (600,
  // 150). A w of 0 cannot be divided by and ends the test as a miss.
  const auto project = [&](float px, float py, float& sx, float& sy)
  {
    Vector4 corner{px, py, 0.0f, 1.0f};
    corner.Transform(k);
    if (corner.w == 0.0f)
      return false;
    sx = (corner.x / corner.w + 1.0f) * static_cast<float>(screen.x) * 0.5f;
    sy = (1.0f - corner.y / corner.w) * static_cast<float>(screen.y) * 0.5f;
    return true;
  };
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  if (!project(-v, -h, left, bottom) || !project(v, h, right, top))
    return false;
  // Also rejects a square whose projected corners come out swapped, and guarantees that both
  // divisors below are greater than zero.
  if (!(left < x && x < right && top < y && y < bottom))
    return false;
  const auto tx = static_cast<int16_t>((x - left) / (right - left) * static_cast<float>(frameWidth));
  const auto ty = static_cast<int16_t>((y - top) / (bottom - top) * static_cast<float>(height));
  return !IsTexelTransparent(tx, ty, frame > 0 ? frame - 1 : 0);
}

// Whatever keeps the texel from being read, such as a missing texture or a failed lock, answers
// true, so the pick misses.
bool CBillboardType::IsTexelTransparent(int16_t x, int16_t y, int32_t frame)
{
  auto* texture = m_TextureIndex >= 0 ? dynamic_cast<IDirect3DTexture9*>(m_Graphics->GetTextureHandler().GetTexture(m_TextureIndex))
                                      : nullptr;
  if (texture == nullptr || x < 0 || y < 0)
    return true;
  D3DSURFACE_DESC desc{};
  if (FAILED(texture->GetLevelDesc(0, &desc)))
    return true;
  // Multiplying before dividing keeps the integer result exact for longer: in a strip 256 wide
  // with 4 frames, frame 2 and x 5 give 2 * 256 / 4 + 5 = 133.
  const auto column = static_cast<uint32_t>(frame) * desc.Width / static_cast<uint32_t>(m_FrameCount) + static_cast<uint32_t>(x);
  const auto row = static_cast<uint32_t>(y);
  // A texel off the texture is clear rather than read past it.
  if (column >= desc.Width || row >= desc.Height)
    return true;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return true;
  const auto* bits = static_cast<const uint8_t*>(locked.pBits);
  uint32_t alpha = 0;
  // DXT3 stores blocks of 4 by 4 texels in 16 bytes, the first 8 holding four bits of alpha per
  // texel, and the pitch covers a row of blocks. Column 6, row 5 lies in block (1, 1) at index 2 +
  // 1 * 4 = 6, the low half of byte 3. The other branch reads byte 3 of a four-byte texel.
  if (desc.Format == D3DFMT_DXT3)
  {
    const uint8_t* block = bits + static_cast<size_t>(row / 4) * static_cast<size_t>(locked.Pitch) + (column / 4) * 16;
    const uint32_t index = (column % 4) + (row % 4) * 4;
    const uint8_t pair = block[index / 2];
    alpha = index % 2 == 0 ? pair & 0x0F : pair >> 4;
  }
  else
    alpha = bits[static_cast<size_t>(row) * static_cast<size_t>(locked.Pitch) + column * 4 + 3];
  texture->UnlockRect(0);
  return alpha == 0;
}

void CBillboardType::RenderQueued(CGraphics* graphics, std::vector<CBillboardObject*>& queue, int32_t reserved,
                                  int32_t top)
{
  if (queue.empty())
    return;
  // Drawing may not change the list being walked.
  const std::vector<CBillboardObject*> drawn = queue;
  // Cleared before drawing, so a billboard queued meanwhile waits for the next call. The copy is
  // not reached by a billboard's destructor, so none of the drawn objects may be destroyed until
  // the labels are done.
  queue.clear();
  // The first billboard's type opens the pass for the whole queue. Parameters set by DrawBillboard
  // act on that pass only where the object's type uses the same effect.
  CBillboardType* first = drawn.front()->GetBillboardType();
  if (first != nullptr)
    first->BeginBillboards(graphics);
  for (CBillboardObject* object : drawn)
    object->UpdateAndDraw(object->GetTime());
  if (first != nullptr)
    first->EndBillboards();
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  for (CBillboardObject* object : drawn)
    object->DrawLabel(graphics, device, reserved, top);
}

void CBillboardType::RenderAll(CGraphics* graphics) { RenderQueued(graphics, s_Queue, 0, 15); }

CBillboardObject::CBillboardObject(CBillboardType* type, CGraphics* graphics)
    : C3dVisibleObject(type), m_Type(type), m_Graphics(graphics), m_Random(s_NextSeed++)
{
  // The shift leaves 31 bits, and dividing by 2^31 scales them to the range 0 to 100; a draw of
  // 2^30 after the shift gives 50. Seeds count up, so the values depend on the order of creation.
  m_Phase = static_cast<float>(m_Random() >> 1) / 2147483648.0f * 100.0f;
}

CBillboardObject::~CBillboardObject()
{
  // Removes repeated entries too, since an object rendered twice before a flush is queued twice.
  for (std::vector<CBillboardObject*>* queue : Queues())
    std::erase(*queue, this);
}

// A type that is not a billboard type leaves m_Type null, after which the object neither queues,
// draws nor can be picked.
void CBillboardObject::SetType(C3dObjectType* type)
{
  C3dVisibleObject::SetType(type);
  m_Type = dynamic_cast<CBillboardType*>(type);
}

void CBillboardObject::Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t)
{
  if (m_Type != nullptr)
    m_Type->QueueBillboard(this);
}

void CBillboardObject::SetRotationZ(float angle) { m_Rotation = -(angle + HALF_PI); }

void CBillboardObject::UpdateAndDraw(float time)
{
  if (m_Type == nullptr)
    return;
  const int32_t frames = m_Type->GetAnimationFrameCount();
  if (frames > 2)
  {
    if (m_Frame == 0 && time - m_LastSwitch > 15000.0f)
    {
      // The remainder plus 1 picks a frame from 1 to frames - 1, never the resting frame. With 5
      // frames at time 15001, 15001 % 4 is 1 and frame 2 is shown.
      m_Frame = static_cast<int32_t>(static_cast<int64_t>(time) % (frames - 1)) + 1;
      m_LastSwitch = time;
    }
    else if (m_Frame != 0 && time - m_LastSwitch > 1000.0f)
    {
      m_Frame = 0;
      // The switch time is set up to 10000 ahead, so the difference starts out negative and the
      // rest lasts between 15000 and 25000. This keeps billboards of a type from changing in step.
      m_LastSwitch = time + static_cast<float>(m_Random() >> 1) / 2147483648.0f * 10000.0f;
    }
  }
  // The animation frame goes in as the first argument, which the base DrawBillboard ignores; the
  // strip column it draws comes from GetState().
  m_Type->DrawBillboard(m_Frame, m_Graphics, m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr,
                        GetWorldMatrix(), m_Time, m_Highlight ? 1 : 0, 0, GetState(), m_Flip, m_Rotation,
                        GetColor(), m_Scale);
}

void CBillboardObject::DrawLabel(CGraphics* graphics, IDirect3DDevice9* device, int32_t reserved, int32_t top)
{
  CFont* font = m_Type != nullptr ? m_Type->GetFont() : nullptr;
  if (m_Label.IsEmpty() || font == nullptr || device == nullptr || graphics == nullptr)
    return;
  CRenderView* view = graphics->GetCurrentView();
  if (view == nullptr)
    return;
  device->SetTransform(D3DTS_WORLD, &GetWorldMatrix());
  // Offsets and font size count in tenths of the type's scale: with a scale of 2, an offset of 5
  // moves the text by 1 unit from the billboard's position.
  const float s = m_Type->GetScale() * 0.1f;
  const float* offset = m_Type->GetTextOffset();
  const Vector3 origin{offset[0] * s, offset[1] * s, offset[2] * s};
  Vector3 up;
  Vector3 right;
  CameraAxes(view->GetCamera().GetViewMatrix(), up, right);
  // TRUE is what gets restored if the device cannot report its state.
  DWORD zTest = TRUE;
  DWORD zWrite = TRUE;
  device->GetRenderState(D3DRS_ZENABLE, &zTest);
  device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  // Depth is tested but not written, so nearer geometry hides the label while the label's own
  // quads hide nothing drawn later.
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  font->DrawText3d(m_Label.GetCharPtr(), 2, 320.0f, origin, up, right, s * m_Type->GetFontSize(), 1.0f, reserved,
                   top);
  device->SetRenderState(D3DRS_ZENABLE, zTest);
  device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
}

float CBillboardObject::PickDistance(float x, float y, const Matrix4*, float, float, float, SPickRecord*, bool)
{
  return m_Type != nullptr && m_Type->HitTest(x, y, GetWorldMatrix(), GetState(), m_Scale) ? 1.0f : -1.0f;
}

/*
 * Supplies sprites with a texture and an effect, and draws one frame of the texture as a quad. A
 * type without reference counting takes its texture in Load and keeps it until Unload; a counted
 * one takes it at the first AddRef and forgets it at the last Release; an external texture
 * bypasses the texture handler. Render rebuilds the quad when scale or crop differs from what was
 * last built, and SetRotation rebuilds it at once. All of this state is shared by the type's
 * sprites, so each must set its own values before its Render.
 */
#include "scene/spritetype.h"

#include "core/log.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/graphics.h"
#include "scene/sprite.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Texels whose alpha is above this count as opaque.
constexpr uint32_t OPAQUE_ALPHA = 40;
constexpr const char* TECHNIQUES[4] = {"up", "over", "down", "disable"};

// The layout has to match the vertex format D3DFVF_XYZ | D3DFVF_TEX1 given to the buffer: three
// position floats and two texture floats, 20 bytes.
struct SQuadVertex
{
  float x, y, z;
  float u, v;
};
static_assert(sizeof(SQuadVertex) == 20);

// Width in the low word, height in the high one: 1024 by 768 becomes 0x03000400.
uint32_t PackedScreen(CGraphics* graphics)
{
  CPoint<int32_t> size;
  graphics->GetScreenSize(size);
  return (static_cast<uint32_t>(size.x) & 0xFFFF) | (static_cast<uint32_t>(size.y) << 16);
}

// Limits instead of wrapping: 40000 gives 32767, where a plain cast would turn negative.
int16_t ClampTo16(int64_t value)
{
  return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}
} // namespace

CSpriteType::CSpriteType(CGraphics* graphics) : m_Graphics(graphics)
{
  CPoint<int32_t> size;
  graphics->GetScreenSize(size);
  // One unit is one pixel, with the origin in the middle of the screen and y upwards. The screen
  // size is the one at construction.
  D3DXMatrixOrthoRH(&m_Projection, static_cast<float>(size.x), static_cast<float>(size.y), 0.0f, 1.0f);
}

CSpriteType::CSpriteType(CGraphics* graphics, const CString& textureFile) : CSpriteType(graphics)
{
  m_TextureFile = textureFile;
}

// The caller supplies the size, as the handler is not asked: 0x00400100 means 256 wide and 64
// high. A null texture does not count as external, so such a type follows the normal loading path.
CSpriteType::CSpriteType(CGraphics* graphics, IDirect3DTexture9* texture, uint32_t frameCount, uint32_t packedSize)
    : CSpriteType(graphics)
{
  m_Texture = texture;
  m_ExternalTexture = texture != nullptr;
  // Widths are divided by the count and frame numbers taken modulo it, so it must not be 0.
  m_FrameCount = std::max<uint32_t>(frameCount, 1);
  m_TextureWidth = packedSize & 0xFFFF;
  m_TextureHeight = packedSize >> 16;
  m_OpaqueRect = {0, 0, ClampTo16(m_TextureWidth), ClampTo16(m_TextureHeight)};
}

CSpriteType::~CSpriteType()
{
  if (m_TextureSlot >= 0)
    m_Graphics->GetTextureHandler().Release(m_TextureSlot);
  m_Quad.Release();
}

void CSpriteType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TEXTUREFILE:
    reader.ReadString(m_TextureFile);
    break;
  case KEYWORD_NOOFFRAMES:
    // The frame width divides by the count.
    reader.ReadUInt(m_FrameCount, 1, std::numeric_limits<uint32_t>::max());
    break;
  case KEYWORD_DEFAULTANIMATIONTIME:
    reader.ReadFloat(m_DefaultAnimationTime);
    break;
  case KEYWORD_EFFECTFILE:
    reader.ReadString(m_EffectFile);
    break;
  case KEYWORD_TRANSPARENCECHECK:
    // A value read from the script is marked as given, after which SetTransparencyCheck no longer
    // changes it.
    if (reader.ReadBool(m_TransparencyCheck))
      m_TransparencyCheckGiven = true;
    break;
  case KEYWORD_CLICKSOUND:
    reader.ReadString(m_ClickSound);
    break;
  case KEYWORD_ALLWAYSTRANSPARENT:
    reader.ReadBool(m_AlwaysTransparent);
    break;
  default:
    C2dObjectType::ReadMember(reader, key);
    break;
  }
}

void CSpriteType::Load(CGraphics* graphics)
{
  if (m_EffectFile.IsEmpty())
    m_EffectFile = DEFAULT_EFFECT;
  // Under the file's own name, so each effect file is compiled once for every sprite type.
  EffectHandler& effects = m_Graphics->GetEffectHandler();
  m_TypeEffect = effects.GetEffect(effects.Find(m_EffectFile, m_EffectFile, m_Graphics->GetDevice()));
  if (m_TypeEffect != nullptr)
  {
    m_TextureParameter = m_TypeEffect->GetParameterByName(nullptr, "tex0");
    m_MatrixParameter = m_TypeEffect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    m_ColorParameter = m_TypeEffect->GetParameterByName(nullptr, "Color");
    m_OffsetParameter = m_TypeEffect->GetParameterByName(nullptr, "vXOffset");
    for (int i = 0; i < 4; ++i)
      m_Techniques[i] = m_TypeEffect->GetTechniqueByName(TECHNIQUES[i]);
  }
  SetTechnique("up");
  SetEffect(m_TypeEffect);

  // A counted type stops here with its effect ready; its texture waits for the first AddRef.
  if (!IsNoRefCount() || m_ExternalTexture)
    return;
  // On a repeated Load the old slot is given back first, so the type does not hold two handler
  // references.
  if (m_TextureSlot >= 0)
    m_Graphics->GetTextureHandler().Release(m_TextureSlot);
  ForgetTexture();
  const int32_t slot = m_Graphics->GetTextureHandler().Find(m_TextureFile, true);
  TakeTexture(slot);
  if (m_Texture != nullptr)
    KLOG(LOG_KERNEL_RELEASE) << "Loading Texture " << m_TextureFile << std::endl;
  else
    KLOG(LOG_KESTREL_ERROR) << "Error initialising texture: " << m_TextureFile << " for spritetype " << GetName()
                            << std::endl;
}

void CSpriteType::Unload(CGraphics* graphics)
{
  if (!IsNoRefCount() || m_ExternalTexture)
    return;
  if (m_TextureSlot >= 0)
    m_Graphics->GetTextureHandler().Release(m_TextureSlot);
  ForgetTexture();
}

void CSpriteType::AddRef()
{
  if (IsNoRefCount())
    return;
  // Read before the base class raises the count, since only the first user takes the texture into
  // the type.
  const bool first = GetRefCount() == 0;
  CObjectType::AddRef();
  if (m_ExternalTexture)
    return;
  // Every call holds one handler reference, which its Release gives back.
  const int32_t slot = m_Graphics->GetTextureHandler().Find(m_TextureFile, true);
  if (first)
    TakeTexture(slot);
  else if (slot >= 0 && slot != m_TextureSlot)
    m_Graphics->GetTextureHandler().Release(slot);
}

void CSpriteType::Release()
{
  // A surplus call at count 0 is ignored, so it cannot give back a handler reference that was not
  // taken.
  if (IsNoRefCount() || GetRefCount() == 0)
    return;
  CObjectType::Release();
  if (m_ExternalTexture)
    return;
  // The slot has to be released before ForgetTexture sets it to -1.
  if (m_TextureSlot >= 0)
    m_Graphics->GetTextureHandler().Release(m_TextureSlot);
  if (GetRefCount() == 0)
    ForgetTexture();
}

// The size must be in place before ComputeOpaqueRect, which walks the picture by it. Setting the
// last scale to -1 at the end makes the next Render with a real scale rebuild the quad.
void CSpriteType::TakeTexture(int32_t slot)
{
  m_TextureSlot = slot;
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  m_Texture = dynamic_cast<IDirect3DTexture9*>(textures.GetTexture(slot));
  textures.GetTextureSize(slot, m_TextureWidth, m_TextureHeight);
  if (m_Texture == nullptr)
    return;
  CheckCompression();
  ComputeOpaqueRect();
  // The quad follows the new size.
  m_LastScale = -1.0f;
}

// Only clears the fields; callers holding a handler reference release the slot beforehand.
void CSpriteType::ForgetTexture()
{
  m_TextureSlot = -1;
  m_Texture = nullptr;
  m_TextureWidth = 0;
  m_TextureHeight = 0;
}

// ComputeOpaqueRect reads alpha from 32-bit and DXT3 textures only. For DXT1 and DXT5 the check is
// switched off, after which the whole picture counts as solid.
void CSpriteType::CheckCompression()
{
  D3DSURFACE_DESC desc;
  if (!m_TransparencyCheck || FAILED(m_Texture->GetLevelDesc(0, &desc)))
    return;
  if (desc.Format != D3DFMT_DXT1 && desc.Format != D3DFMT_DXT5)
    return;
  KLOG(LOG_KESTREL_ERROR) << "Texture " << m_TextureFile << " have forbidden compression, have you tried DXT3?"
                          << std::endl;
  m_TransparencyCheck = false;
}

// Finds one rectangle, in frame coordinates, that encloses the opaque texels of all frames
// together. If frame 0 is opaque in columns 3 to 10 and frame 1 in 5 to 20, it starts at 3 and
// extends 17. The whole frame is set first and stays when the texture cannot be read.
void CSpriteType::ComputeOpaqueRect()
{
  const uint32_t frameWidth = m_TextureWidth / m_FrameCount;
  m_OpaqueRect = {0, 0, ClampTo16(frameWidth), ClampTo16(m_TextureHeight)};
  D3DSURFACE_DESC desc;
  if (m_Texture == nullptr || FAILED(m_Texture->GetLevelDesc(0, &desc)))
    return;
  const bool fourBytes = desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_A8B8G8R8;
  const bool dxt3 = desc.Format == D3DFMT_DXT3;
  // The image lies in the top-left corner of a level padded to powers of two.
  if ((!fourBytes && !dxt3) || m_TextureWidth > desc.Width || m_TextureHeight > desc.Height)
    return;
  D3DLOCKED_RECT locked;
  if (FAILED(m_Texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return;
  const auto* bits = static_cast<const uint8_t*>(locked.pBits);
  const size_t pitch = static_cast<size_t>(locked.Pitch);
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = -1, maxY = -1;
  for (uint32_t frame = 0; frame < m_FrameCount; ++frame)
    for (uint32_t y = 0; y < m_TextureHeight; ++y)
      for (uint32_t x = 0; x < frameWidth; ++x)
      {
        // Multiplying before dividing keeps frame starts true when the width does not divide
        // evenly: with 101 texels and 3 frames, frame 2 starts at 67, not at 2 * 33 = 66.
        const size_t column = static_cast<size_t>(frame) * m_TextureWidth / m_FrameCount + x;
        uint32_t alpha;
        // Both 32-bit formats keep alpha in the last of the four bytes, so they share one path.
        if (fourBytes)
          alpha = bits[y * pitch + column * 4 + 3];
        else
        {
          // Sixteen 4-bit alphas open each block of 16 bytes, two to a byte, the even texel low; scaled to 8 bits.
          const uint8_t* block = bits + (y / 4) * pitch + (column / 4) * 16;
          // Column 5, row 2 lies in the second block as texel 2 * 4 + 1 = 9, the high half of byte
          // 4. A stored 3 becomes 51 and is opaque, a 2 becomes 34 and is not.
          const uint32_t texel = (y % 4) * 4 + static_cast<uint32_t>(column % 4);
          alpha = ((block[texel / 2] >> (texel % 2 == 0 ? 0 : 4)) & 0x0F) * 17;
        }
        if (alpha <= OPAQUE_ALPHA)
          continue;
        minX = std::min<int64_t>(minX, x);
        maxX = std::max<int64_t>(maxX, x);
        minY = std::min<int64_t>(minY, y);
        maxY = std::max<int64_t>(maxY, y);
      }
  m_Texture->UnlockRect(0);
  // The maxima are still -1 when no texel was opaque; the whole frame then stays as the rectangle.
  // So it does when the opaque texels reach no further than column 0 or row 0.
  if (maxX <= 0 || maxY <= 0)
    return;
  m_OpaqueRect = {ClampTo16(minX), ClampTo16(minY), ClampTo16(maxX - minX), ClampTo16(maxY - minY)};
}

// Covers one frame at the given scale, right and bottom edges excluded: 256 texels in 4 frames at
// 0.5 from left 10 end at 42, so 41 is inside and 42 is not.
bool CSpriteType::IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float scale) const
{
  const double right = left + static_cast<double>(m_TextureWidth) * scale / m_FrameCount;
  const double bottom = top + static_cast<double>(m_TextureHeight) * scale;
  return x >= left && x < right && y >= top && y < bottom;
}

void CSpriteType::GetSize(uint32_t& width, uint32_t& height) const
{
  width = m_TextureWidth;
  height = m_TextureHeight;
}

// The order decides: always transparent or no texture wins over everything, then a disabled check
// makes every point solid, and only then does the rectangle count. The state plays no part.
bool CSpriteType::IsTransparent(int16_t x, int16_t y, int32_t state) const
{
  if (m_AlwaysTransparent || m_Texture == nullptr)
    return true;
  if (!m_TransparencyCheck)
    return false;
  const bool onOpaque = x >= m_OpaqueRect.GetLeft() && x <= m_OpaqueRect.GetRight() && y >= m_OpaqueRect.GetTop() &&
                        y <= m_OpaqueRect.GetBottom();
  return !onOpaque;
}

// Brings a point on the scaled picture back to texels, so 30 at scale 2 is tested as 15. Zero,
// negative and NaN scales are treated as 1, and the clamp catches quotients too big for 16 bits.
bool CSpriteType::IsTransparent(int16_t x, int16_t y, int32_t state, float scale) const
{
  if (!(scale > 0.0f) || scale == 1.0f)
    return IsTransparent(x, y, state);
  return IsTransparent(ClampTo16(static_cast<int64_t>(x / scale)), ClampTo16(static_cast<int64_t>(y / scale)), state);
}

void CSpriteType::SetTransparencyCheck(bool check)
{
  if (!m_TransparencyCheckGiven)
    m_TransparencyCheck = check;
}

C2dObject* CSpriteType::CreateSprite(C2dObject* parent) { return new CSprite(PackedScreen(m_Graphics), this); }

void CSpriteType::SetRotation(float rotation)
{
  if (rotation == m_Rotation)
    return;
  m_Rotation = rotation;
  // Rebuilt here because Render compares only scale and crop and would not notice a turn.
  BuildQuad();
}

void CSpriteType::CreateDeviceObjects()
{
  // A new buffer has no vertices in it yet; forgetting the scale makes the next Render fill it.
  m_LastScale = -1.0f;
  m_Quad.Release();
  m_Quad.CreateVertices(m_Graphics->GetDevice(), 4, static_cast<int32_t>(sizeof(SQuadVertex)),
                        D3DFVF_XYZ | D3DFVF_TEX1);
}

void CSpriteType::ReleaseDeviceObjects() { m_Quad.Release(); }

// Works from m_LastScale, which the caller sets first. A 200 by 50 texture of 2 frames lies in a
// 256 by 64 level, so one frame spans 200 / 256 / 2 = 0.390625 in u and 50 / 64 = 0.78125 in v.
// With a start crop of 25 at scale 1, a quarter of the 100 pixel frame goes, and the quad's left
// edge is at 24.5.
void CSpriteType::BuildQuad()
{
  if (m_Quad.GetVertexBuffer() == nullptr)
  {
    // Making the buffer forgets the scale, which this build is for.
    const float built = m_LastScale;
    CreateDeviceObjects();
    m_LastScale = built;
  }
  const float width = static_cast<float>(m_TextureWidth);
  const float height = static_cast<float>(m_TextureHeight);
  const float paddedWidth = static_cast<float>(NextPowerOfTwo(m_TextureWidth));
  const float paddedHeight = static_cast<float>(NextPowerOfTwo(m_TextureHeight));
  const float frameWidth = static_cast<float>(m_TextureWidth / m_FrameCount);
  const float scale = m_LastScale;
  // A scale still at -1, as when SetRotation comes before the first Render, ends here, as does an
  // empty texture. The built crop is not recorded yet, so a pending crop change still triggers a
  // rebuild later.
  if (frameWidth == 0.0f || !(height * scale > 0.0f) || paddedWidth == 0.0f || paddedHeight == 0.0f)
    return;
  m_FrameWidthU = width / paddedWidth / static_cast<float>(m_FrameCount);
  const float drawnWidth = frameWidth * scale;
  const float drawnHeight = height * scale;
  m_BuiltCrop[0] = m_CropStartX;
  m_BuiltCrop[1] = m_CropStartY;
  m_BuiltCrop[2] = m_CropEndX;
  m_BuiltCrop[3] = m_CropEndY;
  // Cut shares of the quad, each edge's cut kept inside what the opposite edge's leaves.
  const float cutLeft = std::min(static_cast<float>(m_CropStartX), drawnWidth) / drawnWidth;
  // With a drawn width of 100, a start crop of 80 and an end crop of 50, the end cut is limited to
  // 20: the quad shrinks to zero width instead of turning inside out.
  const float cutRight = std::min(static_cast<float>(m_CropEndX), drawnWidth * (1.0f - cutLeft)) / drawnWidth;
  const float cutTop = std::min(static_cast<float>(m_CropStartY), drawnHeight) / drawnHeight;
  const float cutBottom = std::min(static_cast<float>(m_CropEndY), drawnHeight * (1.0f - cutTop)) / drawnHeight;
  const float u0 = m_FrameWidthU * cutLeft;
  const float u = m_FrameWidthU * (1.0f - cutRight);
  const float v0 = height / paddedHeight * cutTop;
  const float v = height / paddedHeight * (1.0f - cutBottom);
  // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines texels up
  // with pixels.
  const float left = drawnWidth * cutLeft - 0.5f;
  const float right = drawnWidth * (1.0f - cutRight) - 0.5f;
  const float bottom = drawnHeight * cutBottom - 0.5f;
  const float top = drawnHeight * (1.0f - cutTop) - 0.5f;
  // Corners as drawn (a strip): bottom-left, top-left, bottom-right, top-right; y grows upwards.
  SQuadVertex quad[4] = {{left, bottom, 1.0f, u0, v},
                         {left, top, 1.0f, u0, v0},
                         {right, bottom, 1.0f, u, v},
                         {right, top, 1.0f, u, v0}};
  // A turn moves the texture's corners round the quad, counter-clockwise by quarters.
  const struct
  {
    float u, v;
  } bottomLeft{u0, v}, topLeft{u0, v0}, bottomRight{u, v}, topRight{u, v0};
  auto place = [&quad](auto bl, auto tl, auto br, auto tr)
  {
    quad[0].u = bl.u, quad[0].v = bl.v;
    quad[1].u = tl.u, quad[1].v = tl.v;
    quad[2].u = br.u, quad[2].v = br.v;
    quad[3].u = tr.u, quad[3].v = tr.v;
  };
  // Only exactly 1, 2 and 3 turn the picture; any other value leaves it upright. The corner
  // positions stay, so a picture that is not square is stretched into its unturned box.
  if (m_Rotation == 1.0f)
    place(topLeft, topRight, bottomLeft, bottomRight);
  else if (m_Rotation == 2.0f)
    place(topRight, bottomRight, topLeft, bottomLeft);
  else if (m_Rotation == 3.0f)
    place(bottomRight, bottomLeft, topRight, topLeft);
  // When the lock fails, the buffer keeps its earlier vertices.
  void* vertices = m_Quad.LockVertices();
  if (vertices == nullptr)
    return;
  std::copy(std::begin(quad), std::end(quad), static_cast<SQuadVertex*>(vertices));
  m_Quad.UnlockVertices();
}

// Updates the shared quad first, then sets the effect's parameters and draws.
void CSpriteType::Render(const Matrix4& world, uint16_t frame, IDirect3DTexture9* texture, int32_t frameOverride)
{
  const float scale = world.m[3][3];
  const bool cropChanged = m_BuiltCrop[0] != m_CropStartX || m_BuiltCrop[1] != m_CropStartY ||
                           m_BuiltCrop[2] != m_CropEndX || m_BuiltCrop[3] != m_CropEndY;
  if (scale != m_LastScale || cropChanged)
  {
    m_LastScale = scale;
    BuildQuad();
  }
  // Frames count from 1, and 0 also means the first. With 4 frames, 4 gives index 3 and 5 wraps to
  // 0. An override of 0 or 1 picks index 0, a larger one its number less 1 without wrapping, and a
  // negative one leaves the frame alone.
  const uint32_t first = frame == 0 ? 0u : frame - 1u;
  m_CurrentFrame = static_cast<int32_t>(first % m_FrameCount);
  if (frameOverride == 0)
    m_CurrentFrame = 0;
  else if (frameOverride > 0)
    m_CurrentFrame = frameOverride - 1;

  IDirect3DTexture9* drawn = texture != nullptr ? texture : m_Texture;
  if (drawn == nullptr || m_TypeEffect == nullptr)
    return;
  Matrix4 placed = world;
  // The quad already has the scale in its corners; left in this element, it would also scale w and
  // change the size again.
  placed.m[3][3] = 1.0f;
  const Matrix4 product = placed * m_Projection;
  m_TypeEffect->SetMatrix(m_MatrixParameter, &product);
  m_TypeEffect->SetTexture(m_TextureParameter, drawn);
  // Opaque white stands for no tint, and the type's own alpha applies. Any other tint brings its
  // own alpha, and m_Alpha is ignored.
  const Vector4 colour = m_Tint.IsOpaqueWhite() ? Vector4{1.0f, 1.0f, 1.0f, m_Alpha}
                                                : Vector4{m_Tint.GetRed(), m_Tint.GetGreen(), m_Tint.GetBlue(),
                                                          m_Tint.GetAlpha()};
  m_TypeEffect->SetVector(m_ColorParameter, &colour);
  // The quad's coordinates cover the first frame; the offset moves them by whole frames, so index
  // 3 of frames 0.25 wide gives 0.75.
  m_TypeEffect->SetFloat(m_OffsetParameter, m_FrameWidthU * static_cast<float>(m_CurrentFrame));
  // Parameters changed inside an active effect pass reach the device only through this call. No
  // pass is begun here, so the caller must have one open.
  m_TypeEffect->CommitChanges();
  m_Quad.Draw(m_Graphics->GetDevice());
}

/*
 * Cuts one texture frame into a three by three grid and writes it as quads in pixels: fixed
 * corners, repeated edges and centre. ReadMember fills the fields, Load fetches the effect and
 * texture and builds once, and Render builds again only when the asked frame differs from the
 * built one; a change of size forces that by storing NO_FRAME. The type holds a single geometry,
 * size and colour for all its objects, so an object must pass in its own through PrepareRender
 * before the type draws or tests a point.
 */
#include "scene/corneredtilesprite.h"

#include "core/log.h"
#include "gfx/effecthandler.h"
#include "gfx/primitivescontainer.h"
#include "gfx/texturehandler.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <tuple>

namespace
{
// The order must match the technique numbers Render derives from the frame, since both index
// m_Techniques.
const char* const TECHNIQUES[4] = {"up", "down", "over", "disable"};

// Packs width low and height high: 1024 × 768 gives 0x03000400.
uint32_t ScreenOf(CGraphics* graphics)
{
  CPoint<int32_t> size;
  graphics->GetScreenSize(size);
  return (static_cast<uint32_t>(size.x) & 0xFFFF) | (static_cast<uint32_t>(size.y) << 16);
}
} // namespace

CCorneredTileSpriteType::CCorneredTileSpriteType(CGraphics* graphics) : m_Graphics(graphics) {}

CCorneredTileSpriteType::~CCorneredTileSpriteType() { ReleaseTexture(); }

void CCorneredTileSpriteType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NOOFFRAMES:
    // The frame width divides by the count.
    reader.ReadUInt(m_FrameCount, 1, 0xFFFF);
    break;
  case KEYWORD_TEXTUREFILE:
    reader.ReadString(m_TextureFile);
    break;
  case KEYWORD_SIZE:
  {
    CPoint<int32_t> size(m_Width, m_Height);
    if (reader.ReadIntPoint(size))
      SetSize(size.x, size.y);
    break;
  }
  case KEYWORD_BORDERSIZE:
  {
    CPoint<int32_t> border(m_BorderX, m_BorderY);
    if (reader.ReadIntPoint(border))
      SetBorderSize(border.x, border.y);
    break;
  }
  case KEYWORD_EFFECTFILE:
    reader.ReadString(m_EffectFile);
    break;
  case KEYWORD_ALLWAYSTRANSPARENT:
    reader.ReadBool(m_AlwaysTransparent);
    break;
  case KEYWORD_TILINGCENTER:
    reader.ReadBool(m_TilingCenter);
    break;
  default:
    C2dObjectType::ReadMember(reader, key);
    break;
  }
}

// Works through m_Graphics, not the argument, so the type needs a graphics object by now. If the
// effect is not found, m_Effect is null and Render falls back to the plain textured draw.
void CCorneredTileSpriteType::Load(CGraphics* graphics)
{
  if (!m_EffectFile.IsEmpty())
  {
    EffectHandler& effects = m_Graphics->GetEffectHandler();
    m_Effect = effects.GetEffect(effects.Find(m_EffectFile, CString("ButtonEffect"), m_Graphics->GetDevice()));
    if (m_Effect != nullptr)
    {
      m_TextureParameter = m_Effect->GetParameterByName(nullptr, "tex0");
      m_MatrixParameter = m_Effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
      for (int i = 0; i < 4; ++i)
        m_Techniques[i] = m_Effect->GetTechniqueByName(TECHNIQUES[i]);
    }
  }
  // Must run before the index is overwritten, or a second Load would lose the index it still has
  // to give back.
  ReleaseTexture();
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  m_TextureIndex = textures.Find(m_TextureFile, true);
  m_Texture = m_TextureIndex >= 0 ? dynamic_cast<IDirect3DTexture9*>(textures.GetTexture(m_TextureIndex)) : nullptr;
  // Zero sizes make BuildGeometry produce no vertices, so an index outside the range below draws
  // nothing.
  m_TextureWidth = 0;
  m_TextureHeight = 0;
  if (m_TextureIndex >= 0 && m_TextureIndex <= 9999)
  {
    uint32_t width = 0;
    uint32_t height = 0;
    textures.GetTextureSize(m_TextureIndex, width, height);
    m_TextureWidth = static_cast<int32_t>(width);
    m_TextureHeight = static_cast<int32_t>(height);
  }
  if (m_Texture == nullptr)
    KLOG(LOG_KESTREL_ERROR) << "Error initialising texture: " << m_TextureFile << " for spritetype " << GetName()
                            << std::endl;
  // After a size was read the built frame is NO_FRAME. That normally lies above the frame count,
  // so the first frame is built here, and the first draw builds again for the frame it asks for.
  BuildGeometry(m_BuiltFrame);
}

void CCorneredTileSpriteType::Unload(CGraphics* graphics)
{
  ReleaseTexture();
  m_Vertices.clear();
  m_Vertices.shrink_to_fit();
}

// The texture goes back to the handler by its index and is not released directly. Setting the
// index to -1 makes a second call harmless, as when the destructor follows Unload.
void CCorneredTileSpriteType::ReleaseTexture()
{
  if (m_TextureIndex >= 0 && m_Graphics != nullptr)
    m_Graphics->GetTextureHandler().Release(m_TextureIndex);
  m_TextureIndex = -1;
  m_Texture = nullptr;
}

void CCorneredTileSpriteType::WriteTileQuad(std::vector<STileSpriteVertex>& out, float left, float top, float right,
                                            float bottom, float u0, float v0, float u1, float v1)
{
  // Quads are dropped whole, so the list stays a multiple of six: 39990 vertices still take one
  // more quad, 39996 do not.
  if (out.size() + 6 >= MAX_VERTICES)
    return;
  // The pixel (10, 20) becomes (9.5, -20.5, 1).
  const auto at = [&out](float x, float y, float u, float v) { out.push_back({x - 0.5f, -y - 0.5f, 1.0f, u, v}); };
  at(left, bottom, u0, v1);
  at(left, top, u0, v0);
  at(right, top, u1, v0);
  at(right, top, u1, v0);
  at(right, bottom, u1, v1);
  at(left, bottom, u0, v1);
}

void CCorneredTileSpriteType::BuildGeometry(uint16_t frame)
{
  ++m_BuildCount;
  // Keeps the frame as asked, not the one chosen below. Otherwise a frame of 0 or above the count
  // would never compare equal in Render and would be built again at each draw.
  m_BuiltFrame = frame;
  std::vector<STileSpriteVertex> out;
  const int32_t tw = m_TextureWidth;
  const int32_t th = m_TextureHeight;
  if (tw > 0 && th > 0)
  {
    // Texture coordinates are fractions of the power-of-two size, not of the picture. A strip 48
    // wide in a texture 64 wide ends at U = 0.75; with three frames each spans 0.25, and frame 2
    // runs from 0.25 to 0.5.
    const auto pw = static_cast<float>(NextPowerOfTwo(static_cast<uint32_t>(tw)));
    const auto ph = static_cast<float>(NextPowerOfTwo(static_cast<uint32_t>(th)));
    const float U = static_cast<float>(tw) / pw;
    const float V = static_cast<float>(th) / ph;
    const float fw = U / static_cast<float>(m_FrameCount);
    const uint32_t f = frame == 0 || frame > m_FrameCount ? 1u : frame;
    const float uL = static_cast<float>(f - 1) * fw;
    const float uR = uL + fw;
    const int32_t bx = m_BorderX;
    const int32_t by = m_BorderY;
    const float bu = static_cast<float>(bx) / pw;
    const float bv = static_cast<float>(by) / ph;
    // The top row of quads runs from y = -1 to the border, one pixel more than the border's
    // height, so it takes one texel row more too. With a border of 8, 9 pixels show 9 rows.
    const float vT = static_cast<float>(by + 1) / ph;
    const float vB = V - bv;
    const auto sw = static_cast<float>(m_Width);
    const auto sh = static_cast<float>(m_Height);
    const auto fx = static_cast<float>(bx);
    const auto fy = static_cast<float>(by);
    WriteTileQuad(out, 0.0f, -1.0f, fx, fy, uL, 0.0f, uL + bu, vT);
    WriteTileQuad(out, sw - fx, -1.0f, sw, fy, uR - bu, 0.0f, uR, vT);
    WriteTileQuad(out, sw - fx, sh - fy, sw, sh, uR - bu, vB, uR, V);
    WriteTileQuad(out, 0.0f, sh - fy, fx, sh, uL, vB, uL + bu, V);
    // The middle section is a frame's: with the whole strip's width a sprite narrower than the strip would lose
    // its top and bottom edges and stretch the frame's middle over the strip's.
    const int32_t frameWidth = tw / static_cast<int32_t>(m_FrameCount);
    // With the 48-wide strip of three frames and a border of 4, a frame is 16 wide and its middle
    // 8.
    const int32_t mx = frameWidth - 2 * bx;
    const int32_t my = th - 2 * by;
    // Without a middle section there is nothing to repeat: the corners alone.
    if (mx > 0 && my > 0)
    {
      // A sprite smaller than its borders has no inside (rather than a tile of negative size).
      const int32_t ix = std::max(m_Width - 2 * bx, 0);
      const int32_t iy = std::max(m_Height - 2 * by, 0);
      // Whole tiles first, then a remainder. A sprite 30 wide with border 4 and middle 8 has 22
      // inside: two tiles at x = 4 and 12, then 6 pixels from 20 to 26, where the right corner
      // begins.
      const int32_t nx = ix / mx;
      const int32_t ny = iy / my;
      const int32_t rx = ix - nx * mx;
      const int32_t ry = iy - ny * my;
      const auto column = [&](int32_t i) { return fx + static_cast<float>(i * mx); };
      const auto row = [&](int32_t j) { return fy + static_cast<float>(j * my); };
      const float fmx = static_cast<float>(mx);
      const float fmy = static_cast<float>(my);
      const float frx = static_cast<float>(rx);
      const float fry = static_cast<float>(ry);
      const float uInL = uL + bu;
      const float uInR = uR - bu;
      // The cut tile ends its texture range after the remainder's texels, so it is clipped rather
      // than squeezed.
      const float uPart = uL + static_cast<float>(bx + rx) / pw;
      const float vPart = static_cast<float>(by + ry) / ph;
      // Below one frame's width nx is 0. The top and bottom edges and the centre's cut last row
      // are then left out.
      const bool wide = m_Width >= frameWidth;
      if (wide)
        for (const auto& [top, bottom, v0, v1] : {std::tuple{-1.0f, fy, 0.0f, vT}, std::tuple{sh - fy, sh, vB, V}})
        {
          for (int32_t i = 0; i < nx; ++i)
            WriteTileQuad(out, column(i), top, column(i) + fmx, bottom, uInL, v0, uInR, v1);
          if (rx != 0)
            WriteTileQuad(out, column(nx), top, column(nx) + frx, bottom, uInL, v0, uPart, v1);
        }
      for (const auto& [left, right, u0, u1] :
           {std::tuple{0.0f, fx, uL, uL + bu}, std::tuple{sw - fx, sw, uR - bu, uR}})
      {
        for (int32_t j = 0; j < ny; ++j)
          WriteTileQuad(out, left, row(j), right, row(j) + fmy, u0, vT, u1, vB);
        if (ry != 0)
          WriteTileQuad(out, left, row(ny), right, row(ny) + fry, u0, vT, u1, vPart);
      }
      // Tiled, a centre piece shows the middle section (cut short like the edges' last tiles); untiled, every
      // piece stretches the middle section's first row.
      const auto centre = [&](float top, float height, bool lastRow)
      {
        // Untiled, this equals the upper coordinate vT, so the piece samples a single texel row
        // over its whole height.
        const float v1 = m_TilingCenter ? (lastRow ? vPart : vB) : vT;
        for (int32_t i = 0; i < nx; ++i)
          WriteTileQuad(out, column(i), top, column(i) + fmx, top + height, uInL, vT, uInR, v1);
        if (rx > 0)
          WriteTileQuad(out, column(nx), top, column(nx) + frx, top + height, uInL, vT, m_TilingCenter ? uPart : uInR,
                        v1);
      };
      for (int32_t j = 0; j < ny; ++j)
        centre(row(j), fmy, false);
      if (wide && ry > 0)
        centre(row(ny), fry, true);
    }
  }
  // Replaces the old geometry even when nothing was built, so a texture without a size leaves no
  // stale quads.
  m_Vertices = std::move(out);
}

void CCorneredTileSpriteType::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float,
                                     uint16_t frame, int32_t)
{
  // Comes before the checks below, so the geometry follows the frame even when there is no device
  // to draw on.
  if (frame != m_BuiltFrame)
    BuildGeometry(frame);
  if (device == nullptr || world == nullptr || m_Vertices.empty())
    return;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // Frame 0 bypasses the effect. The tint belongs to that plain path alone: the effect is given
  // only the matrix and the texture, not the colour.
  const bool effect = m_Effect != nullptr && frame != 0;
  const bool tinted = !effect && !m_Color.IsOpaqueWhite() && graphics != nullptr;
  if (effect)
  {
    CPoint<int32_t> screen;
    m_Graphics->GetScreenSize(screen);
    Matrix4 projection;
    D3DXMatrixOrthoRH(&projection, static_cast<float>(screen.x), static_cast<float>(screen.y), 0.0f, 1.0f);
    // Vectors are rows, so world comes first and projection second.
    const Matrix4 product = *world * projection;
    m_Effect->SetMatrix(m_MatrixParameter, &product);
    m_Effect->SetTexture(m_TextureParameter, m_Texture);
    const int technique = frame == 2 ? 1 : frame == 3 ? 2 : frame == 4 ? 3 : 0;
    // A technique the effect lacks has a null handle; the effect then keeps the technique it had.
    if (m_Techniques[technique] != nullptr)
      m_Effect->SetTechnique(m_Techniques[technique]);
    UINT passes = 0;
    m_Effect->Begin(&passes, 0);
    // Only the first pass is drawn, whatever count Begin reports.
    m_Effect->BeginPass(0);
    m_Effect->CommitChanges();
  }
  else
  {
    device->SetTexture(0, m_Texture);
    if (tinted)
      graphics->SetColorBlendStates(m_Color.ToArgb(), true, true);
  }
  // Three position floats and two texture floats make the 20 bytes of STileSpriteVertex; the
  // format and the struct must change together.
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(m_Vertices.size() / 3), m_Vertices.data(),
                          sizeof(STileSpriteVertex));
  if (effect)
  {
    m_Effect->CommitChanges();
    m_Effect->EndPass();
    m_Effect->End();
  }
  else if (tinted)
    graphics->RestoreBlendStates();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

// Uses the type's current size, which is that of the object that last passed its own in. The scale
// is ignored. With left 10 and width 20, x from 10 to 30 is inside.
bool CCorneredTileSpriteType::IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float) const
{
  return x >= left && x <= left + m_Width && y >= top && y <= top + m_Height;
}

void CCorneredTileSpriteType::GetSize(uint32_t& width, uint32_t& height) const
{
  width = static_cast<uint32_t>(m_TextureWidth);
  height = static_cast<uint32_t>(m_TextureHeight);
}

C2dObject* CCorneredTileSpriteType::CreateSprite(C2dObject*)
{
  return new CCorneredTileSpriteObject(ScreenOf(m_Graphics), this);
}

void CCorneredTileSpriteType::SetSize(int32_t width, int32_t height)
{
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Only a real change marks the geometry, so objects of equal size can share one build.
  if (width != m_Width || height != m_Height)
    m_BuiltFrame = NO_FRAME;
  m_Width = width;
  m_Height = height;
}

void CCorneredTileSpriteType::SetBorderSize(int32_t x, int32_t y)
{
  m_BorderX = x;
  m_BorderY = y;
}

void CCorneredTileSpriteType::SetTextureSize(uint32_t packed)
{
  m_TextureWidth = static_cast<int32_t>(packed & 0xFFFF);
  m_TextureHeight = static_cast<int32_t>(packed >> 16);
}

CCorneredTileSpriteObject::CCorneredTileSpriteObject(uint32_t packedScreenSize, CCorneredTileSpriteType* type)
    : C2dVisibleObject(packedScreenSize), m_Type(type)
{
  StoreType(type);
  if (type != nullptr)
  {
    // Sides are kept as signed 16-bit values, so a type's size should not exceed 32767.
    m_Width = static_cast<int16_t>(type->GetWidth());
    m_Height = static_cast<int16_t>(type->GetHeight());
  }
}

void CCorneredTileSpriteObject::PrepareRender()
{
  if (m_Type == nullptr)
    return;
  const int32_t width = std::max<int32_t>(m_Width, 0);
  const int32_t height = std::max<int32_t>(m_Height, 0);
  // Objects of different sizes sharing a type make it build again whenever the drawing switches
  // between them, for example from 100 × 20 to 80 × 20.
  if (width != m_Type->GetWidth() || height != m_Type->GetHeight())
  {
    m_Type->SetSize(width, height);
    m_Type->SetBuiltFrame(CCorneredTileSpriteType::NO_FRAME);
  }
  m_Type->SetColor(GetColor());
}

void CCorneredTileSpriteObject::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float,
                                       uint16_t frame, int32_t reserved)
{
  if (m_Type == nullptr)
    return;
  PrepareRender();
  // The draw factor is the alpha; opaque white only when the factor is whole too.
  const CColor& colour = GetColor();
  // Must follow PrepareRender, which puts the object's unchanged colour into the type. The
  // colour's own alpha is not used here.
  m_Type->SetColor(CColor(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), m_DrawFactor));
  m_Type->Render(graphics, device, world, 0.0f, frame, reserved);
}

void CCorneredTileSpriteObject::SetPosition(int32_t x, int32_t y)
{
  C2dObject::SetPosition(x, y);
  Matrix4& local = LocalMatrix();
  // Clears any scale or rotation in the local matrix. On a 1024 × 768 screen the pixel (100, 50)
  // gives the translation (-412, 334, -1).
  local.SetIdentity();
  local.SetTranslation({static_cast<float>(x) - static_cast<float>(GetScreenWidth()) / 2.0f,
                        static_cast<float>(GetScreenHeight()) / 2.0f - static_cast<float>(y), -1.0f});
}

// Undoes SetPosition from the matrix: -412 and 334 give back 100 and 50 on that screen.
void CCorneredTileSpriteObject::GetPosition(float& x, float& y) const
{
  const Matrix4& local = GetLocalMatrix();
  x = static_cast<float>(GetScreenWidth()) / 2.0f + local.m[3][0];
  y = -(local.m[3][1] - static_cast<float>(GetScreenHeight()) / 2.0f);
}

void CCorneredTileSpriteObject::GetSize(uint16_t& width, uint16_t& height) const
{
  width = static_cast<uint16_t>(std::max<int16_t>(m_Width, 0));
  height = static_cast<uint16_t>(std::max<int16_t>(m_Height, 0));
}

void CCorneredTileSpriteObject::SetSize(uint32_t packedSize)
{
  // 0x00140064 is 100 wide and 20 high. A half of 0xFFFF is stored as -1, which GetSize and
  // PrepareRender treat as 0.
  m_Width = static_cast<int16_t>(packedSize & 0xFFFF);
  m_Height = static_cast<int16_t>(packedSize >> 16);
}

uint32_t CCorneredTileSpriteObject::GetPackedSize() const
{
  // The step through uint16_t stops sign extension: a width of -1 would otherwise fill the
  // height's bits as well. Negative sides are returned as stored, unlike in GetSize.
  return static_cast<uint32_t>(static_cast<uint16_t>(m_Width)) | static_cast<uint32_t>(static_cast<uint16_t>(m_Height))
                                                                     << 16;
}

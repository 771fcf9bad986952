/*
 * Fills a rectangle with repeated copies of one frame from a horizontal texture strip, drawn as a
 * triangle list. The script supplies file name, frame count and size, Load fetches the texture and
 * its dimensions, and the tiles are rebuilt from these at each draw. Sprites share their type's
 * size fields, so a sprite must store its size there right before it has the type draw.
 */
#include "scene/resizeablesprite.h"

#include "gfx/primitivescontainer.h"
#include "gfx/texturehandler.h"
#include "scene/graphics.h"
#include "scene/screenquad_local.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cmath>

namespace
{
// Two triangles, y up: (left, bottom), (left, top), (right, top), (right, top), (right, bottom), (left, bottom).
void WriteTile(std::vector<STileSpriteVertex>& out, float left, float bottom, float right, float top, float u0,
               float vTop, float u1, float vBottom)
{
  out.push_back({left, bottom, 1.0f, u0, vBottom});
  out.push_back({left, top, 1.0f, u0, vTop});
  out.push_back({right, top, 1.0f, u1, vTop});
  out.push_back({right, top, 1.0f, u1, vTop});
  out.push_back({right, bottom, 1.0f, u1, vBottom});
  out.push_back({left, bottom, 1.0f, u0, vBottom});
}
} // namespace

CResizeableSpriteType::CResizeableSpriteType(CGraphics* graphics) : m_Graphics(graphics) {}

CResizeableSpriteType::~CResizeableSpriteType() { ReleaseTexture(); }

void CResizeableSpriteType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NOOFFRAMES:
    // The frame width divides by the count.
    reader.ReadUInt(m_FrameCount, 1, 0xFFFF);
    break;
  case KEYWORD_DEFAULTANIMATIONTIME:
    reader.ReadFloat(m_AnimationTime);
    break;
  case KEYWORD_TEXTUREFILE:
    reader.ReadString(m_TextureFile);
    break;
  case KEYWORD_SIZE:
  {
    // Seeded with the current size, which stays as it is when no point can be read.
    CPoint<int32_t> size(m_Width, m_Height);
    if (reader.ReadIntPoint(size))
      SetSize(size.x, size.y);
    break;
  }
  default:
    C2dObjectType::ReadMember(reader, key);
    break;
  }
}

void CResizeableSpriteType::Load(CGraphics* graphics)
{
  // The old texture goes first, or loading twice would leave it unreleased. If the new one isn't
  // found, the stored dimensions keep their earlier values.
  ReleaseTexture();
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  m_TextureIndex = textures.Find(m_TextureFile, true);
  if (m_TextureIndex < 0)
    return;
  m_Texture = textures.GetTexture(m_TextureIndex);
  uint32_t width = 0;
  uint32_t height = 0;
  if (m_TextureIndex <= 9999)
    textures.GetTextureSize(m_TextureIndex, width, height);
  m_TextureWidth = static_cast<int32_t>(width);
  m_TextureHeight = static_cast<int32_t>(height);
}

void CResizeableSpriteType::Unload(CGraphics* graphics) { ReleaseTexture(); }

// Resetting the index makes a second call do nothing, so Load, Unload and the destructor can
// follow each other in any order.
void CResizeableSpriteType::ReleaseTexture()
{
  if (m_TextureIndex >= 0 && m_Graphics != nullptr)
    m_Graphics->GetTextureHandler().Release(m_TextureIndex);
  m_TextureIndex = -1;
  m_Texture = nullptr;
}

uint32_t CResizeableSpriteType::SelectFrame(float time, uint16_t frame) const
{
  // Frame numbers count from 1. With 4 frames, 4 gives index 3, while 5 lies past the strip and
  // gives 0.
  if (frame != 0)
    return frame - 1u >= m_FrameCount ? 0u : frame - 1u;
  // Written as negations so that NaN also ends here, before the division.
  if (!(m_AnimationTime > 0.0f) || !(time >= 0.0f))
    return 0;
  // m_AnimationTime covers one pass through the whole strip. With 4 frames in 2 seconds, time 2.75
  // gives 5.5, floored to 5, which wraps to index 1. The wrap comes before the cast to keep the
  // value within 32 bits.
  const double passes = std::floor(static_cast<double>(time) / m_AnimationTime * m_FrameCount);
  return static_cast<uint32_t>(std::fmod(passes, static_cast<double>(m_FrameCount)));
}

void CResizeableSpriteType::BuildTiles(uint32_t frameIndex, std::vector<STileSpriteVertex>& out) const
{
  out.clear();
  const int32_t tileWidth = m_TextureWidth / static_cast<int32_t>(m_FrameCount);
  const int32_t tileHeight = m_TextureHeight;
  if (tileWidth <= 0 || tileHeight <= 0)
    return;
  // Coordinates are scaled as if the image lay in a power-of-two surface. A 192 by 48 strip of 3
  // frames has 64 by 48 tiles; on 256 by 64 a frame spans 0.25 in u, and V is 0.75.
  const auto pw = static_cast<float>(NextPowerOfTwo(static_cast<uint32_t>(m_TextureWidth)));
  const auto ph = static_cast<float>(NextPowerOfTwo(static_cast<uint32_t>(m_TextureHeight)));
  const float fw = static_cast<float>(m_TextureWidth) / pw / static_cast<float>(m_FrameCount);
  const float uL = static_cast<float>(frameIndex) * fw;
  const float V = static_cast<float>(m_TextureHeight) / ph;
  const auto W = static_cast<float>(tileWidth);
  const auto Th = static_cast<float>(tileHeight);
  // At least one whole column and row are laid, so a size below one tile gives a negative rest,
  // which adds nothing. With 64 by 48 tiles, 150 by 100 gives 2 columns and 2 rows, with 22 and 4
  // left over.
  const int32_t fullColumns = std::max(m_Width / tileWidth, 1);
  const int32_t fullRows = std::max(m_Height / tileHeight, 1);
  const int32_t restWidth = m_Width - fullColumns * tileWidth;
  const int32_t restHeight = m_Height - fullRows * tileHeight;
  uint32_t tiles = 0;
  const auto column = [&](float left, float width, float u1)
  {
    for (int32_t row = 0; row < fullRows + (restHeight > 0 ? 1 : 0); ++row)
    {
      // Tiles go column by column, so the limit drops the lower rows of the current column and
      // everything to its right.
      if (tiles >= MAX_TILES)
        return;
      ++tiles;
      // Tiles overlap by one unit to the right and upwards. With Th 48, row 0 spans 49 down to 0
      // and row 1 spans 1 down to -48.
      const float rowTop = -static_cast<float>(row) * Th + Th + 1.0f;
      if (row < fullRows)
        WriteTile(out, left, rowTop - Th - 1.0f, left + width + 1.0f, rowTop, uL, 0.0f, u1, V);
      else
      {
        // The last row shows the top of the frame, as much as remains.
        const auto rest = static_cast<float>(restHeight);
        WriteTile(out, left, rowTop - rest - 1.0f, left + width + 1.0f, rowTop, uL, 0.0f, u1, V * rest / Th);
      }
    }
  };
  for (int32_t i = 0; i < fullColumns; ++i)
    column(static_cast<float>(i) * W, W, uL + fw);
  // The cut column takes a proportional share of u, so the image is cropped, not squeezed.
  if (restWidth > 0)
    column(static_cast<float>(fullColumns) * W, static_cast<float>(restWidth),
           uL + fw * static_cast<float>(restWidth) / W);
}

void CResizeableSpriteType::RenderTiles(IDirect3DDevice9* device, float time, uint16_t frame,
                                        IDirect3DBaseTexture9* texture)
{
  if (device == nullptr)
    return;
  std::vector<STileSpriteVertex> vertices;
  vertices.reserve(static_cast<size_t>(MAX_TILES) * 6);
  BuildTiles(SelectFrame(time, frame), vertices);
  device->SetTexture(0, texture != nullptr ? texture : m_Texture);
  if (vertices.empty())
    return;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // STileSpriteVertex must match this layout: three position floats, then one texture coordinate
  // pair. No transform is set here, so the device's current ones place the tiles.
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                          sizeof(STileSpriteVertex));
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

bool CResizeableSpriteType::IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float) const
{
  return x > left && x < left + m_Width && y > top && y < top + m_Height;
}

void CResizeableSpriteType::GetSize(uint32_t& width, uint32_t& height) const
{
  width = static_cast<uint32_t>(m_Width);
  height = static_cast<uint32_t>(m_Height);
}

C2dObject* CResizeableSpriteType::CreateSprite(C2dObject*)
{
  return new CResizeableSprite(PackedScreenSize(m_Graphics), this);
}

void CResizeableSpriteType::SetSize(int32_t width, int32_t height)
{
  m_Width = std::max(width, 0);
  m_Height = std::max(height, 0);
}

void CResizeableSpriteType::SetTextureSize(uint32_t packed)
{
  m_TextureWidth = static_cast<int32_t>(packed & 0xFFFF);
  m_TextureHeight = static_cast<int32_t>(packed >> 16);
}

CResizeableSprite::CResizeableSprite(uint32_t packedScreenSize, CResizeableSpriteType* type)
    : C2dVisibleObject(packedScreenSize), m_Type(type)
{
  StoreType(type);
  if (type != nullptr)
  {
    m_Width = static_cast<int16_t>(type->GetWidth());
    m_Height = static_cast<int16_t>(type->GetHeight());
  }
}

void CResizeableSprite::Render(CGraphics*, IDirect3DDevice9* device, const Matrix4*, float time, uint16_t frame,
                               int32_t)
{
  if (m_Type == nullptr)
    return;
  // Time and frame come from the arguments, not from m_Time and m_Frame.
  m_Type->SetSize(m_Width, m_Height);
  m_Type->RenderTiles(device, time, frame, nullptr);
}

void CResizeableSprite::SetPosition(int32_t x, int32_t y)
{
  C2dObject::SetPosition(x, y);
  const float tile = m_Type != nullptr ? static_cast<float>(m_Type->GetTextureHeight()) : 0.0f;
  Matrix4& local = LocalMatrix();
  local.SetIdentity();
  // On a 1024 by 768 screen with a texture 48 high, pixel (100, 50) becomes (-412, 286). The -1
  // cancels the z of 1 that WriteTile gives its vertices.
  local.SetTranslation({static_cast<float>(x) - static_cast<float>(GetScreenWidth()) / 2.0f,
                        static_cast<float>(GetScreenHeight()) / 2.0f - static_cast<float>(y) - tile, -1.0f});
}

void CResizeableSprite::GetPosition(float& x, float& y) const
{
  // Reads the present texture height, so this undoes SetPosition as long as that height hasn't
  // changed since.
  const float tile = m_Type != nullptr ? static_cast<float>(m_Type->GetTextureHeight()) : 0.0f;
  const Matrix4& local = GetLocalMatrix();
  x = static_cast<float>(GetScreenWidth()) / 2.0f + local.m[3][0];
  y = static_cast<float>(GetScreenHeight()) / 2.0f - local.m[3][1] - tile;
}

void CResizeableSprite::SetSize(uint32_t packedSize)
{
  m_Width = static_cast<int16_t>(packedSize & 0xFFFF);
  m_Height = static_cast<int16_t>(packedSize >> 16);
}

uint32_t CResizeableSprite::GetPackedSize() const
{
  // Cast through uint16_t first, or a negative width would sign-extend into the height's bits.
  return static_cast<uint32_t>(static_cast<uint16_t>(m_Width)) |
         static_cast<uint32_t>(static_cast<uint16_t>(m_Height)) << 16;
}

void CResizeableSprite::GetSize(uint16_t& width, uint16_t& height) const
{
  width = static_cast<uint16_t>(std::max<int16_t>(m_Width, 0));
  height = static_cast<uint16_t>(std::max<int16_t>(m_Height, 0));
}

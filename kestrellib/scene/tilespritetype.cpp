/*
 * Keeps a tile size read from the script and builds from it a quad whose texture coordinates count
 * whole repeats. The hit test and the reported size use the same two numbers at once, but the
 * vertices take a new size only when BuildQuad next runs.
 */
#include "scene/tilespritetype.h"

#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>

void CTileSpriteType::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_SIZE)
  {
    CSpriteType::ReadMember(reader, key);
    return;
  }
  CPoint<int32_t> size(m_Width, m_Height);
  if (reader.ReadIntPoint(size))
    SetTileSize(size.x, size.y);
}

void CTileSpriteType::BuildQuad()
{
  CPrimitivesContainer& quad = GetQuadContainer();
  if (quad.GetVertexBuffer() == nullptr)
    CreateDeviceObjects();
  uint32_t textureWidth = 0;
  uint32_t textureHeight = 0;
  // The base class gives the texture's size; the override here would return the tile area, and the
  // repeat counts would come out as 1. A size of 200 by 100 with a texture of 64 by 32 gives 3
  // across and 3 down.
  CSpriteType::GetSize(textureWidth, textureHeight);
  // A texture of no size has no whole tiles (and nothing to divide by).
  const float across = textureWidth == 0 ? 0.0f : static_cast<float>(m_Width / static_cast<int32_t>(textureWidth));
  const float down = textureHeight == 0 ? 0.0f : static_cast<float>(m_Height / static_cast<int32_t>(textureHeight));
  // Half a pixel off lines texels up with pixel centres in Direct3D 9.
  const float top = static_cast<float>(GetCropStartY()) - 0.5f;
  const float bottom = static_cast<float>(m_Height) - 0.5f;
  const float right = static_cast<float>(m_Width) - 0.5f;
  const float vertices[4][5] = {{-0.5f, top, 1.0f, 0.0f, down},
                                {-0.5f, bottom, 1.0f, 0.0f, 0.0f},
                                {right, top, 1.0f, across, down},
                                {right, bottom, 1.0f, across, 0.0f}};
  void* buffer = quad.LockVertices();
  if (buffer == nullptr)
    return;
  std::copy(&vertices[0][0], &vertices[0][0] + 20, static_cast<float*>(buffer));
  quad.UnlockVertices();
}

void CTileSpriteType::GetSize(uint32_t& width, uint32_t& height) const
{
  // A negative size would turn into a huge unsigned one.
  width = static_cast<uint32_t>(std::max(m_Width, 0));
  height = static_cast<uint32_t>(std::max(m_Height, 0));
}

bool CTileSpriteType::IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float) const
{
  return x >= left && x < left + m_Width && y >= top && y < top + m_Height;
}

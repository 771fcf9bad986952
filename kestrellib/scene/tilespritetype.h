// CTileSpriteType: a sprite type ("tileSpriteType" blocks) whose quad has a fixed pixel size from the file and
// repeats the texture across it in whole tiles instead of stretching it.
#pragma once

#include "scene/spritetype.h"

#include <cstdint>

class CTileSpriteType : public CSpriteType
{
public:
  using CSpriteType::CSpriteType;

  // "size" (x and y); the rest go to the sprite type's reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The size in pixels, the texture repeated over it: whole tiles only (remainders dropped), none for a texture
  // of width or height 0.
  void BuildQuad() override;
  // The tiled area, not the texture: a sprite is placed and hit by what it shows.
  void GetSize(uint32_t& width, uint32_t& height) const override;
  bool IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float scale) const override;
  bool IsTransparent(int16_t, int16_t, int32_t) const override { return IsAlwaysTransparent() || GetTexture() == nullptr; }
  bool IsTransparent(int16_t, int16_t, int32_t, float) const override { return IsAlwaysTransparent() || GetTexture() == nullptr; }

  int32_t GetTileWidth() const { return m_Width; }
  int32_t GetTileHeight() const { return m_Height; }
  void SetTileSize(int32_t width, int32_t height)
  {
    m_Width = width;
    m_Height = height;
  }

private:
  int32_t m_Width = 0;
  int32_t m_Height = 0;
};

// CScreenQuadType: what the effect-drawn screen quads (scrolling sprites, progress bars) share: a W × H
// rectangle hit strictly inside, the effect named by its file, the axis the texture runs along, the
// always-transparent flag and the quad.
#pragma once

#include "core/string.h"
#include "gfx/effect.h"
#include "scene/2dobjecttype.h"
#include "scene/corneredtilesprite.h"

#include <cstdint>

class CGraphics;

class CScreenQuadType : public C2dObjectType
{
public:
  explicit CScreenQuadType(CGraphics* graphics) : m_Graphics(graphics) {}

  // Strictly inside the W × H rectangle at (left, top).
  bool IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float scale) const override;
  void GetSize(uint32_t& width, uint32_t& height) const override;
  bool IsTransparent(int16_t, int16_t, int32_t) const override { return m_AlwaysTransparent; }
  bool IsTransparent(int16_t, int16_t, int32_t, float) const override { return m_AlwaysTransparent; }
  bool GetTransparencyCheck() const override { return false; }
  void SetAlwaysTransparent() { m_AlwaysTransparent = true; }
  bool IsHorizontal() const { return m_Horizontal; }
  const STileSpriteVertex (&GetQuad() const)[4] { return m_Quad; }

protected:
  // "size", "effectFile", "horizontal", "allwaystransparent"; false for any other key.
  bool ReadQuadMember(ScriptReader& reader, int32_t key);
  // Found or compiled with its file as file and name; the handle is kept.
  void FindEffect();
  // Fetched again by the handle, so that a reloaded effect is the one drawn with; null without it.
  ID3DXEffect* FetchEffect() const;
  // (0, 0), (0, H), (W, 0), (W, H), the texture's used share along the axis.
  void BuildQuad(float uScale, float vScale);

  CGraphics* m_Graphics;

private:
  CString m_EffectFile;
  int32_t m_EffectHandle = 0;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  bool m_Horizontal = true;
  bool m_AlwaysTransparent = false;
  STileSpriteVertex m_Quad[4] = {};
};

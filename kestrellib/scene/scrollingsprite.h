// CScrollingSpriteType: a screen quad ("scrollingSprite" blocks) whose look an effect works out from a step
// number: the technique "ScrollTech" moves or reveals the texture by "CurrentState", for gauges, scrolling
// banners and stepped indicators. CScrollingSprite is one on screen with its step and angle.
#pragma once

#include "core/string.h"
#include "gfx/effect.h"
#include "scene/2dobject.h"
#include "scene/2dobjecttype.h"
#include "scene/corneredtilesprite.h"

#include <cstdint>

class CGraphics;

class CScrollingSpriteType : public C2dObjectType
{
public:
  explicit CScrollingSpriteType(CGraphics* graphics);
  ~CScrollingSpriteType() override;

  // "textureFile1", "size", "effectFile", "horizontal", "step" (from 1), "allwaystransparent"; the rest go to
  // the object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  using CObjectType::Render;
  // "tec0" without a texture, else "ScrollTech"; "CurrentState" = (step − 1) / steps × state scale.
  void Draw(const Matrix4& world, uint16_t step);

  // Strictly inside the W × H rectangle at (left, top).
  bool IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float scale) const override;
  void GetSize(uint32_t& width, uint32_t& height) const override;
  bool IsTransparent(int16_t, int16_t, int32_t) const override { return m_AlwaysTransparent; }
  bool IsTransparent(int16_t, int16_t, int32_t, float) const override { return m_AlwaysTransparent; }
  bool GetTransparencyCheck() const override { return false; }
  void SetAlwaysTransparent() { m_AlwaysTransparent = true; }
  C2dObject* CreateSprite(C2dObject* parent) override;

  int32_t GetStepCount() const { return m_StepCount; }
  int32_t GetTextureIndex() const { return m_TextureIndex; }
  bool IsHorizontal() const { return m_Horizontal; }
  const STileSpriteVertex (&GetQuad() const)[4] { return m_Quad; }

private:
  void LookUpHandles();
  void ReleaseTexture();

  CGraphics* m_Graphics;
  CString m_EffectFile;
  CString m_TextureFile;
  int32_t m_TextureIndex = -1;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  int32_t m_StepCount = 1;
  ID3DXEffect* m_Effect = nullptr;
  D3DXHANDLE m_MatrixParameter = nullptr;
  D3DXHANDLE m_StateParameter = nullptr;
  D3DXHANDLE m_Plain = nullptr;
  D3DXHANDLE m_Scroll = nullptr;
  D3DXHANDLE m_TextureParameter = nullptr;
  int32_t m_EffectHandle = 0;
  bool m_Horizontal = true;
  STileSpriteVertex m_Quad[4] = {};
  bool m_AlwaysTransparent = false;
  float m_StateScale = 1.0f;
  float m_TextureScale = 1.0f;
};

class CScrollingSprite : public C2dVisibleObject
{
public:
  CScrollingSprite(uint32_t packedScreenSize, CScrollingSpriteType* type);

  // The value modulo the type's step count.
  void SetStep(int32_t step);
  uint16_t GetStep() const { return m_Step; }
  void SetFrame(uint16_t value) override { SetStep(value); }
  uint16_t GetFrame() const override { return m_Step; }
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // The point turned into the sprite's frame; 1.0 when the type's rectangle holds it and the type is not
  // transparent there at the step.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  C2dObjectType* GetSpriteType() const override { return m_Type; }

private:
  uint16_t m_Step = 0;
  CScrollingSpriteType* m_Type;
};

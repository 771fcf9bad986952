// CScrollingSpriteType: a screen quad ("scrollingSprite" blocks) whose look an effect works out from a step
// number: the technique "ScrollTech" moves or reveals the texture by "CurrentState", for gauges, scrolling
// banners and stepped indicators. CScrollingSprite is one on screen with its step and angle.
#pragma once

#include "core/string.h"
#include "gfx/effect.h"
#include "scene/2dobject.h"
#include "scene/screenquadtype.h"

#include <cstdint>

class CGraphics;

class CScrollingSpriteType : public CScreenQuadType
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

  C2dObject* CreateSprite(C2dObject* parent) override;

  int32_t GetStepCount() const { return m_StepCount; }
  int32_t GetTextureIndex() const { return m_TextureIndex; }

private:
  void LookUpHandles();
  void ReleaseTexture();

  CString m_TextureFile;
  int32_t m_TextureIndex = -1;
  int32_t m_StepCount = 1;
  ID3DXEffect* m_Effect = nullptr;
  D3DXHANDLE m_MatrixParameter = nullptr;
  D3DXHANDLE m_StateParameter = nullptr;
  D3DXHANDLE m_Plain = nullptr;
  D3DXHANDLE m_Scroll = nullptr;
  D3DXHANDLE m_TextureParameter = nullptr;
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

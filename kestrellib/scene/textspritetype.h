// CTextSpriteType: the type of a "textSpriteType" block of a graphics description file, a strip of frames that
// GUI controls show with a text over it, drawn through the button effect. The graphics object also makes one on
// demand for a sprite name no type has. The objects of the type draw themselves; the type only holds what they
// share.
#pragma once

#include "core/string.h"
#include "scene/2dobjecttype.h"

#include <cstdint>

class CGraphics;

class CTextSpriteType : public C2dObjectType
{
public:
  // The sizes of a type made on demand.
  static constexpr int32_t ON_DEMAND_WIDTH = 120;
  static constexpr int32_t ON_DEMAND_HEIGHT = 200;
  // The name the effect is registered under, whichever file it comes from.
  static constexpr const char* EFFECT_NAME = "ButtonEffect";

  explicit CTextSpriteType(CGraphics* graphics) : m_Graphics(graphics) {}
  // On demand: the name, the two sizes and every default.
  CTextSpriteType(const CString& name, CGraphics* graphics, int32_t width, int32_t height);
  ~CTextSpriteType() override;

  // "noOfFrames" (a whole number from 1), "textureFile", "defaultAnimationTime", "effectFile", "clicksound";
  // the rest go to the object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The effect file, when given, as "ButtonEffect"; a norefcount type also takes its texture, until Unload.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;

  // No hit, no size, never transparent: the objects answer for themselves.
  bool IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float scale) const override { return false; }
  void GetSize(uint32_t& width, uint32_t& height) const override
  {
    width = 0;
    height = 0;
  }
  bool IsTransparent(int16_t x, int16_t y, int32_t state) const override { return false; }
  bool IsTransparent(int16_t x, int16_t y, int32_t state, float scale) const override { return false; }
  bool GetTransparencyCheck() const override { return false; }
  // A CTextSprite of this type, which the caller owns.
  C2dObject* CreateSprite(C2dObject* parent) override;

  const CString& GetTextureFile() const { return m_TextureFile; }
  // -1 for none.
  int32_t GetTextureIndex() const { return m_TextureIndex; }
  uint32_t GetFrameCount() const { return m_FrameCount; }
  float GetAnimationTime() const { return m_AnimationTime; }
  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  const CString& GetEffectFile() const { return m_EffectFile; }
  // The effect registry's handle, from 1; 0 for none.
  int32_t GetEffectHandle() const { return m_EffectHandle; }
  const CString& GetClickSound() const { return m_ClickSound; }

private:
  void ReleaseTexture();

  CGraphics* m_Graphics;
  CString m_TextureFile;
  int32_t m_TextureIndex = -1;
  uint32_t m_FrameCount = 1;
  float m_AnimationTime = 1.0f;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  CString m_EffectFile;
  int32_t m_EffectHandle = 0;
  CString m_ClickSound;
};

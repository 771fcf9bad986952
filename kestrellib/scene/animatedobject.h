// CAnimatedObject: one placed instance of a vertex-animated mesh type, such as the idle, walk or fire animation of
// a small unit avatar. Instances share their type's buffers and single current frame, so each pushes its own time
// and world matrix into the type right before the type draws it. It plays from a random offset, may end itself
// after one run, draws its texture or a colour-masked pair, and carries effects pinned to locators.
#pragma once

#include "core/string.h"
#include "scene/3dobject.h"

#include <cstdint>
#include <vector>

class CAnimatedType;
class CColor;
class IDirect3DBaseTexture9;

class CAnimatedObject : public C3dVisibleObject
{
public:
  // The kinds of AttachEffect: a smoke puff, a flash cloud, short and long bursts of streaks.
  enum EEffectKind : int32_t
  {
    EFFECT_PUFF = 0,
    EFFECT_CLOUD = 1,
    EFFECT_SHORT_BURST = 4,
    EFFECT_BURST = 5,
  };

  struct SAttachment
  {
    CString locator;
    C3dVisibleObject* object = nullptr;
  };

  // Hidden; its time offset is drawn from the type's generator. The graphics object is not owned.
  CAnimatedObject(CAnimatedType* type, CGraphics* graphics);
  // Deletes the attached objects through the graphics object.
  ~CAnimatedObject() override;

  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  void Draw(CGraphics* graphics, int32_t pass) override;
  // A reference on the type (its buffers) and the textures while shown; the attachments follow.
  void Show() override;
  void Hide() override;
  void SetTime(float time) override { m_Time = time; }
  float GetTime() const override { return m_Time; }
  // The time of this graphics frame into the type, the world matrix, the play-once end and the attachments.
  void PrepareRender() override;
  // False for an empty name. A shown object takes a reference on the new texture, as Show does, so that Hide
  // balances it; a hidden one only notes a texture that is loaded already.
  bool SetTextureName(const CString& name) override;
  const CString& GetTextureName() const override { return m_TextureName; }
  void SetPlayOnce(bool) override { m_PlayOnce = true; }
  int32_t GetEffectStartFrame() const override;
  // The clock runs this many times as fast through the animation (1 by default).
  void SetSpeedFactor(float factor) { m_SpeedFactor = factor; }
  float GetSpeedFactor() const { return m_SpeedFactor; }
  // An inactive animation holds the pose it had; active by default.
  void SetAnimationActive(bool active) { m_Active = active; }
  bool IsAnimationActive() const { return m_Active; }

  // The object attached under exactly that name (case included), or null.
  C3dVisibleObject* FindAttachment(const CString& locator) const;
  // Pins an effect object (a flare effect for the kinds above) at the locator of the current frame and starts
  // its particles; nothing when the frame has no such locator. The object owns the effect from then on.
  void AttachEffect(const CString& locator, C3dVisibleObject* effect, int32_t kind);
  bool HasLocator(const CString& locator) const;
  // Colour-mask mode with the colours' red, green and blue at full alpha.
  void SetColors(const CColor& first, const CColor& second, const CColor& third);
  void SetColorMask(bool mask) { m_ColorMask = mask; }
  bool IsColorMask() const { return m_ColorMask; }
  const float* GetColors() const { return m_Colors; }
  float GetTimeOffset() const { return m_TimeOffset; }
  const std::vector<SAttachment>& GetAttachments() const { return m_Attachments; }
  CAnimatedType* GetAnimatedType() const { return m_AnimatedType; }
  int32_t GetMaskIndex() const { return m_MaskIndex; }
  int32_t GetColorTextureIndex() const { return m_ColorTextureIndex; }
  int32_t GetPlainTextureIndex() const { return m_PlainIndex; }

  // The animated objects alive now.
  static int32_t GetLiveCount() { return s_Live; }
  // The mask of a colour-masked texture: "_col" and "or.tga" in place of the first ".tga".
  static CString GetMaskName(const CString& textureName);

private:
  void LoadTextures();
  void ReleaseTextures();

  static inline int32_t s_Live = 0;

  CAnimatedType* m_AnimatedType;
  std::vector<SAttachment> m_Attachments;
  CGraphics* m_Graphics;
  float m_TimeOffset = 0.0f;
  float m_Time = 0.0f;
  float m_SpeedFactor = 1.0f;
  bool m_Active = true;
  bool m_PlayOnce = false;
  uint32_t m_LastFrame = 0;
  bool m_HaveFrame = false;
  IDirect3DBaseTexture9* m_Texture = nullptr;
  int32_t m_PlainIndex = -1;
  CString m_TextureName;
  float m_Colors[12] = {};
  bool m_ColorMask = false;
  int32_t m_ColorTextureIndex = -1;
  IDirect3DBaseTexture9* m_ColorTexture = nullptr;
  int32_t m_MaskIndex = -1;
  IDirect3DBaseTexture9* m_MaskTexture = nullptr;
};

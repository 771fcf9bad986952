// CSpriteType: the shared half of a flat picture on the screen, one per "spriteType" (or
// "frameAnimatedSpriteType") block of a graphics description file: a texture holding a strip of frames side
// by side, the effect that draws it with the sprite's button state as technique, a tint, and the rules that
// decide whether a point on it counts as a hit. It owns one four-vertex quad and draws every sprite of its
// type through it, changing only the transform, the frame and the texture.
#pragma once

#include "core/string.h"
#include "gfx/color.h"
#include "gfx/device.h"
#include "gfx/effect.h"
#include "gfx/primitivescontainer.h"
#include "gfx/vectormath.h"
#include "scene/2dobjecttype.h"

#include <cstdint>

class CGraphics;

// A rectangle of 16-bit left, top, width and height; right and bottom are left + width and top + height.
struct ShortRect
{
  int16_t left = 0;
  int16_t top = 0;
  int16_t width = 0;
  int16_t height = 0;

  int32_t GetLeft() const { return left; }
  int32_t GetTop() const { return top; }
  int32_t GetRight() const { return left + width; }
  int32_t GetBottom() const { return top + height; }
};

class CSpriteType : public C2dObjectType
{
public:
  static constexpr const char* DEFAULT_EFFECT = "gfx/FX/buttonstate.fx";

  explicit CSpriteType(CGraphics* graphics);
  CSpriteType(CGraphics* graphics, const CString& textureFile);
  // Around a texture made elsewhere (not the handler's, not owned): the size packs the width in the low and
  // the height in the high 16 bits, and the whole size is opaque.
  CSpriteType(CGraphics* graphics, IDirect3DTexture9* texture, uint32_t frameCount, uint32_t packedSize);
  // Gives a texture slot still held back to the texture handler.
  ~CSpriteType() override;

  // "textureFile", "noOfFrames" (a whole number from 1; other values are reported Malformed and the count
  // stays), "defaultAnimationTime", "effectFile", "transparencecheck", "clicksound", "allwaystransparent";
  // the rest go to the object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The effect (the default one for an empty file name) with technique "up"; norefcount types also take their
  // texture here and hold it until Unload.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  // Types without norefcount hold their texture while sprites are shown: each AddRef takes one handler
  // reference and each Release gives one back. A Release at a count of 0 changes nothing.
  void AddRef() override;
  void Release() override;
  // The quad lives in the default pool: released when the device is lost and made again after the reset.
  void OnLostDevice() override { ReleaseDeviceObjects(); }
  void OnResetDevice() override { CreateDeviceObjects(); }
  // The quad is built again at the next draw.
  void Refresh() override { m_LastScale = -1.0f; }

  // x from left (inclusive) to left + texture width × scale / frame count (exclusive), y from top to top +
  // texture height × scale (exclusive).
  bool IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float scale) const override;
  // The texture's width and height.
  void GetSize(uint32_t& width, uint32_t& height) const override;
  // True when always transparent or without texture; false with the check off; otherwise whether the point
  // (relative to the frame) lies off the opaque rectangle, its edges counting as on it. The state is unused.
  bool IsTransparent(int16_t x, int16_t y, int32_t state) const override;
  // The same for a picture drawn with the scale: the offset is divided by it first.
  bool IsTransparent(int16_t x, int16_t y, int32_t state, float scale) const override;
  bool GetTransparencyCheck() const override { return m_TransparencyCheck; }
  // Takes effect only when the file did not give "transparencecheck".
  virtual void SetTransparencyCheck(bool check);
  // A new CSprite of this type; the caller owns it and places it (the parent is not used here).
  C2dObject* CreateSprite(C2dObject* parent) override;
  virtual void SetAlwaysTransparent() { m_AlwaysTransparent = true; }

  using CObjectType::Render;
  // One frame with the world transform, whose fourth diagonal element carries the scale. frame counts from 1
  // (0 draws the first); an override of 0 or more picks frame override − 1 (0: the first), a negative one
  // keeps the frame. texture, when given, replaces the type's. Without a texture or an effect nothing is
  // drawn. The 2D pass has begun the effect with the sprite's technique.
  virtual void Render(const Matrix4& world, uint16_t frame, IDirect3DTexture9* texture, int32_t frameOverride);
  // The quad for the last scale and the rotation.
  virtual void BuildQuad();
  virtual void ReleaseDeviceObjects();
  virtual void CreateDeviceObjects();

  // Quarter turns counter-clockwise (0 to 3); a change rebuilds the quad.
  void SetRotation(float rotation);
  float GetRotation() const { return m_Rotation; }
  // Used while the tint is opaque white.
  void SetAlpha(float alpha) { m_Alpha = alpha; }
  void SetColor(const CColor& colour) { m_Tint = colour; }
  const CColor& GetColor() const { return m_Tint; }
  // Written by the sprites before they draw; the plain type reads none but the crop.
  void SetDrawFactor(float factor) { m_DrawFactor = factor; }
  float GetDrawFactor() const { return m_DrawFactor; }
  // The pixels cut off the drawn quad: from its left and top edges, then from its right and bottom edges. A
  // change rebuilds the quad at the next draw.
  void SetCropStart(uint16_t x, uint16_t y)
  {
    m_CropStartX = x;
    m_CropStartY = y;
  }
  void SetCropEnd(uint16_t x, uint16_t y)
  {
    m_CropEndX = x;
    m_CropEndY = y;
  }

  uint32_t GetFrameCount() const { return m_FrameCount; }
  int32_t GetTextureIndex() const { return m_TextureSlot; }
  const CString& GetTextureFile() const { return m_TextureFile; }
  const CString& GetEffectFile() const { return m_EffectFile; }
  const CString& GetClickSound() const { return m_ClickSound; }
  float GetDefaultAnimationTime() const { return m_DefaultAnimationTime; }
  bool IsAlwaysTransparent() const { return m_AlwaysTransparent; }
  IDirect3DTexture9* GetTexture() const { return m_Texture; }
  const ShortRect& GetOpaqueRect() const { return m_OpaqueRect; }
  int32_t GetCurrentFrame() const { return m_CurrentFrame; }
  float GetFrameWidthInU() const { return m_FrameWidthU; }
  const CPrimitivesContainer& GetQuad() const { return m_Quad; }

protected:
  CGraphics* GetGraphics() const { return m_Graphics; }
  // For types that build the quad their own way.
  CPrimitivesContainer& GetQuadContainer() { return m_Quad; }
  uint16_t GetCropStartY() const { return m_CropStartY; }

private:
  // Takes the texture and size of the slot, turns the check off for DXT1 and DXT5, finds the opaque rectangle.
  void TakeTexture(int32_t slot);
  void ForgetTexture();
  // DXT1 and DXT5 keep too little alpha for the check: it goes off, with a line.
  void CheckCompression();
  void ComputeOpaqueRect();

  CGraphics* m_Graphics;
  CString m_EffectFile = DEFAULT_EFFECT;
  CString m_TextureFile;
  uint32_t m_FrameCount = 1;
  float m_DefaultAnimationTime = 1.0f;
  float m_Rotation = 0.0f;
  uint32_t m_TextureWidth = 0;
  uint32_t m_TextureHeight = 0;
  CColor m_Tint;
  ID3DXEffect* m_TypeEffect = nullptr;
  D3DXHANDLE m_TextureParameter = nullptr;
  D3DXHANDLE m_MatrixParameter = nullptr;
  D3DXHANDLE m_ColorParameter = nullptr;
  D3DXHANDLE m_OffsetParameter = nullptr;
  D3DXHANDLE m_Techniques[4] = {};
  CPrimitivesContainer m_Quad{false, CPrimitivesContainer::PRIMITIVE_STRIP};
  float m_LastScale = -1.0f;
  Matrix4 m_Projection;
  int32_t m_CurrentFrame = 0;
  float m_FrameWidthU = 0.0f;
  IDirect3DTexture9* m_Texture = nullptr;
  // Given at construction rather than taken from the handler: the type keeps it whatever its count.
  bool m_ExternalTexture = false;
  int32_t m_TextureSlot = -1;
  bool m_TransparencyCheck = true;
  bool m_TransparencyCheckGiven = false;
  float m_Alpha = 1.0f;
  bool m_AlwaysTransparent = false;
  ShortRect m_OpaqueRect;
  CString m_ClickSound;
  float m_DrawFactor = 1.0f;
  uint16_t m_CropStartX = 0;
  uint16_t m_CropStartY = 0;
  uint16_t m_CropEndX = 0;
  uint16_t m_CropEndY = 0;
  // The crop the quad was last built with.
  uint16_t m_BuiltCrop[4] = {};
};

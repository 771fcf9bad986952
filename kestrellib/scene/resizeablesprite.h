// CResizeableSpriteType: an area of any size filled with one frame of a texture strip ("resizeableSpriteType"
// blocks), repeated as tiles, animating through the frames by time. CResizeableSprite is one on screen: it
// carries its own size and frame and hands them to the type just before it draws, so sprites of one type may
// differ in size.
#pragma once

#include "core/string.h"
#include "gfx/device.h"
#include "scene/2dobject.h"
#include "scene/2dobjecttype.h"
#include "scene/corneredtilesprite.h"

#include <cstdint>
#include <vector>

class CGraphics;

class CResizeableSpriteType : public C2dObjectType
{
public:
  // Tiles one draw may hold (10,000 vertices); further tiles are left out.
  static constexpr uint32_t MAX_TILES = 1666;

  explicit CResizeableSpriteType(CGraphics* graphics);
  ~CResizeableSpriteType() override;

  // "noOfFrames" (from 1), "defaultAnimationTime", "textureFile", "size"; the rest go to the object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The texture and its size.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  using CObjectType::Render;
  // The frame (f − 1, or by the time t when f is 0) tiled over the size from the world's origin: columns to the
  // right, rows downwards, the last column and row cut to what remains. texture, when given, replaces the type's.
  void RenderTiles(IDirect3DDevice9* device, float time, uint16_t frame, IDirect3DBaseTexture9* texture);
  // The tiles of the frame index, as RenderTiles draws them (two triangles each).
  void BuildTiles(uint32_t frameIndex, std::vector<STileSpriteVertex>& out) const;
  // The frame index drawn for the frame and time.
  uint32_t SelectFrame(float time, uint16_t frame) const;

  // Strictly inside the Sw × Sh rectangle at (left, top).
  bool IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float scale) const override;
  // The size, Sw × Sh.
  void GetSize(uint32_t& width, uint32_t& height) const override;
  bool IsTransparent(int16_t, int16_t, int32_t) const override { return false; }
  bool IsTransparent(int16_t, int16_t, int32_t, float) const override { return false; }
  bool GetTransparencyCheck() const override { return false; }
  C2dObject* CreateSprite(C2dObject* parent) override;

  // Negative sides count as 0.
  void SetSize(int32_t width, int32_t height);
  // Width in the low 16 bits, height in the high ones.
  void SetTextureSize(uint32_t packed);
  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  int32_t GetTextureWidth() const { return m_TextureWidth; }
  int32_t GetTextureHeight() const { return m_TextureHeight; }
  uint32_t GetFrameCount() const { return m_FrameCount; }
  float GetAnimationTime() const { return m_AnimationTime; }
  int32_t GetTextureIndex() const { return m_TextureIndex; }

private:
  void ReleaseTexture();

  CGraphics* m_Graphics;
  CString m_TextureFile;
  uint32_t m_FrameCount = 1;
  float m_AnimationTime = 1.0f;
  int32_t m_TextureWidth = 0;
  int32_t m_TextureHeight = 0;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  int32_t m_TextureIndex = -1;
  IDirect3DBaseTexture9* m_Texture = nullptr;
};

class CResizeableSprite : public C2dVisibleObject
{
public:
  CResizeableSprite(uint32_t packedScreenSize, CResizeableSpriteType* type);

  // Its size (each side at least 0) into the type, then the type's tiles.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // The top-left corner at the pixel: the first row of tiles stands on the origin, so the origin lies one tile
  // below it.
  void SetPosition(int32_t x, int32_t y) override;
  void GetPosition(float& x, float& y) const override;
  void SetFrame(uint16_t frame) override { m_Frame = frame; }
  uint16_t GetFrame() const override { return m_Frame; }
  void SetTime(float time) override { m_Time = time; }
  void AddTime(float seconds) override { m_Time += seconds; }
  float GetTime() const override { return m_Time; }
  // Width in the low 16 bits, height in the high ones (each signed).
  void SetSize(uint32_t packedSize) override;
  uint32_t GetPackedSize() const;
  void GetSize(uint16_t& width, uint16_t& height) const override;
  const CString& GetExtraText() const override { return m_Text; }
  C2dObjectType* GetSpriteType() const override { return m_Type; }

private:
  CResizeableSpriteType* m_Type;
  uint16_t m_Frame = 0;
  float m_Time = 0.0f;
  CString m_Text{"animated"};
  int16_t m_Width = 0;
  int16_t m_Height = 0;
};

// CCorneredTileSpriteType: a framed picture of any size made from one small texture ("corneredTileSpriteType"
// blocks): the four corners are drawn once and the edges and the centre are filled by repeating the texture's
// middle section, so window frames and buttons keep crisp corners at any size. The texture may hold frames side
// by side (a button's states); an optional effect, kept as "ButtonEffect", picks a technique per frame.
// CCorneredTileSpriteObject is one such picture on screen: many share a type, each handing its own size, frame
// and colour to the type just before it draws.
#pragma once

#include "core/string.h"
#include "gfx/color.h"
#include "gfx/effect.h"
#include "scene/2dobject.h"
#include "scene/2dobjecttype.h"

#include <cstdint>
#include <vector>

class CGraphics;
class IDirect3DTexture9;

// Position and one texture coordinate set, 20 bytes.
struct STileSpriteVertex
{
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(STileSpriteVertex) == 20);

class CCorneredTileSpriteType : public C2dObjectType
{
public:
  // Vertices one type may build; a quad that would reach it is left out.
  static constexpr uint32_t MAX_VERTICES = 40000;
  // The built frame after a change of size: the next draw builds again.
  static constexpr uint16_t NO_FRAME = 0xFFFF;

  explicit CCorneredTileSpriteType(CGraphics* graphics);
  ~CCorneredTileSpriteType() override;

  // "noOfFrames" (from 1), "textureFile", "size" and "borderSize" (x and y blocks), "effectFile",
  // "allwaystransparent", "tilingCenter"; the rest go to the object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The effect (when a file is given) as "ButtonEffect", the texture and its size, the geometry of the current
  // frame.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  using CObjectType::Render;
  // Builds again for another frame, then draws: through the effect for frames above 0 (technique "down" for 2,
  // "over" for 3, "disable" for 4, "up" otherwise), else with the texture tinted by the colour. The last
  // argument is unused (the 2D pass passes 0).
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;

  // The geometry for the frame (1-based; 0 or one above the count is the first): corners, edges, centre. The
  // middle section repeated is a frame's (the texture's width over the frame count).
  void BuildGeometry(uint16_t frame);

  // On [left, left + width] × [top, top + height], edges included.
  bool IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float scale) const override;
  // The texture's width and height.
  void GetSize(uint32_t& width, uint32_t& height) const override;
  bool IsTransparent(int16_t, int16_t, int32_t) const override { return m_AlwaysTransparent; }
  bool IsTransparent(int16_t, int16_t, int32_t, float) const override { return m_AlwaysTransparent; }
  bool GetTransparencyCheck() const override { return false; }
  // A new CCorneredTileSpriteObject of this type that the caller owns.
  C2dObject* CreateSprite(C2dObject* parent) override;

  // Negative values count as 0; another size builds again at the next draw.
  void SetSize(int32_t width, int32_t height);
  void SetBorderSize(int32_t x, int32_t y);
  // Width in the low 16 bits, height in the high ones.
  void SetTextureSize(uint32_t packed);
  void SetColor(const CColor& colour) { m_Color = colour; }
  const CColor& GetColor() const { return m_Color; }
  void SetBuiltFrame(uint16_t frame) { m_BuiltFrame = frame; }

  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  int32_t GetBorderX() const { return m_BorderX; }
  int32_t GetBorderY() const { return m_BorderY; }
  uint32_t GetFrameCount() const { return m_FrameCount; }
  uint16_t GetBuiltFrame() const { return m_BuiltFrame; }
  bool IsTilingCenter() const { return m_TilingCenter; }
  bool IsAlwaysTransparent() const { return m_AlwaysTransparent; }
  const CString& GetTextureFile() const { return m_TextureFile; }
  const CString& GetEffectFile() const { return m_EffectFile; }
  int32_t GetTextureIndex() const { return m_TextureIndex; }
  const std::vector<STileSpriteVertex>& GetVertices() const { return m_Vertices; }
  // Times the geometry was built.
  uint32_t GetBuildCount() const { return m_BuildCount; }

  // One quad in pixels (x right, y down) as two triangles: y turned up, half a pixel off both axes, in the order
  // (left, bottom), (left, top), (right, top), (right, top), (right, bottom), (left, bottom). Nothing when it would
  // reach the vertex limit.
  static void WriteTileQuad(std::vector<STileSpriteVertex>& out, float left, float top, float right, float bottom,
                            float u0, float v0, float u1, float v1);

private:
  void ReleaseTexture();

  CGraphics* m_Graphics;
  CColor m_Color;
  CString m_TextureFile;
  uint32_t m_FrameCount = 1;
  int32_t m_TextureIndex = -1;
  int32_t m_TextureWidth = 0;
  int32_t m_TextureHeight = 0;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  int32_t m_BorderX = 0;
  int32_t m_BorderY = 0;
  std::vector<STileSpriteVertex> m_Vertices;
  uint16_t m_BuiltFrame = 0;
  uint32_t m_BuildCount = 0;
  CString m_EffectFile;
  ID3DXEffect* m_Effect = nullptr;
  D3DXHANDLE m_TextureParameter = nullptr;
  D3DXHANDLE m_MatrixParameter = nullptr;
  D3DXHANDLE m_Techniques[4] = {};
  bool m_AlwaysTransparent = false;
  bool m_TilingCenter = false;
  IDirect3DTexture9* m_Texture = nullptr;
};

class CCorneredTileSpriteObject : public C2dVisibleObject
{
public:
  // The screen's size packed as for C2dObject; the type's size at creation.
  CCorneredTileSpriteObject(uint32_t packedScreenSize, CCorneredTileSpriteType* type);

  // Becomes the alpha the type draws with.
  void SetDrawFactor(float factor) override { m_DrawFactor = factor; }
  float GetDrawFactor() const { return m_DrawFactor; }
  // The object's size, frame and colour into the type, then the type's draw.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  void SetFrame(uint16_t frame) override { m_Frame = frame; }
  uint16_t GetFrame() const override { return m_Frame; }
  // The size (a negative side as 0) and the colour into the type; another size makes it build again.
  void PrepareRender() override;
  // The top-left corner at the pixel: local := (x − W/2, H/2 − y, −1), W × H the screen.
  void SetPosition(int32_t x, int32_t y) override;
  void GetPosition(float& x, float& y) const override;
  // Its own size, not the type's texture.
  void GetSize(uint16_t& width, uint16_t& height) const override;
  // Width in the low 16 bits, height in the high ones (each signed).
  void SetSize(uint32_t packedSize) override;
  uint32_t GetPackedSize() const;
  void SetCropStart(uint16_t, uint16_t) override {}
  void SetCropEnd(uint16_t, uint16_t) override {}
  C2dObjectType* GetSpriteType() const override { return m_Type; }

private:
  CCorneredTileSpriteType* m_Type;
  uint16_t m_Frame = 0;
  int16_t m_Width = 0;
  int16_t m_Height = 0;
  float m_DrawFactor = 1.0f;
};

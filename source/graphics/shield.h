// Shields: a flag of the atlas drawn through a mask with a frame over it. CMaskedSpriteType is the sprite type
// of "maskedShieldType" (frame "textureFile1", mask "textureFile2", its own "effectFile"), whose mouse test
// reads the mask and the frame; CShieldObject the 2D shield of a dialog or panel.
#pragma once

#include "core/string.h"
#include "gfx/primitivescontainer.h"
#include "gfx/vectormath.h"
#include "scene/3dobject.h"
#include "scene/sprite.h"
#include "scene/spritetype.h"
#include "types/countrytag.h"
#include "types/flagshield.h"

#include <array>
#include <cstdint>

class CFlagTextureMap;
class ID3DXEffect;

class CMaskedSpriteType : public CSpriteType
{
public:
  CMaskedSpriteType(CGraphics* graphics, const CFlagTextureMap* flags);
  ~CMaskedSpriteType() override;

  // "textureFile1", "textureFile2" and "effectFile"; the rest as any sprite type's.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Both textures through the texture handler and the effect under its file's name. The type has no effect
  // for the 2D pass: its shields begin their own.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  // A use of the type; the textures stay loaded with it.
  void AddRef() override { CObjectType::AddRef(); }
  void Release() override { CObjectType::Release(); }
  void OnLostDevice() override { ReleaseDeviceObjects(); }
  void OnResetDevice() override { CreateDeviceObjects(); }
  void Refresh() override { m_BuiltAngle = -1.0f; }

  // Strictly inside the frame's rectangle at (left, top); the scale is not used.
  bool IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float scale) const override;
  bool HitTest(uint16_t x, uint16_t y, int16_t left, int16_t top) const;
  // The frame's size.
  void GetSize(uint32_t& width, uint32_t& height) const override;
  // True where the mask and the frame both show nothing (always with "allwaystransparent"); without a mask
  // or a frame, false: the rectangle test alone decides.
  bool IsTransparent(int16_t x, int16_t y, int32_t state) const override;
  bool IsTransparent(int16_t x, int16_t y, int32_t state, float scale) const override
  {
    return IsTransparent(x, y, state);
  }
  // A new shield of this type showing the flag of "SWE" (the null country's cell where there is none).
  C2dObject* CreateSprite(C2dObject* parent) override;

  // The masked flag with the sprite matrix: technique by the state (2 "down", 3 "over", 4 "disable", else
  // "tec0"), flag texture and its coordinates (columns, rows, u, v of the cell).
  void RenderMasked(const Matrix4& world, IDirect3DTexture9* flag, const Vector4& flagCoords, int32_t state);
  void BuildQuad() override;
  void CreateDeviceObjects() override;
  void ReleaseDeviceObjects() override;

  const CFlagTextureMap* GetFlags() const { return m_Flags; }
  IDirect3DTexture9* GetFrameTexture() const { return m_Frame; }
  IDirect3DTexture9* GetMaskTexture() const { return m_Mask; }
  const CString& GetFrameFile() const { return m_FrameFile; }
  const CString& GetMaskFile() const { return m_MaskFile; }
  uint32_t GetFrameWidth() const { return m_FrameWidth; }
  uint32_t GetFrameHeight() const { return m_FrameHeight; }

private:
  void ReleaseTextures();

  const CFlagTextureMap* m_Flags;
  CString m_FrameFile;
  CString m_MaskFile;
  CString m_MaskedEffectFile;
  int32_t m_FrameSlot = -1;
  int32_t m_MaskSlot = -1;
  IDirect3DTexture9* m_Frame = nullptr;
  IDirect3DTexture9* m_Mask = nullptr;
  uint32_t m_FrameWidth = 0;
  uint32_t m_FrameHeight = 0;
  uint32_t m_MaskWidth = 0;
  uint32_t m_MaskHeight = 0;
  ID3DXEffect* m_Effect = nullptr;
  D3DXHANDLE m_FlagParameter = nullptr;
  D3DXHANDLE m_MaskParameter = nullptr;
  D3DXHANDLE m_CoordsParameter = nullptr;
  D3DXHANDLE m_MatrixParameter = nullptr;
  std::array<D3DXHANDLE, 4> m_Techniques{};
  CPrimitivesContainer m_MaskedQuad{false, CPrimitivesContainer::PRIMITIVE_FAN};
  // The angle the quad was built for; -1 before the first build.
  float m_BuiltAngle = -1.0f;
  Matrix4 m_Projection;
};

class CShieldObject : public CSprite, public IFlagShield
{
public:
  // Shows the country of the tag.
  CShieldObject(CGraphics* graphics, const CCountryTag& tag, CMaskedSpriteType* type, const CFlagTextureMap* flags);

  // A country by tag index, or an organisation by id; an explicit texture is dropped.
  void SetFlag(int32_t index, bool organisation) override;
  // A texture of the handler, drawn whole until the next SetFlag.
  void SetTexture(int32_t textureIndex) override;
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;

  const CCountryTag& GetTag() const { return m_Tag; }
  int32_t GetIndex() const { return m_Index; }
  bool IsOrganisation() const { return m_Organisation; }
  IDirect3DTexture9* GetExplicitTexture() const { return m_ExplicitTexture; }
  CMaskedSpriteType* GetType() const { return m_Type; }
  // (columns, rows, u, v) the masked flag is drawn with.
  Vector4 GetFlagCoords() const;

private:
  CMaskedSpriteType* m_Type;
  CGraphics* m_Graphics;
  CCountryTag m_Tag;
  const CFlagTextureMap* m_Flags;
  IDirect3DTexture9* m_ExplicitTexture = nullptr;
  int32_t m_Index = 0;
  bool m_Organisation = false;
};

// The small shield of a counter or a province on the map: the tag's cell of the flag atlas on a quad. As a
// billboard it faces the camera, stands on a backdrop quad 1.12 times its size, and shows the "retreat"
// texture cut into it while its frame is 2.
class CShield3dObject : public C3dVisibleObject
{
public:
  static constexpr float BACKDROP_SCALE = 1.12f;
  // Cells are sampled this far inside their edges, so a neighbour's flag never bleeds in.
  static constexpr float CELL_INSET = 0.001f;

  struct SVertex
  {
    float x, y, z;
    float u0, v0;
    float u1, v1;
  };

  // Shows the null tag "---" until SetTag; a billboard takes the texture of "GFX_retreat_texture" when
  // there is one.
  CShield3dObject(CGraphics* graphics, const CFlagTextureMap* flags, C3dObjectType* type, bool billboard, float width,
                  float height);
  ~CShield3dObject() override;
  CShield3dObject(const CShield3dObject&) = delete;
  CShield3dObject& operator=(const CShield3dObject&) = delete;

  // The tag's cell (by its index) on the flag quad; a billboard's backdrop samples the atlas's last texel.
  void SetTag(const CCountryTag& tag);
  // A country by its tag index.
  void SetFlag(int32_t countryIndex);
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // 2 marks a retreat.
  void SetFrame(uint16_t frame) override { m_Frame = frame; }
  uint16_t GetFrame() const override { return m_Frame; }

  const CCountryTag& GetTag() const { return m_Tag; }
  bool IsBillboard() const { return m_Billboard; }
  IDirect3DTexture9* GetRetreatTexture() const { return m_RetreatTexture; }
  const std::array<SVertex, 8>& GetVertices() const { return m_Vertices; }
  float GetWidth() const { return m_Width; }
  float GetHeight() const { return m_Height; }

private:
  void FillQuad(size_t first, float width, float height, float u0, float v0, float u1, float v1);

  CGraphics* m_Graphics;
  const CFlagTextureMap* m_Flags;
  CCountryTag m_Tag;
  bool m_Billboard;
  CSpriteType* m_RetreatType = nullptr;
  IDirect3DTexture9* m_RetreatTexture = nullptr;
  std::array<SVertex, 8> m_Vertices{};
  float m_Width;
  float m_Height;
  uint16_t m_Frame = 0;
};

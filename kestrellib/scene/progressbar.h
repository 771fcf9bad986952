// CProgressBarType: a screen quad ("progressbartype" blocks) that an effect fills up to a progress of 0 to 100,
// in one of three looks chosen by the textures named: the two colours alone, an alpha texture whose shape the
// colours fill, or a colour texture with a second one. CProgressBar is one bar on screen with its progress,
// angle and its own copies of the two colours.
#pragma once

#include "core/string.h"
#include "gfx/color.h"
#include "gfx/effect.h"
#include "scene/2dobject.h"
#include "scene/screenquadtype.h"

#include <cstdint>

class CGraphics;

class CProgressBarType : public CScreenQuadType
{
public:
  explicit CProgressBarType(CGraphics* graphics);
  ~CProgressBarType() override;

  // "textureFile1", "textureFile2", "size", "color", "colortwo", "effectFile", "horizontal",
  // "allwaystransparent"; the rest go to the object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The effect, the textures (texture 1 sets the used part of texture space) and the quad.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  using CObjectType::Render;
  // The technique by the textures: none "tec0", texture 1 alone "AlphaTextureProgress", both "ColorProgress";
  // "CurrentState" = progress / 100 × u scale.
  void Draw(const Matrix4& world, uint16_t progress, const CColor& first, const CColor& second);

  // A new CProgressBar with copies of the colours; the caller owns it.
  C2dObject* CreateSprite(C2dObject* parent) override;

  const CColor& GetColor() const { return m_Color; }
  const CColor& GetColorTwo() const { return m_ColorTwo; }
  const CString& GetTextureFile(int which) const { return which == 1 ? m_TextureFile1 : m_TextureFile2; }
  int32_t GetTextureIndex(int which) const { return which == 1 ? m_TextureIndex1 : m_TextureIndex2; }
  float GetUScale() const { return m_UScale; }
  float GetVScale() const { return m_VScale; }

private:
  void LookUpHandles();
  void ReleaseTextures();

  CColor m_Color;
  CColor m_ColorTwo;
  CString m_TextureFile1;
  CString m_TextureFile2;
  int32_t m_TextureIndex1 = -1;
  int32_t m_TextureIndex2 = -1;
  ID3DXEffect* m_Effect = nullptr;
  D3DXHANDLE m_MatrixParameter = nullptr;
  D3DXHANDLE m_StateParameter = nullptr;
  D3DXHANDLE m_ColoursOnly = nullptr;
  D3DXHANDLE m_FirstColourParameter = nullptr;
  D3DXHANDLE m_SecondColourParameter = nullptr;
  D3DXHANDLE m_Technique = nullptr;
  D3DXHANDLE m_Texture0Parameter = nullptr;
  D3DXHANDLE m_Texture1Parameter = nullptr;
  float m_UScale = 1.0f;
  float m_VScale = 1.0f;
};

class CProgressBar : public C2dVisibleObject
{
public:
  CProgressBar(uint32_t packedScreenSize, CProgressBarType* type);

  // Above 100 stores 100, below 0 stores 0.
  void SetProgress(int32_t progress);
  uint16_t GetProgress() const { return m_Progress; }
  // The 2D objects' value: the progress.
  void SetFrame(uint16_t value) override { SetProgress(value); }
  uint16_t GetFrame() const override { return m_Progress; }
  // The world turned about z by the angle; the type draws with the bar's progress and colours.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // The point turned into the bar's frame; 1.0 when the type's rectangle holds it and the type is not
  // transparent.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  C2dObjectType* GetSpriteType() const override { return m_Type; }
  void SetFirstColor(const CColor& colour) { m_FirstColor = colour; }
  void SetSecondColor(const CColor& colour) { m_SecondColor = colour; }
  const CColor& GetFirstColor() const { return m_FirstColor; }
  const CColor& GetSecondColor() const { return m_SecondColor; }

private:
  uint16_t m_Progress = 0;
  CProgressBarType* m_Type;
  CColor m_FirstColor;
  CColor m_SecondColor;
};

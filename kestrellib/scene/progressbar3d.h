// CProgressBar3dType: a progress bar standing in the 3D scene ("progressbar3dType" blocks): a flat bar before a
// dark frame, filled by its effect from a progress of 0 to 100. The geometry is built once from the size and
// border; CProgressBar3dObject carries only the progress.
#pragma once

#include "core/string.h"
#include "gfx/color.h"
#include "gfx/effect.h"
#include "scene/3dobject.h"
#include "scene/corneredtilesprite.h"
#include "scene/objecttype.h"

#include <cstdint>

class CGraphics;

class CProgressBar3dType : public C3dObjectType
{
public:
  explicit CProgressBar3dType(CGraphics* graphics);

  // "size" (floats), "color", "colortwo", "effectFile", "borderSize", "vertical"; the rest go to the
  // object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The effect and its handles, and the two quads at one world unit per 50 size units.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override {}
  C3dObject* CreateInstance() override;
  // The frame in opaque black, then the bar in the two colours, "CurrentState" = progress / 100. Nothing
  // without the effect.
  void Draw(CGraphics* graphics, const Matrix4& world, uint16_t progress);

  const STileSpriteVertex (&GetBarQuad() const)[4] { return m_Bar; }
  const STileSpriteVertex (&GetFrameQuad() const)[4] { return m_Frame; }
  bool IsVertical() const { return m_Vertical; }

private:
  CGraphics* m_Graphics;
  CColor m_Color;
  CColor m_ColorTwo;
  float m_Width = 0.0f;
  float m_Height = 0.0f;
  CString m_EffectFile;
  float m_BorderSize = 3.0f;
  bool m_Vertical = true;
  ID3DXEffect* m_Effect = nullptr;
  D3DXHANDLE m_MatrixParameter = nullptr;
  D3DXHANDLE m_StateParameter = nullptr;
  D3DXHANDLE m_Technique = nullptr;
  D3DXHANDLE m_FirstColourParameter = nullptr;
  D3DXHANDLE m_SecondColourParameter = nullptr;
  STileSpriteVertex m_Bar[4] = {};
  STileSpriteVertex m_Frame[4] = {};
};

class CProgressBar3dObject : public C3dVisibleObject
{
public:
  explicit CProgressBar3dObject(CProgressBar3dType* type);

  // Kept as 16 bits and clamped to 100: above 100, and any negative value, gives 100.
  void SetProgress(int32_t progress);
  uint16_t GetProgress() const { return m_Progress; }
  void SetFrame(uint16_t value) override { SetProgress(value); }
  uint16_t GetFrame() const override { return m_Progress; }
  // The type's draw with the object's world matrix and progress.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;

private:
  CProgressBar3dType* m_Type;
  uint16_t m_Progress = 0;
};

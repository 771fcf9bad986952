// CMasked3dFlagType: a small flag over the map at a 3D position ("Masked3dFlag" blocks): a cell of the flag
// atlas cut to shape by a mask texture and framed by a frame texture of several frames. All masked flags draw
// through one effect, "FX/masked3dflag.fx", kept in one record. CMasked3dFlag is one flag with its atlas cell and
// frame.
#pragma once

#include "core/string.h"
#include "gfx/effect.h"
#include "gfx/primitivescontainer.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>
#include <memory>

class CFlagTextureMap;
class CGraphics;

class CMasked3dFlagType : public C3dObjectType
{
public:
  CMasked3dFlagType(CGraphics* graphics, CFlagTextureMap* flags);
  ~CMasked3dFlagType() override;

  // "noOfFrames" (0 counts as 1), "textureFile1" (the frame), "textureFile2" (the mask), "size"; the rest go to
  // the object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The two textures and the quad; the shared effect when it is not set up yet.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  C3dObject* CreateInstance() override;
  // The flag's cell, the frame and the two textures through the shared effect, with depth testing and writing
  // off for the draw and restored after it. Nothing without a current view or the effect.
  void DrawFlag(const Matrix4& world, const float (&flagOffset)[4], int32_t frame);

  int32_t GetFrameCount() const { return m_FrameCount; }
  float GetWidth() const { return m_Width; }
  float GetHeight() const { return m_Height; }
  const CPrimitivesContainer* GetQuad() const { return m_Quad.get(); }
  CFlagTextureMap* GetFlags() const { return m_Flags; }
  // (1 ÷ frames, frame ÷ frames).
  void GetFrameOffset(int32_t frame, float& width, float& start) const;

private:
  void ReleaseTextures();

  CGraphics* m_Graphics;
  CFlagTextureMap* m_Flags;
  int32_t m_FrameCount = 1;
  CString m_FrameFile;
  CString m_MaskFile;
  float m_Width = 4.0f;
  float m_Height = 3.0f;
  int32_t m_FrameTexture = -1;
  int32_t m_MaskTexture = -1;
  std::unique_ptr<CPrimitivesContainer> m_Quad;
};

class CMasked3dFlag : public C3dVisibleObject
{
public:
  explicit CMasked3dFlag(CMasked3dFlagType* type);

  // The second value chooses the atlas cell: the offset holds the grid's columns and rows and the cell's
  // top-left (u, v).
  void SetFlag(int32_t first, int32_t second);
  void SetFrame(uint16_t frame) override { m_Frame = frame; }
  void SetFrame(int32_t frame) { m_Frame = frame; }
  int32_t GetFlagFrame() const { return m_Frame; }
  const float (&GetFlagOffset() const)[4] { return m_FlagOffset; }
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // 1000 for every ray.
  float PickDistance(float, float, const Matrix4*, float, float, float, SPickRecord*, bool) override { return 1000.0f; }

private:
  CMasked3dFlagType* m_Type;
  int32_t m_First = 0;
  int32_t m_Second = 0;
  float m_FlagOffset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t m_Frame = 0;
};

// Sets up the shared effect record again: the declaration, the effect "Masked3dFlag" compiled afresh and its
// handles. False when the declaration cannot be made.
bool InitMasked3dFlagEffect(CGraphics* graphics);

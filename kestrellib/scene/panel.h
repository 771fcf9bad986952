// CPanelType: a textured unit square of the 3D scene that always faces the camera ("panelType" blocks); the
// type only names and loads the texture. CPanelObject builds the square, turns it towards the camera as it
// draws, takes its colour as a tint and is picked by a ray.
#pragma once

#include "core/string.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>

class CGraphics;

class CPanelType : public C3dObjectType
{
public:
  explicit CPanelType(CGraphics* graphics);
  ~CPanelType() override;

  // "textureFile"; the rest go to the object-type reader.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  C3dObject* CreateInstance() override;
  // The ray (in the square's space) against its two triangles: the distance of the first hit, else -1.0.
  float PickDistance(const Vector3& origin, const Vector3& direction, SPickRecord* record, bool probe) override;

  const CString& GetTextureFile() const { return m_TextureFile; }
  int32_t GetTextureIndex() const { return m_TextureIndex; }
  CGraphics* GetGraphics() const { return m_Graphics; }

private:
  CString m_TextureFile;
  CGraphics* m_Graphics;
  int32_t m_TextureIndex = -1;
};

// Position, normal and one texture coordinate set.
struct SPanelVertex
{
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};

class CPanelObject : public C3dVisibleObject
{
public:
  explicit CPanelObject(CPanelType* type);

  // Tinted unless white; the panel matrix becomes the camera's inverse rotation (the view transposed, its
  // translation removed); the untextured strip, then the textured square. The world transform is the owner's.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // world := panel matrix × placement.
  void SetPlacement(const Matrix4& placement);
  const Matrix4& GetPanelMatrix() const { return m_PanelMatrix; }

private:
  CPanelType* m_Type;
  SPanelVertex m_Textured[6] = {};
  Vector3 m_Strip[4];
  Matrix4 m_PanelMatrix = Matrix4::Identity();
};

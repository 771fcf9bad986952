// CMeshType: the object type of "meshType": a static triangle mesh from an X file, optionally scaled, with
// one shader material a material of the file, and a bounding box and sphere for culling and picking.
#pragma once

#include "core/string.h"
#include "scene/camera.h"
#include "scene/objecttype.h"

#include <cstdint>
#include <vector>

class EffectHandler;
class ID3DXMesh;
class TextureHandler;

class CMeshType : public C3dObjectType
{
public:
  // The effect registry is the graphics object's (not owned).
  explicit CMeshType(EffectHandler* effects);
  ~CMeshType() override;

  // "xFile", "textureFile" (up to four, one a texture slot; more are reported Malformed and dropped),
  // "effect", "effectFile" and "scale"; the rest goes to the object-type base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Loads the X file (a failure is logged and leaves the type without mesh, drawing nothing), scales its
  // positions, makes a material a file material (with the effect when there is one), the bounds, and puts
  // the "textureFile" textures into the slots of every material.
  void Load(CGraphics* graphics) override;
  // The materials and the mesh go; the next AddParts hands out the next load's materials.
  void Unload(CGraphics* graphics) override;
  // Culled against the device's view and projection; otherwise each material with fixed-function stages.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  void ComputeBoundingBox() override;
  void ComputeBoundingSphere() override;
  CPartList* GetParts() override { return &m_Materials; }
  // Once a load: the materials appended to the list.
  void AddParts(CPartList& list) override;
  // The nearest hit of the ray with the mesh, in multiples of the direction; -1.0 for none and without mesh.
  float PickDistance(const Vector3& origin, const Vector3& direction, SPickRecord* record, bool probe) override;
  // The y of the vertex nearest to (x, z) in the x-z plane, later ties winning; -1.0 without vertices.
  float GetHeightAt(float x, float z) override;
  bool IsInFrustum(const Matrix4* world, const CRenderView* view) override;

  // Whether an instance with that world matrix is in the frustum of view × projection.
  bool IsInFrustum(const Matrix4& world, const Matrix4& view, const Matrix4& projection);
  // The path up to and including its last "/" ("\" counting as "/"); empty without one.
  static CString GetFolderPart(const CString& path);
  uint8_t GetPartFlag() const { return m_PartFlag; }
  void SetPartFlag(uint8_t flag) { m_PartFlag = flag; }
  ID3DXMesh* GetMesh() const { return m_Mesh; }
  const CString& GetXFile() const { return m_XFile; }
  const CString& GetEffectName() const { return m_EffectName; }
  const std::vector<CString>& GetTextureFiles() const { return m_TextureFiles; }
  float GetScale() const { return m_Scale; }

private:
  void DeleteMaterials();
  void ReleaseTextureIndices();

  CString m_XFile;
  CString m_EffectFile;
  CString m_EffectName;
  ID3DXMesh* m_Mesh = nullptr;
  CPartList m_Materials;
  IDirect3DDevice9* m_Device = nullptr;
  EffectHandler* m_Effects;
  uint8_t m_PartFlag = 0;
  std::vector<CString> m_TextureFiles;
  std::vector<int32_t> m_TextureIndices;
  float m_Scale = 1.0f;
  bool m_Collected = false;
  TextureHandler* m_Textures = nullptr;
  // The planes of the last view and projection tested, kept while they stay the same.
  Matrix4 m_PlanesView;
  Matrix4 m_PlanesProjection;
  bool m_HavePlanes = false;
  Plane m_Planes[CCamera::FRUSTUM_PLANES];
};

// CAllocateHierarchy: the allocator the engine hands to the frame-hierarchy loader and to D3DXFrameDestroy. It
// makes frames with a combined matrix and mesh containers that copy their materials and adjacency, resolve each
// material's texture against the X file's folder and load it through the texture registry, bind the diffuse and
// the derived normal map to the mesh type's effect, remember the size of a "text.tga" texture, and keep the bone
// data of skinned meshes. Skinned meshes are blended by the device where it can (indexed vertex blending: the
// container draws a blended mesh group by group, each with its palette of bone matrices); otherwise they are
// skinned on the CPU: the container draws a copy of its source mesh that the owner refills with the skinned
// vertices.
#pragma once

#include "core/string.h"
#include "gfx/meshhierarchy.h"

#include <cstdint>
#include <vector>

class TextureHandler;

struct CHierarchyFrame : D3DXFRAME
{
  // The transformation times every ancestor's and the owner's world matrix, refreshed before each draw.
  Matrix4 combined;
};

struct CHierarchyMeshContainer : D3DXMESHCONTAINER
{
  // One a material, possibly null; the texture registry owns them.
  std::vector<IDirect3DBaseTexture9*> textures;
  // Skinned containers: the mesh as loaded, which the skinning reads.
  ID3DXMesh* sourceMesh = nullptr;
  std::vector<D3DXATTRIBUTERANGE> attributeTable;
  DWORD attributeGroups = 0;
  DWORD maxFaceInfluences = 0;
  // Blended containers: one D3DXBONECOMBINATION a group (attributeGroups of them), each palette paletteSize long.
  ID3DXBuffer* boneCombinations = nullptr;
  DWORD paletteSize = 0;
  // The combined matrix of the frame of each bone, filled by the mesh type after loading.
  std::vector<Matrix4*> boneMatrices;
  std::vector<Matrix4> boneOffsets;
  bool softwareSkinning = false;
  DWORD firstSoftwareGroup = 0;
};

class CAllocateHierarchy final : public ID3DXAllocateHierarchy
{
public:
  // Texture paths are joined in a buffer of this many characters: a longer one is refused with one line.
  static constexpr size_t PATH_LIMIT = 256;

  // Without a texture registry no texture is loaded; the graphics value is kept for the creator.
  CAllocateHierarchy(int32_t graphicsValue, ID3DXEffect* effect, TextureHandler* textures);

  // Joined in front of every material's texture file name; ends in "/" (or is empty).
  void SetFolder(const CString& folder) { m_Folder = folder; }
  uint16_t GetTextWidth() const { return m_TextWidth; }
  uint16_t GetTextHeight() const { return m_TextHeight; }
  int32_t GetDiffuseIndex() const { return m_DiffuseIndex; }
  int32_t GetNormalIndex() const { return m_NormalIndex; }

  HRESULT CreateFrame(const char* name, D3DXFRAME** frame) override;
  HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
                              const void* effectInstances, DWORD materialCount, const DWORD* adjacency,
                              ID3DXSkinInfo* skinInfo, D3DXMESHCONTAINER** container) override;
  HRESULT DestroyFrame(D3DXFRAME* frame) override;
  HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* container) override;

  // The drawable mesh of a skinned container: blended for the device's palette when its caps blend as many
  // bones as a vertex has, else a copy of its source mesh, skinned on the CPU.
  static void BuildSkinnedMesh(CHierarchyMeshContainer* container, IDirect3DDevice9* device);

private:
  void LoadMaterialTexture(CHierarchyMeshContainer& container, DWORD material, const char* file);

  uint16_t m_TextWidth = 0;
  uint16_t m_TextHeight = 0;
  ID3DXEffect* m_Effect;
  TextureHandler* m_Textures;
  int32_t m_DiffuseIndex = -1;
  int32_t m_NormalIndex = -1;
  int32_t m_GraphicsValue;
  CString m_Folder;
};

/*
 * Builds and tears down the frames and mesh containers of a D3DX hierarchy. CreateMeshContainer
 * copies the loader's data, sends the materials through LoadMaterialTexture and hands a skinned
 * container to BuildSkinnedMesh, which swaps the drawable mesh for a blended one or a copy for CPU
 * skinning. The Destroy methods mirror this: names and arrays come from new[] and go by delete[],
 * and references taken here are released there. Texture indices, text size and effect bindings
 * belong to the allocator, not to a container, so a later material overwrites what an earlier one
 * left.
 */
#include "scene/allocatehierarchy.h"

#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "gfx/texturehandler.h"
#include "gfx/vertexblend.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The log line of the software fallback, once a run.
bool s_ToldSoftwareSkinning = false;

// Names are duplicated with new[] because the loader's strings are not the container's to free;
// the Destroy methods delete[] the copies. Null stays null, which delete[] accepts.
char* CopyName(const char* name)
{
  if (name == nullptr)
    return nullptr;
  auto* copy = new char[std::strlen(name) + 1];
  std::strcpy(copy, name);
  return copy;
}

// Takes the pointer by reference and nulls it, so a second call on the same member does nothing.
// BuildSkinnedMesh relies on this when it drops earlier results.
template <class Resource> void ReleaseAndClear(Resource*& resource)
{
  if (resource != nullptr)
    resource->Release();
  resource = nullptr;
}

// An index outside 0 to 9999, such as the initial -1, gives null without asking the registry.
IDirect3DBaseTexture9* TextureOf(TextureHandler& textures, int32_t index)
{
  return index >= 0 && index <= 9999 ? textures.GetTexture(index) : nullptr;
}
} // namespace

CAllocateHierarchy::CAllocateHierarchy(int32_t graphicsValue, ID3DXEffect* effect, TextureHandler* textures)
    : m_Effect(effect), m_Textures(textures), m_GraphicsValue(graphicsValue)
{
}

HRESULT CAllocateHierarchy::CreateFrame(const char* name, D3DXFRAME** frame)
{
  if (frame == nullptr)
    return D3DERR_INVALIDCALL;
  // The parentheses value-initialise the frame, so the sibling, child and container pointers of
  // the D3DX base start as null.
  auto* made = new CHierarchyFrame();
  made->Name = CopyName(name);
  *frame = made;
  return D3D_OK;
}

void CAllocateHierarchy::LoadMaterialTexture(CHierarchyMeshContainer& container, DWORD material, const char* file)
{
  char*& name = container.pMaterials[material].pTextureFilename;
  // Set before the early returns, so a refused or missing texture leaves a null that
  // DestroyMeshContainer can delete[].
  name = nullptr;
  if (file == nullptr || m_Textures == nullptr)
    return;
  const std::string path = std::string(m_Folder.GetBuffer()) + file;
  // The size excludes the closing zero, so 255 characters pass and 256 are refused.
  if (path.size() >= PATH_LIMIT)
  {
    KLOG(LOG_KESTREL_ERROR) << "The texture path " << path << " is longer than " << PATH_LIMIT - 1
                            << " characters: the material gets no texture" << std::endl;
    return;
  }
  if (!VirtualFileSystem::Exists(CString(path.c_str())))
    return;
  m_DiffuseIndex = m_Textures->Find(CString(path.c_str()));
  container.textures[material] = m_Textures->FindLoaded(CString(path.c_str()));
  // The container keeps the joined path, not the bare name from the X file, and owns this copy.
  name = CopyName(path.c_str());
  // The name after the last slash must match exactly: "maps/text.tga" is taken as the text
  // texture, "maps/mytext.tga" is not.
  const size_t slash = path.rfind('/');
  const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  if (fileName == "text.tga")
  {
    if (auto* texture = dynamic_cast<IDirect3DTexture9*>(container.textures[material]))
    {
      D3DSURFACE_DESC desc;
      if (SUCCEEDED(texture->GetLevelDesc(0, &desc)))
      {
        m_TextWidth = static_cast<uint16_t>(desc.Width);
        m_TextHeight = static_cast<uint16_t>(desc.Height);
      }
    }
    // Leaves before the effect is touched, so a text texture changes neither "tex0" nor "tex1".
    return;
  }
  if (m_Effect == nullptr)
    return;
  // Nine characters, "color.dds", are cut and the last four put back: "a_color.dds" becomes "a_",
  // "normal" and ".dds". The length test keeps the unsigned subtraction from wrapping on a shorter
  // path.
  if (m_Effect->GetParameterByName(nullptr, "tex1") != nullptr && path.size() >= 9)
  {
    // "_color.dds" gives "_normal.dds".
    const std::string normal = path.substr(0, path.size() - 9) + "normal" + path.substr(path.size() - 4);
    m_NormalIndex = m_Textures->Find(CString(normal.c_str()));
    m_Effect->SetTexture("tex1", TextureOf(*m_Textures, m_NormalIndex));
  }
  if (m_Effect->GetParameterByName(nullptr, "tex0") != nullptr)
    m_Effect->SetTexture("tex0", TextureOf(*m_Textures, m_DiffuseIndex));
}

HRESULT CAllocateHierarchy::CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData,
                                                const D3DXMATERIAL* materials, const void*, DWORD materialCount,
                                                const DWORD* adjacency, ID3DXSkinInfo* skinInfo,
                                                D3DXMESHCONTAINER** container)
{
  if (container == nullptr || meshData == nullptr || meshData->pMesh == nullptr)
    return D3DERR_INVALIDCALL;
  auto* made = new CHierarchyMeshContainer();
  made->Name = CopyName(name);
  ID3DXMesh* mesh = meshData->pMesh;
  made->MeshData.Type = D3DXMESHTYPE_MESH;
  made->MeshData.pMesh = mesh;
  // The loader keeps its own reference to the mesh, so the container takes one for MeshData.
  mesh->AddRef();
  const DWORD faces = mesh->GetNumFaces();
  made->NumMaterials = materialCount > 0 ? materialCount : 1;
  made->pMaterials = new D3DXMATERIAL[made->NumMaterials]();
  made->textures.assign(made->NumMaterials, nullptr);
  made->pAdjacency = new DWORD[static_cast<size_t>(faces) * 3];
  // Three neighbours a face. Without adjacency the 0xFF bytes make each entry 0xFFFFFFFF, which
  // D3DX reads as "no neighbour".
  if (adjacency != nullptr)
    std::memcpy(made->pAdjacency, adjacency, sizeof(DWORD) * faces * 3);
  else
    std::memset(made->pAdjacency, 0xFF, sizeof(DWORD) * faces * 3);
  // The one slot of a mesh without materials is white and has no texture.
  if (materialCount == 0)
    made->pMaterials[0].MatD3D.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  for (DWORD i = 0; i < materialCount && materials != nullptr; ++i)
  {
    // Only the colours are copied directly; the file name pointer belongs to the loader, so
    // LoadMaterialTexture makes a new one.
    made->pMaterials[i].MatD3D = materials[i].MatD3D;
    LoadMaterialTexture(*made, i, materials[i].pTextureFilename);
  }
  if (skinInfo != nullptr)
  {
    made->pSkinInfo = skinInfo;
    skinInfo->AddRef();
    // A second reference to the same mesh: BuildSkinnedMesh releases MeshData.pMesh before it
    // makes the replacement, and the source must outlive that.
    made->sourceMesh = mesh;
    mesh->AddRef();
    for (DWORD bone = 0; bone < skinInfo->GetNumBones(); ++bone)
      made->boneOffsets.push_back(*skinInfo->GetBoneOffsetMatrix(bone));
    // GetDevice adds a reference, which the Release below gives back. Without a device the
    // container goes on drawing the mesh as loaded.
    IDirect3DDevice9* device = nullptr;
    if (SUCCEEDED(mesh->GetDevice(&device)) && device != nullptr)
    {
      BuildSkinnedMesh(made, device);
      device->Release();
    }
  }
  *container = made;
  return D3D_OK;
}

// Works from pSkinInfo and sourceMesh alone and releases what an earlier call produced, so it can
// be run again on a container that is already built.
void CAllocateHierarchy::BuildSkinnedMesh(CHierarchyMeshContainer* container, IDirect3DDevice9* device)
{
  if (container == nullptr || container->pSkinInfo == nullptr || container->sourceMesh == nullptr || device == nullptr)
    return;
  D3DCAPS9 caps{};
  device->GetDeviceCaps(&caps);
  ReleaseAndClear(container->MeshData.pMesh);
  ReleaseAndClear(container->boneCombinations);
  container->attributeTable.clear();
  DWORD influences = 0;
  container->pSkinInfo->GetMaxVertexInfluences(&influences);
  container->maxFaceInfluences = influences;
  // Indexed blending needs a palette of at least two matrices and as many blended a vertex as it has bones.
  const DWORD palette = caps.MaxVertexBlendMatrixIndex > 0 ? caps.MaxVertexBlendMatrixIndex + 1 : 0;
  // Preset so that a device ruled out by its caps, for which no conversion is tried, also gets the
  // log line below. A conversion that fails with another code falls back without it.
  HRESULT converted = D3DXERR_TOOMANYINFLUENCES;
  if (palette > 0 && influences <= caps.MaxVertexBlendMatrices)
  {
    DWORD groups = 0;
    ID3DXMesh* blended = nullptr;
    converted = container->pSkinInfo->ConvertToIndexedBlendedMesh(
        container->sourceMesh, D3DXMESH_MANAGED, std::min<DWORD>(palette, MAX_WORLD_MATRICES), &influences, &groups,
        &container->boneCombinations, &blended);
    if (SUCCEEDED(converted))
    {
      container->MeshData.pMesh = blended;
      // The conversion writes its own influence count back into the variable, so the value stored
      // above is replaced.
      container->maxFaceInfluences = influences;
      container->attributeGroups = groups;
      container->paletteSize = std::min<DWORD>(palette, MAX_WORLD_MATRICES);
      container->softwareSkinning = false;
      // The two paths store opposite ends here: the group count when the device blends all groups,
      // 0 when it blends none.
      container->firstSoftwareGroup = groups;
      return;
    }
  }
  if (converted == D3DXERR_TOOMANYINFLUENCES && !s_ToldSoftwareSkinning)
  {
    s_ToldSoftwareSkinning = true;
    KLOG(LOG_KESTREL_ERROR) << "AllocateHierarchy: To many influences!! Using software skinning instead!" << std::endl;
  }
  // The skinning runs on the CPU into a drawable copy of the source mesh.
  container->softwareSkinning = true;
  ID3DXMesh* drawable = nullptr;
  // If the copy fails the container has no drawable mesh, since the former one was released above.
  if (FAILED(CloneMesh(container->sourceMesh, container->sourceMesh->GetOptions(), device, &drawable)))
    return;
  container->MeshData.pMesh = drawable;
  DWORD ranges = 0;
  // The first call, without a buffer, only fetches the number of ranges; the second fills the
  // table sized from it.
  drawable->GetAttributeTable(nullptr, &ranges);
  container->attributeTable.resize(ranges);
  drawable->GetAttributeTable(container->attributeTable.data(), &ranges);
  container->attributeGroups = ranges;
  container->firstSoftwareGroup = 0;
}

HRESULT CAllocateHierarchy::DestroyFrame(D3DXFRAME* frame)
{
  if (frame == nullptr)
    return D3DERR_INVALIDCALL;
  delete[] frame->Name;
  // The D3DX base has no virtual destructor, so the frame must be deleted as the type CreateFrame
  // made.
  delete static_cast<CHierarchyFrame*>(frame);
  return D3D_OK;
}

HRESULT CAllocateHierarchy::DestroyMeshContainer(D3DXMESHCONTAINER* base)
{
  if (base == nullptr)
    return D3DERR_INVALIDCALL;
  auto* container = static_cast<CHierarchyMeshContainer*>(base);
  delete[] container->Name;
  // The file names go before the array that holds their pointers. The textures are not released,
  // as the container took no reference to them.
  for (DWORD i = 0; i < container->NumMaterials; ++i)
    delete[] container->pMaterials[i].pTextureFilename;
  delete[] container->pMaterials;
  delete[] container->pAdjacency;
  ReleaseAndClear(container->MeshData.pMesh);
  ReleaseAndClear(container->pSkinInfo);
  ReleaseAndClear(container->sourceMesh);
  ReleaseAndClear(container->boneCombinations);
  delete container;
  return D3D_OK;
}

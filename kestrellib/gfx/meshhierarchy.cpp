/*
 * Turns the parsed form of an X file into a linked tree of frames and mesh containers made by the
 * caller's allocator, and supplies the skin object that deforms meshes on the CPU or rebuilds them
 * for indexed blending. The path loader reads the bytes and hands them to the in-memory loader,
 * which parses them, has the builder make one tree per root frame and links the roots as siblings.
 * The animation controller comes last, because it is given the addresses of matrices inside the
 * finished frames. A failure on the way frees the partial tree through D3DXFrameDestroy, which
 * relies on the links being set as soon as a record exists.
 */
#include "gfx/meshhierarchy.h"

#include "core/byteblob.h"
#include "gfx/devicebase.h"
#include "gfx/meshfile.h"
#include "gfx/vertexblend.h"
#include "gfx/xfile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Holds the weights bone by bone, as the file gives them: for a bone, a list of vertex numbers and
// a parallel list of weights. The shown methods only read the bones after construction, so
// pointers handed out for names and matrices stay good as long as the object lives.
class CSkinInfo final : public TRefCounted<ID3DXSkinInfo>
{
public:
  CSkinInfo(std::vector<SXFileSkinWeights> bones, DWORD vertexCount, DWORD fvf)
      : m_Bones(std::move(bones)), m_VertexCount(vertexCount), m_FVF(fvf)
  {
  }

  DWORD GetNumBones() override { return static_cast<DWORD>(m_Bones.size()); }
  const char* GetBoneName(DWORD bone) override { return bone < m_Bones.size() ? m_Bones[bone].frame.c_str() : nullptr; }
  const Matrix4* GetBoneOffsetMatrix(DWORD bone) override
  {
    return bone < m_Bones.size() ? &m_Bones[bone].offset : nullptr;
  }
  DWORD GetNumBoneInfluences(DWORD bone) override
  {
    return bone < m_Bones.size() ? static_cast<DWORD>(m_Bones[bone].vertices.size()) : 0;
  }
  // Both arrays belong to the caller, who sizes them with GetNumBoneInfluences beforehand; no
  // length is passed in.
  HRESULT GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) override
  {
    if (bone >= m_Bones.size() || vertices == nullptr || weights == nullptr)
      return D3DERR_INVALIDCALL;
    std::copy(m_Bones[bone].vertices.begin(), m_Bones[bone].vertices.end(), vertices);
    std::copy(m_Bones[bone].weights.begin(), m_Bones[bone].weights.end(), weights);
    return D3D_OK;
  }
  HRESULT GetMaxVertexInfluences(DWORD* influences) override
  {
    if (influences == nullptr)
      return D3DERR_INVALIDCALL;
    // Tallies, for each vertex, how often the bones list it. If bone 0 lists vertices 1 and 2 and
    // bone 1 lists vertex 2, the tallies are 0, 1, 2 and the answer is 2. A skin without vertices
    // gives 0.
    std::vector<DWORD> counts(m_VertexCount, 0);
    for (const SXFileSkinWeights& bone : m_Bones)
      for (uint32_t vertex : bone.vertices)
        ++counts[vertex];
    *influences = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    return D3D_OK;
  }
  DWORD GetFVF() override { return m_FVF; }

  // Sums into separate arrays and writes the vertices only after the last bone, since a vertex's
  // bones are spread over several lists. Matrices are taken by bone number, so boneTransforms
  // needs GetNumBones entries, and so does boneInverseTransposes when given. Weights are used as
  // they stand: a vertex moved to x = 4 by a bone of weight 0.75 and to x = 8 by one of 0.25 ends
  // at 3 + 2 = 5.
  HRESULT UpdateSkinnedMesh(const Matrix4* boneTransforms, const Matrix4* boneInverseTransposes, const void* source,
                            void* destination) override
  {
    if (boneTransforms == nullptr || source == nullptr || destination == nullptr)
      return D3DERR_INVALIDCALL;
    const SVertexLayout layout = DescribeVertexFormat(m_FVF);
    const auto* from = static_cast<const uint8_t*>(source);
    auto* to = static_cast<uint8_t*>(destination);
    // The whole vertex is copied first, because only position and normal are rewritten below;
    // texture coordinates and unmoved vertices get their values from this copy.
    std::memcpy(to, from, static_cast<size_t>(layout.stride) * m_VertexCount);
    std::vector<Vector3> positions(m_VertexCount);
    std::vector<Vector3> normals(m_VertexCount);
    std::vector<bool> moved(m_VertexCount, false);
    for (size_t b = 0; b < m_Bones.size(); ++b)
    {
      const Matrix4& matrix = boneTransforms[b];
      // The bone matrix itself gives the right normal direction for rotations and uniform positive
      // scaling, as the length is restored at the end; other scaling needs the inverse transpose.
      const Matrix4& normalMatrix = boneInverseTransposes != nullptr ? boneInverseTransposes[b] : matrix;
      const SXFileSkinWeights& bone = m_Bones[b];
      for (size_t i = 0; i < bone.vertices.size(); ++i)
      {
        const uint32_t vertex = bone.vertices[i];
        const float weight = bone.weights[i];
        const uint8_t* at = from + static_cast<size_t>(vertex) * layout.stride;
        Vector3 point;
        std::memcpy(&point, at + layout.position, sizeof point);
        point.TransformPoint(matrix);
        positions[vertex] = positions[vertex] + point * weight;
        if (layout.normal >= 0)
        {
          Vector3 n;
          std::memcpy(&n, at + layout.normal, sizeof n);
          // A row vector times the upper 3x3 part. The fourth row, where a row-vector matrix keeps
          // its translation, is left out because a direction has no place to move from.
          const Vector3 turned{n.x * normalMatrix.m[0][0] + n.y * normalMatrix.m[1][0] + n.z * normalMatrix.m[2][0],
                               n.x * normalMatrix.m[0][1] + n.y * normalMatrix.m[1][1] + n.z * normalMatrix.m[2][1],
                               n.x * normalMatrix.m[0][2] + n.y * normalMatrix.m[1][2] + n.z * normalMatrix.m[2][2]};
          normals[vertex] = normals[vertex] + turned * weight;
        }
        moved[vertex] = true;
      }
    }
    for (DWORD v = 0; v < m_VertexCount; ++v)
    {
      // A vertex in no bone's list still has a zero sum, and writing that would collapse it to the
      // origin.
      if (!moved[v])
        continue;
      uint8_t* at = to + static_cast<size_t>(v) * layout.stride;
      std::memcpy(at + layout.position, &positions[v], sizeof(Vector3));
      if (layout.normal >= 0)
      {
        // Blending shortens normals that point different ways, so the sum is brought back to
        // length 1. Opposite normals can cancel to zero, which is stored as it is to avoid
        // dividing by zero.
        const float length = Length(normals[v]);
        const Vector3 n = length > 0.0f ? normals[v] * (1.0f / length) : normals[v];
        std::memcpy(at + layout.normal, &n, sizeof n);
      }
    }
    return D3D_OK;
  }

  HRESULT ConvertToIndexedBlendedMesh(ID3DXMesh* mesh, DWORD options, DWORD paletteSize, DWORD* maxVertexInfluences,
                                      DWORD* boneCombinationCount, ID3DXBuffer** boneCombinationTable,
                                      ID3DXMesh** blended) override;

private:
  std::vector<SXFileSkinWeights> m_Bones;
  DWORD m_VertexCount;
  DWORD m_FVF;
};

// Marks the palette entries past a group's bones; it equals the UINT_MAX that D3DXBONECOMBINATION
// promises.
constexpr DWORD NO_BONE = 0xFFFFFFFF;
// The weights a blended vertex stores; a fourth bone takes the rest.
constexpr size_t STORED_WEIGHTS = 3;

// One bone's pull on one vertex, for lists kept by vertex instead of by bone.
struct SInfluence
{
  DWORD bone;
  float weight;
};

// The faces of one group and the palette entries of its bones, in the order they were met.
struct SBoneGroup
{
  // The source mesh's attribute id, not the group's number in the new mesh.
  DWORD attribute = 0;
  // A group is a run of consecutive source faces, so its first face and a count describe it fully.
  DWORD firstFace = 0;
  DWORD faces = 0;
  // A bone's position in this list is its palette entry, so the order must not change once
  // vertices are written.
  std::vector<DWORD> bones;
};

// Works in four steps: lists the bones by vertex, cuts the faces into groups that fit the palette,
// writes new vertices and indices group by group, then builds the mesh and the table. The outputs
// are cleared first and filled only after the last failure return, so an error leaves them null or
// zero.
HRESULT CSkinInfo::ConvertToIndexedBlendedMesh(ID3DXMesh* mesh, DWORD options, DWORD paletteSize,
                                               DWORD* maxVertexInfluences, DWORD* boneCombinationCount,
                                               ID3DXBuffer** boneCombinationTable, ID3DXMesh** blended)
{
  if (maxVertexInfluences != nullptr)
    *maxVertexInfluences = 0;
  if (boneCombinationCount != nullptr)
    *boneCombinationCount = 0;
  if (boneCombinationTable != nullptr)
    *boneCombinationTable = nullptr;
  if (blended != nullptr)
    *blended = nullptr;
  // The skin refers to vertices by number and the new layout is derived from m_FVF, so the mesh
  // must have the same vertex count and format as the one the skin was made for.
  if (mesh == nullptr || blended == nullptr || boneCombinationTable == nullptr || paletteSize == 0 ||
      mesh->GetNumVertices() != m_VertexCount || mesh->GetFVF() != m_FVF)
    return D3DERR_INVALIDCALL;
  // Each vertex's bones, the heaviest first (ties by bone number), so the stored weights are the largest.
  std::vector<std::vector<SInfluence>> influences(m_VertexCount);
  // Turns the lists by bone into lists by vertex. Bones are visited in rising order, which is what
  // lets the stable sort below keep that order among equal weights.
  for (size_t b = 0; b < m_Bones.size(); ++b)
    for (size_t i = 0; i < m_Bones[b].vertices.size() && i < m_Bones[b].weights.size(); ++i)
      if (m_Bones[b].vertices[i] < m_VertexCount)
        influences[m_Bones[b].vertices[i]].push_back({static_cast<DWORD>(b), m_Bones[b].weights[i]});
  DWORD most = 0;
  for (std::vector<SInfluence>& list : influences)
  {
    std::stable_sort(list.begin(), list.end(),
                     [](const SInfluence& a, const SInfluence& b) { return a.weight > b.weight; });
    // A vertex without bones has no first bone to fill its palette entries with further down, and
    // one with more than four has no room for them.
    if (list.empty())
      return D3DXERR_SKINNINGNOTSUPPORTED;
    if (list.size() > STORED_WEIGHTS + 1)
      return D3DXERR_TOOMANYINFLUENCES;
    most = std::max<DWORD>(most, static_cast<DWORD>(list.size()));
  }
  const DWORD faces = mesh->GetNumFaces();
  const DWORD stride = mesh->GetNumBytesPerVertex();
  // Vertices, indices and attributes are copied out and each lock is released at once, so the
  // later returns leave no buffer of the mesh locked.
  std::vector<uint8_t> source(static_cast<size_t>(m_VertexCount) * stride);
  std::vector<WORD> sourceIndices(static_cast<size_t>(faces) * 3);
  std::vector<DWORD> attributes(faces);
  void* bytes = nullptr;
  if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes)))
    return D3DERR_INVALIDCALL;
  std::memcpy(source.data(), bytes, source.size());
  mesh->UnlockVertexBuffer();
  if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &bytes)))
    return D3DERR_INVALIDCALL;
  std::memcpy(sourceIndices.data(), bytes, sourceIndices.size() * sizeof(WORD));
  mesh->UnlockIndexBuffer();
  DWORD* faceAttributes = nullptr;
  if (FAILED(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &faceAttributes)))
    return D3DERR_INVALIDCALL;
  std::copy(faceAttributes, faceAttributes + faces, attributes.begin());
  mesh->UnlockAttributeBuffer();

  // Faces join the open group while their attribute is the same and the group's bones still fit the palette.
  std::vector<SBoneGroup> groups;
  // With a palette of 4 and an open group of bones 0, 1, 2, a face using 2 and 3 brings the count
  // to 4 and joins; a following face using bone 4 would make 5 and opens a new group. Earlier
  // groups are never reopened, which keeps the faces in their order.
  for (DWORD f = 0; f < faces; ++f)
  {
    // The distinct bones of the face's three corners, at most twelve as a vertex has no more than
    // four.
    std::vector<DWORD> bones;
    for (int c = 0; c < 3; ++c)
      for (const SInfluence& influence : influences[sourceIndices[f * 3 + c]])
        if (std::find(bones.begin(), bones.end(), influence.bone) == bones.end())
          bones.push_back(influence.bone);
    // Such a face would not fit even an empty group. Past this check, a newly opened group can
    // take the face without another test.
    if (bones.size() > paletteSize)
      return D3DXERR_TOOMANYINFLUENCES;
    auto fits = [&](const SBoneGroup& group)
    {
      size_t count = group.bones.size();
      for (DWORD bone : bones)
        count += std::find(group.bones.begin(), group.bones.end(), bone) == group.bones.end() ? 1 : 0;
      return count <= paletteSize;
    };
    if (groups.empty() || groups.back().attribute != attributes[f] || !fits(groups.back()))
      groups.push_back({attributes[f], f, 0, {}});
    SBoneGroup& group = groups.back();
    ++group.faces;
    for (DWORD bone : bones)
      if (std::find(group.bones.begin(), group.bones.end(), bone) == group.bones.end())
        group.bones.push_back(bone);
  }

  // Each group's vertices in the order its faces use them: position, three weights, four palette entries, then
  // the rest of the source vertex as it was.
  const DWORD fvf = (m_FVF & ~static_cast<DWORD>(D3DFVF_POSITION_MASK)) | D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4;
  // The new position type is 28 bytes: 12 of position, 12 for three weights and 4 for the palette
  // entries. A source vertex with position, normal and one texture coordinate pair grows from 32
  // to 48 bytes.
  const DWORD blendedStride = DescribeVertexFormat(fvf).stride;
  const SBlendLayout blend = DescribeBlendLayout(fvf);
  std::vector<uint8_t> vertices;
  std::vector<WORD> indices(sourceIndices.size());
  std::vector<DWORD> groupOfFace(faces);
  std::vector<std::pair<DWORD, DWORD>> vertexRanges;
  size_t made = 0;
  for (size_t g = 0; g < groups.size(); ++g)
  {
    const SBoneGroup& group = groups[g];
    // Maps source vertex numbers to new ones and starts afresh for each group. Palette entries
    // hold only within one group: the same bone can be entry 0 in one and entry 3 in the next, so
    // a shared vertex needs a copy for each.
    std::vector<int32_t> remap(m_VertexCount, -1);
    const size_t first = made;
    for (DWORD f = group.firstFace; f < group.firstFace + group.faces; ++f)
    {
      groupOfFace[f] = static_cast<DWORD>(g);
      for (int c = 0; c < 3; ++c)
      {
        const WORD old = sourceIndices[f * 3 + c];
        if (remap[old] < 0)
        {
          // Keeps the new numbers at 65,534 or below, so they fit the 16-bit indices. Repeated
          // vertices count too, so a source mesh within the limit can still exceed it here.
          if (made >= 65535)
            return D3DXERR_SKINNINGNOTSUPPORTED;
          remap[old] = static_cast<int32_t>(made++);
          vertices.resize(made * blendedStride);
          // Taken after the resize, which may move the storage.
          uint8_t* to = vertices.data() + (made - 1) * blendedStride;
          const uint8_t* from = source.data() + static_cast<size_t>(old) * stride;
          std::memcpy(to, from, 12);
          // The bytes behind the position move 16 further on, leaving the gap for weights and
          // palette entries.
          std::memcpy(to + 12 + 4 * 4, from + 12, stride - 12);
          const std::vector<SInfluence>& list = influences[old];
          float weights[STORED_WEIGHTS] = {};
          uint8_t entries[STORED_WEIGHTS + 1] = {};
          for (size_t k = 0; k <= STORED_WEIGHTS; ++k)
          {
            // Entries past the vertex's bones repeat its first, with no weight of their own.
            const DWORD bone = list[k < list.size() ? k : 0].bone;
            // The search finds the bone, because the group's list took in the bones of all its
            // faces, this one included.
            entries[k] = static_cast<uint8_t>(std::find(group.bones.begin(), group.bones.end(), bone) -
                                              group.bones.begin());
            // The device takes the fourth weight as 1 minus the three stored. Weights 0.4, 0.3,
            // 0.2 and 0.1 store the first three and leave 0.1 for the fourth bone. For a vertex of
            // fewer bones the fourth entry is its first bone again, so a remainder goes there: 0.6
            // and 0.3 leave 0.1, and the first bone acts with 0.7.
            if (k < STORED_WEIGHTS && k < list.size())
              weights[k] = list[k].weight;
          }
          std::memcpy(to + blend.weightOffset, weights, sizeof weights);
          std::memcpy(to + blend.indexOffset, entries, sizeof entries);
        }
        indices[f * 3 + c] = static_cast<WORD>(remap[old]);
      }
    }
    // New vertices are appended group by group, so those of a group lie together and a start and
    // count cover them exactly.
    vertexRanges.push_back({static_cast<DWORD>(first), static_cast<DWORD>(made - first)});
  }
  IDirect3DDevice9* device = nullptr;
  if (FAILED(mesh->GetDevice(&device)) || device == nullptr)
    return D3DERR_INVALIDCALL;
  ID3DXMesh* result = nullptr;
  // The group number goes in as the face attribute, which makes subset g of the new mesh group g.
  // The numbers rise with the faces, so the faces are already in attribute order and firstFace
  // stays valid in the new mesh.
  const HRESULT created = CreateMeshFromData(options, fvf, device, vertices.data(), static_cast<DWORD>(made),
                                             indices.data(), groupOfFace.data(), faces, &result);
  // Gives back the reference from GetDevice before the result is looked at, so both outcomes
  // release it.
  device->Release();
  if (FAILED(created))
    return created;
  ID3DXBuffer* table = nullptr;
  // One buffer holds the records followed by the palettes, paletteSize entries a group. With 2
  // groups and a palette of 4, the BoneId pointers lead to entries 0 and 4 of that second part.
  // They point into the buffer itself and end with it. The minimum of 1 byte covers a mesh without
  // faces.
  D3DXCreateBuffer(static_cast<DWORD>(std::max<size_t>(groups.size() * (sizeof(D3DXBONECOMBINATION) +
                                                                        paletteSize * sizeof(DWORD)),
                                                       1)),
                   &table);
  auto* records = static_cast<D3DXBONECOMBINATION*>(table->GetBufferPointer());
  auto* palettes = reinterpret_cast<DWORD*>(records + groups.size());
  for (size_t g = 0; g < groups.size(); ++g)
  {
    D3DXBONECOMBINATION& record = records[g];
    record = D3DXBONECOMBINATION{groups[g].attribute, groups[g].firstFace, groups[g].faces, vertexRanges[g].first,
                                 vertexRanges[g].second, palettes + g * paletteSize};
    // The entire palette is marked unused first, then the group's bones overwrite its front.
    std::fill(record.BoneId, record.BoneId + paletteSize, NO_BONE);
    std::copy(groups[g].bones.begin(), groups[g].bones.end(), record.BoneId);
  }
  if (maxVertexInfluences != nullptr)
    *maxVertexInfluences = most;
  if (boneCombinationCount != nullptr)
    *boneCombinationCount = static_cast<DWORD>(groups.size());
  *boneCombinationTable = table;
  *blended = result;
  return D3D_OK;
}

// Makes the allocator's records from the reader's frames, depth first. Device and allocator are
// borrowed without a reference and must outlive the builder. Build and MakeContainer report
// failure as null and leave the code in m_Result.
class CHierarchyBuilder
{
public:
  CHierarchyBuilder(DWORD options, IDirect3DDevice9* device, ID3DXAllocateHierarchy* allocator)
      : m_Options(options), m_Device(device), m_Allocator(allocator)
  {
  }

  // Null with the failure in m_Result; what was made of the frame is freed.
  D3DXFRAME* Build(const SXFileFrame& source)
  {
    D3DXFRAME* frame = nullptr;
    if (FAILED(m_Result = m_Allocator->CreateFrame(source.name.empty() ? nullptr : source.name.c_str(), &frame)) ||
        frame == nullptr)
    {
      // An allocator that reports success but gives no frame is turned into an error, so that a
      // null from Build never comes with a success code.
      m_Result = FAILED(m_Result) ? m_Result : E_OUTOFMEMORY;
      return nullptr;
    }
    frame->TransformationMatrix = source.transform;
    // Points at the link to fill next, which appends in file order without walking the chain. The
    // last link is not written here, so the allocator must hand out records whose links are null.
    D3DXMESHCONTAINER** next = &frame->pMeshContainer;
    for (const SXFileFrameMesh& mesh : source.meshes)
    {
      D3DXMESHCONTAINER* container = MakeContainer(mesh);
      if (container == nullptr)
      {
        // The containers made so far already hang on the frame, so destroying it frees them too.
        D3DXFrameDestroy(frame, m_Allocator);
        return nullptr;
      }
      *next = container;
      next = &container->pNextMeshContainer;
    }
    D3DXFRAME** child = &frame->pFrameFirstChild;
    for (const SXFileFrame& sourceChild : source.children)
    {
      D3DXFRAME* made = Build(sourceChild);
      if (made == nullptr)
      {
        // The failed child has freed itself and was not linked. The frame's own sibling link is
        // set by the caller only after Build returns, so this frees just the frame and what hangs
        // below it.
        D3DXFrameDestroy(frame, m_Allocator);
        return nullptr;
      }
      *child = made;
      child = &made->pFrameSibling;
    }
    return frame;
  }

  // Meaningful after Build has returned null.
  HRESULT GetResult() const { return m_Result; }

private:
  // Builds the mesh, its adjacency and materials and, for a skinned mesh, the skin object, then
  // offers them to the allocator. The references held here are dropped whatever the allocator
  // answers.
  D3DXMESHCONTAINER* MakeContainer(const SXFileFrameMesh& source)
  {
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;
    if (FAILED(m_Result = BuildMesh(source.mesh, m_Options, m_Device, &adjacency, &materials, &materialCount, &mesh)))
      return nullptr;
    ID3DXSkinInfo* skin = nullptr;
    // Vertex count and format come from the mesh just built, so they pass the match that
    // ConvertToIndexedBlendedMesh asks for. An unskinned mesh gets a null skin.
    if (!source.skin.empty())
      skin = new CSkinInfo(source.skin, mesh->GetNumVertices(), mesh->GetFVF());
    D3DXMESHDATA data;
    data.pMesh = mesh;
    D3DXMESHCONTAINER* container = nullptr;
    m_Result = m_Allocator->CreateMeshContainer(
        source.name.empty() ? nullptr : source.name.c_str(), &data,
        static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer()), nullptr, materialCount,
        static_cast<const DWORD*>(adjacency->GetBufferPointer()), skin, &container);
    // The container took the references it keeps.
    mesh->Release();
    if (skin != nullptr)
      skin->Release();
    adjacency->Release();
    materials->Release();
    // Tested only after the releases, so a refusing allocator leaks none of the four objects.
    if (FAILED(m_Result) || container == nullptr)
    {
      m_Result = FAILED(m_Result) ? m_Result : E_OUTOFMEMORY;
      return nullptr;
    }
    return container;
  }

  DWORD m_Options;
  IDirect3DDevice9* m_Device;
  ID3DXAllocateHierarchy* m_Allocator;
  HRESULT m_Result = D3D_OK;
};
} // namespace

namespace
{
constexpr UINT CONTROLLER_TRACKS = 2;
constexpr UINT CONTROLLER_EVENTS = 30;

// Registers the address of the matrix inside each named frame, so the frames must stay alive as
// long as the controller animates them. Frames without a name are skipped, but their children are
// still visited.
void RegisterOutputs(ID3DXAnimationController* controller, D3DXFRAME* frame)
{
  for (; frame != nullptr; frame = frame->pFrameSibling)
  {
    if (frame->Name != nullptr)
      controller->RegisterAnimationOutput(frame->Name, &frame->TransformationMatrix);
    RegisterOutputs(controller, frame->pFrameFirstChild);
  }
}

// Walks the tree as RegisterOutputs does and applies the same name test, so the controller is
// created with room for exactly the outputs registered. A named root with one named and one
// unnamed child gives 2.
UINT CountNamed(const D3DXFRAME* frame)
{
  UINT count = 0;
  for (; frame != nullptr; frame = frame->pFrameSibling)
    count += (frame->Name != nullptr ? 1 : 0) + CountNamed(frame->pFrameFirstChild);
  return count;
}

ID3DXAnimationController* MakeController(const SXFileHierarchy& read, D3DXFRAME* root)
{
  if (read.animationSets.empty())
    return nullptr;
  ID3DXAnimationController* controller = nullptr;
  D3DXCreateAnimationController(CountNamed(root), static_cast<UINT>(read.animationSets.size()), CONTROLLER_TRACKS,
                                CONTROLLER_EVENTS, &controller);
  RegisterOutputs(controller, root);
  for (const SXFileAnimationSet& source : read.animationSets)
  {
    ID3DXAnimationSet* set = nullptr;
    // A set that cannot be made is left out and the rest still load, so later sets then move down
    // in number.
    if (SUCCEEDED(CreateAnimationSetFromXFile(source, read.ticksPerSecond, &set)))
    {
      controller->RegisterAnimationSet(set);
      set->Release();
    }
  }
  ID3DXAnimationSet* first = nullptr;
  // If no set was registered, track 0 stays without one and the controller is returned all the
  // same.
  if (SUCCEEDED(controller->GetAnimationSet(0, &first)))
  {
    controller->SetTrackAnimationSet(0, first);
    controller->SetTrackEnable(0, TRUE);
    first->Release();
  }
  return controller;
}
} // namespace

HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice9* device,
                                           ID3DXAllocateHierarchy* allocator, D3DXFRAME** root,
                                           ID3DXAnimationController** controller)
{
  if (root != nullptr)
    *root = nullptr;
  if (controller != nullptr)
    *controller = nullptr;
  // Null data is accepted together with size 0 and left for the reader to judge.
  if (root == nullptr || allocator == nullptr || device == nullptr || (data == nullptr && size > 0))
    return D3DERR_INVALIDCALL;
  SXFileHierarchy read;
  std::string error;
  if (!ReadXFileHierarchy(data, size, read, error))
    return D3DXERR_INVALIDDATA;
  CHierarchyBuilder builder(options, device, allocator);
  D3DXFRAME* first = nullptr;
  D3DXFRAME** next = &first;
  for (const SXFileFrame& source : read.roots)
  {
    D3DXFRAME* frame = builder.Build(source);
    if (frame == nullptr)
    {
      // Frees the roots finished earlier, which are chained from the first; the failed one has
      // already freed itself. With none finished the call does nothing.
      D3DXFrameDestroy(first, allocator);
      return builder.GetResult();
    }
    *next = frame;
    next = &frame->pFrameSibling;
  }
  // A file of animations alone still gives a root to hang nothing on.
  if (first == nullptr && FAILED(allocator->CreateFrame(nullptr, &first)))
    return E_OUTOFMEMORY;
  *root = first;
  if (controller != nullptr)
    *controller = MakeController(read, first);
  return D3D_OK;
}

HRESULT D3DXLoadMeshHierarchyFromXA(const char* path, DWORD options, IDirect3DDevice9* device,
                                    ID3DXAllocateHierarchy* allocator, D3DXFRAME** root,
                                    ID3DXAnimationController** controller)
{
  if (root != nullptr)
    *root = nullptr;
  if (controller != nullptr)
    *controller = nullptr;
  // Device and allocator are checked by the in-memory loader, so a missing file is reported ahead
  // of a null device.
  if (path == nullptr || root == nullptr)
    return D3DERR_INVALIDCALL;
  CByteBlob bytes;
  if (const HRESULT read = ReadMeshFile(path, bytes); read != D3D_OK)
    return read;
  return D3DXLoadMeshHierarchyFromXInMemory(bytes.GetData(), bytes.GetSize(), options, device, allocator, root,
                                            controller);
}

// Takes the siblings after the given frame as well, so freeing a single frame of a chain means
// unlinking it first. A null root is fine and does nothing.
HRESULT D3DXFrameDestroy(D3DXFRAME* root, ID3DXAllocateHierarchy* allocator)
{
  if (allocator == nullptr)
    return D3DERR_INVALIDCALL;
  // Siblings iteratively, children recursively: a long sibling chain needs no deep stack.
  while (root != nullptr)
  {
    // Read before the frame is destroyed, as the link is part of the record being freed; the
    // containers' links are handled the same way.
    D3DXFRAME* sibling = root->pFrameSibling;
    for (D3DXMESHCONTAINER* container = root->pMeshContainer; container != nullptr;)
    {
      D3DXMESHCONTAINER* next = container->pNextMeshContainer;
      allocator->DestroyMeshContainer(container);
      container = next;
    }
    D3DXFrameDestroy(root->pFrameFirstChild, allocator);
    allocator->DestroyFrame(root);
    root = sibling;
  }
  return D3D_OK;
}

// Compares names exactly, case included, and passes over unnamed frames while still searching
// their children. With duplicate names the first one met wins, so a child of an early sibling
// comes before a later sibling.
D3DXFRAME* D3DXFrameFind(const D3DXFRAME* root, const char* name)
{
  if (name == nullptr)
    return nullptr;
  for (const D3DXFRAME* frame = root; frame != nullptr; frame = frame->pFrameSibling)
  {
    if (frame->Name != nullptr && std::strcmp(frame->Name, name) == 0)
      return const_cast<D3DXFRAME*>(frame);
    if (D3DXFRAME* found = D3DXFrameFind(frame->pFrameFirstChild, name))
      return found;
  }
  return nullptr;
}

/*
 * Turns asset trees into mesh parts with device buffers, skeletons, locators, collision data and
 * animation clips. Every reader takes a parsed tree, and most have a second form that parses a
 * path and hands the tree on. For meshes, ForEachMesh visits the nodes, CMeshReader checks each
 * mesh's arrays against each other before it creates buffers, and the material is read last
 * because its technique depends on whether a skin buffer exists. A mesh that breaks the layout is
 * logged and left out while the others go on. Finished parts hold buffer and texture references
 * that ReleaseMeshPart gives back.
 */
#include "scene/meshasset.h"

#include "animation/animationmanager.h"
#include "animation/skeleton.h"
#include "core/log.h"
#include "core/zoralloca.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/assetnode.h"
#include "scene/graphics.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

namespace
{
// The streams of stream 0 in their order: the property, its mask bit and its floats per vertex.
struct SStream
{
  const char* name;
  int32_t bit;
  int32_t floats;
};
// The order is the order inside a vertex. Position must stay first, since BuildMeshBuffers takes
// entry 0 as the required stream and the source of the vertex count. The first five make 3 + 3 + 4
// + 2 + 2 = 14 floats, 56 bytes; the last two sets come behind them and so do not move the offsets
// MESH_ELEMENTS relies on.
constexpr SStream STREAMS[] = {
    {"p", MESH_STREAM_POSITION, 3}, {"n", MESH_STREAM_NORMAL, 3}, {"ta", MESH_STREAM_TANGENT, 4},
    {"u0", MESH_STREAM_UV0, 2},     {"u1", MESH_STREAM_UV1, 2},   {"u2", MESH_STREAM_UV2, 2},
    {"u3", MESH_STREAM_UV3, 2},
};

// Stream 0 fits a vertex that has all of the first five streams: offsets 0, 12, 24, 40 and 48. If
// one were absent, those after it would move forward and be misread, which is why IsDrawable asks
// for all of them. Normal and tangent travel as texture coordinates 0 and 1, so the first real
// texture set is number 2. Stream 1 is the skin: four joint bytes, then three weights.
const D3DVERTEXELEMENT9 MESH_ELEMENTS[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {0, 24, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    {0, 40, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
    {0, 48, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 3},
    {1, 0, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
    {1, 4, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDWEIGHT, 0},
    D3DDECL_END(),
};

// A property of the layout's kind, or none: one of another kind counts as absent.
const float* Floats(const CAssetNode& node, const char* name, int32_t& count)
{
  // The count is set in every case, to 0 when there is no such property, so callers may test the
  // count or the pointer.
  const CAssetProperty* property = node.FindProperty(name);
  const float* values = property != nullptr ? property->GetFloats() : nullptr;
  count = values != nullptr ? property->GetCount() : 0;
  return values;
}

const int32_t* Ints(const CAssetNode& node, const char* name, int32_t& count)
{
  const CAssetProperty* property = node.FindProperty(name);
  const int32_t* values = property != nullptr ? property->GetInts() : nullptr;
  count = values != nullptr ? property->GetCount() : 0;
  return values;
}

const char* String(const CAssetNode& node, const char* name)
{
  const CAssetProperty* property = node.FindProperty(name);
  const char* const* strings = property != nullptr ? property->GetStrings() : nullptr;
  // The first string of the property; null when the property is absent or holds another kind.
  return strings != nullptr ? strings[0] : nullptr;
}

// The floats of a property holding at least count of them, else none.
const float* AtLeast(const CAssetNode& node, const char* name, int32_t count)
{
  int32_t held = 0;
  const float* values = Floats(node, name, held);
  return held >= count ? values : nullptr;
}

// The exact shader name decides, case included. A mesh without a material or a shader name is an
// ordinary mesh. ReadMeshParts leaves out the meshes this picks, and ReadCollisionMesh takes just
// these.
bool IsCollisionMesh(const CAssetNode& mesh)
{
  const CAssetNode* material = mesh.FindChild("material");
  const char* shader = material != nullptr ? String(*material, "shader") : nullptr;
  return shader != nullptr && std::strcmp(shader, "Collision") == 0;
}

CString FileText(const CString& fileName) { return fileName.IsEmpty() ? CString("an asset tree") : fileName; }

// Where a mesh lies in its file, for the reports.
std::string MeshPlace(int32_t object, const CAssetNode& group, int32_t mesh)
{
  std::ostringstream place;
  place << "object " << object << ", group \"" << group.GetName() << "\", mesh " << mesh;
  return place.str();
}

// Calls visit(mesh, object index, group, mesh index) for every "mesh" of every level group of every "object",
// in file order.
template <typename Visit>
void ForEachMesh(const CAssetNode& root, Visit visit)
{
  // Counts "object" nodes alone: with the children "info", "object", "object" the two objects are
  // 0 and 1. The mesh number starts anew in each group.
  int32_t object = 0;
  for (const CAssetNode& objectNode : root.GetChildren())
  {
    if (std::strcmp(objectNode.GetName(), "object") != 0)
      continue;
    for (const CAssetNode& group : objectNode.GetChildren())
    {
      int32_t mesh = 0;
      // The visitor's return does not end the walk: a visitor that leaves early skips its own
      // mesh, and the next one still follows.
      for (const CAssetNode& meshNode : group.GetChildren())
        if (std::strcmp(meshNode.GetName(), "mesh") == 0)
          visit(meshNode, object, group, mesh++);
    }
    ++object;
  }
}

// The buffer, written in one discarding lock; null when it could not be made.
template <typename Buffer>
Buffer* Filled(Buffer* buffer, const void* data, uint32_t bytes)
{
  void* target = nullptr;
  if (buffer != nullptr && SUCCEEDED(buffer->Lock(0, 0, &target, D3DLOCK_DISCARD)))
  {
    std::memcpy(target, data, bytes);
    buffer->Unlock();
  }
  return buffer;
}

IDirect3DVertexBuffer9* FilledVertexBuffer(IDirect3DDevice9* device, const void* data, uint32_t bytes)
{
  IDirect3DVertexBuffer9* buffer = nullptr;
  // Managed pool: Direct3D restores the contents after a device reset, so the parts need not be
  // read again.
  if (device == nullptr ||
      FAILED(device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer, nullptr)))
    return nullptr;
  return Filled(buffer, data, bytes);
}

IDirect3DIndexBuffer9* FilledIndexBuffer(IDirect3DDevice9* device, const uint16_t* data, uint32_t count)
{
  IDirect3DIndexBuffer9* buffer = nullptr;
  // Two bytes per index, for the 16-bit format.
  if (device == nullptr ||
      FAILED(device->CreateIndexBuffer(count * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer,
                                       nullptr)))
    return nullptr;
  return Filled(buffer, data, count * 2);
}

// Reads one mesh at a time into a part. It keeps references to the three strings it is given, so
// it must not outlive them; ReadMeshParts uses it as a local while its arguments live.
class CMeshReader
{
public:
  CMeshReader(CGraphics* graphics, const CString& effectFile, bool skinning, const CString& textureFolder,
              const CString& fileName)
      : m_Graphics(graphics), m_EffectFile(effectFile), m_Skinning(skinning), m_TextureFolder(textureFolder),
        m_FileName(fileName)
  {
  }

  // False, with the line, when the mesh breaks the layout.
  bool BuildMeshBuffers(const CAssetNode& mesh, int32_t streamMask, SMeshPart& part, const std::string& place)
  {
    // Entry s belongs to STREAMS[s]; null marks a stream that is not wanted or not there, and the
    // later loops pass over it.
    const float* streams[std::size(STREAMS)] = {};
    int32_t counts[std::size(STREAMS)] = {};
    part.streamMask = streamMask;
    for (size_t s = 0; s < std::size(STREAMS); ++s)
    {
      // Position is read even when the mask does not ask for it, since the vertex count comes from
      // it.
      if (s > 0 && !(streamMask & STREAMS[s].bit))
        continue;
      streams[s] = Floats(mesh, STREAMS[s].name, counts[s]);
      // The part's mask ends up as the streams both asked for and found, which IsDrawable and the
      // report in ReadMeshParts go by.
      if (streams[s] == nullptr)
        part.streamMask &= ~STREAMS[s].bit;
    }
    int32_t indexCount = 0;
    const int32_t* triangles = Ints(mesh, "tri", indexCount);
    // Not an error: the part is kept without buffers and is not drawable. A mesh that contradicts
    // itself is refused further down.
    if (streams[0] == nullptr || triangles == nullptr)
      return true;
    const int32_t vertices = counts[0] / 3;
    int32_t floatsPerVertex = 0;
    for (size_t s = 0; s < std::size(STREAMS); ++s)
    {
      if (streams[s] == nullptr)
        continue;
      // Too many entries are harmless and ignored, too few would make the interleaving read past
      // the array. With 100 vertices a "u0" of 198 floats holds 99 entries and is refused.
      if (counts[s] / STREAMS[s].floats < vertices)
        return Refuse(place, std::string("its stream \"") + STREAMS[s].name + "\" holds fewer entries than its " +
                                 std::to_string(vertices) + " vertices");
      floatsPerVertex += STREAMS[s].floats;
    }
    // Multiplied in 64 bits, so the test itself cannot wrap. Once it has passed, the 32-bit sizes
    // and offsets used to fill the vertex and skin buffers stay in range. The skin stride is
    // counted for meshes without a skin too.
    if (static_cast<uint64_t>(floatsPerVertex * 4 + MESH_SKIN_STRIDE) * vertices > INT32_MAX)
      return Refuse(place, "its vertices do not fit one buffer");
    if (indexCount % 3 != 0)
      return Refuse(place, "its \"tri\" count " + std::to_string(indexCount) + " is no multiple of three");
    // Compared after the same cut to 16 bits that BuildIndexBuffer makes, so the value tested is
    // the value stored: 65537 counts as 1, and -1 as 65535.
    for (int32_t i = 0; i < indexCount; ++i)
      if (static_cast<uint16_t>(triangles[i]) >= vertices)
        return Refuse(place, "its index " + std::to_string(static_cast<uint16_t>(triangles[i])) +
                                 " reaches past its " + std::to_string(vertices) + " vertices");
    int32_t skinIndices = 0;
    int32_t skinWeights = 0;
    // Skin data is looked for only when skinning was asked for. If the joints or the weights are
    // absent, the mesh is built as an unskinned one.
    const CAssetNode* skin = m_Skinning ? mesh.FindChild("skin") : nullptr;
    const int32_t* joints = skin != nullptr ? Ints(*skin, "ix", skinIndices) : nullptr;
    const float* weights = skin != nullptr ? Floats(*skin, "w", skinWeights) : nullptr;
    // Both arrays hold four entries per vertex: 100 vertices need 400 joints and 400 weights.
    if (joints != nullptr && weights != nullptr && (skinIndices / 4 < vertices || skinWeights / 4 < vertices))
      return Refuse(place, "its skin holds fewer entries than its " + std::to_string(vertices) + " vertices");

    // All refusals lie above this line, so a refused part has not yet been given a buffer.
    part.vertexCount = vertices;
    // In bytes. The five drawn streams alone give 14 * 4 = 56; each further texture set adds 8.
    part.stride = floatsPerVertex * 4;
    part.vertexBuffer = BuildVertexBuffer(streams, vertices, floatsPerVertex);
    part.indexBuffer = BuildIndexBuffer(triangles, indexCount);
    part.triangleCount = indexCount / 3;
    // A non-null skin buffer is also what makes ReadMeshParts ask for the skinned technique.
    if (joints != nullptr && weights != nullptr)
      part.skinBuffer = BuildSkinBuffer(joints, weights, vertices);
    return true;
  }

  // Interleaved in the order of STREAMS, each stream only when the mesh has it.
  IDirect3DVertexBuffer9* BuildVertexBuffer(const float* const* streams, int32_t vertices, int32_t floatsPerVertex)
  {
    IDirect3DVertexBuffer9* buffer = nullptr;
    WithScratchArray<float>(vertices * floatsPerVertex,
                            [&](float* data)
                            {
                              float* out = data;
                              // Vertex by vertex, the streams present are copied one behind the
                              // other. These are the same streams floatsPerVertex was summed from,
                              // so the writing ends exactly at the end of the array.
                              for (int32_t v = 0; v < vertices; ++v)
                                for (size_t s = 0; s < std::size(STREAMS); ++s)
                                  if (streams[s] != nullptr)
                                  {
                                    const int32_t n = STREAMS[s].floats;
                                    std::copy(streams[s] + v * n, streams[s] + (v + 1) * n, out);
                                    out += n;
                                  }
                              // The device buffer is created inside the callback, while the
                              // scratch array it is copied from is at hand.
                              buffer = FilledVertexBuffer(m_Graphics->GetDevice(), data,
                                                          static_cast<uint32_t>(vertices * floatsPerVertex * 4));
                            });
    return buffer;
  }

  // The low 16 bits of each index.
  IDirect3DIndexBuffer9* BuildIndexBuffer(const int32_t* triangles, int32_t count)
  {
    IDirect3DIndexBuffer9* buffer = nullptr;
    WithScratchArray<uint16_t>(count,
                               [&](uint16_t* data)
                               {
                                 // BuildMeshBuffers has already tested these cut values against
                                 // the vertex count.
                                 for (int32_t i = 0; i < count; ++i)
                                   data[i] = static_cast<uint16_t>(triangles[i]);
                                 buffer = FilledIndexBuffer(m_Graphics->GetDevice(), data,
                                                            static_cast<uint32_t>(count));
                               });
    return buffer;
  }

  // Four joint bytes and three weights per vertex; a negative joint gives byte 0 and weight 0.
  IDirect3DVertexBuffer9* BuildSkinBuffer(const int32_t* joints, const float* weights, int32_t vertices)
  {
    IDirect3DVertexBuffer9* buffer = nullptr;
    WithScratchArray<uint8_t>(vertices * static_cast<int32_t>(MESH_SKIN_STRIDE),
                              [&](uint8_t* data)
                              {
                                // Four joints and four weights come in per vertex, but the fourth
                                // weight is not stored. Joints 5, 2, -1, -1 with weights 0.7, 0.3,
                                // 0, 0 give the bytes 5, 2, 0, 0 and the weights 0.7, 0.3, 0.
                                for (int32_t v = 0; v < vertices; ++v)
                                {
                                  uint8_t* vertex = data + v * MESH_SKIN_STRIDE;
                                  float kept[3];
                                  for (int32_t k = 0; k < 4; ++k)
                                  {
                                    const int32_t joint = joints[v * 4 + k];
                                    // A negative joint means an unused slot. Byte 0 is a real
                                    // joint's number, so in the first three slots the weight has
                                    // to be 0 as well, or joint 0 would pull at the vertex.
                                    vertex[k] = joint < 0 ? 0 : static_cast<uint8_t>(joint);
                                    if (k < 3)
                                      kept[k] = joint < 0 ? 0.0f : weights[v * 4 + k];
                                  }
                                  std::memcpy(vertex + 4, kept, sizeof(kept));
                                }
                                buffer = FilledVertexBuffer(m_Graphics->GetDevice(), data,
                                                            static_cast<uint32_t>(vertices) * MESH_SKIN_STRIDE);
                              });
    return buffer;
  }

  // The suffix is appended to the shader name to form the technique: shader "Stone" with suffix
  // "Skinned" asks for "StoneSkinned". The effect must be found first, because the technique and
  // parameter handles belong to it and are valid for that effect alone.
  void LoadMeshMaterial(const CAssetNode& material, SMeshPart& part, const char* suffix)
  {
    if (const char* shader = String(material, "shader"))
    {
      const CString technique = CString(shader) + suffix;
      EffectHandler& effects = m_Graphics->GetEffectHandler();
      part.effect = effects.Find(m_EffectFile, technique, m_Graphics->GetDevice());
      if (ID3DXEffect* effect = effects.GetEffect(part.effect))
      {
        part.technique = effect->GetTechniqueByName(technique.GetCharPtr());
        part.worldMatrix = effect->GetParameterByName(nullptr, "WorldMatrix");
        part.boneMatrices = effect->GetParameterByName(nullptr, "matBones");
      }
    }
    else
      part.effect = -1;
    // Read whether or not a shader is named. A key the material lacks leaves its slot untouched,
    // and what is found here is released by ReleaseMeshPart.
    const std::pair<const char*, int32_t*> textures[] = {
        {"diff", &part.diffuseTexture}, {"n", &part.normalTexture}, {"spec", &part.specularTexture}};
    for (const auto& [key, slot] : textures)
      if (const char* name = String(material, key))
        *slot = m_Graphics->GetTextureHandler().Find(m_TextureFolder + name);
  }

  // Logs without dropping anything; ReadMeshParts uses it for faults that leave the part in the
  // list. Refuse is the form for those that do not.
  void Report(const std::string& place, const std::string& what) const
  {
    KLOG(LOG_KESTREL_ERROR) << "Mesh file " << FileText(m_FileName) << ", " << place << ": " << what << std::endl;
  }

private:
  // Returns false so that a check can log and leave in one statement.
  bool Refuse(const std::string& place, const std::string& why) const
  {
    Report(place, why + "; it makes no part");
    return false;
  }

  CGraphics* m_Graphics;
  const CString& m_EffectFile;
  bool m_Skinning;
  const CString& m_TextureFolder;
  const CString& m_FileName;
};
} // namespace

bool SMeshPart::IsDrawable() const
{
  // An index of 0 or -1 counts as no effect, as in the reports of ReadMeshParts. Textures and the
  // skin buffer are not asked for. The stream test guards the fixed offsets of the vertex
  // declaration.
  return effect > 0 && technique != nullptr && vertexBuffer != nullptr && indexBuffer != nullptr &&
         (streamMask & MESH_STREAMS_DRAWN) == MESH_STREAMS_DRAWN;
}

const D3DVERTEXELEMENT9* GetMeshVertexElements() { return MESH_ELEMENTS; }

void ReleaseMeshPart(SMeshPart& part, CGraphics* graphics)
{
  // The parts hold plain pointers, so copies of a part share one reference: of several copies, one
  // may be released and the others must then be forgotten.
  for (IUnknown* buffer : {static_cast<IUnknown*>(part.vertexBuffer), static_cast<IUnknown*>(part.indexBuffer),
                           static_cast<IUnknown*>(part.skinBuffer)})
    if (buffer != nullptr)
      buffer->Release();
  if (graphics != nullptr)
    for (int32_t texture : {part.diffuseTexture, part.normalTexture, part.specularTexture})
      if (texture >= 0)
        graphics->GetTextureHandler().Release(texture);
  // Back to the initial state, so that no released pointer or texture index stays in the part.
  part = SMeshPart();
}

void ReadMeshParts(CGraphics* graphics, const CString& effectFile, bool skinning, int32_t streamMask,
                   std::vector<SMeshPart>& parts, std::vector<float>& lodDistances, const CString& textureFolder,
                   const CAssetNode& root, const CString& fileName)
{
  // This drops the entries without releasing them; parts still held from an earlier read have to
  // go through ReleaseMeshPart first.
  parts.clear();
  for (const CAssetNode& object : root.GetChildren())
  {
    int32_t count = 0;
    if (std::strcmp(object.GetName(), "object") == 0)
      if (const float* distances = Floats(object, "loddist", count))
        lodDistances.assign(distances, distances + count);
  }
  CMeshReader reader(graphics, effectFile, skinning, textureFolder, fileName);
  ForEachMesh(root,
              [&](const CAssetNode& mesh, int32_t object, const CAssetNode& group, int32_t index)
              {
                // Collision meshes are not drawn; ReadCollisionMesh reads them.
                if (IsCollisionMesh(mesh))
                  return;
                const std::string place = MeshPlace(object, group, index);
                SMeshPart part;
                int32_t count = 0;
                const int32_t* level = Ints(group, "lod", count);
                // The level comes from the group, so all meshes of a group share it; -1 when the
                // group has no "lod".
                part.level = level != nullptr ? level[0] : -1;
                // The box needs both corners. With one of them absent neither is copied, so it is
                // not left half set.
                if (const CAssetNode* box = mesh.FindChild("aabb"))
                {
                  const float* min = AtLeast(*box, "min", 3);
                  const float* max = AtLeast(*box, "max", 3);
                  if (min != nullptr && max != nullptr)
                  {
                    std::copy(min, min + 3, part.boxMin);
                    std::copy(max, max + 3, part.boxMax);
                  }
                  else
                    reader.Report(place, "its \"aabb\" lacks \"min\" or \"max\"; its box stays 0");
                }
                // Only this mesh is lost: the return leaves the visitor, and the walk goes on with
                // the next.
                if (!reader.BuildMeshBuffers(mesh, streamMask, part, place))
                {
                  ReleaseMeshPart(part, graphics);
                  return;
                }
                // Must follow BuildMeshBuffers: the suffix depends on the skin buffer it made. A
                // skin that yielded no buffer falls back to the plain technique.
                if (const CAssetNode* material = mesh.FindChild("material"))
                  reader.LoadMeshMaterial(*material, part, part.skinBuffer != nullptr ? "Skinned" : "");
                // Two cases told apart by the index: 0 is what a part has when no material was
                // read, and -1 is set by LoadMeshMaterial for a material without a shader name.
                if (part.effect <= 0)
                  reader.Report(place, part.effect == 0 ? "it has no material; it is not drawn"
                                                        : "its material names no shader; it is not drawn");
                else if ((part.streamMask & MESH_STREAMS_DRAWN) != MESH_STREAMS_DRAWN && part.vertexBuffer != nullptr)
                  reader.Report(place, "its vertices lack a stream of position, normal, tangent and two texture "
                                       "sets; it is not drawn");
                // Reported parts are kept as well. Since collision and refused meshes make no
                // entry, a part's position in the list need not match its mesh number in the file.
                parts.push_back(part);
              });
}

void ReadMeshParts(CGraphics* graphics, const CString& effectFile, bool skinning, int32_t streamMask,
                   std::vector<SMeshPart>& parts, std::vector<float>& lodDistances, const CString& textureFolder,
                   const CString& path)
{
  // The temporary tree lives until the call returns, which is long enough: the numbers are copied
  // into buffers and nothing keeps a pointer into it.
  ReadMeshParts(graphics, effectFile, skinning, streamMask, parts, lodDistances, textureFolder, CAssetNode(path),
                path);
}

// Returns the first skeleton with at least one joint, searching the groups of the objects in file
// order; null when there is none. Later skeletons are not looked at.
CSkeleton* ReadSkeleton(const CAssetNode& root)
{
  for (const CAssetNode& object : root.GetChildren())
  {
    if (std::strcmp(object.GetName(), "object") != 0)
      continue;
    for (const CAssetNode& group : object.GetChildren())
    {
      const CAssetNode* skeleton = group.FindChild("skeleton");
      if (skeleton == nullptr || skeleton->GetChildren().empty())
        continue;
      std::vector<CSkeletonJoint> joints(skeleton->GetChildren().size());
      // A joint's index is its place among the skeleton's children, and the parent numbers refer
      // to the same order.
      for (size_t i = 0; i < joints.size(); ++i)
      {
        const CAssetNode& node = skeleton->GetChildren()[i];
        CSkeletonJoint& joint = joints[i];
        joint = {};
        // The joint was cleared just before and at most NAME_SIZE - 1 characters are copied, so
        // the name stays zero-terminated even when it is cut.
        std::memcpy(joint.name, node.GetName(), strnlen(node.GetName(), CSkeletonJoint::NAME_SIZE - 1));
        int32_t transformCount = 0;
        int32_t count = 0;
        const float* transform = Floats(node, "tx", transformCount);
        // An incomplete joint keeps its slot and its name. Leaving it out would shift the index of
        // every joint behind it.
        if (transform == nullptr || Ints(node, "ix", count) == nullptr)
          continue;
        const int32_t* parent = Ints(node, "pa", count);
        // A joint that names no parent is a root.
        joint.parent = parent != nullptr ? static_cast<uint8_t>(parent[0]) : CSkeletonJoint::ROOT;
        // Twelve floats make a full inverse bind transform; a shorter array is not copied in part.
        if (transformCount >= 12)
          std::copy(transform, transform + 12, joint.inverseBind);
      }
      return CSkeleton::Create(static_cast<int32_t>(joints.size()), joints.data());
    }
  }
  return nullptr;
}

CSkeleton* ReadSkeleton(const CString& path) { return ReadSkeleton(CAssetNode(path)); }

// The list is a direct child of the root, unlike the skeleton, which lies inside an object's
// group. Read the skeleton first: a parent joint is named by text and is turned into an index
// here, and without a skeleton each locator gets -1.
void ReadLocators(const CSkeleton* skeleton, std::vector<SMeshLocator>& locators, const CAssetNode& root)
{
  locators.clear();
  const CAssetNode* list = root.FindChild("locator");
  if (list == nullptr)
    return;
  for (const CAssetNode& node : list->GetChildren())
  {
    SMeshLocator locator;
    locator.name = node.GetName();
    // A position with fewer than three floats, or a rotation with fewer than four, leaves the
    // locator's initial value in place.
    if (const float* position = AtLeast(node, "p", 3))
      std::copy(position, position + 3, locator.position);
    if (const float* rotation = AtLeast(node, "q", 4))
      locator.rotation = {rotation[0], rotation[1], rotation[2], rotation[3]};
    const char* joint = String(node, "pa");
    locator.joint = joint != nullptr && skeleton != nullptr ? CSkeleton::FindJoint(skeleton, joint) : -1;
    locators.push_back(locator);
  }
}

void ReadLocators(const CSkeleton* skeleton, std::vector<SMeshLocator>& locators, const CString& path)
{
  ReadLocators(skeleton, locators, CAssetNode(path));
}

// Keeps one collision mesh. A later valid one replaces an earlier one, and a mesh that is refused
// leaves the earlier data in place, because its indices are tested before the outputs are written.
// Without a valid one both outputs end up empty.
void ReadCollisionMesh(std::vector<float>& positions, std::vector<uint16_t>& indices, const CAssetNode& root,
                       const CString& fileName)
{
  positions.clear();
  indices.clear();
  ForEachMesh(root,
              [&](const CAssetNode& mesh, int32_t object, const CAssetNode& group, int32_t index)
              {
                int32_t floatCount = 0;
                int32_t indexCount = 0;
                const float* points = Floats(mesh, "p", floatCount);
                const int32_t* triangles = Ints(mesh, "tri", indexCount);
                // At least one full position and one index are required.
                if (!IsCollisionMesh(mesh) || floatCount < 3 || indexCount < 1)
                  return;
                const int32_t pointCount = floatCount / 3;
                for (int32_t i = 0; i < indexCount; ++i)
                  if (static_cast<uint16_t>(triangles[i]) >= pointCount)
                  {
                    KLOG(LOG_KESTREL_ERROR) << "Mesh file " << FileText(fileName) << ", "
                                            << MeshPlace(object, group, index) << ": its collision index "
                                            << static_cast<uint16_t>(triangles[i]) << " reaches past its "
                                            << pointCount << " positions; it makes no collision data" << std::endl;
                    return;
                  }
                // Whole points only: 11 floats hold 3 points, so 9 floats are copied and the last
                // two dropped.
                positions.assign(points, points + pointCount * 3);
                indices.resize(indexCount);
                for (int32_t i = 0; i < indexCount; ++i)
                  indices[i] = static_cast<uint16_t>(triangles[i]);
              });
}

void ReadCollisionMesh(std::vector<float>& positions, std::vector<uint16_t>& indices, const CString& path)
{
  ReadCollisionMesh(positions, indices, CAssetNode(path), path);
}

// Reads the counts and the joints from "info", then sorts the values of "samples" into one record
// per animated joint and sample. It returns null without a log line when there is no "info", no
// manager or nothing animated, and with one when the counts and the data disagree.
CAnimationClip* ReadAnimationClip(CAnimationManager* manager, const char* name, const CAssetNode& root,
                                  const CString& fileName)
{
  const CAssetNode* info = root.FindChild("info");
  if (info == nullptr || manager == nullptr)
    return nullptr;
  const auto refuse = [&](const std::string& why) -> CAnimationClip*
  {
    KLOG(LOG_KESTREL_ERROR) << "Animation file " << FileText(fileName) << " (" << name << "): " << why
                            << "; it makes no clip" << std::endl;
    return nullptr;
  };
  CAnimationClipDesc desc;
  std::strncpy(desc.name, name, CAnimationClipDesc::NAME_SIZE - 1);
  int32_t count = 0;
  const float* rate = Floats(*info, "fps", count);
  const int32_t* samples = Ints(*info, "sa", count);
  const int32_t* joints = Ints(*info, "j", count);
  // An absent property gives 0; for the two counts the next test then refuses the clip.
  desc.framesPerSecond = rate != nullptr ? rate[0] : 0.0f;
  desc.sampleCount = samples != nullptr ? samples[0] : 0;
  desc.jointCount = joints != nullptr ? joints[0] : 0;
  if (desc.jointCount < 1 || desc.sampleCount < 1)
    return refuse("its joint count " + std::to_string(desc.jointCount) + " or sample count " +
                  std::to_string(desc.sampleCount) + " is below 1");
  // Fewer children than joints would be read past the end; surplus children are ignored.
  if (info->GetChildren().size() < static_cast<size_t>(desc.jointCount))
    return refuse("it describes " + std::to_string(info->GetChildren().size()) + " of its " +
                  std::to_string(desc.jointCount) + " joints");

  // A joint without its four properties rests where it stands and is not animated.
  int32_t needed[3] = {};
  // Sums the floats one sample takes in each channel over all joints. With one joint animating
  // "tq" and another "q", translation needs 3, rotation 4 + 4 = 8 and scale 0.
  for (int32_t i = 0; i < desc.jointCount; ++i)
  {
    const CAssetNode& joint = info->GetChildren()[i];
    const char* channels = String(joint, "sa");
    const float* scale = AtLeast(joint, "s", 1);
    const float* rotation = AtLeast(joint, "q", 4);
    const float* translation = AtLeast(joint, "t", 3);
    // Identity: no rotation, no translation, scale 1. It stays when one of the four properties is
    // absent or too short.
    CJointPose rest = {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 1.0f};
    uint8_t flags = 0;
    if (channels != nullptr && scale != nullptr && rotation != nullptr && translation != nullptr)
    {
      // The letters may stand in any order, and letters other than these three are ignored.
      flags = (std::strchr(channels, 't') ? CHANNEL_TRANSLATION : 0) | (std::strchr(channels, 'q') ? CHANNEL_ROTATION : 0) |
              (std::strchr(channels, 's') ? CHANNEL_SCALE : 0);
      rest = {{rotation[0], rotation[1], rotation[2], rotation[3]},
              {translation[0], translation[1], translation[2]},
              scale[0]};
    }
    desc.channelFlags.push_back(flags);
    desc.restPoses.push_back(rest);
    needed[0] += flags & CHANNEL_TRANSLATION ? 3 : 0;
    needed[1] += flags & CHANNEL_ROTATION ? 4 : 0;
    needed[2] += flags & CHANNEL_SCALE ? 1 : 0;
  }
  // A clip in which no joint moves is not an error, so nothing is logged.
  if (needed[0] + needed[1] + needed[2] == 0)
    return nullptr;

  const char* channelNames[3] = {"t", "q", "s"};
  const float* values[3] = {};
  const CAssetNode* sampleNode = root.FindChild("samples");
  for (int32_t c = 0; c < 3; ++c)
  {
    if (needed[c] == 0)
      continue;
    int32_t held = 0;
    values[c] = sampleNode != nullptr ? Floats(*sampleNode, channelNames[c], held) : nullptr;
    // Dividing what is held avoids a product that could overflow. For 30 samples at 8 rotation
    // floats each, 240 floats give 240 / 8 = 30 and pass, while 239 give 29 and are refused. A
    // channel that no joint uses may be absent.
    if (values[c] == nullptr || held / needed[c] < desc.sampleCount)
      return refuse(std::string("its samples lack \"") + channelNames[c] + "\" values");
  }
  // Kept across the loops: a channel the joint does not animate still holds what an earlier record
  // put there, so the channel flags tell which fields of a record count.
  CJointPose record = {};
  // The values lie sample by sample and, within a sample, joint by joint. The three pointers move
  // on separately, by as much as the flags ask for, so this order and the sums in needed must
  // agree with each other.
  for (int32_t sample = 0; sample < desc.sampleCount; ++sample)
    for (uint8_t flags : desc.channelFlags)
    {
      // No record for a joint at rest, and no values to pass over. Three joints of which two are
      // animated give 2 records per sample, 60 for 30 samples.
      if (flags == 0)
        continue;
      if (flags & CHANNEL_TRANSLATION)
      {
        std::copy(values[0], values[0] + 3, record.translation);
        values[0] += 3;
      }
      if (flags & CHANNEL_ROTATION)
      {
        record.rotation = {values[1][0], values[1][1], values[1][2], values[1][3]};
        values[1] += 4;
      }
      if (flags & CHANNEL_SCALE)
        record.scale = *values[2]++;
      desc.samples.push_back(record);
    }
  return manager->CreateClip(desc);
}

CAnimationClip* ReadAnimationClip(CAnimationManager* manager, const char* name, const CString& path)
{
  return ReadAnimationClip(manager, name, CAssetNode(path), path);
}

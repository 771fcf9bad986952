/*
 * Reads a mesh type's settings, turns its asset file into the geometry its objects share, and
 * looks up animations by hashed id. The settings have to be read before Load, which uses the file
 * name and builds a skeleton only when animations are listed. Load first drops earlier geometry,
 * so it can be repeated; ReleaseMesh and ReloadMesh use this to let go of the mesh and bring it
 * back. All loaded types share one vertex declaration, counted by s_DeclarationUsers.
 */
#include "scene/zormeshtype.h"

#include "animation/animationmanager.h"
#include "animation/skeleton.h"
#include "core/fixedpoint.h"
#include "gfx/texturehandler.h"
#include "scene/assetnode.h"
#include "scene/graphics.h"
#include "scene/meshqueue.h"
#include "scene/zormeshobject.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// Serves as the start of the empty box in Load and as the answer of PickDistance.
constexpr float LARGEST_FLOAT = std::numeric_limits<float>::max();

// Types loaded now, which share the one declaration.
int32_t s_DeclarationUsers = 0;
} // namespace

// FNV-style hash over at most ten characters: a length of 25 gives step 3 and takes characters 0,
// 3, up to 24. Ids that differ only in skipped characters get the same key, and lookups then find
// the first entry.
uint32_t HashAnimationId(const char* text)
{
  const size_t length = std::strlen(text);
  const size_t step = length / 10 + 1;
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; i += step)
    hash = (hash * 16777619u) ^ static_cast<unsigned char>(text[i]);
  return hash;
}

void CZorMeshAnimation::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID:
  {
    CString id;
    if (reader.ReadString(id))
      m_Key = HashAnimationId(id.GetCharPtr());
    break;
  }
  case KEYWORD_TYPE:
    if (reader.ReadString(m_ClipName))
    {
      // The clip has to be known to the manager when the block is read; the name is kept so that
      // ReloadMesh can look it up again.
      CAnimationManager* manager = GetAnimationManager();
      m_Clip = manager != nullptr ? manager->FindClip(m_ClipName.GetCharPtr()) : nullptr;
    }
    break;
  case KEYWORD_EMITTER:
    reader.ReadString(m_Emitter);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

CZorMeshType::CZorMeshType(CGraphics* graphics) : m_Graphics(graphics) {}

CZorMeshType::~CZorMeshType()
{
  // The slot is still -1 when the type never made an object.
  ForgetMeshType(m_QueueSlot);
  ReleaseMesh();
  Unload(m_Graphics);
}

void CZorMeshType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FILE:
    if (reader.ReadString(m_File))
      m_File.ReplaceAll("\\", "/");
    break;
  case KEYWORD_ANIMATION:
  {
    CZorMeshAnimation animation;
    animation.ReadFile(reader);
    if (animation.GetClip() != nullptr)
      m_Animations.push_back(animation);
    break;
  }
  case KEYWORD_SCALE:
  {
    CFixedPoint scale;
    // A raw value of 1500 becomes a scale of 1.5.
    if (reader.ReadFixedPoint(scale))
      m_Scale = static_cast<float>(scale.GetRaw()) / 1000.0f;
    break;
  }
  default:
    C3dObjectType::ReadMember(reader, key);
    break;
  }
}

void CZorMeshType::Load(CGraphics* graphics)
{
  if (graphics != nullptr)
    m_Graphics = graphics;
  // A load after a load starts afresh.
  ReleaseGeometry();
  // The folder keeps its slash: "a/b/c" gives "a/b/", and a name without a slash gives an empty
  // folder.
  const int32_t slash = m_File.ReverseFind('/');
  const CString folder = slash >= 0 ? m_File.Mid(0, slash + 1) : CString();
  const CAssetNode tree(m_File);

  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  // The flag makes a type count once however often it loads, so that its single Unload balances
  // the count.
  if (!m_HoldsDeclaration)
  {
    m_HoldsDeclaration = true;
    if (s_DeclarationUsers++ == 0 && device != nullptr)
      device->CreateVertexDeclaration(GetMeshVertexElements(), &s_Declaration);
  }

  std::vector<SMeshPart> parts;
  ReadMeshParts(m_Graphics, MESH_EFFECT_FILE, true, MESH_STREAM_ALL, parts, m_LodDistances, folder, tree, m_File);
  for (float& distance : m_LodDistances)
    distance *= distance;

  std::vector<SMeshPart> everyLevel;
  for (const SMeshPart& part : parts)
  {
    // A negative level marks a part that belongs to every level.
    if (part.level < 0)
    {
      everyLevel.push_back(part);
      continue;
    }
    // Levels may have gaps: parts of levels 0, 2 and -1 give list 0, an empty list 1, list 2 and,
    // as list 3, the parts of every level.
    if (static_cast<size_t>(part.level) >= m_LodLists.size())
      m_LodLists.resize(part.level + 1);
    m_LodLists[part.level].push_back(part);
  }
  // Added even when empty and only after the sorting, because readers take the last list as the
  // one for every level.
  m_LodLists.push_back(everyLevel);

  if (!m_Animations.empty())
    m_Skeleton = ReadSkeleton(tree);

  // Starts inside out, so the first part sets both corners; without parts it stays so.
  std::fill(m_BoxMin, m_BoxMin + 3, LARGEST_FLOAT);
  std::fill(m_BoxMax, m_BoxMax + 3, -LARGEST_FLOAT);
  for (const std::vector<SMeshPart>& list : m_LodLists)
    for (const SMeshPart& part : list)
      for (int32_t c = 0; c < 3; ++c)
      {
        m_BoxMin[c] = std::min(m_BoxMin[c], part.boxMin[c]);
        m_BoxMax[c] = std::max(m_BoxMax[c], part.boxMax[c]);
      }
  SetBounds({m_BoxMin[0], m_BoxMin[1], m_BoxMin[2], 1.0f}, {m_BoxMax[0], m_BoxMax[1], m_BoxMax[2], 1.0f});

  ReadLocators(m_Skeleton, m_Locators, tree);
  ReadCollisionMesh(m_CollisionPositions, m_CollisionIndices, tree, m_File);
}

void CZorMeshType::Unload(CGraphics* graphics)
{
  if (!m_HoldsDeclaration)
    return;
  // Cleared so that a second call, such as the destructor's after an earlier unload, does not
  // lower the count again.
  m_HoldsDeclaration = false;
  if (--s_DeclarationUsers == 0 && s_Declaration != nullptr)
  {
    s_Declaration->Release();
    s_Declaration = nullptr;
  }
}

C3dObject* CZorMeshType::CreateInstance()
{
  if (m_QueueSlot < 0)
    m_QueueSlot = RegisterMeshType(this);
  return new CZorMeshObject(this);
}

bool CZorMeshType::ReportBadQueue()
{
  const bool first = !m_BadQueueReported;
  m_BadQueueReported = true;
  return first;
}

float CZorMeshType::PickDistance(const Vector3&, const Vector3&, SPickRecord*, bool) { return LARGEST_FLOAT; }

void CZorMeshType::ReleaseMesh()
{
  // Only the clip pointers go; entries, keys and clip names stay for ReloadMesh.
  for (CZorMeshAnimation& animation : m_Animations)
    animation.SetClip(nullptr);
  ReleaseGeometry();
}

void CZorMeshType::ReleaseGeometry()
{
  CSkeleton::Destroy(m_Skeleton);
  m_Skeleton = nullptr;
  // Load puts each part into exactly one list, so each is released once; this has to happen before
  // the lists are cleared.
  for (std::vector<SMeshPart>& list : m_LodLists)
    for (SMeshPart& part : list)
      ReleaseMeshPart(part, m_Graphics);
  m_LodLists.clear();
  m_LodDistances.clear();
  m_Locators.clear();
  m_CollisionPositions.clear();
  m_CollisionIndices.clear();
}

void CZorMeshType::ReloadMesh()
{
  CAnimationManager* manager = GetAnimationManager();
  // An entry whose clip is no longer found stays with a null clip, and playing its key then fails.
  for (CZorMeshAnimation& animation : m_Animations)
    animation.SetClip(manager != nullptr ? manager->FindClip(animation.GetClipName().GetCharPtr()) : nullptr);
  Load(m_Graphics);
  if (m_Graphics == nullptr)
    return;
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  // A negative index means that the part has no such texture.
  for (const std::vector<SMeshPart>& list : m_LodLists)
    for (const SMeshPart& part : list)
      for (int32_t texture : {part.diffuseTexture, part.normalTexture, part.specularTexture})
        if (texture >= 0)
          textures.LoadTexture(texture, false);
}

CAnimationClip* CZorMeshType::FindAnimation(uint32_t key) const
{
  for (const CZorMeshAnimation& animation : m_Animations)
    if (animation.GetKey() == key)
      return animation.GetClip();
  return nullptr;
}

CString CZorMeshType::FindAnimationEmitter(uint32_t key) const
{
  for (const CZorMeshAnimation& animation : m_Animations)
    if (animation.GetKey() == key)
      return animation.GetEmitter();
  return CString();
}

int32_t CZorMeshType::GetAnimationKeys(uint32_t* keys, int32_t n) const
{
  // A negative n copies nothing, and n beyond the number of entries is cut to it; keys needs room
  // for the count returned.
  const int32_t count = std::clamp(n, 0, static_cast<int32_t>(m_Animations.size()));
  for (int32_t i = 0; i < count; ++i)
    keys[i] = m_Animations[i].GetKey();
  return count;
}

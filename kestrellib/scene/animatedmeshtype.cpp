/*
 * Loads an X file into a Direct3D 9 frame tree, animates it through D3DX animation controllers and
 * draws, bounds and picks its meshes. The type owns one tree, and its instances share it, each
 * with a cloned controller. For a draw, PrepareRender advances the instance's controller, which
 * writes the frames' local matrices, then multiplies them down the tree from the instance's world
 * matrix; Render reads those results. Because the tree holds one pose at a time, an instance has
 * to be prepared directly before it is rendered. Animations from the library are registered into a
 * controller as further sets and faded in on the other of two tracks.
 */
#include "scene/animatedmeshtype.h"

#include "core/log.h"
#include "gfx/animationcontroller.h"
#include "gfx/effecthandler.h"
#include "gfx/meshhierarchy.h"
#include "gfx/texturehandler.h"
#include "gfx/vertexblend.h"
#include "scene/allocatehierarchy.h"
#include "scene/animationlibrary.h"
#include "scene/font.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
constexpr double FADE_SECONDS = 1.0;

// Takes the pointer by reference so the owner's own variable becomes null; a second call on it
// then does nothing.
template <class Resource> void ReleaseAndClear(Resource*& resource)
{
  if (resource != nullptr)
    resource->Release();
  resource = nullptr;
}

// Compares just the part after the last '/', with case: "skins/text.tga" and "text.tga" match,
// "skins/Text.tga" does not. A material without a texture name may pass null.
bool IsTextTexture(const char* path)
{
  if (path == nullptr)
    return false;
  const char* slash = std::strrchr(path, '/');
  return std::strcmp(slash != nullptr ? slash + 1 : path, "text.tga") == 0;
}

// The texture loaded for the container's first material, or null.
IDirect3DBaseTexture9* FirstTexture(TextureHandler* textures, const CHierarchyMeshContainer& container)
{
  const char* name = container.NumMaterials > 0 ? container.pMaterials[0].pTextureFilename : nullptr;
  return textures != nullptr && name != nullptr ? textures->FindLoaded(name) : nullptr;
}
} // namespace

// The library is built on the first call and lives until the process ends, so the returned
// reference can be kept.
CAnimationLibrary& GetMeshAnimationLibrary()
{
  static CAnimationLibrary library;
  return library;
}

// Both tracks run during the fade: the old one slows and loses weight while the new one gains
// both. With now at 5.0, the ramps run from 5.0 to 6.0 and the old track is switched off at 6.0,
// once its weight has reached 0. The tracks alternate, so current goes 0, 1, 0 with successive
// fades.
void CrossFadeToSet(ID3DXAnimationController* controller, int32_t& current, uint32_t k)
{
  if (controller == nullptr || k >= controller->GetNumAnimationSets())
    return;
  const UINT fresh = current == 0 ? 1 : 0;
  ID3DXAnimationSet* set = nullptr;
  controller->GetAnimationSet(k, &set);
  controller->SetTrackAnimationSet(fresh, set);
  // GetAnimationSet handed out a reference; the track holds its own, so this one is given back.
  set->Release();
  // Events left from an earlier fade would still fire, for instance switching off the track that
  // is now fading in, so both tracks are cleared before new ones are keyed.
  controller->UnkeyAllTrackEvents(static_cast<UINT>(current));
  controller->UnkeyAllTrackEvents(fresh);
  const double now = static_cast<float>(controller->GetTime());
  controller->KeyTrackEnable(static_cast<UINT>(current), FALSE, now + FADE_SECONDS);
  controller->KeyTrackSpeed(static_cast<UINT>(current), 0.0f, now, FADE_SECONDS, D3DXTRANSITION_LINEAR);
  controller->KeyTrackWeight(static_cast<UINT>(current), 0.0f, now, FADE_SECONDS, D3DXTRANSITION_LINEAR);
  controller->SetTrackEnable(fresh, TRUE);
  controller->KeyTrackSpeed(fresh, 1.0f, now, FADE_SECONDS, D3DXTRANSITION_LINEAR);
  controller->KeyTrackWeight(fresh, 1.0f, now, FADE_SECONDS, D3DXTRANSITION_LINEAR);
  current = static_cast<int32_t>(fresh);
}

// The controller is passed by reference because a controller's capacity is fixed when it is made:
// lack of room means a larger clone takes its place. A pointer to the old controller kept
// elsewhere must be fetched again after this call.
bool AddAnimationSets(ID3DXAnimationController*& controller, ID3DXAnimationController* source, int32_t& added)
{
  if (controller == nullptr || source == nullptr)
    return false;
  const UINT count = source->GetNumAnimationSets();
  // Counts calls, not sets, and the callers use it as the index of the set to fade to. With one
  // set in the controller and one in the source, the first call makes it 1, the index of the set
  // just added.
  ++added;
  // With room for 4 sets, 3 of them registered and 2 to add, 1 free place is less than 2, so the
  // clone is made for 3 + 2 = 5. It gets two tracks, which is what the cross-fade needs.
  if (controller->GetMaxNumAnimationSets() - controller->GetNumAnimationSets() < count)
  {
    ID3DXAnimationController* larger = nullptr;
    if (FAILED(controller->CloneAnimationController(controller->GetMaxNumAnimationOutputs(),
                                                    controller->GetNumAnimationSets() + count, 2,
                                                    controller->GetMaxNumEvents(), &larger)))
      return false;
    // The old controller goes once the clone exists, so a failed clone leaves the caller's
    // controller as it was.
    controller->Release();
    controller = larger;
  }
  for (UINT i = 0; i < count; ++i)
  {
    ID3DXAnimationSet* set = nullptr;
    if (FAILED(source->GetAnimationSet(i, &set)))
      return false;
    const HRESULT result = controller->RegisterAnimationSet(set);
    // The controller keeps its own reference to a registered set, so the set is shared with the
    // source and the local reference is dropped, on failure too.
    set->Release();
    if (FAILED(result))
      return false;
  }
  return true;
}

// The effect handler, texture handler, graphics and library are borrowed: the destructor releases
// just the frame tree and the controller.
CAnimatedMeshType::CAnimatedMeshType(EffectHandler* effects, TextureHandler* textures, CGraphics* graphics,
                                     CAnimationLibrary* library)
    : m_Effects(effects), m_Textures(textures), m_Library(library), m_Graphics(graphics), m_BoneScratch(256)
{
}

// D3DXFrameDestroy frees frames and mesh containers through the allocator interface, so an
// allocator of the class that created them is needed here. Instances call back into the type when
// they are destroyed, so the type has to outlive them.
CAnimatedMeshType::~CAnimatedMeshType()
{
  CAllocateHierarchy allocator(0, nullptr, nullptr);
  D3DXFrameDestroy(m_Root, &allocator);
  m_Root = nullptr;
  ReleaseAndClear(m_Controller);
}

void CAnimatedMeshType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_XFILE: reader.ReadString(m_XFile); return;
  case KEYWORD_EFFECT: reader.ReadString(m_EffectName); return;
  case KEYWORD_EFFECTFILE: reader.ReadString(m_EffectFile); return;
  case KEYWORD_XANIMATIONFILE: reader.ReadString(m_AnimationFile); return;
  default: C3dObjectType::ReadMember(reader, key); return;
  }
}

// The device may come from the graphics passed here or from the one given at construction. A
// repeated call still refreshes the texture handler and forgets the text texture, but leaves a
// loaded tree alone; after a failed load the tree is null, so another call tries again.
void CAnimatedMeshType::Load(CGraphics* graphics)
{
  if (graphics != nullptr)
    m_Graphics = graphics;
  IDirect3DDevice9* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
  m_TextTexture = nullptr;
  if (m_Graphics != nullptr)
    m_Textures = &m_Graphics->GetTextureHandler();
  if (device == nullptr || m_Root != nullptr)
    return;
  if (m_Library != nullptr)
    m_Library->SetDevice(device, 0);
  if (m_Effects != nullptr && !m_EffectFile.IsEmpty())
    m_Effects->Find(m_EffectFile, m_EffectName, device);
  // The effect must be looked up before the hierarchy loads, because the allocator is given it. No
  // effect found means null, and the meshes are then drawn through the fixed pipeline.
  ID3DXEffect* effect = m_Effects != nullptr ? m_Effects->FindLoaded(m_EffectName) : nullptr;
  SetEffect(effect);
  CAllocateHierarchy allocator(0, effect, m_Textures);
  const std::string path = m_XFile.GetBuffer();
  const size_t slash = path.rfind('/');
  // The folder keeps its final slash: "models/sign/board.x" gives "models/sign/", and a bare
  // "board.x" gives an empty folder.
  allocator.SetFolder(slash == std::string::npos ? CString() : CString(path.substr(0, slash + 1).c_str()));
  if (FAILED(D3DXLoadMeshHierarchyFromXA(m_XFile.GetBuffer(), D3DXMESH_MANAGED, device, &allocator, &m_Root,
                                         &m_Controller)))
  {
    KLOG(LOG_KESTREL_ERROR) << "Animated mesh type " << GetName() << ": the X file " << m_XFile
                            << " does not load as a frame hierarchy" << std::endl;
    m_Root = nullptr;
    return;
  }
  ComputeBoundingSphere();
  m_TextWidth = allocator.GetTextWidth();
  m_TextHeight = allocator.GetTextHeight();
  // Bones are looked up by name in the whole tree, so linking has to wait until the load has
  // finished and m_Root is set.
  LinkBones(m_Root);
  if (!m_AnimationFile.IsEmpty())
    AddAnimation(m_AnimationFile);
}

// Stores, for each bone of a skinned mesh, the address of its frame's combined matrix. Drawing
// then reads the current pose without searching by name, as UpdateFrameMatrices rewrites those
// matrices in place. The addresses are valid as long as the tree exists.
bool CAnimatedMeshType::LinkBones(D3DXFRAME* frame)
{
  for (; frame != nullptr; frame = frame->pFrameSibling)
  {
    for (D3DXMESHCONTAINER* base = frame->pMeshContainer; base != nullptr; base = base->pNextMeshContainer)
    {
      auto* container = static_cast<CHierarchyMeshContainer*>(base);
      if (container->pSkinInfo == nullptr)
        continue;
      const DWORD bones = container->pSkinInfo->GetNumBones();
      container->boneMatrices.assign(bones, nullptr);
      for (DWORD i = 0; i < bones; ++i)
      {
        D3DXFRAME* bone = D3DXFrameFind(m_Root, container->pSkinInfo->GetBoneName(i));
        if (bone == nullptr)
          return false;
        container->boneMatrices[i] = &static_cast<CHierarchyFrame*>(bone)->combined;
      }
    }
    if (!LinkBones(frame->pFrameFirstChild))
      return false;
  }
  return true;
}

// Siblings are handled by the loop with the same parent, children by recursion with the new
// matrix. Vectors are rows, so the local matrix stands on the left: a child moved by 2 along x
// under a parent moved by 5 ends at 7. A null frame ends the walk, so an empty tree is accepted.
void CAnimatedMeshType::UpdateFrameMatrices(D3DXFRAME* frame, const Matrix4& parent)
{
  for (; frame != nullptr; frame = frame->pFrameSibling)
  {
    auto* node = static_cast<CHierarchyFrame*>(frame);
    node->combined = frame->TransformationMatrix * parent;
    UpdateFrameMatrices(frame->pFrameFirstChild, node->combined);
  }
}

// The sphere encloses the vertices of the tree's meshes in the pose the frames hold now, with no
// world matrix applied. This overwrites the shared combined matrices, so an instance has to be
// prepared again before it is drawn.
void CAnimatedMeshType::ComputeBoundingSphere()
{
  UpdateFrameMatrices(m_Root, Matrix4());
  std::vector<Vector3> points;
  struct SWalk
  {
    static void Collect(D3DXFRAME* frame, std::vector<Vector3>& points)
    {
      for (; frame != nullptr; frame = frame->pFrameSibling)
      {
        const Matrix4& combined = static_cast<CHierarchyFrame*>(frame)->combined;
        for (D3DXMESHCONTAINER* container = frame->pMeshContainer; container != nullptr;
             container = container->pNextMeshContainer)
        {
          ID3DXMesh* mesh = container->MeshData.pMesh;
          void* bytes = nullptr;
          if (mesh == nullptr || FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes)))
            continue;
          const DWORD stride = mesh->GetNumBytesPerVertex();
          for (DWORD v = 0; v < mesh->GetNumVertices(); ++v)
          {
            Vector3 point;
            // The position is read from the start of each vertex; with a stride of 32, vertex 3
            // begins at byte 96. The frame's matrix then brings it into the space of the root,
            // where points of different meshes can be compared.
            std::memcpy(&point, static_cast<const uint8_t*>(bytes) + v * stride, sizeof point);
            point.TransformPoint(combined);
            points.push_back(point);
          }
          mesh->UnlockVertexBuffer();
        }
        Collect(frame->pFrameFirstChild, points);
      }
    }
  };
  SWalk::Collect(m_Root, points);
  Vector3 centre;
  float radius = 0.0f;
  // Without a readable vertex the radius stays 0.
  if (!points.empty())
    D3DXComputeBoundingSphere(points.data(), static_cast<DWORD>(points.size()), sizeof(Vector3), &centre, &radius);
  SetBoundingSphere({centre.x, centre.y, centre.z, 1.0f}, radius);
}

// The count raised here is lowered by the object's destructor through DropInstance. Advancing by 0
// moves no clock but writes the controller's current pose into the frames.
C3dObject* CAnimatedMeshType::CreateInstance()
{
  ++m_Instances;
  if (m_Controller != nullptr)
    m_Controller->AdvanceTime(0.0, nullptr);
  return new CAnimatedMeshObject(this, m_Textures);
}

// The clone has its own clock and track states, so instances play independently although they
// write to the same frames. The caller receives the reference; CAnimatedMeshObject releases it in
// its destructor.
ID3DXAnimationController* CAnimatedMeshType::CloneController() const
{
  if (m_Controller == nullptr)
    return nullptr;
  ID3DXAnimationController* clone = nullptr;
  if (FAILED(m_Controller->CloneAnimationController(m_Controller->GetMaxNumAnimationOutputs(),
                                                    m_Controller->GetMaxNumAnimationSets(),
                                                    m_Controller->GetMaxNumTracks(), m_Controller->GetMaxNumEvents(),
                                                    &clone)))
    return nullptr;
  return clone;
}

// The world matrix argument is ignored: placement is already part of the combined matrices written
// by PrepareRender.
void CAnimatedMeshType::Render(CGraphics*, IDirect3DDevice9* device, const Matrix4*, float, uint16_t, int32_t)
{
  if (device == nullptr || m_Root == nullptr)
    return;
  if (ID3DXEffect* effect = GetEffect())
  {
    D3DXHANDLE technique = nullptr;
    // Starting from null yields the first technique that the device can run; when there is none,
    // the effect keeps its current one.
    if (SUCCEEDED(effect->FindNextValidTechnique(nullptr, &technique)) && technique != nullptr)
      effect->SetTechnique(technique);
  }
  DrawFrames(device, m_Root);
}

void CAnimatedMeshType::DrawFrames(IDirect3DDevice9* device, D3DXFRAME* frame)
{
  for (; frame != nullptr; frame = frame->pFrameSibling)
  {
    for (D3DXMESHCONTAINER* container = frame->pMeshContainer; container != nullptr;
         container = container->pNextMeshContainer)
      DrawContainer(device, frame, static_cast<CHierarchyMeshContainer*>(container));
    DrawFrames(device, frame->pFrameFirstChild);
  }
}

// Picks one of three ways: blending on the device with a palette per bone group, skinning on the
// CPU into the drawable mesh, or a rigid draw with the frame's matrix. The skinned ways ignore the
// frame's own matrix, as their bones already carry the world placement.
void CAnimatedMeshType::DrawContainer(IDirect3DDevice9* device, D3DXFRAME* frame, CHierarchyMeshContainer* container)
{
  ID3DXMesh* mesh = container->MeshData.pMesh;
  if (mesh == nullptr)
    return;
  const DWORD bones = container->pSkinInfo != nullptr ? container->pSkinInfo->GetNumBones() : 0;
  if (bones > 0 && container->boneCombinations != nullptr && container->boneMatrices.size() == bones)
  {
    // The device blends each group with its palette: world matrix i is the bone of entry i.
    const auto* groups = static_cast<const D3DXBONECOMBINATION*>(container->boneCombinations->GetBufferPointer());
    const DWORD influences = container->maxFaceInfluences;
    // A vertex stores one weight fewer than its influences, since the last is 1 minus the others:
    // 4 influences give 3 weights, and 1 influence gives none.
    device->SetRenderState(D3DRS_VERTEXBLEND, influences > 1 ? influences - 1 : DWORD{D3DVBF_0WEIGHTS});
    device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, TRUE);
    for (DWORD g = 0; g < container->attributeGroups; ++g)
    {
      for (DWORD i = 0; i < container->paletteSize; ++i)
      {
        const DWORD bone = groups[g].BoneId[i];
        // An index past the bones has no matrix to read, so that palette entry keeps its earlier
        // transform.
        if (bone >= bones)
          continue;
        // The offset takes a vertex from mesh space into the bone's space; the combined matrix
        // then takes it to the bone's place in the world. The order cannot be swapped.
        const Matrix4 matrix = container->boneOffsets[bone] * *container->boneMatrices[bone];
        device->SetTransform(D3DTS_WORLDMATRIX(i), &matrix);
      }
      // Neighbouring groups may share a material and differ just in their bones: with ids 0, 0, 1
      // the material is set for groups 0 and 2.
      if (g == 0 || groups[g].AttribId != groups[g - 1].AttribId)
      {
        const DWORD material = groups[g].AttribId < container->NumMaterials ? groups[g].AttribId : 0;
        device->SetMaterial(&container->pMaterials[material].MatD3D);
        device->SetTexture(0, container->textures[material]);
      }
      // The subset number is the group's index, not its material, because each group needs its own
      // palette.
      mesh->DrawSubset(g);
    }
    // Blending is device state, so left on it would also affect the rigid meshes drawn next.
    device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_VERTEXBLEND, 0);
    // Palette entry 0 is the world matrix: later draws find it as the CPU skinning leaves it.
    const Matrix4 identity;
    device->SetTransform(D3DTS_WORLD, &identity);
    return;
  }
  if (bones > 0 && container->sourceMesh != nullptr && container->boneMatrices.size() == bones)
  {
    // The palette holds every bone of the mesh, however many.
    if (m_BoneScratch.size() < bones)
      m_BoneScratch.resize(bones);
    for (DWORD i = 0; i < bones; ++i)
      m_BoneScratch[i] = container->boneOffsets[i] * *container->boneMatrices[i];
    const Matrix4 identity;
    // The bone matrices include the world placement, so the skinned vertices are already in world
    // space and must not be transformed again.
    device->SetTransform(D3DTS_WORLD, &identity);
    void* source = nullptr;
    void* target = nullptr;
    if (SUCCEEDED(container->sourceMesh->LockVertexBuffer(D3DLOCK_READONLY, &source)))
    {
      if (SUCCEEDED(mesh->LockVertexBuffer(0, &target)))
      {
        // Skinning reads the untouched source mesh each time, so deformations do not build up from
        // frame to frame. If a lock fails, the mesh keeps its previous vertices and is still
        // drawn.
        container->pSkinInfo->UpdateSkinnedMesh(m_BoneScratch.data(), nullptr, source, target);
        mesh->UnlockVertexBuffer();
      }
      container->sourceMesh->UnlockVertexBuffer();
    }
    for (const D3DXATTRIBUTERANGE& range : container->attributeTable)
    {
      // An id past the materials borrows material 0, but the subset keeps its own number: with 2
      // materials, id 3 is drawn as subset 3 with material 0.
      const DWORD material = range.AttribId < container->NumMaterials ? range.AttribId : 0;
      device->SetMaterial(&container->pMaterials[material].MatD3D);
      device->SetTexture(0, container->textures[material]);
      mesh->DrawSubset(range.AttribId);
    }
    device->SetRenderState(D3DRS_VERTEXBLEND, 0);
    return;
  }
  device->SetTransform(D3DTS_WORLD, &static_cast<CHierarchyFrame*>(frame)->combined);
  ID3DXEffect* effect = GetEffect();
  for (DWORD i = 0; i < container->NumMaterials; ++i)
  {
    // The text material bypasses the effect, because its texture belongs to the instance and is
    // set on stage 0 below.
    const bool text = IsTextTexture(container->pMaterials[i].pTextureFilename);
    device->SetMaterial(&container->pMaterials[i].MatD3D);
    if (effect != nullptr && !text)
    {
      // An effect without this parameter is used as it is.
      if (effect->GetParameterByName(nullptr, "LightDirection") != nullptr)
      {
        const Vector4 direction{0.0f, 0.0f, 1.0f, 1.0f};
        effect->SetVector("LightDirection", &direction);
      }
      UINT passes = 0;
      if (SUCCEEDED(effect->Begin(&passes, 0)))
      {
        for (UINT pass = 0; pass < passes; ++pass)
        {
          effect->BeginPass(pass);
          mesh->DrawSubset(i);
          effect->EndPass();
        }
        effect->End();
      }
      continue;
    }
    // Until an instance has supplied a text texture, the text material falls back to the
    // container's first texture. A null result draws the subset untextured.
    device->SetTexture(0, text && m_TextTexture != nullptr ? m_TextTexture : FirstTexture(m_Textures, *container));
    mesh->DrawSubset(i);
  }
  device->SetRenderState(D3DRS_VERTEXBLEND, 0);
}

// Moves the ray into each mesh's own space instead of transforming the vertices. The first hit in
// tree order ends the search even if a later mesh is nearer, and its distance is measured in that
// mesh's space.
float CAnimatedMeshType::Pick(const Matrix4& view, const Vector3& ray, bool pointMode)
{
  struct SWalk
  {
    static float Find(D3DXFRAME* frame, const Matrix4& view, const Vector3& ray, bool pointMode)
    {
      for (; frame != nullptr; frame = frame->pFrameSibling)
      {
        for (D3DXMESHCONTAINER* container = frame->pMeshContainer; container != nullptr;
             container = container->pNextMeshContainer)
        {
          Matrix4 inverse = static_cast<CHierarchyFrame*>(frame)->combined * view;
          // A matrix that cannot be inverted, such as one with a zero scale, has no mesh space to
          // go back to, so the mesh is passed over.
          if (!inverse.Invert())
            continue;
          Vector3 origin;
          Vector3 direction{0.0f, 0.0f, 1.0f};
          if (pointMode)
          {
            // In this mode ray is a point, not a direction: it is brought into mesh space and the
            // test runs from z = -10 along the mesh's positive z axis.
            origin = ray;
            origin.TransformPoint(inverse);
            origin.z = -10.0f;
          }
          else
          {
            // The eye is the origin of view space, so its place in the mesh is the inverse's
            // translation row. The direction uses just the upper 3 x 3 part, as a translation must
            // not change it.
            origin = {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
            direction = {ray.x * inverse.m[0][0] + ray.y * inverse.m[1][0] + ray.z * inverse.m[2][0],
                         ray.x * inverse.m[0][1] + ray.y * inverse.m[1][1] + ray.z * inverse.m[2][1],
                         ray.x * inverse.m[0][2] + ray.y * inverse.m[1][2] + ray.z * inverse.m[2][2]};
          }
          BOOL hit = FALSE;
          float distance = -1.0f;
          if (SUCCEEDED(D3DXIntersect(container->MeshData.pMesh, &origin, &direction, &hit, nullptr, nullptr, nullptr,
                                      &distance, nullptr, nullptr)) &&
              hit)
            return distance;
        }
        const float child = Find(frame->pFrameFirstChild, view, ray, pointMode);
        if (child >= 0.0f)
          return child;
      }
      return -1.0f;
    }
  };
  return SWalk::Find(m_Root, view, ray, pointMode);
}

// The result says whether the library knows the name; it is true even if the sets could not be
// registered, in which case no fade starts.
bool CAnimatedMeshType::AddAnimation(const CString& name)
{
  ID3DXAnimationController* source = m_Library != nullptr ? m_Library->FindController(name) : nullptr;
  if (source == nullptr)
    return false;
  if (AddAnimationSets(m_Controller, source, m_AddedAnimations))
  {
    m_SourceController = source;
    CrossFadeToSet(m_Controller, m_CurrentTrack, static_cast<uint32_t>(m_AddedAnimations));
  }
  return true;
}

// A type without a controller gives a null clone, and the object is then drawn without animation.
CAnimatedMeshObject::CAnimatedMeshObject(CAnimatedMeshType* type, TextureHandler* textures)
    : C3dVisibleObject(type), m_MeshType(type), m_Textures(textures), m_Controller(type->CloneController())
{
  if (m_Controller != nullptr)
    m_Controller->AdvanceTime(0.0, nullptr);
}

// The texture is given up first, while the type can still be told to forget it.
CAnimatedMeshObject::~CAnimatedMeshObject()
{
  ReplaceInstanceTexture(nullptr);
  m_MeshType->DropInstance();
  ReleaseAndClear(m_Controller);
}

float CAnimatedMeshObject::PickDistance(float, float, const Matrix4* view, float dirX, float dirY, float dirZ,
                                        SPickRecord*, bool probe)
{
  // Another instance may have written the shared matrices last, so they are rebuilt from this
  // object's world matrix before the test.
  CAnimatedMeshType::UpdateFrameMatrices(m_MeshType->GetRootFrame(), GetWorldMatrix());
  return m_MeshType->Pick(view != nullptr ? *view : Matrix4(), {dirX, dirY, dirZ}, probe);
}

// The clock starts at -1, meaning not started. SetTime(10.0) as the first call gives a step of 0;
// SetTime(10.5) after it gives a step of 0.5.
void CAnimatedMeshObject::SetTime(float time)
{
  if (m_TotalTime < 0.0f)
    m_TotalTime = time;
  AddTime(time - m_TotalTime);
  // AddTime has already added the step; storing the given time again keeps rounding errors from
  // gathering in the clock.
  m_TotalTime = time;
}

void CAnimatedMeshObject::AddTime(float seconds)
{
  // The step replaces the pending one, so PrepareRender has to run between two steps for both to
  // reach the controller.
  m_PendingTime = seconds;
  // A clock that has not started starts at 0.
  m_TotalTime = (m_TotalTime < 0.0f ? 0.0f : m_TotalTime) + seconds;
}

void CAnimatedMeshObject::PrepareRender()
{
  if (m_Controller != nullptr)
  {
    m_Controller->AdvanceTime(m_PendingTime, nullptr);
    // A held pose is set after the step, so the step does not carry the track past it.
    ID3DXAnimationSet* set = nullptr;
    if (m_PoseStep >= 0 && SUCCEEDED(m_Controller->GetTrackAnimationSet(static_cast<UINT>(m_CurrentTrack), &set)) &&
        set != nullptr)
    {
      // With a period of 4 seconds, step 2 gives 4 * 0.25 * 2 - 0.001 = 1.999, and step 4 gives
      // 3.999, just before the set would wrap to its start.
      m_Controller->SetTrackPosition(static_cast<UINT>(m_CurrentTrack), set->GetPeriod() * 0.25 * m_PoseStep - 0.001);
      set->Release();
      // Setting the position alone does not touch the frames; advancing by 0 writes the held pose
      // into them.
      m_Controller->AdvanceTime(0.0, nullptr);
    }
  }
  if (m_InstanceTexture != nullptr)
    m_MeshType->SetTextTexture(m_InstanceTexture);
  // This must follow the controller's step, which has just replaced the local matrices being
  // multiplied here.
  CAnimatedMeshType::UpdateFrameMatrices(m_MeshType->GetRootFrame(), GetWorldMatrix());
  // Clearing the step keeps a second PrepareRender without new time from advancing the animation
  // again.
  m_PendingTime = 0.0f;
}

bool CAnimatedMeshObject::SetTextureName(const CString& name)
{
  if (m_Textures == nullptr)
    return false;
  m_Textures->Find(name);
  IDirect3DBaseTexture9* texture = m_Textures->FindLoaded(name);
  // ReplaceInstanceTexture takes over a reference, so one is added for the object beside the
  // handler's. A name that does not load leaves the object without a texture, and the result is
  // still true.
  if (texture != nullptr)
    texture->AddRef();
  ReplaceInstanceTexture(texture);
  return true;
}

void CAnimatedMeshObject::ReplaceInstanceTexture(IDirect3DBaseTexture9* texture)
{
  // The type keeps the last prepared instance's texture; a released one must not be drawn by the next.
  if (m_InstanceTexture != nullptr && m_MeshType->GetTextTexture() == m_InstanceTexture)
    m_MeshType->SetTextTexture(nullptr);
  // The new texture comes with its own reference, so handing in the one already held is fine:
  // releasing the old reference does not free it.
  ReleaseAndClear(m_InstanceTexture);
  m_InstanceTexture = texture;
}

void CAnimatedMeshObject::SetText(const CString& text, IMeshTextRenderer* renderer)
{
  m_Text = text;
  m_TextRenderer = renderer;
  // Without a renderer the text is stored and the present texture stays.
  if (renderer == nullptr)
    return;
  const uint16_t width = m_MeshType->GetTextWidth();
  const uint16_t height = m_MeshType->GetTextHeight();
  // The rendered texture arrives with a reference for the caller, which passes straight to the
  // object.
  ReplaceInstanceTexture(width > 0 && height > 0 ? renderer->RenderText(text, width, height) : nullptr);
}

IDirect3DBaseTexture9* CFontMeshTextRenderer::RenderText(const CString& text, uint16_t width, uint16_t height)
{
  if (m_Font == nullptr)
    return nullptr;
  // A name or a number on a model reads best centred on it.
  constexpr int32_t CENTRED = 2;
  CPoint<int32_t> textureSize;
  CPoint<int32_t> contentSize;
  return m_Font->RenderTextTexture(nullptr, textureSize, contentSize, text.GetCharPtr(), -1, width, height,
                                   CPoint<int32_t>(0, 0), CENTRED, true, 1, 0);
}

void CAnimatedMeshObject::PlayOnce(uint32_t k)
{
  if (m_Controller == nullptr || k >= m_Controller->GetNumAnimationSets())
    return;
  // Set 0 restarts on the track now playing, other sets use track 0; m_CurrentTrack is not changed
  // by either.
  const UINT track = k != 0 ? 0 : static_cast<UINT>(m_CurrentTrack);
  ID3DXAnimationSet* set = nullptr;
  m_Controller->GetAnimationSet(k, &set);
  m_Controller->SetTrackAnimationSet(track, set);
  m_Controller->SetTrackEnable(track, TRUE);
  m_Controller->SetTrackWeight(track, 1.0f);
  m_Controller->SetTrackSpeed(track, 1.0f);
  // Keys from an earlier fade or play would otherwise cut into this run.
  m_Controller->UnkeyAllTrackEvents(track);
  m_Controller->SetTrackPosition(track, 0.0);
  const double now = m_Controller->GetTime();
  const double period = set->GetPeriod();
  set->Release();
  // With the controller at 7.0 and a period of 2.0, speed and weight fall to 0 by 9.0, and the
  // track is switched off then.
  m_Controller->KeyTrackEnable(track, FALSE, now + period);
  m_Controller->KeyTrackSpeed(track, 0.0f, now, period, D3DXTRANSITION_LINEAR);
  m_Controller->KeyTrackWeight(track, 0.0f, now, period, D3DXTRANSITION_LINEAR);
}

// The sets go into this object's own controller, so the type and other instances do not gain them.
// The controller may be replaced on the way, so a pointer obtained earlier from GetController has
// to be fetched again.
bool CAnimatedMeshObject::PlayAnimation(const CString& name, bool)
{
  CAnimationLibrary* library = m_MeshType->GetLibrary();
  ID3DXAnimationController* source = library != nullptr ? library->FindController(name) : nullptr;
  if (source == nullptr)
    return false;
  if (AddAnimationSets(m_Controller, source, m_AddedAnimations))
  {
    m_SourceController = source;
    CrossFadeToSet(m_Controller, m_CurrentTrack, static_cast<uint32_t>(m_AddedAnimations));
  }
  return true;
}

// A position in the list is not always a set index: sets "walk", unnamed and "run" give two names,
// with "run" at position 1 although it is set 2. Without a controller the list is empty.
std::vector<CString> CAnimatedMeshObject::GetAnimationNames() const
{
  std::vector<CString> names;
  for (UINT i = 0; m_Controller != nullptr && i < m_Controller->GetNumAnimationSets(); ++i)
  {
    ID3DXAnimationSet* set = nullptr;
    if (FAILED(m_Controller->GetAnimationSet(i, &set)))
      continue;
    if (set->GetName() != nullptr && set->GetName()[0] != '\0')
      names.push_back(CString(set->GetName()));
    set->Release();
  }
  return names;
}

// Mesh and animation asset files: the readers that turn an asset tree into drawable mesh parts (vertex,
// index and skin buffers, materials, levels of detail), a skeleton, locators, collision geometry and
// animation clips. Each reader takes a tree the caller read, or a path whose tree it reads and drops.
#pragma once

#include "animation/animationmath.h"
#include "core/string.h"
#include "gfx/device.h"
#include "gfx/effect.h"

#include <cstdint>
#include <vector>

class CAnimationClip;
class CAnimationManager;
class CAssetNode;
class CGraphics;
class CSkeleton;

// The vertex streams of a mesh file: bits of a part's stream mask.
enum : int32_t
{
  MESH_STREAM_POSITION = 1,
  MESH_STREAM_NORMAL = 2,
  MESH_STREAM_TANGENT = 4,
  MESH_STREAM_UV0 = 8,
  MESH_STREAM_UV1 = 16,
  MESH_STREAM_UV2 = 32,
  MESH_STREAM_UV3 = 64,
  MESH_STREAM_ALL = 127,
};

// The streams the shared vertex declaration reads: a part whose vertices lack one is not drawn.
constexpr int32_t MESH_STREAMS_DRAWN =
    MESH_STREAM_POSITION | MESH_STREAM_NORMAL | MESH_STREAM_TANGENT | MESH_STREAM_UV0 | MESH_STREAM_UV1;
// Bytes per vertex of the skin stream: four joint indices and three weights.
constexpr uint32_t MESH_SKIN_STRIDE = 16;
inline constexpr const char* MESH_EFFECT_FILE = "gfx/FX/zormesh.fx";

// One drawable part. Its Direct3D objects and textures belong to whoever keeps the part
// (ReleaseMeshPart).
struct SMeshPart
{
  // The effect handler's handle; 0 without a material, -1 when the material names no shader.
  int32_t effect = 0;
  D3DXHANDLE worldMatrix = nullptr;
  D3DXHANDLE boneMatrices = nullptr;
  D3DXHANDLE technique = nullptr;
  // Texture registry slots, -1 for none.
  int32_t diffuseTexture = -1;
  int32_t normalTexture = -1;
  int32_t specularTexture = -1;
  IDirect3DVertexBuffer9* vertexBuffer = nullptr;
  IDirect3DIndexBuffer9* indexBuffer = nullptr;
  // Null when the part is not skinned.
  IDirect3DVertexBuffer9* skinBuffer = nullptr;
  float boxMin[3] = {};
  float boxMax[3] = {};
  int32_t vertexCount = 0;
  int32_t triangleCount = 0;
  // -1: drawn at every distance.
  int32_t level = -1;
  int32_t streamMask = 0;
  int32_t stride = 0;

  // An effect, buffers and every stream the shared declaration reads.
  bool IsDrawable() const;
};

struct SMeshLocator
{
  CString name;
  float position[3] = {};
  CQuaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  // -1 without a joint.
  int32_t joint = -1;
};

// The elements of the vertex declaration every mesh part is drawn with.
const D3DVERTEXELEMENT9* GetMeshVertexElements();

// Releases the part's buffers and textures and clears them.
void ReleaseMeshPart(SMeshPart& part, CGraphics* graphics);

// The parts of every "object" node's level groups, collision meshes left out, and the distances of the last
// "loddist"; textures are named relative to textureFolder (ending in "/"). A mesh that breaks the layout
// makes no part and is reported, naming fileName, in one line.
void ReadMeshParts(CGraphics* graphics, const CString& effectFile, bool skinning, int32_t streamMask,
                   std::vector<SMeshPart>& parts, std::vector<float>& lodDistances, const CString& textureFolder,
                   const CAssetNode& root, const CString& fileName = CString());
void ReadMeshParts(CGraphics* graphics, const CString& effectFile, bool skinning, int32_t streamMask,
                   std::vector<SMeshPart>& parts, std::vector<float>& lodDistances, const CString& textureFolder,
                   const CString& path);

// The skeleton of the first level group with a "skeleton" of joints, or none.
CSkeleton* ReadSkeleton(const CAssetNode& root);
CSkeleton* ReadSkeleton(const CString& path);

// The locators of the "locator" node, their joints looked up in the skeleton (which may be none).
void ReadLocators(const CSkeleton* skeleton, std::vector<SMeshLocator>& locators, const CAssetNode& root);
void ReadLocators(const CSkeleton* skeleton, std::vector<SMeshLocator>& locators, const CString& path);

// The positions (three floats each) and the indices of the last collision mesh.
void ReadCollisionMesh(std::vector<float>& positions, std::vector<uint16_t>& indices, const CAssetNode& root,
                       const CString& fileName = CString());
void ReadCollisionMesh(std::vector<float>& positions, std::vector<uint16_t>& indices, const CString& path);

// The clip of an animation file, registered in the manager under the name; none when the file makes none (a
// broken one is reported in one line naming fileName).
CAnimationClip* ReadAnimationClip(CAnimationManager* manager, const char* name, const CAssetNode& root,
                                  const CString& fileName = CString());
CAnimationClip* ReadAnimationClip(CAnimationManager* manager, const char* name, const CString& path);

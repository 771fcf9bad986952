// Test helper for mesh asset files: meshes of every stream built into asset trees, and the bytes of a buffer.
#pragma once

#include "gfx/device.h"
#include "scene/assetnode.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The bytes a buffer holds.
template <typename Buffer>
inline std::vector<uint8_t> Bytes(Buffer* buffer, size_t size)
{
  void* data = nullptr;
  if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, 0)))
    return {};
  std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  buffer->Unlock();
  return bytes;
}

struct SMeshSpec
{
  int32_t vertices = 4;
  std::vector<int32_t> triangles = {0, 1, 2, 2, 1, 3};
  const char* shader = "Unit";
  bool material = true;
  bool skin = false;
  // Streams left out of the mesh.
  std::vector<std::string> without;
  // A stream (or the skin's "w") one vertex short.
  std::string shortened;
};

// A mesh of the vertices with every stream (the values count up), its triangles and, when asked, a skin
// binding every vertex to joint 0 and a material of the shader with a diffuse texture.
inline CAssetNode* AddMesh(CAssetNode& group, const SMeshSpec& spec)
{
  CAssetNode* mesh = group.AddChild("mesh");
  const std::pair<const char*, int32_t> streams[] = {{"p", 3}, {"n", 3}, {"ta", 4}, {"u0", 2}, {"u1", 2}};
  for (const auto& [name, floats] : streams)
  {
    if (std::find(spec.without.begin(), spec.without.end(), name) != spec.without.end())
      continue;
    std::vector<float> values(static_cast<size_t>(spec.vertices - (spec.shortened == name ? 1 : 0)) * floats);
    for (size_t i = 0; i < values.size(); ++i)
      values[i] = static_cast<float>(i);
    mesh->AddFloats(name, static_cast<int32_t>(values.size()), values.data());
  }
  mesh->AddInts("tri", static_cast<int32_t>(spec.triangles.size()), spec.triangles.data());
  if (spec.skin)
  {
    CAssetNode* skin = mesh->AddChild("skin");
    std::vector<int32_t> joints(static_cast<size_t>(spec.vertices) * 4, 0);
    std::vector<float> weights(static_cast<size_t>(spec.vertices - (spec.shortened == "w" ? 1 : 0)) * 4, 0.25f);
    skin->AddInts("ix", static_cast<int32_t>(joints.size()), joints.data());
    skin->AddFloats("w", static_cast<int32_t>(weights.size()), weights.data());
  }
  if (spec.material)
  {
    CAssetNode* material = mesh->AddChild("material");
    if (spec.shader != nullptr)
      material->AddStrings("shader", 1, &spec.shader);
    const char* texture = "gfx/models/cube_diff.tga";
    material->AddStrings("diff", 1, &texture);
  }
  return mesh;
}


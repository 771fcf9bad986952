// The sample unit: a figure of three boxes (legs, body and arm) on a skeleton of three joints, a plainer one-box
// level of detail, a collision box and a locator at the arm's end; its walk clip bobs the figure, sways its body
// and swings its arm over one second.
#include "unitgen.h"

#include "imagewriter.h"

#include "files/virtualfilesystem.h"
#include "scene/assetnode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// A box in model space with its sides along the axes. The joint is an index into JOINTS, 0 to 2;
// it binds the corners and also picks the box's band of the texture.
struct SBox
{
  float min[3];
  float max[3];
  int32_t joint;
};

// The streams of the mesh being built.
struct SMeshData
{
  // AddBox appends to each vertex stream for every corner: 3 position, 3 normal and 4 tangent
  // floats, 2 for each uv set, and 4 joints with 4 weights. These streams must grow together, as
  // one index in triangles selects a corner in all of them.
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> tangents;
  std::vector<float> uv0;
  std::vector<float> uv1;
  std::vector<int32_t> triangles;
  std::vector<int32_t> joints;
  std::vector<float> weights;
};

// Four corners a side, each side with its own normal; the texture's rows are given to the box by its joint.
void AddBox(SMeshData& mesh, const SBox& box)
{
  // Each side: its normal axis and sign, and the two axes along it.
  struct SSide
  {
    int axis;
    float sign;
    int u;
    int v;
  };
  const SSide sides[6] = {{0, 1, 2, 1}, {0, -1, 2, 1}, {1, 1, 0, 2}, {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 0, 1}};
  for (const SSide& side : sides)
  {
    // Taken before the corners go in, three floats a corner: a second box starts at 24, after six
    // sides of four.
    const int32_t first = static_cast<int32_t>(mesh.positions.size() / 3);
    for (int corner = 0; corner < 4; ++corner)
    {
      float point[3];
      point[side.axis] = side.sign > 0 ? box.max[side.axis] : box.min[side.axis];
      point[side.u] = corner & 1 ? box.max[side.u] : box.min[side.u];
      point[side.v] = corner & 2 ? box.max[side.v] : box.min[side.v];
      mesh.positions.insert(mesh.positions.end(), point, point + 3);
      float normal[3] = {0.0f, 0.0f, 0.0f};
      normal[side.axis] = side.sign;
      mesh.normals.insert(mesh.normals.end(), normal, normal + 3);
      float tangent[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      tangent[side.u] = 1.0f;
      mesh.tangents.insert(mesh.tangents.end(), tangent, tangent + 4);
      const float u = corner & 1 ? 1.0f : 0.0f;
      // A third of the texture for each joint, with its upper edge at the corners that have bit 1
      // set: joint 1 runs from 1/3 to 2/3, the second of the bands WriteSampleUnit paints.
      const float v = (static_cast<float>(box.joint) + (corner & 2 ? 0.0f : 1.0f)) / 3.0f;
      mesh.uv0.insert(mesh.uv0.end(), {u, v});
      mesh.uv1.insert(mesh.uv1.end(), {u, v});
      // One joint with full weight moves the corner rigidly; the three free places have joint -1
      // and weight 0.
      mesh.joints.insert(mesh.joints.end(), {box.joint, -1, -1, -1});
      mesh.weights.insert(mesh.weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
    }
    mesh.triangles.insert(mesh.triangles.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
  }
}

// Merges the boxes into one mesh node. Without skinned it gets just positions, triangles, bounds
// and the shader name, which is how the collision hull is made.
void AddMesh(CAssetNode& group, const std::vector<SBox>& boxes, const char* shader, bool skinned)
{
  SMeshData data;
  for (const SBox& box : boxes)
    AddBox(data, box);
  CAssetNode* mesh = group.AddChild("mesh");
  const auto floats = [mesh](const char* name, const std::vector<float>& values)
  { mesh->AddFloats(name, static_cast<int32_t>(values.size()), values.data()); };
  floats("p", data.positions);
  if (skinned)
  {
    floats("n", data.normals);
    floats("ta", data.tangents);
    floats("u0", data.uv0);
    floats("u1", data.uv1);
  }
  mesh->AddInts("tri", static_cast<int32_t>(data.triangles.size()), data.triangles.data());
  // Inside out, so that the first box replaces both; boxes must therefore not be empty.
  float min[3] = {1e30f, 1e30f, 1e30f};
  float max[3] = {-1e30f, -1e30f, -1e30f};
  for (const SBox& box : boxes)
    for (int c = 0; c < 3; ++c)
    {
      min[c] = std::fmin(min[c], box.min[c]);
      max[c] = std::fmax(max[c], box.max[c]);
    }
  CAssetNode* aabb = mesh->AddChild("aabb");
  aabb->AddFloats("min", 3, min);
  aabb->AddFloats("max", 3, max);
  if (skinned)
  {
    CAssetNode* skin = mesh->AddChild("skin");
    skin->AddInts("ix", static_cast<int32_t>(data.joints.size()), data.joints.data());
    skin->AddFloats("w", static_cast<int32_t>(data.weights.size()), data.weights.data());
  }
  CAssetNode* material = mesh->AddChild("material");
  material->AddStrings("shader", 1, &shader);
  if (skinned)
  {
    // A bare name, while WriteSampleUnit puts the file in gfx/models beside the mesh.
    const char* texture = "sample_unit_diff.tga";
    material->AddStrings("diff", 1, &texture);
  }
}

// The joints' bind positions in the model, and their parents.
struct SJoint
{
  const char* name;
  float position[3];
  int32_t parent;
};
// A parent stands before its children, and the order is the numbering used by the boxes, the skin,
// the skeleton and the clip. The spine sits at the height where the body box begins and the arm at
// the top inner edge of its box, so each turns about its attachment.
constexpr SJoint JOINTS[3] = {{"root", {0.0f, 0.0f, 0.0f}, -1},
                              {"spine", {0.0f, 0.8f, 0.0f}, 0},
                              {"arm", {0.3f, 1.4f, 0.0f}, 1}};

void AddSkeleton(CAssetNode& group)
{
  CAssetNode* skeleton = group.AddChild("skeleton");
  for (int32_t i = 0; i < 3; ++i)
  {
    const SJoint& joint = JOINTS[i];
    CAssetNode* node = skeleton->AddChild(joint.name);
    // The inverse of the bind position, as the axes and the translation.
    const float inverse[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, -joint.position[0], -joint.position[1], -joint.position[2]};
    // The bind pose has no rotation, so the axes stay as they are and the position is negated: the
    // arm gets -0.3, -1.4, 0.
    node->AddFloats("tx", 12, inverse);
    node->AddInts("ix", 1, &i);
    if (joint.parent >= 0)
      node->AddInts("pa", 1, &joint.parent);
  }
}

CAssetNode MakeMesh()
{
  CAssetNode root;
  CAssetNode* object = root.AddChild("object");
  const float distances[2] = {0.0f, 40.0f};
  object->AddFloats("loddist", 2, distances);
  const std::vector<SBox> figure = {{{-0.25f, 0.0f, -0.15f}, {0.25f, 0.8f, 0.15f}, 0},
                                    {{-0.3f, 0.8f, -0.2f}, {0.3f, 1.5f, 0.2f}, 1},
                                    {{0.3f, 0.8f, -0.08f}, {0.45f, 1.4f, 0.08f}, 2}};
  const int32_t levels[2] = {0, 1};
  CAssetNode* high = object->AddChild("high");
  high->AddInts("lod", 1, &levels[0]);
  AddMesh(*high, figure, "Unit", true);
  AddSkeleton(*high);
  CAssetNode* low = object->AddChild("low");
  low->AddInts("lod", 1, &levels[1]);
  // One box around the whole figure, bound to joint 0: it follows the root's bob but not the sway
  // or the swing, and shows the first texture band.
  AddMesh(*low, {{{-0.3f, 0.0f, -0.2f}, {0.45f, 1.5f, 0.2f}, 0}}, "Unit", true);
  AddMesh(*object->AddChild("hull"), {{{-0.3f, 0.0f, -0.2f}, {0.45f, 1.5f, 0.2f}, 0}}, "Collision", false);
  CAssetNode* muzzle = root.AddChild("locator")->AddChild("muzzle");
  const float position[3] = {0.45f, 1.1f, 0.0f};
  const float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  muzzle->AddFloats("p", 3, position);
  muzzle->AddFloats("q", 4, rotation);
  const char* arm = "arm";
  // The parent is given by name, so it must match an entry of JOINTS.
  muzzle->AddStrings("pa", 1, &arm);
  return root;
}

// Eleven key frames at ten a second: the root bobs, the spine turns about y and the arm swings about x, forward
// at the start and back half a second in.
CAssetNode MakeWalk()
{
  constexpr int32_t SAMPLES = 11;
  constexpr float PI = 3.14159265f;
  CAssetNode root;
  CAssetNode* info = root.AddChild("info");
  const float rate = 10.0f;
  const int32_t samples = SAMPLES;
  const int32_t joints = 3;
  info->AddFloats("fps", 1, &rate);
  info->AddInts("sa", 1, &samples);
  info->AddInts("j", 1, &joints);
  // The channel each joint has in the samples: a translation for the root, rotations for the spine
  // and the arm. The loop over the key frames must fill the streams to match, in the same joint
  // order.
  const char* channels[3] = {"t", "q", "q"};
  const float identity[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const float one = 1.0f;
  for (int32_t i = 0; i < 3; ++i)
  {
    CAssetNode* joint = info->AddChild(JOINTS[i].name);
    joint->AddStrings("sa", 1, &channels[i]);
    // Rest translations are relative to the parent.
    float local[3];
    // The arm, for example, gets 0.3, 1.4 - 0.8 = 0.6 and 0.
    for (int c = 0; c < 3; ++c)
      local[c] = JOINTS[i].position[c] - (JOINTS[i].parent >= 0 ? JOINTS[JOINTS[i].parent].position[c] : 0.0f);
    joint->AddFloats("t", 3, local);
    joint->AddFloats("q", 4, identity);
    joint->AddFloats("s", 1, &one);
  }
  std::vector<float> translations;
  std::vector<float> rotations;
  for (int32_t k = 0; k < SAMPLES; ++k)
  {
    // Dividing by SAMPLES - 1 puts the last key a full turn on, back at the pose of the first, so
    // that the clip can repeat without a jump.
    const float phase = 2.0f * PI * static_cast<float>(k) / static_cast<float>(SAMPLES - 1);
    // The absolute value gives two rises a cycle; keys 2 and 3 come nearest the top of the first
    // with about 0.048.
    translations.insert(translations.end(), {0.0f, 0.05f * std::fabs(std::sin(phase)), 0.0f});
    const float sway = 0.15f * std::cos(phase);
    // A quaternion about y, as x, y, z, w, takes half the angle: at the start 0.15 gives y =
    // 0.0749 and w = 0.9972.
    rotations.insert(rotations.end(), {0.0f, std::sin(sway / 2), 0.0f, std::cos(sway / 2)});
    const float swing = 0.6f * std::cos(phase);
    rotations.insert(rotations.end(), {std::sin(swing / 2), 0.0f, 0.0f, std::cos(swing / 2)});
  }
  CAssetNode* values = root.AddChild("samples");
  values->AddFloats("t", static_cast<int32_t>(translations.size()), translations.data());
  values->AddFloats("q", static_cast<int32_t>(rotations.size()), rotations.data());
  return root;
}

// Makes the folder first, as a stream does not. Binary mode keeps the line ends of the texts as
// written.
bool WriteText(const std::filesystem::path& path, const std::string& text)
{
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}
} // namespace

bool WriteSampleUnit(const std::filesystem::path& folder)
{
  std::filesystem::create_directories(folder);
  if (!VirtualFileSystem::Init(nullptr, nullptr) ||
      !VirtualFileSystem::SetWriteFolder(CString(std::filesystem::absolute(folder).string()), false))
    return false;
  // Both paths are below the write folder, so these two calls must come before Shutdown. The
  // texture and the texts use plain streams and need no file system.
  bool saved = MakeMesh().WriteFile("gfx/models/sample_unit.zor", true);
  // The call stands before the test of saved so that it runs even when an earlier file failed; the
  // texts below do the same.
  saved = MakeWalk().WriteFile("gfx/models/sample_unit_walk.zor", true) && saved;
  VirtualFileSystem::Shutdown();

  // Three bands, one a joint: legs, body and arm.
  SPicture texture(64, 64);
  const uint32_t bands[3] = {0xFF405070, 0xFF6C8A3C, 0xFFC8A060};
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x)
    {
      const bool seam = x < 2 || x >= 62;
      texture.At(x, y) = seam ? 0xFF202020 : bands[std::min<uint32_t>(y * 3 / 64, 2)];
    }
  const std::vector<uint8_t> tga = WriteTGA(texture, {32, false, false});
  std::ofstream image(folder / "gfx/models/sample_unit_diff.tga", std::ios::binary);
  image.write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
  saved = static_cast<bool>(image) && saved;

  // The file is the one MakeWalk was saved to, and units.gfx refers to the clip by this name;
  // change them together.
  saved = WriteText(folder / "gfx/dbg/sample_unit.asset",
                    "# The sample unit's walk, written by kestrel_gfxgen --models.\r\n"
                    "animation = {\r\n\tfile = \"gfx/models/sample_unit_walk.zor\"\r\n\tname = \"sample_unit_walk\"\r\n}\r\n") &&
          saved;
  // Both types share one mesh and one clip, under the ids "walk" and "move".
  saved = WriteText(folder / "interface/units.gfx",
                    "# The sample unit's mesh type and the generic figure every unit without a figure of its own\r\n"
                    "# shows (the same mesh, walking when it moves), written by kestrel_gfxgen --models.\r\n"
                    "objectTypes = {\r\n\tzormesh = {\r\n\t\tname = \"sample_unit\"\r\n"
                    "\t\tfile = \"gfx/models/sample_unit.zor\"\r\n"
                    "\t\tanimation = {\r\n\t\t\tid = \"walk\"\r\n\t\t\ttype = \"sample_unit_walk\"\r\n\t\t}\r\n"
                    "\t}\r\n\tzormesh = {\r\n\t\tname = \"Generic_Infantry_0\"\r\n"
                    "\t\tfile = \"gfx/models/sample_unit.zor\"\r\n"
                    "\t\tanimation = {\r\n\t\t\tid = \"move\"\r\n\t\t\ttype = \"sample_unit_walk\"\r\n\t\t}\r\n"
                    "\t}\r\n}\r\n") &&
          saved;
  return saved;
}

#include "walkergen.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int FRAMES = 8;
constexpr float SPEED = 8.0f;
constexpr float PI = 3.14159265f;

struct SVertex
{
  float position[3];
  float normal[3];
  float u, v;
};

struct SBox
{
  float centre[3];
  float half[3];
  // The point the box turns about, and its turn about x (radians).
  float pivot[3];
  float swing;
  // The texture row of the box: the middle of its band of sample_unit_diff.tga.
  float v;
};

// Turns a point about the box's pivot, or a direction (no pivot), by the box's swing about x.
void Turn(const SBox& box, const float in[3], float out[3], bool point)
{
  const float c = std::cos(box.swing);
  const float s = std::sin(box.swing);
  const float pivotY = point ? box.pivot[1] : 0.0f;
  const float pivotZ = point ? box.pivot[2] : 0.0f;
  const float y = in[1] - pivotY;
  const float z = in[2] - pivotZ;
  out[0] = in[0];
  out[1] = y * c - z * s + pivotY;
  out[2] = y * s + z * c + pivotZ;
}

// Six faces of four corners each, their triangles appended to the indices.
void AddBox(const SBox& box, std::vector<SVertex>& vertices, std::vector<int>& indices)
{
  static const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& n : normals)
  {
    // Two axes across the face.
    const int axis = n[0] != 0 ? 0 : n[1] != 0 ? 1 : 2;
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    const int first = static_cast<int>(vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k)
    {
      float local[3];
      local[axis] = box.centre[axis] + n[axis] * box.half[axis];
      local[a] = box.centre[a] + corners[k][0] * box.half[a];
      local[b] = box.centre[b] + corners[k][1] * box.half[b];
      SVertex vertex{};
      Turn(box, local, vertex.position, true);
      Turn(box, n, vertex.normal, false);
      vertex.u = 0.25f + 0.25f * static_cast<float>(k % 2);
      vertex.v = box.v;
      vertices.push_back(vertex);
    }
    const int order[6] = {0, 1, 2, 0, 2, 3};
    // Each face wound the same way seen from outside.
    const bool flip = (n[0] + n[1] + n[2]) < 0;
    for (int i = 0; i < 6; ++i)
      indices.push_back(first + (flip ? order[5 - i] : order[i]));
  }
}

std::string Number(float value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", static_cast<double>(value));
  return text;
}
} // namespace

bool WriteSampleWalker(const std::filesystem::path& folder)
{
  std::string text = "version = 1.000000\nversionName = \"sample walker\"\nframes = " + std::to_string(FRAMES) +
                     "\nspeed = " + Number(SPEED) + "\nstance = \"walk\"\ntextureFile = \"gfx/models/sample_unit_diff.tga\"\n"
                     "EffectStartFrame = 2\n";
  for (int f = 0; f < FRAMES; ++f)
  {
    const float phase = 2.0f * PI * static_cast<float>(f) / FRAMES;
    const float swing = 0.5f * std::sin(phase);
    const float bob = 0.04f * std::fabs(std::cos(phase));
    const SBox boxes[4] = {
        {{-0.12f, 0.35f, 0.0f}, {0.08f, 0.35f, 0.08f}, {-0.12f, 0.7f, 0.0f}, swing, 1.0f / 6.0f},
        {{0.12f, 0.35f, 0.0f}, {0.08f, 0.35f, 0.08f}, {0.12f, 0.7f, 0.0f}, -swing, 1.0f / 6.0f},
        {{0.0f, 1.0f + bob, 0.0f}, {0.22f, 0.3f, 0.12f}, {0.0f, 1.0f, 0.0f}, 0.0f, 0.5f},
        {{0.3f, 1.0f + bob, 0.0f}, {0.06f, 0.28f, 0.06f}, {0.3f, 1.28f + bob, 0.0f}, -swing, 5.0f / 6.0f},
    };
    std::vector<SVertex> vertices;
    std::vector<int> indices;
    for (const SBox& box : boxes)
      AddBox(box, vertices, indices);
    text += "frame = {\n\tzora = {\n\t\tstance = 0\n\t\tnoOfTriangles = " + std::to_string(indices.size() / 3) +
            "\n\t\tnoOfVertices = " + std::to_string(vertices.size()) + "\n\t\tindices = {";
    for (const int index : indices)
      text += " " + std::to_string(index);
    text += " }\n\t\tvertices = {\n";
    for (const SVertex& vertex : vertices)
    {
      text += "\t\t\t";
      for (const float value : {vertex.position[0], vertex.position[1], vertex.position[2], 1.0f, vertex.normal[0],
                                vertex.normal[1], vertex.normal[2], vertex.u, vertex.v})
        text += Number(value) + " ";
      text += "\n";
    }
    // The muzzle at the end of the swinging arm. Locators are used as they stand, while the type mirrors the
    // vertices' x: the muzzle's x is the drawn arm's.
    const float c = std::cos(-swing);
    const float s = std::sin(-swing);
    text += "\t\t}\n\t\tlocatorname = \"muzzle\"\n\t\tlocatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 " + Number(-0.3f) + " " +
            Number(1.28f + bob - 0.56f * c) + " " + Number(-0.56f * s) + " 1 }\n\t}\n}\n";
  }
  const std::filesystem::path path = folder / "gfx/models/sample_walker.zora";
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file)
  {
    std::fprintf(stderr, "kestrel_gfxgen: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

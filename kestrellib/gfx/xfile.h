// The reader of X files in their text form ("xof 0302txt" and "0303txt"): frames with their transforms,
// meshes with normals, texture coordinates and material lists, merged into one list of triangles in the
// space of the file's root; or kept as the frame tree, each mesh in its frame's space with its skin weights,
// with the file's animation sets. Template declarations and objects it does not know are skipped; the binary
// and compressed forms are refused.
#pragma once

#include "gfx/devicetypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SXFileMaterial
{
  // Diffuse from the face colour; ambient 0.
  D3DMATERIAL9 material;
  // As the file writes it; empty for none.
  std::string textureFile;
};

struct SXFileMesh
{
  std::vector<Vector3> positions;
  // One per vertex when any mesh of the file has normals (zero for the others), else empty.
  std::vector<Vector3> normals;
  // One per vertex when any mesh has texture coordinates, else empty.
  std::vector<Vector2> textureCoordinates;
  // Three vertex indices a triangle; faces of more corners are fanned from their first corner.
  std::vector<uint32_t> indices;
  // The material of each triangle, an index into materials.
  std::vector<uint32_t> attributes;
  // Every mesh's materials one after the other; a mesh without a material list adds a white one.
  std::vector<SXFileMaterial> materials;
};

// False, with the reason in error, for data that is no text X file or is damaged (cut short, an index
// past its list, fewer entries than announced).
bool ReadXFile(const void* data, size_t size, SXFileMesh& mesh, std::string& error);

// The share of one bone in a mesh's vertices: the frame that carries the bone, the vertices it moves (indices of
// the mesh as read, so a file vertex split into several takes them all), their weights, and the offset matrix
// that takes the mesh's space into the bone's.
struct SXFileSkinWeights
{
  std::string frame;
  std::vector<uint32_t> vertices;
  std::vector<float> weights;
  Matrix4 offset;
};

struct SXFileFrameMesh
{
  std::string name;
  // In the space of its frame.
  SXFileMesh mesh;
  std::vector<SXFileSkinWeights> skin;
};

struct SXFileFrame
{
  std::string name;
  Matrix4 transform;
  std::vector<SXFileFrameMesh> meshes;
  std::vector<SXFileFrame> children;
};

// One key of a frame's animation: its time in ticks, and a rotation quaternion (w, x, y, z), a scale or a
// position (x, y, z), or a whole matrix (16 values, rows in order).
struct SXFileAnimationKey
{
  uint32_t time = 0;
  std::vector<float> values;
};

struct SXFileAnimation
{
  std::string frame;
  std::vector<SXFileAnimationKey> rotations;
  std::vector<SXFileAnimationKey> scales;
  std::vector<SXFileAnimationKey> positions;
  std::vector<SXFileAnimationKey> matrices;
};

struct SXFileAnimationSet
{
  std::string name;
  std::vector<SXFileAnimation> animations;
};

struct SXFileHierarchy
{
  // The file's top frames in order; meshes outside every frame are gathered in an unnamed frame after them.
  std::vector<SXFileFrame> roots;
  std::vector<SXFileAnimationSet> animationSets;
  // The file's "AnimTicksPerSecond", 4800 when it names none.
  uint32_t ticksPerSecond = 4800;
};

// The frame tree and animation sets. False, with the reason in error, where ReadXFile refuses the file, and also
// for skin weights or animations naming no frame of the file, a vertex of skin weights past its mesh, or keys of
// the wrong size or type. A file of animations alone (no mesh) is read.
bool ReadXFileHierarchy(const void* data, size_t size, SXFileHierarchy& hierarchy, std::string& error);

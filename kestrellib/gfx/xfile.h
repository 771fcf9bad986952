// The reader of X files in their text form ("xof 0302txt" and "0303txt"): frames with their transforms,
// meshes with normals, texture coordinates and material lists, merged into one list of triangles in the
// space of the file's root. Template declarations and objects it does not know are skipped; the binary and
// compressed forms are refused.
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

// The mesh that the terrain's edge-collapse simplification works on: its vertex and triangle records with their
// quadrics, border tests and dump form, the text mesh files it reads, and its normalisation.
#pragma once

#include "gfx/vectormath.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class CCollapseMesh;

// (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x).
Vector3 Vec3Cross(const Vector3& a, const Vector3& b);
// "<x, y, z>".
void Vec3Print(std::ostream& stream, const Vector3& v);

// An edge of a triangle, its two vertex indices in order; edge sets hold each pair once, whatever the triangle.
struct SSimplifyEdge
{
  int32_t Lower = 0;
  int32_t Higher = 0;
  int32_t Triangle = 0;

  bool operator<(const SSimplifyEdge& other) const
  {
    return Lower != other.Lower ? Lower < other.Lower : Higher < other.Higher;
  }
};
using CSimplifyEdgeSet = std::set<SSimplifyEdge>;

class CSimplifyVertex
{
public:
  CSimplifyVertex() = default;
  explicit CSimplifyVertex(const Vector3& position) : Position(position) {}

  // " Index: i <x, y, z> Vert Neighbors: ... Tri Neighbors: ... Is Active: a Cost: c Min Vert: t", no line end.
  static void Print(std::ostream& stream, const CSimplifyVertex& vertex);
  // The sum of p pᵀ over the vertex's active triangles' planes p, each weighed by its area when asked (the
  // areas then add to Area, which this does not reset).
  void CalcQuadric(CCollapseMesh& mesh, bool weighted);
  // A neighbour of another group, or an edge that only one triangle uses.
  bool IsBorder(const CCollapseMesh& mesh) const;
  // The edges to neighbours that only one triangle uses, with that triangle.
  void CollectBorderEdges(CSimplifyEdgeSet& edges, const CCollapseMesh& mesh) const;

  // Vertices of different groups are kept apart by a border.
  int32_t Group = 0;
  Vector3 Position;
  Vector3 SecondVector;
  std::set<int32_t> VertexNeighbours;
  std::set<int32_t> TriangleNeighbours;
  bool Active = true;
  double Cost = 0.0;
  // The vertex this one would collapse onto; -1 for none.
  int32_t CollapseTarget = -1;
  int32_t Index = -1;
  // A copy of the position that the triangles' save operations and the bounds take.
  Vector3 SavedPosition;
  // 4 × 4, row by row; -1 in every entry until computed.
  std::array<double, 16> Quadric = MakeUnsetQuadric();
  double Area = 0.0;

private:
  static std::array<double, 16> MakeUnsetQuadric()
  {
    std::array<double, 16> quadric;
    quadric.fill(-1.0);
    return quadric;
  }
};

class CSimplifyTriangle
{
public:
  // "vert1: a vert2: b vert3: c Normal: <x, y, z> Active? a Index: i", no line end.
  static void Print(std::ostream& stream, const CSimplifyTriangle& triangle);
  // Half the length of (P1 - P2) × (P3 - P2).
  float GetArea() const;
  CSimplifyVertex& GetVertex1() const;
  CSimplifyVertex& GetVertex2() const;
  CSimplifyVertex& GetVertex3() const;
  void SaveVertex1Position() const;
  void SaveVertex2Position() const;
  void SaveVertex3Position() const;
  bool HasVertex(int32_t vertex) const { return Vertex1 == vertex || Vertex2 == vertex || Vertex3 == vertex; }
  // The first use of from becomes to.
  void ReplaceVertex(int32_t from, int32_t to);

  int32_t Vertex1 = 0;
  int32_t Vertex2 = 0;
  int32_t Vertex3 = 0;
  // The plane a x + b y + c z + d = 0: Normal (a, b, c) and PlaneOffset d.
  Vector3 Normal;
  Vector3 SecondNormal;
  float PlaneOffset = 0.0f;
  bool Active = true;
  // The mesh whose vertices the indices name.
  CCollapseMesh* Mesh = nullptr;
  int32_t Index = 0;
};

// The simplifier names its records so too.
using CCollapseVertex = CSimplifyVertex;
using CCollapseTriangle = CSimplifyTriangle;

class CCollapseMesh
{
public:
  CCollapseMesh() = default;
  // Read from a text mesh file; empty when it cannot be read.
  explicit CCollapseMesh(const std::string& path);
  // A copy's triangles name the copy's vertices.
  CCollapseMesh(const CCollapseMesh& other);
  CCollapseMesh& operator=(const CCollapseMesh& other);

  // The text form: a "ply" header with the "element vertex" and "element face" counts up to "end_header", then a
  // line "x y z ..." per vertex and "3 a b c ..." per face. False, with one Error line naming the file and the
  // mesh left empty, for a file that cannot be read whole.
  bool LoadPly(const std::string& path);
  // The vertices and triangles in the dump form.
  void Dump(std::ostream& stream) const;
  // The smallest and largest x, y and z; each position is kept in the vertex's spare position. The vertex count.
  int32_t GetBounds(Vector3& minimum, Vector3& maximum);
  // Centred on the origin, its largest extent 2; a mesh of one point stays as it is.
  void Normalize();
  // Appends a triangle of the three vertices, which become each other's neighbours.
  int32_t AddTriangle(int32_t a, int32_t b, int32_t c);

  std::vector<CSimplifyVertex> Vertices;
  std::vector<CSimplifyTriangle> Triangles;
  // What the file gave; 0 for a mesh built in memory.
  int32_t VertexCount = 0;
  int32_t TriangleCount = 0;

private:
  void Clear();
  bool ReadPly(std::FILE* file);
};

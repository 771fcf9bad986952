/*
 * Keeps a triangle mesh as two arrays whose vertices and triangles refer to each other by index,
 * reads it from a text PLY file, and works out the border and plane-error data of its vertices.
 * LoadPly empties the mesh and lets ReadPly store the vertices before the faces, because
 * AddTriangle links each triangle to vertices that must already exist. Each triangle also points
 * back to its mesh to reach its corners, so copying a mesh has to redirect those pointers.
 * CalcQuadric and the border tests walk the neighbour sets filled by AddTriangle.
 */
#include "graphics/simplifymesh.h"

#include "core/log.h"
#include "log/logcategories.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

Vector3 Vec3Cross(const Vector3& a, const Vector3& b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void Vec3Print(std::ostream& stream, const Vector3& v) { stream << "<" << v.x << ", " << v.y << ", " << v.z << ">"; }

void CSimplifyVertex::Print(std::ostream& stream, const CSimplifyVertex& vertex)
{
  stream << " Index: " << vertex.Index << " ";
  Vec3Print(stream, vertex.Position);
  stream << " Vert Neighbors:";
  for (int32_t neighbour : vertex.VertexNeighbours)
    stream << " " << neighbour;
  stream << " Tri Neighbors:";
  for (int32_t triangle : vertex.TriangleNeighbours)
    stream << " " << triangle;
  stream << " Is Active: " << (vertex.Active ? 1 : 0) << " Cost: " << vertex.Cost << " Min Vert: " << vertex.CollapseTarget;
}

// Sums the outer product of each active neighbour triangle's plane (normal and offset) with
// itself. For a point p extended by 1, p*Q*p is then the weighted sum of squared plane distances.
// A plane with normal (0, 0, 1) and offset -2 adds 1 at index 10, -2 at 11 and 14, and 4 at 15; a
// point at z = 5 gives 25 - 20 + 4 = 9, the square of its distance 3. Normal and PlaneOffset are
// read as stored, so they must match the corner positions beforehand.
void CSimplifyVertex::CalcQuadric(CCollapseMesh& mesh, bool weighted)
{
  Quadric.fill(0.0);
  for (int32_t index : TriangleNeighbours)
  {
    const CSimplifyTriangle& triangle = mesh.Triangles[static_cast<size_t>(index)];
    if (!triangle.Active)
      continue;
    double weight = 1.0;
    if (weighted)
    {
      // Weighting by area makes a large triangle count for more than a sliver.
      weight = triangle.GetArea();
      Area += weight;
    }
    const double plane[4] = {triangle.Normal.x, triangle.Normal.y, triangle.Normal.z, triangle.PlaneOffset};
    for (int32_t row = 0; row < 4; ++row)
      for (int32_t column = 0; column < 4; ++column)
        Quadric[static_cast<size_t>(row * 4 + column)] += weight * plane[row] * plane[column];
  }
}

namespace
{
// How many of the neighbour's triangles use the vertex; last: the index of the last of them.
int32_t CountSharedTriangles(const CSimplifyVertex& neighbour, int32_t vertex, const CCollapseMesh& mesh,
                             int32_t& last)
{
  int32_t count = 0;
  for (int32_t index : neighbour.TriangleNeighbours)
    if (mesh.Triangles[static_cast<size_t>(index)].HasVertex(vertex))
    {
      ++count;
      last = mesh.Triangles[static_cast<size_t>(index)].Index;
    }
  return count;
}
} // namespace

bool CSimplifyVertex::IsBorder(const CCollapseMesh& mesh) const
{
  // An edge used by exactly one triangle is open, while an inner edge has two. A neighbour of
  // another group also makes this vertex a border, even where the surface is closed.
  for (int32_t index : VertexNeighbours)
  {
    const CSimplifyVertex& neighbour = mesh.Vertices[static_cast<size_t>(index)];
    if (neighbour.Group != Group)
      return true;
    int32_t last = -1;
    if (CountSharedTriangles(neighbour, Index, mesh, last) == 1)
      return true;
  }
  return false;
}

void CSimplifyVertex::CollectBorderEdges(CSimplifyEdgeSet& edges, const CCollapseMesh& mesh) const
{
  for (int32_t index : VertexNeighbours)
  {
    const CSimplifyVertex& neighbour = mesh.Vertices[static_cast<size_t>(index)];
    int32_t last = -1;
    // The smaller index goes first, so both ends of an edge yield the same entry: vertex 7 with
    // neighbour 3 and vertex 3 with neighbour 7 both give 3, 7 and the one triangle. Groups play
    // no part here, unlike in IsBorder.
    if (CountSharedTriangles(neighbour, Index, mesh, last) == 1)
      edges.insert({std::min(Index, neighbour.Index), std::max(Index, neighbour.Index), last});
  }
}

void CSimplifyTriangle::Print(std::ostream& stream, const CSimplifyTriangle& triangle)
{
  stream << "vert1: " << triangle.Vertex1 << " vert2: " << triangle.Vertex2 << " vert3: " << triangle.Vertex3
         << " Normal: ";
  Vec3Print(stream, triangle.Normal);
  stream << " Active? " << (triangle.Active ? 1 : 0) << " Index: " << triangle.Index;
}

float CSimplifyTriangle::GetArea() const
{
  // The cross product of the two edges leaving the second corner is as long as their parallelogram
  // is large, hence the half: perpendicular edges of 3 and 4 give 12, and an area of 6.
  const Vector3 cross =
      Vec3Cross(GetVertex1().Position - GetVertex2().Position, GetVertex3().Position - GetVertex2().Position);
  return 0.5f * std::sqrt(cross.x * cross.x + cross.y * cross.y + cross.z * cross.z);
}

// The corner is looked up in the mesh at each call and is writable even through a const triangle.
// A reference must not be held while Vertices grows.
CSimplifyVertex& CSimplifyTriangle::GetVertex1() const { return Mesh->Vertices[static_cast<size_t>(Vertex1)]; }
CSimplifyVertex& CSimplifyTriangle::GetVertex2() const { return Mesh->Vertices[static_cast<size_t>(Vertex2)]; }
CSimplifyVertex& CSimplifyTriangle::GetVertex3() const { return Mesh->Vertices[static_cast<size_t>(Vertex3)]; }

void CSimplifyTriangle::SaveVertex1Position() const { GetVertex1().SavedPosition = GetVertex1().Position; }
void CSimplifyTriangle::SaveVertex2Position() const { GetVertex2().SavedPosition = GetVertex2().Position; }
void CSimplifyTriangle::SaveVertex3Position() const { GetVertex3().SavedPosition = GetVertex3().Position; }

void CSimplifyTriangle::ReplaceVertex(int32_t from, int32_t to)
{
  // At most one corner changes, and none if the old index is absent. The neighbour sets, the
  // normal and the plane offset stay as they were, so the caller has to update them.
  if (Vertex1 == from)
    Vertex1 = to;
  else if (Vertex2 == from)
    Vertex2 = to;
  else if (Vertex3 == from)
    Vertex3 = to;
}

CCollapseMesh::CCollapseMesh(const std::string& path) { LoadPly(path); }

CCollapseMesh::CCollapseMesh(const CCollapseMesh& other)
    : Vertices(other.Vertices), Triangles(other.Triangles), VertexCount(other.VertexCount),
      TriangleCount(other.TriangleCount)
{
  // The copied triangles still point to the other mesh; without this, their corner lookups would
  // read its vertices, or freed memory once it is gone.
  for (CSimplifyTriangle& triangle : Triangles)
    triangle.Mesh = this;
}

CCollapseMesh& CCollapseMesh::operator=(const CCollapseMesh& other)
{
  if (this == &other)
    return *this;
  Vertices = other.Vertices;
  Triangles = other.Triangles;
  VertexCount = other.VertexCount;
  TriangleCount = other.TriangleCount;
  for (CSimplifyTriangle& triangle : Triangles)
    triangle.Mesh = this;
  return *this;
}

void CCollapseMesh::Clear()
{
  Vertices.clear();
  Triangles.clear();
  VertexCount = 0;
  TriangleCount = 0;
}

int32_t CCollapseMesh::AddTriangle(int32_t a, int32_t b, int32_t c)
{
  CSimplifyTriangle triangle;
  triangle.Vertex1 = a;
  triangle.Vertex2 = b;
  triangle.Vertex3 = c;
  triangle.Mesh = this;
  // The index is the triangle's place in the array, so it has to be taken before the push.
  triangle.Index = static_cast<int32_t>(Triangles.size());
  Triangles.push_back(triangle);
  const int32_t corners[3] = {a, b, c};
  for (int32_t corner : corners)
  {
    CSimplifyVertex& vertex = Vertices[static_cast<size_t>(corner)];
    vertex.TriangleNeighbours.insert(triangle.Index);
    // Comparing indices keeps a vertex from becoming its own neighbour when a triangle repeats a
    // corner, as in 4, 4, 9.
    for (int32_t other : corners)
      if (other != corner)
        vertex.VertexNeighbours.insert(other);
  }
  return triangle.Index;
}

namespace
{
// The next whitespace-separated word, lower-cased; false at the end of the file.
bool ReadWord(std::FILE* file, std::string& word)
{
  word.clear();
  int c = std::fgetc(file);
  while (c != EOF && std::isspace(c))
    c = std::fgetc(file);
  while (c != EOF && !std::isspace(c))
  {
    word += static_cast<char>(std::tolower(c));
    c = std::fgetc(file);
  }
  // The separator is put back because SkipLine relies on it: if the last word of a line swallowed
  // the line break, SkipLine would drop the whole next line.
  if (c != EOF)
    std::ungetc(c, file);
  return !word.empty();
}

bool StartsWith(const std::string& word, const char* prefix) { return word.rfind(prefix, 0) == 0; }

// Words up to one starting with the prefix; false at the end of the file.
bool SkipTo(std::FILE* file, const char* prefix)
{
  std::string word;
  while (ReadWord(file, word))
    if (StartsWith(word, prefix))
      return true;
  return false;
}

// An "element" and, any number of words later, the element's name, then its count.
bool ReadElementCount(std::FILE* file, const char* element, int32_t& count)
{
  // For "element vertex 8" the first word sets the flag, the second matches and 8 is read. The
  // search only moves forward, so the header must name the vertices before the faces.
  std::string word;
  bool seenElement = false;
  while (ReadWord(file, word))
  {
    if (StartsWith(word, "element"))
      seenElement = true;
    else if (seenElement && StartsWith(word, element))
      return std::fscanf(file, "%d", &count) == 1;
  }
  return false;
}

// The rest of the line with its line break; false when the file ends first.
bool SkipLine(std::FILE* file)
{
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    if (c == '\n')
      return true;
  return false;
}
} // namespace

bool CCollapseMesh::ReadPly(std::FILE* file)
{
  if (!SkipTo(file, "ply") || !ReadElementCount(file, "vertex", VertexCount) ||
      !ReadElementCount(file, "face", TriangleCount) || !SkipTo(file, "end_header"))
    return false;
  // A count larger than the file could hold fails at its end rather than reserving it.
  for (int32_t line = 0; line < VertexCount; ++line)
  {
    std::string words[3];
    for (std::string& word : words)
      if (!ReadWord(file, word))
        return false;
    // Only the first three words of a line are used; further values such as normals are passed
    // over by SkipLine.
    CSimplifyVertex vertex(
        {std::strtof(words[0].c_str(), nullptr), std::strtof(words[1].c_str(), nullptr), std::strtof(words[2].c_str(), nullptr)});
    vertex.Index = line;
    Vertices.push_back(vertex);
    if (!SkipLine(file))
      return false;
  }
  for (int32_t line = 0; line < TriangleCount; ++line)
  {
    int32_t corners = 0;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    if (std::fscanf(file, "%d", &corners) != 1 || corners != 3 || std::fscanf(file, "%d %d %d", &a, &b, &c) != 3)
      return false;
    const auto count = static_cast<int32_t>(Vertices.size());
    // AddTriangle indexes Vertices unchecked, so corners out of range are refused here.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
      return false;
    AddTriangle(a, b, c);
    // The last face line needs its line break too, or the whole load fails.
    if (!SkipLine(file))
      return false;
  }
  return true;
}

bool CCollapseMesh::LoadPly(const std::string& path)
{
  Clear();
  std::FILE* file = std::fopen(path.c_str(), "rt");
  bool read = false;
  if (file != nullptr)
  {
    read = ReadPly(file);
    std::fclose(file);
  }
  if (!read)
  {
    // Drops whatever was read before the failure, so a failed load leaves an empty mesh. The
    // constructor ignores the result, and its caller can tell only by that.
    Clear();
    KLOG(LOG_ERROR) << "The mesh file " << path << " cannot be read." << std::endl;
  }
  return read;
}

void CCollapseMesh::Dump(std::ostream& stream) const
{
  stream << "*** Mesh Dump ***\n";
  stream << "# of vertices: " << VertexCount << "\n";
  stream << "# of triangles: " << TriangleCount << "\n";
  for (size_t index = 0; index < Vertices.size(); ++index)
  {
    stream << "\tVertex " << index << ": ";
    CSimplifyVertex::Print(stream, Vertices[index]);
    stream << "\n";
  }
  stream << "\n";
  for (size_t index = 0; index < Triangles.size(); ++index)
  {
    stream << "\tTriangle " << index << ": ";
    CSimplifyTriangle::Print(stream, Triangles[index]);
    stream << "\n";
  }
  stream << "*** End of Mesh Dump ***\n\n";
}

int32_t CCollapseMesh::GetBounds(Vector3& minimum, Vector3& maximum)
{
  const float largest = std::numeric_limits<float>::max();
  // The box starts inside out so that the first vertex replaces both ends. With no vertices it
  // stays that way, and the returned 0 tells the caller not to use it.
  minimum = {largest, largest, largest};
  maximum = {-largest, -largest, -largest};
  for (CSimplifyVertex& vertex : Vertices)
  {
    const Vector3& p = vertex.Position;
    // Besides measuring, this stores each position, so after Normalize SavedPosition still holds
    // the unscaled one.
    vertex.SavedPosition = p;
    minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z)};
    maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z)};
  }
  return static_cast<int32_t>(Vertices.size());
}

void CCollapseMesh::Normalize()
{
  Vector3 minimum;
  Vector3 maximum;
  if (GetBounds(minimum, maximum) == 0)
    return;
  const float extent = std::max({maximum.x - minimum.x, maximum.y - minimum.y, maximum.z - minimum.z});
  // Coinciding vertices have no extent to scale by.
  if (!(extent > 0.0f))
    return;
  // Centres the box on the origin and scales its longest side to run from -1 to 1, keeping
  // proportions. With x from 10 to 30 and y from 0 to 10, the scale is 0.1 and y ends up between
  // -0.5 and 0.5. Plane offsets are not adjusted, so any computed earlier no longer fit.
  const Vector3 middle = (minimum + maximum) * 0.5f;
  const float scale = 2.0f / extent;
  for (CSimplifyVertex& vertex : Vertices)
    vertex.Position = (vertex.Position - middle) * scale;
}

// The simplification mesh's records (their border tests, quadrics, areas and dump form) and the text mesh files it
// reads, with the files it must refuse.
#include "graphics/simplifymesh.h"

#include "log/logcategories.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// Two triangles sharing the edge 1-2: (0, 1, 2) and (2, 1, 3), in the plane y = 0.
CCollapseMesh MakeQuad()
{
  CCollapseMesh mesh;
  for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 1}, Vector3{1, 0, 1}})
  {
    mesh.Vertices.emplace_back(p);
    // The vertex is already in the list when its index is set, hence the size less one.
    mesh.Vertices.back().Index = static_cast<int32_t>(mesh.Vertices.size()) - 1;
  }
  mesh.AddTriangle(0, 1, 2);
  mesh.AddTriangle(2, 1, 3);
  // Adding a triangle leaves its normal at zero, and the quadrics are built from the normal, so it
  // is set by hand.
  for (CSimplifyTriangle& triangle : mesh.Triangles)
    triangle.Normal = {0, 1, 0};
  return mesh;
}
} // namespace

TEST(SimplifyMeshTest, BordersAreOtherGroupsAndEdgesOfOneTriangle)
{
  CCollapseMesh mesh = MakeQuad();
  // Every corner of a lone quad lies on its outline, the shared edge 1-2 not.
  for (const CSimplifyVertex& vertex : mesh.Vertices)
    EXPECT_TRUE(vertex.IsBorder(mesh)) << vertex.Index;
  // Each outline edge is collected from both its ends, but the set keeps one: of the five edges,
  // only 1-2 has two triangles, which leaves four.
  CSimplifyEdgeSet edges;
  for (const CSimplifyVertex& vertex : mesh.Vertices)
    vertex.CollectBorderEdges(edges, mesh);
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_EQ(edges.count({1, 2, 0}), 0u);
  // The third number of a key is its triangle and plays no part in the lookup: {1, 3, 0} finds the
  // edge that came with triangle 1.
  EXPECT_EQ(edges.find({0, 1, 0})->Triangle, 0);
  EXPECT_EQ(edges.find({1, 3, 0})->Triangle, 1);

  // A vertex whose every edge two triangles share is a border all the same when a neighbour is of another group.
  CCollapseMesh fan;
  for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 1}, Vector3{-1, 0, 0}, Vector3{0, 0, -1}})
  {
    fan.Vertices.emplace_back(p);
    fan.Vertices.back().Index = static_cast<int32_t>(fan.Vertices.size()) - 1;
  }
  // The remainder closes the ring: the last triangle is (0, 4, 1), so each of the four edges at
  // vertex 0 has two triangles.
  for (int32_t k = 0; k < 4; ++k)
    fan.AddTriangle(0, 1 + k, 1 + (k + 1) % 4);
  EXPECT_FALSE(fan.Vertices[0].IsBorder(fan));
  fan.Vertices[3].Group = 1;
  EXPECT_TRUE(fan.Vertices[0].IsBorder(fan));

  // An edge is in a set once, whatever triangle it came with.
  CSimplifyEdgeSet set;
  set.insert({3, 7, 4});
  set.insert({3, 7, 9});
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set.begin()->Triangle, 4);
}

TEST(SimplifyMeshTest, QuadricsAndAreas)
{
  CCollapseMesh mesh = MakeQuad();
  EXPECT_FLOAT_EQ(mesh.Triangles[0].GetArea(), 0.5f);
  for (double entry : mesh.Vertices[0].Quadric)
    EXPECT_EQ(entry, -1.0) << "not computed yet";

  // The plane y + 2 = 0: p pᵀ with p = (0, 1, 0, 2), weighed by the area when asked.
  for (CSimplifyTriangle& triangle : mesh.Triangles)
    triangle.PlaneOffset = 2.0f;
  CSimplifyVertex& corner = mesh.Vertices[1];
  corner.CalcQuadric(mesh, false);
  // One triangle gives 1 at (1, 1), 2 at (1, 3) and (3, 1), and 4 at (3, 3); vertex 1 belongs to
  // both triangles, so the sums are twice that.
  const std::array<double, 16> twice = {0, 0, 0, 0, 0, 2, 0, 4, 0, 0, 0, 0, 0, 4, 0, 8};
  EXPECT_EQ(corner.Quadric, twice) << "both triangles";
  EXPECT_EQ(corner.Area, 0.0);
  corner.CalcQuadric(mesh, true);
  corner.CalcQuadric(mesh, true);
  // Each triangle's area of 0.5 halves its share, so the two together give the plain product once.
  // The second call tells a quadric that starts again from zero from an area that grows by 1 a
  // call.
  const std::array<double, 16> weighed = {0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 2, 0, 4};
  EXPECT_EQ(corner.Quadric, weighed) << "computed afresh each time";
  EXPECT_DOUBLE_EQ(corner.Area, 2.0) << "the areas add up over the calls";

  // Inactive triangles are skipped. The sum over none is 0, which differs from the -1 of a quadric
  // never computed.
  mesh.Triangles[0].Active = false;
  mesh.Triangles[1].Active = false;
  corner.CalcQuadric(mesh, false);
  for (double entry : corner.Quadric)
    EXPECT_EQ(entry, 0.0);

  // Triangle 1 is (2, 1, 3), so its third corner is vertex 3. An inactive triangle saves it too.
  mesh.Triangles[1].SaveVertex3Position();
  EXPECT_EQ(mesh.Vertices[3].SavedPosition, (Vector3{1, 0, 1}));
}

TEST(SimplifyMeshTest, ACopyNamesItsOwnVertices)
{
  const CCollapseMesh source = MakeQuad();
  CCollapseMesh copy = source;
  copy.Vertices[0].Position = {4, 0, 0};
  // Triangles must find their vertices in the mesh that holds them; tied to the source, the copy
  // would go on measuring the old corner.
  EXPECT_EQ(&copy.Triangles[0].GetVertex1(), &copy.Vertices[0]);
  EXPECT_FLOAT_EQ(source.Triangles[0].GetArea(), 0.5f);
  // The moved corner gives a base of 3 along the x axis and a height of 1: 3 × 1 / 2 = 1.5.
  EXPECT_FLOAT_EQ(copy.Triangles[0].GetArea(), 1.5f);
}

namespace
{
class MeshFileTest : public TempFoldersTest
{
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(MountRoot("meshfile_test_")); }
  void TearDown() override { Unmount(); }
  // Each call overwrites the same file, so a mesh must be loaded before the next text is written.
  std::string Write(const std::string& bytes)
  {
    Put("mesh.ply", bytes);
    return (m_Root / "mesh.ply").string();
  }
};

// The same quad as MakeQuad. The mixed case of the header words and the extra word after the
// second vertex must not stop the reader.
const char* const QUAD_PLY = "PLY\nformat ascii 1.0\nElement Vertex 4\nproperty float x\nproperty float y\n"
                             "property float z\nelement face 2\nproperty list uchar int vertex_indices\nEND_HEADER\n"
                             "0 0 0\n1 0 0 extra\n0 0 1\n1 0 1\n3 0 1 2\n3 2 1 3\n";
} // namespace

TEST_F(MeshFileTest, AFileReadsIntoTheMeshAndItsDump)
{
  // The recording must begin before the mesh is built, because the constructor already reads the
  // file.
  RecordingLog log({LOG_ERROR});
  CCollapseMesh mesh(Write(QUAD_PLY));
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_EQ(mesh.Vertices.size(), 4u);
  ASSERT_EQ(mesh.Triangles.size(), 2u);
  EXPECT_EQ(mesh.Vertices[1].Position, (Vector3{1, 0, 0}));
  EXPECT_EQ(mesh.Vertices[1].VertexNeighbours, (std::set<int32_t>{0, 2, 3}));
  std::ostringstream dump;
  mesh.Dump(dump);
  EXPECT_EQ(dump.str(), "*** Mesh Dump ***\n# of vertices: 4\n# of triangles: 2\n"
                        "\tVertex 0:  Index: 0 <0, 0, 0> Vert Neighbors: 1 2 Tri Neighbors: 0 Is Active: 1 Cost: 0 Min Vert: -1\n"
                        "\tVertex 1:  Index: 1 <1, 0, 0> Vert Neighbors: 0 2 3 Tri Neighbors: 0 1 Is Active: 1 Cost: 0 Min Vert: -1\n"
                        "\tVertex 2:  Index: 2 <0, 0, 1> Vert Neighbors: 0 1 3 Tri Neighbors: 0 1 Is Active: 1 Cost: 0 Min Vert: -1\n"
                        "\tVertex 3:  Index: 3 <1, 0, 1> Vert Neighbors: 1 2 Tri Neighbors: 1 Is Active: 1 Cost: 0 Min Vert: -1\n"
                        "\n"
                        "\tTriangle 0: vert1: 0 vert2: 1 vert3: 2 Normal: <0, 0, 0> Active? 1 Index: 0\n"
                        "\tTriangle 1: vert1: 2 vert2: 1 vert3: 3 Normal: <0, 0, 0> Active? 1 Index: 1\n"
                        "*** End of Mesh Dump ***\n\n");

  // Centred on the origin, 2 across its widest.
  mesh.Vertices[3].Position = {3, 0, 1};
  // x runs from 0 to 3 and z from 0 to 1, so the centre is (1.5, 0, 0.5) and the scale 2 / 3:
  // vertex 0 goes from (-1.5, 0, -0.5) to (-1, 0, -1/3).
  mesh.Normalize();
  EXPECT_EQ(mesh.Vertices[0].Position, (Vector3{-1, 0, -1.0f / 3.0f}));
  EXPECT_EQ(mesh.Vertices[3].Position, (Vector3{1, 0, 1.0f / 3.0f}));
  EXPECT_EQ(mesh.Vertices[3].SavedPosition, (Vector3{3, 0, 1})) << "the bounds keep the positions they saw";
  // A mesh of one point has no size to scale by.
  for (CSimplifyVertex& vertex : mesh.Vertices)
    vertex.Position = {5, 5, 5};
  // The points are not even moved to the origin: with no extent the mesh stays as it was.
  mesh.Normalize();
  EXPECT_EQ(mesh.Vertices[2].Position, (Vector3{5, 5, 5}));
}

TEST_F(MeshFileTest, AFileThatCannotBeReadWholeLeavesAnEmptyMeshAndOneError)
{
  const std::string header = "ply\nelement vertex 3\nelement face 1\nend_header\n";
  struct SCase
  {
    const char* what;
    std::string bytes;
  };
  // Each case breaks one thing. With three vertices the valid corners are 0 to 2, so 7 and -1 are
  // refused.
  const SCase cases[] = {
      {"no vertex count", "ply\nelement face 1\nend_header\n3 0 1 2\n"},
      {"no face count after it", "ply\nelement vertex 3\nface 1\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
      {"no end of the header", "ply\nelement vertex 0\nelement face 0\n"},
      {"a face of four corners", header + "0 0 0\n1 0 0\n0 1 0\n4 0 1 2 0\n"},
      {"no line break after the last face", header + "0 0 0\n1 0 0\n0 1 0\n3 0 1 2"},
      {"too few vertices", header + "0 0 0\n1 0 0\n"},
      {"a corner past the vertices", header + "0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n"},
      {"a negative corner", header + "0 0 0\n1 0 0\n0 1 0\n3 0 -1 2\n"},
  };
  for (const SCase& c : cases)
  {
    // A new log for every case makes the count of one error belong to that case alone.
    RecordingLog log({LOG_ERROR});
    const std::string path = Write(c.bytes);
    CCollapseMesh mesh;
    EXPECT_FALSE(mesh.LoadPly(path)) << c.what;
    EXPECT_TRUE(mesh.Vertices.empty() && mesh.Triangles.empty()) << c.what;
    // The count is back at 0 even where the header had already announced 3 vertices.
    EXPECT_EQ(mesh.VertexCount, 0) << c.what;
    ASSERT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << c.what;
  }
  RecordingLog log({LOG_ERROR});
  const std::string missing = (m_Root / "missing.ply").string();
  // A failed constructor leaves an empty mesh that can still load another file, as the last check
  // does.
  CCollapseMesh mesh(missing);
  EXPECT_TRUE(mesh.Vertices.empty());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "The mesh file " + missing + " cannot be read.\n");
  // A header with no vertices reads as an empty mesh.
  EXPECT_TRUE(mesh.LoadPly(Write("ply\nelement vertex 0\nelement face 0\nend_header")));
}

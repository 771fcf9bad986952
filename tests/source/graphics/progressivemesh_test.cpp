// The edge-collapse simplifier on small grids: which vertices collapse and in which order, what a collapse
// removes, and replaying the collapses forward and back.
#include "graphics/progressivemesh.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

namespace
{
// n × n vertices one apart in the plane y = 0 (vertex x + n z at (x, 0, z)), two triangles per cell.
CCollapseMesh MakeGrid(int32_t n, float spacingX = 1.0f)
{
  CCollapseMesh mesh;
  for (int32_t z = 0; z < n; ++z)
    for (int32_t x = 0; x < n; ++x)
    {
      mesh.Vertices.emplace_back(Vector3{static_cast<float>(x) * spacingX, 0.0f, static_cast<float>(z)});
      mesh.Vertices.back().Index = static_cast<int32_t>(mesh.Vertices.size()) - 1;
    }
  for (int32_t z = 0; z + 1 < n; ++z)
    for (int32_t x = 0; x + 1 < n; ++x)
    {
      const int32_t corner = x + n * z;
      mesh.AddTriangle(corner, corner + 1, corner + n);
      mesh.AddTriangle(corner + n, corner + 1, corner + n + 1);
    }
  for (CCollapseTriangle& triangle : mesh.Triangles)
    triangle.Normal = {0.0f, 1.0f, 0.0f};
  return mesh;
}

std::set<int32_t> GetBorder(const CCollapseMesh& mesh)
{
  std::set<int32_t> border;
  for (const CCollapseVertex& vertex : mesh.Vertices)
    if (vertex.IsBorder(mesh))
      border.insert(vertex.Index);
  return border;
}
} // namespace

TEST(ProgressiveMeshTest, AMeshWithoutTrianglesHasNothingToCollapse)
{
  CCollapseMesh mesh;
  mesh.Vertices.emplace_back(Vector3{1, 2, 3});
  mesh.Vertices.back().Index = 0;
  CProgressiveMesh progressive(mesh, {}, CProgressiveMesh::COST_SHORTEST_EDGE);
  EXPECT_TRUE(progressive.GetRecords().empty());
  EXPECT_FALSE(progressive.CollapseNext());
  EXPECT_FALSE(progressive.SplitPrevious());
  EXPECT_EQ(progressive.GetActiveTriangleCount(), 0);
}

TEST(ProgressiveMeshTest, TheCostKindsByName)
{
  const CCollapseMesh mesh = MakeGrid(2);
  const std::pair<int32_t, const char*> cases[] = {{0, "Shortest Edge"},
                                                   {1, "Melax"},
                                                   {2, "Quadric"},
                                                   {3, "Quadric Weighted by Triangle Area"},
                                                   {4, "Error"},
                                                   {-1, "Error"}};
  for (const auto& [kind, name] : cases)
    EXPECT_STREQ(CProgressiveMesh(mesh, {}, kind).GetCostName(), name);
}

// The shortest-edge and quadric kinds keep the outline (and the first the locked vertices); the interior goes.
// Every kind collapses each vertex once at most, onto one still there.
TEST(ProgressiveMeshTest, TheOutlineAndTheLockedVerticesStay)
{
  const CCollapseMesh grid = MakeGrid(5);
  const std::set<int32_t> border = GetBorder(grid);
  ASSERT_EQ(border.size(), 16u);
  const std::vector<uint16_t> locked = {12};
  for (int32_t kind : {0, 1, 2, 3})
  {
    CProgressiveMesh progressive(grid, locked, kind);
    std::set<int32_t> collapsed;
    for (const CCollapseRecord& record : progressive.GetRecords())
    {
      if (kind != 1)
        EXPECT_EQ(border.count(record.From), 0u) << progressive.GetCostName() << " " << record.From;
      if (kind == 0)
        EXPECT_NE(record.From, 12) << "locked";
      EXPECT_TRUE(collapsed.insert(record.From).second) << "a vertex collapses once";
      EXPECT_EQ(collapsed.count(record.To), 0u) << "onto a vertex that is still there";
    }
    EXPECT_FALSE(progressive.GetRecords().empty()) << progressive.GetCostName();
  }
}

// On a grid wider in x than deep in z the edges along z are the shortest; of equal costs the first vertex goes
// first. A collapse removes the two triangles on its edge and bends the others onto the target.
TEST(ProgressiveMeshTest, TheCheapestCollapseComesFirstAndRemovesTheTrianglesOnItsEdge)
{
  const CCollapseMesh grid = MakeGrid(4, 2.0f);
  CProgressiveMesh progressive(grid, {}, CProgressiveMesh::COST_SHORTEST_EDGE);
  ASSERT_FALSE(progressive.GetRecords().empty());
  const CCollapseRecord& first = progressive.GetRecords().front();
  EXPECT_EQ(first.From, 5);
  EXPECT_EQ(first.To, 1) << "its first neighbour one along z";
  EXPECT_EQ(first.Removed.size(), 2u);
  for (int32_t index : first.Removed)
    EXPECT_TRUE(grid.Triangles[static_cast<size_t>(index)].HasVertex(5) &&
                grid.Triangles[static_cast<size_t>(index)].HasVertex(1));
  EXPECT_EQ(first.Changed.size(), 4u);

  // Forward through every collapse and back again gives the mesh it started with.
  const int32_t triangles = static_cast<int32_t>(grid.Triangles.size());
  EXPECT_EQ(progressive.GetActiveTriangleCount(), triangles);
  ASSERT_TRUE(progressive.CollapseNext());
  EXPECT_EQ(progressive.GetActiveTriangleCount(), triangles - 2);
  for (int32_t index : first.Changed)
    EXPECT_TRUE(progressive.GetMesh().Triangles[static_cast<size_t>(index)].HasVertex(1));
  while (progressive.CollapseNext())
    ;
  int32_t active = 0;
  for (const CCollapseTriangle& triangle : progressive.GetMesh().Triangles)
    if (triangle.Active)
    {
      ++active;
      EXPECT_GT(triangle.GetArea(), 1e-6f) << "no thin triangle is left";
    }
  EXPECT_EQ(active, progressive.GetActiveTriangleCount());
  EXPECT_LT(active, triangles);
  while (progressive.SplitPrevious())
    ;
  EXPECT_EQ(progressive.GetPosition(), 0u);
  EXPECT_EQ(progressive.GetActiveTriangleCount(), triangles);
  for (size_t index = 0; index < grid.Triangles.size(); ++index)
  {
    const CCollapseTriangle& now = progressive.GetMesh().Triangles[index];
    const CCollapseTriangle& was = grid.Triangles[index];
    EXPECT_TRUE(now.Active);
    EXPECT_EQ(std::vector<int32_t>({now.Vertex1, now.Vertex2, now.Vertex3}),
              std::vector<int32_t>({was.Vertex1, was.Vertex2, was.Vertex3}));
  }
}

// A neighbour at the same place (of the same group) is never a target: the vertex goes onto the next nearest.
TEST(ProgressiveMeshTest, ACoincidentNeighbourIsNoTarget)
{
  CCollapseMesh grid = MakeGrid(3);
  grid.Vertices[1].Position = {1.0f, 0.0f, 0.9995f};
  const CProgressiveMesh progressive(grid, {}, CProgressiveMesh::COST_SHORTEST_EDGE);
  ASSERT_FALSE(progressive.GetRecords().empty());
  EXPECT_EQ(progressive.GetRecords().front().From, 4);
  EXPECT_NE(progressive.GetRecords().front().To, 1);

  std::ostringstream dump;
  CProgressiveMesh::CVertexSet set(grid.Vertices.size());
  CCollapseVertex vertex = grid.Vertices[4];
  vertex.Cost = 0.5;
  set.Insert(vertex);
  progressive.DumpVertexSet(dump, set);
  EXPECT_EQ(dump.str(), "+++ Dumping set of vertices +++\n\tvertex 0 in set: 4 cost: 0 min edge vert: -1\n"
                        "+++ End of dumping set of vertices +++ \n");
}

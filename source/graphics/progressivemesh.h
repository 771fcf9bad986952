// CProgressiveMesh: a triangle mesh reduced by edge collapses. The whole sequence of collapses, cheapest first, is
// found once when it is made; afterwards it replays them one at a time, forward or back, on its working mesh.
#pragma once

#include "graphics/simplifymesh.h"

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

// One collapse: from goes onto to, the removed triangles drop out and the changed ones name to instead.
struct CCollapseRecord
{
  int32_t From = -1;
  int32_t To = -1;
  std::set<int32_t> Removed;
  std::set<int32_t> Changed;
};

class CProgressiveMesh
{
public:
  enum ECost : int32_t
  {
    COST_SHORTEST_EDGE = 0,
    COST_MELAX = 1,
    COST_QUADRIC = 2,
    COST_QUADRIC_AREA = 3,
  };

  // The vertices by cost, cheapest first; of equal costs the one that came first.
  class CVertexSet
  {
  public:
    explicit CVertexSet(size_t vertices) : m_Positions(vertices) {}
    void Insert(const CCollapseVertex& vertex);
    // Nothing for a vertex that is not in the set.
    void Remove(int32_t vertex);
    bool IsEmpty() const { return m_Entries.empty(); }
    int32_t GetFirst() const { return m_Entries.begin()->second; }
    // In set order: the vertex index and the cost it went in with.
    const std::multimap<double, int32_t>& GetEntries() const { return m_Entries; }

  private:
    std::multimap<double, int32_t> m_Entries;
    std::vector<std::optional<std::multimap<double, int32_t>::iterator>> m_Positions;
  };

  // Finds the collapses of the source (not kept) that the locked vertices stay out of.
  CProgressiveMesh(const CCollapseMesh& source, const std::vector<uint16_t>& locked, int32_t cost);

  // The next collapse applied; false, with nothing changed, after the last.
  bool CollapseNext();
  // The last collapse undone; false at the start.
  bool SplitPrevious();
  // "Shortest Edge", "Melax", "Quadric", "Quadric Weighted by Triangle Area"; "Error" for any other kind.
  const char* GetCostName() const;
  // "+++ Dumping set of vertices +++", a line per entry, "+++ End of dumping set of vertices +++ ".
  void DumpVertexSet(std::ostream& stream, const CVertexSet& set) const;

  const CCollapseMesh& GetMesh() const { return m_Mesh; }
  int32_t GetActiveTriangleCount() const { return m_ActiveTriangles; }
  const std::vector<CCollapseRecord>& GetRecords() const { return m_Records; }
  size_t GetPosition() const { return m_Position; }

private:
  void BuildCollapses();
  void AddBorderPlanes();
  // The vertex's cost and target by the cost kind; the value the rule answers.
  double ComputeCost(CCollapseVertex& vertex);
  double ComputeShortestEdge(CCollapseVertex& vertex);
  double ComputeMelax(CCollapseVertex& vertex);
  double ComputeQuadric(CCollapseVertex& vertex);
  bool IsLocked(int32_t vertex) const;
  void Collapse(const CCollapseVertex& from, CVertexSet& set);

  const CCollapseMesh& m_Source;
  CCollapseMesh m_Mesh;
  int32_t m_Cost;
  std::vector<CCollapseRecord> m_Records;
  size_t m_Position = 0;
  std::vector<uint16_t> m_Locked;
  int32_t m_ActiveTriangles = 0;
};

/*
 * Simplifies a mesh by folding one vertex after another into a neighbour, in order of cost, and
 * records each step. The constructor runs the whole process on a working copy and then puts the
 * source mesh back, so an object starts at full detail. CollapseNext and SplitPrevious afterwards
 * only replay the records forwards or backwards, with m_Position counting those applied. While
 * building, the vertex set is keyed by cost, so a vertex has to leave it before its cost changes
 * and enter it again afterwards.
 */
#include "graphics/progressivemesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The cost for a vertex that should not collapse, which puts it behind those with a real cost.
constexpr double LARGEST = std::numeric_limits<float>::max();
constexpr double MELAX_LIMIT = 1000000.0;
// Triangles thinner than this drop out of the mesh.
constexpr float THIN_AREA = 1e-6f;
constexpr float COINCIDENT = 0.001f;
constexpr double BORDER_WEIGHT = 1000.0;

bool AreCoincident(const CCollapseVertex& a, const CCollapseVertex& b)
{
  // Each axis is compared on its own, so points 0.0009 apart on all three axes coincide although
  // their distance is about 0.0016. Vertices of different groups do not coincide even at the same
  // place.
  return std::fabs(a.Position.x - b.Position.x) < COINCIDENT && std::fabs(a.Position.y - b.Position.y) < COINCIDENT &&
         std::fabs(a.Position.z - b.Position.z) < COINCIDENT && a.Group == b.Group;
}
} // namespace

void CProgressiveMesh::CVertexSet::Insert(const CCollapseVertex& vertex)
{
  // A multimap puts an equal key after those already there.
  m_Positions[static_cast<size_t>(vertex.Index)] = m_Entries.emplace(vertex.Cost, vertex.Index);
}

void CProgressiveMesh::CVertexSet::Remove(int32_t vertex)
{
  auto& position = m_Positions[static_cast<size_t>(vertex)];
  // Removing an absent vertex is allowed, and Collapse relies on it for corners that have already
  // left the set.
  if (!position)
    return;
  m_Entries.erase(*position);
  position.reset();
}

CProgressiveMesh::CProgressiveMesh(const CCollapseMesh& source, const std::vector<uint16_t>& locked, int32_t cost)
    : m_Source(source), m_Mesh(source), m_Cost(cost), m_Locked(locked)
{
  BuildCollapses();
}

const char* CProgressiveMesh::GetCostName() const
{
  switch (m_Cost)
  {
  case COST_SHORTEST_EDGE: return "Shortest Edge";
  case COST_MELAX: return "Melax";
  case COST_QUADRIC: return "Quadric";
  case COST_QUADRIC_AREA: return "Quadric Weighted by Triangle Area";
  default: return "Error";
  }
}

bool CProgressiveMesh::IsLocked(int32_t vertex) const
{
  // The range test comes before the cast, which would otherwise turn 65536 into 0 and match the
  // wrong vertex.
  return vertex >= 0 && vertex <= 0xFFFF &&
         std::find(m_Locked.begin(), m_Locked.end(), static_cast<uint16_t>(vertex)) != m_Locked.end();
}

void CProgressiveMesh::AddBorderPlanes()
{
  CSimplifyEdgeSet edges;
  for (const CCollapseVertex& vertex : m_Mesh.Vertices)
    vertex.CollectBorderEdges(edges, m_Mesh);
  for (const SSimplifyEdge& edge : edges)
  {
    CCollapseVertex& a = m_Mesh.Vertices[static_cast<size_t>(edge.Lower)];
    CCollapseVertex& b = m_Mesh.Vertices[static_cast<size_t>(edge.Higher)];
    // A plane through the edge, upright on its triangle, keeps the outline where it is.
    Vector3 plane = Vec3Cross(a.Position - b.Position, m_Mesh.Triangles[static_cast<size_t>(edge.Triangle)].Normal);
    const float length = Length(plane);
    // An edge without length leaves a zero plane, which adds nothing below.
    if (length != 0.0f)
      plane = plane * (1.0f / length);
    const double p[4] = {plane.x, plane.y, plane.z, -static_cast<double>(Dot(plane, a.Position))};
    for (int32_t row = 0; row < 4; ++row)
      for (int32_t column = 0; column < 4; ++column)
      {
        // The products of the plane's four numbers make a quadric whose value at a point is the
        // squared distance from the plane times the weight: 0.1 off the outline costs 1000 * 0.01
        // = 10.
        const double value = BORDER_WEIGHT * p[row] * p[column];
        a.Quadric[static_cast<size_t>(row * 4 + column)] += value;
        b.Quadric[static_cast<size_t>(row * 4 + column)] += value;
      }
  }
}

double CProgressiveMesh::ComputeCost(CCollapseVertex& vertex)
{
  switch (m_Cost)
  {
  case COST_SHORTEST_EDGE: return ComputeShortestEdge(vertex);
  case COST_MELAX: return ComputeMelax(vertex);
  case COST_QUADRIC:
  case COST_QUADRIC_AREA: return ComputeQuadric(vertex);
  default: return LARGEST;
  }
}

double CProgressiveMesh::ComputeShortestEdge(CCollapseVertex& vertex)
{
  float best = std::numeric_limits<float>::max();
  bool found = false;
  for (int32_t index : vertex.VertexNeighbours)
  {
    const CCollapseVertex& neighbour = m_Mesh.Vertices[static_cast<size_t>(index)];
    if (!neighbour.Active || AreCoincident(vertex, neighbour) || neighbour.Group != vertex.Group)
      continue;
    const float length = Length(vertex.Position - neighbour.Position);
    if (length < best)
    {
      best = length;
      found = true;
      // Cost and target are written together at each better neighbour; when none qualifies, both
      // keep their earlier values.
      vertex.Cost = length;
      vertex.CollapseTarget = index;
    }
  }
  // Tested after the loop so that it overrides a target chosen there. A target of -1 makes
  // BuildCollapses drop the vertex without recording a collapse.
  if (IsLocked(vertex.Index) || vertex.IsBorder(m_Mesh))
  {
    vertex.Cost = LARGEST;
    vertex.CollapseTarget = -1;
    return LARGEST;
  }
  return found ? best : LARGEST;
}

double CProgressiveMesh::ComputeMelax(CCollapseVertex& vertex)
{
  // A neighbour whose cost reaches the limit is not chosen as target.
  double best = MELAX_LIMIT;
  const bool border = vertex.IsBorder(m_Mesh);
  for (int32_t index : vertex.VertexNeighbours)
  {
    if (index == vertex.Index)
      continue;
    std::vector<const CCollapseTriangle*> sides;
    std::vector<const CCollapseTriangle*> active;
    for (int32_t t : vertex.TriangleNeighbours)
    {
      const CCollapseTriangle& triangle = m_Mesh.Triangles[static_cast<size_t>(t)];
      if (!triangle.Active)
        continue;
      active.push_back(&triangle);
      if (triangle.HasVertex(index))
        sides.push_back(&triangle);
    }
    // A neighbour that shares no active triangle with the vertex is no longer joined to it by an
    // edge.
    if (sides.empty())
      continue;
    // Lies below any value the loop can give, so the first face replaces it.
    double curvature = -2.0;
    // On a border vertex an edge with triangles on both sides leads into the mesh, and following
    // it would pull the outline in, so it costs its full length.
    if (sides.size() > 1 && border)
      curvature = 1.0;
    else
      for (const CCollapseTriangle* face : active)
      {
        double lowest = 1.0;
        // Each face counts by the side triangle it is most nearly parallel to, and the worst face
        // decides. Parallel normals give 0 and perpendicular ones 0.5, so an edge of length 4 at a
        // right angle costs 2 and one in a flat area nothing.
        for (const CCollapseTriangle* side : sides)
          lowest = std::min(lowest, (1.0 - Dot(face->Normal, side->Normal)) * 0.5);
        curvature = std::max(curvature, lowest);
      }
    const CCollapseVertex& neighbour = m_Mesh.Vertices[static_cast<size_t>(index)];
    const double cost = Length(vertex.Position - neighbour.Position) * curvature;
    if (cost < best)
    {
      best = cost;
      vertex.Cost = cost;
      vertex.CollapseTarget = index;
    }
  }
  return best;
}

double CProgressiveMesh::ComputeQuadric(CCollapseVertex& vertex)
{
  if (vertex.IsBorder(m_Mesh))
    return LARGEST;
  double best = LARGEST;
  for (int32_t index : vertex.VertexNeighbours)
  {
    const CCollapseVertex& neighbour = m_Mesh.Vertices[static_cast<size_t>(index)];
    if (!neighbour.Active || AreCoincident(vertex, neighbour))
      continue;
    // The error is measured at the neighbour's position, because that is where the vertex would
    // end up.
    const double p[4] = {neighbour.Position.x, neighbour.Position.y, neighbour.Position.z, 1.0};
    double cost = 0.0;
    for (int32_t row = 0; row < 4; ++row)
      for (int32_t column = 0; column < 4; ++column)
      {
        const size_t entry = static_cast<size_t>(row * 4 + column);
        cost += p[row] * (neighbour.Quadric[entry] + vertex.Quadric[entry]) * p[column];
      }
    // Dividing by the joint area makes the cost an average, so large triangles do not weigh more
    // by size alone; a zero area leaves the cost as it is.
    if (m_Cost == COST_QUADRIC_AREA && neighbour.Area + vertex.Area != 0.0)
      cost /= neighbour.Area + vertex.Area;
    if (cost < best)
    {
      best = cost;
      vertex.Cost = cost;
      vertex.CollapseTarget = index;
    }
  }
  return best;
}

void CProgressiveMesh::BuildCollapses()
{
  m_Records.clear();
  m_ActiveTriangles = static_cast<int32_t>(m_Mesh.Triangles.size());
  // The quadrics and border planes of all vertices must be complete before the first cost, since a
  // cost also reads the neighbour's quadric.
  if (m_Cost == COST_QUADRIC || m_Cost == COST_QUADRIC_AREA)
  {
    for (CCollapseVertex& vertex : m_Mesh.Vertices)
      vertex.CalcQuadric(m_Mesh, m_Cost == COST_QUADRIC_AREA);
    AddBorderPlanes();
  }
  CVertexSet set(m_Mesh.Vertices.size());
  for (CCollapseVertex& vertex : m_Mesh.Vertices)
  {
    // The cost comes first, because Insert uses it as the key.
    ComputeCost(vertex);
    set.Insert(vertex);
  }
  while (!set.IsEmpty())
  {
    CCollapseVertex& vertex = m_Mesh.Vertices[static_cast<size_t>(set.GetFirst())];
    bool collapses = false;
    // The chosen target may have collapsed in the meantime, so the vertex gets up to two new
    // computations. If the third look finds no active target either, it leaves the set without a
    // record and its triangles stay.
    for (int32_t attempt = 0; attempt < 3; ++attempt)
    {
      if (vertex.CollapseTarget < 0 || !vertex.Active)
        break;
      if (m_Mesh.Vertices[static_cast<size_t>(vertex.CollapseTarget)].Active)
      {
        collapses = true;
        break;
      }
      if (attempt < 2)
        ComputeCost(vertex);
    }
    // Collapse works from this copy, so its changes to the mesh cannot disturb the neighbour sets
    // it walks through.
    const CCollapseVertex from = vertex;
    vertex.Active = false;
    set.Remove(vertex.Index);
    if (collapses)
      Collapse(from, set);
  }
  // Building has used up the working mesh; the records are replayed from the source's corners, so
  // these must be back before the first step.
  m_Mesh = m_Source;
  for (CCollapseTriangle& triangle : m_Mesh.Triangles)
    triangle.Active = true;
  m_ActiveTriangles = static_cast<int32_t>(m_Mesh.Triangles.size());
  m_Position = 0;
}

void CProgressiveMesh::Collapse(const CCollapseVertex& from, CVertexSet& set)
{
  CCollapseRecord record;
  record.From = from.Index;
  record.To = from.CollapseTarget;
  CCollapseVertex& to = m_Mesh.Vertices[static_cast<size_t>(record.To)];
  if (m_Cost == COST_QUADRIC || m_Cost == COST_QUADRIC_AREA)
  {
    // The target takes over the planes of the vertex folded into it, so later costs still measure
    // the error against the earlier surface.
    for (size_t entry = 0; entry < to.Quadric.size(); ++entry)
      to.Quadric[entry] += from.Quadric[entry];
    if (m_Cost == COST_QUADRIC_AREA)
      to.Area += from.Area;
  }
  std::set<int32_t> affected;
  for (int32_t index : from.TriangleNeighbours)
  {
    CCollapseTriangle& triangle = m_Mesh.Triangles[static_cast<size_t>(index)];
    if (!triangle.Active)
      continue;
    bool removed = false;
    // A triangle without the target gets it as its new corner and survives unless that makes it
    // too thin. One that already has it would have the same corner twice, so it goes.
    if (!triangle.HasVertex(record.To))
    {
      triangle.ReplaceVertex(record.From, record.To);
      to.TriangleNeighbours.insert(index);
      removed = triangle.GetArea() < THIN_AREA;
      (removed ? record.Removed : record.Changed).insert(index);
    }
    else
    {
      record.Removed.insert(index);
      triangle.ReplaceVertex(record.From, record.To);
      removed = true;
    }
    if (removed)
      triangle.Active = false;
    // The corners are read after the replacement, so the target is among them and the collapsed
    // vertex is not.
    for (int32_t corner : {triangle.Vertex1, triangle.Vertex2, triangle.Vertex3})
    {
      affected.insert(corner);
      if (removed)
        m_Mesh.Vertices[static_cast<size_t>(corner)].TriangleNeighbours.erase(index);
    }
  }
  for (int32_t index : affected)
  {
    CCollapseVertex& vertex = m_Mesh.Vertices[static_cast<size_t>(index)];
    // The entry must go before the cost is recomputed, as the set is ordered by the old one.
    set.Remove(index);
    if (index == record.To)
    {
      // The target becomes a neighbour of all the other corners, while each of those gains only
      // the target.
      for (int32_t other : affected)
        if (other != index)
          vertex.VertexNeighbours.insert(other);
    }
    else
      vertex.VertexNeighbours.insert(record.To);
    vertex.VertexNeighbours.erase(record.From);
    ComputeCost(vertex);
    const bool live = std::any_of(vertex.TriangleNeighbours.begin(), vertex.TriangleNeighbours.end(),
                                  [this](int32_t t) { return m_Mesh.Triangles[static_cast<size_t>(t)].Active; });
    // A vertex that left the set without collapsing comes back here if it still has an active
    // triangle; one without any stays out.
    vertex.Active = live;
    if (live)
      set.Insert(vertex);
  }
  m_Records.push_back(std::move(record));
}

bool CProgressiveMesh::CollapseNext()
{
  if (m_Position >= m_Records.size())
    return false;
  const CCollapseRecord& record = m_Records[m_Position++];
  // Removed triangles keep their old corners during replay, so splitting only has to switch them
  // on again.
  for (int32_t index : record.Removed)
    m_Mesh.Triangles[static_cast<size_t>(index)].Active = false;
  for (int32_t index : record.Changed)
    m_Mesh.Triangles[static_cast<size_t>(index)].ReplaceVertex(record.From, record.To);
  m_ActiveTriangles -= static_cast<int32_t>(record.Removed.size());
  return true;
}

bool CProgressiveMesh::SplitPrevious()
{
  if (m_Position == 0)
    return false;
  // Steps must be undone in reverse order, since one record's target can be the next one's source:
  // a corner moved from 5 to 3 and then to 8 has to go back to 3 before 5.
  const CCollapseRecord& record = m_Records[--m_Position];
  for (int32_t index : record.Removed)
    m_Mesh.Triangles[static_cast<size_t>(index)].Active = true;
  // The changed triangles did not have the target before the collapse, so the replacement finds
  // exactly the corner that was moved.
  for (int32_t index : record.Changed)
    m_Mesh.Triangles[static_cast<size_t>(index)].ReplaceVertex(record.To, record.From);
  m_ActiveTriangles += static_cast<int32_t>(record.Removed.size());
  return true;
}

void CProgressiveMesh::DumpVertexSet(std::ostream& stream, const CVertexSet& set) const
{
  stream << "+++ Dumping set of vertices +++\n";
  int32_t number = 0;
  // The entries come in the set's own order, and the printed cost is the vertex's current one, not
  // the key it was stored under.
  for (const auto& [cost, index] : set.GetEntries())
  {
    const CCollapseVertex& vertex = m_Mesh.Vertices[static_cast<size_t>(index)];
    stream << "\tvertex " << number++ << " in set: " << index << " cost: " << vertex.Cost
           << " min edge vert: " << vertex.CollapseTarget << "\n";
  }
  stream << "+++ End of dumping set of vertices +++ \n";
}

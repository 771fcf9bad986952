/*
 * Derives the fixed map data of a province from its pixels, holds the points where its units,
 * name, city and buildings are drawn, and works out what a step to each neighbour costs. The order
 * of calls matters. CountPixel grows the bounding box, then CalculateCenter puts every point at
 * its centre, and only then may the positions file move them. CalculateAdjacencyCosts comes last,
 * since it walks between unit and naval base points. Write leaves out the values that still equal
 * the defaults of CalculateCenter, so both have to agree on what a default is.
 */
#include "map/provincetemplate.h"
#include "map/provincenames.h"

#include "core/assert.h"
#include "core/log.h"
#include "core/trigonometry.h"
#include "economy/building.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/map_local.h"
#include "map/provinceunitstacks.h"
#include "map/terrain.h"
#include "province/hourwalk.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// floor(v × 10 + 0.5) / 10 in single precision: positions are kept to one decimal.
float RoundToTenth(float value) { return std::floor(value * 10.0f + 0.5f) / 10.0f; }

// Changes the point in place. Halves go up, also below zero: 1.25 becomes 1.3 and -1.25 becomes
// -1.2.
void RoundPoint(CMapPoint& point)
{
  point.x = RoundToTenth(point.x);
  point.y = RoundToTenth(point.y);
}

// The raw unit of a fixed-point number is a thousandth, so a scale of 1.25 corresponds to raw
// 1250.
CFixedPoint Thousandths(float value) { return CFixedPoint::FromRaw(MapCoordinateToThousandths(value)); }

// A raw text: the writer passes it unchanged in text form.
void WriteRaw(ScriptWriter& writer, const CString& text) { writer.WriteToken(ScriptToken(TOKEN_STRING, text)); }

void WriteNewline(ScriptWriter& writer) { writer.WriteToken(ScriptToken(TOKEN_NEWLINE, "\n")); }

// The remainder of a negative number is negative in C++, hence the added size: -1 in a width of
// 100 gives 99, and 100 gives 0. The size must be positive.
int32_t WrapInto(int64_t value, int32_t size) { return static_cast<int32_t>(((value % size) + size) % size); }
} // namespace

void CProvinceTemplate::SetTerrain(CTerrain* terrain)
{
  if (terrain == m_Terrain)
    return;
  m_Terrain = terrain;
}

// The notice is given on every call, even when the temperature stays the same.
void CProvinceTemplate::SetBaseTemperature(CFixedPoint temperature)
{
  m_BaseTemperature = temperature;
  CProvince::NoteBaseTemperatureChanged();
}

void CProvinceTemplate::SetProvince(CProvince* province)
{
  if (province == m_Province)
    return;
  m_Province = province;
}

CProvinceTemplate::CProvinceTemplate(int32_t id, int32_t colourKey) : m_ColourKey(colourKey), m_Id(id)
{
  const CMap* map = GetMap();
  // Without a map the province counts as land, as in IsLandNeighbour. The map must be able to tell
  // sea from land before the templates are made.
  m_Land = map == nullptr || !map->IsSeaProvince(id);
  InitName();
  m_Adjacencies.reserve(10);
  if (map != nullptr && map->IsRebuildingCaches())
    m_Pixels.reserve(300);
  // Both lists hold one slot per building, found by the building's index, so the building database
  // has to be filled before the templates are made.
  const int32_t buildingCount = CBuildingDataBase::GetInstance()->GetBuildingCount();
  m_BuildingPositions.assign(static_cast<size_t>(buildingCount), CMapPoint());
  m_BuildingNudges.assign(static_cast<size_t>(buildingCount), 0.0f);
}

// Defined here, where CProvinceUnitStacks is a complete type, as the unique_ptr needs that to
// delete it.
CProvinceTemplate::~CProvinceTemplate() = default;

void CProvinceTemplate::SetUnitStacks(std::unique_ptr<CProvinceUnitStacks> stacks)
{
  // The old record gives its objects back before the new one makes any.
  m_UnitStacks.reset();
  m_UnitStacks = std::move(stacks);
}

CString GetMapProvinceName(int32_t id)
{
  const CString key = id == 0 ? CString("ANY_ALL") : "PROV" + CString(id);
  return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
}

void CProvinceTemplate::InitName() { m_Name = GetMapProvinceName(m_Id); }

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void CProvinceTemplate::ReleasePixels() { std::vector<CPoint<int32_t>>().swap(m_Pixels); }

// The box holds left, top, width and height. After the pixels (5, 5) and (3, 8) it is 3, 5, 3, 4.
void CProvinceTemplate::CountPixel(int32_t x, int32_t y)
{
  int32_t* box = m_BoundingBox;
  if (m_PixelCount++ == 0)
  {
    box[0] = x;
    box[1] = y;
    box[2] = 1;
    box[3] = 1;
    return;
  }
  // The right and bottom edges are taken before the corner moves, because width and height count
  // from the old corner.
  const int32_t right = std::max(box[0] + box[2], x + 1);
  const int32_t bottom = std::max(box[1] + box[3], y + 1);
  box[0] = std::min(box[0], x);
  box[1] = std::min(box[1], y);
  box[2] = right - box[0];
  box[3] = bottom - box[1];
}

// Resets every drawing point, so it must run after the last CountPixel and before the positions
// file is read; a later call would discard what the file set.
void CProvinceTemplate::CalculateCenter()
{
  // The count moves on with each calculation, so a user of values derived from a centre can tell
  // that they are old. Relaxed order keeps the count exact but does not order the writes below it.
  g_ProvinceCentreSerial.fetch_add(1, std::memory_order_relaxed);
  const int32_t width = m_BoundingBox[2];
  const int32_t height = m_BoundingBox[3];
  // The centre is that of the box, not of the pixels, and may lie outside the province. A box at
  // (10, 20) of 5 by 8 gives (12, 24).
  m_CenterX = width / 2 + m_BoundingBox[0];
  m_CenterY = height / 2 + m_BoundingBox[1];
  m_DefaultPosition = {m_CenterX, m_CenterY};
  const int32_t extent = width + height;
  // Each limit belongs to the larger class: an extent of 29 gives 1, 30 gives 2, 60 gives 3 and 90
  // gives 4.
  m_SizeClass = extent < 30 ? 1 : extent < 60 ? 2 : extent < 90 ? 3 : 4;
  // The pixels become offsets from the centre. A second run over the same list would shift them
  // again.
  for (CPoint<int32_t>& pixel : m_Pixels)
  {
    pixel.x -= m_CenterX;
    pixel.y -= m_CenterY;
  }
  // One zero coordinate is enough: (0, 40) becomes (1, 1).
  if (m_CenterX == 0 || m_CenterY == 0)
  {
    m_CenterX = m_CenterY = 1;
    m_DefaultPosition = {1, 1};
  }
  // A unit point equal to the default is how ReadPositions and Write recognise a province without
  // one of its own.
  SetPosition(m_DefaultPosition);
  m_CityPosition = CMapPoint(m_DefaultPosition);
  // Write compares with this same offset of two pixels, so the two must change together.
  m_TextPosition = CMapPoint(static_cast<float>(m_DefaultPosition.x), static_cast<float>(m_DefaultPosition.y) - 2.0f);
  const size_t buildingCount = static_cast<size_t>(CBuildingDataBase::GetInstance()->GetBuildingCount());
  m_BuildingPositions.assign(buildingCount, CMapPoint(m_DefaultPosition));
  m_BuildingNudges.assign(buildingCount, 0.0f);
}

// Also settles the hemisphere, with y growing southward: on a map 2048 high, y 1024 is already
// southern. SetProvince does not pass the flag on, so the province must be attached before the
// position is set.
void CProvinceTemplate::SetPosition(const CPoint<int32_t>& point)
{
  m_UnitPosition = point;
  const CMap* map = GetMap();
  m_Southern = map != nullptr && point.y >= map->GetHeight() / 2;
  CProvince* _pProvince = m_Province;
  KESTREL_ASSERT(_pProvince);
  if (_pProvince != nullptr)
  {
    _pProvince->SetSouthern(m_Southern);
    // The hemisphere turns the province's seasons: the hour's plan of nights is made again.
    NoteProvinceDaylightChanged();
  }
}

void CProvinceTemplate::SetBuildingPosition(const CBuilding* building, const CMapPoint& point)
{
  if (building == nullptr || building->GetIndex() < 0 ||
      static_cast<size_t>(building->GetIndex()) >= m_BuildingPositions.size())
    return;
  m_BuildingPositions[static_cast<size_t>(building->GetIndex())] = point;
}

// A building without a slot is placed at the default position, matching the setter, which ignores
// it.
CMapPoint CProvinceTemplate::GetBuildingPosition(const CBuilding* building) const
{
  if (building == nullptr || building->GetIndex() < 0 ||
      static_cast<size_t>(building->GetIndex()) >= m_BuildingPositions.size())
    return CMapPoint(m_DefaultPosition);
  return m_BuildingPositions[static_cast<size_t>(building->GetIndex())];
}

void CProvinceTemplate::SetBuildingNudge(const CBuilding* building, float nudge)
{
  if (building == nullptr || building->GetIndex() < 0 ||
      static_cast<size_t>(building->GetIndex()) >= m_BuildingNudges.size())
    return;
  m_BuildingNudges[static_cast<size_t>(building->GetIndex())] = nudge;
}

float CProvinceTemplate::GetBuildingNudge(const CBuilding* building) const
{
  if (building == nullptr || building->GetIndex() < 0 ||
      static_cast<size_t>(building->GetIndex()) >= m_BuildingNudges.size())
    return 0.0f;
  return m_BuildingNudges[static_cast<size_t>(building->GetIndex())];
}

// Gives the province's centre as long as the positions file has not placed the naval base.
CMapPoint CProvinceTemplate::GetNavalBasePosition() const
{
  return GetBuildingPosition(CBuildingDataBase::GetInstance()->GetNavalBaseBuilding());
}

CMapPoint CProvinceTemplate::GetAirBasePosition() const
{
  return GetBuildingPosition(CBuildingDataBase::GetInstance()->GetAirBaseBuilding());
}

// --- Adjacencies ---

void CProvinceTemplate::AddAdjacency(const CAdjacency& adjacency)
{
  // Keeps one adjacency per neighbour, the first one added; a later one is dropped even if its
  // kind differs.
  if (!IsAdjacentTo(adjacency.neighbour))
    m_Adjacencies.push_back(adjacency);
}

// An index of -1 is ignored, so the answer of FindAdjacency can be passed on without a test.
void CProvinceTemplate::SetAdjacencyType(int32_t index, int32_t kind, int32_t through)
{
  if (index < 0 || index >= GetAdjacencyCount())
    return;
  m_Adjacencies[static_cast<size_t>(index)].kind = kind;
  m_Adjacencies[static_cast<size_t>(index)].through = through;
}

int32_t CProvinceTemplate::FindAdjacency(int32_t id) const
{
  for (size_t i = 0; i < m_Adjacencies.size(); ++i)
    if (m_Adjacencies[i].neighbour == id)
      return static_cast<int32_t>(i);
  return -1;
}

// A province that is no neighbour answers false, just like an impassable one.
bool CProvinceTemplate::IsAdjacentPassable(int32_t id) const
{
  const int32_t index = FindAdjacency(id);
  return index >= 0 && m_Adjacencies[static_cast<size_t>(index)].kind != ADJACENCY_IMPASSABLE;
}

void CProvinceTemplate::SetCoastalFlags()
{
  if (m_Land)
    m_Coastal = true;
  else
    m_CoastalSea = true;
}

// Asks the map rather than the neighbour's template, which therefore need not exist yet.
bool CProvinceTemplate::IsLandNeighbour(int32_t id) const
{
  const CMap* map = GetMap();
  return map == nullptr || !map->IsSeaProvince(id);
}

// Without the lake mark, a sea zone is a lake when no neighbour is sea. Two zones that touch each
// other are both open sea, and a zone without adjacencies counts as a lake.
bool CProvinceTemplate::IsLake() const
{
  if (m_Land)
    return false;
  if (m_Lake)
    return true;
  for (const CAdjacency& adjacency : m_Adjacencies)
    if (!IsLandNeighbour(adjacency.neighbour))
      return false;
  return true;
}

// Holds for single-province islands: two land provinces that touch each other are not islands.
// Land without adjacencies is one.
bool CProvinceTemplate::IsIsland() const
{
  if (!m_Land)
    return false;
  for (const CAdjacency& adjacency : m_Adjacencies)
    if (IsLandNeighbour(adjacency.neighbour))
      return false;
  return true;
}

// Adds up the terrain cost of the pixels on the way to each neighbour. The positions and the
// adjacency kinds must be set before, as the walk uses the former and may change the latter.
void CProvinceTemplate::CalculateAdjacencyCosts()
{
  const CMap* map = GetMap();
  if (map == nullptr)
    return;
  const int32_t width = map->GetWidth();
  const int32_t height = map->GetHeight();
  for (CAdjacency& adjacency : m_Adjacencies)
  {
    // A neighbour without a template, or a map without a size, thus leaves 0 rather than an
    // earlier cost.
    adjacency.cost = 0;
    const CProvinceTemplate* neighbour = map->GetTemplate(adjacency.neighbour);
    if (neighbour == nullptr)
      continue;
    CPoint<int32_t> start = m_UnitPosition;
    CPoint<int32_t> target = neighbour->GetUnitPosition();
    if (m_Land && map->GetProvinceIdAt(start.x, start.y) != m_Id)
      KLOG(LOG_ERROR) << "Unit point (" << start.x << "," << start.y << ") for Province " << m_Name
                      << " is outside the province." << std::endl;
    // Crossings between land and sea start and end at the port.
    if (m_Land && !neighbour->IsLand())
      start = GetNavalBasePosition().ToIntPoint();
    else if (!m_Land && neighbour->IsLand())
      target = neighbour->GetNavalBasePosition().ToIntPoint();

    // The target is moved by a map width when the way over the edge is shorter. On a width of
    // 1000, from x 990 to x 10, the difference 980 exceeds 500 and the target becomes 1010, 20
    // pixels to the east.
    const int64_t difference = int64_t{start.x} - target.x;
    int64_t targetX = target.x;
    if (difference > width / 2)
      targetX += width;
    else if (difference < -(width / 2))
      targetX -= width;
    // The direction reaches the weather fronts, so the arctangent is the engine's own.
    const float angle = Atan2f(static_cast<float>(int64_t{start.y} - target.y), static_cast<float>(targetX - start.x));
    // The direction is in thousandths of a turn, rounded to the nearest: due east gives 500 and
    // due north 750.
    adjacency.direction = static_cast<int32_t>(std::floor((angle / 6.2831855f + 0.5f + 0.0005f) * 1000.0f));

    if (width <= 0 || height <= 0)
      continue;
    // Points outside the map (a mistake of the positions file) are brought onto it, so the walk ends.
    int64_t x = start.x;
    int64_t y = std::clamp(start.y, 0, height - 1);
    // Only x wraps, since the map joins at its east and west edges: -3 on a width of 1000 becomes
    // 997. At the top and bottom y stops at the edge.
    const int64_t endX = WrapInto(target.x, width);
    const int64_t endY = std::clamp(target.y, 0, height - 1);
    int64_t cost = 0;
    // Both axes move in the same step, diagonally until one is reached. From (0, 0) to (5, 2) this
    // takes five steps; the starting pixel is counted and the final one is not.
    while (x != endX || y != endY)
    {
      const int32_t px = static_cast<int32_t>(x);
      const int32_t py = static_cast<int32_t>(y);
      const CTerrainGraphical* entry = map->GetTerrainGraphicalAt(px, py);
      if (entry != nullptr && entry->GetType() != nullptr)
        cost += entry->GetType()->GetMovementCost().GetRaw();
      // One river pixel is enough to make a plain adjacency a river crossing. Other kinds, such as
      // impassable, are kept.
      if (adjacency.kind == ADJACENCY_PLAIN && map->GetRiverAt(px, py) < 254)
        adjacency.kind = ADJACENCY_RIVER;
      if (x != endX)
      {
        // Beyond half the width the walk goes over the edge: from 990 toward 10 it steps up to
        // 999, then to 0, and from there the ordinary branch takes it on.
        if (std::llabs(x - endX) > width / 2)
          x = WrapInto(x > endX ? x + 1 : x - 1, width);
        else
          x += x < endX ? 1 : -1;
      }
      if (y != endY)
        y += y < endY ? 1 : -1;
    }
    // The sum is kept in 64 bits and limited here, so a very large cost stays at the maximum
    // instead of turning negative.
    adjacency.cost = static_cast<int32_t>(std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX));
  }
}

// --- The positions file ---

void CProvinceTemplate::Write(ScriptWriter& writer) const
{
  // A localised name is free text: a line break in it would end the comment and spill into the entry.
  CString name = m_Name;
  for (int i = 0; i < name.GetLength(); ++i)
    if (name[i] == '\n' || name[i] == '\r')
      name[i] = ' ';
  WriteRaw(writer, "#" + name);
  WriteNewline(writer);
  WriteRaw(writer, CString(m_Id) + " = ");
  writer.BeginBlock();

  // A value left out is restored by CalculateCenter before the file is read again.
  if (!(m_UnitPosition == m_DefaultPosition))
    writer.WriteMember(KEYWORD_UNIT, CMapPoint(m_UnitPosition));
  // Rounds the member itself although the method is const, so memory afterwards holds the point as
  // the file has it.
  RoundPoint(m_TextPosition);
  if (!(m_TextPosition ==
        CMapPoint(static_cast<float>(m_DefaultPosition.x), static_cast<float>(m_DefaultPosition.y) - 2.0f)))
    writer.WriteMember(KEYWORD_TEXT_POSITION, m_TextPosition);
  if (m_TextRotation != 0.0f)
    writer.WriteMember(KEYWORD_TEXT_ROTATION, Thousandths(m_TextRotation));
  if (m_TextScale != 1.0f)
    writer.WriteMember(KEYWORD_TEXT_SCALE, Thousandths(m_TextScale));
  RoundPoint(m_CityPosition);
  if (!(m_CityPosition.ToIntPoint() == m_DefaultPosition))
    writer.WriteMember(KEYWORD_CITY, m_CityPosition);

  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  const CMapPoint defaultPoint(m_DefaultPosition);
  if (m_Land)
  {
    writer.WriteKey(KEYWORD_BUILDING_POSITION);
    writer.BeginBlock();
    // Index 0 is passed over here and in the nudges below.
    for (size_t index = 1; index < m_BuildingPositions.size(); ++index)
    {
      const CBuilding* building = buildings->GetBuildingFromIndex(static_cast<int32_t>(index));
      CMapPoint& point = m_BuildingPositions[index];
      if (building == nullptr || !building->IsOnMap() || point == defaultPoint)
        continue;
      RoundPoint(point);
      // A point that rounds to (0, 0) is left out like one at the default.
      if (point.x != 0.0f || point.y != 0.0f)
      {
        writer.WriteIndent();
        WriteRaw(writer, building->GetKey());
        writer.WriteToken(ScriptToken(TOKEN_EQUALS, "="));
        point.Write(writer);
      }
    }
    writer.EndBlock();
  }
  // Unlike the building positions, the nudges are written for sea zones too, and without rounding.
  if (buildings->GetBuildingCount() > 1)
  {
    writer.WriteKey(KEYWORD_BUILDING_NUDGE);
    writer.BeginBlock();
    for (size_t index = 1; index < m_BuildingNudges.size(); ++index)
    {
      const CBuilding* building = buildings->GetBuildingFromIndex(static_cast<int32_t>(index));
      if (building == nullptr || m_BuildingNudges[index] == 0.0f)
        continue;
      writer.WriteIndent();
      WriteRaw(writer, building->GetKey());
      writer.WriteToken(ScriptToken(TOKEN_EQUALS, "="));
      writer.WriteToken(ScriptToken::FromFloat(m_BuildingNudges[index]));
      WriteNewline(writer);
    }
    writer.EndBlock();
  }
  writer.EndBlock();
}

// CProvinceTemplate: what one province is on the map files and never changes while a game runs: its id,
// name, land or sea nature, pixels and bounding box, centre, the points where its units, name, city and
// buildings are drawn, its adjacencies with their kinds, costs and directions, its coastal flags, the sea
// zone its port opens onto and its row of the naval-distance table. The world map owns one per id; the
// positions file is the form in which the placement tool saves its edits.
#pragma once

#include "core/fixedpoint.h"
#include "core/point.h"
#include "core/string.h"
#include "map/adjacencyrecord.h"
#include "map/mappoint.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBuilding;
class CProvinceUnitStacks;
class CProvince;
class CTerrain;

// The province-id bitmap gathers at most this many pixels (plus one) per province into its list.
constexpr int32_t MAX_PROVINCE_PIXELS = 10000;

class CProvinceTemplate : public CPersistent
{
public:
  // The land flag comes from the world map's sea list, the name from the localisation; one building
  // position and one nudge per building type.
  CProvinceTemplate(int32_t id, int32_t colourKey);
  ~CProvinceTemplate() override;

  int32_t GetId() const { return m_Id; }
  // 0xRRGGBB.
  int32_t GetColourKey() const { return m_ColourKey; }
  bool IsLand() const { return m_Land; }
  // Darkens the province's border shading; nothing in the game sets it, the border shading reads it.
  bool IsShaded() const { return m_Shaded; }
  void SetShaded(bool shaded) { m_Shaded = shaded; }
  // Hidden from the player by the fog of war: the map greys what stands in it.
  bool IsFogged() const { return m_Fogged; }
  void SetFogged(bool fogged) { m_Fogged = fogged; }
  CString GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  CTerrain* GetTerrain() const { return m_Terrain; }
  // The search graph keeps both.
  void SetTerrain(CTerrain* terrain);
  CProvince* GetProvince() const { return m_Province; }
  void SetProvince(CProvince* province);
  bool IsLakeFlagSet() const { return m_Lake; }
  void SetLakeFlag(bool lake) { m_Lake = lake; }
  bool IsPassage() const { return m_Passage; }
  void SetPassage(bool passage) { m_Passage = passage; }
  CFixedPoint GetBaseTemperature() const { return m_BaseTemperature; }
  // The provinces' kept copies are made again.
  void SetBaseTemperature(CFixedPoint temperature);

  // Pixels and bounding box, as the map gathers them.
  const std::vector<CPoint<int32_t>>& GetPixels() const { return m_Pixels; }
  void AddPixel(const CPoint<int32_t>& pixel) { m_Pixels.push_back(pixel); }
  // Empties the pixel list and frees its storage.
  void ReleasePixels();
  int32_t GetPixelCount() const { return m_PixelCount; }
  // Counts one more pixel at (x, y) and widens the bounding box over it.
  void CountPixel(int32_t x, int32_t y);
  // Minimum x, minimum y, width, height.
  const int32_t* GetBoundingBox() const { return m_BoundingBox; }
  // What CountPixel makes of count pixels whose box this is, at once; and the whole pixel list.
  void SetPixelExtent(int32_t count, const int32_t box[4])
  {
    m_PixelCount = count;
    for (int i = 0; i < 4; ++i)
      m_BoundingBox[i] = box[i];
  }
  std::vector<CPoint<int32_t>>& GetPixelList() { return m_Pixels; }

  // Centre, size class, default positions; the pixels become relative to the centre.
  void CalculateCenter();
  int32_t GetCenterX() const { return m_CenterX; }
  int32_t GetCenterY() const { return m_CenterY; }
  int32_t GetSizeClass() const { return m_SizeClass; }
  const CPoint<int32_t>& GetDefaultPosition() const { return m_DefaultPosition; }

  // The unit point; the southern flag follows it into the province object, which must exist.
  void SetPosition(const CPoint<int32_t>& point);
  const CPoint<int32_t>& GetUnitPosition() const { return m_UnitPosition; }
  bool IsSouthern() const { return m_Southern; }
  const CMapPoint& GetTextPosition() const { return m_TextPosition; }
  void SetTextPosition(const CMapPoint& point) { m_TextPosition = point; }
  const CMapPoint& GetCityPosition() const { return m_CityPosition; }
  void SetCityPosition(const CMapPoint& point) { m_CityPosition = point; }
  float GetTextRotation() const { return m_TextRotation; }
  void SetTextRotation(float rotation) { m_TextRotation = rotation; }
  float GetTextScale() const { return m_TextScale; }
  void SetTextScale(float scale) { m_TextScale = scale; }
  // By the building type's index; a type outside the table is ignored (the default position is given).
  void SetBuildingPosition(const CBuilding* building, const CMapPoint& point);
  CMapPoint GetBuildingPosition(const CBuilding* building) const;
  void SetBuildingNudge(const CBuilding* building, float nudge);
  float GetBuildingNudge(const CBuilding* building) const;
  CMapPoint GetNavalBasePosition() const;
  CMapPoint GetAirBasePosition() const;

  // A port's sea zone; 0 for none.
  int32_t GetLinkedProvinceId() const { return m_LinkedProvinceId; }
  void SetLinkedProvinceId(int32_t id) { m_LinkedProvinceId = id; }
  bool HasLinkedProvince() const { return m_LinkedProvinceId != 0; }
  // The row of the naval-distance table; -1 for none.
  int32_t GetSeaIndex() const { return m_SeaIndex; }
  void SetSeaIndex(int32_t index) { m_SeaIndex = index; }

  // Adjacencies. AddAdjacency refuses a second record for the same neighbour.
  void AddAdjacency(const CAdjacency& adjacency);
  int32_t GetAdjacencyCount() const { return static_cast<int32_t>(m_Adjacencies.size()); }
  const CAdjacency& GetAdjacency(int32_t index) const { return m_Adjacencies[static_cast<size_t>(index)]; }
  const std::vector<CAdjacency>& GetAdjacencies() const { return m_Adjacencies; }
  // Overwrites kind and through of the record; an index outside the list is ignored.
  void SetAdjacencyType(int32_t index, int32_t kind, int32_t through);
  bool IsAdjacentTo(int32_t id) const { return FindAdjacency(id) >= 0; }
  // The record's index, -1 when none.
  int32_t FindAdjacency(int32_t id) const;
  // Adjacent, and not by an impassable link.
  bool IsAdjacentPassable(int32_t id) const;
  // A land province's coastal flag, a sea zone's coastal sea flag.
  void SetCoastalFlags();
  bool IsCoastal() const { return m_Coastal; }
  bool IsCoastalSea() const { return m_CoastalSea; }
  // A sea zone with the lake flag or with land neighbours only (none counts).
  bool IsLake() const;
  // A land province without land neighbours (none counts).
  bool IsIsland() const;
  // Cost and direction of every record, walking the line between the unit points over the terrain and
  // rivers bitmaps of the world map (a river turns a plain border into a river crossing).
  void CalculateAdjacencyCosts();

  // The entry of the positions file. Text, city and building points are rounded to one decimal and kept
  // so, which makes writing, reading and writing again give the same text.
  void Write(ScriptWriter& writer) const override;

  // The map objects of the units standing here; null until the province's map objects are built.
  CProvinceUnitStacks* GetUnitStacks() const { return m_UnitStacks.get(); }
  void SetUnitStacks(std::unique_ptr<CProvinceUnitStacks> stacks);

private:
  void InitName();
  bool IsLandNeighbour(int32_t id) const;

  CTerrain* m_Terrain = nullptr;
  CProvince* m_Province = nullptr;
  bool m_Lake = false;
  bool m_Passage = false;
  bool m_Land;
  bool m_Shaded = false;
  bool m_Fogged = false;
  int32_t m_SizeClass = 0;
  int32_t m_ColourKey;
  int32_t m_CenterX = 0;
  int32_t m_CenterY = 0;
  // Writing rounds the points it writes.
  mutable CMapPoint m_TextPosition;
  mutable CMapPoint m_CityPosition;
  float m_TextRotation = 0.0f;
  float m_TextScale = 1.0f;
  CPoint<int32_t> m_DefaultPosition;
  CPoint<int32_t> m_UnitPosition;
  std::vector<CPoint<int32_t>> m_Pixels;
  int32_t m_Id;
  int32_t m_PixelCount = 0;
  int32_t m_BoundingBox[4] = {0, 0, 0, 0};
  std::vector<CAdjacency> m_Adjacencies;
  bool m_Coastal = false;
  bool m_CoastalSea = false;
  bool m_Southern = false;
  int32_t m_LinkedProvinceId = 0;
  int32_t m_SeaIndex = -1;
  CFixedPoint m_BaseTemperature;
  CString m_Name;
  mutable std::vector<CMapPoint> m_BuildingPositions;
  std::vector<float> m_BuildingNudges;
  std::unique_ptr<CProvinceUnitStacks> m_UnitStacks;
};

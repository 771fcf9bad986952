// CProvinceTemplate: what one province is on the map files and never changes while a game runs: its id,
// name, land or sea nature, colour and pixels. The world map owns one per province id.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <vector>

class CProvince;
class CTerrain;

class CProvinceTemplate : public CPersistent
{
public:
  // The land flag comes from the world map's sea list; the name from the localisation.
  CProvinceTemplate(int32_t id, int32_t colourKey);

  int32_t GetId() const { return m_Id; }
  // 0xRRGGBB.
  int32_t GetColourKey() const { return m_ColourKey; }
  bool IsLand() const { return m_Land; }
  CString GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  CTerrain* GetTerrain() const { return m_Terrain; }
  void SetTerrain(CTerrain* terrain) { m_Terrain = terrain; }
  CProvince* GetProvince() const { return m_Province; }
  void SetProvince(CProvince* province) { m_Province = province; }

  const std::vector<CPoint<int32_t>>& GetPixels() const { return m_Pixels; }
  void AddPixel(const CPoint<int32_t>& pixel) { m_Pixels.push_back(pixel); }
  // Empties the pixel list and frees its storage.
  void ReleasePixels();

  // The entry of the positions file.
  void Write(ScriptWriter& writer) const override;

private:
  void InitName();

  CTerrain* m_Terrain = nullptr;
  CProvince* m_Province = nullptr;
  bool m_Land;
  int32_t m_ColourKey;
  std::vector<CPoint<int32_t>> m_Pixels;
  int32_t m_Id;
  CString m_Name;
};

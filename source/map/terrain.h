// Terrain types: CTerrain, what a province's terrain means to the game (movement cost, combat and
// attrition modifiers, climate, water), and CTerrainGraphical, one entry of the terrain colour map that
// claims palette indices of the terrain bitmap for a terrain type and carries what the renderer draws there.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "gfx/color.h"
#include "script/persistent.h"

#include <cstdint>
#include <utility>
#include <vector>

class CTerrain : public CPersistent
{
public:
  // The five built-in kinds follow from the key, compared exactly.
  CTerrain(const CString& key, int32_t index);

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The localised text of the key.
  virtual CString GetName() const;
  virtual CString GetKey() const { return m_Key; }
  // One line per value: movement cost always, attack, defence and attrition when not zero.
  CString GetModifierTooltip() const;

  int32_t GetIndex() const { return m_Index; }
  const CColor& GetColor() const { return m_Colour; }
  CFixedPoint GetMovementCost() const { return m_MovementCost; }
  bool IsWater() const { return m_Water; }
  bool IsInlandSea() const { return m_InlandSea; }
  CFixedPoint GetDefence() const { return m_Defence; }
  CFixedPoint GetAttack() const { return m_Attack; }
  CFixedPoint GetTemperature() const { return m_Temperature; }
  CFixedPoint GetAttrition() const { return m_Attrition; }
  CFixedPoint GetHumidity() const { return m_Humidity; }
  CFixedPoint GetPrecipitation() const { return m_Precipitation; }
  bool IsPlains() const { return m_Plains; }
  bool IsMountain() const { return m_Mountain; }
  bool IsUrban() const { return m_Urban; }
  bool IsDesert() const { return m_Desert; }
  bool IsArctic() const { return m_Arctic; }

private:
  int32_t m_Index;
  CColor m_Colour;
  CString m_Key;
  CFixedPoint m_MovementCost;
  bool m_Water = false;
  CFixedPoint m_Defence;
  CFixedPoint m_Attack;
  bool m_InlandSea = false;
  CFixedPoint m_Temperature;
  CFixedPoint m_Attrition;
  CFixedPoint m_Humidity;
  CFixedPoint m_Precipitation;
  bool m_Plains = false;
  bool m_Mountain = false;
  bool m_Urban = false;
  bool m_Desert = false;
  bool m_Arctic = false;
};

class CTerrainGraphical : public CPersistent
{
public:
  // The palette indices of the 8-bit terrain bitmap run from 0 to 255.
  static constexpr int32_t PALETTE_SIZE = 256;

  CTerrainGraphical(const CString& key, int32_t index);

  // "type" names a terrain type of the world map, which must be defined before; "color" lists palette
  // indices, and one outside 0 to 255 is refused with an error line.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  virtual CString GetName() const { return m_Key; }
  virtual CString GetKey() const { return m_Key; }

  // The density of trees on the palette index: the entry's own when 0 or more, else 4 minus the index's
  // position in the colour list, not below 0 (4 for an entry without colours).
  int32_t GetTreeDensity(int32_t paletteIndex) const;

  int32_t GetIndex() const { return m_Index; }
  CTerrain* GetType() const { return m_Type; }
  const std::vector<int32_t>& GetColors() const { return m_Colours; }
  float GetAltitude() const { return m_Altitude; }
  bool HasTexture() const { return m_HasTexture; }
  const CString& GetTree() const { return m_Tree; }
  int32_t GetPriority() const { return m_Priority; }
  int32_t GetTextureSlot() const { return m_TextureSlot; }
  // The value read, -1 when none was.
  int32_t GetOwnTreeDensity() const { return m_TreeDensity; }
  const std::vector<std::pair<CString, float>>& GetObjects() const { return m_Objects; }

private:
  int32_t m_Index;
  CTerrain* m_Type = nullptr;
  CString m_Key;
  std::vector<int32_t> m_Colours;
  float m_Altitude = 0.0f;
  bool m_HasTexture = true;
  CString m_Tree;
  int32_t m_Priority = 0;
  int32_t m_TextureSlot = -1;
  int32_t m_TreeDensity = -1;
  std::vector<std::pair<CString, float>> m_Objects;
};

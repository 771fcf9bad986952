// Building types (industry, infrastructure, naval and air bases ...): key, index, the "onmap" flag and the
// modifier one level of the type gives; the database that finds them by key and by index and names the
// naval-base, air-base and anti-air types (by their modifiers), read from "buildings.txt"; and
// CProvinceBuilding, the levels of one type in one province.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "ingame/tooltiptext.h"
#include "map/selectable.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CModifierDefinition;
class CProvince;
class CTechnology;

class CBuilding
{
public:
  // The key becomes a keyword of the data language, so other files can name the type.
  CBuilding(const CString& key, int32_t index, bool onMap);

  const CString& GetKey() const { return m_Key; }
  int32_t GetIndex() const { return m_Index; }
  // Shown on the map, so the placement tool keeps a position for it.
  bool IsOnMap() const { return m_OnMap; }
  // False for the null building.
  bool IsValid() const { return m_Index != 0; }
  // What one level gives: the modifier key (the null key until one is set) and its value.
  CModifierDefinition* GetModifierDefinition() const { return m_ModifierDefinition; }
  CFixedPoint GetModifierValue() const { return m_ModifierValue; }
  void SetModifier(CModifierDefinition* definition, CFixedPoint value);
  // The technology whose research enables the type; null for none.
  const CTechnology* GetTechnology() const { return m_Technology; }
  void SetTechnology(const CTechnology* technology) { m_Technology = technology; }

  // The localised text of the key, taken when the type was made.
  const CString& GetName() const { return m_Name; }
  // The localised text of the key and "_short", looked up at each call.
  CString GetShortName() const;
  CFixedPoint GetCost() const { return m_Cost; }
  int32_t GetBaseBuildTime() const { return m_Time; }
  bool IsCapital() const { return m_Capital; }
  bool NeedsPort() const { return m_Port; }
  int32_t GetMaxLevel() const { return m_MaxLevel; }
  const CString& GetOnCompletion() const { return m_OnCompletion; }
  CFixedPoint GetCompletionSize() const { return m_CompletionSize; }
  bool IsVisible() const { return m_Visibility; }
  bool HasOrientation() const { return m_Orientation; }
  // 0 when the type is made; the in-game screen sets 1 for every type when it is built.
  float GetFactor() const { return m_Factor; }
  void SetFactor(float factor) { m_Factor = factor; }

  // One key of the type's block in "buildings.txt"; a modifier key sets the type's one modifier (a later one
  // replaces it); any other key is passed over without a message. Flags are true only for "yes".
  void ReadBlockMember(ScriptReader& reader, int32_t key);

  // The highest built level when the file gives none.
  static constexpr int32_t DEFAULT_MAX_LEVEL = 99;

private:
  CString m_Key;
  CString m_Name;
  int32_t m_Index;
  bool m_OnMap;
  CModifierDefinition* m_ModifierDefinition;
  CFixedPoint m_ModifierValue;
  CFixedPoint m_Cost;
  int32_t m_Time = 0;
  bool m_Capital = false;
  bool m_Port = false;
  int32_t m_MaxLevel = DEFAULT_MAX_LEVEL;
  CString m_OnCompletion;
  CFixedPoint m_CompletionSize;
  bool m_Visibility = false;
  bool m_Orientation = false;
  const CTechnology* m_Technology = nullptr;
  float m_Factor = 0.0f;
};

class CBuildingDataBase
{
public:
  // Created on first use, holding the null building "nobuilding" at index 0.
  static CBuildingDataBase* GetInstance();

  int32_t GetBuildingCount() const { return static_cast<int32_t>(m_Buildings.size()); }
  // Null outside 0 .. count - 1.
  CBuilding* GetBuildingFromIndex(int32_t index) const;
  // The last type with the key (exact comparison), or null; never the null building.
  CBuilding* GetBuilding(const CString& key) const;
  // Reads a building's key into building; an unknown key is reported as malformed and leaves it as it was.
  void ReadBuilding(ScriptReader& reader, const CBuilding*& building) const;
  CBuilding* GetNullBuilding() const { return m_Buildings.front().get(); }
  // Each the null building until set.
  CBuilding* GetNavalBaseBuilding() const { return m_NavalBase; }
  CBuilding* GetAirBaseBuilding() const { return m_AirBase; }
  CBuilding* GetAntiAirBuilding() const { return m_AntiAir; }

  // Appends a type with the next index.
  CBuilding* AddBuilding(const CString& key, bool onMap);
  void SetNavalBaseBuilding(CBuilding* building) { m_NavalBase = building; }
  void SetAirBaseBuilding(CBuilding* building) { m_AirBase = building; }
  void SetAntiAirBuilding(CBuilding* building) { m_AntiAir = building; }
  // Until the building file is read: the naval-base, air-base and anti-air types ("naval_base", "air_base"
  // and "anti_air", giving "naval_capacity", "air_capacity" and "local_anti_air" once the modifier keys
  // exist), each appended only where the database names none.
  void AddBaseBuildings();
  // Back to the null building alone.
  void Clear();
  // The types of "buildings.txt" after the null building, one per top-level member in file order; the last
  // type of each base modifier becomes the naval-base, air-base or anti-air type. Logs one "Building #" line
  // per type, the null building first.
  void Load(ScriptReader& reader);

private:
  CBuildingDataBase();

  std::vector<std::unique_ptr<CBuilding>> m_Buildings;
  CBuilding* m_NavalBase = nullptr;
  CBuilding* m_AirBase = nullptr;
  CBuilding* m_AntiAir = nullptr;
};

// The levels of one building type in one province: the built level (its maximum) and the current one,
// which damage lowers and repair raises toward the maximum. Saved under the type's key as a block of the
// two numbers, the current level first. It can be picked on the map.
class CProvinceBuilding : public CSelectable, public CPersistent
{
public:
  CProvinceBuilding(CBuilding* building, CProvince* province) : m_Building(building), m_Province(province) {}

  CBuilding* GetBuilding() const { return m_Building; }
  CProvince* GetProvince() const { return m_Province; }
  // The modifier one level of the type feeds; the record's own value of it stays 0.
  CModifierDefinition* GetModifierDefinition() const;
  CFixedPoint GetModifierValue() const { return CFixedPoint(); }
  CFixedPoint GetMax() const { return m_Max; }
  CFixedPoint GetCurrent() const { return m_Current; }
  void SetLevels(CFixedPoint max, CFixedPoint current);
  void Clear() { SetLevels(CFixedPoint(), CFixedPoint()); }
  // A level has been built.
  bool IsBuilt() const { return m_Max > CFixedPoint(); }
  // The built level moves by the delta (thousandths), kept within 0 and the type's max level; the current
  // level stays.
  void AddLevel(CFixedPoint delta, bool flag);
  // An infrastructure type's built level times what a level gives becomes the province's infrastructure (as
  // reading the province and building by history set it); crossing the supply
  // threshold from below to above rebuilds the areas and tells the controller and the owners of the
  // neighbouring provinces in an area that their map changed. Other types are left alone.
  void UpdateInfrastructure();

  int32_t GetSelectionKind() const override { return SELECTION_BUILDING; }
  bool IsSelectable() const override { return true; }
  bool CanSelect() const override { return true; }
  // The text (not the title) of the full tooltip.
  CString GetTooltip() const override { return GetToolTipText().text; }
  // The building's object on the map is highlighted while it is selected (nothing without one).
  void OnSelect(CSelection&) override;
  void OnDeselect() override;
  void ReceiveOrder(CProvince*, bool, bool) override {}
  CString GetName() const override;
  CString GetShortName() const;
  // The type's short name as the title, and what the current level gives when the local player may see it.
  SToolTipText GetToolTipText() const;

  void WriteMembers(ScriptWriter& writer) const override;
  // The elements of the block: the current level, then the built level; anything more is reported.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void ReadFile(ScriptReader& reader) override;

private:
  CBuilding* m_Building;
  CProvince* m_Province;
  CFixedPoint m_Max;
  CFixedPoint m_Current;
  // Elements read of the current block.
  int32_t m_ElementsRead = 0;
};

// The Lua class "CBuildingDataBase": GetBuilding, GetBuildingFromIndex.
const SLuaClass& GetBuildingDataBaseLuaClass();

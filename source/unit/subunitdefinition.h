// CSubUnitDefinition: one kind of brigade, ship or air wing ("infantry_brigade", "destroyer", ...) as a unit
// file defines it: its class flags, its stats, its adjusters per situation and per terrain, the goods it uses.
// Sub-units share copies of their types and units hold their own (a unit's copy sums its sub-units' types), which
// is why a type can be copied, summed, averaged and scaled. The null type "---" stands for no type.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/prefetch.h"
#include "core/string.h"
#include "economy/economygoods.h"
#include "script/persistent.h"
#include "unit/unitadjuster.h"

#include <cstdint>
#include <vector>

class CTechnology;
class CTerrain;

class CSubUnitDefinition : public CPersistent
{
public:
  // A scratch type for CopyFrom: empty key, index 0, no terrain adjusters.
  CSubUnitDefinition();
  // One neutral adjuster per terrain type of the loaded map.
  CSubUnitDefinition(const CString& key, int32_t index);

  // --- Reading (the block of the type in a unit file) ---
  // Stats, flags, adjusters, goods and terrain keys; "install_to" is left to the database's second pass; any
  // other key is logged with its file and line, and a block value skipped whole.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The members "type" of an "install_to" block that name known types are appended to the install-to list.
  void ReadInstallTo(ScriptReader& reader);

  // --- Copies and sums ---
  // Equal to the other but for completion size, indirect fire, the inactive flag and model size, which stay.
  void CopyFrom(const CSubUnitDefinition& other);
  // Appended once, in the order the technology files name the type.
  void AddTechnology(const CTechnology* technology);
  // Adds the other's stats and adjusters; a higher priority brings its sprite with it. Then the minimums.
  void AddStats(const CSubUnitDefinition& other);
  // Divides organisation, morale, softness and every adjuster (value × 1000 / divisor): sums become averages.
  void DivideStats(CFixedPoint divisor);
  // Raises build cost manpower to 0.100 and build time to 1.000.
  void ApplyStatMinimums();
  // Multiplies the stats that sum by the factor; activation time by its whole part.
  void ScaleStats(CFixedPoint factor);
  // How near the other type comes to this one: 0 for another class, 1.000 for this type, else the mean of the
  // ratios of their class's stats (other over this, uncapped).
  CFixedPoint GetMatchScore(const CSubUnitDefinition& other) const;
  // A rough fighting value.
  CFixedPoint GetCombatValue() const;
  // The brigade class, by the first test that holds: 0 headquarters (radio strength above 1.000), 5 police or
  // militia, 6 mountain, 7 marines (the database's named types), 3 hard (softness below 0.500), 1 narrow
  // (combat width below 1.000), 4 fast (maximum speed 6.000 or more), else 2 slow.
  int32_t GetBrigadeClass() const;

  // --- Identity and texts ---
  const CString& GetKey() const { return m_Key; }
  int32_t GetIndex() const { return m_Index; }
  // False for the null type only.
  virtual bool IsValid() const { return true; }
  // The localised key.
  virtual CString GetName() const;

  // --- Class and flags ---
  bool IsAir() const { return m_Air; }
  bool IsLand() const { return m_Land; }
  bool IsNaval() const { return m_Naval; }
  bool IsCapital() const { return m_Capital; }
  bool IsTransport() const { return m_Transport; }
  bool IsSub() const { return m_Sub; }
  bool IsCag() const { return m_Cag; }
  bool IsRocket() const { return m_Rocket; }
  bool IsBuildable() const { return m_Buildable; }
  bool IsBomber() const { return m_Bomber; }
  bool CanParadrop() const { return m_Paradrop; }
  bool CanBePride() const { return m_CanBePride; }
  // Countries start without the type until a technology enables it.
  bool IsInactive() const { return m_Inactive; }
  bool IsCarrier() const { return m_CarrierSize > 0; }
  // A weapon complex that a model's slots hold.
  bool IsComplex() const { return m_Complex; }
  bool IsNuclear() const { return m_Nuclear; }
  bool IsNuclearCarrier() const { return m_NuclearCarrier; }

  // --- Lists ---
  const std::vector<const CTechnology*>& GetTechnologies() const { return m_Technologies; }
  const std::vector<const CSubUnitDefinition*>& GetInstallTo() const { return m_InstallTo; }
  const std::vector<CEconomyGood>& GetGoodsUsage() const { return m_GoodsUsage; }

  // --- Adjusters ---
  // A neutral adjuster for a terrain outside the array (a type made before the map).
  const CUnitAdjuster& GetTerrainModifiers(const CTerrain& terrain) const;
  const CUnitAdjuster& GetTerrainModifiers(int32_t terrainIndex) const;
  int32_t GetTerrainModifierCount() const { return static_cast<int32_t>(m_TerrainModifiers.size()); }
  const CUnitAdjuster& GetNight() const { return m_Night; }
  const CUnitAdjuster& GetFort() const { return m_Fort; }
  const CUnitAdjuster& GetRiver() const { return m_River; }
  const CUnitAdjuster& GetAmphibious() const { return m_Amphibious; }

  // --- Stats ---
  CFixedPoint GetUnitMoneyCost() const { return m_UnitMoneyCost; }
  CFixedPoint GetCompletionSize() const { return m_CompletionSize; }
  CFixedPoint GetCombatWidth() const { return m_CombatWidth; }
  CFixedPoint GetMaxEquipmentStrength() const { return m_MaxEquipmentStrength; }
  CFixedPoint GetMaxManpowerStrength() const { return m_MaxManpowerStrength; }
  CFixedPoint GetDefaultOrganisation() const { return m_DefaultOrganisation; }
  CFixedPoint GetDefaultMorale() const { return m_DefaultMorale; }
  CFixedPoint GetBuildCostManpower() const { return m_BuildCostManpower; }
  // Asks for the lines of the manpower maximum and cost, ahead of a walk that reads them.
  void PrefetchManpower() const
  {
    PrefetchForRead(&m_MaxManpowerStrength);
    PrefetchForRead(&m_BuildCostManpower);
  }
  CFixedPoint GetBuildTime() const { return m_BuildTime; }
  CFixedPoint GetMaximumSpeed() const { return m_MaximumSpeed; }
  // A unit's sum keeps the slowest of its sub-units' speeds and the shortest range.
  void SetMaximumSpeed(CFixedPoint speed)
  {
    m_MaximumSpeed = speed;
    Restamp();
  }
  void SetRange(CFixedPoint range)
  {
    m_Range = range;
    Restamp();
  }
  CFixedPoint GetTransportWeight() const { return m_TransportWeight; }
  CFixedPoint GetSupplyConsumption() const { return m_SupplyConsumption; }
  CFixedPoint GetFuelConsumption() const { return m_FuelConsumption; }
  CFixedPoint GetOfficers() const { return m_Officers; }
  CFixedPoint GetDefensiveness() const { return m_Defensiveness; }
  CFixedPoint GetToughness() const { return m_Toughness; }
  CFixedPoint GetSoftness() const { return m_Softness; }
  CFixedPoint GetAirDefence() const { return m_AirDefence; }
  CFixedPoint GetSuppression() const { return m_Suppression; }
  CFixedPoint GetSoftAttack() const { return m_SoftAttack; }
  CFixedPoint GetHardAttack() const { return m_HardAttack; }
  CFixedPoint GetAirAttack() const { return m_AirAttack; }
  CFixedPoint GetIndirectFire() const { return m_IndirectFire; }
  CFixedPoint GetTransportCapability() const { return m_TransportCapability; }
  CFixedPoint GetRange() const { return m_Range; }
  // 100 times the file's value.
  CFixedPoint GetDistance() const { return m_Distance; }
  CFixedPoint GetSurfaceDetection() const { return m_SurfaceDetection; }
  CFixedPoint GetAirDetection() const { return m_AirDetection; }
  CFixedPoint GetSubDetection() const { return m_SubDetection; }
  CFixedPoint GetVisibility() const { return m_Visibility; }
  CFixedPoint GetSeaDefence() const { return m_SeaDefence; }
  CFixedPoint GetConvoyAttack() const { return m_ConvoyAttack; }
  CFixedPoint GetSeaAttack() const { return m_SeaAttack; }
  CFixedPoint GetSubAttack() const { return m_SubAttack; }
  CFixedPoint GetShoreBombardment() const { return m_ShoreBombardment; }
  CFixedPoint GetSurfaceDefence() const { return m_SurfaceDefence; }
  CFixedPoint GetHull() const { return m_Hull; }
  CFixedPoint GetStrategicAttack() const { return m_StrategicAttack; }
  CFixedPoint GetRadioStrength() const { return m_RadioStrength; }
  CFixedPoint GetPositioning() const { return m_Positioning; }
  CFixedPoint GetCarrierSize() const { return m_CarrierSize; }
  CFixedPoint GetAirRadarRange() const { return m_AirRadarRange; }
  CFixedPoint GetSurfaceRadarRange() const { return m_SurfaceRadarRange; }
  CFixedPoint GetSonarRange() const { return m_SonarRange; }
  CFixedPoint GetNuclearAttack() const { return m_NuclearAttack; }
  int32_t GetPriority() const { return m_Priority; }
  const CString& GetSprite() const { return m_Sprite; }
  // Which of a model's three ammunition stores the weapon uses.
  int32_t GetAmmoStore() const { return m_AmmoStore; }
  int32_t GetDefaultSalvo() const { return m_DefaultSalvo; }
  int32_t GetIntelLevel() const { return m_IntelLevel; }
  // The keyword of "weapon_category"; "none" when not given.
  int32_t GetWeaponCategory() const { return m_WeaponCategory; }
  int32_t GetActivationTime() const { return m_ActivationTime; }
  int32_t GetModelSize() const { return m_ModelSize; }
  // The stem of the model names' text keys ("model_key"); empty when the file gives none.
  const CString& GetModelKey() const { return m_ModelKey; }
  // Whether a model without a text of its own is still called by a number ("model_names = yes").
  bool HasModelNames() const { return m_ModelNames; }

  // --- Availability and replacement (a country leaving exile retypes what it can no longer field) ---
  // How many sources make the type available; 1 until the technologies count them.
  int32_t GetAvailability() const { return m_Availability; }
  void SetAvailability(int32_t count)
  {
    m_Availability = count;
    Restamp();
  }
  // The type that takes the place of this one when it is not available; null for none.
  const CSubUnitDefinition* GetReplacement() const { return m_Replacement; }
  void SetReplacement(const CSubUnitDefinition* replacement)
  {
    m_Replacement = replacement;
    Restamp();
  }

  // Taken anew by every change (and by a new type), from one count for all types: what was made of a type is
  // current while its stamp holds, and a type made where another was does not pass for it.
  uint64_t GetStamp() const { return m_Stamp; }

private:
  void Restamp() { m_Stamp = ++s_LastStamp; }
  static uint64_t s_LastStamp;

  // The stats that a unit's sum adds and a sub-unit's update scales.
  static CFixedPoint CSubUnitDefinition::* const SUMMED_STATS[];
  // The averaged ones.
  static CFixedPoint CSubUnitDefinition::* const AVERAGED_STATS[];
  // The special adjusters.
  static CUnitAdjuster CSubUnitDefinition::* const SITUATIONS[];

  // Reads a fixed-point or integer key; false for another key.
  bool ReadNumber(ScriptReader& reader, int32_t key);
  // Sets a flag of "type", "yes"-only flags, "is_buildable" and "active"; false for another key.
  bool ReadFlag(ScriptReader& reader, int32_t key);
  void ReadGoodsUsage(ScriptReader& reader);
  // "model_key" and "model_names"; false for another key.
  bool ReadModelMember(ScriptReader& reader);
  // The key names a terrain of the map: its adjuster reads the block. False for another key.
  bool ReadTerrain(ScriptReader& reader);

  CString m_Key;
  int32_t m_Index = 0;
  bool m_Air = false;
  bool m_Land = false;
  bool m_Naval = false;
  bool m_Capital = false;
  bool m_Transport = false;
  bool m_Sub = false;
  bool m_Cag = false;
  bool m_Rocket = false;
  bool m_Buildable = true;
  bool m_Bomber = false;
  bool m_Paradrop = false;
  bool m_CanBePride = false;
  bool m_Inactive = false;
  std::vector<const CTechnology*> m_Technologies;
  std::vector<CUnitAdjuster> m_TerrainModifiers;
  CUnitAdjuster m_Night;
  CUnitAdjuster m_Fort;
  CUnitAdjuster m_River;
  CUnitAdjuster m_Amphibious;
  CFixedPoint m_UnitMoneyCost;
  CFixedPoint m_CompletionSize;
  CFixedPoint m_CombatWidth;
  CFixedPoint m_MaxEquipmentStrength;
  CFixedPoint m_MaxManpowerStrength;
  CFixedPoint m_DefaultOrganisation;
  CFixedPoint m_DefaultMorale;
  CFixedPoint m_BuildCostManpower;
  CFixedPoint m_BuildTime;
  CFixedPoint m_MaximumSpeed;
  CFixedPoint m_TransportWeight;
  CFixedPoint m_SupplyConsumption;
  CFixedPoint m_FuelConsumption;
  CFixedPoint m_Officers;
  CFixedPoint m_Defensiveness;
  CFixedPoint m_Toughness;
  CFixedPoint m_Softness;
  CFixedPoint m_AirDefence;
  CFixedPoint m_Suppression;
  CFixedPoint m_SoftAttack;
  CFixedPoint m_HardAttack;
  CFixedPoint m_AirAttack;
  CFixedPoint m_IndirectFire;
  CFixedPoint m_TransportCapability;
  CFixedPoint m_Range;
  CFixedPoint m_Distance;
  CFixedPoint m_SurfaceDetection;
  CFixedPoint m_AirDetection;
  CFixedPoint m_SubDetection;
  CFixedPoint m_Visibility;
  CFixedPoint m_SeaDefence;
  CFixedPoint m_ConvoyAttack;
  CFixedPoint m_SeaAttack;
  CFixedPoint m_SubAttack;
  CFixedPoint m_ShoreBombardment;
  CFixedPoint m_SurfaceDefence;
  CFixedPoint m_Hull;
  CFixedPoint m_StrategicAttack;
  CFixedPoint m_RadioStrength;
  CFixedPoint m_Positioning;
  CFixedPoint m_CarrierSize;
  int32_t m_Priority = 0;
  CString m_Sprite = "Infantry";
  bool m_Complex = false;
  std::vector<const CSubUnitDefinition*> m_InstallTo;
  int32_t m_AmmoStore = 0;
  int32_t m_DefaultSalvo = 0;
  int32_t m_IntelLevel = 0;
  CFixedPoint m_AirRadarRange;
  CFixedPoint m_SurfaceRadarRange;
  CFixedPoint m_SonarRange;
  int32_t m_WeaponCategory = CPersistent::DEFAULT_KEYWORD;
  bool m_Nuclear = false;
  bool m_NuclearCarrier = false;
  CFixedPoint m_NuclearAttack;
  int32_t m_ActivationTime = 0;
  std::vector<CEconomyGood> m_GoodsUsage;
  int32_t m_ModelSize = 0;
  CString m_ModelKey;
  bool m_ModelNames = false;
  int32_t m_Availability = 1;
  const CSubUnitDefinition* m_Replacement = nullptr;
  uint64_t m_Stamp = ++s_LastStamp;
};

// "---", index 0: the type of anything that has none.
class CNullSubUnitDefinition : public CSubUnitDefinition
{
public:
  bool IsValid() const override { return false; }

private:
  friend CNullSubUnitDefinition* GetNullSubUnitDefinition();
  CNullSubUnitDefinition() : CSubUnitDefinition("---", 0) {}
};

// Made on first use; lives to the end of the program.
CNullSubUnitDefinition* GetNullSubUnitDefinition();

const SLuaClass& GetSubUnitDefinitionLuaClass();

// Modifier keys: the ordered, process-wide list of the numbers a modifier can adjust. A key's position in
// the list is its slot in every modifier value set, so the order of the fixed keys is part of the contract
// with code, Lua scripts and saves.
#pragma once

#include "core/array.h"
#include "core/luaclass.h"
#include "core/string.h"

#include <cstddef>
#include <cstdint>

// The slots of the fixed keys.
enum ModifierType : int32_t
{
  MODIFIER_MINIMUM_REVOLT_RISK = 0,
  MODIFIER_LOCAL_REVOLT_RISK = 1,
  MODIFIER_LOCAL_REVOLT_RISK_PERCENTAGE = 2,
  MODIFIER_GLOBAL_REVOLT_RISK = 3,
  MODIFIER_LOCAL_MANPOWER = 4,
  MODIFIER_GLOBAL_MANPOWER = 5,
  MODIFIER_LOCAL_MANPOWER_MODIFIER = 6,
  MODIFIER_GLOBAL_MANPOWER_MODIFIER = 7,
  MODIFIER_ATTRITION = 8,
  MODIFIER_WAR_EXHAUSTION = 9,
  MODIFIER_MAX_WAR_EXHAUSTION = 10,
  MODIFIER_FORT_LEVEL = 11,
  MODIFIER_COASTAL_FORT_LEVEL = 12,
  MODIFIER_INFRASTRUCTURE = 13,
  MODIFIER_LOCAL_INFRASTRUCTURE = 14,
  MODIFIER_GLOBAL_INFRASTRUCTURE = 15,
  MODIFIER_IC = 16,
  MODIFIER_LOCAL_CRUDE_OIL = 17,
  MODIFIER_GLOBAL_CRUDE_OIL = 18,
  MODIFIER_LOCAL_ENERGY = 19,
  MODIFIER_GLOBAL_ENERGY = 20,
  MODIFIER_LOCAL_METAL = 21,
  MODIFIER_GLOBAL_METAL = 22,
  MODIFIER_LOCAL_RARE_MATERIALS = 23,
  MODIFIER_GLOBAL_RARE_MATERIALS = 24,
  MODIFIER_LOCAL_SUPPLIES = 25,
  MODIFIER_GLOBAL_SUPPLIES = 26,
  MODIFIER_LOCAL_FUEL = 27,
  MODIFIER_GLOBAL_FUEL = 28,
  MODIFIER_LOCAL_MONEY = 29,
  MODIFIER_GLOBAL_MONEY = 30,
  MODIFIER_DRIFT_SPEED = 31,
  MODIFIER_SUSEPTIBILITY = 32,
  MODIFIER_TERRITORIAL_PRIDE = 33,
  MODIFIER_WAR_CONSUMER_GOODS_DEMAND = 34,
  MODIFIER_PEACE_CONSUMER_GOODS_DEMAND = 35,
  MODIFIER_ESPIONAGE_BONUS = 36,
  MODIFIER_DISSENT_INCREASE = 37,
  MODIFIER_DISSENT_DECREASE = 38,
  MODIFIER_NATIONAL_UNITY = 39,
  MODIFIER_NAVAL_CAPACITY = 40,
  MODIFIER_AIR_CAPACITY = 41,
  MODIFIER_ALIGN_TOWARDS = 42,
  MODIFIER_RADAR_LEVEL = 43,
  MODIFIER_PRESTIGE = 44,
  MODIFIER_SUPPLY_CONSUMPTION = 45,
  MODIFIER_PEACETIME_MANPOWER_ROTATION = 46,
  MODIFIER_UNIT_RECRUITMENT_TIME = 47,
  MODIFIER_UNIT_START_EXPERIENCE = 48,
  MODIFIER_UNIT_REPAIR = 49,
  MODIFIER_COUNTER_ESPIONAGE = 50,
  MODIFIER_LOCAL_COUNTER_ESPIONAGE = 51,
  MODIFIER_THREAT_IMPACT = 52,
  MODIFIER_PEACE_OFFMAP_INTEL = 53,
  MODIFIER_OFFMAP_LAND_INTEL = 54,
  MODIFIER_OFFMAP_NAVAL_INTEL = 55,
  MODIFIER_OFFMAP_INDUSTRY_INTEL = 56,
  MODIFIER_OFFMAP_POLITICAL_INTEL = 57,
  MODIFIER_COMBAT_MOVEMENT_SPEED = 58,
  MODIFIER_ATTACK_REINFORCE_CHANCE = 59,
  MODIFIER_DEFEND_REINFORCE_CHANCE = 60,
  MODIFIER_COMBAT_WIDTH = 61,
  MODIFIER_ORG_REGAIN = 62,
  MODIFIER_NATIONAL_UNITY_EFFECT = 63,
  MODIFIER_RULING_PARTY_SUPPORT = 64,
  MODIFIER_LAND_ORGANISATION = 65,
  MODIFIER_AIR_ORGANISATION = 66,
  MODIFIER_NAVAL_ORGANISATION = 67,
  MODIFIER_RESEARCH_EFFICIENCY = 68,
  MODIFIER_INDUSTRIAL_EFFICIENCY = 69,
  MODIFIER_LOCAL_ANTI_AIR = 70,
  MODIFIER_LOCAL_PARTISAN_SUPPORT = 71,
  MODIFIER_RESERVES_PENALTY_SIZE = 72,
  MODIFIER_NEUTRALITY_CHANGE = 73,
  MODIFIER_PARTISAN_EFFICIENCY = 74,
  MODIFIER_NAVAL_BASE_EFFICIENCY = 75,
  MODIFIER_SUPPLY_THROUGHPUT = 76,
  MODIFIER_RECON_SATELLITE_LEVEL = 77,
  MODIFIER_OFFICER_RECRUITMENT = 78,
  MODIFIER_NEUTRALITY = 79,
  MODIFIER_GLOBAL_RESOURCES = 80,
  MODIFIER_LOCAL_RESOURCES = 81,
  MODIFIER_REINFORCEMENT_BONUS = 82,
  MODIFIER_PARTY_SIZE_BONUS = 83,
  MODIFIER_PARTY_POPULATITY_TIME = 84,
  MODIFIER_PARTY_POPULARITY_BONUS = 85,
  MODIFIER_PARTY_MAX_SIZE = 86,
  MODIFIER_SPY_DAILY = 87,
  MODIFIER_ECONOMY_RATING = 88,
  MODIFIER_DIPLOMACY_RATING = 89,
  MODIFIER_MILITARY_RATING = 90,
  MODIFIER_SDI_MISSILE_DEFENSE = 91,
  MODIFIER_PUBLIC_SECTOR = 92,
  MODIFIER_PRODUCTION_TAX = 93,
  MODIFIER_SERVICES_TAX = 94,
  MODIFIER_CONSUMPTION_TAX = 95,
  MODIFIER_EXTRA_INCOME = 96,
  MODIFIER_MAX_NUKE_STORAGE = 97,
  MODIFIER_MINIMUM_STOCKPILE = 98,
  MODIFIER_FLEET_DEFENSE = 99,
  MODIFIER_DIPLOMATIC_POINT = 100,
  MODIFIER_POPULATION_GROWTH = 101,
  MODIFIER_THREATEN_DIPLOMAT = 102,
  MODIFIER_SPY_VISIBILITY = 103,
  MODIFIER_MILITARY_DECEPTION_MODIFIER = 104,
  MODIFIER_FIXED_COUNT = 105,
};

class CModifierDefinition
{
public:
  CModifierDefinition(int32_t keyword, int32_t index, const CString& nameKey, bool percentage, bool positiveGood,
                      bool percentSign);
  CModifierDefinition(const CModifierDefinition&) = delete;
  CModifierDefinition& operator=(const CModifierDefinition&) = delete;
  virtual ~CModifierDefinition() = default;

  // The 105 fixed keys in slot order; nothing when the list already holds keys.
  static void CreateAll();
  // Appends a key that a loader made with index = GetCount(); the list takes it over.
  static void Register(CModifierDefinition* key);
  // Deletes every key (application shutdown).
  static void DestroyAll();
  static int32_t GetCount();
  // The key of a slot; the null key outside the list.
  static CModifierDefinition* Get(int32_t index);
  // The key named by a data-language keyword (a token id), or null; what a modifier block's reader asks.
  static CModifierDefinition* FindByKeyword(int32_t keyword);
  // The same by the keyword's text, in any letter case.
  static CModifierDefinition* FindByName(const char* keyword);

  // The display name in the user's language.
  CString GetLocalisedName() const;
  int32_t GetIndex() const { return m_Index; }
  int32_t GetKeyword() const { return m_Keyword; }
  const CString& GetNameKey() const { return m_NameKey; }
  // Shown as a percentage: times 100, one decimal, "%".
  bool IsPercentage() const { return m_Percentage; }
  // A positive value is good for its holder (green).
  bool IsPositiveGood() const { return m_PositiveGood; }
  // Already in percent points: two decimals and "%", not scaled.
  bool HasPercentSign() const { return m_PercentSign; }

private:
  friend class CNullModifier;

  CString m_NameKey;
  int32_t m_Keyword;
  int32_t m_Index;
  bool m_Percentage;
  bool m_PositiveGood;
  bool m_PercentSign;
};

// The key of a value entry not bound to a slot: "NONE", keyword "none", index 0, no flags. It is not the
// key of slot 0.
class CNullModifier : public CModifierDefinition
{
public:
  CNullModifier();
};

CModifierDefinition* GetNullModifier();

// A key appended by a loader (stockpiles of goods, faction susceptibilities): the name becomes a keyword,
// it is its own name key, shown as a percentage with positive values good. Not yet registered.
CModifierDefinition* CreateAppendedModifierDefinition(const CString& name);

// The slot constants Lua scripts see on the class "CModifier" ("_MODIFIER_ATTRITION_"); 76 of the fixed
// slots have one.
struct SModifierLuaConstant
{
  const char* name;
  ModifierType slot;
};
const SModifierLuaConstant* GetModifierLuaConstants(size_t* count);
// The Lua class "CModifier": its value queries.
const SLuaClass& GetModifierLuaClass();

/*
 * Keeps the process-wide list of modifier keys, in which a key's position is its slot number.
 * CreateAll fills the empty list with the fixed keys, taking names and flags from the tables
 * below; loaders then create further keys and hand them to Register, which appends them. Lookups
 * by index, keyword id or text read that list until DestroyAll empties it. The Lua constants come
 * from the keyword table and slot ranges alone, so they do not need the list.
 */
#include "modifier/modifierdefinition.h"

#include "core/assert.h"
#include "script/keywords.h"
#include "text/localisedtext.h"

#include <iterator>

namespace
{
CArray<CModifierDefinition*>& Keys()
{
  static CArray<CModifierDefinition*> keys;
  return keys;
}

// The keywords of the fixed keys in slot order.
const char* const FIXED_KEYWORDS[MODIFIER_FIXED_COUNT] = {
    "minimum_revolt_risk",
    "local_revolt_risk",
    "local_revolt_risk_percentage",
    "global_revolt_risk",
    "local_manpower",
    "global_manpower",
    "local_manpower_modifier",
    "global_manpower_modifier",
    "attrition",
    "war_exhaustion",
    "max_war_exhaustion",
    "fort_level",
    "coastal_fort_level",
    "infrastructure",
    "local_infrastructure",
    "global_infrastructure",
    "ic",
    "local_crude_oil",
    "global_crude_oil",
    "local_energy",
    "global_energy",
    "local_metal",
    "global_metal",
    "local_rare_materials",
    "global_rare_materials",
    "local_supplies",
    "global_supplies",
    "local_fuel",
    "global_fuel",
    "local_money",
    "global_money",
    "drift_speed",
    "suseptibility",
    "territorial_pride",
    "war_consumer_goods_demand",
    "peace_consumer_goods_demand",
    "espionage_bonus",
    "dissent_increase",
    "dissent_decrease",
    "national_unity",
    "naval_capacity",
    "air_capacity",
    "align_towards",
    "radar_level",
    "prestige",
    "supply_consumption",
    "peacetime_manpower_rotation",
    "unit_recruitment_time",
    "unit_start_experience",
    "unit_repair",
    "counter_espionage",
    "local_counter_espionage",
    "threat_impact",
    "peace_offmap_intel",
    "offmap_land_intel",
    "offmap_naval_intel",
    "offmap_industry_intel",
    "offmap_political_intel",
    "combat_movement_speed",
    "attack_reinforce_chance",
    "defend_reinforce_chance",
    "combat_width",
    "org_regain",
    "national_unity_effect",
    "ruling_party_support",
    "land_organisation",
    "air_organisation",
    "naval_organisation",
    "research_efficiency",
    "industrial_efficiency",
    "local_anti_air",
    "local_partisan_support",
    "reserves_penalty_size",
    "neutrality_change",
    "partisan_efficiency",
    "naval_base_efficiency",
    "supply_throughput",
    "recon_satellite_level",
    "officer_recruitment",
    "neutrality",
    "global_resources",
    "local_resources",
    "reinforcement_bonus",
    "party_size_bonus",
    "party_populatity_time",
    "party_popularity_bonus",
    "party_max_size",
    "spy_daily",
    "economy_rating",
    "diplomacy_rating",
    "military_rating",
    "sdi_missile_defense",
    "public_sector",
    "production_tax",
    "services_tax",
    "consumption_tax",
    "extra_income",
    "max_nuke_storage",
    "minimum_stockpile",
    "fleet_defense",
    "diplomatic_point",
    "population_growth",
    "threaten_diplomat",
    "spy_visibility",
    "military_deception_modifier",
};

struct SNameKeyException
{
  int32_t slot;
  const char* nameKey;
};

// Two slots may share a text: 4 and 5 both use "MANPOWER", while "LOCAL_MANPOWER" goes to slot 6,
// not to slot 4 whose keyword it matches.
const SNameKeyException NAME_KEY_EXCEPTIONS[] = {
    {MODIFIER_LOCAL_MANPOWER, "MANPOWER"},
    {MODIFIER_GLOBAL_MANPOWER, "MANPOWER"},
    {MODIFIER_LOCAL_MANPOWER_MODIFIER, "LOCAL_MANPOWER"},
    {MODIFIER_GLOBAL_MANPOWER_MODIFIER, "GLOBAL_MANPOWER"},
    {MODIFIER_LOCAL_ANTI_AIR, "MODIFIER_LOCAL_AA"},
    {MODIFIER_PARTISAN_EFFICIENCY, "MODIFIER_PARTISAN_EFFICENCY"},
    {MODIFIER_SDI_MISSILE_DEFENSE, "MODIFIER_SDI_DEFENSE"},
    {MODIFIER_SERVICES_TAX, "MODIFIER_SERIVCES_TAX"},
    {MODIFIER_DIPLOMATIC_POINT, "MODIFIER_DIPLO_POINT"},
    {MODIFIER_MILITARY_DECEPTION_MODIFIER, "MODIFIER_MILITARY_DECEPTION"},
};

struct SSlotRange
{
  int32_t first;
  int32_t last;
};

// Plain slot numbers with both ends included, so moving an enumerator means correcting these
// ranges by hand. Slot 39 is absent: CreateAll gives it the percent-sign flag instead, which shows
// the value unscaled.
const SSlotRange PERCENTAGE_SLOTS[] = {{6, 7}, {14, 15}, {17, 38}, {45, 47}, {49, 69}, {72, 72}, {75, 96}, {98, 99}};
// Where more is worse.
const SSlotRange NEGATIVE_GOOD_SLOTS[] = {{0, 3},   {8, 10},  {34, 35}, {37, 37}, {45, 47},
                                          {52, 52}, {63, 63}, {71, 74}, {79, 79}};
// 2 + 13 + 27 + 34 = 76 slots; 2, 16, 44 and those from 79 on have no constant.
const SSlotRange LUA_SLOTS[] = {{0, 1}, {3, 15}, {17, 43}, {45, 78}};

template <size_t N> bool InRanges(const SSlotRange (&ranges)[N], int32_t slot)
{
  for (const SSlotRange& range : ranges)
    if (slot >= range.first && slot <= range.last)
      return true;
  return false;
}

CString Upper(const char* text)
{
  CString upper(text);
  upper.ToUpper();
  return upper;
}

// Exceptions come first because some lie in the range of the general rule. Otherwise slots up to
// 12 use the bare upper-case keyword and later ones get a prefix: 8 gives "ATTRITION", 13 gives
// "MODIFIER_INFRASTRUCTURE". The slot indexes the keyword table unchecked, so it must be 0 to 104.
CString FixedNameKey(int32_t slot)
{
  for (const SNameKeyException& exception : NAME_KEY_EXCEPTIONS)
    if (exception.slot == slot)
      return exception.nameKey;
  const CString keyword = Upper(FIXED_KEYWORDS[slot]);
  return slot <= MODIFIER_COASTAL_FORT_LEVEL ? keyword : "MODIFIER_" + keyword;
}

// The constants point into the strings of names, so a copy of this struct would still point into
// the original.
struct SLuaConstants
{
  CArray<CString> names;
  CArray<SModifierLuaConstant> constants;

  SLuaConstants()
  {
    for (int32_t slot = 0; slot < MODIFIER_FIXED_COUNT; ++slot)
    {
      if (!InRanges(LUA_SLOTS, slot))
        continue;
      // The scripts know this one by the misspelt name.
      names.push_back(slot == MODIFIER_PARTISAN_EFFICIENCY ? CString("PARTISAN_EFFICENCY")
                                                           : Upper(FIXED_KEYWORDS[slot]));
    }
    // Names get their final text before any pointer is taken; growing the array or reassigning a
    // string afterwards could leave a constant dangling.
    for (CString& name : names)
      name = "_MODIFIER_" + name + "_";
    // Steps through names with the same filter as above: slot 2 is skipped, so slot 3 takes
    // names[2].
    size_t next = 0;
    for (int32_t slot = 0; slot < MODIFIER_FIXED_COUNT; ++slot)
      if (InRanges(LUA_SLOTS, slot))
        constants.push_back({names[next++].GetCharPtr(), static_cast<ModifierType>(slot)});
  }
};

const SLuaMember MODIFIER_LUA_MEMBERS[] = {
    {"GetValue", "(self, string)", "CModifier::GetValue: the flexible value of a free text key, 0 when absent"},
    {"GetValueFlexible", "(self, number)", "CModifier::GetValueFlexible: the value of a slot"},
};
} // namespace

CModifierDefinition::CModifierDefinition(int32_t keyword, int32_t index, const CString& nameKey, bool percentage,
                                         bool positiveGood, bool percentSign)
    : m_NameKey(nameKey), m_Keyword(keyword), m_Index(index), m_Percentage(percentage), m_PositiveGood(positiveGood),
      m_PercentSign(percentSign)
{
}

void CModifierDefinition::CreateAll()
{
  CArray<CModifierDefinition*>& keys = Keys();
  // Position equals slot only if filling starts from an empty list. A key registered earlier would
  // make this return without the fixed keys, so loaders must come later.
  if (!keys.empty())
    return;
  BuildKeywordTable();
  for (int32_t slot = 0; slot < MODIFIER_FIXED_COUNT; ++slot)
  {
    keys.push_back(new CModifierDefinition(FindKeyword(FIXED_KEYWORDS[slot]), slot, FixedNameKey(slot),
                                           InRanges(PERCENTAGE_SLOTS, slot), !InRanges(NEGATIVE_GOOD_SLOTS, slot),
                                           slot == MODIFIER_NATIONAL_UNITY));
  }
}

void CModifierDefinition::Register(CModifierDefinition* key)
{
  CArray<CModifierDefinition*>& keys = Keys();
  // Two keys created before either is registered both carry, say, 105; the second fails this check
  // and, if execution goes on, becomes 106.
  KESTREL_ASSERT(key != nullptr && key->m_Index == static_cast<int32_t>(keys.size()));
  if (key == nullptr)
    return;
  // Slot i of every value set belongs to the key with index i, whatever the caller thought.
  key->m_Index = static_cast<int32_t>(keys.size());
  keys.push_back(key);
}

// Pointers handed out by the lookups dangle afterwards. The null key is not in the list and
// survives.
void CModifierDefinition::DestroyAll()
{
  CArray<CModifierDefinition*>& keys = Keys();
  for (CModifierDefinition* key : keys)
    delete key;
  keys.clear();
}

int32_t CModifierDefinition::GetCount() { return static_cast<int32_t>(Keys().size()); }

// A bad index yields the null key, not a null pointer, unlike a miss in the two finders below.
CModifierDefinition* CModifierDefinition::Get(int32_t index)
{
  CArray<CModifierDefinition*>& keys = Keys();
  KESTREL_ASSERT(index >= 0 && index < static_cast<int32_t>(keys.size()));
  if (index < 0 || index >= static_cast<int32_t>(keys.size()))
    return GetNullModifier();
  return keys[static_cast<size_t>(index)];
}

// Scans in slot order, so of two keys with the same keyword the lower slot is found.
CModifierDefinition* CModifierDefinition::FindByKeyword(int32_t keyword)
{
  for (CModifierDefinition* key : Keys())
    if (key->m_Keyword == keyword)
      return key;
  return nullptr;
}

CModifierDefinition* CModifierDefinition::FindByName(const char* keyword)
{
  BuildKeywordTable();
  const int32_t id = FindKeyword(keyword);
  // A negative id means no such keyword and must not reach the scan, where it could match a key
  // stored with that id.
  return id >= 0 ? FindByKeyword(id) : nullptr;
}

CString CModifierDefinition::GetLocalisedName() const
{
  return GetText(TEXT_TAG, m_NameKey).ToString(GetDisplayGrammar());
}

CNullModifier::CNullModifier() : CModifierDefinition(KEYWORD_NONE, 0, "NONE", false, false, false) {}

// One shared static object; compare with this pointer to recognise it, since a real key also has
// index 0. It must not be registered, as DestroyAll would delete it.
CModifierDefinition* GetNullModifier()
{
  static CNullModifier nullModifier;
  return &nullModifier;
}

// The index is the list's length at this moment, so register the key before creating the next.
// Until then the caller owns it.
CModifierDefinition* CreateAppendedModifierDefinition(const CString& name)
{
  return new CModifierDefinition(GetDynamicToken(name, true), CModifierDefinition::GetCount(), name, true, true, false);
}

// Built on the first call and kept to the program's end, so callers may hold the pointers. The
// count must not be null.
const SModifierLuaConstant* GetModifierLuaConstants(size_t* count)
{
  static const SLuaConstants constants;
  *count = constants.constants.size();
  return constants.constants.data();
}

const SLuaClass& GetModifierLuaClass()
{
  static const SLuaClass luaClass = {"CModifier", MODIFIER_LUA_MEMBERS, std::size(MODIFIER_LUA_MEMBERS)};
  return luaClass;
}

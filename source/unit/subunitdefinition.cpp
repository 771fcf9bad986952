/*
 * Reads a sub-unit type's block from a unit file, then copies, sums, averages, scales and compares
 * such types and hands their getters to Lua. ReadMember offers each key to a chain of readers,
 * where the first that knows it ends the search. Stat arithmetic runs over tables of member
 * pointers, so one list decides which stats take part. A sum is built by repeated AddStats, and
 * DivideStats then turns part of it into averages. Changes made here take a new stamp from a
 * counter shared by all types, so results derived from a type can be checked for staleness.
 */
#include "unit/subunitdefinition.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/terrain.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// The ratio of one stat of GetMatchScore: other over this, uncapped; where this has none, 1.000 exactly when
// the other has none too.
CFixedPoint Ratio(CFixedPoint mine, CFixedPoint other)
{
  // Raw values count thousandths: 4.000 here against 6.000 there gives 1.500, and the reverse
  // gives 0.666 or so, which is why the match score depends on which type is asked.
  if (mine > 0)
    return CFixedPoint::FromRaw(CFixedPoint::DivideRaw(other.GetRaw(), mine.GetRaw()));
  // A stat of 0 or less never reaches the division. Two ships that both lack shore bombardment get
  // 1.000 for it, so a stat neither has does not lower their mean.
  return other == 0 ? CFixedPoint::One() : CFixedPoint();
}

bool ValueIs(const ScriptReader& reader, int32_t keyword) { return reader.GetValueToken().IsType(keyword); }

// A key of the unit files and the member it sets.
template <typename T> struct SKeyedMember
{
  int32_t key;
  T CSubUnitDefinition::* member;
};

// The member of the key; null when the table lacks the key.
template <typename T, size_t N> T CSubUnitDefinition::* FindMember(const SKeyedMember<T> (&table)[N], int32_t key)
{
  for (const SKeyedMember<T>& entry : table)
    if (entry.key == key)
      return entry.member;
  // A null member pointer differs from the pointer to a member at offset 0, so callers can test
  // the result like a bool.
  return nullptr;
}

// Sizes the adjuster array of a new type. Without a map it is 0, and such a type then refuses
// every terrain key and answers terrain queries with the neutral adjuster.
int32_t TerrainCount()
{
  const CMap* map = GetMap();
  return map != nullptr ? map->GetTerrainCategoryCount() : 0;
}
} // namespace

// AddStats and ScaleStats both walk this table, so an entry joins both operations at once. Maximum
// speed and range are added like the rest, though a plain total of them is no use to a unit;
// SetMaximumSpeed and SetRange exist to put the proper value in afterwards.
CFixedPoint CSubUnitDefinition::* const CSubUnitDefinition::SUMMED_STATS[] = {
    &CSubUnitDefinition::m_MaxEquipmentStrength, &CSubUnitDefinition::m_MaxManpowerStrength,
    &CSubUnitDefinition::m_DefaultOrganisation,  &CSubUnitDefinition::m_DefaultMorale,
    &CSubUnitDefinition::m_UnitMoneyCost,        &CSubUnitDefinition::m_BuildCostManpower,
    &CSubUnitDefinition::m_BuildTime,            &CSubUnitDefinition::m_MaximumSpeed,
    &CSubUnitDefinition::m_TransportWeight,      &CSubUnitDefinition::m_SupplyConsumption,
    &CSubUnitDefinition::m_FuelConsumption,      &CSubUnitDefinition::m_Officers,
    &CSubUnitDefinition::m_Defensiveness,        &CSubUnitDefinition::m_Toughness,
    &CSubUnitDefinition::m_Softness,             &CSubUnitDefinition::m_AirDefence,
    &CSubUnitDefinition::m_Suppression,          &CSubUnitDefinition::m_SoftAttack,
    &CSubUnitDefinition::m_HardAttack,           &CSubUnitDefinition::m_AirAttack,
    &CSubUnitDefinition::m_CombatWidth,          &CSubUnitDefinition::m_TransportCapability,
    &CSubUnitDefinition::m_Range,                &CSubUnitDefinition::m_Distance,
    &CSubUnitDefinition::m_SurfaceDetection,     &CSubUnitDefinition::m_AirDetection,
    &CSubUnitDefinition::m_SubDetection,         &CSubUnitDefinition::m_Visibility,
    &CSubUnitDefinition::m_SeaDefence,           &CSubUnitDefinition::m_ConvoyAttack,
    &CSubUnitDefinition::m_SeaAttack,            &CSubUnitDefinition::m_SubAttack,
    &CSubUnitDefinition::m_ShoreBombardment,     &CSubUnitDefinition::m_SurfaceDefence,
    &CSubUnitDefinition::m_Hull,                 &CSubUnitDefinition::m_StrategicAttack,
    &CSubUnitDefinition::m_RadioStrength,        &CSubUnitDefinition::m_Positioning,
    &CSubUnitDefinition::m_CarrierSize,          &CSubUnitDefinition::m_NuclearAttack,
};

// DivideStats walks this table. Each entry must also stand in SUMMED_STATS, or it would be divided
// without having been added up. Stats missing here, such as soft attack or manpower, stay totals.
CFixedPoint CSubUnitDefinition::* const CSubUnitDefinition::AVERAGED_STATS[] = {
    &CSubUnitDefinition::m_DefaultOrganisation,
    &CSubUnitDefinition::m_DefaultMorale,
    &CSubUnitDefinition::m_Softness,
};

// Added, divided and scaled through CUnitAdjuster's own methods. The terrain adjusters get the
// same treatment in separate loops, as their number depends on the map.
CUnitAdjuster CSubUnitDefinition::* const CSubUnitDefinition::SITUATIONS[] = {
    &CSubUnitDefinition::m_Night,
    &CSubUnitDefinition::m_Fort,
    &CSubUnitDefinition::m_River,
    &CSubUnitDefinition::m_Amphibious,
};

// Incremented before use, so the first type gets 1 and 0 is left free to mean that nothing has
// been derived yet. Being a constant, it is set before any type constructed during program start
// can draw from it.
uint64_t CSubUnitDefinition::s_LastStamp = 0;

CSubUnitDefinition::CSubUnitDefinition() = default;

// The array length is settled here from the map loaded at this moment. ReadTerrain never enlarges
// it; only AddStats and a copy from another type can change it later.
CSubUnitDefinition::CSubUnitDefinition(const CString& key, int32_t index)
    : m_Key(key), m_Index(index), m_TerrainModifiers(static_cast<size_t>(TerrainCount()))
{
}

// --- Reading ---

void CSubUnitDefinition::ReadMember(ScriptReader& reader, int32_t key)
{
  // Taken for every key, even one that turns out to be unknown.
  Restamp();
  // Both return true for a key they know even when its value cannot be used, so a bad number does
  // not end up in the log as an unknown keyword.
  if (ReadNumber(reader, key) || ReadFlag(reader, key))
    return;
  switch (key)
  {
  case KEYWORD_SPRITE: reader.ReadString(m_Sprite); return;
  case KEYWORD_WEAPON_CATEGORY: m_WeaponCategory = reader.GetValueToken().GetType(); return;
  case KEYWORD_NIGHT: reader.ReadObject(m_Night); return;
  case KEYWORD_FORT: reader.ReadObject(m_Fort); return;
  case KEYWORD_RIVER: reader.ReadObject(m_River); return;
  case KEYWORD_AMPHIBIOUS: reader.ReadObject(m_Amphibious); return;
  case KEYWORD_GOODS_USAGE: ReadGoodsUsage(reader); return;
  // Read once every type exists (CSubUnitDataBase); the block is passed here.
  case KEYWORD_INSTALL_TO: return;
  default: break;
  }
  // These keys are matched by text instead of by keyword, so they come last. A terrain category
  // sharing its name with a key handled above, such as river, would never be reached here.
  if (ReadTerrain(reader) || ReadModelMember(reader))
    return;
  // A block value is passed whole, so the keys after it stay this type's.
  KLOG(LOG_ERROR) << "Unknown keyword '" << reader.GetKeyToken().GetText() << "' in " << reader.GetFileName() << ":"
                  << reader.GetLine() << std::endl;
}

bool CSubUnitDefinition::ReadNumber(ScriptReader& reader, int32_t key)
{
  // An entry here only makes a stat readable. Completion size, indirect fire and the two radar
  // ranges and sonar range are absent from SUMMED_STATS, so sums and scaling leave them alone. Max
  // strength and distance are absent here because they need the special handling below.
  static constexpr SKeyedMember<CFixedPoint> FIXED[] = {
      {KEYWORD_UNIT_MONEY_COST, &CSubUnitDefinition::m_UnitMoneyCost},
      {KEYWORD_COMPLETION_SIZE, &CSubUnitDefinition::m_CompletionSize},
      {KEYWORD_COMBAT_WIDTH, &CSubUnitDefinition::m_CombatWidth},
      {KEYWORD_DEFAULT_ORGANISATION, &CSubUnitDefinition::m_DefaultOrganisation},
      {KEYWORD_DEFAULT_MORALE, &CSubUnitDefinition::m_DefaultMorale},
      {KEYWORD_BUILD_COST_MANPOWER, &CSubUnitDefinition::m_BuildCostManpower},
      {KEYWORD_BUILD_TIME, &CSubUnitDefinition::m_BuildTime},
      {KEYWORD_MAXIMUM_SPEED, &CSubUnitDefinition::m_MaximumSpeed},
      {KEYWORD_TRANSPORT_WEIGHT, &CSubUnitDefinition::m_TransportWeight},
      {KEYWORD_SUPPLY_CONSUMPTION, &CSubUnitDefinition::m_SupplyConsumption},
      {KEYWORD_FUEL_CONSUMPTION, &CSubUnitDefinition::m_FuelConsumption},
      {KEYWORD_OFFICERS, &CSubUnitDefinition::m_Officers},
      {KEYWORD_DEFENSIVENESS, &CSubUnitDefinition::m_Defensiveness},
      {KEYWORD_TOUGHNESS, &CSubUnitDefinition::m_Toughness},
      {KEYWORD_SOFTNESS, &CSubUnitDefinition::m_Softness},
      {KEYWORD_AIR_DEFENCE, &CSubUnitDefinition::m_AirDefence},
      {KEYWORD_SUPPRESSION, &CSubUnitDefinition::m_Suppression},
      {KEYWORD_SOFT_ATTACK, &CSubUnitDefinition::m_SoftAttack},
      {KEYWORD_HARD_ATTACK, &CSubUnitDefinition::m_HardAttack},
      {KEYWORD_AIR_ATTACK, &CSubUnitDefinition::m_AirAttack},
      {KEYWORD_INDIRECT_FIRE, &CSubUnitDefinition::m_IndirectFire},
      {KEYWORD_TRANSPORT_CAPABILITY, &CSubUnitDefinition::m_TransportCapability},
      {KEYWORD_RANGE, &CSubUnitDefinition::m_Range},
      {KEYWORD_SURFACE_DETECTION, &CSubUnitDefinition::m_SurfaceDetection},
      {KEYWORD_AIR_DETECTION, &CSubUnitDefinition::m_AirDetection},
      {KEYWORD_SUB_DETECTION, &CSubUnitDefinition::m_SubDetection},
      {KEYWORD_VISIBILITY, &CSubUnitDefinition::m_Visibility},
      {KEYWORD_SEA_DEFENCE, &CSubUnitDefinition::m_SeaDefence},
      {KEYWORD_CONVOY_ATTACK, &CSubUnitDefinition::m_ConvoyAttack},
      {KEYWORD_SEA_ATTACK, &CSubUnitDefinition::m_SeaAttack},
      {KEYWORD_SUB_ATTACK, &CSubUnitDefinition::m_SubAttack},
      {KEYWORD_SHORE_BOMBARDMENT, &CSubUnitDefinition::m_ShoreBombardment},
      {KEYWORD_SURFACE_DEFENCE, &CSubUnitDefinition::m_SurfaceDefence},
      {KEYWORD_HULL, &CSubUnitDefinition::m_Hull},
      {KEYWORD_STRATEGIC_ATTACK, &CSubUnitDefinition::m_StrategicAttack},
      {KEYWORD_RADIO_STRENGTH, &CSubUnitDefinition::m_RadioStrength},
      {KEYWORD_POSITIONING, &CSubUnitDefinition::m_Positioning},
      {KEYWORD_CARRIER_SIZE, &CSubUnitDefinition::m_CarrierSize},
      {KEYWORD_AIR_RADAR_RANGE, &CSubUnitDefinition::m_AirRadarRange},
      {KEYWORD_SURFACE_RADAR_RANGE, &CSubUnitDefinition::m_SurfaceRadarRange},
      {KEYWORD_SONAR_RANGE, &CSubUnitDefinition::m_SonarRange},
      {KEYWORD_NUCLEAR_ATTACK, &CSubUnitDefinition::m_NuclearAttack},
  };
  static constexpr SKeyedMember<int32_t> INTEGERS[] = {
      {KEYWORD_PRIORITY, &CSubUnitDefinition::m_Priority},
      {KEYWORD_AMMO_STORE, &CSubUnitDefinition::m_AmmoStore},
      {KEYWORD_DEFAULT_SALVO, &CSubUnitDefinition::m_DefaultSalvo},
      {KEYWORD_INTEL_LEVEL, &CSubUnitDefinition::m_IntelLevel},
      {KEYWORD_ACTIVATION_TIME, &CSubUnitDefinition::m_ActivationTime},
      {KEYWORD_MODELSIZE, &CSubUnitDefinition::m_ModelSize},
  };

  if (key == KEYWORD_MAX_STRENGTH)
  {
    // One key fills both maxima. The equipment value is copied only after a successful read, so a
    // failed one leaves it as it was.
    if (reader.ReadFixedPoint(m_MaxManpowerStrength))
      m_MaxEquipmentStrength = m_MaxManpowerStrength;
    return true;
  }
  if (key == KEYWORD_DISTANCE)
  {
    // Read into a local first, so that a failed read keeps the old distance. A file value of 2.500
    // is raw 2500; multiplied by 100.000 (raw 100000) it is stored as 250.000.
    CFixedPoint distance;
    if (reader.ReadFixedPoint(distance))
      m_Distance = CFixedPoint::FromRaw(CFixedPoint::MultiplyRaw(distance.GetRaw(), 100000));
    return true;
  }
  if (CFixedPoint CSubUnitDefinition::* fixed = FindMember(FIXED, key))
  {
    reader.ReadFixedPoint(this->*fixed);
    return true;
  }
  if (int32_t CSubUnitDefinition::* integer = FindMember(INTEGERS, key))
  {
    // The bounds are those of int32_t itself, so negative values are accepted and no stat gets a
    // narrower range here.
    reader.ReadPlainInt(this->*integer, INT32_MIN, INT32_MAX);
    return true;
  }
  return false;
}

// Returns true for a key it knows whatever the value, so an odd value is ignored without a log
// line. Only an unknown key goes on to the switch in ReadMember.
bool CSubUnitDefinition::ReadFlag(ScriptReader& reader, int32_t key)
{
  // Set by "yes" only: a later "no" never clears them.
  static constexpr SKeyedMember<bool> SET_BY_YES[] = {
      {KEYWORD_CAPITAL, &CSubUnitDefinition::m_Capital},
      {KEYWORD_TRANSPORT, &CSubUnitDefinition::m_Transport},
      {KEYWORD_IS_SUB, &CSubUnitDefinition::m_Sub},
      {KEYWORD_IS_CAG, &CSubUnitDefinition::m_Cag},
      {KEYWORD_IS_ROCKET, &CSubUnitDefinition::m_Rocket},
      {KEYWORD_IS_BOMBER, &CSubUnitDefinition::m_Bomber},
      {KEYWORD_CAN_PARADROP, &CSubUnitDefinition::m_Paradrop},
      {KEYWORD_CAN_BE_PRIDE, &CSubUnitDefinition::m_CanBePride},
      {KEYWORD_ISCOMPLEX, &CSubUnitDefinition::m_Complex},
      {KEYWORD_NUCLEAR, &CSubUnitDefinition::m_Nuclear},
      {KEYWORD_NUCLEAR_CARRIER, &CSubUnitDefinition::m_NuclearCarrier},
  };

  switch (key)
  {
  case KEYWORD_TYPE:
    // Each value sets its own flag and clears no other, and a value outside the three leaves the
    // type without a class. GetMatchScore and GetCombatValue choose their formulas by these flags.
    if (ValueIs(reader, KEYWORD_LAND))
      m_Land = true;
    else if (ValueIs(reader, KEYWORD_NAVAL))
      m_Naval = true;
    else if (ValueIs(reader, KEYWORD_AIR))
      m_Air = true;
    return true;
  // Unlike the other flags this one is assigned, so the last line in the file wins and any value
  // but yes makes the type unbuildable.
  case KEYWORD_IS_BUILDABLE: m_Buildable = ValueIs(reader, KEYWORD_YES); return true;
  case KEYWORD_ACTIVE:
    // The flag is stored inverted: a type is active unless the file says no, and a later yes does
    // not bring it back.
    if (ValueIs(reader, KEYWORD_NO))
      m_Inactive = true;
    return true;
  default: break;
  }
  bool CSubUnitDefinition::* flag = FindMember(SET_BY_YES, key);
  if (flag != nullptr && ValueIs(reader, KEYWORD_YES))
    this->*flag = true;
  return flag != nullptr;
}

void CSubUnitDefinition::ReadGoodsUsage(ScriptReader& reader)
{
  const CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
  ReadBlockMembers(reader, [this, &goods](ScriptReader& in, const ScriptToken& goodsKey)
  {
    CFixedPoint amount;
    // An unknown good or an unreadable amount adds nothing and logs nothing here. Entries are
    // appended without a search, so a good listed twice appears twice in the list.
    if (const CEconomyGoodsTemplate* found = goods.FindTemplate(goodsKey.GetString()); found != nullptr && in.ReadFixedPoint(amount))
      m_GoodsUsage.emplace_back(found, amount);
  });
}

bool CSubUnitDefinition::ReadModelMember(ScriptReader& reader)
{
  // By their text: only the type files, never a binary save, hold these keys.
  const char* key = reader.GetKeyToken().GetText();
  if (std::strcmp(key, "model_key") == 0)
  {
    reader.ReadString(m_ModelKey);
    return true;
  }
  if (std::strcmp(key, "model_names") != 0)
    return false;
  // Set by "yes" only, as the other flags.
  if (ValueIs(reader, KEYWORD_YES))
    m_ModelNames = true;
  // The key counts as known with any value, so "model_names = no" is accepted and simply leaves
  // the flag unset.
  return true;
}

bool CSubUnitDefinition::ReadTerrain(ScriptReader& reader)
{
  const CMap* map = GetMap();
  const CTerrain* terrain = map != nullptr ? map->FindTerrainCategory(reader.GetKeyToken().GetString()) : nullptr;
  // The index is checked against this type's own array, not the map's count, because the type may
  // have been made before the map or as a scratch type with no adjusters. The key is then reported
  // as unknown by ReadMember.
  if (terrain == nullptr || terrain->GetIndex() < 0 || terrain->GetIndex() >= GetTerrainModifierCount())
    return false;
  reader.ReadObject(m_TerrainModifiers[static_cast<size_t>(terrain->GetIndex())]);
  return true;
}

// Needs the database to exist and to hold all types already, since names are resolved to pointers
// at once. That is why ReadMember skips the block on the first pass.
void CSubUnitDefinition::ReadInstallTo(ScriptReader& reader)
{
  Restamp();
  const CSubUnitDataBase& types = *GetSubUnitDataBase();
  ReadBlockMembers(reader, [this, &types](ScriptReader& in, const ScriptToken& key)
  {
    // The list keeps plain pointers to the database's types and does not own them, so those types
    // must stay where they are as long as this one is used. Unknown names are dropped, and
    // repeated ones are kept.
    if (key.IsType(KEYWORD_TYPE))
      if (const CSubUnitDefinition* type = types.GetSubUnit(in.GetValueToken().GetString()))
        m_InstallTo.push_back(type);
  });
}

// --- Copies and sums ---

void CSubUnitDefinition::CopyFrom(const CSubUnitDefinition& other)
{
  // The assignment below overwrites every member, so the four that must survive are saved first. A
  // new member that should stay with the target has to be added both here and in the restoring
  // lines. Key and index do come over, which lets a copy still be recognised as its type.
  const CFixedPoint completionSize = m_CompletionSize;
  const CFixedPoint indirectFire = m_IndirectFire;
  const bool inactive = m_Inactive;
  const int32_t modelSize = m_ModelSize;
  *this = other;
  m_CompletionSize = completionSize;
  m_IndirectFire = indirectFire;
  m_Inactive = inactive;
  m_ModelSize = modelSize;
  // The assignment also copied the other's stamp. Without a new one, this object would pass for
  // the other even though the four kept members may differ.
  Restamp();
}

void CSubUnitDefinition::AddTechnology(const CTechnology* technology)
{
  Restamp();
  if (std::find(m_Technologies.begin(), m_Technologies.end(), technology) == m_Technologies.end())
    m_Technologies.push_back(technology);
}

// Adds numbers and adjusters only: key, index, class flags, goods and lists stay as they are. A
// sum started from a scratch type therefore has no class unless CopyFrom gave it one.
void CSubUnitDefinition::AddStats(const CSubUnitDefinition& other)
{
  Restamp();
  for (CFixedPoint CSubUnitDefinition::* stat : SUMMED_STATS)
    this->*stat += other.*stat;
  // These two are integers, so the fixed-point table cannot hold them.
  m_ActivationTime += other.m_ActivationTime;
  m_IntelLevel += other.m_IntelLevel;
  for (CUnitAdjuster CSubUnitDefinition::* situation : SITUATIONS)
    (this->*situation).Add(other.*situation);
  // An empty aggregate takes the terrains of what it sums.
  if (m_TerrainModifiers.size() < other.m_TerrainModifiers.size())
    m_TerrainModifiers.resize(other.m_TerrainModifiers.size());
  // Runs over the other's terrains only. If this type has more, the extra adjusters keep their
  // values.
  for (size_t terrain = 0; terrain < other.m_TerrainModifiers.size(); ++terrain)
    m_TerrainModifiers[terrain].Add(other.m_TerrainModifiers[terrain]);
  // On equal priority the earlier sprite stays.
  if (other.m_Priority > m_Priority)
  {
    m_Priority = other.m_Priority;
    m_Sprite = other.m_Sprite;
  }
  // The minimums apply after each addition, not once at the end. Starting from an empty sum,
  // adding a build time of 0 gives 1.000, and adding 5.000 after that gives 6.000.
  ApplyStatMinimums();
}

// Meant to follow the AddStats calls, with the number of summed types as the divisor: organisation
// 30 and 50 add up to 80, and dividing by 2 gives 40. Calling it twice would divide twice, as
// nothing records that the averages are already made.
void CSubUnitDefinition::DivideStats(CFixedPoint divisor)
{
  Restamp();
  for (CFixedPoint CSubUnitDefinition::* stat : AVERAGED_STATS)
    this->*stat /= divisor;
  for (CUnitAdjuster CSubUnitDefinition::* situation : SITUATIONS)
    (this->*situation).Divide(divisor);
  for (CUnitAdjuster& terrain : m_TerrainModifiers)
    terrain.Divide(divisor);
}

// AddStats ends with this, but ScaleStats does not: a build time of 1.000 scaled by 0.500 stays at
// 0.500 until this is called.
void CSubUnitDefinition::ApplyStatMinimums()
{
  Restamp();
  m_BuildCostManpower = std::max(m_BuildCostManpower, CFixedPoint::FromRaw(100));
  m_BuildTime = std::max(m_BuildTime, CFixedPoint::One());
}

void CSubUnitDefinition::ScaleStats(CFixedPoint factor)
{
  Restamp();
  for (CFixedPoint CSubUnitDefinition::* stat : SUMMED_STATS)
    this->*stat *= factor;
  for (CUnitAdjuster CSubUnitDefinition::* situation : SITUATIONS)
    (this->*situation).Scale(factor);
  for (CUnitAdjuster& terrain : m_TerrainModifiers)
    terrain.Scale(factor);
  // The integer is multiplied by the whole part only: 10 scaled by 2.750 becomes 20, and any
  // factor from 0 up to just below 1 makes it 0. Intel level, though summed, is not scaled.
  m_ActivationTime *= factor.GetTruncated();
}

CFixedPoint CSubUnitDefinition::GetMatchScore(const CSubUnitDefinition& other) const
{
  // Only a class that the other has and this one lacks rules it out. The test precedes the index
  // test, so it applies even to equal indices.
  if ((other.m_Air && !m_Air) || (other.m_Naval && !m_Naval) || (other.m_Land && !m_Land))
    return CFixedPoint();
  // Copies keep the index of their type, so a unit's or sub-unit's copy also counts as the same
  // type here.
  if (other.m_Index == m_Index)
    return CFixedPoint::One();
  CFixedPoint sum = Ratio(m_MaximumSpeed, other.m_MaximumSpeed) + Ratio(m_HardAttack, other.m_HardAttack) +
                    Ratio(m_SoftAttack, other.m_SoftAttack) + Ratio(m_AirDefence, other.m_AirDefence);
  // The count must equal the number of ratios added so far, or the mean is off: 7 for land, 8 for
  // air and 9 for naval once the shared sea attack and range are in. For a land type whose ratios
  // are all 1.000 except a soft attack ratio of 2.000, the score is 8 / 7, a little over 1.14.
  int32_t count = 4;
  if (m_Land)
  {
    sum += Ratio(m_Softness, other.m_Softness) + Ratio(m_Defensiveness, other.m_Defensiveness) +
           Ratio(m_Toughness, other.m_Toughness);
    count = 7;
  }
  else if (m_Air)
  {
    sum += Ratio(m_AirAttack, other.m_AirAttack) + Ratio(m_SurfaceDefence, other.m_SurfaceDefence);
    count = 6;
  }
  else if (m_Naval)
  {
    sum += Ratio(m_Hull, other.m_Hull) + Ratio(m_Visibility, other.m_Visibility) +
           Ratio(m_ShoreBombardment, other.m_ShoreBombardment);
    count = 7;
  }
  if (m_Air || m_Naval)
  {
    sum += Ratio(m_SeaAttack, other.m_SeaAttack) + Ratio(m_Range, other.m_Range);
    count += 2;
  }
  return sum / count;
}

CFixedPoint CSubUnitDefinition::GetCombatValue() const
{
  const CFixedPoint half = CFixedPoint::FromRaw(500);
  // Soft attack 4, hard attack 1, toughness 2, defensiveness 8 and softness 0.500 give (5 + 10 /
  // 10) * 1.5 = 9. The last factor favours hard types: it is 2 at softness 0 and 1 at softness 1.
  if (m_Land)
    return (m_SoftAttack + m_HardAttack + (m_Toughness + m_Defensiveness) / 10) * (2 - m_Softness);
  // The added half keeps an air type with neither attack nor defence above 0.
  if (m_Air)
    return m_AirAttack + m_AirDefence + half;
  // Also reached by a type without any class flag. Hull multiplies the whole, so a hull of 0 gives
  // 0 whatever the attack.
  return (m_SeaAttack + half + m_SeaDefence) * m_Hull;
}

// The order of the tests decides. A marine brigade with softness below 0.500 is still 7, and a
// narrow brigade with speed 8 is 1, not 4. Without a database the named tests all fail and the
// stats alone decide.
int32_t CSubUnitDefinition::GetBrigadeClass() const
{
  if (m_RadioStrength > 1)
    return 0;
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const auto is = [this, database](ENamedSubUnit name)
  {
    const CSubUnitDefinition* named = database != nullptr ? database->GetNamedSubUnit(name) : nullptr;
    // Compares indices, not addresses, so that copies match too. The validity test matters because
    // the null type has index 0 and would otherwise match a real type at index 0.
    return named != nullptr && named->IsValid() && named->GetIndex() == m_Index;
  };
  if (is(NAMED_POLICE_BRIGADE) || is(NAMED_MILITIA_BRIGADE))
    return 5;
  if (is(NAMED_BERGSJAEGER_BRIGADE))
    return 6;
  if (is(NAMED_MARINE_BRIGADE))
    return 7;
  if (m_Softness < CFixedPoint::FromRaw(500))
    return 3;
  if (m_CombatWidth < 1)
    return 1;
  return m_MaximumSpeed >= 6 ? 4 : 2;
}

// --- Identity and texts ---

CString CSubUnitDefinition::GetName() const { return GetText(TEXT_TAG, m_Key).ToString(GetDisplayGrammar()); }

const CUnitAdjuster& CSubUnitDefinition::GetTerrainModifiers(const CTerrain& terrain) const
{
  return GetTerrainModifiers(terrain.GetIndex());
}

// Returns a reference, either to the shared neutral adjuster or into this type's array. The latter
// lasts only until the array is replaced or grown, as CopyFrom and AddStats may do.
const CUnitAdjuster& CSubUnitDefinition::GetTerrainModifiers(int32_t terrainIndex) const
{
  static const CUnitAdjuster neutral;
  if (terrainIndex < 0 || terrainIndex >= GetTerrainModifierCount())
    return neutral;
  return m_TerrainModifiers[static_cast<size_t>(terrainIndex)];
}

// The first call constructs the null type, so its terrain array has the size of the map loaded at
// that moment, or none. The range check in GetTerrainModifiers covers any terrain beyond it.
CNullSubUnitDefinition* GetNullSubUnitDefinition()
{
  static CNullSubUnitDefinition instance;
  return &instance;
}

namespace
{
// The first column is the name scripts call, so its spelling must stay as it is for them. The
// third names the C++ side as plain text that the compiler does not check against the class, so a
// renamed method must be changed here by hand. Some script names differ from the C++ ones, as
// IsRegiment does from IsLand, and two cost names lead to the same getter.
const SLuaMember SUB_UNIT_DEFINITION_LUA_MEMBERS[] = {
    {"GetKey", "()", "CSubUnitDefinition::GetKey"},
    {"GetName", "()", "CSubUnitDefinition::GetName"},
    {"GetIndex", "()", "CSubUnitDefinition::GetIndex"},
    {"IsValid", "()", "CSubUnitDefinition::IsValid"},
    {"IsRegiment", "()", "CSubUnitDefinition::IsLand"},
    {"IsShip", "()", "CSubUnitDefinition::IsNaval"},
    {"IsSub", "()", "CSubUnitDefinition::IsSub"},
    {"IsCapitalShip", "()", "CSubUnitDefinition::IsCapital"},
    {"IsTransport", "()", "CSubUnitDefinition::IsTransport"},
    {"IsCag", "()", "CSubUnitDefinition::IsCag"},
    {"IsBomber", "()", "CSubUnitDefinition::IsBomber"},
    {"CanParadrop", "()", "CSubUnitDefinition::CanParadrop"},
    {"IsBuildable", "()", "CSubUnitDefinition::IsBuildable"},
    {"IsCarrier", "()", "CSubUnitDefinition::IsCarrier"},
    {"IsWeaponComplex", "()", "CSubUnitDefinition::IsComplex"},
    {"IsNuclear", "()", "CSubUnitDefinition::IsNuclear"},
    {"IsNuclearCarrier", "()", "CSubUnitDefinition::IsNuclearCarrier"},
    {"IsSecondRank", "()", "always false"},
    {"GetMoneyCost", "()", "CSubUnitDefinition::GetUnitMoneyCost"},
    {"GetBuildCostIC", "()", "CSubUnitDefinition::GetUnitMoneyCost"},
    {"GetBuildCostMP", "()", "CSubUnitDefinition::GetBuildCostManpower"},
    {"GetBuildTime", "()", "CSubUnitDefinition::GetBuildTime"},
    {"GetCarrierSize", "()", "CSubUnitDefinition::GetCarrierSize"},
    // Registered twice under one name, as scripts have always found it.
    {"GetCombatWidth", "()", "CSubUnitDefinition::GetCombatWidth"},
    {"GetCombatWidth", "()", "CSubUnitDefinition::GetCombatWidth"},
    {"GetSoftness", "()", "CSubUnitDefinition::GetSoftness"},
    {"GetToughness", "()", "CSubUnitDefinition::GetToughness"},
    {"GetDefensivness", "()", "CSubUnitDefinition::GetDefensiveness"},
    {"GetDefaultStrength", "()", "CSubUnitDefinition::GetMaxManpowerStrength"},
};
} // namespace

// The member count comes from the table itself, so a new row needs no other change here.
const SLuaClass& GetSubUnitDefinitionLuaClass()
{
  static const SLuaClass luaClass = {"CSubUnitDefinition", SUB_UNIT_DEFINITION_LUA_MEMBERS,
                                     std::size(SUB_UNIT_DEFINITION_LUA_MEMBERS)};
  return luaClass;
}

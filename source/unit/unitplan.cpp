/*
 * Keeps a unit's plan (provinces, objectives, stances, paths), saves and reads it, and works out
 * which sub-units the unit still lacks, in a list with one slot per sub-unit type index. For that,
 * ComputeForces tallies the unit's tree, counts the enemies in hostile land provinces bordering
 * the operations area, weighs them by stance and the unit's plan size by readiness, and stores the
 * shortfall. Tallies of theatres and armies are kept per thread while a CSubUnitTallyScope is
 * open, so changes to their sub-units during that time do not show in a kept tally.
 */
#include "unit/unitplan.h"

#include "ai/aistrategy.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <algorithm>
#include <array>
#include <climits>
#include <deque>
#include <span>
#include <unordered_map>
#include <utility>

// --- Objectives ---

void CObjective::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
  // Values at zero or below are left out, so on reading back the field keeps what the objective
  // was constructed with.
  if (m_Priority > 0)
    writer.WriteMember(KEYWORD_PRIORITY, m_Priority);
  if (m_Invasion > 0)
    writer.WriteMember(KEYWORD_INVASION, m_Invasion);
  if (m_Hold)
    writer.WriteMember(KEYWORD_HOLD, true);
}

void CObjective::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_PROVINCE: reader.ReadInt(m_Province); return;
  case KEYWORD_PRIORITY: reader.ReadInt(m_Priority); return;
  case KEYWORD_INVASION: reader.ReadInt(m_Invasion); return;
  case KEYWORD_HOLD: reader.ReadBool(m_Hold); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// --- The plan ---

void CUnitPlan::SetActive(bool active)
{
  if (!active)
  {
    // Switching off resets the whole plan to its defaults. The reading unit is carried across
    // because it is context for log messages, not part of the plan. Switching on leaves the other
    // members alone.
    const CUnit* reading = m_ReadingUnit;
    *this = CUnitPlan();
    m_ReadingUnit = reading;
  }
  m_Active = active;
}

namespace
{
size_t UnitTypeCount()
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  return database != nullptr ? static_cast<size_t>(database->GetCount()) : 0;
}

bool IsProvinceOfTable(int32_t id)
{
  // Without a game state no id passes, so provinces read before one exists are dropped.
  const CGameState* state = CCurrentGameState::GetExisting();
  return id > 0 && state != nullptr && state->GetProvince(id) != nullptr;
}
} // namespace

void CUnitPlan::GrowForces()
{
  // Only ever lengthens the list, with zeros for the new types; counts already there stay at their
  // index.
  if (m_Forces.size() < UnitTypeCount())
    m_Forces.resize(UnitTypeCount(), 0);
}

std::vector<int32_t> KeepPlanProvinceIds(const std::vector<int32_t>& ids, const CString& unitName)
{
  // Order and duplicates are kept; an unknown id is logged and dropped.
  std::vector<int32_t> kept;
  kept.reserve(ids.size());
  for (const int32_t id : ids)
    if (IsProvinceOfTable(id))
      kept.push_back(id);
    else
      KLOG(LOG_ERROR) << "Plan of " << unitName << " names no province " << id << std::endl;
  return kept;
}

std::vector<int32_t> CUnitPlan::KeepProvinceIds(const std::vector<int32_t>& ids) const
{
  return KeepPlanProvinceIds(ids, m_ReadingUnit != nullptr ? m_ReadingUnit->GetName() : CString());
}

void CUnitPlan::AppendProvinces(const std::vector<int32_t>& ids, CList<CProvince*>& list) const
{
  // Needs no null test: without a state KeepProvinceIds returns an empty list and the loop body
  // does not run.
  const CGameState* state = CCurrentGameState::GetExisting();
  for (const int32_t id : KeepProvinceIds(ids))
    list.Append(state->GetProvince(id));
}

void CUnitPlan::SetOpsAreaFromIds(const std::vector<int32_t>& ids)
{
  GrowForces();
  // Replaces the area, whereas ReadMember appends to it.
  m_OpsArea.RemoveAll();
  AppendProvinces(ids, m_OpsArea);
}

void CUnitPlan::SetFallbackLineFromIds(const std::vector<int32_t>& ids)
{
  m_FallbackLine.RemoveAll();
  AppendProvinces(ids, m_FallbackLine);
}

bool CUnitPlan::RemoveObjective(int32_t province)
{
  const auto found = std::find_if(m_Objectives.begin(), m_Objectives.end(), [province](const CObjective& objective)
                                  { return objective.GetProvince() == province; });
  if (found == m_Objectives.end())
    return false;
  // Takes out the first objective for the province; a second one for the same province would stay.
  m_Objectives.erase(found);
  return true;
}

int32_t CUnitPlan::GetObjectivePriority(int32_t province) const
{
  for (const CObjective& objective : m_Objectives)
    if (objective.GetProvince() == province)
      return objective.GetPriority();
  // Zero for a province that is no objective, which callers cannot tell from an objective of
  // priority 0.
  return 0;
}

CFixedPoint CUnitPlan::GetPowerRatio() const
{
  // With no enemy power there is nothing to divide by, and our own power stands as the ratio.
  if (m_TheirPower <= CFixedPoint())
    return m_OurPower;
  // Raw values count thousandths: 6 against 4 is 6000 * 1000 / 4000 = 1500, or 1.5. The product is
  // formed in 64 bits because it can exceed 32.
  return CFixedPoint::FromRaw(CFixedPoint::Wrap(int64_t{m_OurPower.GetRaw()} * 1000 / m_TheirPower.GetRaw()));
}

bool CUnitPlan::IsInitial() const
{
  // The force list must be empty, not merely zero: once GrowForces has given it slots, the plan no
  // longer counts as initial.
  return !m_Active && !m_AllowHQReorganisation && m_Stance == DEFAULT_STANCE && m_AirStance == DEFAULT_AIR_STANCE &&
         m_NavalStance == DEFAULT_NAVAL_STANCE && m_OpsArea.IsEmpty() && m_FallbackLine.IsEmpty() &&
         m_Objectives.empty() && m_Path.empty() && m_Path2.empty() && m_Forces.empty() && m_OurPower == CFixedPoint() &&
         m_TheirPower == CFixedPoint() && m_Embark == 0 && m_Debark == 0;
}

namespace
{
void WriteProvinceList(ScriptWriter& writer, int32_t key, const CList<CProvince*>& provinces)
{
  // An empty list writes no key at all, so reading back leaves the list as it was.
  if (provinces.IsEmpty())
    return;
  std::vector<int32_t> ids;
  for (const CProvince* province : provinces)
    ids.push_back(province->GetId());
  WriteIntegerList(writer, key, ids);
}

void WriteNonEmpty(ScriptWriter& writer, int32_t key, const std::vector<int32_t>& values)
{
  if (!values.empty())
    WriteIntegerList(writer, key, values);
}
} // namespace

void CUnitPlan::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ACTIVE, m_Active);
  if (m_AllowHQReorganisation)
    writer.WriteMember(KEYWORD_ALLOW_HQ_REORG, true);
  writer.WriteMember(KEYWORD_STANCE, m_Stance);
  writer.WriteMember(KEYWORD_AIR_STANCE, m_AirStance);
  writer.WriteMember(KEYWORD_NAVAL_STANCE, m_NavalStance);
  WriteNonEmpty(writer, KEYWORD_PATH, m_Path);
  WriteNonEmpty(writer, KEYWORD_PATH2, m_Path2);
  writer.WriteMember(KEYWORD_OUR_POWER, m_OurPower);
  writer.WriteMember(KEYWORD_THEIR_POWER, m_TheirPower);
  writer.WriteMember(KEYWORD_EMBARK, m_Embark);
  writer.WriteMember(KEYWORD_DEBARK, m_Debark);
  WriteProvinceList(writer, KEYWORD_OPS_AREA, m_OpsArea);
  WriteProvinceList(writer, KEYWORD_FALLBACK_LINE, m_FallbackLine);
  // One key per objective; ReadMember adds an objective for each key it meets.
  for (const CObjective& objective : m_Objectives)
    writer.WriteMember(KEYWORD_OBJECTIVE, objective);
  // The position in the list is the sub-unit type index, so zeros are written as well, and a saved
  // list fits only the same order of types.
  WriteNonEmpty(writer, KEYWORD_MIN, m_Forces);
}

void CUnitPlan::ReadMember(ScriptReader& reader, int32_t key)
{
  std::vector<int32_t> values;
  switch (key)
  {
  case KEYWORD_ACTIVE: reader.ReadBool(m_Active); return;
  case KEYWORD_ALLOW_HQ_REORG: reader.ReadBool(m_AllowHQReorganisation); return;
  case KEYWORD_STANCE: reader.ReadInt(m_Stance); return;
  case KEYWORD_AIR_STANCE: reader.ReadInt(m_AirStance); return;
  case KEYWORD_NAVAL_STANCE: reader.ReadInt(m_NavalStance); return;
  case KEYWORD_EMBARK: reader.ReadInt(m_Embark); return;
  case KEYWORD_DEBARK: reader.ReadInt(m_Debark); return;
  case KEYWORD_OUR_POWER: reader.ReadFixedPoint(m_OurPower); return;
  case KEYWORD_THEIR_POWER: reader.ReadFixedPoint(m_TheirPower); return;
  case KEYWORD_PATH:
  case KEYWORD_PATH2:
    // Paths are replaced by what is read, while the two province lists below are appended to.
    ReadIntegerList(reader, values);
    (key == KEYWORD_PATH ? m_Path : m_Path2) = KeepProvinceIds(values);
    return;
  case KEYWORD_OPS_AREA:
  case KEYWORD_FALLBACK_LINE:
    ReadIntegerList(reader, values);
    AppendProvinces(values, key == KEYWORD_OPS_AREA ? m_OpsArea : m_FallbackLine);
    return;
  case KEYWORD_OBJECTIVE:
  {
    CObjective objective;
    reader.ReadObject(objective);
    // The province can be checked only after the whole objective has been read. For an unknown one
    // KeepProvinceIds is called just for its log message, and the result is ignored.
    if (IsProvinceOfTable(objective.GetProvince()))
      m_Objectives.push_back(objective);
    else
      KeepProvinceIds({objective.GetProvince()});
    return;
  }
  case KEYWORD_OBJECTIVES:
    // The older form: (province, priority, hold) in threes; an incomplete three at the end is left out.
    ReadIntegerList(reader, values);
    // Seven values give objectives at 0 and 3. Hold is set by exactly 1, and invasion becomes 0
    // because the threes carry none.
    for (size_t i = 0; i + 3 <= values.size(); i += 3)
      if (!KeepProvinceIds({values[i]}).empty())
        m_Objectives.emplace_back(values[i], values[i + 1], values[i + 2] == 1, 0);
    return;
  case KEYWORD_MIN:
    ReadIntegerList(reader, m_Forces);
    // Cuts off slots beyond the known types; without a database the count is 0 and the list
    // becomes empty. A shorter list stays short until GrowForces runs.
    if (m_Forces.size() > UnitTypeCount())
      m_Forces.resize(UnitTypeCount());
    return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// --- Stance texts ---

namespace
{
CString StanceText(std::span<const char* const> keys, int32_t stance, bool description)
{
  // A stance outside the table, as a read plan may hold, gives an empty text instead of an access
  // past the end.
  if (stance < 0 || static_cast<size_t>(stance) >= keys.size())
    return CString();
  CString key(keys[static_cast<size_t>(stance)]);
  if (description)
    key += "_DESC";
  return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
}

// The position is the stance number that plans store and StanceFactor switches on: 2 is defend, 3
// attack, 4 blitz. Reordering would change the meaning of saved plans.
constexpr std::array<const char*, 5> LAND_STANCES = {"STANCE_WITHDRAW", "STANCE_PREPARE", "STANCE_DEFEND",
                                                     "STANCE_ATTACK", "STANCE_BLITZ"};
// Air and naval stances have no withdraw entry and start at prepare, so defend is 1 here but 2 on
// land.
constexpr std::array<const char*, 3> AIR_STANCES = {"STANCE_AIR_PREPARE", "STANCE_AIR_DEFEND", "STANCE_AIR_ATTACK"};
constexpr std::array<const char*, 3> NAVAL_STANCES = {"STANCE_NAVAL_PREPARE", "STANCE_NAVAL_DEFEND",
                                                      "STANCE_NAVAL_ATTACK"};
} // namespace

CString GetPlanStanceName(int32_t stance) { return StanceText(LAND_STANCES, stance, false); }
CString GetPlanStanceDescription(int32_t stance) { return StanceText(LAND_STANCES, stance, true); }
CString GetAirStanceName(int32_t stance) { return StanceText(AIR_STANCES, stance, false); }
CString GetAirStanceDescription(int32_t stance) { return StanceText(AIR_STANCES, stance, true); }
CString GetNavalStanceName(int32_t stance) { return StanceText(NAVAL_STANCES, stance, false); }
CString GetNavalStanceDescription(int32_t stance) { return StanceText(NAVAL_STANCES, stance, true); }

// --- Force requirements ---

int32_t GetPlanSize(const CUnit& unit)
{
  switch (unit.GetUnitKind())
  {
  case CUnit::KIND_DIVISION: return 3;
  case CUnit::KIND_ARMY: return 27;
  case CUnit::KIND_THEATRE:
  {
    // Sums the children, with nested theatres in turn: an army and a division give 27 + 3 = 30. A
    // theatre whose children add up to less than 9 still counts as 9.
    int32_t size = 0;
    for (const CUnit* child : unit.GetChildren())
      size += GetPlanSize(*child);
    return std::max(size, 9);
  }
  default: return 0;
  }
}

namespace
{
// The first available type of the chain, else the infantry type; null only without an infantry type.
const CSubUnitDefinition* FirstAvailable(const CSubUnitDataBase& database, const CCountry* owner,
                                         std::initializer_list<ENamedSubUnit> chain)
{
  // The order of the chain is the order of preference. Without an owner nothing is available and
  // the infantry type is returned.
  for (const ENamedSubUnit name : chain)
    if (const CSubUnitDefinition* type = database.GetNamedSubUnit(name))
      if (type->IsValid() && owner != nullptr && owner->GetTechnologyStatus().IsUnitAvailable(*type))
        return type;
  // This fallback is not checked for availability, so callers that care must check it themselves.
  return database.GetNamedSubUnit(NAMED_INFANTRY_BRIGADE);
}

// What a sub-unit adds to a power estimate: its type's combat value by its organisation and strength ratios.
// The leader bonus of the maximum organisation depends on the sub-unit's unit alone, so the walk keeps the last
// unit's bonus instead of asking for it once per sub-unit.
class CSubUnitValuer
{
public:
  CFixedPoint Value(const CSubUnit& subUnit)
  {
    // The flag is needed beside the pointer: a first sub-unit without a unit would match the
    // initial null and be valued with a bonus never asked for.
    if (!m_Valid || subUnit.GetUnit() != m_Unit)
    {
      m_Unit = subUnit.GetUnit();
      m_Bonus = subUnit.GetLeaderOrganisationBonus();
      m_Valid = true;
    }
    // A type worth 10 at organisation 30 of 60 and half strength counts 10 * (0.5 * 0.5) = 2.5.
    const CFixedPoint organisation = subUnit.GetOrganisation() / subUnit.CalcMaxOrganisation(m_Bonus);
    return subUnit.GetDefinition().GetCombatValue() * (organisation * subUnit.GetStrengthRatio());
  }

private:
  const CUnit* m_Unit = nullptr;
  CFixedPoint m_Bonus;
  bool m_Valid = false;
};

// The tallies of the open scopes, by unit; a deque keeps each one in place while the trees below are tallied.
struct STallyMemo
{
  int32_t depth = 0;
  std::unordered_map<const CUnit*, SSubUnitTally*> byUnit;
  std::deque<SSubUnitTally> pool;
  // Number of pool entries in use; those beyond it are left from earlier scopes and wait to be
  // reused.
  size_t used = 0;

  SSubUnitTally& Take(size_t typeCount)
  {
    if (used == pool.size())
      pool.emplace_back();
    SSubUnitTally& tally = pool[used++];
    // The counts buffer is taken out before the tally is reset and put back afterwards, so a
    // reused entry keeps its allocation.
    std::vector<int32_t> counts = std::move(tally.counts);
    tally = SSubUnitTally();
    counts.assign(typeCount, 0);
    tally.counts = std::move(counts);
    return tally;
  }
};

STallyMemo& TallyMemo()
{
  // One memo per thread, so tallies need no lock, but a scope opened on one thread does nothing
  // for another.
  thread_local STallyMemo memo;
  return memo;
}

// The named types the groups compare against, found once per tally.
struct STallyTypes
{
  const CSubUnitDataBase& database;
  const CSubUnitDefinition* bomber;
  const CSubUnitDefinition* fighter;
};

bool IsNamedType(const CSubUnitDefinition* type, const CSubUnitDefinition* named)
{
  // Compared by index, not by address. A named type that is null or invalid matches nothing.
  return named != nullptr && named->IsValid() && type->GetIndex() == named->GetIndex();
}

// Declared ahead because AddTree and TallyOf call each other.
SSubUnitTally& TallyOf(const CUnit& unit, const STallyTypes& types);

// The unit's own sub-units, then its children's trees: a theatre's or army's by its kept tally, any other's walked.
// The children's lines are asked for before the unit's own sub-units are visited, so the misses of siblings overlap.
void AddTree(const CUnit& unit, SSubUnitTally& into, const STallyTypes& types)
{
  for (const CUnit* child : unit.GetChildren())
  {
    PrefetchForRead(&child->GetSubUnits());
    PrefetchForRead(&child->GetChildren());
  }
  CSubUnitValuer valuer;
  const std::vector<std::unique_ptr<CSubUnit>>& subUnits = unit.GetSubUnits();
  for (size_t i = 0; i < subUnits.size(); ++i)
  {
    if (i + 4 < subUnits.size())
      PrefetchForRead(subUnits[i + 4].get());
    const CSubUnit& subUnit = *subUnits[i];
    const int32_t index = subUnit.GetDefinition().GetIndex();
    if (index >= 0 && static_cast<size_t>(index) < into.counts.size())
      ++into.counts[static_cast<size_t>(index)];
    const CSubUnitDefinition* type = types.database.GetSubUnitByIndex(index);
    // A type the database does not know joins no group and adds no power.
    if (type == nullptr)
      continue;
    if (type->IsLand())
    {
      switch (type->GetBrigadeClass())
      {
      case 3: ++into.armour; break;
      case 4: ++into.fast; break;
      // A mountain brigade counts in both groups: two of class 6 and three of class 1 give
      // mountain 2, infantry 5. ComputeForces relies on this when it subtracts the infantry held
      // from the whole rest.
      case 6:
        ++into.mountain;
        ++into.infantry;
        break;
      case 1:
      case 2:
      case 5:
      case 7: ++into.infantry; break;
      default: break;
      }
    }
    else if (IsNamedType(type, types.bomber))
      ++into.bombers;
    else if (IsNamedType(type, types.fighter))
      ++into.fighters;
    // The sum wraps as every fixed-point sum does, so it is the same in any order.
    into.power += valuer.Value(subUnit);
  }
  for (const CUnit* child : unit.GetChildren())
  {
    // Depends on the order of the kinds, with theatre and army placed before division. The others
    // are added straight into this tally and get no entry of their own.
    if (child->GetUnitKind() >= CUnit::KIND_DIVISION)
    {
      AddTree(*child, into, types);
      continue;
    }
    // This call may add entries to the pool; the reference to the caller's own tally survives
    // because a deque does not move its elements when it grows at the end.
    const SSubUnitTally& below = TallyOf(*child, types);
    into.armour += below.armour;
    into.infantry += below.infantry;
    into.mountain += below.mountain;
    into.fast += below.fast;
    into.bombers += below.bombers;
    into.fighters += below.fighters;
    into.power += below.power;
    for (size_t k = 0; k < into.counts.size() && k < below.counts.size(); ++k)
      into.counts[k] += below.counts[k];
  }
}

SSubUnitTally& TallyOf(const CUnit& unit, const STallyTypes& types)
{
  STallyMemo& memo = TallyMemo();
  if (const auto found = memo.byUnit.find(&unit); found != memo.byUnit.end())
    return *found->second;
  SSubUnitTally& tally = memo.Take(static_cast<size_t>(types.database.GetCount()));
  // The map holds pointers into the pool, so both must be emptied together, as the scope's
  // destructor does.
  memo.byUnit.emplace(&unit, &tally);
  AddTree(unit, tally, types);
  return tally;
}

// Buffers the refresh of every theatre reuses instead of allocating: a mark per province taken in the current
// pass, the verdict on each country by its index and the stages of the walk over the enemies.
struct SEnemyScratch
{
  std::vector<uint32_t> taken;
  uint32_t pass = 0;
  std::vector<int8_t> friendly;
  std::vector<const CProvince*> neighbours;
  std::vector<const CUnit*> units;
  std::vector<const CSubUnit*> subUnits;

  void Begin(size_t provinces)
  {
    neighbours.clear();
    units.clear();
    subUnits.clear();
    if (taken.size() < provinces)
      taken.resize(provinces, 0);
    // Raising the pass number voids the old marks without touching them. When it wraps to 0, the
    // value of provinces never taken, the marks are cleared and counting restarts at 1.
    if (++pass == 0)
    {
      std::fill(taken.begin(), taken.end(), 0);
      pass = 1;
    }
    // -1 means not asked yet, 0 no friend, 1 friend. The verdicts belong to one owner, so they are
    // forgotten for the next plan.
    std::fill(friendly.begin(), friendly.end(), int8_t{-1});
  }

  // The id must be below the province count given to Begin.
  bool IsTaken(size_t id) const { return taken[id] == pass; }
  void Take(size_t id) { taken[id] = pass; }
};

const CSubUnitDefinition* DatabaseTypeOf(const CSubUnitDataBase& database, const CSubUnit& subUnit)
{
  return database.GetSubUnitByIndex(subUnit.GetDefinition().GetIndex());
}

bool IsMountain(const CProvince& province)
{
  const CProvinceTemplate* provinceTemplate = province.GetTemplate();
  return provinceTemplate != nullptr && provinceTemplate->GetTerrain() != nullptr &&
         provinceTemplate->GetTerrain()->IsMountain();
}

// v × 0.005 for the first entry of the list when its value is above 0; below zero for none.
int64_t FirstValueReadiness(const CCountryValueList& list)
{
  if (list.IsEmpty() || list.GetEntries().front()->GetValue() <= 0)
    return -1;
  // A value of 100 gives raw 500, or 0.5, and 200 gives a full 1. The 64-bit product cannot
  // overflow for a 32-bit value.
  return int64_t{list.GetEntries().front()->GetValue()} * 1000 * 1000 / 200000;
}

} // namespace

// Scopes may nest: the depth counts them, and tallies made in an inner scope stay for the outer
// one.
CSubUnitTallyScope::CSubUnitTallyScope() { ++TallyMemo().depth; }

CSubUnitTallyScope::~CSubUnitTallyScope()
{
  STallyMemo& memo = TallyMemo();
  if (--memo.depth > 0)
    return;
  // Only the outermost scope gets here. The pool keeps its entries, so the next scope reuses their
  // buffers.
  memo.byUnit.clear();
  memo.used = 0;
}

// The result lives in the memo: hold a scope open for as long as the reference is used. The
// sub-unit database must exist.
const SSubUnitTally& TallySubUnitTree(const CUnit& unit)
{
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  const STallyTypes types{database, database.GetNamedSubUnit(NAMED_BOMBER_STRIKE), database.GetNamedSubUnit(NAMED_FIGHTER)};
  return TallyOf(unit, types);
}

CFixedPoint GetPlanReadiness(const CCountry& owner)
{
  if (owner.IsAtWar())
    return CFixedPoint::One();
  // The peace-time default is 0.2. A threat replaces it even when lower: a threat of 10 gives raw
  // 50, and with nobody antagonized the clamp lifts that to 100, or 0.1.
  int64_t raw = 200;
  const CAIStrategy& strategy = owner.GetAIStrategy();
  if (const int64_t threat = FirstValueReadiness(strategy.GetThreats()); threat >= 0)
    raw = threat;
  raw = std::max(raw, FirstValueReadiness(strategy.GetAntagonizeList()));
  return CFixedPoint::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(raw, 100, 1000)));
}

namespace
{

CFixedPoint StanceFactor(int32_t stance)
{
  switch (stance)
  {
  case 2: return CFixedPoint::FromRaw(1500);
  case 3: return CFixedPoint::FromRaw(2000);
  case 4: return CFixedPoint::FromRaw(2500);
  default: return CFixedPoint::One();
  }
}

// The peace-time cap on the divisions a plan asks for, by the size of the economy and the place in a faction.
int32_t PeaceLimit(const CCountry& owner)
{
  // A rating of 50 is raw 50000 and gives 5; a faction leader gets 50, and 200 if his ideology is
  // outside the allies' group. A rating below 10 gives 0, which ComputeForces raises to its
  // minimum of 3.
  int64_t cap = owner.GetEconomyRating().GetRaw() / 10000;
  if (owner.HasFaction())
    cap *= owner.IsFactionLeader() ? 10 : 4;
  const CIdeologyDataBase* ideologies = CIdeologyDataBase::GetInstance();
  const CIdeologyGroup* allies = ideologies != nullptr ? ideologies->GetAlliesGroup() : nullptr;
  if (owner.GetRulingIdeology().GetGroup() != allies)
    cap *= 4;
  return static_cast<int32_t>(std::min<int64_t>(cap, INT32_MAX));
}

int32_t Trunc(int32_t count, CFixedPoint factor) { return (CFixedPoint(count) * factor).GetTruncated(); }

// Amounts of zero or less are ignored, so holding more than needed asks for nothing and never
// lowers another request. A negative index turns into a huge size_t and fails the bound.
void Grow(std::vector<int32_t>& forces, const CSubUnitDefinition* type, int32_t amount)
{
  // A world without the type (the null type stands for it) asks for none.
  if (type != nullptr && type->IsValid() && amount > 0 && static_cast<size_t>(type->GetIndex()) < forces.size())
    forces[static_cast<size_t>(type->GetIndex())] += amount;
}

struct SEnemy
{
  int32_t land = 0;
  int32_t armour = 0;
  int32_t fast = 0;
  int32_t air = 0;
  // These two count provinces, not sub-units: mountains inside the operations area and mountains
  // among the hostile neighbours.
  int32_t mountainOps = 0;
  int32_t mountainEnemy = 0;
};
} // namespace

void CUnitPlan::ComputeForces(const CUnit& unit)
{
  // Cleared before the early return below, so a plan that cannot be computed asks for nothing
  // instead of keeping old numbers.
  m_OurPower = CFixedPoint();
  m_TheirPower = CFixedPoint();
  GrowForces();
  std::fill(m_Forces.begin(), m_Forces.end(), 0);
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CGameState* state = CCurrentGameState::GetExisting();
  const CCountry* owner = unit.GetOwner().GetCountry();
  if (database == nullptr || state == nullptr || owner == nullptr)
    return;

  const CSubUnitDefinition* fastType = FirstAvailable(
      *database, owner, {NAMED_HEAVY_MECHANIZED_BRIGADE, NAMED_LIGHT_MECHANIZED_BRIGADE, NAMED_CAVALRY_BRIGADE});
  // If nothing in the chain is available, the infantry type stands in and the armour share is
  // asked of it.
  const CSubUnitDefinition* armourType =
      FirstAvailable(*database, owner,
                     {NAMED_ARMOR_BRIGADE, NAMED_ARMORED_ENGINEER_BRIGADE, NAMED_HEAVY_MECHANIZED_BRIGADE,
                      NAMED_MOTORIZED_BRIGADE});
  const CSubUnitDefinition* mountainType = FirstAvailable(*database, owner, {NAMED_BERGSJAEGER_BRIGADE});
  const CSubUnitDefinition* infantryType = database->GetNamedSubUnit(NAMED_INFANTRY_BRIGADE);
  const CSubUnitDefinition* bomberType = database->GetNamedSubUnit(NAMED_BOMBER_STRIKE);
  const CSubUnitDefinition* fighterType = database->GetNamedSubUnit(NAMED_FIGHTER);

  // What the unit holds already, from the tree's tally.
  const CSubUnitTallyScope tallies;
  // Refers into the memo, so the scope above must be declared first and live to the end of the
  // method.
  const SSubUnitTally& held = TallySubUnitTree(unit);
  m_OurPower = held.power;
  CSubUnitValuer valuer;
  thread_local SEnemyScratch scratch;

  // Enemies around the operations area, each neighbour taken once; the verdict on each country is kept, by its
  // index, for the computation. The walk is bound by memory: it goes in stages over flat lists (neighbours, their
  // units, the enemies' sub-units), each step asking for the lines of one further on, in the plain walk's order.
  SEnemy enemy;
  scratch.Begin(state->GetProvinces().size());
  std::vector<int8_t>& friendly = scratch.friendly;
  const auto isFriend = [&](const CCountryTag& tag)
  {
    // Tags with a negative index share slot 0 with index 0.
    const size_t index = static_cast<size_t>(std::max(tag.GetIndex(), 0));
    if (index >= friendly.size())
      friendly.resize(index + 1, -1);
    if (friendly[index] < 0)
      friendly[index] = owner->IsFriend(tag, true) ? 1 : 0;
    return friendly[index] == 1;
  };
  for (const CProvince* province : m_OpsArea)
  {
    if (IsMountain(*province))
      ++enemy.mountainOps;
    if (province->GetTemplate() == nullptr)
      continue;
    const auto& adjacencies = province->GetTemplate()->GetAdjacencies();
    for (const CAdjacency& adjacency : adjacencies)
      if (const CProvince* neighbour = state->GetProvince(adjacency.neighbour))
        PrefetchForRead(&neighbour->GetController());
    for (const CAdjacency& adjacency : adjacencies)
    {
      if (adjacency.kind == ADJACENCY_IMPASSABLE)
        continue;
      const CProvince* neighbour = state->GetProvince(adjacency.neighbour);
      // The mark is read before the template, whose line a neighbour taken already need not wait for.
      if (neighbour == nullptr || isFriend(neighbour->GetController()) ||
          scratch.IsTaken(static_cast<size_t>(adjacency.neighbour)) || neighbour->GetTemplate() == nullptr ||
          !neighbour->GetTemplate()->IsLand())
        continue;
      // Without the mark, a province bordering two provinces of the area would have its units
      // counted twice. A hostile province inside the area is met this way too if it borders
      // another one of the area.
      scratch.Take(static_cast<size_t>(adjacency.neighbour));
      if (IsMountain(*neighbour))
        ++enemy.mountainEnemy;
      scratch.neighbours.push_back(neighbour);
    }
  }
  // A unit list is a chain of nodes: its province's line, its head and the node after are asked for in turn.
  const std::vector<const CProvince*>& neighbours = scratch.neighbours;
  for (size_t i = 0; i < neighbours.size(); ++i)
  {
    if (i + 16 < neighbours.size())
      PrefetchForRead(&neighbours[i + 16]->GetUnits());
    if (i + 8 < neighbours.size())
      if (const auto* head = neighbours[i + 8]->GetUnits().GetHead())
        PrefetchForRead(head);
    if (i + 4 < neighbours.size())
      if (const auto* head = neighbours[i + 4]->GetUnits().GetHead())
      {
        PrefetchForRead(head->value);
        if (head->next != nullptr)
          PrefetchForRead(head->next);
      }
    for (const CUnit* other : neighbours[i]->GetUnits())
      scratch.units.push_back(other);
  }
  ForEachPrefetched(
      scratch.units,
      [](const CUnit& other)
      {
        PrefetchForRead(&other.GetOwner());
        PrefetchForRead(&other.GetSubUnits());
      },
      [&](const CUnit& other)
      {
        // Decided by the unit's owner, not the province's controller: a friend's unit standing in
        // a hostile province is no enemy.
        if (isFriend(other.GetOwner()))
          return;
        for (const std::unique_ptr<CSubUnit>& subUnit : other.GetSubUnits())
          scratch.subUnits.push_back(subUnit.get());
      });
  // A sub-unit's own copy of its type is a line further on from the sub-unit's.
  const std::vector<const CSubUnit*>& subUnits = scratch.subUnits;
  for (size_t i = 0; i < subUnits.size(); ++i)
  {
    if (i + 16 < subUnits.size())
      PrefetchForRead(subUnits[i + 16]);
    if (i + 8 < subUnits.size())
      PrefetchForRead(&subUnits[i + 8]->GetDefinition());
    const CSubUnit& subUnit = *subUnits[i];
    const CSubUnitDefinition* type = DatabaseTypeOf(*database, subUnit);
    // Naval sub-units add neither to the counts nor to their power.
    if (type == nullptr || type->IsNaval())
      continue;
    if (type->IsAir())
      ++enemy.air;
    else if (type->IsLand())
    {
      ++enemy.land;
      // The same classes as in AddTree, 3 for armour and 4 for fast, so that enemy counts and held
      // counts compare.
      const int32_t brigadeClass = type->GetBrigadeClass();
      enemy.armour += brigadeClass == 3 ? 1 : 0;
      enemy.fast += brigadeClass == 4 ? 1 : 0;
    }
    else
      continue;
    m_TheirPower += valuer.Value(subUnit);
  }

  const CFixedPoint readiness = GetPlanReadiness(*owner);
  const CFixedPoint stance = StanceFactor(m_Stance);
  // Ten enemy land sub-units under stance 3 (factor 2) give local 20. The extension is 1.5 * 2 =
  // 3, so extended is 60: the stance enters the wider figure twice.
  const int32_t local = Trunc(enemy.land, stance);
  const int32_t localArmour = Trunc(enemy.armour, stance);
  const int32_t localFast = Trunc(enemy.fast, stance);
  const CFixedPoint extension = CFixedPoint::FromRaw(1500) * stance;
  const int32_t extended = Trunc(local, extension);
  const int32_t extendedArmour = Trunc(localArmour, extension);
  const int32_t extendedFast = Trunc(localFast, extension);
  // Three mountain sub-units per mountain province, going by the larger of the two counts.
  const int32_t mountainNeed = 3 * std::max(enemy.mountainOps, enemy.mountainEnemy);

  int32_t divisions = Trunc(GetPlanSize(unit), readiness);
  // In peace the economy caps the plan, yet at least 3 remain. In war neither limit applies.
  if (!owner->IsAtWar())
    divisions = std::max(std::min(divisions, PeaceLimit(*owner)), 3);
  // Two measures run side by side, a wide one and a near one, and each request takes the smaller.
  // An army at war facing those ten has total max(27, 60) = 60 and half max(13, 20) = 20.
  const int32_t total = std::max(divisions, extended);
  const int32_t half = std::max(divisions / 2, local);

  // Land: armour, fast, then the infantry-like rest, the mountain type first while the mountains ask for it.
  const bool armourAvailable =
      armourType != nullptr && armourType->IsValid() && owner->GetTechnologyStatus().IsUnitAvailable(*armourType);
  // The fifth is planned only if the type is available; otherwise the share merely answers the
  // enemy's armour.
  const int32_t armourWide = std::max(armourAvailable ? total / 5 : 0, extendedArmour);
  const int32_t armourNear = std::max(armourAvailable ? half / 5 : 0, localArmour);
  Grow(m_Forces, armourType, std::min(armourWide, armourNear) - held.armour);
  const int32_t fastWide = std::max(total / 4, extendedFast);
  const int32_t fastNear = std::max(half / 4, localFast);
  Grow(m_Forces, fastType, std::min(fastWide, fastNear) - held.fast);
  // With 60 and 20 and no enemy armour or fast units, the shares are 12 and 15 wide, 4 and 5 near,
  // so the rest is min(33, 11) = 11 less the infantry held. A negative rest skips the loop.
  const int32_t rest = std::min(total - fastWide - armourWide, half - fastNear - armourNear) - held.infantry;
  for (int32_t k = 0; k < rest; ++k)
    Grow(m_Forces, mountainNeed - k >= held.mountain ? mountainType : infantryType, 1);

  // Air.
  const bool army = unit.GetUnitKind() == CUnit::KIND_ARMY;
  // A theatre at war without enemy aircraft has air 9 and near 4, so fighters 3 and 1: it asks for
  // min(6, 3) = 3 bombers and min(3, 1) = 1 fighter, less those held.
  int32_t air = Trunc(army ? 3 : 9, readiness);
  int32_t airNear = air / 2;
  // An army's near figure has no such floor: at readiness 0.2 and without enemy aircraft it stays
  // 0, and nothing is asked for.
  if (army)
    air = std::max(air, 1);
  else
  {
    air = std::max(air, 3);
    airNear = std::max(airNear, 1);
  }
  // Enemy aircraft raise both figures alike: against 12 of them a theatre plans 8 bombers and 4
  // fighters.
  air = std::max(air, enemy.air);
  airNear = std::max(airNear, enemy.air);
  const int32_t fighters = air / 3;
  const int32_t fightersNear = airNear / 3;
  Grow(m_Forces, bomberType, std::min(air - fighters, airNear - fightersNear) - held.bombers);
  Grow(m_Forces, fighterType, std::min(fighters, fightersNear) - held.fighters);
}

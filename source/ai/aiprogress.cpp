#include "ai/aiprogress.h"

#include "ai/ai.h"
#include "ai/aiprovinces.h"
#include "ai/aiunit.h"
#include "country/country.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/gamestate.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <bit>
#include <map>
#include <memory>

namespace
{
// The save body's key of one country's block.
constexpr int32_t KEY_AI_UNITS = KEYWORD_AI_UNITS;
// Each agent's lists by kind: the land lists under "army", the fleets' under "navy", the air units' under "air".
struct SListGroup
{
  int32_t key;
  int32_t first;
  int32_t count;
};
constexpr SListGroup LIST_GROUPS[] = {{KEYWORD_ARMY, SSavedAgent::LIST_ARMIES, 6},
                                      {KEYWORD_NAVY, SSavedAgent::LIST_NAVIES, 2},
                                      {KEYWORD_AIR, SSavedAgent::LIST_AIR_UNIT_SET, 2}};

int32_t Bits(uint32_t value) { return static_cast<int32_t>(value); }
int32_t Bits(float value) { return std::bit_cast<int32_t>(value); }

void AppendId(std::vector<int32_t>& out, const CID& id)
{
  out.push_back(Bits(id.GetType()));
  out.push_back(Bits(id.GetNumber()));
}

CID IdAt(const std::vector<int32_t>& values, size_t at)
{
  return CID(static_cast<uint32_t>(values[at]), static_cast<uint32_t>(values[at + 1]));
}

// The agent's block: the lists of a group written as their sizes, then each list's ids.
struct SAgentBlock : CPersistent
{
  // Written from the first, read into the second.
  const SSavedAgent& source;
  SSavedAgent* target = nullptr;
  bool bad = false;

  explicit SAgentBlock(const SSavedAgent& saved) : source(saved) {}
  explicit SAgentBlock(SSavedAgent& read) : source(read), target(&read) {}

  void WriteMembers(ScriptWriter& writer) const override
  {
    writer.WriteMember(KEYWORD_THEATRE, source.theatre);
    if (!source.unit.IsNull())
    {
      std::vector<int32_t> unit;
      AppendId(unit, source.unit);
      WriteIntegerList(writer, KEYWORD_UNIT, unit);
    }
    writer.WriteMember(KEYWORD_FLAGS, source.flags);
    if (source.divisionsAbroad != 0)
      writer.WriteMember(KEYWORD_DIVISION, source.divisionsAbroad);
    for (const SListGroup& group : LIST_GROUPS)
    {
      std::vector<int32_t> values;
      for (int32_t list = group.first; list < group.first + group.count; ++list)
        values.push_back(static_cast<int32_t>(source.lists[static_cast<size_t>(list)].size()));
      for (int32_t list = group.first; list < group.first + group.count; ++list)
        for (const CID& id : source.lists[static_cast<size_t>(list)])
          AppendId(values, id);
      WriteIntegerList(writer, group.key, values);
    }
    if (!source.invasionTargets.empty())
      WriteIntegerList(writer, KEYWORD_INVASION, source.invasionTargets);
  }

  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    std::vector<int32_t> values;
    switch (key)
    {
    case KEYWORD_THEATRE:
      reader.ReadInt(target->theatre, 0, INT32_MAX);
      return;
    case KEYWORD_UNIT:
      ReadIntegerList(reader, values);
      if (values.size() == 2)
        target->unit = IdAt(values, 0);
      else
      {
        reader.ReportMalformed();
        bad = true;
      }
      return;
    case KEYWORD_FLAGS:
      reader.ReadUInt(target->flags);
      return;
    case KEYWORD_DIVISION:
      reader.ReadInt(target->divisionsAbroad, 0, INT32_MAX);
      return;
    case KEYWORD_INVASION:
      ReadIntegerList(reader, values);
      target->invasionTargets = values;
      return;
    default:
      break;
    }
    for (const SListGroup& group : LIST_GROUPS)
      if (key == group.key)
      {
        ReadIntegerList(reader, values);
        ReadGroup(reader, group, values);
        return;
      }
    CPersistent::ReadMember(reader, key);
  }

  // Sizes that do not add up to the ids given leave the group's lists empty: the agent sorts at its next pass.
  void ReadGroup(ScriptReader& reader, const SListGroup& group, const std::vector<int32_t>& values)
  {
    const auto count = static_cast<size_t>(group.count);
    size_t ids = 0;
    bool fits = values.size() >= count;
    for (size_t list = 0; fits && list < count; ++list)
    {
      fits = values[list] >= 0 && static_cast<size_t>(values[list]) <= values.size();
      ids += fits ? static_cast<size_t>(values[list]) : 0;
    }
    if (!fits || values.size() != count + 2 * ids)
    {
      reader.ReportMalformed();
      bad = true;
      return;
    }
    size_t at = count;
    for (size_t list = 0; list < count; ++list)
    {
      std::vector<CID>& out = target->lists[static_cast<size_t>(group.first) + list];
      out.clear();
      for (int32_t index = 0; index < values[list]; ++index, at += 2)
        out.push_back(IdAt(values, at));
    }
  }
};

std::map<const CGameState*, std::vector<SSavedCountryAI>>& Held()
{
  static std::map<const CGameState*, std::vector<SSavedCountryAI>> held;
  return held;
}
} // namespace

void SSavedCountryAI::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, country);
  if (!destinations.empty())
  {
    // Triples: the unit id's type and number, the province.
    std::vector<int32_t> values;
    for (const auto& [unit, province] : destinations)
    {
      AppendId(values, unit);
      values.push_back(province);
    }
    WriteIntegerList(writer, KEYWORD_TARGET, values);
  }
  if (!records.empty())
  {
    // The unit id, the marks, the attack score's and the open threats' bits.
    std::vector<int32_t> values;
    for (const SSavedUnitRecord& record : records)
    {
      AppendId(values, record.unit);
      values.push_back(Bits(record.marks));
      values.push_back(Bits(record.attackScore));
      values.push_back(Bits(record.openThreats));
    }
    WriteIntegerList(writer, KEYWORD_SCORE, values);
  }
  for (const SSavedAgent& agent : agents)
    writer.WriteMember(KEYWORD_PLAN, SAgentBlock(agent));
}

void SSavedCountryAI::ReadMember(ScriptReader& reader, int32_t key)
{
  std::vector<int32_t> values;
  switch (key)
  {
  case KEYWORD_ID:
    reader.ReadInt(country, 0, INT32_MAX);
    return;
  case KEYWORD_TARGET:
    ReadIntegerList(reader, values);
    if (values.size() % 3 != 0)
    {
      reader.ReportMalformed();
      return;
    }
    for (size_t at = 0; at < values.size(); at += 3)
      destinations.emplace_back(IdAt(values, at), values[at + 2]);
    return;
  case KEYWORD_SCORE:
    ReadIntegerList(reader, values);
    if (values.size() % 5 != 0)
    {
      reader.ReportMalformed();
      return;
    }
    for (size_t at = 0; at < values.size(); at += 5)
      records.push_back({IdAt(values, at), static_cast<uint32_t>(values[at + 2]), std::bit_cast<float>(values[at + 3]),
                         std::bit_cast<float>(values[at + 4])});
    return;
  case KEYWORD_PLAN:
  {
    SSavedAgent agent;
    SAgentBlock block(agent);
    reader.ReadObject(block);
    if (!block.bad)
      agents.push_back(std::move(agent));
    return;
  }
  default:
    CPersistent::ReadMember(reader, key);
  }
}

void WriteAIProgress(const CGameState& state, ScriptWriter& writer)
{
  const auto held = Held().find(&state);
  for (const CCountry* country : state.GetCountries())
  {
    if (country == nullptr)
      continue;
    SSavedCountryAI saved;
    saved.country = country->GetCountryTag().GetIndex();
    if (const CTorAI* ai = country->GetAI())
      ai->SaveProgress(saved);
    else if (held != Held().end())
      for (const SSavedCountryAI& entry : held->second)
        if (entry.country == saved.country)
          saved = entry;
    if (!saved.IsEmpty())
      writer.WriteMember(KEY_AI_UNITS, saved);
  }
}

void ReadAIProgress(CGameState& state, ScriptReader& reader)
{
  SSavedCountryAI saved;
  reader.ReadObject(saved);
  if (saved.country <= 0 || saved.country >= state.GetCountryCount())
  {
    reader.ReportMalformed();
    return;
  }
  std::vector<SSavedCountryAI>& held = Held()[&state];
  for (SSavedCountryAI& entry : held)
    if (entry.country == saved.country)
    {
      entry = std::move(saved);
      return;
    }
  held.push_back(std::move(saved));
}

void RestoreAIProgress(CGameState& state)
{
  const auto held = Held().find(&state);
  if (held == Held().end())
    return;
  for (const SSavedCountryAI& saved : held->second)
  {
    const CCountry* country = state.GetCountries()[static_cast<size_t>(saved.country)];
    if (CTorAI* ai = country != nullptr ? country->GetAI() : nullptr)
      ai->RestoreProgress(saved);
  }
  Held().erase(held);
}

void ForgetAIProgress(const CGameState& state) { Held().erase(&state); }

// --- The country AI ---

void CTorAI::SaveProgress(SSavedCountryAI& out) const
{
  out.country = m_Tag.GetIndex();
  for (const auto& [unit, province] : m_Destinations)
    out.destinations.emplace_back(CID(unit.first, unit.second), province);
  for (const auto& [unit, record] : m_UnitRecords)
  {
    SSavedUnitRecord saved{CID(unit.first, unit.second), 0, record.attackScore, record.openThreats};
    saved.marks = (record.reserve ? SSavedUnitRecord::RESERVE : 0) |
                  (record.garrison ? SSavedUnitRecord::GARRISON : 0) | (record.loading ? SSavedUnitRecord::LOADING : 0);
    // A record of nothing reads as none; the army's objectives come again from its plan at the next pass.
    if (saved.marks != 0 || Bits(saved.attackScore) != 0 || Bits(saved.openThreats) != 0)
      out.records.push_back(saved);
  }
  for (const CAIUnit* unitAI : m_UnitAIs)
  {
    out.agents.emplace_back();
    unitAI->SaveProgress(out.agents.back());
  }
}

void CTorAI::RestoreProgress(const SSavedCountryAI& saved)
{
  for (const auto& [unit, province] : saved.destinations)
    if (ai::ProvinceById(province) != nullptr)
      m_Destinations[{unit.GetType(), unit.GetNumber()}] = province;
  for (const SSavedUnitRecord& record : saved.records)
  {
    SUnitAIRecord& kept = m_UnitRecords[{record.unit.GetType(), record.unit.GetNumber()}];
    kept.reserve = (record.marks & SSavedUnitRecord::RESERVE) != 0;
    kept.garrison = (record.marks & SSavedUnitRecord::GARRISON) != 0;
    kept.loading = (record.marks & SSavedUnitRecord::LOADING) != 0;
    kept.attackScore = record.attackScore;
    kept.openThreats = record.openThreats;
  }
  // Agents are made where the clock is issued alone, and once.
  if (!IssuesClock() || !m_UnitAIs.IsEmpty())
    return;
  for (const SSavedAgent& agent : saved.agents)
    MakeUnitAI(agent.theatre)->RestoreProgress(agent);
}

// --- The theatre agent ---

namespace
{
// The agent's flags, one bit each in this order.
enum EAgentFlag : uint32_t
{
  FLAG_UNIT_ORDERS_CHANGED = 1u << 0,
  FLAG_AXIS_PLANNED = 1u << 1,
  FLAG_TARGETS_VALID = 1u << 2,
  FLAG_AIR_BASES_VALID = 1u << 3,
  FLAG_FULL_PASS = 1u << 4,
  FLAG_NAVAL_PENDING = 1u << 5,
  FLAG_RESORT_UNITS = 1u << 6,
  FLAG_OPS_AREA_DIRTY = 1u << 7,
  FLAG_AIR_REORG_PENDING = 1u << 8,
  FLAG_READY = 1u << 9,
  FLAG_REPLAN = 1u << 10,
  FLAG_REORGANISE = 1u << 11,
};

CUnit* FindUnit(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(id)); }

template <typename Unit>
void SaveIds(std::vector<CID>& out, const CList<Unit*>& units)
{
  for (const Unit* unit : units)
    out.push_back(unit->GetId());
}

// The units of the ids that still are of the kind, in the saved order.
template <typename Unit, typename Cast>
void RestoreList(CList<Unit*>& out, const std::vector<CID>& ids, Cast cast)
{
  out.RemoveAll();
  for (const CID& id : ids)
    if (CUnit* unit = FindUnit(id))
      if (Unit* kind = cast(*unit))
        out.Append(kind);
}
} // namespace

void CAIUnit::SaveProgress(SSavedAgent& out) const
{
  out.theatre = m_TheatreId;
  out.unit = m_UnitId;
  const std::pair<bool, uint32_t> flags[] = {
      {m_UnitOrdersChanged, FLAG_UNIT_ORDERS_CHANGED}, {m_AxisPlanned, FLAG_AXIS_PLANNED},
      {m_TargetsValid, FLAG_TARGETS_VALID},           {m_AirBasesValid, FLAG_AIR_BASES_VALID},
      {m_FullPass, FLAG_FULL_PASS},                   {m_NavalPending, FLAG_NAVAL_PENDING},
      {m_ResortUnits, FLAG_RESORT_UNITS},             {m_OpsAreaDirty, FLAG_OPS_AREA_DIRTY},
      {m_AirReorgPending, FLAG_AIR_REORG_PENDING},    {m_Ready, FLAG_READY},
      {m_Replan, FLAG_REPLAN},                        {m_Reorganise, FLAG_REORGANISE}};
  for (const auto& [set, bit] : flags)
    out.flags |= set ? bit : 0;
  out.divisionsAbroad = m_DivisionsAbroad;
  SaveIds(out.lists[SSavedAgent::LIST_ARMIES], m_Armies);
  SaveIds(out.lists[SSavedAgent::LIST_DIVISIONS], m_Divisions);
  SaveIds(out.lists[SSavedAgent::LIST_LINE], m_LineDivisions);
  SaveIds(out.lists[SSavedAgent::LIST_SUB_HQS], m_SubHQs);
  SaveIds(out.lists[SSavedAgent::LIST_RESERVE], m_ReserveDivisions);
  SaveIds(out.lists[SSavedAgent::LIST_AIRBORNE], m_AirborneDivisions);
  for (const CNavy* fleet : m_Navies)
    out.lists[SSavedAgent::LIST_NAVIES].push_back(fleet->GetId());
  SaveIds(out.lists[SSavedAgent::LIST_TRANSPORT_NAVIES], m_TransportNavies);
  SaveIds(out.lists[SSavedAgent::LIST_AIR_UNIT_SET], m_AirUnitSet);
  SaveIds(out.lists[SSavedAgent::LIST_AIR_UNITS], m_AirUnits);
  for (const CProvince* target : m_InvasionTargets)
    out.invasionTargets.push_back(target->GetId());
}

void CAIUnit::RestoreProgress(const SSavedAgent& saved)
{
  if (CUnit* unit = FindUnit(saved.unit); unit != nullptr && unit->GetAIUnit() == nullptr && GetUnit() == nullptr)
  {
    if (unit->GetPlan().IsActive())
    {
      CAIAgent::AssignUnit(unit);
      m_UnitId = unit->GetId();
      AdoptPlan(*unit);
    }
    else
      AssignUnit(unit);
  }
  const auto flag = [&saved](uint32_t bit) { return (saved.flags & bit) != 0; };
  m_UnitOrdersChanged = flag(FLAG_UNIT_ORDERS_CHANGED);
  m_AxisPlanned = flag(FLAG_AXIS_PLANNED);
  m_TargetsValid = flag(FLAG_TARGETS_VALID);
  m_AirBasesValid = flag(FLAG_AIR_BASES_VALID);
  m_FullPass = flag(FLAG_FULL_PASS);
  m_NavalPending = flag(FLAG_NAVAL_PENDING);
  m_ResortUnits = flag(FLAG_RESORT_UNITS);
  m_OpsAreaDirty = flag(FLAG_OPS_AREA_DIRTY);
  m_AirReorgPending = flag(FLAG_AIR_REORG_PENDING);
  m_Ready = flag(FLAG_READY);
  m_Replan = flag(FLAG_REPLAN);
  m_Reorganise = flag(FLAG_REORGANISE);
  m_DivisionsAbroad = saved.divisionsAbroad;
  const auto army = [](CUnit& unit) { return unit.AsArmy(); };
  RestoreList(m_Armies, saved.lists[SSavedAgent::LIST_ARMIES], army);
  RestoreList(m_Divisions, saved.lists[SSavedAgent::LIST_DIVISIONS], army);
  RestoreList(m_LineDivisions, saved.lists[SSavedAgent::LIST_LINE], army);
  RestoreList(m_SubHQs, saved.lists[SSavedAgent::LIST_SUB_HQS], army);
  RestoreList(m_ReserveDivisions, saved.lists[SSavedAgent::LIST_RESERVE], army);
  RestoreList(m_AirborneDivisions, saved.lists[SSavedAgent::LIST_AIRBORNE], army);
  m_Navies.clear();
  for (const CID& id : saved.lists[SSavedAgent::LIST_NAVIES])
    if (CUnit* unit = FindUnit(id); unit != nullptr && unit->AsNavy() != nullptr)
      m_Navies.push_back(unit->AsNavy());
  const auto fleet = [](CUnit& unit) { return unit.AsNavy(); };
  RestoreList(m_TransportNavies, saved.lists[SSavedAgent::LIST_TRANSPORT_NAVIES], fleet);
  const auto air = [](CUnit& unit) { return unit.AsAir(); };
  RestoreList(m_AirUnitSet, saved.lists[SSavedAgent::LIST_AIR_UNIT_SET], air);
  RestoreList(m_AirUnits, saved.lists[SSavedAgent::LIST_AIR_UNITS], air);
  m_InvasionTargets.RemoveAll();
  for (const int32_t id : saved.invasionTargets)
    if (CProvince* target = ai::ProvinceById(id))
      m_InvasionTargets.Append(target);
}

// The theatre agent's upkeep: the provinces worth holding, those enemy landings threaten, the front's coverage,
// the divisions sent to hold a small area just taken, the plan's power values, and what the country AI asks of an
// agent.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aineedsmemo.h"
#include "ai/aiunitkept.h"
#include "ai/frontneighbours.h"
#include "ai/aiunitland_local.h"
#include "ai/aiunitqueries.h"
#include "commands/plancommands.h"
#include "core/prefetch.h"
#include "core/scratchlease.h"
#include "country/country.h"
#include "map/areapath.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "map/walkmarks.h"
#include "province/province.h"
#include "script/id.h"
#include "state/currentgamestate.h"
#include "types/countrytag.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
using ai::AreaOf;
using ai::IsAtWarOrRebel;
using ai::IsLand;
using ai::ProvinceById;
using ai::SameCountry;
using ai::Value;


// Heaviest first; a new record behind those of equal value.
void InsertRecord(std::vector<std::unique_ptr<CFrontRecord>>& records, std::unique_ptr<CFrontRecord> record,
                  CProvince* province, float value)
{
  record->province = province;
  record->weight = value;
  const auto at = std::find_if(records.begin(), records.end(),
                               [value](const std::unique_ptr<CFrontRecord>& other) { return other->weight < value; });
  records.insert(at, std::move(record));
}

// A land unit of the country stands there or steps there next.
bool IsHeld(const CProvince& province, const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  if (country == nullptr)
    return false;
  for (const CUnit* unit : country->GetUnits())
    if (unit->IsArmy() &&
        (unit->GetLocation() == &province || (!unit->GetPath().empty() && unit->GetPath().front() == province.GetId())))
      return true;
  return false;
}

bool IsArmoured(const CString& key)
{
  return key == "armor_brigade" || key == "heavy_mechanized_brigade" || key == "light_mechanized_brigade" ||
         key == "motorized_brigade" || key == "armored_engineer_brigade";
}

int32_t SubUnitCount(const CUnit& unit) { return static_cast<int32_t>(unit.GetSubUnits().size()); }

// The ids of real provinces taken so far, for a walk that only asks whether one was: marks in a block leased from
// the thread, where a tree took a node from the allocator for each.
class CProvinceIdSet
{
public:
  bool Contains(int32_t id) const { return m_Marks->marks.Contains(static_cast<uint32_t>(id)); }
  // True when it was not taken yet.
  bool Insert(int32_t id)
  {
    if (Contains(id))
      return false;
    m_Marks->marks.Insert(static_cast<uint32_t>(id));
    ++m_Size;
    return true;
  }
  size_t Size() const { return m_Size; }

private:
  struct SMarks
  {
    void Reset() { marks.Clear(); }
    CWalkMarks marks;
  };
  TScratchLease<SMarks> m_Marks;
  size_t m_Size = 0;
};
} // namespace

void CAIUnit::UpdateTargets()
{
  Step("CAIUnit::UpdateTargets");
  // Every agent weighs its posts again several times a day: the records are refilled, not made anew.
  std::vector<std::unique_ptr<CFrontRecord>>& spare = m_Kept->spareRecords;
  for (std::unique_ptr<CFrontRecord>& record : m_GarrisonValues)
    spare.push_back(std::move(record));
  m_GarrisonValues.clear();
  const CUnit* unit = GetUnit();
  const CCountry* country = GetCountry();
  if (unit == nullptr || country == nullptr)
    return;
  const CCountryTag& own = country->GetCountryTag();
  CProvinceIdSet recorded;
  for (const CObjective& objective : unit->GetPlan().GetObjectives())
  {
    CProvince* province = ProvinceById(objective.GetProvince());
    if (province == nullptr || recorded.Contains(province->GetId()))
      continue;
    const CCountryTag& controller = province->GetController();
    if (!SameCountry(controller, own) && !country->IsAlliedOrCobelligerent(controller))
      continue;
    InsertRecord(m_GarrisonValues, m_Kept->TakeRecord(), province,
                 GetProvinceProtectionValue(province) + static_cast<float>(objective.GetPriority()));
    recorded.Insert(province->GetId());
  }
  if (m_AI != nullptr)
    for (const int32_t id : m_AI->GetAlliedObjectives())
    {
      CProvince* province = ProvinceById(id);
      if (province == nullptr || recorded.Contains(id) || IsAtWarOrRebel(*country, province->GetController()))
        continue;
      InsertRecord(m_GarrisonValues, m_Kept->TakeRecord(), province, GetProvinceProtectionValue(province) + 200.0f);
      recorded.Insert(id);
    }
  m_TargetsValid = true;

  CTheatre* theatre = GetTheatre();
  if (unit->GetUnitKind() != CUnit::KIND_THEATRE || m_TheatreId == 0 || theatre == nullptr)
    return;
  // A province listed twice (in two protected areas, or twice among the theatre's) is recorded once.
  CProvinceIdSet added;
  const auto addOnce = [&](CProvince* province, float value)
  {
    if (added.Insert(province->GetId()))
      InsertRecord(m_GarrisonValues, m_Kept->TakeRecord(), province, value);
  };
  if (!country->IsPuppet())
    for (const COwnerArea* area : m_ProtectAreas)
    {
      if (area == nullptr || !area->IsValid())
        continue;
      const CCountryTag owner = area->GetOwnerTag();
      const CCountry* ownerCountry = owner.GetCountry();
      if (ownerCountry == nullptr || !SameCountry(ownerCountry->GetOverlord(), own) || SameCountry(owner, own))
        continue;
      if (own.GetTag() == CString("ITA") && owner.GetTag() == CString("ETH"))
        continue;
      for (CProvince* province : area->GetProvinces())
        if (!recorded.Contains(province->GetId()) && !IsHeld(*province, province->GetController()))
          addOnce(province, std::round(GetProvinceProtectionValue(province)));
    }
  // Side by side, in the list's order: each province's first lines, its modifier and its neighbours' row asked for
  // four on, the neighbours' controllers (the row come) two on, the modifier's values read one on.
  const std::vector<CProvince*>& provinces = theatre->GetAllProvincesInOrder();
  for (size_t at = 0; at < provinces.size(); ++at)
  {
    if (at + 4 < provinces.size())
    {
      const char* ahead = reinterpret_cast<const char*>(provinces[at + 4]);
      PrefetchLinesForRead(ahead, ahead + 6 * 64 - 1);
      PrefetchForRead(&provinces[at + 4]->GetProvinceModifier());
      ai::AskForNeighbourRow(*provinces[at + 4]);
    }
    if (at + 2 < provinces.size())
      ai::AskForNeighbourHolders(*provinces[at + 2]);
    if (at + 1 < provinces.size())
      ai::AskForGarrisonModifiers(*provinces[at + 1]);
    CProvince* province = provinces[at];
    if (!recorded.Contains(province->GetId()))
      if (const float value = GetProvinceProtectionValue(province); value >= 0.1f)
        addOnce(province, std::round(value));
  }
  const auto keep = static_cast<size_t>(
      std::max(m_Armies.GetSize() - m_SubHQs.GetSize(), static_cast<int32_t>(recorded.Size())));
  while (m_GarrisonValues.size() > keep)
  {
    spare.push_back(std::move(m_GarrisonValues.back()));
    m_GarrisonValues.pop_back();
  }
}

void CAIUnit::UpdateThreatenedProvinces()
{
  Step("CAIUnit::UpdateThreatenedProvinces");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const CCountryTag& own = country->GetCountryTag();
  // A landing from an adjacent sea zone still heads for it.
  const auto stillThreatened = [&](const CProvince* province)
  {
    if (province == nullptr || province->GetTemplate() == nullptr ||
        static_cast<int32_t>(province->GetTheatreId().GetNumber()) != m_TheatreId)
      return false;
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
      const CProvince* sea = ProvinceById(adjacency.neighbour);
      if (sea == nullptr || sea->GetTemplate() == nullptr || sea->GetTemplate()->IsLand())
        continue;
      for (const CUnit* unit : sea->GetUnits())
        if (unit->IsArmy() && IsAtWarOrRebel(*country, unit->GetOwner()) && !unit->GetPath().empty() &&
            unit->GetPath().front() == province->GetId())
          return true;
    }
    return false;
  };
  CList<CProvince*> kept;
  for (CProvince* province : m_ThreatenedProvinces)
    if (stillThreatened(province))
      kept.Append(province);
  m_ThreatenedProvinces.RemoveAll();
  for (CProvince* province : kept)
    m_ThreatenedProvinces.Append(province);
  for (const CID& id : m_Targets.enemyFleets)
  {
    const auto* fleet = dynamic_cast<const CNavy*>(IdRegistry::Find(id));
    if (fleet == nullptr)
      continue;
    for (const CUnit* carried : fleet->GetTransportedUnits())
      if (carried->IsMoving() && !carried->GetPath().empty())
        if (CProvince* next = ProvinceById(carried->GetPath().front());
            next != nullptr && SameCountry(next->GetOwner(), own) && !m_ThreatenedProvinces.Contains(next))
          m_ThreatenedProvinces.Append(next);
  }
}

float CAIUnit::CalcFrontCoverage()
{
  Step("CAIUnit::CalcFrontCoverage");
  const CUnit* unit = GetUnit();
  const CCountry* country = GetCountry();
  if (unit == nullptr || country == nullptr)
    return 0.0f;
  const std::vector<std::unique_ptr<CFrontRecord>>& records =
      unit->GetPlan().GetStance() != 0 ? m_FrontWeights : m_DefenceRecords;
  if (records.empty())
    return 0.0f;
  int32_t contested = 0;
  int32_t covered = 0;
  // Whether the country fights each controller met, by country index, asked once a pass: every hour walks the
  // whole front. The buffer outlives the pass only to spare the allocation.
  thread_local std::vector<int8_t> atWar;
  atWar.assign(static_cast<size_t>(CCurrentGameState::GetInstance()->GetCountryCount()), -1);
  const auto fightsIndex = [&](size_t index, const CCountryTag& tag)
  {
    if (atWar[index] < 0)
      atWar[index] = IsAtWarOrRebel(*country, tag) ? 1 : 0;
    return atWar[index] == 1;
  };
  const auto fights = [&](const CCountryTag& tag)
  {
    const auto index = static_cast<size_t>(tag.GetIndex());
    return index < atWar.size() ? fightsIndex(index, tag) : IsAtWarOrRebel(*country, tag);
  };
  // A neighbour that makes the province contested: the war test first, as it answers for most.
  const auto contests = [&](const CProvince* neighbour)
  {
    if (neighbour == nullptr || !fights(neighbour->GetController()) || !IsLand(neighbour))
      return false;
    const COwnerArea* area = AreaOf(neighbour);
    return area != nullptr && area->GetProvinceCount() > 5;
  };
  const auto count = [&](const CProvince* province)
  {
    ++contested;
    for (const CUnit* standing : province->GetUnits())
      if (standing->GetUnitKind() == CUnit::KIND_DIVISION &&
          (SameCountry(standing->GetOwner(), country->GetCountryTag()) ||
           country->IsAlliedOrCobelligerent(standing->GetOwner())))
      {
        ++covered;
        return;
      }
  };
  // The front's neighbours as the map's ids and the map's table of controllers stand for the records, their
  // provinces and the neighbours themselves: at peace no province is visited.
  const CMap* map = GetMap();
  if (map != nullptr && m_FrontNeighbours.Refresh(records, *map))
  {
    const CCountryDataBase* countries = CCountryDataBase::GetInstance();
    // While no province has changed controller, the neighbours' holders are those the last whole walk met: when
    // the country fights none of them, no record is contested, and the walk (most agents', most hours) is spared.
    const uint64_t serial = GetAreaSearchSerial();
    const std::vector<int32_t>* holders = m_FrontNeighbours.GetHolders(serial);
    if (holders != nullptr)
    {
      bool fought = false;
      for (const int32_t holder : *holders)
      {
        const CCountry* held = countries->GetCountry(holder);
        fought = held == nullptr || fightsIndex(static_cast<size_t>(holder), held->GetCountryTag());
        if (fought)
          break;
      }
      if (!fought)
        return 1.0f;
    }
    const std::vector<int32_t>& controllers = map->GetControllerIndices();
    const std::vector<int32_t>& ids = m_FrontNeighbours.GetIds();
    // The holders met, each once, and whether every neighbour's holder was weighed by its index.
    thread_local std::vector<int32_t> met;
    met.clear();
    bool allWeighed = true;
    for (const CFrontNeighbours::SRow& row : m_FrontNeighbours.GetRows())
    {
      bool isContested = false;
      for (uint32_t at = row.first; at < row.end && !isContested; ++at)
      {
        const int32_t id = ids[at];
        if (static_cast<size_t>(id) >= controllers.size())
          continue;
        const auto holder = static_cast<size_t>(controllers[static_cast<size_t>(id)]);
        // The null tag fights nobody.
        if (holder == 0)
          continue;
        if (holder >= atWar.size())
          allWeighed = false;
        else if (atWar[holder] < 0)
        {
          if (const CCountry* held = countries->GetCountry(static_cast<int32_t>(holder)))
          {
            fightsIndex(holder, held->GetCountryTag());
            met.push_back(static_cast<int32_t>(holder));
          }
          else
            allWeighed = false;
        }
        if (holder < atWar.size() && atWar[holder] == 0)
          continue;
        isContested = contests(ProvinceById(id));
      }
      if (isContested)
        count(row.province);
    }
    // A walk that stopped at no contested record read every neighbour; one after a fought holder above leaves the
    // holders kept as they are.
    if (holders == nullptr && contested == 0 && allWeighed)
      m_FrontNeighbours.KeepHolders(met, serial);
  }
  else
    for (const std::unique_ptr<CFrontRecord>& record : records)
    {
      const CProvince* province = record->province;
      if (province == nullptr || province->GetTemplate() == nullptr)
        continue;
      for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
        if (adjacency.kind != ADJACENCY_IMPASSABLE && contests(ProvinceById(adjacency.neighbour)))
        {
          count(province);
          break;
        }
    }
  if (contested == 0)
    return 1.0f;
  if (m_LineDivisions.IsEmpty())
    return 0.0f;
  return static_cast<float>(covered) / static_cast<float>(std::min(contested, m_LineDivisions.GetSize()));
}

void CAIUnit::OnProvinceControllerChanged(CCountry* controller, CProvince* province)
{
  const CCountry* country = GetCountry();
  if (controller == nullptr || province == nullptr || country == nullptr || m_AI == nullptr ||
      !SameCountry(controller->GetCountryTag(), country->GetCountryTag()) || province->GetTemplate() == nullptr)
    return;
  const COwnerArea* area = AreaOf(province);
  if (area == nullptr || area->GetProvinceCount() > 3)
    return;
  bool inTheatre = false;
  for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    if (const CProvince* neighbour = ProvinceById(adjacency.neighbour);
        adjacency.kind != ADJACENCY_IMPASSABLE && IsLand(neighbour))
    {
      inTheatre = static_cast<int32_t>(neighbour->GetTheatreId().GetNumber()) == m_TheatreId;
      break;
    }
  if (!inTheatre)
    return;
  int32_t enemies = 0;
  for (const CProvince* held : area->GetProvinces())
    for (const CUnit* unit : held->GetUnits())
      if (unit->IsArmy() && IsAtWarOrRebel(*country, unit->GetOwner()))
        enemies += SubUnitCount(*unit);
  int32_t sentSubUnits = 0;
  CList<CArmy*> sent;
  for (CArmy* army : m_Armies)
  {
    const CProvince* target = m_AI->GetUnitTargetProvince(army);
    const CProvince* at = target != nullptr ? target : army->GetLocation();
    if (AreaOf(at) == area || (at != nullptr && ai::AnyLandNeighbour(at, [area](CProvince* n) { return AreaOf(n) == area; })))
    {
      sentSubUnits += SubUnitCount(*army);
      sent.Append(army);
    }
  }
  int32_t need = 2 * enemies - sentSubUnits;
  while (need > 0)
  {
    CArmy* best = nullptr;
    float bestCost = 10000000.0f;
    for (CArmy* army : m_Armies)
    {
      if (sent.Contains(army) || !CanLeaveProvince(army, nullptr, false, true) || IsCommittedToTransport(army) ||
          army->GetAverageStrengthRatio().GetRaw() < 330 || army->GetLocation() == nullptr)
        continue;
      const float speed = Value(army->GetAggregateType().GetMaximumSpeed());
      if (speed <= 0.0f || !army->CanMoveTo(province, false, false) || !CanLeaveProvince(army, nullptr, true, true))
        continue;
      float time = static_cast<float>(army->GetLocation()->GetDistanceTo(province)) / speed;
      if (army->GetCompositionType() == 0)
        time *= 10.0f;
      const int32_t staying = CountStayingDivisions(army, &sent);
      if (staying < 1)
        continue;
      float cost = static_cast<float>(std::max(10 - staying, 1)) * time;
      if (army->IsInCombat())
        cost *= 2.0f;
      if (cost < bestCost)
      {
        best = army;
        bestCost = cost;
      }
    }
    if (best == nullptr)
      break;
    m_AI->MoveUnit(best, province->GetId(), 0, false, false, nullptr);
    need -= SubUnitCount(*best);
    sent.Append(best);
  }
}

void CAIUnit::UpdatePlanPower()
{
  Step("CAIUnit::UpdatePlanPower");
  m_OurPower = 0;
  m_CountedDivisions = CountDivisionStrength(m_OurPower, false, true);
  m_TheirPower = 0;
  m_NeededDivisions = CalcNeededTheatreDivs(m_TheirPower);
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  const CUnitPlan& plan = unit->GetPlan();
  if (plan.GetOurPower().GetRaw() / 1000 == m_OurPower / 1000 && plan.GetTheirPower().GetRaw() / 1000 == m_TheirPower / 1000)
    return;
  // The agent runs the plan: it stays active, whatever this machine has seen of the command that made it so.
  Post(std::make_unique<CSetPlanAttributesCommand>(
      unit, true, CSetPlanAttributesCommand::KEEP_STANCE, CSetPlanAttributesCommand::KEEP_AIR_OR_NAVAL_STANCE,
      CSetPlanAttributesCommand::KEEP_AIR_OR_NAVAL_STANCE, CFixedPoint::FromRaw(m_OurPower),
      CFixedPoint::FromRaw(m_TheirPower)));
}

int32_t CAIUnit::CountDivisionStrength(int32_t& total, bool allKinds, bool ignoreThreshold) const
{
  // No caller weighs only divisions above a strength threshold; none is configured.
  static_cast<void>(ignoreThreshold);
  const CUnit* unit = GetUnit();
  const int32_t stance = unit != nullptr ? unit->GetPlan().GetStance() : 0;
  int32_t count = 0;
  for (const CArmy* army : m_Armies)
  {
    if (!allKinds && army->GetUnitKind() != CUnit::KIND_DIVISION)
      continue;
    auto strength = static_cast<float>(ai::CombatStrengthOf(*army));
    if (stance < 3 && (m_AI == nullptr || !m_AI->IsUnitEngaged(army)) && army->GetLocation() != nullptr)
      strength *= (static_cast<float>(army->GetLocation()->GetFortLevel()) + 1.0f) / 2.0f;
    total += static_cast<int32_t>(strength);
    ++count;
  }
  return count;
}

int32_t CAIUnit::CalcNeededTheatreDivs(int32_t& strength)
{
  CTheatre* theatre = GetTheatre();
  if (theatre == nullptr)
    return 0;
  int32_t divisions = 0;
  CList<const COwnerArea*> visited;
  const CNeedsScope scope(*this);
  for (const COwnerArea* area : theatre->GetAreas())
    if (area != nullptr && area->IsValid())
      divisions += CalcNeededAreaDivs(area, &strength, visited, true);
  return divisions;
}

float CAIUnit::GetDebarkStrength() const
{
  const CUnit* unit = GetUnit();
  const CCountry* country = GetCountry();
  const CProvince* debark = unit != nullptr ? ProvinceById(unit->GetPlan().GetDebark()) : nullptr;
  if (debark == nullptr || country == nullptr || !IsAtWarOrRebel(*country, debark->GetController()))
    return 0.0f;
  float weight = 0.0f;
  for (const CArmy* army : m_Armies)
    if (GetTransportTarget(*army) == debark->GetId())
      weight += Value(army->GetAggregateType().GetTransportWeight());
  return weight;
}

CList<CUnit*> CAIUnit::GetMobileUnits() const
{
  CList<CUnit*> mobile;
  const CUnit* own = GetUnit();
  if (own == nullptr || GetTheatre() == nullptr)
    return mobile;
  CList<CUnit*> parents;
  for (CArmy* army : m_Armies)
  {
    if (army == own || army->GetUnitKind() != CUnit::KIND_DIVISION || army->GetSubUnits().empty())
      continue;
    const bool armoured = std::any_of(army->GetSubUnits().begin(), army->GetSubUnits().end(),
                                      [](const std::unique_ptr<CSubUnit>& brigade)
                                      { return IsArmoured(brigade->GetDefinition().GetKey()); });
    if (!armoured)
      continue;
    mobile.Append(army);
    if (CUnit* parent = army->GetParent(); parent != nullptr && parent != own && !parents.Contains(parent))
      parents.Append(parent);
  }
  MergeUnitsUpwards(mobile, parents);
  return mobile;
}

#include "province/revoltrisk.h"

#include "config/defines.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <vector>

namespace
{
CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

// One unit's share of a garrison under the controller given, before the tenth.
int64_t GarrisonTerm(const CUnit& unit, const CCountryTag& controller)
{
  const CFixedPoint suppression = unit.GetAggregateType().GetSuppression();
  // Most units suppress nothing, whatever their strength: their sub-units need not be read.
  if (suppression == CFixedPoint())
    return 0;
  const CCountry* country = CountryOf(unit.GetOwner());
  if (country == nullptr || !country->IsFriend(controller, true))
    return 0;
  // A unit of no maximum (no sub-units left) divides by 0, which gives -0.001.
  const CFixedPoint ratio = unit.GetManpowerStrength() / unit.GetTotalMaxManpowerStrength();
  return (ratio * suppression).GetRaw();
}

// Every map province's land neighbourhood as ids (the land members of CProvince::GetNeighbourhood, in its order:
// only land garrisons suppress), and whether each id is land, so that the daily walk over ten thousand
// neighbourhoods reads the map's flat controller and unit-count arrays instead of the provinces. One per thread
// (games on several threads each keep their own), made again whenever the map or its graph changes.
struct SNeighbourhoods
{
  const CMap* map = nullptr;
  uint64_t serial = 0;
  std::vector<int32_t> first;
  std::vector<int32_t> ids;
  std::vector<uint8_t> land;
};

const SNeighbourhoods& NeighbourhoodsOf(const CMap& map)
{
  thread_local SNeighbourhoods table;
  const size_t count = static_cast<size_t>(std::max(map.GetProvinceCount(), 0));
  if (table.map == &map && table.serial == map.GetGraphSerial() && table.land.size() == count)
    return table;
  table.map = &map;
  table.serial = map.GetGraphSerial();
  table.first.assign(count + 1, 0);
  table.ids.clear();
  table.land.assign(count, 0);
  for (size_t id = 0; id < count; ++id)
    if (const CProvince* province = map.GetProvince(static_cast<int32_t>(id)))
      if (const CProvinceTemplate* provinceTemplate = province->GetTemplate())
        table.land[id] = provinceTemplate->IsLand() ? 1 : 0;
  std::vector<size_t> marks(count, count);
  // The whole neighbourhood, seas too (the second ring reaches through them), of which the land is kept.
  std::vector<int32_t> ring;
  for (size_t id = 0; id < count; ++id)
  {
    table.first[id] = static_cast<int32_t>(table.ids.size());
    const CProvince* province = map.GetProvince(static_cast<int32_t>(id));
    const CProvinceTemplate* provinceTemplate = province != nullptr ? province->GetTemplate() : nullptr;
    if (provinceTemplate == nullptr)
      continue;
    ring.clear();
    auto add = [&](int32_t neighbour)
    {
      if (map.GetProvince(neighbour) == nullptr || marks[static_cast<size_t>(neighbour)] == id)
        return;
      marks[static_cast<size_t>(neighbour)] = id;
      ring.push_back(neighbour);
    };
    for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
      add(adjacency.neighbour);
    const size_t adjacent = ring.size();
    for (size_t i = 0; i < adjacent; ++i)
      if (const CProvinceTemplate* next = map.GetProvince(ring[i])->GetTemplate())
        for (const CAdjacency& adjacency : next->GetAdjacencies())
          add(adjacency.neighbour);
    for (const int32_t near : ring)
      if (table.land[static_cast<size_t>(near)] != 0)
        table.ids.push_back(near);
  }
  table.first[count] = static_cast<int32_t>(table.ids.size());
  return table;
}

// The garrisons worked out while a CGarrisonMemo lives, by province id: valid while their stamp is the
// generation, which every change of a unit's province or a controller moves on.
struct SGarrisons
{
  int32_t depth = 0;
  uint32_t generation = 1;
  std::vector<int64_t> values;
  std::vector<uint32_t> stamps;
  // The fill's own lists, kept for the next day's.
  struct SEntry
  {
    const CUnit* unit;
    uint32_t province;
  };
  std::vector<const CProvince*> provinces;
  std::vector<SEntry> units;
  std::vector<int64_t> sums;
};

SGarrisons& Garrisons()
{
  thread_local SGarrisons garrisons;
  return garrisons;
}

// Every map province's garrison at once, for a pass that reads them all: the units are many and scattered, so
// their lines are asked for well ahead, stage by stage (province, list node, unit, sub-units), instead of one
// miss after another. The sums are those CalcGarrisonSuppression gives.
void FillGarrisons(const CMap& map, SGarrisons& garrisons)
{
  const std::vector<int32_t>& unitCounts = map.GetUnitCounts();
  const size_t count = std::min(unitCounts.size(), static_cast<size_t>(std::max(map.GetProvinceCount(), 0)));
  garrisons.stamps.assign(count + 1, 0);
  garrisons.values.assign(count + 1, 0);
  std::vector<const CProvince*>& provinces = garrisons.provinces;
  provinces.clear();
  for (size_t id = 0; id < count; ++id)
  {
    if (unitCounts[id] == 0)
      garrisons.stamps[id] = garrisons.generation;
    else if (const CProvince* province = map.GetProvince(static_cast<int32_t>(id)))
      provinces.push_back(province);
  }
  std::vector<SGarrisons::SEntry>& units = garrisons.units;
  units.clear();
  units.reserve(provinces.size() * 2);
  // The list walk does little per province, the sums more per unit: each looks further ahead. A list's nodes lie
  // apart, so its second and third are asked for in stages too, each from the node an earlier stage brought in.
  constexpr size_t LIST_AHEAD = 32;
  const auto nodeAfter = [](const CList<CUnit*>::Node* node) { return node != nullptr ? node->next : nullptr; };
  for (size_t i = 0; i < provinces.size(); ++i)
  {
    if (i + 2 * LIST_AHEAD < provinces.size())
      PrefetchForRead(&provinces[i + 2 * LIST_AHEAD]->GetUnits());
    if (i + LIST_AHEAD < provinces.size())
      PrefetchForRead(provinces[i + LIST_AHEAD]->GetUnits().GetHead());
    if (i + LIST_AHEAD / 2 < provinces.size())
      if (const CList<CUnit*>::Node* second = nodeAfter(provinces[i + LIST_AHEAD / 2]->GetUnits().GetHead()))
        PrefetchForRead(second);
    if (i + LIST_AHEAD / 4 < provinces.size())
      if (const CList<CUnit*>::Node* third = nodeAfter(nodeAfter(provinces[i + LIST_AHEAD / 4]->GetUnits().GetHead())))
        PrefetchForRead(third);
    for (const CUnit* unit : provinces[i]->GetUnits())
      units.push_back({unit, static_cast<uint32_t>(i)});
  }
  constexpr size_t UNIT_AHEAD = 8;
  auto ahead = [&units](size_t i, size_t stages) -> const CUnit*
  { return i + stages * UNIT_AHEAD < units.size() ? units[i + stages * UNIT_AHEAD].unit : nullptr; };
  std::vector<int64_t>& sums = garrisons.sums;
  sums.assign(provinces.size(), 0);
  for (size_t i = 0; i < units.size(); ++i)
  {
    if (const CUnit* unit = ahead(i, 4))
    {
      PrefetchForRead(&unit->GetOwner());
      unit->PrefetchReinforcement();
      // The aggregate type's pointer, which the next stage follows, is declared between these two.
      PrefetchLinesForRead(&unit->GetSubUnits(), &unit->GetParentId());
    }
    if (const CUnit* unit = ahead(i, 3))
    {
      PrefetchForRead(unit->GetSubUnits().data());
      // The suppression the sum reads first lies among the type's summed stats, past its manpower figures.
      const CSubUnitDefinition& type = unit->GetAggregateType();
      PrefetchLinesForRead(&type.GetAmphibious() + 1, &type.GetSprite());
    }
    // A unit that suppresses is asked its strength through its table of virtual functions, on its first line.
    if (const CUnit* unit = ahead(i, 2); unit != nullptr && unit->GetAggregateType().GetSuppression() != CFixedPoint())
    {
      PrefetchForRead(unit);
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        subUnit->PrefetchManpower();
    }
    if (const CUnit* unit = ahead(i, 1); unit != nullptr && unit->GetAggregateType().GetSuppression() != CFixedPoint())
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        subUnit->GetDefinition().PrefetchManpower();
    sums[units[i].province] += GarrisonTerm(*units[i].unit, provinces[units[i].province]->GetController());
  }
  for (size_t i = 0; i < provinces.size(); ++i)
  {
    const size_t id = static_cast<size_t>(provinces[i]->GetId());
    garrisons.values[id] = CFixedPoint::FromSaturatedRaw(sums[i] / 10).GetRaw();
    garrisons.stamps[id] = garrisons.generation;
  }
}

[[gnu::noinline]] int64_t WorkOutGarrison(const CMap& map, int32_t id, SGarrisons& garrisons)
{
  const CProvince& province = *map.GetProvince(id);
  if (garrisons.depth == 0)
    return CalcGarrisonSuppression(province).GetRaw();
  const size_t index = static_cast<size_t>(id);
  if (garrisons.stamps.size() <= index)
  {
    garrisons.stamps.resize(static_cast<size_t>(map.GetProvinceCount()) + 1, 0);
    garrisons.values.resize(garrisons.stamps.size(), 0);
  }
  if (garrisons.stamps[index] != garrisons.generation)
  {
    garrisons.values[index] = CalcGarrisonSuppression(province).GetRaw();
    garrisons.stamps[index] = garrisons.generation;
  }
  return garrisons.values[index];
}

// A garrison kept in the pass is read in place; any other is worked out (and kept, in a pass).
int64_t GarrisonOf(const CMap& map, int32_t id, SGarrisons& garrisons)
{
  const size_t index = static_cast<size_t>(id);
  if (garrisons.depth != 0 && index < garrisons.stamps.size() && garrisons.stamps[index] == garrisons.generation)
    return garrisons.values[index];
  return WorkOutGarrison(map, id, garrisons);
}
} // namespace

CGarrisonMemo::CGarrisonMemo()
{
  SGarrisons& garrisons = Garrisons();
  if (garrisons.depth++ != 0)
    return;
  ForgetGarrisons();
  if (const CMap* map = GetMap())
    FillGarrisons(*map, garrisons);
}

CGarrisonMemo::~CGarrisonMemo() { --Garrisons().depth; }

void ForgetGarrisons()
{
  SGarrisons& garrisons = Garrisons();
  if (++garrisons.generation == 0)
  {
    // Past the last stamp: every stamp is cleared, so that none written long ago looks current.
    std::fill(garrisons.stamps.begin(), garrisons.stamps.end(), 0);
    garrisons.generation = 1;
  }
}

CFixedPoint CProvince::CalcRevoltRisk() const
{
  CFixedPoint risk;
  const CCountry* controller = CountryOf(m_Controller);
  if (m_Owner.GetIndex() != m_Controller.GetIndex() &&
      ((controller != nullptr && controller->GetRelation(m_Owner).HasWar()) || IsRebelTag(m_Owner) ||
       IsRebelTag(m_Controller)))
    risk = m_RevoltRisk;
  if (m_Controller.IsValid())
    if (const CCountry* country = IsRebelTag(m_Controller) ? CountryOf(m_Owner) : controller)
      risk += country->GetGlobalModifier().GetValueFlexible(MODIFIER_GLOBAL_REVOLT_RISK);
  risk += m_ProvinceModifier.GetValueFlexible(MODIFIER_LOCAL_REVOLT_RISK);
  risk -= m_RevoltRiskSuppression;
  return std::clamp(risk, CFixedPoint(), CFixedPoint(100));
}

CFixedPoint GetRevoltRisk(const CProvince& province)
{
  const CProvinceModifier& modifier = province.GetProvinceModifier();
  const CFixedPoint risk =
      province.CalcRevoltRisk() * (CFixedPoint::One() + modifier.GetValueFlexible(MODIFIER_LOCAL_REVOLT_RISK_PERCENTAGE));
  const CFixedPoint minimum = std::max(modifier.GetValueFlexible(MODIFIER_MINIMUM_REVOLT_RISK), CFixedPoint());
  return std::max(risk, minimum);
}

CFixedPoint CalcGarrisonSuppression(const CProvince& province)
{
  int64_t sum = 0;
  for (const CUnit* unit : province.GetUnits())
    sum += GarrisonTerm(*unit, province.GetController());
  return CFixedPoint::FromSaturatedRaw(sum / 10);
}

CFixedPoint CalcAreaSuppression(const CProvince& province)
{
  const int32_t controller = province.GetController().GetIndex();
  // The map's arrays stand for its own provinces: a neighbour of no unit adds nothing, whatever its controller.
  if (const CMap* map = GetMap(); map != nullptr && map->GetProvince(province.GetId()) == &province)
  {
    SGarrisons& garrisons = Garrisons();
    int64_t sum = GarrisonOf(*map, province.GetId(), garrisons);
    const std::vector<int32_t>& controllers = map->GetControllerIndices();
    const std::vector<int32_t>& unitCounts = map->GetUnitCounts();
    const SNeighbourhoods& table = NeighbourhoodsOf(*map);
    if (controllers.size() == table.land.size() && unitCounts.size() == table.land.size())
    {
      const size_t id = static_cast<size_t>(province.GetId());
      for (int32_t i = table.first[id]; i < table.first[id + 1]; ++i)
      {
        const size_t near = static_cast<size_t>(table.ids[static_cast<size_t>(i)]);
        if (unitCounts[near] != 0 && controllers[near] == controller)
          sum += GarrisonOf(*map, static_cast<int32_t>(near), garrisons);
      }
      return CFixedPoint::FromSaturatedRaw(sum);
    }
  }
  int64_t sum = CalcGarrisonSuppression(province).GetRaw();
  for (const CProvince* near : province.GetNeighbourhood())
  {
    const CProvinceTemplate* nearTemplate = near->GetTemplate();
    if (nearTemplate != nullptr && nearTemplate->IsLand() &&
        near->GetController().GetIndex() == controller)
      sum += CalcGarrisonSuppression(*near).GetRaw();
  }
  return CFixedPoint::FromSaturatedRaw(sum);
}

int32_t GetGuerrillaCount(const CProvince& province)
{
  // Not a clock's draw: the count decides what guerrilla support and spies do, so every machine, and a loaded
  // game, must find the same factor.
  const int32_t factor = 5 + province.GetId() % 5;
  const int64_t perUnit = GetDefine(DEFINE_MILITARY_MILITIA_POP_PER_UNIT).GetRaw();
  const int64_t people = province.GetPopulation().GetFightingAgePopulation();
  const CFixedPoint byPeople = CFixedPoint::FromSaturatedRaw(perUnit != 0 ? people * 1000 * 1000 / perUnit : -1);
  const CFixedPoint byRisk = GetRevoltRisk(province) * factor / 100 * GetDefine(DEFINE_MILITARY_MILITIA_MAX_UNITS_FACTOR);
  return std::max(std::min(byPeople.GetRounded(), byRisk.GetRounded()), 1);
}

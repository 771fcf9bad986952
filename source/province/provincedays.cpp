// The province's two daily passes and its monthly step, as the game state's daily and monthly updates run them
// over every province.
#include "province/province.h"
#include "province/revoltrisk.h"

#include "config/defines.h"
#include "core/assert.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "events/eventscope.h"
#include "events/onactions.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/neighbourtable.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "technology/technologystatus.h"

#include <algorithm>
#include <cstdint>

namespace
{
const char* const SOURCE = "province.cpp";

constexpr CFixedPoint LOWEST_INFRASTRUCTURE = CFixedPoint::FromRaw(10);
constexpr CFixedPoint REPAIR_BASE = CFixedPoint::FromRaw(100);
constexpr CFixedPoint PARTISAN_STEP = CFixedPoint::FromRaw(100);
constexpr CFixedPoint SUPPRESSION_CAP = CFixedPoint::FromRaw(200);
constexpr CFixedPoint NATIONALISM_DECAY = CFixedPoint::FromRaw(83);
constexpr CFixedPoint POOL_CEILING = CFixedPoint::FromRaw(99999000);
constexpr int64_t SPECIAL_BUILDING_POINTS = 1500;

CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

bool SameCountry(const CCountryTag& first, const CCountryTag& second) { return first.GetIndex() == second.GetIndex(); }

// The war flag of the country's relation toward the tag; false without the country.
bool HasWarWith(const CCountry* country, const CCountryTag& tag)
{
  return country != nullptr && country->GetRelation(tag).HasWar();
}

// a × b / 1000 in 64 bits, truncated toward zero.
CFixedPoint Scaled(CFixedPoint a, CFixedPoint b)
{
  return CFixedPoint::FromSaturatedRaw(int64_t{a.GetRaw()} * b.GetRaw() / 1000);
}

// Whether the province's template lists the other as a neighbour: the daily pass asks it of every province, and
// the map's neighbour table stands for the template and its list where the province is the map's own.
bool ListsNeighbour(const CProvince& province, int32_t other)
{
  const CMap* map = GetMap();
  if (map == nullptr || map->GetProvince(province.GetId()) != &province)
    return province.GetTemplate() != nullptr && province.GetTemplate()->IsAdjacentTo(other);
  const CNeighbourTable::SRow row = CNeighbourTable::Of(*map).Get(province.GetId());
  return std::find(row.ids, row.ids + row.count, other) != row.ids + row.count;
}

bool IsLandWithValidArea(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand() &&
         province->GetOwnerArea()->IsValid();
}
} // namespace

void CProvince::DailyUpdate()
{
  // The repairs below read the goods pools and every building's record: asked for first, their misses overlap
  // with each other and with the infrastructure and climate steps.
  PrefetchForRead(&m_MaxProducing);
  PrefetchForWrite(&m_CurrentProducing);
  for (const std::unique_ptr<CProvinceBuilding>& record : m_Buildings)
    PrefetchForWrite(record.get());
  const CCountry* controller = CountryOf(m_Controller);
  const CFixedPoint infrastructure = GetEffectiveInfrastructure();
  if (!m_Economy->IsDVIExcluded())
    m_Economy->SetDVI(infrastructure);

  m_Weather.InitClimate(*this);
  if (CSpecialBuilding* special = m_Economy->GetSpecialBuilding())
    special->ReloadSilo(*this);
  UpdateSeason();

  const CFixedPoint repairRate =
      controller != nullptr ? controller->GetTechnologyStatus().GetRepairRate() : CFixedPoint();
  const CFixedPoint repair =
      Scaled(std::clamp(infrastructure, LOWEST_INFRASTRUCTURE, CFixedPoint::One()) + REPAIR_BASE,
             CFixedPoint::One() + repairRate);
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    m_CurrentProducing.Set(goods, std::min(m_MaxProducing.Get(goods), m_CurrentProducing.Get(goods) + repair));

  const int32_t capital = controller != nullptr ? controller->GetCapital() : 0;
  m_Capital = controller != nullptr && (capital == m_Id || ListsNeighbour(*this, capital));

  const CFixedPoint buildingStep = Scaled(repair, GetDefine(DEFINE_ECONOMY_BUILDING_REPAIR_SPEED));
  // The modifiers follow every repair, not only whole levels passed: a loaded game works them out from the saved
  // levels.
  bool repairedAny = false;
  for (const std::unique_ptr<CProvinceBuilding>& record : m_Buildings)
  {
    if (record == nullptr)
      continue;
    const CFixedPoint current = record->GetCurrent();
    const CFixedPoint repaired = std::min(record->GetMax(), current + buildingStep);
    if (repaired == current)
      continue;
    record->SetLevels(record->GetMax(), repaired);
    repairedAny = true;
  }
  if (repairedAny)
    UpdateModifiers();

  m_RevoltRiskSuppression = CalcAreaSuppression(*this);

  if (!SameCountry(m_Owner, m_Controller) && !IsRebelTag(m_Controller) &&
      (HasWarWith(controller, m_Owner) || IsRebelTag(m_Owner)))
  {
    const CFixedPoint cap = m_ProvinceModifier.GetValueFlexible(MODIFIER_LOCAL_PARTISAN_SUPPORT);
    const CFixedPoint suppression =
        std::min(CFixedPoint::FromSaturatedRaw(int64_t{100} * m_RevoltRiskSuppression.GetRaw() / 1000), SUPPRESSION_CAP);
    const CFixedPoint change = (m_RevoltRisk <= cap ? PARTISAN_STEP : -PARTISAN_STEP) - suppression;
    m_RevoltRisk = std::min(m_RevoltRisk + change, cap);
  }
  if (m_RevoltRisk < CFixedPoint())
    m_RevoltRisk = CFixedPoint();

  CaptureIfCutOff();
}

void CProvince::CaptureIfCutOff()
{
  // The first lines answer for nearly every province: the null area is the one area that is not valid, so its
  // address tells it without a read of the area, and only a province outside every area reads its template.
  const bool inArea = m_OwnerArea != CNullOwnerArea::GetInstance();
#ifndef NDEBUG
  KESTREL_ASSERT(inArea == GetOwnerArea()->IsValid());
#endif
  if (m_Owner.IsNull() || inArea || m_Template == nullptr || !m_Template->IsLand())
    return;
  const CCountry* holder = CountryOf(m_Controller);
  if (holder == nullptr)
    return;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  CCountryTag candidate;
  for (const CAdjacency& adjacency : m_Template->GetAdjacencies())
  {
    if (adjacency.kind == ADJACENCY_IMPASSABLE)
      continue;
    const CProvince* neighbour = state->GetProvince(adjacency.neighbour);
    if (!IsLandWithValidArea(neighbour))
      continue;
    const CCountryTag& other = neighbour->m_Controller;
    if (holder->IsAlliedOrCobelligerent(other))
      return;
    if (!SameCountry(other, m_Controller) &&
        (holder->GetRelation(other).HasWar() || IsRebelTag(other) || IsRebelTag(m_Controller)))
      candidate = other;
  }
  if (candidate.IsValid())
    ChangeController(candidate, state->GetCurrentDate(), true, true, true);
}

void CProvince::CheckEncirclement()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (const CCountry* controller = CountryOf(m_Controller))
    if (CFaction* faction = controller->GetFaction(); faction->IsValid())
      faction->AddProvincePoints(CFixedPoint(m_Points));

  UpdateSupplierProvince();

  const COwnerArea* area = GetOwnerArea();
  if (m_OutOfSupplyDays == 1 && area->IsValid() && area->IsLandlocked())
  {
    CEventScope scope(NextRandom(RandomLocation(SOURCE, 2883)));
    scope.province = m_Id;
    COnActionTable::Get()->Fire(CString("on_encirclement"), scope);
  }

  const CCountry* owner = CountryOf(m_Owner);
  if (owner != nullptr && !SameCountry(m_Owner, m_Controller) && !owner->IsEnemy(m_Controller) &&
      !owner->IsGovernmentInExile())
    ChangeController(m_Owner, state->GetCurrentDate(), true, true, false);
  if (m_Owner.IsNull() && m_Controller.IsValid())
    ChangeController(CCountryTag(), state->GetCurrentDate(), false, false, false);

  if (m_Template != nullptr && m_Template->IsLand())
  {
    m_Pool.Clamp(POOL_CEILING);
    UpdateGuerrillas();
    UpdateManpower();
  }
}

void CProvince::MonthlyUpdate()
{
  UpdateModifiers();
  if (m_Nationalism != CFixedPoint())
    m_Nationalism = std::max(m_Nationalism - NATIONALISM_DECAY, CFixedPoint());
  m_Population->Update();

  int64_t sum = int64_t{GetNavalBaseLevel().GetRaw()} + GetAirBaseLevel().GetRaw();
  if (m_Owner.IsValid())
    if (const CEconomyBuilding* building = m_Economy->GetEconomyBuilding())
      sum += int64_t{building->GetCurrent().GetRounded()} * 1000;
  if (m_Economy->GetSpecialBuilding() != nullptr)
    sum = sum * SPECIAL_BUILDING_POINTS / 1000;
  m_Points = CFixedPoint::FromSaturatedRaw(sum).GetRounded();
}

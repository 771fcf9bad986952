/*
 * Works out what supply does in a province: how much passes through, how much is taxed, what its
 * units consume, which straits a country may sail, and what attrition costs armies. SetUpStraits
 * must run once the map's provinces exist, as it fills the strait ids and sea regions that the
 * sailing and naval base checks share; until then those checks find no strait blocked. The daily
 * loss runs from ApplyDailyAttrition through GetAttrition, which reads GetRevoltRisk, to each
 * sub-unit's manpower strength.
 */
#include "province/supplyvalues.h"

#include "config/defines.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/terrain.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "province/revoltrisk.h"
#include "province/surroundings.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitadjuster.h"
#include "unit/unitconsumption.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
const char* const SOURCE = "province.cpp";

// The straits in the order a province is matched against them: the first that names it decides.
enum EStrait : int32_t
{
  STRAIT_PANAMA,
  STRAIT_SUEZ,
  STRAIT_BALTIC,
  STRAIT_BLACKSEA,
  STRAIT_GIBRALTAR,
  STRAIT_COUNT
};

// Both numbers are slots of the defines, not province ids; GetMapProvince turns each into an id.
// The name serves the error log.
struct SStraitDefine
{
  const char* name;
  int32_t strait;
  int32_t blocker;
};

// The rows must keep the order of EStrait: SetUpStraits uses one index for this table and for
// s_Straits.
constexpr std::array<SStraitDefine, STRAIT_COUNT> STRAIT_DEFINES = {{
    {"PANAMA", DEFINE_MAP_PANAMA, DEFINE_MAP_PANAMA_BLOCKER},
    {"SUEZ", DEFINE_MAP_SUEZ, DEFINE_MAP_SUEZ_BLOCKER},
    {"BALTIC", DEFINE_MAP_BALTIC, DEFINE_MAP_BALTIC_BLOCKER},
    {"BLACKSEA", DEFINE_MAP_BLACKSEA, DEFINE_MAP_BLACKSEA_BLOCKER},
    {"GIBRALTAR", DEFINE_MAP_GIBRALTAR, DEFINE_MAP_GIBRALTAR_BLOCKER},
}};

// The strait provinces found (0 for none) and the three seas; set once the map's provinces are.
std::array<int32_t, STRAIT_COUNT> s_Straits{};
// Borrowed pointers, taken from the provinces' regions: SetUpStraits must run again when those
// provinces are replaced.
const CRegion* s_Mediterranean = nullptr;
const CRegion* s_BlackSea = nullptr;
const CRegion* s_Baltic = nullptr;

CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

// No country gives 0, so that a factor of 1 + value stays neutral. TechValue does the same.
CFixedPoint GlobalValue(const CCountry* country, ModifierType slot)
{
  return country != nullptr ? country->GetGlobalModifier().GetValueFlexible(slot) : CFixedPoint();
}

CFixedPoint TechValue(const CCountry* country, int32_t keyword)
{
  return country != nullptr ? country->GetTechnologyStatus().GetValue(keyword) : CFixedPoint();
}

// A strait that was not set up, or whose province is not found, counts as open.
bool IsStraitBlocked(EStrait strait, const CCountryTag& tag)
{
  const CProvince* province = s_Straits[strait] != 0 ? CCurrentGameState::GetInstance()->GetProvince(s_Straits[strait]) : nullptr;
  return province != nullptr && IsStraitBlockedFor(*province, tag);
}

bool BothOuterStraitsBlocked(const CCountryTag& tag)
{
  return IsStraitBlocked(STRAIT_GIBRALTAR, tag) && IsStraitBlocked(STRAIT_SUEZ, tag);
}

// A sea the map lacks is no province's.
bool IsIn(const CRegion* region, const CRegion* sea) { return sea != nullptr && region == sea; }

// A land province with a port stands for the sea zone of its port; null without a template.
const CProvince* SeaOf(const CProvince* province)
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  // A port normally needs one step to its sea zone, and the next pass returns that zone. The bound
  // of 4 ends the walk even if port zones led round in a circle; a land province left over is
  // turned down by CanSailBetween.
  for (int32_t step = 0; province != nullptr && step < 4; ++step)
  {
    const CProvinceTemplate* provinceTemplate = province->GetTemplate();
    if (provinceTemplate == nullptr || !provinceTemplate->IsLand() || !province->HasPort())
      return province;
    province = state->GetProvince(province->GetPortSeaZone());
  }
  return province;
}

bool IsLandOrNone(const CProvince* province)
{
  return province == nullptr || province->GetTemplate() == nullptr || province->GetTemplate()->IsLand();
}
} // namespace

// The vector is indexed by province id, and an id of 0 or past its end finds nothing. May be
// called again: it clears the earlier straits and seas before it reads the defines.
void SetUpStraits(const std::vector<CProvince*>& provinces)
{
  auto find = [&provinces](int32_t id) -> CProvince*
  { return id > 0 && static_cast<size_t>(id) < provinces.size() ? provinces[static_cast<size_t>(id)] : nullptr; };
  // Undone first, so that a province which is no longer a strait does not keep its old blocker.
  for (int32_t& id : s_Straits)
  {
    if (CProvince* province = find(id))
      province->SetStraitLandProvince(0);
    id = 0;
  }
  s_Mediterranean = s_BlackSea = s_Baltic = nullptr;
  const CDefines* defines = GetDefines();
  if (defines == nullptr || provinces.empty())
    return;
  // Backwards, so that where two straits name one province the first of the order holds it.
  for (int32_t strait = STRAIT_COUNT - 1; strait >= 0; --strait)
  {
    const SStraitDefine& define = STRAIT_DEFINES[static_cast<size_t>(strait)];
    const int32_t id = defines->GetMapProvince(define.strait);
    const int32_t blocker = defines->GetMapProvince(define.blocker);
    if (id == 0)
      continue;
    CProvince* province = find(id);
    // A blocker of 0 is allowed and means none; any other must be a province, or the strait is not
    // recorded at all.
    if (province == nullptr || (blocker != 0 && find(blocker) == nullptr))
    {
      KLOG_AT(SOURCE, __LINE__, LOG_ERROR) << "The strait " << define.name << " names no province: " << id << ", blocker "
                                           << blocker << "; it stays open" << std::endl;
      continue;
    }
    s_Straits[static_cast<size_t>(strait)] = id;
    province->SetStraitLandProvince(blocker);
  }
  for (const CProvince* province : provinces)
    if (province != nullptr)
      for (const CRegion* region : province->GetRegions())
      {
        // Seas are found only through the provinces lying in them, so a sea without provinces
        // stays null and IsIn answers no for it.
        const CString& key = region->GetKey();
        if (s_Mediterranean == nullptr && key == "mediterranean_region")
          s_Mediterranean = region;
        else if (s_BlackSea == nullptr && key == "black_sea_region")
          s_BlackSea = region;
        else if (s_Baltic == nullptr && key == "baltic_sea_region")
          s_Baltic = region;
      }
}

// The 1 added to the infrastructure lets a province of none still pass supplies. Modifier and
// technology are summed before they multiply. With level 10, infrastructure 0.5, an impact of 2
// and bonuses of 0.2 and 0.1, ground not held by its owner gives 10 × (1.5 × 2) × 1.3 = 39.
CFixedPoint GetThroughputCap(const CProvince& province)
{
  const CCountry* controller = CountryOf(province.GetController());
  CFixedPoint cap = CFixedPoint(province.GetSupplyLevel());
  cap = cap * ((province.GetEffectiveInfrastructure() + 1) * GetDefine(DEFINE_MILITARY_INFRA_THROUGHPUT_IMPACT));
  if (province.GetOwner().GetIndex() == province.GetController().GetIndex())
    cap = cap * GetDefine(DEFINE_MILITARY_OWNED_AND_CONTROLLED_THROUGHPUT_CAP_BONUS);
  return cap * (CFixedPoint::One() + GlobalValue(controller, MODIFIER_SUPPLY_THROUGHPUT) +
                TechValue(controller, KEYWORD_SUPPLY_THROUGHPUT));
}

// The technology term comes after the factor, so weather does not scale it. A base of 0.2 on the
// owner's own ground is halved to 0.1, weather of 0.5 makes it 0.15, and a technology value of
// -0.05 leaves 0.1.
CFixedPoint GetSupplyTax(const CProvince& province)
{
  const CCountryTag& owner = province.GetOwner();
  const CCountryTag& controller = province.GetController();
  const CCountry* holder = CountryOf(controller);
  CFixedPoint tax = GetDefine(DEFINE_MILITARY_SUPPLY_TAX);
  if (owner.GetIndex() == controller.GetIndex())
    tax = tax / 2;
  CFixedPoint factor = CFixedPoint::One() + province.GetWeather().GetSupplyTaxModifier();
  // The test CalcRevoltRisk makes for the stored risk: partisans raise the tax only for a holder
  // at war with the owner, or where either side is the rebels. Another country holding the ground
  // in peace pays the unhalved base without them.
  if (owner.GetIndex() != controller.GetIndex() &&
      ((holder != nullptr && holder->GetRelation(owner).HasWar()) || IsRebelTag(owner) || IsRebelTag(controller)))
    factor += province.GetProvinceModifier().GetValueFlexible(MODIFIER_LOCAL_PARTISAN_SUPPORT);
  tax = tax * factor + TechValue(holder, KEYWORD_SUPPLY_TRANSFER_COST);
  // A strong technology value could push the tax below 0, which would create supplies.
  return std::max(tax, CFixedPoint());
}

// A define of 0 is replaced by 4. Level 5 then gives 20, and efficiencies of 0.1 and 0.15 raise it
// to 25; without a naval base level the result is 0.
CFixedPoint CProvince::GetSupplyThroughput() const
{
  const CCountry* controller = CountryOf(m_Controller);
  CFixedPoint factor = GetDefine(DEFINE_MILITARY_NAVAL_BASE_LOG_FACTOR);
  if (factor == CFixedPoint())
    factor = CFixedPoint(4);
  return factor * GetNavalBaseLevel() *
         (CFixedPoint::One() + GlobalValue(controller, MODIFIER_NAVAL_BASE_EFFICIENCY) +
          TechValue(controller, KEYWORD_NAVAL_BASE_EFFICIENCY));
}

// The full level, except where the port opens on the Baltic and that strait is closed to the
// province's owner, which makes it 0. The owner's passage counts here, not the controller's.
CFixedPoint GetUsableNavalBaseLevel(const CProvince& province)
{
  const CFixedPoint level = province.GetNavalBaseLevel();
  if (province.GetOwner().IsNull() || !province.HasPort() || !province.HasNavalBase() || s_Baltic == nullptr)
    return level;
  const CProvince* sea = CCurrentGameState::GetInstance()->GetProvince(province.GetPortSeaZone());
  if (sea != nullptr && IsIn(sea->GetRegion(), s_Baltic) && IsStraitBlocked(STRAIT_BALTIC, province.GetOwner()))
    return CFixedPoint();
  return level;
}

bool IsStraitBlockedFor(const CProvince& province, const CCountryTag& tag) { return province.IsClosedStrait(tag); }

// Judges one direction, by the sea sailed from. Two provinces of the same region always pass, even
// with every strait shut.
bool CanPassStraitsTo(const CProvince& province, const CCountryTag& tag, const CProvince& other)
{
  const CRegion* from = province.GetRegion();
  const CRegion* to = other.GetRegion();
  if (from == to)
    return true;
  if (IsIn(from, s_BlackSea))
    return !IsStraitBlocked(STRAIT_BLACKSEA, tag) && !(IsIn(to, s_Mediterranean) && BothOuterStraitsBlocked(tag));
  if (IsIn(from, s_Baltic))
    return !IsStraitBlocked(STRAIT_BALTIC, tag);
  if (IsIn(from, s_Mediterranean))
  {
    if (IsIn(to, s_BlackSea))
      return !IsStraitBlocked(STRAIT_BLACKSEA, tag);
    return !BothOuterStraitsBlocked(tag);
  }
  // From any other water nothing is tested here: a closed sea at the far end is caught when
  // CanSailBetween asks the opposite direction.
  return true;
}

// Ports are first replaced by their sea zones. A missing province, one without a template, or land
// without a port gives false.
bool CanSailBetween(const CProvince& province, const CCountryTag& tag, const CProvince& other)
{
  const CProvince* from = SeaOf(&province);
  const CProvince* to = SeaOf(&other);
  if (IsLandOrNone(from) || IsLandOrNone(to))
    return false;
  // Both directions are needed. From the Baltic to the Mediterranean the first sea tests only its
  // own strait; that Gibraltar and Suez are both shut shows only in the call the other way round.
  return CanPassStraitsTo(*to, tag, *from) && CanPassStraitsTo(*from, tag, *to);
}

void CProvince::DumpSupplyInfo(CFixedPoint& supplies, CFixedPoint& fuel) const
{
  supplies = CFixedPoint();
  fuel = CFixedPoint();
  int32_t count = 0;
  // The units keep their needs: those records are asked for together before the first is read.
  for (const CUnit* unit : m_Units)
  {
    const SUnitConsumptionMemo& memo = unit->GetConsumptionMemo();
    PrefetchLinesForRead(&memo, &memo.sum.fuel);
  }
  for (const CUnit* unit : m_Units)
  {
    const CCountry* country = CountryOf(unit->GetOwner());
    // Allies and neutrals eat here as well as the controller's own: only a unit with another owner
    // that is an enemy, or has no valid country, is left out.
    const bool counted = unit->GetOwner().GetIndex() == m_Controller.GetIndex() ||
                         (country != nullptr && !country->IsEnemy(m_Controller));
    if (!counted || !unit->IsArmy())
      continue;
    // No order puts an army on the offensive yet, so the offensive rates never apply. Both needs come from one
    // walk of the sub-units.
    const SUnitConsumption use = GetDailyConsumption(*unit);
    supplies += use.supplies;
    fuel += use.fuel;
    ++count;
  }
  // Units in the air and naval bases are summed whoever owns them, and do not enter the logged
  // count, which holds the armies alone.
  for (const CUnitBaseProvince* base : {m_AirBase.get(), m_NavalBase.get()})
    for (const CUnit* unit : base->GetUnits())
    {
      const SUnitConsumption use = GetDailyConsumption(*unit);
      supplies += use.supplies;
      fuel += use.fuel;
    }
  if (IsLogCategoryEnabled(LOG_SUPPLY_FUEL))
    KLOG_AT(SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "Province: " << m_Id << " " << GetName() << " Supplies: " << CString(supplies)
                                               << " Fuel: " << CString(fuel) << "Units: " << count << std::endl;
}

// The stored supplier holds only while it shares the province's controller. Otherwise the first
// province of the owner area stands in, and without an area or provinces the answer is 0.
int32_t GetEffectiveSupplier(const CProvince& province)
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CProvince* supplier = state->GetProvince(province.GetSupplierProvince());
  if (supplier != nullptr && supplier->GetController().GetIndex() == province.GetController().GetIndex())
    return province.GetSupplierProvince();
  const COwnerArea* area = province.GetOwnerArea();
  if (area == nullptr || area->GetProvinces().IsEmpty())
    return 0;
  return area->GetProvinces().GetHeadData()->GetId();
}

// Takes the best radio among the first sub-units of the units present, whoever owns them, but at
// least 1. Without units or a controller the factor is 1.
CFixedPoint GetRadioFactor(const CProvince& province)
{
  CFixedPoint best = CFixedPoint::One();
  for (const CUnit* unit : province.GetUnits())
    if (!unit->GetSubUnits().empty())
      best = std::max(best, unit->GetSubUnits().front()->GetDefinition().GetRadioStrength());
  const CCountry* controller = CountryOf(province.GetController());
  if (controller == nullptr || province.GetUnits().IsEmpty())
    return CFixedPoint::One();
  // The technology value is a percentage, kept from falling under 0.100. A value of 50 gives 0.5;
  // with a best radio of 2 and a base of 0.3 the factor is 0.3 × (2 × 0.5) + 1 = 1.3.
  const CFixedPoint radio = std::max(TechValue(controller, KEYWORD_RADIO_STRENGTH) / 100, CFixedPoint::FromRaw(100));
  return GetDefine(DEFINE_MILITARY_BASE_RADIO_STRENGTH) * (best * radio) + CFixedPoint::One();
}

// Must agree with the early return for friendly ground in GetAttrition: ApplyDailyAttrition relies
// on it to skip a whole unit, so a change to one belongs in both.
bool IsFreeOfAttrition(const CProvince& province, const CCountryTag& owner)
{
  const CCountry* holder = CountryOf(province.GetOwner());
  return holder != nullptr && holder->IsFriend(owner, true) && !CFrontMemo::IsFront(province);
}

CFixedPoint GetAttrition(const CProvince& province, const CSubUnit& subUnit)
{
  if (!subUnit.IsRegiment())
    return CFixedPoint();
  const CCountry* owner = CountryOf(province.GetOwner());
  const bool friendly = owner != nullptr && owner->IsFriend(subUnit.GetOwnerTag(), true);
  // Friendly ground away from the front costs nothing, whatever the terms below: most regiments stand there.
  if (friendly && !CFrontMemo::IsFront(province))
    return CFixedPoint();
  // Infrastructure of 1 adds nothing, and none at all adds a full 1.
  CFixedPoint attrition = province.GetProvinceModifier().GetValueFlexible(MODIFIER_ATTRITION) +
                          (CFixedPoint::One() - province.GetEffectiveInfrastructure());
  const CWeather& weather = province.GetWeather();
  CFixedPoint weatherPart = weather.GetAttritionFactor();
  // The leader's trait counts only in frost. The floor below lets it cancel the weather but not
  // the other terms: 0.3 of weather with a trait of -0.5 adds 0, not -0.2.
  if (weather.GetTemperature() < CFixedPoint() && subUnit.GetUnit() != nullptr)
    weatherPart += subUnit.GetUnit()->GetLeaderTraitValue(6);
  attrition += std::max(weatherPart, CFixedPoint());
  if (const CProvinceTemplate* provinceTemplate = province.GetTemplate())
    if (const CTerrain* terrain = provinceTemplate->GetTerrain())
    {
      // The sub-unit's own modifier is summed with the terrain's first, so a suited type can wipe
      // out the terrain's cost but gains nothing beyond that.
      const CFixedPoint terrainPart = subUnit.GetDefinition().GetTerrainModifiers(*terrain).GetAttrition() + terrain->GetAttrition();
      if (terrainPart > CFixedPoint())
        attrition += terrainPart;
    }
  // A risk of 20 is 0.2 here; with a define of 2 it adds 0.4.
  attrition += GetRevoltRisk(province) / 100 * GetDefine(DEFINE_MILITARY_PARTISAN_BASED_ATTRITION);
  // Only friendly ground at the front comes this far, and it costs a tenth.
  if (friendly)
    attrition = attrition / 10;
  attrition = attrition * (CFixedPoint::One() + TechValue(subUnit.GetCountry(), KEYWORD_MAXIMUM_ATTRITION));
  return std::max(attrition, CFixedPoint());
}

namespace
{
// A fleet carrying more than it can: the first brigade of the first carried unit that still has one goes, until
// the load fits; a carried unit left without brigades is queued for deletion.
void ShedOverload(const CNavy& fleet, CCurrentGameState& state)
{
  // An empty fleet carries no load: its aggregate type, which lies apart, is not read.
  if (!fleet.IsTransporting())
    return;
  // Whole units, with the fraction dropped: a capability of 25.9 carries 25. Loads of 20 and 10
  // are then too much, and brigades go until at most 25 remains.
  const int64_t capability = fleet.GetAggregateType().GetTransportCapability().GetRaw() / 1000;
  // Summed afresh on every pass, since each dropped brigade changes the weight.
  auto load = [&fleet]
  {
    int64_t weight = 0;
    for (const CUnit* carried : fleet.GetTransportedUnits())
      weight += carried->GetTransportWeight();
    return weight;
  };
  while (load() > capability)
  {
    // Empty units are passed over, because one queued for deletion may still be on the list.
    CUnit* first = nullptr;
    for (CUnit* carried : fleet.GetTransportedUnits())
      if (!carried->GetSubUnits().empty())
      {
        first = carried;
        break;
      }
    // With no brigade left to drop, any remaining weight cannot be shed, and without this return
    // the loop would never end.
    if (first == nullptr)
      return;
    const std::unique_ptr<CSubUnit> dropped = first->RemoveSubUnit(first->GetSubUnits().front().get());
    if (first->GetSubUnits().empty())
      state.QueueUnitDeletion(first->GetId());
  }
}
} // namespace

// One day's losses for a unit outside combat in a started game. A fleet only sheds its overload,
// an army loses manpower by its location, and any other unit is left alone.
void ApplyDailyAttrition(CUnit& unit)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (unit.IsInCombat() || state == nullptr || !state->IsGameStarted())
    return;
  if (unit.IsNavy())
  {
    if (const CNavy* fleet = std::as_const(unit).AsNavy())
      ShedOverload(*fleet, *state);
    return;
  }
  CProvince* location = unit.GetLocation();
  if (!unit.IsArmy() || location == nullptr)
    return;
  // Decided once for the unit, whose sub-units are all its owner's: most stand where nothing is lost, and
  // their sub-units need not be read.
  if (IsFreeOfAttrition(*location, unit.GetOwner()))
    return;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    // In thousandths. An attrition of 2000 gives 20, a maximum of 30000 makes that 600, and the
    // last step 20, so 0.020 is lost. Below an attrition of 100 the first division already gives 0
    // and nothing is lost.
    const int64_t attrition = GetAttrition(*location, *subUnit).GetRaw();
    if (attrition == 0)
      continue;
    // Attrition × 10 / 1000 × maximum / 1000 × 1000 / 30000, each step truncated as the thousandths go.
    const int64_t loss = attrition * 10 / 1000 * subUnit->GetMaxManpowerStrength().GetRaw() / 1000 * 1000 / 30000;
    subUnit->SetManpowerStrength(subUnit->GetManpowerStrength() - CFixedPoint::FromSaturatedRaw(loss));
  }
}

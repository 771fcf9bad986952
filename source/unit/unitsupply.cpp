// The units' daily draw of supplies and fuel, the needs it weighs and the pool an army takes into land outside
// its country's supply. Every step truncates on its own, in the order written.
#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "orders/order.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/traits.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitconsumption.h"

#include <algorithm>

namespace
{
const char* const SOURCE = "unitsupply.cpp";
constexpr CFixedPoint HUNDREDTH = CFixedPoint::FromRaw(10);

// The trait value is added to 1 and the result is held at 0 or above: a trait of -0.25 gives 0.75,
// one of -1.2 gives 0, so that no leader makes a unit's need negative.
CFixedPoint LeaderFactor(const CUnit& unit, bool ignoreLeader)
{
  if (ignoreLeader)
    return CFixedPoint::One();
  return std::max(CFixedPoint::One() + unit.GetLeaderTraitValue(TRAIT_SUPPLY_CONSUMPTION), CFixedPoint());
}

bool Log() { return IsLogCategoryEnabled(LOG_SUPPLY_FUEL); }

// Reads the pool again on each call, so several calls on one pool add up. A negative amount takes
// goods out, and nothing here stops the result at 0: callers cap the amount first.
void AddTo(CGoodsPool& pool, int32_t goods, CFixedPoint amount) { pool.Set(goods, pool.Get(goods) + amount); }

CProvince* ProvinceOf(int32_t id)
{
  return id > 0 ? CCurrentGameState::GetInstance()->GetProvince(id) : nullptr;
}

// The province's supplier, or the province itself when it has none.
CProvince* SupplierOrSelf(CProvince* province)
{
  if (province == nullptr)
    return nullptr;
  // A supplier id of 0 or less yields null here, which is what makes the province stand in for
  // itself.
  CProvince* supplier = ProvinceOf(province->GetSupplierProvince());
  return supplier != nullptr ? supplier : province;
}

// The base the unit draws at: an army aboard a fleet or an air group takes its carrier's.
const CUnitBase* DrawingBase(const CUnit& unit)
{
  if (unit.IsArmy() && unit.GetTransportingUnit() != nullptr)
    return unit.GetTransportingUnit()->GetBase();
  return unit.GetBase();
}

// The province a based unit draws at: an air group on a carrier whose fleet has a base draws at that fleet
// base's supplier; any other base province at its own supplier.
CProvince* BaseSupplyProvince(const CUnitBase& base)
{
  // The cast below relies on this test. A carrier whose fleet has no base with a province falls
  // through to the base's own province, without asking for that province's supplier.
  if (base.IsCarrier())
  {
    const CUnit* fleet = static_cast<const CUnitBaseCarrier&>(base).GetShip().GetUnit();
    if (fleet != nullptr && fleet->GetBase() != nullptr && fleet->GetBase()->GetProvince() != nullptr)
    {
      CProvince* fleetBase = fleet->GetBase()->GetProvince();
      if (CProvince* supplier = ProvinceOf(fleetBase->GetSupplierProvince()))
        return supplier;
      return fleetBase;
    }
    return base.GetProvince();
  }
  return SupplierOrSelf(base.GetProvince());
}

// Null for no province as well as for a province without a valid controller, so callers test one
// pointer.
CCountry* ControllerOf(const CProvince* province)
{
  return province != nullptr && province->GetController().IsValid() ? province->GetController().GetCountry() : nullptr;
}
} // namespace

// The same sum as the supplies in GetDailyConsumption, but walked anew each time and with the
// leader optional. Each product truncates, so the two must keep the same order of steps to agree
// to the last digit.
CFixedPoint CUnit::GetSupplyConsumption(bool ignoreLeader) const
{
  // Without sub-units the unit's own stored figure counts as it stands, with neither the leader
  // nor the modifiers below applied.
  if (m_SubUnitList.empty())
    return m_SupplyUse;
  const CFixedPoint factor = LeaderFactor(*this, ignoreLeader);
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
  {
    const CSubUnitDefinition& type = subUnit->GetDefinition();
    // With a factor of 0.9 and technology levels summing to 5, a type that uses 2 needs (0.9 +
    // 0.05) * 2 = 1.9.
    CFixedPoint use = (factor + HUNDREDTH * subUnit->GetTechnologyLevelSum()) * type.GetSupplyConsumption();
    // Outside a navy the need shrinks with the men left, so half strength halves the 1.9 to 0.95.
    // Ships draw in full whatever their losses.
    if (!IsNavy())
      use = use * (subUnit->GetManpowerStrength() / type.GetMaxManpowerStrength());
    sum += use;
  }
  if (IsArmy() && IsOnStrategicRedeployment())
    sum = sum * GetDefine(DEFINE_MILITARY_STRAT_REDEP_SUPPLY_MOD);
  if (m_StrategicReserve)
    sum = sum * GetDefine(DEFINE_MILITARY_MOTHBALL_SUPPLY);
  return sum;
}

// Fuel follows the supply formula but is not scaled by manpower for any kind of unit.
CFixedPoint CUnit::GetFuelConsumption(bool ignoreLeader) const
{
  if (m_SubUnitList.empty())
    return m_FuelUse;
  if ((IsArmy() && IsOnStrategicRedeployment()) || m_StrategicReserve)
    return CFixedPoint();
  const CFixedPoint factor = LeaderFactor(*this, ignoreLeader);
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    sum += (factor + HUNDREDTH * subUnit->GetTechnologyLevelSum()) * subUnit->GetDefinition().GetFuelConsumption();
  return sum;
}

// Gives both needs in one walk, always with the leader's factor. The sum before the redeployment
// and reserve modifiers is kept in the unit's memo, so those two states can change without a new
// walk.
SUnitConsumption GetDailyConsumption(const CUnit& unit)
{
  const std::vector<std::unique_ptr<CSubUnit>>& subUnits = unit.GetSubUnits();
  if (subUnits.empty())
    return {unit.GetSupplyConsumption(), unit.GetFuelConsumption()};
  const bool redeploying = unit.IsArmy() && unit.IsOnStrategicRedeployment();
  const bool reserve = unit.IsInStrategicReserve();
  const bool navy = unit.IsNavy();
  const CFixedPoint factor = LeaderFactor(unit, false);
  // The day asks up to four times (the tally, the draw, the purchases, the knowledge): the sub-units are walked
  // again only when one of them, the leader's factor or the kind changed.
  SUnitConsumptionMemo& memo = unit.GetConsumptionMemo();
  if (!memo.valid || memo.stamp != unit.GetSubUnitStamp() || memo.navy != navy || memo.factor != factor)
  {
    // A pass of its own, so that the manpower of later sub-units is already on its way while the
    // sum works on the earlier ones.
    for (const std::unique_ptr<CSubUnit>& subUnit : subUnits)
      subUnit->PrefetchManpower();
    SUnitConsumption sum;
    for (const std::unique_ptr<CSubUnit>& subUnit : subUnits)
    {
      const CSubUnitDefinition& type = subUnit->GetDefinition();
      const CFixedPoint use = factor + HUNDREDTH * subUnit->GetTechnologyLevelSum();
      CFixedPoint supplies = use * type.GetSupplyConsumption();
      if (!navy)
        supplies = supplies * (subUnit->GetManpowerStrength() / type.GetMaxManpowerStrength());
      sum.supplies += supplies;
      sum.fuel += use * type.GetFuelConsumption();
    }
    memo.valid = true;
    memo.navy = navy;
    memo.stamp = unit.GetSubUnitStamp();
    memo.factor = factor;
    memo.sum = sum;
  }
  // A copy, because the modifiers below must not reach the memo: they would be applied again on
  // the next call.
  SUnitConsumption sum = memo.sum;
  if (redeploying)
    sum.supplies = sum.supplies * GetDefine(DEFINE_MILITARY_STRAT_REDEP_SUPPLY_MOD);
  if (reserve)
    sum.supplies = sum.supplies * GetDefine(DEFINE_MILITARY_MOTHBALL_SUPPLY);
  // Neither draws fuel.
  if (redeploying || reserve)
    sum.fuel = CFixedPoint();
  return sum;
}

// Weighs the day's need against the pool of one source province and leaves in m_Supplies and
// m_Fuel the share that was met, from 0 to 1. The own stock covers a supply shortage and is
// refilled from a surplus; fuel has no such stock. The early returns come before any pool is
// touched.
void CUnit::ConsumeSupplies()
{
  if (m_Pooled)
    return;
  // Rebels count as fully supplied and draw on no pool; their stock is not sized either.
  if (IsRebelTag(m_Owner))
  {
    m_Supplies = CFixedPoint::One();
    m_Fuel = CFixedPoint::One();
    return;
  }
  const SUnitConsumption consumption = GetDailyConsumption(*this);
  const CFixedPoint need = consumption.supplies;
  const CFixedPoint fuelNeed = consumption.fuel;
  // The stock is sized on the first draw that has a need: a limit above 0 marks it sized, saved with the stock.
  if (m_SupplyStockLimit <= CFixedPoint())
  {
    // A need of 2 with a define of 30 sets the limit to 60 and fills the stock to it without
    // charging a pool. A stock already above the cap becomes the limit itself. While need and
    // stock are both 0 the limit stays 0, so sizing is tried again on the next draw.
    const CFixedPoint cap = need * GetDefine(DEFINE_MILITARY_MAX_UNIT_SUPPLY_STOCK);
    m_SupplyStockLimit = std::max(cap, m_SupplyStock);
    m_SupplyStock = m_SupplyStockLimit;
  }
  // Taken after the sizing, so a stock sized today has no room and takes no refill.
  const CFixedPoint room = m_SupplyStockLimit - m_SupplyStock;
  CCountry* country = GetControllingCountry();
  if (country == nullptr)
    return;
  const bool log = Log();

  const CUnitBase* base = DrawingBase(*this);
  if (m_Location == nullptr && base == nullptr)
  {
    m_Supplies = CFixedPoint::One();
    m_Fuel = CFixedPoint::One();
    m_SupplyStock = m_SupplyStockLimit;
    return;
  }
  CProvince* source = SupplierOrSelf(m_Location);
  CProvince* recording = m_Location;
  // A base with a province takes precedence over the unit's location, and the acting capital is
  // the last resort.
  if (base != nullptr && base->GetProvince() != nullptr)
    source = BaseSupplyProvince(*base);
  if (source == nullptr)
    source = country->GetActingCapitalLocation();
  // Asked of the source, which may itself be a supplier already. The result decides whose control
  // counts below and, for a based unit, where the draw is recorded; it may be null.
  CProvince* supplier = source != nullptr ? ProvinceOf(source->GetSupplierProvince()) : nullptr;
  if (base != nullptr)
    recording = supplier;
  if (supplier == nullptr && base == nullptr && log)
    KLOG_AT(SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "supplier prov missing " << GetName() << " " << m_Owner.GetTag()
                                               << " "
                      << (source != nullptr ? source->GetId() : 0) << std::endl;

  CCountry* supplierController = ControllerOf(supplier);
  // Set when a friendly foreign country controls the supplier. The unit's own country then hands
  // goods to that controller before the draw, unless its government is in exile.
  const bool teleported = supplierController != nullptr && supplierController != country &&
                          country->IsFriend(supplier->GetController(), false) && !country->IsGovernmentInExile();
  // A rebasing navy draws at the acting capital, which also becomes the supplier, so the friend
  // test below looks at the capital's controller.
  if (IsNavy() && IsOrderOfType(KEYWORD_REBASE))
  {
    source = country->GetActingCapitalLocation();
    supplier = source;
    supplierController = ControllerOf(supplier);
  }
  if (supplier != nullptr && supplier->GetId() > 0 && !country->IsFriend(supplier->GetController(), false))
  {
    m_Supplies = CFixedPoint::One();
    m_Fuel = CFixedPoint::One();
    return;
  }
  if (source == nullptr)
  {
    // No province at all to draw at: the unit goes without.
    m_Supplies = need > CFixedPoint() ? CFixedPoint() : CFixedPoint::One();
    m_Fuel = fuelNeed > CFixedPoint() ? CFixedPoint() : CFixedPoint::One();
    return;
  }
  // A tally of what was drawn, kept apart from the pool that pays for it; null when there is no
  // province to record at.
  CGoodsPool* recordPool = recording != nullptr ? &recording->GetDrawnPool() : nullptr;
  CCountry* receiver = supplierController;

  if (need > CFixedPoint())
  {
    if (teleported && receiver != nullptr)
    {
      // The national pool, a look-up through the acting capital, is wanted only here.
      CGoodsPool& nationalPool = country->GetPool();
      // Capped by what the nation holds: a need of 3 against 2 in the pool moves 2.
      const CFixedPoint take = std::min(need, nationalPool.Get(GOODS_SUPPLIES));
      AddTo(nationalPool, GOODS_SUPPLIES, -take);
      AddTo(receiver->GetPool(), GOODS_SUPPLIES, take);
      if (log)
        KLOG_AT(SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "magic teleport supply " << GetName() << " "
                                                   << take.ToScriptText() << std::endl;
    }
    // Read after the transfer, so that goods just moved count if the source's pool is one of the
    // two involved.
    CFixedPoint avail = source->GetPool().Get(GOODS_SUPPLIES);
    if (log)
      KLOG_AT(SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "avail " << GetName() << " " << source->GetId() << " "
                                                 << avail.ToScriptText() << std::endl;
    CFixedPoint drawn;
    if (need > avail)
    {
      if (recordPool != nullptr)
        AddTo(*recordPool, GOODS_SUPPLIES, avail);
      // With a need of 5 and 3 available the gap is 2. A stock of 4 falls to 2 and the unit counts
      // as fully supplied; a stock of 1 is emptied and the share is 3 / 5 = 0.6. The division is
      // sound because need is above 0 in this branch.
      const CFixedPoint gap = need - avail;
      if (m_SupplyStock >= gap)
      {
        m_SupplyStock -= gap;
        m_Supplies = CFixedPoint::One();
      }
      else
      {
        m_SupplyStock = CFixedPoint();
        m_Supplies = avail / need;
      }
      drawn = avail;
    }
    else
    {
      drawn = need;
      if (room > CFixedPoint())
      {
        // The smallest of the daily rate, the room and the surplus. With a need of 2, a rate of
        // 0.5, room for 10 and 2.4 available, that is min(1, 10, 0.4) = 0.4, so 2.4 is drawn. The
        // surplus term keeps the refill from eating into the day's need.
        const CFixedPoint refill =
            std::min({need * GetDefine(DEFINE_MILITARY_SUPPLYSTOCK_REPLENISH_RATE), room, avail - need});
        if (need + refill <= avail)
        {
          m_SupplyStock += refill;
          drawn = need + refill;
        }
      }
      m_Supplies = CFixedPoint::One();
      if (recordPool != nullptr)
        AddTo(*recordPool, GOODS_SUPPLIES, drawn);
    }
    // Written from the avail read above, so nothing between that read and this line may change the
    // pool, or the change is lost.
    source->GetPool().Set(GOODS_SUPPLIES, avail - drawn);
    if (log)
      KLOG_AT(SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "*unit supply need " << GetName() << " " << need.ToScriptText()
                                                 << " "
                        << drawn.ToScriptText() << std::endl;
  }
  else
    m_Supplies = CFixedPoint::One();

  if (fuelNeed > CFixedPoint())
  {
    if (teleported && receiver != nullptr)
    {
      CGoodsPool& nationalPool = country->GetPool();
      const CFixedPoint take = std::min(fuelNeed, nationalPool.Get(GOODS_FUEL));
      AddTo(nationalPool, GOODS_FUEL, -take);
      AddTo(receiver->GetPool(), GOODS_FUEL, take);
      if (log)
        KLOG_AT(SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "magic teleport fuel " << GetName() << " "
                                                   << take.ToScriptText() << std::endl;
    }
    const CFixedPoint avail = source->GetPool().Get(GOODS_FUEL);
    if (log)
      KLOG_AT(SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "avail fuel " << GetName() << " " << source->GetId() << " "
                                                 << avail.ToScriptText()
                        << std::endl;
    CFixedPoint drawn;
    if (fuelNeed > avail)
    {
      // A need of 4 with 1 available gives 0.25; an empty or negative pool gives 0 rather than a
      // negative share.
      m_Fuel = avail > CFixedPoint() ? avail / fuelNeed : CFixedPoint();
      drawn = avail;
    }
    else
    {
      m_Fuel = CFixedPoint::One();
      drawn = fuelNeed;
    }
    if (recordPool != nullptr)
      AddTo(*recordPool, GOODS_FUEL, drawn);
    // Only a moving unit, or a navy away from its own base, lowers the pool. The others are still
    // measured against it and recorded in the tally above, so their m_Fuel shows whether fuel
    // would be there.
    const bool awayFromBase = IsNavy() && (m_Base == nullptr || m_Base->GetProvince() != m_Location);
    if (IsMoving() || awayFromBase)
      source->GetPool().Set(GOODS_FUEL, avail - drawn);
  }
  else
    m_Fuel = CFixedPoint::One();
}

// Moves several days' worth of supplies and fuel from the owner's national pool into the
// province's pool. It does nothing when the owner controls the province's supplier, since the unit
// can draw there.
void CUnit::TakeSupplyPool(CProvince* province, bool paradrop)
{
  if (province == nullptr)
    return;
  const CProvince* supplier = ProvinceOf(province->GetSupplierProvince());
  if (supplier != nullptr && supplier->GetController().GetIndex() == m_Owner.GetIndex())
    return;
  CCountry* country = m_Owner.IsValid() ? m_Owner.GetCountry() : nullptr;
  if (country == nullptr)
    return;
  const CFixedPoint define =
      GetDefine(paradrop ? DEFINE_MILITARY_PARASUPPLYPOOL_DAYS : DEFINE_MILITARY_SUPPLYPOOL_DAYS);
  // Whole days, at least one: a define of 2.9 gives 2 and one of 0.5 gives 1.
  const int32_t days = std::max(define.GetTruncated(), 1);
  CGoodsPool& pool = country->GetPool();
  const SUnitConsumption consumption = GetDailyConsumption(*this);
  // Both amounts are fixed before any pool changes. A use of 3 over 5 days asks for 15, but a pool
  // of 10 gives 10.
  const CFixedPoint supplies = std::min(pool.Get(GOODS_SUPPLIES), consumption.supplies * days);
  const CFixedPoint fuel = std::min(pool.Get(GOODS_FUEL), consumption.fuel * days);
  AddTo(province->GetPool(), GOODS_SUPPLIES, supplies);
  AddTo(province->GetPool(), GOODS_FUEL, fuel);
  // What was added above is taken out here in equal amount, so the total of goods stays the same.
  AddTo(pool, GOODS_SUPPLIES, -supplies);
  AddTo(pool, GOODS_FUEL, -fuel);
}

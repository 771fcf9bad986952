/*
 * Carries out the air orders that guard a carrier, drop paratroops, haul supplies, hold a reserve
 * and move or merge groups. In most of them Start sets the flight off, and Update then looks at
 * where the group is: it acts there, sends it on, or returns false once the order has nothing left
 * to do. Units that serve as targets are kept as ids and looked up at each use, so a lookup can
 * give null at any step. The reserve and join orders work as a pair: CAirReserveOrder splits wings
 * off into a new group, whose CJoinAirOrder flies them to the receiver and merges them, while
 * IsJoinTarget holds back further wings until then.
 */
#include "orders/airservice.h"

#include "config/defines.h"
#include "economy/goodspool.h"
#include "country/country.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "orders/order_local.h"
#include "map/port.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <vector>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The mission's short text with its state under "TYPE".
CString StatusText(const char* key, const char* state)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  // The state is a text key too and is localised before it goes in: "CAG_DUTY_SHORT_DESC" with
  // "CAG_FIGHTING" gives the duty text with the fighting text in its "TYPE" slot.
  text.SetArgument(CString("TYPE"), Localised(state));
  return text.ToString(GetDisplayGrammar());
}

// At the base: waiting; away: fighting while in a battle or a bombing, else flying.
const char* FlightState(const CUnit* unit)
{
  // A null unit counts as waiting, so status texts can pass GetUnit() unchecked. The base test
  // comes first: a group fighting over its own base still reads as waiting.
  if (unit == nullptr || GetBaseProvince(*unit) == unit->GetLocation())
    return "STRAT_BOMB_WAITING";
  return unit->IsInCombat() || unit->IsInBombing() ? "CAG_FIGHTING" : "PARA_FLYING";
}

// While this holds, the Update methods that ask it leave the group alone, so a running flight or
// fight is not overridden by a new path.
bool IsBusy(const CUnit& unit) { return unit.IsInCombat() || unit.IsInBombing() || unit.IsMoving(); }

bool IsAtWarWith(const CCountryTag& controller, const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  // A tag without a country or an invalid controller counts as not at war.
  return country != nullptr && controller.IsValid() && country->IsAtWarWith(controller);
}

// The air wings the ship carries.
int32_t CarriedWings(const CSubUnit& ship)
{
  int32_t wings = 0;
  // The cast is unchecked, so the caller must have tested IsShip() first. Wings are counted, not
  // groups: two groups aboard with 2 and 1 wings give 3.
  for (const CUnit* unit : static_cast<const CShip&>(ship).GetCarrierBase().GetUnits())
    wings += static_cast<int32_t>(unit->GetSubUnits().size());
  return wings;
}

// The first ship of the fleet with room for the group's wings; null for none.
CSubUnit* FindCarrierWithRoom(const CUnit& fleet, const CUnit& group)
{
  // The whole group must fit on one ship; it is not spread over several. The carrier size is cut
  // to a whole number: a size of 4.5 with 2 wings aboard takes a group of 2 (4 >= 2 + 2) but not
  // one of 3.
  const int32_t wings = static_cast<int32_t>(group.GetSubUnits().size());
  for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
    if (ship->IsShip() && ship->GetDefinition().GetCarrierSize().GetTruncated() >= CarriedWings(*ship) + wings)
      return ship.get();
  return nullptr;
}

// A fleet of the group's country in the province or in its port with a carrier that has room for the group.
CUnit* FindCarrierFleet(const CProvince* province, const CUnit& group)
{
  if (province == nullptr)
    return nullptr;
  // Units listed by the province come before those in its port, so with a fitting fleet in both
  // lists the province's own is taken.
  std::vector<CUnit*> candidates;
  for (CUnit* unit : province->GetUnits())
    candidates.push_back(unit);
  if (const CPort* port = province->GetPort())
    for (CUnit* unit : port->GetUnits())
      candidates.push_back(unit);
  // The owner must be the same country; a friend's fleet does not count. A fleet returned here has
  // a ship that FindCarrierWithRoom finds, which CRebaseToCarrierMission::Start relies on.
  for (CUnit* unit : candidates)
    if (unit->IsNavy() && unit->GetOwner() == group.GetOwner() && FindCarrierWithRoom(*unit, group) != nullptr)
      return unit;
  return nullptr;
}

// The cast makes an id that names something other than a unit give null as well.
CUnit* FindUnitById(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(id)); }
} // namespace

// --- Carrier protection ---

int32_t CCarrierProtection::GetType() const { return KEYWORD_CARRIER_PROTECTION; }

CString CCarrierProtection::GetDescription() const { return Localised("CAG_DUTY_DESC"); }

bool CCarrierProtection::Update()
{
  CUnit* unit = GetUnit();
  CProvince* base = unit != nullptr ? GetBaseProvince(*unit) : nullptr;
  if (base == nullptr)
    return false;
  if (IsBusy(*unit))
    return true;
  if (unit->GetLocation() != base)
    ReturnToBase();
  // Set anew at each idle update, so the guarded province follows the base when that moves. While
  // the group is busy the last value stands.
  m_Guarded = base;
  return true;
}

bool CCarrierProtection::IsMissionTarget(const CProvince* province) const
{
  // Until an idle update has recorded a base province, the order's own province stands in for it.
  return province != nullptr && province == (m_Guarded != nullptr ? m_Guarded : GetProvince());
}

CString CCarrierProtection::GetStatusText() const
{
  const CUnit* unit = GetUnit();
  // Flying has no state of its own here, unlike in FlightState: a group on its way home reads as
  // waiting.
  const bool fighting = unit != nullptr && (unit->IsInCombat() || unit->IsInBombing());
  return StatusText("CAG_DUTY_SHORT_DESC", fighting ? "CAG_FIGHTING" : "STRAT_BOMB_WAITING");
}

// --- Paradrop ---

int32_t CParadropMission::GetType() const { return KEYWORD_PARADROP_MISSION; }

CString CParadropMission::GetDescription() const { return Localised("PARA_MISSION_DESC"); }

bool CParadropMission::IsValid() const
{
  const CProvince* target = GetProvince();
  return target != nullptr && target->GetTemplate() != nullptr && target->GetTemplate()->IsLand();
}

// Only sets the flight off; the drop itself is done by Update once the group is at the target.
// Where a check fails with a plain return, the group stays put and the next idle Update tries
// again.
void CParadropMission::FlyAndDrop()
{
  CUnit* unit = GetUnit();
  CAir* group = unit != nullptr ? unit->AsAir() : nullptr;
  CProvince* target = GetProvince();
  if (group == nullptr || target == nullptr)
    return;
  // Without fuel the group is sent home before the units aboard are looked at.
  if (unit->GetFuel() <= CFixedPoint())
  {
    ReturnToBase();
    return;
  }
  const bool hostile = IsAtWarWith(target->GetController(), unit->GetOwner());
  const CFixedPoint required = GetDefine(DEFINE_MILITARY_PARATROOP_MISSION_ORG_REQ);
  for (const CUnit* carried : group->GetTransportedUnits())
  {
    // The attack delay holds the flight back only when the target's controller is at war with the
    // group's owner; a drop into other land need not wait for it.
    if (hostile && carried->GetAttackDelay() > CFixedPoint())
      return;
    for (const std::unique_ptr<CSubUnit>& sub : carried->GetSubUnits())
    {
      const CFixedPoint most = sub->GetMaxOrganisation();
      // A maximum of zero would divide by zero, so the ratio becomes the smallest step below zero,
      // which fails even a requirement of 0. Otherwise 30 of 60 gives 0.5, which meets a
      // requirement of 0.5. One sub-unit below the requirement keeps the whole group from flying.
      const CFixedPoint ratio = most == CFixedPoint() ? -CFixedPoint::FromRaw(1) : sub->GetOrganisation() / most;
      if (ratio < required)
        return;
    }
  }
  FlyWithArrivalTest(*this, *unit, target);
}

bool CParadropMission::Update()
{
  CUnit* unit = GetUnit();
  CAir* group = unit != nullptr ? unit->AsAir() : nullptr;
  const CProvince* base = unit != nullptr ? GetBaseProvince(*unit) : nullptr;
  if (group == nullptr || base == nullptr)
    return false;
  if (IsBusy(*unit))
    return true;
  // The regular end of the mission: after the drop the group flies home empty and stops here. A
  // group still carrying units at its base goes on to the checks for the flight out.
  if (unit->GetLocation() == base && !group->IsTransporting())
    return false;
  CProvince* target = GetProvince();
  if (target != nullptr && unit->GetLocation() == target)
  {
    // Rebels on either side make the landing hostile even where no war is found.
    const bool hostile = IsAtWarWith(target->GetController(), unit->GetOwner()) || IsRebelTag(target->GetController()) ||
                         IsRebelTag(unit->GetOwner());
    // The loop below walks a copy, so unloading can change the group's own list without upsetting
    // the iteration.
    std::vector<CUnit*> carried;
    for (CUnit* army : group->GetTransportedUnits())
      carried.push_back(army);
    for (CUnit* army : carried)
    {
      // The mark is set while the army is still aboard, so it is already in place when the
      // unloading runs.
      if (hostile)
        army->SetParadropped(true);
      group->UnloadUnit(army, hostile);
    }
    ReturnToBase();
    return true;
  }
  FlyAndDrop();
  return true;
}

CString CParadropMission::GetStatusText() const { return StatusText("PARADROP_MISSION_SHORT_DESC", FlightState(GetUnit())); }

// --- Supply transport ---

int32_t CTransportSuppliesOrder::GetType() const { return KEYWORD_TRANSPORT_SUPPLIES_MISSION; }

CString CTransportSuppliesOrder::GetDescription() const { return Localised("TRANS_SUP_MISSION_DESC"); }

void CTransportSuppliesOrder::WriteMembers(ScriptWriter& writer) const
{
  CAirOrder::WriteMembers(writer);
  writer.WriteMember(KEYWORD_FUEL, m_Fuel);
  writer.WriteMember(KEYWORD_SUPPLIES, m_Supplies);
}

void CTransportSuppliesOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_FUEL)
    reader.ReadFixedPoint(m_Fuel);
  else if (key == KEYWORD_SUPPLIES)
    reader.ReadFixedPoint(m_Supplies);
  else
    CAirOrder::ReadMember(reader, key);
}

bool CTransportSuppliesOrder::IsValid() const
{
  const CUnit* unit = GetUnit();
  const CProvince* target = GetProvince();
  // A group whose transport capability is zero is refused, since Update multiplies by that value
  // to get the load it can take.
  return unit != nullptr && target != nullptr && target->GetTemplate() != nullptr && target->GetTemplate()->IsLand() &&
         unit->GetAggregateType().GetTransportCapability() > CFixedPoint();
}

bool CTransportSuppliesOrder::IsValidAreaProvince(const CProvince* province) const
{
  const CUnit* unit = GetUnit();
  const CCountry* country = unit != nullptr ? unit->GetOwner().GetCountry() : nullptr;
  if (province == nullptr || country == nullptr)
    return false;
  return province->GetController() == unit->GetOwner() || country->IsFriend(province->GetController(), false);
}

CProvince* CTransportSuppliesOrder::PickTarget()
{
  CProvince* best = nullptr;
  // Each province with a shortfall replaces the one before it, whatever its size. With A drawing 5
  // and passing 5, B 8 and 3, and C 6 and 4, A is taken as the first, then B, then C, and C is
  // returned. Supplies and fuel are added up before the comparison. Without a valid province the
  // result is null.
  for (CProvince* province : GetAreaProvinces())
  {
    if (!IsValidAreaProvince(province))
      continue;
    const CGoodsPool& drawn = province->GetDrawnPool();
    const CGoodsPool& throughput = province->GetThroughputPool();
    if (best == nullptr || drawn.Get(GOODS_SUPPLIES) + drawn.Get(GOODS_FUEL) >
                               throughput.Get(GOODS_SUPPLIES) + throughput.Get(GOODS_FUEL))
      best = province;
  }
  return best;
}

void CTransportSuppliesOrder::Load(CFixedPoint& cargo, int32_t goods, CProvince& base, CProvince& target,
                                   CFixedPoint capacity)
{
  // Goods already aboard are kept as they are, so a group that stays at its base for several
  // updates is not loaded twice.
  if (cargo != CFixedPoint())
    return;
  const CFixedPoint lack = target.GetDrawnPool().Get(goods) - target.GetThroughputPool().Get(goods);
  // With 10 drawn, 4 passing through, a capacity of 5 and a stock of 3, the lack is 6 and the
  // wanted cargo 5. The base's drawn amount grows by 5, then the cargo is cut to 3 and the stock
  // falls to 0.
  cargo = lack > CFixedPoint() ? std::min(lack, capacity) : CFixedPoint();
  CGoodsPool& drawn = base.GetDrawnPool();
  // Done before the cut to the stock, so the base's demand shows what was wanted and not just what
  // it could give.
  drawn.Set(goods, drawn.Get(goods) + cargo);
  CGoodsPool& stock = base.GetPool();
  cargo = std::min(cargo, stock.Get(goods));
  stock.Set(goods, stock.Get(goods) - cargo);
}

bool CTransportSuppliesOrder::Update()
{
  CUnit* unit = GetUnit();
  CProvince* base = unit != nullptr ? GetBaseProvince(*unit) : nullptr;
  if (base == nullptr)
    return false;
  if (CProvince* target = GetCurrentTarget())
  {
    // Tested before the base, so a cargo that has reached the target is handed over even if that
    // province is also the base.
    if (unit->GetLocation() == target)
    {
      CGoodsPool& pool = target->GetPool();
      pool.Set(GOODS_SUPPLIES, pool.Get(GOODS_SUPPLIES) + m_Supplies);
      pool.Set(GOODS_FUEL, pool.Get(GOODS_FUEL) + m_Fuel);
      // The cargo must be emptied after delivery: Load skips goods with a cargo that is not zero,
      // so the next trip would otherwise carry the old amount again.
      m_Supplies = CFixedPoint();
      m_Fuel = CFixedPoint();
      SetCurrentTarget(nullptr);
    }
    else if (unit->GetLocation() == base)
    {
      // The same limit is passed for each of the two goods, so a capacity of 5 allows up to 5
      // supplies and 5 fuel.
      const CFixedPoint capacity =
          GetDefine(DEFINE_MILITARY_AIR_SUPPLY_FACTOR) * unit->GetAggregateType().GetTransportCapability();
      Load(m_Supplies, GOODS_SUPPLIES, *base, *target, capacity);
      Load(m_Fuel, GOODS_FUEL, *base, *target, capacity);
      // Nothing was loaded, because the target lacks nothing or the base has no stock. Returning
      // here keeps the order alive without sending an empty group off.
      if (m_Supplies == CFixedPoint() && m_Fuel == CFixedPoint())
        return true;
    }
  }
  StepBombingSortie();
  return CAirOrder::Update();
}

// --- Air reserve ---

int32_t CAirReserveOrder::GetType() const { return KEYWORD_AIR_RESERVE; }

bool CAirReserveOrder::IsValid() const
{
  const CUnit* unit = GetUnit();
  const CProvince* target = GetProvince();
  return unit != nullptr && !unit->IsInCombat() && target != nullptr && target->GetAirBaseLevel() > CFixedPoint() &&
         unit->MayEnter(target);
}

void CAirReserveOrder::Start()
{
  CUnit* unit = GetUnit();
  CProvince* target = GetProvince();
  if (unit == nullptr || target == nullptr)
    return;
  // The base is changed first because ReturnToBase goes by the group's base; the other way round
  // the group would head for its old one.
  if (GetBaseProvince(*unit) != target)
    unit->SetBase(&target->GetAirBase());
  if (unit->GetLocation() != target)
    ReturnToBase();
}

bool CAirReserveOrder::Update()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr || unit->GetBase() == nullptr)
    return false;
  // Run for its effects only; the line below alone decides whether the order goes on.
  CAirOrder::Update();
  return IsReturningToBase() || (unit->GetLocation() == GetProvince() && !unit->IsMoving());
}

void CAirReserveOrder::DailyUpdate()
{
  CUnit* reserve = GetUnit();
  if (reserve == nullptr || reserve->GetLocation() != GetProvince() || reserve->GetBase() == nullptr)
    return;
  // Reinforce puts a new group on this same base, so the loop walks a copy. Groups made during
  // this pass are not looked at in it.
  std::vector<CUnit*> based;
  for (CUnit* unit : reserve->GetBase()->GetUnits())
    based.push_back(unit);
  for (CUnit* group : based)
  {
    // Asked again for each group, as an earlier one may have taken the last wings.
    if (reserve->GetSubUnits().empty())
      return;
    // A group that wings are already flying to is skipped; otherwise it would still show them as
    // missing and be sent another set each day.
    if (group != reserve && group->IsAir() && group->GetOrder() != nullptr && group->GetOrder()->IsActive() &&
        !IsJoinTarget(*group))
      Reinforce(*reserve, *group);
  }
}

void CAirReserveOrder::Reinforce(CUnit& reserve, CUnit& group)
{
  const auto* order = dynamic_cast<const CAirOrder*>(group.GetOrder());
  CCountry* country = reserve.GetOwner().GetCountry();
  CProvince* province = GetProvince();
  if (order == nullptr || country == nullptr || province == nullptr)
    return;
  // Both lists are indexed by the definition index of the wing type. The missing list is a local
  // copy that is counted down below as wings are picked.
  std::vector<int32_t> missing = order->GetMissingWings();
  std::vector<int32_t> available(missing.size(), 0);
  for (const std::unique_ptr<CSubUnit>& wing : reserve.GetSubUnits())
  {
    // A negative index turns into a huge unsigned number and so fails the range check instead of
    // reaching outside the list.
    const auto type = static_cast<size_t>(wing->GetDefinition().GetIndex());
    if (wing->IsWing() && type < available.size())
      ++available[type];
  }
  const auto anyAbove = [](const std::vector<int32_t>& counts)
  { return std::any_of(counts.begin(), counts.end(), [](int32_t count) { return count > 0; }); };
  if (!anyAbove(missing) || !anyAbove(available))
    return;
  CUnit* made = CreateUnit(CUnit::KIND_AIR, reserve.GetOwner()).release();
  made->RegisterId(NewUnitId());
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    made->SetDisplay(state->GetInGameIdler());
  made->SetName(country->GetNameForUnit(*made, province));
  country->AddUnit(made);
  made->SetLocation(province);
  made->SetBase(reserve.GetBase());
  // Wings are picked first and moved afterwards, because removing one changes the list being
  // walked. With 2 missing of type 0 and 1 of type 2, a reserve holding types 0, 0, 0, 2 gives up
  // its first two of type 0 and the one of type 2.
  std::vector<const CSubUnit*> moving;
  for (const std::unique_ptr<CSubUnit>& wing : reserve.GetSubUnits())
  {
    const auto type = static_cast<size_t>(wing->GetDefinition().GetIndex());
    if (type < missing.size() && missing[type] > 0)
    {
      moving.push_back(wing.get());
      --missing[type];
      --available[type];
    }
  }
  for (const CSubUnit* wing : moving)
    made->AddSubUnit(reserve.RemoveSubUnit(wing));
  // Both groups have changed their wings, so both need new totals, and only after the last wing
  // has moved.
  made->RecalculateStats(false);
  reserve.RecalculateStats(false);
  int32_t quotas = 0;
  for (const int32_t quota : GetWingQuotas())
    quotas += quota;
  TextVariableList variables = country->GetTextVariables();
  CString title;
  for (const STextVariable& variable : variables)
    if (variable.key == "MONARCHTITLE")
      title = variable.value;
  variables.push_back({CString("MONARCHTITLE"), title});
  variables.push_back({CString("RESERVE"), reserve.GetName()});
  variables.push_back({CString("TARGET"), group.GetName()});
  variables.push_back({CString("NUM"), CString(quotas)});
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("REINFORCE_AIR")), variables, reserve.GetOwner(),
                                 province, group.GetOwner()));
  auto join = std::make_unique<CJoinAirOrder>(made, group.GetLocation());
  // Set before the order is handed over, so that it names the group itself and does not depend on
  // the fallback in CJoinAirOrder::Start.
  join->SetJoinTarget(group.GetId());
  made->SetOrder(std::move(join));
}

// --- Rebase to a carrier ---

int32_t CRebaseToCarrierMission::GetType() const { return KEYWORD_REBASE_TO_CARRIER; }

CString CRebaseToCarrierMission::GetDescription() const { return Localised("REB_CAG_MISSION_DESC"); }

void CRebaseToCarrierMission::WriteMembers(ScriptWriter& writer) const
{
  CAirOrder::WriteMembers(writer);
  if (!m_Carrier.IsNull())
    writer.WriteMember(KEYWORD_CARRIER_TARGET, m_Carrier);
}

void CRebaseToCarrierMission::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_CARRIER_TARGET)
    reader.ReadId(m_Carrier);
  else
    CAirOrder::ReadMember(reader, key);
}

CUnit* CRebaseToCarrierMission::GetCarrierTarget() const { return FindUnitById(m_Carrier); }

bool CRebaseToCarrierMission::IsValid() const
{
  return GetUnit() != nullptr && FindCarrierFleet(GetProvince(), *GetUnit()) != nullptr;
}

void CRebaseToCarrierMission::Start()
{
  CUnit* unit = GetUnit();
  // Searched anew rather than taken from IsValid, as fleets move and fill up. If none fits, no
  // carrier is recorded and the next Update ends the order.
  CUnit* fleet = unit != nullptr ? FindCarrierFleet(GetProvince(), *unit) : nullptr;
  if (fleet == nullptr)
    return;
  m_Carrier = fleet->GetId();
  // Not null here: FindCarrierFleet accepted this fleet by the same test, and nothing has changed
  // in between.
  CSubUnit* ship = FindCarrierWithRoom(*fleet, *unit);
  unit->SetBase(&static_cast<CShip*>(ship)->GetCarrierBase());
  unit->SetParent(fleet);
  // Must come after the carrier id is set, as the flight looks the fleet up by it.
  FlyToCarrier();
}

void CRebaseToCarrierMission::FlyToCarrier()
{
  CUnit* unit = GetUnit();
  const CUnit* fleet = GetCarrierTarget();
  if (unit != nullptr && fleet != nullptr)
    FlyWithArrivalTest(*this, *unit, fleet->GetLocation());
}

bool CRebaseToCarrierMission::Update()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr || GetCarrierTarget() == nullptr || unit->GetBase() == nullptr)
    return false;
  if (IsBusy(*unit))
    return true;
  // Landed: the base has been the carrier since Start, so being at base means being aboard.
  if (unit->IsAtBase())
    return false;
  FlyToCarrier();
  return true;
}

CString CRebaseToCarrierMission::GetStatusText() const
{
  return StatusText("REBASE_TO_CAG_MISSION_SHORT_DESC", FlightState(GetUnit()));
}

// --- Rebase to an air base ---

int32_t CRebaseAirOrder::GetType() const { return KEYWORD_REBASE_AIR; }

bool CRebaseAirOrder::IsValid() const
{
  const CUnit* unit = GetUnit();
  const CProvince* target = GetProvince();
  const CCountry* country = unit != nullptr && unit->GetOwner().IsValid() ? unit->GetOwner().GetCountry() : nullptr;
  if (country == nullptr || target == nullptr)
    return false;
  const CCountryTag& controller = target->GetController();
  const COwnerArea* area = target->GetOwnerArea();
  // Friendship alone is not enough: a friendly controller that the country is at war with is
  // refused as well.
  return !country->IsAtWarWith(controller) && (controller == unit->GetOwner() || country->IsFriend(controller, false)) &&
         target->GetAirBaseLevel() > CFixedPoint() && area != nullptr && area->IsValid();
}

void CRebaseAirOrder::Move()
{
  CUnit* unit = GetUnit();
  CProvince* target = GetProvince();
  if (unit == nullptr || target == nullptr || unit->IsMoving() || unit->IsInCombat())
    return;
  // The path is planned inside the condition and before the log switch is asked, so turning the
  // log off does not stop the group from flying.
  if (!PlanUnitPath(CPathFind(), *unit, target) && IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT("orders_air", __LINE__, LOG_VAK_DEBUG)
        << "CRebaseAirOrder Move failed " << unit->GetOwner().GetTag() << " " << unit->GetName() << " to "
        << target->GetId() << " " << target->GetName() << " location: "
        << (unit->GetLocation() != nullptr ? unit->GetLocation()->GetId() : 0) << std::endl;
}

bool CRebaseAirOrder::Update()
{
  CUnit* unit = GetUnit();
  CProvince* target = GetProvince();
  if (unit == nullptr || unit->GetBase() == nullptr)
    return false;
  const bool arrived = target != nullptr && unit->GetLocation() == target;
  // The base changes as soon as the group is on its way, not on landing. Comparing it with the
  // target's base keeps the switch, and the leaving of a carrier's fleet, from being repeated at
  // each update.
  if (target != nullptr && (unit->IsMoving() || arrived) && unit->GetBase() != &target->GetAirBase())
  {
    // Off a carrier the group leaves the fleet that held it.
    if (unit->GetBase()->IsCarrier())
      unit->DetachFromParent(false);
    unit->SetBase(&target->GetAirBase());
  }
  if (arrived || target == nullptr)
    return false;
  // Before its start hour an idle group waits, and the order stays alive.
  if (GetOrderHour() < GetStartDate())
    return true;
  Move();
  // If no path was found the group neither moves nor fights, so the order ends instead of trying
  // again at each update.
  return unit->IsMoving() || unit->IsInCombat();
}

// --- Join another air group ---

int32_t CJoinAirOrder::GetType() const { return KEYWORD_JOIN_AIR; }

// The order's own target and the group it joins share the key: the group is written only when it is another, and
// the first value read is both (written once, they were one).
void CJoinAirOrder::WriteMembers(ScriptWriter& writer) const
{
  CAirOrder::WriteMembers(writer);
  if (!m_Join.IsNull() && m_Join != GetTargetId())
    writer.WriteMember(KEYWORD_TARGET, m_Join);
}

void CJoinAirOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_TARGET)
    CAirOrder::ReadMember(reader, key);
  else if (GetTargetId().IsNull())
  {
    CAirOrder::ReadMember(reader, key);
    m_Join = GetTargetId();
  }
  else
    reader.ReadId(m_Join);
}

CUnit* CJoinAirOrder::GetJoinTarget() const { return FindUnitById(m_Join); }

bool IsJoinTarget(const CUnit& group)
{
  const CCountry* country = group.GetOwner().IsValid() ? group.GetOwner().GetCountry() : nullptr;
  if (country == nullptr)
    return false;
  for (const CUnit* unit : country->GetUnits())
    if (unit != &group && unit->GetOrderType() == KEYWORD_JOIN_AIR)
      if (const auto* join = dynamic_cast<const CJoinAirOrder*>(unit->GetOrder()); join != nullptr &&
                                                                                   join->GetJoinTarget() == &group)
        return true;
  return false;
}

void CJoinAirOrder::FlyToJoinTarget()
{
  CUnit* unit = GetUnit();
  const CUnit* other = GetJoinTarget();
  if (unit == nullptr || other == nullptr)
    return;
  CProvince* destination = other->GetLocation();
  // A rebasing group is met at the base it is heading for, not at a spot it is about to leave.
  if (other->GetOrder() != nullptr && other->GetOrder()->GetType() == KEYWORD_REBASE_AIR)
    destination = other->GetOrder()->GetProvince();
  if (destination != nullptr && destination != unit->GetLocation())
    PlanUnitPath(CPathFind(), *unit, destination);
  // Recorded even when no path was needed or found; DailyUpdate compares it with the other group's
  // location to decide whether to plan again.
  m_Destination = destination;
}

void CJoinAirOrder::Start()
{
  // A join target that still leads to a unit is kept, whether set by the reserve or read from a
  // save.
  if (GetJoinTarget() == nullptr && FindUnitById(GetTargetId()) != nullptr)
    m_Join = GetTargetId();
  FlyToJoinTarget();
}

void CJoinAirOrder::DailyUpdate()
{
  const CUnit* other = GetJoinTarget();
  if (other != nullptr && other->GetLocation() != m_Destination)
    FlyToJoinTarget();
}

bool CJoinAirOrder::Update()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr || unit->GetBase() == nullptr)
    return false;
  CUnit* other = GetJoinTarget();
  // The other group must have an order and wings of its own. One that is joining somewhere itself
  // is refused, so two groups cannot chase or absorb each other.
  if (other != nullptr && other->GetOrder() != nullptr && other->GetOrder()->GetType() != KEYWORD_JOIN_AIR &&
      !other->GetSubUnits().empty())
  {
    if (other->GetLocation() != unit->GetLocation())
      return CAirOrder::Update();
    // The wings go over before the emptied group is marked for removal. The removal is queued, not
    // done at once, because this order belongs to that group and is still running.
    other->MergeWith(*unit);
    if (CCurrentGameState* state = CCurrentGameState::GetExisting())
      state->QueueUnitDeletion(unit->GetId());
    return false;
  }
  // Reached when the other group is gone, has no order or wings, or is joining another; the wings
  // fly home and the order ends.
  ReturnToBase();
  return false;
}

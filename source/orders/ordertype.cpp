/*
 * Turns an order type between its keyword token, its table index, its localised texts and a new
 * order object, all from one constant table. A token is first searched for in the table, and the
 * row found gives the creator that builds the matching class; the texts are reached by index
 * instead. A token that names no order type becomes an index just past the end, which the other
 * lookups accept and answer with a neutral result. Nothing here changes after start-up, so calls
 * may come in any order.
 */
#include "orders/ordertype.h"
#include "orders/patrolorders.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "orders/fleetorders.h"
#include "orders/airhunts.h"
#include "orders/airservice.h"
#include "orders/convoyorders.h"
#include "orders/landorders.h"
#include "orders/longrangeattacks.h"
#include "orders/nuclearmissions.h"
#include "orders/rebaseorder.h"
#include "orders/sortieorder.h"
#include "orders/strikemissions.h"
#include "orders/transportorders.h"
#include "script/keywords.h"
#include "text/localisedtext.h"

#include <array>

namespace
{
using Creator = std::unique_ptr<COrder> (*)(CUnit* unit, CProvince* target, int32_t type);

// One instance per order class, so that classes with different constructors' types fit a single
// function pointer. The type goes unused because the class chosen by the row already fixes it.
template <typename Order> std::unique_ptr<COrder> Make(CUnit* unit, CProvince* target, int32_t /*type*/)
{
  return std::make_unique<Order>(unit, target);
}

// The null order needs its own creator: its constructor takes the unit alone. A target passed with
// KEYWORD_NONE is dropped here, which keeps GetProvince null for every null order made through the
// table.
std::unique_ptr<COrder> MakeNull(CUnit* unit, CProvince* /*target*/, int32_t /*type*/)
{
  return std::make_unique<CNullOrder>(unit);
}

// One row for each order type. The two texts are keys into the text database, not the shown words,
// and are resolved only when asked for.
struct SOrderType
{
  int32_t token;
  Creator create;
  const char* name;
  const char* description;
};

// A row's position is its type's index, so inserting or moving a row shifts the later indices and
// everything kept per order type with them. KEYWORD_NONE has to stay at 0. The row count must
// match ORDER_TYPE_COUNT: a surplus row does not compile, but a lacking one compiles and leaves a
// zeroed row with a null creator at the end.
constexpr std::array<SOrderType, ORDER_TYPE_COUNT> TYPES = {{
    {KEYWORD_NONE, &MakeNull, "NO_ORDERS", "NO_ORDERS"},
    {KEYWORD_SUPPORT_ATTACK, &Make<CSupportAttackOrder>, "SUPPORT_ATTACK", "SUPPORT_ATTACK_DESC"},
    {KEYWORD_STRATEGIC_REDEPLOYMENT, &Make<CStrategicRedeploymentOrder>, "ORDER_STRATEGIC_REDEPLOYMENT",
     "ORDER_STRATEGIC_REDEPLOYMENT_DESC"},
    {KEYWORD_MOVE_ORDER, &Make<CMoveOrder>, "MOVE_ORDER", "MOVE_ORDER_DESC"},
    {KEYWORD_REBASE, &Make<CRebaseOrder>, "ORDER_REBASE", "ORDER_REBASE_DESC"},
    {KEYWORD_RESERVES, &Make<CReserveOrder>, "ORDER_RESERVE", "ORDER_RESERVE_DESC"},
    {KEYWORD_PATROL, &Make<CPatrolOrder>, "ORDER_PATROL", "ORDER_PATROL_DESC"},
    {KEYWORD_INTERCEPT, &Make<CNavalInterceptOrder>, "ORDER_INTERCEPT", "ORDER_INTERCEPT_DESC"},
    {KEYWORD_SORTIE, &Make<CNavalSortieOrder>, "ORDER_SORTIE", "ORDER_SORTIE_DESC"},
    {KEYWORD_CONVOY_ESCORT, &Make<CConvoyEscortOrder>, "ORDER_CONVOY_ESCORT", "ORDER_CONVOY_ESCORT_DESC"},
    {KEYWORD_CONVOY_RAID, &Make<CConvoyRaid>, "ORDER_CONVOY_RAID", "ORDER_CONVOY_RAID_DESC"},
    {KEYWORD_AIR_CONVOY_RAID, &Make<CAirConvoyRaid>, "ORDER_AIR_CONVOY_RAID", "AIR_CONVOY_DESC"},
    {KEYWORD_TRANSPORT, &Make<CNavalTransportOrder>, "ORDER_TRANSPORT", "ORDER_TRANSPORT_DESC"},
    {KEYWORD_INVASION, &Make<CNavalInvasionOrder>, "ORDER_INVADE", "ORDER_INVADE_DESC"},
    {KEYWORD_STRATEGIC_BOMB, &Make<CStrategicBombOrder>, "STRAT_BOMB", "STRAT_BOMB_DESC"},
    {KEYWORD_LOGISTICAL_STRIKE, &Make<CBombLogisiticsOrder>, "LOG_BOMB", "LOG_BOMB_DESC"},
    {KEYWORD_RUNWAY_CRATERING, &Make<CBombRunwayOrder>, "AIRFIELD_BOMB", "AIRFIELD_BOMB_DESC"},
    {KEYWORD_INSTALLATION_STRIKE, &Make<CBombInstallationOrder>, "INSTALLATION_BOMB", "INSTALLATION_BOMB_DESC"},
    {KEYWORD_GROUND_ATTACK, &Make<CGroundAttackOrder>, "GROUNDATTACK_BOMB", "GROUNDATTACK_BOMB_DESC"},
    {KEYWORD_INTERDICTION, &Make<CAirInterdictionOrder>, "INTERDICT_BOMB", "INTERDICT_BOMB_DESC"},
    {KEYWORD_AIR_INTERCEPT, &Make<CAirInterceptOrder>, "INTERCEPT", "INTERCEPT_DESC"},
    {KEYWORD_CARRIER_PROTECTION, &Make<CCarrierProtection>, "CAG_DUTY", "CAG_DUTY_DESC"},
    {KEYWORD_PARADROP_MISSION, &Make<CParadropMission>, "PARADROP_MISSION", "PARADROP_MISSION_DESC"},
    {KEYWORD_PORT_STRIKE, &Make<CPortStrikeOrder>, "PORTSTRIKE_BOMB", "PORTSTRIKE_BOMB_DESC"},
    {KEYWORD_NAVAL_STRIKE, &Make<CNavalStrikeOrder>, "NAVALSTRIKE_BOMB", "NAVALSTRIKE_BOMB_DESC"},
    {KEYWORD_REBASE_TO_CARRIER, &Make<CRebaseToCarrierMission>, "REBASE_TO_CAG_MISSION", "REBASE_TO_CAG_MISSION_DESC"},
    {KEYWORD_NUKE_MISSION, &Make<CNukeMission>, "NUKE_MISSION", "NUKE_MISSION_DESC"},
    {KEYWORD_TRANSPORT_SUPPLIES_MISSION, &Make<CTransportSuppliesOrder>, "TRANS_SUP_MISSION", "TRANS_SUP_MISSION_DESC"},
    {KEYWORD_REBASE_AIR, &Make<CRebaseAirOrder>, "ORDER_AIR_REBASE", "ORDER_AIR_REBASE_DESC"},
    {KEYWORD_AIR_RESERVE, &Make<CAirReserveOrder>, "ORDER_AIR_RESERVE", "ORDER_AIR_RESERVE_DESC"},
    {KEYWORD_AIR_SUPERIORITY, &Make<CAirPatrol>, "AIRSUP", "AIRSUP_DESC"},
    {KEYWORD_JOIN_FLEET, &Make<CJoinFleetOrder>, "ORDER_JOIN_FLEET", "ORDER_JOIN_FLEET_DESC"},
    {KEYWORD_JOIN_AIR, &Make<CJoinAirOrder>, "ORDER_JOIN_AIR", "ORDER_JOIN_AIR_DESC"},
    {KEYWORD_LONG_RANGE_SHIP_ATTACK, &Make<CLongRangeShipAttack>, "ORDER_LONG_RANGE_SHIP_ATTACK",
     "ORDER_LONG_RANGE_SHIP_ATTACK_DESC"},
    {KEYWORD_LONG_RANGE_TLAM_ATTACK, &Make<CTLAMAttack>, "ORDER_LONG_RANGE_TLAM_ATTACK",
     "ORDER_LONG_RANGE_TLAM_ATTACK_DESC"},
    {KEYWORD_AIR_SURV, &Make<CAirSurv>, "ORDER_AIR_SURV", "ORDER_LONG_RANGE_AIR_SURV_DESC"},
    {KEYWORD_NUCLEAR_MISSILE_STRIKE, &Make<CNuclearStrikeOrder>, "ORDER_NUCLEAR_BALLISTIC", "ORDER_NUCLEAR_BALLISTIC_DESC"},
}};

// Indexed by stance, in the same numbering by which PrepareOrder picks the organisation limit: 0
// aggressive, 1 defensive, 2 passive.
constexpr std::array<const char*, 3> STANCE_NAMES = {"STAN_AGGRESSIVE", "STAN_DEFENSIVE", "STAN_PASSIVE"};

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Guards the table accesses by index. ORDER_TYPE_COUNT itself fails, so 36 is accepted while 37,
// the answer for an unknown token, is refused.
bool IsTypeIndex(int32_t index) { return index >= 0 && index < ORDER_TYPE_COUNT; }
} // namespace

int32_t GetOrderTypeIndex(int32_t token)
{
  // The tokens are keyword numbers and not positions, hence the search. The first match wins, so a
  // token must not stand in two rows.
  for (int32_t i = 0; i < ORDER_TYPE_COUNT; ++i)
    if (TYPES[static_cast<size_t>(i)].token == token)
      return i;
  return ORDER_TYPE_COUNT;
}

int32_t GetOrderTypeToken(int32_t index)
{
  // Unknown tokens do not survive a round trip: one gets index 37 from GetOrderTypeIndex, and 37
  // comes back as KEYWORD_NONE.
  return IsTypeIndex(index) ? TYPES[static_cast<size_t>(index)].token : KEYWORD_NONE;
}

CString GetOrderName(int32_t index)
{
  return IsTypeIndex(index) ? Localised(TYPES[static_cast<size_t>(index)].name) : CString();
}

CString GetOrderDescription(int32_t index)
{
  return IsTypeIndex(index) ? Localised(TYPES[static_cast<size_t>(index)].description) : CString();
}

CString GetStanceName(int32_t stance)
{
  if (stance >= 0 && stance < static_cast<int32_t>(STANCE_NAMES.size()))
    return Localised(STANCE_NAMES[static_cast<size_t>(stance)]);
  // Reached for a negative stance or one above 2; the caller still gets a usable, empty text.
  KLOG(LOG_ERROR) << "Getting name of non-existant stance" << std::endl;
  return CString();
}

std::unique_ptr<COrder> CreateOrder(CUnit* unit, int32_t typeToken, CProvince* target)
{
  const int32_t index = GetOrderTypeIndex(typeToken);
  // An unknown token yields no order at all rather than a null order. GiveOrder relies on the
  // difference: it returns false and leaves the unit's present order in place.
  if (!IsTypeIndex(index))
    return nullptr;
  return TYPES[static_cast<size_t>(index)].create(unit, target, typeToken);
}

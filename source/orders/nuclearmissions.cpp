/*
 * Delivers nuclear weapons by two orders whose Update steps on the unit's position: wait while it
 * moves, set a course while it is elsewhere, strike on arrival and end. A bomber mission needs a
 * weapon count first, from Start, a save or SetNukes, because Update ends at once when m_Nukes is
 * 0. A missile needs its unit's missile flag, which AfterRead restores after a load. Both report
 * to the owner's nuclear forces and then drop the unit's assignment from the nuclear strikes.
 */
#include "orders/nuclearmissions.h"

#include "core/numberformat.h"
#include "core/random.h"
#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/goodspool.h"
#include "map/pathfind.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "orders/order_local.h"
#include "province/nuclearlaunch.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/developerswitches.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace
{
constexpr const char* RANDOM_SOURCE = "orders_air";

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// An invalid tag gives null without a lookup, so callers have a single null test to make.
CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

bool IsBusy(const CUnit& unit) { return unit.IsInCombat() || unit.IsMoving() || unit.IsInBombing(); }

// At the base: waiting; away: fighting while in a battle or a bombing, else flying.
const char* FlightState(const CUnit* unit)
{
  if (unit == nullptr || GetBaseProvince(*unit) == unit->GetLocation())
    return "STRAT_BOMB_WAITING";
  return unit->IsInCombat() || unit->IsInBombing() ? "CAG_FIGHTING" : "PARA_FLYING";
}

CString StatusText(const char* key, const char* state)
{
  // The state is itself a text key and is localised before it fills TYPE; a null state, as the
  // missile passes, leaves TYPE unset.
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  if (state != nullptr)
    text.SetArgument(CString("TYPE"), Localised(state));
  return text.ToString(GetDisplayGrammar());
}

// The value rounded to the nearest tenth's whole number, halves to the even one.
int32_t TenthsHalfEven(int64_t value)
{
  // The rounding works on the magnitude and puts the sign back at the end, so negative values
  // mirror positive ones: 25 gives 2, 35 gives 4, 36 gives 4 and -35 gives -4.
  const int64_t magnitude = std::llabs(value);
  int64_t whole = magnitude / 10;
  const int64_t rest = magnitude % 10;
  if (rest > 5 || (rest == 5 && whole % 2 == 1))
    ++whole;
  return static_cast<int32_t>(value < 0 ? -whole : whole);
}
} // namespace

// --- Nuclear bombers ---

int32_t CNukeMission::GetType() const { return KEYWORD_NUKE_MISSION; }

CString CNukeMission::GetDescription() const { return Localised("NUKE_MISSION_DESC"); }

CString CNukeMission::GetStatusText() const { return StatusText("NUKE_MISSION_SHORT_DESC", FlightState(GetUnit())); }

void CNukeMission::WriteMembers(ScriptWriter& writer) const
{
  CAirOrder::WriteMembers(writer);
  writer.WriteMember(KEYWORD_NUKES, m_Nukes);
}

void CNukeMission::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_NUKES)
    reader.ReadInt(m_Nukes, 0, INT32_MAX);
  else
    CAirOrder::ReadMember(reader, key);
}

bool CNukeMission::IsValid() const
{
  const CUnit* unit = GetUnit();
  const CProvince* target = GetProvince();
  if (unit == nullptr || target == nullptr)
    return false;
  const CCountryTag& controller = target->GetController();
  const CCountry* holder = CountryOf(controller);
  // This comes before the rebel test, which would otherwise call a rebel unit hostile to a
  // province that its own side holds.
  if (controller == unit->GetOwner())
    return false;
  const bool hostile = IsRebelTag(controller) || IsRebelTag(unit->GetOwner()) ||
                       (holder != nullptr && holder->IsAtWarWith(unit->GetOwner()));
  return hostile && unit->GetAggregateType().GetStrategicAttack() > CFixedPoint() &&
         (!unit->IsAir() || unit->CarriesNuclearWeapons());
}

void CNukeMission::Start()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  CCountry* owner = CountryOf(unit->GetOwner());
  int32_t carried = 0;
  for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
  {
    if (!sub->IsWing())
      continue;
    auto& wing = static_cast<CWing&>(*sub);
    if (!wing.IsNuclear())
      continue;
    // Wings that are already armed are counted too, but not paid for: with three nuclear wings,
    // one of them armed, carried becomes 3 and two uranium are taken.
    ++carried;
    if (wing.GetNukes() > 0)
      continue;
    wing.SetNukes(1);
    if (owner != nullptr)
    {
      CGoodsPool& pool = owner->GetPool();
      pool.Set(GOODS_URANIUM, pool.Get(GOODS_URANIUM) - CFixedPoint::One());
    }
  }
  // The set-order command that makes the mission gives no count: the mission carries what its wings now carry,
  // else it would end in its first hour without its strike. A count read back from a save stands.
  if (m_Nukes == 0)
    m_Nukes = carried;
}

void CNukeMission::FlyToTarget()
{
  CUnit& unit = *GetUnit();
  // Turning back leaves m_Nukes and the wings' weapons as they are, so the mission still has its
  // strike to deliver.
  if (unit.GetFuel() <= CFixedPoint())
  {
    ReturnToBase();
    return;
  }
  FlyWithArrivalTest(*this, unit, GetProvince());
}

bool CNukeMission::Update()
{
  CUnit* unit = GetUnit();
  CProvince* target = GetProvince();
  // m_Nukes is 0 before arming and again after the strike, so an order that has struck cannot
  // strike twice.
  if (unit == nullptr || target == nullptr || unit->GetBase() == nullptr || m_Nukes == 0)
    return false;
  // The controller is looked up on each step because the province can change hands during the
  // flight. Once no enemy holds it the order ends without a strike, and the wings keep their
  // weapons.
  const CCountry* holder = CountryOf(target->GetController());
  if (holder == nullptr || !holder->IsEnemy(unit->GetOwner()))
    return false;
  // Testing this before the position keeps a course in progress from being planned anew, and holds
  // back the strike of a group that is still fighting over the target.
  if (IsBusy(*unit))
    return true;
  if (unit->GetLocation() != target)
  {
    FlyToTarget();
    return true;
  }
  if (CCountry* owner = CountryOf(unit->GetOwner()))
  {
    const CNuclearForces& forces = owner->GetNuclearForces();
    RecordNuclearLaunch(forces, *target, *unit);
    GetNuclearStrikes(forces).RemoveAssignmentOf(unit->GetId());
  }
  // Emptied wings are armed, and paid for, again by the next Start; a wing left at 1 would be
  // taken there as already armed.
  for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
    if (sub->IsWing())
      static_cast<CWing&>(*sub).SetNukes(0);
  SendStrikeMessage(*target);
  m_Nukes = 0;
  return false;
}

void CNukeMission::SendStrikeMessage(const CProvince& target) const
{
  const CUnit& unit = *GetUnit();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountryTag player = state != nullptr ? state->GetLocalCountry() : CCountryTag();
  const CCountryTag& controller = target.GetController();
  CString title;
  // The loop runs to the end, so the last TITLE variable wins; without a local country the title
  // stays empty.
  if (CCountry* country = CountryOf(player))
    for (const STextVariable& variable : country->GetTextVariables())
      if (variable.key == "TITLE")
        title = variable.value;
  const TextVariableList variables = {{CString("PROV"), target.GetName()},
                                      {CString("IMPACT"), FormatFixedPoint(CFixedPoint(), 1)},
                                      {CString("EVIL"), CString(unit.GetOwner().GetTag())},
                                      {CString("TARGET"), CString(controller.GetTag())},
                                      {CString("TITLE"), title}};
  // The target's controller is tested first, so a player who holds the province gets NUKE_ON_US
  // whoever struck. The validity tests keep an invalid local tag from matching another invalid
  // one.
  const char* kind = "NUKE_ON_OTHER";
  if (player.IsValid() && controller == player)
    kind = "NUKE_ON_US";
  else if (player.IsValid() && unit.GetOwner() == player)
    kind = "WE_NUKE";
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(kind)), variables, unit.GetOwner(),
                                 const_cast<CProvince*>(&target), controller));
}

// --- Ballistic missiles ---

CNuclearStrikeOrder::CNuclearStrikeOrder(CUnit* unit, CProvince* target) : CAirOrder(unit, target)
{
  // Update steers by the current target and not by GetProvince, and it ends the order when there
  // is none.
  SetCurrentTarget(target);
}

int32_t CNuclearStrikeOrder::GetType() const { return KEYWORD_NUCLEAR_MISSILE_STRIKE; }

CString CNuclearStrikeOrder::GetDescription() const { return Localised("NUCLEAR_STRIKE_DESC"); }

CString CNuclearStrikeOrder::GetStatusText() const { return StatusText("NUCLEAR_STRIKE_SHORT_DESC", nullptr); }

void CNuclearStrikeOrder::WriteMembers(ScriptWriter& writer) const
{
  CAirOrder::WriteMembers(writer);
  // Zeros are left out of the save; a loaded order then keeps the members' initial 0.
  if (m_LaunchSite > 0)
    writer.WriteMember(KEYWORD_LAUNCH, m_LaunchSite);
  // The saved number has 32 bits, so a longer distance is capped at INT32_MAX instead of being cut
  // by the cast.
  if (m_FlightDistance > 0)
    writer.WriteMember(KEYWORD_DISTANCE, static_cast<int32_t>(std::min<int64_t>(m_FlightDistance, INT32_MAX)));
}

void CNuclearStrikeOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_LAUNCH)
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    // With 100 provinces the range is 0 to 99; std::max keeps the upper bound from falling below 0
    // when there are none.
    reader.ReadInt(m_LaunchSite, 0, state != nullptr ? std::max(state->GetProvinceCount() - 1, 0) : INT32_MAX);
    return;
  }
  if (key == KEYWORD_DISTANCE)
  {
    // The member is wider than the reader's integer, hence the local; a failed read leaves
    // m_FlightDistance as it was.
    int32_t distance = 0;
    if (reader.ReadInt(distance, 0, INT32_MAX))
      m_FlightDistance = distance;
    return;
  }
  CAirOrder::ReadMember(reader, key);
}

void CNuclearStrikeOrder::AfterRead()
{
  CAirOrder::AfterRead();
  // The order's province is its target: the current target is not saved.
  SetCurrentTarget(GetProvince());
  // Update ends the order of a unit that is not a missile, so without the flag a loaded missile
  // would lose its order at its first step.
  if (CUnit* unit = GetUnit())
    unit->SetMissile(true);
}

int32_t CNuclearStrikeOrder::GetInterceptionValue(CFixedPoint defence, CFixedPoint airDefence)
{
  // The division drops its remainder before the rounding to tenths: s 0 and d 30000 give 1000000 /
  // 30000 = 33, and the result is 3. For d 0 nothing is divided: a is -1, which rounds to 0.
  const int64_t d = airDefence.GetRaw();
  const int64_t a = d == 0 ? -1 : (static_cast<int64_t>(defence.GetRaw()) + 1000) * 1000 / d;
  return TenthsHalfEven(a);
}

bool CNuclearStrikeOrder::Update()
{
  CUnit* missile = GetUnit();
  CProvince* target = GetCurrentTarget();
  // Only the launch makes missiles: an air group given this order by a set-order command delivers nothing.
  if (missile == nullptr || target == nullptr || !missile->IsMissile())
    return false;
  if (missile->IsMoving())
    return true;
  CProvince* location = missile->GetLocation();
  if (location != target)
  {
    CList<int32_t> found;
    // Without a path the order still returns true, so the missile stays where it is and the search
    // is made again on the next step.
    if (location != nullptr && CPathFind().FindMissilePath(missile, location, target, found))
    {
      const CCurrentGameState* state = CCurrentGameState::GetExisting();
      std::vector<int32_t> path;
      int64_t distance = 0;
      const CProvince* from = location;
      for (const int32_t id : found)
      {
        path.push_back(id);
        const CProvince* next = state != nullptr ? state->GetProvince(id) : nullptr;
        // An id without a province adds no length, and the next leg is measured from the last
        // province known. Legs of 30 and 45 add up to 75000.
        if (next != nullptr)
          distance += static_cast<int64_t>(1000) * from->GetDistanceTo(next);
        from = next != nullptr ? next : from;
      }
      missile->SetPath(path, true);
      m_FlightDistance = distance;
    }
    return true;
  }
  CCountry* owner = CountryOf(missile->GetOwner());
  bool intercepted = false;
  if (FindAntiMissileSite(*target) != nullptr)
  {
    const CCountry* defender = CountryOf(target->GetOwner());
    const CFixedPoint defence =
        defender != nullptr ? defender->GetGlobalModifier().GetValueFlexible(MODIFIER_SDI_MISSILE_DEFENSE) : CFixedPoint();
    const CFixedPoint airDefence =
        missile->GetSubUnits().empty() ? CFixedPoint() : missile->GetSubUnits().front()->GetDefinition().GetAirDefence();
    const int32_t draw = NextRandom(RandomLocation(RANDOM_SOURCE, __LINE__)) % 100;
    // The comparison is strict: at a value of 3 a draw of 3 gets through and a draw of 4 is shot
    // down. The draw is made before the developer switch is read, so the switch does not change
    // how many random numbers are used.
    intercepted = draw > GetInterceptionValue(defence, airDefence) || CDeveloperSwitches::Get().DoABMsAlwaysSucceed();
  }
  if (owner != nullptr)
  {
    const CNuclearForces& forces = owner->GetNuclearForces();
    // The two outcomes differ in this record alone: the assignment, the sub units, the unit and
    // the silo's date are handled the same way after either.
    if (intercepted)
      RecordNuclearInterception(forces, *target, *missile);
    else
      RecordNuclearLaunch(forces, *target, *missile);
    GetNuclearStrikes(forces).RemoveAssignmentOf(missile->GetId());
  }
  // Gathering the pointers first keeps the loop from walking the sub unit list while RemoveSubUnit
  // takes elements out of it.
  std::vector<const CSubUnit*> parts;
  for (const std::unique_ptr<CSubUnit>& sub : missile->GetSubUnits())
    parts.push_back(sub.get());
  for (const CSubUnit* sub : parts)
    missile->RemoveSubUnit(sub);
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The unit is queued by its id and not destroyed on the spot, as this order is still in the
  // middle of its step for it.
  if (state != nullptr)
    state->QueueUnitDeletion(missile->GetId());
  const CProvince* site = state != nullptr ? state->GetProvince(m_LaunchSite) : nullptr;
  // Without a state site is null and so is silo, which is why state needs no further test inside.
  if (CSpecialBuilding* silo = site != nullptr ? site->GetSpecialBuilding() : nullptr)
    silo->SetLaunchDate(state->GetCurrentDate());
  return false;
}

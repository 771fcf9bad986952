// The unit's way and its waits between its moves: the path, the halt, the attack delay after an attack or a
// paradrop.
#include "ai/aiunit.h"
#include "combat/combat.h"
#include "combat/combatmanager.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "map/provinceunitstacks.h"
#include "map/terrain.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technologystatus.h"
#include "unit/leader.h"
#include "unit/subunitdefinition.h"
#include "unit/traits.h"
#include "unit/unit.h"
#include "unit/unitadjuster.h"
#include "unit/unitarrival.h"
#include "unit/unitbase.h"
#include "unit/unitqueries.h"

#include <algorithm>

namespace
{
constexpr const char* RANDOM_SOURCE = "unit";
// No attack waits less.
constexpr int32_t MINIMUM_ATTACK_DELAY_HOURS = 12;
// Embarking or landing takes an army this long, whatever the distance.
constexpr int32_t EMBARK_STEP_LENGTH = 12;
// An army without officers waits this many hours more.
constexpr int32_t OFFICERLESS_DELAY_HOURS = 72;
// An army attacking while it moves works its delay off by no less than this each hour.
constexpr CFixedPoint ATTACKING_DELAY_FALL = CFixedPoint::FromRaw(250);
constexpr CFixedPoint MINIMUM_ATTACK_SPEED = CFixedPoint::FromRaw(10);
// With the slope below, fuel 0 gives a factor of 0.100, fuel 0.500 gives 0.100 + 0.900 * 0.500 =
// 0.550 and full fuel gives 1.000.
constexpr CFixedPoint FUEL_SPEED_FLOOR = CFixedPoint::FromRaw(100);
constexpr CFixedPoint FUEL_SPEED_SLOPE = CFixedPoint::FromRaw(900);
constexpr CFixedPoint RETREAT_SPEED = CFixedPoint::FromRaw(1100);

CTorDate CurrentDate() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }

CProvince* FindProvince(int32_t id)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

// A null province or one without a template counts as not land, so a caller that wants sea must
// test for null itself, as SetPath does.
bool IsLandProvince(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// A battle's advance per hour: the combat define and its current event's movement speed.
CFixedPoint GetBattleSpeed(const CCombat& battle) { return battle.GetMovementSpeed(); }
} // namespace

// An empty path passes, which lets SetPath clear a way by replacing it with nothing. Ids of 0 or
// below are refused before the lookup.
bool IsPathInTable(const std::vector<int32_t>& path)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  return std::all_of(path.begin(), path.end(),
                     [state](int32_t id) { return id > 0 && state != nullptr && state->GetProvince(id) != nullptr; });
}

// Sets the wait before the unit may begin its next step. With a base of 24, a spread of 12 and a
// draw of 100 it starts at 24 + 100 % 12 = 28 hours; an officer ratio of 0.800 adds 0.200 * 72 =
// 14.4, and a technology value of 5 takes it to 37.4.
void CUnit::DelayAfterAttack()
{
  const int32_t base = GetDefine(m_Paradropped ? DEFINE_MILITARY_PARATROOP_MISSION_DELAY
                                               : DEFINE_MILITARY_UNIT_ATTACK_DELAY)
                           .GetTruncated();
  // The draw is made whatever the spread, so that every machine draws alike; a spread below one hour adds none.
  const int32_t draw = NextRandom(RandomLocation(RANDOM_SOURCE, 1712));
  const int32_t spread = GetDefine(DEFINE_MILITARY_UNIT_ATTACK_DELAY_MODIFY).GetTruncated();
  CFixedPoint delay(base + (spread > 0 ? draw % spread : 0));
  const CCountry* officers = GetControllingCountry();
  // Officers come from the controlling country, technology below from the owner. A ratio above one
  // makes the term negative and shortens the wait.
  if (officers != nullptr)
    delay = delay + (CFixedPoint::One() - officers->GetOfficerRatio()) * CFixedPoint(OFFICERLESS_DELAY_HOURS);
  if (const CCountry* owner = m_Owner.GetCountry())
    delay = delay - CFixedPoint(owner->GetTechnologyStatus().GetValue(KEYWORD_ATTACK_DELAY).GetTruncated());
  if (IsLogCategoryEnabled(LOG_REVOLT_RANDOM))
    KLOG(LOG_REVOLT_RANDOM) << "CUnit::DelayAfterAttack *** " << delay.ToScriptText() << " " << draw << std::endl;
  // Replaces a wait still running instead of adding to it. The floor comes last, so technology
  // cannot push the wait under 12 hours.
  m_AttackDelay = std::max(delay, CFixedPoint(MINIMUM_ATTACK_DELAY_HOURS));
  WakeHourly();
}

// The flag must be set before DelayAfterAttack, which picks its base by it. Clearing the flag
// leaves a running wait as it is.
void CUnit::SetParadropped(bool paradropped)
{
  m_Paradropped = paradropped;
  if (paradropped)
    DelayAfterAttack();
}

// One battle that allows movement is enough, even if the others do not.
bool CUnit::IsMovementAllowedInCombat() const
{
  for (const CCombat* battle : m_Combats)
    if (battle->AllowsMovement())
      return true;
  return false;
}

// Replaces the way or appends to it. Both refusals come before anything is changed, so on false
// the old way and progress still stand.
bool CUnit::SetPath(const std::vector<int32_t>& path, bool replace)
{
  if (IsInCombat() && !IsMovementAllowedInCombat())
    return false;
  if (!IsPathInTable(path))
    return false;
  if (replace)
  {
    // The step under way goes on when the new way begins with it.
    if (m_Path.empty() || path.empty() || m_Path.front() != path.front())
    {
      // With a way of 5, 6 under way, a new way of 5, 9 keeps the progress towards 5, while a new
      // way of 7 starts from zero.
      m_Progress = CFixedPoint();
      m_ProgressPercent = 0;
    }
    m_Path.clear();
  }
  // An army in land sent alone onto enemy waters hands them to the agent leading its theatre.
  if (IsArmy() && path.size() == 1 && IsLandProvince(m_Location))
  {
    // The size tested above is that of the path handed in, so an appended single step counts too,
    // even when steps are waiting before it.
    CProvince* sea = FindProvince(path.front());
    const CCountry* country = m_Owner.GetCountry();
    CUnit* theatre = GetTheatreUnit();
    if (sea != nullptr && !IsLandProvince(sea) && country != nullptr && country->IsEnemy(sea->GetController()) &&
        theatre != nullptr && theatre->GetAIUnit() != nullptr)
      theatre->GetAIUnit()->OnEnemyWatersTargeted(sea);
  }
  m_Path.insert(m_Path.end(), path.begin(), path.end());
  WakeHourly();
  UpdateUnitInStacks(*this);
  return true;
}

// Goes by who controls the next province, not by who stands there; HasEnemyArmyIn asks about the
// armies.
bool CUnit::IsNextStepIntoEnemy() const
{
  if (m_Path.empty())
    return false;
  const CGameState* state = CCurrentGameState::GetExisting();
  const CProvince* next = state != nullptr ? state->GetProvince(m_Path.front()) : nullptr;
  const CCountry* country = m_Owner.GetCountry();
  return next != nullptr && country != nullptr && country->IsEnemy(next->GetController());
}

bool CUnit::HasEnemyArmyIn(const CProvince* province) const
{
  const CCountry* country = m_Owner.GetCountry();
  if (province == nullptr || country == nullptr)
    return false;
  for (const CUnit* unit : province->GetUnits())
    if (unit->IsArmy() && !unit->IsRetreating() && country->IsEnemy(unit->GetOwner()))
      return true;
  return false;
}

// Stops the unit where it stands: leaves the battles it attacks in, drops its way and, if asked,
// its order. The way is cleared before the stacks are updated and before a new battle can start,
// so both see a unit at rest.
void CUnit::Halt(bool replaceOrder)
{
  const CTorDate now = CurrentDate();
  // Both dates are set to now, so a start or end date of the old way cannot hold back the next one
  // in AdvanceMovement.
  m_StartDate = now;
  m_EndDate = now;
  if (replaceOrder)
    SetOrder(nullptr);
  for (CCombat* battle : m_Combats)
    battle->WithdrawAttacker(this);
  if (m_AttackedBattle != nullptr)
    SetAttackedBattle(nullptr);
  m_Progress = CFixedPoint();
  m_ProgressPercent = 0;
  m_Path.clear();
  m_Moving = false;
  UpdateUnitInStacks(*this);
  // Standing still in enemy hands, it may start a battle there.
  const CCountry* country = m_Owner.GetCountry();
  // The combat test is made after the withdrawals: a unit that still defends somewhere starts no
  // second battle here.
  if (m_Location != nullptr && !m_Retreating && !IsInCombat() && country != nullptr &&
      country->IsEnemy(m_Location->GetController()))
    CCurrentGameState::GetInstance()->GetCombatManager().OnUnitEntersProvince(this, m_Location);
}

// The old battle is left before the new one is joined. Null only leaves; naming the same battle
// again skips the withdrawal but still calls AddAttacker.
void CUnit::SetAttackedBattle(CCombat* battle)
{
  if (m_AttackedBattle != nullptr && m_AttackedBattle != battle)
    m_AttackedBattle->WithdrawAttacker(this);
  m_AttackedBattle = battle;
  if (battle != nullptr)
    battle->AddAttacker(this);
}

// --- Where the unit stands ---

void CUnit::SetLocation(CProvince* province)
{
  if (province != nullptr && province->GetId() == 0 && !m_Pooled)
    KLOG(LOG_GAME) << GetName() << " from " << m_Owner.GetTag()
                   << " is located in illegal province 0 and wasn't moved to pool!" << std::endl;
  CProvince* old = m_Location;
  if (province == old)
  {
    // Placed again where it stands: only the display order is made anew, the unit list keeps its order.
    if (province != nullptr)
    {
      RemoveUnitFromStacks(*this);
      province->RemoveUnit(this, true);
      province->AddUnit(this, true);
      AddUnitToStacks(*this);
    }
    return;
  }
  // The old province and the stacks are left while m_Location still names the old place; it
  // changes only further down.
  if (old != nullptr)
  {
    RemoveUnitFromStacks(*this);
    old->RemoveUnit(this, false);
  }
  if (province != nullptr)
  {
    LeaveAllCombats();
    if (CNavy* fleet = AsNavy())
      fleet->SetAtSeaCounter(0);
    // An army draws on the province's supply pool only when it stands on land and is not aboard a
    // transport.
    if (IsArmy() && m_Transport == nullptr && IsLandProvince(province))
      TakeSupplyPool(province, false);
  }
  m_Location = province;
  NoteLocation();
  if (province != nullptr)
  {
    province->AddUnit(this, false);
    AddUnitToStacks(*this);
  }
  // What it carries goes with it.
  if (CNavy* fleet = AsNavy(); fleet != nullptr && province != nullptr)
  {
    // A copy, so that unloading units inside the loop cannot disturb the walk.
    const CList<CUnit*> carried = GetCarriedUnits();
    // An army is put ashore only where the fleet's way ends. CompleteStep takes the finished step
    // off the path before it calls SetLocation, so on the last step the path is already empty
    // here; in a land province passed on the way the army stays aboard.
    const bool ashore = IsLandProvince(province) && m_Path.empty();
    for (CUnit* unit : carried)
    {
      unit->LeaveAllCombats();
      if (ashore && unit->IsArmy())
      {
        // Unloading comes before the move, because SetLocation supplies an army ashore only when
        // it has no transport.
        fleet->UnloadUnit(unit, false, province);
        unit->SetLocation(province);
        CCurrentGameState::GetInstance()->GetCombatManager().OnUnitEntersProvince(unit, province);
      }
      else
        unit->SetLocation(province);
    }
    // Air groups on its carriers that stand with it, still, go along.
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
    {
      if (!subUnit->IsShip())
        continue;
      // Copied for the same reason as the carried units. Groups that fly a way of their own, fight
      // or stand elsewhere are left where they are.
      const CList<CUnit*> based = static_cast<const CShip&>(*subUnit).GetCarrierBase().GetUnits();
      for (CUnit* air : based)
        if (air->m_Path.empty() && !air->IsInCombat() && (air->m_Location == old || air->m_Location == nullptr))
          air->SetLocation(province);
    }
  }
  if (IsAir() && province != nullptr)
  {
    const CList<CUnit*> carried = GetCarriedUnits();
    for (CUnit* unit : carried)
      unit->SetLocation(province);
  }
}

void CUnit::RemoveFromMap()
{
  if (m_Location != nullptr)
    m_Location->RemoveUnit(this, false);
  m_Location = nullptr;
  NoteLocation();
  SetBase(nullptr);
}

// --- The hourly movement ---

void CUnit::UpdateMovement()
{
  // An army that attacks while moving works its wait off by 0.250 plus the battle speed times the
  // bonus: at 0.200 and 1.100 that is 0.470 an hour. Others lose a full hour.
  if (IsInCombat() && !m_Path.empty() && m_Progress > CFixedPoint() && IsArmy())
  {
    // A wait of an hour or less is held at its value until the fight or the step under way ends.
    if (m_AttackDelay > CFixedPoint::One())
    {
      CFixedPoint fall = ATTACKING_DELAY_FALL;
      if (const CCombat* battle = FindBattleAttacked())
        fall = fall + GetBattleSpeed(*battle) * GetAttackSpeedBonus();
      m_AttackDelay = m_AttackDelay - fall;
    }
  }
  else
    m_AttackDelay = m_AttackDelay - CFixedPoint::One();
  m_AttackDelay = std::max(m_AttackDelay, CFixedPoint());
  if (m_Path.empty())
    return;
  // Each further call completes a step, so the path's length bounds the loop.
  if (AdvanceMovement(true))
    for (size_t steps = m_Path.size(); steps > 0 && AdvanceMovement(false); --steps)
      ;
}

const CCombat* CUnit::FindBattleAttacked() const
{
  for (const CCombat* battle : m_Combats)
    if (battle->IsAttacker(this))
      return battle;
  return nullptr;
}

// The bonuses are added to one, not multiplied: a trait of 0.100 and a technology of 0.100 give
// 1.200.
CFixedPoint CUnit::GetAttackSpeedBonus() const
{
  CFixedPoint bonus = CFixedPoint::One() + GetLeaderTraitValue(TRAIT_COMBAT_MOVE_SPEED);
  if (const CCountry* country = m_Owner.GetCountry())
    bonus = bonus + country->GetTechnologyStatus().GetValue(KEYWORD_ATTACK_MOVEMENT_SPEED) +
            country->GetGlobalModifier().GetValueFlexible(MODIFIER_COMBAT_MOVEMENT_SPEED);
  return bonus;
}

bool CUnit::IsFightingIn(const CProvince* province) const
{
  for (const CCombat* battle : m_Combats)
    if (battle->GetProvince() == province)
      return true;
  return false;
}

// Moves the unit along the first step of its way, adding the hour's gain only if advance is set.
// True means that the progress in hand already covers the step after the one completed, so the
// caller may call again.
bool CUnit::AdvanceMovement(bool advance)
{
  if (m_SubUnits < 1)
    return false;
  // The attack wait holds only a step not yet begun; one under way goes on. Strategic redeployment
  // ignores the wait.
  if (m_Progress == CFixedPoint() && m_AttackDelay > CFixedPoint() && !IsOrderOfType(KEYWORD_STRATEGIC_REDEPLOYMENT))
    return false;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state->GetCurrentDate() < m_StartDate)
    return false;
  // A way that begins where the unit stands loses that step, and the unit goes no further in this
  // call.
  if (!m_Path.empty() && m_Location != nullptr && m_Path.front() == m_Location->GetId())
  {
    m_Path.erase(m_Path.begin());
    m_Progress = CFixedPoint();
    return false;
  }
  if (IsAir() && m_AttackedBattle != nullptr && !m_Retreating)
    return false;
  if (!m_Path.empty())
  {
    // A copy, since CompleteStep changes place and path, after which LookAhead writes over the
    // kept answer.
    const SStepAhead ahead = LookAhead();
    CProvince* next = ahead.next;
    const CCountry* country = m_Owner.GetCountry();
    // Without supplies an army may not enter enemy-held land unless it is fighting there already.
    // In retreat it is lost, and the deletion is queued because the unit's own methods are still
    // running; otherwise it halts.
    if (IsArmy() && m_Supplies <= CFixedPoint() && next != nullptr && country != nullptr &&
        country->IsEnemy(next->GetController()) && !IsFightingIn(next))
    {
      if (m_Retreating)
        state->QueueUnitDeletion(GetId());
      else
        Halt(true);
      return false;
    }
    const CFixedPoint speed = GetMovementSpeed(ahead);
    const CFixedPoint step = ahead.length;
    // A supporting attack gathers no progress, so the unit never moves in by it.
    const CFixedPoint gain = IsOrderOfType(KEYWORD_SUPPORT_ATTACK) ? CFixedPoint() : speed;
    if (advance)
      m_Progress = m_Progress + gain;
    m_Progress = std::max(m_Progress, CFixedPoint());
    // In battle, progress cannot pile up past the step, so the end of the fight brings no leap
    // over several provinces.
    if (IsInCombat())
      m_Progress = std::min(m_Progress, step);
    m_ProgressPercent =
        step > CFixedPoint()
            ? static_cast<int32_t>(std::min<int64_t>(int64_t{m_Progress.GetRaw()} * 100 / step.GetRaw(), 100))
            : 100;
    // While the battle for the next province lasts, the unit waits at the border with its progress
    // and percentage already brought up to date.
    if (IsFightingIn(next))
      return false;
    if (!ahead.adjacent || next == nullptr)
    {
      Halt(true);
      return false;
    }
    // Checked each hour, so a crossing that closes while the unit is under way halts it too.
    if (!IsAir() && ahead.kind == ADJACENCY_SEA && ahead.through != 0 && IsCrossingClosed(country, ahead.through))
    {
      Halt(true);
      return false;
    }
    if (m_Progress < step)
      return false;
    // Arriving before the end date, the unit waits and the surplus progress is cut off.
    if (state->GetCurrentDate() < m_EndDate)
    {
      m_Progress = step;
      return false;
    }
    if (!CompleteStep(*next, step))
      return false;
  }
  // CompleteStep has moved the unit, so GetStepLength now measures the next step. After a halt the
  // path is empty and the answer is false.
  return !m_Path.empty() && m_Progress >= GetStepLength();
}

// Carries out the move into the next province once its step is covered: ashore, by land or air, or
// aboard a fleet. False is returned only when an army at sea finds no fleet to board.
bool CUnit::CompleteStep(CProvince& next, CFixedPoint step)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  m_Path.erase(m_Path.begin());
  // Surplus progress carries over to the next step, but is lost while an attack wait is running,
  // so that the wait takes hold at zero progress.
  m_Progress = m_AttackDelay > CFixedPoint() ? CFixedPoint() : m_Progress - step;
  if (m_AttackedBattle != nullptr)
    SetAttackedBattle(nullptr);
  m_Retreating = false;

  // An army comes ashore off its fleet where it may end its step.
  CNavy* fleet = nullptr;
  // Remembering the fleet lets the army be loaded back below if the second MayEnter, asked after
  // the unloading, refuses it.
  if (IsArmy() && m_Transport != nullptr && m_Transport->IsNavy() && MayEnter(&next))
  {
    m_PreviousLocation = nullptr;
    fleet = m_Transport->AsNavy();
    fleet->UnloadUnit(this, false, &next);
  }
  if (!IsArmy() || IsLandProvince(&next))
  {
    if (!IsAir() && !MayEnter(&next))
    {
      Halt(true);
      if (fleet != nullptr)
        fleet->LoadUnit(this);
    }
    else
    {
      // Must be stored before SetLocation overwrites m_Location.
      m_PreviousLocation = m_Location;
      SetLocation(&next);
      // Comes after SetLocation, which leaves all combats: a battle joined earlier would be left
      // again at once.
      state->GetCombatManager().OnUnitEntersProvince(this, &next);
      if (CAIAgent* agent = FindNearestAIUnit())
        agent->OnUnitArrived(this);
      if (m_Path.empty())
        NotifyArrival(*this);
    }
  }
  else
  {
    // At sea an army must board a fleet there.
    CNavy* boarding = nullptr;
    // The first fleet in the province's list that can load the army takes it; the fleets are not
    // compared.
    for (CUnit* unit : next.GetUnits())
      if (CNavy* navy = unit->AsNavy(); navy != nullptr && navy->CanLoadUnit(*this))
      {
        boarding = navy;
        break;
      }
    if (boarding == nullptr)
    {
      Halt(true);
      return false;
    }
    boarding->LoadUnit(this);
    m_PreviousLocation = m_Location;
    SetLocation(&next);
    // Boarding ends the army's way, and steps beyond the sea province are dropped.
    m_Path.clear();
  }
  if (!IsInCombat() && m_Path.empty())
    m_ProgressPercent = 0;
  return true;
}

CFixedPoint CUnit::GetMovementSpeed() const { return GetMovementSpeed(LookAhead()); }

// Picks a base speed and then applies the branch's define. Crossing a coast has speed 1 over a
// length of 12, so 12 hours at a define of 1.000, whatever the unit's own speed.
CFixedPoint CUnit::GetMovementSpeed(const SStepAhead& ahead) const
{
  CFixedPoint speed;
  if (IsArmy() && ahead.crossesCoast)
    speed = CFixedPoint::One();
  else if (IsArmy() && IsOrderOfType(KEYWORD_STRATEGIC_REDEPLOYMENT))
  {
    // Redeployment rests on infrastructure alone, without terrain, weather or fuel: a base speed
    // of 10 at infrastructure 0.600 gives 6.
    const CFixedPoint infrastructure = m_Location != nullptr ? m_Location->GetInfrastructure() : CFixedPoint();
    speed = GetDefine(DEFINE_MILITARY_STRAT_REDEP_BASE_SPEED) *
            std::clamp(infrastructure, MINIMUM_ATTACK_SPEED, CFixedPoint::One());
  }
  else
    speed = ahead.maximumSpeed * GetSpeedFactor(ahead);
  if (IsArmy())
    return speed * GetDefine(DEFINE_MILITARY_LAND_SPEED_MODIFIER);
  if (IsNavy() || m_Missile)
    return speed * GetDefine(DEFINE_MILITARY_NAVAL_SPEED_MODIFIER);
  return speed * GetDefine(DEFINE_MILITARY_AIR_SPEED_MODIFIER);
}

CFixedPoint CUnit::GetSpeedFactor() const { return GetSpeedFactor(LookAhead()); }

CUnit::SSpeedFactors CUnit::GetSpeedFactors() const { return GetSpeedFactors(LookAhead()); }

// Parts that do not apply keep their starting value. Terrain is that of the province ahead,
// weather that of the province the unit stands in.
CUnit::SSpeedFactors CUnit::GetSpeedFactors(const SStepAhead& ahead) const
{
  SSpeedFactors parts;
  if (m_Missile)
    return parts;
  if (IsInCombat() && !m_Path.empty())
  {
    const CCombat* battle = FindBattleAttacked();
    const CFixedPoint speed = battle != nullptr ? GetBattleSpeed(*battle) : CFixedPoint::One();
    // The upper bound means that bonuses only make up for a slow battle: 0.200 * 1.200 gives
    // 0.240, but 0.900 * 1.200 stays at 1.000.
    parts.combat = std::clamp(speed * GetAttackSpeedBonus(), MINIMUM_ATTACK_SPEED, CFixedPoint::One());
  }
  if (!IsAir() && !m_Retreating && !m_Displaced && ahead.burnsFuel)
    parts.fuel = FUEL_SPEED_FLOOR + FUEL_SPEED_SLOPE * m_Fuel;
  if (ahead.terrain != nullptr)
  {
    parts.terrain = ahead.terrainFactor;
    parts.trait = CFixedPoint::One() + GetLeaderTerrainTraitValue(*this, TRAIT_TERRAIN_SPEED, *ahead.terrain);
  }
  if (ahead.adjacent && (ahead.kind == ADJACENCY_SEA || ahead.kind == ADJACENCY_RIVER))
    parts.adjacency = ahead.riverFactor;
  if (IsArmy() && m_Location != nullptr)
    parts.weather = CFixedPoint::One() + m_Location->GetWeather().GetLandMovementModifier();
  if (m_Retreating)
    parts.retreat = RETREAT_SPEED;
  return parts;
}

CFixedPoint CUnit::GetSpeedFactor(const SStepAhead& ahead) const
{
  // Multiplied one by one in this order: each product rounds, and every machine must round alike. A product
  // with one is the factor itself, and most parts are one.
  const SSpeedFactors parts = GetSpeedFactors(ahead);
  CFixedPoint factor = CFixedPoint::One();
  for (const CFixedPoint& part :
       {parts.combat, parts.fuel, parts.terrain, parts.trait, parts.adjacency, parts.weather, parts.retreat})
    if (part != CFixedPoint::One())
      factor = factor * part;
  return factor;
}

CTorDate CUnit::GetEstimatedArrivalDate() const
{
  const SStepAhead ahead = LookAhead();
  const CFixedPoint remaining = ahead.length - m_Progress;
  const CFixedPoint speed = GetMovementSpeed(ahead);
  int64_t hours = 0;
  if (speed > CFixedPoint() && remaining > CFixedPoint())
    hours = (int64_t{remaining.GetRaw()} + speed.GetRaw() - 1) / speed.GetRaw();
  const int64_t at = int64_t{CurrentDate().GetHours()} + hours + m_AttackDelay.GetTruncated();
  const CTorDate estimate = CTorDate::FromHours(static_cast<int32_t>(std::min<int64_t>(at, INT32_MAX)));
  return std::max(estimate, m_EndDate);
}

const CUnit::SStepAhead& CUnit::LookAhead() const
{
  // Kept while the unit stands where it did and the path leads to the same province; RecalculateStats drops it
  // with the aggregate type it weighs.
  const int32_t front = m_Path.empty() ? 0 : m_Path.front();
  // Without a way nothing is kept, and each call builds the answer anew.
  if (m_Ahead.from == m_Location && m_Ahead.to == front && front != 0)
    return m_Ahead;
  SStepAhead& ahead = m_Ahead;
  // Reset first, so an early return below leaves no leftovers of an older step.
  ahead = SStepAhead();
  ahead.from = m_Location;
  ahead.to = front;
  ahead.maximumSpeed = m_Aggregate->GetMaximumSpeed();
  ahead.burnsFuel = m_Aggregate->GetFuelConsumption() > CFixedPoint();
  if (m_Path.empty() || m_Location == nullptr)
    return ahead;
  ahead.next = FindProvince(front);
  if (ahead.next == nullptr)
    return ahead;
  const CProvinceTemplate* from = m_Location->GetTemplate();
  const CProvinceTemplate* to = ahead.next->GetTemplate();
  const int32_t index = from != nullptr ? from->FindAdjacency(front) : -1;
  ahead.adjacent = index >= 0;
  if (ahead.adjacent)
  {
    const CAdjacency& adjacency = from->GetAdjacency(index);
    ahead.kind = adjacency.kind;
    ahead.through = adjacency.through;
  }
  ahead.crossesCoast = from != nullptr && to != nullptr && from->IsLand() != to->IsLand();
  // A step to a province that does not adjoin gets a length of one as a filler; AdvanceMovement
  // halts on it before comparing the length.
  if (m_Missile)
    ahead.length = CFixedPoint(m_Location->GetDistanceTo(ahead.next));
  else if (IsArmy() && ahead.crossesCoast)
    ahead.length = CFixedPoint(EMBARK_STEP_LENGTH);
  else
    ahead.length = ahead.adjacent ? CFixedPoint::FromRaw(from->GetAdjacency(index).cost) : CFixedPoint::One();
  ahead.terrain = to != nullptr ? to->GetTerrain() : nullptr;
  if (ahead.terrain != nullptr)
    ahead.terrainFactor = CFixedPoint::One() + m_Aggregate->GetTerrainModifiers(*ahead.terrain).GetMovement();
  ahead.riverFactor = CFixedPoint::One() + m_Aggregate->GetRiver().GetMovement();
  return ahead;
}

CFixedPoint CUnit::GetStepLength() const { return LookAhead().length; }

// Gives thousandths of the step: progress 6.000 of 8.000 is 750. A step without length gives -1,
// and progress beyond the step can give more than 1000.
int32_t CUnit::GetMovementProgress() const
{
  if (m_Path.empty())
    return 0;
  const CFixedPoint step = GetStepLength();
  if (step <= CFixedPoint())
    return -1;
  return static_cast<int32_t>(std::min<int64_t>(int64_t{m_Progress.GetRaw()} * 1000 / step.GetRaw(), INT32_MAX));
}

// The way back from GetMovementProgress: 750 of a step of 8.000 sets 6.000. The path must be set
// first, since without one the progress becomes zero.
void CUnit::SetMovementProgress(int32_t share)
{
  SetProgress(m_Path.empty() ? CFixedPoint() : GetStepLength() * CFixedPoint::FromRaw(share));
}

// Range is measured from the base, not from where the unit stands. Rebase orders are exempt, and a
// unit without a base or one on land has no limit.
bool CUnit::IsTargetInRange(int32_t targetId, const COrder* order) const
{
  if (order != nullptr)
  {
    const int32_t type = order->GetType();
    if (type == KEYWORD_REBASE_AIR || type == KEYWORD_REBASE_TO_CARRIER || type == KEYWORD_REBASE)
      return true;
  }
  const CProvince* base = m_Base != nullptr ? m_Base->GetProvince() : nullptr;
  if (base == nullptr)
    return true;
  const CFixedPoint range = m_Aggregate->GetRange();
  if (IsNavy())
  {
    CFixedPoint distance;
    base->GetNavalDistance(targetId, distance);
    return distance <= range;
  }
  if (IsAir())
    return CFixedPoint(base->GetDistance(targetId)) <= range;
  return true;
}

bool CUnit::IsProvinceInRange(const CProvince* province, const COrder* order) const
{
  return province != nullptr && IsTargetInRange(province->GetId(), order);
}

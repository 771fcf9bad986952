// The unit's way and its waits between its moves: the path, the halt, the attack delay after an attack or a
// paradrop.
#include "config/defines.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technologystatus.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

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
} // namespace

bool IsPathInTable(const std::vector<int32_t>& path)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  return std::all_of(path.begin(), path.end(),
                     [state](int32_t id) { return id > 0 && state != nullptr && state->GetProvince(id) != nullptr; });
}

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
  if (officers != nullptr)
    delay = delay + (CFixedPoint::One() - officers->GetOfficerRatio()) * CFixedPoint(OFFICERLESS_DELAY_HOURS);
  if (const CCountry* owner = m_Owner.GetCountry())
    delay = delay - CFixedPoint(owner->GetTechnologyStatus().GetValue(KEYWORD_ATTACK_DELAY).GetTruncated());
  if (IsLogCategoryEnabled(LOG_REVOLT_RANDOM))
    KLOG(LOG_REVOLT_RANDOM) << "CUnit::DelayAfterAttack *** " << delay.ToScriptText() << " " << draw << std::endl;
  m_AttackDelay = std::max(delay, CFixedPoint(MINIMUM_ATTACK_DELAY_HOURS));
}

void CUnit::SetParadropped(bool paradropped)
{
  m_Paradropped = paradropped;
  if (paradropped)
    DelayAfterAttack();
}

bool CUnit::IsMovementAllowedInCombat() const { return !IsNavy(); }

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
      m_Progress = CFixedPoint();
    m_Path.clear();
  }
  m_Path.insert(m_Path.end(), path.begin(), path.end());
  return true;
}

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

void CUnit::Halt(bool replaceOrder)
{
  const CTorDate now = CCurrentGameState::GetInstance()->GetCurrentDate();
  m_StartDate = now;
  m_EndDate = now;
  if (replaceOrder)
    SetOrder(nullptr);
  m_Progress = CFixedPoint();
  m_Path.clear();
  m_Moving = false;
}

CFixedPoint CUnit::GetStepLength() const
{
  if (m_Path.empty() || m_Location == nullptr)
    return CFixedPoint();
  const CGameState* state = CCurrentGameState::GetExisting();
  const CProvince* next = state != nullptr ? state->GetProvince(m_Path.front()) : nullptr;
  if (next == nullptr)
    return CFixedPoint();
  if (m_Missile)
    return CFixedPoint(m_Location->GetDistanceTo(next));
  const CProvinceTemplate* from = m_Location->GetTemplate();
  const CProvinceTemplate* to = next->GetTemplate();
  if (IsArmy() && from != nullptr && to != nullptr && from->IsLand() != to->IsLand())
    return CFixedPoint(EMBARK_STEP_LENGTH);
  const int32_t index = from != nullptr ? from->FindAdjacency(next->GetId()) : -1;
  return index >= 0 ? CFixedPoint::FromRaw(from->GetAdjacency(index).cost) : CFixedPoint::One();
}

int32_t CUnit::GetMovementProgress() const
{
  if (m_Path.empty())
    return 0;
  const CFixedPoint step = GetStepLength();
  if (step <= CFixedPoint())
    return -1;
  return static_cast<int32_t>(std::min<int64_t>(int64_t{m_Progress.GetRaw()} * 1000 / step.GetRaw(), INT32_MAX));
}

void CUnit::SetMovementProgress(int32_t share)
{
  SetProgress(m_Path.empty() ? CFixedPoint() : GetStepLength() * CFixedPoint::FromRaw(share));
}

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

#include "combat/combatmanager.h"
#include "core/prefetch.h"
#include "orders/order.h"
#include "orders/orderdriver.h"
#include "orders/ordertype.h"
#include "province/supplyvalues.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/carrierprotection.h"
#include "unit/combatexperience.h"
#include "unit/fleetrearm.h"
#include "unit/hourlychecks.h"
#include "unit/unit.h"
#include "unit/unitcombatstate.h"
#include "unit/unitcombatsteps.h"
#include "unit/unitdailysteps.h"

#include <limits>

void CUnit::SetOrder(std::unique_ptr<COrder> order)
{
  m_Order = order != nullptr ? std::move(order) : CreateOrder(this, KEYWORD_NONE, nullptr);
  m_OrderType = m_Order->GetType();
  m_Order->Start();
  WakeHourly();
}

void CUnit::HourlyUpdate()
{
  // It lives apart from the unit and is first read some steps on: asked for now, it comes meanwhile. The
  // null order is not read in the hour.
  if (m_OrderType != KEYWORD_NONE)
    PrefetchForRead(m_Order.get());
  MarkCooldowns();
  // Each step below that is asked only where its own first test can pass does nothing elsewhere: most units of
  // the hour are armies on the move, out of battle.
  if (IsNavy())
  {
    SendHomeToRearm(*this);
    RearmAtBase(*this);
  }
  UpdateUnitOrder(*this);
  if (m_Retreating)
    LowerMoraleAroundRetreat(*this);
  if (IsArmy())
    CheckEncirclement(*this);
  LoseDigIn(*this);
  if (m_Paradropped)
    ApplyParadropPenalty(*this);
  if (!m_Combats.IsEmpty())
    LeaveDistantCombats(*this);
  UpdateMovement();
  RefreshStaleGraphics(*this);
  CheckArrival();
  LowerCooldowns();
}

void CUnit::IdleHourlyUpdate()
{
  // A sleeping unit has no way, no cool-down running, no bombing and the null order, which targets nothing
  // (IsHourlyIdle): in a quiet province it is passed by before more of it is read.
  if (m_Location != nullptr && CCombatManager::IsQuiet(*this, *m_Location))
    return;
  CheckArrival();
}

void CUnit::MarkCooldowns()
{
  if (m_Bombing != nullptr)
    m_Cooldowns[COOLDOWN_BOMBING] = 2;
  if (IsAir() && !m_Combats.IsEmpty())
    m_Cooldowns[COOLDOWN_AIR] = 2;
}

void CUnit::LowerCooldowns()
{
  for (int32_t& hours : m_Cooldowns)
    if (hours > 0)
      --hours;
}

void CUnit::CheckArrival()
{
  if (m_Location == nullptr || !m_Path.empty() || m_Retreating || !m_Combats.IsEmpty())
    return;
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->GetCombatManager().OnUnitEntersProvince(this, m_Location);
}

void CUnit::WriteCooldowns(ScriptWriter& writer) const
{
  if (std::all_of(m_Cooldowns.begin(), m_Cooldowns.end(), [](int32_t hours) { return hours <= 0; }))
    return;
  WriteIntegerList(writer, KEYWORD_COOLDOWN, std::vector<int32_t>(m_Cooldowns.begin(), m_Cooldowns.end()));
}

void CUnit::ReadCooldowns(ScriptReader& reader)
{
  std::vector<int32_t> values;
  ReadIntegerList(reader, values);
  m_Cooldowns.fill(0);
  for (size_t i = 0; i < values.size() && i < m_Cooldowns.size(); ++i)
    if (reader.CheckRange(values[i], 0, std::numeric_limits<int32_t>::max()))
      m_Cooldowns[i] = values[i];
}

bool CUnit::WantsToFight(const CUnit& other) const
{
  switch (m_OrderType)
  {
  case KEYWORD_PATROL:
    switch (m_Order->GetStance())
    {
    case 0: return true;
    case 1: return other.GetCombatValue() < GetCombatValue();
    default: return false;
    }
  case KEYWORD_CONVOY_RAID:
  case KEYWORD_TRANSPORT:
  case KEYWORD_AIR_SURV: return false;
  default: return true;
  }
}

void CUnit::DailyUpdate()
{
  ++m_DailySteps;
  if (CAir* air = AsAir())
    CheckAirBase(*air);
  UpdateUnitOrderDaily(*this);
  // Every unit takes its day, asleep in the hours or not: the day's battles teach it here.
  if (IsInCombat() || IsInBombing())
    GainCombatExperience(*this, CFixedPoint());
  JoinCarrierProtection(*this);
  DigIn(*this);
  ExpireMomentum(*this);
  RotateAndDriftMorale(*this);
  if (m_Kind == KIND_THEATRE || (m_Kind == KIND_ARMY && m_AIUnit != nullptr))
    RefreshForceTables();
  // An air group flying a mission draws nothing.
  const CAir* air = AsAir();
  if (air == nullptr || !air->IsOnMission())
  {
    ConsumeSupplies();
    ApplyDailyAttrition(*this);
    if (const CCurrentGameState* state = CCurrentGameState::GetExisting();
        IsNavy() && !IsInCombat() && state != nullptr && state->IsGameStarted())
      DropCarriedOverload(*this);
  }
  // The day's supplies, and what changed about a sleeping unit without waking it (its country's modifiers, its
  // army's reach, access to where it stands), may give the hour's second pass work again.
  if (!CAwakeAtDayStart::Names(*this) && HasHourlyCheckWork(*this))
    WakeHourly();
}

void CUnit::SetDisplaced(bool displaced) { m_Displaced = displaced && !IsRebelTag(m_Owner); }

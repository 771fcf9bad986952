#include "orders/order.h"

#include "map/provincetemplate.h"
#include "orders/rebaseorder.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

namespace
{
CTorDate CurrentDate()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}
} // namespace

COrder::COrder(CUnit* unit, CProvince* target)
    : m_Unit(unit), m_Target(target), m_StartDate(CurrentDate()), m_DeathDate(m_StartDate)
{
}

void COrder::WriteMembers(ScriptWriter& writer) const
{
  if (m_Target != nullptr)
    writer.WriteMember(KEYWORD_PROVINCE, m_Target->GetId());
  if (!m_TargetId.IsNull())
    writer.WriteMember(KEYWORD_TARGET, m_TargetId);
  writer.WriteMember(KEYWORD_STANCE, m_Stance);
  writer.WriteMember(KEYWORD_START_DATE, m_StartDate);
  writer.WriteMember(KEYWORD_DEATH_DATE, m_DeathDate);
  writer.WriteMember(KEYWORD_RETURN_TO_BASE, m_ReturnToBase);
  writer.WriteMember(KEYWORD_TIME, m_Time);
  writer.WriteMember(KEYWORD_PRIORITY, m_Priority);
  writer.WriteMember(KEYWORD_STOP, m_Stop);
}

void COrder::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_PROVINCE:
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const int32_t last = state != nullptr ? state->GetProvinceCount() - 1 : 0;
    int32_t id = 0;
    if (reader.ReadInt(id, 0, last > 0 ? last : 0))
      m_Target = id > 0 && state != nullptr ? state->GetProvince(id) : nullptr;
    return;
  }
  case KEYWORD_TARGET: reader.ReadId(m_TargetId); return;
  case KEYWORD_STANCE: reader.ReadInt(m_Stance, 0, 2); return;
  case KEYWORD_START_DATE: reader.ReadDate(m_StartDate); return;
  case KEYWORD_DEATH_DATE: reader.ReadDate(m_DeathDate); return;
  case KEYWORD_RETURN_TO_BASE: reader.ReadBool(m_ReturnToBase); return;
  case KEYWORD_TIME: reader.ReadInt(m_Time, 0, 2); return;
  case KEYWORD_PRIORITY: reader.ReadInt(m_Priority, INT32_MIN, INT32_MAX); return;
  case KEYWORD_STOP: reader.ReadFixedPoint(m_Stop); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

int32_t CNullOrder::GetType() const { return KEYWORD_NONE; }
int32_t CMoveOrder::GetType() const { return KEYWORD_MOVE_ORDER; }
int32_t CRebaseOrder::GetType() const { return KEYWORD_REBASE; }
int32_t CRebaseAirOrder::GetType() const { return KEYWORD_REBASE_AIR; }
int32_t CRebaseOrder::GetTargetProvince() const { return GetProvince() != nullptr ? GetProvince()->GetId() : 0; }

bool CMoveOrder::IsValid() const
{
  const CUnit* unit = GetUnit();
  const CProvince* target = GetProvince();
  if (unit == nullptr || target == nullptr)
    return false;
  if (unit->IsArmy())
  {
    const CProvince* location = unit->GetLocation();
    if (unit->IsInCombat() || location == nullptr || location->GetTemplate() == nullptr ||
        !location->GetTemplate()->IsAdjacentTo(target->GetId()))
      return false;
  }
  return unit->MayEnter(target);
}

void CMoveOrder::Start()
{
  if (CurrentDate() >= GetUnit()->GetStartDate())
    PlanPath();
}

bool CMoveOrder::Update()
{
  const CUnit* unit = GetUnit();
  if (unit->GetLocation() == GetProvince())
    return false;
  const CTorDate now = CurrentDate();
  if (now < unit->GetStartDate())
    return true;
  if (now == unit->GetStartDate())
  {
    PlanPath();
    return true;
  }
  return unit->IsMoving();
}

std::unique_ptr<COrder> CreateOrder(CUnit* unit, int32_t typeToken, CProvince* target)
{
  switch (typeToken)
  {
  case KEYWORD_NONE: return std::make_unique<CNullOrder>(unit);
  case KEYWORD_MOVE_ORDER: return std::make_unique<CMoveOrder>(unit, target);
  case KEYWORD_REBASE: return std::make_unique<CRebaseOrder>(unit, target);
  case KEYWORD_REBASE_AIR: return std::make_unique<CRebaseAirOrder>(unit, target);
  default: return nullptr;
  }
}

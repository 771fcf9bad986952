/*
 * Keeps the data that orders have in common, saves and loads it, and plans the ways units take.
 * Planning runs through AddUnitPathLeg, which searches with the policy it is given and sets the
 * unit's path; ReturnToBase and the idle step of CNullOrder reach it through PlanUnitPath. Names,
 * descriptions and technology values are looked up by the index derived from GetType, so a derived
 * order gets its own by overriding that method.
 */
#include "orders/order.h"

#include "core/listvalues.h"
#include "country/country.h"
#include "map/pathfind.h"
#include "orders/order_local.h"
#include "orders/ordertype.h"
#include "orders/rebaseorder.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <vector>

CTorDate GetOrderHour()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

CProvince* GetBaseProvince(const CUnit& unit)
{
  return unit.GetBase() != nullptr ? unit.GetBase()->GetProvince() : nullptr;
}

bool PlanUnitPath(const CPathFind& policy, CUnit& unit, CProvince* target)
{
  return AddUnitPathLeg(policy, unit, unit.GetLocation(), target, true);
}

bool AddUnitPathLeg(const CPathFind& policy, CUnit& unit, CProvince* from, CProvince* to, bool replace)
{
  CList<int32_t> found;
  // The unit's path is set after a successful search alone, so a failed call leaves the old route
  // in place.
  if (from == nullptr || to == nullptr || !policy.FindPath(&unit, from, to, found))
    return false;
  unit.SetPath(ListValues(found), replace);
  return true;
}

// The death date copies the start date, so m_StartDate has to be declared before m_DeathDate:
// members are initialised in the order of their declaration, not of this list.
COrder::COrder(CUnit* unit, CProvince* target)
    : m_Unit(unit), m_Target(target), m_StartDate(GetOrderHour()), m_DeathDate(m_StartDate)
{
}

void COrder::WriteMembers(ScriptWriter& writer) const
{
  // A null target or id is left out, and a loaded order then keeps the value it was built with.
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
    int32_t id = 0;
    // An id of 0 clears the target, while a failed read leaves it unchanged.
    if (ReadStateProvinceId(reader, id))
      m_Target = id > 0 ? CCurrentGameState::GetExisting()->GetProvince(id) : nullptr;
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

CString COrder::GetName() const { return GetOrderName(GetOrderTypeIndex(GetType())); }
CString COrder::GetDescription() const { return GetOrderDescription(GetOrderTypeIndex(GetType())); }
bool COrder::IsValidForArea(std::vector<CProvince*> /*area*/) const { return IsValid(); }

void COrder::ReturnToBase()
{
  // Set ahead of the tests below, so the order counts as returning even when no course is planned
  // because the unit is already home or has no base.
  m_ReturnToBase = true;
  if (m_Unit == nullptr)
    return;
  CProvince* base = GetBaseProvince(*m_Unit);
  if (base != nullptr && base != m_Unit->GetLocation())
    PlanUnitPath(CPathFind(), *m_Unit, base);
}

CFixedPoint COrder::GetEfficiency() const
{
  const CCountry* country = m_Unit != nullptr ? m_Unit->GetOwner().GetCountry() : nullptr;
  // The lookup is by order type; without a unit or a country the efficiency is zero.
  return country != nullptr ? country->GetTechnologyStatus().GetOrderEfficiency(GetOrderTypeIndex(GetType()))
                            : CFixedPoint();
}

CFixedPoint COrder::GetReductionModifier() const
{
  const CCountry* country = m_Unit != nullptr ? m_Unit->GetOwner().GetCountry() : nullptr;
  return country != nullptr ? country->GetTechnologyStatus().GetOrderReduction(GetOrderTypeIndex(GetType()))
                            : CFixedPoint();
}

int32_t CNullOrder::GetType() const { return KEYWORD_NONE; }

CProvince* IdleAirGroupHome(const CUnit& unit)
{
  if (unit.IsPooled() || !unit.IsAir() || unit.IsMoving() || unit.IsInCombat() || unit.IsInBombing())
    return nullptr;
  CProvince* base = GetBaseProvince(unit);
  // Null covers a group that is at home and one without a base, so a caller plans a flight for any
  // other answer.
  return base != unit.GetLocation() ? base : nullptr;
}

void StepNullOrder(CUnit& unit)
{
  // A failed search is not reported: the group stays idle and the next step tries again.
  if (CProvince* home = IdleAirGroupHome(unit))
    PlanUnitPath(CPathFind(), unit, home);
}

bool CNullOrder::Update()
{
  // The null order does not end by itself: the answer is true even without a unit.
  if (CUnit* unit = GetUnit())
    StepNullOrder(*unit);
  return true;
}

CString CNullOrder::GetStatusText() const
{
  // Kept for the run; a new text database (another language) looks it up again.
  static const CTextDatabase* s_Texts = nullptr;
  static CString s_Text;
  static bool s_Looked = false;
  // s_Looked is needed besides the pointer comparison: on the first call s_Texts is null and would
  // match a text database that is null too, leaving the text empty.
  if (!s_Looked || s_Texts != GetTextDatabase())
  {
    s_Texts = GetTextDatabase();
    s_Text = GetOrderName(0);
    s_Looked = true;
  }
  return s_Text;
}


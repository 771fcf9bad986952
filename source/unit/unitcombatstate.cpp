/*
 * Keeps a unit's dig-in, encirclement, last combat date and one fit flag per sub-unit, and carries
 * them through a saved game. The flags match the unit's sub-units by position alone, so each
 * insertion or removal there needs the same one here.
 */
#include "unit/unitcombatstate.h"

#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
// A date after the first day of year 1: the default stands for never.
bool IsDateSet(const CTorDate& date) { return (date.GetHours() - CTorDate::EPOCH_HOURS) / 24 > CTorDate::DAYS_PER_YEAR; }

bool HasSupport(const CUnit& unit)
{
  return unit.IsArmy() && std::any_of(unit.GetSubUnits().begin(), unit.GetSubUnits().end(),
                                      [](const std::unique_ptr<CSubUnit>& s) { return IsSupportSubUnit(*s); });
}
} // namespace

bool IsSupportSubUnit(const CSubUnit& subUnit)
{
  return subUnit.GetDefinition().GetCombatWidth() <= CFixedPoint();
}

void CUnitCombatState::Reset() { *this = CUnitCombatState(); }

void CUnitCombatState::SetSubUnitFit(size_t index, bool fit)
{
  if (index < m_SubUnitFit.size())
    m_SubUnitFit[index] = fit ? 1 : 0;
}

void CUnitCombatState::InsertSubUnit(size_t index, bool fit)
{
  // An index past the end appends: with three flags, index 7 inserts at 3.
  m_SubUnitFit.insert(m_SubUnitFit.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_SubUnitFit.size())),
                      fit ? 1 : 0);
}

void CUnitCombatState::EraseSubUnit(size_t index)
{
  if (index < m_SubUnitFit.size())
    m_SubUnitFit.erase(m_SubUnitFit.begin() + static_cast<std::ptrdiff_t>(index));
}

// Values left at their default are not written, so a missing key reads as the default only into a
// fresh or reset state.
void CUnitCombatState::Write(ScriptWriter& writer, const CUnit& unit) const
{
  if (m_DigIn > CFixedPoint())
    writer.WriteMember(KEYWORD_DIG_IN, m_DigIn);
  if (m_Encircled)
    writer.WriteMember(KEYWORD_ENCIRCLED, true);
  if (IsDateSet(m_LastCombat))
    writer.WriteMember(KEYWORD_LAST_COMBAT, m_LastCombat);
  // A list of another length is left out, since ReadMember would refuse it.
  if (HasSupport(unit) && m_SubUnitFit.size() == unit.GetSubUnits().size())
    WriteIntegerList(writer, KEYWORD_SUPPORT_FIT, std::vector<int32_t>(m_SubUnitFit.begin(), m_SubUnitFit.end()));
}

// True means the key was recognised, even if its value was bad; false leaves it to the caller.
bool CUnitCombatState::ReadMember(ScriptReader& reader, int32_t key, const CUnit& unit)
{
  switch (key)
  {
  case KEYWORD_DIG_IN:
  {
    // Read into a local so that a failed read keeps the old value; a negative one becomes 0.
    CFixedPoint digIn;
    if (reader.ReadFixedPoint(digIn))
      m_DigIn = std::max(digIn, CFixedPoint());
    return true;
  }
  case KEYWORD_ENCIRCLED: reader.ReadBool(m_Encircled); return true;
  case KEYWORD_LAST_COMBAT: reader.ReadDate(m_LastCombat); return true;
  case KEYWORD_SUPPORT_FIT:
  {
    std::vector<int32_t> values;
    ReadIntegerList(reader, values);
    // The unit's sub-units must be loaded before this key. For three of them, "1 0" or "1 0 2" is
    // reported and the old flags stay.
    if (values.size() != unit.GetSubUnits().size() ||
        std::any_of(values.begin(), values.end(), [](int32_t v) { return v != 0 && v != 1; }))
    {
      reader.ReportMalformed();
      return true;
    }
    m_SubUnitFit.assign(values.begin(), values.end());
    return true;
  }
  default: return false;
  }
}

/*
 * Tests the units, supply and leaders reached through an event scope, and writes the matching
 * tooltip lines. The unit tests go through UnitsIn, and those that look for one fitting unit share
 * AnyUnitIn, which stops at the first match. A missing province acts as one without units; the
 * supply and leader tests look up their own province or country and are false without it. Each
 * Describe appends to the string it is handed and picks its text by the negated flag, while IsTrue
 * knows nothing of negation.
 */
#include "trigger/presencetriggers.h"

#include "country/country.h"
#include "province/province.h"
#include "unit/leader.h"
#include "unit/unit.h"
#include "unit/unitlist.h"


namespace
{
const CUnitList& UnitsIn(const CEventScope& scope)
{
  // Static because the function returns a reference: a local empty list would be gone before the
  // caller's loop began.
  static const CUnitList NONE;
  const CProvince* province = TableProvince(scope.province);
  return province != nullptr ? province->GetUnits() : NONE;
}

template <typename Test> bool AnyUnitIn(const CEventScope& scope, Test test)
{
  for (const CUnit* unit : UnitsIn(scope))
    if (test(*unit))
      return true;
  return false;
}

bool HasUnitOf(const CEventScope& scope, const CCountryTag& country)
{
  // The lambda may hold the country by reference because AnyUnitIn runs it before returning.
  return AnyUnitIn(scope, [&country](const CUnit& unit) { return unit.GetOwner().GetIndex() == country.GetIndex(); });
}

CString Highlighted(const CString& text) { return CString("\xA7Y") + text + "\xA7W"; }
} // namespace

CCountryTag CUnitsInProvinceTrigger::NamedCountry(const CEventScope& scope) const
{
  return m_From ? scope.GetFromCountry() : scope.GetCountry();
}

bool CUnitsInProvinceTrigger::IsTrue(const CEventScope& scope) const
{
  // Without a named country the size of the list decides: three units satisfy a value of 3, and a
  // value of 0 holds even where no province is found, since the empty list has size 0. With "this"
  // or "from", m_Value plays no part and a single unit is enough.
  if (!m_This && !m_From)
    return UnitsIn(scope).GetSize() >= m_Value;
  return HasUnitOf(scope, NamedCountry(scope));
}

CString& CUnitsInProvinceTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  const CString province = Highlighted(NameOfProvince(TableProvince(scope.province)));
  if (m_This || m_From)
  {
    out += LocaliseWith(negated ? "HAVE_NO_UNITS_IN" : "HAVE_UNITS_IN",
                        {{"PROVINCE", province}, {"COUNTRY", Highlighted(NamedCountry(scope).GetName())}});
    out += "\xA7W\n";
    return out;
  }
  out += LocaliseWith(negated ? "HAVE_LESS_UNITS_IN_THAN" : "HAVE_MORE_UNITS_IN_THAN", {{"PROVINCE", province}});
  out += "\xA7Y";
  out += CString(m_Value);
  out += "\xA7W\n";
  return out;
}

bool CCountryUnitsInProvinceTrigger::IsTrue(const CEventScope& scope) const
{
  return HasUnitOf(scope, GetTargetTag(scope));
}

CString& CCountryUnitsInProvinceTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t,
                                                  bool) const
{
  out += LocaliseWith(negated ? "COUNTRY_HAS_NO_UNITS_IN_PROVINCE_TRIGGER" : "COUNTRY_HAS_UNITS_IN_PROVINCE_TRIGGER",
                      {{"COUNTRY", GetTargetTag(scope).GetName()},
                       {"PROVINCE", NameOfProvince(TableProvince(scope.province))}});
  return out;
}

bool CUnitHasLeaderTrigger::IsTrue(const CEventScope& scope) const
{
  return AnyUnitIn(scope, [](const CUnit& unit) { return unit.HasLeader(); });
}

CString& CUnitHasLeaderTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendTextLine(out, Localise(negated ? "HAVE_NO_UNITS_WITH_A_LEADER" : "HAVE_A_UNITS_WITH_A_LEADER"));
}

bool CUnitInBattleTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = TableProvince(scope.province);
  if (province == nullptr)
    return false;
  // The owner is that of the province, so a battle fought here only by units of other countries
  // does not satisfy the test.
  const int32_t owner = province->GetOwner().GetIndex();
  return AnyUnitIn(scope, [owner](const CUnit& unit)
                   { return unit.IsInCombat() && unit.GetOwner().GetIndex() == owner; });
}

CString& CUnitInBattleTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendTextLine(out, Localise(negated ? "HAVE_NO_UNITS_IN_BATTLE" : "HAVE_UNITS_IN_BATTLE"));
}

bool COutOfSupplyDaysTrigger::IsTrue(const CEventScope& scope) const
{
  // Province 0 counts as no province and is turned away before the table is asked.
  const CProvince* province = scope.province != 0 ? TableProvince(scope.province) : nullptr;
  // Strictly greater, unlike the unit count above: with a value of 5, five days fail and six pass.
  return province != nullptr && province->GetOutOfSupplyDays() > m_Value;
}

CString& COutOfSupplyDaysTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "OUT_OF_SUPPLY_DAYS_LESS" : "OUT_OF_SUPPLY_DAYS_MORE");
  out += "\xA7Y";
  out += CString(m_Value);
  out += "\xA7W ";
  out += Localise("DAYS");
  out += "\n";
  return out;
}

bool CHasLeaderTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  if (country == nullptr)
    return false;
  for (const CLeader* leader : country->GetActiveLeaders())
    if (leader->GetName() == m_Value)
      return true;
  return false;
}

CString& CHasLeaderTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "HAVE_NOT_THE_LEADER" : "HAVE_THE_LEADER");
  out += "\xA7Y";
  out += m_Value;
  out += "\xA7W\n";
  return out;
}

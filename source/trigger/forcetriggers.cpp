/*
 * Counts a country's forces and compares the count with a scripted threshold, with another
 * country's count or with every country in the game. Each test resolves the country from the
 * scope, walks its unit list, directly or through helpers, and keeps no result between
 * evaluations. A missing country is treated as one with no forces. Strengths and ratios are
 * fixed-point numbers whose raw form is in thousandths, so whole counts are multiplied by 1000
 * before they are compared with them.
 */
#include "trigger/forcetriggers.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitlist.h"

namespace
{
// Returns a reference that callers can loop over without a null check. The empty list is static so
// that the reference stays valid after the return.
const CUnitList& UnitsOf(const CCountry* country)
{
  static const CUnitList NONE;
  return country != nullptr ? country->GetUnits() : NONE;
}

int32_t BrigadesOf(const CCountry* country)
{
  const CSubUnitDefinition* headquarters = GetSubUnitDataBase()->GetNamedSubUnit(NAMED_HQ_BRIGADE);
  // When no headquarters type is defined, -1 takes its place, so the loop can compare indexes
  // without a special case.
  const int32_t hqIndex = headquarters != nullptr ? headquarters->GetIndex() : -1;
  int32_t brigades = 0;
  // Counts sub-units, not units: an army unit with a headquarters and three other brigades adds 3.
  // Units that are not armies are skipped.
  for (const CUnit* unit : UnitsOf(country))
    if (unit->IsArmy())
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        if (subUnit->GetDefinition().GetIndex() != hqIndex)
          ++brigades;
  return brigades;
}

int32_t MeasureOf(const CCountry& country, CBiggestForceTrigger::EForce force)
{
  // Each kind has its own measure, so results can be compared between countries only for the same
  // force.
  switch (force)
  {
  case CBiggestForceTrigger::ARMY: return GetTotalNumOfRegiments(country.GetUnits());
  case CBiggestForceTrigger::NAVY: return GetTotalNumOfShips(country.GetUnits());
  case CBiggestForceTrigger::AIR: return GetTotalNumOfPlanes(country.GetUnits());
  }
  return 0;
}

// The type's strength in the country's units, in thousandths.
int64_t StrengthOf(const CCountry* country, const CSubUnitDefinition* type)
{
  return GetSubUnitTypeStrength(UnitsOf(country), type).GetRaw();
}

// A scope word only sets a flag, since THIS and FROM are not known while the script is read; other
// text is looked up as a country tag at once.
void ReadComparedCountry(const ScriptToken& value, CCountryTag& tag, bool& isThis, bool& isFrom)
{
  if (!ReadScopeWord(value, isThis, isFrom))
    tag = CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}

CCountryTag ComparedCountry(const CCountryTag& tag, bool isThis, bool isFrom, const CEventScope& scope)
{
  // The tag that was read serves unless a flag replaces it. FROM is applied last and would win if
  // both flags were set.
  CCountryTag country = tag;
  if (isThis)
    country = scope.GetCountry();
  if (isFrom)
    country = scope.GetFromCountry();
  return country;
}

// A country takes part in the comparison only while it owns a province. Tag index 0 is ruled out
// even when a country is found for it.
bool OwnsProvinces(const CCountryTag& tag)
{
  const CCountry* country = CountryOfTag(tag);
  return tag.GetIndex() != 0 && country != nullptr && country->GetNumberOfOwnedProvinces() > 0;
}
} // namespace

// --- Divisions and brigades ---

bool CAmountOfDivisionsTrigger::IsTrue(const CEventScope& scope) const
{
  return GetTotalAmountOfDivisions(UnitsOf(ScopeCountryOf(scope))) >= m_Value;
}

CString& CAmountOfDivisionsTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t,
                                             bool) const
{
  out += LocaliseWith(negated ? "AMOUNT_OF_DIVISIONS_IS_NOT_TRIGGER" : "AMOUNT_OF_DIVISIONS_IS_ATLEAST_TRIGGER",
                      {{"COUNTRY", scope.country.GetName()}, {"VALUE", m_Value}});
  out += LocaliseWith("CURRENT_NUMBER_OF_DIVISIONS",
                      {{"CURRENT", GetTotalAmountOfDivisions(UnitsOf(ScopeCountryOf(scope)))}});
  return out;
}

bool CAmountOfBrigadesTrigger::IsTrue(const CEventScope& scope) const
{
  return BrigadesOf(ScopeCountryOf(scope)) >= m_Value;
}

CString& CAmountOfBrigadesTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t,
                                            bool) const
{
  out += LocaliseWith(negated ? "AMOUNT_OF_BRIGADES_IS_NOT_TRIGGER" : "AMOUNT_OF_BRIGADES_IS_ATLEAST_TRIGGER",
                      {{"COUNTRY", scope.country.GetName()}, {"VALUE", m_Value}});
  out += LocaliseWith("CURRENT_NUMBER_OF_DIVISIONS", {{"CURRENT", BrigadesOf(ScopeCountryOf(scope))}});
  return out;
}

void CCompareAmountOfBrigadesTrigger::ReadMember(ScriptReader& reader, int32_t key)
{
  // The value is taken before the key is checked, so an unknown key is passed over together with
  // its value.
  const ScriptToken& value = reader.GetValueToken();
  if (key == KEYWORD_FIRST)
    ReadComparedCountry(value, m_First, m_FirstThis, m_FirstFrom);
  else if (key == KEYWORD_SECOND)
    ReadComparedCountry(value, m_Second, m_SecondThis, m_SecondFrom);
  else if (key == KEYWORD_VALUE)
    m_Ratio = value.ToFixedPoint();
}

CCountryTag CCompareAmountOfBrigadesTrigger::First(const CEventScope& scope) const
{
  return ComparedCountry(m_First, m_FirstThis, m_FirstFrom, scope);
}

CCountryTag CCompareAmountOfBrigadesTrigger::Second(const CEventScope& scope) const
{
  return ComparedCountry(m_Second, m_SecondThis, m_SecondFrom, scope);
}

bool CCompareAmountOfBrigadesTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountryTag first = First(scope);
  // The order decides the case where neither country owns a province: the first fails here before
  // the second is looked at. If only the second owns none, the first wins whatever the ratio.
  if (!OwnsProvinces(first))
    return false;
  const CCountryTag second = Second(scope);
  if (!OwnsProvinces(second))
    return true;
  const int64_t own = int64_t{BrigadesOf(CountryOfTag(first))} * 1000;
  const int64_t other = int64_t{BrigadesOf(CountryOfTag(second))} * 1000;
  // Both counts are in thousandths. Against 10 brigades at a ratio of 1.25 the limit is 10000 *
  // 1250 / 1000 = 12500, so 12 brigades (12000) fail and 13 pass. Multiplying before dividing
  // keeps the ratio's decimals, and 64 bits leave room for the product.
  return own >= other * m_Ratio.GetRaw() / 1000;
}

CString& CCompareAmountOfBrigadesTrigger::Describe(CString& out, const CEventScope& scope, bool, int32_t,
                                                   bool) const
{
  out += LocaliseWith("COMPARE_AMOUNT_OF_BRIGADES", {{"NAME1", First(scope).GetName()},
                                                     {"NAME2", Second(scope).GetName()},
                                                     {"VALUE", CString(m_Ratio, 2)}});
  return out;
}

// --- The world's largest forces ---

bool CBiggestForceTrigger::IsTrue(const CEventScope& scope) const
{
  // Only a strictly larger measure replaces the best, so with 40, 55 and 55 the second country
  // wins, and a country with no such force never does. If nobody has any, the index stays 0.
  int32_t best = 0;
  int32_t bestMeasure = 0;
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (int32_t index = 0; index < state->GetCountryCount(); ++index)
      if (const CCountry* country = state->GetCountry(index))
        if (const int32_t measure = MeasureOf(*country, m_Force); measure > bestMeasure)
        {
          best = country->GetCountryTag().GetIndex();
          bestMeasure = measure;
        }
  // With the value "no" the condition holds for every country but the winner.
  return (scope.country.GetIndex() == best) == m_Value;
}

CString& CBiggestForceTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // The air force is described with the army's texts.
  const bool naval = m_Force == NAVY;
  const bool small = negated == m_Value;
  return AppendTextLine(out, Localise(naval ? (small ? "TOO_SMALL_NAVAL" : "BIGGEST_NAVAL")
                                            : (small ? "TOO_SMALL_ARMY" : "BIGGEST_ARMY")));
}

// --- Ships, planes and convoys ---

bool CForceCountTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // Only the whole part of the value counts: 2.9 asks for 2. A missing country has 0, which still
  // meets a threshold of 0.
  return (country != nullptr ? Count(*country) : 0) >= m_Value.GetTruncated();
}

CString& CForceCountTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? LessKey() : MoreKey());
  out += "\xA7Y";
  out += CString(m_Value.GetTruncated());
  out += "\xA7W\n";
  return out;
}

int32_t CTotalAmountOfShipsTrigger::Count(const CCountry& country) const
{
  return GetTotalNumOfShips(country.GetUnits());
}

int32_t CTotalAmountOfCapitalShipsTrigger::Count(const CCountry& country) const
{
  return GetTotalNumOfCapitalShips(country.GetUnits());
}

int32_t CTotalAmountOfPlanesTrigger::Count(const CCountry& country) const
{
  return GetTotalNumOfPlanes(country.GetUnits());
}

int32_t CNumOfConvoysTrigger::Count(const CCountry& country) const { return country.GetConvoys(); }

// --- Sub-units of a type ---

bool CTotalAmountOfUnitTrigger::IsTrue(const CEventScope& scope) const
{
  const int32_t threshold = m_Value.GetTruncated();
  int32_t count = 0;
  for (const CUnit* unit : UnitsOf(ScopeCountryOf(scope)))
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
      if (subUnit->GetDefinition().GetIndex() == m_Type->GetIndex())
        ++count;
      // Checked inside the loop so that the walk ends as soon as enough are found: for a threshold
      // of 3, the third match returns without visiting the rest.
      if (count >= threshold)
        return true;
    }
  return false;
}

CString& CTotalAmountOfUnitTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "TOTAL_NUM_OF_UNITS_LESS" : "TOTAL_NUM_OF_UNITS_MORE",
                      {{"UNIT", m_Type->GetName()}, {"VALUE", m_Value.GetTruncated()}});
  return out;
}

// Gives whole strength points. THIS's or FROM's strength loses its fraction: a raw 250700 becomes
// 250, so another country needs 250 to match it, not 250.7.
int32_t CSubUnitTrigger::Required(const CEventScope& scope) const
{
  if (m_This)
    return static_cast<int32_t>(StrengthOf(CountryOfTag(scope.GetCountry()), m_Type) / 1000);
  if (m_From)
    return static_cast<int32_t>(StrengthOf(CountryOfTag(scope.GetFromCountry()), m_Type) / 1000);
  return m_Value;
}

bool CSubUnitTrigger::IsTrue(const CEventScope& scope) const
{
  return StrengthOf(ScopeCountryOf(scope), m_Type) >= int64_t{Required(scope)} * 1000;
}

void CSubUnitTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t) const
{
  // The goal is set only for the computer player's own country and names the full required amount,
  // not the shortfall: with 100 of 300 it asks for 300.
  if (!negated && scope.country.GetIndex() == strategy.GetCountryTag().GetIndex() && !IsTrue(scope))
    strategy.AddSubUnit(m_Type, Required(scope));
}

CString& CSubUnitTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "HAVE_LESS" : "HAVE_MORE");
  out += " \xA7Y";
  out += m_Type->GetName();
  out += "\xA7W ";
  out += Localise("THAN");
  return AppendAmountLine(out, scope, m_This, m_From, m_Value);
}

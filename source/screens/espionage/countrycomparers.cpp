/*
 * Decides which of two countries stands behind the other in a sorted list. Each Less looks up one
 * figure for both tags through a helper and compares the two. A country or spy presence that is
 * not there counts as 0, so such a tag is still sorted.
 */
#include "screens/espionage/countrycomparers.h"

#include "country/country.h"
#include "country/espionagequeries.h"
#include "diplomacy/diplomacystatus.h"
#include "espionage/spypresence.h"

#include <cstring>

namespace
{
// The sign of the names' byte-wise comparison (strcmp compares as unsigned bytes).
int CompareNames(const CCountryTag& a, const CCountryTag& b)
{
  return std::strcmp(a.GetName().GetCharPtr(), b.GetName().GetCharPtr());
}

template <typename Value>
bool Ordered(Value a, Value b, bool descending)
{
  // Descending with a = 5 and b = 9 answers true: 5 stands behind 9. Equal values answer false in
  // both directions.
  return descending ? a < b : a > b;
}

// Read from the listed country's own record; ThreatTowards goes the other way and reads the
// viewer's.
CFixedPoint RelationTowards(const CCountryTag& listed, const CCountryTag& viewer)
{
  const CCountry* country = listed.GetCountry();
  return country != nullptr ? country->GetRelation(viewer).GetValue() : CFixedPoint();
}

CFixedPoint ThreatTowards(const CCountryTag& viewer, const CCountryTag& listed)
{
  const CCountry* country = viewer.GetCountry();
  return country != nullptr ? country->GetRelation(listed).GetThreat() : CFixedPoint();
}

int32_t PriorityIn(const CCountryTag& viewer, const CCountryTag& listed)
{
  const CCountry* country = viewer.GetCountry();
  const CSpyPresence* presence = country != nullptr ? country->GetSpyPresence(listed) : nullptr;
  return presence != nullptr ? presence->GetPriority() : 0;
}

int32_t DaysLeft(const CCountryTag& viewer, const CCountryTag& listed)
{
  const CCountry* country = viewer.GetCountry();
  return country != nullptr ? GetSurveillanceDaysLeft(*country, listed) : 0;
}
} // namespace

bool CNameCompare::Less(const CCountryTag& a, const CCountryTag& b) const
{
  const int sign = CompareNames(a, b);
  // Two equal names give sign 0, for which descending answers true whichever comes first. That is
  // no strict order, so this comparer suits insertion into a list but not std::sort.
  return m_Descending ? sign <= 0 : sign > 0;
}

bool CPlainRelationCompare::Less(const CCountryTag& a, const CCountryTag& b) const
{
  return Ordered(RelationTowards(a, m_Viewer), RelationTowards(b, m_Viewer), m_Descending);
}

bool CThreatCompare::Less(const CCountryTag& a, const CCountryTag& b) const
{
  return Ordered(ThreatTowards(m_Viewer, a), ThreatTowards(m_Viewer, b), m_Descending);
}

bool CStrictNameCompare::Less(const CCountryTag& a, const CCountryTag& b) const
{
  const int sign = CompareNames(a, b);
  return descending ? sign < 0 : sign > 0;
}

bool CSpyPriorityCompare::Less(const CCountryTag& a, const CCountryTag& b) const
{
  return Ordered(PriorityIn(viewer, a), PriorityIn(viewer, b), descending);
}

bool CSpyDurationCompare::Less(const CCountryTag& a, const CCountryTag& b) const
{
  return Ordered(DaysLeft(viewer, a), DaysLeft(viewer, b), descending);
}

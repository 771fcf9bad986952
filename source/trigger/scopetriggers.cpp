/*
 * Evaluates blocks of conditions in a scope other than the one they stand in. A context block
 * moves to a single target scope, while the region and "any" blocks copy the scope, put one
 * candidate after another into it and succeed at the first that meets all the conditions together.
 * The tests end in CAndTrigger::IsTrue, called by its qualified name; a plain call would come back
 * to the same override and never end. Descriptions print a header, then the children one level
 * deeper.
 */
#include "trigger/scopetriggers.h"

#include "country/country.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "province/province.h"
#include "script/keywords.h"
#include "trigger/trigger_local.h"

// --- A context block ---

bool CContextTrigger::IsTrue(const CEventScope& scope) const
{
  // Only a random pick changes the scope given: it advances the scope's random state, as every evaluation does.
  const CEventScope target = m_Target.MakeScope(const_cast<CEventScope&>(scope));
  // When no target scope can be made, the block is false and its conditions are not evaluated.
  return target.valid && CAndTrigger::IsTrue(target);
}

void CContextTrigger::CountTrue(const CEventScope& scope, int32_t& trueCount, int32_t& total) const
{
  // Builds the target anew, so a random pick here is separate from the one made by IsTrue.
  const CEventScope target = m_Target.MakeScope(const_cast<CEventScope&>(scope));
  CAndTrigger::CountTrue(target, trueCount, total);
}

CString& CContextTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                                   bool showStatus) const
{
  AppendHeader(out, GetScopeName());
  return DescribeChildren(out, scope, negated, depth + 1, showStatus);
}

CString CContextTrigger::GetScopeName() const
{
  if (m_Target.country.GetIndex() != 0)
    return m_Target.country.GetName();
  if (m_Target.token.IsType(TOKEN_INTEGER))
  {
    const CProvince* province = ProvinceOfId(m_Target.token.ToInt());
    return province != nullptr ? province->GetName() : CString();
  }
  switch (m_Target.token.GetType())
  {
  case KEYWORD_OWNER: return Localise("TRIGGER_OWNER");
  case KEYWORD_CONTROLLER: return Localise("TRIGGER_CONTROLLER");
  case KEYWORD_FROM: return Localise("TRIGGER_FROM");
  case KEYWORD_ALLY: return Localise("TRIGGER_ALLY");
  case KEYWORD_THIS: return Localise("TRIGGER_THIS");
  case KEYWORD_CAPITAL_SCOPE: return Localise("TRIGGER_CAPITAL");
  case KEYWORD_SEA_ZONE: return Localise("TRIGGER_SEA_ZONE");
  case KEYWORD_LOCAL_ENEMY: return Localise("TRIGGER_LOCAL_ENEMY");
  case KEYWORD_OVERLORD: return Localise("TRIGGER_OVERLORD");
  default: return CString("???");
  }
}

// --- A region block ---

bool CRegionScopeTrigger::IsTrue(const CEventScope& scope) const
{
  // A copy, because the scope given is const and its country and other fields must stay as they
  // are for each candidate. Only the province changes from one round to the next.
  CEventScope candidate(scope);
  for (const int32_t id : m_Region->GetProvinces())
  {
    candidate.province = id;
    if (CAndTrigger::IsTrue(candidate))
      return true;
  }
  return false;
}

CString& CRegionScopeTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                                       bool) const
{
  AppendHeader(out, m_Region->GetName());
  // Status is switched off because the children are described in the outer scope, which is not one
  // of the provinces tested.
  return DescribeChildren(out, scope, negated, depth + 1, false);
}

// --- The "any" blocks ---

CString& CAnyScopeTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth, bool) const
{
  AppendHeader(out, Localise(GetHeaderKey()));
  return DescribeChildren(out, scope, negated, depth + 1, false);
}

bool CAnyNeighborProvinceTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = ProvinceOfId(scope.province);
  if (province == nullptr || province->GetTemplate() == nullptr)
    return false;
  CEventScope candidate(scope);
  for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
  {
    const CProvince* neighbour = ProvinceOfId(adjacency.neighbour);
    // Provinces without an owner are skipped before the conditions run, so even a block that would
    // hold there cannot succeed through them. With neighbours 10 (unowned) and 11 (owned), only 11
    // is tested.
    if (neighbour == nullptr || neighbour->GetOwner().IsNull())
      continue;
    candidate.province = adjacency.neighbour;
    if (CAndTrigger::IsTrue(candidate))
      return true;
  }
  return false;
}

bool CAnyOwnedProvinceTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  if (country == nullptr)
    return false;
  CEventScope candidate(scope);
  for (const int32_t id : country->GetOwnedProvinces())
  {
    candidate.province = id;
    if (CAndTrigger::IsTrue(candidate))
      return true;
  }
  return false;
}

bool CAnyNeighborCountryTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  if (country == nullptr)
    return false;
  CEventScope candidate(scope);
  for (const CCountryTag& neighbour : country->GetNeighbours())
  {
    // Only the country moves; conditions on the province still see the one from the outer scope.
    candidate.country = neighbour;
    if (CAndTrigger::IsTrue(candidate))
      return true;
  }
  return false;
}

bool CAnyCoreTrigger::IsTrue(const CEventScope& scope) const
{
  // Starts from the province but varies the country: each core holder in turn becomes the scope's
  // country, whether or not it owns the province. A province without cores gives false.
  const CProvince* province = ProvinceOfId(scope.province);
  if (province == nullptr)
    return false;
  CEventScope candidate(scope);
  for (const CCountryTag& core : province->GetCores())
  {
    candidate.country = core;
    if (CAndTrigger::IsTrue(candidate))
      return true;
  }
  return false;
}

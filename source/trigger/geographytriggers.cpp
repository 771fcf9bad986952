/*
 * Evaluates conditions on where a province lies, on its state and on a country's ports. Names of
 * continents, regions and modifiers are resolved to pointers while the script is read, so the map
 * and the static modifier table must be loaded by then; tests later compare those pointers by
 * address. The name is kept as text too, so Describe can still show one that was not found. Apart
 * from the plain id test, province tests fail when the scope's province cannot be found, whichever
 * answer the script asked for, while a missing country counts as one without ports.
 */
#include "trigger/geographytriggers.h"

#include "config/flags.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedmodifier.h"
#include "province/province.h"

#include <algorithm>

namespace
{
// The scope's province when the scope has one (id not 0).
const CProvince* OwnProvince(const CEventScope& scope)
{
  // Id 0 is turned away before the table is asked, so callers need one null check for both no
  // province and an unknown id.
  return scope.province != 0 ? TableProvince(scope.province) : nullptr;
}

// "\xA7Y", the scope province's name, "\xA7W", then the key's text.
CString& AppendProvinceThenKey(CString& out, const CEventScope& scope, const CString& keyText)
{
  // No line end is added, so the caller can append more and must close the line itself.
  out += "\xA7Y";
  out += NameOfProvince(TableProvince(scope.province));
  out += "\xA7W";
  out += keyText;
  return out;
}

// The caller gives the closing colour code and line end, because CBlockadeTrigger ends with a
// different code from the others.
CString& AppendNumber(CString& out, const CString& keyText, const CString& number, const char* closing)
{
  out += keyText;
  out += "\xA7Y";
  out += number;
  out += closing;
  return out;
}

// A country's continent is that of its capital's location; a missing country, capital or continent
// gives null.
const CContinent* ContinentOfCapital(const CCountryTag& tag)
{
  const CCountry* country = CountryOfTag(tag);
  const CProvince* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
  return capital != nullptr ? capital->GetContinent() : nullptr;
}
} // namespace

// --- Where the province lies ---

bool CProvinceIdTrigger::IsTrue(const CEventScope& scope) const { return scope.province == m_Value; }

CString& CProvinceIdTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // An id outside the map is shown as written.
  const CProvince* province = TableProvince(m_Value);
  return AppendNumber(out, Localise(negated ? "PROVINCE_IS_NOT" : "PROVINCE_IS"),
                      province != nullptr ? province->GetName() : CString(m_Value), "\xA7W\n");
}

void CContinentTrigger::ReadValue(const ScriptToken& value)
{
  // Cleared first so that a scope word leaves no continent from an earlier reading behind.
  m_Continent = nullptr;
  if (ReadScopeWord(value, m_This, m_From))
    return;
  m_Name = value.GetString();
  // The pointer is borrowed from the map's list, which must outlive the trigger. A name that
  // matches no tag leaves it null, without a log entry.
  if (const CMap* map = GetMap())
    for (const std::unique_ptr<CContinent>& continent : map->GetContinentList())
      if (continent->GetTag() == m_Name)
      {
        m_Continent = continent.get();
        break;
      }
}

// THIS and FROM are worked out at each call, so the answer follows a capital that moves. With
// either word m_Continent stays null and is not used.
const CContinent* CContinentTrigger::Wanted(const CEventScope& scope) const
{
  if (m_This)
    return ContinentOfCapital(scope.GetRoot().country);
  if (m_From)
    return ContinentOfCapital(scope.GetFromCountry());
  return m_Continent;
}

bool CContinentTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = TableProvince(scope.province);
  return province != nullptr && province->GetContinent() == Wanted(scope);
}

CString& CContinentTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  AppendProvinceThenKey(out, scope, Localise(negated ? "IS_NOT_ON_THE_CONTINET" : "IS_ON_THE_CONTINET"));
  const CContinent* continent = Wanted(scope);
  out += "\xA7Y";
  out += continent != nullptr ? continent->GetName() : m_Name;
  out += "\xA7W\n";
  return out;
}

void CRegionTrigger::ReadValue(const ScriptToken& value)
{
  m_Name = value.GetString();
  // Without a map the region is null and the condition stays false even if a map is loaded later,
  // since IsTrue does not look the name up again.
  const CMap* map = GetMap();
  m_Region = map != nullptr ? map->GetRegion(m_Name) : nullptr;
}

bool CRegionTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = TableProvince(scope.province);
  if (province == nullptr || m_Region == nullptr)
    return false;
  const std::vector<CRegion*>& regions = province->GetRegions();
  // A province can lie in several regions, so its whole list is searched and one match is enough.
  return std::find(regions.begin(), regions.end(), m_Region) != regions.end();
}

CString& CRegionTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  AppendProvinceThenKey(out, scope, Localise(negated ? "IS_NOT_IN_THE_REGION" : "IS_IN_REGION"));
  out += "\xA7Y";
  out += m_Region != nullptr ? m_Region->GetName() : m_Name;
  out += "\xA7W\n";
  return out;
}

// --- The province's state ---

bool CPortTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = OwnProvince(scope);
  // Without a province neither "yes" nor "no" holds. With one, the presence of a port is compared
  // with the value, so "no" holds where there is none.
  return province != nullptr && (province->GetPort() != nullptr) == m_Value;
}

CString& CPortTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  // The text is negative when exactly one of negation and the value "no" applies; a negated "no"
  // reads as having a port.
  out += Localise(negated == m_Value ? "HAVE_NOT_A_IN" : "HAVE_A_PORT_IN");
  out += "\xA7Y";
  out += NameOfProvince(TableProvince(scope.province));
  out += "\xA7W\n";
  return out;
}

bool CIsBlockadedTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = OwnProvince(scope);
  return province != nullptr && province->IsBlockaded() == m_Value;
}

CString& CIsBlockadedTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  AppendProvinceThenKey(out, scope, CString(" ") + Localise(negated == m_Value ? "HAVE_NO_BLOCKADED" : "HAVE_BLOCKADE_IN"));
  out += "\n";
  return out;
}

bool CEmptyTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = OwnProvince(scope);
  // Empty means without an owner; nothing else about the province is looked at.
  return province != nullptr && province->GetOwner().IsNull() == m_Value;
}

CString& CEmptyTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  const bool shownNegative = negated == m_Value;
  AppendProvinceThenKey(out, scope, Localise(shownNegative ? "IS_NOT_EMPTY" : "IS_EMPTY"));
  out += shownNegative ? "\n" : "\xA7W\n";
  return out;
}

bool CHasEmptyAdjacentProvinceTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = scope.province > 0 ? TableProvince(scope.province) : nullptr;
  if (province == nullptr)
    return false;
  bool found = false;
  // A province without a template has no neighbours to look at, so found stays false and the value
  // "no" holds, unlike a missing province, for which both answers fail.
  if (const CProvinceTemplate* shape = province->GetTemplate())
    for (const CAdjacency& adjacency : shape->GetAdjacencies())
    {
      const CProvince* neighbour = TableProvince(adjacency.neighbour);
      // The kind of adjacency is not looked at, and neighbours that are not in the table are
      // skipped.
      if (neighbour != nullptr && neighbour->GetOwner().IsNull())
      {
        found = true;
        break;
      }
    }
  return found == m_Value;
}

CString& CHasEmptyAdjacentProvinceTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t,
                                                    bool) const
{
  return AppendTextLine(
      out, Localise(negated == m_Value ? "HAVE_NO_EMPTY_ADJACENT_PROVINCE" : "HAVE_EMPTY_ADJACENT_PROVINCE"));
}

bool CHasProvinceFlagTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = TableProvince(scope.province);
  return province != nullptr && province->GetFlags().IsFlagSet(m_Flag);
}

CString& CHasProvinceFlagTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "HAVE_NOT_PROVINCE_FLAG" : "HAVE_PROVINCE_FLAG");
  out += "'\xA7Y";
  out += m_Flag;
  out += "\xA7W'\n";
  return out;
}

void CHasProvinceModifierTrigger::ReadValue(const ScriptToken& value)
{
  m_Name = value.GetString();
  const CStaticModifierTable* table = GetStaticModifiers();
  // A missing table gives the same null, and the same log entry, as an unknown name.
  m_Modifier = table != nullptr ? FindStaticModifier(*table, m_Name) : nullptr;
  if (m_Modifier == nullptr)
    KLOG(LOG_ERROR) << "Unknown modifier '" << m_Name.GetCharPtr()
                    << "' referred to in has_province_modifier trigger." << std::endl;
}

bool CHasProvinceModifierTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = TableProvince(scope.province);
  if (province == nullptr || m_Modifier == nullptr)
    return false;
  // Only the province's timed modifiers are searched. An entry counts for as long as it is in the
  // list, as no expiry is checked here.
  const std::vector<std::unique_ptr<CTimedModifier>>& timed = province->GetTimedModifiers();
  return std::any_of(timed.begin(), timed.end(), [this](const std::unique_ptr<CTimedModifier>& entry)
                     { return entry->GetModifier() == m_Modifier; });
}

CString& CHasProvinceModifierTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendNumber(out, Localise(negated ? "DONT_HAVE_THE_PROVICEN_MODIFIER" : "HAVE_THE_PROVINCE_MODIFIER"),
                      m_Modifier != nullptr ? m_Modifier->GetName() : m_Name, "\xA7W\n");
}

// --- The country's ports ---

bool CNumOfPortsTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // A missing country has 0 ports, so it still passes a value of 0 or less.
  return (country != nullptr ? country->GetNumOfPorts() : 0) >= m_Value;
}

CString& CNumOfPortsTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendNumber(out, Localise(negated ? "HAVE_LESS_PORTS_THAN" : "HAVE_MORE_PORTS_THAN"), CString(m_Value),
                      "\xA7W\n");
}

bool CTotalNumOfPortsTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return (country != nullptr ? country->GetTotalPorts() : 0) >= m_Value;
}

CString& CTotalNumOfPortsTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendNumber(out, Localise(negated ? "HAVE_LESS_TOTAL_PORTS_THAN" : "HAVE_MORE_TOTAL_PORTS_THAN"),
                      CString(m_Value), "\xA7W\n");
}

bool CBlockadeTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // Compares a share, not a number of ports, so the threshold is a fixed-point value; a missing
  // country is given the default CFixedPoint.
  return (country != nullptr ? country->GetBlockadedPortShare() : CFixedPoint()) >= m_Value;
}

CString& CBlockadeTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendNumber(out, Localise(negated ? "BLOCKADE_PENALTY_LESS_THAN" : "BLOCKADE_PENALTY_MORE_THAN"),
                      CString(m_Value, 1), "\xA7!\n");
}

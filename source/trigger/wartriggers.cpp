/*
 * Judges war exhaustion, allies, war on continents and the relations between two countries, and
 * words the results for display. The conditions on a pair fetch the status of the scope's country
 * towards the target through StatusTowards and read one fact from it; war_with adds rules for
 * rebels. The two continent conditions search the current game state at each call and compare the
 * outcome with the value read.
 */
#include "trigger/wartriggers.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "map/continent.h"
#include "map/map.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <vector>

namespace
{
// Some country whose capital lies on the continent, one of the map's list, is at war.
bool IsWarOnContinent(const CContinent* continent, const CGameState& state)
{
  const CMap* map = GetMap();
  // The continent must be one the map itself holds, matched by address; null, a missing map or an
  // unlisted continent counts as no war.
  if (continent == nullptr || map == nullptr ||
      std::none_of(map->GetContinentList().begin(), map->GetContinentList().end(),
                   [continent](const auto& listed) { return listed.get() == continent; }))
    return false;
  for (const CCountry* country : state.GetCountries())
  {
    const CProvince* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
    // The capital decides where a country counts: one at war with its capital elsewhere is passed
    // over. Null entries and countries without a capital are skipped.
    if (capital != nullptr && capital->GetContinent() == continent && country->IsAtWar())
      return true;
  }
  return false;
}

// Null only when the scope yields no country, which callers must test. Otherwise it points at the
// relation the country itself hands out, seen from the scope's country towards the target.
const CDiplomacyStatus* StatusTowards(const CEventScope& scope, const CCountryTag& target)
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr ? &country->GetRelation(target) : nullptr;
}
} // namespace

// --- The scope's country's own state ---

bool CWarexhaustionTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && country->GetWarExhaustion() >= m_Value;
}

CString& CWarexhaustionTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "WAR_EXHAUSTION_LESS_THAN" : "WAR_EXHAUSTION_MORE_THAN");
  out += "\xA7Y";
  out += CString(m_Value, 1);
  out += "\xA7!\n";
  return out;
}

bool CNumOfAlliesTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && country->GetNumOfAllies() >= m_Value;
}

CString& CNumOfAlliesTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "HAVE_LESS_ALLIES_THAN" : "HAVE_MORE_ALLIES_THAN");
  out += "\xA7Y";
  out += CString(m_Value);
  out += "\xA7W\n";
  return out;
}

// --- War near the country ---

bool CWarOnContinentTrigger::IsTrue(const CEventScope& scope) const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* country = ScopeCountryOf(scope);
  const CProvince* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
  // Without a state or a capital atWar stays false, so the condition then fails for yes and holds
  // for no.
  const bool atWar = state != nullptr && capital != nullptr && IsWarOnContinent(capital->GetContinent(), *state);
  return atWar == m_Value;
}

CString& CWarOnContinentTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // A negated yes and a plain no both read as no war; the other two pairings read as war.
  return AppendTextLine(out, Localise(negated == m_Value ? "NO_WAR_ON_CONTINENT" : "WAR_ON_CONTINENT"));
}

bool CWarOnContinentAdvancedTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Nothing to search counts as no war: false for yes, true for no, as in the plain condition.
  if (country == nullptr || state == nullptr)
    return !m_Value;
  // Each continent is kept once so that its provinces are walked once: ten controlled provinces on
  // two continents leave two entries.
  std::vector<const CContinent*> continents;
  for (const int32_t id : country->GetControlledProvinces())
  {
    const CProvince* province = state->GetProvince(id);
    const CContinent* continent = province != nullptr ? province->GetContinent() : nullptr;
    if (continent != nullptr && std::find(continents.begin(), continents.end(), continent) == continents.end())
      continents.push_back(continent);
  }
  // One controller at war settles the answer, and it may be the scope's own country, which is not
  // left out. The controller is asked, not the owner.
  for (const CContinent* continent : continents)
    for (const int32_t id : continent->GetProvinces())
    {
      const CProvince* province = id >= 0 ? state->GetProvince(id) : nullptr;
      const CCountry* controller = province != nullptr ? CountryOfTag(province->GetController()) : nullptr;
      if (controller != nullptr && controller->IsAtWar())
        return m_Value;
    }
  return !m_Value;
}

CString& CWarOnContinentAdvancedTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t,
                                                  bool) const
{
  return AppendTextLine(out,
                    Localise(negated == m_Value ? "NO_WAR_ON_CONTINENT_ADVANCED" : "WAR_ON_CONTINENT_ADVANCED"));
}

// --- The pair ---

bool CWarWithTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountryTag target = GetTargetTag(scope);
  // This test must come before the rebel tests, or rebels would count as at war with themselves.
  if (target.GetIndex() == scope.country.GetIndex())
    return false;
  const CDiplomacyStatus* status = StatusTowards(scope, target);
  // A rebel on either side is enough, even when the scope gives no status.
  return (status != nullptr && status->GetWar() != nullptr) || IsRebelTag(target) || IsRebelTag(scope.country);
}

void CWarWithTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                       int32_t weight) const
{
  CCountryTag counterpart;
  // The counterpart is used only when FindCounterpart answers true; a negated war condition adds
  // no wish at all.
  if (!negated && FindCounterpart(strategy.GetCountryTag(), scope.country, GetTargetTag(scope), counterpart))
    strategy.AddAntagonize(counterpart, weight);
}

CString& CWarWithTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  return AppendNamedCountry(out, Localise(negated ? "IS_AT_PEACE_WITH" : "IS_AT_WAR_WITH"), GetTargetTag(scope));
}

bool CTruceWithTrigger::IsTrue(const CEventScope& scope) const
{
  const CDiplomacyStatus* status = StatusTowards(scope, GetTargetTag(scope));
  return status != nullptr && status->HasTruce();
}

CString& CTruceWithTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  return AppendNamedCountry(out, Localise(negated ? "HAS_NO_TRUCE_WITH" : "HAS_TRUCE_WITH"), GetTargetTag(scope));
}

bool CAllianceWithTrigger::IsTrue(const CEventScope& scope) const
{
  const CDiplomacyStatus* status = StatusTowards(scope, GetTargetTag(scope));
  // An alliance counts as soon as the status holds one; nothing inside it is read.
  return status != nullptr && status->GetAlliance() != nullptr;
}

void CAllianceWithTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                            int32_t weight) const
{
  CCountryTag counterpart;
  if (!FindCounterpart(strategy.GetCountryTag(), scope.country, GetTargetTag(scope), counterpart))
    return;
  // Negation flips the signs here instead of ending the work: weight 30 gives befriend 30 and
  // antagonize -30, and when negated befriend -30 and antagonize 30.
  const int32_t signedWeight = negated ? -weight : weight;
  strategy.AddBefriend(counterpart, signedWeight);
  strategy.AddAntagonize(counterpart, -signedWeight);
}

CString& CAllianceWithTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  return AppendNamedCountry(out, Localise(negated ? "HAVE_N0T_ALLIANCE_WITH" : "HAVE_ALLIANCE_WITH"),
                            GetTargetTag(scope));
}

// Shared by the treaty conditions, which supply only their text key through GetTextKey. The
// scope's country fills COUNTRY and the target TARGET_COUNTRY; swapping them would reverse the
// meaning of a one-sided treaty such as a guarantee.
CString& CTreatyTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += LocaliseWith(GetTextKey(negated),
                      {{"COUNTRY", scope.country.GetName()}, {"TARGET_COUNTRY", GetTargetTag(scope).GetName()}});
  return out;
}

bool CNonAgggressionPactTrigger::IsTrue(const CEventScope& scope) const
{
  const CDiplomacyStatus* status = StatusTowards(scope, GetTargetTag(scope));
  return status != nullptr && status->HasNap();
}

bool CGrantsMilitaryAccessTrigger::IsTrue(const CEventScope& scope) const
{
  const CDiplomacyStatus* status = StatusTowards(scope, GetTargetTag(scope));
  return status != nullptr && status->HasMilitaryAccess();
}

bool CGuaranteeTrigger::IsTrue(const CEventScope& scope) const
{
  // Only the status from the scope's country towards the target is asked, not the one the target
  // holds in return.
  const CDiplomacyStatus* status = StatusTowards(scope, GetTargetTag(scope));
  return status != nullptr && status->IsGuaranting();
}

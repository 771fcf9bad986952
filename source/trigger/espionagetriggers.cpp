/*
 * Answers conditions about a country's spies, its active and last missions, and fog of war. The
 * spy conditions read the scope country's cards or its spy stock, mostly through AnySpyCard with a
 * test for one card. The mission target condition compares two countries: the root's, whose
 * mission it is, and the scope's, which may be the target. Conditions with a yes or no value
 * compare their finding with m_Value, and their texts combine that value with the negation in the
 * same way.
 */
#include "trigger/espionagetriggers.h"

#include "country/country.h"
#include "economy/goodspool.h"
#include "espionage/spycard.h"
#include "events/activemission.h"
#include "events/mission.h"
#include "province/province.h"

#include <algorithm>
#include <cmath>

namespace
{
// Stops at the first card that passes, and is false for a country without cards. The whole test is
// put to one card at a time, so two requirements must be met by the same spy. The list must hold
// no null pointers, as each card is dereferenced.
template <typename Test> bool AnySpyCard(const CEventScope& scope, Test test)
{
  const CCountry* country = ScopeCountryOf(scope);
  if (country == nullptr)
    return false;
  const std::vector<std::unique_ptr<CSpyCard>>& cards = country->GetSpyCards();
  return std::any_of(cards.begin(), cards.end(), [&test](const std::unique_ptr<CSpyCard>& card) { return test(*card); });
}

// The value as a real number, as the spies' counts and skills are compared with it.
double RealOf(CFixedPoint value) { return value.GetRaw() / 1000.0; }

CString WholeText(CFixedPoint value) { return CString(value, 0); }

// The target country of the root's country's mission.
CCountryTag MissionTargetOfRoot(const CEventScope& scope)
{
  CCountry* country = CountryOfTag(scope.GetRoot().country);
  return country != nullptr ? country->GetActiveMission().GetTarget() : CCountryTag();
}

CString& AppendTargetLine(CString& out, const CString& subject, const CString& keyText, const CEventScope& scope)
{
  out += "\xA7Y";
  out += subject;
  out += "\xA7W ";
  out += keyText;
  out += " \xA7Y";
  out += scope.GetRoot().country.GetName();
  out += "\xA7W\n";
  return out;
}
} // namespace

// --- Spies ---

bool CSpyInCountryTrigger::IsTrue(const CEventScope& scope) const
{
  // Both parts are needed: a card that is not on a mission does not count, whatever target it
  // holds.
  return AnySpyCard(scope, [this](const CSpyCard& card)
                    { return card.IsOnMission() && card.GetTarget().GetIndex() == m_Tag.GetIndex(); });
}

CString& CSpyInCountryTrigger::Describe(CString& out, const CEventScope&, bool, int32_t, bool) const
{
  out += LocaliseWith("SPY_MISSION_TARGET_TRIGGER", {{"TARGET", m_Tag.GetName()}});
  return out;
}

bool CNumOfSpiesTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // The value keeps its fraction: 2.5 is not met by 2 spies but is by 3. With a value of 0 a
  // country without spies passes.
  return country != nullptr && static_cast<double>(country->GetSpyCards().size()) >= RealOf(m_Value);
}

CString& CNumOfSpiesTrigger::Describe(CString& out, const CEventScope&, bool, int32_t, bool) const
{
  out += LocaliseWith("SPY_NUMBER_TRIGGER", {{"VAL", WholeText(m_Value)}});
  return out;
}

bool CSpyPointsTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  if (country == nullptr)
    return false;
  // Through single precision, as the value has always been compared.
  const float real = static_cast<float>(m_Value.GetRaw()) / 1000.0F;
  // Adding half a raw unit before the floor absorbs small float errors: a value of 5 gives (5 +
  // 0.0005) * 1000 = 5000.5, floored to 5000. Comparing the raw numbers directly could give other
  // results for large values, since a float holds whole numbers exactly only up to 16777216.
  const auto wanted = static_cast<int64_t>(std::floor((real + 0.0005F) * 1000.0F));
  return country->GetPool().Get(GOODS_SPIES).GetRaw() >= wanted;
}

CString& CSpyPointsTrigger::Describe(CString& out, const CEventScope&, bool, int32_t, bool) const
{
  out += LocaliseWith("SPY_POINTS_TRIGGER", {{"VAL", WholeText(m_Value)}});
  return out;
}

// One card at or above the value settles it, so the highest skill need not be worked out. A
// country without cards fails even a value of 0.
bool CHighestSpyLevelTrigger::IsTrue(const CEventScope& scope) const
{
  const double wanted = RealOf(m_Value);
  return AnySpyCard(scope, [wanted](const CSpyCard& card) { return card.GetSkill() >= wanted; });
}

CString& CHighestSpyLevelTrigger::Describe(CString& out, const CEventScope&, bool, int32_t, bool) const
{
  out += LocaliseWith("SPY_CARD_SKILL_TRIGGER", {{"VAL", WholeText(m_Value)}});
  return out;
}

bool CSpyMissionTrigger::IsTrue(const CEventScope& scope) const
{
  // The action is compared by its name, which Describe also uses as the key of the text to show.
  return AnySpyCard(scope, [this](const CSpyCard& card) { return card.IsOnMission() && card.GetAction() == m_Value; });
}

CString& CSpyMissionTrigger::Describe(CString& out, const CEventScope&, bool, int32_t, bool) const
{
  out += LocaliseWith("SPY_MISSION_TRIGGER", {{"MISSION", Localise(m_Value.GetCharPtr())}});
  return out;
}

// --- Missions ---

void CActiveMissionTrigger::ReadValue(const ScriptToken& value)
{
  m_Name = value.GetString();
  // The mission is looked up once, when the condition is read, so the mission table must be filled
  // before that.
  m_Mission = CMissionTable::Get().FindMission(m_Name);
}

bool CActiveMissionTrigger::IsTrue(const CEventScope& scope) const
{
  CCountry* country = ScopeCountryOf(scope);
  // The test of m_Mission keeps an unknown name false; without it a null m_Mission would equal a
  // null GetMission.
  return country != nullptr && m_Mission != nullptr && country->GetActiveMission().GetMission() == m_Mission;
}

CString& CActiveMissionTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  // The title's text; a name no mission has is shown as written.
  out += "\xA7Y";
  // The text key is the mission's name with a suffix: a mission "abc" is looked up as "abc_title".
  out += m_Mission != nullptr ? Localise((m_Name + "_title").GetCharPtr()) : m_Name;
  out += "\xA7W ";
  out += Localise(negated ? "IS_NOT_MISSION_OF" : "IS_MISSION_OF");
  out += " \xA7Y";
  out += scope.country.GetName();
  out += "\xA7W\n";
  return out;
}

// Compares names, not table entries, so the name need not belong to a known mission for the test
// to work.
bool CLastMissionTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && country->GetLastMission() == m_Name;
}

CString& CLastMissionTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "PREVIOUS_MISSION_WASNT" : "PREVIOUS_MISSION_WAS");
  out += "'\xA7Y";
  out += m_Name;
  out += "\xA7W'\n";
  return out;
}

bool CIsMissionCountryTrigger::IsTrue(const CEventScope& scope) const
{
  // A root without a country yields a default tag, which is then compared like any other; the "no"
  // form therefore holds when the scope's country has a different index.
  return (MissionTargetOfRoot(scope).GetIndex() == scope.country.GetIndex()) == m_Value;
}

CString& CIsMissionCountryTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t,
                                            bool) const
{
  // A plain "yes" and a negated "no" both give the positive text, as the inner comparison is false
  // when the two flags differ.
  return AppendTargetLine(out, scope.country.GetName(),
                          Localise(negated == m_Value ? "IS_NOT_MISSION_TARGET" : "IS_MISSION_TARGET"), scope);
}

bool CIsMissionProvinceTrigger::IsTrue(const CEventScope& scope) const { return (scope.province == 0) == m_Value; }

CString& CIsMissionProvinceTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t,
                                             bool) const
{
  return AppendTargetLine(out, NameOfProvince(TableProvince(scope.province)),
                          Localise(negated == m_Value ? "IS_NOT_MISSION_TARGET" : "IS_MISSION_TARGET"), scope);
}

// --- Fog of war ---

bool CFoWRemovedTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* holder = ScopeCountryOf(scope);
  // A province in the scope takes precedence: its owner replaces the scope's country as the
  // holder. A province that is missing or whose owner has no country leaves the holder null
  // instead of falling back to that country.
  if (scope.province != 0)
  {
    const CProvince* province = TableProvince(scope.province);
    holder = province != nullptr ? CountryOfTag(province->GetOwner()) : nullptr;
  }
  const bool lifted = holder != nullptr && holder->IsFogOfWarRemovedFor(scope.GetCountry().GetIndex());
  // With no holder the fog counts as not lifted, so the "no" form is true there. This differs from
  // conditions that answer false whenever the country is missing.
  return lifted == m_Value;
}

CString& CFoWRemovedTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // Follows the test's yes or no value: a negated "yes" reads the same as a plain "no".
  return AppendTextLine(out, Localise(negated == m_Value ? "FOW_IS_NOT_LIFTED" : "FOW_IS_LIFTED"));
}

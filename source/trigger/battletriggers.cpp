/*
 * Compares war counts, last-battle losses and strategic warfare impacts with the condition's
 * value, and words the same comparison for the player. Three base conditions own the comparing and
 * the text, while the derived ones supply Measure and the pair of text keys. Control runs from a
 * base's IsTrue into the derived Measure, which reads the scope's country or the game state,
 * mostly through the helpers in the unnamed namespace. Where the country or the game state is
 * missing the measure is 0 rather than a failure, so an "at least 0" condition still holds there.
 */
#include "trigger/battletriggers.h"

#include "country/country.h"
#include "espionage/strategicwarfare.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"

namespace
{
// The battle kinds' counters of a country: land, air, naval.
constexpr int32_t LAND_BATTLES = 0;
constexpr int32_t AIR_BATTLES = 1;
constexpr int32_t NAVAL_BATTLES = 2;
// The game's last-battle losses: winner and loser of land, then air, then naval battles.
constexpr int32_t LAST_LAND_WINNER = 0;
constexpr int32_t LAST_AIR_WINNER = 2;
constexpr int32_t LAST_NAVAL_WINNER = 4;

int32_t BattlesOf(const CEventScope& scope, int32_t kind)
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr ? country->GetBattlesFought(kind) : 0;
}

// The index is a winner's, or a winner's plus 1 for the loser: land 0 and 1, air 2 and 3, naval 4
// and 5. Reordering the stored losses would silently change what these conditions read.
int32_t LastLoss(int32_t index)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLastBattleLoss(index) : 0;
}

// Hands the country to the callable only when there is one, so the callers' lambdas can take a
// reference and need no null test.
template <typename Count> int32_t CountOf(const CEventScope& scope, Count count)
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr ? count(*country) : 0;
}

// The game's sunk ships for which the test holds.
template <typename Test> int32_t SunkShips(Test test)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The whole list is walked on each call and nothing is cached, so the cost of a condition grows
  // with the ships sunk so far. The entries are dereferenced untested and must not be null.
  int32_t count = 0;
  if (state != nullptr)
    for (const CSubUnit* ship : state->GetSunkShips())
      if (test(*ship))
        ++count;
  return count;
}

CString& AppendValue(CString& out, const CString& keyText, const CString& value)
{
  out += keyText;
  // The hex escape ends at the first character that is no hex digit. "Y" and "W" end it, but a
  // letter from A to F here would be read as part of the escape.
  out += "\xA7Y";
  out += value;
  out += "\xA7W\n";
  return out;
}
} // namespace

// With a value of 100 and a measure of 100, a battles-fought condition holds, while a last-battle
// one, being strict, needs 101. Strictness also keeps a value of 0 false when no loss is recorded.
bool CBattleCountTrigger::IsTrue(const CEventScope& scope) const
{
  const int32_t measure = Measure(scope);
  return IsStrict() ? measure > m_Value : measure >= m_Value;
}

CString& CBattleCountTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendValue(out, Localise(negated ? LessKey() : MoreKey()), CString(m_Value));
}

// The value is cut to its whole part before comparing: 3.7 becomes 3, so a count of 3 is enough.
bool CWarCountTrigger::IsTrue(const CEventScope& scope) const { return Measure(scope) >= m_Value.GetTruncated(); }

CString& CWarCountTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // Prints the same truncated number that IsTrue compares with, so 3.7 reads as 3.
  return AppendValue(out, Localise(negated ? LessKey() : MoreKey()), CString(m_Value.GetTruncated()));
}

// Unlike the counts, the impact is compared with its fraction kept. Without a country a zero
// CFixedPoint stands in, which meets a value of 0 but not one of 0.1.
bool CImpactTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return (country != nullptr ? Measure(*country) : CFixedPoint()) >= m_Value;
}

CString& CImpactTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendValue(out, Localise(negated ? LessKey() : MoreKey()), CString(m_Value, 1));
}

int32_t CLandBattlesFoughtTrigger::Measure(const CEventScope& scope) const { return BattlesOf(scope, LAND_BATTLES); }
int32_t CAirBattlesFoughtTrigger::Measure(const CEventScope& scope) const { return BattlesOf(scope, AIR_BATTLES); }
int32_t CNavalBattlesFoughtTrigger::Measure(const CEventScope& scope) const
{
  return BattlesOf(scope, NAVAL_BATTLES);
}

int32_t CLastBattleWinnerLossesTrigger::Measure(const CEventScope&) const { return LastLoss(LAST_LAND_WINNER); }
int32_t CLastBattleLoserLossesTrigger::Measure(const CEventScope&) const { return LastLoss(LAST_LAND_WINNER + 1); }
int32_t CLastAirBattleWinnerLossesTrigger::Measure(const CEventScope&) const { return LastLoss(LAST_AIR_WINNER); }
int32_t CLastAirBattleLoserLossesTrigger::Measure(const CEventScope&) const { return LastLoss(LAST_AIR_WINNER + 1); }
int32_t CLastNavalBattleWinnerLossesTrigger::Measure(const CEventScope&) const
{
  return LastLoss(LAST_NAVAL_WINNER);
}
int32_t CLastNavalBattleLoserLossesTrigger::Measure(const CEventScope&) const
{
  return LastLoss(LAST_NAVAL_WINNER + 1);
}

int32_t CTotalSeaBattlesTrigger::Measure(const CEventScope& scope) const
{
  return CountOf(scope, [](const CCountry& country) { return country.GetNaviesInCombat(); });
}

int32_t CTotalOffensivesTrigger::Measure(const CEventScope& scope) const
{
  return CountOf(scope, [](const CCountry& country) { return country.GetBattlesOnHostileGround(); });
}

int32_t CTotalDefensivesTrigger::Measure(const CEventScope& scope) const
{
  return CountOf(scope, [](const CCountry& country) { return country.GetBattlesOnOwnGround(); });
}

int32_t CTotalWeBombTrigger::Measure(const CEventScope& scope) const
{
  return CountOf(scope, [](const CCountry& country) { return country.GetAirUnitsOnMissions(); });
}

// Works from the tag's index alone and never looks up the country itself. A ship counts when its
// recorded sinker belongs to the scope's country; one with no recorded sinker is passed over
// before its owner would be read.
int32_t CTotalSunkByUsTrigger::Measure(const CEventScope& scope) const
{
  const int32_t index = scope.country.GetIndex();
  return SunkShips([index](const CSubUnit& ship)
                   { return ship.GetSunkBy() != nullptr && ship.GetSunkBy()->GetOwnerTag().GetIndex() == index; });
}

// Counts by the sunk ship's own owner, whoever sank it, so a ship without a recorded sinker counts
// here too.
int32_t CTotalOfOursSunkTrigger::Measure(const CEventScope& scope) const
{
  const int32_t index = scope.country.GetIndex();
  return SunkShips([index](const CSubUnit& ship) { return ship.GetOwnerTag().GetIndex() == index; });
}

CFixedPoint CStratConvoyImpactTrigger::Measure(const CCountry& country) const
{
  return country.GetStrategicWarfare().GetConvoyImpact();
}

CFixedPoint CStratAlliesImpactTrigger::Measure(const CCountry& country) const
{
  return country.GetStrategicWarfare().GetAlliesImpact();
}

CFixedPoint CStatBombImpactTrigger::Measure(const CCountry& country) const
{
  return country.GetStrategicWarfare().GetBombingImpact();
}

// What a country decides about its relations: the monthly drift of a relation value and its explanation, its
// vote in an organisation's voting, whether it may break a non-aggression pact, and the upkeep of its war and
// overlord state from the diplomacy entries.
#include "country/country.h"

#include "config/defines.h"
#include "core/log.h"
#include "diplomacy/organisation.h"
#include "diplomacy/relation.h"
#include "diplomacy/relationties.h"
#include "economy/convoyroutestamps.h"
#include "events/meantimetohappen.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace
{
constexpr std::string_view COUNTRY_SOURCE = "country";

// Drift reasons per month, in thousandths.
constexpr CFixedPoint CORE_PENALTY = CFixedPoint::FromRaw(-250);
constexpr CFixedPoint NEIGHBOUR_PEACE = CFixedPoint::FromRaw(50);
constexpr CFixedPoint PER_ORGANISATION = CFixedPoint::FromRaw(50);
constexpr CFixedPoint GUARANTEE = CFixedPoint::FromRaw(80);
constexpr CFixedPoint MILITARY_ACCESS = CFixedPoint::FromRaw(25);
constexpr CFixedPoint DEPENDENCY = CFixedPoint::FromRaw(250);
constexpr CFixedPoint WAR = CFixedPoint::FromRaw(-100);
// Above this relation no positive drift applies.
constexpr CFixedPoint DRIFT_CAP = CFixedPoint(100);

const CTorDate& Today() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The organisations of the game state of which both countries are members.
int32_t CountSharedOrganisations(int32_t first, int32_t second)
{
  int32_t shared = 0;
  for (const auto& [id, organisation] : CCurrentGameState::GetInstance()->GetDiplomaticOrganisations())
    if (organisation->IsMember(first) && organisation->IsMember(second))
      ++shared;
  return shared;
}

// Both countries must be at peace with everyone, not just with each other. A neighbour whose tag
// leads to no country record counts as peaceful.
bool IsNeighbourAtPeace(const CCountry& country, const CCountryTag& other)
{
  const CCountry* otherCountry = other.GetCountry();
  return country.IsNeighbour(other) && !country.IsAtWar() && (otherCountry == nullptr || !otherCountry->IsAtWar());
}

bool HasGuarantee(const CDiplomacyStatus& status) { return status.IsGuaranteed() || status.IsGuaranting(); }
} // namespace

// A core of the other country on a province owned here replaces the friendly reasons altogether,
// while war is added in either case. A guarantee, military access and two shared organisations
// give raw 80 + 25 + 100 = 205, or 0.205 a month; a core and a war give -250 - 100 = -350.
CFixedPoint CCountry::CalcRelationDrift(const CCountryTag& other) const
{
  const CDiplomacyStatus& status = GetRelation(other);
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  bool corePenalty = false;
  // One core is enough, so the search stops at the first; the penalty does not grow with the
  // number of provinces.
  for (const int32_t id : m_OwnedProvinces.GetIds())
  {
    const CProvince* province = state.GetProvince(id);
    if (province != nullptr && province->HasCore(other))
    {
      corePenalty = true;
      break;
    }
  }
  CFixedPoint drift;
  if (corePenalty)
    drift = CORE_PENALTY;
  else
  {
    if (IsNeighbourAtPeace(*this, other))
      drift += NEIGHBOUR_PEACE;
    drift += PER_ORGANISATION * CountSharedOrganisations(m_Tag.GetIndex(), other.GetIndex());
    if (HasGuarantee(status))
      drift += GUARANTEE;
    if (status.HasMilitaryAccess())
      drift += MILITARY_ACCESS;
    if (status.HasDependency())
      drift += DEPENDENCY;
  }
  if (status.HasWar())
    drift += WAR;
  // The cap cuts off gains alone. A relation at exactly 100 still rises, and one at 150 still
  // falls when the reasons sum below zero.
  if (status.GetValue() > DRIFT_CAP && drift > CFixedPoint())
    drift = CFixedPoint();
  return drift;
}

CString CCountry::GetRelationChangeLine(CFixedPoint amount, const CString& key)
{
  // The plus is written out because %.2f prints a sign only for negative numbers: raw 80 becomes
  // 0.08 * 12 and shows as +0.96, raw -100 as -1.20. A hex escape takes in every hex digit after
  // it, so a colour letter from A to F would need a split string.
  const char* colour = amount > CFixedPoint() ? "\xA7G+" : amount < CFixedPoint() ? "\xA7R" : "\xA7Y";
  // The change per year, as the screens have always shown it: a single-precision number with two decimals.
  const float perYear = static_cast<float>(amount.GetRaw()) / 1000.0f * 12.0f;
  char number[64];
  std::snprintf(number, sizeof(number), "%.2f", static_cast<double>(perYear));
  CString line(colour);
  line += number;
  line += "\xA7W: ";
  line += GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
  line += "\n";
  return line;
}

// The lines use the same constants as CalcRelationDrift, so a changed constant reaches both the
// value and its text.
CString CCountry::GetRelationChangeText(const CCountryTag& other) const
{
  const CDiplomacyStatus& status = GetRelation(other);
  // Above the cap CalcRelationDrift has already turned a gain into zero, so this covers a cut gain
  // as well as a drift without reasons. A negative drift goes on to the lines below.
  if (status.GetValue() > DRIFT_CAP && CalcRelationDrift(other) >= CFixedPoint())
    return Localised("RELATION_CAPPED");
  CString text;
  if (status.HasDependency())
    text += GetRelationChangeLine(DEPENDENCY, CString("DIPRELCH_DEPENDENCY"));
  if (status.HasWar())
    text += GetRelationChangeLine(WAR, CString("DIPRELCH_WAR"));
  if (IsNeighbourAtPeace(*this, other))
    text += GetRelationChangeLine(NEIGHBOUR_PEACE, CString("DIPRELCH_NBOR_PEACE"));
  if (HasGuarantee(status))
    text += GetRelationChangeLine(GUARANTEE, CString("DIPRELCH_GUARANTEE"));
  if (status.HasMilitaryAccess())
    text += GetRelationChangeLine(MILITARY_ACCESS, CString("DIPRELCH_HASACCESS"));
  // The shared organisations make one line together: three of them give raw 150, shown as +1.80.
  // With none shared the line is left out.
  const CFixedPoint organisations = PER_ORGANISATION * CountSharedOrganisations(m_Tag.GetIndex(), other.GetIndex());
  if (organisations > CFixedPoint())
    text += GetRelationChangeLine(organisations, CString("DIPRELCH_ORG"));
  return text;
}

// The bias decides whose vote counts. If GetCountryBias names no leader, the country's own
// decision stands; otherwise the leader's vote replaces it. The last line stores the result,
// except when a leader that the AI does not control has yet to vote.
void CCountry::VoteOrganisation(CDiplomaticOrganisation& organisation)
{
  const CMeanTimeToHappen* votingItself = organisation.GetVotingItself();
  CEventScope scope;
  scope.country = m_Tag;
  // An organisation without this entry gives a weight of zero, and the bias is still asked for.
  const CFixedPoint weight = votingItself != nullptr ? votingItself->Evaluate(scope) : CFixedPoint();
  int32_t vote = organisation.DecideVote(m_Tag);
  const CCountryTag leader = organisation.GetCountryBias(m_Tag, weight);
  const bool log = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  if (leader.GetIndex() == NULL_COUNTRY_TAG.GetIndex())
  {
    if (log)
      KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_VAK_DEBUG)
          << "*VoteOrganisation " << m_Tag.GetTag() << " voted itself to " << leader.GetTag() << " " << vote
          << " total: " << organisation.GetVotingTotal() << std::endl;
  }
  else
  {
    // A vote the leader has already cast is followed as it stands. With VOTE_NONE and an AI
    // leader, the leader's decision is made and stored here first.
    vote = organisation.GetVote(leader.GetIndex());
    if (vote == CDiplomaticOrganisation::VOTE_NONE)
    {
      // A human leader decides in its own time; the voter is asked again on a later day.
      if (!CCurrentGameState::GetInstance()->IsAIControlled(leader))
        return;
      vote = organisation.DecideVote(leader);
      if (vote == CDiplomaticOrganisation::VOTE_VETO && !CDiplomaticOrganisation::CanVeto(m_Tag))
        vote = CDiplomaticOrganisation::VOTE_NO;
      organisation.SetVote(vote, leader.GetIndex(), -1);
      if (log)
        KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_VAK_DEBUG)
            << "*VoteOrganisation " << leader.GetTag() << " voted as bias " << vote
            << " total: " << organisation.GetVotingTotal() << std::endl;
    }
    if (log)
      KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_VAK_DEBUG)
          << "*VoteOrganisation " << m_Tag.GetTag() << " voted according to " << leader.GetTag() << " " << vote
          << " total: " << organisation.GetVotingTotal() << std::endl;
  }
  // The leader's index is stored along with the vote; it is the null tag's index when the country
  // decided for itself.
  organisation.SetVote(vote, m_Tag.GetIndex(), leader.GetIndex());
}

// A pact passes through stages counted from its start: months in which it cannot be broken, three
// periods with a threshold each, then freedom to break it. If the defines gave 6 unbreakable
// months and periods of 12, month 20 would lie past the deadlines at 6 and 18 but before 30, so
// the second threshold would apply.
bool CCountry::CanBreakNAPWith(const CCountryTag& other) const
{
  const CNap* nap = GetRelation(other).GetNap();
  if (nap == nullptr)
    return false;
  const CTorDate& today = Today();
  CTorDate deadline = nap->GetStartDate();
  deadline.AddMonths(GetDefine(DEFINE_DIPLOMACY_NAP_UNBREAKABLE_MONTHS).GetTruncated());
  if (deadline > today)
    return false;
  // The second signer judges by the reciprocal. In thousandths that is 1000000 / raw, so a balance
  // of 2000 (2.0) becomes 500 (0.5). Zero has no reciprocal and gives -1 without a division.
  int64_t balance = nap->GetBalance().GetRaw();
  if (nap->GetSecond().GetIndex() == m_Tag.GetIndex())
    balance = balance != 0 ? int64_t{1000000} / balance : -1;
  const int32_t period = GetDefine(DEFINE_DIPLOMACY_NAP_FORCE_BALANCE_RULE_MONTHS).GetTruncated();
  for (const EDiplomacyDefine threshold :
       {DEFINE_DIPLOMACY_NAP_BREAK_FORCE_BALANCE_1, DEFINE_DIPLOMACY_NAP_BREAK_FORCE_BALANCE_2,
        DEFINE_DIPLOMACY_NAP_BREAK_FORCE_BALANCE_3})
  {
    deadline.AddMonths(period);
    // Only the period today lies in counts: the later periods' higher thresholds would otherwise apply early.
    if (deadline > today)
      return balance >= GetDefine(threshold).GetRaw();
  }
  return true;
}

// Rebuilds the war state from the diplomacy entries instead of adjusting it, so a war that has
// ended drops out. The flag and the list must be complete before the strategy and the combat
// manager are called.
void CCountry::UpdateAtWar(bool reading)
{
  m_AtWar = false;
  m_AtWarWith.RemoveAll();
  CRelationTies::NoteChanged();
  CConvoyRouteStamps::NoteWorld();
  const CTorDate& today = Today();
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < table.GetCountryCount(); ++index)
  {
    CDiplomacyStatus* status = FindRelation(index);
    if (status == nullptr || !status->HasWar())
      continue;
    m_AtWar = true;
    m_AtWarWith.Append(table.GetCountry(index)->GetCountryTag());
    // Each call stamps today on the wars still running, so after a peace the entry keeps the day
    // of the last update that saw the war.
    status->SetLastWarDate(today);
  }
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state->GetActiveFlag())
  {
    m_Strategy.Recalculate();
    m_Strategy.RebuildTheatres(true);
  }
  // A war read from a save changes nothing: the saved battles were hostile when they were written.
  if (!reading)
    state->GetCombatManager().OnWarStateChanged(*this);
}

// Always returns true, whether or not an overlord was found; m_Puppet holds that answer. If
// several entries match, the one with the highest index stays.
bool CCountry::UpdateOverlord()
{
  m_Puppet = false;
  m_Overlord = NULL_COUNTRY_TAG;
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < table.GetCountryCount(); ++index)
  {
    const CDiplomacyStatus* status = FindRelation(index);
    if (status == nullptr || !status->IsTargetDependencyFirst())
      continue;
    m_Puppet = true;
    m_Overlord = table.GetCountry(index)->GetCountryTag();
  }
  return true;
}

void CCountry::ChangeThreatTowardsAll(CFixedPoint amount)
{
  for (const std::unique_ptr<CDiplomacyStatus>& status : m_Diplomacy)
  {
    const int64_t sum = int64_t{status->GetThreat().GetRaw()} + amount.GetRaw();
    status->SetThreat(CFixedPoint::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX))));
  }
}

// A loss larger than the influence held leaves zero and is not reported to the caller.
void CCountry::ChangeDiplomaticInfluence(CFixedPoint change)
{
  const int64_t sum = int64_t{m_DiploInfluence.GetRaw()} + change.GetRaw();
  m_DiploInfluence = CFixedPoint::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX)));
}

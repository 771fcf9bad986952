/*
 * Works out the values by which the country list is ordered: scores, counts, distances and vote
 * ranks for a country's tag. Most are computed from the live game state at each call, while the
 * two bias comparers look theirs up in maps by country index. A missing country or state generally
 * yields a neutral value instead of an error. Where a comparer decides the order itself in Less,
 * its flag chooses the direction.
 */
#include "screens/diplomacy/countrysorters.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/organisation.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "state/currentgamestate.h"

#include <cstring>

namespace
{
// Null as soon as either country does not exist, so GetRelation is asked only about real pairs.
const CDiplomacyStatus* StatusOf(const CCountryTag& from, const CCountryTag& towards)
{
  const CCountry* country = from.GetCountry();
  return country != nullptr && towards.GetCountry() != nullptr ? &country->GetRelation(towards) : nullptr;
}
} // namespace

int32_t CAgreementsCompare::GetScore(const CCountryTag& country, const CCountryTag& reference)
{
  // The five agreements below add at most 5, so the reference country itself, starting at -20,
  // stays below all others, whose scores run from 0 to 5.
  int32_t score = country == reference ? -20 : 0;
  const CDiplomacyStatus* there = StatusOf(country, reference);
  const CDiplomacyStatus* back = StatusOf(reference, country);
  if (there == nullptr || back == nullptr)
    return score;
  // Non-aggression and war are read from one side only; embargo, alliance and access count once if
  // either side has them. An alliance with access in both directions scores 2, not 3.
  score += there->HasNap() ? 1 : 0;
  score += there->GetWar() != nullptr ? 1 : 0;
  score += there->HasEmbargo() || back->HasEmbargo() ? 1 : 0;
  score += there->HasAlliance() || back->HasAlliance() ? 1 : 0;
  score += there->HasMilitaryAccess() || back->HasMilitaryAccess() ? 1 : 0;
  return score;
}

int64_t CAlliancesCompare::GetKey(const CCountryTag& tag) const
{
  const CCountry* country = tag.GetCountry();
  return country != nullptr ? country->GetAllies().GetSize() : 0;
}

int64_t COrganisationsCompare::GetKey(const CCountryTag& tag) const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return 0;
  int64_t count = 0;
  for (const auto& [id, organisation] : state->GetDiplomaticOrganisations())
    count += organisation != nullptr && organisation->IsMember(tag.GetIndex()) ? 1 : 0;
  return count;
}

// The key is the squared distance between the country's alignment and the faction's ideology
// group, so nearer countries get smaller keys. Offsets of 3000 and 4000 give 9000000 + 16000000 =
// 25000000; no root is needed for ordering. Without a faction or group every country gets 0.
int64_t CFactionCompare::GetKey(const CCountryTag& tag) const
{
  const CCountry* country = tag.GetCountry();
  const CIdeologyGroup* group = m_Faction != nullptr ? m_Faction->GetIdeologyGroup() : nullptr;
  if (country == nullptr || group == nullptr)
    return 0;
  // Squares of thousandths in 64 bits: the same order as the squared distance on every machine.
  const int64_t dx = int64_t{country->GetAlignment().GetX().GetRaw()} - group->GetPosition().x.GetRaw();
  const int64_t dy = int64_t{country->GetAlignment().GetY().GetRaw()} - group->GetPosition().y.GetRaw();
  return dx * dx + dy * dy;
}

int64_t CBiasRelationCompare::GetKey(const CCountryTag& tag) const
{
  // A country without an entry ranks like one with 0 points.
  const auto found = m_Points.find(tag.GetIndex());
  return found != m_Points.end() ? found->second : 0;
}

CString CBiasCountryRelationCompare::GetTargetName(const CCountryTag& tag) const
{
  const auto found = m_Targets.find(tag.GetIndex());
  // No entry, an index of 0 or below, or an unknown country all end in the null tag's name, so
  // such countries sort together.
  const int32_t target = found != m_Targets.end() ? found->second : 0;
  const CCountry* country = target > 0 ? CCountryDataBase::GetInstance()->GetCountry(target) : nullptr;
  return country != nullptr ? country->GetCountryTag().GetName() : CCountryTag().GetName();
}

bool CBiasCountryRelationCompare::Less(const CCountryTag& a, const CCountryTag& b) const
{
  // Byte by byte as unsigned characters; equal names count as less with the flag set, as by the country's own name.
  const int compared = std::strcmp(GetTargetName(a).GetCharPtr(), GetTargetName(b).GetCharPtr());
  return m_Flag ? compared <= 0 : compared > 0;
}

CVotingsCompare::CVotingsCompare(int32_t organisation, bool flag) : m_Flag(flag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The test for a positive id comes before the cast, as a negative one would turn into a huge
  // unsigned id.
  if (organisation > 0 && state != nullptr)
    m_Organisation = state->GetDiplomaticOrganisation(static_cast<uint32_t>(organisation));
}

// Outsiders get 0 and members at least 1. While no vote is running all members share rank 1, the
// same as a member who has not voted yet; a code outside the known votes falls below everyone with
// -1.
int32_t CVotingsCompare::VotingRank(const CDiplomaticOrganisation& organisation, const CCountryTag& country)
{
  if (!organisation.IsMember(country.GetIndex()))
    return 0;
  if (!organisation.HasVoting())
    return 1;
  switch (organisation.GetVote(country.GetIndex()))
  {
  case CDiplomaticOrganisation::VOTE_NONE: return 1;
  case CDiplomaticOrganisation::VOTE_ABSTAIN: return 2;
  case CDiplomaticOrganisation::VOTE_YES: return 3;
  case CDiplomaticOrganisation::VOTE_NO: return 4;
  case CDiplomaticOrganisation::VOTE_VETO: return 5;
  default: return -1;
  }
}

bool CVotingsCompare::Less(const CCountryTag& a, const CCountryTag& b) const
{
  if (m_Organisation == nullptr || !m_Organisation->HasVoting())
    return m_Flag;
  const int32_t first = VotingRank(*m_Organisation, a);
  const int32_t second = VotingRank(*m_Organisation, b);
  // With the flag set the ranks ascend, so an abstention (2) comes before a yes (3) and a veto (5)
  // last; without it the order is reversed.
  return m_Flag ? first < second : first > second;
}

/*
 * Answers a yes-or-no question from the current state of two countries and changes nothing; the
 * cheap tests on the pair come first, the walk over the faction's members later.
 */
#include "diplomacy/factioninvitation.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "politics/faction.h"

#include <cstring>

bool CanBeInvitedToFaction(const CCountryTag& leaderTag, const CCountryTag& candidateTag)
{
  const CCountry* leader = leaderTag.GetCountry();
  const CCountry* candidate = candidateTag.GetCountry();
  if (leader == nullptr || candidate == nullptr)
    return false;
  if (std::strcmp(candidateTag.GetTag(), "REB") == 0 || candidate->GetNumberOfOwnedProvinces() < 1 ||
      candidateTag.GetIndex() == leaderTag.GetIndex() || candidate->GetFaction()->IsValid())
    return false;
  const CFaction& faction = *leader->GetFaction();
  if (!candidate->GetAlignment().IsWithinJoinDistance(faction))
    return false;
  // A candidate at peace skips the walk; for one at war, a single war shared with a member is
  // enough to refuse.
  if (candidate->IsAtWar())
    for (const CCountryTag& member : faction.GetMembers())
      if (candidate->GetRelation(member).HasWar())
        return false;
  return candidate->GetNeutrality() <= GetDefine(DEFINE_DIPLOMACY_INVITE_FACTION_NEUTRALITY);
}

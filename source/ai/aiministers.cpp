/*
 * Ties a minister's categories to its start and shutdown as an agent, and answers whether a
 * country is aligning to a faction's leader.
 */
#include "ai/aiministers.h"

#include "ai/ai.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "politics/faction.h"
#include "state/currentgamestate.h"

CAIMinister::CAIMinister(CTorAI& owner, std::initializer_list<int32_t> categories, int32_t startTicks)
    : CAIAgent(owner.GetCountryTag()), m_Owner(&owner), m_Categories(categories), m_StartTicks(startTicks)
{
}

void CAIMinister::Start()
{
  CAIAgent::Start();
  for (const int32_t category : m_Categories)
    Subscribe(category);
  ArmStartCountdown(m_StartTicks);
}

void CAIMinister::Shutdown()
{
  // Reverses the order of Start: the categories are dropped before the base agent shuts down.
  for (const int32_t category : m_Categories)
    Unsubscribe(category);
  CAIAgent::Shutdown();
}

// Null when the country has no AI, so the result needs a check.
CAIEconomyMinister* CAIEconomyMinister::Of(const CCountry& country)
{
  return country.GetAI() != nullptr ? country.GetAI()->GetEconomyMinister() : nullptr;
}

bool CAIEspionageMinister::IsAligningToFaction() const
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return false;
  for (const CFaction* faction : CCurrentGameState::GetInstance()->GetFactions())
  {
    const CCountryTag leader = faction->GetFactionLeader();
    // A leader's tag must be valid before its relation is looked up; one match settles the answer.
    if (leader.IsValid() && country->GetRelation(leader).HasAlign())
      return true;
  }
  return false;
}

/*
 * Finds the organisation a script names and tests the scope's country, or the organisation's own
 * voting state, against it. Each condition goes through FindOrganisation, whose result can be null
 * and has to be tested before use.
 */
#include "trigger/organisationtriggers.h"

#include "diplomacy/organisation.h"
#include "state/currentgamestate.h"

const CDiplomaticOrganisation* COrganisationTrigger::FindOrganisation() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->FindDiplomaticOrganisation(m_Value) : nullptr;
}

CString& COrganisationTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  const CDiplomaticOrganisation* organisation = FindOrganisation();
  // With no organisation found the line is still written, with an empty name.
  out += LocaliseWith(GetTextKey(negated),
                      {{"NAME", organisation != nullptr ? organisation->GetLocalisedName() : CString()}});
  return out;
}

bool CIsOrganisationMemberTrigger::IsTrue(const CEventScope& scope) const
{
  const CDiplomaticOrganisation* organisation = FindOrganisation();
  return organisation != nullptr && organisation->IsMember(scope.country.GetIndex());
}

bool CIsOrganisationLeaderTrigger::IsTrue(const CEventScope& scope) const
{
  const CDiplomaticOrganisation* organisation = FindOrganisation();
  return organisation != nullptr && organisation->GetLeader().GetIndex() == scope.country.GetIndex();
}

bool CIsOrganisationCooldownTrigger::IsTrue(const CEventScope&) const
{
  const CDiplomaticOrganisation* organisation = FindOrganisation();
  // The counter must have come down to 0 or less: at 3 the condition is still false. The scope
  // plays no part.
  return organisation != nullptr && organisation->GetCounter() <= 0;
}

bool CVotingActiveTrigger::IsTrue(const CEventScope&) const
{
  const CDiplomaticOrganisation* organisation = FindOrganisation();
  return organisation != nullptr && organisation->HasVoting();
}

CString& CVotingActiveTrigger::Describe(CString& out, const CEventScope& scope, bool, int32_t, bool) const
{
  // Asking IsTrue also covers an organisation that was not found, which reads as inactive.
  out += Localise(IsTrue(scope) ? "VOTING_ACTIVE" : "VOTING_INACTIVE");
  return out;
}

// Diplomatic organisations, named by the first three letters of their tag: membership, leadership, the cooldown
// after a voting, and a voting under way.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

class CDiplomaticOrganisation;

// The organisation is looked up afresh at each use; none found makes the condition false.
class COrganisationTrigger : public CStringTrigger
{
public:
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

protected:
  const CDiplomaticOrganisation* FindOrganisation() const;
  virtual const char* GetTextKey(bool negated) const = 0;
};

// "is_org_member"
class CIsOrganisationMemberTrigger : public COrganisationTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetTextKey(bool negated) const override
  {
    return negated ? "NOT_ORGANISATION_MEMBER" : "IS_ORGANISATION_MEMBER";
  }
};

// "is_org_leader"
class CIsOrganisationLeaderTrigger : public COrganisationTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetTextKey(bool negated) const override
  {
    return negated ? "NOT_ORGANISATION_LEADER" : "IS_ORGANISATION_LEADER";
  }
};

// "is_org_cooldown": the cooldown after the organisation's last voting has run out.
class CIsOrganisationCooldownTrigger : public COrganisationTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetTextKey(bool negated) const override
  {
    return negated ? "NOT_ORGANISATION_COOLDOWN" : "IS_ORGANISATION_COOLDOWN";
  }
};

// "voting_active": the organisation has a voting under way. Its text tells the present state, negated or not.
class CVotingActiveTrigger : public COrganisationTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

protected:
  const char* GetTextKey(bool) const override { return ""; }
};

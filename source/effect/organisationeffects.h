// Effects on a country's standing: membership in a diplomatic organisation, a vote put before one, and a
// government in exile that hands its host the provinces it holds near the host.
#pragma once

#include "effect/effect.h"

// "join_organisation" = name: the scope's country joins the first organisation whose tag, or else orgtag,
// the name's first three letters match; an unknown name does nothing.
class CJoinOrganisationEffect : public CStringEffect
{
public:
  // "JOIN_ORG_EFFECT" with NAME and COUNTRY; the key's text alone for an unknown name.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  virtual bool Joins() const { return true; }
};

// "leave_organisation" = name.
class CLeaveOrganisationEffect : public CJoinOrganisationEffect
{
protected:
  bool Joins() const override { return false; }
};

// "form_government_in_exile" = yes/no: with a FROM country (the host) in the scope, the host takes control of
// every province the scope's country holds on the continent of the host's capital or next to the host's areas;
// then the country is, or is no longer, a government in exile.
class CFormGovernmentInExileAction : public CBoolEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "start_voting" = { organisation = id action = index who = tag or "scope" }: the organisation votes on the
// action about the scope's country, proposed by the initiator: the scope's FROM country, else the tag, else
// with "scope" the country the enclosing switch left in the scope. Nothing while the organisation's counter
// is above 0 or a voting runs.
class CStartVotingEffect : public CEffect
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // "NEW_DIPLO_VOTING" with NAME, DESC, ORGANISATION, INITIATOR and ACTOR ("AFFECTS_ALL_ACTOR" for an action
  // on every member).
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  CCountryTag GetInitiator(const CEventScope& scope) const;

  int32_t m_Organisation = 0;
  int32_t m_Action = 0;
  CCountryTag m_Initiator;
  bool m_Scope = false;
};

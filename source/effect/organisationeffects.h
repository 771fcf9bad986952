// Effects on a country's standing: membership in a diplomatic organisation, and a government in exile that
// hands its host the provinces it holds near the host.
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
  void Execute(CEventScope& scope, int32_t value) const override;
};

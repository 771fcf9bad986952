// Effects that make and end the agreements between the scope's own country and another (guarantees, pacts,
// alliances, military access), set and lift trade and arms embargoes, and move the relation and the threat of a
// pair. Making an agreement that holds, or ending one that does not, changes nothing; so does a pair with the
// null country or a country with itself.
#pragma once

#include "effect/effect.h"

// "guarantee" = tag: this country guarantees the target.
class CGuaranteeEffect : public CCountryTargetEffect
{
public:
  // "START_GUARANTEE_EFFECT" with COUNTRY and TARGET_COUNTRY; nothing while the guarantee holds.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "end_guarantee" = tag: the guarantee this country gives the target ends (not one the target gives).
class CEndGuaranteeEffect : public CCountryTargetEffect
{
public:
  // "END_GUARANTEE_EFFECT" with COUNTRY and TARGET_COUNTRY; nothing without it.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "non_aggression_pact" = tag.
class CStartNonAggressionEffect : public CCountryTargetEffect
{
public:
  // "START_NON_AGGRESSION_PACT_EFFECT" with COUNTRY and TARGET_COUNTRY; nothing while a pact holds.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "end_non_aggression_pact" = tag.
class CEndNonAggressionEffect : public CCountryTargetEffect
{
public:
  // "END_NON_AGGRESSION_PACT_EFFECT" with COUNTRY and TARGET_COUNTRY; nothing without one.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "create_alliance" = tag: the alliance of an accepted proposal, with its messages.
class CCreateAllianceEffect : public CCountryTargetEffect
{
public:
  // "ALLIANCE_EFFECT" with WHO; nothing when the two are allied already.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "leave_alliance" = tag.
class CLeaveAllianceEffect : public CCountryTargetEffect
{
public:
  // "LEAVE_ALLIANCE_EFFECT" with COUNTRY and TARGET_COUNTRY; nothing without an alliance.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "military_access" = tag: this country gets access through the target; run for an organisation, every member
// gets it, marked with the organisation.
class CGrantMilitaryAccessEffect : public CCountryTargetEffect
{
public:
  // "GRANT_MILITARY_ACCESS_EFFECT" with COUNTRY and TARGET_COUNTRY; nothing while the access holds.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "end_military_access" = tag.
class CRevokeMilitaryAccessEffect : public CCountryTargetEffect
{
public:
  // "REVOKE_MILITARY_ACCESS_EFFECT" with COUNTRY and TARGET_COUNTRY; nothing without it.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// The embargoes: "yes" and "this" have the scope's FROM country embargo its own country, "from" the reverse,
// and a tag has the FROM country embargo that country. Only the embargoing side's status is marked, with the
// scope's integer slot; the world market stops the trade both ways.
class CEmbargoFlagEffect : public CBoolEffect
{
public:
  void ReadValue(const ScriptToken& value) override;
  // The kind's key with COUNTRY (the embargoing side; for "yes" the organisation of the scope's integer slot)
  // and TARGET_COUNTRY.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

protected:
  virtual bool IsArms() const = 0;
  virtual bool Sets() const = 0;

private:
  CCountryTag m_Target;
};

// "trade_embargo" = tag.
class CTradeEmbargoEffect : public CEmbargoFlagEffect
{
protected:
  bool IsArms() const override { return false; }
  bool Sets() const override { return true; }
};

// "arms_embargo" = tag.
class CArmsEmbargoEffect : public CEmbargoFlagEffect
{
protected:
  bool IsArms() const override { return true; }
  bool Sets() const override { return true; }
};

// "trade_embargo_cancel" = tag.
class CCancelTradeEmbargoEffect : public CEmbargoFlagEffect
{
protected:
  bool IsArms() const override { return false; }
  bool Sets() const override { return false; }
};

// "arms_embargo_cancel" = tag.
class CCancelArmsEmbargoEffect : public CEmbargoFlagEffect
{
protected:
  bool IsArms() const override { return true; }
  bool Sets() const override { return false; }
};

// "relation" = { who = tag value = amount }: the relation of both directions becomes the target's towards this
// country plus the amount, within the game's bounds. "who" takes "this" and "from" as the country families do.
class CRelationEffect : public CEffect
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // "RELATION_CHANGE_SHORT" (the local player's country) or "RELATION_CHANGE" with PASSIVE, ACTIVE and MUCH,
  // the amount rounded and coloured by its sign.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
  // As CCountryTargetEffect::GetTarget, of the value after "who".
  CCountryTag GetTarget(const CEventScope& scope) const { return m_Who.GetTarget(scope); }
  CFixedPoint GetAmount() const { return m_Amount; }

private:
  CCountryTargetEffect m_Who;
  CFixedPoint m_Amount;
};

// "threat" = { who = tag (or which) value = whole number }: the target's threat from this country moves by
// the value, never below 0; with "all" every other country's, spread by distance from this country's capital.
class CThreatEffect : public CEffect
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // "ADD_THREAT_EFFECT" (a value of 1 or more) or "REMOVE_THREAT_EFFECT" with COUNTRY, TARGET_COUNTRY ("ALL"
  // for every country) and VALUE.
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  int32_t m_Amount = 0;
  CCountryTag m_Target;
  bool m_All = false;
};

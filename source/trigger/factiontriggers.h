// Factions and alignment: whether a country is in a named faction, leads it, is a member, is influenced by it
// or at war with it, how close its alignment lies to a faction, the progress of its faction and its number of
// members. An unknown faction key names the null faction, which no country is in.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

class CFaction;

// "faction" = key or "this": the scope's country (never "---") is in the faction, or in THIS country's.
class CFactionTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  // A computer player in the faction wants the scope's province, or antagonises the scope's country.
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  KESTREL_LEAF_TRIGGER;

private:
  const CFaction& GetTestedFaction(const CEventScope& scope) const;
  const CFaction* m_Faction = nullptr;
};

// The conditions on one named faction and the scope's this-country, or its from-country for "---".
class CNamedFactionTrigger : public CTrigger
{
public:
  // An unknown key is logged.
  void ReadValue(const ScriptToken& value) override;
  const CFaction& GetFaction() const { return *m_Faction; }

protected:
  const CFaction* m_Faction = nullptr;
};

// "is_faction_leader"
class CIsFactionLeaderTrigger : public CNamedFactionTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "is_faction_member"
class CIsFactionMemberTrigger : public CNamedFactionTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "has_faction_influence": the faction's leader influences the country.
class CHasFactionInfluenceTrigger : public CNamedFactionTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "war_with_faction": the country is at war with a member of the faction.
class CAtWarWithFactionTrigger : public CNamedFactionTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "alignment" = { faction value }: the country's alignment lies at least the value from the faction's group;
// never without a faction.
class CAlignmentTrigger : public CTrigger
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  KESTREL_LEAF_TRIGGER;

private:
  const CFaction* m_Faction = nullptr;
  CFixedPoint m_Value;
};

// "faction_progress": the progress of the scope's country's faction, in percent.
class CFactionProgressTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "num_in_faction": the members of the scope's country's faction; a country in none has 0.
class CNumInFactionTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "is_in_any_faction"
class CIsInAnyFactionTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "faction_member_at_war": some member of the scope's country's faction is at war.
class CFactionMemberAtwarTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

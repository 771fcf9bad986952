// How the scope's country stands with another country and in the world: relation value and threat, a
// threatening neighbour, casus belli, neighbourhood, embargoes, recognition and whether a country exists.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

// "relation" = { who value }: the relation value towards the target has reached the whole value.
class CRelationTrigger : public CTrigger
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The computer player befriends the other side (antagonises it when negated).
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  KESTREL_LEAF_TRIGGER;

private:
  CCountryTag GetTarget(const CEventScope& scope) const;
  CCountryTag m_Tag;
  int32_t m_Value = 0;
};

// "threat" = { which value }: the threat towards the target has reached the whole value.
class CThreatTrigger : public CTagTrigger
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  KESTREL_LEAF_TRIGGER;

private:
  int32_t m_Value = 0;
};

// "is_threatend": the threat towards some neighbour has reached the value.
class CIsThreatendTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// A tag, "this" or "from" (the root scope's countries as stored) naming the other country.
class CRootTagTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;

protected:
  CCountryTag GetTarget(const CEventScope& scope) const;
  CCountryTag m_Tag;
};

// "casus_belli": the scope's country holds a claim on the target, or its hostile flag.
class CCasusBelliTrigger : public CRootTagTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "neighbour": the target counts the scope's country among its neighbours.
class CNeighbourTrigger : public CRootTagTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "embargoed_by": the scope's country's status towards the target carries an embargo.
class CEmbargoedTrigger : public CRootTagTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "is_embargoed": some other country embargoes the target (the root scope's country for "this").
class CIsEmbargoedTrigger : public CTagTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "recognized": the scope's country's status towards the target withholds no recognition from it.
class CIsRecognisedTrigger : public CTagTrigger
{
public:
  KESTREL_LEAF_TRIGGER;

private:
  CCountryTag GetTarget(const CEventScope& scope) const;
};

// "exists" = tag: the country owns a province; "exists" = yes/no: whether the scope's country owns one.
class CExistsTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  // Negated and holding: the computer player antagonises the country named.
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  KESTREL_LEAF_TRIGGER;

private:
  bool m_Value = false;
  CCountryTag m_Tag;
};

// War and treaties: war exhaustion, allies, war near the scope's country, and the war, truce, alliance, pact,
// military access and guarantee between the scope's country and a target.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

// "war_exhaustion": the scope's country's war exhaustion has reached the value.
class CWarexhaustionTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "num_of_allies"
class CNumOfAlliesTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "war_on_continent": whether some country with its capital on the continent of the scope's country's capital is
// at war equals the value. Worked out afresh at each evaluation: an answer kept for the hour would be made by
// whichever evaluation came first, a tooltip on one machine only among them, and no save could carry it.
class CWarOnContinentTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "war_on_continent_advanced": whether some province on a continent where the scope's country controls land is
// controlled by a country at war equals the value.
class CWarOnContinentAdvancedTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "war_with": at war with the target; with the rebels always, never with itself.
class CWarWithTrigger : public CTagTrigger
{
public:
  // The computer player antagonises the other side.
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  KESTREL_LEAF_TRIGGER;
};

// "truce_with"
class CTruceWithTrigger : public CTagTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "alliance_with"
class CAllianceWithTrigger : public CTagTrigger
{
public:
  // The computer player befriends the other side (antagonises it when negated).
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  KESTREL_LEAF_TRIGGER;
};

// The treaties whose text names both countries.
class CTreatyTrigger : public CTagTrigger
{
public:
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

protected:
  virtual const char* GetTextKey(bool negated) const = 0;
};

// "non_aggression_pact"
class CNonAgggressionPactTrigger : public CTreatyTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetTextKey(bool negated) const override
  {
    return negated ? "NO_NON_AGGRESSION_PACT_WITH" : "NON_AGGRESSION_PACT_WITH_TRIGGER";
  }
};

// "military_access": the scope's country's status towards the target carries military access.
class CGrantsMilitaryAccessTrigger : public CTreatyTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetTextKey(bool negated) const override
  {
    return negated ? "NO_MILITARY_ACCESS_WITH_TRIGGER" : "MILITARY_ACCESS_WITH_TRIGGER";
  }
};

// "guarantee": the scope's country guarantees the target.
class CGuaranteeTrigger : public CTreatyTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetTextKey(bool negated) const override
  {
    return negated ? "IS_NOT_GUARANTEEING_TRIGGER" : "IS_GUARANTEEING_TRIGGER";
  }
};

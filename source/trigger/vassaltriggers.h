// Overlords and vassals: whether the scope's country is a given country's vassal or has one, is a subject, how
// many vassals it has, and whether it could release one now or a given one.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

// "vassal_of": the scope's country is the target's vassal.
class CVassalOfTrigger : public CTagTrigger
{
public:
  // A computer player named as the overlord wants the scope's country as its vassal.
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  KESTREL_LEAF_TRIGGER;
};

// "has_vassal": the country of the tag read (never THIS or FROM) is the scope's country's vassal.
class CHasVassalTrigger : public CTagTrigger
{
public:
  void UpdateAIStrategy(CAIStrategy&, const CEventScope&, bool, int32_t) const override {}
  KESTREL_LEAF_TRIGGER;
};

// "is_subject"
class CIsSubjectTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "num_of_vassals"
class CNumOfVassalsTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "can_create_vassals": the scope's country has a possible vassal, whatever the value.
class CCanCreateVassalsTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "is_possible_vassal": the country of the tag read (never THIS or FROM) is a possible vassal of the scope's.
class CIsPossibleVassalTrigger : public CTagTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

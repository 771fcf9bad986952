// A country's leadership and standing: its heads of state and government, a living minister, computer control,
// major-power and exile status, and the faction, ruling party, culture and religion it shares with the scope's
// from-country.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

// "has_hos" and "has_hog": the country (the owner of the scope's province when it has one) has a minister in
// the position.
class CHeadTrigger : public CTagTrigger
{
public:
  KESTREL_LEAF_TRIGGER;

protected:
  virtual const char* GetPositionKey() const = 0;
  virtual const char* GetTextKey(bool negated) const = 0;

private:
  CCountryTag GetHeadCountry(const CEventScope& scope) const;
};

class CHasHOSTrigger : public CHeadTrigger
{
protected:
  const char* GetPositionKey() const override { return "head_of_state"; }
  const char* GetTextKey(bool negated) const override { return negated ? "HAS_NOT_HOS" : "HAS_HOS"; }
};

class CHasHOGTrigger : public CHeadTrigger
{
protected:
  const char* GetPositionKey() const override { return "head_of_government"; }
  const char* GetTextKey(bool negated) const override { return negated ? "HAS_NOT_HOG" : "HAS_HOG"; }
};

// The "same_" conditions compare the scope's this-country with its from-country; the tag written is read and
// plays no part.
class CHasSameTrigger : public CTagTrigger
{
public:
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

protected:
  virtual const char* GetTextKey(bool negated) const = 0;
};

class CHasSameFactionTrigger : public CHasSameTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetTextKey(bool negated) const override { return negated ? "NOT_SAME_FACTION" : "HAS_SAME_FACTION"; }
};

class CHasSamePartyTrigger : public CHasSameTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetTextKey(bool negated) const override { return negated ? "NOT_SAME_PARTY" : "HAS_SAME_PARTY"; }
};

// The same idea of the title group.
class CHasSameCultureTrigger : public CHasSameTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetTextKey(bool negated) const override { return negated ? "NOT_SAME_CULTURE" : "HAS_SAME_CULTURE"; }
};

// The same idea of the group "national_religion".
class CHasSameReligionTrigger : public CHasSameTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;

protected:
  const char* GetTextKey(bool negated) const override { return negated ? "NOT_SAME_RELIGION" : "HAS_SAME_RELIGION"; }
};

// "minister_alive" = id: the minister exists, is real, and the current date lies from its start to its death.
class CIsMinisterAliveTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "ai": no player controls the scope's country.
class CIsAiTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "is_major"
class CIsMajorTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "government_in_exile"
class CIsGovernmentInExileTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// Who holds the land: owner and controller of the scope's province, a stated province owned or controlled by
// the scope's country, cores (also of the rebels' cause), the capital, and the share of occupied cores.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

// "owned_by": the scope's province belongs to THIS, FROM or the tag read.
class COwnedByTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  // The strategy's country wants the province it must own, or that a named other country must not.
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  KESTREL_LEAF_TRIGGER;

private:
  CCountryTag Target(const CEventScope& scope) const;

  CCountryTag m_Target;
};

// "controlled_by": as "owned_by" for the controller; "owner" asks for the province's own owner.
class CControlledByTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  KESTREL_LEAF_TRIGGER;

private:
  CCountryTag m_Target;
  bool m_Owner = false;
};

// "owns": the province of the id belongs to the scope's own country.
class COwnsTrigger : public CIntTrigger
{
public:
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  KESTREL_LEAF_TRIGGER;
};

// "controls": the province of the id is held by the scope's own country.
class CControlsTrigger : public CIntTrigger
{
public:
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  KESTREL_LEAF_TRIGGER;
};

// "is_core": a province (the id read, else the scope's) is a core of a country (THIS, FROM, the rebels' nation,
// the tag read, else the scope's own).
class CIsCoreTrigger : public CIntTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  // No line at all where the country described is none.
  CString& FormatDescription(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                             bool showStatus) const override;
  KESTREL_LEAF_TRIGGER;

private:
  // The country the tooltip names: as the test asks, but a faction of neither cause stands for its own country.
  CCountryTag DescribedCountry(const CEventScope& scope) const;

  bool m_Rebels = false;
  CCountryTag m_Target;
};

// "capital": the scope's country has the province of the id as its capital.
class CCapitalTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "is_capital": the scope's province is its owner's capital.
class CIsCapitalTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "lost_national": at least the share of the scope's country's owned cores is occupied.
class CNationalProvinceTigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

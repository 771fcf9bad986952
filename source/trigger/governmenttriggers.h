// What kind of state the scope's country is: its government, the ideology and ideology group of its ruling
// party, the minister in a government position, and its law, policy or national idea of a group.
#pragma once

#include "politics/politicschoice.h"
#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

class CGovernment;
class CGovernmentPosition;
class CIdeology;
class CIdeologyGroup;

// "government": the country's government type; an unknown key never matches.
class CGovernmentTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  KESTREL_LEAF_TRIGGER;

private:
  const CGovernment* m_Government = nullptr;
};

// The key of a government position = a minister id: that minister holds the position in the country.
class CGovernmentPositionTrigger : public CIntTrigger
{
public:
  explicit CGovernmentPositionTrigger(const CGovernmentPosition& position) : m_Position(&position) {}
  KESTREL_LEAF_TRIGGER;

private:
  const CGovernmentPosition* m_Position;
};

// "ideology_group": the group of the country's ruling ideology; an unknown key never matches.
class CIdeologyGroupTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  KESTREL_LEAF_TRIGGER;

private:
  const CIdeologyGroup* m_Group = nullptr;
};

// "ideology": the country's ruling ideology, looked up when made.
class CIsIdeologyEqualTrigger : public CStringTrigger
{
public:
  explicit CIsIdeologyEqualTrigger(const CString& key);
  KESTREL_LEAF_TRIGGER;

private:
  const CIdeology* m_Ideology;
};

// The key of a law, policy or national-idea group = a choice: the country's choice in the group. An unknown
// choice is logged once, at reading, and the null choice stays; a country "---" never matches.
class CPoliticsChoiceTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  KESTREL_LEAF_TRIGGER;

protected:
  CPoliticsChoiceTrigger(const CPoliticsGroup& group, EPoliticsKind kind);

private:
  const CPoliticsGroup* m_Group;
  const CPoliticsChoice* m_Required;
  EPoliticsKind m_Kind;
};

class CLawTrigger : public CPoliticsChoiceTrigger
{
public:
  explicit CLawTrigger(const CPoliticsGroup& group) : CPoliticsChoiceTrigger(group, POLITICS_LAWS) {}
};

class CPolicyTrigger : public CPoliticsChoiceTrigger
{
public:
  explicit CPolicyTrigger(const CPoliticsGroup& group) : CPoliticsChoiceTrigger(group, POLITICS_POLICIES) {}
};

class CNIdeaTrigger : public CPoliticsChoiceTrigger
{
public:
  explicit CNIdeaTrigger(const CPoliticsGroup& group) : CPoliticsChoiceTrigger(group, POLITICS_IDEAS) {}
};

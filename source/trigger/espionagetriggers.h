// A country's secret service and missions: its spies, spy points and best spy, spies working in a country or
// on an action; the mission it has taken and the one before, whether the scope is the mission's target; and
// whether the fog of war is lifted between two countries.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

class CMission;

// "spy_in_country": a spy of the scope's country works in the country of the tag read.
class CSpyInCountryTrigger : public CTagTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "num_of_spies"
class CNumOfSpiesTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "spy_points"
class CSpyPointsTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "highest_spy_level": some spy, at home or not, has the skill.
class CHighestSpyLevelTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "spy_mission": a spy of the scope's country works on the action of exactly the name.
class CSpyMissionTrigger : public CStringTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "active_mission": the scope's country carries out the mission of the name.
class CActiveMissionTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  KESTREL_LEAF_TRIGGER;

private:
  const CMission* m_Mission = nullptr;
  CString m_Name;
};

// "last_mission": the scope's country's previous mission had the name.
class CLastMissionTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override { m_Name = value.GetString(); }
  KESTREL_LEAF_TRIGGER;

private:
  CString m_Name;
};

// "is_mission_country": the scope's country is the target of the root country's mission.
class CIsMissionCountryTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "is_mission_province": the scope's province is the target of the root country's mission. Missions name a
// country alone, so the province asked for is none.
class CIsMissionProvinceTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "remove_fow": the province's owner (else the scope's country) has the fog lifted for THIS beyond today.
class CFoWRemovedTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

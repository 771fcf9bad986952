// The units standing in the scope's province, their leaders and battles, its days without supply, and the
// leaders of the scope's country.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

// "units_in_province": at least the number of units of any owner, or with "this"/"from" one of that country.
class CUnitsInProvinceTrigger : public CIntTrigger
{
public:
  void UpdateAIStrategy(CAIStrategy&, const CEventScope&, bool, int32_t) const override {}
  KESTREL_LEAF_TRIGGER;

private:
  CCountryTag NamedCountry(const CEventScope& scope) const;
};

// "country_units_in_province": a unit of the country stands in the province.
class CCountryUnitsInProvinceTrigger : public CTagTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "unit_has_leader": some unit in the province, of any owner, has a leader. The value is not read.
class CUnitHasLeaderTrigger : public CTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "unit_in_battle": a unit of the province's owner fights there. The value is not read.
class CUnitInBattleTrigger : public CTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "out_of_supply_days": the province has been without supply longer than the days.
class COutOfSupplyDaysTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "has_leader": the scope's country has a leader of exactly the name.
class CHasLeaderTrigger : public CStringTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

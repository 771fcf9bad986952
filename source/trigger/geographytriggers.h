// Where a province lies and what state it is in: its id, continent and region, port and blockade, its flags
// and modifiers, whether it or a neighbour has no owner; and a country's ports and their blockade.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

class CContinent;
class CRegion;
class CStaticModifier;

// "province_id"
class CProvinceIdTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "continent": the scope's province lies on the continent read, or on that of THIS's or FROM's capital.
class CContinentTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  KESTREL_LEAF_TRIGGER;

private:
  const CContinent* Wanted(const CEventScope& scope) const;

  const CContinent* m_Continent = nullptr;
  CString m_Name;
};

// "region": the scope's province belongs to the region read.
class CRegionTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  KESTREL_LEAF_TRIGGER;

private:
  const CRegion* m_Region = nullptr;
  CString m_Name;
};

// "port"
class CPortTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "is_blockaded"
class CIsBlockadedTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "empty": the scope's province has no owner.
class CEmptyTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "has_empty_adjacent_province": a neighbour of the scope's province has no owner.
class CHasEmptyAdjacentProvinceTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "has_province_flag"
class CHasProvinceFlagTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override { m_Flag = value.GetString(); }
  KESTREL_LEAF_TRIGGER;

private:
  CString m_Flag;
};

// "has_province_modifier": the scope's province carries the static modifier as a timed one.
class CHasProvinceModifierTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  KESTREL_LEAF_TRIGGER;

private:
  const CStaticModifier* m_Modifier = nullptr;
  CString m_Name;
};

// "num_of_ports": ports in the acting capital's area.
class CNumOfPortsTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "total_num_of_ports"
class CTotalNumOfPortsTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "blockade": at least the share of the scope's country's home ports is blockaded or lost.
class CBlockadeTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// Effects on the forces and the rebels of the scope's country: a sub-unit raised in a province, troops split
// off, a named leader or random leaders killed, rebels of a type or a revolt started in the scope's province.
#pragma once

#include "effect/effect.h"

class CRebelType;
class CSubUnitDefinition;

// A sub-unit type's key = a province ("this", "from", "current" or an id): a sub-unit of the type raised there.
class CAddSubUnitEffect : public CIntEffect
{
public:
  explicit CAddSubUnitEffect(const CSubUnitDefinition& type) : m_Type(&type) {}
  void ReadValue(const ScriptToken& value) override;
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  // The province's name, so that a run of them is one line.
  CString& GetValueText(CString& out, const CEventScope& scope) const override;
  int32_t GetProvinceId(const CEventScope& scope) const;
  // Into the owner's unit of the branch with the most room in the province, or a new unit of its own.
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  const CSubUnitDefinition* m_Type;
  bool m_Current = false;
};

// "split_troops": the share of the root country's forces, officers and manpower handed to the scope's country;
// the units picked by the scope's own generator.
class CSplitTroopsEffect : public CValueEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "kill_leader": the leader of the id, when he serves the scope's country.
class CKillLeaderEffect : public CIntEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// "kill_random_leaders": that many distinct active leaders picked by the game's generator.
class CKillRandomLeadersEffect : public CIntEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// A rebel type's key = size: rebels of the type rise in the scope's province.
class CCreateRebelsEffect : public CIntEffect
{
public:
  explicit CCreateRebelsEffect(CRebelType& type) : m_Type(&type) {}
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;

private:
  CRebelType* m_Type;
};

// "create_revolt" = size: the scope's province rises with rebels of its own type.
class CCreateRevoltEffect : public CIntEffect
{
public:
  CString& Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const override;
  void Execute(CEventScope& scope, int32_t value) const override;
};

// What stands in the scope's province: a building of a type at all or at a level, and the province economy's
// factory or special building of a template.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

class CBuilding;
class CEconomyBuildingTemplate;

// "has_building": the province has at least some of the type. The factory makes it for known types only.
class CHasBuildingTrigger : public CTrigger
{
public:
  explicit CHasBuildingTrigger(const CBuilding& building) : m_Building(&building) {}
  // A computer player wants the building where it is missing.
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  KESTREL_LEAF_TRIGGER;

private:
  const CBuilding* m_Building;
};

// A building type's key = levels: the province has at least the whole levels.
class CBuildingTrigger : public CIntTrigger
{
public:
  explicit CBuildingTrigger(const CBuilding& building) : m_Building(&building) {}
  KESTREL_LEAF_TRIGGER;

private:
  const CBuilding* m_Building;
};

// "has_factory", and "has_special_building": the province economy's factory, or its special building, is of
// the template and built.
class CHasFactoryTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  KESTREL_LEAF_TRIGGER;

protected:
  virtual bool IsSpecial() const { return false; }

private:
  const CEconomyBuildingTemplate* m_Template = nullptr;
  CString m_Name;
};

class CHasSpecialBuildingTrigger : public CHasFactoryTrigger
{
protected:
  bool IsSpecial() const override { return true; }
};

// The size of a country's forces: divisions, brigades, ships, capital ships, air wings, convoys, sub-units of
// one type, its brigades against another country's, and whether it has the world's largest army, navy or air
// force. Every evaluation counts afresh.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

class CSubUnitDefinition;

// "total_amount_of_divisions": land units of more than one sub-unit.
class CAmountOfDivisionsTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "total_amount_of_brigades": land sub-units other than headquarters.
class CAmountOfBrigadesTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "compare_total_amount_of_brigades": a block of "first", "second" and "value" (the ratio, 1 by default).
class CCompareAmountOfBrigadesTrigger : public CTrigger
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  KESTREL_LEAF_TRIGGER;

private:
  CCountryTag First(const CEventScope& scope) const;
  CCountryTag Second(const CEventScope& scope) const;

  CCountryTag m_First;
  bool m_FirstThis = false;
  bool m_FirstFrom = false;
  CCountryTag m_Second;
  bool m_SecondThis = false;
  bool m_SecondFrom = false;
  CFixedPoint m_Ratio = CFixedPoint::One();
};

// The world's largest force of a kind: "biggest_army" (regiments), "biggest_naval" (ships), "biggest_air"
// (planes); the earlier country wins a tie.
class CBiggestForceTrigger : public CBoolTrigger
{
public:
  enum EForce : uint8_t
  {
    ARMY,
    NAVY,
    AIR,
  };
  explicit CBiggestForceTrigger(EForce force) : m_Force(force) {}
  KESTREL_LEAF_TRIGGER;

private:
  EForce m_Force;
};

class CBiggestArmyTrigger : public CBiggestForceTrigger
{
public:
  CBiggestArmyTrigger() : CBiggestForceTrigger(ARMY) {}
};

class CBiggestNavalTrigger : public CBiggestForceTrigger
{
public:
  CBiggestNavalTrigger() : CBiggestForceTrigger(NAVY) {}
};

class CBiggestAirTrigger : public CBiggestForceTrigger
{
public:
  CBiggestAirTrigger() : CBiggestForceTrigger(AIR) {}
};

// A whole count of the scope's country against the value's whole part.
class CForceCountTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;

protected:
  virtual int32_t Count(const CCountry& country) const = 0;
  virtual const char* LessKey() const = 0;
  virtual const char* MoreKey() const = 0;
};

// "total_amount_of_ships"
class CTotalAmountOfShipsTrigger : public CForceCountTrigger
{
protected:
  int32_t Count(const CCountry& country) const override;
  const char* LessKey() const override { return "TOTAL_NUM_OF_SHIPS_LESS"; }
  const char* MoreKey() const override { return "TOTAL_NUM_OF_SHIPS_MORE"; }
};

// "num_of_capital_ships"
class CTotalAmountOfCapitalShipsTrigger : public CForceCountTrigger
{
protected:
  int32_t Count(const CCountry& country) const override;
  const char* LessKey() const override { return "TOTAL_NUM_OF_CAPITAL_SHIPS_LESS"; }
  const char* MoreKey() const override { return "TOTAL_NUM_OF_CAPITAL_SHIPS_MORE"; }
};

// "total_amount_of_planes"
class CTotalAmountOfPlanesTrigger : public CForceCountTrigger
{
protected:
  int32_t Count(const CCountry& country) const override;
  const char* LessKey() const override { return "TOTAL_NUM_OF_PLANES_LESS"; }
  const char* MoreKey() const override { return "TOTAL_NUM_OF_PLANES_MORE"; }
};

// "num_of_convoys"
class CNumOfConvoysTrigger : public CForceCountTrigger
{
protected:
  int32_t Count(const CCountry& country) const override;
  const char* LessKey() const override { return "TOTAL_NUM_OF_CONVOYS_LESS"; }
  const char* MoreKey() const override { return "TOTAL_NUM_OF_CONVOYS_MORE"; }
};

// "num_of_units_" + a sub-unit type's key: sub-units of the type in any unit. The factory makes it for a known
// type only.
class CTotalAmountOfUnitTrigger : public CValueTrigger
{
public:
  explicit CTotalAmountOfUnitTrigger(const CSubUnitDefinition& type) : m_Type(&type) {}
  KESTREL_LEAF_TRIGGER;

private:
  const CSubUnitDefinition* m_Type;
};

// A sub-unit type's key: the type's strength (ships one each, land and air sub-units by strength, a whole one
// counting 100), against the value or THIS's or FROM's own.
class CSubUnitTrigger : public CIntTrigger
{
public:
  explicit CSubUnitTrigger(const CSubUnitDefinition& type) : m_Type(&type) {}
  // A computer player that lacks them wants the sub-units.
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  KESTREL_LEAF_TRIGGER;

private:
  int32_t Required(const CEventScope& scope) const;

  const CSubUnitDefinition* m_Type;
};

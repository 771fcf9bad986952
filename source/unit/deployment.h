// CDeployment: an entry of a country's deployment queue, waiting to be placed: a new unit (CUnitDeployment,
// "unit_deployment") or a building (CBuildingDeployment, "building_deployment"). Each reads and writes its
// own block under its own keyword. A unit deployment places its unit by the area, control and base rules;
// the rest of placing (costs, messages, bases) comes with the unit model.
#pragma once

#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CBuilding;
class CProvince;
class CUnit;

class CDeployment : public CPersistent
{
public:
  // A deployment of the kind of the keyword for the country; null for any other keyword.
  static std::unique_ptr<CDeployment> Create(int32_t keyword, const CCountryTag& country);

  CDeployment(int32_t keyword, const CCountryTag& country);
  CDeployment(const CDeployment&) = delete;
  CDeployment& operator=(const CDeployment&) = delete;
  ~CDeployment() override;

  const CCountryTag& GetCountry() const { return m_Country; }
  // The number the running deployment counter gave it.
  int32_t GetId() const { return m_Id; }
  void SetId(int32_t id) { m_Id = id; }
  // Waiting in the country's pool rather than placed on the map.
  bool IsInPool() const { return m_InPool; }
  void SetInPool(bool inPool) { m_InPool = inPool; }

  // Whether the content may be placed in the province, and placing it there. Neither kind places anything
  // until its own rules come: a deployment of no kind is never placeable.
  virtual bool CanDeployIn(const CProvince* province) const { return false; }
  virtual void Deploy(CProvince* province) {}

  // "id" and "pool" (only when set).
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CCountryTag m_Country;
  int32_t m_Id = 0;
  bool m_InPool = false;
};

// A new unit waiting for its first place; the deployment owns it until it is placed.
class CUnitDeployment : public CDeployment
{
public:
  explicit CUnitDeployment(const CCountryTag& country);
  ~CUnitDeployment() override;

  CUnit* GetUnit() const { return m_Unit.get(); }
  // Takes the unit; one held before is deleted.
  void SetUnit(std::unique_ptr<CUnit> unit);

  // A province the country controls in the owner area of its acting capital; a fleet needs a naval base
  // there, an air unit an air base, of any level above 0. The manpower the unit costs is not weighed yet.
  bool CanDeployIn(const CProvince* province) const override;
  // The country takes the unit into its list and the unit stands in the province; the deployment holds it
  // no longer. Nothing without a unit or a province.
  void Deploy(CProvince* province) override;

  // The unit under its kind keyword after the base members.
  void WriteMembers(ScriptWriter& writer) const override;
  // A kind keyword makes a unit of that kind owned by the country, which replaces the one held.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::unique_ptr<CUnit> m_Unit;
};

// A building waiting to be placed.
class CBuildingDeployment : public CDeployment
{
public:
  explicit CBuildingDeployment(const CCountryTag& country);

  // Null for none.
  const CBuilding* GetBuilding() const { return m_Building; }
  void SetBuilding(const CBuilding* building) { m_Building = building; }

  // The building type's key under "building", when there is one.
  void WriteMembers(ScriptWriter& writer) const override;
  // A key that names no building type is reported and leaves the member as it was.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  const CBuilding* m_Building = nullptr;
};

// CDeployment: an entry of a country's deployment queue, waiting to be placed: a new unit (CUnitDeployment,
// "unit_deployment") or a building (CBuildingDeployment, "building_deployment"). Each reads and writes its
// own block under its own keyword. A unit deployment places its unit by the manpower, area, control and base
// rules; a building deployment adds a level of its building where the country may build it.
#pragma once

#include "core/date.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class CBuilding;
class CInGameIdler;
class CProvince;
class CUnit;

class CDeployment : public CReferenceObject
{
public:
  // A deployment of the kind of the keyword for the country; null for any other keyword.
  static std::unique_ptr<CDeployment> Create(int32_t keyword, const CCountryTag& country);

  // Dated today; its creator gives it its id and content.
  CDeployment(int32_t keyword, const CCountryTag& country);
  ~CDeployment() override;

  // The keyword the country writes it under and makes it again by.
  int32_t GetTypeToken() const { return GetKeyword(); }
  const CCountryTag& GetCountry() const { return m_Country; }
  bool GetFlag() const { return m_Flag; }
  void SetFlag(bool flag) { m_Flag = flag; }
  // Waiting in the country's pool rather than in its deployment queue.
  bool IsInPool() const { return m_InPool; }
  void SetInPool(bool inPool) { m_InPool = inPool; }
  const CTorDate& GetDate() const { return m_Date; }
  void SetDate(const CTorDate& date) { m_Date = date; }
  virtual bool IsUnitDeployment() const { return false; }
  // The screen controller that shows what the deployment holds.
  virtual void SetDisplay(CInGameIdler* display) {}
  // Read with content its reader refused: the country drops it.
  bool IsRefused() const { return m_Refused; }

  // Whether the content may be placed in the province, and placing it there. Neither kind places anything
  // until its own rules come: a deployment of no kind is never placeable.
  virtual bool CanDeployIn(const CProvince* province) const { return false; }
  virtual void Deploy(CProvince* province) {}

  // "id", "pool" and "date".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Enters the deployment under the id it read, unless another object holds it.
  void AfterRead() override;

protected:
  void Refuse() { m_Refused = true; }

private:
  bool m_Flag = false;
  CCountryTag m_Country;
  bool m_InPool = false;
  CTorDate m_Date;
  bool m_Refused = false;
};

// A new unit waiting for its first place; the deployment owns it until it is placed.
class CUnitDeployment : public CDeployment
{
public:
  explicit CUnitDeployment(const CCountryTag& country);
  ~CUnitDeployment() override;

  CUnit* GetUnit() const { return m_Unit.get(); }
  // Takes the unit, which is now pooled and off the map; one held before is deleted.
  void SetUnit(std::unique_ptr<CUnit> unit);
  // Hands the unit over, for a deletion that unlinks it; the deployment holds none after.
  std::unique_ptr<CUnit> ReleaseUnit();
  bool IsUnitDeployment() const override { return true; }
  void SetDisplay(CInGameIdler* display) override;

  // A province the country controls in the owner area of its acting capital, with the manpower the unit stands
  // for in the pool; a fleet needs a naval base there, an air unit an air base, of any level above 0.
  bool CanDeployIn(const CProvince* province) const override;
  // The country takes the unit into its list and the unit stands in the province, at its base (a carrier
  // wing on the last empty carrier there), without organisation, its manpower charged; the local player is
  // told, other countries feel threat in peace time, the battles and the AI learn of it. The deployment holds
  // it no longer. Nothing without a unit or a province.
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
  int32_t GetCount() const { return m_Count; }
  // Where a port is, if the type needs one, the country may build the type and controls the province; a
  // naval base only where there is none, an air base below a whole level.
  bool CanDeployIn(const CProvince* province) const override;
  // A level more of the type; a new naval base in use redraws the areas. The local player is told.
  void Deploy(CProvince* province) override;
  void SetCount(int32_t count) { m_Count = count; }

  // The building type's index under "building", when there is one, and the count.
  void WriteMembers(ScriptWriter& writer) const override;
  // An index that names no building type is reported and refuses the deployment.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  const CBuilding* m_Building = nullptr;
  int32_t m_Count = 0;
};

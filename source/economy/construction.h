// CConstruction: one entry of a country's production queue, found by its own id. Its kinds build levels of a
// province building (CBuildingConstruction), an economy building (CEconomyBuildingConstruction), convoy
// transports or escorts (CConvoyConstruction) or units (CMilitaryConstruction); each is saved under its own
// keyword. An item costs money per day of work; the production slider pays it and asks it to complete a unit
// when its progress reaches its duration.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBuilding;
class CCountry;
class CEconomyBuildingTemplate;
class CHistoricalModelList;
class CMilitaryConstruction;
class CProvince;
class CSlotData;
class CSubUnit;
class CSubUnitDefinition;
class CUnit;

class CConstruction : public CReferenceObject
{
public:
  // An item of the kind of the keyword with its start values; null for any other keyword.
  static std::unique_ptr<CConstruction> Create(int32_t keyword);
  // Whether the keyword names a kind of item.
  static bool IsConstructionKeyword(int32_t keyword);

  ~CConstruction() override;

  // --- The kinds' answers ---
  // After a change of location; true for every kind.
  virtual bool Recalculate() = 0;
  // Completes one unit; true when the item is finished and leaves the queue. The base counts off.
  virtual bool CompleteOne() { return CountOff(); }
  // The keyword the country writes the item under and makes it again by.
  virtual int32_t GetTypeToken() const = 0;
  // What the screens call the item; empty in the base. (Not the registry's name of the object.)
  virtual CString GetName() const { return CString(); }
  // Recomputes cost and duration; nothing in the base.
  virtual void CalcCost() {}
  // CalcCost after the country's modifiers changed, but for an upgrade of one experienced brigade, which keeps
  // the price it was ordered at.
  void Reprice();
  virtual bool IsEconomyBuilding() const { return false; }
  // Built where it stands: the queue keeps its location (the economy-building test once more).
  virtual bool IsBuiltInPlace() const { return IsEconomyBuilding(); }
  virtual bool IsConvoy() const { return false; }
  virtual bool IsBuilding() const { return false; }
  virtual bool IsMilitary() const { return false; }
  virtual CMilitaryConstruction* GetMilitary() { return nullptr; }
  // An empty tooltip in every kind.
  virtual SToolTipText GetDescription() const { return SToolTipText(); }
  // The building type (building items) and the template (economy-building items); null for the others.
  virtual const CBuilding* GetBuilding() const { return nullptr; }
  virtual CEconomyBuildingTemplate* GetEconomyBuildingTemplate() const { return nullptr; }

  // --- Work state ---
  // Money per day of work, days of work per unit, the days done on the current unit and the funded share of
  // the last day (1.000 until a day is paid).
  CFixedPoint GetCost() const { return m_Cost; }
  void SetCost(CFixedPoint cost) { m_Cost = cost; }
  CFixedPoint GetDuration() const { return m_Duration; }
  void SetDuration(CFixedPoint duration) { m_Duration = duration; }
  CFixedPoint GetProgress() const { return m_Progress; }
  void SetProgress(CFixedPoint progress) { m_Progress = progress; }
  CFixedPoint GetStatus() const { return m_Status; }
  // The work done on the current unit in thousandths of its duration; -1 at a duration of 0.
  int32_t GetProgressRatio() const;
  // Factors on the starting strengths of the units a military item builds; 0 in the other kinds.
  CFixedPoint GetManpowerFactor() const { return m_ManpowerFactor; }
  CFixedPoint GetEquipmentFactor() const { return m_EquipmentFactor; }
  // The units still to build, the current one included.
  int32_t GetSize() const { return m_Size; }
  void SetSize(int32_t size) { m_Size = size; }
  // Where it is built; null for none.
  CProvince* GetProvince() const { return m_Location; }
  // Sets the location, then Recalculate.
  void SetProvince(CProvince* province);
  // The ordering country and the country whose designs are used.
  const CCountryTag& GetCountry() const { return m_Country; }
  void SetCountry(const CCountryTag& country) { m_Country = country; }
  // The ordering country goes under the tag: the country and a builder that was the country itself take it (under
  // the old tag another country's designs would be used).
  virtual void TakeCountryTag(const CCountryTag& tag);
  const CCountryTag& GetBuilder() const { return m_Builder; }
  void SetBuilder(const CCountryTag& builder) { m_Builder = builder; }
  // Read with a location or a type its reader refused, or an id another object holds: the country drops it.
  bool IsRefused() const { return m_Refused; }

  // One day of work funded by the fraction (0 to 1.000); an item that costs nothing works a full day.
  void Advance(CFixedPoint fraction);
  // Counts off the unit just done, carrying the day's excess progress over to the next; true when no unit
  // is left. The kinds' own completions end with it.
  bool CountOff();
  // The day the item finishes at the last day's rate, counted from today: at rate 0 the date of "---".
  CTorDate GetEstimatedCompletionDate(const CTorDate& today) const;
  // "year month day", or "---" at rate 0.
  CString GetEstimatedCompletionText(const CTorDate& today) const;

  // "id", "size", "cost", "duration", "progress", "status", then "location", "country" and "builder" when
  // set.
  void WriteMembers(ScriptWriter& writer) const override;
  // "progress_percent" stores its negation as the duration. A location outside the map's provinces is
  // reported and refuses the item.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Enters the item under the id it read, unless another object holds it.
  void AfterRead() override;

protected:
  explicit CConstruction(int32_t keyword);
  void Refuse() { m_Refused = true; }
  // The ordering country; null outside the table.
  CCountry* GetOrderingCountry() const { return m_Country.GetCountry(); }
  // A country other than the rebels that owns no province builds nothing.
  bool IsCountryDead() const;
  // The province's owner hears that the item's building is done, when that is the local player's country.
  void PostDone(const CString& name) const;
  // The end of a kind's completion: the count off, then the cost again while units remain.
  bool CountOffAndRecost();
  // An index of a table of count entries, 1 on (index 0 is the null entry); outside it the read is reported
  // and the item refused.
  bool ReadTableIndex(ScriptReader& reader, int32_t count, int32_t& index);
  // The factors that military items start at 1.000.
  void SetStrengthFactors(CFixedPoint manpower, CFixedPoint equipment)
  {
    m_ManpowerFactor = manpower;
    m_EquipmentFactor = equipment;
  }

private:
  CFixedPoint m_Cost;
  CFixedPoint m_Duration;
  CFixedPoint m_Progress;
  CFixedPoint m_Status = CFixedPoint::One();
  CFixedPoint m_ManpowerFactor;
  CFixedPoint m_EquipmentFactor;
  int32_t m_Size = 1;
  CProvince* m_Location = nullptr;
  CCountryTag m_Country;
  CCountryTag m_Builder;
  bool m_Refused = false;
};

// Levels of a province building; a "capital" type without a location becomes a building deployment.
class CBuildingConstruction : public CConstruction
{
public:
  CBuildingConstruction();

  bool Recalculate() override { return true; }
  // Dead country: finished, nothing built. A "capital" type without location: a building deployment. With a
  // location: one level more there. Then the count off, and the cost again while units remain.
  bool CompleteOne() override;
  int32_t GetTypeToken() const override;
  // The type's name, and " (" the province's name ")" when located.
  CString GetName() const override;
  // The country's build cost and build time of the type.
  void CalcCost() override;
  bool IsBuilding() const override { return true; }
  const CBuilding* GetBuilding() const override { return m_Building; }
  void SetBuilding(const CBuilding* building) { m_Building = building; }
  // The building deployments the item has made.
  int32_t GetCount() const { return m_Count; }

  // The base's, then "building" (the type's index) and "count" when not 0.
  void WriteMembers(ScriptWriter& writer) const override;
  // An index that names no building type is reported and refuses the item.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  const CBuilding* m_Building = nullptr;
  int32_t m_Count = 0;
};

// An economy or special building of a template, raised in the province economy of its location.
class CEconomyBuildingConstruction : public CConstruction
{
public:
  CEconomyBuildingConstruction();

  bool Recalculate() override { return true; }
  // Dead country: finished, nothing built. With a location the building's capacity rises to size units over
  // its level and it is no longer in progress; the province's modifiers follow.
  bool CompleteOne() override;
  int32_t GetTypeToken() const override;
  CString GetName() const override;
  // The template's build time, and its cost scaled by the price of the building in progress and the
  // location controller's cost modifiers.
  void CalcCost() override;
  bool IsEconomyBuilding() const override { return true; }
  CEconomyBuildingTemplate* GetEconomyBuildingTemplate() const override { return m_Template; }
  void SetEconomyBuildingTemplate(CEconomyBuildingTemplate* buildingTemplate) { m_Template = buildingTemplate; }
  int32_t GetCount() const { return m_Count; }
  bool IsAI() const { return m_AI; }
  void SetAI(bool ai) { m_AI = ai; }

  // The base's, then "building" (the template's index), "count" when not 0 and "ai".
  void WriteMembers(ScriptWriter& writer) const override;
  // An index outside the templates is reported and refuses the item.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CEconomyBuildingTemplate* m_Template = nullptr;
  int32_t m_Count = 0;
  bool m_AI = false;
};

// Convoy transports, or escorts; their creator gives cost and duration.
class CConvoyConstruction : public CConstruction
{
public:
  CConvoyConstruction();

  bool Recalculate() override { return true; }
  // The country's escorts or transports grow by CONVOY_CONSTRUCTION_SIZE whole ships, dead country or not.
  bool CompleteOne() override;
  int32_t GetTypeToken() const override;
  // "CC_ESCORT" or "CC_CONVOY", localised.
  CString GetName() const override;
  bool IsConvoy() const override { return true; }
  bool IsEscort() const { return m_Escort; }
  void SetEscort(bool escort) { m_Escort = escort; }

  // The base's, then the escort flag under "status" once more.
  void WriteMembers(ScriptWriter& writer) const override;
  // Every "status" is the escort flag ("yes" sets it); the funded share keeps its start value.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  bool m_Escort = false;
};

// One brigade (sub-unit) of a military item: its type, the model level of each of the type's technologies in
// the type's order, the id and name the sub-unit takes and its starting experience. The block is written under
// the type's key.
class CBrigadeConstructionDefinition : public CPersistent
{
public:
  // The builder's designs are used when it is set, else the country's.
  CBrigadeConstructionDefinition(const CCountryTag& country, const CCountryTag& builder);

  // Id, type, name, country, experience and model levels.
  std::unique_ptr<CBrigadeConstructionDefinition> Copy() const;

  const CCountryTag& GetCountry() const { return m_Country; }
  const CCountryTag& GetBuilder() const { return m_Builder; }
  // The country, and the builder where it was the country, from the old tag to the new.
  void TakeCountryTag(const CCountryTag& old, const CCountryTag& tag);
  const CID& GetId() const { return m_Id; }
  void SetId(const CID& id) { m_Id = id; }
  const CString& GetName() const { return m_Name; }
  // Also a name in use of the country.
  void SetName(const CString& name);
  // Null for the null type.
  const CSubUnitDefinition* GetType() const { return m_Type; }
  void SetType(const CSubUnitDefinition* type) { m_Type = type; }
  CFixedPoint GetExperience() const { return m_Experience; }
  void SetExperience(CFixedPoint experience) { m_Experience = experience; }
  const std::vector<int32_t>& GetModel() const { return m_Model; }
  void SetModel(std::vector<int32_t> model) { m_Model = std::move(model); }
  // The model the levels were taken from; -1 for none.
  int32_t GetHistoricalModel() const { return m_HistoricalModel; }
  // The historical models of the type of the builder, else of the country; null for none.
  const CHistoricalModelList* GetDesigns() const;

  // "id", "name" when not empty, "experience" when not 0, "model".
  void WriteMembers(ScriptWriter& writer) const override;
  // "historical_model" takes the levels of that model of the designs (the type is set by then); a model the
  // designs lack changes nothing.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  void TakeHistoricalModel(int32_t number);

  CCountryTag m_Country;
  CCountryTag m_Builder;
  CID m_Id;
  CString m_Name;
  const CSubUnitDefinition* m_Type = nullptr;
  CFixedPoint m_Experience;
  std::vector<int32_t> m_Model;
  int32_t m_HistoricalModel = -1;
};

// Units: a division of one or more brigades, a ship or an air wing, size of them one after the other. Each
// finished unit waits in its country's deployment pool, joins its target unit, or, a fleet finished at a naval
// base, is placed there at once.
class CMilitaryConstruction : public CConstruction
{
public:
  // A ship's slot and the count of its components.
  struct SFitting
  {
    std::unique_ptr<CSlotData> slot;
    int32_t count = 0;
  };

  CMilitaryConstruction();
  ~CMilitaryConstruction() override;

  // A reserve item's factor follows the country's reserve penalty.
  bool Recalculate() override;
  // One unit in ten steps: a dead country or no brigade finishes at once; else the unit of the first brigade's
  // kind with its sub-units goes to the pool, its target or its port, and the next unit is named.
  bool CompleteOne() override;
  int32_t GetTypeToken() const override;
  // The name of two or more characters; else "TODO name the division construction" without brigades; else
  // the first brigade's name.
  CString GetName() const override;
  // The country's build cost and time of each brigade at its model levels: one brigade costs its daily cost;
  // more spread their total costs over the longest of their times.
  void CalcCost() override;
  // The same, stored only where cost or duration is 0: the country's reader runs it before queueing.
  void FillMissingCost();
  // A ship is built in its port.
  bool IsBuiltInPlace() const override;
  // Also every brigade's.
  void TakeCountryTag(const CCountryTag& tag) override;
  bool IsMilitary() const override { return true; }
  CMilitaryConstruction* GetMilitary() override { return this; }

  const CID& GetUnitId() const { return m_UnitId; }
  void SetUnitId(const CID& id) { m_UnitId = id; }
  // The next unit's name, also a name in use of the country (GetName answers it).
  void SetName(const CString& name);
  const std::vector<std::unique_ptr<CBrigadeConstructionDefinition>>& GetBrigades() const { return m_Brigades; }
  // A copy joins the brigades.
  void AddBrigade(const CBrigadeConstructionDefinition& brigade);
  const std::vector<SFitting>& GetSlotData() const { return m_SlotData; }
  // The fittings of the ship built to a design replace those there were; a fitting without component is dropped.
  void SetSlotData(std::vector<SFitting> fittings);
  bool IsReserve() const { return m_Reserve; }
  void SetReserve(bool reserve) { m_Reserve = reserve; }
  const CID& GetTarget() const { return m_Target; }
  void SetTarget(const CID& target) { m_Target = target; }
  CFixedPoint GetManpower() const { return m_Manpower; }
  void SetManpower(CFixedPoint manpower) { m_Manpower = manpower; }
  CFixedPoint GetFactor() const { return m_Factor; }
  bool IsNuclear() const { return m_Nuclear; }
  void SetNuclear(bool nuclear) { m_Nuclear = nuclear; }
  // The first brigade's type is a land, an air, a naval type; all false without brigades.
  bool IsLand() const;
  bool IsAir() const;
  bool IsNaval() const;
  // Completes the current unit now, its strengths at the share of the work done on it (at most all of it); the
  // units after it start at full strength again. True when the item is finished.
  bool CompleteEarly();

  // The base's, then "name" (two or more characters), "unit", "manpower", "target" when set, "is_reserve" and
  // "factor" for a reserve item, a block per brigade under its type's key, a "slotdata" block per fitting,
  // "nuclear".
  void WriteMembers(ScriptWriter& writer) const override;
  // A key that names a unit type reads a brigade, "slotdata" a fitting (one whose component is unknown is dropped
  // with one line); an unknown key's block is dropped with one line.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Without a unit id (a history item): four consecutive run-time ids, the item's own first and the unit's
  // second, size 1 and fresh brigade ids. A ship of a historical model without fittings read takes that design's.
  void AfterRead() override;

private:
  // Cost and duration as CalcCost computes them.
  void ComputeCost(CFixedPoint& cost, CFixedPoint& duration) const;
  const CBrigadeConstructionDefinition* GetFirstBrigade() const
  {
    return m_Brigades.empty() ? nullptr : m_Brigades.front().get();
  }
  // The unit of the first brigade's kind with a sub-unit per brigade, at place.
  std::unique_ptr<CUnit> BuildUnit(CCountry& country, CProvince* place);
  // A ship's carried components and their missiles.
  void FitShip(CCountry& country, CSubUnit& ship) const;
  // The finished unit in the pool, under its target or in its port.
  void Deliver(CCountry& country, std::unique_ptr<CUnit> unit, CProvince* place);

  CID m_UnitId;
  CString m_UnitName;
  std::vector<std::unique_ptr<CBrigadeConstructionDefinition>> m_Brigades;
  std::vector<SFitting> m_SlotData;
  bool m_Reserve = false;
  CID m_Target;
  CFixedPoint m_Manpower;
  CFixedPoint m_Factor = CFixedPoint::One();
  bool m_Nuclear = false;
};

// After an item of the country finished a unit: the country's modifiers again, then every queued item's cost.
void RepriceAfterCompletion(CCountry& country);

// The Lua class "CConstruction": GetCost, GetSize, IsBuilding, IsConvoy, IsMilitary, GetMilitary.
const SLuaClass& GetConstructionLuaClass();
// "CMilitaryConstruction": GetBrigades, IsLand, IsAir, IsNaval; "CBrigadeConstructionDefinition": GetType.
const SLuaClass& GetMilitaryConstructionLuaClass();
const SLuaClass& GetBrigadeConstructionDefinitionLuaClass();

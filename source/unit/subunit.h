// CSubUnit: a brigade (CRegiment), ship (CShip) or air wing (CWing) of a unit, or a building's stored missile. It
// holds its own type with the technology effects applied (shared by the sub-units of that type and set of levels,
// never changed in place), its technology levels, strengths,
// organisation, morale and experience, its name (registered with its country) and, for ships, the slot
// components of its model and the carrier base of the air units it carries. Its strength, organisation and
// combat rules are in subunitvalues.cpp.
#pragma once

#include "combat/battlemodifier.h"
#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/prefetch.h"
#include "core/string.h"
#include "script/id.h"
#include "types/countrytag.h"
#include "unit/model.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCountry;
class CHistoricalModel;
class CProvince;
class CSubUnitDefinition;
class CTechnology;
class CUnit;
class CUnitBaseCarrier;

// The battle modifiers a land unit or a sub-unit received for one hour of battle, and their two products: each
// record multiplies them by 1 + its value and 1 + its second value; 1.000 without records.
class CCombatModifiers
{
public:
  using SRecord = SBattleModifier;
  void Clear()
  {
    m_Records.clear();
    m_Offence = CFixedPoint::One();
    m_Defence = CFixedPoint::One();
  }
  void Add(int32_t kind, CFixedPoint offence, CFixedPoint defence)
  {
    m_Records.push_back({kind, offence, defence});
    m_Offence = m_Offence * (CFixedPoint::One() + offence);
    m_Defence = m_Defence * (CFixedPoint::One() + defence);
  }
  const std::vector<SRecord>& GetRecords() const { return m_Records; }
  CFixedPoint GetOffence() const { return m_Offence; }
  CFixedPoint GetDefence() const { return m_Defence; }

private:
  std::vector<SRecord> m_Records;
  CFixedPoint m_Offence = CFixedPoint::One();
  CFixedPoint m_Defence = CFixedPoint::One();
};

class CSubUnit : public CReferenceObject
{
public:
  // One per technology of the type's list, in its order; the value is the progress towards the next level.
  struct STechnologyEntry
  {
    const CTechnology* technology = nullptr;
    int32_t level = 0;
    CFixedPoint value;
  };
  using SCombatModifier = CCombatModifiers::SRecord;

  // An empty own type, full strengths and organisation; no id until AfterRead gives one.
  CSubUnit();
  CSubUnit(const CSubUnit&) = delete;
  CSubUnit& operator=(const CSubUnit&) = delete;
  // The name leaves its country's used names; the id leaves the registry.
  ~CSubUnit() override;

  virtual bool IsRegiment() const { return false; }
  virtual bool IsShip() const { return false; }
  virtual bool IsWing() const { return false; }

  // --- The own type and its technologies ---
  const CSubUnitDefinition& GetDefinition() const { return *m_Type; }
  // Takes the type as copied, appends an entry per technology of its list and takes its default morale.
  void SetDefinition(const CSubUnitDefinition& type);
  // Rebuilds the own type from the database type and the entries' levels; without keepStrength the strengths and
  // organisation are cut to the new maxima.
  void UpdateDefinition(bool keepStrength);
  // Another type in its place; shared technologies keep their levels and progress.
  void ChangeDefinition(const CSubUnitDefinition& type);
  // A ship's slot components from the model's slots.
  void ApplyHistoricalModel(const CHistoricalModel& model);
  const std::vector<STechnologyEntry>& GetTechnologyEntries() const { return m_Technologies; }
  // For a change of the entries: it clears the upgrade mark, the unit's too, and moves the unit's stamp.
  std::vector<STechnologyEntry>& GetTechnologyEntries();
  // The mark of the technology levels against which no entry was last found behind (0: not looked at since the
  // entries changed). The upgrade walk passes the sub-unit while its country's levels keep that mark.
  uint64_t GetUpgradeMark() const { return m_UpgradeMark; }
  void SetUpgradeMark(uint64_t mark) { m_UpgradeMark = mark; }
  // The entries as (technology, level) pairs, as the model lists compare them.
  TechnologyLevels GetTechnologyLevels() const;
  int32_t GetTechnologyLevelSum() const { return m_TechnologyLevelSum; }
  int32_t GetHistoricalModel() const { return m_HistoricalModel; }
  void SetHistoricalModel(int32_t index) { m_HistoricalModel = index; }
  // Owned; ships only.
  const std::vector<std::unique_ptr<CSubUnit>>& GetSlotComponents() const { return m_SlotComponents; }
  // The first slot component of a nuclear type, whose stock is the sub-unit's current ammunition in the
  // component's store; null for none.
  const CSubUnit* FindNuclearPayload() const;
  // A slot component of the type at the model given (none: the type as it is) and that level, appended.
  CSubUnit* AddSlotComponent(const CSubUnitDefinition& type, const CHistoricalModel* slotModel, int32_t level);
  bool IsTransportType() const;

  // --- Name, countries, places ---
  // The old name leaves the used names of GetCountry and the new one joins them.
  void SetName(const CString& name);
  const CString& GetName() const { return m_Name; }
  // The unit's controlling country; else the builder's (when set); else the owner's.
  CCountry* GetCountry() const;
  const CCountryTag& GetBuilderOrOwnerTag() const { return m_Builder.GetIndex() != 0 ? m_Builder : m_Owner; }
  const CCountryTag& GetOwnerTag() const { return m_Owner; }
  void SetOwnerTag(const CCountryTag& owner) { m_Owner = owner; }
  const CCountryTag& GetBuilderTag() const { return m_Builder; }
  void SetBuilderTag(const CCountryTag& builder) { m_Builder = builder; }
  CProvince* GetHomeProvince() const { return m_Home; }
  void SetHomeProvince(CProvince* home) { m_Home = home; }
  CUnit* GetUnit() const { return m_Unit; }
  // Moves the stamps of the unit left and the unit joined, and clears the joined one's upgrade mark.
  void SetUnit(CUnit* unit);
  CUnit* GetListHolder() const { return m_ListHolder; }
  void SetListHolder(CUnit* holder) { m_ListHolder = holder; }
  // Held by id: a sinker that is gone reads as null.
  void SetSunkBy(const CSubUnit* sinker);
  CSubUnit* GetSunkBy() const;
  void SetLinkedSubUnit(const CSubUnit* linked);
  CSubUnit* GetLinkedSubUnit() const;
  bool IsPride() const { return m_Pride; }
  void SetPride(bool pride) { m_Pride = pride; }
  bool IsReady() const { return m_Ready; }
  void SetReady(bool ready) { m_Ready = ready; }
  bool IsKnockedOut() const { return m_KnockedOut; }
  void SetKnockedOut(bool knockedOut) { m_KnockedOut = knockedOut; }
  int32_t GetSlotLevel() const { return m_SlotLevel; }

  // --- Strengths, organisation, experience (subunitvalues.cpp) ---
  CFixedPoint GetManpowerStrength() const { return m_ManpowerStrength; }
  // Asks for the lines of the own type's pointer and the manpower strength, ahead of a walk that reads them.
  void PrefetchManpower() const
  {
    PrefetchForRead(&m_Type);
    PrefetchForRead(&m_ManpowerStrength);
  }
  CFixedPoint GetEquipmentStrength() const { return m_EquipmentStrength; }
  CFixedPoint GetHighestManpowerStrength() const { return m_HighestManpowerStrength; }
  CFixedPoint GetHighestEquipmentStrength() const { return m_HighestEquipmentStrength; }
  // The type's maxima, never below 0.001.
  CFixedPoint GetMaxManpowerStrength() const;
  CFixedPoint GetMaxEquipmentStrength() const;
  virtual CFixedPoint GetStrengthRatio() const = 0;
  // 1.000; a regiment's strength point is 100 men.
  virtual CFixedPoint GetMenPerStrength() const { return CFixedPoint::One(); }
  // Bounded to 0 .. the maximum; the highest strength follows.
  void SetManpowerStrength(CFixedPoint strength);
  void SetEquipmentStrength(CFixedPoint strength);
  void RaiseHighestStrength();
  // Strengths and organisation lowered to their maxima where above, the highest strengths restarted from them:
  // a sub-unit of a model once read, and a start unit of the order of battle (whose blocks seldom give strengths).
  void LimitToMaxima();
  CFixedPoint GetOrganisation() const { return m_Organisation; }
  // Never below 0; answers what it stored.
  CFixedPoint SetOrganisation(CFixedPoint organisation);
  CFixedPoint GetCurrentMorale() const { return m_CurrentMorale; }
  void SetCurrentMorale(CFixedPoint morale) { m_CurrentMorale = morale; }
  // With the pride's 10.000.
  CFixedPoint GetExperience() const;
  // Never above 100.000.
  void AddExperience(CFixedPoint experience);
  void SetExperience(CFixedPoint experience);
  // The leader bonus of the army above (scaled by its headquarters' reach) on CalcMaxOrganisation.
  CFixedPoint GetMaxOrganisation() const;
  // The leader bonus the unit's organisation rules give.
  CFixedPoint GetLeaderOrganisationBonus() const;
  // The type's organisation; once the game runs, with the bonus and the country's (and unit's) modifier.
  CFixedPoint CalcMaxOrganisation(CFixedPoint bonus) const;
  // Enough strength, and organisation or the unit's no-retreat order.
  bool IsFitForCombat() const;

  // --- Combat values ---
  void ClearCombatModifiers() { m_CombatModifiers.Clear(); }
  void AddCombatModifier(int32_t kind, CFixedPoint offence, CFixedPoint defence)
  {
    m_CombatModifiers.Add(kind, offence, defence);
  }
  const std::vector<SCombatModifier>& GetCombatModifiers() const { return m_CombatModifiers.GetRecords(); }
  CFixedPoint GetOffenceMultiplier() const { return m_CombatModifiers.GetOffence(); }
  CFixedPoint GetDefenceMultiplier() const { return m_CombatModifiers.GetDefence(); }
  // Whether a hit aimed at the sub-unit lands: whole defence points avoid with the base chance, after them the
  // no-defence chance. Two draws of the game generator.
  bool IsHit(CFixedPoint defence);
  int32_t GetDefencePointsUsed() const { return m_DefencePointsUsed; }
  void SetDefencePointsUsed(int32_t used) { m_DefencePointsUsed = used; }
  CFixedPoint GetTargetingScore() const;
  // The type's distance, shortened by rain where the unit stands.
  CFixedPoint GetDistance() const;
  // The longest "range" among the slot components of the weapon category (a keyword such as "naval" or "ASW");
  // 0 without one.
  CFixedPoint GetWeaponRange(int32_t category) const;
  // The sensors of the working slot components of the kind ("naval", "ASW" or "AEW"), summed: their surface
  // radar range, sonar range or air detection; 0 for another kind.
  CFixedPoint GetModuleValue(int32_t kind) const;
  // The longest "range" of the working slot components of the category; 0 without one.
  CFixedPoint GetWorkingWeaponRange(int32_t category) const;
  // A "naval" slot component, intact or not, reaches the distance with a salvo above 0 and its store still holds
  // a whole missile.
  bool HasSalvoInRange(CFixedPoint distance) const;
  CFixedPoint GetCurrentDistance() const { return m_CurrentDistance; }
  void SetCurrentDistance(CFixedPoint distance) { m_CurrentDistance = distance; }

  // --- Damage, regain, reinforcement, supply ---
  void AddManpowerDamage(CFixedPoint damage) { m_PendingManpowerDamage += damage; }
  void AddEquipmentDamage(CFixedPoint damage) { m_PendingEquipmentDamage += damage; }
  // Doubled at no morale; taken from the men of a unit that fights to the death.
  void AddOrganisationDamage(CFixedPoint damage);
  CFixedPoint GetPendingManpowerDamage() const { return m_PendingManpowerDamage; }
  CFixedPoint GetPendingEquipmentDamage() const { return m_PendingEquipmentDamage; }
  CFixedPoint GetPendingOrganisationDamage() const { return m_PendingOrganisationDamage; }
  bool IsDestroyedByPendingDamage() const;
  // Applies and clears the pending damage; answers the men lost.
  CFixedPoint ApplyPendingDamage();
  void RegainOrganisation(CFixedPoint amount, CFixedPoint bonus);
  bool NeedsReinforcement() const;
  // Money a day.
  CFixedPoint GetReinforcementCost() const;
  CFixedPoint GetSupplyConsumption(bool ignoreLeader) const;
  CFixedPoint GetFuelConsumption(bool ignoreLeader) const;
  // Stores 0, 1, 2.
  CFixedPoint GetCurrentAmmunition(int32_t store) const;
  CFixedPoint GetAmmunitionCapacity(int32_t store) const;
  void SetCurrentAmmunition(int32_t store, CFixedPoint amount);
  void SetAmmunitionCapacity(int32_t store, CFixedPoint amount);
  // Without bound.
  void UseAmmunition(int32_t store, CFixedPoint amount);
  void SumTechnologyLevels();

  // --- The block ---
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The id (a new one for none, the unit counter raised past a read one), the model and the own type.
  void AfterRead() override;

  static constexpr int32_t AMMUNITION_STORES = CHistoricalModel::AMMUNITION_STORES;

protected:
  void ClearSlotComponents() { m_SlotComponents.clear(); }
  // The country whose models the sub-unit's model indexes name: the builder's when set, else GetCountry.
  CCountry* GetModelCountry() const;

private:
  void ReadSlotData(ScriptReader& reader);
  void ReadTechnology(ScriptReader& reader);
  void WriteSlotData(ScriptWriter& writer, const CSubUnit& component) const;
  void WriteTechnology(ScriptWriter& writer, const STechnologyEntry& entry) const;
  // The amount becomes the current ammunition and the capacity of the store.
  void FillAmmunition(int32_t store, CFixedPoint amount);
  // Moves the unit's sub-unit stamp; a change of the entries clears the upgrade marks too.
  void NoteChange(bool entries);

  // What the day's and the hour's walks over every sub-unit read lies together, in the object's first lines.
  CFixedPoint m_ManpowerStrength = CFixedPoint(100);
  CFixedPoint m_EquipmentStrength = CFixedPoint(100);
  std::shared_ptr<const CSubUnitDefinition> m_Type;
  CUnit* m_Unit = nullptr;
  CFixedPoint m_Organisation = CFixedPoint(100);
  int32_t m_TechnologyLevelSum = 0;
  uint64_t m_UpgradeMark = 0;
  CFixedPoint m_CurrentMorale;
  CFixedPoint m_HighestManpowerStrength;
  CFixedPoint m_HighestEquipmentStrength;
  CCountryTag m_Builder;
  CFixedPoint m_Experience;
  CCombatModifiers m_CombatModifiers;
  CProvince* m_Home = nullptr;
  CString m_Name;
  std::vector<STechnologyEntry> m_Technologies;
  std::vector<std::unique_ptr<CSubUnit>> m_SlotComponents;
  CCountryTag m_Owner;
  // The country the name was registered with, which it leaves again.
  CCountryTag m_NameCountry;
  CID m_SunkBy;
  bool m_Reserve = false;
  bool m_Pride = false;
  CFixedPoint m_PendingEquipmentDamage;
  CFixedPoint m_PendingManpowerDamage;
  CFixedPoint m_PendingOrganisationDamage;
  CUnit* m_ListHolder = nullptr;
  CID m_LinkedSubUnit;
  int32_t m_DefencePointsUsed = 0;
  CFixedPoint m_CurrentDistance;
  int32_t m_HistoricalModel = -1;
  bool m_Ready = true;
  std::array<CFixedPoint, AMMUNITION_STORES> m_CurrentAmmunition{};
  std::array<CFixedPoint, AMMUNITION_STORES> m_AmmunitionCapacity{};
  bool m_KnockedOut = false;

protected:
  int32_t m_SlotLevel = 0;
};

class CRegiment : public CSubUnit
{
public:
  bool IsRegiment() const override { return true; }
  // Manpower weighed by softness, equipment by the rest.
  CFixedPoint GetStrengthRatio() const override;
  CFixedPoint GetMenPerStrength() const override { return CFixedPoint(100); }
};

class CShip : public CSubUnit
{
public:
  CShip();
  // The slot components go first, then the carrier base, whose air units are left without a base.
  ~CShip() override;
  bool IsShip() const override { return true; }
  CFixedPoint GetStrengthRatio() const override;
  CUnitBaseCarrier& GetCarrierBase() const { return *m_CarrierBase; }
  void SetSlotLevel(int32_t level) { m_SlotLevel = level; }
  // The sub-unit's block, then "air" for each air group of its country on its carrier base.
  void WriteMembers(ScriptWriter& writer) const override;
  // An "air" block is an air group on the carrier, below the ship's fleet; one on a ship in no unit is dropped.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The weapon record of the ship's fire.
  // The weapon mode the naval fire chose: 0 none, 1 naval guns, 2 missile salvoes, 3 anti-submarine weapons.
  int32_t GetAttackKind() const { return m_AttackKind; }
  void SetAttackKind(int32_t kind) { m_AttackKind = kind; }
  int32_t GetSalvoes() const { return m_Salvoes; }
  int32_t GetWeaponIndex() const { return m_WeaponIndex; }
  // The sub-unit the naval combat pairs it with; null id for none.
  const CID& GetTargetReference() const { return m_TargetReference; }
  void SetTargetReference(const CID& id) { m_TargetReference = id; }

private:
  void ReadCarriedAir(ScriptReader& reader);

  std::unique_ptr<CUnitBaseCarrier> m_CarrierBase;
  int32_t m_AttackKind = 0;
  int32_t m_Salvoes = 0;
  int32_t m_WeaponIndex = -1;
  CID m_TargetReference;
};

class CWing : public CSubUnit
{
public:
  bool IsWing() const override { return true; }
  CFixedPoint GetStrengthRatio() const override;
  bool IsNuclear() const { return m_Nuclear; }
  void SetNuclear(bool nuclear) { m_Nuclear = nuclear; }
  int32_t GetNukes() const { return m_Nukes; }
  void SetNukes(int32_t nukes) { m_Nukes = nukes; }
  // "nukes" after the sub-unit's block, while the wing carries nuclear weapons.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  bool m_Nuclear = false;
  int32_t m_Nukes = 0;
};

// The class of the type's kind, of that type: a ship for a naval type, a wing for an air type, else a regiment.
std::unique_ptr<CSubUnit> CreateSubUnit(const CSubUnitDefinition& type);
// The empty sub-unit of the type's kind, before any type is set.
std::unique_ptr<CSubUnit> CreateSubUnitOfClass(const CSubUnitDefinition& type);

// The Lua class "CModelDataBase": GetNumOfSlots and GetSlot of a country's current model of a type.
const SLuaClass& GetModelDataBaseLuaClass();
// The number of slots of the country's current model of the type; 0 without one.
int32_t GetNumOfSlots(const CSubUnitDefinition& type, const CCountryTag& country);
// Slot i of that model; null without a model or outside its slots.
const CSlotData* GetSlot(const CSubUnitDefinition& type, const CCountryTag& country, int32_t i);

// CRebelType: a kind of rebels: the unit type its armies are made of, the ideology it stands for, whether it
// fights for a lost nation's independence, how likely it rises in a province, how its armies weigh targets,
// what its sieges and enforced demands do, and the flags of its campaign. CRebelTypeDataBase: the types of the
// rebel types file in file order, found by key, and the type that rises in a province. What reads a type's
// block and judges a province is defined with the game state (state/rebeltypes.cpp), as this folder sees
// neither scripts' conditions nor provinces.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAndTrigger;
class CEffect;
class CIdeology;
class CMeanTimeToHappen;
class CProvince;
class CSubUnitDefinition;
class ScriptReader;
struct CEventScope;

class CRebelType : public CPersistent
{
public:
  CRebelType(const CString& key, int32_t keyToken);
  ~CRebelType() override;
  CRebelType(const CRebelType&) = delete;
  CRebelType& operator=(const CRebelType&) = delete;

  const CString& GetKey() const { return m_Key; }
  int32_t GetKeyToken() const { return m_KeyToken; }
  // The localised key + "_title".
  CString GetTitle() const;
  // Localisation keys the faction fills with its own placeholders.
  CString GetNameKey() const { return m_Key + "_name"; }
  CString GetDescKey() const { return m_Key + "_desc"; }
  CString GetArmyKey() const { return m_Key + "_army"; }

  CFixedPoint EvaluateSpawnChance(const CEventScope& scope) const;
  CFixedPoint EvaluateMovement(const CEventScope& scope) const;
  bool IsSiegeWon(const CEventScope& scope) const;
  void ExecuteSiegeWonEffect(CEventScope& scope) const;
  CString GetSiegeWonEffectText(const CEventScope& scope) const;
  bool CanEnforce(const CEventScope& scope) const;
  void ExecuteDemandsEnforcedEffect(CEventScope& scope) const;
  // Trimmed of blanks, tabs and new lines at both ends.
  CString GetDemandsEnforcedEffectText(const CEventScope& scope) const;

  // "area" other than "nation" (or missing).
  bool IsAreaWide() const { return m_AreaWide; }
  // The null ideology or sub-unit type when the file names none that exists.
  const CIdeology* GetIdeology() const { return m_Ideology; }
  const CSubUnitDefinition* GetUnitType() const { return m_UnitType; }
  bool HasDefection() const { return m_Defection; }
  // "independence" with any value but "none".
  bool HasIndependence() const { return m_Independence; }
  // Months.
  int32_t GetDefectDelay() const { return m_DefectDelay; }
  bool IsResilient() const { return m_Resilient; }
  bool IsReinforcing() const { return m_Reinforcing; }
  bool IsSmart() const { return m_Smart; }
  bool IsAutoConvert() const { return m_AutoConvert; }
  bool IsUnitTransfer() const { return m_UnitTransfer; }
  CFixedPoint GetSupported() const { return m_Supported; }

  // The members of the type's block; a key the type does not take is passed over whole.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The nation the rebels would free in the province: the best scored of its core nations and of the nations
  // whose capital lies in or next to it that own nothing now; the null tag for none or a type without
  // independence.
  CCountryTag FindIndependenceTag(const CProvince* province) const;

private:
  CString m_Key;
  int32_t m_KeyToken = 0;
  std::shared_ptr<CMeanTimeToHappen> m_SpawnChance;
  std::shared_ptr<CMeanTimeToHappen> m_MovementEvaluation;
  std::shared_ptr<CAndTrigger> m_SiegeWonTrigger;
  std::shared_ptr<CAndTrigger> m_CanEnforceTrigger;
  std::shared_ptr<CEffect> m_SiegeWonEffect;
  std::shared_ptr<CEffect> m_DemandsEnforcedEffect;
  bool m_AreaWide = true;
  const CIdeology* m_Ideology = nullptr;
  const CSubUnitDefinition* m_UnitType = nullptr;
  bool m_Defection = false;
  bool m_Independence = false;
  int32_t m_DefectDelay = 0;
  bool m_Resilient = false;
  bool m_Reinforcing = false;
  bool m_Smart = false;
  bool m_AutoConvert = false;
  bool m_UnitTransfer = false;
  CFixedPoint m_Supported;
};

class CRebelTypeDataBase
{
public:
  static CRebelTypeDataBase* GetInstance();

  // Every top-level key of the file becomes a type that reads its block; a key met again makes a second type,
  // which look-ups by key then find. One "Rebel Type #n tag = key" line per type follows on the setup log.
  void Load(ScriptReader& reader);
  // Null for a key no type has.
  CRebelType* GetRebelType(const CString& key) const;
  int32_t GetCount() const { return static_cast<int32_t>(m_Types.size()); }
  const std::vector<std::unique_ptr<CRebelType>>& GetTypes() const { return m_Types; }
  void Clear() { m_Types.clear(); }
  // The type with the largest spawn chance for the province (the controller's scope), the first in file order on
  // a tie; a type seeking independence only where it finds a nation to free; none scoring above 0 gives null.
  // Rebels holding the province keep the type of their faction there. Draws nothing.
  CRebelType* SelectRebelType(const CProvince& province) const;

private:
  std::vector<std::unique_ptr<CRebelType>> m_Types;
};

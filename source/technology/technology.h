// The technologies of the technology files, their categories ("theoretical" and "practical" fields) and folders
// (the tabs of the technology screen), each with a null object at index 0, held by the technology database. The
// database is filled in two phases: "technology.txt" (categories and folders), then the technology files, read
// twice so that conditions may name technologies defined later.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "config/scriptdatabase.h"
#include "modifier/staticmodifier.h"
#include "technology/investmentinitialcost.h"
#include "technology/techstatistics.h"
#include "trigger/grouptrigger.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CBuilding;
class CEconomyBuildingTemplate;
class CSubUnitDefinition;
class ScriptReader;
template <typename T> class CArray;

class CTechnologyCategory
{
public:
  // The key becomes a keyword of the data language; its texts are looked up once here.
  CTechnologyCategory(const CString& key, int32_t index, bool theoretical);
  virtual CString GetName() const { return m_Name; }
  virtual CString GetShortName() const { return m_ShortName; }
  virtual bool IsValid() const { return true; }
  ~CTechnologyCategory() = default;

  const CString& GetKey() const { return m_Key; }
  int32_t GetIndex() const { return m_Index; }
  int32_t GetToken() const { return m_Token; }
  bool IsTheoretical() const { return m_Theoretical; }
  // "<key>_modifier", the country modifier that speeds the category's research; made once, read every day.
  const CString& GetModifierKey() const { return m_ModifierKey; }

private:
  int32_t m_Token;
  CString m_Key;
  CString m_Name;
  CString m_ShortName;
  CString m_ModifierKey;
  int32_t m_Index;
  bool m_Theoretical;
};

class CNullTechnologyCategory : public CTechnologyCategory
{
public:
  CNullTechnologyCategory() : CTechnologyCategory("nocategory", 0, false) {}
  bool IsValid() const override { return false; }
};

class CTechnologyFolder
{
public:
  CTechnologyFolder(const CString& key, int32_t index);
  virtual CString GetName() const { return m_Name; }
  virtual CString GetShortName() const { return m_ShortName; }
  virtual bool IsValid() const { return true; }
  ~CTechnologyFolder() = default;

  const CString& GetKey() const { return m_Key; }
  // The display name, kept for the texts that name folders.
  const CString& GetNameText() const { return m_Name; }
  int32_t GetIndex() const { return m_Index; }
  int32_t GetToken() const { return m_Token; }
  // "<key>_time", the country modifier of its technologies' research time.
  const CString& GetTimeKey() const { return m_TimeKey; }

private:
  int32_t m_Token;
  CString m_Key;
  CString m_Name;
  CString m_ShortName;
  CString m_TimeKey;
  int32_t m_Index;
};

class CNullTechnologyFolder : public CTechnologyFolder
{
public:
  CNullTechnologyFolder() : CTechnologyFolder("noFolder", 0) {}
  bool IsValid() const override { return false; }
};

class CTechnology : public CTechStatistics
{
public:
  // The key becomes a keyword of the data language; the name is looked up once here. One modifier slot per
  // level 0 .. MAXLEVEL_TECHNOLOGY and one build modifier per unit type of the loaded unit types.
  CTechnology(const CString& key, int32_t index);
  ~CTechnology() override;

  const CString& GetKey() const { return m_Key; }
  int32_t GetIndex() const { return m_Index; }
  int32_t GetToken() const { return m_Token; }
  // "<key>_cost" and "<key>_time", the country modifiers of its research, read every research day.
  const CString& GetCostKey() const { return m_CostKey; }
  const CString& GetTimeKey() const { return m_TimeKey; }
  // The display name.
  const CString& GetName() const { return m_Name; }
  // The localised text of the key and "_short", looked up at each call.
  CString GetShortName() const;
  virtual bool IsValid() const { return true; }

  CFixedPoint GetCost() const { return m_Cost; }
  CFixedPoint GetTime() const { return m_Time; }
  int32_t GetMaxLevel() const { return m_MaxLevel; }
  bool IsMultilevel() const { return m_Multilevel; }
  bool CanUpgrade() const { return m_CanUpgrade; }
  bool IsChange() const { return m_Change; }
  bool IsDoctrine() const { return m_Doctrine; }
  const CTechnologyFolder* GetFolder() const { return m_Folder; }
  const std::vector<const CTechnologyCategory*>& GetCategories() const { return m_Categories; }
  const CInvestmentInitialCost& GetInitialCost() const { return m_InitialCost; }
  const CAndTrigger& GetResearchCondition() const { return m_ResearchCondition; }
  // Null for a level without its own condition.
  const CAndTrigger* GetLevelCondition(int32_t level) const;
  // What reaching the level adds to its country's total; null for a level without one or outside the slots.
  const CStaticModifier* GetLevelModifier(int32_t level) const;
  // For code that builds technologies without files (tests, benchmarks): the level's modifier, made when
  // missing; the slots grow to the level. Null for a negative level.
  CStaticModifier* AddLevelModifier(int32_t level);
  // Null for a level without statistics of its own.
  const CTechStatistics* GetLevelStatistics(int32_t level) const;
  const std::vector<CSubUnitDefinition*>& GetEnabledUnitTypes() const { return m_EnabledUnitTypes; }
  const std::vector<CBuilding*>& GetEnabledBuildings() const { return m_EnabledBuildings; }
  const std::vector<CEconomyBuildingTemplate*>& GetEnabledEconomyBuildings() const { return m_EnabledEconomyBuildings; }
  // Per unit type index; 0 outside the unit types.
  CFixedPoint GetBuildCostModifier(int32_t unitType) const;
  CFixedPoint GetBuildTimeModifier(int32_t unitType) const;
  // The unit-type changes given at the top level, the first per unit type.
  const std::vector<CSubUnitDefinition*>& GetUnitChanges() const { return m_UnitChanges; }
  // The changes of the level, one per unit type; empty for a level without.
  const std::vector<std::unique_ptr<CSubUnitDefinition>>& GetLevelUnitChanges(int32_t level) const;
  const CSubUnitDefinition* GetSingleUnitType() const { return m_SingleUnitType; }
  // Every technology needed first, with its level; filled by PostRead.
  const CRequirements& GetRequirements() const { return m_Requirements; }
  void SetRequirement(const CTechnology& technology, int32_t level) { m_Requirements[&technology] = level; }

  // A unit type that one of its unit-type changes names, or that a changed type is installed to.
  bool AffectsUnitType(const CSubUnitDefinition& type) const;

  // Whether the country of the tag may start the next level: a level remains, the research condition and the
  // next level's condition hold for it, and its stockpile holds the initial cost. False for a tag without a
  // country.
  bool CanResearch(const CCountryTag& tag) const;
  // The money a day that researching every requirement at the speed would cost the country of the index (the
  // country's cost basis of each at that speed); each requirement summed adds one to the count.
  CFixedPoint GetRequirementsCost(int32_t country, int32_t speed, int32_t& count) const;
  // The same over the requirements the country still has a level to research in.
  CFixedPoint GetOpenRequirementsCost(int32_t country, int32_t speed, int32_t& count) const;

  // The first pass over the technology's block.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The second pass: the conditions and the maximum level; every other key as in the first pass where it
  // reaches the statistics, else passed over. Multilevel follows the maximum level afterwards.
  void ReadSecondPass(ScriptReader& reader);
  // Collects the requirements, on a scope without a country.
  void PostRead();

private:
  class CSecondPass;
  void ReadLevelEffects(ScriptReader& reader);
  void ReadLevelEffect(ScriptReader& reader, int32_t level);
  void ReadActivateBuilding(ScriptReader& reader);
  void ReadModifiers(ScriptReader& reader, std::vector<CFixedPoint>& modifiers);
  // A unit-type change block of the key; null when the key names no unit type.
  std::unique_ptr<CSubUnitDefinition> ReadUnitChange(ScriptReader& reader);
  void ReadMemberSecondPass(ScriptReader& reader, int32_t key);
  void CheckId(ScriptReader& reader);
  void RaiseAssertion(const char* message) const;
  CFixedPoint SumRequirementsCost(int32_t country, int32_t speed, int32_t& count, bool openOnly) const;

  std::vector<CEconomyBuildingTemplate*> m_EnabledEconomyBuildings;
  std::vector<std::unique_ptr<CSubUnitDefinition>> m_UnitChangeStore;
  CInvestmentInitialCost m_InitialCost;
  std::vector<const CTechnologyCategory*> m_Categories;
  int32_t m_Token;
  CString m_Key;
  CString m_CostKey;
  CString m_TimeKey;
  CString m_Name;
  int32_t m_Index;
  CAndTrigger m_ResearchCondition;
  bool m_Change = true;
  bool m_Doctrine = false;
  std::vector<std::unique_ptr<CStaticModifier>> m_LevelModifiers;
  const CTechnologyFolder* m_Folder;
  std::map<int32_t, std::vector<std::unique_ptr<CSubUnitDefinition>>> m_LevelUnitChanges;
  std::vector<CSubUnitDefinition*> m_UnitChanges;
  std::map<int32_t, std::unique_ptr<CAndTrigger>> m_LevelConditions;
  std::map<int32_t, std::vector<CSubUnitDefinition*>> m_LastLevelUnitChanges;
  std::map<int32_t, std::unique_ptr<CTechStatistics>> m_LevelStatistics;
  std::vector<CFixedPoint> m_BuildCostModifiers;
  std::vector<CFixedPoint> m_BuildTimeModifiers;
  std::vector<CSubUnitDefinition*> m_EnabledUnitTypes;
  std::vector<CBuilding*> m_EnabledBuildings;
  bool m_CanUpgrade = true;
  CFixedPoint m_Cost = CFixedPoint(100);
  CFixedPoint m_Time = CFixedPoint(100);
  bool m_Multilevel = false;
  int32_t m_MaxLevel = 1;
  CRequirements m_Requirements;
  const CSubUnitDefinition* m_SingleUnitType = nullptr;
};

class CNullTechnology : public CTechnology
{
public:
  CNullTechnology() : CTechnology("notech", 0) {}
  bool IsValid() const override { return false; }
};

class CTechnologyDataBase
{
public:
  // Opens one technology file by its path; a new reader for each pass.
  using FileOpener = std::function<std::unique_ptr<ScriptReader>(const CString& path)>;

  // Created on first use.
  static CTechnologyDataBase* GetInstance();
  // At the program's end (or a test's).
  static void DestroyInstance();

  // "technology.txt": empties the database, then reads the categories and the folders; deletes the reader.
  void ReadTopObject(std::unique_ptr<ScriptReader> reader);
  // Every ".txt" file of the technologies folder, sorted, a mod's in place of the game's of the same name.
  void Load();
  // The same over the files given, in their order.
  void Load(const CArray<CString>& paths, const FileOpener& open);
  // Back to the null objects alone.
  void Clear();

  // Exact key; null when none has it ("notech", "nocategory" and "noFolder" name the null objects).
  CTechnology* GetTechnology(const CString& key) const { return m_Technologies.Find(key); }
  CTechnologyCategory* GetCategory(const CString& key) const { return m_Categories.Find(key); }
  CTechnologyFolder* GetFolder(const CString& key) const { return m_Folders.Find(key); }
  // The null object included.
  int32_t GetTechnologyCount() const { return m_Technologies.GetCount(); }
  int32_t GetCategoryCount() const { return m_Categories.GetCount(); }
  int32_t GetFolderCount() const { return m_Folders.GetCount(); }
  // Null outside 0 .. count - 1: indexes come from saves and peers.
  CTechnology* GetTechnologyByIndex(int32_t index) const { return m_Technologies.GetByIndex(index); }
  CTechnologyCategory* GetCategoryByIndex(int32_t index) const { return m_Categories.GetByIndex(index); }
  CTechnologyFolder* GetFolderByIndex(int32_t index) const { return m_Folders.GetByIndex(index); }
  // In index order, the null object first.
  const std::vector<CTechnology*>& GetTechnologies() const { return m_Technologies.GetEntries(); }
  const std::vector<CTechnologyCategory*>& GetCategories() const { return m_Categories.GetEntries(); }
  // The folder's index; -1 for a key that names none.
  int32_t GetFolderIndex(const CString& key) const;

  // For code that builds technologies without files (tests, benchmarks): appended at the next index.
  CTechnology* AddTechnology(const CString& key);
  CTechnologyCategory* AddCategory(const CString& key, bool theoretical);
  CTechnologyFolder* AddFolder(const CString& key);

private:
  CTechnologyDataBase();

  TScriptDataBase<CTechnology> m_Technologies;
  TScriptDataBase<CTechnologyCategory> m_Categories;
  TScriptDataBase<CTechnologyFolder> m_Folders;
};

CNullTechnology* GetNullTechnology();
CNullTechnologyCategory* GetNullTechnologyCategory();
CNullTechnologyFolder* GetNullTechnologyFolder();

// The Lua faces: the namespace "CTechnologyDataBase" (GetTechnology, GetFolderIndex, GetCategories,
// GetTechnologies) and the classes "CTechnology", "CTechnologyCategory" and "CTechnologyFolder".
const SLuaClass& GetTechnologyDataBaseLuaClass();
const SLuaClass& GetTechnologyLuaClass();
const SLuaClass& GetTechnologyCategoryLuaClass();
const SLuaClass& GetTechnologyFolderLuaClass();

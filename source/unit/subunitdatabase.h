// CSubUnitDataBase: every unit type of the unit files, by key and by index (the null type "---" at index 0),
// the types the game's code names by key, and the types each type may be upgraded to.
#pragma once

#include "config/scriptdatabase.h"
#include "core/array.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "unit/subunitdefinition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ScriptReader;
class ScriptToken;

// The types the game's code names, in the order their keys are compared.
enum ENamedSubUnit : int32_t
{
  NAMED_INFANTRY_BRIGADE,
  NAMED_MOTORIZED_BRIGADE,
  NAMED_LIGHT_MECHANIZED_BRIGADE,
  NAMED_HEAVY_MECHANIZED_BRIGADE,
  NAMED_BERGSJAEGER_BRIGADE,
  NAMED_MARINE_BRIGADE,
  NAMED_ARMOR_BRIGADE,
  NAMED_ARMORED_ENGINEER_BRIGADE,
  NAMED_POLICE_BRIGADE,
  NAMED_MILITIA_BRIGADE,
  NAMED_HQ_BRIGADE,
  NAMED_CAVALRY_BRIGADE,
  NAMED_ANTI_TANK_BRIGADE,
  NAMED_ALL_TERRAIN_VEHICLES,
  NAMED_AIR_CAV_BRIGADE,
  NAMED_CAS,
  NAMED_CAG_ATTACK,
  NAMED_CAG_FIGHTER,
  NAMED_CAG_MLTR,
  NAMED_CAG_VTOL,
  NAMED_BOMBER_STRATEGIC,
  NAMED_BOMBER_MARITIME,
  NAMED_BOMBER_STRIKE,
  NAMED_BOMBER_ANTISUB,
  NAMED_FIGHTER,
  NAMED_MULTI_ROLE,
  NAMED_TRANSPORT_SHIP,
  NAMED_TRANSPORT_PLANE,
  NAMED_HELO_CAS,
  NAMED_HELO_GUNSHIP,
  NAMED_HELO_MARITIME,
  NAMED_SUBMARINE,
  NAMED_ATTACK_SUBMARINE,
  NAMED_GUIDED_SUBMARINE,
  NAMED_NUCLEAR_SUBMARINE,
  NAMED_NUCLEAR_GUIDED_SUBMARINE,
  NAMED_BATTLESHIP,
  NAMED_NUCLEAR_BATTLECRUISER,
  NAMED_CRUISER,
  NAMED_MISSILE_CRUISER,
  NAMED_NUCLEAR_MISSILE_CRUISER,
  NAMED_DESTROYER,
  NAMED_MISSILE_DESTROYER,
  NAMED_MISSILE_FRIGATE,
  NAMED_MISSILE_BOAT,
  NAMED_CARRIER,
  NAMED_SUPERCARRIER,
  NAMED_HELICOPTER_CARRIER,
  NAMED_LR_AS_COMPLEX,
  NAMED_MR_AA_COMPLEX,
  NAMED_AWACS_AIR_PLANE,
  NAMED_RECON_PLANE,
  NAMED_BALLISTIC_MISSILE_SUBMARINE,
  NAMED_ICBM_COMPLEX,
  NAMED_SLBM_COMPLEX,
  NAMED_TLAM_COMPLEX,
  NAMED_SUB_UNIT_COUNT,
};

class CSubUnitDataBase
{
public:
  // Opens one unit file by its path; the reader is deleted after its pass.
  using FileOpener = std::function<std::unique_ptr<ScriptReader>(const CString& path)>;

  CSubUnitDataBase();

  // Reads every ".txt" file directly in the units folder (a mod's file in place of the game's of the same
  // name), then the upgrades file when a reader is given. What was loaded before is gone.
  void LoadUnitTypes(std::unique_ptr<ScriptReader> upgrades);
  // The same over the files given, in their order.
  void LoadUnitTypes(const CArray<CString>& paths, const FileOpener& open, std::unique_ptr<ScriptReader> upgrades);

  // The model files of "units/models" (".txt"), once the countries exist: a file whose name starts with a
  // country's tag refills or appends models of that country, entry "<type>.<index>" by entry; then each "ZZZ"
  // file's entries set the levels and values of model <index> of every country without a file of its own. Then
  // every model that lacks a technology of its type is logged.
  void LoadModels();
  void LoadModels(const CArray<CString>& paths, const FileOpener& open);
  // The slot files of "units/slots" (".txt"), after the models, walked token by token: under an entry
  // "<type>.<index>" each "slotdata" block joins that model of the file's country and stores its ammunition
  // in the component's model; a "ZZZ" file's slots join model <index> of every country without a slot file.
  void LoadSlots();
  void LoadSlots(const CArray<CString>& paths, const FileOpener& open);

  // Exact key (case-sensitive); the last loaded of a repeated key. Null when none has it.
  CSubUnitDefinition* GetSubUnit(const CString& key) const { return m_Types.Find(key); }
  // Null outside 0 .. count - 1: indexes come from saves and peers.
  CSubUnitDefinition* GetSubUnitByIndex(int32_t index) const { return m_Types.GetByIndex(index); }
  // As GetSubUnit, for scripts: an unknown key is logged as a bad query.
  CSubUnitDefinition* GetSubUnitForLua(const CString& key) const;
  // The null type included.
  int32_t GetCount() const { return m_Types.GetCount(); }
  // Every type in load order, the null type first.
  const std::vector<CSubUnitDefinition*>& GetSubUnitList() const { return m_Types.GetEntries(); }
  // The type of that key; the null type until a unit file defines it.
  CSubUnitDefinition* GetNamedSubUnit(ENamedSubUnit name) const { return m_Named[name]; }
  static const char* GetNamedKey(ENamedSubUnit name);
  // The indexes of the types that one may be upgraded to, directly or through others; empty outside the index.
  const std::vector<int32_t>& GetUpgrades(int32_t index) const;
  // The type that stands for this one when a unit counter counts its sub-units by kind.
  int32_t GetRepresentativeTypeIndex(int32_t index) const;

  // The type that replaces one no longer available; null when there is none.
  const CSubUnitDefinition* GetReplacementSubUnit(const CSubUnitDefinition& unavailable) const
  {
    return unavailable.GetReplacement();
  }

private:
  // The unit type of a model file's entry key "<type>.<index>", its two pieces and the index; null, with the
  // error line of that kind of file, when the key does not split in two or names no unit type.
  const CSubUnitDefinition* FindEntryType(const ScriptToken& key, const CString& path, const char* file,
                                          std::string& typeKey, std::string& indexText, int32_t& index) const;
  void Clear();
  // The first pass of one file: its types, in the index and by key. Answers how many it made.
  int32_t ReadUnitFile(ScriptReader& reader);
  // The second pass: every "install_to" block of the file goes to the type of its first key.
  void ReadInstallToBlocks(ScriptReader& reader);
  void ReadUpgrades(ScriptReader& reader);
  void CloseUpgrades();
  int32_t NamedIndex(ENamedSubUnit name) const { return m_Named[name]->GetIndex(); }

  TScriptDataBase<CSubUnitDefinition> m_Types;
  CSubUnitDefinition* m_Named[NAMED_SUB_UNIT_COUNT];
  std::vector<std::vector<int32_t>> m_Upgrades;
};

// Created empty on first use.
CSubUnitDataBase* GetSubUnitDataBase();
// At the program's end (or a test's).
void DestroySubUnitDataBase();

const SLuaClass& GetSubUnitDataBaseLuaClass();

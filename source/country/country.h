// CCountry as far as the game uses it so far: its tag and colours, its per-country lists (relations, spies,
// neighbour flags), the provinces it owns and controls, its owner areas and capital, its neighbours and its
// AI. CCountryDataBase: the country table, read from "countries.txt" and "country_colors.txt", with the
// countries by index and the look-up of tags by their letters.
#pragma once

#include "ai/aistrategy.h"
#include "core/list.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "core/fixedpoint.h"
#include "country/countrytag.h"
#include "economy/goodspool.h"
#include "espionage/spypresence.h"
#include "gfx/color.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDiplomaticAction;
class CInGameIdler;
class COwnerArea;
class CProvince;
class CUnit;
class ScriptReader;

// The relation of a country toward one other country; the default one is the relation of no kind.
class CDiplomacyStatus
{
public:
  CDiplomacyStatus() = default;
  explicit CDiplomacyStatus(const CCountryTag& target) : m_Target(target) {}

  // The country the relation is toward.
  const CCountryTag& GetTarget() const { return m_Target; }
  // The two fight each other.
  bool HasWar() const { return m_War; }
  void SetWar(bool war) { m_War = war; }
  bool IsFightingWarTogether() const { return m_FightingTogether; }
  void SetFightingWarTogether(bool together) { m_FightingTogether = together; }
  bool HasMilitaryAccess() const { return m_MilitaryAccess; }
  void SetMilitaryAccess(bool access) { m_MilitaryAccess = access; }

private:
  CCountryTag m_Target;
  bool m_War = false;
  bool m_FightingTogether = false;
  bool m_MilitaryAccess = false;
};

// A list of tags, such as a country's neighbours.
class CCountryList : public CList<CCountryTag>
{
public:
  // Whether the country of the tag is an enemy of any tag of the list, walked from its head.
  bool IsEnemy(const CCountryTag& tag) const;
};

class CCountry : public CPersistent
{
public:
  static constexpr int32_t COLOR_COUNT = 3;

  // The country carries its own tag; its definition file is read afterwards through ReadFile.
  explicit CCountry(const CCountryTag& tag);
  CCountry(const CCountry&) = delete;
  CCountry& operator=(const CCountry&) = delete;
  ~CCountry() override;

  const CCountryTag& GetCountryTag() const { return m_Tag; }
  bool IsRebels() const { return IsRebelTag(m_Tag); }

  // The definition file: "color" so far; every other key is reported as unexpected.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Whether the definition file gave the country its colour.
  bool HasColor() const { return m_HasColor; }
  const CColor& GetColor() const { return m_Color; }
  // The three colours of "country_colors.txt", 0 to 2; others are ignored (white is read).
  const CColor& GetColor(int32_t index) const;
  void SetColor(int32_t index, const CColor& color);

  // Back to the start of a game, as far as the country keeps it so far: its relations, neighbour flags,
  // per-country values and spies toward every country as when the table was read, no capital, no pending
  // actions, and no units in its list (the game state deletes them).
  void Reset();
  // The in-game screen controller while a game runs (not owned); null otherwise.
  CInGameIdler* GetInGameIdler() const { return m_Idler; }
  void SetInGameIdler(CInGameIdler* idler) { m_Idler = idler; }

  // Sizes the per-country lists to the table: one entry for every country, in index order. Called once
  // for every country after all of them exist.
  void InitPerCountryData();
  // Appends the entries of one more country (the next index) to the per-country lists.
  void AddPerCountryEntry(const CCountryTag& other);
  // The per-country lists, by country index.
  const std::vector<std::unique_ptr<CDiplomacyStatus>>& GetDiplomacyList() const { return m_Diplomacy; }
  const std::vector<uint8_t>& GetNeighbourFlags() const { return m_NeighbourFlags; }
  const std::vector<int32_t>& GetPerCountryValues() const { return m_PerCountryValues; }
  const std::vector<CSpyPresence>& GetSpyPresenceList() const { return m_SpyPresence; }

  // The relation toward the country of the tag. A tag outside the list reads the relation of no kind,
  // and what is written through it is dropped: the list has the table's size, set up by the table.
  const CDiplomacyStatus& GetRelation(const CCountryTag& other) const;
  CDiplomacyStatus& GetRelation(const CCountryTag& other);
  // Sets the war between this country and the other on both records.
  void SetAtWarWith(const CCountryTag& other, bool war);
  bool IsAtWarWith(const CCountryTag& other) const { return GetRelation(other).HasWar(); }
  // Never the own tag; else at war with it, or either tag is the rebels.
  bool IsEnemy(const CCountryTag& other) const;
  // The spies toward the country of the tag; null outside the list.
  CSpyPresence* GetSpyPresence(const CCountryTag& target);
  const CSpyPresence* GetSpyPresence(const CCountryTag& target) const;

  // Ids in the country's order.
  const CList<int32_t>& GetOwnedProvinces() const { return m_OwnedProvinces; }
  CList<int32_t>& GetOwnedProvinces() { return m_OwnedProvinces; }
  const CList<int32_t>& GetControlledProvinces() const { return m_ControlledProvinces; }
  CList<int32_t>& GetControlledProvinces() { return m_ControlledProvinces; }

  // The owner areas of the provinces the country controls; not owned.
  const CList<COwnerArea*>& GetOwnerAreas() const { return m_OwnerAreas; }
  // Appends without a test for a duplicate.
  void AddOwnerArea(COwnerArea* area) { m_OwnerAreas.Append(area); }
  void RemoveOwnerArea(COwnerArea* area) { m_OwnerAreas.Remove(area); }
  // The capital province's id, 0 for none, and the owner area that holds it (null when it is in none).
  int32_t GetCapitalId() const { return m_CapitalId; }
  void SetCapitalId(int32_t id) { m_CapitalId = id; }
  COwnerArea* GetCapitalArea() const;

  // Whether the country's units may enter the province: land it controls, land of no one, land of an
  // enemy, or land whose controller gives it military access.
  bool CanEnterProvince(const CProvince& province) const;
  // The tags of the countries bordering this one.
  CCountryList& GetNeighbours() { return m_Neighbours; }
  const CCountryList& GetNeighbours() const { return m_Neighbours; }

  // The country's units; not owned (the game state deletes them).
  const CList<CUnit*>& GetUnits() const { return m_Units; }
  // Appends once.
  void AddUnit(CUnit* unit);
  void RemoveUnit(CUnit* unit) { m_Units.Remove(unit); }

  // The country's prestige: the daily trading order ranks by it.
  CFixedPoint GetPrestige() const { return m_Prestige; }
  void SetPrestige(CFixedPoint prestige) { m_Prestige = prestige; }
  // The stockpile ("pool"): the goods the country holds, its money among them.
  CGoodsPool& GetStockpile() { return m_Stockpile; }
  const CGoodsPool& GetStockpile() const { return m_Stockpile; }

  // The diplomatic actions that wait for an answer, owned, in the order they came.
  const CList<CDiplomaticAction*>& GetPendingActions() const { return m_PendingActions; }
  // Appends the action.
  void AddPendingAction(std::unique_ptr<CDiplomaticAction> action);
  // Deletes every pending action.
  void ClearPendingActions();

  // --- The country's steps in the game state's updates; the country simulation fills them in ---

  // The country's hourly step: appends each of its units to the hour's list.
  void HourlyUpdate(std::vector<CUnit*>& hourUnits);
  // Officer needs, then leaders' momentum.
  void HourlyUnitUpdate() {}
  void ResetDailyGoodsPools() {}
  void ResetDailyTradePools() {}
  void RefreshKnowledge() {}
  void DailyPreUpdate() {}
  void RefreshDiplomaticKnowledge() {}
  void DailyUpdate() {}
  void UpdateAvailableBudget() {}
  void MonthlyUpdate() {}
  void YearlyUpdate() {}

  bool HasAI() const { return m_AI != nullptr; }
  CTorAI* GetAI() const { return m_AI.get(); }
  void SetAI(std::unique_ptr<CTorAI> ai) { m_AI = std::move(ai); }
  CAIStrategy& GetAIStrategy() { return m_Strategy; }
  const CAIStrategy& GetAIStrategy() const { return m_Strategy; }

private:
  // The spies toward the target as a new game has them.
  CSpyPresence StartSpyPresence(const CCountryTag& target) const;

  CCountryTag m_Tag;
  CColor m_Color;
  bool m_HasColor = false;
  std::array<CColor, COLOR_COUNT> m_Colors;
  std::vector<std::unique_ptr<CDiplomacyStatus>> m_Diplomacy;
  std::vector<uint8_t> m_NeighbourFlags;
  std::vector<int32_t> m_PerCountryValues;
  std::vector<CSpyPresence> m_SpyPresence;
  CList<int32_t> m_OwnedProvinces;
  CList<int32_t> m_ControlledProvinces;
  CList<COwnerArea*> m_OwnerAreas;
  int32_t m_CapitalId = 0;
  CCountryList m_Neighbours;
  std::unique_ptr<CTorAI> m_AI;
  CAIStrategy m_Strategy;
  CInGameIdler* m_Idler = nullptr;
  CList<CUnit*> m_Units;
  CFixedPoint m_Prestige;
  CGoodsPool m_Stockpile;
  CList<CDiplomaticAction*> m_PendingActions;
};

class CCountryDataBase
{
public:
  static constexpr int32_t BUCKET_COUNT = 64;

  // Created empty on first use.
  static CCountryDataBase* GetInstance();
  // Deletes the table and its countries (application end); the next use creates an empty one.
  static void DestroyInstance();

  // The countries by index, the null country first.
  int32_t GetCountryCount() const { return static_cast<int32_t>(m_Countries.size()); }
  // Null outside 0 .. count - 1.
  CCountry* GetCountry(int32_t index) const;
  CCountry* GetCountry(const CCountryTag& tag) const { return GetCountry(tag.GetIndex()); }
  // The registered tag whose letters equal the text's first three in any letter case; the null tag when
  // none does or the text is shorter. "XXX" finds index 0.
  CCountryTag GetCountryByTag(const char* text) const;
  // Exchanges two entries of the country list and nothing else (the tag change).
  void SwapCountries(int32_t first, int32_t second);
  // The localised name and adjective, and the path of the definition file; empty outside the table.
  const CString& GetCountryName(int32_t index) const;
  const CString& GetCountryAdjective(int32_t index) const;
  const CString& GetCountryFile(int32_t index) const;

  // Fills the table from "countries.txt" (tag = definition file in the common folder): the null country,
  // then one country per new tag, each reading its file, then their per-country lists; then the colour
  // check. A table read before is replaced.
  void ReadCountries(ScriptReader& reader);
  // Gives the countries their three colours from "country_colors.txt".
  void ReadColors(ScriptReader& reader);

  // Appends a country with the next index, its lists sized to the table and every other country's grown
  // by it; an empty table gets its null country first. For tools and tests that build a table by hand.
  CCountry* AddCountry(const char* tag);
  // Empties the table.
  void Clear();

private:
  CCountryDataBase() = default;

  static int32_t GetBucket(const char* text);
  // Appends a country to the list and its tag to the hash; the per-country lists are left alone.
  CCountry* AppendCountry(const char* letters, const CString& name, const CString& adjective, const CString& file);
  // The null country "---" at index 0, also found as "XXX".
  CCountry* AppendNullCountry();
  // Reads a country's definition file; one that cannot be opened is logged.
  static void ReadCountryFile(CCountry& country, const CString& path);

  std::vector<std::unique_ptr<CCountry>> m_Countries;
  std::array<std::vector<CCountryTag>, BUCKET_COUNT> m_Buckets;
  std::vector<CString> m_Names;
  std::vector<CString> m_Adjectives;
  std::vector<CString> m_Files;
};

// The Lua classes "CCountryDataBase" (GetTag), "CCountry" (IsEnemy) and "CCountryList" (IsEnemy).
const SLuaClass& GetCountryDataBaseLuaClass();
const SLuaClass& GetCountryLuaClass();
const SLuaClass& GetCountryListLuaClass();

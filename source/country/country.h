// CCountry and CCountryDataBase as far as the map model uses them: a country's tag, the provinces it owns
// and controls, its owner areas and capital, its relations (war, military access) and neighbours, and its
// AI; the country table by index and the look-up by tag. Until the country database is read, countries
// and their state are put in by their owners.
#pragma once

#include "ai/aistrategy.h"
#include "core/list.h"
#include "core/string.h"
#include "country/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class COwnerArea;
class CProvince;

// The relation of a country toward one other country.
class CDiplomacyStatus
{
public:
  // The two fight each other.
  bool IsAtWar() const { return m_War; }
  void SetWar(bool war) { m_War = war; }
  bool IsFightingWarTogether() const { return m_FightingTogether; }
  void SetFightingWarTogether(bool together) { m_FightingTogether = together; }
  bool HasMilitaryAccess() const { return m_MilitaryAccess; }
  void SetMilitaryAccess(bool access) { m_MilitaryAccess = access; }

private:
  bool m_War = false;
  bool m_FightingTogether = false;
  bool m_MilitaryAccess = false;
};

class CCountry
{
public:
  explicit CCountry(const CCountryTag& tag) : m_Tag(tag) {}
  CCountry(const CCountry&) = delete;
  CCountry& operator=(const CCountry&) = delete;
  virtual ~CCountry() = default;

  const CCountryTag& GetCountryTag() const { return m_Tag; }
  bool IsRebels() const { return m_Tag.GetTag() == "REB"; }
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

  // The record toward the country of the tag; a tag outside the table reads a record of no relation.
  const CDiplomacyStatus& GetRelation(const CCountryTag& other) const;
  CDiplomacyStatus& GetRelation(const CCountryTag& other);
  // Sets the war between this country and the other on both records.
  void SetAtWarWith(const CCountryTag& other, bool war);
  bool IsAtWarWith(const CCountryTag& other) const { return GetRelation(other).IsAtWar(); }
  // The other country differs and the two are at war, or either is the rebels.
  bool IsEnemy(const CCountryTag& other) const;
  // Whether the country's units may enter the province: land it controls, land of no one, land of an
  // enemy, or land whose controller gives it military access.
  bool CanEnterProvince(const CProvince& province) const;
  // The tags of the countries bordering this one.
  CList<CCountryTag>& GetNeighbours() { return m_Neighbours; }
  const CList<CCountryTag>& GetNeighbours() const { return m_Neighbours; }

  bool HasAI() const { return m_AI != nullptr; }
  CTorAI* GetAI() const { return m_AI.get(); }
  void SetAI(std::unique_ptr<CTorAI> ai) { m_AI = std::move(ai); }
  CAIStrategy& GetAIStrategy() { return m_Strategy; }
  const CAIStrategy& GetAIStrategy() const { return m_Strategy; }

private:
  CCountryTag m_Tag;
  CList<int32_t> m_OwnedProvinces;
  CList<int32_t> m_ControlledProvinces;
  CList<COwnerArea*> m_OwnerAreas;
  int32_t m_CapitalId = 0;
  std::vector<CDiplomacyStatus> m_Relations;
  CList<CCountryTag> m_Neighbours;
  std::unique_ptr<CTorAI> m_AI;
  CAIStrategy m_Strategy;
};

class CCountryDataBase
{
public:
  // Created on first use, holding the null country "---" at index 0.
  static CCountryDataBase* GetInstance();

  // The countries by index, the null country first.
  int32_t GetCountryCount() const { return static_cast<int32_t>(m_Countries.size()); }
  // Null outside 0 .. count - 1.
  CCountry* GetCountry(int32_t index) const;
  // The tag whose three letters equal the text's first three, ignoring letter case; "---" when none.
  CCountryTag GetCountryByTag(const CString& text) const;

  // Appends a country with the next index.
  CCountry* AddCountry(const CString& tag);
  // Back to the null country alone.
  void Clear();

private:
  CCountryDataBase();

  std::vector<std::unique_ptr<CCountry>> m_Countries;
};

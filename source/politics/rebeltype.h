// CRebelType: a kind of rebels, known by its key: whether it fights for a country's independence and how
// likely it rises in a province (its "spawn_chance"); its other members wait for the rebels' own rules.
// CRebelTypeDataBase: the types of the rebel types file in file order, found by key, and the type that rises
// in a province. What reads a type's block and judges a province is defined with the game state
// (state/rebeltypes.cpp), as this folder sees neither scripts' conditions nor provinces.
#pragma once

#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMeanTimeToHappen;
class CProvince;
class ScriptReader;

class CRebelType
{
public:
  explicit CRebelType(const CString& key) : m_Key(key) {}
  const CString& GetKey() const { return m_Key; }
  // "independence" with any value but "none".
  bool HasIndependence() const { return m_Independence; }
  // Null without a "spawn_chance" block.
  const CMeanTimeToHappen* GetSpawnChance() const { return m_SpawnChance.get(); }
  // "spawn_chance" and "independence"; any other member is passed whole.
  void ReadMember(ScriptReader& reader, int32_t key);
  // The country the rebels would free in the province; the null tag until the rebels judge the nations that
  // could rise again.
  CCountryTag ChooseIndependenceTag(const CProvince&) const { return CCountryTag(); }

private:
  CString m_Key;
  bool m_Independence = false;
  std::shared_ptr<const CMeanTimeToHappen> m_SpawnChance;
};

class CRebelTypeDataBase
{
public:
  static CRebelTypeDataBase* GetInstance();

  // Every top-level key of the file becomes a type that reads its block; a key met again keeps its first type.
  void Load(ScriptReader& reader);
  // Null for a key no type has.
  CRebelType* GetRebelType(const CString& key) const;
  // Appends a type, or answers the one the key already has.
  CRebelType* AddRebelType(const CString& key);
  int32_t GetCount() const { return static_cast<int32_t>(m_Types.size()); }
  void Clear() { m_Types.clear(); }
  // The type with the largest spawn chance for the province (the controller's scope), the first in file order on
  // a tie; a type seeking independence only where it finds a country to free; none scoring above 0 gives null.
  // Rebels holding the province keep the type of their faction there.
  CRebelType* SelectRebelType(const CProvince& province) const;

private:
  std::vector<std::unique_ptr<CRebelType>> m_Types;
};

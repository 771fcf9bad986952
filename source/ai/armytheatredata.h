// The data of the army theatre planner (ai/armyplanner.h): its planning shares per theatre kind, a keyed table
// that keeps its keys in value order, and the attack and defence values of sub-units, units and provinces.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CProvince;
class CSubUnit;
class CUnit;

// The planning shares of one theatre kind.
struct CArmyTheatreData
{
  CFixedPoint attackShare;
  CFixedPoint defenceShare;
  CFixedPoint reserveShare;
  // How far the attack group next to a target must exceed the target's defence.
  CFixedPoint attackSuperiority;
  // Kept with the record, read by nothing.
  CFixedPoint fifthFactor;
  bool flag = false;
};

// Built in code on first use, with the one record of kind 1; reads and writes nothing.
class CArmyTheatreDataBase : public CPersistent
{
public:
  static CArmyTheatreDataBase& GetInstance();
  // Null for a kind without a record.
  const CArmyTheatreData* Get(int32_t kind) const;

private:
  CArmyTheatreDataBase();
  // The records go with the database.
  std::map<int32_t, std::unique_ptr<CArmyTheatreData>> m_Records;
};

// Values by key, with the keys in ascending and in descending value order; keys of equal value keep the order in
// which they were set. A key stands in the orders once for each time it was set; Add changes only its value.
template <class Key> class CSortedValueTable
{
public:
  void Set(Key key, int32_t value)
  {
    const auto [entry, added] = m_Values.try_emplace(key, value);
    if (!added)
    {
      entry->second = value;
      m_Ascending.push_back(key);
      m_Descending.push_back(key);
      Sort();
      return;
    }
    // A new key sorts in after every key of its value, as a stable sort of the list with it appended would.
    const auto ascending = [this](int32_t v, Key k) { return v < Find(k); };
    const auto descending = [this](int32_t v, Key k) { return Find(k) < v; };
    m_Ascending.insert(std::upper_bound(m_Ascending.begin(), m_Ascending.end(), value, ascending), key);
    m_Descending.insert(std::upper_bound(m_Descending.begin(), m_Descending.end(), value, descending), key);
  }
  void Add(Key key, int32_t delta)
  {
    m_Values[key] += delta;
    Sort();
  }
  // An absent key is entered with 0, outside both orders.
  int32_t Get(Key key) { return m_Values[key]; }
  // An absent key reads 0 and stays absent.
  int32_t Find(Key key) const
  {
    const auto found = m_Values.find(key);
    return found != m_Values.end() ? found->second : 0;
  }
  bool Contains(Key key) const { return m_Values.count(key) != 0; }
  // The number of keys with a value.
  int32_t GetCount() const { return static_cast<int32_t>(m_Values.size()); }
  bool IsEmpty() const { return m_Values.empty(); }
  const std::vector<Key>& GetAscending() const { return m_Ascending; }
  const std::vector<Key>& GetDescending() const { return m_Descending; }
  void Sort()
  {
    std::stable_sort(m_Ascending.begin(), m_Ascending.end(), [this](Key a, Key b) { return Find(a) < Find(b); });
    std::stable_sort(m_Descending.begin(), m_Descending.end(), [this](Key a, Key b) { return Find(b) < Find(a); });
  }
  void Clear()
  {
    m_Values.clear();
    m_Ascending.clear();
    m_Descending.clear();
  }

private:
  // Looked up only, never walked: the orders are the lists.
  std::map<Key, int32_t> m_Values;
  std::vector<Key> m_Ascending;
  std::vector<Key> m_Descending;
};

// Below this average manpower or equipment strength a unit is not ready.
inline constexpr CFixedPoint ARMY_READINESS_THRESHOLD = CFixedPoint::FromRaw(300);

// ((soft + hard attack) / 2) x organisation / maximum organisation + toughness, each step in thousandths; a
// maximum organisation of 0 makes the quotient -0.001.
CFixedPoint GetSubUnitAttackValue(const CSubUnit& subUnit);
// The same with the defensiveness in place of the toughness.
CFixedPoint GetSubUnitDefenceValue(const CSubUnit& subUnit);
// A land unit whose sub-units' average manpower and equipment strengths are both at the threshold or above.
bool IsUnitReady(const CUnit* unit);
// The sub-units' attack values of a ready unit; 0 otherwise.
CFixedPoint GetUnitAttackValue(const CUnit* unit);
// The sub-units' defence values plus the unit's combat defence factor; 0 for a unit without sub-units.
CFixedPoint GetUnitDefenceValue(const CUnit* unit);
// The whole defence values of the land units in the province that are not retreating.
int32_t GetProvinceArmyDefence(const CProvince* province);

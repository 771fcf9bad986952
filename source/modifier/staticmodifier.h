// Static modifiers: the named modifiers of the data files ("peace", "war", "coastal", the difficulty levels,
// the spy actions ...), read from two files into one table, found by key from scripts and saves, and the 46
// that the game applies itself held by name.
#pragma once

#include "core/string.h"
#include "modifier/modifier.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ScriptReader;

class CStaticModifier : public CModifier
{
public:
  CStaticModifier() = default;
  explicit CStaticModifier(const CString& key) : m_Key(key) {}

  const CString& GetKey() const { return m_Key; }
  void SetKey(const CString& key) { m_Key = key; }
  // Becomes what a copy of the other scaled by the factor would be: its key, its values times the factor,
  // its flexible values; icon and contributors stay. Totals rebuilt often keep their scaled copies this way.
  using CModifier::AssignScaled;
  void AssignScaled(const CStaticModifier& other, CFixedPoint factor);
  // The localised text of the key.
  CString GetName() const override;
  // The localised text of "desc_" + key.
  virtual CString GetDescription() const;

private:
  CString m_Key;
};

// The names the game applies by itself, in the order they are looked up.
enum EStaticModifierName : int32_t
{
  STATIC_WAR,
  STATIC_PEACE,
  STATIC_WAR_EXHAUSTION,
  STATIC_TOTAL_BLOCKADED,
  STATIC_OVERSEAS,
  STATIC_COASTAL,
  STATIC_NON_COASTAL,
  STATIC_COASTAL_SEA,
  STATIC_NO_ADJACENT_CONTROLLED,
  STATIC_OUT_OF_SUPPLY,
  STATIC_BLOCKADED,
  STATIC_LAND_PROVINCE,
  STATIC_SEA_ZONE,
  STATIC_NON_CORE,
  STATIC_MANPOWER,
  STATIC_GUERRILLAS_SUPPORT,
  STATIC_GUERRILLAS_CONQUER,
  STATIC_NATIONALISM,
  STATIC_REVOLT_RISK,
  STATIC_LAND_MAINTENANCE,
  STATIC_NAVAL_MAINTENANCE,
  STATIC_BASE_VALUES,
  STATIC_VERY_EASY_PLAYER,
  STATIC_EASY_PLAYER,
  STATIC_HARD_PLAYER,
  STATIC_VERY_HARD_PLAYER,
  STATIC_VERY_EASY_AI,
  STATIC_EASY_AI,
  STATIC_HARD_AI,
  STATIC_VERY_HARD_AI,
  STATIC_DISRUPT_PRODUCTION,
  STATIC_DISRUPT_RESEARCH,
  STATIC_SPY_LOWER_NATIONAL_UNITY,
  STATIC_SPY_RAISE_NATIONAL_UNITY,
  STATIC_SPY_LOWER_NEUTRALITY,
  STATIC_SPY_SUPPORT_RESISTANCE,
  STATIC_DISSENT,
  STATIC_DISSENT_NONLINEAR,
  STATIC_NATIONAL_UNITY,
  STATIC_NEUTRALITY,
  STATIC_INITIAL_MOBILIZATION,
  STATIC_MOMENTUM_COUNTRY_UNITY,
  STATIC_MOMENTUM_FIRST_TIME,
  STATIC_MOMENTUM_TEMPORARY_TRAIT,
  STATIC_SUPERIOR_LEADER,
  STATIC_DOOMSDAY_CLOCK,
  STATIC_NAME_COUNT,
};

// The key of a named modifier.
const char* GetStaticModifierName(EStaticModifierName name);

class CStaticModifierTable
{
public:
  static constexpr uint32_t BUCKET_COUNT = 511;

  CStaticModifierTable();
  CStaticModifierTable(const CStaticModifierTable&) = delete;
  CStaticModifierTable& operator=(const CStaticModifierTable&) = delete;
  ~CStaticModifierTable();

  int32_t GetCount() const { return static_cast<int32_t>(m_Modifiers.size()); }
  // In reading order.
  CStaticModifier* GetModifier(int32_t index) const { return m_Modifiers[static_cast<size_t>(index)].get(); }
  // The modifier of the key (exact bytes) read last, or null.
  CStaticModifier* Find(const CString& key) const;
  // Null when neither file defines it.
  CStaticModifier* GetNamed(EStaticModifierName name) const { return m_Named[static_cast<size_t>(name)]; }

  // Every top-level member of the reader's file as a static modifier, then the "StaticModifier #" dump of
  // the whole table (Setup) and the named modifiers looked up again.
  void Read(ScriptReader& reader);

private:
  struct SNode
  {
    CStaticModifier* modifier;
    SNode* next;
  };

  void Insert(std::unique_ptr<CStaticModifier> modifier);

  std::vector<std::unique_ptr<CStaticModifier>> m_Modifiers;
  std::array<SNode*, BUCKET_COUNT> m_Buckets{};
  std::array<CStaticModifier*, STATIC_NAME_COUNT> m_Named{};
};

// Created empty on first use.
CStaticModifierTable* GetStaticModifiers();
// Reads the file of the reader into the table.
void ReadStaticModifiers(CStaticModifierTable& table, ScriptReader& reader);
CStaticModifier* FindStaticModifier(const CStaticModifierTable& table, const CString& key);
// Deletes the table and its modifiers (the application's end).
void DestroyStaticModifiers();

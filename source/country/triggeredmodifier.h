// Triggered modifiers: static modifiers that apply to a country while their conditions hold, kept in one table
// in reading order.
#pragma once

#include "core/string.h"
#include "trigger/grouptrigger.h"
#include "modifier/staticmodifier.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTriggeredModifier : public CStaticModifier
{
public:
  explicit CTriggeredModifier(const CString& key) : CStaticModifier(key) {}

  // Whether the modifier is considered for a country at all, and whether it then applies.
  CAndTrigger& GetPotential() { return m_Potential; }
  CAndTrigger& GetTrigger() { return m_Trigger; }
  const CAndTrigger& GetPotential() const { return m_Potential; }
  const CAndTrigger& GetTrigger() const { return m_Trigger; }
  // In a scope whose country is the tag: the potential holds, and then the trigger (untested otherwise).
  bool IsActive(const CCountryTag& tag) const;
  bool IsPotential(const CCountryTag& tag) const;
  CString GetDescriptionText() const { return GetDescription(); }
  // "potential" and "trigger" are condition blocks; every other member is a modifier value.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CAndTrigger m_Potential;
  CAndTrigger m_Trigger;
};

class CTriggeredModifierTable
{
public:
  int32_t GetCount() const { return static_cast<int32_t>(m_Modifiers.size()); }
  // In reading order; owned by the table.
  const std::vector<std::unique_ptr<CTriggeredModifier>>& GetModifiers() const { return m_Modifiers; }
  // The modifier of the key (exact bytes) added last; null for none.
  CTriggeredModifier* FindTriggeredModifier(const CString& key) const;
  // Appends a modifier of the key.
  CTriggeredModifier* Add(const CString& key);
  void Clear() { m_Modifiers.clear(); }

private:
  std::vector<std::unique_ptr<CTriggeredModifier>> m_Modifiers;
};

// Created empty on first use.
CTriggeredModifierTable* GetTriggeredModifiers();
// Empties the table, then reads every top-level member of the reader's file as a triggered modifier and logs
// the table (Setup). Read once before a game: the countries hold the modifiers in force.
void ReadTriggeredModifiers(CTriggeredModifierTable& table, ScriptReader& reader);
// Deletes the table and its modifiers (the application's end); countries must hold none of them by then.
void DestroyTriggeredModifiers();

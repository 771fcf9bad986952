// Combat events: named circumstances of a land battle read from "combat_events.txt", each changing the combat
// width, the two sides' fighting values and the movement speed while it is a battle's current event. The
// table finds them by name and by index; the null event stands for "no event" and answers every failed look-up.
#pragma once

#include "config/scriptdatabase.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>

class ScriptReader;

class CCombatEvent : public CPersistent
{
public:
  // The name becomes a keyword of the data language; its display name is looked up once here.
  CCombatEvent(const CString& name, int32_t index);

  const CString& GetKey() const { return m_Name; }
  int32_t GetIndex() const { return m_Index; }
  int32_t GetToken() const { return m_Token; }
  // The display name.
  const CString& GetName() const { return m_DisplayName; }
  virtual bool IsValid() const { return true; }

  bool IsAttacker() const { return m_IsAttacker; }
  CFixedPoint GetCombatWidth() const { return m_CombatWidth; }
  CFixedPoint GetAttacker() const { return m_Attacker; }
  CFixedPoint GetDefender() const { return m_Defender; }
  CFixedPoint GetMovementSpeed() const { return m_MovementSpeed; }

  // One line per effect that is not 0: width as it is, the others as whole percentages, coloured by sign.
  CString GetEffectsText() const;

  // An unknown key is logged as an unknown effect and passed over.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_Name;
  CString m_DisplayName;
  int32_t m_Token;
  int32_t m_Index;
  bool m_IsAttacker = false;
  CFixedPoint m_CombatWidth;
  CFixedPoint m_Attacker;
  CFixedPoint m_Defender;
  CFixedPoint m_MovementSpeed;
};

class CNullCombatEvent : public CCombatEvent
{
public:
  CNullCombatEvent() : CCombatEvent("nullCombatEvent", 0) {}
  bool IsValid() const override { return false; }
};

// Lives for the process and is never deleted, so what names it (a battle's event) stays valid across loads.
CNullCombatEvent* GetNullCombatEvent();

class CCombatEventTable
{
public:
  // Created on first use.
  static CCombatEventTable& Get();
  // At the program's end (or a test's); the null event stays.
  static void Destroy();

  // Reads "combat_events.txt" in place of what was there, logs one line per event, and deletes the reader.
  void Load(std::unique_ptr<ScriptReader> reader);

  // The null event when none has the name (case-sensitive; the later of two of one name).
  CCombatEvent* GetByName(const CString& name) const;
  // The null event outside 0 .. size - 1.
  CCombatEvent* GetByIndex(int32_t index) const;
  // The null event included.
  int32_t Size() const { return m_Events.GetCount(); }

private:
  CCombatEventTable() : m_Events(GetNullCombatEvent()) {}

  TScriptDataBase<CCombatEvent> m_Events;
};

// CSpyPresence: one country's spies in another (or in itself, where they hunt foreign spies): their level,
// the priority the owner gives them and their mission. Each country keeps one per country of the table.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "country/countrytag.h"

#include <cstdint>

enum SpyMission : int32_t
{
  SPYMISSION_NONE = 0,
  SPYMISSION_COUNTER_ESPIONAGE = 1,
  SPYMISSION_MAX = 15,
};

class CSpyPresence
{
public:
  static constexpr int32_t MAX_SPY_LEVEL = 10;
  static constexpr int32_t MAX_SPY_PRIORITY = 3;

  // The owner's spies in the target.
  CSpyPresence(const CCountryTag& target, const CCountryTag& owner) : m_Target(target), m_Owner(owner) {}

  const CCountryTag& GetTarget() const { return m_Target; }
  const CCountryTag& GetOwner() const { return m_Owner; }
  CFixedPoint GetLevel() const { return m_Level; }
  void SetLevel(CFixedPoint level) { m_Level = level; }
  int32_t GetPriority() const { return m_Priority; }
  void SetPriority(int32_t priority) { m_Priority = priority; }
  SpyMission GetMission() const { return m_Mission; }
  void SetMission(SpyMission mission) { m_Mission = mission; }
  // The share of the spy budget the owner gives these spies, never negative.
  CFixedPoint GetAllocation() const { return m_Allocation; }
  void SetAllocation(CFixedPoint allocation) { m_Allocation = allocation < CFixedPoint() ? CFixedPoint() : allocation; }
  // When the spies were last sent or changed; the unset date for never.
  const CTorDate& GetDate() const { return m_Date; }
  void SetDate(const CTorDate& date) { m_Date = date; }

private:
  CCountryTag m_Target;
  CCountryTag m_Owner;
  CFixedPoint m_Level;
  int32_t m_Priority = 0;
  SpyMission m_Mission = SPYMISSION_NONE;
  CFixedPoint m_Allocation;
  CTorDate m_Date;
};

// The Lua class "CSpyPresence": GetLevel, GetPriority, GetMission, the bounds MAX_SPY_LEVEL and
// MAX_SPY_PRIORITY; and the constants of "SpyMission".
const SLuaClass& GetSpyPresenceLuaClass();

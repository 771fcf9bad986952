// CSpyPresence: one country's spies in another (or in itself, where they hunt foreign spies): their level,
// the priority the owner gives them and their mission. Each country keeps one per country of the table.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CCountry;
class CSpyPresence;

enum SpyMission : int32_t
{
  SPYMISSION_NONE = 0,
  SPYMISSION_COUNTER_ESPIONAGE = 1,
  SPYMISSION_MAX = 15,
};

// What carrying out a card, a mission's day and the update of a country's record about itself do belongs to
// espionage's own rules; until they come each call only reaches the effects installed here (none by default).
class ISpyEffects
{
public:
  virtual ~ISpyEffects() = default;
  virtual void ExecuteCard(CSpyPresence& record, int32_t position, CCountry& actor, CCountry& target) = 0;
  virtual void ApplyMissionDay(CSpyPresence& record, CCountry& actor, CCountry& target) = 0;
  virtual void UpdateMission(CSpyPresence& record, CCountry& actor, CCountry& target) = 0;
};

// The owner's spies in the target rose above level 0: the target's list of the countries spying on it takes the
// owner. The country table (country/relationindex.cpp) keeps those lists, as it answers the tags' look-ups.
void NoteSpiesRaised(const CCountryTag& target, const CCountryTag& owner);

// A spy card waiting to be carried out: its number, its name (with the number, the key of its action), the day
// it was started and the province it aims at.
struct SPendingSpyCard
{
  int32_t number = 0;
  CString name;
  CTorDate start;
  int32_t province = 0;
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
  // Spies above level 0 enter the target's list of the countries spying on it.
  void SetLevel(CFixedPoint level);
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

  // The pending cards, in the order started.
  const std::vector<SPendingSpyCard>& GetPendingCards() const { return m_Cards; }
  // The numbers of the pending cards, in order.
  std::vector<int32_t> GetCards() const;
  void AddCard(const SPendingSpyCard& card) { m_Cards.push_back(card); }
  // Nothing for a position outside the list.
  void RemoveCardAt(int32_t position);
  // Through the installed effects; nothing without them.
  void ExecuteCard(int32_t position, CCountry& actor, CCountry& target);
  void ApplyMissionDay(CCountry& actor, CCountry& target);
  void UpdateMission(CCountry& actor, CCountry& target);
  // Not owned; null for none.
  static void SetEffects(ISpyEffects* effects);

private:
  CCountryTag m_Target;
  CCountryTag m_Owner;
  CFixedPoint m_Level;
  int32_t m_Priority = 0;
  SpyMission m_Mission = SPYMISSION_NONE;
  CFixedPoint m_Allocation;
  CTorDate m_Date;
  std::vector<SPendingSpyCard> m_Cards;
};

// The Lua class "CSpyPresence": GetLevel, GetPriority, GetMission, the bounds MAX_SPY_LEVEL and
// MAX_SPY_PRIORITY; and the constants of "SpyMission".
const SLuaClass& GetSpyPresenceLuaClass();

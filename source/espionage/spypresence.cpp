/*
 * Hands card execution, the mission's day and the mission update to one program-wide effects
 * object, while levels and the card list are handled here. SetEffects has to install that object
 * first, since the three calls do nothing while none is set.
 */
#include "espionage/spypresence.h"

#include <iterator>

namespace
{
// Not owned: nothing here deletes it, so it must outlive its use or be replaced through
// SetEffects.
ISpyEffects* g_SpyEffects = nullptr;

const SLuaMember SPY_PRESENCE_LUA_MEMBERS[] = {
    {"GetLevel", "()", "CSpyPresence::GetLevel: the spy level, 0 to MAX_SPY_LEVEL"},
    {"GetPriority", "()", "CSpyPresence::GetPriority: 0 to MAX_SPY_PRIORITY"},
    {"GetMission", "()", "CSpyPresence::GetMission: a SpyMission value"},
    {"SetPriority", "(priority)", "CSpyPresence::SetPriority"},
    {"SetMission", "(mission)", "CSpyPresence::SetMission"},
    {"MAX_SPY_LEVEL", "constant", "10"},
    {"MAX_SPY_PRIORITY", "constant", "3"},
    {"SPYMISSION_NONE", "constant of SpyMission", "0"},
    {"SPYMISSION_COUNTER_ESPIONAGE", "constant of SpyMission", "1"},
    {"SPYMISSION_MAX", "constant of SpyMission", "15"},
};
} // namespace

const SLuaClass& GetSpyPresenceLuaClass()
{
  static const SLuaClass luaClass = {"CSpyPresence", SPY_PRESENCE_LUA_MEMBERS, std::size(SPY_PRESENCE_LUA_MEMBERS)};
  return luaClass;
}

void CSpyPresence::SetLevel(CFixedPoint level)
{
  m_Level = level;
  // Runs on each call with a level above 0, so setting 2 and then 3 notes the owner twice.
  if (level > CFixedPoint())
    NoteSpiesRaised(m_Target, m_Owner);
}

std::vector<int32_t> CSpyPresence::GetCards() const
{
  std::vector<int32_t> numbers;
  numbers.reserve(m_Cards.size());
  for (const SPendingSpyCard& card : m_Cards)
    numbers.push_back(card.number);
  return numbers;
}

void CSpyPresence::RemoveCardAt(int32_t position)
{
  // With 3 cards, positions 0 to 2 erase one, while -1 and 3 change nothing. Later cards move down
  // by one, so positions taken before are stale.
  if (position >= 0 && static_cast<size_t>(position) < m_Cards.size())
    m_Cards.erase(m_Cards.begin() + position);
}

void CSpyPresence::ExecuteCard(int32_t position, CCountry& actor, CCountry& target)
{
  if (g_SpyEffects != nullptr)
    g_SpyEffects->ExecuteCard(*this, position, actor, target);
}

void CSpyPresence::ApplyMissionDay(CCountry& actor, CCountry& target)
{
  if (g_SpyEffects != nullptr)
    g_SpyEffects->ApplyMissionDay(*this, actor, target);
}

void CSpyPresence::UpdateMission(CCountry& actor, CCountry& target)
{
  if (g_SpyEffects != nullptr)
    g_SpyEffects->UpdateMission(*this, actor, target);
}

void CSpyPresence::SetEffects(ISpyEffects* effects) { g_SpyEffects = effects; }

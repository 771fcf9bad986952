// The province manager's map-mode icons (air, naval, espionage), the registry of the map objects that stand in a
// province for a unit or a plan, and the clearing of the province entries.
#include "graphics/provincemanager.h"
#include "graphics/unitarrows.h"

#include "combat/combat.h"
#include "combat/combathistory.h"
#include "combat/combatmanager.h"
#include "country/country.h"
#include "espionage/spypresence.h"
#include "graphics/torgraphicalmap.h"
#include "map/provincetemplate.h"
#include "graphics/unitcounters.h"
#include "graphics/unitstackobjects.h"
#include "map/provinceunitstacks.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/player.h"

#include <array>
#include <map>

namespace
{
// The player's side: the player's own country, its allies and co-belligerents.
struct SPlayerSide
{
  // Stays as constructed when there is no game state; country is then null too, so the ally and
  // enemy tests both answer false.
  CCountryTag tag;
  const CCountry* country = nullptr;

  // The index is compared before the country is asked, so the player's own country counts even
  // when no country object could be resolved. An invalid tag is on nobody's side.
  bool IsOurs(const CCountryTag& other) const
  {
    return other.IsValid() && (other.GetIndex() == tag.GetIndex() ||
                               (country != nullptr && country->IsAlliedOrCobelligerent(other)));
  }
  bool IsEnemyOf(const CCountryTag& other) const { return country != nullptr && country->IsEnemy(other); }
};

// Worked out afresh by each Show method, so a change of player or of alliances is picked up at the
// next pass.
SPlayerSide PlayerSide()
{
  SPlayerSide side;
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
  {
    side.tag = state->GetLocalPlayer().GetCountry();
    side.country = side.tag.IsValid() ? side.tag.GetCountry() : nullptr;
  }
  return side;
}

// The list belongs to the combat manager and is only borrowed here. Null means there is no game
// state, which the callers treat as no battles.
const CList<CCombatHistoryEntry*>* RecentBattles()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? &state->GetCombatManager().GetHistory().GetEntries() : nullptr;
}

// The base's whole levels where the player sees the province, else only whether it has one.
int32_t ShownLevel(CFixedPoint level, bool visible)
{
  // A level of 2.7 gives 2 in a visible province and 1 in a hidden one, so a hidden province gives
  // away that a base exists but not its size.
  if (visible)
    return level.GetTruncated();
  return level > CFixedPoint() ? 1 : 0;
}
} // namespace

// Tallies the air battles per province first and writes the icons afterwards, so each setter is
// called once with a final figure, zero included, and nothing from an earlier pass remains.
void CProvinceManager::ShowAirIcons()
{
  enum
  {
    BOMBED_US,
    BOMBED_THEM,
    BATTLE
  };
  // Parallel to m_Entries: one row per entry and one column per value of the enum above. Battle
  // locations index it only after Get has returned an entry for them.
  std::vector<std::array<uint8_t, 3>> counts(m_Entries.size(), {0, 0, 0});
  const SPlayerSide player = PlayerSide();
  const auto bump = [](uint8_t& count)
  {
    // The count stops at 255. Without this the 256th battle would wrap the byte to 0, the very
    // value ClearAirIcons passes to take the icon away.
    if (count < 255)
      ++count;
  };
  if (const CList<CCombatHistoryEntry*>* battles = RecentBattles())
    for (const CCombatHistoryEntry* battle : *battles)
    {
      const int32_t kind = battle->GetKind();
      // The range test needs the air kinds to stay consecutive in CCombat; a kind inserted between
      // the two bounds would be counted below as a bombing.
      if (kind < CCombat::KIND_AIR || kind > CCombat::KIND_NAVAL_BOMBING)
        continue;
      const CProvinceGraphics* entry = Get(battle->GetLocation());
      if (entry == nullptr)
        continue;
      auto& at = counts[static_cast<size_t>(battle->GetLocation())];
      const bool bombing = kind != CCombat::KIND_AIR;
      const CProvince* province = entry->GetProvince();
      // Owning or controlling is enough, so both an occupied province of the player's and one the
      // player occupies are home.
      const bool home = province != nullptr && (province->GetController().GetIndex() == player.tag.GetIndex() ||
                                                province->GetOwner().GetIndex() == player.tag.GetIndex());
      // The branches exclude each other, so a battle is counted at most once. Home comes first: a
      // bombing in a province the player owns or controls goes to BOMBED_US whoever attacked. The
      // validity test keeps an unset player tag from matching a province's tags.
      if (player.tag.IsValid() && (home || player.IsOurs(battle->GetDefender())))
        bump(at[bombing ? BOMBED_US : BATTLE]);
      else if (player.IsOurs(battle->GetAttacker()) || player.IsEnemyOf(battle->GetDefender()))
        bump(at[bombing ? BOMBED_THEM : BATTLE]);
    }
  // Slot 0 is a placeholder that holds no province (see ClearEntries), so ids start at 1.
  for (size_t id = 1; id < m_Entries.size(); ++id)
    if (CProvinceGraphics* entry = m_Entries[id])
    {
      entry->SetAirBombedUsIcon(counts[id][BOMBED_US], m_GraphicalMap);
      entry->SetAirBombedThemIcon(counts[id][BOMBED_THEM], m_GraphicalMap);
      entry->SetAirBattleIcon(counts[id][BATTLE], m_GraphicalMap);
      const CProvince* province = entry->GetProvince();
      // Only full visibility reveals the levels; a partly visible province is treated like a
      // hidden one.
      const bool visible = VisibilityFactor(*entry) >= 1.0f;
      entry->SetAirBaseModel(province != nullptr ? ShownLevel(province->GetAirBaseLevel(), visible) : 0,
                             m_GraphicalMap);
      entry->SetAntiAirModel(province != nullptr ? ShownLevel(province->GetAntiAirLevel(), visible) : 0,
                             m_GraphicalMap);
    }
}

// Works like ShowAirIcons, but keeps a yes or no per province instead of a number.
void CProvinceManager::ShowNavalIcons()
{
  // For a convoy battle the player's side marks SUNK when attacking and RAIDED when defending; for
  // other naval battles it marks ATTACKED and DEFENDED.
  enum
  {
    SUNK,
    RAIDED,
    DEFENDED,
    ATTACKED
  };
  std::vector<std::array<uint8_t, 4>> flags(m_Entries.size(), {0, 0, 0, 0});
  const SPlayerSide player = PlayerSide();
  if (const CList<CCombatHistoryEntry*>* battles = RecentBattles())
    for (const CCombatHistoryEntry* battle : *battles)
    {
      if (battle->GetKind() != CCombat::KIND_NAVAL || Get(battle->GetLocation()) == nullptr)
        continue;
      auto& at = flags[static_cast<size_t>(battle->GetLocation())];
      // A battle against the player's enemy counts as attacking even when the attacker is no ally.
      const bool attacking = player.IsOurs(battle->GetAttacker()) || player.IsEnemyOf(battle->GetDefender());
      const bool defending = player.IsOurs(battle->GetDefender());
      // A convoy battle sinks or loses convoys; any other is a raider attacking or beaten off.
      const size_t ours = battle->IsConvoy() ? SUNK : ATTACKED;
      const size_t theirs = battle->IsConvoy() ? RAIDED : DEFENDED;
      if (at[ours] == 0 && attacking)
        at[ours] = 1;
      else if (at[theirs] == 0 && defending)
        at[theirs] = 1;
    }
  for (size_t id = 1; id < m_Entries.size(); ++id)
    if (CProvinceGraphics* entry = m_Entries[id])
    {
      entry->SetConvoyRaidedIcon(flags[id][RAIDED], m_GraphicalMap);
      entry->SetConvoySunkIcon(flags[id][SUNK], m_GraphicalMap);
      entry->SetRaiderDefendedIcon(flags[id][DEFENDED], m_GraphicalMap);
      entry->SetRaiderAttackedIcon(flags[id][ATTACKED], m_GraphicalMap);
      const CProvince* province = entry->GetProvince();
      const bool visible = VisibilityFactor(*entry) >= 1.0f;
      entry->SetNavalBaseModel(province != nullptr ? ShownLevel(province->GetNavalBaseLevel(), visible) : 0,
                               m_GraphicalMap);
    }
}

// Marks the provinces listed by the player's own spy presences; every other entry is set to 0, so
// marks from an earlier pass go away.
void CProvinceManager::ShowSpyMissionIcons()
{
  std::map<int32_t, int32_t> flags;
  const SPlayerSide player = PlayerSide();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (player.country != nullptr && state != nullptr)
    for (const CSpyPresence& presence : player.country->GetSpyPresenceList())
      for (const int32_t id : presence.GetCardProvinces())
      {
        // The province's spies are its owner's: those spying on the owner act in it.
        const CProvince* province = id > 0 ? state->GetProvince(id) : nullptr;
        // The owner's validity is tested before its country is fetched; an unowned province leaves
        // owner null and is never marked.
        CCountry* owner = province != nullptr && province->GetOwner().IsValid() ? province->GetOwner().GetCountry()
                                                                                : nullptr;
        const bool acting = presence.GetMission() == SPYMISSION_SPY_ACTION && owner != nullptr &&
                            !owner->GetRelationIndex().GetSpying().empty();
        flags[id] = acting ? 1 : 0;
      }
  for (size_t id = 1; id < m_Entries.size(); ++id)
    if (CProvinceGraphics* entry = m_Entries[id])
    {
      const auto flag = flags.find(static_cast<int32_t>(id));
      entry->SetSpyMissionIcon(flag != flags.end() ? flag->second : 0, m_GraphicalMap);
    }
}

// Zeroes the same five things ShowAirIcons sets. An icon added there has to be cleared here too,
// or it stays on the map after the mode changes.
void CProvinceManager::ClearAirIcons()
{
  for (size_t id = 1; id < m_Entries.size(); ++id)
    if (CProvinceGraphics* entry = m_Entries[id])
    {
      entry->SetAirBombedUsIcon(0, m_GraphicalMap);
      entry->SetAirBombedThemIcon(0, m_GraphicalMap);
      entry->SetAirBattleIcon(0, m_GraphicalMap);
      entry->SetAirBaseModel(0, m_GraphicalMap);
      entry->SetAntiAirModel(0, m_GraphicalMap);
    }
}

void CProvinceManager::ClearNavalIcons()
{
  for (size_t id = 1; id < m_Entries.size(); ++id)
    if (CProvinceGraphics* entry = m_Entries[id])
    {
      entry->SetConvoyRaidedIcon(0, m_GraphicalMap);
      entry->SetConvoySunkIcon(0, m_GraphicalMap);
      entry->SetRaiderDefendedIcon(0, m_GraphicalMap);
      entry->SetRaiderAttackedIcon(0, m_GraphicalMap);
      entry->SetNavalBaseModel(0, m_GraphicalMap);
    }
}

void CProvinceManager::ClearSpyIcons()
{
  for (size_t id = 1; id < m_Entries.size(); ++id)
    if (CProvinceGraphics* entry = m_Entries[id])
      entry->SetSpyMissionIcon(0, m_GraphicalMap);
}

// The vector grows on demand: counting in province 7 while it is empty makes eight slots, the new
// ones at 0. Negative ids are ignored.
void CProvinceManager::AddObjectCount(int32_t province, int32_t delta)
{
  if (province < 0)
    return;
  if (static_cast<size_t>(province) >= m_ObjectCounts.size())
    m_ObjectCounts.resize(static_cast<size_t>(province) + 1, 0);
  m_ObjectCounts[static_cast<size_t>(province)] += delta;
}

// An id past the end has never been counted, so it reads as 0 without growing the vector.
int32_t CProvinceManager::GetObjectCount(int32_t province) const
{
  return province >= 0 && static_cast<size_t>(province) < m_ObjectCounts.size()
             ? m_ObjectCounts[static_cast<size_t>(province)]
             : 0;
}

// Remembers the entry, while the count is kept under that entry's province id. Registering an
// object again raises the count again but overwrites its one record, so an object that moves must
// be unregistered first.
void CProvinceManager::RegisterObject(int32_t entry, const CGraphicalObject* object)
{
  if (object == nullptr)
    return;
  if (const CProvinceGraphics* graphics = Get(entry))
    AddObjectCount(graphics->GetProvinceId(), 1);
  m_ObjectProvinces[object] = entry;
}

// Undoes RegisterObject from the remembered entry, so the caller need not know where the object
// stood. A repeated call finds no record and cannot lower the count twice.
void CProvinceManager::UnregisterObject(const CGraphicalObject* object)
{
  const auto found = m_ObjectProvinces.find(object);
  if (found == m_ObjectProvinces.end() || found->second == -1)
    return;
  // Uses the same lookup as the registration, so the -1 lands on the counter that got the +1. It
  // therefore has to run while the entry still exists.
  if (const CProvinceGraphics* graphics = Get(found->second))
    AddObjectCount(graphics->GetProvinceId(), -1);
  m_ObjectProvinces.erase(found);
}

void CProvinceManager::ClearEntries()
{
  // The circles, the arrows, the units' map objects and the quads' lists hang on the entries' province objects.
  m_UnitArrows->ClearAll();
  m_UnitCounters->Clear();
  ClearRadarCircles();
  ClearUnitRangeCircles();
  ClearNuclearRangeCircles();
  for (int32_t quad = 0; quad < m_QuadCount; ++quad)
    m_Quads[static_cast<size_t>(quad)].Entries.clear();
  // The provinces' stacks give their objects back while the province objects they hang under live.
  for (CProvinceGraphics* entry : m_Entries)
    if (CProvinceTemplate* provinceTemplate = entry != nullptr ? entry->GetTemplate() : nullptr)
      if (const CProvinceUnitStacks* stacks = provinceTemplate->GetUnitStacks();
          stacks != nullptr && stacks->GetObjects() == m_UnitStackObjects.get())
        provinceTemplate->SetUnitStacks(nullptr);
  // The entries are owned here and go last, once everything above has let go of their province
  // objects.
  for (CProvinceGraphics* entry : m_Entries)
    delete entry;
  // Back to one null placeholder in slot 0, with both vectors equally long, so the loops that
  // start at 1 find nothing.
  m_Entries.assign(1, nullptr);
  m_EntryQuads.assign(1, -1);
}

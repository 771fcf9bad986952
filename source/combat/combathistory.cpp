/*
 * Records finished battles as small entries of plain values and keeps them for a limited time.
 * AddEntry stamps a battle with the current game date and appends it, so entries made during play
 * stand in date order, which Prune relies on when it trims from the head. An entry copies what it
 * needs from the battle and keeps no pointer to it, so the battle may be deleted afterwards.
 * Saving writes the entries as anonymous blocks, and loading drops those whose province does not
 * exist.
 */
#include "combat/combathistory.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

namespace
{
CCountryTag FirstCountry(const CCombatant* side)
{
  return side != nullptr && !side->GetCountries().IsEmpty() ? side->GetCountries().GetHeadData() : NULL_COUNTRY_TAG;
}

// Without a game state this is a default-constructed date, so callers need no check of their own.
CTorDate Now()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// When no string can be read, the tag keeps the value it had and false is returned.
bool ReadTag(ScriptReader& reader, CCountryTag& out)
{
  CString letters;
  if (!reader.ReadString(letters))
    return false;
  out = CCountryTag::Find(letters.GetCharPtr());
  return true;
}
} // namespace

// --- An entry ---

CCombatHistoryEntry::CCombatHistoryEntry(const CCombat& battle, const CTorDate& ended)
    : m_EndDate(ended), m_Kind(battle.GetKind()), m_Attacker(FirstCountry(battle.GetAttacker())),
      m_Defender(FirstCountry(battle.GetDefender())), m_Convoy(battle.IsConvoy()),
      m_Location(battle.GetProvince() != nullptr ? battle.GetProvince()->GetId() : 0)
{
}

bool CCombatHistoryEntry::Involves(const CCountryTag& country) const
{
  // Compared first and by index, so a side's own country matches even when its tag leads to no
  // country object.
  if (country.GetIndex() == m_Attacker.GetIndex() || country.GetIndex() == m_Defender.GetIndex())
    return true;
  const CCountry* viewer = country.GetCountry();
  if (viewer == nullptr)
    return false;
  return viewer->IsAlliedOrCobelligerent(m_Attacker) || viewer->IsAlliedOrCobelligerent(m_Defender) ||
         viewer->IsEnemy(m_Defender);
}

void CCombatHistoryEntry::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_LOCATION, m_Location);
  writer.WriteMember(KEYWORD_ATTACKER, CString(m_Attacker.GetTag()));
  writer.WriteMember(KEYWORD_DEFENDER, CString(m_Defender.GetTag()));
  writer.WriteMember(KEYWORD_END_DATE, m_EndDate.ToText());
  // Written only when set; a block without the key leaves the flag at its default, false.
  if (m_Convoy)
    writer.WriteMember(KEYWORD_CONVOY, true);
  writer.WriteMember(KEYWORD_TYPE, m_Kind);
}

void CCombatHistoryEntry::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LOCATION: ReadStateProvinceId(reader, m_Location); return;
  case KEYWORD_ATTACKER: ReadTag(reader, m_Attacker); return;
  case KEYWORD_DEFENDER: ReadTag(reader, m_Defender); return;
  case KEYWORD_END_DATE: reader.ReadDate(m_EndDate); return;
  case KEYWORD_CONVOY: reader.ReadBool(m_Convoy); return;
  case KEYWORD_TYPE: reader.ReadInt(m_Kind, CCombat::KIND_LAND, CCombat::KIND_NAVAL_BOMBING); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// --- The history ---

void CCombatHistory::Clear()
{
  // The list holds plain pointers that the history owns, so each entry is deleted before the list
  // is emptied.
  for (CCombatHistoryEntry* entry : m_Entries)
    delete entry;
  m_Entries.RemoveAll();
}

void CCombatHistory::AddEntry(const CCombat& battle) { m_Entries.Append(new CCombatHistoryEntry(battle, Now())); }

void CCombatHistory::Prune()
{
  const int32_t now = Now().GetHours();
  const auto dropHead = [this]
  {
    delete m_Entries.GetHeadData();
    m_Entries.RemoveHead();
  };
  // Both loops look only at the head and stop at the first entry that stays. With the hour at
  // 1000, an entry of hour 1001 goes here; in the second loop one of hour 831 goes and one of hour
  // 832, exactly 168 hours old, stays.
  while (!m_Entries.IsEmpty() && m_Entries.GetHeadData()->GetEndDate().GetHours() > now)
    dropHead();
  while (!m_Entries.IsEmpty() && m_Entries.GetHeadData()->GetEndDate().GetHours() < now - KEPT_HOURS)
    dropHead();
}

void CCombatHistory::WriteMembers(ScriptWriter& writer) const
{
  if (m_Entries.IsEmpty())
    return;
  writer.WriteKey(KEYWORD_HISTORY);
  writer.BeginBlock();
  // Anonymous blocks, oldest first.
  for (const CCombatHistoryEntry* entry : m_Entries)
    entry->Write(writer);
  writer.EndBlock();
}

void CCombatHistory::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_HISTORY)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken& name)
  {
    // Entries have no key, so each begins directly with an opening brace; a named member is
    // skipped together with its value.
    if (!name.IsType(TOKEN_OPEN_BLOCK))
    {
      in.SkipValue();
      return;
    }
    auto* entry = new CCombatHistoryEntry();
    // Remembered so that an entry whose reading already raised an error is not reported a second
    // time below.
    const int32_t errors = in.GetTotalErrorCount();
    in.ReadObject(*entry);
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    if (state == nullptr || entry->GetLocation() <= 0 || state->GetProvince(entry->GetLocation()) == nullptr)
    {
      // A location out of range was reported as it was read.
      if (in.GetTotalErrorCount() == errors)
        KLOG(LOG_ERROR) << "Combat history entry without a province in " << in.GetFileName() << " # " << in.GetLine()
                        << std::endl;
      delete entry;
      return;
    }
    m_Entries.Append(entry);
  });
}

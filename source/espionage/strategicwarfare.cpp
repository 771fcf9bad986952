/*
 * Stores a country's impact values and dated event entries, and moves them to and from a save.
 * Writing puts out the values first and then a block for each list that has entries; reading
 * matches each key against the same tables, so the members may come in another order.
 */
#include "espionage/strategicwarfare.h"

#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
// Indexed by EImpact, so the order must follow the enum.
constexpr int32_t IMPACT_KEYS[CStrategicWarfare::IMPACT_COUNT] = {KEYWORD_STRAT_CONVOY_IMPACT,
                                                                  KEYWORD_STRAT_ALLIES_IMPACT, KEYWORD_STRAT_BOMB_IMPACT};
// The entry lists in the order they are written.
constexpr CStrategicWarfare::EImpact ENTRY_ORDER[CStrategicWarfare::IMPACT_COUNT] = {
    CStrategicWarfare::ALLIES, CStrategicWarfare::CONVOY, CStrategicWarfare::BOMBING};
// Also indexed by EImpact, not by ENTRY_ORDER: the first kind written is ALLIES, value 1, which
// picks KEYWORD_ALLIANCE.
constexpr int32_t ENTRY_KEYS[CStrategicWarfare::IMPACT_COUNT] = {KEYWORD_CONVOY, KEYWORD_ALLIANCE,
                                                                 KEYWORD_GROUND_BOMBING};
} // namespace

void CStrategicWarfare::Clear()
{
  m_Impacts.fill(CFixedPoint());
  for (std::vector<SEntry>& entries : m_Entries)
    entries.clear();
}

void CStrategicWarfare::AddEntry(EImpact impact, CFixedPoint amount, const CTorDate& date)
{
  // Only the list grows: the amount goes in unweighed and the kind's impact value stays as it was.
  m_Entries[static_cast<size_t>(impact)].push_back({date, amount});
}

void CStrategicWarfare::WriteMembers(ScriptWriter& writer) const
{
  for (size_t impact = 0; impact < m_Impacts.size(); ++impact)
    writer.WriteMember(IMPACT_KEYS[impact], m_Impacts[impact]);
  // Each entry as its date = its amount; an empty list writes nothing, which reads back as empty.
  for (EImpact impact : ENTRY_ORDER)
  {
    const std::vector<SEntry>& entries = GetEntries(impact);
    if (entries.empty())
      continue;
    writer.WriteKey(ENTRY_KEYS[impact]);
    writer.BeginBlock();
    for (const SEntry& entry : entries)
      writer.WriteNamedFixedPoint(entry.date.ToText(), entry.amount);
    writer.EndBlock();
  }
}

void CStrategicWarfare::ReadEntries(ScriptReader& reader, EImpact impact)
{
  std::vector<SEntry>& entries = m_Entries[static_cast<size_t>(impact)];
  ReadBlockMembers(reader, [&entries](ScriptReader& in, const ScriptToken& key)
  {
    // A key that is no date (no year before its first point) is refused rather than read as year 0.
    SEntry entry;
    // An entry is kept only when both its date and its amount can be read; those already added
    // stay.
    if (key.ToInt() == 0 || !in.ReadFixedPoint(entry.amount))
    {
      in.ReportMalformed();
      return;
    }
    entry.date.ParseText(key.GetText());
    // File order is kept because Update removes old entries from the front of a list.
    entries.push_back(entry);
  });
}

void CStrategicWarfare::ReadMember(ScriptReader& reader, int32_t key)
{
  for (size_t impact = 0; impact < m_Impacts.size(); ++impact)
    if (key == IMPACT_KEYS[impact])
    {
      reader.ReadFixedPoint(m_Impacts[impact]);
      return;
    }
  for (size_t impact = 0; impact < m_Entries.size(); ++impact)
    if (key == ENTRY_KEYS[impact])
    {
      ReadEntries(reader, static_cast<EImpact>(impact));
      return;
    }
  CPersistent::ReadMember(reader, key);
}

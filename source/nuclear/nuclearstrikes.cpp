/*
 * Keeps a record of strike assignments, province impacts and war damage for each CNuclearForces
 * object, in one static map keyed by the object's address. GetNuclearStrikes makes a missing
 * record, while FindNuclearStrikes only looks. Saving and loading share small entry classes that
 * hold references to the caller's variables: Write copies each map element into locals and binds
 * an entry to them, and ReadMember fills fresh locals and stores them only once the identifying
 * parts are there.
 */
#include "nuclear/nuclearstrikes.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace
{
constexpr size_t HISTORY_FIGURES = 7;

// This order is the saved order of the data list. CHistoryEntry::ReadMember assigns by the same
// positions, so both must change together, along with HISTORY_FIGURES.
std::vector<int32_t> Figures(const SNuclearImpactHistory& history)
{
  return {history.casualties,         history.equipmentLost,  history.key,    history.divisionsDestroyed,
          history.wingsDestroyed,     history.shipsDestroyed, history.strikes};
}

class CAssignmentEntry : public CPersistent
{
public:
  CAssignmentEntry(int32_t& key, CID& unit) : m_Key(key), m_Unit(unit) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    writer.WriteMember(KEYWORD_KEY, m_Key);
    writer.WriteMember(KEYWORD_UNIT, m_Unit);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_KEY)
      reader.ReadInt(m_Key, 0, INT32_MAX);
    else if (key == KEYWORD_UNIT)
      reader.ReadId(m_Unit);
    else
      CPersistent::ReadMember(reader, key);
  }

private:
  int32_t& m_Key;
  CID& m_Unit;
};

class CHistoryEntry : public CPersistent
{
public:
  CHistoryEntry(int32_t& province, SNuclearImpactHistory& history) : m_Province(province), m_History(history) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    writer.WriteMember(KEYWORD_PROVINCE, m_Province);
    writer.WriteMember(KEYWORD_DATE, m_History.created);
    WriteIntegerList(writer, KEYWORD_DATA, Figures(m_History));
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    switch (key)
    {
    // Only looked up by id: one that names no province is never found.
    case KEYWORD_PROVINCE: reader.ReadInt(m_Province, 1, INT32_MAX); return;
    case KEYWORD_DATE: reader.ReadDate(m_History.created); return;
    case KEYWORD_DATA:
    {
      std::vector<int32_t> values;
      ReadIntegerList(reader, values);
      // A list of any other length is reported and dropped whole: the figures keep the values they
      // had, and the indexing below stays within the list.
      if (values.size() != HISTORY_FIGURES)
      {
        reader.ReportMalformed();
        return;
      }
      m_History.casualties = values[0];
      m_History.equipmentLost = values[1];
      m_History.key = values[2];
      m_History.divisionsDestroyed = values[3];
      m_History.wingsDestroyed = values[4];
      m_History.shipsDestroyed = values[5];
      m_History.strikes = values[6];
      return;
    }
    default: CPersistent::ReadMember(reader, key); return;
    }
  }

private:
  int32_t& m_Province;
  SNuclearImpactHistory& m_History;
};

// One country's damage in one war: the war's name and the country's index before the figures.
class CWarDamageEntry : public CPersistent
{
public:
  // Date and figures are read by an inner CHistoryEntry bound to the same history, so the data
  // list is parsed in one place.
  CWarDamageEntry(CString& war, int32_t& country, SNuclearImpactHistory& history)
      : m_War(war), m_Country(country), m_History(history), m_Figures(m_Unused, history)
  {
  }
  void WriteMembers(ScriptWriter& writer) const override
  {
    writer.WriteMember(KEYWORD_NAME, m_War);
    writer.WriteMember(KEYWORD_COUNTRY, m_Country);
    writer.WriteMember(KEYWORD_DATE, m_History.created);
    WriteIntegerList(writer, KEYWORD_DATA, Figures(m_History));
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_NAME)
      reader.ReadString(m_War);
    else if (key == KEYWORD_COUNTRY)
      reader.ReadInt(m_Country, 0, INT32_MAX);
    else
      m_Figures.ReadMember(reader, key);
  }

private:
  CString& m_War;
  int32_t& m_Country;
  SNuclearImpactHistory& m_History;
  // Receives the province that the inner entry asks for; a province key inside a war entry is read
  // into it and goes no further.
  int32_t m_Unused = 0;
  CHistoryEntry m_Figures;
};
} // namespace

namespace
{
// Looked up by the forces only, never walked: the order of the keys reaches nothing.
std::map<const CNuclearForces*, CNuclearStrikes>& Records()
{
  // std::map keeps its elements in place, so a reference from GetNuclearStrikes stays valid while
  // other forces' records come and go.
  static std::map<const CNuclearForces*, CNuclearStrikes> records;
  return records;
}
} // namespace

CNuclearStrikes& GetNuclearStrikes(const CNuclearForces& forces) { return Records()[&forces]; }

const CNuclearStrikes* FindNuclearStrikes(const CNuclearForces& forces)
{
  const auto found = Records().find(&forces);
  return found != Records().end() ? &found->second : nullptr;
}

// Must be called before the forces object goes: a later object at the same address would otherwise
// find the old record.
void ForgetNuclearStrikes(const CNuclearForces& forces) { Records().erase(&forces); }

bool HasNuclearStrikesToWrite(const CNuclearForces& forces)
{
  const CNuclearStrikes* strikes = FindNuclearStrikes(forces);
  // A record that was made on first use but never filled counts as nothing to write.
  return strikes != nullptr && !strikes->IsEmpty();
}

void CNuclearStrikes::RemoveAssignmentOf(const CID& unit)
{
  // The map is ordered by strike key, so finding a unit means walking the entries. Only the first
  // match goes, and the return follows at once because erase invalidates the iterator.
  for (auto entry = m_Assignments.begin(); entry != m_Assignments.end(); ++entry)
    if (entry->second == unit)
    {
      m_Assignments.erase(entry);
      return;
    }
}

const SNuclearImpactHistory* CNuclearStrikes::FindImpactHistory(int32_t province) const
{
  const auto found = m_Impacts.find(province);
  return found != m_Impacts.end() ? &found->second : nullptr;
}

const SNuclearImpactHistory* CNuclearStrikes::FindWarDamage(const CString& war, int32_t victim) const
{
  // Using find at both levels keeps a mere question from adding an empty war or country.
  const auto inWar = m_WarDamage.find(war);
  if (inWar == m_WarDamage.end())
    return nullptr;
  const auto found = inWar->second.find(victim);
  return found != inWar->second.end() ? &found->second : nullptr;
}

void CNuclearStrikes::Reset()
{
  m_Assignments.clear();
  m_Impacts.clear();
  m_WarDamage.clear();
}

void CNuclearStrikes::Write(ScriptWriter& writer) const
{
  for (const auto& [strikeKey, id] : m_Assignments)
  {
    // The entry takes non-const references because it can also read; the map's elements are const
    // here, hence the copies.
    int32_t key = strikeKey;
    CID unit = id;
    writer.WriteMember(KEYWORD_UNIT, CAssignmentEntry(key, unit));
  }
  for (const auto& [id, impacts] : m_Impacts)
  {
    int32_t province = id;
    SNuclearImpactHistory history = impacts;
    writer.WriteMember(KEYWORD_HISTORY, CHistoryEntry(province, history));
  }
  for (const auto& [name, victims] : m_WarDamage)
    for (const auto& [index, damage] : victims)
    {
      CString war = name;
      int32_t country = index;
      SNuclearImpactHistory history = damage;
      writer.WriteMember(KEYWORD_WAR, CWarDamageEntry(war, country, history));
    }
}

void CNuclearStrikes::ReadMember(ScriptReader& reader, int32_t key)
{
  // The keys are narrowed down here, so what passes the war and unit branches below can only be a
  // history.
  if (!reader.HasUnreadBlock() || (key != KEYWORD_UNIT && key != KEYWORD_HISTORY && key != KEYWORD_WAR))
  {
    reader.ReportMalformed();
    return;
  }
  if (key == KEYWORD_WAR)
  {
    CString war;
    // Country index 0 is valid, so -1 marks that none was read. An entry is stored only with both
    // its war and its country, and replaces an earlier one for the same pair.
    int32_t country = -1;
    SNuclearImpactHistory history;
    CWarDamageEntry entry(war, country, history);
    reader.ReadObject(entry);
    if (!war.IsEmpty() && country >= 0)
      m_WarDamage[war][country] = history;
    else
      KLOG(LOG_ERROR) << reader.GetLocation() << ": a war's nuclear damage without its war or country" << std::endl;
    return;
  }
  if (key == KEYWORD_UNIT)
  {
    // Key 0 is valid here too, hence -1 as the mark; a null unit also keeps the entry out.
    int32_t strikeKey = -1;
    CID unit;
    CAssignmentEntry entry(strikeKey, unit);
    reader.ReadObject(entry);
    if (strikeKey >= 0 && !unit.IsNull())
      m_Assignments[strikeKey] = unit;
    else
      KLOG(LOG_ERROR) << reader.GetLocation() << ": a strike assignment without its key or unit" << std::endl;
    return;
  }
  // Provinces are read from 1 up, so 0 marks a missing one. A second entry for the same province
  // overwrites the first and is not added to it.
  int32_t province = 0;
  SNuclearImpactHistory history;
  CHistoryEntry entry(province, history);
  reader.ReadObject(entry);
  if (province > 0)
    m_Impacts[province] = history;
  else
    KLOG(LOG_ERROR) << reader.GetLocation() << ": a strike history without its province" << std::endl;
}

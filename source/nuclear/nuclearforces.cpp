/*
 * Keeps a country's nuclear totals with the monthly record of their changes, and writes and reads
 * both that record and the last attacker. Each adding method changes its total first and then
 * passes the amount to Book, which touches the monthly record only when a date is given. On
 * loading, ReadHistoryEntry sorts the members: strike data goes to the CNuclearStrikes record kept
 * beside the forces, the attacker is set here, and any other block is taken as a month.
 */
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"

#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scripttoken.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The list as "{ a b c }" on one line.
class CIntVectorValue : public CPersistent
{
public:
  // Keeps a reference, not a copy: the list must live until the write is done.
  explicit CIntVectorValue(const std::vector<int32_t>& values) : m_Values(values) {}
  void Write(ScriptWriter& writer) const override
  {
    writer.WriteToken(ScriptToken(TOKEN_OPEN_BLOCK, "{"));
    for (const int32_t value : m_Values)
    {
      writer.WriteSpacing(" ");
      writer.WriteToken(ScriptToken(TOKEN_INTEGER, CString(value)));
    }
    writer.WriteSpacing(" ");
    writer.WriteToken(ScriptToken(TOKEN_CLOSE_BLOCK, "}"));
  }

private:
  const std::vector<int32_t>& m_Values;
};
} // namespace

void WriteIntVectorByName(ScriptWriter& writer, const CString& name, const std::vector<int32_t>& values)
{
  if (!values.empty())
    writer.WriteNamedObject(name, CIntVectorValue(values));
}

void CNuclearForces::Reset()
{
  m_NuclearPower = CFixedPoint();
  m_ICBMs = 0;
  m_SLBMs = 0;
  m_Nukes = 0;
  m_Silos = 0;
  m_Boomers = 0;
  m_Bombers = 0;
  m_SiloStrength = CFixedPoint();
  m_TargetSelection = NUCLEAR_STRIKE_ALL;
  ClearLaunchPlan();
  m_MonthlyRecords.clear();
  m_BoomerTargets.clear();
  m_LaunchesAgainst.clear();
  m_LastAttacker = CCountryTag();
}

void CNuclearForces::Book(ERecordEntry entry, int32_t amount, const CTorDate* record)
{
  if (record != nullptr)
    GetMonthlyRecord(*record)[entry] += amount;
}

void CNuclearForces::AddICBMs(int32_t count, const CTorDate* record)
{
  m_ICBMs += count;
  Book(RECORD_ICBMS, count, record);
}

void CNuclearForces::AddSLBMs(int32_t count, const CTorDate* record)
{
  m_SLBMs += count;
  Book(RECORD_SLBMS, count, record);
}

void CNuclearForces::AddNukes(int32_t count, const CTorDate* record)
{
  m_Nukes += count;
  Book(RECORD_NUKES, count, record);
}

void CNuclearForces::AddSilos(int32_t count, const CTorDate* record)
{
  m_Silos += count;
  Book(RECORD_SILOS, count, record);
}

void CNuclearForces::AddBoomers(int32_t count, const CTorDate* record)
{
  m_Boomers += count;
  Book(RECORD_BOOMERS, count, record);
}

void CNuclearForces::AddBombers(int32_t count, const CTorDate* record)
{
  m_Bombers += count;
  Book(RECORD_BOMBERS, count, record);
}

void CNuclearForces::AddNuclearPower(CFixedPoint power, const CTorDate* record)
{
  m_NuclearPower = m_NuclearPower + power;
  // Rounded call by call, so a month's booked power can differ from the change in the total: two
  // additions of 0.4 raise the total by 0.8 and book 0 twice.
  Book(RECORD_POWER, power.GetRounded(), record);
}

int32_t CNuclearForces::GetMonthKey(const CTorDate& date)
{
  // Months count from 0, so March 1962 gives 1962 × 100 + 2 = 196202, and the map's keys sort by
  // date.
  return date.GetYear() * 100 + date.GetMonthOfYear();
}

std::vector<int32_t>& CNuclearForces::GetMonthlyRecord(const CTorDate& date)
{
  std::vector<int32_t>& record = m_MonthlyRecords[GetMonthKey(date)];
  // A new month starts as an empty list; filling it up here is what lets Book index an entry
  // directly.
  if (record.size() < RECORD_ENTRIES)
    record.resize(RECORD_ENTRIES, 0);
  return record;
}

void CNuclearForces::WriteMembers(ScriptWriter& writer) const
{
  for (const auto& [key, record] : m_MonthlyRecords)
  {
    WriteIntVectorByName(writer, CString(key), record);
    writer.WriteSpacing("\n");
  }
  if (m_LastAttacker.IsValid())
    writer.WriteMember(KEYWORD_ATTACKER, CString(m_LastAttacker.GetTag()));
  if (const CNuclearStrikes* strikes = FindNuclearStrikes(*this))
    strikes->Write(writer);
}

void CNuclearForces::ReadMonthlyRecord(ScriptReader& reader, const CString& name)
{
  // Leading digits, 0 without any.
  int32_t key = 0;
  // The limit is tested before each digit: the largest key that still takes one is 99999999, which
  // grows to 999999999 at most and fits 32 bits.
  for (const char* c = name.GetCharPtr(); *c >= '0' && *c <= '9' && key < 100000000; ++c)
    key = key * 10 + (*c - '0');
  std::vector<int32_t> record;
  ReadIntegerList(reader, record);
  if (record.size() < RECORD_ENTRIES)
    record.resize(RECORD_ENTRIES, 0);
  m_MonthlyRecords[key] = std::move(record);
}

void CNuclearForces::ReadHistoryEntry(ScriptReader& reader, int32_t key, const CString& name)
{
  if (key == KEYWORD_UNIT || key == KEYWORD_HISTORY || key == KEYWORD_WAR)
  {
    GetNuclearStrikes(*this).ReadMember(reader, key);
    return;
  }
  if (key == KEYWORD_ATTACKER)
  {
    CString letters;
    if (reader.ReadString(letters))
      m_LastAttacker = CCountryTag::Find(letters.GetCharPtr());
    return;
  }
  // The members left over are told apart by form only: one without a block is reported and makes
  // no record.
  if (!reader.HasUnreadBlock())
  {
    reader.ReportMalformed();
    return;
  }
  ReadMonthlyRecord(reader, name);
}

void CNuclearForces::ClearLaunchPlan()
{
  m_CarrierLaunches.clear();
  m_SiloLaunches.clear();
  m_TargetCountries.clear();
}

std::vector<int32_t> CNuclearForces::GetPlannedTargetProvinces() const
{
  // Searched linearly to keep the first-seen order: silo targets 5, 7 and carrier targets 7, 9
  // give 5, 7, 9.
  std::vector<int32_t> targets;
  for (const std::vector<SLaunch>* launches : {&m_SiloLaunches, &m_CarrierLaunches})
    for (const SLaunch& launch : *launches)
      if (std::find(targets.begin(), targets.end(), launch.target) == targets.end())
        targets.push_back(launch.target);
  return targets;
}

// operator[] adds a missing entry, so asking changes the map; HasLaunchedTo uses find and leaves
// it alone.
int32_t CNuclearForces::NumOfMissilesLaunchedTo(const CCountryTag& target) { return m_LaunchesAgainst[target.GetIndex()]; }

bool CNuclearForces::HasLaunchedTo(const CCountryTag& target) const
{
  const auto found = m_LaunchesAgainst.find(target.GetIndex());
  return found != m_LaunchesAgainst.end() && found->second > 0;
}

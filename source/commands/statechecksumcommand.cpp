/*
 * Flattens a list of state checksums into plain integers for the message and rebuilds it on
 * arrival for the game state to compare. The constructor, IsValid, GetList and the length limit in
 * ReadMember all rely on the same layout of three numbers an entry, so a change to it must reach
 * all four.
 */
#include "commands/statechecksumcommand.h"

#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

namespace
{
constexpr size_t NUMBERS_PER_ENTRY = 3;
} // namespace

CStateChecksumsCommand::CStateChecksumsCommand() : CCommand(KEYWORD_CHECKSUM, false, 0, 0) {}

CStateChecksumsCommand::CStateChecksumsCommand(int32_t machineId, int32_t hours, const CStateChecksums::List& list)
    : CCommand(KEYWORD_CHECKSUM, false, 0, 0), m_MachineId(machineId), m_Hours(hours)
{
  m_Values.reserve(list.size() * NUMBERS_PER_ENTRY);
  for (const CStateChecksums::SEntry& entry : list)
  {
    m_Values.push_back(entry.kind);
    m_Values.push_back(entry.id);
    // The cast keeps the bits, not the number: a low word of 4294967295 travels as -1, and GetList
    // casts it back to 4294967295.
    m_Values.push_back(static_cast<int32_t>(static_cast<uint32_t>(entry.value)));
  }
}

int32_t CStateChecksumsCommand::GetType() const { return KEYWORD_CHECKSUM; }

bool CStateChecksumsCommand::IsValid() const
{
  return m_MachineId == GetSenderMachineId() && !m_Overlong && m_Values.size() % NUMBERS_PER_ENTRY == 0;
}

void CStateChecksumsCommand::Execute()
{
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->CompareStateChecksums(m_MachineId, m_Hours, GetList());
}

CStateChecksums::List CStateChecksumsCommand::GetList() const
{
  CStateChecksums::List list;
  // The loop below reads two places past i, so a length such as 7 would run off the end without
  // this test.
  if (m_Values.size() % NUMBERS_PER_ENTRY != 0)
    return list;
  list.reserve(m_Values.size() / NUMBERS_PER_ENTRY);
  for (size_t i = 0; i < m_Values.size(); i += NUMBERS_PER_ENTRY)
    list.push_back({m_Values[i], m_Values[i + 1], static_cast<uint32_t>(m_Values[i + 2])});
  return list;
}

void CStateChecksumsCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_MACHINEID, m_MachineId);
  writer.WriteMember(KEYWORD_DATE, m_Hours);
  WriteIntegerList(writer, KEYWORD_VALUE, m_Values);
}

void CStateChecksumsCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_MACHINEID:
    reader.ReadInt(m_MachineId);
    break;
  case KEYWORD_DATE:
    reader.ReadInt(m_Hours);
    break;
  case KEYWORD_VALUE:
    // A second list replaces the first.
    m_Values.clear();
    ReadIntegerList(reader, m_Values);
    // The limit is 262144 * 3 = 786432 numbers. Dropping the list leaves a length of 0, which
    // passes the multiple-of-three test, so only this flag makes IsValid refuse it.
    m_Overlong = m_Values.size() > static_cast<size_t>(MAX_ENTRIES) * NUMBERS_PER_ENTRY;
    if (m_Overlong)
      m_Values.clear();
    break;
  default:
    CCommand::ReadMember(reader, key);
  }
}

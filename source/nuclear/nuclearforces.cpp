#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
class CHistoryEntry : public CPersistent
{
public:
  explicit CHistoryEntry(CNuclearForces::SHistoryEntry& entry) : m_Entry(entry) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    writer.WriteMember(KEYWORD_DATE, m_Entry.date);
    writer.WriteMember(KEYWORD_VALUE, m_Entry.nukes);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_DATE)
      reader.ReadDate(m_Entry.date);
    else if (key == KEYWORD_VALUE)
      reader.ReadFixedPoint(m_Entry.nukes);
    else
      CPersistent::ReadMember(reader, key);
  }

private:
  CNuclearForces::SHistoryEntry& m_Entry;
};
} // namespace

void CNuclearForces::WriteHistory(ScriptWriter& writer) const
{
  for (SHistoryEntry entry : m_History)
    writer.WriteMember(KEYWORD_NUKES, CHistoryEntry(entry));
  if (const CNuclearStrikes* strikes = FindNuclearStrikes(*this))
    strikes->Write(writer);
}

void CNuclearForces::ReadHistoryEntry(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_UNIT || key == KEYWORD_HISTORY)
  {
    GetNuclearStrikes(*this).ReadMember(reader, key);
    return;
  }
  if (key != KEYWORD_NUKES || !reader.HasUnreadBlock())
  {
    reader.ReportMalformed();
    return;
  }
  SHistoryEntry entry;
  CHistoryEntry read(entry);
  reader.ReadObject(read);
  m_History.push_back(entry);
}

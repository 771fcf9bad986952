/*
 * Keeps province scores in sorted lists and moves them to and from scripts. Each insert walks the
 * list from the front to the entry's place, so no separate sort is needed. Cleared records wait in
 * a spare list, from which MakeEntry refills them before it allocates new ones.
 */
#include "ai/provincefloat.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>

void CProvinceFloat::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, m_Province);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
}

void CProvinceFloat::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: reader.ReadInt(m_Province); break;
  case KEYWORD_VALUE: reader.ReadFloat(m_Value); break;
  default: CPersistent::ReadMember(reader, key); break;
  }
}

void CProvinceFloatList::Insert(std::unique_ptr<CProvinceFloat> entry)
{
  // Into 5, 3, 3, 1 a new 3 goes just before the 1, the first entry below it; when none is below,
  // it goes to the end.
  const float value = entry->GetValue();
  // After the last entry not below it.
  const auto at = std::find_if(m_Entries.begin(), m_Entries.end(),
                               [value](const std::unique_ptr<CProvinceFloat>& held) { return held->GetValue() < value; });
  m_Entries.insert(at, std::move(entry));
}

void CProvinceFloatList::InsertAscending(int32_t province, float value)
{
  const auto at = std::find_if(m_Entries.begin(), m_Entries.end(),
                               [value](const std::unique_ptr<CProvinceFloat>& held) { return held->GetValue() > value; });
  m_Entries.insert(at, MakeEntry(province, value));
}

void CProvinceFloatList::Clear()
{
  // Ownership moves to the spare list first, so the clear below drops only empty pointers and
  // frees no record.
  for (std::unique_ptr<CProvinceFloat>& entry : m_Entries)
    m_Spare.push_back(std::move(entry));
  m_Entries.clear();
}

std::unique_ptr<CProvinceFloat> CProvinceFloatList::MakeEntry(int32_t province, float value)
{
  if (m_Spare.empty())
    return std::make_unique<CProvinceFloat>(province, value);
  std::unique_ptr<CProvinceFloat> entry = std::move(m_Spare.back());
  m_Spare.pop_back();
  *entry = CProvinceFloat(province, value);
  return entry;
}

void CProvinceFloatList::Write(ScriptWriter& writer, int32_t key) const
{
  for (const std::unique_ptr<CProvinceFloat>& entry : m_Entries)
    writer.WriteMember(key, *entry);
}

void CProvinceFloatList::ReadEntry(ScriptReader& reader)
{
  // The block is read before the insert because its value decides its place; blocks written best
  // first come back in the same order, equal values included.
  auto entry = std::make_unique<CProvinceFloat>();
  reader.ReadObject(*entry);
  Insert(std::move(entry));
}

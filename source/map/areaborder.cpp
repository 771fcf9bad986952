/*
 * Saves, restores and queries the provinces of a border. Ids read from a save are first checked
 * against the running game's province table, and those kept stay in their saved order. The
 * adjacency test builds on the membership test, a linear scan for each passable adjacency until
 * one matches.
 */
#include "map/areaborder.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <algorithm>

std::vector<int32_t> ReadSavedProvinceIds(ScriptReader& reader)
{
  std::vector<int32_t> ids;
  ReadIntegerList(reader, ids);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Without a running game the count is 0, so every id fails the range test and the lookup through
  // the state pointer is never reached.
  const int32_t count = state != nullptr ? state->GetProvinceCount() : 0;
  std::erase_if(ids,
                [count, &reader](int32_t id)
                {
                  // With a count of 5, ids 1 to 4 go on to the lookup, which can still give null;
                  // 0 and 5 are rejected before it.
                  const bool known = id >= 1 && id < count && CCurrentGameState::GetExisting()->GetProvince(id) != nullptr;
                  if (!known)
                    KLOG(LOG_ERROR) << "Unknown province id " << id << reader.GetLocation() << std::endl;
                  return !known;
                });
  return ids;
}

bool CAreaBorder::HoldsProvince(int32_t id) const
{
  return std::find(m_Provinces.begin(), m_Provinces.end(), id) != m_Provinces.end();
}

bool CAreaBorder::IsAdjacentTo(const CProvince* province) const
{
  const CProvinceTemplate* shape = province != nullptr ? province->GetTemplate() : nullptr;
  if (shape == nullptr)
    return false;
  for (const CAdjacency& adjacency : shape->GetAdjacencies())
    if (adjacency.kind != ADJACENCY_IMPASSABLE && HoldsProvince(adjacency.neighbour))
      return true;
  return false;
}

void CAreaBorder::WriteMembers(ScriptWriter& writer) const
{
  WriteIntegerList(writer, KEYWORD_PROVINCES, m_Provinces);
  // When the member is left out, reading into a new border keeps its default tag.
  if (m_LocalEnemy.IsValid())
    writer.WriteMember(KEYWORD_LOCAL_ENEMY, CString(m_LocalEnemy.GetTag()));
  writer.WriteMember(KEYWORD_FRONT, m_Front);
  writer.WriteMember(KEYWORD_SEA, m_Sea);
}

void CAreaBorder::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_PROVINCES:
  {
    const std::vector<int32_t> ids = ReadSavedProvinceIds(reader);
    // Appends, so a repeated member adds to the list, duplicates included, instead of replacing
    // it.
    m_Provinces.insert(m_Provinces.end(), ids.begin(), ids.end());
    return;
  }
  case KEYWORD_LOCAL_ENEMY:
  {
    CString letters;
    if (reader.ReadString(letters))
      m_LocalEnemy = CCountryTag::Find(letters.GetCharPtr());
    return;
  }
  case KEYWORD_FRONT: reader.ReadBool(m_Front); return;
  case KEYWORD_SEA: reader.ReadBool(m_Sea); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

#include "map/areaborder.h"

#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <algorithm>

void CAreaBorder::WriteMembers(ScriptWriter& writer) const
{
  WriteIntegerList(writer, KEYWORD_PROVINCES, m_Provinces);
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
    std::vector<int32_t> ids;
    ReadIntegerList(reader, ids);
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const int32_t count = state != nullptr ? state->GetProvinceCount() : 0;
    std::erase_if(ids, [count](int32_t id) { return id < 1 || id >= count; });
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

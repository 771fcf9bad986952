#include "map/theatre.h"

#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <algorithm>

namespace
{
CProvince* FindProvince(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}

// The ids of the member's list that name a province of the running game, in order.
std::vector<int32_t> ReadProvinceIds(ScriptReader& reader)
{
  std::vector<int32_t> ids;
  ReadIntegerList(reader, ids);
  std::erase_if(ids, [](int32_t id) { return FindProvince(id) == nullptr; });
  return ids;
}
} // namespace

void CTheatre::AddProvince(int32_t id)
{
  m_Provinces.push_back(id);
  if (CProvince* province = FindProvince(id))
    province->SetTheatreId(GetId());
}

void CTheatre::AddFront(std::unique_ptr<CAreaBorder> front)
{
  for (const int32_t id : front->GetProvinces())
    if (CProvince* province = FindProvince(id))
      province->SetTheatreId(GetId());
  m_Fronts.push_back(std::move(front));
}

void CTheatre::WriteMembers(ScriptWriter& writer) const
{
  CReferenceObject::WriteMembers(writer);
  for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
    writer.WriteMember(KEYWORD_FRONT, *front);
  WriteIntegerList(writer, KEYWORD_PROVINCES, m_Provinces);
  if (!m_KeyProvinces.empty())
    WriteIntegerList(writer, KEYWORD_KEY, m_KeyProvinces);
  writer.WriteMember(KEYWORD_UNIT, m_Unit);
  writer.WriteMember(KEYWORD_COUNTRY, CString(m_Country.GetTag()));
  writer.WriteMember(KEYWORD_HOT, m_Hot);
}

void CTheatre::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_KEY: m_KeyProvinces = ReadProvinceIds(reader); return;
  case KEYWORD_PROVINCES:
    m_Provinces.clear();
    for (const int32_t id : ReadProvinceIds(reader))
      AddProvince(id);
    return;
  case KEYWORD_COUNTRY:
  {
    CString letters;
    if (reader.ReadString(letters))
      m_Country = CCountryTag::Find(letters.GetCharPtr());
    return;
  }
  case KEYWORD_UNIT: reader.ReadId(m_Unit); return;
  case KEYWORD_FRONT:
  {
    auto front = std::make_unique<CAreaBorder>();
    reader.ReadObject(*front);
    AddFront(std::move(front));
    return;
  }
  case KEYWORD_HOT: reader.ReadBool(m_Hot); return;
  default: CReferenceObject::ReadMember(reader, key); return;
  }
}

#include "economy/convoy.h"

#include "country/country.h"
#include "map/areas.h"
#include "map/convoyshipcount.h"
#include "map/pathfind.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

namespace
{
// The goods flags under the goods' own keys, in goods order.
constexpr int32_t GOODS_FLAG_KEYS[GOODS_COUNT] = {KEYWORD_SUPPLIES, KEYWORD_FUEL,     KEYWORD_MONEY,
                                                   KEYWORD_CRUDE_OIL, KEYWORD_METAL,   KEYWORD_ENERGY,
                                                   KEYWORD_RARE_MATERIALS, KEYWORD_SATELLITES, KEYWORD_URANIUM,
                                                   KEYWORD_SPIES,    KEYWORD_INCOMES};
} // namespace

void CConvoy::SetTransports(int32_t transports)
{
  CConvoyShipCount::GetInstance()->Add(m_Transports - transports);
  m_Transports = transports;
}

bool CConvoy::IsSupplyConvoy() const
{
  return !m_Dissolving && (CarriesGoods(GOODS_SUPPLIES) || CarriesGoods(GOODS_FUEL));
}

void CConvoy::RecalculatePath()
{
  CConvoyLists::NoteChange();
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (const int32_t id : m_Path)
  {
    CProvince* province = state->GetProvince(id);
    if (province == nullptr)
      continue;
    if (COwnerArea* area = province->GetOwnerArea(); area->IsValid())
    {
      area->RemoveConvoy(this);
      area->RemoveIncomingConvoy(this);
    }
    province->RemoveConvoy(this);
  }
  m_Path.clear();
  CList<int32_t> route;
  if (!CPathFind().FindConvoyPath(state->GetProvince(m_Start), state->GetProvince(m_End), route))
    return;
  m_Path.push_back(m_Start);
  for (const int32_t id : route)
  {
    m_Path.push_back(id);
    if (CProvince* province = state->GetProvince(id))
      province->AddConvoy(this);
  }
}

void CConvoy::ReleaseRoute()
{
  CConvoyLists::NoteChange();
  // Without a game state no province or area is left to name the convoy.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
  {
    m_Path.clear();
    return;
  }
  for (const int32_t id : m_Path)
    if (CProvince* province = state->GetProvince(id))
      province->RemoveConvoy(this);
  m_Path.clear();
  for (const int32_t id : {m_Start, m_End})
    if (CProvince* province = state->GetProvince(id))
      province->RemoveConvoy(this);
  // The areas of the ports may have changed since the convoy entered them.
  for (const CCountry* country : state->GetCountries())
    if (country != nullptr)
      for (COwnerArea* area : country->GetOwnerAreas())
      {
        area->RemoveConvoy(this);
        area->RemoveIncomingConvoy(this);
      }
}

void CConvoy::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, m_Id);
  writer.WriteMember(KEYWORD_STATUS, m_State);
  writer.WriteMember(KEYWORD_START, m_Start);
  writer.WriteMember(KEYWORD_END, m_End);
  writer.WriteMember(KEYWORD_CONVOYS, m_Transports);
  writer.WriteMember(KEYWORD_ESCORTS, m_Escorts);
  for (size_t goods = 0; goods < m_Goods.size(); ++goods)
    if (m_Goods[goods])
      writer.WriteMember(GOODS_FLAG_KEYS[goods], true);
  if (m_CreationDate.GetYear() >= 2)
    writer.WriteMember(KEYWORD_START_DATE, m_CreationDate);
  if (m_Automatic)
    writer.WriteMember(KEYWORD_AUTOMATIC, true);
  if (m_Dissolving)
    writer.WriteMember(KEYWORD_DISSOLVING, true);
  // The route as it was found: a search after a load could find another one.
  if (!m_Path.empty())
    WriteIntegerList(writer, KEYWORD_PATH, m_Path);
}

void CConvoy::ReadMember(ScriptReader& reader, int32_t key)
{
  for (size_t goods = 0; goods < m_Goods.size(); ++goods)
    if (key == GOODS_FLAG_KEYS[goods])
    {
      reader.ReadBool(m_Goods[goods]);
      return;
    }
  switch (key)
  {
  case KEYWORD_ID: reader.ReadInt(m_Id); return;
  case KEYWORD_STATUS: reader.ReadInt(m_State); return;
  case KEYWORD_START:
    CConvoyLists::NoteChange();
    reader.ReadInt(m_Start, 0, INT32_MAX);
    return;
  case KEYWORD_END:
    CConvoyLists::NoteChange();
    reader.ReadInt(m_End, 0, INT32_MAX);
    return;
  case KEYWORD_CONVOYS: reader.ReadInt(m_Transports, 0, INT32_MAX); return;
  case KEYWORD_ESCORTS: reader.ReadInt(m_Escorts, 0, INT32_MAX); return;
  case KEYWORD_START_DATE: reader.ReadDate(m_CreationDate); return;
  case KEYWORD_PATH:
  {
    // The provinces and areas take the convoy in again once the whole game is read.
    std::vector<int32_t> ids;
    ReadIntegerList(reader, ids);
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const int32_t last = state != nullptr ? state->GetProvinceCount() - 1 : 0;
    CConvoyLists::NoteChange();
    m_Path.clear();
    for (const int32_t id : ids)
      if (reader.CheckRange(id, 1, last))
        m_Path.push_back(id);
    return;
  }
  case KEYWORD_AUTOMATIC: reader.ReadBool(m_Automatic); return;
  case KEYWORD_DISSOLVING: reader.ReadBool(m_Dissolving); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

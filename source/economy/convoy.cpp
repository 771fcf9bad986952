#include "economy/convoy.h"

#include "map/convoyshipcount.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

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
  case KEYWORD_START: reader.ReadInt(m_Start, 0, INT32_MAX); return;
  case KEYWORD_END: reader.ReadInt(m_End, 0, INT32_MAX); return;
  case KEYWORD_CONVOYS: reader.ReadInt(m_Transports, 0, INT32_MAX); return;
  case KEYWORD_ESCORTS: reader.ReadInt(m_Escorts, 0, INT32_MAX); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

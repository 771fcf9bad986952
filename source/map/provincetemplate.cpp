#include "map/provincetemplate.h"

#include "map/map.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

CProvinceTemplate::CProvinceTemplate(int32_t id, int32_t colourKey) : m_ColourKey(colourKey), m_Id(id)
{
  const CMap* map = GetMap();
  m_Land = map == nullptr || !map->IsSeaProvince(id);
  InitName();
}

void CProvinceTemplate::InitName()
{
  const CString key = m_Id == 0 ? CString("ANY_ALL") : "PROV" + CString(m_Id);
  m_Name = GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
}

void CProvinceTemplate::ReleasePixels() { std::vector<CPoint<int32_t>>().swap(m_Pixels); }

void CProvinceTemplate::Write(ScriptWriter& writer) const
{
  writer.WriteToken(ScriptToken(TOKEN_STRING, "#" + m_Name));
  writer.WriteToken(ScriptToken(TOKEN_NEWLINE, "\n"));
  writer.WriteToken(ScriptToken(TOKEN_STRING, CString(m_Id) + " = "));
  writer.BeginBlock();
  writer.EndBlock();
}

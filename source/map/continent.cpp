/*
 * Fills a continent's province list while its script block is read.
 */
#include "map/continent.h"

#include "map/map_local.h"
#include "text/localisedtext.h"

CContinent::CContinent(const CString& key)
    : m_Key(key), m_Name(GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()))
{
}

void CContinent::ReadMember(ScriptReader& reader, int32_t key)
{
  // Keyed members go to the base class; an element that yields no id adds nothing.
  int32_t id = 0;
  if (!IsListElement(reader))
    CPersistent::ReadMember(reader, key);
  else if (ReadProvinceId(reader, id))
    m_Provinces.Append(id);
}

#include "map/continent.h"

#include "map/map_local.h"
#include "text/localisedtext.h"

CContinent::CContinent(const CString& key)
    : m_Key(key), m_Name(GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()))
{
}

void CContinent::ReadMember(ScriptReader& reader, int32_t key)
{
  if (IsListElement(reader))
    m_Provinces.Append(LenientInt(reader.GetKeyToken()));
  else
    CPersistent::ReadMember(reader, key);
}

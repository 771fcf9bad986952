#include "map/continent.h"

#include "text/localisedtext.h"

CContinent::CContinent(const CString& key)
    : m_Key(key), m_Name(GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()))
{
}

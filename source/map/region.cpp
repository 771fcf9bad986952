#include "map/region.h"

#include "text/localisedtext.h"

CRegion::CRegion(const CString& key) : m_Key(key), m_Name(GetText(TEXT_TAG, key).ToString(GetDisplayGrammar())) {}

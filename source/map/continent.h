// CContinent: a named group of provinces of the map's continent file; the continent "lake" holds the
// map's lakes. So far what the world map's look-ups ask: the key, the display name and the province ids.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>

class CContinent : public CPersistent
{
public:
  // The name is the localised text of the key.
  explicit CContinent(const CString& key);

  virtual CString GetName() const { return m_Name; }
  virtual CString GetTag() const { return m_Key; }
  // The key is not "lake" (exact comparison).
  bool IsNotLake() const { return m_Key != "lake"; }
  const CList<int32_t>& GetProvinces() const { return m_Provinces; }

protected:
  CList<int32_t> m_Provinces;

private:
  CString m_Key;
  CString m_Name;
};

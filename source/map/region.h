// CRegion: a named group of provinces of the map's region file. So far what the world map's look-ups ask:
// the key, the display name, the running id and the province ids.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>

class CRegion : public CPersistent
{
public:
  // The name is the localised text of the key.
  explicit CRegion(const CString& key);

  const CString& GetKey() const { return m_Key; }
  virtual CString GetName() const { return m_Name; }
  int32_t GetID() const { return m_Id; }
  void SetID(int32_t id) { m_Id = id; }
  const CList<int32_t>& GetProvinces() const { return m_Provinces; }

protected:
  CList<int32_t> m_Provinces;

private:
  CString m_Key;
  CString m_Name;
  int32_t m_Id = 0;
};

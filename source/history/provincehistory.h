// CProvinceHistory: the dated history entries of one province (owner, controller, cores, buildings ...),
// saved with the province as its block "history". The entries come with the history files; until then the
// history holds none and reads its block's members as unexpected.
#pragma once

#include "script/persistent.h"

#include <cstdint>

class CProvince;

class CProvinceHistory : public CPersistent
{
public:
  explicit CProvinceHistory(CProvince* province) : m_Province(province) {}

  CProvince* GetProvince() const { return m_Province; }
  bool HasEntries() const { return m_EntryCount > 0; }
  int32_t GetEntryCount() const { return m_EntryCount; }
  void Clear() { m_EntryCount = 0; }

private:
  CProvince* m_Province;
  int32_t m_EntryCount = 0;
};

// CProvinceHistory: the dated history entries of one province (owner, controller, cores, buildings ...),
// saved with the province as its block "history". So far it keeps what play records (COwnerChange "owner",
// CControllerChange "controller"), which do not yet change anything when applied, and reads no keyword yet.
// CProvinceHistoryEntry: the base of the changes that name their province.
#pragma once

#include "core/string.h"
#include "history/historycontainer.h"
#include "script/keywords.h"

#include <cstdint>

class CProvince;

class CProvinceHistoryEntry : public CHistoryEntry
{
public:
  CProvince* GetProvince() const { return m_Province; }

protected:
  explicit CProvinceHistoryEntry(CProvince* province, int32_t keyword = KEYWORD_PROVINCE)
      : CHistoryEntry(keyword), m_Province(province)
  {
  }

private:
  CProvince* m_Province;
};

// A change of the province's owner or controller to the country of the tag text.
class CProvinceTagChange : public CHistoryEntry
{
public:
  const CString& GetTag() const { return m_Tag; }
  void SetTag(const CString& tag) { m_Tag = tag; }
  // Recorded only, so far: applying changes nothing.
  void Apply(bool) override {}

protected:
  explicit CProvinceTagChange(int32_t keyword) : CHistoryEntry(keyword) {}

private:
  CString m_Tag;
};

class COwnerChange : public CProvinceTagChange
{
public:
  COwnerChange() : CProvinceTagChange(KEYWORD_OWNER) {}
};

class CControllerChange : public CProvinceTagChange
{
public:
  CControllerChange() : CProvinceTagChange(KEYWORD_CONTROLLER) {}
};

class CProvinceHistory : public CHistoryContainer
{
public:
  explicit CProvinceHistory(CProvince* province) : m_Province(province) {}

  CProvince* GetProvince() const { return m_Province; }
  bool KeepsEntryDates() const override { return true; }
  bool HasEntries() const { return !GetEntries().empty(); }
  int32_t GetEntryCount() const { return static_cast<int32_t>(GetEntries().size()); }

private:
  CProvince* m_Province;
};

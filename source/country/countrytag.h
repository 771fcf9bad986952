// CCountryTag: the three-letter tag of a country with the country's index into the country table. The
// null tag "---" has index 0. So far a plain value: the country table gives tags their indices later.
#pragma once

#include "core/string.h"

#include <cstdint>

class CCountry;

class CCountryTag
{
public:
  CCountryTag() = default;
  CCountryTag(const CString& tag, int32_t index) : m_Tag(tag), m_Index(index) {}

  const CString& GetTag() const { return m_Tag; }
  int32_t GetIndex() const { return m_Index; }
  bool IsNull() const { return m_Index == 0; }
  // The country of the country table the index names; null when there is none.
  CCountry* GetCountry() const;
  bool operator==(const CCountryTag& other) const { return m_Index == other.m_Index && m_Tag == other.m_Tag; }

private:
  CString m_Tag = "---";
  int32_t m_Index = 0;
};

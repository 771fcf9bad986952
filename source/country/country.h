// CCountry and CCountryDataBase as far as the map model uses them: a country's tag and the lists of the
// provinces it owns and controls; the country table by index and the look-up by tag. Until the country
// database is read, countries are put in by their owners.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "country/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCountry
{
public:
  explicit CCountry(const CCountryTag& tag) : m_Tag(tag) {}
  CCountry(const CCountry&) = delete;
  CCountry& operator=(const CCountry&) = delete;
  virtual ~CCountry() = default;

  const CCountryTag& GetCountryTag() const { return m_Tag; }
  // Ids in the country's order.
  const CList<int32_t>& GetOwnedProvinces() const { return m_OwnedProvinces; }
  CList<int32_t>& GetOwnedProvinces() { return m_OwnedProvinces; }
  const CList<int32_t>& GetControlledProvinces() const { return m_ControlledProvinces; }
  CList<int32_t>& GetControlledProvinces() { return m_ControlledProvinces; }

private:
  CCountryTag m_Tag;
  CList<int32_t> m_OwnedProvinces;
  CList<int32_t> m_ControlledProvinces;
};

class CCountryDataBase
{
public:
  // Created on first use, holding the null country "---" at index 0.
  static CCountryDataBase* GetInstance();

  // The countries by index, the null country first.
  int32_t GetCountryCount() const { return static_cast<int32_t>(m_Countries.size()); }
  // Null outside 0 .. count - 1.
  CCountry* GetCountry(int32_t index) const;
  // The tag whose three letters equal the text's first three, ignoring letter case; "---" when none.
  CCountryTag GetCountryByTag(const CString& text) const;

  // Appends a country with the next index.
  CCountry* AddCountry(const CString& tag);
  // Back to the null country alone.
  void Clear();

private:
  CCountryDataBase();

  std::vector<std::unique_ptr<CCountry>> m_Countries;
};

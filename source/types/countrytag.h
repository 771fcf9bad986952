// CCountryTag: a country's three letters and its index in the country table, passed by value everywhere.
// Identity is the index; the letters serve look-up, display, saving and the rebel test. The null tag "---"
// with index 0 names no country. The tag is a leaf that every game folder may name; the country table
// (country/country.cpp) answers its look-ups (Find, GetCountry, GetName, GetAdjective).
#pragma once

#include "core/luaclass.h"

#include <cstdint>
#include <type_traits>

class CCountry;
class CString;

class CCountryTag
{
public:
  // The null tag.
  constexpr CCountryTag() = default;
  // The first three characters of the text (fewer when it ends sooner) and the index.
  CCountryTag(const char* text, int32_t index);
  // The tag of the country table's country with these letters (in any letter case); the null tag for none.
  static CCountryTag Find(const char* letters);

  int32_t GetIndex() const { return m_Index; }
  // False only for index 0.
  bool IsValid() const { return m_Index != 0; }
  bool IsNull() const { return m_Index == 0; }
  // False for the rebels.
  bool IsReal() const;
  // The letters, terminated.
  const char* GetTag() const { return m_Letters; }
  // The country at the index in the country table; null outside the table.
  inline CCountry* GetCountry() const;
  // The localised name and adjective kept by the country table; empty outside the table.
  CString GetName() const;
  CString GetAdjective() const;

  bool operator==(const CCountryTag& other) const { return m_Index == other.m_Index; }

private:
  char m_Letters[4] = {'-', '-', '-', '\0'};
  int32_t m_Index = 0;
};

static_assert(std::is_trivially_copyable_v<CCountryTag>);

// The one value every holder of "no country" uses.
inline constexpr CCountryTag NULL_COUNTRY_TAG{};

// The country table's entries by index, republished by the table (country/country.cpp) at every change to
// them: a tag's country is asked from everywhere, many times an hour, and is one load through this.
struct SCountryTableView
{
  CCountry* const* countries = nullptr;
  int32_t count = 0;
};
extern SCountryTableView g_CountryTableView;

inline CCountry* CCountryTag::GetCountry() const
{
  return m_Index >= 0 && m_Index < g_CountryTableView.count ? g_CountryTableView.countries[m_Index] : nullptr;
}

// The letters "REB", in any letter case: the rebels, whatever their index.
inline bool IsRebelTag(const CCountryTag& tag)
{
  // Read for every province of many walks: the letters are at most three and terminated, so this is the
  // case-folded comparison with "REB" without measuring them.
  const char* letters = tag.GetTag();
  return (letters[0] | 0x20) == 'r' && (letters[1] | 0x20) == 'e' && (letters[2] | 0x20) == 'b' && letters[3] == '\0';
}

// The Lua classes "CCountryTag" (GetIndex, IsValid, IsReal, GetTag, GetCountry, == and tostring) and "CNullTag"
// (a constructor without arguments that gives the null tag).
const SLuaClass& GetCountryTagLuaClass();
const SLuaClass& GetNullTagLuaClass();

/*
 * Builds a tag from letters and an index, tells real countries from rebels, and holds the tables
 * that describe the tag classes to Lua. The letters alone decide the rebel test, while the index
 * is stored as given, unchecked.
 */
#include "types/countrytag.h"

#include "core/string.h"

#include <cstddef>
#include <iterator>

CCountryTag::CCountryTag(const char* text, int32_t index) : m_Index(index)
{
  // Copying stops after three characters or at the text's end, and zeros fill the rest so the
  // letters stay terminated: "GERM" gives GER, and a null text gives empty letters, not "---".
  size_t length = 0;
  while (text != nullptr && length < 3 && text[length] != '\0')
  {
    m_Letters[length] = text[length];
    ++length;
  }
  for (; length < 4; ++length)
    m_Letters[length] = '\0';
}

bool CCountryTag::IsReal() const { return !IsRebelTag(*this); }

namespace
{
const SLuaMember COUNTRY_TAG_LUA_MEMBERS[] = {
    {"GetIndex", "()", "CCountryTag::GetIndex: the country's index in the table"},
    {"IsValid", "()", "CCountryTag::IsValid: false for the null tag"},
    {"IsReal", "()", "CCountryTag::IsReal: false for the rebels"},
    {"GetTag", "()", "CCountryTag::GetTag: the three letters"},
    {"GetCountry", "()", "CCountryTag::GetCountry: the country of the index"},
    {"__eq", "(tag, tag)", "CCountryTag::operator==: the same index"},
    {"__tostring", "(tag)", "CCountryTag::GetTag: the three letters"},
};
const SLuaMember NULL_TAG_LUA_MEMBERS[] = {
    {"CNullTag", "()", "a constructor without arguments: the null tag"},
};
} // namespace

const SLuaClass& GetCountryTagLuaClass()
{
  // Built on the first call and shared by later ones, so the reference stays valid for callers
  // that keep it.
  static const SLuaClass luaClass = {"CCountryTag", COUNTRY_TAG_LUA_MEMBERS, std::size(COUNTRY_TAG_LUA_MEMBERS)};
  return luaClass;
}

const SLuaClass& GetNullTagLuaClass()
{
  static const SLuaClass luaClass = {"CNullTag", NULL_TAG_LUA_MEMBERS, std::size(NULL_TAG_LUA_MEMBERS)};
  return luaClass;
}

// Reading a plain list block ("{ 1 2 3 }"): each element read by the caller's function and appended; a
// member with a key is the base reader's (an unexpected member).
#pragma once

#include "script/persistent.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"

#include <cstdint>
#include <vector>

// readOne(reader, value) reads one element and answers whether it was well formed; a malformed one is left out.
template <typename T, typename ReadOne> class CElementListReader : public CPersistent
{
public:
  CElementListReader(std::vector<T>& values, ReadOne readOne) : m_Values(values), m_ReadOne(readOne) {}
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    T value{};
    if (!reader.GetEqualsToken().IsType(TOKEN_NONE))
      CPersistent::ReadMember(reader, key);
    else if (m_ReadOne(reader, value))
      m_Values.push_back(value);
  }

private:
  std::vector<T>& m_Values;
  ReadOne m_ReadOne;
};

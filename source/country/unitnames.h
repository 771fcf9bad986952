// CUnitNames: a country's predefined names by sub-unit type (its definition file's "unit_names", type = { names })
// and, per type, where the next search of that list starts; the counters are saved with the country as the bare
// numbers of a "unit_names" block.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <functional>
#include <vector>

class ScriptReader;
class ScriptWriter;

class CUnitNames
{
public:
  // Sized to the sub-unit types of the moment, every list empty and every counter 0.
  CUnitNames();

  // The counters back to 0; the lists are the definition's and stay.
  void Reset();
  // The counters, while any is not 0.
  void Write(ScriptWriter& writer) const;
  // "unit_names": its entries type key = { names } and its bare numbers, the counters in type order; false
  // for any other key. An unknown type and counters beyond the types are reported with file and line and
  // skipped.
  bool ReadMember(ScriptReader& reader, int32_t key);

  const std::vector<CString>& GetNames(int32_t type) const;
  int32_t GetCounter(int32_t type) const;
  // The first name of the type's list, from the counter on and wrapping once round, that is not in use; the
  // counter is left on it (or on the last name tried). Empty when the list is empty or every name is in use.
  CString TakeFreeName(int32_t type, const std::function<bool(const CString&)>& isUsed);

private:
  std::vector<std::vector<CString>> m_Names;
  std::vector<int32_t> m_Counters;
};

// CArray: the engine's growable array, a standard vector with checked element accessors.
#pragma once

#include <cstdint>
#include <vector>

template <typename T>
class CArray : public std::vector<T>
{
public:
  CArray() = default;
  explicit CArray(uint32_t count) : std::vector<T>(count, T()) {}

  // Lua scripts can pass any index: outside the size, reads give a default value and writes are refused.
  T& GetAt(uint32_t index)
  {
    if (index >= this->size())
    {
      static thread_local T scratch;
      scratch = T();
      return scratch;
    }
    return (*this)[index];
  }

  const T& GetAt(uint32_t index) const { return const_cast<CArray*>(this)->GetAt(index); }

  bool SetAt(uint32_t index, const T& value)
  {
    if (index >= this->size())
      return false;
    (*this)[index] = value;
    return true;
  }
};

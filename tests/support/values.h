// Test helper: the values of an engine list in order, for comparing with a vector literal.
#pragma once

#include "core/list.h"

#include <vector>

template <typename T>
std::vector<T> Values(const CList<T>& list)
{
  std::vector<T> values;
  for (const T& value : list)
    values.push_back(value);
  return values;
}

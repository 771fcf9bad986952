// A list's values copied into a vector, for code that compares, sorts or keeps them: the engine's list and the
// records that wrap one (their begin and end are the list's). Kept out of list.h, which nearly every file includes.
#pragma once

#include "core/list.h"

#include <type_traits>
#include <vector>

template <typename List> auto ListValues(const List& list)
{
  std::vector<std::remove_cvref_t<decltype(*list.begin())>> values;
  values.reserve(static_cast<size_t>(list.GetSize()));
  for (const auto& value : list)
    values.push_back(value);
  return values;
}

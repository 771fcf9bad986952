// CProvinceValues: a pass's values by province id, each made from the default when first asked for, in stamped
// slots leased from the thread: a tree or a block in key order searched its keys at every look-up and took room
// for each new province. Looked up only, never walked.
#pragma once

#include "ai/aiunitland_local.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace ai
{
template <typename T> class CProvinceValues
{
public:
  // The province's value and whether it was made now.
  std::pair<typename TStampedAnswers<T>::Stored*, bool> TryAdd(int32_t id)
  {
    assert(id >= 0);
    m_Values->Grow(static_cast<size_t>(id) + 1);
    return m_Values->Keep(static_cast<size_t>(id));
  }
  // The province's value, made from the default when first asked for.
  typename TStampedAnswers<T>::Stored& operator[](int32_t id) { return *TryAdd(id).first; }

private:
  TProvinceSlots<T> m_Values;
};
} // namespace ai

// SLossRecord: losses counted for one country, by a combat or by a country for one month: five counters,
// the first the manpower lost (thousandths), and the date the record was made.
#pragma once

#include "core/date.h"

#include <algorithm>
#include <array>
#include <cstdint>

struct SLossRecord
{
  static constexpr int32_t COUNTER_COUNT = 5;

  std::array<int32_t, COUNTER_COUNT> counters{};
  CTorDate date;

  // Adds the other's counters, held within the 32-bit range (a save may carry any numbers); the date stays.
  void Add(const SLossRecord& other)
  {
    for (size_t i = 0; i < counters.size(); ++i)
    {
      const int64_t sum = int64_t{counters[i]} + other.counters[i];
      counters[i] = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
  }
};

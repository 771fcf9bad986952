// The countries' daily walks over their lists of provinces: each province is a few misses (the list's node,
// the province, what the step reads of it), and a large country's walk waits on them one after the other.
// Cursors run ahead of the walk and ask for those lines in stages, each stage from addresses that an earlier
// one brought in; the steps and their order are those of the plain loop.
#pragma once

#include "core/list.h"
#include "core/prefetch.h"
#include "province/province.h"
#include "state/gamestate.h"

#include <cstddef>
#include <cstdint>
#include <utility>

// The province's first lines: its owner, controller, template and the pointers to its parts lie there.
[[gnu::always_inline]] inline void PrefetchProvinceLines(const CProvince& province)
{
  const char* lines = reinterpret_cast<const char*>(&province);
  for (size_t line = 0; line < 4; ++line)
    PrefetchForRead(lines + 64 * line);
}

// Calls step(province) for every province of the list that the state holds, in the list's order. far(province)
// names lines of the province sixteen places ahead, from its address alone; near(province) names, eight places
// ahead, the lines of its parts that the step reads, through pointers that far brought in.
template <typename Far, typename Near, typename Step>
void ForEachListedProvince(const CGameState& state, const CList<int32_t>& ids, Far&& far, Near&& near, Step&& step)
{
  constexpr size_t FAR = 16;
  constexpr size_t NEAR = 8;
  using Iterator = CList<int32_t>::Iterator;
  const Iterator end = ids.end();
  Iterator farAt = ids.begin();
  Iterator nearAt = ids.begin();
  for (size_t k = 0; k < FAR && farAt != end; ++k)
    ++farAt;
  for (size_t k = 0; k < NEAR && nearAt != end; ++k)
    ++nearAt;
  for (Iterator at = ids.begin(); at != end; ++at)
  {
    if (farAt != end)
    {
      if (const CProvince* province = state.GetProvince(*farAt))
        far(*province);
      ++farAt;
    }
    if (nearAt != end)
    {
      if (const CProvince* province = state.GetProvince(*nearAt))
        near(*province);
      ++nearAt;
    }
    if (CProvince* province = state.GetProvince(*at))
      step(*province);
  }
}

// The same with the province's first lines asked for far ahead.
template <typename Near, typename Step>
void ForEachListedProvince(const CGameState& state, const CList<int32_t>& ids, Near&& near, Step&& step)
{
  ForEachListedProvince(state, ids, [](const CProvince& province) { PrefetchProvinceLines(province); },
                        std::forward<Near>(near), std::forward<Step>(step));
}

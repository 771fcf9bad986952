// The countries' daily walks over their arrays of province ids: each province is a few misses (the province,
// what the step reads of it), and a large country's walk waits on them one after the other.
// Cursors run ahead of the walk and ask for those lines in stages, each stage from addresses that an earlier
// one brought in; the steps and their order are those of the plain loop.
#pragma once

#include "core/prefetch.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/gamestate.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

// The first lines of an object that a walk reads several members of.
[[gnu::always_inline]] inline void PrefetchLines(const void* object, size_t lines)
{
  const char* at = static_cast<const char*>(object);
  // Every caller names a constant count: straight prefetches, without a loop's counting around each (the
  // compiler peels no more than sixteen of its own accord).
#pragma GCC unroll 32
  for (size_t line = 0; line < lines; ++line)
    PrefetchForRead(at + 64 * line);
}

// The province's first lines: its owner, controller, template and the pointers to its parts lie there.
[[gnu::always_inline]] inline void PrefetchProvinceLines(const CProvince& province)
{
  PrefetchLines(&province, 4);
}

// Calls step(province) for every province of the ids that the state holds, in their order. far(province) names
// lines of the province sixteen places ahead, from its address alone; near(province) names, eight places ahead,
// the lines of its parts that the step reads, through pointers that far brought in; nearest(province), four
// places ahead, the records that those parts point to, through pointers that near brought in.
template <typename Far, typename Near, typename Nearest, typename Step>
void ForEachListedProvince(const CGameState& state, std::span<const int32_t> ids, Far&& far, Near&& near,
                           Nearest&& nearest, Step&& step)
{
  constexpr size_t FAR = 16;
  constexpr size_t NEAR = 8;
  constexpr size_t NEAREST = 4;
  // The provinces from the far cursor on to the walk, each looked up once: the look-up is a call.
  constexpr size_t RING = 2 * FAR;
  CProvince* ring[RING] = {};
  size_t farAt = 0;
  size_t taken = 0;
  const auto take = [&]()
  {
    CProvince* province = state.GetProvince(ids[farAt]);
    ring[taken % RING] = province;
    ++taken;
    ++farAt;
    return province;
  };
  while (taken < FAR && farAt < ids.size())
    if (const CProvince* province = take())
      far(*province);
  for (size_t at = 0; at < taken; ++at)
  {
    if (farAt < ids.size())
      if (const CProvince* province = take())
        far(*province);
    if (at + NEAR < taken)
      if (const CProvince* province = ring[(at + NEAR) % RING])
        near(*province);
    if (at + NEAREST < taken)
      if (const CProvince* province = ring[(at + NEAREST) % RING])
        nearest(*province);
    if (CProvince* province = ring[at % RING])
      step(*province);
  }
}

// The same with two stages ahead.
template <typename Far, typename Near, typename Step>
void ForEachListedProvince(const CGameState& state, std::span<const int32_t> ids, Far&& far, Near&& near, Step&& step)
{
  ForEachListedProvince(state, ids, std::forward<Far>(far), std::forward<Near>(near), [](const CProvince&) {},
                        std::forward<Step>(step));
}

// The same with the province's first lines asked for far ahead.
template <typename Near, typename Step>
void ForEachListedProvince(const CGameState& state, std::span<const int32_t> ids, Near&& near, Step&& step)
{
  ForEachListedProvince(state, ids, [](const CProvince& province) { PrefetchProvinceLines(province); },
                        std::forward<Near>(near), std::forward<Step>(step));
}

// Calls step(province) for every land province of the ids that the state holds, in their order; the
// templates that tell land from sea are asked for ahead, with what near(province) names.
template <typename Near, typename Step>
void ForEachListedLandProvince(const CGameState& state, std::span<const int32_t> ids, Near&& near, Step&& step)
{
  ForEachListedProvince(
      state, ids,
      [&near](const CProvince& ahead)
      {
        if (const CProvinceTemplate* provinceTemplate = ahead.GetTemplate())
          PrefetchForRead(provinceTemplate);
        near(ahead);
      },
      [&step](CProvince& province)
      {
        if (province.GetTemplate() != nullptr && province.GetTemplate()->IsLand())
          step(province);
      });
}

// Look-ahead for the hourly walks over thousands of large objects: each object's few hot members sit on lines
// of their own, and a walk that waits for every line in turn spends its time on memory, not on work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The compiler drops its own prefetch where it sees no effect of it (it did: whole look-ahead loops, and single
// asks in several walks); on x86-64 the instruction is written out, where it stays.
#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::always_inline]] inline void PrefetchForRead(const void* address)
{
  asm volatile("prefetcht0 (%0)" : : "r"(address));
}
// The instruction the compiler itself gives a write's prefetch for this target.
[[gnu::always_inline]] inline void PrefetchForWrite(const void* address)
{
  asm volatile("prefetcht0 (%0)" : : "r"(address));
}
#else
[[gnu::always_inline]] inline void PrefetchForRead(const void* address) { __builtin_prefetch(address, 0, 3); }
[[gnu::always_inline]] inline void PrefetchForWrite(const void* address) { __builtin_prefetch(address, 1, 3); }
#endif
// Every line from the one holding `first` to the one holding `last`, both included.
inline void PrefetchLinesForRead(const void* first, const void* last)
{
  const auto end = reinterpret_cast<uintptr_t>(last) | uintptr_t{63};
  for (auto line = reinterpret_cast<uintptr_t>(first) & ~uintptr_t{63}; line <= end; line += 64)
    PrefetchForRead(reinterpret_cast<const void*>(line));
}
// The lines of an object about to be written: one every 64 bytes from its start, `bytes` in all.
inline void PrefetchBytesForWrite(const void* object, size_t bytes)
{
  const char* start = static_cast<const char*>(object);
  for (size_t offset = 0; offset < bytes; offset += 64)
    PrefetchForWrite(start + offset);
}

// Where `member` lies from the start of `object`: the same in every object of its type, so a walk takes it from
// the first and asks for that line of an object further on before reading the object itself.
template <typename Object, typename Member> std::ptrdiff_t PlaceIn(const Object* object, const Member* member)
{
  return reinterpret_cast<const char*>(member) - reinterpret_cast<const char*>(object);
}

// Calls step(*item) for every non-null item in order, asking for the lines of the item `ahead` places on
// first (prefetch(*item) names them); the order and the calls are those of the plain loop.
template <typename T, typename Prefetch, typename Step>
void ForEachPrefetched(const std::vector<T*>& items, Prefetch&& prefetch, Step&& step, size_t ahead = 8)
{
  const size_t count = items.size();
  for (size_t i = 0; i < count; ++i)
  {
    if (i + ahead < count && items[i + ahead] != nullptr)
      prefetch(*items[i + ahead]);
    if (items[i] != nullptr)
      step(*items[i]);
  }
}

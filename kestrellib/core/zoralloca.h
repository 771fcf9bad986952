// Temporary arrays in the caller's stack frame, fenced by a guard word on either side that is checked when
// the array's scope ends; a damaged guard raises the engine's assertion. No heap operation.
//
//   StackAlloc(uint16_t, names, count);   // declares uint16_t* const names, valid to the end of the scope
//
// A block lives until the function that reserved it returns, as any stack frame does: a loop that reserves
// on every pass grows the frame, so such a loop calls a function that reserves. The elements are not
// initialised. Counts come from callers; a negative count or a block larger than
// STACK_ALLOC_MAX_BYTES is refused with an exception rather than overrunning the stack.
#pragma once

#include "core/assert.h"
#include "core/exception.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

constexpr uint32_t STACK_ALLOC_GUARD = 0xA110CA7Eu;
constexpr size_t STACK_ALLOC_MAX_BYTES = 256 * 1024;

// Checks the two guard words of one block when its scope ends. The ignore flags are per element type.
template <typename T>
class CStackAllocGuard
{
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
                "stack blocks hold plain values");

public:
  // The block must hold BlockBytes(count) bytes.
  CStackAllocGuard(void* block, int32_t count) : m_Data(FirstElement(block)), m_Count(count)
  {
    std::memcpy(reinterpret_cast<char*>(m_Data) - sizeof(uint32_t), &STACK_ALLOC_GUARD, sizeof(uint32_t));
    std::memcpy(reinterpret_cast<char*>(m_Data + m_Count), &STACK_ALLOC_GUARD, sizeof(uint32_t));
  }
  CStackAllocGuard(const CStackAllocGuard&) = delete;
  CStackAllocGuard& operator=(const CStackAllocGuard&) = delete;

  ~CStackAllocGuard()
  {
    if (!s_IgnoreLeading && !IsIntact(reinterpret_cast<char*>(m_Data) - sizeof(uint32_t)))
      Report(30, s_IgnoreLeading);
    if (!s_IgnoreTrailing && !IsIntact(reinterpret_cast<char*>(m_Data + m_Count)))
      Report(32, s_IgnoreTrailing);
  }

  T* GetData() const { return m_Data; }

  // A negative count or a block past the limit throws.
  template <typename TCount>
  static int32_t CheckedCount(TCount count)
  {
    static_assert(std::is_integral_v<TCount>, "counts are integers");
    if constexpr (std::is_signed_v<TCount>)
    {
      if (count < 0)
        throw CException(__LINE__, "zoralloca", "Negative stack block size");
    }
    if (static_cast<uint64_t>(count) > static_cast<uint64_t>(MaxCount()))
      throw CException(__LINE__, "zoralloca", "Stack block too large");
    return static_cast<int32_t>(count);
  }

  // The largest count a block of T may have; callers with larger counts take heap arrays instead.
  static constexpr int32_t MaxCount()
  {
    return static_cast<int32_t>((STACK_ALLOC_MAX_BYTES - 2 * sizeof(uint32_t) - alignof(T)) / sizeof(T));
  }

  // Guard, padding up to the element alignment, elements, guard.
  static size_t BlockBytes(int32_t count)
  {
    return sizeof(uint32_t) + (alignof(T) > sizeof(uint32_t) ? alignof(T) : 0) + sizeof(T) * count +
           sizeof(uint32_t);
  }

  static bool IsLeadingIgnored() { return s_IgnoreLeading; }
  static bool IsTrailingIgnored() { return s_IgnoreTrailing; }

private:
  // The elements follow the leading guard at once, aligned for T (the guards are read bytewise).
  static T* FirstElement(void* block)
  {
    uintptr_t first = reinterpret_cast<uintptr_t>(block) + sizeof(uint32_t);
    first = (first + alignof(T) - 1) / alignof(T) * alignof(T);
    return reinterpret_cast<T*>(first);
  }

  static bool IsIntact(const char* word)
  {
    uint32_t value;
    std::memcpy(&value, word, sizeof(value));
    return value == STACK_ALLOC_GUARD;
  }

  static void Report(int line, bool& ignoreFlag)
  {
    bool debugBreak = false;
    ignoreFlag = AssertFailed("*((int*)tmp) == 0xa110ca7e", "zoralloca", line, &debugBreak, &ignoreFlag);
    if (debugBreak)
      AssertDebugBreak();
  }

  T* m_Data;
  int32_t m_Count;
  static inline bool s_IgnoreLeading = false;
  static inline bool s_IgnoreTrailing = false;
};

#define StackAlloc(T, name, count)                                                                                 \
  const int32_t name##StackCount = CStackAllocGuard<T>::CheckedCount(count);                                       \
  CStackAllocGuard<T> name##StackGuard(__builtin_alloca(CStackAllocGuard<T>::BlockBytes(name##StackCount)),        \
                                       name##StackCount);                                                          \
  T* const name = name##StackGuard.GetData()

// Hands use a scratch array of count elements (not initialised on the stack): from the stack when it fits
// under STACK_ALLOC_MAX_BYTES, else from the heap.
template <typename T, typename Use>
void WithScratchArray(int32_t count, Use use)
{
  if (count <= CStackAllocGuard<T>::MaxCount())
  {
    StackAlloc(T, values, count);
    use(values);
  }
  else
  {
    std::vector<T> values(static_cast<size_t>(count));
    use(values.data());
  }
}

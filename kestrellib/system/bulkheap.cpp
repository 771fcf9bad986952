/*
 * Keeps one count of live scopes for the whole process and calls the installed switch only when
 * that count leaves zero or returns to it.
 */
#include "system/bulkheap.h"

#include <atomic>

namespace
{
std::atomic<BulkHeapSwitch> s_Switch{nullptr};
std::atomic<int> s_Depth{0};
} // namespace

void SetBulkHeapSwitch(BulkHeapSwitch change) { s_Switch.store(change); }

CBulkHeapScope::CBulkHeapScope()
{
  if (s_Depth.fetch_add(1) == 0)
    if (const BulkHeapSwitch change = s_Switch.load())
      change(true);
}

CBulkHeapScope::~CBulkHeapScope()
{
  if (s_Depth.fetch_sub(1) == 1)
    if (const BulkHeapSwitch change = s_Switch.load())
      change(false);
}

// Where a modifier's slot look-ups start: the pointer to its slot array and the flags of the slots in use lie
// just past its list of contributors, lines away from the modifier's first ones. A walk over records that
// hold a modifier asks for these lines far ahead, from the record's address alone (no member is read).
#pragma once

#include "core/prefetch.h"
#include "modifier/modifier.h"

// The bytes after the contributors that a slot's look-up reads: the rebuild's counters, the array's bounds and
// the fixed keys' flags. Only a look-ahead rests on it, so a changed layout costs a wait, never a result.
inline constexpr size_t MODIFIER_SLOT_BYTES = 48;

[[gnu::always_inline]] inline void PrefetchModifierSlots(const CModifier& modifier)
{
  const char* at = reinterpret_cast<const char*>(&modifier.GetContributors() + 1);
  PrefetchLinesForRead(at, at + MODIFIER_SLOT_BYTES - 1);
}

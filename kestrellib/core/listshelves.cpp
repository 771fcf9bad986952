/*
 * Empties the calling thread's node shelves and keeps them closed while a scope object lives,
 * applying each action to the shelves of all the listed node sizes.
 */
#include "core/listshelves.h"

#include "core/list.h"

#include <cstddef>
#include <new>

namespace
{
// The node sizes of lists of values up to five words: every list the game keeps in bulk.
template <typename Apply> void ForEachShelf(Apply apply)
{
  apply(CListNodeShelf<32, alignof(void*)>{});
  apply(CListNodeShelf<40, alignof(void*)>{});
  apply(CListNodeShelf<48, alignof(void*)>{});
  apply(CListNodeShelf<56, alignof(void*)>{});
  apply(CListNodeShelf<64, alignof(void*)>{});
}

void SetShelvesClosed(bool closed)
{
  ForEachShelf([closed](auto shelf) { decltype(shelf)::SetClosed(closed); });
}

thread_local int t_ClosedScopes = 0;
} // namespace

void ReturnShelvedListNodes()
{
  ForEachShelf([](auto shelf) {
    using Shelf = decltype(shelf);
    while (Shelf::GetShelvedCount() > 0)
      ::operator delete(Shelf::Take());
  });
}

CListShelvesClosedScope::CListShelvesClosedScope()
{
  ReturnShelvedListNodes();
  // Scopes may nest: only the step from 0 to 1 closes the shelves. The count is per thread, so a
  // scope must end on its own thread.
  if (t_ClosedScopes++ == 0)
    SetShelvesClosed(true);
}

CListShelvesClosedScope::~CListShelvesClosedScope()
{
  if (--t_ClosedScopes == 0)
    SetShelvesClosed(false);
}

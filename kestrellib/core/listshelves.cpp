#include "core/listshelves.h"

#include "core/list.h"

#include <cstddef>
#include <new>

namespace
{
template <size_t Size> void ReturnShelf()
{
  using Shelf = CListNodeShelf<Size, alignof(void*)>;
  while (Shelf::GetShelvedCount() > 0)
    ::operator delete(Shelf::Take());
}

void SetShelvesClosed(bool closed)
{
  CListNodeShelf<32, alignof(void*)>::SetClosed(closed);
  CListNodeShelf<40, alignof(void*)>::SetClosed(closed);
  CListNodeShelf<48, alignof(void*)>::SetClosed(closed);
  CListNodeShelf<56, alignof(void*)>::SetClosed(closed);
  CListNodeShelf<64, alignof(void*)>::SetClosed(closed);
}

thread_local int t_ClosedScopes = 0;
} // namespace

void ReturnShelvedListNodes()
{
  // The node sizes of lists of values up to five words: every list the game keeps in bulk.
  ReturnShelf<32>();
  ReturnShelf<40>();
  ReturnShelf<48>();
  ReturnShelf<56>();
  ReturnShelf<64>();
}

CListShelvesClosedScope::CListShelvesClosedScope()
{
  ReturnShelvedListNodes();
  if (t_ClosedScopes++ == 0)
    SetShelvesClosed(true);
}

CListShelvesClosedScope::~CListShelvesClosedScope()
{
  if (--t_ClosedScopes == 0)
    SetShelvesClosed(false);
}

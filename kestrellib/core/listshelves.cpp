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

// The calling thread's shelved list nodes back to the heap, for work that frees one whole world's objects and
// makes another's: nodes kept on a shelf through it lie scattered over the old world's memory and keep the heap
// from joining its freed blocks, so the new world's blocks cost the heap more and lie apart.
#pragma once

void ReturnShelvedListNodes();

// For a whole world's freeing and making: the calling thread's shelves are emptied and stay closed (freed nodes go
// to the heap at once, as they would without shelves) until the scope ends.
class CListShelvesClosedScope
{
public:
  CListShelvesClosedScope();
  ~CListShelvesClosedScope();
  CListShelvesClosedScope(const CListShelvesClosedScope&) = delete;
  CListShelvesClosedScope& operator=(const CListShelvesClosedScope&) = delete;
};

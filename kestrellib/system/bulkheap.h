// CBulkHeapScope: work that frees one whole world's objects and makes another's (a load over a running game)
// asks the platform's heap, while the scope lives, to suit that work rather than the game's hours. The platform
// installs the switch that does it; without one a scope does nothing. Scopes nest: the outermost decides.
#pragma once

// Called with true as the outermost scope begins and with false as it ends.
using BulkHeapSwitch = void (*)(bool bulk);

// Null takes the switch away.
void SetBulkHeapSwitch(BulkHeapSwitch change);

class CBulkHeapScope
{
public:
  CBulkHeapScope();
  ~CBulkHeapScope();
  CBulkHeapScope(const CBulkHeapScope&) = delete;
  CBulkHeapScope& operator=(const CBulkHeapScope&) = delete;
};

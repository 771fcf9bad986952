// The column and direction a player last sorted each ledger page by: this machine's view, kept while the game
// screen lives, in no save.
#pragma once

#include "core/string.h"

#include <array>

struct SLedgerSort
{
  // Empty: the page's own default.
  CString column;
  bool ascending = false;
};

using LedgerSorts = std::array<SLedgerSort, 50>;

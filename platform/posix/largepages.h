// The C library's heap on 2 MB pages. A game day walks tens of thousands of provinces, units and their parts,
// which lie apart in memory: on 4 KB pages nearly every one of them is a miss of the address translation cache
// too, which costs about as much as the memory read itself. The C library puts its heap on large pages (where
// the system gives them on request) only when its setting says so as the program starts: the program starts
// itself once again with that setting.
#pragma once

#include <string>

// Returns at once when the setting is there already, when the system gives large pages to every program anyway
// or never, when the sanitizers' allocator stands in for the C library's, or when the program cannot be
// started again (the environment is left as it was then). Otherwise the process goes on as the program started
// again, with the same arguments and the setting added to the environment. Call it first in main, or while the
// program's statics are made, before any thread starts and any output is written.
void StartOnLargePages();

// The C library's settings variable with the large-page setting added to the current value (null for none),
// the other settings kept; empty when the current value holds the setting already.
std::string AddLargePagesSetting(const char* current);

// The heap's mode for bulk work (see system/bulkheap.h): while a load frees one world and makes the next, the C
// library keeps no fast bins. With them, each of the thousands of blocks above the small-block size that a load
// makes (every unit is one) first merges all the small blocks freed since the last: about 7 % of a large world's
// load. The game's hours run faster with the bins, so they come back when the work ends. Nothing under the
// sanitizers, whose allocator stands in for the C library's.
void SwitchHeapForBulkWork(bool bulk);

// How often any supplier area's list of areas changed, kept apart from alliedarea.h, which most of the game
// reads through areas.h: the memos of answers drawn from the groups' lists are all that need it.
#pragma once

#include <cstdint>

// Only grows; moves with every area joining or leaving a supplier area, and when they are all emptied. A group's
// record is reused for another group after a rebuild, so its address alone does not tell a list apart.
uint64_t GetSupplierAreaEdits();

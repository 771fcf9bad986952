// Where an army written aboard its carrier stood among its parent's children: a save writes that place, and the
// loaded game puts the army back there rather than behind its siblings, as the game that kept running has it.
#pragma once

#include <cstdint>

class CUnit;

// Noted while a save is read; -1 for a unit without one.
void NoteParentSlot(const CUnit& unit, int32_t slot);
int32_t TakeParentSlot(const CUnit& unit);
int32_t PeekParentSlot(const CUnit& unit);
// Once every unit is placed: what a unit dropped while reading noted goes too.
void ClearParentSlots();

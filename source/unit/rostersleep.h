// The sleeping units of a country's hourly roster in its save, so that a loaded game sleeps and wakes its units
// where the game that saved it did: a unit sleeps through the hours while its hour would change nothing, but what
// changes that without waking it (a change of its country's modifiers, its army's reach, its access) is only
// looked at in its daily step.
#pragma once

class CUnitRoster;
class ScriptReader;
class ScriptWriter;

// "idle": the ids (type and number) of the roster's sleeping units in list order; nothing while every unit is
// awake.
void WriteSleepingUnits(ScriptWriter& writer, const CUnitRoster& roster);
// Puts the roster's units the list names to sleep; an id of a unit it does not hold is passed over, a list that is
// not of id pairs is reported and dropped whole.
void ReadSleepingUnits(ScriptReader& reader, CUnitRoster& roster);

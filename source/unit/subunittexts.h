// The texts that show one sub-unit to the player: its details tooltip, its strength and size texts by its class,
// its technologies, one stat as the ship designer shows it, and the trimmed number form of the unit views. Free
// functions beside the sub-unit, whose header much of the game includes.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

class CSubUnit;
class CSubUnitDefinition;
struct SToolTipText;

// Two decimals, or none for a whole number: 12.000 gives "12", 12.300 "12.30".
CString FormatFixedTrimmed(CFixedPoint value);
// The type's maximum speed, trimmed.
CString GetMaximumSpeedText(const CSubUnitDefinition& type);
// A regiment's men ("12,045"); a ship's or a wing's equipment strength as a whole percentage ("88%").
CString GetSubUnitStrengthText(const CSubUnit& subUnit);
// A regiment's name, its size and its type's stat lines; a ship's name, size and category; a wing's nothing.
CString GetSubUnitSizeText(const CSubUnit& subUnit);
// One line per technology entry: its name, then the model the country names for its level (a multilevel
// technology) or yes / no, and the progress towards the next level when there is any.
CString GetTechnologyText(const CSubUnit& subUnit);
// One stat as fixed text by its key ("RANGE", "SEA_ATTACK", ...); empty for a key it does not know.
CString GetStatText(const CSubUnit& subUnit, const CString& key);
// The details tooltip into the record's first text: model, pride, strength, organisation, experience, a ship's
// speed and range, the technologies; the other texts empty, the number 0 and the flag set.
void BuildDetailsText(const CSubUnit& subUnit, SToolTipText& record);

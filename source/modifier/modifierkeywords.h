// The data-language keywords that name modifier keys and flexible entry types, as token ids.
#pragma once

#include "core/string.h"

#include <cstdint>

// The id of a keyword in any letter case; -1 when the name is no keyword.
int32_t FindModifierKeyword(const char* text);
// The id of a name that a loader makes a keyword at run time (a name already known keeps its id).
int32_t RegisterModifierKeyword(const CString& name);
// The keyword's text; empty for an id that names none.
CString GetModifierKeywordName(int32_t id);

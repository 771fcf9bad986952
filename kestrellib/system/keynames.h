// The names the layout files give keyboard shortcuts, read back from a shortcut's key record (tooltips show them).
#pragma once

#include "core/string.h"
#include "system/keyevent.h"

// The name KeyEventFromKeyName takes for the record: a named key's name, a typed character itself; empty for a
// record no name makes.
CString KeyNameOfKeyEvent(const CKeyEvent& key);

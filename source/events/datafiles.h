// The definition files of a data folder: its ".txt" files in listing order, a mod's as its settings give them, and
// the loop that reads each one and logs how many definitions it held.
#pragma once

#include "config/directorysettings.h"
#include "core/array.h"
#include "core/string.h"

#include <cstdint>
#include <functional>

class ScriptReader;

// The game's own folders without a mod's settings.
CArray<CString> ListDataFiles(EDataKind kind);
// Each file read by read, which answers how many definitions it read; the reader's errors reported, then the setup
// log line what + " loaded " + path + "' #" + count.
void ReadDataFiles(EDataKind kind, const char* what, const std::function<int32_t(ScriptReader&)>& read);

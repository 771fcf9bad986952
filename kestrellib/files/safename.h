// Checks for names that reach the file system from outside (a command line, a mod file, a player, a peer):
// save names, mod names, transferred file names. A name that passes stays inside the folder it is put in.
#pragma once

#include "core/string.h"

// One file or folder name: not empty, not "." or "..", no "..", no "/", "\" or ":" (no absolute path, no
// drive), no control character.
bool IsSafeFileName(const CString& name);
// A relative path of safe names joined by "/" or "\" (no empty part, so no leading or doubled separator).
bool IsSafeRelativePath(const CString& path);

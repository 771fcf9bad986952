// The program's log files: each under logs/ in the write folder, bound to its log categories. Lines of the
// categories bound to no file go to standard error.
#pragma once

// The file-name suffix of the per-instance logs of a second running instance.
inline constexpr const char* SECOND_INSTANCE_LOG_SUFFIX = "_client";

// Opens (empties) every log file and installs the router as the log writer. A second instance writes
// "revolts_random", "random_trace", "vakdebug" and "combat" with the suffix "_client" and shares the other
// files. Throws CFileException when a file cannot be opened.
void OpenLogFiles(bool secondInstance);

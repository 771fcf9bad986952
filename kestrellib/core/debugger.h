// Whether a debugger is attached, and the debugger output. Tests replace the check.
#pragma once

#include <string>

bool IsDebuggerPresent();
// Null restores the real check (a tracer of this process, as /proc reports it).
void SetDebuggerCheck(bool (*check)());

// The debugger output stand-in: standard error, unchanged.
void OutputDebugText(const std::string& text);

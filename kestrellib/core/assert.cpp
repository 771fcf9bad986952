#include "core/assert.h"

#include "core/log.h"

#include <csignal>

// Logs the failure and silences the site; the dialog comes with the platform layer.
bool AssertFailed(const char* expression, const char* file, int line, bool* debugBreak, bool* ignoreFlag)
{
  *debugBreak = false;
  KLOG_AT("assert", 104, LOG_KESTREL_ERROR) << "Assertion:   " << expression << "\n\n"
                                            << "File:             " << file << "(" << line << ")." << std::endl;
  return true;
}

bool AssertFailed(const std::string& expression, const char* file, int line, bool* debugBreak, bool* ignoreFlag)
{
  return AssertFailed(expression.c_str(), file, line, debugBreak, ignoreFlag);
}

void AssertDebugBreak() { std::raise(SIGTRAP); }

// The engine's assertion statement. A failed assertion is reported (debugger output, log, dialog); each
// site has its own ignore flag, so a silenced site costs one test of a flag from then on.
#pragma once

#include <string>

// Reports one failed assertion and answers the new value of the site's ignore flag; sets *debugBreak when
// the developer asked to break into the debugger.
bool AssertFailed(const char* expression, const char* file, int line, bool* debugBreak, bool* ignoreFlag);
bool AssertFailed(const std::string& expression, const char* file, int line, bool* debugBreak, bool* ignoreFlag);

// Raises the debugger trap at the site.
void AssertDebugBreak();

#define KESTREL_ASSERT(condition)                                                                                  \
  do                                                                                                               \
  {                                                                                                                \
    static bool kestrelAssertIgnore = false;                                                                       \
    if (!kestrelAssertIgnore && !(condition))                                                                      \
    {                                                                                                              \
      bool kestrelAssertBreak = false;                                                                             \
      kestrelAssertIgnore = AssertFailed(#condition, __FILE__, __LINE__, &kestrelAssertBreak, &kestrelAssertIgnore); \
      if (kestrelAssertBreak)                                                                                      \
        AssertDebugBreak();                                                                                        \
    }                                                                                                              \
  } while (false)

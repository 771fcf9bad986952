/*
 * Asks a replaceable check whether a debugger is attached, or reads /proc when none is set.
 */
#include "core/debugger.h"

#include <atomic>
#include <cstdio>
#include <fstream>

namespace
{
std::atomic<bool (*)()> s_Check{nullptr};

// A process being traced names its tracer in "TracerPid:"; 0 means none.
bool HasTracer()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
  {
    if (line.rfind("TracerPid:", 0) == 0)
    {
      // 10 is the length of "TracerPid:"; a value of 0 gives false, 412 true.
      const size_t digit = line.find_first_not_of(" \t", 10);
      return digit != std::string::npos && line[digit] != '0';
    }
  }
  return false;
}
} // namespace

bool IsDebuggerPresent()
{
  // Loaded once, so the null test and the call see the same pointer.
  bool (*check)() = s_Check.load();
  return check != nullptr ? check() : HasTracer();
}

void SetDebuggerCheck(bool (*check)()) { s_Check = check; }

void OutputDebugText(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stderr); }

/*
 * Restarts the process through exec so that glibc's malloc finds the large-page setting, which it
 * reads at program start, and turns malloc's fast bins off and on. StartOnLargePages works out the
 * new variable first, then asks for the system's mode, rebuilds the arguments and replaces the
 * process image. The restarted program finds the setting present, gets an empty string from
 * AddLargePagesSetting and goes on, which is what ends the cycle.
 */
#include "posix/largepages.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr const char* SETTINGS_VARIABLE = "GLIBC_TUNABLES";
constexpr const char* SETTING = "glibc.malloc.hugetlb";

// The system's mode reads "always [madvise] never", the brackets around the one in force: only on request
// does the heap need the setting.
bool LargePagesOnRequest()
{
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string mode;
  std::getline(file, mode);
  return mode.find("[madvise]") != std::string::npos;
}

bool SanitizersAllocate()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

// The program's arguments as it was started, from the system's record of them.
std::vector<std::string> StartArguments()
{
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  for (size_t start = 0; start < text.size();)
  {
    const size_t end = text.find('\0', start);
    arguments.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    // A null byte ends an argument, so empty ones survive: "a\0\0b\0" gives "a", "" and "b".
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return arguments;
}
} // namespace

std::string AddLargePagesSetting(const char* current)
{
  const std::string value = current != nullptr ? current : "";
  // Settings are "name=value" pairs parted by colons.
  for (size_t start = 0; start <= value.size();)
  {
    // For "a=1:b=2" the passes cover 0 to 3 and 4 to 7; start then becomes 8, past the size, and
    // the loop ends.
    const size_t end = std::min(value.find(':', start), value.size());
    // Any value counts as present, "=0" too, so a user's own choice stands and no restart follows.
    if (value.compare(start, end - start, SETTING) == 0 ||
        value.compare(start, std::strlen(SETTING) + 1, std::string(SETTING) + "=") == 0)
      return std::string();
    start = end + 1;
  }
  return (value.empty() ? std::string() : value + ":") + SETTING + "=1";
}

void StartOnLargePages()
{
  if (SanitizersAllocate())
    return;
  const char* current = std::getenv(SETTINGS_VARIABLE);
  const std::string setting = AddLargePagesSetting(current);
  if (setting.empty() || !LargePagesOnRequest())
    return;
  std::vector<std::string> arguments = StartArguments();
  if (arguments.empty())
    return;
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Copied before setenv, which may invalidate the pointer that getenv gave.
  const std::string before = current != nullptr ? current : "";
  const bool had = current != nullptr;
  if (setenv(SETTINGS_VARIABLE, setting.c_str(), 1) != 0)
    return;
  // On success execv does not return; what follows runs only after a failure and puts the
  // environment back.
  execv("/proc/self/exe", argv.data());
  if (had)
    setenv(SETTINGS_VARIABLE, before.c_str(), 1);
  else
    unsetenv(SETTINGS_VARIABLE);
}

void SwitchHeapForBulkWork(bool bulk)
{
  if (SanitizersAllocate())
    return;
#if defined(__GLIBC__)
  // The library's own default bound: 64 machine words' worth of bytes over 4.
  constexpr int DEFAULT_FAST_BOUND = static_cast<int>(64 * sizeof(size_t) / 4);
  mallopt(M_MXFAST, bulk ? 0 : DEFAULT_FAST_BOUND);
#else
  (void)bulk;
#endif
}

/*
 * Formats and throws the wrappers' errors: an index inside the table returns silently, while index
 * 5 of 3 entries under "GetAt" throws "GetAt: index 5 is outside 0 to 2".
 */
#include "wrappers_checks.h"

#include <stdexcept>
#include <string>

namespace kestrel_lua
{
void ThrowWrapperError(const char* wrapper, const char* reason)
{
  throw std::runtime_error(std::string(wrapper) + ": " + reason);
}

void CheckWrapperIndex(const char* wrapper, int64_t index, int64_t count)
{
  if (index >= 0 && index < count)
    return;
  const std::string reason = "index " + std::to_string(index) +
                             (count > 0 ? " is outside 0 to " + std::to_string(count - 1) : " is outside an empty table");
  ThrowWrapperError(wrapper, reason.c_str());
}
} // namespace kestrel_lua

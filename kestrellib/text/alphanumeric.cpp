#include "text/alphanumeric.h"

bool IsAlphanumeric(char c)
{
  // Own folding: the process's locale must not decide, and a signed char above 127 is negative.
  const auto byte = static_cast<unsigned char>(c);
  const unsigned char lower = byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
  return (lower >= '0' && lower <= '9') || (lower >= 'a' && lower <= 'z');
}

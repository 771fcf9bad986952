// Test helper: how often a text holds a part (overlapping finds counted).
#pragma once

#include <cstddef>
#include <string>

inline size_t CountOf(const std::string& text, const std::string& part)
{
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

#include "country/reachmemo.h"

size_t SReachQuestionHash::operator()(const SReachQuestion& question) const
{
  uint64_t bits = reinterpret_cast<uintptr_t>(question.start) * 0x9E3779B97F4A7C15ull;
  bits ^= reinterpret_cast<uintptr_t>(question.target) + 0x7F4A7C159E3779B9ull + (bits << 6) + (bits >> 2);
  bits ^= static_cast<uint64_t>(static_cast<uint32_t>(question.asker)) << 1 | (question.safe ? 1u : 0u);
  return static_cast<size_t>(bits * 0x9E3779B97F4A7C15ull >> 16);
}

// Plain lists of integers in the data language: a key and a block of bare numbers, "key = { 1 2 3 }".
#pragma once

#include <cstdint>
#include <vector>

class ScriptReader;
class ScriptWriter;

void WriteIntegerList(ScriptWriter& writer, int32_t key, const std::vector<int32_t>& values);
// The numbers of the current member's block, appended in order. A member with "=" inside the block is
// skipped; a text that is no integer is recorded as malformed and left out.
void ReadIntegerList(ScriptReader& reader, std::vector<int32_t>& values);

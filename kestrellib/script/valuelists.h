// Lists of bare values in the data language, "key = { a b c }" on one line: numbers, points of two numbers
// and strings. A list without values is not written at all. Coordinates travel as integer thousandths.
#pragma once

#include "core/point.h"
#include "core/string.h"

#include <cstdint>
#include <vector>

class ScriptReader;
class ScriptWriter;

// The float as written: floor of (v + 0.0005) × 1000, each step rounded to a 32-bit float.
int32_t ToWrittenThousandths(float value);
float FromWrittenThousandths(int32_t value);

// x y of each point, one after the other, in thousandths.
void WritePointList(ScriptWriter& writer, int32_t key, const std::vector<CPoint<float>>& points);
// Each float in thousandths.
void WriteThousandthsList(ScriptWriter& writer, int32_t key, const std::vector<float>& values);
void WriteIntList(ScriptWriter& writer, int32_t key, const std::vector<int32_t>& values);
void WriteStringList(ScriptWriter& writer, int32_t key, const std::vector<CString>& values);

// The elements of the current member's block up to its closing brace, appended in order; an element that is
// no integer is recorded as malformed and left out, a member with "=" inside is skipped.
void ReadIntList(ScriptReader& reader, std::vector<int32_t>& values);
// The same, each integer divided by 1000.
void ReadValueList(ScriptReader& reader, std::vector<float>& values);
void ReadStringList(ScriptReader& reader, std::vector<CString>& values);

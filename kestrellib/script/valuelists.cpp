/*
 * Converts vectors to and from brace blocks of bare values. The numeric writers share one template
 * that emits key, braces and separators and asks a callback for each element, while the string
 * writer runs its own loop. Floats pass through integer thousandths in both directions, so digits
 * beyond the third decimal are lost. Readers append to the caller's vector without clearing it.
 */
#include "script/valuelists.h"

#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"

#include <cmath>

namespace
{
// key={ a b c }: the opening, each element after a blank, and the closing with the line's end.
template <typename Each> void WriteList(ScriptWriter& writer, int32_t key, size_t count, Each each)
{
  // An empty vector leaves no trace, not even the key, so reading back cannot tell it from an
  // absent member.
  if (count == 0)
    return;
  writer.WriteKey(key);
  writer.WriteToken(ScriptToken(TOKEN_OPEN_BLOCK, "{"));
  for (size_t i = 0; i < count; ++i)
  {
    writer.WriteSpacing(" ");
    each(i);
  }
  writer.WriteSpacing(" ");
  writer.WriteToken(ScriptToken(TOKEN_CLOSE_BLOCK, "}"));
  writer.WriteToken(ScriptToken(TOKEN_NEWLINE, "\n"));
}
} // namespace

int32_t ToWrittenThousandths(float value)
{
  // The half thousandth makes floor round to nearest, for negatives too: -0.25 becomes -0.2495,
  // then -249.5, then -250. The scaled result must fit an int32_t.
  const float shifted = value + 0.0005f;
  const float scaled = shifted * 1000.0f;
  return static_cast<int32_t>(std::floor(scaled));
}

float FromWrittenThousandths(int32_t value) { return static_cast<float>(value) / 1000.0f; }

void WritePointList(ScriptWriter& writer, int32_t key, const std::vector<CPoint<float>>& points)
{
  // Two elements per point: index 3 gives points[1].y.
  WriteList(writer, key, points.size() * 2, [&](size_t i)
  {
    const CPoint<float>& point = points[i / 2];
    writer.WriteToken(ScriptToken::FromInt(ToWrittenThousandths(i % 2 == 0 ? point.x : point.y)));
  });
}

void WriteThousandthsList(ScriptWriter& writer, int32_t key, const std::vector<float>& values)
{
  WriteList(writer, key, values.size(),
            [&](size_t i) { writer.WriteToken(ScriptToken::FromInt(ToWrittenThousandths(values[i]))); });
}

void WriteIntList(ScriptWriter& writer, int32_t key, const std::vector<int32_t>& values)
{
  WriteList(writer, key, values.size(), [&](size_t i) { writer.WriteToken(ScriptToken::FromInt(values[i])); });
}

void WriteStringList(ScriptWriter& writer, int32_t key, const std::vector<CString>& values)
{
  // Write ends each string with a newline, unlike the blank-separated elements of WriteList.
  if (values.empty())
    return;
  // Each string as a member writes it, quoted, so that blanks and empty texts read back whole.
  writer.WriteKey(key);
  writer.WriteToken(ScriptToken(TOKEN_OPEN_BLOCK, "{"));
  writer.WriteSpacing(" ");
  for (const CString& value : values)
    writer.Write(value);
  writer.WriteToken(ScriptToken(TOKEN_CLOSE_BLOCK, "}"));
  writer.WriteToken(ScriptToken(TOKEN_NEWLINE, "\n"));
}

void ReadIntList(ScriptReader& reader, std::vector<int32_t>& values)
{
  ReadBlockMembers(reader, [&values](ScriptReader& in, const ScriptToken&)
  {
    int32_t value = 0;
    // An equals token marks a nested key=value; its value is consumed so that reading resumes at
    // the next element.
    if (!in.GetEqualsToken().IsType(TOKEN_NONE))
      in.SkipValue();
    else if (in.ReadInt(value))
      values.push_back(value);
  });
}

void ReadValueList(ScriptReader& reader, std::vector<float>& values)
{
  // A separate vector keeps floats already in values from being scaled again.
  std::vector<int32_t> read;
  ReadIntList(reader, read);
  for (const int32_t value : read)
    values.push_back(FromWrittenThousandths(value));
}

void ReadStringList(ScriptReader& reader, std::vector<CString>& values)
{
  ReadBlockMembers(reader, [&values](ScriptReader& in, const ScriptToken&)
  {
    CString value;
    if (!in.GetEqualsToken().IsType(TOKEN_NONE))
      in.SkipValue();
    else if (in.ReadString(value))
      values.push_back(value);
  });
}

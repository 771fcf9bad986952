/*
 * Carries integer lists to and from their block form, one element per number, so values come back
 * in the order written.
 */
#include "script/integerlist.h"

#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void WriteIntegerList(ScriptWriter& writer, int32_t key, const std::vector<int32_t>& values)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  for (const int32_t value : values)
    writer.WriteElement(value);
  writer.EndBlock();
}

void ReadIntegerList(ScriptReader& reader, std::vector<int32_t>& values)
{
  ReadBlockMembers(reader, [&values](ScriptReader& in, const ScriptToken&)
  {
    int32_t value = 0;
    // The value after the equals sign has to be consumed too, or it could be taken for an element.
    if (!in.GetEqualsToken().IsType(TOKEN_NONE))
      in.SkipValue();
    else if (in.ReadInt(value))
      values.push_back(value);
  });
}

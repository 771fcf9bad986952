#include "script/persistent.h"

#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"

void CPersistent::Write(ScriptWriter& writer) const
{
  writer.BeginBlock();
  WriteMembers(writer);
  writer.EndBlock();
}

void CPersistent::ReadFile(ScriptReader& reader)
{
  if (!reader.BeginObjectBlock())
    return;
  // Errors recorded before this block belong to the enclosing one.
  const int32_t firstError = reader.GetErrorCount();
  while (!reader.AtBlockEnd())
  {
    reader.NextToken();
    ReadMember(reader, reader.GetKeyToken().GetType());
    // A block value the member reader left alone is passed whole: its members are not this object's.
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
  }
  reader.Advance(); // the "}" of a nested block, or the end of the input
  reader.EndObjectBlock();
  // Input that went bad ended inside this block: the object is incomplete.
  if (reader.GetErrorCount() <= firstError && !reader.IsBad())
    AfterRead();
  else
    reader.ReportErrors(firstError);
}

void CPersistent::ReadMember(ScriptReader& reader, int32_t key) { reader.SkipValue(); }

CPersistent* CFactory::CreateElement(ScriptReader& reader, int32_t key)
{
  reader.SkipValue();
  return nullptr;
}

/*
 * Chooses between a quoted string and a byte blob when writing a text, and recognises the choice
 * from the value's first token when reading it back.
 */
#include "script/wholestring.h"

#include "core/byteblob.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"

#include <algorithm>

void WriteWholeString(ScriptWriter& writer, int32_t key, const CString& value)
{
  const char* text = value.GetCharPtr();
  const char* end = text + value.GetLength();
  // The scan runs over the stored length, not up to a terminator, so an embedded zero byte is
  // found and sends the text to the blob form.
  const bool quotable = value.GetLength() <= ScriptWriter::MAX_QUOTED_TEXT &&
                        std::none_of(text, end, [](char c) { return c == '"' || c == '\r' || c == '\n' || c == '\0'; });
  if (quotable)
    writer.WriteMember(key, value);
  else
    writer.WriteMember(key, CByteBlob(text, static_cast<uint32_t>(value.GetLength())));
}

bool ReadWholeString(ScriptReader& reader, CString& out)
{
  if (!reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK))
    return reader.ReadString(out);
  // Read into a local first, so a failed read leaves out untouched.
  CByteBlob bytes;
  if (!reader.ReadByteBlob(bytes))
    return false;
  out = CString(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
  return true;
}

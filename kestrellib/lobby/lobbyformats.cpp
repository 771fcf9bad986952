/*
 * Implements the shared member formats as thin calls to the script writer and reader. The number,
 * digit and yes/no readers clear their target first, so a member's former value does not outlive a
 * bad read.
 */
#include "lobby/lobbyformats.h"

#include "script/membervisitor.h"

namespace
{
} // namespace

CString CutToToken(const CString& value, bool binary)
{
  // The text form's token holds its two quotes too.
  const int32_t limit = binary ? LOBBY_STRING_LIMIT : LOBBY_STRING_LIMIT - 2;
  // A string of 254 characters stays whole in the binary form but loses its last character in the
  // text form, where the limit is 253.
  return value.GetLength() > limit ? CString(value.GetString().substr(0, static_cast<size_t>(limit))) : value;
}

void WriteLobbyString(ScriptWriter& writer, int32_t key, const CString& value) { writer.WriteMember(key, value); }

bool ReadLobbyString(ScriptReader& reader, CString& out) { return reader.ReadString(out); }

void WriteLobbyNumber(ScriptWriter& writer, int32_t key, int32_t value) { writer.WriteMember(key, value); }

bool ReadLobbyNumber(ScriptReader& reader, int32_t& out)
{
  out = 0;
  return reader.ReadInt(out);
}

void WriteLobbyDigit(ScriptWriter& writer, int32_t key, uint8_t value)
{
  writer.WriteMember(key, static_cast<int32_t>(value));
}

bool ReadLobbyDigit(ScriptReader& reader, uint8_t& out)
{
  out = 0;
  return reader.ReadDigit(out);
}

void WriteLobbyYesNo(ScriptWriter& writer, int32_t key, bool value) { writer.WriteMember(key, value); }

bool ReadLobbyYesNo(ScriptReader& reader, bool& out)
{
  out = false;
  return reader.ReadBool(out);
}

void WriteHandlerReference(ScriptWriter& writer, int32_t key, const CHandlerReference& value)
{
  writer.WriteMember(key, value.handlerId);
}

bool ReadHandlerReference(ScriptReader& reader, CHandlerReference& out)
{
  out.number = 0;
  out.origin = reader.GetFileName();
  return reader.ReadId(out.handlerId);
}

void WriteLobbyStringList(ScriptWriter& writer, int32_t key, const std::vector<CString>& values)
{
  // Leaves before the key is written, so an empty list does not appear as an empty block.
  if (values.empty())
    return;
  writer.WriteKey(key);
  writer.BeginBlock();
  for (const CString& value : values)
    writer.Write(CutToToken(value, writer.IsBinary()));
  writer.EndBlock();
}

bool ReadLobbyStringList(ScriptReader& reader, std::vector<CString>& out)
{
  // One bad element makes the result false but does not stop the reading.
  bool good = true;
  ReadListElements(reader, [&out, &good](ScriptReader& in, int32_t)
  {
    CString value;
    if (in.ReadString(value))
      out.push_back(value);
    else
    {
      // The placeholder keeps the later elements at their positions in the list.
      out.emplace_back(UNREADABLE_STRING);
      good = false;
    }
  });
  return good;
}

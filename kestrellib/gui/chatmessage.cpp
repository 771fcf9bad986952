/*
 * Writes chat messages as keyword members and reads them back. Each derived class writes the base
 * members first and, when reading, handles its own keys and hands the others up to CChatMessage,
 * which passes unknown ones to CPersistent.
 */
#include "gui/chatmessage.h"

#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
// GetSender returns a reference, so the empty name needs an object that outlives the call.
const CString NO_SENDER;
} // namespace

const CString& CChatMessage::GetSender() const { return NO_SENDER; }

void CChatMessage::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(KEYWORD_MESSAGE, text); }

void CChatMessage::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_MESSAGE)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  // Read into a local first: a failed read or a text over the limit leaves the old text in place.
  CString read;
  if (!reader.ReadString(read))
    return;
  if (read.GetLength() > MAX_TEXT_LENGTH)
    reader.ReportMalformed();
  else
    text = read;
}

int32_t CStandardChatMessage::GetType() const { return KEYWORD_STANDARDCHATMESSAGE; }

void CStandardChatMessage::WriteMembers(ScriptWriter& writer) const
{
  CChatMessage::WriteMembers(writer);
  // Left out when empty, so a message without a user reads back with its user untouched.
  if (!user.IsEmpty())
    writer.WriteMember(KEYWORD_USER, user);
}

void CStandardChatMessage::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_USER)
    reader.ReadString(user);
  else
    CChatMessage::ReadMember(reader, key);
}

int32_t CPersonalChatMessage::GetType() const { return KEYWORD_PERSONALMESSAGE; }

void CPersonalChatMessage::WriteMembers(ScriptWriter& writer) const
{
  CChatMessage::WriteMembers(writer);
  writer.WriteMember(KEYWORD_ALLUSERLIST, allUsers);
  writer.WriteMember(KEYWORD_USER, user);
  writer.WriteKey(KEYWORD_USERSLIST);
  writer.BeginBlock();
  for (const CString& recipient : recipients)
  {
    writer.WriteIndent();
    writer.Write(recipient);
  }
  writer.EndBlock();
}

void CPersonalChatMessage::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ALLUSERLIST:
    reader.ReadInt(allUsers);
    break;
  case KEYWORD_USER:
    reader.ReadString(user);
    break;
  case KEYWORD_USERSLIST:
    // A repeated list replaces the earlier one instead of adding to it.
    recipients.clear();
    ReadBlockMembers(reader,
                     [this](ScriptReader& in, const ScriptToken&)
                     {
                       CString name;
                       // A recipient is a bare string; a member with an equals sign has its value
                       // skipped, so that reading goes on at the next one.
                       if (!in.GetEqualsToken().IsType(TOKEN_NONE))
                         in.SkipValue();
                       else if (in.ReadString(name))
                         recipients.push_back(name);
                     });
    break;
  default:
    CChatMessage::ReadMember(reader, key);
    break;
  }
}

#include "gui/chatmessage.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
const CString NO_SENDER;
// The fonts' colour escapes: yellow, and back to the default colour.
const char* const YELLOW = "\xA7Y";
const char* const DEFAULT_COLOUR = "\xA7!";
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
  CString read;
  if (!reader.ReadString(read))
    return;
  if (read.GetLength() > MAX_TEXT_LENGTH)
    reader.ReportMalformed();
  else
    text = read;
}

int32_t CSystemChatMessage::GetType() const { return KEYWORD_SYSTEMMESSAGE; }

// --- Standard ---

int32_t CStandardChatMessage::GetType() const { return KEYWORD_STANDARDCHATMESSAGE; }

CString CStandardChatMessage::GetDisplayText() const
{
  if (user.IsEmpty())
    return text;
  return CString(YELLOW) + user + DEFAULT_COLOUR + ": " + text;
}

void CStandardChatMessage::WriteMembers(ScriptWriter& writer) const
{
  CChatMessage::WriteMembers(writer);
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

// --- Personal ---

int32_t CPersonalChatMessage::GetType() const { return KEYWORD_PERSONALMESSAGE; }

CString CPersonalChatMessage::GetDisplayText() const
{
  if (user.IsEmpty())
    return text;
  return user + (toAll ? "*> " : "> ") + text;
}

void CPersonalChatMessage::WriteMembers(ScriptWriter& writer) const
{
  CChatMessage::WriteMembers(writer);
  writer.WriteMember(KEYWORD_ALLUSERLIST, toAll);
  if (!user.IsEmpty())
    writer.WriteMember(KEYWORD_USER, user);
  for (const CString& recipient : recipients)
    writer.WriteMember(KEYWORD_USERSLIST, recipient);
}

void CPersonalChatMessage::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ALLUSERLIST:
    reader.ReadBool(toAll);
    break;
  case KEYWORD_USER:
    reader.ReadString(user);
    break;
  case KEYWORD_USERSLIST:
  {
    CString recipient;
    if (reader.ReadString(recipient))
      recipients.push_back(recipient);
    break;
  }
  default:
    CChatMessage::ReadMember(reader, key);
    break;
  }
}

// --- Country chat ---

int32_t CCountryChatMessage::GetType() const { return KEYWORD_COUNTRYCHAT; }

CString CCountryChatMessage::GetDisplayText() const
{
  if (name.IsEmpty())
    return CPersonalChatMessage::GetDisplayText();
  return user + " (" + name + ")" + (toAll ? ": " : "*: ") + text;
}

void CCountryChatMessage::WriteMembers(ScriptWriter& writer) const
{
  CPersonalChatMessage::WriteMembers(writer);
  writer.WriteMember(KEYWORD_IDENTITY, identity);
  writer.WriteMember(KEYWORD_NAME, name);
}

void CCountryChatMessage::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_IDENTITY:
    reader.ReadInt(identity);
    break;
  case KEYWORD_NAME:
    reader.ReadString(name);
    break;
  default:
    CPersonalChatMessage::ReadMember(reader, key);
    break;
  }
}

std::unique_ptr<CChatMessage> CreateChatMessage(int32_t index)
{
  switch (index + KEYWORD_STANDARDCHATMESSAGE)
  {
  case KEYWORD_STANDARDCHATMESSAGE:
  case KEYWORD_SYSTEMMESSAGE:
    return std::make_unique<CStandardChatMessage>();
  case KEYWORD_PERSONALMESSAGE:
    return std::make_unique<CPersonalChatMessage>();
  case KEYWORD_COUNTRYCHAT:
    return std::make_unique<CCountryChatMessage>();
  default:
    return nullptr;
  }
}
